// Crossings of the boundary segments of a trimmed surface with a curve on
// it, in the parameter plane, on every period copy of the curve that can
// reach a segment; the end records of the curve.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/intersect/ycommon.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

// Adds a record made by a worker (nothing for a null one).
void Add(YDscHead* dschd, YDscData* d) {
  if (d != nullptr) ydscLa2(dschd, 0, d);
}

}  // namespace

int ydscK00(const YSrf* srf, const SEGMENT_DATA* sgd, YCrv* crv3, YCrv* crv2_p,
            const double* ibox, const double* uv, const double* tol, const double* ptol,
            YDscHead* dschd) {
  BDG_TRACE(BDG_ID_ydscK00, "ydscK00");
  const bool snap = bdg_trc.snapping();
  const double bbox[6] = {sgd->box[0], sgd->box[1], 0.0, sgd->box[2], sgd->box[3], 0.0};
  const double sbox[6] = {ibox[0], ibox[1], 0.0, ibox[2], ibox[3], 0.0};
  if (zqBoxOverlap(bbox, sbox, 0, 0, 1) == 0) {
    if (snap) {
      Bdgsnp("ydscK00 : bbox=", "E", sgd->box, 4, 4);
      Bdgsnp("ydscK00 : sbox=", "E", ibox, 4, 4);
      BdgSnpLin("ydscK00->zkbb00");
    }
    return 0;
  }
  YCrv* uvb = sgd->seg_p->prm_crv_p;
  double pt[2] = {ptol[0], ptol[1]};
  int num = 0;
  YaPrmRange r1[2], r2[2];
  const int sc = ykcc00(2, uvb, crv2_p, pt, &num, r1, r2);
  if (sc < 0) return BdgFail(snap, "ydscK00->ykcc00--ERR", -30);
  if (sc == 0) {
    for (int k = 0; k < num; ++k) {
      YDscData* d1 = nullptr;
      YDscData* d2 = nullptr;
      if (ydscL1(srf, sgd, crv3, crv2_p, &r1[k], &r2[k], uv, tol, ptol, &d1, &d2) < 0)
        return BdgFail(snap, "ydscK00->ydscL1--ERR", -30);
      Add(dschd, d1);
      Add(dschd, d2);
    }
    return 0;
  }
  if (uvb->bcrv_p->ctyp == YBLINE && crv2_p->bcrv_p->ctyp == YBLINE) {
    double b[2], s[2], bs[3] = {}, be[3] = {}, ss[3] = {}, se[3] = {};
    int kb = 0, ks = 0;
    if (yvtp01(uvb, b, &kb) < 0 || yvtp01(crv2_p, s, &ks) < 0 || yvtp00(uvb, 0, bs) != 0 ||
        yvtp00(uvb, 1, be) != 0 || yvtp00(crv2_p, 0, ss) != 0 || yvtp00(crv2_p, 1, se) != 0)
      return BdgFail(snap, "ydscK00->zxln01--ERR", -30);
    double xp[kGeoNstLen] = {};
    const int sx = zxln01(2, 2, bs, be, 2, ss, se, ptol[0], ptol[1], xp);
    if (sx < 0) return BdgFail(snap, "ydscK00->zxln01--ERR", -30);
    if (sx != 0) return 0;
    // Positions along the lines as fractions of their lengths.
    const double lb = std::sqrt(zqDist2(2, bs, be)), ls = std::sqrt(zqDist2(2, ss, se));
    double xpint[9];
    for (int k = 0; k < 3; ++k) xpint[k] = xp[kGeoNstPnt1 + k], xpint[4 + k] = xp[kGeoNstPnt2 + k];
    xpint[2] = xpint[6] = 0.0;
    xpint[3] = lb > 0.0 ? std::sqrt(zqDist2(2, bs, xpint)) / lb : 0.0;
    xpint[7] = ls > 0.0 ? std::sqrt(zqDist2(2, ss, xpint + 4)) / ls : 0.0;
    xpint[8] = 0.0;
    YDscData* d = nullptr;
    const int sl = ydscL2(srf, sgd, crv3, crv2_p, xpint, b, s, uv, tol, ptol, &d);
    if (sl < 0) return BdgFail(snap, "ydscK00->ydscL2--ERR", -30);
    Add(dschd, d);
    return 0;
  }
  YHead* head = nullptr;
  const int si = yxcc00(2, uvb, crv2_p, 0, nullptr, ptol, 20, &head);
  if (si < 0) return BdgFail(snap, "ydscK00->yxcc00--ERR", -30);
  if (si > 0 || head == nullptr) return 0;
  int status = 0;
  const YCommon* cm = head->common_p;
  const YChain* ch = cm->start_chain_p;
  for (int k = 0; k < cm->num_data && ch != nullptr && status == 0; ++k, ch = ch->next_p) {
    const auto* icc = static_cast<const YIccData*>(ch->data_p_p);
    const double uvp[2] = {icc->point_p2->point[0], icc->point_p2->point[1]};
    double val[3], hp[3], cb3 = 0.0, cs3 = 0.0, hd = 0.0;
    int hs = 0;
    if (yvsf13(srf->bsrf_p, uvp, 0, -1, -1, val) < 0 ||
        ynpc10(3, val, sgd->seg_p->crv_p->bcrv_p, tol, hp, &cb3, &hd, &hs) < 0 ||
        ynpc10(3, val, crv3->bcrv_p, tol, hp, &cs3, &hd, &hs) < 0) {
      status = BdgFail(-30);
      break;
    }
    YDscData* d = nullptr;
    const int sl = ydscL0(srf, sgd, crv3, icc->point_p1, icc->point_p2, cb3, cs3, uv, tol, &d);
    if (sl < 0) {
      status = BdgFail(snap, "ydscK00->ydscL0--ERR", -30);
      break;
    }
    Add(dschd, d);
  }
  WmFreeCn(head);
  return status;
}

