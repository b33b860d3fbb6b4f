// Crossings of an iso-parameter line (u = prm or v = prm) with a boundary
// drawn in the parameter plane by closed forms: a straight uv stretch, a
// line, a circle or arc and an ellipse or elliptic arc.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

int yxccK0(const double* spnt, const double* epnt, int dir, double prm, double* uvpnt,
           int* num) {
  BDG_TRACE(BDG_ID_yxccK0, "yxccK0");
  const int f = dir == 0 ? 0 : 1;
  const int g = 1 - f;
  uvpnt[0] = uvpnt[1] = 0.0;
  *num = 0;
  const bool cross = (epnt[f] < prm && prm <= spnt[f]) || (spnt[f] < prm && prm <= epnt[f]);
  if (!cross) return 0;
  const double df = epnt[f] - spnt[f];
  uvpnt[f] = prm;
  uvpnt[g] = std::fabs(df) < 1e-150 ? 0.5 * (spnt[g] + epnt[g])
                                    : spnt[g] + (prm - spnt[f]) * (epnt[g] - spnt[g]) / df;
  *num = 1;
  return 0;
}

int yxccK1(const YCrv* crv, const double* spnt, const double* epnt, int dir, double prm,
           double* uvpnt, double* tt, int* num) {
  BDG_TRACE(BDG_ID_yxccK1, "yxccK1");
  const bool snap = bdg_trc.snapping();
  uvpnt[0] = uvpnt[1] = 0.0;
  *tt = 0.0;
  *num = 0;
  if (crv == nullptr || crv->bcrv_p == nullptr || crv->bcrv_p->ctyp != YBLINE)
    return BdgFail(snap, "yxccK1: input crv_p type error", -9);
  int n = 0;
  yxccK0(spnt, epnt, dir, prm, uvpnt, &n);
  if (n == 0) return 0;
  const auto* la = static_cast<const YLinAtr*>(crv->bcrv_p->attribute_u);
  *tt = (uvpnt[0] - la->pnt[0]) * la->drc_vec[0] + (uvpnt[1] - la->pnt[1]) * la->drc_vec[1];
  *num = 1;
  return 0;
}

int yxccK2_01(double radius, const YCirAtr* cir, const double* base_x, const double* base_y,
              int dir, double prm, double* tt, int* num) {
  BDG_TRACE(BDG_ID_yxccK2_01, "yxccK2_01");
  tt[0] = tt[1] = 0.0;
  *num = 0;
  const int f = dir == 0 ? 0 : 1;
  const double l = std::sqrt(base_x[f] * base_x[f] + base_y[f] * base_y[f]);
  if (l < 1e-14 || !(radius != 0.0)) return 0;
  const double g = (prm - cir->center[f]) / radius;
  if (!(g >= -1.0 && g <= 1.0)) return 0;
  if (f == 0) {
    const double phi = std::atan2(-base_y[0] / l, base_x[0] / l);
    const double a = std::acos(g);
    tt[0] = a - phi;
    tt[1] = -a - phi;
  } else {
    const double phi = std::atan2(base_x[1] / l, base_y[1] / l);
    const double a = std::asin(g);
    tt[0] = a - phi;
    tt[1] = kZPi - a - phi;
  }
  *num = 2;
  return 0;
}

int yxccK2_02(const YCirAtr* cir, const double* pnt) {
  BDG_TRACE(BDG_ID_yxccK2_02, "yxccK2_02");
  const bool right = pnt[0] > cir->center[0];
  const bool above = pnt[1] > cir->center[1];
  if (above) return right ? 1 : 2;
  return right ? 4 : 3;
}

