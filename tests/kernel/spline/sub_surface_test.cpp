// Patch data of every surface kind over a rectangle, against the surface it
// came from: straight and free-curve directions anywhere in a patch,
// circular directions at the patch ends and middles by the rational
// quadratic arc (middle weight cos of half the patch angle), free surfaces
// densely; counts, orders and the seam of a periodic free surface.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/base/eval_test_support.h"

namespace {

using evaltest::FreeShape;
using evaltest::FreeSrfShape;
using evaltest::k2Pi;
using evaltest::kPi;
using evaltest::V3;
using Vec = std::vector<double>;

double Bern(int m, int i, double u) {
  double c = 1.0;
  for (int k = 1; k <= i; ++k) c = c * (m - i + k) / k;
  return c * std::pow(u, i) * std::pow(1 - u, m - i);
}

// The result of one ykpt01 call, freed by its destructor.
struct Pd {
  int st = 0, mu = -1, mv = -1, nup = -1, nvp = -1, nsgmu = -1, nsgmv = -1;
  double* brku = nullptr;
  double* brkv = nullptr;
  double* cp = nullptr;
  ~Pd() {
    if (brku != nullptr) WmFreeWk(brku);
    if (brkv != nullptr) WmFreeWk(brkv);
    if (cp != nullptr) WmFreeWk(cp);
  }
  const double* P(int i, int j) const { return cp + 3 * (j * nup + i); }
  // Point of patch (k, l) at local (s, t); a circular direction (degree 2
  // marked round) weighs its middle points by cos of half the patch angle.
  V3 At(int k, int l, double s, double t, bool round_u, bool round_v) const {
    const double wu = round_u ? std::cos((brku[k] - brku[k - 1]) / 2) : 1.0;
    const double wv = round_v ? std::cos((brkv[l] - brkv[l - 1]) / 2) : 1.0;
    double num[3] = {0, 0, 0}, den = 0;
    for (int b = 0; b <= mv; ++b) {
      for (int a = 0; a <= mu; ++a) {
        const double w = (round_u && a == 1 ? wu : 1.0) * (round_v && b == 1 ? wv : 1.0);
        const double f = w * Bern(mu, a, s) * Bern(mv, b, t);
        const double* p = P((k - 1) * mu + a, (l - 1) * mv + b);
        for (int c = 0; c < 3; ++c) num[c] += f * p[c];
        den += f;
      }
    }
    return {num[0] / den, num[1] / den, num[2] / den};
  }
};

int Extract(const YBsrf* b, int rng, const YParea* area, int option, Pd* d) {
  d->st = ykpt01(b, rng, area, option, &d->mu, &d->mv, &d->nup, &d->nvp, &d->nsgmu, &d->nsgmv,
                 &d->brku, &d->brkv, &d->cp);
  return d->st;
}

V3 Eval(const YBsrf* b, double u, double v) {
  const double uv[2] = {u, v};
  double val[3] = {0, 0, 0};
  EXPECT_EQ(yvsf13(b, uv, 0, 1, 1, val), 0);
  return {val[0], val[1], val[2]};
}

void ExpectNear(const V3& a, const V3& b, double rel, const std::string& what) {
  double big = 1.0;
  for (int k = 0; k < 3; ++k) big = std::max(big, std::fabs(b[k]));
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], rel * big) << what << " coord " << k;
}

// Every patch against the surface: a round direction at its ends and
// middle, any other direction at a few local parameters.
void ExpectPatchesMatch(const YBsrf* b, const Pd& d, bool round_u, bool round_v) {
  ASSERT_EQ(d.nup, d.mu * d.nsgmu + 1);
  ASSERT_EQ(d.nvp, d.mv * d.nsgmv + 1);
  const Vec round = {0.0, 0.5, 1.0};
  const Vec free = {0.0, 0.21, 0.5, 0.83, 1.0};
  for (int k = 1; k <= d.nsgmu; ++k) {
    ASSERT_LT(d.brku[k - 1], d.brku[k]);
    for (int l = 1; l <= d.nsgmv; ++l) {
      ASSERT_LT(d.brkv[l - 1], d.brkv[l]);
      for (double s : round_u ? round : free) {
        for (double t : round_v ? round : free) {
          const double u = d.brku[k - 1] + s * (d.brku[k] - d.brku[k - 1]);
          const double v = d.brkv[l - 1] + t * (d.brkv[l] - d.brkv[l - 1]);
          ExpectNear(d.At(k, l, s, t, round_u, round_v), Eval(b, u, v), 1e-12,
                     "patch " + std::to_string(k) + "," + std::to_string(l) + " at " +
                         std::to_string(s) + "," + std::to_string(t));
        }
      }
    }
  }
}

