// The region step: ranges of scan lines inside an area from the cut points
// of its work shapes, the split of intervals over several scan polylines,
// the repair of odd counts, the span of the region and the side votes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "machining/offset/nskvn_ofs_internal.h"
#include "tests/machining/offset/region_fixture.h"
#include "tests/support/dbg_path_reader.h"
#include "tests/support/snap_capture.h"

namespace {

using rgntest::InRanges;
using rgntest::LineOf;
using rgntest::Poly;
using rgntest::RgnStepTest;

// ---------------------------------------------------------------------------
// Regions of polygons against point-in-polygon sampling along every line
// ---------------------------------------------------------------------------

struct PolyCase {
  const char* name;
  std::uint8_t type;  // 2 RING, 3 CLOSE
  std::vector<Poly> shapes;
};

const PolyCase kPolyCases[] = {
    {"Square", 3, {{{1.5, 1.5}, {8.5, 1.5}, {8.5, 7.5}, {1.5, 7.5}}}},
    {"ClockwiseSquare", 3, {{{1.5, 1.5}, {1.5, 7.5}, {8.5, 7.5}, {8.5, 1.5}}}},
    {"LShape", 3, {{{1.3, 1.3}, {9.7, 1.3}, {9.7, 4.6}, {4.4, 4.6}, {4.4, 9.6}, {1.3, 9.6}}}},
    {"UShape", 3,
     {{{1.2, 1.2}, {9.8, 1.2}, {9.8, 9.4}, {7.3, 9.4}, {7.3, 3.6}, {3.7, 3.6}, {3.7, 9.4},
       {1.2, 9.4}}}},
    {"Triangle", 3, {{{1.1, 1.4}, {10.6, 2.3}, {4.2, 9.7}}}},
    {"RingWithIsland", 2,
     {{{0.6, 0.6}, {10.4, 0.6}, {10.4, 10.4}, {0.6, 10.4}}, {{3.3, 3.3}, {3.3, 7.7}, {7.7, 7.7}, {7.7, 3.3}}}},
    {"RingIslandFirstGiven", 2,
     {{{3.3, 3.3}, {7.7, 3.3}, {7.7, 7.7}, {3.3, 7.7}}, {{0.6, 0.6}, {10.4, 0.6}, {10.4, 10.4}, {0.6, 10.4}}}},
};

class PolygonRegion : public RgnStepTest, public ::testing::WithParamInterface<PolyCase> {};

TEST_P(PolygonRegion, RangesAgreeWithSampling) {
  const PolyCase& c = GetParam();
  MakeArea(static_cast<int>(c.shapes.size()), c.type);
  for (std::size_t i = 0; i < c.shapes.size(); ++i) CutPolygon(static_cast<int>(i) + 1, c.shapes[i]);
  FillRegions();
  ucrtest::ScanSets sets(rgntest::Grid(kLines, 0), rgntest::Grid(kLines, 1));
  ASSERT_EQ(NSkvnCreRgnAr(&area_, &ucr_, 0, nullptr), 0);
  ASSERT_NE(ucr_, nullptr);
  auto inside = [&](double x, double y) {
    int n = 0;
    for (const Poly& p : c.shapes) n += rgntest::Inside(p, x, y) ? 1 : 0;
    return n % 2 == 1;
  };
  for (int d = 0; d < 2; ++d) {
    int first = -1, last = -1;
    for (int s = 0; s < kLines; ++s) {
      bool any = false;
      for (double a = 0.0; a <= rgntest::kSpan; a += 0.01) {
        const double x = d == 0 ? a : s, y = d == 0 ? s : a;
        const bool in = inside(x, y);
        any = any || in;
        // Samples right at a crossing are left out.
        if (inside(x + (d == 0 ? 0.006 : 0.0), y + (d == 1 ? 0.006 : 0.0)) != in ||
            inside(x - (d == 0 ? 0.006 : 0.0), y - (d == 1 ? 0.006 : 0.0)) != in)
          continue;
        ASSERT_EQ(InRanges(ucr_, d, s, a), in) << "dir " << d << " line " << s << " at " << a;
      }
      if (any && first < 0) first = s;
      if (any) last = s;
    }
    const std::int32_t* no = d == 0 ? ucr_->xScnNoA : ucr_->yScnNoA;
    EXPECT_EQ(no[0], first) << "dir " << d;
    EXPECT_EQ(no[1], last) << "dir " << d;
    EXPECT_EQ(d == 0 ? ucr_->numScnX : ucr_->numScnY, last - first + 1) << "dir " << d;
  }
  // No region list keeps a point of the freed work page.
  for (int d = 0; d < 2; ++d)
    for (int s = 0; s < kLines; ++s) {
      int n = 0;
      for (const NSkvnfArePnt* p = (d == 0 ? area_.rgnXSP : area_.rgnYSP)[s].pntSP; p != nullptr;
           p = d == 0 ? p->nxXSP : p->nxYSP) {
        EXPECT_GE(p->sid, 1);
        n += p->pF;
      }
      EXPECT_EQ(Count(d, s), n);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PolygonRegion, ::testing::ValuesIn(kPolyCases),
                         [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Intervals over several scan polylines
// ---------------------------------------------------------------------------

// x line 2 holds three polylines: 0..3, 4..6 and 7..10 (points 0.5 apart).
ucrtest::ScanSets::Lines ThreePolylineLines() {
  ucrtest::ScanSets::Lines x(4);
  auto seg = [](double a, double b, double y) {
    std::vector<ucrtest::P3> cs;
    for (double s = a; s <= b + 1e-9; s += 0.5) cs.push_back({s, y, rgntest::kLift});
    return ucrtest::Along(cs, rgntest::kLift);
  };
  for (int j = 0; j < 4; ++j) x[j] = {seg(0.0, 3.0, j), seg(4.0, 6.0, j), seg(7.0, 10.0, j)};
  return x;
}

class SplitTest : public RgnStepTest {
 protected:
  void Build() {
    MakeArea(1, 3);
    // One interval on each of lines 1 to 3: from polyline 0 at 1.0 to
    // polyline 2 at 8.5 (parameters in point numbers).
    for (int j = 1; j <= 3; ++j) {
      Cut(1, 0, j, 0, 2.0, 1.0, j);
      Cut(1, 0, j, 2, 3.0, 8.5, j);
    }
    FillRegions();
  }
};

TEST_F(SplitTest, IntervalOverThreePolylinesGivesThreeRanges) {
  Build();
  ucrtest::ScanSets sets(ThreePolylineLines(), {});
  ASSERT_EQ(NSkvnCreRgnAr(&area_, &ucr_, 0, nullptr), 0);
  const NSkvnfUnCutRng* l = LineOf(ucr_, 0, 2);
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(l->numRng, 3);
  struct Want {
    double x0, x1;
    int blk0, blk1;
    double par0, par1;
  };
  const Want want[3] = {{1.0, 3.0, 0, 0, 2.0, 6.0}, {4.0, 6.0, 1, 1, 0.0, 4.0}, {7.0, 8.5, 2, 2, 0.0, 3.0}};
  for (int r = 0; r < 3; ++r) {
    const NSkvnfScnRng& g = l->rngSP[r];
    EXPECT_EQ(g.type, 3);
    EXPECT_DOUBLE_EQ(g.clpStS.pntS[0], want[r].x0) << r;
    EXPECT_DOUBLE_EQ(g.clpEdS.pntS[0], want[r].x1) << r;
    EXPECT_EQ(g.clpStS.scnBlk, want[r].blk0) << r;
    EXPECT_EQ(g.clpEdS.scnBlk, want[r].blk1) << r;
    EXPECT_DOUBLE_EQ(g.clpStS.par, want[r].par0) << r;
    EXPECT_DOUBLE_EQ(g.clpEdS.par, want[r].par1) << r;
    EXPECT_EQ(g.clpStS.type, 1);
    EXPECT_EQ(g.clpEdS.type, 2);
    EXPECT_EQ(g.clpStS.clippar, -1.0e9);
    EXPECT_EQ(g.rngStS.pntS[0], g.clpStS.pntS[0]);
    EXPECT_EQ(g.rngEdS.pntS[0], g.clpEdS.pntS[0]);
  }
  // The added points are gone from the lists; the two cut points remain.
  for (int j = 1; j <= 3; ++j) {
    int n = 0;
    for (const NSkvnfArePnt* p = area_.rgnXSP[j].pntSP; p != nullptr; p = p->nxXSP) {
      EXPECT_EQ(p->sid, 1);
      ++n;
    }
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Count(0, j), 2);
  }
}

TEST_F(SplitTest, SplitFetchesParkedPolylinesAndParksThemAgain) {
  StoreOn();
  slv_.plyIo = 1;
  Build();
  {
    ucrtest::ScanSets sets(ThreePolylineLines(), {});
    sets.Park();
    ASSERT_EQ(NSkvnCreRgnAr(&area_, &ucr_, 0, nullptr), 0);
    EXPECT_TRUE(sets.AllParked());
    EXPECT_EQ(LineOf(ucr_, 0, 3)->numRng, 3);
    EXPECT_DOUBLE_EQ(LineOf(ucr_, 0, 3)->rngSP[1].clpStS.pntS[0], 4.0);
  }
  slv_.plyIo = 0;
  StoreOff();
}

// ---------------------------------------------------------------------------
// Start and end close together
// ---------------------------------------------------------------------------

struct GapCase {
  const char* name;
  double gap;
  int ranges;
};
const GapCase kGaps[] = {{"Apart003", 0.03, 0}, {"Apart004", 0.04, 1}, {"Apart1", 1.0, 1}};

class CloseEnds : public RgnStepTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(CloseEnds, RangeOnlyWhenTheEndsLieApart) {
  MakeArea(1, 3);
  const double x0 = 2.0, x1 = 2.0 + GetParam().gap;
  for (int j = 1; j <= 3; ++j) {
    Cut(1, 0, j, 0, x0 / rgntest::kStep, x0, j);
    Cut(1, 0, j, 0, x1 / rgntest::kStep, x1, j);
  }
  FillRegions();
  ucrtest::ScanSets sets(rgntest::Grid(kLines, 0), rgntest::Grid(kLines, 1));
  ASSERT_EQ(NSkvnCreRgnAr(&area_, &ucr_, 0, nullptr), 0);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(LineOf(ucr_, 0, j)->numRng, GetParam().ranges);
}

INSTANTIATE_TEST_SUITE_P(Gaps, CloseEnds, ::testing::ValuesIn(kGaps),
                         [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Odd counts of cut points
// ---------------------------------------------------------------------------

TEST_F(RgnStepTest, OddCountRepairs) {
  // Case 1: two points neighbours in pid (made one after the other), a
  // third far away in pid: the second of the neighbours goes.
  {
    MakeArea(1, 3);
    for (int k = 0; k < 5; ++k) Cut(1, 1, 1, 0, 0.0, 1.0, 0.0);  // pids 0..4 on y line 1
    NSkvnfArePnt* a = Cut(1, 0, 1, 0, 4.0, 1.0, 1.0);  // pid 5
    NSkvnfArePnt* b = Cut(1, 0, 1, 0, 8.0, 2.0, 1.0);  // pid 6
    for (int k = 0; k < 3; ++k) Cut(1, 1, 2, 0, 0.0, 2.0, 0.0);
    NSkvnfArePnt* c = Cut(1, 0, 1, 0, 20.0, 5.0, 1.0);  // pid 10
    FillRegions();
    ASSERT_EQ(Count(0, 1), 3);
    ASSERT_EQ(NSkvnChkRgnPt(&area_), 0);
    EXPECT_EQ(a->pF, 1);
    EXPECT_EQ(b->pF, 0);
    EXPECT_EQ(c->pF, 1);
    EXPECT_EQ(Count(0, 1), 2);
    EXPECT_EQ(a->aF, 1);
    EXPECT_EQ(c->aF, 2);
    EXPECT_EQ(NSkvnFreRgnAr(&area_), 0);
    for (NSkvnfShpAr& s : wk_) EXPECT_EQ(NSkvnFreShpAr(&s), 0);
  }
  // Case 2: a point with pid 0 among them goes, whatever the others.
  {
    MakeArea(1, 3);
    NSkvnfArePnt* z = Cut(1, 0, 1, 0, 12.0, 3.0, 1.0);  // pid 0
    for (int k = 0; k < 4; ++k) Cut(1, 1, 1, 0, 0.0, 1.0, 0.0);
    NSkvnfArePnt* a = Cut(1, 0, 1, 0, 4.0, 1.0, 1.0);  // pid 5
    NSkvnfArePnt* b = Cut(1, 0, 1, 0, 8.0, 2.0, 1.0);  // pid 6
    FillRegions();
    ASSERT_EQ(NSkvnChkRgnPt(&area_), 0);
    EXPECT_EQ(z->pF, 0);
    EXPECT_EQ(a->pF, 1);
    EXPECT_EQ(b->pF, 1);
    EXPECT_EQ(Count(0, 1), 2);
    EXPECT_EQ(NSkvnFreRgnAr(&area_), 0);
    for (NSkvnfShpAr& s : wk_) EXPECT_EQ(NSkvnFreShpAr(&s), 0);
  }
  // Case 3: no neighbours in pid, one point repeats another's tool centre:
  // the repeat goes (one made invalid, so the count is even).
  {
    MakeArea(1, 3);
    Cut(1, 1, 1, 0, 0.0, 1.0, 0.0);
    NSkvnfArePnt* a = Cut(1, 0, 1, 0, 4.0, 1.0, 1.0);  // pid 1
    for (int k = 0; k < 2; ++k) Cut(1, 1, 1, 0, 0.0, 1.0, 0.0);
    NSkvnfArePnt* b = Cut(1, 0, 1, 0, 4.0, 1.0, 1.0);  // pid 4, same place
    for (int k = 0; k < 2; ++k) Cut(1, 1, 1, 0, 0.0, 1.0, 0.0);
    NSkvnfArePnt* c = Cut(1, 0, 1, 0, 20.0, 5.0, 1.0);  // pid 7
    FillRegions();
    ASSERT_EQ(NSkvnChkRgnPt(&area_), 0);
    EXPECT_EQ(a->pF + b->pF, 1);
    EXPECT_EQ(c->pF, 1);
    EXPECT_EQ(Count(0, 1), 2);
    EXPECT_EQ(NSkvnFreRgnAr(&area_), 0);
    for (NSkvnfShpAr& s : wk_) EXPECT_EQ(NSkvnFreShpAr(&s), 0);
  }
  // Case 4: three far-apart points, no repeats: all of the shape's points
  // on the line go.
  {
    MakeArea(1, 3);
    std::vector<NSkvnfArePnt*> ps;
    for (int k = 0; k < 3; ++k) {
      Cut(1, 1, 1, 0, 0.0, 1.0, 0.0);
      Cut(1, 1, 1, 0, 0.0, 1.0, 0.0);
      ps.push_back(Cut(1, 0, 1, 0, 4.0 * (k + 1), 1.0 + k, 1.0));
    }
    FillRegions();
    ASSERT_EQ(NSkvnChkRgnPt(&area_), 0);
    for (NSkvnfArePnt* p : ps) EXPECT_EQ(p->pF, 0);
    EXPECT_EQ(Count(0, 1), 0);
  }
}

TEST_F(RgnStepTest, CutPointOfAnUnknownShapeIsRefused) {
  MakeArea(1, 3);
  Cut(1, 0, 1, 0, 4.0, 1.0, 1.0)->sid = 3;
  Cut(1, 0, 1, 0, 8.0, 2.0, 1.0);
  FillRegions();
  EXPECT_EQ(NSkvnChkRgnPt(&area_), -4);
  ucrtest::ScanSets sets(rgntest::Grid(kLines, 0), rgntest::Grid(kLines, 1));
  EXPECT_EQ(NSkvnCreRgnAr(&area_, &ucr_, 0, nullptr), -6);
}

// ---------------------------------------------------------------------------
// The span of the region
// ---------------------------------------------------------------------------

// Cut points per line of one direction (line index = position in the
// vector), spread 1 apart along the line.
struct SpanCase {
  const char* name;
  int dir;
  std::vector<int> counts;
  int status;
  int first, last;
};
const SpanCase kSpans[] = {
    {"Plain", 0, {0, 2, 2, 2, 0}, 0, 1, 3},
    {"OddFirstLineDropped", 0, {0, 3, 2, 2, 0}, 0, 2, 3},
    {"OddLastLineDropped", 0, {0, 2, 2, 3, 0}, 0, 1, 2},
    {"OddLastYLineDropped", 1, {0, 2, 2, 3, 0}, 0, 1, 2},
    {"OddMiddleLineFails", 0, {0, 2, 3, 2, 0}, -2, 0, 0},
    {"OddMiddleYLineFails", 1, {0, 2, 3, 2, 0}, -3, 0, 0},
    {"SingleLineAtTheEnds", 0, {0, 1, 2, 2, 1, 0}, 0, 2, 3},
    {"EmptyLineInsideKeepsBothParts", 0, {2, 2, 0, 2, 2}, 0, 0, 4},
    {"NoLineWithTwoPoints", 0, {1, 0, 1}, 0, -1, -1},
    {"RegionToTheLastLine", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2}, 0, 10, 11},
};

class RegionSpan : public RgnStepTest, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(RegionSpan, FirstAndLastLine) {
  const SpanCase& c = GetParam();
  MakeArea(1, 3);
  for (std::size_t j = 0; j < c.counts.size(); ++j)
    for (int k = 0; k < c.counts[j]; ++k) {
      const double along = 1.0 + k, at = static_cast<double>(j);
      // Points of no shape (sid 0) are not repaired: the counts stay odd.
      Cut(1, c.dir, static_cast<int>(j), 0, along / rgntest::kStep, c.dir == 0 ? along : at,
          c.dir == 0 ? at : along)
          ->sid = 0;
    }
  FillRegions();
  ucrtest::ScanSets sets(rgntest::Grid(kLines, 0), rgntest::Grid(kLines, 1));
  const int st = NSkvnCreRgnAr(&area_, &ucr_, 0, nullptr);
  ASSERT_EQ(st, c.status);
  if (st != 0) return;
  const std::int32_t* no = c.dir == 0 ? ucr_->xScnNoA : ucr_->yScnNoA;
  const int lines = c.dir == 0 ? ucr_->numScnX : ucr_->numScnY;
  if (c.first < 0) {
    EXPECT_EQ(lines, 0);
  } else {
    EXPECT_EQ(no[0], c.first);
    EXPECT_EQ(no[1], c.last);
    EXPECT_EQ(lines, c.last - c.first + 1);
  }
  EXPECT_EQ(c.dir == 0 ? ucr_->numScnY : ucr_->numScnX, 0);
}

INSTANTIATE_TEST_SUITE_P(Spans, RegionSpan, ::testing::ValuesIn(kSpans),
                         [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Outer shape of a RING area
// ---------------------------------------------------------------------------

TEST_F(RgnStepTest, OuterShapeIsTheOneMostOftenFirst) {
  struct Case {
    std::vector<int> firstSids;  // sid of the first point per x line
    int want;
  };
  const Case cases[] = {{{2, 2, 1}, 2}, {{1, 2}, 1}, {{3, 2, 3, 2}, 2}, {{}, 1}};
  for (const Case& c : cases) {
    MakeArea(3, 2);
    for (std::size_t j = 0; j < c.firstSids.size(); ++j)
      Cut(c.firstSids[j], 0, static_cast<int>(j), 0, 1.0, 1.0, static_cast<double>(j));
    FillRegions();
    int out = -7;
    EXPECT_EQ(kvnChkOut(&area_, &out), 0);
    EXPECT_EQ(out, c.want);
    EXPECT_EQ(NSkvnFreRgnAr(&area_), 0);
    for (NSkvnfShpAr& s : wk_) EXPECT_EQ(NSkvnFreShpAr(&s), 0);
  }
  EXPECT_EQ(kvnChkOut(nullptr, nullptr), -1);
  EXPECT_EQ(kvnChkOut(&area_, nullptr), -2);
  wk_.clear();
}

// ---------------------------------------------------------------------------
// Side votes
// ---------------------------------------------------------------------------

// The side of a flat x scan line (touch points below the tool centres) on
// which the region lies: the outline runs from pnt towards nxt; looking
// along the line forwards (dir 1) or backwards (dir 2).
TEST_F(RgnStepTest, SideOfTheRegionAtARangeEnd) {
  ucrtest::ScanSets sets(rgntest::Grid(kLines, 0), {});
  NSscnfScnPlyL* ply = &sets.ply(0, 3, 0);
  struct Case {
    const char* name;
    double par;
    double nxt[2];  // xy of the next outline point (pnt at x = par * step, y = 3)
    int dir;
    int status, side;
  };
  const Case cases[] = {
      {"OutlineDownLookForward", 8.0, {2.0, 2.0}, 1, 0, 2},
      {"OutlineDownLookBack", 8.0, {2.0, 2.0}, 2, 0, 1},
      {"OutlineUpLookForward", 8.0, {2.0, 4.0}, 1, 0, 1},
      {"OutlineUpLookBack", 8.0, {2.0, 4.0}, 2, 0, 2},
      {"ParameterBeyondThePolyline", 49.0, {2.0, 4.0}, 1, 1, 0},
      {"NegativeParameter", -1.0, {2.0, 4.0}, 1, 1, 0},
      {"NothingFarEnoughForward", 48.0, {12.0, 4.0}, 1, 2, 0},
  };
  for (const Case& c : cases) {
    const double pnt[3] = {c.par * rgntest::kStep, 3.0, rgntest::kLift};
    const double nxt[3] = {c.nxt[0], c.nxt[1], rgntest::kLift};
    int side = 0;
    EXPECT_EQ(NSkvnChkRgnSd(pnt, nxt, ply, c.par, c.dir, &side), c.status) << c.name;
    EXPECT_EQ(side, c.side) << c.name;
  }
  int side = 0;
  const double p[3] = {0, 0, 0};
  EXPECT_EQ(NSkvnChkRgnSd(p, nullptr, ply, 1.0, 1, &side), -1);
  EXPECT_EQ(NSkvnChkRgnSd(p, p, nullptr, 1.0, 1, &side), -1);
}

// A square walked one way or the other: every range end whose cut point has
// a next valid point votes the same side into its base line's slot.
TEST_F(RgnStepTest, RangeEndsOfASquareVoteOneSide) {
  struct Case {
    const char* name;
    Poly square;
    int sign;
  };
  const Case cases[] = {{"Anticlockwise", {{1.5, 1.5}, {8.5, 1.5}, {8.5, 7.5}, {1.5, 7.5}}, -1},
                        {"Clockwise", {{1.5, 1.5}, {1.5, 7.5}, {8.5, 7.5}, {8.5, 1.5}}, 1}};
  ucrtest::ScanSets sets(rgntest::Grid(kLines, 0), rgntest::Grid(kLines, 1));
  for (const Case& c : cases) {
    MakeArea(1, 3);
    CutPolygon(1, c.square);
    FillRegions();
    int side[2] = {0, 0};
    ASSERT_EQ(NSkvnCreRgnAr(&area_, &ucr_, 2, side), 0) << c.name;
    int voters = 0;
    for (int d = 0; d < 2; ++d) {
      const std::int32_t* no = d == 0 ? ucr_->xScnNoA : ucr_->yScnNoA;
      for (int s = no[0]; s <= no[1]; ++s) {
        const NSkvnfUnCutRng* l = LineOf(ucr_, d, s);
        for (int r = 0; r < l->numRng; ++r) {
          // Find the cut points at the two ends: they vote unless last.
          for (const NSkvnfCLPtInf* e : {&l->rngSP[r].clpStS, &l->rngSP[r].clpEdS})
            for (const NSkvnfArePnt* p = wk_[0].pntFstSP; p != nullptr; p = p->nxtSP)
              if (p->cF == d && p->sno[d] == s && p->par[d] == e->par && p->nxvSP != nullptr) ++voters;
        }
      }
    }
    EXPECT_GT(voters, 20) << c.name;
    EXPECT_EQ(side[1], c.sign * voters) << c.name;
    EXPECT_EQ(side[0], 0) << c.name;
    EXPECT_EQ(NSkvnFreUcr00(ucr_), 0);
    ucr_ = nullptr;
    EXPECT_EQ(NSkvnFreRgnAr(&area_), 0);
    for (NSkvnfShpAr& s : wk_) EXPECT_EQ(NSkvnFreShpAr(&s), 0);
  }
  wk_.clear();
}

// Without base lines (a GUIDE area) nothing votes: the side array may be
// absent.
TEST_F(RgnStepTest, NoBaseLinesNoVotes) {
  MakeArea(1, 4);
  area_.outsid = 2;
  CutPolygon(1, {{1.5, 1.5}, {8.5, 1.5}, {8.5, 7.5}, {1.5, 7.5}});
  for (NSkvnfArePnt* p = wk_[0].pntFstSP; p != nullptr; p = p->nxtSP) p->sid = 2;
  area_.numshp = 2;
  FillRegions();
  ucrtest::ScanSets sets(rgntest::Grid(kLines, 0), rgntest::Grid(kLines, 1));
  ASSERT_EQ(NSkvnCreRgnAr(&area_, &ucr_, 0, nullptr), 0);
  EXPECT_EQ(LineOf(ucr_, 0, 4)->numRng, 1);
}

}  // namespace

namespace {

// Every memory request of the step failing in turn: a failure status, the
// region made so far left to the caller, nothing else held afterwards, and
// no region list left holding a point of the freed work page.
TEST_F(RgnStepTest, MemoryFailuresFreeWhatTheStepTook) {
  ucrtest::ScanSets sets(ThreePolylineLines(), rgntest::Grid(kLines, 1));
  int failures = 0;
  for (std::int64_t k = 1;; ++k) {
    MakeArea(1, 3);
    for (int j = 1; j <= 3; ++j) {
      Cut(1, 0, j, 0, 2.0, 1.0, j);
      Cut(1, 0, j, 2, 3.0, 8.5, j);
    }
    FillRegions();
    const korvan_test::BmHeld before = korvan_test::BmHeldNow();
    testing::internal::CaptureStdout();
    BmFailNth(k);
    const int rc = NSkvnCreRgnAr(&area_, &ucr_, 0, nullptr);
    const bool fired = BmFailFired();
    BmFailNth(0);
    testing::internal::GetCapturedStdout();
    if (rc != 0) {
      ++failures;
      EXPECT_TRUE(rc == -1 || rc == -4 || rc == -5 || rc == -6 || rc == -7 || rc == -8)
          << "request " << k << ": " << rc;
    }
    for (int j = 1; j <= 3; ++j)
      for (const NSkvnfArePnt* p = area_.rgnXSP[j].pntSP; p != nullptr; p = p->nxXSP)
        EXPECT_EQ(p->sid, 1) << "request " << k;
    if (ucr_ != nullptr) {
      EXPECT_EQ(NSkvnFreUcr00(ucr_), 0);
      ucr_ = nullptr;
    }
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
    EXPECT_EQ(korvan_test::BmHeldNow().fpages, before.fpages) << "request " << k;
    EXPECT_EQ(NSkvnFreRgnAr(&area_), 0);
    for (NSkvnfShpAr& s : wk_) EXPECT_EQ(NSkvnFreShpAr(&s), 0);
    wk_.clear();
    if (!fired) {
      EXPECT_EQ(rc, 0);
      break;
    }
  }
  EXPECT_GE(failures, 4);
}

}  // namespace

namespace {

class RgnStepSnapTest : public korvan_test::SnapCapture<RgnStepTest> {};

// Traced, the step snaps its span, its cut points and ranges, the outer
// shape and the side judgements, and writes the region to ./path/UCR00.
TEST_F(RgnStepSnapTest, TracedLinesAndRegionFile) {
  ASSERT_EQ(mkdir("path", 0755), 0);
  MakeArea(2, 2);
  CutPolygon(1, {{0.6, 0.6}, {10.4, 0.6}, {10.4, 10.4}, {0.6, 10.4}});
  CutPolygon(2, {{3.3, 3.3}, {3.3, 7.7}, {7.7, 7.7}, {7.7, 3.3}});
  FillRegions();
  ucrtest::ScanSets sets(rgntest::Grid(kLines, 0), rgntest::Grid(kLines, 1));
  Start("MODE TRACE\nENTRY NSkvnCreRgnAr\nENTRY kvnChkOut\nENTRY NSkvnChkRgnSd");
  int side[3] = {0, 0, 0};
  ASSERT_EQ(NSkvnCreRgnAr(&area_, &ucr_, 3, side), 0);
  const std::string out = Stop();
  for (const char* line : {"\tXAREA:1,10\tYAREA:1,10", "outsid = 1", "X id=", "Y id=",
                           "\tX=4:: numrng=2", "\tY=10:: numrng=1", "NSkvnChkRgnSd sclr=",
                           "NSkvnChkRgnSd Return Status = 0"})
    EXPECT_TRUE(Has(out, line)) << line;
  const korvan_test::DbgPathFile f = korvan_test::ReadDbgPathFile("path/UCR00");
  EXPECT_TRUE(f.error.empty()) << f.error;
  EXPECT_FALSE(f.paths.empty());
  // Both outlines run with the region on their left (the outer square
  // anticlockwise, the island clockwise): both vote side 2.
  EXPECT_LT(side[1], 0);
  EXPECT_LT(side[2], 0);
  EXPECT_EQ(side[0], 0);
}

}  // namespace

namespace {

// The vote looks towards the next point with pF set along the chain;
// points made invalid on the way are passed over.
TEST_F(RgnStepTest, VotePassesOverInvalidPoints) {
  ucrtest::ScanSets sets(rgntest::Grid(kLines, 0), {});
  MakeArea(1, 3);
  NSkvnfArePnt* p = Cut(1, 0, 3, 0, 8.0, 2.0, 3.0);
  NSkvnfArePnt* bad = Cut(1, 0, 4, 0, 8.0, 2.0, 4.0);  // would turn the side
  NSkvnfArePnt* next = Cut(1, 0, 2, 0, 8.0, 2.0, 2.0);
  bad->pF = 0;
  int vote = 0;
  EXPECT_EQ(kvnMTLSub00(0, p, 1, &vote), 0);
  EXPECT_EQ(vote, -1);  // outline going down, region looked for forwards: side 2
  next->pF = 0;
  EXPECT_EQ(kvnMTLSub00(0, p, 1, &vote), 1);
  EXPECT_EQ(vote, -1);
}

}  // namespace
