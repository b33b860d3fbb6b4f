// Segments against a ball and a finite cylinder: the statuses of the table
// of cases, and random segments against the roots of the closed forms.
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "tests/machining/support/mch_fixture.h"

namespace {

using P3 = std::array<double, 3>;
constexpr double kTol = 1.0e-4;

struct Result {
  int status = -9;
  int num = -9;
  double pts[2][3] = {};
  double par[2] = {};
};

Result sphere(const P3& c, double r, const P3& s, const P3& e, double tol = kTol) {
  Result o;
  o.status = NSkvnXptSphln(c.data(), r, s.data(), e.data(), tol, &o.num, o.pts, o.par);
  return o;
}
Result cylinder(const P3& a, const P3& b, double r, const P3& s, const P3& e, double tol = kTol) {
  Result o;
  o.status = NSkvnXptCylln(a.data(), b.data(), r, s.data(), e.data(), tol, &o.num, o.pts, o.par);
  return o;
}

struct Case {
  const char* name;
  P3 s, e;
  int status;
  std::vector<P3> pts;
  std::vector<double> par;
};

void expectCase(const Case& c, const Result& r) {
  SCOPED_TRACE(c.name);
  ASSERT_EQ(r.status, c.status);
  ASSERT_EQ(r.num, static_cast<int>(c.pts.size()));
  for (int i = 0; i < r.num; ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.pts[i][k], c.pts[i][k], 1e-9) << "point " << i;
    EXPECT_NEAR(r.par[i], c.par[i], 1e-9) << "parameter " << i;
  }
}

class SweptCrossTest : public mchtest::MchTest {};

TEST_F(SweptCrossTest, BallStatusesAndOrder) {
  const Case cases[] = {
      {"through", {-2, 0, 0}, {2, 0, 0}, 2, {{-1, 0, 0}, {1, 0, 0}}, {0.25, 0.75}},
      {"from the centre out", {0, 0, 0}, {2, 0, 0}, 2, {{1, 0, 0}}, {0.5}},
      {"from outside in", {2, 0, 0}, {0, 0, 0}, 2, {{1, 0, 0}}, {0.5}},
      {"tangent", {-2, 1, 0}, {2, 1, 0}, 3, {{0, 1, 0}}, {0.5}},
      {"above", {-2, 1.5, 0}, {2, 1.5, 0}, 0, {}, {}},
      {"leaving at once", {1, 0, 0}, {3, 0, 0}, 3, {{1, 0, 0}}, {0}},
      {"ending on it from outside", {3, 0, 0}, {1, 0, 0}, 3, {{1, 0, 0}}, {1}},
      {"both ends on it", {-1, 0, 0}, {1, 0, 0}, 4, {{-1, 0, 0}, {1, 0, 0}}, {0, 1}},
      {"wholly inside", {-0.5, 0, 0}, {0.5, 0, 0}, 1, {}, {}},
      {"from the surface in", {0, 1, 0}, {0, 0.5, 0}, 4, {{0, 1, 0}}, {0}},
      {"ending on it from inside", {0, 0.5, 0}, {0, 0, 1}, 4, {{0, 0, 1}}, {1}},
      {"from the surface through", {0, -1, 0}, {0, 3, 0}, 2, {{0, -1, 0}, {0, 1, 0}}, {0, 0.5}},
      {"from outside to the far side", {0, -3, 0}, {0, 1, 0}, 2, {{0, -1, 0}, {0, 1, 0}}, {0.5, 1}},
      {"pointing away", {2, 0, 0}, {4, 0, 0}, 0, {}, {}},
      {"stopping short", {-4, 0, 0}, {-2, 0, 0}, 0, {}, {}},
  };
  for (const Case& c : cases) expectCase(c, sphere({0, 0, 0}, 1, c.s, c.e));
}

