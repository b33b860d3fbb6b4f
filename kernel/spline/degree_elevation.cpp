// Degree elevation of free curves without change of shape. A non-rational
// Bezier-segmented curve is raised segment by segment in place; every other
// curve is brought to Bezier form by knot insertion, raised with the Bezier
// elevation coefficients, and the inserted knots are removed again (a
// periodic curve also gets its seam multiplicity back). A break of
// multiplicity k in degree m comes out with k + d - m in degree d.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/work_set.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

double Choose(int n, int k) {
  if (k < 0 || k > n) return 0.0;
  double r = 1.0;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

double* Pt(double* cp, int hdim, long i) { return cp + i * hdim; }

// Bezier elevation coefficients from degree m to d, (d + 1) rows of m + 1
// in E; false when a binomial of d comes out as zero.
bool Coefficients(int m, int d, double* E) {
  auto Ec = [&](int s, int j) -> double& { return E[static_cast<long>(s) * (m + 1) + j]; };
  for (long i = 0; i < static_cast<long>(d + 1) * (m + 1); ++i) E[i] = 0.0;
  Ec(0, 0) = 1.0;
  Ec(d, m) = 1.0;
  double cds = 1.0;
  for (int s = 1; s <= d / 2; ++s) {
    cds = cds * (d - s + 1) / s;
    if (!(cds > 1e-8)) return false;
    const int lo = s + m - d > 0 ? s + m - d : 0;
    const int hi = m < s ? m : s;
    for (int j = lo; j <= hi; ++j) Ec(s, j) = Choose(m, j) * Choose(d - m, s - j) / cds;
  }
  for (int s = d / 2 + 1; s <= d - 1; ++s) {
    for (int j = 0; j <= m; ++j) Ec(s, j) = Ec(d - s, m - j);
  }
  return true;
}

// The nsgm Bezier segments of degree m in Q raised to degree d into R.
void Elevate(int m, int d, int nsgm, int hdim, const double* E, const double* Q, double* R) {
  auto Ec = [&](int s, int j) { return E[static_cast<long>(s) * (m + 1) + j]; };
  std::memcpy(R, Q, sizeof(double) * hdim);
  for (int k = 0; k < nsgm; ++k) {
    for (int s = 1; s <= d - 1; ++s) {
      double* r = Pt(R, hdim, static_cast<long>(k) * d + s);
      for (int c = 0; c < hdim; ++c) r[c] = 0.0;
      for (int j = 0; j <= m; ++j) {
        const double f = Ec(s, j);
        if (f == 0.0) continue;
        const double* q = Q + (static_cast<long>(k) * m + j) * hdim;
        for (int c = 0; c < hdim; ++c) r[c] += f * q[c];
      }
    }
    std::memcpy(Pt(R, hdim, static_cast<long>(k + 1) * d), Q + static_cast<long>(k + 1) * m * hdim,
                sizeof(double) * hdim);
  }
}

// What the removal of the inserted knots reads: the parameters lprm and
// counts ltime of the nprm insertions.
struct Removal {
  int hdim, d, nsgm, rat_flg, nprm;
  const double* lprm;
  const std::int32_t* ltime;
  long nk_full;
};

int Said(const char** msg, const char* line) {
  *msg = line;
  return -9;
}

// The inserted knots removed again, part by part from the start, from the
// elevated curve (R, brkw, mltw, knotw; *M points). 0, or -9 with *msg.
int RemoveInserted(const Removal* rm, double* brkw, std::int32_t* mltw, double* knotw, double* R,
                   double* scratch, int* M, int* chk, int* status, const char** msg) {
  const int hdim = rm->hdim, d = rm->d, nsgm = rm->nsgm, rat_flg = rm->rat_flg;
  const double* lprm = rm->lprm;
  const std::int32_t* ltime = rm->ltime;
  const long nk_full = rm->nk_full;
  const int nprm = rm->nprm;
  int last = 0, n_pre = 0, removed = 0;
  bool first = true;
  for (int q = 0; q < nprm; ++q) {
    const double v = lprm[q];
    const int c = ltime[q];
    if (std::fabs(v - brkw[0]) < 1e-8 || std::fabs(v - brkw[nsgm]) < 1e-8) continue;
    int b = -1;
    for (int i = 0; i < nsgm; ++i) {
      if (brkw[i] == v) b = i;
    }
    if (b < 0) return Said(msg, " no removal brk point error ");
    const int n = first ? d * (b + 1) + 1 : n_pre + d * (b - last);
    const bool closed = b + 1 < nsgm;
    const long kc = static_cast<long>(d) * (b + 2) + 1 - removed;
    double saved = 0.0;
    if (closed) {
      mltw[b + 1] += 1;
      saved = knotw[kc];
      knotw[kc] = brkw[b + 1];
    }
    *chk = c >= 3 ? 1 : 0;
    int n2 = 0, ns2 = 0;
    const int st = zbbs17(hdim, d, n, b + 1, rat_flg, first ? d : 0, R, brkw, knotw, mltw,
                          *chk, 1e-8, b, c, &n2, &ns2, scratch);
    if (st < 0) return Said(msg, " zbbs17 error ");
    if (ns2 != b + 1) return Said(msg, " nsgm error ");
    *status = st;
    const long nk_now = nk_full - removed;
    last = b;
    removed += c;
    if (closed) {
      knotw[kc] = saved;
      mltw[b + 1] -= 1;
    }
    mltw[b] -= c;
    long x = d + 1;
    for (int i = 1; i <= b; ++i) x += mltw[i];
    for (long i = x; i + c < nk_now; ++i) knotw[i] = knotw[i + c];
    if (closed) {
      std::memmove(Pt(R, hdim, n2), Pt(R, hdim, n), sizeof(double) * (*M - n) * hdim);
      *M -= c;
      n_pre = n2;
    } else {
      *M = n2;
    }
    first = false;
  }
  return 0;
}

}  // namespace

