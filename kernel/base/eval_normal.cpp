// Unit normals of base surfaces where Su x Sv degenerates: the normal
// stored at a pole, the pole normals of surfaces of revolution, cones and
// spheres from their axes, the limit direction of the normal from the
// second derivatives with a sampling fallback, and the representative
// direction of a set of sampled normals.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/eval_internal.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"

using namespace yeval;

namespace {

void SnapVec(bool snap, const char* label, const double* v) {
  if (snap) Bdgsnp(label, "E", v, 3, 3);
}

// The pole information of a base surface, or null.
const YPoleInf* PoleOf(const YBsrf* b) {
  const void* a = b->attribute_u;
  switch (b->styp) {
    case YBREVOLUTION: return a ? static_cast<const YRvlAtr*>(a)->pole_inf_p : nullptr;
    case YBCONE: return a ? static_cast<const YCneAtr*>(a)->pole_inf_p : nullptr;
    case YBSPHERE: return a ? static_cast<const YSphAtr*>(a)->pole_inf_p : nullptr;
    case YBFSRF: return b->srf_exp_p ? b->srf_exp_p->pole_inf_p : nullptr;
    default: return nullptr;
  }
}

// The pole normal of an analytic surface: -s axis at the start of v
// (pole_flag 3), s axis at its end (4), s = +1 for YRIGHT and -1 otherwise.
int AxisNormal(YeRlflag rlflag, const double* axis, int pole_flag, double* nrm) {
  if (pole_flag != 3 && pole_flag != 4) return -9;
  const double s = (rlflag == YRIGHT ? 1.0 : -1.0) * (pole_flag == 3 ? -1.0 : 1.0);
  for (int i = 0; i < 3; ++i) nrm[i] = s * axis[i];
  return 0;
}

int AxisReport(bool snap, int status, const double* nrm) {
  if (status != 0) return Done(snap, status, nullptr);
  SnapVec(snap, "nrm", nrm);
  return 0;
}

}  // namespace

int yvnvE0(const YRvlAtr* atr, int pole_flag, double* nrm) {
  BDG_TRACE(60784, "yvnvE0");
  return AxisReport(bdg_trc.snapping(), AxisNormal(atr->rlflag, atr->rev_vec, pole_flag, nrm), nrm);
}

int yvnvE1(const YCneAtr* atr, int pole_flag, double* nrm) {
  BDG_TRACE(60785, "yvnvE1");
  return AxisReport(bdg_trc.snapping(), AxisNormal(atr->rlflag, atr->base_z, pole_flag, nrm), nrm);
}

int yvnvE2(const YSphAtr* atr, int pole_flag, double* nrm) {
  BDG_TRACE(60786, "yvnvE2");
  return AxisReport(bdg_trc.snapping(), AxisNormal(atr->rlflag, atr->base_z, pole_flag, nrm), nrm);
}

