// Id qualification: the model slot goes into the top 8 bits of every entity
// id that a record read from a figure file carries.
#include "base/bdg.h"
#include "entity/atr_internal.h"
#include "entity/nsatr.h"

namespace {

void Qualify(std::int32_t* id, std::uint32_t bits) {
  *id = static_cast<std::int32_t>(static_cast<std::uint32_t>(*id) | bits);
}

void QualifyAll(std::int32_t* ids, std::int32_t n, std::uint32_t bits) {
  if (ids == nullptr) return;
  for (std::int32_t i = 0; i < n; ++i) Qualify(&ids[i], bits);
}

void QualifyTlSys(NSatrTlSys* t, std::uint32_t bits) {
  Qualify(&t->toolid, bits);
  QualifyAll(t->tlupP, t->numtlup, bits);
  QualifyAll(t->hldP, t->numhld, bits);
  QualifyAll(t->atcP, t->numatc, bits);
  QualifyAll(t->qulP, t->numqul, bits);
}

}  // namespace

int NSapiChgId(std::int32_t type, std::int32_t slot, NSentRec* rec) {
  BDG_TRACE(75266, "NSapiChgId");
  if (rec == nullptr || rec->atrP == nullptr) return NSatrEnd(bdg_trc.snapping(), 0);
  const std::uint32_t bits = static_cast<std::uint32_t>(slot) << 24;
  void* a = rec->atrP;
  switch (type) {
    case NSATR_CRVSET: {
      NSatrCrvSet* r = static_cast<NSatrCrvSet*>(a);
      if (r->entP != nullptr) {
        for (std::int32_t i = 0; i < r->nump; ++i) Qualify(&r->entP[i].id, bits);
      }
      break;
    }
    case NSATR_ORDCRV: {
      NSatrOrdCrv* r = static_cast<NSatrOrdCrv*>(a);
      QualifyAll(r->idP, r->numcrv, bits);
      break;
    }
    case NSATR_SRFSET: {
      NSatrSrfSet* r = static_cast<NSatrSrfSet*>(a);
      QualifyAll(r->idP, r->numsrf, bits);
      break;
    }
    case NSATR_CRVGRP14:
    case NSATR_SRFGRP15:
    case NSATR_CRVGRP15:
    case NSATR_SRFGRP16:
    case NSATR_CRVGRP16: {
      NSatrGrp* r = static_cast<NSatrGrp*>(a);
      QualifyAll(r->idP, r->numsrf, bits);
      break;
    }
    case NSATR_SRFGRP14: {
      NSatrGrp* r = static_cast<NSatrGrp*>(a);
      QualifyAll(r->idP, r->numsrf, bits);
      Qualify(&r->idcset, bits);
      break;
    }
    case NSATR_TGT: {
      NSatrTgt* r = static_cast<NSatrTgt*>(a);
      Qualify(&r->idrgn, bits);
      Qualify(&r->idpath, bits);
      break;
    }
    case NSATR_PATH3D:
    case NSATR_PATH5D: {
      NScmnfPath* r = static_cast<NScmnfPath*>(a);
      if (r->tlsP != nullptr) QualifyTlSys(r->tlsP, bits);
      if (r->lvlP != nullptr) {
        for (std::int32_t i = 0; i < r->numlevel; ++i) {
          QualifyAll(r->lvlP[i].idP, r->lvlP[i].numpath, bits);
        }
      }
      break;
    }
    case NSATR_TLSYS:
      QualifyTlSys(static_cast<NSatrTlSys*>(a), bits);
      break;
    default:
      break;
  }
  return NSatrEnd(bdg_trc.snapping(), 0);
}
