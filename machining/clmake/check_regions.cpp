// Check regions: the parts of the ranges that the clipping of an offset
// level cut away, gathered into an uncut region, offset area data and
// boundary lines of their own; the half-pitch and additional CL made in them.
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/island_reach_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/nskvn_out.h"
#include "projection/nsprj.h"
#include "projection/whole_tool_drop.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr std::int32_t kRect = 1, kRing = 2, kClose = 3, kGuide = 4;

std::int32_t areaType() {
  return NSkvnxPrmSet.slvPrmSP != nullptr ? NSkvnxPrmSet.slvPrmSP->areTyp : 0;
}

void fail(const char* me, const char* sub, int st) {
  std::printf("\n[%s ERROR] on %s(): %d\n", me, sub, st);
}

// Whether range i has a divided neighbour in the same scan block: the one
// before it (kvnJCOSub00) or after it (kvnJCOSub01). 0 with *hasP; -1 input.
int dividedNeighbour(const NSkvnfUnCutRng* scn, int i, int step, int* hasP) {
  const int j = i + step;
  *hasP = 0;
  if (j < 0 || j >= scn->numRng) return 0;
  const NSkvnfScnRng& a = scn->rngSP[i];
  const NSkvnfScnRng& b = scn->rngSP[j];
  *hasP = b.div == 1 && b.clpStS.scnBlk == a.clpStS.scnBlk ? 1 : 0;
  return 0;
}
int kvnJCOSub00(const NSkvnfUnCutRng* scn, int i, int* hasP) {
  if (scn == nullptr || hasP == nullptr) return BdgFail(-1);
  return dividedNeighbour(scn, i, -1, hasP);
}
int kvnJCOSub01(const NSkvnfUnCutRng* scn, int i, int* hasP) {
  if (scn == nullptr || hasP == nullptr) return BdgFail(-1);
  return dividedNeighbour(scn, i, 1, hasP);
}

// Appends the check range a..b to scn, whose array has room for it: type
// 3, its other counts and flags 0, clip 1 in all four ends, the box of the
// two points.
void kvnMCUSub03(NSkvnfUnCutRng* scn, const NSkvnfCLPtInf& a, const NSkvnfCLPtInf& b) {
  BDG_TRACE(BDG_ID_kvnMCUSub03, "kvnMCUSub03");
  NSkvnfScnRng& r = scn->rngSP[scn->numRng++];
  r.type = 3;
  r.clip = r.div = r.numCut = r.wrkFlg = r.word = 0;
  r.rngStS = r.clpStS = a;
  r.rngEdS = r.clpEdS = b;
  r.rngStS.clip = r.rngEdS.clip = r.clpStS.clip = r.clpEdS.clip = 1;
  for (int k = 0; k < 3; ++k) {
    r.boxA[k] = a.pntS[k] < b.pntS[k] ? a.pntS[k] : b.pntS[k];
    r.boxA[3 + k] = a.pntS[k] > b.pntS[k] ? a.pntS[k] : b.pntS[k];
  }
}

// A copy of n point lines with their per-point arrays. 0; -4 memory (nothing
// left allocated).
int kvnMCUSub05(int n, const NSkvnfPntsLin* src, NSkvnfPntsLin** outP) {
  BDG_TRACE(BDG_ID_kvnMCUSub05, "kvnMCUSub05");
  *outP = nullptr;
  if (n <= 0 || src == nullptr) return 0;
  auto* d = static_cast<NSkvnfPntsLin*>(BmAllocAry(bdg_trc.id(), n, sizeof(NSkvnfPntsLin)));
  if (d == nullptr) return BdgFail(-4);
  std::memset(d, 0, static_cast<std::size_t>(n) * sizeof *d);
  bool ok = true;
  auto dup = [&](const void* s, std::int64_t elsz, int cnt) -> void* {
    if (s == nullptr || cnt <= 0 || !ok) return nullptr;
    void* p = BmAllocAry(bdg_trc.id(), cnt, elsz);
    if (p == nullptr) return ok = false, nullptr;
    std::memcpy(p, s, static_cast<std::size_t>(cnt * elsz));
    return p;
  };
  for (int i = 0; i < n && ok; ++i) {
    const int m = src[i].numPnt;
    d[i].numPnt = m;
    d[i].flgP = static_cast<std::int32_t*>(dup(src[i].flgP, 4, m));
    d[i].iDatP = static_cast<std::int32_t*>(dup(src[i].iDatP, 4, m));
    d[i].dDatP = static_cast<double*>(dup(src[i].dDatP, 8, m));
    d[i].pntsSP = static_cast<double(*)[3]>(dup(src[i].pntsSP, 24, m));
  }
  if (!ok) {
    for (int i = 0; i < n; ++i) {
      void* arr[4] = {d[i].flgP, d[i].iDatP, d[i].dDatP, d[i].pntsSP};
      for (void* p : arr) if (p != nullptr) BmFreeArea(p);
    }
    BmFreeArea(d);
    return BdgFail(-4);
  }
  *outP = d;
  return 0;
}

// Fills dst with the check ranges of src and takes over src's scan line,
// scan info and (copyLin) its point lines. 0; -1 input; -2 judgement; -3
// append; -4 point lines.
int kvnMCUSub02(NSkvnfUnCutRng* src, NSkvnfUnCutRng* dst, bool copyLin) {
  BDG_TRACE(BDG_ID_kvnMCUSub02, "kvnMCUSub02");
  if (src == nullptr || dst == nullptr || dst->numRng != 0) return BdgFail(-1);
  // Each range gives at most one check range a side: the array is made
  // once for them all, in place of growing by one range per check range,
  // and cut to what was used.
  const int room = src->rngSP != nullptr && src->numRng > 0 ? 2 * src->numRng : 0;
  NSkvnfScnRng* const old = dst->rngSP;
  if (room > 0) {
    auto* a = static_cast<NSkvnfScnRng*>(BmAllocAry(BDG_ID_NSkvnGetMemRG, room, sizeof(NSkvnfScnRng)));
    if (a == nullptr) return BdgFail(-3);
    dst->rngSP = a;
  }
  // An array that took no range leaves the record's own as it was.
  auto settle = [&]() {
    if (room == 0) return;
    if (dst->numRng == 0) {
      BmFreeArea(dst->rngSP);
      dst->rngSP = old;
      return;
    }
    if (old != nullptr) BmFreeArea(old);
    if (dst->numRng < room) {
      auto* a = static_cast<NSkvnfScnRng*>(BmReallocAry(dst->rngSP, dst->numRng, sizeof(NSkvnfScnRng)));
      if (a != nullptr) dst->rngSP = a;
    }
  };
  for (int i = 0; i < room / 2; ++i) {
    const NSkvnfScnRng& r = src->rngSP[i];
    for (int side = 0; side < 2; ++side) {
      int typ = 0;
      const int jc = NSkvnJdgClpOP(src, r.clpStS.scnBlk, i, side, &typ);
      if (jc < 0) return settle(), BdgFail(-2);
      if (jc == 1 || (typ == 7 && side == 0)) continue;
      // A deleted range is cut away once, whole: its end side adds nothing.
      if (typ == 4 && side == 1) continue;
      switch (typ) {
        case 2:
        case 5:
          kvnMCUSub03(dst, r.rngStS, r.clpStS);
          break;
        case 3:
        case 6:
          kvnMCUSub03(dst, r.clpEdS, r.rngEdS);
          break;
        case 4:
          kvnMCUSub03(dst, r.rngStS, r.rngEdS);
          break;
        case 7:
          // The gap up to the next range; the last range of a line has
          // none, and what was cut after its end is taken as for a range
          // that is not divided.
          kvnMCUSub03(dst, r.clpEdS, i + 1 < src->numRng ? src->rngSP[i + 1].clpStS : r.rngEdS);
          break;
        default:
          return settle(), BdgFail(-2);
      }
    }
  }
  settle();
  dst->scnLinSP = src->scnLinSP;
  dst->scnInf = src->scnInf;
  dst->numLinDat = 0;
  dst->linDatSP = nullptr;
  if (copyLin) {
    if (kvnMCUSub05(src->numLinDat, src->linDatSP, &dst->linDatSP) != 0) return BdgFail(-4);
    if (dst->linDatSP != nullptr) dst->numLinDat = src->numLinDat;
  }
  dst->wrk = 1;
  for (int k = 0; k < 3; ++k) dst->boxA[k] = 1.0e9, dst->boxA[3 + k] = -1.0e9;
  for (int i = 0; i < dst->numRng; ++i) {
    for (int k = 0; k < 3; ++k) {
      if (dst->rngSP[i].boxA[k] < dst->boxA[k]) dst->boxA[k] = dst->rngSP[i].boxA[k];
      if (dst->rngSP[i].boxA[3 + k] > dst->boxA[3 + k]) dst->boxA[3 + k] = dst->rngSP[i].boxA[3 + k];
    }
  }
  return 0;
}

