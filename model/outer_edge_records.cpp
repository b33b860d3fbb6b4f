// Records of the outer edges: release of the collection form, the output
// form and the surface-information list, neighbour links and the
// breadth-first neighbour inquiry, and the snap dump of the collection form.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "model/outer_edge_internal.h"

int glbOeFail(int own, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::vprintf(format, ap);
  va_end(ap);
  BdgErrSts(own);
  return own;
}

int glbOeClose(double** pts, std::int32_t* used, std::int32_t* cap, double tol) {
  double* p = *pts;
  const std::int32_t n = *used;
  if (zqDist2(3, p, p + 3 * (n - 1)) <= tol * tol) {
    std::memcpy(p + 3 * (n - 1), p, 3 * sizeof(double));
    return 0;
  }
  if (n == *cap) {
    void* q = BmReallocAry(p, n + 1, 3 * sizeof(double));
    if (q == nullptr) return -1;
    p = static_cast<double*>(q);
    *pts = p;
    ++*cap;
  }
  std::memcpy(p + 3 * n, p, 3 * sizeof(double));
  ++*used;
  return 0;
}

int NSglbFreEdgInf(std::int32_t numGrp, NSglbfEdgGSfInf* grps) {
  BDG_TRACE(74589, "NSglbFreEdgInf");
  auto fail = [](const char* step) {
    return glbOeFail(-2, "\n### %s ERROR(%d): in %s error sts=%d\n", "NSglbFreEdgInf", -2, step,
                     BmStatus);
  };
  if (grps == nullptr) return 0;
  for (std::int32_t g = 0; g < numGrp; ++g) {
    NSglbfEdgGSfInf& grp = grps[g];
    for (std::int32_t l = 0; l < grp.nLop && grp.lops != nullptr; ++l) {
      NSglbfGSfLop& lop = grp.lops[l];
      for (std::int32_t b = 0; b < lop.nBnd && lop.bnds != nullptr; ++b) {
        NSglbfGSfBnd& bnd = lop.bnds[b];
        if (bnd.crv != nullptr) {
          WmFreeCvC(bnd.crv);
          bnd.crv = nullptr;
        }
        if (!glbOeFree(&bnd.pnts)) return fail("BmFreeArea pntsSP");
      }
      if (!glbOeFree(&lop.bnds)) return fail("BmFreeArea Bnd");
    }
    if (!glbOeFree(&grp.lops)) return fail("BmFreeArea Lop");
  }
  if (BmFreeArea(grps) != 0) return fail("BmFreeArea GSf");
  return 0;
}

int NSglbFreSfInf(NSglbfGrpSrfInf* list) {
  BDG_TRACE(74593, "NSglbFreSfInf");
  const bool snap = bdg_trc.snapping();
  auto fail = [](const char* step) {
    return glbOeFail(-2, "\n### %s ERROR(%d): in %s return sts=%d\n", "NSglbFreSfInf", -2,
                     step, BmStatus);
  };
  for (std::int32_t i = 0; i < list->numSrf && list->srfInfs != nullptr; ++i) {
    NSglbfSrfInf*& inf = list->srfInfs[i];
    if (inf == nullptr) continue;
    if (snap) {
      BdgSnpLinF("%d nstsfInfSPP:" BDG_ADR ", srfId:%d", i, BdgAdr(inf->nsts), inf->srfId);
      for (std::int32_t k = 0; k < inf->numNst; ++k)
        BdgSnpLinF("%d/%d nstsfInfSPP:" BDG_ADR ", srfId:%d", k + 1, inf->numNst,
                   BdgAdr(inf->nsts[k]), inf->nsts[k]->srfId);
    }
    if (!glbOeFree(&inf->nsts)) return fail("BmFreeArea nstsfInf");
    if (snap) BdgSnpLinF("%d srfInfSPP:" BDG_ADR, i, BdgAdr(inf));
    if (!glbOeFree(&inf)) return fail("BmFreeArea srfInf");
  }
  if (!glbOeFree(&list->srfInfs)) return fail("BmFreeArea srfInfPP");
  if (BmFreeArea(list) != 0) return fail("BmFreeArea grpSrfInf");
  return 0;
}

