// Evaluation of B-spline and Bezier curves against the Cox-de Boor and
// Bernstein references, closed forms and finite differences.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <numbers>
#include <vector>

#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/spline/spline_reference.h"

namespace {

using Vec = std::vector<double>;

// A B-spline curve as the evaluators take it.
struct Curve {
  int dim = 3;  // doubles per control point (4 when rational)
  int m = 3;
  int nsgm = 0;
  int rat = YNRAT;
  int homo = YNO;
  int unimlt = 0;
  Vec brk;
  Vec knot;
  Vec cp;
  std::vector<std::int32_t> mlt;
  int ncp() const { return static_cast<int>(cp.size()) / dim; }
};

// The span of t in the reference's own terms: the non-empty knot span with
// knot[k-1] <= t < knot[k] (rl 1) or knot[k-1] < t <= knot[k] (rl -1),
// the first or last one for t outside the curve.
int RefSpan(const Curve& c, double t, int rl) {
  const int lo = c.m + 1;
  const int hi = c.ncp();
  int best = -1;
  for (int k = lo; k <= hi; ++k) {
    if (c.knot[k] == c.knot[k - 1]) continue;
    if (best < 0) best = k;  // the first non-empty span
    const bool in = rl > 0 ? (c.knot[k - 1] <= t && t < c.knot[k]) : (c.knot[k - 1] < t && t <= c.knot[k]);
    if (in) return k;
  }
  if (t <= c.knot[lo]) return best;
  for (int k = hi; k >= lo; --k) {
    if (c.knot[k] != c.knot[k - 1]) return k;
  }
  return -1;
}

// zsCrvEval with nder derivatives; rows of dim doubles.
int Eval(const Curve& c, double t, int nder, int rl, int homo_out, Vec* val, int* seg = nullptr,
         int* knotno = nullptr) {
  val->assign((nder + 1) * c.dim, -777.0);
  Vec work((std::max(c.m, nder) + 1) * c.dim, -555.0);
  int s = 0, k = 0;
  const int st = zsCrvEval(c.dim, c.m, c.ncp(), c.nsgm, c.rat, c.homo, c.unimlt, c.cp.data(),
                           c.brk.data(), c.knot.empty() ? nullptr : c.knot.data(),
                           c.mlt.empty() ? nullptr : c.mlt.data(), t, nder, rl, homo_out, &s, &k,
                           val->data(), work.data());
  if (seg != nullptr) *seg = s;
  if (knotno != nullptr) *knotno = k;
  return st;
}

void ExpectRow(const Vec& val, int row, int dim, const Vec& want, double tol, const char* what) {
  for (int c = 0; c < static_cast<int>(want.size()); ++c) {
    EXPECT_NEAR(val[row * dim + c], want[c], tol) << what << " row " << row << " coord " << c;
  }
}

// The same with a tolerance relative to the largest wanted value.
void ExpectRowRel(const Vec& val, int row, int dim, const Vec& want, double rel, const char* what) {
  double big = 1.0;
  for (double w : want) big = std::max(big, std::fabs(w));
  ExpectRow(val, row, dim, want, rel * big, what);
}

// Non-uniform cubic with interior multiplicities 1, 2, 1.
Curve NonUniformCubic() {
  Curve c;
  c.m = 3;
  c.nsgm = 4;
  c.brk = {0, 0.7, 1.5, 2.0, 3.6};
  c.mlt = {4, 1, 2, 1, 4};
  c.knot = {0, 0, 0, 0, 0.7, 1.5, 1.5, 2.0, 3.6, 3.6, 3.6, 3.6};
  c.cp = {0, 0, 0,  1, 2, 0.5,  2, 3, -1,  4, 1, 0,  5, -1, 2,  6, 0, 1,  7.5, 2, 0,  9, 1, 3};
  return c;
}

// Uniform interior knots, degree m, nsgm segments over 0..nsgm.
Curve Uniform(int m, int nsgm) {
  Curve c;
  c.m = m;
  c.nsgm = nsgm;
  c.unimlt = 1;
  for (int i = 0; i <= nsgm; ++i) c.brk.push_back(i);
  for (int i = 0; i <= m; ++i) c.knot.push_back(0);
  for (int i = 1; i < nsgm; ++i) c.knot.push_back(i);
  for (int i = 0; i <= m; ++i) c.knot.push_back(nsgm);
  const int ncp = m + nsgm;
  for (int i = 0; i < ncp; ++i) {
    c.cp.push_back(i + 0.3 * std::sin(i));
    c.cp.push_back(std::cos(1.7 * i) * 2);
    c.cp.push_back(0.1 * i * i);
  }
  return c;
}

TEST(BsplineCurve, AgreesWithCoxDeBoor) {
  std::vector<Curve> curves = {NonUniformCubic(), Uniform(1, 4), Uniform(2, 5), Uniform(3, 6),
                               Uniform(5, 3), Uniform(7, 2)};
  for (const Curve& c : curves) {
    const double t0 = c.brk.front();
    const double t1 = c.brk.back();
    std::vector<double> ts = {t0 - 0.3, t1 + 0.25};
    for (int i = 0; i <= 40; ++i) ts.push_back(t0 + (t1 - t0) * i / 40.0);
    for (double b : c.brk) ts.push_back(b);
    for (double t : ts) {
      for (int rl : {1, -1}) {
        const int nder = c.m + 1;
        Vec val;
        int seg = 0, knotno = 0;
        ASSERT_EQ(Eval(c, t, nder, rl, YNO, &val, &seg, &knotno), 0);
        const int span = RefSpan(c, t, rl);
        EXPECT_EQ(knotno, span) << "m=" << c.m << " t=" << t << " rl=" << rl;
        for (int k = 0; k <= nder; ++k) {
          const Vec want = splref::Curve(c.knot, c.m, c.cp, 3, span, k, t);
          ExpectRowRel(val, k, 3, want, 1e-11, "Cox-de Boor");
        }
        // The order above the degree is zero for a non-rational curve.
        ExpectRow(val, c.m + 1, 3, {0, 0, 0}, 0.0, "above degree");
      }
    }
  }
}

TEST(BsplineCurve, SideFlagAtADoubleKnot) {
  // At the double knot 1.5 the cubic is only C1: the second derivatives differ.
  const Curve c = NonUniformCubic();
  Vec right, left;
  ASSERT_EQ(Eval(c, 1.5, 2, 1, YNO, &right), 0);
  ASSERT_EQ(Eval(c, 1.5, 2, -1, YNO, &left), 0);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(right[i], left[i], 1e-12);
  double diff = 0;
  for (int i = 6; i < 9; ++i) diff += std::fabs(right[i] - left[i]);
  EXPECT_GT(diff, 1e-3);
}

TEST(BsplineCurve, FiniteDifferences) {
  const Curve c = NonUniformCubic();
  auto f = [&](double t) {
    Vec v;
    Eval(c, t, 0, 1, YNO, &v);
    return v;
  };
  for (double t : {0.3, 1.1, 1.8, 2.9}) {
    Vec val;
    ASSERT_EQ(Eval(c, t, 3, 1, YNO, &val), 0);
    ExpectRow(val, 1, 3, splref::CentralDiff(f, t, 1e-3, 1), 1e-7, "d1");
    ExpectRow(val, 2, 3, splref::CentralDiff(f, t, 1e-3, 2), 1e-5, "d2");
    ExpectRow(val, 3, 3, splref::CentralDiff(f, t, 1e-3, 3), 1e-4, "d3");
  }
}

// A periodic uniform cubic whose last three control points repeat the
// first three closes with continuous point, tangent and curvature.
TEST(BsplineCurve, PeriodicKnotVectorCloses) {
  Curve c;
  c.m = 3;
  c.nsgm = 5;
  c.unimlt = 1;
  c.brk = {0, 1, 2, 3, 4, 5};
  c.knot = {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  const Vec q = {0, 0, 0, 2, 1, 0, 3, 3, 1, 1, 4, 0, -1, 2, -1};
  c.cp = q;
  c.cp.insert(c.cp.end(), q.begin(), q.begin() + 9);
  Vec start, end;
  ASSERT_EQ(Eval(c, 0.0, 2, 1, YNO, &start), 0);
  ASSERT_EQ(Eval(c, 5.0, 2, -1, YNO, &end), 0);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(start[i], end[i], 1e-12) << i;
  // The uniform cubic's point at a knot: (Q0 + 4 Q1 + Q2) / 6.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(start[k], (q[k] + 4 * q[3 + k] + q[6 + k]) / 6.0, 1e-12);
  // The knot vector that the layer builds is the one used here.
  Vec knot(12);
  int n = 0;
  ASSERT_EQ(zbbs91(3, 5, YPERIODIC, 1, c.brk.data(), nullptr, 12, knot.data(), &n), 0);
  EXPECT_EQ(knot, c.knot);
}

TEST(BsplineCurve, BadCounts) {
  Curve c = NonUniformCubic();
  Vec val;
  c.nsgm = 0;
  EXPECT_EQ(Eval(c, 1.0, 1, 1, YNO, &val), -1);
  c = NonUniformCubic();
  c.unimlt = -1;
  EXPECT_EQ(Eval(c, 1.0, 1, 1, YNO, &val), -1);
  c = NonUniformCubic();
  EXPECT_EQ(Eval(c, 1.0, -1, 1, YNO, &val), -1);
}

TEST(BsplineCurve, DegenerateSpan) {
  const Curve c = NonUniformCubic();
  Vec val(9), work(12);
  // Knot index 6 ends the empty span [1.5, 1.5].
  EXPECT_EQ(zsDeBoorSpan(3, 3, YNRAT, YNO, c.cp.data(), c.knot.data(), 1.5, 2, 6, YNO, val.data(),
                         work.data()),
            -2);
}

// Both variants of the span evaluation give the same values anywhere in
// the span (the middle takes the right one).
TEST(SpanEvaluation, BothVariantsAgree) {
  const Curve c = NonUniformCubic();
  const int k = 8;  // span [2.0, 3.6]
  for (double t : {2.0, 2.3, 2.8, 2.8000000001, 3.3, 3.6}) {
    const Vec want = splref::Curve(c.knot, 3, c.cp, 3, k, 1, t);
    Vec pts(c.cp.begin() + 3 * (k - 4), c.cp.begin() + 3 * k);
    Vec val(12);
    zsDeBoorDer(3, 3, c.knot.data() + (k - 4), t, 3, pts.data(), val.data());
    ExpectRow(val, 1, 3, want, 1e-10, "span");
    ExpectRow(val, 0, 3, splref::Curve(c.knot, 3, c.cp, 3, k, 0, t), 1e-12, "span");
  }
  // zsBezDer at and around u = 0.5.
  const Vec seg = {0, 0, 0, 1, 3, 0, 4, 3, 1, 5, -1, 2};
  for (double u : {0.0, 0.25, 0.4999999, 0.5, 0.75, 1.0, -0.5, 1.5}) {
    Vec pts = seg;
    Vec val(15);
    zsBezDer(3, 3, u, 4, pts.data(), val.data());
    for (int d = 0; d <= 3; ++d) {
      Vec want(3, 0.0);
      for (int i = 0; i <= 3; ++i) {
        for (int c2 = 0; c2 < 3; ++c2) want[c2] += splref::Bern(3, i, d, u) * seg[3 * i + c2];
      }
      ExpectRow(val, d, 3, want, 1e-11, "bezier");
    }
    ExpectRow(val, 4, 3, {0, 0, 0}, 0.0, "bezier above degree");
  }
}

// ---------------------------------------------------------------------------
// Rational curves
// ---------------------------------------------------------------------------

// The unit circle as four rational quadratic arcs (Cartesian points).
Curve Circle(bool bezier) {
  Curve c;
  c.dim = 4;
  c.m = 2;
  c.nsgm = 4;
  c.rat = YRAT;
  c.homo = YNO;
  c.brk = {0, 1, 2, 3, 4};
  const double h = std::sqrt(0.5);
  c.cp = {1, 0, 0, 1,   1, 1, 0, h,   0, 1, 0, 1,   -1, 1, 0, h,   -1, 0, 0, 1,
          -1, -1, 0, h, 0, -1, 0, 1,  1, -1, 0, h,  1, 0, 0, 1};
  c.knot = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
  if (bezier) {
    c.unimlt = 2;
  } else {
    c.unimlt = 0;
    c.mlt = {3, 2, 2, 2, 3};
  }
  return c;
}

TEST(RationalCurve, CircleByBothRoutes) {
  for (bool bezier : {true, false}) {
    const Curve c = Circle(bezier);
    for (double t = -0.2; t <= 4.2; t += 0.05) {
      Vec val;
      int seg = 0, knotno = 0;
      ASSERT_EQ(Eval(c, t, 2, -1, YNO, &val, &seg, &knotno), 0);
      const double x = val[0], y = val[1];
      // The extrapolated arcs stay on the circle too: the conic is the circle.
      EXPECT_NEAR(x * x + y * y, 1.0, 1e-12) << t;
      // The tangent is perpendicular to the radius; the point and its
      // derivatives are those of the reference's quotient.
      EXPECT_NEAR(x * val[4] + y * val[5], 0.0, 1e-12) << t;
      const int span = RefSpan(c, t, -1);
      EXPECT_EQ(knotno, span);
      auto f = [&](double s) { return splref::RatCurve(c.knot, 2, c.cp, span, s); };
      ExpectRow(val, 0, 4, f(t), 1e-12, "point");
      Vec d1 = splref::CentralDiff(f, t, 1e-3, 1);
      Vec d2 = splref::CentralDiff(f, t, 1e-3, 2);
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(val[4 + k], d1[k], 1e-8) << t;
        EXPECT_NEAR(val[8 + k], d2[k], 1e-6) << t;
      }
    }
  }
}

// A rational cubic on non-uniform knots: both weight forms, homogeneous
// and Cartesian results, derivatives beyond the degree.
TEST(RationalCurve, WeightFormsAndOrders) {
  Curve c = NonUniformCubic();
  c.dim = 4;
  c.rat = YRAT;
  const double w[] = {1.0, 0.5, 2.0, 1.5, 0.8, 1.2, 3.0, 1.0};
  Vec cart;
  for (int i = 0; i < 8; ++i) {
    for (int k = 0; k < 3; ++k) cart.push_back(NonUniformCubic().cp[3 * i + k]);
    cart.push_back(w[i]);
  }
  Vec homog(cart.size());
  ASSERT_EQ(zbbs92(0, 4, 8, cart.data(), homog.data()), 0);
  Curve ch = c;
  ch.cp = homog;
  ch.homo = YYES;
  c.cp = cart;
  c.homo = YNO;
  for (double t : {0.1, 0.7, 1.2, 1.5, 2.4, 3.5}) {
    const int span = RefSpan(c, t, 1);
    auto f = [&](double s) { return splref::RatCurve(c.knot, 3, cart, span, s); };
    Vec a, b, hom;
    ASSERT_EQ(Eval(c, t, 5, 1, YNO, &a), 0);
    ASSERT_EQ(Eval(ch, t, 5, 1, YNO, &b), 0);
    ASSERT_EQ(Eval(c, t, 5, 1, YYES, &hom), 0);
    for (int i = 0; i < 24; ++i) EXPECT_NEAR(a[i], b[i], 1e-9 * (1 + std::fabs(a[i])));
    ExpectRow(a, 0, 4, f(t), 1e-12, "point");
    ExpectRow(a, 1, 4, splref::CentralDiff(f, t, 1e-3, 1), 1e-6, "d1");
    ExpectRow(a, 2, 4, splref::CentralDiff(f, t, 1e-3, 2), 1e-4, "d2");
    ExpectRowRel(a, 3, 4, splref::CentralDiff(f, t, 1e-3, 3), 1e-3, "d3");
    // Orders above the degree do not vanish once the weight is divided out.
    double above = 0;
    for (int k = 0; k < 3; ++k) above += std::fabs(a[16 + k]);
    EXPECT_GT(above, 1e-6);
    // Homogeneous rows: the non-rational curve of the premultiplied points.
    for (int k = 0; k <= 3; ++k) {
      ExpectRow(hom, k, 4, splref::Curve(c.knot, 3, homog, 4, span, k, t), 1e-8, "homogeneous");
    }
    ExpectRow(hom, 4, 4, {0, 0, 0, 0}, 0.0, "homogeneous above degree");
    // The weight column keeps the weight function's derivatives.
    for (int k = 0; k <= 3; ++k) EXPECT_NEAR(a[4 * k + 3], hom[4 * k + 3], 1e-12);
  }
}

TEST(RationalCurve, ZeroWeightAtThePoint) {
  // Weights 1, -1, 1: w(1/2) = 0.
  const double cp[] = {0, 0, 0, 1, 1, 1, 0, -1, 2, 0, 0, 1};
  const double brk[] = {0, 1};
  double val[12], work[12];
  int seg = 0;
  EXPECT_EQ(zsBezCrvVal(4, 2, 1, YRAT, YNO, cp, brk, 0.5, 2, 1, YNO, &seg, val, work), -3);
  EXPECT_EQ(zsBezCrvVal(4, 2, 1, YRAT, YNO, cp, brk, 0.5, 2, 1, YYES, &seg, val, work), 0);
  // Homogeneous rows: w = 1/4 - 1/2 + 1/4, w x = -1/2 + 2/4, w y = -1/2.
  EXPECT_NEAR(val[3], 0.0, 1e-15);
  EXPECT_NEAR(val[0], 0.0, 1e-15);
  EXPECT_NEAR(val[1], -0.5, 1e-15);
  EXPECT_EQ(zsBezCrvVal(4, 2, 1, YRAT, YNO, cp, brk, 0.25, 2, 1, YNO, &seg, val, work), 0);
}

TEST(RationalCurve, WeightConversions) {
  const double pts[] = {2, 4, 6, 2, 1, 1, 1, 0, 3, 6, 9, 3};
  double mul[12], div[12];
  ASSERT_EQ(zbbs92(1, 4, 3, pts, mul), 0);
  const double want_mul[] = {4, 8, 12, 2, 1, 1, 1, 0, 9, 18, 27, 3};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(mul[i], want_mul[i]);
  ASSERT_EQ(zbbs92(0, 4, 3, pts, mul), 0);
  EXPECT_EQ(mul[4], 0.0);  // mode 0 multiplies also by a zero weight
  ASSERT_EQ(zbbs93(4, 3, pts, div), 0);
  const double want_div[] = {1, 2, 3, 2, 1, 1, 1, 0, 1, 2, 3, 3};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(div[i], want_div[i]);
  // In place, and under the kernel base's names.
  double inplace[12];
  std::copy(pts, pts + 12, inplace);
  ASSERT_EQ(zsRatMulW(1, 4, 3, inplace, inplace), 0);
  ASSERT_EQ(zsRatDivW(4, 3, inplace, inplace), 0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(inplace[i], pts[i]);
  double untouched[12] = {};
  EXPECT_EQ(zbbs92(2, 4, 3, pts, untouched), -1);
  EXPECT_EQ(zbbs92(0, 0, 3, pts, untouched), -1);
  EXPECT_EQ(zbbs93(0, 3, pts, untouched), -1);
  for (double d : untouched) EXPECT_EQ(d, 0.0);
  // Quotient rule refuses a zero weight and writes nothing.
  const double src[] = {1, 2, 3, 0, 1, 1, 1, 1};
  double dst[8] = {};
  std::int32_t binom[2];
  EXPECT_EQ(zsRatDivDer(4, 1, src, dst, binom), -1);
  for (double d : dst) EXPECT_EQ(d, 0.0);
}

// ---------------------------------------------------------------------------
// Bezier-segmented curves
// ---------------------------------------------------------------------------

// A non-rational Bezier-segmented curve of degree m over the breaks.
struct BezCurve {
  int m;
  Vec brk;
  Vec cp;  // 3 doubles per point
  int nsgm() const { return static_cast<int>(brk.size()) - 1; }
};

BezCurve MakeBez(int m, Vec brk) {
  BezCurve b{m, brk, {}};
  const int ncp = m * b.nsgm() + 1;
  for (int i = 0; i < ncp; ++i) {
    b.cp.push_back(std::cos(0.9 * i) + i);
    b.cp.push_back(std::sin(1.3 * i) * 3);
    b.cp.push_back(0.2 * i - 0.05 * i * i);
  }
  return b;
}

// Derivative d in t of segment s (from 0) of b at t, from Bernstein.
Vec BernSeg(const BezCurve& b, int s, int d, double t) {
  const double span = b.brk[s + 1] - b.brk[s];
  const double u = (t - b.brk[s]) / span;
  Vec out(3, 0.0);
  for (int i = 0; i <= b.m; ++i) {
    const double f = splref::Bern(b.m, i, d, u) / std::pow(span, d);
    for (int c = 0; c < 3; ++c) out[c] += f * b.cp[3 * (b.m * s + i) + c];
  }
  return out;
}

TEST(BezierCurve, AllRoutesAgreeWithBernstein) {
  for (int m : {1, 2, 3, 4, 5, 9}) {
    const BezCurve b = MakeBez(m, {0.0, 0.4, 1.4, 1.9, 3.0});
    const int nsgm = b.nsgm();
    for (double t : {-0.2, 0.0, 0.1, 0.4, 0.9, 1.4, 1.65, 2.5, 3.0, 3.3}) {
      for (int rl : {1, -1}) {
        int seg = 0;
        zsBrkSpan(nsgm, b.brk.data(), t, rl, &seg);
        const int nder = m + 1;
        Vec v3((nder + 1) * 3, -1), vg((nder + 1) * 3, -1), vc((nder + 1) * 3, -1);
        Vec work((nder + 2) * 3);
        int seg_out = 0, knotno = 0;
        ASSERT_EQ(zvfc00(3, m, nsgm, b.cp.data(), b.brk.data(), 0, nder, t, rl, v3.data()), 0);
        ASSERT_EQ(zsBezCrvVal(3, m, nsgm, YNRAT, YNO, b.cp.data(), b.brk.data(), t, nder, rl, YNO,
                              &seg_out, vg.data(), work.data()),
                  0);
        EXPECT_EQ(seg_out, seg);
        ASSERT_EQ(zsCrvEval(3, m, m * nsgm + 1, nsgm, YNRAT, YNO, m, b.cp.data(), b.brk.data(),
                            nullptr, nullptr, t, nder, rl, YNO, &seg_out, &knotno, vc.data(),
                            work.data()),
                  0);
        EXPECT_EQ(knotno, m * seg + 1);  // without a knot vector
        for (int d = 0; d <= m; ++d) {
          const Vec want = BernSeg(b, seg - 1, d, t);
          // High orders of degree 9 lose digits to the differences.
          const double rel = d <= 5 ? 1e-11 : 1e-9;
          ExpectRowRel(v3, d, 3, want, rel, "zvfc00");
          ExpectRowRel(vg, d, 3, want, rel, "zsBezCrvVal");
          ExpectRowRel(vc, d, 3, want, rel, "zsCrvEval");
        }
        ExpectRow(v3, m + 1, 3, {0, 0, 0}, 0.0, "above degree");
        // The kernel base's name for zvfc00.
        Vec alias((nder + 1) * 3);
        ASSERT_EQ(zsBezCrvVal3(3, m, nsgm, b.cp.data(), b.brk.data(), 0, nder, t, rl, alias.data()), 0);
        EXPECT_EQ(alias, v3);
      }
    }
  }
}

TEST(BezierCurve, BreakPointSides) {
  // A cubic with a corner at the break 1.0: rl 1 takes u = 0 of segment 2,
  // rl -1 takes u = 1 of segment 1.
  BezCurve b = MakeBez(3, {0.0, 1.0, 3.0});
  double right[6], left[6];
  ASSERT_EQ(zvfc00(3, 3, 2, b.cp.data(), b.brk.data(), 0, 1, 1.0, 1, right), 0);
  ASSERT_EQ(zvfc00(3, 3, 2, b.cp.data(), b.brk.data(), 0, 1, 1.0, -1, left), 0);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(right[c], b.cp[9 + c], 1e-12);
    EXPECT_NEAR(left[c], b.cp[9 + c], 1e-12);
    EXPECT_NEAR(right[3 + c], 3 * (b.cp[12 + c] - b.cp[9 + c]) / 2.0, 1e-12);
    EXPECT_NEAR(left[3 + c], 3 * (b.cp[9 + c] - b.cp[6 + c]) / 1.0, 1e-12);
  }
  int s = -1;
  zvfc00_01(2, b.brk.data(), 1, 1.0, &s);
  EXPECT_EQ(s, 1);
  zvfc00_01(2, b.brk.data(), -1, 1.0, &s);
  EXPECT_EQ(s, 0);
  zvfc00_01(2, b.brk.data(), 1, -4.0, &s);
  EXPECT_EQ(s, 0);
  zvfc00_01(2, b.brk.data(), -1, 9.0, &s);
  EXPECT_EQ(s, 1);
}

TEST(BezierCurve, PeriodicWrap) {
  for (int m : {3, 4}) {
    const BezCurve b = MakeBez(m, {0, 1, 2, 3, 4});
    auto eval = [&](double t, int periodic) {
      Vec v(9);
      EXPECT_EQ(zvfc00(3, m, 4, b.cp.data(), b.brk.data(), periodic, 2, t, -1, v.data()), 0);
      return v;
    };
    const Vec at1 = eval(1.0, 0), at3 = eval(3.0, 0), at4 = eval(4.0, 0), at2_5 = eval(2.5, 0);
    const Vec w5 = eval(5.0, 1), wm1 = eval(-1.0, 1), w4 = eval(4.0, 1), w14_5 = eval(14.5, 1);
    for (int i = 0; i < 9; ++i) {
      EXPECT_NEAR(w5[i], at1[i], 1e-12);
      EXPECT_NEAR(wm1[i], at3[i], 1e-12);
      EXPECT_EQ(w4[i], at4[i]);  // the end itself is not wrapped
      EXPECT_NEAR(w14_5[i], at2_5[i], 1e-9);
    }
  }
}

TEST(BezierCurve, ShortSegmentAndArguments) {
  BezCurve b = MakeBez(3, {0.0, 1.0, 1.0 + 1e-11, 2.0});
  double v[9];
  ASSERT_EQ(zvfc00(3, 3, 3, b.cp.data(), b.brk.data(), 0, 2, 1.0 + 5e-12, 1, v), 0);
  // Segment 2 at its start, derivatives in its local parameter.
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(v[c], b.cp[9 + c], 1e-12);
    EXPECT_NEAR(v[3 + c], 3 * (b.cp[12 + c] - b.cp[9 + c]), 1e-12);
  }
  EXPECT_EQ(zvfc00(3, 3, 3, b.cp.data(), b.brk.data(), 0, -1, 0.5, 1, v), -1);
  EXPECT_EQ(zvfc00(3, 3, 3, b.cp.data(), b.brk.data(), 2, 1, 0.5, 1, v), -2);
  EXPECT_EQ(zvfc00(3, 3, 3, b.cp.data(), b.brk.data(), 0, 1, 0.5, 0, v), -3);
  EXPECT_EQ(zvfc00(3, 3, 0, b.cp.data(), b.brk.data(), 0, 1, 0.5, 1, v), -1);
  double work[12];
  int seg = 0;
  EXPECT_EQ(zsBezCrvVal(3, 0, 3, YNRAT, YNO, b.cp.data(), b.brk.data(), 0.5, 1, 1, YNO, &seg, v, work), -1);
  EXPECT_EQ(zsBezCrvVal(3, 3, 3, YNRAT, YNO, b.cp.data(), b.brk.data(), 0.5, -1, 1, YNO, &seg, v, work), -1);
  // The segment of zero length between two equal breaks.
  const double dup[] = {0.0, 1.0, 1.0, 2.0};
  EXPECT_EQ(zsBezSpanVal(3, 3, YNRAT, YNO, b.cp.data(), dup, 1.0, 1, 2, YNO, v, work), -2);
}

