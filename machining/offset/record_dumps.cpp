// Snap dumps of the machining records: uncut regions with their scan path
// data and ranges, offset area data, point lines, divided points, element
// paths, polyline points and the CL records. Every line goes to the snap
// output only while the calling function is traced; pointers print in the
// system's address form.
#include <cstdio>

#include "base/bdg.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offsetedit/nskvn_oae.h"

namespace {

#define L(...) BdgSnpLinF(__VA_ARGS__)

}  // namespace

void NSkvnFmtVct3D(const char* label, int width, const double* xyz, char* out, int size) {
  if (label != nullptr)
    std::snprintf(out, static_cast<std::size_t>(size), "%*c %s %lf, %lf, %lf", width, ' ', label,
                  xyz[0], xyz[1], xyz[2]);
  else
    std::snprintf(out, static_cast<std::size_t>(size), "%*c %lf, %lf, %lf", width, ' ', xyz[0],
                  xyz[1], xyz[2]);
}

int NSkvnDspScnIf(NSkvnfScnInf inf) {
  L("< Scan経路基本情報 >");
  L("   経路番号: %d / Scan方向: %d / 経路位置: %lf / 複数: %d", inf.pthNo, inf.scnDir, inf.pthPos,
    inf.mltFlg);
  return 0;
}

int NSkvnDspPntLN(const char* name, const char* msg, int indent, const NSkvnfPntsLin* line) {
  int w = 3 * indent;
  BdgSnpTitle(name, msg);
  if (line == nullptr) {
    L("Given snpDatSP == NULL ");
    return -1;
  }
  L("%*c numPnt = %d", w, ' ', line->numPnt);
  for (int i = 0; i < line->numPnt; ++i) {
    bool f = line->flgP != nullptr, n = line->iDatP != nullptr, d = line->dDatP != nullptr;
    if (f && n && d)
      L("%*c flgP[%3d] = %d / iDatP[%3d] = %d / dDatP[%3d] = %lf", w, ' ', i, line->flgP[i], i,
        line->iDatP[i], i, line->dDatP[i]);
    else if (f && n)
      L("%*c flgP[%3d] = %d / iDatP[%3d] = %d", w, ' ', i, line->flgP[i], i, line->iDatP[i]);
    else if (f && d)
      L("%*c flgP[%3d] = %d / dDatP[%3d] = %lf", w, ' ', i, line->flgP[i], i, line->dDatP[i]);
    else if (n && d)
      L("%*c iDatP[%3d] = %d / dDatP[%3d] = %lf", w, ' ', i, line->iDatP[i], i, line->dDatP[i]);
    else if (n)
      L("%*c iDatP[%3d] = %d", w, ' ', i, line->iDatP[i]);
    else if (d)
      L("%*c dDatP[%3d] = %lf", w, ' ', i, line->dDatP[i]);
  }
  if (line->pntsSP != nullptr) {
    for (int i = 0; i < line->numPnt; ++i) {
      char lab[40];
      char buf[256];
      std::snprintf(lab, sizeof lab, "snpDatSP->pntsSP[%3d] = ", i);
      NSkvnFmtVct3D(lab, w, line->pntsSP[i], buf, sizeof buf);
      BdgSnpLin(buf);
    }
  }
  return 0;
}

int NSkvnDspRngDt(int mode, int, int count, const NSkvnfScnRng* rng) {
  if (rng == nullptr) return -1;
  int st = 0;
  for (int i = 0; i < count; ++i) {
    const NSkvnfScnRng* r = &rng[i];
    if (r->type == NSkvncRngDel)
      L("\n--- (%3d)番目の領域 [ タイプ: %d(div: %d, clip: %d, numCut: %d, del) ] ---", i, r->type,
        r->div, r->clip, r->numCut);
    else
      L("\n--- (%3d)番目の領域 [ タイプ: %d(div: %d, clip: %d, numCut: %d) ] ---", i, r->type,
        r->div, r->clip, r->numCut);
    L("   範囲のMin  : %lf,%lf,%lf", r->boxA[0], r->boxA[1], r->boxA[2]);
    L("   範囲のMax  : %lf,%lf,%lf", r->boxA[3], r->boxA[4], r->boxA[5]);
    if (mode != 1) {
      L("\n--- 切り取り前 ----------------------------------------");
      L("範囲の始点情報");
      NSkvnDspCLPtInf(&r->rngStS);
      L("範囲の終点情報");
      st = NSkvnDspCLPtInf(&r->rngEdS);
    }
    if (mode != 0) {
      L("\n--- 切り取り後 ----------------------------------------");
      L("範囲の始点情報");
      NSkvnDspCLPtInf(&r->clpStS);
      L("範囲の終点情報");
      st = NSkvnDspCLPtInf(&r->clpEdS);
    }
  }
  return st;
}

