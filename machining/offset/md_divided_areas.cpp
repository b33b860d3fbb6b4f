// Divided areas of the MD offset: one area per partition line that bounds a
// divided part, enclosed by four lines (base line, assist line, two area
// assist lines) taken from the partition lines' sections of the offset
// outline and from the machining area's offset outline; the lines become
// the area's offset area data and uncut region for the CL stage.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgrid.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/md_area_lines_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kMe = "NSkvnMakDivAr";
constexpr std::int32_t kOutline = 999999999;  // point taken from the area's offset outline
constexpr double kParEq = 1e-6;

bool DbgOn() { return NSkvnxDbgOff == 0; }
using mch::Dist;
int PitTyp() { return NSkvnxPrmSet.slvPrmSP != nullptr ? NSkvnxPrmSet.slvPrmSP->pitTyp : 1; }

// The point list of slot g of the line set (one list per slot).
NSscnfTrsPntHed* Slot(NSkvnfPrjLin* prj, int g) { return prj->trsHedSPA[g]; }

// One end of a partition line's section: end flag 1 its last point and
// aftpr[1], 0 its first point and aftpr[0].
struct LineEnd {
  double pnt[3];
  double par;
};
LineEnd EndOf(const NSkvnfMidAr& l, int endFlg) {
  LineEnd e{};
  const NSscnfTrsPntHed* h = l.afttrsSP;
  if (h != nullptr && h->trsPntSP != nullptr && h->trsPos > 0) {
    const NSscnfTrsPnt& q = h->trsPntSP[endFlg == 1 ? h->trsPos - 1 : 0];
    std::memcpy(e.pnt, q.pntA, sizeof e.pnt);
  }
  e.par = l.aftpr[endFlg == 1 ? 1 : 0];
  return e;
}
// The end flag of a line's start (its first point unless reversed).
int StartFlg(const NSkvnfMidAr& l) { return l.revFlg == 0 ? 0 : 1; }
int EndFlg(const NSkvnfMidAr& l) { return l.revFlg == 0 ? 1 : 0; }

// Appends the whole section of line l (reversed when its revFlg is set) to
// *out: pntTyp 0 at the first and last appended point, entid at every one.
// 0 or the division's status.
int AppendLine(const NSkvnfMidAr& l, std::int32_t entid, NSscnfTrsPntHed** out) {
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  const int before = *out != nullptr ? (*out)->trsPos : 0;
  const int st = NSkvnDivPlyLn(6, l.revFlg != 0 ? -1 : 1, 0, nullptr, l.afttrsSP, 0.0, 0.0, a, b,
                               Dist(), nullptr, out);
  if (st != 0) return st;
  NSscnfTrsPntHed* h = *out;
  if (h == nullptr || h->trsPos <= before) return 0;
  for (int i = before; i < h->trsPos; ++i) h->trsPntSP[i].ID = entid;
  h->trsPntSP[before].Typ = 0;
  h->trsPntSP[h->trsPos - 1].Typ = 0;
  return 0;
}

// Appends the area outline from position a to b walking dir; the new points
// get entid 999999999.
int AppendOutline(NSscnfTrsPntHed* outl, int dir, LineEnd a, LineEnd b, NSscnfTrsPntHed** out) {
  const int before = *out != nullptr ? (*out)->trsPos : 0;
  const int st =
      NSkvnDivPlyLn(6, dir, 1, nullptr, outl, a.par, b.par, a.pnt, b.pnt, Dist(), nullptr, out);
  if (st != 0) return st;
  for (int i = before; *out != nullptr && i < (*out)->trsPos; ++i) (*out)->trsPntSP[i].ID = kOutline;
  return 0;
}

// Appends and fills the divided area of base line baslineId. 0; -1 input;
// -2 memory.
int kvnMDASub00(int dbg, NSkvnfMidGudHd* hdr, int baslineId, int sideFlg, int crsFlg,
                NSkvnfDivAreaHd* list) {
  BDG_TRACE(BDG_ID_kvnMDASub00, "kvnMDASub00");
  (void)dbg;
  if (hdr == nullptr || list == nullptr) return -1;
  const std::int64_t n = list->numarea + 1;
  auto* a = static_cast<NSkvnfDivArea*>(
      list->divAreaSP == nullptr ? BmCAllocAry(BDG_ID_kvnMDASub00, n, sizeof(NSkvnfDivArea))
                                 : BmReallocAry(list->divAreaSP, n, sizeof(NSkvnfDivArea)));
  if (a == nullptr) return -2;
  list->divAreaSP = a;
  NSkvnfDivArea& d = a[list->numarea];
  std::memset(&d, 0, sizeof d);
  d.areaId = list->numarea;
  d.basId = baslineId;
  d.areaLvl = -1;
  d.efctFlg = crsFlg == 1 ? 0 : 1;
  d.rootFlg = baslineId == hdr->guidId ? 1 : 0;
  d.sideFlg = sideFlg;
  d.preareaId = -1;
  d.broNo = hdr->prtSP[baslineId].broNo;
  d.cutNo = -1;
  d.mdFlg = 1;
  d.gudLoopNumA[0] = NSkvnxGudLoopNumA[0];
  d.gudLoopNumA[1] = NSkvnxGudLoopNumA[1];
  d.areaTyp = 1;
  list->numarea = static_cast<std::int32_t>(n);
  return 0;
}

