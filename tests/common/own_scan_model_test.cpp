// The posture step's own scan model on a store of its own: an empty target
// gives empty scan lines, and the flag-1 road of the postures reports the
// meshes it cannot drop.
#include <string>

#include "scan/posture_internal.h"
#include "tests/common/cmn_fixture.h"

namespace {

using cmntest::CmnTest;

class OwnScanModel : public CmnTest {
 protected:
  void TearDown() override {
    NSscnxCtPnSet = nullptr;
    NSplbIofTrm();
    CmnTest::TearDown();
  }
};

TEST_F(OwnScanModel, WithoutTargetShapeTheLinesAreEmpty) {
  // Three planes of x and two of y over no target shape: every block runs
  // through and each direction gets its scan lines without polylines.
  NSscnfCtPnSet cp{{0, 0}, 1.0, {3, 2}};
  NSscnxCtPnSet = &cp;
  NSscnfScnSet* pair[2] = {nullptr, nullptr};
  testing::internal::CaptureStdout();
  EXPECT_EQ(NScmnCreSPly(pair), 0);
  testing::internal::GetCapturedStdout();
  ASSERT_NE(pair[0], nullptr);
  ASSERT_NE(pair[1], nullptr);
  EXPECT_EQ(pair[0]->numScnLin, 3);
  EXPECT_EQ(pair[1]->numScnLin, 2);
  for (int d = 0; d < 2; ++d)
    for (int i = 0; i < pair[d]->numScnLin; ++i) EXPECT_EQ(pair[d]->scnLinA[i].numPly, 0);
  // The block's store type 0 is closed again.
  EXPECT_EQ(NSplbIofTpIoT(), -122);
  EXPECT_EQ(NScmnDelSPly(pair), 0);
}

TEST_F(OwnScanModel, WithoutScanSettingsThereIsNoTable) {
  NSscnfScnSet* pair[2] = {nullptr, nullptr};
  testing::internal::CaptureStdout();
  EXPECT_EQ(NScmnCreSPly(pair), -4);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n### NScmnCreSPly ERROR(-4): Memory Alloc\n");
}

TEST_F(OwnScanModel, PosturesOfFlagOneWithoutScanSettingsFail) {
  // Flag 1 remakes the meshes (none without a target shape) and then its
  // own scan model, which needs the run's scan settings.
  NSplbfPthPts path{};
  NSscnfScnSet* none[2] = {nullptr, nullptr};
  testing::internal::CaptureStdout();
  EXPECT_EQ(NScmnSetNrm5D(1, none, &path), -2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n### NScmnCreSPly ERROR(-4): Memory Alloc\n"
            "[NScmnSetNrm5D]NScmnCreSPly ERROR !!\n");
}

}  // namespace
