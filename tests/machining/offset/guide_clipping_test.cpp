// Clipping of guide lines at the machining area: the partition lines must
// be the inside sections of the guide lines found by a plain segment-polygon
// intersection written here, with their reach flags and outline positions;
// crossing partition lines are marked; the failures end with their lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "machining/offset/nskvn_ofs_internal.h"
#include "tests/machining/offset/md_header_fixture.h"
#include "tests/machining/support/polygon_reference.h"

namespace {

using mchtest::Guide;
using mchtest::P;
using mchtest::Pts;

constexpr double kDist = 0.01;
constexpr double kLimit = 0.5 + 10 * kDist;  // offset radius + 10 x DISTANCE

// One expected partition line.
struct RefLine {
  int org;
  P st, ed;
  int reach;
  double outSt, outEd;  // positions on the outline (0.0 at a guide end)
};

P At(const Pts& l, double t) {
  const int i = std::min(static_cast<int>(t), static_cast<int>(l.size()) - 2);
  const double f = t - i;
  return {l[i][0] + f * (l[i + 1][0] - l[i][0]), l[i][1] + f * (l[i + 1][1] - l[i][1]),
          l[i][2] + f * (l[i + 1][2] - l[i][2])};
}

double Len(const Pts& l, double a, double b) {
  // Length along the line between positions a < b, by fine steps.
  double s = 0.0;
  const int n = 2000;
  P prev = At(l, a);
  for (int k = 1; k <= n; ++k) {
    const P q = At(l, a + (b - a) * k / n);
    s += std::hypot(q[0] - prev[0], q[1] - prev[1], q[2] - prev[2]);
    prev = q;
  }
  return s;
}

// The inside sections of guide line g against the closed polygon poly:
// every crossing of a guide segment with a polygon edge (solved as two
// lines), sorted along the guide; sections between consecutive ends whose
// middle lies inside and whose length reaches the limit.
void Reference(const Pts& guide, const Pts& poly, int org, std::vector<RefLine>* out) {
  struct X {
    double t, u;
  };
  std::vector<X> xs;
  for (std::size_t i = 0; i + 1 < guide.size(); ++i) {
    for (std::size_t j = 0; j + 1 < poly.size(); ++j) {
      const P &a = guide[i], &b = guide[i + 1], &c = poly[j], &d = poly[j + 1];
      const double rx = b[0] - a[0], ry = b[1] - a[1], sx = d[0] - c[0], sy = d[1] - c[1];
      const double den = rx * sy - ry * sx;
      if (std::fabs(den) < 1e-12) continue;
      const double s = ((c[0] - a[0]) * sy - (c[1] - a[1]) * sx) / den;
      const double u = ((c[0] - a[0]) * ry - (c[1] - a[1]) * rx) / den;
      if (s < -1e-12 || s > 1 + 1e-12 || u < -1e-12 || u > 1 + 1e-12) continue;
      xs.push_back({static_cast<double>(i) + s, static_cast<double>(j) + u});
    }
  }
  std::sort(xs.begin(), xs.end(), [](const X& p, const X& q) { return p.t < q.t; });
  struct E {
    double t, u;
    bool crs;
  };
  std::vector<E> ends;
  const double last = static_cast<double>(guide.size() - 1);
  auto dist = [&](double t1, double t2) { return Len(guide, std::min(t1, t2), std::max(t1, t2)); };
  if (xs.empty() || dist(0.0, xs.front().t) > kDist) ends.push_back({0.0, 0.0, false});
  for (const X& x : xs) ends.push_back({x.t, x.u, true});
  if (xs.empty() || dist(xs.back().t, last) > kDist) ends.push_back({last, 0.0, false});
  for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
    const E &a = ends[k], &b = ends[k + 1];
    if (polyref::Winding(At(guide, (a.t + b.t) / 2), poly) == 0) continue;
    if (Len(guide, a.t, b.t) < kLimit) continue;
    out->push_back({org, At(guide, a.t), At(guide, b.t), a.crs && b.crs ? 1 : 0, a.u, b.u});
  }
}

const Pts kU = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {7, 10, 0}, {7, 3, 0},
                {3, 3, 0}, {3, 10, 0}, {0, 10, 0}, {0, 0, 0}};
const Pts kPentCw = {{0, 0, 0}, {0, 8, 0}, {6, 10, 0}, {12, 6, 0}, {9, 0, 0}, {0, 0, 0}};
const Pts kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
const Pts kIsle = {{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}, {4, 4, 0}};
// The guide of a U: up its left leg (more than one inside section of a
// guide of type 2 is refused).
const Guide kLeg{{{1.5, -2, 0}, {1.5, 12, 0}}, 2};

