// Face loops that cross or touch themselves in the face's parameters: a
// level plate whose loop visits two corners in the wrong order (a bow tie)
// or whose hole is a bow tie is found with the loop's number and the place
// of the crossing; the sound faces of every kind (a plane with a round hole,
// a cylinder with a window, a sphere cap up to its pole, a half cone up to
// its apex, a bicubic face with a wavy edge) are not.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/bm.h"
#include "entity/nsapi.h"
#include "model/nsglb.h"
#include "tests/model/edge_polyline_support.h"
#include "tests/model/model_test_support.h"
#include "tests/support/bm_held.h"
#include "tests/support/example_case.h"
#include "tests/support/test_dirs.h"
#include "tests/support/trimmed_faces.h"

namespace {

using V3 = std::array<double, 3>;

class LoopCrossing : public eptest::EdgeStoreTest {
 protected:
  // Opens the figure as a model; the face's id.
  std::int32_t Open(const korvan_test::FigModel& m, std::int32_t face, const std::string& name) {
    korvan_test::WriteFile(name, korvan_test::BuildFigure(m));
    std::int32_t fd = 0;
    EXPECT_EQ(NSapiGetOpn(nullptr, name.c_str(), nullptr, &fd), 0);
    return NSapiMkId(fd, face);
  }
  int Crossing(std::int32_t face, std::int32_t* lop, V3* at) {
    return NSglbMdlLpCrs(face, eptest::kChk, eptest::kDst, mtest::kTol, lop, at->data());
  }
};

korvan_test::FigModel Plate(const std::vector<int>& order, const std::vector<V3>& hole) {
  return trimfig::LevelPlate(order, hole);
}

struct PlateCase {
  const char* name;
  std::vector<int> order;
  std::vector<V3> hole;
  int found;
  std::int32_t loop;
  V3 at;  // where the loop meets itself
};

class PlateLoops : public LoopCrossing, public ::testing::WithParamInterface<PlateCase> {};

TEST_P(PlateLoops, CrossingFoundWithItsLoopAndPlace) {
  const PlateCase& c = GetParam();
  const std::int32_t face = Open(Plate(c.order, c.hole), 1, "plate.fig");
  std::int32_t lop = -1;
  V3 at{};
  EXPECT_EQ(Crossing(face, &lop, &at), c.found);
  EXPECT_EQ(lop, c.loop);
  if (c.found == 1) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(at[k], c.at[k], 1e-9) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Plates, PlateLoops,
    ::testing::Values(
        PlateCase{"sound", {0, 1, 2, 3}, {}, 0, 0, {}},
        PlateCase{"sound_with_hole",
                  {0, 1, 2, 3},
                  {{10, 10, 0}, {10, 20, 0}, {30, 20, 0}, {30, 10, 0}},
                  0,
                  0,
                  {}},
        // The diagonals of the bow tie meet at the middle of the plate.
        PlateCase{"outer_corners_swapped", {0, 1, 3, 2}, {}, 1, 1, {20, 15, 0}},
        PlateCase{"hole_corners_swapped",
                  {0, 1, 2, 3},
                  {{10, 10, 0}, {10, 20, 0}, {30, 10, 0}, {30, 20, 0}},
                  1,
                  2,
                  {20, 15, 0}},
        // A lopsided bow tie whose sides (12,22)-(30,10) and (28,20)-(10,10)
        // cross away from any point of their polylines: at s = 49/99 of the
        // first, (690/33, 530/33).
        PlateCase{"hole_crossing_between_points",
                  {0, 1, 2, 3},
                  {{10, 10, 0}, {12, 22, 0}, {30, 10, 0}, {28, 20, 0}},
                  1,
                  2,
                  {690.0 / 33.0, 530.0 / 33.0, 0.0}}),
    [](const ::testing::TestParamInfo<PlateCase>& i) { return std::string(i.param.name); });

// A planned failure of any memory request of the check (its point and
// order lists among them) ends it with a failure status of the loops'
// making, -1 for a memory request of its own or of a loop, -3 for an
// inquiry of the entity store, -4 for an edge's polyline, and leaves no
// area held; a check that gets through finds what a plain one finds.
TEST_F(LoopCrossing, EachAllocationFailureEndsWithAFailureStatus) {
  const struct {
    const char* name;
    std::vector<int> order;
    std::vector<V3> hole;
  } cases[] = {
      {"sound_with_hole", {0, 1, 2, 3}, {{10, 10, 0}, {10, 20, 0}, {30, 20, 0}, {30, 10, 0}}},
      {"hole_crossing_between_points",
       {0, 1, 2, 3},
       {{10, 10, 0}, {12, 22, 0}, {30, 10, 0}, {28, 20, 0}}},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::int32_t face = Open(Plate(c.order, c.hole), 1, "plate" + std::to_string(n++) + ".fig");
    std::int32_t wantLop = -1;
    V3 wantAt{};
    const int want = Crossing(face, &wantLop, &wantAt);
    ASSERT_GE(want, 0) << c.name;
    const std::int32_t base = korvan_test::BmHeldNow().areas;
    bool own = false;
    const int failed = mtest::FailEachRequest(
        [&] {
          std::int32_t lop = -1;
          V3 at{};
          const int rc = Crossing(face, &lop, &at);
          if (rc >= 0) {
            EXPECT_EQ(lop, wantLop) << c.name;
            EXPECT_EQ(at, wantAt) << c.name;
          }
          return rc;
        },
        [&](std::int64_t k, int rc, bool fired, const std::string&) {
          if (rc < 0) {
            EXPECT_TRUE(fired) << c.name << " " << k;
            EXPECT_TRUE(rc == -1 || rc == -3 || rc == -4) << c.name << " " << k << " rc " << rc;
            own = own || rc == -1;
          } else {
            EXPECT_EQ(rc, want) << c.name << " " << k;
          }
          EXPECT_EQ(korvan_test::BmHeldNow().areas, base) << c.name << " " << k;
        });
    EXPECT_GT(failed, 0) << c.name;
    EXPECT_TRUE(own) << c.name;
  }
}

class SoundFaces : public LoopCrossing, public ::testing::WithParamInterface<int> {};

TEST_P(SoundFaces, HaveNoCrossing) {
  const trimfig::Figure fig = trimfig::TrimmedFaces();
  const std::int32_t face =
      Open(fig.model, fig.face[static_cast<std::size_t>(GetParam())], "trim.fig");
  std::int32_t lop = -1;
  V3 at{};
  EXPECT_EQ(Crossing(face, &lop, &at), 0);
  EXPECT_EQ(lop, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SoundFaces,
                         ::testing::Values(trimfig::kPlaneHole, trimfig::kCylWindow,
                                           trimfig::kSphereCap, trimfig::kConeApex,
                                           trimfig::kWavy));

// Whether the closed polygon's sides cross, other than neighbours at their
// shared corner: every pair of sides, plainly.
bool PlainCrossing(const std::vector<V3>& poly) {
  auto side = [](const V3& p, const V3& q, const V3& r) {
    return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
  };
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      const V3 &a = poly[i], &b = poly[(i + 1) % n], &c = poly[j], &d = poly[(j + 1) % n];
      if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0) return true;
    }
  }
  return false;
}

