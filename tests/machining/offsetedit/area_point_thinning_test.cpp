// Thinning of work-shape points: the keep marks against a cover test of the
// test's own (every point between two kept points within TOLERANCE of their
// chord, and each kept point needed because the chord one point further no
// longer covers), the chord-length limits, and the invalid points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/machining/offsetedit/smoothing_fixture.h"
#include "machining/offsetedit/nskvn_oae_internal.h"

namespace {

using smtest::WP;

class Thinning : public smtest::SmoothTest {
 protected:
  // Points at the given (x, y), all on line 0 of direction 0 (the thinning
  // reads only their positions).
  NSkvnfShpAr* Points(const std::vector<std::array<double, 2>>& xy, bool closed) {
    std::vector<WP> w;
    for (const auto& p : xy) w.push_back(WP{0, 0, p[0], p[1]});
    return Shape(w, 1, closed);
  }
  static std::vector<int> Kept(const NSkvnfShpAr* shp) {
    std::vector<int> v;
    int i = 0;
    for (const NSkvnfArePnt* p : Edit(shp)) {
      if (p->tF == 1) v.push_back(i);
      ++i;
    }
    return v;
  }
  // True when every point strictly between a and b lies within tol of the
  // chord a-b, its foot within the chord widened by tol.
  static bool Covers(const std::vector<NSkvnfArePnt*>& c, int a, int b, double tol) {
    const double* A = c[a]->ofp;
    const double* B = c[b]->ofp;
    const double L = std::hypot(B[0] - A[0], B[1] - A[1]);
    for (int i = a + 1; i < b; ++i) {
      const double* P = c[i]->ofp;
      if (L == 0.0) return false;
      const double t = ((P[0] - A[0]) * (B[0] - A[0]) + (P[1] - A[1]) * (B[1] - A[1])) / L;
      const double h = std::fabs((P[0] - A[0]) * (B[1] - A[1]) - (P[1] - A[1]) * (B[0] - A[0])) / L;
      if (t <= -tol || t >= L + tol || h > tol) return false;
    }
    return true;
  }
};

TEST_F(Thinning, AllInvalidPointsLeaveNothing) {
  NSkvnfShpAr* shp = Shape({WP{0, 1, 1, 1, 0}, WP{0, 2, 2, 2, 0}}, 1, true);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMabArePt(shp), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("[NSkvnMabArePt WARNNING] ALL OFFSET POINT NG\n"), std::string::npos);
  EXPECT_NE(out.find("[NSkvnMabArePt WARNNING] ---> Cannot Offset in this case\n"),
            std::string::npos);
  EXPECT_EQ(shp->pntFstSP, nullptr);
  EXPECT_EQ(shp->pntLstSP, nullptr);
}

TEST_F(Thinning, InvalidPointsLeaveTheChain) {
  NSkvnfShpAr* shp =
      Shape({WP{0, 0, 0, 0, 0}, WP{0, 0, 1, 0}, WP{0, 0, 2, 0, 0}, WP{0, 0, 3, 0}, WP{0, 0, 4, 0, 0}},
            1, false);
  ASSERT_EQ(NSkvnMabArePt(shp), 0);
  const auto c = Edit(shp);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0]->ofp[0], 1.0);
  EXPECT_EQ(c[1]->ofp[0], 3.0);
  EXPECT_EQ(c[0]->prvSP, nullptr);
  EXPECT_EQ(c[1]->nxvSP, nullptr);
  EXPECT_EQ(shp->pntLstSP, c[1]);
}