struct ClipCase {
  const char* name;
  Pts outline;
  std::vector<Guide> guides;
  std::vector<Pts> removals;
};

const std::vector<ClipCase> kClipCases = {
    {"AcrossTheNotchOfAU", kU, {kLeg, {{{-2, 5, 0}, {5, 5, 0}, {12, 5, 0}}, 3}}, {}},
    {"UpALeg", kU, {kLeg}, {}},
    {"StartingOnTheOutline", kU, {{{{1.5, 0, 0}, {1.5, 6, 0}, {1.5, 12, 0}}, 2}}, {}},
    {"MidGuideInsideReachesNothing", kU, {kLeg, {{{8, 1, 0}, {8, 2, 0}, {9, 2, 0}}, 3}}, {}},
    {"MidGuideLeavingOnce", kU, {kLeg, {{{5, 1.5, 0}, {5, -2, 0}}, 3}}, {}},
    {"ShortCornerSectionDropped", kU, {kLeg, {{{9.4, 10.2, 0}, {10.2, 9.4, 0}}, 3}}, {}},
    {"HeightlessGuidePassedOver", kU, {kLeg, {{{5, -2, 1e8}, {5, 12, 1e8}}, 3, 1}}, {}},
    {"ClockwisePentagon", kPentCw,
     {{{{-1, 4, 0}, {13, 4, 0}}, 2}, {{{2, -1, 0}, {5, 5, 0}, {8, 11, 0}}, 3}}, {}},
    {"RingOutlineWithRemovalArea", kSquare, {{{{-1, 5, 0}, {11, 5, 0}}, 2}}, {kIsle}},
};

class GuideClipping : public mchtest::MdHeaderTest,
                      public ::testing::WithParamInterface<ClipCase> {};

TEST_P(GuideClipping, PartitionLinesAreTheInsideSections) {
  const ClipCase& c = GetParam();
  Build(c.outline, c.guides, c.removals);
  std::vector<RefLine> want;
  for (std::size_t g = 0; g < c.guides.size(); ++g)
    if (c.guides[g].dim == 2) Reference(c.guides[g].pts, c.outline, static_cast<int>(g), &want);
  ::testing::internal::CaptureStdout();
  const int st = NSkvnClpAreDv(&hd_);
  const std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(st, 0) << out;
  ASSERT_EQ(hd_.numPrt, static_cast<std::int32_t>(want.size())) << out;
  // Whether partition line i crosses another: any two of their segments
  // crossing properly in the plane.
  auto CrossesAnother = [&](std::size_t i) {
    const Pts a = mchtest::PointsOf(hd_.prtSP[i].bfrshp);
    for (std::size_t j = 0; j < want.size(); ++j) {
      if (j == i) continue;
      const Pts b = mchtest::PointsOf(hd_.prtSP[j].bfrshp);
      for (std::size_t p = 0; p + 1 < a.size(); ++p)
        for (std::size_t q = 0; q + 1 < b.size(); ++q)
          if (polyref::Crosses(a[p].data(), a[p + 1].data(), b[q].data(), b[q + 1].data()) != 0)
            return 1;
    }
    return 0;
  };
  int warnings = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const NSkvnfMidAr& e = hd_.prtSP[i];
    const RefLine& r = want[i];
    SCOPED_TRACE("partition line " + std::to_string(i));
    EXPECT_EQ(e.id, static_cast<std::int32_t>(i));
    EXPECT_EQ(e.org, r.org);
    EXPECT_EQ(e.type, c.guides[r.org].type);
    EXPECT_EQ(e.reachFlg, r.reach);
    EXPECT_EQ(e.ioflg, 1);
    EXPECT_EQ(e.crsFlg, CrossesAnother(i)) << out;
    EXPECT_NEAR(e.bfrpar[0], r.outSt, 1e-9);
    EXPECT_NEAR(e.bfrpar[1], r.outEd, 1e-9);
    const Pts pts = mchtest::PointsOf(e.bfrshp);
    ASSERT_GE(pts.size(), 2u);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(pts.front()[k], r.st[k], 1e-9);
      EXPECT_NEAR(pts.back()[k], r.ed[k], 1e-9);
    }
    if (r.reach == 0) ++warnings;
  }
  std::size_t n = 0;
  for (std::size_t p = out.find("This Line doesn't reach to KAKO Area"); p != std::string::npos;
       p = out.find("This Line doesn't reach to KAKO Area", p + 1))
    ++n;
  EXPECT_EQ(n, static_cast<std::size_t>(warnings)) << out;
}

INSTANTIATE_TEST_SUITE_P(Cases, GuideClipping, ::testing::ValuesIn(kClipCases),
                         [](const auto& i) { return std::string(i.param.name); });

