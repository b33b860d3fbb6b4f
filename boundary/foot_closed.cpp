// Closed-form feet of a point on planes, cylinders, cones and spheres: each
// search turns the point into one or two candidate parameter points and
// hands them to the registration. A point on the axis of a cylinder or cone,
// or at the centre of a sphere, has a whole circle or sphere of feet; one
// is chosen on the trimming boundary or near the start point.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "boundary/foot_internal.h"
#include "boundary/nsbnd.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/surfacequery/ynearsurf.h"

using bndfoot::Fail;

namespace {


// Coordinates of point - o in the frame (bx, by, bz).
void Frame(const double* point, const double* o, const double* bx, const double* by,
           const double* bz, double* a, double* b, double* h) {
  const double d[3] = {point[0] - o[0], point[1] - o[1], point[2] - o[2]};
  *a = zqDot(3, d, bx);
  *b = zqDot(3, d, by);
  *h = zqDot(3, d, bz);
}

// The angle of the start point about the axis through o, or 0.
double StartAngle(int ip_flag, const double* ip, const double* o, const double* bx,
                  const double* by, const double* bz) {
  if (ip_flag != 1) return 0.0;
  double a = 0.0, b = 0.0, h = 0.0;
  Frame(ip, o, bx, by, bz, &a, &b, &h);
  return std::fabs(a) + std::fabs(b) != 0.0 ? std::atan2(b, a) : 0.0;
}

// Registers the near and then (when the list is not full) the far
// candidate; far_v, when given, fixes the far candidate's v just before.
int RegisterPair(bool snap, double uv[2][2], YSrf* surface, int ip_flag, const double* ip,
                 const double* tol, int max_num, YHead* list, const char* near_msg,
                 const char* far_msg) {
  int st = NSbndyhpsP4(uv[0], surface, ip_flag, ip, tol, max_num, list);
  if (st < 0) return Fail(snap, near_msg, st);
  if (st == 1) return 0;
  st = NSbndyhpsP4(uv[1], surface, ip_flag, ip, tol, max_num, list);
  if (st < 0) return Fail(snap, far_msg, st);
  return 0;
}

}  // namespace

int NSbndyhpsR1(const double* point, const double* o, const double* x, const double* y,
                const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_NSbndyhpsR1, "NSbndyhpsR1");
  const double c = zqDot(3, x, y);
  const double den = 1.0 - c * c;
  if (den < tol[1]) {
    if (bdg_trc.snapping()) BdgSnpLin("ｘ軸とｙ軸の内積が１か－１である。");
    return 1;
  }
  const double d[3] = {point[0] - o[0], point[1] - o[1], point[2] - o[2]};
  const double a = zqDot(3, d, x), b = zqDot(3, d, y);
  uv[0] = (a - b * c) / den;
  uv[1] = (b - a * c) / den;
  return 0;
}

int NSbndyhpsR2(const double* point, const double* c, const double* bx, const double* by,
                const double* bz, double /*radius*/, const double* tol, double uv[2][2]) {
  BDG_TRACE(BDG_ID_NSbndyhpsR2, "NSbndyhpsR2");
  double a = 0.0, b = 0.0, h = 0.0;
  Frame(point, c, bx, by, bz, &a, &b, &h);
  uv[0][1] = uv[1][1] = h;
  if (std::fabs(a) + std::fabs(b) >= tol[0]) {
    uv[0][0] = std::atan2(b, a);
    uv[1][0] = uv[0][0] + kZPi;
    return 0;
  }
  uv[0][0] = uv[1][0] = 0.0;
  return 1;
}

int NSbndyhpsR3(const double* point, const double* q, const double* bx, const double* by,
                const double* bz, double slope, const double* tol, double uv[2][2]) {
  BDG_TRACE(BDG_ID_NSbndyhpsR3, "NSbndyhpsR3");
  double a = 0.0, b = 0.0, h = 0.0;
  Frame(point, q, bx, by, bz, &a, &b, &h);
  const double rho = std::sqrt(a * a + b * b);
  const double den = slope * slope + 1.0;
  uv[0][1] = (rho * slope + h) / den;
  if (rho >= tol[0]) {
    uv[0][0] = std::atan2(b, a);
    uv[1][0] = uv[0][0] + kZPi;
    uv[1][1] = (h - rho * slope) / den;
    return 0;
  }
  uv[0][0] = 0.0;
  return 1;
}

