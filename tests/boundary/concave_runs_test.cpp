// Concave runs of marked scan polylines built in the test: which points a
// concave place keeps, the limit of pending runs, the cut by the scan
// pitch, and the end points and box of the concave polyline.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/bm.h"
#include "boundary/concave_internal.h"
#include "boundary/nsbnd.h"
#include "driver/nskvn.h"
#include "scan/nsscn.h"
#include "tests/support/bm_held.h"

namespace {

class ConcaveRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    cal_ = NSkvnfCalCnd{};
    cal_.dist = 0.01;
    cal_.toolRad = 5.0;
    cal_.thick = 0.2;
    cal_.itfThick = 0.3;
    slv_ = NSkvnfSlvPrm{};
    saved_ = NSkvnxPrmSet;
    NSkvnxPrmSet.calCndSP = &cal_;
    NSkvnxPrmSet.slvPrmSP = &slv_;
    scn_ = NSscnfCtPnSet{{0, 0}, 1.0, {10, 10}};
    NSscnxCtPnSet = &scn_;
  }
  void TearDown() override {
    NSkvnxPrmSet = saved_;
    NSscnxCtPnSet = nullptr;
    held_.Check();
    BmTerm();
  }
  // A point on the scan line y = 0 at x, height z, with its figure, concave
  // byte and contact direction (unit, from the tool centre).
  static NSplbfPlyLPnt P(double x, int fig, int ccv, double dx = 0.0, double dz = -1.0) {
    NSplbfPlyLPnt p{};
    p.figId = fig;
    p.ccvflg = static_cast<std::uint8_t>(ccv);
    p.shapetyp = 1;
    p.cpntA[0] = x;
    p.cpntA[2] = 1.0 + x * 0.1;
    p.tpntA[0] = x + dx * 5.0;
    p.tpntA[2] = p.cpntA[2] + dz * 5.0;
    return p;
  }
  // The kept points' x, in order.
  std::vector<double> Run(std::vector<NSplbfPlyLPnt> pts, int* st, int* count) {
    NSscnfScnPlyL ply{};
    ply.NPNT = static_cast<int>(pts.size());
    ply.PNTP = pts.data();
    NSbndfHekoLst* list = nullptr;
    *st = NSbndGetHePl(&ply, count, &list);
    std::vector<double> xs;
    for (const NSbndfHekoLst* b = list; b != nullptr; b = b->next) {
      for (int e = 0; e < b->count; ++e) xs.push_back(b->entA[b->first + e].cpntA[0]);
    }
    EXPECT_EQ(bndFreHekoLst(list), 0);
    return xs;
  }
  NSkvnfCalCnd cal_{};
  NSkvnfSlvPrm slv_{};
  NSkvnfPrmSet saved_{};
  NSscnfCtPnSet scn_{};
  korvan_test::BmHeldCheck held_;
};

