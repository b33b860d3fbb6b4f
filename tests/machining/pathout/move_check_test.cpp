// The straight moves of an element path checked against meshed models: the
// ball swept along every move of the result, sampled finely and measured by
// a plain drop of the ball onto the triangles, stays within TOLERANCE / 2 of the
// mesh (the part of TOLERANCE the moves may take); the points given stay
// in their order, the ones put in stand where the ball touches, and moves
// that clear the part get none. A flat end's path dropped again with the
// whole tool gets points where its moves pass above the part, and stays
// on the floor beside a wall it only touches. The join from one element path to the next
// is checked alike where the tool runs along it, and so is every join of a
// written path file. Failed memory requests leave the element path as it
// was and nothing behind. Between two levels of a flat end whose touches
// on a slope lie farther apart than the pitch a level comes in, and none
// beside a wall's top edge; so between a bull nose resting on the floor
// and one hanging by its corner on a concave fillet above it. A flat end's level that slides into a fold
// keeps to it round a turn cut between scan lines; one lifted inside its
// fold visits the fold on a detour; a pass leaving the floor beside a
// corner of the floor visits the corner, and one crossing the crease of two
// slopes walks along it. The approach and the
// retract copied to a level put in stay out of the part where they are
// moved to, and leave along the level's own direction of travel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/path_output_internal.h"
#include "tests/machining/support/ball_path_fixture.h"
#include "tests/support/bm_held.h"
#include "tests/support/path_file_reader.h"
#include "tests/support/tool_drop.h"

namespace {

constexpr double kR = 2.5;  // the fixture's ball
constexpr double kTol = mchtest::kBallPathTol;
constexpr std::int32_t kUid = 999322;

using Pts = std::vector<std::array<double, 3>>;

// A wall standing straight up at x, from z 2 to 6 over y 0 to 20, in the
// eight strips of the floor meshes beside it.
void AddWallAt(double x, std::vector<tooldrop::Tri>* mesh) {
  for (int j = 0; j < 8; ++j) {
    const double y0 = 2.5 * j, y1 = y0 + 2.5;
    mesh->push_back({{x, y0, 2}, {x, y0, 6}, {x, y1, 6}});
    mesh->push_back({{x, y0, 2}, {x, y1, 6}, {x, y1, 2}});
  }
}

class MoveCheck : public mchtest::BallPath {
 protected:
  // Ball centre height over (x, y) on the triangles: the highest of
  // z + sqrt(r^2 - d^2) over the points of each triangle within the ball's
  // reach in plan (d their plan distance), that is, the face's point where
  // its normal passes through the centre, or on each edge the maximum of
  // that concave function, found by ternary search. Very low where no
  // triangle is in reach.
  double Drop(double x, double y) const {
    double best = -1e300;
    for (const tooldrop::Tri& tri : all_) {
      if (std::min({tri.a[0], tri.b[0], tri.c[0]}) > x + kR ||
          std::max({tri.a[0], tri.b[0], tri.c[0]}) < x - kR ||
          std::min({tri.a[1], tri.b[1], tri.c[1]}) > y + kR ||
          std::max({tri.a[1], tri.b[1], tri.c[1]}) < y - kR) {
        continue;  // out of the ball's reach in plan
      }
      const tooldrop::V3* v[3] = {&tri.a, &tri.b, &tri.c};
      const double e1[3] = {tri.b[0] - tri.a[0], tri.b[1] - tri.a[1], tri.b[2] - tri.a[2]};
      const double e2[3] = {tri.c[0] - tri.a[0], tri.c[1] - tri.a[1], tri.c[2] - tri.a[2]};
      double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                     e1[0] * e2[1] - e1[1] * e2[0]};
      const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      if (nl > 0 && std::fabs(n[2]) > 1e-12) {
        for (double& c : n) c /= n[2] < 0 ? -nl : nl;
        const double px = x - kR * n[0], py = y - kR * n[1];
        const double det = e1[0] * e2[1] - e1[1] * e2[0];
        const double u = ((px - tri.a[0]) * e2[1] - e2[0] * (py - tri.a[1])) / det;
        const double w = (e1[0] * (py - tri.a[1]) - (px - tri.a[0]) * e1[1]) / det;
        if (u >= 0 && w >= 0 && u + w <= 1) {
          best = std::max(best, tri.a[2] + u * e1[2] + w * e2[2] + kR * n[2]);
        }
      }
      for (int k = 0; k < 3; ++k) {
        const tooldrop::V3& a = *v[k];
        const tooldrop::V3& b = *v[(k + 1) % 3];
        auto f = [&](double t) {
          const double dx = a[0] + t * (b[0] - a[0]) - x, dy = a[1] + t * (b[1] - a[1]) - y;
          const double q = kR * kR - dx * dx - dy * dy;
          return q < 0 ? -1e300 : a[2] + t * (b[2] - a[2]) + std::sqrt(q);
        };
        // The part of the edge within reach: |a + t (b - a) - c|^2 <= r^2 in plan.
        const double ex = b[0] - a[0], ey = b[1] - a[1], fx = a[0] - x, fy = a[1] - y;
        const double qa = ex * ex + ey * ey, qb = 2 * (ex * fx + ey * fy);
        const double qc = fx * fx + fy * fy - kR * kR;
        double lo = 0, hi = 1;
        if (qa < 1e-300) {
          if (qc > 0) continue;
        } else {
          const double disc = qb * qb - 4 * qa * qc;
          if (disc < 0) continue;
          lo = std::max(0.0, (-qb - std::sqrt(disc)) / (2 * qa));
          hi = std::min(1.0, (-qb + std::sqrt(disc)) / (2 * qa));
          if (lo > hi) continue;
        }
        for (int it = 0; it < 60; ++it) {
          const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
          if (f(m1) < f(m2)) {
            lo = m1;
          } else {
            hi = m2;
          }
        }
        best = std::max({best, f(lo), f(0.5 * (lo + hi)), f(hi)});
      }
    }
    return best;
  }
  // Level ground z 0 for x 0 .. 10 and a slope z = x - 10 rising beyond
  // it (x 10 .. 20), y 0 .. 20: a fold along x 10.
  void AddFloorAndSlope() {
    std::vector<tooldrop::Tri> mesh = tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 20, 8);
    const std::vector<tooldrop::Tri> slope = tooldrop::PlaneMesh(1, 0, -10, 10, 20, 0, 20, 8);
    mesh.insert(mesh.end(), slope.begin(), slope.end());
    AddSurface(2, mesh);
  }
  // A floor z = 0 over [0, 10] x [0, 10] in the corner where two slopes
  // rise from its sides x = 10 and y = 10 (z = x - 10, z = y - 10): a 5 mm
  // flat end rests on the floor for x and y up to 7.5.
  void AddFloorInCorner() {
    std::vector<tooldrop::Tri> mesh = tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 10, 8);
    const std::vector<tooldrop::Tri> a = tooldrop::PlaneMesh(1, 0, -10, 10, 20, 0, 20, 8);
    const std::vector<tooldrop::Tri> b = tooldrop::PlaneMesh(0, 1, -10, 0, 20, 10, 20, 8);
    mesh.insert(mesh.end(), a.begin(), a.end());
    mesh.insert(mesh.end(), b.begin(), b.end());
    AddSurface(2, mesh);
  }
  // Level ground z 0 for x 0 .. 10 and a concave fillet of radius 2 about
  // the line x 10, z 2 rising from it tangent, meshed in 32 chords (its
  // points on the circle, the chords on the air's side of it), up to a
  // wall x 12 from z 2 to 6; y 0 .. 20. A 5 mm flat end's rim meets the
  // fillet's foot with its centre at x 7.5; on the exact fillet it stands
  // within TOLERANCE of the ground up to x 7.5 + sqrt(4 - 1.99^2) = 7.6997,
  // on the chords (never lower than the circle, no more than
  // 2 (1 - cos(pi / 128)) = 0.0006 above it) no farther, and at least to
  // x 7.5 + 0.192, where the circle stands 0.0094 up.
  void AddFloorAndFillet() {
    std::vector<tooldrop::Tri> mesh = tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 20, 8);
    constexpr int kChords = 32;
    auto arc = [](int i, double y) {
      const double t = i * ((std::acos(-1.0) / 2) / kChords);
      return tooldrop::V3{10 + 2 * std::sin(t), y, 2 - 2 * std::cos(t)};
    };
    for (int i = 0; i < kChords; ++i) {
      for (int j = 0; j < 8; ++j) {
        const double y0 = 2.5 * j, y1 = y0 + 2.5;
        mesh.push_back({arc(i, y0), arc(i + 1, y0), arc(i + 1, y1)});
        mesh.push_back({arc(i, y0), arc(i + 1, y1), arc(i, y1)});
      }
    }
    for (int j = 0; j < 8; ++j) {
      const double y0 = 2.5 * j, y1 = y0 + 2.5;
      mesh.push_back({{12, y0, 2}, {12, y0, 6}, {12, y1, 6}});
      mesh.push_back({{12, y0, 2}, {12, y1, 6}, {12, y1, 2}});
    }
    AddSurface(2, mesh);
  }
  // The element path of the points (tool centres), its box empty.
  void MakePath(const Pts& pts) {
    NewPath(pts, kUid);
    if (HasFatalFailure()) return;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      NSplbfPlyLPnt& p = elt_.pntsSP[i];
      p.xyA[0] = pts[i][0];
      p.xyA[1] = pts[i][1];
    }
    for (int c = 0; c < 3; ++c) {
      elt_.boxAA[c][0] = 1e9;
      elt_.boxAA[c][1] = -1e9;
    }
  }
  // The deepest the ball goes below the brute-force drop height anywhere
  // along the path's moves (samples TOLERANCE / 2 apart), and where.
  double Deepest(std::array<double, 3>* at) const {
    double worst = -1e300;
    for (int i = 0; i + 1 < elt_.numPnt; ++i) {
      const double* a = elt_.pntsSP[i].cpntA;
      const double* b = elt_.pntsSP[i + 1].cpntA;
      const double len = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                   (b[2] - a[2]) * (b[2] - a[2]));
      const int n = std::max(1, static_cast<int>(std::ceil(len / (kTol / 2))));
      for (int k = 0; k <= n; ++k) {
        const double u = static_cast<double>(k) / n;
        const std::array<double, 3> p = {a[0] + u * (b[0] - a[0]), a[1] + u * (b[1] - a[1]),
                                         a[2] + u * (b[2] - a[2])};
        const double depth = Drop(p[0], p[1]) - p[2];
        if (depth > worst) {
          worst = depth;
          *at = p;
        }
      }
    }
    return worst;
  }
};

struct Scene {
  const char* name;
  int model;   // 0 a plane z = x / 2, 1 a step of height 3 at x = 10, 2 a dome on a floor
  Pts pts;     // tool centres; those on the part stand where the ball touches
  bool adds;   // points come in
};

std::vector<tooldrop::Tri> SceneMesh(int model) {
  switch (model) {
    case 0: return tooldrop::PlaneMesh(0.5, 0, 0, -10, 30, -10, 30, 4);
    case 1: return tooldrop::StepMesh(3.0, 8);
    default: {
      std::vector<tooldrop::Tri> v = tooldrop::PlaneMesh(0, 0, 0, 0, 20, 0, 20, 4);
      const std::vector<tooldrop::Tri> dome = tooldrop::SphereMesh({10, 10, 0}, 5, 36, 12);
      v.insert(v.end(), dome.begin(), dome.end());
      return v;
    }
  }
}

// The ball's centre on the plane z = x / 2 stands kR sqrt(1.25) above it.
const double kLift = kR * std::sqrt(1.25);

const Scene kScenes[] = {
    {"up a plane, on it", 0, {{0, 5, kLift}, {8, 9, 4 + kLift}, {20, 9, 10 + kLift}}, false},
    {"over a plane, in the air", 0, {{0, 5, 20}, {20, 15, 30}}, false},
    {"a plunge onto a plane", 0, {{4, 4, 30}, {4, 4, 2 + kLift}}, false},
    {"onto a step's top edge at a slant", 1, {{4, 2, 2.5}, {16, 12, 5.5}}, true},
    {"off a step's top edge at a slant", 1, {{18, 18, 5.5}, {10.5, 14, 5.5}, {3, 6, 2.5}}, true},
    {"across a dome", 2, {{2, 9, 2.5}, {18, 11, 2.5}}, true},
    {"round a dome's top", 2, {{10, 10, 7.5}, {17.5, 12.5, 2.5}, {14, 3, 2.5}}, true},
};

void PrintTo(const Scene& c, std::ostream* os) { *os << c.name; }

// One test per scene, so that the shards of the program share them out.
class MoveCheckScene : public MoveCheck, public ::testing::WithParamInterface<Scene> {};

TEST_P(MoveCheckScene, EveryMoveStaysWithinItsShareOfTolerance) {
  const Scene& c = GetParam();
  SCOPED_TRACE(c.name);
  park_.all.clear();
  park_.srf.clear();
  AddSurface(c.model + 1, SceneMesh(c.model));
  MakePath(c.pts);
  std::array<double, 3> at{};
  const double before = Deepest(&at);
  if (c.adds) {
    EXPECT_GT(before, kTol) << "the scene must cut the part";
  }
  int added = -1;
  ASSERT_EQ(kvnChkMoves(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, &added), 0);
  EXPECT_EQ(added > 0, c.adds) << added;
  ASSERT_EQ(elt_.numPnt, static_cast<int>(c.pts.size()) + added);
  const double after = Deepest(&at);
  EXPECT_LE(after, kTol / 2) << at[0] << ", " << at[1] << ", " << at[2];
  // The points given, in their order; the new ones where the ball touches.
  std::size_t next = 0;
  for (int i = 0; i < elt_.numPnt; ++i) {
    const double* p = elt_.pntsSP[i].cpntA;
    if (next < c.pts.size() && p[0] == c.pts[next][0] && p[1] == c.pts[next][1] &&
        p[2] == c.pts[next][2]) {
      ++next;
      continue;
    }
    EXPECT_NEAR(p[2], Drop(p[0], p[1]), kTol / 10) << p[0] << ", " << p[1];
    EXPECT_EQ(elt_.pntsSP[i].xyA[0], p[0]);
    for (int a = 0; a < 3; ++a) {
      EXPECT_LE(elt_.boxAA[a][0], p[a]);
      EXPECT_GE(elt_.boxAA[a][1], p[a]);
    }
  }
  EXPECT_EQ(next, c.pts.size());
}