// An area assist line: the outline from line A's end (flag efA) to line B's
// end (flag efB) walking dir, into *out. 0; -1 the division; -3 input.
int kvnMDASub01(int dbg, NSscnfTrsPntHed* outl, int dir, const NSkvnfMidAr* A, int efA,
                const NSkvnfMidAr* B, int efB, NSscnfTrsPntHed** out) {
  BDG_TRACE(BDG_ID_kvnMDASub01, "kvnMDASub01");
  (void)dbg;
  if (outl == nullptr || A == nullptr || B == nullptr || out == nullptr || (dir != 1 && dir != -1) ||
      (efA != 0 && efA != 1) || (efB != 0 && efB != 1)) {
    return -3;
  }
  return AppendOutline(outl, dir, EndOf(*A, efA), EndOf(*B, efB), out) != 0 ? -1 : 0;
}

// NUM: a partition line of type 5 between the first and the last assist
// point inside the base line's search range, appended to the header. 0
// with *found 1, or 0 with *found 0 when fewer than two lie there; -1 / -2
// a division failed; -3 input.
int kvnMDASub02(int dbg, NSscnfTrsPntHed* outl, int sortFlg, int sideFlg, NSkvnfMidGudHd* hdr,
                int baslineId, int* found) {
  BDG_TRACE(BDG_ID_kvnMDASub02, "kvnMDASub02");
  (void)dbg;
  if (outl == nullptr || hdr == nullptr || found == nullptr || baslineId < 0 ||
      baslineId >= hdr->numPrt || (sortFlg != 0 && sortFlg != 1) || (sideFlg != 1 && sideFlg != 2)) {
    return -3;
  }
  *found = 0;
  if (hdr->numAst < 2 || hdr->astSP == nullptr) return 0;
  if (mch::StableSort(hdr->astSP, hdr->numAst, BDG_ID_kvnMDASub02,
                      [](const NSkvnfAstPnt* a, const NSkvnfAstPnt* b) {
                        const double d = a->srhPar - b->srhPar;
                        return std::fabs(d) < kParEq ? 0 : d < 0.0 ? -1 : 1;
                      }) != 0) {
    return -3;
  }
  const double* s = hdr->prtSP[baslineId].srhpar;
  const double lo = std::fmin(s[0], s[1]), hi = std::fmax(s[0], s[1]);
  int stPos = -1, edPos = -1;
  for (int k = 0; k < hdr->numAst; ++k) {
    if (hdr->astSP[k].srhPar < lo || hdr->astSP[k].srhPar > hi) continue;
    if (stPos < 0) stPos = k;
    edPos = k;
  }
  if (stPos < 0 || stPos == edPos) return 0;
  const int dir = (sideFlg == 1 && sortFlg == 0) || (sideFlg == 2 && sortFlg == 1) ? 1 : -1;
  const int side = hdr->prtSP[baslineId].side;
  if (NSkvnIniMidAr(&hdr->prtSP, &hdr->numPrt, 1) != 0) return -3;
  const int ni = hdr->numPrt - 1;
  NSkvnfMidAr& N = hdr->prtSP[ni];
  NSkvnfAstPnt a = hdr->astSP[dir == 1 ? stPos : edPos];
  NSkvnfAstPnt b = hdr->astSP[dir == 1 ? edPos : stPos];
  N.id = ni;
  N.type = 5;
  N.dim = 2;
  N.side = side;
  NSscnfTrsPntHed* out = nullptr;
  if (NSkvnDivPlyLn(6, dir, 1, nullptr, outl, a.ofsIdx, b.ofsIdx, a.ofsA, b.ofsA, Dist(), nullptr,
                    &out) != 0) {
    if (out != nullptr) {
      if (out->trsPntSP != nullptr) BmFreeArea(out->trsPntSP);
      BmFreeArea(out);
    }
    return -1;
  }
  for (int i = 0; i < out->trsPos; ++i) out->trsPntSP[i].ID = kOutline;
  N.afttrsSP = out;
  N.aftpr[0] = a.ofsIdx;
  N.aftpr[1] = b.ofsIdx;
  NSkvnfShpAr* shp = nullptr;
  NSkvnfShpAr* areShp = hdr->areSP != nullptr ? hdr->areSP->bfrshp : nullptr;
  if (areShp == nullptr || NSkvnDivPlyLn(3, dir, 1, areShp, nullptr, a.outPar, b.outPar, a.pntA,
                                         b.pntA, Dist(), &shp, nullptr) != 0) {
    if (shp != nullptr) {
      NSkvnFreShpAr(shp);
      BmFreeArea(shp);
    }
    return -2;
  }
  N.bfrshp = shp;
  N.bfrpar[0] = a.outPar;
  N.bfrpar[1] = b.outPar;
  *found = 1;
  return 0;
}

}  // namespace

