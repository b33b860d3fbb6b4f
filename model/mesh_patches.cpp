// Initial patches of a surface by its kind: the circular directions of the
// analytic kinds divided into arcs within the chord tolerance, straight
// directions in one span, free directions at their break points.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/ykernel.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yapprox.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/yspline.h"
#include "model/mesh_grid_internal.h"
#include "model/nsglb.h"

void mgSnpList(const double* list, std::int32_t n) {
  for (std::int32_t i = 0; i < n; i += 5) {
    char line[128];
    int len = 0;
    for (std::int32_t k = i; k < n && k < i + 5; ++k) {
      len += std::snprintf(line + len, sizeof line - static_cast<std::size_t>(len),
                           k == i ? "   %12.6f" : " %12.6f", list[k]);
    }
    BdgSnpLin(line);
  }
}

namespace {

// A circle or ellipse in its plane: centre, unit axes x and y; the curve
// runs c + a cos t x + b sin t y, counterclockwise about x × y.
struct mgConic {
  double c[3], x[3], y[3];
  double a, b;  // radii (equal for a circle)
};

// Parameters of the points approximating the arc of k from angle a0 to a1
// (radii plus ofsval when ofsdir is not 0) within plytol, put onto s..e,
// as a list of page. 0; -1; -3 the arc; -4 its points.
int mgArcDiv(void* page, const mgConic& k, bool ellipse, double a0, double a1, double s, double e,
             int ofsdir, double ofsval, const double* tolA, double plytol, std::int32_t* num,
             double** list) {
  const double ra = ofsdir != 0 ? k.a + ofsval : k.a;
  const double rb = ofsdir != 0 ? k.b + ofsval : k.b;
  double n[3], len = 0.0, sp[3], ep[3];
  zqUnitCross(k.x, k.y, &len, n);
  for (int i = 0; i < 3; ++i) {
    sp[i] = k.c[i] + ra * std::cos(a0) * k.x[i] + rb * std::sin(a0) * k.y[i];
    ep[i] = k.c[i] + ra * std::cos(a1) * k.x[i] + rb * std::sin(a1) * k.y[i];
  }
  YCrv* arc = nullptr;
  const int gst = ellipse ? ygel01(3, k.c, k.x, ra, rb, n, sp, ep, tolA, &arc)
                          : ygcl01(3, k.c, n, sp, ep, tolA, &arc);
  if (gst != 0 || arc == nullptr) {
    WmFreeCvC(arc);
    return -3;
  }
  const double wtol[2] = {plytol, tolA[1]};
  int dim = 0, np = 0;
  double* pnt = nullptr;
  double* prm = nullptr;
  const int ast = yacp02(arc, 1, 0.0, 0.0, 0, 0.0, 1, wtol, 500, &dim, &np, &pnt, &prm);
  WmFreeCvC(arc);
  if (ast < 0 || ast == 4 || ast == 5 || np < 2) {
    WmFreeWk(pnt);
    WmFreeWk(prm);
    return -4;
  }
  *list = mgTakeList(page, np);
  if (*list != nullptr) {
    std::memcpy(*list, prm, sizeof(double) * static_cast<std::size_t>(np));
    NSglbNExPrRng(np, *list, s, e);
    *num = np - 1;
  }
  WmFreeWk(pnt);
  WmFreeWk(prm);
  return *list != nullptr ? 0 : -1;
}

// A list of n + 1 values of page copied from vals.
int mgCopyList(void* page, const double* vals, std::int32_t n, std::int32_t* num, double** list) {
  *list = mgTakeList(page, n + 1);
  if (*list == nullptr) return -1;
  std::memcpy(*list, vals, sizeof(double) * static_cast<std::size_t>(n + 1));
  *num = n;
  return 0;
}

int mgPair(void* page, double a, double b, std::int32_t* num, double** list) {
  const double v[2] = {a, b};
  return mgCopyList(page, v, 1, num, list);
}

void mgUnit(const double* v, double* out) {
  double len = 0.0;
  zqvt04(3, v, &len, out);
}

// The division of one direction from a curve (generating curve or profile):
// a line its range, an arc or elliptic arc between its range's angles put
// onto s..e, a free curve its break points (kind 1).
int mgCurveDiv(void* page, const YCrv* crv, double s, double e, int ofsdir, double ofsval,
               const double* tolA, double plytol, std::int32_t* num, double** list,
               std::uint8_t* kind) {
  *kind = 2;
  const YBcrv* bc = crv->bcrv_p;
  double ts = 0.0, te = 0.0;
  if (bc->ctyp != YBFCRV && yicv07(crv, &ts, &te) != 0) return -3;
  if (te < ts) std::swap(ts, te);
  switch (bc->ctyp) {
    case YBLINE:
      return mgPair(page, ts, te, num, list);
    case YBCIRCLE: {
      const auto* a = static_cast<const YCirAtr*>(bc->attribute_u);
      mgConic k{};
      std::memcpy(k.c, a->center, sizeof k.c);
      mgUnit(a->base_x, k.x);
      mgUnit(a->base_y, k.y);
      k.a = k.b = a->radius;
      return mgArcDiv(page, k, false, ts, te, s, e, ofsdir, ofsval, tolA, plytol, num, list);
    }
    case YBELLIPS: {
      const auto* a = static_cast<const YElpAtr*>(bc->attribute_u);
      mgConic k{};
      std::memcpy(k.c, a->center, sizeof k.c);
      mgUnit(a->base_x, k.x);
      mgUnit(a->base_y, k.y);
      k.a = a->lradius;
      k.b = a->sradius;
      return mgArcDiv(page, k, true, ts, te, s, e, ofsdir, ofsval, tolA, plytol, num, list);
    }
    case YBFCRV: {
      const YCrvExp* x = bc->crv_exp_p;
      *kind = 1;
      return mgCopyList(page, x->bspl_ary_p->brk_p, x->nsgm, num, list);
    }
    default:
      return -3;
  }
}

// The circle of a cylinder, cone or sphere: u (and for a sphere v) by arc
// division over the parameter area; the sense of the angle is x × y.
template <class Atr>
int mgRoundDiv(void* page, const YSrf* srf, bool both, int ofsdir, double ofsval,
               const double* tolA, double plytol, NPchDat* pch) {
  const auto* a = static_cast<const Atr*>(srf->bsrf_p->attribute_u);
  const YParea* pa = srf->parea_p;
  mgConic k{};
  std::memcpy(k.c, a->center, sizeof k.c);
  mgUnit(a->base_x, k.x);
  mgUnit(a->base_y, k.y);
  k.a = k.b = a->radius;
  pch->udvkind = pch->vdvkind = 2;
  int st = mgArcDiv(page, k, false, pa->su, pa->eu, pa->su, pa->eu, ofsdir, ofsval, tolA, plytol,
                    &pch->unum, &pch->uprmA);
  if (st != 0) return st;
  if (both) {
    return mgArcDiv(page, k, false, pa->sv, pa->ev, pa->sv, pa->ev, ofsdir, ofsval, tolA, plytol,
                    &pch->vnum, &pch->vprmA);
  }
  return mgPair(page, pa->sv, pa->ev, &pch->vnum, &pch->vprmA);
}

// The first three values of control point i (divided by the weight when
// they are stored multiplied by it).
void mgCtlPoint(const YCrvExp* x, int i, double* p) {
  const int stride = x->rat == YRAT ? 4 : 3;
  const double* cp = x->bspl_ary_p->bspl_cp_p + stride * i;
  const double w = x->rat == YRAT && x->homo == YYES && cp[3] != 0.0 ? cp[3] : 1.0;
  for (int k = 0; k < 3; ++k) p[k] = cp[k] / w;
}

}  // namespace

