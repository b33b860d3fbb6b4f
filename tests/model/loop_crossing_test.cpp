// Face loops that cross or touch themselves in the face's parameters: a
// level plate whose loop visits two corners in the wrong order (a bow tie)
// or whose hole is a bow tie is found with the loop's number and the place
// of the crossing; the sound faces of every kind (a plane with a round hole,
// a cylinder with a window, a sphere cap up to its pole, a half cone up to
// its apex, a bicubic face with a wavy edge) are not. Turned about the
// axis, scaled or started at another boundary, the faces whose loops meet
// themselves only at their own vertices are still no crossing (a disc of
// two half circles, a half cylinder between two half circles and two
// lines), and the loops that truly cross or touch themselves are still
// found, at the place turned and scaled with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "base/bm.h"
#include "entity/nsapi.h"
#include "model/nsglb.h"
#include "tests/model/edge_polyline_support.h"
#include "tests/model/model_test_support.h"
#include "tests/support/bm_held.h"
#include "tests/support/entity_encoder.h"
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


// ---- The same faces turned about z and scaled ------------------------------

constexpr double kPi = 3.14159265358979323846;

// The point of the circle about c of radius r at angle a, at height z.
V3 OnCircle(const V3& c, double r, double a, double z) {
  return {c[0] + r * std::cos(a), c[1] + r * std::sin(a), z};
}

using trimfig::FrameName;

// Ends the figure: the face in a surface group, the topology encoded.
korvan_test::FigModel Finish(trimfig::Builder* b, std::int32_t face) {
  const std::int32_t set = b->Ent(500, entenc::idlist(500, {face}));
  b->Ent(1410, entenc::idlist(1410, {set}));
  excase::EncodeTopo(b->topo, &b->fig.model.loops, &b->fig.model.bounds, &b->fig.model.verts);
  return b->fig.model;
}

// A level disc of radius 8 about (20, 20, 6) (a boss's top), its loop two
// half circles meeting at the vertices at angles 0 and pi of its frame;
// the whole turned about z by turn and scaled by scale; the loop starts at
// the first (start 0) or the second half circle. The face is entity 1.
korvan_test::FigModel Disc(double turn, double scale, int start) {
  const V3 c = trimfig::TurnedZ({20, 20, 6}, turn, scale);
  const double r = 8 * scale;
  trimfig::Builder b;
  entenc::Pln pl{};
  pl.box = {c[0] - r, c[0] + r, c[1] - r, c[1] + r, c[2], c[2]};
  pl.pnt = c;
  pl.nrm = {0, 0, 1};
  pl.srfnrm = {0, 0, 1};
  const std::int32_t f = b.Ent(310, entenc::pln(pl));
  const std::int32_t v0 = b.Vtx(), v1 = b.Vtx();
  const V3 p0 = OnCircle(c, r, turn, c[2]), p1 = OnCircle(c, r, turn + kPi, c[2]);
  std::vector<excase::Use> uses = {{b.Arc(c, {0, 0, 1}, r, p0, p1, v0, v1, 0), 1},
                                   {b.Arc(c, {0, 0, 1}, r, p1, p0, v1, v0, 0), 1}};
  std::rotate(uses.begin(), uses.begin() + start, uses.end());
  b.Loop(f, uses);
  return Finish(&b, f);
}

// The half of the vertical cylinder of radius 8 about (20, 20), z 0 to 6,
// over the angles 0 to pi of its frame (a boss's wall, a slot's end): its
// loop the foot's half circle, the line up at pi, the rim's half circle
// back and the line down at 0; turned, scaled and started as Disc.
korvan_test::FigModel HalfWall(double turn, double scale, int start) {
  const V3 c = trimfig::TurnedZ({20, 20, 0}, turn, scale), top{c[0], c[1], 6 * scale};
  const double r = 8 * scale, h = 6 * scale;
  trimfig::Builder b;
  entenc::Cyl cy{};
  cy.revlv = 1;
  cy.box = {c[0] - r, c[0] + r, c[1] - r, c[1] + r, 0, h};
  cy.xvec = {std::cos(turn), std::sin(turn), 0};
  cy.yvec = {-std::sin(turn), std::cos(turn), 0};
  cy.zvec = {0, 0, 1};
  cy.cntr = c;
  cy.length = h;
  cy.radius = r;
  cy.sang = 0;
  cy.eang = kPi;
  cy.srfnrm = {0, 0, 1};
  const std::int32_t f = b.Ent(340, entenc::cyl(cy));
  const std::int32_t f0 = b.Vtx(), f1 = b.Vtx(), t0 = b.Vtx(), t1 = b.Vtx();
  const V3 f0p = OnCircle(c, r, turn, 0), f1p = OnCircle(c, r, turn + kPi, 0);
  const V3 t0p = OnCircle(c, r, turn, h), t1p = OnCircle(c, r, turn + kPi, h);
  std::vector<excase::Use> uses = {{b.Arc(c, {0, 0, 1}, r, f0p, f1p, f0, f1, 0), 1},
                                   {b.Line(f1p, t1p, f1, t1, 0), 1},
                                   {b.Arc(top, {0, 0, 1}, r, t0p, t1p, t0, t1, 0), 2},
                                   {b.Line(t0p, f0p, t0, f0, 0), 1}};
  std::rotate(uses.begin(), uses.begin() + start, uses.end());
  b.Loop(f, uses);
  return Finish(&b, f);
}

