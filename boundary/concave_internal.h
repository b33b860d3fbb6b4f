// The concave points of scan polylines (internal): the steps of the concave
// runs (NSbndGetHePl, NSbndExtHePl) and of the marking (NSbndSetHek00).
#pragma once

#include <cstdint>

#include "boundary/nsbnd.h"
#include "store/nsplb.h"

// The list's entries as a new scan polyline with its box and scan
// coordinates. 0; -1, -2 memory; -3 more entries than numHekoPnt; -4 fewer.
int NSbndCreHeSP(int scnDir, int numHekoPnt, const NSbndfHekoLst* list, NSscnfScnPlyL** plyP);
// Appends a copy of a point to the list. 0; -1.
int bndGHPSub00(const NSplbfPlyLPnt* pnt, NSbndfHekoLst** listP);
// Appends the representative pairs of n pending runs (pairs runA[i],
// runA[i] + 1); *added the points appended. 0; -1.
int bndGHPSub01(int n, const int* runA, const NSplbfPlyLPnt* pnt, NSbndfHekoLst** listP,
                int* added);
// The marking of one polyline (scnDir 0 scan lines along x, 1 along y). 0;
// -1 memory; -2 freeing the marks; -3 a bad scnDir; -4 a fillet run
// failed; NSbndChkHeko's statuses.
int NSbndSetHek10(int numPnt, NSplbfPlyLPnt* pntA, int scnDir, const NSbndfFltInf* flt, int mode);
// 1 when the pair i, i + 1 is no concave point after all (its two contacts
// lie along one straight boundary, or far from it), 0 when it is; -1 type
// inquiry; -2 entity read; -3, -4 loop inquiries; -5 curve conversion; -6
// nearest point; -7 free; -8 tangent.
int NSbndChkHeko(int i, const NSplbfPlyLPnt* pntA);
// The tool centre at polyline parameter t (point index plus fraction).
void NSbndPlyPrmPt(double tol, int numPnt, const NSplbfPlyLPnt* pntA, double t, double* pnt);
// The point halfway along the polyline between the parameters t1 and t2,
// with its parameter.
void NSbndPlyMidPt(double tol, int numPnt, const NSplbfPlyLPnt* pntA, double t1, double t2,
                   double* pnt, double* t);
