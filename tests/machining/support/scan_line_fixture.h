// Synthetic scan lines for the scan-index and projection tests: polylines
// of tool centres laid directly into the scan model records (direction 0
// along x at a fixed y, direction 1 along y at a fixed x), with boxes, and
// optionally parked in the polyline store so that the services fetch them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"
#include "tests/machining/support/mch_fixture.h"

namespace scntest {

// One scan point: tool centre, motion type, concave byte, figure class.
struct Pt {
  double a;  // running coordinate
  double z;
  std::uint8_t mov = 0;
  std::uint8_t ccv = 0;
  std::uint8_t fig = 0;
};

// A scan line built from polylines of points; it owns their arrays (until
// they are parked in the store).
class Line {
 public:
  Line(int dir, int index, double fixed) : dir_(dir) {
    lin_.index = index;
    lin_.nrmAxs = dir == 0 ? 4 : 1;
    lin_.linAxs = dir == 0 ? 1 : 3;
    lin_.nrmA[0] = dir == 0 ? 0.0 : 1.0;
    lin_.nrmA[1] = dir == 0 ? -1.0 : 0.0;
    lin_.dist = dir == 0 ? -fixed : fixed;
    lin_.dirA[dir] = 1.0;
    fixed_ = fixed;
  }
  ~Line() {
    for (NSscnfScnPlyL& p : ply_) {
      if (p.PNTP != nullptr && owned_) BmFreeArea(p.PNTP);
    }
  }
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  // The position of a running coordinate and height on this line.
  void At(double a, double z, double* out) const {
    out[dir_] = a;
    out[1 - dir_] = fixed_;
    out[2] = z;
  }
  void Add(const std::vector<Pt>& pts) {
    NSscnfScnPlyL p{};
    p.NPNT = static_cast<std::int32_t>(pts.size());
    p.PNTP = static_cast<NSplbfPlyLPnt*>(
        BmCAllocArea(1, static_cast<std::int32_t>(pts.size() * sizeof(NSplbfPlyLPnt))));
    for (int c = 0; c < 3; ++c) {
      p.BOX[2 * c] = 1e9;
      p.BOX[2 * c + 1] = -1e9;
    }
    for (std::size_t i = 0; i < pts.size(); ++i) {
      NSplbfPlyLPnt& q = p.PNTP[i];
      At(pts[i].a, pts[i].z, q.cpntA);
      for (int c = 0; c < 3; ++c) q.tpntA[c] = q.cpntA[c];
      q.movtyp = pts[i].mov;
      q.ccvflg = pts[i].ccv;
      q.figtyp = pts[i].fig;
      for (int c = 0; c < 3; ++c) {
        p.BOX[2 * c] = std::min(p.BOX[2 * c], q.cpntA[c]);
        p.BOX[2 * c + 1] = std::max(p.BOX[2 * c + 1], q.cpntA[c]);
      }
    }
    ply_.push_back(p);
    Sync();
  }
  // Files every polyline in the store (type 1, group 1); the arrays go.
  void Park() {
    for (NSscnfScnPlyL& p : ply_) {
      ASSERT_EQ(NSplbIofPlPtA(1, 1, 1, &p), 0);
      p.PNTP = nullptr;
    }
    Sync();
  }
  NSscnfScnLin* lin() { return &lin_; }
  NSscnfScnPlyL& ply(int j) { return ply_[static_cast<std::size_t>(j)]; }
  int dir() const { return dir_; }
  double fixed() const { return fixed_; }

 private:
  void Sync() {
    lin_.numPly = static_cast<std::int32_t>(ply_.size());
    lin_.plyA = ply_.data();
  }
  int dir_;
  double fixed_ = 0.0;
  bool owned_ = true;
  NSscnfScnLin lin_{};
  std::vector<NSscnfScnPlyL> ply_;
};

// Scan lines of both directions over the run's scan settings, sampled from
// a height function at a step along each line from one pitch before the
// grid to one pitch after it. lineOf may change the points of a line
// (split it into several polylines, add or drop points): it gets the
// direction, the line number and the samples and returns the polylines.
class ScanGrid {
 public:
  using Split = std::function<std::vector<std::vector<Pt>>(int, int, std::vector<Pt>)>;
  ScanGrid(const NSscnfCtPnSet& s, const std::function<double(double, double)>& f, double step,
           const Split& lineOf = nullptr) {
    for (int dir = 0; dir < 2; ++dir) {
      const int c = dir == 0 ? 1 : 0;  // coordinate across the lines
      const int r = 1 - c;             // along them
      const double lo = s.basPosA[r] - s.pitch;
      const double hi = s.basPosA[r] + s.numCtPlA[1 - dir] * s.pitch;
      for (int k = 0; k < s.numCtPlA[dir]; ++k) {
        const double v = s.basPosA[c] + k * s.pitch;
        auto line = std::make_unique<Line>(dir, k, v);
        std::vector<Pt> pts;
        for (int i = 0; lo + i * step <= hi + 1e-9; ++i) {
          const double a = lo + i * step;
          pts.push_back(Pt{a, dir == 0 ? f(a, v) : f(v, a)});
        }
        std::vector<std::vector<Pt>> plys;
        if (lineOf) {
          plys = lineOf(dir, k, pts);
        } else {
          plys.push_back(pts);
        }
        for (const auto& q : plys) line->Add(q);
        lines_[dir].push_back(std::move(line));
      }
      for (auto& l : lines_[dir]) recs_[dir].push_back(*l->lin());
      set_[dir].numScnLin = static_cast<std::int32_t>(recs_[dir].size());
      set_[dir].scnLinA = recs_[dir].data();
    }
    NSkvnxScnSetA[0] = &set_[0];
    NSkvnxScnSetA[1] = &set_[1];
  }
  ~ScanGrid() { NSkvnxScnSetA[0] = NSkvnxScnSetA[1] = nullptr; }
  Line& line(int dir, int k) { return *lines_[dir][static_cast<std::size_t>(k)]; }
  NSscnfScnLin* lin(int dir, int k) { return &recs_[dir][static_cast<std::size_t>(k)]; }

