// Shared pieces of the smoothing of work shapes: case values, copies of
// points into a new shape and distances to the area's lines.
#include <cstring>

#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/smoothing_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace oae {

double CaseTol() { return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->tol : 0.0; }
double CaseDist() {
  return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.0;
}
double ToolDia() {
  return NSkvnxPrmSet.calCndSP != nullptr ? 2.0 * NSkvnxPrmSet.calCndSP->toolRad : 0.0;
}

int ScanCount(int dir) { return NSscnxCtPnSet != nullptr ? NSscnxCtPnSet->numCtPlA[dir] : 0; }

void FreshMemory(int* fsno) {
  fsno[0] = ScanCount(0) + 1;
  fsno[1] = ScanCount(1) + 1;
}

void Gather(NewChain* c, NSkvnfArePnt* p) {
  p->nxvSP = nullptr;
  p->prvSP = c->tail;
  if (c->tail == nullptr) {
    c->head = p;
  } else {
    c->tail->nxvSP = p;
  }
  c->tail = p;
}

void Splice(NSkvnfShpAr* shp, NSkvnfArePnt* after, const NewChain& c) {
  if (c.head == nullptr) return;
  NSkvnfArePnt* nx = after == nullptr ? shp->pntFstSP : after->nxvSP;
  c.head->prvSP = after;
  c.tail->nxvSP = nx;
  if (after == nullptr) {
    shp->pntFstSP = c.head;
  } else {
    after->nxvSP = c.head;
  }
  if (nx == nullptr) {
    shp->pntLstSP = c.tail;
  } else {
    nx->prvSP = c.tail;
  }
}

NSkvnfArePnt* CopyPoint(NSkvnfShpAr* shp, const NSkvnfArePnt* src) {
  NSkvnfArePnt* p = NSkvnGetShpPt(shp);
  if (p == nullptr) return nullptr;
  std::memcpy(static_cast<void*>(p), src, sizeof(*p));
  p->nxtSP = p->preSP = p->nxvSP = p->prvSP = p->nxXSP = p->nxYSP = nullptr;
  return p;
}

double AreaDist(NSkvnfArea* area, int sid, const double* pnt) {
  double dist = 1.0e9, near[3];
  NSkvnfArePnt* at = nullptr;
  NSkvnCalDstAr(area, sid, 0, pnt, &dist, near, &at);
  return dist;
}

}  // namespace oae
