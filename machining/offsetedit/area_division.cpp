// LD division of an area: where the offset points of an area leave its area
// line untouched over a long stretch (the tool cannot reach the line across
// a wide island), the offset falls apart. The stretches are found along the
// closed area polyline (no-touch ranges), the pieces between them chained
// into closed connection sets, and an area of more than one set is split
// into one divided area per set.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/area_edit_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "run/nskvn_run.h"

namespace {

constexpr std::int32_t kUidChk = 79850;
constexpr std::int32_t kUidDiv = 79851;

double Xy2(const double* a, const double* b) {
  return (b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]);
}
double Sp2(const double* a, const double* b) {
  return Xy2(a, b) + (b[2] - a[2]) * (b[2] - a[2]);
}
void Copy3(const double* a, double* b) { std::memcpy(b, a, 3 * sizeof(double)); }

// The closed area polyline of the check.
struct Poly {
  int n;
  const double (*p)[3];
};

// The point of the polyline at parameter t (clamped into 0 .. n; position n
// is point 0 again). -1 for a polyline of fewer than 3 points.
int kvnCDLSub03(const Poly& ply, double t, double* out) {
  if (ply.p == nullptr || ply.n < 3) return -1;
  t = t < 0.0 ? 0.0 : (t > ply.n ? ply.n : t);
  const int k = static_cast<int>(t);
  const double f = t - k;
  const double* a = ply.p[k % ply.n];
  if (f >= 1e-6) {
    const double* b = ply.p[(k + 1) % ply.n];
    for (int c = 0; c < 3; ++c) out[c] = (1.0 - f) * a[c] + f * b[c];
  } else {
    Copy3(a, out);
  }
  return 0;
}

// The offset point at the edge of a no-touch range: the offset points of
// the records from pos on (stepping by dir) whose area-line points lie
// within a scan pitch of a; of several, the one nearest to the point a
// pitch from a along the area line, away from the range. -1 bad arguments;
// -2 memory; -3 a point of the polyline failed.
int kvnCDLSub04(int n, const NSkvnfOfPnt* ofp, const Poly& ply, int dir, int pos, const double* a,
                double* out) {
  BDG_TRACE(BDG_ID_kvnCDLSub04, "kvnCDLSub04");
  if (n < 1 || ofp == nullptr || (dir != 1 && dir != -1) || pos < 0 || pos >= n) return -1;
  auto* cand = static_cast<int*>(BmAllocAry(kUidChk, n, sizeof(int)));
  if (cand == nullptr) return -2;
  int m = 0;
  cand[m++] = pos;
  for (int k = 1; k < n; ++k) {
    const int r = ((pos + k * dir) % n + n) % n;
    double q[3];
    if (kvnCDLSub03(ply, ofp[r].par, q) != 0) {
      BmFreeArea(cand);
      return -3;
    }
    if (Xy2(q, a) > NSkvnxScnPth2) break;
    cand[m++] = r;
  }
  int best = cand[0];
  if (m > 1) {
    const double dist = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.0;
    const int k0 = static_cast<int>(std::floor(ofp[pos].par)) % ply.n;
    const double* p0 = ply.p[k0];
    for (int s = 1; s <= ply.n; ++s) {
      const double* pk = ply.p[((k0 - s * dir) % ply.n + ply.n) % ply.n];
      const double d2 = Sp2(p0, pk);
      if (d2 <= dist * dist) continue;
      const double l = std::sqrt(d2);
      double j[3], bestD = 0.0;
      for (int c = 0; c < 3; ++c) j[c] = a[c] + NSkvnxScnPth * (pk[c] - p0[c]) / l;
      for (int i = 0; i < m; ++i) {
        const double d = Sp2(ofp[cand[i]].pntSP->ofp, j);
        if (i == 0 || d < bestD) {
          bestD = d;
          best = cand[i];
        }
      }
      break;
    }
  }
  Copy3(ofp[best].pntSP->ofp, out);
  BmFreeArea(cand);
  return 0;
}

