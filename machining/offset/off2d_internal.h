// Shared pieces of the 2D offset (not part of the public header): the range
// template and the placement of a range end whose scan polyline is known.
#pragma once

#include <cstring>

#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace off2d {

// Frees an area when there is one.
inline void FreeIf(void* p) {
  if (p != nullptr) BmFreeArea(p);
}

// A new range: type 0, no clip, empty box, its four end records at 1.0e9
// (clip 1, use flag 1).
inline void RangeTemplate(NSkvnfScnRng* r) {
  std::memset(r, 0, sizeof *r);
  for (int k = 0; k < 3; ++k) {
    r->boxA[k] = 1.0e9;
    r->boxA[k + 3] = -1.0e9;
  }
  NSkvnfCLPtInf p;
  std::memset(&p, 0, sizeof p);
  p.clip = 1;
  p.useFlg = 1;
  p.par = 1.0e9;
  for (double& c : p.pntS) c = 1.0e9;
  r->rngStS = r->rngEdS = r->clpStS = r->clpEdS = p;
}

// Widens box (minimum x, y, z, then maximum) by pnt.
inline void BoxAdd(double* box, const double* pnt) {
  for (int k = 0; k < 3; ++k) {
    if (pnt[k] < box[k]) box[k] = pnt[k];
    if (pnt[k] > box[k + 3]) box[k + 3] = pnt[k];
  }
}

// A range end record at pnt, number no, type 1 start or 2 end, on scan
// polyline blk at parameter par. A known polyline is stored as it is; with
// blk -1 the point is placed on the scan line by NSkvnSetRngBD. 0 or the
// failure of NSkvnSetRngBD.
inline int SetEnd(NSkvnfCLPtInf* rec, const double* pnt, int no, int type, NSscnfScnLin* lin,
                  int blk, double par) {
  if (blk == -1) {
    double p[3] = {pnt[0], pnt[1], pnt[2]};
    return NSkvnSetRngBD(rec, p, no, type, lin, blk, par);
  }
  NSkvnfCLPoint* keep = rec->trsPntSP;
  std::memset(rec, 0, sizeof *rec);
  rec->trsPntSP = keep;
  rec->no = no;
  rec->type = type;
  rec->clip = 1;
  rec->useFlg = 1;
  std::memcpy(rec->pntS, pnt, sizeof rec->pntS);
  rec->clippar = -1.0e9;
  rec->scnBlk = blk;
  rec->par = par;
  return 0;
}

// DISTANCE of the calculation conditions (0.01 without them).
inline double Distance() { return mch::Dist(); }

// The run of map entries on scan line idx (stY of an x map, dir 0; stX of
// a y map, dir 1) from *cur on, entries of lower lines passed over: its
// first entry in *first and its length; *cur moves past it.
inline int RunOf(const NSscnfTrsPnt* map, int num, int dir, int idx, int* cur, int* first) {
  auto no = [&](int k) { return dir == 0 ? map[k].stY : map[k].stX; };
  while (*cur < num && no(*cur) < idx) ++*cur;
  *first = *cur;
  while (*cur < num && no(*cur) == idx) ++*cur;
  return *cur - *first;
}

}  // namespace off2d
