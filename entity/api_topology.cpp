// Topology queries of the read models: the record of a loop, boundary or
// vertex id, the loops of a face, the boundaries of a loop in walking order
// with their directions, the records of a loop, the faces and vertices of an
// edge, vertex positions and the surface set of a face.
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/api_internal.h"
#include "entity/atr_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "entity/page_internal.h"

namespace {

NSapiStore& st = NSapixStore;

// Position of a boundary id in its model's boundary table; -1 when the id
// is not a boundary of t.
std::int32_t BndPos(const NSapiIdTbl* t, std::int32_t id) {
  std::int32_t pos = 0;
  if (NSapiMdl(id) != static_cast<std::int32_t>(t - st.tbl)) return -1;
  return NSapiIdKnd(t, id, &pos) == NSAPI_K_BND ? pos : -1;
}

// Snap of an id split into its parts and the counts of its model.
void SnapIdParts(std::int32_t id, const NSapiIdTbl* t) {
  BdgSnpVal("wid  = ", "%d", NSapiIdx(id));
  BdgSnpVal("nent = ", "%d", t != nullptr ? t->numelt : 0);
  BdgSnpVal("nlop = ", "%d", t != nullptr ? t->numlop : 0);
  BdgSnpVal("nbnd = ", "%d", t != nullptr ? t->numbnd : 0);
  BdgSnpVal("nvtx = ", "%d", t != nullptr ? t->numvtx : 0);
}

// Array of n int32 from the memory manager under the query's user id.
std::int32_t* IntArray(std::int32_t uid, std::int32_t n) {
  return static_cast<std::int32_t*>(BmAllocAry(uid, n > 0 ? n : 1, 4));
}

// The walk of a loop: boundaries, curves and directions in walking order.
// A loop runs along a boundary at most once on each side, so a walk longer
// than twice the model's boundaries does not close. 0; -2 not a loop; -3
// the model has no boundaries; -4 the walk does not close or has one
// boundary only; -999 memory. The arrays stay with the caller on every
// outcome.
int Walk(std::int32_t lopid, std::int32_t uid, std::int32_t* numP, std::int32_t** bndP,
         std::int32_t** crvP, std::int32_t** dirP) {
  std::int32_t pos = 0;
  NSapiIdTbl* t = NSapiKndTbl(lopid, NSAPI_K_LOP, &pos);
  if (t == nullptr) return -2;
  if (t->numbnd == 0) return -3;
  if (t->numbnd > INT32_MAX / 8) return -999;
  const std::int32_t max = 2 * t->numbnd;
  *bndP = IntArray(uid, max);
  if (crvP != nullptr) *crvP = IntArray(uid, max);
  *dirP = IntArray(uid, max);
  if (*bndP == nullptr || (crvP != nullptr && *crvP == nullptr) || *dirP == nullptr) return -999;
  const std::int32_t first = t->lpSP[pos].bno;
  std::int32_t cur = first;
  std::int32_t arrived = 0;  // vertex where the walk arrived at cur
  std::int32_t n = 0;
  do {
    std::int32_t b = BndPos(t, cur);
    if (b < 0 || n >= max) return -4;
    const NSapiTopBnd* r = &t->bdSP[b];
    std::int32_t dir = 0;
    if (r->loopl != lopid) {
      dir = 2;
    } else if (n > 0 && r->loopr == lopid) {
      // A seam: it runs on along the loop from the vertex the walk reached.
      dir = arrived == r->svno ? 1 : 2;
    } else {
      dir = 1;
    }
    (*bndP)[n] = cur;
    if (crvP != nullptr) (*crvP)[n] = r->idc;
    (*dirP)[n] = dir;
    ++n;
    *numP = n;
    arrived = dir == 1 ? r->evno : r->svno;
    cur = dir == 1 ? r->elbno : r->srbno;
  } while (cur != first);
  return n > 1 ? 0 : -4;
}

// Common body of the two loop walks: outputs cleared, the walk, the
// arrays released on failure.
int LoopWalk(const BdgTrcGuard& g, std::int32_t lopid, std::int32_t uid, std::int32_t* numP,
             std::int32_t** bndPP, std::int32_t** crvPP, std::int32_t** dirPP) {
  *numP = 0;
  *bndPP = nullptr;
  if (crvPP != nullptr) *crvPP = nullptr;
  *dirPP = nullptr;
  if (g.snapping()) SnapIdParts(lopid, NSapiRdTbl(lopid));
  if (int bad = NSapiEnter(g.snapping()); bad != 0) return bad;
  std::int32_t *b = nullptr, *c = nullptr, *d = nullptr;
  int rc = Walk(lopid, uid, numP, &b, crvPP != nullptr ? &c : nullptr, &d);
  if (rc != 0) {
    if (b != nullptr) BmFreeArea(b);
    if (c != nullptr) BmFreeArea(c);
    if (d != nullptr) BmFreeArea(d);
    return NSatrEnd(g.snapping(), rc);
  }
  *bndPP = b;
  if (crvPP != nullptr) *crvPP = c;
  *dirPP = d;
  if (g.snapping()) {
    BdgSnpVal("*numbndP", "%d", *numP);
    Bdgsnp("*bndidPP", "d", b, *numP, 5);
    if (c != nullptr) Bdgsnp("*crvidPP", "d", c, *numP, 5);
    Bdgsnp("*direcPP", "d", d, *numP, 5);
  }
  return NSatrEnd(g.snapping(), 0);
}

// The face and loop of one side of a boundary (0, 0 without a loop).
void Side(const NSapiIdTbl* t, std::int32_t loop, std::int32_t* faceP, std::int32_t* loopP) {
  std::int32_t pos = 0;
  if (loop == 0 || NSapiIdKnd(t, loop, &pos) != NSAPI_K_LOP) return;
  *loopP = loop;
  *faceP = t->lpSP[pos].ids;
}

}  // namespace

