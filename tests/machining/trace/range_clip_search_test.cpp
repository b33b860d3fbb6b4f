// The search of the range clip for the CL segments that can cut a range:
// the clip ranges found by position (the segments banded by the scan
// positions they reach, a range trying only those whose box meets its
// own) are those of trying every segment on every range, as the clip is
// defined; the box a side gets without fetching its points is that of
// its points, also through the boxes a region keeps of its lines; and the
// shape clip of a run in order along the line, which finds the segments a
// shape can reach by position, finds what the walk over every segment does.
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "machining/offset/mch_helpers.h"
#include "machining/offset/mch_helpers_internal.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "tests/machining/support/clip_region_fixture.h"

namespace {

using cliptest::P2;

constexpr int kPoints = 101;  // scan points 0..100 along every line

// One clip range as found: range index, segment, shape type, ends.
struct Found {
  int no, seg, type;
  double par[2];
  double pnt[2][3];
};

// The clip of every range of block 0 by every segment of the CL, step by
// step as the clip is defined: the points of the range's side, its box and
// the record's, then each segment that is not short and passes the coarse
// test against the scan position, its crossing type and its shapes.
std::vector<Found> everySegment(const NSplbfEltPPts& cl, NSkvnfUnCutRng* s, double r) {
  std::vector<Found> out;
  const int ax = s->scnInf.scnDir <= 2 ? 1 : 0;
  const double pos = s->scnInf.pthPos;
  for (int i = 0; i < s->numRng; ++i) {
    if (s->rngSP[i].clpStS.scnBlk != 0) continue;
    const int mode = s->rngSP[i].clip != 0 ? 8 : 1;
    int np = 0;
    double(*pts)[3] = nullptr;
    double par[2];
    if (NSkvnGetClpPT(mode, s, i, -1, &np, &pts, par) != 0) continue;
    double* b = s->rngSP[i].boxA;
    for (int k = 0; k < 3; ++k) b[k] = 1.0e9, b[3 + k] = -1.0e9;
    for (int p = 0; p < np; ++p) {
      for (int k = 0; k < 3; ++k) b[k] = std::fmin(b[k], pts[p][k]), b[3 + k] = std::fmax(b[3 + k], pts[p][k]);
    }
    for (int k = 0; k < 3; ++k) {
      s->boxA[k] = std::fmin(s->boxA[k], b[k]);
      s->boxA[3 + k] = std::fmax(s->boxA[3 + k], b[3 + k]);
    }
    for (int j = 0; j + 1 < cl.numPnt; ++j) {
      const double* S = cl.pntsSP[j].cpntA;
      const double* E = cl.pntsSP[j + 1].cpntA;
      bool shortSeg = true;
      for (int k = 0; k < 3; ++k) shortSeg = shortSeg && std::fabs(E[k] - S[k]) < 0.01;
      if (shortSeg) continue;
      const double d0 = S[ax] - pos, d1 = E[ax] - pos;
      if (!(std::fabs(d0) < 1.5 * r || std::fabs(d1) < 1.5 * r || d0 * d1 < 0.0)) continue;
      const NSkvnfCylFig cyl{r, {S[0], S[1], S[2]}, {E[0], E[1], E[2]}};
      const NSkvnfSphFig sph[2] = {{r, {S[0], S[1], S[2]}}, {r, {E[0], E[1], E[2]}}};
      int type = 0;
      EXPECT_EQ(NSkvnChkCrsCS(s, cyl, &type), 0);
      const bool use[3] = {type >= 1 && type <= 4, type == 1 || type == 2, type == 1 || type == 3};
      for (int sh = 0; sh < 3; ++sh) {
        if (!use[sh]) continue;
        int m = 0;
        NSkvnfScnRng* f = nullptr;
        EXPECT_EQ(sh == 0 ? NSkvnClpScnCS(np, pts, par, 0, NSkvncCylKind, &cyl, nullptr, &m, &f)
                          : NSkvnClpScnCS(np, pts, par, 0, NSkvncSphKind, nullptr, &sph[sh - 1], &m, &f),
                  0);
        for (int q = 0; q < m; ++q) {
          Found g{i, j, f[q].type, {f[q].clpStS.par, f[q].clpEdS.par}, {}};
          for (int k = 0; k < 3; ++k) g.pnt[0][k] = f[q].clpStS.pntS[k], g.pnt[1][k] = f[q].clpEdS.pntS[k];
          out.push_back(g);
        }
        if (f != nullptr) BmFreeArea(f);
      }
    }
    BmFreeArea(pts);
  }
  return out;
}

// Ranges of a line: 14 of them over 1..99, every third cut before.
std::vector<NSkvnfScnRng> manyRanges(int dir, double pos) {
  std::vector<NSkvnfScnRng> v;
  for (int k = 0; k < 14; ++k) {
    NSkvnfScnRng g = cliptest::Range(dir, pos, 1.0 + 7.0 * k, 5.5 + 7.0 * k);
    g.clip = k % 3 == 0 ? 1 : 0;
    v.push_back(g);
  }
  return v;
}

// A CL that crosses the lines y = 0..4 many times, runs along y = 2.6 for a
// while, has a segment shorter than DISTANCE and leaves far above; taken
// with x and y swapped for the y lines.
std::vector<P2> wavyCL(bool swap) {
  std::vector<P2> xy;
  for (int i = 0; i <= 90; ++i) xy.push_back({-2.0 + 0.6 * i, 2.0 + 2.4 * std::sin(0.7 * i)});
  xy.push_back({53.0, 2.6});
  xy.push_back({80.0, 2.6});
  xy.push_back({80.004, 2.603});
  xy.push_back({95.0, 1.1});
  xy.push_back({103.0, 40.0});
  xy.push_back({-5.0, 41.0});
  if (swap) {
    for (P2& p : xy) p = {p[1], p[0]};
  }
  return xy;
}

class RangeClipSearch : public cliptest::ClipTest {};

TEST_F(RangeClipSearch, ClipRangesAreThoseOfTryingEverySegmentOnEveryRange) {
  struct Status {
    int status;
    double r;
  } statuses[] = {{-10, 1.0}, {-20, 1.5}, {-40, 0.5}};
  const double positions[] = {0.0, 0.7, 1.9, 2.6, 3.3, 4.9, 6.2};
  for (const Status& st : statuses) {
    NSkvnxClipStatus = st.status;
    for (int dir : {1, 3}) {
      cliptest::ClipCL cl(wavyCL(dir == 3), 17);
      clp::SegBands bands;  // one CL over all the lines, as the region clip does
      for (double pos : positions) {
        const std::string where = "status " + std::to_string(st.status) + " dir " +
                                  std::to_string(dir) + " pos " + std::to_string(pos);
        NSkvnfUnCutRng ref{}, one{}, banded{};
        cliptest::FillLine(&ref, dir, pos, kPoints, manyRanges(dir, pos));
        cliptest::FillLine(&one, dir, pos, kPoints, manyRanges(dir, pos));
        cliptest::FillLine(&banded, dir, pos, kPoints, manyRanges(dir, pos));
        const std::vector<Found> want = everySegment(cl.elt, &ref, st.r);
        int n[2] = {-1, -1};
        NSkvnfScnRng* c[2] = {nullptr, nullptr};
        ASSERT_EQ(NSkvnClpRngCL(&cl.elt, &one, 0, &n[0], &c[0]), 0) << where;
        ASSERT_EQ(clp::ClpRngCL(&bands, nullptr, 0, &cl.elt, &banded, 0, &n[1], &c[1]), 0) << where;
        for (int v = 0; v < 2; ++v) {
          ASSERT_EQ(n[v], static_cast<int>(want.size())) << where << " way " << v;
          for (int q = 0; q < n[v]; ++q) {
            const NSkvnfScnRng& g = c[v][q];
            const Found& w = want[q];
            EXPECT_EQ(g.type, w.type) << where << " #" << q;
            EXPECT_EQ(g.clip, 1) << where << " #" << q;
            const NSkvnfCLPtInf* ends[2] = {&g.clpStS, &g.clpEdS};
            for (int e = 0; e < 2; ++e) {
              EXPECT_EQ(ends[e]->no, w.no) << where << " #" << q;
              EXPECT_EQ(ends[e]->par, w.par[e]) << where << " #" << q;
              for (int k = 0; k < 3; ++k) EXPECT_EQ(ends[e]->pntS[k], w.pnt[e][k]) << where;
              EXPECT_GE(ends[e]->clippar, w.seg) << where << " #" << q;
              EXPECT_LE(ends[e]->clippar, w.seg + 1) << where << " #" << q;
            }
          }
          if (c[v] != nullptr) BmFreeArea(c[v]);
        }
        // Every range and the record end with the boxes of their points.
        for (int i = 0; i < ref.numRng; ++i) {
          for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(one.rngSP[i].boxA[k], ref.rngSP[i].boxA[k]) << where << " range " << i;
            EXPECT_EQ(banded.rngSP[i].boxA[k], ref.rngSP[i].boxA[k]) << where << " range " << i;
          }
        }
        for (int k = 0; k < 6; ++k) {
          EXPECT_EQ(one.boxA[k], ref.boxA[k]) << where;
          EXPECT_EQ(banded.boxA[k], ref.boxA[k]) << where;
        }
        cliptest::FreeLine(&ref);
        cliptest::FreeLine(&one);
        cliptest::FreeLine(&banded);
      }
      clp::FreeBands(&bands);
    }
  }
}

