// Surface blocks: allocation of every kind, layout, parameter-area slot,
// copy with curves and loops, and release.
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "kernel/base/wm_internal.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

using wmtest::WmTest;

class WmSurfaceTest : public WmTest {};

const char* C(const void* p) { return static_cast<const char*>(p); }

struct SimpleCase {
  const char* name;
  YSrf* (*alloc)(void*, std::int32_t);
  YeStyp styp;
  YeMtyp mtype;
  std::size_t atr;
  bool pole;
};

const SimpleCase kSimple[] = {
    {"plane", WmPAlcPlnC, YBPLANE, YPLANE, sizeof(YPlnAtr), false},
    {"cylinder", WmPAlcCylC, YBCYLINDER, YCYLINDER, sizeof(YCylAtr), false},
    {"cone", WmPAlcCneC, YBCONE, YCONE, sizeof(YCneAtr), true},
    {"sphere", WmPAlcSphC, YBSPHERE, YSPHERE, sizeof(YSphAtr), true},
};

YPoleInf* PoleOf(const YSrf* srf) {
  switch (srf->bsrf_p->styp) {
    case YBCONE: return static_cast<YCneAtr*>(srf->bsrf_p->attribute_u)->pole_inf_p;
    case YBSPHERE: return static_cast<YSphAtr*>(srf->bsrf_p->attribute_u)->pole_inf_p;
    case YBREVOLUTION: return static_cast<YRvlAtr*>(srf->bsrf_p->attribute_u)->pole_inf_p;
    default: return nullptr;
  }
}

TEST_F(WmSurfaceTest, SimpleSurfacesAreOneBlockInOrder) {
  for (const SimpleCase& c : kSimple) {
    SCOPED_TRACE(c.name);
    YSrf* srf = c.alloc(nullptr, 1);
    ASSERT_NE(srf, nullptr);
    EXPECT_EQ(srf->mtype, c.mtype);
    EXPECT_EQ(srf->bsrf_p->styp, c.styp);
    EXPECT_EQ(srf->parea_p, nullptr);
    EXPECT_EQ(srf->cbnd_p, nullptr);
    EXPECT_EQ(srf->srfpriv_p, nullptr);
    EXPECT_EQ(srf->bsrf_p->srf_exp_p, nullptr);
    // YSrf, the YParea slot, YBsrf, the attribute, then a cone's or a
    // sphere's YPoleInf, which ends the block.
    const char* atr = C(srf->bsrf_p->attribute_u);
    EXPECT_GE(C(srf->bsrf_p), C(srf) + sizeof(YSrf) + sizeof(YParea));
    EXPECT_GE(atr, C(srf->bsrf_p) + sizeof(YBsrf));
    const char* end = C(srf) + WmSbSizSfC(srf);
    if (c.pole) {
      ASSERT_NE(PoleOf(srf), nullptr);
      EXPECT_GE(C(PoleOf(srf)), atr + c.atr);
      EXPECT_EQ(C(PoleOf(srf)) + sizeof(YPoleInf), end);
      std::memset(PoleOf(srf), 0x11, sizeof(YPoleInf));
    } else {
      EXPECT_EQ(atr + c.atr, end);
    }
    std::memset(srf->bsrf_p->attribute_u, 0, c.atr);
    // The parameter-area slot lies between the YSrf and the YBsrf.
    YParea* pa = WmAllcPa(srf);
    ASSERT_NE(pa, nullptr);
    EXPECT_EQ(srf->parea_p, pa);
    EXPECT_GE(C(pa), C(srf) + sizeof(YSrf));
    EXPECT_LE(C(pa) + sizeof(YParea), C(srf->bsrf_p));
    EXPECT_EQ(WmFreeSfC(srf), 0);
  }
  ExpectNothingLeft();
}

TEST_F(WmSurfaceTest, ParameterAreaSlotLinksOnceAndAgainAfterRelease) {
  YSrf* srf = WmPAlcPlnC(nullptr, 0);
  ASSERT_NE(srf, nullptr);
  YParea* pa = WmAllcPa(srf);
  ASSERT_NE(pa, nullptr);
  pa->su = 1.0;
  EXPECT_EQ(WmAllcPa(srf), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmFreePa(pa), 0);
  EXPECT_EQ(srf->parea_p, nullptr);
  EXPECT_EQ(WmAllcPa(srf), pa);
  EXPECT_EQ(WmFreePa(nullptr), 0);
  EXPECT_EQ(WmAllcPa(nullptr), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmFreeSfC(srf), 0);
  ExpectNothingLeft();
}

