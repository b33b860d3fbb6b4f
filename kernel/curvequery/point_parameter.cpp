// The parameter of a point lying on a curve: on a bounded curve, on a base
// curve (with the flag for an open free curve's extension), every parameter
// at the joint of a closed curve, and the angle of a point on a circle.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/bounded_internal.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/spline/yspline.h"

namespace {


// Squared distance (over dim) from pnt to the base curve's point at t.
int Dist2At(int dim, const YBcrv* b, double t, const double* pnt, double* d2) {
  double val[3];
  const int st = yvcv00(b, t, 0, val);
  if (st < 0) return st;
  *d2 = zqDist2(dim, val, pnt);
  return 0;
}

// The argument checks shared by yvcp01 and yvcp03.
int BaseArgs(int dim, const YBcrv* bcrv) {
  if (bcrv == nullptr) return -2;
  if (dim != 2 && dim != 3) return -1;
  if (dim == 3 && bcrv->dim == 2) return -40;
  if (bcrv->ctyp < YBLINE || bcrv->ctyp > YBFCRV) return -50;
  return 0;
}

}  // namespace

int yvcpDc(int dim, const YCirAtr* circle, const double* pnt, const double* tol, double* t_p,
           double* cpnt) {
  BDG_TRACE(60698, "yvcpDc");
  if (circle == nullptr) {
    BdgErrSts(-1);
    return -1;
  }
  double v[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < dim; ++i) v[i] = pnt[i] - circle->center[i];
  double cx = 0.0, cy = 0.0;
  for (int i = 0; i < dim; ++i) {
    cx += v[i] * circle->base_x[i];
    cy += v[i] * circle->base_y[i];
  }
  double w[3], len = 0.0, unit[3];
  for (int i = 0; i < 3; ++i) w[i] = cx * circle->base_x[i] + cy * circle->base_y[i];
  if (zqvt04(dim, w, &len, unit) != 0) return 1;  // the point lies on the axis
  for (int i = 0; i < 3; ++i) unit[i] = w[i] / len;
  for (int i = 0; i < dim; ++i) cpnt[i] = circle->center[i] + circle->radius * unit[i];
  if (tol[0] * tol[0] < zqDist2(dim, cpnt, pnt)) return 1;
  double t = std::atan2(cy, cx);
  if (t < 0.0) t += kZ2Pi;
  if (t >= kZ2Pi) t = 0.0;  // a tiny negative angle rounds up to a whole turn
  *t_p = t;
  return 0;
}

int yvcpD0(int dim, const YBcrv* bcrv, const double* pnt, const double* tol, double* t_p,
           int* tio_p) {
  BDG_TRACE(60493, "yvcpD0");
  *tio_p = 0;
  const auto* lin = static_cast<const YLinAtr*>(bcrv->attribute_u);
  double hpnt[3], hdst = 0.0;
  const int st = zhpl00(dim, pnt, bcrv->dim, lin->pnt, lin->drc_vec, tol[0], tol[1], hpnt, t_p,
                        &hdst);
  if (st < 0) {
    BdgSnpLin(" zhpl00 err !! ");
    BdgErrSts(st);
    return st;
  }
  return hdst > tol[0] ? 1 : 0;
}

