// Foot of a point on a plane with the signed or unsigned distance.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"

int zhpi01(const double* pnt, const double* plpnt, const double* plnrm, double told,
           double* hpnt, double* hdst_p) {
  BDG_TRACE(64766, "zhpi01");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("pnt", "%E", pnt, 3, 3);
    Bdgsnp("plpnt", "%E", plpnt, 3, 3);
    Bdgsnp("plnrm", "%E", plnrm, 3, 3);
    BdgSnpVal("told", "%E", told);
  }
  double h = 0.0;
  for (int i = 0; i < 3; ++i) h += (pnt[i] - plpnt[i]) * plnrm[i];
  for (int i = 0; i < 3; ++i) hpnt[i] = pnt[i] - plnrm[i] * h;
  *hdst_p = h;
  const int status = std::fabs(h) <= told ? 1 : 0;
  if (snap) {
    Bdgsnp("hpnt", "%E", hpnt, 3, 3);
    BdgSnpVal("hdst_p", "%E", *hdst_p);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int zhpi00(const double* pnt, const double* plpnt, const double* plnrm, double told,
           double* hpnt, double* hdst_p) {
  BDG_TRACE(64765, "zhpi00");
  const bool snap = bdg_trc.snapping();
  const int status = zhpi01(pnt, plpnt, plnrm, told, hpnt, hdst_p);
  *hdst_p = std::fabs(*hdst_p);
  if (snap) {
    BdgSnpVal("hdst_p", "%E", *hdst_p);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}
