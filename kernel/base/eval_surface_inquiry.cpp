// The parameter space of base surfaces: completeness, natural and
// effective ranges, periods and poles, the check of a parameter pair
// against the ranges with periodic parameters brought into place, and
// whether a parameter pair lies on a pole.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/eval_internal.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"

using namespace yeval;

namespace {

// The generating curve of a tabulated cylinder or the profile of a
// surface of revolution; null with *what when a record is missing.
const YBcrv* SweptCurve(const YBsrf* b, const char** what) {
  const YCrv* crv = nullptr;
  if (b->styp == YBTABCYL) {
    const YTbcAtr* a = static_cast<const YTbcAtr*>(b->attribute_u);
    if (a == nullptr) {
      *what = "tbl_atr_p が NULL である";
      return nullptr;
    }
    crv = a->crv_p;
    if (crv == nullptr) *what = "tbl_atr_p -> crv_p が NULL である";
  } else {
    const YRvlAtr* a = static_cast<const YRvlAtr*>(b->attribute_u);
    if (a == nullptr) {
      *what = "rvl_atr_p が NULL である";
      return nullptr;
    }
    crv = a->crv_p;
    if (crv == nullptr) *what = "rvl_atr_p -> crv_p が NULL である";
  }
  return crv != nullptr ? crv->bcrv_p : nullptr;
}

// The arrays of a free surface with its break points; null with *what.
const YSrfBsplAry* FreeArrays(const YBsrf* b, const char** what) {
  const YSrfExp* e = b->srf_exp_p;
  if (e == nullptr) {
    *what = "srf_exp_p が NULL である";
    return nullptr;
  }
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  if (a == nullptr) {
    *what = "srf_bspl_ary_p が NULL である";
  } else if (a->brku_p == nullptr) {
    *what = "brku_p が NULL である";
  } else if (a->brkv_p == nullptr) {
    *what = "brkv_p が NULL である";
  } else {
    return a;
  }
  return nullptr;
}

void Snap2(bool snap, const char* label, const double* v) {
  if (snap) Bdgsnp(label, "E", v, 2, 2);
}

bool Periodic(const YSrfExp* e, int dir) { return (dir == 0 ? e->formu : e->formv) == YPERIODIC; }

// The break range of a free surface in u (dir 0) or v (dir 1).
void BreakRange(const YBsrf* b, int dir, double* r) {
  const YSrfExp* e = b->srf_exp_p;
  const double* brk = dir == 0 ? e->srf_bspl_ary_p->brku_p : e->srf_bspl_ary_p->brkv_p;
  r[0] = brk[0];
  r[1] = brk[dir == 0 ? e->nsgmu : e->nsgmv];
}

// The start of yibs06 and yisf01: valid[i] 1 where prm[i] lies outside the
// effective range of b widened by tol, prmo a copy of prm. The status of
// yibs05.
int CheckAgainstRanges(const YBsrf* b, const double* prm, double tol, int* valid,
                       double* prmo) {
  valid[0] = valid[1] = 0;
  prmo[0] = prm[0];
  prmo[1] = prm[1];
  double t[2][2];
  int st_t[2];
  const int st = yibs05(b, t[0], t[1], &st_t[0], &st_t[1]);
  if (st < 0) return st;
  for (int i = 0; i < 2; ++i) valid[i] = (prm[i] < t[i][0] - tol || prm[i] > t[i][1] + tol) ? 1 : 0;
  return 0;
}

// t less the whole periods (truncated toward zero) between start and t.
// Not zqPrdFold: this quotient form can differ from fmod in the last bit.
double Fold(double t, double start, double period) {
  return t - std::trunc((t - start) / period) * period;
}

void SnapChecked(bool snap, const int* valid, const double* prmo) {
  if (!snap) return;
  Bdgsnp("valid", "d", valid, 2, 2);
  Snap2(snap, "prmo", prmo);
}

}  // namespace

int yibs00(const YBsrf* bsrf_p) {
  BDG_TRACE(65900, "yibs00");
  const bool snap = bdg_trc.snapping();
  if (snap) WmSnpBsrf(bdg_trc.id(), "yibs00 bsrf snap", bsrf_p, WM_SNP_ALL);
  if (bsrf_p == nullptr) return Done(snap, -1, "bsrf_p が NULL である");
  const char* what = nullptr;
  switch (bsrf_p->styp) {
    case YBPLANE:
    case YBCYLINDER:
    case YBCONE:
    case YBSPHERE:
      return Done(snap, 0, nullptr);
    case YBTABCYL:
    case YBREVOLUTION: {
      const YBcrv* c = SweptCurve(bsrf_p, &what);
      if (c == nullptr) return Done(snap, -1, what);
      const int st = yibc00(c);
      return Done(snap, st, "yibc00 でエラー");
    }
    case YBFSRF:
      return Done(snap, bsrf_p->srf_exp_p == nullptr ? -1 : 0, "srf_exp_p が NULL である");
    default:
      return Done(snap, -50, "styp の値が範囲外である");
  }
}

