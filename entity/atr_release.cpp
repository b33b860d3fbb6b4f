// Release of a segment-form record part by part: every part that is
// there, in layout order (sub-records after their own parts), then the
// attribute record. The head stays with the caller.
#include "base/bdg.h"
#include "entity/atr_internal.h"
#include "entity/nsatr.h"

namespace {

// 0; -1 type is not of family fam; -2 a release failed.
int Release(std::int32_t type, NSentRec* rec, NSatrFam fam) {
  if (!NSatrInFam(type, fam, true)) return -1;
  if (rec == nullptr || rec->atrP == nullptr) return 0;
  if (type == NSATR_TBL && !NSatrCrvKnd(static_cast<const NSatrTbl*>(rec->atrP)->crvtyp)) return -1;
  if (type == NSATR_REV && !NSatrCrvKnd(static_cast<const NSatrRev*>(rec->atrP)->crvtyp)) return -1;
  int rc = NSatrWlkFre(type, rec);
  return rc == 0 ? 0 : -2;
}

}  // namespace

int NSapiWkFreeCv(std::int32_t type, NSentRec* rec) {
  BDG_TRACE(75268, "NSapiWkFreeCv");
  return NSatrEnd(bdg_trc.snapping(), Release(type, rec, NSATR_FAM_CV));
}

// Surfaces, 320 and 330 included: the generating curve goes first.
int NSapiWkFreeSf(std::int32_t type, NSentRec* rec) {
  BDG_TRACE(75271, "NSapiWkFreeSf");
  return NSatrEnd(bdg_trc.snapping(), Release(type, rec, NSATR_FAM_SF));
}

int NSapiWkFreeGp(std::int32_t type, NSentRec* rec) {
  BDG_TRACE(75269, "NSapiWkFreeGp");
  return NSatrEnd(bdg_trc.snapping(), Release(type, rec, NSATR_FAM_GP));
}

int NSapiWkFreeNc(std::int32_t type, NSentRec* rec) {
  BDG_TRACE(75270, "NSapiWkFreeNc");
  return NSatrEnd(bdg_trc.snapping(), Release(type, rec, NSATR_FAM_NC));
}
