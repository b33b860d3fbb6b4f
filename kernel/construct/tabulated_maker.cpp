// The tabulated cylinder: a 3D curve swept along a fixed direction between
// two distances, with its parameter area and its boundary loops.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/sweep_internal.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysweep.h"

namespace {

// The two moved copies of the curve: *c1 forward at dmin, *c2 backward at
// dmax. Either may be left null on failure; the caller frees what is set.
int TabCopies(bool snap, const char* name, const YCrv* crv, const double* unvec, double dmin,
              double dmax, YCrv** c1, YCrv** c2) {
  char msg[64];
  *c1 = WmPCpyCvC(nullptr, crv);
  if (*c1 == nullptr) {
    std::snprintf(msg, sizeof msg, "%s: crv1_p WmPCpyCvC error", name);
    return BdgFail(snap, msg, -10);
  }
  if (ymcv02(*c1) < 0) {
    std::snprintf(msg, sizeof msg, "%s: ymcv02 error", name);
    return BdgFail(snap, msg, -9);
  }
  double v[3];
  for (int i = 0; i < 3; ++i) v[i] = dmin * unvec[i];
  if (yfcv05(3, *c1, v) != 0) {
    std::snprintf(msg, sizeof msg, "%s: yfcv05 for NO.1 error", name);
    return BdgFail(snap, msg, -9);
  }
  *c2 = WmPCpyCvC(nullptr, *c1);
  if (*c2 == nullptr) {
    std::snprintf(msg, sizeof msg, "%s: crv2_p WmPCpyCvC error", name);
    return BdgFail(snap, msg, -10);
  }
  for (int i = 0; i < 3; ++i) v[i] = (dmax - dmin) * unvec[i];
  if (yfcv05(3, *c2, v) != 0) {
    std::snprintf(msg, sizeof msg, "%s: yfcv05 for NO.2 error", name);
    return BdgFail(snap, msg, -9);
  }
  ymcv03(*c2);
  return 0;
}

void FreeLoose(YCrv* a, YCrv* b) {
  if (a != nullptr) WmFreeCvC(a);
  if (b != nullptr) WmFreeCvC(b);
}

void TabDone(bool snap, std::int32_t id, const char* title, const char* stname,
             const YSrf* srf) {
  if (!snap) return;
  WmSnpSrf(id, title, srf, WM_SNP_ALL);
  BdgSnpVal(stname, "d", 0);
}

}  // namespace

int ygtb01J0(const YCrv* crv_p, const double* unvec, double dmin, double dmax,
             const double* tol, YSrf* srf_p) {
  BDG_TRACE(63054, "ygtb01J0");
  const bool snap = bdg_trc.snapping();
  YCrv* c1 = nullptr;
  YCrv* c2 = nullptr;
  int st = TabCopies(snap, "ygtb01J0", crv_p, unvec, dmin, dmax, &c1, &c2);
  if (st != 0) {
    FreeLoose(c1, c2);
    if (snap) BdgSnpVal("ygtb01J0:status=", "d", st);
    return st;
  }
  const std::int32_t form = YREG, nsg = 4;
  YCbnd* loop = WmAllcCbSg(1, srf_p, 1, &form, &nsg);
  if (loop == nullptr) {
    FreeLoose(c1, c2);
    if (snap) BdgSnpVal("ygtb01J0:status=", "d", -10);
    return BdgFail(snap, " ygtb01J0: WmAllcCbSg error", -10);
  }
  YSgm* s[4];
  s[0] = loop->sgm_p;
  for (int k = 1; k < 4; ++k) s[k] = s[k - 1]->next_p;
  for (YSgm* g : s) g->slit = 0;
  s[0]->crv_p = c1;
  s[2]->crv_p = c2;
  auto fail = [&](const char* msg, int status) {
    if (snap) BdgSnpVal("ygtb01J0:status=", "d", status);
    return BdgFail(snap, msg, status);
  };
  double s1[3], e1[3], s2[3], e2[3];
  if (yvtp00(c1, 1, e1) != 0) return fail("ygtb01J0: yvtp00 error", -1);
  if (yvtp00(c2, 0, s2) != 0) return fail("ygtb01J0: yvtp00 error ", -1);
  YCrv* line = nullptr;
  if (ygln01(3, e1, s2, tol, &line) != 0) return fail(nullptr, -9);
  s[1]->crv_p = line;
  if (yvtp00(c1, 0, s1) != 0) return fail("ygtb01J0: yvtp00 error ", -1);
  if (yvtp00(c2, 1, e2) != 0) return fail("ygtb01J0: yvtp00 error ", -1);
  line = nullptr;
  if (ygln01(3, s1, e2, tol, &line) != 0) return fail(nullptr, -9);
  s[3]->crv_p = line;
  ymcv03(line);
  TabDone(snap, bdg_trc.id(), "ygtb01J0 :tbc_p=", "ygtb01J0:status=", srf_p);
  return 0;
}