TEST_F(SweptCrossTest, CylinderStatusesAndOrder) {
  const P3 A{0, 0, 0}, B{0, 0, 10};
  const Case cases[] = {
      {"along the axis", {0, 0, -1}, {0, 0, 11}, 2, {{0, 0, 0}, {0, 0, 10}}, {1.0 / 12, 11.0 / 12}},
      {"along the axis backwards",
       {0, 0, 11},
       {0, 0, -1},
       2,
       {{0, 0, 10}, {0, 0, 0}},
       {1.0 / 12, 11.0 / 12}},
      {"along the side surface",
       {1, 0, -1},
       {1, 0, 11},
       2,
       {{1, 0, 0}, {1, 0, 10}},
       {1.0 / 12, 11.0 / 12}},
      {"inside along the axis", {0.5, 0, 2}, {0.5, 0, 5}, 1, {}, {}},
      {"out through the end disc", {0.5, 0, 2}, {0.5, 0, 14}, 2, {{0.5, 0, 10}}, {2.0 / 3}},
      {"in through the end disc", {0.5, 0, 14}, {0.5, 0, 2}, 2, {{0.5, 0, 10}}, {1.0 / 3}},
      {"out through the start disc", {0.5, 0, 4}, {0.5, 0, -4}, 2, {{0.5, 0, 0}}, {0.5}},
      {"parallel beside it", {1.5, 0, -1}, {1.5, 0, 11}, 0, {}, {}},
      {"parallel beyond the end", {0, 0, 12}, {0, 0, 15}, 0, {}, {}},
      {"across the axis", {-2, 0, 5}, {2, 0, 5}, 2, {{-1, 0, 5}, {1, 0, 5}}, {0.25, 0.75}},
      {"across, grazing", {-2, 1, 5}, {2, 1, 5}, 3, {{0, 1, 5}}, {0.5}},
      {"across, from inside", {0, 0, 5}, {0, 3, 5}, 2, {{0, 1, 5}}, {1.0 / 3}},
      {"oblique", {-2, 0, 4}, {2, 0, 6}, 2, {{-1, 0, 4.5}, {1, 0, 5.5}}, {0.25, 0.75}},
      {"from the surface through the body",
       {1, 0, 5},
       {-3, 0, 7},
       2,
       {{1, 0, 5}, {-1, 0, 6}},
       {0, 0.5}},
      {"chord inside", {-1, 0, 5}, {1, 0, 5}, 4, {{-1, 0, 5}, {1, 0, 5}}, {0, 1}},
      {"chord of the start disc", {-1, 0, 0}, {1, 0, 0}, 2, {{-1, 0, 0}, {1, 0, 0}}, {0, 1}},
      {"end disc centre outward", {0, 0, 10}, {2, 0, 10}, 2, {{0, 0, 10}, {1, 0, 10}}, {0, 0.5}},
      {"oblique through the end disc", {0, 0, 9}, {0.5, 0, 11}, 2, {{0.25, 0, 10}}, {0.5}},
      {"oblique through both discs",
       {-0.5, 0, -1},
       {0.5, 0, 11},
       2,
       {{-0.5 + 1.0 / 12, 0, 0}, {0.5 - 1.0 / 12, 0, 10}},
       {1.0 / 12, 11.0 / 12}},
      {"oblique, missing", {-2, 3, 4}, {2, 3, 6}, 0, {}, {}},
      {"oblique, in from the start disc", {0.2, 0, 0}, {0.4, 0, 3}, 4, {{0.2, 0, 0}}, {0}},
  };
  for (const Case& c : cases) expectCase(c, cylinder(A, B, 1, c.s, c.e));
}

TEST_F(SweptCrossTest, RefusesShortSegmentsSmallRadiiAndTolerances) {
  const P3 o{0, 0, 0}, z{0, 0, 10};
  EXPECT_EQ(sphere(o, 1, {0, 0, 0}, {5e-5, 0, 0}).status, -1);
  EXPECT_EQ(sphere(o, 5e-5, {-2, 0, 0}, {2, 0, 0}).status, -1);
  const Result r = sphere(o, 1, {-2, 0, 0}, {2, 0, 0}, 1e-7);
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.num, 0);
  EXPECT_EQ(cylinder(o, z, 1, {-2, 0, 5}, {2, 0, 5}, 1e-7).status, -1);
  EXPECT_EQ(cylinder(o, {0, 0, 5e-5}, 1, {-2, 0, 5}, {2, 0, 5}).status, -1);
  EXPECT_EQ(cylinder(o, z, 1, {0, 0, 5}, {0, 5e-5, 5}).status, -1);
  EXPECT_EQ(cylinder(o, z, 5e-5, {-2, 0, 5}, {2, 0, 5}).status, -1);
  EXPECT_EQ(sphere(o, 1, {-2, 0, 0}, {2, 0, 0}, 1e-6).status, 2);  // the limit itself is taken
}

