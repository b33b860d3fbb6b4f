// Entry of a closed CL at a near point: the rotated sequences, the inserted
// point at the foot of an independent perpendicular, and refused input.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "tests/machining/support/cl_fixture.h"

namespace {

using P3 = std::array<double, 3>;

class ClPntSortTest : public cltest::ClTest {
 protected:
  // An element path over the given tool centres; point i carries figure id
  // 100 + i and a touch point 1 below its centre.
  void Make(const std::vector<P3>& pts) {
    elt_ = NSplbfEltPPts{};
    elt_.numPnt = static_cast<int>(pts.size());
    elt_.pntsSP = static_cast<NSplbfPlyLPnt*>(
        BmCAllocArea(1, static_cast<int>(sizeof(NSplbfPlyLPnt) * pts.size())));
    for (std::size_t i = 0; i < pts.size(); ++i) {
      NSplbfPlyLPnt& p = elt_.pntsSP[i];
      p.figId = 100 + static_cast<int>(i);
      p.ccvflg = 7;
      p.movtyp = 2;
      for (int k = 0; k < 3; ++k) {
        p.cpntA[k] = pts[i][static_cast<std::size_t>(k)];
        p.tpntA[k] = pts[i][static_cast<std::size_t>(k)] - (k == 2 ? 1.0 : 0.0);
      }
    }
  }
  std::vector<int> Ids() const {
    std::vector<int> v;
    for (int i = 0; i < elt_.numPnt; ++i) v.push_back(elt_.pntsSP[i].figId);
    return v;
  }
  void TearDown() override {
    if (elt_.pntsSP != nullptr) BmFreeArea(elt_.pntsSP);
    ClTest::TearDown();
  }
  NSplbfEltPPts elt_{};
};

const std::vector<P3> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};

TEST_F(ClPntSortTest, SequencesOfTheSquare) {
  struct Case {
    const char* name;
    P3 near;
    int a;
    std::vector<int> ids;  // figure ids after, 0 for the inserted point
  };
  const std::vector<Case> cases = {
      {"middle of segment 1", {10, 5, 0}, 1, {0, 102, 103, 104, 101, 0}},
      {"within d of point 2", {10, 9.995, 0}, 1, {102, 103, 104, 101, 102}},
      {"at vertex 3", {0, 10, 0}, 3, {103, 104, 101, 102, 103}},
      {"within d of point 0", {0.001, 0, 0}, 0, {100, 101, 102, 103, 104}},
      {"index on the last point", {0, 5, 0}, 4, {100, 101, 102, 103, 104}},
      {"segment 3 onto the last point", {0, 0.001, 0}, 3, {100, 101, 102, 103, 104}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (elt_.pntsSP != nullptr) BmFreeArea(elt_.pntsSP);
    Make(kSquare);
    ASSERT_EQ(NSkvnSrtCLPnt(&elt_, c.near.data(), c.a, 0.01), 0);
    EXPECT_EQ(Ids(), c.ids);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(elt_.stPntA[k], elt_.pntsSP[0].cpntA[k]);
      EXPECT_EQ(elt_.edPntA[k], elt_.pntsSP[elt_.numPnt - 1].cpntA[k]);
    }
  }
}

// An outside point is brought onto segment 1 by its perpendicular foot,
// computed here by projection onto the segment; the inserted point sits
// exactly there with the flags of a new point.
TEST_F(ClPntSortTest, InsertedPointIsTheFootWithNewPointFlags) {
  Make(kSquare);
  const P3 q = {13.5, 6.25, 2.0}, s = {10, 0, 0}, e = {10, 10, 0};
  double t = 0, len2 = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    t += (q[k] - s[k]) * (e[k] - s[k]);
    len2 += (e[k] - s[k]) * (e[k] - s[k]);
  }
  t /= len2;
  P3 foot;
  for (std::size_t k = 0; k < 3; ++k) foot[k] = s[k] + t * (e[k] - s[k]);
  ASSERT_EQ(NSkvnSrtCLPnt(&elt_, foot.data(), 1, 0.01), 0);
  ASSERT_EQ(elt_.numPnt, 6);
  for (int end : {0, 5}) {
    const NSplbfPlyLPnt& p = elt_.pntsSP[end];
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(p.cpntA[k], foot[static_cast<std::size_t>(k)]);
      EXPECT_EQ(p.tpntA[k], foot[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(p.xyA[0], foot[0]);
    EXPECT_EQ(p.xyA[1], foot[1]);
    EXPECT_EQ(p.figId, 0);
    EXPECT_EQ(p.shapetyp, 1);
    EXPECT_EQ(p.figtyp, 1);
    EXPECT_EQ(p.movtyp, 3);
    EXPECT_EQ(p.ccvflg, 0);
  }
  EXPECT_EQ(elt_.pntsSP[1].movtyp, 2);  // old points keep their flags
}

TEST_F(ClPntSortTest, OpenPathRotatesAsGiven) {
  Make({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}});
  const P3 near = {5, 2, 0};
  ASSERT_EQ(NSkvnSrtCLPnt(&elt_, near.data(), 1, 0.01), 0);
  EXPECT_EQ(Ids(), (std::vector<int>{0, 102, 103, 101, 0}));
}

// Coincident neighbours go as whole points: each remaining point keeps its
// own touch point and figure id.
TEST_F(ClPntSortTest, CoincidentNeighboursDropWholePoints) {
  Make({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
  elt_.pntsSP[3].tpntA[0] = 42.0;  // the second copy of vertex 2
  const P3 near = {5, 0, 0};
  ASSERT_EQ(NSkvnSrtCLPnt(&elt_, near.data(), 0, 0.01), 0);
  EXPECT_EQ(Ids(), (std::vector<int>{0, 101, 103, 104, 105, 0}));
  EXPECT_EQ(elt_.pntsSP[2].tpntA[0], 42.0);
  for (int i = 0; i < elt_.numPnt; ++i) {
    const NSplbfPlyLPnt& p = elt_.pntsSP[i];
    if (p.figId == 0) continue;
    EXPECT_EQ(p.tpntA[2], p.cpntA[2] - 1.0) << i;
  }
}

TEST_F(ClPntSortTest, BadInputLeavesTheElement) {
  Make(kSquare);
  NSplbfPlyLPnt* before = elt_.pntsSP;
  const P3 near = {5, 0, 0};
  for (int a : {-1, 5, 9}) EXPECT_EQ(NSkvnSrtCLPnt(&elt_, near.data(), a, 0.01), -1) << a;
  EXPECT_EQ(NSkvnSrtCLPnt(nullptr, near.data(), 0, 0.01), -1);
  EXPECT_EQ(elt_.pntsSP, before);
  EXPECT_EQ(elt_.numPnt, 5);
  elt_.numPnt = 1;
  EXPECT_EQ(NSkvnSrtCLPnt(&elt_, near.data(), 0, 0.01), -1);
}

}  // namespace
