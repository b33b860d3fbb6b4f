// Undercut points: extra points at the ends of the scan polylines that
// reach an area outline under an overhang or at the foot of a wall, and
// their check against the outline of the shape being projected.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

std::int32_t NSkvnxChkFkkCnt = 0;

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
  NSplbfPlyLPnt* copy;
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

int NSkvnChkFkk01(NSkvnfArea* /*area*/, int numPly, const double (*pnts)[3]) {
  BDG_TRACE(BDG_ID_NSkvnChkFkk01, "NSkvnChkFkk01");
  const bool snap = bdg_trc.snapping();
  const char* kName = "NSkvnChkFkk01";
  const double D = CaseDistance();
  const bool plyIo = PlyIoOn();
  const int prt = NSkvnxPrjPrt;
  const bool firstCall = ++NSkvnxChkFkkCnt == 1;
  FkkRec* rec = nullptr;
  int numRec = 0, maxRec = 0, numFkk = 0, plyCnt = 0;
  // Frees the copies and the list: 0, or the status of the first failure.
  auto freeAll = [&]() {
    int r = 0;
    for (int k = 0; k < numRec; ++k) {
      if (rec[k].copy != nullptr && BmFreeArea(rec[k].copy) != 0 && r == 0) r = -11;
    }
    if (rec != nullptr && BmFreeArea(rec) != 0 && r == 0) r = -4;
    rec = nullptr;
    numRec = 0;
    return r;
  };
  // Failure tails: a store status line, or a cause line.
  auto failStore = [&](int status, const char* fn, int other) {
    freeAll();
    std::printf("\n### %s ERROR(%d): %s, status = %d\n", kName, status, fn, other);
    return BdgFail(status);
  };
  auto fail = [&](int status, const char* cause) {
    freeAll();
    return BdgFailLine(kName, status, cause);
  };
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
          if (g != 0) return failStore(-5, "NSplbIofPlGtA", g);
        }
        ++plyCnt;
        const bool dbg = plyCnt == NSkvnxDbgPrjAreA[1];
        NSplbfPlyLPnt* P = ply->PNTP;
        const int n = ply->NPNT;
        bool changed = false;
        for (int i = 0; i < n; ++i) {
          const std::uint8_t d0 = P[i].d1flg;
          if (d0 == 106) {
            if (prt > 0) std::printf(" %3d %3d : vtaddflg error  flg=%d\n", plyCnt, i, d0);
            P[i].d1flg = 0;
          } else if (d0 >= 103 && d0 <= 105) {
            if (prt > 0 && firstCall)
              std::printf(" %3d %3d : vtaddflg error  flg=%d\n", plyCnt, i, d0);
            P[i].d1flg = 4;
          }
          if (P[i].d1flg == 4) P[i].d1flg = static_cast<std::uint8_t>(WallCode(P, n, i, D));
          if (P[i].d1flg == 4) {
            double ardist = 0.0, seg[2][3], N[3] = {0, 0, 0};
            NSkvnGetDstAr(P[i].tpntA, 2, numPly, pnts, D, &ardist, -1, -1, seg, N);
            double nrdist = 0.0, nrpt[3] = {0, 0, 0}, sclr = 0.0;
            if (ardist > 100.0 * D) {
              P[i].d1flg = 103;
            } else if (ardist > 0.5 * D) {
              ++numFkk;
              P[i].d1flg = 104;
              // A tool centre straight over its touch point gives no
              // direction: the point stays accepted.
              if (kvnCF1Sub00(P[i].tpntA, P[i].cpntA, N, D, &nrdist, nrpt, &sclr) == 0 &&
                  sclr > -0.5) {
                P[i].d1flg = 105;
              }
            }
            if (dbg) {
              std::printf(" %3d %3d : ardist=%9f type=%d  flg=%d", plyCnt, i, ardist, 2,
                          P[i].d1flg);
              std::printf("  nrdist=%9f sclr=%9f", nrdist, sclr);
              std::printf("           nrposA=%f,%f,%f\n", N[0], N[1], N[2]);
              std::printf("           nrptA=%f,%f,%f\n", nrpt[0], nrpt[1], nrpt[2]);
            }
          }
          if (P[i].d1flg != d0) changed = true;
        }
        // Record the accepted (104, back to 4) and rejected (105) points.
        for (int i = 0; i < n; ++i) {
          if (P[i].d1flg != 104 && P[i].d1flg != 105) continue;
          if (P[i].d1flg == 104) P[i].d1flg = 4;
          if (numRec == maxRec) {
            const int cap = maxRec + 10;
            auto* g = static_cast<FkkRec*>(
                rec == nullptr ? BmAllocAry(BDG_ID_NSkvnChkFkk01, cap, sizeof(FkkRec))
                               : BmReallocAry(rec, cap, sizeof(FkkRec)));
            if (g == nullptr)
              return fail(rec == nullptr ? -1 : -3,
                          rec == nullptr ? "Memory Alloc" : "Memory Realloc");
            rec = g;
            maxRec = cap;
          }
          auto* cp = static_cast<NSplbfPlyLPnt*>(
              BmAllocArea(BDG_ID_NSkvnChkFkk01, sizeof(NSplbfPlyLPnt)));
          if (cp == nullptr) return fail(-6, "Memory Alloc");
          *cp = P[i];
          rec[numRec++] = FkkRec{dir, l, 0, i, cp, ply};
          if (snap) BdgSnpLinF(" pre %3d : dir=%d num=%3d flg=%d", numRec - 1, dir, i, cp->d1flg);
        }
        if (numRec > numFkk) return fail(-2, "error");
        if (plyIo) {
          if (changed) {
            const int s = FileBack(ply);
            if (s != 0) return failStore(-12, "NSplbIofPlPtA", s);
          } else if (ReleasePoints(ply) != 0) {
            return fail(-7, "Memory Free");
          }
        }
      }
    }
  }
  if (prt > 0) std::printf("  numfkkpnt=%d\n", numFkk);
  const int result = numFkk == 0 ? 1 : 0;
  // Matching: a rejected point whose touch point an accepted one shares.
  if (prt > 0) std::printf("  count=%d\n", numRec);
  auto shares = [&](int a, int b) {
    return rec[b].copy->d1flg == 4 && Xy2(rec[a].copy->tpntA, rec[b].copy->tpntA) < 1e-10;
  };
  for (int a = 0; a < numRec; ++a) {
    if (rec[a].copy->d1flg != 105) continue;
    int found = -1;
    for (int b = a - 1; b >= 0 && found < 0; --b)
      if (rec[b].dir == rec[a].dir && shares(a, b)) found = b;
    for (int b = a + 1; b < numRec && found < 0; ++b)
      if (rec[b].dir == rec[a].dir && shares(a, b)) found = b;
    for (int b = 0; b < numRec && found < 0; ++b)
      if (rec[b].dir != rec[a].dir && shares(a, b)) found = b;
    if (found >= 0) {
      rec[a].match = 1;
      if (snap)
        BdgSnpLinF("   %3d %3d : dir=%d %d  num=%3d %3d  ptdist=%.15f", a, found, rec[a].dir,
                   rec[found].dir, rec[a].idx, rec[found].idx,
                   std::sqrt(Xy2(rec[a].copy->tpntA, rec[found].copy->tpntA)));
    }
  }
  for (int a = 0; a < numRec; ++a) {
    if (rec[a].match == 0) continue;
    NSscnfScnPlyL* ply = rec[a].ply;
    if (ply->PNTP == nullptr) {
      const int g = NSplbIofPlGtA(ply);
      if (g != 0) return failStore(-8, "NSplbIofPlGtA", g);
    }
    NSplbfPlyLPnt* q = &ply->PNTP[rec[a].idx];
    if (q->d1flg != 4) {
      q->d1flg = 4;
      rec[a].copy->d1flg = 4;
      if (plyIo) {
        const int s = FileBack(ply);
        if (s != 0) return failStore(-9, "NSplbIofPlPtA", s);
      }
    } else if (plyIo && ReleasePoints(ply) != 0) {
      return fail(-10, "Memory Free");
    }
  }
  if (snap) {
    for (int a = 0; a < numRec; ++a)
      BdgSnpLinF(" aft %3d : dir=%d num=%3d  flg=%d", a, rec[a].dir, rec[a].idx,
                 rec[a].copy->d1flg);
  }
  const int f = freeAll();
  if (f != 0) {
    BdgFailLine(kName, f, "Memory Free");
    return f;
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
