// Whether a part of a curve is too short to keep: an estimate of the length
// of a base curve between two parameters, and the chord length of a whole
// free curve and of its end segments. Both only measure.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {


// Point of a line or an ellipse from its attributes.
void LinePoint(const YLinAtr* a, double t, double* p) {
  for (int i = 0; i < 3; ++i) p[i] = a->pnt[i] + t * a->drc_vec[i];
}
void EllipsePoint(const YElpAtr* a, double t, double* p) {
  const double c = std::cos(t), s = std::sin(t);
  for (int i = 0; i < 3; ++i) p[i] = a->center[i] + a->lradius * c * a->base_x[i] + a->sradius * s * a->base_y[i];
}

// Chord of a free curve between the parameters a and b: 0, or -30 with the
// failing step named in the snap output.
int Chord(bool snap, const YBcrv* b, double ta, double tb, double* d) {
  double pa[3], pb[3];
  if (yvcv00(b, ta, 0, pa) != 0 || yvcv00(b, tb, 0, pb) != 0) {
    if (snap) BdgSnpLin("yvcv00 でエラー");
    return -30;
  }
  if (znpp00(b->dim, pa, pb, d) != 0) {
    if (snap) BdgSnpLin("znpp00 でエラー");
    return -30;
  }
  return 0;
}

bool HasBreaks(const YBcrv* b) {
  return b != nullptr && b->ctyp == YBFCRV && b->crv_exp_p != nullptr &&
         b->crv_exp_p->bspl_ary_p != nullptr && b->crv_exp_p->bspl_ary_p->brk_p != nullptr &&
         b->crv_exp_p->nsgm >= 1;
}

int Done(bool snap, int status) {
  if (snap) BdgSnpVal("status", "%d", status);
  if (status < 0) BdgErrSts(status);
  return status;
}

}  // namespace

int ydcvA5(const YBcrv* bcrv_p, int flag, double t1, double t2, const double tol[2]) {
  BDG_TRACE(61406, "ydcvA5");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("flag", "%d", flag);
    BdgSnpVal("t1", "%26.20E", t1);
    BdgSnpVal("t2", "%26.20E", t2);
    BdgSnpVal("tol[0]", "%26.20E", tol[0]);
  }
  if (bcrv_p == nullptr) return Done(snap, -30);
  double len = 0.0;
  int status = 0;
  double pa[3], pb[3];
  switch (bcrv_p->ctyp) {
    case YBLINE: {
      const auto* a = static_cast<const YLinAtr*>(bcrv_p->attribute_u);
      LinePoint(a, t1, pa);
      LinePoint(a, t2, pb);
      if (znpp00(bcrv_p->dim, pa, pb, &len) != 0) return Done(snap, -30);
      break;
    }
    case YBCIRCLE:
      len = std::fabs(t1 - t2) * static_cast<const YCirAtr*>(bcrv_p->attribute_u)->radius;
      break;
    case YBELLIPS: {
      // Nothing is measured over more than half a turn.
      if (std::fabs(t1 - t2) > kZPi) return Done(snap, 0);
      const auto* a = static_cast<const YElpAtr*>(bcrv_p->attribute_u);
      EllipsePoint(a, t1, pa);
      EllipsePoint(a, t2, pb);
      if (znpp00(bcrv_p->dim, pa, pb, &len) != 0) return Done(snap, -30);
      break;
    }
    case YBFCRV: {
      if (flag == 0) {
        const double t[4] = {t1, (2.0 * t1 + t2) / 3.0, (t1 + 2.0 * t2) / 3.0, t2};
        for (int i = 0; i < 3; ++i) {
          double d = 0.0;
          if (Chord(snap, bcrv_p, t[i], t[i + 1], &d) != 0) return Done(snap, -30);
          len += d;
        }
      } else {
        if (!HasBreaks(bcrv_p)) return Done(snap, -30);
        const double* brk = bcrv_p->crv_exp_p->bspl_ary_p->brk_p;
        for (int i = 0; i < bcrv_p->crv_exp_p->nsgm; ++i) {
          double d = 0.0;
          if (Chord(snap, bcrv_p, brk[i], brk[i + 1], &d) != 0) return Done(snap, -30);
          if (d < tol[0]) status = 2;
          len += d;
        }
      }
      break;
    }
    default:
      return Done(snap, 0);
  }
  if (len < tol[0]) status = 3;
  if (len < 1e-15) status = -4;
  return Done(snap, status);
}

int ydcvD1(const YBcrv* bcrv_p, int flag, const double tol[2]) {
  BDG_TRACE(60593, "ydcvD1");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("flag", "%d", flag);
    BdgSnpVal("tol[0]", "%26.20E", tol[0]);
  }
  if (!HasBreaks(bcrv_p)) {
    if (snap) BdgSnpLin("not a free curve");
    return Done(snap, -30);
  }
  const int nsgm = bcrv_p->crv_exp_p->nsgm;
  const double* brk = bcrv_p->crv_exp_p->bspl_ary_p->brk_p;
  int status = 0;
  if (flag == 0) {
    double d1 = 0.0, d2 = tol[0] + 1.0;
    if (Chord(snap, bcrv_p, brk[0], brk[1], &d1) != 0) return Done(snap, -30);
    if (nsgm >= 2 && Chord(snap, bcrv_p, brk[nsgm - 1], brk[nsgm], &d2) != 0) {
      return Done(snap, -30);
    }
    if (d1 > tol[0] && d2 > tol[0]) return Done(snap, 0);
    status = 2;
  }
  double sum = 0.0;
  for (int i = 0; i < nsgm; ++i) {
    double d = 0.0;
    if (Chord(snap, bcrv_p, brk[i], brk[i + 1], &d) != 0) return Done(snap, -30);
    sum += d;
    if (sum > tol[0]) return Done(snap, status);
  }
  if (sum >= 1e-15) return Done(snap, 3);
  if (snap) BdgSnpLin("微小線");
  return Done(snap, -4);
}
