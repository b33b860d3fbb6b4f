// Reversal of the assist side: order numbers from the leaf near the end of
// the base side up to the roots, and closed CL entered at the point nearest
// to where the CL before them ended.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/machining/pathout/cl_order_fixture.h"
#include "machining/pathout/nskvn_out_internal.h"

namespace {

using clotest::Square;

class ClAstRevTest : public clotest::ClOrderTest {
 protected:
  // Base group 0: CL 1 (ends at (-10,-10)). Assist root 0: CL 2 around the
  // island; leaves 1 (CL 3, near the base end) and 2 (CL 4, far).
  void Build() {
    h_ = List({{1, 0, {}, Square(10)},
               {1, 0, {}, Square(20, 40, 0)},
               {2, 2, {}, Square(3, 5, 0)},
               {2, 2, {}, Square(3, 60, 40)}});
    bas_ = basTbl_.data();
    NSkvnIniBasGrp(&basTbl_[0]);
    basTbl_[0].clNum = 1;
    basTbl_[0].clIdxA = basCl_.data();
    basTbl_[0].argGrpNo = 1;
    h_->clInfA[0].clGrp = 1;
    ast_ = Tbl(h_, {{4, {1}}, {5, {2}}, {5, {3}}}, 2);
    // As the assist walk left them.
    const int arg[3] = {1, 1, 2}, max[3] = {3, 1, 2}, leef[3] = {0, 1, 1}, prn[3] = {-1, 0, 0};
    for (int g = 0; g < 3; ++g) {
      ast_[g].argGrpNo = arg[g];
      ast_[g].maxGrpNo = max[g];
      ast_[g].leef = leef[g];
      ast_[g].prntGrpNo = prn[g];
      ast_[g].chk = 0;
    }
  }
  NSkvnfCLInfHed* h_ = nullptr;
  std::vector<NSkvnfBasGrp> basTbl_ = std::vector<NSkvnfBasGrp>(1);
  std::vector<int> basCl_ = {0};
  NSkvnfBasGrp* bas_ = nullptr;
  NSkvnfBasGrp* ast_ = nullptr;
};

TEST_F(ClAstRevTest, OneAssistLoopContinuesTheBaseNumbers) {
  NSkvnxGudLoopNumA[0] = NSkvnxGudLoopNumA[1] = 1;
  Build();
  ASSERT_EQ(NSkvnRvsAstGr(h_, 1, bas_, 0, 1, 3, ast_), 0);
  EXPECT_EQ(ast_[1].argGrpNo, 2);  // base 1, plus one: not its child
  EXPECT_EQ(ast_[2].argGrpNo, 3);
  EXPECT_EQ(ast_[0].argGrpNo, 3);
  // CL 3 (x 2..8, y -3..3) now starts at its point nearest (-10,-10): the
  // corner (2,-3), found here by clamping the point into the square.
  const double* s = h_->clInfA[2].clPtrSP->pntsSP[0].cpntA;
  EXPECT_NEAR(s[0], std::fmin(std::fmax(-10.0, 2.0), 8.0), 1e-9);
  EXPECT_NEAR(s[1], std::fmin(std::fmax(-10.0, -3.0), 3.0), 1e-9);
}

TEST_F(ClAstRevTest, ChildOfTheStartGroupKeepsTheBaseNumber) {
  NSkvnxGudLoopNumA[0] = NSkvnxGudLoopNumA[1] = 1;
  Build();
  h_->clInfA[0].preId = 3;  // the last base CL continues CL 3
  ASSERT_EQ(NSkvnRvsAstGr(h_, 1, bas_, 0, 1, 3, ast_), 0);
  EXPECT_EQ(ast_[1].argGrpNo, 1);
  EXPECT_EQ(ast_[2].argGrpNo, 2);
}

// Several assist loops: numbers from 1; the root is climbed into only after
// its last unentered leaf.
TEST_F(ClAstRevTest, SeveralAssistLoopsClimbAfterTheLastLeaf) {
  NSkvnxGudLoopNumA[0] = 1;
  NSkvnxGudLoopNumA[1] = 2;
  Build();
  ASSERT_EQ(NSkvnRvsAstGr(h_, 1, bas_, 0, 1, 3, ast_), 0);
  EXPECT_EQ(ast_[1].argGrpNo, 1);
  EXPECT_EQ(ast_[2].argGrpNo, 2);
  EXPECT_EQ(ast_[0].argGrpNo, 2);
  EXPECT_EQ(ast_[0].prntGrpNo, 2);
  for (int g = 0; g < 3; ++g) EXPECT_EQ(ast_[g].chk, 1) << g;
}

TEST_F(ClAstRevTest, RefusesMissingTablesAndGroupsOutside) {
  NSkvnxGudLoopNumA[1] = 1;
  Build();
  EXPECT_EQ(NSkvnRvsAstGr(h_, 1, nullptr, 0, 1, 3, ast_), -1);
  EXPECT_EQ(NSkvnRvsAstGr(h_, 1, bas_, 1, 1, 3, ast_), -1);  // one past the base table
  EXPECT_EQ(NSkvnRvsAstGr(h_, 1, bas_, 0, 3, 3, ast_), -1);  // one past the assist table
}

}  // namespace