namespace mdarea {

int kvnMDASub05(int unused, NSkvnfScnInf* cell, const NSscnfTrsPnt* a, const NSscnfTrsPnt* b) {
  BDG_TRACE(BDG_ID_kvnMDASub05, "kvnMDASub05");
  (void)unused;
  const NSscnfCtPnSet* set = NSscnxCtPnSet;
  if (cell == nullptr || a == nullptr || b == nullptr || set == nullptr || !(set->pitch > 0.0)) {
    return 3;
  }
  for (int i = 0; i < 2; ++i) {
    const int c = i == 0 ? 1 : 0;  // y across the x lines, x across the y lines
    const double base = set->basPosA[i == 0 ? 1 : 0];
    const int num = set->numCtPlA[i];
    auto index = [&](const NSscnfTrsPnt* p) -> long {
      const bool onY = p->stX == p->edX;
      if (i == 0 && !onY) return p->stY;
      if (i == 1 && onY) return p->stX;
      return zqIdxIn((p->pntA[c] - base) / set->pitch, -kZIdxFar, kZIdxFar);
    };
    long ia = index(a), ib = index(b);
    if (ia - ib > 1 || ib - ia > 1) return 3;
    if (ia == ib) {
      if (a->pntA[c] < b->pntA[c]) {
        ++ib;
      } else {
        ++ia;
      }
    }
    if (ia < 0 || ia > num - 1) return 1;
    if (ib < 0 || ib > num - 1) return 2;
    const long lo = ia < ib ? ia : ib, up = ia < ib ? ib : ia;
    cell[2 * i] = NSkvnfScnInf{static_cast<std::int32_t>(lo),
                               static_cast<std::uint8_t>(i == 0 ? 1 : 3), 0,
                               static_cast<double>(lo) * set->pitch + base};
    cell[2 * i + 1] = NSkvnfScnInf{static_cast<std::int32_t>(up),
                                   static_cast<std::uint8_t>(i == 0 ? 3 : 1), 0,
                                   static_cast<double>(up) * set->pitch + base};
  }
  return 0;
}

}  // namespace mdarea

