// Records of the outer edges: neighbour links, the breadth-first neighbour
// inquiry and the release of the collection and output forms.
#include <gtest/gtest.h>

#include <vector>

#include "base/bm.h"
#include "model/nsglb.h"
#include "tests/model/outer_edge_fixture.h"

namespace {

using namespace oetest;

class OuterEdgeRecords : public mtest::ModelTest {
 protected:
  // A list of surfaces with the given ids, no links yet.
  NSglbfGrpSrfInf* List(const std::vector<std::int32_t>& ids) {
    auto* l = static_cast<NSglbfGrpSrfInf*>(BmCAllocAry(1, 1, sizeof(NSglbfGrpSrfInf)));
    l->numSrf = static_cast<std::int32_t>(ids.size());
    l->srfInfs = static_cast<NSglbfSrfInf**>(
        BmCAllocAry(1, static_cast<std::int64_t>(ids.size()) + 1, sizeof(NSglbfSrfInf*)));
    for (std::size_t i = 0; i < ids.size(); ++i) {
      auto* e = static_cast<NSglbfSrfInf*>(BmCAllocAry(1, 1, sizeof(NSglbfSrfInf)));
      e->srfId = ids[i];
      l->srfInfs[i] = e;
    }
    return l;
  }
  // The ids NSglbInqSfInf lists for srfId, starting from start.
  std::vector<std::int32_t> Inq(const NSglbfGrpSrfInf* l, std::int32_t srfId,
                                std::vector<std::int32_t> start = {}) {
    std::int32_t num = 0;
    std::int32_t* ids = nullptr;
    for (std::int32_t id : start) {
      ids = static_cast<std::int32_t*>(ids == nullptr ? BmAllocAry(1, 1, 4)
                                                      : BmReallocAry(ids, num + 1, 4));
      ids[num++] = id;
    }
    EXPECT_EQ(NSglbInqSfInf(srfId, l, &num, &ids), 0);
    std::vector<std::int32_t> out(ids, ids + num);
    if (ids != nullptr) BmFreeArea(ids);
    return out;
  }
  static std::vector<std::int32_t> Nsts(const NSglbfSrfInf* e) {
    std::vector<std::int32_t> v;
    for (int k = 0; k < e->numNst; ++k) v.push_back(e->nsts[k]->srfId);
    return v;
  }
};

TEST_F(OuterEdgeRecords, NeighbourLinksAreMutualAndMadeOnce) {
  NSglbfGrpSrfInf* l = List({10, 20, 30});
  NSglbfSrfInf* a = l->srfInfs[0];
  NSglbfSrfInf* b = l->srfInfs[1];
  ASSERT_EQ(NSglbAddSfInf(a, b), 0);
  ASSERT_EQ(NSglbAddSfInf(b, a), 0);
  ASSERT_EQ(NSglbAddSfInf(a, b), 0);
  EXPECT_EQ(Nsts(a), std::vector<std::int32_t>({20}));
  EXPECT_EQ(Nsts(b), std::vector<std::int32_t>({10}));
  // An entry linked with itself lists itself once.
  NSglbfSrfInf* c = l->srfInfs[2];
  ASSERT_EQ(NSglbAddSfInf(c, c), 0);
  ASSERT_EQ(NSglbAddSfInf(c, c), 0);
  EXPECT_EQ(Nsts(c), std::vector<std::int32_t>({30}));
  EXPECT_EQ(NSglbFreSfInf(l), 0);
}

TEST_F(OuterEdgeRecords, InquiryWalksBreadthFirst) {
  // 1-2, 2-3, 1-4, 4-5, 3-5: from 1 the first ring is 2, 4, then 3, 5.
  NSglbfGrpSrfInf* l = List({1, 2, 3, 4, 5, 6});
  auto at = [&](int id) { return l->srfInfs[id - 1]; };
  for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {1, 4}, {4, 5}, {3, 5}})
    ASSERT_EQ(NSglbAddSfInf(at(x), at(y)), 0);
  EXPECT_EQ(Inq(l, 1), std::vector<std::int32_t>({1, 2, 4, 3, 5}));
  EXPECT_EQ(Inq(l, 5), std::vector<std::int32_t>({5, 4, 3, 1, 2}));
  // A surface without neighbours gives itself; an id list that holds it
  // gets nothing; the list given is appended to.
  EXPECT_EQ(Inq(l, 6), std::vector<std::int32_t>({6}));
  EXPECT_EQ(Inq(l, 6, {6}), std::vector<std::int32_t>({6}));
  EXPECT_EQ(Inq(l, 3, {6, 2}), std::vector<std::int32_t>({6, 2, 3, 5, 4, 1}));
  EXPECT_EQ(NSglbFreSfInf(l), 0);
}

TEST_F(OuterEdgeRecords, InquiryOfASurfaceWithoutEntryLeavesTheListAsItIs) {
  NSglbfGrpSrfInf* l = List({1, 2});
  ASSERT_EQ(NSglbAddSfInf(l->srfInfs[0], l->srfInfs[1]), 0);
  EXPECT_EQ(Inq(l, 99), std::vector<std::int32_t>({}));
  EXPECT_EQ(Inq(l, 99, {7}), std::vector<std::int32_t>({7}));
  NSglbfGrpSrfInf* empty = List({});
  EXPECT_EQ(Inq(empty, 1, {3}), std::vector<std::int32_t>({3}));
  EXPECT_EQ(NSglbFreSfInf(l), 0);
  EXPECT_EQ(NSglbFreSfInf(empty), 0);
}

TEST_F(OuterEdgeRecords, FreeReleasesEveryPartOfBothForms) {
  // The fixture's check finds anything left behind.
  NSglbfEdgGSfInf* none = GsfInfo({});
  EXPECT_EQ(NSglbFreEdgInf(0, none), 0);
  NSglbfGSfBnd b = GsfBnd(5, Line({0, 0, 0}, {1, 0, 0}));
  NSglbfEdgGSfInf* g = GsfInfo({{{b}, {}}, {}});  // a removed loop, a group without loops
  EXPECT_EQ(NSglbFreEdgInf(2, g), 0);
  NSglbfOutEdg* o = OutEdg({{{{1, Line({0, 0, 0}, {1, 0, 0})}, {0, {}}}, {4, 5}}, {{}, {}}});
  EXPECT_EQ(NSglbFreOutEdg(o), 0);
}

}  // namespace