INSTANTIATE_TEST_SUITE_P(Scenes, MoveCheckScene, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& i) {
                           std::string n;
                           for (const char* c = i.param.name; *c != 0; ++c) {
                             n += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
                           }
                           return n;
                         });

// A ball's own points: one that reaches into the part (beside a step's top
// edge, hanging on it lower than the ball allows) is lifted to the drop
// height; one that only touches the step's wall (a radius from its top
// edge in plan, on the floor, where the drop would stand on the edge
// half a radius higher) stays, as do the points that stand where the ball
// touches.
struct OwnPoint {
  const char* name;
  Pts pts;
  int moved;  // the point that must be lifted, -1 none
};

const OwnPoint kOwnPoints[] = {
    {"hanging too low on the top edge", {{4, 5, 2.5}, {9, 5, 5.25}, {16, 5, 5.5}}, 1},
    {"touching the wall a radius from its top edge", {{2, 5, 2.5}, {7.5, 5, 2.5}}, -1},
};

TEST_F(MoveCheck, ABallPointReachingIntoThePartIsLifted) {
  AddSurface(2, SceneMesh(1));
  for (const OwnPoint& c : kOwnPoints) {
    SCOPED_TRACE(c.name);
    MakePath(c.pts);
    int added = -1;
    ASSERT_EQ(kvnChkMoves(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, &added), 0);
    std::size_t next = 0;
    for (int i = 0; i < elt_.numPnt && next < c.pts.size(); ++i) {
      const double* p = elt_.pntsSP[i].cpntA;
      if (p[0] != c.pts[next][0] || p[1] != c.pts[next][1]) continue;
      if (static_cast<int>(next) == c.moved) {
        EXPECT_NEAR(p[2], Drop(p[0], p[1]), kTol / 10);
        EXPECT_GT(p[2], c.pts[next][2]);
        EXPECT_GE(elt_.boxAA[2][1], p[2]);
      } else {
        EXPECT_EQ(p[2], c.pts[next][2]) << next;
      }
      ++next;
    }
    EXPECT_EQ(next, c.pts.size());
    EXPECT_EQ(added > 0, c.moved >= 0) << added;
    std::array<double, 3> at{};
    if (c.moved >= 0) {
      EXPECT_LE(Deepest(&at), kTol / 2) << at[0] << ", " << at[2];
    }
  }
}

// Moves along the foot of the step's wall on the floor: a ball a hair
// nearer to the wall than its radius only touches the wall (the drop
// there stands on the top edge, far above the move), and the move gets no
// points; nor does one that reaches into the wall sideways by more than a
// quarter but less than half of TOLERANCE (a level traced on the scan
// model, whose wall is the mesh's chord, beside a round boss: the ball
// thinner by a quarter of TOLERANCE would still rise onto the top edge,
// and the move would get a point up there); one that reaches into the
// wall by more than the moves' share of TOLERANCE still gets them.
struct FootMove {
  const char* name;
  double intoWall;  // how far the ball on the move reaches into the wall
  bool adds;
};

const FootMove kFootMoves[] = {
    {"a hair nearer than the radius", 1e-9, false},
    {"into the wall by twice the moves' share", kTol, true},
};

// A ball's own: a flat end's points are dropped again by the tool thinner
// by a quarter of TOLERANCE alone.
const FootMove kBallFootMoves[] = {
    {"into the wall by 0.4 TOLERANCE", 0.4 * kTol, false},
};

TEST_F(MoveCheck, AMoveTouchingAWallOnlyGetsNoPoints) {
  AddSurface(2, SceneMesh(1));
  std::vector<FootMove> cases(std::begin(kFootMoves), std::end(kFootMoves));
  cases.insert(cases.end(), std::begin(kBallFootMoves), std::end(kBallFootMoves));
  for (const FootMove& c : cases) {
    SCOPED_TRACE(c.name);
    const double x = 10 - kR + c.intoWall;
    MakePath({{x, 2, kR}, {x, 18, kR}});
    int added = -1;
    ASSERT_EQ(kvnChkMoves(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, &added), 0);
    EXPECT_EQ(added > 0, c.adds) << added;
    for (int i = 0; i < elt_.numPnt && !c.adds; ++i) EXPECT_EQ(elt_.pntsSP[i].cpntA[2], kR);
  }
}

// A flat end's cutting path dropped again with the whole tool, from the
// floor up onto the step's top: the tool (radius 2.5) stands on the floor
// until its rim reaches the wall at x = 10, then on the top, 3 higher. The
// move between the two points dropped passes up to 0.88 above the floor
// before the rim reaches the wall; points come in where it passes above
// the drop, so that every move stays within the moves' share of TOLERANCE
// above it (below it the moves check puts points in later).
TEST_F(MoveCheck, AFlatEndsPathGetsPointsWhereItsMovesPassAboveThePart) {
  AddSurface(2, SceneMesh(1));
  ct_.tltyp = NSPRJ_FLAT;
  MakePath({{4, 5, 9}, {16, 5, 9}});
  ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
  ASSERT_GT(elt_.numPnt, 2);
  EXPECT_EQ(elt_.pntsSP[0].cpntA[0], 4);
  EXPECT_EQ(elt_.pntsSP[elt_.numPnt - 1].cpntA[0], 16);
  auto drop = [](double x) { return x + kR < 10 ? 0.0 : 3.0; };
  double worst = -1e300, at = 0;
  for (int i = 0; i + 1 < elt_.numPnt; ++i) {
    const double* a = elt_.pntsSP[i].cpntA;
    const double* b = elt_.pntsSP[i + 1].cpntA;
    EXPECT_LT(a[0], b[0]);
    const int n = std::max(1, static_cast<int>(std::ceil((b[0] - a[0]) / (kTol / 2))));
    for (int k = 0; k <= n; ++k) {
      const double u = static_cast<double>(k) / n, x = a[0] + u * (b[0] - a[0]);
      const double above = a[2] + u * (b[2] - a[2]) - drop(x);
      if (above > worst) worst = above, at = x;
    }
  }
  EXPECT_LE(worst, kTol / 2) << "at x " << at;
}

// A flat end's cutting path along the foot of the step's wall: a tool a
// hair nearer to the wall than its radius only touches the wall (the whole
// tool would drop onto the top edge, 3 higher), so its points stay on the
// floor and its move gets no points; one that reaches past the wall by
// TOLERANCE stands on the top.
TEST_F(MoveCheck, AFlatEndTouchingAWallOnlyStaysOnTheFloor) {
  AddSurface(2, SceneMesh(1));
  ct_.tltyp = NSPRJ_FLAT;
  for (const FootMove& c : kFootMoves) {
    SCOPED_TRACE(c.name);
    const double x = 10 - kR + c.intoWall;
    MakePath({{x, 2, 9}, {x, 18, 9}});
    ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
    int added = -1;
    ASSERT_EQ(kvnChkMoves(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, &added), 0);
    EXPECT_EQ(added, 0);
    ASSERT_EQ(elt_.numPnt, 2);
    for (int i = 0; i < elt_.numPnt; ++i)
      EXPECT_NEAR(elt_.pntsSP[i].cpntA[2], c.adds ? 3.0 : 0.0, kTol / 10) << i;
  }
}

// The join from one element path to the next written: on a floor with a
// dome between them (every point given clear of it), two element paths
// whose join runs across the dome get the dropped points at the end of the
// first, so that the ball along the whole path (the first's moves, the
// join, the second's) stays within the moves' share of TOLERANCE; a join
// beside the dome gets none, and so does one into an approach, where the
// tool is repositioned clear of the part. From a retract into anything but
// an approach (a level put in across a gap no pick feed spans) the tool
// runs along the straight join, which is checked as any other.
struct Join {
  const char* name;
  int from, to;  // motion types of the two element paths
  Pts a, b;      // their tool centres
  bool adds;
};

const Join kJoins[] = {
    {"cut to cut across the dome", 3, 3, {{2, 2, 2.5}, {2, 10, 2.5}}, {{18, 10, 2.5}, {18, 2, 2.5}},
     true},
    {"cut to pick feed across the dome", 3, 4, {{3, 3, 2.5}, {2, 8, 2.5}},
     {{18, 13, 2.5}, {18, 16, 2.5}}, true},
    {"cut to cut beside the dome", 3, 3, {{2, 8, 2.5}, {2, 1, 2.5}}, {{18, 1, 2.5}, {18, 8, 2.5}},
     false},
    {"retract to approach across the dome", 2, 1, {{2, 2, 2.5}, {2, 10, 2.5}},
     {{18, 10, 2.5}, {18, 2, 2.5}}, false},
    {"cut to approach across the dome", 3, 1, {{2, 2, 2.5}, {2, 10, 2.5}},
     {{18, 10, 2.5}, {18, 2, 2.5}}, false},
    {"retract to cut across the dome", 2, 3, {{2, 2, 2.5}, {2, 10, 2.5}},
     {{18, 10, 2.5}, {18, 2, 2.5}}, true},
    {"retract to pick feed across the dome", 2, 4, {{2, 2, 2.5}, {2, 10, 2.5}},
     {{18, 10, 2.5}, {18, 2, 2.5}}, true},
    {"retract to cut beside the dome", 2, 3, {{2, 8, 2.5}, {2, 1, 2.5}},
     {{18, 1, 2.5}, {18, 8, 2.5}}, false},
};

TEST_F(MoveCheck, AJoinAcrossTheDomeGetsPointsAtTheEndOfTheFirstPath) {
  AddSurface(3, SceneMesh(2));
  for (const Join& c : kJoins) {
    SCOPED_TRACE(c.name);
    MakePath(c.b);
    NSplbfEltPPts b = elt_;
    elt_.pntsSP = nullptr;
    b.movtyp = static_cast<std::uint8_t>(c.to);
    MakePath(c.a);
    elt_.movtyp = static_cast<std::uint8_t>(c.from);
    int added = -1;
    const int st = kvnChkJoin(&elt_, &b, NSkvnxPrmSet.tarShpSP, cal_, kUid, &added);
    const int nb = b.numPnt;
    Pts after;
    for (int i = 0; i < elt_.numPnt; ++i) {
      after.push_back({elt_.pntsSP[i].cpntA[0], elt_.pntsSP[i].cpntA[1], elt_.pntsSP[i].cpntA[2]});
    }
    BmFreeArea(b.pntsSP);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(added > 0, c.adds) << added;
    ASSERT_EQ(elt_.numPnt, static_cast<int>(c.a.size()) + added);
    EXPECT_EQ(nb, static_cast<int>(c.b.size()));
    // The first path's own points first, as they were; then the new ones,
    // where the ball touches, inside the box; the end is the last of them.
    for (std::size_t i = 0; i < c.a.size(); ++i) EXPECT_EQ(after[i], c.a[i]) << i;
    for (std::size_t i = c.a.size(); i < after.size(); ++i) {
      const std::array<double, 3>& p = after[i];
      EXPECT_NEAR(p[2], Drop(p[0], p[1]), kTol / 10) << p[0] << ", " << p[1];
      EXPECT_EQ(elt_.pntsSP[i].movtyp, 3);
      for (int k = 0; k < 3; ++k) {
        EXPECT_LE(elt_.boxAA[k][0], p[k]);
        EXPECT_GE(elt_.boxAA[k][1], p[k]);
      }
    }
    if (added > 0) {
      for (int k = 0; k < 3; ++k) EXPECT_EQ(elt_.edPntA[k], after.back()[k]);
    }
    // The ball along the whole path, the join included, where the tool
    // runs along it.
    if (c.from == 2 || c.to == 1) continue;
    after.insert(after.end(), c.b.begin(), c.b.end());
    MakePath(after);
    std::array<double, 3> at{};
    EXPECT_LE(Deepest(&at), kTol / 2) << at[0] << ", " << at[1] << ", " << at[2];
  }
}

// The same join through the stage's route that writes given CL: a path of
// one point between the two is not written, so the join the file holds
// runs from the first across the dome to the second, and the ball along
// every point written, joins included, stays within the moves' share.
TEST_F(MoveCheck, TheWrittenPathsJoinsStayOutOfThePart) {
  AddSurface(3, SceneMesh(2));
  NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  std::snprintf(slv->casNam, sizeof slv->casNam, "CASE01");
  std::snprintf(slv->pthDir, sizeof slv->pthDir, "out.fig");
  slv->pthAxis = 3;
  slv->plyIo = 0;
  cal_->lineMax = 1000.0;  // no long move divided on writing
  NSkvnxDbgMode = 0;
  NSkvnxCLOutput = 1;
  NSkvnxMDFlag = 0;
  const std::vector<Pts> given = {
      {{2, 2, 2.5}, {2, 10, 2.5}}, {{1000, 1000, 1000}}, {{18, 10, 2.5}, {18, 2, 2.5}}};
  auto* hdr = static_cast<NSplbfPthPts*>(BmCAllocArea(kUid, sizeof(NSplbfPthPts)));
  ASSERT_NE(hdr, nullptr);
  NSplbfEltPPts* tail = nullptr;
  for (const Pts& v : given) {
    MakePath(v);
    auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(kUid, sizeof(NSplbfEltPPts)));
    *e = elt_;
    e->movtyp = 3;
    elt_.pntsSP = nullptr;
    (tail == nullptr ? hdr->eltPPtsSP : tail->nextSP) = e;
    tail = e;
    ++hdr->numEltPPts;
  }
  NSkvnfDivArea area{};
  area.pthpntSP = hdr;
  NSkvnfDivAreaHd areas{};
  areas.numarea = 1;
  areas.divAreaSP = &area;
  ::testing::internal::CaptureStdout();
  const int rc = NSkvnOutMclmn(1, nullptr, &areas, nullptr);
  const std::string out = ::testing::internal::GetCapturedStdout();
  NSkvnxDbgMode = 1;
  NSkvnxCLOutput = 0;
  for (NSplbfEltPPts* e = hdr->eltPPtsSP; e != nullptr;) {
    NSplbfEltPPts* next = e->nextSP;
    if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
    BmFreeArea(e);
    e = next;
  }
  BmFreeArea(hdr);
  ASSERT_EQ(rc, 0) << out;

  const korvan_test::PathFile f = korvan_test::ReadPathFile(korvan_test::ReadFile("out.fig"));
  ASSERT_EQ(f.error, "");
  Pts written;
  std::vector<std::size_t> sizes;
  for (const korvan_test::PathFileEntity& ent : f.ents) {
    korvan_test::PathFileElt e;
    if (ent.type != 1110) continue;
    ASSERT_TRUE(korvan_test::DecodeElt(ent, &e));
    sizes.push_back(e.pts.size());
    for (const korvan_test::PathFilePoint& q : e.pts) written.push_back(q.pnt);
  }
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_GT(sizes[0], 2u) << "the join's points at the end of the first";
  EXPECT_EQ(sizes[1], 2u);
  MakePath(written);
  std::array<double, 3> at{};
  EXPECT_LE(Deepest(&at), kTol / 2) << at[0] << ", " << at[1] << ", " << at[2];
}

