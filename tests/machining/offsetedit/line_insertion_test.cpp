// Line projection with insertion checks over target shapes whose surfaces
// carry triangle models: a flat face keeps the straight line, a bump gives
// the line with the dropped points (against a tool drop over every
// triangle), and the calculation tool and DISTANCE are as before after
// every call, a failed one included.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/bf.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "tests/machining/support/mesh_target_fixture.h"
#include "tests/support/bf_cleanup.h"
#include "tests/support/bm_held.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/tool_drop.h"

namespace {

using tooldrop::Tri;

using mchtest::MeshHeight;

class LineInsertion : public mchtest::MeshTarget {
 protected:
  static NSplbfPlyLPnt P(double x, double y, double z) {
    NSplbfPlyLPnt p{};
    p.cpntA[0] = x;
    p.cpntA[1] = y;
    p.cpntA[2] = z;
    p.figId = 42;
    return p;
  }
  void ExpectRestored() {
    EXPECT_EQ(cal_->dist, 0.01);
    EXPECT_EQ(tool_.r1, 2.5);
    EXPECT_EQ(tool_.r1r1, 6.25);
  }
};

TEST_F(LineInsertion, FlatFaceKeepsTheStraightLine) {
  AddSurface(1, tooldrop::PlaneMesh(0.1, 0.05, 1.0, 0, 10, 0, 10, 8));
  // Needle centres: the plane lifted along its normal by 0.001.
  const double lift = 0.001 * std::sqrt(1 + 0.01 + 0.0025);
  auto z = [&](double x, double y) { return 0.1 * x + 0.05 * y + 1.0 + lift; };
  std::vector<NSplbfPlyLPnt> line = {P(1, 2, z(1, 2)), P(8, 7, z(8, 7)), P(8.5, 2, z(8.5, 2))};
  int n = -1;
  NSplbfPlyLPnt* out = reinterpret_cast<NSplbfPlyLPnt*>(&n);
  EXPECT_EQ(NSkvnPrjLin01(0, 0.0, 3, line.data(), &n, &out), 2);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(out, nullptr);
  ExpectRestored();
  // A vertical segment and a single point need no points at all.
  std::vector<NSplbfPlyLPnt> up = {P(3, 3, 0), P(3 + 5e-4, 3, 9)};
  EXPECT_EQ(NSkvnPrjLin01(0, 0.0, 2, up.data(), &n, &out), 1);
  EXPECT_EQ(NSkvnPrjLin01(0, 0.0, 1, up.data(), &n, &out), 1);
  ExpectRestored();
}

TEST_F(LineInsertion, BumpGivesTheDroppedPoints) {
  AddSurface(1, tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 10, 4));
  AddSurface(2, tooldrop::SphereMesh({5, 5, 0}, 2, 24, 8));
  std::vector<NSplbfPlyLPnt> line = {P(1, 5, 0.001), P(9, 5.5, 0.001)};
  int n = 0;
  NSplbfPlyLPnt* out = nullptr;
  ASSERT_EQ(NSkvnPrjLin01(0, 0.0, 2, line.data(), &n, &out), 0);
  ExpectRestored();
  ASSERT_EQ(n, 10);  // both ends and at most 8 points between
  EXPECT_EQ(out[0].cpntA[0], 1.0);
  EXPECT_EQ(out[9].cpntA[0], 9.0);
  // The needle's centre stands 0.001 off the facet under it (a neighbour
  // within the needle's reach may lift it by less than that).
  for (int j = 1; j <= 8; ++j) {
    const double x = 1 + j * 8.0 / 9, y = 5 + j * 0.5 / 9;
    EXPECT_NEAR(out[j].cpntA[0], x, 1e-12);
    EXPECT_NEAR(out[j].cpntA[1], y, 1e-12);
    EXPECT_EQ(out[j].zchgflg, 1);
    double h = 0.0, nz = 1.0;
    ASSERT_TRUE(MeshHeight(all_, x, y, &h, &nz));
    EXPECT_GE(out[j].cpntA[2], h + 0.001 / nz - 1e-9) << "point " << j;
    EXPECT_LE(out[j].cpntA[2], h + 0.001 / nz + 1e-3) << "point " << j;
  }
  EXPECT_GT(out[4].cpntA[2], 1.0);
  BmFreeArea(out);
}