int NSapiEdgBnd(std::int32_t edgid, NSapiIdTbl** tP, std::int32_t* posP) {
  NSapiIdTbl* t = NSapiRdTbl(edgid);
  *tP = t;
  *posP = 0;
  if (t == nullptr) return -2;
  std::int32_t pos = 0;
  switch (NSapiIdKnd(t, edgid, &pos)) {
    case NSAPI_K_BND:
      *posP = pos;
      return 0;
    case NSAPI_K_ELT:
      *posP = BndPos(t, t->idSP[pos].topid);
      return *posP >= 0 ? 0 : -2;
    default:
      return -2;
  }
}

int NSapiGetTop(std::int32_t entid, NSentRec** recP) {
  BDG_TRACE(75120, "NSapiGetTop");
  const bool snap = bdg_trc.snapping();
  *recP = nullptr;
  NSapiIdTbl* t = nullptr;
  std::int32_t pos = 0;
  if (int bad = NSapiEnter(snap, "entid", entid, NSAPI_K_NONE, &t, &pos); bad != 0) return bad;
  const void* src = nullptr;
  std::int32_t type = 0, size = 0;
  switch (NSapiIdKnd(t, entid, &pos)) {
    case NSAPI_K_LOP:
      src = &t->lpSP[pos];
      type = NSATR_TOPLOP;
      size = sizeof(NSapiTopLop);
      break;
    case NSAPI_K_BND:
      src = &t->bdSP[pos];
      type = NSATR_TOPBND;
      size = sizeof(NSapiTopBnd);
      break;
    case NSAPI_K_VTX:
      src = &t->vtSP[pos];
      type = NSATR_TOPVTX;
      size = sizeof(NSapiTopVtx);
      break;
    case NSAPI_K_ELT:
      return NSatrEnd(snap, -3);
    default:
      return NSatrEnd(snap, NSapiIdx(entid) == 0 ? -3 : -2);
  }
  auto* rec = static_cast<NSentRec*>(
      BmCAllocAry(bdg_trc.id(), static_cast<std::int64_t>(sizeof(NSentRec)) + size, 1));
  if (rec == nullptr) return NSatrEnd(snap, -999);
  rec->type = type;
  rec->atrP = reinterpret_cast<unsigned char*>(rec) + sizeof(NSentRec);
  std::memcpy(rec->atrP, src, static_cast<std::size_t>(size));
  *recP = rec;
  return NSatrEnd(snap, 0);
}

int NSapiInqFacLp(std::int32_t srfid, std::int32_t* numlopP, std::int32_t** lopidPP) {
  BDG_TRACE(75128, "NSapiInqFacLp");
  const bool snap = bdg_trc.snapping();
  *numlopP = 0;
  *lopidPP = nullptr;
  NSapiIdTbl* t = nullptr;
  std::int32_t pos = 0;
  if (int bad = NSapiEnter(snap, "srfid", srfid, NSAPI_K_ELT, &t, &pos); bad != 0) return bad;
  std::int32_t lp = 0;
  if (t->numlop == 0 || NSapiIdKnd(t, t->idSP[pos].topid, &lp) != NSAPI_K_LOP ||
      NSapiMdl(t->idSP[pos].topid) != NSapiMdl(srfid)) {
    return NSatrEnd(snap, -3);
  }
  std::int32_t n = 0;
  while (lp + n < t->numlop && t->lpSP[lp + n].ids == srfid) ++n;
  if (n == 0) return NSatrEnd(snap, -3);
  std::int32_t* ids = IntArray(bdg_trc.id(), n);
  if (ids == nullptr) return NSatrEnd(snap, -999);
  for (std::int32_t i = 0; i < n; ++i) ids[i] = NSapiMkId(NSapiMdl(srfid), t->numelt + lp + i + 1);
  *numlopP = n;
  *lopidPP = ids;
  if (snap) {
    BdgSnpVal("*numlopP", "%d", n);
    Bdgsnp("*lopidPP", "d", ids, n, 5);
  }
  return NSatrEnd(snap, 0);
}

