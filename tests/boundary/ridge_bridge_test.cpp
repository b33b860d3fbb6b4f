// Bridged joins of boundary lines over meshed models: the bridge points lie
// evenly on the gap's chord, each raised to the height of a brute-force
// drop of the tool onto the triangles; a bridge that climbs a step is
// refused and leaves both lines as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/bm.h"
#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "boundary/trace_internal.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "tests/boundary/work_page.h"
#include "tests/fixtures/prj_fixture.h"
#include "tests/support/bm_held.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/test_dirs.h"
#include "tests/support/tool_drop.h"

namespace {

using tooldrop::Tool;
using tooldrop::Tri;

const Tool kBall{1, 5.0};

class RidgeBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prjtest::StartStore(&held_, 4, &fd_);
    prjtest::TestTols(&cal_, &tol_);
    shape_ = prjtest::Shape(kBall);
    ct_.tltyp = 1;
    ct_.calToolSP = &shape_;
    cal_.ctTlSetSP = &ct_;
    cal_.itfTlSetSP = &ct_;
    toolRec_.diamet = 2.0 * kBall.r1;
    tool_.toolSP = &toolRec_;
    cal_.toolSetSP = &tool_;
    page_ = BmAllocVpage(777, 40960);
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    for (auto& l : lines_) {
      if (l.ply.rgtA != nullptr) BmFreeArea(l.ply.rgtA);
      if (l.ply.lftA != nullptr) BmFreeArea(l.ply.lftA);
    }
    EXPECT_EQ(BmFreeVpage(page_), 0);
    prjtest::EndStore(&held_);
  }
  void SetModel(const std::vector<Tri>& tris) {
    tris_ = tris;
    auto mdl = tooldrop::TriModel(tris, (fd_ << 24) | 1);
    ASSERT_EQ(NSapiPutMsh1((fd_ << 24) | 1, mdl.get()), 0);
    srf_ = NScmnfTarSrf{};
    std::copy(mdl->box, mdl->box + 6, srf_.box);
    std::copy(mdl->box, mdl->box + 6, grp_.box);
    srf_.srfId = (fd_ << 24) | 1;
    srf_.vldFlg = 1;
    grp_.numSrfInf = 1;
    grp_.srfSP = &srf_;
    tar_.numGrpSrf = 1;
    tar_.grpSP = &grp_;
  }
  // The tool centre dropped over (x, y) by the brute force.
  double Height(double x, double y) const {
    const tooldrop::Drop d = tooldrop::DropAll(kBall, tris_, x, y);
    EXPECT_TRUE(d.hit);
    return d.tip + tooldrop::RefOffset(kBall);
  }
  // A line along y = 10 through the given x, each point at its dropped
  // height.
  void AddLine(const std::vector<double>& xs) {
    lines_.push_back(Line{});
    Line& l = lines_.back();
    const int n = static_cast<int>(xs.size());
    l.ply.numPnt = n;
    l.ply.rgtA = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, n * sizeof(NSplbfPlyLPnt)));
    l.ply.lftA = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, n * sizeof(NSplbfPlyLPnt)));
    for (int m = 0; m < n; ++m) {
      for (NSplbfPlyLPnt* p : {&l.ply.rgtA[m], &l.ply.lftA[m]}) {
        p->cpntA[0] = xs[m];
        p->cpntA[1] = 10.0;
        p->cpntA[2] = Height(xs[m], 10.0);
      }
    }
  }
  // Runs mode 1 on the lines, listed in order.
  // The ND list of the lines, in order.
  void ListLines() {
    list_ = NSbndfCrDLst{};
    NSbndfCrDND* prev = nullptr;
    for (Line& l : lines_) {
      l.lin.plySP = &l.ply;
      l.nd = NSbndfCrDND{&l.lin, 0, nullptr, prev};
      if (prev != nullptr) prev->next = &l.nd;
      else list_.first = &l.nd;
      prev = &l.nd;
      ++list_.num;
    }
    list_.last = prev;
  }
  int Bridge(double gap) {
    ListLines();
    const NSbndfCtx ctx{page_, nullptr, nullptr};
    int st = 99;
    NSbndCrRCon(&ctx, 1, &cal_, &tool_, &tar_, gap, &list_, &st);
    return st;
  }
  double Step() const { return 2.0 * std::sqrt(cal_.tol * (toolRec_.diamet - cal_.tol)); }

  struct Line {
    NSbndfTrcPly ply{};
    NSbndfTrcLin lin{};
    NSbndfCrDND nd{};
  };
  korvan_test::BmHeldCheck held_;
  std::int32_t fd_ = 0;
  void* page_ = nullptr;
  NSglbMdlTol tol_{};
  NSkvnfCalCnd cal_{};
  NSprjfCalTool shape_{};
  NSprjfCtTlSet ct_{};
  NSatrTool toolRec_{};
  NSprmfTool tool_{};
  std::vector<Tri> tris_;
  NScmnfTarSrf srf_{};
  NScmnfTarGrp grp_{};
  NScmnfTarShp tar_{};
  std::vector<Line> lines_;
  NSbndfCrDLst list_{};
};

