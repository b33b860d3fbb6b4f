// Output path records (internal): the point arrays of an element path
// thinned by the minimum pitch and filled up to the maximum pitch.
#pragma once

struct NScmnfPPt;
struct NScmnfPPt5;

// Thinning by the minimum pitch into a new array: 0; -1 no memory.
int NScmnDelPPt(double linPchMin, int* numP, NScmnfPPt** pntAP);
int NScmnDelPPt5(double linPchMin, int* numP, NScmnfPPt5** pntAP);
// Insertion by the maximum pitch into a new array: 0; -1 no memory; -2 the
// array cannot grow.
int NScmnAddPPt(double linPchMax, int* numP, NScmnfPPt** pntAP);
int NScmnAddPPt5(double linPchMax, int* numP, NScmnfPPt5** pntAP);
