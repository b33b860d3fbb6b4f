// The 2D offset: scan maps of transit points, the uncut ranges of 2D areas
// against a dense-sampling reference, the offset lines and area data, the
// rotation direction of closed point lines and the joined RECT outline.
// Scan lines are flat (z 0) polylines laid out by hand over a grid of pitch
// 1 from (0, 0); the crossings of the area lines with them are solved here,
// line by line, and handed over as transit points.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "scan/edge_ids_internal.h"
#include "tests/machining/support/mch_fixture.h"
#include "tests/support/bm_held.h"

namespace {

using P2 = std::array<double, 2>;
using Poly = std::vector<P2>;
using Span = std::pair<double, double>;

constexpr int kLines = 10;  // scan lines per direction: 0 .. 9

// The polylines of scan line k of direction dir, as spans along the line.
// Most lines hold one polyline; some are cut at a joint or at a gap, and
// y line 8 holds none.
std::vector<Span> PolylinesOf(int dir, int k) {
  if (dir == 0 && k == 2) return {{-0.5, 4.2}, {4.2, 10.5}};
  if (dir == 0 && k == 5) return {{-0.5, 3.0}, {3.6, 10.5}};
  if (dir == 1 && k == 4) return {{-0.5, 2.7}, {2.7, 10.5}};
  if (dir == 1 && k == 7) return {{-0.5, 2.2}, {2.7, 10.5}};
  if (dir == 1 && k == 8) return {};
  return {{-0.5, 10.5}};
}

// Number of steps of a polyline's points: about 0.25 apart, but x line 7
// is one long segment.
int StepsOf(int dir, int k, const Span& s) {
  if (dir == 0 && k == 7) return 1;
  return static_cast<int>(std::ceil((s.second - s.first) / 0.25));
}

// Winding number of p about the closed polygon.
int Winding(const P2& p, const Poly& poly) {
  int w = 0;
  for (std::size_t j = 0; j < poly.size(); ++j) {
    const P2& a = poly[j];
    const P2& b = poly[(j + 1) % poly.size()];
    const double c = (b[0] - a[0]) * (p[1] - a[1]) - (p[0] - a[0]) * (b[1] - a[1]);
    if (a[1] <= p[1] && b[1] > p[1] && c > 0) ++w;
    if (a[1] > p[1] && b[1] <= p[1] && c < 0) --w;
  }
  return w;
}

// One line of an area: its points, closed or open.
struct AreaLine {
  Poly pts;
  bool closed;
};

// A crossing of an area line with a scan line, solved on its own.
struct Crossing {
  int dir, line, seg;
  double para;
  P2 p;
};

// The crossings of the line with every scan line, in order along the line;
// only those that fall on a polyline of the scan line (where the scan layer
// finds them).
std::vector<Crossing> CrossingsOf(const AreaLine& l) {
  std::vector<Crossing> out;
  const int ns = static_cast<int>(l.pts.size()) - (l.closed ? 0 : 1);
  for (int s = 0; s < ns; ++s) {
    const P2& a = l.pts[static_cast<std::size_t>(s)];
    const P2& b = l.pts[static_cast<std::size_t>((s + 1) % l.pts.size())];
    std::vector<Crossing> seg;
    for (int dir = 0; dir < 2; ++dir) {
      const int c = dir == 0 ? 1 : 0;  // coordinate across the lines
      for (int k = 0; k < kLines; ++k) {
        if ((a[c] - k) * (b[c] - k) >= 0.0) continue;
        const double t = (k - a[c]) / (b[c] - a[c]);
        P2 p{a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])};
        p[c] = k;
        bool on = false;
        for (const Span& sp : PolylinesOf(dir, k)) on = on || (sp.first < p[1 - c] && p[1 - c] < sp.second);
        if (on) seg.push_back(Crossing{dir, k, s, t, p});
      }
    }
    std::sort(seg.begin(), seg.end(), [](const Crossing& x, const Crossing& y) { return x.para < y.para; });
    out.insert(out.end(), seg.begin(), seg.end());
  }
  return out;
}

// The transit point of a crossing, as the scan layer makes it.
NSscnfTrsPnt TransitOf(const Crossing& c, int gid) {
  NSscnfTrsPnt t;
  std::memset(&t, 0, sizeof t);
  t.Typ = 3;
  t.flg = 2;
  t.scnDir = static_cast<std::uint8_t>(c.dir);
  t.GdNo = gid;
  t.LnNo = c.seg;
  t.para = c.para;
  const int along = c.dir == 0 ? 0 : 1;
  const auto plys = PolylinesOf(c.dir, c.line);
  for (std::size_t j = 0; j < plys.size(); ++j) {
    const Span& sp = plys[j];
    if (sp.first < c.p[along] && c.p[along] < sp.second) {
      t.plyNo = static_cast<int>(j);
      t.plyPara = (c.p[along] - sp.first) / ((sp.second - sp.first) / StepsOf(c.dir, c.line, sp));
    }
  }
  t.pntA[0] = c.p[0];
  t.pntA[1] = c.p[1];
  const int cell = static_cast<int>(std::floor(c.p[along]));
  if (c.dir == 0) {
    t.stY = t.edY = c.line;
    t.stX = cell;
    t.edX = cell + 1;
  } else {
    t.stX = t.edX = c.line;
    t.stY = cell;
    t.edY = cell + 1;
  }
  return t;
}

// The inside stretches of scan line k of direction dir by dense sampling:
// a sample counts when it lies on a polyline of the line, inside the
// outline and outside every hole; stretches end at the polylines' ends.
std::vector<Span> ReferenceStretches(int dir, int k, const Poly& outline,
                                     const std::vector<Poly>& holes, double h) {
  std::vector<Span> out;
  for (const Span& sp : PolylinesOf(dir, k)) {
    bool in = false;
    double from = 0.0;
    const int n = static_cast<int>((sp.second - sp.first) / h);
    for (int i = 0; i <= n; ++i) {
      const double a = sp.first + i * h;
      const P2 p = dir == 0 ? P2{a, static_cast<double>(k)} : P2{static_cast<double>(k), a};
      bool inside = Winding(p, outline) != 0;
      for (const Poly& hole : holes) inside = inside && Winding(p, hole) == 0;
      if (inside && !in) from = a;
      if (!inside && in) out.push_back({from, a - h});
      in = inside;
    }
    if (in) out.push_back({from, sp.second});
  }
  return out;
}

