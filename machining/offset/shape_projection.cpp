// Projection of one area shape onto the scan model with offset points: the
// ends of the touch runs of every scan polyline become cut points of the
// work shape, each is measured against the area outline, the valid ones
// are ordered along the outline (nearest first where several share one
// position), thinned, and chained into the work shape's point list; an
// area whose points fall into several pieces is divided or refused.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/prj_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "model/nsglb.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

int NSkvnCmpOfPnt(const NSkvnfOfPnt* a, const NSkvnfOfPnt* b) {
  BDG_TRACE(BDG_ID_NSkvnCmpOfPnt, "NSkvnCmpOfPnt");
  if (a->par - b->par <= -1e-6) return -1;
  if (a->par - b->par >= 1e-6) return 1;
  if (a->pntNo - b->pntNo <= -1e-6) return -1;
  if (a->pntNo - b->pntNo >= 1e-6) return 1;
  return 0;
}

int kvnPS0Sub00(int index, int count, NSkvnfArea* areas) {
  BDG_TRACE(BDG_ID_kvnPS0Sub00, "kvnPS0Sub00");
  if (areas == nullptr || count < 2 || index < 0 || index >= count) return -1;
  NSkvnfArea* a = &areas[index];
  if (a->areatyp != 3) return -1;
  int st = 0;
  if (a->arshpSP != nullptr) {
    if (NSkvnFreShpAr(&a->arshpSP[0]) != 0) st = -2;
    if (BmFreeArea(a->arshpSP) != 0 && st == 0) st = -2;
    a->arshpSP = nullptr;
  }
  if (a->wkshpSP != nullptr) {
    if (NSkvnFreShpAr(&a->wkshpSP[0]) != 0 && st == 0) st = -3;
    if (BmFreeArea(a->wkshpSP) != 0 && st == 0) st = -3;
    a->wkshpSP = nullptr;
  }
  if (NSkvnFreRgnAr(a) != 0 && st == 0) st = -4;
  if (st != 0) return st;
  for (int i = index; i + 1 < count; ++i) areas[i] = areas[i + 1];
  return 0;
}

