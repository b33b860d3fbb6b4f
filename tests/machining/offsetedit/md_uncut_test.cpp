// The MD offset's divided-area lines on the scan grid: spans cut by the
// scan lines, the end correction of a line along its base line, the in/out
// judgement of candidate ranges, the uncut region of a divided area and
// its revision at a corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "tests/machining/support/mch_fixture.h"
#include "tests/machining/support/scan_model_fixture.h"
#include "tests/support/dense_inside.h"

namespace {

using P3 = std::array<double, 3>;

constexpr double kDist = 0.01;
// Spacing of the scan polylines' points, chosen so that no point lies on
// a scan line of the other direction.
constexpr double kStep = 10.0 / 29.0;
constexpr double kLo = -0.5;    // every scan polyline runs from -0.5 to 9.5

// Parameter of coordinate s along a scan polyline.
double ParOf(double s) { return (s - kLo) / kStep; }

// A transit point of kind 3 on scan line k of direction dir (0: the x scan
// line y = k, 1: the y scan line x = k); a corner point (dir -1) lies on
// no scan line.
NSscnfTrsPnt Transit(const P3& p, int dir, int k, std::int32_t id) {
  NSscnfTrsPnt t{};
  t.Typ = 3;
  t.stX = 0;
  t.edX = 1;
  t.stY = 0;
  t.edY = 1;
  if (dir == 0) t.stY = t.edY = k;
  if (dir == 1) t.stX = t.edX = k;
  t.ID = id;
  t.plyNo = 0;
  t.plyPara = dir < 0 ? 0.0 : ParOf(p[dir == 0 ? 0 : 1]);
  for (int a = 0; a < 3; ++a) t.pntA[a] = t.pnt2A[a] = p[a];
  return t;
}

// The transit points of the polyline pts: its ends, and a point on every
// scan line that one of its segments crosses, in order along it.
std::vector<NSscnfTrsPnt> CrossLine(const std::vector<P3>& pts, std::int32_t id) {
  std::vector<NSscnfTrsPnt> out;
  out.push_back(Transit(pts.front(), -1, 0, id));
  for (std::size_t s = 0; s + 1 < pts.size(); ++s) {
    const P3& a = pts[s];
    const P3& b = pts[s + 1];
    std::vector<std::pair<double, NSscnfTrsPnt>> cs;
    for (int axis = 0; axis < 2; ++axis) {
      const double lo = std::min(a[axis], b[axis]), hi = std::max(a[axis], b[axis]);
      for (int k = static_cast<int>(std::floor(lo)) + 1; k <= hi && k <= 9; ++k) {
        if (k < 0 || k == hi) continue;
        const double f = (k - a[axis]) / (b[axis] - a[axis]);
        const P3 p = {a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), 0.0};
        cs.push_back({f, Transit(p, axis == 1 ? 0 : 1, k, id)});
      }
    }
    std::sort(cs.begin(), cs.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& c : cs) out.push_back(c.second);
    if (s + 2 == pts.size()) out.push_back(Transit(b, -1, 0, id));
  }
  return out;
}

NSscnfTrsPntHed Header(const std::vector<NSscnfTrsPnt>& pts) {
  NSscnfTrsPntHed h{};
  const int n = static_cast<int>(pts.size());
  h.trsPntSP = static_cast<NSscnfTrsPnt*>(BmAllocAry(1, n > 0 ? n : 1, sizeof(NSscnfTrsPnt)));
  for (int k = 0; k < n; ++k) h.trsPntSP[k] = pts[static_cast<std::size_t>(k)];
  h.trsArea = h.trsPos = n;
  return h;
}

std::vector<P3> PointsOf(const NSscnfTrsPntHed& h) {
  std::vector<P3> v;
  for (int k = 0; k < h.trsPos; ++k)
    v.push_back({h.trsPntSP[k].pntA[0], h.trsPntSP[k].pntA[1], h.trsPntSP[k].pntA[2]});
  return v;
}

// A flat scan model, pitch 1, ten scan lines a direction at 0 .. 9, each
// one polyline from -0.5 to 9.5 with points 10 / 29 apart; DISTANCE and
// TOLERANCE 0.01.
class MdGrid : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    scn_ = NSscnfCtPnSet{{0.0, 0.0}, 1.0, {10, 10}};
    pitch_ = NSkvnxScnPth;
    NSkvnxScnPth = 1.0;
    NSkvnxPrmSet.calCndSP->dist = kDist;
    NSkvnxPrmSet.calCndSP->dist2 = kDist * kDist;
    NSkvnxPrmSet.calCndSP->tol = kDist;
    NSkvnxPrmSet.calCndSP->ang = 0.01;
    NSkvnxPrmSet.slvPrmSP->areTyp = 1;
    const double lo[2] = {kLo, kLo}, hi[2] = {9.5, 9.5};
    model_ = std::make_unique<scantest::ScanModel>(
        scn_, [](double, double) { return 0.0; }, 0.0, kStep, lo, hi);
    for (int d = 0; d < 2; ++d)
      for (int i = 0; i < 10; ++i) {
        model_->line(d, i).linAxs = d == 0 ? 1 : 3;
        model_->line(d, i).nrmAxs = d == 0 ? 4 : 1;
      }
  }
  void TearDown() override {
    for (NSkvnfUnCutRegion* r : regions_) EXPECT_EQ(NSkvnFreUcr00(r), 0);
    NSkvnFrePrjLn(&set_);
    FreeShapes();
    model_.reset();
    NSkvnxScnPth = pitch_;
    MchTest::TearDown();
  }

  // A region over every scan line with ranges from ends a to b along the
  // line (one range a line).
  NSkvnfUnCutRegion* Region(double a = kLo, double b = 9.5) {
    const std::int32_t xs[2] = {0, 9}, ys[2] = {0, 9};
    NSkvnfUnCutRegion* r = nullptr;
    EXPECT_EQ(NSkvnMakUcr00(1, xs, ys, &r), 0);
    for (int d = 0; d < 2; ++d) {
      for (int k = 0; k < 10; ++k) {
        NSkvnfUnCutRng* scn = d == 0 ? &r->xScnSP[k] : &r->yScnSP[k];
        scn->numRng = 1;
        scn->rngSP = static_cast<NSkvnfScnRng*>(BmCAllocAry(1, 1, sizeof(NSkvnfScnRng)));
        NSkvnfScnRng& g = scn->rngSP[0];
        g.type = 3;
        const int run = d == 0 ? 0 : 1;
        g.rngStS.pntS[run] = a;
        g.rngStS.pntS[1 - run] = k;
        g.rngEdS.pntS[run] = b;
        g.rngEdS.pntS[1 - run] = k;
        g.rngStS.par = ParOf(a);
        g.rngEdS.par = ParOf(b);
        g.clpStS = g.rngStS;
        g.clpEdS = g.rngEdS;
      }
    }
    regions_.push_back(r);
    return r;
  }

  // A shape whose points (touch point T and tool centre C both at pts) are
  // linked both in list order and along the edit chain.
  NSkvnfShpAr* Shape(const std::vector<P3>& pts) {
    shapePts_.emplace_back(pts.size());
    auto& v = shapePts_.back();
    for (std::size_t k = 0; k < pts.size(); ++k) {
      for (int a = 0; a < 3; ++a) v[k].pnt[a] = v[k].ofp[a] = pts[k][a];
      if (k > 0) {
        v[k - 1].nxtSP = v[k - 1].nxvSP = &v[k];
        v[k].preSP = v[k].prvSP = &v[k - 1];
      }
    }
    shapes_.push_back(std::make_unique<NSkvnfShpAr>());
    NSkvnfShpAr* s = shapes_.back().get();
    s->numpnt = static_cast<int>(pts.size());
    s->pntFstSP = v.data();
    s->pntLstSP = &v.back();
    return s;
  }
  void FreeShapes() {
    shapes_.clear();
    shapePts_.clear();
  }

  // Slot g of the line set holds the transit points pts.
  void SetSlot(int g, const std::vector<NSscnfTrsPnt>& pts) {
    set_.arType = 1;
    set_.linNumA[g] = 1;
    set_.trsHedSPA[g] = static_cast<NSscnfTrsPntHed*>(BmCAllocAry(1, 1, sizeof(NSscnfTrsPntHed)));
    set_.trsHedSPA[g][0] = Header(pts);
  }
  NSscnfTrsPntHed& Slot(int g) { return set_.trsHedSPA[g][0]; }

  std::unique_ptr<scantest::ScanModel> model_;
  std::vector<NSkvnfUnCutRegion*> regions_;
  std::vector<std::vector<NSkvnfArePnt>> shapePts_;
  std::vector<std::unique_ptr<NSkvnfShpAr>> shapes_;
  NSkvnfPrjLin set_{};
  double pitch_ = 0.0;
};

