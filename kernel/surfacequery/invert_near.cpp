// Inversion of a point that lies near a base surface: the parameters of its
// nearest point with that point, the distance and whether the parameters
// lie outside the surface's range, globally or from a start pair.
#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/yeval.h"
#include "kernel/surfacequery/invert_internal.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"

namespace {

// The road of a free surface (or of its Bezier form): the patch walk for
// plain bicubic nets, the area-division search for rational nets or nets
// not in Bezier form, the nearest-point entry for the rest.
enum class Road { kWalk, kDivide, kNearest };

Road FreeRoad(const YBsrf* bsrf) {
  if (bsrf->styp != YBFSRF || bsrf->srf_exp_p == nullptr) return Road::kNearest;
  const YSrfExp* e = bsrf->srf_exp_p;
  if (YnpsPlainBicubic(e)) return Road::kWalk;
  if (e->ratu == YRAT || e->ratv == YRAT || e->unimltu != e->mu || e->unimltv != e->mv)
    return Road::kDivide;
  return Road::kNearest;
}

// Shared body of yvsp10 (iuv null) and yvsp11.
int Invert(bool snap, const YBsrf* bsrf, const double* pnt, const double* iuv, const double* tol,
           double* uv, double* srfpnt, double* dist_p, int* uvio_p) {
  const bool start = iuv != nullptr;
  if (snap) {
    Bdgsnp("pnt", "%f", pnt, 3, 3);
    if (start) Bdgsnp("iuv", "%f", iuv, 2, 2);
  }
  if (!ykrcIn(pnt, 3)) return BdgFail(snap, "pnt not finite", -30);
  const int styp = static_cast<int>(bsrf->styp);
  if (styp < 1 || styp > 7) return BdgFail(snap, "bsrf_p styp error", -50);
  // A net that is not Bezier-segmented takes the road of its Bezier form
  // (same parameters, same points).
  const YBsrf* road_srf = YnpsBezierForm(bsrf);
  int fst = 0;
  bool nearest = true;
  const Road road = FreeRoad(road_srf);
  if (road == Road::kWalk) {
    const int st = start ? yvspD7(road_srf, pnt, iuv, tol, kYnpsTolh, uv, srfpnt, dist_p, uvio_p)
                         : yvspD6(road_srf, pnt, tol, kYnpsTolh, uv, srfpnt, dist_p, uvio_p);
    if (st < 0) return BdgFail(snap, start ? "yvspD7以下でエラー" : "yvspD6以下でエラー", -30);
    if (st == 0 || st == 1) return st;
  } else if (road == Road::kDivide) {
    const int st = start ? yvspD9(bsrf, pnt, iuv, tol, kYnpsTolh, srfpnt, uv, dist_p, &fst)
                         : yvspD8(bsrf, pnt, tol, kYnpsTolh, srfpnt, uv, dist_p, &fst);
    if (st < 0) return BdgFail(snap, start ? "yvspD9以下でエラー" : "yvspD8以下でエラー", -30);
    nearest = false;
  }
  if (nearest) {
    const int st = start ? ynps11(pnt, road_srf, iuv, tol, srfpnt, uv, dist_p, &fst)
                         : ynps10(pnt, road_srf, tol, srfpnt, uv, dist_p, &fst);
    if (st < 0)
      return BdgFail(snap, start ? "ynps11以下でエラー" : "ynps10以下でエラー",
                     st == -10 || st == -50 ? st : -30);
  }
  int valid[2] = {0, 0};
  double folded[2];
  if (yibs06(bsrf, uv, valid, folded) != 0) return BdgFail(snap, "yibs06 error", -9);
  *uvio_p = (valid[0] != 0 || valid[1] != 0) ? 1 : 0;
  const int status = tol[0] < *dist_p ? 1 : 0;
  if (snap) {
    Bdgsnp("uv", "%f", uv, 2, 2);
    Bdgsnp("srfpnt", "%f", srfpnt, 3, 3);
    BdgSnpVal("dist", "%f", *dist_p);
    BdgSnpVal("uvio", "%d", *uvio_p);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

// Input beyond the safe range may overflow: no answer rather than NaN.
int Finite(int status, const double* uv, const double* srfpnt, const double* dist_p) {
  if (status >= 0 && !(ykrcFin(uv, 2) && ykrcFin(srfpnt, 3) && ykrcFin(dist_p, 1)))
    return BdgFail(-30);
  return status;
}

}  // namespace

int yvsp10(const YBsrf* bsrf, const double* pnt, const double* tol, double* uv,
           double* srfpnt, double* dist_p, int* uvio_p) {
  BDG_TRACE(BDG_ID_yvsp10, "yvsp10");
  return Finite(Invert(bdg_trc.snapping(), bsrf, pnt, nullptr, tol, uv, srfpnt, dist_p, uvio_p),
                uv, srfpnt, dist_p);
}

int yvsp11(const YBsrf* bsrf, const double* pnt, const double* iuv, const double* tol,
           double* uv, double* srfpnt, double* dist_p, int* uvio_p) {
  BDG_TRACE(BDG_ID_yvsp11, "yvsp11");
  return Finite(Invert(bdg_trc.snapping(), bsrf, pnt, iuv, tol, uv, srfpnt, dist_p, uvio_p), uv,
                srfpnt, dist_p);
}
