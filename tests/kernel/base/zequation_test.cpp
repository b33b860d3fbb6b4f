// Linear systems, quadratics, roots in an interval, record sorting and flag
// counts, checked against hand-worked solutions and closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

namespace {

TEST(ZLinearSystemTest, TwoByTwo) {
  double solv[2] = {-7, -7};
  const double ident[6] = {1, 0, 3, 0, 1, -4};
  ASSERT_EQ(zbeq00(ident, solv), 0);
  EXPECT_EQ(solv[0], 3.0);
  EXPECT_EQ(solv[1], -4.0);

  // 2x + y = 5, x - 3y = -8: x = 1, y = 3.
  const double equ[6] = {2, 1, 5, 1, -3, -8};
  ASSERT_EQ(zbeq00(equ, solv), 0);
  EXPECT_NEAR(solv[0], 1.0, 1e-15);
  EXPECT_NEAR(solv[1], 3.0, 1e-15);

  // det = 1e-11 is below the absolute threshold; solv stays untouched.
  solv[0] = solv[1] = -7;
  const double nearly[6] = {1e-11, 0, 1, 0, 1, 1};
  EXPECT_EQ(zbeq00(nearly, solv), 1);
  EXPECT_EQ(solv[0], -7.0);
  EXPECT_EQ(solv[1], -7.0);
  const double justok[6] = {1e-10, 0, 1e-10, 0, 1, 1};
  ASSERT_EQ(zbeq00(justok, solv), 0);
  EXPECT_NEAR(solv[0], 1.0, 1e-15);
}

TEST(ZLinearSystemTest, ThreeByThree) {
  double solv[3] = {-7, -7, -7};
  // Solution (1, -2, 3); the largest entries lie off the diagonal, so the
  // column interchanges must be undone.
  const double x[3] = {1, -2, 3};
  const double a[3][3] = {{1, 9, 2}, {8, 1, 3}, {2, 3, 10}};
  double equ[12];
  for (int i = 0; i < 3; ++i) {
    double b = 0.0;
    for (int j = 0; j < 3; ++j) {
      equ[4 * i + j] = a[i][j];
      b += a[i][j] * x[j];
    }
    equ[4 * i + 3] = b;
  }
  ASSERT_EQ(zbeq01(equ, solv), 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(solv[i], x[i], 1e-14) << i;

  const double perm[12] = {0, 0, 2, 6, 0, 4, 0, -4, 5, 0, 0, 10};  // z=3, y=-1, x=2
  ASSERT_EQ(zbeq01(perm, solv), 0);
  EXPECT_NEAR(solv[0], 2.0, 1e-15);
  EXPECT_NEAR(solv[1], -1.0, 1e-15);
  EXPECT_NEAR(solv[2], 3.0, 1e-15);

  solv[0] = solv[1] = solv[2] = -7;
  const double zero_row[12] = {0, 0, 0, 1, 1, 2, 3, 4, 5, 6, 8, 9};
  EXPECT_EQ(zbeq01(zero_row, solv), 1);
  EXPECT_EQ(solv[0], -7.0);
  const double dependent[12] = {1, 2, 4, 1, 2, 4, 8, 2, 1, 0, 1, 0};
  EXPECT_EQ(zbeq01(dependent, solv), 1);
}

TEST(ZLinearSystemTest, BaseCoefficients) {
  const double u[3] = {1, 2, 0}, v[3] = {0, 1, 1};
  // vec = 2u - 3v plus a component along u x v, which least squares drops.
  double n[3];
  zqVecCross(u, v, n);
  double vec[3];
  for (int i = 0; i < 3; ++i) vec[i] = 2 * u[i] - 3 * v[i] + 0.7 * n[i];
  double cu = 0, cv = 0;
  ASSERT_EQ(zbuv00(vec, u, v, &cu, &cv), 0);
  EXPECT_NEAR(cu, 2.0, 1e-14);
  EXPECT_NEAR(cv, -3.0, 1e-14);

  const double u2[3] = {2, 4, 0};
  EXPECT_EQ(zbuv00(vec, u, u2, &cu, &cv), 1);
}

struct QuadCase {
  double coef[3];
  int status;
  double val[2];
};

TEST(ZQuadraticTest, RootsInTheGivenOrder) {
  const QuadCase cases[] = {
      {{2, -3, 1}, 0, {2, 1}},         // x^2 - 3x + 2
      {{-6, 1, 1}, 0, {-3, 2}},        // x^2 + x - 6: c1 >= 0 takes -3 first
      {{6, -5, -1}, 0, {-6, 1}},       // -(x^2 + 5x - 6)
      {{1, 0, 1}, 2, {0, 1}},          // x^2 + 1: 0 +- i
      {{5, 2, 1}, 2, {-1, 2}},         // x^2 + 2x + 5: -1 +- 2i
      {{1, -2, 1}, 1, {1, 1}},         // (x - 1)^2
      {{4, 2, 0}, 1, {-2, -2}},        // 2x + 4
      {{5, 0, 0}, -1, {0, 0}},         // no equation
      {{-4, 0, 1}, 0, {-2, 2}},        // c1 = 0: the c1^2-free discriminant
  };
  for (const QuadCase& c : cases) {
    SCOPED_TRACE(c.coef[0]);
    double val[2] = {99, 99};
    ASSERT_EQ(zbeq10(c.coef, val), c.status);
    EXPECT_NEAR(val[0], c.val[0], 1e-14);
    EXPECT_NEAR(val[1], c.val[1], 1e-14);
  }
}

TEST(ZQuadraticTest, NearlyDoubleRootIsRoundedToADoubleRoot) {
  // (x - 1)^2 - 1e-12: d_rel = 1e-12 is rounded to 0.
  const double coef[3] = {1 - 1e-12, -2, 1};
  double val[2];
  ASSERT_EQ(zbeq10(coef, val), 1);
  EXPECT_EQ(val[0], 1.0);
  EXPECT_EQ(val[1], 1.0);
  // (x - 1)^2 - 1e-6 keeps its two roots 1 +- 1e-3.
  const double wide[3] = {1 - 1e-6, -2, 1};
  ASSERT_EQ(zbeq10(wide, val), 0);
  EXPECT_NEAR(val[0], 1.001, 1e-12);
  EXPECT_NEAR(val[1], 0.999, 1e-12);
}

TEST(ZQuadraticTest, CallerTolerancesAndMode) {
  double val[2];
  const double circle[3] = {1, 0, 1};  // x^2 + 1
  ASSERT_EQ(zbeq11(circle, val, 1e-8, 1), 1);  // no complex pair in mode 1
  EXPECT_EQ(val[0], 0.0);
  EXPECT_EQ(val[1], 0.0);
  ASSERT_EQ(zbeq11(circle, val, 1e-8, 0), 2);
  EXPECT_NEAR(val[1], 1.0, 1e-15);

  // With eps 1e-8 a c2 of 1e-9 makes the equation linear.
  const double lin[3] = {4, 2, 1e-9};
  ASSERT_EQ(zbeq11(lin, val, 1e-8, 1), 1);
  EXPECT_EQ(val[0], -2.0);
  ASSERT_EQ(zbeq10(lin, val), 0);  // still quadratic for zbeq10

  const double none[3] = {1, 1e-9, 1e-9};
  EXPECT_EQ(zbeq11(none, val, 1e-8, 1), -1);

  const double two[3] = {2, -3, 1};
  ASSERT_EQ(zbeq11(two, val, 1e-8, 1), 0);
  EXPECT_NEAR(val[0], 2.0, 1e-15);
  EXPECT_NEAR(val[1], 1.0, 1e-15);
}

TEST(ZPolyRootTest, FalsePositionFindsTheRoot) {
  const double aa[3] = {1, 0, -2};  // x^2 - 2
  double work[3], xx = 0;
  int loop = -1;
  ASSERT_EQ(zxccL0(2, aa, 0.0, 2.0, 1e-12, work, &xx, &loop), kZxccRoot);
  EXPECT_NEAR(xx, std::sqrt(2.0), 1e-12);
  EXPECT_LT(loop, 20);

  // (x - 1)(x - 2)(x - 3) = x^3 - 6x^2 + 11x - 6 on 2.5 .. 3.7.
  const double cubic[4] = {1, -6, 11, -6};
  double w4[4];
  ASSERT_EQ(zxccL0(3, cubic, 2.5, 3.7, 1e-13, w4, &xx, &loop), kZxccRoot);
  EXPECT_NEAR(xx, 3.0, 1e-12);
  // Reversed ends find the same root.
  ASSERT_EQ(zxccL0(3, cubic, 3.7, 2.5, 1e-13, w4, &xx, &loop), kZxccRoot);
  EXPECT_NEAR(xx, 3.0, 1e-12);

  // A root at an end is answered at once.
  ASSERT_EQ(zxccL0(3, cubic, 1.0, 1.5, 1e-12, w4, &xx, &loop), kZxccRoot);
  EXPECT_EQ(xx, 1.0);
  EXPECT_EQ(loop, 0);
  ASSERT_EQ(zxccL0(3, cubic, 0.5, 2.0, 1e-12, w4, &xx, &loop), kZxccRoot);
  EXPECT_EQ(xx, 2.0);
}

TEST(ZPolyRootTest, NoSignChangeIsNotReportedAsARoot) {
  const double aa[3] = {1, 0, -2};
  double work[3], xx = 0;
  int loop = -1;
  EXPECT_EQ(zxccL0(2, aa, 2.0, 3.0, 1e-12, work, &xx, &loop), kZxccNoBracket);
  EXPECT_EQ(xx, 2.0);  // the end with the smaller |p|
  EXPECT_EQ(loop, 0);
  EXPECT_EQ(zxccL0(2, aa, -3.0, -1.5, 1e-12, work, &xx, &loop), kZxccNoBracket);
  EXPECT_EQ(xx, -1.5);
  // Two roots inside: no sign change between the ends either.
  EXPECT_EQ(zxccL0(2, aa, -2.0, 2.0, 1e-12, work, &xx, &loop), kZxccNoBracket);
  EXPECT_EQ(zxccL0(-1, aa, 0.0, 1.0, 1e-12, work, &xx, &loop), -1);
}

TEST(ZSortTest, SelectionSortByKey) {
  // Three one-double records, keys 1 (A), 1 (B), 0 (C): ascending gives C,
  // B, A (equal keys are not kept in order). Tag the records by a second
  // double.
  const double recs[6] = {1, 10, 1, 20, 0, 30};
  double out[6];
  ASSERT_EQ(zwrecSTG1(2, 3, 1, 0, recs, out), 0);
  const double want[6] = {0, 30, 1, 20, 1, 10};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], want[i]) << i;

