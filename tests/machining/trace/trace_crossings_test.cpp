// Crossing tests of trace segments in one mesh against plain XY segment
// intersection, the node block of two stretches meeting at a grid node, the
// untangling of a self-crossing line, the deletion of touching points, and
// the island and side judgements of trace lines.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "base/bm.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "tests/machining/support/scan_model_fixture.h"
#include "tests/machining/support/polygon_reference.h"
#include "tests/machining/trace/trace_grid_fixture.h"
#include "tests/support/dbg_path_reader.h"
#include "tests/support/snap_capture.h"
#include "run/nskvn_run.h"

namespace {

using trstest::kDist;

// Sides of the cell x lines 2..3, y lines 4..5: 0 y = 2, 1 y = 3, 2 x = 4,
// 3 x = 5. A point on side s at position t along it (x on an x line, y on a
// y line), parameter t along its scan line, block 0.
constexpr int kX0 = 4, kY0 = 2;
NSkvnfCLPoint OnSide(int side, double t, double z = 0.0) {
  NSkvnfCLPoint p{};
  const bool xLine = side < 2;
  const int no = xLine ? kY0 + side : kX0 + side - 2;
  p.scnInfS = NSkvnfScnInf{no, static_cast<std::uint8_t>(xLine ? 1 : 3), 0, static_cast<double>(no)};
  p.scnInf2S = NSkvnfScnInf{0, 7, 0, -1.0e9};
  p.clptS.scnBlk = 0;
  p.clptS.par = t;
  p.clptS.pntS[0] = xLine ? t : no;
  p.clptS.pntS[1] = xLine ? no : t;
  p.clptS.pntS[2] = z;
  return p;
}
NSkvnfSrhMesh Cell() {
  NSkvnfSrhMesh m{};
  m.scnInfA[0] = NSkvnfScnInf{kY0, 1, 0, kY0};
  m.scnInfA[1] = NSkvnfScnInf{kY0 + 1, 1, 0, kY0 + 1.0};
  m.scnInfA[2] = NSkvnfScnInf{kX0, 3, 0, kX0};
  m.scnInfA[3] = NSkvnfScnInf{kX0 + 1, 3, 0, kX0 + 1.0};
  return m;
}

class TraceCrossingTest : public trstest::GridTest {};

// Random pairs of segments between the sides of one cell, all at one
// height: the topological judgement equals the plain intersection wherever
// the ends are apart and the segments do not run along one side.
TEST_F(TraceCrossingTest, SegmentJudgementMatchesPlainIntersection) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> side(0, 3);
  std::uniform_real_distribution<double> pos(0.05, 0.95);
  const NSkvnfSrhMesh cell = Cell();
  int judged = 0, crossings = 0;
  for (int n = 0; n < 3000; ++n) {
    const int sa = side(rng), sb = side(rng), sc = side(rng), sd = side(rng);
    auto base = [](int s) { return s < 2 ? kX0 : kY0; };
    NSkvnfCLPoint s1 = OnSide(sa, base(sa) + pos(rng)), e1 = OnSide(sb, base(sb) + pos(rng));
    NSkvnfCLPoint s2 = OnSide(sc, base(sc) + pos(rng)), e2 = OnSide(sd, base(sd) + pos(rng));
    if (sa == sb || sc == sd) continue;  // along one side: decided by extents
    const double* p[4] = {s1.clptS.pntS, e1.clptS.pntS, s2.clptS.pntS, e2.clptS.pntS};
    bool near = false;
    for (int i = 0; i < 4; ++i) {
      for (int j = i + 1; j < 4; ++j) {
        near = near || std::hypot(p[i][0] - p[j][0], p[i][1] - p[j][1]) < 0.02;
      }
    }
    if (near) continue;
    int jdg = -1;
    ASSERT_EQ(NSkvnChkCrsTL(&cell, &s1, &e1, &s2, &e2, &jdg), 0);
    EXPECT_EQ(jdg, polyref::Crosses(p[0], p[1], p[2], p[3]))
        << "sides " << sa << sb << " / " << sc << sd << " at (" << p[0][0] << "," << p[0][1]
        << ")-(" << p[1][0] << "," << p[1][1] << ") (" << p[2][0] << "," << p[2][1] << ")-("
        << p[3][0] << "," << p[3][1] << ")";
    ++judged;
    crossings += jdg == 1;
  }
  EXPECT_GT(judged, 1500);
  EXPECT_GT(crossings, 300);
}

