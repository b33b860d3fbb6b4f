// Boundary-model records and polylines: the arena's blocks, section marks
// on insertion, the base polyline of an edge, reversal with its parameters,
// thinning and the sharing of stations between two polylines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "model/bdmdl_internal.h"
#include "model/nsglb.h"
#include "model/stored_forms_internal.h"
#include "tests/model/bdmdl_support.h"
#include "tests/support/bm_held.h"

namespace {

using bdtest::BdTest;
using bdtest::P3;
using bdtest::Pt;

class BdArena : public BdTest {
 protected:
  unsigned char* Get(int size) {
    void* p = nullptr;
    EXPECT_EQ(NSglbBdMemCtr(&lst_, 1, size, &p), 0) << size;
    return static_cast<unsigned char*>(p);
  }
};

TEST_F(BdArena, AWholeBlockFitsAndOneByteMoreIsRefused) {
  const std::int32_t before = korvan_test::BmHeldNow().areas;
  unsigned char* p = Get(NSGLB_BDBLK);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(lst_.count, 1);
  EXPECT_EQ(p, lst_.first->memory);
  EXPECT_EQ(lst_.first->remaining, 0);
  void* q = reinterpret_cast<void*>(1);
  EXPECT_EQ(NSglbBdMemCtr(&lst_, 1, NSGLB_BDBLK + 1, &q), -2);
  EXPECT_EQ(q, nullptr);
  EXPECT_EQ(korvan_test::BmHeldNow().areas, before + 2);  // record and memory
}

TEST_F(BdArena, ARequestBeyondTheRestOpensABlockAndTheRestStaysUnused) {
  unsigned char* a = Get(NSGLB_BDBLK - 40);
  unsigned char* b = Get(48);
  EXPECT_EQ(lst_.count, 2);
  EXPECT_EQ(b, lst_.first->next->memory);
  EXPECT_EQ(a, lst_.first->memory);
  // A smaller later request does not go back to the old block's rest.
  unsigned char* c = Get(8);
  EXPECT_EQ(c, b + 48);
  EXPECT_EQ(lst_.first->remaining, 40);
}

TEST_F(BdArena, ResetReusesTheBlocksZeroFilledAndFreeReleasesThem) {
  unsigned char* a = Get(NSGLB_BDBLK - 8);
  std::memset(a, 7, 16);
  Get(64);
  ASSERT_EQ(lst_.count, 2);
  ASSERT_EQ(NSglbBdMemCtr(&lst_, 0, 0, nullptr), 0);
  EXPECT_EQ(lst_.current, lst_.first);
  unsigned char* again = Get(16);
  EXPECT_EQ(again, a);
  EXPECT_EQ(again[0], 0);
  // A request that does not fit the first block goes on to the kept second.
  unsigned char* big = Get(NSGLB_BDBLK);
  EXPECT_EQ(big, lst_.first->next->memory);
  EXPECT_EQ(lst_.count, 2);
  ASSERT_EQ(NSglbBdMemCtr(&lst_, 2, 0, nullptr), 0);
  EXPECT_EQ(lst_.count, 0);
  EXPECT_EQ(lst_.first, nullptr);
  // Freeing an empty arena does nothing.
  EXPECT_EQ(NSglbBdMemCtr(&lst_, 2, 0, nullptr), 0);
}

TEST_F(BdArena, PointKindsAndBadKinds) {
  const double x[3] = {1, 2, 3}, v[3] = {0, 0, 1};
  void* p = nullptr;
  ASSERT_EQ(NSglbBdPntCre(&lst_, 1, 2, 1, 4.5, x, v, &p), 0);
  const auto* bp = static_cast<const NSglbfBdPnt*>(p);
  EXPECT_EQ(bp->cretyp, 2);
  EXPECT_EQ(bp->addpos, 1);
  EXPECT_EQ(bp->prm, 4.5);
  EXPECT_EQ(bp->vecA[2], 1.0);
  EXPECT_EQ(bp->prev, nullptr);
  ASSERT_EQ(NSglbBdPntCre(&lst_, 2, 0, 0, 0, x, nullptr, &p), 0);
  EXPECT_EQ(static_cast<const NSglbfBdItpPnt*>(p)->pntA[1], 2.0);
  EXPECT_EQ(NSglbBdPntCre(&lst_, 3, 0, 0, 0, x, v, &p), -2);
  EXPECT_EQ(p, nullptr);
}

// Section marks of a point linked at the head, the tail or between two.
TEST_F(BdArena, SectionMarksOnInsertion) {
  const struct {
    const char* name;
    int addflg;
    int a, b;     // marks of the first and last point of a two-point line
    int want;     // the new point's mark
    int wantA;    // the first point's mark afterwards
    int wantB;    // the last point's mark afterwards
  } cases[] = {
      {"head of a start", 1, 1, 2, 1, 3, 2},
      {"head of an end", 1, 2, 0, 2, 3, 0},
      {"head of an inner", 1, 3, 2, 3, 3, 2},
      {"tail of an inner", 2, 1, 3, 3, 1, 3},
      {"tail of an end", 2, 1, 2, 2, 1, 3},
      {"between start and end", 3, 1, 2, 3, 1, 2},
      {"between end and start", 3, 2, 1, 3, 2, 1},
      {"between two inner", 3, 3, 3, 3, 3, 3},
      {"between out and inner", 3, 0, 3, 0, 0, 3},
  };
  for (const auto& c : cases) {
    NSglbfBdPlyLin* l = Line({Pt{{0, 0, 0}, 0, 1, c.a}, Pt{{1, 0, 0}, 1, 1, c.b}});
    void* p = nullptr;
    const double x[3] = {0.5, 0, 0};
    ASSERT_EQ(NSglbBdPntCre(&lst_, 1, 2, 0, 0.5, x, x, &p), 0);
    static_cast<NSglbfBdPnt*>(p)->outflg = 4;  // overwritten by the rule
    ASSERT_EQ(NSglbBdPntAdd(1, l, c.addflg, l->first, l->last, p), 0) << c.name;
    EXPECT_EQ(static_cast<NSglbfBdPnt*>(p)->outflg, c.want) << c.name;
    const NSglbfBdPnt* a = c.addflg == 1 ? l->first->next : l->first;
    const NSglbfBdPnt* b = c.addflg == 2 ? l->last->prev : l->last;
    EXPECT_EQ(a->outflg, c.wantA) << c.name;
    EXPECT_EQ(b->outflg, c.wantB) << c.name;
    EXPECT_EQ(l->npnt, 3) << c.name;
  }
}

TEST_F(BdArena, InterpolationLinesOnlyRelinkAndBadFlagsAreRefused) {
  NSglbfBdItpLin line{};
  const double x[3] = {0, 0, 0};
  std::vector<NSglbfBdItpPnt*> pts;
  for (int k = 0; k < 3; ++k) {
    void* p = nullptr;
    ASSERT_EQ(NSglbBdPntCre(&lst_, 2, 0, 0, 0, x, nullptr, &p), 0);
    pts.push_back(static_cast<NSglbfBdItpPnt*>(p));
  }
  ASSERT_EQ(NSglbBdPntAdd(2, &line, 2, nullptr, nullptr, pts[0]), 0);
  ASSERT_EQ(NSglbBdPntAdd(2, &line, 1, nullptr, nullptr, pts[1]), 0);
  ASSERT_EQ(NSglbBdPntAdd(2, &line, 3, pts[1], pts[0], pts[2]), 0);
  EXPECT_EQ(line.npt, 3);
  EXPECT_EQ(line.first, pts[1]);
  EXPECT_EQ(pts[1]->next, pts[2]);
  EXPECT_EQ(pts[2]->next, pts[0]);
  EXPECT_EQ(line.last, pts[0]);
  EXPECT_EQ(NSglbBdPntAdd(3, &line, 1, nullptr, nullptr, pts[0]), -2);
  EXPECT_EQ(NSglbBdPntAdd(2, &line, 4, nullptr, nullptr, pts[0]), -2);
  EXPECT_EQ(line.npt, 3);
}

// ---------------------------------------------------------------------------

class BdPolyline : public BdTest {
 protected:
  // An edge polyline of the given points (C library heap, freed at the end).
  PlyLin* Ply(const std::vector<P3>& xs) {
    plin_.assign(xs.size() + 1, PLinData{});
    for (std::size_t i = 0; i < xs.size(); ++i) {
      std::memcpy(plin_[i].pntA, xs[i].data(), sizeof(P3));
      plin_[i].secflg = static_cast<std::uint8_t>(i == 0 ? 1 : (i + 1 == xs.size() ? 2 : 3));
      plin_[i].lsnrmA[2] = 1;
      plin_[i].rsnrmA[1] = -1;
    }
    ply_ = PlyLin{};
    ply_.npnt = static_cast<std::int32_t>(xs.size());
    ply_.plinP = plin_.data();
    ply_.bndid = 77;
    return &ply_;
  }
  std::vector<PLinData> plin_;
  PlyLin ply_{};
};

TEST_F(BdPolyline, TheEdgeKeepsItsLastPointWhenTheLastTwoCoincide) {
  const PlyLin* ply = Ply({{0, 0, 0}, {0.00005, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2.00005, 0, 0}});
  NSglbfBdPlyLin* l = nullptr;
  ASSERT_EQ(NSglbBdPlyChg(&lst_, ply, &l), 0);
  const std::vector<P3> want = {{0, 0, 0}, {1, 0, 0}, {2.00005, 0, 0}};
  EXPECT_EQ(bdtest::Xs(l), want);
  EXPECT_EQ(bdtest::Prms(l), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(bdtest::Kinds(l), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(bdtest::Marks(l), (std::vector<int>{1, 3, 2}));
  // One point, or all points on one spot: refused.
  EXPECT_EQ(NSglbBdPlyChg(&lst_, Ply({{0, 0, 0}, {0, 0, 0.00001}}), &l), -2);
  EXPECT_EQ(l, nullptr);
}

TEST_F(BdPolyline, ASourceModelWithoutTheEdgeGivesTheEdgeMovedAlongItsNormals) {
  const PlyLin* ply = Ply({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  const double tol[2] = {0.01, 0.0002617993877991494};
  NSglbfBdPlyLin* l = nullptr;
  // A model of one face without boundary lines.
  NMdlDat* m = nullptr;
  const NFacDat fac{1, 0, 0, 0, 1, 2, 3};
  const NVtxDat vtx[3] = {{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1}};
  const NBptDat bpt[2] = {};
  const NTrcDat trc{};
  NBlnDat bln{};
  bln.bndid = 5;  // another edge
  bln.sno = 1;
  bln.eno = 2;
  ASSERT_EQ(NSglbNOtDtCre(0, 1, 1, 1, 3, 2, 1, 1, nullptr, nullptr, &fac, vtx, bpt, &trc, &bln,
                          &m),
            0);
  EXPECT_EQ(NSglbBdPlySmp(&lst_, ply, m, 2, 1, 3.0, 0, tol, &l), 10);
  const std::vector<P3> want = {{0, -3, 0}, {1, -3, 0}, {2, -3, 0}};
  EXPECT_EQ(bdtest::Xs(l), want);
  EXPECT_EQ(NSglbBdPlySmp(&lst_, ply, m, 1, 2, 3.0, 0, tol, &l), 10);
  EXPECT_EQ(bdtest::Xs(l)[1], (P3{1, 0, -3}));
  EXPECT_EQ(NSglbBdPlySmp(&lst_, ply, m, 3, 2, 3.0, 0, tol, &l), -2);
  std::free(m);
}

// A source model of one triangle whose boundary line 77 holds the points.
NMdlDat* SourceModel(const std::vector<NBptDat>& bpt) {
  const NFacDat fac{1, 0, 0, 0, 1, 2, 3};
  const NVtxDat vtx[3] = {{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1}};
  const NTrcDat trc{};
  const NBlnDat bln{77, 0, 1, static_cast<std::int32_t>(bpt.size())};
  NMdlDat* m = nullptr;
  EXPECT_EQ(NSglbNOtDtCre(0, 1, 1, 1, 3, static_cast<std::int32_t>(bpt.size()), 1, 1, nullptr,
                          nullptr, &fac, vtx, bpt.data(), &trc, &bln, &m),
            0);
  return m;
}

NBptDat Bpt(const P3& x, int org, int vtx, int no, double prm, int mark = 0) {
  NBptDat b{};
  b.bndid = 77;
  b.orgflg = static_cast<std::uint8_t>(org);
  b.vtxid = vtx;
  b.bptno = no;
  b.prm = prm;
  b.outflg = static_cast<std::uint8_t>(mark);
  std::memcpy(b.xyz, x.data(), sizeof(P3));
  b.nrm[2] = 1.0;
  return b;
}

TEST_F(BdPolyline, OffsetPolylineFromTheModelsBoundaryPoints) {
  const double tol[2] = {0.01, 0.0002617993877991494};
  const PlyLin* ply = Ply({{0, 0, 0}, {4, 0, 0}});
  // Points 1 and 2 share the start vertex; point 5 was added by the trace.
  NMdlDat* m = SourceModel({Bpt({0, 0, 0}, 1, 5, 1, 10, 4), Bpt({0, 0, 0}, 1, 5, 2, 10),
                            Bpt({1, 0, 0}, 1, 0, 3, 11), Bpt({2, 0, 0}, 1, 0, 4, 12),
                            Bpt({2.5, 0, 0}, 0, 0, 5, 12.9), Bpt({4, 0, 0}, 1, 9, 6, 13, 4)});
  NSglbfBdPlyLin* l = nullptr;
  ASSERT_EQ(NSglbBdPlySmp(&lst_, ply, m, 1, 1, 2.0, 0, tol, &l), 0);
  const std::vector<P3> want = {{0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {2.5, 0, 2}, {4, 0, 2}};
  EXPECT_EQ(bdtest::Xs(l), want);
  // The added point's parameter spaced by chord length between 12 and 13.
  const auto prm = bdtest::Prms(l);
  ASSERT_EQ(prm.size(), 5u);
  const std::vector<double> wantPrm = {0, 1, 2, 2.25, 3};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(prm[i], wantPrm[i], 1e-12) << i;
  EXPECT_EQ(bdtest::Kinds(l), (std::vector<int>{1, 1, 1, 2, 1}));
  // A mark that opens and closes at once opens at the first point and
  // closes at the last.
  EXPECT_EQ(l->first->outflg, 1);
  EXPECT_EQ(l->last->outflg, 2);
  // Reversed for the right side.
  ASSERT_EQ(NSglbBdPlySmp(&lst_, ply, m, 2, 1, 2.0, 1, tol, &l), 0);
  const auto rev = bdtest::Prms(l);
  const std::vector<double> wantRev = {0, 0.75, 1, 2, 3};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(rev[i], wantRev[i], 1e-12) << i;
  EXPECT_EQ(bdtest::Xs(l).front(), (P3{4, 0, 2}));
  std::free(m);
}

// A line counts as vertical when every segment runs along z, whatever its
// length.
TEST_F(BdPolyline, VerticalOffsetPolylines) {
  const double tol[2] = {0.01, 0.0002617993877991494};
  const PlyLin* ply = Ply({{0, 0, 0}, {0, 0, 3}});
  const struct {
    const char* name;
    std::vector<NBptDat> pts;
    int want;
  } cases[] = {
      {"short and long vertical segments",
       {Bpt({0, 0, 0}, 1, 0, 1, 0), Bpt({0, 0, 0.5}, 1, 0, 2, 1), Bpt({0, 0, 3}, 1, 0, 3, 2)},
       1},
      {"a slanted segment",
       {Bpt({0, 0, 0}, 1, 0, 1, 0), Bpt({0.5, 0, 1}, 1, 0, 2, 1), Bpt({0.5, 0, 3}, 1, 0, 3, 2)},
       0},
  };
  for (const auto& c : cases) {
    NMdlDat* m = SourceModel(c.pts);
    NSglbfBdPlyLin* l = nullptr;
    EXPECT_EQ(NSglbBdPlySmp(&lst_, ply, m, 1, 3, 0.0, 0, tol, &l), c.want) << c.name;
    std::free(m);
  }
}

TEST_F(BdPolyline, ReversalKeepsWholeParametersOnBoundaryPoints) {
  const struct {
    const char* name;
    std::vector<Pt> in;
    std::vector<double> prm;
    std::vector<int> kind;
  } cases[] = {
      {"inner kind 2",
       {{{0, 0, 0}, 0}, {{1, 0, 0}, 1.0}, {{1.5, 0, 0}, 1.5, 2}, {{3, 0, 0}, 3.0}},
       {0, 1.5, 2, 3},
       {1, 2, 1, 1}},
      {"kind 2 at the end",
       {{{0, 0, 0}, 0}, {{1, 0, 0}, 1.0}, {{1.25, 0, 0}, 1.25, 2}},
       {0.75, 1, 2},
       {2, 1, 1}},
  };
  for (const auto& c : cases) {
    NSglbfBdPlyLin* l = Line(c.in);
    ASSERT_EQ(NSglbBdPlyRvr(&lst_, 1, l), 0) << c.name;
    const auto got = bdtest::Prms(l);
    ASSERT_EQ(got.size(), c.prm.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.prm[i], 1e-12) << c.name;
    EXPECT_EQ(bdtest::Kinds(l), c.kind) << c.name;
    EXPECT_EQ(bdtest::Xs(l).front(), c.in.back().x) << c.name;
    EXPECT_EQ(l->last->next, nullptr);
    EXPECT_EQ(l->first->prev, nullptr);
  }
  EXPECT_EQ(NSglbBdPlyRvr(&lst_, 3, Line(cases[0].in)), -2);
}

TEST_F(BdPolyline, ThinningNeverRemovesTwoBoundaryPoints) {
  // Two coincident kind-1 points, a kind-2 point on a kind-1 point and a
  // kind-2 point at the same parameter as its kind-1 neighbour.
  NSglbfBdPlyLin* l = Line({Pt{{0, 0, 0}, 0}, Pt{{0, 0, 0}, 1}, Pt{{0, 0, 0}, 1.5, 2},
                            Pt{{2, 0, 0}, 2}, Pt{{3, 0, 0}, 2, 2}, Pt{{4, 0, 0}, 3}});
  ASSERT_EQ(NSglbBdPlyDel(l, 1e-9, 1e-9), 0);
  EXPECT_EQ(bdtest::Prms(l), (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(bdtest::Kinds(l), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(l->npnt, 4);
  EXPECT_EQ(NSglbBdPlyDel(l, 0.0, 1e-9), -2);
}

TEST_F(BdPolyline, CopyInsertsStationsAndExtendsTheEnds) {
  NSglbfBdPlyLin* dst = Line({Pt{{0, 0, 0}, 0}, Pt{{10, 0, 0}, 1}, Pt{{20, 0, 0}, 2}});
  const NSglbfBdPlyLin* src =
      Line({Pt{{0, 0, 0}, -0.5, 2}, Pt{{0, 0, 0}, 0.25, 2}, Pt{{0, 0, 0}, 1}, Pt{{0, 0, 0}, 2.5}});
  ASSERT_EQ(NSglbBdPlyCpy(&lst_, src, dst), 0);
  EXPECT_EQ(bdtest::Prms(dst), (std::vector<double>{-0.5, 0, 0.25, 1, 2, 2.5}));
  EXPECT_EQ(bdtest::Kinds(dst), (std::vector<int>{2, 1, 2, 1, 1, 1}));
  const auto xs = bdtest::Xs(dst);
  EXPECT_EQ(xs[0], (P3{0, 0, 0}));    // the first point repeated
  EXPECT_EQ(xs[2], (P3{2.5, 0, 0}));  // by parameter
  EXPECT_EQ(xs[5], (P3{20, 0, 0}));   // the last point repeated
  EXPECT_EQ(dst->first->addpos, 1);
  EXPECT_EQ(dst->last->addpos, 1);
  EXPECT_EQ(dst->first->next->next->addpos, 0);
}

TEST_F(BdPolyline, MergingEvensTheSectionsOrRefusesOtherBoundaries) {
  // Three against five boundary points over a longer range: the shorter
  // line is extended by its last position (status 1).
  NSglbfBdPlyLin* a = Line(std::vector<P3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  NSglbfBdPlyLin* b =
      Line(std::vector<P3>{{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}});
  EXPECT_EQ(NSglbBdPlyMrg(&lst_, a, b), 1);
  EXPECT_EQ(bdtest::Prms(a), (std::vector<double>{0, 1, 2, 3, 4}));
  EXPECT_EQ(bdtest::Xs(a)[4], (P3{2, 0, 0}));
  EXPECT_EQ(a->last->addpos, 1);
  EXPECT_EQ(b->npnt, 5);
  // Fewer than two boundary points: refused.
  NSglbfBdPlyLin* e = Line({Pt{{0, 0, 0}, 0}, Pt{{1, 0, 0}, 0.5, 2}, Pt{{2, 0, 0}, 1, 2}});
  NSglbfBdPlyLin* f = Line({Pt{{0, 1, 0}, 0}, Pt{{2, 1, 0}, 1, 2}});
  EXPECT_EQ(NSglbBdPlyMrg(&lst_, e, f), -6);
  // Same boundary points, inner points of the sections differ.
  NSglbfBdPlyLin* c = Line({Pt{{0, 0, 0}, 0}, Pt{{1, 0, 0}, 0.5, 2}, Pt{{2, 0, 0}, 1},
                            Pt{{4, 0, 0}, 2}});
  NSglbfBdPlyLin* d = Line({Pt{{0, 1, 0}, 0}, Pt{{1, 1, 0}, 1}, Pt{{1.5, 1, 0}, 1.25, 2},
                            Pt{{2, 1, 0}, 1.5, 2}, Pt{{3, 1, 0}, 2}});
  ASSERT_EQ(NSglbBdPlyMrg(&lst_, c, d), 0);
  EXPECT_EQ(c->npnt, d->npnt);
  EXPECT_EQ(bdtest::Prms(c), bdtest::Prms(d));
  EXPECT_EQ(bdtest::Prms(c), (std::vector<double>{0, 0.5, 1, 1.25, 1.5, 2}));
  // The inserted points lie on the receiving line by parameter.
  EXPECT_EQ(bdtest::Xs(c)[3], (P3{2.5, 0, 0}));
  EXPECT_EQ(bdtest::Xs(d)[1], (P3{0.5, 1, 0}));
}

}  // namespace
