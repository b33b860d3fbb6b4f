// The faces of the target shape checked against their own records before
// any of them is meshed: every boundary curve of a face's loops starts and
// ends at its vertices and so meets the curve before it in the loop's walk,
// its data lie in its record's box, its ends on the face's surface where
// that is known in closed form (plane, cylinder, sphere) and in the
// surface's box, and every coordinate within the reach the tolerance
// resolves. A file that breaks one of these gives loops that are not
// closed or not where the boxes say: the meshes and the scans built on
// them run without end or leave the part open where the tool then cuts.
// One walk over each loop's boundaries: linear in the size of the faces.
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "kernel/base/zgeom.h"

namespace {

// What the walk compares against, and where it is.
struct RfCtx {
  double tol;    // a boundary's end and its vertex meet within it
  double reach;  // largest coordinate the tolerance resolves
  std::int32_t face, loop, curve;
  const NSentRec* srf;
};

// A record read from the store, released on every way out.
struct RfRec {
  NSentRec* rec = nullptr;
  ~RfRec() {
    if (rec != nullptr) NSapiWkFree01(1, &rec);
  }
};

// The n values are finite and within the reach.
bool rfInReach(const double* v, int n, double reach) {
  for (int k = 0; k < n; ++k) {
    if (!(std::fabs(v[k]) <= reach)) return false;
  }
  return true;
}

// How far p lies outside the box (x min, x max, y min, y max, z min, z max).
double rfOutside(const double* box, const double* p) {
  double d = 0.0;
  for (int k = 0; k < 3; ++k) {
    d = std::fmax(d, std::fmax(box[2 * k] - p[k], p[k] - box[2 * k + 1]));
  }
  return d;
}

// The refusal's line; what holds one %g, for by.
int rfFail(const RfCtx& c, const char* what, double by) {
  char cause[160];
  std::snprintf(cause, sizeof cause, what, by);
  BdgErrSts(-8);
  std::printf("\n### NSkvnCreRgn ERROR(%d): region file %s, face %d, loop %d: boundary curve %d "
              "%s (tolerance %g): the face cannot be modelled\n",
              -8, NSkvnxPrmSet.slvPrmSP->rgnFil, static_cast<int>(NSapiIdx(c.face)),
              static_cast<int>(c.loop), static_cast<int>(NSapiIdx(c.curve)), cause, c.tol);
  return -8;
}

// The refusal of a whole loop; what holds one %g, for by.
int rfFailLoop(const RfCtx& c, const char* what, double by) {
  char cause[160];
  std::snprintf(cause, sizeof cause, what, by);
  BdgErrSts(-8);
  std::printf("\n### NSkvnCreRgn ERROR(%d): region file %s, face %d, loop %d: %s (tolerance %g): "
              "the face cannot be modelled\n",
              -8, NSkvnxPrmSet.slvPrmSP->rgnFil, static_cast<int>(NSapiIdx(c.face)),
              static_cast<int>(c.loop), cause, c.tol);
  return -8;
}

// The point of the arc at the share w (0 to 1) of its turn from its start,
// turning about its normal.
void rfArcAt(const NSatrCArc* a, double w, double* p) {
  double u[3], v[3], n[3];
  const double nl = zqLen3(a->nrm);
  for (int k = 0; k < 3; ++k) {
    u[k] = a->spnt[k] - a->cntr[k];
    n[k] = a->nrm[k] / nl;
  }
  v[0] = n[1] * u[2] - n[2] * u[1];
  v[1] = n[2] * u[0] - n[0] * u[2];
  v[2] = n[0] * u[1] - n[1] * u[0];
  double e[3];
  for (int k = 0; k < 3; ++k) e[k] = a->epnt[k] - a->cntr[k];
  const double ru = std::sqrt(zqDot3(u, u));
  double turn = std::atan2(zqDot3(e, v) / ru, zqDot3(e, u) / ru);
  if (turn <= 0.0) turn += kZ2Pi;
  const double t = w * turn;
  for (int k = 0; k < 3; ++k) p[k] = a->cntr[k] + std::cos(t) * u[k] + std::sin(t) * v[k];
}

// The curve's own data: within the reach, its ends in its box, an arc's
// ends on its circle and its turn in its box. 0, or -8 with its line.
int rfCurve(const RfCtx& c, const NSentRec* r) {
  const double* box = nullptr;
  const double *s = nullptr, *e = nullptr;
  switch (r->type) {
    case NSATR_LIN: {
      const auto* l = static_cast<const NSatrLin*>(r->atrP);
      box = l->MINMAX;
      s = l->spnt;
      e = l->epnt;
      if (!rfInReach(l->spnt, 6, c.reach)) return rfFail(c, "has a coordinate beyond %g, the reach the tolerance resolves", c.reach);
      break;
    }
    case NSATR_CARC: {
      const auto* a = static_cast<const NSatrCArc*>(r->atrP);
      box = a->MINMAX;
      s = a->spnt;
      e = a->epnt;
      if (!rfInReach(a->cntr, 3, c.reach) || !rfInReach(&a->radius, 1, c.reach) ||
          !rfInReach(a->spnt, 6, c.reach))
        return rfFail(c, "has a coordinate beyond %g, the reach the tolerance resolves", c.reach);
      const double off = std::fmax(std::fabs(zqDist3(s, a->cntr) - a->radius),
                                   std::fabs(zqDist3(e, a->cntr) - a->radius));
      if (off > c.tol) return rfFail(c, "has an end off its circle by %g", off);
      const double n = zqLen3(a->nrm);
      if (!(n > 1.0e-12) || !std::isfinite(n)) return rfFail(c, "has a normal of length %g", n);
      for (int i = 1; i < 8; ++i) {
        double p[3];
        rfArcAt(a, i / 8.0, p);
        const double out = rfOutside(box, p);
        if (out > c.tol) return rfFail(c, "turns outside its box by %g", out);
      }
      break;
    }
    case NSATR_EARC: {
      const auto* a = static_cast<const NSatrEArc*>(r->atrP);
      box = a->MINMAX;
      s = a->spnt;
      e = a->epnt;
      break;
    }
    case NSATR_FCRV: {
      const auto* f = static_cast<const NSatrFCrv*>(r->atrP);
      box = f->MINMAX;
      s = f->spnt;
      e = f->epnt;
      break;
    }
    default:
      return 0;
  }
  if (!rfInReach(s, 3, c.reach) || !rfInReach(e, 3, c.reach) || !rfInReach(box, 6, c.reach))
    return rfFail(c, "has a coordinate beyond %g, the reach the tolerance resolves", c.reach);
  const double out = std::fmax(rfOutside(box, s), rfOutside(box, e));
  if (out > c.tol) return rfFail(c, "has an end outside its box by %g", out);
  return 0;
}

// How far p lies off the face's surface, where the surface is known in
// closed form; 0 otherwise. A surface whose data are not finite or beyond
// the reach gives infinity.
double rfOffSurface(const NSentRec* r, const double* p, double reach) {
  switch (r->type) {
    case NSATR_PLN: {
      const auto* s = static_cast<const NSatrPln*>(r->atrP);
      const double n = std::sqrt(zqDot3(s->nrm, s->nrm));
      if (!rfInReach(s->pnt, 3, reach) || !(n > 0.0)) return HUGE_VAL;
      const double d[3] = {p[0] - s->pnt[0], p[1] - s->pnt[1], p[2] - s->pnt[2]};
      return std::fabs(zqDot3(d, s->nrm)) / n;
    }
    case NSATR_CYL: {
      const auto* s = static_cast<const NSatrCyl*>(r->atrP);
      const double n = std::sqrt(zqDot3(s->zvec, s->zvec));
      if (!rfInReach(s->cntr, 3, reach) || !rfInReach(&s->radius, 1, reach) || !(n > 0.0))
        return HUGE_VAL;
      const double d[3] = {p[0] - s->cntr[0], p[1] - s->cntr[1], p[2] - s->cntr[2]};
      const double along = zqDot3(d, s->zvec) / n;
      const double across = std::sqrt(std::fmax(0.0, zqDot3(d, d) - along * along));
      return std::fabs(across - s->radius);
    }
    case NSATR_SPH: {
      const auto* s = static_cast<const NSatrSph*>(r->atrP);
      if (!rfInReach(s->cntr, 3, reach) || !rfInReach(&s->radius, 1, reach)) return HUGE_VAL;
      return std::fabs(zqDist3(p, s->cntr) - s->radius);
    }
    default:
      return 0.0;
  }
}

// The box of a surface record; null for kinds without one.
const double* rfSurfaceBox(const NSentRec* r) {
  switch (r->type) {
    case NSATR_PLN:
      return static_cast<const NSatrPln*>(r->atrP)->MINMAX;
    case NSATR_CYL:
      return static_cast<const NSatrCyl*>(r->atrP)->MINMAX;
    case NSATR_SPH:
      return static_cast<const NSatrSph*>(r->atrP)->MINMAX;
    default:
      return nullptr;
  }
}

// A point of the loop's walk against its vertex and the face's surface.
int rfAtVertex(const RfCtx& c, const double* p, std::int32_t vtx, const char* what) {
  double v[3];
  if (vtx != 0 && NSapiGetVtx(vtx, v) == 0) {
    const double d = zqDist3(p, v);
    if (!(d <= c.tol)) return rfFail(c, what, d);
  }
  const double off = rfOffSurface(c.srf, p, c.reach);
  if (std::isinf(off)) return rfFail(c, "lies on a surface whose data are not finite or beyond %g, the reach the tolerance resolves", c.reach);
  if (off > c.tol) return rfFail(c, "has an end off the face's surface by %g", off);
  if (const double* box = rfSurfaceBox(c.srf)) {
    const double out = rfOutside(box, p);
    if (out > c.tol) return rfFail(c, "has an end outside the box of its face by %g", out);
  }
  return 0;
}

// The work arrays of one loop's walk, released on every way out.
struct RfWalk {
  std::int32_t n = 0;
  std::int32_t *bnd = nullptr, *crv = nullptr, *dir = nullptr;
  ~RfWalk() {
    for (std::int32_t* p : {bnd, crv, dir}) {
      if (p != nullptr) NSapiWkFree02(p);
    }
  }
};

// One loop: each curve, its ends at its vertices, and each walked end at
// the walked start of the next.
int rfLoop(RfCtx* c, std::int32_t lopid) {
  RfWalk w;
  if (NSapiInqElpEg(lopid, &w.n, &w.bnd, &w.crv, &w.dir) != 0) return 0;  // left to the mesh
  double first[3] = {0.0, 0.0, 0.0}, last[3] = {0.0, 0.0, 0.0};
  double box[6] = {HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL};
  bool spanKnown = true;  // the box holds every curve (lines and arcs only)
  bool chain = true;  // every curve so far has its ends in its record
  for (std::int32_t i = 0; i < w.n; ++i) {
    c->curve = w.crv[i];
    RfRec r;
    const double *s = nullptr, *e = nullptr;
    if (NSapiGetGeo(w.crv[i], 1, &r.rec) != 0 || r.rec == nullptr) {
      chain = spanKnown = false;
      continue;
    }
    if (int st = rfCurve(*c, r.rec); st != 0) return st;
    if (!NSatrCrvEnds(r.rec, &s, &e)) {
      chain = spanKnown = false;
      continue;
    }
    std::int32_t sv = 0, ev = 0;
    if (NSapiInqEdgVx(w.bnd[i], &sv, &ev) != 0) sv = ev = 0;
    if (int st = rfAtVertex(*c, s, sv, "does not start at its vertex: %g off it"); st != 0) return st;
    if (int st = rfAtVertex(*c, e, ev, "does not end at its vertex: %g off it"); st != 0) return st;
    const double* ws = w.dir[i] == 2 ? e : s;
    const double* we = w.dir[i] == 2 ? s : e;
    if (i == 0) {
      for (int k = 0; k < 3; ++k) first[k] = ws[k];
    } else if (chain) {
      const double d = zqDist3(last, ws);
      if (!(d <= c->tol)) return rfFail(*c, "does not meet the curve before it in its loop: %g apart", d);
    }
    double mid[3] = {s[0], s[1], s[2]};
    if (r.rec->type == NSATR_CARC) rfArcAt(static_cast<const NSatrCArc*>(r.rec->atrP), 0.5, mid);
    if (r.rec->type != NSATR_LIN && r.rec->type != NSATR_CARC) spanKnown = false;
    for (int k = 0; k < 3; ++k) {
      last[k] = we[k];
      box[2 * k] = std::fmin(box[2 * k], std::fmin(std::fmin(s[k], e[k]), mid[k]));
      box[2 * k + 1] = std::fmax(box[2 * k + 1], std::fmax(std::fmax(s[k], e[k]), mid[k]));
    }
  }
  // A loop no wider than the tolerance: its curves are points to the
  // modelling, and the face has no inside left.
  const double span = std::fmax(box[1] - box[0], std::fmax(box[3] - box[2], box[5] - box[4]));
  if (spanKnown && w.n > 0 && span >= 0.0 && span <= c->tol)
    return rfFailLoop(*c, "spans only %g, no more than the tolerance", span);
  if (chain && w.n > 0) {
    const double d = zqDist3(last, first);
    if (!(d <= c->tol)) return rfFail(*c, "does not close its loop: %g from its start", d);
  }
  return 0;
}

}  // namespace

