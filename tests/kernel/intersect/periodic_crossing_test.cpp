// Crossings of every pair of curve kinds through both entries (yxcc00 and
// the arrays of yxcc02, type 1), in both orders, in the plane and in space:
// segments, circles, ellipses, open free curves and periodic free curves
// (simple or mixed inner knots, rational or not). Every curve is drawn in
// one plane; the reference works in that plane's coordinates on its own
// evaluation of each curve (closed forms, Cox-de Boor on the wrapped knot
// vector written here), samples both curves densely and refines every
// crossing chord pair by Newton.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/intersect/yintersect.h"
#include "tests/kernel/base/eval_test_support.h"
#include "tests/kernel/intersect/intersect_test_support.h"

namespace {

using xtest::V3;
using P2 = std::array<double, 2>;
using ctest::FromPtr;

double kTol[2] = {1e-6, 1e-4};
const double kMakeTol[2] = {1e-9, 1e-9};

// The plane of a case: origin and two orthonormal axes (the xy plane for
// the plane cases).
struct Frame {
  V3 o, ex, ey;
  V3 At(const P2& p) const {
    return {o[0] + p[0] * ex[0] + p[1] * ey[0], o[1] + p[0] * ex[1] + p[1] * ey[1],
            o[2] + p[0] * ex[2] + p[1] * ey[2]};
  }
  V3 Dir(const P2& d) const {
    return {d[0] * ex[0] + d[1] * ey[0], d[0] * ex[1] + d[1] * ey[1], d[0] * ex[2] + d[1] * ey[2]};
  }
  V3 Normal() const {
    return {ex[1] * ey[2] - ex[2] * ey[1], ex[2] * ey[0] - ex[0] * ey[2],
            ex[0] * ey[1] - ex[1] * ey[0]};
  }
  // Plane coordinates of a point and its distance off the plane.
  P2 Local(const double* p, double* off) const {
    const V3 d{p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    const V3 n = Normal();
    *off = std::fabs(d[0] * n[0] + d[1] * n[1] + d[2] * n[2]);
    return {d[0] * ex[0] + d[1] * ex[1] + d[2] * ex[2], d[0] * ey[0] + d[1] * ey[1] + d[2] * ey[2]};
  }
};

const Frame kFlat{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
// A tilted plane: ex and ey unit and perpendicular.
const Frame kTilted{{0.4, -0.3, 1.2},
                    {0.8, 0.0, 0.6},
                    {-0.36, 0.8, 0.48}};

// A free curve of the cases: degree, breaks, per-break multiplicities
// (ends 1 for a periodic curve), control points in plane coordinates and
// weights (empty: not rational). A periodic curve's last m points repeat
// its first m.
struct FreeDef {
  int m;
  std::vector<double> brk;
  std::vector<std::int32_t> mlt;
  std::vector<P2> cp;
  std::vector<double> w;
  bool periodic;
};

// Knot vector written from the breaks: clamped for an open curve; for a
// periodic one the knots of one period (ends once) extended by m knots on
// each side, shifted by the period.
std::vector<double> Knots(const FreeDef& f) {
  std::vector<double> in;
  const int n = static_cast<int>(f.brk.size()) - 1;
  for (int i = 0; i <= n; ++i) {
    const int k = (i == 0 || i == n) ? (f.periodic ? 1 : f.m + 1) : f.mlt[i];
    for (int j = 0; j < k; ++j) in.push_back(f.brk[i]);
  }
  if (!f.periodic) return in;
  const double per = f.brk[n] - f.brk[0];
  const int len = static_cast<int>(in.size());
  std::vector<double> out;
  for (int j = len - 1 - f.m; j < len - 1; ++j) out.push_back(in[j] - per);
  out.insert(out.end(), in.begin(), in.end());
  for (int j = 1; j <= f.m; ++j) out.push_back(in[j] + per);
  return out;
}

// One curve of a case: its kind name, its plane-coordinate point function
// over [t0, t1] and a maker of the kernel curve in a frame and dim.
struct Kind {
  std::string name;
  std::function<P2(double)> f;
  double t0, t1;
  std::function<YCrv*(const Frame&, int)> make;
};

P2 Rot(double a, const P2& p) {
  return {std::cos(a) * p[0] - std::sin(a) * p[1], std::sin(a) * p[0] + std::cos(a) * p[1]};
}

class PeriodicCrossingTest : public xtest::XccTest {
 protected:
  YCrv* MakeFree(const FreeDef& d, const Frame& fr, int dim) {
    std::vector<double> cp;
    for (const P2& p : d.cp) {
      const V3 q = fr.At(p);
      cp.insert(cp.end(), q.begin(), q.end());
    }
    const int nsgm = static_cast<int>(d.brk.size()) - 1;
    const int ncp = static_cast<int>(d.cp.size());
    YCrv* c = nullptr;
    const int st = d.w.empty()
                       ? ygfc01(dim, d.m, nsgm, d.brk.data(), d.mlt.data(), ncp, cp.data(),
                                d.periodic ? 1 : 0, kMakeTol, &c)
                       : ygfc02(dim, d.m, nsgm, d.brk.data(), d.mlt.data(), ncp, cp.data(),
                                d.w.data(), d.periodic ? 1 : 0, kMakeTol, &c);
    EXPECT_EQ(st, 0);
    return Keep(c);
  }

  Kind Free(const std::string& name, const FreeDef& d) {
    const std::vector<double> knots = Knots(d);
    std::vector<double> cp3;
    for (const P2& p : d.cp) cp3.insert(cp3.end(), {p[0], p[1], 0.0});
    auto f = [=](double t) {
      const evaltest::V3 r = evaltest::DeBoorRef(d.m, knots, cp3, d.w, t);
      return P2{r[0], r[1]};
    };
    return {name, f, d.brk.front(), d.brk.back(),
            [this, d](const Frame& fr, int dim) { return MakeFree(d, fr, dim); }};
  }

  std::vector<Kind> Kinds() {
    std::vector<Kind> k;
    {
      const P2 p{-2.6, -0.9}, u{0.9578262852, 0.2873478856};  // unit direction
      const double ts = -0.206, te = 5.2;
      k.push_back({"segment", [=](double t) { return P2{p[0] + t * u[0], p[1] + t * u[1]}; }, ts,
                   te, [=, this](const Frame& fr, int dim) {
                     const V3 q = fr.At(p), v = fr.Dir(u);
                     YCrv* c = nullptr;
                     EXPECT_EQ(ygln05(dim, q.data(), v.data(), ts, te, kMakeTol, &c), 0);
                     return Keep(c);
                   }});
    }
    {
      const P2 c{0.8, 0.3};
      const double r = 1.2;
      k.push_back({"circle",
                   [=](double t) { return P2{c[0] + r * std::cos(t), c[1] + r * std::sin(t)}; },
                   0.0, 2 * M_PI, [=, this](const Frame& fr, int dim) {
                     const V3 q = fr.At(c), n = fr.Normal();
                     YCrv* out = nullptr;
                     EXPECT_EQ(ygcl00(dim, q.data(), n.data(), r, kMakeTol, &out), 0);
                     return Keep(out);
                   }});
    }
    {
      const P2 c{-0.5, 0.2};
      const double a = 2.0, b = 0.8, rot = 0.3;
      k.push_back({"ellipse",
                   [=](double t) {
                     const P2 q = Rot(rot, {a * std::cos(t), b * std::sin(t)});
                     return P2{c[0] + q[0], c[1] + q[1]};
                   },
                   0.0, 2 * M_PI, [=, this](const Frame& fr, int dim) {
                     const V3 q = fr.At(c), bx = fr.Dir({std::cos(rot), std::sin(rot)});
                     const V3 n = fr.Normal();
                     YCrv* out = nullptr;
                     EXPECT_EQ(ygel00(dim, q.data(), bx.data(), a, b, n.data(), kMakeTol, &out), 0);
                     return Keep(out);
                   }});
    }
    // An open cubic wave across the others, simple knots.
    k.push_back(Free("open cubic", {3,
                                    {0, 1, 2.5, 3, 4},
                                    {4, 1, 1, 1, 4},
                                    {{-2.8, 1.4}, {-1.5, -1.6}, {-0.5, 2.0}, {0.4, -1.9},
                                     {1.2, 1.7}, {2.2, -1.2}, {2.9, 0.6}},
                                    {},
                                    false}));
    // Periodic rings, their first m points repeated at the end.
    auto ring = [](int n, int m, double r, P2 c, double wob, double ph) {
      std::vector<P2> cp;
      for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n + ph;
        const double rr = r * (1.0 + wob * std::cos(3 * a + 0.5));
        cp.push_back({c[0] + rr * std::cos(a), c[1] + rr * std::sin(a)});
      }
      for (int i = 0; i < m; ++i) cp.push_back(cp[i]);
      return cp;
    };
    // Cubic of 8 control points (5 free), simple knots.
    k.push_back(Free("periodic cubic", {3,
                                        {0, 1, 2, 3, 4, 5},
                                        {1, 1, 1, 1, 1, 1},
                                        ring(5, 3, 1.9, {0.1, 0.0}, 0.12, 0.2),
                                        {},
                                        true}));
    // Quartic with mixed inner knots (two double breaks), uneven spans:
    // inner 1 + 2 + 1 + 2 + 1 + 1 = 8, ncp = 8 + 5 = 13.
    k.push_back(Free("periodic quartic, mixed knots",
                     {4,
                      {0, 0.7, 1.5, 2.0, 3.1, 3.6, 4.4, 5.0},
                      {1, 1, 2, 1, 2, 1, 1, 1},
                      ring(9, 4, 1.4, {0.5, -0.4}, 0.15, 0.4),
                      {},
                      true}));
    // Rational quintic with simple knots, 15 control points (10 free).
    {
      FreeDef d{5, {}, {}, ring(10, 5, 1.75, {-0.3, 0.5}, 0.1, 0.1), {}, true};
      for (int i = 0; i <= 10; ++i) d.brk.push_back(0.5 * i);
      d.mlt.assign(11, 1);
      for (int i = 0; i < 10; ++i) d.w.push_back(1.0 + 0.6 * std::sin(1.3 * i));
      for (int i = 0; i < 5; ++i) d.w.push_back(d.w[i]);
      k.push_back(Free("rational periodic quintic", d));
    }
    return k;
  }
};

// Crossings of two plane curves: every pair of crossing sample chords,
// refined by Newton on a(t) = b(u) with central-difference derivatives;
// repeats within 1e-7 dropped.
std::vector<P2> Reference(const Kind& a, const Kind& b) {
  const int n = 600;
  std::vector<P2> pa(n + 1), pb(n + 1), out;
  auto ta = [&](int i) { return a.t0 + (a.t1 - a.t0) * i / n; };
  auto tb = [&](int i) { return b.t0 + (b.t1 - b.t0) * i / n; };
  for (int i = 0; i <= n; ++i) {
    pa[i] = a.f(ta(i));
    pb[i] = b.f(tb(i));
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double dx = pa[i + 1][0] - pa[i][0], dy = pa[i + 1][1] - pa[i][1];
      const double ex = pb[j + 1][0] - pb[j][0], ey = pb[j + 1][1] - pb[j][1];
      const double den = dx * ey - dy * ex;
      if (den == 0.0) continue;
      const double wx = pb[j][0] - pa[i][0], wy = pb[j][1] - pa[i][1];
      const double p = (wx * ey - wy * ex) / den, q = (wx * dy - wy * dx) / den;
      if (p < 0 || p >= 1 || q < 0 || q >= 1) continue;
      double t = ta(i) + p * (ta(i + 1) - ta(i)), u = tb(j) + q * (tb(j + 1) - tb(j));
      for (int it = 0; it < 30; ++it) {
        const double h = 1e-6;
        const P2 A = a.f(t), B = b.f(u);
        const P2 a1 = a.f(t + h), a0 = a.f(t - h), b1 = b.f(u + h), b0 = b.f(u - h);
        const double j11 = (a1[0] - a0[0]) / (2 * h), j21 = (a1[1] - a0[1]) / (2 * h);
        const double j12 = -(b1[0] - b0[0]) / (2 * h), j22 = -(b1[1] - b0[1]) / (2 * h);
        const double r0 = A[0] - B[0], r1 = A[1] - B[1];
        const double d = j11 * j22 - j12 * j21;
        if (d == 0.0) break;
        t = std::fmin(std::fmax(t - (r0 * j22 - r1 * j12) / d, a.t0), a.t1);
        u = std::fmin(std::fmax(u - (j11 * r1 - j21 * r0) / d, b.t0), b.t1);
      }
      const P2 X = a.f(t), Y = b.f(u);
      if (std::hypot(X[0] - Y[0], X[1] - Y[1]) > 1e-9) continue;
      bool dup = false;
      for (const P2& o : out) dup = dup || std::hypot(o[0] - X[0], o[1] - X[1]) < 1e-7;
      if (!dup) out.push_back(X);
    }
  return out;
}

// Every reference crossing found once, nothing else.
void ExpectSame(const std::vector<P2>& ref, const std::vector<P2>& got) {
  EXPECT_EQ(got.size(), ref.size());
  for (const P2& r : ref) {
    int hits = 0;
    for (const P2& g : got) hits += std::hypot(g[0] - r[0], g[1] - r[1]) < 1e-5 ? 1 : 0;
    EXPECT_EQ(hits, 1) << "crossing at " << r[0] << ", " << r[1];
  }
}

TEST_F(PeriodicCrossingTest, ReferenceCurvesAreTheKernelCurves) {
  // The reference's own evaluation and the kernel's agree on every kind,
  // so that the crossing checks below compare the same curves. Segments
  // and free curves share their parameter with the reference; a conic may
  // start elsewhere, so each of its points is looked up on a dense
  // polygon of the reference.
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.name);
    YCrv* c = k.make(kTilted, 3);
    ASSERT_NE(c, nullptr);
    const bool conic = c->bcrv_p->ctyp == YBCIRCLE || c->bcrv_p->ctyp == YBELLIPS;
    std::vector<P2> poly;
    if (conic)
      for (int j = 0; j <= 20000; ++j) poly.push_back(k.f(k.t0 + (k.t1 - k.t0) * j / 20000));
    for (int i = 0; i <= 200; ++i) {
      const double t = k.t0 + (k.t1 - k.t0) * i / 200;
      const V3 p = ctest::At(c, t);
      double off = 0;
      const P2 q = kTilted.Local(p.data(), &off);
      EXPECT_LT(off, 1e-12);
      if (!conic) {
        const P2 r = k.f(t);
        EXPECT_NEAR(std::hypot(q[0] - r[0], q[1] - r[1]), 0.0, 1e-12) << t;
      } else {
        double best = 1e30;
        for (const P2& r : poly) best = std::fmin(best, std::hypot(q[0] - r[0], q[1] - r[1]));
        EXPECT_LT(best, 1e-3) << t;
      }
    }
  }
}

