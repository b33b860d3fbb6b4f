// Frames, rotations, record transforms and local coordinates, checked
// against where known points must land and against A A^-1 = I.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

namespace {

constexpr double kPi = 3.141592653589793;

// M (x, y, z, 1).
void Apply(const double* m, const double* p, double* q) {
  for (int i = 0; i < 3; ++i) q[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
}

void ExpectPoint(const double* m, const double* p, const double* want, double tol) {
  double q[3];
  Apply(m, p, q);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(q[i], want[i], tol) << "coordinate " << i;
}

void ExpectInversePair(const double* m, const double* inv) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += m[4 * i + k] * inv[4 * k + j];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12) << "(" << i << "," << j << ")";
    }
  EXPECT_EQ(m[12], 0.0);
  EXPECT_EQ(m[13], 0.0);
  EXPECT_EQ(m[14], 0.0);
  EXPECT_EQ(m[15], 1.0);
}

TEST(ZFrameTest, FrameAlongZIsAPureTranslation) {
  const double point[3] = {1, 2, 3};
  const double nvec[3] = {0, 0, 5};
  double m[16], mi[16];
  ASSERT_EQ(zfmx00(point, nvec, m, mi), 0);
  const double want[16] = {1, 0, 0, -1, 0, 1, 0, -2, 0, 0, 1, -3, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], want[i], 1e-15) << i;
  ExpectInversePair(m, mi);
}

TEST(ZFrameTest, FrameAgainstZIsAHalfTurnAboutX) {
  const double point[3] = {1, 2, 3};
  const double nvec[3] = {0, 0, -1};
  double m[16], mi[16];
  ASSERT_EQ(zfmx00(point, nvec, m, mi), 0);
  const double p[3] = {4, 6, 10};
  const double want[3] = {3, -4, -7};  // translated, then y and z negated
  ExpectPoint(m, p, want, 1e-14);
  ExpectInversePair(m, mi);
}

TEST(ZFrameTest, FrameCarriesTheNormalOntoZ) {
  {
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    double m[16], mi[16];
    ASSERT_EQ(zfmx00(o, x, m, mi), 0);
    ExpectPoint(m, x, z, 1e-15);
  }
  const double nvecs[][3] = {{1, 2, 2}, {-3, 0.5, 1}, {0, -1, 0}, {1, 1, -4}, {1e-3, 0, -1}};
  const double point[3] = {-2, 0.5, 4};
  for (const auto& nv : nvecs) {
    double m[16], mi[16];
    ASSERT_EQ(zfmx00(point, nv, m, mi), 0);
    const double len = std::sqrt(nv[0] * nv[0] + nv[1] * nv[1] + nv[2] * nv[2]);
    const double tip[3] = {point[0] + nv[0] / len, point[1] + nv[1] / len, point[2] + nv[2] / len};
    const double origin[3] = {0, 0, 0}, ez[3] = {0, 0, 1};
    // Near -Z the angle comes from an arccosine close to -1, which costs
    // some digits.
    ExpectPoint(m, point, origin, 1e-12);
    ExpectPoint(m, tip, ez, 1e-12);
    // The linear part is a rotation: orthonormal rows, determinant +1.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double s = 0.0;
        for (int k = 0; k < 3; ++k) s += m[4 * i + k] * m[4 * j + k];
        EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14);
      }
    double det = 0.0;
    const double r[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
    ASSERT_EQ(zqMtxDet(3, r, &det), 0);
    EXPECT_NEAR(det, 1.0, 1e-14);
    ExpectInversePair(m, mi);
  }
}

TEST(ZFrameTest, FrameOfAZeroNormalFails) {
  const double point[3] = {0, 0, 0}, nvec[3] = {0, 0, 0};
  double m[16], mi[16];
  EXPECT_EQ(zfmx00(point, nvec, m, mi), -1);
}

TEST(ZFrameTest, FramesDoNotShareState) {
  // Two frames made one after the other each keep their own translation.
  const double p1[3] = {1, 0, 0}, p2[3] = {0, 7, 0}, n[3] = {0, 0, 1};
  double m1[16], mi1[16], m2[16], mi2[16];
  ASSERT_EQ(zfmx00(p1, n, m1, mi1), 0);
  ASSERT_EQ(zfmx00(p2, n, m2, mi2), 0);
  EXPECT_EQ(m1[3], -1.0);
  EXPECT_EQ(m1[7], 0.0);
  EXPECT_EQ(m2[3], 0.0);
  EXPECT_EQ(m2[7], -7.0);
}

