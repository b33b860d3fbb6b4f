// A real case run through INIT and SET S_MODEL in the test's process on
// the face case of tests/support/face_case.h: the scan model, the area read
// at INIT and the case records are those of a run, and the offset and CL
// stages can be called on them directly.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "driver/nskvn.h"
#include "tests/support/face_case.h"

namespace smcase {

// Memory manager, file layer and polyline store started, the driver's
// records cleared; Start writes the models and the parameter file and runs
// INIT and SET S_MODEL. Everything a run keeps is dropped at the end with
// the memory manager.
class SModelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // INIT and SET S_MODEL on the face and the area; 0 or the failing
  // stage's status (-2 INIT, -3 S_MODEL). Their output goes to out_.
  int Start(const Face& f, const korvan_test::FigModel& area, const Case& c);
  NSkvnfArea* area_ = nullptr;
  std::string out_;
};

}  // namespace smcase
