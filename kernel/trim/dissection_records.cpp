// Crossing records of the general dissection path: a crossing of the
// dissected uv curve with a boundary segment's uv curve, found by the
// general intersection, by two uv lines or at an end of a common range,
// becomes a record with both 3D points, the four parameters, the end flags
// and the states of the curve before and after it.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

int ydscL00(const YSrf* srf, const double* pnt1, const double* pnt2, const double* tol,
            double* xyz1, double* xyz2) {
  BDG_TRACE(BDG_ID_ydscL00, "ydscL00");
  const bool snap = bdg_trc.snapping();
  double val[3];
  const double uv1[2] = {pnt1[0], pnt1[1]}, uv2[2] = {pnt2[0], pnt2[1]};
  if (yvsf13(srf->bsrf_p, uv1, 0, -1, -1, val) < 0) return BdgFail(snap, "ydscL00 : yvsf13(pnt1) error", -30);
  for (int k = 0; k < 3; ++k) xyz1[k] = val[k];
  if (yvsf13(srf->bsrf_p, uv2, 0, -1, -1, val) < 0) return BdgFail(snap, "ydscL00 : yvsf13(pnt2) error", -30);
  for (int k = 0; k < 3; ++k) xyz2[k] = val[k];
  return zqDist2(3, xyz1, xyz2) > tol[0] * tol[0] ? 1 : 0;
}

int ydscL01(const YCrv* crv, const double* xyz, int flag, const double* tol, double* prm) {
  BDG_TRACE(BDG_ID_ydscL01, "ydscL01");
  const bool snap = bdg_trc.snapping();
  const int open = yibc02(crv->bcrv_p);
  if (open < 0) return BdgFail(snap, "ydscL01->yibc02--error", -30);
  const bool line = open == 1 && crv->bcrv_p->ctyp != YBFCRV;
  if (!line && (flag == YSON || flag == YEON)) {
    const int st = flag == YSON ? yicv05(crv, prm) : yicv06(crv, prm);
    if (st != 0) return BdgFail(snap, flag == YSON ? "ydscL01->yicv05--error" : "ydscL01->yicv06--error", -30);
    return 0;
  }
  double t = 0.0;
  int tio = 0;
  const int st = yvcp01(crv->bcrv_p->dim, crv->bcrv_p, xyz, tol, &t, &tio);
  if (st < 0) return BdgFail(snap, "ydscL01->yvcp01--error", -30);
  if (st == 1) {
    double dist = 0.0, pnt[3];
    int ends = 0;
    if (ynpc00P0(xyz, crv, 1e100, tol, &dist, &t, pnt, &ends) < 0)
      return BdgFail(snap, "ydscL01->ynpc00P0--ERR", -30);
  }
  double tm = t;
  const int im = yicv04(crv, t, &tm);
  if (im < 0) return BdgFail(snap, "ydscL01->yicv04--ERR", -9);
  *prm = im == 0 ? tm : t;
  return 0;
}

int ydscL02(const YSrf* srf, const YCrv* crvb, const YCrv* crvs, double prmb, double prms,
            const double* uv, const double* /*tol*/, int* cros_flag, int* cros_prev,
            int* cros_post) {
  BDG_TRACE(BDG_ID_ydscL02, "ydscL02");
  const bool snap = bdg_trc.snapping();
  *cros_flag = *cros_prev = *cros_post = 0;
  double vb[9] = {}, vs[9] = {};
  if (yvcv00(crvb->bcrv_p, prmb, 1, vb) < 0) return BdgFail(snap, "ydscL02->yvcv00(crvb_p)--ERR", -9);
  const int dir = yicv01(crvb);
  if (dir < 0) return BdgFail(snap, "ydscL02->yicv01(crvb_p)--ERR", -9);
  if (yvcv00(crvs->bcrv_p, prms, 1, vs) < 0) return BdgFail(snap, "ydscL02->yvcv00(crvs_p)_ERR", -9);
  double tb[3] = {vb[3], vb[4], vb[5]}, ts[3] = {vs[3], vs[4], vs[5]};
  if (dir == 1)
    for (double& c : tb) c = -c;
  const double lb = std::sqrt(zqDot(3, tb, tb)), ls = std::sqrt(zqDot(3, ts, ts));
  if (lb > 0.0)
    for (double& c : tb) c /= lb;
  if (ls > 0.0)
    for (double& c : ts) c /= ls;
  double cr[3];
  zqVecCross(tb, ts, cr);
  double val[9], nrm[3];
  const double uv2[2] = {uv[0], uv[1]};
  if (yvsf00(srf->bsrf_p, uv2, 1, val, nrm) < 0) return BdgFail(snap, "ydscL02->yvsf00--ERR", -9);
  const double d = zqDot(3, cr, nrm);
  const bool left = srf->srf_side == TRUE;
  if (d > 0.35) {
    *cros_prev = left ? 2 : 1;
    *cros_post = left ? 1 : 2;
  } else if (d < -0.35) {
    *cros_prev = left ? 1 : 2;
    *cros_post = left ? 2 : 1;
  }
  *cros_flag = (*cros_prev != 0 && *cros_post != 0) ? 1 : 0;
  return 0;
}

