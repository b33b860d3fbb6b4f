// Meshes and polyline models parked in the store: a form-1 mesh (NMdlDat)
// or a form-2 mesh (Plyhedron2) of a surface, a polyline model (PlyLin) of
// a boundary's curve, kept in their stored forms in the model's page chain
// and handed back as new copies with their references made for the copy.
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/api_internal.h"
#include "entity/atr_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "entity/page_internal.h"
#include "model/nsglb.h"

namespace {

bool SrfType(std::int32_t t) {
  return t == NSATR_PLN || t == NSATR_INFPN || t == NSATR_TBL || t == NSATR_REV ||
         t == NSATR_CYL || t == NSATR_CONE || t == NSATR_SPH || t == NSATR_FSRF;
}

bool CrvType(std::int32_t t) {
  return t == NSATR_PLYLN || t == NSATR_LIN || t == NSATR_HIFLN || t == NSATR_INFLN ||
         t == NSATR_CRC || t == NSATR_CARC || t == NSATR_ELP || t == NSATR_EARC ||
         t == NSATR_FCRV;
}

// Where an attached model lies: its id record and the table of its model.
struct Slot {
  NSapiIdTbl* t = nullptr;
  NSapiEntId* e = nullptr;
  NSapiTopBnd* b = nullptr;  // polyline operations: the curve's boundary, if any
};

// Entry of the mesh operations: a surface of a read model. 0; -1; -2.
int MshEnter(bool snap, std::int32_t entid, Slot* s) {
  std::int32_t pos = 0;
  if (int bad = NSapiEnter(snap, "entid", entid, NSAPI_K_ELT, &s->t, &pos); bad != 0) {
    return bad;
  }
  s->e = &s->t->idSP[pos];
  return SrfType(s->e->type) ? 0 : NSatrEnd(snap, -2);
}

// Entry of the polyline operations: a curve, or a boundary standing for its
// curve; the curve's boundary when it has one. 0; -1; -2 any other id or
// an entity that is not a curve.
int PlyEnter(bool snap, std::int32_t entid, Slot* s) {
  std::int32_t pos = 0;
  if (int bad = NSapiEnter(snap, "entid", entid, NSAPI_K_NONE, &s->t, &pos); bad != 0) {
    return bad;
  }
  NSapiIdTbl* t = s->t;
  std::int32_t other = 0;
  switch (NSapiIdKnd(t, entid, &pos)) {
    case NSAPI_K_ELT:
      s->e = &t->idSP[pos];
      if (NSapiMdl(s->e->topid) == NSapiMdl(entid) &&
          NSapiIdKnd(t, s->e->topid, &other) == NSAPI_K_BND) {
        s->b = &t->bdSP[other];
      }
      break;
    case NSAPI_K_BND:
      s->b = &t->bdSP[pos];
      if (NSapiMdl(s->b->idc) != NSapiMdl(entid) ||
          NSapiIdKnd(t, s->b->idc, &other) != NSAPI_K_ELT) {
        return NSatrEnd(snap, -2);
      }
      s->e = &t->idSP[other];
      break;
    default:
      return NSatrEnd(snap, -2);
  }
  return CrvType(s->e->type) ? 0 : NSatrEnd(snap, -2);
}

// Stores a block of size bytes in the chain of the slot's model, written by
// write(fd, &page, &adr, &rtnv, &later) (0 or -1 as NSapiPageWrt), and
// records it with form setflg. 0; -999 after the failing step (11 the
// first room, 12 a later one) is snapped.
template <typename Write>
int ParkBy(bool snap, const Slot& s, std::int32_t setflg, std::int32_t size, Write write) {
  std::int32_t page = 0, adr = 0;
  int rtnv = 0;
  bool later = false;
  const std::int32_t fd = NSapiMdl(s.e->id);
  if (write(fd, &page, &adr, &rtnv, &later) != 0) return NSapiErrStp(snap, later ? 12 : 11, rtnv);
  s.e->setflg = setflg;
  s.e->mdlfpage = page;
  s.e->mdlfadrs = adr;
  s.e->mdlsize = size / 4;
  return 0;
}

// Stores the pieces of a block of size bytes in the chain of the slot's
// model and records it with form setflg, as ParkBy.
int Park(bool snap, const Slot& s, std::int32_t setflg, const NSapiPiece* pc, int npc,
         std::int32_t size) {
  return ParkBy(snap, s, setflg, size, [&](std::int32_t fd, std::int32_t* page, std::int32_t* adr, int* rtnv,
                                           bool* later) {
    return NSapiPageWrt(fd, &s.t->curpage, pc, npc, size / 4, page, adr, rtnv, later);
  });
}

// Reads the parked block of an id record into dst (mdlsize words). 0;
// -999 after the failing step (12 its first page, 13 a later one).
int Fetch(bool snap, const NSapiEntId* e, void* dst) {
  int rtnv = 0;
  bool later = false;
  if (NSapiPageRed(e->mdlfpage, e->mdlfadrs, e->mdlsize, dst, &rtnv, &later) != 0) {
    return NSapiErrStp(snap, later ? 13 : 12, rtnv);
  }
  return 0;
}

// Reads a parked polyline model into a new area of the caller's user id
// laid out in memory by unpack, its stored size checked by nsize. 0; -999
// after the failing step (a refused release changes nothing).
int FetchNat(bool snap, const NSapiEntId* e, std::int32_t uid,
             int (*nsize)(const void*, std::int32_t, std::int32_t*),
             void (*unpack)(const void*, void*), void** outP) {
  const std::int32_t bytes = BmArySize(e->mdlsize, 4);
  void* tmp = BmAllocArea(uid, bytes);
  if (tmp == nullptr) return NSapiErrStp(snap, 11, -999);
  int rc = Fetch(snap, e, tmp);
  void* blk = nullptr;
  std::int32_t nbytes = 0;
  if (rc == 0 && nsize(tmp, bytes, &nbytes) != 0) rc = NSapiErrStp(snap, 14, -999);
  if (rc == 0 && (blk = BmAllocArea(uid, nbytes)) == nullptr) rc = NSapiErrStp(snap, 11, -999);
  if (rc == 0) unpack(tmp, blk);
  const bool freed = BmFreeArea(tmp) == 0;
  if (rc == 0 && freed) {
    *outP = blk;
    return 0;
  }
  if (blk != nullptr) BmFreeArea(blk);
  return -999;
}

// Reads a parked form-2 mesh into a new area of user id uid laid out as
// NSglbUnpPh2 lays it, unpacked page by page as it is read (no copy of
// the stored form in between): its header first, for the size of the
// block. 0; -999 after the failing step (12 the first page, 13 a later
// one, 11 no memory, 14 a stored form that does not check); -90 when
// releasing the block after a failure was refused.
int FetchPh2(bool snap, const NSapiEntId* e, std::int32_t uid, Plyhedron2** outP) {
  const std::int32_t bytes = BmArySize(e->mdlsize, 4);
  unsigned char hdr[56];
  std::int32_t nbytes = 0;
  int rtnv = 0;
  bool later = false;
  if (bytes >= static_cast<std::int32_t>(sizeof hdr) &&
      NSapiPageRed(e->mdlfpage, e->mdlfadrs, static_cast<std::int32_t>(sizeof hdr / 4), hdr, &rtnv, &later) != 0) {
    return NSapiErrStp(snap, later ? 13 : 12, rtnv);
  }
  if (NSglbPh2GetSiz(hdr, bytes, &nbytes) != 0) return NSapiErrStp(snap, 14, -999);
  void* blk = BmAllocArea(uid, nbytes);
  if (blk == nullptr) return NSapiErrStp(snap, 11, -999);
  NSglbfPh2Get r;
  NSglbPh2GetBeg(bytes, blk, &r);
  auto take = [](void* ctx, const unsigned char* from, std::int64_t n) {
    NSglbPh2Get(static_cast<NSglbfPh2Get*>(ctx), from, n);
  };
  int rc = 0;
  if (NSapiPageRedBy(e->mdlfpage, e->mdlfadrs, e->mdlsize, take, &r, &rtnv, &later) != 0) {
    rc = NSapiErrStp(snap, later ? 13 : 12, rtnv);
  } else if (NSglbPh2GetEnd(&r) != 0) {
    rc = NSapiErrStp(snap, 14, -999);
  }
  if (rc == 0) {
    *outP = static_cast<Plyhedron2*>(blk);
    return 0;
  }
  return BmFreeArea(blk) != 0 ? -90 : -999;
}

}  // namespace

