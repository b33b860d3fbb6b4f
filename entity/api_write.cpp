// Writing a model: the model being written collects its entities packed in
// the page file, brought back into file coordinates when the solver matrix
// is set, and becomes a figure file when it is closed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/api_internal.h"
#include "entity/api_transform_internal.h"
#include "entity/atr_internal.h"
#include "entity/fig_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "entity/page_internal.h"

namespace {

NSapiStore& st = NSapixStore;
NSapiIdTbl& wt = NSapixStore.tbl[0];

bool WriteOpen() { return wt.fname[0] != '\0'; }

// Releases the tables and name areas of the model being written and marks
// it closed; its pages go back to the free list. 0; -999 the pages could
// not be freed.
int CloseEntry() {
  for (std::int32_t k = 0; wt.idSP != nullptr && k < wt.numelt; ++k) {
    if (wt.idSP[k].namSP != nullptr) BmFreeArea(wt.idSP[k].namSP);
  }
  std::free(wt.idSP);
  std::free(wt.lpSP);
  std::free(wt.bdSP);
  std::free(wt.vtSP);
  std::free(wt.ptSP);
  std::memset(&wt, 0, sizeof wt);
  wt.mtxflg = 1;
  for (int i = 0; i < 16; i += 5) wt.mtx[i] = 1.0;
  return NSapiPageFFre(0) != 0 ? -999 : 0;
}

// Puts entity k of the model being written into the figure file. 0; else
// the failing step with its callee's status in *rtnvP.
int PutEntity(std::int32_t k, int* rtnvP) {
  const NSapiEntId* e = &wt.idSP[k];
  void* buf = nullptr;
  *rtnvP = NSapiGetBuf(e, &buf);
  if (*rtnvP < 0) return 10;
  void* copy = *rtnvP == 1 ? buf : nullptr;
  const unsigned char* data = static_cast<const unsigned char*>(buf) + NSATR_SHEAD;
  std::int32_t dsize = e->size * 4 - static_cast<std::int32_t>(NSATR_SHEAD);
  void* rec = nullptr;
  void* file = nullptr;
  int step = 0;
  if (e->type == NSATR_TBL || e->type == NSATR_REV) {
    // The generating curve goes back to being referred to by its number.
    std::uint32_t nsize = 0, sfsiz = 0, cvsiz = 0;
    std::int32_t sftyp = 0, cvtyp = 0;
    void* cvrec = nullptr;
    *rtnvP = NSapiInqAtrSz(e->type, static_cast<std::uint32_t>(dsize), data, &nsize);
    if (*rtnvP != 0) {
      step = 12;
    } else if ((rec = BmAllocAry(75161, nsize, 1)) == nullptr) {
      step = 11;
      *rtnvP = -999;
    } else if ((*rtnvP = NSapiChgAtrEt(e->type, static_cast<std::uint32_t>(dsize), data, rec)) != 0) {
      step = 12;
    } else if ((*rtnvP = NSapiChgSlZf(static_cast<NSentRec*>(rec), &sftyp, &sfsiz, &file, &cvtyp,
                                      &cvsiz, &cvrec)) != 0) {
      step = 14;
    } else {
      data = static_cast<const unsigned char*>(file);
      dsize = static_cast<std::int32_t>(sfsiz);
    }
  }
  const auto* nam = static_cast<const NSapiNamAra*>(e->namSP);
  if (step == 0) {
    std::int32_t entno = 0;
    *rtnvP = NSfigPutEnt(e->type, nam != nullptr ? nam->name : "", dsize, e->cadid, data, e->mark,
                         &entno);
    if (*rtnvP != 0) step = 15;
  }
  if (step == 0 && nam != nullptr && nam->atrsiz > 0) {
    *rtnvP = NSfigPutAtr(k + 1, nam->atrsiz, nam->atrP);
    if (*rtnvP != 0) step = 16;
  }
  if (rec != nullptr) BmFreeArea(rec);
  if (file != nullptr) BmFreeArea(file);
  if (copy != nullptr) {
    if (e->type == NSATR_BSTR) {
      std::free(copy);
    } else {
      BmFreeArea(copy);
    }
  }
  return step;
}

}  // namespace

int NSapiPutOpn(const char* hnameA, const char* fnameA) {
  BDG_TRACE(75165, "NSapiPutOpn");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("hnameA", "%s", hnameA);
    BdgSnpVal("fnameA", "%s", fnameA);
  }
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  if (WriteOpen() || fnameA == nullptr || fnameA[0] == '\0') return NSatrEnd(snap, -2);
  if (NSfigPutOpn(hnameA, fnameA) != 0) return NSatrEnd(snap, -2);
  auto* ids = static_cast<NSapiEntId*>(std::calloc(NSAPI_IDSTP, sizeof(NSapiEntId)));
  if (ids == nullptr) {
    NSfigPutCls();
    return NSatrEnd(snap, -999);
  }
  std::memset(&wt, 0, sizeof wt);
  std::snprintf(wt.fname, sizeof wt.fname, "%s", fnameA);
  wt.idSP = ids;
  wt.maxelt = NSAPI_IDSTP;
  wt.mtxflg = 1;
  for (int i = 0; i < 16; i += 5) wt.mtx[i] = 1.0;
  return NSatrEnd(snap, 0);
}

