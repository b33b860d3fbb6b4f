// Closed-form crossings of lines and circles: two lines, a line and a
// circle and two circles in the plane (through the kernel's plane solvers)
// and in space, with the coplanar kernels for a line and a circle in the
// circle's plane and for two circles in one plane. Every crossing passes
// the range check before it fills a crossing record.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"

namespace {

// End class of a point on a curve from the end-point test. 0; -9.
int EndClass(const YCrv* crv, const double* p, double tol[2], double* cls) {
  int flag = 0;
  if (yktp00(crv, p, tol, &flag) < 0) return -9;
  *cls = (flag == 1 || flag == 3) ? -10.0 : flag == 2 ? 10.0 : 0.0;
  return 0;
}

// Puts one crossing through the range check and, when it passes, into the
// next free record (xinf1, then xinf2). 0 (also when dropped); -9.
int Accept(YCrv* crv1, YCrv* crv2, const double* p1, double t1, const double* p2, double t2,
           double dst, double tol[2], int* xnum_p, double* xinf1, double* xinf2) {
  double o1 = 0.0, o2 = 0.0;
  const int st = yxccBq(crv1, crv2, t1, t2, &o1, &o2);
  if (st < 0) return -9;
  if (st == 1) return 0;
  double* rec = *xnum_p == 0 ? xinf1 : xinf2;
  for (int i = 0; i < kXccInfLen; ++i) rec[i] = 0.0;
  for (int i = 0; i < 3; ++i) {
    rec[IDX_X1 + i] = p1[i];
    rec[IDX_X2 + i] = p2[i];
  }
  rec[IDX_T1] = o1;
  rec[IDX_T2] = o2;
  if (EndClass(crv1, p1, tol, &rec[IDX_END1]) != 0) return -9;
  if (EndClass(crv2, p2, tol, &rec[IDX_END2]) != 0) return -9;
  rec[IDX_DST] = dst;
  ++*xnum_p;
  return 0;
}


// Angle of a circle's fraction of a turn u: from the range start of an arc
// (0 for a full circle), backwards when the range runs backwards.
double TurnAngle(const YCrv* c, int arc, bool backward, double u, double period) {
  const double a0 = arc != 0 ? c->prm_range_p->ts : 0.0;
  return backward ? a0 - u * period : a0 + u * period;
}

// Circle record of the plane solvers: radius, centre, normal, start point.
struct CircleRec {
  int arc = 0;
  int dim = 0;
  double rec[10];
};

int Canon(const YCrv* c, CircleRec* r) {
  double endp[3];
  const int st = ygcl02(c, &r->arc, &r->dim, &r->rec[0], r->rec + 1, r->rec + 4, r->rec + 7,
                        endp);
  if (st == -1) return -2;
  return st < 0 ? -9 : 0;
}

// Whether the circle's range runs backwards; a base of dimension 3 counts
// as forward. 0; -9.
int Backward(const YCrv* c, bool* back) {
  const int d = yicv01(c);
  if (d < 0) return -9;
  *back = d == 1 && c->bcrv_p->dim != 3;
  return 0;
}

void SetPP(double* rec, const double* p1, double t1, const double* p2, double t2) {
  for (int i = 0; i < 3; ++i) {
    rec[IDX_X1 + i] = p1[i];
    rec[IDX_X2 + i] = p2[i];
  }
  rec[IDX_T1] = t1;
  rec[IDX_T2] = t2;
}

}  // namespace

