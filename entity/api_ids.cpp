// Entity ids of the read models: iteration over the ids of one type or of
// every kind, the type of an id, the entity of a CAD id and the CAD id of a
// surface.
#include "base/bdg.h"
#include "entity/api_internal.h"
#include "entity/atr_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "entity/page_internal.h"

namespace {

NSapiStore& st = NSapixStore;

// Type codes the iteration of one type accepts.
constexpr std::int32_t kSeqTypes[] = {
    NSATR_POINT,     NSATR_PLYLN,    NSATR_LIN,      NSATR_HIFLN,    NSATR_INFLN,
    NSATR_CRC,       NSATR_CARC,     NSATR_ELP,      NSATR_EARC,     NSATR_FCRV,
    NSATR_PLN,       NSATR_INFPN,    NSATR_TBL,      NSATR_REV,      NSATR_CYL,
    NSATR_CONE,      NSATR_SPH,      NSATR_FSRF,     NSATR_CRVSET,   NSATR_ORDCRV,
    NSATR_SRFSET,    NSATR_PATH3D,   NSATR_ELTPATH3D, NSATR_PATH5D,  NSATR_ELTPATH5D,
    NSATR_TOOL,      NSATR_HLD,      NSATR_SRFGRP14, NSATR_CRVGRP14, NSATR_SRFGRP15,
    NSATR_CRVGRP15,  NSATR_SRFGRP16, NSATR_CRVGRP16, NSATR_TGT,      NSATR_TLSYS,
    NSATR_MTX,       NSATR_BSTR,     NSATR_TOPLOP,   NSATR_TOPBND,   NSATR_TOPVTX,
    NSATR_USTR};

bool SeqType(std::int32_t type) {
  for (std::int32_t t : kSeqTypes) {
    if (t == type) return true;
  }
  return false;
}

// The model an iteration walks and the index it continues after: from a
// given id its own model, else fd or the current model. 0; -3 model bits 0,
// a model number that does not match, or a model that is not open; -4 fd
// outside 1..254 (checked only when fourBad is set).
int SeqModel(std::int32_t fd, std::int32_t entid, bool fourBad, NSapiIdTbl** tP,
             std::int32_t* idxP) {
  std::int32_t m = 0;
  *idxP = 0;
  if (entid != 0) {
    m = NSapiMdl(entid);
    if (m == 0) return -3;
    *idxP = NSapiIdx(entid);
  } else {
    m = fd != 0 ? fd : st.curmdl;
  }
  if (fd != 0) {
    if (fd < 1 || fd > NSAPI_RDMAX - 1) return fourBad ? -4 : -3;
    if (fd != m) return -3;
  } else if (st.curmdl == 0 || st.curmdl != m) {
    return -3;
  }
  *tP = NSapiRdTbl(NSapiMkId(m, 1));
  return *tP != nullptr ? 0 : -3;
}

int SeqEnd(const BdgTrcGuard& g, const std::int32_t* entidP, int stat) {
  if (g.snapping()) BdgSnpVal("*entidP", "%d", *entidP);
  return NSatrEnd(g.snapping(), stat);
}

}  // namespace

int NSapiInqSeq01(std::int32_t fd, std::int32_t type, std::int32_t* entidP) {
  BDG_TRACE(75132, "NSapiInqSeq01");
  if (bdg_trc.snapping()) {
    BdgSnpVal("fd", "%d", fd);
    BdgSnpVal("type", "%d", type);
    BdgSnpVal("*entidP", "%d", *entidP);
  }
  if (!NSapiStarted()) return SeqEnd(bdg_trc, entidP, -1);
  if (!SeqType(type)) return SeqEnd(bdg_trc, entidP, -2);
  NSapiIdTbl* t = nullptr;
  std::int32_t idx = 0;
  int rc = SeqModel(fd, *entidP, true, &t, &idx);
  if (rc != 0) return SeqEnd(bdg_trc, entidP, rc);
  const std::int32_t m = static_cast<std::int32_t>(t - st.tbl);
  std::int32_t first = 0, last = 0;  // the range of a topology kind
  switch (type) {
    case NSATR_TOPLOP:
      first = t->numelt + 1;
      last = t->numelt + t->numlop;
      break;
    case NSATR_TOPBND:
      first = t->numelt + t->numlop + 1;
      last = t->numelt + t->numlop + t->numbnd;
      break;
    case NSATR_TOPVTX:
      first = t->numelt + t->numlop + t->numbnd + 1;
      last = t->numelt + t->numlop + t->numbnd + t->numvtx;
      break;
    default:
      for (std::int32_t k = idx + 1; k <= t->numelt; ++k) {
        if (t->idSP[k - 1].type == type) {
          *entidP = t->idSP[k - 1].id;
          return SeqEnd(bdg_trc, entidP, 0);
        }
      }
      *entidP = 0;
      return SeqEnd(bdg_trc, entidP, 1);
  }
  std::int32_t next = idx + 1 < first ? first : idx + 1;
  if (next > last) {
    *entidP = 0;
    return SeqEnd(bdg_trc, entidP, 1);
  }
  *entidP = NSapiMkId(m, next);
  return SeqEnd(bdg_trc, entidP, 0);
}

