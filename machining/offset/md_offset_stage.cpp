// The MD-OFFSET stage: the machining area and its removal areas offset, the
// guide lines turned into partition lines that cut the area into parts,
// every part offset and made into a divided area, and the list of divided
// areas handed to the CL stage.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/edge_ids_internal.h"
#include "machining/offset/md_stage_steps_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

constexpr const char* kMe = "NSkvnOffAreMD";

bool DbgOn() { return NSkvnxDbgOff == 0; }
int PitTyp() { return NSkvnxPrmSet.slvPrmSP != nullptr ? NSkvnxPrmSet.slvPrmSP->pitTyp : 1; }

int Fail(int st, const char* fmt, int sub) {
  if (DbgOn()) std::printf(fmt, kMe, sub);
  return st;
}
int Fail(int st, const char* fmt) {
  if (DbgOn()) std::printf(fmt, kMe);
  return st;
}

// A debug file name from the case name with its first three characters
// replaced by tag, cut after cut characters, then suffix.
bool DbgName(const char* tag, int cut, const char* suffix, char* out, int size) {
  return NSkvnDbgFlNam(tag, cut, suffix, out, size) == 0;
}

// Edge ids and undercut polylines of the area. 0; -1 undercut polylines;
// -2 the edge-id table; -3 / -4 / -5 fetching, recording, releasing a
// polyline; -6 the undercut check; -7 memory.
int kvnOAMSub00(int dbg, NSkvnfArea* area, bool* edgIds) {
  BDG_TRACE(BDG_ID_kvnOAMSub00, "kvnOAMSub00");
  if (NSkvnAddPlyFk(area) != 0) return -1;
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  if (NSscnIniEdgId(s != nullptr ? s->rgnMdlNo : 0) < 0) return -2;
  *edgIds = true;
  int ret = 0;
  if (const int e = mch::ScanEdgeIds(&ret); e != 0) return -2 - e;
  (void)NSscnSrcEdgId();
  for (int k = 0; k < area->numshp && area->arshpSP != nullptr; ++k) {
    const NSkvnfShpAr* shp = &area->arshpSP[k];
    auto* pts = static_cast<double(*)[3]>(
        BmCAllocAry(BDG_ID_kvnOAMSub00, shp->numpnt > 0 ? shp->numpnt : 1, sizeof(double[3])));
    if (pts == nullptr) return -7;
    int n = 0;
    int j = 0;
    for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && j < shp->numpnt; p = p->nxtSP, ++j) {
      if (p->pF != 1) continue;
      if (n > 0 && std::fabs(p->pnt[0] - pts[n - 1][0]) < 1e-14 &&
          std::fabs(p->pnt[1] - pts[n - 1][1]) < 1e-14 &&
          std::fabs(p->pnt[2] - pts[n - 1][2]) < 1e-14) {
        continue;
      }
      std::memcpy(pts[n++], p->pnt, sizeof pts[0]);
    }
    if (dbg != 0) std::printf("shpSP->numpnt = %d, numAreaPly = %d\n", shp->numpnt, n);
    const int st = NSkvnChkFkk01(area, n, pts);
    BmFreeArea(pts);
    if (st < 0) return -6;
  }
  return 0;
}

// Debug path files of the partition lines of dimension dim with transit
// points, one path each. 0, or -1 when the work array cannot be had.
int kvnOAMSub04(int dbg, int dim, NSkvnfMidGudHd* hdr) {
  BDG_TRACE(BDG_ID_kvnOAMSub04, "kvnOAMSub04");
  (void)dbg;
  for (int i = 0; i < hdr->numPrt; ++i) {
    const NSkvnfMidAr& l = hdr->prtSP[i];
    const NSscnfTrsPntHed* h = l.afttrsSP;
    if (l.dim != dim || h == nullptr || h->trsPntSP == nullptr || h->trsPos < 1) continue;
    auto* pts = static_cast<double(*)[3]>(
        BmAllocAry(BDG_ID_kvnOAMSub04, h->trsPos, sizeof(double[3])));
    if (pts == nullptr) return -1;
    for (int k = 0; k < h->trsPos; ++k) std::memcpy(pts[k], h->trsPntSP[k].pntA, sizeof pts[0]);
    char suffix[24], nam[64];
    std::snprintf(suffix, sizeof suffix, "O%d", i);
    NSkvnfCmnFL f;
    if (DbgName(dim == 1 ? "Gd2" : "Gd3", 9, suffix, nam, sizeof nam) &&
        NSkvnOpnCmnFL(&f, nam, NSkvnxOffRad) == 0) {
      (void)NSkvnPutCmnFL(&f, h->trsPos, pts);
      (void)NSkvnClsCmnFL(&f);
    }
    BmFreeArea(pts);
  }
  return 0;
}

