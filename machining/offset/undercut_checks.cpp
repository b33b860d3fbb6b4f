// Undercut points: extra points at the ends of the scan polylines that
// reach an area outline under an overhang or at the foot of a wall, and
// their check against the outline of the shape being projected.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_array.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"


namespace {

double CaseDistance() {
  return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.0;
}
bool PlyIoOn() { return NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1; }

// Releases the points of a polyline (PLY_IO): 0, or -1 when the free fails.
int ReleasePoints(NSscnfScnPlyL* ply) {
  if (ply->PNTP == nullptr) return 0;
  if (BmFreeArea(ply->PNTP) != 0) return -1;
  ply->PNTP = nullptr;
  return 0;
}

// Files the polyline back into the polyline store as a scan polyline.
int FileBack(NSscnfScnPlyL* ply) { return NSplbIofPlPtA(3, 1, 1, ply); }

// The same point of a polyline as it ends: tool centre and kind.
struct EndMark {
  double c[3];
  std::uint8_t d1;
};
EndMark MarkOf(const NSplbfPlyLPnt& p) { return {{p.cpntA[0], p.cpntA[1], p.cpntA[2]}, p.d1flg}; }
bool SameEnd(const EndMark& a, const NSplbfPlyLPnt& p) {
  return a.d1 == p.d1flg && std::memcmp(a.c, p.cpntA, sizeof a.c) == 0;
}

// One undercut point recorded by the check.
struct FkkRec {
  int dir;
  int line;
  int match;
  int idx;
  NSplbfPlyLPnt copy;  // the point as it was recorded
  NSscnfScnPlyL* ply;
};

double Xy2(const double* a, const double* b) {
  const double dx = a[0] - b[0], dy = a[1] - b[1];
  return dx * dx + dy * dy;
}

// The wall test of undercut point i: 4 when a neighbour stands more than D
// above it, straight over it and on the same figure; else 100, 101 or 102.
int WallCode(const NSplbfPlyLPnt* P, int n, int i, double D) {
  const NSplbfPlyLPnt* nb = nullptr;
  if (i + 1 < n && P[i].cpntA[2] + D < P[i + 1].cpntA[2]) {
    nb = &P[i + 1];
  } else if (i > 0 && P[i].cpntA[2] + D < P[i - 1].cpntA[2]) {
    nb = &P[i - 1];
  }
  if (nb == nullptr) return 100;
  if (nb->figId != P[i].figId) return 101;
  if (Xy2(nb->cpntA, P[i].cpntA) > 1e-10) return 102;
  return 4;
}

}  // namespace

int kvnCF1Sub00(const double* T, const double* C, const double* N, double dist, double* nrdist,
                double* nrpt, double* sclr) {
  BDG_TRACE(BDG_ID_kvnCF1Sub00, "kvnCF1Sub00");
  double f[2] = {C[0] - T[0], C[1] - T[1]};
  double e = std::sqrt(f[0] * f[0] + f[1] * f[1]);
  if (e < 1e-14) e = 0.0;
  for (double& v : f) v = e > 0.0 ? v / e : 0.0;
  if (e < dist || dist < 1e-6) return -1;
  double g[2] = {N[0] - T[0], N[1] - T[1]};
  const double h = std::sqrt(g[0] * g[0] + g[1] * g[1]);
  for (double& v : g) v = h < 1e-14 ? 0.0 : v / h;
  *sclr = f[0] * g[0] + f[1] * g[1];
  nrpt[0] = T[0] + f[0] * (h * *sclr);
  nrpt[1] = T[1] + f[1] * (h * *sclr);
  nrpt[2] = T[2];
  *nrdist = std::sqrt(Xy2(N, nrpt));
  return 0;
}

int NSkvnGetDstAr(const double* pnt, int mode, int n, const double (*pnts)[3], double chktol,
                  double* dist, int first, int last, double (*seg)[3], double* nearA);

