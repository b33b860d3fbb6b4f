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

TEST_F(ToolFrame, PositiveZIsTheModelFrame) {
  tool_->vecKnd = 5;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(out_, "");  // the entity store keeps its own matrix
}

// Every other direction hands the inverse frame to the entity store, which
// is not built yet and refuses it.
TEST_F(ToolFrame, OtherDirectionsGoToTheEntityStore) {
  for (int code : {1, 2, 3, 4, 6}) {
    tool_->vecKnd = static_cast<std::uint8_t>(code);
    EXPECT_EQ(Run(), -7) << code;
    EXPECT_EQ(out_,
              "\n### NSapiSetMtx02 ERROR: not available in this build\n"
              "\n### NSkvnSetMtx ERROR(-7): Genzai_Zahyoukei set\n")
        << code;
  }
}

TEST_F(ToolFrame, FreeAxes) {
  tool_->vecKnd = 7;
  struct {
    double axis[3];
    int status;
  } cases[] = {
      {{1, 0, 0}, -7},   // first product vanishes: X = (0, 0, 1)
      {{0, 0, 1}, -7},   // X = (0, 1, 0): a quarter turn, not the model frame
      {{0, 3, 4}, -7},
      {{1e-15, 0, 0}, -7},  // a short axis is still a direction
      {{0, 0, 0}, -8},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 3; ++i) tool_->vecA[i] = c.axis[i];
    EXPECT_EQ(Run(), c.status) << c.axis[0] << " " << c.axis[1] << " " << c.axis[2];
  }
}

}  // namespace
