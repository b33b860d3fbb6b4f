// Base CL from guide lines: a guide line cut by the outline of the
// machining area and crossed with the scan lines into transit points, which
// become the base CL of a 3D GUIDE area (with its guide table), or, in the
// MD mode, partition lines of the mid-guide header.
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kMe = "NSkvnCreBas03";
constexpr double kEps = 1e-4;

int ErrN(const char* tag, int st, int ret) {
  BdgErrSts(st);
  std::printf("\n### NSkvnCreBas03 %s(%d): ret = %d \n", tag, st, ret);
  return st;
}
int ErrOn(const char* callee, int st, int ret) {
  BdgErrSts(st);
  std::printf("\n### NSkvnCreBas03 on %s: ret = %d \n", callee, ret);
  return st;
}

void FreeTrs(NSscnfTrsPntHed* trs) {
  if (trs->trsPntSP != nullptr) BmFreeArea(trs->trsPntSP);
  *trs = NSscnfTrsPntHed{};
}

// Frees the element paths of a path header (one block) and their points,
// except the point array keep.
void FreePaths(NSplbfPthPts* pth, const NSplbfPlyLPnt* keep) {
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) {
    if (e->pntsSP != nullptr && e->pntsSP != keep) BmFreeArea(e->pntsSP);
  }
  if (pth->eltPPtsSP != nullptr) BmFreeArea(pth->eltPPtsSP);
  pth->eltPPtsSP = nullptr;
  pth->numEltPPts = 0;
}

