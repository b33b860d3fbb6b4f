// Small scan grids built in the test for the finishing checks of clipped
// ranges: x lines (y constant) and y lines (x constant) at a given pitch,
// each with scan polylines of tool centres on a height function, and ranges
// given by their coordinates along the line.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "base/bm.h"
#include "machining/trace/nskvn_trs.h"
#include "tests/machining/support/cl_fixture.h"

namespace rngtest {

using Height = std::function<double(double, double)>;

// One scan line: family 0 (x line at y = pos) or 1 (y line at x = pos).
struct Line {
  int fam = 0;
  double pos = 0.0;
  std::vector<NSscnfScnPlyL> plys;
  NSscnfScnLin lin{};

  // The point at running coordinate c.
  void At(double c, const Height& h, double* out) const {
    out[0] = fam == 0 ? c : pos;
    out[1] = fam == 0 ? pos : c;
    out[2] = h(out[0], out[1]);
  }
  // A polyline of points at running coordinates cs (memory-manager array).
  void AddPoly(const std::vector<double>& cs, const Height& h) {
    NSscnfScnPlyL p{};
    p.NPNT = static_cast<std::int32_t>(cs.size());
    p.PNTP = static_cast<NSplbfPlyLPnt*>(BmAllocAry(1, p.NPNT, sizeof(NSplbfPlyLPnt)));
    for (int k = 0; k < 3; ++k) p.BOX[2 * k] = 1.0e9, p.BOX[2 * k + 1] = -1.0e9;
    for (int i = 0; i < p.NPNT; ++i) {
      std::memset(&p.PNTP[i], 0, sizeof p.PNTP[i]);
      At(cs[i], h, p.PNTP[i].cpntA);
      for (int k = 0; k < 3; ++k) {
        p.BOX[2 * k] = std::fmin(p.BOX[2 * k], p.PNTP[i].cpntA[k]);
        p.BOX[2 * k + 1] = std::fmax(p.BOX[2 * k + 1], p.PNTP[i].cpntA[k]);
      }
    }
    p.SPARA = cs.front();
    p.EPARA = cs.back();
    plys.push_back(p);
    lin.linAxs = fam == 0 ? 1 : 3;
    lin.numPly = static_cast<std::int32_t>(plys.size());
    lin.plyA = plys.data();
  }
  void Free() {
    for (NSscnfScnPlyL& p : plys)
      if (p.PNTP != nullptr) BmFreeArea(p.PNTP), p.PNTP = nullptr;
  }
};

// Evenly spaced running coordinates a, a + step, ..., b.
inline std::vector<double> Steps(double a, double b, double step) {
  std::vector<double> r;
  const int n = static_cast<int>(std::lround((b - a) / step));
  for (int i = 0; i <= n; ++i) r.push_back(a + i * step);
  return r;
}

// A range end at running coordinate c of line l: its point, the parameter
// (index on polyline blk whose points start at c0 with step), the clip code.
inline NSkvnfCLPtInf End(const Line& l, const Height& h, double c, int blk, double c0,
                         double step, int type, int clip = 1) {
  NSkvnfCLPtInf e{};
  e.type = type;
  e.clip = clip;
  e.scnBlk = blk;
  e.trcIdx = -1;
  e.par = (c - c0) / step;
  l.At(c, h, e.pntS);
  return e;
}

// A range [a, b] of line l, unclipped (ends before and after clipping the
// same) unless orgA/orgB give the ends before clipping.
inline NSkvnfScnRng Range(const Line& l, const Height& h, double a, double b, int blk = 0,
                          double c0 = 0.0, double step = 1.0, int clipA = 1, int clipB = 1) {
  NSkvnfScnRng r{};
  r.type = 1;
  r.clpStS = End(l, h, a, blk, c0, step, 1, clipA);
  r.clpEdS = End(l, h, b, blk, c0, step, 2, clipB);
  r.rngStS = End(l, h, a, blk, c0, step, 1);
  r.rngEdS = End(l, h, b, blk, c0, step, 2);
  for (int k = 0; k < 3; ++k) {
    r.boxA[k] = std::fmin(r.clpStS.pntS[k], r.clpEdS.pntS[k]);
    r.boxA[3 + k] = std::fmax(r.clpStS.pntS[k], r.clpEdS.pntS[k]);
  }
  return r;
}

// Ranges into the scan path data of a line (memory-manager array).
inline void SetRanges(NSkvnfUnCutRng* s, const std::vector<NSkvnfScnRng>& rs) {
  if (s->rngSP != nullptr) BmFreeArea(s->rngSP);
  s->rngSP = nullptr;
  s->numRng = static_cast<std::int32_t>(rs.size());
  if (rs.empty()) return;
  s->rngSP = static_cast<NSkvnfScnRng*>(BmAllocAry(1, s->numRng, sizeof(NSkvnfScnRng)));
  for (int i = 0; i < s->numRng; ++i) {
    s->rngSP[i] = rs[i];
    s->rngSP[i].clpStS.no = s->rngSP[i].clpEdS.no = i;
  }
}

// An uncut region of nx x lines at y = y0 + i pitch and ny y lines at x =
// x0 + j pitch, every line with one polyline of scan points every step
// (the pitch when 0) over [x0, x0 + (ny - 1) pitch] (x lines) or [y0, ...]
// (y lines); no ranges.
struct Grid {
  double pitch, x0, y0, step;
  int nx, ny;
  Height h;
  std::vector<Line> lines[2];
  std::vector<NSkvnfUnCutRng> scn[2];
  NSkvnfUnCutRegion ucr{};

