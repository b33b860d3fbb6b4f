// Tool touch on one patch and on its edge lines: the worked cases of the
// contact rules, the acceptance rules, the touch record and the pin
// correction.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

#include "driver/nskvn.h"
#include "projection/prj_internal.h"
#include "projection/tool_internal.h"
#include "tests/fixtures/prj_fixture.h"

namespace {

using prjtest::Point;
using prjtest::PrjTest;
using tooldrop::Tri;

// A calculation line from p to q as the patch form makes it.
NSglbfPhLin Line(const tooldrop::V3& p, const tooldrop::V3& q) {
  NSglbfPhLin l{};
  const tooldrop::V3& s = p[2] > q[2] ? q : p;
  const tooldrop::V3& e = p[2] > q[2] ? p : q;
  for (int k = 0; k < 3; ++k) {
    l.spnt[k] = s[k];
    l.epnt[k] = e[k];
    l.v12[k] = e[k] - s[k];
  }
  l.l12 = std::sqrt(l.v12[0] * l.v12[0] + l.v12[1] * l.v12[1] + l.v12[2] * l.v12[2]);
  l.v122d[0] = l.v12[0];
  l.v122d[1] = l.v12[1];
  l.flg = 1;
  l.l122d = std::hypot(l.v12[0], l.v12[1]);
  l.lsin = l.v12[2] / l.l12;
  l.lcos = l.l122d / l.l12;
  return l;
}

struct EdgeCase {
  const char* name;
  tooldrop::Tool tool;
  tooldrop::V3 p, q;
  double dist;
  int status;
  double tip;
  tooldrop::V3 T;  // checked when status is 0
};

TEST(EdgeTouch, WorkedCases) {
  const tooldrop::Tool ball{1, 5}, flat{3, 5};
  const tooldrop::Tool tprad{5, 5, 1, 2, 30 * M_PI / 180};
  const EdgeCase cases[] = {
      {"ball over a level line 4 away", ball, {-10, 4, 2}, {10, 4, 2}, 0.01, 0, 0, {0, 4, 2}},
      // A ball meets a line r1 or more away in plan at its equator at most:
      // it passes it going down, so the line holds no drop up.
      {"ball passes a line 5.005 away", ball, {-10, 5.005, 2}, {10, 5.005, 2}, 0.01, -1, 0, {}},
      {"ball grazes a line exactly 5 away", ball, {-10, 5, 2}, {10, 5, 2}, 0.01, -1, 0, {}},
      {"ball grazes an end point exactly 5 away", ball, {3, 4, 0}, {3, 4, 4}, 0.01, -1, 0, {}},
      {"ball touches a line 4.999 away", ball, {-10, 4.999, 2}, {10, 4.999, 2}, 0.01, 0,
       2 + std::sqrt(25 - 4.999 * 4.999) - 5, {0, 4.999, 2}},
      {"ball misses a line 5.02 away", ball, {-10, 5.02, 2}, {10, 5.02, 2}, 0.01, -1, 0, {}},
      {"flat misses a line 5.005 away", flat, {-10, 5.005, 2}, {10, 5.005, 2}, 0.01, -1, 0, {}},
      {"vertical line: its upper end", ball, {3, 0, 0}, {3, 0, 4}, 0.01, 0, 3, {3, 0, 4}},
      // The foot lies half a margin before the lower end: T is the end, the
      // height that of the line.
      {"margin folds onto the end", ball, {0.005, 4, 2}, {10.005, 4, 2}, 0.01, 0, 0,
       {0.005, 4, 2}},
      {"tapered radius over its flat tip", tprad, {-10, 1, 2}, {10, 1, 2}, 0.01, 0, 2, {0, 1, 2}},
      {"flat over a sloped line", flat, {-10, 3, 0}, {10, 3, 10}, 0.01, 0, 7, {4, 3, 7}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NSprjfCalTool shape = prjtest::Shape(c.tool);
    const NSglbfPhLin l = Line(c.p, c.q);
    double tip = 0.0, T[3] = {};
    ASSERT_EQ(NSprjEdgTch(static_cast<std::uint8_t>(c.tool.type), &l, &shape, 0, 0, c.dist, &tip, T),
              c.status);
    if (c.status != 0) continue;
    EXPECT_NEAR(tip, c.tip, 1e-12);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(T[k], c.T[k], 1e-12) << k;
  }
  const NSglbfPhLin l = Line({0, 0, 0}, {1, 0, 0});
  const NSprjfCalTool shape = prjtest::Shape(ball);
  double tip, T[3];
  // A boss's corner edge from a mesh, vertical but for rounding in plan, and
  // a ball of radius 3 whose axis stands 3 from it (within rounding): the
  // line holds no drop up, as a vertical one, where dividing by the plan
  // length left lifted the ball half a unit above the corner's top.
  {
    const NSglbfPhLin corner =
        Line({10, -6.0000000000000036, 4.0000000000000018}, {10, -5.9999999999999991, 7.9999999999999991});
    const NSprjfCalTool b3 = prjtest::Shape({1, 3});
    EXPECT_EQ(NSprjEdgTch(1, &corner, &b3, 10.700982818957602, -8.9169544198575075, 0.001, &tip, T), -1);
    ASSERT_EQ(NSprjEdgTch(1, &corner, &b3, 10.5, -8.5, 0.001, &tip, T), 0);
    EXPECT_NEAR(tip, 7.9999999999999991 + std::sqrt(9 - 0.25 - 6.25) - 3, 1e-12);
    EXPECT_NEAR(T[2], 7.9999999999999991, 1e-12);
  }
  EXPECT_EQ(NSprjEdgTch(6, &l, &shape, 0, 0, 0.01, &tip, T), -4);
  EXPECT_EQ(NSprjEdgTch(7, &l, &shape, 0, 0, 0.01, &tip, T), -4);
}

// The torus quartic's root gives a stationary contact: the line height
// minus the torus profile is largest there among nearby points.
TEST(EdgeTouch, QuarticRootIsTheContact) {
  const double kap = 3, r = 2;
  for (double rho : {0.5, 2.0, 3.5, 4.5}) {
    for (double k : {0.1, 0.5, 1.0, 3.0}) {
      SCOPED_TRACE(testing::Message() << "rho " << rho << " k " << k);
      const double x = NSprjTrsQrt(rho * rho, k, kap, r);
      auto g = [&](double e) {
        const double q = std::hypot(rho, e);
        const double h = q <= kap ? 0.0 : r - std::sqrt(std::max(0.0, r * r - (q - kap) * (q - kap)));
        return k * e - h;
      };
      double best = -1e300, bestE = 0;
      for (int i = 0; i <= 200000; ++i) {
        const double e = 6.0 * i / 200000;
        if (std::hypot(rho, e) > kap + r) break;
        if (g(e) > best) {
          best = g(e);
          bestE = e;
        }
      }
      const double e = std::sqrt(std::max(0.0, x * x - rho * rho));
      EXPECT_GE(g(e), best - 1e-12);  // no sample does better
      EXPECT_NEAR(e, bestE, 1e-3);
    }
  }
}

class PatchTouch : public PrjTest {
 protected:
  // A model of the triangles converted into patches (no sort).
  void Make(const std::vector<Tri>& tris) {
    mdl_ = tooldrop::TriModel(tris, 7);
    Patches(mdl_.get(), false);
  }
  tooldrop::MdlPtr mdl_;
};

// A tool of the tests: its shape, type and the same tool by its primary
// sizes for the brute force. An allowance other than 0 grows the base tool
// as the move checks do (a flat or a tapered flat then gets a corner).
struct TestTool {
  const char* name;
  tooldrop::Tool base;  // the tool before the allowance (type 7 a tapered flat)
  double allow;
  tooldrop::Tool ref;   // the tool that results, by its primary sizes
};

// The shape and type of t, grown by its allowance.
void Grown(const TestTool& t, NSprjfCalTool* shape, std::uint8_t* tltyp) {
  tooldrop::Tool b = t.base;
  if (b.type == 7) b.type = 5;  // a tapered radius with no corner
  *shape = prjtest::Shape(b);
  *tltyp = static_cast<std::uint8_t>(t.base.type);
  if (t.allow == 0.0) return;
  NSprmfTool rec{};
  NSprjfCtTlSet set{};
  set.tltyp = *tltyp;
  set.calToolSP = shape;
  NSkvnfCalCnd cal{};
  cal.toolSetSP = &rec;
  cal.ctTlSetSP = &set;
  cal.dist = 0.01;
  cal.ang = 0.01;
  const double a[3] = {t.allow, 0, 0};
  double ofs = 0;
  ASSERT_EQ(NSprjACSetCalOf(a, 1, &cal, &ofs), 0);
  *tltyp = set.tltyp;
  ASSERT_EQ(*tltyp, t.ref.type);
}

const TestTool kEdgeTools[] = {
    {"ball", {1, 5}, 0, {1, 5}},
    {"tapered ball", {2, 5, 1.5, 0, 20 * M_PI / 180}, 0, {2, 5, 1.5, 0, 20 * M_PI / 180}},
    {"flat", {3, 5}, 0, {3, 5}},
    {"bull nose 5, corner 4.75", {4, 5, 4.75}, 0, {4, 5, 4.75}},
    {"bull nose 5.5, corner 2.5", {4, 5.5, 2.5}, 0, {4, 5.5, 2.5}},
    {"bull nose 5, corner 0.5", {4, 5, 0.5}, 0, {4, 5, 0.5}},
    {"tapered radius", {5, 5, 1, 2, 15 * M_PI / 180}, 0, {5, 5, 1, 2, 15 * M_PI / 180}},
    {"flat grown by 0.5", {3, 5}, 0.5, {4, 5.5, 0.5}},
    {"flat grown by 0.02", {3, 5}, 0.02, {4, 5.02, 0.02}},
    {"tapered flat grown by 0.3", {7, 5, 0, 2, 30 * M_PI / 180}, 0.3,
     {5, 5 + 0.3 / std::cos(M_PI / 6), 0.3 / std::cos(M_PI / 6), 2, 30 * M_PI / 180}},
};

// A nearly level edge from (-15, 0, 10) rising along x by slope, the top
// of a steep face that falls away to -y: every tool, lowered beside the
// edge or over the face, comes to rest where the brute force puts it.
TEST_F(PatchTouch, NearlyLevelEdgesAgreeWithTheBruteForce) {
  const double slopes[] = {1e-4, 3e-4, 1e-3, 3e-3, 7e-3, 0.014, 0.03, 0.05};
  const double dist = 0.01;
  for (const TestTool& t : kEdgeTools) {
    NSprjfCalTool shape;
    std::uint8_t tltyp;
    Grown(t, &shape, &tltyp);
    if (HasFatalFailure()) return;
    const double o = tooldrop::RefOffset(t.ref), r1 = t.ref.r1;
    for (double k : slopes) {
      const Tri tri{{-15, 0, 10}, {15, 0, 10 + 30 * k}, {0, -0.5, -10}};
      Make({tri});
      // The size of the model: its longest side.
      const double size = 30;
      for (double f : {-0.4, 0.05, 0.2, 0.5, 0.75, 0.93, 0.99}) {
        for (double x : {-4.0, 0.0, 6.5}) {
          SCOPED_TRACE(testing::Message() << t.name << ", slope " << k << ", at (" << x << ", "
                                          << f * r1 << ")");
          NSplbfPlyLPnt p = Point(x, f * r1, -DBL_MAX);
          ASSERT_EQ(NSprjPntPhTch(&p, 1, tltyp, 7, &pch_[0], &shape, nullptr, 1, dist, &dist), 1);
          const tooldrop::Drop d = tooldrop::DropTri(t.ref, tri, x, f * r1);
          ASSERT_TRUE(d.hit);
          EXPECT_NEAR(p.cpntA[2], d.tip + o, 1e-9 * size);
        }
      }
    }
  }
}

// Tools grown or shrunk by an allowance, lowered onto a plane and onto the
// top edge of a steep face, both rising along x more steeply than the
// flank, so that the tool rests on its rim. The drop must equal the brute
// force of the tool of the grown sizes, and never lie below the exact
// offset body (for a grown tapered tool the arc about its old rim; its
// flank carried on to the new r1 lies outside that arc).
TEST_F(PatchTouch, GrownToolsOnFacesSteeperThanTheirFlank) {
  struct Case {
    TestTool tool;
    tooldrop::Tool exact;  // the offset body
  };
  const double d20 = 20 * M_PI / 180, d30 = M_PI / 6, d45 = M_PI / 4;
  const double t20 = 0.3 / std::cos(d20), t30 = 0.25 / std::cos(d30), t45 = 0.5 / std::cos(d45);
  const double s30 = -0.2 / std::cos(d30);
  const Case cases[] = {
      {{"ball grown by 0.4", {1, 5}, 0.4, {1, 5.4}}, {1, 5.4}},
      {{"flat grown by 0.5", {3, 5}, 0.5, {4, 5.5, 0.5}}, {4, 5.5, 0.5}},
      {{"bull nose grown by 0.3", {4, 5, 1}, 0.3, {4, 5.3, 1.3}}, {4, 5.3, 1.3}},
      {{"tapered ball grown", {2, 5, 1.5, 0, d20}, 0.3, {2, 5 + t20, 1.5 + t20, 0, d20}},
       {2, 5 + t20, 1.5 + t20, 0, d20, t20}},
      {{"tapered radius grown", {5, 5, 1, 2, d30}, 0.25, {5, 5 + t30, 1 + t30, 2, d30}},
       {5, 5 + t30, 1 + t30, 2, d30, t30}},
      // Shrunk, the offset flank meets the shank offset inward at the new
      // r1: the offset body is the tool of the new sizes.
      {{"tapered radius shrunk", {5, 5, 1, 2, d30}, -0.2, {5, 5 + s30, 1 + s30, 2, d30}},
       {5, 5 + s30, 1 + s30, 2, d30}},
      {{"tapered flat gets a corner", {7, 5, 0, 2, d45}, 0.5, {5, 5 + t45, t45, 2, d45}},
       {5, 5 + t45, t45, 2, d45, t45}},
  };
  const double slopesDeg[] = {50, 62, 75, 85};
  const double dist = 0.01, size = 24;  // the longest side of the scenes
  for (const Case& c : cases) {
    NSprjfCalTool shape;
    std::uint8_t tltyp;
    Grown(c.tool, &shape, &tltyp);
    if (HasFatalFailure()) return;
    const double o = tooldrop::RefOffset(c.tool.ref);
    for (double deg : slopesDeg) {
      const double k = std::tan(deg * M_PI / 180);
      const struct {
        const char* name;
        Tri tri;
      } scenes[] = {
          {"plane", {{-12, -12, -12 * k}, {12, -12, 12 * k}, {0, 12, 0}}},
          {"edge", {{-12, 0, -12 * k}, {12, 0, 12 * k}, {0, -0.5, -12 * k - 50}}},
      };
      for (const auto& sc : scenes) {
        Make({sc.tri});
        for (double x : {-5.0, -3.0}) {
          for (double y : {0.0, 1.5}) {
            SCOPED_TRACE(testing::Message() << c.tool.name << ", " << sc.name << " at " << deg
                                            << " degrees, (" << x << ", " << y << ")");
            NSplbfPlyLPnt p = Point(x, y, -DBL_MAX);
            ASSERT_EQ(NSprjPntPhTch(&p, 1, tltyp, 7, &pch_[0], &shape, nullptr, 1, dist, &dist),
                      1);
            const tooldrop::Drop ref = tooldrop::DropTri(c.tool.ref, sc.tri, x, y);
            const tooldrop::Drop ex = tooldrop::DropTri(c.exact, sc.tri, x, y);
            ASSERT_TRUE(ref.hit && ex.hit);
            EXPECT_NEAR(p.cpntA[2] - o, ref.tip, 1e-9 * size);
            EXPECT_GE(p.cpntA[2] - o, ex.tip - 1e-9 * size);
          }
        }
      }
    }
  }
}

// Bull-nose tools beside nearly level edges where the corner contact lies
// close to the flat bottom.
TEST_F(PatchTouch, BullNoseOnNearlyLevelEdges) {
  struct Case {
    const char* name;
    tooldrop::Tool tool;
    Tri tri;
    double x, y;
    double drop;    // the tool centre, worked out by hand, or 0
    double touchY;  // where on the edge it touches, or 0
  };
  const Case cases[] = {
      {"terrain cell, corner 4.75",
       {4, 5, 4.75},
       {{10, 90, 16.876272755165651}, {12.5, 90, 18.581514583505424},
        {10, 92.5, 18.532787522664933}},
       10.914644413570596,
       91.022345720910735,
       23.3049308913912,
       0},
      // The edge rises by 0.0086 over 2.5; the face below it leans away.
      {"edge of slope 0.0034, corner 2.5",
       {4, 5.5, 2.5},
       {{100, 22.5, 15.450001434241971}, {100, 25, 15.458600467757588}, {100.5, 23.75, 5}},
       97.037641251629893,
       21.833259834630848,
       0,
       22.5098},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make({c.tri});
    const NSprjfCalTool shape = prjtest::Shape(c.tool);
    const tooldrop::Drop d = tooldrop::DropTri(c.tool, c.tri, c.x, c.y);
    ASSERT_TRUE(d.hit);
    const double o = tooldrop::RefOffset(c.tool);
    for (double dist : {0.01, 1e-9}) {
      SCOPED_TRACE(dist);
      NSplbfPlyLPnt p = Point(c.x, c.y, -DBL_MAX);
      ASSERT_EQ(NSprjPntPhTch(&p, 1, 4, 7, &pch_[0], &shape, nullptr, 1, dist, &dist), 1);
      EXPECT_NEAR(p.cpntA[2], d.tip + o, 1e-9 * 100);
      if (c.drop != 0) {
        EXPECT_NEAR(p.cpntA[2], c.drop, 1e-12 * 100);
      }
      if (c.touchY != 0) {
        EXPECT_NEAR(p.tpntA[1], c.touchY, 1e-4);
        EXPECT_NEAR(d.touch[1], c.touchY, 1e-4);
      }
    }
  }
}

// A ball lowered beside a vertical wall 8 high standing on a floor: one
// radius or more from the wall it comes down to the floor, however close to
// a radius it stands; nearer, it rests on the wall's top edge or corner.
TEST_F(PatchTouch, BallBesideAVerticalWall) {
  // The wall in the plane y = 0 over x -10 .. 10, the floor z = 0 on y > 0.
  const std::vector<Tri> wall = {{{-10, 0, 0}, {10, 0, 0}, {10, 0, 8}},
                                 {{-10, 0, 0}, {10, 0, 8}, {-10, 0, 8}},
                                 {{-30, 0, 0}, {30, 0, 0}, {30, 30, 0}},
                                 {{-30, 0, 0}, {30, 30, 0}, {-30, 30, 0}}};
  const tooldrop::Tool ball{1, 3};
  const NSprjfCalTool shape = prjtest::Shape(ball);
  const double dist = 0.01;
  const struct {
    const char* name;
    double x, y, z;
  } cases[] = {
      {"one radius from the wall", 0, 3, 3},
      {"one radius from the wall, level with its end", 10, 3, 3},
      {"one radius from the top corner", 10 + 3 / std::sqrt(2.0), 3 / std::sqrt(2.0), 3},
      {"within DISTANCE beyond a radius", 0, 3.005, 3},
      {"within DISTANCE beyond a radius of the corner", 12.125, 2.125, 3},
      {"nearer than a radius: on the top edge", 0, 2.9, 8 + std::sqrt(9 - 2.9 * 2.9)},
      {"nearer than a radius to the corner", 12, 2, 8 + std::sqrt(9 - 8.0)},
  };
  Make(wall);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NSplbfPlyLPnt p = Point(c.x, c.y, -DBL_MAX);
    for (HdPatch2& ph : pch_) {
      ASSERT_GE(NSprjPntPhTch(&p, 1, 1, 7, &ph, &shape, nullptr, 1, dist, &dist), 0);
    }
    EXPECT_NEAR(p.cpntA[2], c.z, 1e-9);
  }
}

TEST_F(PatchTouch, FaceFormulas) {
  const double dist = 0.01;
  {
    SCOPED_TRACE("ball over a level face");
    Make({{{-50, -50, 0}, {50, -50, 0}, {0, 50, 0}}});
    const NSprjfCalTool ball = prjtest::Shape({1, 5});
    NSplbfPlyLPnt p = Point(1, 2, -DBL_MAX);
    ASSERT_EQ(NSprjPntPhTch(&p, 1, 1, 7, &pch_[0], &ball, nullptr, 1, dist, &dist), 1);
    EXPECT_DOUBLE_EQ(p.cpntA[2], 5);
    EXPECT_DOUBLE_EQ(p.tpntA[0], 1);
    EXPECT_DOUBLE_EQ(p.tpntA[1], 2);
    EXPECT_DOUBLE_EQ(p.tpntA[2], 0);
  }
  {
    SCOPED_TRACE("flat under the plane z = -x");
    Make({{{-50, -50, 50}, {50, -50, -50}, {0, 50, 0}}});
    const NSprjfCalTool flat = prjtest::Shape({3, 5});
    NSplbfPlyLPnt p = Point(2, 1, -DBL_MAX);
    ASSERT_EQ(NSprjPntPhTch(&p, 1, 3, 7, &pch_[0], &flat, nullptr, 1, dist, &dist), 1);
    EXPECT_NEAR(p.cpntA[2], 5 - 2, 1e-12);
    EXPECT_NEAR(p.tpntA[0], 2 - 5, 1e-12);
  }
}

TEST_F(PatchTouch, AcceptanceRules) {
  Make({{{-50, -50, 0}, {50, -50, 0}, {0, 50, 0}}});
  const NSprjfCalTool ball = prjtest::Shape({1, 5});
  const double dist = 0.01, tol = 0.01;
  struct Rule {
    const char* name;
    int zflg;
    double start;
    int result;
    double after;
  };
  const Rule rules[] = {
      {"equal height is not beaten", 1, 5.0, 0, 5.0},
      {"untouched point takes the first touch", 1, -DBL_MAX, 1, 5.0},
      {"zflg 1 takes any higher touch", 1, 4.999, 1, 5.0},
      {"zflg 2 needs half the tolerance", 2, 4.996, 0, 4.996},
      {"zflg 2 above half the tolerance", 2, 4.994, 1, 5.0},
      {"zflg 0: 0.004 higher is no touch", 0, 4.996, 0, 4.996},
      {"zflg 0: 0.006 higher is a touch, point unchanged", 0, 4.994, 1, 4.994},
  };
  for (const Rule& r : rules) {
    SCOPED_TRACE(r.name);
    NSplbfPlyLPnt p = Point(0, 0, r.start);
    EXPECT_EQ(NSprjPntPhTch(&p, 1, 1, 7, &pch_[0], &ball, nullptr, r.zflg, tol, &dist), r.result);
    EXPECT_EQ(p.cpntA[2], r.after);
  }
}

// The touch record, byte by byte; bytes 10 and 22 to 30 keep what they had.
TEST_F(PatchTouch, TouchRecord) {
  Make({{{-50, -50, 0}, {50, -50, 0}, {0, 50, 0}}});
  const NSprjfCalTool ball = prjtest::Shape({1, 5});
  const double dist = 0.01;
  NSplbfPlyLPnt p{};
  std::memset(&p, 0xAB, sizeof p);
  p.cpntA[0] = 1;
  p.cpntA[1] = 1;
  p.cpntA[2] = -DBL_MAX;
  ASSERT_EQ(NSprjPntPhTch(&p, 2, 1, 1234, &pch_[0], &ball, nullptr, 1, dist, &dist), 1);
  unsigned char b[96];
  std::memcpy(b, &p, sizeof b);
  std::int32_t fig;
  std::memcpy(&fig, b, 4);
  EXPECT_EQ(fig, 1234);
  const int want[32] = {-1, -1, -1, -1, 2, 0, 0, 0, 0, 1, 0xAB, 3, 1, 11, 0, 1,
                        0,  0,  0,  1,  0, 0, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0};
  for (int i = 4; i < 32; ++i) EXPECT_EQ(b[i], want[i]) << "byte " << i;
  for (int i = 32; i < 48; ++i) EXPECT_EQ(b[i], 0xAB) << "byte " << i;
  EXPECT_EQ(p.cpntA[2], 5.0);
  EXPECT_EQ(p.tpntA[2], 0.0);
}

TEST_F(PatchTouch, ToolsWithoutContactFormulas) {
  const double dist = 0.01;
  const NSprjfCalTool drill = prjtest::Shape({3, 5});
  // A vertical face far from the point: no edge in reach.
  Make({{{20, 0, 0}, {20, 10, 0}, {20, 5, 10}}});
  NSplbfPlyLPnt p = Point(0, 0, 0);
  EXPECT_EQ(NSprjPntPhTch(&p, 1, 6, 7, &pch_[0], &drill, nullptr, 1, dist, &dist), 0);
  Make({{{-50, -50, 0}, {50, -50, 0}, {0, 50, 0}}});
  EXPECT_EQ(NSprjPntPhTch(&p, 1, 6, 7, &pch_[0], &drill, nullptr, 1, dist, &dist), -4);
  EXPECT_EQ(NSprjPntPhTch(&p, 1, 7, 7, &pch_[0], &drill, nullptr, 1, dist, &dist), -4);
  EXPECT_EQ(p.cpntA[2], 0.0);
}

// A steep face whose top edge passes straight under the tool: the ball
// sits on the edge; a pin-flagged edge raises it by the correction.
TEST_F(PatchTouch, PinCorrection) {
  const double dist = 0.01;
  const NSprjfCalTool ball = prjtest::Shape({1, 5});
  NSkvnfCalCnd cal{};
  std::uint8_t flags[3] = {1, 0, 0};
  for (double ratio : {1.0, 0.0}) {
    SCOPED_TRACE(ratio);
    Make({{{-10, 0, 0}, {10, 0, 0}, {0, -1, -20}}});
    pch_[0].pflgA = flags;
    cal.pinRRatio = ratio;
    NSplbfPlyLPnt p = Point(0, 0, -DBL_MAX);
    ASSERT_EQ(NSprjPntPhTch(&p, 1, 1, 7, &pch_[0], &ball, &cal, 1, dist, &dist), 1);
    const double corZ = ratio == 1.0 ? 0.0 : 5 * 0.41421357;
    EXPECT_NEAR(p.cpntA[2], 5 + corZ, 1e-12);
    EXPECT_NEAR(p.tpntA[2], corZ, 1e-12);
    // Without the calculation conditions nothing is corrected.
    NSplbfPlyLPnt q = Point(0, 0, -DBL_MAX);
    ASSERT_EQ(NSprjPntPhTch(&q, 1, 1, 7, &pch_[0], &ball, nullptr, 1, dist, &dist), 1);
    EXPECT_NEAR(q.cpntA[2], 5, 1e-12);
  }
}

// On-patch test of points of the face plane, with a trimmed outline.
TEST_F(PatchTouch, OnPatchTest) {
  Make({{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}});
  const double tol = 0.01;
  HdPatch2& p = pch_[0];
  struct At {
    double x, y;
    int whole, trimmed;
  };
  // The outline: the square (s, t) in [0.2, 0.4]^2, counter-clockwise.
  bplySP sq[4] = {{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}, {0.2, 0.4}};
  const At pts[] = {
      {1, 1, 0, 1},         {3, 3, 0, 0},       {5, 5, 0, 1},      {5.004, 5.004, 0, 1},
      {5.1, 5.1, 1, 1},     {-0.005, 3, 0, 1},  {-0.02, 3, 1, 1},  {4, 3, 0, 0},
      {2, 3, 0, 0},  // on the outline's left side
      {4.0005, 3, 0, 0},    {4.2, 3, 0, 1},
  };
  for (const At& a : pts) {
    SCOPED_TRACE(testing::Message() << a.x << ", " << a.y);
    const double T[3] = {a.x, a.y, 0};
    p.numout = 0;
    EXPECT_EQ(NSprjPjPntSf(T, &p, &tol), a.whole);
    p.numout = 4;
    p.outA = sq;
    EXPECT_EQ(NSprjPjPntSf(T, &p, &tol), a.trimmed);
  }
  p.numout = 0;
  p.outA = nullptr;
  const double off[3] = {3, 3, 0.5};  // off the plane, outside the box
  EXPECT_EQ(NSprjPjPntSf(off, &p, &tol), 1);
}

}  // namespace
