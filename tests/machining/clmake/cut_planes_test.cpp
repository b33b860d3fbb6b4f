// Cutting planes of cut positions and the crossings of segments and
// polylines with them, against closed forms.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "tests/machining/support/cl_fixture.h"

namespace {

using V3 = std::array<double, 3>;

double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 Sub(const double* a, const double* b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Unit(V3 v) {
  const double l = std::sqrt(Dot(v, v));
  return {v[0] / l, v[1] / l, v[2] / l};
}
V3 Of(const double* p) { return {p[0], p[1], p[2]}; }

NSkvnfCutPos Cut(V3 s, V3 e, V3 ns, V3 ne, int useTng = 0, V3 ts = {0, 0, 0}, V3 te = {0, 0, 0}) {
  NSkvnfCutPos c{};
  c.useTngVct = useTng;
  for (int k = 0; k < 3; ++k) {
    c.stPntS.pntS[k] = s[k];
    c.edPntS.pntS[k] = e[k];
    c.stPntS.nrmVctS[k] = ns[k];
    c.edPntS.nrmVctS[k] = ne[k];
    c.stPntS.tngVctS[k] = ts[k];
    c.edPntS.tngVctS[k] = te[k];
  }
  return c;
}

// Facts every plane must meet: unit, orthogonal directions, n = u x v, the
// origin at the start point and both end points in the plane.
void ExpectPlane(const NSkvnfCutPos& c, const NSkvnfCutPln& p) {
  const V3 u = Of(p.udirS), v = Of(p.vdirS), n = Of(p.nrmVctS);
  EXPECT_NEAR(Dot(u, u), 1.0, 1e-12);
  EXPECT_NEAR(Dot(v, v), 1.0, 1e-12);
  EXPECT_NEAR(Dot(u, v), 0.0, 1e-12);
  const V3 cr = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(n[k], cr[k], 1e-12);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(p.orgS[k], c.stPntS.pntS[k]);
  EXPECT_NEAR(Dot(Sub(c.edPntS.pntS, p.orgS), n), 0.0, 1e-12);
}

enum Kind { kVertical, kWall };

struct TypeCase {
  const char* name;
  NSkvnfCutPos cut;
  Kind want;
};

class CutPlaneTest : public cltest::ClTest {};

// The type rule across its thresholds: sin 10 degrees on the normals, the
// wall tolerance 0.01, the horizontal extent 0.1, sin 5 degrees between
// the tangent sums and the rule of the smaller cosines.
TEST_F(CutPlaneTest, PlaneTypeFollowsTheRule) {
  const V3 up = {0, 0, 1};
  const double s10 = 0.173648;
  // Normals whose unit z lies just below or above sin 10 degrees.
  const V3 below = {std::sqrt(1 - 0.1736 * 0.1736), 0, 0.1736};
  const V3 above = {std::sqrt(1 - 0.1737 * 0.1737), 0, 0.1737};
  ASSERT_LT(below[2], s10);
  ASSERT_GT(above[2], s10);
  const V3 o = {0, 0, 0};
  const V3 far = {3, 1, 0.5};
  // A steep cut of horizontal extent 0.06 and unit direction (0.6, 0, 0.8).
  const V3 steep = {0.06, 0, 0.08};
  const V3 wallN = {0.005, 1, 0.005};
  const std::vector<TypeCase> cases = {
      {"both normals below sin10", Cut(o, far, below, below), kWall},
      {"one normal above sin10", Cut(o, far, below, above), kVertical},
      {"normals unscaled still normalised", Cut(o, far, {0, 0, 5}, {0, 0, 5}), kVertical},
      {"wall normals with tangents", Cut(o, far, wallN, wallN, 1, {1, 0, 0}, {1, 0, 0}), kWall},
      {"horizontal extent over 0.1", Cut(o, {0.1001, 0, 1}, up, up, 1, {1, 0, 0}, {1, 0, 0}),
       kVertical},
      {"horizontal extent exactly 0.1", Cut(o, {0.1, 0, 1}, up, up, 1, {1, 0, 0}, {1, 0, 0}),
       kWall},
      // G = 1.2, H = 1.1: the sums differ by sin 5 or more and G >= H.
      {"tangent sums apart", Cut(o, steep, up, up, 1, {1, 0, 0}, {0.2, 0, 0.475}), kWall},
      // G = 1.2, H = 1.17: close sums; min cosines 0.2 against 0.53.
      {"close sums, smaller cosines", Cut(o, steep, up, up, 1, {1, 0, 0}, {0.2, 0, 0.5125}),
       kVertical},
      // G = H = 1.2; min cosines 0.6 against 0.2.
      {"equal sums, wall by cosines", Cut(o, steep, up, up, 1, {0.6, 0, 0.8}, {0.6, 0, -0.2}),
       kWall},
      // G = 1.55, H = 1.53, min cosines 0.55 and 0.53: G >= H decides.
      {"close sums and cosines, G above", Cut(o, steep, up, up, 1, {1, 0, 0.5}, {0.55, 0, 0.25}),
       kWall},
      // G = 1.5, H = 1.54, min cosines 0.5 and 0.54.
      {"close sums and cosines, G below", Cut(o, steep, up, up, 1, {1, 0, 0.5}, {0.5, 0, 0.3}),
       kVertical},
  };
  for (const TypeCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    NSkvnfCutPln p{};
    ASSERT_EQ(NSkvnMakCutPL(&tc.cut, &p), 0);
    ExpectPlane(tc.cut, p);
    const V3 d = Sub(tc.cut.edPntS.pntS, tc.cut.stPntS.pntS);
    if (tc.want == kVertical) {
      EXPECT_EQ(p.vdirS[0], 0.0);
      EXPECT_EQ(p.vdirS[1], 0.0);
      EXPECT_EQ(p.vdirS[2], 1.0);
      const V3 h = Unit({d[0], d[1], 0});
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.udirS[k], h[k], 1e-12);
    } else {
      const V3 u = Unit(d);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.udirS[k], u[k], 1e-12);
      // The normal of the end with the more horizontal normal lies in it.
      const NSkvnfDivPnt& ref = std::fabs(tc.cut.stPntS.nrmVctS[2]) >=
                                        std::fabs(tc.cut.edPntS.nrmVctS[2])
                                    ? tc.cut.edPntS
                                    : tc.cut.stPntS;
      EXPECT_NEAR(Dot(Unit(Of(ref.nrmVctS)), Of(p.nrmVctS)), 0.0, 1e-12);
      EXPECT_GT(Dot(Of(ref.nrmVctS), Of(p.vdirS)), 0.0);
    }
  }
}

