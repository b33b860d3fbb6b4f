// Ends of guide base CL on the area outline: an end standing above an
// outline segment gets one more point straight below it on the outline's
// height; a closed path gets only its end; other ends stay.
#include <cmath>
#include <vector>

#include "machining/offset/nskvn_ofs_internal.h"
#include "tests/machining/support/mch_fixture.h"
#include "tests/machining/offset/shape_builder.h"

namespace {

class GuideSideEnds : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    out_.Init(1);
    // A closed square outline whose offset chain rises from z 1 at x 0 to
    // z 2 at x 10.
    const double sq[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    for (const auto& q : sq) {
      const double in[3] = {q[0], q[1], 0.0}, of[3] = {q[0], q[1], 1.0 + q[0] / 10};
      out_.Add(in, of);
    }
  }
  void TearDown() override {
    for (NSplbfEltPPts& e : elt_) BmFreeArea(e.pntsSP);
    out_.Free();
    MchTest::TearDown();
  }
  // An element path through the points (tool centres; touch points 2.5
  // lower).
  void Path(const std::vector<std::array<double, 3>>& pts) {
    NSplbfEltPPts e{};
    e.numPnt = static_cast<std::int32_t>(pts.size());
    e.pntsSP = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, static_cast<std::int32_t>(pts.size() * 96)));
    for (std::size_t i = 0; i < pts.size(); ++i) {
      for (int k = 0; k < 3; ++k) e.pntsSP[i].cpntA[k] = pts[i][static_cast<std::size_t>(k)];
      for (int k = 0; k < 3; ++k) e.pntsSP[i].tpntA[k] = pts[i][static_cast<std::size_t>(k)];
      e.pntsSP[i].tpntA[2] -= 2.5;
    }
    for (int k = 0; k < 3; ++k) {
      e.stPntA[k] = pts.front()[static_cast<std::size_t>(k)];
      e.edPntA[k] = pts.back()[static_cast<std::size_t>(k)];
    }
    e.boxAA[2][0] = 3.0;
    e.stVctA[0] = e.edVctA[0] = 1.0;
    elt_.push_back(e);
  }
  mchtest::ShapeBuilder out_;
  std::vector<NSplbfEltPPts> elt_;
};

TEST_F(GuideSideEnds, EndsComeDownOntoTheOutline) {
  elt_.reserve(4);
  Path({{5, 0, 3}, {5, 5, 3}, {5, 10, 3}});             // both ends above the outline
  Path({{0, 4, 3}, {4, 4, 3}, {4, 6, 3}, {0, 4, 3}});   // closed, both ends above
  Path({{3, 3, 3}, {6, 6, 3}});                         // ends inside: no change
  Path({{10, 5, 1.5}, {8, 5, 3}});                      // start below the outline
  for (std::size_t i = 0; i + 1 < elt_.size(); ++i) elt_[i].nextSP = &elt_[i + 1];
  NSplbfPthPts pth{};
  pth.numEltPPts = 4;
  pth.eltPPtsSP = elt_.data();
  ASSERT_EQ(NSkvnHsiSidCL(&out_.shp, &pth), 0);
  // Path 0: a point below each end, on the outline's height there (1.5).
  const NSplbfEltPPts& p0 = elt_[0];
  ASSERT_EQ(p0.numPnt, 5);
  EXPECT_EQ(p0.pntsSP[0].cpntA[0], 5.0);
  EXPECT_EQ(p0.pntsSP[0].cpntA[1], 0.0);
  EXPECT_DOUBLE_EQ(p0.pntsSP[0].cpntA[2], 1.5);
  EXPECT_DOUBLE_EQ(p0.pntsSP[0].tpntA[2], 1.5 - 2.5);
  EXPECT_EQ(p0.pntsSP[1].cpntA[2], 3.0);
  EXPECT_DOUBLE_EQ(p0.pntsSP[4].cpntA[2], 1.5);
  EXPECT_EQ(p0.pntsSP[4].cpntA[1], 10.0);
  EXPECT_DOUBLE_EQ(p0.stPntA[2], 1.5);
  EXPECT_DOUBLE_EQ(p0.edPntA[2], 1.5);
  EXPECT_EQ((std::vector<double>{p0.stVctA[0], p0.stVctA[1], p0.stVctA[2]}),
            (std::vector<double>{0, 0, 1}));
  EXPECT_EQ((std::vector<double>{p0.edVctA[0], p0.edVctA[1], p0.edVctA[2]}),
            (std::vector<double>{0, 0, -1}));
  EXPECT_DOUBLE_EQ(p0.boxAA[2][0], 1.5);
  // Path 1 is closed: only its end, at the outline's height at x 0.
  const NSplbfEltPPts& p1 = elt_[1];
  ASSERT_EQ(p1.numPnt, 5);
  EXPECT_EQ(p1.pntsSP[0].cpntA[2], 3.0);
  EXPECT_DOUBLE_EQ(p1.pntsSP[4].cpntA[2], 1.0);
  EXPECT_EQ(p1.stVctA[0], 1.0);
  // Paths 2 and 3 stay.
  EXPECT_EQ(elt_[2].numPnt, 2);
  EXPECT_EQ(elt_[3].numPnt, 2);
  EXPECT_EQ(elt_[3].pntsSP[0].cpntA[2], 1.5);
}

}  // namespace