class Off2dTest : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    scn_ = NSscnfCtPnSet{{0.0, 0.0}, 1.0, {kLines, kLines}};
    NSkvnxPrmSet.calCndSP->tol = 0.01;
    NSkvnxPrmSet.calCndSP->dist = 0.01;
    NSkvnxPrmSet.slvPrmSP->pitTyp = 1;
    NSkvnxAreDim = 1;
    NSkvnxOfstSideFlg = 1;
    for (int d = 0; d < 2; ++d) {
      plys_[d].assign(kLines, {});
      for (int k = 0; k < kLines; ++k) {
        for (const Span& sp : PolylinesOf(d, k)) plys_[d][k].push_back(Polyline(d, k, sp));
      }
      lines_[d].resize(kLines);
      for (int k = 0; k < kLines; ++k) {
        NSscnfScnLin& l = lines_[d][k];
        l = NSscnfScnLin{};
        l.index = k;
        l.linAxs = d == 0 ? 1 : 3;
        l.numPly = static_cast<int>(plys_[d][k].size());
        l.plyA = plys_[d][k].data();
      }
      sets_[d] = NSscnfScnSet{kLines, {0, 0}, lines_[d].data()};
      NSkvnxScnSetA[d] = &sets_[d];
    }
  }
  void TearDown() override {
    NSkvnFrePrjLn(&prj_);
    for (auto& d : plys_)
      for (auto& l : d)
        for (NSscnfScnPlyL& p : l)
          if (p.PNTP != nullptr) BmFreeArea(p.PNTP);
    NSkvnxAreDim = 0;
    NSkvnxOfstSideFlg = 0;
    MchTest::TearDown();
  }

  static NSscnfScnPlyL Polyline(int dir, int k, const Span& sp) {
    NSscnfScnPlyL p{};
    const int n = StepsOf(dir, k, sp);
    p.NPNT = n + 1;
    p.PNTP = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(1, n + 1, sizeof(NSplbfPlyLPnt)));
    for (int i = 0; i <= n; ++i) {
      const double a = sp.first + i * (sp.second - sp.first) / n;
      p.PNTP[i].cpntA[dir == 0 ? 0 : 1] = a;
      p.PNTP[i].cpntA[dir == 0 ? 1 : 0] = k;
      std::memcpy(p.PNTP[i].tpntA, p.PNTP[i].cpntA, sizeof p.PNTP[i].tpntA);
    }
    const double lo[2] = {dir == 0 ? sp.first : static_cast<double>(k), dir == 0 ? static_cast<double>(k) : sp.first};
    const double hi[2] = {dir == 0 ? sp.second : static_cast<double>(k), dir == 0 ? static_cast<double>(k) : sp.second};
    p.BOX[0] = lo[0];
    p.BOX[1] = hi[0];
    p.BOX[2] = lo[1];
    p.BOX[3] = hi[1];
    return p;
  }

  // The projected lines of an area whose groups hold these lines.
  void Project(int arType, const std::vector<std::vector<AreaLine>>& groups) {
    prj_.arType = arType;
    int gid = 1;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      const int n = static_cast<int>(groups[g].size());
      prj_.linNumA[g] = n;
      auto* heds = static_cast<NSscnfTrsPntHed*>(BmCAllocAry(1, n, sizeof(NSscnfTrsPntHed)));
      prj_.trsHedSPA[g] = heds;
      for (int l = 0; l < n; ++l) {
        const auto cs = CrossingsOf(groups[g][static_cast<std::size_t>(l)]);
        const int m = static_cast<int>(cs.size());
        heds[l].trsPntSP = static_cast<NSscnfTrsPnt*>(BmAllocAry(1, m > 0 ? m : 1, sizeof(NSscnfTrsPnt)));
        heds[l].trsArea = m > 0 ? m : 1;
        heds[l].trsPos = m;
        for (int i = 0; i < m; ++i) heds[l].trsPntSP[i] = TransitOf(cs[static_cast<std::size_t>(i)], gid);
        ++gid;
      }
    }
  }

  NSkvnfPrjLin prj_{};
  std::vector<std::vector<NSscnfScnPlyL>> plys_[2];
  std::vector<NSscnfScnLin> lines_[2];
  NSscnfScnSet sets_[2]{};
};

// A U-shaped outline with one slanted side: scan lines through its arms
// cross it four times.
const Poly kU = {{1.5, 1.5}, {8.5, 1.5}, {8.5, 4.5}, {6.5, 6.8},
                 {6.5, 3.5}, {3.5, 3.5}, {3.5, 6.5}, {1.5, 6.5}};
const Poly kOuter = {{0.5, 0.5}, {9.5, 0.5}, {9.5, 8.5}, {0.5, 8.5}};
const Poly kHole = {{3.5, 2.5}, {6.5, 2.5}, {6.5, 5.5}, {3.5, 5.5}};
const Poly kHole2 = {{1.5, 6.5}, {2.5, 6.5}, {2.5, 7.5}, {1.5, 7.5}};

struct UcrCase {
  const char* name;
  int arType;
  std::vector<std::vector<AreaLine>> groups;
  Poly outline;
  std::vector<Poly> holes;
};

const UcrCase kUcrCases[] = {
    {"Close", 3, {{{kU, true}}}, kU, {}},
    {"RingBaseOutside", 2, {{{kOuter, true}}, {{kHole, true}}}, kOuter, {kHole}},
    {"RingBaseInside", 2, {{{kHole, true}}, {{kOuter, true}}}, kOuter, {kHole}},
    {"RingTwoHoles", 2, {{{kHole, true}, {kHole2, true}}, {{kOuter, true}}}, kOuter, {kHole, kHole2}},
    {"Rect", 1,
     {{{{{1.5, 1.5}, {8.5, 1.5}}, false}}, {{{{1.5, 7.5}, {8.5, 7.5}}, false}},
      {{{{1.5, 1.5}, {1.5, 7.5}}, false}}, {{{{8.5, 1.5}, {8.5, 7.5}}, false}}},
     {{1.5, 1.5}, {8.5, 1.5}, {8.5, 7.5}, {1.5, 7.5}}, {}},
    {"Guide", 4, {{{{{2.5, 2.5}, {7.5, 2.9}}, false}}, {{kU, true}}}, kU, {}},
};

class UncutRanges : public Off2dTest, public ::testing::WithParamInterface<UcrCase> {};