int yxccBa(int dim, YCrv* crv1_p, YCrv* crv2_p, double tol[2], int* xnum_p, double xinf[15]) {
  BDG_TRACE(61307, "yxccBa");
  *xnum_p = 0;
  int d1 = 0, d2 = 0;
  double p1[3], v1[3], p2[3], v2[3];
  int st = ygln02(crv1_p, &d1, p1, v1);
  if (st == 0) st = ygln02(crv2_p, &d2, p2, v2);
  if (st != 0) return yxccFail(st == -1 ? -2 : -9);
  const double told = tol[0], tola = tol[1];
  double xp[9];
  double ts1 = 0.0, te1 = 0.0, ts2 = 0.0, te2 = 0.0;
  const bool seg1 = crv1_p->ltyp == YLSEG, seg2 = crv2_p->ltyp == YLSEG;
  double s1[3], e1[3], s2[3], e2[3];
  for (int c = 0; c < 2; ++c) {
    if (!(c == 0 ? seg1 : seg2)) continue;
    double par[2];
    int kind = 0;
    st = yvtp01(c == 0 ? crv1_p : crv2_p, par, &kind);
    if (st != 0) return yxccFail(st == -1 ? -2 : -9);
    const double* p = c == 0 ? p1 : p2;
    const double* v = c == 0 ? v1 : v2;
    double* s = c == 0 ? s1 : s2;
    double* e = c == 0 ? e1 : e2;
    for (int i = 0; i < 3; ++i) {
      s[i] = p[i] + par[0] * v[i];
      e[i] = p[i] + par[1] * v[i];
    }
    (c == 0 ? ts1 : ts2) = par[0];
    (c == 0 ? te1 : te2) = par[1];
  }
  if (seg1 && seg2) {
    st = zxln01(dim, d1, s1, e1, d2, s2, e2, told, tola, xp);
    if (st == 0) {
      xp[3] = ts1 + xp[3] * (te1 - ts1);
      xp[7] = ts2 + xp[7] * (te2 - ts2);
    }
  } else {
    st = zxln00(dim, d1, p1, v1, d2, p2, v2, told, tola, xp);
  }
  if (st < 0) return yxccFail(st);
  if (st == 1) return 0;
  if (st == 2) return 1;
  if (Accept(crv1_p, crv2_p, xp, xp[3], xp + 4, xp[7], xp[8], tol, xnum_p, xinf, nullptr) != 0)
    return yxccFail(-9);
  return 0;
}

int yxccBd(YCrv* crv1_p, YCrv* crv2_p, double tol[2], int* xnum_p, double xinf1[15],
           double xinf2[15]) {
  BDG_TRACE(61309, "yxccBd");
  *xnum_p = 0;
  if (crv1_p == nullptr || crv2_p == nullptr || crv1_p->bcrv_p == nullptr ||
      crv2_p->bcrv_p == nullptr)
    return yxccFail(-2);
  const bool line_first = crv1_p->bcrv_p->ctyp == YBLINE;
  YCrv* line = line_first ? crv1_p : crv2_p;
  YCrv* circ = line_first ? crv2_p : crv1_p;
  int ldim = 0;
  double lp[3], lv[3];
  int st = ygln02(line, &ldim, lp, lv);
  if (st != 0) return yxccFail(st == -1 ? -2 : -9);
  CircleRec cr;
  st = Canon(circ, &cr);
  if (st != 0) return yxccFail(st);
  double period = 0.0;
  if (yibc03(circ->bcrv_p, &period) != 0) return yxccFail(-9);
  int nx = 0;
  double xp[2][9];
  st = zxlc00(lp, lv, cr.rec, tol[0], tol[1], &nx, xp[0], xp[1]);
  if (st < 0) return yxccFail(-9);
  if (st == 1) return 0;
  bool back = false;
  if (Backward(circ, &back) != 0) return yxccFail(-9);
  for (int k = 0; k < nx && k < 2; ++k) {
    const double* q = xp[k];
    const double ang = TurnAngle(circ, cr.arc, back, q[7], period);
    const int a = line_first
                      ? Accept(crv1_p, crv2_p, q, q[3], q + 4, ang, q[8], tol, xnum_p, xinf1, xinf2)
                      : Accept(crv1_p, crv2_p, q + 4, ang, q, q[3], q[8], tol, xnum_p, xinf1,
                               xinf2);
    if (a != 0) return yxccFail(-9);
  }
  return 0;
}

int yxccBf(YCrv* crv1_p, YCrv* crv2_p, double tol[2], int* xnum_p, double xinf1[15],
           double xinf2[15]) {
  BDG_TRACE(61310, "yxccBf");
  *xnum_p = 0;
  CircleRec c1, c2;
  int st = Canon(crv1_p, &c1);
  if (st == 0) st = Canon(crv2_p, &c2);
  if (st != 0) return yxccFail(st);
  double period = 0.0;
  if (yibc03(crv1_p->bcrv_p, &period) != 0) return yxccFail(-9);
  int nx = 0;
  double xp[2][9];
  st = zxcr00(c1.rec, c2.rec, tol[0], tol[1], &nx, xp[0], xp[1]);
  if (st < 0) return yxccFail(-9);
  if (st > 0) return 0;
  bool b1 = false, b2 = false;
  if (Backward(crv1_p, &b1) != 0 || Backward(crv2_p, &b2) != 0) return yxccFail(-9);
  for (int k = 0; k < nx && k < 2; ++k) {
    const double* q = xp[k];
    const double a1 = TurnAngle(crv1_p, c1.arc, b1, q[3], period);
    const double a2 = TurnAngle(crv2_p, c2.arc, b2, q[7], period);
    if (Accept(crv1_p, crv2_p, q, a1, q + 4, a2, q[8], tol, xnum_p, xinf1, xinf2) != 0)
      return yxccFail(-9);
  }
  return 0;
}

