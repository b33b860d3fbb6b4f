// Near points of non-reaching partition lines on the scan paths: each such
// line is divided into points one scan pitch apart, and every point gets the
// nearest touch point of the scan paths that lie inside the machining area's
// uncut region, with its tool centre, scan line and position.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/md_lines_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

const char kMe[] = "NSkvnSrhNerTh";
constexpr double kNone = 1.0e9;

// One record of the subdivision of a scan polyline segment.
struct SubRec {
  double cntA[3];  // tool centre
  double tchA[3];  // touch point
  double pos;      // position on the polyline
  double dst2;     // squared distance from its touch point to the next record's
  double key;      // order key
};

// The work array of the subdivision, reused for every segment.
struct SubWork {
  SubRec* recSP;
  int cap;
  int num;
};

bool isSearchLine(const NSkvnfMidAr& m) {
  return m.dim != 1 && m.reachFlg != 1 && m.ioflg != 0 && m.nearFlg == 1;
}

void prefix(const char* name, char* out, std::size_t size) {
  std::snprintf(out, size, "<S:%2d/C:%2d %s>", NSkvnxDbgSCCnt[0], NSkvnxDbgSCCnt[1], name);
}

// The scan area of the search (first and last x index, first and last y
// index, relative to the region): the region's scan lines around the boxes
// of the search lines grown by the offset radius, kept within the region.
// Without a region, or when it cannot place the boxes, the area is empty.
int kvnSNTSub00(int debug, const NSkvnfMidGudHd* hdr, const NSkvnfUnCutRegion* ucr,
                std::int32_t* scnArea) {
  BDG_TRACE(BDG_ID_kvnSNTSub00, "kvnSNTSub00");
  static_cast<void>(debug);
  for (int k = 0; k < 4; ++k) scnArea[k] = k % 2 == 0 ? 0 : -1;
  double lo[2] = {kNone, kNone}, hi[2] = {-kNone, -kNone};
  for (int i = 0; i < hdr->numPrt; ++i) {
    const NSkvnfMidAr& m = hdr->prtSP[i];
    if (!isSearchLine(m) || m.bfrshp == nullptr) continue;
    for (int c = 0; c < 2; ++c) {
      if (m.bfrshp->arbox[2 * c] < lo[c]) lo[c] = m.bfrshp->arbox[2 * c];
      if (m.bfrshp->arbox[2 * c + 1] > hi[c]) hi[c] = m.bfrshp->arbox[2 * c + 1];
    }
  }
  if (ucr == nullptr) return 0;
  const double tol = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->tol : 0.0;
  const double p1[3] = {lo[0] - NSkvnxOffRad, lo[1] - NSkvnxOffRad, 0.0};
  const double p2[3] = {hi[0] + NSkvnxOffRad, hi[1] + NSkvnxOffRad, 0.0};
  std::int32_t a1[4], a2[4];
  if (NSkvnGetRefSA(ucr, p1, tol, a1) != 0 || NSkvnGetRefSA(ucr, p2, tol, a2) != 0) return 0;
  const std::int32_t count[2] = {ucr->numScnX, ucr->numScnY};
  for (int d = 0; d < 2; ++d) {
    std::int32_t first = a1[2 * d] < a2[2 * d] ? a1[2 * d] : a2[2 * d];
    std::int32_t last = a1[2 * d + 1] > a2[2 * d + 1] ? a1[2 * d + 1] : a2[2 * d + 1];
    if (first < 0) first = 0;
    if (last >= count[d]) last = count[d] - 1;
    scnArea[2 * d] = first;
    scnArea[2 * d + 1] = last;
  }
  return 0;
}

