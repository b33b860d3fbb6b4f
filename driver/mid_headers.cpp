// The mid-guide headers of the MD mode: the shapes of the area file are
// sorted by their order into guides, the machining area, removal areas and
// assist points, and the area record is rebuilt as the machining area with
// its removal areas and checked as a RING or CLOSE area.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "base/bm.h"
#include "driver/nskvn.h"

namespace {

constexpr std::int32_t kUid = 79802;
constexpr double kNoHeight = 1.0e8;  // z of a point read without height
constexpr double kDumpZ = 1000.0;    // z of such points in the debug path files
const char kMe[] = "NSkvnMakMidHd";

enum class Role { Area, Guide, Remove, Assist, Other };

// In every shape, curve k and its points get cid k.
void numberCurves(NSkvnfShpAr* s) {
  if (s->crvSP == nullptr) return;
  for (std::int32_t k = 0; k < s->numcrv; ++k) {
    NSkvnfShpCrv* c = &s->crvSP[k];
    c->cid = k;
    NSkvnfArePnt* p = c->pntSP;
    for (std::int32_t j = 0; j < c->numpnt && p != nullptr; ++j, p = p->nxtSP) p->cid = k;
  }
}

// 2 when a point of the shape has a height, else 1.
int dimOf(const NSkvnfShpAr* s, double dist) {
  std::int32_t j = 0;
  for (const NSkvnfArePnt* p = s->pntFstSP; p != nullptr && j < s->numpnt; p = p->nxtSP, ++j)
    if (p->pnt[2] < kNoHeight - dist) return 2;
  return 1;
}

// 1 for a shape of exactly two points whose squared distance is at most
// 1.6 x DISTANCE (a squared length against the tolerance itself, kept so).
int pntOf(const NSkvnfShpAr* s, double dist) {
  const NSkvnfArePnt* p = s->pntFstSP;
  if (s->numpnt != 2 || p == nullptr || p->nxtSP == nullptr) return 0;
  double d2 = 0.0;
  for (int k = 0; k < 3; ++k) d2 += (p->nxtSP->pnt[k] - p->pnt[k]) * (p->nxtSP->pnt[k] - p->pnt[k]);
  return d2 <= 1.6 * dist ? 1 : 0;
}

// Frees an entry array with the shape records the entries hold (the point
// pages are shared with the area record's shapes and stay).
void freeEntries(NSkvnfMidAr* a, std::int32_t n) {
  if (a == nullptr) return;
  for (std::int32_t i = 0; i < n; ++i)
    if (a[i].bfrshp != nullptr) BmFreeArea(a[i].bfrshp);
  BmFreeArea(a);
}

void freeHeader(NSkvnfMidGudHd* h) {
  freeEntries(h->areSP, h->areSP != nullptr ? 1 : 0);
  freeEntries(h->gudSP, h->numGud);
  freeEntries(h->rmvSP, h->numRmv);
  if (h->astSP != nullptr) BmFreeArea(h->astSP);
  BmFreeArea(h);
}

// The work of one call: the header being made and the result of the last
// growth of an entry array (printed with a lack of memory).
struct Work {
  NSkvnfMidGudHd* hd = nullptr;
  int lastIni = 0;
};

int memFail(const Work& w) {
  if (NSkvnxDbgOff == 0) std::printf("\n[%s ERROR] Memory Alloc status = %d\n", kMe, w.lastIni);
  return -2;
}

int orderFail() {
  std::printf("\n[ERROR] Area File Order injustice\n");
  return -7;
}

// Appends one entry of the given type to an array: its id is its index and
// its shape a copy of s (sid 1 when renumber is set).
int addEntry(Work* w, NSkvnfMidAr** arP, std::int32_t* numP, int type, int dim,
             const NSkvnfShpAr* s, bool renumber) {
  w->lastIni = NSkvnIniMidAr(arP, numP, 1);
  if (w->lastIni != 0) {
    if (NSkvnxDbgOff == 0)
      std::printf("\n[%s ERROR] in NSkvnIniMidAr status = %d\n", kMe, w->lastIni);
    return -4;
  }
  NSkvnfMidAr* e = &(*arP)[*numP - 1];
  e->type = type;
  e->dim = dim;
  e->id = type == 1 ? 0 : *numP - 1;
  auto* copy = static_cast<NSkvnfShpAr*>(BmAllocArea(kUid, sizeof(NSkvnfShpAr)));
  if (copy == nullptr) return memFail(*w);
  *copy = *s;
  if (renumber) copy->sid = 1;
  e->bfrshp = copy;
  return 0;
}

int addAssist(Work* w, const NSkvnfShpAr* s) {
  NSkvnfMidGudHd* h = w->hd;
  const std::int32_t bytes = BmArySize(h->numAst + 1, sizeof(NSkvnfAstPnt));
  auto* a = static_cast<NSkvnfAstPnt*>(h->astSP == nullptr ? BmAllocArea(kUid, bytes)
                                                            : BmReallocArea(h->astSP, bytes));
  if (a == nullptr) return memFail(*w);
  h->astSP = a;
  NSkvnfAstPnt* n = &a[h->numAst++];
  std::memset(n, 0, sizeof(*n));
  std::memcpy(n->pntA, s->pntFstSP->pnt, sizeof n->pntA);
  return 0;
}

// Sorts the shapes into their roles (step by step in the order of the
// record); roles[h] says what shape h became.
int sortShapes(Work* w, NSkvnfArea* area, Role* roles) {
  NSkvnfMidGudHd* h = w->hd;
  const double dist = NSkvnxPrmSet.calCndSP->dist;
  bool haveArea = false, haveAssist = false;
  for (std::int32_t i = 0; i < area->numshp; ++i) {
    const NSkvnfShpAr* s = &area->arshpSP[i];
    roles[i] = Role::Other;
    if (s->pntFstSP == nullptr) {
      if (NSkvnxDbgOff == 0) std::printf("\n[%s ERROR]  Area Shape is NULL %d\n", kMe, i);
      return -3;
    }
    const int dim = dimOf(s, dist), pnt = pntOf(s, dist);
    const bool closed = s->ocflag == 1;
    int st = 0;
    if (!haveArea) {
      if (pnt == 1) return orderFail();
      if (closed) {
        std::int32_t one = 0;
        st = addEntry(w, &h->areSP, &one, 1, dim, s, true);
        haveArea = true;
        roles[i] = Role::Area;
      } else {
        st = addEntry(w, &h->gudSP, &h->numGud, h->numGud == 0 ? 2 : 3, dim, s, false);
        roles[i] = Role::Guide;
      }
    } else if (pnt == 1) {
      st = addAssist(w, s);
      haveAssist = true;
      roles[i] = Role::Assist;
    } else if (closed && !haveAssist) {
      st = addEntry(w, &h->rmvSP, &h->numRmv, 4, dim, s, true);
      roles[i] = Role::Remove;
    } else {
      return orderFail();
    }
    if (st != 0) return st;
  }
  if (!haveArea) {
    std::printf("\n[ERROR] CL Calculate end because Area Line is Nothing\n");
    return -8;
  }
  return 0;
}

// Writes an entry's shape to a debug path file; a line without heights is
// written at z 1000.0 and given back its 1.0e8 afterwards.
void putEntry(const NSkvnfMidAr* e, const char* suffix) {
  char path[BF_PATHSZ];
  if (e->bfrshp == nullptr || NSkvnDbgFlNam("Inp", 9, suffix, path, sizeof path) != 0) return;
  NSkvnfShpAr* s = e->bfrshp;
  auto setZ = [s](double z) {
    std::int32_t j = 0;
    for (NSkvnfArePnt* p = s->pntFstSP; p != nullptr && j < s->numpnt; p = p->nxtSP, ++j)
      p->pnt[2] = z;
  };
  if (e->dim == 1) setZ(kDumpZ);
  NSkvnPutPntFL(s, 0, path);
  if (e->dim == 1) setZ(kNoHeight);
}

void dumpHeader(const NSkvnfMidGudHd* h) {
  BdgSnpLinF("%s === NSkvnfMidGudHd Info ===", "<NSkvnMakMidHd>");
  BdgSnpLinF("  area   : %d (dim=%d)", h->areSP != nullptr ? 1 : 0,
             h->areSP != nullptr ? h->areSP->dim : 0);
  BdgSnpLinF("  guide  : %d", h->numGud);
  BdgSnpLinF("  remove : %d", h->numRmv);
  BdgSnpLinF("  assist : %d", h->numAst);
  NSkvnDspAstPt(h->numAst, h->astSP);
  if (h->areSP != nullptr) NSkvnDspShpAr(0, 1, h->areSP->bfrshp);
  for (std::int32_t i = 0; i < h->numGud; ++i) NSkvnDspShpAr(0, 1, h->gudSP[i].bfrshp);
  for (std::int32_t i = 0; i < h->numRmv; ++i) NSkvnDspShpAr(0, 1, h->rmvSP[i].bfrshp);
  putEntry(h->areSP, "A");
  char suffix[24];
  for (std::int32_t i = 0; i < h->numGud; ++i) {
    std::snprintf(suffix, sizeof suffix, "L%d", i);
    putEntry(&h->gudSP[i], suffix);
  }
  for (std::int32_t i = 0; i < h->numRmv; ++i) {
    std::snprintf(suffix, sizeof suffix, "R%d", i);
    putEntry(&h->rmvSP[i], suffix);
  }
}

// Copies an entry's shape whole into the empty shape dst of the rebuilt
// record, with the fields of the source that the area check reads. The
// points and curves take the shape number of dst, as the area reader gives
// them theirs (the copies carry the number of their place in the area file).
int copyShape(const NSkvnfShpAr* src, NSkvnfShpAr* dst, double dist) {
  NSkvnfShpAr* out = dst;
  if (NSkvnDivPlyLn(3, 1, 0, const_cast<NSkvnfShpAr*>(src), nullptr, 0.0, 0.0, nullptr, nullptr,
                    dist, &out, nullptr) != 0)
    return -1;
  dst->pagcnt = src->pagcnt;
  dst->shptyp = 1;
  dst->rgside = src->rgside;
  dst->ocflag = src->ocflag;
  dst->dirflg = src->dirflg;
  std::memcpy(dst->arbox, src->arbox, sizeof dst->arbox);
  std::memcpy(dst->ofboxAA, src->ofboxAA, sizeof dst->ofboxAA);
  std::int32_t j = 0;
  for (NSkvnfArePnt* p = dst->pntFstSP; p != nullptr && j < dst->numpnt; p = p->nxtSP, ++j)
    p->sid = dst->sid;
  for (std::int32_t k = 0; k < dst->numcrv && dst->crvSP != nullptr; ++k) dst->crvSP[k].sid = dst->sid;
  return 0;
}

}  // namespace