// The check of each call of a run that fails every memory request in turn
// on a path of two points: a failed request gives a status below 0, adds
// nothing and leaves the path as it was (coordinate c of its second point
// at v) and no more areas than the run started with; the last call, which
// nothing fails, adds points.
auto PathKept(const NSplbfEltPPts& elt, const int& added, int c, double v, std::int32_t areas) {
  return [&elt, &added, c, v, areas](std::int64_t k, int rc, bool fired, const std::string&) {
    if (!fired) {
      EXPECT_EQ(rc, 0);
      EXPECT_GT(added, 0);
      return;
    }
    EXPECT_LT(rc, 0) << "request " << k;
    EXPECT_EQ(added, 0) << "request " << k;
    ASSERT_EQ(elt.numPnt, 2) << "request " << k;
    EXPECT_EQ(elt.pntsSP[1].cpntA[c], v) << "request " << k;
    EXPECT_EQ(korvan_test::BmHeldNow().areas, areas) << "request " << k;
  };
}

// Every memory request failed in turn: -1 and the element path as it was
// given, no area left; the last call puts the points in.
TEST_F(MoveCheck, FailedRequestsLeaveThePathAsItWas) {
  AddSurface(2, SceneMesh(1));
  const Pts pts = {{4, 2, 2.5}, {16, 12, 5.5}};
  MakePath(pts);
  int added = 0;
  ASSERT_EQ(kvnChkMoves(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, &added), 0);  // the work arena stays
  MakePath(pts);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  const int failed = mchtest::FailEachRequest(
      [&] { return kvnChkMoves(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, &added); },
      PathKept(elt_, added, 0, 16.0, before.areas));
  EXPECT_GE(failed, 3);
}

// The same for a join: every memory request failed in turn leaves the
// first element path as it was and no area behind.
TEST_F(MoveCheck, FailedRequestsLeaveAJoinsFirstPathAsItWas) {
  AddSurface(3, SceneMesh(2));
  const Pts a = {{2, 2, 2.5}, {2, 10, 2.5}};
  MakePath({{18, 10, 2.5}, {18, 2, 2.5}});
  NSplbfEltPPts b = elt_;
  elt_.pntsSP = nullptr;
  MakePath(a);
  int added = 0;
  ASSERT_EQ(kvnChkJoin(&elt_, &b, NSkvnxPrmSet.tarShpSP, cal_, kUid, &added), 0);
  ASSERT_GT(added, 0);
  MakePath(a);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  const int failed = mchtest::FailEachRequest(
      [&] { return kvnChkJoin(&elt_, &b, NSkvnxPrmSet.tarShpSP, cal_, kUid, &added); },
      PathKept(elt_, added, 1, 10.0, before.areas));
  BmFreeArea(b.pntsSP);
  EXPECT_GE(failed, 4);
}

// A flat end of radius 2.5 on a floor from which a 45-degree slope rises
// at x = 10: the ball of the same radius rests on the floor up to x =
// 8.964, the flat end only up to x = 7.5, where its rim meets the slope's
// foot. A cutting path along y on the floor whose tool, a pitch across,
// would stand on the slope slides to x = 7.5 and stays on the floor; one
// farther than a pitch from that fold, one already at it, one on the slope
// and a ball's stay as they are.
struct FoldSlide {
  const char* name;
  double x, z;    // the path's points: (x, y, z) for y 2, 10, 18
  double pitch;
  bool ball;
  double wantX;   // where the points stand after
};

const FoldSlide kFoldSlides[] = {
    {"beside the fold", 7.0, 0.0, 1.0, false, 7.5},
    {"the fold just within a pitch", 6.6, 0.0, 1.0, false, 7.5},
    {"farther than a pitch", 6.0, 0.0, 1.0, false, 6.0},
    {"at the fold", 7.5, 0.0, 1.0, false, 7.5},
    {"on the slope", 12.0, 4.5, 1.0, false, 12.0},
    {"a ball", 7.0, 2.5, 1.0, true, 7.0},
};

TEST_F(MoveCheck, AFlatEndsLevelBesideAFoldSlidesIntoIt) {
  AddFloorAndSlope();
  for (const FoldSlide& c : kFoldSlides) {
    SCOPED_TRACE(c.name);
    ct_.tltyp = c.ball ? NSPRJ_BALL : NSPRJ_FLAT;
    MakePath({{c.x, 2, c.z}, {c.x, 10, c.z}, {c.x, 18, c.z}});
    int slid = -1;
    ASSERT_EQ(kvnSlideFold(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, c.pitch, &slid), 0);
    EXPECT_EQ(slid, c.wantX != c.x ? 3 : 0);
    ASSERT_EQ(elt_.numPnt, 3);
    for (int i = 0; i < 3; ++i) {
      const double* p = elt_.pntsSP[i].cpntA;
      // The fold is found to the drop's DISTANCE; never past it.
      EXPECT_NEAR(p[0], c.wantX, 2 * cal_->dist) << i;
      EXPECT_LE(p[0], std::max(c.x, 7.5 + kTol / 4)) << i;
      EXPECT_NEAR(p[1], 2 + 8 * i, 1e-12) << i;
      EXPECT_NEAR(p[2], c.z, kTol / 4) << i;
    }
  }
}

// A floor z = 0 and a box island [10, 20] x [10, 20] standing 4 high on
// it, its convex corner at (10, 10); a 5 mm flat end's level along y 7.5
// below it, x 7 .. 13. Where the level runs along the island's side (x 11,
// 13) the flat already touches it; the point at x 9, past the corner,
// slides towards it until the flat's rim meets the corner (y 7.709), and
// the move from there to x 11 would cut the round the rim keeps about the
// corner by 0.10, lifting the tool onto the island. Places come in between
// (each stepped back from the island until the tool rests on the floor)
// until no move comes nearer to the corner than the flat's radius less a
// quarter of TOLERANCE.
TEST_F(MoveCheck, AFlatEndsLevelSlidRoundAnIslandsCornerKeepsItsMovesOffIt) {
  std::vector<tooldrop::Tri> mesh = tooldrop::PlaneMesh(0, 0, 0, 0, 20, 0, 20, 8);
  const std::vector<tooldrop::Tri> top = tooldrop::PlaneMesh(0, 0, 4, 10, 20, 10, 20, 4);
  mesh.insert(mesh.end(), top.begin(), top.end());
  for (int j = 0; j < 4; ++j) {
    const double a = 10 + 2.5 * j, b = a + 2.5;
    mesh.push_back({{10, a, 0}, {10, b, 0}, {10, b, 4}});
    mesh.push_back({{10, a, 0}, {10, b, 4}, {10, a, 4}});
    mesh.push_back({{a, 10, 0}, {b, 10, 0}, {b, 10, 4}});
    mesh.push_back({{a, 10, 0}, {b, 10, 4}, {a, 10, 4}});
  }
  AddSurface(2, mesh);
  ct_.tltyp = NSPRJ_FLAT;
  MakePath({{7, 7.5, 0}, {9, 7.5, 0}, {11, 7.5, 0}, {13, 7.5, 0}});
  int slid = -1;
  ASSERT_EQ(kvnSlideFold(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, 1.0, &slid), 0);
  EXPECT_EQ(slid, 1);
  EXPECT_GT(elt_.numPnt, 4);
  // The point past the corner stands where the rim meets it.
  bool met = false;
  for (int i = 0; i < elt_.numPnt; ++i) {
    const double* p = elt_.pntsSP[i].cpntA;
    met |= std::fabs(p[0] - 9) < 1e-9 && std::fabs(p[1] - (10 - std::sqrt(2.5 * 2.5 - 1))) < 0.01;
    EXPECT_NEAR(p[2], 0.0, kTol / 4) << i;
  }
  EXPECT_TRUE(met);
  // Along every move the flat keeps off the island (its plan distance from
  // the box), sampled finely.
  double nearest = 1e300;
  for (int i = 0; i + 1 < elt_.numPnt; ++i) {
    const double* a = elt_.pntsSP[i].cpntA;
    const double* b = elt_.pntsSP[i + 1].cpntA;
    for (int k = 0; k <= 1000; ++k) {
      const double u = k / 1000.0;
      const double x = a[0] + u * (b[0] - a[0]), y = a[1] + u * (b[1] - a[1]);
      nearest = std::min(nearest, std::hypot(std::max(10 - x, 0.0), std::max(10 - y, 0.0)));
    }
  }
  EXPECT_GE(nearest, 2.5 - kTol / 4);
}

// The same floor and slope, the level at x 7 beside the fold, slid with
// the plan index of the area's levels: where a level lies a pitch off on
// the side away from the slope (x 6), the ground the slid level leaves is
// cut by it, and the level slides; where none does (the outermost level,
// at the area's outline, or a level farther than half a pitch beyond a
// pitch off) the level stays, cutting the ground up to the outline, and
// makes a detour through the fold: along the run, back along the slid
// places, along the run again. A level between the slid points keeps its
// own place: only the points beside the fold go round. The slid level's
// ends keep their places as well, the tool going across to the slid first
// point and back from the slid last one: the ground beyond an end is cut
// by the ends of the levels beside it alone, and an end slid away from the
// level a pitch off would leave the ground between the two ends; a closed
// level, which has no ends, slides whole.
struct BackedSlide {
  const char* name;
  std::vector<double> others;  // x of the other levels in the index
  Pts pts;                     // the level
  std::vector<double> wantX;   // x of its points after
  bool closed = false;         // the level is a closed loop
};

const BackedSlide kBackedSlides[] = {
    {"a level a pitch off", {6.0}, {{7, 2, 0}, {7, 10, 0}, {7, 18, 0}}, {7, 7.5, 7.5, 7.5, 7}},
    {"a closed level a pitch off", {6.0}, {{7, 2, 0}, {7, 10, 0}, {7, 18, 0}}, {7.5, 7.5, 7.5},
     true},
    {"the outermost level", {}, {{7, 2, 0}, {7, 10, 0}, {7, 18, 0}},
     {7, 7, 7, 7.5, 7.5, 7.5, 7, 7, 7}},
    {"a level two pitches off", {5.0}, {{7, 2, 0}, {7, 10, 0}, {7, 18, 0}},
     {7, 7, 7, 7.5, 7.5, 7.5, 7, 7, 7}},
    {"a level on the slope's side only", {8.0}, {{7, 2, 0}, {7, 10, 0}, {7, 18, 0}},
     {7, 7, 7, 7.5, 7.5, 7.5, 7, 7, 7}},
    // The level turns away from the fold at its ends: its first and last
    // points have no slope within a pitch and frame the detour.
    {"the outermost level, a run inside it", {},
     {{3, 2, 0}, {7, 6, 0}, {7, 10, 0}, {7, 14, 0}, {3, 18, 0}},
     {3, 7, 7, 7, 3, 7.5, 7.5, 7.5, 3, 7, 7, 7, 3}},
};

TEST_F(MoveCheck, AFlatEndsLevelWithNothingBeyondItKeepsItsPlaceAndGoesRoundTheFold) {
  AddFloorAndSlope();
  ct_.tltyp = NSPRJ_FLAT;
  for (const BackedSlide& c : kBackedSlides) {
    SCOPED_TRACE(c.name);
    MakePath(c.pts);
    elt_.opnflg = c.closed ? 1 : 0;
    KvnLvlIdx idx{};
    const double box[4] = {0, 20, 0, 20};
    ASSERT_EQ(kvnLvlIdxInit(&idx, kUid, box, kvnFillReach * 1.0, 16), 0);
    ASSERT_EQ(kvnLvlIdxAdd(&idx, elt_.pntsSP, elt_.numPnt), 0);
    std::vector<NSplbfPlyLPnt> other(3);
    for (double x : c.others) {
      for (int i = 0; i < 3; ++i) {
        other[i] = NSplbfPlyLPnt{};
        other[i].cpntA[0] = x;
        other[i].cpntA[1] = 2 + 8 * i;
      }
      ASSERT_EQ(kvnLvlIdxAdd(&idx, other.data(), 3), 0);
    }
    int slid = -1;
    const int st = kvnSlideFold(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, 1.0, &slid, &idx);
    kvnLvlIdxFree(&idx);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(slid, 3);
    ASSERT_EQ(elt_.numPnt, static_cast<int>(c.wantX.size()));
    for (int i = 0; i < elt_.numPnt; ++i) {
      const double* p = elt_.pntsSP[i].cpntA;
      EXPECT_NEAR(p[0], c.wantX[i], 2 * cal_->dist) << i;
      EXPECT_NEAR(p[2], 0.0, kTol / 4) << i;
    }
  }
}

// A floor from which a concave fillet rises tangent to it (a face that
// lifts the flat end past its fold only slowly), the level at x 7 beside
// the fold with a level a pitch off (x 6). The level slides into the fold
// and its ends keep their places, as on the slope; but the ground beyond an
// end, along the path, is cut by the end's flat alone, and a tool standing
// within TOLERANCE of the ground reaches it farther on: from each kept end
// the tool goes on along the slide to the last place where it stands so,
// then to the slid end. A closed level, which has no ends, only slides.
struct FilletEnd {
  const char* name;
  bool closed;
  int points;  // after the slide
};

const FilletEnd kFilletEnds[] = {
    {"an open level", false, 7},
    {"a closed level", true, 3},
};