struct SweptCase {
  const char* name;
  bool rvl;
  std::int32_t ctyp;
  std::int32_t pole;
};

const SweptCase kSwept[] = {
    {"tab line", false, YBLINE, 0},     {"tab circle", false, YBCIRCLE, 0},
    {"tab ellipse", false, YBELLIPS, 0}, {"tab free", false, YBFCRV, 0},
    {"rvl line", true, YBLINE, 0},       {"rvl circle pole", true, YBCIRCLE, 1},
    {"rvl free", true, YBFCRV, 0},       {"rvl free pole", true, YBFCRV, 1},
};

YSrf* MakeSwept(void* page, const SweptCase& c) {
  return c.rvl ? WmPAlcRvlC(page, 1, c.ctyp, YBSPLARY, 3, 3, 7, 2, YNRAT, YNO, YOPEN, 3, c.pole)
               : WmPAlcTabC(page, 1, c.ctyp, YBSPLARY, 3, 3, 7, 2, YNRAT, YNO, YOPEN, 3);
}

YCrv* CurveOf(const YSrf* srf) {
  return srf->bsrf_p->styp == YBTABCYL
             ? static_cast<YTbcAtr*>(srf->bsrf_p->attribute_u)->crv_p
             : static_cast<YRvlAtr*>(srf->bsrf_p->attribute_u)->crv_p;
}

TEST_F(WmSurfaceTest, SweptSurfacesCarryTheirCurveInTheirPage) {
  for (const SweptCase& c : kSwept) {
    SCOPED_TRACE(c.name);
    YSrf* srf = MakeSwept(nullptr, c);
    ASSERT_NE(srf, nullptr);
    EXPECT_EQ(srf->bsrf_p->styp, c.rvl ? YBREVOLUTION : YBTABCYL);
    EXPECT_EQ(srf->mtype, c.rvl ? YREVOLUTION : YTABCYL);
    YCrv* crv = CurveOf(srf);
    ASSERT_NE(crv, nullptr);
    EXPECT_EQ(crv->bcrv_p->ctyp, c.ctyp);
    EXPECT_EQ(WmInqPID(crv), WmInqPID(srf));
    EXPECT_EQ(wmtest::ReportOf(0).pages, 1);
    if (c.rvl) {
      EXPECT_EQ(PoleOf(srf) != nullptr, c.pole == 1);
      if (c.pole == 1) {
        EXPECT_EQ(C(PoleOf(srf)) + sizeof(YPoleInf), C(srf) + WmSbSizSfC(srf));
        std::memset(PoleOf(srf), 0, sizeof(YPoleInf));
      }
    }
    EXPECT_EQ(WmFreeSfC(srf), 0);
    ExpectNothingLeft();
  }
}

