// Group ids of the trace CL of one level: a table of hand-worked regions,
// each with the ids every CL info entry must end with.
#include <string>
#include <vector>

#include "base/bm.h"
#include "tests/machining/trace/trace_grid_fixture.h"
#include "tests/support/snap_capture.h"

namespace {

// A CL info entry as the case lists it.
struct Ent {
  int no, lvl, grpId;
};
// One range on line `no` of family fam (0 x, 1 y): trace flag and trace-line
// number of its clipped start and end; del marks a deleted range.
struct Rng {
  int fam, no;
  int stFlg, stLin, edFlg, edLin;
  bool del = false;
};
struct GrpCase {
  const char* name;
  int level;
  std::vector<Ent> ents;
  std::vector<Rng> rngs;
  std::vector<int> want;  // grpId of each entry afterwards
};

const std::vector<GrpCase>& Cases() {
  static const std::vector<GrpCase> cases = {
      {"PairSharesIdAfterPreviousLevelsLargest",
       1,
       {{1, 0, 7}, {2, 0, 2}, {3, 1, 0}, {4, 1, 0}},
       {{0, 2, 1, 3, 1, 4}},
       {7, 2, 8, 8}},
      {"FirstLevelNumbersFromOne", 0, {{1, 0, -1}, {2, 0, -1}}, {{0, 1, 1, 1, 1, 2}}, {1, 1}},
      {"EarlierLevelsThanThePreviousAreNotLookedAt",
       2,
       {{1, 0, 9}, {2, 2, 0}, {3, 2, 0}},
       {{1, 4, 1, 2, 1, 3}},
       {9, 1, 1}},
      {"UntracedStartLeavesEndUngroupedUntilALaterRange",
       0,
       {{1, 0, -1}, {2, 0, -1}, {3, 0, -1}},
       // x line 3: start not traced; x line 5: start's number out of the
       // table; y line 0 (visited after every x line) groups 2 with 3.
       {{0, 3, 0, 1, 1, 2}, {0, 5, 1, 9, 1, 2}, {1, 0, 1, 3, 1, 2}},
       {-1, 1, 1}},
      {"XLinesBeforeYLines",
       0,
       {{1, 0, -1}, {2, 0, -1}, {3, 0, -1}},
       // Visited first although listed last: x line 7 groups 2 and 3.
       {{1, 0, 1, 1, 1, 2}, {0, 7, 1, 2, 1, 3}},
       {2, 1, 1}},
      {"UngroupedEndJoinsGroupedStart",
       0,
       {{1, 0, -1}, {2, 0, -1}, {3, 0, -1}},
       {{0, 1, 1, 1, 1, 2}, {0, 2, 1, 2, 1, 3}},
       {1, 1, 1}},
      {"GroupedEndKeepsItsOwnGroup",
       0,
       {{1, 0, -1}, {2, 0, -1}, {3, 0, -1}, {4, 0, -1}},
       {{0, 1, 1, 1, 1, 2}, {0, 2, 1, 3, 1, 4}, {0, 3, 1, 1, 1, 4}},
       {1, 1, 2, 2}},
      {"SameCLAtBothEndsTakesOneId",
       0,
       {{1, 0, -1}, {2, 0, -1}, {3, 0, -1}},
       {{0, 1, 1, 1, 1, 1}, {0, 2, 1, 2, 1, 3}},
       {1, 2, 2}},
      {"UntracedEndStaysWithoutGroup",
       0,
       {{1, 0, -1}, {2, 0, 5}},
       {{0, 1, 1, 1, 0, 2}},
       {1, 5}},
      {"DeletedRangesArePassedBy",
       0,
       {{1, 0, -1}, {2, 0, -1}},
       {{0, 1, 1, 1, 1, 2, true}},
       {-1, -1}},
      {"UnreachedEntryKeepsItsFormerId",
       1,
       {{1, 0, 3}, {2, 1, 42}, {3, 1, 0}, {4, 1, 0}},
       {{0, 4, 1, 3, 1, 4}},
       {3, 42, 4, 4}},
      {"EntriesOfOtherLevelsNeverChange",
       1,
       // The ranges name CL 1 (previous level) and CL 4 (next level): the
       // ids still pass through them, but only the level's own CL 2 and 3
       // are written.
       {{1, 0, 3}, {2, 1, 0}, {3, 1, 0}, {4, 2, 0}},
       {{0, 1, 1, 1, 1, 2}, {0, 2, 1, 3, 1, 4}},
       {3, 4, 5, 0}},
  };
  return cases;
}

class TraceGroupIdsTest : public trstest::GridTest {
 protected:
  void Lay(const std::vector<Rng>& rngs) {
    for (const Rng& r : rngs) {
      NSkvnfScnRng* s = Add(r.fam, r.no, 1.0, 2.0, 2, 2);
      s->clpStS.trcFlg = static_cast<std::uint8_t>(r.stFlg);
      s->clpStS.lin = r.stLin;
      s->clpEdS.trcFlg = static_cast<std::uint8_t>(r.edFlg);
      s->clpEdS.lin = r.edLin;
      if (r.del) s->type = NSkvncRngDel;
    }
  }
  static std::vector<NSkvnfCLInf> Entries(const std::vector<Ent>& ents) {
    std::vector<NSkvnfCLInf> v;
    for (const Ent& e : ents) {
      NSkvnfCLInf c{};
      c.No = e.no;
      c.Lvl = e.lvl;
      c.grpId = e.grpId;
      v.push_back(c);
    }
    return v;
  }
  static NSkvnfCLInfHed Head(std::vector<NSkvnfCLInf>& v) {
    return NSkvnfCLInfHed{0, static_cast<std::int32_t>(v.size()),
                          static_cast<std::int32_t>(v.size()), v.empty() ? nullptr : v.data()};
  }
  static std::vector<int> Ids(const std::vector<NSkvnfCLInf>& v) {
    std::vector<int> r;
    for (const NSkvnfCLInf& c : v) r.push_back(c.grpId);
    return r;
  }
};

TEST_F(TraceGroupIdsTest, CasesTable) {
  for (const GrpCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ClearRanges();
    Lay(c.rngs);
    std::vector<NSkvnfCLInf> v = Entries(c.ents);
    NSkvnfCLInfHed h = Head(v);
    ASSERT_EQ(NSkvnSetGrpID(c.level, ucr_, &h), 0);
    EXPECT_EQ(Ids(v), c.want);
  }
}

TEST_F(TraceGroupIdsTest, MissingInputsAndEmptyList) {
  std::vector<NSkvnfCLInf> v = Entries({{1, 0, -1}});
  NSkvnfCLInfHed h = Head(v);
  NSkvnxDbgMode = 0;
  NSkvnxCLNo = 17;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnSetGrpID(0, nullptr, &h), -1);
  EXPECT_EQ(NSkvnSetGrpID(0, ucr_, nullptr), -1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "\n[NSkvnSetGrpID ERROR] Input Parameter [ CL No. 17 ]\n"
            "\n[NSkvnSetGrpID ERROR] Input Parameter [ CL No. 17 ]\n");
  NSkvnxDbgMode = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnSetGrpID(0, nullptr, &h), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // An empty list has no last entry to size the table from: nothing to do.
  Lay({{0, 1, 1, 1, 1, 1}});
  NSkvnfCLInfHed empty{0, 0, 0, nullptr};
  EXPECT_EQ(NSkvnSetGrpID(0, ucr_, &empty), 0);
  EXPECT_EQ(v[0].grpId, -1);
}

