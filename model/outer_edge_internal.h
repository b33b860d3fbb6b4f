// Helpers shared by the outer-edge files (model/outer_edge_*.cpp).
#pragma once

#include <cstdint>

#include "base/bm.h"

// Prints the printf-formatted error line on standard output, reports own
// through BdgErrSts and returns own.
int glbOeFail(int own, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Releases *p when set and clears it; false when the release failed.
template <class T>
bool glbOeFree(T** p) {
  if (*p == nullptr) return true;
  if (BmFreeArea(*p) != 0) return false;
  *p = nullptr;
  return true;
}

// An empty box: +1.0e9 minima and -1.0e9 maxima (x min, x max, y min, ...).
inline void glbOeBoxIni(double* box) {
  for (int a = 0; a < 3; ++a) {
    box[2 * a] = 1.0e9;
    box[2 * a + 1] = -1.0e9;
  }
}
// box grows to take in add.
inline void glbOeBoxAdd(double* box, const double* add) {
  for (int a = 0; a < 3; ++a) {
    if (add[2 * a] < box[2 * a]) box[2 * a] = add[2 * a];
    if (add[2 * a + 1] > box[2 * a + 1]) box[2 * a + 1] = add[2 * a + 1];
  }
}

// Closes the polyline of *used xyz points in *pts (room for *cap): the last
// point becomes the first when they lie within tol, else the first is
// appended (the array grows by one point when full). 0; -1 memory (the
// array then stays as it was).
int glbOeClose(double** pts, std::int32_t* used, std::int32_t* cap, double tol);

// ---- Repairs of the collected outer edges ----
struct NSglbfEdgGSfInf;
struct NSglbfGSfLop;
struct NSglbfGSfDiv;
struct NSglbfBndDiv;
struct NSglbfLopMrgInf;
struct NSglbfBndMrgInf;
struct NSplbfPlyLPnt;

// The failure line of a caller whose callee step failed with st: "Memory
// Alloc in" (st -1, when alloc), "Memory Free in" (st -2, when free), else
// the "in %s return sts" line with own; then BdgErrSts(own). Returns own.
// other is the line printed for any other status (own, step, st follow the
// name).
int glbOeCallFail(int own, const char* name, const char* step, int st, bool alloc, bool free,
                  const char* other = "\n### %s ERROR(%d): in %s return sts=%d\n");

// Allocations below are tagged with uid, the caller's trace id.
// Division information of numGrp groups: per boundary its id, divnum 1 and
// no arrays. 0; -1 with *step naming the allocation.
int glbOeDivMake(std::int32_t uid, std::int32_t numGrp, const NSglbfEdgGSfInf* grps,
                 NSglbfGSfDiv** div, const char** step);
// Releases the five arrays of one boundary's division (left null). 0, or
// 1 to 5 naming the failing array: divprm, divPly, outflg, lopno, srfId.
int glbOeDivArrFree(NSglbfBndDiv* bd);
// Releases the division information of numGrp groups. 0; -2 with *step.
int glbOeDivFree(std::int32_t numGrp, NSglbfGSfDiv* div, const char** step);

// Fills rec for a loop of nBnd boundaries (ids from lop): grpno, lopno,
// flag 0, one zero-filled boundary merge record each. 0; -1 with *step
// "BmAllocArea bndmrgInf" or "BmAllocArea bndMrgInf".
int glbOeMrgMake(std::int32_t uid, const NSglbfGSfLop& lop, std::int32_t grpno,
                 std::int32_t lopno, NSglbfLopMrgInf* rec, const char** step);
// One merge entry.
struct GlbOeMrgEnt {
  std::int32_t sdivflg, edivflg;
  const double* stPnt;
  const double* edPnt;
  double sdivprm, edivprm, dist;
  std::int32_t kind, lopno, srfId;
  NSglbfBndMrgInf* partner;
};
// Appends e to rec, turning kinds 5, 6 into 1 and 7, 8 into 3 with the
// start (5, 7) or end (6, 8) division flag dropped. 0, or 1 to 11 naming
// the array whose growth failed (sdivflg, edivflg, stPnt, edPnt, sdivprm,
// edivprm, dist, outflg, lopno, srfId, mrgInf); the count then stays.
int glbOeMrgAdd(std::int32_t uid, NSglbfBndMrgInf* rec, const GlbOeMrgEnt& e);
extern const char* const kGlbOeMrgWord[11];

// Snaps where the other boundary's ends fall on one side (1 or 2) of a
// compared pair: parameters, division flags, on-end flags.
void glbOeSnapEnds(int side, double prmS, double prmE, std::int32_t divS, std::int32_t divE,
                   std::int32_t onS, std::int32_t onE);

// Smallest znpl01 distance (dim 2: in xy) from p to the segments of the n
// point records; 1.0e9 for fewer than two points. 0; -3 a distance failed.
int glbOeSegDist(int dim, const double* p, std::int32_t n, const NSplbfPlyLPnt* pts,
                 const double* edgtolA, double* dist);

// Length of the polyline of n point records.
double glbOePlyLen(std::int32_t n, const NSplbfPlyLPnt* pts);