// The clip ranges of a line as found (n of them in c) are those wanted.
void expectFound(const std::vector<Found>& want, int n, const NSkvnfScnRng* c, const std::string& where) {
  ASSERT_EQ(n, static_cast<int>(want.size())) << where;
  for (int q = 0; q < n; ++q) {
    const NSkvnfScnRng& g = c[q];
    const Found& w = want[q];
    EXPECT_EQ(g.type, w.type) << where << " #" << q;
    const NSkvnfCLPtInf* ends[2] = {&g.clpStS, &g.clpEdS};
    for (int e = 0; e < 2; ++e) {
      EXPECT_EQ(ends[e]->no, w.no) << where << " #" << q;
      EXPECT_EQ(ends[e]->par, w.par[e]) << where << " #" << q;
      for (int k = 0; k < 3; ++k) EXPECT_EQ(ends[e]->pntS[k], w.pnt[e][k]) << where << " #" << q;
      EXPECT_GE(ends[e]->clippar, w.seg) << where << " #" << q;
      EXPECT_LE(ends[e]->clippar, w.seg + 1) << where << " #" << q;
    }
  }
}

// The lines of a region's family clipped one after the other by one CL,
// each taking its reaching segments from the family's segments by line:
// every line gets the clip ranges and boxes of trying every segment on
// every range, lines many segments reach and lines few reach alike. A
// family whose positions go down somewhere cannot be swept and is clipped
// as single lines are, with the same result.
TEST_F(RangeClipSearch, LinesOfAFamilyTakeTheSegmentsThatReachThemByLine) {
  struct Status {
    int status;
    double r;
  } statuses[] = {{-10, 1.0}, {-20, 1.5}, {-40, 0.5}};
  struct Family {
    const char* name;
    std::vector<double> pos;
    bool swept;
  } families[] = {
      {"ordered", {-3.0, 0.0, 0.7, 1.9, 1.9, 2.6, 3.3, 4.9, 6.2, 9.0, 40.5}, true},
      {"one out of order", {0.0, 0.7, 2.6, 1.9, 3.3, 4.9, 6.2}, false},
  };
  for (const Status& st : statuses) {
    NSkvnxClipStatus = st.status;
    for (int dir : {1, 3}) {
      cliptest::ClipCL cl(wavyCL(dir == 3), 17);
      for (const Family& fam : families) {
        const int num = static_cast<int>(fam.pos.size());
        std::vector<NSkvnfUnCutRng> ref(num), lines(num);
        for (int r = 0; r < num; ++r) {
          cliptest::FillLine(&ref[r], dir, fam.pos[r], kPoints, manyRanges(dir, fam.pos[r]));
          cliptest::FillLine(&lines[r], dir, fam.pos[r], kPoints, manyRanges(dir, fam.pos[r]));
        }
        clp::SegBands bands;
        const int d = dir == 1 ? 0 : 1;
        clp::BandFamilies(&bands, d == 0 ? lines.data() : nullptr, num, d == 1 ? lines.data() : nullptr,
                          num);
        int many = 0;  // lines that more segments reach than a few
        for (int r = 0; r < num; ++r) {
          const std::string where = std::string(fam.name) + " status " + std::to_string(st.status) +
                                    " dir " + std::to_string(dir) + " line " + std::to_string(r);
          const std::vector<Found> want = everySegment(cl.elt, &ref[r], st.r);
          int n = -1;
          NSkvnfScnRng* c = nullptr;
          ASSERT_EQ(clp::ClpRngCL(&bands, nullptr, 0, &cl.elt, &lines[r], 0, &n, &c), 0) << where;
          expectFound(want, n, c, where);
          if (c != nullptr) BmFreeArea(c);
          for (int i = 0; i < ref[r].numRng; ++i) {
            EXPECT_EQ(std::memcmp(lines[r].rngSP[i].boxA, ref[r].rngSP[i].boxA, sizeof ref[r].rngSP[i].boxA), 0)
                << where << " range " << i;
          }
          EXPECT_EQ(std::memcmp(lines[r].boxA, ref[r].boxA, sizeof ref[r].boxA), 0) << where;
          const clp::LineSegs& f = bands.family[d];
          if (f.usable) many += f.start[r + 1] - f.start[r] > 32 ? 1 : 0;
        }
        EXPECT_EQ(bands.family[d].usable, fam.swept) << fam.name;
        if (fam.swept) {
          EXPECT_GT(many, 0) << "status " << st.status << " dir " << dir;
        }
        clp::FreeBands(&bands);
        for (int r = 0; r < num; ++r) {
          cliptest::FreeLine(&ref[r]);
          cliptest::FreeLine(&lines[r]);
        }
      }
    }
  }
}

