// Parameter ranges of bounded curves: support, direction, period, lower
// and upper bound with the bound state, the mapping of a parameter onto
// the range, the ends in the curve's own direction, the kind that follows
// from a range, and the two operations that change a range (reversal and
// bounding).
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/eval_internal.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"

namespace yeval {

int CheckParts(const YCrv* c, const char** what) {
  *what = nullptr;
  if (c == nullptr) {
    *what = "crv_p is NULL";
    return -1;
  }
  if (c->bcrv_p == nullptr) {
    *what = "bcrv_p is NULL";
    return -1;
  }
  if (c->prm_range_p == nullptr) {
    *what = "prm_range_p is NULL";
    return -1;
  }
  return 0;
}

int CheckCurve(const YCrv* c, const char** what) {
  const int st = CheckParts(c, what);
  return st != 0 ? st : CheckBase(c->bcrv_p, what);
}

}  // namespace yeval

using namespace yeval;

namespace {

constexpr double kMapTol = 1e-8;

// Ends a traced inquiry of a curve: a failure snaps its message and the
// curve under title and is reported.
int Finish(bool snap, int status, const char* what, const char* title, const YCrv* crv_p) {
  if (status < 0 && snap) WmSnpCrv(0, title, crv_p);
  return Done(snap, status, what);
}

// Direction from the range: 0 forward, 1 reversed; -1 none (*what says why).
int Direction(const YaPrmRange* r, const char** what) {
  switch (r->range_flag) {
    case YALL:
    case YUBND:
    case YLBND:
      return 0;
    case YRALL:
    case YRUBND:
    case YRLBND:
      return 1;
    case YBND:
      if (r->ts == r->te) {
        *what = "range_flag ts = te";
        return -1;
      }
      return r->ts < r->te ? 0 : 1;
    default:
      *what = "error range_f";
      return -1;
  }
}

// Start and end in the curve's direction, for yicv05, yicv06 and yicv07:
// the direction and the bound state, or a failure status.
struct Ends {
  int dir;     // 0 forward, 1 reversed
  int state;   // bound state of yicv03
  double si, ei;
};

int TakeEnds(const YCrv* crv_p, const char* yicv03_msg, Ends* e, const char** what) {
  int st = CheckCurve(crv_p, what);
  if (st != 0) return st;
  e->dir = Direction(crv_p->prm_range_p, what);
  if (e->dir < 0) return -1;
  e->state = yicv03(crv_p, &e->si, &e->ei);
  if (e->state < 0) {
    *what = yicv03_msg;
    return e->state;
  }
  return 0;
}

bool HasLower(int state) { return state == 0 || state == 1; }
bool HasUpper(int state) { return state == 0 || state == 2; }

// The start (end 0) or end (end 1) in the curve's direction, for yicv05
// and yicv06: 0 written; 1 it lies open below, 2 open above.
int OneEnd(bool snap, const YCrv* crv_p, int end, const char* title, const char* label,
           double* out) {
  Ends e;
  const char* what;
  int status = TakeEnds(crv_p, "crv_p data is error in yicv03", &e, &what);
  if (status != 0) return Finish(snap, status, what, title, crv_p);
  // The start of a forward curve and the end of a reversed one are its
  // lower bound.
  const bool lower = (end == 1) == (e.dir == 1);
  if (lower ? HasLower(e.state) : HasUpper(e.state)) {
    *out = lower ? e.si : e.ei;
    if (snap) BdgSnpVal(label, "%26.20E", *out);
  } else {
    status = lower ? 1 : 2;
  }
  return Finish(snap, status, nullptr, nullptr, crv_p);
}

}  // namespace

int yicv00(const YCrv* crv_p) {
  if (crv_p == nullptr || crv_p->bcrv_p == nullptr) return -1;
  switch (crv_p->ltyp) {
    case YCIRCLE:
    case YCRCARC:
    case YELLIPSE:
    case YELPARC:
    case YLSEG:
    case YINFLIN:
    case YHINFLIN:
      return 0;
    case YFREE: {
      const YCrvExp* e = crv_p->bcrv_p->crv_exp_p;
      if (e == nullptr) return -1;
      const bool rat_ok =
          e->rat == YNRAT || (e->rat == YRAT && (e->homo == YYES || e->homo == YNO));
      if (e->exp_form != YBSPLARY || !rat_ok || e->unimlt < 0) return -50;
      return 0;
    }
    default:
      return -50;
  }
}

