// The two points where a 2D line meets the edge lines of a box.
#include "base/bdg.h"
#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"

namespace {

void SnapBoxLine(bool snap, const char* label, const double* v, int n) {
  if (snap) Bdgsnp(label, "%E", v, n, n);
}

}  // namespace

int zwkblJ2(int dim, const double* lin_pnt, const double* lin_dir, const double* box,
            double told, double tola, double* pnt1, double* prm1, double* pnt2, double* prm2) {
  BDG_TRACE(63752, "zwkblJ2");
  (void)dim;
  const bool snap = bdg_trc.snapping();
  SnapBoxLine(snap, "zwkblJ2 : lin_pnt\t\t", lin_pnt, 3);
  SnapBoxLine(snap, "zwkblJ2 : lin_dir\t\t", lin_dir, 3);
  SnapBoxLine(snap, "zwkblJ2 : box\t\t", box, 6);
  geoZero(3, pnt1);
  geoZero(3, pnt2);
  *prm1 = 0.0;
  *prm2 = 0.0;
  if (told <= 0.0 || tola <= 0.0) return BdgFail(snap, "zwkblJ2 : tol error", -9);
  static const double kYAxis[3] = {0.0, 1.0, 0.0};
  enum { kCaseY, kCaseX, kOblique } kind;
  const int sy = zkvt00(2, lin_dir, kYAxis, tola);
  const int sx = sy == 0 ? 0 : zkvt02(2, lin_dir, kYAxis, tola);
  // A direction too short for an angle is bad input, and so is a tolerance
  // so wide that the chosen case would divide by a zero component.
  if ((sy != 0 && sy != 1) || (sx != 0 && sx != 1)) {
    return BdgFail(snap, "zwkblJ2 : lin_dir error", -9);
  }
  kind = sy == 0 ? kCaseY : (sx == 0 ? kCaseX : kOblique);
  const double px = lin_pnt[0], py = lin_pnt[1], dx = lin_dir[0], dy = lin_dir[1];
  if ((kind != kCaseX && dy == 0.0) || (kind != kCaseY && dx == 0.0)) {
    return BdgFail(snap, "zwkblJ2 : lin_dir error", -9);
  }
  double t[4];
  int n = 0;
  if (kind != kCaseX) {
    t[n++] = (box[1] - py) / dy;
    t[n++] = (box[4] - py) / dy;
  }
  if (kind != kCaseY) {
    t[n++] = (box[0] - px) / dx;
    t[n++] = (box[3] - px) / dx;
  }
  double P[4][2];
  for (int i = 0; i < n; ++i) {
    P[i][0] = px + t[i] * dx;
    P[i][1] = py + t[i] * dy;
  }
  int status = 0;
  if (kind == kCaseX) {
    if ((P[0][1] < box[1] && P[1][1] < box[1]) || (P[0][1] > box[4] && P[1][1] > box[4])) {
      status = 1;
    }
  } else if ((P[0][0] < box[0] && P[1][0] < box[0]) || (P[0][0] > box[3] && P[1][0] > box[3])) {
    status = 1;
  }
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (t[j] < t[i]) {
        const double w = t[i];
        t[i] = t[j];
        t[j] = w;
        for (int k = 0; k < 2; ++k) {
          const double c = P[i][k];
          P[i][k] = P[j][k];
          P[j][k] = c;
        }
      }
    }
  }
  const int last = kind == kOblique ? 3 : 1;
  pnt1[0] = P[0][0];
  pnt1[1] = P[0][1];
  *prm1 = t[0];
  pnt2[0] = P[last][0];
  pnt2[1] = P[last][1];
  *prm2 = t[last];
  if (snap) {
    SnapBoxLine(snap, "zwkblJ2 : pnt1\t\t", pnt1, 3);
    BdgSnpVal("zwkblJ2 : prm1\t\t", "%E", *prm1);
    SnapBoxLine(snap, "zwkblJ2 : pnt2\t\t", pnt2, 3);
    BdgSnpVal("zwkblJ2 : prm2\t\t", "%E", *prm2);
    BdgSnpVal("zwkblJ2 : status\t\t", "%d", status);
  }
  return status;
}
