// Touch lines and the touch mesh on scan lines built in the test: the
// bracket, run, wall and interpolation roads of one line against values
// worked out by hand, a circular profile against its closed-form normal,
// and the pair choice of the touch mesh.
#include <cmath>
#include <string>

#include "scan/posture_internal.h"
#include "tests/common/cmn_fixture.h"
#include "tests/common/scan_line_fixture.h"

namespace {

using cmntest::CmnTest;
using cmntest::D3;
using cmntest::LinePt;
using cmntest::ScanLine;
using cmntest::Unit;

class TouchLines : public CmnTest {};

constexpr D3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

void ExpectVec(const double* got, const D3& want, double tol = 1e-9) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << "component " << k;
}

struct LnCase {
  const char* name;
  int dir;
  std::vector<std::vector<LinePt>> polys;
  D3 query;
  int rc;
  D3 pnt;  // the point afterwards
  D3 vec;
};

const double s2 = std::sqrt(0.5);

TEST_F(TouchLines, OneLine) {
  // A floor at z = 0 from u = 0 to 4 with a wall rising at u = 2 (points
  // 2.000 .. 2.004 climb from 0 to 3), then a roof at z = 3.
  const std::vector<LinePt> wall = {{0, 0, kZ},      {1, 0, kZ},      {2, 0, kZ},
                                    {2.002, 1, kX},  {2.004, 2, kX},  {2.006, 3, kX},
                                    {3, 3, kZ},      {4, 3, kZ}};
  const LnCase cases[] = {
      {"at the first point", 0, {{{0, 0, kX}, {1, 0, kZ}}}, {0.005, 7, 0.004}, 0, {0, 7, 0}, kX},
      {"at the last point", 0, {{{0, 0, kX}, {1, 0, kZ}}}, {0.995, 7, 0}, 0, {1, 7, 0}, kZ},
      {"half way: (1,0,0) and (0,0,1) give (0.7071,0,0.7071)", 0,
       {{{0, 0, kX}, {1, 0, kZ}}}, {0.5, 7, 0}, 0, {0.5, 7, 0}, {s2, 0, s2}},
      {"half way along y", 1, {{{0, 0, kY}, {1, 2, kZ}}}, {7, 0.5, 1}, 0, {7, 0.5, 1},
       {0, s2, s2}},
      {"z off by more than the tolerance", 0, {{{0, 0, kZ}, {1, 0, kZ}}}, {0.5, 0, 1}, 1,
       {0.5, 0, 0}, kZ},
      {"a run of points at the query sums their directions", 0,
       {{{0, 0, kZ}, {1, 0, kX}, {1.003, 0, kY}, {1.006, 0, kZ}, {2, 0, kZ}}},
       {1.004, 5, 0.001}, 0, {1.004, 5, 0.001}, Unit({1, 1, 1})},
      {"below a wall: z decides between the wall points", 0, {wall}, {2.003, 0, 1.5}, 0,
       {2.003, 0, 1.5}, kX},
      {"above the wall top: the nearest height", 0, {wall}, {2.003, 0, 5}, 1, {2.006, 0, 3}, kX},
      {"the second polyline when the first does not reach", 0,
       {{{0, 0, kZ}, {1, 0, kZ}}, {{5, 1, kX}, {6, 1, kX}}}, {5.5, 0, 1}, 0, {5.5, 0, 1}, kX},
  };
  for (const LnCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScanLine line(c.dir, c.query[1 - c.dir], c.polys);
    double p[3] = {c.query[0], c.query[1], c.query[2]};
    double v[3] = {9, 9, 9};
    ASSERT_EQ(NScmnCreTchLn(c.dir, &line.lin, p, v), c.rc);
    ExpectVec(p, c.pnt);
    ExpectVec(v, c.vec);
  }
}

