// The four lines of a divided area of the MD offset (not part of the public
// header): built by NSkvnMakDivAr, and open to the tests, which check that
// they close into the area's outline.
#pragma once

#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"

namespace mdarea {

// Fills the line set (RECT, one list per slot: base line, assist line,
// area assist lines 1 and 2) of base line baslineId on side sideFlg from
// the partition lines' sections and the area's offset outline. *chainNum
// counts the chain lines; *found is 0 when NUM found no pair of assist
// points (the set then holds the base line only). 0; -1 no outline; -3 a
// division; -5 an area assist line; -6 the assist-point line; -8 memory.
// The set is the caller's to free (NSkvnFrePrjLn) on every way out.
int BuildLines(NSkvnfMidGudHd* hdr, int baslineId, int sideFlg, int sortFlg, NSkvnfPrjLin* prj,
               int* chainNum, int* found);

// NUM: marks the offset points of the base and assist area lines of the
// offset area data (does nothing unless PITCH_TYPE is NUM). 0 or -1 to -17.
int kvnMDASub03(int dbg, NSkvnfOffAreaDat* oad, NSkvnfMidGudHd* hdr, int baslineId);

// The scan cell of the segment a-b of a line: per kind (x scan lines, then
// y scan lines) the lower and the higher scan index with their positions,
// into cell[0..1] and cell[2..3]. 0; 1 / 2 a's / b's index outside the scan
// lines; 3 input, or the points more than one cell apart.
int kvnMDASub05(int unused, NSkvnfScnInf* cell, const NSscnfTrsPnt* a, const NSscnfTrsPnt* b);

}  // namespace mdarea
