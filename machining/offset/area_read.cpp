// The machining area read from the area file at INIT: every curve set of
// the area model becomes one shape per closed loop, a chain of points along
// its curves.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "kernel/construct/yapprox.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "model/nsiof.h"
#include "run/nskvn_run.h"

namespace {

constexpr std::int32_t kUidAre = 78005;
constexpr std::int32_t kUidArePL = 78006;
constexpr double kMdZ = 1.0e8;  // heights of 2D curves in MD mode

int areReason(int st, const char* reason) {
  BdgErrSts(st);
  std::printf("\n### NSkvnCreAre ERROR(%d)\n", st);
  std::printf("\t\t>>> %s\n", reason);
  return st;
}

int areMemory(int st) {
  BdgErrSts(st);
  std::printf("\n### NSkvnCreAre ERROR(%d): MEMORY ERROR\n", st);
  return st;
}

int plReason(int st, const char* fmt, int val) {
  char reason[128];
  std::snprintf(reason, sizeof reason, fmt, val);
  BdgErrSts(st);
  std::printf("\n### NSkvnCreArePL ERROR(%d)\n", st);
  std::printf("\t\t>> %s\n", reason);
  return st;
}

int plMemory(int st, const char* what) {
  BdgErrSts(st);
  std::printf("\n### NSkvnCreArePL ERROR(%d): %s\n", st, what);
  return st;
}

// Both shape arrays grown to n entries (the first time allocated); the
// entries added to the second array are cleared.
int growShapes(NSkvnfArea* a, std::int32_t n) {
  std::int32_t bytes = BmArySize(n, sizeof(NSkvnfShpAr));
  std::int32_t old = a->arshpSP != nullptr ? a->numshp : 0;
  NSkvnfShpAr* s1 = static_cast<NSkvnfShpAr*>(
      a->arshpSP == nullptr ? BmCAllocArea(kUidArePL, bytes) : BmReallocArea(a->arshpSP, bytes));
  if (s1 == nullptr) return plMemory(-31, "Memory Realloc");
  a->arshpSP = s1;
  NSkvnfShpAr* s2 = static_cast<NSkvnfShpAr*>(
      a->wkshpSP == nullptr ? BmCAllocArea(kUidArePL, bytes) : BmReallocArea(a->wkshpSP, bytes));
  if (s2 == nullptr) return plMemory(-32, "Memory Realloc");
  a->wkshpSP = s2;
  for (std::int32_t i = old; i < n; ++i) std::memset(&s2[i], 0, sizeof(NSkvnfShpAr));
  return 0;
}

int emptyShape(NSkvnfShpAr* shp, int sid) {
  int st = NSkvnIniShpAr(shp, sid);
  if (st == 0) return 0;
  BdgErrSts(-30);
  std::printf("\n[%s ERROR] on NSkvnIniShpAr(): %d\n", "NSkvnCreArePL", st);
  return -30;
}

// The points of one curve: yacp02 with doubled room until they suffice.
// 0 with the points (WmFreeWk); -5 the approximation failed or the fifth
// try still had too little room.
int approximate(const YCrv* crv, const double* tol, double maxd, int* num, double** pnt) {
  int maxpnt = 1000;
  for (int tries = 1;; ++tries, maxpnt *= 2) {
    int dim = 0;
    double* prm = nullptr;
    *pnt = nullptr;
    int st = yacp02(crv, 1, 0.0, 0.0, 1, maxd, 0, tol, maxpnt, &dim, num, pnt, &prm);
    if (st < 0) return plReason(-5, "yacp02() status=%d", st);
    WmFreeWk(prm);
    if (st == 0 || st > 3) return 0;
    WmFreeWk(*pnt);
    *pnt = nullptr;
    if (tries == 5) return plReason(-5, "yacp02() status=%d", st);
  }
}

// What one curve set is being turned into.
struct SetWork {
  NSkvnfArea* area;
  const NSatrCrvSet* set;
  int* shpNum;
  NSkvnfShpAr* shp;       // current shape
  std::int32_t k;         // curves in the current shape
  NSkvnfArePnt* last;     // last point written
};

// Appends the points of curve j (record rec) to the current shape.
int addCurve(SetWork* w, std::int32_t j, const NSentRec* rec, int num, const double* pnt) {
  NSkvnfShpAr* shp = w->shp;
  NSkvnfShpCrv* c = &shp->crvSP[w->k];
  std::memset(c, 0, sizeof *c);
  c->entid = w->set->entP[j].id;
  c->cid = w->k;
  c->sid = shp->sid;
  c->enttyp = static_cast<std::uint8_t>(rec->type);
  c->numpnt = num;
  for (int i = 0; i < num; ++i) {
    NSkvnfArePnt* p = NSkvnGetShpPt(shp);
    if (p == nullptr) return plMemory(-13, "Memory Alloc");
    p->cid = j;
    p->sid = shp->sid;
    p->pF = 1;
    p->aF = i == 0 ? 2 : (i == num - 1 ? 3 : 1);
    std::memcpy(p->pnt, &pnt[3 * i], sizeof p->pnt);
    if (shp->pntFstSP == nullptr) {
      shp->pntFstSP = p;
    } else {
      w->last->nxtSP = p;
      p->preSP = w->last;
    }
    w->last = p;
    if (i == 0) {
      c->pntSP = p;
      for (int a = 0; a < 3; ++a) c->crvbox[2 * a] = c->crvbox[2 * a + 1] = p->pnt[a];
    }
    for (int a = 0; a < 3; ++a) {
      if (p->pnt[a] < c->crvbox[2 * a]) c->crvbox[2 * a] = p->pnt[a];
      if (p->pnt[a] > c->crvbox[2 * a + 1]) c->crvbox[2 * a + 1] = p->pnt[a];
    }
  }
  // The shape's box is that of its points: the curve set's record box is
  // only a bound, and a loose one would move the scan grid laid over it.
  for (int a = 0; num > 0 && a < 3; ++a) {
    if (c->crvbox[2 * a] < shp->arbox[2 * a]) shp->arbox[2 * a] = c->crvbox[2 * a];
    if (c->crvbox[2 * a + 1] > shp->arbox[2 * a + 1]) shp->arbox[2 * a + 1] = c->crvbox[2 * a + 1];
  }
  ++w->k;
  return 0;
}

// A closed loop before the last curve: the shape ends and a new one starts.
int splitShape(SetWork* w, int* loops) {
  NSkvnfArea* a = w->area;
  if (NSkvnxShpArFlg == 1) {
    return plReason(-33, "CMPCRV LOOPS IN SHAPE AREA MODE (set %d)", w->set->nump);
  }
  w->shp->ocflag = 1;
  w->shp->numcrv = w->k;
  w->shp->pntLstSP = w->last;
  ++*w->shpNum;
  int st = growShapes(a, a->numshp + 2);
  if (st < 0) return st;
  ++a->numshp;
  NSkvnfShpAr* shp = &a->arshpSP[*w->shpNum];
  st = emptyShape(shp, *w->shpNum + 1);
  if (st < 0) return st;
  shp->ocflag = 1;
  shp->crvSP = static_cast<NSkvnfShpCrv*>(
      BmAllocAry(kUidArePL, w->set->nump, sizeof(NSkvnfShpCrv)));
  if (shp->crvSP == nullptr) return plMemory(-10, "Memory Alloc");
  ++*loops;
  w->shp = shp;
  w->k = 0;
  w->last = nullptr;
  return 0;
}

// One curve j of the set: read, converted, approximated and appended.
int oneCurve(SetWork* w, std::int32_t j, const double* tol, int* loops) {
  const NSatrCrvSet* set = w->set;
  if (NSkvnxShpArFlg == 1 && set->entP[j].cont == 1 && j != set->nump - 1)
    return plReason(-2, "CMPCRV NOT CONTINUE", 0);
  NSentRec* rec = nullptr;
  int st = NSapiGetGeo(set->entP[j].id, 1, &rec);
  if (st != 0) return plReason(-3, "NSapiGetGeo(geoCrv) status = %d", st);
  YCrv* crv = nullptr;
  int num = 0;
  double* pnt = nullptr;
  st = NSiofChgCrvSY(rec, tol, &crv);
  if (st != 0) st = plReason(-4, "NSiofChgCrvSY(geoCrv->ycv) status=%d", st);
  if (st == 0) st = approximate(crv, tol, NSkvnxOffRad, &num, &pnt);
  WmFreeCvC(crv);
  if (st == 0 && NSkvnxMDFlg == 1 && num > 0 && pnt[2] > kMdZ)
    for (int i = 0; i < num; ++i) pnt[3 * i + 2] = kMdZ;
  if (st == 0) st = addCurve(w, j, rec, num, pnt);
  if (NSapiWkFree01(1, &rec) != 0 && st == 0) st = plMemory(-12, "Memory Free");
  if (pnt != nullptr && WmFreeWk(pnt) != 0 && st == 0) st = plMemory(-14, "Memory Free");
  if (st != 0 || j == set->nump - 1) return st;

  const double* p0 = w->shp->pntFstSP->pnt;
  const double* p1 = w->last->pnt;
  double d = std::sqrt((p0[0] - p1[0]) * (p0[0] - p1[0]) + (p0[1] - p1[1]) * (p0[1] - p1[1]) +
                       (p0[2] - p1[2]) * (p0[2] - p1[2]));
  bool closed = d < 0.01 || (NSkvnxMDFlg == 1 && d <= 1.6 * NSkvnxPrmSet.calCndSP->dist);
  return closed ? splitShape(w, loops) : 0;
}

}  // namespace

