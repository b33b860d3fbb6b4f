// Segment allocation: a record whose head, attribute record and every part
// lie in zero-filled areas of their own, made for the counts of a source.
#include "base/bdg.h"
#include "base/bm.h"
#include "entity/atr_internal.h"
#include "entity/nsatr.h"

namespace {

// Allocates the attribute record and parts of src into head, tagged uid:
// 0; -2 src is not of family fam; -1 an allocation failed.
int Segments(const NSentRec* src, NSentRec* head, NSatrFam fam, std::int32_t uid) {
  if (src == nullptr || NSatrFamOf(src->type) != fam) return -2;
  return NSatrWlkSgm(src->type, src->atrP, head, uid) != 0 ? -1 : 0;
}

}  // namespace

int NSapiAlcSgmEt(const NSentRec* src, NSentRec** outP) {
  BDG_TRACE(75280, "NSapiAlcSgmEt");
  *outP = nullptr;
  NSentRec* head = static_cast<NSentRec*>(BmCAllocArea(bdg_trc.id(), sizeof(NSentRec)));
  if (head == nullptr) return NSatrEnd(bdg_trc.snapping(), -1);
  *outP = head;
  static int (*const member[])(const NSentRec*, NSentRec*) = {
      nullptr, NSapiAlcSgmCv, NSapiAlcSgmSf, NSapiAlcSgmTb, NSapiAlcSgmGp, NSapiAlcSgmNc};
  NSatrFam fam = src != nullptr ? NSatrFamOf(src->type) : NSATR_FAM_NONE;
  if (fam == NSATR_FAM_NONE) return NSatrEnd(bdg_trc.snapping(), -2);
  return NSatrEnd(bdg_trc.snapping(), member[fam](src, head) != 0 ? -999 : 0);
}

int NSapiAlcSgmCv(const NSentRec* src, NSentRec* head) {
  BDG_TRACE(75279, "NSapiAlcSgmCv");
  return NSatrEnd(bdg_trc.snapping(), Segments(src, head, NSATR_FAM_CV, bdg_trc.id()));
}

int NSapiAlcSgmSf(const NSentRec* src, NSentRec* head) {
  BDG_TRACE(75283, "NSapiAlcSgmSf");
  return NSatrEnd(bdg_trc.snapping(), Segments(src, head, NSATR_FAM_SF, bdg_trc.id()));
}

// The generating curve's areas carry the tag of NSapiAlcSgmCv.
int NSapiAlcSgmTb(const NSentRec* src, NSentRec* head) {
  BDG_TRACE(75284, "NSapiAlcSgmTb");
  return NSatrEnd(bdg_trc.snapping(), Segments(src, head, NSATR_FAM_TB, bdg_trc.id()));
}

int NSapiAlcSgmGp(const NSentRec* src, NSentRec* head) {
  BDG_TRACE(75281, "NSapiAlcSgmGp");
  return NSatrEnd(bdg_trc.snapping(), Segments(src, head, NSATR_FAM_GP, bdg_trc.id()));
}

int NSapiAlcSgmNc(const NSentRec* src, NSentRec* head) {
  BDG_TRACE(75282, "NSapiAlcSgmNc");
  if (bdg_trc.snapping()) NSfigDmpEnt("NC-ENT", src);
  return NSatrEnd(bdg_trc.snapping(), Segments(src, head, NSATR_FAM_NC, bdg_trc.id()));
}
