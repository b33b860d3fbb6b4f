// Trace CL of a PITCH area by offset level: the offset lines are level 1;
// each further level clips the uncut ranges by the CL of the level before,
// tidies what is left and traces new CL through it, until a level makes no
// CL or the CLSTOP level is reached.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "common/nscmn.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/corner_steps_internal.h"
#include "machining/clmake/island_reach_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/clmake/wall_sides_internal.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/trace/nskvn_trs.h"
#include "projection/nsprj.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr std::int32_t kRect = 1, kRing = 2, kGuide = 4;
constexpr int kMaxShortLines = 1000;  // short lines in a row before the trace gives up
constexpr char kDbgFile[] = "./path/DebugFile";

std::int32_t areaType() {
  return NSkvnxPrmSet.slvPrmSP != nullptr ? NSkvnxPrmSet.slvPrmSP->areTyp : 0;
}

// The inputs every step of a level needs: the CL paths and uncut regions,
// the offset area data of a RECT or RING area, the boundary lines under
// BOND_HOLD.
bool levelInputs(const NSplbfPthPts* pth, const NSkvnfUnCutRegion* ucr,
                 const NSkvnfOffAreaDat* oad, const NSkvnfBndLine* bnd) {
  const std::int32_t at = areaType();
  return pth != nullptr && ucr != nullptr && ((at != kRect && at != kRing) || oad != nullptr) &&
         (NSkvnxBondHold != 1 || bnd != nullptr);
}

// Making mode of one pass: clip status and offset flag, the smoothing-loop
// index of the debug prefixes, and the CL type the pass makes.
int kvnMTCSub00(int smoothFlg, int sLoop, int* clTypeP) {
  BDG_TRACE(BDG_ID_kvnMTCSub00, "kvnMTCSub00");
  std::int32_t mode = -10;
  *clTypeP = NSkvncCLPitch;
  if (smoothFlg == 1) {
    mode = sLoop == 0 ? -20 : -30;
    *clTypeP = sLoop == 0 ? NSkvncCLWork : NSkvncCLSmooth;
  }
  NSkvnxClipStatus = mode;
  NSkvnxOffSetFlag = mode;
  NSkvnxDbgSCCnt[0] = sLoop;
  return 0;
}

// Drops the last point of a trace line.
void kvnMTLSub01(NSkvnfCLData* t) {
  BDG_TRACE(BDG_ID_kvnMTLSub01, "kvnMTLSub01");
  NSkvnfCLPoint* last = t->clPntSP;
  while (last != nullptr && last->nxtSP != nullptr) last = last->nxtSP;
  if (last == nullptr || last == t->clPntSP) return;
  last->preSP->nxtSP = nullptr;
  BmFreeArea(last);
  --t->numclp;
}

// Sets the use flag of the range end under every point of the short lines.
void kvnMTLSub04(NSkvnfUnCutRegion* ucr, std::uint8_t use, NSkvnfCLData* shorts) {
  BDG_TRACE(BDG_ID_kvnMTLSub04, "kvnMTLSub04");
  for (NSkvnfCLData* t = shorts; t != nullptr; t = t->nxtSP)
    for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP) {
      NSkvnfCLPtInf* e = nullptr;
      if (NSkvnGetRngBD(ucr, p, &e) == 0 && e != nullptr) e->useFlg = use;
    }
}

// Releases a chain of trace lines; *headP becomes null.
void kvnMTLSub05(NSkvnfCLData** headP) {
  BDG_TRACE(BDG_ID_kvnMTLSub05, "kvnMTLSub05");
  for (NSkvnfCLData* t = *headP; t != nullptr;) {
    NSkvnfCLData* n = t->nxtSP;
    NSkvnFreTrsLn(t);
    t = n;
  }
  *headP = nullptr;
}

void append(NSkvnfCLData** headP, NSkvnfCLData** tailP, NSkvnfCLData* t) {
  t->preSP = *tailP;
  t->nxtSP = nullptr;
  if (*tailP != nullptr) (*tailP)->nxtSP = t;
  else *headP = t;
  *tailP = t;
}

// A line of at most 3 points is short when it has one point or its first
// two points are closer than the scan pitch.
bool isShort(const NSkvnfCLData* t) {
  const NSkvnfCLPoint* a = t->clPntSP;
  if (t->numclp <= 1 || a == nullptr || a->nxtSP == nullptr) return true;
  double d2 = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double d = a->nxtSP->clptS.pntS[k] - a->clptS.pntS[k];
    d2 += d * d;
  }
  return d2 < NSkvnxScnPth * NSkvnxScnPth;
}

const char* progressLabel(int clType) {
  switch (clType) {
    case NSkvncCLPitch: return "MAK PITCH  CL";
    case NSkvncCLSmooth: return "MAK SMOOTH CL";
    case NSkvncAddUcrCL: return "ADD HOKAN  CL";
    case NSkvncOfsUcrCL: return "OFS HOKAN  CL";
    case NSkvncCLHalfP: return "ADD HALF-P CL";
    case NSkvncCLWork: return "MAK CS-WRK CL";
    default: return nullptr;
  }
}