int NSapiInqElpEg(std::int32_t lopid, std::int32_t* numbndP, std::int32_t** bndidPP,
                  std::int32_t** crvidPP, std::int32_t** direcPP) {
  BDG_TRACE(75125, "NSapiInqElpEg");
  return LoopWalk(bdg_trc, lopid, bdg_trc.id(), numbndP, bndidPP, crvidPP, direcPP);
}

int NSapiInqLopBd(std::int32_t lopid, std::int32_t* numbndP, std::int32_t** bndidPP,
                  std::int32_t** direcPP) {
  BDG_TRACE(75144, "NSapiInqLopBd");
  return LoopWalk(bdg_trc, lopid, bdg_trc.id(), numbndP, bndidPP, nullptr, direcPP);
}

int NSapiGetLop(std::int32_t lopid, std::int32_t* numbndP, NSentRec*** bndPP,
                NSentRec*** crvPP) {
  BDG_TRACE(75113, "NSapiGetLop");
  const bool snap = bdg_trc.snapping();
  *numbndP = 0;
  *bndPP = nullptr;
  *crvPP = nullptr;
  NSapiIdTbl* t = nullptr;
  std::int32_t pos = 0;
  if (int bad = NSapiEnter(snap, "lopid", lopid, NSAPI_K_LOP, &t, &pos); bad != 0) return bad;
  std::int32_t n = 0;
  std::int32_t *bnd = nullptr, *crv = nullptr, *dir = nullptr;
  int rc = NSapiInqElpEg(lopid, &n, &bnd, &crv, &dir);
  NSentRec** brecs = nullptr;
  NSentRec** crecs = nullptr;
  if (rc == 0) {
    brecs = static_cast<NSentRec**>(BmCAllocAry(bdg_trc.id(), n, sizeof(NSentRec*)));
    crecs = static_cast<NSentRec**>(BmCAllocAry(bdg_trc.id(), n, sizeof(NSentRec*)));
    if (brecs == nullptr || crecs == nullptr) rc = -999;
  }
  for (std::int32_t i = 0; rc == 0 && i < n; ++i) {
    if (NSapiGetGeo(crv[i], dir[i], &crecs[i]) != 0 || NSapiGetTop(bnd[i], &brecs[i]) != 0) {
      rc = -999;
    }
  }
  NSapiWkFree02(bnd);
  NSapiWkFree02(crv);
  NSapiWkFree02(dir);
  if (rc != 0) {
    if (brecs != nullptr) NSapiWkFree01(n, brecs);
    if (crecs != nullptr) NSapiWkFree01(n, crecs);
    NSapiWkFree02(brecs);
    NSapiWkFree02(crecs);
    return NSatrEnd(snap, -999);
  }
  *numbndP = n;
  *bndPP = brecs;
  *crvPP = crecs;
  if (snap) BdgSnpVal("*numbndP", "%d", n);
  return NSatrEnd(snap, 0);
}

int NSapiInqEdgFc(std::int32_t edgid, std::int32_t* rfaceidP, std::int32_t* rloopidP,
                  std::int32_t* lfaceidP, std::int32_t* lloopidP) {
  BDG_TRACE(75136, "NSapiInqEdgFc");
  const bool snap = bdg_trc.snapping();
  *rfaceidP = *rloopidP = *lfaceidP = *lloopidP = 0;
  if (snap) SnapIdParts(edgid, NSapiRdTbl(edgid));
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  NSapiIdTbl* t = nullptr;
  std::int32_t b = 0;
  if (NSapiEdgBnd(edgid, &t, &b) != 0) return NSatrEnd(snap, -2);
  Side(t, t->bdSP[b].loopr, rfaceidP, rloopidP);
  Side(t, t->bdSP[b].loopl, lfaceidP, lloopidP);
  if (snap) {
    BdgSnpVal("*rfaceidP", "%d", *rfaceidP);
    BdgSnpVal("*rloopidP", "%d", *rloopidP);
    BdgSnpVal("*lfaceidP", "%d", *lfaceidP);
    BdgSnpVal("*lloopidP", "%d", *lloopidP);
  }
  return NSatrEnd(snap, 0);
}

