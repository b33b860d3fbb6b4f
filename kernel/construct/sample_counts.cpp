// Sample counts and division parameters of a surface's parameter area: how
// many segments and divisions each direction gets, and the parameter values
// of the segment ends.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/boxes_internal.h"
#include "kernel/construct/yboxes.h"
#include "kernel/spline/yspline.h"

namespace {

// The free direction over s..e: segments covering the range (all of them
// when the range spans a period) and the degree as divisions.
int FreeDirection(double s, double e, const double* brk, int nsgm, int form, int m, int* sgm,
                  int* dev) {
  const double period = brk[nsgm] - brk[0];
  if (std::fabs(e - s) < period) {
    if (zwrngfcH0(s, e, brk, nsgm, form == YPERIODIC ? 1 : 0, sgm) != 0) return -1;
  } else {
    sgm[0] = 1;
    sgm[1] = nsgm;
  }
  *dev = m;
  return 0;
}

// The direction of a profile curve of kind ctyp over s..e.
int ProfileDirection(const YCrv* crv, double s, double e, double a, int dev_cir_sgm,
                     int dev_line, int* sgm, int* dev, int* n_circ) {
  const YBcrv* b = crv->bcrv_p;
  switch (b->ctyp) {
    case YBLINE:
      sgm[0] = 1;
      sgm[1] = dev_line;
      *dev = 1;
      return 0;
    case YBCIRCLE:
    case YBELLIPS:
      sgm[0] = 1;
      if (zdceH0(s, e, a, n_circ) != 0) return -9;
      sgm[1] = *n_circ;
      *dev = dev_cir_sgm;
      return 0;
    case YBFCRV: {
      const YCrvExp* x = b->crv_exp_p;
      return FreeDirection(s, e, x->bspl_ary_p->brk_p, x->nsgm, x->form, x->m, sgm, dev) != 0
                 ? -9
                 : 0;
    }
    default:
      return -50;
  }
}

}  // namespace

int zdceH0(double ts, double te, double ang, int* n) {
  BDG_TRACE(62563, "zdceH0");
  const bool snap = bdg_trc.snapping();
  if (!(ang > 0.0)) return BdgFail(snap, "ang <= 0  error", -1);
  const double q = std::trunc(std::fabs(te - ts) / ang);
  // A count that no int holds is refused rather than wrapped.
  if (!(q < 2147483646.0)) return BdgFail(snap, "ang <= 0  error", -1);
  *n = static_cast<int>(q) + 1;
  if (snap) BdgSnpVal("n", "d", *n);
  return 0;
}

int zwepccpG1(int dev, double ts, double te, double* dv_prm) {
  BDG_TRACE(62106, "zwepccpG1");
  const bool snap = bdg_trc.snapping();
  if (dev < 1) return BdgFail(snap, " dev < 1. error ", -1);
  for (int i = 0; i <= dev; ++i) dv_prm[i] = (te - ts) * i / dev + ts;
  return 0;
}

