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

// Snaps the inputs of an out range.
void SnapIn(bool snap, const char* title, const YBcrv* bcrv_p, int range_flag, double ts,
            double te, int direct) {
  if (!snap) return;
  WmSnpBcrv(61169, title, bcrv_p);
  BdgSnpVal("range_flag", "%d", range_flag);
  BdgSnpVal("ts", "%26.20E", ts);
  BdgSnpVal("te", "%26.20E", te);
  BdgSnpVal("direct", "%d", direct);
}

// The whole base range of a checked base curve in the direction of the
// flag.
void BaseEnds(const YBcrv* b, int range_flag, double* ots, double* ote, double* period) {
  double lo, hi;
  BaseRange(b, &lo, &hi, period);
  *ots = Reversed(range_flag) ? hi : lo;
  *ote = Reversed(range_flag) ? lo : hi;
}

// The end of an out range: YBND on a periodic base turned into the asked
// direction, the degenerate status 1, the range written and snapped.
int PutOut(bool snap, const YBcrv* b, int range_flag, int direct, double period, double ots,
           double ote, int status, YaPrmRange* out_p) {
  const BaseKind k = KindOf(b);
  if (range_flag == YBND && (k == kConic || k == kFreePeriodic)) {
    TurnEnd(direct, period, ots, &ote);
  }
  if ((range_flag == YBND || (HalfBounded(range_flag) && k != kLine)) &&
      std::fabs(ots - ote) < 1e-15) {
    status = 1;
  }
  out_p->range_flag = static_cast<YeRangeFlag>(range_flag);
  out_p->ts = ots;
  out_p->te = ote;
  if (snap) {
    BdgSnpVal("out_range_flag", "%d", range_flag);
    BdgSnpVal("out_ts", "%26.20E", ots);
    BdgSnpVal("out_te", "%26.20E", ote);
  }
  return Done(snap, status, nullptr);
}

}  // namespace

int yibc11Y0(const YBcrv* bcrv_p, int range_flag, double ts, double te, int direct,
             YaPrmRange* out_p) {
  BDG_TRACE(61169, "yibc11Y0");
  const bool snap = bdg_trc.snapping();
  SnapIn(snap, "yibc11Y0 bcrv snap", bcrv_p, range_flag, ts, te, direct);
  const char* what;
  const int status = CheckBase(bcrv_p, &what);
  if (status != 0) return Done(snap, status, what);
  if (range_flag < YALL || range_flag > YRLBND) return Done(snap, -1, "range_flag is error");
  double ots, ote, period;
  BaseEnds(bcrv_p, range_flag, &ots, &ote, &period);
  // A parameter outside a non-periodic free curve stops before anything
  // is written.
  if (CarriesTs(range_flag)) {
    const int st = MapClosed(bcrv_p, ts, &ots);
    if (st != 0) return Done(snap, st < 0 ? st : 2, "period is zero");
  }
  if (CarriesTe(range_flag)) {
    const int st = MapClosed(bcrv_p, te, &ote);
    if (st != 0) return Done(snap, st < 0 ? st : 2, "period is zero");
  }
  return PutOut(snap, bcrv_p, range_flag, direct, period, ots, ote, 0, out_p);
}

int yibc11(const YBcrv* bcrv_p, int range_flag, double ts, double te, int direct,
           YaPrmRange* out_p) {
  BDG_TRACE(61169, "yibc11");
  const bool snap = bdg_trc.snapping();
  SnapIn(snap, "yibc11Y0 bcrv snap", bcrv_p, range_flag, ts, te, direct);
  const char* what;
  int status = CheckBase(bcrv_p, &what);
  if (status != 0) return Done(snap, status, what);
  double a, b, period;
  BaseEnds(bcrv_p, range_flag, &a, &b, &period);
  if (CarriesTs(range_flag)) {
    const int st = yibc05(bcrv_p, ts, &a);
    if (st < 0) return Done(snap, -9, "yibc05 error");
    if (st == 1) status = 2;
  }
  // With YBND the end is not read once the start lay outside.
  if (CarriesTe(range_flag) && !(range_flag == YBND && status == 2)) {
    const int st = yibc05(bcrv_p, te, &b);
    if (st < 0) return Done(snap, -9, "yibc05 error");
    if (st == 1) status = 2;
  }
  return PutOut(snap, bcrv_p, range_flag, direct, period, a, b, status, out_p);
}

int yibc18(const YBcrv* bcrv_p, double ts, double tm, double te, int* direct_p) {
  BDG_TRACE(61108, "yibc18");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    WmSnpBcrv(bdg_trc.id(), "yibc18 bcrv snap", bcrv_p);
    BdgSnpVal("t1", "%26.20E", ts);
    BdgSnpVal("t2", "%26.20E", tm);
    BdgSnpVal("t3", "%26.20E", te);
  }
  double period;
  int status = yibc03(bcrv_p, &period);
  if (status < 0) return Done(snap, status, "yibc03 error");
  if (status == 1) {
    *direct_p = te < ts ? 1 : 0;
  } else {
    double p1, p2, p3;
    int st = yibc05(bcrv_p, ts, &p1);
    if (st >= 0) st = yibc05(bcrv_p, tm, &p2);
    if (st >= 0) st = yibc05(bcrv_p, te, &p3);
    if (st < 0) return Done(snap, st, "yibc05 error");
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
    WmSnpBcrv(bdg_trc.id(), "yibc12 bcrv snap", bcrv_p);
    BdgSnpVal("range_flag", "%d", range_flag);
    BdgSnpVal("ts", "%26.20E", ts);
    BdgSnpVal("te", "%26.20E", te);
    BdgSnpVal("tm", "%26.20E", tm);
  }
  int status = yibc00(bcrv_p);
  if (status < 0) return Done(snap, status, "yibc00 error");
  double period;
  status = yibc03(bcrv_p, &period);
  if (status < 0) return Done(snap, status, "yibc03 error");
  int direct = 0;
  if (status == 0) {
    if (HalfBounded(range_flag)) return Done(snap, -3, "range_flag is error");
    status = yibc18(bcrv_p, ts, tm, te, &direct);
    if (status < 0) return Done(snap, status, "yibc18 error");
  }
  status = yibc11(bcrv_p, range_flag, ts, te, direct, out_p);
  if (status < 0) return Done(snap, status, "yibc11 error");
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
    return Done(snap, -9, "yibc07 error");
  }
  const bool inside = end <= start ? (p >= start || p <= end) : (p >= start && p <= end);
  const int status = inside ? 0 : 1;
  if (snap) BdgSnpVal("status", "%d", status);
  return status;
}
