// The workers of the point approximation of curves (drivers by curve kind,
// point thinning, parameter steps) and the work sequence of the point
// approximation of free curves, shared by its initial build and its
// refinement (internal to this directory).
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/base/wm.h"
#include "kernel/construct/yapprox.h"

// The drivers of yacp02 for lines, circles and ellipses, and free curves
// (ts and te already fitted onto the range); statuses as yacp02.
int yacpI0(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
           int pntflg, const double* tol, int maxpnt, int* dim_p, int* num_p, double** pnt_p,
           double** prm_p);
int yacpI1(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
           int pntflg, const double* tol, int maxpnt, int* dim_p, int* num_p, double** pnt_p,
           double** prm_p);
int yacpI2(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
           int pntflg, const double* tol, int maxpnt, int* dim_p, int* num_p, double** pnt_p,
           double** prm_p);
// Argument check of the drivers: 0 or the first failure (-1 .. -8 as
// yacp02).
int ykiaI0(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
           int pntflg, const double* tol, int maxpnt);
// tol[0] as a parameter distance: a line's tol[0], tol[0] over a circle's
// radius or an ellipse's larger radius, or from the longest segment of a
// Bezier-segmented free curve. 0; -1 a radius not above 0 or a polygon of
// length 0; -50 an unsupported curve or free-curve expression.
int ywcptcvG0(const YCrv* crv, const double* tol, double* tolp);

// Initial work sequence of a free-curve stretch from its break points: the
// marked ones (pntflg 0, ywivscvD1) or all (pntflg 1, ywivscvD2); first and
// last point at the stretch's ends. ptol is the curve's parametric
// tolerance. 0; 1 thinned to maxpnt; negative on failure (all six pointers
// null).
int ywivscvI0(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
              int pntflg, const double* tol, double ptol, int maxpnt, int* dim_p, int* num_p,
              double** pnt, double** prm, std::int32_t** p_flag, std::int32_t** chp_flag,
              double** inspnt, double** insprm);
int ywivscvD1(const YCrv* crv, int rngflg, double ts, double te, const double* tol,
              double ptol, int maxpnt, int* num_p, double** pnt, double** prm,
              std::int32_t** p_flag, std::int32_t** chp_flag, double** inspnt,
              double** insprm);
int ywivscvD2(const YCrv* crv, int rngflg, double ts, double te, const double* tol,
              double ptol, int maxpnt, int* num_p, double** pnt, double** prm,
              std::int32_t** p_flag, std::int32_t** chp_flag, double** inspnt,
              double** insprm);

// Judges every unsettled interval of the work sequence against samples of
// the curve and picks its insertion (p_flag, chp_flag, inspnt, insprm
// rewritten). 0; -9 a sample count; an evaluation's or comparison's status.
int ykprI0(const YCrv* crv, const double* tol, double ptol, int dstflg, double maxdst,
           int maxpnt, int* dim_p, int* num_p, double** pnt, double** prm,
           std::int32_t** p_flag, std::int32_t** chp_flag, double** inspnt, double** insprm);
// Replaces the work sequence by one with the picked points inserted. 0 all
// settled (unchanged); 1 inserted; 2 stopped at maxpnt with the tolerance
// not met; 3 stopped at maxpnt with only over-long intervals; -1 fewer than
// 2 points; -10 no memory.
int ywvrecvI0(const YCrv* crv, int maxpnt, int dstflg, int pntflg, int* num_p, double** pnt,
              double** prm, std::int32_t** p_flag, std::int32_t** chp_flag, double** inspnt,
              double** insprm);

namespace yapprox {

// The six parts of a work sequence of n points.
struct WorkSeq {
  double* pnt;
  double* prm;
  std::int32_t* p_flag;
  std::int32_t* chp_flag;
  double* inspnt;
  double* insprm;
};

// A new zero-filled work sequence of n points (n at least 2): one work area
// of 72 n - 40 bytes. False when no memory (ws untouched).
inline bool NewWorkSeq(int n, WorkSeq* ws) {
  const std::size_t un = static_cast<std::size_t>(n);
  const std::int32_t bytes = WmSizAry(n, 72) - 40;
  void* blk = bytes > 0 ? WmFAllcWk(1, bytes) : nullptr;
  if (blk == nullptr) return false;
  auto* base = static_cast<unsigned char*>(blk);
  ws->pnt = static_cast<double*>(blk);
  ws->prm = reinterpret_cast<double*>(base + 24 * un);
  ws->p_flag = reinterpret_cast<std::int32_t*>(base + 32 * un);
  ws->chp_flag = reinterpret_cast<std::int32_t*>(base + 36 * un - 4);
  ws->inspnt = reinterpret_cast<double*>(base + 40 * un - 8);
  ws->insprm = reinterpret_cast<double*>(base + 64 * un - 32);
  return true;
}

}  // namespace yapprox
