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

 private:
  // The run constants INIT and the scan settings derive, put back at the
  // end for the tests that run after.
  struct Constants {
    double scnPth, offRad, pthPit, rmvMax, kspDist, kspDist2, scnPth2, tol15, dbgPthVal;
    double scnBas[2];
    void Take();
    void Put() const;
  } saved_{};
};

}  // namespace smcase
