// The repair of the trace lines of a level: its refusals, and a run over a
// closed line whose steps all leave one cell or run along a scan line (so
// that no step asks for a mesh correction): the meshes and folded flags of
// every point are those of its incoming segment, and no range end keeps
// the link the repair made.
#include <array>
#include <vector>

#include "base/bm.h"
#include "tests/machining/polygon_reference.h"
#include "tests/machining/trace_grid_fixture.h"
#include "tests/machining/trace_walk_fixture.h"

namespace {

class TraceRepairTest : public trstest::GridTest {
 protected:
  void TearDown() override {
    FreeHeapLine(&line_);
    GridTest::TearDown();
  }
  // A closed rectangle on x lines 2 and 4: (2.5, 2) to (4.5, 2) along line
  // 2, up to (4.5, 4), back along line 4 to (2.5, 4), down to the start;
  // its corners are the ends of one range on each line.
  NSkvnfCLData* Rectangle() {
    ClearRanges();
    Add(0, 2, 2.5, 4.5, 2, 2);
    Add(0, 4, 2.5, 4.5, 2, 2);
    NSkvnfScnRng& lo = Line(0, 2)->rngSP[0];
    NSkvnfScnRng& hi = Line(0, 4)->rngSP[0];
    for (NSkvnfCLPtInf* e : {&lo.clpStS, &lo.clpEdS, &hi.clpStS, &hi.clpEdS}) {
      e->trcFlg = 1;
      e->lin = 6;
    }
    line_ = HeapLine({PointAt(0, 2, lo.clpStS), PointAt(0, 2, lo.clpEdS), PointAt(0, 4, hi.clpEdS),
                      PointAt(0, 4, hi.clpStS), PointAt(0, 2, lo.clpStS)},
                     1, 6);
    return &line_;
  }
  NSkvnfCLData line_{};
};

TEST_F(TraceRepairTest, Refusals) {
  NSkvnfCLData* t = Rectangle();
  int num = 1;
  NSkvnfCLData* first = t;
  int zero = 0;
  NSplbfPthPts pth{};
  NSkvnfCLInfHed inf{};
  const int bond = NSkvnxBondHold;
  struct Case {
    const char* name;
    int mode;
    bool path, info, region, bondHold;
    int* numP;
    int st;
  } cases[] = {
      {"an unknown run mode", 2, true, true, true, false, &num, -1},
      {"no region", 1, true, true, false, false, &num, -2},
      {"no line", 1, true, true, true, false, &zero, -2},
      {"run mode 0 without a boundary path", 0, false, true, true, false, &num, -3},
      {"run mode 0 without a CL info list", 0, true, false, true, false, &num, -4},
      {"BOND_HOLD without its list", 1, true, true, true, true, &num, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnxBondHold = c.bondHold ? 1 : 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnRepTrsLN(c.mode, c.path ? &pth : nullptr, c.info ? &inf : nullptr,
                            c.region ? ucr_ : nullptr, nullptr, c.numP, &first),
              c.st);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n[NSkvnRepTrsLN ERROR(" + std::to_string(c.st) + ")] Input Parameter\n");
  }
  NSkvnxBondHold = bond;
  EXPECT_EQ(first, t);
  EXPECT_EQ(t->numclp, 5);
}

TEST_F(TraceRepairTest, LineWithoutCellStepsKeepsItsShapeAndLosesItsLinks) {
  NSkvnfCLData* t = Rectangle();
  const int bond = NSkvnxBondHold;
  NSkvnxBondHold = 0;
  int num = 1;
  NSkvnfCLData* first = t;
  ASSERT_EQ(NSkvnRepTrsLN(1, nullptr, nullptr, ucr_, nullptr, &num, &first), 0);
  NSkvnxBondHold = bond;
  ASSERT_EQ(num, 1);
  ASSERT_EQ(first, t);
  ASSERT_EQ(t->numclp, 5);
  const double want[5][2] = {{2.5, 2}, {4.5, 2}, {4.5, 4}, {2.5, 4}, {2.5, 2}};
  int i = 0;
  for (const NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP, ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(p->clptS.pntS[0], want[i][0]);
    EXPECT_DOUBLE_EQ(p->clptS.pntS[1], want[i][1]);
    if (p->preSP == nullptr) continue;
    // The mesh of the incoming segment, worked out again here, with the
    // union of its side flags in the first side.
    NSkvnfCLPoint a = *p->preSP, b = *p;
    NSkvnfSrhMesh m{};
    ASSERT_GE(NSkvnSetMshSA(1, &a, &b, ucr_, NSkvnxKoshiTol, &m), 0);
    std::uint8_t u = 0;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(p->meshA[k].pthNo, m.scnInfA[k].pthNo) << k;
      u |= m.scnInfA[k].mltFlg;
    }
    EXPECT_EQ(p->meshA[0].mltFlg, u);
  }
  for (int no : {2, 4}) {
    const NSkvnfScnRng& r = Line(0, no)->rngSP[0];
    EXPECT_EQ(r.clpStS.trsPntSP, nullptr);
    EXPECT_EQ(r.clpEdS.trsPntSP, nullptr);
  }
}