int NSapiPutNce(const char* exnameA, const NSentRec* rec, std::int32_t* ncidP) {
  BDG_TRACE(75164, "NSapiPutNce");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("exnameA", "%s", exnameA);
    NSfigDmpEnt("input argument", rec);
  }
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  int errtyp = 0, rtnv = 0;
  if (!WriteOpen() || rec == nullptr) {
    errtyp = 10;
    rtnv = -2;
  }
  // Under a solver matrix the entity goes back into the file's
  // coordinates, in a copy: the caller's record stays as it is.
  NSentRec* copy = nullptr;
  const NSentRec* put = rec;
  if (errtyp == 0 && st.mtxflg == 2) {
    if ((rtnv = NSapiAlcSgmEt(rec, &copy)) != 0) {
      errtyp = 10;
    } else if ((rtnv = NSapiCpySlvEt(rec, copy)) != 0) {
      errtyp = 11;
    } else if ((rtnv = NSapiTrans(st.mtx, -1, &copy)) != 0) {
      errtyp = 12;
    } else {
      put = copy;
    }
  }
  std::uint32_t size = 0;
  std::int32_t page = 0, adr = 0;
  if (errtyp == 0 && ((rtnv = NSapiInqEntSz(put, &size)) != 0 || size % 4 != 0)) errtyp = 13;
  if (errtyp == 0 &&
      (rtnv = NSapiPutBuf(put, static_cast<std::int32_t>(size / 4), &page, &adr)) != 0) {
    errtyp = 14;
  }
  if (errtyp == 0 && wt.numelt + 1 > wt.maxelt &&
      (rtnv = NSapiRAlcTbl(&wt, 1, NSAPI_IDSTP)) != 0) {
    errtyp = 15;
  }
  // The name area is made before the entity is counted, so that a failed
  // put leaves the entity unrecorded.
  NSapiNamAra* nam = nullptr;
  if (errtyp == 0 && exnameA != nullptr) {
    nam = static_cast<NSapiNamAra*>(BmCAllocArea(bdg_trc.id(), sizeof(NSapiNamAra)));
    if (nam == nullptr) {
      errtyp = 16;
      rtnv = -999;
    } else {
      std::snprintf(nam->name, sizeof nam->name, "%s", exnameA);
    }
  }
  const std::int32_t type = put != nullptr ? put->type : 0;
  if (copy != nullptr) {
    // A copy that failed before it set the head's type still holds the
    // areas made for the caller's type: they go with it.
    if (copy->type == 0) copy->type = rec->type;
    if (NSapiWkFree03(copy) == -1) BmFreeArea(copy);
  }
  if (errtyp != 0) return NSatrEnd(snap, NSapiErrStp(snap, errtyp, rtnv));
  NSapiEntId* e = &wt.idSP[wt.numelt];
  ++wt.numelt;
  std::memset(e, 0, sizeof *e);
  e->id = wt.numelt;
  e->type = type;
  e->fpage = page;
  e->fadrs = adr;
  e->size = static_cast<std::int32_t>(size / 4);
  e->namSP = nam;
  *ncidP = wt.numelt;
  if (snap) BdgSnpVal("*ncidP =", "%d", *ncidP);
  return NSatrEnd(snap, 0);
}

int NSapiPutBuf(const NSentRec* rec, std::int32_t size, std::int32_t* fpageP,
                std::int32_t* fadrsP) {
  BDG_TRACE(75173, "NSapiPutBuf");
  const bool snap = bdg_trc.snapping();
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  int errtyp = 0, rtnv = 0;
  std::int32_t page = 0, adr = 0, grant = 0;
  void* room = nullptr;
  unsigned char* tmp = nullptr;
  rtnv = size > 0 ? NSapiPageFAsg(0, &wt.curpage, size, &page, &adr, &grant, &room) : -2;
  if (rtnv < 0) {
    errtyp = 10;
  } else if (rtnv == 0) {
    // The packing leaves spare and unused bytes alone: they are cleared
    // first, so that no stale page memory reaches the file.
    std::memset(room, 0, static_cast<std::size_t>(size) * 4);
    if ((rtnv = NSapiChgAryEt(rec, room)) != 0) errtyp = 14;
  } else if ((tmp = static_cast<unsigned char*>(BmCAllocAry(bdg_trc.id(), size, 4))) == nullptr) {
    errtyp = 11;
    rtnv = -999;
  } else if ((rtnv = NSapiChgAryEt(rec, tmp)) != 0) {
    errtyp = 12;
  } else {
    std::memcpy(room, tmp, static_cast<std::size_t>(grant) * 4);
    std::int32_t done = grant;
    while (done < size) {
      std::int32_t p2 = 0, a2 = 0, g2 = 0;
      void* r2 = nullptr;
      rtnv = NSapiPageFAsg(0, &wt.curpage, size - done, &p2, &a2, &g2, &r2);
      if (rtnv < 0 || g2 <= 0) {
        errtyp = 13;
        break;
      }
      std::memcpy(r2, tmp + static_cast<std::size_t>(done) * 4, static_cast<std::size_t>(g2) * 4);
      done += g2;
    }
    rtnv = errtyp == 0 ? 0 : rtnv;
  }
  if (tmp != nullptr) BmFreeArea(tmp);
  if (errtyp != 0) return NSatrEnd(snap, NSapiErrStp(snap, errtyp, rtnv));
  *fpageP = page;
  *fadrsP = adr;
  return NSatrEnd(snap, 0);
}