TEST_F(MoveCheck, AFlatEndsOpenLevelBesideAFilletReachesOnPastItsFoldAtItsEnds) {
  AddFloorAndFillet();
  ct_.tltyp = NSPRJ_FLAT;
  for (const FilletEnd& c : kFilletEnds) {
    SCOPED_TRACE(c.name);
    MakePath({{7, 2, 0}, {7, 10, 0}, {7, 18, 0}});
    elt_.opnflg = c.closed ? 1 : 0;
    KvnLvlIdx idx{};
    const double box[4] = {0, 20, 0, 20};
    ASSERT_EQ(kvnLvlIdxInit(&idx, kUid, box, kvnFillReach * 1.0, 16), 0);
    ASSERT_EQ(kvnLvlIdxAdd(&idx, elt_.pntsSP, elt_.numPnt), 0);
    std::vector<NSplbfPlyLPnt> other(3);
    for (int i = 0; i < 3; ++i) {
      other[i] = NSplbfPlyLPnt{};
      other[i].cpntA[0] = 6;
      other[i].cpntA[1] = 2 + 8 * i;
    }
    ASSERT_EQ(kvnLvlIdxAdd(&idx, other.data(), 3), 0);
    int slid = -1;
    const int st = kvnSlideFold(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, 1.0, &slid, &idx);
    kvnLvlIdxFree(&idx);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(slid, 3);
    ASSERT_EQ(elt_.numPnt, c.points);
    const int first = c.closed ? 0 : 2;  // the slid level's first point
    for (int i = 0; i < elt_.numPnt; ++i) {
      const double* p = elt_.pntsSP[i].cpntA;
      SCOPED_TRACE(i);
      if (!c.closed && (i == 0 || i == 6)) {  // the kept ends
        EXPECT_NEAR(p[0], 7.0, 1e-9);
        EXPECT_NEAR(p[2], 0.0, 1e-9);
      } else if (!c.closed && (i == 1 || i == 5)) {  // the ends' reach
        EXPECT_NEAR(p[1], i == 1 ? 2.0 : 18.0, 1e-9);
        EXPECT_GE(p[0], 7.5 + 0.192);
        EXPECT_LE(p[0], 7.6997 + cal_->dist);
        EXPECT_GE(p[2], 0.0);
        EXPECT_LE(p[2], kTol);
      } else {  // the slid level, on the ground at the fold
        EXPECT_NEAR(p[1], 2 + 8 * (i - first), 1e-9);
        EXPECT_GE(p[0], 7.5 - 2 * cal_->dist);
        EXPECT_LT(p[0], 7.5 + 0.192);
        EXPECT_NEAR(p[2], 0.0, kTol / 4);
      }
    }
  }
}

// The same floor and slope, the level at x 7.8 inside the flat end's fold:
// the ball the levels are laid for still rests on the floor there, but the
// end's rim rests on the slope and holds it 0.3 above the floor, which
// its flat would leave uncut. Its level keeps its place (it cuts the
// slope) and makes a detour through the fold, 0.3 off, where the end comes
// down onto the floor: along the run, back along the places at the fold,
// along the run again. Where a level of the index lies nearer the fold
// (one on the floor beside it, which slides into the fold itself), or the
// floor lies farther off than a pitch, the level stays as it is. Asked for
// lifted points alone (the passes of a GUIDE area), a point resting beside
// the fold stays.
struct LiftedSlide {
  const char* name;
  Pts pts;                     // the level, at its drop heights
  std::vector<double> others;  // x of the other levels in the index
  bool index;                  // false: no index
  std::vector<double> wantX;   // x of its points after
  int how = kvnSlideResting + kvnSlideLifted;
};

const LiftedSlide kLiftedSlides[] = {
    {"lifted beside the fold", {{7.8, 2, 0.3}, {7.8, 10, 0.3}, {7.8, 18, 0.3}}, {}, false,
     {7.8, 7.8, 7.8, 7.5, 7.5, 7.5, 7.8, 7.8, 7.8}},
    {"the nearest level to the fold", {{7.8, 2, 0.3}, {7.8, 10, 0.3}, {7.8, 18, 0.3}}, {6.8},
     true, {7.8, 7.8, 7.8, 7.5, 7.5, 7.5, 7.8, 7.8, 7.8}},
    {"a level on the floor nearer the fold", {{7.8, 2, 0.3}, {7.8, 10, 0.3}, {7.8, 18, 0.3}},
     {7.3}, true, {7.8, 7.8, 7.8}},
    {"the floor farther than a pitch", {{9.0, 2, 1.5}, {9.0, 10, 1.5}, {9.0, 18, 1.5}}, {},
     false, {9.0, 9.0, 9.0}},
    // A GUIDE area's pass, or a 2D area type's: the lifted point goes round
    // through its fold, a point resting beside the fold stays.
    {"lifted on a pass", {{7.8, 2, 0.3}, {7.8, 10, 0.3}, {7.8, 18, 0.3}}, {}, false,
     {7.8, 7.8, 7.8, 7.5, 7.5, 7.5, 7.8, 7.8, 7.8}, kvnSlideLifted},
    {"resting on a pass", {{7.0, 2, 0.0}, {7.0, 10, 0.0}, {7.0, 18, 0.0}}, {}, false,
     {7.0, 7.0, 7.0}, kvnSlideLifted},
};

TEST_F(MoveCheck, AFlatEndsLevelLiftedInsideItsFoldVisitsTheFold) {
  AddFloorAndSlope();
  ct_.tltyp = NSPRJ_FLAT;
  for (const LiftedSlide& c : kLiftedSlides) {
    SCOPED_TRACE(c.name);
    MakePath(c.pts);
    KvnLvlIdx idx{};
    const double box[4] = {0, 20, 0, 20};
    ASSERT_EQ(kvnLvlIdxInit(&idx, kUid, box, kvnFillReach * 1.0, 16), 0);
    ASSERT_EQ(kvnLvlIdxAdd(&idx, elt_.pntsSP, elt_.numPnt), 0);
    std::vector<NSplbfPlyLPnt> other(3);
    for (double x : c.others) {
      for (int i = 0; i < 3; ++i) {
        other[i] = NSplbfPlyLPnt{};
        other[i].cpntA[0] = x;
        other[i].cpntA[1] = 2 + 8 * i;
      }
      ASSERT_EQ(kvnLvlIdxAdd(&idx, other.data(), 3), 0);
    }
    int slid = -1;
    const int st =
        kvnSlideFold(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, 1.0, &slid, c.index ? &idx : nullptr,
                     c.how);
    kvnLvlIdxFree(&idx);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(slid, c.wantX.size() > 3 ? 3 : 0);
    ASSERT_EQ(elt_.numPnt, static_cast<int>(c.wantX.size()));
    for (int i = 0; i < elt_.numPnt; ++i) {
      const double* p = elt_.pntsSP[i].cpntA;
      EXPECT_NEAR(p[0], c.wantX[i], 2 * cal_->dist) << i;
      // Each point at its drop height: on the floor at the fold.
      EXPECT_NEAR(p[2], std::max(0.0, p[0] - 7.5), kTol / 4) << i;
    }
  }
}

// The floor in the corner of two slopes. A level lifted 0.3 by the slope
// y = 10 runs along its foot and then climbs the slope x = 10, the point
// there hanging on both: the run's slid places end at the last of its
// points on the floor's side, short of the corner (7.5, 7.5) where the
// tool touching both slopes rests on the floor, which the flat alone
// reaches. The detour goes on from them along the fold towards the point
// beside the run, to the corner, and no farther than that point.
struct CornerVisit {
  const char* name;
  Pts pts;   // the level, at its drop heights
  Pts want;  // its points after
};

const CornerVisit kCornerVisits[] = {
    {"the level climbs out of the corner",
     {{2, 7.8, 0.3}, {5, 7.8, 0.3}, {9.5, 7.8, 2.0}},
     {{2, 7.8, 0.3}, {5, 7.8, 0.3}, {9.5, 7.8, 2.0}, {7.5, 7.5, 0}, {5, 7.5, 0}, {2, 7.5, 0},
      {2, 7.8, 0.3}, {5, 7.8, 0.3}, {9.5, 7.8, 2.0}}},
    {"it comes down into the corner",
     {{9.5, 7.8, 2.0}, {5, 7.8, 0.3}, {2, 7.8, 0.3}},
     {{9.5, 7.8, 2.0}, {5, 7.8, 0.3}, {2, 7.8, 0.3}, {2, 7.5, 0}, {5, 7.5, 0}, {7.5, 7.5, 0},
      {9.5, 7.8, 2.0}, {5, 7.8, 0.3}, {2, 7.8, 0.3}}},
    // The point beside the run nearer than the corner (1.92 off the last
    // of the run, whose slid place lies at (5.105, 7.5) square across its
    // turn): the detour goes as far along the fold and no farther.
    {"the point beside nearer than the corner",
     {{2, 7.8, 0.3}, {5, 7.8, 0.3}, {6.5, 9.0, 1.5}},
     {{2, 7.8, 0.3}, {5, 7.8, 0.3}, {6.5, 9.0, 1.5}, {7.026, 7.5, 0}, {5.105, 7.5, 0},
      {2, 7.5, 0},
      {2, 7.8, 0.3}, {5, 7.8, 0.3}, {6.5, 9.0, 1.5}}},
};

TEST_F(MoveCheck, AFlatEndsDetourGoesOnAlongTheFoldIntoTheCorner) {
  AddFloorInCorner();
  ct_.tltyp = NSPRJ_FLAT;
  for (const CornerVisit& c : kCornerVisits) {
    SCOPED_TRACE(c.name);
    MakePath(c.pts);
    int slid = -1;
    ASSERT_EQ(kvnSlideFold(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, 1.0, &slid, nullptr,
                           kvnSlideLifted),
              0);
    EXPECT_EQ(slid, 2);
    ASSERT_EQ(elt_.numPnt, static_cast<int>(c.want.size()));
    for (int i = 0; i < elt_.numPnt; ++i) {
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(elt_.pntsSP[i].cpntA[k], c.want[i][k], 2 * cal_->dist) << i << " " << k;
    }
  }
}

// The same floor and slope. A level's turn from a run on the floor onto a
// run that climbs the slope, cut straight between two scan lines (a point
// on the cut between): where the runs' lines meet at a corner the flat end
// rests at on the floor, the corner takes the cut's place (the level laid
// for the ball turns there, and the cut leaves the fold beside it); a turn
// whose corner stands on the slope, a turn on the floor alone, a cut
// longer than the pitch and a ball's turn stay as they are. The points are
// at the flat end's drop heights: z = max(0, x - 7.5).
struct FoldCorner {
  const char* name;
  Pts pts;
  bool ball;
  int cutFrom, cutTo;       // the cut's ends (the points between give way)
  std::array<double, 3> v;  // the corner put in (none when cutTo is -1)
};

const FoldCorner kFoldCorners[] = {
    {"at the fold",
     {{7.5, 2, 0}, {7.5, 8, 0}, {7.7, 8.2, 0.2}, {7.9, 8.4, 0.4}, {9, 8.4, 1.5}, {11, 8.4, 3.5}},
     false, 1, 3, {7.5, 8.4, 0}},
    {"off the slope down to the fold",
     {{11, 8.4, 3.5}, {9, 8.4, 1.5}, {7.9, 8.4, 0.4}, {7.7, 8.2, 0.2}, {7.5, 8, 0}, {7.5, 2, 0}},
     false, 2, 4, {7.5, 8.4, 0}},
    {"short of the fold",
     {{7.2, 2, 0}, {7.2, 8, 0}, {7.55, 8.35, 0.05}, {7.9, 8.7, 0.4}, {9, 8.7, 1.5}, {11, 8.7, 3.5}},
     false, 1, 3, {7.2, 8.7, 0}},
    {"the corner on the slope",
     {{5, 5, 0}, {7.2, 5, 0}, {7.45, 5.25, 0}, {7.7, 5.5, 0.2}, {7.7, 9, 0.2}, {7.7, 12, 0.2}},
     false, -1, -1, {}},
    {"on the floor alone",
     {{5, 2, 0}, {5, 8, 0}, {5.2, 8.2, 0}, {5.4, 8.4, 0}, {6, 8.4, 0}, {7, 8.4, 0}},
     false, -1, -1, {}},
    {"a cut longer than the pitch",
     {{6.5, 2, 0}, {6.5, 8, 0}, {7.2, 8.7, 0}, {7.9, 9.4, 0.4}, {9, 9.4, 1.5}, {11, 9.4, 3.5}},
     false, -1, -1, {}},
    {"a ball",
     {{7.5, 2, 0}, {7.5, 8, 0}, {7.7, 8.2, 0.2}, {7.9, 8.4, 0.4}, {9, 8.4, 1.5}, {11, 8.4, 3.5}},
     true, -1, -1, {}},
};

TEST_F(MoveCheck, AFlatEndsTurnCutFromTheFoldOntoASlopeGetsItsCorner) {
  AddFloorAndSlope();
  for (const FoldCorner& c : kFoldCorners) {
    SCOPED_TRACE(c.name);
    ct_.tltyp = c.ball ? NSPRJ_BALL : NSPRJ_FLAT;
    MakePath(c.pts);
    int put = -1;
    ASSERT_EQ(kvnFoldCorners(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, 1.0, &put), 0);
    // The path as it should stand: the points up to the cut's start, the
    // corner, the points from the cut's end.
    Pts want;
    for (int i = 0; i < static_cast<int>(c.pts.size()); ++i) {
      if (c.cutTo >= 0 && i > c.cutFrom && i < c.cutTo) continue;
      want.push_back(c.pts[i]);
      if (i == c.cutFrom) want.push_back(c.v);
    }
    EXPECT_EQ(put, c.cutTo >= 0 ? 1 : 0);
    ASSERT_EQ(elt_.numPnt, static_cast<int>(want.size()));
    for (int i = 0; i < elt_.numPnt; ++i) {
      const double* p = elt_.pntsSP[i].cpntA;
      // The corner is dropped with the tool (to its DISTANCE).
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], want[i][k], 2 * cal_->dist) << i << " " << k;
    }
  }
}

// The plan index of one level for the fill, its reach 1.5 pitches of 1.
struct LevelIndex {
  explicit LevelIndex(const std::vector<NSplbfPlyLPnt>& a) {
    const double box[4] = {0, 20, 0, 20};
    EXPECT_EQ(kvnLvlIdxInit(&x, kUid, box, kvnFillReach, 16), 0);
    EXPECT_EQ(kvnLvlIdxAdd(&x, a.data(), static_cast<int>(a.size())), 0);
  }
  ~LevelIndex() { kvnLvlIdxFree(&x); }
  KvnLvlIdx x{};
};

