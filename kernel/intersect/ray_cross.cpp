// A bounded line of the plane against a 2D curve: the dispatcher by curve
// kind, the closed forms for a line, a circle and an ellipse, and the
// folding of a parameter into the range of a periodic curve.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"

namespace {

double Cross2(const double* a, const double* b) { return a[0] * b[1] - a[1] * b[0]; }

void Store(const double* origin, const double* direc, double tl, double tc, int* nt,
           double* t1, double* t2, double* uv) {
  const int k = *nt;
  t1[k] = tl;
  t2[k] = tc;
  uv[3 * k] = origin[0] + tl * direc[0];
  uv[3 * k + 1] = origin[1] + tl * direc[1];
  *nt = k + 1;
}

// Stores the crossings of a circle or ellipse (line parameters ta <= tb,
// tangent when only ta counts); angle gives the curve parameter of a line
// parameter before folding.
template <class Angle>
void StoreConic(const double* origin, const double* direc, double lb, double ub, double ts,
                double te, double ptol, bool tangent, double ta, double tb, Angle angle,
                int* nt, double* t1, double* t2, double* uv) {
  const double llb = lb - ptol, uub = ub + ptol;
  const bool ina = ta >= llb && ta <= uub;
  const bool inb = tb >= llb && tb <= uub;
  if (!ina && !inb) return;
  const double tss = ts - ptol, tee = te + ptol;
  double t2a = 0.0;
  if (tangent) {
    if (yxccRn(angle(ta), tss, tee, kZ2Pi, &t2a) == 1) Store(origin, direc, ta, t2a, nt, t1, t2, uv);
    return;
  }
  if (ina && yxccRn(angle(ta), tss, tee, kZ2Pi, &t2a) == 1) {
    Store(origin, direc, ta, t2a, nt, t1, t2, uv);
  }
  if (inb && yxccRn(angle(tb), tss, tee, kZ2Pi, &t2a) == 1) {
    Store(origin, direc, tb, t2a, nt, t1, t2, uv);
  }
}

}  // namespace

int yxccRn(double t, double ts, double te, double period, double* t_out) {
  if (yxccSnapping()) {
    BdgSnpLin("enter  yxccRn");
    BdgSnpVal("t", "%E", t);
  }
  if (t < ts) {
    const double k = std::trunc((te - t) / period);
    *t_out = t + k * period;
    return *t_out >= ts ? 1 : 0;
  }
  if (t > te) {
    const double k = std::trunc((t - ts) / period);
    *t_out = t - k * period;
    return *t_out <= te ? 1 : 0;
  }
  *t_out = t;
  return 1;
}

int yxccR11(double origin[2], double direc[2], double lb, double ub, double org[2],
            double drc[2], double ts, double te, double ptol, int* nt, double t1[],
            double t2[], double uv[]) {
  const bool snap = yxccSnapping();
  if (snap) BdgSnpLin("enter : yxccR11");
  *nt = 0;
  const double d[2] = {org[0] - origin[0], org[1] - origin[1]};
  const double dorg = Cross2(direc, d);
  const double ddrc = Cross2(direc, drc);
  const double ds = (ts - ptol) * ddrc + dorg;
  const double de = (te + ptol) * ddrc + dorg;
  if (snap) {
    BdgSnpVal("dorg", "%E", dorg);
    BdgSnpVal("ddrc", "%E", ddrc);
    BdgSnpVal("ds", "%E", ds);
    BdgSnpVal("de", "%E", de);
  }
  if ((ds > 0.0 && de < 0.0) || (ds < 0.0 && de > 0.0)) {
    const double tt2 = -dorg / ddrc;
    const double porg = zqDotXY(direc, d);
    const double pdrc = zqDotXY(direc, drc);
    const double tt1 = pdrc * tt2 + porg;
    if (snap) {
      BdgSnpVal("tt1", "%E", tt1);
      BdgSnpVal("tt2", "%E", tt2);
    }
    if (tt1 >= lb - ptol && tt1 <= ub + ptol) Store(origin, direc, tt1, tt2, nt, t1, t2, uv);
  }
  if (snap) BdgSnpLin("exit  : yxccR11");
  return 0;
}

