// Temporary polylines of a vertex filed into the block's table, the
// boundaries and vertices of a set of loops, and the table's growth.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "entity/nsapi.h"
#include "model/nsglb.h"
#include "model/tile_cache.h"
#include "run/nskvn_run.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/section_cache_internal.h"
#include "scan/section_internal.h"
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

// The cut planes, or a copy with every normal negated for a negative
// offset value (null when the copy cannot be had; *copied says whether to
// free it).
NSscnfCtPln* planesFor(int n, NSscnfCtPln* planes, double v, std::int32_t uid, bool* copied) {
  *copied = false;
  if (v >= 0) return planes;
  auto* c = static_cast<NSscnfCtPln*>(BmAllocAry(uid, n, sizeof(NSscnfCtPln)));
  if (c == nullptr) return nullptr;
  for (int i = 0; i < n; ++i) {
    c[i] = planes[i];
    for (double& x : c[i].nrmA) x = -x;
  }
  *copied = true;
  return c;
}

// Parks (with PLYIO), files and frees the index array of one sectioning
// call: 0, or which step failed (1 park, 2 file, 3 free) with the store's
// status in *rc.
int fileIdx(const NSkvnfCalCnd* c, int n, NSscnfTPlyIdx* idx, NSscnfTpPlTbl* tbl, int* rc) {
  if (c->plyIoFlg != 0 && (*rc = park(n, idx)) != 0) return 1;
  if (NSscnSetCpTp(n, idx, tbl) != 0) return 2;
  if (BmFreeArea(idx) != 0) return 3;
  return 0;
}

// Records the pieces of a surface in the block's cut-line topology table.
int recordTop(const NSkvnfCalCnd* c, const NSscnfCtPln* first, int n, const NSscnfCtPln* planes, std::int32_t srfId,
              const NSscnfTPlyIdx* idx) {
  const int lin = first->nrmA[0] < c->dist ? 0 : first->nrmA[1] < c->dist ? 1 : -1;
  if (lin < 0 || NSscnxCutTopA == nullptr) return 0;
  const int at = 1 - lin;  // the plane's position
  for (int k = 0; k < n; ++k) {
    if (idx[k].numPlyL == 0) continue;
    const double pos = planes[k].orgA[at];
    NSscnfCutTop* e = nullptr;
    for (std::int32_t i = 0; i < n && e == nullptr; ++i) {
      NSscnfCutTop& t = NSscnxCutTopA[i];
      if (i >= NSscnxNumCutTop) {
        t.val = pos;
        t.sfInfA = static_cast<NSscnfCutTopSf*>(BmAllocAry(BDG_ID_NSscnCreTpSf, 20, sizeof(NSscnfCutTopSf)));
        if (t.sfInfA == nullptr) return -11;
        t.maxSfInf = 20;
        t.numSfInf = 0;
        ++NSscnxNumCutTop;
        e = &t;
      } else if (std::fabs(t.val - pos) < c->dist) {
        e = &t;
      }
    }
    if (e == nullptr) continue;
    if (e->numSfInf + 1 > e->maxSfInf) {
      auto* a = static_cast<NSscnfCutTopSf*>(BmReallocAry(e->sfInfA, e->maxSfInf + 20, sizeof(NSscnfCutTopSf)));
      if (a == nullptr) return -13;
      e->sfInfA = a;
      e->maxSfInf += 20;
    }
    auto* ln = static_cast<NSscnfCutTopLn*>(BmAllocAry(BDG_ID_NSscnCreTpSf, idx[k].numPlyL, sizeof(NSscnfCutTopLn)));
    if (ln == nullptr) return -12;
    for (int i = 0; i < idx[k].numPlyL; ++i) {
      const NSscnfTmpPlyL& t = idx[k].tPlyLSP[i];
      const NSplbfPlyLPnt& p0 = t.PNTP[0];
      const NSplbfPlyLPnt& p1 = t.PNTP[t.NPNT - 1];
      ln[i] = NSscnfCutTopLn{{t.SENTID, t.EENTID}, {p0.cpntA[lin], p0.cpntA[2]}, {p1.cpntA[lin], p1.cpntA[2]}};
    }
    e->sfInfA[e->numSfInf++] = NSscnfCutTopSf{srfId, idx[k].numPlyL, ln};
  }
  return 0;
}

int failMsg(const char* fn, int sts, const char* what, int rc) {
  std::printf("\n### %s ERROR(%d): %s() status = %d\n", fn, sts, what, rc);
  return BdgFail(sts);
}

}  // namespace

