// Refinements of boundary-edge polylines: points inserted where the chord
// between two points strays from an offset face, from the sideways offset
// of the edge, or from the edge's path in a face's parameter plane.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/surfacequery/yinvert.h"
#include "model/edge_polyline_internal.h"
#include "model/nsglb.h"
#include "model/surface_internal.h"

namespace {

constexpr double kZ[3] = {0.0, 0.0, 1.0};

// Count of the counters from the unit vectors A to M and M to B (dim 2 or
// 3); the caller has tested the deviation.
int refCount(int dim, const double* A, const double* M, const double* B, double x) {
  double ab[3] = {0, 0, 0}, u1[3] = {0, 0, 0}, u2[3] = {0, 0, 0};
  double l1 = 0.0, l2 = 0.0;
  for (int i = 0; i < dim; ++i) {
    ab[i] = B[i] - A[i];
    u1[i] = M[i] - A[i];
    u2[i] = B[i] - M[i];
    l1 += u1[i] * u1[i];
    l2 += u2[i] * u2[i];
  }
  l1 = std::sqrt(l1);
  l2 = std::sqrt(l2);
  for (int i = 0; i < 3; ++i) {
    u1[i] = l1 > 0.0 ? u1[i] / l1 : 0.0;
    u2[i] = l2 > 0.0 ? u2[i] / l2 : 0.0;
  }
  double c1[3], c2[3];
  zqVecCross(ab, u1, c1);
  zqVecCross(ab, u2, c2);
  const double s = std::sqrt(zqDot3(c1, c1)) + std::sqrt(zqDot3(c2, c2));
  const double n = std::trunc(std::sqrt(s / (8.0 * x))) + 1.0;
  return n > 1.0e6 ? 1000000 : static_cast<int>(n);
}

// Inserts counts[i] points at equal parameter steps into segment i of ply.
// uvchk: the parameter refinement (absolute steps, a point that cannot be
// made is left out, the box widened by the inserted points); otherwise a
// failing point gives -3. 0; -1 memory; -3 (ply unchanged on failures).
int refInsert(std::int32_t uid, const std::int32_t* counts, bool uvchk, const YCrv* crv,
              int lrflg, const YSrf* lsrf, const YSrf* rsrf, const double* tolA, PlyLin* ply) {
  std::int64_t total = ply->npnt;
  for (std::int32_t i = 0; i + 1 < ply->npnt; ++i) total += counts[i];
  if (total == ply->npnt) return 0;
  PLinData* a = eply::NewPoints(uid, total);
  if (a == nullptr) return -1;
  const bool hl = eply::HasLeft(lrflg), hr = eply::HasRight(lrflg);
  std::int32_t k = 0;
  for (std::int32_t i = 0; i < ply->npnt; ++i) {
    const PLinData& p = ply->plinP[i];
    a[k++] = p;
    const std::int32_t m = i + 1 < ply->npnt ? counts[i] : 0;
    if (m <= 0) continue;
    double dt = (ply->plinP[i + 1].prm - p.prm) / (m + 1);
    if (uvchk) dt = std::fabs(dt);
    for (std::int32_t j = 1; j <= m; ++j) {
      const PLinData& before = a[k - 1];
      PLinData* q = &a[k];
      const int st = NSglbPlyDiv(p.prm + j * dt, crv, lrflg, lsrf, rsrf, hl ? 1 : 0,
                                 before.lsprm, hr ? 1 : 0, before.rsprm, 1, tolA, q);
      if (st != 0) {
        if (!uvchk) {
          BmFreeArea(a);
          return -3;
        }
        std::memset(q, 0, sizeof *q);
        continue;
      }
      if (uvchk) eply::BoxTake(ply, q->pntA);
      ++k;
    }
  }
  eply::Link(a, k);
  BmFreeArea(ply->plinP);
  ply->plinP = a;
  ply->npnt = k;
  return 0;
}

std::int32_t* refCounts(std::int32_t uid, const PlyLin* ply) {
  return static_cast<std::int32_t*>(
      BmCAllocAry(uid, ply->npnt - 1, sizeof(std::int32_t)));
}

// Count of one face for the offset test of BndCk at the segment (P, Q).
// false when the face point fails.
bool ckFace(const YSrf* srf, const double* puv, const double* quv, const double* pp,
            const double* pn, const double* qp, const double* qn, int ofsdir, double ofsval,
            double chktol, const double* tolA, int* cnt) {
  const double muv[2] = {0.5 * (puv[0] + quv[0]), 0.5 * (puv[1] + quv[1])};
  double mp[3], mn[3];
  if (NSglbCSfPtNrm(srf, muv, 1, tolA, mp, mn) < 0) return false;
  auto count = [&](double o) {
    double A[3], B[3], M[3];
    for (int i = 0; i < 3; ++i) {
      A[i] = pp[i] + o * pn[i];
      B[i] = qp[i] + o * qn[i];
      M[i] = mp[i] + o * mn[i];
    }
    int c = 0;
    NSglbMdlBndDv_01(A, M, B, chktol, &c);
    *cnt = std::max(*cnt, c);
  };
  if (ofsdir == 2 || ofsdir == 4) count(ofsval);
  if (ofsdir == 3 || ofsdir == 4) count(-ofsval);
  if (ofsdir == 1) count(0.0);
  return true;
}

// Unit side direction a x b; false when it has no length.
bool dvSide(const double* a, const double* b, double* s) {
  zqVecCross(a, b, s);
  const double l = std::sqrt(zqDot3(s, s));
  if (!(l > 0.0)) return false;
  for (int i = 0; i < 3; ++i) s[i] /= l;
  return true;
}

}  // namespace

