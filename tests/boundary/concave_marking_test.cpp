// Concave-point marking of scan polylines written here around a model of
// two unit squares side by side (faces and boundaries read from a figure
// file of the test's own writer): a ball of radius 5 running along x at
// y = 0 over a floor into a wall, the corner pair touching both; the contact
// angle decides the mark, a convex turn never marks, two contacts along one
// straight boundary of the face are refused, and crowded pairs are thinned.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "boundary/concave_internal.h"
#include "boundary/nsbnd.h"
#include "scan/nsscn.h"
#include "tests/common/cmn_fixture.h"

namespace {

constexpr double kDeg = 0.017453292519943295;

class MarkingTest : public cmntest::CmnTest {
 protected:
  void SetUp() override {
    cmntest::CmnTest::SetUp();
    cmntest::RegionSpec layout;
    layout.faces = {cmntest::Face{0, 0}, cmntest::Face{1, 0}};
    layout.groups = {{0, 1}};
    r_ = cmntest::BuildRegion(layout);
    fd_ = Open(r_.fig);
    ASSERT_GT(fd_, 0);
    floor_ = NSapiMkId(fd_, r_.faceEnt(0));
    wall_ = NSapiMkId(fd_, r_.faceEnt(1));
    // The edge x = 1 shared by the two squares.
    for (int k = 0; k < r_.numBnd(); ++k) {
      if (r_.sp[k][0] == 1.0 && r_.ep[k][0] == 1.0) edge_ = cmntest::BndId(r_, fd_, k + 1);
    }
    ASSERT_NE(edge_, 0);
    // The concave tolerances as INIT sets them.
    NSplbTol* t = Cal()->plyTolSP;
    t->parltol = std::cos(5 * kDeg);
    t->verttol = 1e-5;
    t->hekktol = std::cos(3 * kDeg);
    Cal()->dist = t->tolA[0];
  }

  static NSplbfPlyLPnt P(double x, double z, std::int32_t fig, double tx, double tz, int ccv) {
    NSplbfPlyLPnt p{};
    p.figId = fig;
    p.ccvflg = static_cast<std::uint8_t>(ccv);
    p.cpntA[0] = x;
    p.cpntA[2] = z;
    p.tpntA[0] = tx;
    p.tpntA[2] = tz;
    return p;
  }
  // The floor run up to x = 5, the corner pair (contact on the floor, then
  // on the wall turned by ang from the floor's), and the run up the wall.
  std::vector<NSplbfPlyLPnt> Corner(double ang, bool convex = false) {
    std::vector<NSplbfPlyLPnt> v;
    const double s = convex ? -1.0 : 1.0;
    for (int k = 0; k < 5; ++k) v.push_back(P(k, 5, floor_, k, 0, 0));
    v.push_back(P(5, 5, floor_, 5, 0, 1));
    v.push_back(P(5, 5, wall_, 5 + 5 * std::sin(ang), 5 - 5 * std::cos(ang), 1));
    for (int k = 1; k <= 5; ++k) v.push_back(P(5, 5 + s * k, wall_, 10, 5 + s * k, 0));
    return v;
  }
  std::vector<int> Marks(std::vector<NSplbfPlyLPnt>& v, int* st) {
    *st = NSbndSetHek10(static_cast<int>(v.size()), v.data(), 0, nullptr, 1);
    std::vector<int> m;
    for (const auto& p : v) m.push_back(p.ccvflg);
    return m;
  }

