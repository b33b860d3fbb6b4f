// Inversion of a point on a trimmed surface: the base surface's parameters
// folded into the surface's parameter area and tested against its loops.
#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ysurfacequery.h"
#include "kernel/trim/ytrim.h"

int yvsp00(const YSrf* srf_p, const double* pnt, const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_yvsp00, "yvsp00");
  const bool snap = bdg_trc.snapping();
  if (srf_p == nullptr) return BdgFail(snap, "srf_p pointer NULL error", -9);
  int uvio = 0;
  int status = yvsp01(srf_p->bsrf_p, pnt, tol, uv, &uvio);
  if (status < 0) return BdgFail(status);
  if (snap) Bdgsnp("uv (before)", "%f", uv, 2, 2);
  double period[2] = {-1.0, -1.0};
  int st_prd[2] = {1, 1};
  if (yibs02(srf_p->bsrf_p, period, st_prd) != 0) return BdgFail(snap, "yibs02 error", -9);
  const YParea* a = srf_p->parea_p;
  if (a != nullptr) {
    const double lo[2] = {a->su, a->sv}, hi[2] = {a->eu, a->ev};
    for (int i = 0; i < 2; ++i) {
      if (st_prd[i] != 0) continue;
      double t = uv[i];
      const int z = zbpr00(lo[i], hi[i], uv[i], period[i], 0, 1.0e-8, &t);
      if (z >= 0 && z <= 2) uv[i] = t;
    }
  }
  if (snap) Bdgsnp("uv (after)", "%f", uv, 2, 2);
  if (status == 0 && srf_p->n_bnd > 0 && srf_p->cbnd_p != nullptr) {
    const int io = ykio10(srf_p, uv, tol);
    if (io < 0) return BdgFail(io);
    status = io <= 1 ? 0 : 1;
  }
  if (snap) BdgSnpVal("status", "%d", status);
  return status;
}
