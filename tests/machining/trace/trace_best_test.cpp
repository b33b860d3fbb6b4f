// The choice of the next trace point: its set-or-keep decision, one row per
// rule and tie-break, and the checks around the choice (the one-candidate
// shortcut, vertical walls, the first step, the grid test of the new point).
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/bm.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_best_internal.h"
#include "tests/machining/trace/trace_grid_fixture.h"

namespace {

using trsb::Judge;

// Pitch 1, DISTANCE 0.01, TOLERANCE 0.005 (the grid fixture's).
struct JudgeCase {
  const char* name;
  double s, d, S, D;
  double T;
  double dp, dq;
  int sameScn;
  double last[3], cand[3], best[3];
  int set;  // 1 the candidate becomes the best
};
void PrintTo(const JudgeCase& c, std::ostream* os) { *os << c.name; }

constexpr double kNone = 1.0e9;

// One row per rule: s, d, S, D, T, dp, dq, same line, last, candidate, best.
// clang-format off
const JudgeCase kJudgeCases[] = {
    // Nearly parallel ways (cosines within 0.02) that differ along the boundary.
    {"ParallelNearerAlongBoundary", 0.99, 2.0, 0.995, 2.2, kNone, 1.5, 3.0, 0, {0, 0, 0}, {2, 0, 0}, {0, 2.2, 0}, 1},
    {"ParallelFartherAlongBoundary", 0.99, 2.0, 0.995, 2.2, kNone, 3.0, 1.5, 0, {0, 0, 0}, {2, 0, 0}, {0, 2.2, 0}, 0},
    {"FarAndEvenNearerAlongBoundary", 0.5, 11.0, 0.51, 11.05, kNone, 0.0, 0.5, 0, {0, 0, 0}, {11, 0, 0}, {0, 11.05, 0}, 1},
    {"FarAndEvenFartherAlongBoundary", 0.5, 11.0, 0.51, 11.05, kNone, 0.5, 0.0, 0, {0, 0, 0}, {11, 0, 0}, {0, 11.05, 0}, 0},
    // Nearly equal cosines and distances.
    {"EqualStraightAheadStraighterWins", 0.999, 1.0, 0.998, 1.0, kNone, 0, 0, 0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1},
    {"EqualStraightAheadSamePointKept", 0.999, 1.0, 0.998, 1.0, kNone, 0, 0, 0, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, 0},
    {"EqualStraighterAndNearer", 0.92, 0.995, 0.9, 1.0, kNone, 0, 0, 0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1},
    {"EqualFarTurningBestReplaced", 0.96, 2.005, 0.95, 2.0, kNone, 0, 0, 0, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, 1},
    {"EqualFarTurningBestBarelyStraighter", 0.952, 2.005, 0.95, 2.0, kNone, 0, 0, 0, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, 0},
    {"EqualNearCandidateStraightAhead", 0.995, 0.505, 0.98, 0.5, kNone, 0, 0, 0, {0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}, 1},
    {"EqualNearBothNearlyStraight", 0.995, 0.505, 0.992, 0.5, kNone, 0, 0, 0, {0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}, 0},
    // Nearly equal cosines, the candidate nearer.
    {"NearerBetweenInHeight", 0.95, 0.5, 0.96, 1.0, kNone, 0, 0, 0, {0, 0, 0}, {0.5, 0, 0.5}, {0, 1, 1}, 1},
    {"NearerNotBetweenInHeight", 0.95, 0.5, 0.96, 1.0, kNone, 0, 0, 0, {0, 0, 0}, {0.5, 0, 2}, {0, 1, 1}, 0},
    {"NearerBothStraightStraighterWins", 0.999, 0.5, 0.998, 0.52, kNone, 0, 0, 0, {0, 0, 0}, {0.5, 0, 0}, {0, 0.52, 0}, 1},
    {"NearerBothStraightLessStraight", 0.998, 0.5, 0.999, 0.52, kNone, 0, 0, 0, {0, 0, 0}, {0.5, 0, 0}, {0, 0.52, 0}, 0},
    {"NearerTurning", 0.5, 0.5, 0.52, 1.0, kNone, 0, 0, 0, {0, 0, 0}, {0.5, 0, 0}, {0, 1, 0}, 1},
    // Nearly equal cosines, the candidate farther.
    {"FartherStraighterBestNotBetween", 0.96, 1.0, 0.95, 0.5, kNone, 0, 0, 0, {0, 0, 0}, {1, 0, 1}, {0, 0.5, 0}, 1},
    {"FartherStraighterBestBetween", 0.96, 1.0, 0.95, 0.5, kNone, 0, 0, 0, {0, 0, 0}, {1, 0, 1}, {0, 0.5, 0.5}, 0},
    // The candidate clearly straighter.
    {"StraighterCloseBestNearer", 0.6, 0.1, 0.5, 0.2, kNone, 0, 0, 0, {0, 0, 0}, {0.1, 0, 0}, {0, 0.2, 0}, 1},
    {"StraighterCloseBestFarther", 0.58, 0.3, 0.5, 0.2, kNone, 0, 0, 0, {0, 0, 0}, {0.3, 0, 0}, {0, 0.2, 0}, 0},
    {"StraighterCloseBestMuchStraighter", 0.65, 0.3, 0.5, 0.2, kNone, 0, 0, 0, {0, 0, 0}, {0.3, 0, 0}, {0, 0.2, 0}, 1},
    {"StraighterCloseBestOnOwnLineNearerXY", 0.58, 0.3, 0.5, 0.2, kNone, 0, 0, 1, {0, 0, 0}, {0.3, 0, 0}, {0, 0.2, 0}, 0},
    {"StraighterCloseBestOnOwnLineFartherXY", 0.58, 0.3, 0.5, 0.2, kNone, 0, 0, 1, {0, 0, 0}, {0.1, 0, 0.29}, {0, 0.2, 0}, 1},
    {"StraighterNoBestYet", 0.1, 5.0, -1.0e9, 1.0e9, kNone, 0, 0, 0, {0, 0, 0}, {5, 0, 0}, {1e9, 1e9, 1e9}, 1},
    {"StraighterAndNearer", 0.6, 1.0, 0.5, 2.0, kNone, 0, 0, 0, {0, 0, 0}, {1, 0, 0}, {0, 2, 0}, 1},
    {"StraightAheadFarBelow", 0.9999, 11.0, 0.7, 1.5, kNone, 0, 0, 0, {0, 0, 0}, {0, 0, -11}, {0, 1.5, 0}, 0},
    {"StraightAheadFarNotBelow", 0.9999, 11.0, 0.7, 1.5, kNone, 0, 0, 0, {0, 0, 0}, {10, 0, -5}, {0, 1.5, 0}, 1},
    {"StraighterBestTurningBackNotTooFar", 0.36, 3.0, 0.3, 1.0, kNone, 0, 0, 0, {0, 0, 0}, {3, 0, 0}, {0, 1, 0}, 1},
    {"StraighterBestTurningBackTooFar", 0.36, 6.0, 0.3, 1.0, kNone, 0, 0, 0, {0, 0, 0}, {6, 0, 0}, {0, 1, 0}, 0},
    {"StraighterEqualDistance", 0.86, 1.005, 0.8, 1.0, kNone, 0, 0, 0, {0, 0, 0}, {1.005, 0, 0}, {0, 1, 0}, 0},
    {"StraighterBestFartherInXY", 0.86, 1.5, 0.8, 1.0, kNone, 0, 0, 0, {0, 0, 0}, {0.5, 0, 1.41}, {0, 1, 0}, 1},
    {"StraighterBestNearerInXY", 0.86, 1.5, 0.8, 1.0, kNone, 0, 0, 0, {0, 0, 0}, {1.5, 0, 0}, {0, 1, 0}, 0},
    // The candidate clearly less straight.
    {"LessStraightButNearest", 0.6, 0.5, 0.8, 2.0, 1.0, 0, 0, 0, {0, 0, 0}, {0.5, 0, 0}, {0, 2, 0}, 1},
    {"LessStraightTurning", 0.45, 0.5, 0.8, 2.0, 1.0, 0, 0, 0, {0, 0, 0}, {0.5, 0, 0}, {0, 2, 0}, 0},
    {"LessStraightNotNearest", 0.6, 1.5, 0.8, 2.0, 1.0, 0, 0, 0, {0, 0, 0}, {1.5, 0, 0}, {0, 2, 0}, 0},
};
// clang-format on

class TraceJudge : public trstest::GridTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(TraceJudge, SetsOrKeeps) {
  const JudgeCase& c = GetParam();
  const Judge j{c.last, c.cand, c.best, c.s, c.d, c.S, c.D, c.T, c.dp, c.dq, c.sameScn};
  EXPECT_EQ(trsb::kvnSBTJudge(j), c.set);
}

INSTANTIATE_TEST_SUITE_P(Rules, TraceJudge, ::testing::ValuesIn(kJudgeCases),
                         [](const ::testing::TestParamInfo<JudgeCase>& i) {
                           return std::string(i.param.name);
                         });

// The checks around the choice, on a search result built by hand.
class TraceChecks : public trstest::GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    for (NSkvnfSrhMesh& m : srh_) {
      for (NSkvnfScnInf& s : m.scnInfA) s = NSkvnfScnInf{0, 7, 0, -1.0e9};
    }
    newP_ = NSkvnfCLPoint{};
  }
  // Line entry i is scan line no of family fam holding the given candidates.
  void Entry(int i, int fam, int no, std::vector<NSkvnfCLPtInf> c) {
    trsb::LineInf(srh_, i) =
        NSkvnfScnInf{no, static_cast<std::uint8_t>(fam == 0 ? 1 : 3), 0, static_cast<double>(no)};
    lists_[i] = std::move(c);
    num_[i] = static_cast<std::int32_t>(lists_[i].size());
    list_[i] = lists_[i].empty() ? nullptr : lists_[i].data();
  }
  static NSkvnfCLPtInf At(double x, double y, double z = 0.0, int type = 1, int no = 0) {
    NSkvnfCLPtInf e{};
    e.no = no;
    e.type = type;
    e.clip = 2;
    e.useFlg = 1;
    e.pntS[0] = x;
    e.pntS[1] = y;
    e.pntS[2] = z;
    return e;
  }
  NSkvnfSrhMesh srh_[4]{};
  std::int32_t num_[16] = {};
  NSkvnfCLPtInf* list_[16] = {};
  std::vector<NSkvnfCLPtInf> lists_[16];
  NSkvnfCLPoint newP_{};
};