// Appends a range to a growing array (room for 10 more at a time).
bool Append(NSkvnfNoTchRng** arr, int* num, int* cap, const NSkvnfNoTchRng& r) {
  if (*num == *cap) {
    auto* g =
        static_cast<NSkvnfNoTchRng*>(*arr == nullptr ? BmAllocAry(kUidChk, *cap + 10, sizeof r)
                                                     : BmReallocAry(*arr, *cap + 10, sizeof r));
    if (g == nullptr) return false;
    *arr = g;
    *cap += 10;
  }
  (*arr)[(*num)++] = r;
  return true;
}

// The no-touch ranges: pairs of successive records whose area-line points,
// and whose offset points at the ends of the range, lie at least the island
// distance apart in x and y. -1 bad arguments; -2/-3 a point of the
// polyline failed; -4/-5 an edge point failed; -6 memory.
int kvnCDLSub00(int n, const NSkvnfOfPnt* ofp, const Poly& ply, double island2,
                NSkvnfNoTchRng** rngP, int* numP) {
  BDG_TRACE(BDG_ID_kvnCDLSub00, "kvnCDLSub00");
  if (n < 2 || ofp == nullptr || ply.p == nullptr || rngP == nullptr || numP == nullptr) return -1;
  *rngP = nullptr;
  *numP = 0;
  int cap = 0;
  const bool talk =
      NSkvnxLdmTyp != 2 || (NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->dbgPrt == 1);
  for (int pos = 0; pos < n; ++pos) {
    const int off = pos + 1 < n ? pos + 1 : 0;
    const double d = ofp[off].par - ofp[pos].par + (off == 0 ? ply.n : 0);
    if (d < 1e-6) continue;
    double a[3], b[3], p[3], q[3];
    if (kvnCDLSub03(ply, ofp[pos].par, a) != 0) return -2;
    if (kvnCDLSub03(ply, ofp[off].par, b) != 0) return -3;
    if (Xy2(a, b) < island2) continue;
    if (kvnCDLSub04(n, ofp, ply, -1, pos, a, p) != 0) return -4;
    if (kvnCDLSub04(n, ofp, ply, 1, off, b, q) != 0) return -5;
    if (Xy2(p, q) < island2) continue;
    NSkvnfNoTchRng r{};
    r.par0 = ofp[pos].par;
    r.par1 = ofp[off].par;
    Copy3(p, r.stPntA);
    Copy3(q, r.edPntA);
    r.cntFlg = 0;
    if (!Append(rngP, numP, &cap, r)) return -6;
    if (talk) {
      if (*numP == 1) std::printf("\n### WARNING: Not Reached AREA Line in this ranges.\n");
      std::printf("\t(%11.5lf,%11.5lf,%11.5lf)-(%11.5lf,%11.5lf,%11.5lf)\n", a[0], a[1], a[2],
                  b[0], b[1], b[2]);
    }
  }
  return 0;
}

// The division ranges: from the end of each no-touch range to the start of
// the next (the last to the first). -1 fewer than two; -2 memory.
int kvnCDLSub01(const NSkvnfNoTchRng* nt, int num, NSkvnfNoTchRng** divP) {
  BDG_TRACE(BDG_ID_kvnCDLSub01, "kvnCDLSub01");
  if (nt == nullptr || num < 2 || divP == nullptr) return -1;
  auto* d = static_cast<NSkvnfNoTchRng*>(BmAllocAry(kUidChk, num, sizeof(NSkvnfNoTchRng)));
  if (d == nullptr) return -2;
  for (int i = 0; i < num; ++i) {
    const NSkvnfNoTchRng& nx = nt[(i + 1) % num];
    d[i] = NSkvnfNoTchRng{};
    d[i].par0 = nt[i].par1;
    d[i].par1 = nx.par0;
    Copy3(nt[i].edPntA, d[i].stPntA);
    Copy3(nx.stPntA, d[i].edPntA);
    d[i].cntFlg = -1;
  }
  *divP = d;
  return 0;
}

