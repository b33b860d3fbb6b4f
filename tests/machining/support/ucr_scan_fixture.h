// Case records and a scan model laid out by hand for the undercut and the
// type and extent tests: each direction holds scan lines of polylines given
// point by point (tool centre C, touch point T, figure id, kind byte D1).
// The point arrays come from the memory manager so that the polyline store
// can take them over; what is left in memory is freed at the end.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"
#include "tests/machining/support/cl_fixture.h"

namespace ucrtest {

using P3 = std::array<double, 3>;

struct Pt {
  P3 c;
  P3 t;
  int fig = 1;
  int d1 = 0;
};

// A polyline from tool centres only: touch points lift below them.
inline std::vector<Pt> Along(const std::vector<P3>& cs, double lift = 0.0, int fig = 1) {
  std::vector<Pt> r;
  for (const P3& c : cs) r.push_back(Pt{c, {c[0], c[1], c[2] - lift}, fig, 0});
  return r;
}

class ScanSets {
 public:
  // plys[dir][line] = the polylines of that scan line.
  using Lines = std::vector<std::vector<std::vector<Pt>>>;
  ScanSets(const Lines& x, const Lines& y) {
    const Lines* in[2] = {&x, &y};
    for (int d = 0; d < 2; ++d) {
      const Lines& L = *in[d];
      plys_[d].resize(L.size());
      lines_[d].resize(L.size());
      for (std::size_t l = 0; l < L.size(); ++l) {
        for (const auto& pl : L[l]) plys_[d][l].push_back(Make(pl));
      }
      for (std::size_t l = 0; l < L.size(); ++l) {
        NSscnfScnLin& lin = lines_[d][l];
        lin = NSscnfScnLin{};
        lin.index = static_cast<int>(l);
        lin.numPly = static_cast<int>(plys_[d][l].size());
        lin.plyA = plys_[d][l].data();
      }
      sets_[d] = NSscnfScnSet{static_cast<int>(L.size()), {0, 0}, lines_[d].data()};
      NSkvnxScnSetA[d] = &sets_[d];
    }
  }
  ~ScanSets() {
    for (auto& d : plys_)
      for (auto& l : d)
        for (NSscnfScnPlyL& p : l)
          if (p.PNTP != nullptr) BmFreeArea(p.PNTP);
    NSkvnxScnSetA[0] = NSkvnxScnSetA[1] = nullptr;
  }
  ScanSets(const ScanSets&) = delete;
  ScanSets& operator=(const ScanSets&) = delete;
  NSscnfScnPlyL& ply(int d, int l, int j) { return plys_[d][l][j]; }
  // Point i of a polyline, fetched from the store when parked (and parked
  // again after).
  NSplbfPlyLPnt Point(int d, int l, int j, int i) {
    NSscnfScnPlyL& p = ply(d, l, j);
    if (p.PNTP != nullptr) return p.PNTP[i];
    EXPECT_EQ(NSplbIofPlGtA(&p), 0);
    NSplbfPlyLPnt q = p.PNTP[i];
    BmFreeArea(p.PNTP);
    p.PNTP = nullptr;
    return q;
  }
  // Files every polyline into the store (type 3, group 1).
  void Park() {
    for (auto& d : plys_)
      for (auto& l : d)
        for (NSscnfScnPlyL& p : l) {
          ASSERT_EQ(NSplbIofPlPtA(3, 1, 1, &p), 0);
          p.PNTP = nullptr;
        }
  }
  bool AllParked() {
    for (auto& d : plys_)
      for (auto& l : d)
        for (NSscnfScnPlyL& p : l)
          if (p.PNTP != nullptr) return false;
    return true;
  }

