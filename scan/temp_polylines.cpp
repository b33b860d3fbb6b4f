// Temporary polylines of a vertex filed into the block's table, the
// boundaries and vertices of a set of loops, and the table's growth.
#include <cstdint>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

// Shape class and offset value of an entity by its interference flag.
void shapeOf(const NSkvnfCalCnd* c, std::uint8_t itf, int* shape, double* v) {
  *shape = itf != 0 ? 2 : 1;
  *v = c->toolRad + (itf != 0 ? c->itfThick : c->thick);
}

// True when the outer-edge marks flag the vertex as an outer-edge vertex.
bool outerVertex(const NSkvnfCalCnd* c, std::int32_t vtxId) {
  if (c->edgInfSP == nullptr || c->edgVtxFlg == nullptr || !NSapiStarted()) return false;
  const std::int32_t mdl = (vtxId >> 24) & 0xFF;
  if (mdl < 1 || mdl > NSAPI_RDMAX) return false;
  const NSapiIdTbl& t = NSapixStore.tbl[mdl];
  const std::int32_t place = (vtxId & 0xFFFFFF) - t.numelt - t.numlop - t.numbnd;
  return place >= 1 && place <= c->edgVtxNum && c->edgVtxFlg[place - 1] == 1;
}

// Parks every piece of local plane k in store type 0, group k + 1.
int park(int numCutPln, NSscnfTPlyIdx* idx) {
  for (int k = 0; k < numCutPln; ++k) {
    for (int i = 0; i < idx[k].numPlyL; ++i) {
      const int rc = NSplbIofTpPtA(k + 1, &idx[k].tPlyLSP[i]);
      if (rc != 0) return rc;
    }
  }
  return 0;
}

}  // namespace

int NSscnSetCpTp(int numTPlyIdx, NSscnfTPlyIdx* tPlyIdxA, NSscnfTpPlTbl* tbl) {
  BDG_TRACE(BDG_ID_NSscnSetCpTp, "NSscnSetCpTp");
  for (int k = 0; k < numTPlyIdx && k < NSSCN_BLKPLN; ++k) {
    if (tPlyIdxA[k].numPlyL == 0) continue;
    NSscnfTpPlEnt& e = tbl->plnA[k];
    if (e.itmA == nullptr) {
      e.itmA = static_cast<NSscnfTPlyIdx*>(BmAllocAry(BDG_ID_NSscnSetCpTp, 100, sizeof(NSscnfTPlyIdx)));
      if (e.itmA == nullptr) return BdgFailLine("NSscnSetCpTp", -1, "Memory Alloc");
      e.capacity = 100;
      e.numItm = 0;
    } else if (e.numItm + 1 > e.capacity) {
      auto* a = static_cast<NSscnfTPlyIdx*>(BmReallocAry(e.itmA, e.capacity + 100, sizeof(NSscnfTPlyIdx)));
      if (a == nullptr) return BdgFailLine("NSscnSetCpTp", -2, "Memory Realloc");
      e.itmA = a;
      e.capacity += 100;
    }
    e.itmA[e.numItm++] = tPlyIdxA[k];
  }
  return 0;
}

int NSscnCreTpVx(int numCutPln, NSscnfCtPln* cutPlnA, NScmnfTarVtx* vtx, int vtxId, int fkkFlg,
                 NSscnfTpPlTbl* tbl) {
  BDG_TRACE(BDG_ID_NSscnCreTpVx, "NSscnCreTpVx");
  NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  int shape = 1;
  double v = 0;
  shapeOf(c, vtx->itf, &shape, &v);
  if (outerVertex(c, vtxId)) shape = 4;
  if (bdg_trc.snapping()) {
    BdgSnpVal("\tnumCutPln =", "%d", numCutPln);
    BdgSnpVal("\tfkkFlg =", "%d", fkkFlg);
    BdgSnpVal("\tofsVal =", "%f", v);
  }
  NSscnfTPlyIdx* idx = nullptr;
  int rc = NSscnCutVtx2(shape, vtx, vtxId, fkkFlg, v, 0, 0.0, numCutPln, cutPlnA, c, &idx);
  if (rc != 0) {
    std::printf("\n### NSscnCreTpVx ERROR(%d): NSscnCutVtx() status = %d\n", -1, rc);
    return BdgFail(-1);
  }
  if (c->plyIoFlg != 0 && (rc = park(numCutPln, idx)) != 0) {
    std::printf("\n### NSscnCreTpVx ERROR(%d): NSplbIofTpPtA() status = %d\n", -4, rc);
    return BdgFail(-4);
  }
  if (NSscnSetCpTp(numCutPln, idx, tbl) != 0) return BdgFail(-2);
  if (BmFreeArea(idx) != 0) return BdgFailLine("NSscnCreTpVx", -3, "Memory Free");
  return 0;
}

