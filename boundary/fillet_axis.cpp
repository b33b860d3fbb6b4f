// Fillet-axis test of a point: is it the centre of the fillet's circular
// section through its foot on the surface, and with which radius? The foot
// comes from the nearest point, else the trimmed or the untrimmed foot
// search; the section's ends and a third section point must lie at equal
// distances from the point and fit a circle.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "boundary/fillet_internal.h"
#include "boundary/foot_internal.h"
#include "boundary/nsbnd.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "kernel/trim/ytrim.h"

namespace {

// The uv of the first datum of a YHPS list, the list freed. false when the
// free fails.
bool TakeFirstUv(YHead* head, double* uv) {
  const auto* d = static_cast<const YPsData*>(head->common_p[0].start_chain_p->data_p_p);
  uv[0] = d->uv[0];
  uv[1] = d->uv[1];
  return WmFreeCn(head) == 0;
}

// The section curve's start S and end E (E drawn back a tenth when they
// meet) and the middle point C (the crossing with the fillet's axis curve
// crvpA[2] where there is one, else C as given: the foot), then the
// distances of the three from pntA (snapped). false when an end cannot be
// had or the crossing's list cannot be freed; the curve stays the caller's.
bool SectionPoints(YCrv* crv, YCrv* const* crvpA, const double* pntA, const double* tol, bool snap,
                   double* S, double* E, double* C, double* dA) {
  if (yvtp00(crv, 0, S) < 0 || yvtp00(crv, 1, E) < 0) return false;
  if (zqDistNorm3(S, E) < tol[0]) {
    if (snap) BdgSnpLin(" 始終点一致");
    double par[2] = {0, 0}, val[3];
    int pst = 0;
    yvtp01(crv, par, &pst);
    if (yvcv00(crv->bcrv_p, par[1] - 0.1 * (par[1] - par[0]), 0, val) == 0) {
      for (int k = 0; k < 3; ++k) E[k] = val[k];
    }
  }
  bool crossed = false;
  if (crvpA != nullptr && crvpA[2] != nullptr) {
    YHead* xh = nullptr;
    if (yxcc00(3, crvpA[2], crv, 0, nullptr, tol, 1, &xh) == 0 && xh != nullptr) {
      const auto* d = static_cast<const YIccData*>(xh->common_p[0].start_chain_p->data_p_p);
      for (int k = 0; k < 3; ++k) C[k] = d->point_p1->point[k];
      crossed = true;
      if (WmFreeCn(xh) != 0) return false;
    } else if (xh != nullptr) {
      WmFreeCn(xh);
    }
  }
  if (!crossed && snap) BdgSnpLin(" 交点ではなく垂点を利用 ");
  dA[0] = zqDistNorm3(S, pntA);
  dA[1] = zqDistNorm3(E, pntA);
  dA[2] = zqDistNorm3(C, pntA);
  if (snap) {
    BdgSnpVal("dist_p1", "%E", dA[0]);
    BdgSnpVal("dist_p2", "%E", dA[1]);
    BdgSnpVal("dist_p3", "%E", dA[2]);
  }
  return true;
}

}  // namespace

