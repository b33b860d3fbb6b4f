// Parameter tolerances of a surface: a distance turned into a tolerance of
// each parameter, divided by the swept radius where the parameter is an
// angle.
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/spline/yspline.h"
#include "model/nsglb.h"
#include "model/surface_internal.h"

namespace {

// The radius of a circle or the long radius of an ellipse; false for
// another kind of base curve.
bool glbConicRadius(const YBcrv* bcrv, double* r) {
  if (bcrv->ctyp == YBCIRCLE) {
    *r = static_cast<const YCirAtr*>(bcrv->attribute_u)->radius;
    return true;
  }
  if (bcrv->ctyp == YBELLIPS) {
    *r = static_cast<const YElpAtr*>(bcrv->attribute_u)->lradius;
    return true;
  }
  return false;
}

// The largest distance of the control points of a free curve from the
// axis, each point's first three values as stored.
double glbCpFarthest(const YCrv* fcrv, const YRvlAtr* rvl, const double* tolA, bool* first,
                     double far) {
  const YCrvExp* exp = fcrv->bcrv_p->crv_exp_p;
  const int stride = exp->rat == YRAT ? 4 : 3;
  const double* cp = exp->bspl_ary_p->bspl_cp_p;
  for (int i = 0; i < exp->ncp; ++i) {
    double foot[3], prm = 0.0, dist = 0.0;
    zhpl00(3, cp + stride * i, 3, rvl->pnt, rvl->rev_vec, tolA[0], tolA[1], foot, &prm, &dist);
    if (*first || dist > far) far = dist;
    *first = false;
  }
  return far;
}

// The largest distance of the profile of a surface of revolution from its
// axis. 0; -1 a conic profile could not be converted.
int glbProfileFarthest(const YRvlAtr* rvl, const double* tolA, double* far) {
  const YCrv* crv = rvl->crv_p;
  bool first = true;
  *far = 0.0;
  switch (crv->bcrv_p->ctyp) {
    case YBLINE:
      for (int end = 0; end <= 1; ++end) {
        double p[3] = {0.0, 0.0, 0.0}, foot[3], prm = 0.0, dist = 0.0;
        yvtp00(crv, end, p);
        zhpl00(3, p, 3, rvl->pnt, rvl->rev_vec, tolA[0], tolA[1], foot, &prm, &dist);
        if (first || dist > *far) *far = dist;
        first = false;
      }
      return 0;
    case YBFCRV:
      *far = glbCpFarthest(crv, rvl, tolA, &first, *far);
      return 0;
    default: {
      YCrv* fcrv = nullptr;
      if (yaac00(crv->bcrv_p->dim, crv, 1, tolA, &fcrv) != 0 || fcrv == nullptr) {
        WmFreeCvC(fcrv);
        return -1;
      }
      *far = glbCpFarthest(fcrv, rvl, tolA, &first, *far);
      WmFreeCvC(fcrv);
      return 0;
    }
  }
}

}  // namespace

int NSglbNPrTolEx(const YSrf* srf, const double* tolA, double ptol, int ofsdir, double ofsval,
                  double* prmtolA) {
  BDG_TRACE(BDG_ID_NSglbNPrTolEx, "NSglbNPrTolEx");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpLinF("ofsdir:%d ofsval:%f", ofsdir, ofsval);
    BdgSnpLinF("ptol:%f", ptol);
  }
  auto end = [&](int st) {
    if (snap) {
      Bdgsnp("prmtolA =", "%12.10F", prmtolA, 2, 2);
      BdgSnpVal("stat =", "%d", st);
    }
    return st;
  };
  prmtolA[0] = ptol;
  prmtolA[1] = ptol;
  // ptol over the swept radius r (plus the offset); a radius that is not
  // above 0 has no parameter tolerance.
  auto put = [&](int i, double r, const char* label) {
    const double rdia = ofsdir != 0 ? r + ofsval : r;
    if (snap) BdgSnpVal(label, "%f", rdia);
    if (!(rdia > 0.0)) return false;
    prmtolA[i] = ptol / rdia;
    return true;
  };
  const YBsrf* bs = srf->bsrf_p;
  const void* atr = bs->attribute_u;
  double r = 0.0;
  switch (bs->styp) {
    case YBPLANE:
    case YBFSRF:
      return end(0);
    case YBTABCYL:
      if (glbConicRadius(static_cast<const YTbcAtr*>(atr)->crv_p->bcrv_p, &r) &&
          !put(0, r, "rdia(U)")) {
        return end(-2);
      }
      return end(0);
    case YBREVOLUTION: {
      const auto* rvl = static_cast<const YRvlAtr*>(atr);
      if (glbConicRadius(rvl->crv_p->bcrv_p, &r) && !put(1, r, "rdia(V)")) return end(-2);
      if (glbProfileFarthest(rvl, tolA, &r) != 0) return end(-1);
      return end(put(0, r, "rdia(U)") ? 0 : -2);
    }
    case YBCYLINDER:
      return end(put(0, static_cast<const YCylAtr*>(atr)->radius, "rdia(U)") ? 0 : -2);
    case YBCONE:
      return end(put(0, static_cast<const YCneAtr*>(atr)->radius, "rdia(U)") ? 0 : -2);
    case YBSPHERE: {
      const double rs = static_cast<const YSphAtr*>(atr)->radius;
      if (!put(0, rs, "rdia(U,V)")) return end(-2);
      prmtolA[1] = prmtolA[0];
      return end(0);
    }
    default:
      return end(-2);
  }
}