int kvnMMHSub00(int traced, NSkvnfMidGudHd* hd, NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_kvnMMHSub00, "kvnMMHSub00");
  const double dist = NSkvnxPrmSet.calCndSP->dist;
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < hd->numRmv; ++i)
    if (hd->rmvSP[i].dim == 2) ++n;
  auto* shp = static_cast<NSkvnfShpAr*>(
      BmCAllocAry(kUid, n + 1, sizeof(NSkvnfShpAr)));
  if (shp == nullptr) return BdgFail(-1);
  area->arshpSP = shp;
  area->numshp = n + 1;
  for (std::int32_t i = 0; i <= n; ++i)
    if (NSkvnIniShpAr(&shp[i], i + 1) != 0) return BdgFail(-1);
  if (copyShape(hd->areSP->bfrshp, &shp[0], dist) != 0) return BdgFail(-2);
  std::int32_t k = 1;
  for (std::int32_t i = 0; i < hd->numRmv; ++i) {
    if (hd->rmvSP[i].dim == 1) continue;
    if (copyShape(hd->rmvSP[i].bfrshp, &shp[k], dist) != 0) return BdgFail(-3);
    ++k;
  }
  area->areatyp = n > 0 ? 2 : 3;
  NSkvnxGudLoopNumA[0] = 1;
  NSkvnxGudLoopNumA[1] = n;
  if (NSkvnChkAre(area) != 0) return BdgFail(-4);
  if (traced != 0) {
    BdgSnpLinF("%s --- Made NSkvnfArea ---", "<kvnMMHSub00>");
    NSkvnDspShpAr(0, area->numshp, area->arshpSP);
  }
  return 0;
}