namespace prj {

int OffsetPoints(NSkvnfShpAr* wkshp, int n, const double (*pts)[3], double t, bool traced,
                 NSkvnfOfPnt** out, int* num) {
  *out = nullptr;
  *num = 0;
  int cnt = 0;
  for (NSkvnfArePnt* p = wkshp->pntFstSP; p != nullptr; p = p->nxtSP) ++cnt;
  if (cnt == 0) return 0;
  auto* of = static_cast<NSkvnfOfPnt*>(
      BmAllocAry(BDG_ID_NSkvnPrjShp00, cnt, sizeof(NSkvnfOfPnt)));
  if (of == nullptr) return -20;
  int i = 0, numok = 0;
  for (NSkvnfArePnt* p = wkshp->pntFstSP; p != nullptr; p = p->nxtSP, ++i) {
    NSkvnfOfPnt& o = of[i];
    std::memset(&o, 0, sizeof(o));
    o.pntSP = p;
    o.pflg = 1;
    const double* T = p->pnt;
    double S[3] = {0.0, 0.0, 0.0};
    int pos = 0;
    double f = 0.0, dist = 1.0e9, xydist = 1.0e9;
    bool found = false;
    if (p->parOutl != -1.0 && p->parOutl >= 0.0 && n > 0) {
      pos = static_cast<int>(p->parOutl);
      f = p->parOutl - pos;
      const double* a = pts[pos % n];
      const double* b = pts[(pos + 1) % n];
      for (int c = 0; c < 3; ++c) S[c] = a[c] * (1.0 - f) + b[c] * f;
      dist = std::sqrt(zqDist2(3, S, T));
      found = true;
    } else {
      for (int k = 0; k < n; ++k) {
        const double* a = pts[k];
        const double* b = pts[(k + 1) % n];
        if ((a[0] < T[0] - t && b[0] < T[0] - t) || (a[0] > T[0] + t && b[0] > T[0] + t)) continue;
        if ((a[1] < T[1] - t && b[1] < T[1] - t) || (a[1] > T[1] + t && b[1] > T[1] + t)) continue;
        double d = 0.0, foot[3], prm = 0.0;
        if (NSkvnNptLinpt(a, b, T, 1e-4, &d, foot, &prm) < 0) continue;
        if (d + 1e-7 < dist) {
          dist = d;
          std::memcpy(S, foot, sizeof(S));
          pos = k;
          f = prm;
          found = true;
        }
      }
    }
    if (found) xydist = std::hypot(T[0] - S[0], T[1] - S[1]);
    o.par = pos + f;
    o.dist = dist;
    o.wrk = xydist;
    if (dist > t || xydist > 0.7 * t) o.pflg = 0;
    if (o.pflg == 0 && traced) {
      std::printf(" %d : pos=%3d par=%f dist=%.3f", i, pos, o.par, dist);
      std::printf(" xydist=%.3f pflg=%d", xydist, o.pflg);
      std::printf(" ar=%.3f,%.3f,%.3f\n", T[0], T[1], T[2]);
    }
    numok += o.pflg;
  }
  if (NSkvnxPrjPrt > 0) std::printf("  numspnt=%d numok=%d\n", cnt, numok);
  *out = of;
  *num = cnt;
  return numok;
}

int ConcaveRescue(NSkvnfOfPnt* of, int cnt, double t) {
  const bool plyIo = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
  for (int i = 0; i < cnt; ++i) {
    NSkvnfOfPnt& o = of[i];
    if (o.pflg != 0 || !(o.wrk <= t)) continue;
    const NSkvnfArePnt* p = o.pntSP;
    const int d = p->cF;
    NSscnfScnSet* set = d == 0 || d == 1 ? NSkvnxScnSetA[d] : nullptr;
    if (set == nullptr || p->sno[d] < 0 || p->sno[d] >= set->numScnLin) continue;
    NSscnfScnLin* lin = &set->scnLinA[p->sno[d]];
    if (p->lno[d] < 0 || p->lno[d] >= lin->numPly) continue;
    NSscnfScnPlyL* ply = &lin->plyA[p->lno[d]];
    const bool fetched = ply->PNTP == nullptr;
    if (fetched && NSplbIofPlGtA(ply) != 0) return -25;
    const int k = static_cast<int>(p->par[d]);
    if (k >= 0 && k < ply->NPNT && ply->PNTP[k].ccvflg == 1) o.pflg = 1;
    if (fetched && plyIo) {
      BmFreeArea(ply->PNTP);
      ply->PNTP = nullptr;
    }
  }
  return 0;
}

int OrderSelection(NSkvnfOfPnt* sel, int cnt, double dist, bool traced) {
  if (cnt < 1) return 0;
  const double d2 = dist * dist;
  auto T = [&](int i) { return sel[i].pntSP->pnt; };
  auto C = [&](int i) { return sel[i].pntSP->ofp; };
  // Same-position merge against the predecessors' positions before it.
  bool changed = false;
  double prevPar = sel[0].par;
  for (int i = 1; i < cnt; ++i) {
    const double own = sel[i].par;
    if (std::fabs(own - prevPar) < 1e-6 || zqDist2(3, T(i), T(i - 1)) < d2) {
      if (sel[i].par != prevPar) changed = true;
      sel[i].par = prevPar;
    }
    prevPar = own;
  }
  // The points at the end that close onto the first point share its place.
  for (int i = cnt - 1; i > 0 && zqDist2(3, T(i), T(0)) < d2; --i) {
    if (sel[i].par != sel[0].par) changed = true;
    sel[i].par = sel[0].par;
  }
  if (changed && mch::StableSort(sel, cnt, BDG_ID_NSkvnPrjShp00, NSkvnCmpOfPnt) != 0) return -20;
  // Groups of one position: sf 2 inside, 1 at the group's last point.
  auto* sf = static_cast<int*>(
      BmAllocAry(BDG_ID_NSkvnPrjShp00, cnt, sizeof(int)));
  if (sf == nullptr) return -20;
  for (int i = 0; i < cnt; ++i) {
    if (i + 1 < cnt && std::fabs(sel[i + 1].par - sel[i].par) < 1e-6) {
      sf[i] = 2;
    } else if (i > 0 && sf[i - 1] == 2) {
      sf[i] = 1;
    } else {
      sf[i] = 0;
    }
  }
  // Second key: the squared distance of the tool centre from the nearest
  // point of another position, negative when that point lies after.
  bool inGroup = false;
  int ref = -1;
  double sgn = 1.0;
  for (int i = 0; i < cnt; ++i) {
    if (sf[i] == 2 && !inGroup) {
      inGroup = true;
      int back = -1, fwd = -1;
      for (int j = i - 1; j >= 0 && back < 0; --j)
        if (sel[j].pflg == 1 && std::fabs(sel[j].par - sel[i].par) > 1e-6) back = j;
      for (int j = i + 1; j < cnt && fwd < 0; ++j)
        if (sel[j].pflg == 1 && std::fabs(sel[j].par - sel[i].par) > 1e-6) fwd = j;
      const double db = back >= 0 ? zqDist2(3, C(back), C(i)) : 0.0;
      const double df = fwd >= 0 ? zqDist2(3, C(fwd), C(i)) : 0.0;
      if (back >= 0 && fwd >= 0) {
        ref = df + d2 <= db ? fwd : back;
      } else {
        ref = back >= 0 ? back : fwd;
      }
      sgn = ref >= 0 && ref < i ? 1.0 : -1.0;
      if (traced)
        std::printf("  chkpt1=%d chkpt2=%d dist1=%f dist2=%f chkpt=%d revflg=%f\n", back, fwd, db,
                    df, ref, sgn);
    }
    if (inGroup && ref >= 0 && sel[i].pflg == 1) sel[i].pntNo = sgn * zqDist2(3, C(ref), C(i));
    if (traced) {
      std::printf(" %d : par=%.8f dist=%.3f", i, sel[i].par, sel[i].dist);
      std::printf(" sf=%d chkpt=%d\n", sf[i], ref);
    }
    if (sf[i] < 2) {
      inGroup = false;
      ref = -1;
    }
  }
  // Nearest first in each group: from the member with the smallest key on.
  for (int i = 0; i < cnt; ++i) {
    if (sf[i] != 2 || sel[i].pflg != 1 || (i > 0 && sf[i - 1] == 2)) continue;
    int mn = i;
    int j = i;
    for (; j < cnt; ++j) {
      if (sel[j].pflg == 1 && sel[j].pntNo < sel[mn].pntNo) mn = j;
      if (sf[j] != 2) break;
    }
    if (traced) std::printf("  minpos=%d mindist=%f\n", mn, sel[mn].pntNo);
    const double* cm = C(mn);
    for (int k = i; k <= j && k < cnt; ++k)
      if (sel[k].pflg == 1) sel[k].pntNo = zqDist2(3, cm, C(k));
    i = j;
  }
  BmFreeArea(sf);
  if (mch::StableSort(sel, cnt, BDG_ID_NSkvnPrjShp00, NSkvnCmpOfPnt) != 0) return -20;
  if (traced)
    for (int i = 0; i < cnt; ++i) std::printf(" aft %d : par=%f dist=%.3f", i, sel[i].par, sel[i].dist);
  return 0;
}

}  // namespace prj

