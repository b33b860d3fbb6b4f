// Shared set-up of the maker, box and sample tests: a fixture that keeps the
// curves and surfaces a test makes, frees them and checks that nothing of
// the kernel's memory is left; snap capture of traced ids; plain reference
// helpers for boxes and points.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "tests/fixtures/wm_test_support.h"
#include "tests/support/test_dirs.h"

namespace boxtest {

using V3 = std::array<double, 3>;
using Box = std::array<double, 6>;

constexpr double kPi = 3.141592653589793;

class KeepTest : public wmtest::WmTest {
 protected:
  void TearDown() override {
    for (YCrv* c : crvs_) WmFreeCvC(c);
    for (YSrf* s : srfs_) WmFreeSfC(s);
    crvs_.clear();
    srfs_.clear();
    ExpectNothingLeft();
    WmTest::TearDown();
  }
  YCrv* Keep(YCrv* c) {
    if (c != nullptr) crvs_.push_back(c);
    return c;
  }
  YSrf* Keep(YSrf* s) {
    if (s != nullptr) srfs_.push_back(s);
    return s;
  }
  // Traces the ids (one a line) into the snap output "snapout".
  void SnapStart(const std::string& ids) {
    korvan_test::WriteFile("snapctrl", "SNAP ON\n" + ids + "\n");
    ASSERT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 6), 0);
  }
  std::string SnapStop() {
    BdgFrmTrm();
    return korvan_test::ReadFile("snapout");
  }
  std::vector<YCrv*> crvs_;
  std::vector<YSrf*> srfs_;
};

inline bool Has(const std::string& out, const char* text) {
  return out.find(text) != std::string::npos;
}

inline Box EmptyBox() { return {1e300, 1e300, 1e300, -1e300, -1e300, -1e300}; }

inline void Widen(Box& b, const double* p) {
  for (int i = 0; i < 3; ++i) {
    if (p[i] < b[i]) b[i] = p[i];
    if (p[i] > b[i + 3]) b[i + 3] = p[i];
  }
}

// Every point lies inside the box within slack.
inline void ExpectInside(const double* box, const double* p, double slack, const char* what) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(p[i], box[i] - slack) << what << " axis " << i;
    EXPECT_LE(p[i], box[i + 3] + slack) << what << " axis " << i;
  }
}

inline void ExpectBoxNear(const double* got, const Box& want, double tol, const char* what) {
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " entry " << i;
}

}  // namespace boxtest
