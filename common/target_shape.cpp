// The machining target shape: the surface groups of the region model, for
// each group its surfaces (with boxes and direction sum), the boundaries and
// vertices their loops reach (in order of first discovery), and the marks of
// the interference shape.
#include <cstring>
#include <limits>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "common/target_shape_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "model/nsglb.h"

namespace {

constexpr double kBig = std::numeric_limits<double>::max();
constexpr std::int32_t kGrow = 50;  // entries added whenever an array is full

void cmnEmptyBox(double* b) {
  b[0] = b[2] = b[4] = kBig;
  b[1] = b[3] = b[5] = -kBig;
}

void cmnWiden(double* b, const double* c) {
  for (int k = 0; k < 3; ++k) {
    if (c[2 * k] < b[2 * k]) b[2 * k] = c[2 * k];
    if (c[2 * k + 1] > b[2 * k + 1]) b[2 * k + 1] = c[2 * k + 1];
  }
}

void cmnBoxOf(double* box, const double* mn, const double* mx) {
  for (int k = 0; k < 3; ++k) {
    box[2 * k] = mn[k];
    box[2 * k + 1] = mx[k];
  }
}

// A new zero-filled entry at the end of an array that holds room for a
// multiple of kGrow entries; null when the array cannot grow (it is kept).
template <typename T>
T* cmnAppend(T** a, std::int32_t* n, std::int32_t uid) {
  if (*n % kGrow == 0) {
    T* g = *a == nullptr ? static_cast<T*>(BmCAllocAry(uid, kGrow, sizeof(T)))
                         : static_cast<T*>(BmReallocAry(*a, *n + kGrow, sizeof(T)));
    if (g == nullptr) return nullptr;
    if (*a != nullptr) std::memset(static_cast<void*>(g + *n), 0, sizeof(T) * kGrow);
    *a = g;
  }
  return &(*a)[(*n)++];
}

// Shrinks an array to its count (a failed shrink keeps the larger array).
template <typename T>
void cmnShrink(T** a, std::int32_t n) {
  if (*a == nullptr || n <= 0) return;
  if (T* s = static_cast<T*>(BmReallocAry(*a, n, sizeof(T))); s != nullptr) *a = s;
}

// The end of a collection: on a failure (st) the array is dropped and st
// reported; otherwise the count and the array shrunk to it are handed out,
// 0, or 1 when nothing was collected (nothing allocated).
template <typename T>
int cmnHandOut(int st, T* a, std::int32_t cnt, std::int32_t* numP, T** outP) {
  if (st != 0) {
    if (a != nullptr) BmFreeArea(a);
    return BdgFail(st);
  }
  *numP = cnt;
  *outP = nullptr;
  if (cnt == 0) return 1;
  cmnShrink(&a, cnt);
  *outP = a;
  return 0;
}

template <typename T>
void cmnDrop(T** a) {
  if (*a != nullptr) BmFreeArea(*a);
  *a = nullptr;
}

// The id list of a set or group record (500, 1410, 1510, 1610); false for
// any other record or a list that does not hold its count.
bool cmnIdList(const NSentRec* rec, std::int32_t* n, const std::int32_t** ids) {
  if (rec == nullptr || rec->atrP == nullptr) return false;
  switch (rec->type) {
    case NSATR_SRFSET: {
      const NSatrSrfSet* s = static_cast<const NSatrSrfSet*>(rec->atrP);
      *n = s->numsrf;
      *ids = s->idP;
      break;
    }
    case NSATR_SRFGRP14:
    case NSATR_SRFGRP15:
    case NSATR_SRFGRP16: {
      const NSatrGrp* g = static_cast<const NSatrGrp*>(rec->atrP);
      *n = g->numsrf;
      *ids = g->idP;
      break;
    }
    default:
      return false;
  }
  return *n == 0 || (*n > 0 && *ids != nullptr);
}

// The first entity of a type in the model, read: 0 and the record; 1 the
// model has none; -1 it cannot be read.
int cmnFirst(int mdlNo, std::int32_t type, NSentRec** recP) {
  *recP = nullptr;
  std::int32_t id = 0;
  if (NSapiInqSeq01(mdlNo, type, &id) != 0 || id == 0) return 1;
  if (NSapiGetGeo(id, 1, recP) != 0 || *recP == nullptr) return -1;
  return 0;
}

// Walks the surfaces in order, their loops and the boundaries of each loop
// in the loop's order, calling fn(surface index, boundary id): 0; -3 the
// loops of a surface, -4 the boundaries of a loop cannot be had; the first
// status of fn that is not 0.
template <typename Fn>
int cmnWalk(std::int32_t numSrf, const NScmnfTarSrf* srfA, Fn fn) {
  for (std::int32_t s = 0; s < numSrf; ++s) {
    std::int32_t nl = 0;
    std::int32_t* lops = nullptr;
    if (NSapiInqFacLp(srfA[s].srfId, &nl, &lops) != 0) return -3;
    int st = 0;
    for (std::int32_t l = 0; st == 0 && l < nl; ++l) {
      std::int32_t nb = 0;
      std::int32_t* bnds = nullptr;
      std::int32_t* dirs = nullptr;
      if (NSapiInqLopBd(lops[l], &nb, &bnds, &dirs) != 0) {
        st = -4;
        break;
      }
      for (std::int32_t b = 0; st == 0 && b < nb; ++b) st = fn(s, bnds[b]);
      NSapiWkFree02(bnds);
      NSapiWkFree02(dirs);
    }
    NSapiWkFree02(lops);
    if (st != 0) return st;
  }
  return 0;
}

// The curve of a boundary (first field of its topology record): 0, or -1.
int cmnBndCrv(std::int32_t bndId, std::int32_t* crvId) {
  NSentRec* top = nullptr;
  if (NSapiGetTop(bndId, &top) != 0 || top == nullptr || top->atrP == nullptr) {
    if (top != nullptr) NSapiWkFree01(1, &top);
    return -1;
  }
  *crvId = static_cast<const NSapiTopBnd*>(top->atrP)->idc;
  NSapiWkFree01(1, &top);
  return 0;
}

void cmnFreeGroups(NScmnfTarGrp* grpA, std::int32_t n) {
  if (grpA == nullptr) return;
  for (std::int32_t g = 0; g < n; ++g) {
    cmnDrop(&grpA[g].srfSP);
    cmnDrop(&grpA[g].bndSP);
    cmnDrop(&grpA[g].vtxSP);
  }
  BmFreeArea(grpA);
}

void cmnSnpShape(const NScmnfTarShp* t) {
  BdgSnpLinF("加工対象形状 numGrpSrf = %d", t->numGrpSrf);
  for (std::int32_t g = 0; g < t->numGrpSrf; ++g) {
    const NScmnfTarGrp& p = t->grpSP[g];
    BdgSnpLinF("[%d] 面数[%d] 境界線数[%d] 頂点数[%d] 集合面方向[%d] box %g %g %g %g %g %g", g,
               p.numSrfInf, p.numBndInf, p.numVtxInf, p.grpFlg, p.box[0], p.box[1], p.box[2],
               p.box[3], p.box[4], p.box[5]);
    for (std::int32_t i = 0; i < p.numSrfInf; ++i) {
      const NScmnfTarSrf& s = p.srfSP[i];
      BdgSnpLinF("  面[%d] id %d 負角フラグ[%d],干渉フラグ[%d] 有効フラグ[%d]", i, s.srfId, s.fukkFlg,
                 s.itf, s.vldFlg);
    }
    for (std::int32_t i = 0; i < p.numBndInf; ++i) {
      const NScmnfTarBnd& b = p.bndSP[i];
      BdgSnpLinF("  境界線[%d] id %d 負角フラグ[%d],干渉フラグ[%d] 有効フラグ[%d]", i, b.bndId,
                 b.fukkFlg, b.itf, b.vldFlg);
    }
    for (std::int32_t i = 0; i < p.numVtxInf; ++i) {
      const NScmnfTarVtx& v = p.vtxSP[i];
      BdgSnpLinF("  頂点[%d] id %d (%g, %g, %g) 干渉フラグ[%d] 有効フラグ[%d]", i, v.vtxId, v.pnt[0],
                 v.pnt[1], v.pnt[2], v.itf, v.vldFlg);
    }
  }
}

}  // namespace

