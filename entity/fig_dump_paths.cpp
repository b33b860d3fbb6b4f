// Entity dumps of the tool paths with their levels and tool system, the
// element paths with their points, the tool and the holder.
#include <cstdio>

#include "entity/fig_dump_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"

namespace {

// A 4-bit field of an attribute word, or -1 when its value is not one the
// field defines (0 to max).
int Nib(std::int32_t word, int shift, int max) {
  const int v = static_cast<int>((static_cast<std::uint32_t>(word) >> shift) & 0xFu);
  return v <= max ? v : -1;
}

void Attrs(std::int32_t atr1, std::int32_t atr2, bool five) {
  NSfigDmpPut("/*  経路点属性１ */");
  NSfigDmpPut("    切削種別    : %d", Nib(atr1, 28, 1));
  NSfigDmpPut("    補間種別    : %d", Nib(atr1, 24, 3));
  NSfigDmpPut("    円弧方向    : %d", Nib(atr1, 20, 1));
  NSfigDmpPut("    動作種別    : %d", Nib(atr1, 16, 2));
  NSfigDmpPut("/*  経路点属性２ */");
  NSfigDmpPut("    干渉種別    : %d", Nib(atr2, 28, 3));
  NSfigDmpPut("    干渉原因    : %d", Nib(atr2, 24, 8));
  NSfigDmpPut("    径補正フラグ  : %d", Nib(atr2, 20, 1));
  NSfigDmpPut("    送り種別    : %d", Nib(atr2, 16, 1));
  if (five) NSfigDmpPut("    工具進行方向    : %d", Nib(atr2, 4, 4));
}

// Lines of an element path before its points; tfmt the type line.
void EltHead(const char* title, const char* tfmt, const NScmnfEltPath* r) {
  NSfigDmpHed(title);
  NSfigDmpPut("/*  要素の型    経路点数    */");
  NSfigDmpPut(tfmt, r->type, r->numclp);
  NSfigDmpBox(r->MINMAX);
  NSfigDmpPut("/*  干渉フラグ       径補正指示  */");
  NSfigDmpPut("    interfere = %d   fhosei = %d", r->interfere, r->fhosei);
  NSfigDmpPut("/*  経路種別  */");
  NSfigDmpPut("    pathtype = %d", r->pathtype);
  NSfigDmpPut("/*  基本経路サブタイプ    工程間連結種別    */");
  NSfigDmpPut("    pathtype2 = %d  prsconnect = %d", r->pathtype2, r->prsconnect);
  NSfigDmpPut("/*  径補正オフセット  */");
  NSfigDmpPut("    offset = %10.6f", r->offset);
  NSfigDmpPut("/*  円弧補間法線ベクトル  */");
  NSfigDmpP3("    (%10.6f,%10.6f,%10.6f)", r->arcnrm);
  NSfigDmpPut("/*  経路色    経路番号    */");
  NSfigDmpPut("    color = %d  pathno = %d", r->color, r->pathno);
}

// One id list of the tool system: heading, count line and one line per id.
void Parts(const char* head, const char* count, const char* each, const std::int32_t* ids,
           std::int32_t n) {
  NSfigDmpPut("%s", head);
  NSfigDmpPut(count, n);
  for (std::int32_t i = 0; ids != nullptr && i < n; ++i) NSfigDmpPut(each, i + 1, ids[i]);
}

const char* HldKind(int v) {
  switch (v) {
    case 1: return "ホルダ";
    case 2: return "アタッチメント";
    case 3: return "クイル";
    case 4: return "段付き部";
    default: return "不明";
  }
}

const char* HldGeom(int v) {
  switch (v) {
    case 1: return "円柱";
    case 2: return "円錐台";
    case 3: return "角柱";
    case 4: return "球";
    default: return "不明";
  }
}

}  // namespace

