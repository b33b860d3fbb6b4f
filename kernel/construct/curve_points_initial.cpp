// Initial point sequence of a free-curve stretch: the break points that the
// point marks keep (or every break point), the stretch's exact ends, at most
// maxpnt points, in a new work sequence.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/approx_internal.h"
#include "kernel/construct/yapprox.h"
#include "kernel/spline/yspline.h"

namespace {

using yapprox::WorkSeq;

void NullAll(double** pnt, double** prm, std::int32_t** p_flag, std::int32_t** chp_flag,
             double** inspnt, double** insprm) {
  *pnt = *prm = *inspnt = *insprm = nullptr;
  *p_flag = *chp_flag = nullptr;
}

// The stretch tA..tB of a free curve for rngflg. 0; yvtp01's status.
int Stretch(const YCrv* crv, int rngflg, double ts, double te, double* ta, double* tb) {
  if (rngflg == 3) {
    *ta = ts;
    *tb = te;
    return 0;
  }
  double par[2];
  int ends;
  const int st = yvtp01(crv, par, &ends);
  if (st < 0) return st;
  *ta = rngflg == 1 ? par[0] : par[1];
  *tb = rngflg == 1 ? par[1] : par[0];
  return 0;
}

// Removes entry i of n points and parameters.
void RemoveAt(int n, int i, double* pnt, double* prm) {
  std::memmove(pnt + 3 * i, pnt + 3 * (i + 1), sizeof(double) * 3 * static_cast<size_t>(n - i - 1));
  std::memmove(prm + i, prm + i + 1, sizeof(double) * static_cast<size_t>(n - i - 1));
}

// A new work sequence holding the n points and parameters, every interval
// unjudged. False when no memory.
bool Publish(int n, const double* pnt, const double* prm, WorkSeq* w) {
  if (!yapprox::NewWorkSeq(n, w)) return false;
  std::memcpy(w->pnt, pnt, sizeof(double) * 3 * static_cast<size_t>(n));
  std::memcpy(w->prm, prm, sizeof(double) * static_cast<size_t>(n));
  for (int i = 0; i + 1 < n; ++i) {
    w->p_flag[i] = -2;
    w->chp_flag[i] = 1;
  }
  return true;
}

// The break-point table of a free curve: nbrk = nsgm + 1 entries in one
// zero-filled work area of 56 nbrk bytes (points, parameters, the two
// curvature work arrays of the marks, key flags, marks). 0; -10 no memory;
// -1 an evaluation failed (table freed).
struct BreakTable {
  int nbrk;
  double* pnt;
  double* prm;
  double* right;
  double* left;
  std::int32_t* kpt;
  std::int32_t* pri;
};

int ywivscvD1_01(const YCrv* crv, BreakTable* t, bool snap) {
  const YBcrv* b = crv->bcrv_p;
  const YCrvExp* e = b->crv_exp_p;
  const int nbrk = e->nsgm + 1;
  const std::size_t un = static_cast<std::size_t>(nbrk);
  if (56 * un > 0x7fffffffu) return -10;
  void* blk = WmFAllcWk(1, WmSizAry(un, 56));
  if (blk == nullptr) return -10;
  auto* d = static_cast<double*>(blk);
  t->nbrk = nbrk;
  t->pnt = d;
  t->prm = d + 3 * un;
  t->right = d + 4 * un;
  t->left = d + 5 * un;
  t->kpt = reinterpret_cast<std::int32_t*>(d + 6 * un);
  t->pri = t->kpt + un;
  const double* brk = e->bspl_ary_p->brk_p;
  const bool bezier = e->rat == YNRAT && e->unimlt == e->m;
  for (int i = 0; i < nbrk; ++i) {
    t->prm[i] = brk[i];
    if (bezier) {
      std::memcpy(t->pnt + 3 * i, e->bspl_ary_p->bspl_cp_p + 3 * i * e->m, 3 * sizeof(double));
    } else if (yvcv00(b, brk[i], 0, t->pnt + 3 * i) < 0) {
      if (snap) BdgSnpLin("ywivscvD1 - yvcv00() error");
      WmFreeWk(blk);
      return -1;
    }
  }
  return 0;
}

// Collects the kept breaks (mark at most 59, and the two ends) of the
// stretch ts..te into one new work area of 32 bytes an entry (points, then
// parameters), in the stretch's direction with monotone parameters across
// the seam of a periodic curve. 0; -10 no memory; -9 no start or end
// break; a folding failure.
int ywivscvD1_02(const YCrv* crv, const BreakTable* t, double ts, double te, bool snap,
                 int* num, double** pnt_p, double** prm_p) {
  if (snap) BdgSnpLin("ywivscvD1_02 enter");
  const YBcrv* b = crv->bcrv_p;
  const YCrvExp* e = b->crv_exp_p;
  const int nsgm = e->nsgm;
  const double* brk = t->prm;
  const double P = brk[nsgm] - brk[0];
  const bool periodic = e->form == YPERIODIC;
  const double lo = ts < te ? ts : te;
  const double hi = ts < te ? te : ts;
  double span = hi - lo;
  if (periodic && span > P) span = P;

  auto fold_fail = [&](int st) {
    const int s = st == -1 ? -30 : st;
    if (snap) BdgSnpVal("yibc07 error:status = ", "%d", s);
    return s;
  };
  double u;
  int st = yibc07(b, lo, &u);
  if (st < 0) return fold_fail(st);
  // Whole periods between lo and its folded value.
  const double k = (st == 1 && P > 0.0) ? std::round((lo - u) / P) : 0.0;
  int s = -1;
  for (int i = 0; i <= nsgm; ++i) {
    if (std::fabs(brk[i] - u) < 1e-18) {
      s = i;
      u = brk[i];
      break;
    }
  }
  if (s == nsgm && periodic) s = 0;
  if (s < 0) {
    s = 0;
    for (int i = 0; i <= nsgm; ++i) {
      if (brk[i] < u) s = i;
    }
  }
  double v;
  st = yibc07(b, u + span, &v);
  if (st < 0) return fold_fail(st);
  const bool folded = periodic && st == 1;
  int eb = -1;
  for (int i = 0; i <= nsgm; ++i) {
    if (std::fabs(brk[i] - v) < 1e-18) {
      eb = i;
      break;
    }
  }
  if (eb < 0) {
    eb = nsgm;
    for (int i = nsgm; i >= 0; --i) {
      if (brk[i] > v) eb = i;
    }
  }
  if (folded) eb += nsgm;
  if (eb < s) {
    if (snap) BdgSnpLin("ywivscvD1_02 exit");
    return -9;
  }
  // Break j of the extended numbering: table entry j, or j - nsgm one period on.
  auto entry = [&](int j) { return j > nsgm ? j - nsgm : j; };
  int cnt = 2;
  for (int j = s + 1; j < eb; ++j) {
    if (t->pri[entry(j)] <= 59) ++cnt;
  }
  if (eb == s) cnt = 2;
  const std::size_t un = static_cast<std::size_t>(cnt);
  auto* blk = static_cast<double*>(WmAllcWk(WmSizAry(un, 32)));
  if (blk == nullptr) {
    if (snap) BdgSnpLin("MALLOC  error");
    return -10;
  }
  double* pnt = blk;
  double* prm = blk + 3 * un;
  int q = 0;
  auto put = [&](int j) {
    const int w = entry(j);
    const double shift = j > nsgm ? k + 1.0 : k;
    std::memcpy(pnt + 3 * q, t->pnt + 3 * w, 3 * sizeof(double));
    prm[q] = brk[w] + shift * P;
    ++q;
  };
  put(s);
  for (int j = s + 1; j < eb; ++j) {
    if (t->pri[entry(j)] <= 59) put(j);
  }
  put(eb);
  if (te < ts) {
    for (int i = 0, j = cnt - 1; i < j; ++i, --j) {
      double x[3];
      std::memcpy(x, pnt + 3 * i, sizeof x);
      std::memcpy(pnt + 3 * i, pnt + 3 * j, sizeof x);
      std::memcpy(pnt + 3 * j, x, sizeof x);
      const double y = prm[i];
      prm[i] = prm[j];
      prm[j] = y;
    }
  }
  *num = cnt;
  *pnt_p = pnt;
  *prm_p = prm;
  if (snap) BdgSnpLin("ywivscvD1_02 exit");
  return 0;
}

}  // namespace