TEST_F(RangeClipSearch, SideBoxIsTheBoxOfItsPoints) {
  // Ranges cut before: clipped ends inside the ends before clipping, off
  // the line in z so that every axis of the box counts.
  std::vector<NSkvnfScnRng> rs;
  for (int k = 0; k < 3; ++k) {
    NSkvnfScnRng g = cliptest::Range(1, 4.0, 2.0 + 30.0 * k, 27.0 + 30.0 * k);
    g.clpStS.par += 3.25;
    g.clpStS.pntS[0] += 3.25;
    g.clpStS.pntS[2] = -0.5;
    g.clpEdS.par -= 4.5;
    g.clpEdS.pntS[0] -= 4.5;
    g.clpEdS.pntS[2] = 0.75;
    g.div = k == 1 ? 1 : 0;
    rs.push_back(g);
  }
  NSkvnfUnCutRng s{};
  cliptest::FillLine(&s, 1, 4.0, kPoints, rs);
  for (int mode = 1; mode <= 8; ++mode) {
    for (int i = 0; i < 3; ++i) {
      const int second = mode == 7 ? i + 1 : -1;
      if (mode == 7 && i == 2) continue;
      SCOPED_TRACE("mode " + std::to_string(mode) + " range " + std::to_string(i));
      // An empty box of the first range is filled by both alike.
      for (int k = 0; k < 3; ++k) s.rngSP[i].boxA[k] = 1.0e9, s.rngSP[i].boxA[3 + k] = -1.0e9;
      double box[6];
      ASSERT_TRUE(mch::ClpPtBox(mode, &s, i, second, box));
      double filled[6];
      for (int k = 0; k < 6; ++k) filled[k] = s.rngSP[i].boxA[k];
      for (int k = 0; k < 3; ++k) s.rngSP[i].boxA[k] = 1.0e9, s.rngSP[i].boxA[3 + k] = -1.0e9;
      int np = 0;
      double(*pts)[3] = nullptr;
      double par[2];
      ASSERT_EQ(NSkvnGetClpPT(mode, &s, i, second, &np, &pts, par), 0);
      double want[6] = {1.0e9, 1.0e9, 1.0e9, -1.0e9, -1.0e9, -1.0e9};
      for (int p = 0; p < np; ++p) {
        for (int k = 0; k < 3; ++k) {
          want[k] = std::fmin(want[k], pts[p][k]);
          want[3 + k] = std::fmax(want[3 + k], pts[p][k]);
        }
      }
      BmFreeArea(pts);
      for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(box[k], want[k]) << k;
        EXPECT_EQ(filled[k], s.rngSP[i].boxA[k]) << k;
      }
    }
  }
  // Where only the fetch can tell: a mode or range it refuses, a stretch
  // past the line's points, a line without points.
  double box[6];
  EXPECT_FALSE(mch::ClpPtBox(9, &s, 0, -1, box));
  EXPECT_FALSE(mch::ClpPtBox(1, &s, 3, -1, box));
  EXPECT_FALSE(mch::ClpPtBox(7, &s, 2, 3, box));
  s.rngSP[0].rngEdS.par = kPoints + 5.0;
  EXPECT_FALSE(mch::ClpPtBox(1, &s, 0, -1, box));
  cliptest::FreeLine(&s);
  NSkvnfUnCutRng bare{};
  cliptest::FillLine(&bare, 1, 4.0, kPoints, rs);
  BmFreeArea(bare.linDatSP->pntsSP);
  bare.linDatSP->pntsSP = nullptr;
  EXPECT_FALSE(mch::ClpPtBox(1, &bare, 0, -1, box));
  cliptest::FreeLine(&bare);
}