int NSscnCreTpSf(int numCutPln, NSscnfCtPln* cutPlnA, NScmnfTarSrf* srf, int revFlg, int fkkFlg,
                 NSscnfTpPlTbl* tbl) {
  BDG_TRACE(BDG_ID_NSscnCreTpSf, "NSscnCreTpSf");
  NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  int shape = 1;
  double v = 0;
  shapeOf(c, srf->itf, &shape, &v);
  if (revFlg == 1) v = -v;
  // The mesh: the stage's cached one, or fetched (built when not parked)
  // and left to the cache while a stage keeps one.
  NSscnfSecCache* cache = scnsec::secOpen();
  scnsec::SurfEnt* se = cache != nullptr ? scnsec::secSurf(cache, srf->srfId, revFlg) : nullptr;
  NMdlDat* mesh = nullptr;
  int sts = 0;
  // A shared mesh the tile cache has dropped since is fetched again.
  if (se != nullptr && se->filled && se->shared && se->epoch != NSglbTcEpoch()) {
    se->filled = se->shared = false;
    se->mesh = nullptr;
  }
  if (se != nullptr && se->filled) {
    mesh = se->mesh;
  } else {
    // A parked mesh the stage keeps is read once, shared with the other
    // users of the tile cache for the life of its model.
    const NMdlDat* kept = nullptr;
    int rc = se != nullptr ? NSglbTcMsh1(srf->srfId, &kept) : -1;
    if (rc == 0 && kept != nullptr) {
      mesh = const_cast<NMdlDat*>(kept);
      se->shared = true;
      se->epoch = NSglbTcEpoch();
    } else {
      rc = NSapiGetMsh1(srf->srfId, &mesh);
    }
    if (rc == 1) {
      rc = NScmnCreSfMdl(srf, static_cast<std::uint8_t>(revFlg), &mesh);
      if (rc != 0) sts = -9;
    } else if (rc != 0) {
      sts = -1;
    }
    if (sts != 0) {
      std::printf("\n### NSscnCreTpSf ERROR(%d): NSapiGetMsh() status = %d\n", sts, rc);
      std::printf("        Surface-ID = %d\n", srf->srfId);
      std::free(mesh);
      return BdgFail(sts);
    }
    if (se != nullptr) {
      se->mesh = mesh;
      se->filled = true;
    }
  }
  const auto freeMesh = [se, mesh] {
    if (se == nullptr) std::free(mesh);
  };
  if (mesh == nullptr) return 0;  // the surface could not be meshed: nothing to section
  const bool info = c->rgnInfSP != nullptr && c->rgnInfSP->ofsFlg == 1;
  int passes = fkkFlg != 0 && std::fabs(v) >= c->tol ? 2 : 1;
  if (info) {
    passes = 1;
    if (srf->ofsdir == 1) v = -v;
  }
  if (bdg_trc.snapping()) {
    BdgSnpVal("\tnumCutPln =", "%d", numCutPln);
    BdgSnpVal("\trevFlg =", "%d", revFlg);
    BdgSnpVal("\tfkkFlg =", "%d", fkkFlg);
    BdgSnpVal("\tofsVal =", "%f", v);
  }
  for (int k = 0; k < passes && sts == 0; ++k) {
    if (k == 1) v = -v;
    bool copied = false;
    NSscnfCtPln* pl = planesFor(numCutPln, cutPlnA, v, BDG_ID_NSscnCreTpSf, &copied);
    if (pl == nullptr) {
      sts = BdgFailLine("NSscnCreTpSf", -2, "Memory Alloc");
      break;
    }
    NSscnfTPlyIdx* idx = nullptr;
    int rc = scnsec::secCutMsh(se, shape, mesh, srf->srfId, fkkFlg, v, numCutPln, pl, c, &idx);
    if (rc != 0) {
      sts = failMsg("NSscnCreTpSf", -3, "NSscnCutMsh", rc);
    } else if (c->tol > c->thick + c->toolRad &&
               (rc = recordTop(c, cutPlnA, numCutPln, cutPlnA, srf->srfId, idx)) != 0) {
      sts = BdgFailLine("NSscnCreTpSf", rc, rc == -13 ? "Memory Realloc" : "Memory Alloc");
    } else {
      int prc = 0;
      const int step = fileIdx(c, numCutPln, idx, tbl, &prc);
      if (step == 1) sts = failMsg("NSscnCreTpSf", -8, "NSplbIofTpPtA", prc);
      if (step == 2) sts = BdgFail(-4);
      if (step == 3) sts = BdgFailLine("NSscnCreTpSf", -5, "Memory Free");
    }
    if (copied && BmFreeArea(pl) != 0 && sts == 0) sts = BdgFailLine("NSscnCreTpSf", -6, "Memory Free");
  }
  freeMesh();
  return sts;
}

