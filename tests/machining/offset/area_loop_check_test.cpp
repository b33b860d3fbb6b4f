// The machining area's loop check at INIT, on area files read as a run
// reads them: a loop whose curves meet only at their own ends (a circle of
// two half arcs, a square of four lines, a slot's outline of two lines and
// two half arcs; also two squares that touch at a corner) is no crossing,
// whatever the turn of the area about z, its scale and the curve its set
// starts with, though the ends of its curves meet there only up to their
// rounding; a loop that truly crosses itself (a bow tie of lines, a slot
// whose sides cross) is refused with the place of its crossing, turned and
// scaled with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "entity/nsapi.h"
#include "machining/offset/nskvn_ofs.h"
#include "tests/machining/support/mch_fixture.h"
#include "tests/support/entity_encoder.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/trimmed_faces.h"

namespace {

using V3 = entenc::V3;

constexpr double kPi = 3.14159265358979323846;

// A piece of a loop in plan (z 0): the straight line to the next piece's
// start, or the arc from its start about centre c, counter-clockwise about
// +z (cw: about -z), to the next piece's start.
struct Piece {
  V3 from;
  bool arc = false;
  V3 c{};
  bool cw = false;
};

using Loop = std::vector<Piece>;

// The loop turned about z by turn and scaled about the origin, its pieces
// rotated to start with piece `start`.
Loop Placed(const Loop& l, double turn, double scale, int start) {
  Loop out = l;
  for (Piece& p : out) {
    p.from = trimfig::TurnedZ(p.from, turn, scale);
    p.c = trimfig::TurnedZ(p.c, turn, scale);
  }
  std::rotate(out.begin(), out.begin() + start % static_cast<int>(out.size()), out.end());
  return out;
}

// An area file of curve sets, each loop one set of its pieces' curves
// (closed when the flag says so: an open set's last piece ends where it
// ends, at its `from`, and draws nothing).
korvan_test::FigModel AreaOf(const std::vector<std::pair<Loop, bool>>& sets) {
  korvan_test::FigModel m;
  m.ctime = "2026/02/10-09:00:00";
  std::int32_t cad = 1;
  for (const auto& [loop, closed] : sets) {
    entenc::CrvSet cs{};
    cs.ocflg = closed ? 2 : 1;
    cs.ctol = {0.01, 0.0174533};
    std::vector<V3> all;
    const std::size_t n = closed ? loop.size() : loop.size() - 1;
    for (std::size_t i = 0; i < n; ++i) {
      const Piece& p = loop[i];
      const V3& to = loop[(i + 1) % loop.size()].from;
      if (p.arc) {
        const double r = std::hypot(p.from[0] - p.c[0], p.from[1] - p.c[1]);
        const entenc::Box box =
            excase::BoxOf({{p.c[0] - r, p.c[1] - r, 0}, {p.c[0] + r, p.c[1] + r, 0}});
        m.ents.push_back(excase::Ent(
            231, entenc::carc({box, p.c, {0, 0, p.cw ? -1.0 : 1.0}, r, p.from, to}), cad++));
        all.insert(all.end(), {{box[0], box[2], 0}, {box[1], box[3], 0}});
      } else {
        m.ents.push_back(excase::Ent(220, entenc::lin(excase::Line(p.from, to)), cad++));
      }
      all.insert(all.end(), {p.from, to});
      cs.ents.push_back({static_cast<std::int32_t>(m.ents.size()), 1});
    }
    cs.box = excase::BoxOf(all);
    m.ents.push_back(excase::Ent(400, entenc::crvset(cs), cad++));
  }
  return m;
}

// The loops in the area's own frame.
const Loop kSquare = {{{0, 0, 0}}, {{40, 0, 0}}, {{40, 40, 0}}, {{0, 40, 0}}};
// Two half arcs about (20, 20), meeting at the frame's angles 0 and pi.
const Loop kCircle = {{{28, 20, 0}, true, {20, 20, 0}}, {{12, 20, 0}, true, {20, 20, 0}}};
// A slot [8, 32] x [16, 24] with round ends.
const Loop kSlot = {{{12, 16, 0}},
                    {{28, 16, 0}, true, {28, 20, 0}},
                    {{28, 24, 0}},
                    {{12, 24, 0}, true, {12, 20, 0}}};
// Two squares that touch at their corner (20, 20), walked as one loop: it
// touches itself there but does not cross.
const Loop kTwoSquares = {{{10, 10, 0}}, {{20, 10, 0}}, {{20, 20, 0}}, {{30, 20, 0}},
                          {{30, 30, 0}}, {{20, 30, 0}}, {{20, 20, 0}}, {{10, 20, 0}}};
// The guide line of a GUIDE area, inside the slot and the circle.
const Loop kGuide = {{{14, 20, 0}}, {{26, 20, 0}}};
// The square's corners in the wrong order: its sides cross at (20, 20).
const Loop kBowTie = {{{10, 10, 0}}, {{30, 10, 0}}, {{10, 30, 0}}, {{30, 30, 0}}};
// The slot with its straight sides crossing at (20, 20), each end a half
// arc outwards.
const Loop kCrossedSlot = {{{12, 16, 0}},
                           {{28, 24, 0}, true, {28, 20, 0}, true},
                           {{28, 16, 0}},
                           {{12, 24, 0}, true, {12, 20, 0}}};

struct Checked {
  int creSt = 0;
  int chkSt = 0;
  std::string out;
};

class AreaLoopCheck : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
    cal->dist = 0.01;
    cal->dist2 = 0.0001;
    cal->ang = 0.5 * kPi / 180.0;
    offRad_ = NSkvnxOffRad;
    NSkvnxOffRad = 3.0;
  }
  void TearDown() override {
    FreeArea();
    if (NSapiStarted()) {
      EXPECT_EQ(NSapiTerm(), 0);
    }
    NSkvnxOffRad = offRad_;
    MchTest::TearDown();
  }
  // Writes the area file, reads it and checks it as area type areTyp.
  Checked ReadAndCheck(const std::vector<std::pair<Loop, bool>>& sets, int areTyp) {
    FreeArea();
    if (NSapiStarted()) {
      EXPECT_EQ(NSapiTerm(), 0);
    }
    korvan_test::WriteFile("area.fig", korvan_test::BuildFigure(AreaOf(sets)));
    NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
    s->areTyp = static_cast<std::uint8_t>(areTyp);
    EXPECT_EQ(NSapiInit(), 0);
    EXPECT_GE(NSapiGetOpn(nullptr, "area.fig", nullptr, &s->areMdlNo), 0);
    Checked r;
    ::testing::internal::CaptureStdout();
    r.creSt = NSkvnCreAre(&area_);
    if (r.creSt == 0) r.chkSt = NSkvnChkAre(area_);
    r.out = ::testing::internal::GetCapturedStdout();
    return r;
  }

 private:
  void FreeArea() {
    if (area_ == nullptr) return;
    for (NSkvnfShpAr* arr : {area_->arshpSP, area_->wkshpSP}) {
      if (arr == nullptr) continue;
      for (int i = 0; i < area_->numshp; ++i) EXPECT_EQ(NSkvnFreShpAr(&arr[i]), 0);
      BmFreeArea(arr);
    }
    BmFreeArea(area_);
    area_ = nullptr;
  }
  NSkvnfArea* area_ = nullptr;
  double offRad_ = 0.0;
};

