// Revision of the uncut region of an MD divided area at its corners: the
// end of a line is corrected at a corner, the neighbouring area assist line
// rebuilt to the moved corner, and a new uncut region made from the moved
// lines. A corner whose revision fails is put back from a saved copy of
// the lines.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/off2d_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

constexpr const char* kName = "NSkvnRevUcrMD";

bool plyIoOn() {
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  return s != nullptr && s->plyIo == 1;
}

// Slot g of the line set (0 base, 1 assist, 2 and 3 area assist lines).
NSscnfTrsPntHed* slot(NSkvnfPrjLin* set, int g) {
  return set->linNumA[g] > 0 && set->trsHedSPA[g] != nullptr ? &set->trsHedSPA[g][0] : nullptr;
}

// Marks the points cut off at the corner: every line but the work line
// gets 999999999, the marked line's anchor 999999997, and its points
// between the anchor and the corner point 999999998. 0; -1 no set; -2 an
// empty marked line; -3 memory; -4 the nearest-point search.
int kvnRUMSub00(int type, int side, const double* crn, NSkvnfPrjLin* set) {
  BDG_TRACE(BDG_ID_kvnRUMSub00, "kvnRUMSub00");
  if (set == nullptr) return -1;
  const double d = off2d::Distance(), d2 = d * d;
  const int work = type == 1 ? 0 : 1;
  for (int g = 0; g < 4; ++g) {
    if (g == work) continue;
    for (int l = 0; l < set->linNumA[g] && set->trsHedSPA[g] != nullptr; ++l) {
      NSscnfTrsPntHed& h = set->trsHedSPA[g][l];
      for (int k = 0; k < h.trsPos; ++k) h.trsPntSP[k].ID = NSKVN_MARK_NONE;
    }
  }
  bool degenerate = false;
  for (int g = 2; g < 4; ++g) {
    const NSscnfTrsPntHed* h = slot(set, g);
    if (h != nullptr && h->trsPos == 2 && zqDist2(3, h->trsPntSP[0].pntA, h->trsPntSP[1].pntA) < d2)
      degenerate = true;
  }
  NSscnfTrsPntHed* m = slot(set, degenerate ? 1 : (side == 0 ? 2 : 3));
  if (m == nullptr || m->trsPos <= 0) return -2;
  const int last = m->trsPos - 1;
  const int b = degenerate ? (side == 1 ? last : 0) : (type == 1 ? 0 : last);
  m->trsPntSP[b].ID = NSKVN_MARK_MADE;
  auto* pts = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_kvnRUMSub00, m->trsPos, 24));
  if (pts == nullptr) return -3;
  for (int k = 0; k < m->trsPos; ++k) std::memcpy(pts[k], m->trsPntSP[k].pntA, sizeof pts[k]);
  double nr[3], prm = 0.0, nd = 0.0;
  int s = -1, same = 0;
  const int st = NSkvnGetNerPt(crn, 1, pts, nullptr, nullptr, m->trsPos, nr, &s, &prm, 0.0, &same, &nd);
  BmFreeArea(pts);
  if (st != 0) return -4;
  if (nd > d || zqDist2(3, m->trsPntSP[b].pntA, nr) < d2) return 0;
  int from = 0, to = 0;
  if (s < b) {
    from = same == 1 ? s : s + 1;
    to = b;
  } else {
    from = b;
    to = same == 2 ? s + 1 : s;
  }
  if (from < 0) from = 0;
  if (to > last) to = last;
  for (int k = from; k < to; ++k)
    if (m->trsPntSP[k].ID != NSKVN_MARK_MADE) m->trsPntSP[k].ID = NSKVN_MARK_CUT;
  return 0;
}