TEST_F(TouchLines, OneLineFailures) {
  ScanLine line(0, 0, {{{0, 0, kZ}, {1, 0, kZ}}});
  double p[3] = {0.5, 0, 0}, v[3];
  EXPECT_EQ(NScmnCreTchLn(2, &line.lin, p, v), -1);
  EXPECT_EQ(NScmnCreTchLn(0, nullptr, p, v), -1);
  double far[3] = {1.02, 0, 0};
  EXPECT_EQ(NScmnCreTchLn(0, &line.lin, far, v), -2);  // outside every widened box
  // A box wider than the points: a query before the first point.
  line.plys[0].BOX[0] = -1;
  double before[3] = {-0.5, 0, 0};
  EXPECT_EQ(NScmnCreTchLn(0, &line.lin, before, v), -3);
  line.plys[0].BOX[1] = 2;
  double after[3] = {1.5, 0, 0};
  EXPECT_EQ(NScmnCreTchLn(0, &line.lin, after, v), -3);
}

// A ball of radius 1 rolling over a circle of radius 5 around (0, 0, -5) in
// the x-z plane: C = (6 sin a, y, 6 cos a - 5), T = (5 sin a, y, 5 cos a - 5),
// and the direction anywhere is the circle's normal (sin a, 0, cos a).
TEST_F(TouchLines, CircularProfileGivesItsNormal) {
  std::vector<LinePt> arc;
  for (int i = 0; i <= 60; ++i) {
    const double a = -1.0 + i / 30.0;
    arc.push_back({6 * std::sin(a), 6 * std::cos(a) - 5, {std::sin(a), 0, std::cos(a)}});
  }
  ScanLine line(0, 0.25, {arc});
  for (double a = -0.95; a < 0.95; a += 0.037) {
    SCOPED_TRACE(a);
    double p[3] = {6 * std::sin(a), 0.25, 6 * std::cos(a) - 5};
    double v[3];
    ASSERT_GE(NScmnCreTchLn(0, &line.lin, p, v), 0);
    // Linear blending between samples 1/30 rad apart is within 1/30 rad.
    const double cosang = v[0] * std::sin(a) + v[2] * std::cos(a);
    EXPECT_GT(cosang, std::cos(1.0 / 30.0));
    EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1.0, 1e-12);
  }
}

// Four lines around (0.5, 0.5): x lines at y = 0 and 1, y lines at x = 0
// and 1. Each line is flat with the given direction; z of the lines as
// given (a line far below spreads its probe).
struct Mesh {
  ScanLine x0, x1, y0, y1;
  NSscnfScnLin* lines[4];
  Mesh(D3 nx0, D3 nx1, D3 ny0, D3 ny1, double zx = 0, double zy = 0, double ypos1 = 1)
      : x0(0, 0, {{{-1, zx, nx0}, {2, zx, nx0}}}),
        x1(0, ypos1, {{{-1, zx, nx1}, {2, zx, nx1}}}),
        y0(1, 0, {{{-1, zy, ny0}, {2, zy, ny0}}}),
        y1(1, 1, {{{-1, zy, ny1}, {2, zy, ny1}}}),
        lines{&x0.lin, &x1.lin, &y0.lin, &y1.lin} {}
};

