// Free surfaces whose nets are not Bezier-segmented (simple and double
// inner knots, degrees 3 and 5): the global nearest point, the nearest
// point from a start pair and the inversion of points on the surface,
// which take the roads of the net's Bezier form, against a brute-force
// reference written in the tests; and the life of the Bezier form kept
// with the record.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "kernel/surfacequery/ysurfacequery.h"
#include "tests/kernel/surfacequery/free_nearest_support.h"

namespace {

using freenear::V3;
const double kTol[2] = {1.0e-6, 1.0e-4};

// Degree m over breaks bu, bv with inner multiplicity mult, control points
// spread evenly over [0, 2.5] x [0, 2] on a wavy height field.
evaltest::FreeSrfShape Net(int m, int mult, std::vector<double> bu, std::vector<double> bv) {
  const freenear::Height h;
  evaltest::FreeSrfShape s;
  s.mu = s.mv = m;
  s.unimltu = s.unimltv = mult;
  s.brku = std::move(bu);
  s.brkv = std::move(bv);
  s.nup = m + 1 + mult * (static_cast<int>(s.brku.size()) - 2);
  s.nvp = m + 1 + mult * (static_cast<int>(s.brkv.size()) - 2);
  for (int j = 0; j < s.nvp; ++j) {
    for (int i = 0; i < s.nup; ++i) {
      const double x = 2.5 * i / (s.nup - 1), y = 2.0 * j / (s.nvp - 1);
      s.cp.insert(s.cp.end(), {x, y, 2.2 * h.F(2.0 * x, 2.0 * y)});
    }
  }
  return s;
}

struct Case {
  const char* name;
  evaltest::FreeSrfShape shape;
};

std::vector<Case> Cases() {
  return {
      {"bicubic, simple knots", Net(3, 1, {0, 0.5, 1.25, 2, 2.5, 3.5}, {0, 1, 1.5, 2.5, 3})},
      {"biquintic 3 x 3, simple knots", Net(5, 1, {0, 0.8, 2.1, 3}, {-1, 0, 0.6, 2})},
      {"bicubic, double knots", Net(3, 2, {0, 1, 2, 3}, {0, 0.7, 2})},
  };
}

class BezierFormTest : public evaltest::EvalTest {};

// Global answers: never a farther local minimum than the brute force, and
// the same as the Bezier form of the same geometry made independently.
TEST_F(BezierFormTest, GlobalNearestAgainstBruteForce) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    YSrf* s = FreeSurface(c.shape);
    ASSERT_NE(s, nullptr);
    YSrf* bez = nullptr;
    ASSERT_EQ(ykpt01D0(s->bsrf_p, &bez), 0);
    srfs_.push_back(bez);
    const freenear::RefSurface ref(c.shape);
    const freenear::BruteNearest brute(ref, 72, 72);
    for (const V3& p : freenear::PointsNear(ref, 150, 77u, 4)) {
      double hpnt[3], huv[2], hdist = 0.0;
      int hstat = -1;
      ASSERT_GE(ynps10(p.data(), s->bsrf_p, kTol, hpnt, huv, &hdist, &hstat), 0);
      const freenear::Foot f = brute.Near(p);
      EXPECT_LE(hdist, f.dist + 1e-6);
      EXPECT_GE(hdist, f.dist - 1e-7);
      EXPECT_LT(freenear::Norm(freenear::Sub(ref.At(huv[0], huv[1]), {hpnt[0], hpnt[1], hpnt[2]})),
                1e-7);
      double bpnt[3], buv[2], bdist = 0.0;
      int bstat = -1;
      ASSERT_GE(ynps10(p.data(), bez->bsrf_p, kTol, bpnt, buv, &bdist, &bstat), 0);
      EXPECT_NEAR(hdist, bdist, 1e-9);
    }
  }
}

// From a start pair 1 % of the range away from the global answer, the
// answer is that minimum (not a point on an edge).
TEST_F(BezierFormTest, NearestFromStartNearTheMinimum) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    YSrf* s = FreeSurface(c.shape);
    ASSERT_NE(s, nullptr);
    const freenear::RefSurface ref(c.shape);
    const freenear::BruteNearest brute(ref, 72, 72);
    const double du = 0.01 * (ref.U1() - ref.U0()), dv = 0.01 * (ref.V1() - ref.V0());
    int tried = 0;
    for (const V3& p : freenear::PointsNear(ref, 120, 31u, 0)) {
      const freenear::Foot f = brute.Near(p);
      // Inner minima only: a start beyond the border would not be near.
      if (f.u < ref.U0() + 2 * du || f.u > ref.U1() - 2 * du || f.v < ref.V0() + 2 * dv ||
          f.v > ref.V1() - 2 * dv) {
        continue;
      }
      ++tried;
      const double iuv[2] = {f.u + du, f.v - dv};
      double hpnt[3], huv[2], hdist = 0.0;
      int hstat = -1;
      ASSERT_GE(ynps11(p.data(), s->bsrf_p, iuv, kTol, hpnt, huv, &hdist, &hstat), 0);
      EXPECT_NEAR(hdist, f.dist, 1e-6);
      EXPECT_NEAR(huv[0], f.u, 1e-4);
      EXPECT_NEAR(huv[1], f.v, 1e-4);
      EXPECT_EQ(hstat, 0);
    }
    EXPECT_GT(tried, 40);
  }
}