// The debug files of the stage's results.
void DumpResults(NSkvnfMidGudHd* hdr, NSkvnfDivAreaHd* list) {
  char suffix[24], nam[64];
  for (int i = 0; i < hdr->numRmv; ++i) {
    NSkvnfMidAr& r = hdr->rmvSP[i];
    if (r.id == -1 || r.dim == 1) continue;
    std::snprintf(suffix, sizeof suffix, "O%d", i);
    if (r.aftshp != nullptr && DbgName("Rmv", 9, suffix, nam, sizeof nam)) {
      (void)NSkvnPutPntFL(r.aftshp, 10, nam);
    }
    std::snprintf(suffix, sizeof suffix, "U%d", i);
    if (r.ucrSP != nullptr && DbgName("Rmv", 9, suffix, nam, sizeof nam)) {
      (void)NSkvnDmpUcrFL(0, r.ucrSP, nam);
    }
  }
  for (int i = 0; i < hdr->numPrt; ++i) {
    std::snprintf(suffix, sizeof suffix, "%d", i);
    if (hdr->prtSP[i].bfrshp != nullptr && DbgName("cut", 9, suffix, nam, sizeof nam)) {
      (void)NSkvnPutPntFL(hdr->prtSP[i].bfrshp, 0, nam);
    }
  }
  mdstage::AreaTable("--- Result Info ---", list);
  for (int k = 0; k < list->numarea; ++k) {
    NSkvnfDivArea& a = list->divAreaSP[k];
    if (a.efctFlg == 0) continue;
    std::snprintf(suffix, sizeof suffix, "U%d", k);
    if (a.cutRngSP != nullptr && DbgName("Div", 9, suffix, nam, sizeof nam)) {
      (void)NSkvnDmpUcrFL(0, a.cutRngSP, nam);
    }
    std::snprintf(suffix, sizeof suffix, "O%d", k);
    if (DbgName("Div", 9, suffix, nam, sizeof nam)) {
      (void)NSkvnPutDbgFL(nam, 0, 0, nullptr, a.offLinSP, nullptr, nullptr);
    }
  }
  bool any = false;
  for (int k = 0; k < hdr->numAst && hdr->astSP != nullptr; ++k) {
    any = any || hdr->astSP[k].outPar > 0.0 || hdr->astSP[k].ofsIdx > 0.0;
  }
  NSkvnfCmnFL f;
  if (any && DbgName("Ast", 15, "", nam, sizeof nam) && NSkvnOpnCmnFL(&f, nam, NSkvnxOffRad) == 0) {
    for (int k = 0; k < hdr->numAst; ++k) {
      const NSkvnfAstPnt& a = hdr->astSP[k];
      if (a.outPar < 0.0 && a.ofsIdx < 0.0) continue;
      const double seg[2][3] = {{a.pntA[0], a.pntA[1], a.pntA[2]}, {a.ofsA[0], a.ofsA[1], a.ofsA[2]}};
      (void)NSkvnPutCmnFL(&f, 2, seg);
    }
    (void)NSkvnClsCmnFL(&f);
  }
}

// Frees the area's shapes, work shapes, region arrays and record. 0, or -1
// when a release failed.
int FreeArea(NSkvnfArea* area) {
  int st = 0;
  for (int k = 0; area->arshpSP != nullptr && k < area->numshp; ++k) {
    if (NSkvnFreShpAr(&area->arshpSP[k]) != 0) st = -1;
  }
  for (int k = 0; area->wkshpSP != nullptr && k < area->numshp; ++k) {
    if (NSkvnFreShpAr(&area->wkshpSP[k]) != 0) st = -1;
  }
  if (area->arshpSP != nullptr && BmFreeArea(area->arshpSP) != 0) st = -1;
  if (area->wkshpSP != nullptr && BmFreeArea(area->wkshpSP) != 0) st = -1;
  if (NSkvnFreRgnAr(area) != 0) st = -1;
  if (BmFreeArea(area) != 0) st = -1;
  return st;
}

