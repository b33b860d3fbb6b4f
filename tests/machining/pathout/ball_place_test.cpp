// A ball's cutting points placed where the whole ball touches the part
// within TOLERANCE in every direction, judged by the plain distance of
// each ball centre from the triangles (not by a drop): a point standing a
// little into a wall (the scan model stands such points on a wall's chord)
// is pushed straight out of it, level, keeping its height and its place
// along the wall; one hanging too low on a top edge is lifted as the
// moves check lifts it; points touching the part, or reaching into it by
// less than an eighth of TOLERANCE, stay exactly as they are.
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
#include "tests/machining/support/ball_path_fixture.h"
#include "tests/support/tool_drop.h"

namespace {

constexpr double kR = 2.5;  // the fixture's ball
constexpr double kTol = mchtest::kBallPathTol;
constexpr double kWallX = 10.0, kStep = 3.0;  // the step mesh's wall and its height
constexpr std::int32_t kUid = 999341;

using P3 = std::array<double, 3>;

P3 Sub(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Distance of p from the triangle: the nearest of its face (where the
// foot falls inside) and its three edges.
double TriDist(const P3& p, const tooldrop::Tri& t) {
  const P3 e1 = Sub(t.b, t.a), e2 = Sub(t.c, t.a), w = Sub(p, t.a);
  const double a = Dot(e1, e1), b = Dot(e1, e2), c = Dot(e2, e2);
  const double d = Dot(w, e1), e = Dot(w, e2), det = a * c - b * b;
  double best = 1e300;
  if (det > 0) {
    const double s = (d * c - e * b) / det, u = (e * a - d * b) / det;
    if (s >= 0 && u >= 0 && s + u <= 1) {
      P3 q;
      for (int k = 0; k < 3; ++k) q[k] = t.a[k] + s * e1[k] + u * e2[k];
      best = std::sqrt(Dot(Sub(p, q), Sub(p, q)));
    }
  }
  const P3* v[3] = {&t.a, &t.b, &t.c};
  for (int k = 0; k < 3; ++k) {
    const P3& x = *v[k];
    const P3& y = *v[(k + 1) % 3];
    const P3 xy = Sub(y, x);
    const double l2 = Dot(xy, xy);
    const double s = l2 > 0 ? std::clamp(Dot(Sub(p, x), xy) / l2, 0.0, 1.0) : 0.0;
    P3 q;
    for (int i = 0; i < 3; ++i) q[i] = x[i] + s * xy[i];
    best = std::min(best, std::sqrt(Dot(Sub(p, q), Sub(p, q))));
  }
  return best;
}

struct Case {
  const char* name;
  std::vector<P3> pts;  // ball centres
  // What becomes of each point: 0 stays, 1 pushed level out of the wall
  // to where the ball touches it, 2 lifted onto the top edge it hangs on
  // (as the moves check lifts a point), 3 pushed up and away from the wall
  // out of the crease (no level push clears the floor).
  std::vector<int> fate;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The ball's centre in the wall by 1.13 TOLERANCE.
constexpr double kIn = 1.13 * kTol;
constexpr double kOnWall = kWallX - kR + kIn;

const Case kCases[] = {
    // Climbing the wall straight up out of the crease at its foot, then
    // over the top edge onto the top; a hair below the top edge the ball
    // hangs on it lower than it may, and is lifted onto it.
    {"climbing a wall out of its crease",
     {{4, 5, kR},
      {kOnWall, 5, kR},
      {kOnWall, 5, kR + 0.25},
      {kOnWall, 5, kStep},
      {16, 5, kStep + kR}},
     {0, 1, 1, 2, 0}},
    // Along the wall's foot in the crease, a pass running beside it.
    {"along the crease",
     {{kOnWall, 2, kR}, {kOnWall, 6, kR}, {kOnWall, 10, kR}},
     {1, 1, 1}},
    // Into the wall by less than an eighth of TOLERANCE, and touching it.
    {"within an eighth of TOLERANCE",
     {{kWallX - kR + 0.0008, 5, kR}, {kWallX - kR, 8, 2.7}, {4, 8, kR}},
     {0, 0, 0}},
    // Hanging on the top edge lower than the ball allows.
    {"hanging on the top edge", {{4, 5, kR}, {9, 5, 5.25}, {16, 5, 5.5}}, {0, 2, 0}},
    // In the crease, into the wall and into the floor: only a push that
    // rises clears both.
    {"into the wall and the floor",
     {{4, 5, kR}, {kOnWall, 5, kR - 0.5 * kIn}, {kOnWall, 8, kR - 0.8 * kIn}},
     {0, 3, 3}},
};

class BallPlace : public mchtest::BallPath, public ::testing::WithParamInterface<Case> {
 protected:
  // The cutting move through the ball centres pts, with the ball's tips
  // under them and the element's box round them.
  void MakePath(const std::vector<P3>& pts) {
    NewPath(pts, kUid);
    if (HasFatalFailure()) return;
    elt_.movtyp = 3;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      NSplbfPlyLPnt& p = elt_.pntsSP[i];
      for (int c = 0; c < 3; ++c) p.tpntA[c] = pts[i][c];
      p.tpntA[2] -= kR;
      p.xyA[0] = pts[i][0];
      p.xyA[1] = pts[i][1];
    }
    for (int c = 0; c < 3; ++c) {
      elt_.boxAA[c][0] = 1e9;
      elt_.boxAA[c][1] = -1e9;
      for (const P3& q : pts) {
        elt_.boxAA[c][0] = std::min(elt_.boxAA[c][0], q[c]);
        elt_.boxAA[c][1] = std::max(elt_.boxAA[c][1], q[c]);
      }
    }
  }
  // How far the ball at p reaches into the triangles.
  double Depth(const P3& p) const {
    double d = 1e300;
    for (const tooldrop::Tri& t : all_) d = std::min(d, TriDist(p, t));
    return kR - d;
  }
};

TEST_P(BallPlace, PointsStandWithinToleranceOfThePartInEveryDirection) {
  const Case& c = GetParam();
  AddSurface(2, tooldrop::StepMesh(kStep, 8));
  MakePath(c.pts);
  for (std::size_t i = 0; i < c.pts.size(); ++i) {
    if (c.fate[i] != 0) {
      EXPECT_GT(Depth(c.pts[i]), kTol) << "point " << i << " must cut the part";
    }
  }
  int moved = -1;
  ASSERT_EQ(kvnPlaceBall(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, &moved), 0);
  ASSERT_EQ(elt_.numPnt, static_cast<int>(c.pts.size()));
  int expectMoved = 0;
  for (std::size_t i = 0; i < c.pts.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    const NSplbfPlyLPnt& q = elt_.pntsSP[i];
    const P3 p = {q.cpntA[0], q.cpntA[1], q.cpntA[2]};
    const P3& was = c.pts[i];
    EXPECT_LE(Depth(p), kTol / 8) << p[0] << ", " << p[1] << ", " << p[2];
    switch (c.fate[i]) {
      case 0:
        EXPECT_EQ(p, was);
        break;
      case 1:
        // Level and straight out of the wall, to where the ball touches it
        // (within the drop's share of TOLERANCE), its touch point on it.
        ++expectMoved;
        EXPECT_EQ(p[1], was[1]);
        EXPECT_EQ(p[2], was[2]);
        EXPECT_NEAR(p[0], kWallX - kR, kTol / 8);
        EXPECT_GE(Depth(p), -kTol / 8) << "it touches the wall";
        EXPECT_LT(p[0], was[0]);
        EXPECT_NEAR(q.tpntA[0], kWallX, kTol / 8);
        EXPECT_EQ(q.xyA[0], p[0]);
        break;
      case 3:
        ++expectMoved;
        EXPECT_LT(p[0], was[0]);
        EXPECT_GT(p[2], was[2]);
        EXPECT_GE(Depth(p), -kTol / 8) << "it touches the part";
        EXPECT_EQ(q.xyA[0], p[0]);
        break;
      default:
        ++expectMoved;
        EXPECT_EQ(p[0], was[0]);
        EXPECT_EQ(p[1], was[1]);
        EXPECT_GT(p[2], was[2]);
        EXPECT_GE(Depth(p), -kTol / 8) << "it touches the edge";
        break;
    }
    for (int a = 0; a < 3; ++a) {
      EXPECT_LE(elt_.boxAA[a][0], p[a]);
      EXPECT_GE(elt_.boxAA[a][1], p[a]);
    }
  }
  EXPECT_EQ(moved, expectMoved);
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(elt_.stPntA[a], elt_.pntsSP[0].cpntA[a]);
    EXPECT_EQ(elt_.edPntA[a], elt_.pntsSP[elt_.numPnt - 1].cpntA[a]);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BallPlace, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           std::string n;
                           for (const char* c = i.param.name; *c != 0; ++c) {
                             n += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
                           }
                           return n;
                         });

}  // namespace