void FreeSets(NSkvnfDivRngHd* sets, int num) {
  if (sets == nullptr) return;
  for (int s = 0; s < num; ++s)
    if (sets[s].rngSP != nullptr) BmFreeArea(sets[s].rngSP);
  BmFreeArea(sets);
}

// Chains the division ranges into connection sets: each range's end goes on
// to the range whose start lies nearest in x and y. One set: *numSetP 1 and
// no table. Else the table of the sets, a range that runs over the start of
// the polyline split in two. -1 bad arguments; -2, -3, -5 memory; -4 an
// empty set; -6 the sets do not hold every range; -7 no range to go on to.
int kvnCDLSub02(NSkvnfNoTchRng* rng, int num, int numPly, int* numSetP, NSkvnfDivRngHd** setsP) {
  BDG_TRACE(BDG_ID_kvnCDLSub02, "kvnCDLSub02");
  if (rng == nullptr || num < 1 || numSetP == nullptr || setsP == nullptr) return -1;
  auto* mark =
      static_cast<int*>(BmAllocAry(kUidChk, 2 * static_cast<std::int64_t>(num), sizeof(int)));
  if (mark == nullptr) return -2;
  int* stMark = mark;
  int* edMark = mark + num;
  for (int i = 0; i < num; ++i) stMark[i] = edMark[i] = 0;
  rng[0].cntFlg = 0;
  int setID = 0;
  for (int it = 0; it < num; ++it) {
    int cur = -1;
    for (int i = 0; i < num && cur < 0; ++i)
      if (edMark[i] == 0 && rng[i].cntFlg == setID) cur = i;
    if (cur < 0) {
      for (int i = 0; i < num && cur < 0; ++i)
        if (edMark[i] == 0) cur = i;
      if (cur < 0) break;
      ++setID;
    }
    int found = -1;
    double best = 1.0e9;
    for (int i = 0; i < num; ++i) {
      if (stMark[i] != 0) continue;
      const double d = Xy2(rng[cur].edPntA, rng[i].stPntA);
      if (d < best) {
        best = d;
        found = i;
      }
    }
    if (found < 0) {
      BmFreeArea(mark);
      return -7;
    }
    rng[cur].cntFlg = rng[found].cntFlg = setID;
    stMark[found] = 1;
    edMark[cur] = 1;
  }
  BmFreeArea(mark);
  if (setID == 0) {
    *numSetP = 1;
    *setsP = nullptr;
    return 0;
  }

  const int numSet = setID + 1;
  auto* sets = static_cast<NSkvnfDivRngHd*>(BmCAllocAry(kUidChk, numSet, sizeof(NSkvnfDivRngHd)));
  if (sets == nullptr) return -2;
  int total = 0;
  for (int s = 0; s < numSet; ++s) {
    int cnt = 0;
    for (int i = 0; i < num; ++i) cnt += rng[i].cntFlg == s ? 1 : 0;
    if (cnt == 0) {
      FreeSets(sets, numSet);
      return -4;
    }
    sets[s].rngSP =
        static_cast<NSkvnfNoTchRng*>(BmAllocAry(kUidChk, cnt + 1, sizeof(NSkvnfNoTchRng)));
    if (sets[s].rngSP == nullptr) {
      FreeSets(sets, numSet);
      return -3;
    }
    for (int i = 0; i < num; ++i)
      if (rng[i].cntFlg == s) sets[s].rngSP[sets[s].numRng++] = rng[i];
    total += cnt;
  }
  if (total != num) {
    FreeSets(sets, numSet);
    return -6;
  }
  // Only one range can run over the start of the polyline.
  for (int s = 0; s < numSet; ++s) {
    bool split = false;
    for (int i = 0; i < sets[s].numRng && !split; ++i) {
      NSkvnfNoTchRng& r = sets[s].rngSP[i];
      if (!(r.par1 < r.par0 - 1e-6)) continue;
      NSkvnfNoTchRng& c = sets[s].rngSP[sets[s].numRng++];
      c = r;
      c.par1 = numPly;
      r.par0 = 0.0;
      for (NSkvnfNoTchRng* z : {&r, &c}) {
        std::memset(z->stPntA, 0, sizeof z->stPntA);
        std::memset(z->edPntA, 0, sizeof z->edPntA);
      }
      split = true;
    }
    if (split) break;
  }
  *numSetP = numSet;
  *setsP = sets;
  return 0;
}

