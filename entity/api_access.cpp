// Entity access: an entity of a read model is loaded from its figure file on
// first use (relinked, its ids qualified with the model number, moved by the
// model matrix and kept packed in the model's page chain); every request
// gets a new working record relinked from that block, under the solver
// matrix and reversed when asked. The releases of the records handed out.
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

void Release(void* p) {
  if (p != nullptr) BmFreeArea(p);
}

// Reads the data of entity number k of model fd into a new buffer (user id
// 75111). 0; else the failing callee's status in *rtnvP.
int ReadData(std::int32_t fd, std::int32_t k, std::int32_t* typeP, std::int32_t* sizeP,
             void** bufP, int* rtnvP) {
  *bufP = nullptr;
  std::int32_t bytes = 0, atrsiz = 0;
  *rtnvP = NSfigGetSiz(fd, k, &bytes, &atrsiz);
  if (*rtnvP != 0 || bytes <= 0) return -1;
  void* buf = BmAllocArea(75111, bytes);
  if (buf == nullptr) {
    *rtnvP = -999;
    return -1;
  }
  *rtnvP = NSfigGetData(fd, k, bytes, typeP, sizeP, buf);
  if (*rtnvP != 0) {
    BmFreeArea(buf);
    return -1;
  }
  *bufP = buf;
  return 0;
}

}  // namespace

int NSapiGetEnt(std::int32_t entid) {
  BDG_TRACE(75111, "NSapiGetEnt");
  const bool snap = bdg_trc.snapping();
  NSapiIdTbl* t = nullptr;
  std::int32_t pos = 0;
  if (int bad = NSapiEnter(snap, "entid", entid, NSAPI_K_ELT, &t, &pos); bad != 0) return bad;
  NSapiEntId* e = &t->idSP[pos];
  const std::int32_t fd = NSapiMdl(entid);
  const std::int32_t k = NSapiIdx(entid);

  int errtyp = 0, rtnv = 0;
  void* data = nullptr;   // the entity's data in its store form
  void* curve = nullptr;  // data of a generating curve
  void* rec = nullptr;    // the working record
  void* blk = nullptr;    // the packed block
  std::int32_t type = 0, d = 0;
  if (ReadData(fd, k, &type, &d, &data, &rtnv) != 0 || type != e->type) {
    errtyp = 11;
  } else if (type == NSATR_TBL || type == NSATR_REV) {
    // The generating curve is an entity of the same file; the store form
    // carries it behind the surface.
    std::int32_t crvno = 0, ctyp = 0, cd = 0;
    std::memcpy(&crvno, static_cast<unsigned char*>(data) + 4, 4);
    if (ReadData(fd, crvno, &ctyp, &cd, &curve, &rtnv) != 0) {
      errtyp = 13;
    } else {
      std::uint32_t nd = 0;
      void* srec = nullptr;
      rtnv = NSapiChgZfSl(type, static_cast<std::uint32_t>(d), data, ctyp,
                          static_cast<std::uint32_t>(cd), curve, &nd, &srec);
      if (rtnv != 0) {
        errtyp = 13;
        Release(srec);
      } else {
        Release(data);
        data = srec;
        d = static_cast<std::int32_t>(nd);
      }
    }
  }
  std::uint32_t nsize = 0, ssize = 0;
  if (errtyp == 0) {
    rtnv = NSapiInqAtrSz(type, static_cast<std::uint32_t>(d), data, &nsize);
    if (rtnv != 0) errtyp = 16;
  }
  if (errtyp == 0 &&
      (rec = BmAllocAry(bdg_trc.id(), nsize, 1)) == nullptr) {
    errtyp = 15;
    rtnv = -999;
  }
  if (errtyp == 0 && (rtnv = NSapiChgAtrEt(type, static_cast<std::uint32_t>(d), data, rec)) != 0) {
    errtyp = 16;
  }
  NSentRec* r = static_cast<NSentRec*>(rec);
  if (errtyp == 0 && (rtnv = NSapiChgId(type, fd, r)) != 0) errtyp = 17;
  if (errtyp == 0 && t->mtxflg == 2 && (rtnv = NSapiTrans(t->mtx, 1, &r)) != 0) errtyp = 18;
  if (errtyp == 0 && ((rtnv = NSapiInqEntSz(r, &ssize)) != 0 || ssize % 4 != 0)) errtyp = 20;
  if (errtyp == 0 &&
      (blk = BmCAllocAry(bdg_trc.id(), ssize, 1)) == nullptr) {
    errtyp = 15;
    rtnv = -999;
  }
  if (errtyp == 0 && (rtnv = NSapiChgAryEt(r, blk)) != 0) errtyp = 20;
  std::int32_t page = 0, adr = 0;
  const std::int32_t words = static_cast<std::int32_t>(ssize / 4);
  if (errtyp == 0) {
    const NSapiPiece pc{blk, ssize};
    bool later = false;
    if (NSapiPageWrt(fd, &t->curpage, &pc, 1, words, &page, &adr, &rtnv, &later) != 0) {
      errtyp = later ? 19 : 14;
    }
  }
  if (errtyp == 0) {
    e->fpage = page;
    e->fadrs = adr;
    e->size = words;
  }
  Release(data);
  Release(curve);
  Release(rec);
  Release(blk);
  if (errtyp != 0) return NSatrEnd(snap, NSapiErrStp(snap, errtyp, rtnv));
  return NSatrEnd(snap, 0);
}

