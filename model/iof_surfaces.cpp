// Conversion of surface records (plane, swept surface, surface of
// revolution, cylinder, cone, sphere, free surface) into kernel surfaces
// with their parameter areas.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "entity/nsapi.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysweep.h"
#include "model/iof_internal.h"
#include "model/nsiof.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The end of a converter: a new surface the kernel's record check refuses
// gives -1 (the surface stays the caller's to free); when tracing, the
// surface under its title and the status.
int iofSrfEnd(bool snap, std::int32_t trcid, const char* title, const YSrf* srf, int status) {
  if (status == 0 && srf != nullptr && ykrcSrf(srf) != 0) status = -1;
  if (snap) {
    WmSnpSrf(trcid, title, srf, WM_SNP_ALL);
    BdgSnpVal("stat =", "%d", status);
  }
  return status;
}

YePareaf iofPareaf(std::uint8_t kind) {
  return kind == 1 ? YCONBSF : kind == 2 ? YCONBND : YNCONS;
}

YeRlflag iofTurn(std::uint8_t revlv) { return revlv == 1 ? YRIGHT : YLEFT; }

// The pole information of the kernel from the record's; without a record
// there is no pole.
void iofPoles(const NSatrPolIf* rec, YPoleInf* pole) {
  if (rec == nullptr) {
    pole->poleu = YNONE;
    pole->polev = YNONE;
    return;
  }
  auto code = [](std::uint8_t d) {
    return (d >= 1 && d <= 4) ? static_cast<YePole>(d) : static_cast<YePole>(0);
  };
  pole->poleu = code(rec->poleu);
  pole->polev = code(rec->polev);
  auto normal = [](std::uint8_t flag, const double* from, YeEffect* eff, double* to) {
    *eff = flag == 1 ? YEFFECT : YNEFFECT;
    if (flag == 1) std::memcpy(to, from, 3 * sizeof(double));
  };
  normal(rec->usnflg, rec->usnrm, &pole->su_nrm_flag, pole->str_poleu_nrm);
  normal(rec->uenflg, rec->uenrm, &pole->eu_nrm_flag, pole->end_poleu_nrm);
  normal(rec->vsnflg, rec->vsnrm, &pole->sv_nrm_flag, pole->str_polev_nrm);
  normal(rec->venflg, rec->venrm, &pole->ev_nrm_flag, pole->end_polev_nrm);
  pole->str_poleu_par = rec->uspar;
  pole->end_poleu_par = rec->uepar;
  pole->str_polev_par = rec->vspar;
  pole->end_polev_par = rec->vepar;
  std::memcpy(pole->str_poleu_xyz, rec->uspnt, sizeof rec->uspnt);
  std::memcpy(pole->end_poleu_xyz, rec->uepnt, sizeof rec->uepnt);
  std::memcpy(pole->str_polev_xyz, rec->vspnt, sizeof rec->vspnt);
  std::memcpy(pole->end_polev_xyz, rec->vepnt, sizeof rec->vepnt);
}

// The fields of a surface that a converter makes itself, and its parameter
// area linked and set. false when the area cannot be had.
bool iofSrfFields(YSrf* srf, std::uint8_t kind, double su, double eu, double sv, double ev) {
  srf->uv_effect = YNEFFECT;
  srf->para_contsist = YNPARACONS;
  srf->apx_tol = 0.01;
  srf->srf_side = TRUE;
  srf->box_effect = YNEFFECT;
  srf->cbnd_p = nullptr;
  srf->n_bnd = 0;
  srf->pareaf = iofPareaf(kind);
  YParea* pa = WmAllcPa(srf);
  if (pa == nullptr) return false;
  *pa = YParea{su, eu, sv, ev};
  return true;
}

// The generating or profile curve of a swept surface or surface of
// revolution: -2 a kind that is not taken; else the converter's status.
int iofGenCurve(std::int32_t type, const void* rec, const double* tolA, YCrv** crvP) {
  *crvP = nullptr;
  switch (type) {
    case NSATR_LIN: return NSiofChgSLin(static_cast<const NSatrLin*>(rec), tolA, crvP);
    case NSATR_CRC: return NSiofChgSCir(static_cast<const NSatrCrc*>(rec), tolA, crvP);
    case NSATR_CARC: return NSiofChgSCArc(static_cast<const NSatrCArc*>(rec), tolA, crvP);
    case NSATR_ELP: return NSiofChgSElp(static_cast<const NSatrElp*>(rec), tolA, crvP);
    case NSATR_EARC: return NSiofChgSEArc(static_cast<const NSatrEArc*>(rec), tolA, crvP);
    case NSATR_FCRV: return NSiofChgSFcv(static_cast<const NSatrFCrv*>(rec), tolA, crvP);
    default: return -2;
  }
}

