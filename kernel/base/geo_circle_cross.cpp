// Crossings of a 2D line with a circle and of two coplanar circles, from the
// nearest-point answers of the circle routines.
#include "base/bdg.h"
#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"

int zxlc00(const double* pntl, const double* dirl, const double* circle, double told,
           double tola, int* nstnum_p, double* xpinf1, double* xpinf2) {
  BDG_TRACE(60257, "zxlc00");
  const bool snap = bdg_trc.snapping();
  *nstnum_p = 0;
  int status = znlc00(pntl, dirl, circle, told, tola, nstnum_p, xpinf1, xpinf2);
  if (status < 0) return BdgFail(snap, "znlc00 error", -9);
  if (*nstnum_p < 1 || xpinf1[kGeoNstDist] > told) {
    *nstnum_p = 0;
    status = 1;
  }
  if (snap) {
    BdgSnpVal("nstnum_p", "%d", *nstnum_p);
    if (*nstnum_p >= 1) Bdgsnp("xpinf1", "%E", xpinf1, kGeoNstLen, 4);
    if (*nstnum_p == 2) Bdgsnp("xpinf2", "%E", xpinf2, kGeoNstLen, 4);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int zxcr00(const double* circle1, const double* circle2, double told, double tola,
           int* nstnum_p, double* nstinf1, double* nstinf2) {
  BDG_TRACE(60302, "zxcr00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("circle1   : ", "%E", circle1, kGeoCirLen, 10);
    Bdgsnp("circle2   : ", "%E", circle2, kGeoCirLen, 10);
  }
  int status = zncrD0(circle1, circle2, 0, told, tola, nstnum_p, nstinf1, nstinf2);
  if (status < 0) return BdgFail(snap, nullptr, status);
  if (status == 3) status = 1;
  double* recs[2] = {nstinf1, nstinf2};
  for (int k = 0; k < *nstnum_p && k < 2; ++k) {
    recs[k][2] = 0.0;
    recs[k][6] = 0.0;
  }
  if (snap) {
    BdgSnpVal("*nstnum_p : ", "%d", *nstnum_p);
    if (*nstnum_p >= 1) Bdgsnp("nstinf1   : ", "%E", nstinf1, kGeoNstLen, 4);
    if (*nstnum_p == 2) Bdgsnp("nstinf2   : ", "%E", nstinf2, kGeoNstLen, 4);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}