class GuideClippingChecks : public mchtest::MdHeaderTest {
 protected:
  int Run(std::string* out) {
    ::testing::internal::CaptureStdout();
    const int st = NSkvnClpAreDv(&hd_);
    *out = ::testing::internal::GetCapturedStdout();
    return st;
  }
};

// Two partition lines that cross are both marked; a third that crosses
// neither is not. The reference is a plain segment crossing test of the
// straight lines' ends.
TEST_F(GuideClippingChecks, CrossingLinesBothMarked) {
  Build(kSquare, {{{{-1, 5, 0}, {11, 5, 0}}, 2},
                  {{{5, -1, 0}, {5, 11, 0}}, 3},
                  {{{8, -1, 0}, {8, 4, 0}}, 3}});
  std::string out;
  ASSERT_EQ(Run(&out), 0) << out;
  ASSERT_EQ(hd_.numPrt, 3);
  for (int a = 0; a < 3; ++a) {
    int crosses = 0;
    const NSkvnfShpAr* sa = hd_.prtSP[a].bfrshp;
    for (int b = 0; b < 3; ++b) {
      const NSkvnfShpAr* sb = hd_.prtSP[b].bfrshp;
      if (a != b)
        crosses |= polyref::Crosses(sa->pntFstSP->pnt, sa->pntLstSP->pnt, sb->pntFstSP->pnt,
                                    sb->pntLstSP->pnt);
    }
    EXPECT_EQ(hd_.prtSP[a].crsFlg, crosses) << a;
  }
  EXPECT_EQ(hd_.prtSP[0].crsFlg, 1);
  EXPECT_NE(out.find("\n[NSkvnClpAreDv Warning] These Line cross \n"), std::string::npos) << out;
}

// A guide lying on the outline gives no partition line.
TEST_F(GuideClippingChecks, SectionAlongTheOutlineDropped) {
  Build(kSquare, {{{{-1, 5, 0}, {11, 5, 0}}, 2}, {{{-1, 0, 0}, {5, 0, 0}, {11, 0, 0}}, 3}});
  std::string out;
  ASSERT_EQ(Run(&out), 0) << out;
  ASSERT_EQ(hd_.numPrt, 1);
  EXPECT_EQ(hd_.prtSP[0].org, 0);
}

struct FailCase {
  const char* name;
  std::vector<Guide> guides;
  int status;
  const char* line;
  int lines;  // partition lines left in the header
};

const std::vector<FailCase> kFailCases = {
    {"GuideOutsideTheArea", {{{{12, -1, 0}, {12, 11, 0}}, 2}}, -5,
     "\n[NSkvnClpAreDv ERROR] CL Calculate end because Guide Line doesn't reach to KAKO-Area\n",
     0},
    {"GuideCrossingOnce", {{{{5, 5, 0}, {5, 12, 0}}, 2}}, -5,
     "\n[NSkvnClpAreDv ERROR] CL Calculate end because Guide Line doesn't reach to KAKO-Area\n",
     0},
    // The first guide's section stays registered.
    {"TwoEffectiveGuides", {{{{-1, 5, 0}, {11, 5, 0}}, 2}, {{{-1, 2, 0}, {11, 2, 0}}, 2}}, -8,
     "\n[NSkvnClpAreDv ERROR] CL Calculate end because Guide Line is two or more effective "
     "lines\n",
     2},
};

class GuideClippingFailures : public GuideClippingChecks,
                              public ::testing::WithParamInterface<FailCase> {};