int NSkvnMakMidHd(NSkvnfArea* area, NSkvnfMidGudHd** midHdP) {
  BDG_TRACE(BDG_ID_NSkvnMakMidHd, "NSkvnMakMidHd");
  if (midHdP != nullptr) *midHdP = nullptr;
  if (area == nullptr || midHdP == nullptr || area->numshp <= 0 || area->arshpSP == nullptr ||
      NSkvnxPrmSet.calCndSP == nullptr) {
    if (NSkvnxDbgOff == 0)
      std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", kMe, NSkvnxCLNo);
    return BdgFail(-1);
  }
  for (std::int32_t i = 0; i < area->numshp; ++i) numberCurves(&area->arshpSP[i]);
  Work w;
  w.hd = static_cast<NSkvnfMidGudHd*>(BmCAllocArea(kUid, sizeof(NSkvnfMidGudHd)));
  if (w.hd == nullptr) return BdgFail(memFail(w));
  NSkvnfMidGudHd* h = w.hd;
  h->rgnside = 1;
  h->guidId = -1;
  auto* roles = static_cast<Role*>(
      BmAllocAry(kUid, area->numshp, sizeof(Role)));
  int st = roles == nullptr ? memFail(w) : sortShapes(&w, area, roles);
  if (st == 0 && bdg_trc.snapping()) dumpHeader(h);
  if (st == 0 && h->numGud == 0) {
    std::printf("\n[ERROR] CL Calculate end because Guide Line is Nothing\n");
    st = -5;
  }
  if (st == 0 && h->areSP->dim == 1) {
    std::printf("\n[ERROR] CL Calculate end because Mac Area Line isn't on Serface\n");
    st = -6;
  }
  if (st != 0) {
    // Nothing of the area record has changed but the curve numbers.
    if (roles != nullptr) BmFreeArea(roles);
    freeHeader(h);
    return BdgFail(st);
  }
  // The shapes now live in the header; an assist point's shape is kept
  // only as its point, so its own page goes with the record's arrays.
  for (std::int32_t i = 0; i < area->numshp; ++i)
    if (roles[i] == Role::Assist) NSkvnFreShpAr(&area->arshpSP[i]);
  BmFreeArea(roles);
  BmFreeArea(area->arshpSP);
  area->arshpSP = nullptr;
  if (area->wkshpSP != nullptr) BmFreeArea(area->wkshpSP);
  area->wkshpSP = nullptr;
  area->numshp = 0;
  *midHdP = h;
  st = kvnMMHSub00(bdg_trc.snapping() ? 1 : 0, h, area);
  if (st != 0) {
    std::printf("\n[ERROR] in kvnMMHSub00 status=%d\n", st);
    return BdgFail(-9);
  }
  return 0;
}