bool hasRanges(const NSkvnfUnCutRng* s) { return s != nullptr && s->numRng > 0; }

// The check uncut region of src. 0; -1 input; -2 the region or a record.
int kvnMCUSub00(NSkvnfUnCutRegion* src, NSkvnfUnCutRegion** outP) {
  BDG_TRACE(BDG_ID_kvnMCUSub00, "kvnMCUSub00");
  if (src == nullptr || *outP != nullptr) return BdgFail(-1);
  if (NSkvnMakUcr00(src->id, src->xScnNoA, src->yScnNoA, outP) != 0) return BdgFail(-2);
  NSkvnfUnCutRegion* d = *outP;
  NSkvnfUnCutRng* sA[2] = {src->xScnSP, src->yScnSP};
  NSkvnfUnCutRng* dA[2] = {d->xScnSP, d->yScnSP};
  const int nA[2] = {src->numScnX < d->numScnX ? src->numScnX : d->numScnX,
                     src->numScnY < d->numScnY ? src->numScnY : d->numScnY};
  for (int dir = 0; dir < 2; ++dir) {
    for (int i = 0; sA[dir] != nullptr && dA[dir] != nullptr && i < nA[dir]; ++i) {
      if (!hasRanges(&sA[dir][i])) continue;
      if (int st = kvnMCUSub02(&sA[dir][i], &dA[dir][i], false); st != 0) return BdgFail(st);
    }
  }
  return 0;
}

NSkvnfUnCutRng* areaLine(NSkvnfOffAreaDat* d, int l) {
  return l == 0 ? d->basLinSP : l == 1 ? d->astLinSP : d->arAstLinSA[l >= 3 ? 1 : 0];
}

// The check offset area data of src: its area lines after the base line.
// Copies the guide table of a GUIDE area into the empty one of dst: the
// cells the guide passes through and its points, which the trace of CL in
// the check region asks as it does in the area. 0; -4 memory (dst's table
// is then left as complete as it got, for the release of the check region).
int copyGuideTable(const NSkvnfGudCrs* src, NSkvnfGudCrs* dst, std::int32_t uid) {
  if (src == nullptr || dst == nullptr) return 0;
  if (src->gudpassPP != nullptr && src->row > 0) {
    dst->gudpassPP = static_cast<std::int32_t**>(BmAllocAry(uid, src->row, sizeof(std::int32_t*)));
    if (dst->gudpassPP == nullptr) return -4;
    dst->row = src->row;
    dst->column = src->column;
    for (std::int32_t i = 0; i < src->row; ++i) {
      dst->gudpassPP[i] = nullptr;
      if (src->gudpassPP[i] == nullptr || src->column <= 0) continue;
      dst->gudpassPP[i] =
          static_cast<std::int32_t*>(BmAllocAry(uid, src->column, sizeof(std::int32_t)));
      if (dst->gudpassPP[i] == nullptr) return -4;
      std::memcpy(dst->gudpassPP[i], src->gudpassPP[i],
                  static_cast<std::size_t>(src->column) * sizeof(std::int32_t));
    }
  }
  if (src->gudPntSP != nullptr && src->numGudPnt > 0) {
    dst->gudPntSP = static_cast<double(*)[3]>(BmAllocAry(uid, src->numGudPnt, sizeof *src->gudPntSP));
    if (dst->gudPntSP == nullptr) return -4;
    std::memcpy(dst->gudPntSP, src->gudPntSP,
                static_cast<std::size_t>(src->numGudPnt) * sizeof *src->gudPntSP);
    dst->numGudPnt = src->numGudPnt;
  }
  return 0;
}

int kvnMCUSub01(NSkvnfOffAreaDat* src, NSkvnfOffAreaDat** outP) {
  BDG_TRACE(BDG_ID_kvnMCUSub01, "kvnMCUSub01");
  if (src == nullptr || *outP != nullptr) return BdgFail(-1);
  if (NSkvnMakIniOA(src->arType, src->numLine, outP) != 0) return BdgFail(-2);
  if (src->arType == kGuide) {
    if (int st = copyGuideTable(src->gudCrsSP, (*outP)->gudCrsSP, bdg_trc.id());
        st != 0) return BdgFail(st);
  }
  for (int l = 1; l < src->numLine; ++l) {
    NSkvnfUnCutRng* s = areaLine(src, l);
    if (!hasRanges(s)) continue;
    // With copies of their point lines, as the boundary lines: an area line
    // has no scan line, and without its points the CL that clip the check
    // region would find nothing on it (a RECT's far side beside the passes'
    // ends would stay whole, and the CL traced there stop short of it).
    if (int st = kvnMCUSub02(s, areaLine(*outP, l), true); st != 0) return BdgFail(st);
  }
  return 0;
}

// The check boundary lines of src, with copies of their point lines.
int kvnMCUSub04(NSkvnfBndLine* src, NSkvnfBndLine** outP) {
  BDG_TRACE(BDG_ID_kvnMCUSub04, "kvnMCUSub04");
  if (src == nullptr || *outP != nullptr) return BdgFail(-1);
  if (NSkvnMakBnd00(src->numLin, outP) != 0) return BdgFail(-2);
  for (int l = 0; l < src->numLin; ++l) {
    if (int st = kvnMCUSub02(&src->linSP[l], &(*outP)->linSP[l], true); st != 0) {
      return BdgFail(st);
    }
  }
  return 0;
}

// Resets every range of scn to a fresh one over its ends before clipping.
void freshRanges(NSkvnfUnCutRng* scn) {
  for (int i = 0; scn != nullptr && scn->rngSP != nullptr && i < scn->numRng; ++i) {
    NSkvnfScnRng& r = scn->rngSP[i];
    r.type = 3;
    r.div = 0;
    r.wrkFlg = 0;
    r.rngStS.clip = r.rngEdS.clip = 1;
    r.clpStS = r.rngStS;
    r.clpEdS = r.rngEdS;
  }
}

