// Periodic work curves of the bounded copy: the open curve over the
// segments a range touches, unwrapped across the seam (with the knots the
// set-up inserted taken out again for a range of one whole period), and the
// closing of an open copy of one whole period into a periodic curve.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/base/work_set.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// A new free curve from breaks, multiplicities and control points (4
// homogeneous doubles for a rational curve); for a rational curve stored
// Cartesian (homo YNO) the new curve's points are divided back and marked
// so. 0 or the constructor's status.
int MakeCurve(int dim, int m, int nsgm, const double* brk, const std::int32_t* mlt, int ncp,
              const double* cp, bool rat, bool cartesian, int period, const double tol[2],
              YCrv** out) {
  const int st = rat ? ygfc03(dim, m, nsgm, brk, mlt, ncp, cp, period, tol, out)
                     : ygfc01(dim, m, nsgm, brk, mlt, ncp, cp, period, tol, out);
  if (st != 0) return st;
  if (rat && cartesian) {
    YCrvExp* e = (*out)->bcrv_p->crv_exp_p;
    zbbs93(4, ncp, e->bspl_ary_p->bspl_cp_p, e->bspl_ary_p->bspl_cp_p);
    e->homo = YNO;
  }
  return 0;
}

// The unwrapped open curve while knots come out of it: ncur points, scur
// segments, with its work areas.
struct Unwrapped {
  int m, w;
  bool rat, snap;
  double* cp;
  double* nbrk;
  std::int32_t* nmlt;
  double* knot;
  double* save;
  double* wk_rem;
  int ncur, scur;
};

// Removes count knots at break rb; a removal that would move the curve is
// not made. 0 or -30.
int RemoveKnots(Unwrapped* u, int rb, int count) {
  const int m = u->m;
  const std::size_t pw = static_cast<std::size_t>(u->w);
  if (count < 1 || rb < 1 || rb > u->scur - 1 || count > u->nmlt[rb]) return 0;
  int nk = 0;
  if (zbbs91(m, u->scur, YOPEN, 0, u->nbrk, u->nmlt, u->ncur + m + 1, u->knot, &nk) != 0) {
    return -30;
  }
  std::memcpy(u->save, u->cp, sizeof(double) * pw * static_cast<std::size_t>(u->ncur));
  int nn = 0, ns = 0;
  const int st = zbbs17(u->w, m, u->ncur, u->scur, u->rat ? 1 : 0, 0, u->cp, u->nbrk, u->knot,
                        u->nmlt, count >= 3 ? 1 : 0, 1e-15, rb, count, &nn, &ns, u->wk_rem);
  if (st < 0) return -30;
  if (st > 0) {
    std::memcpy(u->cp, u->save, sizeof(double) * pw * static_cast<std::size_t>(u->ncur));
    if (u->snap) BdgSnpLin(" non_removal in ydcvE64");
    return 0;
  }
  u->nmlt[rb] -= count;
  if (u->nmlt[rb] == 0) {
    for (int i = rb; i < u->scur; ++i) {
      u->nbrk[i] = u->nbrk[i + 1];
      u->nmlt[i] = u->nmlt[i + 1];
    }
  }
  u->ncur = nn;
  u->scur = ns;
  return 0;
}

}  // namespace

