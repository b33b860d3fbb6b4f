// Relinking: a stored form (without head) into a one-block record in
// memory, every reference made again from the counts and flags.
#include "base/bdg.h"
#include "entity/atr_internal.h"
#include "entity/nsatr.h"

namespace {

// 0; -1 type is not of family fam, or the stored form does not fit size.
int Relink(std::int32_t type, std::uint32_t size, const void* data, void* block,
           NSatrFam fam) {
  if (NSatrFamOf(type) != fam) return -1;
  return NSatrWlkRlk(type, size, data, block) != 0 ? -1 : 0;
}

}  // namespace

int NSapiChgAtrEt(std::int32_t type, std::uint32_t size, const void* data, void* block) {
  BDG_TRACE(75256, "NSapiChgAtrEt");
  if (bdg_trc.snapping()) {
    BdgSnpVal("type =", "%d", type);
    BdgSnpVal("size =", "%d", static_cast<int>(size));
  }
  static int (*const member[])(std::int32_t, std::uint32_t, const void*, void*) = {
      nullptr, NSapiChgAtrCv, NSapiChgAtrSf, NSapiChgAtrTb, NSapiChgAtrGp, NSapiChgAtrNc};
  NSatrFam fam = NSatrFamOf(type);
  if (fam == NSATR_FAM_NONE) return NSatrEnd(bdg_trc.snapping(), -1);
  if (member[fam](type, size, data, block) != 0) return NSatrEnd(bdg_trc.snapping(), -999);
  if (bdg_trc.snapping()) NSfigDmpEnt("形式変換後", static_cast<const NSentRec*>(block));
  return NSatrEnd(bdg_trc.snapping(), 0);
}

int NSapiChgAtrCv(std::int32_t type, std::uint32_t size, const void* data, void* block) {
  BDG_TRACE(75255, "NSapiChgAtrCv");
  return NSatrEnd(bdg_trc.snapping(), Relink(type, size, data, block, NSATR_FAM_CV));
}

int NSapiChgAtrSf(std::int32_t type, std::uint32_t size, const void* data, void* block) {
  BDG_TRACE(75258, "NSapiChgAtrSf");
  return NSatrEnd(bdg_trc.snapping(), Relink(type, size, data, block, NSATR_FAM_SF));
}

// Also -1 for a generating-curve kind outside the six curve kinds.
int NSapiChgAtrTb(std::int32_t type, std::uint32_t size, const void* data, void* block) {
  BDG_TRACE(75265, "NSapiChgAtrTb");
  return NSatrEnd(bdg_trc.snapping(), Relink(type, size, data, block, NSATR_FAM_TB));
}

int NSapiChgAtrGp(std::int32_t type, std::uint32_t size, const void* data, void* block) {
  BDG_TRACE(75264, "NSapiChgAtrGp");
  return NSatrEnd(bdg_trc.snapping(), Relink(type, size, data, block, NSATR_FAM_GP));
}

int NSapiChgAtrNc(std::int32_t type, std::uint32_t size, const void* data, void* block) {
  BDG_TRACE(75257, "NSapiChgAtrNc");
  return NSatrEnd(bdg_trc.snapping(), Relink(type, size, data, block, NSATR_FAM_NC));
}