int ywcalptH0(const YSrf* srf_p, double ang, int dev_cir_sgm, int dev_line, int* pth,
              int* dev_pth, int* pnt_n) {
  BDG_TRACE(62552, "ywcalptH0");
  const bool snap = bdg_trc.snapping();
  if (!(ang > 0.0)) return BdgFail(snap, "ang <= 0  error", -1);
  if (dev_cir_sgm < 1) return BdgFail(snap, "dev_cir_sgm <= 0  error", -2);
  if (dev_line < 1) return BdgFail(snap, "dev_line <= 0  error", -3);
  const YParea* pa = srf_p->parea_p;
  if (pa == nullptr || pa->eu + 1.0e-10 < pa->su || pa->ev + 1.0e-10 < pa->sv)
    return BdgFail(snap, "PAREA error 1", -9);
  const double a = ang / 180.0 * kZPi;
  const YBsrf* b = srf_p->bsrf_p;
  int n = 0, st = 0;
  auto straight = [&](int* sgm, int* dev) {
    sgm[0] = 1;
    sgm[1] = dev_line;
    *dev = 1;
  };
  auto circular = [&](double s, double e, int* sgm, int* dev) {
    sgm[0] = 1;
    zdceH0(s, e, a, &n);
    sgm[1] = n;
    *dev = dev_cir_sgm;
  };
  switch (b->styp) {
    case YBPLANE:
      straight(&pth[0], &dev_pth[0]);
      straight(&pth[2], &dev_pth[1]);
      break;
    case YBTABCYL: {
      const auto* atr = static_cast<const YTbcAtr*>(b->attribute_u);
      st = ProfileDirection(atr->crv_p, pa->su, pa->eu, a, dev_cir_sgm, dev_line, &pth[0],
                            &dev_pth[0], &n);
      if (st == -9) return BdgFail(snap, "YBTABCYL:zwrngfcH0  error", -9);
      if (st != 0) return BdgFail(snap, "YBTABCYL:YEFORM  error", -50);
      straight(&pth[2], &dev_pth[1]);
      break;
    }
    case YBREVOLUTION: {
      const auto* atr = static_cast<const YRvlAtr*>(b->attribute_u);
      circular(pa->su, pa->eu, &pth[0], &dev_pth[0]);
      st = ProfileDirection(atr->crv_p, pa->sv, pa->ev, a, dev_cir_sgm, dev_line, &pth[2],
                            &dev_pth[1], &n);
      if (st == -9) return BdgFail(snap, "YBREVOLUTION:zwrngfcH0  error", -9);
      if (st != 0) return BdgFail(snap, "YBREVOLUTION:YEFORM  error", -50);
      break;
    }
    case YBCYLINDER:
      circular(pa->su, pa->eu, &pth[0], &dev_pth[0]);
      straight(&pth[2], &dev_pth[1]);
      break;
    case YBCONE: {
      // The v range must keep to one side of the apex at v = pos.
      const double pos = static_cast<const YCneAtr*>(b->attribute_u)->pos;
      if ((pos > 0.0 && (pa->sv > pos || pa->ev > pos)) ||
          (pos < 0.0 && (pa->sv < pos || pa->ev < pos)))
        return BdgFail(snap, "PAREA error 5", -9);
      circular(pa->su, pa->eu, &pth[0], &dev_pth[0]);
      straight(&pth[2], &dev_pth[1]);
      break;
    }
    case YBSPHERE:
      circular(pa->su, pa->eu, &pth[0], &dev_pth[0]);
      circular(pa->sv, pa->ev, &pth[2], &dev_pth[1]);
      break;
    case YBFSRF: {
      const YSrfExp* x = b->srf_exp_p;
      const YSrfBsplAry* ary = x->srf_bspl_ary_p;
      if (FreeDirection(pa->su, pa->eu, ary->brku_p, x->nsgmu, x->formu, x->mu, &pth[0],
                        &dev_pth[0]) != 0)
        return BdgFail(snap, "YBFSRF-u:zwrngfcH0  error", -9);
      if (FreeDirection(pa->sv, pa->ev, ary->brkv_p, x->nsgmv, x->formv, x->mv, &pth[2],
                        &dev_pth[1]) != 0)
        return BdgFail(snap, "YBFSRF-v:zwrngfcH0  error", -9);
      break;
    }
    default:
      return BdgFail(snap, "bsrf_p->styp:YEFORM  error", -50);
  }
  pnt_n[0] = (pth[1] - pth[0] + 1) * dev_pth[0] + 1;
  pnt_n[1] = (pth[3] - pth[2] + 1) * dev_pth[1] + 1;
  if (snap) {
    Bdgsnp("pth", "d", pth, 4, 4);
    Bdgsnp("dev_pth", "d", dev_pth, 2, 2);
    Bdgsnp("pnt_n", "d", pnt_n, 2, 2);
  }
  return 0;
}