namespace {

// Appends b to a's neighbours unless one with b's surface id is there.
// 0; -1 memory.
int glbAddNst(NSglbfSrfInf* a, NSglbfSrfInf* b) {
  for (std::int32_t k = 0; k < a->numNst; ++k)
    if (a->nsts[k]->srfId == b->srfId) return 0;
  void* p = a->nsts == nullptr
                ? BmAllocAry(74590, 1, sizeof(NSglbfSrfInf*))
                : BmReallocAry(a->nsts, a->numNst + 1, sizeof(NSglbfSrfInf*));
  if (p == nullptr)
    return glbOeFail(-1, "\n### %s ERROR(%d): in %s return sts=%d\n", "NSglbAddSfInf", -1,
                     a->nsts == nullptr ? "BmAllocArea nstsfInf" : "BmReallocArea nstsfInf", 0);
  a->nsts = static_cast<NSglbfSrfInf**>(p);
  a->nsts[a->numNst++] = b;
  return 0;
}

}  // namespace

int NSglbAddSfInf(NSglbfSrfInf* a, NSglbfSrfInf* b) {
  BDG_TRACE(74590, "NSglbAddSfInf");
  if (bdg_trc.snapping()) BdgSnpLinF("srfId:%d, wsrfId:%d", a->srfId, b->srfId);
  if (glbAddNst(a, b) != 0) return -1;
  if (glbAddNst(b, a) != 0) return -1;
  return 0;
}

int NSglbInqSfInf(std::int32_t srfId, const NSglbfGrpSrfInf* list, std::int32_t* num,
                  std::int32_t** ids) {
  BDG_TRACE(74592, "NSglbInqSfInf");
  const bool snap = bdg_trc.snapping();
  auto snapIds = [&]() {
    for (std::int32_t k = 0; k < *num; ++k)
      BdgSnpLinF("[%d/%d]:srfId = %d", k + 1, *num, (*ids)[k]);
  };
  if (snap) {
    BdgSnpLin("<<< InqSfInf START >>>");
    BdgSnpLinF("srfId:%d", srfId);
    snapIds();
  }
  auto fail = [](const char* step) {
    return glbOeFail(-1, "\n### %s ERROR(%d): in %s return sts=%d\n", "NSglbInqSfInf", -1,
                     step, 0);
  };
  auto listed = [&](std::int32_t id) {
    for (std::int32_t k = 0; k < *num; ++k)
      if ((*ids)[k] == id) return true;
    return false;
  };
  // The entry of srfId; a surface without one leaves the id list as it is.
  NSglbfSrfInf* first = nullptr;
  for (std::int32_t i = 0; i < list->numSrf && first == nullptr; ++i)
    if (list->srfInfs[i] != nullptr && list->srfInfs[i]->srfId == srfId) first = list->srfInfs[i];
  if (first == nullptr) return 0;

  constexpr std::int32_t kStep = 1000;
  std::int32_t cap = kStep;
  auto** chk = static_cast<NSglbfSrfInf**>(BmCAllocAry(bdg_trc.id(), cap, sizeof(NSglbfSrfInf*)));
  if (chk == nullptr) return fail("BmCAllocArea chkPP");
  std::int32_t nchk = 0;
  chk[nchk++] = first;
  int st = 0;
  for (std::int32_t t = 0; t < nchk && st == 0; ++t) {
    NSglbfSrfInf* cur = chk[t];
    bool seen = false;
    for (std::int32_t u = 0; u < t && !seen; ++u) seen = chk[u]->srfId == cur->srfId;
    if (seen) continue;
    if (!listed(cur->srfId)) {
      void* p = *ids == nullptr ? BmCAllocAry(bdg_trc.id(), 1, sizeof(std::int32_t))
                                : BmReallocAry(*ids, *num + 1, sizeof(std::int32_t));
      if (p == nullptr) {
        st = fail(*ids == nullptr ? "BmCAllocArea srfId" : "BmReallocArea srfId");
        break;
      }
      *ids = static_cast<std::int32_t*>(p);
      (*ids)[(*num)++] = cur->srfId;
    }
    for (std::int32_t k = 0; k < cur->numNst; ++k) {
      if (listed(cur->nsts[k]->srfId)) continue;
      if (nchk + 1 >= cap) {
        void* p = BmReallocAry(chk, cap + kStep, sizeof(NSglbfSrfInf*));
        if (p == nullptr) {
          st = fail("BmReallocArea chkPP");
          break;
        }
        chk = static_cast<NSglbfSrfInf**>(p);
        cap += kStep;
      }
      chk[nchk++] = cur->nsts[k];
    }
  }
  BmFreeArea(chk);
  if (st != 0) return st;
  if (snap) {
    snapIds();
    BdgSnpLin("<<< InqSfInf END >>>");
  }
  return 0;
}

