// Interpolation lines of a boundary edge: the key lines shaped from their
// own geometry (arcs of blended radius, half turns, straight lines and the
// elliptic forms of constraint surfaces), the other lines blended from the
// key lines around them, and the cut to five points.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "model/bdmdl_internal.h"
#include "model/nsglb.h"

namespace {

// Shape of one key line: ellipse axes, second semi-axis and sense mode.
struct Shape {
  bool axes = false;
  double avec[3] = {0, 0, 0};
  double bvec[3] = {0, 0, 0};
  double bval = 0.0;
  int mode = 0;
};

// The ellipse around B with semi-axis la along va (through A) that passes
// through C: its other semi-axis and the eccentric angle of C. A failed
// transform falls back to bval = lc with the angle kept.
void glbItpElpCal(const double* A, const double* B, const double* C, const double* va, double la,
                  double lc, const double* tol, double* bval, double* angle) {
  const double ta = tol[1], td = tol[0];
  const double X[3] = {1.0, 0.0, 0.0};
  double A1[3], C1[3], C2[3], mtx[16], inv[16];
  bool ok = true;
  bdmdl::Copy(A, A1);
  bdmdl::Copy(C, C1);
  const double c1 = zqDot3(va, X);
  if (!(c1 >= 1.0 - ta || c1 <= ta - 1.0)) {
    double axis[3];
    zqVecCross(va, X, axis);
    ok = zfmx01(3, B, axis, bdmdl::Acos(c1), mtx, inv) == 0 &&
         zfpt00(3, 1, 3, A, mtx, A1) == 0 && zfpt00(3, 1, 3, C, mtx, C1) == 0;
  }
  bdmdl::Copy(C1, C2);
  double w[3] = {0.0, C1[1] - B[1], C1[2] - B[2]};
  if (ok && bdmdl::Unit(w)) {
    const double c2 = w[2];
    if (!(c2 >= 1.0 - ta || c2 <= ta - 1.0)) {
      const double axis[3] = {w[1] > 0.0 ? 1.0 : -1.0, 0.0, 0.0};
      ok = zfmx01(3, B, axis, bdmdl::Acos(c2), mtx, inv) == 0 &&
           zfpt00(3, 1, 3, C1, mtx, C2) == 0;
    }
  }
  if (BdgCallerSnaps()) {
    BdgSnpLinF("apntA %f %f %f", A1[0], A1[1], A1[2]);
    BdgSnpLinF("cpntA %f %f %f", C2[0], C2[1], C2[2]);
  }
  if (*angle < kZPi / 2 - ta && ok && la > 0.0) {
    const double dx = C2[0] - B[0];
    const double h = C2[2] - B[2];
    if (std::fabs(la - dx) < td) {
      *bval = std::fabs(la - lc);
    } else {
      *bval = std::fabs(h * la / std::sqrt(std::fabs(la * la - dx * dx)));
    }
    *angle = bdmdl::Acos(std::fabs(dx) / la);
  } else {
    *bval = lc;
  }
  if (BdgCallerSnaps()) BdgSnpLinF(" *bvalP = %.6f *angleP = %.6f", *bval, *angle);
}

void CrossUnit(const double* a, const double* b, double* out) {
  zqVecCross(a, b, out);
  bdmdl::UnitIfBig(out);
}

// Picks the shape of key line L (may change its start, end, lengths, angle
// and shape class).
Shape Select(NSglbfBdItpLin& L, int ctyp, int ctyp2, const NSglbfBdPlyLin* strply,
             const NSglbfBdPlyLin* endply, const double* tol, bool snap) {
  Shape sh;
  if (bdmdl::CnsInfFlg() == 0 || L.fltflg == 1 || ctyp2 == 2 || L.gujFlg == 2) return sh;
  const double ta = tol[1];
  const double lim2 = kZPi / 2 - ta;
  const double* B = L.bpntA;
  const double* sv = L.svecA;
  const double* ev = L.evecA;
  const double* nv = L.nvecA;
  // A parallel (missing-side) start or end polyline: the line goes straight
  // to the foot of the other point (TYPE1, TYPE3) or along an ellipse whose
  // a-axis runs to the parallel side (TYPE2, TYPE4).
  auto parallel = [&](bool start) {
    double* P = start ? L.spntA : L.epntA;
    const double* Q = start ? L.epntA : L.spntA;
    const double* v = start ? sv : ev;
    double& lp = start ? L.slng : L.elng;
    const double lq = start ? L.elng : L.slng;
    double d[3];
    zqvt01(3, Q, B, d);
    const double f = zqDot3(v, d);
    if (f > lp) {
      if (snap) BdgSnpLin(start ? "  TYPE1" : "  TYPE3");
      lp = f;
      bdmdl::AddS(B, f, v, P);
      L.angle = 0.0;
      L.fltflg = 4;
      return;
    }
    if (snap) BdgSnpLin(start ? "  TYPE2" : "  TYPE4");
    glbItpElpCal(P, B, Q, v, lp, lq, tol, &sh.bval, &L.angle);
    bdmdl::Copy(v, sh.avec);
    if (start) CrossUnit(nv, sv, sh.bvec); else CrossUnit(ev, nv, sh.bvec);
    if (start) sh.mode = ctyp == 6 ? 1 : (ctyp == 7 ? 2 : 0);
    else sh.mode = ctyp == 7 ? 3 : (ctyp == 6 ? 4 : 0);
    sh.axes = true;
  };
  if (L.angle < lim2 && strply->hriflg == 1) {
    parallel(true);
    if (!sh.axes) return sh;
  } else if (L.angle < lim2 && endply->hriflg == 1) {
    parallel(false);
    if (!sh.axes) return sh;
  } else if (ctyp >= 3 && ctyp <= 7) {
    const bool wide = L.angle > ta + kZPi / 2;
    if (L.slng < L.elng) {
      if (snap) BdgSnpLin("  TYPE6");
      glbItpElpCal(L.epntA, B, L.spntA, ev, L.elng, L.slng, tol, &sh.bval, &L.angle);
      if (ctyp == 7 && wide) {
        CrossUnit(nv, sv, sh.avec);
        bdmdl::Copy(sv, sh.bvec);
      } else {
        bdmdl::Copy(ev, sh.avec);
        CrossUnit(ev, nv, sh.bvec);
      }
    } else {
      if (snap) BdgSnpLin("  TYPE5");
      glbItpElpCal(L.spntA, B, L.epntA, sv, L.slng, L.elng, tol, &sh.bval, &L.angle);
      if (ctyp == 6 && wide) {
        CrossUnit(ev, nv, sh.avec);
        bdmdl::Copy(ev, sh.bvec);
      } else {
        bdmdl::Copy(sv, sh.avec);
        CrossUnit(nv, sv, sh.bvec);
      }
    }
    if (L.gujFlg != 0)
      for (double& c : sh.bvec) c = -c;
    sh.axes = true;
  }
  if (snap && sh.axes) {
    BdgSnpLinF("bval %f angle %.6F", sh.bval, L.angle);
    BdgSnpLinF("avecA %f %f %f", sh.avec[0], sh.avec[1], sh.avec[2]);
    BdgSnpLinF("bvecA %f %f %f", sh.bvec[0], sh.bvec[1], sh.bvec[2]);
  }
  return sh;
}

// Point k of N of a shaped key line.
void KeyPoint(const NSglbfBdItpLin& L, const Shape& sh, int ctyp, const double* tol, int k, int N,
              double* out) {
  const double* B = L.bpntA;
  const double* sv = L.svecA;
  const double ls = L.slng, le = L.elng, al = L.angle;
  if (k == 0) return bdmdl::Copy(L.spntA, out);
  if (k == N - 1) return bdmdl::Copy(L.epntA, out);
  if (L.fltflg == 1) return bdmdl::Copy(L.spntA, out);
  if (L.gujFlg == 2) return bdmdl::Copy(B, out);
  const double t = static_cast<double>(k) / (N - 1);
  if (L.fltflg == 4) {
    double d[3];
    zqvt01(3, L.epntA, L.spntA, d);
    if (!(std::fabs(d[0]) > 1e-6 || std::fabs(d[1]) > 1e-6 || std::fabs(d[2]) > 1e-6))
      return bdmdl::Copy(L.spntA, out);
    const double len = zqLen3(d);
    bdmdl::Unit(d);
    return bdmdl::AddS(L.spntA, t * len, d, out);
  }
  const double r = (1.0 - t) * ls + t * le;
  if (L.fltflg == 2 && ctyp != 6 && ctyp != 7) {
    double m[3];
    zqVecCross(L.nvecA, sv, m);
    bdmdl::Unit(m);
    for (int c = 0; c < 3; ++c)
      out[c] = B[c] + r * (std::cos(t * al) * sv[c] + std::sin(t * al) * m[c]);
    return;
  }
  const double lim = tol[1] + kZPi / 2;
  auto F = [&](double l, double phi) {
    for (int c = 0; c < 3; ++c)
      out[c] = B[c] + l * std::cos(phi) * sh.avec[c] + sh.bval * std::sin(phi) * sh.bvec[c];
  };
  auto Circ = [&](double l, double phi) {
    for (int c = 0; c < 3; ++c)
      out[c] = B[c] + l * (std::cos(phi) * sh.avec[c] + std::sin(phi) * sh.bvec[c]);
  };
  const bool c57 = ctyp == 5 || ctyp == 7, c46 = ctyp == 4 || ctyp == 6;
  if (sh.axes && (c57 || c46) && al <= lim) {
    int mode = sh.mode;
    if (c57 && mode != 3 && mode != 2) mode = ls < le ? 3 : 2;
    if (c46 && mode != 1 && mode != 4) mode = ls < le ? 3 : 2;
    if (mode == 3 || mode == 4) return F(le, (1.0 - t) * al);
    return F(ls, t * al);
  }
  if (sh.axes && c57) {
    if (ls < le) {
      const double phi = kZPi / 2 - t * al;
      return t * al <= lim ? F(le, phi) : Circ(le, phi);
    }
    const double phi = t * al;
    return t * al <= lim ? F(ls, phi) : Circ(le, phi);
  }
  if (sh.axes && c46) {
    const double u = (1.0 - t) * al;
    const double phi = ls < le ? u : kZPi / 2 - u;
    return u <= lim ? F(le, phi) : Circ(ls, phi);
  }
  // Arc of blended radius around the base point.
  double n[3], m[3];
  zqVecCross(sv, L.evecA, n);
  bdmdl::Unit(n);
  if (zqDot3(n, L.nvecA) < 0.0)
    for (double& c : n) c = -c;
  zqVecCross(n, sv, m);
  bdmdl::Unit(m);
  if (bdmdl::CnsInfFlg() == 1 && L.gujFlg != 0)
    for (double& c : m) c = -c;
  for (int c = 0; c < 3; ++c)
    out[c] = B[c] + r * (std::cos(t * al) * sv[c] + std::sin(t * al) * m[c]);
}

// Blends line L from the finished key lines K and M.
void Blend(NSglbfBdItpLin* lines, int n, int K, int Li, int ctyp) {
  double dS = 0.0, dE = 0.0;
  int M = K;
  for (int j = K + 1; j < n; ++j) {
    dS += zqDist3(lines[j - 1].spntA, lines[j].spntA);
    dE += zqDist3(lines[j - 1].epntA, lines[j].epntA);
    M = j;
    if (lines[j].cretyp == 1) break;
  }
  NSglbfBdItpLin& L = lines[Li];
  const NSglbfBdItpLin& kl = lines[K];
  const NSglbfBdItpLin& ml = lines[M];
  const double ns = zqDist3(kl.spntA, L.spntA), ne = zqDist3(kl.epntA, L.epntA);
  const double rs = (ns < 1e-14 || dS < 1e-14) ? 0.0 : ns / dS;
  const double re = (ne < 1e-14 || dE < 1e-14) ? 0.0 : ne / dE;
  const bool flat = kl.fltflg == 4 || ml.fltflg == 4;
  const int N = L.npt;
  const NSglbfBdItpPnt* pk = kl.first;
  const NSglbfBdItpPnt* pm = ml.first;
  NSglbfBdItpPnt* p = L.first;
  for (int k = 0; k < N && p != nullptr && pk != nullptr && pm != nullptr;
       ++k, p = p->next, pk = pk->next, pm = pm->next) {
    const bool blendEnd = (k == 0 && ctyp == 6 && flat) || (k == N - 1 && ctyp == 7 && flat);
    if (k == 0 && !blendEnd) {
      bdmdl::Copy(L.spntA, p->pntA);
    } else if (k == N - 1 && !blendEnd) {
      bdmdl::Copy(L.epntA, p->pntA);
    } else {
      const double w = N > 1 ? rs + k * (re - rs) / (N - 1) : rs;
      for (int c = 0; c < 3; ++c) p->pntA[c] = pk->pntA[c] + w * (pm->pntA[c] - pk->pntA[c]);
    }
  }
}

}  // namespace

