// Perpendicular feet (yhpc00) on a long wavy cubic with simple,
// non-uniform knots and on its plane and space variants: every foot
// handed out is a foot to the precision of the arithmetic, checked by
// refining it further by Newton on the foot function with the curve
// evaluated here (Cox-de Boor on the curve and its derivative curves).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/bounded_internal.h"
#include "kernel/curvequery/ybounded.h"
#include "tests/kernel/base/eval_test_support.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using V3 = evaltest::V3;

// The derivative of a clamped B-spline of degree m: degree m - 1 over the
// inner knots, control points m (P[i+1] - P[i]) / (k[i+m+1] - k[i+1]).
void Derive(int m, const std::vector<double>& k, const std::vector<double>& cp,
            std::vector<double>* dk, std::vector<double>* dcp) {
  const int n = static_cast<int>(cp.size()) / 3;
  dk->assign(k.begin() + 1, k.end() - 1);
  dcp->clear();
  for (int i = 0; i + 1 < n; ++i) {
    const double s = m / (k[i + m + 1] - k[i + 1]);
    for (int c = 0; c < 3; ++c) dcp->push_back(s * (cp[3 * (i + 1) + c] - cp[3 * i + c]));
  }
}

struct Wave {
  std::vector<double> brk, knots, cp, k1, cp1, k2, cp2;
  std::vector<std::int32_t> mult;
  V3 At(double t) const { return evaltest::DeBoorRef(3, knots, cp, {}, t); }
  V3 D1(double t) const { return evaltest::DeBoorRef(2, k1, cp1, {}, t); }
  V3 D2(double t) const { return evaltest::DeBoorRef(1, k2, cp2, {}, t); }
};

// 50 cubic spans over uneven breaks; the control points zigzag along x,
// with a slow rise in z for the space variant.
Wave MakeWave(bool space) {
  Wave w;
  double b = 0.0;
  for (int i = 0; i <= 50; ++i) {
    w.brk.push_back(b);
    b += 0.4 + 0.35 * std::sin(1.7 * i) * std::sin(1.7 * i);
  }
  w.mult.assign(51, 1);
  w.mult[0] = w.mult[50] = 4;
  for (int i = 0; i < 53; ++i)
    w.cp.insert(w.cp.end(), {0.37 * i + 0.05 * std::cos(2.3 * i), (i % 2 == 0 ? 0.9 : -0.7) + 0.1 * std::sin(0.9 * i),
                             space ? 0.02 * i * i / 53.0 : 0.0});
  for (int i = 0; i < 4; ++i) w.knots.push_back(w.brk.front());
  for (int i = 1; i < 50; ++i) w.knots.push_back(w.brk[i]);
  for (int i = 0; i < 4; ++i) w.knots.push_back(w.brk.back());
  Derive(3, w.knots, w.cp, &w.k1, &w.cp1);
  Derive(2, w.k1, w.cp1, &w.k2, &w.cp2);
  return w;
}

class FootNewtonTest : public ctest::ConstructTest {};

TEST_F(FootNewtonTest, EveryFootIsFinished) {
  struct Case {
    const char* name;
    int dim;
    bool space;
    V3 point;
    int min_feet;
  };
  const Case cases[] = {
      {"plane, high above the middle", 2, false, {9.5, 6.0, 0.0}, 20},
      {"plane, below the start", 2, false, {2.0, -4.0, 0.0}, 10},
      {"plane, near the curve", 2, false, {11.2, 0.05, 0.0}, 2},
      {"plane, above the end", 2, false, {17.0, 2.5, 0.0}, 10},
      {"space, above the middle", 3, true, {9.5, 5.0, 2.0}, 10},
      {"space, seen in the plane", 2, true, {6.0, -5.0, 3.0}, 10},
  };
  const double tol[2] = {1e-6, 1e-4};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Wave w = MakeWave(k.space);
    YCrv* c = nullptr;
    ASSERT_EQ(ygfc01(3, 3, 50, w.brk.data(), w.mult.data(), 53, w.cp.data(), 0, tol, &c), 0);
    Keep(c);
    YHead* h = nullptr;
    ASSERT_EQ(yhpc00(k.dim, k.point.data(), c, 0, nullptr, tol, 400, &h), 0);
    int feet = 0;
    const YChain* first = h->common_p->start_chain_p;
    for (const YChain* ch = first; ch != nullptr;) {
      const auto* d = static_cast<const YPcData*>(ch->data_p_p);
      ch = ch->next_p == first ? nullptr : ch->next_p;
      if (d->t <= w.brk.front() + 1e-12 || d->t >= w.brk.back() - 1e-12) continue;  // an end
      ++feet;
      // Newton on g(t) = (C(t) - P) . C'(t) over dim coordinates.
      auto g = [&](double t, double* gd) {
        const V3 c0 = w.At(t), d1 = w.D1(t), d2 = w.D2(t);
        double s = 0.0, sd = 0.0;
        for (int i = 0; i < k.dim; ++i) {
          s += (c0[i] - k.point[i]) * d1[i];
          sd += (c0[i] - k.point[i]) * d2[i] + d1[i] * d1[i];
        }
        *gd = sd;
        return s;
      };
      double t = d->t;
      for (int it = 0; it < 20; ++it) {
        double gd = 0.0;
        const double gv = g(t, &gd);
        if (gd == 0.0) break;
        t -= gv / gd;
      }
      const V3 ref = w.At(t), got = w.At(d->t);
      double off = 0.0;
      for (int i = 0; i < k.dim; ++i) off += (ref[i] - got[i]) * (ref[i] - got[i]);
      EXPECT_LT(std::sqrt(off), 1e-9) << "foot at t " << d->t << " refines to " << t;
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(d->point[i], got[i], 1e-12);
    }
    WmFreeCn(h);
    EXPECT_GE(feet, k.min_feet);
  }
}

}  // namespace
