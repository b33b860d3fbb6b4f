// Inside the merge of two polylines: the records its steps hand to each
// other and the steps themselves. u runs along the scan line, v is the
// height; line 1 and line 2 are the two polylines.
#pragma once

#include <cstdint>

#include "store/nsplb.h"
#include "store/ply_internal.h"

// One line's part of an interval, a vertical addition, or one stretch of the
// merged polyline.
struct NSplbfMrgLin {
  std::int32_t lineno;    // 1 or 2; 0 an addition not made
  std::int32_t stat;      // 1 a vertical stretch (all points at its start u)
  std::int32_t edgeA[2];  // start/end kind: 0 inside a segment, 1 at a work point; see the steps
  std::int32_t segno[2];  // start/end segment (work index, input index after NSplbMrgPly08)
  double segpar[2];       // parameter within that segment
  double start[2];        // (u, v)
  double end[2];
};

// A meeting point of the two lines in an interval.
struct NSplbfMrgCrs {
  std::uint8_t stflg;       // 1 the crossing counts
  std::uint8_t onflg;       // 0 single point, 1/2 first/second end of an overlap
  std::uint8_t crsflgA[2];  // place on the segment of line 1 and of line 2
  std::int32_t outflg;      // side change +1/-1, 0 undecided
  std::int32_t vldA[2];     // upper line before and after (0 not known)
  std::int32_t idA[2];      // segment of line 1 and of line 2
  double parA[2];
  double uv[2];
};

// An interval along the scan line with one or both lines.
struct NSplbfMrgRng {
  std::int32_t numLin;  // 1 or 2
  NSplbfMrgLin* linA;   // with two lines entry 0 is line 1, entry 1 line 2
  std::int32_t numCrs;
  NSplbfMrgCrs* crsA;
  std::int32_t stLin;  // upper line at the start and at the end
  std::int32_t edLin;
  double stUV[2];
  double edUV[2];
};

struct NSplbfMrgInfo {
  std::int32_t numRng;
  NSplbfMrgRng* rngA;
};

// A work line: the thinned form of one polyline.
struct NSplbfMrgWkLin {
  std::int32_t num;
  NSplbfMrgWkPnt* pntA;
};

// The entry of line L (1 or 2) in an interval.
inline NSplbfMrgLin* plbMrgEnt(NSplbfMrgRng* r, int L) {
  return r->numLin == 2 ? &r->linA[L - 1] : &r->linA[0];
}

// True when the merge prints its errors (DBGLDM on).
bool plbMrgLdm();

// ---- Steps (statuses as the merge turns them into its own) ----
int NSplbMrgPly01(int n, NSplbfPlyLPnt* pnts, const double* rng, double* lowP, int scnDir, double d,
                  double t, NSplbfMrgWkLin* wl);
int NSplbMrgPly02(const NSplbfMrgWkLin* wl, double tol, NSplbfMrgInfo* inf);
int NSplbMrgPly03(const NSplbfMrgWkLin* wl, NSplbfMrgInfo* inf, int ri, double tolC, double tolV);
int NSplbMrgPly07(NSplbfMrgRng* r, const NSplbfMrgCrs* raw, int nraw, double tol);
int NSplbMrgPly04(const NSplbfMrgWkLin* wl, const NSplbfMrgInfo* inf, double lenLim, double tol,
                  const std::int32_t* nrmflgA, NSplbfMrgLin* addflgSA);
int NSplbMrgPly05(const NSplbfMrgInfo* inf, double tol, NSplbfMrgLin* strA, int* numStrP);
int NSplbMrgPly08(const NSplbfMrgWkLin* wl, NSplbfMrgLin* strA, int numStr, int* cntP);
int NSplbMrgPly06(int n, const NSplbfPlyLPnt* src, const NSplbfMrgLin* str, int scnDir,
                  NSplbfPlyLPnt** resP, int* numP, int* roomP);
// Locates u on a work line from segment c (mode 1 moves over vertical
// runs): 1 with *idx and *inside (0 at work point idx, 1 inside segment
// idx), 0 not on the line.
int NSplbMrgPly11(const NSplbfMrgWkLin* wl, double u, int c, int mode, double tol, int* idx,
                  int* inside);
// Stores side k (0 start, 1 end) of a position of line L into entry ent of
// an interval (room for two entries made on first use): 0; -2 memory; -4
// an entry beyond the room.
int NSplbMrgPly09(NSplbfMrgRng* r, int ent, int L, int k, const NSplbfMrgLin* pos);
// Positions of both lines at u into side k of a two-line interval, located
// from the hint segments; -4 when u is off a line.
int NSplbMrgPly10(const NSplbfMrgWkLin* wl, NSplbfMrgRng* r, double u, const int* hint, double tol,
                  int k);

// ---- Dumps into the snap output (while the merge debug switch is on) ----
void plbMrgDspInf(const char* name, const char* title, int w, const NSplbfMrgInfo* inf);
void plbMrgDspRng(const char* name, const char* title, int w, const NSplbfMrgRng* r, int crs);
void plbMrgDspLin(const char* name, const char* title, int w, int n, const NSplbfMrgLin* a);
void plbMrgDspCrs(const char* name, const char* title, int w, int n, const NSplbfMrgCrs* a);
void plbMrgDspWkP(const char* name, const char* title, int w, int n, const NSplbfMrgWkPnt* a);