// Eleven points one apart along x.
TEST_F(Thinning, ChordLimitsOnAStraightLine) {
  struct Case {
    const char* name;
    double lineMin, lineMax;
    bool closed;
    std::vector<int> kept;
  };
  const Case cases[] = {
      {"limits off", 0.0, 0.0, false, {0, 10}},
      {"limits off, closed", 0.0, 0.0, true, {0, 10}},
      {"chords up to 5", 0.0, 5.0, false, {0, 5, 10}},
      {"chords up to 3", 0.0, 3.0, false, {0, 3, 6, 9, 10}},
      {"short chords passed over", 2.5, 0.0, false, {0, 10}},
      {"limit at 1e-14 is off", 1e-14, 1e-14, false, {0, 10}},
  };
  for (const Case& c : cases) {
    NSkvnxPrmSet.calCndSP->lineMin = c.lineMin;
    NSkvnxPrmSet.calCndSP->lineMax = c.lineMax;
    std::vector<std::array<double, 2>> xy;
    for (int i = 0; i <= 10; ++i) xy.push_back({1.0 + i, 3.0});
    NSkvnfShpAr* shp = Points(xy, c.closed);
    ASSERT_EQ(NSkvnMabArePt(shp), 0) << c.name;
    EXPECT_EQ(Kept(shp), c.kept) << c.name;
    EXPECT_EQ(shp->pntLstSP->nxvSP, nullptr) << c.name;
    EXPECT_EQ(shp->pntFstSP->prvSP, nullptr) << c.name;
  }
}

// Random wavy open lines: every stretch between kept points is covered, and
// no kept point could have been left out.
TEST_F(Thinning, KeptPointsAreTheCornersOfACover) {
  std::mt19937 rng(1021);
  std::uniform_real_distribution<double> dy(-0.03, 0.03), step(0.05, 0.4);
  const double tol = NSkvnxPrmSet.calCndSP->tol;
  for (int trial = 0; trial < 50; ++trial) {
    std::vector<std::array<double, 2>> xy;
    double x = 1.0, y = 5.0;
    for (int i = 0; i < 60; ++i) {
      xy.push_back({x, y + 0.5 * std::sin(x)});
      x += step(rng);
      y += dy(rng);
    }
    NSkvnfShpAr* shp = Points(xy, false);
    ASSERT_EQ(NSkvnMabArePt(shp), 0);
    const auto c = Edit(shp);
    const std::vector<int> k = Kept(shp);
    ASSERT_GE(k.size(), 2u);
    EXPECT_EQ(k.front(), 0);
    EXPECT_EQ(k.back(), static_cast<int>(c.size()) - 1);
    for (std::size_t i = 0; i + 1 < k.size(); ++i) {
      EXPECT_TRUE(Covers(c, k[i], k[i + 1], tol)) << "trial " << trial << " stretch " << i;
      if (i + 2 < k.size()) {
        EXPECT_FALSE(Covers(c, k[i], k[i + 1] + 1, tol)) << "trial " << trial << " kept " << i;
      }
    }
  }
}