// The divided points of every search line, one scan pitch apart from its
// first point, into its near-point list. 0; -1 the conversion or memory; -2
// the division.
int kvnSNTSub01(int debug, NSkvnfMidGudHd* hdr, NSkvnfNerLst* lists) {
  BDG_TRACE(BDG_ID_kvnSNTSub01, "kvnSNTSub01");
  char pre[64];
  prefix("kvnSNTSub01", pre, sizeof pre);
  for (int i = 0; i < hdr->numPrt; ++i) {
    const NSkvnfMidAr& m = hdr->prtSP[i];
    if (!isSearchLine(m)) continue;
    NSkvnfDivPnt* div = nullptr;
    int num = 0;
    int st = mch::DivShpLine(m.bfrshp, 1, 1, 0, NSkvnxScnPth, &div, &num);
    if (st == -1) return -1;
    // A line that gives no divided point keeps an empty list.
    NSkvnfNerPnt* rec = nullptr;
    if (st == 0 && num > 0) {
      rec = static_cast<NSkvnfNerPnt*>(BmAllocAry(BDG_ID_kvnSNTSub01, num, sizeof(NSkvnfNerPnt)));
      if (rec == nullptr) st = -1;
    }
    for (int k = 0; rec != nullptr && k < num; ++k) {
      NSkvnfNerPnt& r = rec[k];
      r = NSkvnfNerPnt{};
      r.minDst = kNone;
      std::memcpy(r.divA, div[k].pntS, sizeof r.divA);
      r.areaNo = -1;
    }
    if (st == 0) lists[i] = NSkvnfNerLst{rec, rec != nullptr ? num : 0};
    if (div != nullptr) BmFreeArea(div);
    if (st != 0) return st;
    if (debug != 0) BdgSnpLinF("%s iR=%d divPntNum=%d", pre, i, num);
  }
  return 0;
}

// Order of subdivision records: ascending keys, keys within 1e-6 equal.
int kvnSNTSub06(const SubRec* a, const SubRec* b) {
  BDG_TRACE(BDG_ID_kvnSNTSub06, "kvnSNTSub06");
  if (std::fabs(a->key - b->key) < 1e-6) return 0;
  return a->key < b->key ? -1 : 1;
}

// Subdivides segment l of the polyline points until consecutive touch
// points lie at most one scan pitch apart: a new record sits at the middle
// of the tool centres, its touch point at the offset radius from it towards
// the middle of the two touch points. 0; -1 memory.
int kvnSNTSub04(int debug, const NSplbfPlyLPnt* pnts, int l, SubWork* w) {
  BDG_TRACE(BDG_ID_kvnSNTSub04, "kvnSNTSub04");
  static_cast<void>(debug);
  const double pit2 = NSkvnxScnPth * NSkvnxScnPth;
  SubRec* r = w->recSP;
  for (int e = 0; e < 2; ++e) {
    std::memcpy(r[e].cntA, pnts[l + e].cpntA, sizeof r[e].cntA);
    std::memcpy(r[e].tchA, pnts[l + e].tpntA, sizeof r[e].tchA);
    r[e].pos = l + e;
    r[e].key = e;
    r[e].dst2 = 0.0;
  }
  r[0].dst2 = zqDist2(3, r[0].tchA, r[1].tchA);
  w->num = 2;
  for (;;) {
    int i = 0;
    while (i + 1 < w->num && !(w->recSP[i].dst2 > pit2)) ++i;
    if (i + 1 >= w->num) return 0;
    if (w->num == w->cap) {
      void* g = BmReallocAry(w->recSP, w->cap + 10, sizeof(SubRec));
      if (g == nullptr) return -1;
      w->recSP = static_cast<SubRec*>(g);
      w->cap += 10;
    }
    r = w->recSP;
    SubRec& a = r[i];
    const SubRec& b = r[i + 1];
    SubRec& n = r[w->num];
    double mid[3], dir[3], len = 0.0;
    for (int k = 0; k < 3; ++k) {
      n.cntA[k] = 0.5 * (a.cntA[k] + b.cntA[k]);
      mid[k] = 0.5 * (a.tchA[k] + b.tchA[k]);
      dir[k] = mid[k] - n.cntA[k];
      len += dir[k] * dir[k];
    }
    len = std::sqrt(len);
    for (int k = 0; k < 3; ++k) {
      // Touch points that face each other across the tool centres leave no
      // direction: the middle of the touch points stands for it.
      n.tchA[k] = len > 1e-12 ? n.cntA[k] + NSkvnxOffRad * dir[k] / len : mid[k];
    }
    n.pos = 0.5 * (a.pos + b.pos);
    n.key = i + 0.5;
    a.dst2 = zqDist2(3, a.tchA, n.tchA);
    n.dst2 = zqDist2(3, n.tchA, b.tchA);
    ++w->num;
    if (mch::StableSort(r, w->num, BDG_ID_kvnSNTSub04, kvnSNTSub06) != 0) return -1;
    for (int k = 0; k < w->num; ++k) r[k].key = k;
  }
}