// The boxes of stretches of a line's points (runs of them under a tree)
// against a loop over the points: equal to the last bit, zeros of either
// sign and repeated values included, for points apart by a whole record
// and for plain arrays, and made again for other points.
TEST_F(RangeClipSearch, PointBoxesAreThoseOfALoopOverThePoints) {
  std::mt19937 rng(7);
  const double values[] = {-0.0, 0.0, 1.5, -1.5, 2.25, 1.0e9, -3.0};
  for (int n : {1, 2, 17, 33, 64, 100, 257, 1000}) {
    std::vector<NSplbfPlyLPnt> ply(static_cast<std::size_t>(n));
    std::vector<double> flat(3 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      std::memset(&ply[i], 0, sizeof ply[i]);
      for (int k = 0; k < 3; ++k) {
        const double v = rng() % 3 == 0 ? values[rng() % 7] : std::ldexp(static_cast<double>(rng() % 2001) - 1000.0, -4);
        ply[i].cpntA[k] = v;
        flat[3 * i + k] = v;
      }
    }
    mch::PtBoxes a{}, b{};
    for (int q = 0; q < 400; ++q) {
      int lo = static_cast<int>(rng() % n), hi = static_cast<int>(rng() % n);
      if (lo > hi) std::swap(lo, hi);
      double want[6] = {1.0e9, 1.0e9, 1.0e9, -1.0e9, -1.0e9, -1.0e9};
      for (int i = lo; i <= hi; ++i) {
        for (int k = 0; k < 3; ++k) {
          want[k] = std::fmin(want[k], ply[i].cpntA[k]);
          want[3 + k] = std::fmax(want[3 + k], ply[i].cpntA[k]);
        }
      }
      double got[2][6];
      for (double* g : got) {
        for (int k = 0; k < 3; ++k) g[k] = 1.0e9, g[3 + k] = -1.0e9;
      }
      ASSERT_TRUE(mch::PtBoxesFold(&a, reinterpret_cast<const char*>(ply[0].cpntA),
                                   sizeof(NSplbfPlyLPnt), n, lo, hi, got[0]));
      ASSERT_TRUE(mch::PtBoxesFold(&b, reinterpret_cast<const char*>(flat.data()),
                                   3 * sizeof(double), n, lo, hi, got[1]));
      for (const double* g : got) {
        EXPECT_EQ(std::memcmp(g, want, sizeof want), 0) << "n " << n << " stretch " << lo << ".." << hi;
      }
      // The same index asked for the other points is made again for them.
      if (q == 200) std::swap(a, b);
    }
    mch::PtBoxesFree(&a);
    mch::PtBoxesFree(&b);
  }
}

