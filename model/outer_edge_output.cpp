// Output form of the repaired outer edges: per loop the valid section of
// every boundary as its own point list in the loop's running direction, gap
// entries where the loop bridged a gap, optionally the boundary's curve
// trimmed and turned the same way, and the surfaces of the loop with their
// neighbours (surface sets expanded on request).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yboxes.h"
#include "kernel/curvequery/ycurvequery.h"
#include "model/nsglb.h"
#include "model/nsiof.h"
#include "model/outer_edge_collect_internal.h"
#include "model/outer_edge_internal.h"

namespace {

const char* const kMe = "NSglbSetEdgInf";

int glbFail(int own, const char* step, int st) {
  return glbOeFail(own, "\n### %s ERROR(%d): in %s return sts=%d\n", kMe, own, step, st);
}

// The point list of b's valid section in the loop's running direction.
// 0; -1 / -2 with *step.
int glbSecPnts(const NSglbfGSfBnd& b, const double* tolA, NSglbfOutBnd* ent, const char** step) {
  const auto S = static_cast<std::int32_t>(std::floor(b.prm[0]));
  const auto E = static_cast<std::int32_t>(std::floor(b.prm[1]));
  std::int32_t n = E - S + (b.prm[1] == E ? 1 : 2);
  if (S + n > b.npnt) n = b.npnt - S;  // a section cannot reach past the list
  auto* p = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(74563, n, sizeof(NSplbfPlyLPnt)));
  if (p == nullptr) return *step = "BmAllocArea pnts", -1;
  const bool rev = b.dirflg == 4;
  for (std::int32_t i = 0; i < n; ++i) p[i] = b.pnts[rev ? S + n - 1 - i : S + i];
  std::memcpy(p[0].cpntA, rev ? b.epnt : b.spnt, 3 * sizeof(double));
  std::memcpy(p[n - 1].cpntA, rev ? b.spnt : b.epnt, 3 * sizeof(double));
  if (BdgCallerSnaps())
    for (std::int32_t i = 0; i < n; ++i)
      BdgSnpLinF("C %10.5f %10.5f %10.5f", p[i].cpntA[0], p[i].cpntA[1], p[i].cpntA[2]);
  ent->npnt = n;
  ent->pnts = p;
  if (b.nValid == 0 || n < 3) return 0;
  // Inner points that nearly repeat an end go; the two ends always stay,
  // and a point is dropped at most once.
  const double t2 = tolA[0] * tolA[0];
  const bool drop1 = zqDist2(3, p[1].cpntA, p[0].cpntA) <= t2;
  const bool dropL = zqDist2(3, p[n - 2].cpntA, p[n - 1].cpntA) <= t2 && !(drop1 && n == 3);
  if (!drop1 && !dropL) return 0;
  const std::int32_t m = n - (drop1 ? 1 : 0) - (dropL ? 1 : 0);
  auto* q = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(74563, m, sizeof(NSplbfPlyLPnt)));
  if (q == nullptr) return *step = "BmAllocArea wkpnts", -1;
  std::int32_t k = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    if ((i == 1 && drop1) || (i == n - 2 && dropL)) continue;
    q[k++] = p[i];
  }
  if (BdgCallerSnaps()) BdgSnpLinF("numpnt:%d -> %d[%d]", n, m, k);
  if (BmFreeArea(p) != 0) {
    BmFreeArea(q);
    return *step = "BmFreeArea wkpnts", -2;
  }
  ent->npnt = m;
  ent->pnts = q;
  return 0;
}

