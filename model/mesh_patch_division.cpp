// Division of the patch intervals of free-form directions by chord checks:
// a rough pass over the corners of every patch cell of a free surface, then
// samples along three iso curves per patch row, each span's bend against
// the check tolerance turned into a count of equally spaced inner lines.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/ykernel.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yapprox.h"
#include "kernel/oncurve/yoncurve.h"
#include "model/mesh_grid_internal.h"
#include "model/nsglb.h"
#include "model/surface_internal.h"

namespace {

// What both passes read.
struct mgDivRun {
  void* page;
  const NPchDat* pch;
  YSrf* srf;
  const double* box;  // uv box of the outer loop (free surface), else null
  int ofsdir;
  double ofsval;
  const double* tolA;
  const double* prmtolA;
  double chktol;
  double plytol;
  int mode;  // point-normal mode: normals checked when there is an offset
  bool snap;
};

// [a, b] meets the box's range in direction d (always without a box).
bool mgMeets(const double* box, int d, double a, double b) {
  return box == nullptr || (b >= box[d] && a <= box[d + 2]);
}

bool mgPoint(const mgDivRun& r, double u, double v, double* p, double* n) {
  const double uv[2] = {u, v};
  return NSglbCSfPtNrm(r.srf, uv, r.mode, r.tolA, p, n) >= 0;
}

// Rough pass of a free surface: 0, or -11 when a corner failed (the other
// cells are still counted).
int mgRough(const mgDivRun& r, NDivDat* udiv, NDivDat* vdiv) {
  const NPchDat* pch = r.pch;
  const double* U = pch->uprmA;
  const double* V = pch->vprmA;
  int st = 0;
  for (std::int32_t i = 0; i < pch->unum; ++i) {
    if (!mgMeets(r.box, 0, U[i], U[i + 1])) continue;
    for (std::int32_t j = 0; j < pch->vnum; ++j) {
      if (!mgMeets(r.box, 1, V[j], V[j + 1])) continue;
      double p[4][3], n[4][3];
      if (!mgPoint(r, U[i], V[j], p[0], n[0]) || !mgPoint(r, U[i + 1], V[j], p[1], n[1]) ||
          !mgPoint(r, U[i], V[j + 1], p[2], n[2]) ||
          !mgPoint(r, U[i + 1], V[j + 1], p[3], n[3])) {
        st = -11;
        continue;
      }
      int cnt = 0;
      NSglbNMshDvNm(r.srf, p[0], n[0], p[1], n[1], p[2], n[2], p[3], n[3], r.ofsdir, r.ofsval,
                    r.tolA, r.chktol, &cnt);
      if (r.snap) BdgSnpLinF("u:%d v:%d cnt:%d", i, j, cnt);
      if (udiv != nullptr) udiv[i].dvnum = std::max(udiv[i].dvnum, cnt);
      if (vdiv != nullptr) vdiv[j].dvnum = std::max(vdiv[j].dvnum, cnt);
    }
  }
  return st;
}

// Count of one patch interval [a, b] from the sample parameters sp along
// the iso line at pos (d 0: u runs, v = pos; 1: v runs, u = pos). 0; -1;
// -3 a point failed.
int mgIntervalCount(const mgDivRun& r, int d, double pos, int ns, const double* sp, double a,
                    double b, double* sel, int* need) {
  int selnum = 0;
  // Samples before a are never selected: start the selection at the first
  // one not below a, so that a row costs its samples once, not once per
  // interval.
  const int skip = static_cast<int>(std::lower_bound(sp, sp + ns, a) - sp);
  NSglbNPcUVDv_01(ns - skip, sp + skip, a, b, r.prmtolA[d], &selnum, sel);
  auto at = [&](double s, double* p, double* n) {
    return d == 0 ? mgPoint(r, s, pos, p, n) : mgPoint(r, pos, s, p, n);
  };
  double ds[2];
  const int nside = mgOffsetSides(r.ofsdir, r.ofsval, ds);
  double pp[3], pn[3];
  if (!at(sel[0], pp, pn)) return -3;
  int sum = 0;
  for (int k = 1; k < selnum; ++k) {
    double cp[3], cn[3];
    if (!at(sel[k], cp, cn)) return -3;
    if (std::sqrt(zqDist2(3, pp, cp)) >= 1.0e-14) {
      double mp[3], mn[3];
      if (!at(0.5 * (sel[k - 1] + sel[k]), mp, mn)) return -3;
      int best = 0;
      for (int s = 0; s < nside; ++s) {
        double P[3], M[3], C[3];
        mgOffset(pp, pn, ds[s], P);
        mgOffset(mp, mn, ds[s], M);
        mgOffset(cp, cn, ds[s], C);
        int c = 0;
        NSglbNPcUVDv_02(P, M, C, r.tolA, r.prmtolA, r.chktol, &c);
        best = std::max(best, c);
      }
      sum += best;
    } else if (r.snap) {
      BdgSnpLinF("\t\t\tLeng:%f", std::sqrt(zqDist2(3, pp, cp)));
    }
    std::copy(cp, cp + 3, pp);
    std::copy(cn, cn + 3, pn);
  }
  *need = selnum - 2 + sum;
  if (r.snap) BdgSnpLinF("\t\t\tdvnum:%d", *need);
  return 0;
}

// Detailed pass of direction d (0: the u intervals, along iso curves of
// constant v; 1: the v intervals). 0; -1; -3.
int mgDetail(const mgDivRun& r, int d, NDivDat* div) {
  const NPchDat* pch = r.pch;
  const double* A = d == 0 ? pch->uprmA : pch->vprmA;  // divided direction
  const double* B = d == 0 ? pch->vprmA : pch->uprmA;  // across
  const std::int32_t na = d == 0 ? pch->unum : pch->vnum;
  const std::int32_t nb = d == 0 ? pch->vnum : pch->unum;
  const double wtol[2] = {r.plytol, r.tolA[1]};
  if (r.snap) BdgSnpLin(d == 0 ? "=-=-=-=-= ｖ一定方向  =-=-=-=-=-=" : "=-=-=-=-= ｕ一定方向  =-=-=-=-=-=");
  for (std::int32_t j = 0; j < nb; ++j) {
    if (!mgMeets(r.box, 1 - d, B[j], B[j + 1])) continue;
    if (r.snap) BdgSnpLinF(d == 0 ? "\tVno=%d" : "\tUno=%d", j);
    const double span = B[j + 1] - B[j];
    const double poss[3] = {B[j] + 0.1 * span, B[j] + 0.5 * span, B[j + 1] - 0.1 * span};
    for (double pos : poss) {
      YCrv* crv = nullptr;
      if (yspr00(r.srf, d == 0 ? 1 : 0, pos, r.tolA, &crv) != 0 || crv == nullptr ||
          crv->bcrv_p->ctyp == YBLINE) {
        WmFreeCvC(crv);
        continue;
      }
      int dim = 0, np = 0;
      double* pnt = nullptr;
      double* prm = nullptr;
      const int ast = yacp02(crv, 1, 0.0, 0.0, 0, 0.0, 1, wtol, 2000, &dim, &np, &pnt, &prm);
      WmFreeCvC(crv);
      if (ast == 4 || ast == 5) continue;
      if (ast < 0) np = 0;
      const double* sp = prm;
      int ns = np;
      double* refined = nullptr;
      double* sel = nullptr;
      int st = 0;
      if (np == 2 || (na == 1 && (np == 1 || np == 3))) {
        int nn = 0;
        const int cst = NSglbNPrPreCk(r.srf, d == 0 ? 2 : 1, pos, np, prm, r.ofsdir, r.ofsval,
                                      r.tolA, r.prmtolA, r.chktol, &nn, &refined);
        if (cst < 0 || cst == 10) st = 1;
        if (cst == 0) {
          sp = refined;
          ns = nn;
        }
      }
      if (st == 0) {
        sel = static_cast<double*>(BmAllocAry(BDG_ID_NSglbNPcUVDv, ns + 2, sizeof(double)));
        if (sel == nullptr) st = -1;
      }
      for (std::int32_t a = 0; st == 0 && a < na; ++a) {
        if (!mgMeets(r.box, d, A[a], A[a + 1])) continue;
        int need = 0;
        st = mgIntervalCount(r, d, pos, ns, sp, A[a], A[a + 1], sel, &need);
        if (st == 0) div[a].dvnum = std::max(div[a].dvnum, need);
      }
      if (sel != nullptr) BmFreeArea(sel);
      if (refined != nullptr) BmFreeArea(refined);
      WmFreeWk(pnt);
      WmFreeWk(prm);
      if (st < 0) return st;
    }
  }
  // Counts into equally spaced inner parameters.
  for (std::int32_t a = 0; a < na; ++a) {
    const std::int32_t c = div[a].dvnum;
    if (r.snap) BdgSnpLinF(d == 0 ? "U=%d dvnum=%d" : "V=%d dvnum=%d", a, c);
    if (c < 1) continue;
    div[a].prmA = mgTakeList(r.page, c);
    if (div[a].prmA == nullptr) return -1;
    for (std::int32_t k = 1; k <= c; ++k) {
      div[a].prmA[k - 1] = A[a] + k * (A[a + 1] - A[a]) / (c + 1);
    }
  }
  return 0;
}

}  // namespace

