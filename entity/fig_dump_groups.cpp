// Entity dumps of the sets, groups, the target shape reference and the
// topology records.
#include <cstdio>

#include "entity/atr_internal.h"
#include "entity/fig_dump_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"

namespace {

// One line per id: the format takes the position from 1 and the id.
void IdLines(const char* fmt, const std::int32_t* ids, std::int32_t n) {
  for (std::int32_t i = 0; ids != nullptr && i < n; ++i) NSfigDmpPut(fmt, i + 1, ids[i]);
}

// Head of the surface groups 1410, 1510 and 1610.
void SrfGroup(const char* title, const NSatrGrp* r) {
  NSfigDmpTyp(title, "    type = %d", r->type);
  NSfigDmpPut("/*  集合面の数 */");
  NSfigDmpPut("    numsrf = %d", r->numsrf);
  NSfigDmpPut("/*  集合面ＩＤ列  */");
  IdLines("   %d番目の集合面ＩＤ = %d", r->idP, r->numsrf);
}

}  // namespace

int NSfigDmpCrvSt(const char* title, const NSatrCrvSet* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpHed(title);
  NSfigDmpPut("/*  要素の型      線の数  */");
  NSfigDmpPut("    type = %d    nump = %d", r->type, r->nump);
  NSfigDmpPut("/*  開閉区分  */");
  NSfigDmpPut("    ocflg = %d", r->ocflg);
  NSfigDmpPut("    MINMAX[x] = %10.6f  %10.6f", r->MINMAX[0], r->MINMAX[1]);
  NSfigDmpPut("    MINMAX[y] = %10.6f  %10.6f", r->MINMAX[2], r->MINMAX[3]);
  NSfigDmpPut("    MINMAX[z] = %10.6f  %10.6f", r->MINMAX[4], r->MINMAX[5]);
  NSfigDmpPut("/*  連続判定トレランス  */");
  NSfigDmpPut("    %10.6f   %10.6f\n", r->ctol[0], r->ctol[1]);
  for (std::int32_t i = 0; r->entP != nullptr && i < r->nump; ++i) {
    char title2[64];
    std::snprintf(title2, sizeof title2, "   %d番目の線情報", i + 1);
    NSfigDmpCvEnt(title2, &r->entP[i]);
  }
  return 0;
}

int NSfigDmpCvEnt(const char* title, const NSatrCrvEnt* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpHed(title);
  NSfigDmpPut("/*  線ＩＤ  */");
  NSfigDmpPut("    id = %d", r->id);
  NSfigDmpPut("/*  次の線との連続性  */");
  NSfigDmpPut("    cont = %d", r->cont);
  return 0;
}

int NSfigDmpOrdCv(const char* title, const NSatrOrdCrv* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %d", r->type);
  NSfigDmpPut("/*  順序線の数 */");
  NSfigDmpPut("    numcrv = %d", r->numcrv);
  NSfigDmpPut("/*  順序線列  */");
  IdLines("   %d番目の順序線ＩＤ = %d", r->idP, r->numcrv);
  return 0;
}

int NSfigDmpSrfSt(const char* title, const NSatrSrfSet* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %d", r->type);
  NSfigDmpPut("/*  面の数 */");
  NSfigDmpPut("    numsrf = %d", r->numsrf);
  NSfigDmpPut("/*  面ＩＤ  */");
  IdLines("   %d番目の面ＩＤ = %d", r->idP, r->numsrf);
  return 0;
}

int NSfigDmpSGpC(const char* title, const NSatrGrp* r) {
  if (!NSfigDmpOn()) return 0;
  SrfGroup(title, r);
  NSfigDmpPut("/*  集合線ＩＤ  */");
  NSfigDmpPut("    集合線ＩＤ = %d", r->idcset);
  return 0;
}

int NSfigDmpSGp(const char* title, const NSatrGrp* r) {
  if (!NSfigDmpOn()) return 0;
  SrfGroup(title, r);
  return 0;
}

int NSfigDmpCGp(const char* title, const NSatrGrp* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %d", r->type);
  NSfigDmpPut("/*  集合線数 */");
  NSfigDmpPut("    numcrv = %d", r->numcrv);
  NSfigDmpPut("/*  集合線ＩＤ列  */");
  IdLines("   %d番目の集合線ＩＤ = %d", r->idP, r->numcrv);
  return 0;
}

int NSfigDmpCGp2(const char* title, const NSatrGrp* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "   type = %d", r->type);
  NSfigDmpPut("/*  集合線数 */");
  NSfigDmpPut("   numcrv = %3d", r->numcrv);
  NSfigDmpPut("/*  集合線ＩＤ列  */");
  IdLines("   %d番目の集合線ＩＤ = %d", r->idP, r->numcrv);
  return 0;
}

int NSfigDmpTgt(const char* title, const NSatrTgt* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %d", r->type);
  NSfigDmpPut("/*  加工対象形状ＩＤ  */");
  NSfigDmpPut("    idrgn = %d", r->idrgn);
  NSfigDmpPut("/*  経路ＩＤ  */");
  NSfigDmpPut("    idpath = %d", r->idpath);
  return 0;
}

int NSfigDmpLop(const char* title, const NSapiTopLop* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpHed(title);
  NSfigDmpPut("/*  面ＩＤ  */");
  NSfigDmpPut("    ids = %d", r->ids);
  NSfigDmpPut("/*  代表境界線番号  */");
  NSfigDmpPut("    bno = %d", r->bno);
  return 0;
}

int NSfigDmpBnd(const char* title, const NSapiTopBnd* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpHed(title);
  NSfigDmpPut("/*  線ＩＤ  */");
  NSfigDmpPut("    idc = %d", r->idc);
  NSfigDmpPut("/*  左境界ループ番号   右境界ループ番号  */");
  NSfigDmpPut("    loopl = %d         loopr = %d", r->loopl, r->loopr);
  NSfigDmpPut("/*  始点左境界線番号   始点右境界線番号  */");
  NSfigDmpPut("    slbno = %d         srbno = %d", r->slbno, r->srbno);
  NSfigDmpPut("/*  終点左境界線番号   終点右境界線番号  */");
  NSfigDmpPut("    elbno = %d         erbno = %d", r->elbno, r->erbno);
  NSfigDmpPut("/*  始点頂点番号       終点頂点番号  */");
  NSfigDmpPut("    svno = %d          evno = %d", r->svno, r->evno);
  return 0;
}

int NSfigDmpVtx(const char* title, const NSapiTopVtx* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpHed(title);
  NSfigDmpPut("/*  代表境界線番号  */");
  NSfigDmpPut("    bno = %d", r->bno);
  NSfigDmpPut("/*  始終点フラグ  */");
  NSfigDmpPut("    seflg = %d", r->seflg);
  return 0;
}