int ygtb01J1(const YCrv* crv_p, const double* unvec, double dmin, double dmax, double ts,
             double te, const double* tol, YSrf* srf_p) {
  BDG_TRACE(63055, "ygtb01J1");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("ts", "E", ts);
    BdgSnpVal("te", "E", te);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  YCrv* c1 = nullptr;
  YCrv* c2 = nullptr;
  int st = TabCopies(snap, "ygtb01J1", crv_p, unvec, dmin, dmax, &c1, &c2);
  if (st == 0) {
    const std::int32_t form[2] = {YREG, YREG}, nsg[2] = {1, 1};
    YCbnd* loop = WmAllcCbSg(1, srf_p, 2, form, nsg);
    if (loop == nullptr) {
      st = BdgFail(snap, " ygtb01J1: WmAllcCbSg error", -10);
    } else {
      loop->sgm_p->slit = 0;
      loop->sgm_p->crv_p = c1;
      loop->next_p->sgm_p->slit = 0;
      loop->next_p->sgm_p->crv_p = c2;
      TabDone(snap, bdg_trc.id(), "ygtb01J1 :tbc_p=", "ygtb01J1:status=", srf_p);
      return 0;
    }
  }
  FreeLoose(c1, c2);
  if (snap) BdgSnpVal("ygtb01J1:status=", "d", st);
  return st;
}

