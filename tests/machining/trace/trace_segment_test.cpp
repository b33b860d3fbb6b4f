// Meshes and classes of trace segments, traced range ends of a block of
// meshes, and the choice among candidates of a trace step.
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "base/bm.h"
#include "machining/trace/crossing_internal.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "tests/machining/trace/trace_grid_fixture.h"
#include "tests/support/bm_held.h"

namespace {

using trstest::kTol;

// A CL point at (x, y) on scan line no of direction dir (7: on none).
NSkvnfCLPoint Pt(double x, double y, int dir = 7, int no = 0) {
  NSkvnfCLPoint p{};
  p.scnInfS = NSkvnfScnInf{no, static_cast<std::uint8_t>(dir), 0, 0.0};
  p.clptS.pntS[0] = x;
  p.clptS.pntS[1] = y;
  return p;
}

class TraceSegmentTest : public trstest::GridTest {};

TEST_F(TraceSegmentTest, ClassesAndMeshesOfSegments) {
  struct Case {
    const char* name;
    NSkvnfCLPoint st, ed;
    int cls;
    std::array<int, 4> mesh;
  } cases[] = {
      {"from x line 4 into the mesh above", Pt(2.3, 4, 1, 4), Pt(2.6, 4.5), 0, {4, 5, 2, 3}},
      {"0.6 pitch above line 4, far from 5", Pt(2.3, 4.6), Pt(2.5, 4.2), 0, {4, 5, 2, 3}},
      {"along x line 4", Pt(2.3, 4, 1, 4), Pt(2.6, 4, 1, 4), 4, {4, 5, 2, 3}},
      {"along x line 4, end just below it", Pt(2.3, 4, 1, 4), Pt(2.6, 3.999, 7), 0, {3, 4, 2, 3}},
      {"points 0.5 DISTANCE apart", Pt(2.3, 4.3), Pt(2.303, 4.304), 1, {4, 5, 2, 3}},
      {"over two meshes", Pt(2.3, 4.3), Pt(3.6, 4.3), 2, {4, 5, 2, 4}},
      {"same grid crossing, off the lines by more than 1e-6", Pt(2.003, 4.002), Pt(2.001, 3.998),
       3, {3, 4, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnfCLPoint st = c.st, ed = c.ed;
    NSkvnfSrhMesh m;
    EXPECT_EQ(NSkvnSetMshSA(0, &st, &ed, nullptr, kTol, &m), c.cls);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(m.scnInfA[k].pthNo, c.mesh[k]) << k;
      EXPECT_EQ(m.scnInfA[k].scnDir, k < 2 ? 1 : 3);
      EXPECT_DOUBLE_EQ(m.scnInfA[k].pthPos, c.mesh[k]);
      EXPECT_EQ(m.scnInfA[k].mltFlg, 0);
    }
  }
  NSkvnfCLPoint a = Pt(0, 0), b = Pt(1, 1);
  NSkvnfSrhMesh m;
  EXPECT_EQ(NSkvnSetMshSA(2, &a, &b, ucr_, kTol, &m), -1);
  EXPECT_EQ(NSkvnSetMshSA(1, &a, &b, nullptr, kTol, &m), -1);
}

TEST_F(TraceSegmentTest, TracedEndsOfABlockAndExistFlags) {
  // Cell x lines 4..5, y lines 2..3.
  NSkvnfScnRng* r1 = Add(0, 4, 2.2, 2.7, 2, 2);  // both ends in the cell
  NSkvnfScnRng* r2 = Add(1, 3, 4.3, 4.8, 2, 2);  // on the right side
  NSkvnfScnRng* r3 = Add(0, 5, 0.5, 1.5, 2, 2);  // left of the cell
  Add(0, 6, 2.2, 2.7, 2, 2)->clpStS.trcFlg = 1;  // above the block
  r1->clpStS.trcFlg = r1->clpEdS.trcFlg = 1;
  r2->clpStS.trcFlg = 1;                          // its end is untraced
  r3->clpEdS.trcFlg = 1;
  NSkvnfCLPoint own = PointAt(0, 4, r1->clpStS);  // point A stands for r1's start
  const int cell[4] = {4, 5, 2, 3};
  int n = -1;
  NSkvnfCLPtInf* ary = nullptr;
  ASSERT_EQ(NSkvnGetTrsPT(ucr_, cell, &own, nullptr, kTol, &n, &ary), 0);
  std::vector<std::array<double, 2>> got;
  for (int i = 0; i < n; ++i) got.push_back({ary[i].pntS[0], ary[i].pntS[1]});
  const std::vector<std::array<double, 2>> want = {{2.7, 4}, {3, 4.3}};
  EXPECT_EQ(got, want);
  BmFreeArea(ary);
  const int notBox[4] = {5, 4, 2, 3};
  EXPECT_EQ(NSkvnGetTrsPT(ucr_, notBox, nullptr, nullptr, kTol, &n, &ary), 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(NSkvnGetTrsPT(ucr_, cell, nullptr, nullptr, 1.0, &n, &ary), -4);
  // Exist flags in mode 1: the traced end of this line and of another line
  // on the lower x side, of another line on the right side.
  NSkvnfCLPoint onLow = PointAt(0, 4, r1->clpEdS), onRight = PointAt(1, 3, r2->clpStS);
  r1->clpEdS.trsPntSP = &onLow;
  r1->clpEdS.lin = 7;
  r2->clpStS.trsPntSP = &onRight;
  r2->clpStS.lin = 8;
  NSkvnfCLPoint st = Pt(2.4, 4.5), ed = Pt(2.6, 4.6);
  st.clptS.lin = 7;
  NSkvnfSrhMesh m;
  ASSERT_EQ(NSkvnSetMshSA(1, &st, &ed, ucr_, kTol, &m), 0);
  EXPECT_EQ(m.scnInfA[0].mltFlg, 1);
  EXPECT_EQ(m.scnInfA[1].mltFlg, 0);
  EXPECT_EQ(m.scnInfA[2].mltFlg, 0);
  EXPECT_EQ(m.scnInfA[3].mltFlg, 2);
  // A point of a line of the reverse direction byte (4) still names its side.
  onRight.scnInfS.scnDir = 4;
  ASSERT_EQ(NSkvnSetMshSA(1, &st, &ed, ucr_, kTol, &m), 0);
  EXPECT_EQ(m.scnInfA[3].mltFlg, 2);
  onRight.scnInfS.scnDir = 3;
  st.clptS.lin = 8;
  r1->clpEdS.lin = 7;
  r1->clpStS.trsPntSP = &onLow;  // a second end on the lower side, other line
  r1->clpStS.lin = 8;
  ASSERT_EQ(NSkvnSetMshSA(1, &st, &ed, ucr_, kTol, &m), 0);
  EXPECT_EQ(m.scnInfA[0].mltFlg, 3);
  EXPECT_EQ(m.scnInfA[3].mltFlg, 1);
}

// The traced ends of lines 4 and 5 that the search over the cell's
// block collects, by the walk over every range of each line from its first:
// a deleted range is passed, the first range starting beyond the block
// stops the line, one ending before it is passed.
std::vector<std::array<double, 2>> TracedEndsByWalk(NSkvnfUnCutRegion* ucr, int x0, int x1) {
  const double lo = x0 - kTol, hi = x1 + kTol;
  std::vector<std::array<double, 2>> got;
  for (int no = 4; no <= 5; ++no) {
    const NSkvnfUnCutRng& l = ucr->xScnSP[no];
    for (int i = 0; i < l.numRng; ++i) {
      const NSkvnfScnRng& r = l.rngSP[i];
      if (r.type == NSkvncRngDel) continue;
      if (hi < r.clpStS.pntS[0]) break;
      if (r.clpEdS.pntS[0] < lo) continue;
      const double a = r.clpStS.pntS[0], b = r.clpEdS.pntS[0];
      if (r.clpStS.trcFlg == 1 && a > lo) got.push_back({a, 1.0 * no});
      if (r.clpEdS.trcFlg == 1 && b < hi) got.push_back({b, 1.0 * no});
    }
  }
  return got;
}

TEST_F(TraceSegmentTest, TracedEndsFoundFromWhereTheLineCanHoldThem) {
  // Lines 4 and 5 with 48 ranges each, far more than a line is walked from
  // its first for: ranges one pitch apart with every other end traced;
  // deleted ranges at any place; an end that is no number; a range back
  // in the line; a range reaching over ten pitches; a start that is no
  // number.
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  for (int no = 4; no <= 5; ++no) {
    for (int k = 0; k < 48; ++k) {
      const double a = k + 0.2 + 0.1 * (no - 4), b = a + 0.5;
      NSkvnfScnRng* r = Add(0, no, a, b, 2, 2);
      r->clpStS.trcFlg = (k + no) % 2;
      r->clpEdS.trcFlg = (k + no + k / 3) % 2;
      if (k % 7 == 3) {
        r->type = NSkvncRngDel;
        r->clpStS.pntS[0] = k % 2 == 0 ? 1.0e6 : -1.0e6;
        r->clpEdS.pntS[0] = kNan;
      }
      if (no == 4 && k == 12) r->clpEdS.pntS[0] = kNan;
      if (no == 4 && k == 30) r->clpStS.pntS[0] = r->clpEdS.pntS[0] = 5.3;
      if (no == 5 && k == 20) r->clpEdS.pntS[0] = 31.0;
      if (no == 5 && k == 40) r->clpStS.pntS[0] = kNan;
    }
  }
  trsx::RangeSkip skip;
  skip.ucr = ucr_;
  for (int x0 = -2; x0 <= 50; ++x0) {
    for (int w = 1; w <= 3; w += 2) {
      SCOPED_TRACE(testing::Message() << "block x " << x0 << " to " << x0 + w);
      const int cell[4] = {4, 5, x0, x0 + w};
      int n = -1;
      NSkvnfCLPtInf* ary = nullptr;
      ASSERT_EQ(trsx::GetTrsPT(ucr_, cell, nullptr, nullptr, kTol, &n, &ary, &skip), 0);
      std::vector<std::array<double, 2>> got;
      for (int i = 0; i < n; ++i) got.push_back({ary[i].pntS[0], ary[i].pntS[1]});
      if (ary != nullptr) BmFreeArea(ary);
      EXPECT_EQ(got, TracedEndsByWalk(ucr_, x0, x0 + w));
    }
  }
  trsx::FreeRangeSkip(&skip);
}

// Candidate lists: start, end, start, end along the line.
std::vector<NSkvnfCLPtInf> List(double y) {
  std::vector<NSkvnfCLPtInf> l(4);
  for (int i = 0; i < 4; ++i) {
    l[i].no = 10 + i / 2;
    l[i].type = 1 + i % 2;
    l[i].useFlg = 1;
    l[i].pntS[0] = 1.0 + 0.2 * i;
    l[i].pntS[1] = y;
  }
  return l;
}

TEST_F(TraceSegmentTest, SelectionSignsOfAnOrdinaryLastPoint) {
  struct Case {
    const char* name;
    int lastType;  // 1 range start, 2 range end
    int ownIdx, jdgIdx;
    int jdgDir, jdgNo;
    int lastNo;    // range of the last point
    int done;      // index marked done (-1 none)
    int want;
  } cases[] = {
      {"crossing, own 0 judged 2: low end", 1, 0, 2, 3, 2, 0, -1, 0},
      {"crossing, own 0 judged 3: high end", 1, 0, 3, 3, 3, 0, -1, 3},
      {"crossing, own 1 judged 2: high end", 1, 1, 2, 3, 2, 0, -1, 3},
      {"crossing, own 3 judged 1: low end", 1, 3, 1, 1, 4, 0, -1, 0},
      {"crossing, a range end reverses", 2, 0, 2, 3, 2, 0, -1, 3},
      {"parallel, own line and own range: high end", 1, 0, 1, 1, 4, 11, -1, 3},
      {"parallel, other line: low end", 1, 0, 1, 1, 5, 11, -1, 0},
      {"parallel, range end on own line and range: low end", 2, 0, 1, 1, 4, 11, -1, 0},
      {"done candidate passed over", 1, 0, 2, 3, 2, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NSkvnfCLPtInf> l = List(4.5);
    if (c.done >= 0) l[c.done].trcFlg = 1;
    NSkvnfCLPoint last = Pt(0.5, 4.0, 1, 4);
    last.clptS.type = c.lastType;
    last.clptS.no = c.lastNo;
    const double vec[3] = {1, 0, 0};
    int idx = -9;
    double cs = 0, dist = 0;
    const NSkvnfScnInf jdg{c.jdgNo, static_cast<std::uint8_t>(c.jdgDir), 0, 0.0};
    ASSERT_EQ(NSkvnSltTrsPT(&last, c.ownIdx, vec, jdg, c.jdgIdx, 4, l.data(), &idx, &cs, &dist), 0);
    EXPECT_EQ(idx, c.want);
    const double dx = l[c.want].pntS[0] - 0.5, dy = 0.5;
    EXPECT_NEAR(dist, std::hypot(dx, dy), 1e-12);
    EXPECT_NEAR(cs, dx / std::hypot(dx, dy), 1e-12);
  }
}

TEST_F(TraceSegmentTest, SelectionAroundAGridPointAndEmptyChoices) {
  std::vector<NSkvnfCLPtInf> l = List(4.0);
  NSkvnfCLPoint last = Pt(2.0, 4.0, 1, 4);
  last.clptS.koshi = 1;
  last.clptS.type = 1;
  const double vec[3] = {0, 1, 0};
  int idx = -9;
  double cs = 0, dist = 0;
  const NSkvnfScnInf own{4, 1, 0, 4.0};
  // Own x line judged in the mesh on its right (index 12): the last free end
  // whatever its type; on its left (index 5): the first.
  l[3].trcFlg = 1;
  ASSERT_EQ(NSkvnSltTrsPT(&last, 1, vec, own, 12, 4, l.data(), &idx, &cs, &dist), 0);
  EXPECT_EQ(idx, 2);
  ASSERT_EQ(NSkvnSltTrsPT(&last, 1, vec, own, 5, 4, l.data(), &idx, &cs, &dist), 0);
  EXPECT_EQ(idx, 0);
  // A candidate on the last point itself has no direction: cosine 0.
  l[2].pntS[0] = 2.0;
  ASSERT_EQ(NSkvnSltTrsPT(&last, 1, vec, own, 12, 4, l.data(), &idx, &cs, &dist), 0);
  EXPECT_EQ(idx, 2);
  EXPECT_EQ(dist, 0.0);
  EXPECT_EQ(cs, 0.0);
  // Nothing usable: 1 and no index.
  for (auto& e : l) e.useFlg = 0;
  EXPECT_EQ(NSkvnSltTrsPT(&last, 1, vec, own, 12, 4, l.data(), &idx, &cs, &dist), 1);
  EXPECT_EQ(idx, -1);
  EXPECT_EQ(NSkvnSltTrsPT(&last, 1, vec, own, 12, 0, nullptr, &idx, &cs, &dist), 1);
  EXPECT_EQ(NSkvnSltTrsPT(nullptr, 1, vec, own, 12, 4, l.data(), &idx, &cs, &dist), -1);
}

TEST_F(TraceSegmentTest, GridLinesWithFreeMeshesOnBothSidesAreSkipped) {
  struct Case {
    const char* name;
    std::vector<int> lines;  // lines holding one free candidate
    std::vector<int> skipped;
  } cases[] = {
      {"x line with free meshes left and right", {1, 12, 0, 13}, {1, 12}},
      {"other side only on the line not looked at", {1, 12, 0, 14}, {}},
      {"y line pair, others only on the lines not looked at", {3, 6, 0, 4}, {}},
      {"y line pair with free meshes", {3, 6, 2, 7}, {3, 6}},
      {"pair without candidates of its own is left alone", {0, 13}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<std::vector<NSkvnfCLPtInf>, 16> store;
    std::int32_t num[16] = {};
    NSkvnfCLPtInf* list[16] = {};
    for (int line : c.lines) {
      store[line].push_back(List(0)[0]);
      num[line] = 1;
      list[line] = store[line].data();
    }
    NSkvnfCLPoint last = Pt(2.0, 4.0, 1, 4);
    last.clptS.koshi = 1;
    NSkvnfSrhMesh srh[4] = {};
    std::int32_t skip[16] = {};
    ASSERT_EQ(NSkvnSltBstPr(&last, srh, num, list, nullptr, 0, skip, nullptr), 0);
    std::vector<int> got;
    for (int i = 0; i < 16; ++i) {
      if (skip[i] != 0) got.push_back(i);
    }
    EXPECT_EQ(got, c.skipped);
  }
}

TEST_F(TraceSegmentTest, ProgressFromAProposedPoint) {
  // Proposed point: the end of a range on x line 3 at (2.4, 3); the walk came
  // from below.
  NSkvnfScnRng* own = Add(0, 3, 1.3, 2.4, 2, 2);
  own->clpEdS.trcFlg = 1;
  NSkvnfCLPoint prop = PointAt(0, 3, own->clpEdS);
  NSkvnfCLPoint last = Pt(2.3, 2.5);
  NSkvnfSrhMesh mesh{};
  for (int k = 0; k < 4; ++k) {
    mesh.scnInfA[k] = NSkvnfScnInf{std::array<int, 4>{2, 3, 2, 3}[k], static_cast<std::uint8_t>(k < 2 ? 1 : 3), 0, 0.0};
  }
  int prog = -1;
  // A range on y line 2 whose start is a copy of the proposed point (within
  // 1e-5) and whose end (2, 3.5) is a real way on.
  NSkvnfScnRng* twin = Add(1, 2, 3.0, 3.5, 2, 2);
  twin->clpStS.pntS[0] = 2.4 + 1e-6;
  twin->clpStS.pntS[1] = 3.0;
  ASSERT_EQ(NSkvnChkTrsPr(ucr_, nullptr, &prop, &mesh, &last, &prog), 0);
  EXPECT_EQ(prog, 1);
  // With the end traced only the copy is left: no way on.
  twin->clpEdS.trcFlg = 1;
  ASSERT_EQ(NSkvnChkTrsPr(ucr_, nullptr, &prop, &mesh, &last, &prog), 0);
  EXPECT_EQ(prog, 0);
  // A real candidate on the upper x line.
  Add(0, 4, 2.2, 2.6, 2, 2);
  ASSERT_EQ(NSkvnChkTrsPr(ucr_, nullptr, &prop, &mesh, &last, &prog), 0);
  EXPECT_EQ(prog, 1);
  EXPECT_EQ(NSkvnChkTrsPr(nullptr, nullptr, &prop, &mesh, &last, &prog), -1);
}

// Every memory request of the progress check failed in turn: a failure
// status and the candidate lists gone; the call that no failure reaches
// finds the way on.
TEST_F(TraceSegmentTest, ProgressCheckWithoutMemory) {
  NSkvnfScnRng* own = Add(0, 3, 1.3, 2.4, 2, 2);
  own->clpEdS.trcFlg = 1;
  NSkvnfCLPoint prop = PointAt(0, 3, own->clpEdS);
  NSkvnfCLPoint last = Pt(2.3, 2.5);
  NSkvnfSrhMesh mesh{};
  for (int k = 0; k < 4; ++k) {
    mesh.scnInfA[k] = NSkvnfScnInf{std::array<int, 4>{2, 3, 2, 3}[k], static_cast<std::uint8_t>(k < 2 ? 1 : 3), 0, 0.0};
  }
  Add(0, 4, 2.2, 2.6, 2, 2);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  int failed = 0;
  for (std::int64_t k = 1;; ++k) {
    int prog = -1;
    ::testing::internal::CaptureStdout();
    BmFailNth(k);
    const NSkvnfSrhMesh at = mesh;
    const int st = NSkvnChkTrsPr(ucr_, nullptr, &prop, &mesh, &last, &prog);
    const bool fired = BmFailFired();
    BmFailNth(0);
    ::testing::internal::GetCapturedStdout();
    mesh = at;
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
    if (!fired) {
      EXPECT_EQ(st, 0);
      EXPECT_EQ(prog, 1);
      break;
    }
    ++failed;
    EXPECT_LT(st, 0) << "request " << k;
  }
  EXPECT_GT(failed, 0);
}

}  // namespace
