// The trace walk over whole uncut regions: repeated walks until no line is
// left, checked against the shape's edge crossings listed from the shape
// itself and against the grid numbering of the points.
#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/bm.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_index_internal.h"
#include "tests/machining/trace/trace_grid_fixture.h"
#include "tests/machining/support/trace_walk_fixture.h"
#include "tests/support/bm_held.h"
#include "tests/support/snap_capture.h"

namespace {

using walktest::Rect;
using walktest::Shape;

using XY = std::pair<double, double>;

// One walked line as plain data.
struct Walked {
  std::vector<NSkvnfCLPoint> pts;
  int closed = 0;
  char more = 0;
};

// The grid fixture's settings (pitch 1, DISTANCE 0.01, TOLERANCE 0.005, a
// RECT area) with a region of n x n lines made for each shape.
class TraceWalkTest : public trstest::GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    saved_ = {NSkvnxScnPth2, NSkvnxBondHold};
    NSkvnxScnPth2 = 1.0;
    NSkvnxBondHold = 0;
  }
  void TearDown() override {
    NSkvnxScnPth2 = saved_.pitch2;
    NSkvnxBondHold = saved_.bondHold;
    GridTest::TearDown();
  }
  void Make(int n, const Shape& s) {
    n_ = n;
    scn_ = NSscnfCtPnSet{{0.0, 0.0}, 1.0, {n, n}};
    ASSERT_EQ(NSkvnFreUcr00(ucr_), 0);
    ucr_ = nullptr;
    const std::int32_t xs[2] = {0, n - 1}, ys[2] = {0, n - 1};
    ASSERT_EQ(NSkvnMakUcr00(1, xs, ys, &ucr_), 0);
    walktest::LayShape(ucr_, n, s);
  }
  // Walks lines until none is left (at most limit); every line is copied
  // out and freed.
  std::vector<Walked> WalkAll(int limit = 40) {
    std::vector<Walked> out;
    for (int k = 1; k <= limit; ++k) {
      NSkvnxCLNo = k;
      NSkvnfCLData* trs = nullptr;
      char more = 7;
      const int st = NSkvnTrsScnPT(k, 0.0, 0.0, 0.0, ucr_, nullptr, nullptr, &more, &trs, nullptr);
      EXPECT_EQ(st, 0) << "line " << k;
      if (trs == nullptr) {
        EXPECT_EQ(more, 0);
        EXPECT_EQ(UntracedLeft(), 0);
        return out;
      }
      Walked l;
      l.closed = trs->clsflg;
      l.more = more;
      for (NSkvnfCLPoint* p = trs->clPntSP; p != nullptr; p = p->nxtSP) l.pts.push_back(*p);
      EXPECT_EQ(static_cast<int>(l.pts.size()), trs->numclp);
      EXPECT_EQ(NSkvnFreTrsLn(trs), 0);
      // The more flag says whether any candidate is left, counted plainly.
      EXPECT_EQ(more != 0, UntracedLeft() > 0) << "line " << k;
      out.push_back(l);
      if (st != 0) break;
    }
    ADD_FAILURE() << "the walk did not end";
    return out;
  }
  // Clipped range ends still untraced in the region.
  int UntracedLeft() const {
    int c = 0;
    for (int fam = 0; fam < 2; ++fam) {
      for (int no = 0; no < n_; ++no) {
        const NSkvnfUnCutRng& l = fam == 0 ? ucr_->xScnSP[no] : ucr_->yScnSP[no];
        for (int i = 0; i < l.numRng; ++i) {
          for (const NSkvnfCLPtInf* e : {&l.rngSP[i].clpStS, &l.rngSP[i].clpEdS}) {
            c += e->clip != 0 && e->clip != 1 && e->trcFlg == 0 ? 1 : 0;
          }
        }
      }
    }
    return c;
  }
  // Positions of the points, rounded to the grid's thousandths.
  static XY Key(const NSkvnfCLPoint& p) {
    return {std::round(p.clptS.pntS[0] * 1000.0) / 1000.0,
            std::round(p.clptS.pntS[1] * 1000.0) / 1000.0};
  }
  // Checks that hold for every walk: no range end taken twice, each point on
  // its scan line, consecutive points in one mesh, closed lines ending on
  // their first point. With corrected, the closing segment of a closed line
  // (added by the closing correction) need only lie within the widest
  // closing reach, 2.5 pitches. Returns the set of positions walked.
  std::set<XY> CheckLines(const std::vector<Walked>& lines, bool corrected = false) {
    std::set<std::tuple<int, int, int, int>> ends;
    std::set<XY> walked;
    for (std::size_t li = 0; li < lines.size(); ++li) {
      const Walked& l = lines[li];
      EXPECT_GE(l.pts.size(), 1u);
      const std::size_t n = l.closed != 0 ? l.pts.size() - 1 : l.pts.size();
      if (l.closed != 0) {
        EXPECT_GE(l.pts.size(), 3u) << "line " << li;
        EXPECT_EQ(Key(l.pts.front()), Key(l.pts.back())) << "line " << li;
      }
      for (std::size_t i = 0; i < n; ++i) {
        const NSkvnfCLPoint& p = l.pts[i];
        const int fam = p.scnInfS.scnDir == 1 ? 0 : 1;
        EXPECT_TRUE(p.scnInfS.scnDir == 1 || p.scnInfS.scnDir == 3);
        // On its own line by the grid numbering.
        EXPECT_NEAR(p.clptS.pntS[fam == 0 ? 1 : 0], p.scnInfS.pthNo, 1e-9);
        if (p.clptS.type == 1 || p.clptS.type == 2) {
          const auto key = std::make_tuple(fam, p.scnInfS.pthNo, p.clptS.no, p.clptS.type);
          EXPECT_TRUE(ends.insert(key).second) << "range end taken twice: line " << li << " at "
                                               << Key(p).first << "," << Key(p).second;
        }
        walked.insert(Key(p));
      }
      for (std::size_t i = 0; i + 1 < l.pts.size(); ++i) {
        const double* a = l.pts[i].clptS.pntS;
        const double* b = l.pts[i + 1].clptS.pntS;
        if (corrected && l.closed != 0 && i + 2 == l.pts.size()) {
          EXPECT_LE(std::hypot(a[0] - b[0], a[1] - b[1]), 2.5 + 1e-9);
          continue;
        }
        // One mesh: both within one interval of consecutive line numbers in
        // x and in y.
        for (int k = 0; k < 2; ++k) {
          const double lo = std::floor(std::min(a[k], b[k]) + 1e-9);
          EXPECT_LE(std::max(a[k], b[k]), lo + 1.0 + 1e-9)
              << "line " << li << " step " << i << " leaves its mesh";
        }
      }
    }
    return walked;
  }
  static std::set<XY> Crossings(const Shape& s, int n) {
    std::set<XY> out;
    for (const auto& c : walktest::EdgeCrossings(s, n)) out.insert({c.first, c.second});
    return out;
  }

  int n_ = 0;
  struct {
    double pitch2;
    std::int32_t bondHold;
  } saved_{};
};

