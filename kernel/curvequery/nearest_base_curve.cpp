// The nearest point on a base curve: the two entries, the final evaluation
// and the fold of a parameter by whole periods.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/yeval.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/base/zgeom.h"

namespace {


// The checks both entries run first; 0 or the failure status (reported).
int CheckArgs(int dim, const YBcrv* bcrv, const double* tol) {
  if (tol[0] < 0.0) {
    BdgSnpLin("tol[0] が負である");
    return -1;
  }
  const int cdim = (bcrv->ctyp == YBFCRV && bcrv->crv_exp_p != nullptr) ? bcrv->crv_exp_p->dim
                                                                          : bcrv->dim;
  if (cdim != 2 && cdim != 3) {
    BdgSnpLin("線の次元が２でも３でもない");
    return -40;
  }
  if (dim != 2 && dim != 3) {
    BdgSnpLin("dim が２でも３でもない");
    return -40;
  }
  if (dim > cdim) {
    BdgSnpLin("dim が線の次元より大きい");
    return -40;
  }
  return 0;
}

bool LowDegree(const YCrvExp* e) { return e->rat != YRAT && e->m == e->unimlt && e->m <= 3; }

}  // namespace

int ynpcRn(double t, double ts, double te, double period, double* t_out) {
  BDG_TRACE(BDG_ID_ynpcRn, "ynpcRn");
  double e = t;
  if (period > 0.0) {
    if (t < ts) {
      const double k = std::trunc((te - t) / period);
      e = t + k * period;
      if (e < ts && (ts - e) > (e + period - te)) e += period;
    } else if (t > te) {
      const double k = std::trunc((t - ts) / period);
      e = t - k * period;
      if (e > te && (e - te) > (ts - e + period)) e -= period;
    }
  }
  *t_out = e;
  return (ts <= e && e <= te) ? 1 : 0;
}

int ynpcRp(int dim, const double* point, const YBcrv* bcrv, double t, const double* tol,
           double* hpnt, double* hdist_p, int* hstat_p) {
  BDG_TRACE(BDG_ID_ynpcRp, "ynpcRp");
  double val[6];
  const int st = yvcv00(bcrv, t, 1, val);
  if (st < 0) {
    BdgSnpLin("yvcv00 でエラー");
    BdgErrSts(st);
    return st;
  }
  double d1 = 0.0, d2 = 0.0, d3 = 0.0;
  for (int i = 0; i < dim; ++i) {
    const double e = val[i] - point[i];
    d1 += val[3 + i] * val[3 + i];
    d2 += val[3 + i] * e;
    d3 += e * e;
  }
  for (int i = 0; i < 3; ++i) hpnt[i] = val[i];
  *hdist_p = std::sqrt(d3);
  *hstat_p = 0;
  if (tol[0] * tol[0] < d3 && d2 * d2 > tol[1] * tol[1] * d3 * d1) *hstat_p = 1;
  return 0;
}

