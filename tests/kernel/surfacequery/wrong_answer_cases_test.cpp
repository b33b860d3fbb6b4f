// Queries that once answered plainly wrong with status 0, one row each, on
// the geometry that showed the fault: nearest points and feet on curves,
// global nearest points and inversion on free surfaces with simple knots,
// crossings of small conics, many-crossing pairs and collinear segments,
// close ranges and the seam of a periodic sub-surface.  Every row compares
// with a reference written out here: closed forms, dense sampling refined
// by golden-section search, a polyline crossing search, the brute-force
// nearest point of free_nearest_support.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysurface.h"
#include "kernel/curvequery/bounded_internal.h"
#include "kernel/curvequery/feet_internal.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/yfeet.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/intersect/close_ranges_internal.h"
#include "kernel/intersect/ycommon.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "tests/kernel/surfacequery/free_nearest_support.h"

namespace {

using freenear::V3;
using Curve = std::function<V3(double)>;
double kTol[2] = {1.0e-6, 1.0e-6};

double Dist(int dim, const V3& a, const V3& b) {
  double s = 0.0;
  for (int k = 0; k < dim; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
  return std::sqrt(s);
}

// Every local minimum (t, distance) of |f(t) - p| over t0..t1 in the
// first dim coordinates: dense samples, each sampled minimum (the ends
// included) refined by golden-section search between its neighbours.
std::vector<std::array<double, 2>> LocalMinima(const Curve& f, double t0, double t1,
                                               const V3& p, int dim, int n = 20000) {
  std::vector<double> d(n + 1);
  auto tt = [&](int i) { return t0 + (t1 - t0) * i / n; };
  for (int i = 0; i <= n; ++i) d[i] = Dist(dim, f(tt(i)), p);
  std::vector<std::array<double, 2>> out;
  for (int i = 0; i <= n; ++i) {
    if ((i > 0 && d[i - 1] < d[i]) || (i < n && d[i + 1] < d[i])) continue;
    double a = tt(std::max(i - 1, 0)), b = tt(std::min(i + 1, n));
    const double g = 0.6180339887498949;
    for (int k = 0; k < 80; ++k) {
      const double x1 = b - g * (b - a), x2 = a + g * (b - a);
      if (Dist(dim, f(x1), p) < Dist(dim, f(x2), p)) {
        b = x2;
      } else {
        a = x1;
      }
    }
    double t = 0.5 * (a + b), dt = Dist(dim, f(t), p);
    if (d[i] < dt) {
      t = tt(i);
      dt = d[i];
    }
    if (!out.empty() && std::fabs(out.back()[0] - t) < 1e-7) continue;
    out.push_back({t, dt});
  }
  return out;
}

double Nearest(const Curve& f, double t0, double t1, const V3& p, int dim) {
  double best = 1e300;
  for (const auto& m : LocalMinima(f, t0, t1, p, dim)) best = std::min(best, m[1]);
  return best;
}

// Crossings of two planar curves: the crossings of their dense polylines.
std::vector<std::array<double, 2>> Crossings(const Curve& a, double a0, double a1, const Curve& b,
                                             double b0, double b1, int n = 4000) {
  std::vector<V3> pa(n + 1), pb(n + 1);
  for (int i = 0; i <= n; ++i) {
    pa[i] = a(a0 + (a1 - a0) * i / n);
    pb[i] = b(b0 + (b1 - b0) * i / n);
  }
  std::vector<std::array<double, 2>> out;
  for (int i = 0; i < n; ++i) {
    const double ax = pa[i + 1][0] - pa[i][0], ay = pa[i + 1][1] - pa[i][1];
    for (int j = 0; j < n; ++j) {
      const double bx = pb[j + 1][0] - pb[j][0], by = pb[j + 1][1] - pb[j][1];
      const double den = ax * by - ay * bx;
      if (den == 0.0) continue;
      const double cx = pb[j][0] - pa[i][0], cy = pb[j][1] - pa[i][1];
      const double s = (cx * by - cy * bx) / den, u = (cx * ay - cy * ax) / den;
      if (s < 0.0 || s >= 1.0 || u < 0.0 || u >= 1.0) continue;
      out.push_back({pa[i][0] + s * ax, pa[i][1] + s * ay});
    }
  }
  return out;
}

// Points of a curve/curve crossing list.
std::vector<std::array<double, 2>> Listed(YHead* h) {
  std::vector<std::array<double, 2>> pts;
  if (h == nullptr || h->common_p->start_chain_p == nullptr) return pts;
  const YChain* first = h->common_p->start_chain_p;
  const YChain* c = first;
  do {
    const auto* d = static_cast<const YIccData*>(c->data_p_p);
    pts.push_back({d->point_p1->point[0], d->point_p1->point[1]});
    c = c->next_p;
  } while (c != first);
  return pts;
}

void ExpectSameCrossings(const std::vector<std::array<double, 2>>& ref, YHead* h) {
  const auto got = Listed(h);
  EXPECT_EQ(got.size(), ref.size());
  for (const auto& r : ref) {
    int hits = 0;
    for (const auto& g : got) hits += std::hypot(g[0] - r[0], g[1] - r[1]) < 1e-4 ? 1 : 0;
    EXPECT_EQ(hits, 1) << "crossing at " << r[0] << ", " << r[1];
  }
}

class WrongAnswerCasesTest : public evaltest::EvalTest {
 protected:
  // A free curve and its plain de Boor evaluation.
  YCrv* FreeCurve(const evaltest::FreeShape& s, Curve* ref) {
    const std::vector<double> kn = evaltest::ClampedKnots(s.m, s.brk, s.unimlt, s.mlt);
    std::vector<double> cp3, w;
    const int step = s.rat == YRAT ? 4 : 3;
    for (size_t i = 0; i < s.cp.size(); i += step) {
      const double wi = s.rat == YRAT ? s.cp[i + 3] : 1.0;
      for (int c = 0; c < 3; ++c) cp3.push_back(s.rat == YRAT && s.homo == YYES ? s.cp[i + c] / wi : s.cp[i + c]);
      if (s.rat == YRAT) w.push_back(wi);
    }
    const int m = s.m;
    *ref = [=](double t) { return evaltest::DeBoorRef(m, kn, cp3, w, t); };
    return Free(s);
  }
  YCrv* Hold(YCrv* c) {
    if (c != nullptr) crvs_.push_back(c);
    return c;
  }
  YSrf* Hold(YSrf* s) {
    if (s != nullptr) srfs_.push_back(s);
    return s;
  }
};

// Height field surfaces with simple inner knots: bicubic 20 x 20 segments
// and biquintic 3 x 3 segments, control points over a regular grid.
evaltest::FreeSrfShape SimpleKnotField(int deg, int nsgm, double size) {
  const freenear::Height h;
  evaltest::FreeSrfShape s;
  s.mu = s.mv = deg;
  s.unimltu = s.unimltv = 1;
  for (int i = 0; i <= nsgm; ++i) {
    s.brku.push_back(size * i / nsgm);
    s.brkv.push_back(size * i / nsgm);
  }
  s.nup = s.nvp = nsgm + deg;
  for (int j = 0; j < s.nvp; ++j) {
    for (int i = 0; i < s.nup; ++i) {
      const double x = size * i / (s.nup - 1), y = size * j / (s.nvp - 1);
      s.cp.insert(s.cp.end(), {x, y, 2.0 * h.F(0.6 * x, 0.6 * y)});
    }
  }
  return s;
}

// A wavy 7-segment uniform cubic in space.
evaltest::FreeShape SevenSegmentCubic() {
  evaltest::FreeShape s;
  s.unimlt = 1;
  s.brk = {0, 1, 2, 3, 4, 5, 6, 7};
  for (int i = 0; i < 10; ++i)
    s.cp.insert(s.cp.end(), {0.8 * i, 1.2 * std::sin(1.7 * i), 0.6 * std::cos(1.1 * i) + 0.3 * i});
  return s;
}

TEST_F(WrongAnswerCasesTest, EveryCaseAgainstItsReference) {
  const double w2 = std::sqrt(0.5);
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"rational quarter arc, point behind the centre: an end, not the middle",
       [&] {
         evaltest::FreeShape s;
         s.m = 2;
         s.unimlt = 2;
         s.rat = YRAT;
         s.brk = {0, 1};
         s.cp = {1, 0, 0, 1, 1, 1, 0, w2, 0, 1, 0, 1};
         Curve ref;
         YCrv* c = FreeCurve(s, &ref);
         for (const V3& p : {V3{-0.5, -0.5, 0}, V3{-3, -3, 1}, V3{-0.6, -0.2, 0}}) {
           const double want = std::min(Dist(3, p, {1, 0, 0}), Dist(3, p, {0, 1, 0}));
           ASSERT_NEAR(Nearest(ref, 0, 1, p, 3), want, 1e-9);
           double hp[3], t = -1, d = -1, dist = -1;
           int hst = -1, st = -1;
           ASSERT_EQ(ynpc10(3, p.data(), c->bcrv_p, kTol, hp, &t, &d, &hst), 0);
           EXPECT_NEAR(d, want, 1e-9);
           YHead* h = nullptr;
           ASSERT_EQ(ynpc00(3, p.data(), c, kTol, &dist, &st, &h), 0);
           EXPECT_NEAR(dist, want, 1e-9);
           WmFreeCn(h);
         }
       }},
      {"7-segment uniform cubic, point on the curve: distance 0 within a limit too",
       [&] {
         Curve ref;
         YCrv* c = FreeCurve(SevenSegmentCubic(), &ref);
         for (double t : {0.43, 2.5, 3.37, 4.91, 5.81, 6.96}) {
           const V3 p = ref(t);
           double dist = -1, tt = -1, xyz[3];
           int ends = -1, st = -1;
           ASSERT_EQ(ynpc00P0(p.data(), c, 1e100, kTol, &dist, &tt, xyz, &ends), 0) << t;
           EXPECT_LT(dist, 1e-6) << t;
           EXPECT_NEAR(tt, t, 1e-5);
           YHead* h = nullptr;
           ASSERT_EQ(ynpc00(3, p.data(), c, kTol, &dist, &st, &h), 0);
           EXPECT_LT(dist, 1e-6) << t;
           WmFreeCn(h);
         }
       }},
      {"two minima in one segment in the XY shadow, and every foot that is a minimum",
       [&] {
         // One cubic segment bending back (a U in the XY shadow) climbing
         // in z; points inside the U see both arms.
         evaltest::FreeShape s;
         s.brk = {0, 1};
         s.cp = {0, 2, 0, -0.2, -1.5, 1, 2.2, -1.5, 2, 2, 2, 3};
         Curve ref;
         YCrv* c = FreeCurve(s, &ref);
         for (const V3& p : {V3{1.0, 0.9, 5}, V3{0.8, 0.3, -2}, V3{1.3, 1.6, 0}, V3{1.05, -0.2, 4}}) {
           for (int dim : {2, 3}) {
             SCOPED_TRACE(testing::Message() << "dim " << dim << " point " << p[0] << ", " << p[1]);
             const auto mins = LocalMinima(ref, 0, 1, p, dim);
             double want = 1e300;
             for (const auto& m : mins) want = std::min(want, m[1]);
             double dist = -1;
             int st = -1;
             YHead* h = nullptr;
             c->bcrv_p->dim = dim;
             ASSERT_EQ(ynpc00(dim, p.data(), c, kTol, &dist, &st, &h), 0);
             EXPECT_NEAR(dist, want, 1e-7);
             WmFreeCn(h);
             const double zero[2] = {0, 0};
             h = nullptr;
             ASSERT_GE(yhpc00(dim, p.data(), c, 0, zero, kTol, 200, &h), 0);
             std::vector<double> feet;
             for (int i = 0; h != nullptr && i < h->common_p->num_data; ++i) {
               YPcData* datum = nullptr;
               ASSERT_EQ(ywponcvA2(h, i, &datum), 0);
               feet.push_back(datum->t);
             }
             if (h != nullptr) WmFreeCn(h);
             for (const auto& m : mins) {
               if (m[0] < 1e-4 || m[0] > 1 - 1e-4) continue;  // an end, not a foot
               bool found = false;
               for (double t : feet) found = found || std::fabs(t - m[0]) < 1e-5;
               EXPECT_TRUE(found) << "foot at t " << m[0];
             }
             c->bcrv_p->dim = 3;
           }
         }
       }},
      {"free surfaces with simple knots: the global nearest point and a start 1% away",
       [&] {
         struct Srf {
           evaltest::FreeSrfShape shape;
           int grid;
         };
         const Srf srfs[] = {{SimpleKnotField(3, 20, 20.0), 200}, {SimpleKnotField(5, 3, 3.0), 90}};
         for (const Srf& sf : srfs) {
           SCOPED_TRACE(testing::Message() << "degree " << sf.shape.mu);
           YSrf* s = FreeSurface(sf.shape);
           ASSERT_NE(s, nullptr);
           const freenear::RefSurface ref(sf.shape);
           const freenear::BruteNearest brute(ref, sf.grid, sf.grid);
           std::mt19937 rng(53u);
           std::uniform_real_distribution<double> uu(ref.U0(), ref.U1()), hh(std::log(0.5), std::log(700.0));
           int farther = 0, n = 0;
           for (int k = 0; k < 60; ++k, ++n) {
             const double u = uu(rng), v = uu(rng), e = 1e-6;
             const V3 q = ref.At(u, v);
             const V3 nrm = freenear::Cross(freenear::Sub(ref.At(std::min(u + e, ref.U1()), v), ref.At(std::max(u - e, ref.U0()), v)),
                                            freenear::Sub(ref.At(u, std::min(v + e, ref.V1())), ref.At(u, std::max(v - e, ref.V0()))));
             const double len = freenear::Norm(nrm), ht = std::exp(hh(rng));
             const V3 p{q[0] + ht * nrm[0] / len, q[1] + ht * nrm[1] / len, q[2] + ht * nrm[2] / len};
             const freenear::Foot f = brute.Near(p);
             double hp[3], huv[2], hd = -1;
             int hst = -1;
             ASSERT_EQ(ynps10(p.data(), s->bsrf_p, kTol, hp, huv, &hd, &hst), 0);
             EXPECT_GT(hd, f.dist - 1e-7);
             if (hd > f.dist + 1e-6 * std::max(1.0, f.dist)) ++farther;
             const double span = ref.U1() - ref.U0();
             const double iuv[2] = {std::clamp(f.u + 0.01 * span, ref.U0(), ref.U1()),
                                    std::clamp(f.v - 0.01 * span, ref.V0(), ref.V1())};
             ASSERT_EQ(ynps11(p.data(), s->bsrf_p, iuv, kTol, hp, huv, &hd, &hst), 0);
             EXPECT_NEAR(hd, f.dist, 1e-6 * std::max(1.0, f.dist)) << "from a start 1% away";
           }
           EXPECT_EQ(farther, 0) << "of " << n;
         }
       }},
      {"points on a simple-knot surface are inverted with status 0",
       [&] {
         const evaltest::FreeSrfShape shape = SimpleKnotField(3, 20, 20.0);
         YSrf* s = FreeSurface(shape);
         const freenear::RefSurface ref(shape);
         std::mt19937 rng(54u);
         std::uniform_real_distribution<double> uu(0.0, 20.0);
         for (int k = 0; k < 200; ++k) {
           const double u = uu(rng), v = uu(rng);
           const V3 p = ref.At(u, v);
           double uv[2], sp[3], d = -1;
           int uvio = -1;
           ASSERT_EQ(yvsp10(s->bsrf_p, p.data(), kTol, uv, sp, &d, &uvio), 0) << u << ", " << v;
           EXPECT_NEAR(uv[0], u, 1e-9);
           EXPECT_NEAR(uv[1], v, 1e-9);
           EXPECT_EQ(uvio, 0);
         }
       }},
      {"small conics cross: circle r 0.4 and a cubic, two ellipses",
       [&] {
         const double bez[12] = {-1.2, -0.7, 0, -0.283, -0.3, 0, 0.233, 0.42, 0, 1.1, 0.8, 0};
         evaltest::FreeShape s;
         s.dim = 2;
         s.brk = {0, 1};
         s.cp.assign(bez, bez + 12);
         Curve fref;
         YCrv* f = FreeCurve(s, &fref);
         YCrv* circ = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.4, YALL, 0, 0, 2);
         const Curve cref = [](double t) { return V3{0.4 * std::cos(t), 0.4 * std::sin(t), 0}; };
         const auto ref1 = Crossings(cref, 0, evaltest::k2Pi, fref, 0, 1);
         ASSERT_EQ(ref1.size(), 2u);
         YHead* h = nullptr;
         ASSERT_EQ(yxcc00(2, circ, f, 0, nullptr, kTol, 100, &h), 0);
         ExpectSameCrossings(ref1, h);
         WmFreeCn(h);
         YCrv* e1 = Ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.7, 0.44, YALL, 0, 0, 2);
         YCrv* e2 = Ellipse({0.9, 0.2, 0}, {1, 0, 0}, {0, 1, 0}, 0.7, 0.55, YALL, 0, 0, 2);
         const Curve r1 = [](double t) { return V3{1.7 * std::cos(t), 0.44 * std::sin(t), 0}; };
         const Curve r2 = [](double t) {
           return V3{0.9 + 0.7 * std::cos(t), 0.2 + 0.55 * std::sin(t), 0};
         };
         const auto ref2 = Crossings(r1, 0, evaltest::k2Pi, r2, 0, evaltest::k2Pi);
         ASSERT_EQ(ref2.size(), 2u);
         h = nullptr;
         ASSERT_EQ(yxcc00(2, e1, e2, 0, nullptr, kTol, 100, &h), 0);
         ExpectSameCrossings(ref2, h);
         WmFreeCn(h);
       }},
      {"many-crossing pairs with simple knots: every crossing",
       [&] {
         // A 50-segment cubic wave against a 40-segment flatter one: 19 to
         // 20 crossings by the amplitude of the second.
         for (double amp : {0.1, 0.25, 0.4}) {
           SCOPED_TRACE(amp);
           evaltest::FreeShape a, b;
           a.dim = b.dim = 2;
           a.unimlt = b.unimlt = 1;
           for (int i = 0; i <= 50; ++i) a.brk.push_back(i);
           for (int i = 0; i <= 40; ++i) b.brk.push_back(i);
           for (int i = 0; i < 53; ++i)
             a.cp.insert(a.cp.end(), {10.0 * i / 52, std::sin(2 * evaltest::kPi * 10.0 * i / 52 + 0.3), 0});
           for (int i = 0; i < 43; ++i)
             b.cp.insert(b.cp.end(), {-0.2 + 10.4 * i / 42, amp * std::cos(1.3 * i) + 0.05, 0});
           Curve ra, rb;
           YCrv* ca = FreeCurve(a, &ra);
           YCrv* cb = FreeCurve(b, &rb);
           const auto ref = Crossings(ra, 0, 50, rb, 0, 40, 6000);
           ASSERT_GE(ref.size(), 15u);
           YHead* h = nullptr;
           ASSERT_EQ(yxcc00(2, ca, cb, 0, nullptr, kTol, 100, &h), 0);
           ExpectSameCrossings(ref, h);
           WmFreeCn(h);
         }
       }},
      {"collinear 3D segments overlap",
       [&] {
         const double n = std::sqrt(1 + 1.37 * 1.37 + 1.89 * 1.89);
         const double u[3] = {1 / n, 1.37 / n, 1.89 / n}, o[3] = {0, 0, 0};
         const double b0[3] = {5 * u[0], 5 * u[1], 5 * u[2]};
         YCrv *a = nullptr, *b = nullptr;
         ASSERT_EQ(ygln05(3, o, u, 0, 10, kTol, &a), 0);
         ASSERT_EQ(ygln05(3, b0, u, 0, 10, kTol, &b), 0);
         Hold(a);
         Hold(b);
         YHead* h = nullptr;
         ASSERT_EQ(yxcc00(3, a, b, 0, nullptr, kTol, 10, &h), 0);
         const auto got = Listed(h);
         WmFreeCn(h);
         ASSERT_EQ(got.size(), 2u);
         std::vector<double> along;
         for (const auto& g : got) along.push_back(g[0] / u[0]);
         std::sort(along.begin(), along.end());
         EXPECT_NEAR(along[0], 5.0, 1e-6);
         EXPECT_NEAR(along[1], 10.0, 1e-6);
       }},
      {"close ranges of a straight cubic over a segment run to their ends",
       [&] {
         evaltest::FreeShape s;
         s.brk = {0, 1};
         s.cp = {1, 0.003, 0, 2.333, 0.003, 0, 3.667, 0.003, 0, 5, 0.003, 0};
         Curve ref;
         YCrv* f = FreeCurve(s, &ref);
         YCrv* seg = nullptr;
         const double o[3] = {0, 0, 0}, d[3] = {1, 0, 0};
         ASSERT_EQ(ygln05(3, o, d, 0, 6, kTol, &seg), 0);
         Hold(seg);
         double r1[8][2] = {}, r2[8][2] = {};
         int num = -1;
         ASSERT_EQ(ykcc05(3, f, seg, 0.01, kTol, 8, &num, r1, r2), 0);
         ASSERT_EQ(num, 1);
         EXPECT_NEAR(r1[0][0], 0.0, 1e-6);
         EXPECT_NEAR(r1[0][1], 1.0, 1e-6);
         // The x of the cubic at its range ends is where the segment's
         // range runs (the cubic's x is nearly linear in t).
         EXPECT_NEAR(r2[0][0], ref(0.0)[0], 1e-3);
         EXPECT_NEAR(r2[0][1], ref(1.0)[0], 1e-3);
       }},
      {"one period of a periodic tube from an inner break keeps the minimal net",
       [&] {
         const int nrun = 7, ncross = 3;
         std::vector<double> cp(3 * nrun * ncross);
         for (int c = 0; c < ncross; ++c)
           for (int r = 0; r < nrun; ++r) {
             const double a = evaltest::k2Pi * (r % 4) / 4 + 0.3, rad = 2.0 + 0.5 * c + 0.2 * (r % 2);
             double* p = cp.data() + 3 * (c * nrun + r);
             p[0] = rad * std::cos(a);
             p[1] = rad * std::sin(a);
             p[2] = 0.9 * c + 0.1 * (r % 4);
           }
         const double brun[5] = {0, 1, 2, 3, 4}, bcross[2] = {0, 1};
         const std::int32_t mrun[5] = {1, 1, 1, 1, 1}, mcross[2] = {3, 3};
         YSrf* tube = nullptr;
         ASSERT_EQ(ygfs01(3, 2, 4, 1, brun, bcross, mrun, mcross, nrun, ncross, cp.data(), 1, 0, 0, 0, 0, 4, 0, 1, kTol, &tube), 0);
         Hold(tube);
         ASSERT_EQ(tube->bsrf_p->srf_exp_p->formu, YPERIODIC);
         const double mn[2] = {1.0, 0.0}, mx[2] = {5.0, 1.0};
         YSrf* sub = nullptr;
         ASSERT_GE(ydsf10(tube, mn, mx, kTol, &sub), 0);
         Hold(sub);
         ASSERT_NE(sub, nullptr);
         const YSrfExp* e = sub->bsrf_p->srf_exp_p;
         EXPECT_EQ(e->formu, YPERIODIC);
         EXPECT_EQ(e->nup, 7);
         // Same shape: the sub-surface from its first break on is the
         // tube from u = 1 on.
         const double s0 = e->srf_bspl_ary_p->brku_p[0];
         for (double u : {0.0, 0.7, 1.9, 3.4}) {
           for (double v : {0.0, 0.4, 1.0}) {
             const double a[2] = {u + 1.0 > 4.0 ? u - 3.0 : u + 1.0, v}, b[2] = {s0 + u, v};
             double pa[3], pb[3], na[3], nb[3];
             ASSERT_EQ(yvsf00(tube->bsrf_p, a, 0, pa, na), 0);
             ASSERT_EQ(yvsf00(sub->bsrf_p, b, 0, pb, nb), 0);
             EXPECT_LT(Dist(3, {pa[0], pa[1], pa[2]}, {pb[0], pb[1], pb[2]}), 1e-9) << u << ", " << v;
           }
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
  }
}

}  // namespace