TEST_F(TraceCrossingTest, SegmentJudgementCases) {
  struct Case {
    const char* name;
    NSkvnfCLPoint s1, e1, s2, e2;
    int jdg;
  } cases[] = {
      {"two short segments apart", OnSide(0, 4.3), OnSide(0, 4.305), OnSide(0, 4.6),
       OnSide(0, 4.604), 0},
      {"two short segments closer than DISTANCE", OnSide(0, 4.3), OnSide(0, 4.305),
       OnSide(0, 4.309), OnSide(0, 4.312), 2},
      {"a short segment far from a long one", OnSide(0, 4.3), OnSide(0, 4.305), OnSide(2, 2.5),
       OnSide(3, 2.5), 0},
      {"no XY crossing", OnSide(0, 4.2), OnSide(2, 2.3), OnSide(1, 4.8), OnSide(3, 2.7), 0},
      {"crossing with the heights six pitches apart", OnSide(0, 4.5, 0.0), OnSide(1, 4.5, 0.0),
       OnSide(2, 2.5, 6.0), OnSide(3, 2.5, 6.0), 2},
      {"across the cell both ways, one height", OnSide(0, 4.5), OnSide(1, 4.5), OnSide(2, 2.5),
       OnSide(3, 2.5), 1},
      {"along one x line, apart", OnSide(0, 4.1), OnSide(0, 4.3), OnSide(0, 4.6), OnSide(0, 4.9),
       0},
      {"along one x line, overlapping", OnSide(0, 4.1), OnSide(0, 4.5), OnSide(0, 4.4),
       OnSide(0, 4.9), 2},
      {"from the y side to the x side beyond segment 1's end", OnSide(0, 4.5), OnSide(1, 4.5),
       OnSide(2, 2.5), OnSide(0, 4.8), 1},
  };
  const NSkvnfSrhMesh cell = Cell();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int jdg = -1;
    ASSERT_EQ(NSkvnChkCrsTL(&cell, &c.s1, &c.e1, &c.s2, &c.e2, &jdg), 0);
    EXPECT_EQ(jdg, c.jdg);
  }
  // A side without a line and an end on no side cannot be told; the warning
  // names the place only in debug mode.
  NSkvnfSrhMesh bad = cell;
  bad.scnInfA[3].scnDir = 7;
  NSkvnfCLPoint a = OnSide(0, 4.5), b = OnSide(1, 4.5), c = OnSide(2, 2.5), d = OnSide(3, 2.5);
  int jdg = -1;
  NSkvnxDbgMode = 0;
  testing::internal::CaptureStdout();
  ASSERT_EQ(NSkvnChkCrsTL(&bad, &a, &b, &c, &d, &jdg), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "WARNING:NSkvnChkCrsTL:327: 4.500000,2.000000,0.000000\n");
  EXPECT_EQ(jdg, 2);
  NSkvnfCLPoint off = d;
  off.scnInfS.pthNo = 6;
  testing::internal::CaptureStdout();
  ASSERT_EQ(NSkvnChkCrsTL(&cell, &a, &b, &c, &off, &jdg), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout().substr(0, 26), "WARNING:NSkvnChkCrsTL:365:");
  EXPECT_EQ(jdg, 2);
  NSkvnxDbgMode = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnChkCrsTL(nullptr, &a, &b, &c, &d, &jdg), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "NSkvnChkCrsTL ERROR(0)(-1)\n");
}

// Segments that share a grid node at an end cannot be judged here.
TEST_F(TraceCrossingTest, SegmentsAtOneGridNodeAreUndecided) {
  const NSkvnfSrhMesh cell = Cell();
  NSkvnfCLPoint node = OnSide(0, 4.0);  // x line 2 meets y line 4
  node.clptS.koshi = 1;
  node.scnInf2S = NSkvnfScnInf{kX0, 3, 0, kX0};
  NSkvnfCLPoint node2 = node;
  node2.scnInfS = node.scnInf2S;
  node2.scnInf2S = node.scnInfS;
  node2.clptS.pntS[2] = 0.5;  // the same node seen from the y line
  NSkvnfCLPoint e1 = OnSide(1, 4.6), s2 = OnSide(3, 2.4);
  int jdg = -1;
  ASSERT_EQ(NSkvnChkCrsTL(&cell, &node, &e1, &s2, &node2, &jdg), 0);
  EXPECT_EQ(jdg, 2);
}

// A grid of 8 x 8 scan lines with a polyline along each (the scan model).
class ScanGridTest : public trstest::GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    const double lo[2] = {0.0, 0.0}, hi[2] = {7.0, 7.0};
    model_ = std::make_unique<scantest::ScanModel>(
        scn_, [](double, double) { return 0.0; }, 0.0, 0.25, lo, hi);
    for (int d = 0; d < 2; ++d) {
      for (int i = 0; i < 8; ++i) {
        NSscnfScnPlyL& p = model_->ply(d, i);
        p.BOX[0] = d == 0 ? 0.0 : i;
        p.BOX[1] = d == 0 ? 7.0 : i;
        p.BOX[2] = d == 0 ? i : 0.0;
        p.BOX[3] = d == 0 ? i : 7.0;
      }
    }
  }
  void TearDown() override {
    model_.reset();
    GridTest::TearDown();
  }
  // A point at (x, y) on x line n (fam 0) or y line m (fam 1); node when it
  // also lies on the crossing line.
  static NSkvnfCLPoint At(double x, double y, int fam, int no, bool node = false) {
    NSkvnfCLPoint p{};
    p.scnInfS = NSkvnfScnInf{no, static_cast<std::uint8_t>(fam == 0 ? 1 : 3), 0,
                             static_cast<double>(no)};
    p.scnInf2S = NSkvnfScnInf{0, 7, 0, -1.0e9};
    if (node) {
      p.clptS.koshi = 1;
      const int other = fam == 0 ? static_cast<int>(x) : static_cast<int>(y);
      p.scnInf2S = NSkvnfScnInf{other, static_cast<std::uint8_t>(fam == 0 ? 3 : 1), 0,
                                static_cast<double>(other)};
    }
    p.clptS.no = static_cast<std::int32_t>(10 * x + y);
    p.clptS.type = 1;
    p.clptS.pntS[0] = x;
    p.clptS.pntS[1] = y;
    p.clptS.par = fam == 0 ? x / 0.25 : y / 0.25;
    return p;
  }
  // Links pts into a line.
  static NSkvnfCLData LinkLine(std::vector<NSkvnfCLPoint>& pts, int closed) {
    for (std::size_t i = 0; i < pts.size(); ++i) {
      pts[i].preSP = i > 0 ? &pts[i - 1] : nullptr;
      pts[i].nxtSP = i + 1 < pts.size() ? &pts[i + 1] : nullptr;
    }
    NSkvnfCLData t{};
    t.numclp = static_cast<std::int32_t>(pts.size());
    t.clsflg = closed;
    t.clPntSP = pts.data();
    return t;
  }
  std::unique_ptr<scantest::ScanModel> model_;
};

