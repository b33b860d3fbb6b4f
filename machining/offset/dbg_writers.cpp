// The module's debug path file writers: the points of a shape, the ranges of
// an uncut region, CL make lines, offset area data and CL. A file that cannot
// be written never stops the caller.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

std::int32_t NSkvnxWrkFileIDA[4] = {-1, -1, -1, -1};

namespace {

using Pnt = double[3];

constexpr int kMaxShpPnt = 50000;

// Makes the point buffer hold at least n points (user id uid). 0, -2 the
// first allocation failed, -3 growing failed.
int needPnts(int uid, int n, int* cap, Pnt** buf) {
  if (n <= *cap) return 0;
  const std::int32_t bytes = BmArySize(n, sizeof(Pnt));
  if (*buf == nullptr) {
    *buf = static_cast<Pnt*>(BmAllocArea(uid, bytes));
    if (*buf == nullptr) return -2;
  } else {
    auto* g = static_cast<Pnt*>(BmReallocArea(*buf, bytes));
    if (g == nullptr) return -3;
    *buf = g;
  }
  *cap = n;
  return 0;
}

// The point line of one CL make line: every point (mode not 0) or the runs
// of its flagged points (mode 0), each run of two points or more one path.
int kvnPDFSub01(NSkvnfCmnFL* file, int mode, NSkvnfCutPos* line, int* cap, Pnt** buf) {
  BDG_TRACE(BDG_ID_kvnPDFSub01, "kvnPDFSub01");
  if (file == nullptr || line == nullptr) return -1;
  NSkvnfPntsLin* pl = line->pntsLinSP;
  if (pl == nullptr) return 1;
  int next = 0;
  if (NSkvnRedPntLN(line->id, NSkvnxWrkFileIDA[0], line->fp, pl, &next) < 0) return -4;
  const int n = pl->numPnt;
  int st = 0;
  auto put = [&](int s, int e) {
    if (e - s + 1 < 2 || pl->pntsSP == nullptr) return 0;
    const int r = needPnts(BDG_ID_kvnPDFSub01, e - s + 1, cap, buf);
    if (r != 0) return r;
    std::memcpy(*buf, pl->pntsSP + s, static_cast<std::size_t>(e - s + 1) * sizeof(Pnt));
    (void)NSkvnPutCmnFL(file, e - s + 1, *buf);
    return 0;
  };
  if (mode != 0 || pl->flgP == nullptr) {
    st = put(0, n - 1);
  } else {
    const std::int32_t* f = pl->flgP;
    int pos = line->type == 5 ? 1 : 0;
    while (st == 0) {
      int s = -1;
      for (int i = pos; i < n - 1 && s < 0; ++i) {
        if (f[i] == 1) s = i;
        else if (f[i + 1] == 1) s = i + 1;
      }
      if (s < 0) break;
      int e = -1;
      for (int i = s + 1; i < n - 1 && e < 0; ++i) {
        if (f[i] == 0) e = i;
      }
      if (e < 0) {
        if (f[n - 1] != 1) break;
        e = n - 1;
      }
      st = put(s, e);
      if (e >= n - 1) break;
      pos = e + 1;
    }
  }
  mch::ClearPntsLin(pl);
  return st;
}

int kvnPDFSub00(NSkvnfCmnFL* file, int mode, int numLine, NSkvnfCutPos* lines) {
  BDG_TRACE(BDG_ID_kvnPDFSub00, "kvnPDFSub00");
  if (file == nullptr || lines == nullptr) return -1;
  int cap = 0;
  Pnt* buf = nullptr;
  int st = 0;
  for (int i = 0; i < numLine && st == 0; ++i) {
    if (kvnPDFSub01(file, mode, &lines[i], &cap, &buf) < 0) st = -3;
  }
  if (buf != nullptr) BmFreeArea(buf);
  return st;
}

// The point lines of the (at most four) area lines of offset area data.
int kvnPDFSub02(NSkvnfCmnFL* file, int, NSkvnfOffAreaDat* dat) {
  BDG_TRACE(BDG_ID_kvnPDFSub02, "kvnPDFSub02");
  if (file == nullptr || dat == nullptr) return -1;
  NSkvnfUnCutRng* slot[4] = {dat->basLinSP, dat->astLinSP, dat->arAstLinSA[0], dat->arAstLinSA[1]};
  for (int i = 0; i < dat->numLine && i < 4; ++i) {
    const NSkvnfUnCutRng* l = slot[i];
    for (int k = 0; l != nullptr && l->linDatSP != nullptr && k < l->numLinDat; ++k) {
      const NSkvnfPntsLin* pl = &l->linDatSP[k];
      if (pl->pntsSP != nullptr) (void)NSkvnPutCmnFL(file, pl->numPnt, pl->pntsSP);
    }
  }
  return 0;
}

// The tool centres of every CL of type 7 in the CL info list.
int kvnPDFSub03(NSkvnfCmnFL* file, NSplbfPthPts* pth, NSkvnfCLInfHed* clinf) {
  BDG_TRACE(BDG_ID_kvnPDFSub03, "kvnPDFSub03");
  if (file == nullptr || (pth == nullptr && clinf == nullptr)) return -1;
  if (clinf == nullptr || clinf->clInfA == nullptr) return 0;
  int cap = 0;
  Pnt* buf = nullptr;
  int st = 0;
  for (int i = 0; i < clinf->numCL && st == 0; ++i) {
    const NSkvnfCLInf* e = &clinf->clInfA[i];
    const NSplbfEltPPts* p = e->clPtrSP;
    if (e->clType != 7 || p == nullptr || p->pntsSP == nullptr || p->numPnt < 1) continue;
    st = needPnts(BDG_ID_kvnPDFSub03, p->numPnt, &cap, &buf);
    if (st != 0) break;
    for (int k = 0; k < p->numPnt; ++k) std::memcpy(buf[k], p->pntsSP[k].cpntA, sizeof(Pnt));
    (void)NSkvnPutCmnFL(file, p->numPnt, buf);
  }
  if (buf != nullptr) BmFreeArea(buf);
  return st;
}

// The ranges of one scan path, each (but a deleted one) from its clipped
// start to its clipped end.
int kvnPutStrSRG(NSkvnfCmnFL* file, NSkvnfUnCutRng* scn) {
  BDG_TRACE(BDG_ID_kvnPutStrSRG, "kvnPutStrSRG");
  if (scn == nullptr) {
    std::printf("\n[kvnPutStrSRG ERROR] Input Parameter\n");
    return -1;
  }
  if (bdg_trc.snapping()) {
    NSkvnDspScnIf(scn->scnInf);
    BdgSnpLinF("有効領域数   : %d [ データ : " BDG_ADR " ]", scn->numRng, BdgAdr(scn->rngSP));
    BdgSnpLinF("Scan経路データ : " BDG_ADR, BdgAdr(scn->scnLinSP));
  }
  if (scn->rngSP == nullptr) return 0;
  if (scn->numRng < 1) return 999;
  auto* lins = static_cast<NSkvnfPntsLin*>(
      BmCAllocAry(BDG_ID_kvnPutStrSRG, scn->numRng, sizeof(NSkvnfPntsLin)));
  if (lins == nullptr) {
    std::printf("\n[kvnPutStrSRG ERROR] in BmAllocArea(): %d\n", BmStatus);
    return -3;
  }
  int res = 0;
  for (int i = 0; i < scn->numRng; ++i) {
    if (scn->rngSP[i].type == NSkvncRngDel) continue;
    double par[2];
    res = NSkvnGetClpPT(8, scn, i, -1, &lins[i].numPnt, &lins[i].pntsSP, par);
    if (res < 0) {
      std::printf("\n[kvnPutStrSRG ERROR] in NSkvnGetScnPT: %d\n", res);
      res = -2;
      break;
    }
    if (res != 1) {
      BdgSnpLinF("第(%3d)番目の有効領域点列", i);
      if (lins[i].numPnt != 1) (void)NSkvnPutCmnFL(file, lins[i].numPnt, lins[i].pntsSP);
    }
  }
  for (int i = 0; i < scn->numRng; ++i) {
    if (lins[i].pntsSP != nullptr) BmFreeArea(lins[i].pntsSP);
  }
  BmFreeArea(lins);
  return res;
}

}  // namespace

