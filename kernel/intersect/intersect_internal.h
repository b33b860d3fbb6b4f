// Internal to kernel/intersect: the root finders of the ray test against
// Bezier-segmented curves. Not for callers of the kernel.
#pragma once

#include "base/bdg.h"

// Reports a negative status through BdgErrSts and returns it.
inline int yxccFail(int status) {
  BdgErrSts(status);
  return status;
}

// Dot product of two 3D vectors.
inline double yxccDot3(const double* a, const double* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Roots in [0, 1], ascending, of the Bezier function with control values c
// of degree 1, 2 or 3; *ns receives the count (at most 3, so roots has room
// for three). All return 0.
int yxccR14_10(const double c[2], int* ns, double roots[]);
int yxccR14_20(const double c[3], int* ns, double roots[]);
int yxccR14_30(const double c[4], int* ns, double roots[]);
int yxccR14_31(const double c[4], int* ns, double roots[]);
int yxccR14_32(const double c[4], int* ns, double roots[]);
int yxccR14_33(const double c[4], int* ns, double roots[]);
int yxccR14_34(const double c[4], int* ns, double roots[]);
int yxccR14_35(const double c[4], int* ns, double roots[]);
// Real roots of a0 + a1 x + a2 x^2 with det = a1^2 - 4 a0 a2 (see the
// source for which roots are kept).
int yxccR14_02(const double a[3], double det, int* n, double x[]);
// One root of the cubic on [lb, ub] with f(lb) = fl, f(ub) = fu of
// opposite signs.
int yxccR14_38(const double c[4], double lb, double ub, double fl, double fu, double* root);
// Value and derivative of the cubic at t.
int yxccR14_39(const double c[4], double t, double* f0, double* f1);

// True when the innermost traced frame snaps (snap mode TRACE and the frame
// traced): the untraced workers snap under their caller's level.
bool yxccSnapping();