// The lines the walk makes over concentric rings and over a pocket with
// two islands, repaired as one level: every line stays closed, no segment
// of any line crosses another (plain intersection over all pairs), and the
// count of points does not fall.
TEST_F(TraceRepairTest, WalkedLevelsStayFreeOfCrossings) {
  struct Case {
    const char* name;
    int n;
    walktest::Shape shape;
  } cases[] = {
      {"five rings", 24, walktest::Rings(24, 5)},
      {"a pocket with two islands", 20,
       {{2.5, 2.5, 17.5, 17.5}, {5.5, 5.5, 8.5, 14.5}, {11.5, 5.5, 14.5, 14.5}}},
  };
  const double pitch2 = NSkvnxScnPth2;
  const int bond = NSkvnxBondHold;
  NSkvnxScnPth2 = 1.0;
  NSkvnxBondHold = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scn_ = NSscnfCtPnSet{{0.0, 0.0}, 1.0, {c.n, c.n}};
    ASSERT_EQ(NSkvnFreUcr00(ucr_), 0);
    ucr_ = nullptr;
    const std::int32_t nos[2] = {0, c.n - 1};
    ASSERT_EQ(NSkvnMakUcr00(1, nos, nos, &ucr_), 0);
    walktest::LayShape(ucr_, c.n, c.shape);
    NSkvnfCLData* first = nullptr;
    NSkvnfCLData* last = nullptr;
    int num = 0, before = 0;
    for (int k = 1; k < 200; ++k) {
      NSkvnxCLNo = k;
      NSkvnfCLData* trs = nullptr;
      char more = 0;
      ASSERT_EQ(NSkvnTrsScnPT(k, 0.0, 0.0, 0.0, ucr_, nullptr, nullptr, &more, &trs, nullptr), 0);
      if (trs == nullptr) break;
      trs->preSP = last;
      if (last != nullptr) last->nxtSP = trs;
      if (first == nullptr) first = trs;
      last = trs;
      ++num;
      before += trs->numclp;
    }
    ASSERT_GT(num, 1);
    ASSERT_EQ(NSkvnRepTrsLN(1, nullptr, nullptr, ucr_, nullptr, &num, &first), 0);
    std::vector<std::vector<std::array<double, 2>>> lines;
    int after = 0;
    for (NSkvnfCLData* t = first; t != nullptr; t = t->nxtSP) {
      EXPECT_EQ(t->clsflg, 1);
      std::vector<std::array<double, 2>> v;
      for (const NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP) {
        v.push_back({p->clptS.pntS[0], p->clptS.pntS[1]});
      }
      after += static_cast<int>(v.size());
      lines.push_back(v);
    }
    EXPECT_EQ(static_cast<int>(lines.size()), num);
    EXPECT_GE(after, before);
    int crossings = 0;
    for (std::size_t a = 0; a < lines.size(); ++a) {
      for (std::size_t b = a; b < lines.size(); ++b) {
        const auto& la = lines[a];
        const auto& lb = lines[b];
        for (std::size_t i = 0; i + 1 < la.size(); ++i) {
          for (std::size_t j = a == b ? i + 2 : 0; j + 1 < lb.size(); ++j) {
            if (a == b && i == 0 && j + 2 == lb.size()) continue;  // the closing point
            crossings += polyref::Crosses(la[i].data(), la[i + 1].data(), lb[j].data(), lb[j + 1].data());
          }
        }
      }
    }
    EXPECT_EQ(crossings, 0);
    for (NSkvnfCLData* t = first; t != nullptr;) {
      NSkvnfCLData* nx = t->nxtSP;
      NSkvnFreTrsLn(t);
      t = nx;
    }
  }
  NSkvnxScnPth2 = pitch2;
  NSkvnxBondHold = bond;
}

}  // namespace
