// Point and derivatives of base curves: lines, circles and ellipses by
// their closed forms, free curves by one of four roads (non-rational
// Bezier segments, rational Bezier segments, non-rational and rational
// B-splines), with a side flag at break points; and the direct evaluation
// of a free-curve expression in a caller's loop.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/yspline.h"

namespace {

// Points of the stack scratch of the B-spline roads (degree and order up to
// 15); above it, work areas of the memory layer.
constexpr long kStackPts = 16;

// The third coordinate of n + 1 vectors set to 0 (curves of dimension 2).
void FlattenZ(int n, double* val) {
  for (int r = 0; r <= n; ++r) val[3 * r + 2] = 0.0;
}

// x, y, z of n + 1 homogeneous-width rows (4 doubles) into val.
void CopyXyz(int n, const double* rows4, double* val) {
  for (int r = 0; r <= n; ++r) std::memcpy(val + 3 * r, rows4 + 4 * r, 3 * sizeof(double));
}

// The free-curve roads. span is the span scratch of (max(m, n) + 1) points
// of 3 (non-rational) or 4 doubles and rows4 n + 1 rows of 4 doubles for a
// rational result; neither is used on the non-rational Bezier road.
int FreeRoad(const YCrvExp* e, double t, int n, int rlflag, double* val, double* span,
             double* rows4) {
  const YBsplAry* a = e->bspl_ary_p;
  if (e->unimlt == e->m && e->rat == YNRAT) {
    return zsBezCrvVal3(e->dim, e->m, e->nsgm, a->bspl_cp_p, a->brk_p,
                        e->form == YPERIODIC ? 1 : 0, n, t, rlflag, val);
  }
  int seg = 0;
  int knot = 0;
  int st;
  if (e->rat == YNRAT) {
    st = zsCrvEval(3, e->m, e->ncp, e->nsgm, YNRAT, e->homo, e->unimlt, a->bspl_cp_p, a->brk_p,
                   a->knot_p, a->mlt_p, t, n, rlflag, YNO, &seg, &knot, val, span);
  } else if (e->rat == YRAT) {
    if (e->unimlt == e->m) {
      st = zsBezCrvVal(4, e->m, e->nsgm, YRAT, e->homo, a->bspl_cp_p, a->brk_p, t, n, rlflag,
                       YNO, &seg, rows4, span);
    } else {
      st = zsCrvEval(4, e->m, e->ncp, e->nsgm, YRAT, e->homo, e->unimlt, a->bspl_cp_p,
                     a->brk_p, a->knot_p, a->mlt_p, t, n, rlflag, YNO, &seg, &knot, rows4,
                     span);
    }
    if (st == 0) CopyXyz(n, rows4, val);
  } else {
    return -50;
  }
  if (st == 0 && e->dim == 2) FlattenZ(n, val);
  return st;
}

// A free base curve: work areas for the roads that need them.
int FreeCurve(const YBcrv* bcrv_p, double t, int n, int rlflag, double* val) {
  const YCrvExp* e = bcrv_p->crv_exp_p;
  if (e->unimlt == e->m && e->rat == YNRAT) return FreeRoad(e, t, n, rlflag, val, nullptr, nullptr);
  if (e->rat != YNRAT && e->rat != YRAT) return -50;
  if (n < 0) return -1;
  if (e->form == YPERIODIC) {
    const int st = yibc07(bcrv_p, t, &t);
    if (st < 0) return st;
  }
  const int width = e->rat == YRAT ? 4 : 3;
  const long npts = std::max(e->m, n) + 1L;
  // Bounded degrees and orders work on the stack; the memory layer is then
  // left as the work areas' allocation and release would leave it.
  if (npts <= kStackPts) {
    double span[kStackPts * 4];
    double rows4[kStackPts * 4];
    const int st = FreeRoad(e, t, n, rlflag, val, span, e->rat == YRAT ? rows4 : nullptr);
    wmcomn_.errno_ = WM_OK;
    BmStatus = 0;
    return st;
  }
  double* span = static_cast<double*>(WmAllcWk(WmSizAry(static_cast<std::int64_t>(npts) * width, 8)));
  if (span == nullptr) return -10;
  double* rows4 = nullptr;
  if (e->rat == YRAT) {
    rows4 = static_cast<double*>(WmAllcWk(WmSizAry(static_cast<std::int64_t>(n + 1L) * 4, 8)));
    if (rows4 == nullptr) {
      WmFreeWk(span);
      return -10;
    }
  }
  const int st = FreeRoad(e, t, n, rlflag, val, span, rows4);
  if (rows4 != nullptr) WmFreeWk(rows4);
  WmFreeWk(span);
  return st;
}

int Report(bool snap, int status, int n, const double* val) {
  if (snap) {
    if (status == 0) Bdgsnp("val", "E", val, 3 * (n + 1), 3);
    BdgSnpVal("status", "%d", status);
  }
  if (status < 0) BdgErrSts(status);
  return status;
}

}  // namespace

