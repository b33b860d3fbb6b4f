// 2D area data: the offset line paths (the base CL of PITCH_TYPE PITCH),
// the offset area data and the uncut region of a 2D area from its projected
// lines.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/off2d_internal.h"
#include "machining/pathout/nskvn_out.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kName = "NSkvnCreDat2D";

// Appends the element paths of the n lines of heds to the path header
// (made when absent), each in an area of its own, numbered one past the
// last path already there. 0; 1 nothing to do; -2 conversion; -3 append;
// -4 header; -5 memory.
int kvnCD2Sub00(int traced, int n, NSscnfTrsPntHed* heds, NSplbfPthPts** hdrP) {
  BDG_TRACE(BDG_ID_kvnCD2Sub00, "kvnCD2Sub00");
  if (n < 0 || heds == nullptr) return 1;
  NSplbfEltPPts* last = nullptr;
  std::int32_t next = 1;
  if (*hdrP != nullptr) {
    for (NSplbfEltPPts* e = (*hdrP)->eltPPtsSP; e != nullptr; e = e->nextSP) last = e;
    if (last != nullptr) next = last->typnum + 1;
  } else if (NSkvnAddCLLst(hdrP, nullptr, nullptr) != 0) {
    return -4;
  }
  if (traced) {
    BdgSnpLinF("<%s> Given Condition", "kvnCD2Sub00");
    BdgSnpLinF("<%s> numLin = %d, (*convHedSPP) = " BDG_ADR " [ addPosSP = " BDG_ADR " ]",
               "kvnCD2Sub00", n, BdgAdr(*hdrP), BdgAdr(last));
  }
  for (int l = 0; l < n; ++l) {
    NSplbfPthPts conv;
    const int st = NSkvnCnvPrjCL(&heds[l], &conv);
    int rc = st < 0 ? -2 : 0;
    NSplbfEltPPts* block = conv.eltPPtsSP;
    for (NSplbfEltPPts* e = block; rc == 0 && st == 0 && e != nullptr;) {
      NSplbfEltPPts* nxt = e->nextSP;
      auto* own = static_cast<NSplbfEltPPts*>(BmAllocArea(bdg_trc.id(), sizeof(NSplbfEltPPts)));
      if (own == nullptr) {
        rc = -5;
        break;
      }
      *own = *e;
      own->typnum = next;
      own->reladr = 0;
      own->nextSP = nullptr;
      e->pntsSP = nullptr;  // the points now belong to the copy
      if (NSkvnAddCLLst(hdrP, last, own) != 0) {
        off2d::FreeIf(own->pntsSP);
        off2d::FreeIf(own);
        rc = -3;
        break;
      }
      last = own;
      e = nxt;
    }
    for (NSplbfEltPPts* e = block; e != nullptr; e = e->nextSP) off2d::FreeIf(e->pntsSP);
    off2d::FreeIf(block);
    if (rc != 0) return rc;
  }
  return 0;
}

}  // namespace

int NSkvnCreDat2D(NSkvnfArea* area, NSkvnfPrjLin* prj, void* /*unused*/, NSplbfEltPPts** pthP,
                  NSkvnfUnCutRegion** ucrP, NSkvnfOffAreaDat** datP) {
  BDG_TRACE(BDG_ID_NSkvnCreDat2D, "NSkvnCreDat2D");
  const bool snap = bdg_trc.snapping();
  if (pthP != nullptr) *pthP = nullptr;
  if (ucrP != nullptr) *ucrP = nullptr;
  if (datP != nullptr) *datP = nullptr;
  if (area == nullptr || prj == nullptr || pthP == nullptr || ucrP == nullptr || datP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", kName);
    return -1;
  }
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  const int pitTyp = s != nullptr ? s->pitTyp : 0;
  if (snap) {
    BdgSnpLinF("<%s> Condition", kName);
    BdgSnpLinF("<%s> Area-Type  = %d [ RECT: %d, RING: %d, CLOSE: %d, GUIDE: %d ]", kName,
               prj->arType, 1, 2, 3, 4);
    BdgSnpLinF("<%s> Pitch-Type = %d [ PITCH: %d, NUM: %d ]", kName, pitTyp, 1, 2);
    BdgSnpLinF("<%s> NSkvnxOfstSideFlg = %d [ 1way: %d, 2way: %d ]", kName, NSkvnxOfstSideFlg, 1,
               2);
  }
  if (pitTyp == 1) {
    NSplbfPthPts* hdr = nullptr;
    int st = kvnCD2Sub00(snap, prj->linNumA[0], prj->trsHedSPA[0], &hdr);
    if (st >= 0 && NSkvnxOfstSideFlg == 2)
      st = kvnCD2Sub00(snap, prj->linNumA[1], prj->trsHedSPA[1], &hdr);
    if (hdr != nullptr) {
      *pthP = hdr->eltPPtsSP;
      off2d::FreeIf(hdr);
    }
    if (st < 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", kName, "kvnCD2Sub00", st);
      return -2;
    }
  }
  if (const int st = NSkvnMakOfL2D(area, prj, datP); st < 0) {
    std::printf("\n[%s ERROR] on NSkvnMakOfL2D(): %d\n", kName, st);
    return -3;
  }
  if (NSkvnxMDFlg == 0) {
    if (const int st = NSkvnMakUcr2D(prj, ucrP); st < 0) {
      std::printf("\n[%s ERROR] on NSkvnMakUcr2D(): %d\n", kName, st);
      return -4;
    }
  }
  if (snap) {
    BdgSnpLinF("<%s> Made (*baseCLSPP) = " BDG_ADR, kName, BdgAdr(*pthP));
    for (const NSplbfEltPPts* e = *pthP; e != nullptr; e = e->nextSP) NSkvnDspEltPP(e);
    BdgSnpLinF("<%s> Made (*cutRngSPP) = " BDG_ADR, kName, BdgAdr(*ucrP));
    if (*ucrP != nullptr) NSkvnDspStr00(*ucrP);
    BdgSnpLinF("<%s> Made (*offAreaSPP) = " BDG_ADR, kName, BdgAdr(*datP));
    if (*datP != nullptr) NSkvnDspStr09(*datP);
  }
  return 0;
}