// Whether CL info entry c clips the ranges of a pass of the given level and
// CL type under the current clip status.
bool clipsThisPass(const NSkvnfCLInf& c, int level, int clType) {
  switch (NSkvnxClipStatus) {
    case -30: return c.clType == NSkvncCLWork;
    case -40: return c.clPtrSP != nullptr && c.clPtrSP->setNo == -40;
    case -20: return c.clType == NSkvncCLSmooth && c.Lvl == level - 1;
    default: break;
  }
  if (NSkvnxClipStatus == -10 && clType == NSkvncAddUcrCL)
    return c.clType == NSkvncCLSmooth && c.Lvl == level;
  if (NSkvnxClipStatus == -10 && clType == NSkvncOfsUcrCL)
    return (c.clType == NSkvncAddUcrCL || c.clType == NSkvncOfsUcrCL) && c.Lvl == level - 1;
  return c.clType == clType && c.Lvl == level - 1;
}

// Releases a check region that no later step took over.
void dropCheckRegion(NSkvnfUnCutRegion* u, NSkvnfOffAreaDat* o, NSkvnfBndLine* b) {
  if (u != nullptr) NSkvnDelRmnRG(nullptr, u);
  if (o != nullptr) NSkvnClrOffRG(o);
  if (b != nullptr) NSkvnDelBndRG(b);
}

// The CL of one pass clip the region one after the other; the pass keeps
// which lines a CL can pass by and which the CLs changed since the last
// clean, up to the clean after the pass (released on every way out).
struct ClipPassScope {
  trs::ClipPass* pass = nullptr;
  ClipPassScope() = default;
  ClipPassScope(const ClipPassScope&) = delete;
  ClipPassScope& operator=(const ClipPassScope&) = delete;
  ~ClipPassScope() { trs::ClipPassFree(&pass); }
};

// Clips the uncut ranges (and the area and boundary lines that go with
// them) by every CL that clips this pass. 0, or the failure status of
// NSkvnOffSetCL: -8, -4, -5, -11.
int clipByPass(NSkvnfOfsClpArg* arg, int level, int clType, ClipPassScope& scope) {
  static const char me[] = "NSkvnOffSetCL";
  NSkvnfCLInfHed* inf = arg->clInfSP;
  const std::int32_t at = areaType();
  const bool areaLines = arg->oadSP != nullptr && (at == kRect || at == kRing || at == kGuide);
  for (int k = 0; inf != nullptr && k < inf->numCL; ++k) {
    const NSkvnfCLInf& c = inf->clInfA[k];
    if (!clipsThisPass(c, level, clType) || c.clPtrSP == nullptr) continue;
    NSplbfEltPPts* elt = c.clPtrSP;
    // Between two CLs only the clip changes the lines: the clean takes
    // those it changed.
    if (int st = trs::ChkUcr01(arg, &scope.pass); st != 0) {
      std::printf("\n[%s ERROR] in NSkvnChkUcr01(): %d [ CL No. %d ]\n", me, st, NSkvnxCLNo);
      return -8;
    }
    if (int st = trs::MakScnBD(elt, &arg->ucrSP, inf, &scope.pass); st < 0) {
      std::printf("\n[%s ERROR] on NSkvnMakScnBD(): %d\n", me, st);
      return -4;
    }
    // A failed clip of the area lines would leave them half cut: it fails
    // the pass like the other clips (1, no line keeps ranges, is fine).
    if (areaLines) {
      if (int st = NSkvnMakAreBD(elt, &arg->oadSP); st < 0) {
        std::printf("\n[%s ERROR] on NSkvnMakAreBD(): %d\n", me, st);
        return -5;
      }
    }
    if (NSkvnxBondHold == 1) {
      if (int st = NSkvnMakBndBD(elt, arg->bndSP); st != 0) {
        std::printf("\n[%s ERROR] on NSkvnMakBndBD(): %d\n", me, st);
        return -11;
      }
    }
  }
  return 0;
}

}  // namespace

