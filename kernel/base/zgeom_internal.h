// Numeric and geometric helpers of kernel/base that only its own sources use:
// vector and matrix steps, the LU solver's parts, small equations and the
// projections of points onto planes, cylinders and spheres.
#pragma once

#include "kernel/base/zgeom.h"

// ---- Constants shared by the numerics ----
// Smallest normal double: lengths and pivots not above it count as zero.
constexpr double kZDblMin = 2.2250738585072014e-308;

// ===================================================================
// Vector arithmetic (untraced; an output may share storage with an input)
// ===================================================================

// out = a + b.  0; -1 when n <= 0.
int zqVecAdd(int n, const double* a, const double* b, double* out);

// ---- Boxes and proximity (the answer is the result) ----
// 0 when |t1 - t2| < prm_tol and |p1 - p2| < dist_tol; 1 otherwise; -1 when
// a tolerance is negative.
int zqPntPrmNear(double t1, const double* p1, double t2, const double* p2, double prm_tol,
                 double dist_tol);

// ===================================================================
// Matrices (untraced)
// ===================================================================

// C (l x n) = A (l x m) B (m2 x n), row-major; C must not share storage with
// A or B.  0; -1 l < 1; -2 m < 1; -3 m2 < 1; -4 n < 1; -5 m != m2.
int zqmx02(int l, int m, const double* A, int m2, int n, const double* B, double* C);
// matinv = inverse of the n x n matrix mat by scaled partial pivoting (mat
// unchanged unless it is matinv itself).  0; -2 singular; -10 no work area
// (n above 10).
int zqmx03(int n, const double* mat, double* matinv);
// *det_p = determinant of the n x n matrix mat.  0 (also when singular, det
// 0); -1 n <= 0; -10 no work area (n above 4).
int zqMtxDet(int n, const double* mat, double* det_p);

// ===================================================================
// Frames and transforms (traced)
// ===================================================================

// Records of rec_size doubles whose first dim doubles are a point (zfpt00,
// zfpt05) or a vector (zfvt00); the rest of a record is copied unchanged.
// The output may be the input array.  0; -1 bad dim; -2 count not above 0;
// -3 rec_size below dim.
int zfvt00(int dim, int num_vct, int rec_size, const double* vcti, const double* t_mtr,
           double* vcto);
// Local parameters of a point: plane (u, v), cylinder (angle in 0..2 pi,
// height), sphere (longitude in 0..2 pi, latitude).  Always 0.
int zwprcplG0(const double* pnt_xyz, const double* pntpl, const double* pl_xvec,
              const double* pl_yvec, double* uv);
int zwprccyG0(const double* pntcyl, const double* cpnt, const double* cl_xvec,
              const double* cl_yvec, const double* cl_zvec, double* uv);
int zwprcspG0(const double* pntsp, const double* cpnt, const double* sp_xvec,
              const double* sp_yvec, const double* sp_zvec, double* uv);

// ===================================================================
// Equations, polynomial roots and sorting
// ===================================================================

// 3 x 3 system, equ = three rows (a1, a2, a3, b).  0; 1 singular (solv not
// written).
int zbeq01(const double* equ, double* solv);

// Statuses of zxccL0.
constexpr int kZxccNoBracket = 1; // no sign change in x1..x2: xx is the end

// ===================================================================
// Newton solver (reverse communication)
// ===================================================================

// The row interchanges that follow the record.
inline std::int32_t* zwitrNRPiv(zwitrNRWk* wk) {
  return reinterpret_cast<std::int32_t*>(reinterpret_cast<unsigned char*>(wk) +
                                         sizeof(zwitrNRWk));
}
// LU factorisation with row pivoting (ties to the later row).  0; -1 when a
// pivot is below eps in magnitude (or not a number).
int zwitrNRLuDec(int n, const double* a, double* lu, double eps, int* ipiv);
// Solves LU x = b (b is permuted in place, y is scratch).  0.
int zwitrNRLuSol(int n, const double* lu, const int* ipiv, double* b, double* y, double* x);

// ===================================================================
// The same operations under the names other kernel families use
// (untraced, like the operations they stand for)
// ===================================================================

// Counter-clockwise angle from a to b in 0..2 pi (2D): zqvt12.
int zqVecAngle2D(const double* a, const double* b, double* angle);
// Length of v: zqvt06.
int zqVecLen(int n, const double* v, double* len);
