// Change points put back into trace lines: clipped range ends of the uncut
// region inserted as range points, boundary points under BOND_HOLD, the
// entry refusals and the tidying of a closed line's ends; change points
// without a clipping parameter, which try every segment of a long line,
// found by position as the walk over every segment finds them.
#include <cmath>
#include <vector>

#include "base/bm.h"
#include "machining/trace/crossing_internal.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "tests/machining/trace/trace_grid_fixture.h"

namespace {

class ChangePointTest : public trstest::GridTest {
 protected:
  void TearDown() override {
    FreeHeapLine(&line_);
    GridTest::TearDown();
  }
  // A point at (x, y) on x line n (fam 0) or y line m (fam 1).
  static NSkvnfCLPoint At(double x, double y, int fam, int no) {
    NSkvnfCLPoint p{};
    p.scnInfS = NSkvnfScnInf{no, static_cast<std::uint8_t>(fam == 0 ? 1 : 3), 0,
                             static_cast<double>(no)};
    p.scnInf2S = NSkvnfScnInf{0, 7, 0, -1.0e9};
    p.clptS.pntS[0] = x;
    p.clptS.pntS[1] = y;
    p.clptS.type = 1;
    return p;
  }
  // Heap points linked into the line under test.
  NSkvnfCLData* Make(const std::vector<NSkvnfCLPoint>& pts, int closed) {
    FreeHeapLine(&line_);
    line_ = HeapLine(pts, closed, 3);
    return &line_;
  }
  std::vector<const NSkvnfCLPoint*> Chain() const {
    std::vector<const NSkvnfCLPoint*> v;
    for (const NSkvnfCLPoint* p = line_.clPntSP; p != nullptr; p = p->nxtSP) v.push_back(p);
    return v;
  }
  // A diamond in the cell x 2..3, y 2..3, closed.
  NSkvnfCLData* Diamond() {
    return Make({At(2.5, 2.0, 0, 2), At(3.0, 2.5, 1, 3), At(2.5, 3.0, 0, 3), At(2.0, 2.5, 1, 2),
                 At(2.5, 2.0, 0, 2)},
                1);
  }
  NSkvnfCLData line_{};
};

TEST_F(ChangePointTest, RegionChangePointIsInsertedWhereTheLinePassesBy) {
  ClearRanges();
  // A range on x line 3 whose clipped start at x = 2.8 a clip CL moved and
  // no line took; its clipped end is an ordinary end.
  Add(0, 3, 2.8, 3.5, 2, 0);
  NSkvnfCLPtInf* h = &Line(0, 3)->rngSP[0].clpStS;
  NSkvnfCLData* t = Diamond();
  ASSERT_EQ(NSkvnInsBnd01(1, nullptr, ucr_, t), 0);
  const auto c = Chain();
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(t->numclp, 6);
  // Between (3, 2.5) and (2.5, 3): the segment that passes by it.
  const NSkvnfCLPoint* P = c[2];
  EXPECT_DOUBLE_EQ(P->clptS.pntS[0], 2.8);
  EXPECT_DOUBLE_EQ(P->clptS.pntS[1], 3.0);
  EXPECT_EQ(P->clptS.type, 1);
  EXPECT_EQ(P->scnInfS.pthNo, 3);
  EXPECT_EQ(P->scnInfS.scnDir, 1);
  EXPECT_DOUBLE_EQ(P->scnInfS.pthPos, 3.0);
  EXPECT_EQ(h->trcFlg, 1);
  EXPECT_EQ(h->lin, 3);
  EXPECT_EQ(h->trsPntSP, P);
  for (std::size_t i = 0; i < c.size(); ++i) {
    EXPECT_EQ(c[i]->no, static_cast<int>(i) + 1);
    EXPECT_EQ(c[i]->clptS.trcIdx, static_cast<int>(i) + 1);
  }
  // Taken now: a second call changes nothing.
  ASSERT_EQ(NSkvnInsBnd01(1, nullptr, ucr_, t), 0);
  EXPECT_EQ(t->numclp, 6);
}

TEST_F(ChangePointTest, EntryRefusals) {
  ClearRanges();
  NSkvnfCLData* t = Diamond();
  NSkvnfBndLine bnd{0, nullptr};
  const int bondHold = NSkvnxBondHold;
  struct Case {
    const char* name;
    int opMode;
    NSkvnfBndLine* bnd;
    bool region;
    int bond;
    int st;
  } cases[] = {
      {"unknown mode", 2, nullptr, true, 1, -1},
      {"boundary lines in mode 1", 1, &bnd, true, 1, -2},
      {"BOND_HOLD off in mode 0", 0, nullptr, true, 0, 0},
      {"no boundary lines in mode 0", 0, nullptr, true, 1, -2},
      {"an empty boundary-line list", 0, &bnd, true, 1, 0},
      {"no region", 1, nullptr, false, 1, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnxBondHold = c.bond;
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnInsBnd01(c.opMode, c.bnd, c.region ? ucr_ : nullptr, t), c.st);
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.st < 0) {
      EXPECT_EQ(out, "\n[NSkvnInsBnd01 ERROR(" + std::to_string(c.st) + ")] Input Parameter\n");
    }
    EXPECT_EQ(t->numclp, 5);
  }
  NSkvnxBondHold = bondHold;
  NSkvnfCLData* one = Make({At(2.5, 2.0, 0, 2)}, 0);
  EXPECT_EQ(NSkvnInsBnd01(1, nullptr, ucr_, one), 0);
  EXPECT_EQ(one->numclp, 1);
}

