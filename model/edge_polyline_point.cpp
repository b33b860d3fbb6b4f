// One point of a boundary-edge polyline: position and tangent on the edge
// curve, and per face its (u, v) and normal; the folding of (u, v) onto a
// periodic parameter area; the point arrays the polyline steps share.
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/surfacequery/yinvert.h"
#include "model/edge_polyline_internal.h"
#include "model/nsglb.h"
#include "model/surface_internal.h"

namespace eply {

PLinData* NewPoints(std::int32_t uid, std::int64_t n) {
  const std::int64_t size = (n + 1) * static_cast<std::int64_t>(sizeof(PLinData));
  if (n < 0 || size > 0x7fffffff) return nullptr;
  return static_cast<PLinData*>(BmCAllocAry(uid, size, 1));
}

void Link(PLinData* a, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    a[i].prev = i > 0 ? &a[i - 1] : nullptr;
    a[i].next = i + 1 < n ? &a[i + 1] : nullptr;
  }
}

int Rebuild(std::int32_t uid, const std::int32_t* keep, PlyLin* ply) {
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < ply->npnt; ++i) n += keep[i] != 0;
  PLinData* a = NewPoints(uid, n);
  if (a == nullptr) return -1;
  std::int32_t k = 0;
  for (std::int32_t i = 0; i < ply->npnt; ++i) {
    if (keep[i] != 0) a[k++] = ply->plinP[i];
  }
  Link(a, n);
  BmFreeArea(ply->plinP);
  ply->plinP = a;
  ply->npnt = n;
  return 0;
}

}  // namespace eply

namespace {

// (u, v) of pnt on the face srf, folded and clamped into its parameter
// area, with the face's normal; nrmflg 2 when the normal was built from the
// neighbourhood. false when a kernel step failed (errtyp set).
bool plyFace(const YSrf* srf, const double* pnt, int gss, const double* guv, const double* tolA,
             double* uv, double* nrm, std::int32_t* nrmflg, int* errtyp, int* rtnv) {
  double found[2] = {0.0, 0.0}, spnt[3], dist = 0.0;
  int uvio = 0;
  int st = 1;
  if (gss == 1) {
    st = yvsp11(srf->bsrf_p, pnt, guv, tolA, found, spnt, &dist, &uvio);
    if (st < 0) {
      *errtyp = 1;
      *rtnv = st;
      return false;
    }
  }
  if (st > 0) {
    st = yvsp10(srf->bsrf_p, pnt, tolA, found, spnt, &dist, &uvio);
    if (st < 0) {
      *errtyp = 2;
      *rtnv = st;
      return false;
    }
  }
  NSglbPlyDiv_01(srf, found, tolA, uv);
  if (const YParea* pa = srf->parea_p) {
    uv[0] = std::fmin(std::fmax(uv[0], pa->su), pa->eu);
    uv[1] = std::fmin(std::fmax(uv[1], pa->sv), pa->ev);
  }
  double fpnt[3];
  st = NSglbCSfPtNrm(srf, uv, 1, tolA, fpnt, nrm);
  if (st < 0) {
    *errtyp = 6;
    *rtnv = st;
    return false;
  }
  *nrmflg = st == 1 ? 2 : 0;
  return true;
}

// Whether the generating curve of a tabulated cylinder or the profile of a
// surface of revolution is a circle or an ellipse.
bool plyConic(const YCrv* crv) {
  return crv != nullptr && (crv->bcrv_p->ctyp == YBCIRCLE || crv->bcrv_p->ctyp == YBELLIPS);
}

}  // namespace

