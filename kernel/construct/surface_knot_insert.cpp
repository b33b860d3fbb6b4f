// The knot-insertion road of the break insertion: a break of full
// multiplicity at the split parameter of a rational or non-Bezier free
// surface, either a new break inside a segment or an existing break
// raised, made by knot insertion into the homogeneous net.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/work_set.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/surface_edit_internal.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/ysurface.h"
#include "kernel/spline/yspline.h"

namespace {

// Multiplicity of break i in a direction described by unimlt and mlt.
int OldMlt(int deg, int nsgm, int form, int unimlt, const std::int32_t* mlt, int i) {
  if (unimlt == 0) return mlt[i];
  if (form != YPERIODIC && (i == 0 || i == nsgm)) return deg + 1;
  return unimlt;
}

// The net in homogeneous form: the points of a rational net stored
// Cartesian (weighted) multiplied by their weight.
void ToHomogeneous(const double* cp, long npts, int hdim, bool weighted, double* hnet) {
  for (long p = 0; p < npts; ++p) {
    const double* s = cp + p * hdim;
    double* d = hnet + p * hdim;
    for (int k = 0; k < hdim; ++k) d[k] = s[k];
    if (weighted)
      for (int k = 0; k < 3; ++k) d[k] *= s[3];
  }
}

// The homogeneous net of npts 4D points back in weighted form; false on a
// weight below 1e-10.
bool ToWeighted(double* net, long npts) {
  for (long p = 0; p < npts; ++p) {
    double* d = net + p * 4;
    if (d[3] < 1.0e-10) return false;
    for (int k = 0; k < 3; ++k) d[k] /= d[3];
  }
  return true;
}

// The break to raise (*fresh false) or the segment to divide (*fresh true)
// at *prm (snapped onto a break within 1e-10) into *c0; or the warning line
// with which the surface is copied unchanged.
const char* FindSplit(bool u, int deg, int nsgm, int unimlt, const double* brk,
                      const std::int32_t* mlt, bool periodic, double* prm, int* c0,
                      bool* fresh) {
  const char* at_break = u ? " divprm = brku[i] warning " : " divprm = brkv[i] warning ";
  for (int i = 0; i <= nsgm; ++i) {
    if (std::fabs(*prm - brk[i]) < 1.0e-10) {
      if (unimlt == deg || (!periodic && (i == 0 || i == nsgm))) return at_break;
      if (unimlt == 0 && mlt[i] >= deg)
        return u ? " divprm = brku[i] & mltu[i] = mu  warning "
                 : " divprm = brkv[i] & mltv[i] = mv warning ";
      *c0 = i;
      *prm = brk[i];
      return nullptr;
    }
    if (*prm < brk[i]) {
      *c0 = i - 1;
      *fresh = true;
      return nullptr;
    }
  }
  return at_break;
}

// Whether a new break at prm inside the segment lo .. hi would leave a part
// shorter than tol0 along the line across the split direction: 1 yes, 0 no,
// -1 an evaluation failed.
int SmallPart(const YSrf* srf_p, int divdir, double prm, double lo, double hi, double tol0) {
  const bool u = divdir == 0;
  const double cv = EvalLineCross(srf_p->bsrf_p->srf_exp_p, divdir);
  const double at[3] = {prm, lo, hi};
  double p[3][3];
  for (int q = 0; q < 3; ++q) {
    const double uv[2] = {u ? at[q] : cv, u ? cv : at[q]};
    if (yvsf13(srf_p->bsrf_p, uv, 0, -1, -1, p[q]) != 0) return -1;
  }
  double d1 = 0.0, d2 = 0.0;
  znpp00(3, p[0], p[1], &d1);
  znpp00(3, p[0], p[2], &d2);
  return d1 < tol0 || d2 < tol0 ? 1 : 0;
}

// Breaks of the split direction with prm inserted after c0 (fresh) or kept.
void SplitBreaks(const double* brk, int nsgm, int c0, double prm, bool fresh, double* brk_new) {
  if (fresh) {
    for (int i = 0; i <= c0; ++i) brk_new[i] = brk[i];
    brk_new[c0 + 1] = prm;
    for (int i = c0 + 1; i <= nsgm; ++i) brk_new[i + 1] = brk[i];
  } else {
    for (int i = 0; i <= nsgm; ++i) brk_new[i] = brk[i];
  }
}

// Multiplicities of the split direction with the new or raised break at
// full multiplicity deg.
void SplitMlts(int deg, int nsgm, int form, int unimlt, const std::int32_t* mlt, int c0,
               bool fresh, std::int32_t* mlt_new) {
  if (fresh) {
    for (int i = 0; i <= c0; ++i) mlt_new[i] = OldMlt(deg, nsgm, form, unimlt, mlt, i);
    mlt_new[c0 + 1] = deg;
    for (int i = c0 + 1; i <= nsgm; ++i) mlt_new[i + 1] = OldMlt(deg, nsgm, form, unimlt, mlt, i);
  } else {
    for (int i = 0; i <= nsgm; ++i) mlt_new[i] = OldMlt(deg, nsgm, form, unimlt, mlt, i);
    mlt_new[c0] = deg;
    if (form == YPERIODIC && (c0 == 0 || c0 == nsgm)) mlt_new[0] = mlt_new[nsgm] = deg;
  }
}

// The parameter of the split: on a periodic direction folded into the
// breaks b0 .. bn and snapped onto an end within 1e-10; on an open one a
// value just outside the breaks (passed by the range check) is taken as the
// end break, which gives a copy.
double SplitParam(double divprm, double b0, double bn, bool periodic) {
  double prm = divprm;
  if (periodic) {
    prm = zqPrdFoldEnds(prm, b0, bn);
    if (std::fabs(prm - b0) < 1.0e-10) prm = b0;
    if (std::fabs(prm - bn) < 1.0e-10) prm = bn;
  } else {
    if (prm < b0) prm = b0;
    if (prm > bn) prm = bn;
  }
  return prm;
}

// New uniform multiplicity of the split direction (0: per break) once the
// break c0 is raised, or a fresh one made in segment c0, to full
// multiplicity deg.
int NewUniMlt(int deg, int nsgm, int unimlt, const std::int32_t* mlt, bool periodic, bool fresh,
              int c0) {
  int uni_new = deg;
  if (unimlt == 0) {
    const int lo = periodic ? 0 : 1, hi = periodic ? nsgm : nsgm - 1;
    for (int i = lo; i <= hi; ++i) {
      if (!fresh && i == c0) continue;
      if (mlt[i] < deg) uni_new = 0;
    }
  } else if (unimlt != deg) {
    const int limit = periodic ? 2 : 3;
    if ((fresh && nsgm > 1) || (!fresh && nsgm > limit)) uni_new = 0;
  }
  return uni_new;
}

// The records of the made surface filled from srf_p and the new net, breaks,
// knots and multiplicities (nnet doubles of net).
void FillMade(YSrf* made, const YSrf* srf_p, const double* net_new, long nnet,
              const double* brku_new, const double* brkv_new, const double* knotu_new,
              const double* knotv_new, const std::int32_t* mltu_new,
              const std::int32_t* mltv_new) {
  const YSrfExp* x = srf_p->bsrf_p->srf_exp_p;
  const YPoleInf* pole = x->pole_inf_p;
  const YSrfExp* me = made->bsrf_p->srf_exp_p;
  const int nup_new = me->nup, nvp_new = me->nvp, nsgmu_new = me->nsgmu, nsgmv_new = me->nsgmv;
  const int uniu_new = me->unimltu, univ_new = me->unimltv;
  made->mtype = srf_p->mtype;
  made->apx_tol = srf_p->apx_tol;
  made->srf_side = srf_p->srf_side;
  made->uv_effect = srf_p->uv_effect;
  made->uv_form = srf_p->uv_form;
  made->para_contsist = srf_p->para_contsist;
  made->pareaf = srf_p->pareaf;
  made->box_effect = YNEFFECT;
  made->n_bnd = 0;
  made->cbnd_p = nullptr;
  made->srfpriv_p = nullptr;
  made->parea_p = nullptr;
  YBsrf* b = made->bsrf_p;
  b->styp = srf_p->bsrf_p->styp;
  b->prm_form = srf_p->bsrf_p->prm_form;
  b->attribute_u = nullptr;
  YSrfExp* e = b->srf_exp_p;
  e->styp = x->styp;
  e->cur_segu = e->cur_segv = e->cur_knotu = e->cur_knotv = 0;
  if (pole != nullptr) *e->pole_inf_p = *pole;
  YSrfBsplAry* na = e->srf_bspl_ary_p;
  std::memcpy(na->bspl_cp_p, net_new, sizeof(double) * static_cast<std::size_t>(nnet));
  std::memcpy(na->brku_p, brku_new, sizeof(double) * static_cast<std::size_t>(nsgmu_new + 1));
  std::memcpy(na->brkv_p, brkv_new, sizeof(double) * static_cast<std::size_t>(nsgmv_new + 1));
  std::memcpy(na->knotu_p, knotu_new, sizeof(double) * static_cast<std::size_t>(x->mu + nup_new + 1));
  std::memcpy(na->knotv_p, knotv_new, sizeof(double) * static_cast<std::size_t>(x->mv + nvp_new + 1));
  if (uniu_new == 0)
    std::memcpy(na->mltu_p, mltu_new, sizeof(std::int32_t) * static_cast<std::size_t>(nsgmu_new + 1));
  if (univ_new == 0)
    std::memcpy(na->mltv_p, mltv_new, sizeof(std::int32_t) * static_cast<std::size_t>(nsgmv_new + 1));
}

int Said(const char** msg, const char* line, int status) {
  *msg = line;
  return status;
}

// The made surface completed: its parameter area copied from srf_p, the
// result built from it by ymfsNc into *srfout_p, the made one freed (*made
// then null) and, with_box, the box of the result set.  0, or the status
// with *msg the line to snap.
int Complete(YSrf** made, const YSrf* srf_p, const double* tol, bool with_box, YSrf** srfout_p,
             const char** msg) {
  YParea* pa = WmAllcPa(*made);
  if (pa == nullptr) return Said(msg, "WmAllcPa error", -10);
  if (srf_p->parea_p != nullptr) *pa = *srf_p->parea_p;

  const int gst = ymfsNc(*made, srf_p, srfout_p);
  if (gst != 0) return Said(msg, "ymfsNc error", gst == -10 ? -10 : -9);
  const int fst = WmFreeSfC(*made);
  *made = nullptr;
  if (fst != 0) return Said(msg, "WmFreeSfC error", -10);
  if (with_box) {
    const int bst = SurfaceBox(*srfout_p, tol);
    if (bst != 0) return Said(msg, "yksb00 error", bst);
  }
  return 0;
}

int KnotRoad(const YSrf* srf_p, int divdir, double divprm, const double* tol, YSrf** srfout_p,
             int* incre, int* incpos, bool with_box) {
  const bool snap = BdgCallerSnaps();
  *srfout_p = nullptr;
  *incre = 1;
  *incpos = 0;
  WorkSet work;
  YSrf* made = nullptr;
  auto fail = [&](int status, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    work.Release();
    if (made != nullptr) WmFreeSfC(made);
    if (*srfout_p != nullptr) WmFreeSfC(*srfout_p);
    *srfout_p = nullptr;
    BdgErrSts(status);
    return status;
  };
  auto copy = [&](const char* msg) {
    if (snap) BdgSnpLin(msg);
    *srfout_p = WmPCpySfC(nullptr, srf_p);
    if (*srfout_p == nullptr) return fail(-10, "WmPCpySfC error");
    *incre = 0;
    work.Release();
    return 0;
  };
  if (srf_p == nullptr || srf_p->bsrf_p == nullptr || srf_p->bsrf_p->styp != YBFSRF)
    return fail(-2, nullptr);
  if (!(tol[0] > 0.0)) return fail(-3, nullptr);
  if (divdir != 0 && divdir != 1) return fail(-9, nullptr);
  const YSrfExp* x = srf_p->bsrf_p->srf_exp_p;
  const YSrfBsplAry* a = x->srf_bspl_ary_p;
  const int hdim = (x->ratu == YNRAT && x->ratv == YNRAT) ? 3 : 4;
  const bool weighted = hdim == 4 && x->homo == YNO;
  const long npts = static_cast<long>(x->nup) * x->nvp;

  double* hnet = work.Take<double>(npts * hdim);
  if (hnet == nullptr) return fail(-10, "WmAllcWk error");
  ToHomogeneous(a->bspl_cp_p, npts, hdim, weighted, hnet);

  const bool u = divdir == 0;
  const int deg = u ? x->mu : x->mv;
  const int nsgm = u ? x->nsgmu : x->nsgmv;
  const int form = u ? x->formu : x->formv;
  const int unimlt = u ? x->unimltu : x->unimltv;
  const double* brk = u ? a->brku_p : a->brkv_p;
  const std::int32_t* mlt = u ? a->mltu_p : a->mltv_p;
  const bool periodic = form == YPERIODIC;

  double prm = SplitParam(divprm, brk[0], brk[nsgm], periodic);

  // The break to raise or the segment to divide.
  int c0 = -1;
  bool fresh = false;
  const char* as_copy = FindSplit(u, deg, nsgm, unimlt, brk, mlt, periodic, &prm, &c0, &fresh);
  if (as_copy != nullptr) return copy(as_copy);
  if (c0 < 0) return copy(u ? " divprm = brku[i] warning " : " divprm = brkv[i] warning ");
  *incpos = c0;

  if (fresh) {
    const int small = SmallPart(srf_p, divdir, prm, brk[c0], brk[c0 + 1], tol[0]);
    if (small < 0) return fail(-30, "yvsf13 error");
    if (small == 1) return copy(" Too small patch !! ");
  }

  // New uniform multiplicity of the split direction.
  const int uni_new = NewUniMlt(deg, nsgm, unimlt, mlt, periodic, fresh, c0);
  const int nsgm_new = fresh ? nsgm + 1 : nsgm;

  // New breaks and multiplicities of the split direction.
  double* brk_new = work.Take<double>(nsgm_new + 1);
  if (brk_new == nullptr) return fail(-10, "WmAllcWk error");
  SplitBreaks(brk, nsgm, c0, prm, fresh, brk_new);
  std::int32_t* mlt_new = nullptr;
  if (uni_new == 0) {
    mlt_new = work.Take<std::int32_t>(nsgm_new + 1);
    if (mlt_new == nullptr) return fail(-10, "WmAllcWk error");
    SplitMlts(deg, nsgm, form, unimlt, mlt, c0, fresh, mlt_new);
  }
  int ncp_new = 0;
  if (zbbs94(deg, nsgm_new, uni_new, mlt_new, &ncp_new) != 0) return fail(-30, "zbbs94 error");

  // The cross direction keeps its description.
  const int cnsgm = u ? x->nsgmv : x->nsgmu;
  const double* cbrk = u ? a->brkv_p : a->brku_p;
  double* cbrk_new = work.Take<double>(cnsgm + 1);
  if (cbrk_new == nullptr) return fail(-10, "WmAllcWk error");
  for (int i = 0; i <= cnsgm; ++i) cbrk_new[i] = cbrk[i];

  const int nup_new = u ? ncp_new : x->nup;
  const int nvp_new = u ? x->nvp : ncp_new;
  const int nsgmu_new = u ? nsgm_new : x->nsgmu;
  const int nsgmv_new = u ? x->nsgmv : nsgm_new;
  const int uniu_new = u ? uni_new : x->unimltu;
  const int univ_new = u ? x->unimltv : uni_new;
  const std::int32_t* mltu_new = u ? mlt_new : a->mltu_p;
  const std::int32_t* mltv_new = u ? a->mltv_p : mlt_new;
  double* brku_new = u ? brk_new : cbrk_new;
  double* brkv_new = u ? cbrk_new : brk_new;

  const long nnet = static_cast<long>(nup_new) * nvp_new * hdim;
  double* net_new = work.Take<double>(nnet);
  double* wk = work.Take<double>(nnet);
  double* knotu_new = work.Take<double>(x->mu + nup_new + 1);
  double* knotv_new = work.Take<double>(x->mv + nvp_new + 1);
  double* prmu = work.Take<double>(x->mu + nsgmu_new + 1);
  double* prmv = work.Take<double>(x->mv + nsgmv_new + 1);
  std::int32_t* ntu = work.Take<std::int32_t>(x->mu + nsgmu_new + 1);
  std::int32_t* ntv = work.Take<std::int32_t>(x->mv + nsgmv_new + 1);
  bool ok = true;
  for (void* p : {static_cast<void*>(net_new), static_cast<void*>(wk),
                  static_cast<void*>(knotu_new), static_cast<void*>(knotv_new),
                  static_cast<void*>(prmu), static_cast<void*>(prmv), static_cast<void*>(ntu),
                  static_cast<void*>(ntv)})
    ok = p != nullptr && ok;
  if (!ok) return fail(-10, "WmAllcWk error");
  int nu_out = 0, nv_out = 0, nprmu = 0, nprmv = 0;
  const int ist = zbbs16(hdim, x->mu, x->mv, x->nup, x->nvp, x->nsgmu, x->nsgmv, x->formu,
                         x->formv, x->unimltu, x->unimltv, hnet, a->brku_p, a->brkv_p,
                         a->knotu_p, a->knotv_p, a->mltu_p, a->mltv_p, nup_new, nvp_new,
                         nsgmu_new, nsgmv_new, uniu_new, univ_new, brku_new, brkv_new, mltu_new,
                         mltv_new, &nu_out, &nv_out, net_new, knotu_new, knotv_new, &nprmu,
                         &nprmv, prmu, prmv, ntu, ntv, wk);
  if (ist < 0 || nu_out != nup_new || nv_out != nvp_new) return fail(-30, "zbbs16 error");
  if (weighted && !ToWeighted(net_new, static_cast<long>(nup_new) * nvp_new)) {
    return fail(-9, " Weight < 0 error !!");
  }

  YPoleInf* pole = x->pole_inf_p;
  made = WmPAlcFsfC(nullptr, 0, YBSPLARY, x->mu, x->mv, nup_new, nvp_new, nsgmu_new, nsgmv_new,
                    x->ratu, x->ratv, x->homo, x->formu, x->formv, uniu_new, univ_new,
                    pole != nullptr ? 1 : 0);
  if (made == nullptr) return fail(-10, "WmPAlcFsfC でエリア確保できない");
  FillMade(made, srf_p, net_new, nnet, brku_new, brkv_new, knotu_new, knotv_new, mltu_new,
           mltv_new);
  const char* msg = nullptr;
  const int cst = Complete(&made, srf_p, tol, with_box, srfout_p, &msg);
  if (cst != 0) return fail(cst, msg);
  work.Release();
  return 0;
}

}  // namespace

int ymfsN0(const YSrf* srf_p, int divdir, double divprm, const double* tol, YSrf** srfout_p,
           int* incre, int* incpos) {
  BDG_TRACE(66740, "ymfsN0");
  return KnotRoad(srf_p, divdir, divprm, tol, srfout_p, incre, incpos, true);
}

int ymfsNb(const YSrf* srf_p, int divdir, double divprm, const double* tol, YSrf** srfout_p,
           int* incre, int* incpos) {
  BDG_TRACE(66741, "ymfsNb");
  return KnotRoad(srf_p, divdir, divprm, tol, srfout_p, incre, incpos, false);
}
