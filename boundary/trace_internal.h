// Helpers shared by the block grid, the block table and the trace of the
// boundary lines.
#pragma once

#include <cstdint>

#include "base/bm.h"
#include "boundary/nsbnd.h"

namespace bndtrc {

// Sides and corners of a block; a corner's bit 1 is its x end, bit 2 its y
// end. Neighbour slots: 0 left, 1 right, 2 below, 3 above, 4 + corner the
// diagonal one.
enum Side { kLeft = 0, kRight = 1, kBottom = 2, kTop = 3 };
enum Corner { kLL = 0, kLR = 1, kUL = 2, kUR = 3 };
constexpr int kOppSide[4] = {kRight, kLeft, kTop, kBottom};

// A zero-filled array of count records from the work page; null when the
// page has no room or the size does not fit.
template <typename T>
T* Take(void* page, std::int64_t count) {
  const std::int64_t bytes = count * static_cast<std::int64_t>(sizeof(T));
  if (bytes <= 0 || bytes > INT32_MAX) return nullptr;
  return static_cast<T*>(BmCAllocVsgAry(page, bytes, 1));
}

// The neighbour slots of corner c: across its x end, across its y end, and
// diagonally.
inline int XSideOf(int c) { return (c & 1) != 0 ? kRight : kLeft; }
inline int YSideOf(int c) { return (c & 2) != 0 ? kTop : kBottom; }
inline int DiagOf(int c) { return 4 + c; }
// The slot that corner c of a block takes in its neighbour in slot nbr.
inline int CornerInNbr(int c, int nbr) {
  switch (nbr) {
    case kLeft:
    case kRight:
      return c ^ 1;
    case kBottom:
    case kTop:
      return c ^ 2;
    default:
      return c ^ 3;
  }
}

// Block of a global number, null outside the table.
inline NSbndfKukaku* BlockAt(const NSbndfKukInf* kuk, int g) {
  return g >= 0 && g < kuk->num ? kuk->blkA[g] : nullptr;
}
// The neighbour of a block in slot k, null when it does not exist.
inline NSbndfKukaku* Nbr(const NSbndfKukInf* kuk, const NSbndfKukaku* b, int k) {
  return BlockAt(kuk, b->nbrA[k]);
}

// The point record and the pair of scan points of concave point pntno.
// 0; -1 the point number; -2 the scan point.
int PairOf(const NSbndfHekInf* tbl, const NSscnfScnSet* setX, const NSscnfScnSet* setY,
           int pntno, NSbndfHekPnt** recP, NSplbfPlyLPnt** p1, NSplbfPlyLPnt** p2);

// The tool centre of the pair's first scan point; null when a lookup fails.
const double* CentreOf(const NSbndfHekInf* tbl, const NSscnfScnSet* setX, const NSscnfScnSet* setY,
                       int pntno);

// The tool diameter of the run's calculation conditions (0 without one).
double ToolDiameter();

// Takes the first entry equal to pntno out of a side list, keeping the
// order of the others: true when it was there.
bool TakeOut(NSbndfKukSide* side, int pntno);

}  // namespace bndtrc