// The closed in/out loop of the area: the base line, area assist line 2,
// the assist line backwards and area assist line 1 backwards, each without
// the point it shares with the next, points within DISTANCE of the last
// kept one dropped. 0 or -2 memory.
int kvnRUMSub02(NSkvnfPrjLin* set, double (**loopP)[3], int* numP) {
  BDG_TRACE(BDG_ID_kvnRUMSub02, "kvnRUMSub02");
  *loopP = nullptr;
  *numP = 0;
  int total = 0;
  for (int g = 0; g < 4; ++g)
    if (const NSscnfTrsPntHed* h = slot(set, g)) total += h->trsPos;
  auto* loop = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_kvnRUMSub02, total > 0 ? total : 1, 24));
  if (loop == nullptr) return -2;
  const double d2 = off2d::Distance() * off2d::Distance();
  int n = 0;
  auto put = [&](const double* p) {
    if (n > 0 && zqDist2(3, p, loop[n - 1]) < d2) return;
    std::memcpy(loop[n++], p, 3 * sizeof(double));
  };
  // (slot, forward, the last index taken going forward / the first going back)
  const struct {
    int g;
    bool fwd;
    int stop;
  } walk[4] = {{0, true, 0}, {3, true, 0}, {1, false, 0}, {2, false, 1}};
  for (const auto& w : walk) {
    const NSscnfTrsPntHed* h = slot(set, w.g);
    if (h == nullptr) continue;
    if (w.fwd) {
      for (int k = 0; k <= h->trsPos - 2; ++k) put(h->trsPntSP[k].pntA);
    } else {
      for (int k = h->trsPos - 2; k >= w.stop; --k) put(h->trsPntSP[k].pntA);
    }
  }
  *loopP = loop;
  *numP = n;
  return 0;
}

// Splits the ranges of the path that run over several scan polylines.
// 0; -1 null; -2 memory; -3 / -4 fetching / releasing points.
int kvnRUMSub03(NSkvnfUnCutRng* scn) {
  BDG_TRACE(BDG_ID_kvnRUMSub03, "kvnRUMSub03");
  if (scn == nullptr) return -1;
  return NSkvnSplRngPL(scn, plyIoOn() ? 1 : 0);
}

// The new region: on every scan line of the maps, one range per pair of
// neighbouring crossings that the range judgement puts inside the area.
// Once the paths of a direction have had ranges, a path without ranges
// ends them; ranges after that are an error. 0; -1 input; -2 the region;
// -3 memory; -4 a range end; -5 the judgement; -6 a gap in the paths with
// ranges; -7 the split.
int kvnRUMSub01(NSkvnfMidGudHd* hdr, const double (*loop)[3], int numLoop, NSkvnfPrjLin* set,
                const int* counts, const NSscnfTrsPnt* xMap, const NSscnfTrsPnt* yMap,
                NSkvnfUnCutRegion** outP, const NSkvnfUnCutRegion* ucr, const NSkvnfCutPln* pln,
                int inFlg) {
  BDG_TRACE(BDG_ID_kvnRUMSub01, "kvnRUMSub01");
  *outP = nullptr;
  if (set == nullptr || loop == nullptr || xMap == nullptr || yMap == nullptr || ucr == nullptr ||
      pln == nullptr || hdr == nullptr)
    return -1;
  const std::int32_t xA[2] = {xMap[0].stY, xMap[counts[0] - 1].stY};
  const std::int32_t yA[2] = {yMap[0].stX, yMap[counts[1] - 1].stX};
  if (NSkvnMakUcr00(1, xA, yA, outP) != 0) return -2;
  NSkvnfUnCutRegion* out = *outP;
  const NSkvnfUnCutRegion* areaUcr = hdr->areSP != nullptr ? hdr->areSP->ucrSP : nullptr;
  // Once paths with ranges have been followed by one without, no more
  // ranges may come.
  struct Ctx {
    const NSkvnfUnCutRegion* areaUcr;
    const NSkvnfUnCutRegion* ucr;
    const double (*loop)[3];
    int numLoop;
    const NSkvnfCutPln* pln;
    int inFlg;
    int dir;
    bool had, ended;
  } ctx{areaUcr, ucr, loop, numLoop, pln, inFlg, 0, false, false};
  NSkvnfRngJdg judge = [](void* p, const NSscnfTrsPnt* a, const NSscnfTrsPnt* b, int* io) {
    const Ctx& c = *static_cast<Ctx*>(p);
    const int s = NSkvnJdgRngIO(c.areaUcr, c.ucr, c.loop, c.numLoop, c.pln, c.inFlg, a, b, io);
    if (s == 0) return 0;
    if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] in NSkvnJdgRngIO: %d\n", kName, s);
    return -5;
  };
  NSkvnfPthDone done = [](void* p, int k, NSkvnfUnCutRng* scn) {
    Ctx& c = *static_cast<Ctx*>(p);
    if (scn->numRng == 0) {
      c.ended = c.had;
      return 0;
    }
    if (c.ended) {
      if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] (-6) scnDir=%d iR=%d\n", kName, c.dir, k);
      return -6;
    }
    c.had = true;
    return kvnRUMSub03(scn) != 0 ? -7 : 0;
  };
  for (int dir = 0; dir < 2; ++dir) {
    ctx.dir = dir;
    ctx.had = ctx.ended = false;
    const NSscnfTrsPnt* map = dir == 0 ? xMap : yMap;
    if (const int s = NSkvnMakPthRg(dir, out, map, counts[dir], BDG_ID_kvnRUMSub01, judge, done, &ctx);
        s != 0)
      return s;
  }
  return 0;
}

