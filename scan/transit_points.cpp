// Transit points of guide lines: where the guide segments cross the cut
// planes, with height and contact point from the scan polylines there, and
// their conversion into the element paths of a tool path.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgrid.h"
#include "scan/guide_internal.h"
#include "scan/nsscn.h"
#include "scan/scan_work_internal.h"
#include "store/nsplb.h"

namespace {

constexpr double kUnset = -1.0e9;

// A crossing of a guide segment with the current cut plane.
struct Crossing {
  const NSscnfGidSeg* seg;
  double para;
  double a;  // coordinate along the plane
};

int creFail(int st, const char* what, int num) {
  BdgErrSts(st);
  std::printf("\n### NSscnCreTrsPt ERROR(%d): %s(num=%d)\n", st, what, num);
  return st;
}
int creFailSts(int st, const char* what, int callee) {
  BdgErrSts(st);
  std::printf("\n### NSscnCreTrsPt ERROR(%d): %s(%d)\n", st, what, callee);
  return st;
}

// The crossings of one scan line matched with its polylines, appended to
// the header. 0 or a failure status of NSscnCreTrsPt.
int matchLine(int dir, const NSscnfScnLin& line, const Crossing* crs, int nc,
              NSscnfTrsPntHed* hed) {
  const double* bas = NSscnxCtPnSet->basPosA;
  const double pitch = NSscnxCtPnSet->pitch;
  const int ac = dir == 0 ? 0 : 1;  // coordinate along the plane
  int ci = 0;
  for (int pi = 0; pi < line.numPly && ci < nc; ++pi) {
    NSscnfScnPlyL* ply = &line.plyA[pi];
    if (ply->NPNT <= 0) continue;
    bool fetched = false;
    if (const int st = NSscnWrkPlyGet(ply, &fetched); st != 0) return creFailSts(-3, "NSplbIofPlGtA", st);
    const NSplbfPlyLPnt* p = ply->PNTP;
    for (int k = 0; k < ply->NPNT && ci < nc; ++k) {
      while (ci < nc && p[k].cpntA[ac] > crs[ci].a) {
        const Crossing& c = crs[ci++];
        if (k == 0) continue;
        const NSplbfPlyLPnt& q0 = p[k - 1];
        const NSplbfPlyLPnt& q1 = p[k];
        const double v = (c.a - q0.cpntA[ac]) / (q1.cpntA[ac] - q0.cpntA[ac]);
        if (hed->trsPos + 1 >= hed->trsArea) {
          const std::int32_t cap = hed->trsArea + 1000;
          if (!NSscnWrkGrow(&hed->trsPntSP, cap, BDG_ID_NSscnCreTrsPt)) return creFail(-22, "Memory Realloc", cap);
          hed->trsArea = cap;
        }
        NSscnfTrsPnt* t = &hed->trsPntSP[hed->trsPos++];
        std::memset(t, 0, sizeof *t);
        t->Typ = 3;
        t->shapetyp = q1.shapetyp;
        t->tgtflg = q1.tgtflg;
        t->pnttyp = q1.pnttyp;
        t->flg = 2;
        t->scnDir = static_cast<std::uint8_t>(dir);
        t->GdNo = c.seg->gidNo;
        t->LnNo = c.seg->linNo;
        t->para = c.para;
        t->ID = q1.figId;
        t->plyNo = pi;
        t->plyPara = k - 1 + v;
        t->pntA[ac] = c.a;
        t->pntA[1 - ac] = dir == 0 ? bas[1] + line.index * pitch : bas[0] + line.index * pitch;
        t->pntA[2] = q0.cpntA[2] + v * (q1.cpntA[2] - q0.cpntA[2]);
        for (int m = 0; m < 3; ++m) t->pnt2A[m] = q0.tpntA[m] + v * (q1.tpntA[m] - q0.tpntA[m]);
        const int across =
            zqIdxIn((c.a - bas[ac]) / pitch, -2, NSscnxCtPnSet->numCtPlA[1 - dir] + 1);
        if (dir == 0) {
          t->stY = t->edY = line.index;
          t->stX = across;
          t->edX = across + 1;
        } else {
          t->stX = t->edX = line.index;
          t->stY = across;
          t->edY = across + 1;
        }
      }
    }
    if (const int st = NSscnWrkPlyRel(ply, fetched); st != 0) return creFailSts(-4, "BmFreeArea", st);
  }
  return 0;
}

// The transit points of the gathered segments on the planes of direction
// dir. 0 or a failure status.
int crossPlanes(int dir, const NSscnfScnSet* set, const NSscnfGidHed* gid, NSscnfGidSeg* seg,
                int numSeg, const double box[4], Crossing** workP, int* workCapP,
                NSscnfTrsPntHed* hed, bool snap) {
  const int cc = dir == 0 ? 1 : 0;  // coordinate across the planes
  const double base = NSscnxCtPnSet->basPosA[cc], pitch = NSscnxCtPnSet->pitch;
  auto c = [&](const NSscnfGidSeg& s, int end) {
    return gid->pntA[end == 0 ? s.sPntNo : s.ePntNo][cc];
  };
  auto lo = [&](const NSscnfGidSeg& s) { return std::min(c(s, 0), c(s, 1)); };
  NSplbComb(numSeg, [&](int i, int j) {
    if (!(lo(seg[j]) < lo(seg[i]))) return false;
    std::swap(seg[i], seg[j]);
    return true;
  });
  const double bmin = dir == 0 ? box[2] : box[0], bmax = dir == 0 ? box[3] : box[1];
  const int numPl = set == nullptr ? 0 : set->numScnLin;
  int st = zqIdxIn((bmin - base) / pitch, -1, numPl);
  int ed = zqIdxIn((bmax - base) / pitch, -1, numPl);
  if (st < 0) st = 0;
  if (snap) BdgSnpLinF("st=%d ed=%d (loop->st+1 - ed)", st, ed);
  if (st > numPl - 1) return 0;
  ed = std::min(ed, numPl - 1);
  for (int j = st + 1; j <= ed; ++j) {
    const double v = base + j * pitch;
    int nc = 0;
    for (int s = 0; s < numSeg; ++s) {
      const double c0 = c(seg[s], 0), c1 = c(seg[s], 1);
      if (c0 == c1) continue;
      if (std::min(c0, c1) > v) break;
      if (std::max(c0, c1) < v) continue;
      if (nc == *workCapP) {
        const int cap = *workCapP + 1000;
        if (!NSscnWrkGrow(workP, cap, BDG_ID_NSscnCreTrsPt)) return creFail(-21, "Memory Realloc", cap);
        *workCapP = cap;
      }
      const double* sp = gid->pntA[seg[s].sPntNo];
      const double* ep = gid->pntA[seg[s].ePntNo];
      const double para = (v - c0) / (c1 - c0);
      (*workP)[nc++] = Crossing{&seg[s], para, sp[1 - cc] + para * (ep[1 - cc] - sp[1 - cc])};
      if (snap) {
        BdgSnpLinF("spnt= %lf %lf", sp[0], sp[1]);
        BdgSnpLinF("epnt= %lf %lf", ep[0], ep[1]);
        BdgSnpLinF("basPos=%lf j=%d pitch=%lf", base, j, pitch);
        BdgSnpLinF("cnst=%lf minval=%lf maxval=%lf", v, std::min(c0, c1), std::max(c0, c1));
      }
    }
    Crossing* w = *workP;
    if (nc >= 2) {
      NSplbComb(nc, [&](int a, int b) {
        if (!(w[b].a < w[a].a)) return false;
        std::swap(w[a], w[b]);
        return true;
      });
    }
    if (nc > 0) {
      const int r = matchLine(dir, set->scnLinA[j], w, nc, hed);
      if (r != 0) return r;
    }
  }
  return 0;
}

// Unit vector of b - a; false when a and b coincide.
bool dirOf(const double* a, const double* b, double* u) {
  double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (!(l > 0.0)) return false;
  for (int k = 0; k < 3; ++k) u[k] = d[k] / l;
  return true;
}

// The start (fromEnd false) or end vector of n tool centres.
void endVector(const NSplbfPlyLPnt* p, int n, bool fromEnd, double* vec) {
  double u[3] = {0.0, 0.0, 0.0};
  bool have = false;
  for (int i = 1; i < n; ++i) {
    const double* a = fromEnd ? p[n - 1].cpntA : p[0].cpntA;
    const double* b = fromEnd ? p[n - 1 - i].cpntA : p[i].cpntA;
    double w[3];
    if (fromEnd) {
      if (!dirOf(b, a, w)) continue;
    } else if (!dirOf(a, b, w)) {
      continue;
    }
    std::memcpy(u, w, sizeof u);
    have = true;
    if (std::fabs(1.0 - std::fabs(u[2])) > 1e-8) {
      if (i == 1 || i == n - 1) {
        std::memcpy(vec, u, sizeof u);
      } else {
        const double h = std::sqrt(u[0] * u[0] + u[1] * u[1]);
        vec[0] = u[0] / h;
        vec[1] = u[1] / h;
        vec[2] = 0.0;
      }
      return;
    }
  }
  if (have) std::memcpy(vec, u, sizeof u);
}

double xyDist(const double* a, const double* b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }

// One element path from the points of a run that have their height.
int runElement(const NSscnfTrsPnt* t, int st, int ed, NSplbfEltPPts* e) {
  int n = 0;
  for (int i = st; i <= ed; ++i) n += t[i].flg == 2 ? 1 : 0;
  auto* p = NSscnWrkAlloc<NSplbfPlyLPnt>(BDG_ID_NSscnCnvTrsPh, n);
  if (p == nullptr) {
    BdgErrSts(-12);
    std::printf("\n### NSscnCnvTrsPh ERROR(%d): Memory Alloc(Size=%d)\n", -12, n);
    return -12;
  }
  int k = 0;
  for (int i = st; i <= ed; ++i) {
    if (t[i].flg != 2) continue;
    NSplbfPlyLPnt& q = p[k++];
    std::memset(&q, 0, sizeof q);
    q.figId = t[i].ID;
    q.shapetyp = 1;
    q.ccvflg = t[i].Typ == 2 ? 1 : 0;
    q.figtyp = 1;
    q.movtyp = 3;
    q.extflgA[0] = 1;
    q.extflgA[4] = 1;
    q.auxflg = 4;
    std::memcpy(q.cpntA, t[i].pntA, sizeof q.cpntA);
    std::memcpy(q.tpntA, t[i].pnt2A, sizeof q.tpntA);
    if (t[i].Typ != 4) continue;
    // A ridge crossing takes its contact point between its neighbours'.
    int prev = -1, next = -1;
    for (int m = i - 1; m >= st && prev < 0; --m)
      if (t[m].flg == 2 && t[m].Typ != 4) prev = m;
    for (int m = i + 1; m <= ed && next < 0; ++m)
      if (t[m].flg == 2 && t[m].Typ != 4) next = m;
    if (prev < 0 || next < 0) {
      std::memcpy(q.tpntA, t[i].pntA, sizeof q.tpntA);
      continue;
    }
    const double whole = xyDist(t[prev].pntA, t[next].pntA);
    const double r = whole > 0.0 ? xyDist(t[prev].pntA, t[i].pntA) / whole : 0.0;
    for (int m = 0; m < 3; ++m) q.tpntA[m] = (1 - r) * t[prev].pnt2A[m] + r * t[next].pnt2A[m];
  }
  std::memset(e, 0, sizeof *e);
  e->numPnt = n;
  e->pntsSP = p;
  e->setNo = t[st].GdNo;
  e->cntflg = 1;
  e->pthtyp = 0;
  e->movtyp = 3;
  e->opnflg = 0;
  e->islflg = 1;
  e->pntdir = 1;
  e->pathtype2 = 2;
  for (int m = 0; m < 3; ++m) {
    e->boxAA[m][0] = 1.0e9;
    e->boxAA[m][1] = -1.0e9;
  }
  for (int i = 0; i < n; ++i) {
    for (int m = 0; m < 3; ++m) {
      e->boxAA[m][0] = std::min(e->boxAA[m][0], p[i].cpntA[m]);
      e->boxAA[m][1] = std::max(e->boxAA[m][1], p[i].cpntA[m]);
    }
  }
  const int sv = NSscnSetseVec(e);
  if (sv != 0) {
    BdgErrSts(-1);
    std::printf("\n### NSscnCnvTrsPh ERROR(%d): NSscnSetseVec(%d)\n", -1, sv);
    return -1;
  }
  return 0;
}

}  // namespace