int NSkvnOffSetCL(NSplbfPthPts* pth, NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad,
                  NSkvnfBndLine* bnd, NSkvnfCLInfHed** clInfP, int level, int clType) {
  BDG_TRACE(BDG_ID_NSkvnOffSetCL, "NSkvnOffSetCL");
  static const char me[] = "NSkvnOffSetCL";
  if (!levelInputs(pth, ucr, oad, bnd) || clInfP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  NSkvnfCLInfHed* inf = *clInfP;
  NSkvnfOfsClpArg arg{ucr, pth, oad, bnd, inf, level, clType};
  ClipPassScope scope;
  if (int st = clipByPass(&arg, level, clType, scope); st != 0) return BdgFail(st);
  // The second corner pass gives back by CORNER about the work CL what the
  // first took; across a fold, where the first pass stopped at the contact
  // spacing, that reaches back into what the previous level covers at the
  // pitch, and the smoothed CL would fall behind it. The previous level's
  // CL take that again, as the pitch pass would (on a plane the give-back
  // ends at the pitch already, and only what the sweep's tolerances leave
  // over is taken).
  if (NSkvnxClipStatus == -30 && NSkvnxAreDim == 2) {
    NSkvnxClipStatus = -10;
    const int st = clipByPass(&arg, level, NSkvncCLSmooth, scope);
    NSkvnxClipStatus = -30;
    if (st != 0) return BdgFail(st);
  }
  struct Check {
    const char* name;
    int fail;
  };
  static constexpr Check kChecks[] = {{"NSkvnChkUcr01", -8}, {"NSkvnChkUcr00", -7},
                                      {"NSkvnChkUcr02", -9}, {"NSkvnChkUcr03", -10},
                                      {"NSkvnChkUcr01", -8}};
  // The first clean follows the clip pass: it takes the lines the pass's
  // last CL changed. The other checks may change any line.
  for (int i = 0; i < 5; ++i) {
    int st = 0;
    switch (i) {
      case 0: st = trs::ChkUcr01(&arg, &scope.pass); break;
      case 1: st = NSkvnChkUcr00(&arg); break;
      case 2: st = NSkvnChkUcr02(&arg, inf); break;
      case 3: st = NSkvnChkUcr03(&arg); break;
      default: st = NSkvnChkUcr01(&arg); break;
    }
    if (st != 0) {
      std::printf("\n[%s ERROR] in %s(): %d [ CL No. %d ]\n", me, kChecks[i].name, st, NSkvnxCLNo);
      return BdgFail(kChecks[i].fail);
    }
  }
  return 0;
}

int NSkvnMakTrsLN(int runMode, NSplbfPthPts* pth, NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad,
                  NSkvnfBndLine* bnd, NSkvnfCLInfHed** clInfP, int level, int clType) {
  BDG_TRACE(BDG_ID_NSkvnMakTrsLN, "NSkvnMakTrsLN");
  static const char me[] = "NSkvnMakTrsLN";
  if (!levelInputs(pth, ucr, oad, bnd) || clInfP == nullptr || *clInfP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  NSkvnfCLInfHed* inf = *clInfP;
  int clno = inf->numCL > 0 ? inf->clInfA[inf->numCL - 1].No + 1 : 1;

  // The trace starts nearest to the first point of the first CL of the
  // level before that the pass grows from.
  const double* base = nullptr;
  for (int k = 0; k < inf->numCL && base == nullptr; ++k) {
    const NSkvnfCLInf& c = inf->clInfA[k];
    const bool kind = clType == NSkvncOfsUcrCL
                          ? c.clType == NSkvncAddUcrCL || c.clType == NSkvncOfsUcrCL
                          : c.clType == NSkvncCLPitch || c.clType == NSkvncCLSmooth;
    if (kind && c.Lvl == level - 1 && c.clPtrSP != nullptr && c.clPtrSP->pntsSP != nullptr &&
        c.clPtrSP->numPnt > 0)
      base = c.clPtrSP->pntsSP[0].cpntA;
  }
  if (base == nullptr) {
    std::printf("\n[%s ERROR] Can not Get Trace Base Point\n", me);
    return BdgFail(-11);
  }

  NSkvnfCLData *lines = nullptr, *linesTail = nullptr;
  NSkvnfCLData *shorts = nullptr, *shortsTail = nullptr;
  int numLines = 0, numShort = 0;
  bool divided = false;
  bool converting = false;  // the chain takes the new CL from here on
  auto fail = [&](int st) {
    // A conversion that stopped half way leaves the chain's end unknown.
    if (converting) clm::ChainStep(pth, nullptr, 0, false);
    if (ucr->trsIxSP != nullptr) NSkvnFreTrsIx(ucr);
    kvnMTLSub05(&shorts);
    kvnMTLSub05(&lines);
    return BdgFail(st);
  };
  const char* label = progressLabel(clType);
  for (char more = 1; more == 1;) {
    NSkvnxCLNo = clno;
    if (label != nullptr) NScmnBatPrg(label, 2, clno, level);
    NSkvnfCLData* t = nullptr;
    more = 0;
    const int st = NSkvnTrsScnPT(clno, base[0], base[1], base[2], ucr, oad, bnd, &more, &t, nullptr);
    if (st != 0) {
      if (t != nullptr) NSkvnFreTrsLn(t);
      std::printf("\n[%s ERROR] on NSkvnTrsScnPT(): %d\n", me, st);
      return fail(-5);
    }
    if (t == nullptr) break;  // no candidate left
    if (t->numclp <= 3) {
      if (isShort(t)) {
        append(&shorts, &shortsTail, t);
        if (++numShort > kMaxShortLines) {
          std::printf("\n[%s ERROR] Not Move Trace Point [ CL No. = %d ]\n", me, clno);
          return fail(-4);
        }
        if (more == 1) divided = true;
        continue;
      }
      numShort = 0;
      if (t->numclp == 3) kvnMTLSub01(t);
    }
    append(&lines, &linesTail, t);
    ++numLines;
    ++clno;
    if (more == 1) divided = true;
  }
  // The walks are over: their index of the region's range ends goes before
  // the repair changes the ranges.
  if (ucr->trsIxSP != nullptr) NSkvnFreTrsIx(ucr);
  if (lines == nullptr) {
    kvnMTLSub05(&shorts);
    return 0;
  }

  // Ranges under the short lines stay out of the repair.
  kvnMTLSub04(ucr, 0, shorts);
  int st = NSkvnRepTrsLN(runMode, pth, inf, ucr, bnd, &numLines, &lines);
  kvnMTLSub04(ucr, 1, shorts);
  kvnMTLSub05(&shorts);
  if (st != 0) {
    std::printf("\n[%s ERROR] on NSkvnRepTrsLN(): %d\n", me, st);
    return fail(-6);
  }
  // The new CL go after the chain's last element; the run keeps it, and
  // hears of the paths the conversion and the check add and take out.
  NSplbfEltPPts* lastElt = clm::ChainTail(pth);
  const int entries0 = inf->numCL, paths0 = pth->numEltPPts;
  converting = true;
  if ((st = NSkvnCnvTrsCL(runMode, pth, ucr, level, clType, clInfP, &lines, &lastElt)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnCnvTrsCL(): %d\n", me, st);
    return fail(-7);
  }
  const int entries1 = (*clInfP)->numCL, paths1 = pth->numEltPPts;
  if ((st = NSkvnSetGrpID(level, ucr, *clInfP)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnSetGrpID(): %d\n", me, st);
    return fail(-12);
  }
  // The conversion drops lines of two points that add nothing; when it
  // dropped them all there is nothing left to check.
  if (areaType() != kGuide && divided && lines != nullptr) {
    NSplbfPthPts* p = pth;
    if ((st = NSkvnChkTrsCL(&lines, ucr, &p, &lastElt, *clInfP)) != 0) {
      std::printf("\n[%s ERROR] on NSkvnChkTrsCL(): %d\n", me, st);
      return fail(-9);
    }
  }
  const int entries2 = (*clInfP)->numCL, paths2 = pth->numEltPPts;
  clm::ChainStep(pth, lastElt, entries1 - entries2,
                 entries1 - entries0 == paths1 - paths0 && entries1 - entries2 == paths1 - paths2);
  kvnMTLSub05(&lines);
  // The level is whole: its sides on walls move to the pitch before the
  // next level clips by it.
  if ((st = clm::WallSidesToPitch(bdg_trc.id(), ucr, *clInfP, level, clType)) != 0) {
    std::printf("\n[%s ERROR] on WallSidesToPitch(): %d\n", me, st);
    return BdgFail(-13);
  }
  // Its corners between two walls then reach the crease the walls meet in.
  if ((st = clm::WallCorners(bdg_trc.id(), ucr, *clInfP, level, clType)) != 0) {
    std::printf("\n[%s ERROR] on WallCorners(): %d\n", me, st);
    return BdgFail(-13);
  }
  return 0;
}

int NSkvnClpTrsOP(NSplbfPthPts* pth, NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad,
                  NSkvnfBndLine* bnd, NSkvnfCLInfHed** clInfP, int level1, int level2,
                  int clType) {
  BDG_TRACE(BDG_ID_NSkvnClpTrsOP, "NSkvnClpTrsOP");
  static const char me[] = "NSkvnClpTrsOP";
  if (!levelInputs(pth, ucr, oad, bnd) || clInfP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  int st = NSkvnOffSetCL(pth, ucr, oad, bnd, clInfP, level1, clType);
  if (st == 0 && level2 != level1 && level2 >= 0)
    st = NSkvnOffSetCL(pth, ucr, oad, bnd, clInfP, level2, clType);
  if (st != 0) {
    std::printf("\n[%s ERROR] on NSkvnOffSetCL(): %d [ CL No. %d ]\n", me, st, NSkvnxCLNo);
    return BdgFail(-4);
  }
  const int before = *clInfP != nullptr ? (*clInfP)->numCL : 0;
  if ((st = NSkvnMakTrsLN(0, pth, ucr, oad, bnd, clInfP, level1, clType)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnMakTrsLN(): %d [ CL No. %d ]\n", me, st, NSkvnxCLNo);
    return BdgFail(-5);
  }
  return (*clInfP != nullptr ? (*clInfP)->numCL : 0) == before ? 1 : 0;
}

namespace {

constexpr char kTrsMe[] = "NSkvnMakTrsCL";

// What the levels of one NSkvnMakTrsCL call share.
struct TrsRun {
  NSkvnfUnCutRegion* ucr = nullptr;
  NSplbfEltPPts* ofsPth = nullptr;
  NSkvnfOffAreaDat* oad = nullptr;
  NSkvnfBndLine* bnd = nullptr;
  NSplbfPthPts** pthP = nullptr;
  NSkvnfCLInfHed** infP = nullptr;
  NSplbfPthPts* pth = nullptr;
  int sLoop = -1;      // the smoothing loop in work, for the messages
  bool judge = true;   // the branch judgement runs at the end
};

// Level 1: the offset lines, each its own CL. 0, -8 or -7.
int FirstLevel(TrsRun& r) {
  const char* me = kTrsMe;
  const int baseType = NSkvnxCSmoothFlg == 1 ? NSkvncCLSmooth : NSkvncCLPitch;
  NSplbfEltPPts* last = clm::ChainTail(r.pth);
  for (NSplbfEltPPts* e = r.ofsPth; e != nullptr;) {
    NSplbfEltPPts* next = e->nextSP;
    e->nextSP = nullptr;
    if (int st = NSkvnAddCLLst(r.pthP, last, e); st != 0) {
      e->nextSP = next;  // the offset lines not taken stay chained
      std::printf("\n[%s STOP] on NSkvnAddCLLst(): %d [ CL No. = %d, Level: %d ]\n", me, st,
                  NSkvnxCLNo, NSkvnxOfsLvl);
      return -8;
    }
    last = e;
    if (int st = NSkvnMkCLInfo(r.infP, 1, baseType, nullptr, e); st != 0) {
      std::printf("\n[%s STOP] on NSkvnMkCLInfo(): %d [ CL No. = %d, Level: %d, S-Loop: %d ]\n",
                  me, st, NSkvnxCLNo, NSkvnxOfsLvl, r.sLoop);
      clm::ChainStep(r.pth, e, 0, false);
      return -7;
    }
    clm::ChainTailIs(r.pth, e);
    e = next;
  }
  return 0;
}

// The clipped and traced CL of one level, once per smoothing loop; *cont
// 0 when a loop made no new CL. 0, -4 or -13.
int LevelTrace(TrsRun& r, int level, int* cont) {
  const char* me = kTrsMe;
  const int nLoop = NSkvnxCSmoothFlg == 1 ? 2 : 1;
  *cont = 1;
  for (r.sLoop = 0; r.sLoop < nLoop; ++r.sLoop) {
    int clType = NSkvncCLPitch;
    kvnMTCSub00(NSkvnxCSmoothFlg, r.sLoop, &clType);
    NSkvnxOfsLvl = level;
    const int st = NSkvnClpTrsOP(r.pth, r.ucr, r.oad, r.bnd, r.infP, level, level, clType);
    if (st < 0) {
      std::printf("\n[%s ERROR] on NSkvnClpTrsOP(): %d [ CL No. %d, Level: %d, S-Loop: %d ]\n",
                  me, st, NSkvnxCLNo, NSkvnxOfsLvl, r.sLoop);
      return -4;
    }
    if (st == 1) *cont = 0;
    if (r.sLoop == 1) {
      if (int rc = NSkvnDelCLLst(NSkvncCLWork, r.pth, *r.infP, level); rc != 0) {
        std::printf(
            "\n[%s ERROR] on NSkvnDelCLLst(): %d [ CL No. = %d, Level: %d, S-Loop: %d ]\n", me,
            rc, NSkvnxCLNo, NSkvnxOfsLvl, r.sLoop);
        return -13;
      }
    }
  }
  r.sLoop = -1;
  return 0;
}

// Half-pitch and additional CL where the level left material. 0, or -5,
// -9, -12, -6, -14.
int HalfPitchSteps(TrsRun& r, int level);

// The half-pitch steps, then half-pitch CL in what is still farther than
// half the pitch from every CL beside the CL those steps examined (the
// entries below firstNew not examined before; firstNew the first entry
// the level made): the strips where the CL of a level part, round the
// inner corners of an area and beside its holes, which the half-pitch CL
// of the CL without children leave.
int HalfPitch(TrsRun& r, int level, int firstNew) {
  const char* me = kTrsMe;
  std::uint8_t* cand = nullptr;
  if (firstNew > 0) {
    cand = static_cast<std::uint8_t*>(BmAllocAry(BDG_ID_NSkvnMakTrsCL, firstNew, 1));
    if (cand == nullptr) {
      std::printf("\n[%s ERROR] BmAllocArea is NULL [ CL No. %d, Level: %d ]\n", me, NSkvnxCLNo,
                  level);
      return -14;
    }
    for (int k = 0; k < firstNew; ++k) cand[k] = (*r.infP)->clInfA[k].mark == 1 ? 0 : 1;
  }
  int st = HalfPitchSteps(r, level);
  // With CORNER ON the additional and offset CL fill what the smoothed
  // levels leave, but not beside the open rows of a RECT area. A GUIDE
  // area is left out: there the step breaks the strips along a pocket's
  // wall edges into many short CL.
  const std::int32_t at = areaType();
  if (st == 0 && at != kGuide && (NSkvnxCSmoothFlg != 1 || at == kRect)) {
    NSkvnxOffSetFlag = -40;
    if (int rc = NSkvnMakGapHfp(r.pth, r.ucr, r.oad, r.bnd, r.infP, level, firstNew, cand);
        rc != 0) {
      std::printf("\n[%s ERROR] on NSkvnMakGapHfp(): %d [ CL No. %d, Level: %d ]\n", me, rc,
                  NSkvnxCLNo, level);
      st = -6;
    }
  }
  if (cand != nullptr) BmFreeArea(cand);
  return st;
}

int HalfPitchSteps(TrsRun& r, int level) {
  const char* me = kTrsMe;
  NSkvnfUnCutRegion* chkUcr = nullptr;
  NSkvnfOffAreaDat* chkOad = nullptr;
  NSkvnfBndLine* chkBnd = nullptr;
  if (NSkvnxCSmoothFlg == 1) {
    NSkvnxOffSetFlag = -50;
    const int st =
        NSkvnMakHknCL(r.pth, r.ucr, r.oad, r.bnd, r.infP, level, &chkUcr, &chkOad, &chkBnd);
    if (st < 0 && st != -5) {
      dropCheckRegion(chkUcr, chkOad, chkBnd);
      std::printf("\n[%s ERROR] on NSkvnMakHknCL(): %d [ CL No. %d, Level: %d, S-Loop: %d ]\n",
                  me, st, NSkvnxCLNo, NSkvnxOfsLvl, r.sLoop);
      return -5;
    }
  } else {
    NSkvnxOffSetFlag = -40;
    const int st = NSkvnSrhHfpCL(level, r.pth, *r.infP);
    if (st < 0) {
      std::printf("\n[%s STOP] on NSkvnSrhHfpCL(): %d [ CL No. = %d, Level: %d, S-Loop: %d ]\n",
                  me, st, NSkvnxCLNo, NSkvnxOfsLvl, r.sLoop);
      return -9;
    }
    if (st == 0) {
      if (int rc = NSkvnMkChkUcr(r.ucr, r.oad, r.bnd, &chkUcr, &chkOad, &chkBnd); rc != 0) {
        dropCheckRegion(chkUcr, chkOad, chkBnd);
        std::printf(
            "\n[%s ERROR] on NSkvnMkChkUcr(): %d [ CL No. = %d, Level: %d, S-Loop: %d ]\n", me,
            rc, NSkvnxCLNo, NSkvnxOfsLvl, r.sLoop);
        return -12;
      }
    }
  }
  if (chkUcr != nullptr) {
    NSkvnxOffSetFlag = -40;
    // The half-pitch step releases the check region.
    if (int st = NSkvnMakHfpCL(r.pth, chkUcr, chkOad, chkBnd, r.infP, level); st != 0) {
      std::printf("\n[%s ERROR] on NSkvnMakHfpCL(): %d [ CL No. %d, Level: %d, S-Loop: %d ]\n",
                  me, st, NSkvnxCLNo, NSkvnxOfsLvl, r.sLoop);
      return -6;
    }
  } else {
    dropCheckRegion(nullptr, chkOad, chkBnd);
  }
  return 0;
}

// The inner loop of a 3D RING area (`from`) as the tool reaches the
// island when the area data holds the island as read (`island`): laid for
// an upright flat or bull-nose end, slid towards the island
// (clm::IslandLoop); for a ball, taken round the island's corners
// (clm::BallCorners). *out the loop's points, taken into `held`, and box
// (minima, then maxima) widened by them; else `from` as it is. 0; -2
// memory; -9 a drop failed.
int OwnReach(const NSkvnfPntsLin& from, const NSkvnfPntsLin* island, BmAreaSet* held,
             NSkvnfPntsLin* out, double* box) {
  *out = from;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double flat = mch::FlatTipRadius();
  const bool ball = cal != nullptr && cal->ctTlSetSP != nullptr &&
                    cal->ctTlSetSP->tltyp == NSPRJ_BALL && cal->toolRad > 0.0;
  if (island == nullptr || island->numPnt < 3 || island->pntsSP == nullptr || cal == nullptr ||
      !(flat > 0.0 || ball))
    return 0;
  const clm::IslandLoopIn in{island->pntsSP, island->numPnt, flat, cal->tol, from.pntsSP, from.numPnt};
  double(*pts)[3] = nullptr;
  int count = from.numPnt;
  const int st =
      flat > 0.0
          ? clm::IslandLoop(BDG_ID_NSkvnMakTrsCL, in, clm::DropRunTool, nullptr, &pts, &count)
          : clm::BallCorners(BDG_ID_NSkvnMakTrsCL, in, cal->toolRad, clm::DropRunTool, nullptr,
                             &pts, &count);
  if (st != 0) {
    std::printf("\n[%s ERROR] on %s(): %d [ CL No. %d ]\n", kTrsMe,
                flat > 0.0 ? "IslandLoop" : "BallCorners", st, NSkvnxCLNo);
    return st == -1 ? -2 : -9;
  }
  if (pts == nullptr) return 0;
  if (!held->Keep(pts)) {
    BmFreeArea(pts);
    return -2;
  }
  for (int k = 0; k < count; ++k) {
    for (int c = 0; c < 3; ++c) {
      box[c] = std::fmin(box[c], pts[k][c]);
      box[3 + c] = std::fmax(box[3 + c], pts[k][c]);
    }
  }
  // Only the points go on: the line's flags and data are per point as laid.
  out->numPnt = count;
  out->flgP = nullptr;
  out->iDatP = nullptr;
  out->dDatP = nullptr;
  out->pntsSP = pts;
  return 0;
}

// Line l of the assist line `ast` as a CL of level `level`, walked round
// to its first point again (`walk`), a 3D RING's inner loop by the tool's
// own reach round the island (`reach`), a child of CL `parent` in group
// `grp` (FarSide). 0; -2 memory; -7 or -8 as the CL of the first level.
int SideCL(TrsRun& r, int level, const NSkvnfUnCutRng* ast, int l, bool walk, bool reach,
           std::int32_t parent, std::int32_t grp) {
  const char* me = kTrsMe;
  NSkvnfPntsLin lin = ast->linDatSP[l];
  if (lin.numPnt < 2 || lin.pntsSP == nullptr) return 0;
  // A 3D RING's inner loop by the tool's own reach round the island.
  BmAreaSet held{BDG_ID_NSkvnMakTrsCL};
  double box[6] = {ast->boxA[0], ast->boxA[1], ast->boxA[2], ast->boxA[3], ast->boxA[4], ast->boxA[5]};
  if (reach) {
    if (const int st = OwnReach(lin, r.oad->offPntsSP, &held, &lin, box); st != 0) return st;
  }
  // The outline is walked round to its first point again.
  const bool close = walk && (lin.pntsSP[0][0] != lin.pntsSP[lin.numPnt - 1][0] ||
                               lin.pntsSP[0][1] != lin.pntsSP[lin.numPnt - 1][1]);
  const int n = lin.numPnt + (close ? 1 : 0);
  auto* pts = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(BDG_ID_NSkvnMakTrsCL, n, sizeof(NSplbfPlyLPnt)));
  auto* e = static_cast<NSplbfEltPPts*>(BmCAllocAry(BDG_ID_NSkvnMakTrsCL, 1, sizeof(NSplbfEltPPts)));
  if (pts == nullptr || e == nullptr) {
    if (pts != nullptr) BmFreeArea(pts);
    if (e != nullptr) BmFreeArea(e);
    std::printf("\n[%s ERROR] BmAllocArea is NULL [ CL No. %d, Level: %d ]\n", me, NSkvnxCLNo,
                level);
    return -2;
  }
  // Points as the base line's: flags of a cut point, tool centre and touch
  // the line's tool centre.
  for (int k = 0; k < n; ++k) mch::PlainCutPoint(lin.pntsSP[k % lin.numPnt], &pts[k]);
  mch::InitCLPath(e, n, pts);
  e->setNo = 1;
  for (int c = 0; c < 3; ++c) {
    e->boxAA[c][0] = box[c];
    e->boxAA[c][1] = box[3 + c];
  }
  // Numbered after the last CL made, a child of `parent`.
  std::int32_t no = 0;
  for (int k = 0; *r.infP != nullptr && k < (*r.infP)->numCL; ++k)
    no = std::max(no, (*r.infP)->clInfA[k].No);
  e->typnum = no + 1;
  NSplbfEltPPts* last = clm::ChainTail(r.pth);
  if (int st = NSkvnAddCLLst(r.pthP, last, e); st != 0) {
    BmFreeArea(pts);
    BmFreeArea(e);
    std::printf("\n[%s STOP] on NSkvnAddCLLst(): %d [ CL No. = %d, Level: %d ]\n", me, st,
                NSkvnxCLNo, level);
    return -8;
  }
  if (int st = NSkvnMkCLInfo(r.infP, level, NSkvncCLPitch, nullptr, e); st != 0) {
    std::printf("\n[%s STOP] on NSkvnMkCLInfo(): %d [ CL No. = %d, Level: %d, S-Loop: %d ]\n",
                me, st, NSkvnxCLNo, level, r.sLoop);
    clm::ChainStep(r.pth, e, 0, false);
    return -7;
  }
  clm::ChainTailIs(r.pth, e);
  NSkvnfCLInf& c = (*r.infP)->clInfA[(*r.infP)->numCL - 1];
  c.preId = parent;
  c.grpId = grp;
  return 0;
}

// The far side of a RECT area cut from one side only (the assist line), the
// inner loop of a RING area offset from its outline only (the assist line,
// closed), or the outline of a GUIDE area (its assist line, closed), as the
// area's last CL, on level `level`. The levels grow from the base line or
// the guide at the pitch and trace what is left at the pitch from the CL
// before, never along the area's lines. A ball reaches a RECT's far side
// from within the pitch of it, but the flat of a flat or bull-nose end,
// whose touch the area is laid for, leaves the band between its last level
// and the far side, and the band between the outline and the passes that
// run beside it. A RING's last level can lie anywhere up to a pitch off its
// inner loop (the level that would come next falls onto the island), and
// the half-pitch CL beside it, cut into small pieces and slivers along the
// loop, are left out as the pockets between cuts are: the band beside the
// loop would keep up to the pitch's full cusp, so every tool runs the loop
// (a ball's taken round the island's corners, where the island as read
// is held: one inner loop). Passes that meet a GUIDE area's outline at a shallow
// angle end up to the pitch over the angle's sine apart along it and leave
// wedges beside it, and the outline's corners, for every tool: the ball
// gets its outline too. A part of an MD area is laid as a RECT from its
// guide, its outline beyond the guide as the far side, and gets it alike.
// On a 5-axis path a RECT's points are ball centres as every CL's, and the
// end stands square to the posture at their touch; a GUIDE or RING area's
// loop is laid on 3-axis paths only. The lines of a 2D area bound the
// tool's centre, and a one-sided 2D RECT's far side is the last place its
// centre may stand: there the levels, spaced in plan round what stands in
// their way, can lag behind the far side until the level that would reach
// it falls past it but for a stub, up to a pitch short of it, and an end
// whose flat reaches less than the pitch beside its centre (a ball) would
// leave the band; such an end runs the far side itself as the last CL.
// A 2D GUIDE area's outline bounds the centre alike, and its passes meet
// it at a shallow angle as a 3D GUIDE's do: every tool runs it as well.
// A 2D RING's inner loop bounds the centre too, and its levels, clipped
// by it, end at it as short pieces joined by links along it: a flat or
// bull-nose end on a 3-axis path, whose rim cuts up a slope past the
// loop's side, runs the loop itself as the last CL so that the side's
// strip is cut.
// A RING round several islands has an inner loop round each: every one
// is run so (SideCL).
// 0; -2 memory; -7 or -8 as the CL of the first level.
int FarSide(TrsRun& r, int level) {
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  const bool guide = areaType() == kGuide;
  const bool ring = areaType() == kRing;
  const double flatR = mch::FlatTipRadius();
  const bool rect2d = NSkvnxAreDim == 1 && areaType() == kRect && NSkvnxOfstSideFlg == 1 &&
                      flatR < NSkvnxPthPch;
  const bool guide2d = NSkvnxAreDim == 1 && guide && slv != nullptr && slv->pthAxis != 5;
  const bool ring2d = NSkvnxAreDim == 1 && ring && NSkvnxOfstSideFlg == 1 && flatR > 0.0 &&
                      slv != nullptr && slv->pthAxis != 5;
  if (!rect2d && !guide2d && !ring2d && ((areaType() != kRect && !guide && !ring) || NSkvnxAreDim != 2 ||
                  (!guide && NSkvnxOfstSideFlg != 1) ||
                  ((guide || ring) && (slv == nullptr || slv->pthAxis == 5)) ||
                  (!guide && !ring && flatR <= 0.0)))
    return 0;
  if (r.oad == nullptr) return 0;
  if (ring && NSkvnxAreDim == 2 && !(flatR > 0.0) &&
      (r.oad->offPntsSP == nullptr || r.oad->offPntsSP->pntsSP == nullptr))
    return 0;
  const NSkvnfUnCutRng* ast = r.oad->astLinSP;
  if (ast == nullptr || ast->numLinDat < 1 || ast->linDatSP == nullptr) return 0;
  // Numbered after the last CL made and a child of it, every inner loop of
  // a RING round several islands alike.
  std::int32_t parent = 0, grp = 1;
  if (*r.infP != nullptr && (*r.infP)->numCL > 0) {
    parent = (*r.infP)->clInfA[(*r.infP)->numCL - 1].No;
    grp = (*r.infP)->clInfA[(*r.infP)->numCL - 1].grpId;
  }
  const int lines = ring ? ast->numLinDat : 1;
  for (int l = 0; l < lines; ++l) {
    const bool reach = ring && NSkvnxAreDim == 2;
    if (const int st = SideCL(r, level, ast, l, guide || ring, reach, parent, grp); st != 0)
      return st;
  }
  return 0;
}

// The levels: the offset lines, then level after level until one makes no
// CL or the CLSTOP level is reached. 0, 999 (a stop) or a failure status.
int TraceLevels(TrsRun& r) {
  const char* me = kTrsMe;
  int st = FirstLevel(r);
  if (st != 0) return st;
  if (NSkvnxDbgMode == 0 && NSkvnxCLStop == 1) {
    r.judge = false;
    return 999;
  }
  // The first entries of the level before and of the one before that.
  int prevFirst = 0, prevPrevFirst = 0;
  for (int level = 2;; ++level) {
    int cont = 1;
    const int firstNew = *r.infP != nullptr ? (*r.infP)->numCL : 0;
    if ((st = LevelTrace(r, level, &cont)) != 0) return st;
    if ((st = HalfPitch(r, level, firstNew)) != 0) return st;
    // The turns of the level before, now that the CL on both sides of
    // them are made.
    if ((st = clm::CornerSteps(*r.infP, prevFirst, firstNew, prevPrevFirst, r.ucr)) != 0) {
      std::printf("\n[%s ERROR] on CornerSteps(): %d [ CL No. %d, Level: %d ]\n", me, st,
                  NSkvnxCLNo, level);
      return -6;
    }
    prevPrevFirst = prevFirst;
    prevFirst = firstNew;
    if ((st = NSkvnReMakUcr(1, r.ucr, r.oad, r.bnd)) != 0) {
      std::printf("\n[%s ERROR] on NSkvnReMakUcr(): %d [ CL No. = %d, Level: %d, S-Loop: %d ]\n",
                  me, st, NSkvnxCLNo, NSkvnxOfsLvl, r.sLoop);
      return -10;
    }
    if (NSkvnxCLStop > 1 && NSkvnxCLStop == level) {
      std::printf("\n[%s STOP] Now CL No = %d [ Stop No = %d, Level: %d ]\n", me, NSkvnxCLNo,
                  level, NSkvnxCLStop);
      return 999;
    }
    if (cont != 1) return FarSide(r, level + 1);
  }
}

}  // namespace

int NSkvnMakTrsCL(NSkvnfUnCutRegion* ucr, NSplbfEltPPts* ofsPth, NSkvnfOffAreaDat* oad,
                  NSkvnfBndLine* bnd, NSplbfPthPts** pthP, NSkvnfCLInfHed** infP) {
  BDG_TRACE(BDG_ID_NSkvnMakTrsCL, "NSkvnMakTrsCL");
  static const char* const me = kTrsMe;
  NSkvnxOfsLvl = 1;
  TrsRun r;
  const std::int32_t at = areaType();
  if (ucr == nullptr || ofsPth == nullptr || pthP == nullptr || infP == nullptr ||
      ((at == kRect || at == kRing) && oad == nullptr) || (NSkvnxBondHold == 1 && bnd == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d, Level: %d, S-Loop: %d ]\n", me,
                NSkvnxCLNo, NSkvnxOfsLvl, r.sLoop);
    return BdgFail(-1);
  }
  if (*pthP == nullptr) {
    if (int st = NSkvnAddCLLst(pthP, nullptr, nullptr); st != 0) {
      std::printf("\n[%s STOP] on NSkvnAddCLLst(): %d [ CL No. = %d, Level: %d ]\n", me, st,
                  NSkvnxCLNo, NSkvnxOfsLvl);
      return BdgFail(-8);
    }
  }
  r.ucr = ucr;
  r.ofsPth = ofsPth;
  r.oad = oad;
  r.bnd = bnd;
  r.pthP = pthP;
  r.infP = infP;
  NSplbfPthPts* pth = r.pth = *pthP;
  int status = 0;
  {
    // The levels keep the chain's end and its match with the list.
    clm::ChainRun chain(pth, infP);
    status = TraceLevels(r);
  }

  // End steps, on every path once the CL paths exist.
  if (pth->eltPPtsSP != nullptr) {
    pth->eltPPtsSP->pntdir = 1;
    pth->eltPPtsSP->islflg = 1;
  }
  if (r.judge && *infP != nullptr) {
    if (int st = NSkvnJdgDivCL(*infP); st != 0) {
      std::printf("\n[%s ERROR] on NSkvnJdgDivCL(): %d [ CL No. = %d, Level: %d, S-Loop: %d ]\n",
                  me, st, NSkvnxCLNo, NSkvnxOfsLvl, r.sLoop);
      if (status >= 0) status = -11;
    }
  }
  if (NSkvnxDbgMode == 0) {
    if (int st = NSkvnWrDbgDat(ucr, pth->eltPPtsSP, oad, bnd, *infP, NSkvnxCLStop, kDbgFile);
        st != 0) {
      // The debug data file is an aid to reading the run: a level whose
      // file cannot be written (no ./path/) keeps its CL.
      std::printf("\n[%s ERROR] on NSkvnWrDbgDat(): %d [ CL No. = %d, Level: %d ]\n", me, st,
                  NSkvnxCLNo, NSkvnxOfsLvl);
    }
  }
  return status < 0 ? BdgFail(status) : status;
}
