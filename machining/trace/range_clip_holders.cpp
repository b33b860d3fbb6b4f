// Clipping of the three holders of uncut ranges by one clip CL: the uncut
// region, the area lines of the offset area data and the boundary lines.
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/trs_common_internal.h"

namespace {

// Writes the uncut region into the debug path file of the pass, before
// (flag 0) or after (1) the clipping. -1 without a region, else 0.
int kvnMSBSub00(int after, NSkvnfUnCutRegion* ucr, const char* title) {
  BDG_TRACE(BDG_ID_kvnMSBSub00, "kvnMSBSub00");
  if (ucr == nullptr) return BdgFail(-1);
  const char* tag = after != 0 ? "Pst" : "Pre";
  const char* tail = nullptr;
  switch (NSkvnxOffSetFlag) {
    case -10:
    case -20:
    case -30:
      tail = NSkvnxDbgSCCnt[0] == 0 ? "MakBDL0C0" : "MakBDL0C1";
      break;
    case -40:
      tail = "MakBDHF";
      break;
    case -50:
    case -60:
      tail = NSkvnxDbgSCCnt[1] == 1 ? "MakBDL0AD" : "MakBDL1AD";
      break;
    default:
      return 0;
  }
  char name[64];
  std::snprintf(name, sizeof name, "./path/%s%s", tag, tail);
  BdgSnpLinF("%s DumpFile: %s", title, name);
  return NSkvnDmpUcrFL(0, ucr, name);
}

// Where the block loop of an area or boundary line goes on: some range lies
// in block k or above.
bool rangesFrom(const NSkvnfUnCutRng* scn, int k) {
  for (int i = 0; scn->rngSP != nullptr && i < scn->numRng; ++i) {
    if (clp::Blk(scn->rngSP[i]) >= k) return true;
  }
  return false;
}

// Clip ranges of block k applied to the record: 0, or the failing step's
// status in *sub (1 NSkvnClpRngCL, 2 NSkvnClpExpRG) with its code.
// The clip CL's segments are banded once for all the lines it clips.
int clipBlock(clp::SegBands* bands, mch::PtBoxes* boxes, int numBoxes, NSplbfEltPPts* elt,
              NSkvnfUnCutRng** scnP, int k, int* sub, int* applied) {
  int n = 0;
  NSkvnfScnRng* c = nullptr;
  int rc = clp::ClpRngCL(bands, boxes, numBoxes, elt, *scnP, k, &n, &c);
  *applied = 0;
  if (rc != 0) {
    if (c != nullptr) BmFreeArea(c);
    *sub = 1;
    return rc;
  }
  if (n > 0) {
    rc = NSkvnClpExpRG(NSkvnxClipStatus, scnP, k, n, c);
    BmFreeArea(c);
    if (rc != 0) {
      *sub = 2;
      return rc;
    }
    *applied = 1;
  } else if (c != nullptr) {
    BmFreeArea(c);
  }
  return 0;
}

// The block loop of an area or boundary line (blocks while ranges lie at or
// above the next one), then moved ends get endType. 0, or the failing step
// as in clipBlock.
int clipLine(clp::SegBands* bands, NSplbfEltPPts* elt, NSkvnfUnCutRng* scn, int endType,
             int* sub) {
  scn->wrk = 0;
  for (int k = 0;; ++k) {
    int applied = 0;
    if (int rc = clipBlock(bands, nullptr, 0, elt, &scn, k, sub, &applied); rc != 0) return rc;
    if (scn->numRng <= 0 || !rangesFrom(scn, k + 1)) break;
  }
  for (int i = 0; scn->rngSP != nullptr && i < scn->numRng; ++i) {
    if (scn->rngSP[i].clpStS.clip != 1) scn->rngSP[i].clpStS.type = endType;
    if (scn->rngSP[i].clpEdS.clip != 1) scn->rngSP[i].clpEdS.type = endType;
  }
  return 0;
}

bool hasRanges(const NSkvnfUnCutRng* scn) {
  return scn != nullptr && scn->numRng > 0 && scn->rngSP != nullptr;
}

}  // namespace

