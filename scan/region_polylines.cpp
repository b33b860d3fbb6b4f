// Region polylines of a block of cut planes: the surfaces, boundaries and
// vertices of each target region sectioned into pieces, the pieces of each
// plane connected and freed of gouges, appended to the plane's entry, and
// at the end of the block merged per plane; debug path files of the block.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "run/nskvn_run.h"
#include "scan/block_internal.h"
#include "scan/dbg_path_internal.h"
#include "scan/nsscn.h"
#include "scan/region_internal.h"
#include "scan/scan_arrays_internal.h"
#include "scan/section_internal.h"
#include "store/nsplb.h"

namespace {

const NSkvnfCalCnd* cal() { return NSkvnxPrmSet.calCndSP; }
bool infoMode() { return cal()->rgnInfSP != nullptr && cal()->rgnInfSP->ofsFlg == 1; }
bool cnsMarks() { return cal()->rgnInfSP != nullptr && cal()->rgnInfSP->cnsFlg != nullptr; }
double offsetR() { return cal()->toolRad + cal()->thick; }
bool smallTool() { return offsetR() < std::min(cal()->dist, cal()->tol); }

// "\n### NAME ERROR(sts): CALLEE() status = rc\n", recorded, sts returned.
int failCall(const char* name, int sts, const char* callee, int rc) {
  std::printf("\n### %s ERROR(%d): %s() status = %d\n", name, sts, callee, rc);
  return BdgFail(sts);
}

void setDbgPlane(int g, const NSscnfCtPln& pln, int scnDir) {
  if (NScmnxDbgPth == nullptr) return;
  NScmnxDbgPth->curNo = g;
  NScmnxDbgPth->curPos = pln.orgA[scnDir == 0 ? 1 : 0];
}

// The pieces of every plane of the block under a debug key.
void dbgPieces(std::int32_t key, int numCutPln, const NSscnfTpPlTbl& tbl) {
  int found = 0;
  NScmnfDbgPth* ent = nullptr;
  NScmnDbgPthFind(key, &found, &ent);
  if (found != 1) return;
  for (int d = 0; d < numCutPln; ++d)
    for (int i = 0; i < tbl.plnA[d].numItm; ++i)
      NScmnDbgPthPutTPlyL(ent, tbl.plnA[d].itmA[i].numPlyL, tbl.plnA[d].itmA[i].tPlyLSP);
}

// The region polylines of the planes of rangeA under a debug key.
void dbgRegion(std::int32_t key, const int rangeA[2], NSscnfRgPlTbl* rgPlTbl) {
  int found = 0;
  NScmnfDbgPth* ent = nullptr;
  NScmnDbgPthFind(key, &found, &ent);
  if (found != 1) return;
  for (int g = rangeA[0]; g <= rangeA[1]; ++g)
    if (rgPlTbl[g].numPly > 0) NScmnDbgPthPutSPlyL(ent, rgPlTbl[g].numPly, rgPlTbl[g].plyA);
}

// Frees the pieces left in a table after a failure, so nothing dangles.
void dropTable(int numCutPln, NSscnfTpPlTbl* tbl) {
  for (int d = 0; d < numCutPln; ++d) {
    NSscnfTpPlEnt& e = tbl->plnA[d];
    for (int i = 0; i < e.numItm; ++i) {
      NSscnfTPlyIdx& it = e.itmA[i];
      for (int k = 0; k < it.numPlyL; ++k)
        if (it.tPlyLSP[k].PNTP != nullptr) BmFreeArea(it.tPlyLSP[k].PNTP);
      if (it.tPlyLSP != nullptr) BmFreeArea(it.tPlyLSP);
    }
    if (e.itmA != nullptr) BmFreeArea(e.itmA);
    e = NSscnfTpPlEnt{0, 0, nullptr};
  }
}

// Restores the pass flag on every return of the negative-angle pass.
struct NegPass {
  NegPass() { NSscnxNegPass = 1; }
  ~NegPass() {
    NSscnxNegPass = 0;
    NSscnxNegSrfId = 0;
  }
};

NScmnfTarBnd* findBnd(const NSscnfTGrpInf* g, std::int32_t id) {
  for (int i = 0; i < g->numBnd; ++i)
    if (g->bndPA[i]->bndId == id) return g->bndPA[i];
  return nullptr;
}
NScmnfTarVtx* findVtx(const NSscnfTGrpInf* g, std::int32_t id) {
  for (int i = 0; i < g->numVtx; ++i)
    if (g->vtxPA[i]->vtxId == id) return g->vtxPA[i];
  return nullptr;
}

}  // namespace

