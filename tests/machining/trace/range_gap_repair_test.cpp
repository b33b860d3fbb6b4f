// Repair of range gaps of x line 3 (y = 3) from the crossing y lines at x =
// 0..10 of a flat grid at pitch 1 (x lines at y = 0..6, scan points every
// 0.25). Every crossing line holds [0, 6] unless a case says otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "machining/trace/nskvn_trs.h"
#include "tests/machining/support/range_check_fixture.h"

namespace {

using Spans = std::vector<std::array<double, 2>>;

const rngtest::Height kFlat = [](double, double) { return 0.0; };

// A range [a, b] with its work flag.
struct W {
  double a, b;
  int work = 0;
};
// The ranges of one crossing line.
struct CrossLine {
  int i;
  std::vector<W> rs;
};

struct Case {
  const char* name;
  std::vector<W> line;          // ranges of x line 3
  std::vector<CrossLine> cross;  // crossing lines that differ from [0, 6]
  Spans want;                    // spans of x line 3 afterwards
};

class RangeGapRepairTest : public cltest::ClTest {
 protected:
  void TearDown() override {
    g_.reset();
    cltest::ClTest::TearDown();
  }
  void Build(const std::vector<W>& line, const std::vector<CrossLine>& cross) {
    g_ = std::make_unique<rngtest::Grid>(1.0, 0.0, 0.0, 7, 11, kFlat, 0.25);
    rngtest::Grid& g = *g_;
    auto make = [&](int f, int i, const std::vector<W>& ws) {
      std::vector<NSkvnfScnRng> v;
      for (const W& w : ws) {
        v.push_back(g.R(f, i, w.a, w.b));
        v.back().wrkFlg = w.work;
      }
      g.Set(f, i, v);
    };
    for (int i = 0; i < 11; ++i) make(1, i, {{0, 6}});
    for (const CrossLine& c : cross) make(1, c.i, c.rs);
    make(0, 3, line);
  }
  int Run() {
    NSkvnfOfsClpArg arg{};
    arg.ucrSP = &g_->ucr;
    return NSkvnChkUcr03(&arg);
  }
  void Expect(const Spans& got, const Spans& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i][0], want[i][0], 1e-5) << i;  // crossing lines sit 1e-6 pitch low
      EXPECT_NEAR(got[i][1], want[i][1], 1e-5) << i;
    }
  }
  std::unique_ptr<rngtest::Grid> g_;
};

