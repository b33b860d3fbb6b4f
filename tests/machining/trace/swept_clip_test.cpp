// Clipping of runs of scan points by a cylinder or a sphere, against stretches
// found by dense sampling of each segment with bisection of entry and exit.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "tests/machining/support/mch_fixture.h"

namespace {

using P3 = std::array<double, 3>;

struct Shape {
  int kind;
  NSkvnfCylFig cyl;
  NSkvnfSphFig sph;
};

Shape ball(P3 c, double r) {
  Shape s{NSkvncSphKind, {}, {}};
  s.sph.rad = r;
  for (int k = 0; k < 3; ++k) s.sph.orgS[k] = c[k];
  return s;
}
Shape cylinder(P3 a, P3 b, double r) {
  Shape s{NSkvncCylKind, {}, {}};
  s.cyl.rad = r;
  for (int k = 0; k < 3; ++k) s.cyl.spntS[k] = a[k], s.cyl.epntS[k] = b[k];
  return s;
}

// Axial coordinate and radial distance of p about the cylinder's axis.
void axial(const NSkvnfCylFig& c, const P3& p, double* a, double* r, double* L) {
  double w[3], v[3];
  for (int k = 0; k < 3; ++k) w[k] = c.epntS[k] - c.spntS[k], v[k] = p[k] - c.spntS[k];
  *L = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  *a = (v[0] * w[0] + v[1] * w[1] + v[2] * w[2]) / *L;
  *r = std::sqrt(std::max(0.0, v[0] * v[0] + v[1] * v[1] + v[2] * v[2] - *a * *a));
}

bool inside(const Shape& s, const P3& p) {
  if (s.kind == NSkvncSphKind) {
    double d = 0;
    for (int k = 0; k < 3; ++k) d += (p[k] - s.sph.orgS[k]) * (p[k] - s.sph.orgS[k]);
    return std::sqrt(d) <= s.sph.rad;
  }
  double a, r, L;
  axial(s.cyl, p, &a, &r, &L);
  return a >= 0 && a <= L && r <= s.cyl.rad;
}

// Distance of p from the shape's surface.
double fromSurface(const Shape& s, const P3& p) {
  if (s.kind == NSkvncSphKind) {
    double d = 0;
    for (int k = 0; k < 3; ++k) d += (p[k] - s.sph.orgS[k]) * (p[k] - s.sph.orgS[k]);
    return std::fabs(std::sqrt(d) - s.sph.rad);
  }
  double a, r, L;
  axial(s.cyl, p, &a, &r, &L);
  const double R = s.cyl.rad;
  if (inside(s, p)) return std::min({R - r, a, L - a});
  const double dr = std::max(r - R, 0.0), da = std::max({-a, a - L, 0.0});
  return std::sqrt(dr * dr + da * da);
}

struct ScanRun {
  std::vector<P3> pts;
  double par0, par1;
  double par(int i) const {
    if (i == 0) return par0;
    if (i + 1 == static_cast<int>(pts.size())) return par1;
    return std::floor(par0) + i;
  }
  P3 at(double p) const {  // the point of run parameter p
    const int n = static_cast<int>(pts.size());
    int i = 0;
    while (i + 2 < n && par(i + 1) <= p) ++i;
    const double t = (p - par(i)) / (par(i + 1) - par(i));
    P3 r;
    for (int k = 0; k < 3; ++k) r[k] = pts[i][k] + t * (pts[i + 1][k] - pts[i][k]);
    return r;
  }
};

struct Stretch {
  double st, ed;
};

// The stretches of the run inside the shape: every segment sampled densely,
// each change between inside and outside bisected to 1e-13.
std::vector<Stretch> reference(const Shape& s, const ScanRun& run) {
  std::vector<Stretch> out;
  const int n = static_cast<int>(run.pts.size());
  auto pointAt = [&](int i, double t) {
    P3 p;
    for (int k = 0; k < 3; ++k) p[k] = run.pts[i][k] + t * (run.pts[i + 1][k] - run.pts[i][k]);
    return p;
  };
  bool in = inside(s, run.pts[0]);
  double start = run.par0;
  const int M = 500;
  for (int i = 0; i + 1 < n; ++i) {
    const double p0 = run.par(i), p1 = run.par(i + 1);
    for (int m = 1; m <= M; ++m) {
      double lo = static_cast<double>(m - 1) / M, hi = static_cast<double>(m) / M;
      if (inside(s, pointAt(i, hi)) == in) continue;
      while (hi - lo > 1e-13) {
        const double mid = 0.5 * (lo + hi);
        (inside(s, pointAt(i, mid)) == in ? lo : hi) = mid;
      }
      const double p = p0 + (p1 - p0) * 0.5 * (lo + hi);
      if (in) {
        out.push_back({start, p});
      } else {
        start = p;
      }
      in = !in;
    }
  }
  if (in) out.push_back({start, run.par1});
  return out;
}

struct Clip {
  int status = -99;
  std::vector<NSkvnfScnRng> rng;
};

Clip clip(const Shape& s, const ScanRun& run, int blk = 3) {
  std::vector<double> flat;
  for (const P3& p : run.pts) flat.insert(flat.end(), p.begin(), p.end());
  const double par[2] = {run.par0, run.par1};
  int n = -1;
  NSkvnfScnRng* r = nullptr;
  Clip c;
  c.status = NSkvnClpScnCS(static_cast<int>(run.pts.size()),
                           reinterpret_cast<const double(*)[3]>(flat.data()), par, blk, s.kind,
                           s.kind == NSkvncCylKind ? &s.cyl : nullptr,
                           s.kind == NSkvncSphKind ? &s.sph : nullptr, &n, &r);
  for (int i = 0; i < n; ++i) c.rng.push_back(r[i]);
  if (r != nullptr) BmFreeArea(r);
  return c;
}

void expectStretches(const Shape& s, const ScanRun& run, const Clip& c,
                     const std::vector<Stretch>& want, double eps) {
  ASSERT_EQ(c.status, 0);
  ASSERT_EQ(c.rng.size(), want.size());
  const int code = s.kind == NSkvncCylKind ? 2 : 5;
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "range " << i);
    const NSkvnfScnRng& r = c.rng[i];
    EXPECT_EQ(r.type, s.kind == NSkvncCylKind ? 1 : 2);
    EXPECT_NEAR(r.clpStS.par, want[i].st, eps);
    EXPECT_NEAR(r.clpEdS.par, want[i].ed, eps);
    const P3 ps = run.at(want[i].st), pe = run.at(want[i].ed);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(r.clpStS.pntS[k], ps[k], 10 * eps);
      EXPECT_NEAR(r.clpEdS.pntS[k], pe[k], 10 * eps);
    }
    EXPECT_EQ(r.clpStS.type, 1);
    EXPECT_EQ(r.clpEdS.type, 2);
    EXPECT_EQ(r.clpStS.clip, code);
    EXPECT_EQ(r.clpEdS.clip, code);
    EXPECT_EQ(r.clpStS.scnBlk, 3);
    // The ends become trace candidates of the region: not traced, usable.
    for (const NSkvnfCLPtInf* e : {&r.clpStS, &r.clpEdS}) {
      EXPECT_EQ(e->trcFlg, 0);
      EXPECT_EQ(e->useFlg, 1);
    }
    EXPECT_EQ(0, std::memcmp(&r.rngStS, &r.clpStS, sizeof r.rngStS));
    EXPECT_EQ(0, std::memcmp(&r.rngEdS, &r.clpEdS, sizeof r.rngEdS));
  }
}