namespace {

// Candidate parameters mapped into the curve's range, evaluated and given
// the exact fixed coordinate. keep_inside drops a candidate outside the
// range (status 1 of the mapping). 0; -1 the mapping failed; -2 the
// evaluation failed.
int PlaceCandidates(const YCrv* crv, int dir, double prm, bool keep_inside, const double* cand,
                    int ncand, double (*uvpnt)[3], double* tt, int* num, bool snap,
                    const char* in_msg, const char* out_msg) {
  *num = 0;
  for (int k = 0; k < ncand; ++k) {
    double t = cand[k];
    const int st = yicv04(crv, cand[k], &t);
    if (st < 0) return -1;
    if (keep_inside) {
      if (snap) BdgSnpLin(st == 1 ? out_msg : in_msg);
      if (st == 1) continue;
    }
    double v[3] = {0.0, 0.0, 0.0};
    if (yvcv00(crv->bcrv_p, t, 0, v) < 0) return -2;
    double* p = uvpnt[*num];
    p[0] = v[0];
    p[1] = v[1];
    p[2] = 0.0;
    p[dir == 0 ? 0 : 1] = prm;
    tt[*num] = t;
    ++*num;
  }
  return 0;
}

bool InFixedRange(const double* box, int dir, double prm) {
  const int f = dir == 0 ? 0 : 1;
  return box[f] - 1e-14 <= prm && prm <= box[f + 2] + 1e-14;
}

void ClearTwo(double (*uvpnt)[3], double* tt, int* num) {
  for (int k = 0; k < 2; ++k) {
    uvpnt[k][0] = uvpnt[k][1] = uvpnt[k][2] = 0.0;
    tt[k] = 0.0;
  }
  *num = 0;
}

}  // namespace

int yxccK2(const YCrv* crv, const double* box, int dir, double prm, double (*uvpnt)[3],
           double* tt, int* num) {
  BDG_TRACE(BDG_ID_yxccK2, "yxccK2");
  const bool snap = bdg_trc.snapping();
  ClearTwo(uvpnt, tt, num);
  if (crv == nullptr || crv->bcrv_p == nullptr || crv->bcrv_p->ctyp != YBCIRCLE)
    return BdgFail(snap, "yxccK2: input crv_p type error", -9);
  if (!InFixedRange(box, dir, prm)) return 0;
  const auto* cir = static_cast<const YCirAtr*>(crv->bcrv_p->attribute_u);
  const double orient =
      cir->base_x[0] * cir->base_y[1] - cir->base_x[1] * cir->base_y[0] >= 0.0 ? 1.0 : -1.0;
  double cand[2];
  int ncand = 0;
  yxccK2_01(cir->radius, cir, cir->base_x, cir->base_y, dir, prm, cand, &ncand);
  if (ncand == 0) return 0;
  const int rdir = yicv01(crv);
  if (rdir < 0) return BdgFail(-9);
  const double direction = rdir == 0 ? 1.0 : -1.0;
  double cpnt[2][3];
  double ctt[2];
  int n = 0;
  const int st = PlaceCandidates(crv, dir, prm, false, cand, ncand, cpnt, ctt, &n, snap, "", "");
  if (st == -1) return BdgFail(snap, "yxccK2: yicv04 error", -9);
  if (st < 0) return BdgFail(snap, "yxccK2: yvcv00 error", -9);
  if (crv->ltyp == YCIRCLE) {
    for (int k = 0; k < 2; ++k) {
      for (int c = 0; c < 3; ++c) uvpnt[k][c] = cpnt[k][c];
      tt[k] = ctt[k];
    }
    *num = 2;
    return 0;
  }
  double ts = 0.0, te = 0.0;
  if (yicv07(crv, &ts, &te) != 0) return BdgFail(snap, "yxccK2: yicv07 error", -9);
  double sp[3] = {0.0, 0.0, 0.0}, ep[3] = {0.0, 0.0, 0.0};
  if (yvcv00(crv->bcrv_p, ts, 0, sp) < 0) return BdgFail(snap, "yxccK2: yvcv00 (sp) error", -9);
  if (yvcv00(crv->bcrv_p, te, 0, ep) < 0) return BdgFail(snap, "yxccK2: yvcv00 (ep) error", -9);
  // The arc as a polyline through its ends and the extreme points of the
  // circle it passes, walked counterclockwise in uv.
  const double* from = sp;
  const double* to = ep;
  int qa = yxccK2_02(cir, sp);
  int qb = yxccK2_02(cir, ep);
  if (orient != direction) {
    from = ep;
    to = sp;
    const int q = qa;
    qa = qb;
    qb = q;
  }
  if (qb < qa || (qb == qa && std::fabs(ts - te) > kZHalfPi + 1e-14)) qb += 4;
  const double r = cir->radius;
  const double* c = cir->center;
  double poly[10][2];
  int np = 0;
  poly[np][0] = from[0];
  poly[np][1] = from[1];
  ++np;
  for (int q = qa; q < qb && np < 9; ++q) {
    const int qq = (q - 1) % 4 + 1;
    const double ext[4][2] = {{c[0], c[1] + r}, {c[0] - r, c[1]}, {c[0], c[1] - r}, {c[0] + r, c[1]}};
    poly[np][0] = ext[qq - 1][0];
    poly[np][1] = ext[qq - 1][1];
    ++np;
  }
  poly[np][0] = to[0];
  poly[np][1] = to[1];
  ++np;
  const int q1 = yxccK2_02(cir, cpnt[0]);
  for (int k = 0; k + 1 < np && *num < 2; ++k) {
    double x[2];
    int hit = 0;
    if (yxccK0(poly[k], poly[k + 1], dir, prm, x, &hit) != 0)
      return BdgFail(snap, "yxccK2: yxccK0 error", -9);
    if (hit == 0) continue;
    const double mid[2] = {0.5 * (poly[k][0] + poly[k + 1][0]), 0.5 * (poly[k][1] + poly[k + 1][1])};
    const int pick = yxccK2_02(cir, mid) == q1 ? 0 : 1;
    for (int i = 0; i < 3; ++i) uvpnt[*num][i] = cpnt[pick][i];
    tt[*num] = ctt[pick];
    ++*num;
  }
  return 0;
}

