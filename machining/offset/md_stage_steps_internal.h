// Steps of the MD-OFFSET stage on the mid-guide header (not part of the
// public header), open to the tests.
#pragma once

#include "machining/offset/nskvn_mch.h"

namespace mdstage {

// Partition lines with sections: an empty offset shape carrying the box of
// their transit points; lines whose transit points cross (in the plane,
// within DISTANCE) are both marked crossing. 0; -1 the crossing search; -2
// memory; -3 / -4 a shape cannot be made; -5 a line already has one.
int kvnOAMSub01(int dbg, NSkvnfMidGudHd* hdr);
// Each divided area whose base line lies in the chain of another area's
// base line (same side) gets that area as its preareaId. Always 0.
int kvnOAMSub02(int dbg, NSkvnfMidGudHd* hdr, NSkvnfDivAreaHd* list);
// The ends of the partition lines without heights on the offset outline:
// a line whose end lies farther than one scan pitch from it does not reach.
// 0; -2 the outline; -3 / -4 the search of the start / end.
int kvnOAMSub03(int dbg, NSkvnfMidGudHd* hdr);
// Marks (trace flag 1) the clipped range ends of the region that lie on the
// offset outline's transit points. 0; -1 input; -2 / -3 a point's x / y
// scan line outside the region.
int kvnOAMSub05(int dbg, NSscnfTrsPntHed* trs, NSkvnfUnCutRegion* ucr);
// When no partition line bounds a part (every guide line lies on the
// area's outline, so the part offsets gave none a section), the first such
// guide becomes the base line of the whole area: its line after the offset
// is the stretch of the area's offset outline between the points nearest
// its ends on the guide's side, and ioflg 1; the other lines get ioflg 0,
// so that no walk takes them. 0 (also when nothing is to be
// done); -2 the offset outline cannot be had; -3 a nearest point or the
// stretch failed.
int OutlineGuideLeads(int dbg, NSkvnfMidGudHd* hdr);
// The first and last point (input positions) of a shape; zeros when absent.
void ShapeEnds(const NSkvnfShpAr* s, double* a, double* b);
// Snaps the table of the divided areas under the heading title.
void AreaTable(const char* title, const NSkvnfDivAreaHd* list);

}  // namespace mdstage