int NSkvnPutPntFL(NSkvnfShpAr* shp, int kind, const char* filNam) {
  BDG_TRACE(BDG_ID_NSkvnPutPntFL, "NSkvnPutPntFL");
  if (shp == nullptr) return -1;
  NSkvnfCmnFL f;
  if (NSkvnOpnCmnFL(&f, filNam, NSkvnxOffRad) != 0) return -1;
  auto* buf = static_cast<Pnt*>(BmAllocAry(BDG_ID_NSkvnPutPntFL, kMaxShpPnt, sizeof(Pnt)));
  if (buf == nullptr) {
    (void)NSkvnClsCmnFL(&f);
    return -1;
  }
  int n = 0, res = 0, j = 0;
  for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && j < shp->numpnt;
       p = kind < 10 ? p->nxtSP : p->nxvSP, ++j) {
    if (p->pF == 0 || (kind == 11 && p->tF == 0)) continue;
    if (n == kMaxShpPnt) {
      res = -1;  // a point beyond the buffer: the shape is cut
      break;
    }
    std::memcpy(buf[n++], kind == 0 ? p->pnt : p->ofp, sizeof(Pnt));
  }
  (void)NSkvnPutCmnFL(&f, n, buf);
  (void)NSkvnClsCmnFL(&f);
  BmFreeArea(buf);
  return res;
}