int yxccEe(double lin_pnt[3], double lin_dir[3], YCirAtr* circle, double tol[2], int* xnum_p,
           double xinf1[15], double xinf2[15]) {
  BDG_TRACE(60695, "yxccEe");
  const bool snap = bdg_trc.snapping();
  if (circle == nullptr) return yxccFail(-1);
  *xnum_p = 0;
  const double told = tol[0];
  const double r = circle->radius;
  double h[3], th = 0.0, d = 0.0;
  if (zhpl00(3, circle->center, 3, lin_pnt, lin_dir, told, tol[1], h, &th, &d) != 0)
    return yxccFail(-9);
  if (d > told + r) return 0;
  double ang = 0.0, cp[3];
  if (d <= r) {
    const double hh = std::sqrt(std::fabs(r * r - d * d));
    double pa[3], pb[3];
    for (int i = 0; i < 3; ++i) {
      pa[i] = h[i] - hh * lin_dir[i];
      pb[i] = h[i] + hh * lin_dir[i];
    }
    double angs[2] = {0.0, 0.0};
    int st = yvcpDc(3, circle, pa, tol, &ang, cp);
    if (st < 0) return yxccFail(-9);
    if (st == 0) {
      SetPP(xinf1, pa, th - hh, cp, ang);
      angs[0] = ang;
      *xnum_p = 1;
    }
    st = yvcpDc(3, circle, pb, tol, &ang, cp);
    if (st < 0) return yxccFail(-9);
    if (st != 0) return 0;
    SetPP(*xnum_p == 1 ? xinf2 : xinf1, pb, th + hh, cp, ang);
    angs[*xnum_p] = ang;
    ++*xnum_p;
    if (*xnum_p == 2) {
      double g = std::fabs(angs[0] - angs[1]);
      if (g > kZPi) g = kZ2Pi - g;
      if (g * r <= told) {
        // One tangent point: the foot of the centre.
        *xnum_p = 0;
        st = yvcpDc(3, circle, h, tol, &ang, cp);
        if (st < 0) return yxccFail(-9);
        if (st == 0) {
          SetPP(xinf1, h, th, cp, ang);
          *xnum_p = 1;
        } else if (snap) {
          BdgSnpLin("** 補正後の交点なし(異常ケース) **");
        }
      }
    }
    return 0;
  }
  const int st = yvcpDc(3, circle, h, tol, &ang, cp);
  if (st < 0) return yxccFail(-9);
  if (st == 0) {
    SetPP(xinf1, h, th, cp, ang);
    *xnum_p = 1;
  }
  return 0;
}