class SubSurfaceTest : public evaltest::EvalTest {
 protected:
  static FreeShape Profile() {
    FreeShape s;
    s.m = 3;
    s.unimlt = 3;
    s.brk = {0, 1, 3};
    s.cp = {2, 0, 0, 2.5, 0, 1, 3, 0, 2, 2, 0, 3, 1.5, 0, 3.5, 1, 0, 5, 2, 0, 6};
    return s;
  }
  // A bicubic (u) by quadratic (v) surface of 3 x 2 patches; with
  // periodic_u the first and last columns coincide.
  static FreeSrfShape Sheet(bool periodic_u) {
    FreeSrfShape f;
    f.mu = 3;
    f.mv = 2;
    f.unimltu = 3;
    f.unimltv = 2;
    f.brku = {0, 1, 2, 4};
    f.brkv = {0, 0.5, 1.5};
    f.nup = 10;
    f.nvp = 5;
    f.formu = periodic_u ? YPERIODIC : YOPEN;
    f.cp.resize(3 * f.nup * f.nvp);
    for (int j = 0; j < f.nvp; ++j) {
      for (int i = 0; i < f.nup; ++i) {
        const int ii = periodic_u && i == f.nup - 1 ? 0 : i;
        const double a = k2Pi * ii / (f.nup - 1);
        double* p = &f.cp[3 * (j * f.nup + i)];
        p[0] = (3 + 0.3 * j) * std::cos(a) + 0.1 * ii;
        p[1] = (3 + 0.2 * j) * std::sin(a);
        p[2] = j + 0.2 * std::sin(1.3 * ii);
      }
    }
    return f;
  }
};

TEST_F(SubSurfaceTest, PlaneGivesItsFourCornersInOrder) {
  YSrf* s = Plane({1, 2, 3}, {1, 0, 0}, {0, 0.6, 0.8});
  const YParea area{0, 1, 0, 1};
  Pd d;
  ASSERT_EQ(Extract(s->bsrf_p, 1, &area, 0, &d), 0);
  EXPECT_EQ(d.mu, 1);
  EXPECT_EQ(d.mv, 1);
  EXPECT_EQ(d.nup, 2);
  EXPECT_EQ(d.nvp, 2);
  const double want[4][3] = {{1, 2, 3}, {2, 2, 3}, {1, 2.6, 3.8}, {2, 2.6, 3.8}};
  for (int i = 0; i < 4; ++i) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(d.cp[3 * i + c], want[i][c], 1e-15) << i;
  }
}

TEST_F(SubSurfaceTest, PlaneWithoutAnAreaMakesNothing) {
  YSrf* s = Plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  Pd d;
  EXPECT_EQ(Extract(s->bsrf_p, 0, nullptr, 0, &d), 1);
  EXPECT_EQ(d.brku, nullptr);
  EXPECT_EQ(d.cp, nullptr);
  const YParea area{2, 5, -1, 3};
  Pd e;
  ASSERT_EQ(Extract(s->bsrf_p, 1, &area, 0, &e), 0);
  EXPECT_EQ(e.brku[0], 2);
  EXPECT_EQ(e.brku[1], 5);
  EXPECT_EQ(e.brkv[0], -1);
  EXPECT_EQ(e.brkv[1], 3);
  ExpectPatchesMatch(s->bsrf_p, e, false, false);
}

struct CylCase {
  const char* name;
  double su, eu;
  int want_nsgmu;
};

class CylinderPatchTest : public SubSurfaceTest, public ::testing::WithParamInterface<CylCase> {};

TEST_P(CylinderPatchTest, CountsAndPatches) {
  const CylCase& c = GetParam();
  YSrf* s = Cylinder({1, 0, -1}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 2.5);
  const YParea area{c.su, c.eu, -0.5, 2};
  Pd d;
  ASSERT_EQ(Extract(s->bsrf_p, 1, &area, 0, &d), 0);
  EXPECT_EQ(d.mu, 2);
  EXPECT_EQ(d.nsgmu, c.want_nsgmu);
  EXPECT_EQ(d.mv, 1);
  EXPECT_EQ(d.nvp, 2);
  ExpectPatchesMatch(s->bsrf_p, d, true, false);
}

INSTANTIATE_TEST_SUITE_P(Cases, CylinderPatchTest,
                         ::testing::Values(CylCase{"FullTurn", 0, k2Pi, 5},
                                           CylCase{"ExactlyAQuarter", 0.5, 0.5 + kPi / 2, 2},
                                           CylCase{"Small", 1.0, 1.1, 1},
                                           CylCase{"Negative", -2.0, 1.0, 2}),
                         [](const ::testing::TestParamInfo<CylCase>& i) {
                           return std::string(i.param.name);
                         });

struct TurnCase {
  const char* name;
  int rlflag;
  bool left_frame;  // base_z = -(base_x x base_y)
};

