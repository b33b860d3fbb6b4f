// Parity of cut points per scan line: each work shape must cross every
// scan line an even number of times. Touches are dropped, runs along a line
// resolved, coincident range ends merged and odd lines emptied; the shapes
// are crossings of hand-made polygons, chained per scan line along it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tests/machining/offsetedit/smoothing_fixture.h"
#include "machining/offsetedit/nskvn_oae_internal.h"

namespace {

using smtest::Poly;
using smtest::WP;

class Parity : public smtest::SmoothTest {
 protected:
  void TearDown() override {
    lines_[0].clear();
    lines_[1].clear();
    SmoothTest::TearDown();
  }
  // A work shape of the points along its area chain, and the area's
  // per-line chains of its points (sorted along each line).
  NSkvnfArea* Build(const std::vector<WP>& pts, std::uint8_t type = 3, int wkSid = 1) {
    shapes_.emplace_back();
    NSkvnfShpAr* shp = &shapes_.back();
    EXPECT_EQ(NSkvnIniShpAr(shp, 1), 0);
    shp->shptyp = 10;
    for (const WP& w : pts) {
      NSkvnfArePnt* p = NSkvnGetShpPt(shp);
      p->sid = 1;
      p->pF = static_cast<std::uint8_t>(w.pF);
      p->sF = static_cast<std::uint8_t>(w.dir + 1);
      p->sno[w.dir] = w.line;
      p->ofp[0] = w.x;
      p->ofp[1] = w.y;
      p->preSP = shp->pntLstSP;
      if (shp->pntLstSP == nullptr) {
        shp->pntFstSP = p;
      } else {
        shp->pntLstSP->nxtSP = p;
      }
      shp->pntLstSP = p;
    }
    shp->sid = wkSid;
    for (int d = 0; d < 2; ++d) {
      lines_[d].assign(smtest::kLines, NSkvnfRgnEnt{});
      for (int L = 0; L < smtest::kLines; ++L) {
        std::vector<NSkvnfArePnt*> on;
        for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxtSP)
          if (p->sF == d + 1 && p->sno[d] == L) on.push_back(p);
        std::stable_sort(on.begin(), on.end(), [d](const NSkvnfArePnt* a, const NSkvnfArePnt* b) {
          return a->ofp[d] < b->ofp[d];
        });
        for (std::size_t i = 0; i < on.size(); ++i)
          (d == 0 ? on[i]->nxXSP : on[i]->nxYSP) = i + 1 < on.size() ? on[i + 1] : nullptr;
        lines_[d][static_cast<std::size_t>(L)].pntSP = on.empty() ? nullptr : on[0];
      }
    }
    area_ = std::make_unique<ucrtest::AreaBuild>(type, std::vector<std::vector<std::vector<ucrtest::P3>>>{});
    NSkvnfArea* a = &area_->area;
    a->numshp = 1;
    a->wkshpSP = shp;
    a->numRgnX = a->numRgnY = smtest::kLines;
    a->rgnXSP = lines_[0].data();
    a->rgnYSP = lines_[1].data();
    return a;
  }
  // The valid crossings of line L of direction 0, along it.
  std::vector<double> Line(int L) const {
    std::vector<double> v;
    for (const NSkvnfArePnt* p = lines_[0][static_cast<std::size_t>(L)].pntSP; p != nullptr; p = p->nxXSP)
      if (p->pF == 1) v.push_back(p->ofp[0]);
    return v;
  }
  std::vector<NSkvnfRgnEnt> lines_[2];
};