namespace {

// The boundary's polyline model: the parked one, or one built now, copied
// into one area (header, then the points) and parked while the budget
// allows. 0, or the failing status after its message.
int bndModel(const NSkvnfCalCnd* c, std::int32_t bndId, int dirCod, double v, PlyLin** plyP) {
  int rc = NSapiGetPly(bndId, plyP);
  if (rc == 0) return 0;
  if (rc != 1) return failMsg("NSscnCreTpBd", -1, "NSapiGetPly", rc);
  const NSglbMdlTol* mt = c->mdlTolSP;
  PlyLin hdr{};
  rc = NSglbMdlBndLn(bndId, dirCod, v, mt->chktol, mt->segtol, mt->tolA, &hdr);
  if (rc != 0) {
    std::printf("\n### NSscnCreTpBd WARNING : ");
    if (rc == 1) {
      std::printf("too short boundary\n");
    } else {
      std::printf("Boundary oresen ka Error\n%27sNSglbMdlBndLn() status = %d\n", "", rc);
    }
    std::printf("        Boundary-ID = %d\n", bndId);
    if (hdr.plinP != nullptr) BmFreeArea(hdr.plinP);
    return failMsg("NSscnCreTpBd", -12, "NSglbMdlBndLn", rc);
  }
  const std::int64_t bytes =
      static_cast<std::int64_t>(sizeof(PlyLin)) + static_cast<std::int64_t>(hdr.npnt + 1) * sizeof(PLinData);
  auto* blk = static_cast<unsigned char*>(BmAllocAry(BDG_ID_NSscnCreTpBd, bytes, 1));
  if (blk == nullptr) {
    BmFreeArea(hdr.plinP);
    return BdgFailLine("NSscnCreTpBd", -14, "Memory Alloc");
  }
  auto* ply = reinterpret_cast<PlyLin*>(blk);
  *ply = hdr;
  ply->plinP = reinterpret_cast<PLinData*>(blk + sizeof(PlyLin));
  std::memcpy(ply->plinP, hdr.plinP, static_cast<std::size_t>(hdr.npnt) * sizeof(PLinData));
  for (std::int32_t i = 0; i < hdr.npnt; ++i) {
    ply->plinP[i].prev = i > 0 ? &ply->plinP[i - 1] : nullptr;
    ply->plinP[i].next = i + 1 < hdr.npnt ? &ply->plinP[i + 1] : nullptr;
  }
  *plyP = ply;
  if (BmFreeArea(hdr.plinP) != 0) return BdgFailLine("NSscnCreTpBd", -7, "Memory Free");
  std::int32_t size = 0;
  if (NSapiInqMdlSz(2, ply, &size) == 0 && (NSkvnxMdlSizFlg == 0 || NSkvnxMdlSizRem >= size)) {
    rc = NSapiPutPly(bndId, ply);
    if (rc != 0) return failMsg("NSscnCreTpBd", -13, "NSapiPutPly", rc);
    NSkvnxMdlSizUse += size;
    NSkvnxMdlSizRem -= size;
  }
  return 0;
}

bool cnsMark(const NScmnfRgnInf* ri, std::int32_t srf) {
  const std::int32_t idx = (srf & 0xFFFFFF) - 1;
  return srf != 0 && idx >= 0 && ri->cnsFlg[idx] == 1;
}

}  // namespace

