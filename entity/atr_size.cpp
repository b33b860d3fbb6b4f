// Sizes of entity records: the stored one-block size of a record in memory
// (the size the page file and the model-size budget count) and the size in
// memory of the record that relinking a stored form gives.
#include "base/bdg.h"
#include "entity/atr_internal.h"
#include "entity/nsatr.h"

namespace {

// Stored size of a record of family fam: 0; -2 another family; -999 a
// record whose counts cannot be sized.
int InqSize(const NSentRec* rec, NSatrFam fam, std::uint32_t* sizeP) {
  if (rec == nullptr || !NSatrInFam(rec->type, fam, true)) return -2;
  if (NSatrWlkSsz(rec->type, rec->atrP, sizeP) != 0) {
    *sizeP = 0;
    return -999;
  }
  return 0;
}

int EndSize(const BdgTrcGuard& g, const std::uint32_t* sizeP, int stat) {
  if (g.snapping()) BdgSnpVal("*sizeP =", "%d", static_cast<int>(*sizeP));
  return NSatrEnd(g.snapping(), stat);
}

}  // namespace

int NSapiInqEntSz(const NSentRec* rec, std::uint32_t* sizeP) {
  BDG_TRACE(75126, "NSapiInqEntSz");
  *sizeP = 0;
  if (bdg_trc.snapping()) NSfigDmpEnt("要素属性(NSapiINqEntSz)", rec);
  static int (*const member[])(const NSentRec*, std::uint32_t*) = {
      nullptr, NSapiInqCrvSz, NSapiInqSrfSz, NSapiInqSrfSz, NSapiInqGrpSz, NSapiInqNceSz};
  NSatrFam fam = rec != nullptr ? NSatrFamOf(rec->type) : NSATR_FAM_NONE;
  if (fam == NSATR_FAM_NONE) return EndSize(bdg_trc, sizeP, -2);
  return EndSize(bdg_trc, sizeP, member[fam](rec, sizeP) != 0 ? -999 : 0);
}

int NSapiInqCrvSz(const NSentRec* rec, std::uint32_t* sizeP) {
  BDG_TRACE(75123, "NSapiInqCrvSz");
  *sizeP = 0;
  return EndSize(bdg_trc, sizeP, InqSize(rec, NSATR_FAM_CV, sizeP));
}

int NSapiInqSrfSz(const NSentRec* rec, std::uint32_t* sizeP) {
  BDG_TRACE(75134, "NSapiInqSrfSz");
  *sizeP = 0;
  return EndSize(bdg_trc, sizeP, InqSize(rec, NSATR_FAM_SF, sizeP));
}

int NSapiInqGrpSz(const NSentRec* rec, std::uint32_t* sizeP) {
  BDG_TRACE(75143, "NSapiInqGrpSz");
  *sizeP = 0;
  if (bdg_trc.snapping()) {
    NSfigDmpEnt("集合要素(NSapiInqGrpSz)", rec);
    if (rec != nullptr && rec->type == NSATR_SRFSET && rec->atrP != nullptr) {
      BdgSnpVal("num =", "%d", static_cast<const NSatrSrfSet*>(rec->atrP)->numsrf);
    }
  }
  return EndSize(bdg_trc, sizeP, InqSize(rec, NSATR_FAM_GP, sizeP));
}

int NSapiInqNceSz(const NSentRec* rec, std::uint32_t* sizeP) {
  BDG_TRACE(75131, "NSapiInqNceSz");
  *sizeP = 0;
  return EndSize(bdg_trc, sizeP, InqSize(rec, NSATR_FAM_NC, sizeP));
}

int NSapiInqAtrSz(std::int32_t type, std::uint32_t size, const void* data,
                  std::uint32_t* nsizeP) {
  *nsizeP = 0;
  if (NSatrFamOf(type) == NSATR_FAM_NONE) return -1;
  if (NSatrWlkRsz(type, size, data, nsizeP, nullptr) != 0) {
    *nsizeP = 0;
    return -999;
  }
  return 0;
}