// Resets every range of the check region. 0; -1 no uncut region.
int kvnMHCSub00(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd) {
  BDG_TRACE(BDG_ID_kvnMHCSub00, "kvnMHCSub00");
  if (ucr == nullptr) return BdgFail(-1);
  for (int i = 0; ucr->xScnSP != nullptr && i < ucr->numScnX; ++i) freshRanges(&ucr->xScnSP[i]);
  for (int i = 0; ucr->yScnSP != nullptr && i < ucr->numScnY; ++i) freshRanges(&ucr->yScnSP[i]);
  for (int l = 1; oad != nullptr && l < oad->numLine; ++l) freshRanges(areaLine(oad, l));
  for (int l = 0; bnd != nullptr && bnd->linSP != nullptr && l < bnd->numLin; ++l) {
    freshRanges(&bnd->linSP[l]);
  }
  return 0;
}


#ifndef NDEBUG
// Whether the two ends hold the same values, bit for bit.
bool sameEnd(const NSkvnfCLPtInf& a, const NSkvnfCLPtInf& b) {
  auto bits = [](const double* x, const double* y, int n) {
    return std::memcmp(x, y, static_cast<std::size_t>(n) * sizeof(double)) == 0;
  };
  return a.no == b.no && a.type == b.type && a.clip == b.clip && a.koshi == b.koshi &&
         a.trcIdx == b.trcIdx && a.trcFlg == b.trcFlg && a.useFlg == b.useFlg &&
         a.scnBlk == b.scnBlk && a.clipCLNo == b.clipCLNo && a.trsPntSP == b.trsPntSP &&
         bits(&a.par, &b.par, 1) && bits(a.pntS, b.pntS, 3) && bits(a.dblA, b.dblA, 3) &&
         bits(&a.clippar, &b.clippar, 1) && a.lin == b.lin;
}

// The debug build checks that resetting the ranges of a check region just
// made would change none of them, and stops the program on one it would.
void checkFresh(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd) {
  auto check = [](const NSkvnfUnCutRng* scn) {
    for (int i = 0; scn != nullptr && scn->rngSP != nullptr && i < scn->numRng; ++i) {
      const NSkvnfScnRng& r = scn->rngSP[i];
      if (r.type != 3 || r.div != 0 || r.wrkFlg != 0 || r.rngStS.clip != 1 ||
          r.rngEdS.clip != 1 || !sameEnd(r.clpStS, r.rngStS) || !sameEnd(r.clpEdS, r.rngEdS)) {
        std::fprintf(stderr, "\n### NSkvnMakGapHfp: a check range made not fresh\n");
        std::abort();
      }
    }
  };
  for (int i = 0; ucr->xScnSP != nullptr && i < ucr->numScnX; ++i) check(&ucr->xScnSP[i]);
  for (int i = 0; ucr->yScnSP != nullptr && i < ucr->numScnY; ++i) check(&ucr->yScnSP[i]);
  for (int l = 1; oad != nullptr && l < oad->numLine; ++l) check(areaLine(oad, l));
  for (int l = 0; bnd != nullptr && bnd->linSP != nullptr && l < bnd->numLin; ++l) {
    check(&bnd->linSP[l]);
  }
}
#endif

// Drops the ranges of scn shorter than len: what is left of them lies
// within the pitch allowance of the CL already made.
void dropSlivers(NSkvnfUnCutRng* scn, double len) {
  for (int i = 0; scn != nullptr && scn->rngSP != nullptr && i < scn->numRng; ++i) {
    NSkvnfScnRng& r = scn->rngSP[i];
    if (r.type == NSkvncRngDel) continue;
    double d2 = 0.0;
    for (int k = 0; k < 3; ++k) {
      const double d = r.clpEdS.pntS[k] - r.clpStS.pntS[k];
      d2 += d * d;
    }
    if (d2 < len * len) r.type = NSkvncRngDel;
  }
}

void dropSlivers(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, double len) {
  for (int i = 0; ucr->xScnSP != nullptr && i < ucr->numScnX; ++i) dropSlivers(&ucr->xScnSP[i], len);
  for (int i = 0; ucr->yScnSP != nullptr && i < ucr->numScnY; ++i) dropSlivers(&ucr->yScnSP[i], len);
  for (int l = 1; oad != nullptr && l < oad->numLine; ++l) dropSlivers(areaLine(oad, l), len);
}

// Whether some CL examined at this level (cand[k] != 0) was left without a
// half-pitch clip although its children need not cover all beside it: a
// CL that later CL name as parent, or an open CL of a RECT or RING area.
bool partlyCovered(const NSkvnfCLInfHed* h, int firstNew, const std::uint8_t* cand) {
  const std::int32_t at = areaType();
  auto asked = [&](const NSkvnfCLInf& c, int k) {
    return cand[k] != 0 && c.clType != NSkvncCLHalfP && c.clPtrSP != nullptr;
  };
  // Only the entries after the first one asked about can name it.
  int first = 0;
  while (first < firstNew && first < h->numCL && !asked(h->clInfA[first], first)) ++first;
  const clm::ParentNamers named(h, first);
  for (int k = first; k < firstNew && k < h->numCL; ++k) {
    const NSkvnfCLInf& c = h->clInfA[k];
    if (!asked(c, k)) continue;
    if (named.NamedAfter(k, c.No)) return true;
    if ((at == kRect || at == kRing) && c.clPtrSP->opnflg != 1) return true;
  }
  return false;
}

// The plane a CL's loop (its end joined to its start) runs round: its
// centroid c and two unit axes u, v square to the normal of Newell's sums.
// ok false where the points enclose no area.
struct LoopPlane {
  double c[3] = {0.0, 0.0, 0.0}, u[3] = {0.0, 0.0, 0.0}, v[3] = {0.0, 0.0, 0.0};
  bool ok = false;
};

LoopPlane loopPlane(const NSplbfEltPPts* e) {
  LoopPlane pl;
  const int n = e->numPnt;
  double nm[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < n; ++i) {
    const double* a = e->pntsSP[i].cpntA;
    const double* b = e->pntsSP[(i + 1) % n].cpntA;
    nm[0] += (a[1] - b[1]) * (a[2] + b[2]);
    nm[1] += (a[2] - b[2]) * (a[0] + b[0]);
    nm[2] += (a[0] - b[0]) * (a[1] + b[1]);
    for (int k = 0; k < 3; ++k) pl.c[k] += a[k] / n;
  }
  const double len = zqLen3(nm);
  if (!(len > 1.0e-12)) return pl;
  for (double& x : nm) x /= len;
  pl.u[std::fabs(nm[0]) < 0.9 ? 0 : 1] = 1.0;
  const double un = zqDot3(pl.u, nm);
  for (int k = 0; k < 3; ++k) pl.u[k] -= un * nm[k];
  const double ul = zqLen3(pl.u);
  for (double& x : pl.u) x /= ul;
  pl.v[0] = nm[1] * pl.u[2] - nm[2] * pl.u[1];
  pl.v[1] = nm[2] * pl.u[0] - nm[0] * pl.u[2];
  pl.v[2] = nm[0] * pl.u[1] - nm[1] * pl.u[0];
  pl.ok = true;
  return pl;
}

