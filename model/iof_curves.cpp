// Conversion of curve records (line segments, half-infinite and infinite
// lines, circles and arcs, ellipses and arcs, free curves) into kernel
// curves of dimension 3.
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "entity/nsapi.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "model/iof_internal.h"
#include "model/nsiof.h"

namespace {

// The end of a converter: when tracing, the converted curve under its
// title and the status.
int iofCrvEnd(bool snap, std::int32_t trcid, const char* title, const YCrv* crv, int status) {
  if (snap) {
    WmSnpCrv(trcid, title, crv);
    BdgSnpVal("stat =", "%d", status);
  }
  return status;
}

}  // namespace

int iofKnots(std::int32_t dgr, std::int32_t nseg, std::int32_t multi, const double* brk,
             const std::int32_t* mul, std::int32_t nknot, double* knot) {
  if (dgr < 0 || nseg < 1 || nknot < 0 || brk == nullptr || (multi == 0 && mul == nullptr)) {
    return -1;
  }
  // Count first, so that nothing is written past the knot array.
  std::int64_t total = 0;
  for (std::int32_t i = 0; i <= nseg; ++i) {
    const std::int64_t k = multi != 0 ? ((i == 0 || i == nseg) ? dgr + 1 : multi) : mul[i];
    if (k > 0) total += k;
  }
  if (total != nknot) return -1;
  std::int32_t at = 0;
  for (std::int32_t i = 0; i <= nseg; ++i) {
    const std::int32_t k = multi != 0 ? ((i == 0 || i == nseg) ? dgr + 1 : multi) : mul[i];
    for (std::int32_t j = 0; j < k; ++j) knot[at++] = brk[i];
  }
  return 0;
}

std::int32_t iofRat(std::uint8_t flag) { return flag == 1 ? YRAT : YNRAT; }
std::int32_t iofHomo(std::uint8_t flag) { return flag == 1 ? YYES : YNO; }
std::int32_t iofForm(std::uint8_t flag) {
  return flag == 3 ? YPERIODIC : flag == 2 ? YCLOSE : YOPEN;
}

int NSiofChgCrvSY(const NSentRec* ent, const double* tolA, YCrv** crvP) {
  BDG_TRACE(75450, "NSiofChgCrvSY");
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpEnt("新ｿﾙﾊﾞ線属性", ent);
  const void* atr = ent->atrP;
  int st;
  switch (ent->type) {
    case NSATR_LIN: st = NSiofChgSLin(static_cast<const NSatrLin*>(atr), tolA, crvP); break;
    case NSATR_HIFLN: st = NSiofChgSHLin(static_cast<const NSatrHifLn*>(atr), tolA, crvP); break;
    case NSATR_INFLN: st = NSiofChgSILin(static_cast<const NSatrInfLn*>(atr), tolA, crvP); break;
    case NSATR_CRC: st = NSiofChgSCir(static_cast<const NSatrCrc*>(atr), tolA, crvP); break;
    case NSATR_CARC: st = NSiofChgSCArc(static_cast<const NSatrCArc*>(atr), tolA, crvP); break;
    case NSATR_ELP: st = NSiofChgSElp(static_cast<const NSatrElp*>(atr), tolA, crvP); break;
    case NSATR_EARC: st = NSiofChgSEArc(static_cast<const NSatrEArc*>(atr), tolA, crvP); break;
    case NSATR_FCRV: st = NSiofChgSFcv(static_cast<const NSatrFCrv*>(atr), tolA, crvP); break;
    default:
      if (snap) BdgSnpVal("stat =", "%d", -2);
      return -2;
  }
  return iofCrvEnd(snap, bdg_trc.id(), "新ｿﾙﾊﾞ->QUENDAR変換 線属性", *crvP, st);
}

int NSiofChgSLin(const NSatrLin* atr, const double* tolA, YCrv** crvP) {
  BDG_TRACE(75461, "NSiofChgSLin");
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpLin("新ｿﾙﾊﾞ線分属性", atr);
  *crvP = nullptr;
  const int kst = ygln01(3, atr->spnt, atr->epnt, tolA, crvP);
  const int st = kst == 0 ? 0 : kst == -2 ? 1 : -3;
  return iofCrvEnd(snap, bdg_trc.id(), "新ｿﾙﾊﾞ->QUENDAR変換 線分属性", *crvP, st);
}

int NSiofChgSHLin(const NSatrHifLn* atr, const double* tolA, YCrv** crvP) {
  BDG_TRACE(75459, "NSiofChgSHLin");
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpHifLn("新ｿﾙﾊﾞ半無限直線属性", atr);
  *crvP = nullptr;
  const int st = ygln00(3, 2, atr->spnt, atr->vec, tolA, crvP) == 0 ? 0 : -3;
  return iofCrvEnd(snap, bdg_trc.id(), "新ｿﾙﾊﾞ->QUENDAR変換 半無限直線属性", *crvP, st);
}

int NSiofChgSILin(const NSatrInfLn* atr, const double* tolA, YCrv** crvP) {
  BDG_TRACE(75460, "NSiofChgSILin");
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpInfLn("新ｿﾙﾊﾞ無限直線属性", atr);
  *crvP = nullptr;
  const int st = ygln00(3, 1, atr->pnt, atr->vec, tolA, crvP) == 0 ? 0 : -3;
  return iofCrvEnd(snap, bdg_trc.id(), "新ｿﾙﾊﾞ->QUENDAR変換 無限直線属性", *crvP, st);
}