// Every scan line's ranges against the inside stretches of the area.
void ExpectInsideStretches(const NSkvnfUnCutRegion* ucr, const Poly& outline,
                           const std::vector<Poly>& holes) {
  constexpr double h = 1e-3;  // sampling step; ends agree within two steps
  constexpr double tol = 2e-3;
  for (int dir = 0; dir < 2; ++dir) {
    const int first = dir == 0 ? ucr->xScnNoA[0] : ucr->yScnNoA[0];
    const int num = dir == 0 ? ucr->numScnX : ucr->numScnY;
    const NSkvnfUnCutRng* paths = dir == 0 ? ucr->xScnSP : ucr->yScnSP;
    for (int k = 0; k < kLines; ++k) {
      SCOPED_TRACE("direction " + std::to_string(dir) + " line " + std::to_string(k));
      const auto ref = ReferenceStretches(dir, k, outline, holes, h);
      if (k < first || k >= first + num) {
        EXPECT_TRUE(ref.empty());
        continue;
      }
      const NSkvnfUnCutRng& scn = paths[k - first];
      ASSERT_EQ(scn.numRng, static_cast<int>(ref.size()));
      const int along = dir == 0 ? 0 : 1;
      const auto plys = PolylinesOf(dir, k);
      for (int j = 0; j < scn.numRng; ++j) {
        const NSkvnfScnRng& r = scn.rngSP[j];
        EXPECT_NEAR(r.clpStS.pntS[along], ref[j].first, tol) << "range " << j;
        EXPECT_NEAR(r.clpEdS.pntS[along], ref[j].second, tol) << "range " << j;
        EXPECT_NEAR(r.clpStS.pntS[1 - along], k, 1e-12);
        // Each range lies on one polyline, the one holding the stretch.
        EXPECT_EQ(r.clpStS.scnBlk, r.clpEdS.scnBlk);
        const Span& sp = plys[static_cast<std::size_t>(r.clpStS.scnBlk)];
        EXPECT_LE(sp.first - tol, ref[j].first);
        EXPECT_GE(sp.second + tol, ref[j].second);
        EXPECT_EQ(std::memcmp(&r.rngStS, &r.clpStS, sizeof r.rngStS), 0);
        EXPECT_EQ(std::memcmp(&r.rngEdS, &r.clpEdS, sizeof r.rngEdS), 0);
      }
    }
  }
}

TEST_P(UncutRanges, EqualTheInsideStretchesOfEveryScanLine) {
  const UcrCase& c = GetParam();
  NSkvnxPrmSet.slvPrmSP->areTyp = static_cast<std::uint8_t>(c.arType);
  Project(c.arType, c.groups);
  NSkvnfUnCutRegion* ucr = nullptr;
  ASSERT_EQ(NSkvnMakUcr2D(&prj_, &ucr), 0);
  ASSERT_NE(ucr, nullptr);
  ExpectInsideStretches(ucr, c.outline, c.holes);
  EXPECT_EQ(NSkvnFreUcr00(ucr), 0);
}

TEST_F(Off2dTest, UncutRangesOverParkedPolylines) {
  // PLY_IO ON: every scan polyline rests in the polyline store; the maps
  // and the splits fetch the points they need.
  ASSERT_EQ(NSplbIofInt(), 0);
  int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(NSplbIofPlIoI(10, groups), 0);
  NSkvnxPrmSet.slvPrmSP->plyIo = 1;
  for (auto& d : plys_)
    for (auto& l : d)
      for (NSscnfScnPlyL& p : l) {
        ASSERT_EQ(NSplbIofPlPtA(3, 1, 1, &p), 0);
        p.PNTP = nullptr;
      }
  NSkvnxPrmSet.slvPrmSP->areTyp = 3;
  Project(3, {{{kU, true}}});
  NSkvnfUnCutRegion* ucr = nullptr;
  ASSERT_EQ(NSkvnMakUcr2D(&prj_, &ucr), 0);
  ExpectInsideStretches(ucr, kU, {});
  EXPECT_EQ(NSkvnFreUcr00(ucr), 0);
  for (auto& d : plys_)
    for (auto& l : d)
      for (NSscnfScnPlyL& p : l)
        if (p.PNTP != nullptr) {
          BmFreeArea(p.PNTP);
          p.PNTP = nullptr;
        }
  EXPECT_EQ(NSplbIofTrm(), 0);
}

