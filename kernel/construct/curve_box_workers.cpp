// Boxes of bounded curves by curve kind: lines from their ends, circles and
// ellipses in closed form, Bezier-segmented free curves from the control
// points of their covered segments, other free curves through the general
// free-curve box.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/boxes_internal.h"
#include "kernel/construct/yboxes.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/spline/yspline.h"

namespace {

void Ordered(double a, double b, double* lo, double* hi) {
  *lo = a < b ? a : b;
  *hi = a < b ? b : a;
}

// The empty box; a plane curve's z entries are 0.
void EmptyCurveBox(int dim, double* box) {
  for (int i = 0; i < 3; ++i) {
    box[i] = 1.0e300;
    box[i + 3] = -1.0e300;
  }
  if (dim == 2) {
    box[2] = 0.0;
    box[5] = 0.0;
  }
}

}  // namespace

int ykcbA0(const YCrv* crv_p, int rngflag, double ts_in, double te_in, double* box) {
  const YBcrv* b = crv_p->bcrv_p;
  const auto* atr = static_cast<const YLinAtr*>(b->attribute_u);
  box[2] = 0.0;
  box[5] = 0.0;
  double t1, t2;
  if (rngflag == 0)
    Ordered(crv_p->prm_range_p->ts, crv_p->prm_range_p->te, &t1, &t2);
  else
    Ordered(ts_in, te_in, &t1, &t2);
  for (int i = 0; i < b->dim && i < 3; ++i)
    Ordered(atr->pnt[i] + t1 * atr->drc_vec[i], atr->pnt[i] + t2 * atr->drc_vec[i], &box[i],
            &box[i + 3]);
  return 0;
}

int ykcbA1(const YCrv* crv_p, int rngflag, double ts_in, double te_in, double* box) {
  BDG_TRACE(61452, "ykcbA1");
  const bool snap = bdg_trc.snapping();
  const YBcrv* b = crv_p->bcrv_p;
  const auto* atr = static_cast<const YCirAtr*>(b->attribute_u);
  const int dim = b->dim < 3 ? b->dim : 3;
  const double* c = atr->center;
  const double r = atr->radius;
  box[2] = 0.0;
  box[5] = 0.0;
  auto whole = [&]() {
    for (int i = 0; i < dim; ++i) {
      const double e = dim == 2 ? r
                                : r * std::sqrt(atr->base_x[i] * atr->base_x[i] +
                                                atr->base_y[i] * atr->base_y[i]);
      box[i] = c[i] - e;
      box[i + 3] = c[i] + e;
    }
  };
  double ts = 0.0, te = 0.0;
  if (crv_p->ltyp == YCIRCLE && rngflag == 0) {
    whole();
  } else {
    if (rngflag == 0)
      Ordered(crv_p->prm_range_p->ts, crv_p->prm_range_p->te, &ts, &te);
    else
      Ordered(ts_in, te_in, &ts, &te);
    if (te - ts >= kZ2Pi - 1.0e-9) {
      whole();
    } else {
      for (int i = 0; i < dim; ++i) {
        const double bx = atr->base_x[i], by = atr->base_y[i];
        if (std::fabs(bx) < 1.0e-9 && std::fabs(by) < 1.0e-9) {
          box[i] = c[i];
          box[i + 3] = c[i];
          continue;
        }
        Ordered(c[i] + r * (bx * std::cos(ts) + by * std::sin(ts)),
                c[i] + r * (bx * std::cos(te) + by * std::sin(te)), &box[i], &box[i + 3]);
        // In the shifted angle ts + phi the axis value peaks at pi/2 and
        // bottoms at 3 pi/2.
        double phi = std::atan2(bx, by);
        if (std::fabs(bx) < 1.0e-9) phi = by <= 0.0 ? kZPi : 0.0;
        if (std::fabs(by) < 1.0e-9 && bx > 0.0) phi = kZPi / 2.0;
        double th0 = zqPrdFold(ts + phi, 0.0, kZ2Pi);
        if (std::fabs(th0) < 1.0e-9) th0 = 0.0;
        const double th1 = th0 + (te - ts);
        auto inside = [&](double a) { return th0 - 1.0e-9 < a && a < th1 + 1.0e-9; };
        const double e = r * std::sqrt(bx * bx + by * by);
        if (inside(kZPi / 2.0) || inside(2.5 * kZPi)) {
          if (box[i + 3] < c[i] + e) box[i + 3] = c[i] + e;
        }
        if (inside(1.5 * kZPi) || inside(3.5 * kZPi)) {
          if (box[i] > c[i] - e) box[i] = c[i] - e;
        }
      }
    }
  }
  if (snap) Bdgsnp("box", "E", box, 6, 3);
  return 0;
}

