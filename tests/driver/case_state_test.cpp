// A second case in the same process starts from the state of a first one
// that is gone: what a case leaves in the run globals is reset where the
// next one starts.
#include <gtest/gtest.h>

#include "machining/offset/nskvn_mch.h"
#include "scan/nsscn.h"
#include "tests/driver/driver_fixture.h"

namespace {

using korvan_test::DriverTest;

TEST_F(DriverTest, CaseStartForgetsTheEarlierCase) {
  // What the scan stage, the LD division and the CL stage of an earlier
  // case leave behind; the scan settings lived in a memory manager that
  // has been ended since.
  NSscnfCtPnSet gone{};
  NSscnxCtPnSet = &gone;
  NSkvnxScnBasS[0] = 12.5;
  NSkvnxScnBasS[1] = -3.0;
  NSkvnxLdmTyp = 2;
  NSkvnxCLNo = 17;
  NSkvnxOffLvl = 4;
  NSkvnIniGlb();
  EXPECT_EQ(NSscnxCtPnSet, nullptr);
  EXPECT_EQ(NSkvnxScnBasS[0], 0.0);
  EXPECT_EQ(NSkvnxScnBasS[1], 0.0);
  EXPECT_EQ(NSkvnxLdmTyp, 0);
  EXPECT_EQ(NSkvnxCLNo, 0);
  EXPECT_EQ(NSkvnxOffLvl, 0);
}

}  // namespace