// The groups are collected in two passes: first the surfaces of every
// group, whose interference marks are then set, then the boundaries and
// vertices, which take the mark of the surface that first reaches them.
int NScmnSetRgn(int mdlNo, int araflg, const double* areaAA, NScmnfTarShp* tarShp) {
  BDG_TRACE(75900, "NScmnSetRgn");
  NSentRec* lst = nullptr;
  if (int st = cmnFirst(mdlNo, NSATR_SRFGRP14, &lst); st != 0) {
    if (lst != nullptr) NSapiWkFree01(1, &lst);
    return BdgFail(st > 0 ? -3 : -4);
  }
  std::int32_t n = 0;
  const std::int32_t* ids = nullptr;
  if (!cmnIdList(lst, &n, &ids)) {
    NSapiWkFree01(1, &lst);
    return BdgFail(-4);
  }
  if (n == 0) {
    NSapiWkFree01(1, &lst);
    return BdgFail(-9);
  }
  NScmnfTarGrp* grpA =
      static_cast<NScmnfTarGrp*>(BmCAllocAry(bdg_trc.id(), n, sizeof(NScmnfTarGrp)));
  if (grpA == nullptr) {
    NSapiWkFree01(1, &lst);
    return BdgFail(-1);
  }
  double box[6];
  cmnEmptyBox(box);
  std::int32_t kept = 0;
  int st = 0;
  for (std::int32_t g = 0; st == 0 && g < n; ++g) {
    NScmnfTarGrp* p = &grpA[kept];
    int r = NScmnSetTSrf(araflg, areaAA, ids[g], &p->numSrfInf, &p->srfSP, p->box, &p->grpFlg);
    if (r == 1) continue;
    if (r < 0) {
      st = -5;
      break;
    }
    cmnWiden(box, p->box);
    ++kept;
  }
  NSapiWkFree01(1, &lst);
  if (st == 0 && kept == 0) st = -9;
  if (st == 0 && NScmnSetItf(mdlNo, kept, grpA) < 0) st = -8;
  for (std::int32_t g = 0; st == 0 && g < kept; ++g) {
    NScmnfTarGrp* p = &grpA[g];
    if (NScmnSetTBnd(p->numSrfInf, p->srfSP, &p->numBndInf, &p->bndSP) != 0) st = -6;
    else if (NScmnSetTVtx(p->numSrfInf, p->srfSP, &p->numVtxInf, &p->vtxSP) != 0) st = -7;
  }
  if (st != 0) {
    cmnFreeGroups(grpA, n);
    return BdgFail(st);
  }
  std::memcpy(tarShp->box, box, sizeof(box));
  tarShp->numGrpSrf = kept;
  tarShp->grpSP = grpA;
  if (bdg_trc.snapping()) cmnSnpShape(tarShp);
  return 0;
}

