// The shared records of the machining module: the module settings, the
// makers of uncut regions and of empty offset area data, and the growing of
// mid-guide entry arrays.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/mch_helpers_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

double NSkvnxScnBasS[3] = {0.0, 0.0, 0.0};
std::int32_t NSkvnxPrjPrt = 0;
std::int32_t NSkvnxPrjChk = 0;
std::int32_t NSkvnxPrjCnt = 0;
std::int32_t NSkvnxPrjHit = 0;
std::int32_t NSkvnxDbgRNo = 0;
std::int32_t NSkvnxDbgLNo = 0;
std::int32_t NSkvnxCLNo = 0;
std::int32_t NSkvnxOffLvl = 0;
std::int32_t NSkvnxDbgFlg = 0;
std::int32_t NSkvnxDbgSCCnt[2] = {0, 0};

namespace {

template <class T> T *allocN(std::int32_t uid, std::int64_t n) {
  std::int64_t bytes = n * static_cast<std::int64_t>(sizeof(T));
  if (n <= 0 || bytes > INT32_MAX)
    return nullptr;
  return static_cast<T *>(BmCAllocAry(uid, bytes, 1));
}

// The empty form of scan path data: no path, no ranges, an empty box.
void emptyScnPath(NSkvnfUnCutRng *r) {
  std::memset(r, 0, sizeof(*r));
  r->scnInf.scnDir = 7;
  r->scnInf.pthPos = -1.0e9;
  for (int k = 0; k < 3; ++k) {
    r->boxA[k] = 1.0e9;
    r->boxA[3 + k] = -1.0e9;
  }
}

// Scan path data k of one direction of a new region.
void fillScnPath(NSkvnfUnCutRng *r, std::int32_t no, std::uint8_t dir,
                 double pos, const NSscnfScnSet *set) {
  r->scnInf.pthNo = no;
  r->scnInf.scnDir = dir;
  r->scnInf.mltFlg = 0;
  r->scnInf.pthPos = pos;
  r->scnLinSP =
      (set != nullptr && set->scnLinA != nullptr && no < set->numScnLin)
          ? &set->scnLinA[no]
          : nullptr;
}

// Frees the point lines of scan path data (their arrays and the lines).
int freeLinDat(NSkvnfUnCutRng *r) {
  int st = 0;
  if (r->linDatSP != nullptr) {
    for (std::int32_t i = 0; i < r->numLinDat; ++i) {
      NSkvnfPntsLin *l = &r->linDatSP[i];
      for (void *p :
           {static_cast<void *>(l->flgP), static_cast<void *>(l->iDatP),
            static_cast<void *>(l->dDatP), static_cast<void *>(l->pntsSP)})
        if (p != nullptr && BmFreeArea(p) != 0)
          st = -2;
    }
    if (BmFreeArea(r->linDatSP) != 0)
      st = -2;
  }
  if (r->rngSP != nullptr && BmFreeArea(r->rngSP) != 0)
    st = -2;
  return st;
}

int freeScnPaths(NSkvnfUnCutRng *a, std::int32_t n) {
  if (a == nullptr)
    return 0;
  int st = 0;
  for (std::int32_t k = 0; k < n; ++k)
    if (freeLinDat(&a[k]) != 0)
      st = -2;
  if (BmFreeArea(a) != 0)
    st = -2;
  return st;
}

// Frees offset area data made by NSkvnMakIniOA.
void freeOffAreaDat(NSkvnfOffAreaDat *d) {
  NSkvnfUnCutRng *lines[4] = {d->basLinSP, d->astLinSP, d->arAstLinSA[0],
                              d->arAstLinSA[1]};
  for (NSkvnfUnCutRng *l : lines) {
    if (l == nullptr)
      continue;
    freeLinDat(l);
    BmFreeArea(l);
  }
  if (d->offPntsSP != nullptr)
    BmFreeArea(d->offPntsSP);
  NSkvnFreGudTB(d->gudCrsSP);
  BmFreeArea(d);
}

// True for a range of scan indexes that a region of n lines can hold.
bool rangeOk(const std::int32_t *no, std::int32_t n) {
  if (no[0] > no[1])
    return false;
  return no[0] < 0 || no[1] < n;
}

} // namespace

