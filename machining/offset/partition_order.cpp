// Ordering of the partition lines of the MD mode around the first guide
// line, and the two walks that follow it: run 0 offsets every divided part
// and hands its outline to the lines that bound it, run 1 makes one divided
// area per bounding line.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/md_stage_steps_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"

namespace {

constexpr const char* kMe = "NSkvnSrtPrtLn";
constexpr double kParEq = 1e-6;

bool DbgOn() { return NSkvnxDbgOff == 0; }

// The arcs of the outline on either side of the first guide line, and the
// flags of one ordering.
struct Order {
  int sortFlg = 0;
  int areabndNo = 0;
  int fstdirFlg = 0;
  int rangeFlg = 0;
  double rangeAA[2][2] = {{0, 0}, {0, 0}};
};

// Three-way key of the sort: reachFlg and side larger first, then srhpar[0]
// ascending (dir 1) or descending (dir -1), equal within 1e-6.
int CmpLines(const NSkvnfMidAr* a, const NSkvnfMidAr* b, int dir) {
  if (a->reachFlg != b->reachFlg) return a->reachFlg > b->reachFlg ? -1 : 1;
  if (a->side != b->side) return a->side > b->side ? -1 : 1;
  const double d = a->srhpar[0] - b->srhpar[0];
  if (std::fabs(d) < kParEq) return 0;
  return (d < 0.0 ? -1 : 1) * dir;
}
int kvnSPLCmp00(const NSkvnfMidAr* a, const NSkvnfMidAr* b) {
  BDG_TRACE(BDG_ID_kvnSPLCmp00, "kvnSPLCmp00");
  return CmpLines(a, b, 1);
}
int kvnSPLCmp01(const NSkvnfMidAr* a, const NSkvnfMidAr* b) {
  BDG_TRACE(BDG_ID_kvnSPLCmp01, "kvnSPLCmp01");
  return CmpLines(a, b, -1);
}

// The arc other than the first guide line's own, as the line at areabndNo
// carries it in the second pass of both walks.
void OtherArc(const Order& o, NSkvnfMidAr* l) {
  const double* arc = o.rangeAA[o.rangeFlg == 1 ? 0 : 1];
  const bool highFirst = (o.rangeFlg == 1) == (o.fstdirFlg != 0);
  l->srhpar[0] = highFirst ? arc[1] : arc[0];
  l->srhpar[1] = highFirst ? arc[0] : arc[1];
}

void ClearNext(NSkvnfMidGudHd* hdr) {
  for (int i = 0; i < hdr->numPrt; ++i) hdr->prtSP[i].nxtId = -1;
}

// Links into a chain, from base line basNo in direction dirFlg (1 higher
// indices), the outermost lines between the base line's two ends. Always 0.
int kvnSPLSub02(int dbg, int mode, NSkvnfMidGudHd* hdr, int sortFlg, int basNo, int dirFlg,
                int* crsP) {
  BDG_TRACE(BDG_ID_kvnSPLSub02, "kvnSPLSub02");
  *crsP = 0;
  NSkvnfMidAr* p = hdr->prtSP;
  const double basPar = p[basNo].srhpar[1];
  double cur = p[basNo].srhpar[0];
  int last = basNo;
  const int step = dirFlg == 1 ? 1 : -1;
  const bool ascending = (sortFlg == 0) == (dirFlg == 1);
  for (int i = basNo + step; i >= 0 && i < hdr->numPrt; i += step) {
    NSkvnfMidAr& l = p[i];
    if (l.type == 5 || l.ioflg == 0 || l.reachFlg == 0) continue;
    if (ascending) {
      if (l.srhpar[0] > basPar) break;
      if (!(l.srhpar[0] > cur)) continue;
    } else {
      if (l.srhpar[0] < basPar) break;
      if (!(l.srhpar[1] < cur)) continue;
    }
    if (l.crsFlg == 1) {
      *crsP = 1;
      continue;
    }
    p[last].nxtId = i;
    l.basLinId = basNo;
    l.broNo = 0;
    last = i;
    cur = l.srhpar[1];
  }
  if (dbg != 0 && bdg_trc.snapping()) {
    BdgSnpLinF("<kvnSPLSub02> mode=%d basNo=%d dirFlg=%d crsFlg=%d", mode, basNo, dirFlg, *crsP);
    for (int i = basNo; i >= 0; i = p[i].nxtId) BdgSnpLinF("<kvnSPLSub02>   line %d", i);
  }
  return 0;
}

// Releases what an offset left in the work area and empties it: -6 / -7 the
// input shapes / their array, -8 the offset shapes or their array, -9 the
// region arrays.
int FreeWork(NSkvnfArea* w) {
  int st = 0;
  for (int k = 0; w->arshpSP != nullptr && k < w->numshp; ++k) {
    if (NSkvnFreShpAr(&w->arshpSP[k]) != 0 && st == 0) st = -6;
  }
  if (w->arshpSP != nullptr && BmFreeArea(w->arshpSP) != 0 && st == 0) st = -7;
  for (int k = 0; w->wkshpSP != nullptr && k < w->numshp; ++k) {
    if (NSkvnFreShpAr(&w->wkshpSP[k]) != 0 && st == 0) st = -8;
  }
  if (w->wkshpSP != nullptr && BmFreeArea(w->wkshpSP) != 0 && st == 0) st = -8;
  if (NSkvnFreRgnAr(w) != 0 && st == 0) st = -9;
  std::memset(w, 0, sizeof *w);
  return st;
}

// The first line from areabndNo in direction step that run 0 still has to
// offset (a guide line while gud), or -1.
int NextPart(const NSkvnfMidGudHd* hdr, int from, int step, bool gud) {
  for (int i = from; i >= 0 && i < hdr->numPrt; i += step) {
    const NSkvnfMidAr& l = hdr->prtSP[i];
    if (l.dim == 1 || l.chkFlg == 1 || l.reachFlg == 0 || l.ioflg == 0) continue;
    if (gud && l.type != 2) continue;
    return i;
  }
  return -1;
}

// Offsets the part of line idx: with its chain and without, walking dir and
// then the other way. 0 with the work area holding the offset; 1 no attempt
// could offset it; -1 to -3 as kvnSPLSub00.
int OffsetPart(int dbg, NSkvnfMidGudHd* hdr, const Order& o, int idx, int dir, NSkvnfArea* w,
               NSkvnfUnCutRegion** ucrP) {
  const int tries[4][2] = {{dir, 1}, {dir, 0}, {1 - dir, 1}, {1 - dir, 0}};
  for (const auto& t : tries) {
    ClearNext(hdr);
    int crs = 0;
    if (t[1] == 1 && hdr->prtSP[idx].crsFlg == 0 &&
        kvnSPLSub02(dbg, 0, hdr, o.sortFlg, idx, t[0], &crs) != 0) {
      return -1;
    }
    if (FreeWork(w) != 0) return -2;
    hdr->curEle = idx;
    if (NSkvnSetOffAr(0, hdr, 2, idx, w) != 0) return -2;
    *ucrP = nullptr;
    const int st = NSkvnOffAre(w, ucrP, hdr, nullptr);
    if (st == 0) return 0;
    if (st != 1 && st != 2) return -3;
  }
  return 1;
}

// Run 0: offsets every divided part, side 1 from areabndNo upwards, then
// side 2 downwards, guide lines first. 0; -1 chain; -2 rebuild; -3 offset;
// -4 clipping; -5 a part that cannot be offset; -6 to -9 releases.
int kvnSPLSub00(int dbg, NSkvnfMidGudHd* hdr, const Order& o) {
  BDG_TRACE(BDG_ID_kvnSPLSub00, "kvnSPLSub00");
  NSkvnfArea w;
  std::memset(&w, 0, sizeof w);
  int st = 0;
  for (int pass = 0; pass < 2 && st == 0; ++pass) {
    if (pass == 1 && o.areabndNo < hdr->numPrt) OtherArc(o, &hdr->prtSP[o.areabndNo]);
    const int step = pass == 0 ? 1 : -1;
    bool gud = true;
    while (st == 0) {
      const int idx = NextPart(hdr, o.areabndNo, step, gud);
      if (idx < 0) {
        if (!gud) break;
        gud = false;
        continue;
      }
      NSkvnfUnCutRegion* ucr = nullptr;
      const int r = OffsetPart(dbg, hdr, o, idx, pass == 0 ? 1 : 0, &w, &ucr);
      if (r < 0) {
        st = r;
        break;
      }
      if (r == 1) {
        double a[3], b[3];
        mdstage::ShapeEnds(hdr->prtSP[idx].bfrshp, a, b);
        std::printf("\n[%s ERROR] This Line could not offset\n", kMe);
        std::printf("[%s ERROR] Start Point %lf,%lf,%lf\n", kMe, a[0], a[1], a[2]);
        std::printf("[%s ERROR] End Point %lf,%lf,%lf\n", kMe, b[0], b[1], b[2]);
        st = -5;
        break;
      }
      if (dbg != 0 && w.wkshpSP != nullptr) {
        char suffix[24], nam[64];
        std::snprintf(suffix, sizeof suffix, "O%d", idx);
        if (NSkvnDbgFlNam("lop", 9, suffix, nam, sizeof nam) == 0) {
          (void)NSkvnPutPntFL(&w.wkshpSP[0], 10, nam);
        }
      }
      if (NSkvnClpOfPrt(hdr, w.wkshpSP, idx) != 0) {
        st = -4;
        break;
      }
      // The lines of one part share its uncut region list.
      int i = idx;
      for (int k = 0; k < hdr->numPrt && i >= 0 && i < hdr->numPrt; ++k) {
        hdr->prtSP[i].chkFlg = 1;
        hdr->prtSP[i].ucrSP = ucr;
        i = hdr->prtSP[i].nxtId;
      }
    }
  }
  const int fr = FreeWork(&w);
  return st != 0 ? st : fr;
}

// Run 1: one divided area per line that bounds a part, side 1 from
// areabndNo upwards, then side 2 downwards. 0, or -1 a chain failed.
int kvnSPLSub01(int dbg, NSkvnfMidGudHd* hdr, const Order& o, NSkvnfDivAreaHd* list) {
  BDG_TRACE(BDG_ID_kvnSPLSub01, "kvnSPLSub01");
  for (int pass = 0; pass < 2; ++pass) {
    if (o.areabndNo < hdr->numPrt) {
      hdr->prtSP[o.areabndNo].chkFlg = 0;
      if (pass == 1) OtherArc(o, &hdr->prtSP[o.areabndNo]);
    }
    const int step = pass == 0 ? 1 : -1;
    // The array is read afresh each time: an area may append a line to it.
    for (int i = o.areabndNo; i >= 0 && i < hdr->numPrt; i += step) {
      const NSkvnfMidAr& l = hdr->prtSP[i];
      if (l.chkFlg == 1 || l.crsFlg == 1 || l.reachFlg == 0 || l.ioflg == 0 || l.type == 5) {
        continue;
      }
      ClearNext(hdr);
      int crs = 0;
      if (kvnSPLSub02(dbg, 1, hdr, o.sortFlg, i, pass == 0 ? 1 : 0, &crs) != 0) return -1;
      (void)NSkvnMakDivAr(hdr, i, pass + 1, o.sortFlg, crs, list);
      hdr->prtSP[i].chkFlg = 1;
    }
  }
  return 0;
}

}  // namespace

