// 5-axis points of flat and bull-nose ends placed along their postures on
// meshed models whose sections are known in closed form (a plane z = x / 2;
// a step: a floor z = 0 for x < 10, a wall at x = 10 and a top z = 3
// beyond; a foot: the floor with a slope z = x - 10 rising from x = 10). The end (the disc of corner-ball centres swept by the corner
// ball) is measured by sampling the disc against the section: at every
// point and along every move (the axis turned evenly) it reaches into the
// part by no more than TOLERANCE, and at every point it touches within
// TOLERANCE; on the plane the tip stands on the foot of the ball's touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/pathout/path_output_internal.h"
#include "projection/nsprj.h"
#include "tests/machining/support/mesh_target_fixture.h"
#include "tests/support/bm_held.h"
#include "tests/support/tool_drop.h"

namespace {

constexpr double kR = 2.5;  // the fixture's tool radius
constexpr double kTol = 0.01;
constexpr std::int32_t kUid = 999323;
constexpr std::uint8_t kPosed = 4;

using V = std::array<double, 3>;

V Unit(V v) {
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / l, v[1] / l, v[2] / l};
}

double SegDist2D(double x, double z, double ax, double az, double bx, double bz) {
  const double ex = bx - ax, ez = bz - az;
  const double l2 = ex * ex + ez * ez;
  const double u = l2 > 0 ? std::clamp(((x - ax) * ex + (z - az) * ez) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(x - ax - u * ex, z - az - u * ez);
}

// Signed distance of (x, z) from the section: positive outside the part.
double Signed(int model, double x, double z) {
  if (model == 0) return (z - x / 2) / std::sqrt(1.25);
  if (model == 2) {
    const double d = std::min(SegDist2D(x, z, -1e3, 0, 10, 0), SegDist2D(x, z, 10, 0, 1e3, 990));
    const bool inside = z < 0 || z < x - 10;
    return inside ? -d : d;
  }
  const double d = std::min({SegDist2D(x, z, -1e3, 0, 10, 0), SegDist2D(x, z, 10, 0, 10, 3),
                             SegDist2D(x, z, 10, 3, 1e3, 3)});
  const bool inside = (x < 10 && z < 0) || (x >= 10 && z < 3);
  return inside ? -d : d;
}

// The clearance of the end at reference point q with unit axis a (disc of
// radius kR - rc, corner rc): the least signed distance of its disc less
// the corner; negative: its depth into the part.
double Clearance(int model, double rc, const V& q, const V& a) {
  const V h = std::fabs(a[2]) < 0.9 ? V{0, 0, 1} : V{1, 0, 0};
  const V e1 = Unit({a[1] * h[2] - a[2] * h[1], a[2] * h[0] - a[0] * h[2], a[0] * h[1] - a[1] * h[0]});
  const V e2 = {a[1] * e1[2] - a[2] * e1[1], a[2] * e1[0] - a[0] * e1[2], a[0] * e1[1] - a[1] * e1[0]};
  const double f = kR - rc;
  double best = 1e300;
  const int rings = 40, around = 240;
  for (int i = 0; i <= rings; ++i) {
    const double rho = f * i / rings;
    for (int j = 0; j < (i == 0 ? 1 : around); ++j) {
      const double t = 2 * 3.14159265358979323846 * j / around;
      const double x = q[0] + rho * (std::cos(t) * e1[0] + std::sin(t) * e2[0]);
      const double z = q[2] + rho * (std::cos(t) * e1[2] + std::sin(t) * e2[2]);
      best = std::min(best, Signed(model, x, z) - rc);
    }
  }
  return best;
}

struct Case {
  const char* name;
  int model;              // 0 the plane, 1 the step
  std::uint8_t tool;      // NSPRJ_FLAT or NSPRJ_RADIUS
  double corner;          // corner radius of a bull nose
  std::vector<V> balls;   // ball centres (y 10)
  std::vector<V> axes;    // their postures
  bool adds;              // points must come in
};

// The plane's unit normal, and ball centres standing on its feet.
const V kN = Unit({-0.5, 0, 1});
V OnPlane(double x) { return {x + kR * kN[0], 10, x / 2 + kR * kN[2]}; }

// The ball in the step's foot touching floor and wall, its posture
// swinging from the floor's normal to the wall's.
const V kFoot = {10 - kR, 10, kR};
std::vector<V> Swing(int n) {
  std::vector<V> a;
  for (int i = 0; i <= n; ++i) {
    const double t = 1.5707963267948966 * i / n;
    a.push_back({-std::sin(t), 0, std::cos(t)});
  }
  return a;
}

const Case kCases[] = {
    {"flat end up the plane", 0, NSPRJ_FLAT, 0.0, {OnPlane(2), OnPlane(3), OnPlane(4.5)},
     {kN, kN, kN}, false},
    {"bull nose up the plane", 0, NSPRJ_RADIUS, 1.0, {OnPlane(2), OnPlane(3.5)}, {kN, kN}, false},
    {"flat end up the plane in long moves", 0, NSPRJ_FLAT, 0.0, {OnPlane(2), OnPlane(8)},
     {kN, kN}, true},
    {"flat end swinging in the step's foot", 1, NSPRJ_FLAT, 0.0,
     {kFoot, kFoot, kFoot, kFoot, kFoot}, Swing(4), true},
    {"bull nose swinging in the step's foot", 1, NSPRJ_RADIUS, 1.0, {kFoot, kFoot, kFoot},
     Swing(2), true},
    {"flat end along the floor into the foot", 1, NSPRJ_FLAT, 0.0,
     {{3, 10, kR}, {6, 10, kR}, kFoot}, {{0, 0, 1}, {0, 0, 1}, Unit({-1, 0, 1})}, true},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ToolAxis : public mchtest::MeshTarget, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    MeshTarget::SetUp();
    cal_->tol = kTol;
    cal_->dist = 0.01;
    cal_->lineMax = 2.0;
  }
  void TearDown() override {
    if (elt_.pntsSP != nullptr) BmFreeArea(elt_.pntsSP);
    MeshTarget::TearDown();
  }
  void MakePath(const std::vector<V>& balls, const std::vector<V>& axes) {
    elt_ = NSplbfEltPPts{};
    elt_.movtyp = 3;
    elt_.numPnt = static_cast<std::int32_t>(balls.size());
    elt_.pntsSP = static_cast<NSplbfPlyLPnt*>(
        BmAllocAry(kUid, static_cast<std::int64_t>(balls.size()), sizeof(NSplbfPlyLPnt)));
    ASSERT_NE(elt_.pntsSP, nullptr);
    for (std::size_t i = 0; i < balls.size(); ++i) {
      NSplbfPlyLPnt& p = elt_.pntsSP[i];
      p = NSplbfPlyLPnt{};
      p.movtyp = 3;
      p.auxflg = kPosed;
      for (int c = 0; c < 3; ++c) p.cpntA[c] = balls[i][c], p.tpntA[c] = axes[i][c];
    }
  }
  V At(int i) const { return {elt_.pntsSP[i].cpntA[0], elt_.pntsSP[i].cpntA[1], elt_.pntsSP[i].cpntA[2]}; }
  V Axis(int i) const { return {elt_.pntsSP[i].tpntA[0], elt_.pntsSP[i].tpntA[1], elt_.pntsSP[i].tpntA[2]}; }
  // The move from point i to the next, sampled at 19 inner points, stays
  // out of the part of model: the reference point goes straight and the
  // axis turns evenly between the two postures (with turns false it stands
  // at the next point's posture throughout).
  void ExpectMoveClear(int model, double corner, int i, bool turns = true) const {
    const V q = At(i), a = Axis(i), r = At(i + 1), b = Axis(i + 1);
    for (int k = 1; k < 20; ++k) {
      const double w = k / 20.0;
      const V p = {q[0] + w * (r[0] - q[0]), q[1] + w * (r[1] - q[1]), q[2] + w * (r[2] - q[2])};
      const V m = turns ? Unit({a[0] + w * (b[0] - a[0]), a[1] + w * (b[1] - a[1]),
                                a[2] + w * (b[2] - a[2])})
                        : b;
      EXPECT_GE(Clearance(model, corner, p, m), -kTol) << "move " << i << " at " << w;
    }
  }
  NSplbfEltPPts elt_{};
};

