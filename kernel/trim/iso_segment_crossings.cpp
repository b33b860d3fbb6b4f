// Crossings of one boundary record with an iso-parameter line: the search
// by the kind of the segment's uv curve, the 3D refinement of free-curve
// crossings (and the tangent-line improvement on a cylinder), and the
// crossing records that go into the dissection list.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ysurfacequery.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

int ydscL5(YSrf* srf, const SEGMENT_DATA* sgd, const YDscHead* dschd1, const double* cbuv,
           const double* csuv, double cbprm, double csprm, const double* tol,
           const double* /*ptol*/, YDscData** dt_p) {
  BDG_TRACE(BDG_ID_ydscL5, "ydscL5");
  const bool snap = bdg_trc.snapping();
  *dt_p = nullptr;
  int fb = YOFF;
  const double pb[3] = {cbuv[0], cbuv[1], 0.0}, ps[3] = {csuv[0], csuv[1], 0.0};
  double xb[3], xs[3];
  if (ydscL00(srf, pb, ps, tol, xb, xs) < 0) return BdgFail(snap, "ydscL5->ydscL00--ERR", -30);
  double cb3 = 0.0;
  YSgm* sgm = nullptr;
  YCrv* crv = nullptr;
  int bndno = 0, sgmno = 0;
  const YSgm* seg = sgd->seg_p;
  if (sgd->seg_form == 1 && seg != nullptr) {
    int flag = 0;
    const int st = yktp00(seg->crv_p, xb, tol, &flag);
    if (st < 0) return BdgFail(snap, "ydscL5->yktp00--ERR", -9);
    if (st == 1 && (flag == 1 || flag == 2)) fb = flag;
    if (ydscL01(seg->crv_p, xb, fb, tol, &cb3) != 0) return BdgFail(snap, "ydscL5->ydscL01--ERR", -30);
    sgm = sgd->seg_p;
    crv = seg->prm_crv_p;
    bndno = sgd->cbnd_no;
    sgmno = sgd->seg_no;
  } else if (seg != nullptr && seg->crv_p != nullptr) {
    if (yicv06(seg->crv_p, &cb3) != 0) return BdgFail(snap, "ydscL5->yicv06--ERR", -9);
    double ep[3] = {0.0, 0.0, 0.0};
    if (yvtp00(seg->crv_p, 1, ep) < 0) return BdgFail(snap, "ydscL5->yvtp00--ERR", -30);
    if (zqDist2(3, ep, xb) < tol[0] * tol[0]) {
      sgm = sgd->seg_p;
      crv = seg->prm_crv_p;
      bndno = sgd->cbnd_no;
      sgmno = sgd->seg_no;
      fb = YEON;
    }
  }
  double cs3 = csprm;
  if (srf->bsrf_p->styp == YBCONE && ydscL01(dschd1->crv3_p, xs, YOFF, tol, &cs3) != 0)
    return BdgFail(snap, "ydscL5->ydscL01--ERR", -30);
  auto* d = static_cast<YDscData*>(ydscLcr(1));
  if (d == nullptr) return BdgFail(snap, "ydscL5->ydscLcr(1)--ERR", -10);
  d->sgm_p = sgm;
  d->crv_p = crv;
  d->bndno = bndno;
  d->sgmno = sgmno;
  d->data_type = 1;
  for (int k = 0; k < 3; ++k) d->cb_xyz[k] = xb[k], d->cs_xyz[k] = xs[k];
  for (int k = 0; k < 2; ++k) d->cb_uv[k] = cbuv[k], d->cs_uv[k] = csuv[k];
  d->cbends_flag = fb;
  d->csends_flag = YOFF;
  d->cb2prm = cbprm;
  d->cs2prm = csprm;
  d->cb3prm = cb3;
  d->cs3prm = cs3;
  *dt_p = d;
  return 0;
}

