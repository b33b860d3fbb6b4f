// Removal of KVN pick feeds near removal-area outlines, against a plain
// segment-to-polyline distance in XY.
#include <gtest/gtest.h>

#include <deque>

#include "tests/machining/pathout/pick_feed_fixture.h"
#include "machining/pathout/nskvn_out_internal.h"

namespace {

using pftest::P3;

// XY distance of segments p1-p2 and a-b: 0 when they cross, else the
// smallest distance of an end to the other segment.
double SegSeg(const P3& p1, const P3& p2, const P3& a, const P3& b) {
  auto orient = [](const P3& o, const P3& u, const P3& w) {
    return (u[0] - o[0]) * (w[1] - o[1]) - (u[1] - o[1]) * (w[0] - o[0]);
  };
  const double d1 = orient(a, b, p1), d2 = orient(a, b, p2), d3 = orient(p1, p2, a), d4 = orient(p1, p2, b);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return 0.0;
  return std::min({pftest::SegDist(p1.data(), a.data(), b.data(), true), pftest::SegDist(p2.data(), a.data(), b.data(), true),
                   pftest::SegDist(a.data(), p1.data(), p2.data(), true), pftest::SegDist(b.data(), p1.data(), p2.data(), true)});
}

struct Outline {
  int id;
  int dim;  // 2: closed outline of offset points, else open outline of points
  std::vector<P3> pts;
};

class PickFeedRemoval : public pftest::PickFeedTest {
 protected:
  // The mid-guide header with these removal areas.
  NSkvnfMidGudHd* Md(const std::vector<Outline>& outs) {
    ars_.assign(outs.size(), NSkvnfMidAr{});
    shps_.assign(outs.size(), NSkvnfShpAr{});
    pnts_.clear();
    for (std::size_t r = 0; r < outs.size(); ++r) {
      NSkvnfMidAr& a = ars_[r];
      a.id = outs[r].id;
      a.dim = outs[r].dim;
      NSkvnfShpAr& s = shps_[r];
      NSkvnfArePnt* prev = nullptr;
      for (const P3& q : outs[r].pts) {
        NSkvnfArePnt& p = pnts_.emplace_back();
        // The other coordinate set is far away, so using it would show.
        for (int k = 0; k < 3; ++k) {
          (a.dim == 2 ? p.ofp : p.pnt)[k] = q[static_cast<std::size_t>(k)];
          (a.dim == 2 ? p.pnt : p.ofp)[k] = 1000.0;
        }
        // An area line is walked by nxtSP; an offset line (dim 2) by nxvSP,
        // its links in the input layout being another order (none here).
        if (prev == nullptr) {
          s.pntFstSP = &p;
        } else if (a.dim == 2) {
          prev->nxvSP = &p;
          p.prvSP = prev;
        } else {
          prev->nxtSP = &p;
          p.preSP = prev;
        }
        prev = &p;
      }
      s.pntLstSP = prev;
      s.numpnt = static_cast<int>(outs[r].pts.size());
      (a.dim == 2 ? a.aftshp : a.bfrshp) = &s;
    }
    md_ = NSkvnfMidGudHd{};
    md_.rmvSP = ars_.data();
    md_.numRmv = static_cast<int>(ars_.size());
    return &md_;
  }
  NSplbfEltPPts* Feed(const P3& a, const P3& b, std::uint8_t mov = 4) {
    NSplbfEltPPts* e = Elt({a, {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 3.0}, b});
    e->movtyp = mov;
    return e;
  }
  std::vector<NSkvnfMidAr> ars_;
  std::vector<NSkvnfShpAr> shps_;
  std::deque<NSkvnfArePnt> pnts_;
  NSkvnfMidGudHd md_{};
};

const std::vector<Outline> kOutlines = {
    {1, 2, {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}}},  // closed square
    {2, 1, {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}}},             // open: no edge (30,10)-(20,0)
    {-1, 2, {{45, 45, 0}, {55, 45, 0}, {55, 55, 0}}},          // not in use
};

