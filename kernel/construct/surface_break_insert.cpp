// Break insertion in a free surface at a parameter of one direction: a
// non-rational Bezier-form surface has the one affected segment split by de
// Casteljau in every row or column and is rebuilt from its patch data;
// every other surface goes to the knot-insertion road. The loops of the
// given surface are grafted onto the result.
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/work_set.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/surface_edit_internal.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/yboxes.h"
#include "kernel/construct/ysurface.h"
#include "kernel/spline/yspline.h"

// ---------------------------------------------------------------------------
// De Casteljau split of one Bezier polygon
// ---------------------------------------------------------------------------

int zdfcI0(const double* cp_in, int m, double t, double* cp_out1, double* cp_out2) {
  BDG_TRACE(62726, "zdfcI0");
  const bool snap = bdg_trc.snapping();
  if (m <= 0) {
    if (snap) BdgSnpLin("m <= 0");
    BdgErrSts(-1);
    return -1;
  }
  const auto pts = [](int n) { return WmSizAry(3 * static_cast<std::int64_t>(n), sizeof(double)); };
  double* a = static_cast<double*>(WmAllcAr(pts(m + 1)));
  double* b = a != nullptr ? static_cast<double*>(WmAllcAr(pts(m + 1))) : nullptr;
  double* c = b != nullptr ? static_cast<double*>(WmAllcAr(pts(m))) : nullptr;
  if (c == nullptr) {
    if (snap) BdgSnpLin(a == nullptr ? "malloc1" : b == nullptr ? "malloc2" : "malloc3");
    if (b != nullptr) WmFreeAr(b);
    if (a != nullptr) WmFreeAr(a);
    BdgErrSts(-10);
    return -10;
  }
  std::memcpy(a, cp_in, sizeof(double) * 3 * static_cast<std::size_t>(m + 1));
  for (int k = 0; k < 3; ++k) b[k] = cp_in[3 * m + k];
  for (int i = 0; i < m; ++i) {
    for (int j = i; j < m; ++j)
      for (int k = 0; k < 3; ++k)
        c[3 * (j - i) + k] = a[3 * j + k] + (a[3 * (j + 1) + k] - a[3 * j + k]) * t;
    for (int j = 0; j < m - i; ++j)
      for (int k = 0; k < 3; ++k) a[3 * (i + 1 + j) + k] = c[3 * j + k];
    for (int k = 0; k < 3; ++k) b[3 * (i + 1) + k] = c[3 * (m - 1 - i) + k];
  }
  // a: the polygon from cp_in[0] to the point at t; b: from cp_in[m] back to it.
  auto put = [&](double* out, const double* src, bool reversed) {
    for (int i = 0; i <= m; ++i)
      for (int k = 0; k < 3; ++k) out[3 * i + k] = src[3 * (reversed ? m - i : i) + k];
  };
  int status = 0;
  if (t < 0.0) {
    put(cp_out1, a, true);
    put(cp_out2, b, true);
    status = 1;
  } else if (t > 1.0) {
    put(cp_out1, a, false);
    put(cp_out2, b, false);
    status = 2;
  } else {
    put(cp_out1, a, false);
    put(cp_out2, b, true);
  }
  WmFreeAr(c);
  WmFreeAr(b);
  WmFreeAr(a);
  return status;
}

// ---------------------------------------------------------------------------
// Graft of the trimming of one surface onto a copy of another
// ---------------------------------------------------------------------------