int NSkvnCreArePL(NSkvnfArea* area, int* shpNumP, std::int32_t crvSetId, int* loopNumP) {
  BDG_TRACE(78006, "NSkvnCreArePL");
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  double tol[2] = {cal->dist * 0.5, cal->ang};
  if (NSkvnxOfsOp % 8 > 3) tol[0] = cal->dist;
  *loopNumP = 0;
  if (NSkvnxShpArFlg != 1) {
    int st = growShapes(area, area->numshp + 1);
    if (st < 0) return st;
    st = emptyShape(&area->arshpSP[*shpNumP], *shpNumP + 1);
    if (st < 0) return st;
  }
  NSentRec* setRec = nullptr;
  int st = NSapiGetGeo(crvSetId, 1, &setRec);
  if (st != 0) {
    if (NSkvnxShpArFlg != 1) NSkvnFreShpAr(&area->arshpSP[*shpNumP]);
    return plReason(-1, "NSapiGetGeo(CMPCRV) status = %d", st);
  }
  const NSatrCrvSet* set = static_cast<const NSatrCrvSet*>(setRec->atrP);
  SetWork w{area, set, shpNumP, &area->arshpSP[*shpNumP], 0, nullptr};
  w.shp->ocflag = set->ocflg == 2 ? 1 : 0;
  if (set->nump > 0)
    w.shp->crvSP = static_cast<NSkvnfShpCrv*>(
        BmAllocAry(kUidArePL, set->nump, sizeof(NSkvnfShpCrv)));
  if (w.shp->crvSP == nullptr) st = plMemory(-10, "Memory Alloc");
  for (std::int32_t j = 0; st == 0 && j < set->nump; ++j) st = oneCurve(&w, j, tol, loopNumP);
  if (st == 0) {
    w.shp->numcrv = w.k;
    w.shp->pntLstSP = w.last;
    ++*shpNumP;
    if (NSkvnxShpArFlg != 1) ++area->numshp;
    ++*loopNumP;
  } else if (NSkvnxShpArFlg != 1) {
    NSkvnFreShpAr(w.shp);  // the shape being built is not kept
  }
  if (NSapiWkFree01(1, &setRec) != 0 && st == 0) st = plMemory(-15, "Memory Free");
  return st;
}

