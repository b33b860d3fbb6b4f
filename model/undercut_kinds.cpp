// Normal samples of the undercut check by surface kind: one normal for a
// plane, a sample every 15 degrees of the angle ranges of the analytic
// kinds, and fractions of the knot spans of a free surface.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/ykernel.h"
#include "model/nsglb.h"
#include "model/surface_check_internal.h"

namespace {

constexpr double kHalfDeg = 0.008726646259971648;  // margin of 0.5 degrees
constexpr double kStep = 0.2617993877991494;       // 15 degrees
constexpr double kPerRad = 3.8197186342054885;     // steps of 15 degrees per radian

const YParea& Area(const YSrf* srf) { return *srf->parea_p; }

void SnpArea(const YSrf* srf, bool u, bool v) {
  const YParea& a = Area(srf);
  if (u) {
    BdgSnpVal("YSRFPAREASU(ysrfSP)", "%f", a.su);
    BdgSnpVal("YSRFPAREAEU(ysrfSP)", "%f", a.eu);
  }
  if (v) {
    BdgSnpVal("YSRFPAREASV(ysrfSP)", "%f", a.sv);
    BdgSnpVal("YSRFPAREAEV(ysrfSP)", "%f", a.ev);
  }
}

void SnpNormals(const char* maxLabel, const char* minLabel, const double* MaxNV,
                const double* MinNV) {
  Bdgsnp(maxLabel, "E", MaxNV, 3, 3);
  Bdgsnp(minLabel, "E", MinNV, 3, 3);
}

// One row of samples at v from half a degree inside each end of the u
// range, 15 degrees apart, and the last half a degree before its end; the
// cylinder and the cone.
int RowAtMiddle(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode,
                bool snap) {
  const YParea& a = Area(srf);
  const double ua = a.su + kHalfDeg;
  const double ub = a.eu - kHalfDeg;
  const double v = 0.5 * (a.sv + a.ev);
  const int l = static_cast<int>((ub - ua) * kPerRad);
  for (int i = 0; i <= l; ++i) {
    const double uv[2] = {ua + i * kStep, v};
    if (snap) Bdgsnp("uvA", "E", uv, 2, 2);
    if (NSglbChkSOPre(srf, uv, MaxNV, MinNV, tolA, mode) < 0) return -1;
  }
  const double uv[2] = {ub, v};
  if (NSglbChkSOPre(srf, uv, MaxNV, MinNV, tolA, mode) < 0) return -2;
  return 0;
}

int Cylindric(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode,
              bool snap, const char* rtnLabel) {
  if (snap) {
    SnpNormals("MaxNV", "MinNV", MaxNV, MinNV);
    SnpArea(srf, true, true);
  }
  const int st = RowAtMiddle(srf, MaxNV, MinNV, tolA, mode, snap);
  if (snap) {
    BdgSnpVal(rtnLabel, "%d", st);
    SnpNormals("MaxNV", "MinNV", MaxNV, MinNV);
  }
  return st;
}

// Position at fraction f between a and b.
double At(double a, double b, double f) { return (1.0 - f) * a + f * b; }

constexpr double kCoarse[3] = {0.1, 0.5, 0.9};
constexpr double kFine[5] = {0.1, 0.3, 0.5, 0.7, 0.9};

// Positions at the fine fractions of the spans that lie in lo .. hi.
int CountInside(const double* brk, std::int32_t nsgm, double lo, double hi) {
  int n = 0;
  for (std::int32_t i = 0; i < nsgm; ++i) {
    for (double f : kFine) {
      const double t = At(brk[i], brk[i + 1], f);
      if (t >= lo && t <= hi) ++n;
    }
  }
  return n;
}

}  // namespace

