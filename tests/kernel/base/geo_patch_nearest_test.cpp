// Nearest points on bicubic patches: points built as S(u, v) + h N(u, v)
// from a patch given in power form must come back with their (u, v), foot
// and signed distance; the control points of a patch come out of the net in
// their row order.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/base/ygeom.h"
#include "tests/kernel/base/geo_test_support.h"

namespace {

using geotest::Cross;
using geotest::Dist;
using geotest::Dot;
using geotest::Norm;

// S(u, v) = (4u, 4v, u^2 - 0.5 v^2 + 0.3 uv + 0.2 u^3) in power form: the
// vector of u^i v^j at 3 (4 i + j).
struct Patch {
  double coef[48] = {};
  Patch() {
    Set(1, 0, 4, 0, 0);
    Set(0, 1, 0, 4, 0);
    Set(2, 0, 0, 0, 1.0);
    Set(0, 2, 0, 0, -0.5);
    Set(1, 1, 0, 0, 0.3);
    Set(3, 0, 0, 0, 0.2);
  }
  void Set(int i, int j, double x, double y, double z) {
    coef[3 * (4 * i + j)] = x;
    coef[3 * (4 * i + j) + 1] = y;
    coef[3 * (4 * i + j) + 2] = z;
  }
};

void Eval(double u, double v, double* p, double* n) {
  p[0] = 4 * u;
  p[1] = 4 * v;
  p[2] = u * u - 0.5 * v * v + 0.3 * u * v + 0.2 * u * u * u;
  const double su[3] = {4, 0, 2 * u + 0.3 * v + 0.6 * u * u};
  const double sv[3] = {0, 4, -v + 0.3 * u};
  Cross(su, sv, n);
  const double l = Norm(n);
  for (int i = 0; i < 3; ++i) n[i] /= l;
}

const int kIpat[2] = {1, 1};

TEST(GeoPatchNearestTest, NewtonFindsTheFoot) {
  const Patch patch;
  struct Case {
    double u, v, h;
    int pon;
  };
  const Case cases[] = {{0.3, 0.7, 0.5, 0},  {0.8, 0.1, -0.25, 0}, {0.02, 0.97, 0.1, 0},
                        {0.5, 0.5, 0.0, 0},  {0.6, 0.4, 0.3, 1},   {0.15, 0.35, -0.4, 1}};
  for (const Case& c : cases) {
    double s[3], n[3], point[3];
    Eval(c.u, c.v, s, n);
    for (int i = 0; i < 3; ++i) point[i] = s[i] + c.h * n[i];
    double uv[2] = {0.5, 0.5}, hp[3], hn[3], dv[3], hd = 0;
    ASSERT_EQ(znpsD2(point, kIpat, patch.coef, c.pon, 1e-9, hp, uv, &hd, hn, dv), 0)
        << c.u << " " << c.v;
    EXPECT_NEAR(uv[0], c.u, 1e-7);
    EXPECT_NEAR(uv[1], c.v, 1e-7);
    EXPECT_NEAR(hd, c.h, 1e-7);
    EXPECT_LT(Dist(hp, s), 1e-6);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(dv[i], point[i] - hp[i], 1e-15);
    EXPECT_NEAR(Norm(hn), 1.0, 1e-12);
    // The connecting vector is along the normal.
    double c3[3];
    Cross(dv, hn, c3);
    EXPECT_LT(Norm(c3), 1e-6);
  }
}

TEST(GeoPatchNearestTest, FootBeyondThePatchEdge) {
  const Patch patch;
  double s[3], n[3], point[3];
  Eval(1.2, 0.5, s, n);  // the polynomial continued past u = 1
  for (int i = 0; i < 3; ++i) point[i] = s[i] + 0.2 * n[i];
  double uv[2] = {0.9, 0.5}, hp[3], hn[3], dv[3], hd = 0;
  ASSERT_EQ(znpsD2(point, kIpat, patch.coef, 0, 1e-9, hp, uv, &hd, hn, dv), 1);
  EXPECT_GT(uv[0], 1.0);
  EXPECT_NEAR(uv[0], 1.2, 1e-6);
  EXPECT_NEAR(hd, 0.2, 1e-6);
}

TEST(GeoPatchNearestTest, DegeneratePatchHasNoSolution) {
  // A patch collapsed to one point has no normal.
  double coef[48] = {1, 2, 3};
  const double point[3] = {1, 2, 5};
  double uv[2] = {0.5, 0.5}, hp[3], hn[3], dv[3], hd = 0;
  EXPECT_EQ(znpsD2(point, kIpat, coef, 0, 1e-9, hp, uv, &hd, hn, dv), 2);
  EXPECT_DOUBLE_EQ(hd, 2.0);
  EXPECT_EQ(hp[2], 3.0);
}

TEST(GeoPatchNearestTest, HugeOffsetConvergesAtOnce) {
  const Patch patch;
  double s[3], n[3], point[3];
  Eval(0.5, 0.5, s, n);
  for (int i = 0; i < 3; ++i) point[i] = s[i] + 1e51 * n[i];
  double uv[2] = {0.25, 0.75}, hp[3], hn[3], dv[3], hd = 0;
  EXPECT_EQ(znpsD2(point, kIpat, patch.coef, 0, 1e-9, hp, uv, &hd, hn, dv), 0);
  EXPECT_EQ(uv[0], 0.25);
  EXPECT_EQ(uv[1], 0.75);
  EXPECT_GT(hd, 1e50);
}

TEST(GeoPatchNearestTest, GridGuess) {
  const Patch patch;
  double s[3], n[3];
  Eval(0.5, 0.125, s, n);
  double uv[2] = {-1, -1}, hp[3], hn[3], dv[3], hd = -1;
  ASSERT_EQ(znpsD1(s, nullptr, 1, 1, kIpat, patch.coef, 1e-6, uv, hp, &hd, hn, dv), 1);
  EXPECT_EQ(uv[0], 0.5);
  EXPECT_EQ(uv[1], 0.125);
  EXPECT_NEAR(hd, 0.0, 1e-15);
  EXPECT_NEAR(Dot(hn, n), 1.0, 1e-12);
  // Nearest sample in the L1 measure, not within tolh: only the guess.
  double q[3];
  Eval(0.86, 0.52, q, n);
  hd = 77;
  ASSERT_EQ(znpsD1(q, nullptr, 1, 1, kIpat, patch.coef, 1e-6, uv, hp, &hd, hn, dv), 0);
  EXPECT_EQ(uv[0], 0.875);
  EXPECT_EQ(uv[1], 0.5);
  EXPECT_EQ(hd, 77.0);
  // Off the surface along the normal, within tolh: the signed distance.
  Eval(0.125, 0.875, s, n);
  for (int i = 0; i < 3; ++i) q[i] = s[i] - 0.03 * n[i];
  ASSERT_EQ(znpsD1(q, nullptr, 1, 1, kIpat, patch.coef, 0.2, uv, hp, &hd, hn, dv), 1);
  EXPECT_NEAR(hd, -0.03, 1e-12);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(hp[i], s[i], 1e-15);
}

TEST(GeoPatchNetTest, ControlPointsOfAPatchAndItsBox) {
  // A net of 2 x 2 bicubic patches: 7 x 7 points, point (i, j) = (i, j, 10 j + i).
  double net[7 * 7 * 3];
  for (int j = 0; j < 7; ++j) {
    for (int i = 0; i < 7; ++i) {
      double* p = net + 3 * (7 * j + i);
      p[0] = i;
      p[1] = j;
      p[2] = 10 * j + i;
    }
  }
  double c[48];
  double* o = c;
  ASSERT_EQ(zsBicPchCp(net, 2, 2, 2, 1, o, o + 1, o + 2, o + 3, o + 4, o + 5, o + 6, o + 7,
                       o + 8, o + 9, o + 10, o + 11, o + 12, o + 13, o + 14, o + 15, o + 16,
                       o + 17, o + 18, o + 19, o + 20, o + 21, o + 22, o + 23, o + 24, o + 25,
                       o + 26, o + 27, o + 28, o + 29, o + 30, o + 31, o + 32, o + 33, o + 34,
                       o + 35, o + 36, o + 37, o + 38, o + 39, o + 40, o + 41, o + 42, o + 43,
                       o + 44, o + 45, o + 46, o + 47),
            0);
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(c[3 * (4 * j + i)], 3 + i);
      EXPECT_EQ(c[3 * (4 * j + i) + 1], j);
      EXPECT_EQ(c[3 * (4 * j + i) + 2], 10 * j + 3 + i);
    }
  }
  EXPECT_EQ(zsBicPchCp(net, 2, 2, 3, 1, o, o + 1, o + 2, o + 3, o + 4, o + 5, o + 6, o + 7,
                       o + 8, o + 9, o + 10, o + 11, o + 12, o + 13, o + 14, o + 15, o + 16,
                       o + 17, o + 18, o + 19, o + 20, o + 21, o + 22, o + 23, o + 24, o + 25,
                       o + 26, o + 27, o + 28, o + 29, o + 30, o + 31, o + 32, o + 33, o + 34,
                       o + 35, o + 36, o + 37, o + 38, o + 39, o + 40, o + 41, o + 42, o + 43,
                       o + 44, o + 45, o + 46, o + 47),
            -1);

  // The box of these points is x 3..6, y 0..3, z 3..36.
  auto box = [&c](const double* p, double m) {
    return zqPntPchBox(p, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10],
                       c[11], c[12], c[13], c[14], c[15], c[16], c[17], c[18], c[19], c[20],
                       c[21], c[22], c[23], c[24], c[25], c[26], c[27], c[28], c[29], c[30],
                       c[31], c[32], c[33], c[34], c[35], c[36], c[37], c[38], c[39], c[40],
                       c[41], c[42], c[43], c[44], c[45], c[46], c[47], m);
  };
  const double in[3] = {4, 1, 20}, edge[3] = {6.5, 1, 20}, out[3] = {4, 1, 37};
  EXPECT_EQ(box(in, 0.0), 0);
  EXPECT_EQ(box(edge, 0.5), 0);
  EXPECT_EQ(box(edge, 0.49), 1);
  EXPECT_EQ(box(out, 0.5), 1);
  EXPECT_EQ(box(out, 1.0), 0);
}

}  // namespace