int NSkvnCreAre(NSkvnfArea** areaP) {
  BDG_TRACE(kUidAre, "NSkvnCreAre");
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  *areaP = nullptr;
  if (s->areMdlNo == 0) return areReason(-1, "AREA FILE NOT OPEN");
  auto* a = static_cast<NSkvnfArea*>(BmCAllocArea(kUidAre, sizeof(NSkvnfArea)));
  if (a == nullptr) return areMemory(-99);
  *areaP = a;
  a->areatyp = s->areTyp;
  a->outsid = 1;
  a->midgudtyp = 1;
  if (NSkvnxShpArFlg == 1) {
    constexpr std::int32_t bytes = 4 * sizeof(NSkvnfShpAr);
    a->arshpSP = static_cast<NSkvnfShpAr*>(BmCAllocArea(kUidAre, bytes));
    if (a->arshpSP == nullptr) return areMemory(-98);
    a->wkshpSP = static_cast<NSkvnfShpAr*>(BmCAllocArea(kUidAre, bytes));
    if (a->wkshpSP == nullptr) return areMemory(-97);
    a->numshp = 4;
  }
  std::int32_t id = 0;
  if (NSapiInqSeq01(s->areMdlNo, NSATR_CRVSET, &id) != 0) return areReason(-4, "CMPCRV NOT READ");
  int shpNum = 0;
  for (int i = 0; id != 0; ++i) {
    // In shape-area mode the record holds four shapes and no more.
    if (NSkvnxShpArFlg == 1) {
      if (shpNum >= 4) return areReason(-6, "CMPCRV NUM > 4");
      if (NSkvnIniShpAr(&a->arshpSP[shpNum], i + 1) != 0) return areMemory(-6);
    }
    int loops = 0;
    int st = NSkvnCreArePL(a, &shpNum, id, &loops);
    if (st < 0) {
      char reason[64];
      std::snprintf(reason, sizeof reason, "NSkvnCreArePL = %d", st);
      return areReason(-7, reason);
    }
    if (s->areTyp == 2 && i < 2) NSkvnxGudLoopNumA[i] = loops;
    if (NSapiInqSeq01(s->areMdlNo, NSATR_CRVSET, &id) < 0) return areReason(-8, "CMPCRV NOT READ");
  }
  a->numshp = shpNum;
  return 0;
}