double Dxy(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// MD: the first guide line of n segments (n + 1 points) extended at both
// ends by the tool radius, along its first and last stretch longer than
// DISTANCE. 0; -1 no segment; -2, -3 memory.
int kvnCB3Sub00(int dbg, NSscnfGidHed* gid) {
  BDG_TRACE(BDG_ID_kvnCB3Sub00, "kvnCB3Sub00");
  (void)dbg;
  if (gid == nullptr || gid->numGid < 1 || gid->gidA[0].numLin < 1) return -1;
  const int n = gid->gidA[0].numLin;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double dist = cal != nullptr ? cal->dist : 0.0;
  const double R = cal != nullptr ? cal->toolRad : 0.0;
  double (*p)[2] = gid->pntA;
  auto far = [&](int a, int b) {
    const double dx = p[a][0] - p[b][0], dy = p[a][1] - p[b][1];
    return dx * dx + dy * dy > dist * dist;
  };
  int i = n;
  for (int k = 0; k <= n; ++k) {
    if (far(k, 0)) {
      i = k;
      break;
    }
  }
  int l = 0;
  for (int k = n - 1; k >= 0; --k) {
    if (far(k, n)) {
      l = k;
      break;
    }
  }
  auto away = [&](int from, int to, double* out) {
    const double dx = p[from][0] - p[to][0], dy = p[from][1] - p[to][1];
    const double len = std::hypot(dx, dy);
    out[0] = p[from][0] + (len > 0.0 ? R * dx / len : 0.0);
    out[1] = p[from][1] + (len > 0.0 ? R * dy / len : 0.0);
  };
  double st[2], ed[2];
  away(0, i, st);
  away(n, l, ed);
  auto* seg = static_cast<NSscnfGidSeg*>(BmReallocAry(gid->segA, n + 2, sizeof(NSscnfGidSeg)));
  if (seg == nullptr) return -2;
  gid->segA = seg;
  auto* pnt = static_cast<double(*)[2]>(BmReallocAry(gid->pntA, n + 3, sizeof(double[2])));
  if (pnt == nullptr) return -3;
  gid->pntA = pnt;
  std::memmove(pnt + 1, pnt, sizeof(double[2]) * static_cast<std::size_t>(n + 1));
  pnt[0][0] = st[0];
  pnt[0][1] = st[1];
  pnt[n + 2][0] = ed[0];
  pnt[n + 2][1] = ed[1];
  gid->gidA[0].numLin = n + 2;
  gid->gidA[0].linIdx = 0;
  for (int k = 0; k < n + 2; ++k) seg[k] = NSscnfGidSeg{0, k, k, k + 1};
  for (const double* q : {st, ed}) {
    gid->boxA[0] = std::fmin(gid->boxA[0], q[0]);
    gid->boxA[1] = std::fmax(gid->boxA[1], q[0]);
    gid->boxA[2] = std::fmin(gid->boxA[2], q[1]);
    gid->boxA[3] = std::fmax(gid->boxA[3], q[1]);
  }
  for (int k = 0; k < 4; ++k) gid->gidA[0].boxA[k] = gid->boxA[k];
  return 0;
}

// MD: the partition lines of guide entry g, from runs of its sorted
// transit points, appended to the header's partition lines. 0; -1 the
// entries; -4, -5 memory; -6 the part of the shape; -7 the shrink.
int kvnCB3Sub01(int dbg, int g, NSscnfGidHed* gid, NSscnfTrsPntHed* trs, NSkvnfMidGudHd* mid) {
  BDG_TRACE(BDG_ID_kvnCB3Sub01, "kvnCB3Sub01");
  const bool snap = dbg != 0 && bdg_trc.snapping();
  NSkvnfMidAr* ge = &mid->gudSP[g];
  const std::int32_t before = mid->numPrt;
  if (snap) {
    BdgSnpLinF("%s Before Sub01 gudNo=%d numGid=%d", "kvnCB3Sub01", g, gid->numGid);
    BdgSnpLinF("%s divgudNum=%d", "kvnCB3Sub01", before);
    NSscnDmpGidHd(gid);
  }
  if (NSkvnIniMidAr(&mid->prtSP, &mid->numPrt, gid->numGid) != 0) return -1;
  const std::int32_t geId = ge->id, geType = ge->type;
  NSkvnfShpAr* geShp = mid->gudSP[g].bfrshp;
  const int n = trs->trsPos;
  NSscnfTrsPnt* t = trs->trsPntSP;
  NSscnSrtTrsPt(t, n);
  if (snap) NSscnDmpTrsPt(n, t, 1);
  const double dist = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.0;
  int made = 0;
  // Makes the partition line of the run first..last.
  auto makeLine = [&](int first, int last, int gdNo) -> int {
    if (last - first < 2) return 0;
    NSkvnfMidAr& e = mid->prtSP[before + made];
    e.id = before;
    e.type = geType;
    e.dim = 1;
    e.org = geId;
    if (geType == 2) {
      e.side = 1;
      mid->guidId = before + made;
    }
    if (snap) {
      BdgSnpLinF("%s - Exsist output points - ", "kvnCB3Sub01");
      BdgSnpLinF("%s stIdx=%d edIdx=%d", "kvnCB3Sub01", first, last);
      BdgSnpLinF("%s divgudNum=%d linPos=%d", "kvnCB3Sub01", before, made);
    }
    auto* h = static_cast<NSscnfTrsPntHed*>(BmCAllocAry(bdg_trc.id(), 1, sizeof(NSscnfTrsPntHed)));
    if (h == nullptr) return -4;
    e.afttrsSP = h;
    int cnt = 0;
    for (int k = first; k <= last; ++k) cnt += t[k].flg == 2 ? 1 : 0;
    if (cnt > 0) {
      h->trsPntSP = static_cast<NSscnfTrsPnt*>(BmAllocAry(bdg_trc.id(), cnt, sizeof(NSscnfTrsPnt)));
      if (h->trsPntSP == nullptr) return -5;
    }
    int c = 0;
    for (int k = first; k <= last; ++k) {
      if (t[k].flg != 2) continue;
      NSscnfTrsPnt q = t[k];
      if (q.Typ == 4) {
        const NSscnfTrsPnt* A = nullptr;
        const NSscnfTrsPnt* B = nullptr;
        for (int a = k - 1; a >= first && A == nullptr; --a) {
          if (t[a].flg == 2 && t[a].Typ != 4) A = &t[a];
        }
        for (int b = k + 1; b <= last && B == nullptr; ++b) {
          if (t[b].flg == 2 && t[b].Typ != 4) B = &t[b];
        }
        if (A == nullptr || B == nullptr) {
          for (int a = 0; a < 3; ++a) q.pnt2A[a] = q.pntA[a];
        } else {
          const double ab = Dxy(A->pntA, B->pntA);
          const double s = ab > 0.0 ? Dxy(q.pntA, A->pntA) / ab : 0.0;
          for (int a = 0; a < 3; ++a) q.pnt2A[a] = (1 - s) * A->pnt2A[a] + s * B->pnt2A[a];
        }
      }
      h->trsPntSP[c++] = q;
    }
    h->trsArea = 0;
    h->trsPos = c;
    // The part of the guide's shape between the run's first and last copy.
    for (int gl = 0; gl < gid->numGid; ++gl) {
      if (gid->segA[gid->gidA[gl].linIdx].gidNo != gdNo) continue;
      if (c > 0 && geShp != nullptr && geShp->pntFstSP != nullptr) {
        double sp[3], ep[3];
        for (int a = 0; a < 3; ++a) {
          sp[a] = h->trsPntSP[0].pntA[a];
          ep[a] = h->trsPntSP[c - 1].pntA[a];
        }
        sp[2] = ep[2] = geShp->pntFstSP->pnt[2];
        NSkvnfShpAr* out = nullptr;
        if (NSkvnDivPlyLn(3, 1, 1, geShp, nullptr, -1.0, -1.0, sp, ep, dist, &out, nullptr) != 0) {
          if (out != nullptr) {
            NSkvnFreShpAr(out);
            BmFreeArea(out);
          }
          return -6;
        }
        e.bfrshp = out;
      }
      e.reachFlg = gid->gidA[gl].crsPntFlg == 1 ? 1 : 0;
      if (e.reachFlg == 0) {
        const double* a = h->trsPntSP != nullptr ? h->trsPntSP[0].pntA : t[first].pntA;
        const double* b = h->trsPntSP != nullptr ? h->trsPntSP[c - 1].pntA : t[last].pntA;
        std::printf("\n[%s Warning] This Line doesn't reach to KAKO Area\n", kMe);
        std::printf("[%s Warning] Start Point %lf,%lf,%lf\n", kMe, a[0], a[1], a[2]);
        std::printf("[%s Warning] End Point %lf,%lf,%lf\n", kMe, b[0], b[1], b[2]);
      }
      break;
    }
    ++made;
    return 0;
  };
  bool open = false;
  int runSt = 0, prevIdx = -1;
  long prevNo = LONG_MIN;
  for (int k = 0; k < n; ++k) {
    const bool lastPnt = k == n - 1;
    if (t[k].flg != 2 && !lastPnt) continue;
    const long no = t[k].flg == 2 ? t[k].GdNo : LONG_MIN + 1;  // another guide line
    int rc = 0;
    if (open && no != prevNo) {
      rc = makeLine(runSt, prevIdx, static_cast<int>(prevNo));
      open = false;
      if (rc == 0) {
        open = true;
        runSt = k;
      }
    } else if (!open) {
      open = true;
      runSt = k;
    } else if (t[k].Typ == 1 || t[k].Typ == 2 || lastPnt) {
      rc = makeLine(runSt, k, static_cast<int>(no));
      open = false;
    }
    if (rc != 0) return rc;
    prevNo = no;
    prevIdx = k;
  }
  if (made < gid->numGid) {
    const std::int32_t cnt = before + made;
    if (cnt == 0) {
      BmFreeArea(mid->prtSP);
      mid->prtSP = nullptr;
    } else {
      void* r = BmReallocAry(mid->prtSP, cnt, sizeof(NSkvnfMidAr));
      if (r == nullptr) return -7;
      mid->prtSP = static_cast<NSkvnfMidAr*>(r);
    }
    mid->numPrt = cnt;
  }
  return 0;
}

}  // namespace

