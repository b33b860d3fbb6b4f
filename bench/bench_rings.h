// The scene of the trace benchmarks: an uncut region of n x lines and n y
// lines at pitch 1 (400 unless given) whose ranges form n / 4 concentric
// square rings (ring k between the half widths 2k + 1 and 2k + 2 about the
// centre; the outer edge of the last ring falls on the grid's border), or
// another shape of rectangles, with the run values the walk reads, and the
// walk over it until no line is left.
#pragma once

#include <cstdint>
#include <utility>

#include "bench/bench_clip_run.h"
#include "driver/nskvn.h"
#include "machining/trace/nskvn_trs.h"
#include "scan/nsscn.h"
#include "tests/machining/support/trace_walk_fixture.h"

struct BenchRings {
  static constexpr int kLines = 400;
  BenchClipRun run;
  int lines;
  NSscnfCtPnSet scn;
  walktest::Shape shape;
  explicit BenchRings(int n = kLines) : BenchRings(n, walktest::Rings(n, n / 4)) {}
  BenchRings(int n, walktest::Shape s)
      : lines(n), scn{{0.0, 0.0}, 1.0, {n, n}}, shape(std::move(s)) {
    NSscnxCtPnSet = &scn;
    NSkvnxScnBasS[0] = NSkvnxScnBasS[1] = NSkvnxScnBasS[2] = 0.0;
    NSkvnxScnPth2 = 1.0;
    NSkvnxKoshiTol = 1.5 * run.cal.tol;
    NSkvnxBondHold = 0;
  }
  ~BenchRings() { NSscnxCtPnSet = nullptr; }
  BenchRings(const BenchRings&) = delete;
  BenchRings& operator=(const BenchRings&) = delete;
  // A new region holding the rings, or null.
  NSkvnfUnCutRegion* Region() const {
    NSkvnfUnCutRegion* ucr = nullptr;
    const std::int32_t nos[2] = {0, lines - 1};
    if (NSkvnMakUcr00(1, nos, nos, &ucr) != 0) return nullptr;
    walktest::LayShape(ucr, lines, shape);
    return ucr;
  }
  // Walks lines until none is left, handing each to take (which owns it).
  template <class Take>
  static void Walk(NSkvnfUnCutRegion* ucr, Take take) {
    for (int k = 1;; ++k) {
      NSkvnxCLNo = k;
      NSkvnfCLData* trs = nullptr;
      char more = 0;
      if (NSkvnTrsScnPT(k, 0.0, 0.0, 0.0, ucr, nullptr, nullptr, &more, &trs, nullptr) != 0 ||
          trs == nullptr) {
        if (trs != nullptr) NSkvnFreTrsLn(trs);
        return;
      }
      take(trs);
    }
  }
};