int NSkvnPutUcrFL(NSkvnfCmnFL* file, NSkvnfUnCutRegion* ucr) {
  BDG_TRACE(BDG_ID_NSkvnPutUcrFL, "NSkvnPutUcrFL");
  if (ucr == nullptr) {
    std::printf("\n[NSkvnPutUcrFL ERROR] Input Parameter\n");
    return -1;
  }
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpLin("*** 削り残し領域のダンプ **************************");
    BdgSnpLin("[削り残し領域ヘッダ部(NSkvnfUnCutRegion)]");
    BdgSnpLinF("   識別子(領域番号)       : %d", ucr->id);
    BdgSnpLinF("   削り残し領域のレベル     : %d", ucr->level);
    BdgSnpLinF("   領域内のx-Scan経路範囲 : %4d本 [ %4d ～ %4d ]", ucr->numScnX, ucr->xScnNoA[0],
               ucr->xScnNoA[1]);
    BdgSnpLinF("   領域内のy-Scan経路範囲 : %4d本 [ %4d ～ %4d ]", ucr->numScnY, ucr->yScnNoA[0],
               ucr->yScnNoA[1]);
    BdgSnpLinF("   領域内のScan経路データ   : x = " BDG_ADR " / y = " BDG_ADR,
               BdgAdr(ucr->xScnSP), BdgAdr(ucr->yScnSP));
    BdgSnpLinF("   pre/nxtポインタ           : " BDG_ADR " / " BDG_ADR, BdgAdr(ucr->preSP),
               BdgAdr(ucr->nxtSP));
    BdgSnpLin("\n[削り残し領域内のScan経路データ部(NSkvnfUnCutRng)]");
  }
  int res = 0;
  for (int d = 0; d < 2; ++d) {
    NSkvnfUnCutRng* arr = d == 0 ? ucr->xScnSP : ucr->yScnSP;
    const int n = d == 0 ? ucr->numScnX : ucr->numScnY;
    for (int j = 0; arr != nullptr && j < n; ++j) {
      if (snap) BdgSnpLinF("===== %c方向(%4d)番目のScan経路情報 ==========", d == 0 ? 'x' : 'y', j);
      res = kvnPutStrSRG(file, &arr[j]);
      if (snap) BdgSnpLin("");
    }
  }
  if (snap) BdgSnpLin("... NSkvnPutUcrFL End");
  return res;
}

int NSkvnDmpUcrFL(int, NSkvnfUnCutRegion* ucr, const char* name) {
  BDG_TRACE(BDG_ID_NSkvnDmpUcrFL, "NSkvnDmpUcrFL");
  if (ucr == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", "NSkvnDmpUcrFL");
    return -1;
  }
  NSkvnfCmnFL f;
  if (NSkvnOpnCmnFL(&f, name, NSkvnxOffRad) != 0) return 0;
  (void)NSkvnPutUcrFL(&f, ucr);
  (void)NSkvnClsCmnFL(&f);
  return 0;
}