int NSkvnHsiSidCL(NSkvnfShpAr* shp, NSplbfPthPts* pth) {
  BDG_TRACE(BDG_ID_NSkvnHsiSidCL, "NSkvnHsiSidCL");
  const bool snap = bdg_trc.snapping();
  if (shp == nullptr || pth == nullptr || pth->numEltPPts < 1 || pth->eltPPtsSP == nullptr) return 0;
  const int n = pth->numEltPPts;
  auto memFail = [](int st, int size) {
    BdgErrSts(st);
    std::printf("\n### NSkvnHsiSidCL ERROR(%d): Memory Alloc(size=%d)\n", st, size);
    return st;
  };
  auto* S = static_cast<double(*)[3]>(BmAllocAry(bdg_trc.id(), n, sizeof(double[3])));
  if (S == nullptr) return memFail(-1, n);
  auto* E = static_cast<double(*)[3]>(BmAllocAry(bdg_trc.id(), n, sizeof(double[3])));
  if (E == nullptr) {
    BmFreeArea(S);
    return memFail(-2, n);
  }
  int k = 0;
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr && k < n; e = e->nextSP, ++k) {
    for (int a = 0; a < 3; ++a) {
      S[k][a] = e->pntsSP[0].cpntA[a];
      E[k][a] = e->pntsSP[e->numPnt - 1].cpntA[a];
    }
  }
  // Ends above a segment of the outline's offset chain come down onto it.
  int links = 0;
  for (const NSkvnfArePnt* A = shp->pntFstSP; A != nullptr && A->nxvSP != nullptr &&
                                              links < shp->numpnt;
       A = A->nxvSP, ++links) {
    const double* a = A->ofp;
    const double* b = A->nxvSP->ofp;
    for (int i = 0; i < k; ++i) {
      for (double* q : {S[i], E[i]}) {
        if (q[0] < std::fmin(a[0], b[0]) - kEps || q[0] > std::fmax(a[0], b[0]) + kEps ||
            q[1] < std::fmin(a[1], b[1]) - kEps || q[1] > std::fmax(a[1], b[1]) + kEps)
          continue;
        const bool atA = std::fabs(q[0] - a[0]) < kEps;
        const double t = atA ? 0.0 : (q[0] - a[0]) / (b[0] - a[0]);
        const double yt = atA ? q[1] : a[1] + t * (b[1] - a[1]);
        if (std::fabs(yt - q[1]) > kEps) continue;
        const double zt = (1 - t) * a[2] + t * b[2];
        if (q[2] > zt + kEps) q[2] = zt;
      }
    }
  }
  int st = 0;
  k = 0;
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr && k < n && st == 0; e = e->nextSP, ++k) {
    const NSplbfPlyLPnt& f = e->pntsSP[0];
    const NSplbfPlyLPnt& l = e->pntsSP[e->numPnt - 1];
    bool addSt = f.cpntA[2] > S[k][2] + kEps;
    const bool addEd = l.cpntA[2] > E[k][2] + kEps;
    if (addSt && addEd && std::fabs(S[k][0] - E[k][0]) <= 1e-14 &&
        std::fabs(S[k][1] - E[k][1]) <= 1e-14)
      addSt = false;  // a closed path: its end only
    if (!addSt && !addEd) continue;
    const int m = e->numPnt + (addSt ? 1 : 0) + (addEd ? 1 : 0);
    auto* np = static_cast<NSplbfPlyLPnt*>(BmAllocAry(bdg_trc.id(), m, sizeof(NSplbfPlyLPnt)));
    if (np == nullptr) {
      st = memFail(-3, m);
      break;
    }
    // The point below an end, z its new height; the path's end point and
    // vector (up at the start, down at the end) and its box follow.
    auto below = [&](const NSplbfPlyLPnt& src, double z, const char* tag, double* endPnt,
                     double* endVct, double vz) {
      NSplbfPlyLPnt q = src;
      q.cpntA[2] = z;
      q.tpntA[2] -= src.cpntA[2] - z;
      if (snap) {
        std::printf("%s %lf %lf %lf -> %lf %lf %lf\n", tag, src.cpntA[0], src.cpntA[1],
                    src.cpntA[2], q.cpntA[0], q.cpntA[1], q.cpntA[2]);
        std::fflush(stdout);
      }
      endPnt[2] = z;
      endVct[0] = endVct[1] = 0.0;
      endVct[2] = vz;
      e->boxAA[2][0] = std::fmin(e->boxAA[2][0], z);
      return q;
    };
    int o = 0;
    if (addSt) np[o++] = below(f, S[k][2], "st", e->stPntA, e->stVctA, 1.0);
    for (int i = 0; i < e->numPnt; ++i) np[o++] = e->pntsSP[i];
    if (addEd) np[o++] = below(l, E[k][2], "ed", e->edPntA, e->edVctA, -1.0);
    BmFreeArea(e->pntsSP);
    e->pntsSP = np;
    e->numPnt = m;
  }
  BmFreeArea(E);
  BmFreeArea(S);
  return st;
}