int yvcpD1(int dim, const YBcrv* bcrv, const double* pnt, const double* tol, double* t_p,
           int* tio_p) {
  BDG_TRACE(60494, "yvcpD1");
  *tio_p = 0;
  double* brk = nullptr;
  double* cp = nullptr;
  auto finish = [&](int status) {
    if (brk != nullptr) WmFreeWk(brk);
    if (cp != nullptr) WmFreeWk(cp);
    if (status < 0) BdgErrSts(status);
    return status;
  };
  int st = yibc00(bcrv);
  if (st < 0) return finish(st == -1 ? -2 : st);
  const YCrvExp* e = bcrv->crv_exp_p;
  if (bcrv->ctyp == YBFCRV && (e->rat == YRAT || e->m > 30 || e->unimlt != e->m)) {
    double hpnt[3], ht = 0.0, hdist = 0.0, dvec[3];
    int hstat = 0;
    st = ynpcDx(dim, pnt, e, 0, 0.0, 1, 1, tol, hpnt, &ht, &hdist, dvec, &hstat);
    if (st < 0) return finish(st == -10 ? -10 : -9);
    if (hdist > tol[0]) return finish(1);
    *t_p = ht;
    const double* b = e->bspl_ary_p->brk_p;
    if (e->form != YPERIODIC && (ht < b[0] - 1e-8 || ht > b[e->nsgm] + 1e-8)) *tio_p = 1;
    return finish(0);
  }
  int m = 0, ncp = 0, nsgm = 0;
  st = yksg01(bcrv, 0, 0.0, 0.0, 1, 0, &m, &ncp, &nsgm, &brk, &cp);
  if (st > 0 || st == -1) {
    BdgSnpLin(" yksg01 err !! ");
    return finish(-9);
  }
  if (st < 0) return finish(st);
  double dmin = 0.0;
  int idx = 0;
  if (znpp01(dim, pnt, ncp, 3, 0, cp, &dmin, &idx) < 0) {
    BdgSnpLin(" znpp01 err !! ");
    return finish(-9);
  }
  const int open = yibc02(bcrv);
  if (open < 0) {
    BdgSnpLin(" yibc02 err !! ");
    return finish(-9);
  }
  int starts[3] = {idx, 0, 0};
  int nstart = 1;
  if (open == 0 && idx % m == 0) {
    starts[1] = idx == 0 ? ncp - 2 : idx - 1;
    starts[2] = idx == ncp - 1 ? 1 : idx + 1;
    nstart = 3;
  }
  int result = 1;
  for (int k = 0; k < nstart; ++k) {
    double iprm = 0.0;
    if (ywchpcvD0(bcrv, starts[k], m, nsgm, ncp, brk, &iprm) < 0) return finish(-9);
    double hpnt[3], hprm = 0.0, hdist = 0.0;
    int hio = 0;
    st = yhpc11(dim, pnt, bcrv, iprm, 0, nullptr, tol, hpnt, &hprm, &hdist, &hio);
    if (st < 0) return finish(-9);
    if (st == 0 && hdist > tol[0]) {
      double npnt[3], nt = 0.0, ndist = 0.0;
      int nstat = 0;
      const int ns = ynpc10(dim, pnt, bcrv, tol, npnt, &nt, &ndist, &nstat);
      if (ns < 0) return finish(-9);
      if (nstat == 0 && ndist <= tol[0]) {
        BdgSnpLin("** ynpc10 リカバリ **");
        hprm = nt;
        hdist = ndist;
        hio = 0;
      }
    }
    if (st != 0 || hdist > tol[0]) {
      result = 1;
      continue;
    }
    if (hio == 1) {
      double clamped = 0.0;
      const int cs = ybcv02(bcrv, hprm, tol, &clamped);
      if (cs < 0) return finish(-9);
      if (cs == 2) {
        result = 1;
        continue;
      }
      if (yibc07(bcrv, clamped, t_p) < 0) {
        BdgSnpLin(" yibc07 err !! ");
        return finish(-9);
      }
      *tio_p = 1;
      return finish(0);
    }
    if (yibc07(bcrv, hprm, t_p) < 0) {
      BdgSnpLin(" yibc07 err !! ");
      return finish(-9);
    }
    *tio_p = 0;
    return finish(0);
  }
  return finish(result);
}

int yvcp01(int dim, const YBcrv* bcrv, const double* pnt, const double* tol, double* t_p,
           int* tio_p) {
  BDG_TRACE(60492, "yvcp01");
  *tio_p = 0;
  const int chk = BaseArgs(dim, bcrv);
  if (chk < 0) {
    BdgErrSts(chk);
    return chk;
  }
  if (bcrv->ctyp == YBLINE) {
    const int st = yvcpD0(dim, bcrv, pnt, tol, t_p, tio_p);
    if (st < 0) {
      BdgSnpLin(" yvcpD0 err !! ");
      BdgErrSts(st);
    }
    return st;
  }
  const int st = yvcpD1(dim, bcrv, pnt, tol, t_p, tio_p);
  if (st < 0) {
    BdgSnpLin(" yvcpD1 err !! ");
    BdgErrSts(st);
  }
  return st;
}

int yvcp03(int dim, const YBcrv* bcrv, const double* pnt, const double* tol, int* num_p,
           double* t, int* tio) {
  BDG_TRACE(60544, "yvcp03");
  *num_p = 1;
  const int chk = BaseArgs(dim, bcrv);
  if (chk < 0) {
    BdgErrSts(chk);
    return chk;
  }
  int st = yvcp01(dim, bcrv, pnt, tol, &t[0], &tio[0]);
  if (st < 0) {
    st = (st == -50 || st == -10) ? st : -9;
    BdgErrSts(st);
    return st;
  }
  if (st == 1) return 1;
  if (bcrv->ctyp == YBFCRV && bcrv->crv_exp_p->form != YPERIODIC) {
    double tbs = 0.0, tbe = 0.0, d1 = 0.0, d2 = 0.0;
    if (yibc01(bcrv, &tbs, &tbe) < 0 || Dist2At(dim, bcrv, tbs, pnt, &d1) < 0 ||
        Dist2At(dim, bcrv, tbe, pnt, &d2) < 0) {
      BdgErrSts(-9);
      return -9;
    }
    const double t2 = tol[0] * tol[0];
    if (d1 <= t2 && d2 <= t2) {
      *num_p = 2;
      t[0] = tbs;
      t[1] = tbe;
      tio[0] = 0;
      tio[1] = 0;
    }
  }
  return 0;
}

