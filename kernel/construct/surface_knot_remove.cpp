// Knot removal in one direction of a surface control net: the net is taken
// as one curve along that direction whose points are whole columns (u) or
// rows (v), and a curve routine of knot removal works on it. Rational nets
// stored unweighted are weighted for the work and unweighted afterwards.
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/work_set.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/ysurface.h"
#include "kernel/spline/yspline.h"

namespace {

// Net of nvp rows of nup points (hdim doubles) into u-major order (nup
// columns of nvp points), and back.
void ToColumns(const double* net, int nup, int nvp, int hdim, double* out) {
  for (int j = 0; j < nvp; ++j)
    for (int i = 0; i < nup; ++i)
      std::memcpy(out + (static_cast<long>(i) * nvp + j) * hdim,
                  net + (static_cast<long>(j) * nup + i) * hdim, sizeof(double) * static_cast<std::size_t>(hdim));
}
void ToRows(const double* cols, int nup, int nvp, int hdim, double* out) {
  for (int j = 0; j < nvp; ++j)
    for (int i = 0; i < nup; ++i)
      std::memcpy(out + (static_cast<long>(j) * nup + i) * hdim,
                  cols + (static_cast<long>(i) * nvp + j) * hdim, sizeof(double) * static_cast<std::size_t>(hdim));
}

}  // namespace

int ymfsM04(const YSrf* srf_p, int uvc_flg, int mlt_term, int nup, int nvp, int unimltu_new,
            int unimltv_new, int form, const double* knot_p, const std::int32_t* mlt_p,
            int chk_flg, double told, const double* tol, double** cp_p, double** knot_new_p) {
  BDG_TRACE(66870, "ymfsM04");
  const bool snap = bdg_trc.snapping();
  (void)chk_flg;
  WorkSet pool;
  auto fail = [&](int status, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    pool.Release();
    BdgErrSts(status);
    return status;
  };
  if (srf_p == nullptr) return fail(-2, nullptr);
  if (srf_p->bsrf_p == nullptr || srf_p->bsrf_p->styp != YBFSRF) return fail(-1, nullptr);
  if (!(told > 0.0) || !(tol[0] > 0.0) || !(tol[1] > 0.0)) return fail(-3, nullptr);
  const YSrfExp* x = srf_p->bsrf_p->srf_exp_p;
  const YSrfBsplAry* a = x->srf_bspl_ary_p;
  const int hdim = (x->ratu == YNRAT && x->ratv == YNRAT) ? 3 : 4;
  const bool weighted = hdim == 4 && x->homo == YNO;
  const long npts = static_cast<long>(nup) * nvp;
  const bool u = uvc_flg == 0;
  const int m = u ? x->mu : x->mv;
  const int ncp = u ? nup : nvp;
  const int width = hdim * (u ? nvp : nup);

  double* w = pool.Take<double>(npts * hdim);
  double* net = pool.Take<double>(npts * hdim);
  double* t = u ? pool.Take<double>(npts * hdim) : w;
  double* knot = pool.Take<double>(m + ncp + 1);
  double* wk_knot = pool.Take<double>(3L * m + ncp + 1);
  double* wk_pnt = pool.Take<double>(static_cast<long>(2 * m + ncp) * width);
  double* wk_rem = pool.Take<double>(static_cast<long>(2 * m + 1) * width);
  if (w == nullptr || net == nullptr || t == nullptr || knot == nullptr || wk_knot == nullptr ||
      wk_pnt == nullptr || wk_rem == nullptr)
    return fail(-10, "WmAllcWk error");
  std::memcpy(w, *cp_p, sizeof(double) * static_cast<std::size_t>(npts * hdim));
  if (weighted)
    for (long p = 0; p < npts; ++p)
      if (w[4 * p + 3] >= 1.0e-10)
        for (int k = 0; k < 3; ++k) w[4 * p + k] *= w[4 * p + 3];

  int st = 0;
  if (u) {
    ToColumns(w, nup, nvp, hdim, t);
    st = zbbs19(width, m, ncp, x->nsgmu, form == YPERIODIC ? 1 : 0, unimltu_new, t, a->brku_p,
                knot_p, mlt_p, 1, 1.0e-8, mlt_term, w, knot, wk_knot, wk_pnt, wk_rem);
    if (st >= 0) ToRows(w, nup, nvp, hdim, net);
  } else {
    st = zbbs19(width, m, ncp, x->nsgmv, form == YPERIODIC ? 1 : 0, unimltv_new, w, a->brkv_p,
                knot_p, mlt_p, 1, 1.0e-8, mlt_term, net, knot, wk_knot, wk_pnt, wk_rem);
  }
  if (st < 0) return fail(-30, " zbbs19 error ");
  if (weighted)
    for (long p = 0; p < npts; ++p)
      if (net[4 * p + 3] >= 1.0e-10)
        for (int k = 0; k < 3; ++k) net[4 * p + k] /= net[4 * p + 3];
  WmFreeWk(*cp_p);
  *cp_p = pool.Give(net);
  *knot_new_p = pool.Give(knot);
  pool.Release();
  return 0;
}