int yxccEg(YCirAtr* circle1, YCirAtr* circle2, double tol[2], int* xnum_p, double xinf1[15],
           double xinf2[15]) {
  BDG_TRACE(60697, "yxccEg");
  const bool snap = bdg_trc.snapping();
  if (circle1 == nullptr || circle2 == nullptr) return yxccFail(-2);
  *xnum_p = 0;
  const double told = tol[0];
  const double r1 = circle1->radius, r2 = circle2->radius;
  double dc = 0.0, u[3];
  const int zs = zqvt09(3, circle2->center, circle1->center, &dc, u);
  if (zs < 0) return yxccFail(-9);
  if (zs == 1 || dc < 1.0e-10) return std::fabs(r1 - r2) <= told ? 1 : 0;
  const double a = (dc * dc + r1 * r1 - r2 * r2) / (2.0 * dc);
  if (std::fabs(a) > told + r1) return 0;

  // Both circles' points of p into rec; 0 when both are on their circles.
  auto on_both = [&](const double* p, double* rec, bool* ok) {
    double a1 = 0.0, a2 = 0.0, q1[3], q2[3];
    *ok = false;
    int st = yvcpDc(3, circle1, p, tol, &a1, q1);
    if (st < 0) return -9;
    if (st != 0) return 0;
    st = yvcpDc(3, circle2, p, tol, &a2, q2);
    if (st < 0) return -9;
    if (st != 0) return 0;
    SetPP(rec, q1, a1, q2, a2);
    *ok = true;
    return 0;
  };

  if (std::fabs(a) > r1) {
    double p[3];
    const double s = a >= 0.0 ? r1 : -r1;
    for (int i = 0; i < 3; ++i) p[i] = circle1->center[i] + s * u[i];
    bool ok = false;
    if (on_both(p, xinf1, &ok) != 0) return yxccFail(-9);
    if (ok && zqDistNorm3(xinf1 + IDX_X1, xinf1 + IDX_X2) <= told) *xnum_p = 1;
    return 0;
  }
  double n[3], w[3], len = 0.0;
  if (zqUnitCross(circle1->base_x, circle1->base_y, &len, n) != 0) return yxccFail(-9);
  if (zqUnitCross(n, u, &len, w) != 0) return 0;
  const double hh = std::sqrt(std::fabs(r1 * r1 - a * a));
  double p1[3], p2[3], pm[3];
  for (int i = 0; i < 3; ++i) {
    pm[i] = circle1->center[i] + a * u[i];
    p1[i] = pm[i] + hh * w[i];
    p2[i] = pm[i] - hh * w[i];
  }
  bool ok = false;
  if (on_both(p1, xinf1, &ok) != 0) return yxccFail(-9);
  if (ok) *xnum_p = 1;
  if (on_both(p2, *xnum_p == 1 ? xinf2 : xinf1, &ok) != 0) return yxccFail(-9);
  if (ok) ++*xnum_p;
  if (*xnum_p == 2) {
    double g = std::fabs(xinf1[IDX_T1] - xinf2[IDX_T1]);
    if (g > kZPi) g = kZ2Pi - g;
    if (r1 * g <= told) {
      *xnum_p = 0;
      double a1 = 0.0, a2 = 0.0, q1[3], q2[3];
      int st = yvcpDc(3, circle1, pm, tol, &a1, q1);
      if (st < 0) return yxccFail(-9);
      if (st != 0) {
        if (snap) BdgSnpLin("** 円１側補正で交点なし(異常ケース) **");
        return 0;
      }
      st = yvcpDc(3, circle2, pm, tol, &a2, q2);
      if (st < 0) return yxccFail(-9);
      if (st != 0) {
        if (snap) BdgSnpLin("** 円２側補正で交点なし(異常ケース) **");
        return 0;
      }
      SetPP(xinf1, q1, a1, q2, a2);
      *xnum_p = 1;
    }
  }
  return 0;
}

