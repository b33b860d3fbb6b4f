// Boundary-loop blocks: layout, rings, lone loops, copies and release.
#include "base/bm.h"
#include "kernel/base/wm_internal.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

using wmtest::WmTest;

class WmLoopTest : public WmTest {};

const char* C(const void* p) { return static_cast<const char*>(p); }

// Following next_p n times returns to the start, and prev_p undoes next_p.
template <typename T>
void ExpectRing(T* start, int n) {
  T* p = start;
  for (int i = 0; i < n; ++i) {
    ASSERT_NE(p->next_p, nullptr);
    EXPECT_EQ(p->next_p->prev_p, p);
    p = p->next_p;
    if (i < n - 1) {
      EXPECT_NE(p, start);
    }
  }
  EXPECT_EQ(p, start);
  for (int i = 0; i < n; ++i) p = p->prev_p;
  EXPECT_EQ(p, start);
}

TEST_F(WmLoopTest, PointLoopThenCurveLoopLaidOutInOneBlock) {
  YSrf* srf = WmPAlcPlnC(nullptr, 1);
  const std::int32_t forms[2] = {YSING, YREG};
  const std::int32_t counts[2] = {4, 3};  // a point loop has one segment whatever is asked
  YCbnd* l1 = WmAllcCbSg(0, srf, 2, forms, counts);
  ASSERT_NE(l1, nullptr);
  EXPECT_EQ(srf->cbnd_p, l1);
  EXPECT_EQ(srf->n_bnd, 2);
  EXPECT_EQ(WmInqPID(l1), WmInqPID(srf));
  // loop 1, its point segment and two points, loop 2, three segments.
  YSgm* p = l1->sgm_p;
  EXPECT_EQ(C(p), C(l1) + sizeof(YCbnd));
  EXPECT_EQ(C(p->xyz_p), C(p) + sizeof(YSgm));
  EXPECT_EQ(C(p->uv_p), C(p->xyz_p) + sizeof(YaPoint));
  YCbnd* l2 = l1->next_p;
  EXPECT_EQ(C(l2), C(p->uv_p) + sizeof(YaPoint));
  EXPECT_EQ(C(l2->sgm_p), C(l2) + sizeof(YCbnd));
  EXPECT_EQ(l1->n_sgm, 1);
  EXPECT_EQ(l2->n_sgm, 3);
  EXPECT_EQ(l1->bnd_form, YSING);
  EXPECT_EQ(l2->bnd_form, YREG);
  EXPECT_EQ(p->seg_type, YPNTSEG);
  EXPECT_EQ(p->slit, 0);
  EXPECT_EQ(p->cbnd_p, l1);
  ExpectRing(l1, 2);
  ExpectRing(p, 1);
  ExpectRing(l2->sgm_p, 3);
  YSgm* s = l2->sgm_p;
  for (int k = 0; k < 3; ++k, s = s->next_p) {
    EXPECT_EQ(C(s), C(l2->sgm_p) + k * sizeof(YSgm));
    EXPECT_EQ(s->seg_type, YCRVSEG);
    EXPECT_EQ(s->cbnd_p, l2);
    EXPECT_EQ(s->slit, 0);
    EXPECT_EQ(s->crv_p, nullptr);
    EXPECT_EQ(s->prm_crv_p, nullptr);
  }
  EXPECT_EQ(l1->srf_p, srf);
  EXPECT_EQ(l2->srf_p, srf);
  EXPECT_EQ(WmFreeSfC(srf), 0);
  ExpectNothingLeft();
}