// Takes the subdivision record s for the near point n when its touch point
// lies nearer to n's divided point than anything found so far.
int kvnSNTSub05(NSkvnfNerPnt* n, const SubRec* s, int dir, int pthNo) {
  BDG_TRACE(BDG_ID_kvnSNTSub05, "kvnSNTSub05");
  const double d2 = zqDist2(3, s->tchA, n->divA);
  if (d2 < n->minDst) {
    n->minDst = d2;
    std::memcpy(n->cntA, s->cntA, sizeof n->cntA);
    n->scnDir = dir;
    n->scnNo = pthNo;
    n->pos = s->pos;
  }
  return 0;
}

// The near points of the segments lo .. hi - 1 of one scan polyline.
int searchSegments(int debug, NSkvnfMidGudHd* hdr, NSkvnfNerLst* lists,
                   const NSplbfPlyLPnt* pts, int lo, int hi, const int* at, SubWork* w) {
  for (int l = lo; l < hi; ++l) {
    const double* c0 = pts[l].cpntA;
    const double* c1 = pts[l + 1].cpntA;
    double box[4];
    for (int c = 0; c < 2; ++c) {
      box[2 * c] = (c0[c] < c1[c] ? c0[c] : c1[c]) - NSkvnxOffRad;
      box[2 * c + 1] = (c0[c] > c1[c] ? c0[c] : c1[c]) + NSkvnxOffRad;
    }
    bool done = false;
    for (int m = 0; m < hdr->numPrt; ++m) {
      if (!isSearchLine(hdr->prtSP[m])) continue;
      for (int n = 0; n < lists[m].num; ++n) {
        NSkvnfNerPnt& rec = lists[m].pntSP[n];
        const double* p = rec.divA;
        if (p[0] < box[0] || p[0] > box[1] || p[1] < box[2] || p[1] > box[3]) continue;
        if (debug != 0) {
          BdgSnpLinF("iR=%d jR=%d kR=%d lR=%d mR=%d nR=%d", at[0], at[1], at[2], l, m, n);
          BdgSnpLinF("%lf,%lf,%lf", p[0], p[1], p[2]);
          BdgSnpLinF("%lf,%lf,%lf - %lf,%lf,%lf", c0[0], c0[1], c0[2], c1[0], c1[1], c1[2]);
        }
        if (!done) {
          if (kvnSNTSub04(debug, pts, l, w) != 0) return -5;
          done = true;
        }
        for (int s = 0; s < w->num; ++s) kvnSNTSub05(&rec, &w->recSP[s], at[0], at[3]);
      }
    }
  }
  return 0;
}