int ywcreprG0(const YSrf* srf_p, const int* pth, double* brk_u, double* brk_v) {
  BDG_TRACE(62554, "ywcreprG0");
  const bool snap = bdg_trc.snapping();
  if (pth[0] <= 0 || pth[1] <= 0 || pth[2] <= 0 || pth[3] <= 0)
    return BdgFail(snap, "pth  error", -1);
  const YBsrf* b = srf_p->bsrf_p;
  if (b->styp < YBPLANE || b->styp > YBFSRF)
    return BdgFail(snap, "ywcreprG0:YEFORM  error", -50);
  const YParea* pa = srf_p->parea_p;
  if (pa == nullptr) return BdgFail(snap, "pth  error", -1);

  // The division values of a profile direction: even for a line, circle or
  // ellipse, the break values of the covered segments for a free curve.
  auto profile = [&](const YCrv* crv, int first, int last, double s, double e, double* out,
                     const char* even_msg, const char* brk_msg, const char* form_msg) {
    const YBcrv* pb = crv->bcrv_p;
    switch (pb->ctyp) {
      case YBLINE:
      case YBCIRCLE:
      case YBELLIPS:
        return zwepccpG1(last, s, e, out) != 0 ? BdgFail(snap, even_msg, -9) : 0;
      case YBFCRV: {
        const YCrvExp* x = pb->crv_exp_p;
        return zwrefprG0(first, last, x->nsgm, x->bspl_ary_p->brk_p, out) != 0
                   ? BdgFail(snap, brk_msg, -1)
                   : 0;
      }
      default:
        return BdgFail(snap, form_msg, -50);
    }
  };

  switch (b->styp) {
    case YBTABCYL: {
      const auto* atr = static_cast<const YTbcAtr*>(b->attribute_u);
      const int st = profile(atr->crv_p, pth[0], pth[1], pa->su, pa->eu, brk_u,
                             "YBTABCYL:zwepccpG1 u  error", "YBTABCYL:zwrefprG0 pth  error",
                             "YBTABCYL:YEFORM  error");
      if (st != 0) return st;
      if (zwepccpG1(pth[3], pa->sv, pa->ev, brk_v) != 0)
        return BdgFail(snap, "YBTABCYL:zwepccpG1 v  error", -9);
      return 0;
    }
    case YBREVOLUTION: {
      const auto* atr = static_cast<const YRvlAtr*>(b->attribute_u);
      if (zwepccpG1(pth[1], pa->su, pa->eu, brk_u) != 0)
        return BdgFail(snap, "YBREVOLUTION:zwepccpG1 u  error", -9);
      return profile(atr->crv_p, pth[2], pth[3], pa->sv, pa->ev, brk_v,
                     "YBREVOLUTION:zwepccpG1 v  error", "YBREVOLUTION:zwrefprG0 pth  error",
                     "YBREVOLUTION:YEFORM  error");
    }
    case YBFSRF: {
      const YSrfExp* x = b->srf_exp_p;
      if (zwrefprG0(pth[0], pth[1], x->nsgmu, x->srf_bspl_ary_p->brku_p, brk_u) != 0)
        return BdgFail(snap, "YBFSRF:zwrefprG0 pth_u  error", -1);
      if (zwrefprG0(pth[2], pth[3], x->nsgmv, x->srf_bspl_ary_p->brkv_p, brk_v) != 0)
        return BdgFail(snap, "YBFSRF:zwrefprG0 pth_v  error", -1);
      return 0;
    }
    default:
      if (zwepccpG1(pth[1], pa->su, pa->eu, brk_u) != 0)
        return BdgFail(snap, "YBPLANE/YBCYLINDER/YBCONE/YBSPHERE:zwepccpG1 u  error", -9);
      if (zwepccpG1(pth[3], pa->sv, pa->ev, brk_v) != 0)
        return BdgFail(snap, "YBPLANE/YBCYLINDER/YBCONE/YBSPHERE:zwepccpG1 v  error", -9);
      return 0;
  }
}