// A gap of 3.5 bridge steps over a low dome gets 3 bridge points at a
// quarter of the gap, at the brute-force drop heights (above the chord).
TEST_F(RidgeBridgeTest, BridgePointsSitAtTheToolDrop) {
  SetModel(tooldrop::SphereMesh({10, 10, -40}, 45, 48, 12));
  lines_.reserve(2);
  AddLine({5, 6, 7, 8});
  const double ax = 8.0, az = Height(8.0, 10.0);
  // Find the start of the second line whose 3D gap is 3.5 steps.
  double qx = ax + 3.5 * Step();
  for (int it = 0; it < 50; ++it) {
    const double d = std::hypot(qx - ax, Height(qx, 10.0) - az);
    qx += (3.5 * Step() - d) * 0.9;
  }
  AddLine({qx, qx + 1, qx + 2, qx + 3});
  const double qz = Height(qx, 10.0);
  ASSERT_EQ(Bridge(3.0), 0);
  ASSERT_EQ(list_.num, 1);
  const NSbndfTrcPly& ply = lines_[0].ply;
  ASSERT_EQ(ply.numPnt, 11);
  EXPECT_EQ(lines_[1].ply.numPnt, 0);
  for (int l = 1; l <= 3; ++l) {
    const NSplbfPlyLPnt& b = ply.rgtA[3 + l];
    const double x = ax + l * (qx - ax) / 4.0;
    const double chordZ = az + l * (qz - az) / 4.0;
    EXPECT_NEAR(b.cpntA[0], x, 1e-9) << l;
    EXPECT_NEAR(b.cpntA[1], 10.0, 1e-9) << l;
    EXPECT_NEAR(b.cpntA[2], Height(x, 10.0), 1e-6) << l;
    EXPECT_GT(b.cpntA[2], chordZ + 1e-4) << l;
    EXPECT_EQ(ply.lftA[3 + l].cpntA[2], b.cpntA[2]) << l;
  }
  EXPECT_DOUBLE_EQ(ply.rgtA[10].cpntA[0], qx + 3);
}

// From the floor up onto the top of a step: the centre climbs the wall's
// edge faster than the bridge may jump, so the lines stay apart.
TEST_F(RidgeBridgeTest, BridgeOverAStepIsRefused) {
  SetModel(tooldrop::StepMesh(5.0, 8));
  lines_.reserve(2);
  AddLine({0.5, 1.5, 2.5, 3});
  AddLine({11, 12, 13});
  ASSERT_EQ(Bridge(20.0), 0);
  EXPECT_EQ(list_.num, 2);
  EXPECT_EQ(lines_[0].ply.numPnt, 4);
  EXPECT_EQ(lines_[1].ply.numPnt, 3);
  EXPECT_DOUBLE_EQ(lines_[1].ply.rgtA[0].cpntA[0], 11.0);
}