int yvcp00(int dim, const YCrv* crv_p, const double* pnt, const double* tol, double* t_p) {
  BDG_TRACE(61062, "yvcp00");
  auto fail = [](int status) {
    BdgErrSts(status);
    return status;
  };
  if (dim != 2 && dim != 3) return fail(-1);
  if (!(tol[0] > 0.0)) return fail(-31);
  if (bdg_trc.snapping()) WmSnpCrv(bdg_trc.id(), "crv_p", crv_p);
  if (crv_p->box_effect == YEFFECT) {
    for (int i = 0; i < dim; ++i) {
      if (pnt[i] < crv_p->box[i] - 2.0 * tol[0] || pnt[i] > crv_p->box[3 + i] + 2.0 * tol[0])
        return 1;
    }
  }
  const YBcrv* b = crv_p->bcrv_p;
  double hpnt[3], ht = 0.0, hdist = 0.0;
  int hstat = 0;
  if (ynpc10(dim, pnt, b, tol, hpnt, &ht, &hdist, &hstat) < 0) {
    BdgSnpLin("ynpc10 error status");
    return fail(-9);
  }
  int result = 1;
  if (hdist <= tol[0]) {
    double si = 0.0, ei = 0.0;
    const int ist = yicv03(crv_p, &si, &ei);
    if (ist < 0 || ist > 3) {
      BdgSnpLin("yicv03 error status");
      return fail(-9);
    }
    if (ist == 1 || ist == 3) ei = 1.0e50;
    if (ist == 2 || ist == 3) si = -1.0e50;
    double period = 0.0;
    const int ps = yibc03(b, &period);
    if (ps < 0) {
      BdgSnpLin("yibc03 error status");
      return fail(-9);
    }
    if (ps == 0) {
      double folded = 0.0;
      if (zbpr00(si, ei, ht, period, 0, 1e-8, &folded) < 0) {
        BdgSnpLin("zbpr00 error status");
        return fail(-9);
      }
      ht = folded;
    }
    const double t2 = tol[0] * tol[0];
    if (crv_p->ltyp == YFREE && ist == 0) {
      bool closed = b->crv_exp_p->form == YCLOSE;
      if (!closed) {
        double tbs = 0.0, tbe = 0.0, p1[3], p2[3];
        if (yibc01(b, &tbs, &tbe) < 0 || yvcv00(b, tbs, 0, p1) < 0 || yvcv00(b, tbe, 0, p2) < 0)
          return fail(-9);
        closed = zqDist2(b->dim, p1, p2) < t2;
      }
      if (closed) {
        double d2 = 0.0;
        if (ht < si) {
          if (Dist2At(dim, b, ei, pnt, &d2) < 0) return fail(-9);
          if (d2 < t2) ht = ei;
        }
        if (ht > ei) {
          if (Dist2At(dim, b, si, pnt, &d2) < 0) return fail(-9);
          if (d2 < t2) ht = si;
        }
      }
    }
    if (si <= ht && ht <= ei) {
      *t_p = ht;
      result = 0;
    } else if (ht < si) {
      double d2 = 0.0;
      if (ist == 0 || ist == 1) {
        if (Dist2At(dim, b, si, pnt, &d2) < 0) return fail(-9);
        if (d2 <= t2) {
          *t_p = si;
          result = 0;
        }
      }
    } else {
      double d2 = 0.0;
      if (ist == 0 || ist == 2) {
        if (Dist2At(dim, b, ei, pnt, &d2) < 0) return fail(-9);
        if (d2 <= t2) {
          *t_p = ei;
          result = 0;
        }
      }
    }
  }
  if (result == 1 && dim == 2 && hdist < tol[0]) {
    double dist = 0.0;
    int pst = 0;
    YHead* head = nullptr;
    if (ynpc00(dim, pnt, crv_p, tol, &dist, &pst, &head) == 0 && head != nullptr) {
      const auto* d = static_cast<const YPcData*>(head->common_p[0].start_chain_p->data_p_p);
      const double tt = d->t;
      double d2 = 0.0;
      const bool near = Dist2At(dim, b, tt, pnt, &d2) == 0 && d2 < tol[0] * tol[0];
      if (WmFreeCn(head) == 0 && near) {
        *t_p = tt;
        result = 0;
      }
    } else if (head != nullptr) {
      WmFreeCn(head);
    }
  }
  return result;
}
