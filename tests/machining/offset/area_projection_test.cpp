// Projection of areas onto the scan lines: area points projected, work
// shapes cut on the scan lines and ordered into one chain along the
// outline, the region made from the chains against dense sampling; the
// outer shape of a RING area on a tie; the choice of the editing; the
// guide line of a GUIDE area.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "tests/machining/offset/region_fixture.h"
#include "tests/machining/support/scan_line_fixture.h"
#include "tests/support/snap_capture.h"

namespace {

using scntest::ScanGrid;
using P2 = std::array<double, 2>;

double Flat(double, double) { return 0.0; }
double Boss(double x, double y) {
  const double r2 = (x - 101.8) * (x - 101.8) + (y - 202.2) * (y - 202.2);
  return 0.3 * std::exp(-r2);
}

// The outline point nearest to (x, y): its distance, and its position along
// the closed outline (edge index plus fraction) in *pos.
double OutlineDist(const std::vector<P2>& poly, double x, double y, double* pos = nullptr) {
  double best = 1e9;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const P2& a = poly[i];
    const P2& b = poly[(i + 1) % poly.size()];
    const double vx = b[0] - a[0], vy = b[1] - a[1];
    double t = ((x - a[0]) * vx + (y - a[1]) * vy) / (vx * vx + vy * vy);
    t = std::max(0.0, std::min(1.0, t));
    const double d = std::hypot(a[0] + t * vx - x, a[1] + t * vy - y);
    if (d < best) {
      best = d;
      if (pos != nullptr) *pos = static_cast<double>(i) + t;
    }
  }
  return best;
}

class AreaProjection : public scntest::ScnTest {
 protected:
  void SetUp() override {
    ScnTest::SetUp();
    NSkvnxOffRad = 1.0;
    NSkvnxScnPth = scn_.pitch;
  }
  void TearDown() override {
    if (ucr_ != nullptr) {
      EXPECT_EQ(NSkvnFreUcr00(ucr_), 0);
    }
    EXPECT_EQ(NSkvnFreRgnAr(&area_), 0);
    for (NSkvnfShpAr& s : wk_) EXPECT_EQ(NSkvnFreShpAr(&s), 0);
    NSkvnxOffRad = 0.0;
    NSkvnxScnPth = 0.0;
    NSkvnxOfsOp = 0;
    ScnTest::TearDown();
  }
  // A closed outline with points about 0.2 apart on its edges.
  static std::vector<std::array<double, 3>> Dense(const std::vector<P2>& poly,
                                                  double (*f)(double, double)) {
    std::vector<std::array<double, 3>> v;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const P2& a = poly[i];
      const P2& b = poly[(i + 1) % poly.size()];
      const int n = std::max(1, static_cast<int>(std::hypot(b[0] - a[0], b[1] - a[1]) / 0.2));
      for (int k = 0; k < n; ++k) {
        const double x = a[0] + (b[0] - a[0]) * k / n, y = a[1] + (b[1] - a[1]) * k / n;
        v.push_back({x, y, f(x, y)});
      }
    }
    return v;
  }
  NSkvnfArea area_{};
  std::vector<NSkvnfShpAr> wk_;
  NSkvnfUnCutRegion* ucr_ = nullptr;
};

struct ModelCase {
  const char* name;
  double (*f)(double, double);
  std::vector<P2> poly;
};
const ModelCase kModels[] = {
    {"FlatFloor", Flat, {{100.3, 200.35}, {103.2, 200.6}, {102.9, 204.1}, {100.45, 203.7}}},
    {"FloorWithBoss", Boss, {{100.3, 200.35}, {103.2, 200.6}, {102.9, 204.1}, {100.45, 203.7}}},
    {"Concave", Flat,
     {{100.3, 200.3}, {103.3, 200.4}, {103.2, 204.2}, {102.1, 204.1}, {102.0, 201.9}, {101.3, 201.8},
      {101.1, 204.0}, {100.4, 203.9}}},
};

class ChainAndRegion : public AreaProjection, public ::testing::WithParamInterface<ModelCase> {};

