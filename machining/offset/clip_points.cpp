// Points of a scan path between two range ends, and the boundary line record
// of a machining area.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/mch_helpers_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

using Pnt = double[3];

int clpFail(int st, const char* line, int size = 0) {
  if (NSkvnxDbgOff == 0) {
    if (st == -2) {
      std::printf(line, "NSkvnGetClpPT", size);
    } else if (st == -1) {
      std::printf(line, "NSkvnGetClpPT");
    } else {
      std::printf(line, "NSkvnGetClpPT", NSkvnxCLNo);
    }
  }
  return st;
}

// The two end records of opMode; false for a mode outside 1..8.
bool kvnGCPSub00(int opMode, const NSkvnfScnRng* r1, const NSkvnfScnRng* r2,
                 const NSkvnfCLPtInf** st, const NSkvnfCLPtInf** ed) {
  switch (opMode) {
    case 1:
      *st = &r1->rngStS, *ed = &r1->rngEdS;
      return true;
    case 2:
    case 5:
      *st = &r1->rngStS, *ed = &r1->clpStS;
      return true;
    case 3:
    case 6:
      *st = &r1->clpEdS, *ed = &r1->rngEdS;
      return true;
    case 4:
      *st = r1->div == 1 ? &r1->clpStS : &r1->rngStS;
      *ed = r1->div == 1 ? &r1->clpEdS : &r1->rngEdS;
      return true;
    case 7:
      *st = &r1->clpEdS, *ed = &r2->clpStS;
      return true;
    case 8:
      *st = &r1->clpStS, *ed = &r1->clpEdS;
      return true;
    default:
      return false;
  }
}

// Box of a first range (minimum x, y, z then maximum) that is still
// empty: whether its minimum lies at the unset 1.0e9 within DISTANCE.
bool emptyBox(const NSkvnfScnRng* r) {
  const double dist = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
  bool empty = true;
  for (int k = 0; k < 3; ++k) empty = empty && std::fabs(r->boxA[k] - 1.0e9) <= dist;
  return empty;
}

// Sets box b to that of the num points point(0) .. point(num - 1), in
// their order.
template <class Point>
void boxOf(int num, Point point, double* b) {
  const double* p0 = point(0);
  for (int k = 0; k < 3; ++k) b[k] = p0[k], b[3 + k] = p0[k];
  for (int i = 1; i < num; ++i) {
    const double* p = point(i);
    for (int k = 0; k < 3; ++k) {
      if (p[k] < b[k]) b[k] = p[k];
      if (p[k] > b[3 + k]) b[3 + k] = p[k];
    }
  }
}

// The stretch an op mode names: its two ends, the line of their block and
// the first line index s and point count num.
struct Stretch {
  const NSkvnfCLPtInf* st = nullptr;
  const NSkvnfCLPtInf* ed = nullptr;
  const NSkvnfPntsLin* line = nullptr;  // a guide-line point line, or
  NSscnfScnPlyL* ply = nullptr;         // a scan polyline
  int s = 0, num = 0;
  const double* at(int k) const {
    if (k == 0) return st->pntS;
    if (k == num - 1) return ed->pntS;
    return line != nullptr ? line->pntsSP[s + k] : ply->PNTP[s + k].cpntA;
  }
};

// The ends and counts of the stretch on its resolved line (t.line or
// t.ply set); false when a line point it reads does not exist.
bool span(int opMode, const NSkvnfUnCutRng* scn, int areaNo1, int areaNo2, Stretch* t) {
  kvnGCPSub00(opMode, &scn->rngSP[areaNo1], &scn->rngSP[opMode == 7 ? areaNo2 : areaNo1], &t->st,
              &t->ed);
  const int linNum = t->line != nullptr ? t->line->numPnt : t->ply->NPNT;
  const bool hasPts = t->line != nullptr ? t->line->pntsSP != nullptr : t->ply->PNTP != nullptr;
  t->s = static_cast<int>(t->st->par);
  const int e = static_cast<int>(t->ed->par);
  const int f = t->ed->par - e >= 1e-5 ? 1 : 0;
  t->num = e - t->s + 1 + f;
  // Every line point read (s + 1 to e + f - 1) must exist.
  return !(t->num < 2 || t->s < 0 || !hasPts || linNum < t->num || e + f - 1 >= linNum);
}

// The arguments are usable: a mode of 1..8 and the ranges it names.
bool argsOk(int opMode, const NSkvnfUnCutRng* scn, int areaNo1, int areaNo2) {
  return scn != nullptr && scn->rngSP != nullptr && areaNo1 >= 0 && areaNo1 < scn->numRng &&
         opMode >= 1 && opMode <= 8 &&
         (opMode != 7 || (areaNo2 >= 0 && areaNo2 < scn->numRng));
}

// The block of the first range (that of its set clipped end); false when
// neither is set.
bool blockOf(const NSkvnfScnRng* r1, int* blk) {
  if (r1->clpStS.type != 0) return *blk = r1->clpStS.scnBlk, true;
  if (r1->clpEdS.type != 0) return *blk = r1->clpEdS.scnBlk, true;
  return false;
}

}  // namespace

