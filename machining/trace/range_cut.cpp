// Cutting of the clip ranges of one scan block out of the ranges of a scan
// path data record: a range loses its start side, its end side, a middle
// stretch (split in two) or all of it (deleted).
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_index_internal.h"

namespace {

constexpr std::int32_t kUid = 78194;

// The array grown by one range after index j, which is copied there.
int splitAt(NSkvnfUnCutRng* scn, int j) {
  const std::int64_t n = static_cast<std::int64_t>(scn->numRng) + 1;
  const std::int64_t bytes = n * static_cast<std::int64_t>(sizeof(NSkvnfScnRng));
  auto* a = bytes <= INT32_MAX
                ? static_cast<NSkvnfScnRng*>(BmAllocAry(kUid, bytes, 1))
                : nullptr;
  if (a == nullptr) {
    std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n",
                "NSkvnClpUcrOP", static_cast<int>(bytes > INT32_MAX ? -1 : bytes));
    return -2;
  }
  trsix::Edited();
  for (std::int64_t i = 0; i < n; ++i) clp::EmptyRange(&a[i]);
  for (int i = 0; i <= j; ++i) a[i] = scn->rngSP[i];
  a[j + 1] = scn->rngSP[j];
  for (int i = j + 1; i < scn->numRng; ++i) a[i + 1] = scn->rngSP[i];
  BmFreeArea(scn->rngSP);
  scn->rngSP = a;
  scn->numRng = static_cast<std::int32_t>(n);
  return 0;
}

}  // namespace

int NSkvnClpUcrOP(NSkvnfUnCutRng** scnP, int blk, int n, NSkvnfScnRng* rngA,
                  const std::int32_t* cntFlgP) {
  BDG_TRACE(78194, "NSkvnClpUcrOP");
  static const char me[] = "NSkvnClpUcrOP";
  if (scnP == nullptr || *scnP == nullptr || rngA == nullptr || cntFlgP == nullptr || n < 0) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  NSkvnfUnCutRng* scn = *scnP;
  const bool dbg = trs::DbgOn(bdg_trc);
  char pre[64] = "";
  if (dbg) trs::DbgPre(pre, me);
  if (dbg) BdgSnpLinF("%s (*scnLinSPP) = " BDG_ADR ", [%d Range]", pre, BdgAdr(scn), n);
  const double tol = 0.7 * clp::Dist();
  const double tol2 = tol * tol;
  for (int i = 0; i < n; ++i) {
    if (cntFlgP[i] == 1) continue;
    NSkvnfScnRng& c = rngA[i];
    if (dbg) BdgSnpLinF("\n%s ----> Clip (%2d)th Range: (%d))", pre, i, c.clpStS.no);
    for (int j = 0; j < scn->numRng; ++j) {
      NSkvnfScnRng& r = scn->rngSP[j];
      if (r.type == NSkvncRngDel || clp::Blk(r) != blk) continue;
      if (dbg) BdgSnpLinF("%s Clip Judge -> iR / jR = %d / %d", pre, i, j);
      // Ends within one scan-point step and the tolerance snap onto the
      // range's ends, so that the sweep leaves no slivers.
      if (std::fabs(r.clpStS.par - c.clpStS.par) < 1.001 &&
          zqDist2(3, r.clpStS.pntS, c.clpStS.pntS) < tol2) {
        c.clpStS = r.clpStS;
      }
      if (std::fabs(r.clpEdS.par - c.clpEdS.par) < 1.001 &&
          zqDist2(3, r.clpEdS.pntS, c.clpEdS.pntS) < tol2) {
        c.clpEdS = r.clpEdS;
      }
      if (c.clpStS.par > r.clpEdS.par || c.clpEdS.par < r.clpStS.par) continue;
      const bool stDiff = std::fabs(c.clpStS.par - r.clpStS.par) >= 0.001 ||
                          zqDist2(3, c.clpStS.pntS, r.clpStS.pntS) > tol2;
      const bool edDiff = std::fabs(c.clpEdS.par - r.clpEdS.par) >= 0.001 ||
                          zqDist2(3, c.clpEdS.pntS, r.clpEdS.pntS) > tol2;
      if (dbg) {
        BdgSnpLinF("%s === Pre Clip Range =====", pre);
        BdgSnpLinF("%s (*scnLinSPP)->numrng = %d", pre, scn->numRng);
        BdgSnpLinF("%s chkResA = %d / %d", pre, stDiff ? 1 : 0, edDiff ? 1 : 0);
        BdgSnpLinF("%s Cut Rang Par  = %lf, %lf", pre, c.clpStS.par, c.clpEdS.par);
        BdgSnpLinF("%s Scan Rang Par = %lf, %lf", pre, r.clpStS.par, r.clpEdS.par);
      }
      int kind;
      if (stDiff && edDiff) {
        if (splitAt(scn, j) != 0) return BdgFail(-2);
        NSkvnfScnRng& a = scn->rngSP[j];
        NSkvnfScnRng& b = scn->rngSP[j + 1];
        b.clpStS = c.clpEdS;
        a.clpEdS = c.clpStS;
        a.div = b.div = 1;
        a.clip = b.clip = 1;
        kind = 6;
      } else if (stDiff) {
        r.clpEdS = c.clpStS;
        r.clip = 1;
        kind = 5;
      } else if (edDiff) {
        r.clpStS = c.clpEdS;
        r.clip = 1;
        kind = 4;
      } else {
        r.type = NSkvncRngDel;
        r.clip = 1;
        kind = 1;
      }
      if (dbg) BdgSnpLinF("%s === Post Clip Range =====[trsID: %d]", pre, kind);
      break;
    }
  }
  if (dbg) {
    BdgSnpLinF("%s New Un Cut Region", pre);
    NSkvnDspScnRg(0, scn);
  }
  return 0;
}