// The box of a side through the boxes kept of its line is that of the
// loop over the points NSkvnGetClpPT gives, in every op mode, on a line of
// many points in and out of z.
TEST_F(RangeClipSearch, SideBoxThroughKeptBoxesIsTheBoxOfItsPoints) {
  constexpr int kMany = 600;
  std::vector<NSkvnfScnRng> rs;
  for (int k = 0; k < 4; ++k) {
    NSkvnfScnRng g = cliptest::Range(1, 4.0, 3.0 + 150.0 * k, 140.0 + 150.0 * k);
    g.clpStS.par += 20.5;
    g.clpStS.pntS[0] += 20.5;
    g.clpEdS.par -= 31.25;
    g.clpEdS.pntS[0] -= 31.25;
    g.div = k % 2;
    rs.push_back(g);
  }
  NSkvnfUnCutRng s{};
  cliptest::FillLine(&s, 1, 4.0, kMany, rs);
  for (int p = 0; p < kMany; ++p) s.linDatSP->pntsSP[p][2] = p % 7 == 3 ? -0.0 : std::sin(0.37 * p);
  mch::PtBoxes kept{};
  for (int mode = 1; mode <= 8; ++mode) {
    for (int i = 0; i < 4; ++i) {
      const int second = mode == 7 ? i + 1 : -1;
      if (mode == 7 && i == 3) continue;
      SCOPED_TRACE("mode " + std::to_string(mode) + " range " + std::to_string(i));
      double box[6];
      ASSERT_TRUE(mch::ClpPtBox(mode, &s, i, second, box, &kept, 1));
      int np = 0;
      double(*pts)[3] = nullptr;
      double par[2];
      ASSERT_EQ(NSkvnGetClpPT(mode, &s, i, second, &np, &pts, par), 0);
      double want[6] = {1.0e9, 1.0e9, 1.0e9, -1.0e9, -1.0e9, -1.0e9};
      for (int q = 0; q < np; ++q) {
        for (int k = 0; k < 3; ++k) {
          want[k] = std::fmin(want[k], pts[q][k]);
          want[3 + k] = std::fmax(want[3 + k], pts[q][k]);
        }
      }
      BmFreeArea(pts);
      EXPECT_EQ(std::memcmp(box, want, sizeof want), 0);
    }
  }
  EXPECT_NE(kept.node, nullptr);  // the long stretches went through it
  mch::PtBoxesFree(&kept);
  cliptest::FreeLine(&s);
}

