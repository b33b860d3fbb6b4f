// Correction of a trace-line step inside one scan cell: the point-line
// searches and the three moves of a check point against hand-made sides,
// the check points, the zig-zag filter and the linking, the test of a step
// going on straight, and the whole correction on a scan model of a known
// surface, whose corrected points must lie on that surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/trace_correction_internal.h"
#include "tests/machining/support/cl_fixture.h"
#include "tests/machining/support/scan_model_fixture.h"
#include "tests/support/snap_capture.h"

namespace {

using V3 = std::array<double, 3>;

// A point line over the caller's vectors (flags optional).
struct Line {
  std::vector<V3> pts;
  std::vector<std::int32_t> flg;
  NSkvnfPntsLin view() {
    NSkvnfPntsLin l{};
    l.numPnt = static_cast<std::int32_t>(pts.size());
    l.pntsSP = reinterpret_cast<double(*)[3]>(pts.data());
    l.flgP = flg.empty() ? nullptr : flg.data();
    return l;
  }
};

double Dist(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

class TraceCorr : public cltest::ClTest {
 protected:
  void SetUp() override {
    ClTest::SetUp();
    cal_.toolRad = 1.0;
    cal_.thick = 0.0;
    NSkvnxScnPth2 = 1.0;
    NSkvnxKspDist = 0.5;
    NSkvnxKspDist2 = 0.25;
  }
  void TearDown() override {
    cltest::FreeTrace(cl_);
    NSkvnxScnPth2 = NSkvnxKspDist = NSkvnxKspDist2 = 0.0;
    ClTest::TearDown();
  }
  // A trace line of the given points (x scan direction); pts_[k] is point k.
  void Trace(const std::vector<V3>& pts) {
    NSkvnfCLPoint* base = nullptr;
    for (const V3& v : pts) {
      auto* p = static_cast<NSkvnfCLPoint*>(BmCAllocArea(1, sizeof(NSkvnfCLPoint)));
      p->scnInfS.scnDir = 1;
      std::copy(v.begin(), v.end(), p->clptS.pntS);
      ASSERT_EQ(NSkvnAddTrpCL(5, &cl_, 1, &base, p), 0);
      pts_.push_back(p);
    }
  }
  // The trace line's points in order.
  std::vector<V3> Points() const {
    std::vector<V3> out;
    for (const NSkvnfCLPoint* p = cl_->clPntSP; p != nullptr; p = p->nxtSP) {
      out.push_back({p->clptS.pntS[0], p->clptS.pntS[1], p->clptS.pntS[2]});
    }
    return out;
  }
  NSkvnfCLData* cl_ = nullptr;
  std::vector<NSkvnfCLPoint*> pts_;
};

// ---------------------------------------------------------------------------
// Point-line searches
// ---------------------------------------------------------------------------

struct SrhCase {
  const char* name;
  std::vector<V3> side;
  V3 p;
  int axis, start, zFirst;
  int wantRc, wantPos, wantEq, wantAxis;
};

const SrhCase kSrhCases[] = {
    {"two points, p within DISTANCE of the end", {{0, 0, 0}, {1, 0, 1}}, {1.005, 0, 1}, 0, 0, 0,
     0, 1, 1, 0},
    {"two points, p within DISTANCE of the start", {{0, 0, 0}, {1, 0, 1}}, {0, 0.004, 0}, 0, 0,
     0, 0, 0, 1, 0},
    {"two points, p between", {{0, 0, 0}, {1, 0, 1}}, {0.4, 0, 3}, 0, 0, 0, 0, 0, 0, 0},
    {"x bracketed by the second segment",
     {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 1}},
     {1.5, 0, 5},
     0, 0, 0, 0, 1, 0, 0},
    {"x on an inner point", {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}}, {1.005, 0, 9}, 0, 0, 0, 0, 1, 1, 0},
    {"x on the last point", {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}}, {2.001, 0, 9}, 0, 0, 0, 0, 2, 1, 0},
    {"y never bracketed, z crossed", {{0, 0, 0}, {0, 1, 2}, {0, 2, 4}}, {0, 7, 3}, 1, 0, 0, 0, 1,
     0, 2},
    {"z searched first on a steep pair",
     {{0, 0, 0}, {1, 0, 0}, {1.2, 0, 3}, {2, 0, 3}},
     {1.5, 0, 1},
     0, 0, 1, 0, 1, 0, 2},
    {"nothing bracketed", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {5, 0, 5}, 0, 0, 0, -1, -1, 0, 0},
    {"start on the last point", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {1.5, 0, 0}, 0, 2, 0, -2, -1,
     0, 0},
};