namespace {

// A record of a crossing with the boundary segment of sgd; cs_uv is the uv
// on the shifted copy less the shift uv.
YDscData* NewCrossing(const SEGMENT_DATA* sgd, const double* cb_uv, const double* cs_uv,
                      const double* uv) {
  auto* d = static_cast<YDscData*>(ydscLcr(1));
  if (d == nullptr) return nullptr;
  d->sgm_p = sgd->seg_p;
  d->crv_p = sgd->seg_p->prm_crv_p;
  d->bndno = sgd->cbnd_no;
  d->sgmno = sgd->seg_no;
  d->data_type = 1;
  d->cb_uv[0] = cb_uv[0];
  d->cb_uv[1] = cb_uv[1];
  d->cs_uv[0] = cs_uv[0] - uv[0];
  d->cs_uv[1] = cs_uv[1] - uv[1];
  return d;
}

// The curve side and the 3D side of a crossing record.
struct Sides {
  int cbends, csends;
  double cb2, cs2;
  const double* xb;
  const double* xs;
  double cb3, cs3;
};
void Fill(YDscData* d, const Sides& v) {
  d->cbends_flag = v.cbends;
  d->csends_flag = v.csends;
  d->cb2prm = v.cb2;
  d->cs2prm = v.cs2;
  for (int k = 0; k < 3; ++k) d->cb_xyz[k] = v.xb[k], d->cs_xyz[k] = v.xs[k];
  d->cb3prm = v.cb3;
  d->cs3prm = v.cs3;
}

}  // namespace

int ydscL0(const YSrf* srf, const SEGMENT_DATA* sgd, YCrv* crv3, const YPcData* p1,
           const YPcData* p2, double cb3prm, double cs3prm, const double* uv, const double* tol,
           YDscData** dt_p) {
  BDG_TRACE(BDG_ID_ydscL0, "ydscL0");
  const bool snap = bdg_trc.snapping();
  *dt_p = nullptr;
  YCrv* crvb = sgd->seg_p->crv_p;
  double xb[3], xs[3], tb = cb3prm, ts = cs3prm;
  bool refined = false;
  if (p1->ends_flag == YOFF && p2->ends_flag == YOFF) {
    double t2[2] = {tol[0], tol[1]};
    const int st = yxcc10(3, crvb, crv3, cb3prm, cs3prm, 0, t2, xb, &tb, xs, &ts);
    if (st < 0) return BdgFail(-30);
    refined = st != 1;
  }
  if (!refined) {
    const int st = ydscL00(srf, p1->point, p2->point, tol, xb, xs);
    if (st < 0) return BdgFail(snap, "ydscL0->ydscL00--ERR", -30);
    if (st == 1) return 1;
    if (ydscL01(crvb, xb, p1->ends_flag, tol, &tb) != 0 ||
        ydscL01(crv3, xs, p2->ends_flag, tol, &ts) != 0)
      return BdgFail(snap, "ydscL0->ydscL01--ERR", -30);
  }
  int flag = 0, prev = 0, post = 0;
  if (ydscL02(srf, crvb, crv3, tb, ts, p1->point, tol, &flag, &prev, &post) != 0)
    return BdgFail(snap, "ydscL0->ydscL02--ERR", -30);
  YDscData* d = NewCrossing(sgd, p1->point, p2->point, uv);
  if (d == nullptr) return BdgFail(snap, "ydscL0->ydscLcr(1)--ERR", -10);
  Fill(d, {p1->ends_flag, p2->ends_flag, p1->t, p2->t, xb, xs, tb, ts});
  d->cros_flag = flag;
  d->cros_prev = prev;
  d->cros_post = post;
  *dt_p = d;
  return 0;
}

