// Groups of the CL of an area and their walk: chains, divisions, open CL
// under closed ones, the order numbers of the walk, blocked children and the
// two-way reversal of open CL.
#include <gtest/gtest.h>

#include <vector>

#include "machining/pathout/clo_common_internal.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "tests/machining/pathout/cl_order_fixture.h"

namespace {

using clotest::ClDef;
using clotest::GrpIds;
using clotest::Line;
using clotest::Square;

class ClGroupTest : public clotest::ClOrderTest {
 protected:
  void Make(NSkvnfCLInfHed* h) {
    ASSERT_EQ(NSkvnMakBasGr(h, &nb_, &bas_, &na_, &ast_), 0);
  }
  void TearDown() override {
    kvnCOFreGrp(nb_, bas_);
    kvnCOFreGrp(na_, ast_);
    ClOrderTest::TearDown();
  }
  int nb_ = 0, na_ = 0;
  NSkvnfBasGrp* bas_ = nullptr;
  NSkvnfBasGrp* ast_ = nullptr;
};

TEST_F(ClGroupTest, OnePocketIsOneGroupNumberedOne) {
  NSkvnxGudLoopNumA[0] = 1;
  NSkvnfCLInfHed* h = List({{1, 0, {}, Square(10)}, {2, 1, {}, Square(8)}, {3, 2, {}, Square(6)},
                            {4, 3, {}, Square(4)}});
  Make(h);
  ASSERT_EQ(nb_, 1);
  EXPECT_EQ(na_, 0);
  EXPECT_EQ(GrpIds(h, bas_[0]), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(bas_[0].type, NSkvncGrpBasRoot);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(h->clInfA[i].clGrp, 1);
    EXPECT_EQ(h->clInfA[i].basGrpNo, 0);
  }
  ASSERT_EQ(NSkvnUniBasGr(h, nb_, bas_, 1, 0), 0);
  EXPECT_EQ(bas_[0].argGrpNo, 1);
  EXPECT_EQ(bas_[0].chk, 2);
  EXPECT_EQ(bas_[0].leef, 1);
}

TEST_F(ClGroupTest, ClosedChainStopsAtAnOpenChildAndDivisionsEndGroups) {
  NSkvnxGudLoopNumA[0] = 1;
  // 1 closed; 2 open child of 1 (own group); 3 closed child of 1 that
  // divides; 4 and 5 children of 3; 6 continues 4.
  NSkvnfCLInfHed* h = List({{1, 0, {}, Square(10)},
                            {2, 1, {}, Line({-9, 0, 0}, {9, 0, 0})},
                            {2, 1, {}, Square(8), 1},
                            {3, 3, {}, Square(2, -4, 0)},
                            {3, 3, {}, Square(2, 4, 0)},
                            {4, 4, {}, Square(1, -4, 0)}});
  Make(h);
  ASSERT_EQ(nb_, 4);
  EXPECT_EQ(GrpIds(h, bas_[0]), (std::vector<int>{1, 3}));
  EXPECT_EQ(GrpIds(h, bas_[1]), (std::vector<int>{2}));
  EXPECT_EQ(GrpIds(h, bas_[2]), (std::vector<int>{4, 6}));
  EXPECT_EQ(GrpIds(h, bas_[3]), (std::vector<int>{5}));
  for (int g = 1; g < 4; ++g) EXPECT_EQ(bas_[g].type, NSkvncGrpBasChild) << g;
}

// A pocket that splits: the nearer child first, each leaf closing its own
// order number; a child never comes before its parent group.
TEST_F(ClGroupTest, WalkNumbersBranchesNearestFirst) {
  NSkvnxGudLoopNumA[0] = 1;
  slv_.cutWay = 1;
  // 1 divides into 2 (far from 1's start) and 3 (near it).
  NSkvnfCLInfHed* h = List({{1, 0, {}, Square(10), 1},
                            {2, 1, {}, Square(3, 5, 5)},
                            {2, 1, {}, Square(3, -5, -5)}});
  Make(h);
  ASSERT_EQ(nb_, 3);
  ASSERT_EQ(NSkvnUniBasGr(h, nb_, bas_, 1, 0), 0);
  EXPECT_EQ(bas_[0].argGrpNo, 1);
  EXPECT_EQ(bas_[2].argGrpNo, 1);  // the near child continues the root's number
  EXPECT_EQ(bas_[1].argGrpNo, 2);  // the far one after the first leaf
  EXPECT_EQ(bas_[2].prntGrpNo, 0);
  EXPECT_EQ(bas_[1].prntGrpNo, 0);
  EXPECT_EQ(bas_[1].leef, 1);
  EXPECT_EQ(bas_[2].leef, 1);
  for (int g = 0; g < 3; ++g) EXPECT_EQ(bas_[g].chk, 2) << g;

  // With distances switched off the children stay in table order.
  ASSERT_EQ(NSkvnUniBasGr(h, nb_, bas_, 1, 1), 0);
  EXPECT_EQ(bas_[1].argGrpNo, 1);
  EXPECT_EQ(bas_[2].argGrpNo, 2);
}

TEST_F(ClGroupTest, CandidateKeysWithinTolAreEqual) {
  const NSkvnfGrpCand a{0, 1.0}, b{1, 1.00005}, c{2, 1.001};
  EXPECT_EQ(NSkvnCmpPrmVl(&a, &b), 0);
  EXPECT_EQ(NSkvnCmpPrmVl(&a, &c), -1);
  EXPECT_EQ(NSkvnCmpPrmVl(&c, &a), 1);
}

// A child of two root groups waits for the second one: with every child
// blocked the walk jumps to the unentered root group of its root list.
TEST_F(ClGroupTest, BlockedChildWaitsForItsOtherParent) {
  NSkvnxGudLoopNumA[0] = 2;
  NSkvnfCLInfHed* h = List({{1, 0, {}, Square(3, -10, 0)},
                            {1, 0, {}, Square(3, 10, 0)},
                            {2, 0, {1, 2}, Square(2, 0, 0)}});
  Make(h);
  ASSERT_EQ(nb_, 3);
  ASSERT_EQ(NSkvnUniNinGr(h, nb_, bas_, 1), 0);
  EXPECT_EQ(bas_[2].rootNum, 2);
  ASSERT_EQ(NSkvnUniBasGr(h, nb_, bas_, 1, 0), 0);
  EXPECT_EQ(bas_[0].argGrpNo, 1);
  EXPECT_EQ(bas_[1].argGrpNo, 2);
  EXPECT_EQ(bas_[2].argGrpNo, 2);
  EXPECT_EQ(bas_[2].prntGrpNo, 1);
  EXPECT_GE(bas_[2].argGrpNo, bas_[1].argGrpNo);
}

TEST_F(ClGroupTest, NextRootGroupIsTheNearestAndEndsWithOne) {
  NSkvnxGudLoopNumA[0] = 3;
  NSkvnfCLInfHed* h = List({{1, 0, {}, Square(1, 0, 0)},
                            {1, 0, {}, Square(1, 50, 0)},
                            {1, 0, {}, Square(1, 5, 0)}});
  Make(h);
  ASSERT_EQ(NSkvnUniBasGr(h, nb_, bas_, 1, 0), 0);
  // Each new root group takes the number after the counter that the leaf
  // before it raised.
  EXPECT_EQ(bas_[0].argGrpNo, 1);
  EXPECT_EQ(bas_[2].argGrpNo, 3);
  EXPECT_EQ(bas_[1].argGrpNo, 5);
  int key = -1, last = 1, cnt = 9;
  EXPECT_EQ(NSkvnArgNinGr(h, nb_, bas_, 1, -1, &key, &last, &cnt, 0, nullptr), 1);
  EXPECT_EQ(cnt, 9);
}

// Two-way open CL below a closed CL on level 2: r 1 reverses levels 3 and
// 5, r 0 levels 4 and 6; a handled group is not entered again.
TEST_F(ClGroupTest, TwoWayOpenClReversesByParity) {
  for (int r : {1, 0}) {
    SCOPED_TRACE(r);
    NSkvnxGudLoopNumA[0] = 1;
    NSkvnfCLInfHed* h = List({{1, 0, {}, Square(10)},
                              {2, 1, {}, Square(9)},
                              {3, 2, {}, Line({-8, 0, 0}, {8, 0, 0})},
                              {4, 3, {}, Line({-7, 1, 0}, {7, 1, 0})},
                              {5, 4, {}, Line({-6, 2, 0}, {6, 2, 0})},
                              {6, 5, {}, Line({-5, 3, 0}, {5, 3, 0})}});
    Make(h);
    ASSERT_EQ(nb_, 2);
    ASSERT_EQ(GrpIds(h, bas_[1]), (std::vector<int>{3, 4, 5, 6}));
    ASSERT_EQ(NSkvn2WyOpnCL(bas_, nb_, h, 0, r), 0);
    for (int i = 2; i < 6; ++i) {
      const bool rev = (h->clInfA[i].Lvl % 2 == 1) == (r == 1);
      EXPECT_EQ(h->clInfA[i].clPtrSP->pntsSP[0].cpntA[0] > 0, rev) << "level " << h->clInfA[i].Lvl;
    }
    EXPECT_EQ(bas_[1].ex1way, 1);
    EXPECT_EQ(bas_[1].prntGrpNo, 0);
    ASSERT_EQ(NSkvn2WyOpnCL(bas_, nb_, h, 0, r), 0);  // nothing more
    EXPECT_EQ(h->clInfA[2].clPtrSP->pntsSP[0].cpntA[0] > 0, r == 1);
    EXPECT_EQ(NSkvn2WyOpnCL(bas_, nb_, h, 2, r), -1);
    kvnCOFreGrp(nb_, bas_);
    nb_ = 0;
    bas_ = nullptr;
    FreeList();
  }
}

TEST_F(ClGroupTest, RefusesOutputsAlreadySetAndBadParents) {
  NSkvnfCLInfHed* h = List({{1, 0, {}, Square(10)}, {2, 7, {}, Square(8)}});
  int one = 1;
  EXPECT_EQ(NSkvnMakBasGr(h, &one, &bas_, &na_, &ast_), -1);
  EXPECT_EQ(NSkvnMakBasGr(nullptr, &nb_, &bas_, &na_, &ast_), -1);
  // CL 2 names a parent that no CL has: it roots a group of its own, and its
  // root list cannot be made.
  NSkvnxGudLoopNumA[0] = 1;
  Make(h);
  ASSERT_EQ(nb_, 2);
  EXPECT_EQ(NSkvnUniNinGr(h, nb_, bas_, 1), -3);
}

}  // namespace
