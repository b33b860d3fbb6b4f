// Packing: a record of any form into the stored one-block form (32-byte
// stored head, fixed part, parts back to back), as the page file keeps it.
#include "base/bdg.h"
#include "entity/atr_internal.h"
#include "entity/nsatr.h"

namespace {

// 0; -1 src is not of family fam, or a part its counts ask for is missing.
int Pack(const NSentRec* src, void* block, NSatrFam fam) {
  if (src == nullptr || NSatrFamOf(src->type) != fam) return -1;
  return NSatrWlkPck(src->type, src->atrP, block) != 0 ? -1 : 0;
}

}  // namespace

int NSapiChgAryEt(const NSentRec* src, void* block) {
  BDG_TRACE(75251, "NSapiChgAryEt");
  static int (*const member[])(const NSentRec*, void*) = {
      nullptr, NSapiChgAryCv, NSapiChgArySf, NSapiChgAryTb, NSapiChgAryGp, NSapiChgAryNc};
  NSatrFam fam = src != nullptr ? NSatrFamOf(src->type) : NSATR_FAM_NONE;
  if (fam == NSATR_FAM_NONE) return NSatrEnd(bdg_trc.snapping(), -1);
  return NSatrEnd(bdg_trc.snapping(), member[fam](src, block) != 0 ? -999 : 0);
}

int NSapiChgAryCv(const NSentRec* src, void* block) {
  BDG_TRACE(75250, "NSapiChgAryCv");
  return NSatrEnd(bdg_trc.snapping(), Pack(src, block, NSATR_FAM_CV));
}

int NSapiChgArySf(const NSentRec* src, void* block) {
  BDG_TRACE(75253, "NSapiChgArySf");
  return NSatrEnd(bdg_trc.snapping(), Pack(src, block, NSATR_FAM_SF));
}

int NSapiChgAryTb(const NSentRec* src, void* block) {
  BDG_TRACE(75254, "NSapiChgAryTb");
  if (bdg_trc.snapping()) NSfigDmpEnt("入力要素", src);
  return NSatrEnd(bdg_trc.snapping(), Pack(src, block, NSATR_FAM_TB));
}

int NSapiChgAryGp(const NSentRec* src, void* block) {
  BDG_TRACE(75277, "NSapiChgAryGp");
  if (bdg_trc.snapping()) NSfigDmpEnt("集合要素(NSapiChgAryGp)", src);
  return NSatrEnd(bdg_trc.snapping(), Pack(src, block, NSATR_FAM_GP));
}

int NSapiChgAryNc(const NSentRec* src, void* block) {
  BDG_TRACE(75252, "NSapiChgAryNc");
  return NSatrEnd(bdg_trc.snapping(), Pack(src, block, NSATR_FAM_NC));
}
