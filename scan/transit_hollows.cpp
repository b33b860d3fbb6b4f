// Hollows: the scan polylines show a hollow inside a grid cell as two
// ridge points on the cell's sides; where a guide segment crosses the line
// between them inside the cell, a transit point is added, so that the path
// follows the hollow's bottom.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "scan/guide_internal.h"
#include "scan/nsscn.h"
#include "scan/scan_work_internal.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kName = "NSscnCorHlwPt";

int failSts(int st, const char* cause, int callee) {
  BdgErrSts(st);
  std::printf("\n### %s ERROR(%d): %s(%d)\n", kName, st, cause, callee);
  return st;
}

// Crossing of segments a-b and c-d strictly inside both: t on a-b.
bool crossXY(const double* a, const double* b, const double* c, const double* d, double* t, double* u) {
  const double ex = b[0] - a[0], ey = b[1] - a[1], fx = d[0] - c[0], fy = d[1] - c[1];
  if (std::hypot(ex, ey) < 1e-14 || std::hypot(fx, fy) < 1e-14) return false;
  const double den = ex * fy - ey * fx;
  if (den == 0.0) return false;
  const double gx = c[0] - a[0], gy = c[1] - a[1];
  *t = (gx * fy - gy * fx) / den;
  *u = (gx * ey - gy * ex) / den;
  return *t > 0.0 && *t < 1.0 && *u > 0.0 && *u < 1.0;
}

}  // namespace

int NSscnInqMshRd(const double boxA[4], const int cellA[2], NSscnfScnSet* scnSetA[2], int* numP,
                  NSscnfRidPnt** ridAP) {
  BDG_TRACE(BDG_ID_NSscnInqMshRd, "NSscnInqMshRd");
  *numP = 0;
  *ridAP = nullptr;
  int cap = 0;
  for (int d = 0; d < 2; ++d) {
    const NSscnfScnSet* set = scnSetA[d];
    if (set == nullptr) continue;
    const int ac = d == 0 ? 0 : 1;
    const double lo = boxA[2 * ac], hi = boxA[2 * ac + 1];
    for (int k = 0; k < 2; ++k) {
      const int j = cellA[1 - ac] + k;  // y planes cy, cy + 1 or x planes cx, cx + 1
      if (j < 0 || j >= set->numScnLin) continue;
      const NSscnfScnLin& line = set->scnLinA[j];
      for (int pi = 0; pi < line.numPly; ++pi) {
        NSscnfScnPlyL* ply = &line.plyA[pi];
        if (ply->NPNT <= 0) continue;
        bool fetched = false;
        if (NSscnWrkPlyGet(ply, &fetched) != 0) return -1;
        const NSplbfPlyLPnt* p = ply->PNTP;
        bool prevRid = false;
        for (int i = 0; i < ply->NPNT; ++i) {
          const bool rid = p[i].ccvflg == 1 && p[i].cpntA[ac] >= lo && p[i].cpntA[ac] <= hi;
          if (!rid) {
            prevRid = false;
            continue;
          }
          if (prevRid && std::fabs(p[i].cpntA[0] - p[i - 1].cpntA[0]) < 1e-14 &&
              std::fabs(p[i].cpntA[1] - p[i - 1].cpntA[1]) < 1e-14) {
            NSscnfRidPnt& r = (*ridAP)[*numP - 1];
            std::memcpy(r.tch2A, p[i].tpntA, sizeof r.tch2A);
            r.id2 = p[i].figId;
            prevRid = false;
            continue;
          }
          if (*numP == cap) {
            if (!NSscnWrkGrow(ridAP, cap + 10, BDG_ID_NSscnInqMshRd)) return -3;
            cap += 10;
          }
          NSscnfRidPnt& r = (*ridAP)[(*numP)++];
          std::memcpy(r.pntA, p[i].cpntA, sizeof r.pntA);
          std::memcpy(r.tch1A, p[i].tpntA, sizeof r.tch1A);
          std::memcpy(r.tch2A, p[i].tpntA, sizeof r.tch2A);
          r.id1 = r.id2 = p[i].figId;
          prevRid = true;
        }
        if (NSscnWrkPlyRel(ply, fetched) != 0) return -2;
      }
    }
  }
  return 0;
}