TEST_F(CutPlaneTest, NearlyVerticalCutGetsTheWallPlaneThroughIt) {
  // One steep normal asks for a vertical plane; the cut has no horizontal
  // direction, so the plane holds its 3D direction and the end's normal.
  const NSkvnfCutPos c = Cut({1, 2, 0}, {1.0005, 2.0002, 3}, {0, 0, 1}, {0, 1, 0});
  NSkvnfCutPln p{};
  ASSERT_EQ(NSkvnMakCutPL(&c, &p), 0);
  ExpectPlane(c, p);
  const V3 u = Unit(Sub(c.edPntS.pntS, c.stPntS.pntS));
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.udirS[k], u[k], 1e-12);
  EXPECT_NEAR(p.nrmVctS[1], 0.0, 1e-3);
}

TEST_F(CutPlaneTest, DegenerateCutPositionsSpanNoPlane) {
  const struct {
    const char* name;
    NSkvnfCutPos cut;
  } cases[] = {
      {"coincident ends", Cut({1, 1, 1}, {1, 1, 1}, {0, 0, 1}, {0, 0, 1})},
      {"zero normals on a wall plane", Cut({0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 0, 0})},
      {"normal along the cut", Cut({0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 0, 0})},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    NSkvnfCutPln p{};
    EXPECT_EQ(NSkvnMakCutPL(&tc.cut, &p), -8);
  }
  NSkvnfCutPln p{};
  EXPECT_EQ(NSkvnMakCutPL(nullptr, &p), -1);
}