class TurningPatchTest : public SubSurfaceTest, public ::testing::WithParamInterface<TurnCase> {
 protected:
  V3 Bz() const { return GetParam().left_frame ? V3{0, 0, -1} : V3{0, 0, 1}; }
};

// Cones and spheres turn the way their evaluator does, whatever the
// rlflag and the handedness of the frame.
TEST_P(TurningPatchTest, ConeAgreesWithItsEvaluator) {
  const TurnCase& c = GetParam();
  YSrf* s = Cone({0.5, 1, 0}, {1, 0, 0}, {0, 1, 0}, Bz(), 2.0, 4.0, c.rlflag);
  const YParea area{0.3, 4.0, 0.5, 2.5};
  Pd d;
  ASSERT_EQ(Extract(s->bsrf_p, 1, &area, 0, &d), 0);
  EXPECT_EQ(d.nsgmu, 3);
  ExpectPatchesMatch(s->bsrf_p, d, true, false);
}

TEST_P(TurningPatchTest, SphereAgreesWithItsEvaluator) {
  const TurnCase& c = GetParam();
  YSrf* s = Sphere({0, 0, 1}, {0.6, 0.8, 0}, {-0.8, 0.6, 0}, Bz(), 1.5, c.rlflag);
  const YParea area{-1.0, 2.5, -1.2, 1.0};
  Pd d;
  ASSERT_EQ(Extract(s->bsrf_p, 1, &area, 0, &d), 0);
  EXPECT_EQ(d.mu, 2);
  EXPECT_EQ(d.mv, 2);
  EXPECT_EQ(d.nsgmu, 3);
  EXPECT_EQ(d.nsgmv, 2);
  ExpectPatchesMatch(s->bsrf_p, d, true, true);
}

TEST_P(TurningPatchTest, RevolutionAgreesWithItsEvaluator) {
  const TurnCase& c = GetParam();
  YSrf* s = RevolutionFree(Profile(), {0, 0.5, 0}, Bz(), c.rlflag);
  const YParea area{0.4, 5.0, 0.25, 2.5};
  Pd d;
  ASSERT_GE(Extract(s->bsrf_p, 1, &area, 0, &d), 0);
  EXPECT_EQ(d.mu, 2);
  EXPECT_EQ(d.mv, 3);
  EXPECT_EQ(d.nsgmv, 2);
  EXPECT_EQ(d.brkv[0], 0.25);
  EXPECT_EQ(d.brkv[2], 2.5);
  ExpectPatchesMatch(s->bsrf_p, d, true, false);
}

INSTANTIATE_TEST_SUITE_P(Cases, TurningPatchTest,
                         ::testing::Values(TurnCase{"Right", YRIGHT, false},
                                           TurnCase{"Left", YLEFT, false},
                                           TurnCase{"LeftFrameRight", YRIGHT, true},
                                           TurnCase{"LeftFrameLeft", YLEFT, true}),
                         [](const ::testing::TestParamInfo<TurnCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(SubSurfaceTest, ConeRowAtTheApexIsOnePoint) {
  YSrf* s = Cone({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2.0, 3.0);
  const YParea area{0, 2, 1, 3};
  Pd d;
  ASSERT_EQ(Extract(s->bsrf_p, 1, &area, 0, &d), 0);
  for (int i = 0; i < d.nup; ++i) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(d.P(i, 1)[c], (c == 2 ? 3.0 : 0.0), 1e-12) << i;
  }
  ExpectPatchesMatch(s->bsrf_p, d, true, false);
}

TEST_F(SubSurfaceTest, TabulatedCylinderOfAFreeCurve) {
  YSrf* s = TabCylFree(Profile(), {0.2, 1, 0.3});
  const YParea area{0.5, 2.75, -1, 2};
  Pd d;
  ASSERT_EQ(Extract(s->bsrf_p, 1, &area, 0, &d), 0);
  EXPECT_EQ(d.mu, 3);
  EXPECT_EQ(d.nsgmu, 2);
  EXPECT_EQ(d.brku[0], 0.5);
  EXPECT_EQ(d.brku[2], 2.75);
  EXPECT_EQ(d.nvp, 2);
  ExpectPatchesMatch(s->bsrf_p, d, false, false);
}

TEST_F(SubSurfaceTest, FreeSurfaceGivesTheWholePatchesItTouches) {
  const FreeSrfShape f = Sheet(false);
  YSrf* s = FreeSurface(f);
  const YParea area{0.5, 1.5, 0.2, 1.0};
  Pd d;
  ASSERT_EQ(Extract(s->bsrf_p, 1, &area, 0, &d), 0);
  EXPECT_EQ(d.nsgmu, 2);
  EXPECT_EQ(d.nsgmv, 2);
  EXPECT_EQ(d.brku[0], 0);
  EXPECT_EQ(d.brku[2], 2);
  EXPECT_EQ(d.brkv[0], 0);
  EXPECT_EQ(d.brkv[2], 1.5);
  ExpectPatchesMatch(s->bsrf_p, d, false, false);
  Pd whole;
  ASSERT_EQ(Extract(s->bsrf_p, 0, nullptr, 0, &whole), 0);
  EXPECT_EQ(whole.nsgmu, 3);
  EXPECT_EQ(whole.nsgmv, 2);
  ExpectPatchesMatch(s->bsrf_p, whole, false, false);
}

TEST_F(SubSurfaceTest, PeriodicFreeSurfaceAcrossItsSeam) {
  const FreeSrfShape f = Sheet(true);
  YSrf* s = FreeSurface(f);
  const YParea area{3.0, 5.5, 0.0, 1.5};
  Pd d;
  ASSERT_EQ(Extract(s->bsrf_p, 1, &area, 0, &d), 0);
  // Patches 3, then 1 and 2 of the next period: breaks 2, 4, 5, 6.
  ASSERT_EQ(d.nsgmu, 3);
  EXPECT_EQ(d.brku[0], 2);
  EXPECT_EQ(d.brku[1], 4);
  EXPECT_EQ(d.brku[2], 5);
  EXPECT_EQ(d.brku[3], 6);
  // The grid runs on from the first column past the seam.
  for (int j = 0; j < d.nvp; ++j) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(d.P(3, j)[c], f.cp[3 * (j * f.nup + 9) + c]);
      EXPECT_EQ(d.P(4, j)[c], f.cp[3 * (j * f.nup + 1) + c]);
    }
  }
  ExpectPatchesMatch(s->bsrf_p, d, false, false);
}

