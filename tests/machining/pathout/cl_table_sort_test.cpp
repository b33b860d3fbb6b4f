// Sorts of the CL ordering: the level sort of the CL info list with its chain
// of element paths, and the CL table orders of both sides against plainly
// computed references.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <vector>

#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "tests/machining/support/cl_fixture.h"

namespace {

struct Cl {
  int no, id, lvl, preId;
  std::vector<int> parents;
  int clGrp = 0;
  int basGrpNo = -1;
};

class ClSortTest : public cltest::ClTest {
 protected:
  // A CL info list of the given CL, each with its own element path.
  NSkvnfCLInfHed* List(const std::vector<Cl>& cls, bool withPaths = true) {
    hed_.numCL = static_cast<int>(cls.size());
    hed_.maxCL = hed_.numCL + 2;
    hed_.clInfA = static_cast<NSkvnfCLInf*>(
        BmCAllocArea(1, static_cast<int>(sizeof(NSkvnfCLInf)) * hed_.maxCL));
    for (std::size_t i = 0; i < cls.size(); ++i) {
      NSkvnfCLInf& c = hed_.clInfA[i];
      c.No = cls[i].no;
      c.Id = cls[i].id;
      c.Lvl = cls[i].lvl;
      c.preId = cls[i].preId;
      c.clGrp = cls[i].clGrp;
      c.basGrpNo = cls[i].basGrpNo;
      if (!cls[i].parents.empty()) {
        auto& p = parents_.emplace_back();
        p.push_back(static_cast<int>(cls[i].parents.size()));
        p.insert(p.end(), cls[i].parents.begin(), cls[i].parents.end());
        c.parentP = p.data();
      }
      if (withPaths) c.clPtrSP = &elts_.emplace_back();
    }
    return &hed_;
  }
  void TearDown() override {
    if (hed_.clInfA != nullptr) BmFreeArea(hed_.clInfA);
    ClTest::TearDown();
  }
  NSkvnfCLInfHed hed_{};
  std::deque<NSplbfEltPPts> elts_;
  std::deque<std::vector<int>> parents_;
  NSplbfPthPts pth_{};
};

// --- level sort --------------------------------------------------------------

TEST_F(ClSortTest, LevelSortOrdersByLevelThenNumberAndRebuildsTheChain) {
  const std::vector<Cl> cls = {{7, 1, 2, 0, {}}, {3, 2, 1, 0, {}}, {9, 3, 3, 0, {}},
                               {1, 4, 2, 0, {}}, {5, 5, 1, 0, {}}, {2, 6, 3, 0, {}},
                               {4, 7, 1, 0, {}}};
  NSkvnfCLInfHed* h = List(cls);
  std::map<int, NSplbfEltPPts*> pathOfId;
  for (int i = 0; i < h->numCL; ++i) pathOfId[h->clInfA[i].Id] = h->clInfA[i].clPtrSP;
  ASSERT_EQ(NSkvnSrtOfLvl(&pth_, h), 0);
  // Reference: levels from 1 up, on each level the CL numbers from smallest.
  std::vector<int> want;
  for (int lvl = 1; lvl <= 3; ++lvl) {
    std::vector<int> nos;
    for (const Cl& c : cls)
      if (c.lvl == lvl) nos.push_back(c.no);
    std::sort(nos.begin(), nos.end());
    want.insert(want.end(), nos.begin(), nos.end());
  }
  ASSERT_EQ(h->numCL, 7);
  NSplbfEltPPts* e = pth_.eltPPtsSP;
  for (int i = 0; i < h->numCL; ++i) {
    EXPECT_EQ(h->clInfA[i].No, want[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(h->clInfA[i].clPtrSP, pathOfId[h->clInfA[i].Id]) << i;
    EXPECT_EQ(e, h->clInfA[i].clPtrSP) << i;
    ASSERT_NE(e, nullptr);
    e = e->nextSP;
  }
  EXPECT_EQ(e, nullptr);
}

TEST_F(ClSortTest, LevelSortOfNoneAndOneCL) {
  NSkvnfCLInfHed* h = List({});
  pth_.eltPPtsSP = &elts_.emplace_back();
  ASSERT_EQ(NSkvnSrtOfLvl(&pth_, h), 0);
  EXPECT_EQ(pth_.eltPPtsSP, nullptr);
  BmFreeArea(hed_.clInfA);
  hed_ = {};

  h = List({{4, 1, 2, 0, {}}});
  h->clInfA[0].clPtrSP->nextSP = &elts_.emplace_back();
  ASSERT_EQ(NSkvnSrtOfLvl(&pth_, h), 0);
  EXPECT_EQ(pth_.eltPPtsSP, h->clInfA[0].clPtrSP);
  EXPECT_EQ(h->clInfA[0].clPtrSP->nextSP, nullptr);
  EXPECT_EQ(h->clInfA[0].No, 4);
}

TEST_F(ClSortTest, LevelSortRefusesUnusableListsUnchanged) {
  struct Case {
    const char* name;
    int badLvl;     // level of the second CL
    bool noPath;    // the second CL without element path
  };
  for (const Case& c : {Case{"level 0", 0, false}, Case{"level -3", -3, false},
                        Case{"no element path", 1, true}}) {
    SCOPED_TRACE(c.name);
    NSkvnfCLInfHed* h = List({{5, 1, 2, 0, {}}, {2, 2, c.badLvl, 0, {}}, {1, 3, 1, 0, {}}});
    if (c.noPath) h->clInfA[1].clPtrSP = nullptr;
    NSkvnfCLInf* before = h->clInfA;
    NSplbfEltPPts* first = &elts_.emplace_back();
    pth_.eltPPtsSP = first;
    EXPECT_EQ(NSkvnSrtOfLvl(&pth_, h), -4);
    EXPECT_EQ(h->clInfA, before);
    EXPECT_EQ(h->clInfA[0].No, 5);
    EXPECT_EQ(h->clInfA[1].No, 2);
    EXPECT_EQ(h->clInfA[2].No, 1);
    EXPECT_EQ(pth_.eltPPtsSP, first);
    BmFreeArea(hed_.clInfA);
    hed_ = {};
  }
  EXPECT_EQ(NSkvnSrtOfLvl(nullptr, List({{1, 1, 1, 0, {}}})), -1);
  EXPECT_EQ(NSkvnSrtOfLvl(&pth_, nullptr), -1);
}

// --- CL table ---------------------------------------------------------------

std::vector<NSkvnfCLTbl> Table(const std::vector<std::array<int, 3>>& rows) {  // clIdx, lvl, grp
  std::vector<NSkvnfCLTbl> t;
  for (const auto& r : rows) t.push_back({-5, r[0], r[1], r[2]});
  return t;
}

std::vector<int> Idx(const std::vector<NSkvnfCLTbl>& t) {
  std::vector<int> v;
  for (std::size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].No, static_cast<int>(i));
    v.push_back(t[i].clIdx);
  }
  return v;
}

TEST_F(ClSortTest, OneWayAndArrangedOrders) {
  // Two groups (order numbers 2 and 1) over three levels, given scrambled.
  const std::vector<Cl> cls = {{1, 1, 1, 0, {}}, {2, 2, 1, 0, {}}, {3, 3, 2, 1, {}},
                               {4, 4, 2, 2, {}}, {5, 5, 3, 3, {}}, {6, 6, 3, 4, {}}};
  NSkvnfCLInfHed* h = List(cls);
  const auto rows = Table({{4, 3, 2}, {0, 1, 2}, {3, 2, 1}, {2, 2, 2}, {1, 1, 1}, {5, 3, 1}});
  // Reference orders from the rule written out: the keys in order of weight.
  auto ref = [&](bool byGroupFirst, bool lvlUp) {
    std::vector<NSkvnfCLTbl> r = rows;
    std::vector<int> out;
    std::vector<int> grps = {1, 2}, lvls = lvlUp ? std::vector<int>{1, 2, 3}
                                                 : std::vector<int>{3, 2, 1};
    if (byGroupFirst) {
      for (int g : grps)
        for (int l : lvls)
          for (const auto& e : r)
            if (e.grpNo == g && e.lvl == l) out.push_back(e.clIdx);
    } else {
      for (int l : lvls)
        for (int g : grps)
          for (const auto& e : r)
            if (e.grpNo == g && e.lvl == l) out.push_back(e.clIdx);
    }
    return out;
  };
  struct Case {
    const char* name;
    int arrange, way, tblType;
    bool groupFirst, lvlUp;
  };
  for (const Case& c : {Case{"on base", 1, 2, 1, true, true}, Case{"on assist", 1, 2, 2, true, false},
                        Case{"1way base", 0, 1, 1, false, true},
                        Case{"1way assist", 0, 1, 2, false, false}}) {
    SCOPED_TRACE(c.name);
    slv_.clArrange = static_cast<std::uint8_t>(c.arrange);
    slv_.cutWay = static_cast<std::uint8_t>(c.way);
    auto t = rows;
    ASSERT_EQ(NSkvnSrtCLTbl(h, c.tblType, 0, nullptr, static_cast<int>(t.size()), t.data()), 0);
    EXPECT_EQ(Idx(t), ref(c.groupFirst, c.lvlUp));
  }
  // EX1WAY on an area offset on both sides orders as 1WAY.
  slv_.clArrange = 0;
  slv_.cutWay = 3;
  NSkvnxOfstSideFlg = 2;
  auto t = rows;
  ASSERT_EQ(NSkvnSrtCLTbl(h, 1, 0, nullptr, static_cast<int>(t.size()), t.data()), 0);
  EXPECT_EQ(Idx(t), ref(false, true));
  NSkvnxOfstSideFlg = 1;
}

// Two-way base side: level 1 in group order, every deeper level in the
// reverse order of its parents' positions (ties by group number).
TEST_F(ClSortTest, TwoWayBaseAlternatesByParentPosition) {
  // Level 1: ids 1, 2; level 2: 3 <- 1, 4 <- 2, 5 <- 1; level 3: 6 <- 3, 7 <- 4, 8 <- 5.
  // CL 5's parent is given through a parent list and its group's parent group.
  std::vector<Cl> cls = {{10, 1, 1, 0, {}, 0, 0}, {11, 2, 1, 0, {}, 0, 1},
                         {12, 3, 2, 1, {}, 0, 2}, {13, 4, 2, 2, {}, 0, 3},
                         {14, 5, 2, 0, {1}, 0, 4}, {15, 6, 3, 3, {}, 0, 5},
                         {16, 7, 3, 4, {}, 0, 6}, {17, 8, 3, 5, {}, 0, 7}};
  NSkvnfCLInfHed* h = List(cls);
  std::vector<NSkvnfBasGrp> grps(8);
  std::vector<std::vector<int>> grpCl(8);
  for (int g = 0; g < 8; ++g) {
    NSkvnIniBasGrp(&grps[static_cast<std::size_t>(g)]);
    grpCl[static_cast<std::size_t>(g)] = {g};
    grps[static_cast<std::size_t>(g)].clNum = 1;
    grps[static_cast<std::size_t>(g)].clIdxA = grpCl[static_cast<std::size_t>(g)].data();
  }
  grps[4].prntGrpNo = 0;  // CL 5's group entered from CL 1's group
  // clIdx = position, group order numbers chosen so that level 1 is 2 before 1.
  const std::map<int, int> grpOf = {{0, 6}, {1, 2}, {2, 5}, {3, 1}, {4, 3}, {5, 4}, {6, 8}, {7, 7}};
  std::vector<NSkvnfCLTbl> t;
  for (int i = 7; i >= 0; --i) t.push_back({0, i, cls[static_cast<std::size_t>(i)].lvl, grpOf.at(i)});
  slv_.clArrange = 0;
  slv_.cutWay = 2;
  ASSERT_EQ(NSkvnSrtCLTbl(h, 1, 8, grps.data(), 8, t.data()), 0);

  // Reference computed level by level from the parent ids.
  std::map<int, int> posOfId;
  std::vector<int> want;
  for (int lvl = 1; lvl <= 3; ++lvl) {
    std::vector<std::pair<int, int>> run;  // (key, group) per clIdx
    std::vector<int> idx;
    for (int i = 0; i < 8; ++i) {
      const Cl& c = cls[static_cast<std::size_t>(i)];
      if (c.lvl != lvl) continue;
      idx.push_back(i);
    }
    auto key = [&](int i) {
      const Cl& c = cls[static_cast<std::size_t>(i)];
      if (lvl == 1) return 0;
      return posOfId.at(c.parents.empty() ? c.preId : c.parents[0]);
    };
    std::sort(idx.begin(), idx.end(), [&](int a, int b) {
      if (key(a) != key(b)) return key(a) > key(b);
      return grpOf.at(a) < grpOf.at(b);
    });
    for (int i : idx) {
      posOfId[cls[static_cast<std::size_t>(i)].id] = static_cast<int>(want.size());
      want.push_back(i);
    }
  }
  EXPECT_EQ(Idx(t), want);
  EXPECT_EQ(want, (std::vector<int>{1, 0, 4, 2, 3, 6, 5, 7}));
  // The CL number fields now hold the positions.
  for (std::size_t p = 0; p < want.size(); ++p) EXPECT_EQ(h->clInfA[want[p]].No, static_cast<int>(p));
}

// Two-way assist side: from the deepest level up, each CL keyed by the
// position of its first child outside clGrp 1; childless CL (key -1) last.
TEST_F(ClSortTest, TwoWayAssistKeysOnChildren) {
  // Level 2: ids 3, 4; level 1: 1 (child 4), 2 (child 3), 9 (no child).
  // CL 5 names 9 but lies in clGrp 1, so it does not count.
  std::vector<Cl> cls = {{0, 1, 1, 0, {}}, {0, 2, 1, 0, {}},       {0, 3, 2, 2, {}},
                         {0, 4, 2, 0, {1}}, {0, 9, 1, 0, {}},      {0, 5, 1, 9, {}, 1}};
  NSkvnfCLInfHed* h = List(cls);
  std::vector<NSkvnfCLTbl> t = {{0, 0, 1, 1}, {0, 1, 1, 2}, {0, 4, 1, 3}, {0, 2, 2, 4}, {0, 3, 2, 5}};
  slv_.clArrange = 0;
  slv_.cutWay = 2;
  ASSERT_EQ(NSkvnSrtCLTbl(h, 2, 0, nullptr, 5, t.data()), 0);
  // Level 2 first, both without children: group order (idx 2, 3); then
  // level 1 by child position descending: 1 (child 4 at 1), 2 (child 3 at 0), 9.
  EXPECT_EQ(Idx(t), (std::vector<int>{2, 3, 0, 1, 4}));
}

TEST_F(ClSortTest, TableSortRefusesBadInput) {
  NSkvnfCLInfHed* h = List({{1, 1, 1, 0, {}}});
  std::vector<NSkvnfCLTbl> t = {{0, 3, 1, 1}};
  EXPECT_EQ(NSkvnSrtCLTbl(nullptr, 1, 0, nullptr, 1, t.data()), -1);
  EXPECT_EQ(NSkvnSrtCLTbl(h, 1, 0, nullptr, 1, t.data()), -1);  // index past the list
  EXPECT_EQ(t[0].No, 0);
  EXPECT_EQ(NSkvnSrtCLTbl(h, 1, 0, nullptr, 0, nullptr), 0);
}

}  // namespace
