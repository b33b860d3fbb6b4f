// The posture step's own scan model on a store of its own: a failing step
// of the block build keeps nothing (memory, store polylines), and the
// flag-1 road of the postures reports the meshes it cannot drop.
#include <string>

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

TEST_F(OwnScanModel, AFailingBlockKeepsNothing) {
  // Three planes of x and two of y over no target shape: the region steps
  // of the scan module that are not built yet stop the first block.
  NSscnfCtPnSet cp{{0, 0}, 1.0, {3, 2}};
  NSscnxCtPnSet = &cp;
  NSscnfScnSet* pair[2] = {nullptr, nullptr};
  testing::internal::CaptureStdout();
  EXPECT_EQ(NScmnCreSPly(pair), -8);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(pair[0], nullptr);
  EXPECT_EQ(pair[1], nullptr);
  // The block's store type 0 is closed again.
  EXPECT_EQ(NSplbIofTpIoT(), -122);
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