TEST_F(PeriodicCrossingTest, EveryPairOfKindsInBothOrdersAndDims) {
  const std::vector<Kind> kinds = Kinds();
  struct Setting {
    const char* name;
    int dim;
    const Frame* fr;
  };
  const Setting settings[] = {{"plane", 2, &kFlat}, {"space", 3, &kTilted}};
  for (size_t i = 0; i < kinds.size(); ++i) {
    for (size_t j = 0; j < kinds.size(); ++j) {
      // A curve against itself lies along itself: no crossings to count.
      if (i == j) continue;
      const Kind& a = kinds[i];
      const Kind& b = kinds[j];
      const std::vector<P2> ref = Reference(a, b);
      ASSERT_FALSE(ref.empty()) << a.name << " / " << b.name;
      for (const Setting& s : settings) {
        SCOPED_TRACE(a.name + " x " + b.name + " in the " + s.name);
        YCrv* ca = a.make(*s.fr, s.dim);
        YCrv* cb = b.make(*s.fr, s.dim);
        ASSERT_TRUE(ca != nullptr && cb != nullptr);
        YHead* h = nullptr;
        ASSERT_EQ(yxcc00(s.dim, ca, cb, 0, nullptr, kTol, 100, &h), 0);
        std::vector<P2> got;
        const YChain* first = h->common_p->start_chain_p;
        for (const YChain* c = first; c != nullptr;) {
          const auto* d = static_cast<const YIccData*>(c->data_p_p);
          double off1 = 0, off2 = 0;
          got.push_back(s.fr->Local(d->point_p1->point, &off1));
          s.fr->Local(d->point_p2->point, &off2);
          EXPECT_LT(off1 + off2, 1e-6);
          c = c->next_p;
          if (c == first) break;
        }
        WmFreeCn(h);
        ExpectSame(ref, got);
        // The arrays, type 1, answer the same crossings.
        double p1[100][3], t1[100], p2[100][3], t2[100];
        int e1[100], e2[100], rf[100], n = 0;
        ASSERT_EQ(yxcc02(s.dim, ca, cb, 0, nullptr, 1, 1, kTol, 100, &n, p1, t1, e1, p2, t2, e2,
                         rf),
                  0);
        std::vector<P2> arr;
        for (int k = 0; k < n; ++k) {
          double off = 0;
          arr.push_back(s.fr->Local(p1[k], &off));
        }
        ExpectSame(ref, arr);
        Release(ca);
        Release(cb);
      }
    }
  }
}

