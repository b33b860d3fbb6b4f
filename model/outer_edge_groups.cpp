// Boundaries of the surface groups: every edge of a group's loops becomes a
// collected boundary with a point list approximating its curve; loops are
// cleaned of spikes and the surfaces taking part enter the
// surface-information list. Two twins share the work: by the outer edges
// of each group's composite surface (Ca) or by its target surfaces (Sf).
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "kernel/construct/yapprox.h"
#include "model/nsglb.h"
#include "model/nsiof.h"
#include "model/outer_edge_collect_internal.h"
#include "model/outer_edge_internal.h"

namespace {

const char* const kRet = "\n### %s ERROR(%d): in %s return sts=%d\n";

// The differences of the twins.
struct GlbTwin {
  bool ca;
  std::int32_t uid;
  const char* name;
  int stTop, stGeo, stChk;
  const char* chkStep;
};
const GlbTwin kCa{true, 74555, "NSglbSetEdgCa", -6, -7, -10, "BmAllocArea NSglbChkDelBd"};
const GlbTwin kSf{false, 74552, "NSglbSetEdgSf", -4, -5, -8, "NSglbChkDelBd"};

// Fills b from edge e: 0 made; 1 the curve or its points could not be
// made (warning printed, b untouched); negative own status with *step and
// *cst.
int glbMakeBnd(const GlbTwin& tw, std::int32_t e, const double* tolA, NSglbfGSfBnd* b,
               const char** step, int* cst) {
  NSentRec* top = nullptr;
  NSentRec* geo = nullptr;
  int st = NSapiGetTop(e, &top);
  if (st != 0 || top == nullptr) return *step = "NSapiGetTop", *cst = st, tw.stTop;
  st = NSapiGetGeo(static_cast<const NSapiTopBnd*>(top->atrP)->idc, 1, &geo);
  if (st != 0 || geo == nullptr) {
    NSapiWkFree01(1, &top);
    return *step = "NSapiGetGeo", *cst = st, tw.stGeo;
  }
  YCrv* crv = nullptr;
  const int cs = NSiofChgCrvSY(geo, tolA, &crv);
  if (NSapiWkFree01(1, &top) != 0) {
    if (crv != nullptr) WmFreeCvC(crv);
    NSapiWkFree01(1, &geo);
    return *step = "NSapiWkFree01 Bnd", *cst = -2, -2;
  }
  if (NSapiWkFree01(1, &geo) != 0) {
    if (crv != nullptr) WmFreeCvC(crv);
    return *step = "NSapiWkFree01 Lin", *cst = -2, -2;
  }
  if (cs != 0 || crv == nullptr) {
    if (crv != nullptr) WmFreeCvC(crv);
    std::printf("\n### %s WARNING(%d) Cannot get Ycrv:ID[%d] ###\n", tw.name, cs, e);
    return 1;
  }
  int dim = 0, n = 0;
  double* pts = nullptr;
  double* prm = nullptr;
  const int as = yacp02(crv, 1, 0.0, 0.0, 0, 0.0, 0, tolA, 10000, &dim, &n, &pts, &prm);
  if (as != 0 || n < 1) {
    std::printf("\n### %s WARNING(%d) Cannot get Pnt:ID[%d] ###\n", tw.name, as, e);
    if (pts != nullptr) WmFreeWk(pts);
    if (prm != nullptr) WmFreeWk(prm);
    WmFreeCvC(crv);
    return 1;
  }
  auto* p = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(tw.uid, n, sizeof(NSplbfPlyLPnt)));
  if (p != nullptr) {
    for (int i = 0; i < n; ++i) std::memcpy(p[i].cpntA, pts + 3 * i, 3 * sizeof(double));
  }
  WmFreeWk(pts);
  WmFreeWk(prm);
  WmFreeCvC(crv);
  if (p == nullptr) return *step = "BmCAllocArea pnts", *cst = BmStatus, -1;
  *b = NSglbfGSfBnd{};
  b->bndId = e;
  b->npnt = n;
  b->pnts = p;
  glbPntBox(n, p, b->box);
  std::memcpy(b->spnt, p[0].cpntA, sizeof b->spnt);
  std::memcpy(b->epnt, p[n - 1].cpntA, sizeof b->epnt);
  b->prm[1] = n - 1;
  glbMidPnt(n, p, b->mpnt);
  return 0;
}