// The areas of sound loops: the loop checked, and the area type.
enum class Sound {
  kCloseCircle,
  kCloseSquare,
  kCloseSlot,
  kCloseTwoSquares,
  kRingCircle,
  kRingSlot,
  kGuideSlot
};

const double kTurns[] = {0.0, 30.0, 37.3};  // degrees
const double kScales[] = {0.1, 0.5, 1.0, 2.0, 5.0, 7.0, 10.0, 20.0, 100.0};

class SoundAreas : public AreaLoopCheck,
                   public ::testing::WithParamInterface<std::tuple<Sound, double, double, int>> {};

TEST_P(SoundAreas, AreNoCrossing) {
  const auto& [kind, turn, scale, start] = GetParam();
  const double a = turn * kPi / 180.0;
  auto at = [&](const Loop& l, int first = 0) { return Placed(l, a, scale, first); };
  std::vector<std::pair<Loop, bool>> sets;
  int type = 3;
  switch (kind) {
    case Sound::kCloseCircle: sets = {{at(kCircle, start), true}}; break;
    case Sound::kCloseSquare: sets = {{at(kSquare, start), true}}; break;
    case Sound::kCloseSlot: sets = {{at(kSlot, start), true}}; break;
    case Sound::kCloseTwoSquares: sets = {{at(kTwoSquares, start), true}}; break;
    case Sound::kRingCircle:
      sets = {{at(kSquare, start), true}, {at(kCircle, start), true}};
      type = 2;
      break;
    case Sound::kRingSlot:
      sets = {{at(kSquare, start), true}, {at(kSlot, start), true}};
      type = 2;
      break;
    case Sound::kGuideSlot:
      sets = {{at(kGuide), false}, {at(kSlot, start), true}};
      type = 4;
      break;
  }
  const Checked r = ReadAndCheck(sets, type);
  ASSERT_EQ(r.creSt, 0) << r.out;
  EXPECT_EQ(r.chkSt, 0) << r.out;
  EXPECT_EQ(r.out, "");
}