int NSapiPutMsh1(std::int32_t entid, const NMdlDat* mdl) {
  BDG_TRACE(75177, "NSapiPutMsh1");
  const bool snap = bdg_trc.snapping();
  Slot s;
  if (int bad = MshEnter(snap, entid, &s); bad != 0) return bad;
  if (mdl == nullptr) return NSatrEnd(snap, -2);
  if (s.e->setflg == 1) return NSatrEnd(snap, 0);
  if (s.e->setflg == 2) return NSatrEnd(snap, 2);
  if (mdl->facnum <= 0 || mdl->vtxnum <= 0) return NSatrEnd(snap, 1);
  std::int32_t size = 0;
  if (NSglbSizMdl(mdl, &size) != 0) return NSatrEnd(snap, -2);
  // The stored form is the block in its own order: the header with the
  // slots of that order, the lists only when both are set, the arrays.
  const bool lists = mdl->uprmA != 0 && mdl->vprmA != 0;
  NMdlDat hdr = *mdl;
  NSglbLayMdl(&hdr, lists);
  NSapiPiece pc[8];
  int n = 0;
  pc[n++] = {&hdr, sizeof hdr};
  if (lists) {
    pc[n++] = {NMdlUprmA(mdl), 8 * (std::int64_t{mdl->unum} + 1)};
    pc[n++] = {NMdlVprmA(mdl), 8 * (std::int64_t{mdl->vnum} + 1)};
  }
  pc[n++] = {NMdlFacA(mdl), std::int64_t{mdl->facnum} * 16};
  pc[n++] = {NMdlVtxA(mdl), std::int64_t{mdl->vtxnum} * 48};
  pc[n++] = {NMdlBptA(mdl), std::int64_t{mdl->bptnum} * 80};
  pc[n++] = {NMdlTrcA(mdl), std::int64_t{mdl->trcnum} * 16};
  pc[n++] = {NMdlBlnA(mdl), std::int64_t{mdl->blnnum} * 16};
  return NSatrEnd(snap, Park(snap, s, 1, pc, n, size));
}