namespace {

// The state of one check: the case's values, the counts so far and the
// records of the accepted and rejected points (released with the check).
struct FkkCheck {
  FkkCheck() : rec(BDG_ID_NSkvnChkFkk01) {}
  int numPly = 0;
  const double (*pnts)[3] = nullptr;
  double D = 0.0;
  bool plyIo = false;
  bool snap = false;
  int prt = 0;
  bool firstCall = false;
  int numFkk = 0;
  int plyCnt = 0;
  BmArray<FkkRec> rec;
};

const char kFkkName[] = "NSkvnChkFkk01";

int fkkStoreFail(int status, const char* fn, int other) {
  std::printf("\n### %s ERROR(%d): %s, status = %d\n", kFkkName, status, fn, other);
  return BdgFail(status);
}

// Marks the undercut points of one polyline: a left 106 mark cleared, a
// left 103 to 105 taken as undercut again; an undercut point with the tool
// against a wall keeps its wall code, one far (over 100 D) from the area
// outline is 103, one off it by more than D / 2 is 104 (accepted) or 105
// (rejected: the tool leans away from the outline). True when a mark
// changed.
bool markPolyline(FkkCheck* c, NSplbfPlyLPnt* P, int n, bool dbg) {
  const double D = c->D;
  bool changed = false;
  for (int i = 0; i < n; ++i) {
    const std::uint8_t d0 = P[i].d1flg;
    if (d0 == 106) {
      if (c->prt > 0) std::printf(" %3d %3d : vtaddflg error  flg=%d\n", c->plyCnt, i, d0);
      P[i].d1flg = 0;
    } else if (d0 >= 103 && d0 <= 105) {
      if (c->prt > 0 && c->firstCall)
        std::printf(" %3d %3d : vtaddflg error  flg=%d\n", c->plyCnt, i, d0);
      P[i].d1flg = 4;
    }
    if (P[i].d1flg == 4) P[i].d1flg = static_cast<std::uint8_t>(WallCode(P, n, i, D));
    if (P[i].d1flg == 4) {
      double ardist = 0.0, seg[2][3], N[3] = {0, 0, 0};
      NSkvnGetDstAr(P[i].tpntA, 2, c->numPly, c->pnts, D, &ardist, -1, -1, seg, N);
      double nrdist = 0.0, nrpt[3] = {0, 0, 0}, sclr = 0.0;
      if (ardist > 100.0 * D) {
        P[i].d1flg = 103;
      } else if (ardist > 0.5 * D) {
        ++c->numFkk;
        P[i].d1flg = 104;
        // A tool centre straight over its touch point gives no
        // direction: the point stays accepted.
        if (kvnCF1Sub00(P[i].tpntA, P[i].cpntA, N, D, &nrdist, nrpt, &sclr) == 0 &&
            sclr > -0.5) {
          P[i].d1flg = 105;
        }
      }
      if (dbg) {
        std::printf(" %3d %3d : ardist=%9f type=%d  flg=%d", c->plyCnt, i, ardist, 2,
                    P[i].d1flg);
        std::printf("  nrdist=%9f sclr=%9f", nrdist, sclr);
        std::printf("           nrposA=%f,%f,%f\n", N[0], N[1], N[2]);
        std::printf("           nrptA=%f,%f,%f\n", nrpt[0], nrpt[1], nrpt[2]);
      }
    }
    if (P[i].d1flg != d0) changed = true;
  }
  return changed;
}

// Records the accepted (104, back to 4) and rejected (105) points of
// polyline ply, line l of direction dir. 0 or the failure's status.
int recordMarked(FkkCheck* c, int dir, int l, NSscnfScnPlyL* ply) {
  NSplbfPlyLPnt* P = ply->PNTP;
  for (int i = 0; i < ply->NPNT; ++i) {
    if (P[i].d1flg != 104 && P[i].d1flg != 105) continue;
    if (P[i].d1flg == 104) P[i].d1flg = 4;
    const bool first = c->rec.data() == nullptr;
    if (!c->rec.Push(FkkRec{dir, l, 0, i, P[i], ply}))
      return BdgFailLine(kFkkName, first ? -1 : -3, first ? "Memory Alloc" : "Memory Realloc");
    if (c->snap)
      BdgSnpLinF(" pre %3d : dir=%d num=%3d flg=%d", static_cast<int>(c->rec.size()) - 1, dir, i,
                 P[i].d1flg);
  }
  return 0;
}

// Marks and records the undercut points of every scan polyline, the
// changed ones filed back (the others' points released) when polylines
// live on file. 0 or the failure's status.
int markAll(FkkCheck* c) {
  for (int dir = 0; dir < 2; ++dir) {
    NSscnfScnSet* set = NSkvnxScnSetA[dir];
    if (set == nullptr) continue;
    for (int l = 0; l < set->numScnLin; ++l) {
      NSscnfScnLin* lin = &set->scnLinA[l];
      for (int j = 0; j < lin->numPly; ++j) {
        NSscnfScnPlyL* ply = &lin->plyA[j];
        if (ply->NPNT <= 0) continue;
        if (ply->PNTP == nullptr) {
          const int g = NSplbIofPlGtA(ply);
          if (g != 0) return fkkStoreFail(-5, "NSplbIofPlGtA", g);
        }
        ++c->plyCnt;
        const bool changed = markPolyline(c, ply->PNTP, ply->NPNT, c->plyCnt == NSkvnxDbgPrjAreA[1]);
        if (const int st = recordMarked(c, dir, l, ply); st != 0) return st;
        if (c->rec.size() > c->numFkk) return BdgFailLine(kFkkName, -2, "error");
        if (c->plyIo) {
          if (changed) {
            const int s = FileBack(ply);
            if (s != 0) return fkkStoreFail(-12, "NSplbIofPlPtA", s);
          } else if (ReleasePoints(ply) != 0) {
            return BdgFailLine(kFkkName, -7, "Memory Free");
          }
        }
      }
    }
  }
  return 0;
}

// Matching: a rejected point whose touch point an accepted one shares (of
// its own direction first, before it, then after it; then of the other)
// is matched.
void matchRejected(FkkCheck* c) {
  FkkRec* rec = c->rec.data();
  const int numRec = static_cast<int>(c->rec.size());
  auto shares = [&](int a, int b) {
    return rec[b].copy.d1flg == 4 && Xy2(rec[a].copy.tpntA, rec[b].copy.tpntA) < 1e-10;
  };
  for (int a = 0; a < numRec; ++a) {
    if (rec[a].copy.d1flg != 105) continue;
    int found = -1;
    for (int b = a - 1; b >= 0 && found < 0; --b)
      if (rec[b].dir == rec[a].dir && shares(a, b)) found = b;
    for (int b = a + 1; b < numRec && found < 0; ++b)
      if (rec[b].dir == rec[a].dir && shares(a, b)) found = b;
    for (int b = 0; b < numRec && found < 0; ++b)
      if (rec[b].dir != rec[a].dir && shares(a, b)) found = b;
    if (found >= 0) {
      rec[a].match = 1;
      if (c->snap)
        BdgSnpLinF("   %3d %3d : dir=%d %d  num=%3d %3d  ptdist=%.15f", a, found, rec[a].dir,
                   rec[found].dir, rec[a].idx, rec[found].idx,
                   std::sqrt(Xy2(rec[a].copy.tpntA, rec[found].copy.tpntA)));
    }
  }
}

// The matched rejected points accepted again in their polylines (filed
// back when polylines live on file). 0 or the failure's status.
int acceptMatched(FkkCheck* c) {
  for (FkkRec& r : c->rec) {
    if (r.match == 0) continue;
    NSscnfScnPlyL* ply = r.ply;
    if (ply->PNTP == nullptr) {
      const int g = NSplbIofPlGtA(ply);
      if (g != 0) return fkkStoreFail(-8, "NSplbIofPlGtA", g);
    }
    NSplbfPlyLPnt* q = &ply->PNTP[r.idx];
    if (q->d1flg != 4) {
      q->d1flg = 4;
      r.copy.d1flg = 4;
      if (c->plyIo) {
        const int s = FileBack(ply);
        if (s != 0) return fkkStoreFail(-9, "NSplbIofPlPtA", s);
      }
    } else if (c->plyIo && ReleasePoints(ply) != 0) {
      return BdgFailLine(kFkkName, -10, "Memory Free");
    }
  }
  return 0;
}

}  // namespace

