// Helpers of the divided CL that the other CL stages share: the final
// judgement of an area's CL info list, the outline of a RECT area, and the
// release of offset area data and of one uncut region of a list.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"

namespace {

constexpr std::int32_t kNone = 1000000000;

// True when entry c names number no as a parent (its list, else its preId).
bool namesParent(const NSkvnfCLInf& c, std::int32_t no) {
  if (c.parentP == nullptr) return c.preId == no;
  for (std::int32_t k = 1; k <= c.parentP[0]; ++k)
    if (c.parentP[k] == no) return true;
  return false;
}
// True when c's preId or any member of its list equals no.
bool mentions(const NSkvnfCLInf& c, std::int32_t no) {
  if (c.preId == no) return true;
  if (c.parentP != nullptr)
    for (std::int32_t k = 1; k <= c.parentP[0]; ++k)
      if (c.parentP[k] == no) return true;
  return false;
}
bool hasNo(const NSkvnfCLInfHed* h, std::int32_t no) {
  for (std::int32_t i = 0; i < h->numCL; ++i)
    if (h->clInfA[i].No == no) return true;
  return false;
}

// A CL added from an uncut region (type 4) on its parent's level moves one
// level down; the parent is divided when a later CL names the same parent.
int kvnJDCSub00(int dbg, NSkvnfCLInfHed* h) {
  BDG_TRACE(BDG_ID_kvnJDCSub00, "kvnJDCSub00");
  (void)dbg;
  if (h == nullptr) return -1;
  for (std::int32_t i = 0; i < h->numCL; ++i) {
    NSkvnfCLInf& e = h->clInfA[i];
    if (e.clType != NSkvncAddUcrCL) continue;
    NSkvnfCLInf* p = nullptr;
    for (std::int32_t j = i - 1; j >= 0 && p == nullptr; --j)
      if (h->clInfA[j].No == e.preId) p = &h->clInfA[j];
    if (p == nullptr || e.Lvl != p->Lvl) continue;
    e.Lvl += 1;
    for (std::int32_t j = i + 1; j < h->numCL; ++j)
      if (mentions(h->clInfA[j], e.preId)) {
        p->divFlg = 1;
        break;
      }
  }
  return 0;
}

// A preId that names no CL moves on to the next greater number of the
// entry's parent list, until one names a CL or none is left.
int kvnJDCSub01(int dbg, NSkvnfCLInfHed* h) {
  BDG_TRACE(BDG_ID_kvnJDCSub01, "kvnJDCSub01");
  (void)dbg;
  if (h == nullptr) return -1;
  for (std::int32_t i = 0; i < h->numCL; ++i) {
    NSkvnfCLInf& e = h->clInfA[i];
    if (e.parentP == nullptr || (e.preId == 0 && e.Lvl == 1)) continue;
    while (!hasNo(h, e.preId)) {
      std::int32_t next = kNone;
      for (std::int32_t k = 1; k <= e.parentP[0]; ++k)
        if (e.parentP[k] > e.preId && e.parentP[k] < next) next = e.parentP[k];
      if (next == kNone) break;
      e.preId = next;
    }
  }
  return 0;
}

// Renumbers the entries 1.. in list order, parents mapped to the new
// numbers (0 when the old number names no entry).
int kvnJDCSub02(int dbg, NSkvnfCLInfHed* h) {
  BDG_TRACE(BDG_ID_kvnJDCSub02, "kvnJDCSub02");
  (void)dbg;
  if (h == nullptr) return -1;
  if (h->numCL <= 0) return 0;
  auto* old = static_cast<std::int32_t*>(BmAllocAry(bdg_trc.id(), h->numCL, sizeof(std::int32_t)));
  if (old == nullptr) return -2;
  for (std::int32_t i = 0; i < h->numCL; ++i) old[i] = h->clInfA[i].No;
  auto map = [&](std::int32_t no) {
    for (std::int32_t i = 0; i < h->numCL; ++i)
      if (old[i] == no) return i + 1;
    return 0;
  };
  for (std::int32_t i = 0; i < h->numCL; ++i) {
    NSkvnfCLInf& e = h->clInfA[i];
    e.No = e.Id = i + 1;
    if (e.clPtrSP != nullptr) e.clPtrSP->typnum = i + 1;
    e.preId = map(e.preId);
    if (e.parentP != nullptr)
      for (std::int32_t k = 1; k <= e.parentP[0]; ++k) e.parentP[k] = map(e.parentP[k]);
  }
  BmFreeArea(old);
  return 0;
}

// The first line data of a line slot, or null.
const NSkvnfPntsLin* firstLine(const NSkvnfUnCutRng* r) {
  return r != nullptr && r->numLinDat > 0 && r->linDatSP != nullptr ? &r->linDatSP[0] : nullptr;
}

void freeLine(NSkvnfPntsLin* l) {
  for (void* p : {static_cast<void*>(l->flgP), static_cast<void*>(l->iDatP),
                  static_cast<void*>(l->dDatP), static_cast<void*>(l->pntsSP)})
    if (p != nullptr) BmFreeArea(p);
}

}  // namespace

