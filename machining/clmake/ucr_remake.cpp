// Re-making of the uncut regions for the next offset level: deleted ranges
// leave the range arrays of the uncut region, the area lines and the
// boundary lines, and (on request) the clipped ends of every range become
// its ends.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"

namespace {

using Rng = NSkvnfScnRng;

int areaType() { return NSkvnxPrmSet.slvPrmSP != nullptr ? NSkvnxPrmSet.slvPrmSP->areTyp : 0; }
bool rectOrRing() { return areaType() == 1 || areaType() == 2; }

// The area lines after the base line: the assist line and the area assist
// lines, as many as the area has lines beyond the first.
int areaLines(NSkvnfOffAreaDat* oad, NSkvnfUnCutRng* out[3]) {
  NSkvnfUnCutRng* all[3] = {oad->astLinSP, oad->arAstLinSA[0], oad->arAstLinSA[1]};
  int n = 0;
  for (int i = 0; i < 3 && i < oad->numLine - 1; ++i)
    if (all[i] != nullptr) out[n++] = all[i];
  return n;
}

// Compacts one record: deleted ranges (type 5) removed, the others
// renumbered; no array is left when none remains. 0; -1 no record; -3 the
// array could not be shrunk.
int kvnRMUSub02(NSkvnfUnCutRng* scn) {
  BDG_TRACE(BDG_ID_kvnRMUSub02, "kvnRMUSub02");
  if (scn == nullptr) return -1;
  bool any = false;
  for (int i = 0; i < scn->numRng && scn->rngSP != nullptr; ++i)
    if (scn->rngSP[i].type != NSkvncRngDel) any = true;
  if (!any) {
    if (scn->rngSP != nullptr) BmFreeArea(scn->rngSP);
    scn->rngSP = nullptr;
    scn->numRng = 0;
    return 0;
  }
  for (int i = 0; i < scn->numRng;) {
    Rng* r = scn->rngSP;
    if (r[i].type != NSkvncRngDel) {
      ++i;
      continue;
    }
    const int n = scn->numRng;
    std::memmove(&r[i], &r[i + 1], static_cast<std::size_t>(n - i - 1) * sizeof *r);
    scn->numRng = n - 1;
    void* s = BmReallocAry(r, n - 1, sizeof *r);
    if (s == nullptr) return -3;
    scn->rngSP = static_cast<Rng*>(s);
  }
  for (int i = 0; i < scn->numRng; ++i) scn->rngSP[i].clpStS.no = scn->rngSP[i].clpEdS.no = i;
  return 0;
}

// Compacts n records. 0; -1 no records; -2 a record failed.
int kvnRMUSub03(NSkvnfUnCutRng* recs, int n) {
  BDG_TRACE(BDG_ID_kvnRMUSub03, "kvnRMUSub03");
  if (recs == nullptr && n > 0) return -1;
  for (int i = 0; i < n; ++i)
    if (recs[i].numRng > 0 && kvnRMUSub02(&recs[i]) != 0) return -2;
  return 0;
}

// The x and y scan lines of the uncut region.
int kvnRMUSub00(NSkvnfUnCutRegion* ucr) {
  BDG_TRACE(BDG_ID_kvnRMUSub00, "kvnRMUSub00");
  if (ucr == nullptr) return -1;
  if (kvnRMUSub03(ucr->xScnSP, ucr->xScnSP != nullptr ? ucr->numScnX : 0) != 0) return -2;
  if (kvnRMUSub03(ucr->yScnSP, ucr->yScnSP != nullptr ? ucr->numScnY : 0) != 0) return -3;
  return 0;
}

// The area lines after the base line.
int kvnRMUSub01(NSkvnfOffAreaDat* oad) {
  BDG_TRACE(BDG_ID_kvnRMUSub01, "kvnRMUSub01");
  if (oad == nullptr) return -1;
  NSkvnfUnCutRng* lines[3];
  const int n = areaLines(oad, lines);
  for (int i = 0; i < n; ++i)
    if (kvnRMUSub03(lines[i], 1) != 0) return -2;
  return 0;
}

// The boundary lines.
int kvnRMUSub04(NSkvnfBndLine* bnd) {
  BDG_TRACE(BDG_ID_kvnRMUSub04, "kvnRMUSub04");
  if (bnd == nullptr) return -1;
  return kvnRMUSub03(bnd->linSP, bnd->linSP != nullptr ? bnd->numLin : 0) != 0 ? -2 : 0;
}

// Rebases one record: the clipped ends of every range become its ends. 0;
// 1 no range (success); -1 no record.
int kvnCUBSub02(NSkvnfUnCutRng* scn) {
  BDG_TRACE(BDG_ID_kvnCUBSub02, "kvnCUBSub02");
  if (scn == nullptr) return -1;
  if (scn->numRng <= 0 || scn->rngSP == nullptr) return 1;
  for (int i = 0; i < scn->numRng; ++i) {
    Rng& r = scn->rngSP[i];
    NSkvnfCLPtInf* ends[2] = {&r.clpStS, &r.clpEdS};
    for (int e = 0; e < 2; ++e) {
      ends[e]->type = e + 1;
      ends[e]->clip = 1;
      ends[e]->trcIdx = 0;
      ends[e]->trcFlg = 0;
      ends[e]->lin = -1;
    }
    r.rngStS = r.clpStS;
    r.rngEdS = r.clpEdS;
    r.div = 0;
    r.clip = 0;
    r.wrkFlg = 0;
  }
  return 0;
}

// Rebases n records. 0; -2 a record failed.
int rebaseAll(NSkvnfUnCutRng* recs, int n) {
  for (int i = 0; recs != nullptr && i < n; ++i)
    if (kvnCUBSub02(&recs[i]) < 0) return -2;
  return 0;
}

int kvnCUBSub00(NSkvnfUnCutRegion* ucr) {
  BDG_TRACE(BDG_ID_kvnCUBSub00, "kvnCUBSub00");
  if (ucr == nullptr) return -1;
  if (rebaseAll(ucr->xScnSP, ucr->numScnX) != 0) return -2;
  return rebaseAll(ucr->yScnSP, ucr->numScnY) != 0 ? -3 : 0;
}

int kvnCUBSub01(NSkvnfOffAreaDat* oad) {
  BDG_TRACE(BDG_ID_kvnCUBSub01, "kvnCUBSub01");
  if (oad == nullptr) return -1;
  NSkvnfUnCutRng* lines[3];
  const int n = areaLines(oad, lines);
  for (int i = 0; i < n; ++i)
    if (kvnCUBSub02(lines[i]) < 0) return -2;
  return 0;
}

int kvnCUBSub03(NSkvnfBndLine* bnd) {
  BDG_TRACE(BDG_ID_kvnCUBSub03, "kvnCUBSub03");
  if (bnd == nullptr) return -1;
  return rebaseAll(bnd->linSP, bnd->numLin);
}

// The inputs that the area type and BOND_HOLD require are given.
bool inputOk(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd) {
  return ucr != nullptr && (!rectOrRing() || oad != nullptr) && (NSkvnxBondHold != 1 || bnd != nullptr);
}

int stepFailed(const char* me, const char* step, int st, int ret) {
  std::printf("\n[%s ERROR] on %s(): %d\n", me, step, st);
  return ret;
}

}  // namespace

