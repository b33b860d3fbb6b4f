// The box of a polyline's tool centres and the pitch division of a move.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "tests/fixtures/prj_fixture.h"

namespace {

class PolylineBoxTest : public prjtest::PrjTest {};

std::vector<NSplbfPlyLPnt> Points(const std::vector<std::vector<double>>& c) {
  std::vector<NSplbfPlyLPnt> v(c.size());
  for (std::size_t i = 0; i < c.size(); ++i) {
    for (int k = 0; k < 3; ++k) v[i].cpntA[k] = c[i][static_cast<std::size_t>(k)];
  }
  return v;
}

TEST_F(PolylineBoxTest, BoxOfToolCentres) {
  auto p = Points({{1, -2, 3}, {-4, 5, 0.5}, {2, 0, 7}});
  double mn[3], mx[3];
  EXPECT_EQ(NSprjPlMinMax(3, p.data(), 0, mn, mx), 0);
  EXPECT_EQ(mn[0], -4);
  EXPECT_EQ(mn[1], -2);
  EXPECT_EQ(mn[2], 0.5);
  EXPECT_EQ(mx[0], 2);
  EXPECT_EQ(mx[1], 5);
  EXPECT_EQ(mx[2], 7);
  // flag 1: x and y come back as given, z from the points.
  double mn1[3] = {100, 200, 300}, mx1[3] = {-100, -200, -300};
  EXPECT_EQ(NSprjPlMinMax(3, p.data(), 1, mn1, mx1), 0);
  EXPECT_EQ(mn1[0], 100);
  EXPECT_EQ(mn1[1], 200);
  EXPECT_EQ(mx1[0], -100);
  EXPECT_EQ(mx1[1], -200);
  EXPECT_EQ(mn1[2], 0.5);
  EXPECT_EQ(mx1[2], 7);
  // An empty polyline keeps the sentinels.
  EXPECT_EQ(NSprjPlMinMax(0, nullptr, 0, mn, mx), 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(mn[k], DBL_MAX);
    EXPECT_EQ(mx[k], -DBL_MAX);
  }
}

struct PitchCase {
  const char* name;
  double len, pitch;
  int num;  // points made
};

TEST_F(PolylineBoxTest, PitchDivision) {
  const PitchCase cases[] = {
      {"ten by three", 10, 3, 5},
      {"exact multiple takes no extra step", 9, 3, 4},
      {"length equal to the pitch", 3, 3, 2},
      {"shorter than the pitch", 1, 3, 2},
      {"no length", 0, 3, 2},
      {"many steps", 100, 0.7, 144},
  };
  const double tol[2] = {0.01, 0.01};
  // A slanted direction, so that all three coordinates are divided.
  const double d[3] = {2.0 / 3.0, -1.0 / 3.0, 2.0 / 3.0};
  const double s[3] = {1, 2, 3};
  for (const PitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    double e[3];
    for (int k = 0; k < 3; ++k) e[k] = s[k] + c.len * d[k];
    int n = -1;
    NSplbfPlyLPnt* p = nullptr;
    ASSERT_EQ(NSprjLPitPly(s, e, c.pitch, tol, &n, &p), 0);
    ASSERT_EQ(n, c.num);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(p[0].cpntA[k], s[k]);
      EXPECT_EQ(p[n - 1].cpntA[k], e[k]);
    }
    const double step = c.len / (n - 1);
    EXPECT_LE(step, c.pitch + 1e-12);
    for (int i = 1; i < n; ++i) {
      double gap = 0.0;
      for (int k = 0; k < 3; ++k) {
        const double g = p[i].cpntA[k] - p[i - 1].cpntA[k];
        gap += g * g;
        EXPECT_NEAR(p[i].cpntA[k], s[k] + i * step * d[k], 1e-12);
      }
      EXPECT_NEAR(std::sqrt(gap), step, 1e-12);
      EXPECT_EQ(p[i].figId, 0);
      EXPECT_EQ(p[i].tpntA[2], 0.0);
    }
    EXPECT_EQ(BmFreeArea(p), 0);
  }
}

}  // namespace