TEST_F(Parity, LinesEndEven) {
  struct Case {
    const char* name;
    std::vector<WP> pts;
    std::vector<double> line12;  // the valid crossings of y = 6 after
  };
  auto crossings = [](const Poly& p) { return smtest::CrossingsOf(p); };
  // A vertex at (7.1, 6.0) reached from below and left downward again.
  const Poly touch = {{5.2, 5.1, 0}, {9.1, 5.1, 0}, {9.1, 5.7, 0}, {7.1, 6.0, 0}, {5.2, 5.7, 0}};
  // A vertex at (7.1, 6.0) between two ranges above it.
  const Poly dip = {{5.2, 5.1, 0}, {9.1, 5.1, 0}, {9.1, 6.6, 0}, {7.1, 6.0, 0}, {5.2, 6.6, 0}};
  std::vector<WP> merged = crossings(dip);
  for (std::size_t i = 0; i < merged.size(); ++i) {
    if (merged[i].dir == 0 && merged[i].line == 12 && std::fabs(merged[i].x - 7.1) < 1e-9) {
      merged.insert(merged.begin() + static_cast<long>(i) + 1, merged[i]);
      break;
    }
  }
  std::vector<WP> lone = crossings(smtest::Rect(5.2, 5.1, 9.1, 7.3));
  std::erase_if(lone, [](const WP& p) { return p.dir == 0 && p.line == 12 && p.x > 9; });
  const Case cases[] = {
      {"crossed twice", crossings(smtest::Rect(5.2, 5.1, 9.1, 7.3)), {5.2, 9.1}},
      {"touched and left", crossings(touch), {}},
      {"touched between two ranges", crossings(dip), {5.2, 9.1}},
      {"ranges meeting at one point merge", merged, {5.2, 9.1}},
      {"a lone crossing left", lone, {}},
  };
  for (const Case& c : cases) {
    Build(c.pts);
    ASSERT_EQ(NSkvnChkRgnDt(&area_->area), 0) << c.name;
    const std::vector<double> got = Line(12);
    ASSERT_EQ(got.size(), c.line12.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.line12[i], 1e-9) << c.name;
    // Every line ends even.
    for (int L = 0; L < smtest::kLines; ++L) EXPECT_EQ(Line(L).size() % 2, 0u) << c.name << " " << L;
  }
}

// The decisions of one line's crossings: runs along the line from B to P.
TEST_F(Parity, RunsAlongALine) {
  struct Case {
    const char* name;
    Poly poly;
    std::vector<double> kept;  // valid crossings of y = 6 after
  };
  const Case cases[] = {
      // Up the right side to (9.1, 6), along the line to (6.1, 6), on up.
      {"run then crossing on",
       {{5.2, 5.1, 0}, {9.1, 5.1, 0}, {9.1, 6.0, 0}, {6.1, 6.0, 0}, {6.1, 7.2, 0}, {5.2, 7.2, 0}},
       {5.2, 6.1}},
      // The same run, then back down.
      {"run then turning back",
       {{5.2, 5.1, 0}, {9.1, 5.1, 0}, {9.1, 6.0, 0}, {6.1, 6.0, 0}, {6.1, 5.6, 0}, {5.2, 5.6, 0}},
       {}},
  };
  for (const Case& c : cases) {
    std::vector<WP> pts = smtest::CrossingsOf(c.poly);
    // The run's end on the line: the projection marks it as a crossing.
    for (std::size_t i = 0; i < pts.size(); ++i) {
      if (pts[i].dir == 1 && pts[i].line == 13 && std::fabs(pts[i].y - 6.0) < 1e-9) {
        pts.insert(pts.begin() + static_cast<long>(i) + 1, WP{0, 12, 6.1, 6.0});
        break;
      }
    }
    Build(pts);
    ASSERT_EQ(kvnCRDSub00(area_->area.wkshpSP, 0, 12), 0) << c.name;
    const std::vector<double> got = Line(12);
    ASSERT_EQ(got.size(), c.kept.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.kept[i], 1e-9) << c.name;
  }
}