int yicv01(const YCrv* crv_p) {
  if (crv_p == nullptr || crv_p->prm_range_p == nullptr) return -1;
  const char* what;
  return Direction(crv_p->prm_range_p, &what);
}

int yicv02(const YCrv* crv_p, double* period_p) {
  BDG_TRACE(60240, "yicv02");
  const bool snap = bdg_trc.snapping();
  *period_p = 0.0;
  const char* what;
  int status = CheckCurve(crv_p, &what);
  if (status == 0) {
    double lo, hi;
    BaseRange(crv_p->bcrv_p, &lo, &hi, period_p);
    const BaseKind k = KindOf(crv_p->bcrv_p);
    if (k == kConic || k == kFreePeriodic) {
      const int flag = crv_p->prm_range_p->range_flag;
      status = (flag == YALL || flag == YRALL) ? 0 : 1;
    } else {
      status = 2;
    }
    if (snap) BdgSnpVal("period", "%26.20E", *period_p);
  }
  return Finish(snap, status, what, "yicv02 crv canon snap", crv_p);
}

int yicv03(const YCrv* crv_p, double* si, double* ei) {
  *si = 0.0;
  *ei = 0.0;
  const char* what;
  const int chk = CheckCurve(crv_p, &what);
  if (chk != 0) return chk;
  const YaPrmRange* r = crv_p->prm_range_p;
  const double lo = std::fmin(r->ts, r->te);
  const double hi = std::fmax(r->ts, r->te);
  switch (KindOf(crv_p->bcrv_p)) {
    case kConic:
      if (r->range_flag == YALL || r->range_flag == YRALL) {
        *ei = kZ2Pi;
      } else if (r->range_flag == YBND) {
        *si = lo;
        *ei = hi;
      } else {
        return -1;
      }
      return 0;
    case kLine:
      switch (r->range_flag) {
        case YALL:
        case YRALL: return 3;
        case YBND: *si = lo; *ei = hi; return 0;
        case YUBND: *ei = r->te; return 2;
        case YRUBND: *ei = r->ts; return 2;
        case YLBND: *si = r->ts; return 1;
        case YRLBND: *si = r->te; return 1;
        default: return -1;
      }
    case kFreePeriodic:
    case kFreeOpen: {
      const YCrvExp* e = crv_p->bcrv_p->crv_exp_p;
      const double b0 = BrkOf(e)[0];
      const double bn = BrkOf(e)[e->nsgm];
      const bool periodic = e->form == YPERIODIC;
      if (periodic && (r->range_flag < YALL || r->range_flag > YBND)) return -1;
      switch (r->range_flag) {
        case YALL:
        case YRALL: *si = b0; *ei = bn; break;
        case YBND: *si = lo; *ei = hi; break;
        case YUBND: *si = b0; *ei = r->te; break;
        case YRUBND: *si = b0; *ei = r->ts; break;
        case YLBND: *si = r->ts; *ei = bn; break;
        case YRLBND: *si = r->te; *ei = bn; break;
        default: return -1;
      }
      if (!periodic) {
        if (*si < b0 && *si > b0 - 0.01) *si = b0;
        if (*ei > bn && *ei < bn + 0.01) *ei = bn;
        if (*si < b0 - 0.01 || *ei > bn + 0.01 || *si > *ei) return -1;
      }
      return 0;
    }
    default:
      return -50;
  }
}