int ykcbA2(const YCrv* crv_p, int rngflag, double ts_in, double te_in, double* box) {
  BDG_TRACE(61453, "ykcbA2");
  const bool snap = bdg_trc.snapping();
  const YBcrv* b = crv_p->bcrv_p;
  const auto* atr = static_cast<const YElpAtr*>(b->attribute_u);
  for (int i = 0; i < 6; ++i) box[i] = 0.0;
  int arc = 1;
  double ts = ts_in, te = te_in;
  if (rngflag == 0) {
    if (crv_p->ltyp == YELLIPSE) {
      arc = 0;
    } else {
      ts = crv_p->prm_range_p->ts;
      te = crv_p->prm_range_p->te;
    }
  }
  static const double kO[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < b->dim && i < 3; ++i) {
    double dir[3] = {0.0, 0.0, 0.0};
    dir[i] = 1.0;
    if (zkclM0(b->dim, atr->lradius, atr->sradius, atr->center, atr->base_x, atr->base_y, ts,
               te, kO, dir, arc, 1, 0.01, &box[i], &box[i + 3]) < 0)
      return BdgFail(snap, "zkclM0 error", -9);
  }
  if (snap) Bdgsnp("box", "E", box, 6, 3);
  return 0;
}

int ykcbA3(const YCrv* crv_p, int rngflag, double ts_in, double te_in, double* box) {
  BDG_TRACE(61454, "ykcbA3");
  const bool snap = bdg_trc.snapping();
  const YBcrv* b = crv_p->bcrv_p;
  const YCrvExp* x = b->crv_exp_p;
  const int m = x->m, nsgm = x->nsgm, dim = b->dim;
  const double* brk = x->bspl_ary_p->brk_p;
  const double* cp = x->bspl_ary_p->bspl_cp_p;
  EmptyCurveBox(dim, box);

  // Two cut copies of a segment: on the stack up to degree 10.
  double stack[2 * 11 * 3];
  double* work = stack;
  double* heap = nullptr;
  if (m > 10) {
    heap = static_cast<double*>(
        WmAllcWk(WmSizAry(2 * static_cast<std::int64_t>(m + 1) * 3, sizeof(double))));
    if (heap == nullptr) return BdgFail(snap, "work alloc error", -10);
    work = heap;
  }
  double* cut1 = work;
  double* cut2 = work + 3 * (m + 1);
  auto fail = [&](int st) {
    if (heap != nullptr) WmFreeWk(heap);
    return BdgFail(snap, nullptr, st);
  };
  auto take = [&](const double* pts) {
    for (int k = 0; k <= m; ++k)
      for (int c = 0; c < dim && c < 3; ++c) {
        const double v = pts[3 * k + c];
        if (v < box[c]) box[c] = v;
        if (v > box[c + 3]) box[c + 3] = v;
      }
  };

  const int op = yibc02(b);
  if (op < 0) return fail(-9);
  const bool periodic = op == 0;
  const double period = brk[nsgm] - brk[0];
  double ts = 0.0, te = 0.0;
  if (rngflag == 0) {
    if (yicv03(crv_p, &ts, &te) != 0) return fail(-9);
  } else {
    Ordered(ts_in, te_in, &ts, &te);
  }
  if (periodic && te - ts > period) {
    ts = brk[0];
    te = brk[nsgm];
  }
  if (!periodic) {
    if (ts < brk[0] || ts > brk[nsgm]) ts = brk[0];
    if (te < brk[0] || te > brk[nsgm]) te = brk[nsgm];
  }
  if (periodic && te - ts > period - 1.0e-6) {
    ts = brk[0];
    te = brk[nsgm];
    if (snap) BdgSnpLin("** ts,te を標準始終点に矯正 **");
  }
  if (ts < brk[0] && brk[0] - ts < 1.0e-6) {
    ts = brk[0];
    if (snap) BdgSnpLin("** ts を始点に補正 **");
  }
  if (te > brk[nsgm] && te - brk[nsgm] < 1.0e-6) {
    te = brk[nsgm];
    if (snap) BdgSnpLin("** te を終点に補正 **");
  }
  int sg[2] = {0, 0};
  if (zwrngfcH0(ts, te, brk, nsgm, periodic ? 1 : 0, sg) != 0) return fail(-9);
  const int s0 = sg[0], s1 = sg[1];

  if (periodic) {
    auto fold = [&](double t, const char* lo_msg, const char* hi_msg, double* out) {
      if (t < brk[0] && brk[0] - t < 1.0e-10) {
        if (snap) BdgSnpLin(lo_msg);
        *out = brk[0];
        return 0;
      }
      if (t > brk[nsgm] && t - brk[nsgm] < 1.0e-10) {
        if (snap) BdgSnpLin(hi_msg);
        *out = brk[nsgm];
        return 0;
      }
      if (t < brk[0] || t > brk[nsgm]) return yibc07(b, t, out) < 0 ? -9 : 0;
      *out = t;
      return 0;
    };
    double fs = ts, fe = te;
    if (fold(ts, "ts_paraを始点に微修正", "ts_paraを終点に微修正", &fs) != 0) return fail(-9);
    if (fold(te, "te_paraを始点に微修正", "te_paraを終点に微修正", &fe) != 0) return fail(-9);
    if (fe < fs) {
      if (fs > brk[nsgm] - 1.0e-10) {
        if (yibc07(b, fs, &fs) < 0) return fail(-9);
      } else if (yibc07(b, fe, &fe) < 0) {
        return fail(-9);
      }
    }
    ts = fs;
    te = fe;
  }

  // First segment, cut at ts (and at te when the range ends in it).
  const int k0 = (s0 - 1) % nsgm;
  const double r0 = (ts - brk[k0]) / (brk[k0 + 1] - brk[k0]);
  if (r0 < 0.9999999999) {
    const double* seg = cp + 3L * k0 * m;
    const double* part = seg;
    if (r0 >= 1.0e-10) {
      if (zkcbB0(dim, m, seg, r0, 1, cut1) != 0) return fail(-9);
      part = cut1;
    }
    if (s1 == s0) {
      const double r1 = (te - ts) / (brk[k0 + 1] - ts);
      if (r1 < 0.9999999999) {
        if (zkcbB0(dim, m, part, r1, 0, cut2) != 0) return fail(-9);
        part = cut2;
      }
    }
    take(part);
  }
  if (s1 != s0) {
    if (s0 + 1 < s1) {
      double mid[6];
      if (zkcbB1(dim, m, nsgm, cp, x->form, s0 + 1, s1 - 1, mid) != 0) return fail(-9);
      for (int c = 0; c < 3; ++c) {
        if (mid[c] < box[c]) box[c] = mid[c];
        if (mid[c + 3] > box[c + 3]) box[c + 3] = mid[c + 3];
      }
    }
    const int k1 = (s1 - 1) % nsgm;
    const double r1 = (te - brk[k1]) / (brk[k1 + 1] - brk[k1]);
    if (r1 > 1.0e-10) {
      const double* seg = cp + 3L * k1 * m;
      const double* part = seg;
      if (r1 <= 0.9999999999) {
        if (zkcbB0(dim, m, seg, r1, 0, cut1) != 0) return fail(-9);
        part = cut1;
      }
      take(part);
    }
  }
  if (heap != nullptr) WmFreeWk(heap);
  if (dim == 2) {
    box[2] = 0.0;
    box[5] = 0.0;
  }
  if (snap) Bdgsnp("box", "E", box, 6, 3);
  return 0;
}

int ykcbMx(const YCrv* crv_p, int range_flag, double ts_in, double te_in, int div_flag,
           double* box) {
  BDG_TRACE(66284, "ykcbMx");
  const bool snap = bdg_trc.snapping();
  (void)div_flag;
  const int st = ykcbNx(crv_p, range_flag, ts_in, te_in, box);
  if (st < 0) return BdgFail(snap, nullptr, st);
  return st;
}
