#include "kernel/base/wm_internal.h"
#include "tests/kernel/construct/construct_test_support.h"

#include <cmath>
#include <cstring>

namespace ctest {

void ConstructTest::TearDown() {
  for (YCrv* c : crvs_) WmFreeCvC(c);
  crvs_.clear();
  ExpectNothingLeft();
  WmTest::TearDown();
}

YCrv* ConstructTest::Keep(YCrv* c) {
  if (c != nullptr) crvs_.push_back(c);
  return c;
}

void ConstructTest::Release(YCrv* c) {
  for (auto it = crvs_.begin(); it != crvs_.end(); ++it) {
    if (*it == c) {
      crvs_.erase(it);
      break;
    }
  }
  WmFreeCvC(c);
}

V3 At(const YCrv* c, double t) {
  double v[3] = {0, 0, 0};
  EXPECT_EQ(yvcv00(c->bcrv_p, t, 0, v), 0) << "yvcv00 at " << t;
  return {v[0], v[1], v[2]};
}

V3 ConicRef(const V3& c, const V3& bx, const V3& by, double a, double b, double t) {
  V3 p;
  for (int i = 0; i < 3; ++i) p[i] = c[i] + a * std::cos(t) * bx[i] + b * std::sin(t) * by[i];
  return p;
}

V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 Scale(double s, const V3& a) { return {s * a[0], s * a[1], s * a[2]}; }
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const V3& a) { return std::sqrt(Dot(a, a)); }
V3 Unit(const V3& a) { return Scale(1.0 / Norm(a), a); }
V3 FromPtr(const double* p) { return {p[0], p[1], p[2]}; }

void ExpectNearV(const V3& got, const V3& want, double tol, const char* what) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(got[i], want[i], tol) << what << " coordinate " << i;
  }
}

std::array<double, 16> Rigid(const V3& axis, double angle, const V3& shift) {
  const V3 u = Unit(axis);
  const double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
  std::array<double, 16> m{};
  m[0] = c + u[0] * u[0] * k;
  m[1] = u[0] * u[1] * k - u[2] * s;
  m[2] = u[0] * u[2] * k + u[1] * s;
  m[4] = u[1] * u[0] * k + u[2] * s;
  m[5] = c + u[1] * u[1] * k;
  m[6] = u[1] * u[2] * k - u[0] * s;
  m[8] = u[2] * u[0] * k - u[1] * s;
  m[9] = u[2] * u[1] * k + u[0] * s;
  m[10] = c + u[2] * u[2] * k;
  m[3] = shift[0];
  m[7] = shift[1];
  m[11] = shift[2];
  m[15] = 1.0;
  return m;
}

V3 MapRef(const std::array<double, 16>& m, const V3& p) {
  V3 r;
  for (int i = 0; i < 3; ++i) {
    r[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
  }
  return r;
}

std::vector<unsigned char> BlockBytes(const YCrv* c) {
  const int n = WmSbSizCvC(c);
  EXPECT_GT(n, 0);
  const auto* p = reinterpret_cast<const unsigned char*>(c);
  return std::vector<unsigned char>(p, p + (n > 0 ? n : 0));
}

}  // namespace ctest