TEST_F(CutPlaneTest, PlaneCoordinatesGiveThePointBack) {
  std::mt19937 rng(98);
  std::uniform_real_distribution<double> U(-5.0, 5.0);
  for (int i = 0; i < 50; ++i) {
    const NSkvnfCutPos c = Cut({U(rng), U(rng), U(rng)}, {U(rng), U(rng), U(rng)},
                               {U(rng), U(rng), U(rng)}, {U(rng), U(rng), U(rng)});
    NSkvnfCutPln p{};
    if (NSkvnMakCutPL(&c, &p) != 0) continue;
    ExpectPlane(c, p);
    const double a = U(rng), b = U(rng);
    double P[3], uv[2];
    for (int k = 0; k < 3; ++k) P[k] = p.orgS[k] + a * p.udirS[k] + b * p.vdirS[k];
    ASSERT_EQ(NSkvnCalPlnUV(&p, P, 0.0, uv), 0);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(p.orgS[k] + uv[0] * p.udirS[k] + uv[1] * p.vdirS[k], P[k], 1e-12);
    }
  }
  // A coordinate below the tolerance reads exactly 0.
  NSkvnfCutPln p{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
  const double P[3] = {0.004, 7, 3};
  double uv[2];
  ASSERT_EQ(NSkvnCalPlnUV(&p, P, 0.005, uv), 0);
  EXPECT_EQ(uv[0], 0.0);
  EXPECT_EQ(uv[1], 3.0);
  EXPECT_EQ(NSkvnCalPlnUV(nullptr, P, 0.005, uv), -1);
}

// A plane x = 2 through (2, 0, 0), u along y, v along z.
NSkvnfCutPln PlaneX2() { return NSkvnfCutPln{{2, -1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}}; }

// The closed-form crossing of segment S-E with the plane: parameter and point.
bool LinePlane(const NSkvnfCutPln& p, const V3& S, const V3& E, double* t, V3* X) {
  const V3 n = Of(p.nrmVctS);
  const double den = Dot(n, {E[0] - S[0], E[1] - S[1], E[2] - S[2]});
  if (den == 0.0) return false;
  *t = Dot(n, Sub(p.orgS, S.data())) / den;
  for (int k = 0; k < 3; ++k) (*X)[k] = S[k] + *t * (E[k] - S[k]);
  return *t >= 0.0 && *t <= 1.0;
}

TEST_F(CutPlaneTest, SegmentCrossingsByFlag) {
  const NSkvnfCutPln p = PlaneX2();
  const struct {
    const char* name;
    V3 s, e;
    int flg;
    int num;
  } cases[] = {
      {"strictly inside", {0, 0, 0}, {5, 3, 1}, 1, 1},
      {"no crossing", {3, 0, 0}, {5, 3, 1}, 0, 0},
      {"start on the plane", {2.00001, 1, 1}, {5, 3, 1}, 10, 1},
      {"end on the plane", {0, 0, 0}, {2, 3, 1}, 20, 1},
      {"in the plane", {2, 0, 0}, {2, 3, 4}, 30, 2},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    int flg = -1;
    double prm[2], uv[2][2], x[2][3];
    ASSERT_EQ(NSkvnCrsLinPL(1, tc.s.data(), tc.e.data(), nullptr, nullptr, &p, 0.0001, &flg, prm,
                            uv, x),
              0);
    EXPECT_EQ(flg, tc.flg);
    if (tc.flg == 1) {
      double t = 0;
      V3 X{};
      ASSERT_TRUE(LinePlane(p, tc.s, tc.e, &t, &X));
      EXPECT_NEAR(prm[0], t, 1e-12);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(x[0][k], X[k], 1e-12);
    }
    if (tc.flg == 10 || tc.flg == 30) {
      EXPECT_EQ(prm[0], 0.0);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(x[0][k], tc.s[k]);
    }
    if (tc.flg == 20 || tc.flg == 30) {
      const int j = tc.flg == 30 ? 1 : 0;
      EXPECT_EQ(prm[j], 1.0);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(x[j][k], tc.e[k]);
    }
    for (int j = 0; j < tc.num; ++j) {
      EXPECT_NEAR(uv[j][0], x[j][1] + 1.0, 1e-12);  // u along y from y = -1
      EXPECT_NEAR(uv[j][1], x[j][2], 1e-12);
    }
  }
  int flg = 0;
  double prm[2], uv[2][2], x[2][3];
  const double a[3] = {0, 0, 0};
  EXPECT_EQ(NSkvnCrsLinPL(2, nullptr, nullptr, a, a, nullptr, 0.001, &flg, prm, uv, x), -1);
}

