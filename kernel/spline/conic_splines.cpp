// Circles and ellipses, whole or as arcs, as exact rational B-spline free
// curves. The control polygon is laid out in the circle's own frame (an
// ellipse is the circle of its long radius scaled along base_y), placed
// into the world and handed to the rational free-curve constructor.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "kernel/base/zgeom.h"

namespace {

constexpr double kEps = 1e-10;
// Largest sweep of one quartic arc segment (half a turn and 1e-10).
constexpr double kMaxQuartic = kZPi + 1e-10;
// Counts held in local storage.
constexpr int kLocalBrk = 11;
constexpr int kLocalCp = 21;

// The carrier of a circle (lr == sr) or an ellipse.
struct Conic {
  const double* center;
  const double* base_x;
  const double* base_y;
  double lr;
  double sr;
  bool ellipse;
};

// Work arrays: local while small, work areas beyond.
struct Arrays {
  double brk_l[kLocalBrk];
  std::int32_t mlt_l[kLocalBrk];
  double cp_l[3 * kLocalCp];
  double w_l[kLocalCp];
  double* brk = brk_l;
  std::int32_t* mlt = mlt_l;
  double* cp = cp_l;
  double* w = w_l;
  ~Arrays() {
    if (brk != brk_l) WmFreeWk(brk);
    if (mlt != mlt_l) WmFreeWk(mlt);
    if (cp != cp_l) WmFreeWk(cp);
    if (w != w_l) WmFreeWk(w);
  }
};

void* Area(std::int64_t bytes) {
  if (bytes <= 0 || bytes > INT32_MAX) return nullptr;
  return WmAllcWk(WmSizAry(bytes, 1));
}

// Takes work areas for the counts that do not fit. 0, or -10 with the
// snap line naming the array.
int Take(bool snap, Arrays* a, int nsgm, int ncp) {
  const char* what = nullptr;
  if (nsgm + 1 > kLocalBrk) {
    a->brk = static_cast<double*>(Area(8LL * (nsgm + 1)));
    if (a->brk == nullptr) {
      a->brk = a->brk_l;
      what = "alloc error brk_p";
    } else {
      a->mlt = static_cast<std::int32_t*>(Area(4LL * (nsgm + 1)));
      if (a->mlt == nullptr) {
        a->mlt = a->mlt_l;
        what = "alloc error mlt_p";
      }
    }
  }
  if (what == nullptr && ncp > kLocalCp) {
    a->cp = static_cast<double*>(Area(24LL * ncp));
    if (a->cp == nullptr) {
      a->cp = a->cp_l;
      what = "alloc error cp_p";
    } else {
      a->w = static_cast<double*>(Area(8LL * ncp));
      if (a->w == nullptr) {
        a->w = a->w_l;
        what = "alloc error weight_p";
      }
    }
  }
  if (what == nullptr) return 0;
  if (snap) BdgSnpLin(what);
  BdgErrSts(-10);
  return -10;
}

void UniformBreaks(double sbrk, double ebrk, int nsgm, double* brk) {
  for (int k = 0; k <= nsgm; ++k) brk[k] = sbrk + k * (ebrk - sbrk) / nsgm;
  brk[nsgm] = ebrk;
}

// Scales an ellipse's polygon, places it and builds the curve: steps shared
// by the whole curves and the arcs. 0; -9; -10.
int PlaceAndBuild(bool snap, int dim, const Conic& q, int deg, int nsgm, int ncp, int period,
                  Arrays* a, const double* tol, YCrv** crv_pp) {
  if (q.ellipse) {
    const double f = q.sr / q.lr;
    for (int i = 0; i < ncp; ++i) a->cp[3 * i + 1] *= f;
  }
  double c[3], bx[3], by[3];
  for (int i = 0; i < 3; ++i) {
    c[i] = q.center[i];
    bx[i] = q.base_x[i];
    by[i] = q.base_y[i];
  }
  if (dim == 2) c[2] = bx[2] = by[2] = 0.0;
  int st = yzclD2(dim, c, bx, by, ncp, a->cp, tol);
  if (st != 0) {
    if (snap) BdgSnpVal("yzclD2 error status", "%d", st);
    return BdgFail(-9);
  }
  st = ygfc02(dim, deg, nsgm, a->brk, a->mlt, ncp, a->cp, a->w, period, tol, crv_pp);
  if (st != 0) {
    if (snap) BdgSnpVal("ygfc02 error status", "%d", st);
    return BdgFail(st == -10 ? -10 : -9);
  }
  return 0;
}

// The whole circle or ellipse in the representation rep_type.
int Whole(bool snap, int dim, const Conic* q, double sbrk, double ebrk, int rep_type, int nsgm,
          const double* tol, YCrv** crv_pp) {
  *crv_pp = nullptr;
  if (dim != 2 && dim != 3) return BdgFail(-1);
  if (q == nullptr) return BdgFail(-2);
  if (q->ellipse ? !(q->lr >= kEps && q->sr >= kEps) : !(q->lr >= 0.0)) return BdgFail(-3);
  if (!(ebrk > sbrk + kEps)) return BdgFail(-4);
  if (rep_type < 1 || rep_type > 4) {
    if (snap) BdgSnpLin("rep_type is illegal");
    return BdgFail(-5);
  }
  if ((rep_type == 1 && nsgm <= 2) || (rep_type == 4 && nsgm <= 1)) return BdgFail(-6);
  int deg = 2, ncp = 0;
  switch (rep_type) {
    case 1: ncp = 2 * nsgm + 1; break;
    case 2: nsgm = 4; ncp = 7; break;
    case 3: deg = 3; nsgm = 2; ncp = 6; break;
    default: deg = 4; ncp = 3 * nsgm + 2; break;
  }
  Arrays a;
  if (Take(snap, &a, nsgm, ncp) != 0) return -10;
  UniformBreaks(sbrk, ebrk, nsgm, a.brk);
  const double r = q->lr;
  if (rep_type == 1 || rep_type == 4) {
    for (int k = 0; k <= nsgm; ++k) a.mlt[k] = rep_type == 1 ? 2 : 3;
    const int st = rep_type == 1 ? yzclD0(0.0, kZ2Pi, r, nsgm, ncp, tol, a.cp, a.w)
                                 : yzclD1(0.0, kZ2Pi, r, nsgm, ncp, tol, a.cp, a.w);
    if (st != 0) {
      if (snap) BdgSnpVal("yzclD0 error status", "%d", st);
      return BdgFail(-9);
    }
    if (rep_type == 4) {
      for (int i = 0; i < 3; ++i) {
        a.cp[i] = a.cp[3 * (ncp - 2) + i];
        a.cp[3 * (ncp - 1) + i] = a.cp[3 + i];
      }
    }
  } else if (rep_type == 2) {
    static const std::int32_t kMlt[5] = {2, 1, 2, 1, 2};
    static const double kXY[14] = {1, 0, 1, 1, -1, 1, -1, 0, -1, -1, 1, -1, 1, 0};
    static const double kW[7] = {1.0, 0.5, 0.5, 1.0, 0.5, 0.5, 1.0};
    for (int k = 0; k < 5; ++k) a.mlt[k] = kMlt[k];
    for (int i = 0; i < 7; ++i) {
      a.cp[3 * i] = r * kXY[2 * i];
      a.cp[3 * i + 1] = r * kXY[2 * i + 1];
      a.cp[3 * i + 2] = 0.0;
      a.w[i] = kW[i];
    }
  } else {
    static const std::int32_t kMlt[3] = {3, 2, 3};
    static const double kXY[12] = {1, 0, 1, 2, -1, 2, -1, -2, 1, -2, 1, 0};
    static const double kW[6] = {9.0, 1.0, 1.0 / 3.0, 1.0 / 3.0, 1.0, 9.0};
    for (int k = 0; k < 3; ++k) a.mlt[k] = kMlt[k];
    for (int i = 0; i < 6; ++i) {
      a.cp[3 * i] = r * kXY[2 * i];
      a.cp[3 * i + 1] = r * kXY[2 * i + 1];
      a.cp[3 * i + 2] = 0.0;
      a.w[i] = kW[i];
    }
  }
  return PlaceAndBuild(snap, dim, *q, deg, nsgm, ncp, 1, &a, tol, crv_pp);
}

// The arc from the smaller of ts, te over |te - ts|.
int Arc(bool snap, int dim, const Conic* q, double ts, double te, double sbrk, double ebrk,
        int deg, int nsgm, const double* tol, int* nsgm_out_p, YCrv** crv_pp) {
  if (dim != 2 && dim != 3) return BdgFail(-1);
  if (q == nullptr) return BdgFail(-2);
  if (q->ellipse ? !(q->lr >= kEps && q->sr >= kEps) : !(q->lr >= 0.0)) return BdgFail(-3);
  if (!(ebrk > sbrk + kEps)) return BdgFail(-5);
  const double s_ang = std::fmin(ts, te);
  double sweep = std::fabs(te - ts);
  if (!(sweep >= kEps && sweep <= kZ2Pi + kEps)) return BdgFail(-4);
  if (std::fabs(sweep - kZ2Pi) <= kEps) sweep = kZ2Pi;
  if (deg != 2 && deg != 4) return BdgFail(-6);
  const double max_sweep = deg == 2 ? kZ2Pi / 3.0 + kEps : kMaxQuartic;
  if (nsgm < 1) {
    if (deg == 2) {
      nsgm = sweep <= kZ2Pi / 3.0 + kEps ? 1 : (sweep <= 2.0 * kZ2Pi / 3.0 + kEps ? 2 : 3);
    } else {
      nsgm = sweep <= kZPi + kEps ? 1 : 2;
    }
  } else {
    for (int i = 0; i < 4 && sweep / nsgm > max_sweep; ++i) ++nsgm;
  }
  const int ncp = deg == 2 ? 2 * nsgm + 1 : 3 * nsgm + 2;
  Arrays a;
  if (Take(snap, &a, nsgm, ncp) != 0) return -10;
  a.mlt[0] = a.mlt[nsgm] = deg + 1;
  for (int k = 1; k < nsgm; ++k) a.mlt[k] = deg == 2 ? 2 : 3;
  UniformBreaks(sbrk, ebrk, nsgm, a.brk);
  const int st = deg == 2 ? yzclD0(s_ang, sweep, q->lr, nsgm, ncp, tol, a.cp, a.w)
                          : yzclD1(s_ang, sweep, q->lr, nsgm, ncp, tol, a.cp, a.w);
  if (st != 0) {
    if (snap) BdgSnpVal("yzclD0 error status", "%d", st);
    return BdgFail(-9);
  }
  const int bst = PlaceAndBuild(snap, dim, *q, deg, nsgm, ncp, 0, &a, tol, crv_pp);
  if (bst != 0) return bst;
  *nsgm_out_p = nsgm;
  return 0;
}

Conic OfCircle(const YCirAtr* c) {
  return Conic{c->center, c->base_x, c->base_y, c->radius, c->radius, false};
}
Conic OfEllipse(const YElpAtr* e) {
  return Conic{e->center, e->base_x, e->base_y, e->lradius, e->sradius, true};
}

}  // namespace