// ---------------------------------------------------------------------------
// Scan lines crossed by a span
// ---------------------------------------------------------------------------

TEST_F(MdGrid, ScanLinesCrossedBySpanCountOnlyLinesInsideItsBox) {
  struct Case {
    const char* name;
    P3 a, b;
    int empty;
    std::array<int, 4> rng;  // checked only for directions that cross a line
  } cases[] = {
      {"inside one cell", {2.2, 3.3, 0}, {2.8, 3.9, 0}, 2, {0, 0, 0, 0}},
      {"crosses x lines 4 and 5", {2.2, 3.5, 0}, {2.8, 5.5, 0}, 1, {4, 5, 0, 0}},
      {"both directions", {1.5, 1.5, 0}, {3.5, 4.5, 0}, 0, {2, 4, 2, 3}},
      {"ends on lines are not crossed", {2.0, 3.0, 0}, {3.0, 4.0, 0}, 2, {0, 0, 0, 0}},
      {"within 1e-6 pitch of a line", {2.1, 3.0 + 5e-7, 0}, {2.9, 4.0 - 5e-7, 0}, 2, {0, 0, 0, 0}},
      {"shorter than TOLERANCE", {2.0, 2.5, 0}, {2.0, 2.505, 0}, 2, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::int32_t rng[4] = {-9, -9, -9, -9};
    EXPECT_EQ(kvnCS0Sub00(0, c.a.data(), c.b.data(), nullptr, rng), c.empty) << c.name;
    for (int d = 0; d < 2; ++d) {
      if (c.empty < 2 && rng[2 * d] <= rng[2 * d + 1]) {
        EXPECT_EQ(rng[2 * d], c.rng[2 * d]) << c.name;
        EXPECT_EQ(rng[2 * d + 1], c.rng[2 * d + 1]) << c.name;
      }
    }
  }
}

// A span along scan line 0 or the last scan line has an empty range whose
// bound lies off the grid: that direction visits no line instead of
// failing the cut.
TEST_F(MdGrid, EmptyRangeAtTheGridEdgeIsNoLine) {
  NSkvnfUnCutRegion* ucr = Region();
  NSkvnfCutPln pln{};
  std::memcpy(pln.orgS, P3{2.3, 0.0, 0.0}.data(), 24);
  std::memcpy(pln.udirS, P3{1, 0, 0}.data(), 24);
  std::memcpy(pln.vdirS, P3{0, 0, -1}.data(), 24);
  std::memcpy(pln.nrmVctS, P3{0, 1, 0}.data(), 24);
  for (const double y : {0.0, 9.0}) {
    pln.orgS[1] = y;
    const P3 a = {2.3, y, 0.0}, b = {5.7, y, 0.0};
    std::int32_t rng[4];
    ASSERT_EQ(kvnCS0Sub00(0, a.data(), b.data(), &pln, rng), 1) << y;
    EXPECT_GT(rng[0], rng[1]);
    EXPECT_TRUE(rng[0] > 9 || rng[1] < 0) << "a bound off the grid at y " << y;
    NSscnfTrsPntHed list{};
    ASSERT_EQ(NSkvnCutScn01(ucr, a.data(), b.data(), &pln, rng, &list), 0) << y;
    // The y scan lines x = 3, 4, 5 are crossed on the line itself.
    ASSERT_EQ(list.trsPos, 3) << y;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(list.trsPntSP[k].pntA[0], 3 + k, 1e-9);
      EXPECT_NEAR(list.trsPntSP[k].pntA[1], y, 1e-9);
      EXPECT_EQ(list.trsPntSP[k].stX, 3 + k);
      EXPECT_EQ(list.trsPntSP[k].edX, 3 + k);
    }
    BmFreeArea(list.trsPntSP);
  }
  // A non-empty range reaching off the grid is still refused.
  const P3 a = {2.3, 1.0, 0.0}, b = {5.7, 1.0, 0.0};
  const std::int32_t bad[4] = {3, 10, 3, 5};
  NSscnfTrsPntHed list{};
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnCutScn01(ucr, a.data(), b.data(), &pln, bad, &list), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("[NSkvnCutScn01 ERROR] Input Parameter"),
            std::string::npos);
  EXPECT_EQ(list.trsPntSP, nullptr);
}