namespace {

// End flag of a point at parameter t of the uv line crv: 1 start, 2 end,
// 3 inside. Negative when the tolerance or end test fails.
int LineEnd(const YCrv* crv, double t, const double* pnt, const double* ptol) {
  double h = 0.0;
  if (ybcv00(crv->bcrv_p, t, ptol, &h) != 0) return -1;
  const double lt[2] = {h, ptol[1]};
  int flag = 0;
  if (yktp00(crv, pnt, lt, &flag) < 0) return -2;
  return flag == 1 || flag == 2 ? flag : 3;
}

}  // namespace

int ydscL2(const YSrf* srf, const SEGMENT_DATA* sgd, YCrv* crv3, const YCrv* crv2_p,
           const double* xpint, const double* b, const double* s, const double* uv,
           const double* tol, const double* ptol, YDscData** dt_p) {
  BDG_TRACE(BDG_ID_ydscL2, "ydscL2");
  const bool snap = bdg_trc.snapping();
  *dt_p = nullptr;
  const YCrv* uvb = sgd->seg_p->prm_crv_p;
  const double cb2 = b[0] + (b[1] - b[0]) * xpint[3];
  const double cs2 = s[0] + (s[1] - s[0]) * xpint[7];
  const int fb = LineEnd(uvb, cb2, xpint, ptol);
  if (fb == -1) return BdgFail(snap, "ydscL2->ybcv00--ERR", -9);
  if (fb < 0) return BdgFail(snap, "ydscL2->yktp00--ERR", -9);
  const int fs = LineEnd(crv2_p, cs2, xpint + 4, ptol);
  if (fs == -1) return BdgFail(snap, "ydscL2>ybcv00--ERR", -9);
  if (fs < 0) return BdgFail(snap, "ydscL2->yktp00--ERR", -9);
  double xb[3], xs[3];
  const int st = ydscL00(srf, xpint, xpint + 4, tol, xb, xs);
  if (st < 0) return BdgFail(snap, "ydscL2->ydscL00--ERR", -30);
  if (st == 1) return 1;
  YCrv* crvb = sgd->seg_p->crv_p;
  double tb = 0.0, ts = 0.0;
  if (ydscL01(crvb, xb, fb, tol, &tb) != 0 || ydscL01(crv3, xs, fs, tol, &ts) != 0)
    return BdgFail(snap, "ydscL2->ydscL01--ERR", -30);
  int flag = 0, prev = 0, post = 0;
  if (ydscL02(srf, crvb, crv3, tb, ts, xpint, tol, &flag, &prev, &post) != 0)
    return BdgFail(snap, "ydscL2->ydscL02--ERR", -30);
  YDscData* d = NewCrossing(sgd, xpint, xpint + 4, uv);
  if (d == nullptr) return BdgFail(snap, "ydscL2->ydscLcr(1)--ERR", -10);
  Fill(d, {fb, fs, cb2, cs2, xb, xs, tb, ts});
  d->cros_flag = flag;
  d->cros_prev = prev;
  d->cros_post = post;
  *dt_p = d;
  return 0;
}

int ydscL10(const YCrv* crvb, const YCrv* crvs, const YaPrmRange* range1,
            const YaPrmRange* range2, double* tb, double* ts) {
  BDG_TRACE(BDG_ID_ydscL10, "ydscL10");
  const bool snap = bdg_trc.snapping();
  tb[0] = range1->ts, tb[1] = range1->te;
  ts[0] = range2->ts, ts[1] = range2->te;
  const YCrv* crvs_[2] = {crvb, crvs};
  const YaPrmRange* rng[2] = {range1, range2};
  double* out[2] = {tb, ts};
  const char* m2[2] = {"ydscL10->yicv02(crvb_p)--ERR", "ydscL10->yicv02(crvs_p)--ERR"};
  const char* m3[2] = {"ydscL10->yicv03(crvb_p)--ERR", "ydscL10->yicv03(crvs_p)--ERR"};
  for (int i = 0; i < 2; ++i) {
    const bool whole = rng[i]->range_flag == YALL || rng[i]->range_flag == YRALL;
    const YeCtyp kind = crvs_[i]->bcrv_p->ctyp;
    if (kind == YBLINE || kind == YBCIRCLE || kind == YBELLIPS) {
      if (whole) return 1;
    } else if (kind == YBFCRV) {
      if (!whole) continue;
      double per = 0.0;
      const int sp = yicv02(crvs_[i], &per);
      if (sp < 0) return BdgFail(snap, m2[i], -9);
      if (sp == 0 || sp == 1) return 1;
      double lo = 0.0, hi = 0.0;
      if (yicv03(crvs_[i], &lo, &hi) < 0) return BdgFail(snap, m3[i], -9);
      const bool back = i == 1 && rng[i]->range_flag == YRALL;
      out[i][0] = back ? hi : lo;
      out[i][1] = back ? lo : hi;
    } else {
      return BdgFail(-9);
    }
  }
  return 0;
}