TEST(ZFrameTest, RotationAboutAnAxisThroughAPoint) {
  const double point[3] = {1, 0, 0}, axis[3] = {0, 0, 1};
  const double p[3] = {2, 0, 0}, want[3] = {1, 1, 0};
  double m[16], mi[16];
  ASSERT_EQ(zfmx01(3, point, axis, kPi / 2, m, mi), 0);
  ExpectPoint(m, p, want, 1e-15);
  ExpectPoint(mi, want, p, 1e-15);
  ExpectInversePair(m, mi);

  // Dimension 2 rotates about z and ignores nvec and the z of the point.
  const double point2[3] = {1, 0, 99};
  const double junk[3] = {1, 0, 0};
  ASSERT_EQ(zfmx01(2, point2, junk, kPi / 2, m, mi), 0);
  ExpectPoint(m, p, want, 1e-15);

  // A third of a turn about (1, 1, 1) through the origin cycles the axes.
  const double o[3] = {0, 0, 0}, diag[3] = {2, 2, 2};
  const double ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0};
  ASSERT_EQ(zfmx01(3, o, diag, 2 * kPi / 3, m, mi), 0);
  ExpectPoint(m, ex, ey, 1e-15);
  ExpectInversePair(m, mi);

  EXPECT_EQ(zfmx01(4, o, diag, 1.0, m, mi), -1);
  const double zero[3] = {0, 0, 0};
  EXPECT_EQ(zfmx01(3, o, zero, 1.0, m, mi), -2);
}

TEST(ZFrameTest, ChangeOfFrame) {
  const double e1[3] = {1, 0, 0}, e2[3] = {0, 1, 0}, e3[3] = {0, 0, 1}, o[3] = {0, 0, 0};
  double m[16], mi[16];
  // A mirrored target frame: opposite handedness.
  const double f3[3] = {0, 0, -1};
  EXPECT_EQ(zfmx02(3, e1, e2, e3, o, e1, e2, f3, o, m, mi), 1);

  // F rotated a quarter turn about z and moved to (1, 2, 3); E skewed.
  const double f1[3] = {0, 1, 0}, f2[3] = {-1, 0, 0}, fz[3] = {0, 0, 1}, p2[3] = {1, 2, 3};
  const double g1[3] = {2, 0, 0}, g2[3] = {1, 1, 0}, g3[3] = {0, 0, 3}, p1[3] = {-1, 0, 1};
  ASSERT_EQ(zfmx02(3, g1, g2, g3, p1, f1, f2, fz, p2, m, mi), 0);
  ExpectInversePair(m, mi);
  // E coordinates (a, b, c) are the world point p1 + a g1 + b g2 + c g3;
  // F coordinates of a world point w are (f1 . (w - p2), f2 . (w - p2), ...).
  const double abc[3] = {0.5, -2, 1.5};
  double w[3], d[3], want[3];
  for (int i = 0; i < 3; ++i) w[i] = p1[i] + abc[0] * g1[i] + abc[1] * g2[i] + abc[2] * g3[i];
  for (int i = 0; i < 3; ++i) d[i] = w[i] - p2[i];
  want[0] = f1[0] * d[0] + f1[1] * d[1] + f1[2] * d[2];
  want[1] = f2[0] * d[0] + f2[1] * d[1] + f2[2] * d[2];
  want[2] = fz[0] * d[0] + fz[1] * d[1] + fz[2] * d[2];
  ExpectPoint(m, abc, want, 1e-14);

  // Dimension 2 ignores e3, f3 and the z of the origins.
  ASSERT_EQ(zfmx02(2, g1, g2, nullptr, p1, f1, f2, nullptr, p2, m, mi), 0);
  EXPECT_EQ(m[10], 1.0);
  EXPECT_EQ(m[11], 0.0);

  EXPECT_EQ(zfmx02(1, e1, e2, e3, o, e1, e2, e3, o, m, mi), -1);
  const double flat[3] = {1, 0, 0};  // f2 = f1: F singular
  EXPECT_EQ(zfmx02(3, e1, e2, e3, o, e1, flat, e3, o, m, mi), -2);
}

