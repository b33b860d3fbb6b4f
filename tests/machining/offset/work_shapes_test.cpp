// Work shapes from projected area points: the joined outline of a RECT
// area, doubled points and crossing marks of offset points, and the cut
// points of a shape's segments on the scan lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "tests/machining/support/scan_line_fixture.h"

namespace {

using scntest::ScanGrid;

double Flat(double, double) { return 0.0; }

// Shapes whose points live in vectors of the test, linked both ways.
struct HandShape {
  std::vector<NSkvnfArePnt> pts;
  std::vector<NSkvnfShpCrv> crvs;
  NSkvnfShpAr shp{};
  // One curve per entry of curves (its number of points); points get aF 2
  // at a curve's start, 3 at its end and 1 inside, pids from 100 on.
  HandShape(int sid, const std::vector<std::array<double, 3>>& xyz, const std::vector<int>& curves) {
    pts.resize(xyz.size());
    for (std::size_t i = 0; i < xyz.size(); ++i) {
      NSkvnfArePnt& p = pts[i];
      p = NSkvnfArePnt{};
      p.pid = 100 + static_cast<int>(i);
      p.pF = 1;
      p.aF = 1;
      for (int k = 0; k < 3; ++k) p.pnt[k] = p.ofp[k] = xyz[i][k];
    }
    Link();
    std::size_t at = 0;
    for (int n : curves) {
      NSkvnfShpCrv c{};
      c.cid = static_cast<int>(crvs.size());
      c.entid = 500 + c.cid;
      c.numpnt = n;
      c.pntSP = &pts[at];
      pts[at].aF = 2;
      pts[at + static_cast<std::size_t>(n) - 1].aF = 3;
      at += static_cast<std::size_t>(n);
      crvs.push_back(c);
    }
    shp.sid = sid;
    shp.numcrv = static_cast<int>(crvs.size());
    shp.crvSP = crvs.data();
    for (int k = 0; k < 3; ++k) {
      shp.arbox[2 * k] = 1e9;
      shp.arbox[2 * k + 1] = -1e9;
      for (const auto& q : xyz) {
        shp.arbox[2 * k] = std::min(shp.arbox[2 * k], q[k]);
        shp.arbox[2 * k + 1] = std::max(shp.arbox[2 * k + 1], q[k]);
      }
    }
  }
  void Link() {
    for (std::size_t i = 0; i < pts.size(); ++i) {
      pts[i].nxtSP = i + 1 < pts.size() ? &pts[i + 1] : nullptr;
      pts[i].preSP = i > 0 ? &pts[i - 1] : nullptr;
    }
    shp.pntFstSP = pts.empty() ? nullptr : &pts.front();
    shp.pntLstSP = pts.empty() ? nullptr : &pts.back();
  }
};

class WorkShapes : public scntest::ScnTest {
 protected:
  void TearDown() override {
    for (NSkvnfShpAr& s : wk_) EXPECT_EQ(NSkvnFreShpAr(&s), 0);
    ScnTest::TearDown();
  }
  std::vector<NSkvnfShpAr> wk_;
};

// ---------------------------------------------------------------------------
// The joined outline of a RECT area
// ---------------------------------------------------------------------------

struct RectCase {
  const char* name;
  std::array<int, 4> dirflg;
};
const RectCase kRects[] = {{"Plain", {0, 0, 0, 0}},
                           {"FirstTurned", {1, 0, 0, 0}},
                           {"SecondTurned", {0, 1, 0, 0}},
                           {"AllTurned", {1, 1, 1, 1}}};

class RectOutline : public WorkShapes, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectOutline, LinesJoinedInOrder) {
  const RectCase& c = GetParam();
  // Line i: points (i, j, 0), j = 0..2 (line 3 has two curves).
  std::vector<HandShape> lines;
  lines.reserve(4);
  for (int i = 0; i < 4; ++i) {
    std::vector<std::array<double, 3>> xyz;
    const int n = i == 3 ? 5 : 3;
    for (int j = 0; j < n; ++j) xyz.push_back({static_cast<double>(i), static_cast<double>(j), 0.5 * i});
    lines.emplace_back(i + 1, xyz, i == 3 ? std::vector<int>{2, 3} : std::vector<int>{3});
  }
  std::vector<NSkvnfShpAr> ar;
  for (int i = 0; i < 4; ++i) {
    lines[i].shp.dirflg = static_cast<std::uint8_t>(c.dirflg[i]);
    ar.push_back(lines[i].shp);
  }
  wk_.assign(4, NSkvnfShpAr{});
  NSkvnfArea area{};
  area.numshp = 4;
  area.areatyp = 1;
  area.arshpSP = ar.data();
  area.wkshpSP = wk_.data();
  ASSERT_EQ(kvnPRASub00(&area), 0);
  const NSkvnfShpAr& w = wk_[0];
  EXPECT_EQ(w.shptyp, 11);
  EXPECT_EQ(w.ocflag, 1);
  EXPECT_EQ(w.sid, 1);
  // Expected: (line, index) in outline order.
  std::vector<std::pair<int, int>> want;
  std::vector<bool> turned;
  const int order[4][2] = {{0, 0}, {3, 0}, {1, 1}, {2, 1}};
  for (const auto& o : order) {
    const int i = o[0];
    const bool back = (c.dirflg[i] != 0) != (o[1] != 0);
    const int n = static_cast<int>(lines[i].pts.size());
    for (int j = 0; j < n; ++j) {
      want.emplace_back(i, back ? n - 1 - j : j);
      turned.push_back(back);
    }
  }
  std::size_t k = 0;
  const NSkvnfArePnt* prev = nullptr;
  for (const NSkvnfArePnt* p = w.pntFstSP; p != nullptr; prev = p, p = p->nxtSP, ++k) {
    ASSERT_LT(k, want.size());
    const NSkvnfArePnt& src = lines[want[k].first].pts[want[k].second];
    EXPECT_EQ(p->pnt[0], src.pnt[0]) << k;
    EXPECT_EQ(p->pnt[1], src.pnt[1]) << k;
    EXPECT_EQ(p->pid, static_cast<int>(k) + 1);
    EXPECT_EQ(p->sid, 1);
    EXPECT_EQ(p->preSP, prev);
    const int swapped = src.aF == 2 ? 3 : src.aF == 3 ? 2 : src.aF;
    EXPECT_EQ(p->aF, turned[k] ? swapped : src.aF) << k;
  }
  EXPECT_EQ(k, want.size());
  EXPECT_EQ(w.numpnt, static_cast<int>(want.size()));
  EXPECT_EQ(w.pntLstSP, prev);
  // Curves: five records, numbered by slot, each starting at its first copy.
  ASSERT_EQ(w.numcrv, 5);
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(w.crvSP[s].cid, s);
    EXPECT_EQ(w.crvSP[s].pntSP->cid, s);
    EXPECT_TRUE(w.crvSP[s].pntSP->aF == 2 || w.crvSP[s].pntSP->aF == 4);
  }
  EXPECT_EQ(w.arbox[0], 0.0);
  EXPECT_EQ(w.arbox[1], 3.0);
  EXPECT_EQ(w.arbox[3], 4.0);
  EXPECT_EQ(w.arbox[5], 1.5);
}