int NSapiInqEdgVx(std::int32_t edgid, std::int32_t* svtxidP, std::int32_t* evtxidP) {
  BDG_TRACE(75137, "NSapiInqEdgVx");
  const bool snap = bdg_trc.snapping();
  *svtxidP = *evtxidP = 0;
  if (snap) SnapIdParts(edgid, NSapiRdTbl(edgid));
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  NSapiIdTbl* t = nullptr;
  std::int32_t b = 0;
  if (NSapiEdgBnd(edgid, &t, &b) != 0) return NSatrEnd(snap, -2);
  *svtxidP = t->bdSP[b].svno;
  *evtxidP = t->bdSP[b].evno;
  if (snap) {
    BdgSnpVal("*svtxidP", "%d", *svtxidP);
    BdgSnpVal("*evtxidP", "%d", *evtxidP);
  }
  return NSatrEnd(snap, 0);
}

int NSapiGetVtx(std::int32_t vtxid, double* vpntA) {
  BDG_TRACE(75152, "NSapiGetVtx");
  const bool snap = bdg_trc.snapping();
  NSapiIdTbl* t = nullptr;
  std::int32_t pos = 0;
  if (int bad = NSapiEnter(snap, "vtxid", vtxid, NSAPI_K_VTX, &t, &pos); bad != 0) return bad;
  const NSapiVtxPnt* p = &t->ptSP[pos];
  if (p->setflg != 1) return NSatrEnd(snap, 1);
  const double x = p->pnt[0], y = p->pnt[1], z = p->pnt[2];
  if (st.mtxflg == 2) {
    const double* m = st.mtx;
    for (int r = 0; r < 3; ++r) vpntA[r] = m[4 * r] * x + m[4 * r + 1] * y + m[4 * r + 2] * z + m[4 * r + 3];
  } else {
    vpntA[0] = x;
    vpntA[1] = y;
    vpntA[2] = z;
  }
  if (snap) Bdgsnp("vpntA", "F", vpntA, 3, 3);
  return NSatrEnd(snap, 0);
}

int NSapiGetEdgPt(std::int32_t edgid, double* spntA, double* epntA) {
  BDG_TRACE(75155, "NSapiGetEdgPt");
  const bool snap = bdg_trc.snapping();
  if (snap) SnapIdParts(edgid, NSapiRdTbl(edgid));
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  NSapiIdTbl* t = nullptr;
  std::int32_t b = 0;
  if (NSapiEdgBnd(edgid, &t, &b) != 0) return NSatrEnd(snap, -2);
  if (NSapiGetVtx(t->bdSP[b].svno, spntA) != 0 || NSapiGetVtx(t->bdSP[b].evno, epntA) != 0) {
    return NSatrEnd(snap, -3);
  }
  if (snap) {
    Bdgsnp("spntA", "F", spntA, 3, 3);
    Bdgsnp("epntA", "F", epntA, 3, 3);
  }
  return NSatrEnd(snap, 0);
}

int NSapiInqFacCm(std::int32_t srfid, std::int32_t* cmpidP) {
  BDG_TRACE(75202, "NSapiInqFacCm");
  const bool snap = bdg_trc.snapping();
  *cmpidP = 0;
  NSapiIdTbl* t = nullptr;
  std::int32_t pos = 0;
  if (int bad = NSapiEnter(snap, "srfid", srfid, NSAPI_K_ELT, &t, &pos); bad != 0) return bad;
  std::int32_t set = 0;
  while (NSapiInqSeq01(NSapiMdl(srfid), NSATR_SRFSET, &set) == 0) {
    NSentRec* rec = nullptr;
    if (NSapiGetGeo(set, 1, &rec) != 0) return NSatrEnd(snap, -3);
    const auto* s = static_cast<const NSatrSrfSet*>(rec->atrP);
    bool found = false;
    for (std::int32_t i = 0; s->idP != nullptr && i < s->numsrf && !found; ++i) {
      found = s->idP[i] == srfid;
    }
    NSapiWkFree01(1, &rec);
    if (found) {
      *cmpidP = set;
      if (snap) BdgSnpVal("*cmpidP", "%d", set);
      return NSatrEnd(snap, 0);
    }
  }
  return NSatrEnd(snap, -3);
}
