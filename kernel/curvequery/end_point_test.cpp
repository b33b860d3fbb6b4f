// The end-point test of a bounded curve.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/curvequery/ycurvequery.h"

namespace {

// Whether the curve's point at t lies within tol of pnt; status of yvcv00.
int NearEnd(const YBcrv* b, double t, const double* pnt, double tol, bool* near) {
  double val[3];
  const int st = yvcv00(b, t, 0, val);
  if (st < 0) return st;
  double sum = 0.0;
  for (int i = 0; i < b->dim; ++i) sum += (val[i] - pnt[i]) * (val[i] - pnt[i]);
  *near = std::sqrt(sum) <= tol;
  return 0;
}

}  // namespace

int yktp00(const YCrv* crv_p, const double* pnt, const double* tol, int* tpflag) {
  BDG_TRACE(61336, "yktp00");
  const bool snap = bdg_trc.snapping();
  *tpflag = 0;
  auto done = [&](int status) {
    if (status < 0) BdgErrSts(status);
    if (snap) {
      BdgSnpVal("tpflag", "d", *tpflag);
      BdgSnpVal("status", "d", status);
    }
    return status;
  };
  double period = 0.0;
  const int per = yicv02(crv_p, &period);
  if (per < 0) return done(per);
  if (snap) {
    const int dim = crv_p->bcrv_p->dim;
    Bdgsnp("pnt", "E", pnt, dim, dim);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  if (per == 0) {
    *tpflag = 4;
    return done(1);
  }
  double ts = 0.0, te = 0.0;
  int ends = yicv07(crv_p, &ts, &te);
  if (ends < 0) ends = 3;
  const YBcrv* b = crv_p->bcrv_p;
  bool near = false;
  if (ends == 0 || ends == 1) {
    const int st = NearEnd(b, ts, pnt, tol[0], &near);
    if (st < 0) return done(st);
    if (near) *tpflag = 1;
  }
  if (ends == 0 || ends == 2) {
    const int st = NearEnd(b, te, pnt, tol[0], &near);
    if (st < 0) return done(st);
    if (near) *tpflag += 2;
  }
  return done(*tpflag != 0 ? 1 : 0);
}