int NSapiGetGeo(std::int32_t entid, std::int32_t direc, NSentRec** recP) {
  BDG_TRACE(75112, "NSapiGetGeo");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("entid", "%d", entid);
    BdgSnpVal("direc", "%d", direc);
  }
  *recP = nullptr;
  NSapiIdTbl* t = nullptr;
  std::int32_t pos = 0;
  if (int bad = NSapiEnter(snap, nullptr, entid, NSAPI_K_ELT, &t, &pos); bad != 0) return bad;
  NSapiEntId* e = &t->idSP[pos];

  int errtyp = 0, rtnv = 0;
  if (e->fpage == 0 && (rtnv = NSapiGetEnt(entid)) != 0) {
    return NSatrEnd(snap, NSapiErrStp(snap, 10, rtnv));
  }
  void* buf = nullptr;
  rtnv = NSapiGetBuf(e, &buf);
  if (rtnv < 0) return NSatrEnd(snap, NSapiErrStp(snap, 11, rtnv));
  void* copy = rtnv == 1 ? buf : nullptr;
  const std::uint32_t bytes = static_cast<std::uint32_t>(e->size) * 4;
  const std::uint32_t dsize = bytes > NSATR_SHEAD ? bytes - NSATR_SHEAD : 0;
  const unsigned char* data = static_cast<const unsigned char*>(buf) + NSATR_SHEAD;
  std::uint32_t nsize = 0;
  NSentRec* rec = nullptr;
  rtnv = dsize > 0 ? NSapiInqAtrSz(e->type, dsize, data, &nsize) : -999;
  if (rtnv != 0) {
    errtyp = 13;
  } else if ((rec = static_cast<NSentRec*>(
                  BmAllocAry(bdg_trc.id(), nsize, 1))) == nullptr) {
    errtyp = 12;
    rtnv = -999;
  } else if ((rtnv = NSapiChgAtrEt(e->type, dsize, data, rec)) != 0) {
    errtyp = 13;
  }
  if (copy != nullptr) {
    if (e->type == NSATR_BSTR) {
      std::free(copy);
    } else {
      BmFreeArea(copy);
    }
  }
  if (errtyp == 0 && st.mtxflg == 2 && (rtnv = NSapiTrans(st.mtx, 1, &rec)) != 0) errtyp = 14;
  // A record without a direction (a set, a group, a tool) is handed out as
  // it is read, whatever direc asks.
  if (errtyp == 0 && direc == 2 && NSapiRvrHas(rec->type)) {
    NSentRec* rev = nullptr;
    rtnv = NSapiAlcAraEt(rec, &rev);
    if (rtnv != 0) {
      errtyp = 15;
    } else if ((rtnv = NSapiReverse(rec, rev)) != 0) {
      errtyp = 16;
    }
    if (errtyp == 0) {
      BmFreeArea(rec);
      rec = rev;
    } else {
      Release(rev);
    }
  }
  if (errtyp != 0) {
    Release(rec);
    return NSatrEnd(snap, NSapiErrStp(snap, errtyp, rtnv));
  }
  if (snap) NSfigDmpEnt("読み込み要素", rec);
  *recP = rec;
  return NSatrEnd(snap, 0);
}

int NSapiWkFree01(std::int32_t entnum, NSentRec** recA) {
  BDG_TRACE(75267, "NSapiWkFree01");
  if (int bad = NSapiEnter(bdg_trc.snapping()); bad != 0) return bad;
  for (std::int32_t i = 0; recA != nullptr && i < entnum; ++i) Release(recA[i]);
  return NSatrEnd(bdg_trc.snapping(), 0);
}

int NSapiWkFree02(void* arrayP) {
  BDG_TRACE(75273, "NSapiWkFree02");
  if (int bad = NSapiEnter(bdg_trc.snapping()); bad != 0) return bad;
  if (arrayP != nullptr && BmFreeArea(arrayP) != 0) return NSatrEnd(bdg_trc.snapping(), -2);
  return NSatrEnd(bdg_trc.snapping(), 0);
}

int NSapiWkFree03(NSentRec* rec) {
  BDG_TRACE(75278, "NSapiWkFree03");
  const bool snap = bdg_trc.snapping();
  if (rec == nullptr) return NSatrEnd(snap, -1);
  int rc = 0;
  switch (NSatrFamOf(rec->type)) {
    case NSATR_FAM_CV:
      rc = NSapiWkFreeCv(rec->type, rec);
      break;
    case NSATR_FAM_SF:
    case NSATR_FAM_TB:
      rc = NSapiWkFreeSf(rec->type, rec);
      break;
    case NSATR_FAM_GP:
      rc = NSapiWkFreeGp(rec->type, rec);
      break;
    case NSATR_FAM_NC:
      rc = NSapiWkFreeNc(rec->type, rec);
      break;
    default:
      return NSatrEnd(snap, -1);
  }
  if (rc != 0) return NSatrEnd(snap, -2);
  BmFreeArea(rec);
  return NSatrEnd(snap, 0);
}
