// Cut planes and target regions of a block, the block driver of the region
// polylines and the scan lines of a direction.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "entity/nsapi.h"
#include "run/nskvn_cch.h"
#include "run/nskvn_run.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/region_internal.h"
#include "scan/section_cache_internal.h"

std::int32_t NSscnxNumCutTop = 0;
NSscnfCutTop* NSscnxCutTopA = nullptr;

namespace {


double scnBase(int scnDir) { return scnDir == 1 ? NSscnxCtPnSet->basPosA[0] : NSscnxCtPnSet->basPosA[1]; }

// Margin of the target regions: tool radius + ESCAPE_VAL + THICK.
double margin() {
  const NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  return c->toolRad + c->escVal + c->thick;
}

// A growing array of references: appends p unless already present.
template <class T>
int addRef(std::int32_t uid, T*** arr, int* n, int* cap, T* p, bool unique) {
  if (unique) {
    for (int i = 0; i < *n; ++i) {
      if ((*arr)[i] == p) return 0;
    }
  }
  if (*n + 1 > *cap) {
    const int ncap = *cap + 100;
    T** a = *arr == nullptr ? static_cast<T**>(BmAllocAry(uid, ncap, sizeof(T*)))
                            : static_cast<T**>(BmReallocAry(*arr, ncap, sizeof(T*)));
    if (a == nullptr) return -1;
    *arr = a;
    *cap = ncap;
  }
  (*arr)[(*n)++] = p;
  return 0;
}

// Trims a reference array to its count; false when that fails.
template <class T>
bool trim(T*** arr, int n) {
  T** a = static_cast<T**>(BmReallocAry(*arr, n, sizeof(T*)));
  if (a == nullptr) return false;
  *arr = a;
  return true;
}

void freeCutTop() {
  if (NSscnxCutTopA == nullptr) return;
  for (std::int32_t i = 0; i < NSscnxNumCutTop; ++i) {
    NSscnfCutTop& t = NSscnxCutTopA[i];
    for (std::int32_t k = 0; k < t.numSfInf; ++k) {
      if (t.sfInfA[k].linA != nullptr) BmFreeArea(t.sfInfA[k].linA);
    }
    if (t.sfInfA != nullptr) BmFreeArea(t.sfInfA);
  }
}

void dumpCutTop() {
  BdgSnpLin("---- 切断線位相情報 ----");
  BdgSnpLinF("  numVal:%d", NSscnxNumCutTop);
  for (std::int32_t i = 0; i < NSscnxNumCutTop && NSscnxCutTopA != nullptr; ++i) {
    const NSscnfCutTop& t = NSscnxCutTopA[i];
    BdgSnpLinF("    val:%f numSfInf:%d", t.val, t.numSfInf);
    for (std::int32_t k = 0; k < t.numSfInf; ++k) {
      const NSscnfCutTopSf& s = t.sfInfA[k];
      BdgSnpLinF("      srfId:%d", s.srfId);
      for (std::int32_t l = 0; l < s.numLin; ++l) {
        BdgSnpLinF("      bndidA:%d %d", s.linA[l].bndidA[0], s.linA[l].bndidA[1]);
        BdgSnpLinF("      pntA1:%f %f", s.linA[l].pntA1[0], s.linA[l].pntA1[1]);
        BdgSnpLinF("      pntA2:%f %f", s.linA[l].pntA2[0], s.linA[l].pntA2[1]);
      }
    }
  }
}

}  // namespace

int NSscnGetCtPl(int scnDir, const int rangeA[2], int* numInfPlnP, NSscnfCtPln** infPlnAP) {
  BDG_TRACE(BDG_ID_NSscnGetCtPl, "NSscnGetCtPl");
  const int n = rangeA[1] - rangeA[0] + 1;
  *numInfPlnP = n;
  if (n <= 0) return BdgFailLine("NSscnGetCtPl", -1, "Setsudan_heimen No. fusei");
  auto* a = static_cast<NSscnfCtPln*>(BmAllocAry(BDG_ID_NSscnGetCtPl, n, sizeof(NSscnfCtPln)));
  if (a == nullptr) return BdgFailLine("NSscnGetCtPl", -2, "Memory Alloc");
  const double base = scnBase(scnDir), pitch = NSscnxCtPnSet->pitch;
  for (int k = 0; k < n; ++k) {
    NSscnfCtPln& p = a[k];
    std::memset(&p, 0, sizeof p);
    p.entTyp = 311;
    const double pos = base + (rangeA[0] + k) * pitch;
    if (scnDir == 1) {
      p.orgA[0] = pos;
      p.nrmA[0] = 1.0;
    } else {
      p.orgA[1] = pos;
      p.nrmA[1] = -1.0;
    }
  }
  *infPlnAP = a;
  return 0;
}