int ydscM0(YSrf* srf, const YCrv* crvb, const YCrv* crvs, const double* tol, const int* num,
           double (*cbpnt)[3], double (*cspnt)[3], double* cbtt, double* cstt) {
  BDG_TRACE(BDG_ID_ydscM0, "ydscM0");
  if (srf->bsrf_p->styp != YBCYLINDER || crvs->bcrv_p->ctyp != YBCIRCLE) return 0;
  const double* axis = static_cast<const YCylAtr*>(srf->bsrf_p->attribute_u)->base_z;
  const double* ctr = static_cast<const YCirAtr*>(crvs->bcrv_p->attribute_u)->center;
  const double limit = 0.2 * tol[0];
  int result = 0;
  for (int i = 0; i < *num; ++i) {
    double tb = cbtt[i], ts = cstt[i], best = 0.0;
    for (int it = 0; it < 20; ++it) {
      double vb[6] = {}, vs[6] = {};
      if (yvcv00(crvb->bcrv_p, tb, 1, vb) < 0 || yvcv00(crvs->bcrv_p, ts, 1, vs) < 0) break;
      const double* pb = vb;
      const double* pt = vb + 3;
      const double* ps = vs;
      const double* st = vs + 3;
      const double d = std::sqrt(zqDist2(3, pb, ps));
      if (it == 0) {
        if (d < limit) break;
        best = d;
      } else {
        if (!(d < best)) break;
        for (int k = 0; k < 3; ++k) cbpnt[i][k] = pb[k], cspnt[i][k] = ps[k];
        cbtt[i] = tb;
        cstt[i] = ts;
        result = 1;
        if (d < limit) break;
        best = d;
      }
      // Radial direction from the boundary point to the axis; the plane
      // through it and the boundary tangent meets the circle's tangent.
      double v[3], r[3];
      for (int k = 0; k < 3; ++k) v[k] = ctr[k] - pb[k];
      const double va = zqDot(3, v, axis);
      for (int k = 0; k < 3; ++k) r[k] = v[k] - va * axis[k];
      double len = 0.0, n[3];
      if (zqUnitCross(r, pt, &len, n) != 0) break;
      double x1[3], x2[3], p1 = 0.0, p2 = 0.0;
      if (zxli00(pb, pt, ps, axis, tol[0], tol[1], x1, &p1) != 0) break;
      if (zxli00(ps, st, pb, n, tol[0], tol[1], x2, &p2) != 0) break;
      const double bb = zqDot(3, pt, pt), ss = zqDot(3, st, st);
      if (!(bb > 1e-14 && ss > 1e-14)) break;
      double db[3], ds[3];
      for (int k = 0; k < 3; ++k) db[k] = x1[k] - pb[k], ds[k] = x2[k] - ps[k];
      tb += zqDot(3, pt, db) / bb;
      ts += zqDot(3, st, ds) / ss;
    }
  }
  return result;
}

