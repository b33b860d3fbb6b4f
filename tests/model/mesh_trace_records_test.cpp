// Records of a finished boundary trace on a flat grid: the faces passed
// with their entry and exit points, the boundary lines per edge run, and
// the boundary points with the sorted pass-through records.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/bm.h"
#include "model/mesh_trace_internal.h"
#include "tests/model/mesh_walk_support.h"

namespace {

using namespace mwtest;
using Rec3 = std::array<std::int32_t, 3>;

class TraceRecords : public WalkTest {
 protected:
  // Marks the first point of the polyline 1 and the last 2.
  static void Close(NTmpPly* ply) {
    ply->pntA[0].seflg = 1;
    ply->pntA[ply->npnt - 1].seflg = 2;
  }
  std::vector<Rec3> Passed(const NMshDat* m, const NTmpPly& ply) {
    NSglbfTrcLst lst{0, 0, nullptr};
    EXPECT_EQ(NSglbETrFcCre(page_, m, &ply, 1e-6, &lst), 0);
    std::vector<Rec3> out;
    for (std::int32_t i = 0; i < lst.ntrc; ++i) {
      out.push_back({lst.trcA[i].facno, lst.trcA[i].spno, lst.trcA[i].epno});
    }
    return out;
  }
};

TEST_F(TraceRecords, BoundaryInsideOneFaceGivesOneRecord) {
  NMshDat* m = Flat(3, 2);
  NTmpPly ply = Ply();
  // Face 3 is the upper-left triangle of cell 1 (u 1..2, v 0..1).
  for (double t : {0.0, 0.1, 0.2}) Add(&ply, 1, 3, 1.1 + t, 0.7 + t / 2, {1.1 + t, 0.7 + t / 2, 0});
  Close(&ply);
  EXPECT_EQ(Passed(m, ply), (std::vector<Rec3>{{3, 1, 3}}));
}

TEST_F(TraceRecords, DiagonalPointClosesOneFaceAndOpensTheNext) {
  NMshDat* m = Flat(3, 2);
  NTmpPly ply = Ply();
  Add(&ply, 1, 1, 0.2, 0.7, {0.2, 0.7, 0});   // upper-left of cell 1
  Add(&ply, 4, 1, 0.5, 0.5, {0.5, 0.5, 0});   // its diagonal
  Add(&ply, 1, 2, 0.7, 0.2, {0.7, 0.2, 0});   // lower-right
  Add(&ply, 1, 2, 0.8, 0.15, {0.8, 0.15, 0});
  Close(&ply);
  EXPECT_EQ(Passed(m, ply), (std::vector<Rec3>{{1, 1, 2}, {2, 2, 4}}));
}

TEST_F(TraceRecords, ThroughAVertexTheFacesBetweenAreTouched) {
  // Vertex 6 at (1, 1): entered from the lower-left face round it (face 2)
  // and left into the upper-right one (face 9); the faces met counter-
  // clockwise between them (1 and 8) are touched at that point.
  NMshDat* m = Flat(3, 2);
  NTmpPly ply = Ply();
  Add(&ply, 1, 2, 0.7, 0.6, {0.7, 0.6, 0});
  Add(&ply, 5, 6, 1.0, 1.0, {1.0, 1.0, 0});
  Add(&ply, 1, 9, 1.3, 1.4, {1.3, 1.4, 0});
  Close(&ply);
  EXPECT_EQ(Passed(m, ply), (std::vector<Rec3>{{2, 1, 2}, {1, 2, 2}, {8, 2, 2}, {9, 2, 3}}));
}

TEST_F(TraceRecords, LinesFollowTheEdgeRuns) {
  NTmpPly ply = Ply();
  const std::int32_t ids[6] = {5, 5, 6, 6, 7, 7};
  for (int k = 0; k < 6; ++k) Add(&ply, 1, 1, 0, 0, {double(k), 0, 0});
  for (int k = 0; k < 6; ++k) ply.pntA[k].bndid = ids[k];
  Close(&ply);
  ply.nbnd = 3;
  std::int32_t n = -1;
  NBlnDat* bln = nullptr;
  ASSERT_EQ(NSglbEBifCre(page_, &ply, &n, &bln), 0);
  ASSERT_EQ(n, 3);
  const std::int32_t want[3][3] = {{5, 1, 3}, {6, 3, 5}, {7, 5, 6}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bln[i].bndid, want[i][0]) << i;
    EXPECT_EQ(bln[i].sno, want[i][1]) << i;
    EXPECT_EQ(bln[i].eno, want[i][2]) << i;
  }
  BmFreeVseg(bln);
  // Room for two lines only: refused, nothing kept.
  ply.nbnd = 2;
  n = -1;
  bln = reinterpret_cast<NBlnDat*>(0x1);
  EXPECT_EQ(NSglbEBifCre(page_, &ply, &n, &bln), -2);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(bln, nullptr);
}

TEST_F(TraceRecords, PointsAndSortedRecordsWithCrossedFaces) {
  NMshDat* m = Flat(3, 2);
  m->facflg = static_cast<std::uint8_t*>(std::calloc(12, 1));
  NTmpPly ply = Ply();
  for (int k = 0; k < 3; ++k) Add(&ply, 1, 1, 0.1 * k, 0.2, {1.0 + k, 2.0, 3.0});
  Close(&ply);
  ply.pntA[1].prm = 0.5;
  ply.pntA[1].outflg = 3;
  ply.pntA[1].orgflg = 0;
  NTrcDat recs[5] = {{7, 0, 2, 3}, {0, 0, 1, 1}, {2, 0, 2, 2}, {7, 0, 1, 2}, {13, 0, 1, 1}};
  NSglbfTrcLst lst{5, 5, recs};
  std::int32_t nb = -1, nt = -1;
  NBptDat* bpt = nullptr;
  NTrcDat* trc = nullptr;
  ASSERT_EQ(NSglbETrFcSrt(page_, m, &ply, &lst, 0, 0.0, &nb, &bpt, &nt, &trc), 0);
  ASSERT_EQ(nt, 3);  // face 0 and face 13 (beyond 12) dropped
  const Rec3 want[3] = {{2, 2, 2}, {7, 1, 2}, {7, 2, 3}};
  for (int i = 0; i < 3; ++i) EXPECT_EQ((Rec3{trc[i].facno, trc[i].spno, trc[i].epno}), want[i]) << i;
  for (int f = 1; f <= 12; ++f) EXPECT_EQ(m->facflg[f - 1], f == 2 || f == 7 ? 3 : 0) << f;
  ASSERT_EQ(nb, 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(bpt[k].xyz[0], 1.0 + k);
    EXPECT_EQ(bpt[k].nrm[0], 0.0);
    EXPECT_EQ(bpt[k].nrm[2], 0.0);
    EXPECT_EQ(bpt[k].bndid, 77);
    EXPECT_EQ(bpt[k].seflg, k == 0 ? 1 : k == 2 ? 2 : 0);
  }
  EXPECT_EQ(bpt[1].prm, 0.5);
  EXPECT_EQ(bpt[1].outflg, 3);
  EXPECT_EQ(bpt[1].orgflg, 0);
  BmFreeVseg(bpt);
  BmFreeVseg(trc);
}

}  // namespace