int NSscnGetBdVx(int numLop, const std::int32_t* lopA, int* numBndIdP, std::int32_t** bndIdAP, int* numVtxIdP,
                 std::int32_t** vtxIdAP) {
  BDG_TRACE(BDG_ID_NSscnGetBdVx, "NSscnGetBdVx");
  *numBndIdP = *numVtxIdP = 0;
  *bndIdAP = *vtxIdAP = nullptr;
  std::int32_t *bnd = nullptr, *vtx = nullptr;
  int nb = 0, nv = 0;
  auto fail = [&](int sts, const char* cause) {
    if (bnd != nullptr) BmFreeArea(bnd);
    if (vtx != nullptr) BmFreeArea(vtx);
    return BdgFailLine("NSscnGetBdVx", sts, cause);
  };
  char msg[80];
  for (int l = 0; l < numLop; ++l) {
    std::int32_t n = 0;
    std::int32_t *ids = nullptr, *crvs = nullptr, *dirs = nullptr;
    int rc = NSapiInqElpEg(lopA[l], &n, &ids, &crvs, &dirs);
    if (rc != 0) {
      std::snprintf(msg, sizeof msg, "NSapiInqElpEg() status = %d", rc);
      return fail(-1, msg);
    }
    if (n == 0) {
      NSapiWkFree02(ids);
      NSapiWkFree02(crvs);
      NSapiWkFree02(dirs);
      continue;
    }
    const bool first = bnd == nullptr;
    auto* b = first ? static_cast<std::int32_t*>(BmAllocAry(BDG_ID_NSscnGetBdVx, nb + n, sizeof(std::int32_t)))
                    : static_cast<std::int32_t*>(BmReallocAry(bnd, nb + n, sizeof(std::int32_t)));
    auto* w = b == nullptr ? nullptr
              : vtx == nullptr
                  ? static_cast<std::int32_t*>(BmAllocAry(BDG_ID_NSscnGetBdVx, 2 * (nb + n), sizeof(std::int32_t)))
                  : static_cast<std::int32_t*>(BmReallocAry(vtx, 2 * (nb + n), sizeof(std::int32_t)));
    if (b != nullptr) bnd = b;
    if (w != nullptr) vtx = w;
    if (b == nullptr || w == nullptr) {
      NSapiWkFree02(ids);
      NSapiWkFree02(crvs);
      NSapiWkFree02(dirs);
      return first ? fail(b == nullptr ? -2 : -3, "Memory Alloc") : fail(b == nullptr ? -4 : -5, "Memory Realloc");
    }
    for (std::int32_t i = 0; i < n; ++i) bnd[nb + i] = ids[i];
    NSapiWkFree02(ids);
    NSapiWkFree02(crvs);
    NSapiWkFree02(dirs);
    for (std::int32_t i = 0; i < n; ++i) {
      std::int32_t ends[2] = {0, 0};
      rc = NSapiInqEdgVx(bnd[nb + i], &ends[0], &ends[1]);
      if (rc != 0) {
        std::snprintf(msg, sizeof msg, "NSapiInqEdgVx() status = %d", rc);
        return fail(-6, msg);
      }
      for (std::int32_t e : ends) {
        bool seen = false;
        for (int k = 0; k < nv && !seen; ++k) seen = vtx[k] == e;
        if (!seen) vtx[nv++] = e;
      }
    }
    nb += n;
  }
  if (vtx != nullptr && nv > 0) {
    auto* w = static_cast<std::int32_t*>(BmReallocAry(vtx, nv, sizeof(std::int32_t)));
    if (w == nullptr) return fail(-7, "Memory Realloc");
    vtx = w;
  }
  if (bdg_trc.snapping()) {
    BdgSnpLinF("numBndIdP=%d", nb);
    for (int i = 0; i < nb; ++i) BdgSnpLinF("\t%3d:%8d", i, bnd[i]);
    BdgSnpLinF("numVtxIdP=%d", nv);
    for (int i = 0; i < nv; ++i) BdgSnpLinF("\t%3d:%8d", i, vtx[i]);
  }
  *numBndIdP = nb;
  *bndIdAP = bnd;
  *numVtxIdP = nv;
  *vtxIdAP = vtx;
  return 0;
}
