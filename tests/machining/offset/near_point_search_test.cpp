// Near points of non-reaching partition lines on the scan paths: the
// divided points against an arc-length walk of the line, the touch points
// found against a brute-force search over every scan path segment inside
// the machining area's region, and the subdivision of a segment whose touch
// points lie far apart against points on a circular arc.
#include <cmath>
#include <string>

#include "tests/machining/offset/md_check_fixture.h"
#include "machining/offset/nskvn_ofs_internal.h"

namespace {

using mdcheck::kR;
using mdcheck::P3;
using mdcheck::Ranges;

class NearSearchTest : public mdcheck::MdCheckTest {
 protected:
  // The search over the lines as they are, every list given empty.
  int Search() {
    Link();
    lists_.assign(lines_.size(), NSkvnfNerLst{});
    return NSkvnSrhNerTh(&hdr_, &list_, lists_.data());
  }
  void TearDown() override {
    for (NSkvnfNerLst& l : lists_)
      if (l.pntSP != nullptr) BmFreeArea(l.pntSP);
    MdCheckTest::TearDown();
  }
  NSkvnfMidAr& SearchLine(const std::vector<P3>& pts) {
    NSkvnfMidAr& m = AddLine(2, pts);
    m.nearFlg = 1;
    return m;
  }
  std::vector<NSkvnfNerLst> lists_;
};

// Points one pitch apart along the polyline from its first point.
std::vector<P3> Walk(const std::vector<P3>& pts, double pitch) {
  std::vector<double> at{0.0};
  for (std::size_t s = 0; s + 1 < pts.size(); ++s) {
    double l = 0.0;
    for (int k = 0; k < 3; ++k) l += (pts[s + 1][k] - pts[s][k]) * (pts[s + 1][k] - pts[s][k]);
    at.push_back(at.back() + std::sqrt(l));
  }
  std::vector<P3> r;
  for (int n = 0; n * pitch <= at.back() + 1e-9; ++n) {
    const double t = n * pitch;
    std::size_t s = 0;
    while (s + 2 < at.size() && at[s + 1] < t) ++s;
    const double f = (t - at[s]) / (at[s + 1] - at[s]);
    P3 p;
    for (int k = 0; k < 3; ++k) p[k] = pts[s][k] + f * (pts[s + 1][k] - pts[s][k]);
    r.push_back(p);
  }
  return r;
}

double D2(const double* a, const double* b) {
  double s = 0.0;
  for (int k = 0; k < 3; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
  return s;
}

TEST_F(NearSearchTest, NearPointsAgreeWithABruteForceSearch) {
  struct Case {
    const char* name;
    std::array<int, 2> xs, ys;  // the region's x and y scan lines
    std::function<Ranges(int, int)> ranges;
  } cases[] = {
      // Whole scan paths but for a few: x line 10 only up to x = 5, y line
      // 9 in two pieces, no paths on x lines 12 and 13 and the y lines
      // right of x = 5 only up to y = 10.
      {"the whole grid with pieces and holes",
       {0, mdcheck::kNumX - 1},
       {0, mdcheck::kNumY - 1},
       [](int d, int k) -> Ranges {
         if (d == 0 && k == 10) return {{0.0, 5.0}};
         if (d == 0 && (k == 12 || k == 13)) return {};
         if (d == 1 && k == 9) return {{3.0, 6.0}, {8.5, 10.0}};
         if (d == 1 && k > 5) return {{0.0, 10.0}};
         return {{0.0, d == 0 ? 12.0 : 16.0}};
       }},
      // A region of part of the scan lines, whole paths: the lines run
      // beyond it, where their points find nothing.
      {"part of the grid",
       {3, 10},
       {2, 8},
       [](int d, int) -> Ranges { return {{0.0, d == 0 ? 12.0 : 16.0}}; }},
  };
  const std::vector<std::vector<P3>> search = {
      {{1.3, 0.7, 0}, {11.2, 15.1, 0}},
      {{2.2, 14.6, 0.4}, {7.7, 9.1, 0.1}, {10.4, 12.3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    are_.ucrSP = Region(c.xs, c.ys, c.ranges);
    Restart();
    for (NSkvnfNerLst& l : lists_)
      if (l.pntSP != nullptr) BmFreeArea(l.pntSP);
    for (const auto& s : search) SearchLine(s);
    AddLine(2, {{3.0, 3.0, 0}, {5.0, 5.0, 0}});              // no near flag
    AddLine(1, {{3.0, 3.0, 0}, {5.0, 5.0, 0}}).nearFlg = 1;  // no heights
    ASSERT_EQ(Search(), 0);
    EXPECT_EQ(lists_[2].num, 0);
    EXPECT_EQ(lists_[3].num, 0);
    int unfound = 0;
    for (std::size_t i = 0; i < search.size(); ++i) {
      SCOPED_TRACE(i);
      const std::vector<P3> div = Walk(search[i], 1.0);
      ASSERT_EQ(lists_[i].num, static_cast<int>(div.size()));
      for (int n = 0; n < lists_[i].num; ++n) {
        SCOPED_TRACE(n);
        const NSkvnfNerPnt& r = lists_[i].pntSP[n];
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.divA[k], div[n][k], 1e-9);
        // Every touch point (the grid vertex below the tool centre) of
        // every segment of the region's ranges whose centre box, grown by
        // the radius, holds the divided point.
        double best = 1.0e9;
        for (int d = 0; d < 2; ++d) {
          const std::array<int, 2>& lines = d == 0 ? c.xs : c.ys;
          const int last = d == 0 ? mdcheck::kNumY - 1 : mdcheck::kNumX - 1;
          for (int j = lines[0]; j <= lines[1]; ++j)
            for (const auto& g : c.ranges(d, j)) {
              const int from = static_cast<int>(g[0]);
              const int to = static_cast<int>(g[1]) < last ? static_cast<int>(g[1]) + 1 : last;
              for (int l = from; l < to; ++l) {
                const double a0 = d == 0 ? l : j, a1 = d == 0 ? l + 1 : j;
                const double b0 = d == 0 ? j : l, b1 = d == 0 ? j : l + 1;
                if (r.divA[0] < a0 - kR || r.divA[0] > a1 + kR || r.divA[1] < b0 - kR ||
                    r.divA[1] > b1 + kR)
                  continue;
                for (int e = 0; e < 2; ++e) {
                  const double t[3] = {double(d == 0 ? l + e : j), double(d == 0 ? j : l + e),
                                       0.0};
                  best = std::min(best, D2(t, r.divA));
                }
              }
            }
        }
        EXPECT_NEAR(r.minDst, best, 1e-12);
        EXPECT_EQ(r.areaNo, -1);
        if (best == 1.0e9) {
          ++unfound;
          EXPECT_EQ(r.cntA[0], 0.0);
          EXPECT_EQ(r.cntA[1], 0.0);
          EXPECT_EQ(r.cntA[2], 0.0);
          continue;
        }
        // The place reported is the vertex found: its tool centre, on the
        // scan line named (a scan set index), inside one of its ranges.
        ASSERT_EQ(r.pos, std::floor(r.pos));
        const double v[3] = {r.scnDir == 0 ? r.pos : double(r.scnNo),
                             r.scnDir == 0 ? double(r.scnNo) : r.pos, kR};
        for (int k = 0; k < 3; ++k) EXPECT_EQ(r.cntA[k], v[k]);
        const double t[3] = {v[0], v[1], 0.0};
        EXPECT_NEAR(D2(t, r.divA), r.minDst, 1e-12);
        const std::array<int, 2>& lines = r.scnDir == 0 ? c.xs : c.ys;
        EXPECT_TRUE(r.scnNo >= lines[0] && r.scnNo <= lines[1]);
        bool inside = false;
        for (const auto& g : c.ranges(r.scnDir, r.scnNo))
          inside = inside || (r.pos >= std::floor(g[0]) && r.pos <= std::floor(g[1]) + 1);
        EXPECT_TRUE(inside);
      }
    }
    // Both cases leave some points without a touch point.
    EXPECT_GT(unfound, 0);
  }
}

// One scan polyline of two points with the same tool centre C and touch
// points a quarter circle apart: the segment is halved until neighbouring
// touch points are at most one pitch apart, the new touch points on the
// circle. The divided point lies just outside the circle at angle deg.
TEST_F(NearSearchTest, FarTouchPointsAreSubdividedOnTheToolCircle) {
  const double pi = std::acos(-1.0);
  struct Case {
    const char* name;
    double pitch;
    double deg;
  } cases[] = {
      {"pitch 0.3: eight steps", 0.3, 33.75},
      {"pitch 0.3, between arc points", 0.3, 50.0},
      {"pitch 1: two steps", 1.0, 60.0},
      {"chord exactly one pitch: not halved", std::sqrt(2.0), 40.0},
  };
  const P3 c{5.0, 5.0, 0.0};
  grid_.reset();
  scn_ = NSscnfCtPnSet{{0.0, 5.0}, 1.0, {1, 1}};
  ucrtest::ScanSets::Lines x = {
      {{{c, {6.0, 5.0, 0.0}, 1, 0}, {c, {5.0, 6.0, 0.0}, 1, 0}}}};
  ucrtest::ScanSets::Lines y = {{}};
  grid_ = std::make_unique<ucrtest::ScanSets>(x, y);
  NSkvnxScnSetA[0]->scnLinA[0].linAxs = 1;
  are_.ucrSP = Region({0, 0}, {0, 0}, [](int d, int) {
    return d == 0 ? Ranges{{0.0, 1.0}} : Ranges{};
  });
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    NSkvnxScnPth = k.pitch;
    // Subdivision depth: the first m with chord 2 sin(90 / 2^(m+1)) <= pitch.
    int m = 0;
    while (2.0 * std::sin(pi / 2 / std::pow(2.0, m + 1)) > k.pitch) ++m;
    const int steps = 1 << m;
    const double a = k.deg * pi / 180.0;
    const P3 p{c[0] + 1.05 * std::cos(a), c[1] + 1.05 * std::sin(a), 0.0};
    const P3 q{c[0] + 1.07 * std::cos(a), c[1] + 1.07 * std::sin(a), 0.0};
    double best = 1e9, pos = -1;
    for (int s = 0; s <= steps; ++s) {
      const double b = pi / 2 * s / steps;
      const double t[3] = {c[0] + std::cos(b), c[1] + std::sin(b), 0.0};
      if (D2(t, p.data()) < best - 1e-12) {
        best = D2(t, p.data());
        pos = double(s) / steps;
      }
    }
    Restart();
    SearchLine({p, q});
    ASSERT_EQ(Search(), 0);
    ASSERT_EQ(lists_[0].num, 1);
    const NSkvnfNerPnt& r = lists_[0].pntSP[0];
    EXPECT_NEAR(r.minDst, best, 1e-12);
    EXPECT_DOUBLE_EQ(r.pos, pos);
    EXPECT_EQ(r.cntA[0], c[0]);
    EXPECT_EQ(r.cntA[1], c[1]);
    EXPECT_EQ(r.scnDir, 0);
    EXPECT_EQ(r.scnNo, 0);
    BmFreeArea(lists_[0].pntSP);
    lists_[0].pntSP = nullptr;
  }
}

TEST_F(NearSearchTest, FailuresAreReported) {
  Machining();
  SearchLine({{2.2, 3.1, 0}, {4.4, 3.3, 0}});
  NSkvnxDbgOff = 0;
  testing::internal::CaptureStdout();
  Link();
  EXPECT_EQ(NSkvnSrhNerTh(&hdr_, &list_, nullptr), -1);
  NSkvnxScnPth = 0.0;
  EXPECT_EQ(Search(), -1);
  NSkvnxScnPth = 1.0;
  // A range whose clipped ends lie on different polylines, then one on a
  // polyline the scan line does not have.
  NSkvnfScnRng& g = are_.ucrSP->xScnSP[3].rngSP[0];
  g.clpEdS.scnBlk = 1;
  EXPECT_EQ(Search(), -5);
  for (NSkvnfNerLst& l : lists_)
    if (l.pntSP != nullptr) BmFreeArea(l.pntSP);
  g.clpStS.scnBlk = 1;
  EXPECT_EQ(Search(), -5);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnSrhNerTh ERROR] Input Parameter \n"
            "\n[NSkvnSrhNerTh ERROR] Input Parameter \n"
            "\n[NSkvnSrhNerTh ERROR] on kvnSNTSub03 status=-2 \n"
            "\n[NSkvnSrhNerTh ERROR] on kvnSNTSub03 status=-1 \n");
}

}  // namespace