INSTANTIATE_TEST_SUITE_P(Areas, UncutRanges, ::testing::ValuesIn(kUcrCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Off2dTest, UncutRangesRefuseAnAreaWithoutItsOutline) {
  struct Bad {
    int arType;
    std::vector<std::vector<AreaLine>> groups;
  };
  const AreaLine sq{kHole, true};
  const Bad bad[] = {
      {3, {}},                          // CLOSE without base line
      {4, {{sq}}},                      // GUIDE without assist line
      {2, {{sq}}},                      // RING without assist loops
      {2, {{sq, sq}, {sq, sq}}},        // RING of two loops on both sides
      {1, {{sq}, {sq}}},                // RECT with two lines
      {7, {{sq}}},                      // unknown type
  };
  for (const Bad& b : bad) {
    Project(b.arType, b.groups);
    NSkvnfUnCutRegion* ucr = nullptr;
    EXPECT_EQ(NSkvnMakUcr2D(&prj_, &ucr), -4) << "type " << b.arType;
    EXPECT_EQ(ucr, nullptr);
    NSkvnFrePrjLn(&prj_);
    prj_ = NSkvnfPrjLin{};
  }
  EXPECT_EQ(NSkvnMakUcr2D(nullptr, nullptr), -1);
}

// ---------------------------------------------------------------------------
// Scan maps
// ---------------------------------------------------------------------------

// One kind-3 transit point on x line (stY) k or y line (stX) k at p.
NSscnfTrsPnt MapPoint(int dir, int k, double x, double y) {
  NSscnfTrsPnt t;
  std::memset(&t, 0, sizeof t);
  t.Typ = 3;
  t.pntA[0] = x;
  t.pntA[1] = y;
  if (dir == 0) {
    t.stY = t.edY = k;
    t.stX = static_cast<int>(x);
    t.edX = t.stX + 1;
  } else {
    t.stX = t.edX = k;
    t.stY = static_cast<int>(y);
    t.edY = t.stY + 1;
  }
  return t;
}

class ScanMaps : public Off2dTest {
 protected:
  // Runs the maps over one group of one line holding pts (group g).
  int Maps(int mode, int kind, int g, std::vector<NSscnfTrsPnt> pts) {
    pts_ = std::move(pts);
    hed_ = NSscnfTrsPntHed{pts_.data(), static_cast<int>(pts_.size()),
                           static_cast<int>(pts_.size()), 0};
    NSkvnfDivTrsLn lines{};
    lines.kind = kind;
    lines.grpA[g] = {1, &hed_};
    return NSkvnDivRngPT(mode, &lines, counts_, &x_, &y_, setPos_);
  }
  void TearDown() override {
    if (x_ != nullptr) BmFreeArea(x_);
    if (y_ != nullptr) BmFreeArea(y_);
    Off2dTest::TearDown();
  }
  std::vector<NSscnfTrsPnt> pts_;
  NSscnfTrsPntHed hed_{};
  int counts_[2] = {0, 0};
  int setPos_[2] = {0, 0};
  NSscnfTrsPnt* x_ = nullptr;
  NSscnfTrsPnt* y_ = nullptr;
};

TEST_F(ScanMaps, SortPointsByScanLineThenAlongIt) {
  NSkvnxAreDim = 2;  // no polyline ends
  auto p = [](int dir, int k, double x, double y) { return MapPoint(dir, k, x, y); };
  std::vector<NSscnfTrsPnt> in = {p(0, 3, 7.2, 3), p(1, 2, 2, 5.5), p(0, 1, 4.0, 1),
                                  p(0, 3, 1.1, 3), p(1, 2, 2, 0.7), p(0, 1, 0.3, 1)};
  in[2].Typ = 5;  // not a crossing: left out
  ASSERT_EQ(Maps(1, 3, 0, in), 0);
  EXPECT_EQ(setPos_[0], kLines);
  EXPECT_EQ(setPos_[1], kLines);
  ASSERT_EQ(counts_[0], 3);
  ASSERT_EQ(counts_[1], 2);
  const double xs[3][2] = {{1, 0.3}, {3, 1.1}, {3, 7.2}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(x_[i].stY, xs[i][0]);
    EXPECT_EQ(x_[i].pntA[0], xs[i][1]);
  }
  EXPECT_EQ(y_[0].pntA[1], 0.7);
  EXPECT_EQ(y_[1].pntA[1], 5.5);
}

TEST_F(ScanMaps, TwoDimensionalRunsAddTheEndsOfEveryScanPolyline) {
  NSkvnxPrmSet.slvPrmSP->areTyp = 3;
  ASSERT_EQ(Maps(1, 3, 0, {MapPoint(0, 5, 2.0, 5)}), 0);
  int ends[2] = {0, 0};
  for (int d = 0; d < 2; ++d)
    for (int k = 0; k < kLines; ++k) ends[d] += 2 * static_cast<int>(PolylinesOf(d, k).size());
  ASSERT_EQ(counts_[0], ends[0] + 1);
  ASSERT_EQ(counts_[1], ends[1]);
  // x line 5: first polyline's start, the point, its end, then the second.
  std::vector<double> on5;
  for (int i = 0; i < counts_[0]; ++i)
    if (x_[i].stY == 5) on5.push_back(x_[i].pntA[0]);
  EXPECT_EQ(on5, (std::vector<double>{-0.5, 2.0, 3.0, 3.6, 10.5}));
  // End entries carry their polyline and point index.
  for (int i = 0; i < counts_[1]; ++i) {
    const NSscnfTrsPnt& t = y_[i];
    EXPECT_EQ(t.Typ, 3);
    EXPECT_EQ(t.scnDir, 1);
    EXPECT_EQ(t.stX, t.edX);
    const auto plys = PolylinesOf(1, t.stX);
    const Span& sp = plys[static_cast<std::size_t>(t.plyNo)];
    EXPECT_EQ(t.pntA[1], t.plyPara == 0.0 ? sp.first : sp.second);
  }
}

TEST_F(ScanMaps, EmptyMapsAreOneEntryWithoutScanLine) {
  NSkvnxAreDim = 2;
  std::vector<NSscnfTrsPnt> in = {MapPoint(0, 1, 2.0, 1)};
  in[0].Typ = 1;
  ASSERT_EQ(Maps(1, 3, 0, in), 0);
  ASSERT_EQ(counts_[0], 1);
  ASSERT_EQ(counts_[1], 1);
  for (const NSscnfTrsPnt* t : {x_, y_}) {
    EXPECT_EQ(t->stX, -1);
    EXPECT_EQ(t->edX, -1);
    EXPECT_EQ(t->stY, -1);
    EXPECT_EQ(t->edY, -1);
  }
}

TEST_F(ScanMaps, KindFourLeavesTheBaseLinesOut) {
  NSkvnxAreDim = 2;
  ASSERT_EQ(Maps(1, 4, 0, {MapPoint(0, 1, 2.0, 1)}), 0);
  EXPECT_EQ(x_[0].stY, -1);
  BmFreeArea(x_);
  BmFreeArea(y_);
  x_ = y_ = nullptr;
  ASSERT_EQ(Maps(1, 4, 1, {MapPoint(0, 1, 2.0, 1)}), 0);
  EXPECT_EQ(x_[0].stY, 1);
}

TEST_F(ScanMaps, ModeTwoPlacesPointsOnTheirPolylineAndOrdersWithinTolerance) {
  NSkvnxAreDim = 2;
  // x line 2 has polylines [-0.5, 4.2] and [4.2, 10.5] with points about
  // 0.25 apart, so parameters differ by about four times the x difference;
  // x line 7 is one segment 11 long, so they differ by x / 11.
  struct Case {
    const char* name;
    int line;
    double dx;     // the second point lies dx before the first
    bool swapped;  // the map puts the second first
  };
  const Case cases[] = {
      {"parameters decide", 2, 1e-5, true},
      {"parameters decide on a long segment", 7, 2e-5, true},
      {"x decides within the parameter tolerance", 7, 5e-6, true},
      {"equal keys keep their order", 2, 1e-7, false},
      {"equal keys on a long segment", 7, 5e-7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int k = c.line;
    std::vector<NSscnfTrsPnt> in = {MapPoint(0, k, 6.0, k), MapPoint(0, k, 6.0 - c.dx, k),
                                    MapPoint(0, k, 1.0, k)};
    in[0].ID = 1;
    in[1].ID = 2;
    in[2].ID = 3;
    ASSERT_EQ(Maps(2, 3, 0, in), 0);
    ASSERT_EQ(counts_[0], 3);
    EXPECT_EQ(x_[0].ID, 3);
    EXPECT_EQ(x_[0].plyNo, 0);
    const Span sp0 = PolylinesOf(0, k)[0];
    EXPECT_NEAR(x_[0].plyPara, 1.5 / ((sp0.second - sp0.first) / StepsOf(0, k, sp0)), 1e-9);
    EXPECT_EQ(x_[1].plyNo, k == 2 ? 1 : 0);
    EXPECT_EQ(x_[1].ID, c.swapped ? 2 : 1);
    EXPECT_EQ(x_[2].ID, c.swapped ? 1 : 2);
    // The placement is written back into the line's own points.
    EXPECT_EQ(pts_[2].plyNo, 0);
    BmFreeArea(x_);
    BmFreeArea(y_);
    x_ = y_ = nullptr;
  }
}

TEST_F(ScanMaps, RefuseMissingArgumentsAndScanLinesBeyondTheModel) {
  NSkvnfDivTrsLn lines{};
  int counts[2], pos[2];
  NSscnfTrsPnt *x = nullptr, *y = nullptr;
  EXPECT_EQ(NSkvnDivRngPT(1, nullptr, counts, &x, &y, pos), -1);
  EXPECT_EQ(NSkvnDivRngPT(1, &lines, nullptr, &x, &y, pos), -1);
  EXPECT_EQ(NSkvnDivRngPT(1, &lines, counts, &x, &y, nullptr), -1);
  NSkvnxAreDim = 2;
  EXPECT_EQ(Maps(2, 3, 0, {MapPoint(1, kLines, kLines, 2.5)}), -5);
}

// ---------------------------------------------------------------------------
// Offset lines and area data
// ---------------------------------------------------------------------------

// True when every point of the path is a crossing of the line, in the
// line's order, with the first and the last crossing at its ends.
void ExpectCrossingsInOrder(const NSplbfPlyLPnt* pts, int n, const AreaLine& l) {
  const auto cs = CrossingsOf(l);
  ASSERT_GE(n, 2);
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) {
    while (at < cs.size() && std::hypot(cs[at].p[0] - pts[i].cpntA[0], cs[at].p[1] - pts[i].cpntA[1]) > 1e-9)
      ++at;
    ASSERT_LT(at, cs.size()) << "point " << i << " is not a crossing in order";
  }
  EXPECT_NEAR(pts[0].cpntA[0], cs.front().p[0], 1e-9);
  EXPECT_NEAR(pts[0].cpntA[1], cs.front().p[1], 1e-9);
  EXPECT_NEAR(pts[n - 1].cpntA[0], cs.back().p[0], 1e-9);
  EXPECT_NEAR(pts[n - 1].cpntA[1], cs.back().p[1], 1e-9);
}

// Frees the results of the 2D area data or the stage (each may be null)
// and sets them null.
void FreeResults(NSplbfEltPPts** pth, NSkvnfUnCutRegion** ucr, NSkvnfOffAreaDat** dat) {
  while (*pth != nullptr) {
    NSplbfEltPPts* n = (*pth)->nextSP;
    BmFreeArea((*pth)->pntsSP);
    BmFreeArea(*pth);
    *pth = n;
  }
  if (*ucr != nullptr) {
    EXPECT_EQ(NSkvnFreUcr00(*ucr), 0);
  }
  if (*dat != nullptr) {
    EXPECT_EQ(NSkvnClrOffRG(*dat), 0);
  }
  *ucr = nullptr;
  *dat = nullptr;
}

struct AreaFixture {
  std::vector<NSkvnfShpAr> shps;
  NSkvnfArea area{};
  explicit AreaFixture(int n) : shps(static_cast<std::size_t>(n)) {
    area.numshp = n;
    area.arshpSP = shps.data();
  }
};

TEST_F(Off2dTest, AreaDataOfARingWithTwoBaseLoopsTwoWay) {
  NSkvnxPrmSet.slvPrmSP->areTyp = 2;
  NSkvnxOfstSideFlg = 2;
  const std::vector<std::vector<AreaLine>> groups = {{{kHole, true}, {kHole2, true}},
                                                     {{kOuter, true}}};
  Project(2, groups);
  AreaFixture a(3);
  NSplbfEltPPts* pth = nullptr;
  NSkvnfUnCutRegion* ucr = nullptr;
  NSkvnfOffAreaDat* dat = nullptr;
  ASSERT_EQ(NSkvnCreDat2D(&a.area, &prj_, nullptr, &pth, &ucr, &dat), 0);
  // Base loops first, then the assist loop numbered on from them.
  const AreaLine* order[3] = {&groups[0][0], &groups[0][1], &groups[1][0]};
  const int typnum[3] = {1, 1, 2};
  int i = 0;
  for (NSplbfEltPPts* e = pth; e != nullptr; e = e->nextSP, ++i) {
    ASSERT_LT(i, 3);
    SCOPED_TRACE("path " + std::to_string(i));
    EXPECT_EQ(e->typnum, typnum[i]);
    EXPECT_EQ(e->reladr, 0);
    ExpectCrossingsInOrder(e->pntsSP, e->numPnt, *order[i]);
  }
  EXPECT_EQ(i, 3);
  // The area lines: two ranges and point lines for the base loops, one for
  // the assist loop, each point line the thinned path of its loop.
  ASSERT_NE(dat, nullptr);
  EXPECT_EQ(dat->arType, 2);
  EXPECT_EQ(dat->numLine, 2);
  const NSkvnfUnCutRng* lines[2] = {dat->basLinSP, dat->astLinSP};
  NSplbfEltPPts* e = pth;
  for (int g = 0; g < 2; ++g) {
    const NSkvnfUnCutRng* l = lines[g];
    ASSERT_EQ(l->numRng, g == 0 ? 2 : 1);
    EXPECT_EQ(l->numLinDat, l->numRng);
    EXPECT_EQ(l->scnInf.scnDir, 7);
    for (int j = 0; j < l->numRng; ++j, e = e->nextSP) {
      const NSkvnfPntsLin& pl = l->linDatSP[j];
      const NSkvnfScnRng& r = l->rngSP[j];
      ASSERT_EQ(pl.numPnt, e->numPnt);
      for (int k = 0; k < pl.numPnt; ++k)
        for (int m = 0; m < 3; ++m) EXPECT_EQ(pl.pntsSP[k][m], e->pntsSP[k].cpntA[m]);
      EXPECT_EQ(r.type, 3);
      EXPECT_EQ(r.clpStS.no, j);
      EXPECT_EQ(r.clpStS.scnBlk, j);
      EXPECT_EQ(r.clpEdS.scnBlk, j);
      EXPECT_EQ(r.clpStS.type, 1);
      EXPECT_EQ(r.clpEdS.type, 2);
      EXPECT_EQ(r.clpStS.par, 0.0);
      EXPECT_EQ(r.clpEdS.par, pl.numPnt - 1);
      EXPECT_EQ(std::memcmp(r.clpStS.pntS, pl.pntsSP[0], 24), 0);
      EXPECT_EQ(std::memcmp(r.clpEdS.pntS, pl.pntsSP[pl.numPnt - 1], 24), 0);
      for (int m = 0; m < 3; ++m) {
        EXPECT_LE(l->boxA[m], r.boxA[m]);
        EXPECT_GE(l->boxA[m + 3], r.boxA[m + 3]);
      }
    }
  }
  // The transit points are left as they were handed over.
  EXPECT_EQ(prj_.trsHedSPA[0][0].trsPos, static_cast<int>(CrossingsOf(groups[0][0]).size()));
  EXPECT_NE(ucr, nullptr);
  FreeResults(&pth, &ucr, &dat);
}

TEST_F(Off2dTest, AreaDataFailsCleanlyWhereverMemoryRunsOut) {
  // Every memory request of the area data made to fail in turn: the call
  // fails with a status (or succeeds), and once the caller frees what it
  // was handed nothing is left.
  NSkvnxPrmSet.slvPrmSP->areTyp = 2;
  NSkvnxOfstSideFlg = 2;
  AreaFixture a(3);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  for (std::int64_t k = 1;; ++k) {
    Project(2, {{{kHole, true}, {kHole2, true}}, {{kOuter, true}}});
    NSplbfEltPPts* pth = nullptr;
    NSkvnfUnCutRegion* ucr = nullptr;
    NSkvnfOffAreaDat* dat = nullptr;
    testing::internal::CaptureStdout();
    BmFailNth(k);
    const int rc = NSkvnCreDat2D(&a.area, &prj_, nullptr, &pth, &ucr, &dat);
    const bool fired = BmFailFired();
    BmFailNth(0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(rc == 0 || (fired && rc < 0)) << "request " << k << ": " << rc;
    FreeResults(&pth, &ucr, &dat);
    NSkvnFrePrjLn(&prj_);
    prj_ = NSkvnfPrjLin{};
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
    if (!fired) {
      EXPECT_GT(k, 50) << "requests walked";
      break;
    }
  }
}

TEST_F(Off2dTest, OneWayAreaDataHasOnlyTheBaseLinePaths) {
  NSkvnxPrmSet.slvPrmSP->areTyp = 4;
  const AreaLine guide{{{2.5, 2.5}, {7.5, 2.9}}, false};
  Project(4, {{guide}, {{kU, true}}});
  AreaFixture a(2);
  NSplbfEltPPts* pth = nullptr;
  NSkvnfUnCutRegion* ucr = nullptr;
  NSkvnfOffAreaDat* dat = nullptr;
  ASSERT_EQ(NSkvnCreDat2D(&a.area, &prj_, nullptr, &pth, &ucr, &dat), 0);
  ASSERT_NE(pth, nullptr);
  EXPECT_EQ(pth->nextSP, nullptr);
  ExpectCrossingsInOrder(pth->pntsSP, pth->numPnt, guide);
  EXPECT_EQ(dat->numLine, 2);
  FreeResults(&pth, &ucr, &dat);
}

TEST_F(Off2dTest, ALineWithoutConvertedPointsGetsItsFirstTwoTransitPoints) {
  NSkvnxPrmSet.slvPrmSP->areTyp = 3;
  Project(3, {{{kU, true}}});
  // Points without height make no element path.
  NSscnfTrsPntHed& h = prj_.trsHedSPA[0][0];
  for (int i = 0; i < h.trsPos; ++i) h.trsPntSP[i].flg = 0;
  NSplbfPthPts conv;
  EXPECT_EQ(NSkvnCnvPrjCL(&h, &conv), 1);
  EXPECT_EQ(conv.eltPPtsSP, nullptr);
  AreaFixture a(1);
  NSkvnfOffAreaDat* dat = nullptr;
  ASSERT_EQ(NSkvnMakOfL2D(&a.area, &prj_, &dat), 0);
  const NSkvnfPntsLin& pl = dat->basLinSP->linDatSP[0];
  ASSERT_EQ(pl.numPnt, 2);
  EXPECT_EQ(std::memcmp(pl.pntsSP[0], h.trsPntSP[0].pntA, 24), 0);
  EXPECT_EQ(std::memcmp(pl.pntsSP[1], h.trsPntSP[1].pntA, 24), 0);
  EXPECT_EQ(dat->basLinSP->rngSP[0].clpEdS.par, 1.0);
  EXPECT_EQ(NSkvnClrOffRG(dat), 0);
}

TEST_F(Off2dTest, AreaDataRefusesMissingInput) {
  AreaFixture a(1);
  NSplbfEltPPts before{};
  NSplbfEltPPts* pth = &before;
  NSkvnfUnCutRegion* ucr = nullptr;
  NSkvnfOffAreaDat* dat = nullptr;
  EXPECT_EQ(NSkvnCreDat2D(&a.area, nullptr, nullptr, &pth, &ucr, &dat), -1);
  EXPECT_EQ(pth, nullptr);
  EXPECT_EQ(NSkvnMakOfL2D(&a.area, nullptr, &dat), -1);
  EXPECT_EQ(NSkvnCnvPrjCL(nullptr, nullptr), -1);
}

// ---------------------------------------------------------------------------
// Rotation direction and the RECT outline
// ---------------------------------------------------------------------------

TEST(RotationDirection, SignedAreaOfClosedPointLines) {
  using Pts = std::vector<std::array<double, 3>>;
  struct Case {
    const char* name;
    Pts pts;
    int result;
    double area;
  };
  const Case cases[] = {
      {"counterclockwise", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 0}}, 1, 2.0},
      {"clockwise", {{0, 0, 0}, {0, 1, 0}, {2, 1, 0}, {2, 0, 0}, {0, 0, 0}}, 2, -2.0},
      {"repeated points count once", {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 1, 5}, {0, 1, 0}, {0, 0, 0}}, 1, 2.0},
      {"collinear", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {0, 0, 0}}, 0, 0.0},
      {"not closed", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}, -1, 0.0},
      {"closed only in xy", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 0, 1}}, -1, 0.0},
  };
  for (const Case& c : cases) {
    double area = 99.0;
    const int n = static_cast<int>(c.pts.size());
    EXPECT_EQ(NSkvnGetRotDr(n, reinterpret_cast<const double(*)[3]>(c.pts.data()), &area),
              c.result)
        << c.name;
    EXPECT_DOUBLE_EQ(area, c.area) << c.name;
  }
}