// The search of both entries after the checks; runs under the caller's
// trace frame. The status is reported by the caller.
static int Search(bool local, int dim, const double* point, const YBcrv* bcrv, double it,
                  const double* tol, double* hpnt, double* ht_p, double* hdist_p,
                  int* hstat_p) {
  *ht_p = 0.0;
  const int cdim = bcrv->dim;
  double t = 0.0;
  double period = -1.0;
  switch (bcrv->ctyp) {
    case YBLINE: {
      const auto* a = static_cast<const YLinAtr*>(bcrv->attribute_u);
      double dist = 0.0;
      double xyz[3];
      ynpcR11(dim, point, a->pnt, a->drc_vec, -1e50, 1e50, 1e50, &dist, &t, xyz);
      *hdist_p = dist;
      break;
    }
    case YBCIRCLE: {
      const auto* a = static_cast<const YCirAtr*>(bcrv->attribute_u);
      if (local) {
        ynpc11_01(dim, cdim, point, a, it, tol, hdist_p, &t, hpnt);
      } else {
        ynpc10_01(dim, cdim, point, a, tol, hdist_p, &t, hpnt);
      }
      period = kZ2Pi;
      break;
    }
    case YBELLIPS: {
      const auto* a = static_cast<const YElpAtr*>(bcrv->attribute_u);
      if (local) {
        ynpc11_02(dim, cdim, point, a, it, hdist_p, &t, hpnt);
      } else {
        ynpc10_02(dim, cdim, point, a, hdist_p, &t, hpnt);
      }
      period = kZ2Pi;
      break;
    }
    case YBFCRV: {
      const YCrvExp* e = bcrv->crv_exp_p;
      if (e == nullptr) return -50;
      if (!LowDegree(e)) {
        double dvec[3];
        const int st = ynpcDx(dim, point, e, local ? 1 : 0, local ? it : 0.0, 0, 1, tol, hpnt,
                              ht_p, hdist_p, dvec, hstat_p);
        if (st != 0) {
          BdgSnpLinF("ynpcDx error status %d", st);
        }
        return st;
      }
      int st = 0;
      if (local) {
        st = ynpc11_04(dim, point, e, it, hdist_p, &t, hpnt, &period);
      } else {
        st = ynpc10_04(dim, point, e, hdist_p, &t, hpnt);
      }
      if (st < 0) {
        BdgSnpLin(local ? "ynpc11_04 でエラー" : "ynpc10_04 でエラー");
        return st >= -9 ? -30 : st;
      }
      break;
    }
    default:
      return -50;
  }
  if (local) {
    if (period > 0.0) ynpcRn(t, it, it, period, &t);
  } else if (bcrv->ctyp == YBCIRCLE || bcrv->ctyp == YBELLIPS) {
    ynpcRn(t, 0.0, kZ2Pi, kZ2Pi, &t);
  }
  *ht_p = t;
  const int st = ynpcRp(dim, point, bcrv, t, tol, hpnt, hdist_p, hstat_p);
  if (st != 0) BdgSnpLin("ynpcRp でエラー");
  return st;
}

static void SnapArgs(int dim, const double* point, const YBcrv* bcrv, const double* tol) {
  BdgSnpVal("dim", "d", dim);
  Bdgsnp("point", "E", point, dim, dim);
  BdgSnpVal("ctyp", "d", static_cast<int>(bcrv->ctyp));
  Bdgsnp("tol", "E", tol, 2, 2);
}

static void SnapResults(const double* hpnt, const double* ht_p, const double* hdist_p,
                        const int* hstat_p, int status) {
  Bdgsnp("hpnt", "E", hpnt, 3, 3);
  Bdgsnp("ht", "E", ht_p, 1, 1);
  Bdgsnp("hdist", "E", hdist_p, 1, 1);
  BdgSnpVal("hstat", "d", *hstat_p);
  BdgSnpVal("status", "d", status);
}

int ynpc10(int dim, const double* point, const YBcrv* bcrv, const double* tol, double* hpnt,
           double* ht_p, double* hdist_p, int* hstat_p) {
  BDG_TRACE(BDG_ID_ynpc10, "ynpc10");
  const bool snap = bdg_trc.snapping();
  if (snap) SnapArgs(dim, point, bcrv, tol);
  int st = CheckArgs(dim, bcrv, tol);
  if (st == 0 && !ykrcIn(point, dim)) st = -30;
  if (st == 0) st = Search(false, dim, point, bcrv, 0.0, tol, hpnt, ht_p, hdist_p, hstat_p);
  // Input beyond the safe range may overflow: no answer rather than NaN.
  if (st == 0 && !(ykrcFin(hpnt, 3) && ykrcFin(ht_p, 1) && ykrcFin(hdist_p, 1))) st = -30;
  if (st != 0) BdgErrSts(st);
  if (snap && st == 0) SnapResults(hpnt, ht_p, hdist_p, hstat_p, st);
  return st;
}

int ynpc11(int dim, const double* point, const YBcrv* bcrv, double it, const double* tol,
           double* hpnt, double* ht_p, double* hdist_p, int* hstat_p) {
  BDG_TRACE(BDG_ID_ynpc11, "ynpc11");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    SnapArgs(dim, point, bcrv, tol);
    Bdgsnp("it", "E", &it, 1, 1);
  }
  int st = CheckArgs(dim, bcrv, tol);
  if (st == 0 && !ykrcIn(point, dim)) st = -30;
  if (st == 0) st = Search(true, dim, point, bcrv, it, tol, hpnt, ht_p, hdist_p, hstat_p);
  // Input beyond the safe range may overflow: no answer rather than NaN.
  if (st == 0 && !(ykrcFin(hpnt, 3) && ykrcFin(ht_p, 1) && ykrcFin(hdist_p, 1))) st = -30;
  if (st != 0) BdgErrSts(st);
  if (snap && st == 0) SnapResults(hpnt, ht_p, hdist_p, hstat_p, st);
  return st;
}