TEST_F(ChangePointTest, BoundaryPointsUnderBondHold) {
  ClearRanges();
  const int bondHold = NSkvnxBondHold;
  NSkvnxBondHold = 1;
  // A boundary line whose clipped start at (2.8, 3.0) is a change point.
  NSkvnfScnRng rng{};
  rng.clpStS.clip = 2;
  rng.clpStS.pntS[0] = 2.8;
  rng.clpStS.pntS[1] = 3.0;
  rng.clpEdS.clip = 0;
  NSkvnfUnCutRng bl{};
  bl.numRng = 1;
  bl.rngSP = &rng;
  NSkvnfBndLine bnd{1, &bl};
  int num = -1;
  NSkvnfHekPnt* ary = nullptr;
  ASSERT_EQ(NSkvnSrhHekPT(&bnd, &num, &ary), 0);
  ASSERT_EQ(num, 1);
  EXPECT_EQ(ary[0].no, 0);
  EXPECT_EQ(ary[0].sub, 0);
  EXPECT_EQ(ary[0].kind, 0);
  EXPECT_EQ(ary[0].endSP, &rng.clpStS);
  BmFreeArea(ary);

  // A boundary point of the line already stands within LINE_MIN of it: the
  // change point counts as taken and nothing is inserted.
  NSkvnfCLPoint b9 = At(2.8, 3.0, 0, 3);
  b9.clptS.type = 9;
  NSkvnfCLData* t = Make({At(2.5, 2.0, 0, 2), At(3.0, 2.5, 1, 3), b9, At(2.5, 3.0, 0, 3),
                          At(2.0, 2.5, 1, 2), At(2.5, 2.0, 0, 2)},
                         1);
  ASSERT_EQ(NSkvnInsBnd01(0, &bnd, ucr_, t), 0);
  EXPECT_EQ(t->numclp, 6);
  EXPECT_EQ(rng.clpStS.trcFlg, 1);

  // A closed line whose second point is a boundary point next to its first:
  // the line then starts and ends on that boundary point.
  rng.clpStS.trcFlg = 1;  // no change points left
  NSkvnfCLPoint near9 = At(2.504, 2.0, 0, 2);
  near9.clptS.type = 9;
  t = Make({At(2.5, 2.0, 0, 2), near9, At(3.0, 2.5, 1, 3), At(2.5, 3.0, 0, 3), At(2.0, 2.5, 1, 2),
            At(2.5, 2.0, 0, 2)},
           1);
  ASSERT_EQ(NSkvnInsBnd01(0, &bnd, ucr_, t), 0);
  const auto c = Chain();
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(t->numclp, 6);
  EXPECT_EQ(c.front()->clptS.type, 9);
  EXPECT_EQ(c.back()->clptS.type, 9);
  EXPECT_DOUBLE_EQ(c.back()->clptS.pntS[0], 2.504);
  NSkvnxBondHold = bondHold;
}