int NSscnInqMshTr(int list, int cur, const double boxA[4], int num, const int numPlA[2],
                  NSscnfTrsPnt* trsA, int* numP, int** listAP) {
  BDG_TRACE(BDG_ID_NSscnInqMshTr, "NSscnInqMshTr");
  *numP = 0;
  *listAP = nullptr;
  int cap = 0;
  auto add = [&](int i) {
    if (*numP == cap) {
      if (!NSscnWrkGrow(listAP, cap + 10, BDG_ID_NSscnInqMshTr)) return false;
      cap += 10;
    }
    (*listAP)[(*numP)++] = i;
    return true;
  };
  const NSscnfTrsPnt& s = trsA[cur];
  if (list != 0 && !add(cur)) return cap == 0 ? -1 : -2;
  const double xmin = boxA[0], xmax = boxA[1], ymin = boxA[2], ymax = boxA[3];
  for (int i = cur + 1; i < num; ++i) {
    NSscnfTrsPnt& c = trsA[i];
    const double x = c.pntA[0], y = c.pntA[1];
    if ((x == xmax && y > ymax) || (x > xmax && y >= ymax) || x >= 2 * xmax - xmin) break;
    if (x < xmin || x > xmax || y < ymin || y > ymax) continue;
    if (c.stX == s.stX) {
      c.flg = s.stY < c.stY && c.stY != numPlA[1] ? 1 : 2;
    } else if (c.stX == numPlA[0]) {
      c.flg = c.stY == numPlA[1] || s.stY >= c.stY ? 2 : 1;
    }
    if (list != 0 && !add(i)) return cap == 0 ? -1 : -2;
  }
  if (*numP < 2) {
    if (*listAP != nullptr) BmFreeArea(*listAP);
    *listAP = nullptr;
    *numP = 0;
    return 1;
  }
  int* l = *listAP;
  NSplbComb(*numP, [&](int a, int b) {
    const NSscnfTrsPnt &p = trsA[l[a]], &q = trsA[l[b]];
    const bool later = q.GdNo < p.GdNo || (q.GdNo == p.GdNo && q.LnNo < p.LnNo) ||
                       (q.GdNo == p.GdNo && q.LnNo == p.LnNo && q.para < p.para);
    if (later) std::swap(l[a], l[b]);
    return later;
  });
  return 0;
}

int NSscnCreRidLn(int numRid, const NSscnfRidPnt* ridA, int* numP, const NSscnfRidPnt* linA[2]) {
  BDG_TRACE(BDG_ID_NSscnCreRidLn, "NSscnCreRidLn");
  *numP = 0;
  if (numRid != 2) return 1;
  linA[0] = &ridA[0];
  linA[1] = &ridA[1];
  *numP = 1;
  return 0;
}

