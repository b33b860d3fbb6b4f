// A test fixture mix-in that traces chosen functions into the snap output
// while a test runs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/bdg.h"
#include "tests/support/test_dirs.h"

namespace korvan_test {

// Base is the test's own fixture; Start() turns tracing on for the listed
// trace ids (one per line) into "snapout", Stop() ends it and returns what
// was written.
template <class Base>
class SnapCapture : public Base {
 protected:
  void Start(const std::string& ids) {
    WriteFile("snapctrl", "SNAP ON\n" + ids + "\n");
    ASSERT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 6), 0);
  }
  std::string Stop() {
    BdgFrmTrm();
    return ReadFile("snapout");
  }
  static bool Has(const std::string& out, const char* text) {
    return out.find(text) != std::string::npos;
  }
};

}  // namespace korvan_test
