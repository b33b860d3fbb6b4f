// Re-joining of divided fragments on x line 3 of a grid at pitch 1: x lines
// at y = 0..6, y lines at x = 0..10, scan points every 0.25, heights a tent
// in x. The line's range [1, 7] was cut at [3.5, 4.5] by clip CL 7.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "machining/clmake/nskvn_clm.h"
#include "machining/trace/nskvn_trs.h"
#include "tests/machining/support/range_check_fixture.h"

namespace {

using Spans = std::vector<std::array<double, 2>>;

// A tent in x: peak at 4 of height s x 3, slopes s.
rngtest::Height Tent(double s) {
  return [s](double x, double) { return s * (3.0 - std::fabs(x - 4.0)); };
}
const rngtest::Height kRamp = [](double x, double) { return 0.5 * x; };

struct Case {
  const char* name;
  rngtest::Height h = Tent(1.0);
  double radius = 3.0;                  // swept radius of the clip status
  std::function<void(rngtest::Grid&)> edit = nullptr;  // changes to the region
  Spans want = {{1, 7}};                // spans of line 3 afterwards
  int wantWork = 2;                     // work flag of its first range (2: joined)
};

class RangeRejoinTest : public cltest::ClTest {
 protected:
  void TearDown() override {
    g_.reset();
    NSkvnxClipStatus = -99;
    cltest::ClTest::TearDown();
  }
  void Run(const Case& c) {
    SCOPED_TRACE(c.name);
    NSkvnxClipStatus = -10;
    NSkvnxSwpRadA[0] = c.radius;
    g_ = std::make_unique<rngtest::Grid>(1.0, 0.0, 0.0, 7, 11, c.h, 0.25);
    rngtest::Grid& g = *g_;
    for (int i = 0; i < 11; ++i) g.Set(1, i, {g.R(1, i, 0, 6)});
    for (int j : {2, 4}) g.Set(0, j, {g.R(0, j, 1, 7)});
    NSkvnfScnRng a = g.R(0, 3, 1, 3.5, 1, 2), b = g.R(0, 3, 4.5, 7, 2, 1);
    b.rngStS = a.rngStS;
    a.rngEdS = b.rngEdS;
    a.div = b.div = 1;
    a.clpStS.clipCLNo = b.clpEdS.clipCLNo = -1;
    a.clpEdS.clipCLNo = b.clpStS.clipCLNo = 7;
    a.clpEdS.clippar = 3.2;
    b.clpStS.clippar = 3.6;
    g.Set(0, 3, {a, b});
    if (c.edit) c.edit(g);
    NSkvnfOfsClpArg arg{};
    arg.ucrSP = &g.ucr;
    NSkvnfCLInfHed inf{};
    ASSERT_EQ(NSkvnChkUcr02(&arg, &inf), 0);
    const Spans got = g.Spans(0, 3);
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i][0], c.want[i][0], 1e-12);
      EXPECT_NEAR(got[i][1], c.want[i][1], 1e-12);
    }
    EXPECT_EQ(g.scn[0][3].rngSP[0].wrkFlg, c.wantWork);
  }
  std::unique_ptr<rngtest::Grid> g_;
};

const Spans kApart = {{1, 3.5}, {4.5, 7}};

TEST_F(RangeRejoinTest, GrazingCutsAreJoinedOrMarked) {
  const Case cases[] = {
      {"material on the crossing line: joined"},
      {"no material on the crossing line: first fragment marked", Tent(1.0), 3.0,
       [](rngtest::Grid& g) { g.Set(1, 2, {g.R(1, 2, 5.5, 6)}); }, kApart, 1},
      {"cut at least 2R at both ends", Tent(1.0), 0.5, nullptr, kApart, 0},
      {"starts cut by one clip CL at neighbouring parameters: a zero-width cut", Tent(1.0), 0.5,
       [](rngtest::Grid& g) {
         g.scn[0][3].rngSP[0].clpStS.clipCLNo = 7;
         g.scn[0][3].rngSP[0].clpStS.clippar = 3.0;
       }},
      {"fragments rising together", kRamp, 3.0, nullptr, kApart, 0},
      {"surface path more than twice the cut", Tent(3.0), 3.0, nullptr, kApart, 0},
      {"not both divided", Tent(1.0), 3.0,
       [](rngtest::Grid& g) {
         g.scn[0][3].rngSP[1].div = 0;
         g.scn[0][3].rngSP[1].rngStS.pntS[2] += 1.0;  // stays undivided after pass 1
       },
       kApart, 0},
      {"facing end not made by a clip CL", Tent(1.0), 3.0,
       [](rngtest::Grid& g) { g.scn[0][3].rngSP[1].clpStS.clip = 1; }, kApart, 0},
      {"a crossing line in the cut without ranges", Tent(1.0), 3.0,
       [](rngtest::Grid& g) { g.Set(1, 4, {}); }, kApart, 0},
      {"neighbours start far off and hold no material there", Tent(1.0), 3.0,
       [](rngtest::Grid& g) {
         for (int j : {2, 4}) g.Set(0, j, {g.R(0, j, 3, 7)});
       },
       kApart, 0},
      {"one neighbour starts far off, the other holds material", Tent(1.0), 3.0,
       [](rngtest::Grid& g) { g.Set(0, 2, {g.R(0, 2, 3, 7)}); }},
  };
  for (const Case& c : cases) Run(c);
}

TEST_F(RangeRejoinTest, MissingInputIsRefused) {
  rngtest::Grid g(1.0, 0.0, 0.0, 2, 2, kRamp);
  NSkvnfOfsClpArg arg{};
  NSkvnfCLInfHed inf{};
  EXPECT_EQ(NSkvnChkUcr02(nullptr, &inf), -1);
  EXPECT_EQ(NSkvnChkUcr02(&arg, &inf), -1);
  arg.ucrSP = &g.ucr;
  EXPECT_EQ(NSkvnChkUcr02(&arg, nullptr), -1);
  EXPECT_EQ(NSkvnChkUcr02(&arg, &inf), 0);
}

}  // namespace