namespace {

// loops_fail: the status when the copy's own loops cannot be released;
// free_on_fail: whether the copy is freed after a failure.
int Graft(const YSrf* fsrf_p, const YSrf* asrf_p, YSrf** srfo_p, int loops_fail,
          bool free_on_fail) {
  const bool snap = BdgCallerSnaps();
  *srfo_p = nullptr;
  YSrf* copy = nullptr;
  auto fail = [&](int status, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    if (copy != nullptr && free_on_fail) WmFreeSfC(copy);
    BdgErrSts(status);
    return status;
  };
  if (fsrf_p == nullptr || asrf_p == nullptr) return fail(-1, "srf_p is NULL");
  copy = WmPCpySfC(nullptr, fsrf_p);
  if (copy == nullptr) return fail(-30, "WmPCpySfC error");
  if (asrf_p->n_bnd == 0) {
    *srfo_p = copy;
    return 0;
  }
  // The copy's own loops go with their curves.
  if (copy->cbnd_p != nullptr) {
    if (WmFreeCbS2(copy->cbnd_p) != 0) return fail(loops_fail, "WmFreeCbSg error");
    copy->cbnd_p = nullptr;
  }
  copy->n_bnd = 0;
  const int n = asrf_p->n_bnd;
  auto* forms = static_cast<std::int32_t*>(WmAllcWk(WmSizAry(n, sizeof(std::int32_t))));
  auto* counts = forms != nullptr ? static_cast<std::int32_t*>(WmAllcWk(WmSizAry(n, sizeof(std::int32_t)))) : nullptr;
  if (counts == nullptr) {
    if (forms != nullptr) WmFreeWk(forms);
    return fail(-10, "WmAllcWk error");
  }
  const YCbnd* al = asrf_p->cbnd_p;
  for (int l = 0; l < n; ++l, al = al->next_p) {
    forms[l] = al->bnd_form;
    counts[l] = al->n_sgm;
  }
  YCbnd* loops = WmAllcCbSg(1, copy, n, forms, counts);
  WmFreeWk(counts);
  WmFreeWk(forms);
  if (loops == nullptr) return fail(-10, "WmAllcCbSg error");
  copy->cbnd_p = loops;
  copy->n_bnd = n;
  YCbnd* cl = loops;
  al = asrf_p->cbnd_p;
  for (int l = 0; l < n; ++l, cl = cl->next_p, al = al->next_p) {
    cl->bnd_form = al->bnd_form;
    cl->n_sgm = al->n_sgm;
    const YSgm* as = al->sgm_p;
    YSgm* cs = cl->sgm_p;
    if (al->bnd_form == YSING) {
      if (as->seg_type != YPNTSEG) return fail(-9, "point loop without a point segment");
      cs->slit = as->slit;
      cs->seg_type = as->seg_type;
      *cs->xyz_p = *as->xyz_p;
      *cs->uv_p = *as->uv_p;
      continue;
    }
    for (int k = 0; k < al->n_sgm; ++k, as = as->next_p, cs = cs->next_p) {
      cs->slit = as->slit;
      cs->seg_type = as->seg_type;
      cs->prm_crv_p = nullptr;
      cs->crv_p = WmPCpyCvC(nullptr, as->crv_p);
      if (cs->crv_p == nullptr) return fail(-10, "WmPCpyCvC error");
    }
  }
  copy->pareaf = asrf_p->pareaf;
  if (copy->parea_p != nullptr && asrf_p->parea_p != nullptr) *copy->parea_p = *asrf_p->parea_p;
  copy->uv_effect = YNEFFECT;
  copy->para_contsist = YNPARACONS;
  copy->uv_form = YUVCRV;
  *srfo_p = copy;
  return 0;
}

}  // namespace

int ymfs00M0(const YSrf* fsrf_p, const YSrf* asrf_p, YSrf** srfo_p) {
  BDG_TRACE(64290, "ymfs00M0");
  // Sound form: a copy that failed half-way is never left behind.
  return Graft(fsrf_p, asrf_p, srfo_p, -30, true);
}

int ymfsNc(const YSrf* fsrf_p, const YSrf* asrf_p, YSrf** srfo_p) {
  BDG_TRACE(66796, "ymfsNc");
  return Graft(fsrf_p, asrf_p, srfo_p, -10, true);
}

// ---------------------------------------------------------------------------
// Break insertion
// ---------------------------------------------------------------------------