void NSglbNDivFre(NDivDat* div, std::int32_t n) {
  if (div == nullptr) return;
  for (std::int32_t i = 0; i < n; ++i) {
    if (div[i].prmA != nullptr) BmFreeVseg(div[i].prmA);
  }
  BmFreeVseg(div);
}

int NSglbNPcUVDv(void* page, const NPchDat* pch, YSrf* srf, const NLopSet* lop, int ofsdir,
                 double ofsval, const double* tolA, const double* prmtolA, double chktol,
                 double plytol, NDivDat** udivP, NDivDat** vdivP) {
  BDG_TRACE(BDG_ID_NSglbNPcUVDv, "NSglbNPcUVDv");
  const bool snap = bdg_trc.snapping();
  *udivP = nullptr;
  *vdivP = nullptr;
  if (snap) {
    BdgSnpLinF("\tofsdir=%d ofs=%f", ofsdir, ofsval);
    BdgSnpLinF("\ttolA[%f,%f] ptolA[%f,%f] chktol=%f plytol=%f", tolA[0], tolA[1], prmtolA[0],
               prmtolA[1], chktol, plytol);
    BdgSnpLinF("\twtolA[%f,%f]", plytol, tolA[1]);
  }
  NDivDat* udiv = nullptr;
  NDivDat* vdiv = nullptr;
  auto end = [&](int st) {
    if (st == 0 || st == -11) {
      *udivP = udiv;
      *vdivP = vdiv;
    } else {
      NSglbNDivFre(udiv, pch->unum);
      NSglbNDivFre(vdiv, pch->vnum);
    }
    if (snap) BdgSnpVal("stat =", "%d", st);
    return st;
  };
  if (pch->unum < 1 || pch->vnum < 1) return end(-2);
  if (snap) BdgSnpLinF("Unum : %d Vnum : %d", pch->unum, pch->vnum);
  if (pch->udvkind == 1) {
    udiv = static_cast<NDivDat*>(BmCAllocVsgAry(page, pch->unum, sizeof(NDivDat)));
    if (udiv == nullptr) return end(-1);
  }
  if (pch->vdvkind == 1) {
    vdiv = static_cast<NDivDat*>(BmCAllocVsgAry(page, pch->vnum, sizeof(NDivDat)));
    if (vdiv == nullptr) return end(-1);
  }
  const bool fsrf = srf->bsrf_p->styp == YBFSRF;
  const mgDivRun r{page,   pch,    srf,     fsrf && lop != nullptr ? lop->uvbox : nullptr,
                   ofsdir, ofsval, tolA,    prmtolA,
                   chktol, plytol, ofsdir != 0 ? 1 : 0, snap};
  int st = 0;
  if (fsrf && (udiv != nullptr || vdiv != nullptr)) st = mgRough(r, udiv, vdiv);
  if (udiv != nullptr) {
    const int dst = mgDetail(r, 0, udiv);
    if (dst != 0) return end(dst);
  }
  if (vdiv != nullptr) {
    const int dst = mgDetail(r, 1, vdiv);
    if (dst != 0) return end(dst);
  }
  return end(st);
}