int NSglbDspEdgInf(std::int32_t numGrp, const NSglbfEdgGSfInf* grps) {
  if (!BdgCallerSnaps()) return 0;
  auto box = [](const char* pre, const double* b) {
    BdgSnpLinF("%sMINbox: %10.5f, %10.5f, %10.5f", pre, b[0], b[2], b[4]);
    BdgSnpLinF("%sMAXbox: %10.5f, %10.5f, %10.5f", pre, b[1], b[3], b[5]);
  };
  auto pnt = [](const char* label, const double* p) {
    BdgSnpLinF("\t%s: %10.5f, %10.5f, %10.5f", label, p[0], p[1], p[2]);
  };
  BdgSnpLin("\n--- Snap NSglbfEdgGSfInf Start ---------------------------");
  BdgSnpLinF("numGrpSrf = %d", numGrp);
  for (std::int32_t g = 0; g < numGrp; ++g) {
    const NSglbfEdgGSfInf& grp = grps[g];
    BdgSnpLinF("[%d]最外郭ループ線数：%d", g, grp.nLop);
    box("", grp.box);
    for (std::int32_t l = 0; l < grp.nLop; ++l) {
      const NSglbfGSfLop& lop = grp.lops[l];
      BdgSnpLinF("[%d][%d]境界線数：%d", g, l, lop.nBnd);
      box("", lop.box);
      for (std::int32_t b = 0; b < lop.nBnd; ++b) {
        const NSglbfGSfBnd& bnd = lop.bnds[b];
        BdgSnpLinF("[%d][%d][%d]境界線ID  ：%d", g, l, b, bnd.bndId);
        BdgSnpLinF("\t外周フラグ: %d", bnd.outflg);
        pnt("始点座標", bnd.spnt);
        pnt("終点座標", bnd.epnt);
        pnt("中点座標", bnd.mpnt);
        BdgSnpLinF("\tパラメータ: %.16f, %.16f", bnd.prm[0], bnd.prm[1]);
        BdgSnpLinF("\t処理フラグ: %d, %d", bnd.jntflg, bnd.dirflg);
        BdgSnpLinF("\t点数: %d, 点列データ: " BDG_ADR, bnd.npnt, BdgAdr(bnd.pnts));
        BdgSnpLinF("\t有効区間点数: %d", bnd.nValid);
        box("\t", bnd.box);
      }
    }
  }
  BdgSnpLin("--- Snap NSglbfEdgGSfInf End -----------------------------");
  return 0;
}

int NSglbFreOutEdg(NSglbfOutEdg* edg) {
  BDG_TRACE(74564, "NSglbFreOutEdg");
  auto fail = [](const char* step) {
    return glbOeFail(-2, "\n### %s ERROR(%d): %s\n", "NSglbFreOutEdg", -2, step);
  };
  for (std::int32_t l = 0; l < edg->nLop && edg->lops != nullptr; ++l) {
    NSglbfOutLop& lop = edg->lops[l];
    for (std::int32_t b = 0; b < lop.nBnd && lop.bnds != nullptr; ++b) {
      NSglbfOutBnd& bnd = lop.bnds[b];
      if (bnd.crv != nullptr) {
        WmFreeCvC(bnd.crv);
        bnd.crv = nullptr;
      }
      if (!glbOeFree(&bnd.pnts)) return fail("BmFreeArea pntsSP");
    }
    if (!glbOeFree(&lop.bnds)) return fail("BmFreeArea EdgBnd");
    if (!glbOeFree(&lop.srfIds)) return fail("BmFreeArea srfId");
  }
  if (!glbOeFree(&edg->lops)) return fail("BmFreeArea EdgLop");
  if (BmFreeArea(edg) != 0) return fail("BmFreeArea OutEdg");
  return 0;
}