// A flat end of radius 2.5 on a floor from which a slope z = 2 (x - 10)
// rises at x = 10. Two levels along y a pitch of 1 apart in plan, one
// hanging on the slope by its rim at x = 8.2 (touching at (10.7, 1.4)) and
// one on the floor at x = 7.4, have touches at least 1.4 apart: one
// level comes in midway, at x = 7.8, its rim on the slope at height 0.6
// (0.8 from the upper touch and 0.72 from the floor's flat). Two levels
// both hanging on the slope by their rims, at x = 7.9 and 8.4, touch it
// 1.12 apart along it, though the lower touch lies only 1.0 under the
// upper tool's flat: one comes in at x = 8.15, its rim at height 1.3,
// paired square across (loops and RECT passes) or at the nearest place
// (an MD area's passes), which lies square across here too. A level
// on the floor at x = 7.2 and one hanging by its rim at x = 7.95, only
// 0.9 above the floor but 1.17 from the floor tool's rim: one comes in at
// x = 7.575, its rim at height 0.15 (the floor tool's touch, anywhere
// under its flat, lies only 0.9 under the other's).
// Levels whose touches lie within the pitch (on the slope, 0.89 apart at x = 7.9
// and 8.3), both on the floor, farther apart in plan than their pairing
// reaches, and a ball's get none.
struct LevelFill {
  const char* name;
  double ax, bx;  // the levels' plan positions: (x, y) for y 2, 10, 18
  bool ball;
  int wantMade;
  double wantX, wantZ;  // the level made
};

const LevelFill kLevelFills[] = {
    {"a level on the slope before one on the floor", 8.2, 7.4, false, 1, 7.8, 0.6},
    {"a level on the floor before one on the slope", 7.4, 8.2, false, 1, 7.8, 0.6},
    {"two levels hanging on the slope by their rims", 7.9, 8.4, false, 1, 8.15, 1.3},
    {"two levels hanging on the slope by their rims, upper first", 8.4, 7.9, false, 1, 8.15, 1.3},
    {"a level on the floor, one hanging less than the pitch above it", 7.2, 7.95, false, 1,
     7.575, 0.15},
    {"a level hanging less than the pitch above one on the floor", 7.95, 7.2, false, 1, 7.575,
     0.15},
    {"touches within the pitch", 7.9, 7.4, false, 0, 0, 0},
    {"touches on the slope within the pitch", 7.9, 8.3, false, 0, 0, 0},
    {"both on the floor", 6.0, 5.2, false, 0, 0, 0},
    {"farther apart in plan than 1.5 pitches", 9.5, 7.4, false, 0, 0, 0},
    {"a ball", 8.2, 7.4, true, 0, 0, 0},
};

TEST_F(MoveCheck, AFlatEndGetsALevelWhereTwoLevelsTouchTheSlopeFartherApartThanThePitch) {
  std::vector<tooldrop::Tri> mesh = tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 20, 8);
  const std::vector<tooldrop::Tri> slope = tooldrop::PlaneMesh(2, 0, -20, 10, 20, 0, 20, 8);
  mesh.insert(mesh.end(), slope.begin(), slope.end());
  AddSurface(2, mesh);
  // Paired at the nearest place (an MD area's passes), the level takes the
  // points of the one after it; paired square across (the loops of a CLOSE
  // or RING area), it has them a pitch apart.
  for (const bool square : {false, true}) {
    for (const LevelFill& c : kLevelFills) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(square ? "square across" : "nearest place");
      ct_.tltyp = c.ball ? NSPRJ_BALL : NSPRJ_FLAT;
      MakePath({{c.ax, 2, 0}, {c.ax, 10, 0}, {c.ax, 18, 0}});
      ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
      const std::vector<NSplbfPlyLPnt> a(elt_.pntsSP, elt_.pntsSP + elt_.numPnt);
      MakePath({{c.bx, 2, 0}, {c.bx, 10, 0}, {c.bx, 18, 0}});
      ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
      NSplbfEltPPts *head = nullptr, *tail = nullptr;
      int made = -1;
      LevelIndex idx(a);
      ASSERT_EQ(kvnFillLevels(&idx.x, &elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, 1.0, square,
                              &head, &tail, &made),
                0);
      const int wantMade = c.wantMade;
      EXPECT_EQ(made, wantMade);
      const int want = square ? 17 : 3;
      int n = 0;
      for (NSplbfEltPPts* e = head; e != nullptr; ++n) {
        EXPECT_EQ(e->movtyp, elt_.movtyp);
        EXPECT_EQ(e->iofAdr.numpnt, 0);  // not filed
        EXPECT_EQ(e->numPnt, want);
        for (int i = 0; i < e->numPnt && i < want; ++i) {
          const double* p = e->pntsSP[i].cpntA;
          EXPECT_NEAR(p[0], c.wantX, 1e-9) << i;
          EXPECT_NEAR(p[1], 2 + i * 16.0 / (want - 1), 1e-12) << i;
          EXPECT_NEAR(p[2], c.wantZ, kTol / 4) << i;
        }
        if (e->nextSP == nullptr) {
          EXPECT_EQ(e, tail);
        }
        NSplbfEltPPts* next = e->nextSP;
        BmFreeArea(e->pntsSP);
        BmFreeArea(e);
        e = next;
      }
      EXPECT_EQ(n, wantMade);
    }
  }
}

// The slope above, a pass hanging on it by its rim at x = 7.9 that ends at
// y = 4 (as at a removal area's corner) and the next at x = 8.4 from y = 5
// on: the nearest place of the next pass's first point is the end of the
// one before, ahead along it, not beside it. The rims touch 1.5 apart, but
// the lower touch lies 1.0 under the upper tool's flat: the ends' measure
// holds there and no level comes in; nor does one paired square across,
// where nothing of the pass before lies beside it.
TEST_F(MoveCheck, AFlatEndGetsNoLevelTowardsWhereThePassBeforeEnds) {
  std::vector<tooldrop::Tri> mesh = tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 20, 8);
  const std::vector<tooldrop::Tri> slope = tooldrop::PlaneMesh(2, 0, -20, 10, 20, 0, 20, 8);
  mesh.insert(mesh.end(), slope.begin(), slope.end());
  AddSurface(2, mesh);
  ct_.tltyp = NSPRJ_FLAT;
  for (const bool square : {false, true}) {
    SCOPED_TRACE(square ? "square across" : "nearest place");
    MakePath({{7.9, 2, 0}, {7.9, 4, 0}});
    ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
    ASSERT_NEAR(elt_.pntsSP[1].cpntA[2], 0.8, kTol);
    const std::vector<NSplbfPlyLPnt> a(elt_.pntsSP, elt_.pntsSP + elt_.numPnt);
    MakePath({{8.4, 5, 0}, {8.4, 10, 0}, {8.4, 18, 0}});
    ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
    ASSERT_NEAR(elt_.pntsSP[0].cpntA[2], 1.8, kTol);
    NSplbfEltPPts *head = nullptr, *tail = nullptr;
    int made = -1;
    LevelIndex idx(a);
    ASSERT_EQ(kvnFillLevels(&idx.x, &elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, 1.0, square, &head,
                            &tail, &made),
              0);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(head, nullptr);
  }
}

// A floor and, from x = 10, a plateau 5 higher (its wall left out, as the
// flat's drop onto the plateau's edge stands for it): a level whose flat
// hangs on the edge at x = 8.2 and one on the floor at x = 7.4 touch 5
// apart, but the tool midway rests on the edge as high as the first and
// touches nothing the two leave (the wall is the lower tool's flank's):
// no level comes in.
TEST_F(MoveCheck, AFlatEndGetsNoLevelBesideAWallsTopEdge) {
  std::vector<tooldrop::Tri> mesh = tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 20, 8);
  const std::vector<tooldrop::Tri> top = tooldrop::PlaneMesh(0, 0, 5, 10, 20, 0, 20, 8);
  mesh.insert(mesh.end(), top.begin(), top.end());
  AddSurface(2, mesh);
  ct_.tltyp = NSPRJ_FLAT;
  MakePath({{8.2, 2, 0}, {8.2, 10, 0}, {8.2, 18, 0}});
  ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
  ASSERT_NEAR(elt_.pntsSP[1].cpntA[2], 5.0, kTol);
  const std::vector<NSplbfPlyLPnt> a(elt_.pntsSP, elt_.pntsSP + elt_.numPnt);
  MakePath({{7.4, 2, 0}, {7.4, 10, 0}, {7.4, 18, 0}});
  ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
  ASSERT_NEAR(elt_.pntsSP[1].cpntA[2], 0.0, kTol);
  NSplbfEltPPts *head = nullptr, *tail = nullptr;
  int made = -1;
  LevelIndex idx(a);
  ASSERT_EQ(kvnFillLevels(&idx.x, &elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, 1.0, true, &head,
                          &tail, &made),
            0);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(head, nullptr);
}

// The same with a bull nose (corner 1, its flat 1.5 in radius), paired
// both ways: on the plateau's edge at x = 8.2 its corner hangs on the edge
// (its corners' centres at 5.954), on the floor at x = 7.4 it rests at
// 1.0. A tool midway hangs on the edge too, lower (at 5.714) as its
// corner rolls farther over it, but it touches the edge where the upper
// tool touches it, nothing the two leave: no level comes in.
TEST_F(MoveCheck, ABullNoseGetsNoLevelBesideAWallsTopEdge) {
  std::vector<tooldrop::Tri> mesh = tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 20, 8);
  const std::vector<tooldrop::Tri> top = tooldrop::PlaneMesh(0, 0, 5, 10, 20, 0, 20, 8);
  mesh.insert(mesh.end(), top.begin(), top.end());
  AddSurface(2, mesh);
  ct_.tltyp = NSPRJ_RADIUS;
  tool_.r = 1.0;
  tool_.rr = 1.0;
  for (const bool square : {false, true}) {
    SCOPED_TRACE(square ? "square across" : "nearest place");
    MakePath({{8.2, 2, 0}, {8.2, 10, 0}, {8.2, 18, 0}});
    ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
    ASSERT_NEAR(elt_.pntsSP[1].cpntA[2], 5.0 + std::sqrt(0.91), kTol);
    const std::vector<NSplbfPlyLPnt> a(elt_.pntsSP, elt_.pntsSP + elt_.numPnt);
    MakePath({{7.4, 2, 0}, {7.4, 10, 0}, {7.4, 18, 0}});
    ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
    ASSERT_NEAR(elt_.pntsSP[1].cpntA[2], 1.0, kTol);
    NSplbfEltPPts *head = nullptr, *tail = nullptr;
    int made = -1;
    LevelIndex idx(a);
    ASSERT_EQ(kvnFillLevels(&idx.x, &elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, 1.0, square, &head,
                            &tail, &made),
              0);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(head, nullptr);
  }
}

// A floor up to x = 8, a concave fillet of radius 2 about the line x 8,
// z 2 rising from it to a wall at x = 10, and a bull nose (corner 1, its
// flat 1.5 in radius). On the floor at x = 6.4 the tool rests at its tip
// and may touch anywhere under its flat; at x = 7.48 it hangs on the
// fillet by its corner (its corners' centres at 1.801), touching at
// (9.96, 1.602): its tip stands only 0.8 above the floor under it, but its
// touch lies 1.15 from the resting tool's end, and the fillet between them
// is cut by neither. A level comes in midway (x 6.94, its corner on the
// fillet at 0.204), and between it and the hanging tool, whose touches
// lie 1.77 apart along the fillet, two more (x 7.21 and 7.345). With the
// hanging tool at x 7.3 (touching at (9.6, 0.8), 0.71 from the resting
// tool's end) none.
struct FilletFill {
  const char* name;
  double ax, bx;             // the levels' plan positions, cut in this order
  std::vector<double> want;  // x of the levels made
};

const FilletFill kFilletFills[] = {
    {"a level on the floor before one hanging on the fillet", 6.4, 7.48, {6.94, 7.21, 7.345}},
    {"a level hanging on the fillet before one on the floor", 7.48, 6.4, {6.94, 7.21, 7.345}},
    {"touches within the pitch", 6.4, 7.3, {}},
};

TEST_F(MoveCheck, ABullNoseGetsLevelsWhereOneHangsOnAFilletAboveOneRestingOnTheFloor) {
  constexpr double kFx = 8, kFz = 2, kFr = 2;  // the fillet's axis and radius
  std::vector<tooldrop::Tri> mesh = tooldrop::PlaneMesh(0, 0, 0, 0, kFx, 0, 20, 8);
  constexpr int kArc = 64;
  for (int i = 0; i < kArc; ++i) {
    const double p0 = M_PI / 2 * i / kArc, p1 = M_PI / 2 * (i + 1) / kArc;
    const double x0 = kFx + kFr * std::sin(p0), z0 = kFz - kFr * std::cos(p0);
    const double x1 = kFx + kFr * std::sin(p1), z1 = kFz - kFr * std::cos(p1);
    for (int j = 0; j < 8; ++j) {
      const double y0 = 2.5 * j, y1 = y0 + 2.5;
      mesh.push_back({{x0, y0, z0}, {x1, y0, z1}, {x1, y1, z1}});
      mesh.push_back({{x0, y0, z0}, {x1, y1, z1}, {x0, y1, z0}});
    }
  }
  AddWallAt(10, &mesh);
  AddSurface(2, mesh);
  ct_.tltyp = NSPRJ_RADIUS;
  tool_.r = 1.0;
  tool_.rr = 1.0;
  // How far the tool with its corners' centres at height z over x stands
  // off the floor or the fillet (along their normal; a tool is dropped to
  // DISTANCE so).
  auto off = [&](double x, double z) {
    const double across = x + (kR - 1.0) - kFx;
    return across <= 0 ? z - 1.0 : (kFr - 1.0) - std::hypot(across, kFz - z);
  };
  for (const bool square : {false, true}) {
    for (const FilletFill& c : kFilletFills) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(square ? "square across" : "nearest place");
      MakePath({{c.ax, 2, 0}, {c.ax, 10, 0}, {c.ax, 18, 0}});
      ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
      ASSERT_NEAR(off(c.ax, elt_.pntsSP[1].cpntA[2]), 0.0, 2 * cal_->dist);
      const std::vector<NSplbfPlyLPnt> a(elt_.pntsSP, elt_.pntsSP + elt_.numPnt);
      MakePath({{c.bx, 2, 0}, {c.bx, 10, 0}, {c.bx, 18, 0}});
      ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
      ASSERT_NEAR(off(c.bx, elt_.pntsSP[1].cpntA[2]), 0.0, 2 * cal_->dist);
      NSplbfEltPPts *head = nullptr, *tail = nullptr;
      int made = -1;
      LevelIndex idx(a);
      ASSERT_EQ(kvnFillLevels(&idx.x, &elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, 1.0, square,
                              &head, &tail, &made),
                0);
      std::vector<double> got;
      for (NSplbfEltPPts* e = head; e != nullptr;) {
        ASSERT_GT(e->numPnt, 0);
        const double x = e->pntsSP[0].cpntA[0];
        got.push_back(x);
        for (int i = 0; i < e->numPnt; ++i) {
          const double* p = e->pntsSP[i].cpntA;
          EXPECT_NEAR(p[0], x, 1e-9) << i;
          EXPECT_NEAR(off(x, p[2]), 0.0, 2 * cal_->dist) << i;
        }
        NSplbfEltPPts* next = e->nextSP;
        BmFreeArea(e->pntsSP);
        BmFreeArea(e);
        e = next;
      }
      EXPECT_EQ(made, static_cast<int>(got.size()));
      std::sort(got.begin(), got.end());
      ASSERT_EQ(got.size(), c.want.size());
      for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.want[k], 1e-9) << k;
    }
  }
}