int NSkvnFreUcr00(NSkvnfUnCutRegion *ucr) {
  BDG_TRACE(BDG_ID_NSkvnFreUcr00, "NSkvnFreUcr00");
  if (ucr == nullptr)
    return 0;
  int st = 0;
  if (freeScnPaths(ucr->xScnSP, ucr->numScnX) != 0)
    st = -2;
  if (freeScnPaths(ucr->yScnSP, ucr->numScnY) != 0)
    st = -2;
  if (ucr->trsIxSP != nullptr && BmFreeArea(ucr->trsIxSP) != 0)
    st = -2;
  mch::ClpBoxesFree(ucr);
  if (BmFreeArea(ucr) != 0)
    st = -2;
  if (st != 0)
    BdgErrSts(st);
  return st;
}

int NSkvnMakUcr00(std::int32_t id, const std::int32_t *xNoA,
                  const std::int32_t *yNoA, NSkvnfUnCutRegion **ucrP) {
  BDG_TRACE(BDG_ID_NSkvnMakUcr00, "NSkvnMakUcr00");
  const NSscnfCtPnSet *cp = NSscnxCtPnSet;
  if (ucrP == nullptr || xNoA == nullptr || yNoA == nullptr || cp == nullptr ||
      !rangeOk(xNoA, cp->numCtPlA[0]) || !rangeOk(yNoA, cp->numCtPlA[1])) {
    std::printf("\n[%s ERROR] Input Parameter\n", "NSkvnMakUcr00");
    return BdgFail(-1);
  }
  *ucrP = nullptr;
  NSkvnfUnCutRegion *r = allocN<NSkvnfUnCutRegion>(bdg_trc.id(), 1);
  bool ok = r != nullptr;
  if (ok) {
    r->id = id;
    r->level = 1;
    const std::int32_t *noA[2] = {xNoA, yNoA};
    for (int d = 0; d < 2 && ok; ++d) {
      std::int32_t *rno = d == 0 ? r->xScnNoA : r->yScnNoA;
      std::int32_t *num = d == 0 ? &r->numScnX : &r->numScnY;
      NSkvnfUnCutRng **arr = d == 0 ? &r->xScnSP : &r->yScnSP;
      if (noA[d][0] < 0)
        continue;
      rno[0] = noA[d][0];
      rno[1] = noA[d][1];
      std::int32_t n = rno[1] - rno[0] + 1;
      *arr = allocN<NSkvnfUnCutRng>(bdg_trc.id(), n);
      if (*arr == nullptr) {
        ok = false;
        break;
      }
      *num = n;
      const NSscnfScnSet *set = NSkvnxScnSetA[d];
      double base = d == 0 ? cp->basPosA[1] : cp->basPosA[0];
      for (std::int32_t k = 0; k < n; ++k)
        fillScnPath(&(*arr)[k], rno[0] + k, d == 0 ? 1 : 3,
                    (rno[0] + k) * cp->pitch + base, set);
    }
  }
  if (!ok) {
    NSkvnFreUcr00(r);
    std::printf("\n[%s ERROR] BmAllocArea() return NULL\n", "NSkvnMakUcr00");
    return BdgFail(-2);
  }
  *ucrP = r;
  return 0;
}