int yxccEd(YCrv* crv1_p, YCrv* crv2_p, double tol[2], int copln_flg, double nrm[3],
           int* xnum_p, double xinf1[15], double xinf2[15]) {
  BDG_TRACE(60694, "yxccEd");
  *xnum_p = 0;
  if (crv1_p == nullptr || crv2_p == nullptr || crv1_p->bcrv_p == nullptr ||
      crv2_p->bcrv_p == nullptr)
    return yxccFail(-2);
  const YeCtyp k1 = crv1_p->bcrv_p->ctyp, k2 = crv2_p->bcrv_p->ctyp;
  if (!((k1 == YBLINE && k2 == YBCIRCLE) || (k1 == YBCIRCLE && k2 == YBLINE))) return yxccFail(-2);
  const bool line_first = k1 == YBLINE;
  YCrv* line = line_first ? crv1_p : crv2_p;
  YCrv* circ = line_first ? crv2_p : crv1_p;
  auto* la = static_cast<YLinAtr*>(line->bcrv_p->attribute_u);
  auto* ca = static_cast<YCirAtr*>(circ->bcrv_p->attribute_u);
  const double told = tol[0];
  const double r = ca->radius;
  // Candidates: point on the line, its parameter, circle point, angle.
  double cand[2][15];
  int nc = 0;
  if (copln_flg == 1) {
    if (yxccEe(la->pnt, la->drc_vec, ca, tol, &nc, cand[0], cand[1]) != 0) return yxccFail(-9);
  } else {
    double pc = 0.0;
    znpp00(3, la->pnt, ca->center, &pc);
    double ta = told / (pc + r);
    if (ta > tol[1]) ta = tol[1];
    double x[3], tx = 0.0;
    const int st = zxli00(la->pnt, la->drc_vec, ca->center, nrm, told, ta, x, &tx);
    if (st < 0 || st == 2) return yxccFail(-9);
    if (st == 1) return 0;
    const double d = zqDistNorm3(x, ca->center);
    if (d > r + told) return 0;
    if (d >= r - told) {
      double ang = 0.0, cp[3];
      const int vs = yvcpDc(3, ca, x, tol, &ang, cp);
      if (vs < 0) return yxccFail(-9);
      if (vs == 1) return 0;
      SetPP(cand[0], x, tx, cp, ang);
      nc = 1;
    } else {
      double vn = 0.0;
      zqvt02(3, la->drc_vec, nrm, &vn);
      if (std::fabs(vn) >= 0.08726646259971647) return 0;
      double hp[3], ht = 0.0, hd = 0.0;
      int hs = 0;
      if (ynpc10(3, x, circ->bcrv_p, tol, hp, &ht, &hd, &hs) < 0) return yxccFail(-9);
      double q1[3], q2[3], t1 = 0.0, t2 = 0.0;
      const int bp = yxccBp(3, line, circ, tx, ht, tol, q1, &t1, q2, &t2);
      if (bp < 0) return yxccFail(-9);
      if (bp == 1) return 0;
      SetPP(cand[0], q1, t1, q2, t2);
      nc = 1;
    }
  }
  for (int k = 0; k < nc; ++k) {
    const double* c = cand[k];
    const double dst = zqDistNorm3(c + IDX_X1, c + IDX_X2);
    const int a = line_first ? Accept(crv1_p, crv2_p, c + IDX_X1, c[IDX_T1], c + IDX_X2,
                                      c[IDX_T2], dst, tol, xnum_p, xinf1, xinf2)
                             : Accept(crv1_p, crv2_p, c + IDX_X2, c[IDX_T2], c + IDX_X1,
                                      c[IDX_T1], dst, tol, xnum_p, xinf1, xinf2);
    if (a != 0) return yxccFail(-9);
  }
  return 0;
}

int yxccEf(YCrv* crv1_p, YCrv* crv2_p, double tol[2], int copln_flg, double nrm1[3],
           double nrm2[3], int* xnum_p, double xinf1[15], double xinf2[15]) {
  BDG_TRACE(60696, "yxccEf");
  const bool snap = bdg_trc.snapping();
  *xnum_p = 0;
  if (crv1_p == nullptr || crv2_p == nullptr || crv1_p->bcrv_p == nullptr ||
      crv2_p->bcrv_p == nullptr)
    return yxccFail(-2);
  auto* c1 = static_cast<YCirAtr*>(crv1_p->bcrv_p->attribute_u);
  auto* c2 = static_cast<YCirAtr*>(crv2_p->bcrv_p->attribute_u);
  double cand[2][15];
  int nc = 0;
  if (copln_flg == 1) {
    const int st = yxccEg(c1, c2, tol, &nc, cand[0], cand[1]);
    if (st < 0) return yxccFail(-9);
    if (st == 1) {
      if (snap) BdgSnpLin("** ２円は重なり **");
      return 0;
    }
  } else {
    double lp[3], lv[3];
    if (zxip00(c1->center, nrm1, c2->center, nrm2, tol[1], lp, lv) != 0) return 0;
    double rec[2][15];
    int nl = 0;
    if (yxccEe(lp, lv, c1, tol, &nl, rec[0], rec[1]) != 0) return yxccFail(-9);
    for (int k = 0; k < nl; ++k) {
      double a2 = 0.0, q2[3];
      const int st = yvcpDc(3, c2, rec[k] + IDX_X2, tol, &a2, q2);
      if (st < 0) return yxccFail(-9);
      if (st != 0 || zqDistNorm3(rec[k] + IDX_X2, q2) > tol[0]) continue;
      SetPP(cand[nc], rec[k] + IDX_X2, rec[k][IDX_T2], q2, a2);
      ++nc;
    }
  }
  for (int k = 0; k < nc; ++k) {
    const double* c = cand[k];
    if (Accept(crv1_p, crv2_p, c + IDX_X1, c[IDX_T1], c + IDX_X2, c[IDX_T2],
               zqDistNorm3(c + IDX_X1, c + IDX_X2), tol, xnum_p, xinf1, xinf2) != 0)
      return yxccFail(-9);
  }
  return 0;
}