// Re-projection of a straight line over a dome: the inserted points lie
// across the chord at whole multiples of DISTANCE, at the brute-force drop
// height or the chord's, whichever is higher; DISTANCE is back afterwards.
TEST_F(RidgeBridgeTest, ReprojectionFollowsTheDome) {
  SetModel(tooldrop::SphereMesh({10, 10, -40}, 45, 48, 12));
  std::vector<NSplbfPlyLPnt> line(2);
  for (int e = 0; e < 2; ++e) {
    line[e].cpntA[0] = e == 0 ? 4.0 : 16.0;
    line[e].cpntA[1] = 10.0;
    line[e].cpntA[2] = Height(line[e].cpntA[0], 10.0);
    line[e].figId = 30 + e;
  }
  const double* a = line[0].cpntA;
  const double* b = line[1].cpntA;
  const double len = std::sqrt(144.0 + (b[2] - a[2]) * (b[2] - a[2]));
  const double w = 2.0 * std::sqrt((2.0 * kBall.r1 - cal_.tol) * cal_.tol);
  const int m = std::min(64, static_cast<int>(len / (0.75 * w)));
  int num = 0;
  NSplbfPlyLPnt* out = nullptr;
  ASSERT_EQ(NSbndPrjLin(&cal_, &tar_, 0, kBall.r1, 2, line.data(), &num, &out), 0);
  EXPECT_EQ(cal_.dist, 0.01);
  ASSERT_EQ(num, m + 2);
  EXPECT_EQ(out[0].figId, 30);
  EXPECT_EQ(out[num - 1].figId, 31);
  EXPECT_EQ(out[0].zchglflg + out[num - 1].zchglflg, 0);
  for (int k = 1; k <= m; ++k) {
    const NSplbfPlyLPnt& p = out[k];
    const double f = static_cast<double>(k) / (m + 1);
    const double cx = a[0] + f * (b[0] - a[0]);
    const double cz = a[2] + f * (b[2] - a[2]);
    EXPECT_EQ(p.zchglflg, 1) << k;
    EXPECT_NEAR(p.cpntA[0], cx, 1e-9) << k;
    const double off = (p.cpntA[1] - 10.0) / 0.01;
    EXPECT_NEAR(off, std::round(off), 1e-6) << k;
    EXPECT_NEAR(p.cpntA[2], std::max(cz, Height(p.cpntA[0], p.cpntA[1])), 1e-6) << k;
  }
  BmFreeArea(out);
  // A line of short segments has nothing to insert.
  line[1].cpntA[0] = 4.5;
  EXPECT_EQ(NSbndPrjLin(&cal_, &tar_, 0, kBall.r1, 2, line.data(), &num, &out), 1);
  EXPECT_EQ(out, nullptr);
  if (out != nullptr) BmFreeArea(out);
  EXPECT_EQ(cal_.dist, 0.01);
}

// A projection that fails leaves DISTANCE as it was.
TEST_F(RidgeBridgeTest, ReprojectionFailureRestoresDistance) {
  SetModel(tooldrop::SphereMesh({10, 10, -40}, 45, 16, 4));
  ct_.tltyp = 99;  // a tool type without contact formulas
  std::vector<NSplbfPlyLPnt> line(2);
  line[1].cpntA[0] = 10.0;
  int num = 0;
  NSplbfPlyLPnt* out = nullptr;
  ::testing::internal::CaptureStdout();
  const int st = NSbndPrjLin(&cal_, &tar_, 0, kBall.r1, 2, line.data(), &num, &out);
  const std::string text = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, -5) << text;
  EXPECT_NE(text.find("### NSbndPrjLin ERROR(-5): NSprjPlyLPnt("), std::string::npos) << text;
  EXPECT_EQ(out, nullptr);
  if (out != nullptr) BmFreeArea(out);
  EXPECT_EQ(cal_.dist, 0.01);
}

