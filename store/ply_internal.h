// Inside the polyline operations of the store (thinning, collapsing, end
// extension, merge, CL meeting): their trace ids, which are also the user
// ids of what they allocate; the second thinning pass and the plain chord
// and pitch tests; the work point of a merge line and the point on a
// segment, which the gouge removal uses too.
#pragma once

#include <cstdint>

#include "store/nsplb.h"

constexpr std::int32_t NSPLB_ID_ThnPlyL = 76900;
constexpr std::int32_t NSPLB_ID_ThnPly01 = 76901;
// Functions without a fixed id of their own take 80300..80319.
constexpr std::int32_t NSPLB_ID_ThnPly02 = 80300;
constexpr std::int32_t NSPLB_ID_DlpPlyL = 80301;
constexpr std::int32_t NSPLB_ID_DlpPlyL2 = 80302;
constexpr std::int32_t NSPLB_ID_AddPlyFk = 80303;
constexpr std::int32_t NSPLB_ID_MrgPlyL2 = 80304;
constexpr std::int32_t NSPLB_ID_MrgCll10 = 80305;
constexpr std::int32_t NSPLB_ID_CalVec01 = 80306;

// Second pass: moves or removes the kept point before the end when it lies
// closer than minPch to the end. 0; 1 it was removed; -1 inconsistent bounds.
int NSplbThnPly02(const NSplbfPlyLPnt* const* pntA, int* cntP, int* posA, double minPch,
                  double maxPch);

// Work point of a merge line (and uv point of the gouge removal).
struct NSplbfMrgWkPnt {
  std::int32_t index;  // input point it stands for; -1 a made point
  std::int32_t count;  // following input points merged into it
  double u;            // along the scan line
  double v;            // height
};
static_assert(sizeof(NSplbfMrgWkPnt) == 24);

// The point of segment p1-p2 at u (index -1). 0; -1 null result; -2 the
// segment is vertical; -3 u is off the segment.
int NSplbMgZCalPT(const NSplbfMrgWkPnt* p1, const NSplbfMrgWkPnt* p2, double u,
                  NSplbfMrgWkPnt* resP);

// The plain chord test: 0 when every point strictly between positions i
// and j lies within tol of the chord of their tool centres, else 1. The 2D
// form works in (y, z) for plane 1 and in (x, z) for plane 0.
int scnChkThnTol(const NSplbfPlyLPnt* const* pntA, double tol, double angTol, int i, int j);
int scnChkThnTol2(int plane, const NSplbfPlyLPnt* const* pntA, double tol, double angTol, int i,
                  int j);

// scnChkThnPch comparing squares.
int scnChkThnPch2(const NSplbfPlyLPnt* const* pntA, int i, int j, double minPch, double maxPch);