int NSkvnGetClpPT(int opMode, NSkvnfUnCutRng* scn, int areaNo1, int areaNo2, int* numPntP,
                  double (**pntsPP)[3], double* parA) {
  BDG_TRACE(BDG_ID_NSkvnGetClpPT, "NSkvnGetClpPT");
  if (numPntP != nullptr) *numPntP = 0;
  if (pntsPP != nullptr) *pntsPP = nullptr;
  const char* kInput = "\n[%s ERROR] Input Parameter\n";
  // A mode outside 1..8 or a range index outside the ranges is refused
  // before any record is read.
  if (numPntP == nullptr || pntsPP == nullptr || parA == nullptr ||
      !argsOk(opMode, scn, areaNo1, areaNo2)) {
    return clpFail(-1, kInput);
  }
  int blk = 0;
  if (!blockOf(&scn->rngSP[areaNo1], &blk)) {
    return clpFail(-6, "\n[%s ERROR] Scan Area St/Ed Point Not Set [ CL No. %d ]\n");
  }
  if (bdg_trc.snapping() && NSkvnxDbgFlg == 1) {
    BdgSnpLinF("\n%s --- Given Condition ----------", "NSkvnGetClpPT");
    BdgSnpLinF("%s opMode = %d", "NSkvnGetClpPT", opMode);
    BdgSnpLinF("%s areaNo1 = %d / areaNo2 = %d", "NSkvnGetClpPT", areaNo1, areaNo2);
    BdgSnpLinF("%s getBlkNo = %d", "NSkvnGetClpPT", blk);
  }
  // The line of the block: a guide-line point line, or a scan polyline of
  // the scan line (fetched from the store when parked; with PLY_IO its
  // array goes back to the store before return, whatever the outcome).
  Stretch t;
  if (scn->linDatSP != nullptr && scn->numLinDat > 0) {
    if (blk < 0 || blk >= scn->numLinDat) {
      return clpFail(-7, "\n[%s ERROR] Over Guide-Line Block No [ CL No. %d ]\n");
    }
    t.line = &scn->linDatSP[blk];
  } else if (scn->scnLinSP != nullptr) {
    NSscnfScnLin* sl = scn->scnLinSP;
    if (blk < 0 || blk >= sl->numPly || sl->plyA == nullptr) {
      return clpFail(-4, "\n[%s ERROR] Over Scan Block No [ CL No. %d ]\n");
    }
    t.ply = &sl->plyA[blk];
    if (t.ply->PNTP == nullptr && t.ply->NPNT > 0 && NSplbIofPlGtA(t.ply) != 0) {
      return clpFail(-2, "\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", 0);
    }
  } else {
    return 1;
  }
  const bool plyIo = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
  NSscnfScnPlyL* ply = t.ply;
  auto release = [&](int st) {
    if (ply != nullptr && plyIo && ply->PNTP != nullptr && ply->adr.typno > 0) {
      BmFreeArea(ply->PNTP);
      ply->PNTP = nullptr;
    }
    return st;
  };
  const bool ok = span(opMode, scn, areaNo1, areaNo2, &t);
  parA[0] = t.st->par;
  parA[1] = t.ed->par;
  if (!ok) {
    return release(clpFail(-5, "\n[%s ERROR] Over Get Scan Point Number [ CL No. %d ]\n"));
  }
  const int num = t.num;
  auto* pts = static_cast<Pnt*>(
      BmAllocAry(BDG_ID_NSkvnGetClpPT, num, sizeof(Pnt)));
  if (pts == nullptr) {
    return release(clpFail(-2,
                           "\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n",
                           num * static_cast<int>(sizeof(Pnt))));
  }
  for (int k = 0; k < num; ++k) std::memcpy(pts[k], t.at(k), sizeof(Pnt));
  *numPntP = num;
  *pntsPP = pts;
  release(0);
  NSkvnfScnRng* rw = &scn->rngSP[areaNo1];
  if (emptyBox(rw)) boxOf(num, [pts](int k) -> const double* { return pts[k]; }, rw->boxA);
  if (bdg_trc.snapping() && NSkvnxDbgFlg == 1) {
    BdgSnpLinF("\n%s Get Points = ", "NSkvnGetClpPT");
    for (int i = 0; i < num; ++i) {
      BdgSnpLinF("%s (%3d)th = %lf, %lf, %lf", "NSkvnGetClpPT", i, pts[i][0], pts[i][1], pts[i][2]);
    }
    BdgSnpLinF("%s  Return Status: %d", "NSkvnGetClpPT", 0);
  }
  return 0;
}