// The transit points of a slanted span: one on every scan line it crosses
// strictly between its ends, chained from the end back to the start, and
// only where the uncut region has a range.
TEST_F(MdGrid, SpanCutIntoTransitPointsFromItsEndBack) {
  // The plane shape lies below the span, so the plane is tilted down and
  // meets the flat scan lines on the span itself.
  NSkvnfShpAr* plnShp = Shape({{0, -1, -1}, {4, -1, -1}, {9, -1, -1}});
  const P3 st = {1.3, 1.6, 0.0}, ed = {4.6, 3.4, 0.0};
  // Reference: crossings of the segment with x = 2, 3, 4 and y = 2, 3,
  // ordered by distance from the end.
  auto reference = [&](double xMax) {
    std::vector<std::pair<double, P3>> want;
    for (int k = 2; k <= 4; ++k) {
      const double f = (k - st[0]) / (ed[0] - st[0]);
      const P3 p = {double(k), st[1] + f * (ed[1] - st[1]), 0.0};
      want.push_back({f, p});
    }
    for (int k = 2; k <= 3; ++k) {
      const double f = (k - st[1]) / (ed[1] - st[1]);
      const P3 p = {st[0] + f * (ed[0] - st[0]), double(k), 0.0};
      if (p[0] <= xMax) want.push_back({f, p});
    }
    std::sort(want.begin(), want.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return want;
  };
  struct Case {
    const char* name;
    double rangeEnd;  // ranges of the region run from -0.5 to here
    int rc;
  } cases[] = {{"whole region", 9.5, 0},
               // The crossing of x line 3 is dropped, so no chain reaches
               // the start in either plane.
               {"x ranges end at 3", 3.0, -6}};
  for (const Case& c : cases) {
    NSkvnfUnCutRegion* ucr = Region(kLo, c.rangeEnd);
    // The y scan lines' ranges (along y) are left whole.
    for (int k = 0; k < 10; ++k) {
      ucr->yScnSP[k].rngSP[0].rngEdS.pntS[1] = 9.5;
      ucr->yScnSP[k].rngSP[0].rngEdS.par = ParOf(9.5);
    }
    NSkvnfCutPln pln{};
    NSscnfTrsPntHed list{};
    testing::internal::CaptureStdout();
    ASSERT_EQ(NSkvnCutScn00(ucr, st.data(), ed.data(), plnShp, &pln, &list), c.rc) << c.name;
    testing::internal::GetCapturedStdout();
    const auto want = c.rc == 0 ? reference(c.rangeEnd) : decltype(reference(0.0)){};
    ASSERT_EQ(list.trsPos, static_cast<int>(want.size())) << c.name;
    for (int k = 0; k < list.trsPos; ++k) {
      const NSscnfTrsPnt& t = list.trsPntSP[k];
      for (int a = 0; a < 2; ++a) EXPECT_NEAR(t.pntA[a], want[k].second[a], 1e-9) << c.name << k;
      EXPECT_EQ(t.Typ, 3);
      const bool onX = std::fabs(t.pntA[1] - std::round(t.pntA[1])) < 1e-9;
      EXPECT_EQ(onX ? t.stY : t.stX, static_cast<int>(std::round(t.pntA[onX ? 1 : 0])));
      EXPECT_EQ(onX ? t.edY : t.edX, onX ? t.stY : t.stX);
    }
    // The plane holds the span and is not vertical.
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(pln.orgS[a], st[a], 1e-12);
    EXPECT_GT(std::fabs(pln.vdirS[2]), 0.1);
    if (list.trsPntSP != nullptr) BmFreeArea(list.trsPntSP);
  }
  // A span shorter than TOLERANCE: no points, the plane made.
  NSkvnfCutPln pln{};
  NSscnfTrsPntHed list{};
  const P3 near = {1.3, 1.605, 0.0};
  EXPECT_EQ(NSkvnCutScn00(Region(), st.data(), near.data(), plnShp, &pln, &list), 0);
  EXPECT_EQ(list.trsPos, 0);
  EXPECT_NEAR(pln.udirS[1], 1.0, 1e-9);
  EXPECT_EQ(NSkvnCutScn00(Region(), st.data(), ed.data(), nullptr, &pln, &list), -1);
}

// ---------------------------------------------------------------------------
// End correction of a line along its base line
// ---------------------------------------------------------------------------

// The base line runs along y = 0 from x = 0 to 9.
class LineEnd : public MdGrid {
 protected:
  void SetUp() override {
    MdGrid::SetUp();
    std::vector<P3> b;
    for (int k = 0; k <= 9; ++k) b.push_back({double(k), 0.0, 0.0});
    base_ = Shape(b);
    plane_ = Shape({{0, -1, -1}, {5, -1, -1}, {9, -1, -1}});
    ucr_ = Region();
  }
  NSkvnfShpAr* base_ = nullptr;
  NSkvnfShpAr* plane_ = nullptr;
  NSkvnfUnCutRegion* ucr_ = nullptr;
};

TEST_F(LineEnd, StraightContinuationMeetsTheBaseLine) {
  struct Case {
    const char* name;
    std::vector<P3> line;  // from the end to correct inwards
    bool corrected;
    P3 end;                 // the new end point
    std::vector<P3> gap;    // transit points of the gap, from the new end
    int keptFrom;           // first line point kept
  } cases[] = {
      {"leaves along a slope",
       {{1, 0.3, 0}, {2, 0.3, 0}, {3, 0.3, 0}, {4.2, 2.1, 0}, {5.2, 4.1, 0}, {6.2, 6.1, 0}},
       true, {3.15, 0, 0}, {{3.65, 1, 0}, {4, 1.7, 0}, {4.15, 2, 0}}, 3},
      {"leaves straight up", {{1, 0.2, 0}, {2, 0.2, 0}, {2.6, 1.5, 0}, {2.6, 3.5, 0}, {2.6, 5.5, 0}},
       true, {2.6, 0, 0}, {{2.6, 1, 0}}, 2},
      {"first point already away", {{1, 2.5, 0}, {2, 4.5, 0}, {3, 6.5, 0}}, false, {}, {}, 0},
      {"along the base line throughout", {{1, 0.2, 0}, {3, 0.2, 0}, {5, 0.2, 0}}, false, {}, {}, 0},
  };
  for (const Case& c : cases) {
    for (int side = 0; side < 2; ++side) {
      std::vector<P3> pts = c.line;
      if (side == 1) std::reverse(pts.begin(), pts.end());
      std::vector<NSscnfTrsPnt> tp;
      for (const P3& p : pts) tp.push_back(Transit(p, -1, 0, 7));
      NSscnfTrsPntHed line = Header(tp);
      double sp = 0.0, ep = 0.0;
      NSkvnfCutPln pln{};
      ASSERT_EQ(NSkvnModLinEg(ucr_, base_, &line, &sp, &ep, side, plane_, &pln), 0) << c.name;
      std::vector<P3> got = PointsOf(line);
      std::vector<std::int32_t> ids;
      for (int k = 0; k < line.trsPos; ++k) ids.push_back(line.trsPntSP[k].ID);
      if (side == 1) {
        std::reverse(got.begin(), got.end());
        std::reverse(ids.begin(), ids.end());
      }
      const double par = side == 0 ? sp : ep;
      EXPECT_EQ(side == 0 ? ep : sp, -1.0) << c.name;
      if (!c.corrected) {
        EXPECT_EQ(par, -1.0) << c.name;
        EXPECT_EQ(got, c.line) << c.name;
        BmFreeArea(line.trsPntSP);
        continue;
      }
      // The base line's parameter is its x here.
      EXPECT_NEAR(par, c.end[0], 1e-9) << c.name << side;
      std::vector<P3> want = {c.end};
      want.insert(want.end(), c.gap.begin(), c.gap.end());
      want.insert(want.end(), c.line.begin() + c.keptFrom, c.line.end());
      ASSERT_EQ(got.size(), want.size()) << c.name << side;
      for (std::size_t k = 0; k < want.size(); ++k)
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(got[k][a], want[k][a], 1e-9) << c.name << side << k;
      EXPECT_EQ(ids.front(), NSKVN_MARK_MADE);
      for (std::size_t k = 1; k <= c.gap.size(); ++k) EXPECT_EQ(ids[k], NSKVN_MARK_MADE);
      for (std::size_t k = 1 + c.gap.size(); k < ids.size(); ++k) EXPECT_EQ(ids[k], NSKVN_MARK_KEPT);
      BmFreeArea(line.trsPntSP);
    }
  }
}

TEST_F(LineEnd, RefusesBadInputAndAShortBaseChain) {
  NSscnfTrsPntHed line = Header({Transit({1, 0.3, 0}, -1, 0, 1), Transit({4, 3, 0}, -1, 0, 1)});
  double sp = 0.0, ep = 0.0;
  NSkvnfCutPln pln{};
  struct Case {
    const char* name;
    NSkvnfShpAr* base;
    NSscnfTrsPntHed* line;
    int side;
    NSkvnfShpAr* plane;
    int want;
    const char* text;
  } cases[] = {
      {"no base", nullptr, &line, 0, plane_, -1, "Input Parameter"},
      {"no line", base_, nullptr, 0, plane_, -1, "Input Parameter"},
      {"side 2", base_, &line, 2, plane_, -1, "Input Parameter"},
      {"no plane shape", base_, &line, 1, nullptr, -1, "Input Parameter"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnModLinEg(ucr_, c.base, c.line, &sp, &ep, c.side, c.plane, &pln), c.want) << c.name;
    EXPECT_NE(testing::internal::GetCapturedStdout().find(c.text), std::string::npos) << c.name;
    EXPECT_EQ(sp, -1.0);
    EXPECT_EQ(ep, -1.0);
  }
  base_->numpnt += 1;  // the chain ends one point early
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnModLinEg(ucr_, base_, &line, &sp, &ep, 0, plane_, &pln), -3);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("DIV AREA POINT ERROR"), std::string::npos);
  base_->numpnt -= 1;
  BmFreeArea(line.trsPntSP);
}

