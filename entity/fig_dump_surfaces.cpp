// Entity dumps of the surfaces (310 to 370) and of the pole information.
#include "entity/atr_internal.h"
#include "entity/fig_dump_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"

namespace {

const char* Revlv(int v) { return v == 1 ? "右回り" : "左回り"; }
const char* Flag(int v) { return v == 1 ? "あり" : "なし"; }

const char* Pole(int v) {
  switch (v) {
    case 1: return "なし";
    case 2: return "始点";
    case 3: return "終点";
    case 4: return "始終点";
    default: return "不明";
  }
}

// Kind word of a generating curve.
const char* CrvWord(std::int32_t kind) {
  switch (kind) {
    case NSATR_LIN: return "線分";
    case NSATR_CRC: return "円";
    case NSATR_CARC: return "円弧";
    case NSATR_ELP: return "楕円";
    case NSATR_EARC: return "楕円弧";
    case NSATR_FCRV: return "自由曲線";
    default: return "不明";
  }
}

void Axes(const double* x, const double* y, const double* z) {
  NSfigDmpPut("/*  X方向ベクトル  Y方向ベクトル  Z方向ベクトル  */");
  NSfigDmpP3("    x:  (%10.6f, %10.6f, %10.6f)", x);
  NSfigDmpP3("    y:  (%10.6f, %10.6f, %10.6f)", y);
  NSfigDmpP3("    z:  (%10.6f, %10.6f, %10.6f)", z);
}

// Head of the cylinder, cone and sphere: type, CAD id, turning direction,
// box and axes.
void RotHead(const char* title, std::int32_t type, std::int32_t cadid, int revlv,
             const double* box, const double* x, const double* y, const double* z) {
  NSfigDmpTyp(title, "    type = %3d", type);
  NSfigDmpCad(cadid);
  NSfigDmpPut("/*  回転方向  */");
  NSfigDmpPut("    revlv = %s", Revlv(revlv));
  NSfigDmpBox(box);
  Axes(x, y, z);
}

void PoleBlock(const NSatrPolIf* p) {
  NSfigDmpPut("/*  縮退点情報  */");
  if (p == nullptr) {
    NSfigDmpPut("    NULL");
  } else {
    NSfigDmpPolIf("縮退点情報", p);
  }
}

void Normal(const char* label, int flag, const double* n) {
  if (flag == 1) {
    NSfigDmpPut("     %s :  (%9.4f,%9.4f,%9.4f)", label, n[0], n[1], n[2]);
  } else {
    NSfigDmpPut("     %s : なし", label);
  }
}

}  // namespace

int NSfigDmpPolIf(const char* title, const NSatrPolIf* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpHed(title);
  NSfigDmpPut("/*  U,V方向縮退  */");
  NSfigDmpPut("    U方向 :  %s", Pole(r->poleu));
  NSfigDmpPut("    V方向 :  %s", Pole(r->polev));
  NSfigDmpPut("/*  U方向 :  始終点縮退点パラメータ  */");
  NSfigDmpPut("     始点 :  %f", r->uspar);
  NSfigDmpPut("     終点 :  %f", r->uepar);
  NSfigDmpPut("/*  V方向 :  始終点縮退点パラメータ  */");
  NSfigDmpPut("     始点 :  %f", r->vspar);
  NSfigDmpPut("     終点 :  %f", r->vepar);
  NSfigDmpPut("/*  U方向 :  始点縮退点座標値  */");
  NSfigDmpP3("     始点 :  (%9.4f,%9.4f,%9.4f)", r->uspnt);
  NSfigDmpP3("     終点 :  (%9.4f,%9.4f,%9.4f)", r->uepnt);
  NSfigDmpPut("/*  V方向 :  始点縮退点座標値  */");
  NSfigDmpP3("     始点 :  (%9.4f,%9.4f,%9.4f)", r->vspnt);
  NSfigDmpP3("     終点 :  (%9.4f,%9.4f,%9.4f)", r->vepnt);
  NSfigDmpPut("/*  U方向 :  始点縮退面法線  */");
  NSfigDmpPut("     始点 :  %s", Flag(r->usnflg));
  NSfigDmpPut("     終点 :  %s", Flag(r->uenflg));
  NSfigDmpPut("/*  V方向 :  始点縮退面法線  */");
  NSfigDmpPut("     始点 :  %s", Flag(r->vsnflg));
  NSfigDmpPut("     終点 :  %s", Flag(r->venflg));
  NSfigDmpPut("/*  U方向 :  始終点縮退点面法線ベクトル  */");
  Normal("始点", r->usnflg, r->usnrm);
  Normal("終点", r->uenflg, r->uenrm);
  NSfigDmpPut("/*  V方向 :  始終点縮退点面法線ベクトル  */");
  Normal("始点", r->vsnflg, r->vsnrm);
  Normal("終点", r->venflg, r->venrm);
  return 0;
}