bool yibsBox(const YBsrf* bsrf_p, double* range) {
  double hu[2], hv[2];
  int st_u = 1, st_v = 1;
  if (yibs01(bsrf_p, hu, hv, &st_u, &st_v) < 0) return false;
  range[0] = st_u == 0 ? hu[0] : -1.0e300, range[2] = st_u == 0 ? hu[1] : 1.0e300;
  range[1] = st_v == 0 ? hv[0] : -1.0e300, range[3] = st_v == 0 ? hv[1] : 1.0e300;
  return true;
}

int yibs01(const YBsrf* bsrf_p, double* hu, double* hv, int* st_u_p, int* st_v_p) {
  BDG_TRACE(65901, "yibs01");
  const bool snap = bdg_trc.snapping();
  if (snap) WmSnpBsrf(bdg_trc.id(), "yibs01 bsrf snap", bsrf_p, WM_SNP_ALL);
  *st_u_p = 1;
  *st_v_p = 1;
  if (bsrf_p == nullptr) return Done(snap, -1, "bsrf_p が NULL である");
  const char* what = nullptr;
  switch (bsrf_p->styp) {
    case YBPLANE:
      break;
    case YBSPHERE:
      hv[0] = -kZHalfPi;
      hv[1] = kZHalfPi;
      *st_v_p = 0;
      [[fallthrough]];
    case YBCYLINDER:
    case YBCONE:
      hu[0] = 0.0;
      hu[1] = kZ2Pi;
      *st_u_p = 0;
      break;
    case YBTABCYL:
    case YBREVOLUTION: {
      const YBcrv* c = SweptCurve(bsrf_p, &what);
      if (c == nullptr) return Done(snap, -1, what);
      const bool tab = bsrf_p->styp == YBTABCYL;
      if (!tab) {
        hu[0] = 0.0;
        hu[1] = kZ2Pi;
        *st_u_p = 0;
      }
      double* h = tab ? hu : hv;
      const int st = yibc01(c, &h[0], &h[1]);
      if (st < 0) return Done(snap, st, "yibc01 でエラー");
      *(tab ? st_u_p : st_v_p) = st;
      break;
    }
    case YBFSRF: {
      if (FreeArrays(bsrf_p, &what) == nullptr) return Done(snap, -1, what);
      BreakRange(bsrf_p, 0, hu);
      BreakRange(bsrf_p, 1, hv);
      *st_u_p = 0;
      *st_v_p = 0;
      break;
    }
    default:
      return Done(snap, -50, "styp の値が範囲外である");
  }
  if (snap) {
    if (*st_u_p == 0) Snap2(snap, "hu", hu);
    if (*st_v_p == 0) Snap2(snap, "hv", hv);
    BdgSnpVal("st_u_p", "%d", *st_u_p);
    BdgSnpVal("st_v_p", "%d", *st_v_p);
  }
  return Done(snap, 0, nullptr);
}

int yibs02(const YBsrf* bsrf_p, double* period, int* st_prd) {
  BDG_TRACE(65902, "yibs02");
  const bool snap = bdg_trc.snapping();
  if (snap) WmSnpBsrf(bdg_trc.id(), "yibs02 bsrf snap", bsrf_p, WM_SNP_ALL);
  period[0] = -1.0;
  period[1] = -1.0;
  if (bsrf_p == nullptr) return Done(snap, -1, "bsrf_p が NULL である", true);
  const char* what = nullptr;
  switch (bsrf_p->styp) {
    case YBPLANE:
      break;
    case YBCYLINDER:
    case YBCONE:
    case YBSPHERE:
      period[0] = kZ2Pi;
      break;
    case YBTABCYL:
    case YBREVOLUTION: {
      const YBcrv* c = SweptCurve(bsrf_p, &what);
      if (c == nullptr) return Done(snap, -1, what, true);
      const bool tab = bsrf_p->styp == YBTABCYL;
      if (!tab) period[0] = kZ2Pi;
      const YPoleInf* pole =
          tab ? nullptr : static_cast<const YRvlAtr*>(bsrf_p->attribute_u)->pole_inf_p;
      if (tab || pole == nullptr || pole->polev == YNONE) {
        double* p = tab ? &period[0] : &period[1];
        const int st = yibc03(c, p);
        if (st < 0) return Done(snap, st, "yibc03 でエラー");
        if (st > 0) *p = -1.0;
      }
      break;
    }
    case YBFSRF: {
      if (FreeArrays(bsrf_p, &what) == nullptr) return Done(snap, -1, what);
      for (int i = 0; i < 2; ++i) {
        double r[2];
        BreakRange(bsrf_p, i, r);
        if (Periodic(bsrf_p->srf_exp_p, i)) period[i] = std::fabs(r[1] - r[0]);
      }
      break;
    }
    default:
      return Done(snap, -50, "サポートしていない型の基底面である");
  }
  st_prd[0] = period[0] > 0.0 ? 0 : 1;
  st_prd[1] = period[1] > 0.0 ? 0 : 1;
  if (snap) {
    Snap2(snap, "period", period);
    Bdgsnp("st_prd", "d", st_prd, 2, 2);
  }
  return Done(snap, 0, nullptr);
}