int yxccR12(double origin[2], double direc[2], double lb, double ub, double center[2],
            double radius, double x[2], double y[2], double ts, double te, double ptol,
            int* nt, double t1[], double t2[], double uv[]) {
  const bool snap = yxccSnapping();
  if (snap) BdgSnpLin("enter : yxccR12");
  *nt = 0;
  const double diff[2] = {center[0] - origin[0], center[1] - origin[1]};
  const double dev = direc[1] * diff[0] - direc[0] * diff[1];
  if (snap) BdgSnpVal("dev", "%E", dev);
  if (std::fabs(dev) <= radius) {
    const double length = zqDotXY(direc, diff);
    const double width = std::sqrt(radius * radius - dev * dev);
    const double t1a = length - width, t1b = length + width;
    if (snap) {
      BdgSnpVal("length", "%E", length);
      BdgSnpVal("width", "%E", width);
      BdgSnpVal("t1a", "%E", t1a);
      BdgSnpVal("t1b", "%E", t1b);
    }
    auto angle = [&](double t) {
      const double rel[2] = {t * direc[0] - diff[0], t * direc[1] - diff[1]};
      return std::atan2(zqDotXY(y, rel), zqDotXY(x, rel));
    };
    StoreConic(origin, direc, lb, ub, ts, te, ptol, radius <= std::fabs(dev), t1a, t1b, angle,
               nt, t1, t2, uv);
  }
  if (snap) BdgSnpLin("exit  : yxccR12");
  return 0;
}

int yxccR13(double origin[2], double direc[2], double lb, double ub, double center[2],
            double a, double b, double x[2], double y[2], double ts, double te, double ptol,
            int* nt, double t1[], double t2[], double uv[]) {
  const bool snap = yxccSnapping();
  if (snap) BdgSnpLin("enter : yxccR13");
  *nt = 0;
  const double diff[2] = {center[0] - origin[0], center[1] - origin[1]};
  const double dev = direc[1] * diff[0] - direc[0] * diff[1];
  const double xdev = Cross2(direc, x), ydev = Cross2(direc, y);
  const double ax = xdev * a, by = ydev * b;
  const double rdev = std::sqrt(ax * ax + by * by);
  if (snap) {
    BdgSnpVal("dev", "%E", dev);
    BdgSnpVal("rdev", "%E", rdev);
  }
  if (std::fabs(dev) <= rdev && rdev > 0.0) {
    const double len = zqDotXY(direc, diff);
    const double xlen = zqDotXY(direc, x), ylen = zqDotXY(direc, y);
    const double rlen = std::fabs(xlen * by * a - ylen * ax * b) / rdev;
    const double rate = dev / rdev;
    const double t1z = ((xlen * ax * a + ylen * by * b) / rdev) * rate + len;
    const double factor = std::sqrt(1.0 - rate * rate);
    const double t1a = t1z - factor * rlen, t1b = t1z + factor * rlen;
    if (snap) {
      BdgSnpVal("t1a", "%E", t1a);
      BdgSnpVal("t1b", "%E", t1b);
    }
    auto angle = [&](double t) {
      const double rel[2] = {t * direc[0] - diff[0], t * direc[1] - diff[1]};
      return std::atan2(zqDotXY(y, rel) / b, zqDotXY(x, rel) / a);
    };
    StoreConic(origin, direc, lb, ub, ts, te, ptol, rdev <= std::fabs(dev), t1a, t1b, angle,
               nt, t1, t2, uv);
  }
  if (snap) BdgSnpLin("exit  : yxccR13");
  return 0;
}

