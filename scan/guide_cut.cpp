// Guide lines cut by loop lines: the guide-line header is cleaned of
// vanishing segments, each guide line is cut where it crosses the loops
// that bound the machining region, and the header is rebuilt from the
// stretches inside.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "scan/guide_internal.h"
#include "scan/nsscn.h"
#include "scan/scan_work_internal.h"
#include "store/nsplb.h"

namespace {

using Pnt2 = double[2];
using WorkSeg = std::int32_t[4];  // stretch, segment in stretch, start, end

double sq(double v) { return v * v; }

// Number of points the segments of the header refer to.
int pointCount(const NSscnfGidHed* h) {
  int n = 0;
  for (int g = 0; g < h->numGid; ++g) {
    const NSscnfGidLin& l = h->gidA[g];
    for (int s = 0; s < l.numLin; ++s) {
      const NSscnfGidSeg& e = h->segA[l.linIdx + s];
      n = std::max(n, std::max(e.sPntNo, e.ePntNo) + 1);
    }
  }
  return n;
}

// A crossing of the current guide segment with a loop edge.
struct Crossing {
  double x, y;
  double dist;  // from the segment's start
  int io;       // 1 the guide enters the region, 2 it leaves
  int pnt;      // index in the header's point array
};

// The stretches of one guide line while they are cut.
struct Cutter {
  NSscnfGidHed* gid;
  int* pntAreaP;
  int* numPntP;
  std::int32_t* flg = nullptr;
  int flgCap = 0;
  WorkSeg* seg = nullptr;
  int segCap = 0;
  int numSeg = 0;
  int strNo = 0;
  int segInStr = 0;
  bool inside = false;
  int lastS = -1, lastE = -1;  // the work segment added last

  int addSeg(int s, int e) {
    if (numSeg > 0 && lastS == s && lastE == e && seg[numSeg - 1][0] == strNo) return 0;
    if (numSeg == segCap) {
      if (!NSscnWrkGrow(&seg, segCap + 10, BDG_ID_NSscnCutCrvLp)) return BdgFailLine("NSscnCutCrvLp", -7, "Memory Realloc");
      segCap += 10;
    }
    if (!ensureFlag()) return BdgFailLine("NSscnCutCrvLp", -9, "Memory Realloc");
    WorkSeg& w = seg[numSeg++];
    w[0] = strNo;
    w[1] = segInStr++;
    w[2] = s;
    w[3] = e;
    lastS = s;
    lastE = e;
    return 0;
  }
  bool ensureFlag() {
    if (strNo < flgCap) return true;
    const int cap = flgCap + 10;
    if (!NSscnWrkGrow(&flg, cap, BDG_ID_NSscnCutCrvLp)) return false;
    std::memset(flg + flgCap, 0, 10 * sizeof(std::int32_t));
    flgCap = cap;
    return true;
  }
  // The stretch ends on a loop line.
  void endStretch() {
    flg[strNo] = flg[strNo] == 1 || flg[strNo] == 2 ? 1 : 3;
    advance();
    inside = false;
  }
  void advance() {
    ++strNo;
    segInStr = 0;
  }
  int addPoint(double x, double y) {
    if (*numPntP == *pntAreaP) {
      if (!NSscnWrkGrow(&gid->pntA, *pntAreaP + 10, BDG_ID_NSscnCutCrvLp)) return -1;
      *pntAreaP += 10;
    }
    gid->pntA[*numPntP][0] = x;
    gid->pntA[*numPntP][1] = y;
    return (*numPntP)++;
  }
};

}  // namespace

