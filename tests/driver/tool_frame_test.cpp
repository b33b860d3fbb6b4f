// The current coordinate system from the tool direction, and the matrix the
// entity store gets for it.
#include <gtest/gtest.h>

#include <string>

#include "tests/driver/driver_fixture.h"

namespace {

using korvan_test::DriverTest;

struct V3 {
  double x, y, z;
};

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
  // The store's solver matrix is the inverse of the tool frame: for axes of
  // unit length at right angles, the axes X, Y, Z as its first three rows.
  static void ExpectStoreFrame(const V3& x, const V3& y, const V3& z, const std::string& what) {
    ASSERT_EQ(NSapixStore.mtxflg, 2) << what;
    double m[16];
    ASSERT_EQ(NSapiGetMtx02(m), 0) << what;
    const double want[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], want[i], 1e-15) << what << " element " << i;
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
  ASSERT_EQ(NSapiInit(), 0);
  tool_->vecKnd = 7;
  tool_->vecA[0] = tool_->vecA[1] = tool_->vecA[2] = 0.0;
  EXPECT_EQ(Run(), -8);
  EXPECT_EQ(out_, "\n### NSkvnSetMtx ERROR(-8): Tool Vector\n");
  EXPECT_EQ(NSapixStore.mtxflg, 1);
}

TEST_F(ToolFrame, PositiveZIsTheModelFrame) {
  ASSERT_EQ(NSapiInit(), 0);
  tool_->vecKnd = 5;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(out_, "");
  // The entity store keeps its own matrix: not set, all zero.
  EXPECT_EQ(NSapixStore.mtxflg, 1);
  double m[16];
  ASSERT_EQ(NSapiGetMtx02(m), 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], 0.0) << i;
}

// Every other direction hands the inverse frame to the entity store.
TEST_F(ToolFrame, OtherDirectionsGoToTheEntityStore) {
  ASSERT_EQ(NSapiInit(), 0);
  struct {
    int code;
    V3 x, y, z;
  } cases[] = {
      {1, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},    // POSX
      {2, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},   // NEGX
      {3, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},    // POSY
      {4, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // NEGY
      {6, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},   // NEGZ
  };
  for (const auto& c : cases) {
    tool_->vecKnd = static_cast<std::uint8_t>(c.code);
    EXPECT_EQ(Run(), 0) << c.code;
    EXPECT_EQ(out_, "") << c.code;
    ExpectStoreFrame(c.x, c.y, c.z, "code " + std::to_string(c.code));
  }
}

// A FREE axis: Z the axis made unit, X = Z x (1, 0, 0) or, when that
// vanishes, Z x (0, 1, 0), made unit; Y = Z x X.
TEST_F(ToolFrame, FreeAxes) {
  ASSERT_EQ(NSapiInit(), 0);
  tool_->vecKnd = 7;
  struct {
    V3 axis;
    int status;
    V3 x, y, z;
  } cases[] = {
      {{1, 0, 0}, 0, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  // first product vanishes
      {{0, 0, 1}, 0, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},  // a quarter turn, not the model frame
      {{0, 3, 4}, 0, {0, 0.8, -0.6}, {-1, 0, 0}, {0, 0.6, 0.8}},
      {{1e-15, 0, 0}, 0, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  // a short axis is still a direction
      // Squares that overflow or underflow a double: still the same directions.
      {{0, 3e200, 4e200}, 0, {0, 0.8, -0.6}, {-1, 0, 0}, {0, 0.6, 0.8}},
      {{0, 3e-200, 4e-200}, 0, {0, 0.8, -0.6}, {-1, 0, 0}, {0, 0.6, 0.8}},
      {{0, 0, 0}, -8, {}, {}, {}},
  };
  for (const auto& c : cases) {
    tool_->vecA[0] = c.axis.x;
    tool_->vecA[1] = c.axis.y;
    tool_->vecA[2] = c.axis.z;
    std::string what = "axis " + std::to_string(c.axis.x) + " " + std::to_string(c.axis.y) + " " +
                       std::to_string(c.axis.z);
    EXPECT_EQ(Run(), c.status) << what;
    if (c.status != 0) {
      EXPECT_EQ(out_, "\n### NSkvnSetMtx ERROR(-8): Tool Vector\n") << what;
      continue;
    }
    EXPECT_EQ(out_, "") << what;
    ExpectStoreFrame(c.x, c.y, c.z, what);
  }
}

// A store that is not started refuses the matrix.
TEST_F(ToolFrame, StoreNotStartedRefusesTheFrame) {
  ASSERT_FALSE(NSapiStarted());
  for (int code : {1, 6, 7}) {
    tool_->vecKnd = static_cast<std::uint8_t>(code);
    tool_->vecA[0] = 0.0;
    tool_->vecA[1] = 3.0;
    tool_->vecA[2] = 4.0;
    EXPECT_EQ(Run(), -7) << code;
    EXPECT_EQ(out_, "\n### NSkvnSetMtx ERROR(-7): Genzai_Zahyoukei set\n") << code;
  }
}

}  // namespace
