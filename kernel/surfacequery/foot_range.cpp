// Perpendicular foot on a base surface from a start, within a uv range:
// closed forms for planes, cylinders, cones and spheres, the profile foot
// or a Newton iteration for the other kinds, then the choice of one
// candidate near the start.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/ynearsurf.h"

namespace {

void Local(const double* point, const double* o, const double* x, const double* y,
           const double* z, double* p) {
  const double d[3] = {point[0] - o[0], point[1] - o[1], point[2] - o[2]};
  p[0] = zqDot(3, d, x);
  p[1] = zqDot(3, d, y);
  p[2] = zqDot(3, d, z);
}

// A callee's status -1 to -8 as -30; lower ones pass.
int Map(int st) { return st >= -8 ? -30 : st; }

int Plane(bool snap, const double* point, const YBsrf* bsrf, double* cand) {
  const auto* a = static_cast<const YPlnAtr*>(bsrf->attribute_u);
  const double t[2] = {1.0e-10, 1.0e-10};
  if (yhpsR1(point, a->pnt, a->base_x, a->base_y, t, cand) == 1)
    return BdgFail(snap, "ｘ軸とｙ軸が縮退している", -1);
  return 0;
}

int Cylinder(const double* point, const YBsrf* bsrf, const double* init_uv, const double* tol,
             double* cand, int* n) {
  const auto* a = static_cast<const YCylAtr*>(bsrf->attribute_u);
  if (yhpsR2(point, a->center, a->base_x, a->base_y, a->base_z, a->radius, tol, cand) == 0) {
    *n = 2;
    return 0;
  }
  *n = 1;
  cand[0] = init_uv[0];
  return 2;
}

int Cone(const double* point, const YBsrf* bsrf, const double* init_uv, const double* tol,
         double* cand, int* n) {
  const auto* a = static_cast<const YCneAtr*>(bsrf->attribute_u);
  const double vertex[3] = {a->center[0] + a->pos * a->base_z[0],
                            a->center[1] + a->pos * a->base_z[1],
                            a->center[2] + a->pos * a->base_z[2]};
  const int st = yhpsR3(point, vertex, a->base_x, a->base_y, a->base_z, -a->radius / a->pos,
                        tol, cand);
  cand[1] += a->pos;
  if (st == 0) {
    cand[3] += a->pos;
    *n = 2;
    return 0;
  }
  *n = 1;
  cand[0] = init_uv[0];
  return 2;
}

int Sphere(const double* point, const YBsrf* bsrf, const double* init_uv, const double* tol,
           double* cand, int* n) {
  const auto* a = static_cast<const YSphAtr*>(bsrf->attribute_u);
  if (yhpsR4(point, a->center, a->base_x, a->base_y, a->base_z, tol, cand) == 0) {
    *n = 2;
    return 0;
  }
  *n = 1;
  cand[0] = init_uv[0];
  cand[1] = init_uv[1];
  return 3;
}

// Newton iteration on F = |S - point|^2 / 2 from init_uv inside range.
int Newton(bool snap, const double* point, const YBsrf* bsrf, const double* init_uv,
           const double* range, double* uv) {
  YvfsPktTbl* tbl = nullptr;
  if (bsrf->styp == YBFSRF) {
    const YSrfExp* e = bsrf->srf_exp_p;
    if (e->mu == e->unimltu && e->mv == e->unimltv && e->ratu == YNRAT && e->ratv == YNRAT &&
        e->mu >= 4 && e->mu <= 30 && e->mv >= 4 && e->mv <= 30) {
      if (yvfsD0(3, e->mu, e->mv, 4, &tbl) != 0) return -30;
    }
  }
  uv[0] = init_uv[0];
  uv[1] = init_uv[1];
  const double lb[2] = {range[0], range[1]}, ub[2] = {range[2], range[3]};
  double fold = 1.0e50, step = 0.5;
  int status = 1;
  for (int count = 0; count < 50; ++count) {
    double val[18], nrm[3];
    const int ev = tbl != nullptr ? yvfsD3(bsrf, tbl, uv, 2, val, nrm)
                                  : yvsf00(bsrf, uv, 2, val, nrm);
    if (ev < 0) {
      status = Map(ev);
      break;
    }
    const double diff[3] = {val[0] - point[0], val[1] - point[1], val[2] - point[2]};
    const double fu = zqDot(3, val + 3, diff), fv = zqDot(3, val + 6, diff);
    const double f = std::fabs(fu) + std::fabs(fv);
    if (ev == 3) {
      status = f < 1.0e-10 ? 0 : 1;
      break;
    }
    const double suu = zqDot(3, val + 3, val + 3), suv = zqDot(3, val + 3, val + 6);
    const double svv = zqDot(3, val + 6, val + 6);
    const double fuu = zqDot(3, val + 9, diff) + suu, fuv = zqDot(3, val + 12, diff) + suv;
    const double fvu = fuv, fvv = zqDot(3, val + 15, diff) + svv;
    const double q = fuu * fvv - fuv * fvu;
    if (snap) {
      Bdgsnp("uv", "%f", uv, 2, 2);
      BdgSnpVal("f", "%e", f);
      BdgSnpVal("q", "%e", q);
    }
    if (f < 1.0e-6 && (fold <= f || fold < 1.0e-6)) {
      if (std::fabs(q) >= 1.0e-10) status = 0;
      else status = std::fabs(fuu) + std::fabs(fuv) + std::fabs(fvu) + std::fabs(fvv) < 1.0e-8 ? 3 : 2;
      break;
    }
    if (std::fabs(q) < 1.0e-10) {
      if (snap) BdgSnpLin("matrix singular : 反復継続不能");
      status = 1;
      break;
    }
    const double duv[2] = {(fuv * fv - fu * fvv) / q, (fu * fvu - fuu * fv) / q};
    if (f > fold) step *= 0.5;
    const double prev[2] = {uv[0], uv[1]};
    uv[0] += step * duv[0];
    uv[1] += step * duv[1];
    bool out = false;
    for (int i = 0; i < 2 && !out; ++i) {
      if (uv[i] < lb[i] || uv[i] > ub[i]) {
        if (!(lb[i] < prev[i] && prev[i] < ub[i]) && count > 0) {
          out = true;
        } else {
          uv[i] = uv[i] < lb[i] ? lb[i] : ub[i];
        }
      }
    }
    if (out) {
      status = 1;
      break;
    }
    fold = f;
  }
  if (tbl != nullptr && yvfsD2(tbl) != 0) status = -30;
  return status;
}

int Revolution(bool snap, const double* point, const YBsrf* bsrf, const double* init_uv,
               int range_flag, const double* range, const double* tol, double* cand) {
  const auto* a = static_cast<const YRvlAtr*>(bsrf->attribute_u);
  const double p[3] = {point[0] - a->pnt[0], point[1] - a->pnt[1], point[2] - a->pnt[2]};
  const double z = zqDot(3, p, a->rev_vec);
  if (tol[0] * tol[0] > zqDot(3, p, p) - z * z) {
    const double vr[2] = {range[1], range[3]};
    double hp[3], t = 0.0, hd = 0.0;
    int hio = 0;
    const int st = yhpc11(3, point, a->crv_p->bcrv_p, init_uv[1], range_flag, vr, tol, hp, &t,
                          &hd, &hio);
    if (st < 0) return BdgFail(snap, "yhpc11 でエラー", Map(st));
    if (st == 1) return 1;
    cand[0] = init_uv[0];
    cand[1] = t;
    return 2;
  }
  const int st = Newton(snap, point, bsrf, init_uv, range, cand);
  if (st < 0) return BdgFail(snap, "yhps11_06 でエラー", Map(st));
  return st;
}

// Keeps the candidate valid in range nearest to iuv first; *n the count.
void Choose(int styp, const double* iuv, const double* range, int* n, double* cand) {
  int valid[2] = {0, 0};
  int nv = 0;
  for (int i = 0; i < *n; ++i) {
    double* c = cand + 2 * i;
    if (styp == YBCYLINDER || styp == YBCONE || styp == YBSPHERE) {
      const double s = iuv[0];
      while (c[0] < s - kZPi) c[0] += kZ2Pi;
      while (c[0] > s + kZPi) c[0] -= kZ2Pi;
      while (c[0] < range[0]) c[0] += kZ2Pi;
      while (c[0] > range[2]) c[0] -= kZ2Pi;
    }
    valid[i] = range[0] <= c[0] && c[0] <= range[2] && range[1] <= c[1] && c[1] <= range[3];
    nv += valid[i];
  }
  if (*n == 2) {
    if (!valid[0]) {
      cand[0] = cand[2];
      cand[1] = cand[3];
    } else if (valid[1]) {
      const double d0 = std::hypot(cand[0] - iuv[0], cand[1] - iuv[1]);
      const double d1 = std::hypot(cand[2] - iuv[0], cand[3] - iuv[1]);
      if (d1 < d0) {
        cand[0] = cand[2];
        cand[1] = cand[3];
      }
      nv = 1;
    }
  }
  *n = nv;
}

}  // namespace

