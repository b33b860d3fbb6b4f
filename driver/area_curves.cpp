// The curves of the area file checked before the machining areas are read:
// a value of a curve's record that is no finite number, or a coordinate so
// far from the origin that no tolerance can be resolved there, and a
// curve that the reading takes at its chordal tolerance as a point (it is
// shorter than that tolerance) break its loop, and the reading then fails
// with the conversion's status alone. Refused here with a line that names
// the area file, the curve set, the curve and the value or its length.
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "kernel/base/zgeom.h"
#include "model/nsiof.h"

namespace {

// The distance between the ends of a curve record with ends; -1 for other
// kinds.
double acChord(const NSentRec* r) {
  switch (r->type) {
    case NSATR_LIN: {
      const auto* l = static_cast<const NSatrLin*>(r->atrP);
      return zqDist3(l->spnt, l->epnt);
    }
    case NSATR_CARC: {
      const auto* a = static_cast<const NSatrCArc*>(r->atrP);
      return zqDist3(a->spnt, a->epnt);
    }
    case NSATR_EARC: {
      const auto* a = static_cast<const NSatrEArc*>(r->atrP);
      return zqDist3(a->spnt, a->epnt);
    }
    case NSATR_FCRV: {
      const auto* f = static_cast<const NSatrFCrv*>(r->atrP);
      return zqDist3(f->spnt, f->epnt);
    }
    default:
      return -1.0;
  }
}

// A value of a curve record that fails: what it is and the value.
struct AcValue {
  char what[48];
  double v;
};

// Checks the values of the record in turn: each coordinate of a point, and
// each length, a finite number within the reach; each other value (a
// normal, a weight, a break point) finite. In MD mode a height above 1.0e8
// marks a curve without heights and is only to be finite. True with *bad
// the first value that fails.
class AcValues {
 public:
  AcValues(double reach, AcValue* bad) : reach_(reach), bad_(bad) {}
  bool Point(const char* name, const double* p) {
    constexpr char kAxis[3] = {'x', 'y', 'z'};
    for (int k = 0; k < 3; ++k) {
      const bool mark = k == 2 && NSkvnxMDFlg == 1 && p[k] > 1.0e8;
      if (mark ? std::isfinite(p[k]) : std::fabs(p[k]) <= reach_) continue;
      std::snprintf(bad_->what, sizeof bad_->what, "%s's %c", name, kAxis[k]);
      return Bad(p[k]);
    }
    return false;
  }
  bool Length(const char* name, double v) {
    if (std::fabs(v) <= reach_) return false;
    std::snprintf(bad_->what, sizeof bad_->what, "%s", name);
    return Bad(v);
  }
  bool Finite(const char* name, const double* v, int n) {
    for (int k = 0; k < n; ++k) {
      if (std::isfinite(v[k])) continue;
      std::snprintf(bad_->what, sizeof bad_->what, n > 1 ? "%s's value %d" : "%s", name, k + 1);
      return Bad(v[k]);
    }
    return false;
  }

