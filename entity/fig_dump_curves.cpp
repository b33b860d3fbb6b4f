// Entity dumps of the points and curves (100 to 250).
#include "entity/atr_internal.h"
#include "entity/fig_dump_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"

namespace {

void Points(const double* p, std::int32_t n) {
  if (n > 0 && p == nullptr) {
    NSfigDmpPut("    NULL (Error !!) ");
    return;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    NSfigDmpPut("    pnt[%d] = %10.6f %10.6f %10.6f", i, p[3 * i], p[3 * i + 1], p[3 * i + 2]);
  }
}

// The start and end point block of the curves with end points.
void Ends(const double* s, const double* e) {
  NSfigDmpPut("/*  始点,終点座標値  */");
  NSfigDmpP3("    始点 :  (%10.6f, %10.6f, %10.6f)", s);
  NSfigDmpP3("    終点 :  (%10.6f, %10.6f, %10.6f)", e);
}

}  // namespace

int NSfigDmpPoint(const char* title, const NSatrPoint* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpHed(title);
  NSfigDmpPut("/*  要素の型       点数  */");
  NSfigDmpPut("    type = %3d,    nump = %2d", r->type, r->nump);
  NSfigDmpBox(r->MINMAX);
  NSfigDmpPut("/*  点の座標値  */");
  Points(r->pntP, r->nump);
  return 0;
}

int NSfigDmpPlyLn(const char* title, const NSatrPlyLn* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpHed(title);
  NSfigDmpPut("/*  要素の型      開閉区間  */");
  NSfigDmpPut("    type = %d,    ocfig = %d", r->type, r->ocflg);
  NSfigDmpBox(r->MINMAX);
  NSfigDmpPut("/*  点数  */");
  NSfigDmpPut("    nump = %2d", r->nump);
  NSfigDmpPut("/*  点の座標値  */");
  Points(r->pntP, r->nump);
  return 0;
}

int NSfigDmpLin(const char* title, const NSatrLin* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %3d", r->type);
  NSfigDmpBox(r->MINMAX);
  Ends(r->spnt, r->epnt);
  return 0;
}

int NSfigDmpHifLn(const char* title, const NSatrHifLn* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %3d", r->type);
  NSfigDmpPut("/*  始点座標値,方向ベクトル(単位ベクトル)  */");
  NSfigDmpP3("    始点 :  (%10.6f, %10.6f, %10.6f)", r->spnt);
  NSfigDmpP3("    ベクトル:  (%10.6f, %10.6f, %10.6f)", r->vec);
  return 0;
}

int NSfigDmpInfLn(const char* title, const NSatrInfLn* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %3d", r->type);
  NSfigDmpPut("/*  通過点座標値,方向ベクトル(単位ベクトル)  */");
  NSfigDmpP3("    通過点座標 :  (%10.6f, %10.6f, %10.6f)", r->pnt);
  NSfigDmpP3("    ベクトル:  (%10.6f, %10.6f, %10.6f)", r->vec);
  return 0;
}

int NSfigDmpCrc(const char* title, const NSatrCrc* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %3d", r->type);
  NSfigDmpBox(r->MINMAX);
  NSfigDmpPut("/*  中心点座標値        半径    */");
  NSfigDmpP3("    座標:  (%10.6f, %10.6f, %10.6f)", r->cntr);
  NSfigDmpPut("    radius =  %10.6f", r->radius);
  NSfigDmpPut("/*  法線ベクトル  */");
  NSfigDmpP3("    ベクトル:  (%10.6f, %10.6f, %10.6f)", r->nrm);
  return 0;
}

// Not the circle dump plus the ends: it has no centre-and-radius heading.
int NSfigDmpCArc(const char* title, const NSatrCArc* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %3d", r->type);
  NSfigDmpBox(r->MINMAX);
  NSfigDmpP3("    座標:  (%10.6f, %10.6f, %10.6f)", r->cntr);
  NSfigDmpPut("    radius =  %10.6f", r->radius);
  NSfigDmpPut("/*  法線ベクトル(単位ベクトル)  */");
  NSfigDmpP3("    ベクトル:  (%10.6f, %10.6f, %10.6f)", r->nrm);
  Ends(r->spnt, r->epnt);
  return 0;
}