int NSglbBdItpCre(NSglbfBdMemLst* lst, std::int32_t bndid, NSglbfBdPlyLin* basply,
                  const NSglbfBdPlyLin* strply, const NSglbfBdPlyLin* endply, int ofsdir,
                  double ofsval, int ctyp, int ctyp2, int ctyp3, double chktol,
                  const double* tol, NSglbfBdItpHdr** itphdr) {
  BDG_TRACE(78407, "NSglbBdItpCre");
  *itphdr = nullptr;
  const bool snap = bdg_trc.snapping();
  if (basply->npnt < 1 || strply->npnt != basply->npnt || endply->npnt != basply->npnt ||
      !(chktol > 0.0))
    return BdgFail(-2);
  if (snap) {
    NSglbBdPlyPrt("##### basplySP_IN [NSglbBdItpCre] #####", 1, basply);
    NSglbBdPlyPrt("##### strplySP_IN [NSglbBdItpCre] #####", 1, strply);
    NSglbBdPlyPrt("##### endplySP_IN [NSglbBdItpCre] #####", 1, endply);
    BdgSnpLinF("ctyp=%d,ctyp2=%d,ctyp3=%d", ctyp, ctyp2, ctyp3);
    BdgSnpVal("chktol = ", "%f", chktol);
  }
  NSglbfBdItpHdr* hdr = nullptr;
  const int nst = NSglbBdItpNum(lst, bndid, ctyp, ctyp2, ctyp3, basply, strply, endply, ofsdir,
                                ofsval, chktol, tol, &hdr);
  if (nst != 0) return BdgFail(nst == -1 ? -1 : -3);
  const int n = hdr->nitp;
  NSglbfBdItpLin* lines = hdr->itplinA;
  for (int i = 0; i < n; ++i) {
    NSglbfBdItpLin& L = lines[i];
    if (i == 0 || i == n - 1) L.cretyp = 1;
    if (L.cretyp != 1 || (L.numPin > 0 && L.npt >= 4)) continue;
    const Shape sh = Select(L, ctyp, ctyp2, strply, endply, tol, snap);
    int k = 0;
    for (NSglbfBdItpPnt* p = L.first; p != nullptr && k < L.npt; p = p->next, ++k)
      KeyPoint(L, sh, ctyp, tol, k, L.npt, p->pntA);
  }
  if (bdmdl::PinTbl() != nullptr && NSglbBdItPnCr(ctyp, chktol, tol, hdr) < 0)
    return BdgFail(-4);
  int K = 0;
  for (int i = 0; i + 1 < n; ++i) {
    if (lines[i].cretyp == 1) {
      K = i;
    } else {
      Blend(lines, n, K, i, ctyp);
    }
  }
  *itphdr = hdr;
  int degenerate = 0;
  for (int i = 0; i < n; ++i) degenerate += lines[i].fltflg == 1 ? 1 : 0;
  const int st = degenerate == n ? 1 : 0;
  if (snap) {
    if (st == 0) NSglbBdItpPrt("##### itphdrSPP_OUT [NSglbBdItpCre] #####", hdr);
    BdgSnpVal("stat = ", "%d", st);
  }
  return st;
}

