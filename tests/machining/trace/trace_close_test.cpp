// Closing of trace lines that come back to their start (reach by area type,
// the two-cell move) and reordering of closed lines to a new first point.
#include <cmath>
#include <string>
#include <vector>

#include "base/bm.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "tests/machining/trace/trace_grid_fixture.h"

namespace {

// A point of a test line: scan family (0 x line, 1 y line), line number and
// position.
struct P {
  int fam, no;
  double x, y;
};

class TraceCloseTest : public trstest::GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    savedPth2_ = NSkvnxScnPth2;
    NSkvnxScnPth2 = 1.0;
  }
  void TearDown() override {
    if (line_ != nullptr) {
      EXPECT_EQ(NSkvnFreTrsLn(line_), 0);
    }
    line_ = nullptr;
    NSkvnxScnPth2 = savedPth2_;
    GridTest::TearDown();
  }
  static NSkvnfCLPoint* Make(const P& p) {
    auto* c = static_cast<NSkvnfCLPoint*>(BmAllocArea(1, sizeof(NSkvnfCLPoint)));
    *c = NSkvnfCLPoint{};
    c->scnInfS = NSkvnfScnInf{p.no, static_cast<std::uint8_t>(p.fam == 0 ? 1 : 3), 0,
                              static_cast<double>(p.no)};
    c->scnInf2S = NSkvnfScnInf{0, 7, 0, -1.0e9};
    c->clptS.type = 1;
    c->clptS.pntS[0] = p.x;
    c->clptS.pntS[1] = p.y;
    return c;
  }
  // Builds line_ (CL 5) from the points in order, numbered from 1.
  std::vector<NSkvnfCLPoint*> Build(const std::vector<P>& pts) {
    std::vector<NSkvnfCLPoint*> v;
    NSkvnfCLPoint* cur = nullptr;
    for (const P& p : pts) {
      NSkvnfCLPoint* c = Make(p);
      c->no = static_cast<int>(v.size()) + 1;
      EXPECT_EQ(NSkvnAddTrpCL(5, &line_, 1, &cur, c), 0);
      v.push_back(c);
    }
    return v;
  }
  // Positions along the chain, checking links both ways.
  std::vector<std::pair<double, double>> Chain() {
    std::vector<std::pair<double, double>> r;
    const NSkvnfCLPoint* prev = nullptr;
    for (const NSkvnfCLPoint* p = line_->clPntSP; p != nullptr; p = p->nxtSP) {
      EXPECT_EQ(p->preSP, prev);
      r.emplace_back(p->clptS.pntS[0], p->clptS.pntS[1]);
      prev = p;
    }
    EXPECT_EQ(static_cast<int>(r.size()), line_->numclp);
    return r;
  }
  NSkvnfCLData* line_ = nullptr;

 private:
  double savedPth2_ = 0.0;
};

using XY = std::vector<std::pair<double, double>>;