int NSbndyhpsR4(const double* point, const double* c, const double* bx, const double* by,
                const double* bz, const double* tol, double uv[2][2]) {
  BDG_TRACE(BDG_ID_NSbndyhpsR4, "NSbndyhpsR4");
  const double d[3] = {point[0] - c[0], point[1] - c[1], point[2] - c[2]};
  const double L = std::sqrt(zqDot(3, d, d));
  if (L < tol[0]) return 1;
  double a = 0.0, b = 0.0, h = 0.0;
  Frame(point, c, bx, by, bz, &a, &b, &h);
  double u = std::fabs(a) + std::fabs(b) != 0.0 ? std::atan2(b, a) : 0.0;
  if (u < 0.0) u += 2.0 * kZPi;
  // h / L can pass 1 by rounding on the axis.
  const double s = std::fmax(-1.0, std::fmin(1.0, h / L));
  uv[0][0] = u;
  uv[0][1] = std::asin(s);
  uv[1][0] = u >= kZPi ? u - kZPi : u + kZPi;
  uv[1][1] = -uv[0][1];
  return 0;
}

int NSbndyhpsP11(const double* point, const double* o, const double* x, const double* y,
                 YSrf* surface, int ip_flag, const double* ip, const double* tol, int max_num,
                 YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhpsP11, "NSbndyhpsP11");
  const bool snap = bdg_trc.snapping();
  double uv[2];
  if (NSbndyhpsR1(point, o, x, y, tol, uv) == 1) return BdgFail(snap, "ｘ軸とｙ軸が縮退している", -1);
  const int st = NSbndyhpsP4(uv, surface, ip_flag, ip, tol, max_num, list);
  if (st < 0) return Fail(snap, "NSbndyhpsP4 でエラー", st);
  return 0;
}

int NSbndyhpsP12(const double* point, const double* c, const double* bx, const double* by,
                 const double* bz, double radius, YSrf* surface, int ip_flag, const double* ip,
                 const double* tol, int max_num, YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhpsP12, "NSbndyhpsP12");
  const bool snap = bdg_trc.snapping();
  double uv[2][2];
  if (NSbndyhpsR2(point, c, bx, by, bz, radius, tol, uv) == 0) {
    return RegisterPair(snap, uv, surface, ip_flag, ip, tol, max_num, list,
                        "NSbndyhpsP4 でエラー －－ ２", "NSbndyhpsP4 でエラー －－ ３");
  }
  int st = NSbndyhpsQ1(surface, ip_flag, StartAngle(ip_flag, ip, c, bx, by, bz), tol, uv[0]);
  if (st < 0) return Fail(snap, "NSbndyhpsQ1 でエラー", st);
  st = NSbndyhpsP4(uv[0], surface, ip_flag, ip, tol, max_num, list);
  if (st < 0) return Fail(snap, "NSbndyhpsP4 でエラー －－ １", st);
  return 0;
}

int NSbndyhpsP13(const double* point, const double* q, const double* bx, const double* by,
                 const double* bz, double slope, double scale, double offset, YSrf* surface,
                 int ip_flag, const double* ip, const double* tol, int max_num, YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhpsP13, "NSbndyhpsP13");
  const bool snap = bdg_trc.snapping();
  double uv[2][2];
  const int r = NSbndyhpsR3(point, q, bx, by, bz, slope, tol, uv);
  // Axial distances become distances along the generator, then surface v.
  const double along = std::sqrt(slope * slope + 1.0);
  const YBsrf* bs = surface->bsrf_p;
  const bool left = bs->styp == YBREVOLUTION &&
                    static_cast<const YRvlAtr*>(bs->attribute_u)->rlflag == YLEFT;
  for (int k = 0; k < (r == 0 ? 2 : 1); ++k) {
    uv[k][1] = uv[k][1] * along * scale + offset;
    if (left) uv[k][0] = -uv[k][0];
  }
  if (r == 0) {
    return RegisterPair(snap, uv, surface, ip_flag, ip, tol, max_num, list,
                        "NSbndyhpsP4 でエラー", "NSbndyhpsP4 でエラー");
  }
  int st = NSbndyhpsQ1(surface, ip_flag, StartAngle(ip_flag, ip, q, bx, by, bz), tol, uv[0]);
  if (st < 0) return Fail(snap, "NSbndyhpsQ1 でエラー", st);
  st = NSbndyhpsP4(uv[0], surface, ip_flag, ip, tol, max_num, list);
  if (st < 0) return Fail(snap, "NSbndyhpsP4 でエラー", st);
  return 0;
}