// Every pool request of the re-projection failed in turn: an error status,
// no line handed out and nothing held, DISTANCE as it was; or the points of
// the run without failures.
TEST_F(RidgeBridgeTest, ReprojectionLeavesNothingUnderEveryFailedRequest) {
  SetModel(tooldrop::SphereMesh({10, 10, -40}, 45, 16, 4));
  std::vector<NSplbfPlyLPnt> line(2);
  for (int e = 0; e < 2; ++e) {
    line[e].cpntA[0] = e == 0 ? 4.0 : 16.0;
    line[e].cpntA[1] = 10.0;
    line[e].cpntA[2] = Height(line[e].cpntA[0], 10.0);
  }
  int want = 0;
  NSplbfPlyLPnt* out = nullptr;
  ASSERT_EQ(NSbndPrjLin(&cal_, &tar_, 0, kBall.r1, 2, line.data(), &want, &out), 0);
  BmFreeArea(out);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  bool failed = false;
  for (std::int64_t nth = 1; nth < 100000; ++nth) {
    int num = 0;
    out = nullptr;
    testing::internal::CaptureStdout();
    BmFailNth(nth);
    const int st = NSbndPrjLin(&cal_, &tar_, 0, kBall.r1, 2, line.data(), &num, &out);
    const bool fired = BmFailFired();
    BmFailNth(0);
    testing::internal::GetCapturedStdout();
    if (st == 0) {
      EXPECT_EQ(num, want) << nth;
      BmFreeArea(out);
    } else {
      EXPECT_LT(st, 0) << nth;
      EXPECT_EQ(out, nullptr) << nth;
      failed = true;
    }
    EXPECT_EQ(cal_.dist, 0.01) << nth;
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << nth;
    if (!fired) break;
  }
  EXPECT_TRUE(failed);
}

// The clean-up re-projects every line of the ND list: a long line over the
// dome gets inserted points (the same in both arrays), while the points of
// the line keep their own touch points on both sides; the old arrays are
// freed (the fixture's leak check) and DISTANCE is as before.
TEST_F(RidgeBridgeTest, CleanUpReprojectsAndKeepsTheLinesTouchPoints) {
  SetModel(tooldrop::SphereMesh({10, 10, -40}, 45, 48, 12));
  lines_.reserve(2);
  AddLine({4, 16});
  AddLine({4, 4.2});  // too short to get points
  for (Line& l : lines_) {
    for (int m = 0; m < l.ply.numPnt; ++m) {
      l.ply.rgtA[m].tpntA[0] = 100.0 + m;
      l.ply.lftA[m].tpntA[0] = 200.0 + m;
    }
  }
  ListLines();
  NSbndKukakuDef grid{};
  grid.pitch = 1.0;
  int st = 99;
  {
    const NSbndfCtx ctx{page_, &grid, nullptr};
    NSbndCrDCvLn3(&ctx, &cal_, &tar_, &tool_, &list_, &st);
  }
  ASSERT_EQ(st, 0);
  EXPECT_EQ(cal_.dist, 0.01);
  const NSbndfTrcPly& p = lines_[0].ply;
  ASSERT_GT(p.numPnt, 2);
  int own = 0;
  for (int m = 0; m < p.numPnt; ++m) {
    const NSplbfPlyLPnt& r = p.rgtA[m];
    const NSplbfPlyLPnt& l = p.lftA[m];
    for (int x = 0; x < 3; ++x) EXPECT_EQ(r.cpntA[x], l.cpntA[x]) << m;
    if (r.zchglflg == 0) {
      EXPECT_EQ(r.tpntA[0], 100.0 + own) << m;
      EXPECT_EQ(l.tpntA[0], 200.0 + own) << m;
      ++own;
    } else {
      EXPECT_GE(r.cpntA[2], Height(r.cpntA[0], r.cpntA[1]) - 1e-6) << m;
      EXPECT_EQ(r.tpntA[0], l.tpntA[0]) << m;
    }
  }
  EXPECT_EQ(own, 2);
  EXPECT_EQ(p.rgtA[p.numPnt - 1].cpntA[0], 16.0);
  EXPECT_EQ(lines_[1].ply.numPnt, 2);
  EXPECT_EQ(lines_[1].ply.rgtA[1].tpntA[0], 101.0);
}