class TraceGroupIdsSnapTest : public korvan_test::SnapCapture<TraceGroupIdsTest> {};

TEST_F(TraceGroupIdsSnapTest, DebugLinesNameTheSteps) {
  Lay({{0, 2, 1, 3, 1, 4}});
  std::vector<NSkvnfCLInf> v = Entries({{1, 0, 7}, {3, 1, 0}, {4, 1, 0}});
  NSkvnfCLInfHed h = Head(v);
  const std::int32_t savedFlg = NSkvnxDbgFlg;
  NSkvnxDbgFlg = 1;
  Start("MODE TRACE\nENTRY NSkvnSetGrpID");
  const int st = NSkvnSetGrpID(1, ucr_, &h);
  const std::string out = Stop();
  NSkvnxDbgFlg = savedFlg;
  ASSERT_EQ(st, 0);
  for (const char* line : {"<NSkvnSetGrpID> ofsLvl : 1", "<NSkvnSetGrpID> Init setGrpID : 8",
                           "<NSkvnSetGrpID> jR:0 kR:2 lR:0 trsFlg:1 trsLinNo:3",
                           "<NSkvnSetGrpID> setGrpId:8", "<NSkvnSetGrpID> stgrpId:8",
                           "<NSkvnSetGrpID> Return Status = 0"}) {
    EXPECT_TRUE(Has(out, line)) << line;
  }
  EXPECT_EQ(Ids(v), (std::vector<int>{7, 8, 8}));
}

#if defined(KORVAN_BM_FAULTS)
TEST_F(TraceGroupIdsTest, TableFailureChangesNothing) {
  Lay({{0, 1, 1, 1, 1, 2}});
  std::vector<NSkvnfCLInf> v = Entries({{1, 0, -1}, {2, 0, -1}});
  NSkvnfCLInfHed h = Head(v);
  BmFailNth(1);
  EXPECT_EQ(NSkvnSetGrpID(0, ucr_, &h), -2);
  EXPECT_TRUE(BmFailFired());
  BmFailNth(0);
  EXPECT_EQ(Ids(v), (std::vector<int>{-1, -1}));
  ASSERT_EQ(NSkvnSetGrpID(0, ucr_, &h), 0);
  EXPECT_EQ(Ids(v), (std::vector<int>{1, 1}));
}
#endif

}  // namespace