TEST_F(ScanGridTest, NeighboursMoveOntoTheBlockBorder) {
  // Two stretches through node (3, 3): one from (2.5, 3) on x line 3 to
  // (3, 3.5) on y line 3, the other from (3.5, 2.6) to (2.6, 2.5), both off
  // the node's lines.
  std::vector<NSkvnfCLPoint> pts = {
      At(2.5, 3.0, 0, 3), At(3.0, 3.0, 0, 3, true), At(3.0, 3.5, 1, 3),
      At(4.0, 3.2, 1, 4), At(3.5, 2.0, 0, 2), At(3.0, 3.0, 1, 3, true), At(2.0, 2.5, 1, 2)};
  pts[5].clptS.no = 77;  // another range end on the same node
  NSkvnfCLData t = LinkLine(pts, 0);
  NSkvnfCLPoint s1{}, e1{}, s2{}, e2{};
  NSkvnfSrhMesh blk{};
  ASSERT_EQ(NSkvnChkCrsKs(&t, &pts[1], &pts[5], &s1, &e1, &s2, &e2, &blk), 0);
  const int blkNo[4] = {2, 4, 2, 4};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(blk.scnInfA[k].pthNo, blkNo[k]);
    EXPECT_DOUBLE_EQ(blk.scnInfA[k].pthPos, blkNo[k]);
  }
  // Pre 1 on x line 3 left of the node moves to y line 2 at y = 3; next 1
  // on y line 3 above it to x line 4 at x = 3; the others stay.
  EXPECT_EQ(s1.scnInfS.pthNo, 2);
  EXPECT_EQ(s1.scnInfS.scnDir, 3);
  EXPECT_DOUBLE_EQ(s1.clptS.pntS[0], 2.0);
  EXPECT_DOUBLE_EQ(s1.clptS.pntS[1], 3.0);
  EXPECT_DOUBLE_EQ(s1.clptS.par, 12.0);  // 3 / 0.25 on y line 2
  EXPECT_EQ(e1.scnInfS.pthNo, 4);
  EXPECT_EQ(e1.scnInfS.scnDir, 1);
  EXPECT_DOUBLE_EQ(e1.clptS.pntS[0], 3.0);
  EXPECT_DOUBLE_EQ(e1.clptS.pntS[1], 4.0);
  EXPECT_DOUBLE_EQ(s2.clptS.pntS[0], 3.5);
  EXPECT_DOUBLE_EQ(s2.clptS.pntS[1], 2.0);
  EXPECT_DOUBLE_EQ(e2.clptS.pntS[0], 2.0);
  EXPECT_DOUBLE_EQ(e2.clptS.pntS[1], 2.5);
  // The block then judges the pair: the first stretch runs from the left
  // side to the top, the second from the bottom to the left below it.
  int jdg = -1;
  ASSERT_EQ(NSkvnChkCrsTL(&blk, &s1, &e1, &s2, &e2, &jdg), 0);
  EXPECT_EQ(jdg, 0);
}

TEST_F(ScanGridTest, RefusalsOfTheNodeBlock) {
  std::vector<NSkvnfCLPoint> pts = {At(2.5, 3.0, 0, 3), At(3.0, 3.0, 0, 3, true),
                                    At(3.0, 3.5, 1, 3), At(3.0, 3.0, 1, 3, true),
                                    At(2.5, 3.0, 0, 3)};
  pts[3].clptS.no = 77;
  NSkvnfCLData t = LinkLine(pts, 0);
  NSkvnfCLPoint a{}, b{}, c{}, d{};
  NSkvnfSrhMesh blk{};
  // Points not on one node.
  NSkvnfCLPoint other = At(4.0, 3.0, 0, 3, true);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnChkCrsKs(&t, &pts[1], &other, &a, &b, &c, &d, &blk), -3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnChkCrsKs ERROR(-3)] on kvnCCKSub00(1)\n");
  // The second node point's neighbour before it is the first one's after
  // it: the side it would move onto is taken.
  EXPECT_EQ(NSkvnChkCrsKs(&t, &pts[1], &pts[3], &a, &b, &c, &d, &blk), 4);
  // A neighbour beyond a pitch from the node.
  pts[0] = At(1.5, 3.0, 0, 3);
  EXPECT_EQ(NSkvnChkCrsKs(&t, &pts[1], &pts[3], &a, &b, &c, &d, &blk), 3);
}

// The figure eight of range ends: QP, Q, two points below right, Pr, C, two
// points above left, QP again, each on the start of a range of its own.
struct Spot {
  double x, y;
  int fam, no;
};
constexpr Spot kEight[9] = {{2, 2.3, 1, 2}, {3, 2.7, 1, 3}, {3.4, 2, 0, 2}, {3, 1.6, 1, 3},
                            {2.3, 2, 0, 2}, {2.7, 3, 0, 3}, {2, 3.4, 1, 2}, {1.6, 3, 0, 3},
                            {2, 2.3, 1, 2}};