  // Descending by the second double, in place.
  double inplace[9] = {1, 5, 0, 2, 9, 0, 3, -1, 0};
  ASSERT_EQ(zwrecSTG1(3, 3, 2, 1, inplace, inplace), 0);
  const double want2[9] = {2, 9, 0, 1, 5, 0, 3, -1, 0};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(inplace[i], want2[i]) << i;

  double one[1] = {4};
  ASSERT_EQ(zwrecSTG1(1, 1, 1, 0, one, one), 0);
  EXPECT_EQ(one[0], 4.0);
}

TEST(ZSortTest, ArgumentsAreCheckedInOrder) {
  double r[2] = {1, 2};
  EXPECT_EQ(zwrecSTG1(0, 1, 1, 0, r, r), -1);
  EXPECT_EQ(zwrecSTG1(1, 0, 1, 0, r, r), -2);
  EXPECT_EQ(zwrecSTG1(1, 2, 0, 0, r, r), -3);
  EXPECT_EQ(zwrecSTG1(1, 2, 2, 0, r, r), -3);
  EXPECT_EQ(zwrecSTG1(1, 2, 1, 2, r, r), -4);
  EXPECT_EQ(zwrecSTG1(1, 2, 1, 0, nullptr, r), -5);
  EXPECT_EQ(zwrecSTG1(1, 2, 1, 0, r, nullptr), -6);
  EXPECT_EQ(zwrecSTG1(0, 0, 0, 5, nullptr, nullptr), -1);
}

TEST(ZFlagCountTest, CountsTheFourFlags) {
  int flags[6] = {2, 0, -2, 1, 1, -1};
  int* fp = flags;
  struct Case {
    int n;  // flags read: n - 1
    int counts[4];
  };
  const Case cases[] = {{4, {1, 0, 0, 1}}, {7, {1, 1, 2, 1}}, {2, {0, 0, 0, 1}}};
  for (const Case& c : cases) {
    int counts[4] = {9, 9, 9, 9};
    ASSERT_EQ(zwcntatI0(&c.n, &fp, counts), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(counts[i], c.counts[i]) << c.n << " " << i;
  }
  const int one = 1;
  EXPECT_EQ(zwcntatI0(&one, &fp, flags), -1);
}

}  // namespace