int NSscnDelGidPt(NSscnfGidHed* gid, double tol) {
  BDG_TRACE(BDG_ID_NSscnDelGidPt, "NSscnDelGidPt");
  const bool snap = bdg_trc.snapping();
  if (gid == nullptr) {
    BdgErrSts(-1);
    std::printf("NSscnDelGidPt ERROR(%d): guidHedSP = NULL\n", -1);
    return -1;
  }
  if (gid->numGid == 0) {
    BdgErrSts(-2);
    std::printf("NSscnDelGidPt ERROR(%d): numGid = 0\n", -2);
    return -2;
  }
  if (snap) BdgSnpLinF("guidHedSP->numGid = %d", gid->numGid);
  int totSeg = 0;
  for (int g = 0; g < gid->numGid; ++g) totSeg += gid->gidA[g].numLin;
  // The cleaned lines are built aside, then take the header's place.
  // Released on every way out; the points are handed to the header.
  BmAreaSet work(BDG_ID_NSscnDelGidPt);
  auto* lin = work.Take<NSscnfGidLin>(std::max(gid->numGid, 1));
  auto* seg = work.Take<NSscnfGidSeg>(std::max(totSeg, 1));
  auto* pnt = work.Take<Pnt2>(std::max(totSeg + gid->numGid, 1));
  if (lin == nullptr || seg == nullptr || pnt == nullptr)
    return BdgFailLine("NSscnDelGidPt", -6, "Memory Alloc");
  int nLin = 0, nSeg = 0, nPnt = 0;
  const double tol2 = tol * tol;
  for (int g = 0; g < gid->numGid; ++g) {
    const NSscnfGidLin& l = gid->gidA[g];
    if (l.numLin <= 0) continue;
    const int firstPnt = nPnt, firstSeg = nSeg;
    const double* cur = gid->pntA[gid->segA[l.linIdx].sPntNo];
    pnt[nPnt][0] = cur[0];
    pnt[nPnt][1] = cur[1];
    ++nPnt;
    for (int s = 0; s < l.numLin; ++s) {
      const double* e = gid->pntA[gid->segA[l.linIdx + s].ePntNo];
      const double d2 = sq(e[0] - cur[0]) + sq(e[1] - cur[1]);
      if (snap) {
        BdgSnpLinF("%f %f - %f %f", cur[0], cur[1], e[0], e[1]);
        BdgSnpLinF("dist = %.33f", std::sqrt(d2));
      }
      if (d2 < tol2) {
        // The last segment vanishes: the last kept one takes its end.
        if (s == l.numLin - 1 && nSeg > firstSeg) {
          pnt[nPnt - 1][0] = e[0];
          pnt[nPnt - 1][1] = e[1];
        }
        continue;
      }
      pnt[nPnt][0] = e[0];
      pnt[nPnt][1] = e[1];
      seg[nSeg] = {nLin, nSeg - firstSeg, nPnt - 1, nPnt};
      ++nPnt;
      ++nSeg;
      cur = e;
    }
    if (nSeg == firstSeg) {
      nPnt = firstPnt;
      continue;
    }
    lin[nLin] = l;
    lin[nLin].numLin = nSeg - firstSeg;
    lin[nLin].linIdx = firstSeg;
    ++nLin;
  }
  if (nLin == 0) {
    work.Release();
    gid->numGid = 0;
    void** arrays[3] = {reinterpret_cast<void**>(&gid->gidA), reinterpret_cast<void**>(&gid->segA),
                        reinterpret_cast<void**>(&gid->pntA)};
    for (int k = 0; k < 3; ++k) {
      if (*arrays[k] != nullptr && BmFreeArea(*arrays[k]) != 0) {
        BdgErrSts(-3 - k);
        std::printf("NSscnDelGidPt ERROR(%d): Memory Free\n", -3 - k);
        return -3 - k;
      }
      *arrays[k] = nullptr;
    }
    return 1;
  }
  // The new lines never outnumber the old ones, nor the segments; the
  // points take a new array.
  std::memcpy(gid->gidA, lin, static_cast<std::size_t>(nLin) * sizeof *lin);
  std::memcpy(gid->segA, seg, static_cast<std::size_t>(nSeg) * sizeof *seg);
  work.Free(lin);
  work.Free(seg);
  gid->numGid = nLin;
  if (gid->pntA != nullptr && BmFreeArea(gid->pntA) != 0) {
    BdgErrSts(-5);
    std::printf("NSscnDelGidPt ERROR(%d): Memory Free\n", -5);
    return -5;
  }
  gid->pntA = work.Give(pnt);
  if (snap) NSscnDmpGidHd(gid);
  return 0;
}