int NSiofChgSCir(const NSatrCrc* atr, const double* tolA, YCrv** crvP) {
  BDG_TRACE(75452, "NSiofChgSCir");
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpCrc("新ｿﾙﾊﾞ円属性", atr);
  *crvP = nullptr;
  const int st = ygcl00(3, atr->cntr, atr->nrm, atr->radius, tolA, crvP) == 0 ? 0 : -3;
  return iofCrvEnd(snap, bdg_trc.id(), "新ｿﾙﾊﾞ->QUENDAR変換 円属性", *crvP, st);
}

int NSiofChgSCArc(const NSatrCArc* atr, const double* tolA, YCrv** crvP) {
  BDG_TRACE(75451, "NSiofChgSCArc");
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpCArc("新ｿﾙﾊﾞ円弧属性", atr);
  *crvP = nullptr;
  const int st = ygcl01(3, atr->cntr, atr->nrm, atr->spnt, atr->epnt, tolA, crvP) == 0 ? 0 : -3;
  return iofCrvEnd(snap, bdg_trc.id(), "新ｿﾙﾊﾞ->QUENDAR変換 円弧属性", *crvP, st);
}

int NSiofChgSElp(const NSatrElp* atr, const double* tolA, YCrv** crvP) {
  BDG_TRACE(75456, "NSiofChgSElp");
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpElp("新ｿﾙﾊﾞ楕円属性", atr);
  *crvP = nullptr;
  const int st =
      ygel00(3, atr->cntr, atr->majv, atr->radx, atr->rady, atr->nrm, tolA, crvP) == 0 ? 0 : -3;
  return iofCrvEnd(snap, bdg_trc.id(), "新ｿﾙﾊﾞ->QUENDAR変換 楕円属性", *crvP, st);
}

int NSiofChgSEArc(const NSatrEArc* atr, const double* tolA, YCrv** crvP) {
  BDG_TRACE(75455, "NSiofChgSEArc");
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpEArc("新ｿﾙﾊﾞ楕円弧属性", atr);
  *crvP = nullptr;
  const int st = ygel01(3, atr->cntr, atr->majv, atr->radx, atr->rady, atr->nrm, atr->spnt,
                        atr->epnt, tolA, crvP) == 0
                     ? 0
                     : -3;
  return iofCrvEnd(snap, bdg_trc.id(), "新ｿﾙﾊﾞ->QUENDAR変換 楕円弧属性", *crvP, st);
}

int NSiofChgSFcv(const NSatrFCrv* atr, const double* tolA, YCrv** crvP) {
  BDG_TRACE(75457, "NSiofChgSFcv");
  (void)tolA;
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpFCrv("新ｿﾙﾊﾞ自由曲線属性", atr);
  *crvP = nullptr;
  const std::int32_t rat = iofRat(atr->urat);
  YCrv* crv = WmPAlcFcvC(nullptr, 1, YBSPLARY, 3, atr->dgr, atr->numcp, atr->numseg, rat,
                         iofHomo(atr->homo), iofForm(atr->form), atr->multi);
  if (crv == nullptr) return iofCrvEnd(snap, bdg_trc.id(), "QUENDAR形式自由曲線", nullptr, -1);
  YBsplAry* ary = crv->bcrv_p->crv_exp_p->bspl_ary_p;
  const std::int32_t nknot = atr->dgr + atr->numcp + 1;
  if (iofKnots(atr->dgr, atr->numseg, atr->multi, atr->brkP, atr->mulP, nknot, ary->knot_p) != 0) {
    WmFreeCvC(crv);
    return iofCrvEnd(snap, bdg_trc.id(), "QUENDAR形式自由曲線", nullptr, -3);
  }
  crv->ltyp = YFREE;
  crv->prm_range_p->range_flag = YALL;
  crv->prm_range_p->ts = atr->brkP[0];
  crv->prm_range_p->te = atr->brkP[atr->numseg];
  crv->bcrv_p->dim = 3;
  crv->bcrv_p->prm_form = YPRMEXP;
  const std::size_t nbrk = static_cast<std::size_t>(atr->numseg) + 1;
  std::memcpy(ary->brk_p, atr->brkP, nbrk * sizeof(double));
  if (atr->multi == 0) std::memcpy(ary->mlt_p, atr->mulP, nbrk * sizeof(std::int32_t));
  const std::size_t ncpd = rat == YRAT ? 4 : 3;
  std::memcpy(ary->bspl_cp_p, atr->cpP,
              static_cast<std::size_t>(atr->numcp) * ncpd * sizeof(double));
  // The kernel's record check: a record it refuses gives no curve.
  if (ykrcCrv(crv) != 0) {
    WmFreeCvC(crv);
    return iofCrvEnd(snap, bdg_trc.id(), "QUENDAR形式自由曲線", nullptr, -3);
  }
  *crvP = crv;
  return iofCrvEnd(snap, bdg_trc.id(), "QUENDAR形式自由曲線", crv, 0);
}