// ---------------------------------------------------------------------------
// In/out judgement of candidate ranges
// ---------------------------------------------------------------------------

TEST_F(MdGrid, RangeJudgementByTheMarksOfItsEnds) {
  // Own region: x scan line 4 holds ranges [1, 3] and [5, 8].
  NSkvnfUnCutRegion* own = Region();
  NSkvnfUnCutRng& l4 = own->xScnSP[4];
  BmFreeArea(l4.rngSP);
  l4.numRng = 2;
  l4.rngSP = static_cast<NSkvnfScnRng*>(BmCAllocAry(1, 2, sizeof(NSkvnfScnRng)));
  const double ends[2][2] = {{1, 3}, {5, 8}};
  for (int i = 0; i < 2; ++i) {
    NSkvnfScnRng& g = l4.rngSP[i];
    g.type = 3;
    g.rngStS.pntS[0] = ends[i][0];
    g.rngEdS.pntS[0] = ends[i][1];
    g.rngStS.pntS[1] = g.rngEdS.pntS[1] = 4;
    g.rngStS.par = ParOf(ends[i][0]);
    g.rngEdS.par = ParOf(ends[i][1]);
    g.clpStS = g.rngStS;
    g.clpEdS = g.rngEdS;
  }
  NSkvnfUnCutRegion* area = Region();
  const double poly[4][3] = {{0.5, 0.5, 0}, {6.5, 0.5, 0}, {6.5, 8.5, 0}, {0.5, 8.5, 0}};
  NSkvnfCutPln pln{};
  pln.nrmVctS[0] = 1.0;
  const std::int32_t N = NSKVN_MARK_NONE, M = NSKVN_MARK_MADE, K = NSKVN_MARK_KEPT;
  struct Case {
    const char* name;
    double x0, x1;
    std::int32_t id0, id1;
    int trc;  // trace flag of the facing ends of the two ranges
    int rc, io;
  } cases[] = {
      {"on one range", 1.5, 2.5, N, N, 0, 0, 1},
      {"gap between untraced ends", 3, 5, N, N, 0, 0, 1},
      {"gap between traced ends", 3, 5, N, N, 1, 0, 0},
      {"start off the region", 0.7, 2.5, N, K, 0, 0, 0},
      {"closer than sqrt 3 DISTANCE", 2.0, 2.015, M, M, 0, 0, 0},
      {"made points inside the polygon", 1.5, 4.5, M, K, 0, 0, 1},
      {"made points outside the polygon", 7.0, 9.0, M, N, 0, 0, 0},
      {"one check point in, one out", 4.0, 9.0, M, N, 0, -3, 0},
  };
  for (const Case& c : cases) {
    l4.rngSP[0].clpEdS.trcFlg = static_cast<std::uint8_t>(c.trc);
    l4.rngSP[1].clpStS.trcFlg = static_cast<std::uint8_t>(c.trc);
    const NSscnfTrsPnt a = Transit({c.x0, 4, 0}, 0, 4, c.id0);
    const NSscnfTrsPnt b = Transit({c.x1, 4, 0}, 0, 4, c.id1);
    int io = 7;
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnJdgRngIO(area, own, poly, 4, &pln, 1, &a, &b, &io), c.rc) << c.name;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(io, c.io) << c.name;
  }
  // Ends on different scan lines, or with a foreign mark, are refused.
  const NSscnfTrsPnt onX = Transit({2, 4, 0}, 0, 4, N);
  const NSscnfTrsPnt onY = Transit({4, 2.5, 0}, 1, 4, N);
  const NSscnfTrsPnt other = Transit({3, 4, 0}, 0, 4, 5);
  const NSscnfTrsPnt nextLine = Transit({3, 5, 0}, 0, 5, N);
  for (const auto& pr : {std::pair{&onY, &onX}, std::pair{&onX, &onY}, std::pair{&onX, &other},
                         std::pair{&onX, &nextLine}}) {
    int io = 7;
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnJdgRngIO(area, own, poly, 4, &pln, 1, pr.first, pr.second, &io), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[NSkvnJdgRngIO ERROR] Input Parameter"),
              std::string::npos);
    EXPECT_EQ(io, 0);
  }
}

