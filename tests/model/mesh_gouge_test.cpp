// Gouges of a boundary trace on a flat grid whose cells are unit squares
// (x = u, y = v): segment meetings against worked-out cases, grid
// parameters equal to the point's own (x, y), the loop check by its turning
// sense and length, the crossing search and the cutting of gouge loops.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "base/bm.h"
#include "model/mesh_trace_internal.h"
#include "tests/model/mesh_walk_support.h"

namespace {

using namespace mwtest;

const double kTolG[2] = {1e-4, 0.0017453292519943296};

// ---- Segment meetings ----

struct LinCase {
  const char* name;
  V3 a0, a1, b0, b1;
  std::vector<int> kinds;
};

const LinCase kLins[] = {
    {"apart", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {}},
    {"shared_starts", {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1}},
    {"start_on_end", {0, 0, 0}, {1, 0, 0}, {-1, 1, 0}, {0, 0, 0}, {2, 2}},
    {"end_on_start", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 1, 0}, {4, 4}},
    {"start_inside_other", {0.5, 0, 0}, {0.5, 1, 0}, {0, 0, 0}, {1, 0, 0}, {3}},
    {"other_end_inside", {0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 0, 0}, {8}},
    {"crossing", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, {9}},
    {"skew_lines_apart", {0, 0, 0}, {2, 0, 0}, {1, -1, 1}, {1, 1, 1}, {}},
};

class GaugeLin : public ::testing::TestWithParam<LinCase> {};