namespace {

// An empty work CL point of the trace correction at point p.
void WorkPoint(NSkvnfCLPoint* w, const double* p) {
  std::memset(w, 0, sizeof *w);
  const NSkvnfScnInf none{0, 7, 0, 0.0};
  w->scnInfS = w->scnInf2S = none;
  for (NSkvnfScnInf& m : w->meshA) m = none;
  NSkvnfCLPtInf& c = w->clptS;
  c.type = 1;
  c.clip = 1;
  c.trcFlg = 0;
  c.useFlg = 1;
  c.par = 1.0e9;
  for (int k = 0; k < 3; ++k) c.pntS[k] = p[k], c.dblA[k] = 1.0e9;
  c.clippar = 1.0e9;
}

void FreeChain(NSkvnfCLPoint* q) {
  while (q != nullptr) {
    NSkvnfCLPoint* n = q->nxtSP;
    BmFreeArea(q);
    q = n;
  }
}

// Corrects every line of the set on the scan mesh: each segment whose two
// points lie in one scan cell gets the correction points of the trace
// correction inserted. 0; -3 to -6 memory; -7 input.
int kvnMDASub04(int dbg, NSkvnfPrjLin* prj, NSkvnfMidGudHd* hdr) {
  BDG_TRACE(BDG_ID_kvnMDASub04, "kvnMDASub04");
  (void)dbg;
  if (prj == nullptr || hdr == nullptr || hdr->areSP == nullptr) return -7;
  const double dist = Dist();
  for (int g = 0; g < 4; ++g) {
    NSscnfTrsPntHed* h = Slot(prj, g);
    if (h == nullptr || h->trsPntSP == nullptr || h->trsPos < 1) continue;
    const int n = h->trsPos;
    const NSscnfTrsPnt* t = h->trsPntSP;
    if (g >= 2 && n == 2) {
      const double dx = t[0].pntA[0] - t[1].pntA[0], dy = t[0].pntA[1] - t[1].pntA[1],
                   dz = t[0].pntA[2] - t[1].pntA[2];
      if (std::sqrt(dx * dx + dy * dy + dz * dz) <= dist) continue;
    }
    int cap = n, num = 0;
    auto* out =
        static_cast<NSscnfTrsPnt*>(BmAllocAry(BDG_ID_kvnMDASub04, cap, sizeof(NSscnfTrsPnt)));
    if (out == nullptr) return -3;
    auto push = [&](const NSscnfTrsPnt& q) {
      if (num == cap) {
        auto* g2 = static_cast<NSscnfTrsPnt*>(BmReallocAry(out, cap + n, sizeof(NSscnfTrsPnt)));
        if (g2 == nullptr) return false;
        out = g2;
        cap += n;
      }
      out[num++] = q;
      return true;
    };
    for (int k = 0; k + 1 < n; ++k) {
      if (!push(t[k])) {
        BmFreeArea(out);
        return -4;
      }
      NSkvnfScnInf cell[4];
      if (mdarea::kvnMDASub05(0, cell, &t[k], &t[k + 1]) != 0) continue;
      // The work points are made afresh per segment, so that no link of an
      // earlier correction survives.
      NSkvnfCLPoint w0, w1;
      WorkPoint(&w0, t[k].pntA);
      WorkPoint(&w1, t[k + 1].pntA);
      NSkvnfCLData loc{};
      NSkvnfCLPoint* cur = &w0;
      const int st = NSkvnHsiTrsLN(&loc, 1, &cur, &w0, &w1, hdr->areSP->ucrSP, cell);
      NSkvnfCLPoint* q = loc.clPntSP;
      if (st != 0) {
        FreeChain(q);
        continue;
      }
      bool ok = true;
      for (NSkvnfCLPoint* c = q; c != nullptr && c != &w1; c = c->nxtSP) {
        if (c == &w0) continue;
        NSscnfTrsPnt p{};
        p.Typ = 5;
        p.shapetyp = 1;
        p.tgtflg = 2;
        p.pnttyp = 1;
        p.flg = 2;
        p.stX = 0;
        p.edX = 1;
        p.stY = 0;
        p.edY = 1;
        std::memcpy(p.pntA, c->clptS.pntS, sizeof p.pntA);
        std::memcpy(p.pnt2A, c->clptS.pntS, sizeof p.pnt2A);
        if (!push(p)) ok = false;
      }
      for (NSkvnfCLPoint* c = q; c != nullptr && c != &w1;) {
        NSkvnfCLPoint* nx = c->nxtSP;
        if (c != &w0) BmFreeArea(c);
        c = nx;
      }
      if (!ok) {
        BmFreeArea(out);
        return -5;
      }
    }
    if (!push(t[n - 1])) {
      BmFreeArea(out);
      return -4;
    }
    if (num < cap) {
      auto* s = static_cast<NSscnfTrsPnt*>(BmReallocAry(out, num, sizeof(NSscnfTrsPnt)));
      if (s == nullptr) {
        BmFreeArea(out);
        return -6;
      }
      out = s;
    }
    BmFreeArea(h->trsPntSP);
    h->trsPntSP = out;
    h->trsPos = num;
    h->trsArea = num;
  }
  return 0;
}

// Clears the set flags of the clipped range ends of the region. 0; -1 none.
int kvnMDASub08(int dbg, NSkvnfUnCutRegion* ucr) {
  BDG_TRACE(BDG_ID_kvnMDASub08, "kvnMDASub08");
  (void)dbg;
  if (ucr == nullptr) return -1;
  for (int d = 0; d < 2; ++d) {
    NSkvnfUnCutRng* s = d == 0 ? ucr->xScnSP : ucr->yScnSP;
    const int ns = d == 0 ? ucr->numScnX : ucr->numScnY;
    for (int i = 0; s != nullptr && i < ns; ++i) {
      for (int r = 0; s[i].rngSP != nullptr && r < s[i].numRng; ++r) {
        s[i].rngSP[r].clpStS.trcFlg = 0;
        s[i].rngSP[r].clpEdS.trcFlg = 0;
      }
    }
  }
  return 0;
}

void ClearMarks(NSkvnfPrjLin* prj, bool entid) {
  for (int g = 0; g < 4; ++g) {
    NSscnfTrsPntHed* h = Slot(prj, g);
    for (int i = 0; h != nullptr && h->trsPntSP != nullptr && i < h->trsPos; ++i) {
      NSscnfTrsPnt& q = h->trsPntSP[i];
      q.GdNo = q.LnNo = 0;
      q.para = 0.0;
      if (entid) q.ID = 0;
    }
  }
}

// The z in the middle of the offset shape's box of line l (its shape is
// lifted there while its offset points are counted).
double MidZ(const NSkvnfMidAr& l) {
  return l.aftshp != nullptr ? 0.5 * (l.aftshp->ofboxAA[4] + l.aftshp->ofboxAA[5]) : 0.0;
}

// Counts the offset points of line on shp; a line without heights (dim 1)
// is counted with its shape at the middle z of its offset box, restored
// after.
int CountAtMidZ(int mode, NSkvnfPntsLin* line, const NSkvnfMidAr& l) {
  NSkvnfShpAr* shp = l.bfrshp;
  if (shp == nullptr) return -1;
  const int n = shp->numpnt;
  double* old = nullptr;
  if (l.dim == 1 && n > 0) {
    old = static_cast<double*>(BmAllocAry(BDG_ID_kvnMDASub03, n, sizeof(double)));
    if (old == nullptr) return -1;
    int k = 0;
    for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && k < n; p = p->nxtSP, ++k) {
      old[k] = p->pnt[2];
      p->pnt[2] = MidZ(l);
    }
  }
  const int st = NSkvnCntOffPt(mode, line, shp);
  if (old != nullptr) {
    int k = 0;
    for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && k < n; p = p->nxtSP, ++k) p->pnt[2] = old[k];
    BmFreeArea(old);
  }
  return st;
}

