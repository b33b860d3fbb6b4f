// Inquiries on base curves: support, base range, period, end points of
// their own, and the mapping of a parameter onto the base range (closed
// for yibc05, half-open for yibc07).
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/eval_internal.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"

namespace yeval {

int CheckBase(const YBcrv* b, const char** what) {
  *what = nullptr;
  if (b == nullptr) {
    *what = "bcrv_p is NULL";
    return -1;
  }
  switch (b->ctyp) {
    case YBLINE:
    case YBCIRCLE:
    case YBELLIPS:
      return 0;
    case YBFCRV:
      if (b->crv_exp_p == nullptr) {
        *what = "crv_exp_p is NULL";
        return -1;
      }
      if (BrkOf(b->crv_exp_p) == nullptr) {
        *what = "brk_p is NULL";
        return -1;
      }
      return 0;
    default:
      *what = "ctyp is error";
      return -50;
  }
}

void BaseRange(const YBcrv* b, double* lo, double* hi, double* period) {
  *lo = 0.0;
  *hi = 0.0;
  *period = 0.0;
  const BaseKind k = KindOf(b);
  if (k == kConic) {
    *hi = kZ2Pi;
    *period = kZ2Pi;
  } else if (k == kFreePeriodic || k == kFreeOpen) {
    const YCrvExp* e = b->crv_exp_p;
    const double* brk = BrkOf(e);
    *lo = brk[0];
    *hi = brk[e->nsgm];
    if (k == kFreePeriodic) *period = std::fabs(*hi - *lo);
  }
}

int MapClosed(const YBcrv* b, double prm, double* out) {
  double tbs, tbe, period;
  BaseRange(b, &tbs, &tbe, &period);
  *out = prm;
  const BaseKind k = KindOf(b);
  if (k == kConic || k == kFreePeriodic) {
    if (!(period > 0.0)) return -1;
    if (prm > tbe || prm < tbs) {
      *out = zqPrdFold(prm, tbs, period);
    }
  } else if (k == kFreeOpen && (prm < tbs - 1e-10 || prm > tbe + 1e-10)) {
    return 1;
  }
  return 0;
}

void SnapMsg(bool snap, const char* text) {
  if (snap && text != nullptr) BdgSnpLin(text);
}

int Done(bool snap, int status, const char* what, bool quiet) {
  if (status < 0) {
    SnapMsg(snap, what);
    if (!quiet) BdgErrSts(status);
  }
  if (snap) BdgSnpVal("status", "%d", status);
  return status;
}

}  // namespace yeval

using namespace yeval;

int yibc00(const YBcrv* bcrv_p) {
  BDG_TRACE(60234, "yibc00");
  const bool snap = bdg_trc.snapping();
  const char* what;
  int status = CheckBase(bcrv_p, &what);
  if (status == 0 && bcrv_p->ctyp == YBFCRV) {
    const YCrvExp* e = bcrv_p->crv_exp_p;
    const bool rat_ok = e->rat == YNRAT || (e->rat == YRAT && (e->homo == YYES || e->homo == YNO));
    if (e->exp_form != YBSPLARY || !rat_ok || e->unimlt < 0) {
      status = -50;
      what = "crv_exp is not support";
    }
  }
  if (snap) WmSnpBcrv(bdg_trc.id(), "yibc00 bcrv snap", bcrv_p);
  return Done(snap, status, what);
}

int yibc01(const YBcrv* bcrv_p, double* tbs_p, double* tbe_p) {
  BDG_TRACE(60235, "yibc01");
  const bool snap = bdg_trc.snapping();
  *tbs_p = 0.0;
  *tbe_p = 0.0;
  const char* what;
  int status = CheckBase(bcrv_p, &what);
  if (status == 0) {
    double period;
    BaseRange(bcrv_p, tbs_p, tbe_p, &period);
    status = bcrv_p->ctyp == YBLINE ? 1 : 0;
    if (snap) {
      BdgSnpVal("tbs", "%26.20E", *tbs_p);
      BdgSnpVal("tbe", "%26.20E", *tbe_p);
    }
  }
  return Done(snap, status, what);
}

int yibc02(const YBcrv* bcrv_p) {
  BDG_TRACE(60236, "yibc02");
  const bool snap = bdg_trc.snapping();
  const char* what;
  int status = CheckBase(bcrv_p, &what);
  if (status == 0) {
    const BaseKind k = KindOf(bcrv_p);
    status = (k == kLine || k == kFreeOpen) ? 1 : 0;
  }
  return Done(snap, status, what);
}