int yicv04(const YCrv* crv_p, double prm, double* prmo_p) {
  BDG_TRACE(60242, "yicv04");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpVal("prm", "%26.20E", prm);
  *prmo_p = 0.0;
  const char* what;
  int status = CheckCurve(crv_p, &what);
  if (status != 0) return Finish(snap, status, what, "yicv04 crv canon snap", crv_p);
  const BaseKind k = KindOf(crv_p->bcrv_p);
  const bool periodic = k == kConic || k == kFreePeriodic;
  const int flag = crv_p->prm_range_p->range_flag;
  const bool whole = flag == YALL || flag == YRALL;
  SnapMsg(snap, periodic ? (whole ? "curve is periodic" : "base_curve is periodic")
                         : "curve is non_periodic");
  double lo, hi, period;
  BaseRange(crv_p->bcrv_p, &lo, &hi, &period);
  double si, ei;
  const int ist = yicv03(crv_p, &si, &ei);
  if (ist < 0) {
    return Finish(snap, ist, periodic ? "crv_p is NULL in yicv03" : "crv_p is error in yicv03",
                  "yicv04 crv canon snap", crv_p);
  }
  double out = prm;
  if (periodic) {
    if (!(period > 0.0)) return Finish(snap, -1, "period is zero", "yicv04 crv canon snap", crv_p);
    const bool inside = whole ? (prm >= si && prm < ei) : (prm >= si && prm <= ei);
    if (!inside) {
      const double t = zqPrdFold(prm, si, period);
      if (whole) {
        out = t > ei - kMapTol ? si : t;
      } else if (std::fabs(t - (si + period)) <= kMapTol) {
        out = si;
      } else if (std::fabs(t - ei) <= kMapTol) {
        out = ei;
      } else {
        out = t;
        status = t > ei ? 1 : 0;
      }
    }
  } else {
    const bool near_si = std::fabs(prm - si) <= kMapTol;
    const bool near_ei = std::fabs(prm - ei) <= kMapTol;
    switch (ist) {
      case 3:
        break;
      case 2:
        if (near_ei) out = ei;
        else if (prm > ei) status = 1;
        break;
      case 1:
        if (near_si) out = si;
        else if (prm < si) status = 1;
        break;
      case 0:
        if (near_si) out = si;
        else if (near_ei) out = ei;
        else if (!(prm > si && prm < ei)) status = 1;
        break;
      default:
        return Finish(snap, -1, "ist_int is error", "yicv04 crv canon snap", crv_p);
    }
    if (status == 1) out = 0.0;
  }
  *prmo_p = out;
  if (snap) BdgSnpVal("prmo_p", "%26.20E", out);
  return Finish(snap, status, nullptr, nullptr, crv_p);
}

int yicv05(const YCrv* crv_p, double* sp_p) {
  BDG_TRACE(60245, "yicv05");
  return OneEnd(bdg_trc.snapping(), crv_p, 0, "yicv05 crv canon snap", "sp_p", sp_p);
}

int yicv06(const YCrv* crv_p, double* ep_p) {
  BDG_TRACE(60246, "yicv06");
  return OneEnd(bdg_trc.snapping(), crv_p, 1, "yicv06 crv canon snap", "ep_p", ep_p);
}

int yicv07(const YCrv* crv_p, double* ts_p, double* te_p) {
  BDG_TRACE(60247, "yicv07");
  const bool snap = bdg_trc.snapping();
  Ends e;
  const char* what;
  int status = TakeEnds(crv_p, "crv_p data is error in yicv03Y0", &e, &what);
  if (status != 0) return Finish(snap, status, what, "yicv07 crv canon snap", crv_p);
  if (e.state == 3) return Finish(snap, 3, nullptr, nullptr, crv_p);
  const bool has_start = e.dir == 0 ? HasLower(e.state) : HasUpper(e.state);
  const bool has_end = e.dir == 0 ? HasUpper(e.state) : HasLower(e.state);
  if (has_start) *ts_p = e.dir == 0 ? e.si : e.ei;
  if (has_end) *te_p = e.dir == 0 ? e.ei : e.si;
  status = has_start ? (has_end ? 0 : 1) : 2;
  if (snap) {
    if (has_start) BdgSnpVal("ts_p", "%26.20E", *ts_p);
    if (has_end) BdgSnpVal("te_p", "%26.20E", *te_p);
  }
  return Finish(snap, status, nullptr, nullptr, crv_p);
}