int NSapiPutCls(std::int32_t atrsiz, const void* atrdat) {
  BDG_TRACE(75161, "NSapiPutCls");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpVal("atrsiz", "%d", atrsiz);
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  if (!WriteOpen()) return NSatrEnd(snap, -2);
  int errtyp = 0, rtnv = 0;
  for (std::int32_t k = 0; k < wt.numelt && errtyp == 0; ++k) errtyp = PutEntity(k, &rtnv);
  if (errtyp == 0 && atrsiz != 0 && (rtnv = NSfigPutAtr(0, atrsiz, atrdat)) != 0) errtyp = 17;
  const struct {
    std::int32_t type, num, rsz;
    const void* tbl;
    int step;
  } tops[] = {{NSATR_TOPLOP, wt.numlop, 8, wt.lpSP, 18},
              {NSATR_TOPBND, wt.numbnd, 40, wt.bdSP, 19},
              {NSATR_TOPVTX, wt.numvtx, 8, wt.vtSP, 20}};
  for (const auto& tp : tops) {
    if (errtyp == 0 && tp.num > 0 && (rtnv = NSfigPutTop(tp.type, tp.num * tp.rsz, tp.tbl)) != 0) {
      errtyp = tp.step;
    }
  }
  int rc = 0;
  if (errtyp != 0) {
    rc = NSapiErrStp(snap, errtyp, rtnv);
  } else if (NSfigPutCls() != 0) {
    rc = -3;
  }
  if (CloseEntry() != 0 && rc == 0) rc = -999;
  return NSatrEnd(snap, rc);
}

int NSapiRAlcTbl(NSapiIdTbl* tbl, std::int32_t type, std::int32_t num) {
  BDG_TRACE(75166, "NSapiRAlcTbl");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("type", "%d", type);
    BdgSnpVal("num", "%d", num);
  }
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  std::int32_t* maxP = nullptr;
  std::int32_t* numP = nullptr;
  void** tblP = nullptr;
  std::size_t rsz = 0;
  switch (type) {
    case 1:
      maxP = &tbl->maxelt;
      numP = &tbl->numelt;
      tblP = reinterpret_cast<void**>(&tbl->idSP);
      rsz = sizeof(NSapiEntId);
      break;
    case 2:
      maxP = &tbl->maxlop;
      numP = &tbl->numlop;
      tblP = reinterpret_cast<void**>(&tbl->lpSP);
      rsz = sizeof(NSapiTopLop);
      break;
    case 3:
      maxP = &tbl->maxbnd;
      numP = &tbl->numbnd;
      tblP = reinterpret_cast<void**>(&tbl->bdSP);
      rsz = sizeof(NSapiTopBnd);
      break;
    case 4:
      maxP = &tbl->maxvtx;
      numP = &tbl->numvtx;
      tblP = reinterpret_cast<void**>(&tbl->vtSP);
      rsz = sizeof(NSapiTopVtx);
      break;
    default:
      return NSatrEnd(snap, -999);
  }
  int rc = 1;
  if (num < 0) {
    rc = -999;
  } else if (static_cast<std::int64_t>(*maxP) < static_cast<std::int64_t>(*numP) + num) {
    std::int64_t cap = static_cast<std::int64_t>(*maxP) + num;
    void* n = cap <= INT32_MAX ? std::calloc(static_cast<std::size_t>(cap), rsz) : nullptr;
    if (n == nullptr) {
      rc = -999;
    } else {
      if (*numP > 0) std::memcpy(n, *tblP, static_cast<std::size_t>(*numP) * rsz);
      std::free(*tblP);
      *tblP = n;
      *maxP = static_cast<std::int32_t>(cap);
      rc = 0;
    }
  }
  if (snap) {
    BdgSnpVal("tblSP->maxelt", "%d", tbl->maxelt);
    BdgSnpVal("tblSP->numelt", "%d", tbl->numelt);
    BdgSnpVal("tblSP->maxlop", "%d", tbl->maxlop);
    BdgSnpVal("tblSP->numlop", "%d", tbl->numlop);
    BdgSnpVal("tblSP->maxbnd", "%d", tbl->maxbnd);
    BdgSnpVal("tblSP->numbnd", "%d", tbl->numbnd);
    BdgSnpVal("tblSP->maxvtx", "%d", tbl->maxvtx);
    BdgSnpVal("tblSP->numvtx", "%d", tbl->numvtx);
  }
  return NSatrEnd(snap, rc);
}
