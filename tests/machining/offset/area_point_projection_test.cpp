// Projection of area points onto the scan lines: the nearer of the nearest
// x and y scan positions, a tie to the y line, boundary points near an
// edge, the shapes an area projects, and the failure when no scan line is
// near.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "tests/machining/support/scan_line_fixture.h"
#include "tests/machining/support/ucr_scan_fixture.h"

namespace {

using scntest::Pt;
using scntest::ScanGrid;

double Flat(double, double) { return 0.0; }
double Slope(double x, double y) { return 0.1 * (x - 100.0) + 0.05 * (y - 200.0); }

class AreaPointProjection : public scntest::ScnTest {
 protected:
  void SetUp() override {
    ScnTest::SetUp();
    NSkvnxOffRad = 1.0;
  }
  void TearDown() override {
    NSkvnxOffRad = 0.0;
    ScnTest::TearDown();
  }
  // An interior area point at T.
  static NSkvnfArePnt At(double x, double y, double z) {
    NSkvnfArePnt p{};
    p.pnt[0] = x;
    p.pnt[1] = y;
    p.pnt[2] = z;
    p.aF = 1;
    return p;
  }
};

// Reference: on a surface z = f the nearest position of a scan line to T,
// found by dense sampling along the line; the nearer line wins, a tie goes
// to the y line.
struct NearCase {
  const char* name;
  double x, y;
  bool slope;
};
const NearCase kNear[] = {
    {"NearerToAYLine", 101.1, 201.2, false},
    {"NearerToAnXLine", 101.2, 201.05, false},
    {"TieGoesToTheYLine", 101.1, 201.1, false},
    {"OnACrossing", 101.5, 202.0, false},
    {"SlopedNearerToAnXLine", 101.37, 201.04, true},
    {"SlopedNearerToAYLine", 101.03, 201.31, true},
};

class NearestLine : public AreaPointProjection, public ::testing::WithParamInterface<NearCase> {};

TEST_P(NearestLine, OffsetPointOnTheNearerScanLine) {
  const NearCase& c = GetParam();
  auto f = c.slope ? Slope : Flat;
  ScanGrid grid(scn_, f, 0.05);
  NSkvnfArePnt p = At(c.x, c.y, f(c.x, c.y));
  ASSERT_EQ(NSkvnCalPrjPt(nullptr, &p), 0);
  // Nearest positions by sampling each direction's nearest line.
  double best[2] = {1e9, 1e9};
  double at[2][3] = {};
  for (int d = 0; d < 2; ++d) {
    const double base = d == 0 ? scn_.basPosA[1] : scn_.basPosA[0];
    const double across = d == 0 ? c.y : c.x;
    for (int k = 0; k < scn_.numCtPlA[d]; ++k) {
      const double v = base + k * scn_.pitch;
      if (std::fabs(v - across) > 1.0) continue;
      for (double a = (d == 0 ? c.x : c.y) - 1.0; a <= (d == 0 ? c.x : c.y) + 1.0; a += 0.0005) {
        const double x = d == 0 ? a : v, y = d == 0 ? v : a;
        const double q[3] = {x, y, f(x, y)};
        const double dd = std::sqrt((q[0] - p.pnt[0]) * (q[0] - p.pnt[0]) +
                                    (q[1] - p.pnt[1]) * (q[1] - p.pnt[1]) +
                                    (q[2] - p.pnt[2]) * (q[2] - p.pnt[2]));
        if (dd < best[d]) {
          best[d] = dd;
          for (int k2 = 0; k2 < 3; ++k2) at[d][k2] = q[k2];
        }
      }
    }
  }
  const int want = best[1] <= best[0] + 1e-9 ? 1 : 0;
  EXPECT_EQ(p.sF, want + 1);
  EXPECT_EQ(p.cF, want + 1);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.ofp[k], at[want][k], 2e-3) << k;
  const double line = want == 0 ? p.ofp[1] : p.ofp[0];
  const double base = want == 0 ? scn_.basPosA[1] : scn_.basPosA[0];
  EXPECT_NEAR(base + p.sno[want] * scn_.pitch, line, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Points, NearestLine, ::testing::ValuesIn(kNear),
                         [](const auto& i) { return std::string(i.param.name); });

// Also with the scan polylines parked under PLY_IO, where the scan points
// looked at are released again by the lookup before they are read.
TEST_F(AreaPointProjection, PointNearAnEdgeTakesTheBoundaryPoint) {
  const double sum = 302.3;
  StartStore();
  for (bool parked : {false, true}) {
    SCOPED_TRACE(parked ? "parked" : "in memory");
    PlyIo(parked);
    // Concave edge points of figure class 1 where x + y = sum.
    ScanGrid grid = scntest::EdgeGrid(scn_, Flat, sum);
    if (parked)
      for (int d = 0; d < 2; ++d)
        for (int k = 0; k < scn_.numCtPlA[d]; ++k) grid.line(d, k).Park();
    // T beside the edge point of x line 2 (y = 201, x = 101.3).
    NSkvnfArePnt p = At(101.31, 201.02, 0.0);
    ASSERT_EQ(NSkvnCalPrjPt(nullptr, &p), 0);
    // The offset point lies on the edge and on a scan line.
    // The boundary calculation placed it: the class of the edge point, and
    // the foot of T in the cell at the edge point's running coordinate.
    EXPECT_EQ(p.bF, 4);
    EXPECT_NEAR(p.ofp[0], 101.3, 1e-9);
    EXPECT_NEAR(p.ofp[1], 201.02, 1e-9);
  }
  PlyIo(false);
  // Without the edge point the same T lands on the plain nearer line.
  ScanGrid plain(scn_, Flat, 0.25);
  NSkvnfArePnt q = At(101.31, 201.02, 0.0);
  ASSERT_EQ(NSkvnCalPrjPt(nullptr, &q), 0);
  EXPECT_EQ(q.sF, 1);
  EXPECT_NEAR(q.ofp[0], 101.31, 1e-9);
  EXPECT_NEAR(q.ofp[1], 201.0, 1e-9);
}

// An area of two shapes: all points are projected and carry |T - C|; the
// guide line of a GUIDE area is left alone.
TEST_F(AreaPointProjection, AreaShapesAndTheGuideLine) {
  ScanGrid grid(scn_, Flat, 0.05);
  for (std::uint8_t type : {std::uint8_t{3}, std::uint8_t{4}}) {
    ucrtest::AreaBuild ab(type, {{{{100.6, 200.7, 0.0}, {101.8, 200.9, 0.0}}},
                                 {{{101.1, 201.2, 0.0}, {102.2, 202.35, 0.0}}}});
    for (auto& s : ab.shps) s.pntFstSP = ab.pts[&s - ab.shps.data()].data();
    for (auto& v : ab.pts)
      for (NSkvnfArePnt& q : v) q.aF = 1;
    ASSERT_EQ(NSkvnPrjPnt(&ab.area), 0);
    for (std::size_t i = 0; i < ab.pts.size(); ++i)
      for (const NSkvnfArePnt& q : ab.pts[i]) {
        if (type == 4 && i == 0) {
          EXPECT_EQ(q.sF, 0);
          EXPECT_EQ(q.of, 0.0);
          continue;
        }
        EXPECT_NE(q.sF, 0);
        const double d = std::hypot(q.pnt[0] - q.ofp[0], q.pnt[1] - q.ofp[1]);
        EXPECT_NEAR(q.of, d, 1e-12);
        EXPECT_LE(q.of, 0.25 + 1e-9);
      }
  }
}

// Scan polylines only on the first three x lines: a point beyond the window
// of any of them cannot be offset; the points before it keep theirs.
TEST_F(AreaPointProjection, PointWithoutScanLineNearFails) {
  ScanGrid grid(scn_, Flat, 0.05, [](int dir, int k, std::vector<Pt> pts) {
    if (dir == 0 && k < 3) return std::vector<std::vector<Pt>>{pts};
    return std::vector<std::vector<Pt>>{};
  });
  ucrtest::AreaBuild ab(3, {{{{100.6, 200.2, 0.0}, {101.6, 204.2, 0.0}}}});
  ab.shps[0].pntFstSP = ab.pts[0].data();
  for (NSkvnfArePnt& q : ab.pts[0]) q.aF = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnPrjPnt(&ab.area), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("### NSkvnCalPrjPt ERROR(-1): Can not offset \n"),
            std::string::npos);
  EXPECT_EQ(ab.pts[0][0].sF, 1);
  EXPECT_NEAR(ab.pts[0][0].ofp[1], 200.0, 1e-9);
}

}  // namespace

