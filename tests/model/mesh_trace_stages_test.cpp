// Middle stages of a loop's boundary trace on flat grids (x = u, y = v):
// pole points widened into their vertex row, edge crossings put in with
// chord-length parameters, and the loop gathered with its end marks.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/mesh_trace_internal.h"
#include "tests/model/mesh_walk_support.h"

namespace {

using namespace mwtest;

const double kUvTol[2] = {1e-6, 1e-6};

class TraceStages : public WalkTest {
 protected:
  static int FaceAt(int nu, double x, double y) {
    const int i = static_cast<int>(x), j = static_cast<int>(y);
    const int m = j * nu + i;
    return y - j > x - i ? 2 * m + 1 : 2 * m + 2;
  }
  static std::vector<int> Ids(const NTmpPly& p) {
    std::vector<int> out;
    for (std::int32_t k = 0; k < p.npnt; ++k) out.push_back(p.pntA[k].topid);
    return out;
  }
};

TEST_F(TraceStages, PoleVertexBecomesTheRowBetweenItsNeighbours) {
  // Border v = start collapses (vs 1). The pole point at vertex 3 (column 3)
  // between vertex 9 (column 2, a vertex) and face 9 (column 5, spanning)
  // becomes the bottom row's vertices of columns 2 to 6.
  NMshDat* m = Flat(6, 3);
  m->vs = 1;
  NTmpPly in = Ply();
  in.lopno = 4;
  in.nbnd = 2;
  Add(&in, 5, 9, 1, 1, {1, 1, 0});
  Add(&in, 5, 3, 2, 0, {2, 0, 0});
  Add(&in, 1, 9, 4.7, 0.2, {4.7, 0.2, 0});
  Add(&in, 1, 9, 4.8, 0.3, {4.8, 0.3, 0});
  in.pntA[1].orgflg = 1;
  in.pntA[1].bptno = 42;
  NTmpPly out = Ply();
  ASSERT_EQ(NSglbEPrjPol(page_, m, &in, &out), 0);
  EXPECT_EQ(out.lopno, 4);
  EXPECT_EQ(out.nbnd, 2);
  // The closing point takes the output's first point (vertex 9).
  EXPECT_EQ(Ids(out), (std::vector<int>{9, 2, 3, 4, 5, 6, 9, 9}));
  for (int k = 1; k <= 5; ++k) {
    const NTmpPnt& p = out.pntA[k];
    EXPECT_EQ(p.toptyp, 5);
    EXPECT_EQ(p.uv[0], k);
    EXPECT_EQ(p.uv[1], 0.0);
    EXPECT_EQ(p.xyz[0], k);
    EXPECT_EQ(p.orgflg, k == 1 ? 1 : 0);
    EXPECT_EQ(p.bptno, k == 1 ? 42 : 0);
  }
  EXPECT_EQ(out.pntA[7].toptyp, 5);
  EXPECT_EQ(out.pntA[7].xyz[0], 1.0);
}

TEST_F(TraceStages, PoleVertexBetweenNeighboursOfItsOwnColumnStaysAlone) {
  NMshDat* m = Flat(6, 3);
  m->vs = 1;
  NTmpPly in = Ply();
  Add(&in, 5, 10, 2, 1, {2, 1, 0});  // vertex of column 3, row 2
  Add(&in, 5, 3, 2, 0, {2, 0, 0});
  Add(&in, 3, 10, 2, 0.5, {2, 0.5, 0});  // V edge in column 3: no span along u
  Add(&in, 5, 10, 2, 1, {2, 1, 0});
  NTmpPly out = Ply();
  ASSERT_EQ(NSglbEPrjPol(page_, m, &in, &out), 0);
  EXPECT_EQ(Ids(out), (std::vector<int>{10, 3, 10, 10}));
}

TEST_F(TraceStages, EdgeCrossingsPutInWithChordParameters) {
  // From the upper-left into the lower-right face of cell 1 across its
  // diagonal at (0.45, 0.45), half-way by chord length.
  NMshDat* m = Flat(3, 2);
  NTmpPly in = Ply();
  Add(&in, 1, 1, 0.2, 0.7, {0.2, 0.7, 0});
  Add(&in, 1, 2, 0.7, 0.2, {0.7, 0.2, 0});
  in.pntA[1].prm = 1.0;
  NTmpPly out = Ply();
  ASSERT_EQ(NSglbEPrjPly(page_, m, &in, kUvTol, 1e-4, &out), 0);
  ASSERT_EQ(out.npnt, 3);
  EXPECT_EQ(out.pntA[1].toptyp, 4);
  EXPECT_NEAR(out.pntA[1].xyz[0], 0.45, 1e-9);
  EXPECT_NEAR(out.pntA[1].xyz[1], 0.45, 1e-9);
  EXPECT_NEAR(out.pntA[1].prm, 0.5, 1e-9);
  EXPECT_EQ(out.pntA[2].prm, 1.0);
}

TEST_F(TraceStages, LoopGatheredWithItsFoldedPointsAndEndMarks) {
  NMshDat* m = Flat(4, 4);
  const std::vector<std::array<double, 2>> pts = {{0.5, 0.6}, {3.5, 0.4}, {3.5, 0.4}, {3.4, 3.5},
                                                  {0.6, 3.6}, {0.5, 0.6}};
  NTmpPly in = Ply();
  in.lopno = 1;
  for (const auto& p : pts) Add(&in, 1, FaceAt(4, p[0], p[1]), p[0], p[1], {p[0], p[1], 0});
  for (std::int32_t k = 0; k < in.npnt; ++k) in.pntA[k].prm = k;
  NTmpPly gather = Ply();
  // One point of an earlier loop already gathered.
  Add(&gather, 1, 1, 0.1, 0.2, {0.1, 0.2, 0});
  NGauLst gl{0, 0, nullptr, 0, 0};
  ASSERT_EQ(NSglbEGauPly(page_, m, &in, &gl, kUvTol, &gather), 1);  // the list was made
  ASSERT_EQ(gather.npnt, 7);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(gather.pntA[k + 1].prm, k) << k;
  EXPECT_EQ(gl.ninf, 5);  // the repeated point folded into its record
  EXPECT_EQ(gl.infA[1].same, 1);
  EXPECT_EQ(gather.pntA[1].seflg, 1);
  EXPECT_EQ(gather.pntA[1].seno, 7);
  EXPECT_EQ(gather.pntA[6].seflg, 2);
  EXPECT_EQ(gather.pntA[6].seno, 2);
  // A second loop reuses the list, which is large enough.
  NTmpPly gather2 = Ply();
  ASSERT_EQ(NSglbEGauPly(page_, m, &in, &gl, kUvTol, &gather2), 0);
  EXPECT_EQ(gather2.npnt, 6);
}

TEST_F(TraceStages, LoopTurningTheWrongWayAddsNothing) {
  NMshDat* m = Flat(4, 4);
  const std::vector<std::array<double, 2>> pts = {{0.5, 0.6}, {0.6, 3.6}, {3.4, 3.5}, {3.5, 0.4},
                                                  {0.5, 0.6}};
  NTmpPly in = Ply();
  in.lopno = 1;
  for (const auto& p : pts) Add(&in, 1, FaceAt(4, p[0], p[1]), p[0], p[1], {p[0], p[1], 0});
  NTmpPly gather = Ply();
  NGauLst gl{0, 0, nullptr, 0, 0};
  EXPECT_EQ(NSglbEGauPly(page_, m, &in, &gl, kUvTol, &gather), 1);
  EXPECT_EQ(gather.npnt, 0);
}

}  // namespace
