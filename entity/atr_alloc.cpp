// Block allocation: an empty one-block record in memory laid out for the
// counts of a source record (the reversal of a record fills it).
#include "base/bdg.h"
#include "base/bm.h"
#include "entity/atr_internal.h"
#include "entity/nsatr.h"

namespace {

// Lays out block for src when src belongs to fam: 0; bad (the member's code
// for another family); -1 the layout failed.
int LayOut(const NSentRec* src, void* block, NSatrFam fam, int bad) {
  if (src == nullptr || NSatrFamOf(src->type) != fam) return bad;
  return NSatrWlkAra(src->type, src->atrP, block) != 0 ? -1 : 0;
}

}  // namespace

int NSapiAlcAraEt(const NSentRec* src, NSentRec** outP) {
  BDG_TRACE(75274, "NSapiAlcAraEt");
  *outP = nullptr;
  std::uint32_t size = 0;
  if (NSapiInqEntSz(src, &size) != 0 || size == 0) return NSatrEnd(bdg_trc.snapping(), -999);
  // The block in memory holds native records; its size follows from the
  // same walk, never from the stored size.
  std::uint32_t nsize = 0;
  if (NSatrWlkNsz(src->type, src->atrP, &nsize) != 0) return NSatrEnd(bdg_trc.snapping(), -999);
  void* block = BmCAllocAry(bdg_trc.id(), nsize, 1);
  if (block == nullptr) return NSatrEnd(bdg_trc.snapping(), -999);
  *outP = static_cast<NSentRec*>(block);
  // The size inquiry has refused every type outside the families.
  static int (*const member[])(const NSentRec*, void*) = {
      nullptr, NSapiAlcAraCv, NSapiAlcAraSf, NSapiAlcAraTb, NSapiAlcAraGp, NSapiAlcAraNc};
  return NSatrEnd(bdg_trc.snapping(),
                  member[NSatrFamOf(src->type)](src, block) != 0 ? -999 : 0);
}

int NSapiAlcAraCv(const NSentRec* src, void* block) {
  BDG_TRACE(75261, "NSapiAlcAraCv");
  return NSatrEnd(bdg_trc.snapping(), LayOut(src, block, NSATR_FAM_CV, -2));
}

int NSapiAlcAraSf(const NSentRec* src, void* block) {
  BDG_TRACE(75263, "NSapiAlcAraSf");
  return NSatrEnd(bdg_trc.snapping(), LayOut(src, block, NSATR_FAM_SF, -2));
}

// Returns 0 for a record of any other type and leaves block alone.
int NSapiAlcAraTb(const NSentRec* src, void* block) {
  BDG_TRACE(75276, "NSapiAlcAraTb");
  return NSatrEnd(bdg_trc.snapping(), LayOut(src, block, NSATR_FAM_TB, 0));
}

int NSapiAlcAraGp(const NSentRec* src, void* block) {
  BDG_TRACE(75275, "NSapiAlcAraGp");
  return NSatrEnd(bdg_trc.snapping(), LayOut(src, block, NSATR_FAM_GP, -1));
}

int NSapiAlcAraNc(const NSentRec* src, void* block) {
  BDG_TRACE(75262, "NSapiAlcAraNc");
  return NSatrEnd(bdg_trc.snapping(), LayOut(src, block, NSATR_FAM_NC, -1));
}
