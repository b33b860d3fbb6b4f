// Cut ranges along area edges on synthetic scan lines: the area's lower
// edge runs along y = 5.4, so scan line 12 (y = 6) lies at the offset
// distance R = 0.6 wherever its section stays at z = 0. Range ends move
// inward over that part, a range with nothing left is deleted, and ends of
// the kinds that must stay are never moved.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "tests/machining/offsetedit/smoothing_fixture.h"
#include "machining/offsetedit/nskvn_oae_internal.h"

namespace {

using smtest::Poly;
using smtest::WP;

class EdgeRanges : public smtest::SmoothTest {
 protected:
  void SetUp() override {
    SmoothTest::SetUp();
    NSkvnxPrmSet.calCndSP->dist = 0.01;
    Area({Poly{{0.3, 0.2, 0}, {19.3, 0.2, 0}, {19.3, 5.4, 0}, {0.3, 5.4, 0}}});
  }
  // Scan lines over the height z(x), every section point of motion type mov.
  void Heights(const std::function<double(double)>& z, std::uint8_t mov) {
    grid_.reset();
    grid_ = std::make_unique<scntest::ScanGrid>(
        scn_, [z](double x, double) { return z(x); }, 0.25,
        [mov](int, int, std::vector<scntest::Pt> pts) {
          for (scntest::Pt& p : pts) p.mov = mov;
          return std::vector<std::vector<scntest::Pt>>{pts};
        });
  }
  // The area's region tables with the points chained, in order, on line 12
  // of direction 0.
  NSkvnfArea* OnLine12(std::vector<NSkvnfArePnt>& pts) {
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) pts[i].nxXSP = &pts[i + 1];
    rx_.assign(smtest::kLines, NSkvnfRgnEnt{});
    ry_.assign(smtest::kLines, NSkvnfRgnEnt{});
    rx_[12].pntSP = &pts[0];
    NSkvnfArea* a = &area_->area;
    a->numRgnX = a->numRgnY = smtest::kLines;
    a->rgnXSP = rx_.data();
    a->rgnYSP = ry_.data();
    return a;
  }
  std::vector<NSkvnfRgnEnt> rx_, ry_;
  // A range end on line 12 at x (parameter on the section: x = -0.5 + 0.25 i).
  NSkvnfArePnt End(double x, std::uint8_t rF, std::uint8_t aF, double z = 0.0) {
    NSkvnfArePnt p{};
    p.pF = 1;
    p.aF = aF;
    p.sid = 1;
    p.rF = rF;
    p.sno[0] = 12;
    p.lno[0] = 0;
    p.par[0] = (x + 0.5) / 0.25;
    p.ofp[0] = x;
    p.ofp[1] = 6.0;
    p.ofp[2] = z;
    return p;
  }
};

TEST_F(EdgeRanges, RangeEndsAlongTheOffsetDistance) {
  auto flat = [](double) { return 0.0; };
  auto riseRight = [](double x) { return x > 10.0 ? x - 10.0 : 0.0; };
  auto riseLeft = [](double x) { return x < 5.0 ? 5.0 - x : 0.0; };
  struct Case {
    const char* name;
    std::function<double(double)> z;
    double sx, ex;
    std::uint8_t sF, eF;  // rF of the ends
    int want;
    double sAfter, eAfter;  // x of the ends after (when kept)
  };
  const Case cases[] = {
      {"start moves to where the section leaves", riseRight, 5.0, 12.0, 4, 4, 0, 10.0, 12.0},
      {"end moves back likewise", riseLeft, 2.0, 12.0, 4, 4, 0, 2.0, 5.0},
      {"all at the offset distance: deleted", flat, 5.0, 12.0, 4, 4, 1, 0, 0},
      {"start of class 0 or 1 stays", riseRight, 5.0, 12.0, 1, 4, 0, 5.0, 12.0},
      {"end of class 0 or 2 stays", riseLeft, 2.0, 12.0, 4, 2, 0, 2.0, 12.0},
      {"start not below the end: deleted", flat, 12.0, 12.0, 4, 4, 1, 0, 0},
  };
  for (const Case& c : cases) {
    Heights(c.z, 4);
    NSkvnfArePnt s = End(c.sx, c.sF, 1, c.z(c.sx));
    NSkvnfArePnt e = End(c.ex, c.eF, 2, c.z(c.ex));
    EXPECT_EQ(NSkvnChkEdg(&area_->area, 0, &s, &e), c.want) << c.name;
    if (c.want == 1) {
      EXPECT_EQ(s.pF, 0) << c.name;
      EXPECT_EQ(e.pF, 0) << c.name;
      continue;
    }
    EXPECT_NEAR(s.ofp[0], c.sAfter, 1e-9) << c.name;
    EXPECT_NEAR(e.ofp[0], c.eAfter, 1e-9) << c.name;
    EXPECT_NEAR(s.par[0], (c.sAfter + 0.5) / 0.25, 1e-9) << c.name;
    EXPECT_NEAR(e.par[0], (c.eAfter + 0.5) / 0.25, 1e-9) << c.name;
    EXPECT_EQ(e.rF, c.eF) << c.name;
  }
}