TEST_F(ConcaveRunTest, PlacesAndRepresentatives) {
  const double s = 0.005;  // pair partners lie within DISTANCE
  struct Case {
    const char* name;
    std::vector<NSplbfPlyLPnt> pts;
    std::vector<double> want;
  };
  const Case cases[] = {
      {"two points, no marks", {P(0, 1, 0), P(5, 1, 0)}, {0, 5}},
      {"two pairs 0.3 apart on one figure pair: the middle one kept (second of two)",
       {P(0, 1, 0), P(1, 1, 1), P(1 + s, 2, 1), P(1.3, 1, 1), P(1.3 + s, 2, 1), P(5, 1, 0)},
       {0, 1.3, 1.3 + s, 5}},
      {"two pairs on two figure pairs: both kept",
       {P(0, 1, 0), P(1, 1, 1), P(1 + s, 2, 1), P(1.3, 3, 1), P(1.3 + s, 4, 1), P(5, 1, 0)},
       {0, 1, 1 + s, 1.3, 1.3 + s, 5}},
      {"pairs spread over more than the pitch: two places",
       {P(0, 1, 0), P(1, 1, 1), P(1 + s, 2, 1), P(2.5, 1, 1), P(2.5 + s, 2, 1), P(5, 1, 0)},
       {0, 1, 1 + s, 2.5, 2.5 + s, 5}},
      {"a marked point without partner is dropped",
       {P(0, 1, 0), P(1, 1, 1), P(2, 1, 0), P(5, 1, 0)},
       {0, 5}},
      {"partners farther apart than DISTANCE restart the pair",
       {P(0, 1, 0), P(1, 1, 1), P(1.5, 2, 1), P(1.5 + s, 2, 1), P(5, 1, 0)},
       {0, 1.5, 1.5 + s, 5}},
      {"three groups: the pair whose contacts differ most",
       {P(0, 1, 0), P(1, 1, 1), P(1 + s, 2, 1, 0.1, -1), P(1.1, 3, 1), P(1.1 + s, 4, 1, 0.9, -0.3),
        P(1.2, 5, 1), P(1.2 + s, 6, 1, 0.3, -1), P(5, 1, 0)},
       {0, 1.1, 1.1 + s, 5}},
      {"two fillet points: one pair only",
       {P(0, 1, 0), P(1, 1, 3), P(1 + s, 2, 3, 0.2, -1), P(1.3, 3, 3), P(1.3 + s, 4, 3, 0.8, -0.5),
        P(5, 1, 0)},
       {0, 1.3, 1.3 + s, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int st = -99, count = -1;
    const std::vector<double> xs = Run(c.pts, &st, &count);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(count, static_cast<int>(c.want.size()));
    ASSERT_EQ(xs.size(), c.want.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_DOUBLE_EQ(xs[i], c.want[i]) << i;
  }
}

TEST_F(ConcaveRunTest, PendingRunsAreLimited) {
  // Runs 0.001 apart never reach the pitch: 99 may be pending, not 100.
  for (const int runs : {99, 100}) {
    SCOPED_TRACE(runs);
    std::vector<NSplbfPlyLPnt> pts{P(0, 1, 0)};
    for (int r = 0; r < runs; ++r) {
      const double x = 1.0 + 0.003 * r;
      pts.push_back(P(x, 1, 1));
      pts.push_back(P(x + 0.001, 2, 1));
      pts.push_back(P(x + 0.002, 1, 0));
    }
    pts.push_back(P(5, 1, 0));
    int st = 0, count = 0;
    const std::vector<double> xs = Run(pts, &st, &count);
    EXPECT_EQ(st, runs == 99 ? 0 : -6);
    if (runs == 99) {
      EXPECT_EQ(count, 4);
    }
  }
  int st = 0, count = 0;
  std::vector<NSplbfPlyLPnt> one{P(0, 1, 0)};
  Run(one, &st, &count);
  EXPECT_EQ(st, -1);
}

TEST_F(ConcaveRunTest, EndPointsAndPolyline) {
  // Enough places to fill more than one block.
  std::vector<NSplbfPlyLPnt> pts{P(0, 1, 0)};
  for (int r = 0; r < 70; ++r) {
    const double x = 1.0 + 2.0 * r;
    pts.push_back(P(x, 1, 1));
    pts.push_back(P(x + 0.005, 2, 1));
    pts.push_back(P(x + 1.0, 1, 0));
  }
  pts.push_back(P(200, 1, 0));
  pts.back().shapetyp = 2;
  NSscnfScnPlyL ply{};
  ply.NPNT = static_cast<int>(pts.size());
  ply.PNTP = pts.data();
  for (const int endPnt : {0, 1}) {
    SCOPED_TRACE(endPnt);
    slv_.endPnt = static_cast<std::uint8_t>(endPnt);
    NSbndfHekoLst* list = nullptr;
    int n = 0;
    ASSERT_EQ(NSbndGetHePl(&ply, &n, &list), 0);
    ASSERT_EQ(n, 2 + 2 * 70);
    ASSERT_NE(list->next, nullptr);
    NSscnfScnPlyL* out = nullptr;
    ASSERT_EQ(NSbndExtHePl(0, n, list, &out), 0);
    ASSERT_EQ(out->NPNT, n + 2);
    const NSplbfPlyLPnt* q = out->PNTP;
    EXPECT_DOUBLE_EQ(q[0].cpntA[0], 0.0);
    EXPECT_DOUBLE_EQ(q[n + 1].cpntA[0], 200.0);
    if (endPnt == 0) {
      // Stock THICK below a machining point, ITF_THICK below another.
      EXPECT_DOUBLE_EQ(q[0].tpntA[2], q[0].cpntA[2] - 5.2);
      EXPECT_DOUBLE_EQ(q[n + 1].tpntA[2], q[n + 1].cpntA[2] - 5.3);
      EXPECT_EQ(q[0].shapetyp, 5);
      EXPECT_EQ(q[0].ccvflg, 1);
      EXPECT_EQ(q[1].ccvflg, 1);
      EXPECT_EQ(q[n].ccvflg, 1);
    } else {
      EXPECT_EQ(std::memcmp(&q[0], &q[1], sizeof q[0]), 0);
      EXPECT_EQ(std::memcmp(&q[n + 1], &q[n], sizeof q[0]), 0);
    }
    EXPECT_DOUBLE_EQ(out->SPARA, 0.0);
    EXPECT_DOUBLE_EQ(out->EPARA, 200.0);
    EXPECT_DOUBLE_EQ(out->BOX[0], 0.0);
    EXPECT_DOUBLE_EQ(out->BOX[1], 200.0);
    EXPECT_DOUBLE_EQ(out->BOX[4], 1.0);
    EXPECT_DOUBLE_EQ(out->BOX[5], 21.0);
    // A count that does not match the list is refused.
    NSscnfScnPlyL* bad = nullptr;
    EXPECT_EQ(NSbndCreHeSP(0, n + 1, list, &bad), -3);
    EXPECT_EQ(NSbndCreHeSP(0, n + 3, list, &bad), -4);
    EXPECT_EQ(bad, nullptr);
    EXPECT_EQ(BmFreeArea(out->PNTP), 0);
    EXPECT_EQ(BmFreeArea(out), 0);
    EXPECT_EQ(bndFreHekoLst(list), 0);
  }
}

}  // namespace
