// Curve blocks: allocation, layout, size, copy and release.
#include <cstring>

#include "base/bm.h"
#include "kernel/base/wm_internal.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

using wmtest::WmTest;

class WmCurveTest : public WmTest {};

char* End(const void* blk, std::int32_t size) {
  return const_cast<char*>(static_cast<const char*>(blk)) + size;
}

struct AnalyticCase {
  const char* name;
  YCrv* (*alloc)(void*, std::int32_t);
  std::int32_t (*size)();
  YeCtyp ctyp;
  std::size_t atr;
};

const AnalyticCase kAnalytic[] = {
    {"line", WmPAlcLinC, WmSizLinC, YBLINE, sizeof(YLinAtr)},
    {"circle", WmPAlcCirC, WmSizCirC, YBCIRCLE, sizeof(YCirAtr)},
    {"ellipse", WmPAlcElpC, WmSizElpC, YBELLIPS, sizeof(YElpAtr)},
};

TEST_F(WmCurveTest, AnalyticCurvesAreOneZeroFilledBlockInOrder) {
  for (const AnalyticCase& c : kAnalytic) {
    SCOPED_TRACE(c.name);
    YCrv* crv = c.alloc(nullptr, 1);
    ASSERT_NE(crv, nullptr);
    EXPECT_EQ(wmcomn_.errno_, 0);
    char* base = reinterpret_cast<char*>(crv);
    const std::int32_t size = c.size();
    // Parts in the order YCrv, YaPrmRange, YBcrv, attribute; the
    // attribute ends the block.
    auto* range = reinterpret_cast<char*>(crv->prm_range_p);
    auto* bcrv = reinterpret_cast<char*>(crv->bcrv_p);
    auto* atr = static_cast<char*>(crv->bcrv_p->attribute_u);
    EXPECT_GE(range, base + sizeof(YCrv));
    EXPECT_GE(bcrv, range + sizeof(YaPrmRange));
    EXPECT_GE(atr, bcrv + sizeof(YBcrv));
    EXPECT_EQ(atr + c.atr, End(crv, size));
    EXPECT_EQ(crv->bcrv_p->ctyp, c.ctyp);
    EXPECT_EQ(crv->bcrv_p->crv_exp_p, nullptr);
    EXPECT_EQ(crv->crvpriv_p, nullptr);
    // Zero-filled: the fields the allocator leaves alone read 0.
    EXPECT_EQ(crv->ltyp, 0);
    EXPECT_EQ(crv->box_effect, 0);
    EXPECT_EQ(crv->bcrv_p->dim, 0);
    EXPECT_EQ(crv->bcrv_p->prm_form, 0);
    EXPECT_EQ(crv->prm_range_p->ts, 0.0);
    for (double b : crv->box) EXPECT_EQ(b, 0.0);
    std::memset(atr, 0x5a, c.atr);  // the whole attribute is writable
    EXPECT_EQ(WmSbSizCvC(crv), size);
    EXPECT_EQ(WmFreeCvC(crv), 0);
  }
  ExpectNothingLeft();
}

TEST_F(WmCurveTest, BlockWithoutZeroFillStillHasItsPointers) {
  YCrv* crv = WmPAlcElpC(nullptr, 0);
  ASSERT_NE(crv, nullptr);
  EXPECT_EQ(crv->bcrv_p->ctyp, YBELLIPS);
  EXPECT_NE(crv->bcrv_p->attribute_u, nullptr);
  EXPECT_EQ(WmFreeCvC(crv), 0);
  ExpectNothingLeft();
}

struct FreeCase {
  const char* name;
  std::int32_t dim, m, nsgm, rat, unimlt;
};

// Bezier-segmented and general curves, rational and not, with and
// without per-break multiplicities.
const FreeCase kFree[] = {
    {"cubic bezier", 3, 3, 4, YNRAT, 3},
    {"rational quadratic 2d", 2, 2, 3, YRAT, 2},
    {"per-break mult", 3, 3, 2, YNRAT, 0},
    {"rational per-break mult", 3, 5, 1, YRAT, 0},
    {"polynomial 2d", 2, 1, 6, YNRAT, 1},
};