class RectOutline : public mchtest::MchTest {
 protected:
  // Four lines of two points each, chained both ways, one curve each.
  void Build(const int dirflg[4]) {
    const double ends[4][2][3] = {{{0, 0, 0}, {4, 0, 0}},   // line 1 bottom
                                  {{0, 3, 0}, {4, 3, 0}},   // line 2 top
                                  {{0, 0, 0}, {0, 3, 0}},   // line 3 left
                                  {{4, 0, 0}, {4, 3, 0}}};  // line 4 right
    for (int s = 0; s < 4; ++s) {
      NSkvnfShpAr& a = shp_[s];
      a = NSkvnfShpAr{};
      a.sid = s + 1;
      a.numcrv = 1;
      a.crvSP = &crv_[s];
      crv_[s] = NSkvnfShpCrv{};
      crv_[s].entid = 100 + s;
      crv_[s].numpnt = 2;
      crv_[s].pntSP = &pnt_[s][0];
      a.dirflg = static_cast<std::uint8_t>(dirflg[s]);
      for (int k = 0; k < 2; ++k) {
        pnt_[s][k] = NSkvnfArePnt{};
        std::memcpy(pnt_[s][k].pnt, ends[s][k], 24);
        pnt_[s][k].aF = static_cast<std::uint8_t>(k == 0 ? 2 : 3);
      }
      pnt_[s][0].nxtSP = &pnt_[s][1];
      pnt_[s][1].preSP = &pnt_[s][0];
      a.pntFstSP = &pnt_[s][0];
      a.pntLstSP = &pnt_[s][1];
      a.numpnt = 2;
      for (int k = 0; k < 3; ++k) {
        a.arbox[2 * k] = std::min(ends[s][0][k], ends[s][1][k]);
        a.arbox[2 * k + 1] = std::max(ends[s][0][k], ends[s][1][k]);
      }
    }
    area_ = NSkvnfArea{};
    area_.areatyp = 1;
    area_.numshp = 4;
    area_.arshpSP = shp_;
    area_.wkshpSP = wk_;
  }
  void TearDown() override {
    NSkvnFreShpAr(&wk_[0]);
    MchTest::TearDown();
  }
  NSkvnfShpAr shp_[4]{};
  NSkvnfShpAr wk_[4]{};
  NSkvnfShpCrv crv_[4]{};
  NSkvnfArePnt pnt_[4][2]{};
  NSkvnfArea area_{};
};

