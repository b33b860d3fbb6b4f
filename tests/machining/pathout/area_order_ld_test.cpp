// Area order outside MD mode: island areas by nearness (against a brute
// force over the candidates), joined forwards or backwards, the nearest
// CL moved to the front, and the case values restored after each area.
#include <gtest/gtest.h>

#include "tests/machining/pathout/area_order_fixture.h"
#include "machining/pathout/nskvn_out_internal.h"

namespace {

using areatest::AreaDef;
using clotest::P3;
using clotest::Square;

class AreaOrderLD : public areatest::AreaOrderTest {
 protected:
  void SetUp() override {
    AreaOrderTest::SetUp();
    slv_.areTyp = 2;  // RING
    slv_.pitTyp = 1;
    slv_.cutWay = 1;
    slv_.picKnd = 0;
    NSkvnxAreDim = 2;
  }
  void TearDown() override {
    if (res_ != nullptr && res_ != &pths_.front()) BmFreeArea(res_);
    res_ = nullptr;
    AreaOrderTest::TearDown();
  }
  NSplbfPthPts* res_ = nullptr;
};

// Squares round these centres (half side 1.5), one RING area each.
const std::vector<P3> kCentres = {{31, 3, 0}, {9, -1, 0}, {19, 4, 0}, {2, 12, 0}};

// The nearness chain by brute force: from the start point, the area whose
// square passes nearest, then from the point where it was entered (its
// nearest point, where the closed CL now begins and ends), and so on.
std::vector<int> Chain(P3 from) {
  std::vector<int> order;
  std::vector<bool> used(kCentres.size(), false);
  for (std::size_t r = 0; r < kCentres.size(); ++r) {
    double best = 1e300;
    int bi = -1;
    P3 bp{};
    for (std::size_t a = 0; a < kCentres.size(); ++a) {
      if (used[a]) continue;
      const std::vector<P3> sq = Square(1.5, kCentres[a][0], kCentres[a][1]);
      for (std::size_t k = 0; k + 1 < sq.size(); ++k) {
        // nearest point of the edge, by clamped projection
        const P3& s = sq[k];
        const P3& e = sq[k + 1];
        const double dx = e[0] - s[0], dy = e[1] - s[1];
        double t = ((from[0] - s[0]) * dx + (from[1] - s[1]) * dy) / (dx * dx + dy * dy);
        t = std::clamp(t, 0.0, 1.0);
        const P3 q{s[0] + t * dx, s[1] + t * dy, 0};
        const double d = std::hypot(q[0] - from[0], q[1] - from[1]);
        if (d < best - 1e-12) {
          best = d;
          bi = static_cast<int>(a);
          bp = q;
        }
      }
    }
    used[static_cast<std::size_t>(bi)] = true;
    order.push_back(bi);
    from = bp;
  }
  return order;
}

TEST_F(AreaOrderLD, IslandAreasFollowTheNearnessChain) {
  for (int order : {0, 1}) {
    SCOPED_TRACE(order);
    slv_.pckOrd = static_cast<std::uint8_t>(order);
    std::vector<AreaDef> defs;
    for (const P3& c : kCentres) defs.push_back({2, {{1, 0, {}, Square(1.5, c[0], c[1])}}});
    NSkvnfDivAreaHd* hd = Areas(defs, {0, 0, 0});
    const int iofA[3] = {0, 0, 0};
    ASSERT_EQ(NSkvnEdtSeqLD(iofA, hd, &res_), 0);
    std::vector<int> want = Chain({0, 0, 0});
    for (std::size_t r = 0; r < want.size(); ++r) EXPECT_EQ(areas_[static_cast<std::size_t>(want[r])].cutNo, static_cast<int>(r));
    // Joined in that order, or backwards for REV; each area's CL is tagged
    // 100 * area + 1.
    std::vector<int> tags;
    for (int a : want) tags.push_back(100 * a + 1);
    if (order == 1) std::reverse(tags.begin(), tags.end());
    ASSERT_NE(res_, nullptr);
    EXPECT_EQ(Tags(res_), tags);
    EXPECT_EQ(res_->numEltPPts, 4);
    BmFreeArea(res_);
    res_ = nullptr;
  }
}

// The nearest CL of an area is its third: it comes first, starts at its
// nearest point, and the numbers 1 and 3 are exchanged in the CL info list.
TEST_F(AreaOrderLD, NearestThirdCLComesFirst) {
  const std::vector<P3> far1 = Square(1, 30, 0), far2 = Square(1, 30, 10), near3 = Square(1, 6, 0);
  std::vector<AreaDef> defs = {{2, {{1, 0, {}, far1}, {1, 0, {}, far2}, {1, 0, {}, near3}, {2, 3, {}, Square(0.5, 6, 0)}}, 3},
                               {3, {{1, 0, {}, Square(1, -20, 0)}}}};
  NSkvnfDivAreaHd* hd = Areas(defs, {0, 0, 0});
  NSplbfEltPPts* third = heds_[0].clInfA[2].clPtrSP;
  NSplbfEltPPts* first = heds_[0].clInfA[0].clPtrSP;
  const int iofA[3] = {0, 0, 0};
  ASSERT_EQ(NSkvnEdtSeqLD(iofA, hd, &res_), 0);
  const NSkvnfCLInfHed& h = heds_[0];
  EXPECT_EQ(areas_[0].cutNo, 0);
  EXPECT_EQ(h.clInfA[0].clPtrSP, third);
  EXPECT_EQ(h.clInfA[0].No, 1);
  EXPECT_EQ(h.clInfA[2].clPtrSP, first);
  EXPECT_EQ(h.clInfA[2].No, 3);
  EXPECT_EQ(h.clInfA[3].preId, 1);  // the inner square named CL 3 as its parent
  // The moved CL begins at its point nearest to the start point: (5, 0).
  EXPECT_EQ(P3({third->pntsSP[0].cpntA[0], third->pntsSP[0].cpntA[1], 0}), P3({5, 0, 0}));
  AdoptNew(res_);
}

// A case with one area of its own type is no island case: the result is
// that area's path. An area that is neither RING nor CLOSE stops the order.
TEST_F(AreaOrderLD, SingleOwnAreaAndForeignType) {
  NSkvnfDivAreaHd* hd = Areas({{2, {{1, 0, {}, Square(1, 5, 5)}}}});
  const int iofA[3] = {0, 0, 0};
  ASSERT_EQ(NSkvnEdtSeqLD(iofA, hd, &res_), 0);
  EXPECT_EQ(res_, &pths_.front());
  EXPECT_EQ(areas_[0].cutNo, 0);
  res_ = nullptr;
  hd = Areas({{2, {{1, 0, {}, Square(1, 5, 5)}}}, {4, {{1, 0, {}, Square(1, 9, 5)}}}});
  EXPECT_EQ(NSkvnEdtSeqLD(iofA, hd, &res_), -2);
  EXPECT_EQ(res_, nullptr);
  const int bad[3] = {3, 0, 0};
  EXPECT_EQ(NSkvnEdtSeqLD(bad, hd, &res_), -1);
}

// A CLOSE case working a RING area resets SMOOTH with a warning for that
// area; every case value is back afterwards.
TEST_F(AreaOrderLD, CaseValuesRestoredAfterEachArea) {
  slv_.areTyp = 3;
  slv_.picKnd = 2;
  slv_.picVal1 = 50.0;
  slv_.picVal2 = 0.001;
  slv_.ofsSide = 1;
  NSkvnxGudLoopNumA[0] = 7;
  NSkvnxGudLoopNumA[1] = 8;
  NSkvnfDivAreaHd* hd = Areas({{2, {{1, 0, {}, Square(1, 5, 5)}}, 1}, {3, {{1, 0, {}, Square(1, 9, 5)}}, 1}});
  const int iofA[3] = {0, 0, 0};
  testing::internal::CaptureStdout();
  const int st = NSkvnEdtSeqLD(iofA, hd, &res_);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(st, 0);
  EXPECT_NE(out.find("\n### WARNING: Reset \"PICKFEED SMOOTH/SPIRAL\" at RING type area.\n"), std::string::npos);
  EXPECT_EQ(slv_.areTyp, 3);
  EXPECT_EQ(slv_.picKnd, 2);
  EXPECT_EQ(slv_.picVal1, 50.0);
  EXPECT_EQ(slv_.ofsSide, 1);
  EXPECT_EQ(NSkvnxGudLoopNumA[0], 7);
  EXPECT_EQ(NSkvnxGudLoopNumA[1], 8);
  AdoptNew(res_);
}

}  // namespace