namespace {

constexpr int kMaxCross = 20;

int MemOr(int st, int other) { return st == -10 ? -10 : other; }

// The nearest point and parameter on the iso 3D curve to x. 0; negative.
int IsoFoot(const YCrv* crv3, const double* x, const double* tol, double* h, double* t) {
  double dist = 0.0;
  int hs = 0;
  return ynpc10(3, x, crv3->bcrv_p, tol, h, t, &dist, &hs);
}

// Unit first derivative of a base curve at t (left side). 0; 1 too short
// to normalise; negative the evaluation failed.
int UnitTangent(const YBcrv* bc, double t, double* u) {
  double v[6] = {};
  const int st = yvcvB0(bc, t, 1, -1, v);
  if (st < 0) return st;
  const double l2 = zqDot(3, v + 3, v + 3);
  if (l2 < 1e-18) return 1;
  const double l = std::sqrt(l2);
  for (int k = 0; k < 3; ++k) u[k] = v[3 + k] / l;
  return 0;
}

// Refines one free-curve crossing in 3D where the boundary's 3D curve
// passes farther from it than tol[0] (or a grazing crossing within tol[0]
// would move it so far). 0; -9; -10; -30.
int RefineFree(YSrf* srf, const YSgm* seg, const YDscHead* h1, const double* tol, double* cb,
               double* cs, double* cbtt, double* cstt) {
  const YBsrf* bs = srf->bsrf_p;
  const YCrv* crvb = seg->crv_p;
  const YCrv* crv3 = h1->crv3_p;
  double val[3];
  const double uv[2] = {cb[0], cb[1]};
  if (yvsf13(bs, uv, 0, -1, -1, val) < 0) return -30;
  const double pnt3[3] = {val[0], val[1], val[2]};
  double hb[3], hbprm = 0.0, hdist = 0.0;
  int hstat = 0;
  int st = ynpc10(crvb->bcrv_p->dim, pnt3, crvb->bcrv_p, tol, hb, &hbprm, &hdist, &hstat);
  if (st != 0) return MemOr(st, -9);
  bool need = hdist > tol[0];
  double hs[3] = {0.0, 0.0, 0.0}, hsprm = 0.0;
  if (!need && hstat == 0 && hdist > 0.1 * tol[0]) {
    if (IsoFoot(crv3, hb, tol, hs, &hsprm) != 0) return -30;
    double ub[3], us[3];
    const int sb = UnitTangent(crvb->bcrv_p, hbprm, ub);
    if (sb < 0) return MemOr(sb, -9);
    const int ss = UnitTangent(crv3->bcrv_p, hsprm, us);
    if (ss < 0) return MemOr(ss, -9);
    if (sb == 0 && ss == 0) {
      const double c = zqDot(3, ub, us);
      if (c > -1.0 && c < 1.0) {
        double a = std::acos(c);
        if (a > kZHalfPi) a = std::fabs(a - kZPi);
        const double leng = std::sin(a) > 1e-8 ? hdist / std::sin(a) : 0.0;
        need = leng > tol[0];
      }
    }
  }
  if (!need) return 0;
  if (hdist > tol[0] && IsoFoot(crv3, hb, tol, hs, &hsprm) != 0) return -30;
  double r1[2] = {0.0, 0.0}, r2[2] = {0.0, 0.0}, t2[2] = {tol[0], tol[1]};
  double pntb[3], pnts[3], tb = 0.0, ts = 0.0;
  int xio = 0;
  st = yxcc11(3, crvb->bcrv_p, crv3->bcrv_p, hbprm, hsprm, 0, r1, r2, t2, pntb, &tb, pnts, &ts,
              &xio);
  if (st < 0) return MemOr(st, -9);
  if (st == 1) return 0;
  if (zqDist2(3, pnt3, pntb) <= tol[0] * tol[0]) return 0;
  double nuv[2] = {0.0, 0.0}, spnt[3], dist = 0.0;
  int uvio = 0;
  const double iuv[2] = {cb[0], cb[1]};
  st = yvsp11(bs, pntb, iuv, tol, nuv, spnt, &dist, &uvio);
  if (st < 0) return MemOr(st, -9);
  if (st == 1) return 0;
  cb[0] = cs[0] = nuv[0];
  cb[1] = cs[1] = nuv[1];
  cb[2] = cs[2] = 0.0;
  double hp[3], d2 = 0.0;
  int h2 = 0;
  if (ynpc11(2, cb, seg->prm_crv_p->bcrv_p, *cbtt, tol, hp, cbtt, &d2, &h2) != 0) return -30;
  if (ynpc11(2, cs, h1->crv2_p->bcrv_p, *cstt, tol, hp, cstt, &d2, &h2) != 0) return -30;
  return 0;
}

// The cylinder improvement of the crossings of a curved boundary with a
// v-constant circle: 3D points, the tangent-line iteration and the way
// back into uv. 0; -30.
int ImproveOnCylinder(YSrf* srf, const YSgm* seg, const YDscHead* h1, const double* tol, int n,
                      double (*cb)[3], double (*cs)[3], double* cbtt, double* cstt) {
  const YBsrf* bs = srf->bsrf_p;
  double b3[kMaxCross][3], s3[kMaxCross][3], bt[kMaxCross], st3[kMaxCross];
  for (int i = 0; i < n; ++i) {
    double val[9], nrm[3], h[3], dist = 0.0;
    int hs = 0;
    const double ub[2] = {cb[i][0], cb[i][1]}, us[2] = {cs[i][0], cs[i][1]};
    if (yvsf00(bs, ub, 0, val, nrm) < 0) return -30;
    for (int k = 0; k < 3; ++k) b3[i][k] = val[k];
    if (yvsf00(bs, us, 0, val, nrm) < 0) return -30;
    for (int k = 0; k < 3; ++k) s3[i][k] = val[k];
    if (ynpc10(3, b3[i], seg->crv_p->bcrv_p, tol, h, &bt[i], &dist, &hs) != 0) return -30;
    if (ynpc10(3, s3[i], h1->crv3_p->bcrv_p, tol, h, &st3[i], &dist, &hs) != 0) return -30;
  }
  if (ydscM0(srf, seg->crv_p, h1->crv3_p, tol, &n, b3, s3, bt, st3) != 1) return 0;
  for (int i = 0; i < n; ++i) {
    double uv[2] = {0.0, 0.0}, h[3], dist = 0.0;
    int io = 0, hs = 0;
    if (yvsp01(bs, b3[i], tol, uv, &io) != 0) return -30;
    cb[i][0] = uv[0], cb[i][1] = uv[1], cb[i][2] = 0.0;
    if (ynpc10(2, cb[i], seg->prm_crv_p->bcrv_p, tol, h, &cbtt[i], &dist, &hs) != 0) return -30;
    if (yvsp01(bs, s3[i], tol, uv, &io) != 0) return -30;
    cs[i][0] = uv[0], cs[i][1] = uv[1], cs[i][2] = 0.0;
    if (ynpc10(2, cs[i], h1->crv2_p->bcrv_p, tol, h, &cstt[i], &dist, &hs) != 0) return -30;
  }
  return 0;
}

// Clamps the iso parameter of a crossing into a bounded iso uv curve,
// moving the surface point onto the end. 0; -30.
int ClampToIso(const YCrv* crv2, double* cs, double* cstt) {
  const YaPrmRange* r = crv2->prm_range_p;
  if (r == nullptr || r->range_flag != YBND) return 0;
  auto end_point = [&](int end) {
    double p[3] = {0.0, 0.0, 0.0};
    const int st = yvtp00(crv2, end, p);
    if (st < 0 || st > 1) return -30;
    cs[0] = p[0], cs[1] = p[1], cs[2] = 0.0;
    return 0;
  };
  const double ts = r->ts, te = r->te;
  if (te > ts) {
    if (*cstt > te) {
      *cstt = te;
      if (end_point(1) != 0) return -30;
    }
    if (*cstt < ts) {
      *cstt = ts;
      if (end_point(0) != 0) return -30;
    }
  } else {
    if (*cstt < te) {
      *cstt = te;
      if (end_point(1) != 0) return -30;
    }
    if (*cstt > ts) {
      *cstt = ts;
      if (end_point(0) != 0) return -30;
    }
  }
  return 0;
}

}  // namespace