// Shapes with touches and runs along several lines at once: the whole check
// gives each point the marks of a plain run of it, which walks the shape's
// chain for every odd line (kvnCRDSub00), merges and empties as the check
// does.
TEST_F(Parity, ManyOddLinesAsThePlainWalk) {
  struct Case {
    const char* name;
    Poly poly;
  };
  // A top edge with three dips whose tips touch lines 12, 14 and 16 (y = 6,
  // 7, 8) between rising edges; the outline starts down its left side, so
  // each tip comes last among the crossings of its line.
  const Poly dips = {{2.0, 9.1, 0},  {2.0, 5.1, 0}, {18.0, 5.1, 0}, {18.0, 9.1, 0},
                     {16.0, 9.1, 0}, {15.0, 8.0, 0}, {14.0, 9.1, 0}, {12.0, 9.1, 0},
                     {11.0, 7.0, 0}, {10.0, 9.1, 0}, {8.0, 9.1, 0},  {7.0, 6.0, 0},
                     {6.0, 9.1, 0}};
  // A staircase whose treads lie on lines 6 to 16.
  Poly stairs = {{2.0, 2.0, 0}, {4.0, 2.0, 0}};
  for (int k = 0; k < 6; ++k) {
    stairs.push_back({4.0 + 2.0 * k, 3.0 + k});
    stairs.push_back({6.0 + 2.0 * k, 3.0 + k});
  }
  stairs.push_back({16.0, 9.0, 0});
  stairs.push_back({2.0, 9.0, 0});
  const Case cases[] = {{"dips", dips}, {"stairs", stairs}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<WP> pts = smtest::CrossingsOf(c.poly);
    // The plain run on one copy.
    NSkvnfArea* plain = Build(pts);
    for (int d = 0; d < 2; ++d) {
      for (int j = 0; j < smtest::kLines; ++j) {
        NSkvnfArePnt* head = lines_[d][static_cast<std::size_t>(j)].pntSP;
        auto count = [&]() {
          int n = 0;
          for (NSkvnfArePnt* p = head; p != nullptr; p = d == 0 ? p->nxXSP : p->nxYSP)
            n += p->pF == 1 && p->sid == 1;
          return n;
        };
        if (count() % 2 == 1) kvnCRDSub00(plain->wkshpSP, d, j);
        int idx = 0;
        NSkvnfArePnt* end = nullptr;
        for (NSkvnfArePnt* p = head; p != nullptr; p = d == 0 ? p->nxXSP : p->nxYSP) {
          if (p->pF != 1 || p->sid != 1) continue;
          if (idx % 2 == 1) {
            end = p;
          } else if (end != nullptr) {
            const double dx = end->ofp[0] - p->ofp[0], dy = end->ofp[1] - p->ofp[1],
                         dz = end->ofp[2] - p->ofp[2];
            if (std::sqrt(dx * dx + dy * dy + dz * dz) < 1e-8) end->pF = p->pF = 0;
            end = nullptr;
          }
          ++idx;
        }
        if (count() % 2 == 1) {
          for (NSkvnfArePnt* p = head; p != nullptr; p = d == 0 ? p->nxXSP : p->nxYSP)
            if (p->pF == 1 && p->sid == 1) p->pF = 0;
        }
      }
    }
    std::vector<std::array<int, 2>> want;
    int odd = 0;
    for (const NSkvnfArePnt* p = plain->wkshpSP->pntFstSP; p != nullptr; p = p->nxtSP)
      want.push_back({p->pF, p->cF});
    // The check on a second copy.
    NSkvnfArea* area = Build(pts);
    for (int d = 0; d < 2; ++d) {
      for (int j = 0; j < smtest::kLines; ++j) {
        int n = 0;
        for (NSkvnfArePnt* p = lines_[d][static_cast<std::size_t>(j)].pntSP; p != nullptr;
             p = d == 0 ? p->nxXSP : p->nxYSP)
          n += p->pF == 1;
        odd += n % 2;
      }
    }
    EXPECT_GT(odd, 2) << "the case has several odd lines";
    ASSERT_EQ(NSkvnChkRgnDt(area), 0);
    std::vector<std::array<int, 2>> got;
    for (const NSkvnfArePnt* p = area->wkshpSP->pntFstSP; p != nullptr; p = p->nxtSP)
      got.push_back({p->pF, p->cF});
    EXPECT_EQ(got, want);
  }
}

// A shape id without a work shape of its own (searched no farther than the
// area's shapes): no repair, and the odd line is emptied.
TEST_F(Parity, MissingWorkShape) {
  for (std::uint8_t type : {std::uint8_t{4}, std::uint8_t{3}}) {
    std::vector<WP> lone = smtest::CrossingsOf(smtest::Rect(5.2, 5.1, 9.1, 7.3));
    std::erase_if(lone, [](const WP& p) { return p.dir == 0 && p.line == 12 && p.x > 9; });
    Build(lone, type, 7);
    ASSERT_EQ(NSkvnChkRgnDt(&area_->area), 0);
    EXPECT_TRUE(Line(12).empty());
    EXPECT_EQ(Line(11).size(), 2u);
  }
}

}  // namespace
