// Surface normals at guide points from the nearest path point of the scan
// paths, against a brute-force search over every path point.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/machining/clmake/guide_fixture.h"
#include "machining/clmake/nskvn_clm_internal.h"

namespace {

using guidetest::P3;
using guidetest::ScanRegion;

class GuideNormals : public guidetest::GuideTest {};

TEST_F(GuideNormals, NormalOfTheNearestPathPoint) {
  ScanRegion reg(0, 8, 0, 6);
  std::mt19937 rng(1998);
  std::uniform_real_distribution<double> X(0.3, 7.7), Y(0.3, 5.7), Z(-0.05, 0.05);
  int checked = 0;
  for (int i = 0; i < 200; ++i) {
    NSkvnfDivPnt p{};
    p.pntS[0] = X(rng);
    p.pntS[1] = Y(rng);
    p.pntS[2] = guidetest::Surf(p.pntS[0], p.pntS[1]) + Z(rng);
    double margin = 0;
    const P3 want = reg.NearestNormal(p.pntS, &margin);
    ASSERT_EQ(NSkvnNrmVctMK(&reg.ucr, &p), 0);
    if (margin < 0.002) continue;  // two path points about as near
    ++checked;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.nrmVctS[k], want[k], 1e-12);
    EXPECT_GT(p.nrmVctS[2], 0.0);  // from the surface towards the tool centre
  }
  EXPECT_GT(checked, 100);
}

TEST_F(GuideNormals, EqualDistancesTakeTheYScanLine) {
  ScanRegion reg(0, 4, 0, 4);
  // The y scan lines see the surface from the side: their normals are +x.
  for (auto& line : reg.pts[1]) {
    for (NSplbfPlyLPnt& q : line) {
      q.tpntA[0] = q.cpntA[0] - 2.0, q.tpntA[1] = q.cpntA[1], q.tpntA[2] = q.cpntA[2];
    }
  }
  // On a node both directions have a path point at distance 0.
  NSkvnfDivPnt p{};
  p.pntS[0] = 2.0;
  p.pntS[1] = 1.5;
  p.pntS[2] = guidetest::Surf(2.0, 1.5);
  ASSERT_EQ(NSkvnNrmVctMK(&reg.ucr, &p), 0);
  EXPECT_NEAR(p.nrmVctS[0], 1.0, 1e-12);
  // On an x scan line between two y scan lines the x direction is nearer.
  p.pntS[0] = 2.25;
  p.pntS[2] = guidetest::Surf(2.25, 1.5);
  ASSERT_EQ(NSkvnNrmVctMK(&reg.ucr, &p), 0);
  const P3 n = guidetest::Normal(2.25, 1.5);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.nrmVctS[k], n[k], 1e-12);
}

TEST_F(GuideNormals, NoPathPointLeavesNoNormal) {
  ScanRegion reg(0, 4, 0, 4);
  for (int d = 0; d < 2; ++d) {
    for (NSscnfScnLin& l : reg.lin[d]) l.numPly = 0;
  }
  NSkvnfDivPnt p{};
  p.pntS[0] = 2.0;
  p.pntS[1] = 2.0;
  EXPECT_EQ(NSkvnNrmVctMK(&reg.ucr, &p), 1);
  EXPECT_EQ(p.nrmVctS[0], 0.0);
  EXPECT_EQ(p.nrmVctS[1], 0.0);
  EXPECT_EQ(p.nrmVctS[2], 0.0);
  EXPECT_EQ(NSkvnNrmVctMK(nullptr, &p), -1);
}

}  // namespace