TEST_F(LineInsertion, FailedDropRestoresTheTool) {
  AddSurface(1, tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 10, 4));
  ct_.tltyp = 6;  // a tool the drop cannot handle
  std::vector<NSplbfPlyLPnt> line = {P(1, 5, 0.001), P(9, 5, 0.001)};
  int n = 0;
  NSplbfPlyLPnt* out = nullptr;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnPrjLin01(0, 0.0, 2, line.data(), &n, &out), -5);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\n[NSkvnPrjLin01 ERROR](-5): NSprjPlyLPnt(-8)\n");
  EXPECT_EQ(out, nullptr);
  ExpectRestored();
}

// How many points a segment gets: by its length in space (mode 0), or also
// by the distance of its touch points (mode 1); at most 8. The line floats
// 0.01 above a plane, so that every dropped point leaves it.
TEST_F(LineInsertion, InsertedPointCounts) {
  AddSurface(1, tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 10, 4));
  struct Case {
    const char* name;
    int mode;
    double len, dz, touch;
    int rc, n;
  };
  const Case cases[] = {
      {"mode 0: 1.2 h long", 0, 0.0012, 0, 0, 0, 3},
      {"mode 1: short, touch points 3 h apart", 1, 0.0012, 0, 0.003, 0, 5},
      {"mode 1: short, touch points together", 1, 0.0012, 0, 0, 1, 0},
      {"long segment: 8 points", 0, 1.0, 0, 0, 0, 10},
      {"steep segment: by its length in space", 0, 0.0012, 0.004, 0, 0, 7},
      {"nearly vertical: none", 0, 0.0005, 5.0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    std::vector<NSplbfPlyLPnt> line = {P(5, 5, 0.011), P(5 + c.len, 5, 0.011 + c.dz)};
    line[1].tpntA[0] = c.touch;
    int n = 0;
    NSplbfPlyLPnt* out = nullptr;
    EXPECT_EQ(NSkvnPrjLin01(c.mode, 0.0, 2, line.data(), &n, &out), c.rc) << c.name;
    EXPECT_EQ(n, c.n) << c.name;
    if (out != nullptr) {
      for (int j = 1; j + 1 < n; ++j) EXPECT_EQ(out[j].zchgflg, 1) << c.name;
      BmFreeArea(out);
    }
    ExpectRestored();
  }
}

// Every memory request failed in turn: a failure status, no array, the
// tool and DISTANCE as before and the memory manager's counts back.
TEST_F(LineInsertion, MemoryFailuresInTurn) {
  AddSurface(1, tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 10, 4));
  AddSurface(2, tooldrop::SphereMesh({5, 5, 0}, 2, 12, 6));
  std::vector<NSplbfPlyLPnt> line = {P(1, 5, 0.001), P(9, 5.5, 0.001)};
  // The first drop makes the work arena, which stays.
  int n = 0;
  NSplbfPlyLPnt* out = nullptr;
  ASSERT_EQ(NSkvnPrjLin01(0, 0.0, 2, line.data(), &n, &out), 0);
  BmFreeArea(out);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  const int failed = mchtest::FailEachRequest(
      [&] {
        n = -1;
        out = nullptr;
        return NSkvnPrjLin01(0, 0.0, 2, line.data(), &n, &out);
      },
      [&](std::int64_t k, int rc, bool fired, const std::string&) {
        ExpectRestored();
        if (rc == 0) {
          EXPECT_EQ(n, 10);
          BmFreeArea(out);
        } else {
          EXPECT_EQ(out, nullptr) << "request " << k;
          EXPECT_EQ(n, 0) << "request " << k;
        }
        EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
        if (fired) EXPECT_LT(rc, 0) << "request " << k;
        else EXPECT_EQ(rc, 0);
      });
  EXPECT_GE(failed, 4);
}

}  // namespace