// The point line of an area line of the offset area data, or null.
NSkvnfPntsLin* AreaLine(NSkvnfUnCutRng* r) {
  return r != nullptr && r->numLinDat > 0 && r->linDatSP != nullptr ? &r->linDatSP[0] : nullptr;
}

void FreeIf(void* p) {
  if (p != nullptr) BmFreeArea(p);
}

// Fresh per-point flags and integers (all 0) of a point line; false on
// memory.
bool MarkArrays(NSkvnfPntsLin* l) {
  FreeIf(l->flgP);
  FreeIf(l->iDatP);
  l->flgP = static_cast<std::int32_t*>(BmCAllocAry(BDG_ID_kvnMDASub03, l->numPnt, 4));
  l->iDatP = static_cast<std::int32_t*>(BmCAllocAry(BDG_ID_kvnMDASub03, l->numPnt, 4));
  return l->flgP != nullptr && l->iDatP != nullptr;
}

}  // namespace

namespace mdarea {

int kvnMDASub03(int dbg, NSkvnfOffAreaDat* oad, NSkvnfMidGudHd* hdr, int baslineId) {
  BDG_TRACE(BDG_ID_kvnMDASub03, "kvnMDASub03");
  (void)dbg;
  if (PitTyp() != 2) return 0;
  if (oad == nullptr || hdr == nullptr || hdr->prtSP == nullptr || baslineId < 0 ||
      baslineId >= hdr->numPrt) {
    return -1;
  }
  const NSkvnfMidAr B = hdr->prtSP[baslineId];
  NSkvnfPntsLin* bl = AreaLine(oad->basLinSP);
  if (bl == nullptr || bl->numPnt < 1 || bl->pntsSP == nullptr) return -2;
  if (!MarkArrays(bl)) return -3;
  for (int i = 0; i < bl->numPnt; ++i) bl->flgP[i] = B.dim != 2 ? 1 : 0;
  if (CountAtMidZ(B.dim == 2 ? 1 : 2, bl, B) != 0) return -4;
  BmFreeArea(bl->flgP);
  bl->flgP = nullptr;

  NSkvnfPntsLin* al = AreaLine(oad->astLinSP);
  if (al == nullptr || al->numPnt < 1 || al->pntsSP == nullptr) return -6;
  if (!MarkArrays(al)) return -7;
  const int n = al->numPnt;
  auto* cp = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_kvnMDASub03, n, 24));
  if (cp == nullptr) return -8;
  std::memcpy(cp, al->pntsSP, static_cast<std::size_t>(n) * 24);
  auto* ids = static_cast<int*>(BmCAllocAry(BDG_ID_kvnMDASub03, hdr->numPrt + 1, sizeof(int)));
  if (ids == nullptr) {
    BmFreeArea(cp);
    return -9;
  }
  int nIds = 0;
  for (int f = B.nxtId, k = 0; f >= 0 && f < hdr->numPrt && k < hdr->numPrt;
       f = hdr->prtSP[f].nxtId, ++k) {
    if (hdr->prtSP[f].dim == 1) ids[nIds++] = f;
  }
  auto done = [&](int st) {
    FreeIf(cp);
    FreeIf(ids);
    return st;
  };
  const double dist = Dist();
  auto sqXY = [](const double* a, const double* b) {
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]);
  };
  for (int m = 0; m < nIds; ++m) {
    const NSkvnfMidAr& L = hdr->prtSP[ids[m]];
    if (L.bfrshp == nullptr || L.bfrshp->pntFstSP == nullptr || L.bfrshp->pntLstSP == nullptr) {
      return done(-10);
    }
    double s[3], e[3], q[3], ps = 0.0, pe = 0.0, d = 0.0;
    std::memcpy(s, L.bfrshp->pntFstSP->pnt, sizeof s);
    std::memcpy(e, L.bfrshp->pntLstSP->pnt, sizeof e);
    int ss = -1, se = -1, same = 0;
    if (NSkvnGetNerPt(s, 1, cp, nullptr, nullptr, n, q, &ss, &ps, 0.0, &same, &d) != 0 || ss < 0) {
      return done(-10);
    }
    if (NSkvnGetNerPt(e, 1, cp, nullptr, nullptr, n, q, &se, &pe, 0.0, &same, &d) != 0 || se < 0) {
      return done(-11);
    }
    if (se + pe < ss + ps) {
      std::swap(ss, se);
      std::swap(ps, pe);
      std::swap(s, e);
    }
    int stPos = ss + (sqXY(s, cp[ss]) >= dist ? 1 : 0);
    int edPos = se + 1 < n && sqXY(e, cp[se + 1]) < dist ? se + 1 : se;
    if (stPos < 0) stPos = 0;
    if (edPos > n - 1) edPos = n - 1;
    for (int i = stPos; i <= edPos; ++i) al->flgP[i] = 1;
    if (CountAtMidZ(2, al, L) != 0) return done(-12);
    for (int i = stPos; i <= edPos; ++i) al->flgP[i] = 2;
  }
  const bool simple = (nIds == 0 && B.nxtId == -1) ||
                      (nIds == 1 && hdr->prtSP[ids[0]].nxtId == -1);
  if (!simple) {
    NSkvnfArea w;
    std::memset(&w, 0, sizeof w);
    int st = NSkvnSetOffAr(1, hdr, 2, baslineId, &w) != 0 ? -13 : 0;
    if (st == 0 && (w.arshpSP == nullptr || NSkvnCntOffPt(1, al, &w.arshpSP[0]) != 0)) st = -14;
    for (int k = 0; w.arshpSP != nullptr && k < w.numshp; ++k) NSkvnFreShpAr(&w.arshpSP[k]);
    FreeIf(w.arshpSP);
    if (st != 0) return done(st);
  }
  BmFreeArea(al->flgP);
  al->flgP = nullptr;
  return done(0);
}

}  // namespace mdarea