int NSglbNInPcRvl_01(const YRvlAtr* rvl, const double* tolA, double* pnt, double* foot,
                     double* dist) {
  BDG_TRACE(kMgIdInPcRvl01, "NSglbNInPcRvl_01");
  const YCrv* crv = rvl->crv_p;
  bool first = true;
  *dist = 0.0;
  auto take = [&](const double* p) {
    double f[3], prm = 0.0, d = 0.0;
    zhpl00(3, p, 3, rvl->pnt, rvl->rev_vec, tolA[0], tolA[1], f, &prm, &d);
    if (first || d > *dist) {
      *dist = d;
      std::memcpy(pnt, p, 3 * sizeof(double));
      std::memcpy(foot, f, 3 * sizeof(double));
    }
    first = false;
  };
  const YeCtyp ctyp = crv->bcrv_p->ctyp;
  if (ctyp == YBLINE) {
    for (int end = 0; end <= 1; ++end) {
      double p[3] = {0.0, 0.0, 0.0};
      yvtp00(crv, end, p);
      take(p);
    }
    return 0;
  }
  YCrv* conv = nullptr;
  const YCrv* fc = crv;
  if (ctyp != YBFCRV) {
    if (yaac00(3, crv, 1, tolA, &conv) != 0 || conv == nullptr) {
      WmFreeCvC(conv);
      return -10;
    }
    fc = conv;
  }
  const YCrvExp* x = fc->bcrv_p->crv_exp_p;
  for (int i = 0; i < x->ncp; ++i) {
    double p[3];
    mgCtlPoint(x, i, p);
    take(p);
  }
  WmFreeCvC(conv);
  return 0;
}