TEST_F(WmCurveTest, FreeCurveArraysFollowTheRecordsWithTheirLengths) {
  for (const FreeCase& c : kFree) {
    SCOPED_TRACE(c.name);
    const std::int32_t ncp = c.nsgm * c.m + 1;
    YCrv* crv = WmPAlcFcvC(nullptr, 1, YBSPLARY, c.dim, c.m, ncp, c.nsgm, c.rat,
                           YNO, YOPEN, c.unimlt);
    ASSERT_NE(crv, nullptr);
    const YCrvExp* exp = crv->bcrv_p->crv_exp_p;
    ASSERT_NE(exp, nullptr);
    EXPECT_EQ(crv->bcrv_p->ctyp, YBFCRV);
    EXPECT_EQ(crv->bcrv_p->attribute_u, nullptr);
    EXPECT_EQ(exp->exp_form, YBSPLARY);
    EXPECT_EQ(exp->ctyp, YBFCRV);
    EXPECT_EQ(exp->dim, c.dim);
    EXPECT_EQ(exp->m, c.m);
    EXPECT_EQ(exp->ncp, ncp);
    EXPECT_EQ(exp->nsgm, c.nsgm);
    EXPECT_EQ(exp->rat, c.rat);
    EXPECT_EQ(exp->homo, YNO);
    EXPECT_EQ(exp->form, YOPEN);
    EXPECT_EQ(exp->unimlt, c.unimlt);
    const YBsplAry* ary = exp->bspl_ary_p;
    ASSERT_NE(ary, nullptr);
    // Arrays start right after YBsplAry and follow one another.
    const int ncpd = c.rat == YRAT ? 4 : 3;  // also for dimension 2
    EXPECT_EQ(reinterpret_cast<const char*>(ary->brk_p),
              reinterpret_cast<const char*>(ary) + sizeof(YBsplAry));
    EXPECT_EQ(ary->knot_p, ary->brk_p + c.nsgm + 1);
    EXPECT_EQ(ary->bspl_cp_p, ary->knot_p + c.m + ncp + 1);
    const std::int32_t size = WmSbSizCvC(crv);
    if (c.unimlt == 0) {
      ASSERT_NE(ary->mlt_p, nullptr);
      EXPECT_EQ(reinterpret_cast<double*>(ary->mlt_p), ary->bspl_cp_p + ncp * ncpd);
      EXPECT_EQ(reinterpret_cast<char*>(ary->mlt_p + c.nsgm + 1), End(crv, size));
      for (int i = 0; i <= c.nsgm; ++i) ary->mlt_p[i] = i;
    } else {
      EXPECT_EQ(ary->mlt_p, nullptr);
      EXPECT_EQ(reinterpret_cast<char*>(ary->bspl_cp_p + ncp * ncpd), End(crv, size));
    }
    // Every array is writable over its whole length.
    wmtest::Fill(ary->brk_p, c.nsgm + 1, 0.0);
    wmtest::Fill(ary->knot_p, c.m + ncp + 1, 0.0);
    wmtest::Fill(ary->bspl_cp_p, ncp * ncpd, 0.0);
    EXPECT_EQ(WmFreeCvC(crv), 0);
  }
  ExpectNothingLeft();
}

TEST_F(WmCurveTest, FreeCurveSizeGrowsByTheArrayLengths) {
  const std::int32_t base = WmSizFcvC(2, 7, 3, 3, 3);
  ASSERT_GT(base, 0);
  EXPECT_EQ(WmSizFcvC(3, 7, 3, 3, 3) - base, 8);            // one break point
  EXPECT_EQ(WmSizFcvC(2, 8, 3, 3, 3) - base, 8 + 3 * 8);    // one knot, one point
  EXPECT_EQ(WmSizFcvC(2, 8, 3, 4, 3) - base, 8 + 7 * 8 + 8 * 4);  // rational net
  EXPECT_EQ(WmSizFcvC(2, 7, 4, 3, 3) - base, 8);            // one knot
  EXPECT_EQ(WmSizFcvC(2, 7, 3, 3, 0) - base, 3 * 4);        // nsgm + 1 multiplicities
}