int NSfigDmpPth(const char* title, const NScmnfPath* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %3d", r->type);
  if (r->tlsP != nullptr) NSfigDmpTlSys("工具系情報", r->tlsP);
  NSfigDmpBox(r->MINMAX);
  NSfigDmpPut("/*  基本経路本数   全層数   */");
  NSfigDmpPut("    numpath = %d   numlevel = %d", r->numpath, r->numlevel);
  NSfigDmpPut("/*  干渉フラグ       工具方向フラグ  */");
  NSfigDmpPut("    interfere = %d   tvtyp = %d", r->interfere, r->tvtyp);
  NSfigDmpPut("/*   工具基準位置  */");
  NSfigDmpPut("tlpos = %d", r->tlpos);
  NSfigDmpPut("/*  工具軸方向(単位ベクトル)  */");
  NSfigDmpP3("(   %.10f,%.10f,%.10f)", r->tlaxis);
  NSfigDmpPut("/*  加工トレランス   加工補正量  */");
  NSfigDmpPut("    cuttol = %10.6f  thick = %10.6f", r->cuttol, r->thick);
  NSfigDmpPut("/*  最短刃具長  */");
  NSfigDmpPut("    tllng = %10.6f", r->tllng);
  NSfigDmpPut("/*  直線補間MIN/MAXピッチ  */");
  NSfigDmpPut("    %10.6f  %10.6f", r->linpch[0], r->linpch[1]);
  NSfigDmpPut("/*  円弧補間MINピッチ  */");
  NSfigDmpPut("    arcoch = %10.6f", r->arcoch);
  NSfigDmpPut("/*  経路タイプ    */");
  NSfigDmpPut("    pathtype = %d", r->pathtype);
  NSfigDmpPut("/*  エリア番号    */");
  NSfigDmpPut("    areano = %d", r->areano);
  for (std::int32_t i = 0; r->lvlP != nullptr && i < r->numlevel; ++i) {
    NSfigDmpLvl("層データ", &r->lvlP[i]);
  }
  return 0;
}

int NSfigDmpLvl(const char* title, const NScmnfPthLvl* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpHed(title);
  NSfigDmpPut("/*  層番号  */");
  NSfigDmpPut("    cntno = %d", r->cntno);
  NSfigDmpPut("/*  基本経路数  */");
  NSfigDmpPut("    numpath = %3d", r->numpath);
  NSfigDmpPut("/*  基本経路ＩＤ  */");
  if (r->idP != nullptr) NSfigDmpInt(r->idP, r->numpath);
  return 0;
}

int NSfigDmpTlSys(const char* title, const NSatrTlSys* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpHed(title);
  NSfigDmpPut("/*  工具ＩＤ  */");
  NSfigDmpPut("    toolid = %3d", r->toolid);
  Parts("/*     工具上部段数      */", "  工具上部段数 = %d", "  %d番目の工具上部ＩＤ = %d",
        r->tlupP, r->numtlup);
  Parts("/*     ホルダ段数      */", "  ホルダ段数 = %d", "  %d番目のホルダＩＤ = %d", r->hldP,
        r->numhld);
  Parts("/*     アタッチメント段数      */", "  アタッチメント段数 = %d",
        "  %d番目のアタッチメントＩＤ = %d", r->atcP, r->numatc);
  Parts("/*     クイル段数      */", "  クイル段数 = %d", "  %d番目のクイルＩＤ = %d", r->qulP,
        r->numqul);
  return 0;
}

int NSfigDmpEP3d(const char* title, const NScmnfEltPath* r) {
  if (!NSfigDmpOn()) return 0;
  EltHead(title, "    type = %3d  numclp = %d", r);
  for (std::int32_t i = 0; r->clpP != nullptr && i < r->numclp; ++i) {
    NSfigDmpPPt("経路点ＩＤ", &r->clpP[i]);
  }
  return 0;
}

int NSfigDmpEP5d(const char* title, const NScmnfEltPath* r) {
  if (!NSfigDmpOn()) return 0;
  EltHead(title, "    type = %5d  numclp = %d", r);
  for (std::int32_t i = 0; r->clp5P != nullptr && i < r->numclp; ++i) {
    NSfigDmpPPt5("経路点ＩＤ", &r->clp5P[i]);
  }
  return 0;
}

int NSfigDmpPPt(const char* title, const NScmnfPPt* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpHed(title);
  Attrs(r->atr1, r->atr2, false);
  NSfigDmpPut("/*  経路点座標  */");
  NSfigDmpP3("(%10.6f,%10.6f,%10.6f)", r->pnt);
  return 0;
}