int NSkvnDspScnRg(int tag, const NSkvnfUnCutRng* scn) {
  if (scn == nullptr) return -1;
  int st = NSkvnDspScnIf(scn->scnInf);
  L("有効領域数   : %d [ データ : " BDG_ADR " ]", scn->numRng, BdgAdr(scn->rngSP));
  L("Scan経路データ : " BDG_ADR, BdgAdr(scn->scnLinSP));
  if (scn->rngSP == nullptr) return st;
  st = NSkvnDspRngDt(2, tag, scn->numRng, scn->rngSP);
  for (int i = 0; scn->linDatSP != nullptr && i < scn->numLinDat; ++i)
    st = NSkvnDspPntLN(nullptr, "linDatSP = ", 0, &scn->linDatSP[i]);
  return st;
}

int NSkvnDspStr00(const NSkvnfUnCutRegion* ucr) {
  if (ucr == nullptr) return -1;
  L("*** 削り残し領域のダンプ **************************");
  L("[削り残し領域ヘッダ部(NSkvnfUnCutRegion)]");
  L("   識別子(領域番号)       : %d", ucr->id);
  L("   削り残し領域のレベル     : %d", ucr->level);
  L("   領域内のx-Scan経路範囲 : %4d本 [ %4d ～ %4d ]", ucr->numScnX, ucr->xScnNoA[0],
    ucr->xScnNoA[1]);
  L("   領域内のy-Scan経路範囲 : %4d本 [ %4d ～ %4d ]", ucr->numScnY, ucr->yScnNoA[0],
    ucr->yScnNoA[1]);
  L("   領域内のScan経路データ   : x = " BDG_ADR " / y = " BDG_ADR, BdgAdr(ucr->xScnSP),
    BdgAdr(ucr->yScnSP));
  L("   pre/nxtポインタ           : " BDG_ADR " / " BDG_ADR, BdgAdr(ucr->preSP), BdgAdr(ucr->nxtSP));
  L("\n[削り残し領域内のScan経路データ部(NSkvnfUnCutRng)]");
  int st = 0;
  for (int d = 0; d < 2; ++d) {
    const NSkvnfUnCutRng* arr = d == 0 ? ucr->xScnSP : ucr->yScnSP;
    int n = d == 0 ? ucr->numScnX : ucr->numScnY;
    for (int j = 0; arr != nullptr && j < n; ++j) {
      L("===== %c方向(%4d)番目のScan経路情報 ==========", d == 0 ? 'x' : 'y', j);
      st = NSkvnDspScnRg(0, &arr[j]);
      L("%s", "");
    }
  }
  L("... NSkvnDspStr00 End");
  return st;
}

int NSkvnDspStr09(const NSkvnfOffAreaDat* dat) {
  if (dat == nullptr) return -1;
  L("*** オフセット領域のダンプ **************************");
  L("[オフセット領域ヘッダ部(NSkvnfOffAreaDat)]");
  L("   加工領域タイプ : %d", dat->arType);
  L("   領域線数     : %d", dat->numLine);
  L("\n=== 領域線データのダンプ ==========================");
  const char* heads[4] = {">>>基準線ポインタ       : " BDG_ADR, "\n>>>補助線ポインタ       : " BDG_ADR,
                          "\n>>>領域補助線1ポインタ  : " BDG_ADR,
                          "\n>>>領域補助線2ポインタ  : " BDG_ADR};
  const NSkvnfUnCutRng* lines[4] = {dat->basLinSP, dat->astLinSP, dat->arAstLinSA[0],
                                    dat->arAstLinSA[1]};
  int st = 0;
  for (int i = 0; i < 4; ++i) {
    BdgSnpLinF(heads[i], BdgAdr(lines[i]));
    if (lines[i] != nullptr) st = NSkvnDspScnRg(0, lines[i]);
  }
  L("... NSkvnDspStr09 End");
  return st;
}

