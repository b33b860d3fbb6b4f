// Bounded lines, circles and ellipses as new free curves: through the exact
// rational forms of whole circles, ellipses and their arcs (yzacM0), or
// through cubic Bezier segments (yaac00). Both check their arguments in one
// order and count the segments of an arc from the distance tolerance.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// The snap lines of one converter.
struct Lines {
  const char* ctyp;
  const char* yvtp01;
  const char* tol;
  const char* dir;
  const char* dim;
  const char* bdim;
};

constexpr Lines kZacLines = {"yzacM0: crv_p ctyp error", "yzacM0: yvtp01 error",
                             "yzacM0: tol error",        "yzacM0: dir error",
                             "yzacM0: dim error",        "yzacM0: bcrv_p_dim error"};
constexpr Lines kAacLines = {"yaac00: crv_p ctyp error", "yaac00: yvtp01 error",
                             "yaac00: tol error",        "yaac00: dir error",
                             "yaac00: dim error",        "yaac00: bcrv_p_dim error"};

// Reports a failure; a curve made so far is freed and *out_crv_p nulled.
int Fail(bool snap, int status, const char* line, YCrv** out_crv_p) {
  if (snap && line != nullptr) BdgSnpLin(line);
  if (*out_crv_p != nullptr) WmFreeCvC(*out_crv_p);
  *out_crv_p = nullptr;
  if (snap) BdgSnpVal("status", "%d", status);
  BdgErrSts(status);
  return status;
}

void SnapIn(bool snap, std::int32_t id, int dim, const YCrv* crv_p, int dir,
            const double tol[2]) {
  if (!snap) return;
  BdgSnpVal("dim", "%d", dim);
  WmSnpCrv(id, "crv_p", crv_p);
  BdgSnpVal("dir", "%d", dir);
  Bdgsnp("tol", "E", tol, 2, 2);
}

// The checks common to both converters, in their order; par gets the range
// ends in the curve's own direction. 0 or the failure status (reported).
int Check(bool snap, const Lines& l, int dim, const YCrv* crv_p, int dir, const double tol[2],
          double par[2], YCrv** out_crv_p) {
  const YBcrv* b = crv_p == nullptr ? nullptr : crv_p->bcrv_p;
  if (b == nullptr || (b->ctyp != YBLINE && b->ctyp != YBCIRCLE && b->ctyp != YBELLIPS) ||
      b->attribute_u == nullptr) {
    return Fail(snap, -2, l.ctyp, out_crv_p);
  }
  int ends = 0;
  if (yvtp01(crv_p, par, &ends) != 0 || ends != 0) return Fail(snap, -2, l.yvtp01, out_crv_p);
  if (!(tol[0] > 0.0) || !(tol[1] > 0.0)) return Fail(snap, -31, l.tol, out_crv_p);
  if (dir != 1 && dir != 2) return Fail(snap, -3, l.dir, out_crv_p);
  if (dim != 2 && dim != 3) return Fail(snap, -40, l.dim, out_crv_p);
  if (dim == 3 && b->dim == 2) return Fail(snap, -40, l.bdim, out_crv_p);
  return 0;
}

// Segments of an arc of the given sweep: the largest segment angle for the
// chord tolerance tol0 on a circle of radius r, n = trunc(sweep / a) + 1.
// false when the count does not fit an int.
bool ArcSegments(double sweep, double r, double tol0, int* nsgm) {
  double a = 0.0;
  zwaclTBJ0(tol0 / r, &a);
  const double n = std::trunc(std::fabs(sweep) / a) + 1.0;
  if (!(n < 2147483647.0)) return false;
  *nsgm = static_cast<int>(n);
  return true;
}

// The radius that sets an arc's segment count: a circle's radius, an
// ellipse's lradius.
double CountRadius(const YBcrv* b) {
  return b->ctyp == YBCIRCLE ? static_cast<const YCirAtr*>(b->attribute_u)->radius
                             : static_cast<const YElpAtr*>(b->attribute_u)->lradius;
}

void SnapOut(bool snap, std::int32_t id, const YCrv* out) {
  if (!snap) return;
  BdgSnpVal("status", "%d", 0);
  WmSnpCrv(id, "out_crv_p", out);
}

}  // namespace

