// Polyhedral model: the polyhedral approximation of surfaces.
#pragma once

#include <cstdint>

// Surface-modelling parameters handed to the polyhedral approximation.
struct NSglbMdlTol {
  double tolA[2];     // distance and angle (radians) tolerance
  double prmtolA[2];  // set by the layers that use the record
  double segtol;
  double facetol;
  double chktol;
  double dia;
  std::int32_t divmin;
  std::int32_t divmax;
};

int NSglbInt();
int NSglbTrm();

// ---------------------------------------------------------------------------
// Surface point and normal, parameter tolerances and the normal samples of
// the undercut check. Tolerance pairs are (distance, angle in radians); a
// parameter point (u, v) is two doubles, points and normals three.
// ---------------------------------------------------------------------------

struct YSrf;
struct YCrv;

// Point and unit normal of the base surface of srf at uv. mode 0: as the
// base surface gives them; any other mode: a normal at a degenerate side,
// or from derivatives too short or too nearly parallel, is replaced by one
// from the neighbourhood (NSglbPolNVCal). 0 from the base surface; 1 the
// normal was undefined there (point and normal from the neighbourhood when
// it answered); 2 the derivatives were too weak (normal from the
// neighbourhood when it answered); -1 the evaluation failed.
int NSglbCSfPtNrm(const YSrf* srf, const double* uv, int mode, const double* tolA,
                  double* pnt, double* nrm);

// A usable unit normal near uv: from a pole of the surface within a squared
// distance of 0.1 of pnt (pnt then becomes the pole) stepping away from
// it, else stepping towards the middle of the parameter area, at most 31
// evaluations. 0; -3 no parameter steps; -4 no evaluation gave a finite
// point and normal (nrm and pnt untouched).
int NSglbPolNVCal(const YSrf* srf, const double* uv, double* pnt, const double* tolA,
                  double* nrm);

// Parameter tolerances (u, v) of srf for the distance ptol: an angle
// parameter gets ptol over its swept radius (plus ofsval when ofsdir is
// not 0), any other ptol. Both values are ptol first. 0; -2 a kind outside
// 1 to 7 or a swept radius not above 0; -1 a conic profile of a surface of
// revolution could not be converted.
int NSglbNPrTolEx(const YSrf* srf, const double* tolA, double ptol, int ofsdir, double ofsval,
                  double* prmtolA);

// One normal sample of the undercut check at uv: with mode 1 only inside
// the trimmed area; the normal replaces MaxNV when its z is larger and
// MinNV when its z is smaller. 0 sampled; 1, 2 or 3 the point's trimming
// class (not sampled); another positive status of the evaluation; -7 the
// evaluation failed.
int NSglbChkSOPre(const YSrf* srf, const double* uv, double* MaxNV, double* MinNV,
                  const double* tolA, int mode);

// Samples along the profile crv: uv[index] (0 u, 1 v) runs over the
// curve's parameter range (arcs from half a degree inside each end in
// steps of 15 degrees and the far end, a line segment at its middle, a free
// curve at 0.1, 0.5 and 0.9 of every segment) with NSglbChkSOPre at each
// value; uv keeps the last value. 0; -1 a sample failed (the others are
// taken); -2 a curve kind not sampled.
int NSglbChkSOCbl(const YSrf* srf, const YCrv* crv, double* uv, double* MaxNV, double* MinNV,
                  int index, const double* tolA, int mode);