// A shape, the area type, and the lines its walk must give.
struct WalkCase {
  const char* name;
  int n;
  Shape shape;
  int areTyp;
  int closed;  // closed lines expected
  int open;    // open lines expected
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class TraceWalkShapes : public TraceWalkTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(TraceWalkShapes, WalksEveryContourOnce) {
  const WalkCase& c = GetParam();
  NSkvnxPrmSet.slvPrmSP->areTyp = c.areTyp;
  Make(c.n, c.shape);
  const std::vector<Walked> lines = WalkAll();
  const std::set<XY> walked = CheckLines(lines);
  const std::set<XY> all = Crossings(c.shape, c.n);
  for (const XY& p : walked) EXPECT_TRUE(all.count(p) != 0) << p.first << "," << p.second;
  EXPECT_EQ(walked, all);
  int closed = 0, open = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    (lines[i].closed != 0 ? closed : open) += 1;
    EXPECT_EQ(lines[i].more, i + 1 < lines.size() ? 1 : 0) << "line " << i;
  }
  EXPECT_EQ(closed, c.closed);
  EXPECT_EQ(open, c.open);
}

const Shape kRing = {{1.5, 1.5, 9.5, 9.5}, {4.5, 4.5, 6.5, 6.5}};
const Shape kL = {{1.5, 1.5, 9.5, 9.5}, {5.5, 5.5, 9.5, 9.5}};
const Shape kIslands = {{1.5, 1.5, 12.5, 9.5}, {3.5, 3.5, 5.5, 6.5}, {8.5, 3.5, 10.5, 6.5}};
// A strip across the whole grid: its ends on the area's border are not
// clipped, so its two edges are open lines.
const Shape kStrip = {{-1.0, 2.5, 12.0, 5.5}};
// Two pockets a fifth of a pitch apart: one line round both, one round the
// slit between them.
const Shape kGap = {{1.5, 1.5, 5.4, 6.5}, {5.6, 1.5, 9.5, 6.5}};
// Edges on scan lines: every range end lies at the place of a crossing line
// that holds no range there (grid flags 2 and 3).
const Shape kGridRing = {{2, 2, 9, 9}, {4, 4, 7, 7}};
const Shape kHalfGridRing = {{2, 2, 9.5, 9.5}, {4.5, 4.5, 7, 7}};
const Shape kGridL = {{2, 2, 9, 9}, {5, 5, 9, 9}};
const Shape kGridIslands = {{1, 1, 12, 9}, {3, 3, 5, 6}, {8, 3, 10, 6}};