TEST_F(TraceChecks, OnePointSeenFromSeveralLinesIsTakenAtOnce) {
  // A grid point's own x line appears as entries 1 and 12, its y line as 3.
  Entry(1, 0, 1, {At(2.0, 1.0)});
  Entry(3, 1, 2, {At(2.0, 1.004)});
  Entry(12, 0, 1, {At(2.005, 1.0)});
  int first = -1, several = -1;
  EXPECT_EQ(trsb::kvnChkTrsPT(ucr_, srh_, num_, list_, &newP_, &first, &several), 2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(several, 0);
  EXPECT_EQ(newP_.scnInfS.pthNo, 1);
  EXPECT_EQ(newP_.scnInfS.scnDir, 1);
  EXPECT_EQ(newP_.clptS.pntS[1], 1.0);

  // One of them a little beyond DISTANCE: no shortcut; the copy on the later
  // entry of the same line is marked done, the other line's end is not.
  lists_[3][0].pntS[1] = 1.02;
  EXPECT_EQ(trsb::kvnChkTrsPT(ucr_, srh_, num_, list_, &newP_, &first, &several), 0);
  EXPECT_EQ(several, 1);
  EXPECT_EQ(lists_[12][0].trcFlg, 1);
  EXPECT_EQ(lists_[3][0].trcFlg, 0);
  EXPECT_EQ(lists_[1][0].trcFlg, 0);

  // A single candidate in the whole neighbourhood.
  Entry(3, 1, 2, {});
  Entry(12, 0, 1, {});
  EXPECT_EQ(trsb::kvnChkTrsPT(ucr_, srh_, num_, list_, &newP_, &first, &several), 1);
  EXPECT_EQ(first, 1);
}

TEST_F(TraceChecks, VerticalWallIsNeverChosenAndMarkedInTheRegion) {
  // Two ends of one range of x line 1 a thousandth apart along the line and
  // 0.2 apart in height.
  NSkvnfScnRng* r = Add(0, 1, 3.0, 3.001, 2, 2, 0.0, 0.2);
  Entry(0, 0, 1, {r->clpStS, r->clpEdS});
  Entry(2, 1, 3, {At(3.0, 1.5)});
  int first = -1, several = -1;
  EXPECT_EQ(trsb::kvnChkTrsPT(ucr_, srh_, num_, list_, &newP_, &first, &several), 0);
  EXPECT_EQ(lists_[0][0].trcFlg, 1);
  EXPECT_EQ(lists_[0][1].trcFlg, 1);
  const NSkvnfScnRng& g = Line(0, 1)->rngSP[0];
  EXPECT_EQ(g.clpStS.trcFlg, 1);
  EXPECT_EQ(g.clpEdS.trcFlg, 1);
  EXPECT_EQ(g.clpStS.trcIdx, -1000000000);
  EXPECT_EQ(g.clpEdS.trcIdx, -1000000000);
  EXPECT_EQ(lists_[2][0].trcFlg, 0);

  // The same pair along the line by more than a quarter DISTANCE is no wall.
  NSkvnfScnRng* r2 = Add(0, 2, 3.0, 3.01, 2, 2, 0.0, 0.2);
  Entry(0, 0, 2, {r2->clpStS, r2->clpEdS});
  EXPECT_EQ(trsb::kvnChkTrsPT(ucr_, srh_, num_, list_, &newP_, &first, &several), 0);
  EXPECT_EQ(lists_[0][0].trcFlg, 0);
  EXPECT_EQ(Line(0, 2)->rngSP[0].clpStS.trcFlg, 0);
}

TEST_F(TraceChecks, FirstStepTakesTheNearestFreeCandidate) {
  NSkvnfCLPoint last = PointAt(0, 0, At(0.0, 0.0));
  // Squared distances 1.01 and 1.0125 (closer than 0.02): the smaller XY
  // distance decides, whatever the order.
  Entry(0, 0, 0, {At(1.0, 0.0, 0.1)});
  Entry(2, 1, 0, {At(0.0, 0.9, 0.45)});
  Entry(3, 1, 1, {At(0.0, 0.2, 0.0)});
  lists_[3][0].useFlg = 0;  // unusable, though nearest
  int idx = -1;
  double d2 = 0.0;
  ASSERT_EQ(trsb::kvnSBTSub05(&last, srh_, num_, list_, &newP_, &idx, &d2), 0);
  EXPECT_EQ(idx, 2);
  EXPECT_NEAR(d2, 0.81 + 0.2025, 1e-12);
  // Clearly apart: the smaller 3D distance wins though farther in XY.
  lists_[2][0].pntS[2] = 1.0;
  lists_[0][0].pntS[2] = 0.0;
  lists_[0][0].pntS[0] = 1.05;
  ASSERT_EQ(trsb::kvnSBTSub05(&last, srh_, num_, list_, &newP_, &idx, &d2), 0);
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(newP_.scnInfS.scnDir, 1);
}

// The ends a clip sweep leaves on a scan line are what a trace starts from:
// the first step takes the nearer of them.
TEST_F(TraceChecks, FirstStepTakesAnEndLeftByTheClipSweep) {
  // Scan points along y line 1 (x = 1) from y = 0 to 4; a ball of radius 1
  // about (1, 2, 0) covers y 1 to 3.
  NSkvnfCLPtInf st{}, ed{};
  ASSERT_TRUE(BallClipEnds({{1, 0, 0}, {1, 1.5, 0}, {1, 2, 0}, {1, 2.5, 0}, {1, 4, 0}}, 1.0, 2.0,
                           1.0, &st, &ed));
  ASSERT_NEAR(st.pntS[1], 1.0, 1e-9);
  ASSERT_NEAR(ed.pntS[1], 3.0, 1e-9);

  Entry(2, 1, 1, {st, ed});
  NSkvnfCLPoint last = PointAt(0, 0, At(0.0, 2.8));
  int idx = -1;
  double d2 = 0.0;
  ASSERT_EQ(trsb::kvnSBTSub05(&last, srh_, num_, list_, &newP_, &idx, &d2), 0);
  EXPECT_EQ(idx, 2);
  EXPECT_NEAR(d2, 1.0 + 0.2 * 0.2, 1e-9);  // the end at y = 3
  EXPECT_NEAR(newP_.clptS.pntS[1], 3.0, 1e-9);
}

TEST_F(TraceChecks, GridTestPlacesCrossingLinesBeyondTheRegion) {
  // A new point on x line 2 at x = 9, two pitches beyond the last y line (7).
  newP_ = PointAt(0, 2, At(9.0, 2.0));
  NSkvnfSrhMesh mesh{};
  mesh.scnInfA[0] = NSkvnfScnInf{2, 1, 0, 2.0};
  mesh.scnInfA[1] = NSkvnfScnInf{3, 1, 0, 3.0};
  mesh.scnInfA[2] = NSkvnfScnInf{9, 3, 0, 9.0};
  mesh.scnInfA[3] = NSkvnfScnInf{10, 3, 0, 10.0};
  ASSERT_EQ(trsb::kvnChkKosPT(ucr_, &newP_, &mesh), 0);
  EXPECT_EQ(newP_.clptS.koshi, 2);
  EXPECT_EQ(newP_.scnInf2S.pthNo, 9);
  EXPECT_EQ(newP_.scnInf2S.scnDir, 3);
  EXPECT_DOUBLE_EQ(newP_.scnInf2S.pthPos, 7.0 + 2.0);
  // Below the first line.
  newP_ = PointAt(0, 2, At(-2.0, 2.0));
  mesh.scnInfA[2] = NSkvnfScnInf{-3, 3, 0, -3.0};
  mesh.scnInfA[3] = NSkvnfScnInf{-2, 3, 0, -2.0};
  ASSERT_EQ(trsb::kvnChkKosPT(ucr_, &newP_, &mesh), 0);
  EXPECT_EQ(newP_.scnInf2S.pthNo, -2);
  EXPECT_DOUBLE_EQ(newP_.scnInf2S.pthPos, 0.0 - 2.0);
  // A region without y lines: the flag alone says so.
  const std::int32_t numY = ucr_->numScnY;
  ucr_->numScnY = 0;
  newP_ = PointAt(0, 2, At(4.0, 2.0));
  mesh.scnInfA[2] = NSkvnfScnInf{4, 3, 0, 4.0};
  mesh.scnInfA[3] = NSkvnfScnInf{5, 3, 0, 5.0};
  EXPECT_EQ(trsb::kvnChkKosPT(ucr_, &newP_, &mesh), 0);
  ucr_->numScnY = numY;
  EXPECT_EQ(newP_.clptS.koshi, 2);
  EXPECT_EQ(newP_.scnInf2S.scnDir, 7);
  // Between the lines: no grid point.
  newP_ = PointAt(0, 2, At(4.5, 2.0));
  ASSERT_EQ(trsb::kvnChkKosPT(ucr_, &newP_, &mesh), 0);
  EXPECT_EQ(newP_.clptS.koshi, 0);
}

// With no candidate to judge, the fallback is the nearest of the recorded
// ones: the other end of the last point's own range (0.5 away) recorded
// first, then a candidate 0.6 away on a later line. Both are compared by
// their squared distances, so the nearer one stays.
TEST_F(TraceChecks, FallbackKeepsTheNearerCandidate) {
  // Last point: the end (type 2) of range 0 of x line 2 at (3, 2), at the
  // place of y line 3 (grid flag 2); its range starts at (3.5, 2).
  Add(0, 2, 3.5, 3.0, 2, 2);
  Add(1, 3, 1.0, 4.0, 2, 2);  // the crossing line's range holding y = 2
  NSkvnfCLPtInf lastEnd = At(3.0, 2.0, 0.0, 2, 0);
  lastEnd.koshi = 2;
  NSkvnfCLPoint last = PointAt(0, 2, lastEnd);
  last.scnInf2S = NSkvnfScnInf{3, 3, 0, 3.0};
  NSkvnfCLPoint pre = PointAt(0, 2, At(2.0, 2.0));
  pre.no = 1;
  // Mesh 0: x lines 1 and 2, y lines 3 and 4.
  Entry(0, 0, 1, {});
  Entry(1, 0, 2, {At(3.5, 2.0, 0.0, 1, 0)});
  NSkvnfCLPtInf direct = At(3.0, 1.0, 0.0, 1, 0);
  direct.trcFlg = 1;  // found by the crossing check, but done
  Entry(2, 1, 3, {direct, At(3.0, 2.6, 0.0, 2, 1)});
  Entry(3, 1, 4, {});
  NSkvnfSrhMesh mesh = srh_[0];
  NSkvnfCLPoint* np = nullptr;
  int flg = 0;
  ASSERT_EQ(NSkvnSltBstTP(&last, &pre, ucr_, nullptr, srh_, num_, list_, &mesh, &np, &flg), 0);
  ASSERT_NE(np, nullptr);
  EXPECT_DOUBLE_EQ(np->clptS.pntS[0], 3.5);
  EXPECT_DOUBLE_EQ(np->clptS.pntS[1], 2.0);
  EXPECT_EQ(np->scnInfS.pthNo, 2);
  EXPECT_EQ(np->no, last.no + 1);
  BmFreeArea(np);
}

// Around a grid point, a choice from which the walk cannot go on (the
// region holds no range, so no choice has a way on) excludes its line and
// the choice is repeated; when every line is excluded the first choice comes
// back, unless it is a grid point and the trace-start flag was set.
struct BackupCase {
  const char* name;
  double ax;      // first choice at (ax, 3) on x line 3, straight ahead
  int startFlag;  // trace-start flag on entry
  int status;
};
void PrintTo(const BackupCase& c, std::ostream* os) { *os << c.name; }

class TraceBackup : public TraceChecks, public ::testing::WithParamInterface<BackupCase> {};

TEST_P(TraceBackup, FirstChoiceComesBack) {
  const BackupCase& c = GetParam();
  // Last point: grid point (3, 3), a range start on x line 3 crossing y
  // line 3; the walk came from (2, 3).
  NSkvnfCLPtInf le = At(3.0, 3.0);
  le.koshi = 1;
  NSkvnfCLPoint last = PointAt(0, 3, le);
  last.scnInf2S = NSkvnfScnInf{3, 3, 0, 3.0};
  NSkvnfCLPoint pre = PointAt(0, 3, At(2.0, 3.0));
  pre.no = 1;
  // The four meshes around it: below left, below right, above right, above
  // left (lower x, upper x, lower y, upper y).
  const int lines[4][4] = {{2, 3, 2, 3}, {2, 3, 3, 4}, {3, 4, 3, 4}, {3, 4, 2, 3}};
  for (int m = 0; m < 4; ++m) {
    for (int k = 0; k < 4; ++k) Entry(4 * m + k, k < 2 ? 0 : 1, lines[m][k], {});
  }
  Entry(5, 0, 3, {At(c.ax, 3.0)});  // x line 3 right of the grid point
  Entry(9, 0, 4, {At(3.5, 4.0)});   // x line 4, turning left
  NSkvnfSrhMesh mesh = srh_[0];
  NSkvnxTrsStExstFlg = c.startFlag;
  NSkvnfCLPoint* np = nullptr;
  int flg = 0;
  EXPECT_EQ(NSkvnSltBstTP(&last, &pre, ucr_, nullptr, srh_, num_, list_, &mesh, &np, &flg),
            c.status);
  EXPECT_EQ(NSkvnxTrsStExstFlg, c.startFlag);
  ASSERT_NE(np, nullptr);
  if (c.status == 0) {
    EXPECT_DOUBLE_EQ(np->clptS.pntS[0], c.ax);
    EXPECT_DOUBLE_EQ(np->clptS.pntS[1], 3.0);
    // The mesh of the first choice: below right.
    EXPECT_EQ(mesh.scnInfA[0].pthNo, 2);
    EXPECT_EQ(mesh.scnInfA[1].pthNo, 3);
    EXPECT_EQ(mesh.scnInfA[2].pthNo, 3);
    EXPECT_EQ(mesh.scnInfA[3].pthNo, 4);
  }
  BmFreeArea(np);
}

INSTANTIATE_TEST_SUITE_P(Choices, TraceBackup,
                         ::testing::Values(BackupCase{"InsideMesh", 3.5, 0, 0},
                                           BackupCase{"InsideMeshAtTraceStart", 3.5, 1, 0},
                                           BackupCase{"GridPoint", 4.0, 0, 0},
                                           BackupCase{"GridPointAtTraceStart", 4.0, 1, 1}),
                         [](const ::testing::TestParamInfo<BackupCase>& i) {
                           return std::string(i.param.name);
                         });

// One step of the walk: no candidate on the mesh's sides ends it with -4 and
// no point; a candidate found becomes the new point, its range end marked
// with the next trace index.
TEST_F(TraceChecks, StepMarksTheNextEnd) {
  NSkvnfScnRng* own = Add(0, 2, 2.5, 5.5, 2, 2);
  own->clpStS.trcFlg = 1;
  own->clpStS.trcIdx = 4;
  NSkvnfCLPtInf le = own->clpStS;
  NSkvnfCLPoint last = PointAt(0, 2, le);
  NSkvnfSrhMesh mesh{};
  mesh.scnInfA[0] = NSkvnfScnInf{2, 1, 0, 2.0};
  mesh.scnInfA[1] = NSkvnfScnInf{3, 1, 0, 3.0};
  mesh.scnInfA[2] = NSkvnfScnInf{2, 3, 0, 2.0};
  mesh.scnInfA[3] = NSkvnfScnInf{3, 3, 0, 3.0};
  NSkvnfCLPoint* np = &last;  // cleared on entry
  int flg = 0;
  EXPECT_EQ(NSkvnMakTrsPT(&last, nullptr, nullptr, ucr_, &mesh, &np, &flg), -4);
  EXPECT_EQ(np, nullptr);
  // A range of y line 3 ending on the mesh's side.
  Add(1, 3, 0.5, 2.5, 2, 2);
  ASSERT_EQ(NSkvnMakTrsPT(&last, nullptr, nullptr, ucr_, &mesh, &np, &flg), 0);
  ASSERT_NE(np, nullptr);
  EXPECT_DOUBLE_EQ(np->clptS.pntS[0], 3.0);
  EXPECT_DOUBLE_EQ(np->clptS.pntS[1], 2.5);
  const NSkvnfCLPtInf& taken = Line(1, 3)->rngSP[0].clpEdS;
  EXPECT_EQ(taken.trcFlg, 1);
  EXPECT_EQ(taken.trcIdx, 5);
  EXPECT_EQ(Line(0, 2)->rngSP[0].clpEdS.trcFlg, 0);
  BmFreeArea(np);
}

// A last point at the place of a crossing line without crossing data: the
// crossing line's range that holds it gives the candidate directly; a range
// across on the walk's side (below a range start) whose end lies nearer
// along the boundary than its start hands the choice to its start.
struct CrossCase {
  const char* name;
  int koshi;          // of the last point
  bool pair;          // the range across (y line 2) is offered
  double cd, cs, ce;  // clip parameters: direct, pair start, pair end
  char want;          // 'D' direct, 'S' pair start, '-' nothing taken
  int final;
};
void PrintTo(const CrossCase& c, std::ostream* os) { *os << c.name; }

class TraceCrossing : public TraceChecks, public ::testing::WithParamInterface<CrossCase> {};

TEST_P(TraceCrossing, TakesTheCrossingLinesEnd) {
  const CrossCase& c = GetParam();
  Add(1, 3, 1.0, 4.0, 2, 2);  // y line 3: range 0 holds y = 2
  NSkvnfCLPtInf le = At(3.0, 2.0, 0.0, 1, 0);
  le.koshi = c.koshi;
  NSkvnfCLPoint last = PointAt(0, 2, le);
  last.scnInf2S = NSkvnfScnInf{3, 3, 0, 3.0};
  NSkvnfCLPtInf d = At(3.0, 4.0, 0.0, 2, 0);
  d.clippar = c.cd;
  Entry(2, 1, 3, {d});
  if (c.pair) {
    NSkvnfCLPtInf ps = At(2.0, 1.5, 0.0, 1, 0), pe = At(2.0, 3.5, 0.0, 2, 0);
    ps.clippar = c.cs;
    pe.clippar = c.ce;
    Entry(6, 1, 2, {ps, pe});
  }
  const std::int32_t skip[16] = {};
  int fin = -1, exst = -1, idx = -1;
  newP_.clptS.pntS[0] = -7.0;
  ASSERT_EQ(trsb::kvnChkEstKs(0, ucr_, &last, nullptr, srh_, num_, list_, skip, 0.25, &fin, &exst,
                              &newP_, &idx),
            0);
  EXPECT_EQ(fin, c.final);
  EXPECT_EQ(exst, c.want == '-' ? 0 : 1);
  switch (c.want) {
    case 'D':
      EXPECT_EQ(idx, 2);
      EXPECT_DOUBLE_EQ(newP_.clptS.pntS[1], 4.0);
      break;
    case 'S':
      EXPECT_EQ(idx, 6);
      EXPECT_DOUBLE_EQ(newP_.clptS.pntS[0], 2.0);
      EXPECT_DOUBLE_EQ(newP_.clptS.pntS[1], 1.5);
      EXPECT_EQ(newP_.scnInfS.pthNo, 2);
      break;
    default: EXPECT_DOUBLE_EQ(newP_.clptS.pntS[0], -7.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TraceCrossing,
    ::testing::Values(CrossCase{"NotAtACrossingLine", 0, true, 10, 20, 11, '-', 0},
                      CrossCase{"DirectOnly", 2, false, 10, 0, 0, 'D', 0},
                      CrossCase{"PairEndNearerAlongBoundary", 2, true, 10, 20, 11, 'S', 1},
                      CrossCase{"PairStartNearerAlongBoundary", 2, true, 10, 11, 20, 'D', 1},
                      CrossCase{"PairEndNearerInSpace", 2, true, 10, 15, 15, 'S', 1}),
    [](const ::testing::TestParamInfo<CrossCase>& i) { return std::string(i.param.name); });

}  // namespace
