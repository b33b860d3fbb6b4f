// Release of point lines, shared by the machining directories (not part of
// the public header).
#pragma once

#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"

namespace mch {

// Frees the four arrays of a point line and leaves it empty.
inline void ClearPntsLin(NSkvnfPntsLin* l) {
  if (l == nullptr) return;
  if (l->flgP != nullptr) BmFreeArea(l->flgP);
  if (l->iDatP != nullptr) BmFreeArea(l->iDatP);
  if (l->dDatP != nullptr) BmFreeArea(l->dDatP);
  if (l->pntsSP != nullptr) BmFreeArea(l->pntsSP);
  *l = NSkvnfPntsLin{};
}

// Frees a point line record with its arrays.
inline void FreePntsLin(NSkvnfPntsLin* l) {
  if (l == nullptr) return;
  ClearPntsLin(l);
  BmFreeArea(l);
}

}  // namespace mch
