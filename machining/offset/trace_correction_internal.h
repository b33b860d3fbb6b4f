// Steps of the correction of a trace-line step inside one scan cell (not
// part of the public header): the cell sides, the check points on the step,
// the three moves of one check point and their point-line searches, and the
// insertion of the accepted points. NSkvnHsiTrsLN (nskvn_ofs.h) runs them.
#pragma once

#include "machining/offset/nskvn_mch.h"

// The four sides of the cell (0 lower x line C0-C1, 1 upper x line C2-C3,
// 2 lower y line C0-C2, 3 upper y line C1-C3; corner k is cornerA[k] = x, y)
// clipped from the region's scan lines, their lengths (square root of the
// sum of squared segment lengths), and *flg9P = 1 when a side of two or more
// points holds a point of flag 9. The sides keep their points and flags
// only. 0; 1 a side is not available; -1 no region; -2 the clipping failed.
// On a status other than 0 no side holds anything.
int kvnGetMshEG(NSkvnfUnCutRegion* ucr, const double (*cornerA)[2], const NSkvnfScnInf* scnHedSA,
                double dist, NSkvnfPntsLin* sideA, double* lngA, int* flg9P);
// Evenly spaced check points on the step from lst to nw (flags 0) and their
// spacing. 0; 1 no check point (a step shorter than NSkvnxKspDist that is
// not steep); -1 a missing point; -2 memory.
int kvnMakChkPt(const NSkvnfCLPoint* lst, const NSkvnfCLPoint* nw, int steep, NSkvnfPntsLin* chk,
                double* chkWidthP);
// Drops zig-zag points, then links every accepted check point into the
// trace line after (dir 1) or before (-1) *curP, which follows the added
// points. 0; -1 missing trace line or current point; -2 memory; -3 the
// linking failed.
int kvnAddHsiPT(NSkvnfCLData* cl, int dir, NSkvnfCLPoint** curP, NSkvnfPntsLin* chk,
                const NSkvnfCLPoint* nw);
// Whether the step from lst to nw must be left alone: both ends on flag-9
// points of the sides (1), a step below 0.01 in every coordinate (3), no
// earlier point left to compare (4), or a step going on within 20 degrees of
// the direction of the previous step (0 with *sameP 1). Without a point
// before lst: 2 and *sameP 0. -1 a missing point.
int kvnHTLSub08(int prt, const NSkvnfPntsLin* sideA, const NSkvnfCLPoint* lst,
                const NSkvnfCLPoint* nw, int* sameP);

// The correction point of each examined side (hsiPtId 0: sides 0 and 1,
// 1: sides 2 and 3, -1: all four), the point of the side at p's x (x sides)
// or y (y sides), or failing that at p's z, that lies nearest to p.
// 0; -1 a side without a correction point; -2 a point computation failed;
// -99 two opposite sides differ in length by more than 3.5 times.
int kvnHsi1stOP(const NSkvnfPntsLin* sideA, const double* lngA, const double* p, int hsiPtId,
                double dist, double (*hsiPntSA)[3]);
// The point between the correction points of the chosen pair at p's
// position across the cell, into element hsiPtId of outA. 0.
int kvnHsi2ndOP(const NSkvnfScnInf* scnHedSA, const double (*hsiPntSA)[3], int hsiPtId,
                const double* p, double (*outA)[3]);
// Tests the second correction point against the step and moves p onto it.
// 0 accepted (p moved); 1 no move; 3 off the step's horizontal direction;
// 4 a rise above maxMovDist2; 5 outside zBoxA; 6 farther than the offset
// radius; 7 a deep drop away from the low end of the step; 8 a horizontal
// move of a vertical step. p is unchanged unless 0.
int kvnHsi3rdOP(const double (*c2A)[3], int hsiPtId, double maxMovDist2, const double* zBoxA,
                int single, int zJdgFlg, const double* hvec, double tol2, double* p);
// The first segment of side from position start on that brackets or touches
// p on *axisP (0 x, 1 y) or on z (then *axisP becomes 2); the family of
// tests tried first is the axis one, or z when zFirst is 1. *eqP 1 when p
// lies at the point *posP itself. 0 found; -1 none; -2 start at or beyond the
// last point.
int kvnSrhDivPos(const NSkvnfPntsLin* side, const double* p, int start, int* axisP, double dist,
                 int* posP, int* eqP, int zFirst);
// The point A + ratio (B - A): mode 1 takes the ratio of p on axis (0 x,
// 1 y, 2 z; x or y falls back to z on a segment without extent on it, in
// absolute value), mode 0 the given ratio. 0.
int kvnCalDivPnt(const double* A, const double* B, int mode, int axis, double ratio,
                 const double* p, double* out);
