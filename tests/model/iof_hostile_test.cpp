// Hostile records through the conversion to kernel form: breaks out of
// order or too close, counts that disagree, multiplicities above degree + 1
// with unclamped ends, zero weights and non-finite or huge numbers are
// refused by the kernel's record check with the converter's failure status
// and no curve or surface; the sound record converts.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "model/iof_internal.h"
#include "model/nsiof.h"
#include "tests/model/model_test_support.h"

namespace {

using namespace mtest;

class IofHostileTest : public ModelTest {};

const entenc::Box kBox = {-10, 10, -10, 10, -10, 10};
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A cubic with multiplicities 4, 1, 4 per break over -1, 0.25, 2 (five
// control points), spoiled by the case.
entenc::FCrv Cubic() {
  return {3, kBox, 5, 2, 2, 2, 1, 0, {-1.0, 0.25, 2.0},
          {0, 0, 0, 1, 3, 1, 2, -1, 2, 4, 2, 0, 5, 0, 1}, {4, 1, 4}, {}, {}};
}

TEST_F(IofHostileTest, FreeCurveRecordsAreCheckedOnTheWayIn) {
  struct Case {
    const char* name;
    void (*spoil)(entenc::FCrv&);
    int status;
  };
  const Case cases[] = {
      {"sound", [](entenc::FCrv&) {}, 0},
      {"break below its predecessor", [](entenc::FCrv& r) { r.brk[1] = -2.0; }, -3},
      {"breaks decreasing", [](entenc::FCrv& r) { r.brk = {2.0, 0.25, -1.0}; }, -3},
      {"span 1e-300", [](entenc::FCrv& r) { r.brk[1] = -1.0 + 1e-300; }, -3},
      {"NaN control point", [](entenc::FCrv& r) { r.cp[4] = kNaN; }, -3},
      {"control point near 1e300", [](entenc::FCrv& r) { r.cp[7] = 1e300; }, -3},
      {"NaN break", [](entenc::FCrv& r) { r.brk[2] = kNaN; }, -3},
      {"multiplicity above degree + 1, ends unclamped",
       [](entenc::FCrv& r) { r.mul = {5, 1, 3}; }, -3},
      {"degree changed alone", [](entenc::FCrv& r) { r.dgr = 2; }, -3},
      {"zero weight",
       [](entenc::FCrv& r) {
         r.urat = 1;
         r.cp = {0, 0, 0, 1, 1, 3, 1, 1, 2, -1, 2, 0, 4, 2, 0, 1, 5, 0, 1, 1};
       },
       -3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    entenc::FCrv r = Cubic();
    k.spoil(r);
    Rec rec(NSATR_FCRV, entenc::fcrv(r));
    YCrv* crv = reinterpret_cast<YCrv*>(1);
    EXPECT_EQ(NSiofChgCrvSY(rec.get(), kTol, &crv), k.status);
    if (k.status == 0) {
      ASSERT_NE(crv, nullptr);
      Keep(crv);
    } else {
      EXPECT_EQ(crv, nullptr);
    }
  }
}

TEST_F(IofHostileTest, CylinderRecordsAreCheckedOnTheWayIn) {
  struct Case {
    const char* name;
    double radius, cx;
    int status;
  };
  const Case cases[] = {{"sound", 5.0, 0.0, 0},
                        {"NaN radius", kNaN, 0.0, -3},
                        {"negative radius", -5.0, 0.0, -3},
                        {"centre near 1e300", 5.0, 1e300, -3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Rec rec(NSATR_CYL, entenc::cyl({1, 1, 0, kBox, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {k.cx, 0, 0},
                                    10.0, k.radius, 0.0, 6.0, {0, 0, 1}}));
    YSrf* s = nullptr;
    EXPECT_EQ(NSiofChgBSfSY(rec.get(), kTol, &s), k.status);
    Keep(s);
  }
}

}  // namespace