TEST_P(ToolAxis, TheEndTouchesAndNeverReachesIntoThePart) {
  const Case& c = GetParam();
  AddSurface(1, c.model == 0 ? tooldrop::PlaneMesh(0.5, 0, 0, -10, 30, 0, 20, 8)
                             : tooldrop::StepMesh(3.0, 8));
  ct_.tltyp = c.tool;
  tool_.r = c.corner;
  tool_.rr = c.corner * c.corner;
  MakePath(c.balls, c.axes);
  // As the scan model stands them, on the plane the end hangs clear of it.
  if (c.model == 0) {
    EXPECT_GT(Clearance(c.model, c.corner, c.balls[0], c.axes[0]), 0.5);
  }
  ASSERT_EQ(kvnToolAxis(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, nullptr, 0.0), 0);
  ASSERT_GE(elt_.numPnt, static_cast<int>(c.balls.size()));
  EXPECT_EQ(elt_.numPnt > static_cast<int>(c.balls.size()), c.adds) << elt_.numPnt;
  for (int i = 0; i < elt_.numPnt; ++i) {
    const V q = At(i), a = Axis(i);
    const double cl = Clearance(c.model, c.corner, q, a);
    EXPECT_GE(cl, -kTol) << "point " << i;
    // A bull nose swinging in a concave corner touches with its corner.
    EXPECT_LE(cl, kTol) << "point " << i << " hangs clear";
    for (int k = 0; k < 3; ++k) {
      EXPECT_LE(elt_.boxAA[k][0], q[k]);
      EXPECT_GE(elt_.boxAA[k][1], q[k]);
    }
    if (c.model == 0) {
      // On the plane the tip (the corner radius below the reference point)
      // stands on it.
      const V tip = {q[0] - c.corner * a[0], q[1] - c.corner * a[1], q[2] - c.corner * a[2]};
      EXPECT_NEAR(tip[2], tip[0] / 2, kTol / 4) << "point " << i;
    }
    if (i + 1 == elt_.numPnt) break;
    // Along the move to the next point, the axis turned evenly.
    ExpectMoveClear(c.model, c.corner, i);
  }
  EXPECT_EQ(elt_.stPntA[0], elt_.pntsSP[0].cpntA[0]);
  EXPECT_EQ(elt_.edPntA[2], elt_.pntsSP[elt_.numPnt - 1].cpntA[2]);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolAxis, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           std::string n;
                           for (const char* c = i.param.name; *c != 0; ++c) {
                             n += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
                           }
                           return n;
                         });