int ydcvE64(YCrv** crv_p, double* t1_p, double* t2_p, double eps, int flag, double dist1,
            double dist2, int t1_flag, int t2_flag, int ntime1, int ntime2,
            const double tol[2]) {
  BDG_TRACE(66399, "ydcvE64");
  const bool snap = bdg_trc.snapping();
  const YCrv* crv = *crv_p;
  const YCrvExp* e = crv->bcrv_p->crv_exp_p;
  const YBsplAry* a = e->bspl_ary_p;
  const int m = e->m, ncp = e->ncp, nsgm = e->nsgm, unimlt = e->unimlt;
  const bool rat = e->rat == YRAT;
  const bool cartesian = rat && e->homo == YNO;
  const int w = rat ? 4 : 3;
  const double* brk = a->brk_p;
  double t1 = *t1_p, t2 = *t2_p;
  if (snap) {
    BdgSnpVal("t1", "%26.20E", t1);
    BdgSnpVal("t2", "%26.20E", t2);
    BdgSnpVal("flag", "%d", flag);
    BdgSnpVal("dist1", "%26.20E", dist1);
    BdgSnpVal("dist2", "%26.20E", dist2);
    BdgSnpVal("t1_flag", "%d", t1_flag);
    BdgSnpVal("t2_flag", "%d", t2_flag);
    BdgSnpVal("ntime1", "%d", ntime1);
    BdgSnpVal("ntime2", "%d", ntime2);
  }
  if (e->form != YPERIODIC) return BdgFailSts(snap, nullptr, -1);
  auto mult_of = [&](int i) { return unimlt > 0 ? unimlt : static_cast<int>(a->mlt_p[i]); };
  const double period = brk[nsgm] - brk[0];
  int status = 0;
  // 3. A range end outside the curve: the whole curve.
  if (t1 < brk[0] || t1 > brk[nsgm] || t2 < brk[0] || t2 > brk[nsgm]) {
    status = 1;
    t1 = brk[0];
    t2 = brk[nsgm];
  }
  // 2. The segments of the two ends and their outer control points.
  int s1 = nsgm, s2 = 1;
  for (int i = 0; i < nsgm; ++i) {
    if (brk[i] <= t1 && t1 < brk[i + 1]) {
      s1 = i + 1;
      break;
    }
  }
  for (int j = 0; j < nsgm; ++j) {
    if (brk[j] < t2 && t2 <= brk[j + 1]) {
      s2 = j + 1;
      break;
    }
  }
  int P = 0, Q = m, N = 0;
  for (int i = 1; i <= s1 - 1; ++i) P += mult_of(i);
  for (int j = 1; j <= s2 - 1; ++j) Q += mult_of(j);
  for (int i = 0; i < nsgm; ++i) N += mult_of(i);
  const bool seam = t1 + eps >= t2;

  // 4. The unwrapped breaks, multiplicities and control points.
  const int nsg = seam ? nsgm + s2 - s1 + 1 : s2 - s1 + 1;
  const int cnt = seam ? N + Q - P + 1 : Q - P + 1;
  WorkSet wk;
  double* cp = wk.Take<double>(static_cast<long>(4 * m + ncp + 4) * w);
  double* nbrk = wk.Take<double>(nsgm + 4);
  std::int32_t* nmlt = wk.Take<std::int32_t>(nsgm + 4);
  double* wk_rem = wk.Take<double>(static_cast<long>(2 * m + 1) * w);
  double* save = wk.Take<double>(static_cast<long>(4 * m + ncp + 4) * w);
  double* knot = wk.Take<double>(static_cast<long>(5 * m + ncp + 5));
  if (cp == nullptr || nbrk == nullptr || nmlt == nullptr || wk_rem == nullptr ||
      save == nullptr || knot == nullptr || nsg > nsgm + 3 || cnt > 4 * m + ncp + 4) {
    return BdgFailSts(snap, nullptr, -10);
  }
  const double* src = a->bspl_cp_p;
  const std::size_t pw = static_cast<std::size_t>(w);
  if (seam) {
    int k = 0;
    for (int i = s1 - 1; i <= nsgm; ++i, ++k) {
      nbrk[k] = brk[i];
      nmlt[k] = mult_of(i);
    }
    for (int i = 1; i <= s2; ++i, ++k) {
      nbrk[k] = brk[i] + period;
      nmlt[k] = mult_of(i);
    }
    std::memcpy(cp, src + static_cast<std::size_t>(P) * pw,
                sizeof(double) * pw * static_cast<std::size_t>(N - P));
    std::memcpy(cp + static_cast<std::size_t>(N - P) * pw, src,
                sizeof(double) * pw * static_cast<std::size_t>(Q + 1));
    t2 += period;
  } else {
    for (int i = s1 - 1; i <= s2; ++i) {
      nbrk[i - s1 + 1] = brk[i];
      nmlt[i - s1 + 1] = mult_of(i);
    }
    std::memcpy(cp, src + static_cast<std::size_t>(P) * pw,
                sizeof(double) * pw * static_cast<std::size_t>(cnt));
  }
  if (cartesian && zbbs92(1, 4, cnt, cp, cp) != 0) return BdgFailSts(snap, nullptr, -30);
  // 5. Open ends.
  nmlt[0] = m + 1;
  nmlt[nsg] = m + 1;

  // 6. Knots inserted by the set-up at the ends of a whole period come out
  // again where the end parts allow it.
  Unwrapped u{m, w, rat, snap, cp, nbrk, nmlt, knot, save, wk_rem, cnt, nsg};
  auto remove = [&](int rb, int count) { return RemoveKnots(&u, rb, count); };
  int& scur = u.scur;
  const int& ncur = u.ncur;
  const double tol0 = tol[0];
  const bool whole = std::fabs(t1 - t2 + period) < eps;
  const bool ends_ok = nsg == 1 ? (dist1 > tol0 && dist2 > tol0) : (dist1 > tol0 || dist2 > tol0);
  if (whole && (t1_flag == 0 || t2_flag == 0) && (ntime1 > 0 || ntime2 > 0) && ends_ok) {
    if (ntime2 >= 1 &&
        (flag == 0 || (nsg == 1 && dist1 > tol0 && dist2 > tol0) || (nsg >= 2 && dist1 > tol0))) {
      if (remove(1, ntime2) != 0) return BdgFailSts(snap, nullptr, -30);
      if (ntime1 >= 1 && (flag == 0 || (nsg >= 2 && dist2 > tol0))) {
        if (remove(scur - 1, ntime1) != 0) return BdgFailSts(snap, nullptr, -30);
      }
    } else if (ntime1 > 0 && dist2 > tol0) {
      if (remove(scur - 1, ntime1) != 0) return BdgFailSts(snap, nullptr, -30);
    } else if (snap) {
      BdgSnpLin(" non_removal in ydcvE64");
    }
  }

  // 7. The new open curve in place of the old one.
  YCrv* nc = nullptr;
  if (MakeCurve(crv->bcrv_p->dim, m, scur, nbrk, nmlt, ncur, cp, rat, cartesian, 0, tol, &nc) !=
      0) {
    return BdgFailSts(snap, nullptr, -30);
  }
  if (wk.Release() != 0) {
    WmFreeCvC(nc);
    return BdgFailSts(snap, nullptr, -10);
  }
  WmFreeCvC(*crv_p);
  *crv_p = nc;
  *t1_p = t1;
  *t2_p = t2;
  if (snap) BdgSnpVal("status", "%d", status);
  return status;
}

