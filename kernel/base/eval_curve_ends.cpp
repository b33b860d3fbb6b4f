// End points and end parameters of bounded curves in their own direction.
#include "base/bdg.h"
#include "kernel/base/eval_internal.h"
#include "kernel/base/yeval.h"

using namespace yeval;

namespace {

// Which end of the base a range flag leaves open at the start (end 0) or
// end (end 1) of the curve: 0 bound (ts or te), 1 base start brk[0], 2 base
// end brk[nsgm]; -1 a flag outside 1..7.
int OpenEnd(int range_flag, int end, const YaPrmRange* r, double* prm) {
  // Rows: YALL .. YRLBND; columns: start, end. 0 ts, 3 te.
  static const int kEnd[7][2] = {{1, 2}, {2, 1}, {0, 3}, {1, 3}, {0, 1}, {0, 2}, {2, 3}};
  if (range_flag < YALL || range_flag > YRLBND) return -1;
  const int k = kEnd[range_flag - 1][end];
  if (k == 0 || k == 3) {
    *prm = k == 0 ? r->ts : r->te;
    return 0;
  }
  return k;
}

}  // namespace

int yvtp00(const YCrv* crv_p, int end, double* pnt) {
  if (end != 0 && end != 1) return -1;
  if (crv_p == nullptr || crv_p->bcrv_p == nullptr || crv_p->prm_range_p == nullptr) return -1;
  const YBcrv* b = crv_p->bcrv_p;
  double prm = 0.0;
  const int open = OpenEnd(crv_p->prm_range_p->range_flag, end, crv_p->prm_range_p, &prm);
  if (open < 0) return -1;
  int status = 0;
  if (open > 0) {
    switch (crv_p->ltyp) {
      case YFREE: {
        const char* what;
        if (b->ctyp != YBFCRV) return -50;
        if (CheckBase(b, &what) != 0) return -1;
        const YCrvExp* e = b->crv_exp_p;
        prm = e->bspl_ary_p->brk_p[open == 1 ? 0 : e->nsgm];
        status = e->form == YPERIODIC ? 1 : 0;
        break;
      }
      case YCIRCLE:
      case YELLIPSE:
        prm = 0.0;
        status = 1;
        break;
      case YINFLIN:
      case YHINFLIN:
        return 2;
      default:
        return -50;
    }
  }
  double val[3];
  if (yvcv00(b, prm, 0, val) != 0) return -9;
  pnt[0] = val[0];
  pnt[1] = val[1];
  pnt[2] = val[2];
  return status;
}

int yvtp01(const YCrv* crv_p, double* par, int* status) {
  BDG_TRACE(63210, "yvtp01");
  const bool snap = bdg_trc.snapping();
  int ret = 0;
  const YaPrmRange* r = crv_p != nullptr ? crv_p->prm_range_p : nullptr;
  const YBcrv* b = crv_p != nullptr ? crv_p->bcrv_p : nullptr;
  const char* what;
  if (r == nullptr || b == nullptr || CheckBase(b, &what) != 0) {
    ret = -1;
  } else {
    const double ts = r->ts;
    const double te = r->te;
    const int flag = r->range_flag;
    double p0 = 0.0, p1 = 0.0;
    int st = 0;
    switch (b->ctyp) {
      case YBLINE: {
        // Open ends one parameter unit beyond the bound.
        switch (flag) {
          case YALL: p0 = 0.0; p1 = 1.0; st = 3; break;
          case YRALL: p0 = 0.0; p1 = -1.0; st = -3; break;
          case YBND: p0 = ts; p1 = te; st = 0; break;
          case YUBND: p0 = te - 1.0; p1 = te; st = 2; break;
          case YRUBND: p0 = ts; p1 = ts - 1.0; st = -1; break;
          case YLBND: p0 = ts; p1 = ts + 1.0; st = 1; break;
          case YRLBND: p0 = te + 1.0; p1 = te; st = -2; break;
          default: ret = -1; break;
        }
        break;
      }
      case YBCIRCLE:
      case YBELLIPS:
        if (flag == YALL) {
          p1 = kZ2Pi;
        } else if (flag == YRALL) {
          p0 = kZ2Pi;
        } else if (flag == YBND) {
          p0 = ts;
          p1 = te;
        } else {
          ret = -1;
        }
        break;
      default: {  // YBFCRV
        const YCrvExp* e = b->crv_exp_p;
        const double b0 = e->bspl_ary_p->brk_p[0];
        const double bn = e->bspl_ary_p->brk_p[e->nsgm];
        const bool halves = e->form == YOPEN || e->form == YCLOSE;
        if (e->form != YOPEN && e->form != YCLOSE && e->form != YPERIODIC) {
          ret = -1;
        } else if (flag == YALL) {
          p0 = b0;
          p1 = bn;
        } else if (flag == YRALL) {
          p0 = bn;
          p1 = b0;
        } else if (flag == YBND) {
          p0 = ts;
          p1 = te;
        } else if (halves && flag == YUBND) {
          p0 = b0;
          p1 = te;
        } else if (halves && flag == YRUBND) {
          p0 = ts;
          p1 = b0;
        } else if (halves && flag == YLBND) {
          p0 = ts;
          p1 = bn;
        } else if (halves && flag == YRLBND) {
          p0 = bn;
          p1 = te;
        } else {
          ret = -1;
        }
        break;
      }
    }
    if (ret == 0) {
      par[0] = p0;
      par[1] = p1;
      *status = st;
    }
  }
  if (snap) {
    BdgSnpVal("yvtp01:ret   =", "%d", ret);
    if (ret == 0) {
      Bdgsnp("yvtp01:par   =", "E", par, 2, 2);
      BdgSnpVal("yvtp01:status=", "%d", *status);
    }
  }
  if (ret != 0) BdgErrSts(ret);
  return ret;
}