// A ball moving along the step's foot touches floor and wall at once; its
// posture taken between them would have the end cut across the fold, a
// chamfer away from both. The end stands upright on the floor instead, its
// side on the wall: its tip on the ball's touch point below the centre.
TEST_F(ToolAxis, AlongAFoldTheEndStandsOnAFace) {
  AddSurface(1, tooldrop::StepMesh(3.0, 8));
  for (const double corner : {0.0, 1.0}) {
    SCOPED_TRACE(corner);
    ct_.tltyp = corner > 0 ? NSPRJ_RADIUS : NSPRJ_FLAT;
    tool_.r = corner;
    tool_.rr = corner * corner;
    const V between = Unit({-1, 0, 1});
    MakePath({{10 - kR, 8, kR}, {10 - kR, 10, kR}, {10 - kR, 12, kR}}, {between, between, between});
    ASSERT_EQ(kvnToolAxis(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, nullptr, 0.0), 0);
    for (int i = 0; i < elt_.numPnt; ++i) {
      EXPECT_NEAR(Axis(i)[2], 1.0, 1e-12) << "point " << i;
      EXPECT_NEAR(At(i)[0], 10 - kR, 1e-9) << "point " << i;
      EXPECT_NEAR(At(i)[2], corner, kTol / 4) << "point " << i;
      EXPECT_LE(Clearance(1, corner, At(i), Axis(i)), kTol) << "point " << i;
    }
    BmFreeArea(elt_.pntsSP);
    elt_.pntsSP = nullptr;
  }
}

