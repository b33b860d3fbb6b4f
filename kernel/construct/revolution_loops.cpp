// Boundary loops of a new surface of revolution: circles of the profile's
// end points or point loops at the poles for a full turn; turned copies of
// the profile and end arcs for a part turn.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/construct_internal.h"
#include "kernel/construct/sweep_internal.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysweep.h"

namespace {

int LoopFail(bool snap, const char* name, const char* msg, int status) {
  if (snap && msg != nullptr) BdgSnpLin(msg);
  if (snap) {
    char title[32];
    std::snprintf(title, sizeof title, "%s: status", name);
    BdgSnpVal(title, "d", status);
  }
  BdgErrSts(status);
  return status;
}

void LoopDone(bool snap, std::int32_t id, const char* name, const YSrf* srf) {
  if (!snap) return;
  char title[32];
  std::snprintf(title, sizeof title, "%s :rev_p=", name);
  WmSnpSrf(id, title, srf, WM_SNP_ALL);
  std::snprintf(title, sizeof title, "%s: status", name);
  BdgSnpVal(title, "d", 0);
}

// The circle of P about the axis (point, unit axis): its parameter is the
// turning angle, 0 at P. Null when ygcl00 fails.
YCrv* EndCircle(const double* P, const double* point, const double* unvec, const double* tol) {
  double prm = 0.0, foot[3], len = 0.0;
  zhplG0(P, unvec, point, tol[0], &prm, foot, &len);
  double r = 0.0, bx[3] = {0.0, 0.0, 0.0};
  if (zqvt09(3, P, foot, &r, bx) != 0) r = 0.0;
  YCrv* c = nullptr;
  if (ygcl00(3, foot, unvec, r, tol, &c) != 0) return nullptr;
  auto* atr = static_cast<YCirAtr*>(c->bcrv_p->attribute_u);
  double by[3];
  zqVecCross(unvec, bx, by);
  for (int i = 0; i < 3; ++i) {
    atr->base_x[i] = bx[i];
    atr->base_y[i] = by[i];
  }
  return c;
}

void PutPoint(YSgm* seg, const double* p) {
  seg->xyz_p->x = p[0];
  seg->xyz_p->y = p[1];
  seg->xyz_p->z = p[2];
}

// Which full-turn layout: circles or point loops at the start and the end.
struct FullLayout {
  std::int32_t id;
  const char* name;
  const char* crv_err;
  bool start_on;  // the start is a point loop, else a circle
  bool end_on;
};

int FullLoops(const FullLayout& L, bool snap, YSrf* srf, const YCrv* crv, const double* point,
              const double* unvec, const double* stPnt, const double* etPnt,
              const double* tol) {
  auto* atr = static_cast<YRvlAtr*>(srf->bsrf_p->attribute_u);
  const YPoleInf* pole = atr->pole_inf_p;
  double period = 0.0;
  const int pst = yicv02(crv, &period);
  if (pst < 0) return LoopFail(snap, L.name, nullptr, -9);
  if (pole == nullptr && pst == 0) {
    srf->n_bnd = 0;
    srf->cbnd_p = nullptr;
    LoopDone(snap, L.id, L.name, srf);
    return 0;
  }
  double par[2];
  int kind = 0;
  if (yvtp01(crv, par, &kind) != 0 || kind != 0) return LoopFail(snap, L.name, L.crv_err, -1);

  // Loops in list order: circles before point loops; with two point loops
  // the start pole comes first.
  std::int32_t form[2], nsg[2] = {1, 1};
  if (L.start_on && L.end_on) {
    form[0] = form[1] = YSING;
  } else if (L.start_on || L.end_on) {
    form[0] = YREG;
    form[1] = YSING;
  } else {
    form[0] = form[1] = YREG;
  }
  char msg[48];
  std::snprintf(msg, sizeof msg, " %s: WmAllcCbSg error", L.name);
  YCbnd* first = WmAllcCbSg(1, srf, 2, form, nsg);
  if (first == nullptr) return LoopFail(snap, L.name, msg, -10);
  YSgm* s1 = first->sgm_p;
  YSgm* s2 = first->next_p->sgm_p;
  s1->slit = s2->slit = 0;
  if (L.start_on && L.end_on) {
    // The pole record's points; a side it lacks takes the profile's end,
    // which lies on the axis all the same.
    const bool has_s = pole != nullptr && (pole->polev == YS || pole->polev == YB);
    const bool has_e = pole != nullptr && (pole->polev == YE || pole->polev == YB);
    PutPoint(s1, has_s ? pole->str_polev_xyz : stPnt);
    PutPoint(s2, has_e ? pole->end_polev_xyz : etPnt);
  } else if (L.start_on || L.end_on) {
    const double* circ = L.start_on ? etPnt : stPnt;
    YCrv* c = EndCircle(circ, point, unvec, tol);
    if (c == nullptr) return LoopFail(snap, L.name, nullptr, -9);
    c->prm_range_p->range_flag = L.start_on ? YRALL : YALL;
    s1->crv_p = c;
    PutPoint(s2, L.start_on ? stPnt : etPnt);
  } else {
    YCrv* c = EndCircle(stPnt, point, unvec, tol);
    if (c == nullptr) return LoopFail(snap, L.name, nullptr, -9);
    c->prm_range_p->range_flag = YALL;
    s1->crv_p = c;
    c = EndCircle(etPnt, point, unvec, tol);
    if (c == nullptr) return LoopFail(snap, L.name, nullptr, -9);
    c->prm_range_p->range_flag = YRALL;
    s2->crv_p = c;
  }
  LoopDone(snap, L.id, L.name, srf);
  return 0;
}

// Segments of a part turn: the start arc, the profile at rage, the end arc
// and the profile at rads, each when present.
struct PartLayout {
  std::int32_t id;
  const char* name;
  bool start_arc;
  bool end_arc;
  bool two_loops;  // a closed profile: one loop per copy
};

// The arc of P from rads to rage about the axis, or null (*st the status).
YCrv* EndArc(const PartLayout& L, bool snap, const YCrv* crv, const YCrv* at_rage, bool at_end,
             const double* center, const double* nvec, double rads, double rage,
             const double* tol, int* st) {
  char msg[64];
  double par[2];
  int kind = 0;
  *st = -9;
  if (yvtp01(at_rage, par, &kind) != 0 || kind != 0) {
    std::snprintf(msg, sizeof msg, "%s: yvtp01 error", L.name);
    LoopFail(snap, L.name, msg, -9);
    return nullptr;
  }
  const char* which = at_end ? "EtPoint" : "StPoint";
  double P[3];
  const int pt = yvtp00(crv, at_end ? 1 : 0, P);
  if (pt < 0) {
    std::snprintf(msg, sizeof msg, "%s: yvtp00 crv_p %s error", L.name, which);
    LoopFail(snap, L.name, msg, -9);
    return nullptr;
  }
  if (pt == 1 && yvcv00(crv->bcrv_p, par[at_end ? 1 : 0], 0, P) < 0) {
    std::snprintf(msg, sizeof msg, "%s: yvcv00 crv_p %s error", L.name, which);
    LoopFail(snap, L.name, msg, -9);
    return nullptr;
  }
  double un[3], len = 0.0;
  if (zqvt04(3, nvec, &len, un) != 0) {
    std::snprintf(msg, sizeof msg, "%s: nvec error", L.name);
    *st = -2;
    LoopFail(snap, L.name, msg, -2);
    return nullptr;
  }
  double fprm = 0.0, foot[3], r = 0.0, bx[3] = {0.0, 0.0, 0.0};
  if (zhplG0(P, un, center, tol[0], &fprm, foot, &len) == 0) zqvt09(3, P, foot, &r, bx);
  YCrv* c = nullptr;
  if (ygcl00(3, foot, un, r, tol, &c) != 0) {
    std::snprintf(msg, sizeof msg, "%s: ygcl00 error", L.name);
    LoopFail(snap, L.name, L.start_arc && L.end_arc ? msg : nullptr, -9);
    return nullptr;
  }
  auto* atr = static_cast<YCirAtr*>(c->bcrv_p->attribute_u);
  double by[3];
  zqVecCross(un, bx, by);
  for (int i = 0; i < 3; ++i) {
    atr->base_x[i] = bx[i];
    atr->base_y[i] = by[i];
  }
  c->ltyp = YCRCARC;
  c->prm_range_p->range_flag = YBND;
  c->prm_range_p->ts = rads;
  c->prm_range_p->te = rage;
  *st = 0;
  return c;
}

int PartLoops(const PartLayout& L, bool snap, YSrf* srf, const YCrv* crv, const double* center,
              const double* nvec, double rads, double rage, const double* tol) {
  char msg[64];
  auto text = [&](const char* what) {
    std::snprintf(msg, sizeof msg, "%s:%s", L.name, what);
    return msg;
  };
  std::int32_t form[2] = {YREG, YREG};
  std::int32_t nsg[2] = {1, 1};
  const std::int32_t nbnd = L.two_loops ? 2 : 1;
  if (!L.two_loops) nsg[0] = 2 + (L.start_arc ? 1 : 0) + (L.end_arc ? 1 : 0);
  std::snprintf(msg, sizeof msg, " %s: WmAllcCbSg error", L.name);
  YCbnd* first = WmAllcCbSg(1, srf, nbnd, form, nsg);
  if (first == nullptr) return LoopFail(snap, L.name, msg, -10);
  // Segment slots in list order; each curve is hung as soon as it exists so
  // that freeing the surface takes it along.
  YSgm* seg_rage = nullptr;
  YSgm* seg_rads = nullptr;
  YSgm* seg_sarc = nullptr;
  YSgm* seg_earc = nullptr;
  if (L.two_loops) {
    seg_rage = first->sgm_p;
    seg_rads = first->next_p->sgm_p;
  } else {
    YSgm* s = first->sgm_p;
    if (L.start_arc) {
      seg_sarc = s;
      s = s->next_p;
    }
    seg_rage = s;
    s = s->next_p;
    if (L.end_arc) {
      seg_earc = s;
      s = s->next_p;
    }
    seg_rads = s;
  }
  for (YCbnd* b = first;; b = b->next_p) {
    YSgm* s = b->sgm_p;
    for (int k = 0; k < b->n_sgm; ++k, s = s->next_p) s->slit = 0;
    if (b->next_p == first) break;
  }

  double mat[16], inv[16];
  YCrv* c1 = WmPCpyCvC(nullptr, crv);
  if (c1 == nullptr) return LoopFail(snap, L.name, text("crv1_p WmPCpyCvC error"), -9);
  seg_rads->crv_p = c1;
  if (zfmx01(3, center, nvec, std::fabs(rads), mat, inv) != 0)
    return LoopFail(snap, L.name, text(" crv1_p zfmx01 error"), -9);
  if (yfcv00(3, c1, rads < 0.0 ? inv : mat) != 0)
    return LoopFail(snap, L.name, text(" crv1_p yfcv00 error"), -9);
  YCrv* c2 = WmPCpyCvC(nullptr, c1);
  if (c2 == nullptr) return LoopFail(snap, L.name, text(" crv2_p WmPCpyCvC error"), -9);
  seg_rage->crv_p = c2;
  if (zfmx01(3, center, nvec, rage - rads, mat, inv) != 0)
    return LoopFail(snap, L.name, text(" crv2_p zfmx01 error"), -9);
  if (yfcv00(3, c2, mat) != 0) return LoopFail(snap, L.name, text(" crv2_p yfcv00 error"), -9);
  ymcv03(c1);

  int st = 0;
  if (L.start_arc) {
    YCrv* a = EndArc(L, snap, crv, c2, false, center, nvec, rads, rage, tol, &st);
    if (a == nullptr) return st;
    seg_sarc->crv_p = a;
  }
  if (L.end_arc) {
    YCrv* a = EndArc(L, snap, crv, c2, true, center, nvec, rads, rage, tol, &st);
    if (a == nullptr) return st;
    seg_earc->crv_p = a;
    ymcv03(a);
  }
  LoopDone(snap, L.id, L.name, srf);
  return 0;
}

void SnapFull(const double* point, const double* unvec, const double* stPnt,
              const double* etPnt, const double* tol) {
  Bdgsnp("point", "E", point, 3, 3);
  Bdgsnp("unvec", "E", unvec, 3, 3);
  Bdgsnp("stPnt", "E", stPnt, 3, 3);
  Bdgsnp("etPnt", "E", etPnt, 3, 3);
  Bdgsnp("tol", "E", tol, 2, 2);
}

void SnapPart(const double* center, const double* nvec, double rads, double rage,
              const double* tol) {
  Bdgsnp("center", "E", center, 3, 3);
  Bdgsnp("nvec", "E", nvec, 3, 3);
  BdgSnpVal("rads", "E", rads);
  BdgSnpVal("rage", "E", rage);
  Bdgsnp("tol", "E", tol, 2, 2);
}

}  // namespace