int yibs03(const YBsrf* bsrf_p, YPoleInf** pole_inf_pp) {
  BDG_TRACE(65903, "yibs03");
  const bool snap = bdg_trc.snapping();
  if (snap) WmSnpBsrf(bdg_trc.id(), "yibs03 bsrf snap", bsrf_p, WM_SNP_ALL);
  *pole_inf_pp = nullptr;
  if (bsrf_p == nullptr) return Done(snap, -1, "bsrf_p が NULL である", true);
  YPoleInf* pole = nullptr;
  const void* atr = bsrf_p->attribute_u;
  switch (bsrf_p->styp) {
    case YBPLANE:
    case YBTABCYL:
    case YBCYLINDER:
      break;
    case YBCONE:
      if (atr == nullptr) return Done(snap, -1, "cne_atr_p が NULL である", true);
      pole = static_cast<const YCneAtr*>(atr)->pole_inf_p;
      break;
    case YBSPHERE:
      if (atr == nullptr) return Done(snap, -1, "sph_atr_p が NULL である", true);
      pole = static_cast<const YSphAtr*>(atr)->pole_inf_p;
      break;
    case YBREVOLUTION:
      if (atr == nullptr) return Done(snap, -1, "rvl_atr_p が NULL である", true);
      pole = static_cast<const YRvlAtr*>(atr)->pole_inf_p;
      break;
    case YBFSRF:
      if (bsrf_p->srf_exp_p == nullptr) return Done(snap, -1, "srf_exp_p が NULL である", true);
      pole = bsrf_p->srf_exp_p->pole_inf_p;
      break;
    default:
      return Done(snap, -50, nullptr);
  }
  if (pole == nullptr || (pole->poleu == YNONE && pole->polev == YNONE)) return Done(snap, 1, nullptr);
  *pole_inf_pp = pole;
  return Done(snap, 0, nullptr);
}

int yibs05(const YBsrf* bsrf_p, double* tu, double* tv, int* st_u_p, int* st_v_p) {
  BDG_TRACE(65905, "yibs05");
  const bool snap = bdg_trc.snapping();
  if (snap) WmSnpBsrf(bdg_trc.id(), "yibs05 bsrf snap", bsrf_p, WM_SNP_ALL);
  tu[0] = tv[0] = -kOpen;
  tu[1] = tv[1] = kOpen;
  if (bsrf_p == nullptr) return Done(snap, -1, "bsrf_p が NULL である");
  const char* what = nullptr;
  switch (bsrf_p->styp) {
    case YBPLANE:
    case YBCYLINDER:
    case YBCONE:
      break;
    case YBSPHERE:
      tv[0] = -kZHalfPi;
      tv[1] = kZHalfPi;
      break;
    case YBTABCYL:
    case YBREVOLUTION: {
      const YBcrv* c = SweptCurve(bsrf_p, &what);
      if (c == nullptr) return Done(snap, -1, what);
      const int own = yibc04(c);
      if (own < 0) return Done(snap, own, "yibc04 でエラー");
      if (own == 0) {
        double* t = bsrf_p->styp == YBTABCYL ? tu : tv;
        const int st = yibc01(c, &t[0], &t[1]);
        if (st < 0) return Done(snap, st, "yibc01 でエラー");
      }
      break;
    }
    case YBFSRF: {
      if (FreeArrays(bsrf_p, &what) == nullptr) return Done(snap, -1, what);
      if (!Periodic(bsrf_p->srf_exp_p, 0)) BreakRange(bsrf_p, 0, tu);
      if (!Periodic(bsrf_p->srf_exp_p, 1)) BreakRange(bsrf_p, 1, tv);
      break;
    }
    default:
      return Done(snap, -50, nullptr);
  }
  YPoleInf* pole;
  const int pst = yibs03(bsrf_p, &pole);
  if (pst < 0) return Done(snap, pst, "yibs03 でエラー");
  if (pst == 0) {
    if (pole->poleu == YS || pole->poleu == YB) tu[0] = pole->str_poleu_par;
    if (pole->poleu == YE || pole->poleu == YB) tu[1] = pole->end_poleu_par;
    if (pole->polev == YS || pole->polev == YB) tv[0] = pole->str_polev_par;
    if (pole->polev == YE || pole->polev == YB) tv[1] = pole->end_polev_par;
  }
  *st_u_p = (tu[1] >= kOpen ? 1 : 0) + (tu[0] <= -kOpen ? 2 : 0);
  *st_v_p = (tv[1] >= kOpen ? 1 : 0) + (tv[0] <= -kOpen ? 2 : 0);
  if (snap) {
    Snap2(snap, "tu", tu);
    Snap2(snap, "tv", tv);
    BdgSnpVal("st_u_p", "%d", *st_u_p);
    BdgSnpVal("st_v_p", "%d", *st_v_p);
  }
  return Done(snap, 0, nullptr);
}