int NSkvnMakScnBD(NSplbfEltPPts* elt, NSkvnfUnCutRegion** ucrP, NSkvnfCLInfHed* clInf) {
  BDG_TRACE(BDG_ID_NSkvnMakScnBD, "NSkvnMakScnBD");
  static const char me[] = "NSkvnMakScnBD";
  if (elt == nullptr || ucrP == nullptr || *ucrP == nullptr || clInf == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return BdgFail(-1);
  }
  NSkvnfUnCutRegion* ucr = *ucrP;
  const bool dbg = trs::DbgOn(bdg_trc);
  char pre[64];
  trs::DbgPre(pre, me);
  if (dbg) kvnMSBSub00(0, ucr, pre);
  ucr->clpPntNum = elt->numPnt;
  NSkvnfUnCutRng* dirA[2] = {ucr->xScnSP, ucr->yScnSP};
  const int numA[2] = {ucr->xScnSP != nullptr ? ucr->numScnX : 0,
                       ucr->yScnSP != nullptr ? ucr->numScnY : 0};
  clp::SegBands bands;
  for (int d = 0; d < 2; ++d) {
    for (int r = 0; r < numA[d]; ++r) {
      NSkvnfUnCutRng* scn = &dirA[d][r];
      if (!hasRanges(scn)) continue;
      scn->wrk = 0;
      const int blocks = scn->scnLinSP != nullptr ? scn->scnLinSP->numPly : scn->numLinDat;
      // The boxes of the line's points the region keeps from CL to CL,
      // for the boxes of the ranges the CL leaves as they were.
      const int lineBlocks = scn->linDatSP != nullptr && scn->numLinDat > 0 ? scn->numLinDat : blocks;
      mch::PtBoxes* boxes = mch::ClpBoxesOf(ucr, d, r, lineBlocks);
      for (int k = 0; k < blocks; ++k) {
        int sub = 0, applied = 0;
        const int rc = clipBlock(&bands, boxes, boxes != nullptr ? lineBlocks : 0, elt, &scn, k,
                                 &sub, &applied);
        if (rc != 0) {
          clp::FreeBands(&bands);
          std::printf(sub == 1
                          ? "\n[%s ERROR] in NSkvnClpRngCL(): %d [ for CL No. %d, Scan Pos: %lf ]\n"
                          : "\n[%s ERROR] in NSkvnClpExpRG(): %d [ for CL No. %d, Scan Pos: %lf ]\n",
                      me, rc, elt->typnum, scn->scnInf.pthPos);
          return BdgFail(sub == 1 ? -2 : -3);
        }
        if (applied != 0) {
          for (int i = 0; i < scn->numRng; ++i) {
            scn->rngSP[i].clpStS.type = 1;
            scn->rngSP[i].clpEdS.type = 2;
          }
        }
        if (dbg) BdgSnpLinF("%s iR/jR/kR = %d/%d/%d", pre, d, r, k);
      }
    }
  }
  clp::FreeBands(&bands);
  bool empty = true;
  for (int d = 0; d < 2; ++d) {
    for (int r = 0; r < numA[d]; ++r) {
      NSkvnfUnCutRng* scn = &dirA[d][r];
      for (int i = 0; scn->rngSP != nullptr && i < scn->numRng; ++i) scn->rngSP[i].wrkFlg = 0;
      if (scn->numRng > 0 && scn->rngSP != nullptr) empty = false;
    }
  }
  if (dbg) {
    kvnMSBSub00(1, ucr, pre);
    BdgSnpLinF("%s  Return Status: %d", pre, empty ? 1 : 0);
  }
  return empty ? 1 : 0;
}

int NSkvnMakAreBD(NSplbfEltPPts* elt, NSkvnfOffAreaDat** oadP) {
  BDG_TRACE(BDG_ID_NSkvnMakAreBD, "NSkvnMakAreBD");
  static const char me[] = "NSkvnMakAreBD";
  if (elt == nullptr || oadP == nullptr || *oadP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return BdgFail(-1);
  }
  NSkvnfOffAreaDat* oad = *oadP;
  auto line = [oad](int l) -> NSkvnfUnCutRng* {
    return l == 1 ? oad->astLinSP : oad->arAstLinSA[l >= 3 ? 1 : 0];
  };
  const bool dbg = trs::DbgOn(bdg_trc);
  char pre[64];
  trs::DbgPre(pre, me);
  for (int l = 1; l < oad->numLine; ++l) {
    NSkvnfUnCutRng* scn = line(l);
    if (!hasRanges(scn)) continue;
    if (dbg) BdgSnpLinF("\n%s ---> Offset Area Clip for %2d", pre, l);
    int sub = 0;
    if (int rc = clipLine(nullptr, elt, scn, 4, &sub); rc != 0) {
      std::printf(sub == 1 ? "\n[%s ERROR] in NSkvnClpRngCL(): %d [ CL No. %d, Clip Line = %d ]\n"
                           : "\n[%s ERROR] in NSkvnClpExpRG(): %d [ CL No. %d, Clip Line = %d ]\n",
                  me, rc, NSkvnxCLNo, l);
      return BdgFail(sub == 1 ? -4 : -5);
    }
  }
  for (int l = 1; l < oad->numLine; ++l) {
    if (hasRanges(line(l))) return 0;
  }
  return 1;
}

int NSkvnMakBndBD(NSplbfEltPPts* elt, NSkvnfBndLine* bnd) {
  BDG_TRACE(BDG_ID_NSkvnMakBndBD, "NSkvnMakBndBD");
  static const char me[] = "NSkvnMakBndBD";
  if (elt == nullptr || bnd == nullptr || (bnd->numLin > 0 && bnd->linSP == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return BdgFail(-1);
  }
  const bool dbg = trs::DbgOn(bdg_trc);
  char pre[64];
  trs::DbgPre(pre, me);
  for (int l = 0; l < bnd->numLin; ++l) {
    NSkvnfUnCutRng* scn = &bnd->linSP[l];
    if (!hasRanges(scn)) continue;
    if (dbg) BdgSnpLinF("\n%s ---> BndLine Clip for %2d", pre, l);
    int sub = 0;
    if (int rc = clipLine(nullptr, elt, scn, 9, &sub); rc != 0) {
      std::printf(sub == 1 ? "\n[%s ERROR] in NSkvnClpRngCL(): %d [ CL No. %d, Clip Line = %d ]\n"
                           : "\n[%s ERROR] in NSkvnClpExpRG(): %d [ CL No. %d, Clip Line = %d ]\n",
                  me, rc, NSkvnxCLNo, l);
      return BdgFail(sub == 1 ? -4 : -5);
    }
  }
  return 0;
}
