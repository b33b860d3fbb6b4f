// Vector, box and point-comparison operations under the names other kernel
// families call them by; each is the operation it forwards to.
#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

int zqVecAngle(int dim, const double* a, const double* b, double* angle) {
  return zqvt05(dim, a, b, angle);
}

int zqVecAngle2D(const double* a, const double* b, double* angle) { return zqvt12(a, b, angle); }

int zqVecAngle2Pi(const double* a, const double* b, const double* axis, double* angle) {
  return zqvt13(a, b, axis, angle);
}

int zqVecLen(int n, const double* v, double* len) { return zqvt06(n, v, len); }

int zkpb00(int n, const double* pts, double margin, double* box) {
  return zqBoxMargin(n, pts, margin, box);
}

int zwcchpcG0(double t1, const double* p1, double t2, const double* p2, double ptol,
              double dtol) {
  return zqPntPrmNear(t1, p1, t2, p2, ptol, dtol);
}