int yxccK3_01(double lradius, double sradius, const YElpAtr* elp, const double* base_x,
              const double* base_y, int dir, double prm, double* tt, int* num) {
  BDG_TRACE(BDG_ID_yxccK3_01, "yxccK3_01");
  tt[0] = tt[1] = 0.0;
  *num = 0;
  const int f = dir == 0 ? 0 : 1;
  const double a = lradius * base_x[f], b = sradius * base_y[f];
  const double rr = std::sqrt(a * a + b * b);
  if (rr < 1e-14) return 0;
  const double g = (prm - elp->center[f]) / rr;
  if (!(g >= -1.0 && g <= 1.0)) return 0;
  if (f == 0) {
    const double phi = std::atan2(-b / rr, a / rr);
    const double ang = std::acos(g);
    tt[0] = ang - phi;
    tt[1] = -ang - phi;
  } else {
    const double phi = std::atan2(a / rr, b / rr);
    const double ang = std::asin(g);
    tt[0] = ang - phi;
    tt[1] = kZPi - ang - phi;
  }
  *num = 2;
  return 0;
}

int yxccK3(const YCrv* crv, const double* box, int dir, double prm, double (*uvpnt)[3],
           double* tt, int* num) {
  BDG_TRACE(BDG_ID_yxccK3, "yxccK3");
  const bool snap = bdg_trc.snapping();
  ClearTwo(uvpnt, tt, num);
  if (crv == nullptr || crv->bcrv_p == nullptr || crv->bcrv_p->ctyp != YBELLIPS)
    return BdgFail(snap, "yxccK3: input crv_p type error", -9);
  if (!InFixedRange(box, dir, prm)) return 0;
  const auto* elp = static_cast<const YElpAtr*>(crv->bcrv_p->attribute_u);
  double cand[2];
  int ncand = 0;
  yxccK3_01(elp->lradius, elp->sradius, elp, elp->base_x, elp->base_y, dir, prm, cand, &ncand);
  if (ncand == 0) return 0;
  const bool arc = crv->ltyp != YELLIPSE;
  const int st = PlaceCandidates(crv, dir, prm, arc, cand, ncand, uvpnt, tt, num, snap,
                                 "yxccK3:yicv04 線内", "yxccK3:yicv04 線外");
  if (st == -1) return BdgFail(snap, "yxccK3: yicv04 error", -9);
  if (st < 0) return BdgFail(snap, "yxccK3: yvcv00 error", -9);
  return 0;
}