void clearScanRefs(NSkvnfPrjLin* set) {
  for (int g = 0; g < 4; ++g)
    for (int l = 0; l < set->linNumA[g] && set->trsHedSPA[g] != nullptr; ++l) {
      NSscnfTrsPntHed& h = set->trsHedSPA[g][l];
      for (int k = 0; k < h.trsPos; ++k) {
        h.trsPntSP[k].GdNo = 0;
        h.trsPntSP[k].LnNo = 0;
        h.trsPntSP[k].para = 0.0;
      }
    }
}

}  // namespace

int kvnMDASub07(int dbg, int mode, const NSkvnfPrjLin* src, NSkvnfPrjLin* dst) {
  BDG_TRACE(BDG_ID_kvnMDASub07, "kvnMDASub07");
  (void)dbg;
  if (dst == nullptr || (mode != 0 && mode != 1) || (mode == 0 && src == nullptr)) return -1;
  if (mode == 1) {
    NSkvnFrePrjLn(dst);
    return 0;
  }
  // The copy is made whole before the target is given up, so that a
  // failure leaves the target as it was.
  NSkvnfPrjLin cp{};
  cp.arType = src->arType;
  for (int g = 0; g < 4; ++g) {
    const int n = src->trsHedSPA[g] != nullptr ? src->linNumA[g] : 0;
    if (n <= 0) continue;
    cp.trsHedSPA[g] = static_cast<NSscnfTrsPntHed*>(
        BmCAllocAry(BDG_ID_kvnMDASub07, n, sizeof(NSscnfTrsPntHed)));
    if (cp.trsHedSPA[g] == nullptr) {
      NSkvnFrePrjLn(&cp);
      return -2;
    }
    cp.linNumA[g] = n;
    for (int l = 0; l < n; ++l) {
      const NSscnfTrsPntHed& s = src->trsHedSPA[g][l];
      NSscnfTrsPntHed& d = cp.trsHedSPA[g][l];
      d.word = s.word;
      if (s.trsPos <= 0 || s.trsPntSP == nullptr) continue;
      d.trsPntSP = static_cast<NSscnfTrsPnt*>(
          BmAllocAry(BDG_ID_kvnMDASub07, s.trsPos, sizeof(NSscnfTrsPnt)));
      if (d.trsPntSP == nullptr) {
        NSkvnFrePrjLn(&cp);
        return -3;
      }
      std::memcpy(d.trsPntSP, s.trsPntSP, static_cast<std::size_t>(s.trsPos) * sizeof(NSscnfTrsPnt));
      d.trsArea = d.trsPos = s.trsPos;
    }
  }
  NSkvnFrePrjLn(dst);
  *dst = cp;
  return 0;
}

int kvnMDASub06(int dbg, int crn, double (*crnPnt)[3], double* crnPar, NSscnfTrsPntHed* outline,
                int areadir, NSkvnfPrjLin* set) {
  BDG_TRACE(BDG_ID_kvnMDASub06, "kvnMDASub06");
  (void)dbg;
  if (set == nullptr || outline == nullptr || crnPnt == nullptr || crnPar == nullptr || crn < 0 ||
      crn > 3 || (crn >= 2 && (crnPar[2] < -1e-6 || crnPar[3] < -1e-6)))
    return -1;
  const bool noChain = crnPar[2] < -1e-6 || crnPar[3] < -1e-6;
  int g = 2, a = 0, b = 2, dir = areadir;
  if (noChain) {
    g = 1;
    a = 0;
    b = 1;
  } else if (crn == 1 || crn == 3) {
    g = 3;
    a = 1;
    b = 3;
    dir = -areadir;
  }
  NSscnfTrsPntHed* h = slot(set, g);
  if (h == nullptr) return -2;
  if (h->trsPntSP != nullptr) BmFreeArea(h->trsPntSP);
  *h = NSscnfTrsPntHed{};
  NSscnfTrsPntHed* hp = h;
  if (NSkvnDivPlyLn(6, dir, 1, nullptr, outline, crnPar[a], crnPar[b], crnPnt[a], crnPnt[b],
                    off2d::Distance(), nullptr, &hp) != 0 ||
      h->trsPos <= 0)
    return -3;
  const bool atFirst = noChain ? crn == 0 : crn <= 1;
  NSscnfTrsPnt& c = h->trsPntSP[atFirst ? 0 : h->trsPos - 1];
  c.ID = NSKVN_MARK_MADE;
  NSscnfTrsPntHed* nb = slot(set, crn <= 1 ? 0 : 1);
  if (nb != nullptr && nb->trsPos > 0) {
    NSscnfTrsPnt& e = nb->trsPntSP[crn == 0 || crn == 2 ? 0 : nb->trsPos - 1];
    e.Typ = c.Typ;
    e.stX = c.stX;
    e.edX = c.edX;
    e.stY = c.stY;
    e.edY = c.edY;
    std::memcpy(e.pntA, c.pntA, sizeof e.pntA);
  }
  return 0;
}