int yzacM0(int dim, const YCrv* crv_p, int dir, const double tol[2], YCrv** out_crv_p) {
  BDG_TRACE(66405, "yzacM0");
  const bool snap = bdg_trc.snapping();
  *out_crv_p = nullptr;
  SnapIn(snap, bdg_trc.id(), dim, crv_p, dir, tol);
  double par[2] = {0.0, 0.0};
  const int chk = Check(snap, kZacLines, dim, crv_p, dir, tol, par, out_crv_p);
  if (chk != 0) return chk;
  const YBcrv* b = crv_p->bcrv_p;
  if (b->ctyp == YBLINE) {
    if (yaac01(dim, crv_p, dir, 1, tol, out_crv_p) != 0) {
      return Fail(snap, -30, "yzacM0: yaac01 error", out_crv_p);
    }
    SnapOut(snap, bdg_trc.id(), *out_crv_p);
    return 0;
  }
  int nsgm = 0;
  if (!ArcSegments(par[1] - par[0], CountRadius(b), tol[0], &nsgm)) {
    return Fail(snap, -30, "yzacM0: nsgm error", out_crv_p);
  }
  const bool circle = b->ctyp == YBCIRCLE;
  const auto* cir = static_cast<const YCirAtr*>(b->attribute_u);
  const auto* elp = static_cast<const YElpAtr*>(b->attribute_u);
  const int flag = crv_p->prm_range_p->range_flag;
  int st;
  const char* line;
  if (flag == YALL || flag == YRALL) {
    st = circle ? yzcl00(dim, cir, 0.0, 1.0, 2, nsgm, tol, out_crv_p)
                : yzel00(dim, elp, 0.0, 1.0, 2, nsgm, tol, out_crv_p);
    line = circle ? "yzacM0: yzcl00 circle error" : "yzacM0: yzel00 ellipse error";
  } else if (flag == YBND) {
    int nsgm_out = 0;
    st = circle ? yzcl01(dim, cir, par[0], par[1], 0.0, 1.0, 2, nsgm, tol, &nsgm_out, out_crv_p)
                : yzel01(dim, elp, par[0], par[1], 0.0, 1.0, 2, nsgm, tol, &nsgm_out, out_crv_p);
    line = circle ? "yzacM0: yzcl01 circle error" : "yzacM0: yzel01 ellipse error";
  } else {
    return Fail(snap, -9, "yzacM0: range_flag error", out_crv_p);
  }
  if (st != 0 || *out_crv_p == nullptr) return Fail(snap, -30, line, out_crv_p);
  // The exact forms run with the base's parameter from the smaller angle
  // to the larger; the result is turned to run as dir asks of the curve.
  const bool reversed = yicv01(crv_p) == 1;
  if (reversed != (dir == 2)) yworicvJ3(*out_crv_p);
  SnapOut(snap, bdg_trc.id(), *out_crv_p);
  return 0;
}

int yaac00(int dim, const YCrv* crv_p, int dir, const double tol[2], YCrv** out_crv_p) {
  BDG_TRACE(63001, "yaac00");
  const bool snap = bdg_trc.snapping();
  *out_crv_p = nullptr;
  SnapIn(snap, bdg_trc.id(), dim, crv_p, dir, tol);
  double par[2] = {0.0, 0.0};
  const int chk = Check(snap, kAacLines, dim, crv_p, dir, tol, par, out_crv_p);
  if (chk != 0) return chk;
  const YBcrv* b = crv_p->bcrv_p;
  int nsgm = 1;
  const char* line = "yaac00: yaac01 error";
  if (b->ctyp != YBLINE) {
    line = b->ctyp == YBCIRCLE ? "yaac00: yaac01 circle error" : "yaac00: yaac01 ellipse error";
    if (!ArcSegments(par[1] - par[0], CountRadius(b), tol[0], &nsgm)) {
      return Fail(snap, -30, "yaac00: nsgm error", out_crv_p);
    }
  }
  if (yaac01(dim, crv_p, dir, nsgm, tol, out_crv_p) != 0 || *out_crv_p == nullptr) {
    return Fail(snap, -30, line, out_crv_p);
  }
  SnapOut(snap, bdg_trc.id(), *out_crv_p);
  return 0;
}