int NSglbNInPcPln(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, NPchDat* pch) {
  BDG_TRACE(kMgIdInPcPln, "NSglbNInPcPln");
  (void)ofsdir, (void)ofsval, (void)tolA, (void)prmtolA, (void)chktol;
  const YParea* pa = srf->parea_p;
  pch->udvkind = pch->vdvkind = 2;
  const int st = mgPair(page, pa->su, pa->eu, &pch->unum, &pch->uprmA);
  return st != 0 ? st : mgPair(page, pa->sv, pa->ev, &pch->vnum, &pch->vprmA);
}

int NSglbNInPcTbc(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch) {
  BDG_TRACE(kMgIdInPcTbc, "NSglbNInPcTbc");
  (void)prmtolA, (void)chktol;
  const auto* a = static_cast<const YTbcAtr*>(srf->bsrf_p->attribute_u);
  const YParea* pa = srf->parea_p;
  // The arc parameters go onto the generating curve's own range, where the
  // surface's u runs.
  double ts = 0.0, te = 0.0;
  if (a->crv_p->bcrv_p->ctyp != YBFCRV && yicv07(a->crv_p, &ts, &te) != 0) return -3;
  if (te < ts) std::swap(ts, te);
  pch->vdvkind = 2;
  const int st = mgCurveDiv(page, a->crv_p, ts, te, ofsdir, ofsval, tolA, plytol, &pch->unum,
                            &pch->uprmA, &pch->udvkind);
  return st != 0 ? st : mgPair(page, pa->sv, pa->ev, &pch->vnum, &pch->vprmA);
}

int NSglbNInPcRvl(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch) {
  BDG_TRACE(kMgIdInPcRvl, "NSglbNInPcRvl");
  (void)prmtolA, (void)chktol;
  const auto* a = static_cast<const YRvlAtr*>(srf->bsrf_p->attribute_u);
  const YParea* pa = srf->parea_p;
  double far[3], foot[3], dist = 0.0;
  if (NSglbNInPcRvl_01(a, tolA, far, foot, &dist) != 0) return -10;
  if (10.0 * tolA[0] > dist) return -2;
  mgConic k{};
  std::memcpy(k.c, foot, sizeof k.c);
  double axis[3], r[3];
  mgUnit(a->rev_vec, axis);
  if (a->rlflag == YLEFT) {
    for (double& c : axis) c = -c;
  }
  zqvt01(3, far, foot, r);
  mgUnit(r, k.x);
  zqVecCross(axis, k.x, k.y);
  k.a = k.b = dist;
  pch->udvkind = 2;
  const int st = mgArcDiv(page, k, false, pa->su, pa->eu, pa->su, pa->eu, ofsdir, ofsval, tolA,
                          plytol, &pch->unum, &pch->uprmA);
  if (st != 0) return st;
  return mgCurveDiv(page, a->crv_p, pa->sv, pa->ev, ofsdir, ofsval, tolA, plytol, &pch->vnum,
                    &pch->vprmA, &pch->vdvkind);
}

