// Rebuild of the machining area record for one offset of the MD mode: the
// record is emptied and gets one area shape made from an entry of the
// mid-guide header (the machining area, a removal area) or from a divided
// part walked along the partition lines and the machining-area outline.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"

namespace {

constexpr char kMe[] = "NSkvnSetOffAr";

double caseDistance() {
  const NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  return c != nullptr ? c->dist : 0.0;
}

// One shape in a new array of one, initialised with sid 1; null when no
// memory.
NSkvnfShpAr* newShapeArray(std::int32_t uid) {
  auto* a = static_cast<NSkvnfShpAr*>(BmCAllocArea(uid, static_cast<std::int32_t>(sizeof(NSkvnfShpAr))));
  if (a == nullptr) return nullptr;
  if (NSkvnIniShpAr(a, 1) != 0) {
    BmFreeArea(a);
    return nullptr;
  }
  return a;
}

// The start (end false) or end of partition line l: its position on the
// outline before the offset and the first or last point of its shape,
// exchanged when the line is reversed.
struct LinePos {
  double par;
  double* pnt;
};
LinePos lineEnd(const NSkvnfMidAr& l, bool end) {
  const bool last = end != (l.revFlg != 0);
  LinePos p{l.bfrpar[last ? 1 : 0], nullptr};
  if (l.bfrshp != nullptr) p.pnt = last ? l.bfrshp->pntLstSP->pnt : l.bfrshp->pntFstSP->pnt;
  return p;
}

bool hasPoints(const NSkvnfShpAr* s) {
  return s != nullptr && s->pntFstSP != nullptr && s->pntLstSP != nullptr;
}

// Appends the outline stretch from a to b walked in direction dir.
int appendStretch(NSkvnfShpAr* outl, int dir, LinePos a, LinePos b, NSkvnfShpAr** out) {
  return NSkvnDivPlyLn(3, dir, 1, outl, nullptr, a.par, b.par, a.pnt, b.pnt, caseDistance(), out,
                       nullptr);
}

int appendWhole(NSkvnfShpAr* shp, int dir, NSkvnfShpAr** out) {
  return NSkvnDivPlyLn(3, dir, 0, shp, nullptr, 0.0, 0.0, nullptr, nullptr, caseDistance(), out,
                       nullptr);
}

// Frees a shape made by the walk (its points and the record).
void dropShape(NSkvnfShpAr* s) {
  if (s == nullptr) return;
  (void)NSkvnFreShpAr(s);
  BmFreeArea(s);
}

}  // namespace

int kvnSOASub00(int dbg, NSkvnfMidAr* ent, NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_kvnSOASub00, "kvnSOASub00");
  if (ent == nullptr || area == nullptr || !hasPoints(ent->bfrshp)) return -1;
  area->numshp = 1;
  area->arshpSP = newShapeArray(bdg_trc.id());
  if (area->arshpSP == nullptr) return -1;
  area->wkshpSP = static_cast<NSkvnfShpAr*>(
      BmCAllocArea(bdg_trc.id(), static_cast<std::int32_t>(sizeof(NSkvnfShpAr))));
  if (area->wkshpSP == nullptr) return -1;
  NSkvnfShpAr* out = &area->arshpSP[0];
  if (appendWhole(ent->bfrshp, 1, &out) != 0) return -2;
  const NSkvnfShpAr& e = *ent->bfrshp;
  out->pagcnt = e.pagcnt;
  out->sid = 1;
  out->shptyp = e.shptyp;
  out->rgside = e.rgside;
  out->ocflag = e.ocflag;
  out->dirflg = e.dirflg;
  std::memcpy(out->arbox, e.arbox, sizeof out->arbox);
  std::memcpy(out->ofboxAA, e.ofboxAA, sizeof out->ofboxAA);
  area->areatyp = 3;
  if (NSkvnChkAre(area) != 0) return -4;
  if (dbg != 0) {
    BdgSnpLinF("%s --- Made NSkvnfArea ---", "kvnSOASub00");
    NSkvnDspShpAr(1, area->numshp, area->arshpSP);
  }
  return 0;
}