namespace {

constexpr int kMaxRuns = 250;

int prjFail(int st, int ret) {
  switch (st) {
    case -1:
      std::printf("\n### NSkvnPrjShp00 ERROR(%d): Input Parameter\n", st);
      break;
    case -2:
    case -9:
    case -20:
    case -23:
      std::printf("\n### NSkvnPrjShp00 ERROR(%d): Memory Alloc\n", st);
      break;
    case -24:
    case -25:
      if (ret == 0) {
        std::printf("\n### NSkvnPrjShp00 ERROR(%d): Memory Alloc\n", st);
      } else {
        std::printf("\n### NSkvnPrjShp00 ERROR(%d): NSplbIofPlGtA, status = %d\n", st, ret);
      }
      break;
    case -3:
      std::printf("\n### NSkvnPrjShp00 ERROR(%d): NSkvnChkDivLD, status = %d\n", st, ret);
      break;
    case -4:
      std::printf("\n### NSkvnPrjShp00 ERROR(%d): NSkvnDivAreLD, status = %d\n", st, ret);
      break;
    case -30:
    case -31:
    case -32:
    case -33:
      std::printf("\n### NSkvnPrjShp00 ERROR(%d): kvnPS0Sub00, status = %d\n", st, ret);
      break;
    case -34:
      std::printf("\n### NSkvnPrjShp00 ERROR(%d): NSkvnChkOfPnt, status = %d\n", st, ret);
      break;
    default:
      std::printf("\n### NSkvnPrjShp00 ERROR(%d): ret = %d\n", st, ret);
      break;
  }
  BdgErrSts(st);
  return st;
}

int prjWarn(int st, const NSkvnfShpAr* arshp) {
  std::printf("\n### NSkvnPrjShp00 WARNING(%d): Cannot get cut point\n", st);
  std::printf("Solver failed in offset of the area. The following can be considered as the cause.\n");
  std::printf("   1,The area has not ridden on the field.\n");
  std::printf("   2,A tool does not reach a area.\n");
  std::printf("   3,The area is directed only in the wall part.\n");
  std::printf("   4,All of the area is hidden by the field.\n");
  std::printf("   5,If a area is offset, it will degenerate and disappear at a point.\n");
  if (NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->dbgPrt == 1 &&
      arshp->pntFstSP != nullptr) {
    const double* o = arshp->pntFstSP->pnt;
    std::printf("cannot offset guide line shown below\n");
    std::printf("origin : %lf,%lf,%lf\n", o[0], o[1], o[2]);
  }
  return st;
}

// The cut points of the work shape: the run ends of every scan polyline
// that lie in the area. 0 or a failure status (*ret the callee's result).
int cutPoints(NSkvnfArea* ringArea, NSkvnfArea* area, NSkvnfShpAr* arshp, NSkvnfShpAr* wkshp,
              int key, int n, const double (*pts)[3], const double* corner, bool traced, int* ret) {
  const bool plyIo = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
  int flg[2 * kMaxRuns];
  double prm[4 * kMaxRuns];
  for (int d = 0; d < 2; ++d) {
    NSscnfScnSet* set = NSkvnxScnSetA[d];
    if (set == nullptr) continue;
    if (NSkvnxPrjPrt > 0) std::printf("numslin=%d\n", set->numScnLin);
    for (int F = 0; F < set->numScnLin; ++F) {
      if ((F + 1) % 50 == 0 || F + 1 == set->numScnLin)
        NScmnBatPrg(d == 0 ? "  GET X_AREA" : "  GET Y_AREA", 1, F + 1, set->numScnLin);
      NSscnfScnLin* lin = &set->scnLinA[F];
      for (int j = 0; j < lin->numPly; ++j) {
        NSscnfScnPlyL* ply = &lin->plyA[j];
        if (ply->NPNT <= 0) continue;
        ++NSkvnxPrjCnt;
        if (NSkvnxPrjCnt == NSkvnxDbgPrjAreA[1]) NSkvnxPrjHit = 1;
        if (NSkvnxPrjChk != 0 && NSkvnxDbgPrjAreA[1] > 0 && NSkvnxPrjCnt != NSkvnxDbgPrjAreA[1])
          continue;
        const bool fetched = ply->PNTP == nullptr;
        if (fetched) {
          *ret = NSplbIofPlGtA(ply);
          if (*ret != 0) return -24;
        }
        int num = 0;
        NSscnfScnPlyL* ext = nullptr;
        int st = 0;
        *ret = NSkvnGetTpExr(ringArea, area, n, pts, corner, key, d, ply, &num, &ext, flg, prm);
        if (*ret < 0) st = -10;
        if (st == 0 && num > 0 && NSkvnxPrjPrt > 0)
          std::printf("dir=%d line=%d ply=%d numpnt=%d\n", d, F, j, ply->NPNT);
        for (int e = 0; e < num && st == 0; ++e) {
          for (int k = 0; k < 2 && st == 0; ++k) {
            const NSplbfPlyLPnt& q = ext[e].PNTP[k == 0 ? 0 : ext[e].NPNT - 1];
            if (traced)
              std::printf(" %d : %s tpntA = %f, %f, %f\n", e, k == 0 ? "st" : "ed", q.tpntA[0],
                          q.tpntA[1], q.tpntA[2]);
            // An end on the area line belongs to the shape whose sid it
            // carries.
            if (flg[2 * e + k] == 1 &&
                !(q.d1flg == 4 && static_cast<int>(q.xyA[0]) == arshp->sid))
              continue;
            NSkvnfArePnt* c = NSkvnGetShpPt(wkshp);
            if (c == nullptr) {
              st = -2;
              break;
            }
            std::memset(c, 0, sizeof(*c));
            c->pid = wkshp->numpnt - 1;
            c->sid = arshp->sid;
            c->pF = 1;
            c->sF = static_cast<std::uint8_t>(d + 1);
            c->cF = static_cast<std::uint8_t>(d);
            c->sno[d] = F;
            std::memcpy(c->pnt, q.tpntA, sizeof(c->pnt));
            std::memcpy(c->ofp, q.cpntA, sizeof(c->ofp));
            c->parOutl = prm[4 * e + 2 * k + 1];
            double pos[3] = {q.cpntA[0], q.cpntA[1], q.cpntA[2]};
            NSplbfPlyLPnt* sp = nullptr;
            *ret = NSkvnGetScnP0(lin, 0, &c->lno[d], &c->par[d], pos, &c->bF, &c->rF, &sp);
            if (*ret != 0) {
              st = -11;
              break;
            }
            c->preSP = wkshp->pntLstSP;
            if (wkshp->pntLstSP == nullptr) {
              wkshp->pntFstSP = c;
            } else {
              wkshp->pntLstSP->nxtSP = c;
            }
            wkshp->pntLstSP = c;
          }
        }
        for (int e = 0; e < num; ++e)
          if (ext[e].PNTP != nullptr) BmFreeArea(ext[e].PNTP);
        if (ext != nullptr) BmFreeArea(ext);
        if (fetched && plyIo && ply->PNTP != nullptr) {
          BmFreeArea(ply->PNTP);
          ply->PNTP = nullptr;
        }
        if (st != 0) return st;
      }
    }
  }
  return 0;
}

}  // namespace

