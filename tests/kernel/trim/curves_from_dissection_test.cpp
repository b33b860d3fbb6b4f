// Curves on the surface from a dissection: the stretches of the line y = 3
// across the plane with a square hole (x 0..4 and 6..10) become two
// curves whose ends and boundary points are checked against the closed
// form; the whole-area dissection hands its two sets over directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"
#include "tests/kernel/trim/trim_test_support.h"

namespace {

using dsctest::Flat;
using dsctest::kTol;
using dsctest::Loop;

class CurvesTest : public dsctest::TrimSurfaceTest {
 protected:
  void TearDown() override {
    for (YHead* r : results_) EXPECT_EQ(WmFreeCn(r), 0);
    for (YDscHead* h : heads_) EXPECT_EQ(ydscLdl(h), 0);
    for (YGpaHead* g : gpas_) EXPECT_EQ(ygpaLdl(g), 0);
    results_.clear();
    heads_.clear();
    gpas_.clear();
    dsctest::TrimSurfaceTest::TearDown();
  }
  // The crossings of y = 3 with the plane with a hole, grouped, with the
  // triggers the face gives (set by hand: start, end, start, end).
  YDscHead* LineAcross(YSrf** srf) {
    YSrf* s = PlaneWithHole();
    *srf = s;
    YGpaHead* gpa = nullptr;
    EXPECT_EQ(ygpaJ0(s, 0, 0, 0, kTol, &gpa), 0);
    gpas_.push_back(gpa);
    const double ptol[2] = {1e-6, 1e-6};
    YDscHead* h = nullptr;
    EXPECT_EQ(ydscJ00(s, gpa, Line(3, -1, 3, 11, 3), Line(2, -1, 3, 11, 3), kTol, ptol, &h), 0);
    heads_.push_back(h);
    EXPECT_EQ(ydscK04(h, kTol), 0);
    const int trig[6] = {0, 1, 2, 1, 2, 0};
    YDscSet* st = h->set_p;
    for (int k = 0; k < h->set_num && k < 6; ++k, st = st->next_p) st->detect_trig = trig[k];
    return h;
  }
  std::vector<YHead*> results_;
  std::vector<YDscHead*> heads_;
  std::vector<YGpaHead*> gpas_;
};

std::vector<const YCsData*> Curves(const YHead* r) {
  std::vector<const YCsData*> out;
  const YChain* c = r->common_p[0].start_chain_p;
  for (int k = 0; k < r->common_p[0].num_data; ++k, c = c->next_p)
    out.push_back(static_cast<const YCsData*>(c->data_p_p));
  return out;
}
std::vector<const YIcbData*> Points(const YCsData* cs) {
  std::vector<const YIcbData*> out;
  const YChain* c = cs->p_on_c_p;
  for (int k = 0; k < cs->npoi_on && c != nullptr; ++k, c = c->next_p)
    out.push_back(static_cast<const YIcbData*>(c->data_p_p));
  return out;
}

TEST_F(CurvesTest, StretchesOfALineAcrossAPlaneWithAHole) {
  for (int pc = 0; pc <= 1; ++pc) {
    YSrf* s = nullptr;
    YDscHead* h = LineAcross(&s);
    ASSERT_EQ(h->set_num, 6);
    YHead* r = nullptr;
    ASSERT_EQ(ywconsfJ0(s, h, pc, kTol, &r), 0);
    ASSERT_NE(r, nullptr);
    results_.push_back(r);
    const auto curves = Curves(r);
    ASSERT_EQ(curves.size(), 2u);
    const double ends[2][2] = {{0, 4}, {6, 10}};
    const int segs[2][2] = {{4, 1}, {3, 2}};
    for (int c = 0; c < 2; ++c) {
      const std::string what = "pc " + std::to_string(pc) + " curve " + std::to_string(c);
      double p0[3], p1[3];
      ASSERT_EQ(yvtp00(curves[c]->xyz_crv_p, 0, p0), 0);
      ASSERT_EQ(yvtp00(curves[c]->xyz_crv_p, 1, p1), 0);
      EXPECT_NEAR(p0[0], ends[c][0], 1e-9) << what;
      EXPECT_NEAR(p1[0], ends[c][1], 1e-9) << what;
      EXPECT_NEAR(p0[1], 3.0, 1e-9) << what;
      EXPECT_EQ(curves[c]->uv_crv_p != nullptr, pc == 1) << what;
      const auto pts = Points(curves[c]);
      ASSERT_EQ(pts.size(), 2u) << what;
      for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(pts[e]->rng_f, YEND);
        EXPECT_NEAR(pts[e]->point_c_p->xyz[0], ends[c][e], 1e-9) << what;
        EXPECT_NEAR(pts[e]->point_b_p->xyz[0], ends[c][e], 1e-9) << what;
        EXPECT_NEAR(pts[e]->point_c_p->t_xyz, ends[c][e] + 1, 1e-9) << what;
        EXPECT_NEAR(pts[e]->point_c_p->uv[0], ends[c][e], 1e-9) << what;
        EXPECT_EQ(pts[e]->point_b_p->bnd_n, c == 0 ? (e == 0 ? 1 : 2) : (e == 0 ? 2 : 1)) << what;
        EXPECT_EQ(pts[e]->point_b_p->seg_n, segs[c][e]) << what;
      }
    }
  }
}