INSTANTIATE_TEST_SUITE_P(Rects, RectOutline, ::testing::ValuesIn(kRects),
                         [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Doubled points and crossing marks
// ---------------------------------------------------------------------------

struct MarkPt {
  double x, y;
  int cF;
  int wantTF;
  int wantPF;
};
struct MarkCase {
  const char* name;
  int rgside;
  int closed;
  std::vector<MarkPt> pts;
};
const MarkCase kMarks[] = {
    {"CrossedUpwards", 1, 1, {{0, -1, 0, 0, 1}, {0, 0, 1, 1, 1}, {0.5, 1, 0, 0, 1}}},
    {"CrossedDownwards", 1, 1, {{0, 1, 0, 0, 1}, {0, 0, 1, 1, 1}, {0.5, -1, 0, 0, 1}}},
    {"TouchedFromAbove", 1, 1, {{-1, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {1, 1, 0, 0, 1}}},
    {"ThreeOnTheLine", 1, 1, {{-1, 0, 1, 0, 1}, {0, 0, 1, 0, 1}, {1, 0, 1, 0, 1}}},
    {"CrossingOfBothLines", 1, 1, {{-1, -1, 0, 0, 1}, {0, 0, 3, 3, 1}, {1, 1, 0, 0, 1}}},
    {"YLineCrossed", 1, 1, {{-1, 0.5, 0, 0, 1}, {0, 0, 2, 2, 1}, {1, 0.5, 0, 0, 1}}},
    // One neighbour on the line: the side of the region decides.
    {"LeavesTheLineInward", 1, 1, {{-1, 0, 1, 1, 1}, {0, 0, 1, 1, 1}, {1, 1, 0, 0, 1}}},
    {"LeavesTheLineOutward", 2, 1, {{-1, 0, 1, 0, 1}, {0, 0, 1, 0, 1}, {1, 1, 0, 0, 1}}},
    // Doubled points: the later one goes (below 1e-6 squared), the head of
    // a closed shape stays while its repeats at the end go.
    {"DoubledPointDropped", 1, 0, {{0, 3, 0, 0, 1}, {0.0009, 3, 0, 0, 0}, {1, 4, 0, 0, 1}}},
    {"NearPointKept", 1, 0, {{0, 3, 0, 0, 1}, {0.0011, 3, 0, 0, 1}, {1, 4, 0, 0, 1}}},
    {"RepeatsOfTheHeadDropped", 1, 1,
     {{0, 3, 0, 0, 1}, {2, 3.5, 0, 0, 1}, {2, 5, 0, 0, 1}, {0.0005, 3, 0, 0, 0}, {0, 3.0005, 0, 0, 0}}},
    {"HeadNeverPassed", 1, 1, {{0, 3, 0, 0, 1}, {0.0001, 3, 0, 0, 0}}},
};

class CrossingMarks : public WorkShapes, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(CrossingMarks, MarksAndDroppedPoints) {
  const MarkCase& c = GetParam();
  std::vector<std::array<double, 3>> xyz;
  for (const MarkPt& m : c.pts) xyz.push_back({m.x, m.y, 0.0});
  HandShape h(1, xyz, {static_cast<int>(xyz.size())});
  h.shp.rgside = static_cast<std::uint8_t>(c.rgside);
  h.shp.ocflag = static_cast<std::uint8_t>(c.closed);
  h.shp.shptyp = 10;
  for (std::size_t i = 0; i < c.pts.size(); ++i) {
    h.pts[i].cF = static_cast<std::uint8_t>(c.pts[i].cF);
    h.pts[i].tF = 7;
  }
  EXPECT_EQ(NSkvnChkPrjPt(nullptr, &h.shp), 0);
  for (std::size_t i = 0; i < c.pts.size(); ++i) {
    EXPECT_EQ(h.pts[i].tF, c.pts[i].wantTF) << "point " << i;
    EXPECT_EQ(h.pts[i].pF, c.pts[i].wantPF) << "point " << i;
    EXPECT_EQ(h.pts[i].sid, 10);
  }
}

INSTANTIATE_TEST_SUITE_P(Marks, CrossingMarks, ::testing::ValuesIn(kMarks),
                         [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Cut points of a shape
// ---------------------------------------------------------------------------

// The crossings of the closed polygon's edges with the grid lines, found
// here from the edges, in outline order: (direction, line, x, y).
struct Crossing {
  int d, k;
  double x, y;
};
std::vector<Crossing> Crossings(const NSscnfCtPnSet& s, const std::vector<std::array<double, 3>>& poly) {
  std::vector<Crossing> out;
  for (std::size_t e = 0; e < poly.size(); ++e) {
    const auto& a = poly[e];
    const auto& b = poly[(e + 1) % poly.size()];
    std::vector<std::pair<double, Crossing>> hits;
    for (int d = 0; d < 2; ++d) {
      const int c = d == 0 ? 1 : 0;
      for (int k = 0; k < s.numCtPlA[d]; ++k) {
        const double v = s.basPosA[c] + k * s.pitch;
        const double lo = std::min(a[c], b[c]), hi = std::max(a[c], b[c]);
        if (!(v > lo && v < hi)) continue;
        const double t = (v - a[c]) / (b[c] - a[c]);
        hits.push_back({t, Crossing{d, k, a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])}});
      }
    }
    std::sort(hits.begin(), hits.end(), [](const auto& u, const auto& v) { return u.first < v.first; });
    for (const auto& h : hits) out.push_back(h.second);
  }
  return out;
}

TEST_F(WorkShapes, CutPointsOfAClosedShapeInOutlineOrder) {
  ScanGrid grid(scn_, Flat, 0.05);
  const std::vector<std::array<double, 3>> poly = {
      {100.3, 200.2, 0}, {102.7, 200.4, 0}, {103.1, 202.9, 0}, {101.2, 203.6, 0}, {100.6, 201.8, 0}};
  HandShape h(1, poly, {5});
  for (NSkvnfArePnt& p : h.pts) p.aF = 1;
  h.shp.ocflag = 1;
  wk_.assign(1, NSkvnfShpAr{});
  ASSERT_EQ(NSkvnIniShpAr(&wk_[0], 1), 0);
  ASSERT_EQ(NSkvnPrjShp(&h.shp, &wk_[0]), 0);
  const std::vector<Crossing> want = Crossings(scn_, poly);
  std::vector<const NSkvnfArePnt*> got;
  for (const NSkvnfArePnt* p = wk_[0].pntFstSP; p != nullptr; p = p->nxtSP) got.push_back(p);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i]->cF, want[i].d) << i;
    EXPECT_EQ(got[i]->sno[want[i].d], want[i].k) << i;
    EXPECT_NEAR(got[i]->ofp[0], want[i].x, 1e-6) << i;
    EXPECT_NEAR(got[i]->ofp[1], want[i].y, 1e-6) << i;
    // Its touch point is the outline's point at the crossing.
    EXPECT_NEAR(got[i]->pnt[0], want[i].x, 1e-9) << i;
    EXPECT_NEAR(got[i]->pnt[1], want[i].y, 1e-9) << i;
  }
  // An open shape leaves out the closing segment; a shape without valid
  // points adds nothing.
  ASSERT_EQ(NSkvnFreShpAr(&wk_[0]), 0);
  ASSERT_EQ(NSkvnIniShpAr(&wk_[0], 1), 0);
  h.shp.ocflag = 0;
  ASSERT_EQ(NSkvnPrjShp(&h.shp, &wk_[0]), 0);
  std::vector<Crossing> open = Crossings(scn_, poly);
  std::size_t closing = 0;
  {
    std::vector<std::array<double, 3>> last = {poly.back(), poly.front()};
    closing = Crossings(scn_, last).size() / 2;  // both ways over the same span
  }
  EXPECT_EQ(wk_[0].numpnt, static_cast<int>(open.size() - closing));
  ASSERT_EQ(NSkvnFreShpAr(&wk_[0]), 0);
  ASSERT_EQ(NSkvnIniShpAr(&wk_[0], 1), 0);
  for (NSkvnfArePnt& p : h.pts) p.pF = 0;
  ASSERT_EQ(NSkvnPrjShp(&h.shp, &wk_[0]), 0);
  EXPECT_EQ(wk_[0].numpnt, 0);
}

