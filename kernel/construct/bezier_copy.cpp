// Bezier-segmented copies of free curves and free surfaces: knots are
// inserted until every interior break has the multiplicity of the degree,
// so that each span between breaks is one Bezier segment or patch. The
// shape, the breaks and the parametrisation stay as they were.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/work_set.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/ysurface.h"
#include "kernel/spline/yspline.h"

int yzsb00(const YCrv* crvi_p, YCrv** crvo_pp) {
  BDG_TRACE(66561, "yzsb00");
  const bool snap = BdgCallerSnaps();
  WorkSet wk;
  auto fail = [&](int status, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    wk.Release();
    BdgErrSts(status);
    return status;
  };
  if (crvi_p == nullptr || crvi_p->ltyp != YFREE || crvi_p->bcrv_p == nullptr ||
      crvi_p->bcrv_p->crv_exp_p == nullptr)
    return fail(-1, "crvi_p is not free curve");
  const YCrvExp* x = crvi_p->bcrv_p->crv_exp_p;
  const YBsplAry* a = x->bspl_ary_p;
  if (x->unimlt == x->m) {
    YCrv* c = WmPCpyCvC(nullptr, crvi_p);
    if (c == nullptr) return fail(-10, "WmPCpyCvC error");
    *crvo_pp = c;
    return 1;
  }
  const int hdim = x->rat == YNRAT ? 3 : 4;
  const bool weighted = hdim == 4 && x->homo == YNO;
  double* cp = wk.Take<double>(static_cast<long>(x->ncp) * hdim);
  if (cp == nullptr) return fail(-10, "cp_work alloc error");
  if (weighted) {
    if (zbbs92(1, hdim, x->ncp, a->bspl_cp_p, cp) != 0) return fail(-30, "zbbs92 error");
  } else {
    std::memcpy(cp, a->bspl_cp_p, sizeof(double) * static_cast<std::size_t>(x->ncp) * static_cast<std::size_t>(hdim));
  }
  double* brk = wk.Take<double>(x->nsgm + 1);
  if (brk == nullptr) return fail(-10, "brk alloc error");
  std::memcpy(brk, a->brk_p, sizeof(double) * static_cast<std::size_t>(x->nsgm + 1));
  int ncp_new = 0;
  zbbs94(x->m, x->nsgm, x->m, nullptr, &ncp_new);
  double* cp_new = wk.Take<double>(static_cast<long>(ncp_new) * hdim);
  double* knot_new = wk.Take<double>(ncp_new + x->m + 1);
  double* prm = wk.Take<double>(x->m + x->nsgm + 1);
  std::int32_t* ntime = wk.Take<std::int32_t>(x->m + x->nsgm + 1);
  bool ok = (cp_new != nullptr);
  ok = (knot_new != nullptr) && ok;
  ok = (prm != nullptr) && ok;
  ok = (ntime != nullptr) && ok;
  if (!ok) return fail(-10, "work alloc error");
  int ncp_out = 0, nprm = 0;
  const int ist = zbbs15(hdim, x->m, x->ncp, x->nsgm, x->form, x->unimlt, cp, a->brk_p, a->knot_p,
                         a->mlt_p, ncp_new, x->nsgm, x->m, brk, nullptr, &ncp_out, cp_new, knot_new,
                         &nprm, prm, ntime);
  if (ist < 0 || ncp_out != ncp_new) return fail(-30, "zbbs15 error");
  if (weighted && zbbs93(hdim, ncp_new, cp_new, cp_new) != 0) return fail(-30, "zbbs93 error");
  YCrv* c = WmPAlcFcvC(nullptr, 1, x->exp_form, x->dim, x->m, ncp_new, x->nsgm, x->rat, x->homo,
                       x->form, x->m);
  if (c == nullptr) return fail(-10, "crvo_pp alloc error");
  c->ltyp = crvi_p->ltyp;
  *c->prm_range_p = *crvi_p->prm_range_p;
  c->box_effect = crvi_p->box_effect;
  std::memcpy(c->box, crvi_p->box, sizeof c->box);
  c->crvpriv_p = nullptr;
  YBcrv* b = c->bcrv_p;
  b->ctyp = crvi_p->bcrv_p->ctyp;
  b->dim = crvi_p->bcrv_p->dim;
  b->prm_form = crvi_p->bcrv_p->prm_form;
  b->attribute_u = nullptr;
  YCrvExp* e = b->crv_exp_p;
  e->ctyp = x->ctyp;
  YBsplAry* na = e->bspl_ary_p;
  std::memcpy(na->brk_p, a->brk_p, sizeof(double) * static_cast<std::size_t>(x->nsgm + 1));
  std::memcpy(na->knot_p, knot_new, sizeof(double) * static_cast<std::size_t>(ncp_new + x->m + 1));
  std::memcpy(na->bspl_cp_p, cp_new,
              sizeof(double) * static_cast<std::size_t>(ncp_new) * static_cast<std::size_t>(hdim));
  if (wk.Release() != 0) {
    WmFreeCvC(c);
    return fail(-10, "WmFreeWk error");
  }
  *crvo_pp = c;
  return 0;
}

