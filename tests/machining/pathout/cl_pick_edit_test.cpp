// CL editing of one LD area: MEN pick feeds turned into LINE or SMOOTH,
// closed CL entered nearest to the end of the CL before them, the pick
// feeds between the CL, and the direction vectors of the element paths.
#include <gtest/gtest.h>

#include <cmath>

#include "machining/pathout/clo_common_internal.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "tests/machining/pathout/ball_tool.h"
#include "tests/machining/pathout/cl_order_fixture.h"

namespace {

using clotest::ClDef;
using clotest::Line;
using clotest::P3;
using clotest::Square;

class ClPickEdit : public clotest::ClOrderTest {
 protected:
  void SetUp() override {
    ClOrderTest::SetUp();
    ball_.Attach(&cal_, 2.0);
    cal_.toolSetSP = &tool_;
    slv_.areTyp = 4;  // GUIDE: ordered by the relation tree
    slv_.pitTyp = 2;
    slv_.cutWay = 1;
    slv_.clArrange = 1;
    slv_.picKnd = 1;
    slv_.picVal1 = 100.0;
    slv_.offRad = 6.0;
    apr_.picfedSP = &pf_;
    NSkvnxPrmSet.aprRetSP = &apr_;
    NSkvnxPrmSet.tarShpSP = &tar_;
    NSkvnxPrmSet.runStsSP = &sts_;
  }
  // Frees the inserted pick feeds (the CL belong to the list) and the list.
  void TearDownPath() {
    for (NSplbfEltPPts* e = hdr_.eltPPtsSP; e != nullptr;) {
      NSplbfEltPPts* n = e->nextSP;
      if (e->movtyp == 4) {
        BmFreeArea(e->pntsSP);
        BmFreeArea(e);
      }
      e = n;
    }
    hdr_ = NSplbfPthPts{};
    FreeList();
  }
  void TearDown() override {
    TearDownPath();
    NSkvnxPrmSet.aprRetSP = nullptr;
    NSkvnxPrmSet.tarShpSP = nullptr;
    NSkvnxPrmSet.runStsSP = nullptr;
    ClOrderTest::TearDown();
  }
  // An open line and, on its right, a closed square entered at its lower
  // left corner; the line ends at (20, 0).
  NSkvnfCLInfHed* Area() {
    NSkvnfCLInfHed* h = List({{1, 0, {}, Line({0, 0, 0}, {20, 0, 0})}, {2, 1, {}, Square(2, 10, -5)}});
    for (int i = 0; i < h->numCL; ++i) {
      h->clInfA[i].clPtrSP->pntdir = 1;  // points in cutting order
      h->clInfA[i].clPtrSP->nextSP = i + 1 < h->numCL ? h->clInfA[i + 1].clPtrSP : nullptr;
    }
    hdr_ = NSplbfPthPts{};
    hdr_.numEltPPts = h->numCL;
    hdr_.eltPPtsSP = h->clInfA[0].clPtrSP;
    return h;
  }
  static P3 At(const double* p) { return {p[0], p[1], p[2]}; }

