// Ranges read on a base curve: the out range of a range flag and two
// parameters in the base curve's own parameters, the direction of a way
// through a middle parameter, and the test of a parameter against a range
// that wraps past the seam of a periodic base.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/eval_internal.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"

using namespace yeval;

namespace {

bool Reversed(int flag) { return flag == YRALL || flag == YRUBND || flag == YRLBND; }
bool CarriesTs(int flag) { return flag == YBND || flag == YRUBND || flag == YLBND; }
bool CarriesTe(int flag) { return flag == YBND || flag == YUBND || flag == YRLBND; }
bool HalfBounded(int flag) { return flag >= YUBND && flag <= YRLBND; }

// YBND on a periodic base: the end moved by one period so that the range
// runs in the asked direction (direct not 0: downward) and spans at most
// one period.
void TurnEnd(int direct, double period, double ts, double* te) {
  if (direct != 0) {
    if (ts <= *te) *te -= period;
  } else if (ts >= *te) {
    *te += period;
  }
}

void SnapOut(bool snap, int status, const YaPrmRange* out) {
  if (!snap) return;
  if (status >= 0 && status != 2) {
    BdgSnpVal("out_range_flag", "%d", static_cast<int>(out->range_flag));
    BdgSnpVal("out_ts", "%26.20E", out->ts);
    BdgSnpVal("out_te", "%26.20E", out->te);
  }
  BdgSnpVal("status", "%d", status);
}

void SnapIn(bool snap, const char* title, const YBcrv* bcrv_p, int range_flag, double ts,
            double te) {
  if (!snap) return;
  WmSnpBcrv(61169, title, bcrv_p);
  BdgSnpVal("range_flag", "%d", range_flag);
  BdgSnpVal("ts", "%26.20E", ts);
  BdgSnpVal("te", "%26.20E", te);
}

int Fail(bool snap, int status, const char* what) {
  SnapMsg(snap, what);
  BdgErrSts(status);
  if (snap) BdgSnpVal("status", "%d", status);
  return status;
}

}  // namespace

int yibc11Y0(const YBcrv* bcrv_p, int range_flag, double ts, double te, int direct,
             YaPrmRange* out_p) {
  BDG_TRACE(61169, "yibc11Y0");
  const bool snap = bdg_trc.snapping();
  SnapIn(snap, "yibc11Y0 bcrv snap", bcrv_p, range_flag, ts, te);
  if (snap) BdgSnpVal("direct", "%d", direct);
  const char* what;
  int status = CheckBase(bcrv_p, &what);
  if (status != 0) return Fail(snap, status, what);
  if (range_flag < YALL || range_flag > YRLBND) return Fail(snap, -1, "range_flag is error");
  double lo, hi, period;
  BaseRange(bcrv_p, &lo, &hi, &period);
  const BaseKind k = KindOf(bcrv_p);
  double ots = Reversed(range_flag) ? hi : lo;
  double ote = Reversed(range_flag) ? lo : hi;
  if (CarriesTs(range_flag)) {
    const int st = MapClosed(bcrv_p, ts, &ots);
    if (st < 0) return Fail(snap, st, "period is zero");
    if (st == 1) {
      SnapOut(snap, 2, out_p);
      return 2;
    }
  }
  if (CarriesTe(range_flag)) {
    const int st = MapClosed(bcrv_p, te, &ote);
    if (st < 0) return Fail(snap, st, "period is zero");
    if (st == 1) {
      SnapOut(snap, 2, out_p);
      return 2;
    }
  }
  const bool periodic = k == kConic || k == kFreePeriodic;
  if (range_flag == YBND && periodic) TurnEnd(direct, period, ots, &ote);
  if ((range_flag == YBND || (HalfBounded(range_flag) && k != kLine)) &&
      std::fabs(ots - ote) < 1e-15) {
    status = 1;
  }
  out_p->range_flag = static_cast<YeRangeFlag>(range_flag);
  out_p->ts = ots;
  out_p->te = ote;
  SnapOut(snap, status, out_p);
  return status;
}