// A span along the polygon's edge with a point made by an end correction
// is judged by the side of the cutting plane its scan polyline leaves to.
TEST_F(MdGrid, MadeEndOnThePolygonIsJudgedByTheCuttingPlane) {
  NSkvnfUnCutRegion* own = Region();
  NSkvnfUnCutRegion* area = Region();
  // The polygon's lower edge runs along the span on x scan line 4.
  const double poly[4][3] = {{1, 4, 0}, {8, 4, 0}, {8, 8.5, 0}, {1, 8.5, 0}};
  // The plane x = 3 through the made start, its normal towards +x.
  NSkvnfCutPln pln{};
  pln.orgS[0] = 3.0;
  pln.nrmVctS[0] = 1.0;
  const NSscnfTrsPnt a = Transit({3, 4, 0}, 0, 4, NSKVN_MARK_MADE);
  const NSscnfTrsPnt b = Transit({5, 4, 0}, 0, 4, NSKVN_MARK_NONE);
  for (int inFlg = 0; inFlg < 2; ++inFlg) {
    int io = 7;
    EXPECT_EQ(NSkvnJdgRngIO(area, own, poly, 4, &pln, inFlg, &a, &b, &io), 0);
    EXPECT_EQ(io, inFlg == 1 ? 1 : 0) << inFlg;
  }
}

// ---------------------------------------------------------------------------
// Uncut region of a divided area
// ---------------------------------------------------------------------------

// A divided area from its four lines: the base line (P0 to P1), the assist
// line (P3 to P2), area assist line 1 (P0 to P3) and 2 (P1 to P2).
struct AreaLines {
  std::vector<P3> bas, ast, aa1, aa2;
  std::vector<P3> Outline() const {
    std::vector<P3> o(bas.begin(), bas.end() - 1);
    o.insert(o.end(), aa2.begin(), aa2.end() - 1);
    o.insert(o.end(), ast.rbegin(), ast.rend() - 1);
    o.insert(o.end(), aa1.rbegin(), aa1.rend() - 1);
    return o;
  }
};

class MdArea : public MdGrid {
 protected:
  void TearDown() override {
    Clear();
    MdGrid::TearDown();
  }
  // Drops the line set and the offset area data of the last area built.
  void Clear() {
    if (oad_ != nullptr) {
      EXPECT_EQ(NSkvnClrOffRG(oad_), 0);
    }
    oad_ = nullptr;
    NSkvnFrePrjLn(&set_);
    set_ = NSkvnfPrjLin{};
  }
  // The line set and the offset area data of the area; the transit points
  // of x scan line `skip` are left out of the lines when it is set.
  void Build(const AreaLines& al, int skip = -1) {
    Clear();
    const std::vector<P3>* src[4] = {&al.bas, &al.ast, &al.aa1, &al.aa2};
    for (int g = 0; g < 4; ++g) {
      std::vector<NSscnfTrsPnt> tp = CrossLine(*src[g], NSKVN_MARK_NONE);
      tp.erase(std::remove_if(tp.begin(), tp.end(),
                              [&](const NSscnfTrsPnt& t) {
                                return t.stY == t.edY && t.stY == skip;
                              }),
               tp.end());
      SetSlot(g, tp);
    }
    ASSERT_EQ(NSkvnMakIniOA(1, 4, &oad_), 0);
    NSkvnfUnCutRng* dst[4] = {oad_->basLinSP, oad_->astLinSP, oad_->arAstLinSA[0],
                              oad_->arAstLinSA[1]};
    for (int g = 0; g < 4; ++g) {
      const std::vector<P3>& s = *src[g];
      dst[g]->numLinDat = 1;
      dst[g]->linDatSP = static_cast<NSkvnfPntsLin*>(BmCAllocAry(1, 1, sizeof(NSkvnfPntsLin)));
      NSkvnfPntsLin* l = dst[g]->linDatSP;
      l->numPnt = static_cast<int>(s.size());
      l->pntsSP = static_cast<double(*)[3]>(BmAllocAry(1, l->numPnt, 24));
      l->flgP = static_cast<std::int32_t*>(BmCAllocAry(1, l->numPnt, 4));
      for (int k = 0; k < l->numPnt; ++k)
        for (int a = 0; a < 3; ++a) l->pntsSP[k][a] = s[static_cast<std::size_t>(k)][a];
    }
    area_.ucrSP = Region();
    hdr_.areSP = &area_;
  }
  NSkvnfDivTrsLn Lines() {
    NSkvnfDivTrsLn l{};
    l.kind = 1;
    for (int g = 0; g < 4; ++g) l.grpA[g] = {set_.linNumA[g], set_.trsHedSPA[g]};
    return l;
  }
  // Every range of the region against the dense-sampling reference of the
  // outline on its own scan line: the same stretches, ends within DISTANCE
  // plus the sampling step.
  void ExpectMatchesReference(const NSkvnfUnCutRegion* ucr, const std::vector<P3>& outline,
                              const char* name) {
    constexpr double h = 0.005;
    for (int dir = 0; dir < 2; ++dir) {
      const int num = dir == 0 ? ucr->numScnX : ucr->numScnY;
      const int first = dir == 0 ? ucr->xScnNoA[0] : ucr->yScnNoA[0];
      for (int k = 0; k < num; ++k) {
        const int line = first + k;
        std::vector<std::pair<double, double>> want;
        bool in = false;
        for (double s = kLo; s <= 9.5; s += h) {
          const bool now = dir == 0 ? denseref::InsidePolygon(s, line, outline)
                                    : denseref::InsidePolygon(line, s, outline);
          if (now && !in) want.push_back({s, s});
          if (now) want.back().second = s;
          in = now;
        }
        const NSkvnfUnCutRng& scn = dir == 0 ? ucr->xScnSP[k] : ucr->yScnSP[k];
        ASSERT_EQ(scn.numRng, static_cast<int>(want.size())) << name << " dir " << dir << " line " << line;
        for (int j = 0; j < scn.numRng; ++j) {
          const NSkvnfScnRng& r = scn.rngSP[j];
          EXPECT_NEAR(r.clpStS.pntS[dir], want[j].first, kDist + h) << name << dir << line;
          EXPECT_NEAR(r.clpEdS.pntS[dir], want[j].second, kDist + h) << name << dir << line;
          EXPECT_NEAR(r.clpStS.pntS[1 - dir], line, 1e-9) << name << " range on its own line";
          EXPECT_EQ(r.type, 3);
          EXPECT_EQ(r.clpStS.trcFlg, 1);
        }
      }
    }
  }
  NSkvnfOffAreaDat* oad_ = nullptr;
  NSkvnfMidAr area_{};
  NSkvnfMidGudHd hdr_{};
};