int NSglbMdlBndDv_01(const double* A, const double* M, const double* B, double x, int* cnt) {
  BDG_TRACE(BDG_ID_NSglbMdlBndDv_01, "NSglbMdlBndDv_01");
  double ab[3], am[3], c[3];
  zqvt01(3, B, A, ab);
  zqvt01(3, M, A, am);
  zqVecCross(am, ab, c);
  const double lab = std::sqrt(zqDot3(ab, ab));
  const double dev = lab > 0.0 ? std::sqrt(zqDot3(c, c)) / lab : 0.0;
  *cnt = 0;
  if (dev >= x) *cnt = std::min(std::max(refCount(3, A, M, B, x), 1), 15);
  if (bdg_trc.snapping()) BdgSnpLinF("Dist:%f   DivNum:%d", dev, *cnt);
  return 0;
}

int NSglbBndUVChk_01(const double* A, const double* M, const double* B, double x, int* cnt) {
  BDG_TRACE(BDG_ID_NSglbBndUVChk_01, "NSglbBndUVChk_01");
  const double ab[2] = {B[0] - A[0], B[1] - A[1]};
  const double lab = std::hypot(ab[0], ab[1]);
  const double dev =
      lab > 0.0 ? (ab[0] * (M[1] - A[1]) - ab[1] * (M[0] - A[0])) / lab : 0.0;
  *cnt = 0;
  if (std::fabs(dev) >= x) *cnt = std::max(refCount(2, A, M, B, x), 1);
  if (bdg_trc.snapping()) BdgSnpLinF("Dist:%f   DivNum:%d", dev, *cnt);
  return 0;
}

int NSglbMdlBndCk(const YCrv* crv, int lrflg, const YSrf* lsrf, const YSrf* rsrf, int ofsdir,
                  double ofsval, double chktol, const double* tolA, PlyLin* ply) {
  BDG_TRACE(BDG_ID_NSglbMdlBndCk, "NSglbMdlBndCk");
  if (ply->npnt < 2) return -2;
  std::int32_t* counts = refCounts(BDG_ID_NSglbMdlBndCk, ply);
  if (counts == nullptr) return -1;
  for (std::int32_t i = 0; i + 1 < ply->npnt; ++i) {
    const PLinData& P = ply->plinP[i];
    const PLinData& Q = ply->plinP[i + 1];
    int cnt = 0;
    const bool ok =
        (P.lsflg != 1 || ckFace(lsrf, P.lsprm, Q.lsprm, P.pntA, P.lsnrmA, Q.pntA, Q.lsnrmA,
                                ofsdir, ofsval, chktol, tolA, &cnt)) &&
        (P.rsflg != 1 || ckFace(rsrf, P.rsprm, Q.rsprm, P.pntA, P.rsnrmA, Q.pntA, Q.rsnrmA,
                                ofsdir, ofsval, chktol, tolA, &cnt));
    if (!ok) {
      BmFreeArea(counts);
      return -3;
    }
    counts[i] = cnt;
  }
  const int st = refInsert(BDG_ID_NSglbMdlBndCk, counts, false, crv, lrflg, lsrf, rsrf, tolA, ply);
  BmFreeArea(counts);
  return st;
}

