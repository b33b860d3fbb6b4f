// Projection of a point line with insertion points over meshed models: the
// number and spacing of the insertion points per segment, their heights
// against a brute-force drop of the whole tool (the thinner ball only finds
// them), flat segments, and the calculation tool's radius and DISTANCE
// after every call, failed ones included.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "tests/machining/support/mesh_target_fixture.h"
#include "tests/support/bm_held.h"
#include "tests/support/tool_drop.h"

namespace {

// The offset radius the callers give, TOLERANCE, and the ball that finds
// the insertion points: the tool less TOLERANCE / 2 + DISTANCE.
constexpr double kR = 2.5;
constexpr double kTol = 0.01;
constexpr double kDist = 0.01;
constexpr double kThin = 2.5 - (kTol / 2 + kDist);
// Spacing unit of the insertion points: the chord of height TOLERANCE on a
// circle of radius kR.
const double kG = 2.0 * std::sqrt(kTol * (2.0 * kR - kTol));

NSplbfPlyLPnt P(double x, double y, double z) {
  NSplbfPlyLPnt p{};
  p.cpntA[0] = x;
  p.cpntA[1] = y;
  p.cpntA[2] = z;
  p.figId = 7;
  return p;
}

class InsertionProjection : public mchtest::MeshTarget {
 protected:
  void ExpectRestored() {
    EXPECT_EQ(cal_->dist, kDist);
    EXPECT_EQ(tool_.r1, 2.5);
    EXPECT_EQ(tool_.r1r1, 6.25);
  }
  // Tool centre height of a ball of radius r dropped at (x, y) onto every
  // triangle.
  double Drop(double r, double x, double y) const {
    const tooldrop::Tool t{1, r};
    const tooldrop::Drop d = tooldrop::DropAll(t, all_, x, y);
    EXPECT_TRUE(d.hit);
    return d.tip + tooldrop::RefOffset(t);
  }
};

// Segments along a plane z = x / 2, their ends where the thinner ball
// stands: every insertion point lies on the line and is accepted, so the
// line shows how many each segment got (length / 0.8 g, at most 64; none
// up to 1.5 g) and how they are spaced (length / (count + 1)). Each one
// kept stands where the whole ball touches the plane, not the thinner one.
TEST_F(InsertionProjection, InsertionCountsAndSpacing) {
  AddSurface(1, tooldrop::PlaneMesh(0.5, 0, 0, -10, 110, -50, 70, 4));
  const double lift = kThin * std::sqrt(1.25);  // ball centre above the plane
  struct Case {
    const char* name;
    int mode;
    double len;     // length of the segment of tool centres, in g
    double touch;   // distance of the touch points, in g
    int rc, count;  // result and insertion points
  };
  const Case cases[] = {
      {"1.4 g: none", 0, 1.4, 0, 1, 0},
      {"1.7 g: two", 0, 1.7, 0, 0, 2},
      {"2 g: two", 0, 2.0, 0, 0, 2},
      {"10 g: twelve", 0, 10.0, 0, 0, 12},
      {"200 g: at most 64", 0, 200.0, 0, 0, 64},
      {"mode 1, touch points 2.5 g apart", 1, 1.4, 2.5, 0, 3},
      {"mode 1, touch points close", 1, 1.4, 1.0, 1, 0},
      {"mode 0 ignores the touch points", 0, 1.4, 2.5, 1, 0},
  };
  for (const Case& c : cases) {
    const double dx = c.len * kG / std::sqrt(1.25);
    std::vector<NSplbfPlyLPnt> line = {P(5, 10, 2.5 + lift), P(5 + dx, 10, 2.5 + dx / 2 + lift)};
    line[1].tpntA[0] = c.touch * kG;
    int n = -1;
    NSplbfPlyLPnt* out = &line[0];
    ASSERT_EQ(NSkvnPrjLin00(c.mode, kR, 2, line.data(), &n, &out), c.rc) << c.name;
    ExpectRestored();
    if (c.rc == 1) {
      EXPECT_EQ(n, 0) << c.name;
      EXPECT_EQ(out, nullptr) << c.name;
      continue;
    }
    ASSERT_EQ(n, c.count + 2) << c.name;
    EXPECT_EQ(out[0].cpntA[0], 5.0);
    EXPECT_EQ(out[n - 1].cpntA[0], 5 + dx);
    for (int k = 1; k <= c.count; ++k) {
      const double x = 5 + k * dx / (c.count + 1);
      EXPECT_NEAR(out[k].cpntA[0], x, 1e-9) << c.name << " point " << k;
      EXPECT_NEAR(out[k].cpntA[1], 10.0, 1e-9) << c.name << " point " << k;
      EXPECT_NEAR(out[k].cpntA[2], Drop(kR, x, 10), kDist / 10) << c.name << " point " << k;
      EXPECT_EQ(out[k].figId, (fd_ << 24) | 1);  // the face it touched
    }
    BmFreeArea(out);
  }
}

// A segment whose ends stand at one height: nothing can lie strictly
// between them, so the line comes back as it was given.
TEST_F(InsertionProjection, FlatSegmentGetsNoPoint) {
  AddSurface(1, tooldrop::PlaneMesh(0, 0, 0, 0, 20, 0, 20, 4));
  std::vector<NSplbfPlyLPnt> line = {P(2, 3, 2.5), P(15, 9, 2.5)};
  int n = 0;
  NSplbfPlyLPnt* out = nullptr;
  ASSERT_EQ(NSkvnPrjLin00(0, kR, 2, line.data(), &n, &out), 0);
  ExpectRestored();
  ASSERT_EQ(n, 2);
  EXPECT_EQ(out[0].cpntA[0], 2.0);
  EXPECT_EQ(out[1].cpntA[0], 15.0);
  BmFreeArea(out);
  // Fewer than two points: nothing to do.
  EXPECT_EQ(NSkvnPrjLin00(0, kR, 1, line.data(), &n, &out), 1);
  EXPECT_EQ(out, nullptr);
  ExpectRestored();
}

// Down the side of a dome from its top: the chord runs under the dome, the
// dropped points rise above it. The accepted ones stand where the whole
// ball touches the dome (the thinner ball that found them stands lower by
// up to TOLERANCE / 2 + DISTANCE), below the top and above the end, in the
// segment's order and falling steadily.
TEST_F(InsertionProjection, DomePointsAtTheDropHeight) {
  AddSurface(1, tooldrop::PlaneMesh(0, 0, 0, 0, 20, 0, 20, 4));
  AddSurface(2, tooldrop::SphereMesh({10, 10, 0}, 5, 36, 12));
  const double z0 = Drop(2.5, 10, 10), z1 = Drop(2.5, 14, 10.5);
  std::vector<NSplbfPlyLPnt> line = {P(10, 10, z0), P(14, 10.5, z1)};
  int n = 0;
  NSplbfPlyLPnt* out = nullptr;
  ASSERT_EQ(NSkvnPrjLin00(0, kR, 2, line.data(), &n, &out), 0);
  ExpectRestored();
  ASSERT_GT(n, 2);
  const double L = std::sqrt(16 + 0.25 + (z1 - z0) * (z1 - z0));
  const int numadd = static_cast<int>(L / (0.8 * kG));
  EXPECT_LE(n, numadd + 2);
  double lastX = 10, lastZ = z0;
  for (int k = 1; k + 1 < n; ++k) {
    const double* c = out[k].cpntA;
    const double j = (c[0] - 10) / 4 * (numadd + 1);  // insertion index
    EXPECT_NEAR(j, std::round(j), 1e-9) << "point " << k;
    EXPECT_NEAR(c[1], 10 + (c[0] - 10) / 8, 1e-9) << "point " << k;
    EXPECT_NEAR(c[2], Drop(kR, c[0], c[1]), kDist / 10) << "point " << k;
    EXPECT_GT(c[2], z1 + kTol);
    EXPECT_LT(c[2], z0);
    EXPECT_GT(c[0], lastX);
    EXPECT_LT(c[2], lastZ);
    // Above the chord: the drop lifted it.
    EXPECT_GT(c[2], z0 + (z1 - z0) * (c[0] - 10) / 4);
    lastX = c[0];
    lastZ = c[2];
  }
  BmFreeArea(out);
}

// A drop that fails, and every memory request failed in turn: a failure
// status, no array, the tool and DISTANCE as before, no area left.
TEST_F(InsertionProjection, FailuresLeaveNothingAndRestore) {
  AddSurface(1, tooldrop::PlaneMesh(0.5, 0, 0, 0, 20, 0, 20, 4));
  const double lift = kThin * std::sqrt(1.25);
  std::vector<NSplbfPlyLPnt> line = {P(5, 10, 2.5 + lift), P(6, 10, 3 + lift),
                                     P(9, 10, 4.5 + lift)};
  int n = 0;
  NSplbfPlyLPnt* out = nullptr;
  ASSERT_EQ(NSkvnPrjLin00(0, kR, 3, line.data(), &n, &out), 0);  // the work arena stays
  const int full = n;
  BmFreeArea(out);
  ct_.tltyp = 6;  // a tool the drop cannot handle
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnPrjLin00(0, kR, 3, line.data(), &n, &out), -5);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\n[NSkvnPrjLin00 ERROR](-5): NSprjPlyLPnt(-8)\n");
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(n, 0);
  ExpectRestored();
  ct_.tltyp = 1;
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  const int failed = mchtest::FailEachRequest(
      [&] {
        n = -1;
        out = nullptr;
        return NSkvnPrjLin00(0, kR, 3, line.data(), &n, &out);
      },
      [&](std::int64_t k, int rc, bool fired, const std::string& msg) {
        ExpectRestored();
        if (rc == 0) {
          EXPECT_EQ(n, full);
          BmFreeArea(out);
        } else {
          EXPECT_EQ(out, nullptr) << "request " << k;
          EXPECT_EQ(n, 0) << "request " << k;
          if (rc != -5) {
            EXPECT_EQ(msg, "\n[NSkvnPrjLin00 ERROR](" + std::to_string(rc) +
                               "): memory allocation error\n");
          }
        }
        EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
        if (fired) EXPECT_LT(rc, 0) << "request " << k;
        else EXPECT_EQ(rc, 0);
      });
  EXPECT_GE(failed, 5);
}

}  // namespace