int NSscnSetTSfR(int scnDir, const double cutRngA[2], NScmnfTarGrp* grp, int* numSrfInfP,
                 NScmnfTarSrf*** srfPAP) {
  BDG_TRACE(BDG_ID_NSscnSetTSfR, "NSscnSetTSfR");
  *numSrfInfP = 0;
  if (grp->numSrfInf < 1) return 0;
  auto** a = static_cast<NScmnfTarSrf**>(BmAllocAry(BDG_ID_NSscnSetTSfR, grp->numSrfInf, sizeof(NScmnfTarSrf*)));
  if (a == nullptr) return BdgFailLine("NSscnSetTSfR", -1, "Memory Alloc");
  const int ax = scnDir == 0 ? 1 : scnDir == 1 ? 0 : 2;
  const double m = margin();
  int n = 0;
  for (std::int32_t i = 0; i < grp->numSrfInf; ++i) {
    NScmnfTarSrf& s = grp->srfSP[i];
    const double lo = s.box[2 * ax] - m, hi = s.box[2 * ax + 1] + m;
    if (cutRngA[0] <= hi && cutRngA[1] >= lo) a[n++] = &s;
  }
  if (n == 0) {
    BmFreeArea(a);
    return 0;
  }
  if (!trim(&a, n)) {
    BmFreeArea(a);
    return BdgFailLine("NSscnSetTSfR", -3, "Memory Alloc");
  }
  *numSrfInfP = n;
  *srfPAP = a;
  return 0;
}

int NSscnSetTBdR(NScmnfTarGrp* grp, int numSrfInf, NScmnfTarSrf** srfPA, int* numBndInfP,
                 NScmnfTarBnd*** bndPAP) {
  BDG_TRACE(BDG_ID_NSscnSetTBdR, "NSscnSetTBdR");
  NScmnfTarBnd** a = nullptr;
  int n = 0, cap = 0;
  auto fail = [&](int sts, const char* cause) {
    if (a != nullptr) BmFreeArea(a);
    return BdgFailLine("NSscnSetTBdR", sts, cause);
  };
  for (int s = 0; s < numSrfInf; ++s) {
    std::int32_t nl = 0;
    std::int32_t* lops = nullptr;
    int rc = NSapiInqFacLp(srfPA[s]->srfId, &nl, &lops);
    if (rc != 0) {
      char msg[80];
      std::snprintf(msg, sizeof msg, "NSapiInqFacLp() status = %d", rc);
      return fail(-2, msg);
    }
    for (std::int32_t l = 0; l < nl; ++l) {
      std::int32_t nb = 0;
      std::int32_t *bnds = nullptr, *crvs = nullptr, *dirs = nullptr;
      rc = NSapiInqElpEg(lops[l], &nb, &bnds, &crvs, &dirs);
      if (rc != 0) {
        NSapiWkFree02(lops);
        char msg[80];
        std::snprintf(msg, sizeof msg, "NSapiInqElpEg() status = %d", rc);
        return fail(-3, msg);
      }
      int sts = 0;
      for (std::int32_t b = 0; b < nb && sts == 0; ++b) {
        NScmnfTarBnd* hit = nullptr;
        for (std::int32_t k = 0; k < grp->numBndInf && hit == nullptr; ++k) {
          if (grp->bndSP[k].bndId == bnds[b]) hit = &grp->bndSP[k];
        }
        if (hit == nullptr) {
          sts = -4;
        } else if (addRef(BDG_ID_NSscnSetTBdR, &a, &n, &cap, hit, true) != 0) {
          sts = -1;
        }
      }
      NSapiWkFree02(bnds);
      NSapiWkFree02(crvs);
      NSapiWkFree02(dirs);
      if (sts != 0) {
        NSapiWkFree02(lops);
        return fail(sts, sts == -4 ? "Boundary Info not found" : "Memory Alloc");
      }
    }
    NSapiWkFree02(lops);
  }
  if (n == 0) return fail(-5, "Taisyou_kyoukaisen ga nai");
  if (!trim(&a, n)) return fail(-6, "Memory Alloc");
  *numBndInfP = n;
  *bndPAP = a;
  return 0;
}

