// Checks of lines projected down a two-level block, on the example part: a
// free-form face, the top plane z = 10 (x 0 .. 40), a convex quarter
// cylinder of radius 10 about x = 40, z = 0 (down to x = 50) and the side
// plane x = 50 (z 0 .. -10), all along y from 0 to 30. With a tool of r1 =
// 10 the cylinder is a convex fillet of the tool's radius, so a line down
// its side has no fillet candidates and is judged by the edges it crosses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/bf.h"
#include "base/bm.h"
#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "boundary/trace_internal.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "model/nsglb.h"
#include "projection/nsprj.h"
#include "store/nsplb.h"
#include "tests/boundary/work_page.h"
#include "tests/support/bf_cleanup.h"
#include "tests/support/bm_held.h"
#include "tests/support/example_case.h"
#include "tests/support/test_dirs.h"

namespace {

constexpr int kFree = 14, kTop = 15, kCyl = 16, kSide = 17;

class ProjectionCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("FIGUREPAGE", "pagefile", 1);
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    ASSERT_EQ(Bfini(), 0);
    ASSERT_EQ(NSapiInit(), 0);
    ASSERT_EQ(NSglbInt(), 0);
    korvan_test::WriteFile("rgn.fig", korvan_test::BuildFigure(excase::ExampleRegion()));
    ASSERT_EQ(NSapiGetOpn(nullptr, "rgn.fig", nullptr, &fd_), 0);
    prm_ = *NSbndSlvPrm();
    prm_.rgnMdlNo = fd_;
    ptol_ = RunPlyTols(0.01, 0.01, 0.01);
    cal_.plyTolSP = &ptol_;
    cal_.dist = 0.01;
    cal_.ang = 0.01;
    cal_.tol = 0.01;
    shape_.r1 = 10.0;
    ct_.calToolSP = &shape_;
    cal_.ctTlSetSP = &ct_;
    toolRec_.diamet = 1.0;  // search radius 0.55
    tool_.toolSP = &toolRec_;
    cal_.toolSetSP = &tool_;
  }
  void TearDown() override {
    NSglbTrm();
    EXPECT_EQ(NSapiTerm(), 0);
    korvan_test::CloseBfHandles();
    Bftrm();
    held_.Check();
    BmTerm();
    unsetenv("FIGUREPAGE");
  }
  std::int32_t Id(int ent) const { return (fd_ << 24) | ent; }
  static std::vector<NSplbfPlyLPnt> Line(const std::vector<std::array<double, 3>>& cs) {
    std::vector<NSplbfPlyLPnt> p(cs.size());
    for (std::size_t i = 0; i < cs.size(); ++i) std::copy(cs[i].begin(), cs[i].end(), p[i].cpntA);
    return p;
  }
  // Checks the lines; the edge lists as vectors (freed here).
  int Check(std::vector<std::vector<NSplbfPlyLPnt>>& lines,
            std::vector<std::vector<std::int32_t>>* edges) {
    const NSbndfCtx ctx{nullptr, nullptr, &prm_};
    const int n = static_cast<int>(lines.size());
    std::vector<int> cnt(lines.size()), ne(lines.size(), -1);
    std::vector<NSplbfPlyLPnt*> pts(lines.size());
    std::vector<std::int32_t*> ea(lines.size(), nullptr);
    for (int l = 0; l < n; ++l) {
      cnt[l] = static_cast<int>(lines[l].size());
      pts[l] = lines[l].data();
    }
    const int r = NSbndChkPrjLin(&ctx, &cal_, n, cnt.data(), pts.data(), ne.data(), ea.data());
    edges->assign(lines.size(), {});
    for (int l = 0; l < n; ++l) {
      if (ea[l] != nullptr) {
        (*edges)[l].assign(ea[l], ea[l] + ne[l]);
        BmFreeArea(ea[l]);
      } else {
        EXPECT_EQ(ne[l], 0);
      }
    }
    return r;
  }

  korvan_test::BmHeldCheck held_;
  std::int32_t fd_ = 0;
  NSkvnfBndSlvPrm prm_{};
  NSplbTol ptol_{};
  NSkvnfCalCnd cal_{};
  NSprjfCalTool shape_{};
  NSprjfCtTlSet ct_{};
  NSatrTool toolRec_{};
  NSprmfTool tool_{};
};