int NSkvnChkRgnFc(const NScmnfTarShp* tarShp, double tol, double reach) {
  BDG_TRACE(BDG_ID_NSkvnChkRgnFc, "NSkvnChkRgnFc");
  if (tarShp == nullptr || tarShp->grpSP == nullptr) return 0;
  RfCtx c{tol, reach, 0, 0, 0, nullptr};
  for (std::int32_t g = 0; g < tarShp->numGrpSrf; ++g) {
    const NScmnfTarGrp& grp = tarShp->grpSP[g];
    for (std::int32_t k = 0; grp.srfSP != nullptr && k < grp.numSrfInf; ++k) {
      c.face = grp.srfSP[k].srfId;
      RfRec srf;
      if (NSapiGetGeo(c.face, 1, &srf.rec) != 0 || srf.rec == nullptr) continue;
      c.srf = srf.rec;
      std::int32_t nlop = 0;
      std::int32_t* lopids = nullptr;
      if (NSapiInqFacLp(c.face, &nlop, &lopids) != 0) continue;
      int st = 0;
      for (std::int32_t l = 0; l < nlop && st == 0; ++l) {
        c.loop = l + 1;
        st = rfLoop(&c, lopids[l]);
      }
      if (lopids != nullptr) NSapiWkFree02(lopids);
      if (st != 0) return st;
    }
  }
  return 0;
}
