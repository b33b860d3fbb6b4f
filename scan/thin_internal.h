// The thinning steps of scan polylines and cut lines (internal): the chord
// and pitch tests and the run-by-run passes behind NSscnThnPlyL,
// NSscnThnBPly and the 2D thinning of a cut line.
#pragma once

#include "scan/nsscn.h"
#include "store/nsplb.h"

// Chord test: 0 when every point strictly between positions i and j lies
// within tol of the chord of their tool centres, else 1. The 2D form works
// in (y, z) for plane 1 and in (x, z) for plane 0.
int scnChkThnTol(const NSplbfPlyLPnt *const *pntA, double tol, double angTol,
                 int i, int j);
int scnChkThnTol2(int plane, const NSplbfPlyLPnt *const *pntA, double tol,
                  double angTol, int i, int j);
int NSscnThnPly01(int n, const NSplbfPlyLPnt *const *pntA, double thinTol,
                  double angTol, double minPch, double maxPch, int *cntP,
                  int **posAP);
int NSscnThnPly02(const NSplbfPlyLPnt *const *pntA, int *cntP, int *posA,
                  double minPch, double maxPch);
// Thinning of a cut line in a plane of constant x (plane 1) or y (plane 0).
int NSscnThnP2D00(int plane, int n, const NSplbfPlyLPnt *plyPntSP, int dir,
                  const NSkvnfCalCnd *calCnd, int *numThnPntP,
                  NSplbfPlyLPnt **thnPntSPP);
int NSscnThnP2D01(int plane, int n, const NSplbfPlyLPnt *const *pntA,
                  double thinTol, double angTol, double minPch, double maxPch,
                  int *cntP, int **posAP);