namespace {

// The state of one call: the area's loop, the scan sets, and the guide
// header and transit points the guide steps hold.
struct GuideRun {
  bool md;
  bool dbg;
  NSkvnfArea* area;
  NSkvnfMidGudHd* midHd;
  NSscnfLopHed* lop;
  NSscnfScnSet* sets[2];
  double tol;
  NSscnfTrsPntHed trs{};
  NSscnfGidHed* gid = nullptr;
};

// Guide g: its line cut by the area's loop (extended first in a divided
// case, else with its crossing points), its transit points over the scan
// lines and their side, hollow and transit corrections; in a divided case
// the result goes to the guide's header and the step's holdings are
// released. 0; 1 a guide without a place in the divided case; below 0 the
// failure's status (reported).
int guideStep(GuideRun* r, int g) {
  const bool md = r->md, dbg = r->dbg;
  NSkvnfMidGudHd* midHd = r->midHd;
  NSkvnfShpAr* shp = md ? midHd->gudSP[g].bfrshp : &r->area->arshpSP[0];
  if (md && (midHd->gudSP[g].id == -1 || midHd->gudSP[g].dim != 1 || shp == nullptr)) return 1;
  int rc = NSkvnCnvShpGd(shp, &r->gid);
  if (rc != 0) return ErrN("ERROR1", -1, rc);
  if (dbg) NSscnDmpGidHd(r->gid);
  std::fflush(stdout);
  if (md) {
    rc = kvnCB3Sub00(dbg ? 1 : 0, r->gid);
    if (rc != 0) return ErrOn("kvnCB3Sub00", -13, rc);
    if (dbg) {
      BdgSnpLinF("%s After Encho gudNo=%d", kMe, g);
      NSscnDmpGidHd(r->gid);
    }
  } else {
    NSkvnMakGidCr(NSkvnxPthPit / 2.0, r->tol, r->gid);
  }
  rc = NSscnCutGidLp(&r->gid, r->lop);
  if (rc == 1) {
    BdgErrSts(-11);
    std::printf("\n### NSkvnCreBas03 GuideCrv Out of Area: ret = %d \n", -11);
    return -11;
  }
  if (rc < 0) return ErrN("ERROR3", -3, rc);
  NSscnfGidHed* gid = r->gid;
  if (md && midHd->gudSP[g].type == 2) {
    int reach = 0;
    for (int l = 0; l < gid->numGid; ++l) reach += gid->gidA[l].crsPntFlg == 1 ? 1 : 0;
    if (reach != 1) {
      std::printf(reach == 0 ? "\n [ERROR] CL Calculate end because Guide Line doesn't reach to "
                               "KAKO-Area\n"
                             : "\n [ERROR] CL Calculate end because Guide Line is two or more "
                               "effective lines\n");
      BdgErrSts(-14);
      return -14;
    }
  }
  const int last = md ? gid->numGid - 1 : 0;
  NSscnfTrsPntHed* trs = &r->trs;
  rc = NSscnCreTrsPt(r->sets, gid, 0, last, trs);
  if (rc < 0) return ErrN("ERROR4", -4, rc);
  if (dbg) {
    BdgSnpLinF("[%s]交点(trsHedS) trsPos=%d trsArea=%d trsPntSP=" BDG_ADR, kMe, trs->trsPos,
               trs->trsArea, BdgAdr(trs->trsPntSP));
    BdgSnpLin("--------------------------------------------------");
  }
  rc = NSscnCorSidGd(r->sets, gid, 0, last, trs);
  if (rc < 0) return ErrN("ERROR5", -5, rc);
  rc = NSscnCorHlwPt(r->sets, gid, trs);
  if (rc < 0) return ErrN("ERROR6", -6, rc);
  rc = NSscnCorTrsPt(r->sets, trs);
  if (rc < 0) return ErrN("ERROR7", -7, rc);
  if (!md) return 0;
  rc = kvnCB3Sub01(dbg ? 1 : 0, g, gid, trs, midHd);
  if (rc != 0) return ErrOn("kvnCB3Sub01", -15, rc);
  if (dbg) {
    BdgSnpLinF("%s Result kvnCB3Sub01", kMe);
    NSscnDmpTrsPt(trs->trsPos, trs->trsPntSP, 1);
  }
  NSkvnFreGidHd(r->gid);
  r->gid = nullptr;
  FreeTrs(trs);
  return 0;
}

// Every path point made a plain cutting point (its centre and touch point
// at the path's place), and the box over the paths (x min, x max, y min,
// ...).
void plainPoints(NSplbfPthPts* pth, double* box) {
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) {
    for (int i = 0; i < e->numPnt; ++i) {
      NSplbfPlyLPnt& q = e->pntsSP[i];
      const NSplbfPlyLPnt src = q;
      mch::PlainCutPoint(src.cpntA, &q);
    }
  }
  for (int a = 0; a < 3; ++a) {
    box[2 * a] = 1.0e9;
    box[2 * a + 1] = -1.0e9;
  }
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) {
    for (int a = 0; a < 3; ++a) {
      box[2 * a] = std::fmin(box[2 * a], e->boxAA[a][0]);
      box[2 * a + 1] = std::fmax(box[2 * a + 1], e->boxAA[a][1]);
    }
  }
}