int NSkvnRevUcrMD(NSkvnfPrjLin* set, NSkvnfUnCutRegion* ucr, const double* crnPnt, double crnPar,
                  NSkvnfMidGudHd* hdr, NSkvnfCutPln* pln, int sideFlg, int crnType, int crnSide,
                  NSkvnfUnCutRegion** newP) {
  BDG_TRACE(BDG_ID_NSkvnRevUcrMD, "NSkvnRevUcrMD");
  (void)crnPar;
  if (newP != nullptr) *newP = nullptr;
  if (set == nullptr || ucr == nullptr || crnPnt == nullptr || hdr == nullptr || pln == nullptr ||
      newP == nullptr || (sideFlg != 1 && sideFlg != 2) || (crnType != 1 && crnType != 2) ||
      (crnSide != 0 && crnSide != 1)) {
    std::printf("\n[%s ERROR] Input Parameter\n", kName);
    return -1;
  }
  NSscnfTrsPnt* xMap = nullptr;
  NSscnfTrsPnt* yMap = nullptr;
  int counts[2] = {0, 0}, work[2] = {0, 0};
  int st = kvnRUMSub00(crnType, crnSide, crnPnt, set);
  if (st == 0) {
    NSkvnfDivTrsLn lines = mch::DivLinesOf(set);
    st = NSkvnDivRngPT(2, &lines, counts, &xMap, &yMap, work);
  }
  if (st != 0) {
    std::printf("\n[%s ERROR] on NSkvnDivRngPT(): %d\n", kName, st);
    off2d::FreeIf(xMap);
    off2d::FreeIf(yMap);
    return -2;
  }
  double (*loop)[3] = nullptr;
  int n = 0, rc = 0;
  if ((st = kvnRUMSub02(set, &loop, &n)) != 0) {
    if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] on kvnRUMSub02: %d\n", kName, st);
    std::printf("\n[%s ERROR] on %s(): %d\n", kName, "kvnRUMSub02", st);
    rc = -3;
  }
  if (rc == 0) {
    const int inFlg = ((crnSide == 0) ^ (crnType == 2) ^ (sideFlg == 2)) ? 1 : 0;
    st = kvnRUMSub01(hdr, loop, n - 1, set, counts, xMap, yMap, newP, ucr, pln, inFlg);
    if (st != 0) {
      if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] on kvnRUMSub01: %d\n", kName, st);
      rc = -5;
      if (*newP != nullptr) {
        NSkvnfUnCutRegion* head = nullptr;
        if (const int d = NSkvnDelRmnRG(&head, *newP); d != 0) {
          std::printf("\n[%s ERROR] on NSkvnDelRmnRG(): %d\n", kName, d);
          rc = -6;
        }
        *newP = nullptr;
      }
      if (rc == -5)
        std::printf("\n[%s ERROR] on %s(): %d\n", kName, "kvnRUMSub01", st == -6 ? 1 : -5);
    }
  }
  off2d::FreeIf(xMap);
  off2d::FreeIf(yMap);
  off2d::FreeIf(loop);
  if (rc == 0 && bdg_trc.snapping()) {
    BdgSnpLinF("<%s> Make (*cutRngSPP) = ", kName);
    NSkvnDspStr00(*newP);
  }
  return rc;
}