// Long dense lines, open and closed, with waves of about the tolerance:
// the keep marks are those of the greedy rule run plainly here (each new
// point tested against the chord from the last kept point, every point
// between read again).
TEST_F(Thinning, LongDenseLinesKeepThePlainGreedyMarks) {
  const double tol = NSkvnxPrmSet.calCndSP->tol;
  struct Case {
    const char* name;
    int points;
    double spacing;
    double wave;  // amplitude across the line, in tolerances
    double lineMax;
    bool closed;
  };
  const Case cases[] = {
      {"straight, no chord limit", 4000, 0.002, 0.0, 0.0, false},
      {"waves below the tolerance", 4000, 0.002, 0.45, 0.0, false},
      {"waves at the tolerance", 3000, 0.003, 1.0, 0.0, false},
      {"waves beyond it, chords up to 2", 3000, 0.003, 3.0, 2.0, false},
      {"closed ring, chords up to 2", 5000, 0.004, 0.8, 2.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnxPrmSet.calCndSP->lineMin = 0.0;
    NSkvnxPrmSet.calCndSP->lineMax = c.lineMax;
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    std::vector<std::array<double, 2>> xy;
    for (int i = 0; i < c.points; ++i) {
      const double s = i * c.spacing;
      const double off = c.wave * tol * (std::sin(s * 7.0) + jitter(rng) * (c.wave > 0.0 ? 1.0 : 0.0));
      if (c.closed) {
        const double r = 3.0 + off, a = 2.0 * M_PI * i / c.points;
        xy.push_back({10.0 + r * std::cos(a), 10.0 + r * std::sin(a)});
      } else {
        xy.push_back({1.0 + s, 5.0 + off});
      }
    }
    NSkvnfShpAr* shp = Points(xy, c.closed);
    ASSERT_EQ(NSkvnMabArePt(shp), 0);
    // The plain rule.
    const int n = static_cast<int>(xy.size());
    auto pt = [&](int i) { return xy[static_cast<std::size_t>(i % n)]; };
    auto off = [&](int a, int b) {
      const auto A = pt(a), B = pt(b);
      double u[2] = {B[0] - A[0], B[1] - A[1]};
      const double L = std::sqrt(u[0] * u[0] + u[1] * u[1]);
      if (L * L <= 1e-14) return b > a + 1;
      u[0] /= L;
      u[1] /= L;
      for (int i = a + 1; i < b; ++i) {
        const double w[2] = {pt(i)[0] - A[0], pt(i)[1] - A[1]};
        const double t = w[0] * u[0] + w[1] * u[1];
        const double z = w[0] * u[1] - w[1] * u[0];
        const double h = z * z < 1e-14 ? 0.0 : std::fabs(z);
        if (t <= -tol || t >= L + tol || h > tol) return true;
      }
      return false;
    };
    std::vector<int> want;
    int anchor = 0;
    for (int cur = 1; cur < (c.closed ? n + 1 : n); ++cur) {
      const auto A = pt(anchor), B = pt(cur);
      const double d = std::hypot(B[0] - A[0], B[1] - A[1]);
      if ((c.lineMax > 1e-14 && d > c.lineMax) || (cur != anchor + 1 && off(anchor, cur))) {
        anchor = cur - 1;
        want.push_back(anchor);
      }
    }
    want.push_back(0);
    want.push_back(n - 1);
    std::sort(want.begin(), want.end());
    want.erase(std::unique(want.begin(), want.end()), want.end());
    EXPECT_EQ(Kept(shp), want);
  }
}

TEST_F(Thinning, ChordLengthClass) {
  NSkvnfShpAr* shp = Points({{1, 1}, {4, 5}}, false);  // 5 apart
  const NSkvnfArePnt* a = At(shp, 0);
  const NSkvnfArePnt* b = At(shp, 1);
  struct Case {
    double lineMin, lineMax;
    int want;
  };
  const Case cases[] = {{0, 0, 0}, {5.1, 0, 1}, {4.9, 0, 0}, {0, 4.9, 2}, {0, 5.1, 0}, {6, 4, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(kvnMAPSub00(a, b, c.lineMin, c.lineMax), c.want) << c.lineMin << " " << c.lineMax;
}

TEST_F(Thinning, CoverTest) {
  const double tol = 0.01;
  struct Case {
    const char* name;
    std::array<double, 2> mid;
    std::array<double, 2> end;
    int want;
  };
  const Case cases[] = {
      {"on the chord", {2, 1}, {3, 1}, 0},
      {"within tol aside", {2, 1.009}, {3, 1}, 0},
      {"beyond tol aside", {2, 1.011}, {3, 1}, 1},
      {"before the start", {0.985, 1}, {3, 1}, 1},
      {"after the end", {3.015, 1}, {3, 1}, 1},
      {"chord of zero length", {2, 1}, {1, 1}, 1},
  };
  for (const Case& c : cases) {
    NSkvnfShpAr* shp = Points({{1, 1}, c.mid, c.end}, false);
    EXPECT_EQ(kvnMAPSub01(tol, 0.0, At(shp, 0), At(shp, 2)), c.want) << c.name;
  }
}

}  // namespace