int NSscnCutCrvLp(int gidNo, const NSscnfLopHed* lop, NSscnfGidHed* gid, int* pntAreaP,
                  std::int32_t** crsFlgAP, std::int32_t (**segAP)[4], int* numSegP,
                  int* numStrP, int* numPntP) {
  BDG_TRACE(BDG_ID_NSscnCutCrvLp, "NSscnCutCrvLp");
  const bool snap = bdg_trc.snapping();
  const NSscnfGidLin& l = gid->gidA[gidNo];
  Cutter c{gid, pntAreaP, numPntP};
  auto release = [&] {
    if (c.seg != nullptr) BmFreeArea(c.seg);
    if (c.flg != nullptr) BmFreeArea(c.flg);
  };
  c.segCap = std::max(l.numLin, 1);
  c.seg = NSscnWrkAlloc<WorkSeg>(BDG_ID_NSscnCutCrvLp, c.segCap);
  if (c.seg == nullptr) return BdgFailLine("NSscnCutCrvLp", -1, "Memory Alloc");
  if (!c.ensureFlag()) {
    release();
    return BdgFailLine("NSscnCutCrvLp", -1, "Memory Alloc");
  }
  // Inside flag of the first point.
  {
    const double* p0 = gid->pntA[gid->segA[l.linIdx].sPntNo];
    const double chk[3] = {p0[0], p0[1], 0.0};
    for (int k = 0; k < lop->numLop && !c.inside; ++k) {
      int io = 0;
      if (NSscnChkInOut(chk, lop, k, &io) == 0 && io == 1) c.inside = true;
    }
  }
  int crsCap = 10;
  auto* crs = NSscnWrkAlloc<Crossing>(BDG_ID_NSscnCutCrvLp, crsCap);
  if (crs == nullptr) {
    release();
    return BdgFailLine("NSscnCutCrvLp", -5, "Memory Alloc");
  }
  auto fail = [&](int st, const char* cause) {
    BmFreeArea(crs);
    release();
    return BdgFailLine("NSscnCutCrvLp", st, cause);
  };
  for (int s = 0; s < l.numLin; ++s) {
    const NSscnfGidSeg& e = gid->segA[l.linIdx + s];
    const bool lastSeg = s == l.numLin - 1;
    const int sIdx = e.sPntNo, eIdx = e.ePntNo;
    int nc = 0;
    for (int k = 0; k < lop->numLop; ++k) {
      const NSscnfLopLin& ll = lop->lopA[k];
      if (ll.numPnt <= 2) continue;
      auto lp = [&](int i) { return lop->endA[lop->ordA[ll.ordIdx + i]].pntSP->cpntA; };
      for (int i = 0; i < ll.numPnt; ++i) {
        const double* a = lp(i);
        const double* b = lp((i + 1) % ll.numPnt);
        // The guide's points are copied: the array may move below.
        const double sp[2] = {gid->pntA[sIdx][0], gid->pntA[sIdx][1]};
        const double ep[2] = {gid->pntA[eIdx][0], gid->pntA[eIdx][1]};
        std::int32_t st1[2], st2[2];
        double par1[2], par2[2], uv[2][2];
        const int m = NSplbMrgCrsLN(a, b, sp, ep, 1e-16, st1, par1, st2, par2, uv);
        if (m < 0) {
          BmFreeArea(crs);
          release();
          BdgErrSts(-2);
          std::printf("\n### NSscnCutCrvLp ERROR(%d): NSplbMrgCrsLN ERROR(%d)\n", -2, m);
          return -2;
        }
        if (snap && m > 0)
          BdgSnpLinF("stat1A:%d,%d stat2A:%d,%d par1A:%f,%f par2A:%f,%f", st1[0], st1[1], st2[0],
                     st2[1], par1[0], par1[1], par2[0], par2[1]);
        const bool proper = m >= 1 && st1[0] == 0 && st2[0] == 0;
        const bool single = m == 1 && st1[0] != 2 && (st2[0] != 2 || lastSeg);
        if (!proper && !single) continue;
        const double* from = st1[0] == 1 ? lp((i + ll.numPnt - 1) % ll.numPnt) : a;
        int io = 0;
        if (NSscnChkCrPIO(uv[0], from, b, sp, ep, &io) == 1) continue;
        if (snap) BdgSnpLinF("xPntA:(%f,%f)", uv[0][0], uv[0][1]);
        const int idx = c.addPoint(uv[0][0], uv[0][1]);
        if (idx < 0) return fail(-4, "Memory Realloc");
        if (nc == crsCap) {
          if (!NSscnWrkGrow(&crs, crsCap + 10, BDG_ID_NSscnCutCrvLp)) return fail(-6, "Memory Realloc");
          crsCap += 10;
        }
        crs[nc++] = {uv[0][0], uv[0][1], std::hypot(uv[0][0] - sp[0], uv[0][1] - sp[1]), io, idx};
      }
    }
    if (nc == 0) {
      if (c.inside) {
        if (const int r = c.addSeg(sIdx, eIdx); r != 0) {
          BmFreeArea(crs);
          return r;
        }
        if (lastSeg) c.advance();
      }
      continue;
    }
    // Exchange sort by the distance from the segment's start.
    for (int i = 0; i < nc; ++i)
      for (int j = i + 1; j < nc; ++j)
        if (crs[j].dist < crs[i].dist) std::swap(crs[i], crs[j]);
    for (int k = 0; k < nc; ++k) {
      if (snap) BdgSnpLinF("i= %d,ioFlg = %d,pos = %d,dist = %f", k, crs[k].io, crs[k].pnt, crs[k].dist);
      int r = 0;
      if (c.inside) {
        if (k == 0 && crs[0].dist > 0.0) r = c.addSeg(sIdx, crs[0].pnt);
        if (k > 0) r = c.addSeg(crs[k - 1].pnt, crs[k].pnt);
        if (r == 0 && crs[k].io == 2) c.endStretch();
      }
      if (crs[k].io == 1) {
        c.inside = true;
        if (!c.ensureFlag()) r = BdgFailLine("NSscnCutCrvLp", -9, "Memory Realloc");
        else c.flg[c.strNo] = 2;
      }
      if (r == 0 && c.inside) {
        if (k == nc - 1) {
          r = c.addSeg(crs[k].pnt, eIdx);
          if (r == 0 && lastSeg) c.advance();
        } else {
          r = c.addSeg(crs[k].pnt, crs[k + 1].pnt);
          if (r == 0 && crs[k + 1].io == 2) c.endStretch();
        }
      }
      if (r != 0) {
        BmFreeArea(crs);
        release();
        return r;
      }
    }
  }
  BmFreeArea(crs);
  if (snap) {
    for (int i = 0; i < c.numSeg; ++i)
      BdgSnpLinF("crvNo:%d linNo:%d sPntPos:%d ePntPos:%d", c.seg[i][0], c.seg[i][1], c.seg[i][2],
                 c.seg[i][3]);
  }
  *crsFlgAP = c.flg;
  *segAP = c.seg;
  *numSegP = c.numSeg;
  *numStrP = c.strNo;
  return 0;
}