// The outer mark of edge e of a Ca group: 1 without flags, else the flag
// of the face beside it. 0; -5 with *step.
int glbOutMark(std::int32_t e, std::int32_t fd, std::int32_t maxelt, const std::uint8_t* tarFlgA,
               std::int32_t* mark, const char** step, int* cst) {
  *mark = 1;
  if (maxelt == 0) return 0;
  std::int32_t rf = 0, rl = 0, lf = 0, ll = 0;
  int st = NSapiInqEdgFc(e, &rf, &rl, &lf, &ll);
  if (BdgCallerSnaps()) {
    BdgSnpLinF("entid:%d", e);
    BdgSnpLinF("rsrfid: %d , lsrfid: %d", rf, lf);
  }
  if (st != 0) return *step = "NSapiInqEdgFc", *cst = st, -4;
  st = NSglbInqAtrEt(rf != 0 ? rf : lf, fd, maxelt, tarFlgA, mark);
  if (st != 0) return *step = rf != 0 ? "NSglbInqAtrEt rsrf" : "NSglbInqAtrEt lsrf", *cst = st, -5;
  return 0;
}

int glbSetEdg(const GlbTwin& tw, std::int32_t numGrp, const std::int32_t* grpSrfIds,
              std::int32_t fd, std::int32_t maxelt, const std::uint8_t* tarFlgA,
              const double* tolA, double tolLen, NSglbfEdgGSfInf** grpsP,
              NSglbfGrpSrfInf** sfInf) {
  const bool snap = BdgCallerSnaps();
  NSglbfEdgGSfInf* grps = *grpsP;
  GlbLops lp;
  bool lpStore = false;  // arrays of the entity store (else of the memory manager)
  auto release = [&]() {
    if (lpStore) {
      NSapiWkFree02(lp.numEdg);
      NSapiWkFree02(lp.edgId);
      NSapiWkFree02(lp.srfId);
      lp = GlbLops{};
    } else {
      glbLopsFree(&lp);
    }
  };
  auto fail = [&](int own, const char* step, int cst) {
    release();
    return glbOeFail(own, kRet, tw.name, own, step, cst);
  };
  for (std::int32_t g = 0; g < numGrp; ++g) {
    NSglbfEdgGSfInf& grp = grps[g];
    const std::int32_t gid = grpSrfIds[g];
    grp = NSglbfEdgGSfInf{};
    bool perFace = false;
    lpStore = false;
    if (tw.ca) {
      int st = NSapiInqEdgOt(gid, &lp.numLop, &lp.numEdg, &lp.edgId);
      if (st == 1) {
        std::printf("### grpsrfId[%d]:OutEdg Nothing. ###\n", gid);
        lpStore = true;
        release();
        continue;
      }
      if (st != 0) return fail(-3, "NSapiInqEdgOt", st);
      lpStore = true;
      if (snap) BdgSnpLinF("numLop:%d", lp.numLop);
      if (lp.numLop > 1) {
        release();
        lpStore = false;
        perFace = true;
        st = NSglbGetTarSf(gid, &lp.numLop, &lp.numEdg, &lp.edgId, &lp.srfId, sfInf);
        if (st != 0) return fail(-11, "NSglbGetTarSf", st);
      }
      if (snap) BdgSnpLinF("tarflg:[%d]", perFace ? 1 : 0);
    } else {
      const int st = NSglbGetTarEg(gid, fd, maxelt, tarFlgA, &lp.numLop, &lp.numEdg, &lp.edgId,
                                   &lp.srfId);
      if (st == -1 || st == -2)
        return release(), glbOeFail(-3, st == -1 ? "\n### %s ERROR(%d): Memory Alloc in %s\n"
                                                 : "\n### %s ERROR(%d): Memory Free in %s\n",
                                    tw.name, st, "NSglbGetTarEg");
      if (st != 0) return fail(-3, "NSglbGetTarEg", st);
    }
    if (lp.numLop == 0) {
      release();
      continue;
    }
    if (snap) {
      BdgSnpLinF("grpNo=%d , numLop=%d", g, lp.numLop);
      for (std::int32_t l = 0; l < lp.numLop; ++l)
        BdgSnpLinF(tw.ca ? "  lopNo=%d,numedg=%d" : "\tlopNo=%d,numedg=%d", l, lp.numEdg[l]);
    }
    glbOeBoxIni(grp.box);
    grp.lops = static_cast<NSglbfGSfLop*>(BmCAllocAry(tw.uid, lp.numLop, sizeof(NSglbfGSfLop)));
    if (grp.lops == nullptr) return fail(-1, "BmAllocArea Lop", BmStatus);
    grp.nLop = lp.numLop;
    for (std::int32_t l = 0, e = 0; l < lp.numLop; e += lp.numEdg[l], ++l) {
      NSglbfGSfLop* lop = &grp.lops[l];
      *lop = NSglbfGSfLop{};
      if (lp.numEdg[l] == 0) continue;
      lop->bnds =
          static_cast<NSglbfGSfBnd*>(BmCAllocAry(tw.uid, lp.numEdg[l], sizeof(NSglbfGSfBnd)));
      if (lop->bnds == nullptr) return fail(-1, "BmAllocArea Bnd", BmStatus);
      glbOeBoxIni(lop->box);
      std::int32_t made = 0;
      for (std::int32_t k = 0; k < lp.numEdg[l]; ++k) {
        const std::int32_t eid = lp.edgId[e + k];
        const char* step = nullptr;
        int cst = 0;
        std::int32_t mark = 1;
        if (tw.ca) {
          const int st = glbOutMark(eid, fd, maxelt, tarFlgA, &mark, &step, &cst);
          if (st < 0) return fail(st, step, cst);
        }
        NSglbfGSfBnd& b = lop->bnds[made];
        const int st = glbMakeBnd(tw, eid, tolA, &b, &step, &cst);
        if (st < 0) return fail(st, step, cst);
        if (st == 1) continue;
        b.srfId = !tw.ca ? lp.srfId[l] : perFace ? lp.srfId[e + k] : gid;
        if (snap) BdgSnpLinF("srfId:[%d]", b.srfId);
        b.outflg = !tw.ca || mark == 1 ? 3 : 2;
        glbOeBoxAdd(lop->box, b.box);
        lop->nBnd = ++made;
      }
      if (made == 0) {
        lop->nBnd = 0;
        if (BmFreeArea(lop->bnds) != 0) return fail(-2, "BmFreeArea edgBnd", BmStatus);
        lop->bnds = nullptr;
        std::printf("### grpsrfId[%d]:Delete No.%d-Loop. ###\n", gid, l);
        continue;
      }
      if (made < lp.numEdg[l]) {
        void* p = BmReallocAry(lop->bnds, made, sizeof(NSglbfGSfBnd));
        if (p == nullptr) return fail(-1, "BmReallocArea Bnd", BmStatus);
        lop->bnds = static_cast<NSglbfGSfBnd*>(p);
      }
      const int cs = NSglbChkDelBd(tolA, tolLen, &lop);
      if (cs < 0) {
        const int own = tw.stChk;
        if (cs == -1 || cs == -2) {
          release();
          return glbOeFail(own, cs == -1 ? "\n### %s ERROR(%d): Memory Alloc in %s\n"
                                         : "\n### %s ERROR(%d): Memory Free in %s\n",
                           tw.name, own, tw.chkStep);
        }
        return fail(own, tw.chkStep, cs);
      }
      if (cs == 2) {
        std::printf("### grpsrfId[%d]:Delete No.%d-Loop. ###\n", gid, l);
        continue;
      }
      glbOeBoxAdd(grp.box, lop->box);
      if (!tw.ca) {
        const std::int32_t sid = lp.srfId[l];
        const char* step = nullptr;
        bool have = false;
        for (std::int32_t i = *sfInf != nullptr ? (*sfInf)->numSrf - 1 : -1; i >= 0 && !have; --i)
          have = (*sfInf)->srfInfs[i] != nullptr && (*sfInf)->srfInfs[i]->srfId == sid;
        if (!have && glbSfInfAdd(tw.uid, sfInf, sid, &step) < 0)
          return fail(-1, step, BmStatus);
      }
    }
    if (tw.ca && !perFace) {
      const char* step = nullptr;
      if (glbSfInfAdd(tw.uid, sfInf, gid, &step) < 0) return fail(-1, step, BmStatus);
    }
    release();
  }
  return 0;
}

}  // namespace