// The reference: the parameters along S + t (E - S) where the line is in
// the solid, as an interval [lo, hi] (empty when lo > hi), from the roots of
// the closed forms.
struct Interval {
  double lo, hi;
};

bool quadIn(double a, double b, double c, Interval* iv) {  // a t^2 + b t + c <= 0
  if (std::fabs(a) < 1e-300) {
    if (c <= 0) {
      *iv = {-1e300, 1e300};
      return true;
    }
    return false;
  }
  const double disc = b * b - 4 * a * c;
  if (disc < 0) return false;
  const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
  double t1 = q / a, t2 = q != 0 ? c / q : t1;
  if (t1 > t2) std::swap(t1, t2);
  *iv = {t1, t2};
  return true;
}

double dotp(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
P3 subp(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// Expected status and crossing parameters of a segment whose solid interval
// is iv (false when the case sits too near a decision to be judged plainly).
bool expected(Interval iv, bool hit, int* status, std::vector<double>* pars) {
  pars->clear();
  const double m = 1e-3;
  if (!hit || iv.hi < 0 || iv.lo > 1) {
    *status = 0;
    return !hit || (iv.hi < -m || iv.lo > 1 + m);
  }
  if (iv.hi - iv.lo < m) return false;  // grazing
  for (double t : {iv.lo, iv.hi}) {
    if (std::fabs(t) < m || std::fabs(t - 1) < m) return false;
    if (t > 0 && t < 1) pars->push_back(t);
  }
  *status = pars->empty() ? 1 : 2;
  return true;
}

void checkAgainst(const Result& r, int status, const std::vector<double>& pars, const P3& s,
                  const P3& e, double eps) {
  ASSERT_EQ(r.status, status);
  ASSERT_EQ(r.num, static_cast<int>(pars.size()));
  for (int i = 0; i < r.num; ++i) {
    EXPECT_NEAR(r.par[i], pars[i], eps);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.pts[i][k], s[k] + pars[i] * (e[k] - s[k]), eps * 10);
  }
}

TEST_F(SweptCrossTest, BallAgreesWithRootsOfRandomSegments) {
  std::mt19937_64 rng(4711);
  std::uniform_real_distribution<double> U(-3, 3), Rr(0.3, 2.0);
  int judged = 0;
  for (int n = 0; n < 6000; ++n) {
    const P3 c{U(rng), U(rng), U(rng)};
    const double R = Rr(rng);
    P3 s, e;
    for (int k = 0; k < 3; ++k) {
      s[k] = c[k] + 1.5 * U(rng);
      e[k] = c[k] + 1.5 * U(rng);
    }
    const P3 d = subp(e, s), sc = subp(s, c);
    Interval iv{};
    const bool hit = quadIn(dotp(d, d), 2 * dotp(d, sc), dotp(sc, sc) - R * R, &iv);
    int st = 0;
    std::vector<double> pars;
    if (!expected(iv, hit, &st, &pars)) continue;
    ++judged;
    SCOPED_TRACE(n);
    checkAgainst(sphere(c, R, s, e), st, pars, s, e, 1e-9);
  }
  EXPECT_GT(judged, 5000);
}

// Random segments against random cylinders, oblique, exactly parallel and
// exactly across the axis.
TEST_F(SweptCrossTest, CylinderAgreesWithRootsOfRandomSegments) {
  std::mt19937_64 rng(1234);
  std::uniform_real_distribution<double> U(-1, 1), Rr(0.3, 2.0), Lr(0.5, 8.0);
  int judged[3] = {0, 0, 0};
  for (int n = 0; n < 9000; ++n) {
    const int regime = n % 3;  // 0 oblique, 1 parallel, 2 across
    const P3 A{3 * U(rng), 3 * U(rng), 3 * U(rng)};
    P3 w{U(rng), U(rng), U(rng)};
    const double wl = std::sqrt(dotp(w, w));
    if (wl < 0.1) continue;
    for (double& x : w) x /= wl;
    const double L = Lr(rng), R = Rr(rng);
    const P3 B{A[0] + L * w[0], A[1] + L * w[1], A[2] + L * w[2]};
    P3 s;
    for (int k = 0; k < 3; ++k) s[k] = A[k] + L * 0.5 * w[k] + (L * 0.8 + R * 1.5) * U(rng);
    P3 d{U(rng), U(rng), U(rng)};
    const double dl = 3 * (L + R) * std::fabs(U(rng)) + 0.1;
    if (regime == 1) {
      d = w;
      if (U(rng) < 0) d = {-w[0], -w[1], -w[2]};
    } else if (regime == 2) {
      const double p = dotp(d, w);
      d = {d[0] - p * w[0], d[1] - p * w[1], d[2] - p * w[2]};
    }
    const double dn = std::sqrt(dotp(d, d));
    if (dn < 0.1) continue;
    P3 e;
    for (int k = 0; k < 3; ++k) e[k] = s[k] + dl * d[k] / dn;
    const P3 dd = subp(e, s), sa = subp(s, A);
    // Axial a(t) = a0 + a1 t in [0, L]; radial part of (P - A) within R.
    const double a0 = dotp(sa, w), a1 = dotp(dd, w);
    const P3 sr{sa[0] - a0 * w[0], sa[1] - a0 * w[1], sa[2] - a0 * w[2]};
    const P3 dr{dd[0] - a1 * w[0], dd[1] - a1 * w[1], dd[2] - a1 * w[2]};
    Interval rad{}, ax{};
    bool hit = quadIn(dotp(dr, dr), 2 * dotp(dr, sr), dotp(sr, sr) - R * R, &rad);
    if (std::fabs(a1) < 1e-12) {
      hit = hit && a0 >= 0 && a0 <= L;
      ax = {-1e300, 1e300};
      if (std::fabs(a0) < 1e-3 || std::fabs(a0 - L) < 1e-3) continue;
    } else {
      ax = {std::min(-a0 / a1, (L - a0) / a1), std::max(-a0 / a1, (L - a0) / a1)};
    }
    if (regime == 1 && std::fabs(std::sqrt(dotp(sr, sr)) - R) < 1e-3) continue;  // on the side
    const Interval iv{std::max(rad.lo, ax.lo), std::min(rad.hi, ax.hi)};
    int st = 0;
    std::vector<double> pars;
    if (!expected(iv, hit, &st, &pars)) continue;
    // Crossings at the rim of a disc belong to two surfaces at once.
    bool nearRim = false;
    for (double t : pars) {
      const double a = a0 + a1 * t;
      P3 rr{sr[0] + t * dr[0], sr[1] + t * dr[1], sr[2] + t * dr[2]};
      const double r = std::sqrt(dotp(rr, rr));
      nearRim =
          nearRim || ((std::fabs(a) < 1e-3 || std::fabs(a - L) < 1e-3) && std::fabs(r - R) < 1e-3);
    }
    if (nearRim) continue;
    ++judged[regime];
    SCOPED_TRACE(::testing::Message() << "case " << n << " regime " << regime);
    checkAgainst(cylinder(A, B, R, s, e), st, pars, s, e, 1e-8);
  }
  for (int k = 0; k < 3; ++k) EXPECT_GT(judged[k], 1500) << "regime " << k;
}

}  // namespace

namespace {

class SweptCrossSnapTest : public korvan_test::SnapCapture<mchtest::MchTest> {};

// Traced, the ball crossing snaps its inputs and its status; untraced it
// writes nothing.
TEST_F(SweptCrossSnapTest, BallCrossingSnapsInputsAndStatus) {
  const P3 c{0, 0, 0}, s{-2, 0, 0}, e{2, 0, 0};
  Start("MODE TRACE\nENTRY NSkvnXptSphln");
  ASSERT_EQ(sphere(c, 1, s, e).status, 2);
  ASSERT_EQ(sphere(c, 1, s, e, 1e-7).status, -1);
  const std::string out = Stop();
  for (const char* line :
       {"sphCptS 0.000000 0.000000 0.000000", "linSptS -2.000000 0.000000 0.000000",
        "linEptS 2.000000 0.000000 0.000000", "sphRad  1.000000   tol 0.000100", "status = 2",
        "status = -1"}) {
    EXPECT_TRUE(Has(out, line)) << line << "\n" << out;
  }
  Start("MODE TRACE\nENTRY NSkvnXptCylln");
  ASSERT_EQ(sphere(c, 1, s, e).status, 2);
  EXPECT_FALSE(Has(Stop(), "status"));
}

}  // namespace