  static NSscnfScnPlyL Make(const std::vector<Pt>& pts) {
    NSscnfScnPlyL p{};
    p.NPNT = static_cast<int>(pts.size());
    if (pts.empty()) return p;
    p.PNTP = static_cast<NSplbfPlyLPnt*>(
        BmCAllocArea(1, static_cast<std::int32_t>(pts.size() * sizeof(NSplbfPlyLPnt))));
    for (int k = 0; k < 3; ++k) {
      p.BOX[2 * k] = 1e300;
      p.BOX[2 * k + 1] = -1e300;
    }
    for (std::size_t i = 0; i < pts.size(); ++i) {
      NSplbfPlyLPnt& q = p.PNTP[i];
      for (int k = 0; k < 3; ++k) {
        q.cpntA[k] = pts[i].c[k];
        q.tpntA[k] = pts[i].t[k];
        p.BOX[2 * k] = std::min(p.BOX[2 * k], q.cpntA[k]);
        p.BOX[2 * k + 1] = std::max(p.BOX[2 * k + 1], q.cpntA[k]);
      }
      q.figId = pts[i].fig;
      q.d1flg = static_cast<std::uint8_t>(pts[i].d1);
    }
    return p;
  }

 private:
  NSscnfScnSet sets_[2]{};
  std::vector<NSscnfScnLin> lines_[2];
  std::vector<std::vector<NSscnfScnPlyL>> plys_[2];
};

// An area of hand-made shapes: each shape one curve per polygon.
struct AreaBuild {
  std::vector<std::vector<NSkvnfArePnt>> pts;
  std::vector<std::vector<NSkvnfShpCrv>> crvs;
  std::vector<NSkvnfShpAr> shps;
  NSkvnfArea area{};
  // Each shape: a list of open curves (point lists).
  AreaBuild(std::uint8_t type, const std::vector<std::vector<std::vector<P3>>>& shapes) {
    for (const auto& s : shapes) {
      std::size_t tot = 0;
      for (const auto& c : s) tot += c.size();
      pts.emplace_back(tot);
      crvs.emplace_back(s.size());
    }
    for (std::size_t si = 0; si < shapes.size(); ++si) {
      NSkvnfShpAr shp{};
      shp.sid = static_cast<int>(si) + 1;
      shp.numcrv = static_cast<int>(shapes[si].size());
      shp.crvSP = crvs[si].data();
      for (int k = 0; k < 3; ++k) {
        shp.arbox[2 * k] = 1e300;
        shp.arbox[2 * k + 1] = -1e300;
      }
      std::size_t at = 0;
      for (std::size_t ci = 0; ci < shapes[si].size(); ++ci) {
        NSkvnfShpCrv& c = crvs[si][ci];
        c = NSkvnfShpCrv{};
        c.cid = static_cast<int>(ci) + 1;
        c.pntSP = &pts[si][at];
        for (int k = 0; k < 3; ++k) {
          c.crvbox[2 * k] = 1e300;
          c.crvbox[2 * k + 1] = -1e300;
        }
        for (const P3& q : shapes[si][ci]) {
          NSkvnfArePnt& p = pts[si][at];
          p = NSkvnfArePnt{};
          p.cid = c.cid;
          for (int k = 0; k < 3; ++k) {
            p.pnt[k] = q[k];
            c.crvbox[2 * k] = std::min(c.crvbox[2 * k], q[k]);
            c.crvbox[2 * k + 1] = std::max(c.crvbox[2 * k + 1], q[k]);
            shp.arbox[2 * k] = std::min(shp.arbox[2 * k], q[k]);
            shp.arbox[2 * k + 1] = std::max(shp.arbox[2 * k + 1], q[k]);
          }
          if (at > 0) pts[si][at - 1].nxtSP = &p;
          ++at;
        }
      }
      shps.push_back(shp);
    }
    area.areatyp = type;
    area.numshp = static_cast<int>(shps.size());
    area.arshpSP = shps.data();
  }
};

class UcrTest : public cltest::ClTest {
 protected:
  void SetUp() override {
    ClTest::SetUp();
    mdl_.dia = 0.1;
    cal_.mdlTolSP = &mdl_;
    NSkvnxOffRad = 2.0;
    NSkvnxDbg.chkFkkCnt = 0;
  }
  void TearDown() override {
    NSkvnxOffRad = 0.0;
    NSkvnxDbg.chkFkkCnt = 0;
    ClTest::TearDown();
  }
  // Opens the polyline store for parking (ends with StoreOff).
  void StoreOn() {
    ASSERT_EQ(NSplbIofInt(), 0);
    int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    ASSERT_EQ(NSplbIofPlIoI(10, groups), 0);
  }
  void StoreOff() { EXPECT_EQ(NSplbIofTrm(), 0); }
  NSglbMdlTol mdl_{};
};

}  // namespace ucrtest