int NSscnCreRgPl(int scnDir, const int* rangeA, int numCutPln, NSscnfCtPln* cutPlnA, NSscnfTGrpInf* grp,
                 NSscnfRgPlTbl* rgPlTbl) {
  BDG_TRACE(BDG_ID_NSscnCreRgPl, "NSscnCreRgPl");
  if (numCutPln < 1 || numCutPln > NSSCN_BLKPLN) return BdgFail(-1);
  NSscnfTpPlTbl tbl;
  std::memset(&tbl, 0, sizeof tbl);
  NSscnxNegPass = 0;
  const bool info = infoMode();
  const bool small = smallTool();
  const int revFlg = info ? 0 : grp->bakFlg;
  int sts = 0;
  for (int i = 0; i < grp->numSrf && sts == 0; ++i) {
    NScmnfTarSrf* s = grp->srfPA[i];
    if (s->vldFlg != 1 || (!info && s->fukkFlg == 1)) continue;
    if (NSscnCreTpSf(numCutPln, cutPlnA, s, revFlg, info && s->ofsdir == 1 ? 1 : 0, &tbl) != 0) sts = -1;
  }
  if (sts == 0) dbgPieces(765031, numCutPln, tbl);
  for (int i = 0; i < grp->numBnd && sts == 0; ++i) {
    NScmnfTarBnd* b = grp->bndPA[i];
    if (b->vldFlg != 1) continue;
    if (!info && (b->fukkFlg == 4 || b->fukkFlg == 5 || b->fukkFlg == 6)) continue;
    if (small && !cnsMarks() && !(b->outFlg == 1 && b->fukkFlg != 3)) continue;
    if (NSscnCreTpBd(numCutPln, cutPlnA, b, b->bndId, 0, revFlg, info && b->fukkFlg == 3 ? 1 : 0, &tbl) != 0)
      sts = -2;
  }
  if (sts == 0) dbgPieces(765032, numCutPln, tbl);
  for (int i = 0; i < grp->numVtx && sts == 0 && !small; ++i) {
    NScmnfTarVtx* v = grp->vtxPA[i];
    if (v->vldFlg != 1 || (!info && v->fukkFlg == 1)) continue;
    if (NSscnCreTpVx(numCutPln, cutPlnA, v, v->vtxId, 0, &tbl) != 0) sts = -3;
  }
  if (sts == 0) dbgPieces(765033, numCutPln, tbl);
  if (sts == 0 && NSscnCreRgnP(scnDir, rangeA, numCutPln, cutPlnA, &tbl, rgPlTbl) != 0) sts = -4;
  if (sts != 0) {
    dropTable(numCutPln, &tbl);
    return BdgFail(sts);
  }
  dbgRegion(765034, rangeA, rgPlTbl);
  return 0;
}