class SrhDivPos : public TraceCorr, public ::testing::WithParamInterface<SrhCase> {};

TEST_P(SrhDivPos, FindsTheBracketingSegment) {
  const SrhCase& c = GetParam();
  Line l{c.side, {}};
  NSkvnfPntsLin s = l.view();
  int axis = c.axis, pos = 7, eq = 7;
  EXPECT_EQ(kvnSrhDivPos(&s, c.p.data(), c.start, &axis, 0.01, &pos, &eq, c.zFirst), c.wantRc);
  EXPECT_EQ(pos, c.wantPos);
  EXPECT_EQ(eq, c.wantEq);
  if (c.wantRc == 0) {
    EXPECT_EQ(axis, c.wantAxis);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SrhDivPos, ::testing::ValuesIn(kSrhCases),
                         [](const auto& i) {
                           std::string n = i.param.name;
                           for (char& ch : n) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return n;
                         });

TEST_F(TraceCorr, DivisionPointOnTheAxisOrOnZ) {
  const double A[3] = {1, 2, 3}, B[3] = {3, 2, 7};
  double q[3];
  // On x: p's x, and the matching point of the segment.
  const double p[3] = {2.5, 9, 9};
  EXPECT_EQ(kvnCalDivPnt(A, B, 1, 0, 0.0, p, q), 0);
  EXPECT_NEAR(q[0], 2.5, 1e-12);
  EXPECT_NEAR(q[2], 6.0, 1e-12);
  // On y the segment has no extent: the ratio comes from z.
  const double pz[3] = {0, 0, 4};
  kvnCalDivPnt(A, B, 1, 1, 0.0, pz, q);
  EXPECT_NEAR(q[0], 1.5, 1e-12);
  EXPECT_NEAR(q[2], 4.0, 1e-12);
  // Before the start the ratio is taken in size.
  const double pb[3] = {0, 0, 0};
  kvnCalDivPnt(A, B, 1, 0, 0.0, pb, q);
  EXPECT_NEAR(q[0], 2.0, 1e-12);
  // Mode 0 takes the given ratio.
  kvnCalDivPnt(A, B, 0, 0, 0.25, p, q);
  EXPECT_NEAR(q[0], 1.5, 1e-12);
  EXPECT_NEAR(q[2], 4.0, 1e-12);
}

// ---------------------------------------------------------------------------
// The three moves of a check point
// ---------------------------------------------------------------------------

// Four straight sides of the unit cell [0,1]^2 over the plane z = 2x + y:
// sides 0/1 along x at y = 0/1, sides 2/3 along y at x = 0/1.
struct PlaneCell {
  Line l[4] = {{{{0, 0, 0}, {1, 0, 2}}, {}},
               {{{0, 1, 1}, {1, 1, 3}}, {}},
               {{{0, 0, 0}, {0, 1, 1}}, {}},
               {{{1, 0, 2}, {1, 1, 3}}, {}}};
  NSkvnfPntsLin s[4];
  double lng[4];
  PlaneCell() {
    for (int k = 0; k < 4; ++k) {
      s[k] = l[k].view();
      lng[k] = Dist(s[k].pntsSP[0], s[k].pntsSP[1]);
    }
  }
};

TEST_F(TraceCorr, FirstAndSecondMovesInterpolateThePlane) {
  PlaneCell c;
  const double p[3] = {0.3, 0.5, 9.0};
  double h[4][3] = {};
  ASSERT_EQ(kvnHsi1stOP(c.s, c.lng, p, -1, 0.01, h), 0);
  // Side k's point at p's x (x sides) or y (y sides), on the plane.
  const V3 want[4] = {{0.3, 0, 0.6}, {0.3, 1, 1.6}, {0, 0.5, 0.5}, {1, 0.5, 2.5}};
  for (int k = 0; k < 4; ++k) {
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(h[k][a], want[k][a], 1e-12) << k << "," << a;
  }
  // Halfway between the two x lines: the midpoint of their points, on the
  // plane; likewise across the y lines.
  const NSkvnfScnInf inf[4] = {{0, 1, 0, 0.0}, {1, 1, 0, 1.0}, {0, 3, 0, 0.0}, {1, 3, 0, 1.0}};
  double c2[2][3] = {};
  ASSERT_EQ(kvnHsi2ndOP(inf, h, 0, p, c2), 0);
  EXPECT_NEAR(c2[0][0], 0.3, 1e-12);
  EXPECT_NEAR(c2[0][1], 0.5, 1e-12);
  EXPECT_NEAR(c2[0][2], 2 * 0.3 + 0.5, 1e-12);
  ASSERT_EQ(kvnHsi2ndOP(inf, h, 1, p, c2), 0);
  EXPECT_NEAR(c2[1][2], 2 * 0.3 + 0.5, 1e-12);
}

TEST_F(TraceCorr, FirstMoveTakesTheNearestOfSeveralBrackets) {
  // Side 0 climbs a vertical wall at x = 1 (z 0 to 5): p at the wall's top
  // takes the upper wall point, though the lower one is found first.
  PlaneCell c;
  c.l[0] = {{{0, 0, 0}, {1, 0, 0}, {1, 0, 5}, {2, 0, 5}}, {}};
  c.s[0] = c.l[0].view();
  c.lng[0] = c.lng[1];
  const double p[3] = {1.0, 0.0, 4.0};
  double h[4][3] = {};
  ASSERT_EQ(kvnHsi1stOP(c.s, c.lng, p, 0, 0.01, h), 0);
  EXPECT_NEAR(h[0][2], 5.0, 1e-12);
}

struct LenCase {
  const char* name;
  double shorter, longer;
  int want;
};

TEST_F(TraceCorr, FirstMoveRefusesUnequalOppositeSides) {
  const LenCase cases[] = {{"3.5 times passes", 1.0, 3.5, 0}, {"3.6 times refused", 1.0, 3.6, -99}};
  for (const LenCase& lc : cases) {
    PlaneCell c;
    c.lng[2] = lc.shorter;
    c.lng[3] = lc.longer;
    const double p[3] = {0.3, 0.5, 0.0};
    double h[4][3] = {};
    EXPECT_EQ(kvnHsi1stOP(c.s, c.lng, p, -1, 0.01, h), lc.want) << lc.name;
    // With only the x pair examined the y pair's lengths do not matter.
    EXPECT_EQ(kvnHsi1stOP(c.s, c.lng, p, 0, 0.01, h), 0) << lc.name;
  }
}

TEST_F(TraceCorr, FirstMoveWithoutACorrectionPoint) {
  // Side 1 lies wholly beyond p's x and never reaches p's z.
  PlaneCell c;
  c.l[1] = {{{2, 1, 5}, {3, 1, 6}, {4, 1, 7}}, {}};
  c.s[1] = c.l[1].view();
  const double p[3] = {0.3, 0.5, 0.0};
  double h[4][3] = {};
  EXPECT_EQ(kvnHsi1stOP(c.s, c.lng, p, 0, 0.01, h), -1);
}

struct ThirdCase {
  const char* name;
  V3 c;          // second correction point
  int single, zJdgFlg;
  double boxLo, boxHi;
  int want;
};

// p = (0, 0, 1) on a step along x (DISTANCE 0.01, tol2 1e-4), maxMovDist2
// 0.25, R 1; zBoxA as given.
const ThirdCase kThird[] = {
    {"accepted straight up", {0, 0, 1.3}, 0, 0, -0.01, 1.98, 0},
    {"closer than DISTANCE squared", {0, 0, 1.00001}, 0, 0, -0.01, 1.98, 1},
    {"beyond the offset radius", {0, 0, 2.1}, 0, 0, -0.01, 1.98, 6},
    {"sideways across the step", {0, 0.2, 1.1}, 0, 0, -0.01, 1.98, 3},
    {"along the step", {0.2, 0.01, 1.1}, 0, 0, -0.01, 1.98, 0},
    {"horizontal move of a vertical step", {0.2, 0, 1.1}, 0, 1, -0.01, 1.98, 8},
    {"rise above maxMovDist2", {0, 0, 1.6}, 0, 0, -0.01, 1.98, 4},
    {"above the box", {0, 0, 1.25}, 0, 0, -0.01, 1.2, 5},
    {"below the box", {0, 0, 0.95}, 0, 0, 0.96, 1.98, 5},
    // 11 DISTANCE below p and 2 DISTANCE above the box's start.
    {"deep drop off the low end", {0, 0, 0.89}, 0, 0, 0.87, 1.98, 7},
    {"deep drop, single check point", {0, 0, 0.89}, 1, 0, 0.87, 1.98, 0},
    {"deep drop onto the low end", {0, 0, 0.89}, 0, 0, 0.885, 1.98, 0},
};

TEST_F(TraceCorr, ThirdMoveTable) {
  const double hvec[3] = {1, 0, 0};
  for (const ThirdCase& t : kThird) {
    double p[3] = {0, 0, 1};
    const double box[2] = {t.boxLo, t.boxHi};
    const double c2[2][3] = {{t.c[0], t.c[1], t.c[2]}, {}};
    const int rc = kvnHsi3rdOP(c2, 0, 0.25, box, t.single, t.zJdgFlg, hvec, 1e-4, p);
    EXPECT_EQ(rc, t.want) << t.name;
    const V3 want = rc == 0 ? t.c : V3{0, 0, 1};
    for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(p[a], want[a]) << t.name;
  }
}

// ---------------------------------------------------------------------------
// Check points, zig-zag filter and linking, same-direction test
// ---------------------------------------------------------------------------

TEST_F(TraceCorr, CheckPointsAreEvenlySpacedOnTheStep) {
  Trace({{0, 0, 0}, {1.2, 0, 1.6}});  // length 2
  NSkvnfPntsLin chk{};
  double w = 0.0;
  ASSERT_EQ(kvnMakChkPt(pts_[0], pts_[1], 1, &chk, &w), 0);
  ASSERT_EQ(chk.numPnt, 4);
  EXPECT_DOUBLE_EQ(w, 0.4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(chk.pntsSP[k][0], 0.24 * (k + 1), 1e-12);
    EXPECT_NEAR(chk.pntsSP[k][2], 0.32 * (k + 1), 1e-12);
    EXPECT_EQ(chk.flgP[k], 0);
  }
  BmFreeArea(chk.pntsSP);
  BmFreeArea(chk.flgP);
}

TEST_F(TraceCorr, ShortStepGetsOneMiddlePointOnlyWhenSteep) {
  Trace({{0, 0, 0}, {0.1, 0, 0.4}});
  NSkvnfPntsLin chk{};
  double w = 0.0;
  EXPECT_EQ(kvnMakChkPt(pts_[0], pts_[1], 0, &chk, &w), 1);
  EXPECT_EQ(chk.pntsSP, nullptr);
  ASSERT_EQ(kvnMakChkPt(pts_[0], pts_[1], 1, &chk, &w), 0);
  ASSERT_EQ(chk.numPnt, 1);
  EXPECT_NEAR(chk.pntsSP[0][0], 0.05, 1e-12);
  EXPECT_NEAR(chk.pntsSP[0][2], 0.2, 1e-12);
  BmFreeArea(chk.pntsSP);
  BmFreeArea(chk.flgP);
}

TEST_F(TraceCorr, ZigZagFilterAndLinkingInOrder) {
  Trace({{0, 0, 0}, {4, 0, 3}});
  // Accepted points at heights 2 and 1 on a step from 0 to 3: the first
  // turns back (2 then -1) and is dropped. A refused point between them
  // keeps its place but is not linked.
  std::vector<V3> pts = {{1, 0, 2}, {2, 0, 9}, {3, 0, 1}};
  std::vector<std::int32_t> flg = {1, 0, 1};
  Line l{pts, flg};
  NSkvnfPntsLin chk = l.view();
  NSkvnfCLPoint* cur = pts_[0];
  ASSERT_EQ(kvnAddHsiPT(cl_, 1, &cur, &chk, pts_[1]), 0);
  EXPECT_EQ(l.flg[0], 0);
  const std::vector<V3> got = Points();
  const std::vector<V3> want = {{0, 0, 0}, {3, 0, 1}, {4, 0, 3}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(cl_->numclp, 3);
  const NSkvnfCLPoint* added = pts_[0]->nxtSP;
  EXPECT_EQ(cur, added);
  EXPECT_EQ(added->no, -1);
  EXPECT_EQ(added->scnInfS.scnDir, 7);
  EXPECT_EQ(added->clptS.type, 5);
  EXPECT_EQ(added->clptS.clip, 1);
  EXPECT_EQ(added->clptS.useFlg, 1);
  EXPECT_EQ(added->clptS.clippar, -1.0e9);
}

TEST_F(TraceCorr, LinkingBeforeTheCurrentPoint) {
  Trace({{0, 0, 0}, {4, 0, 4}});
  // The step runs back from the current point (4) to the point before it.
  std::vector<V3> pts = {{3, 0, 3}, {2, 0, 2}};
  std::vector<std::int32_t> flg = {1, 1};
  Line l{pts, flg};
  NSkvnfPntsLin chk = l.view();
  NSkvnfCLPoint* cur = pts_[1];
  ASSERT_EQ(kvnAddHsiPT(cl_, -1, &cur, &chk, pts_[0]), 0);
  // Each point goes before the one added last.
  const std::vector<V3> want = {{0, 0, 0}, {2, 0, 2}, {3, 0, 3}, {4, 0, 4}};
  EXPECT_EQ(Points(), want);
  EXPECT_EQ(kvnAddHsiPT(nullptr, 1, &cur, &chk, pts_[0]), -1);
}

struct SameCase {
  const char* name;
  std::vector<V3> trace;  // the step is its last two points
  std::vector<V3> flag9;  // flag-9 points of side 0
  int wantRc, wantSame;
};

const SameCase kSame[] = {
    {"both ends on flag-9 points", {{0, 0, 0}, {1, 0, 1}}, {{0, 0, 0.0005}, {1.0009, 0, 1}}, 1, 1},
    {"one end on a flag-9 point, no point before", {{0, 0, 0}, {1, 0, 1}}, {{0, 0, 0}}, 2, 0},
    {"tiny step", {{-1, 0, 0}, {0, 0, 0}, {0.005, 0, 0.009}}, {}, 3, 1},
    {"straight on", {{-1, 0, -1}, {0, 0, 0}, {1, 0, 1}}, {}, 0, 1},
    {"19 degrees off", {{-1, 0, 0}, {0, 0, 0}, {1, std::tan(19 * M_PI / 180), 0}}, {}, 0, 1},
    {"21 degrees off", {{-1, 0, 0}, {0, 0, 0}, {1, std::tan(21 * M_PI / 180), 0}}, {}, 0, 0},
    {"previous point near: the one before it counts",
     {{-1, 0, -1}, {-0.005, 0, 0.005}, {0, 0, 0}, {1, 0, 1}},
     {},
     0,
     1},
    {"all earlier points near", {{-0.005, 0, 0}, {0, 0, 0}, {1, 0, 1}}, {}, 4, 1},
};

TEST_F(TraceCorr, SameDirectionTest) {
  for (const SameCase& c : kSame) {
    pts_.clear();
    cltest::FreeTrace(cl_);
    cl_ = nullptr;
    Trace(c.trace);
    Line s0{c.flag9, std::vector<std::int32_t>(c.flag9.size(), 9)};
    NSkvnfPntsLin sides[4] = {s0.view(), {}, {}, {}};
    const std::size_t n = pts_.size();
    int same = 7;
    EXPECT_EQ(kvnHTLSub08(0, sides, pts_[n - 2], pts_[n - 1], &same), c.wantRc) << c.name;
    EXPECT_EQ(same, c.wantSame) << c.name;
  }
}

// ---------------------------------------------------------------------------
// The whole correction on a scan model of a known surface
// ---------------------------------------------------------------------------

// Tool centres of the scan model: z = f(x, y) + kLift with
// f = 6x - 3x^2 + 0.2y on x <= 1 (rising, concave across the cell) and
// 3 + 0.2y beyond. Lines of both directions at 0, 1, 2, sampled every 0.05
// (a side point within 0.01 of a check point's x is taken as it is).
constexpr double kLift = 0.5;
double Surf(double x, double y) {
  const double u = std::fmin(std::fmax(x, 0.0), 1.0);
  return 6 * u - 3 * u * u + 0.2 * y;
}
double Centre(double x, double y) { return Surf(x, y) + kLift; }

class TraceCorrModel : public TraceCorr {
 protected:
  void SetUp() override {
    TraceCorr::SetUp();
    const NSscnfCtPnSet ss{{0.0, 0.0}, 1.0, {3, 3}};
    const double lo[2] = {0.0, 0.0}, hi[2] = {2.0, 2.0};
    model_ = std::make_unique<scantest::ScanModel>(ss, Surf, kLift, 0.05, lo, hi);
    for (int i = 0; i < 3; ++i) {
      model_->line(0, i).linAxs = 1;
      model_->line(0, i).nrmAxs = 4;
      model_->line(1, i).linAxs = 3;
      model_->line(1, i).nrmAxs = 1;
    }
    const std::int32_t xNo[2] = {0, 2}, yNo[2] = {0, 2};
    ASSERT_EQ(NSkvnMakUcr00(1, xNo, yNo, &ucr_), 0);
    for (int k = 0; k < 2; ++k) {
      inf_[k] = ucr_->xScnSP[k].scnInf;
      inf_[2 + k] = ucr_->yScnSP[k].scnInf;
    }
  }
  void TearDown() override {
    NSkvnFreUcr00(ucr_);
    model_.reset();
    TraceCorr::TearDown();
  }
  // A trace line of P0 and P1 on the tool-centre surface at (x, y).
  void Step(double x0, double y0, double x1, double y1) {
    Trace({{x0, y0, Centre(x0, y0)}, {x1, y1, Centre(x1, y1)}});
  }
  int Correct() {
    NSkvnfCLPoint* cur = pts_[0];
    return NSkvnHsiTrsLN(cl_, 1, &cur, pts_[0], pts_[1], ucr_, inf_);
  }
  std::unique_ptr<scantest::ScanModel> model_;
  NSkvnfUnCutRegion* ucr_ = nullptr;
  NSkvnfScnInf inf_[4]{};
};

TEST_F(TraceCorrModel, CorrectedPointsLieOnTheSurface) {
  // A steep climb across the cell whose chord runs up to 0.6 below the
  // concave surface: every check point is lifted onto it.
  Step(0.07, 0.5, 0.97, 0.5);
  ASSERT_EQ(Correct(), 0);
  const std::vector<V3> got = Points();
  ASSERT_EQ(got.size(), 2u + 5u);  // len 2.74: five check points
  const double D = 0.01;
  for (std::size_t k = 1; k + 1 < got.size(); ++k) {
    const V3& q = got[k];
    EXPECT_NEAR(q[0], 0.07 + 0.15 * static_cast<double>(k), 1e-9) << k;
    EXPECT_NEAR(q[1], 0.5, 1e-9) << k;
    EXPECT_NEAR(q[2], Centre(q[0], q[1]), D) << k;
    EXPECT_GT(q[2], got[k - 1][2]) << k;
  }
  EXPECT_EQ(pts_[0]->nxtSP->clptS.type, 5);
}

TEST_F(TraceCorrModel, CorrectedStepThroughTheLineCorrectionOfTheClStage) {
  Step(0.07, 0.3, 0.97, 0.6);
  int flg = 0;
  ASSERT_EQ(NSkvnLinHsiOP(ucr_, cl_, pts_[0], pts_[1], &flg), 0);
  EXPECT_EQ(flg, 0);
  const std::vector<V3> got = Points();
  ASSERT_GT(got.size(), 2u);
  for (std::size_t k = 1; k + 1 < got.size(); ++k) {
    EXPECT_NEAR(got[k][2], Centre(got[k][0], got[k][1]), 0.01) << k;
  }
}

struct StatusCase {
  const char* name;
  V3 p0, p1;
  int want;
};

const StatusCase kStatus[] = {
    {"rise below DISTANCE", {0.5, 0.5, 1.0}, {0.5, 0.52, 1.005}, 1},
    {"too long", {0.05, 0.05, 1.0}, {2.1, 2.1, 3.0}, 2},
    {"shallow, 1.5 pitches", {0.1, 0.5, 1.0}, {1.6, 0.5, 1.05}, 3},
    {"shallow, shorter than the check spacing", {1.2, 0.5, 1.0}, {1.5, 0.5, 1.05}, 3},
};

TEST_F(TraceCorrModel, StatusTable) {
  for (const StatusCase& c : kStatus) {
    pts_.clear();
    cltest::FreeTrace(cl_);
    cl_ = nullptr;
    Trace({c.p0, c.p1});
    EXPECT_EQ(Correct(), c.want) << c.name;
    EXPECT_EQ(cl_->numclp, 2) << c.name;
  }
}

TEST_F(TraceCorrModel, CellAndRegionFaults) {
  Step(0.05, 0.5, 0.95, 0.5);
  // One x line twice: a degenerate cell.
  NSkvnfScnInf flat[4] = {inf_[0], inf_[0], inf_[2], inf_[3]};
  NSkvnfCLPoint* cur = pts_[0];
  EXPECT_EQ(NSkvnHsiTrsLN(cl_, 1, &cur, pts_[0], pts_[1], ucr_, flat), 4);
  // A region without y scan data: the y sides are not available.
  NSkvnfUnCutRegion* xOnly = nullptr;
  const std::int32_t xNo[2] = {0, 2}, none[2] = {-1, -1};
  ASSERT_EQ(NSkvnMakUcr00(2, xNo, none, &xOnly), 0);
  EXPECT_EQ(NSkvnHsiTrsLN(cl_, 1, &cur, pts_[0], pts_[1], xOnly, inf_), 100);
  NSkvnFreUcr00(xOnly);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnHsiTrsLN(cl_, 1, &cur, pts_[0], pts_[1], nullptr, inf_), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnHsiTrsLN ERROR] Input Parameter [ CL No. 0 ]\n");
  EXPECT_EQ(cl_->numclp, 2);
}

// A floor meeting a wall: tool centres at kLift on the floor (x >= 0.4),
// a vertical wall at x = 0.4 up to kWall + kLift, the top beyond. A step
// between the floor and the top is corrected onto the floor and the wall;
// the corrected line must follow the crease at the wall's foot instead of
// passing over it from the last floor point to the first wall point.
constexpr double kWall = 5.0, kFoot = 0.4;

// Distance of (x, z) from the profile, in the plane across the wall.
double ProfileDist(double x, double z) {
  const double top = kWall + kLift;
  const double floorD = std::hypot(std::fmax(kFoot - x, 0.0), z - kLift);
  const double wallD = std::hypot(x - kFoot, std::max({kLift - z, z - top, 0.0}));
  const double topD = std::hypot(std::fmax(x - kFoot, 0.0), z - top);
  return std::min({floorD, wallD, topD});
}

class TraceCorrFold : public TraceCorr {
 protected:
  void SetUp() override {
    TraceCorr::SetUp();
    cal_.toolRad = 3.0;
    const NSscnfCtPnSet ss{{0.0, 0.0}, 1.0, {3, 3}};
    const double lo[2] = {0.0, 0.0}, hi[2] = {2.0, 2.0};
    model_ = std::make_unique<scantest::ScanModel>(
        ss, [](double x, double) { return x < 0.375 ? kWall : 0.0; }, kLift, 0.05, lo, hi);
    for (int i = 0; i < 3; ++i) {
      model_->line(0, i).linAxs = 1;
      model_->line(1, i).linAxs = 3;
      // The last top point of each x line moved onto the wall's plane: the
      // wall stands upright between it and the floor's first point.
      NSplbfPlyLPnt& q = model_->ply(0, i).PNTP[7];
      q.tpntA[0] = q.cpntA[0] = kFoot;
    }
    const std::int32_t no[2] = {0, 2};
    ASSERT_EQ(NSkvnMakUcr00(1, no, no, &ucr_), 0);
    for (int k = 0; k < 2; ++k) {
      inf_[k] = ucr_->xScnSP[k].scnInf;
      inf_[2 + k] = ucr_->yScnSP[k].scnInf;
    }
  }
  void TearDown() override {
    NSkvnFreUcr00(ucr_);
    model_.reset();
    TraceCorr::TearDown();
  }
  std::unique_ptr<scantest::ScanModel> model_;
  NSkvnfUnCutRegion* ucr_ = nullptr;
  NSkvnfScnInf inf_[4]{};
};

TEST_F(TraceCorrFold, CorrectedStepFollowsTheCreaseAtTheWallsFoot) {
  // A point on the floor of the upper x line and one on the top of the
  // lower y line, the step taken either way.
  const V3 floorPt{0.8, 1.0, kLift}, topPt{0.0, 0.3, kWall + kLift};
  for (const bool up : {true, false}) {
    pts_.clear();
    cltest::FreeTrace(cl_);
    cl_ = nullptr;
    Trace(up ? std::vector<V3>{floorPt, topPt} : std::vector<V3>{topPt, floorPt});
    NSkvnfCLPoint* cur = pts_[0];
    ASSERT_EQ(NSkvnHsiTrsLN(cl_, 1, &cur, pts_[0], pts_[1], ucr_, inf_), 0) << up;
    const std::vector<V3> got = Points();
    ASSERT_GT(got.size(), 3u) << up;
    // Every move in the lower half of the wall keeps to the floor and the
    // wall: its middle lies on them within DISTANCE.
    int onCrease = 0;
    for (std::size_t k = 0; k + 1 < got.size(); ++k) {
      const V3& a = got[k];
      const V3& b = got[k + 1];
      if (ProfileDist(a[0], a[2]) < 0.01 && std::hypot(a[0] - kFoot, a[2] - kLift) < 0.01) {
        ++onCrease;
      }
      if (std::fmax(a[2], b[2]) > kLift + kWall / 2) continue;
      EXPECT_LT(ProfileDist((a[0] + b[0]) / 2, (a[2] + b[2]) / 2), 0.01)
          << (up ? "up" : "down") << " move " << k << " from (" << a[0] << ", " << a[2]
          << ") to (" << b[0] << ", " << b[2] << ")";
    }
    EXPECT_EQ(onCrease, 1) << up;
  }
}

}  // namespace