// The corners of a record box (xmin, xmax, ymin, ymax, zmin, zmax).
void iofCorner(const double* box, int k, double* p) {
  p[0] = box[(k & 1) != 0 ? 1 : 0];
  p[1] = box[(k & 2) != 0 ? 3 : 2];
  p[2] = box[(k & 4) != 0 ? 5 : 4];
}

// The v range of a cone: the box projected onto its axis, cut at the apex
// when the pole record puts it inside. 0; -1 a v pole kind other than the
// start or the end.
int iofCSCSub00(const NSatrCone* atr, double* vsP, double* veP) {
  const bool snap = BdgCallerSnaps();
  if (snap) {
    Bdgsnp("jpA =", "E", atr->cntr, 3, 3);
    Bdgsnp("zvA =", "E", atr->zvec, 3, 3);
    Bdgsnp("boxAA =", "E", atr->MINMAX, 6, 6);
  }
  *vsP = DBL_MAX;
  *veP = -DBL_MAX;
  for (int k = 0; k < 8; ++k) {
    double p[3];
    iofCorner(atr->MINMAX, k, p);
    double d[3], v = 0.0;
    zqvt01(3, p, atr->cntr, d);
    zqvt02(3, d, atr->zvec, &v);
    if (snap) {
      Bdgsnp("pntA = ", "E", p, 3, 3);
      BdgSnpVal("vlen = ", "%f", v);
    }
    if (v < *vsP) *vsP = v;
    if (v > *veP) *veP = v;
  }
  int st = 0;
  if (atr->polP != nullptr) {
    if (atr->polP->polev == YS) {
      const double p = atr->polP->vspar;
      if (*vsP < p && p < *veP) *vsP = p;
    } else if (atr->polP->polev == YE) {
      const double p = atr->polP->vepar;
      if (*vsP < p && p < *veP) *veP = p;
    } else {
      st = -1;
    }
  }
  if (snap) {
    BdgSnpVal("*vsP = ", "%f", *vsP);
    BdgSnpVal("*veP = ", "%f", *veP);
    BdgSnpVal("stat = ", "%d", st);
  }
  return st;
}

}  // namespace

int iofSrfConv(const NSentRec* ent, const double* tolA, YSrf** srfP) {
  const void* a = ent->atrP;
  switch (ent->type) {
    case NSATR_PLN: return NSiofChgSPln(static_cast<const NSatrPln*>(a), tolA, srfP);
    case NSATR_TBL: return NSiofChgSTbc(static_cast<const NSatrTbl*>(a), tolA, srfP);
    case NSATR_REV: return NSiofChgSRvl(static_cast<const NSatrRev*>(a), tolA, srfP);
    case NSATR_CYL: return NSiofChgSCyl(static_cast<const NSatrCyl*>(a), tolA, srfP);
    case NSATR_CONE: return NSiofChgSCon(static_cast<const NSatrCone*>(a), tolA, srfP);
    case NSATR_SPH: return NSiofChgSSph(static_cast<const NSatrSph*>(a), tolA, srfP);
    case NSATR_FSRF: return NSiofChgSFsf(static_cast<const NSatrFSrf*>(a), tolA, srfP);
    default: return -2;
  }
}

int NSiofChgBSfSY(const NSentRec* ent, const double* tolA, YSrf** srfP) {
  BDG_TRACE(75484, "NSiofChgBSfSY");
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpEnt("新ｿﾙﾊﾞ形式変換前の面", ent);
  const int cst = iofSrfConv(ent, tolA, srfP);
  const int st = cst == 0 ? 0 : cst == -2 ? -2 : -3;
  return iofSrfEnd(snap, bdg_trc.id(), "QUENDAR面属性", st == -2 ? nullptr : *srfP, st);
}