// A floor, a slope z = 2 (x - 10) up to z 2 at x 11, a wall x 11 from there
// up to a plateau z 6: where loops close in on a narrow middle from both
// sides, a loop (at x 8.45, its rim on the slope 1.9 up) has a level cut
// before on the plateau's edge beside it (x 8.6) and one on the floor on
// its other side (x 7.4). Square across, the nearest is the one on the
// edge, and the tool midway rests as high as it: nothing to fill there.
// Its neighbour down the slope is the level on the floor, whose touch lies
// 2.17 from the loop's: a level comes in midway (x 7.925, 0.85 up), and
// more between it and each side, none towards the plateau. Alone beside
// the edge, or with the level below within the pitch (x 8.1: its touch
// 0.78 from the loop's), it gets none.
struct TopFill {
  const char* name;
  std::vector<double> before;  // x of the levels cut before
  bool wantMidway;             // a level at x 7.925
};

const TopFill kTopFills[] = {
    {"the level below within reach", {7.4, 8.6}, true},
    {"the plateau's edge alone", {8.6}, false},
    {"the level below within the pitch", {8.1, 8.6}, false},
};

TEST_F(MoveCheck, ALoopBesideAWallsTopEdgeGetsItsLevelsFromTheLevelBelowIt) {
  std::vector<tooldrop::Tri> mesh = tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 20, 8);
  const std::vector<tooldrop::Tri> slope = tooldrop::PlaneMesh(2, 0, -20, 10, 11, 0, 20, 8);
  const std::vector<tooldrop::Tri> top = tooldrop::PlaneMesh(0, 0, 6, 11, 20, 0, 20, 8);
  mesh.insert(mesh.end(), slope.begin(), slope.end());
  mesh.insert(mesh.end(), top.begin(), top.end());
  AddWallAt(11, &mesh);
  AddSurface(2, mesh);
  ct_.tltyp = NSPRJ_FLAT;
  for (const TopFill& c : kTopFills) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<NSplbfPlyLPnt>> before;
    for (const double x : c.before) {
      MakePath({{x, 2, 0}, {x, 10, 0}, {x, 18, 0}});
      ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
      before.emplace_back(elt_.pntsSP, elt_.pntsSP + elt_.numPnt);
    }
    MakePath({{8.45, 2, 0}, {8.45, 10, 0}, {8.45, 18, 0}});
    ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
    ASSERT_NEAR(elt_.pntsSP[1].cpntA[2], 1.9, kTol);
    KvnLvlIdx idx{};
    const double box[4] = {0, 20, 0, 20};
    ASSERT_EQ(kvnLvlIdxInit(&idx, kUid, box, kvnFillReach * 1.0, 16), 0);
    for (const auto& l : before)
      ASSERT_EQ(kvnLvlIdxAdd(&idx, l.data(), static_cast<int>(l.size())), 0);
    NSplbfEltPPts *head = nullptr, *tail = nullptr;
    int made = -1;
    const int st = kvnFillLevels(&idx, &elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, 1.0, true,
                                 &head, &tail, &made);
    kvnLvlIdxFree(&idx);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(made > 0, c.wantMidway) << made;
    int midway = 0;
    for (NSplbfEltPPts* e = head; e != nullptr;) {
      for (int i = 0; i < e->numPnt; ++i) {
        const double* p = e->pntsSP[i].cpntA;
        EXPECT_GT(p[0], 7.4) << i;
        EXPECT_LT(p[0], 8.45) << i;
        // The slope's height under the rim: the flat hangs on it.
        EXPECT_NEAR(p[2], 2 * (p[0] + 2.5 - 10), kTol / 4) << i;
        if (std::fabs(p[0] - 7.925) < 1e-9) ++midway;
      }
      NSplbfEltPPts* next = e->nextSP;
      BmFreeArea(e->pntsSP);
      BmFreeArea(e);
      e = next;
    }
    EXPECT_EQ(midway, c.wantMidway ? 17 : 0);
  }
}

// Two square loops on the floor and slope above, the outer one (cut first)
// hanging on the slope by its rim along its right side at x = 8.2, its top
// and bottom sides 1.45 from the inner one's. Near the inner loop's turns
// the nearest place on the outer loop lies on its right side, not on the
// side beside them: the tool at (6.9, 18) on the floor and the one at
// (8.2, 18) on the slope touch more than the pitch apart, a gap that is
// none, as the outer loop's top side runs beside the inner one's within
// reach. Paired square across, the inner loop gets a level only where its
// right side runs along the outer one's farther than the pitch from it
// (at x = 7.4, one level at x = 7.8), and none where it lies within the
// pitch (x = 7.9).
struct LoopFill {
  const char* name;
  double innerX;  // the inner loop's right side
  int wantAlong;  // points of levels made midway along the right side
};

const LoopFill kLoopFills[] = {
    {"a gap along the right side", 7.4, 17},
    {"no gap, only turns", 7.9, 0},
};

TEST_F(MoveCheck, TheLoopsOfAFlatEndArePairedSquareAcrossNotAtTheNearestPlace) {
  std::vector<tooldrop::Tri> mesh = tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 20, 8);
  const std::vector<tooldrop::Tri> slope = tooldrop::PlaneMesh(2, 0, -20, 10, 20, 0, 20, 8);
  mesh.insert(mesh.end(), slope.begin(), slope.end());
  AddSurface(2, mesh);
  ct_.tltyp = NSPRJ_FLAT;
  const Pts outer = {{0.55, 0.55, 0}, {8.2, 0.55, 0},  {8.2, 19.45, 0},
                     {0.55, 19.45, 0}, {0.55, 0.55, 0}};
  MakePath(outer);
  ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
  const std::vector<NSplbfPlyLPnt> a(elt_.pntsSP, elt_.pntsSP + elt_.numPnt);
  // The fixture's point: the nearest place on the outer loop to the inner
  // loop's point (6.9, 18) lies on its right side.
  const double toRight = 8.2 - 6.9, toTop = 19.45 - 18;
  ASSERT_LT(toRight, toTop);
  for (const LoopFill& c : kLoopFills) {
    SCOPED_TRACE(c.name);
    const double x = c.innerX;
    MakePath({{2, 2, 0}, {6.9, 2, 0}, {x, 2, 0}, {x, 10, 0}, {x, 18, 0}, {6.9, 18, 0},
              {2, 18, 0}, {2, 2, 0}});
    elt_.opnflg = 1;
    ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
    LevelIndex idx(a);
    NSplbfEltPPts *head = nullptr, *tail = nullptr;
    int made = -1;
    ASSERT_EQ(kvnFillLevels(&idx.x, &elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, 1.0, true, &head,
                            &tail, &made),
              0);
    EXPECT_EQ(made > 0, c.wantAlong > 0) << made;
    // Midway along the right side, a pitch apart; the rest only where the
    // loops turn at the corners (the ends run one point on towards the
    // sides beside), never out along the top and bottom sides.
    int along = 0, n = 0;
    for (NSplbfEltPPts* e = head; e != nullptr; ++n) {
      EXPECT_EQ(e->opnflg, 0);  // a run out of the closed loop
      for (int i = 0; i < e->numPnt; ++i) {
        const double* p = e->pntsSP[i].cpntA;
        EXPECT_GE(p[0], 6.9 - 1e-9) << i;
        if (std::fabs(p[0] - 7.8) < 1e-9 && p[1] > 2 - 1e-9 && p[1] < 18 + 1e-9) {
          ++along;
          EXPECT_NEAR(p[1], std::round(p[1]), 1e-9) << i;
          EXPECT_NEAR(p[2], 0.6, kTol / 4) << i;
        }
      }
      NSplbfEltPPts* next = e->nextSP;
      BmFreeArea(e->pntsSP);
      BmFreeArea(e);
      e = next;
    }
    EXPECT_EQ(n, made);
    EXPECT_EQ(along, c.wantAlong);
  }
}

// The same floor and slope, the level dropped again as the path output
// drops every cutting path: the levels laid side by side a pitch apart
// slide into the fold: those of a CLOSE or RING area and the passes of a
// RECT, offset over the faces or in plan (the 2D kinds), and those of the
// parts of an MD area (whose case reads as a RECT). A GUIDE area's passes,
// which follow its guide, an MD case's levels in plan (no such case) and
// the levels of a 5-axis case stay where they were dropped.
struct DropSlide {
  const char* name;
  std::uint8_t areTyp;  // 1 RECT, 2 RING, 3 CLOSE, 4 GUIDE
  std::int32_t dim;     // 2 offset over the faces, 1 in plan
  bool md;
  std::uint8_t axis;
  double wantX;
};

const DropSlide kDropSlides[] = {
    {"a CLOSE level", 3, 2, false, 3, 7.5},  {"a RING level", 2, 2, false, 3, 7.5},
    {"an MD level", 1, 2, true, 3, 7.5},     {"a RECT pass", 1, 2, false, 3, 7.5},
    {"a 2DCLOSE level", 3, 1, false, 3, 7.5}, {"a 2DRING level", 2, 1, false, 3, 7.5},
    {"a 2DRECT pass", 1, 1, false, 3, 7.5},  {"a GUIDE pass", 4, 2, false, 3, 7.0},
    {"a 2DGUIDE pass", 4, 1, false, 3, 7.0}, {"an MD level in plan", 1, 1, true, 3, 7.0},
    {"a 5-axis MD level", 1, 2, true, 5, 7.0}, {"a 5-axis RECT pass", 1, 2, false, 5, 7.0},
};

TEST_F(MoveCheck, AFlatEndsLevelDroppedBesideAFoldSlidesIntoItInOffsetAreasOnly) {
  AddFloorAndSlope();
  ct_.tltyp = NSPRJ_FLAT;
  NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  ASSERT_NE(slv, nullptr);
  slv->pthPit = 1.0;
  for (const DropSlide& c : kDropSlides) {
    SCOPED_TRACE(c.name);
    slv->areTyp = c.areTyp;
    slv->areDim = c.dim;
    slv->pthAxis = c.axis;
    NSkvnxMDFlg = c.md ? 1 : 0;
    MakePath({{7.0, 2, 5}, {7.0, 10, 5}, {7.0, 18, 5}});
    elt_.movtyp = 3;
    ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
    ASSERT_EQ(elt_.numPnt, 3);
    for (int i = 0; i < 3; ++i) {
      const double* p = elt_.pntsSP[i].cpntA;
      EXPECT_NEAR(p[0], c.wantX, 2 * cal_->dist) << i;
      EXPECT_NEAR(p[2], 0.0, kTol / 4) << i;
    }
  }
  NSkvnxMDFlg = 0;
}

// The same floor and slope, a flat end's cutting path at x 7.8, dropped
// with the whole tool: its rim rests on the slope 0.3 above the floor. The
// passes of a 2D area type keep it and go round through the fold at x 7.5
// (on a detour: nine points); the levels of a CLOSE, RING or MD area, the
// passes of a RECT or a GUIDE area and 5-axis paths keep it as it is (the
// levels put in between a CLOSE or RING area's loops or a GUIDE area's
// passes would follow the detours; those visit their folds once paired).
struct DropLifted {
  const char* name;
  std::uint8_t areTyp;  // 1 RECT, 2 RING, 3 CLOSE, 4 GUIDE
  std::int32_t dim;     // 2 the offset over the faces, 1 a 2D area type
  bool md;
  std::uint8_t axis;
  bool visits;  // the path goes round through the fold
};

const DropLifted kDropLifted[] = {
    {"a CLOSE level", 3, 2, false, 3, false},     {"a RING level", 2, 2, false, 3, false},
    {"a GUIDE pass", 4, 2, false, 3, false},      {"a 2DRECT pass", 1, 1, false, 3, true},
    {"an MD level", 1, 2, true, 3, false},        {"a RECT pass", 1, 2, false, 3, false},
    {"a 5-axis CLOSE level", 3, 2, false, 5, false},
};

TEST_F(MoveCheck, AFlatEndsPathDroppedInsideItsFoldVisitsTheFoldOnPassesOnly) {
  AddFloorAndSlope();
  ct_.tltyp = NSPRJ_FLAT;
  NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  ASSERT_NE(slv, nullptr);
  slv->pthPit = 1.0;
  for (const DropLifted& c : kDropLifted) {
    SCOPED_TRACE(c.name);
    slv->areTyp = c.areTyp;
    slv->areDim = c.dim;
    slv->pthAxis = c.axis;
    NSkvnxMDFlg = c.md ? 1 : 0;
    MakePath({{7.8, 2, 5}, {7.8, 10, 5}, {7.8, 18, 5}});
    elt_.movtyp = 3;
    ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
    std::vector<double> want = {7.8, 7.8, 7.8};
    if (c.visits) want = {7.8, 7.8, 7.8, 7.5, 7.5, 7.5, 7.8, 7.8, 7.8};
    ASSERT_EQ(elt_.numPnt, static_cast<int>(want.size()));
    for (int i = 0; i < elt_.numPnt; ++i) {
      const double* p = elt_.pntsSP[i].cpntA;
      EXPECT_NEAR(p[0], want[i], 2 * cal_->dist) << i;
      EXPECT_NEAR(p[2], std::max(0.0, p[0] - 7.5), kTol / 4) << i;
    }
  }
  NSkvnxMDFlg = 0;
  slv->areDim = 2;
}

