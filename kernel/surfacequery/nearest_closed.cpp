// Nearest point on cylinders, cones and spheres in closed form: a solver
// per kind on a bare frame and two wrappers per kind that read the
// surface's attribute record and bring u into the range the caller wants.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/ynearsurf.h"

namespace {

// Coordinates of point in the frame (origin; x, y, z).
void Local(const double* point, const double* origin, const double* x, const double* y,
           const double* z, double* p) {
  const double d[3] = {point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]};
  p[0] = zqDot(3, d, x);
  p[1] = zqDot(3, d, y);
  p[2] = zqDot(3, d, z);
}

// Angle of (px, py) in [0, 2pi).
double Angle(double px, double py) {
  double u = std::atan2(py, px);
  if (u < 0.0) u += kZ2Pi;
  return u;
}

// u by whole turns into [0, 2pi] (global) or to within pi of the start s.
double FoldGlobal(double u) {
  double out = u;
  znpcRn(u, 0.0, kZ2Pi, kZ2Pi, &out);
  return out;
}
double FoldNear(double u, double s) {
  double out = u;
  znpcRn(u, s, s, kZ2Pi, &out);
  return out;
}

void SnapUv(const BdgTrcGuard& g, const double* uv) {
  if (g.snapping()) Bdgsnp("uv", "%f", uv, 2, 2);
}

}  // namespace

int ynpsR2(const double* point, const double* origin, const double* x, const double* y,
           const double* z, double r, const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_ynpsR2, "ynpsR2");
  (void)r;  // the foot does not depend on the radius
  double p[3];
  Local(point, origin, x, y, z, p);
  int status = 0;
  if (std::fabs(p[0]) + std::fabs(p[1]) < tol[0]) {
    uv[0] = 0.0;
    status = 1;
  } else {
    uv[0] = Angle(p[0], p[1]);
  }
  uv[1] = p[2];
  SnapUv(bdg_trc, uv);
  return status;
}

int ynpsR3(const double* point, const double* vertex, const double* x, const double* y,
           const double* z, double s, const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_ynpsR3, "ynpsR3");
  double p[3];
  Local(point, vertex, x, y, z, p);
  if (s > 0.0) p[2] = -p[2];
  const double ss = std::sqrt(s * s + 1.0);
  const double r = std::sqrt(p[0] * p[0] + p[1] * p[1]);
  if (bdg_trc.snapping()) {
    BdgSnpVal("ss", "%f", ss);
    BdgSnpVal("r", "%f", r);
  }
  int status = 0;
  if (tol[0] > r) {
    uv[0] = 0.0;
    uv[1] = p[2] / ss;
    status = 1;
  } else {
    uv[0] = Angle(p[0], p[1]);
    uv[1] = (p[2] - std::fabs(s) * r) / ss;
    // The meridian plane holds two generating lines through the apex; the
    // point is nearer the one whose foot lies farther from the apex.  The
    // other line runs at u + pi, where the point's radius counts negative.
    const double v2 = (p[2] + std::fabs(s) * r) / ss;
    if (std::fabs(v2) > std::fabs(uv[1])) {
      uv[0] = Angle(-p[0], -p[1]);
      uv[1] = v2;
    }
  }
  SnapUv(bdg_trc, uv);
  return status;
}

int ynpsR4(const double* point, const double* center, const double* x, const double* y,
           const double* z, const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_ynpsR4, "ynpsR4");
  double p[3];
  Local(point, center, x, y, z, p);
  const double d[3] = {point[0] - center[0], point[1] - center[1], point[2] - center[2]};
  const double rr = std::sqrt(zqDot(3, d, d));
  if (tol[0] > rr) {
    uv[0] = 0.0;
    uv[1] = 0.0;
    SnapUv(bdg_trc, uv);
    return 1;
  }
  uv[0] = std::fabs(p[0]) + std::fabs(p[1]) > 0.0 ? Angle(p[0], p[1]) : 0.0;
  const double c = p[2] / rr;
  uv[1] = c > 1.0 ? kZPi / 2.0 : (c < -1.0 ? -kZPi / 2.0 : std::asin(c));
  SnapUv(bdg_trc, uv);
  return 0;
}