namespace prj {

int kvnPS0Sub01(int num, const NSkvnfOfPnt* pts, int mode, const char* name) {
  BDG_TRACE(BDG_ID_kvnPS0Sub01, "kvnPS0Sub01");
  constexpr int kMaxPnt = 50000;
  if (pts == nullptr || num < 0) return -1;
  const int cap = num < kMaxPnt ? std::max(num, 1) : kMaxPnt;
  auto* buf = static_cast<double(*)[3]>(
      BmAllocAry(BDG_ID_kvnPS0Sub01, cap, 3 * sizeof(double)));
  if (buf == nullptr) return -1;
  NSkvnfCmnFL f;
  if (NSkvnOpnCmnFL(&f, name, NSkvnxOffRad) != 0) {
    BmFreeArea(buf);
    return -1;
  }
  int n = 0, res = 0;
  for (int i = 0; i < num; ++i) {
    const NSkvnfOfPnt& o = pts[i];
    if (mode >= 2 && (o.skipA == 1 || o.skipB == 1)) continue;
    std::memcpy(buf[n], mode % 2 == 1 ? o.pntSP->ofp : o.pntSP->pnt, sizeof buf[n]);
    if (++n == kMaxPnt) {
      res = -1;
      break;
    }
  }
  (void)NSkvnPutCmnFL(&f, n, buf);
  (void)NSkvnClsCmnFL(&f);
  BmFreeArea(buf);
  return res;
}

void AreaDbgFiles(int area, NSkvnfShpAr* arshp, NSkvnfShpAr* wkshp, const NSkvnfOfPnt* sel,
                  int cnt, int skip, int add) {
  char nam[64];
  auto name = [&](const char* stem) {
    std::snprintf(nam, sizeof nam, "path/%s%dR%dL%d", stem, area, NSkvnxDbgRNo, NSkvnxDbgLNo);
    return nam;
  };
  (void)NSkvnPutPntFL(arshp, 0, name("area"));
  (void)NSkvnPutPntFL(wkshp, 0, name("tptrc"));
  (void)NSkvnPutPntFL(wkshp, 1, name("trace"));
  if (skip > 0) {
    (void)kvnPS0Sub01(cnt, sel, 0, name("tponl"));
    (void)kvnPS0Sub01(cnt, sel, 1, name("onlin"));
  }
  if (add > 0) (void)kvnPS0Sub01(cnt, sel, 3, name("xxx"));
}

int AreaChain(NSkvnfShpAr* wkshp, NSkvnfOfPnt* sel, int cnt, double dist, bool traced,
              int* ret, int* counts) {
  *ret = 0;
  int st = OrderSelection(sel, cnt, dist, traced);
  if (st != 0) return st;
  int skip = 0;
  (void)NSkvnMbkOfPnt(cnt, sel, &skip);
  if (traced) std::printf("      skipcount=%d\n", skip);
  if (counts != nullptr) counts[0] = skip;
  if (cnt > 1000 && cnt - skip < 10) return 5;
  auto* idx = static_cast<int*>(
      BmAllocAry(BDG_ID_NSkvnPrjShp00, cnt, sizeof(int)));
  if (idx == nullptr) return -23;
  for (int i = 0; i < cnt; ++i) idx[i] = i;
  int add = 0;
  *ret = NSkvnChkOfPnt(cnt, sel, idx, &add);
  if (traced) std::printf("  addpnt = %3d\n", add);
  if (counts != nullptr) counts[1] = add;
  // A failure of the check is a failure of the projection, not a done.
  if (*ret < 0 || *ret == 1) {
    BmFreeArea(idx);
    return *ret < 0 ? -34 : 6;
  }
  NSkvnfArePnt* prev = nullptr;
  int ptcount = 0;
  wkshp->pntFstSP = nullptr;
  for (int k = 0; k < cnt; ++k) {
    NSkvnfArePnt* p = sel[idx[k]].pntSP;
    p->nxtSP = nullptr;
    p->preSP = prev;
    if (prev == nullptr) {
      wkshp->pntFstSP = p;
    } else {
      prev->nxtSP = p;
    }
    prev = p;
    ptcount += p->pF != 0;
  }
  wkshp->pntLstSP = prev;
  BmFreeArea(idx);
  if (NSkvnxPrjPrt > 0)
    std::printf("  ptcount=%d  numspnt=%d  ngcount=%d\n", ptcount, cnt, cnt - ptcount);
  if (traced) {
    BdgSnpLinF("\n$$%% PLY START");
    for (const NSkvnfArePnt* p = wkshp->pntFstSP; p != nullptr; p = p->nxtSP) {
      BdgSnpLinF("#\tsno[%d,%d], pid=%d, cid=%d, aF=%d, pF=%d sF=%d, cF=%d, rF=%d, tF=%d", p->sno[0],
                 p->sno[1], p->pid, p->cid, p->aF, p->pF, p->sF, p->cF, p->rF, p->tF);
      BdgSnpLinF("#\t\t%f\t%f\t%f", p->pnt[0], p->pnt[1], p->pnt[2]);
      BdgSnpLinF("C\t\t%f\t%f\t%f", p->ofp[0], p->ofp[1], p->ofp[2]);
    }
    BdgSnpLinF("$$%% PLY END\n");
  }
  return ptcount == 0 ? 3 : 0;
}

}  // namespace prj

