// Cleaning of clipped ranges: sorting within block runs, removal of empty,
// duplicate and reversed ranges, renumbering and divided marks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bm.h"
#include "machining/trace/nskvn_trs.h"
#include "tests/machining/support/range_check_fixture.h"

namespace {

const rngtest::Height kFlat = [](double, double) { return 0.0; };

class RangeCleanTest : public cltest::ClTest {
 protected:
  void SetUp() override {
    cltest::ClTest::SetUp();
    g_ = std::make_unique<rngtest::Grid>(1.0, 0.0, 0.0, 2, 11, kFlat);
    arg_.ucrSP = &g_->ucr;
  }
  void TearDown() override {
    g_.reset();
    cltest::ClTest::TearDown();
  }
  // Ranges [a, b] on x line 0 with the given scan blocks of their starts.
  std::vector<NSkvnfScnRng> Line0(const std::vector<std::array<double, 3>>& spans) {
    std::vector<NSkvnfScnRng> r;
    for (const auto& s : spans) {
      r.push_back(g_->R(0, 0, s[0], s[1]));
      r.back().clpStS.scnBlk = static_cast<int>(s[2]);
    }
    return r;
  }
  // Running coordinates of the clipped starts on x line 0.
  std::vector<double> Starts() {
    std::vector<double> r;
    for (const auto& s : g_->Spans(0, 0)) r.push_back(s[0]);
    return r;
  }
  std::unique_ptr<rngtest::Grid> g_;
  NSkvnfOfsClpArg arg_{};
};

TEST_F(RangeCleanTest, RemovalSteps) {
  struct Case {
    const char* name;
    std::vector<std::array<double, 3>> in;  // start, end, block
    std::vector<double> starts;             // starts left, in order
  } cases[] = {
      {"only runs of one block are sorted", {{5, 6, 2}, {1, 2, 2}, {3, 4, 1}}, {1, 5, 3}},
      {"empty range removed", {{1, 2, 0}, {3, 3, 0}, {5, 6, 0}}, {1, 5}},
      {"later duplicate removed", {{1, 4, 0}, {1.005, 4.005, 0}}, {1}},
      {"same starts only: both stay", {{1, 4, 0}, {1, 6, 0}}, {1, 1}},
      {"reversed range removed", {{1, 2, 0}, {4.0, 3.9, 0}}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_->Set(0, 0, Line0(c.in));
    ASSERT_EQ(NSkvnChkUcr01(&arg_), 0);
    EXPECT_EQ(Starts(), c.starts);
  }
}

// The bytes of the ranges of x line 0.
std::vector<unsigned char> bytesOf(const NSkvnfUnCutRng& s) {
  const auto* b = reinterpret_cast<const unsigned char*>(s.rngSP);
  return std::vector<unsigned char>(b, b + static_cast<std::size_t>(s.numRng) * sizeof(NSkvnfScnRng));
}

// A clean line cleaned again stays as it is, byte for byte, but for two
// cases that a second clean sorts again: starts of one run within the
// sort's tolerance of each other the wrong way round (the sort takes them
// as equal pairwise, not as a whole), and two runs of one block that the
// removal of the ranges between them joined. Cleaning in a pass keeps such a line due,
// and gives what cleaning every line gives, clean after clean.
TEST_F(RangeCleanTest, CleaningAgainKeepsACleanLine) {
  struct Case {
    const char* name;
    std::vector<std::array<double, 3>> in;  // start, end, block
    bool movesAgain;
  } cases[] = {
      {"runs sorted, pieces dropped", {{5, 6, 2}, {1, 2, 2}, {3, 4, 1}, {2, 2, 1}, {7, 6.9, 1}}, false},
      {"runs of one block joined by a dropped range", {{5, 6, 1}, {3, 3, 2}, {1, 2, 1}, {8, 9, 2}}, true},
      {"duplicates and a last reversed range", {{1, 4, 0}, {1.005, 4.005, 0}, {6, 5.5, 0}}, false},
      {"starts tied within the tolerance",
       {{1.00012, 3, 0}, {1.00016, 4, 0}, {1.00004, 5, 0}, {1.0, 6, 0}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_->Set(0, 0, Line0(c.in));
    ASSERT_EQ(NSkvnChkUcr01(&arg_), 0);
    const std::vector<unsigned char> once = bytesOf(g_->scn[0][0]);
    ASSERT_EQ(NSkvnChkUcr01(&arg_), 0);
    const std::vector<unsigned char> twice = bytesOf(g_->scn[0][0]);
    EXPECT_EQ(once != twice, c.movesAgain);
    ASSERT_EQ(NSkvnChkUcr01(&arg_), 0);
    const std::vector<unsigned char> thrice = bytesOf(g_->scn[0][0]);

    g_->Set(0, 0, Line0(c.in));
    trs::ClipPass* pass = nullptr;
    for (const auto* want : {&once, &twice, &thrice}) {
      ASSERT_EQ(trs::ChkUcr01(&arg_, &pass), 0);
      EXPECT_EQ(bytesOf(g_->scn[0][0]), *want);
    }
    trs::ClipPassFree(&pass);
  }
}

TEST_F(RangeCleanTest, LineWhoseOnlyRangeIsEmptyLosesItsArray) {
  g_->Set(1, 3, {g_->R(1, 3, 2, 2)});
  ASSERT_EQ(NSkvnChkUcr01(&arg_), 0);
  EXPECT_EQ(g_->scn[1][3].numRng, 0);
  EXPECT_EQ(g_->scn[1][3].rngSP, nullptr);
}

// A range is dropped when it repeats a range kept before it (both ends
// within DISTANCE); one dropped repeats nothing. Checked against that rule
// applied pair by pair here, on a line with chains of near repeats, and
// again with no memory for the cleaning's own order of the starts.
TEST_F(RangeCleanTest, RepeatsOfKeptRangesDropped) {
  const double dist = NSkvnxPrmSet.calCndSP->dist;
  // Starts 0.4 DISTANCE apart, ends 0.3 or 0.6 DISTANCE apart or far apart.
  std::vector<std::array<double, 3>> in;
  const double lens[] = {3.0, 3.0 + 0.3 * dist, 3.0 + 0.6 * dist, 5.0};
  for (int i = 0; i < 60; ++i) in.push_back({0.5 + 0.4 * dist * i, 0.5 + 0.4 * dist * i + lens[(i * 7) % 4], 0});
  in.push_back({1.0, 1.0 + 0.9 * dist, 0});  // a short range far from the rest
  std::vector<NSkvnfScnRng> rs = Line0(in);
  rs[5].type = NSkvncRngDel;  // compared with nothing, kept
  std::vector<double> want;
  {
    std::vector<const NSkvnfScnRng*> kept;
    for (const NSkvnfScnRng& r : rs) {
      auto near = [&](const double* a, const double* b) {
        const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
        return dx * dx + dy * dy + dz * dz < dist * dist;
      };
      bool dup = false;
      for (const NSkvnfScnRng* k : kept) {
        dup = dup || (k->type != NSkvncRngDel && r.type != NSkvncRngDel &&
                      near(k->clpStS.pntS, r.clpStS.pntS) && near(k->clpEdS.pntS, r.clpEdS.pntS));
      }
      if (!dup) kept.push_back(&r);
    }
    for (const NSkvnfScnRng* k : kept) want.push_back(k->clpStS.pntS[0]);
  }
  ASSERT_LT(want.size(), in.size() - 10);  // many are dropped
  for (int failAt : {0, 1, 2, 3}) {
    SCOPED_TRACE(failAt);
    g_->Set(0, 0, rs);
#if !defined(KORVAN_BM_FAULTS)
    if (failAt != 0) continue;
#else
    BmFailNth(failAt);  // the cleaning's first, second or third area
#endif
    const int st = NSkvnChkUcr01(&arg_);
#if defined(KORVAN_BM_FAULTS)
    BmFailNth(0);
#endif
    ASSERT_EQ(st, 0);
    EXPECT_EQ(Starts(), want);
    const NSkvnfUnCutRng& s = g_->scn[0][0];
    for (int i = 0; i < s.numRng; ++i) EXPECT_EQ(s.rngSP[i].clpStS.no, i);
  }
}

TEST_F(RangeCleanTest, DeletedRangesStayAndAreNotCompared) {
  auto rs = Line0({{1, 1, 0}, {3, 5, 0}, {3, 5, 0}, {7, 6, 0}});
  rs[0].type = rs[2].type = rs[3].type = NSkvncRngDel;
  g_->Set(0, 0, rs);
  ASSERT_EQ(NSkvnChkUcr01(&arg_), 0);
  EXPECT_EQ(g_->scn[0][0].numRng, 4);
}

TEST_F(RangeCleanTest, RenumbersAndMarksPartsOfOneRange) {
  auto rs = Line0({{1, 2, 0}, {3, 4, 0}, {5, 6, 0}, {8, 9, 0}});
  // Ranges 1 and 2 were cut from one range [3, 6]; 0 and 3 come from others.
  for (int i : {1, 2}) {
    rs[i].rngStS = g_->R(0, 0, 3, 6).rngStS;
    rs[i].rngEdS = g_->R(0, 0, 3, 6).rngEdS;
  }
  rs[3].rngStS.par = rs[2].rngStS.par + 0.002;  // further than 0.001: not a part
  rs[3].rngEdS = rs[2].rngEdS;
  rs[0].div = 1;
  for (auto& r : rs) r.clpStS.type = r.clpEdS.type = 7, r.clpStS.no = r.clpEdS.no = 9;
  g_->Set(0, 0, rs);
  ASSERT_EQ(NSkvnChkUcr01(&arg_), 0);
  const NSkvnfUnCutRng& s = g_->scn[0][0];
  ASSERT_EQ(s.numRng, 4);
  const int div[4] = {0, 1, 1, 0};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.rngSP[i].div, div[i]);
    EXPECT_EQ(s.rngSP[i].clpStS.no, i);
    EXPECT_EQ(s.rngSP[i].clpEdS.no, i);
    EXPECT_EQ(s.rngSP[i].clpStS.type, 1);
    EXPECT_EQ(s.rngSP[i].clpEdS.type, 2);
  }
}

#if defined(KORVAN_BM_FAULTS)
// The work area of the sort cannot be had: the line is left as it was.
TEST_F(RangeCleanTest, FailedSortStopsWithItsStatus) {
  g_->Set(0, 0, Line0({{5, 6, 0}, {3, 3, 0}, {1, 2, 0}}));
  testing::internal::CaptureStdout();
  BmFailNth(1);
  EXPECT_EQ(NSkvnChkUcr01(&arg_), -2);
  const bool fired = BmFailFired();
  BmFailNth(0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(fired);
  if (fired) {
    EXPECT_NE(out.find("[NSkvnChkUcr01 ERROR] in kvnCU1Sub02(): -1"), std::string::npos);
    EXPECT_EQ(Starts(), (std::vector<double>{5, 3, 1}));
  }
}
#endif

TEST_F(RangeCleanTest, MissingRegionIsRefused) {
  EXPECT_EQ(NSkvnChkUcr01(nullptr), -1);
  NSkvnfOfsClpArg empty{};
  EXPECT_EQ(NSkvnChkUcr01(&empty), -1);
}

}  // namespace
