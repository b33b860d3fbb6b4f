// Face points on the strip model: a vertex touched in closed form, a
// surface and a boundary's faces through patch forms parked in the entity
// store (tilted planes, so that a ball's centre stands at a x + R sqrt(1 +
// a^2)) or through a parked triangle mesh converted once into chunks, and
// the rule that a point already higher keeps its height.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "driver/nskvn.h"
#include "model/nsglb.h"
#include "projection/nsprj.h"
#include "scan/guide_internal.h"
#include "scan/nsscn.h"
#include "tests/scan/face_fixture.h"

namespace {

using scnface::kR;

class FacePoints : public scnface::FaceTest {};

NSplbfPlyLPnt At(double x, double y, double z = -1.0e9) {
  NSplbfPlyLPnt p{};
  p.cpntA[0] = x;
  p.cpntA[1] = y;
  p.cpntA[2] = z;
  return p;
}

TEST_F(FacePoints, VertexInClosedForm) {
  // Vertex 5 of the strip (id 24) stands at (1, 1, 0).
  std::vector<NSplbfPlyLPnt> far{At(1 + 2 * kR, 1), At(1, 1 - 2 * kR)};
  EXPECT_EQ(NSscnCalFacPt(2, far.data(), 1, Id(24)), 0);
  for (const NSplbfPlyLPnt& p : far) {
    EXPECT_EQ(p.cpntA[2], -1.0e9);
    EXPECT_EQ(p.zchgflg, 2);
    EXPECT_EQ(p.figId, Id(24));
  }
  std::vector<NSplbfPlyLPnt> pts{At(1 + kR, 1), At(1.6, 1.8), At(1, 1), At(1.5, 1, 10.0)};
  EXPECT_EQ(NSscnCalFacPt(4, pts.data(), 0, Id(24)), 1);
  EXPECT_EQ(pts[0].cpntA[2], 0.0);  // exactly R away: at the vertex's height
  EXPECT_DOUBLE_EQ(pts[1].cpntA[2], std::sqrt(kR * kR - 0.36 - 0.64));
  EXPECT_EQ(pts[2].cpntA[2], kR);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pts[static_cast<std::size_t>(i)].zchgflg, 1);
  EXPECT_EQ(pts[3].cpntA[2], 10.0);  // already higher
  EXPECT_EQ(pts[3].zchgflg, 2);
}

struct FaceCase {
  const char* name;
  int entity;
  double z0, a;  // the plane that should give the heights
  int face;      // the face touched: the points take its id
};

TEST_F(FacePoints, SurfacesAndBoundariesThroughParkedPatches) {
  // Face 8 (x 0..1): z = 0.5 x; face 9 (x 1..2): z = 4 + 0.25 x, far higher.
  ParkPlane(8, 0.0, 1.0, 0.0, 0.5);
  ParkPlane(9, 1.0, 2.0, 4.0, 0.25);
  const FaceCase cases[] = {
      {"surface", 8, 0.0, 0.5, 8},
      // Edge 1 (boundary 13) has face 8 on one side only.
      {"one-sided boundary", 13, 0.0, 0.5, 8},
      // Edge 6 (boundary 18) lies between both faces: the higher wins.
      {"shared boundary", 18, 4.0, 0.25, 9},
  };
  for (const FaceCase& c : cases) {
    std::vector<NSplbfPlyLPnt> pts;
    for (double y : {0.3, 0.5, 0.7}) pts.push_back(At(0.02, y));
    ASSERT_EQ(NSscnCalFacPt(static_cast<int>(pts.size()), pts.data(), 1, Id(c.entity)), 1) << c.name;
    for (const NSplbfPlyLPnt& p : pts) {
      if (c.z0 == 0.0) {
        EXPECT_NEAR(p.cpntA[2], c.a * p.cpntA[0] + kR * std::sqrt(1 + c.a * c.a), 1e-9) << c.name;
      } else {
        // Face 9 lies beyond x = 1: its near edge is what the ball meets.
        EXPECT_GT(p.cpntA[2], 4.0) << c.name;
      }
      EXPECT_EQ(p.zchgflg, 1) << c.name;
      EXPECT_EQ(p.figId, Id(c.face)) << c.name;
    }
  }
  // With reset 0 a point above every touch keeps its height.
  std::vector<NSplbfPlyLPnt> high{At(0.02, 0.5, 50.0)};
  EXPECT_EQ(NSscnCalFacPt(1, high.data(), 0, Id(8)), 0);
  EXPECT_EQ(high[0].cpntA[2], 50.0);
  EXPECT_EQ(high[0].zchgflg, 2);
}

TEST_F(FacePoints, ParkedMeshConvertedOnceForEveryCall) {
  // Face 8 parked as a triangle mesh of 80 x 80 cells: more triangles than
  // one chunk of patches holds, so the points lie over several chunks.
  ParkPlaneMesh(8, 0.0, 1.0, 0.0, 0.5, 80);
  auto heights = [&] {
    std::vector<NSplbfPlyLPnt> pts;
    for (double x : {0.02, 0.06, 0.1, 0.4, 0.7}) {
      for (double y : {0.1, 0.5, 0.9}) pts.push_back(At(x, y));
    }
    EXPECT_EQ(NSscnCalFacPt(static_cast<int>(pts.size()), pts.data(), 1, Id(8)), 1);
    return pts;
  };
  const std::vector<NSplbfPlyLPnt> first = heights();
  // The ball meets the plane (slope 1/2) where its contact, R / sqrt(5)
  // uphill of the centre, lies on the face, else the face's high edge x = 1.
  auto closed = [](double x) {
    const double c = x + kR / std::sqrt(5.0);
    return c <= 1.0 ? 0.5 * x + kR * std::sqrt(1.25) : 0.5 + std::sqrt(kR * kR - (1.0 - x) * (1.0 - x));
  };
  for (const NSplbfPlyLPnt& p : first) {
    // The mesh of a plane is the plane: the heights hold to rounding.
    EXPECT_NEAR(p.cpntA[2], closed(p.cpntA[0]), 1e-9) << p.cpntA[0] << " " << p.cpntA[1];
    EXPECT_EQ(p.zchgflg, 1);
    EXPECT_EQ(p.figId, Id(8));
  }
  // The next calls take the chunks converted by the first: the same bytes.
  for (int round = 0; round < 2; ++round) {
    const std::vector<NSplbfPlyLPnt> again = heights();
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(std::memcmp(&again[i], &first[i], sizeof(NSplbfPlyLPnt)), 0) << "point " << i << " round " << round;
    }
  }
}

}  // namespace