INSTANTIATE_TEST_SUITE_P(
    Shapes, TraceWalkShapes,
    ::testing::Values(
        WalkCase{"Ring", 12, kRing, 1, 2, 0}, WalkCase{"RingInRingArea", 12, kRing, 2, 2, 0},
        WalkCase{"LShape", 12, kL, 1, 1, 0}, WalkCase{"LShapeInCloseArea", 12, kL, 3, 1, 0},
        WalkCase{"TwoIslands", 14, kIslands, 1, 3, 0}, WalkCase{"OpenStrip", 10, kStrip, 1, 0, 2},
        WalkCase{"NarrowGap", 12, kGap, 1, 2, 0},
        WalkCase{"RingOnGridLines", 12, kGridRing, 1, 2, 0},
        WalkCase{"RingHalfOnGridLines", 12, kHalfGridRing, 1, 2, 0},
        WalkCase{"LShapeOnGridLines", 12, kGridL, 3, 1, 0},
        WalkCase{"TwoIslandsOnGridLines", 14, kGridIslands, 2, 3, 0}),
    [](const ::testing::TestParamInfo<WalkCase>& i) { return std::string(i.param.name); });

// A strip's lower edge walked from a start inside it: forward to the end,
// then back from the start to the other end, in one open line; the trace
// indexes of the range ends grow from the start both ways.
struct StripCase {
  const char* name;
  int areTyp;
  double startX;
  bool turns;  // walks back from the start (the chain then runs up in x)
};
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class TraceWalkStrip : public TraceWalkTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(TraceWalkStrip, TurnsBackAtTheEnd) {
  const StripCase& c = GetParam();
  NSkvnxPrmSet.slvPrmSP->areTyp = c.areTyp;
  Make(10, kStrip);
  NSkvnxCLNo = 1;
  NSkvnfCLData* trs = nullptr;
  char more = 0;
  ASSERT_EQ(
      NSkvnTrsScnPT(1, c.startX + 0.1, 2.4, 0.0, ucr_, nullptr, nullptr, &more, &trs, nullptr), 0);
  ASSERT_NE(trs, nullptr);
  EXPECT_EQ(trs->clsflg, 0);
  EXPECT_EQ(more, 1);
  std::vector<double> xs;
  for (NSkvnfCLPoint* p = trs->clPntSP; p != nullptr; p = p->nxtSP) {
    EXPECT_DOUBLE_EQ(p->clptS.pntS[1], 2.5);
    xs.push_back(p->clptS.pntS[0]);
  }
  EXPECT_EQ(NSkvnFreTrsLn(trs), 0);
  std::vector<double> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  if (!c.turns) std::reverse(all.begin(), all.end());
  EXPECT_EQ(xs, all);
  for (int m = 0; m < 10; ++m) {
    const NSkvnfCLPtInf& e = ucr_->yScnSP[m].rngSP[0].clpStS;
    EXPECT_EQ(e.trcFlg, 1);
    EXPECT_EQ(e.lin, 1);
    EXPECT_EQ(e.trcIdx, 1 + static_cast<int>(std::fabs(m - c.startX))) << "y line " << m;
    EXPECT_EQ(ucr_->yScnSP[m].rngSP[0].clpEdS.trcFlg, 0) << "upper edge untouched";
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, TraceWalkStrip,
                         ::testing::Values(StripCase{"FromTheMiddle", 1, 5.0, true},
                                           StripCase{"FromTheMiddleInCloseArea", 3, 5.0, true},
                                           StripCase{"NextToTheEnd", 1, 8.0, true},
                                           StripCase{"NextToTheEndInCloseArea", 3, 8.0, true},
                                           StripCase{"AtTheEnd", 1, 9.0, false}),
                         [](const ::testing::TestParamInfo<StripCase>& i) {
                           return std::string(i.param.name);
                         });

// After a line, the ends it passed by (within a quarter pitch of a walked
// end clipped by the same CL) count as traced; an end near walked ends of
// another clip CL stays a candidate.
TEST_F(TraceWalkTest, MarksTheEndsTheLinePassedBy) {
  Make(10, Shape{{1.5, 1.5, 5.5, 4.5}});
  // Short ranges just beyond the pocket's right edge on x lines 2 (clip CL 1,
  // as the pocket) and 3 (clip CL 2).
  for (int no : {2, 3}) {
    NSkvnfUnCutRng* l = &ucr_->xScnSP[no];
    ASSERT_EQ(NSkvnGetMemRG(l), 0);
    NSkvnfScnRng* r = &l->rngSP[l->numRng - 1];
    *r = l->rngSP[0];
    r->clpStS.no = r->clpEdS.no = l->numRng - 1;
    r->clpStS.pntS[0] = r->boxA[0] = 5.6;
    r->clpEdS.pntS[0] = r->boxA[3] = 5.7;
    r->clpStS.clipCLNo = r->clpEdS.clipCLNo = no == 2 ? 1 : 2;
  }
  NSkvnxCLNo = 1;
  NSkvnfCLData* trs = nullptr;
  char more = 0;
  ASSERT_EQ(NSkvnTrsScnPT(1, 0.0, 0.0, 0.0, ucr_, nullptr, nullptr, &more, &trs, nullptr), 0);
  ASSERT_NE(trs, nullptr);
  std::set<XY> walked;
  for (NSkvnfCLPoint* p = trs->clPntSP; p != nullptr; p = p->nxtSP) walked.insert(Key(*p));
  EXPECT_EQ(NSkvnFreTrsLn(trs), 0);
  // The line went round the outer ends (5.7, 2) and (5.7, 3).
  ASSERT_TRUE(walked.count({5.7, 2.0}) != 0 && walked.count({5.7, 3.0}) != 0);
  ASSERT_TRUE(walked.count({5.5, 2.0}) == 0 && walked.count({5.5, 3.0}) == 0);
  const NSkvnfScnRng* x2 = ucr_->xScnSP[2].rngSP;
  const NSkvnfScnRng* x3 = ucr_->xScnSP[3].rngSP;
  // Passed by: same clip CL within a quarter pitch.
  EXPECT_EQ(x2[0].clpEdS.trcFlg, 1);
  EXPECT_EQ(x2[0].clpEdS.lin, 1);
  EXPECT_EQ(x2[1].clpStS.trcFlg, 1);
  // Near only ends of clip CL 2: still a candidate, and the only one.
  EXPECT_EQ(x3[0].clpEdS.trcFlg, 0);
  EXPECT_EQ(more, 1);
  EXPECT_EQ(UntracedLeft(), 1);
}

// A pocket open to the grid's left border gives an open line whose two ends
// lie on the border line; the closing correction joins them only in CLOSE
// and RING areas and only within the area's closing reach (2 pitches
// squared, 6.25 in CLOSE areas).
struct OpenCase {
  const char* name;
  double height;  // of the pocket: the distance between the line's ends
  int areTyp;
  int closed;
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class TraceWalkOpen : public TraceWalkTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(TraceWalkOpen, ClosesOnlyWithinReach) {
  const OpenCase& c = GetParam();
  NSkvnxPrmSet.slvPrmSP->areTyp = c.areTyp;
  const std::int32_t side = NSkvnxOfstSideFlg;
  NSkvnxOfstSideFlg = 1;
  Make(10, Shape{{-1.0, 2.5, 3.5, 2.5 + c.height}});
  const std::vector<Walked> lines = WalkAll();
  NSkvnxOfstSideFlg = side;
  ASSERT_EQ(lines.size(), 1u);
  const Walked& l = lines[0];
  EXPECT_EQ(l.closed, c.closed);
  CheckLines(lines, true);
  // The walked ends: the pocket's edge crossings; a closed line repeats
  // its first point at the end.
  std::set<XY> walked;
  for (const NSkvnfCLPoint& p : l.pts) walked.insert(Key(p));
  EXPECT_EQ(walked, Crossings(Shape{{-1.0, 2.5, 3.5, 2.5 + c.height}}, 10));
  EXPECT_EQ(l.pts.size(), walked.size() + (c.closed != 0 ? 1u : 0u));
}

INSTANTIATE_TEST_SUITE_P(
    Areas, TraceWalkOpen,
    ::testing::Values(OpenCase{"NarrowRect", 1.0, 1, 0}, OpenCase{"NarrowRing", 1.0, 2, 1},
                      OpenCase{"NarrowClose", 1.0, 3, 1}, OpenCase{"WideRect", 2.0, 1, 0},
                      OpenCase{"WideRing", 2.0, 2, 0}, OpenCase{"WideClose", 2.0, 3, 1},
                      OpenCase{"TooWideClose", 3.0, 3, 0}),
    [](const ::testing::TestParamInfo<OpenCase>& i) { return std::string(i.param.name); });

// Everything a run of walks leaves: per walk its status, more flag and
// line (each point's number, scan line, range end and place), then the
// trace fields of every range end of the region.
using WalkLog = std::vector<std::tuple<int, int, int, double, double, double>>;

class TraceWalkIndex : public korvan_test::SnapCapture<TraceWalkTest>,
                       public ::testing::WithParamInterface<int> {
 protected:
  WalkLog WalkRun() {
    WalkLog out;
    for (int k = 1; k <= 300; ++k) {
      NSkvnxCLNo = k;
      NSkvnfCLData* trs = nullptr;
      char more = 0;
      const int st = NSkvnTrsScnPT(k, 0.5, 0.25, 0.0, ucr_, nullptr, nullptr, &more, &trs, nullptr);
      out.push_back({-1, st, more, 0.0, 0.0, 0.0});
      if (trs == nullptr) break;
      out.push_back({-2, trs->numclp, trs->clsflg, 0.0, 0.0, 0.0});
      for (NSkvnfCLPoint* p = trs->clPntSP; p != nullptr; p = p->nxtSP) {
        out.push_back({p->no, p->scnInfS.scnDir * 1000 + p->scnInfS.pthNo,
                       p->clptS.no * 10 + p->clptS.type, p->clptS.pntS[0], p->clptS.pntS[1],
                       p->clptS.trcIdx});
      }
      EXPECT_EQ(NSkvnFreTrsLn(trs), 0);
      if (st != 0 || more == 0) break;
    }
    for (int fam = 0; fam < 2; ++fam) {
      for (int no = 0; no < n_; ++no) {
        const NSkvnfUnCutRng& l = fam == 0 ? ucr_->xScnSP[no] : ucr_->yScnSP[no];
        for (int i = 0; i < l.numRng; ++i) {
          for (const NSkvnfCLPtInf* e : {&l.rngSP[i].clpStS, &l.rngSP[i].clpEdS})
            out.push_back({-3, e->trcFlg, e->lin, e->trcIdx, 0.0, 0.0});
        }
      }
    }
    return out;
  }
  // A shape of a few pockets and islands with edges off the grid, and
  // slivers of the same clip CL laid beside range ends (a chain of up to
  // three, a fifth to a tenth of a pitch apart, on either side), which the
  // marking of passed ends takes one from the other.
  void MakeCase(int seed) {
    std::mt19937 rnd(static_cast<unsigned>(seed));
    std::uniform_real_distribution<double> at(1.2, 12.8), size(2.0, 7.0), u(0.0, 1.0);
    Shape shape;
    const int rects = 1 + seed % 4;
    for (int k = 0; k < rects; ++k) {
      const double x = at(rnd), y = at(rnd);
      shape.push_back({x, y, std::min(x + size(rnd), 14.6), std::min(y + size(rnd), 14.6)});
    }
    Make(16, shape);
    for (int k = 0; k < 12; ++k) {
      const int fam = k % 2, no = 1 + static_cast<int>(u(rnd) * 14);
      NSkvnfUnCutRng* l = fam == 0 ? &ucr_->xScnSP[no] : &ucr_->yScnSP[no];
      if (l->numRng == 0) continue;
      const NSkvnfScnRng base = l->rngSP[static_cast<int>(u(rnd) * l->numRng) % l->numRng];
      const NSkvnfCLPtInf& from = u(rnd) < 0.5 ? base.clpStS : base.clpEdS;
      const double dir = u(rnd) < 0.5 ? -1.0 : 1.0;
      double a = from.pntS[fam == 0 ? 0 : 1];
      for (int c = 0; c < 1 + static_cast<int>(u(rnd) * 3); ++c) {
        a += dir * (0.1 + 0.1 * u(rnd));
        const int idx = l->numRng;
        ASSERT_EQ(NSkvnGetMemRG(l), 0);
        NSkvnfScnRng* r = &l->rngSP[idx];
        *r = base;
        r->clpStS.no = r->clpEdS.no = idx;
        r->type = 1;
        r->clpStS.trcFlg = r->clpEdS.trcFlg = 0;
        r->clpStS.clip = r->clpEdS.clip = 2;
        r->clpStS.pntS[fam == 0 ? 0 : 1] = std::min(a, a + dir * 0.04);
        r->clpEdS.pntS[fam == 0 ? 0 : 1] = std::max(a, a + dir * 0.04);
        for (int q = 0; q < 3; ++q) {
          r->boxA[q] = std::min(r->clpStS.pntS[q], r->clpEdS.pntS[q]);
          r->boxA[3 + q] = std::max(r->clpStS.pntS[q], r->clpEdS.pntS[q]);
        }
        a += dir * 0.04;
      }
    }
  }
};

// The walks keep an index of the region's range ends between their calls;
// with the search of passed ends traced they pass over every range instead,
// as they did before the index. Both give the same lines, statuses, more
// flags and trace fields of every range end, in every area type.
TEST_P(TraceWalkIndex, GivesWhatThePassOverEveryRangeGives) {
  NSkvnxPrmSet.slvPrmSP->areTyp = 1 + GetParam() % 3;
  MakeCase(GetParam());
  const WalkLog byIndex = WalkRun();
  EXPECT_EQ(ucr_->trsIxSP, nullptr);  // dropped with the last walk
  MakeCase(GetParam());
  Start("81476");
  const WalkLog byPass = WalkRun();
  Stop();
  ASSERT_EQ(byIndex.size(), byPass.size());
  for (std::size_t i = 0; i < byIndex.size(); ++i) ASSERT_EQ(byIndex[i], byPass[i]) << "entry " << i;
}

// The start search through the index (the ends ordered by distance from
// the walks' base point) against a pass over every range written out: the
// nearest untraced clipped end of each family, of equal distance the first
// met, then the x-line one unless the y-line one is nearer by 1e-10 or more.
// Ends are marked as the walks take them, some released again, and the base
// point moves once, so that the order is made again for the new one.
TEST_P(TraceWalkIndex, StartSearchGivesWhatAPassOverEveryRangeGives) {
  MakeCase(GetParam());
  ASSERT_EQ(NSkvnMakTrsIx(ucr_), 0);
  std::mt19937 rnd(static_cast<unsigned>(GetParam()));
  std::uniform_real_distribution<double> at(-3.0, 18.0);
  std::uniform_int_distribution<int> half(0, 30);
  // Even seeds start from a point of the half-pitch grid, where ties are many.
  auto pick = [&]() -> XY {
    if (GetParam() % 2 == 0) return {0.5 * half(rnd), 0.5 * half(rnd)};
    return {at(rnd), at(rnd)};
  };
  XY base = pick();
  std::vector<NSkvnfCLPoint> taken;
  int rounds = 0, fast = 0;
  for (; rounds < 400; ++rounds) {
    SCOPED_TRACE(rounds);
    if (rounds == 25) base = pick();
    // The plain pass.
    double best[2] = {1.0e9, 1.0e9};
    int who[2][3] = {{-1, -1, -1}, {-1, -1, -1}};  // line, range, side
    for (int fam = 0; fam < 2; ++fam) {
      for (int no = 0; no < n_; ++no) {
        const NSkvnfUnCutRng& l = fam == 0 ? ucr_->xScnSP[no] : ucr_->yScnSP[no];
        for (int i = 0; i < l.numRng; ++i) {
          if (l.rngSP[i].type == NSkvncRngDel) continue;
          for (int side = 0; side < 2; ++side) {
            const NSkvnfCLPtInf& e = side == 0 ? l.rngSP[i].clpStS : l.rngSP[i].clpEdS;
            if (e.clip == 0 || e.clip == 1 || e.trcFlg != 0) continue;
            const double dx = base.first - e.pntS[0], dy = base.second - e.pntS[1];
            const double d2 = dx * dx + dy * dy;
            if (d2 < best[fam]) {
              best[fam] = d2;
              who[fam][0] = no;
              who[fam][1] = i;
              who[fam][2] = side;
            }
          }
        }
      }
    }
    NSkvnfSrhMesh mesh{};
    NSkvnfCLPoint* sp = nullptr;
    const int st = NSkvnGetTrsSP(base.first, base.second, 0.0, ucr_, &mesh, &sp);
    if (ucr_->trsIxSP != nullptr && ucr_->trsIxSP->nearSP != nullptr) ++fast;
    if (who[0][0] < 0 && who[1][0] < 0) {
      EXPECT_EQ(st, 1);
      EXPECT_EQ(sp, nullptr);
      break;
    }
    ASSERT_EQ(st, 0);
    ASSERT_NE(sp, nullptr);
    const bool y = who[0][0] < 0 ||
                   (who[1][0] >= 0 && !(std::fabs(best[0] - best[1]) < 1.0e-10) && best[1] < best[0]);
    const int* w = who[y ? 1 : 0];
    EXPECT_EQ(sp->scnInfS.scnDir, y ? 3 : 1);
    EXPECT_EQ(sp->scnInfS.pthNo, w[0]);
    EXPECT_EQ(sp->clptS.no, w[1]);
    EXPECT_EQ(sp->clptS.type, w[2] + 1);
    // Taken as a walk takes it; now and then one taken before is given back.
    ASSERT_EQ(NSkvnChkTrsFg(1, ucr_, sp, 1), 0);
    taken.push_back(*sp);
    BmFreeArea(sp);
    if (rounds % 4 == 3) {
      const std::size_t k = static_cast<std::size_t>(rnd() % taken.size());
      ASSERT_EQ(NSkvnChkTrsFg(0, ucr_, &taken[k], 0), 0);
      taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
  EXPECT_LT(rounds, 400);
  // Every search but the first from each base point went through the order.
  EXPECT_GE(fast, rounds - 2);
  EXPECT_EQ(NSkvnFreTrsIx(ucr_), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TraceWalkIndex, ::testing::Range(1, 25));

TEST_F(TraceWalkTest, RegionWithoutCandidatesGivesNoLine) {
  // Ranges only between the border lines: no end is clipped.
  Make(6, Shape{{-1.0, -1.0, 9.0, 9.0}});
  NSkvnfCLData* trs = nullptr;
  char more = 7;
  EXPECT_EQ(NSkvnTrsScnPT(1, 0.0, 0.0, 0.0, ucr_, nullptr, nullptr, &more, &trs, nullptr), 0);
  EXPECT_EQ(trs, nullptr);
  EXPECT_EQ(more, 0);
  // Missing region, or BOND_HOLD on without its list.
  EXPECT_EQ(NSkvnTrsScnPT(1, 0.0, 0.0, 0.0, nullptr, nullptr, nullptr, &more, &trs, nullptr), -1);
  NSkvnxBondHold = 1;
  EXPECT_EQ(NSkvnTrsScnPT(1, 0.0, 0.0, 0.0, ucr_, nullptr, nullptr, &more, &trs, nullptr), -1);
  EXPECT_EQ(trs, nullptr);
}

// A memory failure anywhere in a walk ends it with a status or a shorter
// line; either way every area it took is given back or linked into the line
// the caller frees.
TEST_F(TraceWalkTest, MemoryFailuresInTurn) {
  for (std::int64_t k = 1;; ++k) {
    Make(12, kRing);
    const korvan_test::BmHeld before = korvan_test::BmHeldNow();
    NSkvnxCLNo = 1;
    NSkvnfCLData* trs = nullptr;
    char more = 0;
    ::testing::internal::CaptureStdout();
    BmFailNth(k);
    const int rc = NSkvnTrsScnPT(1, 0.0, 0.0, 0.0, ucr_, nullptr, nullptr, &more, &trs, nullptr);
    const bool fired = BmFailFired();
    BmFailNth(0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_LE(rc, 0) << "request " << k;
    if (trs != nullptr) {
      EXPECT_EQ(NSkvnFreTrsLn(trs), 0);
    }
    // The index of the range ends that the walks keep is the region's.
    EXPECT_EQ(NSkvnFreTrsIx(ucr_), 0);
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
    if (!fired) {
      EXPECT_EQ(rc, 0);
      EXPECT_GT(k, 10);
      break;
    }
  }
}

}  // namespace