TEST_F(TraceCloseTest, ReachByAreaType) {
  struct Case {
    const char* name;
    int areTyp, side;
    double d2;  // squared XY distance from the start to the last point
    int want;
  };
  // Pitch 1 and grid tolerance 0.0075: reach 2.0075 or 6.2575.
  const Case cases[] = {
      {"RectInside", 1, 1, 2.0, 1},
      {"RectOutside", 1, 1, 2.01, 0},
      {"RectFarOutside", 1, 1, 6.25, 0},
      {"CloseInside", 3, 1, 6.25, 1},
      {"CloseOutside", 3, 1, 6.26, 0},
      {"RingTwoSidesInside", 2, 2, 6.25, 1},
      {"RingOneSideUsesTheNarrowReach", 2, 1, 6.25, 0},
      {"RingOneSideInside", 2, 1, 2.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnxPrmSet.slvPrmSP->areTyp = static_cast<std::uint8_t>(c.areTyp);
    NSkvnxOfstSideFlg = c.side;
    const double d = std::sqrt(c.d2);
    std::vector<NSkvnfCLPoint*> v = Build({{1, 1, 1.0, 0.5}, {1, 1, 1.0, 0.5 + d}});
    EXPECT_EQ(NSkvnHsiClsTL(ucr_, &line_, v[0], v[1], 1), c.want);
    if (c.want == 1) {
      EXPECT_EQ(Chain(), (XY{{1.0, 0.5}, {1.0, 0.5 + d}, {1.0, 0.5}}));
      const NSkvnfCLPoint* cls = v[1]->nxtSP;
      EXPECT_EQ(cls->no, 3);
      EXPECT_EQ(cls->scnInfS.pthNo, 1);
      EXPECT_EQ(cls->meshA[0].scnDir, 7);
    } else {
      EXPECT_EQ(line_->numclp, 2);
    }
    ASSERT_EQ(NSkvnFreTrsLn(line_), 0);
    line_ = nullptr;
  }
}

TEST_F(TraceCloseTest, BoundaryStartStaysOpenAndBackwardClosesAtTheHead) {
  std::vector<NSkvnfCLPoint*> v = Build({{1, 1, 1.0, 0.5}, {1, 1, 1.0, 1.5}});
  v[0]->clptS.type = 4;
  EXPECT_EQ(NSkvnHsiClsTL(ucr_, &line_, v[1], v[0], -1), 0);
  EXPECT_EQ(line_->numclp, 2);
  v[0]->clptS.type = 1;
  // Walked backwards: the last point is the head, the start the tail.
  EXPECT_EQ(NSkvnHsiClsTL(ucr_, &line_, v[1], v[0], -1), 1);
  EXPECT_EQ(Chain(), (XY{{1.0, 1.5}, {1.0, 0.5}, {1.0, 1.5}}));
  EXPECT_EQ(line_->clPntSP->no, 2);
}

TEST_F(TraceCloseTest, TwoCellClosingMovesThePointOnTheMiddleLine) {
  // Closing segment (1,0.5)-(2,1.5) spans x lines 0..2 and y lines 1..2; the
  // point (1.5,1) on the middle x line 1 between y lines 1 and 2 moves next to
  // the closing point when its neighbours share one cell.
  struct Case {
    const char* name;
    std::vector<P> pts;
    XY want;
    int closeDir;  // scan direction of the closing point's first mesh line
  };
  const Case cases[] = {
      {"NeighboursInOneCell",
       {{1, 1, 1.0, 0.5}, {1, 1, 1.0, 1.5}, {0, 1, 1.5, 1.0}, {0, 2, 1.5, 2.0}, {1, 2, 2.0, 1.5}},
       {{1.0, 0.5}, {1.0, 1.5}, {1.5, 2.0}, {2.0, 1.5}, {1.5, 1.0}, {1.0, 0.5}},
       1},
      {"NeighboursInTwoCells",
       {{1, 1, 1.0, 0.5}, {1, 1, 1.0, 1.5}, {0, 1, 1.5, 1.0}, {1, 2, 2.0, 0.5}, {1, 2, 2.0, 1.5}},
       {{1.0, 0.5}, {1.0, 1.5}, {1.5, 1.0}, {2.0, 0.5}, {2.0, 1.5}, {1.0, 0.5}},
       7},
      {"ClosingInsideOneCell",
       {{1, 1, 1.0, 0.5}, {0, 1, 1.5, 1.0}, {0, 0, 1.5, 0.0}, {1, 2, 2.0, 0.5}, {1, 1, 1.0, 0.8}},
       {{1.0, 0.5}, {1.5, 1.0}, {1.5, 0.0}, {2.0, 0.5}, {1.0, 0.8}, {1.0, 0.5}},
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NSkvnfCLPoint*> v = Build(c.pts);
    for (NSkvnfCLPoint* p : v) {  // each point's mesh: the cell it ends, from its position
      const int yl = static_cast<int>(std::floor(p->clptS.pntS[0]));
      p->meshA[2].pthNo = yl;
      p->meshA[3].pthNo = yl + 1;
    }
    ASSERT_EQ(NSkvnHsiClsTL(ucr_, &line_, v.front(), v.back(), 1), 1);
    EXPECT_EQ(Chain(), c.want);
    const NSkvnfCLPoint* last = line_->clPntSP;
    while (last->nxtSP != nullptr) last = last->nxtSP;
    EXPECT_EQ(last->meshA[0].scnDir, c.closeDir);
    ASSERT_EQ(NSkvnFreTrsLn(line_), 0);
    line_ = nullptr;
  }
}

TEST_F(TraceCloseTest, ClosingRefusals) {
  std::vector<NSkvnfCLPoint*> v = Build({{1, 1, 1.0, 0.5}, {1, 1, 1.0, 1.5}});
  NSkvnfCLData* none = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnHsiClsTL(nullptr, &line_, v[0], v[1], 1), -1);
  EXPECT_EQ(NSkvnHsiClsTL(ucr_, nullptr, v[0], v[1], 1), -1);
  EXPECT_EQ(NSkvnHsiClsTL(ucr_, &none, v[0], v[1], 1), -1);
  EXPECT_EQ(NSkvnHsiClsTL(ucr_, &line_, nullptr, v[1], 1), -1);
  EXPECT_EQ(NSkvnHsiClsTL(ucr_, &line_, v[0], nullptr, 1), -1);
  EXPECT_EQ(NSkvnHsiClsTL(ucr_, &line_, v[0], v[1], 0), -1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\n[NSkvnHsiClsTL ERROR(-1)] Input Parameter\n"), std::string::npos);
  EXPECT_EQ(line_->numclp, 2);
#if defined(KORVAN_BM_FAULTS)
  testing::internal::CaptureStdout();
  BmFailNth(1);
  EXPECT_EQ(NSkvnHsiClsTL(ucr_, &line_, v[0], v[1], 1), -2);
  EXPECT_TRUE(BmFailFired());
  BmFailNth(0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("BmAllocArea() return NULL"),
            std::string::npos);
  EXPECT_EQ(Chain(), (XY{{1.0, 0.5}, {1.0, 1.5}}));
#endif
}

TEST_F(TraceCloseTest, SortBeginsAtTheGivenPoint) {
  // A closed square A B C D A.
  const std::vector<P> sq = {{1, 1, 1.0, 1.0}, {1, 2, 2.0, 1.0}, {1, 2, 2.0, 2.0},
                             {1, 1, 1.0, 2.0}, {1, 1, 1.0, 1.0}};
  struct Case {
    const char* name;
    int from;  // index of the new first point
    XY want;
  };
  const Case cases[] = {
      {"AlreadyFirst", 0, {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}},
      {"Second", 1, {{2, 1}, {2, 2}, {1, 2}, {1, 1}, {2, 1}}},
      {"Middle", 2, {{2, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 2}}},
      {"Last", 4, {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NSkvnfCLPoint*> v = Build(sq);
    ASSERT_EQ(NSkvnSrtTrsLn(&line_, v[c.from]), 0);
    EXPECT_EQ(line_->clPntSP, v[c.from]);
    EXPECT_EQ(Chain(), c.want);
    int n = 0;
    for (const NSkvnfCLPoint* p = line_->clPntSP; p != nullptr; p = p->nxtSP) {
      EXPECT_EQ(p->no, ++n);
    }
    EXPECT_EQ(line_->numclp, 5);
    ASSERT_EQ(NSkvnFreTrsLn(line_), 0);
    line_ = nullptr;
  }
}

TEST_F(TraceCloseTest, SortRefusals) {
  NSkvnxCLNo = 9;
  std::vector<NSkvnfCLPoint*> one = Build({{1, 1, 1.0, 1.0}});
  NSkvnfCLPoint* stray = Make({1, 1, 3.0, 3.0});
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnSrtTrsLn(&line_, one[0]), -1);
  EXPECT_EQ(NSkvnSrtTrsLn(nullptr, one[0]), -1);
  EXPECT_EQ(NSkvnSrtTrsLn(&line_, nullptr), -1);
  NSkvnfCLPoint* cur = one[0];
  NSkvnfCLPoint* second = Make({1, 2, 2.0, 1.0});
  ASSERT_EQ(NSkvnAddTrpCL(5, &line_, 1, &cur, second), 0);
  EXPECT_EQ(NSkvnSrtTrsLn(&line_, stray), -1);  // not a point of the line
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\n[NSkvnSrtTrsLn ERROR] in NSkvnSrtTrsLn(): 0 [ CL No. 9 ]\n"),
            std::string::npos);
  EXPECT_EQ(Chain(), (XY{{1, 1}, {2, 1}}));
  BmFreeArea(stray);
}

}  // namespace