// The base CL of the GUIDE from its transit points: the guide table (GUIDE
// case), the transit points as paths, thinned and moved to the side of
// the outline, made plain; the first path's points go to the caller. 0 or
// the failure's status (reported).
int basePath(GuideRun* r, int* numP, NSplbfPlyLPnt** pntsP, double* box, NSkvnfGudCrs* gud) {
  int rc = 0;
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  if (slv != nullptr && slv->areTyp == 4) {
    rc = NSkvnMakGudTB(&r->trs, gud);
    if (rc != 0) return ErrOn("NSkvnMakGudTB", -16, rc);
  }
  NSplbfPthPts pth{};
  rc = NSscnCnvTrsPh(&r->trs, &pth);
  if (rc != 0) {
    FreePaths(&pth, nullptr);
    return ErrN("ERROR8", -8, rc);
  }
  if (r->dbg) {
    BdgSnpLinF("[%s]経路情報(pathPtsSP) numEltPPts=%d ", kMe, pth.numEltPPts);
    int k = 1;
    for (const NSplbfEltPPts* e = pth.eltPPtsSP; e != nullptr; e = e->nextSP, ++k) {
      BdgSnpLinF("[%d本目経路]点数 numPnt=%d ", k, e->numPnt);
      for (int i = 0; i < e->numPnt; ++i) {
        const double* c = e->pntsSP[i].cpntA;
        BdgSnpLinF("[%d]点情報 %lf %lf %lf ", i, c[0], c[1], c[2]);
      }
    }
  }
  if (pth.numEltPPts < 1 || pth.eltPPtsSP == nullptr) {
    FreePaths(&pth, nullptr);
    BdgErrSts(-12);
    std::printf("\n### NSkvnCreBas03 No BaseCL: ret = %d \n", -12);
    return -12;
  }
  for (NSplbfEltPPts* e = pth.eltPPtsSP; e != nullptr; e = e->nextSP) {
    rc = NSscnThnBPly(e);
    if (rc != 0) {
      FreePaths(&pth, nullptr);
      return ErrN("ERROR9", -9, rc);
    }
  }
  rc = NSkvnHsiSidCL(&r->area->wkshpSP[1], &pth);
  FreeTrs(&r->trs);
  if (rc != 0) {
    FreePaths(&pth, nullptr);
    return rc;
  }
  plainPoints(&pth, box);
  // The first path's points go to the caller; the other paths of the
  // block are not handed on and go with it.
  *numP = pth.eltPPtsSP->numPnt;
  *pntsP = pth.eltPPtsSP->pntsSP;
  FreePaths(&pth, *pntsP);
  return 0;
}

}  // namespace

