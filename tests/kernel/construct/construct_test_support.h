// Shared set-up of the curve construction tests: a fixture that keeps the
// curves a test makes, frees them and checks that nothing of the kernel's
// memory is left; plain reference evaluations and small vector helpers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "tests/fixtures/wm_test_support.h"

namespace ctest {

using V3 = std::array<double, 3>;

constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 6.283185307179586;

class ConstructTest : public wmtest::WmTest {
 protected:
  void TearDown() override;
  // Keeps c (may be null) for the release at the end of the test.
  YCrv* Keep(YCrv* c);
  // Frees a kept curve now.
  void Release(YCrv* c);
  std::vector<YCrv*> crvs_;
};

// The point of the base curve of c at t (yvcv00); fails the test on a bad
// status.
V3 At(const YCrv* c, double t);

// Circle or ellipse point: center + a cos t bx + b sin t by.
V3 ConicRef(const V3& c, const V3& bx, const V3& by, double a, double b, double t);

V3 Sub(const V3& a, const V3& b);
V3 Add(const V3& a, const V3& b);
V3 Scale(double s, const V3& a);
V3 Cross(const V3& a, const V3& b);
double Dot(const V3& a, const V3& b);
double Norm(const V3& a);
V3 Unit(const V3& a);
V3 FromPtr(const double* p);

void ExpectNearV(const V3& got, const V3& want, double tol, const char* what);

// A rigid motion: rotation by angle about the unit axis, then translation.
std::array<double, 16> Rigid(const V3& axis, double angle, const V3& shift);
// Point mapped by the matrix (rows 0 to 2 on (x, y, z, 1)).
V3 MapRef(const std::array<double, 16>& m, const V3& p);

// The bytes of a whole curve block, for checks that a curve is unchanged.
std::vector<unsigned char> BlockBytes(const YCrv* c);

}  // namespace ctest
