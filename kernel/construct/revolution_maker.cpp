// The surface of revolution: the maker with its input checks, the pole
// search along the axis, the foot of a point on a line and the in-place
// turning of a curve's range forward or backward.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/construct_internal.h"
#include "kernel/construct/sweep_internal.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysweep.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/surfacequery/ysurfacequery.h"

namespace {

// Folds prm into the base range of a periodic profile; a value that lands
// on the upper end of the range is taken as its start.
int FoldStart(const YBcrv* b, double period, double prm, double* out) {
  if (yibc05(b, prm, out) < 0) return -1;
  double lo = 0.0, hi = 0.0;
  if (yibc01(b, &lo, &hi) == 0 && std::fabs(*out - (lo + period)) <= 1e-15) *out = lo;
  return 0;
}

}  // namespace

int zhplG0(const double* pt_xyz, const double* linvec, const double* linxyz, double tol,
           double* pp_prm, double* pp_xyz, double* len) {
  BDG_TRACE(62123, "zhplG0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("pt_xyz", "E", pt_xyz, 3, 3);
    Bdgsnp("linvec", "E", linvec, 3, 3);
    Bdgsnp("linxyz", "E", linxyz, 3, 3);
    BdgSnpVal("tol", "E", tol);
  }
  double prm = 0.0;
  for (int i = 0; i < 3; ++i) prm += (pt_xyz[i] - linxyz[i]) * linvec[i];
  for (int i = 0; i < 3; ++i) pp_xyz[i] = linxyz[i] + prm * linvec[i];
  *pp_prm = prm;
  *len = std::sqrt(zqDist2(3, pt_xyz, pp_xyz));
  const int status = *len <= tol ? 1 : 0;
  if (snap) {
    BdgSnpVal("pp_prm", "E", *pp_prm);
    Bdgsnp("pp_xyz", "E", pp_xyz, 3, 3);
    BdgSnpVal("len", "E", *len);
    BdgSnpVal("status", "d", status);
  }
  return status;
}

namespace {

// Turns a curve's parameter range to run forward (reverse false) or backward:
// the flag takes its twin and a half-bounded range keeps its one bound at the
// start; a bounded range swaps its ends. 1 when it already runs that way.
int SetRangeDirection(YCrv* crv_p, bool reverse) {
  if (yicv00(crv_p) != 0) {
    BdgErrSts(-50);
    return -50;
  }
  if (yicv01(crv_p) == (reverse ? 1 : 0)) return 1;
  YaPrmRange* r = crv_p->prm_range_p;
  switch (r->range_flag) {
    case YALL:
    case YRALL: r->range_flag = reverse ? YRALL : YALL; break;
    case YUBND:
    case YRUBND:
      r->range_flag = reverse ? YRUBND : YUBND;
      if (reverse) r->ts = r->te; else r->te = r->ts;
      break;
    case YLBND:
    case YRLBND:
      r->range_flag = reverse ? YRLBND : YLBND;
      if (reverse) r->te = r->ts; else r->ts = r->te;
      break;
    case YBND:
      if (reverse ? r->ts < r->te : r->te < r->ts) {
        const double t = r->ts;
        r->ts = r->te;
        r->te = t;
      }
      break;
    default: break;
  }
  return 0;
}

}  // namespace

int ymcv02(YCrv* crv_p) {
  BDG_TRACE(61504, "ymcv02");
  return SetRangeDirection(crv_p, false);
}

int ymcv03(YCrv* crv_p) {
  BDG_TRACE(61505, "ymcv03");
  return SetRangeDirection(crv_p, true);
}