int ywivscvI0(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
              int pntflg, const double* tol, double ptol, int maxpnt, int* dim_p, int* num_p,
              double** pnt, double** prm, std::int32_t** p_flag, std::int32_t** chp_flag,
              double** inspnt, double** insprm) {
  BDG_TRACE(62315, "ywivscvI0");
  const bool snap = bdg_trc.snapping();
  static_cast<void>(dstflg);
  static_cast<void>(maxdst);
  static_cast<void>(dim_p);
  int st;
  if (pntflg == 0) {
    st = ywivscvD1(crv, rngflg, ts, te, tol, ptol, maxpnt, num_p, pnt, prm, p_flag, chp_flag,
                   inspnt, insprm);
    if (st < 0) return BdgFailSts(snap, "ywivscvI0 - yeicscvD1 error", st);
  } else {
    st = ywivscvD2(crv, rngflg, ts, te, tol, ptol, maxpnt, num_p, pnt, prm, p_flag, chp_flag,
                   inspnt, insprm);
    if (st < 0) return BdgFailSts(snap, "ywivscvI0 - yeicscvD2 error", st);
  }
  return st;
}

int ywivscvD1(const YCrv* crv, int rngflg, double ts, double te, const double* tol,
              double ptol, int maxpnt, int* num_p, double** pnt, double** prm,
              std::int32_t** p_flag, std::int32_t** chp_flag, double** inspnt,
              double** insprm) {
  BDG_TRACE(60503, "ywivscvD1");
  const bool snap = bdg_trc.snapping();
  NullAll(pnt, prm, p_flag, chp_flag, inspnt, insprm);
  if (crv == nullptr || crv->bcrv_p == nullptr || crv->bcrv_p->crv_exp_p == nullptr ||
      crv->bcrv_p->ctyp != YBFCRV) {
    return BdgFailSts(snap, nullptr, -1);
  }
  if (maxpnt < 2) return BdgFailSts(snap, nullptr, -1);
  const YBcrv* b = crv->bcrv_p;

  BreakTable tbl;
  int st = ywivscvD1_01(crv, &tbl, snap);
  if (st < 0) return BdgFailSts(snap, "ywivscvD1 - ywivscvD1_01 error", st);
  tbl.kpt[0] = 1;
  tbl.kpt[tbl.nbrk - 1] = 1;
  if (yccvAc(crv, tbl.nbrk, 0.1, tbl.pnt, tbl.prm, tbl.kpt, tbl.right, tbl.left, tol,
             tbl.pri) < 0) {
    WmFreeWk(tbl.pnt);
    return BdgFailSts(snap, "ywivscvD1  - yccvAc error", -9);
  }
  double ta, tb;
  st = Stretch(crv, rngflg, ts, te, &ta, &tb);
  if (st < 0) {
    WmFreeWk(tbl.pnt);
    return BdgFailSts(snap, "ywivscvD1 - yvtp01 error", st);
  }
  int n = 0;
  double* cp = nullptr;
  double* cprm = nullptr;
  st = ywivscvD1_02(crv, &tbl, ta, tb, snap, &n, &cp, &cprm);
  WmFreeWk(tbl.pnt);
  if (st < 0) return BdgFailSts(snap, "ywivscvD1_02 error", -9);

  auto fail = [&](int status, const char* msg) {
    WmFreeWk(cp);
    return BdgFailSts(snap, msg, status);
  };
  cprm[0] = ta;
  cprm[n - 1] = tb;
  if (yvcv00(b, ta, 0, cp) < 0) return fail(-1, "ywivscvD1 - yvcv00(ts) error");
  if (yvcv00(b, tb, 0, cp + 3 * (n - 1)) < 0) return fail(-1, "ywivscvD1 - yvcv00(te) error");

  int status = 0;
  if (n > 2) {
    // A break next to an end that is the same point as the end goes.
    st = zwcchpcG0(cprm[0], cp, cprm[1], cp + 3, ptol, tol[0]);
    if (st < 0) return fail(-1, "ywivscvD1 - zwcchpcG0(ts) error");
    if (st == 0) {
      RemoveAt(n, 1, cp, cprm);
      --n;
    }
  }
  if (n > 2) {
    st = zwcchpcG0(cprm[n - 2], cp + 3 * (n - 2), cprm[n - 1], cp + 3 * (n - 1), ptol, tol[0]);
    if (st < 0) return fail(-1, "ywivscvD1 - zwcchpcG0(te) error");
    if (st == 0) {
      RemoveAt(n, n - 2, cp, cprm);
      --n;
    }
  }
  if (n > maxpnt) {
    st = ywivscvE0(n, maxpnt, cp, cprm);
    if (st < 0) return fail(st, "ywivscvD1 - ywivscvE0 error");
    n = maxpnt;
    status = 1;
  }

  WorkSeq w;
  double mid[3];
  bool closes = false;
  if (n == 2) {
    // A stretch that closes on itself gets its middle point.
    const double dx = cp[3] - cp[0], dy = cp[4] - cp[1], dz = cp[5] - cp[2];
    closes = dx * dx + dy * dy + dz * dz < tol[0] * tol[0] && std::fabs(tb - ta) >= ptol;
    if (closes) {
      st = yvcv00(b, (ta + tb) / 2.0, 0, mid);
      if (st < 0) return fail(st, "ywivscvD1 - yvcv00 error");
    }
  }
  if (closes) {
    const double p3[9] = {cp[0], cp[1], cp[2], mid[0], mid[1], mid[2], cp[3], cp[4], cp[5]};
    const double t3[3] = {ta, (ta + tb) / 2.0, tb};
    if (!Publish(3, p3, t3, &w)) return fail(-10, nullptr);
    n = 3;
  } else if (!Publish(n, cp, cprm, &w)) {
    return fail(-10, nullptr);
  }
  WmFreeWk(cp);
  *num_p = n;
  *pnt = w.pnt;
  *prm = w.prm;
  *p_flag = w.p_flag;
  *chp_flag = w.chp_flag;
  *inspnt = w.inspnt;
  *insprm = w.insprm;
  if (snap) {
    BdgSnpVal("num", "%d", n);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int ywivscvD2(const YCrv* crv, int rngflg, double ts, double te, const double* tol,
              double ptol, int maxpnt, int* num_p, double** pnt, double** prm,
              std::int32_t** p_flag, std::int32_t** chp_flag, double** inspnt,
              double** insprm) {
  BDG_TRACE(60504, "ywivscvD2");
  const bool snap = bdg_trc.snapping();
  NullAll(pnt, prm, p_flag, chp_flag, inspnt, insprm);
  if (maxpnt < 2) return BdgFailSts(snap, "ywivscvD2 - maxpnt  error", -1);
  if (crv == nullptr || crv->bcrv_p == nullptr) return BdgFailSts(snap, nullptr, -1);
  const YBcrv* b = crv->bcrv_p;
  double range[2];
  int st = Stretch(crv, rngflg, ts, te, &range[0], &range[1]);
  if (st < 0) return BdgFailSts(snap, "ywivscvD2 - yvtp01 error", st);
  const double ta = range[0], tb = range[1];
  int n = 0;
  double* cp = nullptr;
  double* cprm = nullptr;
  st = ywfcpbkE0(crv, range, tol, &ptol, &n, &cp, &cprm);
  if (st < 0) return BdgFailSts(snap, "ywivscvD2 - ywfcpbkE0  error", st);
  auto fail = [&](int status, const char* msg) {
    WmFreeWk(cp);
    return BdgFailSts(snap, msg, status);
  };
  cprm[0] = ta;
  cprm[n - 1] = tb;
  if (yvcv00(b, ta, 0, cp) < 0) return fail(-1, "ywivscvD2 - yvcv00(ts) error");
  if (yvcv00(b, tb, 0, cp + 3 * (n - 1)) < 0) return fail(-1, "ywivscvD2 - yvcv00(te) error");
  int status = 0;
  if (n > maxpnt) {
    st = ywivscvE0(n, maxpnt, cp, cprm);
    if (st < 0) return fail(st, "ywivscvD2 - ywivscvE0 error");
    n = maxpnt;
    status = 1;
  }
  WorkSeq w;
  if (!Publish(n, cp, cprm, &w)) return fail(-10, "ywivscvD2 - MALLOC(1) error");
  if (n == 2 && std::fabs(ta - tb) < 1e-18) w.p_flag[0] = 1;
  WmFreeWk(cp);
  *num_p = n;
  *pnt = w.pnt;
  *prm = w.prm;
  *p_flag = w.p_flag;
  *chp_flag = w.chp_flag;
  *inspnt = w.inspnt;
  *insprm = w.insprm;
  if (snap) {
    BdgSnpVal("num", "%d", n);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}