// The search over the scan paths of the scan area. 0; -1 memory or a range's
// polyline missing on its scan line; -2 a range whose ends lie on different
// polylines; -3 fetching, -7 releasing points; -5 the subdivision.
int kvnSNTSub03(int debug, NSkvnfMidGudHd* hdr, const NSkvnfUnCutRegion* ucr,
                const std::int32_t* scnArea, NSkvnfNerLst* lists) {
  BDG_TRACE(BDG_ID_kvnSNTSub03, "kvnSNTSub03");
  SubWork w{static_cast<SubRec*>(BmAllocAry(BDG_ID_kvnSNTSub03, 10, sizeof(SubRec))), 10, 0};
  if (w.recSP == nullptr) return -1;
  const bool plyIo = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
  int st = 0;
  for (int d = 0; st == 0 && ucr != nullptr && d < 2; ++d) {
    const NSkvnfUnCutRng* paths = d == 0 ? ucr->xScnSP : ucr->yScnSP;
    const int count = d == 0 ? ucr->numScnX : ucr->numScnY;
    for (int j = scnArea[2 * d]; st == 0 && paths != nullptr && j <= scnArea[2 * d + 1]; ++j) {
      if (j < 0 || j >= count) continue;
      const NSkvnfUnCutRng& scn = paths[j];
      NSscnfScnLin* slin = scn.scnLinSP;
      for (int k = 0; st == 0 && scn.rngSP != nullptr && k < scn.numRng; ++k) {
        const NSkvnfScnRng& rng = scn.rngSP[k];
        const int blk = rng.clpStS.scnBlk;
        if (rng.clpEdS.scnBlk != blk) {
          st = -2;
          break;
        }
        if (slin == nullptr || slin->plyA == nullptr || blk < 0 || blk >= slin->numPly) {
          st = -1;
          break;
        }
        NSscnfScnPlyL* ply = &slin->plyA[blk];
        const int last = ply->NPNT - 1;
        const int from = static_cast<int>(rng.clpStS.par);
        int to = static_cast<int>(rng.clpEdS.par);
        if (to < last) ++to;
        if (from < 0 || from > last || to < 0 || to > last) continue;
        if (ply->PNTP == nullptr && NSplbIofPlGtA(ply) != 0) {
          st = -3;
          break;
        }
        const int at[4] = {d, j, k, scn.scnInf.pthNo};
        st = searchSegments(debug, hdr, lists, ply->PNTP, from, to, at, &w);
        if (plyIo && ply->adr.typno > 0 && ply->PNTP != nullptr) {
          if (BmFreeArea(ply->PNTP) != 0 && st == 0) st = -7;
          ply->PNTP = nullptr;
        }
      }
    }
  }
  BmFreeArea(w.recSP);
  return st;
}

}  // namespace

int mch::DivShpLine(NSkvnfShpAr* shp, int thin, int divType, int num, double width,
                    NSkvnfDivPnt** div, int* cnt) {
  *div = nullptr;
  *cnt = 0;
  NSkvnfPntsLin lin{};
  int st = NSkvnCnvShpDt(5, shp, 0, thin, nullptr, &lin, nullptr, nullptr);
  if (st != 0 || lin.numPnt < 1) {
    st = -1;
  } else {
    double len = 0.0;
    const int last = lin.numPnt - 1;
    if (NSkvnDivPntLN(divType, num, width, &lin, 0, last, lin.pntsSP[0], lin.pntsSP[last], &len,
                      cnt, div) != 0)
      st = -2;
  }
  mch::ClearPntsLin(&lin);
  return st;
}

int NSkvnSrhNerTh(NSkvnfMidGudHd* hdr, NSkvnfDivAreaHd* list, NSkvnfNerLst* lists) {
  BDG_TRACE(BDG_ID_NSkvnSrhNerTh, "NSkvnSrhNerTh");
  const bool dbgOn = NSkvnxDbgOff == 0;
  const int debug = bdg_trc.snapping() ? 1 : 0;
  int st = 0;
  // Without a positive pitch the line cannot be divided nor the segments
  // subdivided: refused as input.
  if (hdr == nullptr || list == nullptr || lists == nullptr || (hdr->numPrt > 0 && hdr->prtSP == nullptr) ||
      !(NSkvnxScnPth > 1e-6)) {
    if (dbgOn) std::printf("\n[%s ERROR] Input Parameter \n", kMe);
    st = -1;
  }
  const NSkvnfUnCutRegion* ucr = st == 0 && hdr->areSP != nullptr ? hdr->areSP->ucrSP : nullptr;
  std::int32_t scnArea[4] = {0, -1, 0, -1};
  if (st == 0) kvnSNTSub00(debug, hdr, ucr, scnArea);
  if (st == 0) {
    const int rc = kvnSNTSub01(debug, hdr, lists);
    if (rc != 0) {
      if (dbgOn) std::printf("\n[%s ERROR] on kvnSNTSub01 status=%d \n", kMe, rc);
      st = -3;
    }
  }
  if (st == 0) {
    const int rc = kvnSNTSub03(debug, hdr, ucr, scnArea, lists);
    if (rc != 0) {
      if (dbgOn) std::printf("\n[%s ERROR] on kvnSNTSub03 status=%d \n", kMe, rc);
      st = -5;
    }
  }
  if (debug != 0) BdgSnpLinF("<%s> Return Status = %d", kMe, st);
  return st == 0 ? 0 : BdgFail(st);
}