TEST(BezierCurve, DimensionTwoHasZeroZ) {
  // Both the cubic power-form road and the general one.
  for (int m : {3, 5}) {
    const BezCurve b = MakeBez(m, {0, 1, 2});
    double v[12];
    ASSERT_EQ(zvfc00(2, m, 2, b.cp.data(), b.brk.data(), 0, 3, 0.7, 1, v), 0);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(v[3 * r + 2], 0.0);
  }
}

// ---------------------------------------------------------------------------
// Lines and conics
// ---------------------------------------------------------------------------

TEST(Conics, Line) {
  const double p[] = {1, 2, 3}, d[] = {0.5, -1, 2};
  double v[12];
  for (double& x : v) x = 99;
  ASSERT_EQ(zvLinVal(3, p, d, 2.0, 3, v), 0);
  const double want[] = {2, 0, 7, 0.5, -1, 2, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(v[i], want[i]);
  ASSERT_EQ(zvLinVal(2, p, d, 2.0, 1, v), 0);
  EXPECT_EQ(v[2], 0.0);
  EXPECT_EQ(v[5], 0.0);
  EXPECT_EQ(zvLinVal(3, p, d, 2.0, -1, v), -1);
}

TEST(Conics, CircleAndEllipseClosedForm) {
  const double c[] = {1, -2, 0.5};
  const double bx[] = {0.6, 0.8, 0};
  const double by[] = {-0.8, 0.6, 0};
  const double a = 3.0, b = 1.5;
  for (double t : {0.0, 0.4, 2.0, -5.0, 100.0}) {
    double v[21];
    ASSERT_EQ(zvElpVal(3, c, bx, a, b, by, t, 6, v), 0);
    for (int k = 0; k < 3; ++k) {
      const double A = a * bx[k], B = b * by[k];
      EXPECT_NEAR(v[k], c[k] + A * std::cos(t) + B * std::sin(t), 1e-12);
      EXPECT_NEAR(v[3 + k], -A * std::sin(t) + B * std::cos(t), 1e-12);
      EXPECT_NEAR(v[6 + k], -A * std::cos(t) - B * std::sin(t), 1e-12);
      EXPECT_NEAR(v[9 + k], A * std::sin(t) - B * std::cos(t), 1e-12);
      EXPECT_NEAR(v[12 + k], A * std::cos(t) + B * std::sin(t), 1e-12);
      EXPECT_EQ(v[15 + k], v[3 + k]);  // row 5 repeats row 1
      EXPECT_EQ(v[18 + k], v[6 + k]);  // row 6 repeats row 2
    }
    double cv[21], ev[21];
    ASSERT_EQ(zvCirVal(3, c, bx, a, by, t, 6, cv), 0);
    ASSERT_EQ(zvElpVal(3, c, bx, a, a, by, t, 6, ev), 0);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(cv[i], ev[i]);
  }
  double v[6];
  EXPECT_EQ(zvCirVal(3, c, bx, a, by, 0.0, -1, v), -1);
  EXPECT_EQ(zvElpVal(3, c, bx, a, b, by, 0.0, -1, v), -1);
}

TEST(Conics, LargeAngles) {
  const double c[] = {0, 0, 0}, bx[] = {1, 0, 0}, by[] = {0, 1, 0};
  double v[6], w[6];
  ASSERT_EQ(zvCirVal(3, c, bx, 2.0, by, 1e9, 1, v), 0);
  const double r = std::fmod(1e9, 2 * std::numbers::pi);
  ASSERT_EQ(zvCirVal(3, c, bx, 2.0, by, r, 1, w), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], w[i]);
  ASSERT_EQ(zvCirVal(3, c, bx, 2.0, by, 2e15, 1, v), 0);
  const double at0[] = {2, 0, 0, 0, 2, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], at0[i]);
  ASSERT_EQ(zvCirVal(3, c, bx, 2.0, by, -2e15, 1, v), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], at0[i]);
  // Dimension 2: z is 0 whatever the base vectors hold.
  const double bz[] = {0, 0, 1};
  ASSERT_EQ(zvCirVal(2, c, bz, 2.0, bz, 0.3, 1, v), 0);
  EXPECT_EQ(v[2], 0.0);
  EXPECT_EQ(v[5], 0.0);
}