// A floor corner: level ground z 0 for x, y 0 .. 10, a slope z = x - 10
// rising beyond x 10 and a slope z = y - 10 beyond y 10 (each over the
// other's side too; the drop takes the highest). The flat end (radius
// 2.5) rests on the floor for x, y <= 7.5; standing in the corner at
// (7.5, 7.5) it reaches floor no pass crossing a foot reaches. A pass
// leaving the floor up a slope near the corner visits it from the place it
// leaves the floor: along that foot to the corner and back. A pass through
// the corner, one crossing a foot farther from it than the reach, and a
// ball's pass stay as they are. The points are at the flat end's drop
// heights: z = max(0, x - 7.5, y - 7.5).
struct FootCornerVisit {
  const char* name;
  Pts pts;
  bool ball;
  Pts want;  // the points after, in plan
};

const FootCornerVisit kFootCornerVisits[] = {
    {"up the slope by the corner",
     {{3, 5, 0}, {5, 6, 0}, {7, 7, 0}, {9, 8, 1.5}, {11, 9, 3.5}},
     false,
     {{3, 5, 0}, {5, 6, 0}, {7, 7, 0}, {7.5, 7.25, 0}, {7.5, 7.5, 0}, {7.5, 7.25, 0},
      {9, 8, 0}, {11, 9, 0}}},
    {"down the slope by the corner",
     {{8, 11, 3.5}, {7, 9, 1.5}, {6, 7, 0}, {5, 5, 0}},
     false,
     {{8, 11, 0}, {7, 9, 0}, {6.25, 7.5, 0}, {7.5, 7.5, 0}, {6.25, 7.5, 0}, {6, 7, 0},
      {5, 5, 0}}},
    {"through the corner",
     {{3, 3, 0}, {5, 5, 0}, {7.5, 7.5, 0}, {9, 9, 1.5}},
     false,
     {{3, 3, 0}, {5, 5, 0}, {7.5, 7.5, 0}, {9, 9, 0}}},
    {"up the slope far from the corner",
     {{4, 1, 0}, {6, 2, 0}, {9, 3.5, 1.5}, {11, 4.5, 3.5}},
     false,
     {{4, 1, 0}, {6, 2, 0}, {9, 3.5, 0}, {11, 4.5, 0}}},
    {"a ball",
     {{3, 5, 0}, {5, 6, 0}, {7, 7, 0}, {9, 8, 1.5}, {11, 9, 3.5}},
     true,
     {{3, 5, 0}, {5, 6, 0}, {7, 7, 0}, {9, 8, 0}, {11, 9, 0}}},
};

TEST_F(MoveCheck, AFlatEndsPassLeavingTheFloorByACornerVisitsIt) {
  std::vector<tooldrop::Tri> mesh = tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 10, 8);
  for (const auto& more : {tooldrop::PlaneMesh(1, 0, -10, 10, 20, 0, 20, 8),
                           tooldrop::PlaneMesh(0, 1, -10, 0, 20, 10, 20, 8)})
    mesh.insert(mesh.end(), more.begin(), more.end());
  AddSurface(2, mesh);
  for (const FootCornerVisit& c : kFootCornerVisits) {
    SCOPED_TRACE(c.name);
    ct_.tltyp = c.ball ? NSPRJ_BALL : NSPRJ_FLAT;
    MakePath(c.pts);
    int put = -1;
    ASSERT_EQ(kvnVisitFootCorners(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, 2.0, &put), 0);
    EXPECT_EQ(put, c.want.size() > c.pts.size() ? 1 : 0);
    ASSERT_EQ(elt_.numPnt, static_cast<int>(c.want.size()));
    for (int i = 0; i < elt_.numPnt; ++i) {
      const double* p = elt_.pntsSP[i].cpntA;
      EXPECT_NEAR(p[0], c.want[i][0], 2 * cal_->dist) << i;
      EXPECT_NEAR(p[1], c.want[i][1], 2 * cal_->dist) << i;
      // Each point at its drop height: the visit's on the floor.
      EXPECT_NEAR(p[2], std::max({0.0, p[0] - 7.5, p[1] - 7.5}), kTol / 4) << i;
    }
  }
}

// A floor in the corner where two 45 degree slopes rise (AddFloorInCorner):
// for x and y above 10 they meet in a crease along x = y, where the 5 mm
// flat end, dropped at z = max(0, x - 7.5, y - 7.5), stands against both
// with its rim for x = y above 7.5. A straight pass crossing the crease
// stands there at one place alone; it walks from that place along the
// crease both ways until it stands 0.6 of the pitch (1) from its line, and
// comes back. A pass on one slope, one from the floor onto a slope, and a
// ball's pass cross no crease and stay as they are.
struct CreaseCrossing {
  const char* name;
  Pts pts;  // the pass's ends, in plan
  bool ball;
  bool walks;
  bool byFloor;  // the crease ends at the floor within 0.6 pitches
};

const CreaseCrossing kCreaseCrossings[] = {
    {"across the crease at a slant", {{11, 16, 0}, {17, 13, 0}}, false, true, false},
    {"across the crease square to it", {{12, 16, 0}, {16, 12, 0}}, false, true, false},
    {"across the crease low by the floor", {{5.8, 8.8, 0}, {10.8, 6.3, 0}}, false, true, true},
    {"along one slope", {{12, 4, 0}, {16, 6, 0}}, false, false, false},
    {"from the floor onto a slope", {{3, 3, 0}, {14, 6, 0}}, false, false, false},
    {"a ball across the crease", {{11, 16, 0}, {17, 13, 0}}, true, false, false},
};

TEST_F(MoveCheck, AFlatEndsPassCrossingACreaseWalksAlongItHalfAPitchEachWay) {
  AddFloorInCorner();
  const double pitch = 1.0;
  auto flatDrop = [](double x, double y) { return std::max({0.0, x - 7.5, y - 7.5}); };
  for (const CreaseCrossing& c : kCreaseCrossings) {
    SCOPED_TRACE(c.name);
    ct_.tltyp = c.ball ? NSPRJ_BALL : NSPRJ_FLAT;
    Pts at = c.pts;
    for (auto& p : at) p[2] = c.ball ? Drop(p[0], p[1]) : flatDrop(p[0], p[1]);
    MakePath(at);
    int put = -1;
    ASSERT_EQ(kvnWalkCreases(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, pitch, &put), 0);
    EXPECT_EQ(put, c.walks ? 1 : 0);
    if (!c.walks) {
      ASSERT_EQ(elt_.numPnt, static_cast<int>(at.size()));
      for (int i = 0; i < elt_.numPnt; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(elt_.pntsSP[i].cpntA[k], at[i][k]) << i;
      continue;
    }
    const int n = elt_.numPnt;
    ASSERT_GT(n, 4);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(elt_.pntsSP[0].cpntA[k], at.front()[k]);
      EXPECT_EQ(elt_.pntsSP[n - 1].cpntA[k], at.back()[k]);
    }
    // Signed plan distance from the pass's line.
    const double dx = at[1][0] - at[0][0], dy = at[1][1] - at[0][1];
    const double len = std::hypot(dx, dy);
    auto off = [&](const double* p) {
      return (dx * (p[1] - at[0][1]) - dy * (p[0] - at[0][0])) / len;
    };
    double most = -1e9, least = 1e9;
    for (int i = 1; i + 1 < n; ++i) {
      const double* p = elt_.pntsSP[i].cpntA;
      // In the crease, against both slopes, at the flat's drop height.
      EXPECT_NEAR(p[0], p[1], 2 * cal_->dist) << i;
      EXPECT_GT(p[0], 7.5 - 2 * cal_->dist) << i;
      EXPECT_NEAR(p[2], flatDrop(p[0], p[1]), kTol / 4) << i;
      most = std::max(most, off(p));
      least = std::min(least, off(p));
    }
    // Each way on till it stands 0.6 of the pitch off the line, no more
    // than a step (a quarter pitch) beyond; by the floor down to the
    // crease's end at x = y = 7.5, within a step.
    const double corner[2] = {7.5, 7.5};
    EXPECT_GE(most, 0.6 * pitch);
    EXPECT_LT(most, 0.85 * pitch);
    if (c.byFloor) {
      EXPECT_LE(least, off(corner) + 0.25 * pitch);
      EXPECT_GT(least, -0.6 * pitch);
    } else {
      EXPECT_LE(least, -0.6 * pitch);
      EXPECT_GT(least, -0.85 * pitch);
    }
    // No move reaches below the flat's drop.
    for (int i = 0; i + 1 < n; ++i) {
      const double* a = elt_.pntsSP[i].cpntA;
      const double* b = elt_.pntsSP[i + 1].cpntA;
      for (int k = 0; k <= 50; ++k) {
        const double u = k / 50.0;
        const double x = a[0] + u * (b[0] - a[0]), y = a[1] + u * (b[1] - a[1]);
        EXPECT_GE(a[2] + u * (b[2] - a[2]), flatDrop(x, y) - kTol / 4) << i << " " << u;
      }
    }
  }
}

// The corner of AddFloorInCorner with the slopes cut off by a level top
// at z = top (the slopes' plan edge at x or y = 10 + top): the 5 mm flat
// end stands in the crease for x = y from 7.5 up to 7.5 + top, higher on
// the top. A pass along (2, 1) crosses the crease at (9, 9), 18 degrees
// to it; the crease's floor end lies 0.67 pitches off its line. Where the
// crease's other end lies within 1.6 pitches of the line (top 4: 1.12)
// the pass beside it may cross above the end and walk none, so the walk
// goes on to the end; where it lies farther (top 8: 2.91), the walk ends
// 0.6 pitches off, where the neighbour's walk meets it. Downhill the
// floor's end is near, and the walk goes to it.
struct CreaseEnd {
  const char* name;
  double top;
  bool toTop;  // the walk uphill goes on to the crease's end
};

const CreaseEnd kCreaseEnds[] = {
    {"the wall's top 1.1 pitches off the line", 4.0, true},
    {"the wall's top 2.9 pitches off the line", 8.0, false},
};

TEST_F(MoveCheck, AFlatEndsCreaseWalkGoesOnToTheCreasesEndWhereItIsNear) {
  const double pitch = 1.0;
  for (const CreaseEnd& c : kCreaseEnds) {
    SCOPED_TRACE(c.name);
    const double edge = 10.0 + c.top;
    std::vector<tooldrop::Tri> mesh = tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 10, 8);
    for (const auto& more : {tooldrop::PlaneMesh(1, 0, -10, 10, edge, 0, edge, 8),
                             tooldrop::PlaneMesh(0, 1, -10, 0, edge, 10, edge, 8),
                             tooldrop::PlaneMesh(0, 0, c.top, edge, 20, 0, 20, 8),
                             tooldrop::PlaneMesh(0, 0, c.top, 0, edge, edge, 20, 8)})
      mesh.insert(mesh.end(), more.begin(), more.end());
    // Each case's shape alone, parked as a model of its own.
    park_.srf.clear();
    park_.all.clear();
    AddSurface(2 + static_cast<int>(&c - kCreaseEnds), mesh);
    ct_.tltyp = NSPRJ_FLAT;
    auto flatDrop = [&c](double x, double y) {
      return std::min(c.top, std::max({0.0, x - 7.5, y - 7.5}));
    };
    Pts at = {{6, 7.5, 0}, {12, 10.5, 0}};
    for (auto& p : at) p[2] = flatDrop(p[0], p[1]);
    MakePath(at);
    int put = -1;
    ASSERT_EQ(kvnWalkCreases(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, pitch, &put), 0);
    EXPECT_EQ(put, 1);
    const int n = elt_.numPnt;
    ASSERT_GT(n, 4);
    const double dx = at[1][0] - at[0][0], dy = at[1][1] - at[0][1];
    const double len = std::hypot(dx, dy);
    auto off = [&](double x, double y) {
      return (dx * (y - at[0][1]) - dy * (x - at[0][0])) / len;
    };
    double most = -1e9, least = 1e9;
    for (int i = 1; i + 1 < n; ++i) {
      const double* p = elt_.pntsSP[i].cpntA;
      EXPECT_NEAR(p[0], p[1], 2 * cal_->dist) << i;
      EXPECT_NEAR(p[2], flatDrop(p[0], p[1]), kTol / 4) << i;
      most = std::max(most, off(p[0], p[1]));
      least = std::min(least, off(p[0], p[1]));
    }
    // Within a step (a quarter pitch along the crease) of where it ends.
    const double step = 0.25 * pitch * std::sin(std::atan2(1, 1) - std::atan2(dy, dx));
    const double hi = off(7.5 + c.top, 7.5 + c.top), lo = off(7.5, 7.5);
    if (c.toTop) {
      EXPECT_GE(most, hi - step - 2 * cal_->dist);
      EXPECT_LE(most, hi + 2 * cal_->dist);
    } else {
      EXPECT_GE(most, 0.6 * pitch);
      EXPECT_LT(most, 0.85 * pitch);
    }
    EXPECT_LE(least, lo + step + 2 * cal_->dist);
    EXPECT_GE(least, lo - 2 * cal_->dist);
  }
}

// The same floor and slope, a CLOSE or RING area's level (or a 3D GUIDE
// area's pass) at x 7.8 dropped and paired with the levels before it: it
// goes round through the fold at
// x 7.5 then (kvnVisitFolds), where no level of the index (every level as
// laid) lies nearer the fold; a level on the floor at x 7.3 does, and a
// 5-axis level and an approach stay as they are.
struct LoopVisit {
  const char* name;
  std::uint8_t areTyp;  // 2 RING, 3 CLOSE, 4 GUIDE
  std::uint8_t axis;
  std::uint8_t movtyp;
  std::vector<double> others;  // x of the other levels in the index
  bool visits;
};

const LoopVisit kLoopVisits[] = {
    {"a CLOSE level", 3, 3, 3, {6.8}, true},
    {"a RING level", 2, 3, 3, {6.8}, true},
    {"a level on the floor nearer the fold", 3, 3, 3, {7.3}, false},
    {"a 5-axis CLOSE level", 3, 5, 3, {6.8}, false},
    {"an approach", 3, 3, 1, {6.8}, false},
    {"a GUIDE pass", 4, 3, 3, {6.8}, true},
};