// A pass along the floor comes to the wall's foot, where the ball touches
// floor and wall and its posture, kept between them, raises the end off
// both. The end runs on upright along the floor until its side meets the
// wall, so that it reaches the fold, instead of stopping at the last point
// before it; every move stays out of the part.
TEST_F(ToolAxis, IntoAFoldTheEndRunsOnUntilItsSideMeetsTheWall) {
  AddSurface(1, tooldrop::StepMesh(3.0, 8));
  for (const double corner : {0.0, 1.0}) {
    SCOPED_TRACE(corner);
    ct_.tltyp = corner > 0 ? NSPRJ_RADIUS : NSPRJ_FLAT;
    tool_.r = corner;
    tool_.rr = corner * corner;
    const V between = Unit({-1, 0, 1});
    MakePath({{3, 10, kR}, {7, 10, kR}, kFoot, kFoot, {10 - kR, 10, 4}},
             {{0, 0, 1}, {0, 0, 1}, between, {-1, 0, 0}, {-1, 0, 0}});
    ASSERT_EQ(kvnToolAxis(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, nullptr, 0.0), 0);
    double side = 0;  // the farthest reach of an upright end's side along the floor
    for (int i = 0; i < elt_.numPnt; ++i) {
      const V q = At(i), a = Axis(i);
      EXPECT_GE(Clearance(1, corner, q, a), -kTol) << "point " << i;
      if (a[2] > 1 - 1e-12 && std::fabs(q[2] - corner) <= kTol / 4) side = std::max(side, q[0] + kR);
      if (i + 1 == elt_.numPnt) break;
      ExpectMoveClear(1, corner, i);
    }
    EXPECT_NEAR(side, 10.0, kTol / 4);
    BmFreeArea(elt_.pntsSP);
    elt_.pntsSP = nullptr;
  }
}

// A pass along the floor whose ball climbs the wall beside it: the last
// floor point stands short of the ball's fold, and the next has the wall's
// posture with its end above the floor. Both rest on their faces, so
// nothing lifts, but turning the tool from one to the other would sweep
// over the fold clear of both. Each end is carried on towards the other
// along its own face: the upright end until its side meets the wall, the
// end on the wall down to the floor; run either way, every point and move
// stays out of the part.
TEST_F(ToolAxis, FromTheFloorUpTheWallBothEndsReachTheFold) {
  AddSurface(1, tooldrop::StepMesh(3.0, 8));
  const V floorBall = {10 - kR - 0.17, 10, kR}, wallBall = {10 - kR, 10.06, kR + 0.3};
  const V up = {0, 0, 1}, wall = {-1, 0, 0};
  for (const double corner : {0.0, 1.0}) {
    for (const bool down : {false, true}) {
      SCOPED_TRACE(std::to_string(corner) + (down ? " down the wall" : " up the wall"));
      ct_.tltyp = corner > 0 ? NSPRJ_RADIUS : NSPRJ_FLAT;
      tool_.r = corner;
      tool_.rr = corner * corner;
      if (down) {
        MakePath({{10 - kR, 11, kR + 0.6}, wallBall, floorBall, {3, 10, kR}}, {wall, wall, up, up});
      } else {
        MakePath({{3, 10, kR}, floorBall, wallBall, {10 - kR, 11, kR + 0.6}}, {up, up, wall, wall});
      }
      ASSERT_EQ(kvnToolAxis(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, nullptr, 0.0), 0);
      double side = 0;     // the farthest reach of an upright end's side along the floor
      double low = 1e300;  // the lowest reach of an end on the wall
      for (int i = 0; i < elt_.numPnt; ++i) {
        const V q = At(i), a = Axis(i);
        EXPECT_GE(Clearance(1, corner, q, a), -kTol) << "point " << i;
        if (a[2] > 1 - 1e-12 && std::fabs(q[2] - corner) <= kTol / 4) side = std::max(side, q[0] + kR);
        if (a[0] < -1 + 1e-12) low = std::min(low, q[2] - kR);
        if (i + 1 == elt_.numPnt) break;
        ExpectMoveClear(1, corner, i);
      }
      EXPECT_NEAR(side, 10.0, kTol / 4);
      EXPECT_NEAR(low, 0.0, kTol / 4);
      BmFreeArea(elt_.pntsSP);
      elt_.pntsSP = nullptr;
    }
  }
}