int NSkvnChkFkk01(NSkvnfArea* /*area*/, int numPly, const double (*pnts)[3]) {
  BDG_TRACE(BDG_ID_NSkvnChkFkk01, "NSkvnChkFkk01");
  FkkCheck c;
  c.numPly = numPly;
  c.pnts = pnts;
  c.snap = bdg_trc.snapping();
  c.D = CaseDistance();
  c.plyIo = PlyIoOn();
  c.prt = NSkvnxPrjPrt;
  c.firstCall = ++NSkvnxDbg.chkFkkCnt == 1;
  if (const int st = markAll(&c); st != 0) return st;
  if (c.prt > 0) std::printf("  numfkkpnt=%d\n", c.numFkk);
  const int result = c.numFkk == 0 ? 1 : 0;
  if (c.prt > 0) std::printf("  count=%d\n", static_cast<int>(c.rec.size()));
  matchRejected(&c);
  if (const int st = acceptMatched(&c); st != 0) return st;
  if (c.snap) {
    int a = 0;
    for (const FkkRec& r : c.rec)
      BdgSnpLinF(" aft %3d : dir=%d num=%3d  flg=%d", a++, r.dir, r.idx, r.copy.d1flg);
  }
  return result;
}

int kvnAPFSub00(int traced, NSkvnfShpAr* shape) {
  BDG_TRACE(BDG_ID_kvnAPFSub00, "kvnAPFSub00");
  const char* kName = "NSkvnAddPlyFk";
  const double D = CaseDistance();
  const double chkdist = NSkvnxOffRad + 1.0, dzdist = 2.0 * D, tol = 1e-4;
  const bool snap = traced != 0 && bdg_trc.snapping();
  if (snap) {
    BdgSnpLinF("sid=%d", shape->sid);
    BdgSnpLinF("chktol=%f  fkktol=%f  OffVal=%f", D,
               NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->fkkDist : 0.0,
               NSkvnxOffRad);
    BdgSnpLinF("chkdist=%f  dzdist=%f  tol=%f", chkdist, dzdist, tol);
  }
  int np = 0;
  for (const NSkvnfArePnt* p = shape->pntFstSP; p != nullptr; p = p->nxtSP) ++np;
  auto* pos = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_kvnAPFSub00, np > 0 ? np : 1, 24));
  if (pos == nullptr) {
    std::printf("\n### NSkvnAddPlyFk ERROR(%d): memory error\n", -1);
    return BdgFail(-1);
  }
  int k = 0;
  for (const NSkvnfArePnt* p = shape->pntFstSP; p != nullptr; p = p->nxtSP, ++k)
    for (int c = 0; c < 3; ++c) pos[k][c] = p->pnt[c];
  const bool plyIo = PlyIoOn();
  int st = 0;
  for (int dir = 0; dir < 2 && st == 0; ++dir) {
    NSscnfScnSet* set = NSkvnxScnSetA[dir];
    if (set == nullptr) continue;
    for (int l = 0; l < set->numScnLin && st == 0; ++l) {
      NSscnfScnLin* lin = &set->scnLinA[l];
      for (int j = 0; j < lin->numPly && st == 0; ++j) {
        NSscnfScnPlyL* ply = &lin->plyA[j];
        if (ply->NPNT <= 0) continue;
        if (ply->PNTP == nullptr) {
          const int g = NSplbIofPlGtA(ply);
          if (g != 0) {
            std::printf("\n### %s ERROR(%d): NSplbIofPlGtA, status = %d\n", kName, -2, g);
            st = -2;
            break;
          }
        }
        const int n0 = ply->NPNT;
        const EndMark first = MarkOf(ply->PNTP[0]), last = MarkOf(ply->PNTP[n0 - 1]);
        NSplbAddPlyFk(np, pos, ply, chkdist, dzdist, tol);
        const int n = ply->NPNT;
        if (snap && n != n0)
          BdgSnpLinF("  dir=%d line=%d ply=%d  numpnt %d->%d", dir, l, j, n0, n);
        NSplbfPlyLPnt* P = ply->PNTP;
        // An end takes this shape's sid only when this call made it an
        // undercut point: one that an earlier shape marked keeps its sid.
        const bool fk0 = P[0].d1flg == 4, fk1 = P[n - 1].d1flg == 4;
        if (fk0 && !SameEnd(first, P[0])) P[0].xyA[0] = shape->sid;
        if (fk1 && !SameEnd(last, P[n - 1])) P[n - 1].xyA[0] = shape->sid;
        if (!plyIo) continue;
        if (!fk0 && !fk1) {
          if (ReleasePoints(ply) != 0) {
            std::printf("\n### %s ERROR(%d): memory free\n", kName, -3);
            st = -3;
          }
        } else {
          const int s = FileBack(ply);
          if (s != 0) {
            std::printf("\n### %s ERROR(%d): NSplbIofPlPtA, status = %d\n", kName, -4, s);
            st = -4;
          }
        }
      }
    }
  }
  BmFreeArea(pos);
  if (st != 0) return BdgFail(st);
  return 0;
}

int NSkvnAddPlyFk(NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_NSkvnAddPlyFk, "NSkvnAddPlyFk");
  const int traced = bdg_trc.snapping() ? 1 : 0;
  auto one = [&](NSkvnfShpAr* shp) {
    const int r = kvnAPFSub00(traced, shp);
    if (r == 0) return 0;
    std::printf("\n### NSkvnAddPlyFk ERROR(%d): ret = %d \n", -1, r);
    return BdgFail(-1);
  };
  if (area->areatyp == 1) {
    if (area->wkshpSP == nullptr) {
      std::printf("\n### NSkvnAddPlyFk ERROR(%d): ret = %d \n", -1, -1);
      return BdgFail(-1);
    }
    return one(&area->wkshpSP[0]);
  }
  for (int s = 0; s < area->numshp; ++s) {
    if (s == 0 && area->areatyp == 4) continue;
    if (one(&area->arshpSP[s]) != 0) return -1;
  }
  return 0;
}