namespace {

// The loops of srfi_p copied onto the new surface srfo_p, free curves in
// Bezier form. 0; -10 no memory; -9 a curve could not be converted.
int CopyLoops(const YSrf* srfi_p, YSrf* srfo_p, bool snap) {
  const int n = srfi_p->n_bnd;
  srfo_p->n_bnd = 0;
  srfo_p->cbnd_p = nullptr;
  // A surface without loops keeps none (nothing to allocate).
  if (n <= 0 || srfi_p->cbnd_p == nullptr) return 0;
  std::int32_t forms_st[10], counts_st[10];
  std::int32_t* forms = forms_st;
  std::int32_t* counts = counts_st;
  WorkSet wk;
  if (n > 10) {
    forms = wk.Take<std::int32_t>(n);
    counts = wk.Take<std::int32_t>(n);
    const bool ok = (forms != nullptr);
    if (counts == nullptr || !ok) {
      wk.Release();
      if (snap) BdgSnpLin("num_SEG_p alloc error");
      return -10;
    }
  }
  const YCbnd* il = srfi_p->cbnd_p;
  for (int l = 0; l < n; ++l, il = il->next_p) {
    forms[l] = il->bnd_form;
    counts[l] = il->n_sgm;
  }
  YCbnd* loops = WmAllcCbSg(1, srfo_p, n, forms, counts);
  wk.Release();
  if (loops == nullptr) {
    if (snap) BdgSnpLin("WmAllcCbSg alloc error");
    return -10;
  }
  srfo_p->cbnd_p = loops;
  srfo_p->n_bnd = n;
  const bool with_uv = srfi_p->uv_effect == YEFFECT;
  auto convert = [&](const YCrv* from, YCrv** to) {
    if (from == nullptr) {
      *to = nullptr;
      return 0;
    }
    if (from->ltyp == YFREE) {
      *to = nullptr;
      const int st = yzsb00(from, to);
      if (st < 0) return st == -10 ? -10 : -9;
      return 0;
    }
    *to = WmPCpyCvC(nullptr, from);
    return *to == nullptr ? -10 : 0;
  };
  YCbnd* ol = loops;
  il = srfi_p->cbnd_p;
  for (int l = 0; l < n; ++l, il = il->next_p, ol = ol->next_p) {
    const YSgm* is = il->sgm_p;
    YSgm* os = ol->sgm_p;
    const int nseg = il->bnd_form == YSING ? 1 : il->n_sgm;
    for (int k = 0; k < nseg; ++k, is = is->next_p, os = os->next_p) {
      os->slit = is->slit;
      os->seg_type = is->seg_type;
      if (is->seg_type == YPNTSEG) {
        *os->xyz_p = *is->xyz_p;
        if (with_uv) *os->uv_p = *is->uv_p;
        continue;
      }
      os->prm_crv_p = nullptr;
      int st = convert(is->crv_p, &os->crv_p);
      if (st == 0 && with_uv) st = convert(is->prm_crv_p, &os->prm_crv_p);
      if (st != 0) {
        if (snap) BdgSnpLin(st == -10 ? "yzsb00 alloc error" : "yzsb00 error");
        return st;
      }
    }
  }
  return 0;
}

}  // namespace