int ydscL11(const YCrv* crvb, const YCrv* crvs, double prmb, double prms, int /*pflag*/,
            const double* ptol, double* pnt1, double* pnt2, int* flag1, int* flag2) {
  BDG_TRACE(BDG_ID_ydscL11, "ydscL11");
  const bool snap = bdg_trc.snapping();
  for (int k = 0; k < 3; ++k) pnt1[k] = pnt2[k] = 0.0;
  *flag1 = *flag2 = YOFF;
  double v[3] = {};
  if (yvcv00(crvb->bcrv_p, prmb, 0, v) < 0) return BdgFail(snap, "ydscL11->yvcv00--ERR", -30);
  pnt1[0] = v[0], pnt1[1] = v[1];
  if (yvcv00(crvs->bcrv_p, prms, 0, v) < 0) return BdgFail(snap, "ydscL11->yvcv00(crvs_p)--ERR", -30);
  pnt2[0] = v[0], pnt2[1] = v[1];
  const YCrv* c[2] = {crvb, crvs};
  const double t[2] = {prmb, prms};
  int* flags[2] = {flag1, flag2};
  for (int i = 0; i < 2; ++i) {
    double par[2] = {0.0, 0.0};
    int kind = 0;
    if (yvtp01(c[i], par, &kind) < 0) return BdgFail(snap, "ydscK03->yvtp01--ERR", -9);
    double h = 0.0;
    if (ybcv00(c[i]->bcrv_p, t[i], ptol, &h) != 0) return BdgFail(snap, "ydscL11->ybcv00--ERR", -9);
    if (std::fabs(t[i] - par[0]) < h) *flags[i] = YSON;
    else if (std::fabs(t[i] - par[1]) < h) *flags[i] = YEON;
  }
  return 0;
}

int ydscL1(const YSrf* srf, const SEGMENT_DATA* sgd, YCrv* crv3, const YCrv* crv2_p,
           const YaPrmRange* range1, const YaPrmRange* range2, const double* uv,
           const double* tol, const double* ptol, YDscData** dt1, YDscData** dt2) {
  BDG_TRACE(BDG_ID_ydscL1, "ydscL1");
  const bool snap = bdg_trc.snapping();
  *dt1 = *dt2 = nullptr;
  const YCrv* uvb = sgd->seg_p->prm_crv_p;
  YCrv* crvb = sgd->seg_p->crv_p;
  double tb[2], ts[2];
  const int st = ydscL10(uvb, crv2_p, range1, range2, tb, ts);
  if (st < 0) return BdgFail(snap, "ydscL1->ydscL10--ERR", -30);
  if (st == 1) return 1;
  auto fail = [&](const char* msg, int status) {
    if (*dt1 != nullptr) WmFreeWk(*dt1);
    *dt1 = nullptr;
    return BdgFail(snap, msg, status);
  };
  for (int e = 0; e < 2; ++e) {
    double p1[3], p2[3];
    int f1 = 0, f2 = 0;
    if (ydscL11(uvb, crv2_p, tb[e], ts[e], e, ptol, p1, p2, &f1, &f2) != 0)
      return fail("ydscL1->ydscL11--ERR", -30);
    double xb[3], xs[3];
    const int sd = ydscL00(srf, p1, p2, tol, xb, xs);
    if (sd < 0) return fail("ydscL1->ydscL00--ERR", -30);
    if (sd == 1) continue;
    double cb3 = 0.0, cs3 = 0.0;
    if (ydscL01(crvb, xb, f1, tol, &cb3) != 0 || ydscL01(crv3, xs, f2, tol, &cs3) != 0)
      return fail("ydscL1->ydscL01--ERR", -30);
    YDscData* d = NewCrossing(sgd, p1, p2, uv);
    if (d == nullptr) return fail("ydscL1->ydscLcr(1)--ERR", -10);
    Fill(d, {f1, f2, tb[e], ts[e], xb, xs, cb3, cs3});
    (e == 0 ? *dt1 : *dt2) = d;
  }
  return (*dt1 == nullptr && *dt2 == nullptr) ? 1 : 0;
}