// The change points kept over the lines of one repair step: the points
// put into each line, and the range ends they take, are those of collecting
// them again for every line. Two lines pass the same change point (the
// first takes it, the second must not), a third passes another, and a far
// change point is taken by none.
TEST_F(ChangePointTest, KeptChangePointsGiveWhatCollectingThemPerLineGives) {
  auto diamond = [](double x0, int clno) {
    return HeapLine({At(x0 + 0.5, 2.0, 0, 2), At(x0 + 1.0, 2.5, 1, static_cast<int>(x0) + 1),
                     At(x0 + 0.5, 3.0, 0, 3), At(x0, 2.5, 1, static_cast<int>(x0)),
                     At(x0 + 0.5, 2.0, 0, 2)},
                    1, clno);
  };
  struct Point {
    double x, y;
    int type;
    bool operator==(const Point&) const = default;
  };
  struct End {
    int trcFlg, lin, line, at;  // the point on it: line index and place, -1 none
    bool operator==(const End&) const = default;
  };
  struct Result {
    std::vector<std::vector<Point>> lines;
    std::vector<End> ends;
  };
  auto run = [&](bool kept) {
    ClearRanges();
    Add(0, 3, 2.8, 3.5, 2, 0);  // by the first and the third line
    Add(0, 3, 4.8, 4.9, 2, 0);  // by the second
    Add(0, 6, 6.2, 6.6, 2, 2);  // far from all
    Add(1, 5, 0.5, 0.7, 1, 0);  // not moved by a clipping
    NSkvnfCLData lines[3] = {diamond(2.0, 3), diamond(4.0, 4), diamond(2.0, 5)};
    trsx::HekKeep keep;
    for (NSkvnfCLData& t : lines) {
      EXPECT_EQ(kept ? trsx::InsBnd01(1, nullptr, ucr_, &t, &keep)
                     : NSkvnInsBnd01(1, nullptr, ucr_, &t),
                0);
    }
    trsx::FreeHekKeep(&keep);
    Result r;
    for (const NSkvnfCLData& t : lines) {
      std::vector<Point>& v = r.lines.emplace_back();
      for (const NSkvnfCLPoint* p = t.clPntSP; p != nullptr; p = p->nxtSP)
        v.push_back({p->clptS.pntS[0], p->clptS.pntS[1], p->clptS.type});
    }
    auto where = [&](const NSkvnfCLPoint* q, int* li, int* at) {
      *li = *at = -1;
      for (int k = 0; k < 3; ++k) {
        int i = 0;
        for (const NSkvnfCLPoint* p = lines[k].clPntSP; p != nullptr; p = p->nxtSP, ++i) {
          if (p == q) *li = k, *at = i;
        }
      }
    };
    for (auto [fam, no] : {std::pair{0, 3}, std::pair{0, 6}, std::pair{1, 5}}) {
      const NSkvnfUnCutRng* l = Line(fam, no);
      for (int j = 0; j < l->numRng; ++j) {
        for (const NSkvnfCLPtInf* e : {&l->rngSP[j].clpStS, &l->rngSP[j].clpEdS}) {
          End x{e->trcFlg, e->lin, -1, -1};
          where(e->trsPntSP, &x.line, &x.at);
          r.ends.push_back(x);
        }
      }
    }
    for (NSkvnfCLData& t : lines) FreeHeapLine(&t);
    return r;
  };
  const Result plain = run(false);
  const Result kept = run(true);
  ASSERT_EQ(plain.lines.size(), 3u);
  EXPECT_EQ(plain.lines[0].size(), 6u);
  EXPECT_EQ(plain.lines[1].size(), 6u);
  EXPECT_EQ(plain.lines[2].size(), 5u);
  EXPECT_TRUE(kept.lines == plain.lines);
  EXPECT_TRUE(kept.ends == plain.ends);
}

// A long open line that winds across the x lines, and change points
// without a clipping parameter (which try every segment of the line) near
// where it crosses them: the points put in, and where, are those of the
// walk over every segment. That walk is taken for the same line counted
// one point long, whose segments the search by position does not claim to
// know (trying one segment more ends at the line's end all the same).
TEST_F(ChangePointTest, UnclippedChangePointsFindTheSegmentsOfTheWalkOverEverySegment) {
  // The line's points where the curve x = 0.3 + 6.4 u, y = 3.5 + 3.2 sin(60 u)
  // crosses the x lines, in order.
  std::vector<NSkvnfCLPoint> pts;
  const int steps = 200000;
  double py = 3.5;
  for (int i = 1; i <= steps; ++i) {
    const double u = static_cast<double>(i) / steps;
    const double y = 3.5 + 3.2 * std::sin(60.0 * u);
    for (int n = 1; n <= 6; ++n) {
      if ((py < n) != (y < n)) pts.push_back(At(0.3 + 6.4 * u, n, 0, n));
    }
    py = y;
  }
  ASSERT_GT(pts.size(), 100u);
  // Change points beside every seventh crossing, a little along its line.
  std::vector<std::vector<double>> where;  // x line, x of the change point
  for (std::size_t i = 3; i < pts.size(); i += 7) {
    where.push_back({pts[i].clptS.pntS[1], pts[i].clptS.pntS[0] + (i % 2 == 0 ? 0.04 : -0.07)});
  }
  auto place = [&]() {
    ClearRanges();
    for (const auto& w : where) {
      NSkvnfScnRng* r = Add(0, static_cast<int>(w[0]), w[1], w[1] + 0.2, 2, 0);
      r->clpStS.clippar = 1.0e9;  // no clipping parameter
      r->clpStS.clipCLNo = 0;
    }
  };
  struct Point {
    double x, y;
    int type;
  };
  auto run = [&](int extra) {
    place();
    NSkvnfCLData* t = Make(pts, 0);
    t->numclp += extra;
    EXPECT_EQ(NSkvnInsBnd01(1, nullptr, ucr_, t), 0);
    std::vector<Point> out;
    for (const NSkvnfCLPoint* p : Chain()) out.push_back({p->clptS.pntS[0], p->clptS.pntS[1], p->clptS.type});
    return out;
  };
  const std::vector<Point> byPos = run(0);
  const std::vector<Point> every = run(1);
  ASSERT_EQ(byPos.size(), every.size());
  EXPECT_GT(byPos.size(), pts.size() + 3);  // some went in
  for (std::size_t i = 0; i < every.size(); ++i) {
    EXPECT_EQ(byPos[i].x, every[i].x) << i;
    EXPECT_EQ(byPos[i].y, every[i].y) << i;
    EXPECT_EQ(byPos[i].type, every[i].type) << i;
  }
}

}  // namespace