int yibc03(const YBcrv* bcrv_p, double* period_p) {
  BDG_TRACE(60237, "yibc03");
  const bool snap = bdg_trc.snapping();
  *period_p = 0.0;
  const char* what;
  int status = CheckBase(bcrv_p, &what);
  if (status == 0) {
    double lo, hi;
    BaseRange(bcrv_p, &lo, &hi, period_p);
    const BaseKind k = KindOf(bcrv_p);
    status = (k == kConic || k == kFreePeriodic) ? 0 : 1;
    if (snap) BdgSnpVal("period", "%26.20E", *period_p);
  }
  return Done(snap, status, what);
}

int yibc04(const YBcrv* bcrv_p) {
  BDG_TRACE(60243, "yibc04");
  const bool snap = bdg_trc.snapping();
  const char* what;
  int status = CheckBase(bcrv_p, &what);
  if (bcrv_p == nullptr) what = "bcrv_p is error";
  if (status == 0) status = KindOf(bcrv_p) == kFreeOpen ? 0 : 1;
  return Done(snap, status, what);
}

int yibc05(const YBcrv* bcrv_p, double prm, double* prmo_p) {
  BDG_TRACE(60244, "yibc05");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpVal("prm", "%26.20E", prm);
  const char* what;
  int status = CheckBase(bcrv_p, &what);
  if (status != 0) return Done(snap, status, what);
  double tbs, tbe, period;
  BaseRange(bcrv_p, &tbs, &tbe, &period);
  const BaseKind k = KindOf(bcrv_p);
  double out;
  status = MapClosed(bcrv_p, prm, &out);
  if (status < 0) return Done(snap, status, "period is zero");
  const int prm_bnd = prm > tbe ? 1 : (prm < tbs ? -1 : 0);
  if (k == kLine) {
    SnapMsg(snap, "base_line is inf");
  } else if (k == kConic || k == kFreePeriodic) {
    SnapMsg(snap, "base_line is bnd");
    SnapMsg(snap, prm_bnd > 0 ? "prm > tbe" : (prm_bnd < 0 ? "prm < tbs" : nullptr));
  }
  *prmo_p = out;
  if (snap) {
    BdgSnpVal("tbs", "%26.20E", tbs);
    BdgSnpVal("tbe", "%26.20E", tbe);
    BdgSnpVal("base_bnd", "%d", static_cast<int>(k));
    BdgSnpVal("prm_bnd", "%d", prm_bnd);
    BdgSnpVal("period", "%26.20E", period);
    BdgSnpVal("prmo_p", "%26.20E", out);
  }
  return Done(snap, status, nullptr);
}

int yibc06(const YBcrv* bcrv_p, double prm) {
  BDG_TRACE(61096, "yibc06");
  const bool snap = bdg_trc.snapping();
  const char* what;
  int status = CheckBase(bcrv_p, &what);
  if (status == 0 && KindOf(bcrv_p) == kFreeOpen) {
    double tbs, tbe, period;
    BaseRange(bcrv_p, &tbs, &tbe, &period);
    if (prm < tbs - 1e-10 || prm > tbe + 1e-10) status = 1;
  }
  return Done(snap, status, what);
}

int yibc07(const YBcrv* bcrv_p, double prm, double* prmo_p) {
  BDG_TRACE(61097, "yibc07");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    WmSnpBcrv(bdg_trc.id(), "yibc07 bcrv snap", bcrv_p);
    BdgSnpVal("prm", "%26.20E", prm);
  }
  *prmo_p = 0.0;
  const char* what;
  int status = CheckBase(bcrv_p, &what);
  if (status != 0) return Done(snap, status, what);
  const BaseKind k = KindOf(bcrv_p);
  double out = prm;
  if (k == kConic || k == kFreePeriodic) {
    double lo, hi, period;
    BaseRange(bcrv_p, &lo, &hi, &period);
    if (!(period > 0.0)) return Done(snap, -1, "period is zero");
    if (prm >= hi || prm < lo) {
      out = zqPrdFold(prm, lo, period);
      status = 1;
    }
  }
  *prmo_p = out;
  if (snap) BdgSnpVal("prmo_p", "%26.20E", out);
  return Done(snap, status, nullptr);
}

int ywrngcvJ6(const YBcrv* bcrv_p, double* plen) {
  BDG_TRACE(63316, "ywrngcvJ6");
  *plen = 0.0;
  switch (bcrv_p->ctyp) {
    case YBCIRCLE:
    case YBELLIPS:
      *plen = kZ2Pi;
      return 1;
    case YBFCRV: {
      const YCrvExp* e = bcrv_p->crv_exp_p;
      if (e->form != YCLOSE && e->form != YPERIODIC) return 0;
      const double* brk = BrkOf(e);
      *plen = std::fabs(brk[e->nsgm] - brk[0]);
      return 1;
    }
    default:
      return 0;
  }
}

int ykfcH0(const YCrvExp* crv_exp_p) {
  BDG_TRACE(62572, "ykfcH0");
  return (crv_exp_p->rat == YNRAT && crv_exp_p->unimlt == crv_exp_p->m) ? 0 : -50;
}