int NSscnCreTpBd(int numCutPln, NSscnfCtPln* cutPlnA, NScmnfTarBnd* bnd, int bndId, int srfId, int revFlg, int fkkFlg,
                 NSscnfTpPlTbl* tbl) {
  BDG_TRACE(BDG_ID_NSscnCreTpBd, "NSscnCreTpBd");
  NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  const NScmnfRgnInf* ri = c->rgnInfSP;
  const bool info = ri != nullptr && ri->ofsFlg == 1;
  int shape = 1;
  double v = 0;
  shapeOf(c, bnd->itf, &shape, &v);
  const bool small = std::fabs(v) < std::min(c->dist, c->tol);
  if (revFlg == 1) v = -v;
  if (info && bnd->dirCod == 3) v = -v;
  if (bdg_trc.snapping()) {
    BdgSnpVal("\tnumCutPln =", "%d", numCutPln);
    BdgSnpVal("\tbndId =", "%d", bndId);
    BdgSnpVal("\tsrfId =", "%d", srfId);
    BdgSnpVal("\trevFlg =", "%d", revFlg);
    BdgSnpVal("\tfkkFlg =", "%d", fkkFlg);
    BdgSnpVal("\tofsVal =", "%f", v);
  }
  // The creation side.
  int creSide = 0;
  std::int32_t rf = 0, rl = 0, lf = 0, ll = 0;
  if (srfId != 0) {
    const int rc = NSapiInqEdgFc(bndId, &rf, &rl, &lf, &ll);
    if (rc != 0) return failMsg("NSscnCreTpBd", -2, "NSapiInqEdgFc", rc);
    if (srfId == lf) {
      creSide = 3;
    } else if (srfId == rf) {
      creSide = 4;
    } else {
      std::printf("\n### NSscnCreTpBd ERROR(%d): Bound - Srf kankei furyou%d\n", -3, srfId);
      return BdgFail(-3);
    }
  } else {
    const int f = bnd->fukkFlg;
    if (info && small && ri->cnsFlg != nullptr) {
      const int rc = NSapiInqEdgFc(bndId, &rf, &rl, &lf, &ll);
      if (rc != 0) return failMsg("NSscnCreTpBd", -2, "NSapiInqEdgFc", rc);
      const bool ml = cnsMark(ri, lf), mr = cnsMark(ri, rf);
      const bool oneSide = (ml && !mr && rf != 0) || (mr && !ml && lf != 0);
      if (bnd->outFlg == 0 && !oneSide) return 0;
    }
    if (info) {
      creSide = f == 1 || f == 4 ? 0 : f == 2 || f == 5 ? 1 : f >= 3 && f <= 8 ? 2 : -1;
    } else {
      creSide = f == 1 || f == 8 ? 0 : f == 2 || f == 7 ? 1 : f == 3 ? 2 : -1;
    }
    if (creSide < 0) {
      std::printf("\n### NSscnCreTpBd ERROR(%d): Fukaku Flag fusei, status = %d\n", -4, f);
      return BdgFail(-4);
    }
  }
  PlyLin* ply = nullptr;
  int sts = bndModel(c, bndId, bnd->dirCod, v, &ply);
  if (sts != 0) {
    if (ply != nullptr) BmFreeArea(ply);
    return sts;
  }
  if ((creSide == 3 || creSide == 4) && revFlg == 1) v = -v;
  bool copied = false;
  NSscnfCtPln* pl = planesFor(numCutPln, cutPlnA, v, BDG_ID_NSscnCreTpBd, &copied);
  if (pl == nullptr) {
    BmFreeArea(ply);
    return BdgFailLine("NSscnCreTpBd", -5, "Memory Alloc");
  }
  const NScmnfTarShp* ts = NSkvnxPrmSet.tarShpSP;
  int zflg = small && bnd->outFlg != 0 && ts != nullptr ? 1 : 0;
  double zval = zflg != 0 ? ts->box[4] : 0.0;
  int side = creSide;
  for (int call = 0; call < 2 && sts == 0; ++call) {
    NSscnfTPlyIdx* idx = nullptr;
    const int rc = NSscnCutBnd2(shape, ply, bndId, side, zflg, zval, fkkFlg, v, c, numCutPln, pl, &idx);
    if (rc < 0) {
      sts = failMsg("NSscnCreTpBd", -6, "NSscnCutBnd", rc);
      break;
    }
    int prc = 0;
    const int step = fileIdx(c, numCutPln, idx, tbl, &prc);
    if (step == 1) sts = failMsg("NSscnCreTpBd", -11, "NSplbIofTpPtA", prc);
    if (step == 2) sts = BdgFail(-8);
    if (step == 3) sts = BdgFailLine("NSscnCreTpBd", -9, "Memory Free");
    if (rc != 10 && rc != 11) break;
    side = rc;
    zflg = 0;
    zval = 0.0;
  }
  if (BmFreeArea(ply) != 0 && sts == 0) sts = BdgFailLine("NSscnCreTpBd", -7, "Memory Free");
  if (copied && BmFreeArea(pl) != 0 && sts == 0) sts = BdgFailLine("NSscnCreTpBd", -10, "Memory Free");
  return sts;
}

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
  const int rc = NSscnCutVtx2(shape, vtx, vtxId, fkkFlg, v, 0, 0.0, numCutPln, cutPlnA, c, &idx);
  if (rc != 0) return failMsg("NSscnCreTpVx", -1, "NSscnCutVtx", rc);
  int prc = 0;
  const int step = fileIdx(c, numCutPln, idx, tbl, &prc);
  if (step == 1) return failMsg("NSscnCreTpVx", -4, "NSplbIofTpPtA", prc);
  if (step == 2) return BdgFail(-2);
  if (step == 3) return BdgFailLine("NSscnCreTpVx", -3, "Memory Free");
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
    auto* w =
        b == nullptr ? nullptr
        : vtx == nullptr
            ? static_cast<std::int32_t*>(BmAllocAry(
                  BDG_ID_NSscnGetBdVx, 2 * static_cast<std::int64_t>(nb + n), sizeof(std::int32_t)))
            : static_cast<std::int32_t*>(
                  BmReallocAry(vtx, 2 * static_cast<std::int64_t>(nb + n), sizeof(std::int32_t)));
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