const AreaLines kQuad = {{{1.3, 1.4, 0}, {8.6, 1.2, 0}},
                         {{2.2, 7.6, 0}, {7.4, 7.3, 0}},
                         {{1.3, 1.4, 0}, {2.2, 7.6, 0}},
                         {{8.6, 1.2, 0}, {7.4, 7.3, 0}}};
// The base line rises to a peak, so that x scan lines below it cross the
// area twice.
const AreaLines kNotched = {{{1.3, 1.4, 0}, {4.7, 5.6, 0}, {8.6, 1.2, 0}},
                            {{1.4, 7.6, 0}, {8.4, 7.7, 0}},
                            {{1.3, 1.4, 0}, {1.4, 7.6, 0}},
                            {{8.6, 1.2, 0}, {8.4, 7.7, 0}}};

TEST_F(MdArea, UncutRegionAgreesWithTheDenseReference) {
  struct Case {
    const char* name;
    const AreaLines* al;
  } cases[] = {{"quadrilateral", &kQuad}, {"notched base line", &kNotched}};
  for (const Case& c : cases) {
    Build(*c.al);
    NSkvnfDivTrsLn lines = Lines();
    NSkvnfUnCutRegion* ucr = nullptr;
    ASSERT_EQ(NSkvnMakUcrMD(&lines, oad_, &hdr_, &ucr), 0) << c.name;
    regions_.push_back(ucr);
    ExpectMatchesReference(ucr, c.al->Outline(), c.name);
  }
}

// A scan line inside the area without transit points gets no range, and
// the runs of the later lines stay on their own lines.
TEST_F(MdArea, ScanLineWithoutEntriesKeepsLaterRunsOnTheirLines) {
  Build(kQuad, 4);
  NSkvnfDivTrsLn lines = Lines();
  NSkvnfUnCutRegion* ucr = nullptr;
  ASSERT_EQ(NSkvnMakUcrMD(&lines, oad_, &hdr_, &ucr), 0);
  regions_.push_back(ucr);
  ASSERT_EQ(ucr->xScnNoA[0], 2);
  ASSERT_EQ(ucr->xScnNoA[1], 7);
  EXPECT_EQ(ucr->xScnSP[4 - 2].numRng, 0);
  for (int k = 0; k < ucr->numScnX; ++k) {
    const NSkvnfUnCutRng& scn = ucr->xScnSP[k];
    if (k + 2 != 4) {
      EXPECT_EQ(scn.numRng, 1) << k;
    }
    for (int j = 0; j < scn.numRng; ++j) {
      EXPECT_NEAR(scn.rngSP[j].clpStS.pntS[1], k + 2, 1e-9);
      EXPECT_NEAR(scn.rngSP[j].clpEdS.pntS[1], k + 2, 1e-9);
    }
  }
}

TEST_F(MdArea, UncutRegionRefusesMissingInput) {
  Build(kQuad);
  NSkvnfDivTrsLn lines = Lines();
  NSkvnfUnCutRegion* ucr = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMakUcrMD(nullptr, oad_, &hdr_, &ucr), -1);
  EXPECT_EQ(NSkvnMakUcrMD(&lines, nullptr, &hdr_, &ucr), -1);
  EXPECT_EQ(NSkvnMakUcrMD(&lines, oad_, nullptr, &ucr), -1);
  EXPECT_EQ(NSkvnMakUcrMD(&lines, oad_, &hdr_, nullptr), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("[NSkvnMakUcrMD ERROR] Input Parameter"),
            std::string::npos);
  EXPECT_EQ(ucr, nullptr);
}

// ---------------------------------------------------------------------------
// Revision at a corner
// ---------------------------------------------------------------------------

// The revision's new region from unmoved lines is the area's region again.
TEST_F(MdArea, RevisedRegionOfUnmovedLinesAgreesWithTheDenseReference) {
  for (int crn = 0; crn < 4; ++crn) {
    Build(kNotched);
    NSkvnfDivTrsLn lines = Lines();
    NSkvnfUnCutRegion* ucr = nullptr;
    ASSERT_EQ(NSkvnMakUcrMD(&lines, oad_, &hdr_, &ucr), 0);
    regions_.push_back(ucr);
    const NSscnfTrsPntHed& w = Slot(crn < 2 ? 0 : 1);
    const NSscnfTrsPnt& cp = w.trsPntSP[crn % 2 == 0 ? 0 : w.trsPos - 1];
    NSkvnfCutPln pln{};
    pln.nrmVctS[2] = 1.0;
    NSkvnfUnCutRegion* nu = nullptr;
    ASSERT_EQ(NSkvnRevUcrMD(&set_, ucr, cp.pntA, 0.0, &hdr_, &pln, 1, crn < 2 ? 1 : 2, crn % 2, &nu),
              0)
        << crn;
    regions_.push_back(nu);
    ExpectMatchesReference(nu, kNotched.Outline(), "revised");
  }
}

// A scan line whose candidates all lie off the old region, between scan
// lines with ranges, fails the new region; nothing of it is left.
TEST_F(MdArea, RevisedRegionWithAGapBetweenRangedLinesFails) {
  Build(kQuad);
  NSkvnfDivTrsLn lines = Lines();
  NSkvnfUnCutRegion* ucr = nullptr;
  ASSERT_EQ(NSkvnMakUcrMD(&lines, oad_, &hdr_, &ucr), 0);
  regions_.push_back(ucr);
  NSkvnfUnCutRng& l4 = ucr->xScnSP[4 - ucr->xScnNoA[0]];
  ASSERT_EQ(l4.numRng, 1);
  l4.numRng = 0;
  const NSscnfTrsPnt& cp = Slot(0).trsPntSP[0];
  NSkvnfCutPln pln{};
  NSkvnfUnCutRegion* nu = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnRevUcrMD(&set_, ucr, cp.pntA, 0.0, &hdr_, &pln, 1, 1, 0, &nu), -5);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("[NSkvnRevUcrMD ERROR] on kvnRUMSub01(): 1"),
            std::string::npos);
  EXPECT_EQ(nu, nullptr);
  l4.numRng = 1;
}

