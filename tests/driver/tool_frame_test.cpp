// The current coordinate system from the tool direction.
#include <gtest/gtest.h>

#include <string>

#include "tests/driver/driver_fixture.h"

namespace {

using korvan_test::DriverTest;

class ToolFrame : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
    tool_ = NSkvnxPrmSet.calCndSP->toolSetSP;
  }
  int Run() {
    ::testing::internal::CaptureStdout();
    int st = NSkvnSetMtx();
    out_ = ::testing::internal::GetCapturedStdout();
    return st;
  }
  NSprmfTool* tool_ = nullptr;
  std::string out_;
};

TEST_F(ToolFrame, UnknownDirectionCode) {
  for (int code : {0, 8}) {
    tool_->vecKnd = static_cast<std::uint8_t>(code);
    EXPECT_EQ(Run(), -2);
    EXPECT_EQ(out_, "\n### NSkvnSetMtx ERROR(-2): Tool Direction\n");
  }
}

TEST_F(ToolFrame, FreeAxisOfLengthZero) {
  tool_->vecKnd = 7;
  tool_->vecA[0] = tool_->vecA[1] = tool_->vecA[2] = 0.0;
  EXPECT_EQ(Run(), -8);
  EXPECT_EQ(out_, "\n### NSkvnSetMtx ERROR(-8): Tool Vector\n");
}

}  // namespace