class FigureEightTest : public ScanGridTest {
 protected:
  NSkvnfCLPtInf* EndOf(const Spot& sp) {
    NSkvnfUnCutRng* l = Line(sp.fam, sp.no);
    for (int i = 0; i < l->numRng; ++i) {
      const double at = sp.fam == 0 ? sp.x : sp.y;
      if (l->rngSP[i].clpStS.pntS[sp.fam == 0 ? 0 : 1] == at) return &l->rngSP[i].clpStS;
    }
    return nullptr;
  }
  // The ranges, the points (pts, filled here) and the closed line t of the
  // figure eight, whose two crossing segments lie in one cell.
  void Make(std::vector<NSkvnfCLPoint>& pts, NSkvnfCLData* t) {
    ClearRanges();
    // One range per point, starting there, added along each line in order.
    for (const int k : {4, 2, 7, 5, 0, 6, 3, 1}) {
      const Spot& sp = kEight[k];
      const double at = sp.fam == 0 ? sp.x : sp.y;
      Add(sp.fam, sp.no, at, at + 0.1, 2, 2);
    }
    pts.clear();
    for (const Spot& sp : kEight) {
      NSkvnfCLPtInf* e = EndOf(sp);
      ASSERT_NE(e, nullptr);
      pts.push_back(PointAt(sp.fam, sp.no, *e));
      pts.back().clptS.lin = 4;
    }
    *t = LinkLine(pts, 1);
    t->clno = 4;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      NSkvnfCLPtInf* e = EndOf(kEight[i]);
      e->trcFlg = 1;
      e->lin = 4;
      if (i < 8) e->trsPntSP = &pts[i];
      if (i > 0) {
        NSkvnfSrhMesh m{};
        ASSERT_EQ(NSkvnSetMshSA(0, &pts[i - 1], &pts[i], ucr_, NSkvnxKoshiTol, &m), 0) << i;
        for (int k = 0; k < 4; ++k) pts[i].meshA[k] = m.scnInfA[k];
        pts[i].meshA[0].mltFlg = 1;
      }
    }
  }
};

// A figure eight of range ends whose two crossing segments lie in one cell
// is untangled into one loop, its points and their range ends numbered in
// the new chain order, each point keeping the mesh of its incoming segment.
TEST_F(FigureEightTest, FigureEightIsUntangled) {
  std::vector<NSkvnfCLPoint> pts;
  NSkvnfCLData t{};
  Make(pts, &t);
  if (HasFatalFailure()) return;
  const Spot* spots = kEight;
  auto endOf = [&](const Spot& sp) { return EndOf(sp); };
  ASSERT_EQ(NSkvnChkCrsCL(ucr_, 1, &t), 0);

  // The reference: no two segments of the loop cross in the plane.
  std::vector<const NSkvnfCLPoint*> chain;
  for (const NSkvnfCLPoint* p = t.clPntSP; p != nullptr; p = p->nxtSP) chain.push_back(p);
  ASSERT_EQ(chain.size(), 9u);
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    for (std::size_t j = i + 2; j + 1 < chain.size(); ++j) {
      if (i == 0 && j + 2 == chain.size()) continue;  // they meet at the closing point
      EXPECT_EQ(polyref::Crosses(chain[i]->clptS.pntS, chain[i + 1]->clptS.pntS, chain[j]->clptS.pntS,
                           chain[j + 1]->clptS.pntS),
                0)
          << i << " / " << j;
    }
  }
  const int order[9] = {0, 4, 3, 2, 1, 5, 6, 7, 8};  // QP, Pr, the lower points back, Q, C, ...
  for (std::size_t i = 0; i < chain.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(chain[i], &pts[static_cast<std::size_t>(order[i])]);
    if (i < 8) {
      EXPECT_EQ(chain[i]->clptS.trcIdx, static_cast<int>(i) + 1);
      EXPECT_EQ(endOf(spots[order[i]])->trcIdx, i == 0 ? 9 : static_cast<int>(i) + 1);
    }
    if (i > 0) {
      NSkvnfCLPoint a = *chain[i - 1], b = *chain[i];
      NSkvnfSrhMesh m{};
      ASSERT_EQ(NSkvnSetMshSA(0, &a, &b, ucr_, NSkvnxKoshiTol, &m), 0);
      for (int k = 0; k < 4; ++k) EXPECT_EQ(chain[i]->meshA[k].pthNo, m.scnInfA[k].pthNo) << k;
    }
  }
  // An open line and a line with a point off the range ends stay as they are.
  t.clsflg = 0;
  NSkvnfCLPoint* first = t.clPntSP;
  ASSERT_EQ(NSkvnChkCrsCL(ucr_, 1, &t), 0);
  EXPECT_EQ(t.clPntSP, first);
  testing::internal::CaptureStdout();
  NSkvnxDbgMode = 0;
  EXPECT_EQ(NSkvnChkCrsCL(ucr_, 2, &t), -1);  // fewer lines than given
  NSkvnxDbgMode = 1;
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Input Parameter"), std::string::npos);
}

// A repair made while the check is traced is dumped: the line before and
// after into "./path/NJR0001PTHA" and "PTHB" (read back by the independent
// reader), the region into "NJR0001UCR" (a file of its ranges); each switch NSkvnChkCrsCL_SNAP01
// to 03 adds its snap dump between marker lines. Untraced, nothing is
// written.
class CrossingDumpTest : public korvan_test::SnapCapture<FigureEightTest> {
 protected:
  void TearDown() override {
    for (const char* v : {"NSkvnChkCrsCL_SNAP01", "NSkvnChkCrsCL_SNAP02", "NSkvnChkCrsCL_SNAP03"})
      unsetenv(v);
    NSkvnxDbg.chkCrsCnt = 0;
    FigureEightTest::TearDown();
  }
};