int yicv09(YCrv* crv_p) {
  BDG_TRACE(60249, "yicv09");
  const bool snap = bdg_trc.snapping();
  const char* what = nullptr;
  int status = CheckParts(crv_p, &what);
  if (status != 0) return Finish(snap, status, what, "yicv09 crv canon snap", crv_p);
  const YaPrmRange* r = crv_p->prm_range_p;
  const int flag = r->range_flag;
  const bool whole = flag == YALL || flag == YRALL;
  YeLtyp ltyp = crv_p->ltyp;
  switch (crv_p->bcrv_p->ctyp) {
    case YBFCRV:
      if (flag < YALL || flag > YRLBND) status = -1;
      else ltyp = YFREE;
      break;
    case YBCIRCLE:
    case YBELLIPS: {
      const bool cir = crv_p->bcrv_p->ctyp == YBCIRCLE;
      if (whole) {
        ltyp = cir ? YCIRCLE : YELLIPSE;
      } else if (flag == YBND) {
        ltyp = cir ? YCRCARC : YELPARC;
        if (std::fabs(r->ts - r->te) > kZ2Pi + 1e-8) status = 1;  // over a turn
      } else {
        status = -1;
      }
      break;
    }
    case YBLINE:
      if (whole) ltyp = YINFLIN;
      else if (flag == YBND) ltyp = YLSEG;
      else if (flag >= YUBND && flag <= YRLBND) ltyp = YHINFLIN;
      else status = -1;
      break;
    default:
      status = -50;
      what = "ctyp is error";
      break;
  }
  if (status >= 0) crv_p->ltyp = ltyp;
  return Finish(snap, status, status == -1 ? "range_flag is error" : what,
                "yicv09 crv canon snap", crv_p);
}

int yrcv05(YCrv* crv_p) {
  if (crv_p == nullptr || crv_p->prm_range_p == nullptr) return -60;
  YaPrmRange* r = crv_p->prm_range_p;
  static const YeRangeFlag kReversed[8] = {YALL, YRALL, YALL, YBND, YRUBND, YUBND, YRLBND, YLBND};
  if (r->range_flag < YALL || r->range_flag > YRLBND) return -60;
  if (r->range_flag != YALL && r->range_flag != YRALL) {
    const double w = r->ts;
    r->ts = r->te;
    r->te = w;
  }
  r->range_flag = kReversed[r->range_flag];
  return 0;
}

int ywrngcvSetBnd(YCrv* crv_p, double ts, double te) {
  // Every check comes first: a failure leaves the curve as it was.
  if (crv_p == nullptr || crv_p->bcrv_p == nullptr || crv_p->prm_range_p == nullptr) return -60;
  const YBcrv* b = crv_p->bcrv_p;
  int status = 0;
  YeLtyp ltyp = crv_p->ltyp;
  switch (b->ctyp) {
    case YBLINE:
      ltyp = YLSEG;
      break;
    case YBCIRCLE:
    case YBELLIPS:
      ltyp = b->ctyp == YBCIRCLE ? YCRCARC : YELPARC;
      if (std::fabs(te - ts) > kZ2Pi) {
        te = te > ts ? ts + kZ2Pi : ts - kZ2Pi;
        status = 1;
      }
      break;
    case YBFCRV: {
      const YCrvExp* e = b->crv_exp_p;
      const double* brk = BrkOf(e);
      if (brk == nullptr) return -60;
      const double b0 = brk[0];
      const double bn = brk[e->nsgm];
      if (e->form == YPERIODIC) {
        const double period = std::fabs(bn - b0);
        if (std::fabs(te - ts) > period) {
          te = te > ts ? ts + period : ts - period;
          status = 1;
        }
      } else {
        const double ts0 = ts;
        const double te0 = te;
        ts = std::fmin(std::fmax(ts, b0), bn);
        te = std::fmin(std::fmax(te, b0), bn);
        if (ts != ts0 || te != te0) status = 1;
      }
      break;
    }
    default:
      return -60;
  }
  crv_p->ltyp = ltyp;
  YaPrmRange* r = crv_p->prm_range_p;
  r->range_flag = YBND;
  r->ts = ts;
  r->te = te;
  if (crv_p->box_effect == YEFFECT) crv_p->box_effect = YNEFFECT;
  return status;
}