int NSkvnSrtPrtLn(int runmode, NSkvnfMidGudHd* hdr, NSkvnfDivAreaHd* list) {
  BDG_TRACE(BDG_ID_NSkvnSrtPrtLn, "NSkvnSrtPrtLn");
  const int dbg = bdg_trc.snapping() ? 1 : 0;
  auto inputFail = [] {
    if (DbgOn()) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", kMe, NSkvnxCLNo);
    return -1;
  };
  if (hdr == nullptr || (runmode != 0 && runmode != 1) || (hdr->numPrt > 0 && hdr->prtSP == nullptr)) {
    return inputFail();
  }
  NSkvnfMidAr* p = hdr->prtSP;
  const int n = hdr->numPrt;
  for (int i = 0; i < n; ++i) p[i].chkFlg = p[i].revFlg = 0;
  int fst = -1;
  if (runmode == 0) {
    for (int i = 0; i < n && fst < 0; ++i) {
      if (p[i].dim == 2 && p[i].crsFlg == 0) fst = i;
    }
    if (fst < 0) return 0;
  } else {
    // A guide line that lies on the outline of the area bounds no part
    // inside it; the first line that does then leads the order.
    for (int i = 0; i < n && hdr->guidId == -1; ++i) {
      if (p[i].ioflg == 1 && p[i].reachFlg != 0 && p[i].crsFlg != 1 && p[i].type != 5) hdr->guidId = i;
    }
    if (hdr->guidId == -1) {
      if (DbgOn()) std::printf("\n[%s ERROR] No Offset Part Line\n", kMe);
      return -4;
    }
    if (hdr->guidId < 0 || hdr->guidId >= n) return inputFail();
    fst = hdr->guidId;
  }
  const NSkvnfMidAr* are = hdr->areSP;
  const NSkvnfShpAr* outl = are == nullptr ? nullptr : runmode == 0 ? are->bfrshp : are->aftshp;
  if (outl == nullptr) return inputFail();
  const double hsiMxPar = outl->numpnt - 1;

  Order o;
  const double* g = runmode == 0 ? p[fst].bfrpar : p[fst].aftpr;
  o.fstdirFlg = g[0] < g[1] ? 0 : 1;
  const double areaEdPar = o.fstdirFlg == 0 ? g[0] : g[1];
  const double upper = o.fstdirFlg == 0 ? g[1] : g[0];
  o.rangeAA[0][0] = areaEdPar;
  o.rangeAA[0][1] = upper;
  o.rangeAA[1][0] = upper;
  o.rangeAA[1][1] = areaEdPar + hsiMxPar;
  // Positions below the guide's lower end go round once more.
  auto unwrap = [&](double v) { return v >= 0.0 && v < areaEdPar ? v + hsiMxPar : v; };
  for (int i = 0; i < n; ++i) {
    if (runmode == 0 && p[i].dim == 1) continue;
    const double* q = runmode == 0 ? p[i].bfrpar : p[i].aftpr;
    p[i].srhpar[0] = unwrap(q[0]);
    p[i].srhpar[1] = unwrap(q[1]);
  }
  if (runmode == 1) {
    for (int k = 0; k < hdr->numAst && hdr->astSP != nullptr; ++k) {
      hdr->astSP[k].srhPar = unwrap(hdr->astSP[k].ofsIdx);
    }
  }
  o.rangeFlg = (hdr->rgnside == 1 && o.fstdirFlg == 1) || (hdr->rgnside == 2 && o.fstdirFlg == 0)
                   ? 0
                   : 1;
  for (int i = 0; i < n; ++i) {
    NSkvnfMidAr& l = p[i];
    if (i == fst || (runmode == 0 && l.dim == 1)) continue;
    const bool inside = o.rangeAA[0][0] <= l.srhpar[0] && l.srhpar[0] <= o.rangeAA[0][1];
    const bool rising = l.srhpar[0] < l.srhpar[1], falling = l.srhpar[0] > l.srhpar[1];
    const bool swap = inside ? (o.fstdirFlg == 0 ? falling : rising)
                             : (o.fstdirFlg == 0 ? rising : falling);
    if (swap) {
      const double t = l.srhpar[0];
      l.srhpar[0] = l.srhpar[1];
      l.srhpar[1] = t;
      l.revFlg = 1;
    }
    l.side = inside == (o.rangeFlg == 1) ? 2 : 1;
  }
  {
    const double* arc = o.rangeAA[o.rangeFlg];
    const bool lowFirst = o.rangeFlg == o.fstdirFlg;
    p[fst].srhpar[0] = lowFirst ? arc[0] : arc[1];
    p[fst].srhpar[1] = lowFirst ? arc[1] : arc[0];
  }
  if (hdr->guidId != -1 && hdr->guidId >= 0 && hdr->guidId < n) hdr->guidId = p[hdr->guidId].id;
  o.sortFlg = o.fstdirFlg == o.rangeFlg ? 0 : 1;
  const int so = o.sortFlg == 0 ? mch::StableSort(p, n, BDG_ID_NSkvnSrtPrtLn, kvnSPLCmp00)
                                : mch::StableSort(p, n, BDG_ID_NSkvnSrtPrtLn, kvnSPLCmp01);
  if (so != 0) {
    if (DbgOn()) std::printf("\n[%s ERROR] Memory Alloc\n", kMe);
    return -1;
  }
  o.areabndNo = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i].side == 1 && (runmode == 1 || p[i].dim == 2)) {
      o.areabndNo = i;
      break;
    }
  }
  if (hdr->guidId != -1) {
    const int id = hdr->guidId;
    for (int i = 0; i < n; ++i) {
      if (p[i].id == id) {
        hdr->guidId = i;
        break;
      }
    }
  }
  if (dbg != 0) {
    BdgSnpLinF("<%s> runmode=%d fstdirFlg=%d rangeFlg=%d sortFlg=%d areabndNo=%d", kMe, runmode,
               o.fstdirFlg, o.rangeFlg, o.sortFlg, o.areabndNo);
    for (int i = 0; i < n; ++i) {
      BdgSnpLinF("<%s> [%2d] id=%d side=%d reach=%d srhpar=%lf,%lf rev=%d", kMe, i, p[i].id,
                 p[i].side, p[i].reachFlg, p[i].srhpar[0], p[i].srhpar[1], p[i].revFlg);
    }
  }
  if (runmode == 0) {
    if (const int st = kvnSPLSub00(dbg, hdr, o); st != 0) {
      if (DbgOn()) std::printf("\n[%s ERROR] on kvnSPLSub00 status=%d\n", kMe, st);
      return -2;
    }
  } else if (const int st = kvnSPLSub01(dbg, hdr, o, list); st != 0) {
    if (DbgOn()) std::printf("\n[%s ERROR] in kvnSPLSub01 status=%d\n", kMe, st);
    return -3;
  }
  return 0;
}