TEST_F(CrossingDumpTest, RepairDumpsFollowTheTraceAndTheSwitches) {
  ASSERT_EQ(::mkdir("path", 0755), 0);
  struct Case {
    const char* name;
    bool traced;
    const char* env;     // switch set, or null
    const char* marker;  // marker line its dump brings
  };
  const Case cases[] = {
      {"untraced", false, "NSkvnChkCrsCL_SNAP01", nullptr},
      {"traced, no switch", true, nullptr, nullptr},
      {"line before", true, "NSkvnChkCrsCL_SNAP01", "ENTER:NJR0001PTHA"},
      {"region", true, "NSkvnChkCrsCL_SNAP02", "ENTER:NJR0001UCR"},
      {"line after", true, "NSkvnChkCrsCL_SNAP03", "ENTER:NJR0001PTHB"},
  };
  auto xs = [](const korvan_test::DbgPathFile& f) {
    std::vector<std::pair<float, float>> v;
    if (f.paths.size() == 1)
      for (const korvan_test::DbgPathPoint& q : f.paths[0].points) v.emplace_back(q.x, q.y);
    return v;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* n : {"path/NJR0001PTHA", "path/NJR0001PTHB", "path/NJR0001UCR"}) ::unlink(n);
    if (c.env != nullptr) setenv(c.env, "1", 1);
    NSkvnxDbg.chkCrsCnt = 0;  // the repairs of a traced check are counted on across calls
    std::vector<NSkvnfCLPoint> pts;
    NSkvnfCLData t{};
    Make(pts, &t);
    if (HasFatalFailure()) return;
    std::vector<std::pair<float, float>> before, after;
    for (const NSkvnfCLPoint& p : pts)
      before.emplace_back(static_cast<float>(p.clptS.pntS[0]), static_cast<float>(p.clptS.pntS[1]));
    if (c.traced) Start("MODE TRACE\nENTRY NSkvnChkCrsCL");
    testing::internal::CaptureStdout();
    const int st = NSkvnChkCrsCL(ucr_, 1, &t);
    testing::internal::GetCapturedStdout();
    const std::string out = c.traced ? Stop() : "";
    if (c.env != nullptr) unsetenv(c.env);
    ASSERT_EQ(st, 0);
    for (const NSkvnfCLPoint* p = t.clPntSP; p != nullptr; p = p->nxtSP)
      after.emplace_back(static_cast<float>(p->clptS.pntS[0]), static_cast<float>(p->clptS.pntS[1]));
    ASSERT_NE(before, after);  // the repair was made
    struct stat sb {};
    if (!c.traced) {
      for (const char* n : {"path/NJR0001PTHA", "path/NJR0001PTHB", "path/NJR0001UCR"})
        EXPECT_NE(::stat(n, &sb), 0) << n;
      continue;
    }
    const korvan_test::DbgPathFile a = korvan_test::ReadDbgPathFile("path/NJR0001PTHA");
    const korvan_test::DbgPathFile b = korvan_test::ReadDbgPathFile("path/NJR0001PTHB");
    const korvan_test::DbgPathFile u = korvan_test::ReadDbgPathFile("path/NJR0001UCR");
    EXPECT_EQ(a.error, "");
    EXPECT_EQ(b.error, "");
    EXPECT_EQ(u.error, "");
    EXPECT_EQ(xs(a), before);
    EXPECT_EQ(xs(b), after);
    for (const char* m : {"ENTER:NJR0001PTHA", "ENTER:NJR0001UCR", "ENTER:NJR0001PTHB"}) {
      const bool want = c.marker != nullptr && std::string(m) == c.marker;
      EXPECT_EQ(Has(out, m), want) << m;
      const std::string exitLine = std::string("EXIT:") + (m + 6);
      EXPECT_EQ(Has(out, exitLine.c_str()), want) << exitLine;
    }
  }
}

// The side vote of an open line over range ends on polylines of the scan
// model: the line is turned exactly when the side that the point-by-point
// side test gives most often differs from the base side.
TEST_F(ScanGridTest, OpenLineTurnsByTheSideVote) {
  ClearRanges();
  for (int fam = 0; fam < 2; ++fam) {
    for (int i = 0; i < 8; ++i) Line(fam, i)->scnLinSP = &model_->line(fam, i);
  }
  Add(0, 2, 2.5, 4.5, 2, 2);
  Add(0, 4, 2.5, 4.5, 2, 2);
  const NSkvnfScnRng& lo = Line(0, 2)->rngSP[0];
  const NSkvnfScnRng& hi = Line(0, 4)->rngSP[0];
  for (int baseSide = 1; baseSide <= 2; ++baseSide) {
    SCOPED_TRACE(baseSide);
    std::vector<NSkvnfCLPoint> pts = {PointAt(0, 2, lo.clpStS), PointAt(0, 2, lo.clpEdS),
                                      PointAt(0, 4, hi.clpEdS), PointAt(0, 4, hi.clpStS)};
    for (NSkvnfCLPoint& q : pts) {
      q.clptS.scnBlk = 0;
      q.clptS.par = q.clptS.pntS[0] / 0.25;
    }
    NSkvnfCLData t = LinkLine(pts, 0);
    int vote = 0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      int side = 0;
      const int no = pts[i].scnInfS.pthNo;
      const int st = NSkvnChkRgnSd(pts[i].clptS.pntS, pts[i + 1].clptS.pntS, &model_->ply(0, no),
                                   pts[i].clptS.par, pts[i].clptS.type, &side);
      ASSERT_GE(st, 0);
      if (st == 0) vote += side == 1 ? 1 : -1;
    }
    const int want = vote > 0 ? 1 : (vote < 0 ? 2 : 0);
    ASSERT_NE(want, 0) << "the scene must give a side";
    int side = -1;
    ASSERT_EQ(NSkvnJdgRgnSd(ucr_, &t, &side), 0);
    EXPECT_EQ(side, want);
    ASSERT_EQ(NSkvnArgDirCL(1, baseSide, ucr_, &t), 0);
    const bool turned = t.clPntSP == &pts.back();
    EXPECT_EQ(turned, want != 0 && want != baseSide);
  }
  // A side test that cannot read its polyline fails the judgement: the
  // line is not left in a direction nobody decided.
  std::vector<NSkvnfCLPoint> pts = {PointAt(0, 2, lo.clpStS), PointAt(0, 2, lo.clpEdS)};
  for (NSkvnfCLPoint& q : pts) {
    q.clptS.scnBlk = 0;
    q.clptS.par = q.clptS.pntS[0] / 0.25;
  }
  NSkvnfCLData t = LinkLine(pts, 0);
  NSplbfPlyLPnt* keep = model_->ply(0, 2).PNTP;
  model_->ply(0, 2).PNTP = nullptr;  // filed in a store that is not there
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnArgDirCL(1, 1, ucr_, &t), -4);
  const std::string out = testing::internal::GetCapturedStdout();
  model_->ply(0, 2).PNTP = keep;
  EXPECT_NE(out.find("[NSkvnArgDirCL ERROR(-4)] on NSkvnJdgRgnSd(-2)"), std::string::npos) << out;
  EXPECT_EQ(t.clPntSP, &pts.front());
}

