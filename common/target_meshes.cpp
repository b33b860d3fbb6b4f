// Surface meshes of the machining target shape: the undercut class of every
// surface, the orientation of each group, the offset polylines of the group
// boundaries and the offset meshes of the surfaces parked in the entity
// store, and the flags of boundaries and vertices derived from them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "common/target_shape_internal.h"
#include "entity/nsapi.h"
#include "model/nsglb.h"
#include "run/nskvn_run.h"

namespace {

constexpr std::int32_t kIdCreMesh = 75910;
constexpr std::int32_t kIdCreSfMdl = 566521;
constexpr std::int32_t kIdSetBVFg = 75912;
constexpr std::int32_t kIdDelMesh = 74699;
constexpr std::int32_t kWorkPage = 40960;

// Per-group counts while the shape is classed.
struct GrpCnt {
  std::int32_t fkk12;  // class 1 or 2
  std::int32_t noFkk;  // class 0
  std::int32_t fkk;    // class 1
};
static_assert(sizeof(GrpCnt) == 12);

NSkvnfCalCnd* Cal() { return NSkvnxPrmSet.calCndSP; }
bool InfoMode() {
  const NScmnfRgnInf* inf = Cal()->rgnInfSP;
  return inf != nullptr && inf->ofsFlg == 1;
}

// Offset of an entity by its interference flag; false for a flag that is
// neither 0 nor 1.
bool OffsetOf(std::uint8_t itf, double* ofs) {
  const NSkvnfCalCnd* c = Cal();
  if (itf == 1) {
    *ofs = c->itfThick + c->toolRad;
  } else if (itf == 0) {
    *ofs = c->thick + c->toolRad;
  } else {
    return false;
  }
  return true;
}

// Takes size bytes of the model-size budget when they fit (always without
// a limit); false when the model is not to be parked.
bool BudgetFits(std::int32_t size) {
  return NSkvnxMdlSizFlg == 0 || std::int64_t{size} <= std::int64_t{NSkvnxMdlSizRem};
}
void BudgetTake(std::int32_t size) {
  if (NSkvnxMdlSizFlg != 1) return;
  NSkvnxMdlSizUse = static_cast<std::int32_t>(std::int64_t{NSkvnxMdlSizUse} + size);
  NSkvnxMdlSizRem = static_cast<std::int32_t>(std::int64_t{NSkvnxMdlSizRem} - size);
}

NScmnfTarSrf* FindSrf(NScmnfTarGrp* grp, std::int32_t id) {
  if (id == 0) return nullptr;
  for (std::int32_t i = 0; i < grp->numSrfInf; ++i) {
    if (grp->srfSP[i].srfId == id) return &grp->srfSP[i];
  }
  return nullptr;
}

// Orientation of a group from its counts, and the surface flags that
// follow from it.
void Orient(NScmnfTarGrp* grp, const GrpCnt& c, bool info) {
  const bool back = info ? c.noFkk < c.fkk : !(c.fkk12 < grp->numSrfInf - c.fkk12);
  grp->grpFlg = back ? 1 : 0;
  for (std::int32_t i = 0; i < grp->numSrfInf; ++i) {
    std::uint8_t& f = grp->srfSP[i].fukkFlg;
    if (back) {
      f = f == 1 ? 0 : 1;
    } else if (f == 2 || f == 3) {
      f = 1;
    }
  }
}

// Direction code of a boundary from its faces in the group; 0 when it has
// none there. A face outside the group counts as no face.
int BoundaryCode(NScmnfTarGrp* grp, std::int32_t rid, std::int32_t lid, bool info) {
  const NScmnfTarSrf* f[2] = {FindSrf(grp, rid), FindSrf(grp, lid)};
  int n = 0, ofs1 = 0, fkk0 = 0;
  for (const NScmnfTarSrf* s : f) {
    if (s == nullptr) continue;
    ++n;
    ofs1 += s->ofsdir == 1 ? 1 : 0;
    fkk0 += s->fukkFlg == 0 ? 1 : 0;
  }
  if (n == 0) return 0;
  if (info) return ofs1 == n ? 3 : 2;
  return fkk0 == n ? 2 + grp->grpFlg : 4;
}

// Labels of the direction codes of boundaries (1 .. 4) and meshes (1 .. 3)
// in the debug lines.
constexpr const char* kBndDir[4] = {"無", "正", "負", "両"};
constexpr const char* kSrfDir[3] = {"正", "負", "両"};

// The polyline of boundary index of the group, parked when the budget
// allows. 0; -1, -2, -3, -12 as NScmnCreMesh.
int ModelBoundary(NScmnfTarGrp* grp, std::int32_t index, bool info, bool snap) {
  NScmnfTarBnd* bnd = &grp->bndSP[index];
  const char* me = "NScmnCreMesh";
  std::int32_t rid = 0, rlp = 0, lid = 0, llp = 0;
  if (const int st = NSapiInqEdgFc(bnd->bndId, &rid, &rlp, &lid, &llp); st != 0) {
    std::printf("\n### %s ERROR(%d): NSapiInqEdgFc ERROR (%d)\n", me, -1, st);
    return BdgFail(-1);
  }
  const int code = BoundaryCode(grp, rid, lid, info);
  if (code == 0) return 0;
  bnd->dirCod = code;
  double ofs = 0.0;
  if (!OffsetOf(bnd->itf, &ofs)) {
    BdgErrSts(-12);
    std::printf("\n### %s ERROR(%d) : itfFlg error ", me, -12);
    std::printf("BndId=%d, itf=%d ", bnd->bndId, bnd->itf);
    return -12;
  }
  if (snap) {
    BdgSnpLinF("+%d: MdlBnd(%s): dir:%s(%d) val:%f", index, info ? "info" : "normal",
               kBndDir[code - 1], code, ofs);
  }
  const NSglbMdlTol* tol = Cal()->mdlTolSP;
  PlyLin ply{};
  const int st = NSglbMdlBndLn(bnd->bndId, code, ofs, tol->chktol, tol->segtol, tol->tolA, &ply);
  int rc = 0;
  if (st == 0) {
    bnd->vldFlg = 1;
    std::int32_t size = 0;
    if (NSapiInqMdlSz(NSGLB_MDL_PLY, &ply, &size) == 0 && BudgetFits(size)) {
      if (NSapiPutPly(bnd->bndId, &ply) != 0) {
        rc = BdgFailLine(me, -2, "Boundary oresen touroku");
      } else {
        BudgetTake(size);
      }
    }
  } else if (st == 1) {
    bnd->vldFlg = 0;
    std::printf("\n### %s WARNING : ", me);
    std::printf("too short boundary\n");
    std::printf("\tBoundary-ID = %d\n", bnd->bndId);
  } else {
    bnd->vldFlg = 0;
    std::printf("\n### %s WARNING : ", me);
    std::printf("Boundary oresen ka Error\n");
    std::printf("\t\t\t   NSglbMdlBndLn() status = %d\n", st);
    std::printf("\tBoundary-ID = %d\n", bnd->bndId);
    // Its surfaces in the group cannot be modelled without it.
    for (std::int32_t id : {rid, lid}) {
      NScmnfTarSrf* s = FindSrf(grp, id);
      if (s == nullptr) continue;
      s->vldFlg = 0;
      std::printf("\tSurface-ID  = %d\n", s->srfId);
    }
  }
  // The point array is ours on every answer.
  if (ply.plinP != nullptr && BmFreeArea(ply.plinP) != 0 && rc == 0) rc = BdgFail(-3);
  return rc;
}

// State of face id in the group for the boundary and vertex flags: -1
// absent (no face, not a surface of the group, or not valid), else its
// class, which must be 0 or 1 (-2 otherwise).
int FaceState(NScmnfTarGrp* grp, std::int32_t id) {
  const NScmnfTarSrf* s = FindSrf(grp, id);
  if (s == nullptr || s->vldFlg == 0) return -1;
  if (s->fukkFlg > 1) return -2;
  return s->fukkFlg;
}

int StateError(int st) {
  std::printf("\n### NScmnSetBVFg ERROR(%d): Fukaku_Men Check\n", st);
  return BdgFail(st);
}

}  // namespace