// The machining area and the removal areas offset by the tool; the
// machining area's offset outline kept, closed, as transit points. A removal
// area too small to offset is dropped with a warning (its id set to -1). The
// caller releases the area afterwards. 0; 1 the tool cannot keep its
// contacts in the area (its line printed); below 0 a failure.
int OffsetAreas(int dbg, NSkvnfArea* area, NSkvnfMidGudHd* hdr) {
  hdr->curEle = 0;
  if (const int st = NSkvnSetOffAr(0, hdr, 1, 1, area); st != 0) {
    return Fail(-2, "\n[%s ERROR] in NSkvnSetOffAr status = %d\n", st);
  }
  NSkvnfUnCutRegion* ucr = nullptr;
  const int off = NSkvnOffAre(area, &ucr, hdr, nullptr);
  if (off < 0) return Fail(-3, "\n[%s ERROR] in NSkvnOffAre status=%d\n", off);
  if (off == 1 || off == 2) return Fail(-13, "\n[%s ERROR] in NSkvnOffAre\n");
  NSkvnfMidAr* are = hdr->areSP;
  are->aftshp = area->wkshpSP;
  are->ucrSP = ucr;
  area->wkshpSP = nullptr;
  if (dbg != 0) NSkvnDspShpAr(1, 1, are->aftshp);
  if (PitTyp() == 2 && NSkvnCreTchAr(are->bfrshp, are->aftshp) != 0) {
    return Fail(-15, "\n[%s ERROR] in NSkvnCreTchAr\n");
  }
  auto* trs = static_cast<NSscnfTrsPntHed*>(
      BmCAllocArea(BDG_ID_NSkvnOffAreMD, static_cast<std::int32_t>(sizeof(NSscnfTrsPntHed))));
  if (trs == nullptr) return Fail(-12, "\n[%s ERROR] Memory Alloc\n");
  are->afttrsSP = trs;
  if (are->aftshp == nullptr ||
      NSkvnCnvShpDt(6, are->aftshp, 1, 0, trs, nullptr, nullptr, nullptr) != 0 ||
      trs->trsPntSP == nullptr || trs->trsPos < 1) {
    return Fail(-14, "\n[%s ERROR] in NSkvnCntShpDt\n");
  }
  auto* g = static_cast<NSscnfTrsPnt*>(BmReallocAry(trs->trsPntSP, trs->trsPos + 1, sizeof(NSscnfTrsPnt)));
  if (g == nullptr) return Fail(-12, "\n[%s ERROR] Memory Alloc\n");
  trs->trsPntSP = g;
  g[trs->trsPos] = g[0];
  trs->trsPos += 1;
  trs->trsArea = trs->trsPos;
  if (dbg != 0) {
    BdgSnpLinF("<%s> Converted Offset Mac Area", kMe);
    NSscnDmpTrsPt(trs->trsPos, trs->trsPntSP, 1);
  }
  if (const int st = mdstage::kvnOAMSub05(dbg, trs, ucr); st != 0) {
    return Fail(-18, "\n[%s ERROR] on kvnOAMSub05 status = %d\n", st);
  }
  if (dbg != 0) {
    char nam[64];
    if (DbgName("ARE", 11, "O", nam, sizeof nam)) (void)NSkvnPutPntFL(are->aftshp, 10, nam);
    if (ucr != nullptr && DbgName("ARE", 11, "U", nam, sizeof nam)) (void)NSkvnDmpUcrFL(0, ucr, nam);
  }
  if (PitTyp() == 2) {
    if (const int st = NSkvnOffAstPt(hdr); st != 0) {
      return Fail(-8, "\n[%s ERROR] in NSkvnOffAstPt status = %d\n", st);
    }
  }
  for (int i = 0; i < hdr->numRmv; ++i) {
    NSkvnfMidAr& r = hdr->rmvSP[i];
    if (r.dim == 1) continue;
    hdr->curEle = i;
    if (const int st = NSkvnSetOffAr(0, hdr, 4, i, area); st != 0) {
      return Fail(-2, "\n[%s ERROR] in NSkvnSetOffAr status = %d\n", st);
    }
    NSkvnfUnCutRegion* ru = nullptr;
    const int ro = NSkvnOffAre(area, &ru, hdr, nullptr);
    if (ro < 0) return Fail(-3, "\n[%s ERROR] in NSkvnOffAre status=%d\n", ro);
    if (ro == 1 || ro == 2) {
      double a[3], b[3];
      mdstage::ShapeEnds(r.bfrshp, a, b);
      std::printf(
          "\n### NSkvnOffAreMD WARNING: Ignore Remove Area, Because Area size is too small to "
          "offset\n");
      std::printf("### Starting point=(%lf,%lf,%lf)\n", a[0], a[1], a[2]);
      r.id = -1;
      continue;
    }
    r.aftshp = area->wkshpSP;
    r.ucrSP = ru;
    area->wkshpSP = nullptr;
  }
  // A tool too wide for the area: the contacts where the ranges end.
  const int tch = NSkvnChkTchMD(hdr);
  return tch < 0 ? Fail(-20, "\n[%s ERROR] in NSkvnChkTchMD status = %d\n", tch) : tch;
}