// The range end of point p on the grid fixture's lines, traced by line cl.
class TouchPointTest : public trstest::GridTest {
 protected:
  static NSkvnfCLPoint Free(double x, double y) {
    NSkvnfCLPoint p{};
    p.scnInfS = NSkvnfScnInf{0, 7, 0, -1.0e9};
    p.scnInf2S = p.scnInfS;
    p.clptS.pntS[0] = x;
    p.clptS.pntS[1] = y;
    p.meshA[0].mltFlg = 1;
    return p;
  }
  // Heap points (the deletion frees them) linked into a line.
  static NSkvnfCLData Line(const std::vector<NSkvnfCLPoint>& pts, int closed) {
    return HeapLine(pts, closed, 5);
  }
  static std::vector<std::array<double, 2>> Coords(const NSkvnfCLData& t) {
    std::vector<std::array<double, 2>> v;
    for (const NSkvnfCLPoint* p = t.clPntSP; p != nullptr; p = p->nxtSP) {
      v.push_back({p->clptS.pntS[0], p->clptS.pntS[1]});
    }
    return v;
  }
  static void FreeLine(NSkvnfCLData& t) { FreeHeapLine(&t); }

};

// The distance from p to the polyline of pts without index skip, and the
// polyline position of the foot.
double FootPos(const std::vector<std::array<double, 2>>& pts, std::size_t skip, const double* p,
               double* dist) {
  std::vector<std::array<double, 2>> v;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (i != skip) v.push_back(pts[i]);
  }
  double best = 1e300, pos = -1;
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    const double ax = v[i][0], ay = v[i][1], bx = v[i + 1][0], by = v[i + 1][1];
    const double l2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
    double t = ((p[0] - ax) * (bx - ax) + (p[1] - ay) * (by - ay)) / l2;
    t = std::clamp(t, 0.0, 1.0);
    const double d = std::hypot(ax + t * (bx - ax) - p[0], ay + t * (by - ay) - p[1]);
    if (d < best) {
      best = d;
      pos = static_cast<double>(i) + t;
    }
  }
  *dist = best;
  return pos;
}

