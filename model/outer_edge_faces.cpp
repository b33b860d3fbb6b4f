// Loops of a surface group taken face by face: the group's outer edges
// (edges with a face of the group on one side only) sorted into loops with
// the face of every edge, neighbour links between faces that share an inner
// edge; and the loops of the target surfaces of a group.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "model/nsglb.h"
#include "model/outer_edge_collect_internal.h"
#include "model/outer_edge_internal.h"

int glbSfInfAdd(std::int32_t uid, NSglbfGrpSrfInf** list, std::int32_t srfId,
                const char** step) {
  NSglbfGrpSrfInf* l = *list;
  if (l == nullptr) {
    l = static_cast<NSglbfGrpSrfInf*>(BmCAllocAry(uid, 1, sizeof(NSglbfGrpSrfInf)));
    if (l == nullptr) return *step = "BmCAllocArea grpSrfInf", -1;
    *list = l;
  }
  void* p = l->srfInfs == nullptr ? BmCAllocAry(uid, 1, sizeof(NSglbfSrfInf*))
                                  : BmReallocAry(l->srfInfs, l->numSrf + 1, sizeof(NSglbfSrfInf*));
  if (p == nullptr)
    return *step = l->srfInfs == nullptr ? "BmCAllocArea srfInfSPP" : "BmReallocArea srfInfSPP",
           -1;
  l->srfInfs = static_cast<NSglbfSrfInf**>(p);
  auto* e = static_cast<NSglbfSrfInf*>(BmCAllocAry(uid, 1, sizeof(NSglbfSrfInf)));
  if (e == nullptr) return *step = "BmCAllocArea srfInfSP", -1;
  e->srfId = srfId;
  l->srfInfs[l->numSrf++] = e;
  return 0;
}

int glbReadSet(const char* me, std::int32_t grpSrfId, NSentRec** set, const NSatrSrfSet** ss,
               std::int32_t* nsrf) {
  const int st = NSapiGetGeo(grpSrfId, 1, set);
  if (st != 0 || *set == nullptr)
    return glbOeFail(-3, "\n### %s ERROR(%d): in %s return sts=%d\n", me, -3, "NSapiGetGeo", st);
  *ss = static_cast<const NSatrSrfSet*>((*set)->atrP);
  *nsrf = (*ss)->numsrf > 0 ? (*ss)->numsrf : 1;
  return 0;
}

NSglbfSrfInf* glbSfInfFind(const NSglbfGrpSrfInf* list, std::int32_t srfId) {
  if (list == nullptr) return nullptr;
  for (std::int32_t i = 0; i < list->numSrf; ++i)
    if (list->srfInfs[i] != nullptr && list->srfInfs[i]->srfId == srfId) return list->srfInfs[i];
  return nullptr;
}

int glbLopsAppend(std::int32_t uid, std::int32_t srfId, std::int32_t nedg,
                  const std::int32_t* edgs, std::int32_t nsrf, GlbLops* out, const char** step) {
  if (out->numLop == out->capLop) {
    const std::int32_t cap = out->capLop + nsrf;
    void* p = BmReallocAry(out->numEdg, cap, sizeof(std::int32_t));
    if (p == nullptr) return *step = "BmReallocArea edgIdNum", -1;
    out->numEdg = static_cast<std::int32_t*>(p);
    std::memset(out->numEdg + out->capLop, 0, sizeof(std::int32_t) * nsrf);
    out->capLop = cap;
  }
  void* p = out->edgId == nullptr ? BmAllocAry(uid, nedg, sizeof(std::int32_t))
                                  : BmReallocAry(out->edgId, out->numId + nedg, sizeof(std::int32_t));
  if (p == nullptr)
    return *step = out->edgId == nullptr ? "BmAllocArea outedgId" : "BmReallocArea outedgId", -1;
  out->edgId = static_cast<std::int32_t*>(p);
  std::memcpy(out->edgId + out->numId, edgs, sizeof(std::int32_t) * nedg);
  out->numId += nedg;
  p = out->srfId == nullptr ? BmAllocAry(uid, 1, sizeof(std::int32_t))
                            : BmReallocAry(out->srfId, out->numLop + 1, sizeof(std::int32_t));
  if (p == nullptr)
    return *step = out->srfId == nullptr ? "BmAllocArea outsrfId" : "BmReallocArea outsrfId", -1;
  out->srfId = static_cast<std::int32_t*>(p);
  out->srfId[out->numLop] = srfId;
  out->numEdg[out->numLop++] = nedg;
  if (BdgCallerSnaps()) BdgSnpLinF("srfId:[%d]", srfId);
  return 0;
}

