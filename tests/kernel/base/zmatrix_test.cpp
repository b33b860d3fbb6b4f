// Matrix product, inverse and determinant, checked against hand-worked
// products, A A^-1 = I and closed-form determinants.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

// Plain product for the checks.
std::vector<double> MatMul(int n, const double* a, const double* b) {
  std::vector<double> c(static_cast<std::size_t>(n) * n, 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) c[i * n + j] += a[i * n + k] * b[k * n + j];
  return c;
}

void ExpectIdentity(int n, const std::vector<double>& m, double tol) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      EXPECT_NEAR(m[i * n + j], i == j ? 1.0 : 0.0, tol) << "(" << i << "," << j << ")";
}

// A well-conditioned n x n matrix without a dominant diagonal: a
// permutation of a diagonally dominant one, so pivoting must swap rows.
std::vector<double> ShuffledMatrix(int n) {
  std::vector<double> m(static_cast<std::size_t>(n) * n);
  for (int i = 0; i < n; ++i) {
    const int row = (2 * n + 2 - i) % n;  // reversed and rotated
    for (int j = 0; j < n; ++j) {
      m[row * n + j] = (i == j ? 2.0 * n : 0.0) + std::sin(1.0 + i * 7.0 + j * 3.0);
    }
  }
  return m;
}

// The memory manager is started: sizes above 10 (inverse) and 4
// (determinant) take a work area, which must be returned.
class ZMatrixTest : public wmtest::WmTest {};

TEST_F(ZMatrixTest, ProductShapesAndStatuses) {
  const double A[6] = {1, 2, 3, 4, 5, 6};     // 2 x 3
  const double B[6] = {7, 8, 9, 10, 11, 12};  // 3 x 2
  double C[4];
  ASSERT_EQ(zqmx02(2, 3, A, 3, 2, B, C), 0);
  EXPECT_EQ(C[0], 58.0);
  EXPECT_EQ(C[1], 64.0);
  EXPECT_EQ(C[2], 139.0);
  EXPECT_EQ(C[3], 154.0);

  EXPECT_EQ(zqmx02(0, 3, A, 3, 2, B, C), -1);
  EXPECT_EQ(zqmx02(2, 0, A, 3, 2, B, C), -2);
  EXPECT_EQ(zqmx02(2, 3, A, 0, 2, B, C), -3);
  EXPECT_EQ(zqmx02(2, 3, A, 3, 0, B, C), -4);
  EXPECT_EQ(zqmx02(2, 3, A, 2, 2, B, C), -5);
  EXPECT_EQ(zqmx02(0, 0, A, 0, 0, B, C), -1);  // the first check wins
}

TEST_F(ZMatrixTest, InverseOfAHandWorkedMatrix) {
  // [[2, 1], [5, 3]]^-1 = [[3, -1], [-5, 2]] (det 1).
  const double m[4] = {2, 1, 5, 3};
  double inv[4];
  ASSERT_EQ(zqmx03(2, m, inv), 0);
  EXPECT_NEAR(inv[0], 3.0, 1e-14);
  EXPECT_NEAR(inv[1], -1.0, 1e-14);
  EXPECT_NEAR(inv[2], -5.0, 1e-14);
  EXPECT_NEAR(inv[3], 2.0, 1e-14);
  EXPECT_EQ(m[0], 2.0);  // input unchanged

  // A zero on the diagonal needs a row interchange.
  const double p[9] = {0, 1, 0, 0, 0, 2, 4, 0, 0};
  double pinv[9];
  ASSERT_EQ(zqmx03(3, p, pinv), 0);
  const double want[9] = {0, 0, 0.25, 1, 0, 0, 0, 0.5, 0};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(pinv[i], want[i], 1e-15) << i;
}

TEST_F(ZMatrixTest, InverseTimesMatrixIsIdentity) {
  for (int n : {1, 2, 3, 4, 7, 10, 11, 12, 16}) {
    SCOPED_TRACE(n);
    const std::vector<double> m = ShuffledMatrix(n);
    std::vector<double> inv(m.size());
    ASSERT_EQ(zqmx03(n, m.data(), inv.data()), 0);
    ExpectIdentity(n, MatMul(n, m.data(), inv.data()), 1e-12);
    ExpectIdentity(n, MatMul(n, inv.data(), m.data()), 1e-12);
  }
  ExpectNothingLeft();
}

TEST(ZMatrixNoMemoryTest, LargeSizesNeedAWorkArea) {
  // Without a memory manager no work area can be had; small sizes do not
  // need one.
  const std::vector<double> m4 = ShuffledMatrix(4);
  const std::vector<double> m12 = ShuffledMatrix(12);
  std::vector<double> out(m12.size());
  double det = 0.0;
  EXPECT_EQ(zqmx03(4, m4.data(), out.data()), 0);
  EXPECT_EQ(zqmx03(12, m12.data(), out.data()), -10);
  EXPECT_EQ(zfMtxApply(12, m12.data(), out.data()), -10);
  EXPECT_EQ(zqMtxDet(4, m4.data(), &det), 0);
  EXPECT_EQ(zqMtxDet(5, m12.data(), &det), -10);
}