int NSglbChkSOPln(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode) {
  BDG_TRACE(BDG_ID_NSglbChkSOPln, "NSglbChkSOPln");
  static_cast<void>(tolA);
  static_cast<void>(mode);
  const auto* a = static_cast<const YPlnAtr*>(srf->bsrf_p->attribute_u);
  const double* x = a->base_x;
  const double* y = a->base_y;
  double n[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (len > 0.0) {
    for (double& c : n) c /= len;
  }
  std::memcpy(MaxNV, n, sizeof n);
  std::memcpy(MinNV, n, sizeof n);
  if (bdg_trc.snapping()) {
    BdgSnpVal("rtnv of NSCAM_OUTER", "%d", 0);
    Bdgsnp("nrmA", "E", n, 3, 3);
  }
  return 0;
}

int NSglbChkSOTbc(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode) {
  BDG_TRACE(BDG_ID_NSglbChkSOTbc, "NSglbChkSOTbc");
  const bool snap = bdg_trc.snapping();
  if (snap) SnpArea(srf, false, true);
  const auto* a = static_cast<const YTbcAtr*>(srf->bsrf_p->attribute_u);
  double uv[2] = {0.0, 0.5 * (Area(srf).sv + Area(srf).ev)};
  const int st = NSglbChkSOCbl(srf, a->crv_p, uv, MaxNV, MinNV, 0, tolA, mode);
  if (snap) BdgSnpVal("rtnv of NSglbChkSOTbc.c", "%d", st);
  return st;
}

int NSglbChkSORvl(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode) {
  BDG_TRACE(BDG_ID_NSglbChkSORvl, "NSglbChkSORvl");
  const bool snap = bdg_trc.snapping();
  const YParea& area = Area(srf);
  const double n = (area.eu - area.su) * kPerRad;
  if (snap) {
    SnpNormals("MaxNV", "MinNV", MaxNV, MinNV);
    BdgSnpVal("prmdeg", "%f", n);
    BdgSnpVal("YSRFPAREAEU(ysrfSP)", "%f", area.eu);
    BdgSnpVal("YSRFPAREASU(ysrfSP)", "%f", area.su);
  }
  const YCrv* profile = static_cast<const YRvlAtr*>(srf->bsrf_p->attribute_u)->crv_p;
  int st = 0;
  // The last profile of the loop may lie up to 15.5 degrees past eu.
  for (int k = 0; st >= 0 && k < n + 1.0; ++k) {
    double uv[2] = {area.su + kHalfDeg + k * kStep, 0.0};
    const int s = NSglbChkSOCbl(srf, profile, uv, MaxNV, MinNV, 1, tolA, mode);
    if (s < 0) st = s;
  }
  if (st >= 0) {
    double uv[2] = {area.eu - kHalfDeg, 0.0};
    const int s = NSglbChkSOCbl(srf, profile, uv, MaxNV, MinNV, 1, tolA, mode);
    if (s < 0) st = s;
  }
  if (snap) BdgSnpVal("rtnv of NSglbChkSORvl", "%d", st);
  return st;
}

int NSglbChkSOCyl(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode) {
  BDG_TRACE(BDG_ID_NSglbChkSOCyl, "NSglbChkSOCyl");
  return Cylindric(srf, MaxNV, MinNV, tolA, mode, bdg_trc.snapping(), "rtnv of NSglbChkSOCyl.c");
}

int NSglbChkSOCon(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode) {
  BDG_TRACE(BDG_ID_NSglbChkSOCon, "NSglbChkSOCon");
  return Cylindric(srf, MaxNV, MinNV, tolA, mode, bdg_trc.snapping(), "rtnv of NSglbChkSOCon.c");
}

int NSglbChkSOSph(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode) {
  BDG_TRACE(BDG_ID_NSglbChkSOSph, "NSglbChkSOSph");
  const bool snap = bdg_trc.snapping();
  if (snap) SnpArea(srf, true, true);
  const YParea& a = Area(srf);
  const double ua = a.su + kHalfDeg, ub = a.eu - kHalfDeg;
  const double va = a.sv + kHalfDeg, vb = a.ev - kHalfDeg;
  const int cu = static_cast<int>(std::floor((ub - ua) * kPerRad));
  const int cv = static_cast<int>(std::floor((vb - va) * kPerRad));
  if (snap) {
    BdgSnpVal("cnt_u", "%d", cu);
    BdgSnpVal("cnt_v", "%d", cv);
  }
  int count = 0;
  auto sample = [&](double u, int j, double v) {
    const double uv[2] = {u, v};
    ++count;
    if (snap) {
      BdgSnpVal("j", "%d", j);
      BdgSnpVal("count", "%d", count);
      BdgSnpAdr("ysrfSP->bsrf_p", srf->bsrf_p);
      BdgSnpVal("uvA[0]", "%f", uv[0]);
      BdgSnpVal("uvA[1]", "%f", uv[1]);
    }
    return NSglbChkSOPre(srf, uv, MaxNV, MinNV, tolA, mode) >= 0;
  };
  // Every column of latitudes, then the last column at ub.
  auto column = [&](double u) {
    for (int j = 0; j <= cv; ++j) {
      if (!sample(u, j, va + j * kStep)) return false;
    }
    return sample(u, cv + 1, vb);
  };
  int st = 0;
  for (int i = 0; st == 0 && i <= cu; ++i) {
    if (!column(ua + i * kStep)) st = -1;
  }
  if (st == 0 && !column(ub)) st = -1;
  if (snap) {
    BdgSnpVal("rtnv of NSglbChkSOSph.c", "%d", st);
    BdgSnpVal("count", "%d", count);
  }
  return st;
}

int NSglbChkSOFsf(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode) {
  BDG_TRACE(BDG_ID_NSglbChkSOFsf, "NSglbChkSOFsf");
  const bool snap = bdg_trc.snapping();
  const YSrfExp* e = srf->bsrf_p->srf_exp_p;
  const double* bu = e->srf_bspl_ary_p->brku_p;
  const double* bv = e->srf_bspl_ary_p->brkv_p;
  if (snap) {
    SnpNormals("MaxNV", "MinNV", MaxNV, MinNV);
    BdgSnpLinF("sgmU:%d sgmV:%d", e->nsgmu, e->nsgmv);
  }
  double keepMax[3], keepMin[3];
  std::memcpy(keepMax, MaxNV, sizeof keepMax);
  std::memcpy(keepMin, MinNV, sizeof keepMin);
  auto end = [&](int st) {
    if (snap) BdgSnpVal("rtnv", "%d", st);
    return st;
  };
  // The sampling over the trimmed range: bad when it failed, else 11 for
  // too few samples, or 0.
  auto overRange = [&](int uflg, int vflg, int bad, const char* maxLabel, const char* minLabel) {
    const YParea& a = Area(srf);
    const int st = NSglbChkSOFsf_01(srf, uflg, a.su, a.eu, vflg, a.sv, a.ev, tolA, MaxNV, MinNV);
    if (st < 0) return bad;
    if (st == 1) return 11;
    if (snap) SnpNormals(maxLabel, minLabel, MaxNV, MinNV);
    return 0;
  };
  if (mode == 1) {
    const YParea& a = Area(srf);
    if (snap) BdgSnpLinF("umin:%f umax:%f vmin:%f vmax:%f", a.su, a.eu, a.sv, a.ev);
    const int numAreaU = CountInside(bu, e->nsgmu, a.su, a.eu);
    const int numAreaV = CountInside(bv, e->nsgmv, a.sv, a.ev);
    if (snap) BdgSnpLinF("numAreaU:%d numAreaV:%d", numAreaU, numAreaV);
    if (numAreaU < 5 || numAreaV < 5) {
      return end(overRange(numAreaU < 5 ? 1 : 0, numAreaV < 5 ? 1 : 0, -2, "MaxNV1", "MinNV1"));
    }
  }
  const double* frac = mode == 1 ? kFine : kCoarse;
  const int nfrac = mode == 1 ? 5 : 3;
  int taken = 0;
  for (std::int32_t i = 0; i < e->nsgmu; ++i) {
    for (std::int32_t j = 0; j < e->nsgmv; ++j) {
      for (int fu = 0; fu < nfrac; ++fu) {
        for (int fv = 0; fv < nfrac; ++fv) {
          const double uv[2] = {At(bu[i], bu[i + 1], frac[fu]), At(bv[j], bv[j + 1], frac[fv])};
          const int res = NSglbChkSOPre(srf, uv, MaxNV, MinNV, tolA, mode);
          if (snap) BdgSnpLinF("[%d,%d]uv:%f %f res:%d", i, j, uv[0], uv[1], res);
          if (res < 0) return end(-1);
          if (res == 0) ++taken;
        }
      }
    }
  }
  if (snap) {
    SnpNormals("MaxNV2", "MinNV2", MaxNV, MinNV);
    BdgSnpLinF("numAreaUV:%d", taken);
  }
  if (mode == 1 && taken < 9) {
    std::memcpy(MaxNV, keepMax, sizeof keepMax);
    std::memcpy(MinNV, keepMin, sizeof keepMin);
    return end(overRange(1, 1, -3, "MaxNV3", "MinNV3"));
  }
  return end(0);
}

int NSglbChkSOFsf_01(const YSrf* srf, int uflg, double umin, double umax, int vflg, double vmin,
                     double vmax, const double* tolA, double* MaxNV, double* MinNV) {
  BDG_TRACE(BDG_ID_NSglbChkSOFsf_01, "NSglbChkSOFsf_01");
  const bool snap = bdg_trc.snapping();
  const YSrfExp* e = srf->bsrf_p->srf_exp_p;
  // The ranges of one direction: the whole given range, or the spans.
  struct Ranges {
    const double* brk;
    std::int32_t n;
    double whole[2];
    double lo(std::int32_t i) const { return brk == nullptr ? whole[0] : brk[i]; }
    double hi(std::int32_t i) const { return brk == nullptr ? whole[1] : brk[i + 1]; }
  };
  const Ranges ru = {uflg != 0 ? nullptr : e->srf_bspl_ary_p->brku_p, uflg != 0 ? 1 : e->nsgmu,
                     {umin, umax}};
  const Ranges rv = {vflg != 0 ? nullptr : e->srf_bspl_ary_p->brkv_p, vflg != 0 ? 1 : e->nsgmv,
                     {vmin, vmax}};
  int taken = 0;
  for (std::int32_t i = 0; i < ru.n; ++i) {
    for (std::int32_t j = 0; j < rv.n; ++j) {
      for (double fu : kFine) {
        const double u = At(ru.lo(i), ru.hi(i), fu);
        if (u < umin || u > umax) continue;
        for (double fv : kFine) {
          const double v = At(rv.lo(j), rv.hi(j), fv);
          if (v < vmin || v > vmax) continue;
          const double uv[2] = {u, v};
          const int res = NSglbChkSOPre(srf, uv, MaxNV, MinNV, tolA, 1);
          if (snap) BdgSnpLinF("[%d,%d]uv:%f %f res:%d", i, j, u, v, res);
          if (res < 0) return -1;
          if (res == 0) ++taken;
        }
      }
    }
  }
  if (snap) BdgSnpLinF("numSpAreaUV:%d", taken);
  return taken <= 8 ? 1 : 0;
}