int ynps10_02(const double* point, const YBsrf* bsrf, const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_ynps10_02, "ynps10_02");
  const auto* a = static_cast<const YCylAtr*>(bsrf->attribute_u);
  const int status = ynpsR2(point, a->center, a->base_x, a->base_y, a->base_z, a->radius, tol, uv);
  uv[0] = FoldGlobal(uv[0]);
  SnapUv(bdg_trc, uv);
  return status;
}

int ynps11_02(const double* point, const YBsrf* bsrf, const double* iuv, const double* tol,
              double* uv) {
  BDG_TRACE(BDG_ID_ynps11_02, "ynps11_02");
  const auto* a = static_cast<const YCylAtr*>(bsrf->attribute_u);
  const int status = ynpsR2(point, a->center, a->base_x, a->base_y, a->base_z, a->radius, tol, uv);
  uv[0] = status == 1 ? iuv[0] : FoldNear(uv[0], iuv[0]);
  SnapUv(bdg_trc, uv);
  return status;
}

namespace {

// The cone solver on the cone's frame, v turned into the height of the
// foot along base_z from the center.
int Cone(const double* point, const YCneAtr* a, const double* tol, double* uv) {
  const double vertex[3] = {a->center[0] + a->pos * a->base_z[0],
                            a->center[1] + a->pos * a->base_z[1],
                            a->center[2] + a->pos * a->base_z[2]};
  const double s = -a->radius / a->pos;
  const int status = ynpsR3(point, vertex, a->base_x, a->base_y, a->base_z, s, tol, uv);
  const double k = 1.0 / std::sqrt(s * s + 1.0);
  uv[1] = a->pos > 0.0 ? a->pos + k * uv[1] : a->pos - k * uv[1];
  return status;
}

}  // namespace

int ynps10_03(const double* point, const YBsrf* bsrf, const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_ynps10_03, "ynps10_03");
  const int status = Cone(point, static_cast<const YCneAtr*>(bsrf->attribute_u), tol, uv);
  uv[0] = FoldGlobal(uv[0]);
  SnapUv(bdg_trc, uv);
  return status;
}

int ynps11_03(const double* point, const YBsrf* bsrf, const double* iuv, const double* tol,
              double* uv) {
  BDG_TRACE(BDG_ID_ynps11_03, "ynps11_03");
  const int status = Cone(point, static_cast<const YCneAtr*>(bsrf->attribute_u), tol, uv);
  uv[0] = status == 1 ? iuv[0] : FoldNear(uv[0], iuv[0]);
  SnapUv(bdg_trc, uv);
  return status;
}

int ynps10_04(const double* point, const YBsrf* bsrf, const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_ynps10_04, "ynps10_04");
  const auto* a = static_cast<const YSphAtr*>(bsrf->attribute_u);
  int status = ynpsR4(point, a->center, a->base_x, a->base_y, a->base_z, tol, uv);
  if (status == 1) status = 3;
  uv[0] = FoldGlobal(uv[0]);
  SnapUv(bdg_trc, uv);
  return status;
}

int ynps11_04(const double* point, const YBsrf* bsrf, const double* iuv, const double* tol,
              double* uv) {
  BDG_TRACE(BDG_ID_ynps11_04, "ynps11_04");
  const auto* a = static_cast<const YSphAtr*>(bsrf->attribute_u);
  const int status = ynpsR4(point, a->center, a->base_x, a->base_y, a->base_z, tol, uv);
  if (status == 1) {
    uv[0] = iuv[0];
    uv[1] = iuv[1];
    SnapUv(bdg_trc, uv);
    return 3;
  }
  uv[0] = FoldNear(uv[0], iuv[0]);
  SnapUv(bdg_trc, uv);
  return status;
}
