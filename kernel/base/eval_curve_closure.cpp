// Whether a bounded curve is a closed loop over its whole range, and
// whether it closes on itself within a tolerance.
#include "base/bdg.h"
#include "kernel/base/eval_internal.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"

using namespace yeval;

int yicv08(const YCrv* crv_p) {
  BDG_TRACE(60360, "yicv08");
  const bool snap = bdg_trc.snapping();
  const char* what = nullptr;
  int status = CheckParts(crv_p, &what);
  if (status == 0) {
    const int flag = crv_p->prm_range_p->range_flag;
    const bool whole = flag == YALL || flag == YRALL;
    const YBcrv* b = crv_p->bcrv_p;
    switch (b->ctyp) {
      case YBLINE:
        status = 1;
        break;
      case YBCIRCLE:
      case YBELLIPS:
        status = whole ? 0 : 1;
        break;
      case YBFCRV:
        if (b->crv_exp_p == nullptr) {
          what = "crv_exp_p is NULL";
          status = -1;
        } else {
          status = (b->crv_exp_p->form != YOPEN && whole) ? 0 : 1;
        }
        break;
      default:
        status = -50;
        break;
    }
  }
  return Done(snap, status, what);
}

int yicv15(int dim, const YCrv* crv_p, const double* tol) {
  BDG_TRACE(60365, "yicv15");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "yicv15 crv snap", crv_p);
    Bdgsnp("tol      ", "E", tol, 2, 2);
  }
  int status = yicv00(crv_p);
  if (status == 0) {
    status = yicv08(crv_p);
    if (status > 0) {
      double si, ei, chord, length;
      if (crv_p->bcrv_p->ctyp == YBLINE) {
        status = 1;
      } else if ((status = yicv03(crv_p, &si, &ei)) != 0) {
        status = status < 0 ? -1 : 1;
      } else if (yicvD0(dim, crv_p, si, ei, &chord) != 0) {
        status = -1;
      } else if (tol[0] < chord) {
        status = 1;
      } else if (yicv10(dim, crv_p, &length) != 0) {
        status = -1;
      } else if (length <= 1e-18) {
        status = 1;
      } else {
        status = chord / length > tol[1] / kZ2Pi ? 1 : 0;
      }
    }
  }
  if (status < 0) BdgErrSts(status);
  if (snap) BdgSnpVal("status", "%d", status);
  return status;
}

int yicv14(const YCrv* crv_p, const double* tol) {
  BDG_TRACE(60364, "yicv14");
  const int status = yicv00(crv_p);
  if (status != 0) return BdgFail(status);
  return yicv15(crv_p->bcrv_p->dim, crv_p, tol);
}