int NSkvnChgUcrBD(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd) {
  BDG_TRACE(BDG_ID_NSkvnChgUcrBD, "NSkvnChgUcrBD");
  static const char me[] = "NSkvnChgUcrBD";
  if (!inputOk(ucr, oad, bnd)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  if (const int st = kvnCUBSub00(ucr); st != 0) return stepFailed(me, "kvnCUBSub00", st, -4);
  if (areaType() != 3 && oad != nullptr)
    if (const int st = kvnCUBSub01(oad); st != 0) return stepFailed(me, "kvnCUBSub01", st, -5);
  if (NSkvnxBondHold == 1)
    if (const int st = kvnCUBSub03(bnd); st != 0) return stepFailed(me, "kvnCUBSub03", st, -6);
  return 0;
}

int NSkvnReMakUcr(int flag, NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd) {
  BDG_TRACE(BDG_ID_NSkvnReMakUcr, "NSkvnReMakUcr");
  static const char me[] = "NSkvnReMakUcr";
  if (!inputOk(ucr, oad, bnd)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  const bool dbg = NSkvnxDbgMode == 0 && bdg_trc.snapping();
  if (dbg) {
    (void)NSkvnDspStr00(ucr);
    if (oad != nullptr) (void)NSkvnDspStr09(oad);
  }
  if (const int st = kvnRMUSub00(ucr); st != 0) return stepFailed(me, "kvnRMUSub00", st, -4);
  if (rectOrRing())
    if (const int st = kvnRMUSub01(oad); st != 0) return stepFailed(me, "kvnRMUSub01", st, -5);
  if (NSkvnxBondHold == 1)
    if (const int st = kvnRMUSub04(bnd); st != 0) return stepFailed(me, "kvnRMUSub04", st, -7);
  if (flag == 1) {
    if (const int st = NSkvnChgUcrBD(ucr, oad, bnd); st != 0) {
      std::printf("\n[%s ERROR] on NSkvnChgUcrBD(): %d\n", me, st);
      return -6;
    }
  }
  if (dbg) {
    (void)NSkvnDspStr00(ucr);
    if (oad != nullptr) (void)NSkvnDspStr09(oad);
    (void)NSkvnDmpUcrFL(0, ucr, "ReMakeUCR");
  }
  return 0;
}