int StepFail(const char* own, int st, const char* step, int stepSt) {
  std::printf("\n[%s ERROR(%d)] on %s(%d)\n", own, st, step, stepSt);
  return BdgFail(st);
}
int InputFail(const char* own, int st) {
  std::printf("\n[%s ERROR(%d)] Input Parameter\n", own, st);
  return BdgFail(st);
}

// A divided area's shapes and the area records of the division.
struct DivWork {
  NSkvnfArea* src;
  int n;
  NSkvnfOfPnt* ofp;
};

void FreeShape(NSkvnfShpAr* shp) {
  if (shp == nullptr) return;
  NSkvnFreShpAr(shp);
  BmFreeArea(shp);
}

// Fills the points of a divided shape: kind 0 every point of the source's
// list, kind 1 the area points of the records of set s, in record order
// (the records are pointed at the copies by the caller once every shape is
// made). -2/-3 the page gave no segment.
int kvnDALSub01(const DivWork& w, int kind, int s, const NSkvnfShpAr* src, NSkvnfShpAr* shp) {
  BDG_TRACE(BDG_ID_kvnDALSub01, "kvnDALSub01");
  auto add = [shp](const NSkvnfArePnt* from) {
    NSkvnfArePnt* p = NSkvnGetShpPt(shp);
    if (p == nullptr) return static_cast<NSkvnfArePnt*>(nullptr);
    *p = *from;
    p->nxvSP = p->prvSP = p->nxXSP = p->nxYSP = nullptr;
    oae::AppendToList(shp, p);
    return p;
  };
  if (kind == 0) {
    int k = 0;
    for (const NSkvnfArePnt* q = src->pntFstSP; q != nullptr && k < src->numpnt;
         q = q->nxtSP, ++k) {
      if (add(q) == nullptr) return -2;
    }
    std::memcpy(shp->arbox, src->arbox, sizeof shp->arbox);
    return 0;
  }
  for (int c = 0; c < 3; ++c) {
    shp->ofboxAA[2 * c] = 1.0e9;
    shp->ofboxAA[2 * c + 1] = -1.0e9;
  }
  for (int i = 0; i < w.n; ++i) {
    if (w.ofp[i].trsflg != s) continue;
    const NSkvnfArePnt* p = add(w.ofp[i].pntSP);
    if (p == nullptr) return -3;
    for (int c = 0; c < 3; ++c) {
      shp->ofboxAA[2 * c] = std::fmin(shp->ofboxAA[2 * c], p->ofp[c]);
      shp->ofboxAA[2 * c + 1] = std::fmax(shp->ofboxAA[2 * c + 1], p->ofp[c]);
    }
  }
  return 0;
}