TEST_F(RectOutline, RunsAlongLineOneLineFourThenTwoAndThreeBackwards) {
  const int dirs[4] = {0, 0, 0, 0};
  Build(dirs);
  ASSERT_EQ(NSkvnMakWkShp(&area_), 0);
  const NSkvnfShpAr& w = wk_[0];
  EXPECT_EQ(w.shptyp, 11);
  EXPECT_EQ(w.ocflag, 1);
  EXPECT_EQ(w.dirflg, 0);
  EXPECT_EQ(w.sid, 1);
  ASSERT_EQ(w.numcrv, 4);
  ASSERT_EQ(w.numpnt, 8);
  const double want[8][2] = {{0, 0}, {4, 0}, {4, 0}, {4, 3}, {4, 3}, {0, 3}, {0, 3}, {0, 0}};
  const int curve[8] = {0, 0, 1, 1, 2, 2, 3, 3};
  const int aF[8] = {2, 3, 2, 3, 2, 3, 2, 3};  // reversed copies swap first and last
  const int entid[4] = {100, 103, 101, 102};
  int i = 0;
  const NSkvnfArePnt* prev = nullptr;
  for (const NSkvnfArePnt* p = w.pntFstSP; p != nullptr; p = p->nxtSP, ++i) {
    ASSERT_LT(i, 8);
    EXPECT_EQ(p->pnt[0], want[i][0]) << i;
    EXPECT_EQ(p->pnt[1], want[i][1]) << i;
    EXPECT_EQ(p->cid, curve[i]) << i;
    EXPECT_EQ(p->sid, 1);
    EXPECT_EQ(p->tid, i + 1);
    EXPECT_EQ(p->aF, aF[i]) << i;
    EXPECT_EQ(p->preSP, prev);
    prev = p;
  }
  EXPECT_EQ(w.pntLstSP, prev);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(w.crvSP[c].entid, entid[c]);
    EXPECT_EQ(w.crvSP[c].cid, c);
    EXPECT_EQ(w.crvSP[c].pntSP->cid, c);
  }
  EXPECT_EQ(w.arbox[0], 0.0);
  EXPECT_EQ(w.arbox[1], 4.0);
  EXPECT_EQ(w.arbox[3], 3.0);
}