int NScmnCreMesh() {
  BDG_TRACE(kIdCreMesh, "NScmnCreMesh");
  const bool snap = bdg_trc.snapping();
  const char* me = "NScmnCreMesh";
  NScmnfTarShp* shp = NSkvnxPrmSet.tarShpSP;
  NSkvnfCalCnd* cal = Cal();
  // A run without a target shape has nothing to model.
  const std::int32_t ngrp = shp != nullptr ? shp->numGrpSrf : 0;
  auto* cnt = static_cast<GrpCnt*>(BmCAllocAry(kIdCreMesh, ngrp > 0 ? ngrp : 1, sizeof(GrpCnt)));
  if (cnt == nullptr) return BdgFailLine(me, -18, "Memory Alloc");
  auto fail = [&](int st) {
    BmFreeArea(cnt);
    return st;
  };

  const double tolA[2] = {cal->dist, cal->ang};
  for (std::int32_t g = 0; g < ngrp; ++g) {
    NScmnfTarGrp& grp = shp->grpSP[g];
    grp.bside = 1;
    for (std::int32_t i = 0; i < grp.numSrfInf; ++i) {
      NScmnfTarSrf& s = grp.srfSP[i];
      int cls = 99, hoflg = 99;
      double angle[2] = {0.0, 0.0};
      const int st = NSglbChkSrfOf(s.srfId, tolA, &cls, &hoflg, angle, 2);
      if (st < 0) {
        std::printf("\n### NScmnCreMesh WARNING : ");
        std::printf("Offset Direction Check Error\n");
        std::printf("%27sNSglbChkSrfOf() status = %d\n", "", st);
        std::printf("        Surface-ID = %d\n", s.srfId);
        s.fukkFlg = 3;
        continue;
      }
      s.fukkFlg = static_cast<std::uint8_t>(cls);
      s.hoflg = static_cast<std::uint8_t>(hoflg);
      s.angle[0] = angle[0];
      s.angle[1] = angle[1];
      s.ofsdir = 0;
      if (cls == 1 || cls == 2) ++cnt[g].fkk12;
      if (cls == 0) ++cnt[g].noFkk;
      if (cls == 1) ++cnt[g].fkk;
    }
  }

  // Information mode needs every group to have a surface facing one way.
  NScmnfRgnInf* inf = cal->rgnInfSP;
  if (InfoMode()) {
    for (std::int32_t g = 0; g < ngrp; ++g) {
      if (cnt[g].noFkk + cnt[g].fkk > 0) continue;
      std::printf("### NScmnCreMesh WARNING : GrpSrf Attr ERROR\n");
      inf->ofsFlg = 0;
      if (inf->cnsFlg != nullptr && BmFreeArea(inf->cnsFlg) != 0) {
        return fail(BdgFailLine(me, -14, "Memory Free"));
      }
      inf->cnsFlg = nullptr;
      if (inf->pinFlg != nullptr && BmFreeArea(inf->pinFlg) != 0) {
        return fail(BdgFailLine(me, -15, "Memory Free"));
      }
      inf->pinFlg = nullptr;
      break;
    }
  }

  const bool info = InfoMode();
  std::int32_t numMdlSrf = 0;
  for (std::int32_t g = 0; g < ngrp; ++g) {
    NScmnfTarGrp* grp = &shp->grpSP[g];
    Orient(grp, cnt[g], info);
    if (snap) {
      BdgSnpLinF("+%d: grp %s fkk12:%d nofkk:%d fkk:%d", g, grp->grpFlg != 0 ? "back" : "front",
                 cnt[g].fkk12, cnt[g].noFkk, cnt[g].fkk);
    }
    if (info && NSglbChkSrfO2(grp) < 0) return fail(-16);
    for (std::int32_t b = 0; b < grp->numBndInf; ++b) {
      if (const int st = ModelBoundary(grp, b, info, snap); st != 0) return fail(st);
    }
    for (std::int32_t i = 0; i < grp->numSrfInf; ++i) {
      NScmnfTarSrf* s = &grp->srfSP[i];
      if (s->vldFlg == 0) continue;
      NMdlDat* mdl = nullptr;
      if (NScmnCreSfMdl(s, grp->grpFlg, &mdl) < 0) return fail(BdgFailLine(me, -4, "Memory Alloc"));
      if (s->vldFlg == 1) ++numMdlSrf;
      std::free(mdl);
    }
    if (NScmnSetBVFg(grp) < 0) return fail(-9);
  }
  if (numMdlSrf == 0) {
    BdgErrSts(-11);
    std::printf("\n### %s ERROR(%d) : no srf", me, -11);
    return fail(-11);
  }
  if (BmFreeArea(cnt) != 0) return BdgFailLine(me, -21, "Memory Free");
  return 0;
}

