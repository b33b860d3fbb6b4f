// Assembly of a curve from a deformed end segment and the untouched rest of
// a work curve, and the merge at the break where they meet: as many knots
// as the shape allows are removed there, so that the curve runs smoothly
// through it again.
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/work_set.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

int ydcvE63(const YCrv* crv, double t, double t_other, int term_flag, int nocp, int seg,
            int ntime, double* cp_p, int* ncp_new_p, int* nsgm_new_p, double* brk_new_p,
            std::int32_t* mlt_new_p) {
  BDG_TRACE(66398, "ydcvE63");
  const bool snap = bdg_trc.snapping();
  const YCrvExp* e = crv->bcrv_p->crv_exp_p;
  const YBsplAry* a = e->bspl_ary_p;
  const int m = e->m, ncp = e->ncp, nsgm = e->nsgm, unimlt = e->unimlt;
  const bool rat = e->rat == YRAT;
  const int w = rat ? 4 : 3;
  if (snap) {
    BdgSnpVal("t", "%26.20E", t);
    BdgSnpVal("t_other", "%26.20E", t_other);
    BdgSnpVal("term_flag", "%d", term_flag);
    BdgSnpVal("nocp", "%d", nocp);
    BdgSnpVal("seg", "%d", seg);
    BdgSnpVal("ntime", "%d", ntime);
  }
  if (e->form == YPERIODIC) return BdgFailSts(snap, " input crv  PERIODIC error ", -30);
  if (nocp < 0 || nocp + m > ncp - 1 || seg < 1 || seg > nsgm || ntime < 0 || ntime > m ||
      (term_flag != 0 && term_flag != 1) || (term_flag == 0 && seg < 2)) {
    return BdgFailSts(snap, nullptr, -30);
  }
  WorkSet wk;
  double* wk_rem = wk.Take<double>(static_cast<long>(2 * m + 1) * w);
  double* save = wk.Take<double>(static_cast<long>(ncp) * w);
  if (wk_rem == nullptr || save == nullptr) return BdgFailSts(snap, nullptr, -10);
  auto mult_of = [&](int i) { return unimlt > 0 ? unimlt : static_cast<int>(a->mlt_p[i]); };
  const double* cp = a->bspl_cp_p;
  const double* brk = a->brk_p;
  const std::size_t pw = static_cast<std::size_t>(w);
  int count = 0, nsg = 0, rem_brk = 0;
  if (term_flag == 1) {
    // The deformed segment first, then the curve behind its last point.
    count = ncp - nocp;
    std::memcpy(cp_p + w * m, cp + static_cast<std::size_t>(nocp + m) * pw,
                sizeof(double) * pw * static_cast<std::size_t>(ncp - nocp - m));
    nsg = nsgm - seg;
    brk_new_p[0] = t;
    for (int i = 1; i <= nsg; ++i) brk_new_p[i] = brk[seg + i];
    for (int i = 1; i < nsg; ++i) mlt_new_p[i] = mult_of(seg + i);
    rem_brk = 1;
  } else {
    // The curve up to the first point of the deformed segment, then it.
    count = nocp + m + 1;
    std::memcpy(save, cp_p, sizeof(double) * pw * static_cast<std::size_t>(m + 1));
    std::memcpy(cp_p, cp, sizeof(double) * pw * static_cast<std::size_t>(nocp));
    std::memcpy(cp_p + static_cast<std::size_t>(nocp) * pw, save,
                sizeof(double) * pw * static_cast<std::size_t>(m + 1));
    nsg = seg - 1;
    for (int i = 0; i <= seg - 2; ++i) brk_new_p[i] = brk[i];
    brk_new_p[nsg] = t;
    for (int i = 1; i < nsg; ++i) mlt_new_p[i] = mult_of(i);
    rem_brk = seg - 2;
  }
  mlt_new_p[0] = m + 1;
  mlt_new_p[nsg] = m + 1;
  double* knot = wk.Take<double>(count + m + 1);
  if (knot == nullptr) return BdgFailSts(snap, nullptr, -10);
  int nknot = 0;
  if (zbbs91(m, nsg, YOPEN, 0, brk_new_p, mlt_new_p, count + m + 1, knot, &nknot) != 0 ||
      nknot != count + m + 1) {
    return BdgFailSts(snap, " zbbs91 error in ydcvE63 !!", -30);
  }
  int ncp_new = count, nsgm_new = nsg;
  if (rem_brk >= 1 && rem_brk <= nsg - 1) {
    if (ntime > mlt_new_p[rem_brk]) ntime = mlt_new_p[rem_brk];
    std::memcpy(save, cp_p, sizeof(double) * pw * static_cast<std::size_t>(count));
    while (ntime > 0) {
      const int st = zbbs17(w, m, count, nsg, rat ? 1 : 0, 0, cp_p, brk_new_p, knot, mlt_new_p, 1,
                            1e-15, rem_brk, ntime, &ncp_new, &nsgm_new, wk_rem);
      if (st == 0) break;
      if (st < 0) return BdgFailSts(snap, " zbbs17 error in ydcvE63 !!", -30);
      std::memcpy(cp_p, save, sizeof(double) * pw * static_cast<std::size_t>(count));
      ncp_new = count;
      nsgm_new = nsg;
      --ntime;
    }
    mlt_new_p[rem_brk] -= ntime;
    if (mlt_new_p[rem_brk] == 0) {
      for (int i = rem_brk; i < nsg; ++i) {
        brk_new_p[i] = brk_new_p[i + 1];
        mlt_new_p[i] = mlt_new_p[i + 1];
      }
    }
  } else {
    ntime = 0;
  }
  *ncp_new_p = ncp_new;
  *nsgm_new_p = nsgm_new;
  if (snap) {
    BdgSnpVal("removed", "%d", ntime);
    BdgSnpVal("ncp_new", "%d", ncp_new);
    BdgSnpVal("nsgm_new", "%d", nsgm_new);
  }
  if (wk.Release() != 0) return BdgFailSts(snap, nullptr, -10);
  return 0;
}