int NScmnSetTSrf(int araflg, const double* areaAA, std::int32_t grpSrfId, std::int32_t* numP,
                 NScmnfTarSrf** srfAP, double* boxAA, std::uint8_t* dirP) {
  BDG_TRACE(75901, "NScmnSetTSrf");
  NSentRec* rec = nullptr;
  std::int32_t n = 0;
  const std::int32_t* ids = nullptr;
  if (NSapiGetGeo(grpSrfId, 1, &rec) != 0 || !cmnIdList(rec, &n, &ids)) {
    if (rec != nullptr) NSapiWkFree01(1, &rec);
    return BdgFail(-3);
  }
  cmnEmptyBox(boxAA);
  double sum = 0.0;
  NScmnfTarSrf* a = nullptr;
  std::int32_t cnt = 0;
  int st = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    double mn[3], mx[3], nrm[3];
    if (NSglbSrfMnMx(ids[i], mn, mx) != 0) {
      st = -4;
      break;
    }
    if (araflg == 1 && !(mn[0] <= areaAA[1] && areaAA[0] <= mx[0] && mn[1] <= areaAA[3] &&
                         areaAA[2] <= mx[1]))
      continue;
    if (NSglbSrfNrm(ids[i], nrm) != 0) {
      st = -5;
      break;
    }
    NScmnfTarSrf* s = cmnAppend(&a, &cnt, bdg_trc.id());
    if (s == nullptr) {
      st = -1;
      break;
    }
    sum += nrm[2];
    cmnBoxOf(s->box, mn, mx);
    s->srfId = ids[i];
    s->vldFlg = 255;
    cmnWiden(boxAA, s->box);
  }
  NSapiWkFree01(1, &rec);
  st = cmnHandOut(st, a, cnt, numP, srfAP);
  if (st == 0) *dirP = sum < 0.0 ? 1 : 0;
  return st;
}

