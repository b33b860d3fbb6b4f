// Run set-up of the clipping benchmarks: the memory manager, DISTANCE and
// TOLERANCE 0.01 and a scan pitch of 1, undone at the end; and the scan
// lines, ranges, regions and clip CL they clip.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "bench/bench_cpu.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/mch_helpers_internal.h"
#include "machining/trace/nskvn_trs.h"

struct BenchClipRun {
  NSkvnfCalCnd cal{};
  BenchClipRun() {
    BmInit(4096);
    std::memset(&cal, 0, sizeof cal);
    cal.dist = 0.01;
    cal.tol = 0.01;
    NSkvnxPrmSet.calCndSP = &cal;
    NSkvnxScnPth = 1.0;
  }
  ~BenchClipRun() {
    NSkvnxPrmSet.calCndSP = nullptr;
    BmTerm();
  }
  BenchClipRun(const BenchClipRun&) = delete;
  BenchClipRun& operator=(const BenchClipRun&) = delete;
};

// A scan line record cleared, of direction dir (1 along x) at position pos,
// with n line points one apart from 0 on the plane z 0; its ranges are the
// caller's.
inline void BenchScanLine(NSkvnfUnCutRng* s, int dir, double pos, int n) {
  std::memset(s, 0, sizeof *s);
  s->scnInf.scnDir = static_cast<std::uint8_t>(dir);
  s->scnInf.pthPos = pos;
  s->numLinDat = 1;
  s->linDatSP = static_cast<NSkvnfPntsLin*>(BmAllocAry(1, 1, sizeof(NSkvnfPntsLin)));
  std::memset(s->linDatSP, 0, sizeof(NSkvnfPntsLin));
  s->linDatSP->numPnt = n;
  s->linDatSP->pntsSP = static_cast<double(*)[3]>(BmAllocAry(1, n, 24));
  for (int k = 0; k < n; ++k) {
    double* p = s->linDatSP->pntsSP[k];
    p[0] = dir == 1 ? k : pos;
    p[1] = dir == 1 ? pos : k;
    p[2] = 0.0;
  }
}

// A range record cleared, on a line of BenchScanLine's direction dir and
// position pos, from line parameter lo to hi, both ends clip ends; its clip
// ends are its range ends.
inline void BenchRange(NSkvnfScnRng* r, int dir, double pos, double lo, double hi) {
  std::memset(r, 0, sizeof *r);
  const double ends[2] = {lo, hi};
  NSkvnfCLPtInf* e[2] = {&r->rngStS, &r->rngEdS};
  for (int j = 0; j < 2; ++j) {
    e[j]->type = j + 1;
    e[j]->clip = 1;
    e[j]->par = ends[j];
    e[j]->pntS[0] = dir == 1 ? ends[j] : pos;
    e[j]->pntS[1] = dir == 1 ? pos : ends[j];
  }
  r->clpStS = r->rngStS;
  r->clpEdS = r->rngEdS;
}

// A range as the clip finds it: BenchRange's, both ends in use, its box that
// of its ends.
inline void BenchClipRange(NSkvnfScnRng* r, int dir, double pos, double lo, double hi) {
  BenchRange(r, dir, pos, lo, hi);
  r->rngStS.useFlg = r->rngEdS.useFlg = 1;
  for (int k = 0; k < 3; ++k) {
    r->boxA[k] = std::fmin(r->rngStS.pntS[k], r->rngEdS.pntS[k]);
    r->boxA[3 + k] = std::fmax(r->rngStS.pntS[k], r->rngEdS.pntS[k]);
  }
}

// BenchScanLine's line of n points with no box yet and one clip range
// from point lo to point hi.
inline void BenchOneRangeLine(NSkvnfUnCutRng* s, int dir, double pos, int n, double lo, double hi) {
  BenchScanLine(s, dir, pos, n);
  for (int k = 0; k < 3; ++k) s->boxA[k] = 1.0e9, s->boxA[3 + k] = -1.0e9;
  s->numRng = 1;
  s->rngSP = static_cast<NSkvnfScnRng*>(BmAllocAry(1, 1, sizeof(NSkvnfScnRng)));
  BenchClipRange(&s->rngSP[0], dir, pos, lo, hi);
}