int NSscnCreRgPm(int scnDir, const int* rangeA, int numCutPln, NSscnfCtPln* cutPlnA, NSscnfTGrpInf* grp,
                 NSscnfRgPlTbl* rgPlTbl) {
  BDG_TRACE(BDG_ID_NSscnCreRgPm, "NSscnCreRgPm");
  if (numCutPln < 1 || numCutPln > NSSCN_BLKPLN) return BdgFail(-1);
  NegPass pass;
  const bool small = smallTool();
  const int revFlg = grp->bakFlg;
  NSscnfTpPlTbl tbl;
  for (int i = 0; i < grp->numSrf; ++i) {
    NScmnfTarSrf* s = grp->srfPA[i];
    if (s->vldFlg != 1 || s->fukkFlg != 1) continue;
    std::memset(&tbl, 0, sizeof tbl);
    NSscnxNegSrfId = s->srfId;
    if (bdg_trc.snapping()) BdgSnpLinF("HUKAKUMEN ID=%d", s->srfId);
    int sts = 0;
    std::int32_t* bnd = nullptr;
    std::int32_t* vtx = nullptr;
    int nb = 0, nv = 0;
    if (NSscnCreTpSf(numCutPln, cutPlnA, s, revFlg, 1, &tbl) != 0) sts = -1;
    if (sts == 0) {
      dbgPieces(765041, numCutPln, tbl);
      std::int32_t nlop = 0;
      std::int32_t* lop = nullptr;
      const int rc = NSapiInqFacLp(s->srfId, &nlop, &lop);
      if (rc != 0) {
        std::printf("\n### NSscnCreRgPm ERROR(%d): NSapiInqFacLp() status = \n", -2);
        sts = -2;
      } else {
        if (NSscnGetBdVx(nlop, lop, &nb, &bnd, &nv, &vtx) != 0) sts = -3;
        if (lop != nullptr) NSapiWkFree02(lop);
      }
    }
    if (small) nv = 0;
    for (int k = 0; k < nb && sts == 0; ++k) {
      NScmnfTarBnd* b = findBnd(grp, bnd[k]);
      if (b == nullptr) {
        sts = BdgFailLine("NSscnCreRgPm", -4, "Boundary Info fusei");
        break;
      }
      if (b->vldFlg != 1 || (small && !(b->outFlg == 1 && b->fukkFlg != 6))) continue;
      if (NSscnCreTpBd(numCutPln, cutPlnA, b, b->bndId, s->srfId, revFlg, 1, &tbl) != 0) sts = -5;
    }
    if (bnd != nullptr && BmFreeArea(bnd) != 0 && sts == 0) sts = BdgFailLine("NSscnCreRgPm", -6, "Memory Free");
    if (sts == 0) dbgPieces(765042, numCutPln, tbl);
    for (int k = 0; k < nv && sts == 0; ++k) {
      NScmnfTarVtx* v = findVtx(grp, vtx[k]);
      if (v == nullptr) {
        sts = BdgFailLine("NSscnCreRgPm", -7, "Vertex Info fusei");
        break;
      }
      if (NSscnCreTpVx(numCutPln, cutPlnA, v, v->vtxId, 0, &tbl) != 0) sts = -8;
    }
    if (vtx != nullptr && BmFreeArea(vtx) != 0 && sts == 0) sts = BdgFailLine("NSscnCreRgPm", -9, "Memory Free");
    if (sts == 0) dbgPieces(765043, numCutPln, tbl);
    if (sts == 0 && NSscnCreRgnP(scnDir, rangeA, numCutPln, cutPlnA, &tbl, rgPlTbl) != 0) sts = -10;
    if (sts != 0) {
      dropTable(numCutPln, &tbl);
      return BdgFail(sts);
    }
  }
  dbgRegion(765044, rangeA, rgPlTbl);
  return 0;
}