int yhpsR2(const double* point, const double* origin, const double* x, const double* y,
           const double* z, double r, const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_yhpsR2, "yhpsR2");
  (void)r;
  double p[3];
  Local(point, origin, x, y, z, p);
  uv[1] = uv[3] = p[2];
  if (std::fabs(p[0]) + std::fabs(p[1]) >= tol[0]) {
    uv[0] = std::atan2(p[1], p[0]);
    uv[2] = uv[0] + kZPi;
    return 0;
  }
  uv[0] = uv[2] = 0.0;
  return 1;
}

int yhpsR3(const double* point, const double* vertex, const double* x, const double* y,
           const double* z, double s, const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_yhpsR3, "yhpsR3");
  double p[3];
  Local(point, vertex, x, y, z, p);
  const double r = std::sqrt(p[0] * p[0] + p[1] * p[1]);
  const double k = s * s + 1.0;
  if (r < tol[0]) {
    uv[0] = 0.0;
    uv[1] = (s * r + p[2]) / k;
    return 1;
  }
  const double u0 = std::atan2(p[1], p[0]);
  uv[0] = u0;
  uv[1] = (s * r + p[2]) / k;
  uv[2] = u0 + kZPi;
  uv[3] = (p[2] - s * r) / k;
  return 0;
}

