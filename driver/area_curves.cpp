// The curves of the area file checked before the machining areas are read:
// a curve that the reading takes at its chordal tolerance as a point (it is
// shorter than that tolerance) breaks its loop, and the reading then fails
// with the conversion's status alone. Refused here with a line that names
// the area file, the curve set, the curve and its length.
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

// Curve j of the set: 0, or -8 with its line when the conversion at tol
// takes it as a point.
int acCurve(std::int32_t setid, const NSatrCrvSet* set, std::int32_t j, const double* tol) {
  NSentRec* rec = nullptr;
  if (NSapiGetGeo(set->entP[j].id, 1, &rec) != 0 || rec == nullptr) return 0;  // the reader's
  YCrv* crv = nullptr;
  const int st = NSiofChgCrvSY(rec, tol, &crv);
  if (crv != nullptr) WmFreeCvC(crv);
  const double len = acChord(rec);
  NSapiWkFree01(1, &rec);
  if (st != 1) return 0;
  BdgErrSts(-8);
  std::printf("\n### NSkvnSlvIni ERROR(%d): area file %s, curve set %d, curve %d of %d (entity "
              "%d): %g long, no longer than %g, the tolerance the area's curves are read at: "
              "its loop cannot be read\n",
              -8, NSkvnxPrmSet.slvPrmSP->areFil, static_cast<int>(NSapiIdx(setid)),
              static_cast<int>(j + 1), static_cast<int>(set->nump),
              static_cast<int>(NSapiIdx(set->entP[j].id)), len, tol[0]);
  return -8;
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
  std::int32_t id = 0;
  if (NSapiInqSeq01(s->areMdlNo, NSATR_CRVSET, &id) != 0) return 0;
  while (id != 0) {
    NSentRec* rec = nullptr;
    if (NSapiGetGeo(id, 1, &rec) != 0 || rec == nullptr) return 0;
    const auto* set = static_cast<const NSatrCrvSet*>(rec->atrP);
    int st = 0;
    for (std::int32_t j = 0; st == 0 && j < set->nump; ++j) st = acCurve(id, set, j, tol);
    NSapiWkFree01(1, &rec);
    if (st != 0) return st;
    if (NSapiInqSeq01(s->areMdlNo, NSATR_CRVSET, &id) != 0) return 0;
  }
  return 0;
}
