// Check of divided areas against non-reaching partition lines, on a
// synthetic MD case: three divided areas A0 (left), A1 (lower right) and A2
// (upper right) with gaps between them, and two reaching lines B1 (x = 6)
// and B2 (y = 8) that serve as near lines.
#include <string>

#include "tests/machining/offset/md_check_fixture.h"
#include "machining/offset/nskvn_ofs_internal.h"

namespace {

using mdcheck::kR;
using mdcheck::P3;
using mdcheck::Rect;

class InvDivTest : public mdcheck::MdCheckTest {
 protected:
  void SetUp() override {
    MdCheckTest::SetUp();
    Machining();
    AddArea(Rect{0.5, 5.5, 0.5, 15.5});
    AddArea(Rect{6.5, 11.5, 0.5, 7.5});
    AddArea(Rect{6.5, 11.5, 8.5, 15.5});
  }
  // A case with the two reaching lines and one line under test.
  NSkvnfMidAr* Line(int dim, const std::vector<P3>& pts) {
    Restart();
    AddReaching({6, 0, 0}, {6, 16, 0});
    AddReaching({6, 8, 0}, {12, 8, 0});
    AddLine(dim, pts);
    Link();
    return &lines_.back();
  }
  // Runs the check, its warnings kept out of the test output.
  int Check() {
    testing::internal::CaptureStdout();
    const int st = NSkvnChkInvDv(&hdr_, &list_);
    out_ = testing::internal::GetCapturedStdout();
    return st;
  }
  std::string out_;
};

struct LineCase {
  const char* name;
  std::vector<P3> pts;
};

// Lines without heights: followed through their transit points, they switch
// off exactly the areas they run through.
TEST_F(InvDivTest, LinesWithoutHeightsSwitchOffTheAreasTheyRunThrough) {
  const LineCase cases[] = {
      {"inside one area", {{1.3, 1.4, 0}, {4.6, 13.2, 0}}},
      {"through two areas and the gap between", {{9.3, 2.2, 0}, {9.7, 13.6, 0}}},
      {"bent, through two areas", {{2.2, 3.3, 0}, {4.4, 6.6, 0}, {9.2, 6.1, 0}}},
      {"in the gap between areas", {{6.0, 1.2, 0}, {6.0, 14.8, 0}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnfMidAr* m = Line(1, c.pts);
    ASSERT_EQ(Check(), 0);
    EXPECT_EQ(Off(), RunsThrough(c.pts));
    EXPECT_EQ(m->chkFlg, 1);
  }
}

// Lines with heights and no line near them: the inner points of a
// five-point division against each area outline.
TEST_F(InvDivTest, LinesWithHeightsAndNoNearLineSwitchOffTheAreaHoldingThem) {
  struct Case {
    const char* name;
    std::vector<P3> pts;
    bool onOutline;
  } cases[] = {
      {"inside one area", {{1.2, 1.5, 0.3}, {3.5, 6.5, 0.7}}, false},
      {"in the strip outside the areas", {{0.2, 2, 0}, {0.2, 14, 0}}, false},
      {"along an area outline", {{7.5, 0.5, 0}, {11, 0.5, 0}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnfMidAr* m = Line(2, c.pts);
    ASSERT_EQ(Check(), 0);
    EXPECT_EQ(m->nearFlg, 0);
    // A line whose inner points all lie on A1's outline counts as inside.
    EXPECT_EQ(Off(), c.onOutline ? std::set<int>{1} : RunsThrough(c.pts));
  }
}

// Lines with heights near B2: their near points on the scan paths switch
// off an area where they stay in it over more than the offset radius.
TEST_F(InvDivTest, LinesWithHeightsAndANearLineSwitchOffWhereTheyRunLong) {
  const LineCase cases[] = {
      {"through two areas", {{8.3, 2.2, 0}, {9.1, 13.6, 0}}},
      {"with a short stretch in the second area", {{8.3, 2.2, 0}, {8.6, 9.2, 0}}},
      {"bent, long in both", {{7.2, 1.5, 0}, {10.2, 6.5, 0}, {7.4, 14.8, 0}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnfMidAr* m = Line(2, c.pts);
    // The reference: long stretches (the offset radius and three pitches
    // more) must be switched off, short ones (below the radius) not.
    const std::vector<double> len = Stretches(c.pts);
    for (double l : len) ASSERT_TRUE(l > kR + 3.0 || l < kR) << l;
    ASSERT_EQ(Check(), 0);
    EXPECT_EQ(m->nearFlg, 1);
    EXPECT_EQ(Off(), RunsThrough(c.pts, kR + 3.0));
  }
}

// The length of a run leaves out its first step: three near points one
// pitch apart in an area count 1.0, which does not exceed the radius 1.0.
TEST_F(InvDivTest, RunLengthLeavesOutTheFirstStepOfARun) {
  struct Case {
    const char* name;
    double top;
    std::set<int> off;
  } cases[] = {
      {"three points in A2 (y = 9, 10, 11)", 11.0, {1}},
      {"four points in A2", 12.0, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line(2, {{8.0, 2.0, 0}, {8.0, c.top, 0}});
    ASSERT_EQ(Check(), 0);
    EXPECT_EQ(Off(), c.off);
  }
}

// Partition lines that reach, cross another or lie outside are never
// candidates, whatever their kind.
TEST_F(InvDivTest, LinesThatReachCrossOrLieOutsideSwitchNothingOff) {
  struct Flags {
    const char* name;
    int reach, crs, io;
  } flags[] = {{"reaching", 1, 0, 1}, {"crossing", 0, 1, 1}, {"outside", 0, 0, 0}};
  const struct {
    int dim;
    std::vector<P3> pts;
  } kinds[] = {{1, {{1.3, 1.4, 0}, {4.6, 13.2, 0}}},
               {2, {{1.2, 1.5, 0}, {3.5, 6.5, 0}}},
               {2, {{8.3, 2.2, 0}, {9.1, 13.6, 0}}}};
  for (const Flags& f : flags) {
    for (const auto& k : kinds) {
      SCOPED_TRACE(f.name);
      NSkvnfMidAr* m = Line(k.dim, k.pts);
      m->reachFlg = f.reach;
      m->crsFlg = f.crs;
      m->ioflg = f.io;
      ASSERT_EQ(Check(), 0);
      EXPECT_TRUE(Off().empty());
      EXPECT_EQ(m->nearFlg, 0);
      EXPECT_EQ(out_, "");
    }
  }
}

// The warning and the area information come once per area; an area already
// off stays off without a word, and no area is switched on.
TEST_F(InvDivTest, WarnsOncePerAreaAndNeverSwitchesOn) {
  Restart();
  AddLine(2, {{1.2, 1.5, 0}, {3.5, 6.5, 0}});
  AddLine(2, {{1.5, 9.0, 0}, {3.0, 12.0, 0}});
  AddLine(1, {{1.3, 1.4, 0}, {4.6, 13.2, 0}});
  AddLine(2, {{7.5, 2.5, 0}, {10.5, 5.5, 0}});
  Link();
  areas_[1].efctFlg = 0;
  areas_[2].efctFlg = 0;
  ASSERT_EQ(Check(), 0);
  EXPECT_EQ(Off(), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(out_,
            "\n### WARNING: This Area cannot create CL, because this area include non-reach-line."
            "\n   --- Area Infomation ----------\n"
            "   Base  Line (    0.5000,    0.5000,    1.0000)-(    5.5000,    0.5000,    1.0000)\n"
            "   Asist Line (    0.5000,   15.5000,    1.0000)-(    5.5000,   15.5000,    1.0000)\n");
}

TEST_F(InvDivTest, FailuresAreReported) {
  NSkvnxDbgOff = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnChkInvDv(nullptr, &list_), -1);
  EXPECT_EQ(NSkvnChkInvDv(&hdr_, nullptr), -1);
  // A candidate with heights whose shape has no points.
  Line(2, {});
  EXPECT_EQ(NSkvnChkInvDv(&hdr_, &list_), -3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnChkInvDv ERROR] Input Parameter \n"
            "\n[NSkvnChkInvDv ERROR] Input Parameter \n"
            "\n[NSkvnChkInvDv ERROR] on kvnCIDSub02 status=-1 \n");
  NSkvnxDbgOff = 1;
}

// Every allocation failing in turn: a failure status, flags only ever
// cleared, and nothing left allocated (checked when the test ends).
TEST_F(InvDivTest, MemoryFailuresLeaveNothingBehind) {
  Line(2, {{8.3, 2.2, 0}, {9.1, 13.6, 0}});
  AddLine(2, {{1.2, 1.5, 0}, {3.5, 6.5, 0}});
  Link();
  const int failed = mchtest::FailEachRequest(
      [&] {
        for (NSkvnfDivArea& a : areas_) a.efctFlg = 1;
        return NSkvnChkInvDv(&hdr_, &list_);
      },
      [&](std::int64_t k, int rc, bool fired, const std::string&) {
        SCOPED_TRACE(k);
        if (fired) {
          EXPECT_LT(rc, 0);
        } else {
          EXPECT_EQ(rc, 0);
          EXPECT_EQ(Off(), (std::set<int>{0, 1, 2}));
        }
      });
  EXPECT_GT(failed, 3);
}

// A near point for which the search finds no touch point has no area: the
// area at the corner of the scan grid, which holds position 0 of scan line
// 0, is not given the line's points beyond the scan paths.
class NotFoundTest : public mdcheck::MdCheckTest {};

TEST_F(NotFoundTest, NearPointsWithoutTouchPointBelongToNoArea) {
  // Scan paths only up to y = 5 on the x lines and y <= 4 on the y lines.
  Machining([](int d, int k) {
    if (d == 0) return k <= 5 ? mdcheck::Ranges{{0.0, 12.0}} : mdcheck::Ranges{};
    return mdcheck::Ranges{{0.0, 4.0}};
  });
  AddArea(Rect{0.0, 5.0, 0.0, 5.0});
  AddReaching({2.5, 8, 0}, {4, 8, 0});
  const std::vector<P3> pts = {{2.0, 4.2, 0}, {2.0, 12.0, 0}};
  AddLine(2, pts);
  Link();
  testing::internal::CaptureStdout();
  ASSERT_EQ(NSkvnChkInvDv(&hdr_, &list_), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(lines_.back().nearFlg, 1);
  ASSERT_LT(Stretches(pts)[0], kR);
  EXPECT_TRUE(Off().empty());
}

}  // namespace

namespace {

// With the scan polylines parked in the polyline store and PLY_IO on, the
// check fetches what it reads and parks it again: the same areas go off.
TEST_F(InvDivTest, ParkedScanPathsGiveTheSameAnswer) {
  ASSERT_EQ(NSplbIofInt(), 0);
  int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(NSplbIofPlIoI(10, groups), 0);
  grid_->Park();
  NSkvnxPrmSet.slvPrmSP->plyIo = 1;
  const LineCase cases[] = {
      {"without heights", {{9.3, 2.2, 0}, {9.7, 13.6, 0}}},
      {"with heights and a near line", {{8.3, 2.2, 0}, {9.1, 13.6, 0}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Line(c.pts[0][0] == 9.3 ? 1 : 2, c.pts);
    ASSERT_EQ(Check(), 0);
    EXPECT_EQ(Off(), (std::set<int>{1, 2}));
    EXPECT_TRUE(grid_->AllParked());
  }
  NSkvnxPrmSet.slvPrmSP->plyIo = 0;
  EXPECT_EQ(NSplbIofTrm(), 0);
}

class InvDivSnapTest : public korvan_test::SnapCapture<InvDivTest> {};

// Traced, the check writes its lines and comes to the same answer.
TEST_F(InvDivSnapTest, TracedRunWritesItsLines) {
  Restart();
  AddReaching({6, 8, 0}, {12, 8, 0});
  AddLine(1, {{1.3, 1.4, 0}, {4.6, 13.2, 0}});
  AddLine(2, {{7.2, 1.5, 0}, {7.4, 14.8, 0}});
  AddLine(2, {{1.2, 1.5, 0}, {3.5, 6.5, 0}});
  Link();
  Start("MODE TRACE\nENTRY NSkvnChkInvDv\nENTRY kvnCIDSub00\nENTRY kvnCIDSub01\n"
        "ENTRY kvnCIDSub02\nENTRY kvnCIDSub03\nENTRY kvnCIDSub04\nENTRY NSkvnSrhNerTh\n"
        "ENTRY kvnSNTSub01\nENTRY kvnSNTSub03\nENTRY kvnSNTSub04");
  ASSERT_EQ(Check(), 0);
  const std::string snap = Stop();
  EXPECT_EQ(Off(), (std::set<int>{0, 1, 2}));
  for (const char* line :
       {"<S: 0/C: 0 NSkvnChkInvDv> iR 2:id=2 dim=2 type=3 reachFlg=0 crsFlg=0 ioflg=1",
        "<S: 0/C: 0 NSkvnChkInvDv> After 2D Line Check",
        "<S: 0/C: 0 NSkvnChkInvDv> runFlg1 = 1 runFlg2 = 1", "===== Search Near Pnt",
        "<S: 0/C: 0 kvnCIDSub01> divPntNum=5", "<S: 0/C: 0 kvnSNTSub01> iR=2 divPntNum=14",
        "<NSkvnSrhNerTh> Return Status = 0", "<NSkvnChkInvDv> Return Status = 0"})
    EXPECT_TRUE(Has(snap, line)) << line;
}

}  // namespace

namespace {

// The near flag: another line that reaches, lies inside, crosses nothing
// and has two transit points or more, whose box of transit points overlaps
// (or touches) the line's shape box grown by the offset radius.
TEST_F(InvDivTest, NearFlagFollowsTheOtherLinesBox) {
  struct Case {
    const char* name;
    double x;  // the other line runs along x from y = 0 to 16
    int reach, crs, io, trs;
    int near;
  } cases[] = {
      {"boxes touch", 4.0, 1, 0, 1, 2, 1},
      {"boxes overlap", 3.5, 1, 0, 1, 2, 1},
      {"boxes apart", 4.01, 1, 0, 1, 2, 0},
      {"the other line does not reach", 4.0, 0, 0, 1, 2, 0},
      {"the other line crosses", 4.0, 1, 1, 1, 2, 0},
      {"the other line lies outside", 4.0, 1, 0, 0, 2, 0},
      {"the other line has one transit point", 4.0, 1, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    AddReaching({c.x, 0, 0}, {c.x, 16, 0});
    NSkvnfMidAr& b = lines_.back();
    b.reachFlg = c.reach;
    b.crsFlg = c.crs;
    b.ioflg = c.io;
    b.afttrsSP->trsPos = c.trs;
    AddLine(2, {{2.0, 2.0, 0}, {3.0, 4.0, 0}});
    Link();
    ASSERT_EQ(Check(), 0);
    EXPECT_EQ(lines_.back().nearFlg, c.near);
  }
}

}  // namespace