std::string SoundName(const ::testing::TestParamInfo<SoundAreas::ParamType>& i) {
  static const char* const kNames[] = {"close_circle", "close_square", "close_slot",
                                       "close_two_squares", "ring_circle", "ring_slot",
                                       "guide_slot"};
  const auto& [kind, turn, scale, start] = i.param;
  return std::string(kNames[static_cast<int>(kind)]) + "_" + trimfig::FrameName(turn, scale) +
         "_start" + std::to_string(start);
}

INSTANTIATE_TEST_SUITE_P(Frames, SoundAreas,
                         ::testing::Combine(::testing::Values(Sound::kCloseCircle,
                                                              Sound::kCloseSquare,
                                                              Sound::kCloseSlot,
                                                              Sound::kCloseTwoSquares,
                                                              Sound::kRingCircle, Sound::kRingSlot,
                                                              Sound::kGuideSlot),
                                            ::testing::ValuesIn(kTurns),
                                            ::testing::ValuesIn(kScales),
                                            ::testing::Values(0, 1)),
                         SoundName);

// Loops that cross themselves at (20, 20) of the area's own frame.
struct Crossed {
  const char* name;
  const Loop* loop;
};

class CrossedAreas
    : public AreaLoopCheck,
      public ::testing::WithParamInterface<std::tuple<Crossed, bool, double, double, int>> {};

// Refused as a CLOSE area's loop (-4, curve set 0) and as a RING's island
// (-24, curve set 1), the place within the printed digits of the crossing.
TEST_P(CrossedAreas, AreRefusedWhereTheyCross) {
  const auto& [c, ring, turn, scale, start] = GetParam();
  const double a = turn * kPi / 180.0;
  const Loop loop = Placed(*c.loop, a, scale, start);
  const Checked r = ring ? ReadAndCheck({{Placed(kSquare, a, scale, 0), true}, {loop, true}}, 2)
                     : ReadAndCheck({{loop, true}}, 3);
  ASSERT_EQ(r.creSt, 0) << r.out;
  EXPECT_EQ(r.chkSt, ring ? -24 : -4) << r.out;
  const std::string head = std::string(ring ? "RING" : "CLOSE") + " Area Data Error : [AREA CRV " +
                           (ring ? "1" : "0") + " CROSSES ITSELF AT X=";
  const std::size_t k = r.out.find(head);
  ASSERT_NE(k, std::string::npos) << r.out;
  double x = 0.0, y = 0.0;
  ASSERT_EQ(std::sscanf(r.out.c_str() + k + head.size(), "%lf Y=%lf]", &x, &y), 2) << r.out;
  const V3 want = trimfig::TurnedZ({20, 20, 0}, a, scale);
  EXPECT_NEAR(x, want[0], 1e-6) << r.out;
  EXPECT_NEAR(y, want[1], 1e-6) << r.out;
}

const Crossed kCrossed[] = {{"bow_tie", &kBowTie}, {"crossed_slot", &kCrossedSlot}};

std::string CrossedName(const ::testing::TestParamInfo<CrossedAreas::ParamType>& i) {
  const auto& [c, ring, turn, scale, start] = i.param;
  return std::string(c.name) + (ring ? "_ring_" : "_close_") + trimfig::FrameName(turn, scale) +
         "_start" + std::to_string(start);
}

INSTANTIATE_TEST_SUITE_P(Frames, CrossedAreas,
                         ::testing::Combine(::testing::ValuesIn(kCrossed), ::testing::Bool(),
                                            ::testing::ValuesIn(kTurns),
                                            ::testing::Values(0.1, 1.0, 10.0, 100.0),
                                            ::testing::Values(0, 1)),
                         CrossedName);

}  // namespace