namespace {

TEST_F(TraceCorr, OppositeSidesTooUnequalStopTheCorrection) {
  // A wall of height 5 crosses the upper x line and the upper y line of the
  // cell [0,1]^2 while the lower ones stay flat: 999, nothing added.
  const NSscnfCtPnSet ss{{0.0, 0.0}, 1.0, {2, 2}};
  const double lo[2] = {0.0, 0.0}, hi[2] = {1.0, 1.0};
  scantest::ScanModel model(
      ss, [](double x, double y) { return x > 0.5 && y > 0.75 ? 5.0 : 0.0; }, 0.0, 0.05, lo, hi);
  for (int i = 0; i < 2; ++i) {
    model.line(0, i).linAxs = 1;
    model.line(1, i).linAxs = 3;
  }
  NSkvnfUnCutRegion* ucr = nullptr;
  const std::int32_t no[2] = {0, 1};
  ASSERT_EQ(NSkvnMakUcr00(1, no, no, &ucr), 0);
  const NSkvnfScnInf inf[4] = {ucr->xScnSP[0].scnInf, ucr->xScnSP[1].scnInf,
                               ucr->yScnSP[0].scnInf, ucr->yScnSP[1].scnInf};
  Trace({{0.1, 0.5, 0.0}, {0.9, 0.5, 2.0}});
  NSkvnfCLPoint* cur = pts_[0];
  EXPECT_EQ(NSkvnHsiTrsLN(cl_, 1, &cur, pts_[0], pts_[1], ucr, inf), 999);
  EXPECT_EQ(cl_->numclp, 2);
  EXPECT_EQ(cur, pts_[0]);
  NSkvnFreUcr00(ucr);
}

}  // namespace

namespace {

class TraceCorrSnap : public korvan_test::SnapCapture<TraceCorrModel> {};

TEST_F(TraceCorrSnap, DebugLinesOfACorrection) {
  Step(0.07, 0.5, 0.97, 0.5);
  NSkvnxDbgFlg = 1;
  Start("81880");
  const int st = Correct();
  const std::string out = Stop();
  NSkvnxDbgFlg = 0;
  ASSERT_EQ(st, 0);
  const char* pre = "<S: 0/C: 0 NSkvnHsiTrsLN>";
  for (const std::string& line :
       {std::string(pre) + " ===== Hosei Syori Start ==============",
        std::string(pre) + " NSkvnxScnPth2 = 1.000000, NSkvnxKspDist2 = 0.250000",
        std::string(pre) + " Loop = 4", std::string(pre) + " ---> hsiPtId = 0",
        std::string(pre) + " >>> flg = 1 / Status = 0",
        std::string(pre) + " Return Status: 0"}) {
    EXPECT_TRUE(Has(out, line.c_str())) << line << "\n" << out;
  }
}

}  // namespace