int NSscnCreRgnP(int scnDir, const int* rangeA, int numCutPln, NSscnfCtPln* cutPlnA, NSscnfTpPlTbl* tbl,
                 NSscnfRgPlTbl* rgPlTbl) {
  BDG_TRACE(BDG_ID_NSscnCreRgnP, "NSscnCreRgnP");
  const NSkvnfCalCnd* c = cal();
  const bool plyIo = c->plyIoFlg != 0;
  auto memFree = [](int sts) { return BdgFailLine("NSscnCreRgnP", sts, "Memory Free"); };
  for (int d = 0; d < numCutPln; ++d) {
    const int g = rangeA[0] + d;
    setDbgPlane(g, cutPlnA[d], scnDir);
    NSscnfTpPlEnt& ent = tbl->plnA[d];
    int n = 0;
    for (int i = 0; i < ent.numItm; ++i) n += ent.itmA[i].numPlyL;
    if (n == 0) {
      if (ent.itmA != nullptr && BmFreeArea(ent.itmA) != 0) return memFree(-3);
      ent = NSscnfTpPlEnt{0, 0, nullptr};
      continue;
    }
    auto* tmp = static_cast<NSscnfTmpPlyL*>(BmAllocAry(BDG_ID_NSscnCreRgnP, n, sizeof(NSscnfTmpPlyL)));
    if (tmp == nullptr) return BdgFailLine("NSscnCreRgnP", -1, "Memory Alloc");
    int m = 0;
    for (int i = 0; i < ent.numItm; ++i) {
      NSscnfTPlyIdx& it = ent.itmA[i];
      if (it.numPlyL > 0) std::memcpy(tmp + m, it.tPlyLSP, sizeof(NSscnfTmpPlyL) * static_cast<std::size_t>(it.numPlyL));
      m += it.numPlyL;
      if (it.tPlyLSP != nullptr && BmFreeArea(it.tPlyLSP) != 0) return memFree(-2);
      it = NSscnfTPlyIdx{0, nullptr};
    }
    if (BmFreeArea(ent.itmA) != 0) return memFree(-3);
    ent = NSscnfTpPlEnt{0, 0, nullptr};
    auto freeTmp = [&]() -> int {
      for (int i = 0; i < n; ++i)
        if (tmp[i].PNTP != nullptr && BmFreeArea(tmp[i].PNTP) != 0) return -5;
      return BmFreeArea(tmp) != 0 ? -6 : 0;
    };
    if (plyIo) {
      for (int i = 0; i < n; ++i) {
        if (tmp[i].PNTP != nullptr) continue;
        const int rc = NSplbIofTpGtA(&tmp[i]);
        if (rc != 0) {
          freeTmp();
          return failCall("NSscnCreRgnP", -14, "NSplbIofTpGtA", rc);
        }
      }
    }
    int ns = 0;
    NSscnfScnPlyL* sA = nullptr;
    const int rc = NSscnConTmpPl(scnDir != 0 ? 3 : 1, n, tmp, c, &ns, &sA);
    if (rc != 0) {
      freeTmp();
      for (int i = 0; i < ns; ++i) BmFreeArea(sA[i].PNTP);
      if (sA != nullptr) BmFreeArea(sA);
      return failCall("NSscnCreRgnP", -4, "NSscnConTmpPl", rc);
    }
    if (bdg_trc.snapping())
      for (int i = 0; i < ns; ++i) NScmnDbgPutPly2(sA[i].NPNT, sA[i].PNTP, d, 0);
    if (const int fr = freeTmp(); fr != 0) return memFree(fr);
    if (ns == 0) {
      if (sA != nullptr && BmFreeArea(sA) != 0) return memFree(-10);
      continue;
    }
    auto** kept = static_cast<NSscnfScnPlyL**>(BmAllocAry(BDG_ID_NSscnCreRgnP, ns, sizeof(NSscnfScnPlyL*)));
    if (kept == nullptr) return BdgFailLine("NSscnCreRgnP", -7, "Memory Alloc");
    int nk = 0;
    int sts = NSscnRmvGauP(&cutPlnA[d], ns, sA, &nk, kept);
    for (int i = 0; i < ns; ++i)
      if (sA[i].PNTP != nullptr && BmFreeArea(sA[i].PNTP) != 0 && sts == 0) sts = -9;
    if (BmFreeArea(sA) != 0 && sts == 0) sts = -10;
    if (sts == -9 || sts == -10) return memFree(sts);
    if (sts != 0) return BdgFail(-8);
    for (int i = 0; i < nk && plyIo; ++i) {
      const int pr = NSplbIofPlPtA(1, d + 1, 1, kept[i]);
      if (pr != 0) return failCall("NSscnCreRgnP", -15, "NSplbIofPlPtA", pr);
    }
    if (NSscnSetCpSp(nk, kept, g, rgPlTbl) != 0) return BdgFail(-11);
    for (int i = 0; i < nk; ++i)
      if (BmFreeArea(kept[i]) != 0) return memFree(-12);
    if (BmFreeArea(kept) != 0) return memFree(-13);
  }
  return 0;
}