// A polyline zigzagging across x = 2, with a vertex on the plane and a
// segment lying in it.
std::vector<V3> Zigzag() {
  return {{0, 0, 0}, {3, 1, 0}, {1, 2, 1}, {2, 3, 0}, {4, 4, 2}, {2, 5, 1}, {2, 6, 3}, {0, 7, 0}};
}

// The brute-force cross points of the polyline: every segment's closed-form
// crossing, a vertex on the plane once per segment that it ends or starts,
// a segment in the plane with both its ends.
std::vector<std::pair<double, V3>> BruteCross(const NSkvnfCutPln& p, const std::vector<V3>& L,
                                              double uMax) {
  std::vector<std::pair<double, V3>> out;
  auto on = [&](const V3& q) { return std::fabs(q[0] - 2.0) < 1e-9; };
  for (size_t i = 0; i + 1 < L.size(); ++i) {
    std::vector<std::pair<double, V3>> seg;
    if (on(L[i])) seg.push_back({double(i), L[i]});
    if (on(L[i + 1])) seg.push_back({double(i) + 1.0, L[i + 1]});
    if (seg.empty()) {
      double t = 0;
      V3 X{};
      if (LinePlane(p, L[i], L[i + 1], &t, &X)) seg.push_back({i + t, X});
    }
    const double u = seg.empty() ? 0 : seg[0].second[1] + 1.0;
    if (!seg.empty() && u >= 0.0 && (uMax <= 0.0 || u <= uMax)) out.insert(out.end(), seg.begin(), seg.end());
  }
  return out;
}

TEST_F(CutPlaneTest, PolylineCrossPointsEqualTheClosedForm) {
  const NSkvnfCutPln p = PlaneX2();
  const std::vector<V3> L = Zigzag();
  double pts[8][3];
  for (int i = 0; i < 8; ++i) {
    for (int k = 0; k < 3; ++k) pts[i][k] = L[i][k];
  }
  const int pos[2] = {0, 6};
  const double ends[2][3] = {{0, 0, 0}, {0, 7, 0}};
  for (double uMax : {0.0, -1.0, 5.0, 4.0}) {
    SCOPED_TRACE("u bound " + std::to_string(uMax));
    int n = 0, cap = 0;
    NSkvnfDivPnt* x = nullptr;
    ASSERT_EQ(NSkvnCrsPlyPL(1, 8, pts, nullptr, nullptr, &p, 20, pos, ends, uMax, &n, &cap, &x), 0);
    const auto want = BruteCross(p, L, uMax);
    ASSERT_EQ(n, static_cast<int>(want.size()));
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(x[i].tPar, want[i].first, 1e-12);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(x[i].pntS[k], want[i].second[k], 1e-12);
      EXPECT_NEAR(std::fabs(x[i].pntS[0] - 2.0), 0.0, 1e-12);
      EXPECT_EQ(x[i].useFlg, 1);
      EXPECT_NEAR(x[i].uvParA[0], x[i].pntS[1] + 1.0, 1e-12);
    }
    BmFreeArea(x);
  }
}