TEST_F(WmSurfaceTest, SweptSurfacesRefuseBadArgumentsBeforeTakingAnything) {
  EXPECT_EQ(WmPAlcRvlC(nullptr, 1, YBLINE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmPAlcTabC(nullptr, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmPAlcTabC(nullptr, 1, YBFCRV, YBSPLARY, 3, 3, -1, 2, YNRAT, YNO, YOPEN, 3),
            nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  ExpectNothingLeft();
  // In a page of the caller's, the page stays as it was.
  YSrf* keep = WmPAlcPlnC(nullptr, 1);
  EXPECT_EQ(WmPAlcRvlC(WmInqPID(keep), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(wmtest::ReportOf(0).pages, 1);
  EXPECT_EQ(WmFreeSfC(keep), 0);
  ExpectNothingLeft();
}

struct FsfCase {
  const char* name;
  std::int32_t mu, mv, nsgmu, nsgmv, ratu, ratv, unimltu, unimltv, pole;
};

const FsfCase kFsf[] = {
    {"bicubic", 3, 3, 2, 3, YNRAT, YNRAT, 3, 3, 0},
    {"bicubic with poles", 3, 3, 2, 3, YNRAT, YNRAT, 3, 3, 1},
    {"rational u", 2, 1, 1, 2, YRAT, YNRAT, 2, 1, 0},
    {"per-break mult u", 3, 2, 2, 2, YNRAT, YNRAT, 0, 2, 1},
    {"per-break mult v", 2, 3, 3, 1, YRAT, YRAT, 2, 0, 0},
    {"per-break mult both", 1, 1, 4, 5, YNRAT, YNRAT, 0, 0, 1},
};

TEST_F(WmSurfaceTest, FreeSurfaceArraysFollowTheRecordsWithTheirLengths) {
  for (const FsfCase& c : kFsf) {
    SCOPED_TRACE(c.name);
    const std::int32_t nup = c.mu * c.nsgmu + 1;
    const std::int32_t nvp = c.mv * c.nsgmv + 1;
    YSrf* srf = WmPAlcFsfC(nullptr, 1, YBSPLARY, c.mu, c.mv, nup, nvp, c.nsgmu, c.nsgmv,
                           c.ratu, c.ratv, YNO, YOPEN, YCLOSE, c.unimltu, c.unimltv, c.pole);
    ASSERT_NE(srf, nullptr);
    EXPECT_EQ(srf->mtype, YFSRF);
    EXPECT_EQ(srf->bsrf_p->styp, YBFSRF);
    EXPECT_EQ(srf->bsrf_p->attribute_u, nullptr);
    const YSrfExp* e = srf->bsrf_p->srf_exp_p;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->styp, YBFSRF);
    EXPECT_EQ(e->mu, c.mu);
    EXPECT_EQ(e->nvp, nvp);
    EXPECT_EQ(e->nsgmv, c.nsgmv);
    EXPECT_EQ(e->ratu, c.ratu);
    EXPECT_EQ(e->formv, YCLOSE);
    EXPECT_EQ(e->unimltv, c.unimltv);
    const YSrfBsplAry* a = e->srf_bspl_ary_p;
    ASSERT_NE(a, nullptr);
    // Without poles the break points follow YSrfBsplAry directly; with
    // poles a YPoleInf lies between.
    if (c.pole == 1) {
      ASSERT_NE(e->pole_inf_p, nullptr);
      EXPECT_EQ(C(e->pole_inf_p), C(a) + sizeof(YSrfBsplAry));
      EXPECT_EQ(C(a->brku_p), C(e->pole_inf_p) + sizeof(YPoleInf));
    } else {
      EXPECT_EQ(e->pole_inf_p, nullptr);
      EXPECT_EQ(C(a->brku_p), C(a) + sizeof(YSrfBsplAry));
    }
    const int ncpd = (c.ratu == YRAT || c.ratv == YRAT) ? 4 : 3;
    EXPECT_EQ(a->brkv_p, a->brku_p + c.nsgmu + 1);
    EXPECT_EQ(a->knotu_p, a->brkv_p + c.nsgmv + 1);
    EXPECT_EQ(a->knotv_p, a->knotu_p + c.mu + nup + 1);
    EXPECT_EQ(a->bspl_cp_p, a->knotv_p + c.mv + nvp + 1);
    const char* after_net = C(a->bspl_cp_p + static_cast<long>(nup) * nvp * ncpd);
    const char* end = C(srf) + WmSbSizSfC(srf);
    EXPECT_EQ(a->mltu_p == nullptr, c.unimltu != 0);
    EXPECT_EQ(a->mltv_p == nullptr, c.unimltv != 0);
    const char* expect_end = after_net;
    if (a->mltu_p != nullptr) {
      EXPECT_EQ(C(a->mltu_p), after_net);
      expect_end = C(a->mltu_p + c.nsgmu + 1);
    }
    if (a->mltv_p != nullptr) {
      EXPECT_EQ(C(a->mltv_p), expect_end);
      expect_end = C(a->mltv_p + c.nsgmv + 1);
    }
    EXPECT_EQ(expect_end, end);
    wmtest::Fill(a->bspl_cp_p, static_cast<long>(nup) * nvp * ncpd, 0.0);
    EXPECT_EQ(WmFreeSfC(srf), 0);
  }
  ExpectNothingLeft();
}

TEST_F(WmSurfaceTest, FreeSurfaceRefusesBadPoleFlagAndCounts) {
  EXPECT_EQ(WmPAlcFsfC(nullptr, 1, YBSPLARY, 3, 3, 4, 4, 1, 1, YNRAT, YNRAT, YNO, YOPEN,
                       YOPEN, 3, 3, 2),
            nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  // A net of 2^16 x 2^16 points would not fit an int32 size.
  EXPECT_EQ(WmPAlcFsfC(nullptr, 1, YBSPLARY, 3, 3, 1 << 16, 1 << 16, 1, 1, YRAT, YRAT, YNO,
                       YOPEN, YOPEN, 3, 3, 0),
            nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmSizFsfC(1, 1, 4, 4, 3, 3, 3, 3, 3, 2), 0);
  ExpectNothingLeft();
}

// A free surface with poles, filled, with two loops: a point loop and a
// loop of two curve segments whose curves live in pages of their own.
YSrf* MakeBoundedFreeSurface(void* page) {
  YSrf* srf = WmPAlcFsfC(page, 1, YBSPLARY, 3, 2, 7, 5, 2, 2, YNRAT, YNRAT, YNO, YOPEN,
                         YOPEN, 0, 2, 1);
  if (srf == nullptr) return nullptr;
  YSrfExp* e = srf->bsrf_p->srf_exp_p;
  e->pole_inf_p->poleu = YS;
  e->pole_inf_p->str_poleu_par = 0.5;
  YSrfBsplAry* a = e->srf_bspl_ary_p;
  wmtest::Fill(a->brku_p, 3, 0.0);
  wmtest::Fill(a->brkv_p, 3, 5.0);
  wmtest::Fill(a->knotu_p, 11, 10.0);
  wmtest::Fill(a->knotv_p, 8, 30.0);
  wmtest::Fill(a->bspl_cp_p, 105, 100.0);
  for (int i = 0; i < 3; ++i) a->mltu_p[i] = 3 - i;
  srf->apx_tol = 0.01;
  srf->box_effect = YEFFECT;
  WmAllcPa(srf)->ev = 9.0;
  const std::int32_t forms[2] = {YSING, YREG};
  const std::int32_t counts[2] = {1, 2};
  YCbnd* loops = WmAllcCbSg(1, srf, 2, forms, counts);
  if (loops == nullptr) return nullptr;
  loops->sgm_p->xyz_p->x = 1.5;
  loops->sgm_p->uv_p->y = 0.25;
  YSgm* s = loops->next_p->sgm_p;
  s->slit = 7;
  s->crv_p = WmPAlcLinC(nullptr, 1);
  s->prm_crv_p = WmPAlcLinC(nullptr, 1);
  static_cast<YLinAtr*>(s->crv_p->bcrv_p->attribute_u)->pnt[0] = 4.0;
  s->next_p->crv_p = WmPAlcCirC(nullptr, 1);
  return srf;
}

TEST_F(WmSurfaceTest, CopyOfFreeSurfaceWithLoopsStandsAlone) {
  YSrf* src = MakeBoundedFreeSurface(nullptr);
  ASSERT_NE(src, nullptr);
  EXPECT_EQ(wmtest::ReportOf(0).pages, 4);  // surface, three segment curves
  YSrf* cpy = WmPCpySfC(nullptr, src);
  ASSERT_NE(cpy, nullptr);
  EXPECT_EQ(wmtest::ReportOf(0).pages, 8);
  const std::int32_t size = WmSbSizSfC(cpy);
  EXPECT_EQ(size, WmSbSizSfC(src));
  const YSrfExp* e = cpy->bsrf_p->srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  for (const void* p : {static_cast<const void*>(cpy->bsrf_p), static_cast<const void*>(e),
                        static_cast<const void*>(a), static_cast<const void*>(e->pole_inf_p),
                        static_cast<const void*>(cpy->parea_p),
                        static_cast<const void*>(a->brku_p), static_cast<const void*>(a->knotv_p),
                        static_cast<const void*>(a->bspl_cp_p),
                        static_cast<const void*>(a->mltu_p)}) {
    EXPECT_GE(C(p), C(cpy));
    EXPECT_LT(C(p), C(cpy) + size);
  }
  EXPECT_EQ(a->mltv_p, nullptr);
  EXPECT_EQ(e->pole_inf_p->str_poleu_par, 0.5);
  EXPECT_EQ(a->knotv_p[7], 37.0);
  EXPECT_EQ(a->bspl_cp_p[104], 204.0);
  EXPECT_EQ(a->mltu_p[2], 1);
  EXPECT_EQ(cpy->parea_p->ev, 9.0);
  // Loops in the copy's page, their curves copied into pages of their own.
  ASSERT_NE(cpy->cbnd_p, nullptr);
  EXPECT_NE(cpy->cbnd_p, src->cbnd_p);
  EXPECT_EQ(cpy->n_bnd, 2);
  EXPECT_EQ(WmInqPID(cpy->cbnd_p), WmInqPID(cpy));
  EXPECT_EQ(cpy->cbnd_p->srf_p, cpy);
  EXPECT_EQ(cpy->cbnd_p->sgm_p->xyz_p->x, 1.5);
  EXPECT_EQ(cpy->cbnd_p->sgm_p->uv_p->y, 0.25);
  const YSgm* s = cpy->cbnd_p->next_p->sgm_p;
  EXPECT_EQ(s->slit, 7);
  ASSERT_NE(s->crv_p, nullptr);
  EXPECT_NE(s->crv_p, src->cbnd_p->next_p->sgm_p->crv_p);
  EXPECT_NE(WmInqPID(s->crv_p), WmInqPID(cpy));
  EXPECT_EQ(static_cast<YLinAtr*>(s->crv_p->bcrv_p->attribute_u)->pnt[0], 4.0);
  EXPECT_EQ(s->next_p->prm_crv_p, nullptr);
  ASSERT_EQ(WmFreeSfC(src), 0);
  EXPECT_EQ(wmtest::ReportOf(0).pages, 4);
  EXPECT_EQ(a->bspl_cp_p[0], 100.0);
  ASSERT_EQ(WmFreeSfC(cpy), 0);
  ExpectNothingLeft();
}

TEST_F(WmSurfaceTest, CopyOfEveryKindKeepsItsAttributeAndCurve) {
  std::vector<YSrf*> all;
  for (const SimpleCase& c : kSimple) all.push_back(c.alloc(nullptr, 1));
  for (const SweptCase& c : kSwept) all.push_back(MakeSwept(nullptr, c));
  for (YSrf* src : all) {
    ASSERT_NE(src, nullptr);
    SCOPED_TRACE(src->bsrf_p->styp);
    static_cast<double*>(src->bsrf_p->attribute_u)[3] = 42.0;  // a coordinate of every kind
    YSrf* cpy = WmPCpySfC(nullptr, src);
    ASSERT_NE(cpy, nullptr);
    EXPECT_EQ(cpy->bsrf_p->styp, src->bsrf_p->styp);
    EXPECT_EQ(static_cast<double*>(cpy->bsrf_p->attribute_u)[3], 42.0);
    EXPECT_NE(cpy->bsrf_p->attribute_u, src->bsrf_p->attribute_u);
    EXPECT_EQ(PoleOf(cpy) == nullptr, PoleOf(src) == nullptr);
    if (PoleOf(cpy) != nullptr) {
      EXPECT_GT(C(PoleOf(cpy)), C(cpy));
      EXPECT_EQ(C(PoleOf(cpy)) + sizeof(YPoleInf), C(cpy) + WmSbSizSfC(cpy));
    }
    const YeStyp styp = src->bsrf_p->styp;
    if (styp == YBTABCYL || styp == YBREVOLUTION) {
      ASSERT_NE(CurveOf(cpy), nullptr);
      EXPECT_NE(CurveOf(cpy), CurveOf(src));
      EXPECT_EQ(WmInqPID(CurveOf(cpy)), WmInqPID(cpy));
      EXPECT_EQ(CurveOf(cpy)->bcrv_p->ctyp, CurveOf(src)->bcrv_p->ctyp);
    }
    EXPECT_EQ(WmFreeSfC(src), 0);
    EXPECT_EQ(WmFreeSfC(cpy), 0);
  }
  ExpectNothingLeft();
}

TEST_F(WmSurfaceTest, FreeingOneOfTwoSurfacesInAPageLeavesTheOther) {
  YSrf* a = MakeBoundedFreeSurface(nullptr);
  ASSERT_NE(a, nullptr);
  YSrf* b = WmPCpySfC(WmInqPID(a), a);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(WmInqPID(a), WmInqPID(b));
  ASSERT_EQ(WmFreeSfC(a), 0);
  // b with its loops is intact and still in the shared page.
  EXPECT_EQ(b->bsrf_p->srf_exp_p->srf_bspl_ary_p->bspl_cp_p[104], 204.0);
  EXPECT_EQ(b->cbnd_p->sgm_p->xyz_p->x, 1.5);
  EXPECT_EQ(b->cbnd_p->next_p->sgm_p->slit, 7);
  EXPECT_EQ(wmtest::ReportOf(0).pages, 4);
  ASSERT_EQ(WmFreeSfC(b), 0);
  ExpectNothingLeft();
}

TEST_F(WmSurfaceTest, CurvesInOtherPagesGoWithTheSurface) {
  // A tabulated cylinder whose generating curve was replaced by one in
  // a page of its own, and a revolution whose profile page holds a second
  // block of the surface's.
  YSrf* tab = WmPAlcTabC(nullptr, 1, YBLINE, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(tab, nullptr);
  YTbcAtr* ta = static_cast<YTbcAtr*>(tab->bsrf_p->attribute_u);
  ASSERT_EQ(WmFreeCvC(ta->crv_p), 0);
  ta->crv_p = WmPAlcCirC(nullptr, 1);
  YSrf* rvl = WmPAlcRvlC(nullptr, 1, YBLINE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(rvl, nullptr);
  YRvlAtr* ra = static_cast<YRvlAtr*>(rvl->bsrf_p->attribute_u);
  ASSERT_EQ(WmFreeCvC(ra->crv_p), 0);
  ra->crv_p = WmPAlcFcvC(nullptr, 1, YBSPLARY, 3, 3, 4, 1, YNRAT, YNO, YOPEN, 3);
  ASSERT_NE(WmPAlcLinC(WmInqPID(ra->crv_p), 1), nullptr);
  EXPECT_EQ(wmtest::ReportOf(0).pages, 4);
  EXPECT_EQ(WmFreeSfC(tab), 0);
  EXPECT_EQ(WmFreeSfC(rvl), 0);
  ExpectNothingLeft();
}

TEST_F(WmSurfaceTest, CopyRefusesWhatIsNoSurface) {
  EXPECT_EQ(WmPCpySfC(nullptr, nullptr), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  YSrf* srf = WmPAlcPlnC(nullptr, 1);
  srf->bsrf_p->styp = static_cast<YeStyp>(8);
  EXPECT_EQ(WmPCpySfC(nullptr, srf), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  srf->bsrf_p->styp = YBPLANE;
  EXPECT_EQ(WmFreeSfC(srf), 0);
  EXPECT_EQ(WmFreeSfC(nullptr), 0);
  ExpectNothingLeft();
}

TEST_F(WmSurfaceTest, SizeOfSurfaceParts) {
  EXPECT_EQ(WmSbSizSfC(nullptr), 0);
  EXPECT_EQ(WmSbSizBsf(nullptr), 0);
  EXPECT_EQ(WmSbSizSfS(nullptr), 0);
  EXPECT_EQ(WmSbSizCbSg(nullptr), 0);
  YSrf* srf = MakeBoundedFreeSurface(nullptr);
  ASSERT_NE(srf, nullptr);
  // Arrays: breaks 3 + 3, knots 11 + 8, net 35 points of 3, mult. u 3.
  EXPECT_EQ(WmSbSizSfS(srf->bsrf_p->srf_exp_p), (3 + 3 + 11 + 8 + 105) * 8 + 3 * 4);
  EXPECT_EQ(WmSbSizSfC(srf), WmSbSizBsf(srf->bsrf_p));
  EXPECT_EQ(WmSbSizCbSg(srf), static_cast<std::int32_t>(2 * sizeof(YCbnd) + 3 * sizeof(YSgm) +
                                                        2 * sizeof(YaPoint)));
  EXPECT_EQ(WmFreeSfC(srf), 0);
  ExpectNothingLeft();
}

}  // namespace