void glbLopsFree(GlbLops* l) {
  for (std::int32_t** p : {&l->numEdg, &l->edgId, &l->srfId}) {
    if (*p != nullptr) BmFreeArea(*p);
    *p = nullptr;
  }
  l->numLop = l->capLop = l->numId = 0;
}

namespace {

// Appends the loops of face s to out. 0; 1 the face has no loops (skipped);
// -4/-5 (own) a loop query failed; -1 memory (*step); -2 a release.
int glbFaceLops(std::int32_t uid, std::int32_t s, std::int32_t nsrf, int ownFac, int ownLop,
                GlbLops* out, const char** step, int* cst) {
  std::int32_t nlop = 0;
  std::int32_t* lops = nullptr;
  int st = NSapiInqFacLp(s, &nlop, &lops);
  if (st == -3) return 1;
  if (st != 0) return *step = "NSapiInqFacLp", *cst = st, ownFac;
  for (std::int32_t k = 0; k < nlop; ++k) {
    std::int32_t nb = 0;
    std::int32_t* bnd = nullptr;
    std::int32_t* dir = nullptr;
    st = NSapiInqLopBd(lops[k], &nb, &bnd, &dir);
    if (st == -3) continue;
    if (st != 0) {
      NSapiWkFree02(lops);
      return *step = "NSapiInqLopBd", *cst = st, ownLop;
    }
    const int a = nb > 0 ? glbLopsAppend(uid, s, nb, bnd, nsrf, out, step) : 0;
    NSapiWkFree02(bnd);
    NSapiWkFree02(dir);
    if (a < 0) {
      NSapiWkFree02(lops);
      return *cst = BmStatus, -1;
    }
  }
  if (lops != nullptr) NSapiWkFree02(lops);
  return 0;
}

const char* const kRet = "\n### %s ERROR(%d): in %s return sts=%d\n";

}  // namespace