int kvnSOASub01(int dbg, int runMode, NSkvnfMidGudHd* hdr, int elmtId, NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_kvnSOASub01, "kvnSOASub01");
  static const char me[] = "kvnSOASub01";
  if (hdr == nullptr || area == nullptr || hdr->areSP == nullptr || hdr->prtSP == nullptr ||
      elmtId < 0 || elmtId >= hdr->numPrt || !hasPoints(hdr->areSP->bfrshp)) {
    return -1;
  }
  NSkvnfMidAr* P = hdr->prtSP;
  NSkvnfShpAr* outl = hdr->areSP->bfrshp;
  const NSkvnfMidAr& B = P[elmtId];
  const int dir = (B.side == hdr->rgnside && (B.side == 1 || B.side == 2)) ? -1 : 1;
  if (dbg != 0) BdgSnpLinF("%s runMode=%d elmtId=%d areadir=%d", me, runMode, elmtId, dir);
  NSkvnfShpAr* out = nullptr;
  auto fail = [&](int st) {
    dropShape(out);
    return st;
  };
  int pre = elmtId;
  // A chain of partition lines has at most numPrt links; a longer walk is
  // a loop in the links.
  for (int pass = 0; P[pre].nxtId != -1; ++pass) {
    const int nxt = P[pre].nxtId;
    if (pass >= hdr->numPrt || nxt < 0 || nxt >= hdr->numPrt) return fail(-2);
    if (dbg != 0) BdgSnpLinF("%s nxtId=%d setFlg=%d", me, nxt, P[nxt].chkFlg);
    if (!(pass == 0 && runMode == 1)) {
      const LinePos from = pass == 0 ? lineEnd(B, false) : lineEnd(P[pre], true);
      if (appendStretch(outl, dir, from, lineEnd(P[nxt], false), &out) != 0) return fail(-2);
      if (dbg != 0) BdgSnpLinF("%s Base Part Line -> Next Part Line", me);
    }
    if (!(runMode == 1 && P[nxt].dim == 1)) {
      if (!hasPoints(P[nxt].bfrshp) ||
          appendWhole(P[nxt].bfrshp, P[nxt].revFlg == 1 ? -1 : 1, &out) != 0) {
        return fail(-3);
      }
      if (dbg != 0) BdgSnpLinF("%s Part Line", me);
    }
    pre = nxt;
  }
  if (runMode == 1) {
    if (out == nullptr) return -7;
    out->sid = 1;
    area->numshp = 1;
    area->arshpSP = out;
    area->areatyp = 3;
    return 0;
  }
  if (dbg != 0) {
    BdgSnpLinF("%s Last Part Line -> Base Part Line preId=%d(%d) elmtId=%d(%d)", me, pre,
               P[pre].revFlg, elmtId, B.revFlg);
  }
  const LinePos from = pre == elmtId ? lineEnd(B, false) : lineEnd(P[pre], true);
  if (appendStretch(outl, dir, from, lineEnd(B, true), &out) != 0) return fail(-2);
  if (dbg != 0) BdgSnpLinF("%s Base Part Line", me);
  if (!hasPoints(B.bfrshp) || appendWhole(B.bfrshp, B.revFlg != 0 ? 1 : -1, &out) != 0) {
    return fail(-1);
  }
  out->sid = 1;
  area->numshp = 1;
  area->arshpSP = out;
  area->areatyp = 3;
  area->midgudtyp = 2;
  area->wkshpSP = static_cast<NSkvnfShpAr*>(
      BmCAllocArea(bdg_trc.id(), static_cast<std::int32_t>(sizeof(NSkvnfShpAr))));
  if (area->wkshpSP == nullptr) return -4;
  area->entid = 0;
  area->numRgnX = area->numRgnY = 0;
  area->rgnXSP = area->rgnYSP = nullptr;
  if (NSkvnChkAre(area) != 0) return -6;
  if (dbg != 0) {
    BdgSnpLinF("%s --- Made NSkvnfArea ---", me);
    NSkvnDspShpAr(1, area->numshp, area->arshpSP);
  }
  return 0;
}

int NSkvnSetOffAr(int runMode, NSkvnfMidGudHd* hdr, int type, int elmtId, NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_NSkvnSetOffAr, "NSkvnSetOffAr");
  const int dbg = bdg_trc.snapping() ? 1 : 0;
  const bool say = NSkvnxDbgMode == 0;
  auto fail = [&](const char* fmt, int st, int inner) {
    if (say) std::printf(fmt, kMe, inner);
    BdgErrSts(st);
    return st;
  };
  if (hdr == nullptr || area == nullptr) {
    return fail("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", -1, NSkvnxCLNo);
  }
  if (dbg != 0 && runMode == 0) BdgSnpLinF("NSkvnSetOffAr runMode=0, elmtId=%d", elmtId);
  // Empty the record: its shapes, then its work shapes.
  for (NSkvnfShpAr** shapes : {&area->arshpSP, &area->wkshpSP}) {
    if (*shapes == nullptr) continue;
    for (int i = 0; i < area->numshp; ++i) {
      if (const int st = NSkvnFreShpAr(&(*shapes)[i]); st != 0) {
        return fail("\n[%s ERROR] in NSkvnFreShpAr status=%d\n", -3, st);
      }
    }
    if (const int st = BmFreeArea(*shapes); st != 0) {
      return fail("\n[%s ERROR] BmFreeArea status=%d\n", -4, st);
    }
    *shapes = nullptr;
  }
  area->numshp = 0;
  if (const int st = NSkvnFreRgnAr(area); st != 0) {
    return fail("\n[%s ERROR] NSkvnFreRgnAr status=%d\n", -5, st);
  }
  int st = 0;
  switch (type) {
    case 1:
      st = kvnSOASub00(dbg, hdr->areSP, area);
      if (st == 0) area->midgudtyp = 1;
      break;
    case 2:
      st = kvnSOASub01(dbg, runMode, hdr, elmtId, area);
      if (st == 0) area->midgudtyp = 2;
      break;
    case 4:
      st = elmtId >= 0 && elmtId < hdr->numRmv && hdr->rmvSP != nullptr
               ? kvnSOASub00(dbg, &hdr->rmvSP[elmtId], area)
               : -1;
      if (st == 0) area->midgudtyp = 4;
      break;
    default:
      return fail("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", -1, NSkvnxCLNo);
  }
  if (st != 0) return fail("\n[%s ERROR] on kvnSOASub00 status=%d\n", -2, st);
  if (dbg != 0) BdgSnpLinF("<%s> Return Status = %d", kMe, 0);
  return 0;
}
