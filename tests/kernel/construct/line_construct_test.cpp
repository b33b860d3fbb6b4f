// Lines: construction from a point and a direction, segments over a range,
// and the read-out of a line, checked by evaluating the curves made.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/kernel/construct/construct_test_support.h"

namespace {

using namespace ctest;

class LineTest : public ConstructTest {};

struct InfCase {
  const char* name;
  int dim;
  int flag;
  V3 pnt;
  V3 vec;
  V3 want_pnt;
  V3 want_dir;
  YeLtyp ltyp;
  YeRangeFlag range;
};

TEST_F(LineTest, InfiniteAndHalfInfiniteLinesRunAtUnitSpeed) {
  const InfCase cases[] = {
      {"infinite 3d", 3, 1, {1, 2, 3}, {3, 4, 0}, {1, 2, 3}, {0.6, 0.8, 0}, YINFLIN, YALL},
      {"half 3d", 3, 2, {-1, 0, 5}, {0, 0, -2}, {-1, 0, 5}, {0, 0, -1}, YHINFLIN, YLBND},
      // z of the caller's arrays is ignored for dim 2.
      {"plane curve", 2, 1, {4, 5, 99}, {0, 3, 77}, {4, 5, 0}, {0, 1, 0}, YINFLIN, YALL},
      {"tiny direction", 3, 1, {0, 0, 0}, {1e-12, 0, 0}, {0, 0, 0}, {1, 0, 0}, YINFLIN, YALL},
  };
  const double tol[2] = {1e-6, 1e-4};
  for (const InfCase& c : cases) {
    SCOPED_TRACE(c.name);
    YCrv* line = nullptr;
    ASSERT_EQ(ygln00(c.dim, c.flag, c.pnt.data(), c.vec.data(), tol, &line), 0);
    Keep(line);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->ltyp, c.ltyp);
    EXPECT_EQ(line->box_effect, YNEFFECT);
    EXPECT_EQ(line->crvpriv_p, nullptr);
    EXPECT_EQ(line->prm_range_p->range_flag, c.range);
    EXPECT_EQ(line->prm_range_p->ts, 0.0);
    EXPECT_EQ(line->prm_range_p->te, 0.0);
    const YBcrv* b = line->bcrv_p;
    EXPECT_EQ(b->ctyp, YBLINE);
    EXPECT_EQ(b->dim, c.dim);
    EXPECT_EQ(b->prm_form, YPRMEXP);
    EXPECT_EQ(b->crv_exp_p, nullptr);
    const auto* a = static_cast<const YLinAtr*>(b->attribute_u);
    ExpectNearV(FromPtr(a->pnt), c.want_pnt, 0, "pnt");
    ExpectNearV(FromPtr(a->drc_vec), c.want_dir, 1e-15, "drc_vec");
    // The curve passes through pnt at 0 and moves one unit per unit of t.
    for (double t : {-2.5, 0.0, 1.0, 7.25}) {
      ExpectNearV(At(line, t), Add(c.want_pnt, Scale(t, c.want_dir)), 1e-14, "point");
    }
  }
}

TEST_F(LineTest, InfiniteLineRefusesBadInput) {
  const double p[3] = {0, 0, 0}, v[3] = {1, 0, 0}, tiny[3] = {1e-19, 0, 0};
  const double tol[2] = {1e-6, 1e-4};
  struct Bad {
    const char* name;
    int dim, flag;
    const double* vec;
    int want;
  } cases[] = {
      {"dim 1", 1, 1, v, -1}, {"dim 4", 4, 1, v, -1},       {"flag 0", 3, 0, v, -2},
      {"flag 3", 3, 3, v, -2}, {"zero vector", 3, 1, tiny, -3},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.name);
    YCrv* line = reinterpret_cast<YCrv*>(&line);
    EXPECT_EQ(ygln00(c.dim, c.flag, p, c.vec, tol, &line), c.want);
    EXPECT_EQ(line, nullptr);
  }
}