int NSglbGetTarSf(std::int32_t grpSrfId, std::int32_t* numLop, std::int32_t** numEdgA,
                  std::int32_t** edgIdA, std::int32_t** srfIdA, NSglbfGrpSrfInf** sfInf) {
  BDG_TRACE(566569, "NSglbGetTarSf");
  const bool snap = bdg_trc.snapping();
  const char* const me = "NSglbGetTarSf";
  *numLop = 0;
  *numEdgA = *edgIdA = *srfIdA = nullptr;
  if (snap) {
    BdgSnpLinF("grpSrfId:%d", grpSrfId);
    if (*sfInf != nullptr) BdgSnpLinF("nsrf:%d", (*sfInf)->numSrf);
  }
  NSentRec* set = nullptr;
  const NSatrSrfSet* ss = nullptr;
  std::int32_t nsrf = 0;
  if (glbReadSet(me, grpSrfId, &set, &ss, &nsrf) != 0) return -3;
  int st = 0;
  GlbLops col;
  std::int32_t* wkEdg = nullptr;
  std::int32_t* wkSrf = nullptr;
  auto fail = [&](int own, const char* step, int cst) {
    glbLopsFree(&col);
    if (wkEdg != nullptr) BmFreeArea(wkEdg);
    if (wkSrf != nullptr) BmFreeArea(wkSrf);
    if (set != nullptr) NSapiWkFree01(1, &set);
    return glbOeFail(own, kRet, me, own, step, cst);
  };
  col.numEdg = static_cast<std::int32_t*>(
      BmCAllocAry(bdg_trc.id(), 2 * static_cast<std::int64_t>(nsrf), sizeof(std::int32_t)));
  if (col.numEdg == nullptr) return fail(-1, "BmAllocArea edgIdNum", BmStatus);
  col.capLop = 2 * nsrf;
  for (std::int32_t i = 0; i < ss->numsrf; ++i) {
    const std::int32_t s = ss->idP[i];
    const char* step = nullptr;
    int cst = 0;
    st = glbFaceLops(bdg_trc.id(), s, nsrf, -4, -5, &col, &step, &cst);
    if (st == 1) continue;
    if (st < 0) return fail(st, step, cst);
    if (glbSfInfAdd(bdg_trc.id(), sfInf, s, &step) < 0) return fail(-1, step, BmStatus);
  }
  if (snap) BdgSnpLinF("nsrf:%d", ss->numsrf);
  if (NSapiWkFree01(1, &set) != 0) return fail(-2, "NSapiWkFree01", -2);
  set = nullptr;
  if (col.numId == 0) {
    glbLopsFree(&col);
    return 0;
  }
  if (snap) BdgSnpLinF("wkNumId:%d", col.numId);
  wkEdg = static_cast<std::int32_t*>(BmCAllocAry(bdg_trc.id(), col.numId, sizeof(std::int32_t)));
  if (wkEdg == nullptr) return fail(-1, "BmCAllocArea wkEdgIdP", BmStatus);
  wkSrf = static_cast<std::int32_t*>(BmCAllocAry(bdg_trc.id(), col.numId, sizeof(std::int32_t)));
  if (wkSrf == nullptr) return fail(-1, "BmCAllocArea wkSrfIdP", BmStatus);
  std::int32_t nout = 0;
  for (std::int32_t l = 0, e = 0; l < col.numLop; ++l)
    for (std::int32_t k = 0; k < col.numEdg[l]; ++k, ++e) {
      const std::int32_t id = col.edgId[e];
      std::int32_t rf = 0, rl = 0, lf = 0, ll = 0;
      st = NSapiInqEdgFc(id, &rf, &rl, &lf, &ll);
      if (st != 0) return fail(-6, "NSapiInqEdgFc", st);
      const bool rIn = rf != 0, lIn = lf != 0;
      if (snap) {
        BdgSnpLinF("edgId:[%d], rsrfId[%d]:lsrfId[%d]", id, rf, lf);
        BdgSnpLinF("rjdgFlg:%d ljdgFlg:%d -> jdgFlg:%d", rIn, lIn, rIn != lIn);
      }
      if (rIn != lIn) {
        wkEdg[nout] = id;
        wkSrf[nout++] = col.srfId[l];
      } else if (rIn && lIn) {
        // A face without an entry (of another group, or skipped) is left
        // without the link.
        NSglbfSrfInf* a = glbSfInfFind(*sfInf, rf);
        NSglbfSrfInf* b = glbSfInfFind(*sfInf, lf);
        st = a != nullptr && b != nullptr ? NSglbAddSfInf(a, b) : 0;
        if (st != 0) return fail(-7, "NSglbAddSfInf", st);
      }
    }
  if (snap) BdgSnpLinF("wkNumId:%d", nout);
  glbLopsFree(&col);
  std::int32_t nl = 0;
  std::int32_t* ne = nullptr;
  std::int32_t* oe = nullptr;
  st = nout > 0 ? NSapiSrtOutEg(nout, wkEdg, &nl, &ne, &oe) : 1;
  if (st < 0) return fail(-8, "NSapiSrtOutEg", st);
  if (st == 1 || nl == 0) {
    NSapiWkFree02(ne);
    NSapiWkFree02(oe);
    BmFreeArea(wkSrf);
    wkSrf = nullptr;
    if (BmFreeArea(wkEdg) != 0) return fail(-2, "BmFreeArea wkEdgIdP", BmStatus);
    return 0;
  }
  std::int32_t tot = 0;
  for (std::int32_t l = 0; l < nl; ++l) tot += ne[l];
  auto* sa = static_cast<std::int32_t*>(BmCAllocAry(bdg_trc.id(), tot, sizeof(std::int32_t)));
  if (sa == nullptr) {
    NSapiWkFree02(ne);
    NSapiWkFree02(oe);
    return fail(-1, "BmCAllocArea outsrfIdPP", BmStatus);
  }
  for (std::int32_t i = 0; i < tot; ++i)
    for (std::int32_t k = 0; k < nout; ++k)
      if (wkEdg[k] == oe[i]) {
        sa[i] = wkSrf[k];
        break;
      }
  if (snap) BdgSnpLinF("numGrpEdg:%d", tot);
  BmFreeArea(wkSrf);
  wkSrf = nullptr;
  if (BmFreeArea(wkEdg) != 0) {
    wkEdg = nullptr;
    BmFreeArea(sa);
    NSapiWkFree02(ne);
    NSapiWkFree02(oe);
    return fail(-2, "BmFreeArea wkEdgIdP", BmStatus);
  }
  *numLop = nl;
  *numEdgA = ne;
  *edgIdA = oe;
  *srfIdA = sa;
  if (snap) {
    BdgSnpLinF("numlop:%d", nl);
    for (std::int32_t l = 0; l < nl; ++l) BdgSnpLinF("  lopNo=%d,numedg=%d", l, ne[l]);
  }
  return 0;
}