// Holes of random corners, some crossing themselves and some not (corners
// taken in the order of their angle about the middle make a star that
// never does): the check's verdict and loop agree with every pair of sides
// tried plainly.
TEST_F(LoopCrossing, RandomHolesAgreeWithEveryPairOfSides) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<double> ux(6.0, 34.0), uy(6.0, 24.0);
  int crossing = 0, sound = 0;
  for (int k = 0; k < 60; ++k) {
    std::vector<V3> hole(static_cast<std::size_t>(4 + k % 9));
    for (V3& q : hole) q = {ux(rng), uy(rng), 0.0};
    if (k % 3 == 0) {
      std::sort(hole.begin(), hole.end(), [](const V3& a, const V3& b) {
        return std::atan2(a[1] - 15.0, a[0] - 20.0) < std::atan2(b[1] - 15.0, b[0] - 20.0);
      });
    }
    const bool want = PlainCrossing(hole);
    (want ? crossing : sound) += 1;
    const std::int32_t face =
        Open(Plate({0, 1, 2, 3}, hole), 1, "random" + std::to_string(k) + ".fig");
    std::int32_t lop = -1;
    V3 at{};
    EXPECT_EQ(Crossing(face, &lop, &at), want ? 1 : 0) << k;
    EXPECT_EQ(lop, want ? 2 : 0) << k;
    NSapiGetCls(NSapiMdl(face));
  }
  EXPECT_GT(crossing, 10);
  EXPECT_GT(sound, 10);
}

}  // namespace