TEST_F(SubSurfaceTest, AreaWiderThanAPeriodTakesOnePeriod) {
  const FreeSrfShape f = Sheet(true);
  YSrf* s = FreeSurface(f);
  const YParea area{0.5, 9.0, 0.0, 1.5};
  Pd d;
  ASSERT_GE(Extract(s->bsrf_p, 1, &area, 0, &d), 0);
  EXPECT_LE(d.nsgmu, 3);
  ExpectPatchesMatch(s->bsrf_p, d, false, false);
}

TEST_F(SubSurfaceTest, OptionsSelectTheOutputs) {
  YSrf* s = Cylinder({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1.0);
  const YParea area{0, kPi, 0, 1};
  Pd counts;
  ASSERT_EQ(Extract(s->bsrf_p, 1, &area, 1, &counts), 0);
  EXPECT_EQ(counts.nsgmu, 3);
  EXPECT_EQ(counts.nup, 7);
  EXPECT_EQ(counts.brku, nullptr);
  EXPECT_EQ(counts.cp, nullptr);
  Pd breaks;
  ASSERT_EQ(Extract(s->bsrf_p, 1, &area, 2, &breaks), 0);
  ASSERT_NE(breaks.brku, nullptr);
  EXPECT_EQ(breaks.cp, nullptr);
  EXPECT_NEAR(breaks.brku[3], kPi, 1e-15);
}

TEST_F(SubSurfaceTest, RationalFreeSurfaceComesBackNonRational) {
  FreeSrfShape f;
  f.mu = 2;
  f.mv = 1;
  f.unimltu = 2;
  f.unimltv = 1;
  f.rat = YRAT;
  f.brku = {0, 1};
  f.brkv = {0, 1};
  f.nup = 3;
  f.nvp = 2;
  f.cp = {1, 0, 0, 1, 1, 1, 0, 0.7, 0, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 0.7, 0, 1, 1, 1};
  YSrf* s = FreeSurface(f);
  const YParea area{0, 1, 0, 1};
  Pd d;
  const int st = Extract(s->bsrf_p, 1, &area, 0, &d);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(d.mu, 2);
}

TEST_F(SubSurfaceTest, AreaPartlyOutsideIsLimitedToTheSurface) {
  const FreeSrfShape f = Sheet(false);
  YSrf* s = FreeSurface(f);
  // u starts before the surface, v runs past its end.
  const YParea area{-1.0, 1.5, 0.2, 3.0};
  Pd d;
  ASSERT_EQ(Extract(s->bsrf_p, 1, &area, 0, &d), 2);
  EXPECT_EQ(d.brku[0], 0);
  EXPECT_EQ(d.brku[d.nsgmu], 2);
  EXPECT_EQ(d.brkv[0], 0);
  EXPECT_EQ(d.brkv[d.nsgmv], 1.5);
  ExpectPatchesMatch(s->bsrf_p, d, false, false);
}

TEST_F(SubSurfaceTest, NullSurfaceFails) {
  Pd d;
  EXPECT_EQ(Extract(nullptr, 0, nullptr, 0, &d), -9);
}

}  // namespace
