// The sides of the removal areas of the MD mode that no kept CL comes near
// (removal_sides.cpp).
#pragma once

#include <cstdint>

#include "machining/offset/nskvn_mch.h"
#include "store/nsplb.h"

namespace clm {

// The bound of one removal area: n points in plan order (none: n 0).
struct RmvBound {
  int n = 0;
  double (*p)[3] = nullptr;
};

// A removal area cuts away the parts of the levels inside its bound (the
// polygon the CL are clipped by: where the tool centre stands when it
// touches the area's edge). A level just inside a side goes whole, and
// when the next level outside lies farther from the side than `reach` (how
// far from the bound a CL still cuts the edge within the pitch's scallop:
// half the pitch for a ball; a flat, whose bound stands its radius off the
// edge, must stand on the bound), the band beside the side is left. Such a
// side gets a CL of its own along the bound, over the stretches where no
// kept CL comes within reach and where the area's CL passed within half
// the pitch before the cut (so that the stretch lies in the area), off
// every other removal area and inside the machining area's line. Its points
// are dropped with the whole tool; a point whose touch falls in a removal
// area (a ball's, or a bull nose's, whose corner reaches past its flat) is
// left out and parts the CL there.
//
// bnd[k]: the bound of removal area k of hd; pitch: the path pitch; inf: the CL with
// their kept parameter ranges (numpath pairs, a range over a closed CL's
// start running from its end round), its first CL left out when skipFirst;
// the CL made are chained by nextSP in *chainP (taken under uid; the
// caller numbers and files them). Without a part or a tool nothing is
// made. 0; -1 memory; below -1 a drop failed.
int UncutRemovalSides(std::int32_t uid, const NSkvnfMidGudHd* hd, const RmvBound* bnd,
                      const NSkvnfCLInfHed* inf, bool skipFirst, double reach, double pitch,
                      NSplbfEltPPts** chainP);

}  // namespace clm