namespace {

// The crossing records (t, x, y, z) sorted by t.
void SortByParameter(double* rec, int n) {
  for (int a = 0; a < n - 1; ++a) {
    int lo = a;
    for (int b = a + 1; b < n; ++b)
      if (rec[4 * b] < rec[4 * lo]) lo = b;
    if (lo != a)
      for (int i = 0; i < 4; ++i) {
        const double v = rec[4 * a + i];
        rec[4 * a + i] = rec[4 * lo + i];
        rec[4 * lo + i] = v;
      }
  }
}

// The crossings that bound the profile ts .. te (start point S, end point E)
// on either side into prm and pnt: 1 the start found, 2 the end, 3 both.
int PickEnds(const double* rec, int n, double ts, double te, const double* S, const double* E,
             double t2, bool periodic, double period, double* prm, double pnt[2][3]) {
  auto take = [&](int side, double t, int k) {
    prm[side] = t;
    for (int i = 0; i < 3; ++i) pnt[side][i] = rec[4 * k + 1 + i];
  };
  bool st_found = false, en_found = false;
  for (int k = n - 1; k >= 0 && !st_found; --k)
    if (zqDist2(3, rec + 4 * k + 1, S) < t2) {
      take(0, ts, k);
      st_found = true;
    }
  for (int k = n - 1; k >= 0 && !st_found; --k)
    if (rec[4 * k] < ts) {
      take(0, rec[4 * k], k);
      st_found = true;
    }
  if (!st_found && periodic && n > 0) {
    take(0, rec[4 * (n - 1)] - period, n - 1);
    st_found = true;
  }
  const bool single = zqDist2(3, S, E) < t2 && periodic && n == 1;
  if (single) {
    take(0, rec[0], 0);
    st_found = true;
  }
  for (int k = 0; k < n && !en_found; ++k)
    if (zqDist2(3, rec + 4 * k + 1, E) < t2) {
      take(1, te, k);
      en_found = true;
    }
  for (int k = 0; k < n && !en_found; ++k)
    if (rec[4 * k] > te) {
      take(1, rec[4 * k], k);
      en_found = true;
    }
  if (!en_found && periodic && n > 0) {
    take(1, rec[0] + period, 0);
    en_found = true;
  }
  if (single) {
    take(1, prm[0] + period, 0);
    en_found = true;
  }
  return (st_found ? 1 : 0) + (en_found ? 2 : 0);
}

}  // namespace