// ---------------------------------------------------------------------------
// Projection down a two-level block on a step of height 3 (floor z = 0 for
// x < 10, plateau z = 3 beyond): the lower end sits on the floor's ridge
// line (tool centre x = 5, z = 5), the upper ends on the plateau heading
// towards -x. Every point dropped lies at the brute-force tool drop.
// ---------------------------------------------------------------------------
class TwoLevelTest : public RidgeBridgeTest {
 protected:
  void SetUp() override {
    RidgeBridgeTest::SetUp();
    grid_.pitch = 2.0;
    block_.xno = 3;  // x 6 .. 8 (the block only places a meeting point)
    block_.yno = 4;
  }
  void TearDown() override {
    FreeConnectingLines(list_);
    RidgeBridgeTest::TearDown();
  }
  // An end with tool centre c, wall contact ta, floor contact tb and the
  // direction out of its line.
  void AddEnd(const std::array<double, 3>& c, const std::array<double, 3>& ta,
              const std::array<double, 3>& tb, double dx, double dy) {
    int no = -1;
    ASSERT_EQ(NSbndCrTAddPt(page_, 0, 0, 0, 0, 1, 0, 0, &no, &tbl_), 0);
    NSbndfCrDLinDat& d = data_[ends_.num];
    d = NSbndfCrDLinDat{};
    d.linSP = &lin_[ends_.num];
    NSbndfCrDLinEnd& e = d.st;
    for (int x = 0; x < 3; ++x) {
      e.C[x] = e.A.cpntA[x] = e.B.cpntA[x] = c[static_cast<std::size_t>(x)];
      e.TA[x] = e.A.tpntA[x] = ta[static_cast<std::size_t>(x)];
      e.TB[x] = e.B.tpntA[x] = tb[static_cast<std::size_t>(x)];
    }
    e.dir[0] = dx;
    e.dir[1] = dy;
    e.pno = no;
    const int i = ends_.num++;
    ends_.pnoA[i] = no;
    ends_.sidA[i] = 3;
    ends_.trcA[i] = 1;
    ends_.conA[i] = 1;
    ends_.hlA[i] = &d;
    ends_.sefA[i] = 0;
  }
  int Run(const NSkvnfBndSlvPrm* prm = nullptr) {
    const NSbndfCtx ctx{page_, &grid_, prm};
    int st = 99;
    NSbndCrDPrjLn(&ctx, &cal_, &tar_, &tool_, &tbl_, &list_, &block_, &ends_, &st);
    return st;
  }
  // The connecting lines made, in order.
  std::vector<const NSbndfTrcLin*> Made() const {
    std::vector<const NSbndfTrcLin*> out;
    auto* d = static_cast<NSbndfCrDLinDat*>(list_.first);
    for (int k = 0; k < list_.num; ++k, d = d->next) out.push_back(d->linSP);
    return out;
  }

  NSbndKukakuDef grid_{};
  NSbndfKukaku block_{};
  NSbndfHekInf tbl_{};
  NSbndfCrDEnds ends_{};
  NSbndfCrDLinDat data_[4]{};
  NSbndfTrcLin lin_[4]{};
};

TEST_F(TwoLevelTest, UpperEndIsDroppedDownTheStep) {
  SetModel(tooldrop::StepMesh(3.0, 8));
  AddEnd({5, 10, 5}, {10, 10, 5}, {5, 10, 0}, 0, 1);
  AddEnd({12, 10, 8}, {12, 15, 8}, {12, 10, 3}, -1, 0);
  ASSERT_EQ(Run(), 0);
  const auto made = Made();
  ASSERT_EQ(made.size(), 2u);
  // The projected line: the upper end, then points at the drop that come
  // down to the floor's level near the lower end.
  const NSbndfTrcPly* p = made[0]->plySP;
  ASSERT_GE(p->numPnt, 3);
  EXPECT_EQ(made[0]->pntA[0], ends_.pnoA[1]);
  EXPECT_EQ(made[0]->pntA[1], -1);
  EXPECT_EQ(p->rgtA[0].cpntA[0], 12.0);
  for (int m = 1; m < p->numPnt; ++m) {
    const double* c = p->rgtA[m].cpntA;
    EXPECT_NEAR(c[1], 10.0, 0.3) << m;
    EXPECT_NEAR(c[2], Height(c[0], c[1]), 1e-6) << m;
    EXPECT_LT(c[2], 8.0 - 1e-9) << m;
    EXPECT_LT(c[0], p->rgtA[m - 1].cpntA[0]) << m;
    for (int x = 0; x < 3; ++x) EXPECT_EQ(p->lftA[m].cpntA[x], c[x]) << m;
  }
  const double* last = p->rgtA[p->numPnt - 1].cpntA;
  EXPECT_NEAR(last[2], 5.0, Step() / 2);
  EXPECT_NEAR(last[0], 5.0, 1.0);
  // The lower line joins the lower end to that foot.
  const NSbndfTrcPly* q = made[1]->plySP;
  ASSERT_EQ(q->numPnt, 2);
  EXPECT_EQ(made[1]->pntA[0], ends_.pnoA[0]);
  EXPECT_EQ(q->rgtA[0].cpntA[0], 5.0);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(q->rgtA[1].cpntA[x], last[x]);
  // Its A side keeps the wall contact's offset from the centre.
  EXPECT_NEAR(q->lftA[1].tpntA[0], last[0] + 5.0, 1e-9);
}

