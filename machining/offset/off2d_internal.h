// Shared pieces of the 2D offset (not part of the public header): the range
// template and the placement of a range end whose scan polyline is known.
#pragma once

#include <cstring>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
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

// DISTANCE of the calculation conditions (0.01 without them) and the
// squared distance of two points.
inline double Distance() {
  return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
}
inline double Dist2(const double* a, const double* b) {
  double s = 0.0;
  for (int k = 0; k < 3; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
  return s;
}

// n ranges set up by RangeTemplate, tagged id; null on no memory.
inline NSkvnfScnRng* NewRanges(std::int32_t id, int n) {
  auto* r = static_cast<NSkvnfScnRng*>(BmAllocAry(id, n, sizeof(NSkvnfScnRng)));
  for (int j = 0; r != nullptr && j < n; ++j) RangeTemplate(&r[j]);
  return r;
}

// Range no of a scan path between the points a and b of scan line lin:
// type 3, both clipped ends placed on the line with their set flag 1, the
// ends before clipping copies of them. 0 or -1 when an end cannot be
// placed.
inline int SetMadeRange(NSkvnfScnRng* r, int no, NSscnfScnLin* lin, const double* a,
                        const double* b) {
  r->type = 3;
  r->numCut = 0;
  double ps[3] = {a[0], a[1], a[2]};
  double pe[3] = {b[0], b[1], b[2]};
  if (NSkvnSetRngBD(&r->clpStS, ps, no, 1, lin, -1, 0.0) != 0 ||
      NSkvnSetRngBD(&r->clpEdS, pe, no, 2, lin, -1, 0.0) != 0)
    return -1;
  r->clpStS.trcFlg = 1;
  r->clpEdS.trcFlg = 1;
  r->rngStS = r->clpStS;
  r->rngEdS = r->clpEdS;
  return 0;
}

// Splits every range of the scan path whose clipped ends lie on different
// polylines s < e of its scan line into one range per polyline s .. e, cut
// at the polylines' first and last points (those ends untraced, the ends
// before clipping copies of the clipped ones). Points of a parked polyline
// are fetched, and released again when release is set. 0; -2 memory; -3 a
// fetch failed; -4 a release failed.
int SplitAtPolylines(NSkvnfUnCutRng* scn, bool release);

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

// The ranges of every scan path of direction dir (0 x, 1 y) of region ucr
// from a map sorted by scan line: each path takes the run of entries on
// its own scan line (a line without entries gets no range), and every
// two neighbours of the run for which judge(a, b, &io) gives io 1 make a
// range (SetMadeRange); done(k, scn) follows each path. 0; -3 memory; -4
// a range end; else the non-zero status of judge or done.
template <class Judge, class Done>
int PathRanges(int dir, NSkvnfUnCutRegion* ucr, const NSscnfTrsPnt* map, int num, std::int32_t id,
               Judge judge, Done done) {
  const int numScn = dir == 0 ? ucr->numScnX : ucr->numScnY;
  NSkvnfUnCutRng* paths = dir == 0 ? ucr->xScnSP : ucr->yScnSP;
  const int first = dir == 0 ? ucr->xScnNoA[0] : ucr->yScnNoA[0];
  const NSscnfScnSet* set = NSkvnxScnSetA[dir];
  int cur = 0;
  for (int k = 0; k < numScn; ++k) {
    NSkvnfUnCutRng* scn = &paths[k];
    int at = 0;
    const int len = RunOf(map, num, dir, first + k, &cur, &at);
    scn->numRng = 0;
    scn->rngSP = nullptr;
    scn->linDatSP = nullptr;
    if (len >= 2) {
      scn->rngSP = NewRanges(id, len - 1);
      if (scn->rngSP == nullptr) return -3;
      if (set != nullptr && first + k < set->numScnLin) scn->scnLinSP = &set->scnLinA[first + k];
      for (int j = 0; j + 1 < len; ++j) {
        const NSscnfTrsPnt& a = map[at + j];
        const NSscnfTrsPnt& b = map[at + j + 1];
        int io = 0;
        if (const int s = judge(a, b, &io); s != 0) return s;
        if (io != 1) continue;
        if (SetMadeRange(&scn->rngSP[scn->numRng], scn->numRng, scn->scnLinSP, a.pntA, b.pntA) != 0)
          return -4;
        ++scn->numRng;
      }
    }
    if (const int s = done(k, scn); s != 0) return s;
  }
  return 0;
}

}  // namespace off2d