const double kTurns[] = {0.0, 30.0, 37.3};  // degrees
const double kScales[] = {0.1, 0.5, 1.0, 2.0, 5.0, 7.0, 10.0, 20.0, 100.0};

enum class Shape { kDisc, kHalfWall };

class TurnedLoops : public LoopCrossing,
                    public ::testing::WithParamInterface<std::tuple<Shape, double, double, int>> {};

// A loop that meets itself only at its own vertices, where its curves'
// ends agree only up to their rounding, is no crossing in any frame.
TEST_P(TurnedLoops, MeetOnlyAtTheirVertices) {
  const auto [shape, turn, scale, start] = GetParam();
  const double a = turn * kPi / 180.0;
  const std::int32_t face = Open(shape == Shape::kDisc ? Disc(a, scale, start)
                                                       : HalfWall(a, scale, start),
                                 1, "turned.fig");
  std::int32_t lop = -1;
  V3 at{};
  EXPECT_EQ(Crossing(face, &lop, &at), 0) << at[0] << " " << at[1] << " " << at[2];
  EXPECT_EQ(lop, 0);
}

std::string TurnedLoopName(const ::testing::TestParamInfo<TurnedLoops::ParamType>& i) {
  const auto& [shape, turn, scale, start] = i.param;
  return std::string(shape == Shape::kDisc ? "disc_" : "half_wall_") + FrameName(turn, scale) +
         "_start" + std::to_string(start);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TurnedLoops,
    ::testing::Combine(::testing::Values(Shape::kDisc, Shape::kHalfWall),
                       ::testing::ValuesIn(kTurns), ::testing::ValuesIn(kScales),
                       ::testing::Values(0, 1)),
    TurnedLoopName);

// Holes of a plate that truly cross or touch themselves, with the place in
// the plate's own frame (before it is turned and scaled).
struct TrueCase {
  const char* name;
  std::vector<V3> hole;
  V3 at;
};

const TrueCase kTrue[] = {
    {"bow_tie", {{10, 10, 0}, {10, 20, 0}, {30, 10, 0}, {30, 20, 0}}, {20, 15, 0}},
    {"crossing_between_points",
     {{10, 10, 0}, {12, 22, 0}, {30, 10, 0}, {28, 20, 0}},
     {690.0 / 33.0, 530.0 / 33.0, 0.0}},
    // Two triangles that share the corner (20, 15): the loop passes it twice.
    {"pinched",
     {{10, 10, 0}, {20, 15, 0}, {30, 10, 0}, {30, 20, 0}, {20, 15, 0}, {10, 20, 0}},
     {20, 15, 0}},
    // A corner of the loop on one of its far sides.
    {"corner_on_a_side",
     {{10, 10, 0}, {30, 10, 0}, {30, 20, 0}, {20, 10, 0}, {10, 20, 0}},
     {20, 10, 0}},
};

class TurnedCrossings
    : public LoopCrossing,
      public ::testing::WithParamInterface<std::tuple<TrueCase, double, double>> {};

TEST_P(TurnedCrossings, AreFoundWhereTheyAre) {
  const auto [c, turn, scale] = GetParam();
  const double a = turn * kPi / 180.0;
  const std::int32_t face =
      Open(trimfig::LevelPlate({0, 1, 2, 3}, c.hole, 1, a, scale), 1, "crossing.fig");
  std::int32_t lop = -1;
  V3 at{};
  EXPECT_EQ(Crossing(face, &lop, &at), 1);
  EXPECT_EQ(lop, 2);
  const V3 want = trimfig::TurnedZ(c.at, a, scale);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(at[k], want[k], 1e-9 * 40 * scale) << k;
}

std::string TurnedCrossingName(const ::testing::TestParamInfo<TurnedCrossings::ParamType>& i) {
  const auto& [c, turn, scale] = i.param;
  return std::string(c.name) + "_" + FrameName(turn, scale);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TurnedCrossings,
    ::testing::Combine(::testing::ValuesIn(kTrue), ::testing::ValuesIn(kTurns),
                       ::testing::Values(0.1, 1.0, 10.0, 100.0)),
    TurnedCrossingName);

}  // namespace