// Coordinates of point i of e in the loop's plane.
void inPlane(const NSplbfEltPPts* e, const LoopPlane& pl, int i, double* s, double* t) {
  double d[3];
  for (int k = 0; k < 3; ++k) d[k] = e->pntsSP[i].cpntA[k] - pl.c[k];
  *s = zqDot3(d, pl.u), *t = zqDot3(d, pl.v);
}

// Whether (s, t) lies inside the loop of e in its plane (crossings counted).
bool insideLoop(const NSplbfEltPPts* e, const LoopPlane& pl, double s, double t) {
  bool in = false;
  const int n = e->numPnt;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    double si = 0.0, ti = 0.0, sj = 0.0, tj = 0.0;
    inPlane(e, pl, i, &si, &ti);
    inPlane(e, pl, j, &sj, &tj);
    if ((ti > t) != (tj > t) && s < si + (t - ti) * (sj - si) / (tj - ti)) in = !in;
  }
  return in;
}

// Whether point q lies within `reach` of a CL of the entries below `from`
// (a CL whose points are not at hand counts as reaching).
bool reachedByCL(const NSkvnfCLInfHed* inf, int from, const double* q, double reach) {
  const double r2 = reach * reach;
  for (int k = 0; k < from && k < inf->numCL; ++k) {
    const NSplbfEltPPts* c = inf->clInfA[k].clPtrSP;
    if (c == nullptr || c->numPnt < 1) continue;
    bool away = false;
    for (int a = 0; a < 3; ++a)
      away = away || q[a] < c->boxAA[a][0] - reach || q[a] > c->boxAA[a][1] + reach;
    if (away) continue;
    if (c->pntsSP == nullptr) return true;
    if (zqDist2(3, q, c->pntsSP[0].cpntA) <= r2) return true;
    for (int i = 0; i + 1 < c->numPnt; ++i) {
      const double* p0 = c->pntsSP[i].cpntA;
      const double* p1 = c->pntsSP[i + 1].cpntA;
      double d[3], w[3];
      for (int a = 0; a < 3; ++a) d[a] = p1[a] - p0[a], w[a] = q[a] - p0[a];
      const double l2 = zqDot3(d, d);
      const double f = l2 > 0.0 ? std::clamp(zqDot3(w, d) / l2, 0.0, 1.0) : 0.0;
      for (int a = 0; a < 3; ++a) w[a] -= f * d[a];
      if (zqDot3(w, w) <= r2) return true;
    }
  }
  return false;
}

// Drops the m probes (plan places, see IslandDrop) and tells whether the
// ball's touch T at one of them lies farther than sqrt(R^2 + reach^2) from
// every CL of the entries below `from`, R the ball's offset radius
// (|centre - T|): on a plane the same as its centre lying farther than
// reach from them. At a crease the nearest centre may stand on the other
// face's sheet, near by the centre spacing but leaving more at T. A probe
// that touches nothing, or a failed drop, counts as reached.
bool touchBeyond(const NSkvnfCLInfHed* inf, int from, NSplbfPlyLPnt* probe, int m, double reach,
                 clm::IslandDrop drop, void* ctx) {
  if (m <= 0 || drop(ctx, m, probe) != 0) return false;
  for (int k = 0; k < m; ++k) {
    const NSplbfPlyLPnt& q = probe[k];
    if (q.zchgflg != 1) continue;
    const double r2 = zqDist2(3, q.cpntA, q.tpntA);
    if (!reachedByCL(inf, from, q.tpntA, std::sqrt(reach * reach + r2))) return true;
  }
  return false;
}

// Drops the CL from entry `from` on whose box spans less than `span` in
// every direction: the corners of a trace between scan lines leave small
// pockets a little beyond half the pitch, which such CL would reach only
// at the price of a pick feed each. But a CL whose pocket holds a point
// farther than `reach` (when not negative) from the CL before it is kept:
// there the pocket would be left deeper than the pitch allows (the wedge
// between two passes that meet a RECT's far side at a slant). 0, or -1
// when the removal failed.
int dropSmallCL(NSplbfPthPts* pth, NSkvnfCLInfHed* inf, int from, double span, double reach) {
  bool any = false;
  for (int k = from; k < inf->numCL; ++k) {
    NSkvnfCLInf& c = inf->clInfA[k];
    const NSplbfEltPPts* e = c.clPtrSP;
    if (e == nullptr || e->pntsSP == nullptr || e->numPnt < 1) continue;
    double lo[3] = {1.0e9, 1.0e9, 1.0e9}, hi[3] = {-1.0e9, -1.0e9, -1.0e9};
    for (int i = 0; i < e->numPnt; ++i) {
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], e->pntsSP[i].cpntA[a]);
        hi[a] = std::max(hi[a], e->pntsSP[i].cpntA[a]);
      }
    }
    if (hi[0] - lo[0] >= span || hi[1] - lo[1] >= span || hi[2] - lo[2] >= span) continue;
    if (reach >= 0.0 && clm::PocketBeyond(inf, from, e, reach, clm::DropRunTool, nullptr)) continue;
    // Taken out as the work CL of a level of their own.
    c.clType = NSkvncCLWork;
    c.Lvl = -1;
    any = true;
  }
  return any ? NSkvnDelCLLst(NSkvncCLWork, pth, inf, -1) : 0;
}

// The least box span of a half-pitch CL made where levels part: the pitch,
// and for a ball of radius r no less than what keeps the pocket such a CL
// would cut (its span and a pitch beyond it, w) within TOLERANCE: a pocket
// of width w between cuts leaves a cusp of about w * w / (8 r). Without
// that floor a fine pitch keeps thousands of CL, each a pick feed, for
// pockets the ball already leaves within TOLERANCE.
double gapSpan() {
  const double p = 2.0 * NSkvnxSwpRadA[3];
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (cal == nullptr || cal->ctTlSetSP == nullptr || cal->ctTlSetSP->tltyp != NSPRJ_BALL ||
      !(cal->toolRad > 0.0) || !(cal->tol > 0.0)) {
    return p;
  }
  return std::max(p, std::sqrt(8.0 * cal->toolRad * cal->tol) - p);
}

// How far a point may lie from every CL: for a ball of radius r, where it
// is left what two passes at the pitch p leave midway on a plane,
// sqrt(r * r + p * p / 4) - r, and TOLERANCE more. Asked on a 3D RECT
// only, whose open passes meet the far side at a slant and leave wedges
// between their ends (0.78 from every CL for a pitch of 1 and a ball of
// radius 3). -1 elsewhere and for other tools: their small CL go by their
// span alone, the pockets at the corners of a trace reaching a few
// hundredths past half the pitch. On the 2D kinds a CL kept would come
// with an approach and a retract in place of a pick feed (on the 2D example
// case the straight move from a retract to the next approach came within
// 2.88 of the part for a ball of radius 3).
double gapReach() {
  const double p = 2.0 * NSkvnxSwpRadA[3];
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (NSkvnxAreDim != 2 || areaType() != kRect || cal == nullptr ||
      cal->ctTlSetSP == nullptr || cal->ctTlSetSP->tltyp != NSPRJ_BALL ||
      !(cal->toolRad > 0.0) || !(cal->tol > 0.0)) {
    return -1.0;
  }
  const double r = cal->toolRad;
  const double top = std::sqrt(r * r + 0.25 * p * p) + cal->tol;
  return std::sqrt(top * top - r * r);
}

// The entry of CL number no, or null.
const NSkvnfCLInf* entryOf(const NSkvnfCLInfHed* inf, std::int32_t no) {
  for (int k = 0; k < inf->numCL; ++k)
    if (inf->clInfA[k].No == no) return &inf->clInfA[k];
  return nullptr;
}