int yibc11(const YBcrv* bcrv_p, int range_flag, double ts, double te, int direct,
           YaPrmRange* out_p) {
  BDG_TRACE(61169, "yibc11");
  const bool snap = bdg_trc.snapping();
  SnapIn(snap, "yibc11Y0 bcrv snap", bcrv_p, range_flag, ts, te);
  if (snap) BdgSnpVal("direct", "%d", direct);
  const char* what;
  int status = CheckBase(bcrv_p, &what);
  if (status != 0) return Fail(snap, status, what);
  double a, b, period;
  BaseRange(bcrv_p, &a, &b, &period);
  const BaseKind k = KindOf(bcrv_p);
  if (Reversed(range_flag)) {
    const double w = a;
    a = b;
    b = w;
  }
  if (CarriesTs(range_flag)) {
    const int st = yibc05(bcrv_p, ts, &a);
    if (st < 0) return Fail(snap, -9, "yibc05 error");
    if (st == 1) status = 2;
  }
  // With YBND the end is not read once the start lay outside.
  if (CarriesTe(range_flag) && !(range_flag == YBND && status == 2)) {
    const int st = yibc05(bcrv_p, te, &b);
    if (st < 0) return Fail(snap, -9, "yibc05 error");
    if (st == 1) status = 2;
  }
  if (range_flag == YBND && (k == kConic || k == kFreePeriodic)) TurnEnd(direct, period, a, &b);
  if ((range_flag == YBND || (HalfBounded(range_flag) && k != kLine)) &&
      std::fabs(a - b) < 1e-15) {
    status = 1;
  }
  out_p->range_flag = static_cast<YeRangeFlag>(range_flag);
  out_p->ts = a;
  out_p->te = b;
  if (snap) {
    BdgSnpVal("out_range_flag", "%d", range_flag);
    BdgSnpVal("out_ts", "%26.20E", a);
    BdgSnpVal("out_te", "%26.20E", b);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int yibc18(const YBcrv* bcrv_p, double ts, double tm, double te, int* direct_p) {
  BDG_TRACE(61108, "yibc18");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    WmSnpBcrv(61108, "yibc18 bcrv snap", bcrv_p);
    BdgSnpVal("t1", "%26.20E", ts);
    BdgSnpVal("t2", "%26.20E", tm);
    BdgSnpVal("t3", "%26.20E", te);
  }
  double period;
  int status = yibc03(bcrv_p, &period);
  if (status < 0) return Fail(snap, status, "yibc03 error");
  if (status == 1) {
    *direct_p = te < ts ? 1 : 0;
  } else {
    double p1, p2, p3;
    int st = yibc05(bcrv_p, ts, &p1);
    if (st >= 0) st = yibc05(bcrv_p, tm, &p2);
    if (st >= 0) st = yibc05(bcrv_p, te, &p3);
    if (st < 0) return Fail(snap, st, "yibc05 error");
    if (p3 < p1) {
      *direct_p = (p3 < p2 && p2 < p1) ? 1 : 0;
    } else {
      *direct_p = (p1 <= p2 && p2 <= p3) ? 0 : 1;
    }
  }
  if (snap) {
    BdgSnpVal("status", "%d", status);
    BdgSnpVal("direct_p", "%d", *direct_p);
  }
  return status;
}

int yibc12(const YBcrv* bcrv_p, int range_flag, double ts, double te, double tm,
           YaPrmRange* out_p) {
  BDG_TRACE(61102, "yibc12");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    WmSnpBcrv(61102, "yibc12 bcrv snap", bcrv_p);
    BdgSnpVal("range_flag", "%d", range_flag);
    BdgSnpVal("ts", "%26.20E", ts);
    BdgSnpVal("te", "%26.20E", te);
    BdgSnpVal("tm", "%26.20E", tm);
  }
  int status = yibc00(bcrv_p);
  if (status < 0) return Fail(snap, status, "yibc00 error");
  double period;
  status = yibc03(bcrv_p, &period);
  if (status < 0) return Fail(snap, status, "yibc03 error");
  int direct = 0;
  if (status == 0) {
    if (HalfBounded(range_flag)) return Fail(snap, -3, "range_flag is error");
    status = yibc18(bcrv_p, ts, tm, te, &direct);
    if (status < 0) return Fail(snap, status, "yibc18 error");
  }
  status = yibc11(bcrv_p, range_flag, ts, te, direct, out_p);
  if (status < 0) return Fail(snap, status, "yibc11 error");
  if (snap) {
    BdgSnpVal("status", "%d", status);
    BdgSnpVal("out_range_flag", "%d", static_cast<int>(out_p->range_flag));
    BdgSnpVal("out_ts", "%26.20E", out_p->ts);
    BdgSnpVal("out_te", "%26.20E", out_p->te);
  }
  return status;
}

int ywrngchkA0(const YBcrv* bcrv_p, const double* range, double tol, double prm) {
  BDG_TRACE(61234, "ywrngchkA0");
  const bool snap = bdg_trc.snapping();
  double start = range[0];
  double end = range[1];
  if (start + tol <= end) return 0;
  double p;
  if (yibc07(bcrv_p, prm, &p) < 0 || yibc07(bcrv_p, range[0], &start) < 0 ||
      yibc07(bcrv_p, range[1], &end) < 0) {
    return Fail(snap, -9, "yibc07 error");
  }
  const bool inside = end <= start ? (p >= start || p <= end) : (p >= start && p <= end);
  const int status = inside ? 0 : 1;
  if (snap) BdgSnpVal("status", "%d", status);
  return status;
}