// Whether a stretch of a line runs in order along an axis, from the step
// counts kept with the line's boxes, against a loop over its points: steps
// up, down and flat, points that coincide, coordinates that are not
// numbers; for every axis, for points apart by a whole record, and made
// again for other points.
TEST_F(RangeClipSearch, KeptOrderIsThatOfALoopOverThePoints) {
  std::mt19937 rng(5);
  for (int n : {1, 2, 3, 40, 333}) {
    std::vector<NSplbfPlyLPnt> ply(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      std::memset(&ply[i], 0, sizeof ply[i]);
      for (int k = 0; k < 3; ++k) {
        const int kind = static_cast<int>(rng() % 12);
        const double prev = i > 0 ? ply[i - 1].cpntA[k] : 0.0;
        ply[i].cpntA[k] = kind == 0 ? std::nan("") : kind == 1 ? prev : kind < 4 ? prev - 0.5 : prev + 0.25 * (rng() % 4);
      }
    }
    const char* base = reinterpret_cast<const char*>(ply[0].cpntA);
    mch::PtBoxes x{};
    for (int q = 0; q < 300; ++q) {
      const int ax = static_cast<int>(rng() % 3);
      int a = static_cast<int>(rng() % n), e = static_cast<int>(rng() % n);
      if (a > e) std::swap(a, e);
      bool up = true, down = true;
      for (int i = a + 1; i <= e; ++i) {
        up = up && ply[i].cpntA[ax] >= ply[i - 1].cpntA[ax];
        down = down && ply[i].cpntA[ax] <= ply[i - 1].cpntA[ax];
      }
      bool gotUp = false, gotDown = false;
      ASSERT_TRUE(mch::PtBoxesOrder(&x, base, sizeof(NSplbfPlyLPnt), n, ax, a, e, &gotUp, &gotDown));
      EXPECT_EQ(gotUp, up) << "n " << n << " axis " << ax << " stretch " << a << ".." << e;
      EXPECT_EQ(gotDown, down) << "n " << n << " axis " << ax << " stretch " << a << ".." << e;
      // The boxes of the same points share the record with the counts.
      double b[6] = {1.0e9, 1.0e9, 1.0e9, -1.0e9, -1.0e9, -1.0e9};
      ASSERT_TRUE(mch::PtBoxesFold(&x, base, sizeof(NSplbfPlyLPnt), n, a, e, b));
    }
    // Other points (the same array taken as fewer) are counted anew.
    if (n > 3) {
      for (NSplbfPlyLPnt& p : ply) p.cpntA[0] = 0.0;
      bool up = false, down = false;
      ASSERT_TRUE(mch::PtBoxesOrder(&x, base, sizeof(NSplbfPlyLPnt), n - 1, 0, 0, n - 2, &up, &down));
      EXPECT_TRUE(up && down);
    }
    bool up = false, down = false;
    EXPECT_FALSE(mch::PtBoxesOrder(&x, base, sizeof(NSplbfPlyLPnt), n, 3, 0, n - 1, &up, &down));
    EXPECT_FALSE(mch::PtBoxesOrder(&x, base, sizeof(NSplbfPlyLPnt), n, 0, 0, n, &up, &down));
    mch::PtBoxesFree(&x);
  }
}