// A half-pitch CL of `level` along the n points p of range r, numbered
// after every CL and a child of the CL that made the range's start (else
// its end). 0; -2 memory; -7, -8 as NSkvnMkCLInfo, NSkvnAddCLLst.
int rangeCL(NSplbfPthPts* pth, NSkvnfCLInfHed** clInfP, int level, const double (*p)[3], int n,
            const NSkvnfScnRng& r) {
  auto* pts = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(BDG_ID_NSkvnMakGapHfp, n, sizeof(NSplbfPlyLPnt)));
  auto* e = static_cast<NSplbfEltPPts*>(BmCAllocAry(BDG_ID_NSkvnMakGapHfp, 1, sizeof(NSplbfEltPPts)));
  if (pts == nullptr || e == nullptr) {
    if (pts != nullptr) BmFreeArea(pts);
    if (e != nullptr) BmFreeArea(e);
    return -2;
  }
  for (int k = 0; k < n; ++k) mch::PlainCutPoint(p[k], &pts[k]);
  mch::InitCLPath(e, n, pts);
  for (int a = 0; a < 3; ++a) e->boxAA[a][0] = 1.0e9, e->boxAA[a][1] = -1.0e9;
  for (int k = 0; k < n; ++k) {
    for (int a = 0; a < 3; ++a) {
      e->boxAA[a][0] = std::min(e->boxAA[a][0], p[k][a]);
      e->boxAA[a][1] = std::max(e->boxAA[a][1], p[k][a]);
    }
  }
  const NSkvnfCLInfHed* inf = *clInfP;
  std::int32_t no = 0;
  for (int k = 0; k < inf->numCL; ++k) no = std::max(no, inf->clInfA[k].No);
  e->typnum = e->setNo = no + 1;
  NSplbfPthPts* chain = pth;
  if (NSkvnAddCLLst(&chain, clm::ChainTail(pth), e) != 0) {
    BmFreeArea(pts);
    BmFreeArea(e);
    return -8;
  }
  // The parent: the CL that made the range's start (else its end), else
  // the last CL made.
  const NSkvnfCLInf* pe = entryOf(inf, r.clpStS.clipCLNo);
  if (pe == nullptr) pe = entryOf(inf, r.clpEdS.clipCLNo);
  if (pe == nullptr && inf->numCL > 0) pe = &inf->clInfA[inf->numCL - 1];
  const std::int32_t parent = pe != nullptr ? pe->No : 0;
  const std::int32_t grp = pe != nullptr ? pe->grpId : 1;
  const std::int32_t lvl = pe != nullptr ? pe->Lvl + 1 : level;
  // Entered as a plain CL with no trace line, then given its kind and
  // parent as a traced half-pitch CL gets them.
  if (NSkvnMkCLInfo(clInfP, lvl, NSkvncCLPitch, nullptr, e) != 0) {
    clm::ChainStep(pth, e, 0, false);
    return -7;
  }
  clm::ChainTailIs(pth, e);
  NSkvnfCLInf& c = (*clInfP)->clInfA[(*clInfP)->numCL - 1];
  c.clType = NSkvncCLHalfP;
  c.preId = parent;
  c.grpId = grp;
  return 0;
}

// Whether the n points p span less than `span` in every direction.
bool smallSpan(const double (*p)[3], int n, double span) {
  for (int a = 0; a < 3; ++a) {
    double lo = p[0][a], hi = p[0][a];
    for (int k = 1; k < n; ++k) lo = std::min(lo, p[k][a]), hi = std::max(hi, p[k][a]);
    if (hi - lo >= span) return false;
  }
  return true;
}

// A half-pitch CL along the n points p of range r where the ball dropped
// at a place along them (each step cut into eight; the ends lie where a CL
// reaches) touches beyond the reach of every CL, as touchBeyond judges.
// 0, also when none is made; -2 memory; as rangeCL.
int rangeBeyondCL(NSplbfPthPts* pth, NSkvnfCLInfHed** clInfP, int level, const double (*p)[3],
                  int np, const NSkvnfScnRng& r, double reach, clm::IslandDrop drop, void* ctx) {
  constexpr int kSteps = 8;
  const int m = (np - 1) * kSteps + 1;
  BmAreaSet work{BDG_ID_NSkvnMakGapHfp};
  auto* probe = work.Take<NSplbfPlyLPnt>(m);
  if (probe == nullptr) return -2;
  NSplbfPlyLPnt base{};
  mch::PlainCutPoint(p[0], &base);
  for (int k = 0; k < m; ++k) {
    const int a = std::min(k / kSteps, np - 2);
    const double f = static_cast<double>(k - a * kSteps) / kSteps;
    prj::ProbeAt(base, p[a][0] + f * (p[a + 1][0] - p[a][0]), p[a][1] + f * (p[a + 1][1] - p[a][1]),
                 &probe[k]);
  }
  const bool beyond = touchBeyond(*clInfP, (*clInfP)->numCL, probe, m, reach, drop, ctx);
  work.Free(probe);
  return beyond ? rangeCL(pth, clInfP, level, p, np, r) : 0;
}

// The ranges of the scan lines of ucr shorter than len between their
// clipped ends, copied with their points into kept (n of them, a
// memory-manager area, or null when none): the half-pitch trace finds no
// next point along them and they are dropped before it, but one may hold
// the only point of a gap beyond the pitch's allowance, as where a level
// turns at a crease between two passes that part on a slope. 0; -2 memory.
int keepSlivers(NSkvnfUnCutRegion* ucr, double len, clm::KeptRange** kept, std::int64_t* n) {
  *kept = nullptr;
  *n = 0;
  for (int pass = 0; pass < 2; ++pass) {
    std::int64_t m = 0;
    for (int d = 0; d < 2; ++d) {
      NSkvnfUnCutRng* scns = d == 0 ? ucr->xScnSP : ucr->yScnSP;
      const int numScn = d == 0 ? ucr->numScnX : ucr->numScnY;
      for (int i = 0; scns != nullptr && i < numScn; ++i) {
        NSkvnfUnCutRng* scn = &scns[i];
        for (int j = 0; scn->scnLinSP != nullptr && scn->rngSP != nullptr && j < scn->numRng; ++j) {
          const NSkvnfScnRng& r = scn->rngSP[j];
          if (r.type == NSkvncRngDel || zqDist2(3, r.clpStS.pntS, r.clpEdS.pntS) >= len * len) continue;
          if (pass == 0) {
            ++m;
            continue;
          }
          clm::KeptRange& k = (*kept)[m++];
          double par[2] = {0.0, 0.0};
          k.rng = r;
          if (NSkvnGetClpPT(8, scn, j, -1, &k.np, &k.p, par) != 0) k.np = 0;
          *n = m;
        }
      }
    }
    if (pass == 0) {
      if (m == 0) return 0;
      *kept = static_cast<clm::KeptRange*>(BmCAllocAry(BDG_ID_NSkvnMakGapHfp, m, sizeof(clm::KeptRange)));
      if (*kept == nullptr) return -2;
    }
  }
  return 0;
}

void freeKept(clm::KeptRange* kept, std::int64_t n) {
  for (std::int64_t k = 0; kept != nullptr && k < n; ++k) {
    if (kept[k].p != nullptr) BmFreeArea(kept[k].p);
  }
  if (kept != nullptr) BmFreeArea(kept);
}

}  // namespace