TEST_P(GaugeLin, KindsOfMeeting) {
  const LinCase& c = GetParam();
  int n = -1, kinds[2] = {-1, -1};
  double x[3];
  ASSERT_EQ(NSglbEGIntLin(c.a0.data(), c.a1.data(), c.b0.data(), c.b1.data(), kTolG, &n, kinds, x), 0);
  ASSERT_EQ(n, static_cast<int>(c.kinds.size()));
  for (int i = 0; i < n; ++i) EXPECT_EQ(kinds[i], c.kinds[i]) << i;
  if (n == 1 && kinds[0] == 9) {
    EXPECT_NEAR(x[0], 1.0, 1e-12);
    EXPECT_NEAR(x[1], 1.0, 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GaugeLin, ::testing::ValuesIn(kLins),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- Chains over a trace ----

class Gouge : public WalkTest {
 protected:
  // Face of a point (x, y) of a Flat grid of nu cells a row.
  static int FaceAt(int nu, double x, double y) {
    const int i = static_cast<int>(x), j = static_cast<int>(y);
    const int m = j * nu + i;
    return y - j > x - i ? 2 * m + 1 : 2 * m + 2;
  }
  // A trace of points inside faces, loop number lopno.
  NTmpPly Trace(int nu, const std::vector<std::array<double, 2>>& pts, int lopno = 1) {
    NTmpPly ply = Ply();
    ply.lopno = lopno;
    for (const auto& p : pts) Add(&ply, 1, FaceAt(nu, p[0], p[1]), p[0], p[1], {p[0], p[1], 0});
    return ply;
  }
  // A chain of one element per point, boxes padded by the tolerance.
  NSglbfGInfLst Chain(const NTmpPly& ply) {
    NSglbfGInfLst lst{0, 0, nullptr, 0, 0};
    const std::int32_t n = ply.npnt;
    lst.infA = static_cast<NSglbfGInf*>(BmCAllocVseg(page_, n * static_cast<std::int32_t>(sizeof(NSglbfGInf))));
    lst.maxinf = lst.ninf = n;
    lst.sno = 1;
    lst.eno = n;
    for (std::int32_t e = 1; e <= n; ++e) {
      NSglbfGInf& g = lst.infA[e - 1];
      g.prev = e - 1;
      g.next = e < n ? e + 1 : 0;
      g.pnt = e;
      const double* a = ply.pntA[e - 1].xyz;
      const double* b = ply.pntA[e < n ? e : e - 1].xyz;
      for (int k = 0; k < 3; ++k) {
        g.box[2 * k] = std::min(a[k], b[k]) - kTolG[0];
        g.box[2 * k + 1] = std::max(a[k], b[k]) + kTolG[0];
      }
    }
    return lst;
  }
  static std::vector<int> Order(const NSglbfGInfLst& lst) {
    std::vector<int> out;
    for (std::int32_t e = lst.sno; e != 0 && out.size() <= static_cast<std::size_t>(lst.ninf);
         e = lst.infA[e - 1].next) {
      out.push_back(e);
    }
    return out;
  }
};

TEST_F(Gouge, GridParameterOfAFlatGridIsThePointItself) {
  NMshDat* m = Flat(3, 2);
  struct P {
    int typ, id;
    double x, y;
  };
  // Vertex 6 at (1, 1); U edge 5 in row 1 from (1, 1); V edge from vertex 2
  // up; diagonal of cell 4 (column 0, row 1); an upper and a lower face;
  // a point on a face's corner snaps to it.
  const P cases[] = {{5, 6, 1, 1},        {2, 5, 1.25, 1},  {3, 2, 1, 0.75},   {4, 4, 0.4, 1.4},
                     {1, 3, 1.2, 0.7},    {1, 4, 1.7, 0.2}, {1, 12, 2.6, 1.3}, {1, 11, 2.0, 1.0}};
  for (const P& c : cases) {
    NTmpPnt p{};
    p.toptyp = static_cast<std::uint8_t>(c.typ);
    p.topid = c.id;
    p.xyz[0] = c.x;
    p.xyz[1] = c.y;
    double g[2];
    ASSERT_EQ(NSglbEPtMhPrm(m, &p, g), 0) << c.typ << " " << c.id;
    EXPECT_NEAR(g[0], c.x, 1e-12) << c.typ << " " << c.id;
    EXPECT_NEAR(g[1], c.y, 1e-12) << c.typ << " " << c.id;
  }
  NTmpPnt bad{};
  bad.toptyp = 6;
  double g[2];
  EXPECT_EQ(NSglbEPtMhPrm(m, &bad, g), -4);
}

TEST_F(Gouge, LoopCheckByTurningSenseAndLength) {
  NMshDat* m = Flat(4, 4);
  const std::vector<std::array<double, 2>> ccw = {{0.5, 0.6}, {3.5, 0.4}, {3.4, 3.5}, {0.6, 3.6}, {0.5, 0.6}};
  std::vector<std::array<double, 2>> cw(ccw.rbegin(), ccw.rend());
  NTmpPly a = Trace(4, ccw, 1);
  NTmpPly b = Trace(4, cw, 1);
  NTmpPly c = Trace(4, ccw, 2);
  NTmpPly d = Trace(4, cw, 2);
  NSglbfGInfLst la = Chain(a);
  EXPECT_EQ(NSglbEChkBdLp(m, &a, &la, kTolG), 0);
  NSglbfGInfLst lb = Chain(b), lc = Chain(c), ld = Chain(d);
  EXPECT_EQ(NSglbEChkBdLp(m, &b, &lb, kTolG), 1);
  EXPECT_EQ(NSglbEChkBdLp(m, &c, &lc, kTolG), 1);
  EXPECT_EQ(NSglbEChkBdLp(m, &d, &ld, kTolG), 0);
  // Shorter than four times the distance tolerance.
  const double big[2] = {10.0, kTolG[1]};
  EXPECT_EQ(NSglbEChkBdLp(m, &a, &la, big), 1);
}

TEST_F(Gouge, InsertionLinksAndGrows) {
  NSglbfGInfLst lst{0, 0, nullptr, 0, 0};
  std::int32_t no = 0;
  NSglbfGInf* e = nullptr;
  // The first element of an empty list.
  lst.infA = static_cast<NSglbfGInf*>(BmCAllocVseg(page_, 2 * static_cast<std::int32_t>(sizeof(NSglbfGInf))));
  lst.maxinf = 2;
  lst.ninf = 1;
  lst.sno = lst.eno = 1;
  EXPECT_EQ(NSglbEGInfReg(page_, &lst, 1, 1, &no, &e), 0);  // after 1: 1 2
  EXPECT_EQ(no, 2);
  EXPECT_EQ(lst.eno, 2);
  EXPECT_EQ(NSglbEGInfReg(page_, &lst, 1, 0, &no, &e), 1);  // before 1, grown: 3 1 2
  EXPECT_EQ(no, 3);
  EXPECT_EQ(lst.maxinf, 102);
  EXPECT_EQ(lst.sno, 3);
  EXPECT_EQ(NSglbEGInfReg(page_, &lst, 2, 0, &no, &e), 0);  // before 2: 3 1 4 2
  EXPECT_EQ(Order(lst), (std::vector<int>{3, 1, 4, 2}));
  for (int k : {1, 2, 3, 4}) {
    const NSglbfGInf& g = lst.infA[k - 1];
    if (g.next != 0) {
      EXPECT_EQ(lst.infA[g.next - 1].prev, k);
    }
  }
}

TEST_F(Gouge, CrossingInOneFaceIsCutOut) {
  // Four points in the upper-left face of the single cell: segments 1 and 3
  // cross; the crossing is put in twice as partners. The loop between them
  // (through points 2 and 3) is the longest run and turns counter-clockwise,
  // so it is what stays: the two tails over the chain's ends go.
  NMshDat* m = Flat(1, 1);
  NTmpPly ply = Trace(1, {{0.1, 0.5}, {0.4, 0.9}, {0.1, 0.9}, {0.35, 0.5}});
  for (int k = 0; k < 4; ++k) ply.pntA[k].prm = k;
  NSglbfGInfLst lst = Chain(ply);
  // One group of the elements that start segments (the last starts none).
  NSglbfGGrp grp{1, 4, 0};
  double gbox[1][6] = {{0, 1, 0, 1, -1, 1}};
  ASSERT_EQ(NSglbEGIntPly(page_, m, &ply, &lst, kTolG, 1, &grp, gbox), 0);
  ASSERT_EQ(ply.npnt, 6);
  // Closed form: (0.1, 0.5) + t (0.3, 0.4) meets (0.1, 0.9) + s (0.25, -0.4)
  // at t = 0.25 / 0.55.
  const double t = 0.25 / 0.55;
  for (int k : {4, 5}) {
    EXPECT_NEAR(ply.pntA[k].xyz[0], 0.1 + 0.3 * t, 1e-12);
    EXPECT_NEAR(ply.pntA[k].xyz[1], 0.5 + 0.4 * t, 1e-12);
    EXPECT_EQ(ply.pntA[k].outflg, 5);
    EXPECT_EQ(ply.pntA[k].toptyp, 1);
    EXPECT_EQ(ply.pntA[k].topid, 1);
  }
  EXPECT_NEAR(ply.pntA[4].prm, t, 1e-12);             // along segment 1 (parameters 0 to 1)
  EXPECT_NEAR(ply.pntA[5].prm, 2.0 + (1 - t), 1e-12);  // along segment 3 (2 to 3)
  EXPECT_EQ(Order(lst), (std::vector<int>{1, 5, 2, 3, 6, 4}));
  EXPECT_EQ(lst.infA[4].dup, 6);
  EXPECT_EQ(lst.infA[5].dup, 5);
  EXPECT_EQ(NSglbEGDelPly(page_, m, &ply, &lst, kTolG), 0);
  EXPECT_EQ(Order(lst), (std::vector<int>{5, 2, 3, 6}));
  EXPECT_EQ(lst.infA[4].dup, 0);
  EXPECT_EQ(lst.infA[5].dup, 0);
  // As an inner loop (which must turn clockwise) it is refused.
  ply.lopno = 2;
  EXPECT_EQ(NSglbEChkBdLp(m, &ply, &lst, kTolG), 1);
}

TEST_F(Gouge, EarOfALargeLoopIsCutAndTheLoopKept) {
  // A counter-clockwise loop with an ear whose two ends are partners
  // (elements 3 and 6 at the same place): the ear goes, the loop stays.
  NMshDat* m = Flat(6, 6);
  NTmpPly ply = Trace(6, {{0.5, 0.6}, {3.0, 0.4}, {5.5, 0.5}, {5.9, 2.0}, {5.7, 0.55},
                          {5.5, 0.5}, {5.4, 5.5}, {0.6, 5.6}, {0.5, 0.6}});
  NSglbfGInfLst lst = Chain(ply);
  lst.infA[2].dup = 6;
  lst.infA[5].dup = 3;
  ASSERT_EQ(NSglbEGDelPly(page_, m, &ply, &lst, kTolG), 0);
  EXPECT_EQ(Order(lst), (std::vector<int>{1, 2, 3, 7, 8, 9}));
  EXPECT_EQ(lst.infA[2].dup, 0);
}

TEST_F(Gouge, GougeOverTheChainsEndMovesItsStartAndEnd) {
  // Partners 2 and 8 with the longest run between them (3 .. 8): the walk
  // meets 8 first, and its partner 2 lies over the chain's end, so the part
  // 9, 1 goes; 2 becomes the start and 8 the end.
  NMshDat* m = Flat(6, 6);
  NTmpPly ply = Trace(6, {{0.3, 0.3}, {0.6, 0.6}, {3.0, 0.4}, {5.5, 0.5}, {5.4, 5.5},
                          {0.6, 5.6}, {0.55, 3.0}, {0.6, 0.6}, {0.2, 0.5}});
  NSglbfGInfLst lst = Chain(ply);
  lst.infA[1].dup = 8;
  lst.infA[7].dup = 2;
  ASSERT_EQ(NSglbEGDelPly(page_, m, &ply, &lst, kTolG), 0);
  EXPECT_EQ(Order(lst), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(lst.sno, 2);
  EXPECT_EQ(lst.eno, 8);
  EXPECT_EQ(lst.infA[1].dup, 0);
  EXPECT_EQ(lst.infA[7].dup, 0);
}

TEST_F(Gouge, TooFewElementsLeftIsNothingUsable) {
  NMshDat* m = Flat(6, 6);
  NTmpPly ply = Trace(6, {{0.5, 0.5}, {3.0, 0.5}, {3.1, 0.7}, {3.0, 0.5}, {5.5, 0.5}});
  NSglbfGInfLst lst = Chain(ply);
  lst.infA[1].dup = 4;
  lst.infA[3].dup = 2;
  EXPECT_EQ(NSglbEGDelPly(page_, m, &ply, &lst, kTolG), 1);
  EXPECT_EQ(Order(lst), (std::vector<int>{1, 2, 5}));
}

TEST_F(Gouge, CutBetweenVerticesOfOneColumnPutsInTheVerticesBetween) {
  // Partners on vertices 6 (column 0, row 1) and 21 (column 0, row 4): the
  // ear between them goes and the vertices of rows 2 and 3 of that column
  // are put in between, in order.
  NMshDat* m = Flat(4, 4);
  NTmpPly ply = Ply();
  ply.lopno = 2;
  Add(&ply, 1, FaceAt(4, 2, 2.2), 2, 2.2, {2, 2.2, 0});
  Add(&ply, 5, 6, 0, 1, {0, 1, 0});
  Add(&ply, 1, FaceAt(4, 0.5, 2.6), 0.5, 2.6, {0.5, 2.6, 0});
  Add(&ply, 5, 21, 0, 4, {0, 4, 0});
  for (const auto& p : std::vector<std::array<double, 2>>{{2, 3.5}, {3.5, 3.5}, {3.5, 0.5}, {2, 0.5}}) {
    Add(&ply, 1, FaceAt(4, p[0], p[1]), p[0], p[1], {p[0], p[1], 0});
  }
  NSglbfGInfLst lst = Chain(ply);
  lst.infA[1].dup = 4;
  lst.infA[3].dup = 2;
  ASSERT_EQ(NSglbEGDelPly(page_, m, &ply, &lst, kTolG), 0);
  EXPECT_EQ(Order(lst), (std::vector<int>{1, 2, 9, 10, 4, 5, 6, 7, 8}));
  ASSERT_EQ(ply.npnt, 10);
  for (int k : {8, 9}) {
    const NTmpPnt& p = ply.pntA[k];
    EXPECT_EQ(p.toptyp, 5);
    EXPECT_EQ(p.topid, k == 8 ? 11 : 16);
    EXPECT_EQ(p.uv[0], 0.0);
    EXPECT_EQ(p.uv[1], k == 8 ? 2.0 : 3.0);
    EXPECT_EQ(p.xyz[1], k == 8 ? 2.0 : 3.0);
    EXPECT_EQ(lst.infA[k].pnt, k + 1);
  }
}

}  // namespace