// The divided areas, from the header alone (the area is released by now):
// the base lines of the guides that are not 2D made, the areas clipped by
// the 2D guides and their part lines sorted, then the divided areas listed
// into *listP and checked for invalid divisions.
int DivideAreas(int dbg, NSkvnfMidGudHd* hdr, int numDim2, int numOther, NSkvnfDivAreaHd** listP) {
  if (numOther > 0) {
    if (const int st = NSkvnCreBas03(nullptr, hdr, nullptr, nullptr, nullptr, nullptr); st != 0) {
      return Fail(-7, "\n[%s ERROR] in NSkvnCreBas03 status = %d\n", st);
    }
    if (const int st = mdstage::kvnOAMSub03(dbg, hdr); st != 0) {
      return Fail(-11, "\n[%s ERROR] on kvnOAMSub03 status = %d\n", st);
    }
    if (dbg != 0) (void)kvnOAMSub04(dbg, 1, hdr);
  }
  if (numDim2 > 0) {
    if (const int st = NSkvnClpAreDv(hdr); st != 0) {
      return Fail(-5, "\n[%s ERROR] in NSkvnClpAreDv status = %d\n", st);
    }
    if (const int st = NSkvnSrtPrtLn(0, hdr, nullptr); st != 0) {
      return Fail(-6, "\n[%s ERROR] in NSkvnSrtPrtLn status = %d\n", st);
    }
    if (dbg != 0) (void)kvnOAMSub04(dbg, 2, hdr);
  }
  if (const int st = mdstage::OutlineGuideLeads(dbg, hdr); st != 0) {
    return Fail(-6, "\n[%s ERROR] in NSkvnSrtPrtLn status = %d\n", st);
  }
  if (const int st = mdstage::kvnOAMSub01(dbg, hdr); st != 0) {
    return Fail(-9, "\n[%s ERROR] on kvnOAMSub01 status = %d\n", st);
  }
  auto* list = static_cast<NSkvnfDivAreaHd*>(
      BmCAllocArea(BDG_ID_NSkvnOffAreMD, static_cast<std::int32_t>(sizeof(NSkvnfDivAreaHd))));
  if (list == nullptr) return Fail(-12, "\n[%s ERROR] Memory Alloc\n");
  *listP = list;
  if (const int st = NSkvnSrtPrtLn(1, hdr, list); st != 0) {
    return Fail(-6, "\n[%s ERROR] in NSkvnSrtPrtLn status = %d\n", st);
  }
  if (const int st = mdstage::kvnOAMSub02(dbg, hdr, list); st != 0) {
    return Fail(-10, "\n[%s ERROR] on kvnOAMSub02 status = %d\n", st);
  }
  if (NSkvnChkInvDv(hdr, list) != 0) return Fail(-16, "\n[%s ERROR] in NSkvnChkInvDv\n");
  if (dbg != 0) DumpResults(hdr, list);
  return 0;
}

}  // namespace

int NSkvnOffAreMD(NSkvnfArea* area, NSkvnfMidGudHd* hdr, NSkvnfDivAreaHd** listP) {
  BDG_TRACE(BDG_ID_NSkvnOffAreMD, "NSkvnOffAreMD");
  const int dbg = bdg_trc.snapping() ? 1 : 0;
  if (listP != nullptr) *listP = nullptr;
  if (area == nullptr || hdr == nullptr || listP == nullptr || hdr->areSP == nullptr) {
    return Fail(-1, "\n[%s ERROR] Input Parameter [ CL No. %d ]\n", NSkvnxCLNo);
  }
  int numDim2 = 0, numOther = 0;
  for (int i = 0; i < hdr->numGud && hdr->gudSP != nullptr; ++i) {
    if (hdr->gudSP[i].dim == 2) {
      ++numDim2;
    } else {
      ++numOther;
    }
  }
  // The edge-id table is released on every way out once it is made.
  bool edgIds = false;
  auto finish = [&](int st) {
    if (edgIds) {
      const int te = NSscnTrmEdgId();
      if (st == 0 && te < 0) st = Fail(-19, "\n[%s ERROR] on NSscnTrmEdgId status = %d\n", te);
    }
    if (dbg != 0) BdgSnpLinF("<%s> Return Status = %d", kMe, st);
    return st;
  };
  if (const int st = kvnOAMSub00(dbg, area, &edgIds); st != 0) {
    return finish(Fail(-4, "\n[%s ERROR] on kvnOAMSub00 status = %d\n", st));
  }
  if (const int st = OffsetAreas(dbg, area, hdr); st != 0) return finish(st);
  if (FreeArea(area) != 0) return finish(Fail(-17, "\n[%s ERROR] Memory Free\n"));
  return finish(DivideAreas(dbg, hdr, numDim2, numOther, listP));
}