int zbbz21(int dimp, int m, int t, int nsgm, const double* cp_old, double* cp_new) {
  if (dimp < 1 || m < 1 || nsgm < 1) return -1;
  if (t < 0) return 2;
  const long nold = static_cast<long>(m) * nsgm + 1;
  if (t == 0) {
    std::memcpy(cp_new, cp_old, sizeof(double) * nold * dimp);
    return 1;
  }
  const long lead = static_cast<long>(t) * nsgm;
  std::memset(cp_new, 0, sizeof(double) * lead * dimp);
  std::memcpy(cp_new + lead * dimp, cp_old, sizeof(double) * nold * dimp);
  long start = lead;
  for (int i = m; i <= m + t - 1; ++i) {
    const long ns = start - nsgm;
    for (int sg = 0; sg < nsgm; ++sg) {
      const long qo = start + static_cast<long>(sg) * i;
      const long ro = ns + static_cast<long>(sg) * (i + 1);
      for (int k = 0; k <= i; ++k) {
        const double* q0 = Pt(cp_new, dimp, qo + k - (k > 0 ? 1 : 0));
        const double* q1 = Pt(cp_new, dimp, qo + k);
        double* r = Pt(cp_new, dimp, ro + k);
        for (int c = 0; c < dimp; ++c) {
          r[c] = (k * q0[c] + (i + 1 - k) * q1[c]) / (i + 1);
        }
      }
    }
    start = ns;
  }
  return 0;
}