namespace {

// With the scan polylines parked, every memory request failing in turn: a
// call that reports success has set its offset point on the scan line it
// names and on the surface (a line whose search fails is passed over, so
// the point may lie on another line than undisturbed); every other call
// reports a failure.
TEST_F(AreaPointProjection, NoSuccessWithoutAnOffsetPoint) {
  StartStore();
  PlyIo(true);
  ScanGrid grid(scn_, Slope, 0.05);
  for (int d = 0; d < 2; ++d)
    for (int k = 0; k < scn_.numCtPlA[d]; ++k) grid.line(d, k).Park();
  NSkvnfArePnt ref = At(101.37, 201.04, Slope(101.37, 201.04));
  ASSERT_EQ(NSkvnCalPrjPt(nullptr, &ref), 0);
  int failed = 0;
  for (std::int64_t k = 1;; ++k) {
    NSkvnfArePnt p = At(101.37, 201.04, Slope(101.37, 201.04));
    testing::internal::CaptureStdout();
    BmFailNth(k);
    const int rc = NSkvnCalPrjPt(nullptr, &p);
    const bool fired = BmFailFired();
    BmFailNth(0);
    testing::internal::GetCapturedStdout();
    if (rc == 0) {
      ASSERT_TRUE(p.sF == 1 || p.sF == 2) << "request " << k;
      const int d = p.sF - 1;
      const double line = d == 0 ? p.ofp[1] : p.ofp[0];
      const double base = d == 0 ? scn_.basPosA[1] : scn_.basPosA[0];
      EXPECT_NEAR(line, base + p.sno[d] * scn_.pitch, 1e-9) << "request " << k;
      EXPECT_NEAR(p.ofp[2], Slope(p.ofp[0], p.ofp[1]), 1e-9) << "request " << k;
      EXPECT_LT(std::hypot(p.ofp[0] - p.pnt[0], p.ofp[1] - p.pnt[1]), 1.0) << "request " << k;
    } else {
      EXPECT_LT(rc, 0) << "request " << k;
      ++failed;
    }
    if (!fired) break;
  }
  EXPECT_GT(failed, 0);
  PlyIo(false);
}

}  // namespace