TEST_F(MoveCheck, ALoopsLevelDroppedInsideItsFoldVisitsTheFoldOnceItIsPaired) {
  AddFloorAndSlope();
  ct_.tltyp = NSPRJ_FLAT;
  NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  ASSERT_NE(slv, nullptr);
  slv->pthPit = 1.0;
  slv->areDim = 2;
  NSkvnxMDFlg = 0;
  for (const LoopVisit& c : kLoopVisits) {
    SCOPED_TRACE(c.name);
    slv->areTyp = c.areTyp;
    slv->pthAxis = c.axis;
    MakePath({{7.8, 2, 5}, {7.8, 10, 5}, {7.8, 18, 5}});
    elt_.movtyp = c.movtyp;
    ASSERT_EQ(kvnDropCL(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid), 0);
    ASSERT_EQ(elt_.numPnt, 3);
    std::vector<NSplbfPlyLPnt> all(elt_.pntsSP, elt_.pntsSP + 3);
    for (double x : c.others) {
      for (int i = 0; i < 3; ++i) {
        NSplbfPlyLPnt q{};
        q.cpntA[0] = x;
        q.cpntA[1] = 2 + 8 * i;
        all.push_back(q);
      }
    }
    LevelIndex idx({all.begin(), all.begin() + 3});
    ASSERT_EQ(kvnLvlIdxAdd(&idx.x, all.data() + 3, static_cast<int>(all.size()) - 3), 0);
    ASSERT_EQ(kvnVisitFolds(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, &idx.x), 0);
    std::vector<double> want = {7.8, 7.8, 7.8};
    if (c.visits) want = {7.8, 7.8, 7.8, 7.5, 7.5, 7.5, 7.8, 7.8, 7.8};
    ASSERT_EQ(elt_.numPnt, static_cast<int>(want.size()));
    for (int i = 0; i < elt_.numPnt; ++i) {
      const double* p = elt_.pntsSP[i].cpntA;
      EXPECT_NEAR(p[0], want[i], 2 * cal_->dist) << i;
      EXPECT_NEAR(p[2], std::max(0.0, p[0] - 7.5), kTol / 4) << i;
    }
  }
  slv->pthAxis = 3;
}

// An element path of motion type movtyp through the points (tool centres),
// laid forward, its ends and box those of its points; it and its points
// are allocated under kUid.
NSplbfEltPPts* NewElt(int movtyp, const Pts& pts) {
  auto* e = static_cast<NSplbfEltPPts*>(BmAllocArea(kUid, sizeof(NSplbfEltPPts)));
  *e = NSplbfEltPPts{};
  e->movtyp = static_cast<std::uint8_t>(movtyp);
  e->pntdir = 1;
  e->numPnt = static_cast<std::int32_t>(pts.size());
  e->pntsSP = static_cast<NSplbfPlyLPnt*>(
      BmAllocArea(kUid, static_cast<std::int32_t>(sizeof(NSplbfPlyLPnt) * pts.size())));
  for (std::size_t i = 0; i < pts.size(); ++i) {
    NSplbfPlyLPnt& p = e->pntsSP[i];
    p = NSplbfPlyLPnt{};
    p.movtyp = static_cast<std::uint8_t>(movtyp);
    for (int c = 0; c < 3; ++c) p.cpntA[c] = pts[i][c];
  }
  for (int c = 0; c < 3; ++c) {
    e->stPntA[c] = pts.front()[c];
    e->edPntA[c] = pts.back()[c];
    e->boxAA[c][0] = e->boxAA[c][1] = pts.front()[c];
    for (const auto& q : pts) {
      e->boxAA[c][0] = std::min(e->boxAA[c][0], q[c]);
      e->boxAA[c][1] = std::max(e->boxAA[c][1], q[c]);
    }
  }
  return e;
}

// The path of the element paths linked in their order.
NSplbfPthPts Chain(std::initializer_list<NSplbfEltPPts*> elts) {
  NSplbfPthPts pth{};
  NSplbfEltPPts* last = nullptr;
  for (NSplbfEltPPts* e : elts) {
    (last == nullptr ? pth.eltPPtsSP : last->nextSP) = e;
    last = e;
    ++pth.numEltPPts;
  }
  return pth;
}

// A level put in before level e comes with copies of e's approach and
// retract moved by its ends' moves from e's. On the floor before the
// step's wall (x = 10, 3 high), a flat end's level e at x = 4 is entered
// by a three-point approach from the wall's side and left alike, clear of
// the wall there. Moved with a level 2.5 nearer to the wall, the copies'
// points stand in it (the tool at x 8 and 9.5 below the top): they become
// vertical moves at the level's ends, up to the copy's highest point; a
// level 0.4 nearer keeps its copies as they are, moved. Where e's run goes
// on in a second element path before the retract, the level put in is
// left by a copy of that retract from its own end (else the tool would go
// straight from there into the next approach, which starts over the wall,
// and cut the wall on the way). The whole path stays out of the
// part (the flat's plain drop on the step), along every move and every
// join but the repositioning from a retract to an approach.
struct PutLevel {
  const char* name;
  double x;          // the level put in, at x
  bool lifts;        // its copies become vertical moves
  double approachX, approachZ;  // where e's approach starts (at y 2)
  bool runGoesOn;  // e ends at y 10 and a second element path goes on to 18
};

const PutLevel kPutLevels[] = {
    {"moved into the wall", 6.5, true, 7, 2, false},
    {"moved, still clear of the wall", 4.4, false, 7, 2, false},
    {"e's run going on before its retract", 6.5, true, 8.5, 4, true},
};

TEST_F(MoveCheck, AMovedApproachOrRetractThatRunsIntoThePartBecomesALift) {
  AddSurface(2, SceneMesh(1));
  ct_.tltyp = NSPRJ_FLAT;
  auto drop = [](double x) { return x + kR < 10 ? 0.0 : 3.0; };
  const Pts retract = {{4, 18, 0}, {5.5, 18, 1}, {7, 18, 2}};
  for (const PutLevel& c : kPutLevels) {
    SCOPED_TRACE(c.name);
    const Pts approach = {
        {c.approachX, 2, c.approachZ}, {(c.approachX + 4) / 2, 2, c.approachZ / 2}, {4, 2, 0}};
    const double endY = c.runGoesOn ? 10 : 18;  // where e and the level put in end
    NSplbfEltPPts* entry = NewElt(3, {{2, 18, 0}, {2, 2, 0}});
    NSplbfEltPPts* a = NewElt(1, approach);
    NSplbfEltPPts* e = NewElt(3, {{4, 2, 0}, {4, endY / 2 + 1, 0}, {4, endY, 0}});
    NSplbfEltPPts* r = NewElt(2, retract);
    NSplbfPthPts pth = Chain({entry, a, e, r});
    if (c.runGoesOn) {
      NSplbfEltPPts* more = NewElt(3, {{4, 10, 0}, {4, 18, 0}});
      e->nextSP = more;
      more->nextSP = r;
      ++pth.numEltPPts;
    }
    NSplbfEltPPts* level = NewElt(3, {{c.x, 2, 0}, {c.x, endY / 2 + 1, 0}, {c.x, endY, 0}});
    ASSERT_EQ(kvnPutLevels(kUid, &pth, entry, e, level, cal_), 0);
    std::vector<int> want = {3, 1, 3, 2, 1, 3, 2};
    if (c.runGoesOn) want.insert(want.begin() + 6, 3);
    EXPECT_EQ(pth.numEltPPts, static_cast<int>(want.size()));
    std::vector<NSplbfEltPPts*> got;
    for (NSplbfEltPPts* x = pth.eltPPtsSP; x != nullptr; x = x->nextSP) got.push_back(x);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(got[k]->movtyp, want[k]) << k;
    EXPECT_EQ(got[2], level);
    // The copies join the level, as lifts or as the moves given.
    const NSplbfEltPPts* in = got[1];
    const NSplbfEltPPts* out = got[3];
    const NSplbfPlyLPnt& inEnd = in->pntsSP[in->numPnt - 1];
    EXPECT_DOUBLE_EQ(inEnd.cpntA[0], c.x);
    EXPECT_DOUBLE_EQ(inEnd.cpntA[1], 2);
    EXPECT_DOUBLE_EQ(inEnd.cpntA[2], 0);
    EXPECT_DOUBLE_EQ(out->pntsSP[0].cpntA[0], c.x);
    EXPECT_DOUBLE_EQ(out->pntsSP[0].cpntA[1], endY);
    EXPECT_DOUBLE_EQ(out->pntsSP[0].cpntA[2], 0);
    for (const NSplbfEltPPts* m : {in, out}) {
      if (c.lifts) {
        EXPECT_EQ(m->numPnt, 2);
        if (m->numPnt != 2) continue;
        EXPECT_DOUBLE_EQ(m->pntsSP[0].cpntA[0], c.x);
        EXPECT_DOUBLE_EQ(m->pntsSP[1].cpntA[0], c.x);
        EXPECT_DOUBLE_EQ(m->pntsSP[0].cpntA[1], m->pntsSP[1].cpntA[1]);
        const double top = m == in ? c.approachZ : 2;
        EXPECT_DOUBLE_EQ(std::max(m->pntsSP[0].cpntA[2], m->pntsSP[1].cpntA[2]), top);
        EXPECT_DOUBLE_EQ(m->boxAA[2][1], top);
      } else {
        const Pts& given = m == in ? approach : retract;
        EXPECT_EQ(m->numPnt, 3);
        for (int i = 0; i < 3 && i < m->numPnt; ++i) {
          EXPECT_DOUBLE_EQ(m->pntsSP[i].cpntA[0], given[i][0] + c.x - 4) << i;
          EXPECT_DOUBLE_EQ(m->pntsSP[i].cpntA[1], given[i][1] + (m == in ? 0 : endY - 18)) << i;
          EXPECT_DOUBLE_EQ(m->pntsSP[i].cpntA[2], given[i][2]) << i;
        }
      }
    }
    // No point, no move and no join the tool runs along stands in the
    // part: each element path's moves, then the join into the next one
    // (but from a retract into an approach, where the tool is repositioned).
    double worst = -1e300;
    for (std::size_t j = 0; j < got.size(); ++j) {
      const NSplbfEltPPts* m = got[j];
      const NSplbfEltPPts* n = j + 1 < got.size() ? got[j + 1] : nullptr;
      const bool joins = n != nullptr && !(m->movtyp == 2 && n->movtyp == 1);
      for (int i = 0; i < m->numPnt; ++i) {
        const double* p = m->pntsSP[i].cpntA;
        const double* q = i + 1 < m->numPnt ? m->pntsSP[i + 1].cpntA
                          : joins           ? n->pntsSP[0].cpntA
                                            : p;
        for (int k = 0; k <= 100; ++k) {
          const double u = k / 100.0;
          worst = std::max(worst, drop(p[0] + u * (q[0] - p[0])) - (p[2] + u * (q[2] - p[2])));
        }
      }
    }
    EXPECT_LE(worst, kTol);
    for (NSplbfEltPPts* m : got) {
      BmFreeArea(m->pntsSP);
      BmFreeArea(m);
    }
  }
}

// A level put in whose direction of travel is turned from its level's (by
// 45 degrees here, off every step of the fan) gets the approach and the
// retract the parameters give it for its own ends and its own direction
// of travel: on a floor where nothing stands in the way, the fan's move
// along that direction (LINE 45 degrees, 2 long, z-up 1), not the level's
// copies moved along.
TEST_F(MoveCheck, AMoveCopiedToALevelPutInLeavesAlongTheLevelsOwnDirection) {
  AddSurface(2, tooldrop::PlaneMesh(0, 0, 0, -10, 40, -10, 40, 8));
  constexpr double kLen = 2, kZup = 1, kDeg = 3.14159265358979323846 / 180;
  NSprmfArPrm line{2, 2, kLen, 45 * kDeg, kZup, 0, 0, 1, 1};
  NSprmfAprRet ar{};
  ar.areaappSP = &line;
  ar.arearetSP = &line;
  NSkvnxPrmSet.aprRetSP = &ar;
  struct Reset {
    ~Reset() { NSkvnxPrmSet.aprRetSP = nullptr; }
  } reset;
  // Laid along y, as their stored directions of travel say.
  auto make = [](int movtyp, const Pts& pts) {
    NSplbfEltPPts* e = NewElt(movtyp, pts);
    e->stVctA[1] = e->edVctA[1] = 1;
    return e;
  };
  // e runs along y on the floor (the ball's centre kR above it), entered
  // and left along y.
  const double z = kR;
  NSplbfEltPPts* entry = make(3, {{2, 18, z}, {2, 4, z}});
  NSplbfEltPPts* a = make(1, {{10, 2, z + kLen + kZup}, {10, 2, z + kLen}, {10, 4, z}});
  NSplbfEltPPts* e = make(3, {{10, 4, z}, {10, 10, z}, {10, 16, z}});
  NSplbfEltPPts* r = make(2, {{10, 16, z}, {10, 18, z + kLen}, {10, 18, z + kLen + kZup}});
  NSplbfPthPts pth = Chain({entry, a, e, r});
  // The level put in runs along (1, 1).
  const double s = std::sqrt(0.5);
  NSplbfEltPPts* level = make(3, {{16, 4, z}, {19, 7, z}, {22, 10, z}});
  ASSERT_EQ(kvnPutLevels(kUid, &pth, entry, e, level, cal_), 0);
  std::vector<NSplbfEltPPts*> got;
  for (NSplbfEltPPts* x = pth.eltPPtsSP; x != nullptr; x = x->nextSP) got.push_back(x);
  ASSERT_EQ(got.size(), 7u);
  ASSERT_EQ(got[2], level);
  struct Want {
    const char* name;
    const NSplbfEltPPts* move;
    Pts pts;
  };
  const Want want[] = {
      {"approach", got[1],
       {{16 - kLen * s, 4 - kLen * s, z + kLen + kZup}, {16 - kLen * s, 4 - kLen * s, z + kLen},
        {16, 4, z}}},
      {"retract", got[3],
       {{22, 10, z}, {22 + kLen * s, 10 + kLen * s, z + kLen},
        {22 + kLen * s, 10 + kLen * s, z + kLen + kZup}}},
  };
  for (const Want& w : want) {
    SCOPED_TRACE(w.name);
    ASSERT_EQ(w.move->numPnt, static_cast<int>(w.pts.size()));
    for (int i = 0; i < w.move->numPnt; ++i) {
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(w.move->pntsSP[i].cpntA[c], w.pts[static_cast<std::size_t>(i)][c], 1e-9)
            << i << " " << c;
      }
    }
  }
  for (NSplbfEltPPts* m : got) {
    BmFreeArea(m->pntsSP);
    BmFreeArea(m);
  }
}

}  // namespace