// A level along the foot of a slope, its ball resting on the floor inside
// the ball's fold but outside the upright end's: the end there is raised
// by the slope and leaves the floor beside the foot. Given the levels'
// pitch, the points (but the element path's ends) move across the level,
// away from the slope, to the end's own fold: standing on the floor, the
// end touching the slope; every point and move stays out of the part.
TEST_F(ToolAxis, BesideTheFootOfASlopeTheLevelRunsAtTheEndsFold) {
  std::vector<tooldrop::Tri> foot = tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 20, 8);
  const std::vector<tooldrop::Tri> slope = tooldrop::PlaneMesh(1, 0, -10, 10, 20, 0, 20, 8);
  foot.insert(foot.end(), slope.begin(), slope.end());
  AddSurface(1, foot);
  const V up = {0, 0, 1};
  for (const double corner : {0.0, 1.0}) {
    for (const double pitch : {0.0, 1.2}) {
      SCOPED_TRACE(std::to_string(corner) + " pitch " + std::to_string(pitch));
      ct_.tltyp = corner > 0 ? NSPRJ_RADIUS : NSPRJ_FLAT;
      tool_.r = corner;
      tool_.rr = corner * corner;
      MakePath({{8.5, 4, kR}, {8.5, 6, kR}, {8.5, 8, kR}, {8.5, 10, kR}, {8.5, 12, kR}},
               {up, up, up, up, up});
      ASSERT_EQ(kvnToolAxis(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, nullptr, pitch), 0);
      int atFold = 0;  // points standing on the floor with the end touching the slope
      for (int i = 0; i < elt_.numPnt; ++i) {
        const V q = At(i), a = Axis(i);
        const double cl = Clearance(2, corner, q, a);
        EXPECT_GE(cl, -kTol) << "point " << i;
        EXPECT_NEAR(a[2], 1.0, 1e-12) << "point " << i;
        const bool onFloor = std::fabs(q[2] - corner) <= kTol / 4;
        if (onFloor && cl <= kTol) ++atFold;
        // Only the ends may stay raised, and only without the pitch.
        if (pitch > 0 && q[1] > 4 && q[1] < 12) {
          EXPECT_TRUE(onFloor && cl <= kTol) << "point " << i;
        }
        if (i + 1 == elt_.numPnt) break;
        ExpectMoveClear(2, corner, i, false);
      }
      if (pitch > 0) {
        EXPECT_GE(atFold, 3);
      } else {
        EXPECT_EQ(atFold, 0);
      }
      BmFreeArea(elt_.pntsSP);
      elt_.pntsSP = nullptr;
    }
  }
}