namespace {

// ydscK00 on a copy of crv2_p moved by shift (and ibox with it). 0; -9;
// -10; -30.
int Shifted(const YSrf* srf, const SEGMENT_DATA* sgd, YCrv* crv3, const YCrv* crv2_p,
            const double* ibox, const double* shift, const double* tol, const double* ptol,
            YDscHead* dschd, bool snap, const char* who) {
  YCrv* copy = WmPCpyCvC(nullptr, crv2_p);
  char buf[64];
  auto msg = [&](const char* tail) {
    std::snprintf(buf, sizeof buf, "%s->%s", who, tail);
    return static_cast<const char*>(buf);
  };
  if (copy == nullptr) return BdgFail(snap, msg("WmPCpyCvC--ERR"), -10);
  const double vec[3] = {shift[0], shift[1], 0.0};
  if (yfcv05(2, copy, vec) < 0) {
    WmFreeCvC(copy);
    return BdgFail(snap, msg("yfcv05--ERR"), -9);
  }
  const double mbox[4] = {ibox[0] + shift[0], ibox[1] + shift[1], ibox[2] + shift[0],
                          ibox[3] + shift[1]};
  if (ydscK00(srf, sgd, crv3, copy, mbox, shift, tol, ptol, dschd) < 0) {
    WmFreeCvC(copy);
    return BdgFail(snap, msg("ydscK00--ERR"), -30);
  }
  if (WmFreeCvC(copy) != 0) return BdgFail(snap, msg("WmFreeCvC--ERR"), -10);
  return 0;
}

}  // namespace

int ydscK01(const YSrf* srf, const SEGMENT_DATA* sgd, YCrv* crv3, const YCrv* crv2_p,
            const double* ibox, int dir, double period, const double* tol, const double* ptol,
            YDscHead* dschd) {
  BDG_TRACE(BDG_ID_ydscK01, "ydscK01");
  const bool snap = bdg_trc.snapping();
  const int lo = dir, hi = dir + 2;
  const int kmin = static_cast<int>(std::floor((sgd->box[lo] - ibox[hi]) / period));
  const int kmax = static_cast<int>(std::ceil((sgd->box[hi] - ibox[lo]) / period));
  for (int k = kmin + 1; k <= kmax - 1; ++k) {
    double shift[2] = {0.0, 0.0};
    shift[dir] = k * period;
    const int st = Shifted(srf, sgd, crv3, crv2_p, ibox, shift, tol, ptol, dschd, snap, "ydscK01");
    if (st < 0) return st;
  }
  return 0;
}