int NSglbGetTarEg(std::int32_t grpSrfId, std::int32_t fd, std::int32_t maxelt,
                  const std::uint8_t* tarFlgA, std::int32_t* numLop, std::int32_t** numEdgA,
                  std::int32_t** edgIdA, std::int32_t** srfIdA) {
  BDG_TRACE(74565, "NSglbGetTarEg");
  const bool snap = bdg_trc.snapping();
  const char* const me = "NSglbGetTarEg";
  *numLop = 0;
  *numEdgA = *edgIdA = *srfIdA = nullptr;
  if (snap) {
    BdgSnpLinF("grpSrfId:%d", grpSrfId);
    for (std::int32_t i = 0; i < maxelt && tarFlgA != nullptr; ++i)
      BdgSnpLinF("[%d] ID:%d flg:%d", i, i + 1, tarFlgA[i]);
  }
  NSentRec* set = nullptr;
  const NSatrSrfSet* ss = nullptr;
  std::int32_t nsrf = 0;
  if (glbReadSet(me, grpSrfId, &set, &ss, &nsrf) != 0) return -3;
  int st = 0;
  GlbLops col;
  std::uint8_t* chk = nullptr;
  auto fail = [&](int own, const char* step, int cst) {
    glbLopsFree(&col);
    if (chk != nullptr) BmFreeArea(chk);
    NSapiWkFree01(1, &set);
    return glbOeFail(own, kRet, me, own, step, cst);
  };
  chk = static_cast<std::uint8_t*>(BmCAllocAry(bdg_trc.id(), nsrf, 1));
  if (chk == nullptr) return fail(-1, "BmAllocArea chkflg", BmStatus);
  bool all = true;
  for (std::int32_t i = 0; i < ss->numsrf; ++i) {
    std::int32_t flg = 0;
    st = NSglbInqAtrEt(ss->idP[i], fd, maxelt, tarFlgA, &flg);
    if (st != 0) return fail(-4, "NSglbInqAtrEt", st);
    chk[i] = flg == 2 ? 1 : 0;
    all = all && chk[i] == 1;
  }
  if (snap) BdgSnpLinF("tarflg:%d", all ? 0 : 1);
  if (all) {
    st = NSapiInqEdgOt(grpSrfId, &col.numLop, &col.numEdg, &col.edgId);
    if (st < 0) return fail(-7, "NSapiInqEdgOt", st);
    if (st == 1) {
      std::printf("### grpsrfId[%d]:OutEdg Nothing. ###\n", grpSrfId);
      glbLopsFree(&col);
    } else if (col.numLop > 0) {
      col.srfId =
          static_cast<std::int32_t*>(BmAllocAry(bdg_trc.id(), col.numLop, sizeof(std::int32_t)));
      if (col.srfId == nullptr) {
        NSapiWkFree02(col.numEdg);
        NSapiWkFree02(col.edgId);
        col.numEdg = col.edgId = nullptr;
        return fail(-1, "BmAllocArea outsrfId", BmStatus);
      }
      for (std::int32_t l = 0; l < col.numLop; ++l) {
        col.srfId[l] = grpSrfId;
        if (snap) BdgSnpLinF("srfId:[%d]", grpSrfId);
      }
    }
  } else {
    col.numEdg = static_cast<std::int32_t*>(
        BmCAllocAry(bdg_trc.id(), 2 * static_cast<std::int64_t>(nsrf), sizeof(std::int32_t)));
    if (col.numEdg == nullptr) return fail(-1, "BmAllocArea edgIdNum", BmStatus);
    col.capLop = 2 * nsrf;
    for (std::int32_t i = 0; i < ss->numsrf; ++i) {
      if (chk[i] == 0) continue;
      const char* step = nullptr;
      int cst = 0;
      st = glbFaceLops(bdg_trc.id(), ss->idP[i], nsrf, -5, -6, &col, &step, &cst);
      if (st < 0) return fail(st, step, cst);
    }
    if (col.numId == 0) glbLopsFree(&col);
  }
  NSapiWkFree01(1, &set);
  if (BmFreeArea(chk) != 0) {
    chk = nullptr;
    glbLopsFree(&col);
    return glbOeFail(-2, kRet, me, -2, "BmFreeArea chkflg", BmStatus);
  }
  *numLop = col.numLop;
  *numEdgA = col.numEdg;
  *edgIdA = col.edgId;
  *srfIdA = col.srfId;
  return 0;
}