namespace {

int Fail(int st, const char* fmt, int sub) {
  if (DbgOn()) {
    std::printf(fmt, kMe, sub);
  }
  return st;
}

}  // namespace

namespace mdarea {

int BuildLines(NSkvnfMidGudHd* hdr, int baslineId, int sideFlg, int sortFlg, NSkvnfPrjLin* prj,
               int* chainNum, int* found) {
  *chainNum = 0;
  *found = 1;
  std::memset(prj, 0, sizeof *prj);
  prj->arType = 1;
  for (int g = 0; g < 4; ++g) prj->linNumA[g] = 1;
  NSscnfTrsPntHed* outl = hdr->areSP != nullptr ? hdr->areSP->afttrsSP : nullptr;
  if (outl == nullptr) return -1;
  const int areadir = sideFlg == hdr->rgnside ? -1 : 1;
  if (AppendLine(hdr->prtSP[baslineId], baslineId, &prj->trsHedSPA[0]) != 0) return -3;
  int st = 0;
  if (hdr->prtSP[baslineId].nxtId == -1) {
    if (PitTyp() == 1) {
      const NSkvnfMidAr& B = hdr->prtSP[baslineId];
      if (kvnMDASub01(0, outl, areadir, &B, StartFlg(B), &B, EndFlg(B), &prj->trsHedSPA[1]) != 0) {
        return -5;
      }
      const NSscnfTrsPntHed* b = prj->trsHedSPA[0];
      for (int g = 2; g < 4; ++g) {
        auto* h = static_cast<NSscnfTrsPntHed*>(
            BmCAllocArea(BDG_ID_NSkvnMakDivAr, static_cast<std::int32_t>(sizeof(NSscnfTrsPntHed))));
        if (h != nullptr) {
          h->trsPntSP = static_cast<NSscnfTrsPnt*>(BmCAllocAry(BDG_ID_NSkvnMakDivAr, 2,
                                                               sizeof(NSscnfTrsPnt)));
        }
        prj->trsHedSPA[g] = h;
        if (h == nullptr || h->trsPntSP == nullptr || b->trsPos < 1) return -8;
        const NSscnfTrsPnt& e = b->trsPntSP[g == 2 ? 0 : b->trsPos - 1];
        h->trsPntSP[0] = h->trsPntSP[1] = e;
        for (int k = 0; k < 2; ++k) {
          h->trsPntSP[k].Typ = 0;
          h->trsPntSP[k].ID = kOutline;
        }
        h->trsPos = h->trsArea = 2;
      }
      return 0;
    }
    st = kvnMDASub02(0, outl, sortFlg, sideFlg, hdr, baslineId, found);
    if (st != 0) return -6;
    if (*found == 0) return 0;
    const int ni = hdr->numPrt - 1;
    hdr->prtSP[baslineId].nxtId = ni;
    if (AppendLine(hdr->prtSP[ni], kOutline, &prj->trsHedSPA[1]) != 0) return -3;
  } else {
    int prev = -1;
    for (int f = hdr->prtSP[baslineId].nxtId, k = 0; f >= 0 && k < hdr->numPrt;
         f = hdr->prtSP[f].nxtId, ++k) {
      if (prev >= 0) {
        const NSkvnfMidAr& P = hdr->prtSP[prev];
        const NSkvnfMidAr& L = hdr->prtSP[f];
        if (AppendOutline(outl, areadir, EndOf(P, EndFlg(P)), EndOf(L, StartFlg(L)),
                          &prj->trsHedSPA[1]) != 0) {
          return -3;
        }
      }
      if (AppendLine(hdr->prtSP[f], f, &prj->trsHedSPA[1]) != 0) return -3;
      prev = f;
      ++*chainNum;
    }
  }
  // L1 is the first line of the chain, Ln its last.
  const NSkvnfMidAr& B = hdr->prtSP[baslineId];
  int l1 = B.nxtId, ln = l1;
  for (int k = 0; ln >= 0 && hdr->prtSP[ln].nxtId >= 0 && k < hdr->numPrt; ++k) {
    ln = hdr->prtSP[ln].nxtId;
  }
  const NSkvnfMidAr& L1 = hdr->prtSP[l1];
  const NSkvnfMidAr& Ln = hdr->prtSP[ln];
  if (kvnMDASub01(0, outl, areadir, &B, StartFlg(B), &L1, StartFlg(L1), &prj->trsHedSPA[2]) != 0 ||
      kvnMDASub01(0, outl, -areadir, &B, EndFlg(B), &Ln, EndFlg(Ln), &prj->trsHedSPA[3]) != 0) {
    return -5;
  }
  return 0;
}

// The area's four corners with their guide lines: 0 and 1 the base line's
// start and end, 2 the start of the chain's first line and 3 the end of its
// last (-1.0 positions without a chain). *astBetween is 1 when the chain is
// the line made between assist points.
void Corners(const NSkvnfMidGudHd* hdr, int baslineId, NSkvnfMdCrn* crn, NSkvnfMidAr* gudA[4],
             int* astBetween) {
  NSkvnfMidAr* B = &hdr->prtSP[baslineId];
  auto put = [&](int i, NSkvnfMidAr* l, int endFlg) {
    const LineEnd e = EndOf(*l, endFlg);
    std::memcpy(crn->pntAA[i], e.pnt, sizeof e.pnt);
    crn->parA[i] = e.par;
    gudA[i] = l;
  };
  for (int i = 0; i < 4; ++i) {
    std::memset(crn->pntAA[i], 0, sizeof crn->pntAA[i]);
    crn->parA[i] = -1.0;
    gudA[i] = nullptr;
  }
  put(0, B, StartFlg(*B));
  put(1, B, EndFlg(*B));
  *astBetween = 0;
  const int l1 = B->nxtId;
  if (l1 < 0 || l1 >= hdr->numPrt) return;
  int ln = l1;
  for (int k = 0; hdr->prtSP[ln].nxtId >= 0 && hdr->prtSP[ln].nxtId < hdr->numPrt && k < hdr->numPrt;
       ++k) {
    ln = hdr->prtSP[ln].nxtId;
  }
  put(2, &hdr->prtSP[l1], StartFlg(hdr->prtSP[l1]));
  put(3, &hdr->prtSP[ln], EndFlg(hdr->prtSP[ln]));
  *astBetween = hdr->prtSP[l1].type == 5 ? 1 : 0;
}

}  // namespace mdarea