TEST(ZFrameTest, FrameWithAnXDirection) {
  const double point[3] = {1, 1, 1}, nvec[3] = {0, 0, 2}, base_x[3] = {0, 3, 0};
  double m[16], mi[16];
  ASSERT_EQ(zfmx03(point, nvec, base_x, m, mi), 0);
  const double origin[3] = {0, 0, 0}, ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0}, ez[3] = {0, 0, 1};
  const double px[3] = {1, 2, 1}, py[3] = {0, 1, 1}, pz[3] = {1, 1, 2};  // y = z cross x = -x
  ExpectPoint(m, point, origin, 1e-15);
  ExpectPoint(m, px, ex, 1e-15);
  ExpectPoint(m, py, ey, 1e-15);
  ExpectPoint(m, pz, ez, 1e-15);
  ExpectInversePair(m, mi);

  const double zero[3] = {0, 0, 0};
  EXPECT_EQ(zfmx03(point, zero, base_x, m, mi), -1);
  EXPECT_EQ(zfmx03(point, nvec, zero, m, mi), -1);
  EXPECT_EQ(zfmx03(point, nvec, nvec, m, mi), -1);  // x along n: singular
}

TEST(ZTransformTest, PointRecordsKeepTheirTails) {
  double m[16], mi[16];
  const double point[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
  ASSERT_EQ(zfmx01(3, point, axis, kPi / 2, m, mi), 0);
  m[3] = 10.0;  // and a translation in x

  double recs[2 * 5] = {1, 0, 5, 0.25, -7, 0, 2, -1, 8, 9};
  ASSERT_EQ(zfpt00(3, 2, 5, recs, m, recs), 0);  // in place
  const double want[10] = {10, 1, 5, 0.25, -7, 8, 0, -1, 8, 9};
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(recs[i], want[i], 1e-15) << i;

  // Vectors ignore the translation.
  double v[3] = {1, 0, 0}, vo[3];
  ASSERT_EQ(zfvt00(3, 1, 3, v, m, vo), 0);
  EXPECT_NEAR(vo[0], 0.0, 1e-15);
  EXPECT_NEAR(vo[1], 1.0, 1e-15);
  EXPECT_NEAR(vo[2], 0.0, 1e-15);

  // Dimension 2 reads two coordinates and leaves the third double alone.
  double r2[3] = {1, 0, 42}, o2[3];
  ASSERT_EQ(zfpt00(2, 1, 3, r2, m, o2), 0);
  EXPECT_NEAR(o2[0], 10.0, 1e-15);
  EXPECT_NEAR(o2[1], 1.0, 1e-15);
  EXPECT_EQ(o2[2], 42.0);
  ASSERT_EQ(zfvt00(2, 1, 3, r2, m, o2), 0);
  EXPECT_NEAR(o2[0], 0.0, 1e-15);
  EXPECT_EQ(o2[2], 42.0);

  const double shift[3] = {1, -2, 3};
  double r3[2 * 4] = {0, 0, 0, 5, 1, 1, 1, 6};
  ASSERT_EQ(zfpt05(3, 2, 4, shift, r3, r3), 0);
  const double want3[8] = {1, -2, 3, 5, 2, -1, 4, 6};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r3[i], want3[i]) << i;
}

TEST(ZTransformTest, RecordArgumentsAreCheckedInOrder) {
  double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double r[3] = {0, 0, 0};
  const double v[3] = {0, 0, 0};
  for (auto fn : {zfpt00, zfvt00}) {
    EXPECT_EQ(fn(1, 1, 3, r, m, r), -1);
    EXPECT_EQ(fn(3, 0, 3, r, m, r), -2);
    EXPECT_EQ(fn(3, 1, 2, r, m, r), -3);
    EXPECT_EQ(fn(4, 0, 0, r, m, r), -1);
  }
  EXPECT_EQ(zfpt05(4, 1, 3, v, r, r), -1);
  EXPECT_EQ(zfpt05(2, -1, 3, v, r, r), -2);
  EXPECT_EQ(zfpt05(3, 1, 1, v, r, r), -3);
}

