// Shared set-up of the model tests: a started memory manager whose areas
// and pages must come back to where they were, records relinked from the
// independent entity encoder as the entity store hands them out, kernel
// curves and surfaces kept for release, and plain vector helpers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bm.h"
#include "entity/nsatr.h"
#include "kernel/base/ykernel.h"
#include "tests/support/bm_fail_each.h"
#include "tests/support/bm_held.h"
#include "tests/support/entity_encoder.h"

namespace mtest {

using korvan_test::FailEachRequest;

using V3 = std::array<double, 3>;
constexpr double kPi = 3.141592653589793;
constexpr double kTol[2] = {0.001, 0.0017453292519943296};

// A record in the entity store's working form, relinked from its stored
// bytes.
class Rec {
 public:
  Rec(std::int32_t type, const entenc::Bytes& stored);
  NSentRec* get() const { return reinterpret_cast<NSentRec*>(blk_.get()); }
  template <class T>
  T* atr() const {
    return static_cast<T*>(get()->atrP);
  }

 private:
  std::unique_ptr<unsigned char[]> blk_;
};

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Keeps a curve or surface (may be null) for the release at the end.
  YCrv* Keep(YCrv* c);
  YSrf* Keep(YSrf* s);
  // The kernel form of a surface or curve record (NSiofChgBSfSY,
  // NSiofChgCrvSY), expecting status 0; kept.
  YSrf* Surface(std::int32_t type, const entenc::Bytes& bytes);
  YCrv* Curve(std::int32_t type, const entenc::Bytes& bytes);
  korvan_test::BmHeldCheck held_;
  std::vector<YCrv*> crvs_;
  std::vector<YSrf*> srfs_;
};

// Point (and first derivatives) of a base curve or base surface; fails the
// test on a bad status.
V3 CurveAt(const YCrv* c, double t);
V3 SurfaceAt(const YSrf* s, double u, double v);

V3 Add(const V3& a, const V3& b);
V3 Sub(const V3& a, const V3& b);
V3 Scale(double s, const V3& a);
V3 Cross(const V3& a, const V3& b);
double Dot(const V3& a, const V3& b);
double Norm(const V3& a);
V3 Unit(const V3& a);
V3 FromPtr(const double* p);
// p turned by angle about the axis through o along the unit direction a.
V3 Rotate(const V3& p, const V3& o, const V3& a, double angle);

// got within rel times max(1, |want|) of want.
void ExpectNearRel(const V3& got, const V3& want, double rel, const char* what);

// A plain Cox-de Boor evaluation of a B-spline of degree p over knot at t
// (the last non-empty span for t at the end): the weighted sum of the
// control points of dim doubles, divided by the weighted weights when
// rational (homo: the points hold x w, y w, z w).
V3 DeBoor(int p, const std::vector<double>& knot, const std::vector<double>& cp, int dim,
          bool homo, double t);
// The tensor-product form over a net of nu x nv points, u running fastest.
V3 DeBoor2(int pu, int pv, const std::vector<double>& ku, const std::vector<double>& kv,
           const std::vector<double>& cp, int nu, int dim, bool homo, double u, double v);
// B-spline basis function i of degree p over knot at t.
double Basis(int i, int p, const std::vector<double>& knot, double t);

// A non-rational free-surface record, open in both directions, over the
// breaks ubrk and vbrk with the uniform inner multiplicities umulti and
// vmulti (dgr + 1 at the ends); its counts follow from them. cp holds the
// net, u running fastest.
entenc::FSrf FreeSurface(int udgr, int vdgr, const std::vector<double>& ubrk,
                         const std::vector<double>& vbrk, int umulti, int vmulti,
                         const std::vector<double>& cp);

// Boxes of the records.
entenc::Box BoxOf(const V3& lo, const V3& hi);

}  // namespace mtest