int yxcc00P1(double origin[2], double direc[2], double ts, double te, YCrv* curve, int max_num,
             double ptol, int* nt, double t1[], double t2[], double uv[]) {
  BDG_TRACE(65800, "yxcc00P1");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("origin", "%E", origin, 2, 2);
    Bdgsnp("direc", "%E", direc, 2, 2);
    BdgSnpVal("ts", "%E", ts);
    BdgSnpVal("te", "%E", te);
    WmSnpCrv(bdg_trc.id(), "curve", curve);
    BdgSnpVal("max_num", "%d", max_num);
    BdgSnpVal("ptol", "%E", ptol);
  }
  auto fail = [&](const char* msg, int status) {
    if (snap) {
      BdgSnpLin(msg);
      BdgSnpVal("kekka", "%d", status);
    }
    BdgErrSts(status);
    return status;
  };
  if (ptol < 0.0) return fail("許容誤差が負である。", -1);
  const YBcrv* b = curve != nullptr ? curve->bcrv_p : nullptr;
  if (b == nullptr || b->dim != 2) return fail("線の次元が２でない", -2);
  double cs = 0.0, ce = 0.0;
  const int bst = yicv03(curve, &cs, &ce);
  if (bst < 0) return fail("下位ルーチンでエラーが検出された", -30);
  if (bst == 1 || bst == 3) ce = 1.0e50;
  if (bst == 2 || bst == 3) cs = -1.0e50;
  *nt = 0;

  int status = 0;
  // The closed-form workers write up to two crossings; they work into local
  // slots so that no more than max_num reach the caller's arrays.
  double lt1[2], lt2[2], luv[6];
  int lnt = 0;
  bool local = false;
  switch (b->ctyp) {
    case YBLINE: {
      const auto* a = static_cast<const YLinAtr*>(b->attribute_u);
      double pnt[2] = {a->pnt[0], a->pnt[1]}, drc[2] = {a->drc_vec[0], a->drc_vec[1]};
      yxccR11(origin, direc, ts, te, pnt, drc, cs, ce, ptol, &lnt, lt1, lt2, luv);
      local = true;
      break;
    }
    case YBCIRCLE: {
      const auto* a = static_cast<const YCirAtr*>(b->attribute_u);
      double c[2] = {a->center[0], a->center[1]}, x[2] = {a->base_x[0], a->base_x[1]},
             y[2] = {a->base_y[0], a->base_y[1]};
      yxccR12(origin, direc, ts, te, c, a->radius, x, y, cs, ce, ptol, &lnt, lt1, lt2, luv);
      local = true;
      break;
    }
    case YBELLIPS: {
      const auto* a = static_cast<const YElpAtr*>(b->attribute_u);
      double c[2] = {a->center[0], a->center[1]}, x[2] = {a->base_x[0], a->base_x[1]},
             y[2] = {a->base_y[0], a->base_y[1]};
      yxccR13(origin, direc, ts, te, c, a->lradius, a->sradius, x, y, cs, ce, ptol, &lnt, lt1,
              lt2, luv);
      local = true;
      break;
    }
    case YBFCRV: {
      const YCrvExp* e = b->crv_exp_p;
      if (max_num < 0) return fail("max_num が負である。", -3);
      if (max_num == 0) break;
      if (e == nullptr || e->rat == YRAT) {
        status = 1;
        break;
      }
      if (e->dim != 2) return fail("Bezier 線の次元が２でない", -2);
      if (e->m < 0 || e->m > 3) {
        status = 1;
        break;
      }
      yxccR14(origin, direc, ts, te, e->m, e->nsgm, e->bspl_ary_p->brk_p,
              e->bspl_ary_p->bspl_cp_p, e->form, cs, ce, max_num, ptol, nt, t1, t2, uv);
      break;
    }
    default:
      status = 1;
      break;
  }
  if (local) {
    for (int k = 0; k < lnt && k < max_num; ++k) {
      t1[k] = lt1[k];
      t2[k] = lt2[k];
      uv[3 * k] = luv[3 * k];
      uv[3 * k + 1] = luv[3 * k + 1];
      *nt = k + 1;
    }
  }
  if (snap) {
    BdgSnpVal("kekka", "%d", status);
    BdgSnpVal("nt", "%d", *nt);
    if (*nt > 0) {
      Bdgsnp("t1", "%E", t1, *nt, *nt);
      Bdgsnp("t2", "%E", t2, *nt, *nt);
      Bdgsnp("uv", "%E", uv, 3 * *nt, 3);
    }
  }
  return status;
}