int NSkvnMakDivAr(NSkvnfMidGudHd* hdr, int baslineId, int sideFlg, int sortFlg, int crsFlg,
                  NSkvnfDivAreaHd* list) {
  BDG_TRACE(BDG_ID_NSkvnMakDivAr, "NSkvnMakDivAr");
  const int dbg = bdg_trc.snapping() ? 1 : 0;
  if (hdr == nullptr || list == nullptr || baslineId < 0 || baslineId >= hdr->numPrt ||
      hdr->prtSP == nullptr || (sideFlg != 1 && sideFlg != 2) || (sortFlg != 0 && sortFlg != 1) ||
      (crsFlg != 0 && crsFlg != 1)) {
    if (DbgOn()) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", kMe, NSkvnxCLNo);
    return -1;
  }
  if (const int st = kvnMDASub00(dbg, hdr, baslineId, sideFlg, crsFlg, list); st != 0) {
    return Fail(-2, "\n[%s ERROR] on kvnMDASub00 status=%d\n", st);
  }
  const int ai = list->numarea - 1;
  if (crsFlg == 1) {
    const NSscnfTrsPntHed* h = hdr->prtSP[baslineId].afttrsSP;
    double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
    if (h != nullptr && h->trsPntSP != nullptr && h->trsPos > 0) {
      std::memcpy(a, h->trsPntSP[0].pntA, sizeof a);
      std::memcpy(b, h->trsPntSP[h->trsPos - 1].pntA, sizeof b);
    }
    std::printf(
        "\n### WARNING: This Area is not effective. Because this Area include cross line.\n"
        "   --- Area Infomation ----------\n"
        "   Base  Line (%10.4lf,%10.4lf,%10.4lf)-(%10.4lf,%10.4lf,%10.4lf)",
        a[0], a[1], a[2], b[0], b[1], b[2]);
    return 0;
  }
  NSkvnfPrjLin prj{};
  NSkvnfArea work;
  std::memset(&work, 0, sizeof work);
  NSkvnfOffAreaDat* oad = nullptr;
  NSkvnfOffAreaDat* oad2 = nullptr;
  NSkvnfUnCutRegion* ucr = nullptr;
  NSkvnfUnCutRegion* ucr2 = nullptr;
  // The base CL is made for PITCH only, and then moves into the area.
  NSplbfEltPPts* basCl = nullptr;
  auto finish = [&](int st) {
    NSkvnFrePrjLn(&prj);
    if (oad != nullptr) (void)NSkvnClrOffRG(oad);
    if (oad2 != nullptr) (void)NSkvnClrOffRG(oad2);
    if (ucr != nullptr) (void)NSkvnDelRmnRG(nullptr, ucr);
    if (ucr2 != nullptr) (void)NSkvnDelRmnRG(nullptr, ucr2);
    if (st != 0 && st != -1 && st != -2) list->divAreaSP[ai].efctFlg = 0;
    return st;
  };
  int chainNum = 0, found = 1;
  const int bl = mdarea::BuildLines(hdr, baslineId, sideFlg, sortFlg, &prj, &chainNum, &found);
  switch (bl) {
    case 0:
      break;
    case -3:
      return finish(Fail(-3, "\n[%s ERROR] NSkvnDivPlyLn status=%d\n", bl));
    case -5:
      return finish(Fail(-5, "\n[%s ERROR] on kvnMDASub01 status=%d\n", bl));
    case -6:
      return finish(Fail(-6, "\n[%s ERROR] on kvnMDASub02 status=%d\n", bl));
    default:
      if (DbgOn()) std::printf("\n[%s ERROR] Memory Alloc\n", kMe);
      return finish(-8);
  }
  if (found == 0) {
    list->divAreaSP[ai].efctFlg = 0;
    return finish(0);
  }
  ClearMarks(&prj, false);
  if (const int st = NSkvnMakOfL2D(&work, &prj, &oad); st != 0) {
    return finish(Fail(-13, "\n[%s ERROR] in NSkvnMakOfL2D status=%d\n", st));
  }
  NSkvnfDivTrsLn lines = mch::DivLinesOf(&prj);
  if (const int st = NSkvnMakUcrMD(&lines, oad, hdr, &ucr); st != 0) {
    return finish(Fail(-14, "\n[%s ERROR] in NSkvnMakUcrMD status=%d\n", st));
  }
  if (dbg != 0) {
    char suffix[24], nam[64];
    std::snprintf(suffix, sizeof suffix, "U%d", ai);
    if (ucr != nullptr && NSkvnDbgFlNam("MDA", 9, suffix, nam, sizeof nam) == 0) {
      (void)NSkvnDmpUcrFL(0, ucr, nam);
    }
    std::snprintf(suffix, sizeof suffix, "B%d", ai);
    if (NSkvnDbgFlNam("Div", 9, suffix, nam, sizeof nam) == 0) {
      (void)NSkvnPutDbgFL(nam, 0, 0, nullptr, oad, nullptr, nullptr);
    }
  }
  {
    const int st = NSkvnClrOffRG(oad);
    oad = nullptr;
    if (st != 0) return finish(Fail(-16, "\n[%s ERROR] in NSkvnClrOffRG status=%d\n", st));
  }
  if (ucr != nullptr) {
    // The corners: each end of a line on the outline is corrected and the
    // uncut region made again from the moved lines.
    NSkvnfMdCrn crn;
    NSkvnfMidAr* gudA[4];
    int astBetween = 0;
    mdarea::Corners(hdr, baslineId, &crn, gudA, &astBetween);
    const int areadir = sideFlg == hdr->rgnside ? -1 : 1;
    const int st = NSkvnRevCrnMD(hdr, &prj, &ucr, &crn, gudA, astBetween, areadir,
                                 hdr->areSP->afttrsSP, sideFlg, baslineId);
    if (st == -11) return finish(Fail(-11, "\n[%s ERROR] in kvnMDASub07 status=%d\n", st));
    if (st == -12) return finish(Fail(-12, "\n[%s ERROR] in NSkvnDelRmnRG status=%d\n", st));
    if (st != 0) {
      if (DbgOn()) std::printf("\n[%s ERROR] Memory Alloc\n", kMe);
      return finish(-8);
    }
  }
  ClearMarks(&prj, true);
  if (const int st = kvnMDASub04(dbg, &prj, hdr); st != 0) {
    return finish(Fail(-10, "\n[%s ERROR] in kvnMDASub04 status=%d\n", st));
  }
  if (const int st = kvnMDASub08(dbg, ucr); st != 0) {
    return finish(Fail(-15, "\n[%s ERROR] on kvnMDASub08 status=%d\n", st));
  }
  if (const int st = NSkvnCreDat2D(&work, &prj, nullptr, &basCl, &ucr2, &oad2); st != 0) {
    return finish(Fail(-4, "\n[%s ERROR] in NSkvnCreDat2D status=%d\n", st));
  }
  NSkvnfDivArea& A = list->divAreaSP[ai];
  if (PitTyp() == 1) {
    if (basCl != nullptr) basCl->pntdir = static_cast<std::uint8_t>(A.sideFlg == 1 ? 1 : 2);
    A.baseClSP = basCl;
    basCl = nullptr;
  } else if (const int st = mdarea::kvnMDASub03(dbg, oad2, hdr, baslineId); st != 0) {
    return finish(Fail(-7, "\n[%s ERROR] on kvnMDASub03 status=%d\n", st));
  }
  A.cutRngSP = ucr;
  A.offLinSP = oad2;
  A.divFlg = chainNum > 1 ? 1 : 0;
  ucr = nullptr;
  oad2 = nullptr;
  return finish(0);
}