int yzcl00(int dim, const YCirAtr* cir_atr_p, double sbrk, double ebrk, int rep_type, int nsgm,
           const double* tol, YCrv** crv_pp) {
  BDG_TRACE(66350, "yzcl00");
  if (cir_atr_p == nullptr) {
    return Whole(bdg_trc.snapping(), dim, nullptr, sbrk, ebrk, rep_type, nsgm, tol, crv_pp);
  }
  const Conic q = OfCircle(cir_atr_p);
  return Whole(bdg_trc.snapping(), dim, &q, sbrk, ebrk, rep_type, nsgm, tol, crv_pp);
}

int yzel00(int dim, const YElpAtr* elp_atr_p, double sbrk, double ebrk, int rep_type, int nsgm,
           const double* tol, YCrv** crv_pp) {
  BDG_TRACE(66352, "yzel00");
  if (elp_atr_p == nullptr) {
    return Whole(bdg_trc.snapping(), dim, nullptr, sbrk, ebrk, rep_type, nsgm, tol, crv_pp);
  }
  const Conic q = OfEllipse(elp_atr_p);
  return Whole(bdg_trc.snapping(), dim, &q, sbrk, ebrk, rep_type, nsgm, tol, crv_pp);
}

int yzcl01(int dim, const YCirAtr* cir_atr_p, double ts, double te, double sbrk, double ebrk,
           int deg, int nsgm, const double* tol, int* nsgm_out_p, YCrv** crv_pp) {
  BDG_TRACE(66351, "yzcl01");
  if (cir_atr_p == nullptr) {
    return Arc(bdg_trc.snapping(), dim, nullptr, ts, te, sbrk, ebrk, deg, nsgm, tol, nsgm_out_p,
               crv_pp);
  }
  const Conic q = OfCircle(cir_atr_p);
  return Arc(bdg_trc.snapping(), dim, &q, ts, te, sbrk, ebrk, deg, nsgm, tol, nsgm_out_p, crv_pp);
}

int yzel01(int dim, const YElpAtr* elp_atr_p, double ts, double te, double sbrk, double ebrk,
           int deg, int nsgm, const double* tol, int* nsgm_out_p, YCrv** crv_pp) {
  BDG_TRACE(66353, "yzel01");
  if (elp_atr_p == nullptr) {
    return Arc(bdg_trc.snapping(), dim, nullptr, ts, te, sbrk, ebrk, deg, nsgm, tol, nsgm_out_p,
               crv_pp);
  }
  const Conic q = OfEllipse(elp_atr_p);
  return Arc(bdg_trc.snapping(), dim, &q, ts, te, sbrk, ebrk, deg, nsgm, tol, nsgm_out_p, crv_pp);
}