int NSscnCutGidLp(NSscnfGidHed** gidP, const NSscnfLopHed* lop) {
  BDG_TRACE(BDG_ID_NSscnCutGidLp, "NSscnCutGidLp");
  const bool snap = bdg_trc.snapping();
  NSscnfGidHed* gid = gidP != nullptr ? *gidP : nullptr;
  if (gid == nullptr || lop == nullptr || gid->numGid == 0) return 1;
  // Nothing left: the header goes, and the caller's reference with it.
  auto freeHeader = [&]() {
    if (gid->pntA != nullptr) BmFreeArea(gid->pntA);
    gid->pntA = nullptr;
    *gidP = nullptr;
    if (BmFreeArea(gid) != 0) return BdgFailLine("NSscnCutGidLp", -11, "Memory Free");
    return 1;
  };
  const int del = NSscnDelGidPt(gid, 1e-16);
  if (del < 0) {
    BdgErrSts(-12);
    std::printf("\n### NSscnCutGidLp ERROR(%d): NSscnDelGidPt(%d) ERROR\n", -12, del);
    return -12;
  }
  if (del == 1) {
    gid->numGid = 0;
    return freeHeader();
  }
  if (snap) NSscnDmpGidHd(gid);
  int totSeg = 0;
  for (int g = 0; g < gid->numGid; ++g) totSeg += gid->gidA[g].numLin;
  int linCap = gid->numGid, segCap = totSeg;
  auto* lin = NSscnWrkAlloc<NSscnfGidLin>(BDG_ID_NSscnCutGidLp, linCap);
  if (lin == nullptr) return BdgFailLine("NSscnCutGidLp", -1, "Memory Alloc");
  auto* seg = NSscnWrkAlloc<NSscnfGidSeg>(BDG_ID_NSscnCutGidLp, segCap);
  if (seg == nullptr) {
    BmFreeArea(lin);
    return BdgFailLine("NSscnCutGidLp", -2, "Memory Alloc");
  }
  int nLin = 0, nSeg = 0, withStr = 0;
  int numPnt = pointCount(gid), pntArea = numPnt;
  for (int g = 0; g < gid->numGid; ++g) {
    std::int32_t* flg = nullptr;
    std::int32_t(*ws)[4] = nullptr;
    int nws = 0, nstr = 0;
    if (NSscnCutCrvLp(g, lop, gid, &pntArea, &flg, &ws, &nws, &nstr, &numPnt) != 0) {
      BmFreeArea(lin);
      BmFreeArea(seg);
      return BdgFailLine("NSscnCutGidLp", -3, "NSscnCutCrvLp ERROR");
    }
    if (nstr > 0 && nws > 0) {
      for (int t = 0; t < nstr; ++t) {
        int first = -1, cnt = 0;
        for (int i = 0; i < nws; ++i) {
          if (ws[i][0] != t) continue;
          if (first < 0) first = i;
          ++cnt;
        }
        if (cnt == 0) continue;
        if (nLin == linCap) {
          if (!NSscnWrkGrow(&lin, linCap + 10, BDG_ID_NSscnCutCrvLp)) {
            BmFreeArea(lin);
            BmFreeArea(seg);
            return BdgFailLine("NSscnCutGidLp", -5, "Memory Realloc");
          }
          linCap += 10;
        }
        NSscnfGidLin& nl = lin[nLin++];
        nl = NSscnfGidLin{};
        nl.numLin = cnt;
        nl.linIdx = nSeg + first;
        nl.crsPntFlg = flg[t];
        nl.boxA[0] = nl.boxA[2] = 1.0e9;
        nl.boxA[1] = nl.boxA[3] = -1.0e9;
        for (int i = first; i < first + cnt; ++i) {
          for (int k = 2; k < 4; ++k) {
            const double* p = gid->pntA[ws[i][k]];
            nl.boxA[0] = std::min(nl.boxA[0], p[0]);
            nl.boxA[1] = std::max(nl.boxA[1], p[0]);
            nl.boxA[2] = std::min(nl.boxA[2], p[1]);
            nl.boxA[3] = std::max(nl.boxA[3], p[1]);
          }
        }
      }
      for (int i = 0; i < nws; ++i) {
        if (nSeg == segCap) {
          if (!NSscnWrkGrow(&seg, segCap + 10, BDG_ID_NSscnCutCrvLp)) {
            BmFreeArea(lin);
            BmFreeArea(seg);
            return BdgFailLine("NSscnCutGidLp", -6, "Memory Realloc");
          }
          segCap += 10;
        }
        seg[nSeg++] = {withStr, i, ws[i][2], ws[i][3]};
      }
      ++withStr;
    }
    if (ws != nullptr && BmFreeArea(ws) != 0) return BdgFailLine("NSscnCutGidLp", -7, "Memory Free");
    if (flg != nullptr && BmFreeArea(flg) != 0) return BdgFailLine("NSscnCutGidLp", -8, "Memory Free");
  }
  if (BmFreeArea(gid->gidA) != 0) return BdgFailLine("NSscnCutGidLp", -9, "Memory Free");
  gid->gidA = nullptr;
  if (BmFreeArea(gid->segA) != 0) return BdgFailLine("NSscnCutGidLp", -10, "Memory Free");
  gid->segA = nullptr;
  if (nLin == 0) {
    BmFreeArea(lin);
    BmFreeArea(seg);
    gid->numGid = 0;
    return freeHeader();
  }
  gid->gidA = lin;
  gid->segA = seg;
  gid->numGid = nLin;
  gid->boxA[0] = gid->boxA[2] = 1.0e9;
  gid->boxA[1] = gid->boxA[3] = -1.0e9;
  for (int g = 0; g < nLin; ++g) {
    gid->boxA[0] = std::min(gid->boxA[0], lin[g].boxA[0]);
    gid->boxA[1] = std::max(gid->boxA[1], lin[g].boxA[1]);
    gid->boxA[2] = std::min(gid->boxA[2], lin[g].boxA[2]);
    gid->boxA[3] = std::max(gid->boxA[3], lin[g].boxA[3]);
  }
  if (snap) NSscnDmpGidHd(gid);
  return 0;
}