TEST_P(GuideClippingFailures, EndWithTheirLine) {
  const FailCase& c = GetParam();
  Build(kSquare, c.guides);
  std::string out;
  EXPECT_EQ(Run(&out), c.status);
  EXPECT_NE(out.find(c.line), std::string::npos) << out;
  EXPECT_EQ(hd_.numPrt, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, GuideClippingFailures, ::testing::ValuesIn(kFailCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(GuideClippingChecks, NoHeader) {
  NSkvnxDbgOff = 0;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnClpAreDv(nullptr), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n[NSkvnClpAreDv ERROR] Input Parameter \n");
}

}  // namespace

namespace {

class TracedClipping : public korvan_test::SnapCapture<mchtest::MdHeaderTest> {};

// Traced, the steps are snapped: the input guides, each registration and
// the crossing check.
TEST_F(TracedClipping, SnapsTheSteps) {
  Build(kSquare, {{{{-1, 5, 0}, {11, 5, 0}}, 2}, {{{5, -1, 0}, {5, 11, 0}}, 3}});
  Start("MODE TRACE\nENTRY NSkvnClpAreDv\nENTRY kvnCADSub00\nENTRY kvnCADSub01\n"
        "ENTRY kvnCADSub02");
  ::testing::internal::CaptureStdout();
  const int st = NSkvnClpAreDv(&hd_);
  ::testing::internal::GetCapturedStdout();
  const std::string snap = Stop();
  ASSERT_EQ(st, 0);
  for (const char* line :
       {"====== Clip Guide Lines ==========\n--- Input Guide Info -----",
        "[ 0] id= 0, tp=2, dm=2, rh=1, crs=0, io=1", "\tcrsNum=2", "\tioFlg=1, lngFlg=1",
        "\tRegister Div Guide(0->1)", "\tRegister Div Guide(1->2)", "[ 0: 1] crsNum=1",
        "--- Check Cross Result -----", "[ 1] id= 1, tp=3, dm=2, rh=1, crs=1, io=1",
        "<NSkvnClpAreDv> Return Status = 0"})
    EXPECT_TRUE(Has(snap, line)) << line << "\n" << snap;
}

}  // namespace

namespace {

// Every request of the memory manager failing in turn: a failure status,
// and nothing taken is left (the lines registered stay in the header).
TEST_F(GuideClippingChecks, EachMemoryFailure) {
  const std::vector<Guide> guides = {{{{-1, 5, 0}, {11, 5, 0}}, 2}, {{{5, -1, 0}, {5, 11, 0}}, 3}};
  Build(kSquare, guides);
  const int failed = mchtest::FailEachRequest(
      [&] { return NSkvnClpAreDv(&hd_); },
      [&](std::int64_t k, int rc, bool fired, const std::string&) {
        SCOPED_TRACE("request " + std::to_string(k));
        EXPECT_EQ(rc < 0, fired);
        TearDown();
        SetUp();
        Build(kSquare, guides);
      });
  EXPECT_GT(failed, 5);
}

}  // namespace

namespace {

// A guide on the outline: its section is judged on the outline (the inner
// division points) and found to run along it, so it is dropped.
TEST_F(TracedClipping, SectionOnTheOutlineRunsAlongIt) {
  Build(kSquare, {{{{-1, 5, 0}, {11, 5, 0}}, 2}, {{{-1, 0, 0}, {5, 0, 0}, {11, 0, 0}}, 3}});
  Start("MODE TRACE\nENTRY NSkvnClpAreDv\nENTRY kvnCADSub00\nENTRY kvnCADSub03");
  ::testing::internal::CaptureStdout();
  const int st = NSkvnClpAreDv(&hd_);
  ::testing::internal::GetCapturedStdout();
  const std::string snap = Stop();
  ASSERT_EQ(st, 0);
  EXPECT_EQ(hd_.numPrt, 1);
  EXPECT_TRUE(Has(snap, "\tioFlg=2, lngFlg=1")) << snap;
  EXPECT_TRUE(Has(snap, "\t\t<kvnCADSub03> status = 1")) << snap;
}

}  // namespace

namespace {

// An outline folded over a ramp (level, rising from y 4 to y 6, level
// again) and a guide running along its side x = 0 over the fold: the guide
// and the outline bend together at the fold's edges, which are no
// crossings. The guide crosses the outline where it enters it (y 0) and
// where it leaves it (y 10) alone, as the straight guide across the ramp
// does at both sides.
TEST_F(TracedClipping, GuideAlongAFoldedOutlineCrossesItWhereItEntersAndLeaves) {
  const Pts folded = {{0, 0, 0},  {10, 0, 0}, {10, 4, 0}, {10, 6, 2}, {10, 10, 2},
                      {0, 10, 2}, {0, 6, 2},  {0, 4, 0},  {0, 0, 0}};
  Build(folded, {{{{-1, 5, 1}, {11, 5, 1}}, 2}, {{{0, -1, 0}, {0, 4, 0}, {0, 6, 2}, {0, 11, 2}}, 3}});
  Start("MODE TRACE\nENTRY NSkvnClpAreDv");
  ::testing::internal::CaptureStdout();
  const int st = NSkvnClpAreDv(&hd_);
  ::testing::internal::GetCapturedStdout();
  const std::string snap = Stop();
  ASSERT_EQ(st, 0);
  const std::size_t along = snap.find("[ 1/ 2] Clip Input Guide(2)");
  ASSERT_NE(along, std::string::npos) << snap;
  EXPECT_NE(snap.find("\tcrsNum=2", along), std::string::npos) << snap;
  EXPECT_EQ(snap.find("\tcrs[2]", along), std::string::npos) << snap;
  // The guide across the ramp is the one partition line.
  ASSERT_EQ(hd_.numPrt, 1);
  EXPECT_EQ(hd_.prtSP[0].org, 0);
}

}  // namespace