int NSscnCorHlwPt(NSscnfScnSet* scnSetA[2], const NSscnfGidHed* gid, NSscnfTrsPntHed* hed) {
  BDG_TRACE(BDG_ID_NSscnCorHlwPt, "NSscnCorHlwPt");
  const NSscnfCtPnSet* cs = NSscnxCtPnSet;
  const double pitch = cs->pitch;
  const int numPl[2] = {scnSetA[1] != nullptr ? scnSetA[1]->numScnLin : 0,
                        scnSetA[0] != nullptr ? scnSetA[0]->numScnLin : 0};
  NSscnfTrsPnt* t = hed->trsPntSP;
  const int num = hed->trsPos;
  NSplbComb(num, [&](int a, int b) {
    const NSscnfTrsPnt &p = t[a], &q = t[b];
    const bool later = q.stX < p.stX || (q.stX == p.stX && q.stY < p.stY) ||
                       (q.stX == p.stX && q.stY == p.stY && q.edY < p.edY) ||
                       (q.stX == p.stX && q.stY == p.stY && q.edY == p.edY && q.edX < p.edX);
    if (later) std::swap(t[a], t[b]);
    return later;
  });
  if (bdg_trc.snapping()) NSscnDmpTrsPt(num, t, 1);
  for (int i = 0; i < num; ++i) t[i].flg = 0;
  // One cell: its ridge points, its transit points, and the hollow points.
  auto cell = [&](int s, int cx, int cy) -> int {
    if (cx >= numPl[0]) cx = numPl[0] - 1;
    if (cy >= numPl[1]) cy = numPl[1] - 1;
    const double box[4] = {cs->basPosA[0] + cx * pitch, cs->basPosA[0] + (cx + 1) * pitch,
                           cs->basPosA[1] + cy * pitch, cs->basPosA[1] + (cy + 1) * pitch};
    const int cellA[2] = {cx, cy};
    int nr = 0;
    NSscnfRidPnt* rid = nullptr;
    if (const int st = NSscnInqMshRd(box, cellA, scnSetA, &nr, &rid); st != 0)
      return failSts(-6, "Inquire RidPnt", st);
    int nl = 0;
    int* lst = nullptr;
    const int ts = NSscnInqMshTr(nr == 2 ? 1 : 0, s, box, num, numPl, hed->trsPntSP, &nl, &lst);
    if (ts < 0) {
      if (rid != nullptr) BmFreeArea(rid);
      return failSts(-7, "Inquire TrcPnt", ts);
    }
    const NSscnfRidPnt* line[2] = {nullptr, nullptr};
    int nrl = 0;
    NSscnCreRidLn(nr, rid, &nrl, line);
    int st = 0;
    if (nl >= 2 && nrl == 1) {
      const double* ra = line[0]->pntA;
      const double* rb = line[1]->pntA;
      double off[3];
      for (int k = 0; k < 3; ++k)
        off[k] = (line[0]->tch1A[k] + line[0]->tch2A[k] + line[1]->tch1A[k] + line[1]->tch2A[k]) / 4 -
                 (ra[k] + rb[k]) / 2;
      const double rbox[4] = {std::min(ra[0], rb[0]), std::max(ra[0], rb[0]), std::min(ra[1], rb[1]),
                              std::max(ra[1], rb[1])};
      for (int r = 0; r < nl && st == 0;) {
        const int gd = hed->trsPntSP[lst[r]].GdNo;
        int e = r;
        while (e < nl && hed->trsPntSP[lst[e]].GdNo == gd) ++e;
        const int ln0 = hed->trsPntSP[lst[r]].LnNo, ln1 = hed->trsPntSP[lst[e - 1]].LnNo;
        for (int g = 0; g < gid->numGid && st == 0; ++g) {
          for (int k = 0; k < gid->gidA[g].numLin && st == 0; ++k) {
            const NSscnfGidSeg& sg = gid->segA[gid->gidA[g].linIdx + k];
            if (sg.gidNo != gd || sg.linNo < ln0 || sg.linNo > ln1) continue;
            const double* a = gid->pntA[sg.sPntNo];
            const double* b = gid->pntA[sg.ePntNo];
            if (std::max(a[0], b[0]) < rbox[0] || std::min(a[0], b[0]) > rbox[1] ||
                std::max(a[1], b[1]) < rbox[2] || std::min(a[1], b[1]) > rbox[3])
              continue;
            double tp = 0, up = 0;
            if (!crossXY(a, b, ra, rb, &tp, &up)) continue;
            if (hed->trsPos == hed->trsArea) {
              if (!NSscnWrkGrow(&hed->trsPntSP, hed->trsArea + 30, BDG_ID_NSscnCorHlwPt)) {
                st = failSts(-9, "Memory Realloc", 0);
                break;
              }
              hed->trsArea += 30;
            }
            NSscnfTrsPnt& n = hed->trsPntSP[hed->trsPos++];
            std::memset(&n, 0, sizeof n);
            n.Typ = 4;
            n.flg = 2;
            n.shapetyp = 2;
            n.tgtflg = n.pnttyp = 99;
            n.GdNo = gd;
            n.LnNo = sg.linNo;
            n.para = tp;
            n.stX = cx;
            n.edX = cx + 1;
            n.stY = cy;
            n.edY = cy + 1;
            n.ID = line[0]->id1;
            n.plyNo = -1;
            n.plyPara = -1.0;
            n.pntA[0] = a[0] + tp * (b[0] - a[0]);
            n.pntA[1] = a[1] + tp * (b[1] - a[1]);
            n.pntA[2] = ra[2] + up * (rb[2] - ra[2]);
            for (int m = 0; m < 3; ++m) n.pnt2A[m] = n.pntA[m] + off[m];
          }
        }
        r = e;
      }
    }
    if (lst != nullptr && BmFreeArea(lst) != 0 && st == 0) st = failSts(-10, "Memory Free", 0);
    if (rid != nullptr && BmFreeArea(rid) != 0 && st == 0) st = failSts(-12, "Memory Free", 0);
    return st;
  };
  for (int i = 0; i < num; ++i) {
    NSscnfTrsPnt& p = hed->trsPntSP[i];
    if (p.flg == 2) continue;
    const double planeY = cs->basPosA[1] + p.stY * pitch;
    const bool onY = p.stY >= 0 && p.stY <= numPl[1] - 1 && (p.stY == p.edY || p.pntA[1] == planeY);
    int st = 0;
    if (p.flg == 0 && onY) {
      st = cell(i, p.stX, p.stY - 1);
      if (st == 0) st = cell(i, p.stX, p.stY);
    } else {
      st = cell(i, p.stX, p.stY);
    }
    hed->trsPntSP[i].flg = 2;
    if (st != 0) return st;
  }
  for (int i = 0; i < hed->trsPos; ++i) hed->trsPntSP[i].flg = 2;
  return 0;
}