int yvnv00(const YBsrf* bsrf_p, const double* uv, int uflag, int vflag, const double* val,
           double* nrm, int* nrm_inf_p) {
  BDG_TRACE(60780, "yvnv00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("uv", "E", uv, 2, 2);
    if (val != nullptr) Bdgsnp("val", "E", val, 9, 3);
  }
  *nrm_inf_p = 3;
  if (bsrf_p->styp < YBPLANE || bsrf_p->styp > YBFSRF) return Done(snap, -50, nullptr);
  const YPoleInf* p = PoleOf(bsrf_p);
  int pole_case = 0;
  if (p != nullptr && p->poleu != YNONE) {
    if ((p->poleu == YS || p->poleu == YB) && std::fabs(uv[0] - p->str_poleu_par) < 1e-8) {
      pole_case = 1;
    } else if ((p->poleu == YE || p->poleu == YB) && std::fabs(uv[0] - p->end_poleu_par) < 1e-8) {
      pole_case = 2;
    }
  } else if (p != nullptr && p->polev != YNONE) {
    if ((p->polev == YS || p->polev == YB) && std::fabs(uv[1] - p->str_polev_par) < 1e-8) {
      pole_case = 3;
    } else if ((p->polev == YE || p->polev == YB) && std::fabs(uv[1] - p->end_polev_par) < 1e-8) {
      pole_case = 4;
    }
  }
  if (pole_case != 0) {
    const YeEffect flags[4] = {p->su_nrm_flag, p->eu_nrm_flag, p->sv_nrm_flag, p->ev_nrm_flag};
    const double* stored[4] = {p->str_poleu_nrm, p->end_poleu_nrm, p->str_polev_nrm,
                               p->end_polev_nrm};
    if (flags[pole_case - 1] == YEFFECT) {
      for (int i = 0; i < 3; ++i) nrm[i] = stored[pole_case - 1][i];
      *nrm_inf_p = 1;
    } else {
      const int st = yvnvD0(bsrf_p, pole_case, uflag, vflag, nrm);
      if (st < 0) return Done(snap, st, nullptr);
      *nrm_inf_p = 2;
    }
  } else {
    const int st = yvnvD1(bsrf_p, uv, uflag, vflag, nrm);
    if (st < 0) return Done(snap, st, "yvnvD1 error");
    *nrm_inf_p = 3;
  }
  if (snap) {
    SnapVec(snap, "nrm", nrm);
    BdgSnpVal("nrm_inf", "%d", *nrm_inf_p);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int yvnvD1(const YBsrf* bsrf_p, const double* uv, int uflag, int vflag, double* nrm) {
  BDG_TRACE(60787, "yvnvD1");
  const bool snap = bdg_trc.snapping();
  double h[2][2];
  int st_h[2];
  if (yibs01(bsrf_p, h[0], h[1], &st_h[0], &st_h[1]) < 0) return Done(snap, -9, "yibs01 error");
  double period[2];
  int st_prd[2];
  if (yibs02(bsrf_p, period, st_prd) < 0) return Done(snap, -9, "yibs02 error");
  bool rev[2];
  for (int i = 0; i < 2; ++i) {
    if (st_h[i] != 0) {
      h[i][0] = uv[i] - 10.0;
      h[i][1] = uv[i] + 10.0;
    }
    rev[i] = st_prd[i] == 1 && std::fabs(uv[i] - h[i][1]) <= 1e-4;
  }
  double val[18];
  if (yvsf13(bsrf_p, uv, 2, uflag, vflag, val) != 0) return Done(snap, -9, "yvsf13 error");
  const double* su = val + 3;
  const double* sv = val + 6;
  const double* suu = val + 9;
  const double* suv = val + 12;
  const double* svv = val + 15;
  double nu[3], nv[3], t1[3], t2[3];
  Cross(su, suv, t1);
  Cross(suu, sv, t2);
  for (int i = 0; i < 3; ++i) nu[i] = (rev[0] ? -1.0 : 1.0) * (t1[i] + t2[i]);
  Cross(su, svv, t1);
  Cross(suv, sv, t2);
  for (int i = 0; i < 3; ++i) nv[i] = (rev[1] ? -1.0 : 1.0) * (t1[i] + t2[i]);
  const double lenu = std::sqrt(zqDot(3, nu, nu));
  const double lenv = std::sqrt(zqDot(3, nv, nv));
  if (snap) {
    SnapVec(snap, "nu", nu);
    SnapVec(snap, "nv", nv);
  }
  double w[3] = {0.0, 0.0, 1.0};
  if (lenu > 1e-4 && lenv > 1e-4) {
    SnapMsg(snap, "limit direction from nu and nv");
    const double* pick = nullptr;
    if (lenu > 2.0 * lenv) pick = nu;
    else if (lenv > 2.0 * lenu) pick = nv;
    else if (zqDot(3, nu, nv) >= 0.0) {
      for (int i = 0; i < 3; ++i) w[i] = nu[i] + nv[i];
    } else {
      pick = lenv > lenu ? nv : nu;
    }
    if (pick != nullptr) for (int i = 0; i < 3; ++i) w[i] = pick[i];
  } else if (lenu > 1e-4 || lenv > 1e-4) {
    SnapMsg(snap, "limit direction from one of nu and nv");
    const double* pick = lenu > 1e-4 ? nu : nv;
    for (int i = 0; i < 3; ++i) w[i] = pick[i];
  } else {
    // The normal of the nearest of nine sample points where it exists.
    SnapMsg(snap, "normal of the nearest sample point");
    double recs[9][3];
    for (int b = 0; b < 3; ++b) {
      for (int a = 0; a < 3; ++a) {
        double* r = recs[3 * b + a];
        r[0] = a == 0 ? h[0][0] : (a == 1 ? (h[0][0] + h[0][1]) / 2.0 : h[0][1]);
        r[1] = b == 0 ? h[1][0] : (b == 1 ? (h[1][0] + h[1][1]) / 2.0 : h[1][1]);
        r[2] = std::fabs(uv[0] - r[0]) + std::fabs(uv[1] - r[1]);
      }
    }
    if (zwrecSTG1(3, 9, 3, 0, recs[0], recs[0]) != 0) return Done(snap, -9, "zwrecSTG1 error");
    for (int k = 0; k < 9; ++k) {
      double sval[9];
      if (yvsf13(bsrf_p, recs[k], 1, uflag, vflag, sval) != 0) {
        return Done(snap, -9, "yvsf13 error");
      }
      double len, unit[3];
      if (zqUnitCross(sval + 3, sval + 6, &len, unit) == 0 && len > 1e-4) {
        for (int i = 0; i < 3; ++i) w[i] = unit[i];
        break;
      }
    }
  }
  double len;
  if (zqvt04(3, w, &len, nrm) != 0) return Done(snap, -9, "no direction");
  SnapVec(snap, "nrm", nrm);
  if (snap) BdgSnpVal("status", "%d", 0);
  return 0;
}

int yvnvF0(int dim, int nvec, const double* vcti, double* vcto) {
  BDG_TRACE(66539, "yvnvF0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("nvec", "%d", nvec);
  }
  if ((dim != 2 && dim != 3) || nvec < 1) return Done(snap, -1, "dim or nvec is error");
  double* total = static_cast<double*>(WmAllcWk(WmSizAry(nvec, 8)));
  if (total == nullptr) return Done(snap, -10, nullptr);
  std::int32_t* member = static_cast<std::int32_t*>(WmAllcWk(WmSizAry(nvec, 4)));
  if (member == nullptr) {
    WmFreeWk(total);
    return Done(snap, -10, nullptr);
  }
  double lo = 1e50;
  double hi = 0.0;
  for (int i = 0; i < nvec; ++i) {
    double sum = 0.0;
    for (int j = 0; j < nvec; ++j) {
      double d = 0.0;
      if (j != i) znpp00(dim, vcti + dim * i, vcti + dim * j, &d);
      sum += d;
    }
    total[i] = sum;
    if (sum < lo) lo = sum;
    if (sum > hi) hi = sum;
  }
  lo -= 1e-6;
  hi += 1e-6;
  const int quorum = (nvec + 1) / 2;
  int nmember = 0;
  for (int ndiv = nvec; ndiv >= 1 && nmember == 0; --ndiv) {
    const double width = (hi - lo) / ndiv;
    for (int k = 0; k < ndiv; ++k) {
      // The first and last groups are open outward, so one group holds
      // every vector whatever the rounding of the widths.
      const double gl = k == 0 ? -HUGE_VAL : lo + k * width;
      const double gh = k == ndiv - 1 ? HUGE_VAL : lo + (k + 1) * width;
      int n = 0;
      for (int i = 0; i < nvec; ++i) {
        if (total[i] > gl && total[i] <= gh) member[n++] = i;
      }
      if (n == 0) SnapMsg(snap, "*****No member*****");
      if (n >= quorum) {
        nmember = n;
        break;
      }
    }
  }
  double sum[3] = {0.0, 0.0, 0.0};
  for (int k = 0; k < nmember; ++k) {
    for (int c = 0; c < dim; ++c) sum[c] += vcti[dim * member[k] + c];
  }
  int status = 0;
  double len;
  if (zqvt04(dim, sum, &len, vcto) != 0) status = -2;
  if (WmFreeWk(member) != 0) status = -10;
  if (WmFreeWk(total) != 0) status = -10;
  if (status != 0) return Done(snap, status, nullptr);
  if (snap) {
    Bdgsnp("vcto", "E", vcto, dim, dim);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}