// The surfaces whose boxes meet a query box (closed intervals), in walk
// order; mode 0 keeps all; a bad mode fails.
TEST_F(ProjectionCheckTest, SurfaceTableByBox) {
  struct Case {
    const char* name;
    int mode;
    double box[6];
    int status;
    std::vector<int> ents;
  };
  const Case cases[] = {
      {"all", 0, {0, 0, 0, 0, 0, 0}, 0, {kFree, kTop, kCyl, kSide}},
      {"cylinder only", 1, {44, 46, 10, 12, 5, 6}, 0, {kCyl}},
      {"touching at x = 40", 1, {39, 40, 10, 12, 9, 11}, 0, {kTop, kCyl}},
      {"top and side both", 1, {30, 55, 10, 12, -5, 10}, 0, {kTop, kCyl, kSide}},
      {"far away", 1, {100, 110, 10, 12, 0, 1}, 1, {}},
      {"bad mode", 2, {0, 0, 0, 0, 0, 0}, -2, {}},
  };
  for (const Case& c : cases) {
    int n = -1;
    std::int32_t* ids = nullptr;
    EXPECT_EQ(NSbndCreSrTbl(fd_, c.mode, c.box, &n, &ids), c.status) << c.name;
    std::vector<std::int32_t> want;
    for (int e : c.ents) want.push_back(Id(e));
    EXPECT_EQ(std::vector<std::int32_t>(ids, ids + std::max(n, 0)), want) << c.name;
    if (ids != nullptr) BmFreeArea(ids);
  }
}

// Verdicts of single lines: along the top plane every test point has a
// candidate (1); down the convex cylinder none, and the rung x = 40, z = 10
// lies between the middle height and the upper end and on the x line
// through the upper end (0, with that edge); far from the model nothing is
// near (2).
TEST_F(ProjectionCheckTest, VerdictOfEachKindOfLine) {
  const auto plane = Line({{{10, 15, 10.3}}, {{15, 15, 10.3}}, {{20, 15, 10.3}}});
  const auto step = Line({{{45, 15, 12}}, {{47.28, 15, 7.25}}, {{49.6, 15, 2.5}}});
  const auto far = Line({{{200, 15, 12}}, {{201, 15, 7}}, {{202, 15, 2}}});
  std::vector<std::vector<std::int32_t>> edges;
  std::vector<std::vector<NSplbfPlyLPnt>> lines = {plane};
  EXPECT_EQ(Check(lines, &edges), 1);
  lines = {step};
  ASSERT_EQ(Check(lines, &edges), 0);
  ASSERT_EQ(edges[0].size(), 1u);
  double s[3], e[3];
  ASSERT_EQ(NSapiGetEdgPt(edges[0][0], s, e), 0);
  EXPECT_NEAR(s[0], 40, 1e-9);
  EXPECT_NEAR(e[0], 40, 1e-9);
  EXPECT_NEAR(s[2], 10, 1e-9);
  lines = {far};
  EXPECT_EQ(Check(lines, &edges), 2);
}

// Every line counts, whatever its place: a line over a step rejects the
// set also before or after a line that is accepted or finds nothing near.
TEST_F(ProjectionCheckTest, ARejectingLineRejectsTheSet) {
  const auto plane = Line({{{10, 15, 10.3}}, {{15, 15, 10.3}}, {{20, 15, 10.3}}});
  const auto step = Line({{{45, 15, 12}}, {{47.28, 15, 7.25}}, {{49.6, 15, 2.5}}});
  const auto far = Line({{{200, 15, 12}}, {{201, 15, 7}}, {{202, 15, 2}}});
  std::vector<std::vector<std::int32_t>> edges;
  const std::vector<std::vector<std::vector<NSplbfPlyLPnt>>> sets = {
      {step, plane}, {plane, step}, {step, far}, {far, step}};
  for (auto lines : sets) {
    EXPECT_EQ(Check(lines, &edges), 0);
  }
  std::vector<std::vector<NSplbfPlyLPnt>> mixed = {far, plane};
  EXPECT_EQ(Check(mixed, &edges), 2);
  mixed = {plane, plane};
  EXPECT_EQ(Check(mixed, &edges), 1);
}

}  // namespace
