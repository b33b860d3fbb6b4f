// Points along a line segment: the point a signed distance beyond the foot
// of a reference point, snapped to the segment's ends, and the point of a
// segment at a relative parameter.
#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/construct_internal.h"
#include "kernel/construct/yconstruct.h"

int zvln01(int dim, const double* spnt, const double* epnt, double prm, double* pnt_lin) {
  BDG_TRACE(64735, "zvln01");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "d", dim);
    Bdgsnp("spnt[0]-[2]", "E", spnt, dim, dim);
    Bdgsnp("epnt[0]-[2]", "E", epnt, dim, dim);
    BdgSnpVal("prm", "E", prm);
    Bdgsnp("pnt_lin[0]-[2]", "E", pnt_lin, dim, dim);
  }
  zqVecLinCmb(dim, 1.0 - prm, spnt, prm, epnt, pnt_lin);
  const int stat = (prm < 0.0 || prm > 1.0) ? 1 : 0;
  if (snap) {
    Bdgsnp("pnt_lin[0]-[2]", "E", pnt_lin, dim, dim);
    BdgSnpVal("zvln01-stat", "d", stat);
  }
  return stat;
}

int zlpa01(int dimln, const double* spnt, const double* epnt, const double* pnt1, double dist,
           double told, double* pnt2, double* prm2_p) {
  BDG_TRACE(64739, "zlpa01");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dimln", "d", dimln);
    Bdgsnp("spnt", "E", spnt, dimln, dimln);
    Bdgsnp("epnt", "E", epnt, dimln, dimln);
    Bdgsnp("pnt1", "E", pnt1, dimln, dimln);
    BdgSnpVal("dist", "E", dist);
    BdgSnpVal("told", "E", told);
  }
  *prm2_p = 0.0;
  int stat = 0;
  // The length and direction of the segment, over any dimension.
  double sum = 0.0;
  for (int i = 0; i < dimln; ++i) sum += (epnt[i] - spnt[i]) * (epnt[i] - spnt[i]);
  const double len = BmSqrt(sum);
  double s = 0.0;
  if (!(len >= 1.0e-18)) {
    stat = 2;
  } else {
    s = dist;
    for (int i = 0; i < dimln; ++i) s += (epnt[i] - spnt[i]) / len * (pnt1[i] - spnt[i]);
    if (-told <= s && s < 0.0) {
      for (int i = 0; i < dimln; ++i) pnt2[i] = spnt[i];
      *prm2_p = 0.0;
    } else if (len < s && s <= len + told) {
      for (int i = 0; i < dimln; ++i) pnt2[i] = epnt[i];
      *prm2_p = 1.0;
    } else {
      *prm2_p = s / len;
      zvln01(dimln, spnt, epnt, *prm2_p, pnt2);
      stat = (s < 0.0 || s > len) ? 1 : 0;
    }
  }
  if (snap) {
    BdgSnpVal("stat", "d", stat);
    if (stat != 2) Bdgsnp("pnt2", "E", pnt2, dimln, dimln);
    BdgSnpVal("prm2_p", "E", *prm2_p);
  }
  return stat;
}