int NSscnSetTVxR(NScmnfTarGrp* grp, int numBndInf, NScmnfTarBnd** bndPA, int* numVtxInfP,
                 NScmnfTarVtx*** vtxPAP) {
  BDG_TRACE(BDG_ID_NSscnSetTVxR, "NSscnSetTVxR");
  NScmnfTarVtx** a = nullptr;
  int n = 0, cap = 0;
  auto fail = [&](const char* name, int sts, const char* cause) {
    if (a != nullptr) BmFreeArea(a);
    return BdgFailLine(name, sts, cause);
  };
  for (int b = 0; b < numBndInf; ++b) {
    std::int32_t ends[2] = {0, 0};
    const int rc = NSapiInqEdgVx(bndPA[b]->bndId, &ends[0], &ends[1]);
    if (rc != 0) {
      char msg[80];
      std::snprintf(msg, sizeof msg, "NSapiInqEdgVx() status = %d", rc);
      return fail("NSvtxSetTVxR", -2, msg);
    }
    for (std::int32_t v : ends) {
      NScmnfTarVtx* hit = nullptr;
      for (std::int32_t k = 0; k < grp->numVtxInf && hit == nullptr; ++k) {
        if (grp->vtxSP[k].vtxId == v) hit = &grp->vtxSP[k];
      }
      if (hit == nullptr) return fail("NSvtxSetTVxR", -3, "Vertex Info not found");
      if (addRef(BDG_ID_NSscnSetTVxR, &a, &n, &cap, hit, true) != 0) return fail("NSvtxSetTVxR", -1, "Memory Alloc");
    }
  }
  if (n == 0) return fail("NSvtxSetTVxR", -4, "Taisyou_Cyouten ga nai");
  if (!trim(&a, n)) return fail("NSscnCreTRgn", -5, "Memory ReAlloc");
  *numVtxInfP = n;
  *vtxPAP = a;
  return 0;
}

int NSscnDelTRgn(NSscnfTRgn* tRgn) {
  BDG_TRACE(BDG_ID_NSscnDelTRgn, "NSscnDelTRgn");
  for (std::int32_t i = 0; i < tRgn->numGrpInf; ++i) {
    NSscnfTGrpInf& g = tRgn->grpInfA[i];
    if (g.srfPA != nullptr && BmFreeArea(g.srfPA) != 0) return BdgFailLine("NSscnDelTRgn", -1, "Memory Free");
    if (g.bndPA != nullptr && BmFreeArea(g.bndPA) != 0) return BdgFailLine("NSscnDelTRgn", -2, "Memory Free");
    if (g.vtxPA != nullptr && BmFreeArea(g.vtxPA) != 0) return BdgFailLine("NSscnDelTRgn", -3, "Memory Free");
  }
  if (tRgn->grpInfA != nullptr && BmFreeArea(tRgn->grpInfA) != 0)
    return BdgFailLine("NSscnDelTRgn", -4, "Memory Free");
  tRgn->numGrpInf = 0;
  tRgn->grpInfA = nullptr;
  return 0;
}