int NSkvnPutDbgFL(const char* name, int mode, int numLine, NSkvnfCutPos* lines,
                  NSkvnfOffAreaDat* offdat, NSplbfPthPts* pth, NSkvnfCLInfHed* clinf) {
  BDG_TRACE(BDG_ID_NSkvnPutDbgFL, "NSkvnPutDbgFL");
  const char* me = "NSkvnPutDbgFL";
  if (name == nullptr || (lines == nullptr && offdat == nullptr && pth == nullptr &&
                          clinf == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  NSkvnfCmnFL f;
  if (NSkvnOpnCmnFL(&f, name, NSkvnxOffRad) != 0) return 0;
  int st = 0;
  if (lines != nullptr) {
    const int r = kvnPDFSub00(&f, mode, numLine, lines);
    if (r != 0) std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnPDFSub00", r), st = -4;
  } else if (offdat != nullptr) {
    const int r = kvnPDFSub02(&f, mode, offdat);
    if (r != 0) std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnPDFSub02", r), st = -5;
  } else {
    const int r = kvnPDFSub03(&f, pth, clinf);
    if (r != 0) std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnPDFSub03", r), st = -6;
  }
  // The file is closed whatever was written.
  (void)NSkvnClsCmnFL(&f);
  return st;
}

int NSkvnPutScnCL() {
  BDG_TRACE(BDG_ID_NSkvnPutScnCL, "NSkvnPutScnCL");
  int cap = 0;
  Pnt* buf = nullptr;
  if (needPnts(BDG_ID_NSkvnPutScnCL, 1000, &cap, &buf) != 0) return -1;
  NSkvnfCmnFL f;
  if (NSkvnOpnCmnFL(&f, NSkvnxDbg.flNam, NSkvnxOffRad) != 0) {
    BmFreeArea(buf);
    return -1;
  }
  const bool plyIo = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
  // A failure closes the file as written so far and gives the storage back.
  auto end = [&](int st) {
    (void)NSkvnClsCmnFL(&f);
    BmFreeArea(buf);
    return st;
  };
  for (int d = 0; d < 2; ++d) {
    const NSscnfScnSet* set = NSkvnxScnSetA[d];
    for (int i = 0; set != nullptr && set->scnLinA != nullptr && i < set->numScnLin; ++i) {
      const NSscnfScnLin& lin = set->scnLinA[i];
      for (int j = 0; lin.plyA != nullptr && j < lin.numPly; ++j) {
        NSscnfScnPlyL& ply = lin.plyA[j];
        if (ply.NPNT < 1) continue;
        if (ply.PNTP == nullptr) {
          const int st = NSplbIofPlGtA(&ply);
          if (st != 0) {
            std::printf("\n### NSkvnPutScnCL ERROR(%d): NSplbIofPlGtA, status = %d\n", -2, st);
            BdgErrSts(-2);
            return end(-2);
          }
        }
        if (ply.NPNT > cap) {
          if (bdg_trc.snapping()) BdgSnpLinF("alloc point count = %d", ply.NPNT);
          if (needPnts(BDG_ID_NSkvnPutScnCL, ply.NPNT, &cap, &buf) != 0) return end(-1);
        }
        for (int k = 0; k < ply.NPNT; ++k) std::memcpy(buf[k], ply.PNTP[k].cpntA, sizeof(Pnt));
        if (ply.NPNT >= 2) (void)NSkvnPutCmnFL(&f, ply.NPNT, buf);
        // Only arrays that the store holds go back, so nothing is lost.
        if (plyIo && ply.adr.typno > 0) {
          if (BmFreeArea(ply.PNTP) != 0) {
            std::printf("\n### NSkvnPutScnCL ERROR(%d): Memory Free\n", -3);
            return end(-3);
          }
          ply.PNTP = nullptr;
        }
      }
    }
  }
  return end(0);
}