TEST_F(RectOutline, ALineWalkedBackwardsIsCopiedTheOtherWay) {
  const int dirs[4] = {0, 1, 0, 0};  // line 2 already runs backwards
  Build(dirs);
  ASSERT_EQ(NSkvnMakWkShp(&area_), 0);
  const NSkvnfArePnt* p = wk_[0].pntFstSP;
  for (int i = 0; i < 4; ++i) p = p->nxtSP;
  EXPECT_EQ(p->pnt[0], 0.0);  // line 2 forwards from (0, 3)
  EXPECT_EQ(p->nxtSP->pnt[0], 4.0);
  EXPECT_EQ(NSkvnMakWkShp(nullptr), -1);
}

TEST_F(Off2dTest, TheStageRefusesAMissingArea) {
  NSkvnfUnCutRegion* ucr = nullptr;
  NSplbfEltPPts* pth = nullptr;
  NSkvnfOffAreaDat* dat = nullptr;
  EXPECT_EQ(NSkvnOffAre2D(nullptr, &ucr, &pth, &dat), -1);
  NSkvnfPrjLin prj{};
  EXPECT_EQ(NSkvnPrjAre2D(nullptr, &prj), -1);
}

}  // namespace

// ---------------------------------------------------------------------------
// The stage
// ---------------------------------------------------------------------------