int NSscnCreTRgn(int scnDir, const int rangeA[2], NSscnfTRgn* tRgn) {
  BDG_TRACE(BDG_ID_NSscnCreTRgn, "NSscnCreTRgn");
  tRgn->numGrpInf = 0;
  tRgn->grpInfA = nullptr;
  const double base = scnBase(scnDir), pitch = NSscnxCtPnSet->pitch;
  const double cutRngA[2] = {base + rangeA[0] * pitch, base + rangeA[1] * pitch};
  const double m = margin();
  const int ax = scnDir == 1 ? 0 : 1;
  const NScmnfTarShp* ts = NSkvnxPrmSet.tarShpSP;
  NSscnfTGrpInf* work = static_cast<NSscnfTGrpInf*>(BmAllocAry(BDG_ID_NSscnCreTRgn, 100, sizeof(NSscnfTGrpInf)));
  if (work == nullptr) return BdgFailLine("NSscnCreTRgn", -1, "Memory Alloc");
  int n = 0, cap = 100;
  // A failure releases the selections made so far, so nothing is left held.
  auto fail = [&](int sts, const char* cause) {
    NSscnfTRgn part{n, work};
    NSscnDelTRgn(&part);
    return cause != nullptr ? BdgFailLine("NSscnCreTRgn", sts, cause) : sts;
  };
  for (std::int32_t gi = 0; ts != nullptr && gi < ts->numGrpSrf; ++gi) {
    NScmnfTarGrp* grp = &ts->grpSP[gi];
    const double lo = grp->box[2 * ax] - m, hi = grp->box[2 * ax + 1] + m;
    if (!(cutRngA[0] <= hi && cutRngA[1] >= lo)) continue;
    NSscnfTGrpInf g{0, nullptr, 0, nullptr, 0, nullptr, grp->grpFlg};
    if (NSscnSetTSfR(scnDir, cutRngA, grp, &g.numSrf, &g.srfPA) != 0) return fail(-2, nullptr);
    if (g.numSrf == 0) continue;
    if (NSscnSetTBdR(grp, g.numSrf, g.srfPA, &g.numBnd, &g.bndPA) != 0) {
      BmFreeArea(g.srfPA);
      return fail(-3, nullptr);
    }
    if (NSscnSetTVxR(grp, g.numBnd, g.bndPA, &g.numVtx, &g.vtxPA) != 0) {
      BmFreeArea(g.srfPA);
      BmFreeArea(g.bndPA);
      return fail(-4, nullptr);
    }
    if (n + 1 > cap) {
      auto* a = static_cast<NSscnfTGrpInf*>(BmReallocAry(work, cap + 100, sizeof(NSscnfTGrpInf)));
      if (a == nullptr) {
        BmFreeArea(g.srfPA);
        BmFreeArea(g.bndPA);
        BmFreeArea(g.vtxPA);
        return fail(-6, "Memory ReAlloc");
      }
      work = a;
      cap += 100;
    }
    work[n++] = g;
  }
  if (n == 0) {
    BmFreeArea(work);
    return 0;
  }
  auto* arr = static_cast<NSscnfTGrpInf*>(BmAllocAry(BDG_ID_NSscnCreTRgn, n, sizeof(NSscnfTGrpInf)));
  if (arr == nullptr) return fail(-7, "Memory Alloc");
  std::memcpy(arr, work, static_cast<std::size_t>(n) * sizeof(NSscnfTGrpInf));
  if (BmFreeArea(work) != 0) {
    NSscnfTRgn part{n, arr};
    NSscnDelTRgn(&part);
    return BdgFailLine("NSscnCreTRgn", -8, "Memory Free");
  }
  tRgn->numGrpInf = n;
  tRgn->grpInfA = arr;
  return 0;
}

int NSscnCrRgPlPm(int scnDir, const int rangeA[2], int numCutPln, NSscnfCtPln* cutPlnA, NSscnfTRgn* tRgn,
                  NSscnfRgPlTbl* rgPlTbl) {
  BDG_TRACE(BDG_ID_NSscnCrRgPlPm, "NSscnCrRgPlPm");
  const NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  NSscnxNumCutTop = 0;
  NSscnxCutTopA = nullptr;
  if (c->tol > c->thick + c->toolRad) {
    NSscnxCutTopA = static_cast<NSscnfCutTop*>(BmCAllocAry(BDG_ID_NSscnCrRgPlPm, numCutPln, sizeof(NSscnfCutTop)));
    if (NSscnxCutTopA == nullptr) return BdgFail(-4);
  }
  int sts = 0;
  const bool infoMode = c->rgnInfSP != nullptr && c->rgnInfSP->ofsFlg == 1;
  // The models the blocks of the stage share stay in the stage's cache.
  scnsec::secBegin(scnDir, rangeA, rgPlTbl);
  for (std::int32_t i = 0; i < tRgn->numGrpInf && sts == 0; ++i) {
    NSscnfTGrpInf* g = &tRgn->grpInfA[i];
    if (NSscnCreRgPl(scnDir, rangeA, numCutPln, cutPlnA, g, rgPlTbl) != 0) {
      sts = -1;
    } else if (!infoMode && NSscnCreRgPm(scnDir, rangeA, numCutPln, cutPlnA, g, rgPlTbl) != 0) {
      sts = -2;
    }
  }
  scnsec::secClose(scnDir, rangeA, sts == 0);
  if (sts == 0 && bdg_trc.snapping()) dumpCutTop();
  if (sts == 0 && NSscnMrgRgPl(rangeA, rgPlTbl) != 0) sts = -3;
  if (sts == 0 && c->edgInfSP != nullptr) {
    for (int p = rangeA[0]; p <= rangeA[1]; ++p) {
      NSscnfRgPlTbl& e = rgPlTbl[p];
      for (std::int32_t k = 0; k < e.numPly; ++k) {
        NSscnfScnPlyL& pl = e.plyA[k];
        for (std::int32_t j = 0; j < pl.NPNT && pl.PNTP != nullptr; ++j) {
          if (pl.PNTP[j].shapetyp == 4) NSscnClrFigMark(&pl.PNTP[j]);
        }
      }
    }
  }
  if (sts == 0) NSscnOutScPth(rangeA, rgPlTbl);
  freeCutTop();
  if (NSscnxCutTopA != nullptr && BmFreeArea(NSscnxCutTopA) != 0 && sts == 0) sts = -5;
  NSscnxCutTopA = nullptr;
  NSscnxNumCutTop = 0;
  return sts != 0 ? BdgFail(sts) : 0;
}

