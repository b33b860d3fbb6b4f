// The boundary trace of a surface's loops over its mesh grid: the records of
// a finished trace, the gouges cut out of a loop's trace, the middle stages
// and the intermediate polylines.
#pragma once

#include <cstdint>

#include "model/boundary_loops_internal.h"
#include "model/mesh_walk_internal.h"
#include "model/nsglb.h"

// Records of a finished trace (ply: all loops of the surface, each marked at
// its first and last point). The faces it passes through, from the point it
// enters each to the point it leaves it, into lst. 0; -1 the list cannot
// grow; -2 the faces of an edge point, -3 the touch test, -4 the left and
// right faces, -5 the faces round a vertex point could not be found.
int NSglbETrFcCre(void* page, const NSglbfMshWrk* msh, const NTmpPly* ply, double dtol,
                  NSglbfTrcLst* lst);
// Its boundary lines, one per run of points on the same edge (a segment of
// page with room for ply->nbnd lines). 0; -1 no memory; -2 more lines than
// nbnd (nothing kept).
int NSglbEBifCre(void* page, const NTmpPly* ply, std::int32_t* blnnumP, NBlnDat** blnAP);
// The model's boundary points (normals 0 without offset) and the records of
// lst whose faces exist, sorted by face, start and end, their faces marked
// crossed (3) in msh (segments of page). 0; -1 no memory; -4 a normal could
// not be made (nothing kept).
int NSglbETrFcSrt(void* page, NSglbfMshWrk* msh, const NTmpPly* ply, const NSglbfTrcLst* lst,
                  int ofsdir, double ofsval, std::int32_t* bptnumP, NBptDat** bptAP,
                  std::int32_t* trcnumP, NTrcDat** trcAP);

// Gouges of a loop's trace. A chain of elements lies over the trace's
// points; an element's segment runs from its point pnt + same to the point
// pnt of its next element; dup names the partner element at a meeting of
// two segments. Element numbers from 1; removed elements stay in the array.
struct NSglbfGInf {
  std::int32_t prev, next;  // 0 for none
  std::int32_t same;
  std::int32_t pnt;
  std::int32_t dup;
  double box[6];  // segment box widened by the distance tolerance
};
struct NSglbfGInfLst {
  std::int32_t maxinf, ninf;
  NSglbfGInf* infA;  // a segment of the work page
  std::int32_t sno, eno;  // first and last element of the chain
};
// Consecutive elements from sno up to but not including eno (0: the end).
struct NSglbfGGrp {
  std::int32_t sno, eno, skip;
};
// Meetings of segments L1 and L2 (tol: distance, angle): up to two ends
// lying on the other segment (kinds 1, 2, 4, 5 shared ends; 3, 6 an end of
// L1 inside L2; 7, 8 an end of L2 inside L1), else a crossing inside both
// (kind 9, xpnt the point). 0; -3 a foot failed.
int NSglbEGIntLin(const double* l1s, const double* l1e, const double* l2s, const double* l2e,
                  const double* tol, int* xnumP, int* xstatA, double* xpnt);
// A new zero element linked after a (mode 1) or before it. 0; 1 the array
// moved to grow (by 100); -1 no memory.
int NSglbEGInfReg(void* page, NSglbfGInfLst* lst, std::int32_t a, int mode, std::int32_t* noP,
                  NSglbfGInf** infP);
// The mesh element the trace goes on into from point pno. 0; -1, -2 the
// faces round an edge or a vertex could not be found.
int glbInqPtFc(const NSglbfMshWrk* msh, const NTmpPly* ply, std::int32_t pno, std::int32_t* typP,
               std::int32_t* idP);
// Meetings of the trace with itself, searched within meeting group boxes;
// meeting points on the same mesh element are put into the trace and the
// chain as partner elements. 0; -4 a group element without a next; -5 a
// segment test, -6 an insertion, -9 appending a point, -10 a mesh element
// failed.
int NSglbEGIntPly(void* page, const NSglbfMshWrk* msh, NTmpPly* ply, NSglbfGInfLst* lst,
                  const double* tol, int ngrp, NSglbfGGrp* grpA, const double (*gboxA)[6]);