int NSglbSetEdgCa(std::int32_t numGrp, const std::int32_t* grpSrfIds, std::int32_t fd,
                  std::int32_t maxelt, const std::uint8_t* tarFlgA, const double* tolA,
                  double tolLen, NSglbfEdgGSfInf** grps, NSglbfGrpSrfInf** sfInf) {
  BDG_TRACE(74555, "NSglbSetEdgCa");
  if (bdg_trc.snapping()) {
    BdgSnpLinF("numGrpSrf = %d", numGrp);
    for (std::int32_t i = 0; i < maxelt && tarFlgA != nullptr; ++i)
      BdgSnpLinF("[%d] ID:%d flg:%d", i, i + 1, tarFlgA[i]);
  }
  return glbSetEdg(kCa, numGrp, grpSrfIds, fd, maxelt, tarFlgA, tolA, tolLen, grps, sfInf);
}

int NSglbSetEdgSf(std::int32_t numGrp, const std::int32_t* grpSrfIds, std::int32_t fd,
                  std::int32_t maxelt, const std::uint8_t* tarFlgA, const double* tolA,
                  double tolLen, NSglbfEdgGSfInf** grps, NSglbfGrpSrfInf** sfInf) {
  BDG_TRACE(74552, "NSglbSetEdgSf");
  return glbSetEdg(kSf, numGrp, grpSrfIds, fd, maxelt, tarFlgA, tolA, tolLen, grps, sfInf);
}