// The entry's curve: b's curve, trimmed to the valid section when b is cut
// to a part of its list, turned when the loop runs against it. 0; own
// negative status with *step and *cst.
int glbSecCrv(const NSglbfGSfBnd& b, const double* tolA, NSglbfOutBnd* ent, const char** step,
              int* cst) {
  NSentRec* top = nullptr;
  NSentRec* geo = nullptr;
  int st = NSapiGetTop(b.bndId, &top);
  if (st != 0 || top == nullptr) return *step = "NSapiGetTop", *cst = st, -3;
  st = NSapiGetGeo(static_cast<const NSapiTopBnd*>(top->atrP)->idc, 1, &geo);
  if (st != 0 || geo == nullptr) {
    NSapiWkFree01(1, &top);
    return *step = "NSapiGetGeo", *cst = st, -4;
  }
  YCrv* crv = nullptr;
  const int cs = NSiofChgCrvSY(geo, tolA, &crv);
  const int f1 = NSapiWkFree01(1, &top), f2 = NSapiWkFree01(1, &geo);
  if (cs != 0 || crv == nullptr) {
    if (crv != nullptr) WmFreeCvC(crv);
    return *step = "NSiofChgCrvSY", *cst = cs, -5;
  }
  ent->crv = crv;
  if (f1 != 0) return *step = "NSapiWkFree01 Bnd", *cst = f1, -2;
  if (f2 != 0) return *step = "NSapiWkFree01 Lin", *cst = f2, -2;
  const double zero[2] = {0.0, 0.0};
  YaPrmRange* rng = crv->prm_range_p;
  if (b.nValid == 0) {
    st = ykcb00(crv, zero, crv->box);
    if (st < 0) return *step = "ykcb00", *cst = st, -7;
  } else {
    double t[2] = {0.0, 0.0};
    const double* ends[2] = {b.spnt, b.epnt};
    for (int k = 0; k < 2; ++k) {
      double dist = 0.0;
      int hst = 0;
      YHead* head = nullptr;
      st = ynpc00(3, ends[k], crv, tolA, &dist, &hst, &head);
      const bool ok = st >= 0 && head != nullptr && head->common_p != nullptr &&
                      head->common_p[0].start_chain_p != nullptr;
      if (ok) t[k] = static_cast<const YPcData*>(head->common_p[0].start_chain_p->data_p_p)->t;
      if (head != nullptr) WmFreeCn(head);
      if (!ok) return *step = "ynpc00", *cst = st < 0 ? st : -1, -6;
    }
    rng->range_flag = YBND;
    rng->ts = t[0];
    rng->te = t[1];
    int dim = 0;
    st = ykcb01(crv, 1, t[0], t[1], zero, &dim, crv->box);
    if (st < 0) return *step = "ykcb01", *cst = st, -8;
  }
  if (b.dirflg != 0) {
    if (rng->range_flag == YALL) {
      rng->range_flag = YRALL;
    } else if (rng->range_flag == YRALL) {
      rng->range_flag = YALL;
    } else if (rng->range_flag == YBND) {
      const double s = rng->ts;
      rng->ts = rng->te;
      rng->te = s;
    }
  }
  return 0;
}

// Replaces surface sets in the loop's surface list by their surfaces.
// 0; own negative status with *step and *cst.
int glbExpandSets(NSglbfOutLop* lop, const char** step, int* cst) {
  const bool snap = BdgCallerSnaps();
  if (lop->nSrf == 0) return 0;
  std::int32_t cap = lop->nSrf, n = 0;
  auto* w = static_cast<std::int32_t*>(BmAllocAry(74563, cap, sizeof(std::int32_t)));
  if (w == nullptr) return *step = "BmAllocArea wksrfId", *cst = BmStatus, -1;
  if (snap) BdgSnpLinF("numSrf:%d", lop->nSrf);
  bool any = false;
  for (std::int32_t i = 0; i < lop->nSrf; ++i) {
    const std::int32_t id = lop->srfIds[i];
    if (snap) BdgSnpLinF("srfIdP[%d]:%d", i, id);
    std::int32_t typ = 0;
    int st = NSapiInqTyp(id, &typ);
    if (st != 0) return BmFreeArea(w), *step = "NSapiInqTyp", *cst = st, -10;
    if (typ != 500) {
      w[n++] = id;
      continue;
    }
    NSentRec* set = nullptr;
    st = NSapiGetGeo(id, 1, &set);
    if (st != 0 || set == nullptr) return BmFreeArea(w), *step = "NSapiGetGeo", *cst = st, -11;
    const auto* ss = static_cast<const NSatrSrfSet*>(set->atrP);
    const std::int32_t k = ss->numsrf;
    if (k > 1) {
      void* p = BmReallocAry(w, cap + k - 1, sizeof(std::int32_t));
      if (p == nullptr) {
        NSapiWkFree01(1, &set);
        BmFreeArea(w);
        return *step = "BmReallocArea wksrfId", *cst = BmStatus, -1;
      }
      w = static_cast<std::int32_t*>(p);
      cap += k - 1;
    }
    for (std::int32_t j = 0; j < k; ++j) w[n++] = ss->idP[j];
    any = true;
    NSapiWkFree01(1, &set);
  }
  std::int32_t* drop = any ? lop->srfIds : w;
  if (any) {
    lop->srfIds = w;
    lop->nSrf = n;
  }
  if (BmFreeArea(drop) != 0) return *step = "BmFreeArea srfId", *cst = BmStatus, -2;
  return 0;
}

}  // namespace