// One shape of a divided area: kind 0 the area shape (with a copy of the
// curves, each pointed at its first point in the new list and without
// stretch records), kind 1 the work shape of set s. -1 bad arguments; -2
// memory; -3 the shape could not be set up; -4 its points failed; -5 the
// curves could not be copied or outrun the list.
int kvnDALSub00(const DivWork& w, int kind, int s, NSkvnfArea* out) {
  BDG_TRACE(BDG_ID_kvnDALSub00, "kvnDALSub00");
  const NSkvnfShpAr* src = kind == 0 ? w.src->arshpSP : w.src->wkshpSP;
  if (src == nullptr || out == nullptr || (kind != 0 && kind != 1)) return -1;
  auto* shp = static_cast<NSkvnfShpAr*>(BmCAllocArea(kUidDiv, sizeof(NSkvnfShpAr)));
  if (shp == nullptr) return -2;
  if (NSkvnIniShpAr(shp, src->sid) != 0) {
    BmFreeArea(shp);
    return -3;
  }
  shp->pagcnt = src->pagcnt;
  shp->shptyp = src->shptyp;
  shp->rgside = src->rgside;
  shp->ocflag = src->ocflag;
  shp->dirflg = src->dirflg;
  if (kvnDALSub01(w, kind, s, src, shp) != 0) {
    FreeShape(shp);
    return -4;
  }
  if (kind == 0 && src->numcrv > 0 && src->crvSP != nullptr) {
    const std::int32_t bytes = BmArySize(src->numcrv, sizeof(NSkvnfShpCrv));
    shp->crvSP = static_cast<NSkvnfShpCrv*>(BmAllocArea(kUidDiv, bytes));
    if (shp->crvSP == nullptr) {
      FreeShape(shp);
      return -5;
    }
    std::memcpy(shp->crvSP, src->crvSP, static_cast<std::size_t>(bytes));
    shp->numcrv = src->numcrv;
    NSkvnfArePnt* cur = shp->pntFstSP;
    for (int c = 0; c < shp->numcrv; ++c) {
      NSkvnfShpCrv& crv = shp->crvSP[c];
      crv.fstBndSP = crv.lstBndSP = nullptr;
      crv.pntSP = cur;
      for (int k = 0; k < crv.numpnt; ++k) {
        if (cur == nullptr) {
          FreeShape(shp);
          return -5;
        }
        cur = cur->nxtSP;
      }
    }
  }
  if (kind == 0) {
    out->arshpSP = shp;
  } else {
    out->wkshpSP = shp;
  }
  return 0;
}

void FreeAreas(NSkvnfArea* areas, int num) {
  for (int k = 0; k < num; ++k) {
    FreeShape(areas[k].arshpSP);
    FreeShape(areas[k].wkshpSP);
  }
  BmFreeArea(areas);
}

}  // namespace

int NSkvnChkDivLD(int n, NSkvnfOfPnt* ofp, int numAreaPly, const double (*areaPly)[3],
                  int* numDivRng, NSkvnfDivRngHd** divRng) {
  BDG_TRACE(BDG_ID_NSkvnChkDivLD, "NSkvnChkDivLD");
  static constexpr char kOwn[] = "NSkvnChkDivLD";
  if (numDivRng == nullptr || divRng == nullptr) return InputFail(kOwn, -1);
  if (n < 2 || numAreaPly < 3) return 0;
  if (ofp == nullptr || areaPly == nullptr || NSkvnxPrmSet.slvPrmSP == nullptr)
    return InputFail(kOwn, -1);
  for (int i = 0; i < n; ++i)
    if (ofp[i].pntSP == nullptr) return InputFail(kOwn, -1);
  for (int i = 1; i < n; ++i) {
    if (ofp[i].par < ofp[i - 1].par - 1e-5) {
      std::printf("\n[%s ERROR(%d)] Not Sort linpar\n", kOwn, -5);
      return BdgFail(-5);
    }
  }
  *numDivRng = 1;
  *divRng = nullptr;
  const Poly ply{numAreaPly, areaPly};
  const double isl = NSkvnxPrmSet.slvPrmSP->islDist;
  NSkvnfNoTchRng* nt = nullptr;
  int numNt = 0;
  int st = kvnCDLSub00(n, ofp, ply, isl * isl, &nt, &numNt);
  if (st != 0) {
    if (nt != nullptr) BmFreeArea(nt);
    return StepFail(kOwn, -2, "kvnCDLSub00", st);
  }
  if (numNt < 2) {
    if (nt != nullptr) BmFreeArea(nt);
    return 0;
  }
  NSkvnfNoTchRng* div = nullptr;
  st = kvnCDLSub01(nt, numNt, &div);
  BmFreeArea(nt);
  if (st != 0) return StepFail(kOwn, -3, "kvnCDLSub01", st);
  st = kvnCDLSub02(div, numNt, numAreaPly, numDivRng, divRng);
  BmFreeArea(div);
  if (st != 0) {
    *numDivRng = 1;
    *divRng = nullptr;
    return StepFail(kOwn, -4, "kvnCDLSub02", st);
  }
  return 0;
}