// ---------------------------------------------------------------------------
// Curvature
// ---------------------------------------------------------------------------

TEST(Curvature, ParabolaLineAndCusp) {
  // y = x^2 as a quadratic Bezier: curvature 2 and normal +y at the vertex.
  const double parab[] = {-1, 1, 0, 0, -1, 0, 1, 1, 0};
  const double brk[] = {0, 1};
  double cur = -1, nrm[3];
  ASSERT_EQ(zvfc01(2, 2, 1, parab, brk, 0, 0.5, 1, 1e-16, 1e-16, &cur, nrm), 0);
  EXPECT_NEAR(cur, 2.0, 1e-12);
  EXPECT_NEAR(nrm[0], 0.0, 1e-12);
  EXPECT_NEAR(nrm[1], 1.0, 1e-12);
  EXPECT_EQ(nrm[2], 0.0);
  // At x = 1/2 (u = 3/4): k = 2 / (1 + 4 x^2)^(3/2).
  ASSERT_EQ(zvfc01(3, 2, 1, parab, brk, 0, 0.75, 1, 1e-16, 1e-16, &cur, nrm), 0);
  EXPECT_NEAR(cur, 2.0 / std::pow(2.0, 1.5), 1e-12);
  EXPECT_NEAR(nrm[0] * 1.0 + nrm[1] * 1.0, 0.0, 1e-12);  // normal to the tangent (1, 1)

  // A straight segment: curvature 0, normal by the perpendicular rule.
  const double line[] = {0, 0, 0, 1, 2, 0, 2, 4, 0};
  ASSERT_EQ(zvfc01(3, 2, 1, line, brk, 0, 0.3, 1, 1e-16, 1e-16, &cur, nrm), 0);
  EXPECT_EQ(cur, 0.0);
  EXPECT_NEAR(nrm[0], 2 / std::sqrt(5.0), 1e-12);
  EXPECT_NEAR(nrm[1], -1 / std::sqrt(5.0), 1e-12);

  // A vanishing first derivative: status 2, normal zero, curvature untouched.
  const double cusp[] = {0, 0, 0, 0, 0, 0, 1, 1, 0};
  cur = -5;
  ASSERT_EQ(zvfc01(3, 2, 1, cusp, brk, 0, 0.0, 1, 1e-16, 1e-16, &cur, nrm), 2);
  EXPECT_EQ(cur, -5);
  EXPECT_EQ(nrm[0], 0.0);
  EXPECT_EQ(nrm[1], 0.0);
  EXPECT_EQ(nrm[2], 0.0);

  EXPECT_EQ(zvfc01(4, 2, 1, parab, brk, 0, 0.5, 1, 1e-16, 1e-16, &cur, nrm), -1);
  EXPECT_EQ(zvfc01(3, 0, 1, parab, brk, 0, 0.5, 1, 1e-16, 1e-16, &cur, nrm), -2);
  EXPECT_EQ(zvfc01(3, 2, 1, parab, brk, 2, 0.5, 1, 1e-16, 1e-16, &cur, nrm), -4);
  EXPECT_EQ(zvfc01(3, 2, 1, parab, brk, 0, 0.5, 0, 1e-16, 1e-16, &cur, nrm), -5);
}

}  // namespace