TEST_F(WmCurveTest, SizesRefuseCountsThatGiveNoSize) {
  EXPECT_EQ(WmSizFcvC(-1, 4, 3, 3, 3), 0);
  EXPECT_EQ(WmSizFcvC(1, -4, 3, 3, 3), 0);
  EXPECT_EQ(WmSizFcvC(1, 4, -3, 3, 3), 0);
  EXPECT_EQ(WmSizFcvC(1, 4, 3, 5, 3), 0);
  EXPECT_EQ(WmSizFcvC(1, INT32_MAX, 3, 4, 3), 0);  // beyond an int32 size
  EXPECT_EQ(WmSbSizCvC(nullptr), 0);
  YCrv lone{};
  EXPECT_EQ(WmSbSizCvC(&lone), 0);  // no base curve
}

TEST_F(WmCurveTest, FreeCurveWithBadCountsIsRefusedBeforeAnythingIsTaken) {
  EXPECT_EQ(WmPAlcFcvC(nullptr, 1, YBSPLARY, 3, 3, -2, 1, YNRAT, YNO, YOPEN, 3), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmSbFcvC(nullptr, 0, YBSPLARY, 3, 3, 1 << 28, 1 << 28, YRAT, YNO, YOPEN, 0),
            nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  ExpectNothingLeft();
}

// A filled cubic curve for the copy tests.
YCrv* MakeFilledCurve(void* page, std::int32_t unimlt) {
  YCrv* crv = WmPAlcFcvC(page, 0, YBSPLARY, 3, 3, 7, 2, YRAT, YYES, YCLOSE, unimlt);
  if (crv == nullptr) return nullptr;
  crv->ltyp = YFREE;
  crv->box_effect = YEFFECT;
  wmtest::Fill(crv->box, 6, -3.0);
  crv->crvpriv_p = crv;  // any value; a copy keeps it
  crv->prm_range_p->range_flag = YBND;
  crv->prm_range_p->ts = 0.25;
  crv->prm_range_p->te = 1.75;
  crv->bcrv_p->dim = 3;
  crv->bcrv_p->prm_form = YPRMEXP;
  YBsplAry* a = crv->bcrv_p->crv_exp_p->bspl_ary_p;
  wmtest::Fill(a->brk_p, 3, 0.0);
  wmtest::Fill(a->knot_p, 11, 10.0);
  wmtest::Fill(a->bspl_cp_p, 28, 100.0);
  if (a->mlt_p != nullptr) {
    for (int i = 0; i < 3; ++i) a->mlt_p[i] = 4 - i;
  }
  return crv;
}

void ExpectSameCurve(const YCrv* a, const YCrv* b) {
  EXPECT_EQ(a->ltyp, b->ltyp);
  EXPECT_EQ(a->box_effect, b->box_effect);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(a->box[i], b->box[i]);
  EXPECT_EQ(a->prm_range_p->range_flag, b->prm_range_p->range_flag);
  EXPECT_EQ(a->prm_range_p->ts, b->prm_range_p->ts);
  EXPECT_EQ(a->prm_range_p->te, b->prm_range_p->te);
  const YCrvExp* ea = a->bcrv_p->crv_exp_p;
  const YCrvExp* eb = b->bcrv_p->crv_exp_p;
  EXPECT_EQ(std::memcmp(ea->bspl_ary_p->brk_p, eb->bspl_ary_p->brk_p, 3 * 8), 0);
  EXPECT_EQ(std::memcmp(ea->bspl_ary_p->knot_p, eb->bspl_ary_p->knot_p, 11 * 8), 0);
  EXPECT_EQ(std::memcmp(ea->bspl_ary_p->bspl_cp_p, eb->bspl_ary_p->bspl_cp_p, 28 * 8), 0);
}

bool Inside(const void* p, const void* blk, std::int32_t size) {
  auto* c = static_cast<const char*>(p);
  auto* b = static_cast<const char*>(blk);
  return c >= b && c < b + size;
}

TEST_F(WmCurveTest, CopyIsOneBlockWithItsPointersReBased) {
  for (std::int32_t unimlt : {0, 3}) {
    SCOPED_TRACE(unimlt);
    YCrv* src = MakeFilledCurve(nullptr, unimlt);
    ASSERT_NE(src, nullptr);
    YCrv* cpy = WmPCpyCvC(nullptr, src);
    ASSERT_NE(cpy, nullptr);
    EXPECT_NE(WmInqPID(cpy), WmInqPID(src));
    const std::int32_t size = WmSbSizCvC(cpy);
    EXPECT_EQ(size, WmSbSizCvC(src));
    const YBsplAry* a = cpy->bcrv_p->crv_exp_p->bspl_ary_p;
    for (const void* p : {static_cast<const void*>(cpy->bcrv_p),
                          static_cast<const void*>(cpy->prm_range_p),
                          static_cast<const void*>(cpy->bcrv_p->crv_exp_p),
                          static_cast<const void*>(a), static_cast<const void*>(a->brk_p),
                          static_cast<const void*>(a->knot_p),
                          static_cast<const void*>(a->bspl_cp_p)})
      EXPECT_TRUE(Inside(p, cpy, size));
    if (unimlt == 0) {
      EXPECT_TRUE(Inside(a->mlt_p, cpy, size));
      EXPECT_EQ(a->mlt_p[0], 4);
      EXPECT_EQ(a->mlt_p[2], 2);
    }
    ExpectSameCurve(src, cpy);
    EXPECT_EQ(cpy->crvpriv_p, src->crvpriv_p);
    // The copy stands alone: it survives its source.
    const double first_cp = a->bspl_cp_p[0];
    ASSERT_EQ(WmFreeCvC(src), 0);
    EXPECT_EQ(a->bspl_cp_p[0], first_cp);
    EXPECT_EQ(a->knot_p[10], 20.0);
    EXPECT_EQ(WmFreeCvC(cpy), 0);
  }
  ExpectNothingLeft();
}

TEST_F(WmCurveTest, CopyOfUniformCurveHasNoMultiplicitiesEvenIfSourcePointsToSome) {
  YCrv* src = MakeFilledCurve(nullptr, 3);
  ASSERT_NE(src, nullptr);
  YBsplAry* a = src->bcrv_p->crv_exp_p->bspl_ary_p;
  std::int32_t stray[3] = {1, 2, 3};
  a->mlt_p = stray;
  YCrv* cpy = WmPCpyCvC(nullptr, src);
  ASSERT_NE(cpy, nullptr);
  EXPECT_EQ(cpy->bcrv_p->crv_exp_p->bspl_ary_p->mlt_p, nullptr);
  a->mlt_p = nullptr;
  EXPECT_EQ(WmFreeCvC(cpy), 0);
  EXPECT_EQ(WmFreeCvC(src), 0);
  ExpectNothingLeft();
}

TEST_F(WmCurveTest, TwoCurvesInOnePageAreFreedOneByOne) {
  YCrv* a = WmPAlcCirC(nullptr, 1);
  ASSERT_NE(a, nullptr);
  YCirAtr* atr = static_cast<YCirAtr*>(a->bcrv_p->attribute_u);
  atr->radius = 2.5;
  YCrv* b = WmPCpyCvC(WmInqPID(a), a);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(WmInqPID(a), WmInqPID(b));
  EXPECT_EQ(wmtest::ReportOf(0).pages, 1);
  ASSERT_EQ(WmFreeCvC(a), 0);
  EXPECT_EQ(static_cast<YCirAtr*>(b->bcrv_p->attribute_u)->radius, 2.5);
  EXPECT_EQ(wmtest::ReportOf(0).pages, 1);
  ASSERT_EQ(WmFreeCvC(b), 0);
  ExpectNothingLeft();
}

TEST_F(WmCurveTest, CopyRefusesWhatIsNoCurve) {
  EXPECT_EQ(WmPCpyCvC(nullptr, nullptr), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  YCrv half{};
  EXPECT_EQ(WmPCpyCvC(nullptr, &half), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  YCrv* crv = WmPAlcLinC(nullptr, 1);
  crv->bcrv_p->ctyp = static_cast<YeCtyp>(5);
  EXPECT_EQ(WmPCpyCvC(nullptr, crv), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmFreeCvC(crv), 0);
  ExpectNothingLeft();
}

TEST_F(WmCurveTest, CopyIntoExistingCurveKeepsTheTargetsOwnPointers) {
  YCrv* src = MakeFilledCurve(nullptr, 0);
  YCrv* dst = WmPAlcFcvC(nullptr, 1, YBSPLARY, 3, 3, 7, 2, YRAT, YNO, YOPEN, 0);
  ASSERT_NE(src, nullptr);
  ASSERT_NE(dst, nullptr);
  const YBsplAry* dst_ary = dst->bcrv_p->crv_exp_p->bspl_ary_p;
  const double* dst_cp = dst_ary->bspl_cp_p;
  EXPECT_EQ(WmCCpyCvC(dst, src), 0);
  ExpectSameCurve(src, dst);
  EXPECT_EQ(dst->crvpriv_p, nullptr);
  EXPECT_EQ(dst->bcrv_p->crv_exp_p->bspl_ary_p, dst_ary);
  EXPECT_EQ(dst_ary->bspl_cp_p, dst_cp);
  EXPECT_EQ(dst->bcrv_p->crv_exp_p->homo, YYES);
  EXPECT_EQ(dst->bcrv_p->crv_exp_p->form, YCLOSE);
  EXPECT_EQ(dst_ary->mlt_p[1], 3);
  EXPECT_EQ(WmFreeCvC(src), 0);
  EXPECT_EQ(WmFreeCvC(dst), 0);
  ExpectNothingLeft();
}

TEST_F(WmCurveTest, CopyIntoExistingAnalyticCurve) {
  YCrv* src = WmPAlcElpC(nullptr, 1);
  YCrv* dst = WmPAlcElpC(nullptr, 1);
  auto* a = static_cast<YElpAtr*>(src->bcrv_p->attribute_u);
  a->lradius = 3.0;
  a->sradius = 1.0;
  a->center[2] = -7.0;
  src->ltyp = YELPARC;
  src->prm_range_p->te = 2.0;
  EXPECT_EQ(WmCCpyCvC(dst, src), 0);
  auto* b = static_cast<YElpAtr*>(dst->bcrv_p->attribute_u);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->lradius, 3.0);
  EXPECT_EQ(b->sradius, 1.0);
  EXPECT_EQ(b->center[2], -7.0);
  EXPECT_EQ(dst->ltyp, YELPARC);
  EXPECT_EQ(dst->prm_range_p->te, 2.0);
  WmFreeCvC(src);
  WmFreeCvC(dst);
  ExpectNothingLeft();
}

TEST_F(WmCurveTest, CopyIntoExistingCurveRefusesMismatches) {
  YCrv* line = WmPAlcLinC(nullptr, 1);
  YCrv* circle = WmPAlcCirC(nullptr, 1);
  YCrv* f1 = MakeFilledCurve(nullptr, 3);
  YCrv* f2 = MakeFilledCurve(nullptr, 3);
  YCrv* other = WmPAlcFcvC(nullptr, 1, YBSPLARY, 3, 3, 10, 3, YRAT, YNO, YOPEN, 3);
  EXPECT_EQ(WmCCpyCvC(line, circle), 2);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmCCpyCvC(nullptr, line), 2);
  // Counts differ: the target's arrays would not hold the source's.
  EXPECT_EQ(WmCCpyCvC(other, f1), 2);
  EXPECT_EQ(other->bcrv_p->crv_exp_p->ncp, 10);
  YBsplAry* keep = f2->bcrv_p->crv_exp_p->bspl_ary_p;
  f2->bcrv_p->crv_exp_p->bspl_ary_p = nullptr;
  EXPECT_EQ(WmCCpyCvC(f1, f2), 15);
  EXPECT_EQ(wmcomn_.errno_, 15);
  f2->bcrv_p->crv_exp_p->bspl_ary_p = keep;
  YaPrmRange* range = line->prm_range_p;
  line->prm_range_p = nullptr;
  EXPECT_EQ(WmCCpyCvC(line, line), 15);
  line->prm_range_p = range;
  for (YCrv* c : {line, circle, f1, f2, other}) EXPECT_EQ(WmFreeCvC(c), 0);
  ExpectNothingLeft();
}

TEST_F(WmCurveTest, PageInquiryAndNullFrees) {
  EXPECT_EQ(WmInqPID(nullptr), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmFreeCvC(nullptr), 0);
  YCrv* crv = WmPAlcLinC(nullptr, 1);
  EXPECT_EQ(WmInqPID(crv), BmInqVpage(crv));
  EXPECT_EQ(wmcomn_.errno_, 0);
  YCrv* second = WmPAlcLinC(WmInqPID(crv), 0);
  EXPECT_EQ(WmInqPID(second), WmInqPID(crv));
  WmFreeCvC(second);
  WmFreeCvC(crv);
  ExpectNothingLeft();
}

}  // namespace