int ydcvE65(YCrv** crv_p, int mlt_term, int chk_f, double told, const double tol[2]) {
  BDG_TRACE(66400, "ydcvE65");
  const bool snap = bdg_trc.snapping();
  const YCrv* crv = *crv_p;
  const YCrvExp* e = crv->bcrv_p->crv_exp_p;
  const YBsplAry* a = e->bspl_ary_p;
  const int m = e->m, ncp = e->ncp, nsgm = e->nsgm, unimlt = e->unimlt;
  const bool rat = e->rat == YRAT;
  const bool cartesian = rat && e->homo == YNO;
  const int w = rat ? 4 : 3;
  if (snap) {
    BdgSnpVal("mlt_term", "%d", mlt_term);
    BdgSnpVal("chk_f", "%d", chk_f);
    BdgSnpVal("told", "%26.20E", told);
  }
  WorkSet wk;
  double* cp_new = wk.Take<double>(static_cast<long>(ncp) * w);
  double* knot_new = wk.Take<double>(static_cast<long>(ncp) + m + 1);
  double* wk_knot = wk.Take<double>(static_cast<long>(3 * m + ncp + 1));
  double* wk_pnt = wk.Take<double>(static_cast<long>(2 * m + ncp) * w);
  double* wk_rem = wk.Take<double>(static_cast<long>(2 * m + 1) * w);
  std::int32_t* mlt = wk.Take<std::int32_t>(nsgm + 1);
  double* hom = cartesian ? wk.Take<double>(static_cast<long>(ncp) * w) : nullptr;
  if (cp_new == nullptr || knot_new == nullptr || wk_knot == nullptr || wk_pnt == nullptr ||
      wk_rem == nullptr || mlt == nullptr || (cartesian && hom == nullptr)) {
    return BdgFailSts(snap, nullptr, -10);
  }
  // The points in homogeneous form, on a copy: the caller's curve stays as
  // it is until the new one replaces it.
  const double* cp = a->bspl_cp_p;
  if (cartesian) {
    if (zbbs92(1, 4, ncp, cp, hom) != 0) {
      return BdgFailSts(snap, " zbbs92 error in ydcvE65 !!", -30);
    }
    cp = hom;
  }
  const int st = zbbs19(w, m, ncp, nsgm, e->form == YPERIODIC ? 1 : 0, unimlt, cp, a->brk_p,
                        a->knot_p, a->mlt_p, chk_f, told, mlt_term, cp_new, knot_new, wk_knot,
                        wk_pnt, wk_rem);
  if (st < 0) return BdgFailSts(snap, " zbbs19 error in ydcvE65 !!", -30);
  for (int i = 1; i < nsgm; ++i) mlt[i] = unimlt > 0 ? unimlt : a->mlt_p[i];
  mlt[0] = mlt_term;
  mlt[nsgm] = mlt_term;
  YCrv* nc = nullptr;
  if (MakeCurve(crv->bcrv_p->dim, m, nsgm, a->brk_p, mlt, ncp, cp_new, rat, cartesian, 1, tol,
                &nc) != 0) {
    return BdgFailSts(snap, rat ? " ygfc03 error in ydcvE65 !!" : " ygfc01 error in ydcvE65 !!",
                      -30);
  }
  if (wk.Release() != 0) {
    WmFreeCvC(nc);
    return BdgFailSts(snap, nullptr, -10);
  }
  WmFreeCvC(*crv_p);
  *crv_p = nc;
  const int status = st == 1 ? 1 : 0;
  if (snap) BdgSnpVal("status", "%d", status);
  return status;
}