// A corner of an area whose base line runs up along the machining area's
// outline (x = 1.3) from corner 0 before it turns right at y = 2.7. The
// correction ends it on the outline at (1.3, 2.7), area assist line 1 is
// rebuilt from there up to corner 2, and the new region is the area above
// y = 2.7. Forced failures at each later step leave the four lines exactly
// as they were and keep the old region.
TEST_F(MdArea, CornerRevisionMovesTheCornerOrPutsTheLinesBack) {
  const AreaLines al = {{{1.3, 1.3, 0}, {1.4, 1.5, 0}, {1.4, 2.7, 0}, {8.6, 2.7, 0}},
                        {{1.3, 7.4, 0}, {8.6, 7.6, 0}},
                        {{1.3, 1.3, 0}, {1.3, 7.4, 0}},
                        {{8.6, 2.7, 0}, {8.6, 7.6, 0}}};
  // The outline's transit points lie at y = 0.5, 1 .. 8, 8.5 and its
  // offset shape has the same points, so a position k + f is y = k + f
  // between 1 and 8.
  std::vector<P3> out = {{1.3, 0.5, 0}};
  for (int k = 1; k <= 8; ++k) out.push_back({1.3, double(k), 0});
  out.push_back({1.3, 8.5, 0});
  NSkvnfShpAr* outShp = Shape(out);
  NSkvnfShpAr* plane = Shape({{0, 2.7, -1}, {5, 2.7, -1}, {9, 2.7, -1}});
  const NSkvnfMdCrn ini = {{{1.3, 1.3, 0}, {8.6, 2.7, 0}, {1.3, 7.4, 0}, {8.6, 7.6, 0}},
                           {1.3, 1.0, 7.4, 1.0}};
  struct Case {
    const char* name;
    bool outline;        // false: the rebuilt line cannot be made
    int sideFlg;         // 3: the new region is refused
    bool planeShape;     // false: the end correction fails
    bool revised;
  } cases[] = {
      {"revised", true, 1, true, true},
      {"rebuild fails", false, 1, true, false},
      {"new region fails", true, 3, true, false},
      {"end correction fails", true, 1, false, false},
  };
  auto snapshot = [&]() {
    std::vector<std::vector<NSscnfTrsPnt>> s;
    for (int g = 0; g < 4; ++g) s.emplace_back(Slot(g).trsPntSP, Slot(g).trsPntSP + Slot(g).trsPos);
    return s;
  };
  auto same = [](const std::vector<std::vector<NSscnfTrsPnt>>& a,
                 const std::vector<std::vector<NSscnfTrsPnt>>& b) {
    for (std::size_t g = 0; g < a.size(); ++g) {
      if (a[g].size() != b[g].size()) return false;
      for (std::size_t k = 0; k < a[g].size(); ++k)
        if (std::memcmp(&a[g][k], &b[g][k], sizeof(NSscnfTrsPnt)) != 0) return false;
    }
    return true;
  };
  std::vector<std::vector<NSscnfTrsPnt>> revised;
  for (const Case& c : cases) {
    Build(al);
    for (int k = 0; k < Slot(0).trsPos; ++k) Slot(0).trsPntSP[k].ID = 0;  // partition line 0
    NSkvnfDivTrsLn lines = Lines();
    NSkvnfUnCutRegion* ucr = nullptr;
    ASSERT_EQ(NSkvnMakUcrMD(&lines, oad_, &hdr_, &ucr), 0) << c.name;
    ExpectMatchesReference(ucr, al.Outline(), "before");
    area_.aftshp = outShp;
    NSscnfTrsPntHed outline = Header(CrossLine({out.front(), out.back()}, NSKVN_MARK_NONE));
    ASSERT_EQ(outline.trsPos, 10);
    NSkvnfMidAr gud{};
    gud.dim = 2;
    gud.bfrshp = c.planeShape ? plane : nullptr;
    NSkvnfMidAr* gudA[4] = {&gud, nullptr, nullptr, nullptr};
    const auto linesBefore = snapshot();
    NSkvnfUnCutRegion* before = ucr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnRevCrnMD(&hdr_, &set_, &ucr, &ini, gudA, 0, 1, c.outline ? &outline : nullptr,
                            c.sideFlg, 0),
              0)
        << c.name;
    testing::internal::GetCapturedStdout();
    BmFreeArea(outline.trsPntSP);
    regions_.push_back(ucr);
    if (!c.revised) {
      EXPECT_EQ(ucr, before) << c.name;
      EXPECT_TRUE(same(linesBefore, snapshot())) << c.name;
    } else {
      ASSERT_NE(ucr, before);
      // The base line starts at the new corner, joined to area assist line 1.
      const NSscnfTrsPnt& b0 = Slot(0).trsPntSP[0];
      const NSscnfTrsPnt& a0 = Slot(2).trsPntSP[0];
      EXPECT_NEAR(b0.pntA[0], 1.3, 1e-9);
      EXPECT_NEAR(b0.pntA[1], 2.7, 1e-9);
      EXPECT_EQ(std::memcmp(b0.pntA, a0.pntA, sizeof b0.pntA), 0);
      EXPECT_EQ(a0.ID, NSKVN_MARK_MADE);
      EXPECT_NEAR(Slot(2).trsPntSP[Slot(2).trsPos - 1].pntA[1], 7.4, 1e-9);
      ExpectMatchesReference(ucr, {{1.3, 2.7, 0}, {8.6, 2.7, 0}, {8.6, 7.6, 0}, {1.3, 7.4, 0}},
                             "after");
      revised = snapshot();
    }
  }
  // Memory running out at any request: the call ends with 0 or -11; a
  // corner that failed at 0 kept the old region and its lines, and
  // nothing is left allocated.
  for (std::int64_t k = 1;; ++k) {
    Build(al);
    for (int i = 0; i < Slot(0).trsPos; ++i) Slot(0).trsPntSP[i].ID = 0;
    NSkvnfDivTrsLn lines = Lines();
    NSkvnfUnCutRegion* ucr = nullptr;
    ASSERT_EQ(NSkvnMakUcrMD(&lines, oad_, &hdr_, &ucr), 0);
    area_.aftshp = outShp;
    NSscnfTrsPntHed outline = Header(CrossLine({out.front(), out.back()}, NSKVN_MARK_NONE));
    NSkvnfMidAr gud{};
    gud.dim = 2;
    gud.bfrshp = plane;
    NSkvnfMidAr* gudA[4] = {&gud, nullptr, nullptr, nullptr};
    const auto linesBefore = snapshot();
    NSkvnfUnCutRegion* before = ucr;
    testing::internal::CaptureStdout();
    BmFailNth(k);
    const int rc = NSkvnRevCrnMD(&hdr_, &set_, &ucr, &ini, gudA, 0, 1, &outline, 1, 0);
    const bool fired = BmFailFired();
    BmFailNth(0);
    testing::internal::GetCapturedStdout();
    BmFreeArea(outline.trsPntSP);
    regions_.push_back(ucr);
    if (!fired) {
      EXPECT_EQ(rc, 0);
      EXPECT_NE(ucr, before);
      EXPECT_TRUE(same(revised, snapshot())) << "the revision without a failure";
      break;
    }
    EXPECT_TRUE(rc == 0 || rc == -11) << k << " " << rc;
    if (rc == 0 && ucr == before) {
      EXPECT_TRUE(same(linesBefore, snapshot())) << k;
    }
    if (rc == 0 && ucr != before) {
      EXPECT_TRUE(same(revised, snapshot())) << k;
    }
  }
}