namespace mch {

bool ClpPtBox(int opMode, NSkvnfUnCutRng* scn, int areaNo1, int areaNo2, double* box,
              PtBoxes* blocks, int numBlk, PtRun* run) {
  int blk = 0;
  if (!BdgTraceQuiet(BDG_ID_NSkvnGetClpPT) || !argsOk(opMode, scn, areaNo1, areaNo2) ||
      !blockOf(&scn->rngSP[areaNo1], &blk)) {
    return false;
  }
  Stretch t;
  if (scn->linDatSP != nullptr && scn->numLinDat > 0) {
    if (blk < 0 || blk >= scn->numLinDat) return false;
    t.line = &scn->linDatSP[blk];
  } else if (scn->scnLinSP != nullptr) {
    const NSscnfScnLin* sl = scn->scnLinSP;
    if (blk < 0 || blk >= sl->numPly || sl->plyA == nullptr) return false;
    t.ply = &sl->plyA[blk];
    // A parked line is fetched by the call, and under PLY_IO a stored one
    // goes back after it: both are the call's to do.
    const bool plyIo = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
    if (t.ply->PNTP == nullptr || (plyIo && t.ply->adr.typno > 0)) return false;
  } else {
    return false;
  }
  if (!span(opMode, scn, areaNo1, areaNo2, &t)) return false;
  NSkvnfScnRng* rw = &scn->rngSP[areaNo1];
  auto at = [&t](int k) { return t.at(k); };
  if (emptyBox(rw)) boxOf(t.num, at, rw->boxA);
  auto fold = [box](const double* q) {
    for (int k = 0; k < 3; ++k) {
      box[k] = std::fmin(box[k], q[k]);
      box[3 + k] = std::fmax(box[3 + k], q[k]);
    }
  };
  for (int k = 0; k < 3; ++k) box[k] = 1.0e9, box[3 + k] = -1.0e9;
  // The ends, and the line's points between them through the block's
  // boxes where they are kept.
  fold(t.at(0));
  const char* base = t.line != nullptr ? reinterpret_cast<const char*>(t.line->pntsSP[0])
                                       : reinterpret_cast<const char*>(t.ply->PNTP[0].cpntA);
  const std::int64_t stride = t.line != nullptr ? static_cast<std::int64_t>(sizeof(Pnt))
                                                : static_cast<std::int64_t>(sizeof(NSplbfPlyLPnt));
  const int n = t.line != nullptr ? t.line->numPnt : t.ply->NPNT;
  bool done = false;
  if (blocks != nullptr && blk < numBlk && t.num > 2) {
    done = PtBoxesFold(&blocks[blk], base, stride, n, t.s + 1, t.s + t.num - 2, box);
  }
  for (int p = 1; !done && p + 1 < t.num; ++p) fold(t.at(p));
  fold(t.at(t.num - 1));
  if (run != nullptr) {
    run->np = t.num;
    run->first = t.st->pntS;
    run->last = t.ed->pntS;
    run->base = base;
    run->stride = stride;
    run->s = t.s;
    run->par[0] = t.st->par;
    run->par[1] = t.ed->par;
    run->ply = t.ply;
    run->boxes = blocks != nullptr && blk < numBlk ? &blocks[blk] : nullptr;
    run->n = n;
  }
  return true;
}

}  // namespace mch

int NSkvnMakBnd00(int numLin, NSkvnfBndLine** bndPP) {
  BDG_TRACE(BDG_ID_NSkvnMakBnd00, "NSkvnMakBnd00");
  if (bndPP != nullptr) *bndPP = nullptr;
  if (bndPP == nullptr || numLin < 0) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", "NSkvnMakBnd00", -1);
    return BdgFail(-1);
  }
  auto* b = static_cast<NSkvnfBndLine*>(
      BmAllocArea(BDG_ID_NSkvnMakBnd00, static_cast<std::int32_t>(sizeof(NSkvnfBndLine))));
  if (b == nullptr) {
    std::printf("\n[%s ERROR(%d)] Memory Alloc\n", "NSkvnMakBnd00", -2);
    return BdgFail(-2);
  }
  b->numLin = numLin;
  b->linSP = nullptr;
  *bndPP = b;
  if (numLin == 0) return 0;
  const std::int64_t bytes = static_cast<std::int64_t>(numLin) * sizeof(NSkvnfUnCutRng);
  if (bytes <= INT32_MAX) {
    b->linSP = static_cast<NSkvnfUnCutRng*>(
        BmAllocAry(BDG_ID_NSkvnMakBnd00, bytes, 1));
  }
  if (b->linSP == nullptr) {
    std::printf("\n[%s ERROR(%d)] Memory Alloc\n", "NSkvnMakBnd00", -3);
    return BdgFail(-3);
  }
  for (int i = 0; i < numLin; ++i) {
    NSkvnfUnCutRng* r = &b->linSP[i];
    std::memset(r, 0, sizeof *r);
    r->scnInf.scnDir = 7;
    r->scnInf.pthPos = -1.0e9;
    for (int k = 0; k < 3; ++k) {
      r->boxA[k] = 1.0e9;
      r->boxA[3 + k] = -1.0e9;
    }
  }
  return 0;
}