int NSapiPutMsh2(std::int32_t entid, const Plyhedron2* mdl) {
  BDG_TRACE(75154, "NSapiPutMsh2");
  const bool snap = bdg_trc.snapping();
  Slot s;
  if (int bad = MshEnter(snap, entid, &s); bad != 0) return bad;
  if (mdl == nullptr) return NSatrEnd(snap, -2);
  if (s.e->setflg == 2) return NSatrEnd(snap, 0);
  if (s.e->setflg == 1) return NSatrEnd(snap, 2);
  if (mdl->numpatch <= 0) return NSatrEnd(snap, 1);
  std::int32_t size = 0;
  if (NSglbSizPh2(mdl, &size) != 0) return NSatrEnd(snap, -2);
  const std::int32_t pch = 160 * mdl->numpatch;
  if (snap) BdgSnpLinF("all: %d hdr: %d pch: %d bply: %d", size, 56, pch, size - 56 - pch);
  // The stored form is made straight into the pages, record by record.
  NSglbfPh2Put w;
  NSglbPh2PutBeg(mdl, &w);
  auto put = [](void* ctx, unsigned char* to, std::int64_t n) { NSglbPh2Put(static_cast<NSglbfPh2Put*>(ctx), to, n); };
  const int rc = ParkBy(snap, s, 2, size, [&](std::int32_t fd, std::int32_t* page, std::int32_t* adr, int* rtnv,
                                               bool* later) {
    return NSapiPageWrtBy(fd, &s.t->curpage, put, &w, size / 4, page, adr, rtnv, later);
  });
  if (rc == 0 && snap) {
    BdgSnpLinF("PutMsh2 id:%d setflg:%d mdlfpage:%d mdlfadrs:%d mdlsize:%d", entid,
               s.e->setflg, s.e->mdlfpage, s.e->mdlfadrs, s.e->mdlsize);
  }
  return NSatrEnd(snap, rc);
}