int NSkvnRevCrnMD(NSkvnfMidGudHd* hdr, NSkvnfPrjLin* set, NSkvnfUnCutRegion** ucrP,
                  const NSkvnfMdCrn* ini, NSkvnfMidAr* const* gudA, int astBetween, int areadir,
                  NSscnfTrsPntHed* outline, int sideFlg, int baslineId) {
  BDG_TRACE(BDG_ID_NSkvnRevCrnMD, "NSkvnRevCrnMD");
  const char* me = "NSkvnMakDivAr";
  if (hdr == nullptr || set == nullptr || ucrP == nullptr || *ucrP == nullptr || ini == nullptr ||
      gudA == nullptr)
    return -1;
  NSkvnfMdCrn wk = *ini;
  NSkvnfPrjLin saved{};
  NSkvnfCutPln pln{};
  NSkvnfMidAr* area = hdr->areSP;
  const bool dbg = NSkvnxDbgMode == 0;
  for (int i = 0; i < 4; ++i) {
    if (ini->parA[i] < -1e-6 || (astBetween != 0 && i > 1)) continue;
    NSkvnfMidAr* gud = gudA[i];
    if (gud == nullptr || gud->dim == 1) continue;
    const int side = i == 0 || i == 2 ? 0 : 1;
    const int type = i < 2 ? 1 : 2;
    NSscnfTrsPntHed* line = slot(set, i < 2 ? 0 : 1);
    if (line == nullptr) continue;
    if (kvnMDASub07(0, 0, set, &saved) != 0) {
      kvnMDASub07(0, 1, nullptr, &saved);
      return -11;
    }
    int failed = 0, st = 0;
    double sp = -1.0, ep = -1.0;
    st = NSkvnModLinEg(area != nullptr ? area->ucrSP : nullptr,
                       area != nullptr ? area->aftshp : nullptr, line, &sp, &ep, side,
                       gud->bfrshp, &pln);
    const double np = side == 0 ? sp : ep;
    if (st != 0 || np < -1e-6) {
      if (dbg)
        std::printf("%s Not RRemove 1 status=%d baslineId=%d iR=%d sideFlg=%d\n", me, st,
                    baslineId, i, sideFlg);
      failed = 1;
    }
    if (failed == 0) {
      line = slot(set, i < 2 ? 0 : 1);
      wk.parA[i] = np;
      std::memcpy(wk.pntAA[i], line->trsPntSP[side == 0 ? 0 : line->trsPos - 1].pntA,
                  sizeof wk.pntAA[i]);
      if ((st = kvnMDASub06(0, i, wk.pntAA, wk.parA, outline, areadir, set)) != 0) {
        if (dbg)
          std::printf("%s Not RRemove 2 status=%d baslineId=%d iR=%d sideFlg=%d\n", me, st,
                      baslineId, i, sideFlg);
        failed = 2;
      }
    }
    NSkvnfUnCutRegion* nu = nullptr;
    if (failed == 0) {
      clearScanRefs(set);
      if ((st = NSkvnRevUcrMD(set, *ucrP, ini->pntAA[i], ini->parA[i], hdr, &pln, sideFlg, type,
                              side, &nu)) != 0) {
        if (dbg)
          std::printf("%s Not RRemove 3 status=%d baslineId=%d iR=%d sideFlg=%d\n", me, st,
                      baslineId, i, sideFlg);
        failed = 3;
      }
    }
    if (failed == 0) {
      NSkvnfUnCutRegion* head = nullptr;
      if (NSkvnDelRmnRG(&head, *ucrP) != 0) {
        *ucrP = nu;
        kvnMDASub07(0, 1, nullptr, &saved);
        return -12;
      }
      *ucrP = nu;
      continue;
    }
    // A failed corner: the lines and the corner's working values as they
    // were before it, whichever step failed.
    if (dbg && failed == 3)
      std::printf("\n[%s ERROR] in NSkvnRevUcrMD: %d iR=%d baslineId=%d sideFlg=%d\n", me, st, i,
                  baslineId, sideFlg);
    wk.parA[i] = ini->parA[i];
    std::memcpy(wk.pntAA[i], ini->pntAA[i], sizeof wk.pntAA[i]);
    if (kvnMDASub07(0, 0, &saved, set) != 0) {
      kvnMDASub07(0, 1, nullptr, &saved);
      return -11;
    }
  }
  if (kvnMDASub07(0, 1, nullptr, &saved) != 0) return -11;
  return 0;
}