// A RECT area laid point by point: its four lines joined, cut on the scan
// lines and chained; the corners of its base lines are found at the
// corners of the rectangle, each within a pitch.
TEST_F(WorkShapes, CornersOfARectLaidPointByPoint) {
  ScanGrid grid(scn_, Flat, 0.05);
  const std::array<double, 3> A = {100.3, 200.3, 0}, B = {103.3, 200.3, 0}, C = {103.3, 203.3, 0},
                              D = {100.3, 203.3, 0};
  // Base line A-B, assist line D-C, sides A-D and B-C.
  std::vector<HandShape> lines;
  lines.reserve(4);
  lines.emplace_back(1, std::vector<std::array<double, 3>>{A, B}, std::vector<int>{2});
  lines.emplace_back(2, std::vector<std::array<double, 3>>{D, C}, std::vector<int>{2});
  lines.emplace_back(3, std::vector<std::array<double, 3>>{A, D}, std::vector<int>{2});
  lines.emplace_back(4, std::vector<std::array<double, 3>>{B, C}, std::vector<int>{2});
  std::vector<NSkvnfShpAr> ar;
  for (HandShape& l : lines) ar.push_back(l.shp);
  wk_.assign(4, NSkvnfShpAr{});
  NSkvnfArea area{};
  area.numshp = 4;
  area.areatyp = 1;
  area.arshpSP = ar.data();
  area.wkshpSP = wk_.data();
  ASSERT_EQ(kvnPRASub00(&area), 0);
  ASSERT_EQ(NSkvnIniShpAr(&wk_[1], 1), 0);
  wk_[1].shptyp = 10;
  wk_[1].ocflag = 1;
  ASSERT_EQ(NSkvnPrjShp(&wk_[0], &wk_[1]), 0);
  ASSERT_EQ(NSkvnTrsArePt(&wk_[1]), 0);
  int ardir[4];
  NSkvnfArePnt* arpnt[4];
  ASSERT_EQ(NSkvnCreBas01(&area, ardir, arpnt), 0);
  const std::array<double, 3>* corner[4] = {&A, &B, &C, &D};
  for (int k = 0; k < 4; ++k) {
    ASSERT_NE(arpnt[k], nullptr) << k;
    EXPECT_LT(std::hypot(arpnt[k]->ofp[0] - (*corner[k])[0], arpnt[k]->ofp[1] - (*corner[k])[1]),
              scn_.pitch)
        << k;
  }
  for (int k = 0; k < 4; ++k) EXPECT_NE(ardir[k], -1) << k;
}