int ymfc01_00(YCrv** crv_pp, int d, YCrv** crv_new_pp) {
  BDG_TRACE(60485, "ymfc01_00");
  const bool snap = bdg_trc.snapping();
  *crv_new_pp = nullptr;
  const YCrv* crv = *crv_pp;
  if (snap) {
    BdgSnpLin("***** Process [ymfc01_00] *****");
    WmSnpCrv(bdg_trc.id(), "*crv_pp", crv);
  }
  const YCrvExp* e = crv->bcrv_p->crv_exp_p;
  const YBsplAry* a = e->bspl_ary_p;
  const int m = e->m, ncp = e->ncp, nsgm = e->nsgm, unimlt = e->unimlt;
  const bool rat = e->rat == YRAT;
  const bool periodic = e->form == YPERIODIC;
  const int hdim = rat ? 4 : 3;
  const int rat_flg = rat ? 1 : 0;
  WorkSet wk;

  // 1. Homogeneous points.
  double* P = wk.Take<double>(static_cast<long>(ncp) * hdim);
  if (P == nullptr) return BdgFail(snap, nullptr, -10);
  if (rat && e->homo == YNO) {
    if (zbbs92(1, 4, ncp, a->bspl_cp_p, P) != 0) return BdgFail(snap, " zbbs92 error ", -9);
  } else {
    std::memcpy(P, a->bspl_cp_p, sizeof(double) * ncp * hdim);
  }
  // 2. Work arrays.
  double* brkw = wk.Take<double>(nsgm + 1);
  std::int32_t* mltw = wk.Take<std::int32_t>(nsgm + 1);
  if (brkw == nullptr || mltw == nullptr) return BdgFail(snap, nullptr, -10);
  std::memcpy(brkw, a->brk_p, sizeof(double) * (nsgm + 1));
  int n_m = 0, n_d = 0;
  if (zbbs94(m, nsgm, m, nullptr, &n_m) != 0 || zbbs94(d, nsgm, d, nullptr, &n_d) != 0) {
    return BdgFail(snap, " zbbs94 error ", -9);
  }
  const long nk_full = static_cast<long>(d) + n_d + 1;
  double* knotw = wk.Take<double>(nk_full);
  double* Q = wk.Take<double>(static_cast<long>(n_m) * hdim);
  double* lprm = wk.Take<double>(nsgm + 1);
  std::int32_t* ltime = wk.Take<std::int32_t>(nsgm + 1);
  if (knotw == nullptr || Q == nullptr || lprm == nullptr || ltime == nullptr) {
    return BdgFail(snap, nullptr, -10);
  }
  // 3. Bezier form of degree m.
  int nprm = 0;
  const bool inserted = nsgm >= 2 && unimlt != m;
  if (inserted) {
    int nq = 0;
    if (zbbs15(hdim, m, ncp, nsgm, e->form, unimlt, P, a->brk_p, a->knot_p, a->mlt_p, n_m, nsgm,
               m, brkw, nullptr, &nq, Q, knotw, &nprm, lprm, ltime) != 0 ||
        nq != n_m) {
      return BdgFail(snap, " zbbs15 error ", -9);
    }
  } else {
    std::memcpy(Q, P, sizeof(double) * n_m * hdim);
  }
  // 4. The open Bezier knot vector of degree d.
  for (int i = 0; i <= nsgm; ++i) mltw[i] = (i == 0 || i == nsgm) ? d + 1 : d;
  if (zcfca0(brkw, nsgm, d, d, 0, static_cast<int>(nk_full), knotw) != 0) {
    return BdgFail(snap, " zcfca0 error ", -9);
  }
  // 5. Elevation coefficients.
  double* E = wk.Take<double>(static_cast<long>(d + 1) * (m + 1));
  double* R = wk.Take<double>(static_cast<long>(n_d) * hdim);
  double* scratch = wk.Take<double>(static_cast<long>(2 * d + 1) * hdim);
  if (E == nullptr || R == nullptr || scratch == nullptr) return BdgFail(snap, nullptr, -10);
  if (!Coefficients(m, d, E)) return BdgFail(snap, " zero error ", -9);
  // 6. The elevated polygon.
  Elevate(m, d, nsgm, hdim, E, Q, R);
  // 7. Removal of the inserted knots, part by part from the start.
  int status = 0;
  int M = n_d;
  int chk = 0;
  if (inserted) {
    const char* msg = nullptr;
    const Removal rm{hdim, d, nsgm, rat_flg, nprm, lprm, ltime, nk_full};
    if (RemoveInserted(&rm, brkw, mltw, knotw, R, scratch, &M, &chk, &status, &msg) != 0) {
      return BdgFail(snap, msg, -9);
    }
  }
  // 8. Multiplicity of the result.
  const int unimlt_new = unimlt > 0 ? d - m + unimlt : 0;
  double* knot_res = knotw;
  double* cp_res = R;
  // 9. The seam of a periodic curve.
  if (periodic) {
    const double* kn = a->knot_p;
    int e0 = 0;
    for (int i = 0; i < ncp + m + 1; ++i) {
      if (std::fabs(kn[i] - a->brk_p[1]) < 1e-10) break;
      if (std::fabs(kn[i] - a->brk_p[0]) < 1e-10) ++e0;
    }
    if (e0 == 0) return BdgFail(snap, " mlt_term=0 error ", -9);
    const int mlt_term = e0 + d - m;
    const int sh = d - mlt_term;
    const long nk = static_cast<long>(M) + d + 1;
    double* K = wk.Take<double>(nk + 2L * (sh > 0 ? sh : 0));
    double* W = wk.Take<double>((static_cast<long>(M) + 2L * (sh > 0 ? sh : 0)) * hdim);
    double* cpo = wk.Take<double>(static_cast<long>(M) * hdim);
    double* kno = wk.Take<double>(nk);
    if (K == nullptr || W == nullptr || cpo == nullptr || kno == nullptr) {
      return BdgFail(snap, nullptr, -10);
    }
    const int st = zbbs19(hdim, d, M, nsgm, 0, unimlt_new, R, brkw, knotw, mltw, chk, 1e-8,
                          mlt_term, cpo, kno, K, W, scratch);
    if (st < 0) return BdgFail(snap, " zbbs19 error ", -9);
    status = st;
    cp_res = cpo;
    knot_res = kno;
    mltw[0] = mltw[nsgm] = mlt_term;
  }
  // 10. Cartesian points again.
  if (rat && e->homo == YNO && zbbs93(4, M, cp_res, cp_res) != 0) {
    return BdgFail(snap, " zbbs93 error ", -9);
  }
  // 11. The new curve.
  YCrv* nc = WmPAlcFcvC(nullptr, 0, YBSPLARY, e->dim, d, M, nsgm, e->rat, e->homo, e->form,
                        unimlt_new);
  if (nc == nullptr) return BdgFail(snap, " WmPAlcFcvC alloc error ", -10);
  nc->ltyp = YFREE;
  nc->box_effect = YNEFFECT;
  *nc->prm_range_p = *crv->prm_range_p;
  nc->bcrv_p->prm_form = YPRMEXP;
  nc->bcrv_p->dim = crv->bcrv_p->dim;
  YBsplAry* na = nc->bcrv_p->crv_exp_p->bspl_ary_p;
  std::memcpy(na->bspl_cp_p, cp_res, sizeof(double) * M * hdim);
  std::memcpy(na->brk_p, brkw, sizeof(double) * (nsgm + 1));
  std::memcpy(na->knot_p, knot_res, sizeof(double) * (M + d + 1));
  if (unimlt_new == 0) std::memcpy(na->mlt_p, mltw, sizeof(std::int32_t) * (nsgm + 1));
  if (snap) WmSnpCrv(bdg_trc.id(), "*crv_new_pp", nc);
  *crv_new_pp = nc;
  return status;
}

