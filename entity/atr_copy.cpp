// Copy of a record of any form into a segment-form record that
// NSapiAlcSgmEt made for it; the bytes that are not carried stay zero.
#include "base/bdg.h"
#include "entity/atr_internal.h"
#include "entity/nsatr.h"

namespace {

// 0; -2 src is not of family fam; else the copy status of the failing part.
int Copy(const NSentRec* src, NSentRec* dst, NSatrFam fam) {
  if (src == nullptr || !NSatrInFam(src->type, fam, true)) return -2;
  return NSatrWlkCpy(src->type, src->atrP, dst);
}

}  // namespace

int NSapiCpySlvEt(const NSentRec* src, NSentRec* dst) {
  BDG_TRACE(75290, "NSapiCpySlvEt");
  if (bdg_trc.snapping()) NSfigDmpEnt("コピー元データ", src);
  // Member and the status of its failure, by family.
  static int (*const member[])(const NSentRec*, NSentRec*) = {
      nullptr, NSapiCpySlvCv, NSapiCpySlvSf, NSapiCpySlvSf, NSapiCpySlvGp, NSapiCpySlvNc};
  static const int bad[] = {0, -10, -20, -20, -40, -30};
  NSatrFam fam = src != nullptr ? NSatrFamOf(src->type) : NSATR_FAM_NONE;
  if (fam == NSATR_FAM_NONE) return NSatrEnd(bdg_trc.snapping(), -2);
  if (member[fam](src, dst) != 0) return NSatrEnd(bdg_trc.snapping(), bad[fam]);
  if (bdg_trc.snapping()) NSfigDmpEnt("コピー後データ", dst);
  return NSatrEnd(bdg_trc.snapping(), 0);
}

int NSapiCpySlvCv(const NSentRec* src, NSentRec* dst) {
  BDG_TRACE(75291, "NSapiCpySlvCv");
  if (bdg_trc.snapping()) NSfigDmpEnt("コピー元要素", src);
  int rc = Copy(src, dst, NSATR_FAM_CV);
  if (rc == 0 && bdg_trc.snapping()) NSfigDmpEnt("コピー後の要素", dst);
  return NSatrEnd(bdg_trc.snapping(), rc);
}

// Surfaces, 320 and 330 included.
int NSapiCpySlvSf(const NSentRec* src, NSentRec* dst) {
  BDG_TRACE(75292, "NSapiCpySlvSf");
  if (bdg_trc.snapping()) NSfigDmpEnt("コピー元要素", src);
  int rc = 0;
  if (src != nullptr && src->type == NSATR_FSRF && src->atrP != nullptr) {
    const NSatrFSrf* f = static_cast<const NSatrFSrf*>(src->atrP);
    if (f->unumcp == 0 || f->vnumcp == 0 || f->unumseg == 0 || f->vnumseg == 0) rc = -11;
  }
  if (rc == 0) rc = Copy(src, dst, NSATR_FAM_SF);
  if (rc == 0 && bdg_trc.snapping()) NSfigDmpEnt("コピー後の要素", dst);
  return NSatrEnd(bdg_trc.snapping(), rc);
}

int NSapiCpySlvGp(const NSentRec* src, NSentRec* dst) {
  BDG_TRACE(75294, "NSapiCpySlvGp");
  if (bdg_trc.snapping()) NSfigDmpEnt("コピー元要素", src);
  int rc = Copy(src, dst, NSATR_FAM_GP);
  if (rc == 0 && bdg_trc.snapping()) NSfigDmpEnt("コピー後の要素", dst);
  return NSatrEnd(bdg_trc.snapping(), rc);
}

int NSapiCpySlvNc(const NSentRec* src, NSentRec* dst) {
  BDG_TRACE(75293, "NSapiCpySlvNc");
  return NSatrEnd(bdg_trc.snapping(), Copy(src, dst, NSATR_FAM_NC));
}
