// Run set-up of the clipping benchmarks: the memory manager, DISTANCE and
// TOLERANCE 0.01 and a scan pitch of 1, undone at the end.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/bm.h"
#include "driver/nskvn.h"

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