#define SWEEP_FULL(NAME, ID, CRVERR, SON, EON)                                              \
  int NAME(YSrf* srf_p, const YCrv* crv_p, const double* point, const double* unvec,        \
           const double* stPnt, const double* etPnt, const double* tol) {                   \
    BDG_TRACE(ID, #NAME);                                                                   \
    if (bdg_trc.snapping()) SnapFull(point, unvec, stPnt, etPnt, tol);                      \
    static const FullLayout kL = {ID, #NAME, CRVERR, SON, EON};                             \
    return FullLoops(kL, bdg_trc.snapping(), srf_p, crv_p, point, unvec, stPnt, etPnt, tol);                    \
  }

SWEEP_FULL(ygrv01J1, 63058, " input crv_p error ", false, false)
SWEEP_FULL(ygrv01J2, 63059, " ygrv01J2: input crv_p error ", true, true)
SWEEP_FULL(ygrv01J3, 63070, " ygrv01J3: input crv_p error ", true, false)
SWEEP_FULL(ygrv01J4, 63071, "ygrv01J4: input crv_p error ", false, true)

#define SWEEP_PART(NAME, ID, SARC, EARC, TWO)                                               \
  int NAME(YSrf* srf_p, const YCrv* crv_p, const double* center, const double* nvec,        \
           double rads, double rage, const double* tol) {                                   \
    BDG_TRACE(ID, #NAME);                                                                   \
    if (bdg_trc.snapping()) SnapPart(center, nvec, rads, rage, tol);                        \
    static const PartLayout kL = {ID, #NAME, SARC, EARC, TWO};                              \
    return PartLoops(kL, bdg_trc.snapping(), srf_p, crv_p, center, nvec, rads, rage, tol);                      \
  }

SWEEP_PART(ygrv01J5, 63072, true, true, false)
SWEEP_PART(ygrv01J6, 63073, false, false, false)
SWEEP_PART(ygrv01J7, 63074, false, true, false)
SWEEP_PART(ygrv01J8, 63075, true, false, false)
SWEEP_PART(ygrv01J9, 63076, false, false, true)