int yvcvB0(const YBcrv* bcrv_p, double t, int n, int rlflag, double* val) {
  switch (bcrv_p->ctyp) {
    case YBLINE: {
      const YLinAtr* a = static_cast<const YLinAtr*>(bcrv_p->attribute_u);
      return zvLinVal(bcrv_p->dim, a->pnt, a->drc_vec, t, n, val);
    }
    case YBCIRCLE: {
      const YCirAtr* a = static_cast<const YCirAtr*>(bcrv_p->attribute_u);
      return zvCirVal(bcrv_p->dim, a->center, a->base_x, a->radius, a->base_y, t, n, val);
    }
    case YBELLIPS: {
      const YElpAtr* a = static_cast<const YElpAtr*>(bcrv_p->attribute_u);
      return zvElpVal(bcrv_p->dim, a->center, a->base_x, a->lradius, a->sradius, a->base_y, t,
                      n, val);
    }
    case YBFCRV:
      return FreeCurve(bcrv_p, t, n, rlflag, val);
    default:
      return -50;
  }
}

int yvcv00(const YBcrv* bcrv_p, double t, int n, double* val) {
  return yvcvB0(bcrv_p, t, n, -1, val);
}

int yvfcDx(const YCrvExp* crv_exp_p, double t, int n, int rlflag, double* val, double* work) {
  BDG_TRACE(66206, "yvfcDx");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("t", "%26.20E", t);
    BdgSnpVal("n", "%d", n);
    BdgSnpVal("rlflag", "%d", rlflag);
  }
  if (crv_exp_p == nullptr || n < 0 || n > 2) return Report(snap, -1, n, val);
  double rows4[3 * 4];
  const int st = FreeRoad(crv_exp_p, t, n, rlflag, val, work, rows4);
  return Report(snap, st == 0 ? 0 : -9, n, val);
}

int yvfcDy(const YCrvExp* crv_exp_p, double t, int segno, int knotno, int n, double* val,
           double* work) {
  BDG_TRACE(66207, "yvfcDy");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("t", "%26.20E", t);
    BdgSnpVal("segno", "%d", segno);
    BdgSnpVal("knotno", "%d", knotno);
    BdgSnpVal("n", "%d", n);
  }
  if (crv_exp_p == nullptr || n < 0 || n > 2) return Report(snap, -1, n, val);
  const YCrvExp* e = crv_exp_p;
  const YBsplAry* a = e->bspl_ary_p;
  const bool bezier = e->unimlt == e->m;
  // The span must lie inside the curve's arrays.
  if (bezier ? (segno < 1 || segno > e->nsgm) : (knotno < e->m + 1 || knotno > e->ncp)) {
    return Report(snap, -1, n, val);
  }
  const bool rat = e->rat == YRAT;
  const int dim = rat ? 4 : 3;
  double rows4[3 * 4];
  double* out = rat ? rows4 : val;
  const int st = bezier ? zsBezSpanVal(dim, e->m, e->rat, e->homo, a->bspl_cp_p, a->brk_p, t, n,
                                       segno, YNO, out, work)
                        : zsDeBoorSpan(dim, e->m, e->rat, e->homo, a->bspl_cp_p, a->knot_p, t,
                                       n, knotno, YNO, out, work);
  if (st != 0) return Report(snap, -9, n, val);
  if (rat) CopyXyz(n, rows4, val);
  if (e->dim == 2) FlattenZ(n, val);
  return Report(snap, 0, n, val);
}

int yksgDx(const YCrvExp* crv_exp_p, int segno, int knotno, int* num_cp_p, double* cpary) {
  BDG_TRACE(66209, "yksgDx");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("segno", "%d", segno);
    BdgSnpVal("knotno", "%d", knotno);
  }
  const YCrvExp* e = crv_exp_p;
  // The span must lie inside the control points.
  if (e == nullptr || knotno < e->m + 1 || knotno > e->ncp) {
    BdgErrSts(-1);
    return -1;
  }
  const bool rat = e->rat == YRAT;
  const int width = rat ? 4 : 3;
  const double* src = e->bspl_ary_p->bspl_cp_p + static_cast<long>(knotno - e->m - 1) * width;
  for (int i = 0; i <= e->m; ++i, src += width) {
    double* p = cpary + 3 * i;
    if (rat && e->homo == YYES) {
      const double w = src[3];
      for (int c = 0; c < 3; ++c) {
        if (std::fabs(w) > 1e-10) {
          p[c] = src[c] / w;
        } else {
          p[c] = src[c] > 1e-10 ? 1e50 : (src[c] < -1e-10 ? -1e50 : 0.0);
        }
      }
    } else {
      std::memcpy(p, src, 3 * sizeof(double));
    }
    if (e->dim == 2) p[2] = 0.0;
  }
  *num_cp_p = e->m + 1;
  if (snap) Bdgsnp("cpary", "E", cpary, 3 * (e->m + 1), 3);
  return 0;
}
