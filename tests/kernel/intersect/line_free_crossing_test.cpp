// Crossings of a bounded line with free curves through the intersection
// entry: crossings close together on one wavy span, many crossings, crests
// that barely reach the line, crossings next to a break and to the curve's
// end, rational and knot-vector (not Bezier) forms. The reference samples
// the signed distance of the curve from the line densely and refines every
// sign change by bisection, with the curve evaluated by Cox-de Boor here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/intersect/yintersect.h"
#include "tests/kernel/base/eval_test_support.h"

namespace {

using evaltest::FreeShape;
using evaltest::V3;

struct Case {
  const char* name;
  FreeShape f;
  V3 p, d;         // the line p + t d, d of unit length
  double ts, te;   // its range
  size_t at_least;  // crossings the reference must find (guards the data)
};

struct Ref {
  double x, y;
  double sin_angle;  // of the crossing angle, for the distance a tolerance allows
};

FreeShape Shape(int dim, int m, int unimlt, std::vector<double> brk, std::vector<double> cp,
              int rat = YNRAT) {
  FreeShape f;
  f.dim = dim;
  f.m = m;
  f.unimlt = unimlt;
  f.rat = rat;
  f.brk = std::move(brk);
  f.cp = std::move(cp);
  return f;
}

// The curve's point by Cox-de Boor on its clamped knots.
struct Eval {
  explicit Eval(const FreeShape& f)
      : m(f.m), knots(evaltest::ClampedKnots(f.m, f.brk, f.unimlt, f.mlt)) {
    if (f.rat != YRAT) {
      cp3 = f.cp;
      return;
    }
    for (size_t i = 0; i + 3 < f.cp.size(); i += 4) {
      cp3.insert(cp3.end(), {f.cp[i], f.cp[i + 1], f.cp[i + 2]});
      w.push_back(f.cp[i + 3]);
    }
  }
  V3 operator()(double t) const { return evaltest::DeBoorRef(m, knots, cp3, w, t); }
  int m;
  std::vector<double> knots, cp3, w;
};

// Crossings of the curve with the line within both ranges: sign changes
// of the signed distance over 4000 samples, each bisected 60 times.
std::vector<Ref> Reference(const Case& c) {
  const double t0 = c.f.brk.front(), t1 = c.f.brk.back();
  const Eval at(c.f);
  auto sd = [&](double t) {
    const V3 q = at(t);
    return (q[0] - c.p[0]) * c.d[1] - (q[1] - c.p[1]) * c.d[0];
  };
  std::vector<Ref> out;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    double lo = t0 + (t1 - t0) * i / n, hi = t0 + (t1 - t0) * (i + 1) / n;
    const double slo = sd(lo);
    if ((slo < 0) == (sd(hi) < 0)) continue;
    for (int k = 0; k < 60; ++k) {
      const double mid = 0.5 * (lo + hi);
      ((sd(mid) < 0) == (slo < 0) ? lo : hi) = mid;
    }
    const double t = 0.5 * (lo + hi), h = 1e-6;
    const V3 q = at(t), a = at(t - h), b = at(t + h);
    const double tx = b[0] - a[0], ty = b[1] - a[1];
    const double along = (q[0] - c.p[0]) * c.d[0] + (q[1] - c.p[1]) * c.d[1];
    if (along < c.ts || along > c.te) continue;
    out.push_back({q[0], q[1], std::fabs(tx * c.d[1] - ty * c.d[0]) / std::hypot(tx, ty)});
  }
  return out;
}

class LineFreeCrossingTest : public evaltest::EvalTest {
 protected:
  // The crossings yxcc00 lists, as points on the curve.
  std::vector<V3> Crossings(YCrv* line, YCrv* crv, bool line_first, double ptol) {
    double tol[2] = {ptol, 1e-3};
    YHead* h = nullptr;
    const int st = line_first ? yxcc00(2, line, crv, 0, nullptr, tol, 100, &h)
                              : yxcc00(2, crv, line, 0, nullptr, tol, 100, &h);
    std::vector<V3> got;
    EXPECT_TRUE(st == 0 || st == 1) << st;
    if (h == nullptr) return got;
    const YChain* first = h->common_p->start_chain_p;
    const YChain* ch = first;
    while (ch != nullptr) {
      const auto* d = static_cast<const YIccData*>(ch->data_p_p);
      const YPcData* on_crv = line_first ? d->point_p2 : d->point_p1;
      got.push_back({on_crv->point[0], on_crv->point[1], on_crv->point[2]});
      ch = ch->next_p;
      if (ch == first) break;
    }
    EXPECT_EQ(WmFreeCn(h), 0);
    return got;
  }
};