// A level on the floor short of the slope's foot, its end clear of the
// slope but its own fold (the end touching floor and slope) within the
// pitch: given the pitch, the points (but the element path's ends) slide
// across the level towards the slope, to that fold, as the flat of the
// next level up the slope would leave the floor before it; a level whose
// fold lies beyond the pitch stays, as does every level without a pitch.
// Every point and move stays out of the part.
TEST_F(ToolAxis, ShortOfTheFootOfASlopeTheLevelSlidesToTheEndsFold) {
  std::vector<tooldrop::Tri> foot = tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 20, 8);
  const std::vector<tooldrop::Tri> slope = tooldrop::PlaneMesh(1, 0, -10, 10, 20, 0, 20, 8);
  foot.insert(foot.end(), slope.begin(), slope.end());
  AddSurface(1, foot);
  const V up = {0, 0, 1};
  const double pitch = 1.2;
  for (const double corner : {0.0, 1.0}) {
    // The upright end's fold: its rim on the foot line for a flat end,
    // its corner ball touching the slope and the floor for a bull nose.
    const double fold = corner > 0 ? 10 - (kR - corner) + corner - corner * std::sqrt(2.0)
                                   : 10 - kR;
    for (const double shortBy : {0.5, 1.5}) {
      for (const double given : {0.0, pitch}) {
        SCOPED_TRACE(std::to_string(corner) + " short by " + std::to_string(shortBy) +
                     " pitch " + std::to_string(given));
        ct_.tltyp = corner > 0 ? NSPRJ_RADIUS : NSPRJ_FLAT;
        tool_.r = corner;
        tool_.rr = corner * corner;
        const double x = fold - shortBy;
        MakePath({{x, 4, kR}, {x, 6, kR}, {x, 8, kR}, {x, 10, kR}, {x, 12, kR}},
                 {up, up, up, up, up});
        ASSERT_EQ(kvnToolAxis(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, nullptr, given), 0);
        const bool slides = given > 0 && shortBy < given;
        for (int i = 0; i < elt_.numPnt; ++i) {
          const V q = At(i), a = Axis(i);
          EXPECT_GE(Clearance(2, corner, q, a), -kTol) << "point " << i;
          EXPECT_NEAR(a[2], 1.0, 1e-12) << "point " << i;
          EXPECT_NEAR(q[2], corner, kTol / 4) << "point " << i;
          // The element points inside (points put in lie on the moves).
          const bool inner = std::fabs(std::remainder(q[1], 2.0)) < 1e-9 && q[1] > 4 && q[1] < 12;
          if (inner || !slides) {
            EXPECT_NEAR(q[0], slides ? fold : x, kTol) << "point " << i;
          }
          if (i + 1 == elt_.numPnt) break;
          ExpectMoveClear(2, corner, i, false);
        }
        BmFreeArea(elt_.pntsSP);
        elt_.pntsSP = nullptr;
      }
    }
  }
}

// A ball's points, and points without a posture, stay where they are.
TEST_F(ToolAxis, BallsAndPointsWithoutAPostureStay) {
  AddSurface(1, tooldrop::StepMesh(3.0, 8));
  const std::vector<V> balls = {{3, 10, kR}, {6, 10, kR}};
  const std::vector<V> up = {{0, 0, 1}, {0, 0, 1}};
  for (const std::uint8_t kind : {NSPRJ_BALL, NSPRJ_FLAT}) {
    ct_.tltyp = kind;
    MakePath(balls, up);
    if (kind == NSPRJ_FLAT) {
      for (int i = 0; i < elt_.numPnt; ++i) elt_.pntsSP[i].auxflg = 0;
      for (int i = 0; i < elt_.numPnt; ++i) elt_.pntsSP[i].tpntA[2] = 0.0;
    }
    ASSERT_EQ(kvnToolAxis(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, nullptr, 0.0), 0);
    ASSERT_EQ(elt_.numPnt, 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(At(i), balls[static_cast<std::size_t>(i)]) << int{kind};
    BmFreeArea(elt_.pntsSP);
    elt_.pntsSP = nullptr;
  }
}

// Every memory request failed in turn: -1 or -2 and the element path as
// it was given, no area left; the last call places the points.
TEST_F(ToolAxis, FailedRequestsLeaveThePathAsItWas) {
  AddSurface(1, tooldrop::StepMesh(3.0, 8));
  ct_.tltyp = NSPRJ_FLAT;
  const std::vector<V> balls = {kFoot, kFoot};
  const std::vector<V> axes = {{0, 0, 1}, {-1, 0, 0}};
  MakePath(balls, axes);
  ASSERT_EQ(kvnToolAxis(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, nullptr, 0.0), 0);  // the work arena stays
  BmFreeArea(elt_.pntsSP);
  MakePath(balls, axes);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  const int failed = mchtest::FailEachRequest(
      [&] { return kvnToolAxis(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, nullptr, 0.0); },
      [&](std::int64_t k, int rc, bool fired, const std::string&) {
        if (!fired) {
          EXPECT_EQ(rc, 0);
          EXPECT_GT(elt_.numPnt, 2);
          return;
        }
        EXPECT_LT(rc, 0) << "request " << k;
        ASSERT_EQ(elt_.numPnt, 2) << "request " << k;
        EXPECT_EQ(At(1), kFoot) << "request " << k;
        EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
      });
  EXPECT_GE(failed, 3);
}

}  // namespace