int NScmnSetTBnd(std::int32_t numSrf, const NScmnfTarSrf* srfA, std::int32_t* numBndInfP,
                 NScmnfTarBnd** bndAP) {
  BDG_TRACE(75902, "NScmnSetTBnd");
  NScmnfTarBnd* a = nullptr;
  std::int32_t cnt = 0;
  int st = cmnWalk(numSrf, srfA, [&](std::int32_t s, std::int32_t bnd) {
    for (std::int32_t k = 0; k < cnt; ++k)
      if (a[k].bndId == bnd) return 0;
    std::int32_t crv = 0;
    double mn[3], mx[3];
    if (cmnBndCrv(bnd, &crv) != 0) return -5;
    if (NSglbCrvMnMx(crv, mn, mx) != 0) return -6;
    NScmnfTarBnd* b = cmnAppend(&a, &cnt, bdg_trc.id());
    if (b == nullptr) return -1;
    cmnBoxOf(b->box, mn, mx);
    b->bndId = bnd;
    b->fukkFlg = 3;
    b->itf = srfA[s].itf;
    b->vldFlg = 255;
    return 0;
  });
  return cmnHandOut(st, a, cnt, numBndInfP, bndAP);
}

int NScmnSetTVtx(std::int32_t numSrf, const NScmnfTarSrf* srfA, std::int32_t* numVtxInfP,
                 NScmnfTarVtx** vtxAP) {
  BDG_TRACE(75903, "NScmnSetTVtx");
  NScmnfTarVtx* a = nullptr;
  std::int32_t cnt = 0;
  // Appends a vertex unless it is there already (or the end has none).
  auto add = [&](std::int32_t vtx, const double* p, std::uint8_t itf) {
    if (vtx == 0) return 0;
    for (std::int32_t k = 0; k < cnt; ++k)
      if (a[k].vtxId == vtx) return 0;
    NScmnfTarVtx* v = cmnAppend(&a, &cnt, bdg_trc.id());
    if (v == nullptr) return -1;
    std::memcpy(v->pnt, p, sizeof(v->pnt));
    v->vtxId = vtx;
    v->itf = itf;
    v->vldFlg = 255;
    return 0;
  };
  int st = cmnWalk(numSrf, srfA, [&](std::int32_t s, std::int32_t bnd) {
    std::int32_t sv = 0, ev = 0, crv = 0;
    double sp[3], ep[3];
    if (NSapiInqEdgVx(bnd, &sv, &ev) != 0) return -5;
    if (cmnBndCrv(bnd, &crv) != 0) return -6;
    if (NSglbCrvStEt(crv, sp, ep) != 0) return -7;
    int r = add(sv, sp, srfA[s].itf);
    return r != 0 ? r : add(ev, ep, srfA[s].itf);
  });
  return cmnHandOut(st, a, cnt, numVtxInfP, vtxAP);
}

int NScmnSetItf(int mdlNo, std::int32_t numGrp, NScmnfTarGrp* grpA) {
  BDG_TRACE(BDG_ID_NScmnSetItf, "NScmnSetItf");
  NSentRec* shp = nullptr;
  int r = cmnFirst(mdlNo, NSATR_SRFGRP15, &shp);
  if (r > 0) return 0;
  std::int32_t nm = 0;
  const std::int32_t* members = nullptr;
  if (r < 0 || !cmnIdList(shp, &nm, &members)) {
    if (shp != nullptr) NSapiWkFree01(1, &shp);
    return BdgFail(-4);
  }
  int st = 0;
  for (std::int32_t m = 0; st == 0 && m < nm; ++m) {
    NSentRec* mem = nullptr;
    std::int32_t ns = 0;
    const std::int32_t* sids = nullptr;
    if (NSapiGetGeo(members[m], 1, &mem) != 0 || !cmnIdList(mem, &ns, &sids)) {
      st = -3;
    } else {
      for (std::int32_t i = 0; i < ns; ++i) {
        bool found = false;
        for (std::int32_t g = 0; !found && g < numGrp; ++g)
          for (std::int32_t k = 0; !found && k < grpA[g].numSrfInf; ++k)
            if (grpA[g].srfSP[k].srfId == sids[i]) {
              grpA[g].srfSP[k].itf = 1;
              found = true;
            }
      }
    }
    if (mem != nullptr) NSapiWkFree01(1, &mem);
  }
  NSapiWkFree01(1, &shp);
  return st != 0 ? BdgFail(st) : 0;
}