int ygtb01(const YCrv* crv_P, const double* nvec, double d1, double d2, const double* tol,
           YSrf** tbcsrf_p) {
  BDG_TRACE(60637, "ygtb01");
  const bool snap = bdg_trc.snapping();
  *tbcsrf_p = nullptr;
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "(i)ygtb01:***** input crv_P *****", crv_P);
    Bdgsnp("nvec", "E", nvec, 3, 3);
    BdgSnpVal("d1", "E", d1);
    BdgSnpVal("d2", "E", d2);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  YSrf* srf = nullptr;
  auto fail = [&](const char* msg, int st) {
    if (srf != nullptr) WmFreeSfC(srf);
    if (snap) BdgSnpVal("ygtb01:status=", "d", st);
    return BdgFail(snap, msg, st);
  };
  if (!(std::fabs(d2 - d1) > tol[0])) return fail(" ygtb01: input arg (d2 - d1) error ", -3);
  const double dmin = d2 < d1 ? d2 : d1;
  const double dmax = d2 < d1 ? d1 : d2;
  double un[3], len = 0.0;
  if (zqvt04(3, nvec, &len, un) != 0) return fail(" ygtb01: input arg nvec error ", -2);
  if (!(len > tol[0])) return fail(" ygtb01: input arg lng error ", -2);
  if (yicv00(crv_P) < 0) return fail("ygtb01: yicv00 error", -9);
  const YBcrv* ib = crv_P->bcrv_p;
  if (ib->dim != 3) return fail(" ygtb01: input crv error ", -1);
  if (ib->ctyp == YBLINE) {
    const auto* la = static_cast<const YLinAtr*>(ib->attribute_u);
    if (zkvt00(3, la->drc_vec, un, tol[1]) != 1) return fail("ygtb01:  nvec error ", -2);
  }

  const YCrvExp* ex = ib->ctyp == YBFCRV ? ib->crv_exp_p : nullptr;
  if (ex != nullptr)
    srf = WmPAlcTabC(nullptr, 1, ib->ctyp, 1, ex->dim, ex->m, ex->ncp, ex->nsgm, ex->rat,
                     ex->homo, ex->form, ex->unimlt);
  else
    srf = WmPAlcTabC(nullptr, 1, ib->ctyp, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  if (srf == nullptr) return fail(" ygtb01: WmPAlcTabC error", -10);
  if (WmAllcPa(srf) == nullptr) return fail(" ygtb01: WmAllPa error ", -10);
  YBsrf* bs = srf->bsrf_p;
  auto* atr = static_cast<YTbcAtr*>(bs->attribute_u);
  bs->styp = YBTABCYL;
  if (WmCCpyCvC(atr->crv_p, crv_P) != 0) return fail(" WmCCpyCvC error ", -9);
  YCrv* gc = atr->crv_p;
  if (gc->box_effect == YEFFECT) gc->box_effect = YNEFFECT;
  for (int i = 0; i < 3; ++i) atr->norm_vec[i] = un[i];
  bs->prm_form = ib->prm_form;
  bs->srf_exp_p = nullptr;
  srf->mtype = YTABCYL;
  srf->uv_effect = YNEFFECT;
  srf->para_contsist = YNPARACONS;
  srf->uv_form = YUVCRV;
  srf->apx_tol = 0.0;
  srf->srf_side = TRUE;
  srf->box_effect = YNEFFECT;

  double period = 0.0;
  const int pst = yicv02(gc, &period);
  if (pst < 0) return fail(" ygtb01:input crv error ", -1);
  double ts = 0.0, te = 0.0;
  if (yicv07(gc, &ts, &te) != 0) return fail(" ygtb01:input crv error ", -1);
  double tmin = ts < te ? ts : te;
  double tmax = ts < te ? te : ts;
  if (pst == 0 || pst == 1) {
    double a = 0.0, b = 0.0;
    if (yibc05(gc->bcrv_p, tmin, &a) < 0 || yibc05(gc->bcrv_p, tmax, &b) < 0)
      return fail(" ygtb01:input crv error ", -1);
    if (b <= a) {
      tmin = a;
      tmax = b + period;
    }
    gc->prm_range_p->ts = te > ts ? tmin : tmax;
    gc->prm_range_p->te = te > ts ? tmax : tmin;
  }
  const int lst = pst == 0 ? ygtb01J1(gc, un, dmin, dmax, tmin, tmax, tol, srf)
                           : ygtb01J0(gc, un, dmin, dmax, tol, srf);
  if (lst != 0)
    return fail(pst == 0 ? "ygtb01:ygtb01J1 error " : "ygtb01:ygtb01J0 error ", -30);
  YParea* pa = srf->parea_p;
  pa->su = tmin;
  pa->eu = tmax;
  pa->sv = dmin;
  pa->ev = dmax;
  srf->pareaf = YCONBND;
  srf->srfpriv_p = nullptr;
  if (const int rst = ykrcSrfOut(srf, tbcsrf_p); rst != 0) return rst;
  TabDone(snap, bdg_trc.id(), "ygtb01 sun :tbcsrf_p=", "ygtb01:status=", srf);
  return 0;
}

int ygtb00(const YCrv* crv_P, const double* nvec, double dstp, double dstm, const double* tol,
           YSrf** tbcsrf_p) {
  BDG_TRACE(63064, "ygtb00");
  const bool snap = bdg_trc.snapping();
  *tbcsrf_p = nullptr;
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "(i)ygtb00:***** input crv_P *****", crv_P);
    Bdgsnp("nvec", "E", nvec, 3, 3);
    BdgSnpVal("dstp", "E", dstp);
    BdgSnpVal("dstm", "E", dstm);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  auto fail = [&](const char* msg, int st) {
    if (snap) BdgSnpVal("ygtb00:status=", "d", st);
    return BdgFail(snap, msg, st);
  };
  if (tol[0] <= 0.0 || tol[1] <= 0.0) return fail("ygtb00: tol error", -31);
  if (dstp < 0.0) return fail("ygtb00: input arg dstp error ", -3);
  if (dstm < 0.0) return fail("ygtb00: input arg dstm error ", -4);
  if (!(std::fabs(dstp + dstm) > tol[0])) return fail("ygtb00: input arg (dstp + dstm) error ", -4);
  YSrf* srf = nullptr;
  const int st = ygtb01(crv_P, nvec, -dstm, dstp, tol, &srf);
  if (st < 0) return fail(" ygtb00 : ygtb01 error ", st);
  *tbcsrf_p = srf;
  TabDone(snap, bdg_trc.id(), "ygtb00 sun :tbcsrf_p=", "ygtb00:status=", srf);
  return st;
}
