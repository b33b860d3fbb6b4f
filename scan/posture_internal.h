// Tool postures of 5-axis paths (internal): the touch lines and the touch
// mesh between scan lines, the scan-line cache of the posture step, the
// posture of a point and the posture step's own scan model.
#pragma once

#include <cstdint>

#include "scan/nsscn.h"

// NScmnCreTchLn that also tells (*turned) whether the direction was blended
// between two points whose contact directions part by more than the angle
// tolerance, so that a caller with other lines at hand can prefer them.
int cmnCreTchLnTurn(int dir, NSscnfScnLin* line, double* pnt, double* vec, bool* turned);
// NScmnCreTchMs that also tells (*turned) whether its direction leans on
// such a blend.
int cmnCreTchMsTurn(NSscnfScnLin** lines, const double* param, const double* pnt, double* vec,
                    bool* turned);
// The direction from the four lines around pnt: the x lines below and above,
// the y lines below and above (absent ones null), param the fractions
// between them. 0; -1 a pair out of order; -2 no direction; -3 a zero one.
int NScmnCreTchMs(NSscnfScnLin** lines, const double* param, const double* pnt, double* vec);

// The scan-line cache of the posture step: entries of loaded scan lines,
// the least recently used unloaded first. A free entry holds -1, -1, -1.
struct NScmnfScnTblEnt {
  std::int32_t stamp;
  std::int32_t dir;    // 0 lines along x, 1 along y
  std::int32_t linNo;  // position of the line in its scan set
  std::uint8_t flg;    // stays 0
};
struct NScmnfScnTbl {
  std::int32_t count;     // entries in use
  std::int32_t capacity;  // at most 20; below 1 asks for release
  std::int32_t clock;
  NScmnfScnTblEnt* entA;
};

// Grid position of a point: per direction the line index and the fraction
// towards the next line (0 on a line within chktol). 0; -1 outside the grid.
int cmnSetPrm2D(int* idxA, double* prmA, NSscnfScnSet** pair, const NSplbfPlyLPnt* pnt,
                double chktol);
// The posture at a tool centre from up to four lines (x lines at index and
// index + 1, y lines likewise; absent ones null). 0; -1 no line gave a
// direction; -2 the touch mesh failed.
int cmnSetNrmVc(const double* prmA, NSscnfScnLin** lines, const double* pnt, double* vec,
                double chktol2);
// cmnSetNrmVc that also tells (*turned) whether the direction it gives
// leans on a touch line blended across such a turn.
int cmnSetNrmVcTurn(const double* prmA, NSscnfScnLin** lines, const double* pnt, double* vec,
                    double chktol2, bool* turned);
// Starts (no line, capacity 1..20), releases (no line, capacity below 1) or
// loads a line into the cache. 0; -1 bad arguments; -2 no memory; -3 a line
// cannot be unloaded; -4 a polyline cannot be fetched.
int NScmnIofTblPL(NScmnfScnTbl* tbl, NSscnfScnLin* line, NSscnfScnSet** pair);
// Unloads the line of cache entry ent. 0; -1 bad entry; -2 bad direction.
int cmnScnLinFree(int ent, NScmnfScnTbl* tbl, NSscnfScnSet** pair);
// Fills the points of a cutting element that have no posture from their
// neighbours. 0; 1 no point has one; -1 not a cutting element.
int NScmnChkNrmPt(NSplbfEltPPts* elt);

// The posture step's own scan model (a polyline store of its own, the
// meshes of the target shape, the scan lines of both directions): 0; -1 ..
// -15 per step; on failure nothing of it is kept.
int NScmnCreSPly(NSscnfScnSet** pair);
// Frees the scan sets present and clears their pointers: 0; -1 .. -4 a
// free failed.
int NScmnDelSPly(NSscnfScnSet** pair);