TEST_F(CutPlaneTest, FirstSegmentInThePlaneCountsOnce) {
  const NSkvnfCutPln p = PlaneX2();
  const double pts[4][3] = {{2, 0, 0}, {2, 1, 0}, {3, 2, 0}, {1, 3, 0}};
  const int pos[2] = {0, 2};
  const double ends[2][3] = {{2, 0, 0}, {1, 3, 0}};
  int n = 0, cap = 0;
  NSkvnfDivPnt* x = nullptr;
  ASSERT_EQ(NSkvnCrsPlyPL(2, 4, nullptr, pts, nullptr, &p, 20, pos, ends, 0.0, &n, &cap, &x), 0);
  // The in-plane start (u 1), not its end again; then the crossing of the
  // last segment at y = 2.5.
  ASSERT_EQ(n, 2);
  EXPECT_EQ(x[0].pntS[1], 0.0);
  EXPECT_NEAR(x[1].pntS[1], 2.5, 1e-12);
  BmFreeArea(x);
}

TEST_F(CutPlaneTest, CheckModesAnswerWhetherThePolylineCrosses) {
  const NSkvnfCutPln p = PlaneX2();
  // Starts on the plane, leaves it, ends on it.
  const double touch[3][3] = {{2, 0, 0}, {4, 1, 0}, {2, 2, 0}};
  // Starts on the plane and crosses it once more inside.
  const double cross[3][3] = {{2, 0, 0}, {4, 1, 0}, {0, 2, 0}};
  const struct {
    const char* name;
    const double (*pts)[3];
    int mode;
    int want;
  } cases[] = {
      {"10 counts the start", touch, 10, 1},   {"11 skips the start", touch, 11, 1},
      {"12 skips the end", touch, 12, 1},      {"13 skips both ends", touch, 13, 0},
      {"13 finds an inner crossing", cross, 13, 1}, {"other mode records nothing", cross, 7, 0},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    const int pos[2] = {0, 1};
    double ends[2][3];
    for (int k = 0; k < 3; ++k) ends[0][k] = tc.pts[0][k], ends[1][k] = tc.pts[2][k];
    int n = -1;
    ASSERT_EQ(NSkvnCrsPlyPL(2, 3, nullptr, tc.pts, nullptr, &p, tc.mode, pos, ends, 0.0, &n, nullptr,
                            nullptr),
              0);
    EXPECT_EQ(n, tc.want);
  }
  // Mode 12: a crossing at the replacement end point itself does not count.
  const double line[3][3] = {{0, 0, 0}, {1, 1, 0}, {4, 2, 0}};
  const int pos[2] = {0, 1};
  const double ends[2][3] = {{0, 0, 0}, {2, 1.5, 0}};
  int n = -1;
  ASSERT_EQ(NSkvnCrsPlyPL(2, 3, nullptr, line, nullptr, &p, 12, pos, ends, 0.0, &n, nullptr, nullptr), 0);
  EXPECT_EQ(n, 0);
  ASSERT_EQ(NSkvnCrsPlyPL(2, 3, nullptr, line, nullptr, &p, 10, pos, ends, 0.0, &n, nullptr, nullptr), 0);
  EXPECT_EQ(n, 1);
}

TEST_F(CutPlaneTest, PolylineInputErrors) {
  const NSkvnfCutPln p = PlaneX2();
  const int pos[2] = {0, 0};
  const double ends[2][3] = {{0, 0, 0}, {1, 0, 0}};
  int n = 0;
  EXPECT_EQ(NSkvnCrsPlyPL(2, 2, nullptr, nullptr, nullptr, &p, 10, pos, ends, 0.0, &n, nullptr, nullptr), -1);
  const double pts[2][3] = {{0, 0, 0}, {1, 0, 0}};
  const int bad[2] = {0, 1};
  EXPECT_EQ(NSkvnCrsPlyPL(2, 2, nullptr, pts, nullptr, &p, 10, bad, ends, 0.0, &n, nullptr, nullptr), -1);
}

}  // namespace