TEST_F(PickFeedRemoval, DeletesExactlyThePickFeedsWithinDistance) {
  struct Case {
    const char* name;
    P3 a, b;
    std::uint8_t mov;
    bool deleted;
  } cases[] = {
      {"crosses the square", {4, 0, 2}, {6, 0, 7}, 4, true},
      {"parallel to an edge at exactly DISTANCE", {5.01, 0, 0}, {5.01, 1, 0}, 4, true},
      {"parallel a little beyond DISTANCE", {5.011, 0, 0}, {5.011, 1, 0}, 4, false},
      {"inside the square, far from its edges", {-1, -1, 0}, {1, 1, 0}, 4, false},
      {"a point within DISTANCE of an edge", {0, 5.005, 0}, {0.002, 5.006, 9}, 4, true},
      {"a point away from the edges", {0, 4, 0}, {0.002, 4, 0}, 4, false},
      {"a segment touching with its end", {-7, 0, 0}, {-5.005, 0, 0}, 4, true},
      {"SPIRAL pick feeds stay", {4, 0, 0}, {6, 0, 0}, 3, false},
      {"near the open outline", {25, -0.005, 0}, {25, -2, 0}, 4, true},
      {"where the open outline has no closing edge", {24, 5, 0}, {26, 5, 0}, 4, false},
      {"across an outline not in use", {50, 40, 0}, {50, 60, 0}, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reference distance to the outlines in use, in XY.
    double ref = 1e300;
    for (const Outline& o : kOutlines) {
      if (o.id == -1) continue;
      const std::size_t n = o.pts.size();
      for (std::size_t k = 0; k < (o.dim == 2 ? n : n - 1); ++k) ref = std::min(ref, SegSeg(c.a, c.b, o.pts[k], o.pts[(k + 1) % n]));
    }
    if (c.mov == 4 && std::fabs(ref - cal_.dist) > 1e-12) {
      EXPECT_EQ(c.deleted, ref <= cal_.dist) << ref;
    }
    NSplbfEltPPts* cl1 = Elt({{-100, 0, 0}, {-90, 0, 0}});
    NSplbfEltPPts* pf = Feed(c.a, c.b, c.mov);
    NSplbfEltPPts* cl2 = Elt({{-100, 10, 0}, {-90, 10, 0}});
    NSplbfPthPts p = Path({cl1, pf, cl2});
    ASSERT_EQ(NSkvnRmvKvnPF(Md(kOutlines), &p), 0);
    if (c.deleted) Forget(pf);
    EXPECT_EQ(p.numEltPPts, c.deleted ? 2 : 3);
    EXPECT_EQ(cl1->nextSP, c.deleted ? cl2 : pf);
  }
}

TEST_F(PickFeedRemoval, FirstElementAndEmptyCases) {
  // A pick feed first in the chain: the chain then begins with the CL after it.
  NSplbfEltPPts* pf = Feed({4, 0, 0}, {6, 0, 0});
  NSplbfEltPPts* cl = Elt({{-100, 0, 0}, {-90, 0, 0}});
  NSplbfEltPPts* pf2 = Feed({4, 1, 0}, {6, 1, 0});
  NSplbfPthPts p = Path({pf, cl, pf2});
  ASSERT_EQ(NSkvnRmvKvnPF(Md(kOutlines), &p), 0);
  Forget(pf);
  Forget(pf2);
  EXPECT_EQ(p.eltPPtsSP, cl);
  EXPECT_EQ(p.numEltPPts, 1);
  EXPECT_EQ(cl->nextSP, nullptr);
  // Without removal areas nothing changes.
  NSplbfEltPPts* pf3 = Feed({4, 0, 0}, {6, 0, 0});
  NSplbfPthPts q = Path({pf3});
  ASSERT_EQ(NSkvnRmvKvnPF(Md({}), &q), 0);
  EXPECT_EQ(q.eltPPtsSP, pf3);
  EXPECT_EQ(q.numEltPPts, 1);
  EXPECT_EQ(NSkvnRmvKvnPF(nullptr, &q), -1);
}

}  // namespace