int NSscnDmpGidHd(const NSscnfGidHed* gid) {
  BDG_TRACE(BDG_ID_NSscnDmpGidHd, "NSscnDmpGidHd");
  if (gid == nullptr || !BdgCallerSnaps()) return 0;
  BdgSnpLin("----------- ガイド線ヘッダ情報 ----------------------\n");
  BdgSnpLinF("ガイド線本数：%d", gid->numGid);
  BdgSnpLinF("ガイド線群MIN/MAX：%f %f %f %f", gid->boxA[0], gid->boxA[2], gid->boxA[1], gid->boxA[3]);
  for (int g = 0; g < gid->numGid; ++g) {
    const NSscnfGidLin& l = gid->gidA[g];
    BdgSnpLinF("＜第%d番目のガイド線＞", g + 1);
    BdgSnpLinF("  折れ線数：%d", l.numLin);
    BdgSnpLinF("  線分情報IDX：%d", l.linIdx);
    BdgSnpLinF("  交点フラグ：%d", l.crsPntFlg);
    BdgSnpLinF("  １ガイド線MIN/MAX：%f %f %f %f", l.boxA[0], l.boxA[2], l.boxA[1], l.boxA[3]);
    for (int s = 0; s < l.numLin; ++s) {
      const NSscnfGidSeg& e = gid->segA[l.linIdx + s];
      BdgSnpLinF("    ガイド線内線分番号：%d", e.linNo);
      BdgSnpLinF("    ガイド線番号：%d", e.gidNo);
      BdgSnpLinF("    始点情報IDX：%d", e.sPntNo);
      BdgSnpLinF("    終点情報IDX：%d", e.ePntNo);
      BdgSnpLinF("    始点：%.16f %.16f", gid->pntA[e.sPntNo][0], gid->pntA[e.sPntNo][1]);
      BdgSnpLinF("    終点：%.16f %.16f", gid->pntA[e.ePntNo][0], gid->pntA[e.ePntNo][1]);
    }
  }
  return 0;
}