// Pairing: a later start replaces a pending one; a second end finds no
// start; a start and an end at one parameter make no stretch.
TEST_F(CurvesTest, PairingOfStartsAndEnds) {
  struct Case {
    const char* name;
    int trig[6];
    int curves;
  };
  const Case cases[] = {{"two ends after one start", {0, 1, 2, 0, 2, 0}, 1},
                        {"two starts before one end", {0, 1, 1, 0, 2, 0}, 1},
                        {"no triggers", {0, 0, 0, 0, 0, 0}, 0}};
  for (const Case& c : cases) {
    YSrf* s = nullptr;
    YDscHead* h = LineAcross(&s);
    YDscSet* st = h->set_p;
    for (int k = 0; k < 6; ++k, st = st->next_p) st->detect_trig = c.trig[k];
    YHead* r = nullptr;
    const int res = ywconsfJ0(s, h, 0, kTol, &r);
    if (r != nullptr) results_.push_back(r);
    EXPECT_EQ(res, c.curves > 0 ? 0 : 1) << c.name;
    EXPECT_EQ(r != nullptr ? static_cast<int>(Curves(r).size()) : 0, c.curves) << c.name;
  }
  // Start and end at one parameter: no stretch; the start then pairs with
  // the next end.
  YSrf* s = nullptr;
  YDscHead* h = LineAcross(&s);
  YDscSet* st = h->set_p->next_p;
  st->next_p->cs3prm = st->cs3prm + 1e-9;
  YHead* r = nullptr;
  ASSERT_EQ(ywconsfJ0(s, h, 0, kTol, &r), 0);
  results_.push_back(r);
  const auto curves = Curves(r);
  ASSERT_EQ(curves.size(), 1u);
  double p1[3];
  ASSERT_EQ(yvtp00(curves[0]->xyz_crv_p, 1, p1), 0);
  EXPECT_NEAR(p1[0], 10.0, 1e-9);
  YHead* none = nullptr;
  EXPECT_EQ(ywconsfJ0(s, h, 2, kTol, &none), -2);
  const double bad[2] = {0.0, 1e-6};
  EXPECT_EQ(ywconsfJ0(s, h, 0, bad, &none), -31);
  EXPECT_EQ(ywconsfJ0(s, nullptr, 0, kTol, &none), 1);
  EXPECT_EQ(ywconsfJ01(s, kTol, nullptr), 0);
}

// The two sets of the whole-area dissection go straight to the maker; a
// point loop at the curve's start adds a point of its own.
TEST_F(CurvesTest, WholeAreaSetsAndAPointBoundary) {
  YSrf* s = Bordered();
  YCrv* c3 = Line(3, 1, 0, 1, 3);
  YCrv* c2 = Line(2, 1, 0, 1, 3);
  YDscHead* h = nullptr;
  ASSERT_EQ(ydscJ3(s, c3, c2, 0, 1.0, kTol, &h), 0);
  heads_.push_back(h);
  YHead* r = WmAllcCnH(YHCS);
  ASSERT_NE(r, nullptr);
  results_.push_back(r);
  ASSERT_EQ(ywconsfJ5(s, r, c3, c2, 1, h->set_p, h->set_p->next_p, kTol), 0);
  auto curves = Curves(r);
  ASSERT_EQ(curves.size(), 1u);
  ASSERT_NE(curves[0]->uv_crv_p, nullptr);
  auto pts = Points(curves[0]);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_EQ(pts[0]->point_b_p->seg_n, 1);
  EXPECT_EQ(pts[1]->point_b_p->seg_n, 3);
  EXPECT_EQ(pts[0]->point_c_p->ends_flag, YSON);
  EXPECT_EQ(pts[1]->point_c_p->ends_flag, YEON);
  EXPECT_EQ(ywconsfJ5(s, r, c3, c2, 1, nullptr, h->set_p, kTol), 1);
  EXPECT_EQ(ywconsfJ5(s, nullptr, c3, c2, 1, h->set_p, h->set_p, kTol), -1);

  // A point loop at (1, 3), the end of the curve: one more point.
  YSrf* p = Plane();
  SetLoops(p, {Loop{{Flat(0, 0, 4, 0), Flat(4, 0, 4, 3), Flat(4, 3, 0, 3), Flat(0, 3, 0, 0)}, {}},
               Loop{{}, {1, 3, 0}}});
  p->cbnd_p->next_p->sgm_p->uv_p->x = 1.0;
  p->cbnd_p->next_p->sgm_p->uv_p->y = 3.0;
  YHead* r2 = WmAllcCnH(YHCS);
  results_.push_back(r2);
  ASSERT_EQ(ywconsfJ5(p, r2, c3, c2, 0, h->set_p, h->set_p->next_p, kTol), 0);
  curves = Curves(r2);
  pts = Points(curves[0]);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_EQ(pts[2]->point_b_p->bnd_n, 2);
  EXPECT_EQ(pts[2]->point_b_p->seg_n, 1);
  EXPECT_EQ(pts[2]->point_b_p->ends_flag, YOFF);
  EXPECT_EQ(pts[2]->point_c_p->ends_flag, YEON);
  EXPECT_NEAR(pts[2]->point_c_p->t_xyz, 3.0, 1e-12);
  EXPECT_NEAR(pts[2]->point_c_p->uv[1], 3.0, 1e-12);
}

}  // namespace