// Knot vector of a periodic curve with end multiplicity mult[0] (=
// mult[n]): the breaks from b1 on with their multiplicities, continued a
// period on past the end; before them b0 taken mult[0] times, continued a
// period back below it; m + ncp + 1 knots in all.
std::vector<double> WrappedKnots(int m, const std::vector<double>& brk,
                                 const std::vector<std::int32_t>& mult, int ncp) {
  const int n = static_cast<int>(brk.size()) - 1;
  const double per = brk[n] - brk[0];
  std::vector<double> k(m + ncp + 1);
  int pos = m + 1;
  for (int pass = 0; pos < static_cast<int>(k.size()); ++pass)
    for (int i = 1; i <= n && pos < static_cast<int>(k.size()); ++i)
      for (int j = 0; j < mult[i] && pos < static_cast<int>(k.size()); ++j)
        k[pos++] = brk[i] + pass * per;
  pos = m;
  for (int j = 0; j < mult[0]; ++j) k[pos--] = brk[0];
  for (int pass = 1; pos >= 0; ++pass)
    for (int i = n - 1; i >= 0 && pos >= 0; --i)
      for (int j = 0; j < mult[i] && pos >= 0; ++j) k[pos--] = brk[i] - pass * per;
  return k;
}

// Crossings of a space curve with the segment p + s d, s in [s0, s1]: the
// distance of dense curve samples to the line, every local minimum below
// 0.05 refined by golden-section search, kept when the curve meets the
// line there within 1e-9 inside the segment's range.
std::vector<V3> LineCrossings(const std::function<V3(double)>& c, double t0, double t1,
                              const V3& p, const V3& d, double s0, double s1) {
  auto dist2 = [&](double t, double* s_out) {
    const V3 x = c(t);
    const V3 w{x[0] - p[0], x[1] - p[1], x[2] - p[2]};
    const double s = w[0] * d[0] + w[1] * d[1] + w[2] * d[2];
    if (s_out != nullptr) *s_out = s;
    const V3 r{w[0] - s * d[0], w[1] - s * d[1], w[2] - s * d[2]};
    return r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
  };
  const int n = 20000;
  std::vector<double> f(n + 1);
  for (int i = 0; i <= n; ++i) f[i] = dist2(t0 + (t1 - t0) * i / n, nullptr);
  std::vector<V3> out;
  for (int i = 1; i < n; ++i) {
    if (!(f[i] <= f[i - 1] && f[i] <= f[i + 1]) || f[i] > 0.0025) continue;
    double a = t0 + (t1 - t0) * (i - 1) / n, b = t0 + (t1 - t0) * (i + 1) / n;
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    for (int it = 0; it < 200 && b - a > 1e-15; ++it) {
      const double x1 = b - g * (b - a), x2 = a + g * (b - a);
      if (dist2(x1, nullptr) < dist2(x2, nullptr)) b = x2;
      else a = x1;
    }
    double s = 0;
    const double t = 0.5 * (a + b);
    if (dist2(t, &s) > 1e-18 || s < s0 || s > s1) continue;
    const V3 x = c(t);
    bool dup = false;
    for (const V3& o : out) dup = dup || std::hypot(std::hypot(o[0] - x[0], o[1] - x[1]), o[2] - x[2]) < 1e-7;
    if (!dup) out.push_back(x);
  }
  return out;
}

