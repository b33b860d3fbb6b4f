// Period shifts of the iso line that can meet a boundary segment, the fold
// of the records found on a shifted line back into the iso curve's own
// window, and the two seam records of an iso curve running over a whole
// period.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

int ydscK11(const SEGMENT_DATA* sgd, const int* st_prd, const double* period, int dir, double prm,
            const double* /*ptol*/, int* shiftN1, int* shiftN2) {
  BDG_TRACE(BDG_ID_ydscK11, "ydscK11");
  *shiftN1 = *shiftN2 = 0;
  const int f = dir == 0 ? 0 : 1;
  if ((dir != 0 && dir != 1) || st_prd[f] != 0 || !(period[f] > 0.0)) return 0;
  *shiftN1 = static_cast<int>(std::floor((sgd->box[f] - prm) / period[f]));
  *shiftN2 = static_cast<int>(std::ceil((sgd->box[f + 2] - prm) / period[f]));
  return 0;
}

int ydscK12(YDscData* first, int num, const double* boxbase, const int* st_prd,
            const double* period, int dir, double prm, const double* /*ptol*/) {
  BDG_TRACE(BDG_ID_ydscK12, "ydscK12");
  const int f = dir == 0 ? 0 : 1;  // fixed coordinate
  const int g = 1 - f;             // varying coordinate
  YDscData* d = first;
  for (int k = 0; k < num && d != nullptr; ++k, d = d->next_p) {
    if (st_prd[g] == 0 && period[g] > 0.0) {
      const double dd = d->cs_uv[g] - boxbase[g];
      double dp = dd;
      if (dd >= 1e-14) dp = dd - 1e-14;
      else if (dd < 0.0) dp = dd + 1e-14;
      const double kk = std::floor(dp / period[g]);
      const double val = d->cs_uv[g] - kk * period[g];
      d->cs2prm = d->cs3prm = d->cs_uv[g] = val;
    }
    d->cs_uv[f] = prm;
  }
  return 0;
}

int ydscK13(YSrf* /*srf*/, const double* boxbase, const int* st_prd, const double* period,
            int dir, double prm, YCrv* crv3_p, YCrv* /*crv2_p*/, const double* /*tol*/,
            YDscHead* dschd) {
  BDG_TRACE(BDG_ID_ydscK13, "ydscK13");
  const bool snap = bdg_trc.snapping();
  const int g = dir == 0 ? 1 : 0;  // the direction the iso curve runs in
  if ((dir != 0 && dir != 1) || st_prd[g] != 0) return 0;
  const double s = boxbase[g];
  const double e = s + period[g];
  double xs[3] = {0.0, 0.0, 0.0}, xe[3] = {0.0, 0.0, 0.0};
  if (yvcv00(crv3_p->bcrv_p, s, 0, xs) < 0) return BdgFail(snap, "ydscK13->yvcv00(xyzS)--ERR", -9);
  if (yvcv00(crv3_p->bcrv_p, e, 0, xe) < 0) return BdgFail(snap, "ydscK13->yvcv00(xyzE)--ERR", -9);
  for (int end = 0; end < 2; ++end) {
    auto* d = static_cast<YDscData*>(ydscLcr(1));
    if (d == nullptr) return BdgFail(snap, "ydscK13->ydscLcr--ERR", -10);
    const double t = end == 0 ? s : e;
    const double* x = end == 0 ? xs : xe;
    d->data_type = 0;
    d->cros_flag = 0;
    d->cros_prev = end == 0 ? 4 : 0;
    d->cros_post = end == 0 ? 0 : 4;
    for (int k = 0; k < 3; ++k) d->cs_xyz[k] = x[k];
    d->cs_uv[g] = t;
    d->cs_uv[1 - g] = prm;
    d->csends_flag = end == 0 ? YSON : YEON;
    d->cs2prm = d->cs3prm = t;
    if (ydscLa2(dschd, end == 0 ? 1 : 0, d) != 0) {
      WmFreeWk(d);
      return BdgFail(snap, "ydscK13->ydscLa2--ERR", -9);
    }
  }
  return 0;
}