// The end of one curve and the start of the next farther apart than one
// pitch are joined along the boundary; at one pitch or less straight.
TEST_F(WorkShapes, GapBetweenCurvesFollowsTheBoundary) {
  ScanGrid grid(scn_, Flat, 0.05);
  NSkvnxOffRad = 0.8;
  // The end of curve 1 and the start of curve 2 lie on a circle of radius
  // R about their common touch point, a sweep apart.
  const double T[2] = {101.7, 202.2}, R = 0.8;
  for (double sweep : {0.55, 2.0}) {
    const double a0 = 0.3, a1 = a0 + sweep;
    const double gap = 2 * R * std::sin(sweep / 2);
    HandShape h(1,
                {{100.3, 200.3, 0},
                 {T[0] + R * std::cos(a0), T[1] + R * std::sin(a0), 0},
                 {T[0] + R * std::cos(a1), T[1] + R * std::sin(a1), 0},
                 {100.4, 203.9, 0}},
                {2, 2});
    for (NSkvnfArePnt& p : h.pts) {
      p.pnt[0] = T[0];
      p.pnt[1] = T[1];
      p.pnt[2] = 0.0;
    }
    h.shp.ocflag = 0;
    wk_.assign(2, NSkvnfShpAr{});
    ASSERT_EQ(NSkvnIniShpAr(&wk_[0], 1), 0);
    ASSERT_EQ(NSkvnIniShpAr(&wk_[1], 1), 0);
    ASSERT_EQ(NSkvnPrjShp(&h.shp, &wk_[0]), 0);
    // The reference: the three segments projected one by one.
    const bool bnd = gap > scn_.pitch;
    ASSERT_GE(NSkvnTrsPrjLn(&wk_[1], &h.pts[0], &h.pts[1]), 0);
    ASSERT_GE(bnd ? NSkvnTrsBndLn(&wk_[1], &h.pts[1], &h.pts[2]) : NSkvnTrsPrjLn(&wk_[1], &h.pts[1], &h.pts[2]), 0);
    ASSERT_GE(NSkvnTrsPrjLn(&wk_[1], &h.pts[2], &h.pts[3]), 0);
    ASSERT_EQ(wk_[0].numpnt, wk_[1].numpnt) << sweep;
    if (bnd) {
      // The boundary line is not the straight chord.
      NSkvnfShpAr straight{};
      ASSERT_EQ(NSkvnIniShpAr(&straight, 1), 0);
      ASSERT_GE(NSkvnTrsPrjLn(&straight, &h.pts[1], &h.pts[2]), 0);
      NSkvnfShpAr round{};
      ASSERT_EQ(NSkvnIniShpAr(&round, 1), 0);
      ASSERT_GE(NSkvnTrsBndLn(&round, &h.pts[1], &h.pts[2]), 0);
      bool differ = straight.numpnt != round.numpnt;
      for (const NSkvnfArePnt *a = straight.pntFstSP, *b = round.pntFstSP; !differ && a != nullptr;
           a = a->nxtSP, b = b->nxtSP)
        differ = std::fabs(a->ofp[0] - b->ofp[0]) + std::fabs(a->ofp[1] - b->ofp[1]) > 1e-6;
      EXPECT_TRUE(differ);
      EXPECT_EQ(NSkvnFreShpAr(&straight), 0);
      EXPECT_EQ(NSkvnFreShpAr(&round), 0);
    }
    const NSkvnfArePnt* q = wk_[1].pntFstSP;
    for (const NSkvnfArePnt* p = wk_[0].pntFstSP; p != nullptr && q != nullptr; p = p->nxtSP, q = q->nxtSP) {
      EXPECT_EQ(p->ofp[0], q->ofp[0]) << sweep;
      EXPECT_EQ(p->ofp[1], q->ofp[1]) << sweep;
    }
    for (NSkvnfShpAr& s : wk_) EXPECT_EQ(NSkvnFreShpAr(&s), 0);
    wk_.clear();
  }
  NSkvnxOffRad = 0.0;
}

}  // namespace