int NSfigDmpElp(const char* title, const NSatrElp* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %3d", r->type);
  NSfigDmpBox(r->MINMAX);
  NSfigDmpPut("/*  中心点座標値  */");
  NSfigDmpP3("    座標:  (%10.6f, %10.6f, %10.6f)", r->cntr);
  NSfigDmpPut("/*  長軸方向,法線ベクトル  */");
  NSfigDmpP3("    長軸:  (%10.6f,%10.6f,%10.6f)", r->majv);
  NSfigDmpP3("    ベクトル:  (%10.6f, %10.6f, %10.6f)", r->nrm);
  NSfigDmpPut("/*  長半径              短半径  */");
  NSfigDmpPut("    radx = %f     rady = %f", r->radx, r->rady);
  return 0;
}

// Not the ellipse dump plus the ends: its major-axis line is spaced otherwise.
int NSfigDmpEArc(const char* title, const NSatrEArc* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %3d", r->type);
  NSfigDmpBox(r->MINMAX);
  NSfigDmpPut("/*  中心点座標値  */");
  NSfigDmpP3("    座標:  (%10.6f, %10.6f, %10.6f)", r->cntr);
  NSfigDmpPut("/*  長軸方向,法線ベクトル  */");
  NSfigDmpP3("    長軸 :  (%10.6f, %10.6f, %10.6f)", r->majv);
  NSfigDmpP3("    ベクトル:  (%10.6f, %10.6f, %10.6f)", r->nrm);
  NSfigDmpPut("/*  長半径              短半径  */");
  NSfigDmpPut("    radx = %f     rady = %f", r->radx, r->rady);
  Ends(r->spnt, r->epnt);
  return 0;
}

int NSfigDmpFCrv(const char* title, const NSatrFCrv* r) {
  if (!NSfigDmpOn()) return 0;
  NSfigDmpTyp(title, "    type = %d", r->type);
  NSfigDmpBox(r->MINMAX);
  NSfigDmpPut("/*  次数           Control Point数    セグメント数  */");
  NSfigDmpPut("    dgr = %2d       numcp = %2d          numseg = %2d", r->dgr, r->numcp, r->numseg);
  NSfigDmpPut("/*  有理フラグ   斉次/非斉次フラグ  */");
  NSfigDmpPut("    urat = %s  homo = %s", NSfigDmpRat(r->urat), NSfigDmpHomo(r->homo));
  NSfigDmpPut("/*  周期性         多重度  */");
  NSfigDmpPut("    form = %s    multi = %2d", NSfigDmpForm(r->form), r->multi);
  NSfigDmpPut("/*  ブレーク ポイント  */");
  if (r->brkP == nullptr) {
    NSfigDmpPut("    NULL(Error !!) ");
    return 0;
  }
  NSfigDmpDbl(r->brkP, r->numseg + 1);
  NSfigDmpPut("/*  コントロール ポイント  */");
  if (r->cpP == nullptr && r->numcp != 0) {
    NSfigDmpPut("    NULL (Error !!)");
    return 0;
  }
  for (std::int32_t i = 0; i < r->numcp; ++i) {
    if (r->urat == 1) {
      const double* c = r->cpP + 4 * i;
      NSfigDmpPut("    cp[%2d]    = %10.6f %10.6f %10.6f %10.6f", i, c[0], c[1], c[2], c[3]);
    } else {
      const double* c = r->cpP + 3 * i;
      NSfigDmpPut("    cp[%2d]    = %10.6f %10.6f %10.6f", i, c[0], c[1], c[2]);
    }
  }
  if (r->multi == 0) {
    NSfigDmpPut("/*  多重度配列  */");
    if (r->mulP == nullptr) {
      NSfigDmpPut("    NULL (Error !!) ");
      return 0;
    }
    NSfigDmpInt(r->mulP, r->numseg + 1);
  }
  NSfigDmpPut("始点座標 : %f %f %f", r->spnt[0], r->spnt[1], r->spnt[2]);
  NSfigDmpPut("終点座標 : %f %f %f", r->epnt[0], r->epnt[1], r->epnt[2]);
  return 0;
}