double EvalLineCross(const YSrfExp* x, int divdir) {
  const YSrfBsplAry* a = x->srf_bspl_ary_p;
  const double* cb = divdir == 0 ? a->brkv_p : a->brku_p;
  const int cn = divdir == 0 ? x->nsgmv : x->nsgmu;
  YePole pole = YNONE;
  if (x->pole_inf_p != nullptr) pole = divdir == 0 ? x->pole_inf_p->polev : x->pole_inf_p->poleu;
  if (pole == YS) return cb[cn];
  if (pole == YB) return 0.5 * (cb[0] + cb[cn]);
  return cb[0];
}

int SurfaceBox(YSrf* srf, const double* tol) {
  double box[6];
  const int st = yksb00(srf, tol, box);
  if (st < 0) return (st == -10 || st == -50) ? st : -9;
  if (st == 0) {
    srf->box_effect = YEFFECT;
    for (int i = 0; i < 6; ++i) srf->box[i] = box[i];
  }
  return 0;
}

namespace {

struct Work {
  WorkSet set;
  double* col = nullptr;  // three polygons of max(mu, mv) + 1 points
  double* net = nullptr;
  double* brk = nullptr;
  double* cross = nullptr;
  void Free() {
    set.Release();
    col = net = brk = cross = nullptr;
  }
};

// The Bezier road of the break insertion.
int BezierRoad(const YSrf* srf_p, int divdir, double prm, const int* st_prd, const double* tol,
               bool with_box, YSrf** res, int* incre, int* incpos) {
  const bool snap = BdgCallerSnaps();
  const YSrfExp* x = srf_p->bsrf_p->srf_exp_p;
  const YSrfBsplAry* a = x->srf_bspl_ary_p;
  const int mu = x->mu, mv = x->mv, nup = x->nup, nvp = x->nvp;
  const int nsg = divdir == 0 ? x->nsgmu : x->nsgmv;
  const int ncs = divdir == 0 ? x->nsgmv : x->nsgmu;
  const double* brk = divdir == 0 ? a->brku_p : a->brkv_p;
  const double* cbrk = divdir == 0 ? a->brkv_p : a->brku_p;
  Work w;
  YSrf* made = nullptr;
  auto fail = [&](int status, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    w.Free();
    if (made != nullptr) WmFreeSfC(made);
    if (*res != nullptr) WmFreeSfC(*res);
    *res = nullptr;
    return status;
  };
  const int mmax = mu > mv ? mu : mv;
  w.col = w.set.Take<double>(3L * 3 * (mmax + 1));
  w.net = w.col != nullptr ? w.set.Take<double>(3L * (nup + (divdir == 0 ? mu : 0)) * (nvp + (divdir == 1 ? mv : 0))) : nullptr;
  w.brk = w.net != nullptr ? w.set.Take<double>(nsg + 2) : nullptr;
  w.cross = w.brk != nullptr ? w.set.Take<double>(ncs + 1) : nullptr;
  if (w.cross == nullptr) return fail(-10, "WmAllcWk error");

  // The segment that holds prm, when both parts are longer than tol[0].
  int c = -1;
  double t = 0.0;
  const double cv = EvalLineCross(x, divdir);
  for (int k = 0; k < nsg; ++k) {
    if (!(brk[k] <= prm && prm < brk[k + 1])) continue;
    double p[3][3];
    const double at[3] = {prm, brk[k], brk[k + 1]};
    for (int q = 0; q < 3; ++q) {
      const double uv[2] = {divdir == 0 ? at[q] : cv, divdir == 0 ? cv : at[q]};
      const int st = yvsf13(srf_p->bsrf_p, uv, 0, -1, -1, p[q]);
      if (st != 0) return fail(st == -10 ? -10 : -50, "yvsf13 error");
    }
    double d1 = 0.0, d2 = 0.0;
    znpp00(3, p[0], p[1], &d1);
    znpp00(3, p[0], p[2], &d2);
    if (tol[0] < d1 && tol[0] < d2) {
      c = k;
      t = (prm - brk[k]) / (brk[k + 1] - brk[k]);
    }
    break;
  }
  if (c < 0) {
    *res = WmPCpySfC(nullptr, srf_p);
    if (*res == nullptr) return fail(-10, "WmPCpySfC error");
    w.Free();
    return 0;
  }
  *incre = 1;
  *incpos = c;

  // The net with the one segment split in every row or column.
  double* in = w.col;
  double* o1 = w.col + 3 * (mmax + 1);
  double* o2 = w.col + 6 * (mmax + 1);
  const double* cp = a->bspl_cp_p;
  auto copy_pt = [](double* dst, const double* src) {
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
  };
  int nup2 = nup, nvp2 = nvp;
  if (divdir == 0) {
    nup2 = nup + mu;
    for (int j = 0; j < nvp; ++j) {
      const double* row = cp + 3L * j * nup;
      double* out = w.net + 3L * j * nup2;
      for (int i = 0; i < c * mu; ++i) copy_pt(out + 3 * i, row + 3 * i);
      if (zdfcI0(row + 3 * c * mu, mu, t, o1, o2) != 0) return fail(-10, "zdfcI0 error");
      for (int i = 0; i <= mu; ++i) {
        copy_pt(out + 3 * (c * mu + i), o1 + 3 * i);
        copy_pt(out + 3 * (c * mu + mu + i), o2 + 3 * i);
      }
      for (int i = (c + 1) * mu + 1; i < nup; ++i) copy_pt(out + 3 * (i + mu), row + 3 * i);
    }
  } else {
    nvp2 = nvp + mv;
    for (int j = 0; j < c * mv; ++j)
      for (int i = 0; i < nup; ++i) copy_pt(w.net + 3L * (j * nup + i), cp + 3L * (j * nup + i));
    for (int i = 0; i < nup; ++i) {
      for (int j = 0; j <= mv; ++j) copy_pt(in + 3 * j, cp + 3L * ((c * mv + j) * nup + i));
      if (zdfcI0(in, mv, t, o1, o2) != 0) return fail(-10, "zdfcI0 error");
      for (int j = 0; j <= mv; ++j) copy_pt(w.net + 3L * ((c * mv + j) * nup + i), o1 + 3 * j);
      for (int j = 1; j <= mv; ++j)
        copy_pt(w.net + 3L * ((c * mv + mv + j) * nup + i), o2 + 3 * j);
    }
    for (int j = (c + 1) * mv + 1; j < nvp; ++j)
      for (int i = 0; i < nup; ++i)
        copy_pt(w.net + 3L * ((j + mv) * nup + i), cp + 3L * (j * nup + i));
  }
  (void)nup2;
  (void)nvp2;
  for (int i = 0; i <= c; ++i) w.brk[i] = brk[i];
  w.brk[c + 1] = prm;
  for (int i = c + 1; i <= nsg; ++i) w.brk[i + 1] = brk[i];
  for (int i = 0; i <= ncs; ++i) w.cross[i] = cbrk[i];

  YPoleInf* pole = nullptr;
  const int pst = yibs03(srf_p->bsrf_p, &pole);
  if (pst < 0) return fail(pst == -50 ? -50 : -9, "yibs03 error");
  const int fu = pole != nullptr ? pole->poleu - 1 : 0;
  const int fv = pole != nullptr ? pole->polev - 1 : 0;
  const int pcross = st_prd[divdir == 0 ? 1 : 0] == 0 ? 1 : 0;
  const int st = divdir == 0
                     ? ygfs00(mu, mv, nsg + 1, ncs, w.net, w.brk, w.cross, 0, pcross, fu, fv, tol, &made)
                     : ygfs00(mu, mv, ncs, nsg + 1, w.net, w.cross, w.brk, pcross, 0, fu, fv, tol, &made);
  if (st != 0) return fail(-10, "ygfs00 error");
  if (srf_p->pareaf == YCONBSF) {
    *res = made;
    made = nullptr;
  } else {
    if (ymfs00M0(made, srf_p, res) != 0) return fail(-10, "ymfs00M0 error");
    const int fst = WmFreeSfC(made);
    made = nullptr;
    if (fst != 0) return fail(-10, "WmFreeSfC error");
  }
  if (with_box) {
    const int bst = SurfaceBox(*res, tol);
    if (bst != 0) return fail(bst, "yksb00 error");
  }
  // A surface rebuilt from its patches comes with side 1 and loops to
  // match: a given surface with its side off is turned over. A plain copy
  // keeps its loops as they are.
  if (srf_p->srf_side == FALSE && srf_p->pareaf == YCONBSF) {
    if (yrsf05(*res) < 0) return fail(-9, "yrsf05 error");
  }
  w.Free();
  return 0;
}

}  // namespace