TEST_F(TouchLines, TouchMeshPairs) {
  const double param[2] = {0.25, 0.5};
  const double q[3] = {0.5, 0.5, 0};
  double v[3];
  {
    SCOPED_TRACE("both pairs: the mean of the weighted pairs");
    Mesh m(kX, kZ, kY, kZ);
    ASSERT_EQ(NScmnCreTchMs(m.lines, param, q, v), 0);
    const D3 dx = Unit({0.75, 0, 0.25}), dy = Unit({0, 0.5, 0.5});
    ExpectVec(v, Unit({dx[0] + dy[0], dx[1] + dy[1], dx[2] + dy[2]}));
  }
  {
    SCOPED_TRACE("y probes spread over five times as far: only x decides");
    Mesh m(kX, kZ, kY, kZ, 0, -10);
    ASSERT_EQ(NScmnCreTchMs(m.lines, param, q, v), 0);
    ExpectVec(v, Unit({0.75, 0, 0.25}));
  }
  {
    SCOPED_TRACE("x probes spread over five times as far: only y decides");
    Mesh m(kX, kZ, kY, kZ, -10, 0);
    ASSERT_EQ(NScmnCreTchMs(m.lines, param, q, v), 0);
    ExpectVec(v, Unit({0, 0.5, 0.5}));
  }
  {
    SCOPED_TRACE("one x line missing: the y pair");
    Mesh m(kX, kZ, kY, kZ);
    m.lines[1] = nullptr;
    ASSERT_EQ(NScmnCreTchMs(m.lines, param, q, v), 0);
    ExpectVec(v, Unit({0, 0.5, 0.5}));
  }
  {
    SCOPED_TRACE("one line of each pair: their mean");
    Mesh m(kX, kZ, kY, kZ);
    m.lines[1] = m.lines[3] = nullptr;
    ASSERT_EQ(NScmnCreTchMs(m.lines, param, q, v), 0);
    ExpectVec(v, Unit({1, 1, 0}));
  }
  {
    SCOPED_TRACE("no line: no direction");
    NSscnfScnLin* none[4] = {nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(NScmnCreTchMs(none, param, q, v), -2);
  }
  {
    SCOPED_TRACE("x lines in decreasing order");
    Mesh m(kX, kZ, kY, kZ, 0, 0, -1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(NScmnCreTchMs(m.lines, param, q, v), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[NScmnCreTchMs]入力Scan折れ線データ不正\n");
  }
  {
    SCOPED_TRACE("a zero direction");
    Mesh m(kX, kZ, kY, kZ);
    for (int i = 0; i < 2; ++i) {
      m.x0.pts[0][i].tpntA[0] = m.x0.pts[0][i].cpntA[0];
      m.y0.pts[0][i].tpntA[1] = m.y0.pts[0][i].cpntA[1];
    }
    m.lines[1] = m.lines[3] = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(NScmnCreTchMs(m.lines, param, q, v), -3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[NScmnCreTchMs]ノルマルがゼロでした\n");
  }
}

// A plane z = 0.2 x (contact direction n1 = (-0.2, 0, 1) / |..|, ball of
// radius 1) ending at the edge y = 0. A y line crossing the edge has only
// two points: one on the plane at y = -4 and one just past the edge, where
// the ball hangs on the edge and its contact direction has turned by
// asin(0.1), 5.7 degrees. Anywhere before the edge the direction is n1; a
// blend of the two points' directions leans towards +y by up to that turn.
struct EdgeOfPlane {
  static constexpr double kS = 0.2;
  static double Lift() { return std::sqrt(1 + kS * kS); }
  static D3 N1() { return Unit({-kS, 0, 1}); }
  // Tool centre height over the plane where its x is x.
  static double OnPlane(double x) { return kS * x + Lift(); }
  // The y line at x: the plane point and the point past the edge.
  static std::vector<LinePt> YLine(double x) {
    const double sn = 0.1, cs = std::sqrt(1 - sn * sn);
    const D3 n1 = N1();
    return {{-4, OnPlane(x), n1}, {sn, kS * x + cs * Lift(), {cs * n1[0], sn, cs * n1[2]}}};
  }
  // An x line at y (< 0): the plane, direction n1 throughout.
  static std::vector<LinePt> XLine() { return {{-1, OnPlane(-1), N1()}, {3, OnPlane(3), N1()}}; }
};

double AngleTo(const double* v, const D3& w) {
  const double c = (v[0] * w[0] + v[1] * w[1] + v[2] * w[2]) /
                   std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return std::acos(std::fmin(1.0, c));
}

// Where a line's direction is blended between points whose contact
// directions part by more than the angle tolerance, and a line crossing it
// blends none, the posture comes from that line alone: the plane's normal,
// not a mean leaning by half the turn.
TEST_F(TouchLines, ABlendAcrossATurnGivesWayToACleanLine) {
  Cal()->tol = 0.01;
  Cal()->ang = 0.5 * NSKVN_DEGRAD;
  using E = EdgeOfPlane;
  {
    SCOPED_TRACE("posture on an x line and a y line");
    ScanLine xl(0, -1, {E::XLine()}), yl(1, 1, {E::YLine(1)});
    NSscnfScnLin* lines[4] = {&xl.lin, nullptr, &yl.lin, nullptr};
    const double prm[2] = {0, 0};
    const double q[3] = {1, -1, E::OnPlane(1)};
    double v[3];
    // The y line alone: a blend leaning by several ANGLE.
    NSscnfScnLin* yOnly[4] = {nullptr, nullptr, &yl.lin, nullptr};
    ASSERT_EQ(cmnSetNrmVc(prm, yOnly, q, v, 1e-4), 0);
    EXPECT_GT(AngleTo(v, E::N1()), 4 * Cal()->ang);
    ASSERT_EQ(cmnSetNrmVc(prm, lines, q, v, 1e-4), 0);
    EXPECT_LT(AngleTo(v, E::N1()), 1e-7);
  }
  {
    SCOPED_TRACE("touch mesh: x lines at y -1 and -0.5, y lines at x 1 and 1.5");
    ScanLine x0(0, -1, {E::XLine()}), x1(0, -0.5, {E::XLine()});
    ScanLine y0(1, 1, {E::YLine(1)}), y1(1, 1.5, {E::YLine(1.5)});
    NSscnfScnLin* lines[4] = {&x0.lin, &x1.lin, &y0.lin, &y1.lin};
    const double prm[2] = {0.5, 0.5};
    const double q[3] = {1.25, -0.75, E::OnPlane(1.25)};
    double v[3];
    ASSERT_EQ(NScmnCreTchMs(lines, prm, q, v), 0);
    EXPECT_LT(AngleTo(v, E::N1()), 1e-7);
    ASSERT_EQ(cmnSetNrmVc(prm, lines, q, v, 1e-4), 0);
    EXPECT_LT(AngleTo(v, E::N1()), 1e-7);
  }
  {
    SCOPED_TRACE("both lines blended across a turn: their mean, as before");
    ScanLine xl(0, -1, {E::XLine()}), yl(1, 1, {E::YLine(1)});
    const double sn = 0.1, cs = std::sqrt(1 - sn * sn);
    for (int i = 0; i < 2; ++i) {
      // The x line's directions turn about the x axis by the same amount
      // (its centres stay put): both lines are now blends.
      NSplbfPlyLPnt& p = xl.pts[0][i];
      const D3 n1 = E::N1();
      const D3 n = i == 0 ? n1 : D3{cs * n1[0], sn, cs * n1[2]};
      for (int k = 0; k < 3; ++k) p.tpntA[k] = p.cpntA[k] - n[k];
    }
    NSscnfScnLin* lines[4] = {&xl.lin, nullptr, &yl.lin, nullptr};
    const double prm[2] = {0, 0};
    const double q[3] = {1, -1, E::OnPlane(1)};
    double v[3], vx[3], vy[3];
    double qx[3] = {q[0], q[1], q[2]}, qy[3] = {q[0], q[1], q[2]};
    ASSERT_EQ(NScmnCreTchLn(0, &xl.lin, qx, vx), 0);
    ASSERT_EQ(NScmnCreTchLn(1, &yl.lin, qy, vy), 0);
    ASSERT_EQ(cmnSetNrmVc(prm, lines, q, v, 1e-4), 0);
    ExpectVec(v, Unit({vx[0] + vy[0], vx[1] + vy[1], vx[2] + vy[2]}));
  }
}

}  // namespace
