// Relations of base root groups and mixed groups: joined parent lists and
// the inc lists that make the walk finish base roots first.
#include <gtest/gtest.h>

#include <vector>

#include "tests/machining/pathout/cl_order_fixture.h"
#include "machining/pathout/nskvn_out_internal.h"

namespace {

using clotest::Square;

using ClRelTest = clotest::ClOrderTest;

TEST_F(ClRelTest, JoinsTheLastMixedGroupOfTheSameGrpId) {
  NSkvnfCLInfHed* h = List({{1, 0, {}, Square(10)}, {2, 0, {}, Square(8)}, {2, 0, {}, Square(7)},
                            {2, 0, {}, Square(6)}});
  for (int i = 0; i < 4; ++i) h->clInfA[i].grpId = i == 3 ? 8 : 7;
  NSkvnfBasGrp* t = Tbl(h, {{1, {0}}, {3, {1}}, {3, {2}}, {3, {3}}});
  ASSERT_EQ(NSkvnHsiRltCL(h, 4, t), 0);
  EXPECT_EQ(Prn(h, 0), (std::vector<int>{0, 3}));  // its preId first
  EXPECT_EQ(Prn(h, 2), (std::vector<int>{0, 1}));
  EXPECT_TRUE(Prn(h, 1).empty());
  EXPECT_TRUE(Prn(h, 3).empty());
  EXPECT_EQ(t[0].chk, 1);
  // A second run finds the base group walked and changes nothing.
  ASSERT_EQ(NSkvnHsiRltCL(h, 4, t), 0);
  EXPECT_EQ(Prn(h, 0), (std::vector<int>{0, 3}));
}

TEST_F(ClRelTest, AlreadyRelatedOrWithoutMixedGroupsChangesNothing) {
  NSkvnfCLInfHed* h = List({{1, 0, {}, Square(10)}, {2, 1, {}, Square(8)}, {2, 0, {}, Square(7)}});
  for (int i = 0; i < 3; ++i) h->clInfA[i].grpId = 7;
  NSkvnfBasGrp* t = Tbl(h, {{1, {0}}, {3, {1}}, {3, {2}}});
  ASSERT_EQ(NSkvnHsiRltCL(h, 3, t), 0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Prn(h, i).empty()) << i;
  t = Tbl(h, {{1, {0}}, {2, {1}}, {2, {2}}});
  ASSERT_EQ(NSkvnMakRltIn(h, 3, t), 0);
  for (int g = 0; g < 3; ++g) EXPECT_EQ(t[g].incNum, 0);
  EXPECT_EQ(NSkvnHsiRltCL(nullptr, 3, t), -1);
  EXPECT_EQ(NSkvnMakRltIn(h, 3, nullptr), -1);
}

// Base root 1 leads through 2 to the shallowest mixed group (3): no entry.
// Base root 5 leads through 6-7 to the deeper mixed group (8), whose mixed
// parent 3 must wait for it.
TEST_F(ClRelTest, IncListsOfMixedParents) {
  NSkvnfCLInfHed* h = List({{1, 0, {}, Square(10)},
                            {2, 1, {}, Square(9)},
                            {3, 0, {2}, Square(8)},
                            {1, 0, {}, Square(3, 30, 0)},
                            {2, 4, {}, Square(2, 30, 0)},
                            {3, 5, {}, Square(1, 30, 0)},
                            {4, 0, {6, 3}, Square(1, 15, 0)}});
  NSkvnfBasGrp* t = Tbl(h, {{1, {0}}, {2, {1}}, {3, {2}}, {1, {3}}, {2, {4, 5}}, {3, {6}}});
  ASSERT_EQ(NSkvnMakRltIn(h, 6, t), 0);
  ASSERT_EQ(t[2].incNum, 1);
  EXPECT_EQ(t[2].incA[0], 3);
  EXPECT_EQ(t[5].incNum, 0);
  EXPECT_EQ(t[0].chk, 1);
  EXPECT_EQ(t[3].chk, 1);
}

TEST_F(ClRelTest, ParentOutsideTheListIsRefused) {
  NSkvnfCLInfHed* h = List({{1, 0, {}, Square(10)}, {2, 1, {}, Square(9)}, {3, 0, {2}, Square(8)},
                            {1, 0, {}, Square(3, 30, 0)}, {2, 4, {}, Square(2, 30, 0)},
                            {4, 0, {5, 40}, Square(1, 30, 0)}});
  NSkvnfBasGrp* t = Tbl(h, {{1, {0}}, {2, {1}}, {3, {2}}, {1, {3}}, {2, {4}}, {3, {5}}});
  EXPECT_EQ(NSkvnMakRltIn(h, 6, t), -2);
}

}  // namespace
