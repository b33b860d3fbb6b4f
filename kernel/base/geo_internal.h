// Helpers shared by the elementary-geometry sources of kernel/base: the
// circle record's layout, the geometric workers no other directory calls,
// failure reports, snap lines and small copies. Not part of the public
// interface.
#pragma once

#include "base/bdg.h"
#include "kernel/base/ygeom.h"

// ---- Circle record (circle): 10 doubles ----
constexpr int kGeoCirLen = 10;
constexpr int kGeoCirRad = 0;    // radius
constexpr int kGeoCirCnt = 1;    // centre (x, y, z)
constexpr int kGeoCirNrm = 4;    // unit normal of the circle's plane
constexpr int kGeoCirStart = 7;  // start point (parameter 0)

// ===================================================================
// Geometric tests
// ===================================================================

// 0 when 0 <= prm <= the segment's length (*oprm_p = prm / length); else 1.
int zklnDa(int dim, double prm, const double* lin_sp, const double* lin_ep, double* oprm_p);
// a cos t + b sin t = amp cos(t - alpha).  0.
int zbsi00(double coef_a, double coef_b, double* amp_p, double* alpha_p);

// ===================================================================
// Feet and nearest points of lines, segments and planes
// ===================================================================

// Foot of pnt on the segment spntln-epntln.  0 on the segment (normalised
// parameter); 1 off it (an end within told with its parameter 0 or 1, or the
// foot on the carrying line with a distance parameter); 2 degenerate
// segment; -9.
int zhpl01(int dim, const double* pnt, int dimln, const double* spntln, const double* epntln,
           double told, double tola, double* hpnt, double* hprm_p, double* hdst_p);
// Settles a foot found on the carrying line (hpnt, *hprm_p, *hdst_p from
// zhpl00 with the unit direction) against the segment.  0; 1; -9.
int zhlnDa(int dim, const double* pnt, int dimln, const double* spntln, const double* epntln,
           double told, double tola, double* hpnt, double* hprm_p, double* hdst_p);
// 0 parallel in either sense; 1 not; 2 a vector not longer than 1e-10;
// -1 n < 1.  Untraced.
int zqVecParallel(int n, const double* u, const double* v);
// Nearest point q of the segment a-b to p (3D), its normalised parameter u
// and the squared distance.  Untraced.
void zqPntSegNear(const double* a, const double* b, const double* p, double* dist2, double* u,
                  double* q);
// Point of the line at (foot parameter of pnt1) + dist.  0; -9.
int zlpa00(int dim, const double* lin_pnt, const double* lin_dir, const double* pnt1,
           double dist, double* pnt2, double* prm2_p);

// ===================================================================
// Nearest points on circles (xy plane)
// ===================================================================

// Parameter (0..1) of pnt on the circle.  0; 1 no angle (prm 0); -1 bad dim.
int zvcp00(int dim, const double* circle, const double* pnt, double* prm_p);
// Nearest points of a 2D line (unit dirl) and a circle: one pair or two
// crossings.  0; -9.
int znlc00(const double* pntl, const double* dirl, const double* circle, double told,
           double tola, int* nstnum_p, double* nstinf1, double* nstinf2);
// Crossings, tangency pair or (flag not 0) nearest pair of two circles.  0
// points found; 1 concentric, different radii; 2 the same circle; 3 apart;
// -1 a negative radius; -9.
int zncrD0(const double* circle1, const double* circle2, int flag, double told, double tola,
           int* nstnum_p, double* nstinf1, double* nstinf2);

// ===================================================================
// Intersections of lines and segments
// ===================================================================

// Settles the nearest points of two carrying lines (xpinf, distances along
// unit directions) against the segments.  0; 1; a negative znpl01 status.
int zxlnDa(int xdim, int dim1, const double* spnt1, const double* epnt1, int dim2,
           const double* spnt2, const double* epnt2, double told, double tola, double* xpinf);

// ===================================================================
// B-spline segment forms of lines, circles and ellipses
// ===================================================================

// Reverse num doubles (J0) or num points of 3 doubles (J1); otbl may be tbl.
int zwrvsTBJ0(const double* tbl, int num, double* otbl);

// ===================================================================
// Tangents and curves through three points
// ===================================================================

// Worker of ztcp00.  0 general; 1 collinear; 2 two points coincide; 3 all
// coincide; -9.
int ztcpD0(int dim, const double* point1, const double* point2, const double* point3,
           int apx_flag, int pos_flag, double tol_len, double tol_ang, double* tvec);
// Parabola a2 s^2 + a1 s + a0 through the three points (coef_vec = a2, a1,
// a0).  0; 1 singular; 2 two points coincide; 3 all coincide; -1 dim; -9.
int zcfcD0(int dim, const double* point1, const double* point2, const double* point3,
           double tol_len, double* coef_vec);

// ===================================================================
// Intersections with planes, circles and boxes
// ===================================================================

// Common point of three planes.  0; 1 none single.
int zxip01(const double* plpnt1, const double* plnrm1, const double* plpnt2,
           const double* plnrm2, const double* plpnt3, const double* plnrm3, double* xpnt);
// Plane equation a x + b y + c z = d.  0; -30.
int zgip00(const double* plpnt, const double* plnrm, double* coef);

// Snaps one message line when the function snaps.
inline void geoMsg(bool snap, const char* msg) {
  if (snap) BdgSnpLin(msg);
}

// Snaps a double array when the function snaps and the count is positive.
inline void geoSnapD(bool snap, const char* label, const double* v, int n, int cols) {
  if (snap && n > 0) Bdgsnp(label, "%E", v, n, cols);
}

inline void geoCopy(int n, const double* from, double* to) {
  for (int i = 0; i < n; ++i) to[i] = from[i];
}

inline void geoZero(int n, double* v) {
  for (int i = 0; i < n; ++i) v[i] = 0.0;
}