// Two upper ends: both lines end at the same point.
TEST_F(TwoLevelTest, SeveralUpperEndsShareTheirFoot) {
  SetModel(tooldrop::StepMesh(3.0, 8));
  AddEnd({5, 10, 5}, {10, 10, 5}, {5, 10, 0}, 0, 1);
  AddEnd({12, 9, 8}, {12, 4, 8}, {12, 9, 3}, -1, 0);
  AddEnd({12, 11, 8}, {12, 16, 8}, {12, 11, 3}, -1, 0);
  ASSERT_EQ(Run(), 0);
  const auto made = Made();
  ASSERT_EQ(made.size(), 3u);
  const NSbndfTrcPly* a = made[0]->plySP;
  const NSbndfTrcPly* b = made[1]->plySP;
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(a->rgtA[a->numPnt - 1].cpntA[x], b->rgtA[b->numPnt - 1].cpntA[x]);
  }
}

// Ends all on one level: nothing is projected or made.
TEST_F(TwoLevelTest, OneLevelMakesNothing) {
  SetModel(tooldrop::StepMesh(3.0, 8));
  AddEnd({5, 10, 5}, {10, 10, 5}, {5, 10, 0}, 0, 1);
  AddEnd({5, 12, 5}, {10, 12, 5}, {5, 12, 0}, 0, -1);
  ASSERT_EQ(Run(), 0);
  EXPECT_TRUE(Made().empty());
}

// Two lower ends pointing at each other under a step, the line dropped
// from the upper end with no face of the region model near its middle (the
// region model here holds a line only): the check cannot confirm a fillet,
// so the projection is refused; the lower ends are joined at their mean
// instead and the upper line is marked for trimming at that end.
TEST_F(TwoLevelTest, RefusedProjectionMarksTheUpperLineForTrimming) {
  SetModel(tooldrop::StepMesh(3.0, 8));
  NSplbTol ptol = RunPlyTols(0.01, 0.01, 0.01);
  cal_.plyTolSP = &ptol;
  korvan_test::FigModel fig;
  fig.ctime = "2026/01/05-09:00:00";
  fig.ents.push_back(excase::Ent(220, entenc::lin(excase::Line({0, 0, 0}, {1, 0, 0})), 1));
  korvan_test::WriteFile("lines.fig", korvan_test::BuildFigure(fig));
  std::int32_t fd = 0;
  ASSERT_EQ(NSapiGetOpn(nullptr, "lines.fig", nullptr, &fd), 0);
  NSkvnfBndSlvPrm prm = *NSbndSlvPrm();
  prm.rgnMdlNo = fd;
  AddEnd({5, 9, 5}, {10, 9, 5}, {5, 9, 0}, 0, 1);
  AddEnd({5, 11, 5}, {10, 11, 5}, {5, 11, 0}, 0, -1);
  AddEnd({12, 10, 8}, {12, 15, 8}, {12, 10, 3}, -1, 0);
  ASSERT_EQ(Run(&prm), 0);
  const auto made = Made();
  ASSERT_EQ(made.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(made[k]->pntA[0], ends_.pnoA[k]);
    const NSbndfTrcPly* q = made[k]->plySP;
    ASSERT_EQ(q->numPnt, 2);
    EXPECT_DOUBLE_EQ(q->rgtA[1].cpntA[0], 5.0);
    EXPECT_DOUBLE_EQ(q->rgtA[1].cpntA[1], 10.0);
    EXPECT_DOUBLE_EQ(q->rgtA[1].cpntA[2], 5.0);
    EXPECT_DOUBLE_EQ(q->rgtA[1].tpntA[2], 0.0);  // the B side: the radius 5 below the mean
  }
  EXPECT_EQ(lin_[2].stTrm, 1);
  EXPECT_EQ(lin_[0].stTrm + lin_[1].stTrm, 0);
}

}  // namespace