// Long ranges on a long line that runs back along itself here and there
// (so that some stretches are out of order) and up and down in z, clipped
// through the bands and the kept boxes of the line, where every side is
// clipped with its points read in place: the clip ranges and boxes are
// those of fetching every side's points and trying every segment on them.
TEST_F(RangeClipSearch, ClipOfLongRangesInPlaceIsTheClipOfTheirFetchedPoints) {
  constexpr int kLine = 2400;
  std::vector<NSkvnfScnRng> rs;
  const double ends[][2] = {{1.5, 3.0},      {4.0, 9.75},      {12.0, 400.5},  {401.0, 402.0},
                            {410.25, 1500.0}, {1510.0, 1530.5}, {1600.0, 2390.0}};
  for (const auto& e : ends) {
    NSkvnfScnRng g = cliptest::Range(1, 2.0, e[0], e[1]);
    g.clip = e[0] > 1000.0 ? 1 : 0;
    rs.push_back(g);
  }
  // Bursts of zigzags across the line at a few places, joined by long
  // runs beside it and along it.
  std::vector<P2> xy;
  for (double at : {30.0, 395.0, 1200.0, 2000.0}) {
    for (int i = 0; i <= 8; ++i) xy.push_back({at + 0.7 * i, i % 2 == 0 ? 0.4 : 3.6});
    xy.push_back({at + 150.0, 2.7});
  }
  xy.push_back({2300.0, 1.3});
  xy.push_back({2399.0, 1.0});
  cliptest::ClipCL cl(xy, 23);
  struct Status {
    int status;
    double r;
  } statuses[] = {{-10, 1.0}, {-40, 0.5}};
  for (const Status& st : statuses) {
    NSkvnxClipStatus = st.status;
    NSkvnfUnCutRng ref{}, fast{};
    cliptest::FillLine(&ref, 1, 2.0, kLine, rs);
    cliptest::FillLine(&fast, 1, 2.0, kLine, rs);
    for (NSkvnfUnCutRng* s : {&ref, &fast}) {
      for (int p = 0; p < kLine; ++p) {
        double* q = s->linDatSP->pntsSP[p];
        if (p % 97 == 50) q[0] -= 30.5;  // a step far back and one forward again
        q[2] = 0.3 * std::sin(0.05 * p);
      }
    }
    const std::vector<Found> want = everySegment(cl.elt, &ref, st.r);
    clp::SegBands bands;
    mch::PtBoxes kept{};
    int n = -1;
    NSkvnfScnRng* c = nullptr;
    ASSERT_EQ(clp::ClpRngCL(&bands, &kept, 1, &cl.elt, &fast, 0, &n, &c), 0);
    ASSERT_EQ(n, static_cast<int>(want.size())) << "status " << st.status;
    EXPECT_GT(n, 10);
    for (int q = 0; q < n; ++q) {
      const Found& w = want[q];
      EXPECT_EQ(c[q].type, w.type) << "#" << q;
      const NSkvnfCLPtInf* e2[2] = {&c[q].clpStS, &c[q].clpEdS};
      for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(e2[e]->no, w.no) << "#" << q;
        EXPECT_EQ(e2[e]->par, w.par[e]) << "#" << q;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(e2[e]->pntS[k], w.pnt[e][k]) << "#" << q;
        EXPECT_GE(e2[e]->clippar, w.seg) << "#" << q;
        EXPECT_LE(e2[e]->clippar, w.seg + 1) << "#" << q;
      }
    }
    if (c != nullptr) BmFreeArea(c);
    for (int i = 0; i < ref.numRng; ++i) {
      EXPECT_EQ(std::memcmp(fast.rngSP[i].boxA, ref.rngSP[i].boxA, sizeof ref.rngSP[i].boxA), 0) << i;
    }
    EXPECT_EQ(std::memcmp(fast.boxA, ref.boxA, sizeof ref.boxA), 0);
    EXPECT_NE(kept.steps, nullptr);  // the long sides took their order from it
    mch::PtBoxesFree(&kept);
    clp::FreeBands(&bands);
    cliptest::FreeLine(&ref);
    cliptest::FreeLine(&fast);
  }
}