int NSiofChgSPln(const NSatrPln* atr, const double* tolA, YSrf** srfP) {
  BDG_TRACE(75463, "NSiofChgSPln");
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpPln("新ｿﾙﾊﾞ平面属性", atr);
  const char* title = "新ｿﾙﾊﾞ->QUENDAR変換 有限平面";
  // Null first, as every converter: a caller frees a non-null output.
  *srfP = nullptr;
  double hp1[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
  double hp2[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
  for (int k = 0; k < 8; ++k) {
    double p[3], foot[3], dist = 0.0;
    iofCorner(atr->MINMAX, k, p);
    const int zst = zhpi01(p, atr->pnt, atr->nrm, tolA[0], foot, &dist);
    if (zst != 0 && zst != 1) {
      if (snap) {
        BdgSnpVal("zhpi01(stat)=", "%d", zst);
        Bdgsnp("pA=", "E", p, 3, 3);
      }
      return iofSrfEnd(snap, bdg_trc.id(), title, nullptr, -3);
    }
    for (int i = 0; i < 3; ++i) {
      if (foot[i] < hp1[i]) hp1[i] = foot[i];
      if (foot[i] > hp2[i]) hp2[i] = foot[i];
    }
  }
  const double* n = atr->nrm;
  double w[3];
  zqvt01(3, hp2, hp1, w);
  const double ldst = zqVecNorm(3, w);
  if (snap) {
    Bdgsnp("hp1A = ", "E", hp1, 3, 3);
    Bdgsnp("hp2A = ", "E", hp2, 3, 3);
    Bdgsnp("wxvA = ", "E", w, 3, 3);
    BdgSnpVal("ldst = ", "%f", ldst);
  }
  bool parallel = true;
  if (ldst > 0.0) {
    for (int i = 0; i < 3; ++i) {
      w[i] /= ldst;
      if (!(std::fabs(n[i]) - std::fabs(w[i]) < tolA[0])) parallel = false;
    }
  }
  if (parallel) {
    // A direction of the plane from a fixed axis; the y axis for a normal
    // along the x axis (either way), whose cross product with x vanishes.
    const bool xaxis = std::fabs(std::fabs(n[0]) - 1.0) <= tolA[0] && std::fabs(n[1]) <= tolA[0] &&
                       std::fabs(n[2]) <= tolA[0];
    const double axis[3] = {xaxis ? 0.0 : 1.0, xaxis ? 1.0 : 0.0, 0.0};
    double len = 0.0;
    zqUnitCross(n, axis, &len, w);
    if (snap) Bdgsnp(xaxis ? "wxvA(2) = " : "wxvA(1) = ", "E", w, 3, 3);
  }
  double y[3], x[3], len = 0.0;
  zqUnitCross(n, w, &len, y);
  zqUnitCross(y, n, &len, x);
  const double e = ldst / 2.0 + 10.0;
  double centre[3];
  zqVecMid(3, hp1, hp2, centre);
  const double min_max[4] = {-e, e, -e, e};
  if (snap) {
    Bdgsnp("whpA=", "E", centre, 3, 3);
    Bdgsnp("wxvA=", "E", x, 3, 3);
    Bdgsnp("wyvA=", "E", y, 3, 3);
    Bdgsnp("wvA=", "E", n, 3, 3);
    Bdgsnp("min_maxA=", "E", min_max, 4, 4);
  }
  const int st = ygpl00(centre, n, x, min_max, tolA, srfP) == 0 ? 0 : -3;
  return iofSrfEnd(snap, bdg_trc.id(), title, *srfP, st);
}

int NSiofChgSTbc(const NSatrTbl* atr, const double* tolA, YSrf** srfP) {
  BDG_TRACE(75467, "NSiofChgSTbc");
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpTbl("新ｿﾙﾊﾞ掃引面属性", atr);
  const char* title = "新ｿﾙﾊﾞ->QUENDAR変換 掃引面";
  *srfP = nullptr;
  YCrv* crv = nullptr;
  const int cst = iofGenCurve(atr->crvtyp, atr->crvP, tolA, &crv);
  if (cst != 0) {
    WmFreeCvC(crv);
    return iofSrfEnd(snap, bdg_trc.id(), title, nullptr, cst);
  }
  int st = ygtb01(crv, atr->swpvec, 0.0, atr->length, tolA, srfP) == 0 ? 0 : -3;
  WmFreeCvC(crv);
  if (st == 0) (*srfP)->pareaf = iofPareaf(atr->carry);
  return iofSrfEnd(snap, bdg_trc.id(), title, *srfP, st);
}

int NSiofChgSRvl(const NSatrRev* atr, const double* tolA, YSrf** srfP) {
  BDG_TRACE(75464, "NSiofChgSRvl");
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpRev("新ｿﾙﾊﾞ回転面属性", atr);
  const char* title = "新ｿﾙﾊﾞ->QUENDAR変換 回転面";
  *srfP = nullptr;
  YCrv* crv = nullptr;
  const int cst = iofGenCurve(atr->crvtyp, atr->crvP, tolA, &crv);
  if (cst != 0) {
    WmFreeCvC(crv);
    return iofSrfEnd(snap, bdg_trc.id(), title, nullptr, cst);
  }
  // A part turn when it is at most a whole turn and short of it by at
  // least the angle tolerance; otherwise the full turn from 0.
  const double span = std::fabs(atr->eang - atr->sang);
  const bool part = span <= kTwoPi && kTwoPi - span >= tolA[1];
  const int st = ygrv01(crv, atr->axpnt, atr->axvec, part ? 2 : 1, part ? atr->sang : 0.0,
                        part ? atr->eang : kTwoPi, tolA, srfP) == 0
                     ? 0
                     : -3;
  WmFreeCvC(crv);
  if (st == 0) {
    static_cast<YRvlAtr*>((*srfP)->bsrf_p->attribute_u)->rlflag = iofTurn(atr->revlv);
    (*srfP)->pareaf = iofPareaf(atr->carry);
  }
  return iofSrfEnd(snap, bdg_trc.id(), title, *srfP, st);
}

int NSiofChgSCyl(const NSatrCyl* atr, const double* tolA, YSrf** srfP) {
  BDG_TRACE(75454, "NSiofChgSCyl");
  (void)tolA;
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpCyl("新ｿﾙﾊﾞ円柱面属性", atr);
  const char* title = "新ｿﾙﾊﾞ->QUENDAR変換 円柱面";
  *srfP = WmPAlcCylC(nullptr, 1);
  if (*srfP == nullptr) return iofSrfEnd(snap, bdg_trc.id(), title, nullptr, -1);
  auto* cyl = static_cast<YCylAtr*>((*srfP)->bsrf_p->attribute_u);
  cyl->rlflag = iofTurn(atr->revlv);
  std::memcpy(cyl->center, atr->cntr, sizeof cyl->center);
  std::memcpy(cyl->base_x, atr->xvec, sizeof cyl->base_x);
  std::memcpy(cyl->base_y, atr->yvec, sizeof cyl->base_y);
  std::memcpy(cyl->base_z, atr->zvec, sizeof cyl->base_z);
  cyl->radius = atr->radius;
  const bool ok = iofSrfFields(*srfP, atr->carry, atr->sang, atr->eang, 0.0, atr->length);
  return iofSrfEnd(snap, bdg_trc.id(), title, *srfP, ok ? 0 : -1);
}

int NSiofChgSCon(const NSatrCone* atr, const double* tolA, YSrf** srfP) {
  BDG_TRACE(75453, "NSiofChgSCon");
  (void)tolA;
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpCone("新ｿﾙﾊﾞ円錐面属性", atr);
  const char* title = "新ｿﾙﾊﾞ->QUENDAR変換 円錐面";
  *srfP = WmPAlcCneC(nullptr, 1);
  if (*srfP == nullptr) return iofSrfEnd(snap, bdg_trc.id(), title, nullptr, -1);
  auto* cne = static_cast<YCneAtr*>((*srfP)->bsrf_p->attribute_u);
  cne->rlflag = iofTurn(atr->revlv);
  std::memcpy(cne->center, atr->cntr, sizeof cne->center);
  std::memcpy(cne->base_x, atr->xvec, sizeof cne->base_x);
  std::memcpy(cne->base_y, atr->yvec, sizeof cne->base_y);
  std::memcpy(cne->base_z, atr->zvec, sizeof cne->base_z);
  cne->radius = atr->radius;
  cne->pos = atr->zlng;
  double vs = 0.0, ve = 0.0;
  if (iofCSCSub00(atr, &vs, &ve) != 0) return iofSrfEnd(snap, bdg_trc.id(), title, *srfP, -4);
  if (!iofSrfFields(*srfP, atr->carry, atr->sang, atr->eang, vs, ve)) {
    return iofSrfEnd(snap, bdg_trc.id(), title, *srfP, -1);
  }
  iofPoles(atr->polP, cne->pole_inf_p);
  return iofSrfEnd(snap, bdg_trc.id(), title, *srfP, 0);
}

int NSiofChgSSph(const NSatrSph* atr, const double* tolA, YSrf** srfP) {
  BDG_TRACE(75465, "NSiofChgSSph");
  (void)tolA;
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpSph("新ｿﾙﾊﾞ球面属性", atr);
  const char* title = "新ｿﾙﾊﾞ->QUENDAR変換 球面";
  *srfP = WmPAlcSphC(nullptr, 1);
  if (*srfP == nullptr) return iofSrfEnd(snap, bdg_trc.id(), title, nullptr, -1);
  auto* sph = static_cast<YSphAtr*>((*srfP)->bsrf_p->attribute_u);
  sph->rlflag = iofTurn(atr->revlv);
  std::memcpy(sph->center, atr->cntr, sizeof sph->center);
  std::memcpy(sph->base_x, atr->xvec, sizeof sph->base_x);
  std::memcpy(sph->base_y, atr->yvec, sizeof sph->base_y);
  std::memcpy(sph->base_z, atr->zvec, sizeof sph->base_z);
  sph->radius = atr->radius;
  if (!iofSrfFields(*srfP, atr->carry, atr->lons, atr->lone, atr->lats, atr->late)) {
    return iofSrfEnd(snap, bdg_trc.id(), title, *srfP, -1);
  }
  iofPoles(atr->polP, sph->pole_inf_p);
  return iofSrfEnd(snap, bdg_trc.id(), title, *srfP, 0);
}

int NSiofChgSFsf(const NSatrFSrf* atr, const double* tolA, YSrf** srfP) {
  BDG_TRACE(75458, "NSiofChgSFsf");
  (void)tolA;
  const bool snap = bdg_trc.snapping();
  if (snap) NSfigDmpFSrf("新ｿﾙﾊﾞ自由曲面属性", atr);
  const char* title = "新ｿﾙﾊﾞ->QUENDAR変換 自由曲面";
  *srfP = nullptr;
  const std::int32_t ratu = iofRat(atr->urat);
  if (ratu != iofRat(atr->vrat)) return iofSrfEnd(snap, bdg_trc.id(), title, nullptr, -1);
  YSrf* srf = WmPAlcFsfC(nullptr, 1, YBSPLARY, atr->udgr, atr->vdgr, atr->unumcp, atr->vnumcp,
                         atr->unumseg, atr->vnumseg, ratu, ratu, iofHomo(atr->homo),
                         iofForm(atr->uform), iofForm(atr->vform), atr->umulti, atr->vmulti,
                         atr->polP != nullptr ? 1 : 0);
  if (srf == nullptr) return iofSrfEnd(snap, bdg_trc.id(), title, nullptr, -1);
  YSrfExp* exp = srf->bsrf_p->srf_exp_p;
  YSrfBsplAry* ary = exp->srf_bspl_ary_p;
  // The multiplicities must make the knot vectors of the counts; a record
  // that disagrees with itself gives no surface.
  if (iofKnots(atr->udgr, atr->unumseg, atr->umulti, atr->ubrkP, atr->umulP,
               atr->udgr + atr->unumcp + 1, ary->knotu_p) != 0 ||
      iofKnots(atr->vdgr, atr->vnumseg, atr->vmulti, atr->vbrkP, atr->vmulP,
               atr->vdgr + atr->vnumcp + 1, ary->knotv_p) != 0) {
    WmFreeSfC(srf);
    return iofSrfEnd(snap, bdg_trc.id(), title, nullptr, -1);
  }
  *srfP = srf;
  const std::size_t nbu = static_cast<std::size_t>(atr->unumseg) + 1;
  const std::size_t nbv = static_cast<std::size_t>(atr->vnumseg) + 1;
  std::memcpy(ary->brku_p, atr->ubrkP, nbu * sizeof(double));
  std::memcpy(ary->brkv_p, atr->vbrkP, nbv * sizeof(double));
  if (atr->umulti == 0) std::memcpy(ary->mltu_p, atr->umulP, nbu * sizeof(std::int32_t));
  if (atr->vmulti == 0) std::memcpy(ary->mltv_p, atr->vmulP, nbv * sizeof(std::int32_t));
  const std::size_t ncpd = ratu == YRAT ? 4 : 3;
  std::memcpy(ary->bspl_cp_p, atr->cpP,
              static_cast<std::size_t>(atr->unumcp) * static_cast<std::size_t>(atr->vnumcp) *
                  ncpd * sizeof(double));
  if (!iofSrfFields(srf, atr->carry85[0], atr->ubrkP[0], atr->ubrkP[atr->unumseg],
                    atr->vbrkP[0], atr->vbrkP[atr->vnumseg])) {
    return iofSrfEnd(snap, bdg_trc.id(), title, srf, -1);
  }
  if (atr->polP != nullptr) iofPoles(atr->polP, exp->pole_inf_p);
  return iofSrfEnd(snap, bdg_trc.id(), title, srf, 0);
}