int NSfigDmpPln(const char* title, const NSatrPln* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %3d", r->type);
  NSfigDmpCad(r->cadid);
  NSfigDmpBox(r->MINMAX);
  NSfigDmpPut("/*  点座標,法線ベクトル(単位ベクトル)  */");
  NSfigDmpP3("    点   :  (%10.6f, %10.6f, %10.6f)", r->pnt);
  NSfigDmpP3("    ベクトル:  (%10.6f, %10.6f, %10.6f)", r->nrm);
  return 0;
}

int NSfigDmpInfPn(const char* title, const NSatrInfPn* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %3d", r->type);
  NSfigDmpPut("/*  点座標値    法線ベクトル  */");
  NSfigDmpP3("    点   :  (%10.6f, %10.6f, %10.6f)", r->pnt);
  NSfigDmpP3("    ベクトル:  (%10.6f, %10.6f, %10.6f)", r->nrm);
  return 0;
}

int NSfigDmpTbl(const char* title, const NSatrTbl* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %3d", r->type);
  NSfigDmpCad(r->cadid);
  NSfigDmpPut("/*  線タイプ  */");
  NSfigDmpPut("    crvtype = %s", CrvWord(r->crvtyp));
  NSfigDmpBox(r->MINMAX);
  NSfigDmpPut("/*  掃引ベクトル（単位ベクトル）,始点,長さ  */");
  NSfigDmpP3("    ベクトル:  (%10.6f, %10.6f, %10.6f)", r->swpvec);
  NSfigDmpP3("    始点 :  (%10.6f, %10.6f, %10.6f)", r->spnt);
  NSfigDmpPut("    長さ : length = %f", r->length);
  NSfigDmpCrvK("掃引線", r->crvtyp, r->crvP);
  return 0;
}

// Its crvtype line is indented by three spaces, the swept surface's by four.
int NSfigDmpRev(const char* title, const NSatrRev* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %3d", r->type);
  NSfigDmpCad(r->cadid);
  NSfigDmpPut("/*  線タイプ  */");
  NSfigDmpPut("   crvtype = %s", CrvWord(r->crvtyp));
  NSfigDmpBox(r->MINMAX);
  NSfigDmpPut("/*  回転方向  */");
  NSfigDmpPut("    revlv = %s", Revlv(r->revlv));
  NSfigDmpPut("/*  回転軸上の座標値,方向ベクトル  */");
  NSfigDmpP3("    ベクトル:  (%10.6f, %10.6f, %10.6f)", r->axvec);
  NSfigDmpP3("    座標 :  (%10.6f, %10.6f, %10.6f)", r->axpnt);
  NSfigDmpPut("/*  始点(ラジアン)      終点  */");
  NSfigDmpPut("    sang = %10.6f    eang =  %10.6f", r->sang, r->eang);
  PoleBlock(r->polP);
  NSfigDmpCrvK("回転線", r->crvtyp, r->crvP);
  return 0;
}

int NSfigDmpCyl(const char* title, const NSatrCyl* r) {
  if (!NSfigDmpOn()) return 0;
  RotHead(title, r->type, r->cadid, r->revlv, r->MINMAX, r->xvec, r->yvec, r->zvec);
  NSfigDmpPut("/*  中心座標値  */");
  NSfigDmpP3("    座標 :  (%10.6f, %10.6f, %10.6f)", r->cntr);
  NSfigDmpPut("/*  Z方向の終点距離  */");
  NSfigDmpPut("    length = %10.6f", r->length);
  NSfigDmpPut("/*  半径\t          始点                 終点  */");
  NSfigDmpPut("    radius = %10.6f   sang = %10.6f    eang = %10.6f", r->radius, r->sang, r->eang);
  return 0;
}

int NSfigDmpCone(const char* title, const NSatrCone* r) {
  if (!NSfigDmpOn()) return 0;
  RotHead(title, r->type, r->cadid, r->revlv, r->MINMAX, r->xvec, r->yvec, r->zvec);
  NSfigDmpPut("/*  中心座標値        中心点での半径*/");
  NSfigDmpPut("    radius =  %10.6f", r->radius);
  NSfigDmpP3("    座標 :  (%10.6f, %10.6f, %10.6f)", r->cntr);
  NSfigDmpPut("/*  Z方向の頂点位置         始点                  終点  */");
  NSfigDmpPut("    zlng = %10.6f       sang = %10.6f     eang = %10.6f", r->zlng, r->sang, r->eang);
  PoleBlock(r->polP);
  return 0;
}