int NSglbPlyDiv(double prm, const YCrv* crv, int lrflg, const YSrf* lsrf, const YSrf* rsrf,
                int lgss, const double* luv, int rgss, const double* ruv, int addflg,
                const double* tolA, PLinData* pnt) {
  BDG_TRACE(BDG_ID_NSglbPlyDiv, "NSglbPlyDiv");
  const bool snap = bdg_trc.snapping();
  auto fail = [&](int errtyp, int rtnv) {
    if (snap) {
      BdgSnpVal("errtyp", "%d", errtyp);
      BdgSnpVal("rtnv", "%d", rtnv);
    }
    return -3;
  };
  if ((eply::HasLeft(lrflg) && lsrf == nullptr) || (eply::HasRight(lrflg) && rsrf == nullptr)) {
    return -2;
  }
  double val[6];
  const int cst = yvcv00(crv->bcrv_p, prm, 1, val);
  if (cst < 0) return fail(10, cst);
  pnt->prm = prm;
  std::memcpy(pnt->pntA, val, sizeof pnt->pntA);
  const double dd = zqDot3(val + 3, val + 3);
  if (dd >= 1.0e-6) {
    const double d = std::sqrt(dd);
    for (int i = 0; i < 3; ++i) pnt->tanA[i] = val[3 + i] / d;
  } else {
    pnt->tanA[0] = pnt->tanA[1] = pnt->tanA[2] = 0.0;
    pnt->vecflg = 1;
  }
  int errtyp = 0, rtnv = 0;
  if (eply::HasLeft(lrflg)) {
    if (!plyFace(lsrf, pnt->pntA, lgss, luv, tolA, pnt->lsprm, pnt->lsnrmA, &pnt->lnrmflg,
                 &errtyp, &rtnv)) {
      return fail(10 + errtyp, rtnv);
    }
    pnt->lsflg = 1;
    if (lrflg == 1) pnt->rsflg = 2;
  }
  if (eply::HasRight(lrflg)) {
    if (!plyFace(rsrf, pnt->pntA, rgss, ruv, tolA, pnt->rsprm, pnt->rsnrmA, &pnt->rnrmflg,
                 &errtyp, &rtnv)) {
      return fail(20 + errtyp, rtnv);
    }
    pnt->rsflg = 1;
    if (lrflg == 2) pnt->lsflg = 2;
  }
  pnt->addflg = addflg;
  pnt->calflg = 1;
  pnt->shtflg = 0;
  pnt->secflg = 0;
  return 0;
}

int NSglbPlyDiv_01(const YSrf* srf, const double* uv, const double* tolA, double* nuv) {
  BDG_TRACE(BDG_ID_NSglbPlyDiv_01, "NSglbPlyDiv_01");
  const bool snap = bdg_trc.snapping();
  if (snap) Bdgsnp("uvA", "E", uv, 2, 2);
  nuv[0] = uv[0];
  nuv[1] = uv[1];
  const YBsrf* bs = srf->bsrf_p;
  const YParea* pa = srf->parea_p;
  if (bs->styp == YBPLANE || bs->styp == YBFSRF || pa == nullptr) return 1;
  bool per[2] = {false, false};
  switch (bs->styp) {
    case YBREVOLUTION:
      per[0] = true;
      per[1] = plyConic(static_cast<const YRvlAtr*>(bs->attribute_u)->crv_p);
      break;
    case YBCYLINDER:
    case YBCONE:
      per[0] = true;
      break;
    case YBSPHERE:
      per[0] = per[1] = true;
      break;
    case YBTABCYL:
      per[1] = plyConic(static_cast<const YTbcAtr*>(bs->attribute_u)->crv_p);
      break;
    default:
      break;
  }
  constexpr double kTwoPi = 6.283185307179586;
  const double s[2] = {pa->su, pa->sv};
  const double e[2] = {pa->eu, pa->ev};
  for (int i = 0; i < 2; ++i) {
    if (!per[i]) continue;
    const double x = uv[i];
    if (x < s[i]) {
      nuv[i] = s[i] - x > tolA[0] ? x + kTwoPi : s[i];
    } else if (x > e[i]) {
      nuv[i] = x - e[i] > tolA[0] ? x - kTwoPi : e[i];
    }
  }
  if (snap) Bdgsnp("nuvA", "E", nuv, 2, 2);
  return 0;
}