int NSkvnDivAreLD(int numDivRng, NSkvnfDivRngHd* divRng, int n, NSkvnfOfPnt* ofp, int* numArea,
                  NSkvnfArea** areaP) {
  BDG_TRACE(BDG_ID_NSkvnDivAreLD, "NSkvnDivAreLD");
  static constexpr char kOwn[] = "NSkvnDivAreLD";
  if (n < 2) return 0;
  if (divRng == nullptr || ofp == nullptr || numArea == nullptr || areaP == nullptr ||
      *areaP == nullptr || (*areaP)->areatyp != 3 || *numArea != 1 || numDivRng < 2 ||
      (*areaP)->arshpSP == nullptr || (*areaP)->wkshpSP == nullptr) {
    return InputFail(kOwn, -1);
  }
  for (int i = 0; i < n; ++i) {
    if (ofp[i].pntSP == nullptr) return InputFail(kOwn, -1);
    int set = -1;
    for (int s = 0; s < numDivRng && set < 0; ++s) {
      for (int k = 0; k < divRng[s].numRng; ++k) {
        const NSkvnfNoTchRng& r = divRng[s].rngSP[k];
        if (r.par0 < ofp[i].par + 1e-6 && ofp[i].par < r.par1 + 1e-6) {
          set = s;
          break;
        }
      }
    }
    if (set < 0) return InputFail(kOwn, -2);
    ofp[i].trsflg = set;
  }

  const std::int32_t bytes = BmArySize(numDivRng, sizeof(NSkvnfArea));
  auto* areas = static_cast<NSkvnfArea*>(BmAllocArea(kUidDiv, bytes));
  if (areas == nullptr) {
    std::printf("\n[%s ERROR] BmAllocArea() return NULL ( Request Size: %d )\n", kOwn, bytes);
    return BdgFail(-2);
  }
  const DivWork w{*areaP, n, ofp};
  for (int s = 0; s < numDivRng; ++s) {
    // Each divided area starts as the area without its shapes and regions.
    areas[s] = **areaP;
    areas[s].numshp = 1;
    areas[s].arshpSP = areas[s].wkshpSP = nullptr;
    areas[s].numRgnX = areas[s].numRgnY = 0;
    areas[s].rgnXSP = areas[s].rgnYSP = nullptr;
  }
  for (int s = 0; s < numDivRng; ++s) {
    for (int kind = 0; kind < 2; ++kind) {
      const int st = kvnDALSub00(w, kind, s, &areas[s]);
      if (st != 0) {
        FreeAreas(areas, numDivRng);
        return StepFail(kOwn, kind == 0 ? -3 : -4, "kvnDALSub00", st);
      }
    }
  }
  // Every record now refers to its copy in the work shape of its set.
  for (int s = 0; s < numDivRng; ++s) {
    NSkvnfArePnt* p = areas[s].wkshpSP->pntFstSP;
    for (int i = 0; i < n; ++i) {
      if (ofp[i].trsflg != s) continue;
      ofp[i].pntSP = p;
      p = p->nxtSP;
    }
  }
  *numArea = numDivRng;
  *areaP = areas;
  return 0;
}