// The chain of every work shape runs once around its outline in order,
// each point on its scan line; the region made from the chain agrees with
// point-in-polygon sampling away from the outline (the offset points lie
// within half a pitch of it).
TEST_P(ChainAndRegion, ChainRunsOnceAroundAndRegionAgrees) {
  const ModelCase& c = GetParam();
  ScanGrid grid(scn_, c.f, 0.05);
  ucrtest::AreaBuild ab(3, {{Dense(c.poly, c.f)}});
  NSkvnfShpAr& shp = ab.shps[0];
  shp.pntFstSP = ab.pts[0].data();
  shp.pntLstSP = &ab.pts[0].back();
  for (std::size_t i = 0; i < ab.pts[0].size(); ++i) {
    ab.pts[0][i].aF = 1;
    ab.pts[0][i].pF = 1;
    ab.pts[0][i].preSP = i > 0 ? &ab.pts[0][i - 1] : nullptr;
  }
  shp.ocflag = 1;
  shp.shptyp = 10;
  ASSERT_EQ(NSkvnPrjPnt(&ab.area), 0);
  ASSERT_EQ(NSkvnChkPrjPt(&ab.area, &shp), 0);
  wk_.assign(1, NSkvnfShpAr{});
  ASSERT_EQ(NSkvnIniShpAr(&wk_[0], 1), 0);
  ASSERT_EQ(NSkvnPrjShp(&shp, &wk_[0]), 0);
  ASSERT_EQ(NSkvnTrsArePt(&wk_[0]), 0);
  // Once around, in order.
  int n = 0, wraps = 0;
  double last = -1.0;
  for (const NSkvnfArePnt* p = wk_[0].pntFstSP; p != nullptr; p = p->nxvSP, ++n) {
    const int d = p->cF;
    const double line = d == 0 ? p->ofp[1] : p->ofp[0];
    const double base = d == 0 ? scn_.basPosA[1] : scn_.basPosA[0];
    EXPECT_NEAR(line, base + p->sno[d] * scn_.pitch, 1e-9);
    double pos = 0.0;
    EXPECT_LT(OutlineDist(c.poly, p->ofp[0], p->ofp[1], &pos), 0.5 * scn_.pitch + 0.01);
    if (pos < last - 1e-9) ++wraps;
    last = pos;
    if (p->nxvSP != nullptr) {
      EXPECT_EQ(p->nxvSP->prvSP, p);
    }
  }
  EXPECT_GT(n, 20);
  EXPECT_LE(wraps, 1);
  // The region from the chain.
  area_.numshp = 1;
  area_.wkshpSP = wk_.data();
  area_.outsid = 1;
  area_.areatyp = 3;
  ASSERT_EQ(NSkvnIniRgnAr(&area_), 0);
  ASSERT_EQ(NSkvnMakRgnDt(&area_, &wk_[0], 1), 0);
  ASSERT_EQ(NSkvnCreRgnAr(&area_, &ucr_, 0, nullptr), 0);
  const double band = 0.5 * scn_.pitch + 0.01 + 0.01;
  std::vector<rgntest::P2> poly;
  for (const P2& q : c.poly) poly.push_back({q[0], q[1]});
  // A crossing whose mark is consumed by a span along its own scan line
  // (two consecutive offset points on one line) leaves the line with an
  // odd count, and the region step leaves that line out: such lines are
  // counted, every other line must agree.
  int checked = 0, lost = 0;
  for (int d = 0; d < 2; ++d) {
    for (int s = 0; s < scn_.numCtPlA[d]; ++s) {
      const double v = (d == 0 ? scn_.basPosA[1] : scn_.basPosA[0]) + s * scn_.pitch;
      const double a0 = d == 0 ? 99.5 : 199.5;
      const NSkvnfUnCutRng* l = rgntest::LineOf(ucr_, d, s);
      const bool empty = l == nullptr || l->numRng == 0;
      bool counted = false;
      for (double a = a0; a <= a0 + 5.5; a += 0.01) {
        const double x = d == 0 ? a : v, y = d == 0 ? v : a;
        if (OutlineDist(c.poly, x, y) < band) continue;
        const bool in = rgntest::Inside(poly, x, y);
        if (empty && in) {
          if (!counted) ++lost;
          counted = true;
          continue;
        }
        ASSERT_EQ(rgntest::InRanges(ucr_, d, s, a), in) << "dir " << d << " line " << s << " at " << a;
        ++checked;
      }
    }
  }
  EXPECT_LE(lost, 4);
  EXPECT_GT(checked, 1000);
}