// BenchScanLine's line of n points with no box yet and a clip range
// starting every 16 points and covering 12 of them.
inline void BenchRangedLine(NSkvnfUnCutRng* s, int dir, double pos, int n) {
  constexpr int kEvery = 16;
  constexpr int kLong = 12;
  BenchScanLine(s, dir, pos, n);
  for (int k = 0; k < 3; ++k) s->boxA[k] = 1.0e9, s->boxA[3 + k] = -1.0e9;
  s->numRng = (n - 2) / kEvery;
  s->rngSP = static_cast<NSkvnfScnRng*>(BmAllocAry(1, s->numRng, sizeof(NSkvnfScnRng)));
  for (int i = 0; i < s->numRng; ++i)
    BenchClipRange(&s->rngSP[i], dir, pos, 1.0 + kEvery * i, 1.0 + kEvery * i + kLong);
}

// Frees a line's ranges (a clean may have removed them all) and points.
inline void BenchFreeLine(NSkvnfUnCutRng* s) {
  if (s->rngSP != nullptr) BmFreeArea(s->rngSP);
  BmFreeArea(s->linDatSP->pntsSP);
  BmFreeArea(s->linDatSP);
}

// A region of n x and n y lines of BenchRangedLine at the whole positions
// 0 .. n - 1, filled anew for each iteration and freed after it.
struct BenchRegion {
  std::vector<NSkvnfUnCutRng> x, y;
  NSkvnfUnCutRegion ucr{};
  explicit BenchRegion(int n) : x(n), y(n) {}
  // Fills every line; the number of ranges.
  double Fill() {
    const int n = static_cast<int>(x.size());
    double ranges = 0.0;
    for (int i = 0; i < n; ++i) {
      BenchRangedLine(&x[i], 1, i, n);
      BenchRangedLine(&y[i], 3, i, n);
      ranges += x[i].numRng + y[i].numRng;
    }
    ucr = NSkvnfUnCutRegion{};
    ucr.numScnX = ucr.numScnY = n;
    ucr.xScnSP = x.data();
    ucr.yScnSP = y.data();
    return ranges;
  }
  // Frees the boxes the region keeps and every line.
  void Free() {
    mch::ClpBoxesFree(&ucr);
    for (auto* v : {&x, &y}) {
      for (NSkvnfUnCutRng& l : *v) BenchFreeLine(&l);
    }
  }
};

// A clip CL point at (x, y) in plan, height 0.
inline NSplbfPlyLPnt BenchPlanPoint(double x, double y) {
  NSplbfPlyLPnt p;
  std::memset(&p, 0, sizeof p);
  p.cpntA[0] = x;
  p.cpntA[1] = y;
  return p;
}

// A closed square clip CL centred at (cx, cy), its sides `half` from the
// centre.
inline std::vector<NSplbfPlyLPnt> BenchSquare(double cx, double cy, double half) {
  return {BenchPlanPoint(cx - half, cy - half), BenchPlanPoint(cx + half, cy - half),
          BenchPlanPoint(cx + half, cy + half), BenchPlanPoint(cx - half, cy + half),
          BenchPlanPoint(cx - half, cy - half)};
}

// A pass of the clip CL cls over region *u: before each CL the region is
// cleaned (by the pass's own clean when pass, else every line), then the
// CL clips it. The CPU seconds of the cleans go to *clean and those of the
// clips after the first CL to *later. 0, or -1 when a clean or a clip
// failed.
inline int BenchCleanClipPass(NSkvnfUnCutRegion* u, NSkvnfCLInfHed* inf,
                              std::vector<std::vector<NSplbfPlyLPnt>>& cls, bool pass,
                              double* clean, double* later) {
  NSkvnfOfsClpArg arg{};
  arg.ucrSP = u;
  trs::ClipPass* clip = nullptr;
  int st = 0;
  for (std::size_t c = 0; c < cls.size() && st >= 0; ++c) {
    double t0 = BenchCpuSeconds();
    st = pass ? trs::ChkUcr01(&arg, &clip) : NSkvnChkUcr01(&arg);
    *clean += BenchCpuSeconds() - t0;
    if (st != 0) {
      st = -1;
      break;
    }
    NSplbfEltPPts elt{};
    elt.numPnt = static_cast<std::int32_t>(cls[c].size());
    elt.pntsSP = cls[c].data();
    elt.typnum = static_cast<std::int32_t>(c) + 1;
    t0 = BenchCpuSeconds();
    st = trs::MakScnBD(&elt, &u, inf, &clip);
    if (c > 0) *later += BenchCpuSeconds() - t0;
  }
  trs::ClipPassFree(&clip);
  return st < 0 ? -1 : 0;
}