int NSscnSrtTrsPt(NSscnfTrsPnt* trsA, int num) {
  BDG_TRACE(BDG_ID_NSscnSrtTrsPt, "NSscnSrtTrsPt");
  NSplbComb(num, [&](int i, int j) {
    const NSscnfTrsPnt &a = trsA[i], &b = trsA[j];
    const bool later = b.GdNo < a.GdNo || (b.GdNo == a.GdNo && b.LnNo < a.LnNo) ||
                       (b.GdNo == a.GdNo && b.LnNo == a.LnNo && b.para < a.para);
    if (later) std::swap(trsA[i], trsA[j]);
    return later;
  });
  return 0;
}

int NSscnCreTrsPt(NSscnfScnSet* scnSetA[2], NSscnfGidHed* gid, int first, int last,
                  NSscnfTrsPntHed* hed) {
  BDG_TRACE(BDG_ID_NSscnCreTrsPt, "NSscnCreTrsPt");
  const bool snap = bdg_trc.snapping();
  if (hed->trsPntSP == nullptr) {
    const int n0 = scnSetA[0] != nullptr ? scnSetA[0]->numScnLin : 0;
    const int n1 = scnSetA[1] != nullptr ? scnSetA[1]->numScnLin : 0;
    const int num = 2 * (n0 + n1);
    hed->trsPntSP = NSscnWrkAlloc<NSscnfTrsPnt>(BDG_ID_NSscnCreTrsPt, num);
    if (hed->trsPntSP == nullptr) return creFail(-11, "Memory Alloc", num);
    hed->trsArea = std::max(num, 1);
    hed->trsPos = 0;
  }
  int workCap = 50;
  auto* work = NSscnWrkAlloc<Crossing>(BDG_ID_NSscnCreTrsPt, workCap);
  if (work == nullptr) return creFail(-12, "Memory Alloc", 50);
  double box[4] = {1.0e300, -1.0e300, 1.0e300, -1.0e300};
  int numSeg = 0;
  for (int g = first; g <= last; ++g) {
    const NSscnfGidLin& l = gid->gidA[g];
    box[0] = std::min(box[0], l.boxA[0]);
    box[1] = std::max(box[1], l.boxA[1]);
    box[2] = std::min(box[2], l.boxA[2]);
    box[3] = std::max(box[3], l.boxA[3]);
    numSeg += l.numLin;
  }
  if (snap) {
    BdgSnpLinF("GIDLINE minX=%lf maxX=%lf", box[0], box[1]);
    BdgSnpLinF("GIDLINE minY=%lf maxY=%lf", box[2], box[3]);
  }
  auto* seg = NSscnWrkAlloc<NSscnfGidSeg>(BDG_ID_NSscnCreTrsPt, numSeg);
  if (seg == nullptr) {
    BmFreeArea(work);
    return creFail(-13, "Memory Alloc", numSeg);
  }
  int k = 0;
  for (int g = first; g <= last; ++g) {
    const NSscnfGidLin& l = gid->gidA[g];
    for (int s = 0; s < l.numLin; ++s) seg[k++] = gid->segA[l.linIdx + s];
  }
  int st = 0;
  for (int dir = 0; dir < 2 && st == 0; ++dir)
    st = crossPlanes(dir, scnSetA[dir], gid, seg, numSeg, box, &work, &workCap, hed, snap);
  BmFreeArea(work);
  BmFreeArea(seg);
  return st;
}