int NSglbBdItpCut(NSglbfBdMemLst* /*lst*/, int cretyp, NSglbfBdItpHdr* itphdr) {
  BDG_TRACE(78423, "NSglbBdItpCut");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpVal("cretyp = ", "%d", cretyp);
  if (cretyp != 1 && cretyp != 2) return BdgFail(-2);
  if (itphdr->nitp < 1 || itphdr->itplinA[0].npt <= 5) return 0;
  if (snap) NSglbBdItpPrt("##### itphdrSP_IN [NSglbBdItpCut] #####", itphdr);
  for (int i = 0; i < itphdr->nitp; ++i) {
    NSglbfBdItpLin& L = itphdr->itplinA[i];
    if (L.npt <= 5) continue;
    if (cretyp == 1) {
      NSglbfBdItpPnt* p = L.last;
      for (int k = 0; k < 4; ++k) p = p->prev;
      p->prev = nullptr;
      L.first = p;
    } else {
      NSglbfBdItpPnt* p = L.first;
      for (int k = 0; k < 4; ++k) p = p->next;
      p->next = nullptr;
      L.last = p;
    }
    L.npt = 5;
  }
  if (snap) {
    NSglbBdItpPrt("##### itphdrSP_OUT [NSglbBdItpCut] #####", itphdr);
    BdgSnpVal("stat = ", "%d", 0);
  }
  return 0;
}