int yhpsR4(const double* point, const double* center, const double* x, const double* y,
           const double* z, const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_yhpsR4, "yhpsR4");
  double p[3];
  Local(point, center, x, y, z, p);
  const double rho = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
  if (rho < tol[0]) return 1;
  double u = 0.0;
  if (std::fabs(p[0]) + std::fabs(p[1]) > 0.0) {
    u = std::atan2(p[1], p[0]);
    if (u < 0.0) u += kZ2Pi;
  }
  const double v = std::asin(std::fmax(-1.0, std::fmin(1.0, p[2] / rho)));
  uv[0] = u;
  uv[1] = v;
  uv[2] = u >= kZPi ? u - kZPi : u + kZPi;
  uv[3] = -v;
  return 0;
}

int yhps11(const double* point, const YBsrf* bsrf, const double* iuv, int range_flag,
           const double* range_uv, const double* tol, double* hpnt, double* huv,
           double* hdist, int* hio) {
  BDG_TRACE(BDG_ID_yhps11, "yhps11");
  const bool snap = bdg_trc.snapping();
  if (!(tol[0] > 0.0) || !(tol[1] > 0.0)) return BdgFail(snap, "tol の値が０以下である", -1);
  double range[4] = {-1.0e50, -1.0e50, 1.0e50, 1.0e50};
  double init_uv[2] = {iuv[0], iuv[1]};
  const int rflag = range_flag > 0 ? 1 : 0;
  if (rflag) {
    if (range_uv[2] < range_uv[0] || range_uv[1] > range_uv[3])
      return BdgFail(snap, "探索範囲の上下限が逆転している", -2);
    for (int k = 0; k < 4; ++k) range[k] = range_uv[k];
    for (int i = 0; i < 2; ++i)
      init_uv[i] = std::fmax(range[i], std::fmin(range[i + 2], iuv[i]));
  }
  double cand[4] = {0.0, 0.0, 0.0, 0.0};
  int n = 1;
  int st;
  switch (bsrf->styp) {
    case YBPLANE: st = Plane(snap, point, bsrf, cand); break;
    case YBCYLINDER: st = Cylinder(point, bsrf, init_uv, tol, cand, &n); break;
    case YBCONE: st = Cone(point, bsrf, init_uv, tol, cand, &n); break;
    case YBSPHERE: st = Sphere(point, bsrf, init_uv, tol, cand, &n); break;
    case YBREVOLUTION: st = Revolution(snap, point, bsrf, init_uv, rflag, range, tol, cand); break;
    case YBTABCYL:
    case YBFSRF: {
      st = Newton(snap, point, bsrf, init_uv, range, cand);
      if (st < 0) st = BdgFail(snap, "yhps11_06 でエラー", st);
      break;
    }
    default:
      return BdgFail(snap, "まだサポートしていない型の面です。", -50);
  }
  if (st < 0) return BdgFail(snap, "下位のルーチンでエラー", st == -10 ? -10 : -30);
  Choose(bsrf->styp, iuv, range, &n, cand);
  if (n == 0) return 1;
  double val[3], nrm[3];
  int est = yvsf00(bsrf, cand, 0, val, nrm);
  if (est < 0) return BdgFail(snap, "yvsf00 でエラー", est == -10 ? -10 : -30);
  int flags[2] = {0, 0};
  double prmo[2];
  est = yibs06(bsrf, cand, flags, prmo);
  if (est < 0) return BdgFail(snap, "yibs06 でエラー", est == -10 ? -10 : -30);
  huv[0] = cand[0];
  huv[1] = cand[1];
  hpnt[0] = val[0];
  hpnt[1] = val[1];
  hpnt[2] = val[2];
  znpp00(3, point, hpnt, hdist);
  *hio = flags[0] || flags[1] ? 1 : 0;
  if (snap) {
    Bdgsnp("hpnt", "%f", hpnt, 3, 3);
    Bdgsnp("huv", "%f", huv, 2, 2);
  }
  return st;
}