int yibs06(const YBsrf* bsrf_p, const double* prm, int* valid, double* prmo) {
  BDG_TRACE(65906, "yibs06");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    WmSnpBsrf(bdg_trc.id(), "yibs06 bsrf snap", bsrf_p, WM_SNP_ALL);
    Snap2(snap, "prm", prm);
  }
  int st = CheckAgainstRanges(bsrf_p, prm, 1e-6, valid, prmo);
  if (st < 0) return Done(snap, st, "yibs05 でエラー");
  double h[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
  int st_h[2];
  st = yibs01(bsrf_p, h[0], h[1], &st_h[0], &st_h[1]);
  if (st < 0) return Done(snap, st, "yibs01 でエラー");
  double period[2];
  int st_prd[2];
  st = yibs02(bsrf_p, period, st_prd);
  if (st < 0) return Done(snap, st, "yibs02 でエラー");
  for (int i = 0; i < 2; ++i) {
    if (st_prd[i] != 0) continue;
    double w = Fold(prm[i], h[i][0], period[i]);
    if (w < h[i][0]) w += period[i];
    prmo[i] = w;
  }
  SnapChecked(snap, valid, prmo);
  return Done(snap, 0, nullptr);
}

int yisf01(const YSrf* srf_p, const double* prm, int* valid, double* prmo) {
  BDG_TRACE(65931, "yisf01");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    WmSnpSrf(bdg_trc.id(), "yisf01 srf snap", srf_p, WM_SNP_ALL);
    Snap2(snap, "prm", prm);
  }
  valid[0] = valid[1] = 0;
  prmo[0] = prm[0];
  prmo[1] = prm[1];
  if (srf_p == nullptr) return Done(snap, -1, "srf_p が NULL である");
  if (srf_p->mtype == YINFPLANE) return Done(snap, 0, nullptr);
  int st = CheckAgainstRanges(srf_p->bsrf_p, prm, 0.0, valid, prmo);
  if (st < 0) return Done(snap, st, "yibs05 でエラー");
  const YParea* pa = srf_p->parea_p;
  if (pa == nullptr) {
    SnapMsg(snap, "parea がない");
    return Done(snap, 0, nullptr);
  }
  double period[2];
  int st_prd[2];
  st = yibs02(srf_p->bsrf_p, period, st_prd);
  if (st < 0) return Done(snap, st, "yibs02 でエラー");
  const double s[2] = {pa->su, pa->sv};
  const double e[2] = {pa->eu, pa->ev};
  for (int i = 0; i < 2; ++i) {
    if (st_prd[i] != 0) continue;
    double w = Fold(prm[i], s[i], period[i]);
    if (w < s[i]) {
      // The candidate one period up replaces w when it lies nearer the
      // area: its excess over the end below w's shortfall.
      if (w + period[i] - e[i] < s[i] - w) w += period[i];
    } else if (w > e[i]) {
      if (s[i] - (w - period[i]) <= w - e[i]) w -= period[i];
    }
    prmo[i] = w;
  }
  SnapChecked(snap, valid, prmo);
  return Done(snap, 0, nullptr);
}

int ykppG1(const YPoleInf* pole_inf_p, double u, double v) {
  BDG_TRACE(62405, "ykppG1");
  const YPoleInf* p = pole_inf_p;
  int on = 0;
  if (p == nullptr) {
    on = 0;
  } else if (p->poleu != YNONE) {
    const bool at_s = std::fabs(u - p->str_poleu_par) <= 1e-9;
    const bool at_e = std::fabs(u - p->end_poleu_par) <= 1e-9;
    on = (p->poleu == YS && at_s) || (p->poleu == YE && at_e) || (p->poleu == YB && (at_s || at_e));
  } else if (p->polev != YNONE) {
    const bool at_s = std::fabs(v - p->str_polev_par) <= 1e-9;
    const bool at_e = std::fabs(v - p->end_polev_par) <= 1e-9;
    on = (p->polev == YS && at_s) || (p->polev == YE && at_e) || (p->polev == YB && (at_s || at_e));
  }
  if (bdg_trc.snapping()) BdgSnpVal("status", "%d", on);
  return on;
}