// Runs of scan points in order along x (steps of 0 to 1, points that
// coincide, z up and down) clipped by cylinders and spheres of every size
// and place: the shape clip by position finds exactly the ranges of the
// walk over every segment, also when it writes them into one work area
// kept across all the clips (what an earlier clip left there shows
// nowhere); a run out of order is not taken as ordered.
TEST_F(RangeClipSearch, ShapeClipByPositionIsTheWalkOverEverySegment) {
  std::mt19937 rng(11);
  clp::Scratch room;
  auto uni = [&](double a, double b) { return a + (b - a) * static_cast<double>(rng() % 100001) / 100000.0; };
  int compared = 0, found = 0;
  for (int run = 0; run < 60; ++run) {
    const int np = 2 + static_cast<int>(rng() % 300);
    const int sign = run % 2 == 0 ? 1 : -1;
    std::vector<double> flat(3 * static_cast<std::size_t>(np));
    double x = 0.0;
    for (int i = 0; i < np; ++i) {
      const int kind = static_cast<int>(rng() % 10);
      if (i > 0) x += kind == 0 ? 0.0 : kind == 1 ? 5.0e-5 : uni(0.05, 1.0);
      flat[3 * i] = sign * x;
      flat[3 * i + 1] = 2.0;
      flat[3 * i + 2] = kind == 0 && i > 0 ? flat[3 * i - 1] + (rng() % 2 == 0 ? 0.0 : 0.5) : std::sin(0.3 * i);
    }
    auto* pts = reinterpret_cast<double(*)[3]>(flat.data());
    const clp::RunOrder order = clp::OrderOf(np, pts, 0);
    ASSERT_EQ(order.ax, 0);
    ASSERT_EQ(order.dir, sign);
    const double par[2] = {3.0 + uni(0.0, 0.9), 3.0 + (np - 1) - uni(0.0, 0.9)};
    for (int shape = 0; shape < 40; ++shape) {
      const double r = uni(0.05, 4.0);
      const double cx = sign * uni(-3.0, x + 3.0);
      const double c[3] = {cx, 2.0 + uni(-1.2, 1.2) * r, uni(-1.5, 1.5)};
      const double d[3] = {cx + sign * uni(-6.0, 6.0), 2.0 + uni(-3.0, 3.0), uni(-2.0, 2.0)};
      const NSkvnfCylFig cyl{r, {c[0], c[1], c[2]}, {d[0], d[1], d[2]}};
      const NSkvnfSphFig sph{r, {c[0], c[1], c[2]}};
      for (int kind : {NSkvncCylKind, NSkvncSphKind}) {
        const NSkvnfCylFig* cp = kind == NSkvncCylKind ? &cyl : nullptr;
        const NSkvnfSphFig* sp = kind == NSkvncSphKind ? &sph : nullptr;
        int m[3] = {0, 0, 0};
        NSkvnfScnRng* f[3] = {nullptr, nullptr, nullptr};
        const int st0 = NSkvnClpScnCS(np, pts, par, 0, kind, cp, sp, &m[0], &f[0]);
        const int st1 = clp::ClpScnCS(np, pts, par, 0, kind, cp, sp, &m[1], &f[1], order);
        const int st2 =
            clp::ClpScnCS(mch::ArrayRun(np, pts, par), 0, kind, cp, sp, &m[2], &f[2], order, &room);
        ASSERT_EQ(st1, st0) << "run " << run << " shape " << shape;
        ASSERT_EQ(st2, st0) << "run " << run << " shape " << shape;
        ASSERT_EQ(m[1], m[0]) << "run " << run << " shape " << shape;
        ASSERT_EQ(m[2], m[0]) << "run " << run << " shape " << shape;
        for (int q = 0; q < m[0]; ++q) {
          for (int w = 1; w < 3; ++w) {
            EXPECT_EQ(std::memcmp(&f[w][q], &f[0][q], sizeof(NSkvnfScnRng)), 0)
                << "run " << run << " shape " << shape << " range " << q << " form " << w;
          }
        }
        ++compared;
        found += m[0];
        for (NSkvnfScnRng* g : {f[0], f[1]}) {  // f[2] lies in the room
          if (g != nullptr) BmFreeArea(g);
        }
      }
    }
  }
  clp::ScratchFree(&room);
  EXPECT_GT(found, compared / 4);  // most shapes find something
  // Out of order along x: no order is claimed.
  double back[3][3] = {{0.0, 2.0, 0.0}, {1.0, 2.0, 0.0}, {0.5, 2.0, 0.0}};
  EXPECT_EQ(clp::OrderOf(3, back, 0).ax, -1);
  double nan[2][3] = {{0.0, 2.0, 0.0}, {std::nan(""), 2.0, 0.0}};
  EXPECT_EQ(clp::OrderOf(2, nan, 0).ax, -1);
}

}  // namespace