TEST_F(TouchPointTest, CornersTouchingTheLineElsewhereAreDeleted) {
  ClearRanges();
  // The corner P at (2.5, 2) on x line 2 stands for a range end that the
  // line traced; another stretch of the line passes 0.004 above it.
  NSkvnfScnRng* r = Add(0, 2, 2.5, 3.5, 2, 2);
  NSkvnfCLPoint P = PointAt(0, 2, r->clpStS);
  P.clptS.pntS[0] = 2.5;
  P.clptS.pntS[1] = 2.0;
  P.clptS.lin = 5;
  P.meshA[0].mltFlg = 1;
  struct Case {
    const char* name;
    std::vector<NSkvnfCLPoint> pts;
    int closed;
    bool deleted;
  } cases[] = {
      {"a sharp corner touching the first stretch",
       {Free(1.5, 2.004), Free(3.5, 2.004), Free(3.6, 3.5), Free(2.3, 2.6), P, Free(2.7, 2.6),
        Free(2.7, 3.5)},
       0, true},
      {"the same corner without the touching stretch",
       {Free(1.5, 2.5), Free(3.5, 2.5), Free(3.6, 3.5), Free(2.3, 2.6), P, Free(2.7, 2.6),
        Free(2.7, 3.5)},
       0, false},
      {"a corner of less than 30 degrees",
       {Free(1.5, 2.004), Free(3.5, 2.004), Free(3.6, 3.5), Free(2.1, 2.05), P, Free(2.9, 2.06),
        Free(3.4, 3.5)},
       0, false},
      {"a bridging segment over two cells",
       {Free(1.5, 2.004), Free(3.5, 2.004), Free(3.6, 3.5), Free(1.9, 2.6), P, Free(2.7, 2.6),
        Free(2.7, 3.5)},
       0, false},
      {"a line of three points", {Free(2.3, 2.6), P, Free(2.7, 2.6)}, 0, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    r->clpStS.trcFlg = 1;
    NSkvnfCLData t = Line(c.pts, c.closed);
    NSkvnfCLPoint* onLine = nullptr;
    for (NSkvnfCLPoint* q = t.clPntSP; q != nullptr; q = q->nxtSP) {
      if (q->clptS.pntS[1] == 2.0) onLine = q;
    }
    r->clpStS.trsPntSP = onLine;
    const auto before = Coords(t);
    ASSERT_EQ(NSkvnDelTchPT(ucr_, nullptr, 1, &t), 0);
    const auto after = Coords(t);
    EXPECT_EQ(t.numclp, static_cast<std::int32_t>(after.size()));
    if (c.deleted) {
      // The reference: P's nearest point on the rest of the line is within
      // TOLERANCE and away from its bridging segment.
      double d = 0.0;
      const double pos = FootPos(before, 4, P.clptS.pntS, &d);
      EXPECT_LE(d, trstest::kTol);
      EXPECT_TRUE(pos <= 2.5 || pos >= 4.5);
      ASSERT_EQ(after.size(), before.size() - 1);
      EXPECT_EQ(after[4], before[5]);
      EXPECT_EQ(r->clpStS.trcFlg, 0);
      EXPECT_EQ(r->clpStS.trsPntSP, nullptr);
    } else {
      EXPECT_EQ(after, before);
      EXPECT_EQ(r->clpStS.trcFlg, 1);
    }
    FreeLine(t);
  }
  NSkvnfCLData none{};
  EXPECT_EQ(NSkvnDelTchPT(nullptr, nullptr, 1, &none), -1);
  EXPECT_EQ(NSkvnDelTchPT(ucr_, nullptr, 0, &none), -1);
  EXPECT_EQ(NSkvnDelTchPT(ucr_, nullptr, 1, &none), -2);
}

// A line whose points all stand closer than DISTANCE (a scan pitch finer
// than DISTANCE): the corner is still judged against the rest of the line.
TEST_F(TouchPointTest, CornersAmongPointsCloserThanTheDistance) {
  ClearRanges();
  NSkvnfScnRng* r = Add(0, 2, 2.5, 3.5, 2, 2);
  NSkvnfCLPoint P = PointAt(0, 2, r->clpStS);
  P.clptS.pntS[0] = 2.5;
  P.clptS.pntS[1] = 2.0;
  P.clptS.lin = 5;
  P.meshA[0].mltFlg = 1;
  // A stretch at height h above P, 0.004 apart, then a spike down to P and
  // back, its sides 0.0095 long and its bridge 0.006.
  auto line = [&](double h) {
    std::vector<NSkvnfCLPoint> v;
    for (int i = 0; i < 5; ++i) v.push_back(Free(2.508 - 0.004 * i, 2.0 + h));
    v.push_back(Free(2.497, 2.009));
    v.push_back(P);
    v.push_back(Free(2.503, 2.009));
    v.push_back(Free(2.509, 2.009));
    return v;
  };
  constexpr std::size_t kP = 6;
  struct Case {
    const char* name;
    double h;
    bool deleted;
  } cases[] = {
      {"the stretch passes 0.003 above the corner", 0.003, true},
      {"the stretch passes 0.014 above the corner", 0.014, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r->clpStS.trcFlg = 1;
    NSkvnfCLData t = Line(line(c.h), 0);
    for (NSkvnfCLPoint* q = t.clPntSP; q != nullptr; q = q->nxtSP)
      if (q->clptS.pntS[1] == 2.0) r->clpStS.trsPntSP = q;
    const auto before = Coords(t);
    for (std::size_t i = 0; i + 1 < before.size(); ++i) {
      if (i + 1 == kP || i == kP) continue;
      ASSERT_LT(std::hypot(before[i + 1][0] - before[i][0], before[i + 1][1] - before[i][1]),
                trstest::kDist);
    }
    ASSERT_EQ(NSkvnDelTchPT(ucr_, nullptr, 1, &t), 0);
    const auto after = Coords(t);
    double d = 0.0;
    const double pos = FootPos(before, kP, P.clptS.pntS, &d);
    if (c.deleted) {
      EXPECT_LE(d, trstest::kTol);
      EXPECT_TRUE(pos <= kP - 1.5 || pos >= kP + 0.5);
      ASSERT_EQ(after.size(), before.size() - 1);
      EXPECT_EQ(after[kP], before[kP + 1]);
      EXPECT_EQ(r->clpStS.trcFlg, 0);
    } else {
      EXPECT_GT(d, trstest::kTol);
      EXPECT_EQ(after, before);
      EXPECT_EQ(r->clpStS.trcFlg, 1);
    }
    FreeLine(t);
  }
}

// Traced, each deletion first writes the line without the point and the
// whole line ("<case>E01" and "<case>D01", the case name cut to 9
// characters) under ./path/, whatever separators the case name holds.
class TouchPointDumpTest : public korvan_test::SnapCapture<TouchPointTest> {};

TEST_F(TouchPointDumpTest, DeletionWritesTheLineWithAndWithoutThePoint) {
  ASSERT_EQ(::mkdir("path", 0755), 0);
  ClearRanges();
  NSkvnfScnRng* r = Add(0, 2, 2.5, 3.5, 2, 2);
  NSkvnfCLPoint P = PointAt(0, 2, r->clpStS);
  P.clptS.pntS[0] = 2.5;
  P.clptS.pntS[1] = 2.0;
  P.clptS.lin = 5;
  P.meshA[0].mltFlg = 1;
  NSkvnfSlvPrm slv{};
  std::snprintf(slv.casNam, sizeof slv.casNam, "../ab/CD");
  NSkvnfSlvPrm* saved = NSkvnxPrmSet.slvPrmSP;
  NSkvnxPrmSet.slvPrmSP = &slv;
  r->clpStS.trcFlg = 1;
  NSkvnfCLData t = Line({Free(1.5, 2.004), Free(3.5, 2.004), Free(3.6, 3.5), Free(2.3, 2.6), P,
                         Free(2.7, 2.6), Free(2.7, 3.5)},
                        0);
  for (NSkvnfCLPoint* q = t.clPntSP; q != nullptr; q = q->nxtSP)
    if (q->clptS.pntS[1] == 2.0) r->clpStS.trsPntSP = q;
  const auto before = Coords(t);
  Start("MODE TRACE\nENTRY NSkvnDelTchPT");
  const int st = NSkvnDelTchPT(ucr_, nullptr, 1, &t);
  Stop();
  NSkvnxPrmSet.slvPrmSP = saved;
  ASSERT_EQ(st, 0);
  ASSERT_EQ(Coords(t).size(), before.size() - 1);  // the corner was deleted
  FreeLine(t);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("path"))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].substr(names[0].size() - 3), "D01");
  EXPECT_EQ(names[1].substr(names[1].size() - 3), "E01");
  for (const std::string& n : names) EXPECT_EQ(n.find('/'), std::string::npos);
  // Nothing beside ./path/ in the test's directory.
  std::vector<std::string> top;
  for (const auto& e : std::filesystem::directory_iterator("."))
    if (e.path().filename() != "snapctrl" && e.path().filename() != "snapout")
      top.push_back(e.path().filename().string());
  EXPECT_EQ(top, std::vector<std::string>{"path"});
  for (int k = 0; k < 2; ++k) {
    const korvan_test::DbgPathFile d = korvan_test::ReadDbgPathFile("path/" + names[k]);
    ASSERT_EQ(d.error, "") << names[k];
    ASSERT_EQ(d.paths.size(), 1u);
    std::vector<std::array<double, 2>> want = before;
    if (k == 1) want.erase(want.begin() + 4);  // without P
    ASSERT_EQ(d.paths[0].points.size(), want.size()) << names[k];
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(d.paths[0].points[i].x, static_cast<float>(want[i][0])) << i;
      EXPECT_EQ(d.paths[0].points[i].y, static_cast<float>(want[i][1])) << i;
    }
  }
}