int NSbndFltAxis1(YSrf* srf, const double* pntA, double distol, YCrv* const* crvpA, int fltuv,
                  const double* tol, int* center_flgP, double* radP, int* inpnt_flgP,
                  double* distP) {
  BDG_TRACE(BDG_ID_NSbndFltAxis1, "NSbndFltAxis1");
  const bool snap = bdg_trc.snapping();
  *center_flgP = 0;
  *radP = 0.0;
  *inpnt_flgP = 0;
  *distP = 0.0;
  if (snap) Bdgsnp("pntA", "%E", pntA, 3, 3);

  // Nearest point of the trimmed surface.
  double ndist = 0.0, nuv[2] = {0, 0}, ipnt[3];
  int pstat = 0;
  YHead* head = nullptr;
  int st = ynps00(pntA, srf, tol, &ndist, &pstat, &head);
  if (snap) BdgSnpVal("ynps00 status", "%d", st);
  if (st < 0) {
    if (head != nullptr) WmFreeCn(head);
    return 0;
  }
  if (!TakeFirstUv(head, nuv)) {
    if (snap) BdgSnpLin(" WmFreeCn Error");
    return BdgFail(-1);
  }
  if (yvsf13(srf->bsrf_p, nuv, 0, 2, 2, ipnt) != 0) return 0;
  if (snap) Bdgsnp("ipnt", "%E", ipnt, 3, 3);

  // The foot.
  double foot[3] = {ipnt[0], ipnt[1], ipnt[2]}, huv[2] = {nuv[0], nuv[1]};
  bool fallback = false;
  if (pstat != 0) {
    st = NSbndyhps00(pntA, srf, 1, ipnt, tol, 1, &head);
    if (snap) BdgSnpVal("NSbndyhps00 status", "%d", st);
    if (st < 0) {
      if (head != nullptr) WmFreeCn(head);
      return 0;
    }
    if (st == 0) {
      if (!TakeFirstUv(head, huv)) {
        if (snap) BdgSnpLin("WmFreeCn( head_p ) error!! ");
        return BdgFail(-1);
      }
      if (yvsf13(srf->bsrf_p, huv, 0, 2, 2, foot) != 0) return 0;
      *inpnt_flgP = 1;
    } else {
      double hpnt[3], hdist = 0.0, buv[2];
      int hio = 0;
      st = yhps11(pntA, srf->bsrf_p, nuv, 0, nullptr, tol, hpnt, buv, &hdist, &hio);
      if (snap) BdgSnpVal("yhps11 status", "%d", st);
      // No foot at all (status 1) leaves nothing to test either.
      if (st < 0 || st == 1 || hio == 1) return 0;
      if (st == 0) {
        for (int k = 0; k < 3; ++k) foot[k] = hpnt[k];
        huv[0] = buv[0];
        huv[1] = buv[1];
      } else {
        fallback = true;
      }
    }
  }
  if (snap) Bdgsnp("huv", "%E", huv, 2, 2);

  // Section curve through the foot and its three points; the curve goes
  // back here, whatever the points gave.
  YCrv* filtcrvP = nullptr;
  if (yspr00(srf, fltuv, huv[fltuv], tol, &filtcrvP) != 0) return 0;
  double S[3], E[3], C[3] = {foot[0], foot[1], foot[2]}, dA[3] = {0, 0, 0};
  const bool got = SectionPoints(filtcrvP, crvpA, pntA, tol, snap, S, E, C, dA);
  if (WmFreeCvC(filtcrvP) != 0) {
    if (snap) BdgSnpLin("WmFreeCvC( filtcrvP ) error!! ");
    return 0;
  }
  if (!got) return 0;
  const double d1 = dA[0], d2 = dA[1], d3 = dA[2];

  *distP = std::fmax(std::fabs(d1 - d3), std::fmax(std::fabs(d2 - d3), std::fabs(d1 - d2)));
  if (*distP > distol) {
    if (snap) BdgSnpLin("max_distance > distol");
    *inpnt_flgP = 0;
    return 0;
  }

  YCrv* arcSP = nullptr;
  if (yccl00(3, S, C, E, tol, &arcSP) == 0 && arcSP != nullptr) {
    const double r = static_cast<const YCirAtr*>(arcSP->bcrv_p->attribute_u)->radius;
    if (WmFreeCvC(arcSP) != 0) {
      if (snap) BdgSnpLin("WmFreeCvC( arcSP ) error!! ");
      return 0;
    }
    *radP = r;
    *center_flgP = 1;
  } else {
    if (arcSP != nullptr) WmFreeCvC(arcSP);
    if (fallback || zqDistNorm3(S, C) < tol[0] || zqDistNorm3(E, C) < tol[0] ||
        zqDistNorm3(S, E) < tol[0]) {
      *center_flgP = 1;
      *radP = d3;
    }
  }

  if (*center_flgP == 1) {
    YPcbData* pcb = nullptr;
    const int io = ykio00(srf, huv, tol, &pcb);
    if (io == 0 || io == 1) *inpnt_flgP = 1;
    if (pcb != nullptr && WmFreeWk(pcb) != 0 && snap) BdgSnpLin("WmFreeWk( pcb_data_p ) error!! ");
  }
  if (snap) {
    BdgSnpVal("center_flgP", "%d", *center_flgP);
    BdgSnpVal("radP", "%E", *radP);
    BdgSnpVal("inpnt_flgP", "%d", *inpnt_flgP);
    BdgSnpVal("distP", "%E", *distP);
  }
  return 0;
}