int NSglbMdlBndDv(const YCrv* crv, int lrflg, const YSrf* lsrf, const YSrf* rsrf, double ofsval,
                  double chktol, const double* tolA, PlyLin* ply) {
  BDG_TRACE(BDG_ID_NSglbMdlBndDv, "NSglbMdlBndDv");
  if (ply->npnt < 2) return -2;
  std::int32_t* counts = refCounts(BDG_ID_NSglbMdlBndDv, ply);
  if (counts == nullptr) return -1;
  const double t = tolA[0] * tolA[0];
  auto upright = [&](const double* T) { return std::fabs(1.0 - std::fabs(zqDot3(T, kZ))) < t; };
  for (std::int32_t i = 0; i + 1 < ply->npnt; ++i) {
    const PLinData& P = ply->plinP[i];
    const PLinData& Q = ply->plinP[i + 1];
    if ((P.lsflg != 1 && P.rsflg != 1) || P.vecflg == 1 || Q.vecflg == 1) continue;
    double val[6];
    if (yvcv00(crv->bcrv_p, 0.5 * (P.prm + Q.prm), 1, val) < 0) {
      BmFreeArea(counts);
      return -3;
    }
    const double dl = std::sqrt(zqDot3(val + 3, val + 3));
    if (!(dl > 0.0)) continue;
    const double mt[3] = {val[3] / dl, val[4] / dl, val[5] / dl};
    if (upright(P.tanA) || upright(Q.tanA) || upright(mt)) continue;
    int cnt = 0;
    // Left face: side T x Z; right face: Z x T.
    for (int face = 0; face < 2; ++face) {
      if ((face == 0 ? P.lsflg : P.rsflg) != 1) continue;
      double sp[3], sq[3], sm[3];
      const bool ok = face == 0 ? dvSide(P.tanA, kZ, sp) && dvSide(Q.tanA, kZ, sq) &&
                                      dvSide(mt, kZ, sm)
                                : dvSide(kZ, P.tanA, sp) && dvSide(kZ, Q.tanA, sq) &&
                                      dvSide(kZ, mt, sm);
      if (!ok) continue;
      double A[3], B[3], M[3];
      for (int j = 0; j < 3; ++j) {
        A[j] = P.pntA[j] + ofsval * sp[j];
        B[j] = Q.pntA[j] + ofsval * sq[j];
        M[j] = val[j] + ofsval * sm[j];
      }
      int c = 0;
      NSglbMdlBndDv_01(A, M, B, chktol, &c);
      cnt = std::max(cnt, c);
    }
    counts[i] = cnt;
  }
  const int st = refInsert(BDG_ID_NSglbMdlBndDv, counts, false, crv, lrflg, lsrf, rsrf, tolA, ply);
  BmFreeArea(counts);
  return st;
}