int ygrv01J0(YCrv* crv_p, const double* ln_pnt, const double* ln_vec, const double* tol,
             int* p_flag, double* prm, double pnt[2][3]) {
  BDG_TRACE(63057, "ygrv01J0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("ln_pnt", "E", ln_pnt, 3, 3);
    Bdgsnp("ln_vec", "E", ln_vec, 3, 3);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  *p_flag = 0;
  prm[0] = prm[1] = 0.0;
  for (int i = 0; i < 3; ++i) pnt[0][i] = pnt[1][i] = 0.0;

  YCrv* line = nullptr;
  YHead* head = nullptr;
  double* work = nullptr;
  auto finish = [&](const char* msg, int status) {
    // Releases whatever the search holds; a failing release decides the
    // status when the search itself went well.
    if (line != nullptr && WmFreeCvC(line) != 0 && status == 0) {
      msg = "ygrv01J0: WmFreeCvC linw_p error";
      status = -9;
    }
    if (head != nullptr && WmFreeCn(head) != 0 && status == 0) {
      msg = "ygrv01J0: WmFreeCn head_p error";
      status = -9;
    }
    if (work != nullptr && WmFreeWk(work) != 0 && status == 0) {
      msg = "ygrv01J0: WmFreeWk w_p error";
      status = -9;
    }
    if (status != 0) {
      *p_flag = 0;
      return BdgFail(snap, msg, status);
    }
    if (snap) {
      BdgSnpVal("status", "d", status);
      BdgSnpVal("p_flag", "d", *p_flag);
      Bdgsnp("prm", "E", prm, 2, 2);
      Bdgsnp("pnt[0]", "E", pnt[0], 3, 3);
      Bdgsnp("pnt[1]", "E", pnt[1], 3, 3);
    }
    return 0;
  };

  if (ygln00(3, 1, ln_pnt, ln_vec, tol, &line) != 0) return finish("ygrv01J0:ygln00 error", -9);
  double par[2];
  int kind = 0;
  if (yvtp01(crv_p, par, &kind) < 0) return finish(nullptr, -9);
  const double ts = par[0], te = par[1];
  double S[3], E[3];
  if (yvcv00(crv_p->bcrv_p, ts, 0, S) < 0) return finish("ygrv01J0: yvcv00 StPnt error", -9);
  if (yvcv00(crv_p->bcrv_p, te, 0, E) < 0) return finish("ygrv01J0: yvcv00 EtPnt error", -9);
  double period = 0.0;
  const int pst = yicv02(crv_p, &period);
  if (pst < 0) return finish("ygrv01J0:yicv02 error", -9);
  const bool periodic = pst == 0 || pst == 1;

  // The whole base curve is intersected, not only the profile.
  const YeRangeFlag keep = crv_p->prm_range_p->range_flag;
  crv_p->prm_range_p->range_flag = YALL;
  if (yicv09(crv_p) != 0) {
    crv_p->prm_range_p->range_flag = keep;
    yicv09(crv_p);
    return finish("ygrv01J0:yicv09 error", -9);
  }
  const int xst = yxcc00(3, crv_p, line, 0, nullptr, tol, 10, &head);
  crv_p->prm_range_p->range_flag = keep;
  if (yicv09(crv_p) != 0) return finish("ygrv01J0:yicv09 error", -9);
  if (xst == 1) return finish(nullptr, 0);
  if (xst < 0 || head == nullptr) return finish("ygrv01J0 : yxcc00 error", -9);

  const int n = head->common_p[0].num_data;
  double fixed[10 * 4];
  double* rec = fixed;  // t, x, y, z per crossing
  if (n > 10) {
    work =
        static_cast<double*>(WmAllcWk(WmSizAry(4 * static_cast<std::int64_t>(n), sizeof(double))));
    if (work == nullptr) return finish(nullptr, -10);
    rec = work;
  }
  YChain* ch = head->common_p[0].start_chain_p;
  for (int k = 0; k < n; ++k, ch = ch->next_p) {
    const YPcData* p1 = static_cast<const YIccData*>(ch->data_p_p)->point_p1;
    double t = p1->t;
    if (periodic && yibc05(crv_p->bcrv_p, t, &t) < 0)
      return finish("ygrv01J0:yibc05 error", -9);
    rec[4 * k] = t;
    for (int i = 0; i < 3; ++i) rec[4 * k + 1 + i] = p1->point[i];
  }
  SortByParameter(rec, n);

  const double t2 = tol[0] * tol[0];
  auto away = [&](int k) {
    return zqDist2(3, rec + 4 * k + 1, S) > t2 && zqDist2(3, rec + 4 * k + 1, E) > t2;
  };
  if (pst == 1) {
    for (int k = 0; k < n; ++k) {
      double tm = 0.0;
      const int in = yicv04(crv_p, rec[4 * k], &tm);
      if (in < 0) return finish(nullptr, -9);
      if (in == 0 && away(k)) return finish("ygrv01J0 : crv_p error", -1);
      rec[4 * k] = tm;
    }
  } else if (!(pst == 0 && n < 2)) {
    for (int k = 0; k < n; ++k)
      if (ts < rec[4 * k] && rec[4 * k] < te && away(k))
        return finish("ygrv01J0 : crv_p error", -1);
  }

  *p_flag = PickEnds(rec, n, ts, te, S, E, t2, periodic, period, prm, pnt);
  if (*p_flag == 3 && periodic && prm[1] < prm[0]) prm[0] -= period;
  return finish(nullptr, 0);
}

namespace {

int Said(const char** msg, const char* line) {
  *msg = line;
  return -9;
}

// The pole record of a revolved surface whose profile meets the axis
// (p_flag 1 at its start, 2 at its end, 3 both, at pprm and ppnt), with
// the surface normals there.  0, or -9 with *msg.
int RevolvedPoles(YBsrf* bs, int p_flag, const double* pprm, const double ppnt[2][3],
                  const double* tol, const char** msg) {
  YPoleInf* pole = static_cast<YRvlAtr*>(bs->attribute_u)->pole_inf_p;
  pole->poleu = YNONE;
  pole->polev = p_flag == 1 ? YS : (p_flag == 2 ? YE : YB);
  pole->su_nrm_flag = pole->eu_nrm_flag = YNEFFECT;
  pole->sv_nrm_flag = pole->ev_nrm_flag = YNEFFECT;
  if (p_flag & 1) {
    pole->str_polev_par = pprm[0];
    for (int i = 0; i < 3; ++i) pole->str_polev_xyz[i] = ppnt[0][i];
  }
  if (p_flag & 2) {
    pole->end_polev_par = pprm[1];
    for (int i = 0; i < 3; ++i) pole->end_polev_xyz[i] = ppnt[1][i];
  }
  for (int side = 0; side < 2; ++side) {
    if (!(p_flag & (1 << side))) continue;
    double uv[2];
    int uvio = 0;
    if (yvsp01(bs, ppnt[side], tol, uv, &uvio) != 0) return Said(msg, "ygrv01: yvsp01 error");
    double val[9];
    if (yvsf13(bs, uv, 1, -1, -1, val) < 0) return Said(msg, "ygrv01: yvsf13 error");
    double nrm[3];
    int inf = 0;
    if (yvnv00(bs, uv, -1, -1, val, nrm, &inf) < 0) return Said(msg, "ygrv01: yvnv00 error");
    double* dst = side == 0 ? pole->str_polev_nrm : pole->end_polev_nrm;
    for (int i = 0; i < 3; ++i) dst[i] = nrm[i];
    (side == 0 ? pole->sv_nrm_flag : pole->ev_nrm_flag) = YEFFECT;
  }
  return 0;
}

// The parameter area of the revolved surface: the angles lo .. hi and the
// profile's range.  nullptr, or the line of a failed inquiry.
const char* ProfileRange(YSrf* srf, YCrv* work, double lo, double hi, int pst) {
  YParea* pa = srf->parea_p;
  pa->su = lo;
  pa->eu = hi;
  if ((srf->n_bnd == 0 || pst == 0) && work->bcrv_p->ctyp == YBFCRV) {
    // A periodic free profile taken whole spans its own break range.
    if (yibc01(work->bcrv_p, &pa->sv, &pa->ev) != 0) return "ygrv01: yibc01 error";
  } else if (srf->n_bnd == 0 || pst == 0) {
    pa->sv = 0.0;
    pa->ev = kZ2Pi;
  } else if (yicv07(work, &pa->sv, &pa->ev) != 0) {
    return "ygrv01: yicv07 error";
  }
  return nullptr;
}

// A profile meeting the axis at both ends (at ppnt): a full revolution
// counts an end lying on a pole as on the axis (a closed profile both
// ends); a partial one of a closed profile is made as of a periodic one
// (*pst 0).
void AxisEnds(int flag, const double ppnt[2][3], const double* S, const double* E, double tol0,
              bool* s_on, bool* e_on, int* pst) {
  const double d = zqDist2(3, S, E), t2 = tol0 * tol0;
  if (flag == 1 && d > t2) {
    if (zqDist2(3, ppnt[0], S) <= t2 || zqDist2(3, ppnt[1], S) <= t2) *s_on = true;
    if (zqDist2(3, ppnt[0], E) <= t2 || zqDist2(3, ppnt[1], E) <= t2) *e_on = true;
  } else if (flag == 1) {
    *s_on = *e_on = true;
  } else if (d <= t2) {
    *pst = 0;
  }
}

}  // namespace

int ygrv01(const YCrv* crv_p, const double* center, const double* nvec, int flag, double rad1,
           double rad2, const double* tol, YSrf** revsrf_p) {
  BDG_TRACE(60638, "ygrv01");
  const bool snap = bdg_trc.snapping();
  *revsrf_p = nullptr;
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "ygrv01***** crv_p *****", crv_p);
    Bdgsnp("center", "E", center, 3, 3);
    Bdgsnp("nvec", "E", nvec, 3, 3);
    BdgSnpVal("flag", "d", flag);
    BdgSnpVal("rad1", "E", rad1);
    BdgSnpVal("rad2", "E", rad2);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  YCrv* work = nullptr;
  YSrf* srf = nullptr;
  auto fail = [&](const char* msg, int st) {
    if (srf != nullptr) WmFreeSfC(srf);
    if (work != nullptr) WmFreeCvC(work);
    if (snap) BdgSnpVal("ygrv01 : status", "d", st);
    return BdgFail(snap, msg, st);
  };

  if (tol[0] <= 0.0 || tol[1] <= 0.0) return fail("ygrv01: tol error ", -31);
  if (flag != 1 && flag != 2) return fail("ygrv01: input arg flag error ", -3);
  double lo = 0.0, hi = kZ2Pi;
  if (flag == 2) {
    const double d = std::fabs(rad2 - rad1);
    if (!(tol[1] < d && d < kZ2Pi - tol[1])) return fail("ygrv01: input arg radp error ", -4);
    lo = rad1 <= rad2 ? rad1 : rad2;
    hi = rad1 <= rad2 ? rad2 : rad1;
  }
  double unvec[3], len = 0.0;
  if (zqvt04(3, nvec, &len, unvec) != 0) return fail("ygrv01: input arg nvec error", -2);

  work = WmPCpyCvC(nullptr, crv_p);
  if (work == nullptr) return fail("ygrv01: WmPCpyCvC error ", -10);
  ymcv02(work);
  double par[2];
  int kind = 0;
  if (yvtp01(work, par, &kind) != 0 || kind != 0)
    return fail("ygrv01: input arg crv_p error at yvtp01", -1);
  double period = 0.0;
  int pst = yicv02(work, &period);
  if (pst < 0) return fail("ygrv01: yicv02 error", -9);
  if (pst == 0 || pst == 1) {
    double a = 0.0, b = 0.0;
    if (FoldStart(work->bcrv_p, period, par[0], &a) != 0 ||
        FoldStart(work->bcrv_p, period, par[1], &b) != 0)
      return fail("ygrv01: yibc05 error", -9);
    if (b <= a) b += period;
    work->prm_range_p->ts = a;
    work->prm_range_p->te = b;
  }

  const YBcrv* ib = crv_p->bcrv_p;
  const YCrvExp* ex = ib->ctyp == YBFCRV ? ib->crv_exp_p : nullptr;
  if (ex != nullptr)
    srf = WmPAlcRvlC(nullptr, 1, ib->ctyp, 1, ex->dim, ex->m, ex->ncp, ex->nsgm, ex->rat,
                     ex->homo, ex->form, ex->unimlt, 1);
  else
    srf = WmPAlcRvlC(nullptr, 1, ib->ctyp, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  if (srf == nullptr) return fail(" ygrv01: WmPAlcRvlC error", -10);
  if (WmAllcPa(srf) == nullptr) return fail(" ygrv01: WmAllPa error ", -10);
  YBsrf* bs = srf->bsrf_p;
  auto* atr = static_cast<YRvlAtr*>(bs->attribute_u);
  bs->styp = YBREVOLUTION;
  atr->rlflag = YRIGHT;
  if (WmCCpyCvC(atr->crv_p, crv_p) != 0) return fail("ygrv01: WmCCpyCvC error ", -9);
  if (atr->crv_p->box_effect == YEFFECT) atr->crv_p->box_effect = YNEFFECT;
  for (int i = 0; i < 3; ++i) {
    atr->pnt[i] = center[i];
    atr->rev_vec[i] = unvec[i];
  }

  int p_flag = 0;
  double pprm[2];
  double ppnt[2][3];
  const int jst = ygrv01J0(work, center, nvec, tol, &p_flag, pprm, ppnt);
  if (jst == -1) return fail("ygrv01: ygrv01J0 crv_error", -1);
  if (jst < 0) return fail("ygrv01: ygrv01J0 error", -9);
  if (p_flag == 0) {
    atr->pole_inf_p = nullptr;
  } else {
    const char* msg = nullptr;
    if (RevolvedPoles(bs, p_flag, pprm, ppnt, tol, &msg) != 0) return fail(msg, -9);
  }
  bs->prm_form = YRADEXP;
  bs->srf_exp_p = nullptr;
  srf->mtype = YREVOLUTION;
  srf->uv_effect = YNEFFECT;
  srf->para_contsist = YNPARACONS;
  srf->uv_form = YUVCRV;
  srf->apx_tol = 0.0;
  srf->srf_side = TRUE;
  srf->box_effect = YNEFFECT;

  double S[3], E[3], foot[3], fprm = 0.0, flen = 0.0;
  int pt = yvtp00(work, 0, S);
  if (pt < 0 || pt == 2) return fail("ygrv01:input crv_p start pt. error at yvtp00 ", -1);
  bool s_on = zhplG0(S, unvec, center, tol[0], &fprm, foot, &flen) == 1;
  pt = yvtp00(work, 1, E);
  if (pt < 0 || pt == 2) return fail("ygrv01: input crv_p end pt. error at yvtp00 ", -1);
  bool e_on = zhplG0(E, unvec, center, tol[0], &fprm, foot, &flen) == 1;

  if (p_flag == 3) AxisEnds(flag, ppnt, S, E, tol[0], &s_on, &e_on, &pst);

  if (flag == 1) {
    using Full = int (*)(YSrf*, const YCrv*, const double*, const double*, const double*,
                         const double*, const double*);
    static const Full kFull[4] = {ygrv01J1, ygrv01J3, ygrv01J4, ygrv01J2};
    static const char* const kCrvErr[4] = {
        " ygrv01: ygrv01J1 crv_error", " ygrv01: ygrv01J3 crv_error",
        " ygrv01: ygrv01J4 crv_error", " ygrv01: ygrv01J2 crv_error"};
    static const char* const kErr[4] = {" ygrv01: ygrv01J1 error", " ygrv01: ygrv01J3 error",
                                        " ygrv01: ygrv01J4 error", " ygrv01: ygrv01J2 error"};
    const int c = (s_on ? 1 : 0) + (e_on ? 2 : 0);
    const int st = kFull[c](srf, work, center, unvec, S, E, tol);
    if (st == -1) return fail(kCrvErr[c], -1);
    if (st != 0) return fail(kErr[c], -9);
  } else {
    using Part = int (*)(YSrf*, const YCrv*, const double*, const double*, double, double,
                         const double*);
    static const Part kPart[5] = {ygrv01J5, ygrv01J7, ygrv01J8, ygrv01J6, ygrv01J9};
    static const char* const kErr[5] = {" ygrv01: ygrv01J5 error", " ygrv01: ygrv01J7 error",
                                        " ygrv01: ygrv01J8 error", " ygrv01: ygrv01J6 error",
                                        " ygrv01: ygrv01J9 error"};
    const int c = pst == 0 ? 4 : (s_on ? 1 : 0) + (e_on ? 2 : 0);
    if (kPart[c](srf, work, center, unvec, lo, hi, tol) != 0) return fail(kErr[c], -9);
  }

  if (const char* msg = ProfileRange(srf, work, lo, hi, pst); msg != nullptr) return fail(msg, -9);
  srf->pareaf = YCONBND;
  srf->srfpriv_p = nullptr;
  WmFreeCvC(work);
  if (const int rst = ykrcSrfOut(srf, revsrf_p); rst != 0) return rst;
  if (snap) {
    WmSnpSrf(bdg_trc.id(), "ygrv01 :revsrf_p=", srf, WM_SNP_ALL);
    BdgSnpVal("ygrv01 : status", "d", 0);
  }
  return 0;
}

int ygrv00(const YCrv* crv_p, const double* center, const double* nvec, int flag, double radp,
           double radm, const double* tol, YSrf** revsrf_p) {
  BDG_TRACE(63065, "ygrv00");
  const bool snap = bdg_trc.snapping();
  *revsrf_p = nullptr;
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "ygrv00***** crv_p *****", crv_p);
    Bdgsnp("center", "E", center, 3, 3);
    Bdgsnp("nvec", "E", nvec, 3, 3);
    BdgSnpVal("flag", "d", flag);
    BdgSnpVal("radp", "E", radp);
    BdgSnpVal("radm", "E", radm);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  auto fail = [&](const char* msg, int st) {
    if (snap) BdgSnpVal("ygrv00 : status", "d", st);
    return BdgFail(snap, msg, st);
  };
  if (tol[0] <= 0.0 || tol[1] <= 0.0) return fail(" tol error ", -31);
  if (flag != 1 && flag != 2) return fail(" input arg flag error ", -3);
  if (flag == 2) {
    if (!(std::fabs(radp + radm) > tol[1])) return fail(" input arg radp error ", -4);
    if (!(-radm < radp)) return fail(" input arg radm error ", -5);
    if (!(radp + radm < kZ2Pi - tol[1])) return fail(" input arg radp error ", -4);
  }
  YSrf* srf = nullptr;
  const int st = ygrv01(crv_p, center, nvec, flag, -radm, radp, tol, &srf);
  if (st < 0) return fail(" ygrv00 : ygrv01 error ", st);
  *revsrf_p = srf;
  if (snap) {
    WmSnpSrf(bdg_trc.id(), "ygrv00 :revsrf_p=", srf, WM_SNP_ALL);
    BdgSnpVal("ygrv00 : status", "d", st);
  }
  return st;
}
