// Collapsing of points on one spot, cleaning of merged polylines, end
// extension onto a line, and the directions along a polyline.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/bm.h"
#include "store/nsplb.h"
#include "tests/store/ply_fixture.h"

namespace {

using ply_test::P3;
using ply_test::Pnt;
using ply_test::Pnts;

class CollapseTest : public ply_test::PlyTest {};

TEST_F(CollapseTest, RunsOnOneSpotCollapseUnlessTheyMakeAStep) {
  struct Case {
    const char* name;
    std::vector<P3> in;
    double deldst;
    std::vector<P3> want;
  };
  const Case cases[] = {
      {"three points unchanged",
       {{0, 0, 0}, {0, 0, 5}, {0, 0, 9}},
       0.1,
       {{0, 0, 0}, {0, 0, 5}, {0, 0, 9}}},
      // A run at x = 2 with a z span of 2 deldst is a step: kept whole.
      {"step kept",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0.1}, {2, 0, 0.2}, {3, 0, 0.2}, {4, 0, 0.2}},
       0.1,
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0.1}, {2, 0, 0.2}, {3, 0, 0.2}, {4, 0, 0.2}}},
      // A span below deldst collapses into the point before, at the mean z.
      {"run collapsed",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0.02}, {2, 0, 0.04}, {3, 0, 0}, {4, 0, 0}},
       0.1,
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0.02}, {3, 0, 0}, {4, 0, 0}}},
      // Within 1e-5 in x and y counts as one spot.
      {"near spot",
       {{0, 0, 0}, {1, 0, 0}, {1.000005, 0, 0}, {2, 0, 0}},
       0.1,
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
      // The first two and the last point always stay.
      {"ends stay",
       {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
       0.1,
       {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
  };
  for (const Case& t : cases) {
    auto p = Pnts(t.in);
    int n = static_cast<int>(p.size());
    ASSERT_EQ(NSplbDlpPlyL(&n, p.data(), t.deldst), 0) << t.name;
    ASSERT_EQ(n, static_cast<int>(t.want.size())) << t.name;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(p[i].cpntA[0], t.want[i].x, 1e-12) << t.name << " " << i;
      EXPECT_NEAR(p[i].cpntA[2], t.want[i].z, 1e-12) << t.name << " " << i;
    }
  }
  int n = 3;
  EXPECT_EQ(NSplbDlpPlyL(&n, nullptr, 0.1), -1);
}

TEST_F(CollapseTest, CleaningDropsRepeatsAndPairsCoincidentCentres) {
  // 0 and 1 repeat (centre and touch point): 1 dropped, its concave flag
  // handed on. 3, a crossing point of another figure, meets 2 on its
  // centre: both written, both flagged, the lower lifted onto the higher.
  std::vector<NSplbfPlyLPnt> p = {Pnt({0, 0, 1}, 7), Pnt({0, 0, 1}, 7), Pnt({1, 0, 1}, 7),
                                  Pnt({1, 0, 1 - 5e-7}, 8), Pnt({2, 0, 1}, 8)};
  p[1].ccvflg = 1;
  p[3].ccvflg = 1;
  int n = 5;
  ASSERT_EQ(NSplbDlpPlyL2(&n, p.data(), 1e-6), 0);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(p[0].ccvflg, 0) << "the first point is written with flag 0";
  EXPECT_EQ(p[1].figId, 7);
  EXPECT_EQ(p[2].figId, 8);
  EXPECT_EQ(p[1].ccvflg, 1);
  EXPECT_EQ(p[2].ccvflg, 1);
  EXPECT_EQ(p[2].cpntA[2], 1.0) << "lifted onto the higher centre";
  EXPECT_EQ(p[3].cpntA[0], 2.0);

  // Points sharing a centre with different touch points: the run is reduced
  // to its last point.
  std::vector<NSplbfPlyLPnt> q = {Pnt({0, 0, 0}), Pnt({1, 0, 0}), Pnt({1, 0, 0}), Pnt({1, 0, 0}),
                                  Pnt({2, 0, 0})};
  q[2].tpntA[0] = 1.5;
  q[3].tpntA[0] = 1.7;
  n = 5;
  ASSERT_EQ(NSplbDlpPlyL2(&n, q.data(), 1e-6), 0);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(q[2].tpntA[0], 1.7);
  EXPECT_EQ(NSplbDlpPlyL2(&n, nullptr, 1e-6), -1);
}

TEST_F(CollapseTest, EndsExtendDownOntoTheLine) {
  // A horizontal line at z = 0 passing 0.5 from the first end in x and y.
  const double line[3][3] = {{-5, 0.5, 0}, {0, 0.5, 0}, {5, 0.5, 0}};
  struct Case {
    const char* name;
    double z0;
    int added;
  };
  const Case cases[] = {{"1 above: extended", 1.0, 1}, {"0.05 above: not extended", 0.05, 0}};
  for (const Case& t : cases) {
    NSplbfIofPly rec{};
    rec.numPnt = 3;
    rec.pntsSP = ply_test::BmCopy(Pnts({{0, 0, t.z0}, {5, 5, 3}, {10, 10, 3}}));
    ASSERT_EQ(NSplbAddPlyFk(3, line, &rec, 1.0, 0.1, 0.0001), 0) << t.name;
    ASSERT_EQ(rec.numPnt, 3 + t.added) << t.name;
    if (t.added == 1) {
      EXPECT_EQ(rec.pntsSP[0].cpntA[2], 0.0);
      EXPECT_EQ(rec.pntsSP[0].cpntA[0], 0.0);
      EXPECT_EQ(rec.pntsSP[0].d1flg, 4);
      EXPECT_NEAR(rec.pntsSP[0].tpntA[2], -1.0, 1e-12) << "touch point lowered alike";
      EXPECT_EQ(rec.pntsSP[1].cpntA[2], 1.0);
    }
    BmFreeArea(rec.pntsSP);
  }
  NSplbfIofPly rec{};
  EXPECT_EQ(NSplbAddPlyFk(3, line, &rec, 1.0, 0.1, 1e-15), -1);
  EXPECT_EQ(NSplbAddPlyFk(3, line, &rec, 1.0, 0.1, 0.0001), 0) << "no points: unchanged";
}

TEST_F(CollapseTest, DirectionsAlongAPolyline) {
  // An open L: (0,0) -> (4,0) -> (4,4); lengths measured over 1.
  auto p = Pnts({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
  NSplbTol tol{{0.001, 0.01}, 0, 0, 0, 0};
  double pos[3], b[3], f[3], m[3];
  EXPECT_EQ(NSplbCalVec01(3, &tol, 0, 3, p.data(), 1.0, 0, 1.0, pos, b, f, m), 2) << "first point";
  EXPECT_NEAR(f[0], 1.0, 1e-12);
  EXPECT_EQ(NSplbCalVec01(3, &tol, 0, 3, p.data(), 1.0, 0, 3.0, pos, b, f, m), 1) << "last point";
  EXPECT_NEAR(b[1], 1.0, 1e-12);
  // At the corner: back (1, 0), forward (0, 1), mean their normalised sum.
  ASSERT_EQ(NSplbCalVec01(3, &tol, 0, 3, p.data(), 1.0, 0, 2.0, pos, b, f, m), 0);
  EXPECT_NEAR(pos[0], 4.0, 1e-12);
  EXPECT_NEAR(b[0], 1.0, 1e-12);
  EXPECT_NEAR(f[1], 1.0, 1e-12);
  EXPECT_NEAR(m[0], std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(m[1], std::sqrt(0.5), 1e-12);
  // Half-way along the first segment, over 3: back to (-1, 0)? no, to the
  // start only 2 away: none; forward reaches (4, 1) round the corner.
  ASSERT_EQ(NSplbCalVec01(3, &tol, 0, 3, p.data(), 3.0, 0, 1.5, pos, b, f, m), 2);
  EXPECT_NEAR(f[0], 2 / std::sqrt(5.0), 1e-12);
  EXPECT_NEAR(f[1], 1 / std::sqrt(5.0), 1e-12);
  // Closed square: both directions exist at its first point.
  auto sq = Pnts({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}});
  ASSERT_EQ(NSplbCalVec01(3, &tol, 1, 5, sq.data(), 1.0, 0, 1.0, pos, b, f, m), 0);
  EXPECT_NEAR(b[1], -1.0, 1e-12);
  EXPECT_NEAR(f[0], 1.0, 1e-12);
  // In 2D the working coordinates are used; a given point with SpecFlag 1.
  for (auto& q : p) {
    q.xyA[0] = q.cpntA[1];
    q.xyA[1] = q.cpntA[0];
  }
  pos[0] = 0.0;
  pos[1] = 2.0;
  ASSERT_EQ(NSplbCalVec01(2, &tol, 0, 3, p.data(), 1.0, 1, 1.5, pos, b, f, m), 0);
  EXPECT_NEAR(b[1], 1.0, 1e-12);
  // Bad input.
  EXPECT_EQ(NSplbCalVec01(3, &tol, 0, 3, p.data(), 0.0001, 0, 1.0, pos, b, f, m), -1);
  EXPECT_EQ(NSplbCalVec01(4, &tol, 0, 3, p.data(), 1.0, 0, 1.0, pos, b, f, m), -1);
  EXPECT_EQ(NSplbCalVec01(3, &tol, 0, 3, p.data(), 1.0, 0, 3.5, pos, b, f, m), -1);
  EXPECT_EQ(NSplbCalVec01(3, &tol, 2, 3, p.data(), 1.0, 0, 1.0, pos, b, f, m), -1);
}

}  // namespace
