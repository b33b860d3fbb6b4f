// Free surfaces from control data: degrees, breaks, per-break
// multiplicities and control points (plain, with weights apart, or
// homogeneous) are checked, stored with their knot vectors and pole
// information, and given a parameter area and a default boundary loop
// over a range of break numbers.
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/ysurface.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/spline/yspline.h"

namespace {

enum Kind { kPlain = 1, kWeights = 2, kHomogeneous = 3 };

struct Data {
  int degu, degv, nsgmu, nsgmv;
  const double *brku, *brkv;
  const std::int32_t *mltu, *mltv;
  int ncpu, ncpv;
  const double* cp;
  const double* wt;
  int periodu, periodv, poleu, polev;
  int su, eu, sv, ev;
  const double* tol;
};

int Make(Kind kind, const Data& d, YSrf** srf_pp) {
  const bool snap = BdgCallerSnaps();
  *srf_pp = nullptr;
  YSrf* srf = nullptr;
  auto fail = [&](int status, const char* msg) {
    if (snap && msg != nullptr) BdgSnpVal(msg, "%d", status);
    if (srf != nullptr) WmFreeSfC(srf);
    BdgErrSts(status);
    if (snap) BdgSnpVal("status", "%d", status);
    return status;
  };
  const int hdim = kind == kHomogeneous ? 4 : 3;
  if (snap) {
    BdgSnpVal("degu", "%d", d.degu);
    BdgSnpVal("degv", "%d", d.degv);
    BdgSnpVal("nsgmu", "%d", d.nsgmu);
    BdgSnpVal("nsgmv", "%d", d.nsgmv);
    BdgSnpVal("ncpu", "%d", d.ncpu);
    BdgSnpVal("ncpv", "%d", d.ncpv);
    if (d.ncpu > 0 && d.ncpv > 0 && d.cp != nullptr)
      Bdgsnp("** cp_ary **", "E", d.cp, hdim * d.ncpu * d.ncpv, hdim);
    if (kind == kWeights && d.ncpu > 0 && d.ncpv > 0 && d.wt != nullptr)
      Bdgsnp("** weight_ary **", "E", d.wt, d.ncpu * d.ncpv, 4);
    if (d.nsgmu > 0 && d.mltu != nullptr) Bdgsnp("** mltu **", "D", d.mltu, d.nsgmu + 1, 8);
    if (d.nsgmv > 0 && d.mltv != nullptr) Bdgsnp("** mltv **", "D", d.mltv, d.nsgmv + 1, 8);
    Bdgsnp("tol", "E", d.tol, 2, 2);
  }
  if (d.degu <= 0 || d.degv <= 0) return fail(-2, nullptr);
  if (d.nsgmu <= 0 || d.nsgmv <= 0) return fail(-3, nullptr);
  if (d.ncpu <= 1 || d.ncpv <= 1) return fail(-6, nullptr);
  if (d.mltu == nullptr || d.mltv == nullptr) return fail(-5, nullptr);
  if (!(d.tol[0] > 0.0) || !(d.tol[1] > 0.0)) return fail(-31, nullptr);
  int pu = d.periodu, pv = d.periodv, formu = 0, formv = 0;
  if (zwprdfgD0(1, &pu, &formu) != 0 || zwprdfgD0(1, &pv, &formv) != 0) return fail(-11, nullptr);
  if (zwbrkckD0(d.nsgmu + 1, d.brku) != 0 || zwbrkckD0(d.nsgmv + 1, d.brkv) != 0)
    return fail(-4, nullptr);
  int uniu = 0, univ = 0, sumu = 0, sumv = 0;
  if (zbbs96(d.degu, d.nsgmu, d.mltu, pu, &uniu, &sumu) != 0 ||
      zbbs96(d.degv, d.nsgmv, d.mltv, pv, &univ, &sumv) != 0)
    return fail(-5, nullptr);
  if (snap) {
    BdgSnpVal("** unimltu **", "%d", uniu);
    BdgSnpVal("** unimltv **", "%d", univ);
    BdgSnpVal("** mltsumu **", "%d", sumu);
    BdgSnpVal("** mltsumv **", "%d", sumv);
  }
  if (d.ncpu != sumu + d.degu + 1) {
    if (snap) BdgSnpLin("ｕ方向のＣＰ数・次数・多重度関係不整合");
    return fail(-7, nullptr);
  }
  if (d.ncpv != sumv + d.degv + 1) {
    if (snap) BdgSnpLin("ｖ方向のＣＰ数・次数・多重度関係不整合");
    return fail(-7, nullptr);
  }
  const long npts = static_cast<long>(d.ncpu) * d.ncpv;
  if (kind != kPlain) {
    for (long p = 0; p < npts; ++p) {
      const double w = kind == kWeights ? d.wt[p] : d.cp[4 * p + 3];
      if (!(w >= 1.0e-10)) return fail(-8, nullptr);
    }
  }
  int fu = d.poleu, fv = d.polev, cu = 0, cv = 0;
  const int onoff = zwpolfgD0(1, &fu, &fv, &cu, &cv);
  if (onoff < 0) return fail(-13, nullptr);
  if (snap) BdgSnpVal("** pole_onoff **", "%d", onoff);
  const int rat = kind == kPlain ? YNRAT : YRAT;
  int st = ygfsD0(hdim, rat, d.degu, d.nsgmu, d.mltu, d.ncpu, d.ncpv, d.cp, d.wt, pu, d.tol, &formu);
  if (st != 0) return fail(st == -1 ? -12 : -9, "ygfsD0 error status");
  st = ygfsD1(hdim, rat, d.degv, d.nsgmv, d.mltv, d.ncpu, d.ncpv, d.cp, d.wt, pv, d.tol, &formv);
  if (st != 0) return fail(st == -1 ? -12 : -9, "ygfsD1 error status");

  srf = WmPAlcFsfC(nullptr, 1, YBSPLARY, d.degu, d.degv, d.ncpu, d.ncpv, d.nsgmu, d.nsgmv, rat,
                   rat, kind == kHomogeneous ? YYES : YNO, formu, formv, uniu, univ, onoff);
  if (srf == nullptr) return fail(-10, nullptr);
  srf->mtype = YFSRF;
  srf->uv_effect = YNEFFECT;
  srf->para_contsist = YNPARACONS;
  srf->uv_form = YUVCRV;
  srf->srf_side = TRUE;
  srf->box_effect = YNEFFECT;
  srf->srfpriv_p = nullptr;
  srf->n_bnd = 0;
  srf->cbnd_p = nullptr;
  YParea* pa = WmAllcPa(srf);
  if (pa == nullptr) return fail(-10, nullptr);
  // Break numbers are checked by the boundary maker; the area is set from
  // them only once they are known to lie in range.
  const bool in_range = d.su >= 0 && d.su <= d.nsgmu && d.eu >= 0 && d.eu <= d.nsgmu &&
                        d.sv >= 0 && d.sv <= d.nsgmv && d.ev >= 0 && d.ev <= d.nsgmv;
  if (in_range) {
    pa->su = d.brku[d.su];
    pa->eu = d.brku[d.eu];
    pa->sv = d.brkv[d.sv];
    pa->ev = d.brkv[d.ev];
  }
  const bool whole = d.su == 0 && d.eu == d.nsgmu && d.sv == 0 && d.ev == d.nsgmv;
  srf->pareaf = (pu == 1 || pv == 1 || !whole) ? YCONBND : YCONBSF;
  st = ygfsD2(srf->bsrf_p, d.degu, d.degv, d.nsgmu, d.nsgmv, d.brku, d.brkv, d.mltu, d.mltv,
              d.ncpu, d.ncpv, d.cp, kind == kWeights ? d.wt : nullptr, onoff, cu, cv);
  if (st != 0) return fail(-9, "ygfsD2 error status");
  st = ygfsD3(srf, cu, cv, d.su, d.eu, d.sv, d.ev, d.tol);
  if (st != 0) return fail(st == -10 ? -10 : -9, "ygfsD3 error status");
  if (const int rst = ykrcSrfOut(srf, srf_pp); rst != 0) return rst;
  if (snap) {
    WmSnpSrf(BdgChain->dsc->id, "*srf_pp", srf, 0);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

}  // namespace

int ygfs01(int degu, int degv, int nsgmu, int nsgmv, const double* brku, const double* brkv,
           const std::int32_t* mltu, const std::int32_t* mltv, int ncpu, int ncpv,
           const double* cp_ary, int periodu, int periodv, int poleu, int polev, int su_brk_no,
           int eu_brk_no, int sv_brk_no, int ev_brk_no, const double* tol, YSrf** srf_pp) {
  BDG_TRACE(66330, "ygfs01");
  const Data d{degu,    degv,    nsgmu,     nsgmv,     brku,      brkv,      mltu,     mltv,
               ncpu,    ncpv,    cp_ary,    nullptr,   periodu,   periodv,   poleu,    polev,
               su_brk_no, eu_brk_no, sv_brk_no, ev_brk_no, tol};
  return Make(kPlain, d, srf_pp);
}

int ygfs02(int degu, int degv, int nsgmu, int nsgmv, const double* brku, const double* brkv,
           const std::int32_t* mltu, const std::int32_t* mltv, int ncpu, int ncpv,
           const double* cp_ary, const double* weight_ary, int periodu, int periodv, int poleu,
           int polev, int su_brk_no, int eu_brk_no, int sv_brk_no, int ev_brk_no,
           const double* tol, YSrf** srf_pp) {
  BDG_TRACE(66281, "ygfs02");
  const Data d{degu,    degv,    nsgmu,     nsgmv,     brku,      brkv,      mltu,     mltv,
               ncpu,    ncpv,    cp_ary,    weight_ary, periodu,  periodv,   poleu,    polev,
               su_brk_no, eu_brk_no, sv_brk_no, ev_brk_no, tol};
  if (weight_ary == nullptr) {
    *srf_pp = nullptr;
    BdgErrSts(-8);
    return -8;
  }
  return Make(kWeights, d, srf_pp);
}

int ygfs03(int degu, int degv, int nsgmu, int nsgmv, const double* brku, const double* brkv,
           const std::int32_t* mltu, const std::int32_t* mltv, int ncpu, int ncpv,
           const double* cp_ary, int periodu, int periodv, int poleu, int polev, int su_brk_no,
           int eu_brk_no, int sv_brk_no, int ev_brk_no, const double* tol, YSrf** srf_pp) {
  BDG_TRACE(66331, "ygfs03");
  const Data d{degu,    degv,    nsgmu,     nsgmv,     brku,      brkv,      mltu,     mltv,
               ncpu,    ncpv,    cp_ary,    nullptr,   periodu,   periodv,   poleu,    polev,
               su_brk_no, eu_brk_no, sv_brk_no, ev_brk_no, tol};
  return Make(kHomogeneous, d, srf_pp);
}

int ygfsD2(YBsrf* bsrf_p, int degu, int degv, int nsgmu, int nsgmv, const double* brku,
           const double* brkv, const std::int32_t* mltu, const std::int32_t* mltv, int ncpu,
           int ncpv, const double* cp_ary, const double* weight_ary, int pole_onoff,
           int poleu_code, int polev_code) {
  BDG_TRACE(66334, "ygfsD2");
  const bool snap = bdg_trc.snapping();
  auto fail = [&](const char* msg) {
    if (snap) BdgSnpLin(msg);
    BdgErrSts(-9);
    return -9;
  };
  YSrfExp* e = bsrf_p->srf_exp_p;
  YSrfBsplAry* a = e->srf_bspl_ary_p;
  bsrf_p->styp = YBFSRF;
  bsrf_p->attribute_u = nullptr;
  bsrf_p->prm_form = YPRMEXP;
  e->styp = YBFSRF;
  e->cur_segu = e->cur_segv = e->cur_knotu = e->cur_knotv = 0;
  std::memcpy(a->brku_p, brku, sizeof(double) * static_cast<std::size_t>(nsgmu + 1));
  std::memcpy(a->brkv_p, brkv, sizeof(double) * static_cast<std::size_t>(nsgmv + 1));
  int nk = 0;
  if (zbbs91(degu, nsgmu, e->formu, e->unimltu, a->brku_p, mltu, degu + ncpu + 1, a->knotu_p,
             &nk) != 0)
    return fail("zbbs91 error for u");
  if (zbbs91(degv, nsgmv, e->formv, e->unimltv, a->brkv_p, mltv, degv + ncpv + 1, a->knotv_p,
             &nk) != 0)
    return fail("zbbs91 error for v");
  if (e->unimltu == 0 && a->mltu_p != nullptr)
    std::memcpy(a->mltu_p, mltu, sizeof(std::int32_t) * static_cast<std::size_t>(nsgmu + 1));
  if (e->unimltv == 0 && a->mltv_p != nullptr)
    std::memcpy(a->mltv_p, mltv, sizeof(std::int32_t) * static_cast<std::size_t>(nsgmv + 1));
  const long npts = static_cast<long>(ncpu) * ncpv;
  const bool rational = e->ratu == YRAT || e->ratv == YRAT;
  const int hdim = rational ? 4 : 3;
  for (long p = 0; p < npts; ++p) {
    double* q = a->bspl_cp_p + p * hdim;
    if (weight_ary != nullptr) {
      for (int k = 0; k < 3; ++k) q[k] = cp_ary[3 * p + k];
      q[3] = weight_ary[p];
    } else {
      for (int k = 0; k < hdim; ++k) q[k] = cp_ary[hdim * p + k];
    }
  }
  if (pole_onoff != 0) {
    YPoleInf* pi = e->pole_inf_p;
    if (pi == nullptr) return fail("pole_inf_p is NULL");
    *pi = YPoleInf{};
    pi->poleu = static_cast<YePole>(poleu_code);
    pi->polev = static_cast<YePole>(polev_code);
    pi->su_nrm_flag = pi->eu_nrm_flag = pi->sv_nrm_flag = pi->ev_nrm_flag = YNEFFECT;
    // The point of control point p, unweighted.
    auto put = [&](double* xyz, long p) {
      const double* q = a->bspl_cp_p + p * hdim;
      const double w = (rational && e->homo == YYES) ? q[3] : 1.0;
      for (int k = 0; k < 3; ++k) xyz[k] = q[k] / w;
    };
    if (poleu_code == YS || poleu_code == YB) {
      pi->str_poleu_par = brku[0];
      put(pi->str_poleu_xyz, 0);
    }
    if (poleu_code == YE || poleu_code == YB) {
      pi->end_poleu_par = brku[nsgmu];
      put(pi->end_poleu_xyz, ncpu - 1);
    }
    if (polev_code == YS || polev_code == YB) {
      pi->str_polev_par = brkv[0];
      put(pi->str_polev_xyz, 0);
    }
    if (polev_code == YE || polev_code == YB) {
      pi->end_polev_par = brkv[nsgmv];
      put(pi->end_polev_xyz, npts - 1);
    }
  }
  return 0;
}

int ygfsD3(YSrf* srf_p, int poleu_code, int polev_code, int su_brk_no, int eu_brk_no,
           int sv_brk_no, int ev_brk_no, const double* tol) {
  BDG_TRACE(66335, "ygfsD3");
  const bool snap = bdg_trc.snapping();
  auto fail = [&](int status, const char* msg) {
    if (snap) BdgSnpLin(msg);
    BdgErrSts(status);
    return status;
  };
  const YSrfExp* x = srf_p->bsrf_p->srf_exp_p;
  const double* bu = x->srf_bspl_ary_p->brku_p;
  const double* bv = x->srf_bspl_ary_p->brkv_p;
  const int nu = x->nsgmu, nv = x->nsgmv;
  if (su_brk_no < 0 || su_brk_no > nu) return fail(-9, "su_brk_no is illegal");
  if (eu_brk_no < 0 || eu_brk_no > nu) return fail(-9, "eu_brk_no is illegal");
  if (sv_brk_no < 0 || sv_brk_no > nv) return fail(-9, "sv_brk_no is illegal");
  if (ev_brk_no < 0 || ev_brk_no > nv) return fail(-9, "ev_brk_no is illegal");
  if (su_brk_no >= eu_brk_no) return fail(-9, "su_brk_no >= eu_brk_no is illegal");
  if (sv_brk_no >= ev_brk_no) return fail(-9, "sv_brk_no >= ev_brk_no is illegal");
  const double su = bu[su_brk_no], eu = bu[eu_brk_no], sv = bv[sv_brk_no], ev = bv[ev_brk_no];
  struct Side {
    bool on;
    int dir_flag;
    double prm, ts, te;
  };
  const auto pole = [](int code, int which) { return code == which || code == YB; };
  const Side sides[4] = {
      {!(pole(polev_code, YS) && sv_brk_no == 0), 1, sv, su, eu},
      {!(pole(poleu_code, YE) && eu_brk_no == nu), 0, eu, sv, ev},
      {!(pole(polev_code, YE) && ev_brk_no == nv), 1, ev, eu, su},
      {!(pole(poleu_code, YS) && su_brk_no == 0), 0, su, ev, sv},
  };
  std::int32_t n = 0;
  for (const Side& s : sides) n += s.on ? 1 : 0;
  if (snap)
    for (int i = 0; i < 4; ++i) {
      char label[16] = "** seg_on_1 **";
      label[10] = static_cast<char>('1' + i);
      BdgSnpVal(label, "%d", sides[i].on ? 1 : 0);
    }
  if (n < 2) return fail(-9, "seg_num[0] is illegal");
  const std::int32_t form = YREG;
  YCbnd* loop = WmAllcCbSg(1, srf_p, 1, &form, &n);
  if (loop == nullptr) return fail(-10, "WmAllcCbSg allocation error");
  srf_p->cbnd_p = loop;
  srf_p->n_bnd = 1;
  static const char* const kMsg[4] = {"1st seg yspr00 error", "2nd seg yspr00 error",
                                      "3rd seg yspr00 error", "4th seg yspr00 error"};
  YSgm* seg = loop->sgm_p;
  int place = 0;
  for (const Side& s : sides) {
    if (!s.on) continue;
    YCrv* crv = nullptr;
    const int st = yspr00(srf_p, s.dir_flag, s.prm, tol, &crv);
    if (st < 0 || crv == nullptr) return fail(st == -10 ? -10 : -9, kMsg[place]);
    crv->prm_range_p->range_flag = YBND;
    crv->prm_range_p->ts = s.ts;
    crv->prm_range_p->te = s.te;
    seg->crv_p = crv;
    seg->slit = 0;
    seg = seg->next_p;
    ++place;
  }
  return 0;
}