TEST_F(RangeGapRepairTest, GapsRepairedFromTheCrossingLines) {
  const std::vector<W> gap = {{0, 3.5}, {6.5, 10}};  // window: crossing lines 4..6
  const Case cases[] = {
      {"every crossing line covered, one joined: closed", gap, {{5, {{0, 6, 1}}}}, {{0, 10}}},
      {"every crossing line covered, none joined: stays", gap, {}, {{0, 3.5}, {6.5, 10}}},
      {"open line in the middle, joined cover both sides",
       gap,
       {{4, {{0, 6, 1}}}, {5, {{0, 2}}}, {6, {{0, 6, 1}}}},
       {{0, 4}, {6, 10}}},
      {"open line, no joined cover: stays", gap, {{5, {{0, 2}}}}, {{0, 3.5}, {6.5, 10}}},
      {"before the first range, covered and joined: start to line 0",
       {{1.5, 10}},
       {{1, {{0, 6, 1}}}},
       {{0, 10}}},
      {"a window of line 0 alone before the first range is not looked at",
       {{0.5, 10}},
       {{0, {{0, 6, 1}}}},
       {{0.5, 10}}},
      {"after the last range, joined cover up to an open line: end lengthened",
       {{0, 6.5}},
       {{7, {{0, 6, 1}}}, {8, {{0, 2}}}},
       {{0, 7}}},
      {"after the last range, no joined cover: stays", {{0, 6.5}}, {{8, {{0, 2}}}}, {{0, 6.5}}},
      {"island of two covered lines with a joined cover: new range",
       {{0, 1.5}, {9.5, 10}},
       {{2, {}}, {3, {}}, {4, {{0, 6, 2}}}, {6, {}}, {7, {}}, {8, {}}},
       {{0, 1.5}, {4, 5}, {9.5, 10}}},
      {"island whose cover is a joined range: new range",
       {{0, 1.5}, {9.5, 10}},
       {{2, {}}, {3, {}}, {5, {{0, 6, 1}}}, {6, {}}, {7, {}}, {8, {}}},
       {{0, 1.5}, {4, 5}, {9.5, 10}}},
      {"island without a joined cover: nothing inserted",
       {{0, 1.5}, {9.5, 10}},
       {{2, {}}, {3, {}}, {6, {}}, {7, {}}, {8, {}}},
       {{0, 1.5}, {9.5, 10}}},
      {"island of one covered line: nothing inserted",
       {{0, 1.5}, {9.5, 10}},
       {{2, {}}, {3, {}}, {4, {{0, 6, 2}}}, {5, {}}, {6, {}}, {7, {}}, {8, {}}},
       {{0, 1.5}, {9.5, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.line, c.cross);
    ASSERT_EQ(Run(), 0);
    Expect(g_->Spans(0, 3), c.want);
    const NSkvnfUnCutRng& s = g_->scn[0][3];
    for (int i = 0; i < s.numRng; ++i) EXPECT_EQ(s.rngSP[i].clpStS.no, i);
  }
}

TEST_F(RangeGapRepairTest, InsertedRangeTakesTheEndsBeforeClippingOfItsSource) {
  Build({{0, 1.5}, {9.5, 10}},
        {{2, {}}, {3, {}}, {4, {{0, 6, 2}}}, {6, {}}, {7, {}}, {8, {}}});
  NSkvnfUnCutRng& s = g_->scn[0][3];
  s.rngSP[0].rngEdS = s.rngSP[1].rngEdS;  // both cut from [0, 10]
  s.rngSP[1].rngStS = s.rngSP[0].rngStS;
  ASSERT_EQ(Run(), 0);
  ASSERT_EQ(s.numRng, 3);
  EXPECT_DOUBLE_EQ(s.rngSP[1].rngStS.pntS[0], 0.0);
  EXPECT_DOUBLE_EQ(s.rngSP[1].rngEdS.pntS[0], 10.0);
  EXPECT_EQ(s.rngSP[1].clpStS.clip, 6);
  EXPECT_EQ(s.rngSP[1].clpStS.clipCLNo, -1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.rngSP[i].div, 1) << i;
}

// Lengthening of the right range over a single open line joins fragments
// only on the crossing lines it was lengthened over, never on lines
// outside the gap.
TEST_F(RangeGapRepairTest, JoinsOnlyOnCrossingLinesOfTheGap) {
  Build({{0, 3.5}, {6.5, 10}},
        {{1, {{0, 2.5, 1}, {3.5, 6}}},
         {4, {{0, 6, 1}}},
         {5, {{0, 2}}},
         {6, {{0, 2.5, 1}, {3.5, 6}}}});
  ASSERT_EQ(Run(), 0);
  Expect(g_->Spans(0, 3), {{0, 4}, {6, 10}});
  EXPECT_EQ(g_->scn[1][1].numRng, 2);  // outside the gap: left alone
  EXPECT_EQ(g_->scn[1][6].numRng, 1);  // the line the range was lengthened to
}

TEST_F(RangeGapRepairTest, RangeEndLengthenedToALineCutByTheSameSegment) {
  // Crossing line 4's range starts at y = 3, made by clip CL segment 5 that
  // also made line 3's end at 3.5; line 5 is open.
  for (bool sameSegment : {true, false}) {
    SCOPED_TRACE(sameSegment);
    Build({{0, 3.5}, {6.5, 10}}, {{4, {{3.0, 6}}}, {5, {{0, 2}}}});
    NSkvnfScnRng& c = g_->scn[1][4].rngSP[0];
    c.clpStS.clip = 2;
    c.clpStS.clippar = 5.5;
    g_->scn[0][3].rngSP[0].clpEdS.clippar = sameSegment ? 5.2 : 6.2;
    ASSERT_EQ(Run(), 0);
    EXPECT_NEAR(g_->Spans(0, 3)[0][1], sameSegment ? 4.0 : 3.5, 1e-5);
  }
}

// Many crossing lines joined at one position, more than the lines the
// repair follows one by one before it looks at the crossing lines afresh.
// A joined range keeps a mark of its joining (work flag 2), which counts as
// a joined cover at the later positions: every gap closes.
TEST_F(RangeGapRepairTest, ManyCrossingLinesJoinedAtOnePosition) {
  constexpr int kCross = 300;
  g_ = std::make_unique<rngtest::Grid>(1.0, 0.0, 0.0, 7, kCross, kFlat, 0.25);
  rngtest::Grid& g = *g_;
  const double last = kCross - 1;
  for (int i = 0; i < kCross; ++i) {
    std::vector<NSkvnfScnRng> v = {g.R(1, i, 0, 2.5), g.R(1, i, 3.5, 6)};
    v[0].wrkFlg = 1;  // a joined cover of y = 2.5 .. 3.5
    g.Set(1, i, v);
  }
  // Line 3 lies in the joined stretch, lines 4 and 5 beside it; the gaps of
  // lines 3 and 4 span crossing lines 1 .. kCross - 2, line 5's two.
  for (int y : {3, 4}) g.Set(0, y, {g.R(0, y, 0, 0.5), g.R(0, y, last - 0.5, last)});
  g.Set(0, 5, {g.R(0, 5, 0, 100.5), g.R(0, 5, 102.5, last)});
  ASSERT_EQ(Run(), 0);
  for (int y : {3, 4, 5}) {
    SCOPED_TRACE(y);
    Expect(g.Spans(0, y), {{0, last}});
  }
  // The crossing lines inside the gaps were joined by line 3, the two
  // outside them by line 3's closed range in the pass across.
  for (int i = 0; i < kCross; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(g.scn[1][i].numRng, 1);
    EXPECT_EQ(g.scn[1][i].rngSP[0].wrkFlg, 2);
  }
}

TEST_F(RangeGapRepairTest, MissingRegionIsRefused) {
  EXPECT_EQ(NSkvnChkUcr03(nullptr), -1);
  NSkvnfOfsClpArg empty{};
  EXPECT_EQ(NSkvnChkUcr03(&empty), -1);
}

}  // namespace