int NSglbBndUVChk(PlyLin* ply, const YCrv* crv, int lrflg, const YSrf* lsrf, const YSrf* rsrf,
                  int ofsdir, double ofsval, double chktol, double dsttol, const double* tolA) {
  BDG_TRACE(BDG_ID_NSglbBndUVChk, "NSglbBndUVChk");
  const bool snap = bdg_trc.snapping();
  if (ofsdir < 1 || ofsdir > 4 || lrflg < 1 || lrflg > 3 ||
      (eply::HasLeft(lrflg) && lsrf == nullptr) || (eply::HasRight(lrflg) && rsrf == nullptr)) {
    return -2;
  }
  const YSrf* srf[2] = {eply::HasLeft(lrflg) ? lsrf : nullptr,
                        eply::HasRight(lrflg) ? rsrf : nullptr};
  double x[2] = {0.0, 0.0};
  for (int f = 0; f < 2; ++f) {
    if (srf[f] == nullptr) continue;
    double p[2];
    if (NSglbNPrTolEx(srf[f], tolA, 0.001, ofsdir == 1 ? 0 : 1, ofsval, p) != 0) return -2;
    x[f] = std::sqrt(p[0] * p[0] + 0.5 * p[1] * p[1]);
  }
  if (snap) {
    BdgSnpLinF("##### 折れ線点数(IN) = [%d] #####", ply->npnt);
    for (std::int32_t i = 0; i < ply->npnt; ++i) {
      const PLinData& p = ply->plinP[i];
      BdgSnpLinF("Pno[%d] Prm:[%f] Pnt:[%f %f %f]", i, p.prm, p.pntA[0], p.pntA[1], p.pntA[2]);
      BdgSnpLinF("   lsprm:[%f %f]", p.lsprm[0], p.lsprm[1]);
      BdgSnpLinF("   rsprm:[%f %f]", p.rsprm[0], p.rsprm[1]);
    }
    BdgSnpLinF("lrflg:%d ofsdir:%d ofsval:%f", lrflg, ofsdir, ofsval);
    BdgSnpLinF("chktol:%f dsttol:%f tolA:%f %f", chktol, dsttol, tolA[0], tolA[1]);
  }
  if (ply->npnt < 2) return 0;
  std::int32_t* counts = refCounts(BDG_ID_NSglbBndUVChk, ply);
  if (counts == nullptr) return -1;
  const double d2 = dsttol * dsttol;
  for (std::int32_t i = 0; i + 1 < ply->npnt; ++i) {
    const PLinData& P = ply->plinP[i];
    const PLinData& Q = ply->plinP[i + 1];
    if (zqDist2(3, P.pntA, Q.pntA) < d2) continue;
    int cnt = 0;
    bool have = false;
    double mid[6];
    for (int f = 0; f < 2; ++f) {
      if (srf[f] == nullptr) continue;
      const bool left = f == 0;
      if ((left ? P.lsflg : P.rsflg) != 1) continue;
      const std::int32_t pn = left ? P.lnrmflg : P.rnrmflg, qn = left ? Q.lnrmflg : Q.rnrmflg;
      if (pn == 1 || pn == 2 || qn == 1 || qn == 2) continue;
      if (zqDot3(left ? P.lsnrmA : P.rsnrmA, left ? Q.lsnrmA : Q.rsnrmA) < 0.0) continue;
      if (!have) {
        if (yvcv00(crv->bcrv_p, 0.5 * (P.prm + Q.prm), 1, mid) < 0) break;
        have = true;
      }
      double muv[2] = {0.0, 0.0}, spnt[3], dist = 0.0;
      int uvio = 0;
      yvsp10(srf[f]->bsrf_p, mid, tolA, muv, spnt, &dist, &uvio);
      int c = 0;
      NSglbBndUVChk_01(left ? P.lsprm : P.rsprm, muv, left ? Q.lsprm : Q.rsprm, x[f], &c);
      cnt = std::max(cnt, c);
    }
    counts[i] = cnt;
    if (snap) BdgSnpLinF("区間[%d]の最大分割数 = %d", i, cnt);
  }
  const int st = refInsert(BDG_ID_NSglbBndUVChk, counts, true, crv, lrflg, lsrf, rsrf, tolA, ply);
  BmFreeArea(counts);
  if (snap) {
    BdgSnpLinF("##### 折れ線点数(OUT) = [%d] #####", ply->npnt);
    for (std::int32_t i = 0; i < ply->npnt; ++i) {
      const PLinData& p = ply->plinP[i];
      BdgSnpLinF("Pno[%d] Prm:%f Pnt:%f %f %f", i, p.prm, p.pntA[0], p.pntA[1], p.pntA[2]);
    }
  }
  return st;
}