int NSapiInqSeq02(std::int32_t fd, std::int32_t* typeP, std::int32_t* entidP) {
  BDG_TRACE(75133, "NSapiInqSeq02");
  if (bdg_trc.snapping()) {
    BdgSnpVal("fd", "%d", fd);
    BdgSnpVal("*entidP", "%d", *entidP);
  }
  if (!NSapiStarted()) return SeqEnd(bdg_trc, entidP, -1);
  NSapiIdTbl* t = nullptr;
  std::int32_t idx = 0;
  int rc = SeqModel(fd, *entidP, false, &t, &idx);
  if (rc != 0) return SeqEnd(bdg_trc, entidP, rc);
  const std::int32_t m = static_cast<std::int32_t>(t - st.tbl);
  std::int32_t pos = 0;
  std::int32_t next = NSapiMkId(m, idx + 1);
  switch (NSapiIdKnd(t, next, &pos)) {
    case NSAPI_K_ELT:
      *typeP = t->idSP[pos].type;
      *entidP = t->idSP[pos].id;
      break;
    case NSAPI_K_LOP:
      *typeP = NSATR_TOPLOP;
      *entidP = next;
      break;
    case NSAPI_K_BND:
      *typeP = NSATR_TOPBND;
      *entidP = next;
      break;
    case NSAPI_K_VTX:
      *typeP = NSATR_TOPVTX;
      *entidP = next;
      break;
    default:
      *entidP = 0;
      return SeqEnd(bdg_trc, entidP, 1);
  }
  if (bdg_trc.snapping()) BdgSnpVal("*typeP", "%d", *typeP);
  return SeqEnd(bdg_trc, entidP, 0);
}

int NSapiInqTyp(std::int32_t entid, std::int32_t* typeP) {
  BDG_TRACE(75135, "NSapiInqTyp");
  NSapiIdTbl* t = nullptr;
  std::int32_t pos = 0;
  if (int bad = NSapiEnter(bdg_trc.snapping(), "entid", entid, NSAPI_K_NONE, &t, &pos);
      bad != 0) {
    return bad;
  }
  static const std::int32_t kTopType[] = {0, 0, NSATR_TOPLOP, NSATR_TOPBND, NSATR_TOPVTX};
  NSapiKnd k = NSapiIdKnd(t, entid, &pos);
  if (k == NSAPI_K_NONE) return NSatrEnd(bdg_trc.snapping(), -2);
  *typeP = k == NSAPI_K_ELT ? t->idSP[pos].type : kTopType[k];
  if (bdg_trc.snapping()) BdgSnpVal("*typeP", "%d", *typeP);
  return NSatrEnd(bdg_trc.snapping(), 0);
}

int NSapiInqSzFId(std::int32_t fd, std::int32_t cadid, std::int32_t* enttypP,
                  std::int32_t* entidP) {
  BDG_TRACE(75179, "NSapiInqSzFId");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("fd", "%d", fd);
    BdgSnpVal("cadid", "%d", cadid);
  }
  *enttypP = 0;
  *entidP = 0;
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  if (fd < 1 || fd > NSAPI_RDMAX) return NSatrEnd(snap, -2);
  const NSapiIdTbl* t = &st.tbl[fd];
  for (std::int32_t k = 0; k < t->numelt; ++k) {
    if (t->idSP[k].cadid == cadid) {
      *entidP = t->idSP[k].id;
      *enttypP = t->idSP[k].type;
      return NSatrEnd(snap, 0);
    }
  }
  for (std::int32_t k = 0; k < t->numbnd; ++k) {
    if (t->bdSP[k].cadid == cadid) {
      *entidP = NSapiMkId(fd, t->numelt + t->numlop + 1 + k);
      *enttypP = NSATR_TOPBND;
      return NSatrEnd(snap, 0);
    }
  }
  return NSatrEnd(snap, 1);
}

int NSapiInqCadId(std::int32_t szfid, std::int32_t* cadidP) {
  BDG_TRACE(75158, "NSapiInqCadId");
  const bool snap = bdg_trc.snapping();
  *cadidP = 0;
  NSapiIdTbl* t = nullptr;
  std::int32_t pos = 0;
  if (int bad = NSapiEnter(snap, "szfid", szfid, NSAPI_K_ELT, &t, &pos); bad != 0) return bad;
  const NSapiEntId* e = &t->idSP[pos];
  switch (e->type) {
    case NSATR_PLN:
    case NSATR_TBL:
    case NSATR_REV:
    case NSATR_CYL:
    case NSATR_CONE:
    case NSATR_SPH:
    case NSATR_FSRF:
      *cadidP = e->cadid;
      if (snap) BdgSnpVal("*cadidP", "%d", *cadidP);
      return NSatrEnd(snap, 0);
    default:
      return NSatrEnd(snap, 1);
  }
}