namespace {

// Signed area of a point line in XY, closed back to its first point.
double SignedArea(const NSplbfPlyLPnt* p, int n) {
  double s = 0.0;
  for (int i = 0; i < n; ++i) {
    const double* a = p[i].cpntA;
    const double* b = p[(i + 1) % n].cpntA;
    s += a[0] * b[1] - b[0] * a[1];
  }
  return 0.5 * s;
}

Poly Reversed(Poly p) {
  std::reverse(p.begin(), p.end());
  return p;
}

class Stage : public Off2dTest {
 protected:
  void SetUp() override {
    Off2dTest::SetUp();
    NSkvnxPrmSet.slvPrmSP->rgnMdlNo = 1;
    NSkvnxLdmTyp = 2;  // closed loops get no side correction
  }
  void TearDown() override {
    NSkvnxLdmTyp = 0;
    NSkvnxGudLoopNumA[0] = NSkvnxGudLoopNumA[1] = 0;
    FreeResults(&pth_, &ucr_, &dat_);
    Off2dTest::TearDown();
  }
  // An area of shapes as the area reader leaves it (a closed shape repeats
  // its first point); the stage frees it.
  static NSkvnfArea* MakeArea(int type, const std::vector<AreaLine>& lines) {
    const int n = static_cast<int>(lines.size());
    auto* a = static_cast<NSkvnfArea*>(BmCAllocArea(1, sizeof(NSkvnfArea)));
    a->areatyp = static_cast<std::uint8_t>(type);
    a->numshp = n;
    a->arshpSP = static_cast<NSkvnfShpAr*>(BmCAllocAry(1, n, sizeof(NSkvnfShpAr)));
    a->wkshpSP = static_cast<NSkvnfShpAr*>(BmCAllocAry(1, n, sizeof(NSkvnfShpAr)));
    for (int i = 0; i < n; ++i) {
      NSkvnfShpAr* s = &a->arshpSP[i];
      EXPECT_EQ(NSkvnIniShpAr(s, i + 1), 0);
      s->numcrv = 1;
      s->crvSP = static_cast<NSkvnfShpCrv*>(BmCAllocAry(1, 1, sizeof(NSkvnfShpCrv)));
      Poly pts = lines[static_cast<std::size_t>(i)].pts;
      if (lines[static_cast<std::size_t>(i)].closed) pts.push_back(pts.front());
      for (const P2& q : pts) {
        NSkvnfArePnt* p = NSkvnGetShpPt(s);
        p->pnt[0] = q[0];
        p->pnt[1] = q[1];
        p->sid = i + 1;
        p->preSP = s->pntLstSP;
        if (s->pntLstSP != nullptr) s->pntLstSP->nxtSP = p; else s->pntFstSP = p;
        s->pntLstSP = p;
        s->arbox[0] = std::min(s->arbox[0], q[0]);
        s->arbox[1] = std::max(s->arbox[1], q[0]);
        s->arbox[2] = std::min(s->arbox[2], q[1]);
        s->arbox[3] = std::max(s->arbox[3], q[1]);
      }
      s->crvSP[0].numpnt = static_cast<int>(pts.size());
      s->crvSP[0].pntSP = s->pntFstSP;
      s->ocflag = lines[static_cast<std::size_t>(i)].closed ? 1 : 0;
    }
    return a;
  }
  int Run(int type, const std::vector<AreaLine>& lines) {
    NSkvnxPrmSet.slvPrmSP->areTyp = static_cast<std::uint8_t>(type);
    area_ = MakeArea(type, lines);
    return NSkvnOffAre2D(area_, &ucr_, &pth_, &dat_);
  }
  // Frees an area the stage left (its shapes and work shapes).
  void FreeArea() {
    for (int i = 0; i < area_->numshp; ++i) {
      NSkvnFreShpAr(&area_->arshpSP[i]);
      NSkvnFreShpAr(&area_->wkshpSP[i]);
    }
    BmFreeArea(area_->arshpSP);
    BmFreeArea(area_->wkshpSP);
    BmFreeArea(area_);
    area_ = nullptr;
  }
  NSkvnfArea* area_ = nullptr;
  NSplbfEltPPts* pth_ = nullptr;
  NSkvnfUnCutRegion* ucr_ = nullptr;
  NSkvnfOffAreaDat* dat_ = nullptr;
};

struct DirCase {
  const char* name;
  std::vector<AreaLine> loops;  // base loops, then the assist loop
  int numBase;
  int islflg;
  int pntdir;
};

const DirCase kDirCases[] = {
    // The first loop wider in x than the assist loop: an island.
    {"wide counterclockwise base", {{kOuter, true}, {kHole, true}}, 1, 1, 2},
    {"wide clockwise base", {{Reversed(kOuter), true}, {kHole, true}}, 1, 1, 1},
    {"narrow counterclockwise base", {{kHole, true}, {kOuter, true}}, 1, 0, 1},
    {"narrow clockwise base", {{Reversed(kHole), true}, {kOuter, true}}, 1, 0, 2},
    // A second base loop turning the other way is reversed to the first's.
    {"two base loops alike", {{kHole, true}, {kHole2, true}, {kOuter, true}}, 2, 0, 1},
    {"two base loops opposite", {{kHole, true}, {Reversed(kHole2), true}, {kOuter, true}}, 2, 0, 1},
};

class RingDirections : public Stage, public ::testing::WithParamInterface<DirCase> {};

TEST_P(RingDirections, SetIslandFlagAndPointOrderOfTheOffsetLinePaths) {
  const DirCase& c = GetParam();
  NSkvnxGudLoopNumA[0] = c.numBase;
  NSkvnxGudLoopNumA[1] = static_cast<int>(c.loops.size()) - c.numBase;
  ASSERT_EQ(Run(2, c.loops), 0);
  ASSERT_NE(pth_, nullptr);
  EXPECT_EQ(pth_->islflg, c.islflg);
  EXPECT_EQ(pth_->pntdir, c.pntdir);
  if (c.numBase == 2) {
    ASSERT_NE(pth_->nextSP, nullptr);
    const double a1 = SignedArea(pth_->pntsSP, pth_->numPnt);
    const double a2 = SignedArea(pth_->nextSP->pntsSP, pth_->nextSP->numPnt);
    EXPECT_GT(a1 * a2, 0.0) << "both base paths turn the same way";
  }
  ASSERT_NE(ucr_, nullptr);
  ASSERT_NE(dat_, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rings, RingDirections, ::testing::ValuesIn(kDirCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           std::replace(n.begin(), n.end(), ' ', '_');
                           return n;
                         });

TEST_F(Stage, CloseAndRectAreasPassTheStage) {
  struct Case {
    const char* name;
    int type;
    std::vector<AreaLine> lines;
    Poly outline;
  };
  const Case cases[] = {
      {"close", 3, {{kU, true}}, kU},
      {"rect", 1,
       {{{{1.5, 1.5}, {8.5, 1.5}}, false}, {{{1.5, 7.5}, {8.5, 7.5}}, false},
        {{{1.5, 1.5}, {1.5, 7.5}}, false}, {{{8.5, 1.5}, {8.5, 7.5}}, false}},
       {{1.5, 1.5}, {8.5, 1.5}, {8.5, 7.5}, {1.5, 7.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Run(c.type, c.lines), 0);
    ASSERT_NE(pth_, nullptr);
    // Counterclockwise outlines of islands: points run the other way.
    EXPECT_EQ(pth_->islflg, 1);
    EXPECT_EQ(pth_->pntdir, 2);
    ASSERT_NE(ucr_, nullptr);
    ExpectInsideStretches(ucr_, c.outline, {});
    TearDown();
    SetUp();
  }
}

TEST_F(Stage, AGuideThatCrossesNoScanLineStopsTheRun) {
  NSkvnxPthPit = 0.2;
  testing::internal::CaptureStdout();
  const int st = Run(4, {{{{4.2, 4.2}, {4.6, 4.7}}, false}, {kOuter, true}});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, 999);
  EXPECT_NE(out.find("   [Warning] Given 2D-Kako-Area is not in Kako-Srf.\n"), std::string::npos);
  // The run ends here: the area and the edge-id table are left as they are.
  EXPECT_NE(NSscnxEdgIdTbl, nullptr);
  NSscnTrmEdgId();
  FreeArea();
  NSkvnxPthPit = 0.0;
}

}  // namespace