int NSkvnMakIniOA(std::int32_t arType, std::int32_t numLine,
                  NSkvnfOffAreaDat **datP) {
  BDG_TRACE(BDG_ID_NSkvnMakIniOA, "NSkvnMakIniOA");
  if (datP != nullptr)
    *datP = nullptr;
  // Four line slots: a RING record holds at most four lines.
  bool ok = (arType == 1 && numLine == 4) ||
            (arType == 2 && numLine >= 0 && numLine <= 4) ||
            (arType == 3 && numLine == 1) || (arType == 4 && numLine == 2);
  if (!ok || datP == nullptr) {
    std::printf("\n[NSkvnMakIniOA ERROR] Input Parameter\n");
    return BdgFail(-1);
  }
  NSkvnfOffAreaDat *d = allocN<NSkvnfOffAreaDat>(bdg_trc.id(), 1);
  if (d != nullptr) {
    d->arType = arType;
    d->numLine = numLine;
    if (arType == 4) {
      d->gudCrsSP = allocN<NSkvnfGudCrs>(bdg_trc.id(), 1);
      ok = d->gudCrsSP != nullptr;
    } else {
      d->offPntsSP = allocN<NSkvnfPntsLin>(bdg_trc.id(), 1);
      ok = d->offPntsSP != nullptr;
    }
    NSkvnfUnCutRng **slots[4] = {&d->basLinSP, &d->astLinSP, &d->arAstLinSA[0],
                                 &d->arAstLinSA[1]};
    for (std::int32_t i = 0; i < numLine && ok; ++i) {
      *slots[i] = allocN<NSkvnfUnCutRng>(bdg_trc.id(), 1);
      if (*slots[i] == nullptr)
        ok = false;
      else
        emptyScnPath(*slots[i]);
    }
  }
  if (d == nullptr || !ok) {
    if (d != nullptr)
      freeOffAreaDat(d);
    std::printf("\n[NSkvnMakIniOA ERROR] BmAllocArea() return NULL\n");
    return BdgFail(-2);
  }
  *datP = d;
  if (bdg_trc.snapping()) {
    BdgSnpLin("<NSkvnMakIniOA> Maked Off-Set Region");
    NSkvnDspStr09(d);
  }
  return 0;
}

int NSkvnIniMidAr(NSkvnfMidAr **arP, std::int32_t *numP, int add) {
  BDG_TRACE(BDG_ID_NSkvnIniMidAr, "NSkvnIniMidAr");
  const char *name = "NSkvnIniMidAr";
  bool dbg = NSkvnxDbgOff == 0;
  int st = 0;
  if (arP == nullptr || numP == nullptr || add < 0 || *numP < 0 ||
      (*arP == nullptr) != (*numP == 0)) {
    if (dbg)
      std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", name,
                  NSkvnxCLNo);
    st = -1;
  } else {
    std::int64_t total = static_cast<std::int64_t>(*numP) + add;
    std::int64_t bytes = total * static_cast<std::int64_t>(sizeof(NSkvnfMidAr));
    NSkvnfMidAr *a = nullptr;
    if (total > 0 && bytes <= INT32_MAX) {
      a = static_cast<NSkvnfMidAr *>(
          *numP == 0
              ? BmAllocAry(bdg_trc.id(), bytes, 1)
              : BmReallocAry(*arP, bytes, 1));
    }
    if (a == nullptr) {
      if (dbg)
        std::printf("\n[%s ERROR] Memory Alloc\n", name);
      st = -2;
    } else {
      for (std::int64_t i = *numP; i < total; ++i) {
        NSkvnfMidAr *e = &a[i];
        std::memset(e, 0, sizeof(*e));
        e->id = -1;
        e->dim = 2;
        e->side = 1;
        e->org = -1;
        e->reachFlg = 1;
        e->ioflg = 1;
        e->nxtId = -1;
        e->basLinId = -1;
        e->broNo = -1;
      }
      *arP = a;
      *numP = static_cast<std::int32_t>(total);
    }
  }
  if (bdg_trc.snapping())
    BdgSnpLinF("<%s> Return Status = %d", name, st);
  if (st != 0)
    BdgErrSts(st);
  return st;
}
