// Undercut points: the wall, outline-distance and direction tests of the
// check with its reset and matching rules, and the undercut points added at
// the ends of scan polylines, with the polylines parked in the store.
#include <cmath>
#include <string>
#include <vector>

#include "machining/offset/nskvn_ofs_internal.h"
#include "tests/machining/support/ucr_scan_fixture.h"
#include "tests/support/bm_held.h"

namespace {

using ucrtest::P3;
using ucrtest::Pt;
using ucrtest::ScanSets;

const std::vector<P3> kSquare{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
const double (*Sq())[3] { return reinterpret_cast<const double(*)[3]>(kSquare.data()); }

// An undercut point whose touch point lies a beyond the square's right edge
// at y = 5 with the tool centre at T + cd, and above its tool centre
// (moved by off in x) a wall point rise higher on figure fig, then one more
// point along the line.
std::vector<Pt> Undercut(double a, P3 cd, double rise, int fig = 1, double off = 0.0,
                         int d1 = 4) {
  const P3 t{10.0 + a, 5.0, 0.0};
  const P3 c{t[0] + cd[0], t[1] + cd[1], t[2] + cd[2]};
  const P3 w{c[0] + off, c[1], c[2] + rise};
  return {Pt{c, t, 1, d1}, Pt{w, {w[0] - 0.5, w[1], w[2]}, fig, 0},
          Pt{{w[0] + 1.0, w[1], w[2]}, {w[0] + 1.0, w[1], w[2] - 0.5}, fig, 0}};
}

class UndercutTest : public ucrtest::UcrTest {};

TEST_F(UndercutTest, CheckCodesOfOneUndercutPoint) {
  const double D = 0.01;
  const P3 away{0.5, 0, 0};  // tool on the side away from the outline
  struct Case {
    const char* name;
    std::vector<Pt> ply;
    int code;
    int result;
  } cases[] = {
      {"wall above, outline away from the tool", Undercut(0.05, away, 1.0), 4, 0},
      {"neighbour exactly D higher: no wall", Undercut(0.05, away, D), 100, 1},
      {"neighbour a little more than D higher", Undercut(0.05, away, 1.01 * D), 4, 0},
      {"wall of another figure", Undercut(0.05, away, 1.0, 2), 101, 1},
      {"wall not straight above", Undercut(0.05, away, 1.0, 1, 2e-5), 102, 1},
      {"wall within 1e-5 in xy", Undercut(0.05, away, 1.0, 1, 9e-6), 4, 0},
      {"far from the outline", Undercut(1.5, away, 1.0), 103, 1},
      {"exactly 100 D from the outline", Undercut(1.0, away, 1.0), 4, 0},
      {"within 0.5 D: accepted without the direction test", Undercut(0.004, {-0.5, 0, 0}, 1.0),
       4, 1},
      {"outline towards the tool", Undercut(0.05, {-0.5, 0, 0}, 1.0), 105, 0},
      {"cosine -0.507 kept", Undercut(0.05, {0.1, 0.17, 0}, 1.0), 4, 0},
      {"cosine -0.486 rejected", Undercut(0.05, {0.1, 0.18, 0}, 1.0), 105, 0},
      {"tool centre over the touch point", Undercut(0.05, {0, 0, 0.5}, 1.0), 4, 0},
      {"an earlier rejection is judged again", Undercut(0.05, away, 1.0, 1, 0.0, 103), 4, 0},
      {"an earlier error mark is cleared", Undercut(0.05, away, 1.0, 1, 0.0, 106), 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScanSets s({{c.ply}}, {});
    EXPECT_EQ(NSkvnChkFkk01(nullptr, 4, Sq()), c.result);
    EXPECT_EQ(s.ply(0, 0, 0).PNTP[0].d1flg, c.code);
    EXPECT_EQ(s.ply(0, 0, 0).PNTP[1].d1flg, 0);
  }
}

TEST_F(UndercutTest, PointsWithoutUndercutGiveOne) {
  ScanSets s({{ucrtest::Along({{1, 5, 1}, {2, 5, 1}, {3, 5, 1}})}}, {{}});
  EXPECT_EQ(NSkvnChkFkk01(nullptr, 4, Sq()), 1);
  ScanSets empty({}, {});
  EXPECT_EQ(NSkvnChkFkk01(nullptr, 4, Sq()), 1);
}

// A rejected point is accepted again when an accepted point of either scan
// direction has the same touch point in xy.
TEST_F(UndercutTest, SharedTouchPointRescuesARejection) {
  const P3 away{0.5, 0, 0}, toward{-0.5, 0, 0};
  {
    SCOPED_TRACE("other direction");
    ScanSets s({{Undercut(0.05, toward, 1.0)}}, {{Undercut(0.05, away, 1.0)}});
    EXPECT_EQ(NSkvnChkFkk01(nullptr, 4, Sq()), 0);
    EXPECT_EQ(s.ply(0, 0, 0).PNTP[0].d1flg, 4);
    EXPECT_EQ(s.ply(1, 0, 0).PNTP[0].d1flg, 4);
  }
  {
    SCOPED_TRACE("same direction, later line");
    ScanSets s({{Undercut(0.05, toward, 1.0)}, {Undercut(0.05, away, 1.0)}}, {});
    EXPECT_EQ(NSkvnChkFkk01(nullptr, 4, Sq()), 0);
    EXPECT_EQ(s.ply(0, 0, 0).PNTP[0].d1flg, 4);
  }
  {
    SCOPED_TRACE("touch points 1e-4 apart stay rejected");
    std::vector<Pt> b = Undercut(0.05, away, 1.0);
    b[0].t[1] += 1e-4;
    ScanSets s({{Undercut(0.05, toward, 1.0)}}, {{b}});
    EXPECT_EQ(NSkvnChkFkk01(nullptr, 4, Sq()), 0);
    EXPECT_EQ(s.ply(0, 0, 0).PNTP[0].d1flg, 105);
  }
}

// Every memory request of the check failing in turn, with more recorded
// points than a first record list holds: the check ends with a status
// below 0 and leaves nothing taken; a check that no planned failure
// reaches gives the result and the marks of the check without failures.
TEST_F(UndercutTest, EachMemoryFailureEndsWithAStatusAndTakesNothing) {
  const P3 away{0.5, 0, 0}, toward{-0.5, 0, 0};
  ScanSets::Lines x;
  // Rejected and accepted points alternate; each rejected one shares its
  // touch point with the accepted one of the next line.
  for (int i = 0; i < 24; ++i) x.push_back({Undercut(0.05, i % 2 == 0 ? toward : away, 1.0)});
  ScanSets s(x, {});
  ASSERT_EQ(NSkvnChkFkk01(nullptr, 4, Sq()), 0);
  for (int i = 0; i < 24; ++i) ASSERT_EQ(s.ply(0, i, 0).PNTP[0].d1flg, 4) << i;
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  const int failed = mchtest::FailEachRequest(
      [&] { return NSkvnChkFkk01(nullptr, 4, Sq()); },
      [&](std::int64_t k, int rc, bool fired, const std::string&) {
        if (fired) {
          EXPECT_LT(rc, 0) << "request " << k;
        } else {
          EXPECT_EQ(rc, 0);
          for (int i = 0; i < 24; ++i) EXPECT_EQ(s.ply(0, i, 0).PNTP[0].d1flg, 4) << i;
        }
        EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
      });
  EXPECT_GE(failed, 2);
}

// A second check against another outline resets the outline codes of the
// first; the wall codes stay.
TEST_F(UndercutTest, SecondOutlineResetsOutlineCodesOnly) {
  const std::vector<P3> mirrored{{10.1, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10.1, 10, 0}};
  ScanSets s({{Undercut(0.05, {-0.5, 0, 0}, 1.0)}, {Undercut(0.05, {0.5, 0, 0}, 0.0)}}, {});
  EXPECT_EQ(NSkvnChkFkk01(nullptr, 4, Sq()), 0);
  EXPECT_EQ(s.ply(0, 0, 0).PNTP[0].d1flg, 105);
  EXPECT_EQ(s.ply(0, 1, 0).PNTP[0].d1flg, 100);
  // The left edge of the second outline lies 0.05 beyond T on the side away
  // from the tool centre at -x: the point is accepted now.
  EXPECT_EQ(NSkvnChkFkk01(nullptr, 4, reinterpret_cast<const double(*)[3]>(mirrored.data())), 0);
  EXPECT_EQ(s.ply(0, 0, 0).PNTP[0].d1flg, 4);
  EXPECT_EQ(s.ply(0, 1, 0).PNTP[0].d1flg, 100);
}

// With PLY_IO on, parked polylines are fetched and parked again, changed
// codes kept in the store.
TEST_F(UndercutTest, ParkedPolylinesComeBackToTheStore) {
  StoreOn();
  {
    slv_.plyIo = 1;
    ScanSets s({{Undercut(0.05, {-0.5, 0, 0}, 1.0)}, {ucrtest::Along({{1, 5, 1}, {2, 5, 1}})}},
               {{Undercut(0.05, {0.5, 0, 0}, 1.0)}});
    s.Park();
    EXPECT_EQ(NSkvnChkFkk01(nullptr, 4, Sq()), 0);
    EXPECT_TRUE(s.AllParked());
    EXPECT_EQ(s.Point(0, 0, 0, 0).d1flg, 4);
    EXPECT_EQ(s.Point(1, 0, 0, 0).d1flg, 4);
    EXPECT_EQ(s.Point(0, 1, 0, 1).cpntA[0], 2.0);
  }
  StoreOff();
}

// ---- Undercut points added at the ends of scan polylines ----

// A shape of one closed curve (the first point repeated at the end).
struct Shape {
  std::vector<NSkvnfArePnt> pts;
  NSkvnfShpAr shp{};
  Shape(int sid, const std::vector<P3>& ring) : pts(ring.size() + 1) {
    for (std::size_t i = 0; i <= ring.size(); ++i) {
      NSkvnfArePnt& p = pts[i];
      p = NSkvnfArePnt{};
      p.cid = 1;
      for (int k = 0; k < 3; ++k) p.pnt[k] = ring[i % ring.size()][k];
      if (i > 0) pts[i - 1].nxtSP = &p;
    }
    shp.sid = sid;
    shp.pntFstSP = &pts.front();
    shp.pntLstSP = &pts.back();
  }
};

class AddUndercutTest : public ucrtest::UcrTest {};

// The square (sid 1) and a square 10 beyond it (sid 2) as an area of type
// typ; one polyline runs from near the first to near the second.
struct TwoShapes {
  Shape a{1, kSquare}, b{2, {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}}};
  NSkvnfShpAr shps[2] = {a.shp, b.shp};
  NSkvnfArea area{};
  ScanSets s{{{ucrtest::Along({{9, 5, 5}, {15, 5, 5}, {21, 5, 5}}, 0.5)}}, {}};
  explicit TwoShapes(std::uint8_t typ) {
    area.areatyp = typ;
    area.numshp = 2;
    area.arshpSP = shps;
  }
};

TEST_F(AddUndercutTest, EndsNearTheOutlineReachIt) {
  // Offset radius 2: ends within 3 of the outline in xy are extended down to
  // its height when they stand at least 2 D above it.
  Shape a(7, kSquare);
  NSkvnfArea area{};
  area.areatyp = 3;
  area.numshp = 1;
  area.arshpSP = &a.shp;
  ScanSets s({{ucrtest::Along({{1, 5, 5}, {5, 5, 5}, {9, 5, 5}}, 0.5)},
              {ucrtest::Along({{4, 5, 5}, {6, 5, 5}}, 0.5)},
              {ucrtest::Along({{0.5, 8, 0.015}, {5, 8, 1}, {9, 8, 0.03}}, 0.5)}},
             {});
  ASSERT_EQ(NSkvnAddPlyFk(&area), 0);
  const NSscnfScnPlyL& p = s.ply(0, 0, 0);
  ASSERT_EQ(p.NPNT, 5);
  for (int i : {0, 4}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.PNTP[i].d1flg, 4);
    EXPECT_EQ(p.PNTP[i].xyA[0], 7.0);
    EXPECT_EQ(p.PNTP[i].cpntA[2], 0.0);
    EXPECT_EQ(p.PNTP[i].cpntA[0], i == 0 ? 1.0 : 9.0);
  }
  EXPECT_EQ(s.ply(0, 1, 0).NPNT, 2);  // ends 4 away: unchanged
  // Ends less than 2 D above the outline are left; one 0.03 above is not.
  EXPECT_EQ(s.ply(0, 2, 0).NPNT, 4);
  EXPECT_EQ(s.ply(0, 2, 0).PNTP[0].d1flg, 0);
  EXPECT_EQ(s.ply(0, 2, 0).PNTP[3].d1flg, 4);
}

// With several shapes an end keeps the sid of the shape it was extended
// to; a later shape whose outline it does not reach leaves it.
TEST_F(AddUndercutTest, LaterShapeKeepsAnEarlierShapesMark) {
  TwoShapes t(3);
  ASSERT_EQ(NSkvnAddPlyFk(&t.area), 0);
  const NSscnfScnPlyL& p = t.s.ply(0, 0, 0);
  ASSERT_EQ(p.NPNT, 5);
  EXPECT_EQ(p.PNTP[0].xyA[0], 1.0);
  EXPECT_EQ(p.PNTP[4].xyA[0], 2.0);
  // Run again: nothing new is added, the marks stay.
  ASSERT_EQ(NSkvnAddPlyFk(&t.area), 0);
  EXPECT_EQ(p.NPNT, 5);
  EXPECT_EQ(p.PNTP[0].xyA[0], 1.0);
  EXPECT_EQ(p.PNTP[4].xyA[0], 2.0);
}

TEST_F(AddUndercutTest, GuideAreaLeavesItsFirstShapeOut) {
  TwoShapes t(4);
  ASSERT_EQ(NSkvnAddPlyFk(&t.area), 0);
  ASSERT_EQ(t.s.ply(0, 0, 0).NPNT, 4);
  EXPECT_EQ(t.s.ply(0, 0, 0).PNTP[0].d1flg, 0);
  EXPECT_EQ(t.s.ply(0, 0, 0).PNTP[3].xyA[0], 2.0);
}

TEST_F(AddUndercutTest, ParkedPolylinesComeBackToTheStore) {
  StoreOn();
  {
    slv_.plyIo = 1;
    Shape a(3, kSquare);
    NSkvnfArea area{};
    area.areatyp = 3;
    area.numshp = 1;
    area.arshpSP = &a.shp;
    ScanSets s({{ucrtest::Along({{1, 5, 5}, {9, 5, 5}}, 0.5)},
                {ucrtest::Along({{4, 5, 5}, {6, 5, 5}}, 0.5)}},
               {});
    s.Park();
    ASSERT_EQ(NSkvnAddPlyFk(&area), 0);
    EXPECT_TRUE(s.AllParked());
    EXPECT_EQ(s.ply(0, 0, 0).NPNT, 4);
    EXPECT_EQ(s.Point(0, 0, 0, 3).d1flg, 4);
    EXPECT_EQ(s.Point(0, 0, 0, 3).xyA[0], 3.0);
    EXPECT_EQ(s.ply(0, 1, 0).NPNT, 2);
  }
  StoreOff();
}

}  // namespace