// Points on the surface come back to their parameters with status 0.
TEST_F(BezierFormTest, InversionOfPointsOnTheSurface) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    YSrf* s = FreeSurface(c.shape);
    ASSERT_NE(s, nullptr);
    const freenear::RefSurface ref(c.shape);
    std::mt19937 rng(12u);
    std::uniform_real_distribution<double> ru(ref.U0(), ref.U1()), rv(ref.V0(), ref.V1());
    for (int k = 0; k < 150; ++k) {
      const double u = ru(rng), v = rv(rng);
      const V3 p = ref.At(u, v);
      double uv[2] = {0.0, 0.0};
      int uvio = -1;
      ASSERT_EQ(yvsp01(s->bsrf_p, p.data(), kTol, uv, &uvio), 0);
      EXPECT_NEAR(uv[0], u, 1e-9);
      EXPECT_NEAR(uv[1], v, 1e-9);
      EXPECT_EQ(uvio, 0);
      double srfpnt[3], dist = 1.0;
      ASSERT_EQ(yvsp10(s->bsrf_p, p.data(), kTol, uv, srfpnt, &dist, &uvio), 0);
      EXPECT_NEAR(uv[0], u, 1e-9);
      EXPECT_NEAR(uv[1], v, 1e-9);
      EXPECT_LT(dist, 1e-9);
      EXPECT_EQ(uvio, 0);
    }
  }
}

// The form is made once per record and follows a net changed in place; a
// copy does not share it.
TEST_F(BezierFormTest, FormKeptWithTheRecord) {
  evaltest::FreeSrfShape shape = Cases()[0].shape;
  YSrf* s = FreeSurface(shape);
  ASSERT_NE(s, nullptr);
  YSrfExp* e = s->bsrf_p->srf_exp_p;
  EXPECT_EQ(e->bez_form_p, nullptr);
  const V3 p{1.3, 0.9, 1.5};
  double hpnt[3], huv[2], hdist = 0.0;
  int hstat = -1;
  ASSERT_GE(ynps10(p.data(), s->bsrf_p, kTol, hpnt, huv, &hdist, &hstat), 0);
  void* form = e->bez_form_p;
  EXPECT_NE(form, nullptr);
  ASSERT_GE(ynps10(p.data(), s->bsrf_p, kTol, hpnt, huv, &hdist, &hstat), 0);
  EXPECT_EQ(e->bez_form_p, form);

  // The net changed in place: the answers follow it.
  const int k = 3 * (2 * shape.nup + 3) + 2;
  e->srf_bspl_ary_p->bspl_cp_p[k] += 0.8;
  shape.cp[static_cast<size_t>(k)] += 0.8;
  const freenear::RefSurface ref(shape);
  const freenear::BruteNearest brute(ref, 72, 72);
  ASSERT_GE(ynps10(p.data(), s->bsrf_p, kTol, hpnt, huv, &hdist, &hstat), 0);
  EXPECT_NEAR(hdist, brute.Near(p).dist, 1e-6);
  EXPECT_LT(freenear::Norm(freenear::Sub(ref.At(huv[0], huv[1]), {hpnt[0], hpnt[1], hpnt[2]})),
            1e-7);

  YSrf* copy = WmPCpySfC(nullptr, s);
  ASSERT_NE(copy, nullptr);
  srfs_.push_back(copy);
  EXPECT_EQ(copy->bsrf_p->srf_exp_p->bez_form_p, nullptr);
  double cpnt[3], cuv[2], cdist = 0.0;
  ASSERT_GE(ynps10(p.data(), copy->bsrf_p, kTol, cpnt, cuv, &cdist, &hstat), 0);
  EXPECT_EQ(cdist, hdist);
  EXPECT_NE(copy->bsrf_p->srf_exp_p->bez_form_p, e->bez_form_p);

  // A rational net keeps a form too (the area division takes its boxes
  // from it) and still answers as the area division does; a
  // Bezier-segmented net has none.
  evaltest::FreeSrfShape rat = shape;
  rat.rat = YRAT;
  rat.cp.clear();
  for (size_t i = 0; i < shape.cp.size(); i += 3) {
    rat.cp.insert(rat.cp.end(), {shape.cp[i], shape.cp[i + 1], shape.cp[i + 2], 1.0});
  }
  YSrf* rs = FreeSurface(rat);
  ASSERT_EQ(ynps10(p.data(), rs->bsrf_p, kTol, hpnt, huv, &hdist, &hstat), 0);
  EXPECT_NE(rs->bsrf_p->srf_exp_p->bez_form_p, nullptr);
  EXPECT_NEAR(hdist, brute.Near(p).dist, 1e-6);
  YSrf* bez = nullptr;
  ASSERT_EQ(ykpt01D0(s->bsrf_p, &bez), 0);
  srfs_.push_back(bez);
  ASSERT_GE(ynps10(p.data(), bez->bsrf_p, kTol, hpnt, huv, &hdist, &hstat), 0);
  EXPECT_EQ(bez->bsrf_p->srf_exp_p->bez_form_p, nullptr);
}

}  // namespace