class SweptClipTest : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    NSkvnxScnPth = 1.0;  // tol = min(DISTANCE 0.01, 0.05)
  }
};

TEST_F(SweptClipTest, RunsOfTheTable) {
  struct Case {
    const char* name;
    Shape shape;
    ScanRun run;
    std::vector<Stretch> want;
  } cases[] = {
      {"two points inside a sphere",
       ball({0, 0, 0}, 1),
       {{{-0.3, 0, 0}, {0.3, 0, 0}}, 4.25, 5.5},
       {{4.25, 5.5}}},
      {"in in segment 2, out in segment 5",
       cylinder({3.5, -1, 0}, {3.5, 1, 0}, 1.2),
       {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}}, 0, 6},
       {{2.3, 4.7}}},
      {"in and staying to the last point",
       ball({5, 0, 0}, 1.5),
       {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}, 10, 15},
       {{13.5, 15}}},
      {"inside from the first point and leaving",
       ball({0, 0, 0}, 1.5),
       {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 10.5, 13},
       {{10.5, 11.5}}},
      {"one segment in and out",
       ball({1.5, 0.5, 0}, 1),
       {{{-1, 0, 0}, {4, 0, 0}, {5, 0, 0}}, 0, 2},
       {{(1.5 - std::sqrt(0.75) + 1) / 5, (1.5 + std::sqrt(0.75) + 1) / 5}}},
      {"missing", ball({0, 5, 0}, 1), {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0, 2}, {}},
      {"coinciding points inside",
       ball({0, 0, 0}, 1),
       {{{0.1, 0, 0}, {0.1, 0, 0.00005}, {0.1, 0.00005, 0}}, 2, 4},
       {{2, 4}}},
      {"coinciding points outside",
       ball({0, 0, 0}, 1),
       {{{2.1, 0, 0}, {2.1, 0, 0.00005}, {2.1, 0.00005, 0}}, 2, 4},
       {}},
      {"scan points on the sphere", ball({0, 0, 0}, 1),
       {{{-3, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 0, 4},
       {{1, 3}}},
      {"scan points on the cylinder's side", cylinder({0, -1, 0}, {0, 1, 0}, 1),
       {{{-3, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 0, 4},
       {{1, 3}}},
      {"scan points on the end discs", cylinder({-1, 0, 0}, {1, 0, 0}, 1),
       {{{-3, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 0, 4},
       {{1, 3}}},
      {"from surface to surface", ball({0, 0, 0}, 1),
       {{{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 5, 7}, {{5, 7}}},
      {"two passes through a cylinder",
       cylinder({0, 0, -1}, {0, 0, 1}, 1),
       {{{-3, 0, 0},
         {-2, 0, 0},
         {0, 0, 0},
         {2, 0, 0},
         {2, 3, 0},
         {0, 3, 0},
         {0, 0.5, 0},
         {-0.5, 0.5, 0},
         {-3, 0.5, 0}},
        0,
        8},
       {{1.5, 2.5}, {5.8, 7 + (std::sqrt(0.75) - 0.5) / 2.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table's own stretches agree with the sampling reference.
    const std::vector<Stretch> ref = reference(c.shape, c.run);
    ASSERT_EQ(ref.size(), c.want.size());
    for (std::size_t i = 0; i < ref.size(); ++i) {
      ASSERT_NEAR(ref[i].st, c.want[i].st, 1e-9);
      ASSERT_NEAR(ref[i].ed, c.want[i].ed, 1e-9);
    }
    expectStretches(c.shape, c.run, clip(c.shape, c.run), c.want, 1e-9);
  }
}

// A run that leaves a sphere and comes back within tol along the scan
// points continues the same range.
TEST_F(SweptClipTest, LeavingAndReenteringWithinTolKeepsOneRange) {
  const Shape s = ball({0, 0, 0}, 1);
  const ScanRun run{
      {{-2, 0, 0}, {0, 0, 0}, {1.003, 0, 0}, {0.99, 0.005, 0}, {0.5, 0.005, 0}, {3, 0.005, 0}},
      0,
      5};
  ASSERT_EQ(reference(s, run).size(), 2u);  // two stretches in fact
  const Clip c = clip(s, run);
  ASSERT_EQ(c.status, 0);
  ASSERT_EQ(c.rng.size(), 1u);
  EXPECT_NEAR(c.rng[0].clpStS.par, 0.5, 1e-12);
  const double x = std::sqrt(1 - 0.005 * 0.005);
  EXPECT_NEAR(c.rng[0].clpEdS.par, 4 + (x - 0.5) / 2.5, 1e-12);
}

TEST_F(SweptClipTest, RefusesBadInput) {
  const Shape s = ball({0, 0, 0}, 1);
  const double pts[2][3] = {{0, 0, 0}, {1, 0, 0}};
  const double par[2] = {0, 1};
  int n = -5;
  NSkvnfScnRng* r = nullptr;
  EXPECT_EQ(NSkvnClpScnCS(1, pts, par, 0, NSkvncSphKind, nullptr, &s.sph, &n, &r), -1);
  EXPECT_EQ(NSkvnClpScnCS(2, pts, par, 0, NSkvncCylKind, nullptr, &s.sph, &n, &r), -1);
  EXPECT_EQ(NSkvnClpScnCS(2, pts, par, 0, 350, nullptr, &s.sph, &n, &r), -1);
  EXPECT_EQ(NSkvnClpScnCS(2, nullptr, par, 0, NSkvncSphKind, nullptr, &s.sph, &n, &r), -1);
  Shape neg = ball({0, 0, 0}, -1);
  EXPECT_EQ(NSkvnClpScnCS(2, pts, par, 0, NSkvncSphKind, nullptr, &neg.sph, &n, &r), -3);
  EXPECT_EQ(r, nullptr);
}

// Random wavy scan lines against random cylinders and spheres near them.
TEST_F(SweptClipTest, RandomRunsAgreeWithDenseSampling) {
  std::mt19937_64 g(99);
  std::uniform_real_distribution<double> U(-1, 1);
  int judged[2] = {0, 0}, withRanges = 0;
  for (int n = 0; n < 600; ++n) {
    ScanRun run;
    const int np = 8 + static_cast<int>(12 * std::fabs(U(g)));
    const double h = 0.3 + 0.3 * std::fabs(U(g)), amp = 0.5 * U(g), om = 1 + U(g);
    const double y = 0.2 * U(g);
    for (int i = 0; i < np; ++i) {
      const double x = i * h;
      run.pts.push_back({x, y + 0.1 * std::sin(3 * x), amp * std::sin(om * x)});
    }
    run.par0 = 7 + 0.5 * std::fabs(U(g));
    run.par1 = 7 + np - 2 + 0.2 + 0.7 * std::fabs(U(g));
    const double xs = (np - 1) * h;
    Shape s;
    if (n % 2 == 0) {
      s = ball({xs * (0.5 + 0.5 * U(g)), y + 0.8 * U(g), 0.8 * U(g)}, 0.3 + std::fabs(U(g)));
    } else {
      const P3 a{xs * (0.5 + 0.5 * U(g)), y + 0.8 * U(g), 0.8 * U(g)};
      P3 d{U(g), U(g), U(g)};
      const double len =
          (0.5 + 3 * std::fabs(U(g))) / std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      s = cylinder(a, {a[0] + len * d[0], a[1] + len * d[1], a[2] + len * d[2]},
                   0.2 + std::fabs(U(g)));
    }
    bool plain = true;
    for (const P3& p : run.pts) plain = plain && fromSurface(s, p) > 2e-3;
    const std::vector<Stretch> want = reference(s, run);
    for (std::size_t i = 0; i < want.size(); ++i) {
      plain = plain && want[i].ed - want[i].st > 0.05;
      if (i > 0) plain = plain && want[i].st - want[i - 1].ed > 0.05;
      for (double p : {want[i].st, want[i].ed}) {
        plain = plain && (std::fabs(p - std::round(p)) > 1e-3 || p == run.par0 || p == run.par1);
      }
    }
    if (!plain) continue;
    ++judged[n % 2];
    withRanges += want.empty() ? 0 : 1;
    SCOPED_TRACE(::testing::Message() << "run " << n);
    expectStretches(s, run, clip(s, run), want, 1e-9);
  }
  EXPECT_GT(judged[0], 200);
  EXPECT_GT(judged[1], 200);
  EXPECT_GT(withRanges, 200);
}

}  // namespace

namespace {

// Memory that runs out while ranges are added: -2, the ranges made so far
// handed out, nothing else left behind.
TEST_F(SweptClipTest, MemoryRunningOutWhileAddingRanges) {
  const Shape s = cylinder({0, 0, -1}, {0, 0, 1}, 1);
  std::vector<double> flat = {-3, 0, 0, -2, 0, 0,   0, 0,    0,   2, 0,  0,   2, 3,
                              0,  0, 3, 0,  0, 0.5, 0, -0.5, 0.5, 0, -3, 0.5, 0};
  const double par[2] = {0, 8};
  int fired = 0;
  for (std::int64_t k = 1; k < 40; ++k) {
    int n = -1;
    NSkvnfScnRng* r = nullptr;
    BmFailNth(k);
    const int st = NSkvnClpScnCS(9, reinterpret_cast<const double(*)[3]>(flat.data()), par, 0,
                                 s.kind, &s.cyl, nullptr, &n, &r);
    const bool hit = BmFailFired();
    BmFailNth(0);
    if (r != nullptr) BmFreeArea(r);
    if (!hit) {
      EXPECT_EQ(st, 0);
      EXPECT_EQ(n, 2);
      break;
    }
    ++fired;
    EXPECT_EQ(st, -2);
    EXPECT_EQ(n > 0, r != nullptr);
  }
  EXPECT_GT(fired, 0);
}

}  // namespace