 private:
  bool Bad(double v) {
    bad_->v = v;
    return true;
  }
  double reach_;
  AcValue* bad_;
};

// The record's values checked (lines, arcs and free curves; other kinds
// are left to the reading): true with *bad the first that fails.
bool acBadValue(const NSentRec* r, double reach, AcValue* bad) {
  AcValues c(reach, bad);
  switch (r->type) {
    case NSATR_LIN: {
      const auto* l = static_cast<const NSatrLin*>(r->atrP);
      return c.Point("start point", l->spnt) || c.Point("end point", l->epnt);
    }
    case NSATR_CARC: {
      const auto* a = static_cast<const NSatrCArc*>(r->atrP);
      return c.Point("start point", a->spnt) || c.Point("end point", a->epnt) ||
             c.Point("centre", a->cntr) || c.Length("radius", a->radius) ||
             c.Finite("normal", a->nrm, 3);
    }
    case NSATR_EARC: {
      const auto* a = static_cast<const NSatrEArc*>(r->atrP);
      return c.Point("start point", a->spnt) || c.Point("end point", a->epnt) ||
             c.Point("centre", a->cntr) || c.Length("x radius", a->radx) ||
             c.Length("y radius", a->rady) || c.Finite("major axis", a->majv, 3) ||
             c.Finite("normal", a->nrm, 3);
    }
    case NSATR_FCRV: {
      const auto* f = static_cast<const NSatrFCrv*>(r->atrP);
      if (c.Point("start point", f->spnt) || c.Point("end point", f->epnt)) return true;
      const int dim = f->urat == 1 ? 4 : 3;
      char name[32];
      for (std::int32_t i = 0; f->cpP != nullptr && i < f->numcp; ++i) {
        std::snprintf(name, sizeof name, "control point %d", static_cast<int>(i + 1));
        if (c.Finite(name, f->cpP + dim * i, dim)) return true;
      }
      return f->brkP != nullptr && c.Finite("break points", f->brkP, f->numseg + 1);
    }
    default:
      return false;
  }
}

// Refuses curve j of the set: its line, with what (a printf form and its
// values) is wrong with it.
int acFail(std::int32_t setid, const NSatrCrvSet* set, std::int32_t j, const char* what, ...) {
  char cause[256];
  va_list ap;
  va_start(ap, what);
  std::vsnprintf(cause, sizeof cause, what, ap);
  va_end(ap);
  BdgErrSts(-8);
  std::printf("\n### NSkvnSlvIni ERROR(%d): area file %s, curve set %d, curve %d of %d (entity "
              "%d): %s\n",
              -8, NSkvnxPrmSet.slvPrmSP->areFil, static_cast<int>(NSapiIdx(setid)),
              static_cast<int>(j + 1), static_cast<int>(set->nump),
              static_cast<int>(NSapiIdx(set->entP[j].id)), cause);
  return -8;
}

// Curve j of the set: 0, or -8 with its line when a value of its record is
// not one the reading can work with (reach: the largest coordinate the
// calculation resolves) or the conversion at tol takes it as a point.
int acCurve(std::int32_t setid, const NSatrCrvSet* set, std::int32_t j, const double* tol,
            double reach) {
  NSentRec* rec = nullptr;
  if (NSapiGetGeo(set->entP[j].id, 1, &rec) != 0 || rec == nullptr) return 0;  // the reader's
  AcValue bad{};
  if (acBadValue(rec, reach, &bad)) {
    NSapiWkFree01(1, &rec);
    if (!std::isfinite(bad.v)) {
      return acFail(setid, set, j, "its %s is %g, not a finite number: its loop cannot be read",
                    bad.what, bad.v);
    }
    return acFail(setid, set, j,
                  "its %s is %g, beyond %g, the reach any tolerance resolves: its loop cannot "
                  "be worked; move the area and the model nearer the origin",
                  bad.what, bad.v, reach);
  }
  YCrv* crv = nullptr;
  const int st = NSiofChgCrvSY(rec, tol, &crv);
  if (crv != nullptr) WmFreeCvC(crv);
  const double len = acChord(rec);
  NSapiWkFree01(1, &rec);
  if (st != 1) return 0;
  return acFail(setid, set, j,
                "%g long, no longer than %g, the tolerance the area's curves are read at: its "
                "loop cannot be read",
                len, tol[0]);
}

}  // namespace

int NSkvnChkAreCv() {
  BDG_TRACE(BDG_ID_NSkvnChkAreCv, "NSkvnChkAreCv");
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (s->areMdlNo == 0) return 0;
  // The tolerance the area's reading converts its curves at.
  double tol[2] = {cal->dist * 0.5, cal->ang};
  if (NSkvnxOfsOp % 8 > 3) tol[0] = cal->dist;
  // The reach at which the doubles resolve the calculation's lengths of
  // 1e-6 whatever the tolerance: a curve beyond it is refused as the
  // curve's fault; a tolerance too fine for where the area lies is left to
  // the check of the area's box, which names the tolerance.
  const double reach = NSkvnReachFor(HUGE_VAL);
  std::int32_t id = 0;
  if (NSapiInqSeq01(s->areMdlNo, NSATR_CRVSET, &id) != 0) return 0;
  while (id != 0) {
    NSentRec* rec = nullptr;
    if (NSapiGetGeo(id, 1, &rec) != 0 || rec == nullptr) return 0;
    const auto* set = static_cast<const NSatrCrvSet*>(rec->atrP);
    int st = 0;
    for (std::int32_t j = 0; st == 0 && j < set->nump; ++j) st = acCurve(id, set, j, tol, reach);
    NSapiWkFree01(1, &rec);
    if (st != 0) return st;
    if (NSapiInqSeq01(s->areMdlNo, NSATR_CRVSET, &id) != 0) return 0;
  }
  return 0;
}