TEST(ZTransformTest, InPlaneAxesOfANormal) {
  double x[3], y[3];
  const double nz[3] = {0, 0, 1};
  ASSERT_EQ(zwcrcdA0(nz, x, y), 0);
  EXPECT_NEAR(x[0], 1.0, 1e-15);
  EXPECT_NEAR(x[1], 0.0, 1e-15);
  EXPECT_NEAR(y[1], 1.0, 1e-15);

  const double s = 1.0 / 3.0;
  const double normals[][3] = {{2 * s, -s, 2 * s}, {0, 1, 0}, {0.6, 0.8, 0}, {-1, 0, 0}};
  for (const auto& n : normals) {
    ASSERT_EQ(zwcrcdA0(n, x, y), 0);
    double c[3];
    zqVecCross(x, y, c);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c[i], n[i], 1e-15);  // x, y, n right-handed
    EXPECT_NEAR(x[0] * x[0] + x[1] * x[1] + x[2] * x[2], 1.0, 1e-15);
    EXPECT_NEAR(x[0] * n[0] + x[1] * n[1] + x[2] * n[2], 0.0, 1e-15);
  }
  const double zero[3] = {0, 0, 0};
  EXPECT_EQ(zwcrcdA0(zero, x, y), -30);
}

TEST(ZLocalCoordsTest, InvertTheSurfaceEvaluators) {
  // A tilted orthonormal frame.
  const double c = std::cos(0.4), s = std::sin(0.4);
  const double fx[3] = {c, s, 0}, fy[3] = {-s, c, 0}, fz[3] = {0, 0, 1};
  const double o[3] = {1, -2, 0.5};
  double uv[2];

  const double pp[3] = {o[0] + 3 * fx[0] - 2 * fy[0], o[1] + 3 * fx[1] - 2 * fy[1], o[2] + 7};
  ASSERT_EQ(zwprcplG0(pp, o, fx, fy, uv), 0);
  EXPECT_NEAR(uv[0], 3.0, 1e-14);
  EXPECT_NEAR(uv[1], -2.0, 1e-14);

  const double r = 2.5;
  for (double u : {0.3, 1.0, 3.5, 5.9}) {
    for (double v : {-1.0, 0.0, 2.25}) {
      double p[3];
      for (int i = 0; i < 3; ++i) p[i] = o[i] + r * (std::cos(u) * fx[i] + std::sin(u) * fy[i]) + v * fz[i];
      ASSERT_EQ(zwprccyG0(p, o, fx, fy, fz, uv), 0);
      EXPECT_NEAR(uv[0], u, 1e-14);
      EXPECT_NEAR(uv[1], v, 1e-14);
    }
  }
  for (double u : {0.2, 2.0, 4.0, 6.0}) {
    for (double v : {-1.2, 0.0, 0.7}) {
      double p[3];
      for (int i = 0; i < 3; ++i)
        p[i] = o[i] + r * (std::cos(v) * (std::cos(u) * fx[i] + std::sin(u) * fy[i]) + std::sin(v) * fz[i]);
      ASSERT_EQ(zwprcspG0(p, o, fx, fy, fz, uv), 0);
      EXPECT_NEAR(uv[0], u, 1e-13);
      EXPECT_NEAR(uv[1], v, 1e-13);
    }
  }

  // On the axes.
  const double north[3] = {o[0], o[1], o[2] + r};
  ASSERT_EQ(zwprcspG0(north, o, fx, fy, fz, uv), 0);
  EXPECT_EQ(uv[0], kPi);
  EXPECT_NEAR(uv[1], kPi / 2, 1e-15);
  ASSERT_EQ(zwprcspG0(o, o, fx, fy, fz, uv), 0);
  EXPECT_EQ(uv[0], kPi);
  EXPECT_EQ(uv[1], 0.0);
  const double onaxis[3] = {o[0], o[1], o[2] + 4};
  ASSERT_EQ(zwprccyG0(onaxis, o, fx, fy, fz, uv), 0);
  EXPECT_EQ(uv[0], 0.0);
  EXPECT_NEAR(uv[1], 4.0, 1e-15);
}

}  // namespace