TEST_F(LineTest, SegmentKeepsItsDirectionAndRange) {
  const double p[3] = {1, 1, 1}, d[3] = {2, 0, 0};
  const double tol[2] = {1e-6, 1e-4};
  YCrv* seg = nullptr;
  ASSERT_EQ(ygln05(3, p, d, 0.0, 1.0, tol, &seg), 0);
  Keep(seg);
  EXPECT_EQ(seg->ltyp, YLSEG);
  EXPECT_EQ(seg->prm_range_p->range_flag, YBND);
  EXPECT_EQ(seg->prm_range_p->ts, 0.0);
  EXPECT_EQ(seg->prm_range_p->te, 1.0);
  const auto* a = static_cast<const YLinAtr*>(seg->bcrv_p->attribute_u);
  EXPECT_EQ(a->drc_vec[0], 2.0);
  ExpectNearV(At(seg, 0.0), {1, 1, 1}, 0, "start");
  ExpectNearV(At(seg, 1.0), {3, 1, 1}, 0, "end");

  // A reversed plane segment: z is 0 whatever the caller's arrays hold.
  const double p2[3] = {5, -1, 42}, d2[3] = {0, -0.5, 42};
  YCrv* seg2 = nullptr;
  ASSERT_EQ(ygln05(2, p2, d2, 4.0, -2.0, tol, &seg2), 0);
  Keep(seg2);
  EXPECT_EQ(seg2->bcrv_p->dim, 2);
  EXPECT_EQ(seg2->prm_range_p->ts, 4.0);
  EXPECT_EQ(seg2->prm_range_p->te, -2.0);
  ExpectNearV(At(seg2, 4.0), {5, -3, 0}, 0, "start");
  ExpectNearV(At(seg2, -2.0), {5, 0, 0}, 0, "end");
}

TEST_F(LineTest, SegmentStatusesAtTheTolerance) {
  const double p[3] = {0, 0, 0}, d[3] = {1, 0, 0};
  const double tol[2] = {0.25, 1e-4};
  YCrv* seg = nullptr;
  // No longer than tol[0]: made, status 1.
  EXPECT_EQ(ygln05(3, p, d, 1.0, 1.25, tol, &seg), 1);
  ASSERT_NE(Keep(seg), nullptr);
  EXPECT_EQ(seg->prm_range_p->te, 1.25);
  YCrv* seg2 = nullptr;
  EXPECT_EQ(ygln05(3, p, d, 1.0, 1.2500001, tol, &seg2), 0);
  ASSERT_NE(Keep(seg2), nullptr);
  YCrv* seg3 = reinterpret_cast<YCrv*>(&seg3);
  EXPECT_EQ(ygln05(3, p, d, 2.0, 2.0, tol, &seg3), -2);
  EXPECT_EQ(seg3, nullptr);
  seg3 = reinterpret_cast<YCrv*>(&seg3);
  EXPECT_EQ(ygln05(1, p, d, 0.0, 1.0, tol, &seg3), -1);
  EXPECT_EQ(seg3, nullptr);
}

TEST_F(LineTest, ReadOutGivesPointAndDirection) {
  const double p[3] = {1, 2, 3}, d[3] = {0.5, 0, 9};
  const double tol[2] = {1e-6, 1e-4};
  YCrv* seg = nullptr;
  ASSERT_EQ(ygln05(2, p, d, 0.0, 1.0, tol, &seg), 0);
  Keep(seg);
  int dim = -1;
  double pnt[3] = {7, 7, 7}, dir[3] = {7, 7, 7};
  EXPECT_EQ(ygln02(seg, &dim, pnt, dir), 0);
  EXPECT_EQ(dim, 2);
  ExpectNearV(FromPtr(pnt), {1, 2, 0}, 0, "pnt");
  ExpectNearV(FromPtr(dir), {0.5, 0, 0}, 0, "dir");

  const double c[3] = {0, 0, 0}, n[3] = {0, 0, 1};
  YCrv* circle = nullptr;
  ASSERT_EQ(ygcl00(3, c, n, 2.0, tol, &circle), 0);
  Keep(circle);
  pnt[0] = dir[0] = 7;
  EXPECT_EQ(ygln02(circle, &dim, pnt, dir), -2);
  EXPECT_EQ(dim, 0);
  ExpectNearV(FromPtr(pnt), {0, 0, 0}, 0, "pnt zeroed");
  ExpectNearV(FromPtr(dir), {0, 0, 0}, 0, "dir zeroed");
  EXPECT_EQ(ygln02(nullptr, &dim, pnt, dir), -1);
}

}  // namespace