int NSscnDmpLopHd(const NSscnfLopHed* lop, int level) {
  BDG_TRACE(BDG_ID_NSscnDmpLopHd, "NSscnDmpLopHd");
  if (lop == nullptr || !BdgCallerSnaps()) return 0;
  BdgSnpLin("<<<<<<<<<ループ線情報ヘッダ部>>>>>>>>>>>");
  BdgSnpLinF("ループ線数                   :%d", lop->numLop);
  BdgSnpLinF("ループ線情報                 :" BDG_ADR, BdgAdr(lop->lopA));
  BdgSnpLinF("ループ線点順序情報           :" BDG_ADR, BdgAdr(lop->ordA));
  BdgSnpLinF("ループ線点順序情報確保数     :%d", lop->ordArea);
  BdgSnpLinF("ループ線点順序情報入力位置   :%d", lop->ordPos);
  BdgSnpLinF("端点情報                     :" BDG_ADR, BdgAdr(lop->endA));
  BdgSnpLinF("外周要素データ数             :%d", lop->numOut);
  BdgSnpLinF("外周要素データ情報           :" BDG_ADR, BdgAdr(lop->outA));
  if (level <= 0) return 0;
  BdgSnpLin("\n<<<<<<<<<１ループ線情報>>>>>>>>>>>");
  for (int k = 0; k < lop->numLop; ++k) {
    BdgSnpLinF("[%d]ループ線", k);
    BdgSnpLinF("点（折れ線）数               :%d", lop->lopA[k].numPnt);
    BdgSnpLinF("ループ線点順序情報ＩＤＸ     :%d", lop->lopA[k].ordIdx);
  }
  if (level <= 1) return 0;
  BdgSnpLin("\n<<<<<<<<<端点情報>>>>>>>>>>>");
  for (int k = 0; k < lop->numLop; ++k) {
    BdgSnpLin("\n$$%% PLY START");
    for (int i = 0; i < lop->lopA[k].numPnt; ++i) {
      const int idx = lop->ordA[lop->lopA[k].ordIdx + i];
      const double* c = lop->endA[idx].pntSP->cpntA;
      BdgSnpLinF("C %18.10lf %18.10lf %18.10lf  idx=%d", c[0], c[1], c[2], idx);
    }
    BdgSnpLin("$$%% PLY END\n");
  }
  return 0;
}