int NSkvnPrjShp00(int* numAreaP, NSkvnfArea** areaPP, NSkvnfShpAr* arshp, NSkvnfShpAr* wkshp,
                  int key, NSkvnfArea* ringArea) {
  BDG_TRACE(BDG_ID_NSkvnPrjShp00, "NSkvnPrjShp00");
  const bool traced = bdg_trc.snapping();
  if (numAreaP == nullptr || areaPP == nullptr || *areaPP == nullptr || arshp == nullptr ||
      wkshp == nullptr || *numAreaP != 1)
    return prjFail(-1, 0);
  NSkvnfArea* area = *areaPP;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double dist = cal != nullptr ? cal->dist : 0.0;
  const double t = cal != nullptr && cal->mdlTolSP != nullptr ? cal->mdlTolSP->dia : 0.0;
  double(*pts)[3] = nullptr;
  int n = 0;
  double corner[3];
  if (prj::AreaOutline(arshp, BDG_ID_NSkvnPrjShp00, &pts, &n, corner) != 0) return prjFail(-9, 0);
  if (NSkvnxPrjPrt == 1) std::printf("shpSP->numpnt = %d, numAreaPly = %d\n", arshp->numpnt, n);
  if (NSkvnxPrjPrt > 0) std::printf("key = %d\n", key);
  NSkvnfOfPnt* of = nullptr;
  NSkvnfOfPnt* sel = nullptr;
  int numRng = 0;
  NSkvnfDivRngHd* rng = nullptr;
  int ret = 0, st = 0;
  auto finish = [&](int result) {
    if (pts != nullptr) BmFreeArea(pts);
    if (of != nullptr) BmFreeArea(of);
    if (sel != nullptr) BmFreeArea(sel);
    for (int r = 0; rng != nullptr && r < numRng; ++r)
      if (rng[r].rngSP != nullptr) BmFreeArea(rng[r].rngSP);
    if (rng != nullptr) BmFreeArea(rng);
    return result;
  };
  char dump[NSKVN_NAMLEN] = "";
  if (NSkvnxDbgPrjAreA[2] > 0) {
    // The case name is outside input: the name stays inside ./path/.
    char raw[NSKVN_NAMLEN];
    const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
    std::snprintf(raw, sizeof(raw), "AreaFile%d.%.*s", arshp->sid,
                  slv != nullptr ? static_cast<int>(strnlen(slv->casNam, sizeof slv->casNam)) : 0,
                  slv != nullptr ? slv->casNam : "");
    if (NSkvnDbgSafePath(raw, dump, sizeof(dump)) != 0) dump[0] = '\0';
  }
  if (NSkvnxDbgPrjAreA[2] == 1) {
    if (NSkvnxPrjPrt > 0) std::printf("read areadump sid=%d file=%s\n", arshp->sid, dump);
    ret = NSkvnRdAreDat(dump, wkshp);
    if (ret != 0) return finish(prjFail(-21, ret));
  } else {
    if (NSkvnxMDFlg == 0) {
      NScmnBatPrg("  Check Fukaku", 0, 0, 0);
      ret = NSkvnChkFkk01(area, n, pts);
      if (ret < 0) return finish(prjFail(-22, ret));
    }
    st = cutPoints(ringArea, area, arshp, wkshp, key, n, pts, corner, traced, &ret);
    if (st != 0) return finish(prjFail(st, ret));
  }
  if (NSkvnxDbgPrjAreA[2] == 2) (void)NSkvnWrAreDat(wkshp, dump);
  if (NSkvnxPrjChk != 0 && NSkvnxDbgPrjAreA[1] > 0) return finish(prjWarn(0, arshp));
  if (wkshp->numpnt == 0) return finish(prjWarn(1, arshp));

  NScmnBatPrg("  Sort On-Point", 0, 0, 0);
  int cnt = 0;
  const int numok = prj::OffsetPoints(wkshp, n, pts, t, traced, &of, &cnt);
  if (numok < 0) return finish(prjFail(numok, 0));
  st = prj::ConcaveRescue(of, cnt, t);
  if (st != 0) return finish(prjFail(st, -1));
  if (numok != cnt) {
    if (numok == 0) return finish(prjWarn(7, arshp));
    int m = 0;
    for (int i = 0; i < cnt; ++i)
      if (of[i].pflg == 1) of[m++] = of[i];
    cnt = m;
  }
  if (mch::StableSort(of, cnt, BDG_ID_NSkvnPrjShp00, NSkvnCmpOfPnt) != 0)
    return finish(prjFail(-20, 0));
  if (traced)
    for (int i = 0; i < cnt; ++i) {
      const NSkvnfArePnt* p = of[i].pntSP;
      std::printf(" pre %d : par=%f dist=%.3f", i, of[i].par, of[i].dist);
      std::printf("  ar=%.4f,%.4f,%.4f", p->pnt[0], p->pnt[1], p->pnt[2]);
      std::printf("  of=%.4f,%.4f,%.4f\n", p->ofp[0], p->ofp[1], p->ofp[2]);
    }

  NScmnBatPrg("  Check Divide", 0, 0, 0);
  ret = NSkvnChkDivLD(cnt, of, n, pts, &numRng, &rng);
  if (ret != 0) return finish(prjFail(-3, ret));
  const bool divided = numRng > 1;
  if (divided) {
    if (area->areatyp != 3 || NSkvnxMDFlg != 0) return finish(100);
    NScmnBatPrg("  Divide Area", 0, 0, 0);
    ret = NSkvnDivAreLD(numRng, rng, cnt, of, numAreaP, areaPP);
    if (ret != 0) return finish(prjFail(-4, ret));
  }
  const int total = *numAreaP;
  int a = 0;
  for (int u = 0; u < total; ++u) {
    NSkvnfShpAr* wk = wkshp;
    NSkvnfOfPnt* use = of;
    int m = cnt;
    if (divided) {
      wk = &(*areaPP)[a].wkshpSP[0];
      m = 0;
      for (int i = 0; i < cnt; ++i) m += of[i].trsflg == u;
      if (m > 0) {
        sel = static_cast<NSkvnfOfPnt*>(
            BmAllocAry(BDG_ID_NSkvnPrjShp00, m, sizeof(NSkvnfOfPnt)));
        if (sel == nullptr) return finish(prjFail(-24, 0));
        int k = 0;
        for (int i = 0; i < cnt; ++i)
          if (of[i].trsflg == u) sel[k++] = of[i];
        use = sel;
      }
    }
    // An area left without points, or given up, is removed when there are
    // others; as the only area it ends the projection with its warning.
    auto giveUp = [&](int warn, int fail) {
      if (*numAreaP < 2) return prjWarn(warn, arshp);
      const int r = kvnPS0Sub00(a, *numAreaP, *areaPP);
      if (r != 0) return prjFail(fail, r);
      --*numAreaP;
      return 0;
    };
    if (m == 0) {
      const int r = giveUp(8, -30);
      if (r != 0) return finish(r);
      continue;
    }
    NScmnBatPrg("  Delete NG-Point", 1, a + 1, *numAreaP);
    int counts[2] = {0, 0};
    const int r = prj::AreaChain(wk, use, m, dist, traced, &ret, counts);
    // Chained (even without a pointed point): the debug path files of the
    // area.
    if ((r == 0 || r == 3) && NSkvnxPrjPrt > 0 && a < 100)
      prj::AreaDbgFiles(a, divided ? &(*areaPP)[a].arshpSP[0] : arshp, wk, use, m, counts[0],
                        counts[1]);
    if (sel != nullptr) {
      BmFreeArea(sel);
      sel = nullptr;
    }
    if (r < 0) return finish(prjFail(r, ret));
    if (r > 0) {
      const int fail = r == 5 ? -31 : (r == 6 ? -32 : -33);
      const int g = giveUp(r, fail);
      if (g != 0) return finish(g);
      continue;
    }
    ++a;
  }
  return finish(0);
}