int NScmnCreSfMdl(NScmnfTarSrf* srf, std::uint8_t grpFlg, NMdlDat** mdlP) {
  BDG_TRACE(kIdCreSfMdl, "NScmnCreSfMdl");
  const char* me = "NScmnCreSfMdl";
  *mdlP = nullptr;
  NSkvnfCalCnd* cal = Cal();
  void* page = BmAllocVpage(kIdCreSfMdl, kWorkPage);
  if (page == nullptr) return BdgFailLine(me, -4, "Memory Alloc");
  const bool info = InfoMode();
  const int ofsdir = info ? (srf->ofsdir == 1 ? 2 : 1) : (srf->fukkFlg == 0 ? 1 + grpFlg : 3);
  double ofs = 0.0;
  if (!OffsetOf(srf->itf, &ofs)) {
    BmFreeVpage(page);
    BdgErrSts(-13);
    std::printf("\n### %s ERROR(%d) : itfFlg error ", me, -13);
    std::printf("SrfId=%d, itf=%d ", srf->srfId, srf->itf);
    return -13;
  }
  cal->mdlTolSP->dia = 2.0 * ofs;
  if (bdg_trc.snapping()) {
    BdgSnpLinF("+%d: MdlSrf(%s): dir:%s(%d) val:%f", srf->srfId, info ? "info" : "normal",
               kSrfDir[ofsdir - 1], ofsdir, ofs);
  }
  NMdlDat* mdl = nullptr;
  int cleared = 0;
  std::int32_t cadid = 0;
  const int st = NSglbNMdlSrf(page, srf->srfId, cal->mdlTolSP, ofsdir, 1, &mdl, &cleared, &cadid);
  if (NSglbMdlErMsg(st, srf->srfId, cadid) != 0) {
    // A model left behind by a failing run is not used.
    std::free(mdl);
    srf->vldFlg = 0;
    if (BmFreeVpage(page) != 0) return BdgFailLine(me, -5, "Memory Free");
    return 0;
  }
  srf->vldFlg = 1;
  if (BmFreeVpage(page) != 0) {
    std::free(mdl);
    return BdgFail(-6);
  }
  // Constraint surfaces move away by the escape value along their offset.
  const NScmnfRgnInf* inf = cal->rgnInfSP;
  const std::int32_t idx = NSapiIdx(srf->srfId);
  if (inf != nullptr && inf->cnsFlg != nullptr && cal->escVal > 0.01 && idx > 0 &&
      inf->cnsFlg[idx - 1] == 1) {
    NMdlDat* moved = nullptr;
    if (NSglbOfsMsh(mdl, ofsdir == 2 ? -cal->escVal : cal->escVal, &moved) != 0 || moved == nullptr) {
      std::free(mdl);
      std::free(moved);
      return BdgFail(-17);
    }
    std::free(mdl);
    mdl = moved;
  }
  std::int32_t size = 0;
  if (NSapiInqMdlSz(NSGLB_MDL_MSH, mdl, &size) == 0 && BudgetFits(size)) {
    if (NSapiPutMsh1(srf->srfId, mdl) != 0) {
      std::free(mdl);
      return BdgFailLine(me, -7, "Tamentai touroku");
    }
    BudgetTake(size);
  }
  *mdlP = mdl;
  return 0;
}

