// Projection of one area shape onto the scan model with offset points: the
// order of offset points along the area outline.
#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "machining/offset/nskvn_ofs.h"

int NSkvnCmpOfPnt(const NSkvnfOfPnt* a, const NSkvnfOfPnt* b) {
  BDG_TRACE(BDG_ID_NSkvnCmpOfPnt, "NSkvnCmpOfPnt");
  if (a->par - b->par <= -1e-6) return -1;
  if (a->par - b->par >= 1e-6) return 1;
  if (a->pntNo - b->pntNo <= -1e-6) return -1;
  if (a->pntNo - b->pntNo >= 1e-6) return 1;
  return 0;
}