int NSkvnCreBas03(NSkvnfArea* area, NSkvnfMidGudHd* midHd, int* numP, NSplbfPlyLPnt** pntsP,
                  double* box, NSkvnfGudCrs* gud) {
  BDG_TRACE(BDG_ID_NSkvnCreBas03, "NSkvnCreBas03");
  const bool md = NSkvnxMDFlg != 0;
  const bool dbg = bdg_trc.snapping();
  if (md ? (midHd == nullptr || midHd->areSP == nullptr || midHd->areSP->aftshp == nullptr)
         : (area == nullptr || numP == nullptr || pntsP == nullptr || box == nullptr ||
            gud == nullptr || area->numshp < 2 || area->arshpSP == nullptr ||
            area->wkshpSP == nullptr)) {
    BdgErrSts(-17);
    std::printf("\n### NSkvnCreBas03: ret = %d\n", -17);
    return -17;
  }
  NSkvnfShpAr* outline = md ? midHd->areSP->aftshp : &area->wkshpSP[1];
  NSscnfLopHed* lop = nullptr;
  const int rc = NSkvnCnvShpLp(2, outline, &lop);
  if (rc != 0) return ErrN("ERROR2", -2, rc);
  if (dbg) NSscnDmpLopHd(lop, 1);
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  GuideRun r{md, dbg, area, midHd, lop, {NSkvnxScnSetA[0], NSkvnxScnSetA[1]},
             cal != nullptr ? cal->tol : 0.0};
  // Every way out frees the loop, and what the guide step holds.
  auto done = [&](int st) {
    NSkvnFreGidHd(r.gid);
    FreeTrs(&r.trs);
    NSkvnFreLopHd(lop);
    return st;
  };
  const int numGud = md ? midHd->numGud : 1;
  for (int g = 0; g < numGud; ++g) {
    const int st = guideStep(&r, g);
    if (st < 0) return done(st);
    if (st == 0 && !md) break;
  }
  if (md) return done(0);
  return done(basePath(&r, numP, pntsP, box, gud));
}
