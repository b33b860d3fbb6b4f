// Area points of a segment on the scan lines it crosses, on synthetic flat
// scan grids (base (100, 200), pitch 0.5, 10 lines along x and 8 along y):
// crossings solved here line by line, the line range rules at the ends
// (1e-8 and 1e-6 margins), continuation through the scan-number memory,
// turning back onto a line, the merge order and the failure statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "driver/nskvn.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "tests/machining/support/scan_line_fixture.h"

namespace {

using scntest::Pt;
using scntest::ScanGrid;

double Flat(double, double) { return 0.0; }

constexpr double kP = 0.5;
constexpr double kX0 = 100.0, kY0 = 200.0;

class SegmentCrossings : public scntest::ShapeTest {
 protected:
  // A memory with no line given yet.
  void NoMemory(int* fsno) const {
    fsno[0] = scn_.numCtPlA[0] + 1;
    fsno[1] = scn_.numCtPlA[1] + 1;
  }
};

// Random segments inside the grid: per direction exactly the lines strictly
// between the ends, each point on its line at the segment's crossing, the
// chain in order along the dominant coordinate, the memory at the last line.
TEST_F(SegmentCrossings, RandomSegmentsMeetEveryLineOnce) {
  ScanGrid grid(scn_, Flat, 0.25);
  std::mt19937 rng(8812);
  std::uniform_real_distribution<double> ux(100.02, 103.48), uy(200.02, 204.48);
  for (int trial = 0; trial < 200; ++trial) {
    Reset();
    const double s[3] = {ux(rng), uy(rng), 0.0};
    const double e[3] = {ux(rng), uy(rng), 0.0};
    int fsno[2];
    NoMemory(fsno);
    ASSERT_EQ(NSkvnOfAEdt04(&shp_, s, e, fsno), 0) << "trial " << trial;
    // The crossings, solved per line: (key along the dominant axis, dir, line, x, y).
    const int k0 = std::fabs(e[0] - s[0]) > std::fabs(e[1] - s[1]) ? 0 : 1;
    const double sign = s[k0] < e[k0] ? 1.0 : -1.0;
    struct X {
      double key;
      int dir, line;
      double x, y;
    };
    std::vector<X> want;
    int last[2] = {-1, -1};
    for (int dir = 0; dir < 2; ++dir) {
      const int c = 1 - dir;  // coordinate across the lines
      const double base = c == 0 ? kX0 : kY0;
      const double lo = std::min(s[c], e[c]), hi = std::max(s[c], e[c]);
      for (int n = 0; n < scn_.numCtPlA[dir]; ++n) {
        const double v = base + n * kP;
        if (v <= lo || v >= hi) continue;
        const double t = (v - s[c]) / (e[c] - s[c]);
        const double x = s[0] + t * (e[0] - s[0]), y = s[1] + t * (e[1] - s[1]);
        want.push_back({sign * ((k0 == 0 ? x : y) - s[k0]), dir, n, x, y});
        if (last[dir] < 0 || (e[c] > s[c] ? n > last[dir] : n < last[dir])) last[dir] = n;
      }
    }
    std::stable_sort(want.begin(), want.end(), [](const X& a, const X& b) { return a.key < b.key; });
    const std::vector<NSkvnfArePnt*> chain = Chain(true);
    ASSERT_EQ(chain.size(), want.size()) << "trial " << trial;
    for (std::size_t j = 0; j < chain.size(); ++j) {
      const NSkvnfArePnt* p = chain[j];
      EXPECT_EQ(p->cF, want[j].dir) << "trial " << trial << " point " << j;
      EXPECT_EQ(p->sno[p->cF], want[j].line) << "trial " << trial << " point " << j;
      EXPECT_NEAR(p->ofp[0], want[j].x, 1e-9);
      EXPECT_NEAR(p->ofp[1], want[j].y, 1e-9);
      EXPECT_EQ(p->sF, p->cF + 1);
      EXPECT_EQ(p->pF, 1);
      EXPECT_EQ(p->sid, 1);
      EXPECT_EQ(p->prvSP, j == 0 ? nullptr : chain[j - 1]);
      EXPECT_EQ(p->nxtSP, nullptr);
    }
    EXPECT_EQ(shp_.pntLstSP, chain.empty() ? nullptr : chain.back());
    EXPECT_EQ(shp_.numpnt, static_cast<int>(chain.size()));
    for (int dir = 0; dir < 2; ++dir) {
      const int c = 1 - dir;
      if (last[dir] >= 0) {
        EXPECT_EQ(fsno[dir], e[c] > s[c] ? last[dir] : -last[dir]) << "trial " << trial;
      }
    }
  }
}

// The range of lines of one direction (lines y = const) for a segment
// between heights ys and ye, counted in pitches above the grid's base.
TEST_F(SegmentCrossings, LineRangeRules) {
  ScanGrid grid(scn_, Flat, 0.25);
  const int none = scn_.numCtPlA[0] + 1;
  struct Case {
    const char* name;
    double ys, ye;  // in pitches; offsets in absolute units added below
    double dys;
    int fsno;
    int ret, st, ed, step;
  };
  const Case cases[] = {
      {"rising from a line", 3.0, 5.5, 0.0, none, 0, 3, 5, 1},
      {"rising from 1e-9 below a line", 3.0, 5.5, -1e-9, none, 0, 3, 5, 1},
      {"rising from 1e-7 below a line passes it", 3.0, 5.5, -1e-7, none, 0, 4, 5, 1},
      {"falling onto a line", 5.5, 3.0, 0.0, none, 0, 5, 3, -1},
      {"falling to 1e-7 above a line", 5.5, 3.0, 1e-7, none, 0, 5, 4, -1},
      {"same direction from the line last given", 4.0, 6.3, 0.0, 4, 0, 5, 6, 1},
      {"continued from the line after the last given", 5.5, 7.7, 0.0, 3, 0, 4, 7, 1},
      {"falling on from the last given", 5.0, 3.5, 0.0, -5, 0, 4, 4, -1},
      {"turning back onto the last given", 4.5, 2.2, 0.0, 4, 0, 4, 3, -1},
      {"turning back below the last given", 4.5, 1.2, 0.0, 3, 0, 3, 2, -1},
      {"start below the grid clamped", -3.0, 2.2, 0.0, none, 0, 0, 2, 1},
      {"all above the grid", 10.2, 11.5, 0.0, none, 1, 11, 11, 1},
      {"beyond the last line after it was given", 9.0, 12.0, 0.0, 9, 1, 10, 9, 1},
      {"between two lines", 3.2, 3.7, 0.0, none, 1, 4, 3, 1},
      {"along the lines", 3.2, 3.2, 0.0, none, 1, 0, 0, 0},
      // Ends of a damaged model's segment far beyond the grid: the lines
      // of the grid it crosses, never an index cast out of int's range.
      {"far above the grid", 10.2, 2e12, 0.0, none, 1, 11, 11, 1},
      {"from a line to far above the grid", 3.0, 2e12, 0.0, none, 0, 3, 9, 1},
      {"from far below the grid", -2e12, 2.2, 0.0, none, 0, 0, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double s[3] = {101.1, kY0 + c.ys * kP + (c.ye < c.ys ? 0.0 : c.dys), 0.0};
    const double e[3] = {101.3, kY0 + c.ye * kP + (c.ye < c.ys ? c.dys : 0.0), 0.0};
    const int fsno[2] = {c.fsno, 0};
    int st = -7, ed = -7, step = -7, flg = -7;
    NSkvnfArePnt stale{};
    NSkvnfArePnt* coin = &stale;  // must be cleared
    EXPECT_EQ(NSkvnOfAEd109(s, e, 0, &shp_, fsno, &st, &ed, &step, &flg, &coin), c.ret);
    EXPECT_EQ(st, c.st);
    EXPECT_EQ(ed, c.ed);
    EXPECT_EQ(step, c.step);
    EXPECT_EQ(flg, 0);
    EXPECT_EQ(coin, nullptr);
  }
}

// Segments in sequence with one memory: every line once, rising through
// consecutive segments, continued ranges (points before the segment's start,
// t < 0) and a turn that gives a line a second, coinciding point.
TEST_F(SegmentCrossings, ConsecutiveSegments) {
  ScanGrid grid(scn_, Flat, 0.25);
  auto Y = [](double n) { return kY0 + n * kP; };
  struct Seg {
    double x0, y0, x1, y1;
  };
  struct Case {
    const char* name;
    std::vector<Seg> segs;
    std::vector<int> lines;  // direction-0 line of each point in the chain
    std::vector<int> valid;
    std::vector<int> seg;  // the segment that made it
  };
  const Case cases[] = {
      {"rising 3, 4 | 5, 6",
       {{101.10, Y(2.7), 101.20, Y(4.0)}, {101.20, Y(4.0), 101.30, Y(6.3)}},
       {3, 4, 5, 6},
       {1, 1, 1, 1},
       {0, 0, 1, 1}},
      {"gap after line 3 continued from line 4",
       {{101.10, Y(2.7), 101.15, Y(3.2)}, {101.20, Y(5.5), 101.30, Y(7.7)}},
       {3, 4, 5, 6, 7},
       {1, 1, 1, 1, 1},
       {0, 1, 1, 1, 1}},
      {"sharp turn above line 4: both points on 4 dropped",
       {{101.10, Y(3.2), 101.11, Y(4.4)}, {101.11, Y(4.4), 101.12, Y(3.6)}},
       {4, 4},
       {0, 0},
       {0, 1}},
      {"wide turn above line 4 keeps both",
       {{101.10, Y(3.2), 101.11, Y(4.4)}, {101.11, Y(4.4), 101.40, Y(3.6)}},
       {4, 4},
       {1, 1},
       {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    int fsno[2];
    NoMemory(fsno);
    for (const Seg& g : c.segs) {
      const double s[3] = {g.x0, g.y0, 0.0}, e[3] = {g.x1, g.y1, 0.0};
      ASSERT_EQ(NSkvnOfAEdt04(&shp_, s, e, fsno), 0);
      EXPECT_EQ(fsno[1], scn_.numCtPlA[1] + 1);  // no x line crossed
    }
    const std::vector<NSkvnfArePnt*> chain = Chain(true);
    ASSERT_EQ(chain.size(), c.lines.size());
    for (std::size_t j = 0; j < chain.size(); ++j) {
      EXPECT_EQ(chain[j]->cF, 0);
      EXPECT_EQ(chain[j]->sno[0], c.lines[j]);
      EXPECT_EQ(chain[j]->pF, c.valid[j]);
      EXPECT_EQ(chain[j]->ofp[1], Y(c.lines[j]));
      EXPECT_EQ(chain[j]->pid, static_cast<int>(j));
      // On the line through its segment, also before the segment's start.
      const Seg& g = c.segs[static_cast<std::size_t>(c.seg[j])];
      const double t = (Y(c.lines[j]) - g.y0) / (g.y1 - g.y0);
      EXPECT_NEAR(chain[j]->ofp[0], g.x0 + t * (g.x1 - g.x0), 1e-9);
    }
  }
}

// Mixed crossings: the example segment meets x lines 1 and 2 only, in order
// of x, and leaves the memory of the y lines alone; a segment through a grid
// node gives the y line's point before the x line's.
TEST_F(SegmentCrossings, MergeOrder) {
  ScanGrid grid(scn_, Flat, 0.25);
  struct Case {
    const char* name;
    double s[3], e[3];
    std::vector<std::pair<int, int>> want;  // (direction, line) in chain order
  };
  const Case cases[] = {
      {"x lines only",
       {kX0 + 0.3 * kP, kY0 + 0.3 * kP, 0},
       {kX0 + 2.6 * kP, kY0 + 0.4 * kP, 0},
       {{1, 1}, {1, 2}}},
      {"x lines only, travelling back",
       {kX0 + 2.6 * kP, kY0 + 0.4 * kP, 0},
       {kX0 + 0.3 * kP, kY0 + 0.3 * kP, 0},
       {{1, 2}, {1, 1}}},
      {"through a node",
       {kX0 + 1.5 * kP, kY0 + 1.5 * kP, 0},
       {kX0 + 2.5 * kP, kY0 + 2.5 * kP, 0},
       {{0, 2}, {1, 2}}},
      {"through a node, falling",
       {kX0 + 2.5 * kP, kY0 + 2.5 * kP, 0},
       {kX0 + 1.5 * kP, kY0 + 1.5 * kP, 0},
       {{0, 2}, {1, 2}}},
      {"through two nodes, y dominant",
       {kX0 + 1.25 * kP, kY0 + 0.5 * kP, 0},
       {kX0 + 2.25 * kP, kY0 + 2.5 * kP, 0},
       {{0, 1}, {0, 2}, {1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    int fsno[2];
    NoMemory(fsno);
    ASSERT_EQ(NSkvnOfAEdt04(&shp_, c.s, c.e, fsno), 0);
    std::vector<std::pair<int, int>> got;
    for (NSkvnfArePnt* p : Chain(true)) got.emplace_back(p->cF, p->sno[p->cF]);
    EXPECT_EQ(got, c.want);
  }
  Reset();
  int fsno[2];
  NoMemory(fsno);
  ASSERT_EQ(NSkvnOfAEdt04(&shp_, cases[0].s, cases[0].e, fsno), 0);
  EXPECT_EQ(fsno[0], scn_.numCtPlA[0] + 1);
  EXPECT_EQ(fsno[1], 2);
}

// The merge of the two directions' chains by a key far larger than any
// grid (a damaged model's coordinates): a single chain is taken whole, in
// its order, however large its keys.
TEST_F(SegmentCrossings, MergeOfOneChainWithFarKeys) {
  for (int one = 0; one < 2; ++one) {
    SCOPED_TRACE(one == 0 ? "x lines' chain alone" : "y lines' chain alone");
    Reset();
    NSkvnfArePnt* a = NSkvnGetShpPt(&shp_);
    NSkvnfArePnt* b = NSkvnGetShpPt(&shp_);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    a->ofp[0] = 2.0e9;
    b->ofp[0] = 3.0e12;
    a->nxtSP = b;
    const double s[3] = {0.0, 0.0, 0.0}, e[3] = {1.0, 0.0, 0.0};
    ASSERT_EQ(NSkvnOfAEdt05(&shp_, one == 0 ? a : nullptr, one == 0 ? nullptr : a, 0, s, e), 0);
    const std::vector<NSkvnfArePnt*> got = Chain(true);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], a);
    EXPECT_EQ(got[1], b);
    EXPECT_EQ(a->cF, one);
    EXPECT_EQ(b->cF, one);
  }
}

// Failures: no page to take points from (-1), a crossed line without a
// section (2); the memory is updated all the same and the chain untouched.
TEST_F(SegmentCrossings, Failures) {
  ScanGrid grid(scn_, Flat, 0.25, [](int dir, int k, std::vector<Pt> pts) {
    std::vector<std::vector<Pt>> out;
    if (!(dir == 0 && k == 5)) out.push_back(pts);
    return out;
  });
  const double s[3] = {101.1, kY0 + 3.5 * kP, 0.0}, e[3] = {101.2, kY0 + 6.5 * kP, 0.0};
  {
    NSkvnfShpAr bare{};
    bare.sid = 3;
    int fsno[2];
    NoMemory(fsno);
    EXPECT_EQ(NSkvnOfAEdt04(&bare, s, e, fsno), -1);
    EXPECT_EQ(fsno[0], 6);
    EXPECT_EQ(bare.pntFstSP, nullptr);
  }
  int fsno[2];
  NoMemory(fsno);
  EXPECT_EQ(NSkvnOfAEdt04(&shp_, s, e, fsno), 2);
  EXPECT_EQ(fsno[0], 6);
  EXPECT_EQ(shp_.pntFstSP, nullptr);
  EXPECT_EQ(shp_.pntLstSP, nullptr);
  EXPECT_EQ(shp_.numpnt, 2);  // lines 4 and 5 taken from the page
}

}  // namespace