int NSbndyhpsP14(const double* point, const double* c, const double* bx, const double* by,
                 const double* bz, YSrf* surface, int ip_flag, const double* ip,
                 const double* tol, int max_num, YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhpsP14, "NSbndyhpsP14");
  const bool snap = bdg_trc.snapping();
  double uv[2][2];
  if (NSbndyhpsR4(point, c, bx, by, bz, tol, uv) == 0) {
    return RegisterPair(snap, uv, surface, ip_flag, ip, tol, max_num, list,
                        "NSbndyhpsP4 でエラー", "NSbndyhpsP4 でエラー");
  }
  int st = NSbndyhpsQ2(surface, ip_flag, ip, tol, uv[0]);
  if (st < 0) return Fail(snap, "NSbndyhpsQ2 でエラー", st);
  st = NSbndyhpsP4(uv[0], surface, ip_flag, ip, tol, max_num, list);
  if (st < 0) return Fail(snap, "NSbndyhpsP4 でエラー", st);
  return 0;
}

int NSbndyhpsQ1(YSrf* surface, int ip_flag, double angle, const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_NSbndyhpsQ1, "NSbndyhpsQ1");
  const bool snap = bdg_trc.snapping();
  if (ip_flag == 1) {
    uv[0] = angle;
    const int r = NSbndykio00P0(surface, uv, tol, nullptr);
    if (r < 0) return Fail(snap, "NSbndykio00P0 でエラー", r);
    if (r == 3) return Fail(snap, "NSbndykio00P0 で判定に失敗", -30);
    if (r == 0 || r == 1) return r;
  }
  // Along the iso line v = const: the crossings with the trimming curves.
  uv[0] = 0.0;
  double best = 1.0e50;
  const double dir[2] = {1.0, 0.0};
  YCbnd* loop = surface->cbnd_p;
  for (int l = 0; loop != nullptr && l < surface->n_bnd; ++l, loop = loop->next_p) {
    YSgm* sg = loop->sgm_p;
    if (sg == nullptr || sg->seg_type != YCRVSEG) continue;
    for (int k = 0; k < loop->n_sgm; ++k, sg = sg->next_p) {
      if (sg->seg_type != YCRVSEG) continue;
      const double origin[2] = {uv[0], uv[1]};
      int nt = 0;
      double t1[100], t2[100], pnt[300];
      const int st = NSbndyxcc00P1(origin, dir, -1.0e10, 1.0e10, sg->prm_crv_p, 100, 0.0, &nt,
                                   t1, t2, pnt);
      if (st < 0) return Fail(snap, "NSbndyxcc00P1 でエラー", st);
      for (int i = 0; i < nt; ++i) {
        const double u = origin[0] + t1[i] * dir[0];
        if (ip_flag == 0) {
          uv[0] = u;
          return 0;
        }
        double f = u;
        while (f < 0.0) f += 2.0 * kZPi;
        while (f > 2.0 * kZPi) f -= 2.0 * kZPi;
        if (std::fabs(f - angle) < std::fabs(best - angle)) best = f;
      }
    }
  }
  uv[0] = best < 1.0e50 ? best : 0.0;
  return 0;
}

int NSbndyhpsQ2(YSrf* surface, int ip_flag, const double* ip, const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_NSbndyhpsQ2, "NSbndyhpsQ2");
  const bool snap = bdg_trc.snapping();
  if (ip_flag == 1) {
    double dist = 0.0;
    int status = 0;
    YHead* head = nullptr;
    const int st = ynps00(ip, surface, tol, &dist, &status, &head);
    if (st < 0) {
      if (head != nullptr) WmFreeCn(head);
      return Fail(snap, "ynps00 でエラー", st);
    }
    const YPsData* d = head != nullptr ? bndfoot::FirstFoot(head) : nullptr;
    uv[0] = d != nullptr ? d->uv[0] : 0.0;
    uv[1] = d != nullptr ? d->uv[1] : 0.0;
    if (head != nullptr) WmFreeCn(head);
    return 0;
  }
  uv[0] = uv[1] = 0.0;
  if (surface->cbnd_p == nullptr || surface->n_bnd == 0) return 0;
  const YSgm* sg = surface->cbnd_p->sgm_p;
  if (sg->seg_type == YPNTSEG) {
    uv[0] = sg->uv_p->x;
    uv[1] = sg->uv_p->y;
    return 0;
  }
  double ts = 0.0, te = 0.0;
  const int st = yicv07(sg->prm_crv_p, &ts, &te);
  if (st > 0) return BdgFail(snap, "境界が有限でない", -30);
  if (st < 0) return Fail(snap, "yicv07 でエラー ", st);
  double val[3];
  if (yvcv00(sg->prm_crv_p->bcrv_p, ts, 0, val) != 0) return Fail(snap, "yvcv00 でエラー", -30);
  uv[0] = val[0];
  uv[1] = val[1];
  return 0;
}