TEST_F(WmLoopTest, LoneLoopLivesInAPageOfItsOwn) {
  const std::int32_t forms[2] = {YREG, YREG};
  const std::int32_t counts[2] = {2, 2};
  EXPECT_EQ(WmAllcCbSg(1, nullptr, 2, forms, counts), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  YCbnd* lone = WmAllcCbSg(1, nullptr, 1, forms, counts);
  ASSERT_NE(lone, nullptr);
  EXPECT_EQ(lone->srf_p, nullptr);
  ExpectRing(lone, 1);
  ExpectRing(lone->sgm_p, 2);
  EXPECT_EQ(wmtest::ReportOf(0).pages, 1);
  EXPECT_EQ(WmFreeCbSg(lone), 0);
  ExpectNothingLeft();
}

TEST_F(WmLoopTest, BadLoopArgumentsAreRefused) {
  YSrf* srf = WmPAlcPlnC(nullptr, 1);
  const std::int32_t bad_form[1] = {3};
  const std::int32_t no_segments[1] = {0};
  const std::int32_t reg[1] = {YREG};
  const std::int32_t one[1] = {1};
  struct {
    std::int32_t nbnd;
    const std::int32_t* forms;
    const std::int32_t* counts;
  } cases[] = {{0, reg, one}, {1, bad_form, one}, {1, reg, no_segments}, {1, nullptr, one}};
  for (const auto& c : cases) {
    EXPECT_EQ(WmAllcCbSg(1, srf, c.nbnd, c.forms, c.counts), nullptr);
    EXPECT_EQ(wmcomn_.errno_, 2);
  }
  EXPECT_EQ(srf->cbnd_p, nullptr);
  EXPECT_EQ(WmFreeSfC(srf), 0);
  ExpectNothingLeft();
}

TEST_F(WmLoopTest, FreeWithCurvesReleasesTheCurvesPages) {
  YSrf* srf = WmPAlcCylC(nullptr, 1);
  const std::int32_t forms[1] = {YREG};
  const std::int32_t counts[1] = {2};
  YCbnd* loop = WmAllcCbSg(1, srf, 1, forms, counts);
  ASSERT_NE(loop, nullptr);
  loop->sgm_p->crv_p = WmPAlcLinC(nullptr, 1);
  loop->sgm_p->next_p->prm_crv_p = WmPAlcFcvC(nullptr, 1, YBSPLARY, 2, 2, 3, 1, YRAT, YNO,
                                              YOPEN, 2);
  EXPECT_EQ(wmtest::ReportOf(0).pages, 3);
  EXPECT_EQ(WmFreeCbS2(loop), 0);
  srf->cbnd_p = nullptr;
  // The surface's page stays with the surface.
  EXPECT_EQ(wmtest::ReportOf(0).pages, 1);
  EXPECT_EQ(srf->bsrf_p->styp, YBCYLINDER);
  EXPECT_EQ(WmFreeSfC(srf), 0);
  ExpectNothingLeft();
}

TEST_F(WmLoopTest, NullLoopFrees) {
  EXPECT_EQ(WmFreeCbS2(nullptr), 0);
  wmcomn_.errno_ = 9;
  EXPECT_EQ(WmFreeCbSg(nullptr), 1);
  EXPECT_EQ(wmcomn_.errno_, 0);
}

TEST_F(WmLoopTest, LoopCopyNeedsLoopsOnBothSides) {
  YSrf* a = WmPAlcPlnC(nullptr, 1);
  YSrf* b = WmPAlcPlnC(nullptr, 1);
  EXPECT_EQ(WmSbCpCbSg(a, b), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 0);
  EXPECT_EQ(WmSbCpCbSg(nullptr, b), nullptr);
  const std::int32_t forms[1] = {YREG};
  const std::int32_t counts[1] = {2};
  ASSERT_NE(WmAllcCbSg(1, a, 1, forms, counts), nullptr);
  a->cbnd_p->sgm_p->slit = 3;
  EXPECT_EQ(WmSbCpCbSg(a, b), nullptr);  // the target has no loops to replace
  EXPECT_EQ(wmcomn_.errno_, 0);
  b->cbnd_p = a->cbnd_p;  // only replaced, never read
  YCbnd* copied = WmSbCpCbSg(a, b);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(b->cbnd_p, copied);
  EXPECT_EQ(copied->srf_p, b);
  EXPECT_EQ(WmInqPID(copied), WmInqPID(b));
  EXPECT_EQ(copied->sgm_p->slit, 3);
  ExpectRing(copied->sgm_p, 2);
  EXPECT_EQ(WmFreeSfC(a), 0);
  EXPECT_EQ(WmFreeSfC(b), 0);
  ExpectNothingLeft();
}

}  // namespace