int NSfigDmpSph(const char* title, const NSatrSph* r) {
  if (!NSfigDmpOn()) return 0;
  RotHead(title, r->type, r->cadid, r->revlv, r->MINMAX, r->xvec, r->yvec, r->zvec);
  NSfigDmpPut("/*  半径  */");
  NSfigDmpPut("    radius =  %10.6f", r->radius);
  NSfigDmpPut("/*  中心座標値  */");
  NSfigDmpP3("    座標 :  (%10.6f, %10.6f, %10.6f)", r->cntr);
  NSfigDmpPut("/*               始点              終点          */");
  NSfigDmpPut("経度方向:      %10.6f        %10.6f", r->lons, r->lone);
  NSfigDmpPut("緯度方向:      %10.6f        %10.6f", r->lats, r->late);
  PoleBlock(r->polP);
  return 0;
}

int NSfigDmpFSrf(const char* title, const NSatrFSrf* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %d", r->type);
  NSfigDmpCad(r->cadid);
  NSfigDmpBox(r->MINMAX);
  NSfigDmpPut("/*       次数            コントロール ポイント数    セグメント数          */");
  NSfigDmpPut("U方向 :  udgr = %2d       unumcp = %2d        unumseg = %2d", r->udgr, r->unumcp,
              r->unumseg);
  NSfigDmpPut("V方向 :  vdgr = %2d       vnumcp = %2d        vnumseg = %2d", r->vdgr, r->vnumcp,
              r->vnumseg);
  NSfigDmpPut("/*       有理フラグ      斉次/非斉次フラグ     */");
  NSfigDmpPut("U方向 :  urat = %s         homo = %s", NSfigDmpRat(r->urat), NSfigDmpHomo(r->homo));
  NSfigDmpPut("V方向 :  vrat = %s", NSfigDmpRat(r->vrat));
  NSfigDmpPut("/*          周期性          多重度       */");
  NSfigDmpPut("U方向:      uform = %s      umulti = %d", NSfigDmpForm(r->uform), r->umulti);
  NSfigDmpPut("V方向:      vform = %s      vmulti = %d", NSfigDmpForm(r->vform), r->vmulti);
  NSfigDmpPut("/*  U方向 ブレーク ポイント  */");
  if (r->ubrkP == nullptr) {
    NSfigDmpPut("    NULL (Error !!)");
  } else {
    NSfigDmpDbl(r->ubrkP, r->unumseg + 1);
  }
  NSfigDmpPut("/*  V方向 ブレーク ポイント  */");
  if (r->vbrkP == nullptr) {
    NSfigDmpPut("    NULL (Error !!)");
  } else {
    NSfigDmpDbl(r->vbrkP, r->vnumseg + 1);
  }
  NSfigDmpPut("/*  コントロール ポイント  */");
  const bool rat = r->urat == 1;
  for (std::int32_t v = 0; r->cpP != nullptr && v < r->vnumcp; ++v) {
    for (std::int32_t u = 0; u < r->unumcp; ++u) {
      const double* c = r->cpP + (rat ? 4 : 3) * (static_cast<std::int64_t>(v) * r->unumcp + u);
      if (rat) {
        NSfigDmpPut("    cp[%2d,%2d] = %10.6f %10.6f %10.6f %10.6f", v, u, c[0], c[1], c[2], c[3]);
      } else {
        NSfigDmpPut("    cp[%2d,%2d] = %10.6f %10.6f %10.6f", v, u, c[0], c[1], c[2]);
      }
    }
  }
  if (r->umulti == 0) {
    NSfigDmpPut("/*  U方向多重度配列  */");
    if (r->umulP == nullptr) {
      NSfigDmpPut("    NULL (Error !!) ");
    } else {
      NSfigDmpInt(r->umulP, r->unumseg + 1);
    }
  }
  if (r->vmulti == 0) {
    NSfigDmpPut("/*  V方向多重度配列  */");
    if (r->vmulP == nullptr) {
      NSfigDmpPut("    NUKK (Error !!) ");
    } else {
      NSfigDmpInt(r->vmulP, r->vnumseg + 1);
    }
  }
  PoleBlock(r->polP);
  return 0;
}
