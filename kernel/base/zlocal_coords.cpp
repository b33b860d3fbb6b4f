// Local parameters of a point with respect to the frame of a plane, a
// cylinder or a sphere: the inverses of their evaluators for a point on the
// surface. Traced; they always succeed.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

namespace {

// Angle of (b, a) in 0..2 pi.
double zwprTurn(double a, double b) {
  double u = std::atan2(a, b);
  if (u < 0.0) u += kZ2Pi;
  return u;
}

// Snaps the 3D inputs (labels and values, n of each) and the result uv.
void zwprSnap(int n, const char* const* labels, const double* const* vals, const double* uv) {
  for (int i = 0; i < n; ++i) Bdgsnp(labels[i], "%E", vals[i], 3, 3);
  Bdgsnp("uv", "%E", uv, 2, 2);
}

}  // namespace

int zwprcplG0(const double* pnt_xyz, const double* pntpl, const double* pl_xvec,
              const double* pl_yvec, double* uv) {
  BDG_TRACE(62139, "zwprcplG0");
  const double d[3] = {pnt_xyz[0] - pntpl[0], pnt_xyz[1] - pntpl[1], pnt_xyz[2] - pntpl[2]};
  uv[0] = zqDot(3, d, pl_xvec);
  uv[1] = zqDot(3, d, pl_yvec);
  if (bdg_trc.snapping()) {
    const char* const labels[] = {"pnt_xyz", "pntpl", "pl_xvec", "pl_yvec"};
    const double* const vals[] = {pnt_xyz, pntpl, pl_xvec, pl_yvec};
    zwprSnap(4, labels, vals, uv);
  }
  return 0;
}

int zwprccyG0(const double* pntcyl, const double* cpnt, const double* cl_xvec,
              const double* cl_yvec, const double* cl_zvec, double* uv) {
  BDG_TRACE(62140, "zwprccyG0");
  const double d[3] = {pntcyl[0] - cpnt[0], pntcyl[1] - cpnt[1], pntcyl[2] - cpnt[2]};
  const double a = zqDot(3, d, cl_yvec);
  const double b = zqDot(3, d, cl_xvec);
  uv[0] = (a == 0.0 && b == 0.0) ? 0.0 : zwprTurn(a, b);
  uv[1] = zqDot(3, d, cl_zvec);
  if (bdg_trc.snapping()) {
    const char* const labels[] = {"pntcyl", "cpnt", "cl_xvec", "cl_yvec", "cl_zvec"};
    const double* const vals[] = {pntcyl, cpnt, cl_xvec, cl_yvec, cl_zvec};
    zwprSnap(5, labels, vals, uv);
  }
  return 0;
}

int zwprcspG0(const double* pntsp, const double* cpnt, const double* sp_xvec,
              const double* sp_yvec, const double* sp_zvec, double* uv) {
  BDG_TRACE(62138, "zwprcspG0");
  const double d[3] = {pntsp[0] - cpnt[0], pntsp[1] - cpnt[1], pntsp[2] - cpnt[2]};
  const double a = zqDot(3, d, sp_yvec);
  const double b = zqDot(3, d, sp_xvec);
  // Off the polar axis: longitude; on it: pi.
  uv[0] = (std::fabs(a) >= 1.0e-15 || std::fabs(b) >= 1.0e-15) ? zwprTurn(a, b) : kZPi;
  const double h = zqDot(3, d, sp_zvec);
  double c[3];
  zqVecCross(d, sp_zvec, c);
  const double r = std::sqrt(zqDot(3, c, c));
  uv[1] = (std::fabs(h) >= 1.0e-15 || r >= 1.0e-15) ? std::atan2(h, r) : 0.0;
  if (bdg_trc.snapping()) {
    const char* const labels[] = {"pntsp", "cpnt", "sp_xvec", "sp_yvec", "sp_zvec"};
    const double* const vals[] = {pntsp, cpnt, sp_xvec, sp_yvec, sp_zvec};
    zwprSnap(5, labels, vals, uv);
  }
  return 0;
}