int ymfsM17(int hdim, int uv_flg, int m, int nup, int nvp, int nsgm, int homo, int rat_flg,
            int unimltu, int unimltv, double** cp_p, const double* brk_p, const double* knot_p,
            const std::int32_t* mlt_p, int chk_flg, double told, const double* tol,
            int rem_brk, int ntime, int* ncp_new_p, int* nsgm_new_p, int* unimlt_new_p,
            std::int32_t** mlt_new_p, double** knot_new_p) {
  BDG_TRACE(66871, "ymfsM17");
  const bool snap = bdg_trc.snapping();
  (void)chk_flg;
  *mlt_new_p = nullptr;
  *knot_new_p = nullptr;
  WorkSet pool;
  auto fail = [&](int status, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    pool.Release();
    BdgErrSts(status);
    return status;
  };
  if (!(tol[0] > 0.0) || !(tol[1] > 0.0) || !(told > 0.0) || ntime < 0) return fail(-1, nullptr);
  if (hdim != 3 && hdim != 4) return fail(-1, "hdim error");
  const bool weighted = hdim == 4 && homo == YNO;
  const long npts = static_cast<long>(nup) * nvp;
  const bool u = uv_flg == 0;
  const int ncp = u ? nup : nvp;
  const int cross = u ? nvp : nup;
  const int width = hdim * cross;
  const int unimlt = u ? unimltu : unimltv;

  double* A = pool.Take<double>(npts * hdim);
  double* B = pool.Take<double>(npts * hdim);
  std::int32_t* mlt = pool.Take<std::int32_t>(nsgm + 1);
  double* brk = pool.Take<double>(nsgm + 1);
  double* wk = pool.Take<double>(static_cast<long>(2 * m + 1) * width);
  if (A == nullptr || B == nullptr || mlt == nullptr || brk == nullptr || wk == nullptr)
    return fail(-10, "WmAllcWk error");
  std::memcpy(A, *cp_p, sizeof(double) * static_cast<std::size_t>(npts * hdim));
  if (weighted)
    for (long p = 0; p < npts; ++p)
      for (int k = 0; k < 3; ++k) A[4 * p + k] *= A[4 * p + 3];
  for (int i = 0; i <= nsgm; ++i) {
    mlt[i] = unimlt == 0 ? mlt_p[i] : ((i == 0 || i == nsgm) ? m + 1 : unimlt);
    brk[i] = brk_p[i];
  }
  const std::size_t bytes = sizeof(double) * static_cast<std::size_t>(npts * hdim);
  if (u) {
    ToColumns(A, nup, nvp, hdim, B);
    std::memcpy(A, B, bytes);
  } else {
    std::memcpy(B, A, bytes);
  }

  // Removals, one fewer after each refusal; when every attempt is refused
  // the net is left as it was.
  int n = ntime;
  int ncp_new = ncp, nsgm_new = nsgm;
  bool done = false;
  for (int attempt = 0; attempt < m && n > 0; ++attempt) {
    const int st = zbbs17(width, m, ncp, nsgm, rat_flg, unimlt, A, brk_p, knot_p, mlt_p, 1,
                          1.0e-8, rem_brk, n, &ncp_new, &nsgm_new, wk);
    if (st == 0) {
      done = true;
      break;
    }
    if (st < 0) return fail(-30, " zbbs17 error in ymfsM17 !!");
    --n;
    std::memcpy(A, B, bytes);
  }
  if (!done) {
    n = 0;
    ncp_new = ncp;
    nsgm_new = nsgm;
  }
  // A break removed whole leaves the lists.
  mlt[rem_brk] -= n;
  if (mlt[rem_brk] == 0) {
    for (int i = rem_brk; i < nsgm; ++i) {
      mlt[i] = mlt[i + 1];
      brk[i] = brk[i + 1];
    }
  }
  int uni = 0, sum = 0;
  if (zbbs96(m, nsgm_new, mlt, 0, &uni, &sum) < 0) return fail(-30, "zbbs96 error");
  double* knot = pool.Take<double>(m + ncp_new + 1);
  if (knot == nullptr) return fail(-10, "WmAllcWk error");
  int nknot = 0;
  if (zbbs91(m, nsgm_new, YOPEN, uni, brk, mlt, m + ncp_new + 1, knot, &nknot) < 0)
    return fail(-30, "zbbs91 error");
  if (u) {
    ToRows(A, ncp_new, nvp, hdim, B);
  } else {
    std::memcpy(B, A, sizeof(double) * static_cast<std::size_t>(static_cast<long>(ncp_new) * nup * hdim));
  }
  const long nnew = static_cast<long>(ncp_new) * cross;
  if (weighted) {
    for (long p = 0; p < nnew; ++p) {
      if (B[4 * p + 3] < 1.0e-10) return fail(-9, "weight error");
      for (int k = 0; k < 3; ++k) B[4 * p + k] /= B[4 * p + 3];
    }
  }
  *ncp_new_p = ncp_new;
  *nsgm_new_p = nsgm_new;
  *unimlt_new_p = uni;
  WmFreeWk(*cp_p);
  *cp_p = pool.Give(B);
  *mlt_new_p = pool.Give(mlt);
  *knot_new_p = pool.Give(knot);
  pool.Release();
  return 0;
}