  cmntest::Region r_;
  std::int32_t fd_ = 0, floor_ = 0, wall_ = 0, edge_ = 0;
};

TEST_F(MarkingTest, ContactAngleDecides) {
  struct Case {
    const char* name;
    double deg;
    int want;
  };
  const Case cases[] = {{"a wall at 90 degrees", 90, 1}, {"6 degrees", 6, 1},
                        {"4 degrees: a candidate", 4, 2}, {"2 degrees", 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = Corner(c.deg * kDeg);
    int st = -1;
    const std::vector<int> m = Marks(v, &st);
    ASSERT_EQ(st, 0);
    for (size_t k = 0; k < m.size(); ++k) {
      EXPECT_EQ(m[k], (k == 5 || k == 6) ? c.want : 0) << k;
    }
  }
}

TEST_F(MarkingTest, ConvexTurnNeverMarks) {
  auto v = Corner(90 * kDeg, true);
  int st = -1;
  for (int m : Marks(v, &st)) EXPECT_EQ(m, 0);
  EXPECT_EQ(st, 0);
}

TEST_F(MarkingTest, ShortPolylineUnchanged) {
  std::vector<NSplbfPlyLPnt> v{P(0, 5, floor_, 0, 0, 1), P(1, 5, wall_, 1, 0, 1)};
  int st = -1;
  EXPECT_EQ(Marks(v, &st), (std::vector<int>{1, 1}));
  EXPECT_EQ(st, 0);
  EXPECT_EQ(NSbndSetHek10(3, v.data(), 2, nullptr, 1), -3);
}

TEST_F(MarkingTest, ContactsAlongOneStraightBoundaryAreRefused) {
  // Both contacts lie on the shared edge x = 1 (a line along y): the face
  // and its own boundary, tangents parallel.
  std::vector<NSplbfPlyLPnt> v;
  v.push_back(P(0.5, 1, floor_, 1.0, 0.0, 0));
  v.push_back(P(1.0, 1, floor_, 1.0, 0.0, 1));
  v.push_back(P(1.0, 1, edge_, 1.0, 0.0, 1));
  v.back().tpntA[1] = 0.6;
  v.push_back(P(1.0, 2, wall_, 1.5, 2, 0));
  v.push_back(P(1.0, 3, wall_, 1.5, 3, 0));
  EXPECT_EQ(NSbndChkHeko(1, v.data()), 1);
  // Two faces are no such pair.
  v[2].figId = wall_;
  EXPECT_EQ(NSbndChkHeko(1, v.data()), 0);
  // The wall is bounded by the shared edge too; the floor's far edge x = 0
  // does not bound the wall, so that pair is kept.
  v[2].figId = edge_;
  v[1].figId = wall_;
  EXPECT_EQ(NSbndChkHeko(1, v.data()), 1);
  std::int32_t far = 0;
  for (int k = 0; k < r_.numBnd(); ++k) {
    if (r_.sp[k][0] == 0.0 && r_.ep[k][0] == 0.0) far = cmntest::BndId(r_, fd_, k + 1);
  }
  ASSERT_NE(far, 0);
  v[2].figId = far;
  EXPECT_EQ(NSbndChkHeko(1, v.data()), 0);
}

TEST_F(MarkingTest, CrowdedConcavePairsAreThinned) {
  // Two concave corners 0.005 apart (DISTANCE 0.01): the second is cleared.
  std::vector<NSplbfPlyLPnt> v;
  for (int k = 0; k < 5; ++k) v.push_back(P(k, 5, floor_, k, 0, 0));
  v.push_back(P(5, 5, floor_, 5, 0, 1));
  v.push_back(P(5, 5, wall_, 10, 5, 1));
  v.push_back(P(5.005, 5, floor_, 5.005, 0, 1));
  v.push_back(P(5.005, 5, wall_, 10.005, 5, 1));
  for (int k = 1; k <= 5; ++k) v.push_back(P(5.005, 5 + k, wall_, 10.005, 5 + k, 0));
  int st = -1;
  const std::vector<int> m = Marks(v, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(m[5], 1);
  EXPECT_EQ(m[6], 1);
  EXPECT_EQ(m[7], 0);
  EXPECT_EQ(m[8], 0);
}

TEST_F(MarkingTest, PolylineMidpointAndParameterPoint) {
  std::vector<NSplbfPlyLPnt> v{P(0, 0, 1, 0, 0, 0), P(1, 0, 1, 0, 0, 0), P(1, 3, 1, 0, 0, 0),
                               P(2, 3, 1, 0, 0, 0)};
  double p[3], t = 0;
  NSbndPlyPrmPt(1e-6, 4, v.data(), 1.5, p);
  EXPECT_DOUBLE_EQ(p[2], 1.5);
  NSbndPlyPrmPt(1e-6, 4, v.data(), -2, p);
  EXPECT_DOUBLE_EQ(p[0], 0.0);
  NSbndPlyPrmPt(1e-6, 4, v.data(), 7, p);
  EXPECT_DOUBLE_EQ(p[0], 2.0);
  // Within one segment: the midpoint of the two parameter points.
  NSbndPlyMidPt(1e-6, 4, v.data(), 1.2, 1.8, p, &t);
  EXPECT_DOUBLE_EQ(p[2], 1.5);
  EXPECT_DOUBLE_EQ(t, 1.5);
  // Across segments: halfway along the polyline (length 1 + 3 + 1 = 5).
  NSbndPlyMidPt(1e-6, 4, v.data(), 3, 0, p, &t);
  EXPECT_DOUBLE_EQ(p[0], 1.0);
  EXPECT_DOUBLE_EQ(p[2], 1.5);
  EXPECT_DOUBLE_EQ(t, 1.5);
}

TEST_F(MarkingTest, BlockDriverWalksEveryPolyline) {
  auto a = Corner(90 * kDeg);
  auto b = Corner(4 * kDeg);
  NSscnfScnPlyL ply[2] = {};
  ply[0].NPNT = static_cast<int>(a.size());
  ply[0].PNTP = a.data();
  ply[1].NPNT = static_cast<int>(b.size());
  ply[1].PNTP = b.data();
  NSscnfRgPlTbl tbl[3] = {};
  tbl[1] = {2, 1, &ply[0]};
  tbl[2] = {2, 1, &ply[1]};
  const int range[2] = {1, 2};
  ASSERT_EQ(NSbndSetHek00(tbl, 0, range, nullptr, 1), 0);
  EXPECT_EQ(a[5].ccvflg, 1);
  EXPECT_EQ(b[5].ccvflg, 2);
}

}  // namespace