int NSkvnDspDivPT(const char* name, const char* msg, int indent, int count,
                  const NSkvnfDivPnt* pnt) {
  BdgSnpTitle(name, msg);
  if (pnt == nullptr) {
    L("Given snpDatSP == NULL ");
    return -1;
  }
  int w = 3 * indent;
  int w2 = w + 3;
  for (int i = 0; i < count; ++i) {
    const NSkvnfDivPnt* p = &pnt[i];
    L("%*c (%3d)th Point = ", w, ' ', i);
    L("%*c id = %d / crvID = %d ( refCrv = %d ), useFlg = %d", w2, ' ', p->id, p->crvID, p->refCrv,
      p->useFlg);
    L("%*c tPar = %lf, uvParA[] = %lf, %lf", w2, ' ', p->tPar, p->uvParA[0], p->uvParA[1]);
    char buf[256];
    NSkvnFmtVct3D("pntS     = ", w2, p->pntS, buf, sizeof buf);
    BdgSnpLin(buf);
    NSkvnFmtVct3D("nrmVctS  = ", w2, p->nrmVctS, buf, sizeof buf);
    BdgSnpLin(buf);
    NSkvnFmtVct3D("tngVctS  = ", w2, p->tngVctS, buf, sizeof buf);
    BdgSnpLin(buf);
  }
  return 0;
}

int NSkvnDspEltPP(const NSplbfEltPPts* e) {
  if (e == nullptr) return -1;
  L("*** 工具経路のダンプ [ NSplbfEltPPts型 ] *****************");
  L("[折れ線id情報]");
  L("   タイプ番号: %d, グループ内相対アドレス: %d", e->iofAdr.typno, e->reladr);
  L("[経路情報]");
  L("   点数    : %d, 点列方向: %d, 経路タイプ: %d", e->numPnt, e->pntdir, e->pthtyp);
  L("   動作タイプ: %d, 接触フラグ: %d, 開閉フラグ: %d, 島池フラグ: %d", e->movtyp, e->cntflg,
    e->opnflg, e->islflg);
  L("   Min       = %lf,%lf,%lf", e->boxAA[0][0], e->boxAA[1][0], e->boxAA[2][0]);
  L("   Max       = %lf,%lf,%lf", e->boxAA[0][1], e->boxAA[1][1], e->boxAA[2][1]);
  L("[経路点列]");
  for (int i = 0; e->pntsSP != nullptr && i < e->numPnt; ++i) {
    const double* c = e->pntsSP[i].cpntA;
    L("   (%3d): %lf,%lf,%lf (cutflg = %d)", i, c[0], c[1], c[2], e->pntsSP[i].cutflg);
  }
  BdgSnpLin("<Quendar>$$%% PLY START");
  for (int i = 0; e->pntsSP != nullptr && i < e->numPnt; ++i) {
    const double* c = e->pntsSP[i].cpntA;
    L("<Quendar>C %lf,%lf,%lf", c[0], c[1], c[2]);
  }
  BdgSnpLin("<Quendar>$$%% PLY END");
  return 0;
}

int NSkvnDspPlyLP(int count, const NSplbfPlyLPnt* pnt) {
  if (count <= 0 || pnt == nullptr) return -1;
  L("*** 工具経路点列のダンプ [ NSplbfPlyLPnt型 ] *****************");
  L("   点数      : %d\n", count);
  for (int i = 0; i < count; ++i) {
    const NSplbfPlyLPnt* p = &pnt[i];
    L("(%3d)番目の工具経路点情報", i);
    L("   図形id                 : %d", p->figId);
    L("   形状区分               : %d", p->shapetyp);
    L("   凹凸フラグ               : %d", p->ccvflg);
    L("   負角フラグ               : %d", p->negflg);
    L("   フラットフラグ               : %d", p->fltflg);
    L("   不正区間フラグ           : %d", p->invflg);
    L("   図形区分               : %d", p->figtyp);
    L("   円弧の回転方向         : %d", p->arcdir);
    L("   動作タイプ               : %d", p->movtyp);
    L("   z値変更フラグ            : %d", p->zchgflg);
    L("   z値変更フラグ(ローカル)      : %d", p->zchglflg);
    L("   折れ線演算用2次元座標値: %lf,%lf", p->xyA[0], p->xyA[1]);
    L("   工具中心x座標値        : %lf,%lf,%lf", p->cpntA[0], p->cpntA[1], p->cpntA[2]);
    L("   接触点z座標値          : %lf,%lf,%lf", p->tpntA[0], p->tpntA[1], p->tpntA[2]);
  }
  BdgSnpLin("<Quendar>$$%% PLY START");
  for (int i = 0; i < count; ++i)
    L("<Quendar>C %lf %lf %lf", pnt[i].cpntA[0], pnt[i].cpntA[1], pnt[i].cpntA[2]);
  BdgSnpLin("<Quendar>$$%% PLY END");
  return 0;
}

