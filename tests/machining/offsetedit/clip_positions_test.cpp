// Clip positions on a scan line: the scan points between two positions with
// the interpolated ends, their per-point data, thinning, the statuses, and
// parked polylines.
#include <gtest/gtest.h>

#include <vector>

#include "base/bm.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "tests/machining/support/scan_line_fixture.h"
#include "tests/support/bm_held.h"

namespace {

using scntest::Line;
using scntest::Pt;

class ClipPositions : public scntest::ScnTest {
 protected:
  static void Free(NSkvnfPntsLin* l) {
    if (l->flgP != nullptr) BmFreeArea(l->flgP);
    if (l->iDatP != nullptr) BmFreeArea(l->iDatP);
    if (l->dDatP != nullptr) BmFreeArea(l->dDatP);
    if (l->pntsSP != nullptr) BmFreeArea(l->pntsSP);
    *l = NSkvnfPntsLin{};
  }
  // Two polylines along x at y = 2: points 0..4 (point 1 concave, point 3
  // with ccv 3) and 6..9, each with its figure id 100 + x.
  static void Build(Line& line) {
    std::vector<Pt> a = {{0, 0}, {1, 0.5, 0, 1}, {2, 1}, {3, 0.5, 0, 3}, {4, 0}};
    line.Add(a);
    line.Add({{6, 0}, {7, 0}, {8, 1}, {9, 0}});
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < line.ply(j).NPNT; ++i) {
        NSplbfPlyLPnt& q = line.ply(j).PNTP[i];
        q.figId = 100 + static_cast<int>(q.cpntA[0]);
        q.tpntA[2] = q.cpntA[2] - 1.0;
      }
    }
  }
};

TEST_F(ClipPositions, PointsBetweenTwoPositions) {
  Line line(0, 3, 2.0);
  Build(line);
  struct Case {
    const char* name;
    double st, ed;
    int rc;
    std::vector<double> xs;
    double pos0, pos1;
  };
  const Case cases[] = {
      {"both ends inside segments", 0.5, 2.5, 0, {0.5, 1, 2, 2.5}, 0.5, 2.5},
      {"both ends on points", 1, 3, 0, {1, 2, 3}, 1, 3},
      {"ends within tol of points", 1.0005, 2.9995, 0, {1, 2, 3}, 1, 3},
      {"start and end in one segment", 1.2, 1.7, 0, {1.2, 1.7}, 1.2, 1.7},
      {"start on the last point's segment end", 3.5, 4, 0, {3.5, 4}, 3.5, 4},
      {"second polyline", 6.5, 8, 0, {6.5, 7, 8}, 0.5, 2},
      {"start before the first point", -0.5, 2, 1, {}, 0, 0},
      {"end beyond the last segment", 2.5, 4.5, 1, {}, 0, 0},
      {"start in the gap before a polyline", 5, 7, 1, {}, 0, 0},
      {"start beyond every polyline", 10, 11, -3, {}, 0, 0},
  };
  for (const Case& c : cases) {
    double pos[2] = {c.st, c.ed};
    NSkvnfPntsLin pl{}, tl{};
    ASSERT_EQ(NSkvnClpGetPT(line.lin(), pos, 0, 1, 1e-3, &pl, &tl), c.rc) << c.name;
    if (c.rc != 0) {
      EXPECT_EQ(pl.numPnt, 0) << c.name;
      EXPECT_EQ(pl.pntsSP, nullptr) << c.name;
      EXPECT_EQ(tl.pntsSP, nullptr) << c.name;
      continue;
    }
    ASSERT_EQ(pl.numPnt, static_cast<int>(c.xs.size())) << c.name;
    EXPECT_EQ(tl.numPnt, pl.numPnt);
    for (int i = 0; i < pl.numPnt; ++i) {
      const double x = c.xs[static_cast<std::size_t>(i)];
      EXPECT_NEAR(pl.pntsSP[i][0], x, 1e-3) << c.name << " point " << i;
      EXPECT_EQ(pl.pntsSP[i][1], 2.0);
      const bool scan = x == static_cast<int>(x);
      const bool concave = scan && (x == 1 || x == 3);
      EXPECT_EQ(pl.flgP[i], concave ? 9 : 0) << c.name << " point " << i;
      EXPECT_EQ(pl.iDatP[i], scan ? 100 + static_cast<int>(x) : 999999999) << c.name;
      EXPECT_EQ(pl.dDatP[i], -1.0);
      EXPECT_EQ(tl.pntsSP[i][2], concave ? pl.pntsSP[i][2] - 1.0 : 0.0) << c.name;
    }
    EXPECT_NEAR(pos[0], c.pos0, 1e-3) << c.name;
    EXPECT_NEAR(pos[1], c.pos1, 1e-3) << c.name;
    Free(&pl);
    Free(&tl);
  }
}

// Interpolated heights, mode 0 without per-point data, thinning at 1e-10,
// and the input statuses.
TEST_F(ClipPositions, HeightsModesThinningAndInput) {
  Line line(1, 0, 5.0);
  line.Add({{0, 0}, {1, 1}, {1 + 5e-11, 1}, {1 + 3e-10, 1}, {2, 3}});
  for (int thin : {0, 1}) {
    double pos[2] = {0.25, 1.5};
    NSkvnfPntsLin pl{};
    ASSERT_EQ(NSkvnClpGetPT(line.lin(), pos, thin, 0, 1e-10, &pl, nullptr), 0);
    EXPECT_EQ(pl.flgP, nullptr);
    ASSERT_EQ(pl.numPnt, thin == 1 ? 4 : 5);
    EXPECT_DOUBLE_EQ(pl.pntsSP[0][1], 0.25);
    EXPECT_DOUBLE_EQ(pl.pntsSP[0][2], 0.25);
    EXPECT_EQ(pl.pntsSP[0][0], 5.0);
    EXPECT_NEAR(pl.pntsSP[pl.numPnt - 1][2], 1 + 2 * (0.5 - 3e-10) / (1 - 3e-10), 1e-12);
    if (thin == 1) {
      EXPECT_EQ(pl.pntsSP[2][1], 1 + 3e-10);
    }
    Free(&pl);
  }
  double pos[2] = {0.25, 1.5};
  NSkvnfPntsLin pl{};
  EXPECT_EQ(NSkvnClpGetPT(nullptr, pos, 0, 0, 1e-3, &pl, nullptr), -1);
  EXPECT_EQ(NSkvnClpGetPT(line.lin(), pos, 0, 0, 1e-3, nullptr, nullptr), -1);
  EXPECT_EQ(NSkvnClpGetPT(line.lin(), pos, 0, 1, 1e-3, &pl, nullptr), -1);
  Line empty(0, 0, 0.0);
  EXPECT_EQ(NSkvnClpGetPT(empty.lin(), pos, 0, 0, 1e-3, &pl, nullptr), 1);
}

TEST_F(ClipPositions, ParkedPolylinesReleased) {
  StartStore();
  Line line(0, 3, 2.0);
  Build(line);
  line.Park();
  PlyIo(true);
  const auto before = korvan_test::BmHeldNow();
  double pos[2] = {6.5, 8.5};
  NSkvnfPntsLin pl{}, tl{};
  ASSERT_EQ(NSkvnClpGetPT(line.lin(), pos, 1, 1, 1e-3, &pl, &tl), 0);
  EXPECT_EQ(pl.numPnt, 4);
  EXPECT_EQ(line.ply(0).PNTP, nullptr);
  EXPECT_EQ(line.ply(1).PNTP, nullptr);
  Free(&pl);
  Free(&tl);
  EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas);
}

}  // namespace
