// Section marks of the boundary-edge polylines in a run that keeps outer
// edges: an edge wholly on a kept loop is marked 1, 3, ..., 3, 2; an edge
// partly on one has its section ends among its points, marked 1 and 2, the
// points between them 3.
#include <gtest/gtest.h>

#include <cmath>

#include "base/bm.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "model/nsglb.h"
#include "model/nsiof.h"
#include "model/outer_edge_internal.h"
#include "tests/model/edge_polyline_support.h"

namespace {

using namespace eptest;

class SectionMarks : public EdgeStoreTest {
 protected:
  void TearDown() override {
    if (edg_ != nullptr) {
      EXPECT_EQ(NSglbFreOutEdg(edg_), 0);
    }
    EdgeStoreTest::TearDown();
  }
  // A kept record of one loop with one entry of edge bnd over [f0, f1] of
  // its parameter range; the range of the whole edge into *s, *e.
  void Keep(std::int32_t bnd, double f0, double f1, double* s, double* e) {
    NSentRec* top = nullptr;
    NSentRec* geo = nullptr;
    ASSERT_EQ(NSapiGetTop(bnd, &top), 0);
    ASSERT_EQ(NSapiGetGeo(static_cast<NSapiTopBnd*>(top->atrP)->idc, 1, &geo), 0);
    YCrv* c = nullptr;
    ASSERT_EQ(NSiofChgCrvSY(geo, mtest::kTol, &c), 0);
    NSapiWkFree01(1, &top);
    NSapiWkFree01(1, &geo);
    *s = c->prm_range_p->ts;
    *e = c->prm_range_p->te;
    c->prm_range_p->range_flag = YBND;
    c->prm_range_p->ts = *s + f0 * (*e - *s);
    c->prm_range_p->te = *s + f1 * (*e - *s);
    edg_ = static_cast<NSglbfOutEdg*>(BmCAllocAry(1, 1, sizeof(NSglbfOutEdg)));
    edg_->nLop = 1;
    edg_->lops = static_cast<NSglbfOutLop*>(BmCAllocAry(1, 1, sizeof(NSglbfOutLop)));
    edg_->lops[0].nBnd = 1;
    edg_->lops[0].bnds = static_cast<NSglbfOutBnd*>(BmCAllocAry(1, 1, sizeof(NSglbfOutBnd)));
    edg_->lops[0].bnds[0].bndId = bnd;
    edg_->lops[0].bnds[0].crv = c;
  }
  NSglbfOutEdg* edg_ = nullptr;
};

TEST_F(SectionMarks, EdgeWhollyOnTheOuterEdge) {
  Model m;
  OpenHalfCyl(&m);
  const std::int32_t bnd = m.edges.at("floor").bnd;
  double s = 0.0, e = 0.0;
  Keep(bnd, 0.0, 1.0, &s, &e);
  Ply ply;
  OuterEdgeRun outer(edg_);
  ASSERT_EQ(NSglbMdlBndLn(bnd, 1, 0.0, kChk, kDst, mtest::kTol, &ply.h), 0);
  ASSERT_GT(ply.h.npnt, 2);
  for (std::int32_t i = 0; i < ply.h.npnt; ++i) {
    const int want = i == 0 ? 1 : i == ply.h.npnt - 1 ? 2 : 3;
    EXPECT_EQ(ply.h.plinP[i].secflg, want) << i;
  }
}

TEST_F(SectionMarks, EdgePartlyOnTheOuterEdge) {
  Model m;
  OpenHalfCyl(&m);
  const std::int32_t bnd = m.edges.at("floor").bnd;
  double s = 0.0, e = 0.0;
  Keep(bnd, 0.25, 0.75, &s, &e);
  Ply ply;
  OuterEdgeRun outer(edg_);
  ASSERT_EQ(NSglbMdlBndLn(bnd, 1, 0.0, kChk, kDst, mtest::kTol, &ply.h), 0);
  const double a = s + 0.25 * (e - s), b = s + 0.75 * (e - s);
  int starts = 0, ends = 0;
  for (std::int32_t i = 0; i < ply.h.npnt; ++i) {
    const PLinData& p = ply.h.plinP[i];
    if (std::fabs(p.prm - a) <= 0.001) {
      EXPECT_EQ(p.secflg, 1) << i;
      ++starts;
    } else if (std::fabs(p.prm - b) <= 0.001) {
      EXPECT_EQ(p.secflg, 2) << i;
      ++ends;
    } else {
      EXPECT_EQ(p.secflg, p.prm > a && p.prm < b ? 3 : 0) << i;
    }
  }
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
}

}  // namespace
