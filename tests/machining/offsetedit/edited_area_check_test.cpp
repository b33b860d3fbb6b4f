// Check of the new point sequence of a smoothing pass, on the crossings of
// a rectangle with the scan lines (a proper sequence) with one fault put in
// by hand: a duplicate crossing, extra crossings inside one grid cell, a
// tangent touch of a line, and lines the outline skips.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "tests/machining/offsetedit/smoothing_fixture.h"
#include "machining/offsetedit/nskvn_oae_internal.h"

namespace {

using smtest::Poly;
using smtest::WP;

class AreaCheck : public smtest::SmoothTest {
 protected:
  // The rectangle's crossings, in order; the left side runs down at x =
  // 5.23 (the rectangle is counter-clockwise, so the left side is last).
  std::vector<WP> Base() const { return smtest::CrossingsOf(smtest::Rect(5.23, 5.31, 8.14, 8.43)); }
  static int Find(const std::vector<WP>& w, double x, double y) {
    for (std::size_t i = 0; i < w.size(); ++i)
      if (std::fabs(w[i].x - x) < 1e-9 && std::fabs(w[i].y - y) < 1e-9) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(AreaCheck, RepairsOfOneFault) {
  struct Case {
    const char* name;
    int pass;
    std::function<void(std::vector<WP>&)> edit;
    std::vector<std::pair<WP, int>> expect;  // point (dir, line, x, y) and its pF after
    int result;
  };
  const Case cases[] = {
      {"proper outline", 0, [](std::vector<WP>&) {}, {}, 0},
      {"duplicate crossing",
       0,
       [](std::vector<WP>& w) {
         const int i = Find(w, 5.23, 6.5);
         w.insert(w.begin() + i, w[static_cast<std::size_t>(i)]);
       },
       {},
       1},
      {"two crossings in a cell passed through: the first dropped",
       0,
       [](std::vector<WP>& w) {
         const int i = Find(w, 5.23, 6.5);
         w.insert(w.begin() + i, WP{0, 13, 5.26, 6.5});
       },
       {{WP{0, 13, 5.26, 6.5}, 0}, {WP{0, 13, 5.23, 6.5}, 1}},
       1},
      {"three crossings in a cell passed through: kept",
       0,
       [](std::vector<WP>& w) {
         const int i = Find(w, 5.23, 6.5);
         w.insert(w.begin() + i, WP{0, 13, 5.26, 6.5});
         w.insert(w.begin() + i, WP{0, 13, 5.29, 6.5});
       },
       {{WP{0, 13, 5.26, 6.5}, 1}, {WP{0, 13, 5.29, 6.5}, 1}, {WP{0, 13, 5.23, 6.5}, 1}},
       0},
      {"tangent touch of the next line up, near: dropped in pass 0",
       0,
       [](std::vector<WP>& w) {
         const int i = Find(w, 6.5, 8.43);
         w.insert(w.begin() + i, WP{0, 17, 6.6, 8.5});
       },
       {{WP{0, 17, 6.6, 8.5}, 0}},
       1},
      {"tangent touch, far from its neighbours: kept in pass 0",
       0,
       [](std::vector<WP>& w) {
         std::erase_if(w, [](const WP& p) { return p.dir == 1 && p.y > 8.4 && p.x > 6.1 && p.x < 7.9; });
         const int i = Find(w, 6.0, 8.43);
         w.insert(w.begin() + i, WP{0, 17, 7.1, 8.5});
       },
       {{WP{0, 17, 7.1, 8.5}, 1}},
       1},
      {"tangent touch, far: dropped in a later pass",
       1,
       [](std::vector<WP>& w) {
         std::erase_if(w, [](const WP& p) { return p.dir == 1 && p.y > 8.4 && p.x > 6.1 && p.x < 7.9; });
         const int i = Find(w, 6.0, 8.43);
         w.insert(w.begin() + i, WP{0, 17, 7.1, 8.5});
       },
       {{WP{0, 17, 7.1, 8.5}, 0}},
       1},
  };
  for (const Case& c : cases) {
    NSkvnfArea* area = Area({smtest::Rect(5.23, 5.31, 8.14, 8.43)});
    std::vector<WP> w = Base();
    c.edit(w);
    NSkvnfShpAr* shp = Shape(w, 1, false);
    const std::size_t before = Edit(shp).size();
    EXPECT_EQ(NSkvnChkOfA02(area, shp, c.pass), c.result) << c.name;
    const auto after = Edit(shp);
    for (const auto& [p, pF] : c.expect) {
      bool found = false;
      for (const NSkvnfArePnt* q : after) {
        if (q->cF == p.dir && q->sno[p.dir] == p.line && std::fabs(q->ofp[0] - p.x) < 1e-9 &&
            std::fabs(q->ofp[1] - p.y) < 1e-9) {
          found = true;
          EXPECT_EQ(q->pF, pF) << c.name << " at " << p.x << ", " << p.y;
        }
      }
      EXPECT_TRUE(found) << c.name;
    }
    if (c.result == 0) {
      EXPECT_EQ(after.size(), before) << c.name;
      for (const NSkvnfArePnt* q : after) EXPECT_EQ(q->pF, 1) << c.name;
    }
    if (std::string(c.name) == "duplicate crossing") {
      EXPECT_EQ(Valid(shp).size(), before - 1);
    }
  }
}

// Lines the outline skips get their crossings back, on the segment between
// the neighbouring points, once each, in order along the chain.
TEST_F(AreaCheck, SkippedLinesAreFilled) {
  NSkvnfArea* area = Area({smtest::Rect(5.23, 5.31, 8.14, 8.43)});
  std::vector<WP> w = Base();
  std::erase_if(w, [](const WP& p) { return p.dir == 0 && p.x < 5.3 && (p.line == 12 || p.line == 13); });
  NSkvnfShpAr* shp = Shape(w, 1, false);
  EXPECT_EQ(NSkvnChkOfA02(area, shp, 0), 1);
  std::vector<double> ys;
  for (const NSkvnfArePnt* q : Valid(shp))
    if (q->cF == 0 && q->ofp[0] < 5.3) {
      EXPECT_NEAR(q->ofp[0], 5.23, 1e-9);
      EXPECT_NEAR(q->ofp[1], q->sno[0] * smtest::kP, 1e-9);
      ys.push_back(q->ofp[1]);
    }
  // The left side runs down from 8.0 to 5.5.
  EXPECT_EQ(ys, (std::vector<double>{8.0, 7.5, 7.0, 6.5, 6.0, 5.5}));
  // A second check finds nothing more to do.
  EXPECT_EQ(NSkvnChkOfA02(area, shp, 1), 0);
}

// A gap crossing whose place on its scan line lies farther off than the
// tool diameter is not added: line 12 along x has its section only beyond
// x = 15 here.
TEST_F(AreaCheck, FarGapCrossingIsNotAdded) {
  grid_.reset();
  grid_ = std::make_unique<scntest::ScanGrid>(
      scn_, [](double, double) { return 0.0; }, 0.25,
      [](int dir, int line, std::vector<scntest::Pt> pts) {
        if (dir == 0 && line == 12) std::erase_if(pts, [](const scntest::Pt& p) { return p.a < 15.0; });
        return std::vector<std::vector<scntest::Pt>>{pts};
      });
  NSkvnfArea* area = Area({smtest::Rect(5.23, 5.31, 8.14, 8.43)});
  std::vector<WP> w = Base();
  std::erase_if(w, [](const WP& p) { return p.dir == 0 && p.x < 5.3 && (p.line == 12 || p.line == 13); });
  NSkvnfShpAr* shp = Shape(w, 1, false);
  EXPECT_EQ(NSkvnChkOfA02(area, shp, 0), 1);
  std::vector<int> lines;
  for (const NSkvnfArePnt* q : Valid(shp))
    if (q->cF == 0 && q->ofp[0] < 5.3) lines.push_back(q->sno[0]);
  EXPECT_EQ(lines, (std::vector<int>{16, 15, 14, 13, 11}));
}

}  // namespace