int NSscnRmvGauP(NSscnfCtPln* cutPln, int numScnPly, NSscnfScnPlyL* scnPlyA, int* numGauPlyP,
                 NSscnfScnPlyL** gauPlyPA) {
  BDG_TRACE(BDG_ID_NSscnRmvGauP, "NSscnRmvGauP");
  const NSkvnfCalCnd* c = cal();
  *numGauPlyP = 0;
  if (c->edgInfSP != nullptr) {
    for (int i = 0; i < numScnPly; ++i)
      for (int j = 0; j < scnPlyA[i].NPNT && scnPlyA[i].PNTP != nullptr; ++j)
        if (scnPlyA[i].PNTP[j].shapetyp == 4) NSscnSetFigMark(&scnPlyA[i].PNTP[j]);
  }
  const bool small = offsetR() < c->tol;
  const int k = cutPln->nrmA[0] >= 1e-6 ? 1 : 0;
  // A copy of a polyline with its own points.
  auto keepCopy = [&](const NSscnfScnPlyL& s) -> int {
    NSscnfScnPlyL* r = nullptr;
    if (NSscnMmNSPlyL(1, &r) != 0) return BdgFailLine("NSscnRmvGauP", -2, "Memory Alloc");
    *r = s;
    r->PNTP = nullptr;
    if (s.NPNT > 0) {
      if (NSscnMemPLPnt(s.NPNT, &r->PNTP) != 0) {
        BmFreeArea(r);
        return BdgFailLine("NSscnRmvGauP", -3, "Memory Alloc");
      }
      std::memcpy(r->PNTP, s.PNTP, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(s.NPNT));
    }
    gauPlyPA[(*numGauPlyP)++] = r;
    return 0;
  };
  for (int i = 0; i < numScnPly; ++i) {
    NSscnfScnPlyL& s = scnPlyA[i];
    bool wall = small && s.NPNT >= 2;
    for (int j = 1; wall && j < s.NPNT; ++j)
      if (std::fabs(s.PNTP[j].cpntA[k] - s.PNTP[j - 1].cpntA[k]) > c->tol * 0.5) wall = false;
    if (wall) {
      if (const int r = keepCopy(s); r != 0) return r;
      continue;
    }
    NSscnfScnPlyL* out = nullptr;
    const int rc = NSscnMrgPlyIt(&s, cutPln, offsetR(), c, &out);
    if (rc < 0) return failCall("NSscnRmvGauP", -1, "NSscnMrgPlyIt", rc);
    if (rc != 0) {
      if (const int r = keepCopy(s); r != 0) return r;
    } else if (out != nullptr) {
      gauPlyPA[(*numGauPlyP)++] = out;
    }
  }
  if (bdg_trc.snapping())
    for (int i = 0; i < *numGauPlyP; ++i) NScmnDbgPutPly2(gauPlyPA[i]->NPNT, gauPlyPA[i]->PNTP, 0, 0);
  return 0;
}

int NSscnSetCpSp(int numScnPly, NSscnfScnPlyL** plyPA, int setNo, NSscnfRgPlTbl* rgPlTbl) {
  BDG_TRACE(BDG_ID_NSscnSetCpSp, "NSscnSetCpSp");
  NSscnfRgPlTbl& e = rgPlTbl[setNo];
  for (int i = 0; i < numScnPly; ++i) {
    if (e.plyA == nullptr) {
      e.plyA = static_cast<NSscnfScnPlyL*>(BmAllocAry(BDG_ID_NSscnSetCpSp, 100, sizeof(NSscnfScnPlyL)));
      if (e.plyA == nullptr) return BdgFailLine("NSscnSetCpSp", -1, "Memory Alloc");
      e.capacity = 100;
      e.numPly = 0;
    } else if (e.numPly >= e.capacity) {
      auto* a = static_cast<NSscnfScnPlyL*>(BmReallocAry(e.plyA, e.capacity + 100, sizeof(NSscnfScnPlyL)));
      if (a == nullptr) return BdgFailLine("NSscnSetCpSp", -2, "Memory Realloc");
      e.plyA = a;
      e.capacity += 100;
    }
    e.plyA[e.numPly++] = *plyPA[i];
  }
  return 0;
}