// Island or lake by the first own clipped range end met on a scan line the
// line crosses an even number of times.
TEST_F(TraceCrossingTest, IslandOrLakeOfAClosedLine) {
  ClearRanges();
  // x line 3 holds two ranges; the line (CL 9) enters at the clipped start
  // of the first and leaves at the clipped end of the second.
  Add(0, 3, 1.0, 2.0, 2, 2);
  Add(0, 3, 4.0, 5.0, 2, 2);  // may move the range array
  NSkvnfScnRng* a = &Line(0, 3)->rngSP[0];
  NSkvnfScnRng* b = &Line(0, 3)->rngSP[1];
  NSkvnfCLPoint pts[3] = {PointAt(0, 3, a->clpStS), PointAt(0, 3, b->clpEdS), PointAt(0, 3, a->clpStS)};
  for (int i = 0; i < 3; ++i) {
    pts[i].preSP = i > 0 ? &pts[i - 1] : nullptr;
    pts[i].nxtSP = i < 2 ? &pts[i + 1] : nullptr;
  }
  NSkvnfCLData t{};
  t.clno = 9;
  t.numclp = 3;
  t.clsflg = 1;
  t.clPntSP = pts;
  struct Case {
    const char* name;
    int aStart, aEnd, bStart, bEnd;  // lin of the four clipped ends
    int kind;
  } cases[] = {
      {"entering at a clipped start: island", 9, 0, 0, 9, 1},
      {"entering at a clipped end: lake", 0, 9, 9, 0, 2},
      {"met three times: not decided", 9, 9, 0, 9, 0},
      {"not met at all", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a->clpStS.lin = c.aStart;
    a->clpEdS.lin = c.aEnd;
    b->clpStS.lin = c.bStart;
    b->clpEdS.lin = c.bEnd;
    int kind = -1;
    ASSERT_EQ(NSkvnJdgIsLnd(ucr_, &t, &kind), 0);
    EXPECT_EQ(kind, c.kind);
  }
  t.clsflg = 0;
  int kind = -1;
  ASSERT_EQ(NSkvnJdgIsLnd(ucr_, &t, &kind), 0);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(NSkvnJdgIsLnd(nullptr, &t, &kind), -1);
}

// An undecided kind leaves the line as it is; the side vote of a line
// without range ends is a tie; bad bases are refused.
TEST_F(TraceCrossingTest, DirectionLeftAloneWhenUndecided) {
  ClearRanges();
  NSkvnfCLPoint pts[3] = {};
  for (int i = 0; i < 3; ++i) {
    pts[i].clptS.pntS[0] = i;
    pts[i].preSP = i > 0 ? &pts[i - 1] : nullptr;
    pts[i].nxtSP = i < 2 ? &pts[i + 1] : nullptr;
  }
  NSkvnfCLData t{};
  t.numclp = 3;
  t.clsflg = 1;
  t.clPntSP = pts;
  ASSERT_EQ(NSkvnArgDirCL(1, 1, ucr_, &t), 0);
  EXPECT_EQ(t.clPntSP, &pts[0]);
  t.clsflg = 0;  // open: the base kind, and no range end gives a tie
  ASSERT_EQ(NSkvnArgDirCL(1, 2, ucr_, &t), 0);
  EXPECT_EQ(t.clPntSP, &pts[0]);
  int side = -1;
  ASSERT_EQ(NSkvnJdgRgnSd(ucr_, &t, &side), 0);
  EXPECT_EQ(side, 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnArgDirCL(3, 1, ucr_, &t), -1);
  EXPECT_EQ(NSkvnArgDirCL(1, 0, ucr_, &t), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnArgDirCL ERROR(-1)] Input Parameter\n"
            "\n[NSkvnArgDirCL ERROR(-1)] Input Parameter\n");
}

}  // namespace