TEST_F(EdgeRanges, MissingEnds) {
  Heights([](double) { return 0.0; }, 4);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnChkEdg(&area_->area, 0, nullptr, nullptr), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "### NSkvnChkEdg ERROR(-1)\n");
  // A lone start whose section stays at the offset distance to the line's
  // end is deleted.
  Area({Poly{{-1.0, 0.2, 0}, {21.0, 0.2, 0}, {21.0, 5.4, 0}, {-1.0, 5.4, 0}}});
  NSkvnfArePnt s = End(5.0, 4, 3);
  EXPECT_EQ(NSkvnChkEdg(&area_->area, 0, &s, nullptr), 1);
  EXPECT_EQ(s.pF, 0);
}

// The walk over the lines: ranges paired and corrected, the count stored,
// odd lines reported.
TEST_F(EdgeRanges, LinesArePairedAndCounted) {
  Heights([](double x) { return x > 10.0 ? x - 10.0 : 0.0; }, 4);
  std::vector<NSkvnfArePnt> pts = {End(1.0, 1, 1), End(3.0, 2, 2),   // kept as they are
                                   End(5.0, 4, 1), End(12.0, 2, 2),  // start moved
                                   End(14.0, 1, 1)};                 // left odd
  NSkvnfArea* a = OnLine12(pts);
  EXPECT_EQ(NSkvnEdtRgnEg(a), -3);
  EXPECT_EQ(rx_[12].numpnt, 5);
  EXPECT_NEAR(pts[2].ofp[0], 10.0, 1e-9);
  EXPECT_NEAR(pts[0].ofp[0], 1.0, 1e-12);
  for (const NSkvnfArePnt& p : pts) EXPECT_EQ(p.pF, 1);
}

// A deleted range takes its two points off the count; an unpaired start
// lying beyond the next range end of its shape along the line is dropped.
TEST_F(EdgeRanges, DeletedRangesAndUnpairedStarts) {
  Heights([](double x) { return x > 16.0 ? x - 16.0 : 0.0; }, 4);
  std::vector<NSkvnfArePnt> pts = {End(1.0, 0, 1), End(3.0, 2, 2),    // a plain range
                                   End(9.0, 0, 3),                     // unpaired start ...
                                   End(5.0, 4, 1), End(12.0, 4, 2)};   // ... beyond this end
  pts[2].ofp[0] = 13.0;  // the unpaired start lies beyond x = 12
  NSkvnfArea* a = OnLine12(pts);
  EXPECT_EQ(NSkvnEdtRgnEg(a), 0);
  EXPECT_EQ(rx_[12].numpnt, 2);
  EXPECT_EQ(pts[0].pF, 1);
  EXPECT_EQ(pts[1].pF, 1);
  EXPECT_EQ(pts[2].pF, 0);
  EXPECT_EQ(pts[3].pF, 0);  // the range at the offset distance throughout
  EXPECT_EQ(pts[4].pF, 0);
}

}  // namespace
