// Clip ranges of one scan block applied to a scan path data record: merged,
// cut out (or given back in the -30 pass), and the record tidied.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"

namespace {

// Both ends before clipping of a and b coincide and they lie in one block
// (that of the start before clipping).
bool sameSource(const NSkvnfScnRng& a, const NSkvnfScnRng& b) {
  return a.rngStS.scnBlk == b.rngStS.scnBlk && clp::Coincide(a.rngStS, b.rngStS) &&
         clp::Coincide(a.rngEdS, b.rngEdS);
}

// Drops deleted ranges that coincide with a neighbour, renumbers the ranges
// and refreshes their divided marks and end codes. 0; -1 no record; -2 a
// deletion failed.
int kvnCERSub00(bool dbg, NSkvnfUnCutRng* scn) {
  BDG_TRACE(BDG_ID_kvnCERSub00, "kvnCERSub00");
  if (scn == nullptr) return BdgFail(-1);
  char pre[64] = "";
  if (dbg) trs::DbgPre(pre, "kvnCERSub00");
  if (dbg) {
    BdgSnpLinF("%s Given scnLinSP = ", pre);
    NSkvnDspScnRg(0, scn);
  }
  for (int j = 0; j < scn->numRng; ++j) scn->rngSP[j].div = 0;
  for (int j = 0; j < scn->numRng;) {
    const NSkvnfScnRng& r = scn->rngSP[j];
    const bool prev = j > 0 && sameSource(r, scn->rngSP[j - 1]);
    const bool next = j < scn->numRng - 1 && sameSource(r, scn->rngSP[j + 1]);
    if (r.type == NSkvncRngDel && (prev || next)) {
      if (NSkvnSRGAryOP(11, j, 0, 0, &scn->numRng, &scn->rngSP, nullptr, nullptr) != 0) {
        return BdgFail(-2);
      }
      continue;
    }
    ++j;
  }
  for (int c = 0; c < scn->numRng; ++c) {
    NSkvnfScnRng& r = scn->rngSP[c];
    r.clpStS.type = 1;
    r.clpEdS.type = 2;
    r.clpStS.no = r.clpEdS.no = c;
    const bool prev = c > 0 && sameSource(r, scn->rngSP[c - 1]);
    const bool next = c < scn->numRng - 1 && sameSource(r, scn->rngSP[c + 1]);
    if (prev) r.div = scn->rngSP[c - 1].div = 1;
    if (next) r.div = scn->rngSP[c + 1].div = 1;
    if (clp::Coincide(r.clpStS, r.rngStS)) r.clpStS.clip = 1;
    if (clp::Coincide(r.clpEdS, r.rngEdS)) r.clpEdS.clip = 1;
    if (std::fabs(r.clpStS.par - r.rngStS.par) >= 1.0e-4 ||
        std::fabs(r.clpEdS.par - r.rngEdS.par) >= 1.0e-4) {
      ++r.numCut;
    }
  }
  return 0;
}

}  // namespace

int NSkvnClpExpRG(int clipStatus, NSkvnfUnCutRng** scnP, int blk, int n, NSkvnfScnRng* rngA) {
  BDG_TRACE(78154, "NSkvnClpExpRG");
  static const char me[] = "NSkvnClpExpRG";
  if (n != 0 && rngA == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  const bool dbg = trs::DbgOn(bdg_trc);
  char pre[64] = "";
  if (dbg) trs::DbgPre(pre, me);
  // A block's merge marks: on the stack for the usual few ranges.
  constexpr int kOnStack = 64;
  std::int32_t flgBuf[kOnStack];
  const std::int64_t bytes = static_cast<std::int64_t>(n) * 4;
  std::int32_t* flg = nullptr;
  if (n > 0 && bytes <= INT32_MAX) {
    flg = n <= kOnStack ? flgBuf : static_cast<std::int32_t*>(BmAllocAry(bdg_trc.id(), bytes, 1));
  }
  if (flg == nullptr) {
    std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", me,
                static_cast<int>(bytes > INT32_MAX ? -1 : bytes));
    return BdgFail(-2);
  }
  if (dbg && scnP != nullptr && *scnP != nullptr) {
    BdgSnpLinF("\n%s (Input Data) scnBlkNo = %d, numRng = %d", pre, blk, n);
  }
  int st = 0;
  int rc = NSkvnMrgScnBD(scnP != nullptr ? *scnP : nullptr, blk, n, rngA, flg);
  if (rc != 0) {
    std::printf("\n[%s ERROR] on NSkvnMrgScnBD(); %d\n", me, rc);
    st = -4;
  } else if (clipStatus == -30) {
    rc = NSkvnExpUcrOP(scnP, blk, n, rngA, flg);
    if (rc != 0) std::printf("\n[%s ERROR] on NSkvnExpUcrOP(); %d\n", me, rc), st = -6;
  } else {
    rc = NSkvnClpUcrOP(scnP, blk, n, rngA, flg);
    if (rc != 0) std::printf("\n[%s ERROR] on NSkvnClpUcrOP(); %d\n", me, rc), st = -5;
  }
  if (st == 0) {
    rc = kvnCERSub00(dbg, *scnP);
    if (rc != 0) {
      std::printf("\n[%s ERROR] in %s(): %d [ CL No. %d ]\n", me, "kvnCERSub00", rc, NSkvnxCLNo);
      st = -7;
    }
  }
  if (flg != flgBuf) BmFreeArea(flg);
  if (dbg) {
    if (st == 0) {
      BdgSnpLinF("%s Return (*scnLinSPP) = ", pre);
      NSkvnDspScnRg(0, *scnP);
    }
    BdgSnpLinF("\n%s Return Status = %d", pre, st);
  }
  return st == 0 ? 0 : BdgFail(st);
}