  Grid(double p, double x0_, double y0_, int nx_, int ny_, Height h_, double step_ = 0.0)
      : pitch(p), x0(x0_), y0(y0_), step(step_ > 0.0 ? step_ : p), nx(nx_), ny(ny_),
        h(std::move(h_)) {
    const int n[2] = {nx, ny};
    for (int f = 0; f < 2; ++f) {
      lines[f].resize(static_cast<std::size_t>(n[f]));
      scn[f].resize(static_cast<std::size_t>(n[f]));
      for (int i = 0; i < n[f]; ++i) {
        Line& l = lines[f][i];
        l.fam = f;
        l.pos = (f == 0 ? y0 : x0) + i * pitch;
        l.lin.index = i;
        l.AddPoly(Steps(C0(f), C0(f) + (n[1 - f] - 1) * pitch, step), h);
      }
    }
    for (int f = 0; f < 2; ++f) {
      for (int i = 0; i < n[f]; ++i) {
        NSkvnfUnCutRng& s = scn[f][i];
        std::memset(&s, 0, sizeof s);
        s.scnInf.pthNo = i;
        s.scnInf.scnDir = static_cast<std::uint8_t>(f == 0 ? 1 : 3);
        s.scnInf.pthPos = lines[f][i].pos;
        s.scnLinSP = &lines[f][i].lin;
      }
    }
    ucr.numScnX = nx;
    ucr.numScnY = ny;
    ucr.xScnNoA[0] = 0, ucr.xScnNoA[1] = nx - 1;
    ucr.yScnNoA[0] = 0, ucr.yScnNoA[1] = ny - 1;
    ucr.xScnSP = scn[0].data();
    ucr.yScnSP = scn[1].data();
  }
  ~Grid() {
    for (auto& f : scn)
      for (NSkvnfUnCutRng& s : f)
        if (s.rngSP != nullptr) BmFreeArea(s.rngSP);
    for (auto& f : lines)
      for (Line& l : f) l.Free();
  }
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;

  // First running coordinate of the lines of family f.
  double C0(int f) const { return f == 0 ? x0 : y0; }
  // A range [a, b] on line i of family f (parameters on its one polyline).
  NSkvnfScnRng R(int f, int i, double a, double b, int clipA = 1, int clipB = 1) const {
    return Range(lines[f][i], h, a, b, 0, C0(f), step, clipA, clipB);
  }
  void Set(int f, int i, const std::vector<NSkvnfScnRng>& rs) { SetRanges(&scn[f][i], rs); }
  // The [start, end] running coordinates of the ranges of line i of family f.
  std::vector<std::array<double, 2>> Spans(int f, int i) const {
    std::vector<std::array<double, 2>> r;
    const NSkvnfUnCutRng& s = scn[f][i];
    for (int k = 0; k < s.numRng; ++k)
      r.push_back({s.rngSP[k].clpStS.pntS[f], s.rngSP[k].clpEdS.pntS[f]});
    return r;
  }
};

}  // namespace rngtest
