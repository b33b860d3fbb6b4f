// Nearest point of a point on the scan polylines of one scan line, shared by
// the range ends of the MD mode and the check of divided areas (not part of
// the public header).
#pragma once

#include "machining/offset/nskvn_mch.h"

namespace mch {

// The polylines of scan line s to search for a point p: from the first
// whose extent along the line holds p's coordinate along it within tol
// (both bounds strict) to the last of the run from there that does; all of
// them when none does (*ed -1 when the line has no polylines).
void ScnPlyCand(const NSscnfScnLin* s, const double* p, double tol, int* st, int* ed);

// Snaps the head of a search on scan line s for point p (named label in
// the lines) over the candidates st..ed.
void SnapScnPlyCand(const NSscnfScnLin* s, const char* label, const double* p, int st, int ed);

// The nearest point nr of p on the tool centres of polyline ply: segment
// *seg (-1 none) and fraction *prm, distance *dist. Points parked in the
// polyline store are fetched and, under PLY_IO, released again. 0; -2 the
// fetch, -3 the search, -4 the release failed.
int NearOnScnPly(NSscnfScnPlyL* ply, const double* p, double* nr, int* seg, double* prm,
                 double* dist);

}  // namespace mch