int NSkvnJdgClpOP(NSkvnfUnCutRng* scn, int blk, int rngNo, int side, int* typP) {
  BDG_TRACE(BDG_ID_NSkvnJdgClpOP, "NSkvnJdgClpOP");
  static const char me[] = "NSkvnJdgClpOP";
  (void)blk;
  if (scn == nullptr || typP == nullptr || scn->rngSP == nullptr || rngNo < 0 ||
      rngNo >= scn->numRng || (side != 0 && side != 1)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  const NSkvnfScnRng& r = scn->rngSP[rngNo];
  if (r.type == NSkvncRngDel) return *typP = 4, 0;
  if ((side == 0 ? r.clpStS.clip : r.clpEdS.clip) == 1) return 1;
  if (r.div != 1) return *typP = side == 0 ? 2 : 3, 0;
  int has = 0;
  if (int st = kvnJCOSub00(scn, rngNo, &has); st != 0) {
    fail(me, "kvnJCOSub00", st);
    return BdgFail(-4);
  }
  if (has == 0) return *typP = side == 0 ? 5 : 7, 0;
  if (int st = kvnJCOSub01(scn, rngNo, &has); st != 0) {
    fail(me, "kvnJCOSub01", st);
    return BdgFail(-5);
  }
  if (has == 0) return *typP = side == 0 ? 7 : 6, 0;
  return *typP = 7, 0;
}

int NSkvnMkChkUcr(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd,
                  NSkvnfUnCutRegion** chkUcrP, NSkvnfOffAreaDat** chkOadP,
                  NSkvnfBndLine** chkBndP) {
  BDG_TRACE(BDG_ID_NSkvnMkChkUcr, "NSkvnMkChkUcr");
  static const char me[] = "NSkvnMkChkUcr";
  if (chkUcrP != nullptr) *chkUcrP = nullptr;
  if (chkOadP != nullptr) *chkOadP = nullptr;
  if (chkBndP != nullptr) *chkBndP = nullptr;
  const std::int32_t at = areaType();
  const bool bndOn = NSkvnxBondHold == 1;
  if (ucr == nullptr || chkUcrP == nullptr || chkOadP == nullptr || chkBndP == nullptr ||
      (at != kClose && oad == nullptr) || (bndOn && bnd == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  if (int st = kvnMCUSub00(ucr, chkUcrP); st != 0) {
    fail(me, "kvnMCUSub00", st);
    return BdgFail(-4);
  }
  if ((at == kRect || at == kRing || at == kGuide) && oad != nullptr) {
    if (int st = kvnMCUSub01(oad, chkOadP); st != 0) {
      fail(me, "kvnMCUSub01", st);
      return BdgFail(-5);
    }
  }
  if (bndOn) {
    if (int st = kvnMCUSub04(bnd, chkBndP); st != 0) {
      fail(me, "kvnMCUSub04", st);
      return BdgFail(-6);
    }
  }
  return 0;
}

int NSkvnSrhHfpCL(int level, NSplbfPthPts* pth, NSkvnfCLInfHed* clInf) {
  BDG_TRACE(BDG_ID_NSkvnSrhHfpCL, "NSkvnSrhHfpCL");
  if (pth == nullptr || clInf == nullptr || level < 0 ||
      (clInf->numCL > 0 && clInf->clInfA == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", "NSkvnSrhHfpCL");
    return BdgFail(-1);
  }
  clm::ResetClipMarks(pth, clInf, false);
  const std::int32_t at = areaType();
  // The entries examined here are those not examined before: only the
  // entries after the first of them can name them.
  int first = 0;
  while (first < clInf->numCL && (clInf->clInfA[first].mark == 1 ||
                                  clInf->clInfA[first].clType == NSkvncCLHalfP)) {
    ++first;
  }
  const clm::ParentNamers named(clInf, first);
  bool chosen = false;
  for (int k = 0; k < clInf->numCL; ++k) {
    NSkvnfCLInf& c = clInf->clInfA[k];
    if (c.mark == 1) continue;
    if (c.clType == NSkvncCLHalfP) {
      c.mark = 1;
      continue;
    }
    if (c.Lvl == level && (c.clType == NSkvncCLPitch || c.clType == NSkvncCLSmooth)) continue;
    c.mark = 1;
    if ((at == kRect || at == kRing) && c.clPtrSP != nullptr && c.clPtrSP->opnflg != 1) continue;
    if (!named.NamedAfter(k, c.No) && c.clPtrSP != nullptr) {
      c.clPtrSP->setNo = -40;
      chosen = true;
    }
  }
  return chosen ? 0 : 1;
}

int NSkvnMakHfpCL(NSplbfPthPts* pth, NSkvnfUnCutRegion* chkUcr, NSkvnfOffAreaDat* chkOad,
                  NSkvnfBndLine* chkBnd, NSkvnfCLInfHed** clInfP, int level) {
  BDG_TRACE(BDG_ID_NSkvnMakHfpCL, "NSkvnMakHfpCL");
  static const char me[] = "NSkvnMakHfpCL";
  if (pth == nullptr || chkUcr == nullptr || clInfP == nullptr || *clInfP == nullptr ||
      (NSkvnxBondHold == 1 && chkBnd == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  NSkvnxClipStatus = -40;
  if (int st = kvnMHCSub00(chkUcr, chkOad, chkBnd); st != 0) {
    fail(me, "kvnMHCSub00", st);
    return BdgFail(-8);
  }
  // CL already chosen for the half-pitch clip (the test of the level that
  // led here marks every CL it examines, so a second search would choose
  // none of them and no half-pitch CL would ever be made): take that
  // selection as it stands.
  const bool chosenBefore = clm::AnyHalfMark(pth, *clInfP);
  const int sr = chosenBefore ? 0 : NSkvnSrhHfpCL(level, pth, *clInfP);
  if (sr < 0) {
    std::printf("\n[%s ERROR] on NSkvnSrhHfpCL(): %d\n", me, sr);
    return BdgFail(-4);
  }
  if (sr == 0) {
    // The half-pitch CL made before clip too: what lies beside them is cut.
    for (int k = 0; k < (*clInfP)->numCL; ++k) {
      NSkvnfCLInf& c = (*clInfP)->clInfA[k];
      if (c.clType == NSkvncCLHalfP && c.clPtrSP != nullptr) c.clPtrSP->setNo = -40;
    }
    const int st = NSkvnClpTrsOP(pth, chkUcr, chkOad, chkBnd, clInfP, level, level, NSkvncCLHalfP);
    if (st < 0) {
      std::printf("\n[%s ERROR] on NSkvnClpTrsOP(): %d\n", me, st);
      return BdgFail(-5);
    }
  }
  clm::ResetClipMarks(pth, *clInfP, true);
  if (int st = NSkvnDelRmnRG(nullptr, chkUcr); st != 0) {
    std::printf("\n[%s ERROR] on NSkvnDelRmnRG(): %d\n", me, st);
    return BdgFail(-6);
  }
  if (chkOad != nullptr) {
    if (int st = NSkvnClrOffRG(chkOad); st != 0) {
      std::printf("\n[%s ERROR] on NSkvnClrOffRG(): %d\n", me, st);
      return BdgFail(-7);
    }
  }
  if (chkBnd != nullptr) {
    if (int st = NSkvnDelBndRG(chkBnd); st != 0) {
      std::printf("\n[%s ERROR] on NSkvnDelBndRG(): %d\n", me, st);
      return BdgFail(-9);
    }
  }
  return 0;
}

int NSkvnMakGapHfp(NSplbfPthPts* pth, NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad,
                   NSkvnfBndLine* bnd, NSkvnfCLInfHed** clInfP, int level, int firstNew,
                   const std::uint8_t* cand) {
  BDG_TRACE(BDG_ID_NSkvnMakGapHfp, "NSkvnMakGapHfp");
  static const char me[] = "NSkvnMakGapHfp";
  if (pth == nullptr || ucr == nullptr || clInfP == nullptr || *clInfP == nullptr ||
      (firstNew > 0 && cand == nullptr) || (areaType() != kClose && oad == nullptr) ||
      (NSkvnxBondHold == 1 && bnd == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  NSkvnfCLInfHed* inf = *clInfP;
  if (!partlyCovered(inf, firstNew, cand)) return 0;
  // Every CL examined at this level and every CL the level made clip the
  // check region by half the pitch: what is left lies farther than half
  // the pitch from all of them.
  clm::ResetClipMarks(pth, inf, false);
  for (int k = 0; k < inf->numCL; ++k) {
    NSkvnfCLInf& c = inf->clInfA[k];
    if (c.clPtrSP != nullptr && (k >= firstNew || cand[k] != 0)) c.clPtrSP->setNo = -40;
  }
  NSkvnfUnCutRegion* chkUcr = nullptr;
  NSkvnfOffAreaDat* chkOad = nullptr;
  NSkvnfBndLine* chkBnd = nullptr;
  clm::KeptRange* kept = nullptr;
  std::int64_t numKept = 0;
  int st = NSkvnMkChkUcr(ucr, oad, bnd, &chkUcr, &chkOad, &chkBnd);
  if (st != 0) {
    std::printf("\n[%s ERROR] on NSkvnMkChkUcr(): %d\n", me, st);
    st = -4;
  }
  // Every range of a check region just made is fresh already (its clipped
  // ends are its ends, all of clip kind 1, neither divided nor worked): it
  // is not walked again to reset it.
  if (st == 0 && chkUcr == nullptr) {
    fail(me, "kvnMHCSub00", -1);
    st = -8;
  }
#ifndef NDEBUG
  if (st == 0) checkFresh(chkUcr, chkOad, chkBnd);
#endif
  if (st == 0) {
    NSkvnxOffSetFlag = NSkvnxClipStatus = -40;
    const int rc = NSkvnOffSetCL(pth, chkUcr, chkOad, chkBnd, clInfP, level, NSkvncCLHalfP);
    if (rc != 0) {
      std::printf("\n[%s ERROR] on NSkvnOffSetCL(): %d\n", me, rc);
      st = -5;
    }
  }
  if (st == 0) {
    // Stretches shorter than TOLERANCE stay within the pitch's allowance;
    // along those shorter than half a scan pitch the trace finds no next
    // point: where small ranges are judged by the ball's touch, those of
    // the scan lines are kept aside and judged so after the trace.
    const double sliver = std::max(clm::Tol(), 0.5 * NSkvnxScnPth);
    if (gapReach() >= 0.0) {
      dropSlivers(chkUcr, chkOad, clm::Tol());
      if (keepSlivers(chkUcr, sliver, &kept, &numKept) != 0) {
        fail(me, "keepSlivers", -2);
        st = -5;
      }
    }
    dropSlivers(chkUcr, chkOad, sliver);
    const int before = (*clInfP)->numCL;
    if (int rc = st == 0 ? NSkvnMakTrsLN(0, pth, chkUcr, chkOad, chkBnd, clInfP, level, NSkvncCLHalfP) : 0;
        rc != 0) {
      std::printf("\n[%s ERROR] on NSkvnMakTrsLN(): %d\n", me, rc);
      st = -5;
    }
    if (st == 0 && dropSmallCL(pth, *clInfP, before, gapSpan(), gapReach()) != 0) {
      fail(me, "NSkvnDelCLLst", -1);
      st = -5;
    }
    // Where the small CL are judged by their pockets (a 3D RECT, a ball),
    // so are the small ranges the trace made no CL of.
    if (st == 0 && gapReach() >= 0.0) {
      if (const int rc = clm::LoneRangeCL(pth, chkUcr, clInfP, level, gapSpan(), gapReach(),
                                             clm::DropRunTool, nullptr);
          rc != 0) {
        fail(me, "LoneRangeCL", rc);
        st = -5;
      }
    }
    if (st == 0 && numKept > 0) {
      if (const int rc = clm::KeptRangeCL(pth, kept, numKept, clInfP, level, gapReach(),
                                          clm::DropRunTool, nullptr);
          rc != 0) {
        fail(me, "KeptRangeCL", rc);
        st = -5;
      }
    }
  }
  freeKept(kept, numKept);
  clm::ResetClipMarks(pth, *clInfP, true);
  if (chkUcr != nullptr) NSkvnDelRmnRG(nullptr, chkUcr);
  if (chkOad != nullptr) NSkvnClrOffRG(chkOad);
  if (chkBnd != nullptr) NSkvnDelBndRG(chkBnd);
  return st == 0 ? 0 : BdgFail(st);
}

int NSkvnMakHknCL(NSplbfPthPts* pth, NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad,
                  NSkvnfBndLine* bnd, NSkvnfCLInfHed** clInfP, int level,
                  NSkvnfUnCutRegion** chkUcrP, NSkvnfOffAreaDat** chkOadP,
                  NSkvnfBndLine** chkBndP) {
  BDG_TRACE(BDG_ID_NSkvnMakHknCL, "NSkvnMakHknCL");
  static const char me[] = "NSkvnMakHknCL";
  if (chkUcrP != nullptr) *chkUcrP = nullptr;
  if (chkOadP != nullptr) *chkOadP = nullptr;
  if (chkBndP != nullptr) *chkBndP = nullptr;
  if (pth == nullptr || ucr == nullptr || clInfP == nullptr || *clInfP == nullptr ||
      chkUcrP == nullptr || chkOadP == nullptr || chkBndP == nullptr ||
      (areaType() != kClose && oad == nullptr) || (NSkvnxBondHold == 1 && bnd == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  NSkvnxClipStatus = -10;
  if (int st = NSkvnMkChkUcr(ucr, oad, bnd, chkUcrP, chkOadP, chkBndP); st != 0) {
    std::printf("\n[%s ERROR] on NSkvnMkChkUcr(): %d\n", me, st);
    return BdgFail(-4);
  }
  int st = NSkvnClpTrsOP(pth, *chkUcrP, *chkOadP, *chkBndP, clInfP, level, level - 1,
                         NSkvncAddUcrCL);
  for (int lv = level + 1;; ++lv) {
    if (st < 0) {
      std::printf("\n[%s ERROR] on NSkvnClpTrsOP(): %d\n", me, st);
      return BdgFail(-5);
    }
    if (st != 0) return 0;
    if (int rc = NSkvnReMakUcr(1, *chkUcrP, *chkOadP, *chkBndP); rc != 0) {
      std::printf("\n[%s ERROR] on NSkvnReMakUcr(): %d\n", me, rc);
      return BdgFail(-6);
    }
    NSkvnxOffSetFlag = -60;
    st = NSkvnClpTrsOP(pth, *chkUcrP, *chkOadP, *chkBndP, clInfP, lv, lv, NSkvncOfsUcrCL);
  }
}

int NSkvnDelBndRG(NSkvnfBndLine* bnd) {
  BDG_TRACE(BDG_ID_NSkvnDelBndRG, "NSkvnDelBndRG");
  if (bnd == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", "NSkvnDelBndRG", -1);
    return BdgFail(-1);
  }
  for (int l = 0; bnd->linSP != nullptr && l < bnd->numLin; ++l) {
    NSkvnfUnCutRng& s = bnd->linSP[l];
    if (s.rngSP != nullptr) BmFreeArea(s.rngSP);
    for (int i = 0; s.linDatSP != nullptr && i < s.numLinDat; ++i) {
      void* arr[4] = {s.linDatSP[i].flgP, s.linDatSP[i].iDatP, s.linDatSP[i].dDatP,
                      s.linDatSP[i].pntsSP};
      for (void* p : arr) {
        if (p != nullptr) BmFreeArea(p);
      }
    }
    if (s.linDatSP != nullptr) BmFreeArea(s.linDatSP);
  }
  if (bnd->linSP != nullptr) BmFreeArea(bnd->linSP);
  BmFreeArea(bnd);
  return 0;
}

namespace clm {

bool PocketBeyond(const NSkvnfCLInfHed* inf, int from, const NSplbfEltPPts* e, double reach,
                  IslandDrop drop, void* ctx) {
  const LoopPlane pl = loopPlane(e);
  if (!pl.ok) return false;
  double lo[2] = {1.0e300, 1.0e300}, hi[2] = {-1.0e300, -1.0e300};
  for (int i = 0; i < e->numPnt; ++i) {
    double st[2];
    inPlane(e, pl, i, &st[0], &st[1]);
    for (int a = 0; a < 2; ++a) lo[a] = std::min(lo[a], st[a]), hi[a] = std::max(hi[a], st[a]);
  }
  constexpr int kGrid = 12;
  BmAreaSet work{BDG_ID_NSkvnMakGapHfp};
  NSplbfPlyLPnt* probe = drop != nullptr ? work.Take<NSplbfPlyLPnt>(kGrid * kGrid) : nullptr;
  if (probe == nullptr) drop = nullptr;  // no room: the grid points themselves are judged
  int m = 0;
  for (int i = 0; i < kGrid; ++i) {
    for (int j = 0; j < kGrid; ++j) {
      const double s = lo[0] + (hi[0] - lo[0]) * (i + 0.5) / kGrid;
      const double t = lo[1] + (hi[1] - lo[1]) * (j + 0.5) / kGrid;
      if (!insideLoop(e, pl, s, t)) continue;
      double q[3];
      for (int a = 0; a < 3; ++a) q[a] = pl.c[a] + s * pl.u[a] + t * pl.v[a];
      if (drop == nullptr) {
        if (!reachedByCL(inf, from, q, reach)) return true;
        continue;
      }
      prj::ProbeAt(e->pntsSP[0], q[0], q[1], &probe[m++]);
    }
  }
  return drop != nullptr && touchBeyond(inf, from, probe, m, reach, drop, ctx);
}

int LoneRangeCL(NSplbfPthPts* pth, NSkvnfUnCutRegion* chk, NSkvnfCLInfHed** clInfP, int level,
                double span, double reach, IslandDrop drop, void* ctx) {
  for (int d = 0; d < 2; ++d) {
    NSkvnfUnCutRng* scns = d == 0 ? chk->xScnSP : chk->yScnSP;
    const int numScn = d == 0 ? chk->numScnX : chk->numScnY;
    for (int i = 0; scns != nullptr && i < numScn; ++i) {
      NSkvnfUnCutRng* scn = &scns[i];
      for (int j = 0; scn->scnLinSP != nullptr && scn->rngSP != nullptr && j < scn->numRng; ++j) {
        if (scn->rngSP[j].type == NSkvncRngDel) continue;
        int np = 0;
        double(*p)[3] = nullptr;
        double par[2] = {0.0, 0.0};
        if (NSkvnGetClpPT(8, scn, j, -1, &np, &p, par) != 0 || np < 2 || !smallSpan(p, np, span)) {
          if (p != nullptr) BmFreeArea(p);
          continue;
        }
        const int st = rangeBeyondCL(pth, clInfP, level, p, np, scn->rngSP[j], reach, drop, ctx);
        BmFreeArea(p);
        if (st != 0) return st;
      }
    }
  }
  return 0;
}

int KeptRangeCL(NSplbfPthPts* pth, const KeptRange* kept, std::int64_t n, NSkvnfCLInfHed** clInfP,
                int level, double reach, IslandDrop drop, void* ctx) {
  for (std::int64_t k = 0; k < n; ++k) {
    const KeptRange& r = kept[k];
    if (r.p == nullptr || r.np < 2) continue;
    if (const int st = rangeBeyondCL(pth, clInfP, level, r.p, r.np, r.rng, reach, drop, ctx); st != 0)
      return st;
  }
  return 0;
}

bool NamedAfterPlain(const NSkvnfCLInfHed* h, int k, std::int32_t no) {
  for (int j = k + 1; j < h->numCL; ++j) {
    const NSkvnfCLInf& c = h->clInfA[j];
    if (c.parentP != nullptr && c.parentP[0] > 0) {
      for (int p = 1; p <= c.parentP[0]; ++p) {
        if (c.parentP[p] == no) return true;
      }
    } else if (c.preId == no) {
      return true;
    }
  }
  return false;
}

ParentNamers::ParentNamers(const NSkvnfCLInfHed* h, int first) : h_(h), first_(std::max(first, 0)) {
  std::int64_t count = 0;
  for (int j = first_ + 1; j < h->numCL; ++j) {
    const NSkvnfCLInf& c = h->clInfA[j];
    count += c.parentP != nullptr && c.parentP[0] > 0 ? c.parentP[0] : 1;
  }
  if (count < 1 || count > INT32_MAX / 2) return;
  a_ = static_cast<Name*>(BmAllocAry(BDG_ID_NSkvnSrhHfpCL, count, sizeof(Name)));
  if (a_ == nullptr) return;
  for (int j = first_ + 1; j < h->numCL; ++j) {
    const NSkvnfCLInf& c = h->clInfA[j];
    if (c.parentP != nullptr && c.parentP[0] > 0) {
      for (int p = 1; p <= c.parentP[0]; ++p) a_[n_++] = Name{c.parentP[p], j};
    } else {
      a_[n_++] = Name{c.preId, j};
    }
  }
  // By number, the last naming entry first; then one entry per number.
  std::sort(a_, a_ + n_, [](const Name& x, const Name& y) {
    return x.no < y.no || (x.no == y.no && x.last > y.last);
  });
  int kept = 0;
  for (int i = 0; i < n_; ++i) {
    if (kept == 0 || a_[kept - 1].no != a_[i].no) a_[kept++] = a_[i];
  }
  n_ = kept;
}

ParentNamers::~ParentNamers() {
  if (a_ != nullptr) BmFreeArea(a_);
}

bool ParentNamers::NamedAfter(int k, std::int32_t no) const {
  if (a_ == nullptr || k < first_) return NamedAfterPlain(h_, k, no);
  const Name* e = std::lower_bound(a_, a_ + n_, no, [](const Name& x, std::int32_t v) { return x.no < v; });
  return e != a_ + n_ && e->no == no && e->last > k;
}

}  // namespace clm