int NSfigDmpPPt5(const char* title, const NScmnfPPt5* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpHed(title);
  Attrs(r->atr1, r->atr2, true);
  NSfigDmpPut("/*  経路点座標  */");
  NSfigDmpP3("(%10.6f,%10.6f,%10.6f)", r->pnt);
  NSfigDmpPut("/*  工具姿勢方向  */");
  NSfigDmpP3("(%10.6f,%10.6f,%10.6f)", r->tdir);
  return 0;
}

int NSfigDmpTool(const char* title, const NSatrTool* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %d", r->type);
  NSfigDmpPut("/* 工具タイプ */");
  NSfigDmpPut("   tltyp = %d", r->tltyp);
  NSfigDmpPut("      /*  工具直径         全長             有効長  */");
  NSfigDmpPut("        diamet = %10.6f  tllng1 = %10.6f  tllng2 = %10.6f", r->diamet, r->tllng1,
              r->tllng2);
  const bool taper = r->tltyp == 2 || r->tltyp == 5 || r->tltyp == 7;
  if (taper) {
    NSfigDmpPut("/*  テーパ角度  */");
    NSfigDmpPut("    angle = %10.6f", r->angle);
  }
  if (r->tltyp == 2) {
    NSfigDmpPut("/*  先端半径  */");
    NSfigDmpPut("    toprad = %10.6f", r->toprad);
  }
  if (r->tltyp == 5 || r->tltyp == 7) {
    NSfigDmpPut("/*  先端直径  */");
    NSfigDmpPut("    topdia = %10.6f", r->topdia);
  }
  if (r->tltyp == 4 || r->tltyp == 5) {
    NSfigDmpPut("/*  コーナーR  */");
    NSfigDmpPut("    toprad = %10.6f", r->toprad);
  }
  if (r->tltyp == 6) {
    NSfigDmpPut("/*  先端角度  */");
    NSfigDmpPut("    angle = %10.6f", r->angle);
  }
  return 0;
}

int NSfigDmpHld(const char* title, const NSatrHld* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %3d", r->type);
  NSfigDmpPut("/*  ホルダの種別       ホルダの形状タイプ  */");
  NSfigDmpPut("    hdtyp = %s        hdgeom = %s", HldKind(r->hdtyp), HldGeom(r->hdgeom));
  NSfigDmpPut("/*  一段下に対する相対基準位置  */");
  NSfigDmpP3("    (%.10f,%.10f,%.10f)", r->bpos);
  if (r->hdgeom == 3) {
    NSfigDmpP3("    底面方向(x軸) :  (%10.6f,%10.6f,%10.6f)", r->xvec);
    NSfigDmpP3("    底面方向(y軸) :  (%10.6f,%10.6f,%10.6f)", r->yvec);
    NSfigDmpP3("    高さ方向(Z軸) :  (%10.6f,%10.6f,%10.6f)", r->zvec);
    NSfigDmpPut("/*  X軸方向の長さ         Y軸方向の長さ         Z軸方向の長さ  */");
    NSfigDmpPut("    xlng = %10.6f     ylng = %10.6f     zlng = %10.6f", r->xlng, r->ylng, r->zlng);
    return 0;
  }
  NSfigDmpP3("    X軸方向ベクトル :  (%.10f,%.10f,%.10f)", r->xvec);
  NSfigDmpP3("    Y軸方向ベクトル :  (%.10f,%.10f,%.10f)", r->yvec);
  NSfigDmpP3("    Z軸方向ベクトル :  (%.10f,%.10f,%.10f)", r->zvec);
  if (r->hdgeom == 4) {
    NSfigDmpPut("/*  直径  */");
    NSfigDmpPut("    xlng = %10.6f  ylng = %10.6f", r->xlng, r->ylng);
  } else if (r->hdgeom == 1 || r->hdgeom == 2) {
    NSfigDmpPut("/*  下端の半径         上端の半径         Z軸方向の長さ  */");
    NSfigDmpPut("    xlng = %10.6f  ylng = %10.6f  zlng = %10.6f", r->xlng, r->ylng, r->zlng);
  }
  return 0;
}