int NSapiGetMsh1(std::int32_t entid, NMdlDat** mdlP) {
  BDG_TRACE(75178, "NSapiGetMsh1");
  const bool snap = bdg_trc.snapping();
  Slot s;
  if (int bad = MshEnter(snap, entid, &s); bad != 0) return bad;
  if (s.e->setflg == 0) return NSatrEnd(snap, 1);
  if (s.e->setflg == 2) return NSatrEnd(snap, 2);
  const std::int32_t bytes = BmArySize(s.e->mdlsize, 4);
  auto* m = static_cast<NMdlDat*>(bytes >= 128 ? std::malloc(static_cast<std::size_t>(bytes))
                                               : nullptr);
  if (m == nullptr) return NSatrEnd(snap, NSapiErrStp(snap, 11, -999));
  int rc = Fetch(snap, s.e, m);
  if (rc == 0) {
    // The slots are made for the new block; the lists count only when both
    // stored slots are set.
    NSglbLayMdl(m, m->uprmA != 0 && m->vprmA != 0);
    std::int32_t size = 0;
    if (NSglbSizMdl(m, &size) != 0 || size != bytes) rc = NSapiErrStp(snap, 14, -999);
  }
  if (rc != 0) {
    std::free(m);
    return NSatrEnd(snap, rc);
  }
  if (snap) NSglbPrtMdl("メモリから読み込んだ多面体データ", m);
  *mdlP = m;
  return NSatrEnd(snap, 0);
}

int NSapiGetMsh2(std::int32_t entid, Plyhedron2** mdlP) {
  BDG_TRACE(75153, "NSapiGetMsh2");
  const bool snap = bdg_trc.snapping();
  Slot s;
  if (int bad = MshEnter(snap, entid, &s); bad != 0) return bad;
  const NSapiEntId* e = s.e;
  if (snap) {
    BdgSnpLinF("GetMsh2 id:%d setflg:%d mdlfpage:%d mdlfadrs:%d mdlsize:%d", entid, e->setflg,
               e->mdlfpage, e->mdlfadrs, e->mdlsize);
  }
  if (e->setflg == 0) return NSatrEnd(snap, 1);
  if (e->setflg == 1) return NSatrEnd(snap, 2);
  const NSapiFPage* fp = NSapiPageEnt(e->mdlfpage);
  if (snap && fp != nullptr && fp->mphedSP != nullptr && e->mdlfadrs >= 1 &&
      e->mdlfadrs <= NSAPI_PAGSIZ - 4) {
    const unsigned char* at = fp->mphedSP->buffer + (e->mdlfadrs - 1);
    std::int32_t word = 0;
    std::memcpy(&word, at, 4);
    BdgSnpLinF("<2G><%d><" BDG_ADR "><%d><%d><%d><%d>", entid, BdgAdr(at), word, e->mdlfpage,
               e->mdlfadrs, e->mdlsize);
  }
  Plyhedron2* blk = nullptr;
  const int rc = FetchPh2(snap, e, bdg_trc.id(), &blk);
  if (rc == 0) *mdlP = blk;
  return NSatrEnd(snap, rc);
}