int NSscnSetseVec(NSplbfEltPPts* elt) {
  BDG_TRACE(BDG_ID_NSscnSetseVec, "NSscnSetseVec");
  const int n = elt->numPnt;
  const NSplbfPlyLPnt* p = elt->pntsSP;
  endVector(p, n, false, elt->stVctA);
  endVector(p, n, true, elt->edVctA);
  elt->pthtyp = 0;
  if (n > 0) {
    std::memcpy(elt->stPntA, p[0].cpntA, sizeof elt->stPntA);
    std::memcpy(elt->edPntA, p[n - 1].cpntA, sizeof elt->edPntA);
  }
  return 0;
}

int NSscnCnvTrsPh(NSscnfTrsPntHed* hed, NSplbfPthPts* pth) {
  BDG_TRACE(BDG_ID_NSscnCnvTrsPh, "NSscnCnvTrsPh");
  const int num = hed->trsPos;
  NSscnfTrsPnt* t = hed->trsPntSP;
  NSscnSrtTrsPt(t, num);
  if (bdg_trc.snapping()) NSscnDmpTrsPt(num, t, 1);
  int count = pth->numEltPPts;
  int cap = count + 6;
  NSplbfEltPPts* elt = pth->eltPPtsSP;
  if (count == 0) {
    elt = NSscnWrkAlloc<NSplbfEltPPts>(BDG_ID_NSscnCnvTrsPh, cap);
    if (elt == nullptr) {
      BdgErrSts(-11);
      std::printf("\n### NSscnCnvTrsPh ERROR(%d): Memory Alloc(Size=%d)\n", -11, cap);
      return -11;
    }
    elt[0].numPnt = 0;
    elt[0].nextSP = nullptr;
  } else if (!NSscnWrkGrow(&elt, cap, BDG_ID_NSscnCnvTrsPh)) {
    BdgErrSts(-21);
    std::printf("\n### NSscnCnvTrsPh ERROR(%d): Memory Realloc(Size=%d)\n", -21, cap);
    return -21;
  }
  pth->eltPPtsSP = elt;
  // Element paths chained through the array, again after every move of it.
  auto relink = [&](int n) {
    for (int i = 0; i < n; ++i) elt[i].nextSP = i + 1 < n ? &elt[i + 1] : nullptr;
  };
  relink(count);
  // Runs of points with their height: a run ends at a guide end (Typ 1 or
  // 2), at the last point, or before a point of another guide line.
  int runSt = -1, prev = -1;
  for (int i = 0; i < num; ++i) {
    const bool lastPnt = i == num - 1;
    int runFrom = runSt, runEd = -1;
    if (t[i].flg != 2) {
      if (!lastPnt) continue;
      runEd = prev;
      runSt = -1;
    } else if (runSt < 0) {
      runSt = prev = i;
      continue;
    } else if (t[i].GdNo == t[prev].GdNo) {
      if (t[i].Typ == 1 || t[i].Typ == 2 || lastPnt) {
        runEd = i;
        runSt = -1;
      }
    } else {
      runEd = prev;
      runSt = i;
    }
    prev = i;
    if (runFrom < 0 || runEd < 0 || runEd - runFrom < 2) continue;
    NSplbfEltPPts made;
    const int r = runElement(t, runFrom, runEd, &made);
    if (r != 0) {
      relink(count);
      return r;
    }
    elt[count++] = made;
    if (count == cap) {
      if (!NSscnWrkGrow(&elt, cap + 50, BDG_ID_NSscnCnvTrsPh)) {
        BdgErrSts(-21);
        std::printf("\n### NSscnCnvTrsPh ERROR(%d): Memory Realloc(Size=%d)\n", -21, cap + 50);
        pth->eltPPtsSP = elt;
        return -21;
      }
      cap += 50;
      pth->eltPPtsSP = elt;
    }
  }
  relink(count);
  pth->numEltPPts = count;
  hed->trsPos = 0;
  return 0;
}

int NSscnDmpTrsPt(int num, const NSscnfTrsPnt* trsA, int op) {
  BDG_TRACE(BDG_ID_NSscnDmpTrsPt, "NSscnDmpTrsPt");
  if (num == 0 || trsA == nullptr || !BdgCallerSnaps()) return 0;
  BdgSnpLin("\n$$%% PLY START");
  BdgSnpLinF("#op=%1d     点数(%5d) Typ flg GdNo LnNo  stX  edX  stY  edY para", op, num);
  for (int i = 0; i < num; ++i) {
    const NSscnfTrsPnt& t = trsA[i];
    if (op != 0) {
      BdgSnpLin("#");
      BdgSnpLinF("# n=%-5d ID=%8d %3d %3d %4d %4d %4d %4d %4d %4d %-11.16f", i, t.ID, t.Typ, t.flg,
                 t.GdNo, t.LnNo, t.stX, t.edX, t.stY, t.edY, t.para);
    }
    BdgSnpLinF("C %18.10f %18.10f %18.10f", t.pntA[0], t.pntA[1], t.pntA[2]);
  }
  BdgSnpLin("$$%% PLY END\n");
  return 0;
}
