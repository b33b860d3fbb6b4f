// Bounded copy of a curve: the checking and dispatching fronts over the
// per-kind copy workers of the spline layer. The given curve is never
// changed.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/yspline.h"

namespace {

// The common body; end_treatment is the free-curve worker's flag for
// flag_crv 1.
int BoundedCopy(bool snap, std::int32_t id, YCrv* crv_p, double t1, double t2, int flag_crv,
                const double tol[2], int end_treatment, YCrv** out_crv_p) {
  *out_crv_p = nullptr;
  if (snap) {
    WmSnpCrv(id, "crv_p", crv_p);
    BdgSnpVal("t1", "%26.20E", t1);
    BdgSnpVal("t2", "%26.20E", t2);
    BdgSnpVal("flag_crv", "%d", flag_crv);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  auto fail = [&](int status, const char* line) {
    if (snap && line != nullptr) BdgSnpLin(line);
    if (snap) BdgSnpVal("status", "%d", status);
    BdgErrSts(status);
    return status;
  };
  if (flag_crv != 0 && flag_crv != 1) return fail(-1, " flag_crv error ");
  if (!(tol[0] > 0.0)) return fail(-2, " tol error ");
  if (yicv00(crv_p) < 0) return fail(-50, " crv_p support error ");
  const YeCtyp ctyp = crv_p->bcrv_p->ctyp;
  // A kind without a worker keeps its own status below.
  const bool known = ctyp >= YBLINE && ctyp <= YBFCRV;
  if (known && (ykrcCrv(crv_p) != 0 || !(std::fabs(t1) <= YKRECMAX) || !(std::fabs(t2) <= YKRECMAX)))
    return fail(YKREC_REFUSED, " crv_p record error ");
  if (flag_crv == 1 && ctyp != YBFCRV) return fail(-3, " flag_crv == 1 , ctyp != YBFCRV error ");
  int status;
  switch (ctyp) {
    case YBLINE:
      status = ydcvA0(crv_p, t1, t2, tol, out_crv_p);
      break;
    case YBCIRCLE:
      status = ydcvA1(crv_p, t1, t2, tol, out_crv_p);
      break;
    case YBELLIPS:
      status = ydcvA2(crv_p, t1, t2, tol, out_crv_p);
      break;
    case YBFCRV:
      status = flag_crv == 0 ? ydcvA3(crv_p, t1, t2, tol, out_crv_p)
                             : ydcvA4(crv_p, end_treatment, t1, t2, tol, out_crv_p);
      break;
    default:
      // A kind without a worker.
      return fail(-50, " crv_p support error ");
  }
  if (status < 0) {
    // The worker has released what it made; a copy left behind is not
    // handed out.
    if (*out_crv_p != nullptr) WmFreeCvC(*out_crv_p);
    *out_crv_p = nullptr;
    return fail(status, nullptr);
  }
  if (*out_crv_p != nullptr) (*out_crv_p)->box_effect = YNEFFECT;
  if (*out_crv_p != nullptr && ykrcCrv(*out_crv_p) != 0) {
    WmFreeCvC(*out_crv_p);
    *out_crv_p = nullptr;
    return fail(YKREC_REFUSED, " out_crv_p record error ");
  }
  if (snap) {
    BdgSnpVal("status", "%d", status);
    WmSnpCrv(id, "out_crv_p", *out_crv_p);
  }
  return status;
}

}  // namespace

int ydcv10(YCrv* crv_p, double t1, double t2, int flag_crv, const double tol[2],
           YCrv** out_crv_p) {
  BDG_TRACE(60591, "ydcv10");
  return BoundedCopy(bdg_trc.snapping(), bdg_trc.id(), crv_p, t1, t2, flag_crv, tol, 1, out_crv_p);
}

int ydcv00(YCrv* crv_p, double t1, double t2, int flag_crv, const double tol[2],
           YCrv** out_crv_p) {
  BDG_TRACE(61400, "ydcv00");
  return BoundedCopy(bdg_trc.snapping(), bdg_trc.id(), crv_p, t1, t2, flag_crv, tol, 0, out_crv_p);
}