// Cuts out the loops between partner elements, keeping the longest run. 0;
// 1 nothing usable (fewer than 4 elements left or the loop check refused);
// -4 a broken chain; -5 appending a point or the loop check failed; -6 an
// insertion failed.
int NSglbEGDelPly(void* page, const NSglbfMshWrk* msh, NTmpPly* ply, NSglbfGInfLst* lst,
                  const double* tol);
// Whether the chain makes a loop turning the right way (outer loop 1
// counter-clockwise in grid parameters, others clockwise) and longer than 4
// told. 0 accepted; 1 refused; -4 a grid parameter failed.
int NSglbEChkBdLp(const NSglbfMshWrk* msh, const NTmpPly* ply, const NSglbfGInfLst* lst,
                  const double* tol);
// Grid parameter of a placed point (cells as units). 0; -4 a bad type.
int NSglbEPtMhPrm(const NSglbfMshWrk* msh, const NTmpPnt* pnt, double* gprm);
// Dump of the chain into the snap output. 0.
int glbPrtGInf(const char* title, const NSglbfGInfLst* lst);

// Middle stages of the trace of one loop, each from work polyline in into
// out (or into the trace of all loops, gather).
using NGauDat = NSglbfGInf;
using NGauLst = NSglbfGInfLst;
// Pole points widened into the row of grid vertices their collapsed border
// stands for; the closing point put on the output's first. 0; -4 appending
// failed.
int NSglbEPrjPol(void* page, const NSglbfMshWrk* msh, const NTmpPly* in, NTmpPly* out);
// The crossings of mesh edges put in between consecutive points (tolA the
// uv tolerance pair), their parameters spaced by chord length. 0; -3
// appending, -4 the crossings, -5 the spacing failed.
int NSglbEPrjPly(void* page, const NSglbfMshWrk* msh, const NTmpPly* in, const double* tolA,
                 double dtol, NTmpPly* out);
// Gouges cut out (the list gl kept by the caller between loops) and what is
// left of the loop appended to gather, its first and last point marked. 0;
// 1 the list was enlarged, or nothing of the loop is left (nothing
// appended); -1 no memory; -3 the crossing search, -4 the cutting, -5
// appending failed.
int NSglbEGauPly(void* page, const NSglbfMshWrk* msh, NTmpPly* in, NGauLst* gl,
                 const double* tolA, NTmpPly* gather);
// Dumps of a work polyline under a title while the caller snaps: its
// positions as a polyline block (_01), or every field (_02). 0.
int NSglbETrIfCre_01(const char* title, const NTmpPly* ply);
int NSglbETrIfCre_02(const char* title, const NTmpPly* ply);

// Intermediate polyline 1 of loop lopidx: its points (uv on srfid's side)
// brought into the grid's range, evaluated and placed on the mesh; points
// closer than dtol (or on one grid vertex) merged, a topology vertex kept.
// 0; 10 fewer than 3 points; -1 no memory; -2 a surface point, -3 a grid
// cell, -4 the placing failed.
int NSglbETmpPly(void* page, std::int32_t srfid, const YSrf* srf, const NSglbfMshWrk* msh,
                 const NLopDat* lop, int lopidx, const double* tolA, const double* uvtolA,
                 double dtol, NTmpPly* out);
// uv into [umin, umax] x [vmin, vmax] by whole periods (more than 0.1
// outside) or onto the nearer end, in the surface's periodic directions.
// 1 a plane, free surface or surface without area (copied); else 0.
int NSglbETmpPly_01(const YSrf* srf, double umin, double umax, double vmin, double vmax,
                    const double* uv, double* out);
// The boundary traces of srf's loops over its mesh: boundary points,
// pass-through records (their faces marked crossed in msh) and boundary
// lines, segments of page. 0; 10 a loop or the trace has too few points;
// -10 polyline 1, -16 polyline 1.5, -11 polyline 2, -12 polyline 3, -13 the
// records or points, -14 the lines failed (nothing handed out).
int NSglbETrIfCre(void* page, std::int32_t srfid, const YSrf* srf, const NLopSet* set,
                  NSglbfMshWrk* msh, int ofsdir, double ofsval, const double* tolA,
                  const double* uvtolA, double dtol, std::int32_t* bptnumP, NBptDat** bptAP,
                  std::int32_t* trcnumP, NTrcDat** trcAP, std::int32_t* blnnumP,
                  NBlnDat** blnAP);
