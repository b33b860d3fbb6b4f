// Fitting the ends of curves on a surface to its boundary, on the plane
// with the face 0..10 x 0..6 and a square hole 4..6 x 2..4 (uv = xy).
// Curve ends on border lines get points on them; ends of border lines on
// a curve get points on the curve; points that contradict an end go. The
// expected points follow from the closed form (parameters are distances).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/construct/yconstruct.h"
#include "kernel/trim/ytrim.h"
#include "tests/kernel/trim/trim_test_support.h"

namespace {

using dsctest::Flat;
using dsctest::kTol;
using dsctest::Loop;

class FitTest : public dsctest::TrimSurfaceTest {
 protected:
  void TearDown() override {
    for (YHead* r : results_) EXPECT_EQ(WmFreeCn(r), 0);
    results_.clear();
    dsctest::TrimSurfaceTest::TearDown();
  }
  YSrf* UvPlaneWithHole() {
    YSrf* s = PlaneWithHole();
    s->uv_effect = YEFFECT;
    s->uv_form = YUVCRV;
    return s;
  }
  // A result list with one curve on the surface from (x0, y) to (x1, y),
  // its uv curve alike, and no points.
  YHead* OneCurve(double x0, double x1, double y) {
    YHead* r = WmAllcCnH(YHCS);
    EXPECT_NE(r, nullptr);
    results_.push_back(r);
    YChain* node = WmAllcCnCD(1, r, YCS);
    auto* cs = static_cast<YCsData*>(node->data_p_p);
    const double a[3] = {x0, y, 0}, b[3] = {x1, y, 0};
    EXPECT_EQ(ygln01(3, a, b, kTol, &cs->xyz_crv_p), 0);
    EXPECT_EQ(ygln01(2, a, b, kTol, &cs->uv_crv_p), 0);
    return r;
  }
  std::vector<YHead*> results_;
};

YCsData* First(YHead* r) { return static_cast<YCsData*>(r->common_p[0].start_chain_p->data_p_p); }
std::vector<const YIcbData*> Points(const YCsData* cs) {
  std::vector<const YIcbData*> out;
  const YChain* c = cs->p_on_c_p;
  for (int k = 0; k < cs->npoi_on && c != nullptr; ++k, c = c->next_p)
    out.push_back(static_cast<const YIcbData*>(c->data_p_p));
  return out;
}

struct WantPoint {
  double x;          // where the point lies (y is the curve's)
  int bnd, seg;
  int cends, bends;  // end flags on the curve and on the boundary
  double ct, bt;     // parameters on the curve and on the border line
};

// The line y = 2 from x 0 to 10: its ends lie on the outer left and right
// lines (pass 1); the hole's bottom corners, ends of four hole lines, lie
// on it (pass 2).
TEST_F(FitTest, CurveEndsAndBoundaryEnds) {
  YSrf* s = UvPlaneWithHole();
  YHead* r = OneCurve(0, 10, 2);
  ASSERT_EQ(ywtmfitM7(2, s, nullptr, kTol, &r), 0);
  const auto pts = Points(First(r));
  const WantPoint want[] = {{0, 1, 4, YSON, YOFF, 0, 4},   {10, 1, 2, YEON, YOFF, 10, 2},
                            {4, 2, 1, YOFF, YSON, 4, 0},   {6, 2, 3, YOFF, YEON, 6, 2},
                            {6, 2, 4, YOFF, YSON, 6, 0},   {4, 2, 4, YOFF, YEON, 4, 2}};
  ASSERT_EQ(pts.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    const WantPoint& w = want[k];
    const std::string what = "point " + std::to_string(k);
    EXPECT_EQ(pts[k]->rng_f, YEND);
    EXPECT_NEAR(pts[k]->point_c_p->xyz[0], w.x, 1e-9) << what;
    EXPECT_NEAR(pts[k]->point_b_p->xyz[0], w.x, 1e-9) << what;
    EXPECT_NEAR(pts[k]->point_b_p->xyz[1], 2.0, 1e-9) << what;
    EXPECT_NEAR(pts[k]->point_c_p->uv[0], w.x, 1e-9) << what;
    EXPECT_NEAR(pts[k]->point_b_p->uv[1], 2.0, 1e-9) << what;
    EXPECT_EQ(pts[k]->point_b_p->bnd_n, w.bnd) << what;
    EXPECT_EQ(pts[k]->point_b_p->seg_n, w.seg) << what;
    EXPECT_EQ(pts[k]->point_c_p->ends_flag, w.cends) << what;
    EXPECT_EQ(pts[k]->point_b_p->ends_flag, w.bends) << what;
    EXPECT_NEAR(pts[k]->point_c_p->t_xyz, w.ct, 1e-9) << what;
    EXPECT_NEAR(pts[k]->point_c_p->t_uv, w.ct, 1e-9) << what;
    EXPECT_NEAR(pts[k]->point_b_p->t_xyz, w.bt, 1e-9) << what;
    EXPECT_NEAR(pts[k]->point_b_p->t_uv, w.bt, 1e-9) << what;
  }
  // A second run finds everything fitted.
  ASSERT_EQ(ywtmfitM7(2, s, nullptr, kTol, &r), 0);
  EXPECT_EQ(First(r)->npoi_on, 6);
}

// With the distance tolerance 1e-3: a point flagged as the curve's start
// but far from it goes, and so does a point 5e-4 from the start that is
// not flagged as an end (one within 1e-5 would stay for its uv); the start
// is then fitted.
TEST_F(FitTest, ContradictingPointsAreRemoved) {
  YSrf* s = UvPlaneWithHole();
  YHead* r = OneCurve(0, 3, 3);
  YCsData* cs = First(r);
  struct Bad {
    double x, y;
    YeEndsf f;
  };
  const double tol[2] = {1e-3, 1e-3};
  for (const Bad& b : {Bad{2.0, 3.0, YSON}, Bad{0.0, 3.0005, YOFF}}) {
    YChain* node = WmAllcCnCD(2, cs, YICB);
    auto* icb = static_cast<YIcbData*>(node->data_p_p);
    ASSERT_NE(WmAllcCnDD(YICB, icb, 1), nullptr);
    ASSERT_NE(WmAllcCnDD(YICB, icb, 2), nullptr);
    icb->rng_f = YEND;
    icb->point_c_p->ends_flag = b.f;
    icb->point_b_p->xyz[0] = b.x;
    icb->point_b_p->xyz[1] = b.y;
    icb->point_b_p->bnd_n = 1;
    icb->point_b_p->seg_n = 1;
    ++cs->npoi_on;
  }
  ASSERT_EQ(ywtmfitM7(2, s, nullptr, tol, &r), 0);
  const auto pts = Points(cs);
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_EQ(pts[0]->point_b_p->seg_n, 4);
  EXPECT_EQ(pts[0]->point_c_p->ends_flag, YSON);
  EXPECT_NEAR(pts[0]->point_b_p->t_xyz, 3.0, 1e-9);
}

TEST_F(FitTest, OtherClassesAndInfinitePlanesChangeNothing) {
  YSrf* s = UvPlaneWithHole();
  YHead* r = OneCurve(0, 10, 2);
  EXPECT_EQ(ywtmfitM7(1, s, nullptr, kTol, &r), 0);
  EXPECT_EQ(First(r)->npoi_on, 0);
  s->mtype = YINFPLANE;
  EXPECT_EQ(ywtmfitM7(2, s, nullptr, kTol, &r), 0);
  EXPECT_EQ(First(r)->npoi_on, 0);
  s->mtype = YPLANE;
}

}  // namespace