int ymfc01(YCrv** crv_pp, int d) {
  BDG_TRACE(60485, "ymfc01");
  const bool snap = bdg_trc.snapping();
  YCrv* crv = crv_pp == nullptr ? nullptr : *crv_pp;
  if (snap) WmSnpCrv(bdg_trc.id(), "*crv_pp", crv);
  if (crv == nullptr || crv->ltyp != YFREE) return BdgFail(snap, " 自由曲線でない ", -1);
  if (crv->bcrv_p == nullptr || crv->bcrv_p->crv_exp_p == nullptr ||
      crv->bcrv_p->crv_exp_p->bspl_ary_p == nullptr) {
    return BdgFail(snap, " 線データ異常 ", -2);
  }
  const YCrvExp* e = crv->bcrv_p->crv_exp_p;
  const int m = e->m, ncp = e->ncp, nsgm = e->nsgm;
  if (m > d) return 2;
  if (m == d) return 1;
  if (e->exp_form != YBSPLARY || e->ctyp != YBFCRV || crv->bcrv_p->ctyp != YBFCRV) {
    return BdgFail(snap, " 入力線は未サポート ", -50);
  }
  if (nsgm == 1 && e->form == YPERIODIC) {
    return BdgFail(snap, " 現バージョンは1ｾｸﾞﾒﾝﾄ周期曲線は未サポート ", -50);
  }
  YCrv* nc = nullptr;
  if (e->rat == YNRAT && e->unimlt == m) {
    const long long ncpn = static_cast<long long>(ncp) + static_cast<long long>(nsgm) * (d - m);
    if (ncpn > INT32_MAX / 64) return BdgFail(snap, " crv_new_p alloc error ", -10);
    const int nn = static_cast<int>(ncpn);
    nc = WmPAlcFcvC(nullptr, 0, YBSPLARY, e->dim, d, nn, nsgm, YNRAT, YNO, e->form, d);
    if (nc == nullptr) return BdgFail(snap, " crv_new_p alloc error ", -10);
    nc->ltyp = crv->ltyp;
    nc->bcrv_p->dim = crv->bcrv_p->dim;
    nc->bcrv_p->prm_form = crv->bcrv_p->prm_form;
    *nc->prm_range_p = *crv->prm_range_p;
    YBsplAry* na = nc->bcrv_p->crv_exp_p->bspl_ary_p;
    if (zbbz21(3, m, d - m, nsgm, e->bspl_ary_p->bspl_cp_p, na->bspl_cp_p) < 0) {
      WmFreeCvC(nc);
      return BdgFail(snap, " zbbz21 のエラー ", -9);
    }
    std::memcpy(na->brk_p, e->bspl_ary_p->brk_p, sizeof(double) * (nsgm + 1));
    int nk = 0;
    const int st = zbbs91(d, nsgm, e->form, d, na->brk_p, nullptr, d + nn + 1, na->knot_p, &nk);
    if (st < 0) {
      WmFreeCvC(nc);
      if (snap) {
        BdgSnpLin(" zbbs91 のエラー ");
        BdgSnpVal(" status = ", "%d", st);
      }
      BdgErrSts(-9);
      return -9;
    }
  } else {
    if (ymfc01_00(crv_pp, d, &nc) < 0) return BdgFail(snap, " ymfc01_00 のエラー ", -9);
  }
  if (crv->box_effect == YEFFECT) {
    nc->box_effect = YEFFECT;
    std::memcpy(nc->box, crv->box, sizeof nc->box);
  } else {
    nc->box_effect = YNEFFECT;
  }
  if (WmFreeCvC(crv) != 0) {
    WmFreeCvC(nc);
    return BdgFail(snap, "*crv_pp free error", -10);
  }
  *crv_pp = nc;
  return 0;
}