int BreakInsert(const YSrf* srf_p, int divdir, double divprm, const double* tol, YSrf** srfo_p,
                int* incre, int* incpos, bool with_box) {
  const bool snap = BdgCallerSnaps();
  *srfo_p = nullptr;
  *incre = 0;
  *incpos = 0;
  if (snap) {
    WmSnpSrf(BdgChain->dsc->id, "srf_p", srf_p, 0);
    BdgSnpVal("divdir", "%d", divdir);
    Bdgsnp("divprm", "E", &divprm, 1, 1);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  auto fail = [&](int status) {
    BdgErrSts(status);
    return status;
  };
  if (srf_p == nullptr || srf_p->bsrf_p == nullptr || srf_p->bsrf_p->styp != YBFSRF) return fail(-2);
  if (divdir != 0 && divdir != 1) return fail(-1);
  if (!(tol[0] > 0.0)) return fail(-3);
  double period[2];
  int st_prd[2];
  if (yibs02(srf_p->bsrf_p, period, st_prd) != 0) return fail(-50);
  const YSrfExp* x = srf_p->bsrf_p->srf_exp_p;
  double pr[2] = {x->srf_bspl_ary_p->brku_p[0], x->srf_bspl_ary_p->brkv_p[0]};
  pr[divdir] = divprm;
  int valid[2] = {0, 0};
  double prmo[2] = {pr[0], pr[1]};
  yibs06(srf_p->bsrf_p, pr, valid, prmo);
  const bool periodic = st_prd[divdir] == 0;
  if (!periodic && valid[divdir] != 0) return fail(-4);
  const double prm = periodic ? prmo[divdir] : divprm;
  if (x->mu < 1 || x->mv < 1) return fail(-50);

  if (!(x->ratu == YNRAT && x->ratv == YNRAT && x->unimltu == x->mu && x->unimltv == x->mv)) {
    const int st = with_box ? ymfsN0(srf_p, divdir, divprm, tol, srfo_p, incre, incpos)
                            : ymfsNb(srf_p, divdir, divprm, tol, srfo_p, incre, incpos);
    if (st < 0) return fail(st == -30 ? -9 : st);
    return st;
  }
  YSrf* res = nullptr;
  const int st = BezierRoad(srf_p, divdir, prm, st_prd, tol, with_box, &res, incre, incpos);
  if (st != 0) {
    *incre = 0;
    *incpos = 0;
    return fail(st);
  }
  res->srf_side = srf_p->srf_side;
  *srfo_p = res;
  if (snap) {
    WmSnpSrf(BdgChain->dsc->id, "srfo_p", res, 0);
    BdgSnpVal("incre", "%d", *incre);
    BdgSnpVal("incpos", "%d", *incpos);
  }
  return 0;
}

int ymfs00(const YSrf* srf_p, int divdir, double divprm, const double* tol, YSrf** srfo_p,
           int* incre, int* incpos) {
  BDG_TRACE(64081, "ymfs00");
  return BreakInsert(srf_p, divdir, divprm, tol, srfo_p, incre, incpos, true);
}

int ymfsMb(const YSrf* srf_p, int divdir, double divprm, const double* tol, YSrf** srfo_p,
           int* incre, int* incpos) {
  BDG_TRACE(66713, "ymfsMb");
  return BreakInsert(srf_p, divdir, divprm, tol, srfo_p, incre, incpos, false);
}