 private:
  std::vector<std::unique_ptr<Line>> lines_[2];
  std::vector<NSscnfScnLin> recs_[2];
  NSscnfScnSet set_[2]{};
};

// A grid of scan lines over z = f with a concave edge point of figure
// class 1 (motion type 0) where x + y = sum on every line (on line 2 of
// direction 0 only, with onlyLine2 that line alone has points).
inline ScanGrid EdgeGrid(const NSscnfCtPnSet& s, const std::function<double(double, double)>& f,
                         double sum, bool onlyLine2 = false) {
  return ScanGrid(s, f, 0.25, [&s, sum, onlyLine2](int dir, int k, std::vector<Pt> pts) {
    if (onlyLine2 && !(dir == 0 && k == 2)) return std::vector<std::vector<Pt>>{};
    const double v = s.basPosA[dir == 0 ? 1 : 0] + k * s.pitch;
    const Pt edge{sum - v, 0.0, 0, 1, 1};
    auto at = std::lower_bound(pts.begin(), pts.end(), edge,
                               [](const Pt& a, const Pt& b) { return a.a < b.a; });
    if (at != pts.end() && at->a == edge.a) {
      *at = edge;
    } else {
      pts.insert(at, edge);
    }
    return std::vector<std::vector<Pt>>{pts};
  });
}

// The machining fixture with verttol 1e-5 and, on request, the polyline
// store started (types 1 to 10) for parked polylines.
class ScnTest : public mchtest::MchTest {
 protected:
  void SetUp() override {
    for (const char* v :
         {"NSPLBTMPFILE", "NSPLBFIGFILE", "CAMWORK", "NSPLBPAGESIZ", "NSPLBFILESIZ"})
      unsetenv(v);
    MchTest::SetUp();
    NSkvnxPrmSet.calCndSP->plyTolSP->verttol = 1.0e-5;
  }
  void TearDown() override {
    if (store_) {
      EXPECT_EQ(NSplbIofTrm(), 0);
    }
    MchTest::TearDown();
  }
  void StartStore() {
    ASSERT_EQ(NSplbIofInt(), 0);
    int groups[10] = {5, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    ASSERT_EQ(NSplbIofPlIoI(10, groups), 0);
    store_ = true;
  }
  void PlyIo(bool on) { NSkvnxPrmSet.slvPrmSP->plyIo = on ? 1 : 0; }
  bool store_ = false;
};

// With an empty shape (id 1) that the projections add their points to.
class ShapeTest : public ScnTest {
 protected:
  void SetUp() override {
    ScnTest::SetUp();
    ASSERT_EQ(NSkvnIniShpAr(&shp_, 1), 0);
  }
  void TearDown() override {
    EXPECT_EQ(NSkvnFreShpAr(&shp_), 0);
    ScnTest::TearDown();
  }
  void Reset() {
    EXPECT_EQ(NSkvnFreShpAr(&shp_), 0);
    ASSERT_EQ(NSkvnIniShpAr(&shp_, 1), 0);
  }
  // The chain of the shape from its first point: the area chain, or the
  // edit chain that the smoothing's segment crossings are appended to.
  std::vector<NSkvnfArePnt*> Chain(bool edit = false) const {
    std::vector<NSkvnfArePnt*> v;
    for (NSkvnfArePnt* p = shp_.pntFstSP; p != nullptr; p = edit ? p->nxvSP : p->nxtSP)
      v.push_back(p);
    return v;
  }
  NSkvnfShpAr shp_{};
};

}  // namespace scntest