int NSapiPutPly(std::int32_t entid, const PlyLin* mdl) {
  BDG_TRACE(75176, "NSapiPutPly");
  const bool snap = bdg_trc.snapping();
  Slot s;
  if (int bad = PlyEnter(snap, entid, &s); bad != 0) return bad;
  if (s.e->setflg == 1) return NSatrEnd(snap, 0);
  // Only a boundary's curve takes a polyline model: its end vertices take
  // their points from it.
  if (s.b == nullptr || mdl == nullptr) return NSatrEnd(snap, -2);
  std::int32_t size = 0;
  if (NSglbSizPly(mdl, &size) != 0) return NSatrEnd(snap, -2);
  void* tmp = BmAllocArea(bdg_trc.id(), size);
  if (tmp == nullptr) return NSatrEnd(snap, NSapiErrStp(snap, 10, -999));
  NSglbPckPly(mdl, tmp);
  const NSapiPiece pc{tmp, size};
  int rc = Park(snap, s, 1, &pc, 1, size);
  if (rc == 0 && mdl->npnt > 0) {
    const double* ends[2] = {mdl->plinP[0].pntA, mdl->plinP[mdl->npnt - 1].pntA};
    const std::int32_t vtx[2] = {s.b->svno, s.b->evno};
    for (int k = 0; k < 2; ++k) {
      std::int32_t vp = 0;
      if (vtx[k] == 0 || NSapiMdl(vtx[k]) != NSapiMdl(s.e->id) ||
          NSapiIdKnd(s.t, vtx[k], &vp) != NSAPI_K_VTX || s.t->ptSP[vp].setflg != 0) {
        continue;
      }
      std::memcpy(s.t->ptSP[vp].pnt, ends[k], sizeof s.t->ptSP[vp].pnt);
      s.t->ptSP[vp].setflg = 1;
    }
  }
  BmFreeArea(tmp);
  return NSatrEnd(snap, rc);
}

int NSapiGetPly(std::int32_t entid, PlyLin** mdlP) {
  BDG_TRACE(75146, "NSapiGetPly");
  const bool snap = bdg_trc.snapping();
  Slot s;
  if (int bad = PlyEnter(snap, entid, &s); bad != 0) return bad;
  if (s.e->setflg == 0) return NSatrEnd(snap, 1);
  void* blk = nullptr;
  int rc = FetchNat(snap, s.e, bdg_trc.id(), NSglbNszPly, NSglbUnpPly, &blk);
  if (rc == 0) *mdlP = static_cast<PlyLin*>(blk);
  return NSatrEnd(snap, rc);
}

int NSapiInqMdlSz(std::int32_t mdltype, const void* mdl, std::int32_t* mdlsizeP) {
  BDG_TRACE(75151, "NSapiInqMdlSz");
  const bool snap = bdg_trc.snapping();
  *mdlsizeP = 0;
  std::int32_t size = 0;
  int rc = -2;
  if (mdl == nullptr) return NSatrEnd(snap, -2);
  switch (mdltype) {
    case NSGLB_MDL_MSH: {
      const auto* m = static_cast<const NMdlDat*>(mdl);
      rc = NSglbSizMdl(m, &size) == 0 ? 0 : -2;
      if (rc == 0 && snap) {
        BdgSnpLinF("Total: %d(NMdlDat:%d NFacDat:%d(%d) NVtxDat:%d(×%d) NBptDat:%d(×%d)  "
                   "NTrcDat:%d(×%d)  NBlnDat:%d(×%d)",
                   size, 128, 16, m->facnum, 48, m->vtxnum, 80, m->bptnum, 16, m->trcnum, 16,
                   m->blnnum);
      }
      break;
    }
    case NSGLB_MDL_PLY: {
      const auto* p = static_cast<const PlyLin*>(mdl);
      rc = NSglbSizPly(p, &size) == 0 ? 0 : -2;
      if (rc == 0 && snap) {
        BdgSnpLinF("Total: %d(PlyLin:%d PLinData:%d(%d)", size, 88, 184, p->npnt);
      }
      break;
    }
    case NSGLB_MDL_PH2: {
      const auto* p = static_cast<const Plyhedron2*>(mdl);
      rc = NSglbSizPh2(p, &size) == 0 ? 0 : -2;
      if (rc == 0 && snap) {
        const std::int32_t outs = (size - 56 - 160 * p->numpatch) / 16;
        BdgSnpLinF("Total: %d(Plyhedron2:%d HdPatch2:%d(×%d) bplySP:%d(×%d)", size, 56, 160,
                   p->numpatch, 16, outs);
      }
      break;
    }
    default:
      break;
  }
  if (rc == 0) *mdlsizeP = size;
  return NSatrEnd(snap, rc);
}