int yzsb01(const YSrf* srfi_p, YSrf** srfo_pp) {
  BDG_TRACE(66687, "yzsb01");
  const bool snap = BdgCallerSnaps();
  if (srfo_pp != nullptr) *srfo_pp = nullptr;
  WorkSet wk;
  YSrf* made = nullptr;
  auto fail = [&](int status, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    wk.Release();
    if (made != nullptr) WmFreeSfC(made);
    if (srfo_pp != nullptr) *srfo_pp = nullptr;
    BdgErrSts(status);
    return status;
  };
  if (srfo_pp == nullptr || srfi_p == nullptr) return fail(-1, "srfi_p is NULL");
  if (srfi_p->bsrf_p == nullptr) return fail(-1, "bsrf_p is NULL");
  if (srfi_p->mtype != YFSRF || srfi_p->bsrf_p->styp != YBFSRF)
    return fail(-1, "srfi_p is not free surface");
  const YSrfExp* x = srfi_p->bsrf_p->srf_exp_p;
  if (x == nullptr || x->srf_bspl_ary_p == nullptr) return fail(-1, "srf_exp_p is NULL");
  const YSrfBsplAry* a = x->srf_bspl_ary_p;
  if (x->unimltu == x->mu && x->unimltv == x->mv) {
    YSrf* c = WmPCpySfC(nullptr, srfi_p);
    if (c == nullptr) return fail(-10, "WmPCpySfC error");
    *srfo_pp = c;
    return 1;
  }
  const int hdim = (x->ratu == YRAT || x->ratv == YRAT) ? 4 : 3;
  const bool weighted = hdim == 4 && x->homo == YNO;
  const YPoleInf* pole = x->pole_inf_p;
  const bool has_pole = pole != nullptr && (pole->poleu != YNONE || pole->polev != YNONE);
  if (snap) {
    BdgSnpVal("** hdim **", "%d", hdim);
    BdgSnpVal("** pole **", "%d", has_pole ? 1 : 0);
  }
  const int nup_new = x->nsgmu * x->mu + 1;
  const int nvp_new = x->nsgmv * x->mv + 1;
  const long npts = static_cast<long>(x->nup) * x->nvp;

  double* hnet = wk.Take<double>(npts * hdim);
  if (hnet == nullptr) return fail(-10, "cp_work_p alloc error");
  for (long p = 0; p < npts; ++p) {
    const double* s = a->bspl_cp_p + p * hdim;
    double* d = hnet + p * hdim;
    for (int k = 0; k < hdim; ++k) d[k] = s[k];
    if (weighted)
      for (int k = 0; k < 3; ++k) d[k] *= s[3];
  }

  made = WmPAlcFsfC(nullptr, 1, YBSPLARY, x->mu, x->mv, nup_new, nvp_new, x->nsgmu, x->nsgmv,
                    x->ratu, x->ratv, x->homo, x->formu, x->formv, x->mu, x->mv,
                    has_pole ? 1 : 0);
  if (made == nullptr) return fail(-10, "*srfo_pp alloc error");
  made->mtype = YFSRF;
  made->uv_effect = srfi_p->uv_effect;
  made->para_contsist = srfi_p->para_contsist;
  made->uv_form = srfi_p->uv_form;
  made->apx_tol = srfi_p->apx_tol;
  made->srf_side = srfi_p->srf_side;
  made->box_effect = srfi_p->box_effect;
  if (srfi_p->box_effect == YEFFECT) std::memcpy(made->box, srfi_p->box, sizeof made->box);
  made->srfpriv_p = nullptr;
  made->pareaf = srfi_p->pareaf;
  YBsrf* b = made->bsrf_p;
  b->styp = YBFSRF;
  b->attribute_u = nullptr;
  b->prm_form = YPRMEXP;
  YSrfExp* e = b->srf_exp_p;
  e->styp = x->styp;
  e->cur_segu = e->cur_segv = e->cur_knotu = e->cur_knotv = 0;
  if (has_pole) *e->pole_inf_p = *pole;
  YSrfBsplAry* na = e->srf_bspl_ary_p;
  std::memcpy(na->brku_p, a->brku_p, sizeof(double) * static_cast<std::size_t>(x->nsgmu + 1));
  std::memcpy(na->brkv_p, a->brkv_p, sizeof(double) * static_cast<std::size_t>(x->nsgmv + 1));

  const long nnet = static_cast<long>(nup_new) * nvp_new * hdim;
  double* rwork = wk.Take<double>(nnet);
  if (rwork == nullptr) return fail(-10, "rwork_p alloc error");
  double* prmu = wk.Take<double>(x->mu + x->nsgmu + 1);
  double* prmv = wk.Take<double>(x->mv + x->nsgmv + 1);
  std::int32_t* ntu = wk.Take<std::int32_t>(x->mu + x->nsgmu + 1);
  std::int32_t* ntv = wk.Take<std::int32_t>(x->mv + x->nsgmv + 1);
  bool ok = (prmu != nullptr);
  ok = (prmv != nullptr) && ok;
  ok = (ntu != nullptr) && ok;
  ok = (ntv != nullptr) && ok;
  if (!ok) return fail(-10, "iwork_p alloc error");
  int nu_out = 0, nv_out = 0, nprmu = 0, nprmv = 0;
  const int ist = zbbs16(hdim, x->mu, x->mv, x->nup, x->nvp, x->nsgmu, x->nsgmv, x->formu,
                         x->formv, x->unimltu, x->unimltv, hnet, a->brku_p, a->brkv_p,
                         a->knotu_p, a->knotv_p, a->mltu_p, a->mltv_p, nup_new, nvp_new,
                         x->nsgmu, x->nsgmv, x->mu, x->mv, na->brku_p, na->brkv_p, nullptr,
                         nullptr, &nu_out, &nv_out, na->bspl_cp_p, na->knotu_p, na->knotv_p,
                         &nprmu, &nprmv, prmu, prmv, ntu, ntv, rwork);
  if (ist < 0) return fail(-9, "zbbs16 error");
  if (nu_out != nup_new || nv_out != nvp_new) {
    if (snap) {
      BdgSnpVal("nupo", "%d", nu_out);
      BdgSnpVal("nup_new", "%d", nup_new);
      BdgSnpVal("nvpo", "%d", nv_out);
      BdgSnpVal("nvp_new", "%d", nvp_new);
    }
    return fail(-9, "基底面ノット挿入で制御点数不一致発生");
  }
  if (weighted) {
    for (long p = 0; p < static_cast<long>(nup_new) * nvp_new; ++p) {
      double* d = na->bspl_cp_p + p * 4;
      if (std::fabs(d[3]) <= 1.0e-12) continue;
      for (int k = 0; k < 3; ++k) d[k] /= d[3];
    }
  }

  YParea* pa = WmAllcPa(made);
  if (pa == nullptr) return fail(-10, "WmAllcPa error");
  if (srfi_p->parea_p != nullptr) *pa = *srfi_p->parea_p;

  if (snap) BdgSnpVal("** nbnd **", "%d", srfi_p->n_bnd);
  const int lst = CopyLoops(srfi_p, made, snap);
  if (lst != 0) return fail(lst, nullptr);
  if (wk.Release() != 0) return fail(-10, "WmFreeWk error");
  *srfo_pp = made;
  made = nullptr;
  return 0;
}
