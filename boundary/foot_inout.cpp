// In/out test of a parameter point by ray voting, and a bounded 2D line
// against a boundary's uv curve, for the axis case of the foot search. The
// voting and the crossing search are the trimming kernel's own: the rays
// always vote here, with no walk along the boundary first.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "boundary/foot_internal.h"
#include "boundary/nsbnd.h"
#include "kernel/base/yeval.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/trim/ytrim.h"

int NSbndykioP0(YSrf* surface, const double* uv, const double* tol, YPcbData* pcb) {
  BDG_TRACE(BDG_ID_NSbndykioP0, "NSbndykioP0");
  return ykioP0(surface, uv, tol, pcb);
}

int NSbndykio00P0(YSrf* surface, const double* uv, const double* tol, YPcbData* pcb) {
  BDG_TRACE(BDG_ID_NSbndykio00P0, "NSbndykio00P0");
  const bool snap = bdg_trc.snapping();
  if (!(tol[0] > 0.0) || !(tol[1] > 0.0)) return BdgFail(snap, "許容誤差が正でない", -1);
  const int r = NSbndykioP0(surface, uv, tol, pcb);
  if (r < 0) return bndfoot::Fail(snap, "NSbndykioP0 でエラー", r);
  return r;
}

int NSbndyxcc00P1(const double* origin, const double* direc, double lb, double ub, YCrv* curve,
                  int max_num, double ptol, int* nt, double* t1, double* t2, double* pnt) {
  BDG_TRACE(BDG_ID_NSbndyxcc00P1, "NSbndyxcc00P1");
  *nt = 0;
  const YBcrv* b = curve != nullptr ? curve->bcrv_p : nullptr;
  // A free curve asked for no crossings answers with the bound state of
  // its range once the arguments are checked.
  if (max_num == 0 && ptol >= 0.0 && b != nullptr && b->dim == 2 && b->ctyp == YBFCRV) {
    double ts = 0.0, te = 0.0;
    const int bst = yicv03(curve, &ts, &te);
    if (bst < 0) return BdgFail(bdg_trc.snapping(), "下位ルーチンでエラーが検出された", -30);
    return bst;
  }
  double o[2] = {origin[0], origin[1]}, d[2] = {direc[0], direc[1]};
  return yxcc00P1(o, d, lb, ub, curve, max_num, ptol, nt, t1, t2, pnt);
}