int NSglbSetEdgInf(std::int32_t numGrp, NSglbfEdgGSfInf* grps, NSglbfGrpSrfInf* sfInf,
                   std::int32_t setegflg, const double* tolA, NSglbfOutEdg** out) {
  BDG_TRACE(74563, "NSglbSetEdgInf");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("outegflg:%d", setegflg);
  *out = nullptr;
  auto* edg = static_cast<NSglbfOutEdg*>(BmCAllocAry(bdg_trc.id(), 1, sizeof(NSglbfOutEdg)));
  if (edg == nullptr) return glbFail(-1, "BmAllocArea EdgInf", BmStatus);
  glbOeBoxIni(edg->box);
  *out = edg;
  const bool crvs = setegflg == 1 || setegflg == 3;
  const bool sets = setegflg == 2 || setegflg == 3;
  // The repairs leave one group; loops of any further group are appended.
  for (std::int32_t g = 0; g < numGrp; ++g) {
    const NSglbfEdgGSfInf& grp = grps[g];
    for (std::int32_t l = 0; l < grp.nLop; ++l) {
      const NSglbfGSfLop& src = grp.lops[l];
      void* p = edg->lops == nullptr ? BmAllocAry(bdg_trc.id(), 1, sizeof(NSglbfOutLop))
                                     : BmReallocAry(edg->lops, edg->nLop + 1, sizeof(NSglbfOutLop));
      if (p == nullptr)
        return glbFail(-1, edg->lops == nullptr ? "BmAllocArea EdgLop" : "BmReallocArea EdgLop",
                       BmStatus);
      edg->lops = static_cast<NSglbfOutLop*>(p);
      NSglbfOutLop& lop = edg->lops[edg->nLop++];
      lop = NSglbfOutLop{};
      glbOeBoxIni(lop.box);
      if (src.nBnd > 0) {
        lop.bnds =
            static_cast<NSglbfOutBnd*>(BmCAllocAry(bdg_trc.id(), src.nBnd, sizeof(NSglbfOutBnd)));
        if (lop.bnds == nullptr) return glbFail(-1, "BmAllocArea bnd", BmStatus);
      }
      std::int32_t cap = src.nBnd;
      if (snap && !crvs) BdgSnpLin("$$%% PLY START");
      for (std::int32_t i = 0; i < src.nBnd; ++i) {
        const NSglbfGSfBnd& b = src.bnds[i];
        if (b.jntflg == 3) {
          p = BmReallocAry(lop.bnds, cap + 1, sizeof(NSglbfOutBnd));
          if (p == nullptr) return glbFail(-1, "BmReallocArea bnd", BmStatus);
          lop.bnds = static_cast<NSglbfOutBnd*>(p);
          ++cap;
          lop.bnds[lop.nBnd++] = NSglbfOutBnd{};
        }
        NSglbfOutBnd& ent = lop.bnds[lop.nBnd];
        ent = NSglbfOutBnd{};
        ent.bndId = b.bndId;
        ++lop.nBnd;
        const char* step = nullptr;
        int cst = 0;
        int st = glbSecPnts(b, tolA, &ent, &step);
        if (st < 0) return glbFail(st, step, BmStatus);
        st = NSglbInqSfInf(b.srfId, sfInf, &lop.nSrf, &lop.srfIds);
        if (st == -1)
          return glbOeFail(-1, "\n### %s ERROR(%d): Memory Alloc in %s\n", kMe, -1,
                           "NSglbInqSfInf");
        if (st != 0) return glbFail(-9, "NSglbInqSfInf", st);
        glbOeBoxAdd(lop.box, b.box);
        if (crvs) {
          st = glbSecCrv(b, tolA, &ent, &step, &cst);
          if (st < 0) return glbFail(st, step, cst);
          if (snap) BdgSnpLinF("QUENDAR形式自由曲線 " BDG_ADR, BdgAdr(ent.crv));
        }
      }
      if (snap && !crvs) BdgSnpLin("$$%% PLY END");
      if (sets) {
        const char* step = nullptr;
        int cst = 0;
        const int st = glbExpandSets(&lop, &step, &cst);
        if (st < 0) return glbFail(st, step, cst);
      }
      glbOeBoxAdd(edg->box, lop.box);
    }
  }
  if (snap) {
    BdgSnpLinF("nlop: %d", edg->nLop);
    for (std::int32_t l = 0; l < edg->nLop; ++l) {
      const NSglbfOutLop& lop = edg->lops[l];
      BdgSnpLinF("numSrf: %d", lop.nSrf);
      for (std::int32_t k = 0; k < lop.nSrf; ++k) BdgSnpLinF("srfId: %d", lop.srfIds[k]);
      BdgSnpLinF("numBnd: %d", lop.nBnd);
      for (std::int32_t k = 0; k < lop.nBnd; ++k)
        BdgSnpLinF("bndId: %d, pntsSP: " BDG_ADR ", ycvSP:" BDG_ADR, lop.bnds[k].bndId,
                   BdgAdr(lop.bnds[k].pnts), BdgAdr(lop.bnds[k].crv));
    }
  }
  return 0;
}