int NSglbNInPcCyl(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch) {
  BDG_TRACE(kMgIdInPcCyl, "NSglbNInPcCyl");
  (void)prmtolA, (void)chktol;
  return mgRoundDiv<YCylAtr>(page, srf, false, ofsdir, ofsval, tolA, plytol, pch);
}

int NSglbNInPcCon(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch) {
  BDG_TRACE(kMgIdInPcCon, "NSglbNInPcCon");
  (void)prmtolA, (void)chktol;
  return mgRoundDiv<YCneAtr>(page, srf, false, ofsdir, ofsval, tolA, plytol, pch);
}

int NSglbNInPcSph(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch) {
  BDG_TRACE(kMgIdInPcSph, "NSglbNInPcSph");
  (void)prmtolA, (void)chktol;
  return mgRoundDiv<YSphAtr>(page, srf, true, ofsdir, ofsval, tolA, plytol, pch);
}

int NSglbNInPcFsf(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch) {
  BDG_TRACE(kMgIdInPcFsf, "NSglbNInPcFsf");
  (void)ofsdir, (void)ofsval, (void)tolA, (void)prmtolA, (void)chktol, (void)plytol;
  const YSrfExp* x = srf->bsrf_p->srf_exp_p;
  pch->udvkind = pch->vdvkind = 1;
  const int st = mgCopyList(page, x->srf_bspl_ary_p->brku_p, x->nsgmu, &pch->unum, &pch->uprmA);
  return st != 0 ? st
                 : mgCopyList(page, x->srf_bspl_ary_p->brkv_p, x->nsgmv, &pch->vnum, &pch->vprmA);
}

int NSglbNInPcCre(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat** pchP) {
  BDG_TRACE(kMgIdInPcCre, "NSglbNInPcCre");
  const bool snap = bdg_trc.snapping();
  *pchP = nullptr;
  if (snap) BdgSnpLinF("ofsdir:%d ofsval:%f\n", ofsdir, ofsval);
  auto end = [&](int st) {
    if (snap) BdgSnpVal("stat =", "%d", st);
    return st;
  };
  const int styp = srf->bsrf_p->styp;
  if (styp < YBPLANE || styp > YBFSRF) return end(-2);
  auto* pch = static_cast<NPchDat*>(BmCAllocVseg(page, sizeof(NPchDat)));
  if (pch == nullptr) return end(-1);
  int st = 0;
  switch (styp) {
    case YBPLANE:
      st = NSglbNInPcPln(page, srf, ofsdir, ofsval, tolA, prmtolA, chktol, pch);
      break;
    case YBTABCYL:
      st = NSglbNInPcTbc(page, srf, ofsdir, ofsval, tolA, prmtolA, chktol, plytol, pch);
      break;
    case YBREVOLUTION:
      st = NSglbNInPcRvl(page, srf, ofsdir, ofsval, tolA, prmtolA, chktol, plytol, pch);
      break;
    case YBCYLINDER:
      st = NSglbNInPcCyl(page, srf, ofsdir, ofsval, tolA, prmtolA, chktol, plytol, pch);
      break;
    case YBCONE:
      st = NSglbNInPcCon(page, srf, ofsdir, ofsval, tolA, prmtolA, chktol, plytol, pch);
      break;
    case YBSPHERE:
      st = NSglbNInPcSph(page, srf, ofsdir, ofsval, tolA, prmtolA, chktol, plytol, pch);
      break;
    default:
      st = NSglbNInPcFsf(page, srf, ofsdir, ofsval, tolA, prmtolA, chktol, plytol, pch);
      break;
  }
  if (st == -1) return end(-1);
  if (st != 0) return end(-9 - styp);
  if (snap) {
    BdgSnpLinF("### 基底面の初期パッチデータ[U:%d,V:%d] ###", pch->unum, pch->vnum);
    BdgSnpLin("[ｕ方向パラメタ列]");
    mgSnpList(pch->uprmA, pch->unum + 1);
    BdgSnpLin("[ｖ方向パラメタ列]");
    mgSnpList(pch->vprmA, pch->vnum + 1);
  }
  *pchP = pch;
  return end(0);
}