int ydscK02(const YSrf* srf, const SEGMENT_DATA* sgd, YCrv* crv3, const YCrv* crv2_p,
            const double* ibox, const double* period, const double* tol, const double* ptol,
            YDscHead* dschd) {
  BDG_TRACE(BDG_ID_ydscK02, "ydscK02");
  const bool snap = bdg_trc.snapping();
  int kmin[2], n[2];
  for (int d = 0; d < 2; ++d) {
    kmin[d] = static_cast<int>(std::floor((sgd->box[d] - ibox[d + 2]) / period[d]));
    const int kmax = static_cast<int>(std::ceil((sgd->box[d + 2] - ibox[d]) / period[d]));
    n[d] = kmax - kmin[d] - 1;
    if (n[d] == 0) n[d] = 1, kmin[d] = -1;
  }
  for (int j = 0; j < n[1]; ++j) {
    for (int i = 0; i < n[0]; ++i) {
      const double shift[2] = {(kmin[0] + 1 + i) * period[0], (kmin[1] + 1 + j) * period[1]};
      const int st = Shifted(srf, sgd, crv3, crv2_p, ibox, shift, tol, ptol, dschd, snap, "ydscK02");
      if (st < 0) return st;
    }
  }
  return 0;
}

int ydscK03(const YSrf* srf, YCrv* crv3, const YCrv* crv2_p, const double* tol, YDscHead* dschd) {
  BDG_TRACE(BDG_ID_ydscK03, "ydscK03");
  const bool snap = bdg_trc.snapping();
  double par[2] = {0.0, 0.0};
  int kind = 0;
  if (yvtp01(crv2_p, par, &kind) < 0) return BdgFail(snap, "ydscK03->yvtp01--ERR", -9);
  for (int e = 0; e < 2; ++e) {
    double uv[3] = {};
    if (yvcv00(crv2_p->bcrv_p, par[e], 0, uv) < 0)
      return BdgFail(snap, e == 0 ? "ydscK03->yvtp00(spnt)--ERR" : "ydscK03->yvtp00(epnt)--ERR", -9);
    double val[3];
    const double uv2[2] = {uv[0], uv[1]};
    if (yvsf13(srf->bsrf_p, uv2, 0, -1, -1, val) < 0)
      return BdgFail(snap, e == 0 ? "ydscK03->yvsf13(spnt)--ERR" : "ydscK03->yvsf13(epnt)--ERR", -30);
    double t3 = 0.0;
    if (ydscL01(crv3, val, e == 0 ? YSON : YEON, tol, &t3) != 0)
      return BdgFail(snap, e == 0 ? "ydscK03->ydscL01(spnt)--ERR" : "ydscK03->ydscL01(epnt)--ERR", -30);
    auto* d = static_cast<YDscData*>(ydscLcr(1));
    if (d == nullptr) return BdgFail(-10);
    d->data_type = 0;
    d->cros_flag = 0;
    d->cros_prev = e == 0 ? 4 : 0;
    d->cros_post = e == 0 ? 0 : 4;
    for (int k = 0; k < 3; ++k) d->cs_xyz[k] = val[k];
    d->cs_uv[0] = uv[0];
    d->cs_uv[1] = uv[1];
    d->csends_flag = e == 0 ? YSON : YEON;
    d->cs2prm = par[e];
    d->cs3prm = t3;
    if (ydscLa2(dschd, e == 0 ? 1 : 0, d) != 0) {
      WmFreeWk(d);
      return BdgFail(snap, "ydscK03->ydscLa2--ERR", -9);
    }
  }
  return 0;
}