int NSscnCreScPl(int scnDir, NSscnfRgPlTbl* rgPlTbl, NSscnfScnSet** scnSetP) {
  BDG_TRACE(BDG_ID_NSscnCreScPl, "NSscnCreScPl");
  // The end of a direction: the stage's cache waits for direction 1 after
  // direction 0 of its own table, and ends with direction 1.
  NSscnfSecCache* cache = NSkvnxRunCch.secSP;
  if (scnDir == 1) {
    NSscnSecCacheDrop();
  } else if (cache != nullptr && !cache->open && cache->tbl == rgPlTbl && cache->dir == 0) {
    cache->dirDone = 1;
  }
  const int n = NSscnxCtPnSet->numCtPlA[scnDir == 1 ? 1 : 0];
  auto* lin = static_cast<NSscnfScnLin*>(BmAllocAry(BDG_ID_NSscnCreScPl, std::max(n, 1), sizeof(NSscnfScnLin)));
  if (lin == nullptr) return BdgFailLine("NSbndCreScPl", -1, "Memory Alloc");
  const double base = scnBase(scnDir), pitch = NSscnxCtPnSet->pitch;
  const int ax = scnDir == 1 ? 1 : 0;  // the coordinate along the line
  for (int i = 0; i < n; ++i) {
    NSscnfRgPlTbl& e = rgPlTbl[i];
    if (e.numPly >= 2) {
      // Equal keys keep their order, so runs are reproducible.
      std::stable_sort(e.plyA, e.plyA + e.numPly,
                       [](const NSscnfScnPlyL& a, const NSscnfScnPlyL& b) { return a.SPARA < b.SPARA; });
    }
    NSscnfScnLin& L = lin[i];
    std::memset(&L, 0, sizeof L);
    L.index = i;
    const double pos = base + i * pitch;
    if (scnDir == 1) {
      L.nrmAxs = 1;
      L.linAxs = 3;
      L.nrmA[0] = 1.0;
      L.dist = pos;
      L.dirA[1] = 1.0;
    } else {
      L.nrmAxs = 4;
      L.linAxs = 1;
      L.nrmA[1] = -1.0;
      L.dist = -pos;
      L.dirA[0] = 1.0;
    }
    L.numPly = e.numPly;
    L.plyA = e.plyA;
    for (std::int32_t k = 0; k < e.numPly; ++k) {
      const double lo = e.plyA[k].BOX[2 * ax], hi = e.plyA[k].BOX[2 * ax + 1];
      L.min = k == 0 ? lo : std::min(L.min, lo);
      L.max = k == 0 ? hi : std::max(L.max, hi);
    }
  }
  auto* set = static_cast<NSscnfScnSet*>(BmAllocAry(BDG_ID_NSscnCreScPl, 1, sizeof(NSscnfScnSet)));
  if (set == nullptr) {
    BmFreeArea(lin);
    return BdgFailLine("NSbndCreScPl", -4, "Memory Alloc");
  }
  *set = NSscnfScnSet{n, {0, 0}, lin};
  if (bdg_trc.snapping()) {
    for (int i = 0; i < n; ++i) {
      for (std::int32_t k = 0; k < lin[i].numPly; ++k) NScmnDbgPutPly2(lin[i].plyA[k].NPNT, lin[i].plyA[k].PNTP, i, k);
    }
  }
  *scnSetP = set;
  return 0;
}