int NSscnMrgRgPl(const int* rangeA, NSscnfRgPlTbl* rgPlTbl) {
  BDG_TRACE(BDG_ID_NSscnMrgRgPl, "NSscnMrgRgPl");
  const NSkvnfCalCnd* c = cal();
  const int scnDir = NScmnxDbgPth != nullptr ? NScmnxDbgPth->curDir : 0;
  for (int g = rangeA[0]; g <= rangeA[1]; ++g) {
    NSscnfRgPlTbl& e = rgPlTbl[g];
    if (e.numPly <= 0) continue;
    if (c->plyIoFlg != 0) {
      for (int i = 0; i < e.numPly; ++i) {
        if (e.plyA[i].NPNT <= 0 || e.plyA[i].PNTP != nullptr) continue;
        const int rc = NSplbIofPlGtA(&e.plyA[i]);
        if (rc != 0) return failCall("NSscnMrgRgPl", -4, "NSplbIofPlGtA", rc);
      }
    }
    if (NScmnxDbgPth != nullptr) {
      NScmnxDbgPth->curNo = g;
      if (e.plyA[0].NPNT > 0) NScmnxDbgPth->curPos = e.plyA[0].PNTP[0].cpntA[scnDir == 1 ? 0 : 1];
    }
    int found = 0;
    NScmnfDbgPth* ent = nullptr;
    NScmnDbgPthFind(765121, &found, &ent);
    if (found == 1) NScmnDbgPthPutSPlyL(ent, e.numPly, e.plyA);
    int no = 0;
    NSscnfScnPlyL* out = nullptr;
    const int rc = NSscnMrgPlyVt(e.numPly, e.plyA, offsetR(), c, &no, &out);
    if (rc != 0) return failCall("NSscnMrgRgPl", -1, "NSscnMrgPlyVt", rc);
    NScmnDbgPthFind(765122, &found, &ent);
    if (found == 1 && no > 0) NScmnDbgPthPutSPlyL(ent, no, out);
    for (int i = 0; i < e.numPly; ++i)
      if (e.plyA[i].PNTP != nullptr && BmFreeArea(e.plyA[i].PNTP) != 0)
        return BdgFailLine("NSscnMrgRgPl", -2, "Memory Free");
    if (BmFreeArea(e.plyA) != 0) return BdgFailLine("NSscnMrgRgPl", -3, "Memory Free");
    e = NSscnfRgPlTbl{no, no, no > 0 ? out : nullptr};
    if (no == 0 && out != nullptr) BmFreeArea(out);
  }
  return 0;
}

int NSscnOutScPth(const int* rangeA, NSscnfRgPlTbl* rgPlTbl) {
  BDG_TRACE(BDG_ID_NSscnOutScPth, "NSscnOutScPth");
  struct Key {
    std::int32_t key;
    bool (*take)(const NSplbfPlyLPnt&);
  };
  static const Key keys[5] = {
      {744611, [](const NSplbfPlyLPnt& p) { return p.shapetyp != 4; }},
      {744612, [](const NSplbfPlyLPnt& p) { return p.tgtflg == 2 && p.shapetyp != 4; }},
      {744613, [](const NSplbfPlyLPnt& p) { return p.pnttyp == 1; }},
      {744614, [](const NSplbfPlyLPnt& p) { return p.pnttyp == 2; }},
      {744615, [](const NSplbfPlyLPnt& p) { return p.pnttyp == 3; }},
  };
  NScmnfDbgPth* ents[5] = {};
  bool any = false;
  for (int k = 0; k < 5; ++k) {
    int found = 0;
    NScmnDbgPthFind(keys[k].key, &found, &ents[k]);
    if (found != 1) ents[k] = nullptr;
    any = any || ents[k] != nullptr;
  }
  if (!any) return 0;
  for (int g = rangeA[0]; g <= rangeA[1]; ++g) {
    const NSscnfRgPlTbl& e = rgPlTbl[g];
    for (int i = 0; i < e.numPly; ++i) {
      const NSscnfScnPlyL& s = e.plyA[i];
      if (s.NPNT < 2 || s.PNTP == nullptr) continue;
      NSplbfPlyLPnt* m = nullptr;  // tool centres mapped back to the model
      const int tr = NScmnDbgPthTrn(s.NPNT, s.PNTP, &m);
      if (tr == -2) return 0;
      if (tr != 0) return BdgFailLine("NSscnOutScPth", -91, "Memory Alloc");
      for (int k = 0; k < 5; ++k) {
        if (ents[k] == nullptr) continue;
        auto* run = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSscnOutScPth, s.NPNT, sizeof(double[3])));
        if (run == nullptr) {
          BmFreeArea(m);
          return BdgFailLine("NSscnOutScPth", -91 - k, "Memory Alloc");
        }
        int n = 0;
        for (int j = 0; j <= s.NPNT; ++j) {
          if (j < s.NPNT && keys[k].take(s.PNTP[j])) {
            std::memcpy(run[n++], m[j].cpntA, sizeof run[0]);
            continue;
          }
          if (n >= 2) NScmnDbgPthAdd(ents[k], n, run);
          n = 0;
        }
        BmFreeArea(run);
      }
      BmFreeArea(m);
    }
  }
  return 0;
}