int NScmnSetBVFg(NScmnfTarGrp* grp) {
  BDG_TRACE(kIdSetBVFg, "NScmnSetBVFg");
  for (std::int32_t b = 0; b < grp->numBndInf; ++b) {
    NScmnfTarBnd& bnd = grp->bndSP[b];
    std::int32_t rid = 0, rlp = 0, lid = 0, llp = 0;
    if (const int st = NSapiInqEdgFc(bnd.bndId, &rid, &rlp, &lid, &llp); st != 0) {
      std::printf("\n### NScmnSetBVFg ERROR(%d): NSapiInqEdgFc() status = %d\n", -1, st);
      return BdgFail(-1);
    }
    const int r = FaceState(grp, rid);
    if (r == -2) return StateError(-2);
    const int l = FaceState(grp, lid);
    if (l == -2) return StateError(-3);
    if (r < 0 && l < 0) {
      bnd.vldFlg = 0;
      continue;
    }
    // Face-side codes: one face 0 (1 right, 2 left) or both (3); the same
    // with class 1 (4, 5, 6); mixed (7 right 1 left 0, 8 right 0 left 1).
    static constexpr std::uint8_t kCode[3][3] = {
        // left: absent, 0, 1
        {0, 2, 5},  // right absent
        {1, 3, 8},  // right 0
        {4, 7, 6},  // right 1
    };
    bnd.fukkFlg = kCode[r + 1][l + 1];
  }
  for (std::int32_t v = 0; v < grp->numVtxInf; ++v) {
    NScmnfTarVtx& vtx = grp->vtxSP[v];
    std::int32_t nedg = 0, nsrf = 0;
    std::int32_t* esid = nullptr;
    if (const int st = NSapiInqVtxFb(vtx.vtxId, &nedg, &nsrf, &esid); st != 0) {
      std::printf("\n### NScmnSetBVFg ERROR(%d): NSapiInqVtxFb() status = %d\n", -4, st);
      return BdgFail(-4);
    }
    // The faces sit at the odd places of the fan, up to the first of class
    // 0.
    const std::int32_t nout = nedg == nsrf ? 2 * nedg : 2 * nedg - 1;
    int last = -1;
    bool any = false;
    for (std::int32_t k = 1; k < nout; k += 2) {
      last = FaceState(grp, esid[k]);
      if (last == -2) {
        NSapiWkFree02(esid);
        return StateError(-5);
      }
      any = any || last >= 0;
      if (last == 0) break;
    }
    vtx.vldFlg = any ? 1 : 0;
    vtx.fukkFlg = last == 1 ? 1 : 0;
    if (esid != nullptr && BmFreeArea(esid) != 0) {
      std::printf("\n### NScmnSetBVFg ERROR(%d): Memory Free\n", -6);
      return BdgFail(-6);
    }
  }
  return 0;
}

int NScmnDelMesh() {
  BDG_TRACE(kIdDelMesh, "NScmnDelMesh");
  NScmnfTarShp* shp = NSkvnxPrmSet.tarShpSP;
  for (std::int32_t g = 0; shp != nullptr && g < shp->numGrpSrf; ++g) {
    NScmnfTarGrp& grp = shp->grpSP[g];
    for (std::int32_t i = 0; i < grp.numSrfInf; ++i) grp.srfSP[i].vldFlg = 1;
    for (std::int32_t i = 0; i < grp.numBndInf; ++i) grp.bndSP[i].vldFlg = 1;
    for (std::int32_t i = 0; i < grp.numVtxInf; ++i) grp.vtxSP[i].vldFlg = 1;
  }
  if (NSapiFilInt() < 0) return BdgFail(-1);
  return 0;
}
