// Relations of base root groups and mixed groups: joined parent lists and
// the inc lists that make the walk finish base roots first.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/machining/cl_order_fixture.h"

namespace {

using clotest::ClDef;
using clotest::Square;

class ClRelTest : public clotest::ClOrderTest {
 protected:
  // A group table by hand: (type, CL positions) per group; the CL get their
  // group number and clGrp 1.
  NSkvnfBasGrp* Tbl(NSkvnfCLInfHed* h, const std::vector<std::pair<int, std::vector<int>>>& gs) {
    lists_.clear();
    tbl_.assign(gs.size(), NSkvnfBasGrp{});
    for (std::size_t g = 0; g < gs.size(); ++g) {
      NSkvnIniBasGrp(&tbl_[g]);
      tbl_[g].grpNo = static_cast<int>(g);
      tbl_[g].type = gs[g].first;
      lists_.push_back(gs[g].second);
      tbl_[g].clNum = static_cast<int>(gs[g].second.size());
      tbl_[g].clIdxA = lists_.back().data();
      for (int i : gs[g].second) {
        h->clInfA[i].basGrpNo = static_cast<int>(g);
        h->clInfA[i].clGrp = 1;
      }
    }
    return tbl_.data();
  }
  std::vector<int> Prn(const NSkvnfCLInfHed* h, int pos) const {
    const std::int32_t* p = h->clInfA[pos].parentP;
    if (p == nullptr) return {};
    return std::vector<int>(p + 1, p + 1 + p[0]);
  }
  void TearDown() override {
    for (NSkvnfBasGrp& g : tbl_) {
      if (g.incA != nullptr) BmFreeArea(g.incA);
    }
    ClOrderTest::TearDown();
  }
  std::vector<NSkvnfBasGrp> tbl_;
  std::deque<std::vector<int>> lists_;
};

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