int NSkvnDspCLInf(const NSkvnfCLInfHed* hed) {
  if (hed == nullptr) return -1;
  L("*** 工具経路の基本情報のダンプ **************************");
  L("   CL本数      : %d", hed->numCL);
  L("   メモリ確保サイズ : %d [ " BDG_ADR " ]\n", hed->maxCL, BdgAdr(hed->clInfA));
  L("             No    Id   Lvl  preId  parentP  divFlg  clType  clGrp  grpId basGrpNo argGrpNo "
    "clPtrSP");
  for (int i = 0; hed->clInfA != nullptr && i < hed->numCL; ++i) {
    const NSkvnfCLInf* c = &hed->clInfA[i];
    const char* half =
        (c->clPtrSP != nullptr && c->clPtrSP->reladr == -40) ? "(Half)" : "";
    if (c->parentP == nullptr) {
      L("(%3d):-%1d-  %4d   %3d   %3d    %3d        0      %2d      %2d  %5d  %5d  %5d  %5d  " BDG_ADR
        "%s",
        i, c->mark, c->No, c->Id, c->Lvl, c->preId, c->divFlg, c->clType, c->clGrp, c->grpId,
        c->basGrpNo, c->argGrpNo, BdgAdr(c->clPtrSP), half);
    } else {
      int n = c->parentP[0];
      L("(%3d):-%1d-  %4d   %3d   %3d    %3d      %3d      %2d      %2d    %5d  %5d  %5d  %5d  " BDG_ADR
        "%s",
        i, c->mark, c->No, c->Id, c->Lvl, c->preId, n, c->divFlg, c->clType, c->clGrp,
        c->grpId, c->basGrpNo, c->argGrpNo, BdgAdr(c->clPtrSP), half);
      char lab[40];
      std::snprintf(lab, sizeof lab, "parentP[0] = %d", n);
      Bdgsnp(lab, "%3d", &c->parentP[1], n, 15);
    }
  }
  return 0;
}

int NSkvnDspCLPnt(const NSkvnfCLPoint* p) {
  if (p == nullptr) return -1;
  L("=== 工具経路点のダンプ ==========================");
  L("工具経路点番号 : %d [ nxt/preポインタ: " BDG_ADR " / " BDG_ADR " ]", p->no, BdgAdr(p->nxtSP),
    BdgAdr(p->preSP));
  NSkvnDspScnIf(p->scnInfS);
  if (p->clptS.koshi != 0) NSkvnDspScnIf(p->scnInf2S);
  L("区画情報");
  for (const NSkvnfScnInf& m : p->meshA) NSkvnDspScnIf(m);
  L("工具経路点情報");
  return NSkvnDspCLPtInf(&p->clptS);
}

int NSkvnDspCLDat(const NSkvnfCLData* dat) {
  if (dat == nullptr) return -1;
  L("*** 工具経路のダンプ **************************");
  int st = 0;
  for (const NSkvnfCLData* d = dat; d != nullptr; d = d->nxtSP) {
    L("[工具経路のヘッダ部(NSkvnfCLData)]");
    L("   工具経路番号           : %d", d->clno);
    L("   工具経路内の点列数     : %d", d->numclp);
    L("   経路内のx-Scan経路範囲 : %4d ～ %4d", d->xScnA[0], d->xScnA[1]);
    L("   経路内のy-Scan経路範囲 : %4d ～ %4d", d->yScnA[0], d->yScnA[1]);
    L("   経路の(x,y,z)範囲 (Min): %15.10lf, %15.10lf, %15.10lf", d->minA[0], d->minA[1], d->minA[2]);
    L("   経路の(x,y,z)範囲 (Max): %15.10lf, %15.10lf, %15.10lf", d->maxA[0], d->maxA[1], d->maxA[2]);
    L("   工具経路データ           : " BDG_ADR, BdgAdr(d->clPntSP));
    L("   工具経路のnxt/preポインタ : " BDG_ADR " / " BDG_ADR, BdgAdr(d->nxtSP), BdgAdr(d->preSP));
    if (d->clPntSP != nullptr) {
      L("工具経路の点列のダンプ");
      for (const NSkvnfCLPoint* p = d->clPntSP; p != nullptr; p = p->nxtSP) st = NSkvnDspCLPnt(p);
    }
  }
  return st;
}