// A base line along x scan line 2 whose two ends lie on that line: the
// candidate between them has its middle on the polygon and is confirmed
// (or not) by the machining area's region and the base line's guide.
TEST_F(MdArea, CandidateOnThePolygonIsConfirmedByTheRegionsAndTheGuide) {
  const AreaLines al = {{{1.3, 2, 0}, {8.6, 2, 0}},
                        {{1.3, 7.4, 0}, {8.6, 7.6, 0}},
                        {{1.3, 2, 0}, {1.3, 7.4, 0}},
                        {{8.6, 2, 0}, {8.6, 7.6, 0}}};
  struct Case {
    const char* name;
    int dim;          // of the guide
    double areaFrom;  // the machining area's ranges run from here to 9.5
    int want;         // ranges on x scan line 2
  } cases[] = {
      {"plane guide", 1, kLo, 1},
      {"space guide", 2, kLo, 1},
      {"machining area region misses it", 1, 5.5, 0},
  };
  for (const Case& c : cases) {
    Build(al);
    NSscnfTrsPntHed& b = Slot(0);
    b.trsPntSP[0] = Transit(al.bas.front(), 0, 2, 0);
    b.trsPntSP[b.trsPos - 1] = Transit(al.bas.back(), 0, 2, 0);
    area_.ucrSP = Region(c.areaFrom, 9.5);
    NSkvnfMidAr gud{};
    gud.dim = c.dim;
    gud.ucrSP = Region();
    hdr_.prtSP = &gud;  // partition line 0, which the base line's points name
    hdr_.numPrt = 1;
    NSkvnfDivTrsLn lines = Lines();
    NSkvnfUnCutRegion* ucr = nullptr;
    ASSERT_EQ(NSkvnMakUcrMD(&lines, oad_, &hdr_, &ucr), 0) << c.name;
    regions_.push_back(ucr);
    ASSERT_EQ(ucr->xScnNoA[0], 2) << c.name;
    EXPECT_EQ(ucr->xScnSP[0].numRng, c.want) << c.name;
    for (int j = 0; j < ucr->xScnSP[0].numRng; ++j) {
      EXPECT_NEAR(ucr->xScnSP[0].rngSP[j].clpStS.pntS[0], 1.3, 1e-9);
      EXPECT_NEAR(ucr->xScnSP[0].rngSP[j].clpEdS.pntS[0], 8.6, 1e-9);
    }
    hdr_.prtSP = nullptr;
    hdr_.numPrt = 0;
  }
}

// A range whose ends lie on different scan polylines of its line is cut at
// the polylines' ends: one range per polyline, the inner ones whole, the
// ranges after it moved up behind them.
class RangeCut : public mchtest::MchTest {};

TEST_F(RangeCut, RangeOverPolylinesIsCutAtTheirEnds) {
  // Five polylines of three points along y = 1: polyline k runs from x = 10k
  // to 10k + 4.
  std::vector<std::vector<NSplbfPlyLPnt>> pts(5, std::vector<NSplbfPlyLPnt>(3));
  std::vector<NSscnfScnPlyL> ply(5);
  for (int k = 0; k < 5; ++k) {
    for (int i = 0; i < 3; ++i) {
      pts[k][i] = NSplbfPlyLPnt{};
      pts[k][i].cpntA[0] = 10.0 * k + 2.0 * i;
      pts[k][i].cpntA[1] = 1.0;
    }
    ply[k] = NSscnfScnPlyL{};
    ply[k].NPNT = 3;
    ply[k].PNTP = pts[k].data();
  }
  NSscnfScnLin lin{};
  lin.numPly = 5;
  lin.plyA = ply.data();
  NSkvnfUnCutRng scn{};
  scn.scnLinSP = &lin;
  scn.numRng = 2;
  scn.rngSP = static_cast<NSkvnfScnRng*>(BmAllocAry(1, 2, sizeof(NSkvnfScnRng)));
  ASSERT_NE(scn.rngSP, nullptr);
  auto end = [](int blk, double par, double x) {
    NSkvnfCLPtInf e{};
    e.scnBlk = blk;
    e.par = par;
    e.pntS[0] = x;
    e.pntS[1] = 1.0;
    e.trcFlg = 1;
    return e;
  };
  // Range 0 from polyline 1 (x 11) to polyline 3 (x 33); range 1 on 4 alone.
  scn.rngSP[0] = NSkvnfScnRng{};
  scn.rngSP[0].type = 3;
  scn.rngSP[0].clpStS = scn.rngSP[0].rngStS = end(1, 0.5, 11.0);
  scn.rngSP[0].clpEdS = scn.rngSP[0].rngEdS = end(3, 1.5, 33.0);
  scn.rngSP[1] = NSkvnfScnRng{};
  scn.rngSP[1].type = 3;
  scn.rngSP[1].clpStS = scn.rngSP[1].rngStS = end(4, 0.0, 40.0);
  scn.rngSP[1].clpEdS = scn.rngSP[1].rngEdS = end(4, 2.0, 44.0);
  ASSERT_EQ(NSkvnSplRngPL(&scn, 0), 0);
  struct Want {
    int sBlk;
    double sPar, sX;
    int eBlk;
    double ePar, eX;
  };
  const Want want[] = {
      {1, 0.5, 11.0, 1, 2.0, 14.0},  // to the end of polyline 1
      {2, 0.0, 20.0, 2, 2.0, 24.0},  // polyline 2 whole
      {3, 0.0, 30.0, 3, 1.5, 33.0},  // from the start of polyline 3
      {4, 0.0, 40.0, 4, 2.0, 44.0},  // the next range, moved up
  };
  ASSERT_EQ(scn.numRng, 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const NSkvnfScnRng& r = scn.rngSP[i];
    const Want& w = want[i];
    EXPECT_EQ(r.type, 3);
    EXPECT_EQ(r.clpStS.scnBlk, w.sBlk);
    EXPECT_EQ(r.clpStS.par, w.sPar);
    EXPECT_EQ(r.clpStS.pntS[0], w.sX);
    EXPECT_EQ(r.clpEdS.scnBlk, w.eBlk);
    EXPECT_EQ(r.clpEdS.par, w.ePar);
    EXPECT_EQ(r.clpEdS.pntS[0], w.eX);
    // The ends made at a polyline end are untraced and copied to the ends
    // before clipping; the ends kept are the range's own.
    EXPECT_EQ(r.clpStS.trcFlg, w.sX == 11.0 || w.sX == 40.0 ? 1 : 0);
    EXPECT_EQ(r.clpEdS.trcFlg, w.eX == 33.0 || w.eX == 44.0 ? 1 : 0);
    EXPECT_EQ(r.rngStS.pntS[0], w.sX);
    EXPECT_EQ(r.rngEdS.pntS[0], w.eX);
  }
  BmFreeArea(scn.rngSP);
}

}  // namespace