TEST_F(PeriodicCrossingTest, SpaceCurvesAgainstLinesThroughTheirPoints) {
  // Periodic space curves (not plane), each crossed by a horizontal
  // segment through one of its points; the crossing is found by both
  // entries in both orders.
  enum Weights { kPlain, kWeights, kHomogeneous };
  struct Case {
    const char* name;
    int m;
    Weights rat;
    std::vector<double> brk;
    std::vector<std::int32_t> mult;
    std::vector<V3> cp;
    std::vector<double> w;
    V3 pnt, dir;
  };
  const Case cases[] = {
      {"cubic, double breaks and ends, across a span", 3, kPlain,
       {0.87152965247142244, 1.4908916912293417, 2.4287601520100761, 2.9021196324490308, 3.5669042412909624, 3.8898861936545064, 5.0310022366668017, 6.0930532260758845, 7.0444721878654271, 7.857195026442553},
       {2, 1, 1, 1, 2, 2, 1, 2, 1, 2},
       {{1.7077943455851341, 0, 0.11683407819322211}, {1.5088535975126833, 0.79190745748041402, -0.13418707174063818}, {1.0410259721007802, 1.5081864944889261, 0.19789878320900003}, {0.20920980876459669, 1.7229977901253875, 0.17182278307883025}, {-0.59978722775963655, 1.581508943059903, 0.02284778363945732}, {-1.2989388202505485, 1.1507593785143748, 0.22468630537800835}, {-1.6769298151713556, 0.4133260772980446, -0.20635378379618935}, {-1.2484385776461997, -0.30771247274491637, 0.12010653734949284}, {-1.3701394760435379, -1.2138376552836776, 0.15906916447357247}, {-0.66012149064025682, -1.7405973195747586, 0.048892921946177892}, {0.21942612734770664, -1.8071367434845071, -0.27453405090197658}, {0.62585059940404653, -0.90670112647065371, 0.22149353649257963}, {1.2227361812689257, -0.64174145329553478, 0.22037477171559836}, {1.7077943455851341, 0, 0.11683407819322211}, {1.5088535975126833, 0.79190745748041402, -0.13418707174063818}},
       {},
       {-0.92326269478680734, -1.5787971927804738, 0.1337534797502595}, {-0.36519574658471077, 0.93093075289005023, 0}},
      {"rational cubic of three spans", 3, kWeights,
       {0.81600131821180222, 1.9286448597013675, 2.1582561207775588, 3.1245107673251655},
       {1, 1, 1, 1},
       {{1.7906193124725078, 0, 0.24854310947883962}, {-0.67886609940064735, 1.1758305756980256, 0.040800647376526222}, {-0.78217128208700559, -1.3547604007959806, -0.29534557586306287}, {1.7906193124725078, 0, 0.24854310947883962}, {-0.67886609940064735, 1.1758305756980256, 0.040800647376526222}, {-0.78217128208700559, -1.3547604007959806, -0.29534557586306287}},
       {0.82141895456866931, 1.2985376732961078, 0.56389400626380515, 0.82141895456866931, 1.2985376732961078, 0.56389400626380515},
       {1.1116511722060256, -1.1339040915291467, -0.054995147674968603}, {-0.86528110055461216, 0.50128696075501411, 0}},
      {"quintic of two spans, ends of four", 5, kPlain,
       {0.22069634727541954, 1.3052748262210634, 2.2854723439311524},
       {4, 1, 4},
       {{1.7492635633487166, 0, 0.21265408024230212}, {0.46524495318199538, 1.4318767331620985, 0.16529810858333868}, {-1.1912030676056591, 0.86545968810595675, 0.049749799494564192}, {-1.3338161589902628, -0.9690741640471856, 0.27216482573144285}, {0.34062414835504307, -1.0483333337566578, 0.12414483422972304}, {1.7492635633487166, 0, 0.21265408024230212}, {0.46524495318199538, 1.4318767331620985, 0.16529810858333868}},
       {},
       {0.85136881020216171, 1.3868862595073064, 0.19483276708695724}, {0.42756568475368328, -0.90398428372461981, 0}},
      {"homogeneous quintic, mixed breaks", 5, kHomogeneous,
       {0.23530786147886196, 0.77619306309107627, 1.6986837790920786, 2.5492817487965329, 2.9896260596939581, 3.4891308211630805, 4.0151616063818238, 4.6801056284887306, 5.8322873160865463, 6.7696191060618869, 7.1275465565133258},
       {4, 1, 4, 1, 2, 1, 1, 3, 3, 1, 4},
       {{1.2827343517755914, 0, 0.14021934058912397}, {1.5988493741344829, 0.49317971720853432, 0.27017317229388954}, {1.2665949666706255, 0.86354982645139211, 0.01238236690095793}, {0.73289781370108253, 0.91902478994086678, 0.13696362897252812}, {0.46872954044283621, 1.1943033913834744, -0.18653678716770231}, {0.10727231217631727, 1.431449525898377, -0.018934468449182517}, {-0.39965084845206705, 1.7509847741316826, 0.088129738099923458}, {-0.55848063020090755, 0.96731682655105788, 0.047275393439539633}, {-0.99454472290173623, 0.92280264604348627, -0.11367057398428713}, {-1.0587485472534621, 0.50986642805661087, -0.039502660868351636}, {-1.4316819820036111, 0.21579133799458916, 0.076021734091739818}, {-1.1609167372880598, -0.17498004388454358, -0.16032895267666294}, {-1.5887054093144251, -0.76508020188805281, 0.11076529720559776}, {-1.0433164157521169, -0.9680561637365247, -0.042302829287161954}, {-0.69406572165447011, -1.202157093697499, 0.28670733909371565}, {-0.41655921918918232, -1.8250651866485914, -0.1686326420573018}, {0.11230838175252797, -1.4986512041414009, -0.028698949978543786}, {0.47703399776899336, -1.2154628035657278, 0.22967487472314715}, {0.85553233896048786, -1.0728036206442566, 0.2541048830572285}, {1.1869960555467465, -0.80928020775282117, -0.29619464337029999}, {1.6410675515606372, -0.50620230028667024, 0.14294830569739317}, {1.2827343517755914, 0, 0.14021934058912397}, {1.5988493741344829, 0.49317971720853432, 0.27017317229388954}},
       {0.63615170610444105, 1.4067885513447287, 0.72884068949768999, 0.96394936715610791, 1.4705933268804863, 1.0474296942439163, 1.4044677768643838, 0.73631952734454975, 1.0655009530633852, 1.3124419073569391, 0.73471452488084132, 0.64408085269479309, 1.4565259758751772, 1.3244738887509724, 0.95387928446037784, 1.1949662933394367, 1.0522487387272186, 1.4635834860328742, 1.1506484448210308, 1.0711399767530831, 1.4882257347308354, 0.63615170610444105, 1.4067885513447287},
       {-0.33326584440749885, -1.6839690831381087, 0.2058739288410929}, {0.87874992156434684, 0.47728249009434054, 0}},
  };
  const double s0 = -0.206, s1 = 3.0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const int n = static_cast<int>(k.brk.size()) - 1;
    const int ncp = static_cast<int>(k.cp.size());
    std::vector<double> cp3, cp4;
    for (int i = 0; i < ncp; ++i) {
      const double wi = k.w.empty() ? 1.0 : k.w[i];
      cp3.insert(cp3.end(), {k.cp[i][0], k.cp[i][1], k.cp[i][2]});
      cp4.insert(cp4.end(), {k.cp[i][0] * wi, k.cp[i][1] * wi, k.cp[i][2] * wi, wi});
    }
    YCrv* c = nullptr;
    const int st = k.rat == kPlain ? ygfc01(3, k.m, n, k.brk.data(), k.mult.data(), ncp,
                                            cp3.data(), 1, kMakeTol, &c)
                   : k.rat == kWeights
                       ? ygfc02(3, k.m, n, k.brk.data(), k.mult.data(), ncp, cp3.data(),
                                k.w.data(), 1, kMakeTol, &c)
                       : ygfc03(3, k.m, n, k.brk.data(), k.mult.data(), ncp, cp4.data(), 1,
                                kMakeTol, &c);
    ASSERT_EQ(st, 0);
    Keep(c);
    const std::vector<double> knots = WrappedKnots(k.m, k.brk, k.mult, ncp);
    auto at = [&](double t) { return evaltest::DeBoorRef(k.m, knots, cp3, k.w, t); };
    for (int i = 0; i <= 100; ++i) {
      const double t = k.brk[0] + (k.brk[n] - k.brk[0]) * i / 100;
      const V3 r = at(t), q = ctest::At(c, t);
      ASSERT_LT(std::hypot(std::hypot(r[0] - q[0], r[1] - q[1]), r[2] - q[2]), 1e-12) << t;
    }
    const std::vector<V3> ref = LineCrossings(at, k.brk[0], k.brk[n], k.pnt, k.dir, s0, s1);
    ASSERT_FALSE(ref.empty());
    YCrv* l = SegT(3, k.pnt, k.dir, s0, s1);
    for (int order = 0; order < 2; ++order) {
      SCOPED_TRACE(order == 0 ? "curve first" : "segment first");
      YCrv* a = order == 0 ? c : l;
      YCrv* b = order == 0 ? l : c;
      YHead* h = nullptr;
      ASSERT_EQ(yxcc00(3, a, b, 0, nullptr, kTol, 100, &h), 0);
      std::vector<V3> got;
      const YChain* first = h->common_p->start_chain_p;
      for (const YChain* ch = first; ch != nullptr;) {
        const auto* d = static_cast<const YIccData*>(ch->data_p_p);
        got.push_back(FromPtr(d->point_p1->point));
        ch = ch->next_p;
        if (ch == first) break;
      }
      WmFreeCn(h);
      double p1[100][3], t1[100], p2[100][3], t2[100];
      int e1[100], e2[100], rf[100], num = 0;
      ASSERT_EQ(yxcc02(3, a, b, 0, nullptr, 1, 1, kTol, 100, &num, p1, t1, e1, p2, t2, e2, rf), 0);
      std::vector<V3> arr;
      for (int i = 0; i < num; ++i) arr.push_back(FromPtr(p1[i]));
      for (const auto* list : {&got, &arr}) {
        EXPECT_EQ(list->size(), ref.size());
        for (const V3& r : ref) {
          int hits = 0;
          for (const V3& g : *list)
            hits += std::hypot(std::hypot(g[0] - r[0], g[1] - r[1]), g[2] - r[2]) < 1e-5 ? 1 : 0;
          EXPECT_EQ(hits, 1) << "crossing at " << r[0] << ", " << r[1] << ", " << r[2];
        }
      }
    }
  }
}

}  // namespace