int NSkvnJdgDivCL(NSkvnfCLInfHed* hed) {
  BDG_TRACE(BDG_ID_NSkvnJdgDivCL, "NSkvnJdgDivCL");
  static const char me[] = "NSkvnJdgDivCL";
  if (hed == nullptr || (hed->numCL > 0 && hed->clInfA == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  for (std::int32_t i = 0; i < hed->numCL; ++i) {
    NSkvnfCLInf& e = hed->clInfA[i];
    e.divFlg = 0;
    int cnt = 0;
    for (std::int32_t j = i + 1; j < hed->numCL; ++j) {
      const NSkvnfCLInf& c = hed->clInfA[j];
      if (c.Lvl == e.Lvl + 1 && namesParent(c, e.No) && ++cnt > 1) {
        e.divFlg = 1;
        break;
      }
    }
  }
  const int dbg = bdg_trc.snapping() ? 1 : 0;
  struct Step {
    const char* name;
    int (*fn)(int, NSkvnfCLInfHed*);
    int fail;
  };
  static const Step steps[] = {
      {"kvnJDCSub00", kvnJDCSub00, -4}, {"kvnJDCSub01", kvnJDCSub01, -5}, {"kvnJDCSub02", kvnJDCSub02, -6}};
  for (const Step& s : steps) {
    const int st = s.fn(dbg, hed);
    if (st != 0) {
      std::printf("\n[%s ERROR] in %s(): %d\n", me, s.name, st);
      return BdgFail(s.fail);
    }
  }
  return 0;
}

int NSkvnCnvMacAr(NSkvnfOffAreaDat* oad, int* numPntP, double (**pntsPP)[3]) {
  BDG_TRACE(BDG_ID_NSkvnCnvMacAr, "NSkvnCnvMacAr");
  static const char me[] = "NSkvnCnvMacAr";
  if (oad == nullptr || numPntP == nullptr || pntsPP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  *numPntP = 0;
  *pntsPP = nullptr;
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  if (slv == nullptr || slv->areTyp != 1) return 0;
  const NSkvnfPntsLin* bas = firstLine(oad->basLinSP);
  const NSkvnfPntsLin* ast = firstLine(oad->astLinSP);
  const NSkvnfPntsLin* aa1 = firstLine(oad->arAstLinSA[0]);
  const NSkvnfPntsLin* aa2 = firstLine(oad->arAstLinSA[1]);
  for (const NSkvnfPntsLin* l : {bas, ast, aa1, aa2})
    if (l == nullptr || l->numPnt < 1 || l->pntsSP == nullptr) {
      std::printf("\n[%s ERROR] Input Parameter\n", me);
      return BdgFail(-1);
    }
  const std::int64_t cap = static_cast<std::int64_t>(bas->numPnt) + ast->numPnt - 2 + aa2->numPnt +
                           aa1->numPnt - 1;
  const std::int64_t bytes = cap * static_cast<std::int64_t>(sizeof(double[3]));
  auto* a = cap > 0 ? static_cast<double(*)[3]>(BmAllocAry(bdg_trc.id(), cap, sizeof(double[3])))
                    : nullptr;
  if (a == nullptr) {
    std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", me,
                static_cast<int>(bytes));
    return BdgFail(-2);
  }
  std::int64_t n = 0;
  auto put = [&](const double* p) {
    if (n < cap) std::memcpy(a[n++], p, sizeof(double[3]));
  };
  for (int i = 0; i + 1 < bas->numPnt; ++i) put(bas->pntsSP[i]);
  for (int i = 0; i + 1 < aa2->numPnt; ++i) put(aa2->pntsSP[i]);
  for (int i = ast->numPnt - 1; i >= 1; --i) put(ast->pntsSP[i]);
  for (int i = aa1->numPnt - 1; i >= 0; --i) put(aa1->pntsSP[i]);
  // Consecutive repeats (every axis within 1e-14) are merged.
  std::int64_t k = n > 0 ? 1 : 0;
  for (std::int64_t i = 1; i < n; ++i) {
    const double* q = a[k - 1];
    if (std::fabs(a[i][0] - q[0]) < 1e-14 && std::fabs(a[i][1] - q[1]) < 1e-14 &&
        std::fabs(a[i][2] - q[2]) < 1e-14)
      continue;
    if (k != i) std::memcpy(a[k], a[i], sizeof(double[3]));
    ++k;
  }
  if (k < cap) {
    const std::int32_t sz = BmArySize(k, static_cast<std::int64_t>(sizeof(double[3])));
    void* r = BmReallocArea(a, sz);
    if (r == nullptr) {
      BmFreeArea(a);
      std::printf("\n[%s ERROR] Return BmReallocArea() return NULL ( Request Size: %d )\n", me, sz);
      return BdgFail(-3);
    }
    a = static_cast<double(*)[3]>(r);
  }
  *numPntP = static_cast<int>(k);
  *pntsPP = a;
  return 0;
}

int NSkvnClrOffRG(NSkvnfOffAreaDat* oad) {
  BDG_TRACE(BDG_ID_NSkvnClrOffRG, "NSkvnClrOffRG");
  if (oad == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", "NSkvnClrOffRG");
    return BdgFail(-1);
  }
  NSkvnfUnCutRng* lines[4] = {oad->basLinSP, oad->astLinSP, oad->arAstLinSA[0], oad->arAstLinSA[1]};
  for (int i = 0; i < 4; ++i) {
    NSkvnfUnCutRng* r = lines[i];
    if (r == nullptr) continue;
    if (r->rngSP != nullptr) BmFreeArea(r->rngSP);
    if (r->linDatSP != nullptr) {
      for (std::int32_t k = 0; k < r->numLinDat; ++k) freeLine(&r->linDatSP[k]);
      BmFreeArea(r->linDatSP);
    }
    BmFreeArea(r);
  }
  if (oad->offPntsSP != nullptr) {
    freeLine(oad->offPntsSP);
    BmFreeArea(oad->offPntsSP);
  }
  NSkvnFreGudTB(oad->gudCrsSP);
  BmFreeArea(oad);
  return 0;
}

int NSkvnDelRmnRG(NSkvnfUnCutRegion** headP, NSkvnfUnCutRegion* ucr) {
  BDG_TRACE(BDG_ID_NSkvnDelRmnRG, "NSkvnDelRmnRG");
  static const char me[] = "NSkvnDelRmnRG";
  if (ucr == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  if (bdg_trc.snapping() && headP != nullptr) {
    BdgSnpLinF("%s Given Un Cut Region", me);
    for (const NSkvnfUnCutRegion* r = *headP; r != nullptr; r = r->nxtSP) NSkvnDspStr00(r);
    BdgSnpLinF("\n%s Deleted Un Cut Region", me);
    NSkvnDspStr00(ucr);
  }
  if (headP != nullptr && *headP == ucr) {
    *headP = ucr->nxtSP;
    if (ucr->nxtSP != nullptr) ucr->nxtSP->preSP = nullptr;
  } else {
    if (ucr->preSP != nullptr) ucr->preSP->nxtSP = ucr->nxtSP;
    if (ucr->nxtSP != nullptr) ucr->nxtSP->preSP = ucr->preSP;
  }
  ucr->preSP = ucr->nxtSP = nullptr;
  if (NSkvnFreUcr00(ucr) != 0) {
    std::printf("\n[%s ERROR] in BmFreeArea()\n", me);
    return BdgFail(-2);
  }
  if (bdg_trc.snapping() && headP != nullptr) {
    BdgSnpLinF("\n%s Remaked Un Cut Region", me);
    for (const NSkvnfUnCutRegion* r = *headP; r != nullptr; r = r->nxtSP) NSkvnDspStr00(r);
  }
  return 0;
}
