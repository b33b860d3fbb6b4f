// Surface point and normal, and the parameter tolerances of a surface,
// shared by the mesh, the edge polylines and the surface checks. Tolerance
// pairs are (distance, angle in radians); a parameter point (u, v) is two
// doubles, points and normals three.
#pragma once

struct YSrf;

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