  pftest::BallTool ball_;
  NScmnfTarShp tar_{};
  NSprmfTool tool_{};
  NSprmfPicFed pf_{};
  NSprmfAprRet apr_{};
  NScmnfRunSts sts_{};
  NSplbfPthPts hdr_{};
};

TEST_F(ClPickEdit, MenBecomesLineOrSmoothWithItsBound) {
  struct Case {
    const char* name;
    int kind;
    int distsel;
    double pkdist;
    int wantKind;
    double wantVal;
  } cases[] = {
      {"MEN without a distance: LINE capped at the offset radius", 11, 0, 0.0, 1, 6.0},
      {"MEN with a value: SMOOTH with the record's distance", 12, 1, 2.5, 2, 2.5},
      {"a distance above the offset radius is capped", 12, 1, 9.0, 2, 6.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slv_.picKnd = static_cast<std::uint8_t>(c.kind);
    slv_.picVal1 = 1000.0;
    pf_.distsel = c.distsel;
    pf_.pkdist = c.pkdist;
    const int iofA[3] = {0, 0, 0};
    ASSERT_EQ(NSkvnEdtCLPic(iofA, &hdr_, Area()), 0);
    EXPECT_EQ(slv_.picKnd, c.wantKind);
    EXPECT_EQ(slv_.picVal1, c.wantVal);
    TearDownPath();
  }
}

// The open line keeps its start; the closed square is entered at its
// corner nearest to the line's end (12, -3), and a pick feed joins the two.
// The tool vector and the output counters are set for the output.
TEST_F(ClPickEdit, ClosedCLEnteredNearTheEndBefore) {
  sts_.eltNum = 7;
  sts_.pntNum = 9;
  const int iofA[3] = {0, 0, 0};
  ASSERT_EQ(NSkvnEdtCLPic(iofA, &hdr_, Area()), 0);
  ASSERT_EQ(hdr_.numEltPPts, 3);
  const NSplbfEltPPts* line = hdr_.eltPPtsSP;
  const NSplbfEltPPts* pf = line->nextSP;
  const NSplbfEltPPts* sq = pf->nextSP;
  EXPECT_EQ(At(line->pntsSP[0].cpntA), P3({0, 0, 0}));
  // The square's nearest point to (20, 0), by a scan of its corners.
  P3 best{};
  double bd = 1e300;
  for (const P3& q : Square(2, 10, -5)) {
    const double d = std::hypot(q[0] - 20, q[1]);
    if (d < bd) {
      bd = d;
      best = q;
    }
  }
  EXPECT_EQ(At(sq->pntsSP[0].cpntA), best);
  EXPECT_EQ(At(sq->pntsSP[sq->numPnt - 1].cpntA), best);
  EXPECT_EQ(pf->movtyp, 4);
  EXPECT_EQ(At(pf->pntsSP[0].cpntA), P3({20, 0, 0}));
  EXPECT_EQ(At(pf->pntsSP[pf->numPnt - 1].cpntA), best);
  EXPECT_EQ(At(hdr_.stPntA), P3({0, 0, 0}));
  EXPECT_EQ(At(hdr_.edPntA), best);
  // Unit start vector of the square from its entry corner.
  EXPECT_NEAR(std::hypot(sq->stVctA[0], sq->stVctA[1]), 1.0, 1e-12);
  EXPECT_EQ(sts_.eltNum, 0);
  EXPECT_EQ(sts_.pntNum, 0);
  EXPECT_EQ(tool_.vecKnd, 5);
  EXPECT_EQ(tool_.vecA[2], 1.0);
}

TEST_F(ClPickEdit, NoPickFeedKindStillSetsTheEnds) {
  slv_.picKnd = 0;
  const int iofA[3] = {0, 0, 0};
  ASSERT_EQ(NSkvnEdtCLPic(iofA, &hdr_, Area()), 0);
  EXPECT_EQ(hdr_.numEltPPts, 2);
  EXPECT_EQ(At(hdr_.edPntA), P3({12, -3, 0}));
  const int bad[3] = {2, 0, 0};
  EXPECT_EQ(NSkvnEdtCLPic(bad, &hdr_, &hed_), -1);
}

// Direction vectors skip points that coincide with the end they start
// from; an element path whose tool centres all coincide keeps 0 vectors.
TEST_F(ClPickEdit, DirectionVectorsOfElementPaths) {
  struct Case {
    const char* name;
    std::vector<P3> pts;
    P3 sv, ev;
  } cases[] = {
      {"plain", {{0, 0, 0}, {3, 4, 0}, {3, 4, 5}}, {0.6, 0.8, 0}, {0, 0, 1}},
      {"coincident neighbours skipped", {{0, 0, 0}, {0, 0, 1e-6}, {0, 2, 0}, {5, 2, 0}, {5, 2, 1e-6}}, {0, 1, 0}, {1, 0, 0}},
      {"all coincident: no direction", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1 + 1e-6}}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnfCLInfHed* h = List({{1, 0, {}, c.pts}});
    NSplbfPthPts p{};
    p.numEltPPts = 1;
    p.eltPPtsSP = h->clInfA[0].clPtrSP;
    ASSERT_EQ(kvnSetseVec(&p), 0);
    const NSplbfEltPPts* e = p.eltPPtsSP;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(e->stVctA[k], c.sv[static_cast<std::size_t>(k)], 1e-6);
      EXPECT_NEAR(e->edVctA[k], c.ev[static_cast<std::size_t>(k)], 1e-6);
      EXPECT_FALSE(std::isnan(e->stVctA[k]) || std::isnan(e->edVctA[k]));
    }
    EXPECT_EQ(At(e->stPntA), c.pts.front());
    EXPECT_EQ(At(e->edPntA), c.pts.back());
    FreeList();
  }
}

}  // namespace