int NSglbNPcUVDv_01(int n, const double* prm, double a, double b, double tol, int* cnt,
                    double* list) {
  BDG_TRACE(BDG_ID_NSglbNPcUVDv_01, "NSglbNPcUVDv_01");
  *cnt = 0;
  if (b < a) return -1;
  int k = 0;
  list[k++] = a;
  for (int i = 0; i + 1 < n; ++i) {
    if (prm[i] > b) break;
    if (prm[i] >= a && prm[i] - a >= tol && b - prm[i] >= tol) list[k++] = prm[i];
  }
  list[k++] = b;
  *cnt = k;
  return 0;
}

int NSglbNPcUVDv_02(const double* P, const double* M, const double* C, const double* tolA,
                    const double* prmtolA, double chktol, int* cnt) {
  BDG_TRACE(BDG_ID_NSglbNPcUVDv_02, "NSglbNPcUVDv_02");
  (void)tolA, (void)prmtolA;
  *cnt = 0;
  const double d = mgChordDev(P, M, C);
  if (d < chktol) return 0;
  double b[3], e1[3], e2[3], x[3], len = 0.0;
  zqvt01(3, C, P, b);
  zqvt01(3, M, P, e1);
  zqvt01(3, C, M, e2);
  zqvt04(3, e1, &len, e1);
  zqvt04(3, e2, &len, e2);
  zqVecCross(b, e2, x);
  double s = std::sqrt(zqDot(3, x, x));
  zqVecCross(b, e1, x);
  s += std::sqrt(zqDot(3, x, x));
  const double q = std::sqrt(s / (8.0 * chktol));
  *cnt = q >= 15.0 ? 15 : std::max(1, static_cast<int>(q) + 1);
  if (bdg_trc.snapping()) BdgSnpLinF("\t\t\tDist:%f   DivNum:%d", d, *cnt);
  return 0;
}