INSTANTIATE_TEST_SUITE_P(Models, ChainAndRegion, ::testing::ValuesIn(kModels),
                         [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Ordering of cut points into one chain
// ---------------------------------------------------------------------------

class ChainOrder : public AreaProjection {
 protected:
  NSkvnfArePnt* Cut(int d, int sno, double x, double y) {
    NSkvnfArePnt* p = NSkvnGetShpPt(&wk_[0]);
    p->pF = 1;
    p->cF = static_cast<std::uint8_t>(d);
    p->sno[d] = sno;
    p->ofp[0] = x;
    p->ofp[1] = y;
    if (last_ != nullptr) {
      last_->nxtSP = p;
    } else {
      wk_[0].pntFstSP = p;
    }
    last_ = p;
    wk_[0].pntLstSP = p;
    return p;
  }
  std::vector<const NSkvnfArePnt*> Chain() const {
    std::vector<const NSkvnfArePnt*> v;
    for (const NSkvnfArePnt* p = wk_[0].pntFstSP; p != nullptr; p = p->nxvSP) v.push_back(p);
    return v;
  }
  void Fresh() {
    for (NSkvnfShpAr& s : wk_) EXPECT_EQ(NSkvnFreShpAr(&s), 0);
    wk_.assign(1, NSkvnfShpAr{});
    ASSERT_EQ(NSkvnIniShpAr(&wk_[0], 1), 0);
    last_ = nullptr;
  }
  NSkvnfArePnt* last_ = nullptr;
};

// The face-boundary correction keeps its stretch buffer with the area's
// shapes, which the tests build themselves: given back here.
void FreeStretches(ucrtest::AreaBuild* ab) {
  for (NSkvnfShpAr& s : ab->shps) {
    if (s.bndSP != nullptr) BmFreeArea(s.bndSP);
    s.bndSP = nullptr;
  }
}

TEST_F(ChainOrder, MainDirectionAndInsertions) {
  // Only x points: the chain is the list of valid points.
  Fresh();
  NSkvnfArePnt* a = Cut(0, 1, 100.2, 200.5);
  NSkvnfArePnt* b = Cut(0, 2, 100.4, 201.0);
  b->pF = 0;
  NSkvnfArePnt* c = Cut(0, 3, 100.6, 201.5);
  ASSERT_EQ(NSkvnTrsArePt(&wk_[0]), 0);
  EXPECT_EQ(Chain(), (std::vector<const NSkvnfArePnt*>{a, c}));
  EXPECT_EQ(a->tid, 1);
  EXPECT_EQ(c->tid, 2);
  // Equally many x and y points: the chain is of y points; each x point
  // goes after the link nearest to it.
  Fresh();
  NSkvnfArePnt* y0 = Cut(1, 1, 100.5, 200.2);
  NSkvnfArePnt* x0 = Cut(0, 1, 101.7, 200.5);
  NSkvnfArePnt* y1 = Cut(1, 4, 102.0, 200.9);
  NSkvnfArePnt* x1 = Cut(0, 3, 100.2, 201.5);
  ASSERT_EQ(NSkvnTrsArePt(&wk_[0]), 0);
  // x0 lies nearest to the link y0-y1, x1 to the closing link y1-y0.
  EXPECT_EQ(Chain(), (std::vector<const NSkvnfArePnt*>{y0, x0, y1, x1}));
  EXPECT_EQ(wk_[0].pntFstSP, y0);
  EXPECT_EQ(wk_[0].pntLstSP, x1);
  // No valid point: refused.
  Fresh();
  Cut(0, 1, 100.2, 200.5)->pF = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnTrsArePt(&wk_[0]), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n### NSkvnTrsArePt ERROR(-1): NSkvnTrsScnPT = 0\n");
}

// ---------------------------------------------------------------------------
// Outer shape of a RING area on a tie
// ---------------------------------------------------------------------------

// Two shapes of the same box; on the ten middle y lines (direction 1) the
// second shape's cut points lie before the first's on `before` lines.
struct TieCase {
  const char* name;
  double x0;  // left edge of both boxes
  int before;
  int want;
};
const TieCase kTies[] = {
    {"FiveBeforeKeepsTheFirst", 101.0, 5, 1},
    {"SixBeforeTakesTheSecond", 101.0, 6, 2},
    {"NearTheGridStartSixBefore", 100.0, 6, 2},
    {"NearTheGridStartFiveBefore", 100.0, 5, 1},
};

class RingTie : public AreaProjection, public ::testing::WithParamInterface<TieCase> {};

TEST_P(RingTie, SecondWinsOnlyWithMoreThanFiveBefore) {
  const TieCase& c = GetParam();
  scn_ = NSscnfCtPnSet{{100.0, 200.0}, 0.5, {20, 20}};
  std::vector<NSkvnfShpAr> ar(2);
  wk_.assign(2, NSkvnfShpAr{});
  for (int i = 0; i < 2; ++i) {
    ar[i].sid = i + 1;
    ar[i].shptyp = 1;
    const double box[6] = {c.x0, c.x0 + 5.0, 200.0, 203.0, 0.0, 0.0};
    std::copy(box, box + 6, ar[i].arbox);
    ASSERT_EQ(NSkvnIniShpAr(&wk_[i], i + 1), 0);
  }
  area_.numshp = 2;
  area_.arshpSP = ar.data();
  area_.wkshpSP = wk_.data();
  // Lines across x: i1..i2 of the box, middle m, window m - 5 .. m + 4.
  const int i1 = static_cast<int>((c.x0 - 100.0) / 0.5), i2 = static_cast<int>((c.x0 + 5.0 - 100.0) / 0.5);
  const int m = (i1 + i2) / 2;
  NSkvnfArePnt* lastA[2] = {nullptr, nullptr};
  auto add = [&](int s, int line, double par) {
    NSkvnfArePnt* p = NSkvnGetShpPt(&wk_[s]);
    p->pF = 1;
    p->cF = 1;
    p->sno[1] = line;
    p->par[1] = par;
    if (lastA[s] != nullptr) {
      lastA[s]->nxtSP = p;
    } else {
      wk_[s].pntFstSP = p;
    }
    lastA[s] = p;
  };
  int placed = 0;
  for (int line = std::max(0, m - 5); line <= m + 4; ++line) {
    add(0, line, 10.0);
    add(1, line, placed < c.before ? 5.0 : 15.0);
    ++placed;
  }
  EXPECT_EQ(kvnERGSub00(&area_, 1, 2), c.want);
}

INSTANTIATE_TEST_SUITE_P(Ties, RingTie, ::testing::ValuesIn(kTies),
                         [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// The editing chosen by OFFSET_OP, the guide line of a GUIDE area
// ---------------------------------------------------------------------------

TEST_F(AreaProjection, OffsetOptionChoosesTheEditing) {
  struct Case {
    int op;
    bool original;
  };
  const Case cases[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, false},
                        {5, false}, {6, true},  {7, true}, {-2, false}, {-3, false}};
  wk_.assign(1, NSkvnfShpAr{});
  ASSERT_EQ(NSkvnIniShpAr(&wk_[0], 1), 0);
  for (const Case& c : cases) {
    NSkvnxOfsOp = c.op;
    testing::internal::CaptureStdout();
    (void)NSkvnEdtAreP0(&area_, &wk_[0]);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("\n[NSkvnEdtAreP0] Use original smooth\n") != std::string::npos, c.original)
        << "OFFSET_OP " << c.op;
  }
}

TEST_F(AreaProjection, GuideLineIsNeitherCheckedNorProjected) {
  ScanGrid grid(scn_, Flat, 0.05);
  ucrtest::AreaBuild ab(4, {{{{100.6, 200.7, 0.0}, {102.8, 203.9, 0.0}}},
                            {Dense({{100.3, 200.35}, {103.2, 200.6}, {102.9, 204.1}, {100.45, 203.7}}, Flat)}});
  for (std::size_t s = 0; s < 2; ++s) {
    ab.shps[s].pntFstSP = ab.pts[s].data();
    ab.shps[s].pntLstSP = &ab.pts[s].back();
    ab.shps[s].ocflag = s == 1 ? 1 : 0;
    for (NSkvnfArePnt& q : ab.pts[s]) q.aF = 1, q.pF = 1;
  }
  ASSERT_EQ(NSkvnPrjPnt(&ab.area), 0);
  for (NSkvnfArePnt& q : ab.pts[0]) q.sid = 77;
  wk_.assign(2, NSkvnfShpAr{});
  ab.area.wkshpSP = wk_.data();
  testing::internal::CaptureStdout();
  (void)NSkvnPrjAre(&ab.area);
  testing::internal::GetCapturedStdout();
  FreeStretches(&ab);
  EXPECT_EQ(wk_[0].shptyp, 1);
  EXPECT_EQ(wk_[0].sid, 1);
  for (const NSkvnfArePnt& q : ab.pts[0]) EXPECT_EQ(q.sid, 77);
  EXPECT_EQ(wk_[1].shptyp, 10);
  EXPECT_GT(wk_[1].numpnt, 10);
  area_ = ab.area;
  area_.wkshpSP = nullptr;
}

}  // namespace

namespace {

// A RECT area: its four lines are joined into work shape 0 and cut into
// work shape 1; work shapes 2 and 3 take no part in the later steps.
TEST_F(AreaProjection, RectLinesJoinedAndCut) {
  ScanGrid grid(scn_, Flat, 0.05);
  const std::vector<std::vector<P2>> sides = {{{100.3, 200.35}, {103.2, 200.6}},    // line 1
                                              {{100.45, 203.7}, {102.9, 204.1}},    // line 2
                                              {{100.45, 203.7}, {100.3, 200.35}},    // line 3 (turned below)
                                              {{103.2, 200.6}, {102.9, 204.1}}};    // line 4
  std::vector<std::vector<std::vector<std::array<double, 3>>>> shapes;
  for (const auto& s : sides) {
    std::vector<std::array<double, 3>> pts;
    for (int k = 0; k <= 6; ++k) {
      const double t = k / 6.0;
      pts.push_back({s[0][0] + t * (s[1][0] - s[0][0]), s[0][1] + t * (s[1][1] - s[0][1]), 0.0});
    }
    shapes.push_back({pts});
  }
  ucrtest::AreaBuild ab(1, shapes);
  for (std::size_t s = 0; s < 4; ++s) {
    ab.shps[s].pntFstSP = ab.pts[s].data();
    ab.shps[s].pntLstSP = &ab.pts[s].back();
    ab.crvs[s][0].numpnt = static_cast<int>(ab.pts[s].size());
    for (std::size_t i = 0; i < ab.pts[s].size(); ++i) {
      NSkvnfArePnt& q = ab.pts[s][i];
      q.pF = 1;
      q.aF = i == 0 ? 2 : (i + 1 == ab.pts[s].size() ? 3 : 1);
      q.preSP = i > 0 ? &ab.pts[s][i - 1] : nullptr;
    }
  }
  ab.shps[2].dirflg = 1;  // line 3 given the other way round
  ASSERT_EQ(NSkvnPrjPnt(&ab.area), 0);
  wk_.assign(4, NSkvnfShpAr{});
  wk_[2].shptyp = wk_[3].shptyp = 10;
  ab.area.wkshpSP = wk_.data();
  testing::internal::CaptureStdout();
  (void)NSkvnPrjAre(&ab.area);
  testing::internal::GetCapturedStdout();
  FreeStretches(&ab);
  area_ = ab.area;
  area_.wkshpSP = nullptr;
  EXPECT_EQ(wk_[0].shptyp, 11);
  EXPECT_EQ(wk_[0].numpnt, 28);
  EXPECT_EQ(wk_[1].shptyp, 10);
  EXPECT_NE(wk_[2].shptyp, 10);
  EXPECT_NE(wk_[3].shptyp, 10);
  // The joined outline runs line 1, line 4, line 2 backwards, line 3
  // (given turned, so taken forwards): a closed loop without jumps.
  const NSkvnfArePnt* last = nullptr;
  for (const NSkvnfArePnt* p = wk_[0].pntFstSP; p != nullptr; p = p->nxtSP) {
    if (last != nullptr) {
      EXPECT_LT(std::hypot(p->pnt[0] - last->pnt[0], p->pnt[1] - last->pnt[1]), 0.7);
    }
    last = p;
  }
  // Its cut points lie on their scan lines near the quadrilateral, at most
  // one per crossing of the quadrilateral with a grid line (crossings whose
  // mark a span along its own line consumes are missing).
  int crossings = 0;
  const std::vector<P2> quad = {{100.3, 200.35}, {103.2, 200.6}, {102.9, 204.1}, {100.45, 203.7}};
  for (int d = 0; d < 2; ++d)
    for (int k = 0; k < scn_.numCtPlA[d]; ++k) {
      const double v = (d == 0 ? scn_.basPosA[1] : scn_.basPosA[0]) + k * scn_.pitch;
      for (std::size_t e = 0; e < quad.size(); ++e) {
        const double a = quad[e][d == 0 ? 1 : 0], b = quad[(e + 1) % quad.size()][d == 0 ? 1 : 0];
        if ((a < v) != (b < v)) ++crossings;
      }
    }
  int valid = 0;
  int guard = 0;
  for (const NSkvnfArePnt* p = wk_[1].pntFstSP; p != nullptr && guard++ < 10000; p = p->nxvSP) {
    if (p->pF == 0) continue;
    ++valid;
    const int d = p->cF;
    EXPECT_NEAR(d == 0 ? p->ofp[1] : p->ofp[0],
                (d == 0 ? scn_.basPosA[1] : scn_.basPosA[0]) + p->sno[d] * scn_.pitch, 1e-9);
    // After the editing a corner point may lie up to a pitch away.
    EXPECT_LT(OutlineDist(quad, p->ofp[0], p->ofp[1]), scn_.pitch + 0.01);
  }
  EXPECT_GE(valid, crossings / 2);
  EXPECT_LE(valid, crossings);
}

}  // namespace

namespace {

class AreaProjectionSnap : public korvan_test::SnapCapture<AreaProjection> {};

// Traced, the projection of points, the crossing marks, the cut points and
// the chain are snapped as polyline blocks with their own lines.
TEST_F(AreaProjectionSnap, TracedLines) {
  ASSERT_EQ(mkdir("path", 0755), 0);
  ScanGrid grid(scn_, Flat, 0.05);
  const std::vector<P2> poly = {{100.3, 200.35}, {103.2, 200.6}, {102.9, 204.1}, {100.45, 203.7}};
  ucrtest::AreaBuild ab(3, {{Dense(poly, Flat)}});
  NSkvnfShpAr& shp = ab.shps[0];
  shp.pntFstSP = ab.pts[0].data();
  shp.pntLstSP = &ab.pts[0].back();
  for (std::size_t i = 0; i < ab.pts[0].size(); ++i) {
    ab.pts[0][i].aF = 1;
    ab.pts[0][i].pF = 1;
    ab.pts[0][i].preSP = i > 0 ? &ab.pts[0][i - 1] : nullptr;
  }
  shp.ocflag = 1;
  Start("MODE TRACE\nENTRY NSkvnPrjPnt\nENTRY NSkvnCalPrjPt\nENTRY NSkvnChkPrjPt\nENTRY NSkvnPrjShp\n"
        "ENTRY NSkvnTrsArePt");
  ASSERT_EQ(NSkvnPrjPnt(&ab.area), 0);
  ASSERT_EQ(NSkvnChkPrjPt(&ab.area, &shp), 0);
  wk_.assign(1, NSkvnfShpAr{});
  ASSERT_EQ(NSkvnIniShpAr(&wk_[0], 1), 0);
  ASSERT_EQ(NSkvnPrjShp(&shp, &wk_[0]), 0);
  ASSERT_EQ(NSkvnTrsArePt(&wk_[0]), 0);
  const std::string out = Stop();
  for (const char* line : {"\tAREA_NO=", "\tX :: ", "\tsdir=1", "\tOFFPOS = ", "  areatyp = 3",
                           "  numshp  = 1", "\tocflag = 1", "\t\tB:pid=", "CUT SCAN LINE(X",
                           "# numpnt = ", "ptnum:"})
    EXPECT_TRUE(Has(out, line)) << line;
}

}  // namespace