TEST_F(ZMatrixTest, RowsOfVeryDifferentScaleArePivotedByScale) {
  // Row 0 is huge but has a tiny entry in column 0; scaling picks row 1.
  const double m[4] = {1e-3, 1e12, 1.0, 1.0};
  double inv[4];
  ASSERT_EQ(zqmx03(2, m, inv), 0);
  ExpectIdentity(2, MatMul(2, m, inv), 1e-12);
}

TEST_F(ZMatrixTest, SingularMatricesAreRefused) {
  const double m[4] = {1, 2, 1, 2};
  double inv[4];
  EXPECT_EQ(zqmx03(2, m, inv), -2);
  const double z[9] = {1, 2, 3, 0, 0, 0, 4, 5, 6};  // a zero row
  double zinv[9];
  EXPECT_EQ(zqmx03(3, z, zinv), -2);
  // Singular at 12 x 12 too (last row a copy of the first): the work area
  // path reports it the same way.
  std::vector<double> big = ShuffledMatrix(12);
  for (int j = 0; j < 12; ++j) big[11 * 12 + j] = big[j];
  std::vector<double> binv(big.size());
  EXPECT_EQ(zqmx03(12, big.data(), binv.data()), -2);
  ExpectNothingLeft();
}

TEST_F(ZMatrixTest, MtxApplyInvertsInPlace) {
  for (int n : {4, 12}) {
    SCOPED_TRACE(n);
    const std::vector<double> m = ShuffledMatrix(n);
    std::vector<double> a = m;
    ASSERT_EQ(zfMtxApply(n, a.data(), a.data()), 0);
    ExpectIdentity(n, MatMul(n, m.data(), a.data()), 1e-12);
  }
  // The entity transform's case: a 4 x 4 rotation and translation.
  const double c = std::cos(0.3), s = std::sin(0.3);
  const double t[16] = {c, -s, 0, 5, s, c, 0, -2, 0, 0, 1, 7, 0, 0, 0, 1};
  double ti[16];
  ASSERT_EQ(zfMtxApply(4, t, ti), 0);
  // Inverse of [R | p] is [R^T | -R^T p].
  EXPECT_NEAR(ti[0], c, 1e-15);
  EXPECT_NEAR(ti[1], s, 1e-15);
  EXPECT_NEAR(ti[3], -(c * 5 + s * -2), 1e-14);
  EXPECT_NEAR(ti[7], -(-s * 5 + c * -2), 1e-14);
  EXPECT_NEAR(ti[11], -7.0, 1e-14);
  const double sing[4] = {1, 2, 2, 4};
  double si[4];
  EXPECT_EQ(zfMtxApply(2, sing, si), -2);
}

TEST_F(ZMatrixTest, DeterminantsFromClosedForms) {
  double det = 99.0;
  const double sing[4] = {1, 2, 1, 2};
  ASSERT_EQ(zqMtxDet(2, sing, &det), 0);
  EXPECT_EQ(det, 0.0);

  const double mirror[9] = {1, 0, 0, 0, 1, 0, 0, 0, -1};
  ASSERT_EQ(zqMtxDet(3, mirror, &det), 0);
  EXPECT_EQ(det, -1.0);

  const double m2[4] = {2, 1, 5, 3};
  ASSERT_EQ(zqMtxDet(2, m2, &det), 0);
  EXPECT_NEAR(det, 1.0, 1e-15);

  // A permutation matrix of an odd permutation (a 3-cycle is even, a swap
  // is odd).
  const double cyc[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
  ASSERT_EQ(zqMtxDet(3, cyc, &det), 0);
  EXPECT_NEAR(det, 1.0, 1e-15);
  const double swp[9] = {0, 1, 0, 1, 0, 0, 0, 0, 1};
  ASSERT_EQ(zqMtxDet(3, swp, &det), 0);
  EXPECT_NEAR(det, -1.0, 1e-15);

  // Vandermonde matrices: det = product over i < j of (x_j - x_i). Sizes
  // above 4 use a work area.
  for (int n : {4, 5, 6}) {
    const double xs[6] = {0.5, -1.0, 2.0, 1.5, -0.25, 3.0};
    std::vector<double> v(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) v[i * n + j] = std::pow(xs[i], j);
    double want = 1.0;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) want *= xs[j] - xs[i];
    ASSERT_EQ(zqMtxDet(n, v.data(), &det), 0);
    EXPECT_NEAR(det, want, 1e-11 * std::fabs(want)) << n;
  }

  EXPECT_EQ(zqMtxDet(0, mirror, &det), -1);
  ExpectNothingLeft();
}

}  // namespace