int ydscK10(YSrf* srf, const SEGMENT_DATA* sgd, int dir, double prm, const double* tol,
            const double* ptol, YDscHead* dschd1, YDscHead* dschd2, YDscData** first1,
            YDscData** first2, int* num1, int* num2, int* st_yxcc02) {
  BDG_TRACE(BDG_ID_ydscK10, "ydscK10");
  const bool snap = bdg_trc.snapping();
  *first1 = *first2 = nullptr;
  *num1 = *num2 = 0;
  *st_yxcc02 = 0;
  const int f = dir == 0 ? 0 : 1;
  if (sgd->seg_form == 0) {
    if (snap) BdgSnpLin("無効ｾｸﾞﾒﾝﾄ");
    return 0;
  }
  if (sgd->seg_form == 3 || sgd->seg_form == 4) {
    double uv[3] = {0.0, 0.0, 0.0};
    int n = 0;
    if (yxccK0(sgd->spnt, sgd->epnt, dir, prm, uv, &n) != 0) return BdgFail(-30);
    if (n == 0) return 0;
    double bt = 0.0;
    if (sgd->seg_p != nullptr && sgd->seg_p->prm_crv_p != nullptr &&
        yicv06(sgd->seg_p->prm_crv_p, &bt) != 0)
      return BdgFail(snap, "ydscK10->yicv06--ERR", -9);
    YDscData* d = nullptr;
    if (ydscL5(srf, sgd, dschd1, uv, uv, bt, uv[1 - f], tol, ptol, &d) != 0) return BdgFail(-30);
    if (ydscLa2(dschd1, 0, d) != 0) {
      WmFreeWk(d);
      return BdgFail(-9);
    }
    *first1 = d;
    *num1 = 1;
    return 0;
  }
  if (sgd->seg_form != 1) return 0;
  if (snap) BdgSnpLin("通常ｾｸﾞﾒﾝﾄ");
  const int kst = ykccK0(sgd, dir, prm, tol, ptol, dschd2, first2, num2);
  if (kst < 0) return BdgFail(snap, "ydscK10->ykccK0--ERR", -30);
  const YSgm* seg = sgd->seg_p;
  if (seg == nullptr || seg->prm_crv_p == nullptr || seg->prm_crv_p->bcrv_p == nullptr) return 0;
  YCrv* uvb = seg->prm_crv_p;
  double cb[kMaxCross][3] = {}, cs[kMaxCross][3] = {}, cbtt[kMaxCross] = {}, cstt[kMaxCross] = {};
  int n = 0;
  const YeCtyp kind = uvb->bcrv_p->ctyp;
  if (kind == YBLINE || kind == YBCIRCLE || kind == YBELLIPS) {
    int st = 0;
    if (kind == YBLINE) {
      if (snap) BdgSnpLin("境界が線分");
      st = yxccK1(uvb, sgd->spnt, sgd->epnt, dir, prm, cb[0], cbtt, &n);
      if (st != 0) return BdgFail(snap, "ydscK10: yxccK1 error", -30);
    } else if (kind == YBCIRCLE) {
      if (snap) BdgSnpLin("境界線が円（弧）");
      st = yxccK2(uvb, sgd->box, dir, prm, cb, cbtt, &n);
      if (st != 0) return BdgFail(snap, "ydscK10: yxccK2 error", -30);
    } else {
      if (snap) BdgSnpLin("境界線が楕円（弧）");
      st = yxccK3(uvb, sgd->box, dir, prm, cb, cbtt, &n);
      if (st != 0) return BdgFail(snap, "ydscK10: yxccK3 error", -30);
    }
    for (int i = 0; i < n; ++i) {
      cb[i][2] = 0.0;
      for (int k = 0; k < 3; ++k) cs[i][k] = cb[i][k];
      cstt[i] = cb[i][1 - f];
    }
  } else if (kind == YBFCRV) {
    if (snap) BdgSnpLin("境界線が自由曲線");
    if (kst == 1) {
      if (yxccK4(uvb, dschd1->crv2_p, sgd->box, dir, prm, ptol, cb, cs, cbtt, cstt, &n) != 0)
        return BdgFail(snap, "ydscK10: yxccK4 error", -30);
    } else {
      double ip[3] = {0.0, 0.0, 0.0}, t2[2] = {tol[0], tol[1]};
      int e1[kMaxCross], e2[kMaxCross], rf[kMaxCross];
      const int st = yxcc02(2, uvb, dschd1->crv2_p, 0, ip, 1, 1, t2, kMaxCross, &n, cb, cbtt, e1,
                            cs, cstt, e2, rf);
      if (st == -10) return BdgFail(-10);
      if (st < 0) return BdgFail(snap, "ydscK10: yxcc02 error", -30);
      if (st == 0) *st_yxcc02 = 1;
      else n = 0;
    }
    for (int i = 0; i < n; ++i) {
      const int st = RefineFree(srf, seg, dschd1, tol, cb[i], cs[i], &cbtt[i], &cstt[i]);
      if (st != 0) return BdgFail(st);
    }
    if (n > 0 && srf->mtype == YCYLINDER && dir == 1 && seg->seg_type == YCRVSEG &&
        ImproveOnCylinder(srf, seg, dschd1, tol, n, cb, cs, cbtt, cstt) != 0)
      return BdgFail(-30);
  }
  for (int i = 0; i < n; ++i) {
    if (ClampToIso(dschd1->crv2_p, cs[i], &cstt[i]) != 0)
      return BdgFail(snap, "ydscK10: yvtp00 error", -30);
    YDscData* d = nullptr;
    if (ydscL5(srf, sgd, dschd1, cb[i], cs[i], cbtt[i], cstt[i], tol, ptol, &d) != 0)
      return BdgFail(snap, "ydscK10: ydscL5 error", -30);
    if (ydscLa2(dschd1, 0, d) != 0) {
      WmFreeWk(d);
      return BdgFail(snap, "ydscK10: ydscLa2 error", -9);
    }
    if (*first1 == nullptr) *first1 = d;
    ++*num1;
  }
  return 0;
}