TEST_F(LineFreeCrossingTest, EveryCrossingOnceAgainstTheSampledReference) {
  // Two cubic spans; the second waves up across v = 0.5 and back down.
  const std::vector<double> wave = {0, 0, 0, 2, -2, 0, 3, 1.5, 0, 5, 0, 0,
                                    7, -1.5, 0, 8, 2, 0, 10, 0, 0};
  // Four S-shaped spans, each crossing y = 0.1 twice.
  std::vector<double> zigzag;
  for (int i = 0; i <= 12; ++i) zigzag.insert(zigzag.end(), {1.0 * i, i % 3 == 0 ? 0.0 : i % 3 == 1 ? 2.0 : -2.0, 0});
  const std::vector<double> arch = {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0};  // crest 0.75 at x 1.5
  const double r = std::sqrt(0.5);
  const std::vector<double> quarter = {1, 0, 0, 1, 1, 1, 0, r, 0, 1, 0, 1};  // unit circle arc
  const std::vector<double> spline = {0, 0, 0, 1, 2, 0, 2, -2, 0, 3, 2, 0, 4, -2, 0, 5, 2, 0, 6, 0, 0};
  const V3 x{1, 0, 0}, y{0, 1, 0};
  // The points at t = 1 + 1e-4 and t = 2 - 1e-4 of the wave: vertical lines
  // through them cross next to the break and next to the end.
  const FreeShape wave_f = Shape(2, 3, 3, {0, 1, 2}, wave);
  const Eval wave_at(wave_f);
  const V3 near_brk = wave_at(1 + 1e-4), near_end = wave_at(2 - 1e-4);
  const Case cases[] = {
      {"two crossings on the wave's crest", wave_f, {0, 0.5, 0}, x, -1, 11, 2},
      {"the wave in space, crossed in the plane", Shape(3, 3, 3, {0, 1, 2}, [&] {
         auto w = wave;
         for (size_t i = 2; i < w.size(); i += 3) w[i] = 0.3 * static_cast<double>(i);
         return w;
       }()), {0, 0.5, 0}, x, -1, 11, 2},
      {"a slanted line over the wave", wave_f, {0, -0.4, 0}, {0.99503719020998915, 0.099503719020998915, 0}, -1, 11, 3},
      {"eight crossings of four spans", Shape(2, 3, 3, {0, 1, 2, 3, 4}, zigzag), {-1, 0.1, 0}, x, 0, 14, 8},
      {"a crest 0.01 above the line", Shape(2, 3, 3, {0, 1}, arch), {0, 0.74, 0}, x, -1, 4, 2},
      {"a crest 0.001 above the line", Shape(2, 3, 3, {0, 1}, arch), {0, 0.749, 0}, x, -1, 4, 2},
      {"next to the break", wave_f, {near_brk[0], -3, 0}, y, 0, 6, 1},
      {"next to the curve's end", wave_f, {near_end[0], -3, 0}, y, 0, 6, 1},
      {"a rational arc cut twice", Shape(2, 2, 2, {0, 1}, quarter, YRAT), {0, 1.16, 0}, {r, -r, 0}, -1, 3, 2},
      // Shallower cuts: the start pairs from the chords lie farther from the
      // crossings, on the side of the crest between them.
      {"a rational arc cut at 23 degrees", Shape(2, 2, 2, {0, 1}, quarter, YRAT), {0, 1.3, 0}, {r, -r, 0}, -1, 3, 2},
      {"a rational arc cut near its crest", Shape(2, 2, 2, {0, 1}, quarter, YRAT), {0, 1.41, 0}, {r, -r, 0}, -1, 3, 2},
      {"single knots: no Bezier spans", Shape(2, 3, 1, {0, 1, 2, 3, 4}, spline), {-1, 0.2, 0}, x, 0, 8, 4},
  };
  for (const Case& c : cases) {
    const auto want = Reference(c);
    ASSERT_GE(want.size(), c.at_least) << c.name;
    YCrv* crv = Free(c.f, YBND, c.f.brk.front(), c.f.brk.back());
    YCrv* line = Line(c.p, c.d, YBND, c.ts, c.te, 2);
    for (double ptol : {1e-6, 1e-3}) {
      for (bool line_first : {true, false}) {
        const std::string what = std::string(c.name) + (line_first ? ", line first" : ", curve first") +
                                 ", ptol " + std::to_string(ptol);
        const auto got = Crossings(line, crv, line_first, ptol);
        EXPECT_EQ(got.size(), want.size()) << what;
        for (const Ref& w : want) {
          // The curves are within ptol at a crossing found, so its point lies
          // within ptol / sin(angle) of the true one.
          const double near = 2 * ptol / w.sin_angle + 1e-7;
          int hits = 0;
          for (const V3& g : got) hits += std::hypot(g[0] - w.x, g[1] - w.y) < near ? 1 : 0;
          EXPECT_EQ(hits, 1) << what << ": crossing at " << w.x << ", " << w.y;
        }
      }
    }
  }
}

}  // namespace
