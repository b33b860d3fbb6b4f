// Merging of range gaps within one mesh cell and removal of steep short
// ranges, on an x line of small grids at pitch 1 with the heights given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "machining/clmake/nskvn_clm.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/range_check_internal.h"
#include "tests/machining/support/range_check_fixture.h"

namespace {

using Spans = std::vector<std::array<double, 2>>;

// Piecewise linear in x through the knots (x, z), 0 outside them.
rngtest::Height Knots(std::vector<std::array<double, 2>> k) {
  return [k](double x, double) {
    for (std::size_t i = 0; i + 1 < k.size(); ++i)
      if (x >= k[i][0] && x <= k[i + 1][0])
        return k[i][1] + (x - k[i][0]) / (k[i + 1][0] - k[i][0]) * (k[i + 1][1] - k[i][1]);
    return 0.0;
  };
}

class RangeGapMeshTest : public cltest::ClTest {
 protected:
  void SetUp() override {
    cltest::ClTest::SetUp();
    NSkvnxScnPth2 = 1.0;
    savedPch_ = NSkvnxPthPch;
    NSkvnxPthPch = 2.0;
  }
  void TearDown() override {
    g_.reset();
    NSkvnxScnPth2 = 0.0;
    NSkvnxPthPch = savedPch_;
    cltest::ClTest::TearDown();
  }
  // x line 2 of a 5 x 11 grid (scan points every `step`) with the ranges
  // (start, end, clip code of the start, clip code of the end, CL
  // parameters of both ends); runs the check and returns the spans left.
  struct R {
    double a, b;
    int clipA = 2, clipB = 2;
    double clpar = 0.0;
  };
  Spans Run(const rngtest::Height& h, double step, const std::vector<R>& rs, int* st = nullptr) {
    g_ = std::make_unique<rngtest::Grid>(1.0, 0.0, 0.0, 5, 11, h, step);
    std::vector<NSkvnfScnRng> v;
    for (const R& r : rs) {
      v.push_back(g_->R(0, 2, r.a, r.b, r.clipA, r.clipB));
      v.back().clpStS.clippar = v.back().clpEdS.clippar = r.clpar;
    }
    g_->Set(0, 2, v);
    NSkvnfOfsClpArg arg{};
    arg.ucrSP = &g_->ucr;
    const int s = NSkvnChkUcr00(&arg);
    if (st != nullptr) *st = s;
    EXPECT_EQ(s, 0);
    return g_->Spans(0, 2);
  }
  std::unique_ptr<rngtest::Grid> g_;
  double savedPch_ = 0.0;
};

const rngtest::Height kFlat = [](double, double) { return 0.0; };

TEST_F(RangeGapMeshTest, JoinsGapsWithinOneCell) {
  struct Case {
    const char* name;
    rngtest::Height h;
    double step;
    std::vector<R> in;
    Spans want;
  } cases[] = {
      {"flat, 0.9 pitch apart in one cell", kFlat, 1.0, {{0, 3.05}, {3.95, 10}}, {{0, 10}}},
      {"flat, 1.1 pitch apart", kFlat, 1.0, {{0, 3.2}, {4.3, 10}}, {{0, 3.2}, {4.3, 10}}},
      {"flat, close but in two cells", kFlat, 1.0, {{0, 3.6}, {4.5, 10}}, {{0, 3.6}, {4.5, 10}}},
      {"an end not made by a clip CL", kFlat, 1.0, {{0, 3.05, 2, 1}, {3.95, 10}},
       {{0, 3.05}, {3.95, 10}}},
      {"wall in the cell: path more than twice the gap", Knots({{3.5, 0}, {3.75, 10}, {4, 0}}),
       0.25, {{0, 3.1}, {3.9, 10}}, {{0, 3.1}, {3.9, 10}}},
      {"steep ramp, 10 x offset reaches the rise", Knots({{0, 0}, {10, 60}}), 0.25,
       {{0, 3.1}, {3.9, 10}}, {{0, 10}}},
      {"steeper ramp, rise beyond 10 x offset", Knots({{0, 0}, {10, 120}}), 0.25,
       {{0, 3.1}, {3.9, 10}}, {{0, 3.1}, {3.9, 10}}},
      {"three ranges joined in turn", kFlat, 1.0, {{0, 3.1}, {3.9, 4.2}, {4.8, 10}}, {{0, 10}}},
      // An end within DISTANCE of a crossing line and on its scan points lies
      // on that line, which is one of the other end's cell sides.
      {"sloped, an end on the crossing line between", Knots({{0, 0}, {10, 5}}), 1.0,
       {{0, 3.995}, {4.9, 10}}, {{0, 10}}},
      {"sloped, an end just off the crossing line", Knots({{0, 0}, {10, 5}}), 1.0,
       {{0, 3.98}, {4.9, 10}}, {{0, 3.98}, {4.9, 10}}},
      {"flat, an end near the crossing line is not measured", kFlat, 1.0,
       {{0, 3.995}, {4.9, 10}}, {{0, 3.995}, {4.9, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Spans got = Run(c.h, c.step, c.in);
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i][0], c.want[i][0], 1e-12);
      EXPECT_NEAR(got[i][1], c.want[i][1], 1e-12);
    }
  }
}

TEST_F(RangeGapMeshTest, GuideAreaLimitsThePathAlongTheRow) {
  slv_.areTyp = 4;
  NSkvnxPthPch = 0.4;  // limit 2 x (0.4 - 0.01) = 0.78 below the gap of 0.9
  EXPECT_EQ(Run(kFlat, 0.25, {{0, 3.05}, {3.95, 10}}).size(), 2u);
  NSkvnxPthPch = 0.5;  // limit 0.98
  EXPECT_EQ(Run(kFlat, 0.25, {{0, 3.05}, {3.95, 10}}).size(), 1u);
  slv_.areTyp = 3;
  NSkvnxPthPch = 0.4;  // other area types skip the test
  EXPECT_EQ(Run(kFlat, 0.25, {{0, 3.05}, {3.95, 10}}).size(), 1u);
}

TEST_F(RangeGapMeshTest, SteepShortRangeBetweenTwoOfItsBlockIsDeleted) {
  // A ridge over [3.3, 3.7] peaking at 3.5; the middle range's ends are cut
  // by one CL segment (CL parameters 2.3 and 2.7 share their integer part).
  auto ridge = [](double peak) { return Knots({{3.3, 0}, {3.5, peak}, {3.7, 0}}); };
  struct Case {
    const char* name;
    double peak;
    std::vector<R> in;
    std::size_t left;
  } cases[] = {
      {"slopes of 15", 3.0, {{0, 3.2, 1, 1}, {3.35, 3.65, 2, 2, 2.3}, {3.8, 10, 1, 1}}, 2},
      {"slopes of 1/4", 0.05, {{0, 3.2, 1, 1}, {3.35, 3.65, 2, 2, 2.3}, {3.8, 10, 1, 1}}, 3},
      {"last range of the line", 3.0, {{0, 3.2, 1, 1}, {3.35, 3.65, 2, 2, 2.3}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_.reset();
    const Spans got = Run(ridge(c.peak), 0.1, c.in);
    EXPECT_EQ(got.size(), c.left);
    if (c.left == 2 && c.in.size() == 3) {
      EXPECT_NEAR(got[1][0], 3.8, 1e-12);
      EXPECT_EQ(g_->scn[0][2].rngSP[1].clpStS.no, 1);
    }
  }
}

TEST_F(RangeGapMeshTest, MissingRegionIsRefused) {
  EXPECT_EQ(NSkvnChkUcr00(nullptr), -1);
  NSkvnfOfsClpArg empty{};
  EXPECT_EQ(NSkvnChkUcr00(&empty), -1);
}

// The mesh test looks only at the pairs of crossing lines the binary search
// finds near an end's coordinate: every pair it leaves out is one the walk
// over all pairs passes by (neither line nearer than the distance, the
// coordinate not between them), on evenly spaced lines, uneven ones and
// lines at one position, with coordinates before, among and after them.
TEST(RangeGapPairs, PairsNearLeaveOutOnlyPairsTheWalkPassesBy) {
  std::mt19937 rng(31);
  struct Layout {
    const char* name;
    int num;
    double gapMin, gapMax;  // between neighbours
  };
  const Layout layouts[] = {{"even", 40, 1.0, 1.0},
                            {"uneven", 40, 0.05, 3.0},
                            {"ties", 30, 0.0, 0.5},
                            {"two lines", 2, 0.2, 0.2},
                            {"one line", 1, 1.0, 1.0}};
  for (const Layout& lay : layouts) {
    std::vector<NSkvnfUnCutRng> l(static_cast<std::size_t>(lay.num));
    std::uniform_real_distribution<double> gap(lay.gapMin, lay.gapMax);
    double pos = -5.0;
    for (NSkvnfUnCutRng& r : l) {
      r = NSkvnfUnCutRng{};
      r.scnInf.pthPos = pos;
      pos += gap(rng);
    }
    ASSERT_TRUE(rck::Ordered(l.data(), lay.num)) << lay.name;
    std::uniform_real_distribution<double> at(-8.0, pos + 3.0), reach(0.01, 2.0);
    for (int trial = 0; trial < 400; ++trial) {
      const double c = at(rng), dist = reach(rng);
      int lo = -1, hi = -1;
      rck::PairsNear(l.data(), lay.num, c, dist, &lo, &hi);
      ASSERT_LE(0, lo) << lay.name;
      ASSERT_LE(lo, hi) << lay.name;
      ASSERT_LE(hi, std::max(lay.num - 1, 0)) << lay.name;
      for (int o = 0; o + 1 < lay.num; ++o) {
        const double a = l[static_cast<std::size_t>(o)].scnInf.pthPos;
        const double b = l[static_cast<std::size_t>(o) + 1].scnInf.pthPos;
        const bool bears = std::fabs(a - c) < dist || std::fabs(b - c) < dist || (a < c && c < b);
        if (bears) {
          EXPECT_TRUE(lo <= o && o < hi) << lay.name << " pair " << o << " at " << c;
        }
      }
    }
  }
  NSkvnfUnCutRng back[2]{};
  back[0].scnInf.pthPos = 1.0;
  EXPECT_FALSE(rck::Ordered(back, 2));
}

}  // namespace

namespace {

// With DBGMODE ON and the CL stage's debug switch, a traced check writes its
// first and last step lines.
class RangeCheckSnapTest : public mchtest::SnapTest {
 protected:
  void TearDown() override {
    NSkvnxDbgMode = 1;
    NSkvnxDbgFlg = 0;
    mchtest::SnapTest::TearDown();
  }
};

TEST_F(RangeCheckSnapTest, TracedChecksWriteTheirStepLines) {
  rngtest::Grid g(1.0, 0.0, 0.0, 2, 2, kFlat);
  NSkvnfOfsClpArg arg{};
  arg.ucrSP = &g.ucr;
  NSkvnfCLInfHed inf{};
  NSkvnxDbgMode = 0;
  NSkvnxDbgFlg = 1;
  struct Case {
    const char* name;
    std::function<int()> run;
  } cases[] = {
      {"NSkvnChkUcr00", [&] { return NSkvnChkUcr00(&arg); }},
      {"NSkvnChkUcr02", [&] { return NSkvnChkUcr02(&arg, &inf); }},
      {"NSkvnChkUcr03", [&] { return NSkvnChkUcr03(&arg); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(std::string("MODE TRACE\nENTRY ") + c.name);
    const int st = c.run();
    const std::string out = Stop();
    EXPECT_EQ(st, 0);
    const std::string pre = std::string("<S: 0/C: 0 ") + c.name + "> ";
    EXPECT_NE(out.find(pre + "Given Clipped Range"), std::string::npos) << out;
    EXPECT_NE(out.find(pre + "Return Status: 0"), std::string::npos) << out;
  }
  NSkvnxDbgFlg = 0;
  Start("MODE TRACE\nENTRY NSkvnChkUcr00");
  EXPECT_EQ(NSkvnChkUcr00(&arg), 0);
  EXPECT_EQ(Stop().find("Given"), std::string::npos);
}

}  // namespace
