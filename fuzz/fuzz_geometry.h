// Entry of the geometry fuzz target: arbitrary bytes decoded into curve and
// surface records, each made either by a constructor or filled raw into a
// kernel block and then passed through the record check (as a conversion
// of stored records does), and the main queries run on every record that
// comes through: evaluation, lengths, nearest points, crossings (with the
// curve itself and with the other curve), bounded copies, surface nearest
// points, inversion and the in/out test. A record refused on the way is
// simply dropped; nothing is left in the memory manager.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "base/bdg.h"
#include "base/bf.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysurface.h"
#include "kernel/construct/ysweep.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "kernel/trim/ytrim.h"

namespace korvan_fuzz {

// Reads the input front to back; past its end every read gives zero bytes.
class GeoBytes {
 public:
  GeoBytes(const std::uint8_t* p, std::size_t n) : p_(p), n_(n) {}
  std::uint8_t U8() { return i_ < n_ ? p_[i_++] : 0; }
  // An integer in lo..hi.
  int In(int lo, int hi) { return lo + U8() % (hi - lo + 1); }
  // A double: mostly small values on a grid, sometimes a value that breaks
  // naive arithmetic (NaN, inf, huge, tiny), sometimes eight raw bytes.
  double D() {
    static const double kOdd[] = {std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  1e300, -1e300, 1e-300, 1e13, -1e13, 1e49, 0.0,
                                  6.283185307179586, 1e-13};
    const std::uint8_t k = U8();
    if (k < 200) return (static_cast<int>(k) - 100) / 8.0;
    if (k < 200 + sizeof(kOdd) / sizeof(kOdd[0])) return kOdd[k - 200];
    std::uint8_t b[8];
    for (std::uint8_t& x : b) x = U8();
    double v;
    std::memcpy(&v, b, sizeof v);
    return v;
  }
  void Fill(double* v, int n) {
    for (int i = 0; i < n; ++i) v[i] = D();
  }

 private:
  const std::uint8_t* p_;
  std::size_t n_;
  std::size_t i_ = 0;
};

inline const double kGeoTol[2] = {1e-6, 1e-4};

// Breaks that usually increase (a step of at least 1/8 from a grid value)
// and sometimes come straight from the bytes.
inline void GeoBreaks(GeoBytes& in, double* brk, int n) {
  const bool raw = in.U8() < 40;
  brk[0] = raw ? in.D() : in.In(-4, 4) / 2.0;
  for (int i = 1; i < n; ++i) brk[i] = raw ? in.D() : brk[i - 1] + in.In(1, 16) / 8.0;
}

// Multiplicities: the ends clamped or periodic, the inside from the bytes.
inline void GeoMults(GeoBytes& in, int deg, int nsgm, bool periodic, std::int32_t* mlt) {
  for (int i = 0; i <= nsgm; ++i) mlt[i] = in.In(1, deg);
  if (!periodic) mlt[0] = mlt[nsgm] = deg + 1;
  else mlt[nsgm] = mlt[0];
  if (in.U8() < 30) mlt[in.In(0, nsgm)] = in.In(0, deg + 3);  // anything
}

// A free curve filled raw into a block (breaks, knots, multiplicities and
// points straight from the bytes), then checked.
inline YCrv* GeoRawFree(GeoBytes& in, int dim) {
  const int deg = in.In(1, 5), nsgm = in.In(1, 5);
  const bool periodic = in.U8() < 60;
  const bool rat = in.U8() < 100;
  std::int32_t mlt[8];
  GeoMults(in, deg, nsgm, periodic, mlt);
  const bool uniform = in.U8() < 80;
  int inner = 0;
  for (int i = 1; i < nsgm; ++i) inner += mlt[i];
  int ncp = inner + deg + 1 + (in.U8() < 20 ? in.In(-2, 2) : 0);
  if (ncp < 2 || ncp > 64) ncp = 2;
  YCrv* c = WmPAlcFcvC(nullptr, 1, YBSPLARY, dim, deg, ncp, nsgm, rat ? YRAT : YNRAT, YNO,
                       periodic ? YPERIODIC : (in.U8() < 30 ? YCLOSE : YOPEN),
                       uniform ? mlt[1 % nsgm] : 0);
  if (c == nullptr) return nullptr;
  c->ltyp = YFREE;
  c->bcrv_p->ctyp = YBFCRV;
  c->bcrv_p->dim = dim;
  c->bcrv_p->prm_form = YPRMEXP;
  YBsplAry* a = c->bcrv_p->crv_exp_p->bspl_ary_p;
  GeoBreaks(in, a->brk_p, nsgm + 1);
  if (a->mlt_p != nullptr) std::memcpy(a->mlt_p, mlt, sizeof(std::int32_t) * (nsgm + 1));
  // Knots: the breaks repeated by their multiplicities where that fits,
  // sometimes a knot from the bytes.
  const int nknot = deg + ncp + 1;
  int k = 0;
  for (int i = 0; i <= nsgm && k < nknot; ++i)
    for (int j = 0; j < mlt[i] && k < nknot; ++j) a->knot_p[k++] = a->brk_p[i];
  while (k < nknot) a->knot_p[k++] = a->brk_p[nsgm];
  if (in.U8() < 25) a->knot_p[in.In(0, nknot - 1)] = in.D();
  const int stride = rat ? 4 : 3;
  for (int i = 0; i < ncp; ++i) {
    in.Fill(a->bspl_cp_p + stride * i, 3);
    if (dim == 2) a->bspl_cp_p[stride * i + 2] = 0.0;
    if (rat) a->bspl_cp_p[stride * i + 3] = in.U8() < 230 ? in.In(1, 16) / 4.0 : in.D();
  }
  c->prm_range_p->range_flag = YALL;
  c->prm_range_p->ts = a->brk_p[0];
  c->prm_range_p->te = a->brk_p[nsgm];
  if (in.U8() < 60) {
    c->prm_range_p->range_flag = YBND;
    c->prm_range_p->ts = in.D();
    c->prm_range_p->te = in.D();
  }
  YCrv* out = nullptr;
  (void)ykrcCrvOut(c, &out);
  return out;
}

// One curve from the bytes, through a constructor or filled raw and checked.
inline YCrv* GeoCurve(GeoBytes& in) {
  const int dim = in.In(2, 3);
  double p[3], q[3], r[3], v[3];
  in.Fill(p, 3);
  in.Fill(q, 3);
  in.Fill(v, 3);
  YCrv* c = nullptr;
  switch (in.In(0, 7)) {
    case 0:
      (void)ygln05(dim, p, v, in.D(), in.D(), kGeoTol, &c);
      break;
    case 1:
      (void)ygcl00(dim, p, v, in.D(), kGeoTol, &c);
      break;
    case 2: {
      in.Fill(r, 3);
      (void)ygel00(dim, p, q, in.D(), in.D(), v, kGeoTol, &c);
      break;
    }
    case 3: {
      const int deg = in.In(1, 4), nsgm = in.In(1, 4);
      double brk[8], cp[3 * 20];
      GeoBreaks(in, brk, nsgm + 1);
      in.Fill(cp, 3 * (nsgm * deg + 1));
      (void)ygfc00(dim, deg, nsgm, cp, brk, in.U8() < 40 ? 1 : 0, kGeoTol, &c);
      break;
    }
    case 4: {
      const int deg = in.In(1, 4), nsgm = in.In(1, 4);
      const int period = in.U8() < 60 ? 1 : 0;
      double brk[8], cp[4 * 40], w[40];
      std::int32_t mlt[8];
      GeoBreaks(in, brk, nsgm + 1);
      GeoMults(in, deg, nsgm, period == 1, mlt);
      int inner = 0;
      for (int i = 1; i < nsgm; ++i) inner += mlt[i];
      const int ncp = inner + deg + 1 > 40 ? 40 : inner + deg + 1;
      in.Fill(cp, 4 * ncp);
      for (int i = 0; i < ncp; ++i) w[i] = in.U8() < 230 ? in.In(1, 16) / 4.0 : in.D();
      switch (in.In(0, 2)) {
        case 0: (void)ygfc01(dim, deg, nsgm, brk, mlt, ncp, cp, period, kGeoTol, &c); break;
        case 1: (void)ygfc02(dim, deg, nsgm, brk, mlt, ncp, cp, w, period, kGeoTol, &c); break;
        default:
          for (int i = 0; i < ncp; ++i) cp[4 * i + 3] = w[i];
          (void)ygfc03(dim, deg, nsgm, brk, mlt, ncp, cp, period, kGeoTol, &c);
      }
      break;
    }
    case 5:
      c = GeoRawFree(in, dim);
      break;
    default: {
      // A circle or an ellipse with a range straight from the bytes
      // (long, reversed, infinite), checked like a stored record.
      const bool circle = in.U8() < 128;
      c = circle ? WmPAlcCirC(nullptr, 1) : WmPAlcElpC(nullptr, 1);
      if (c == nullptr) break;
      c->ltyp = circle ? YCRCARC : YELPARC;
      c->bcrv_p->ctyp = circle ? YBCIRCLE : YBELLIPS;
      c->bcrv_p->dim = dim;
      c->bcrv_p->prm_form = YRADEXP;
      const double bx[3] = {1.0, 0.0, 0.0}, by[3] = {0.0, 1.0, 0.0};
      if (dim == 2) p[2] = 0.0;
      if (circle) {
        auto* a = static_cast<YCirAtr*>(c->bcrv_p->attribute_u);
        std::memcpy(a->center, p, sizeof p);
        std::memcpy(a->base_x, bx, sizeof bx);
        std::memcpy(a->base_y, by, sizeof by);
        a->radius = in.In(1, 40) / 8.0;
      } else {
        auto* a = static_cast<YElpAtr*>(c->bcrv_p->attribute_u);
        std::memcpy(a->center, p, sizeof p);
        std::memcpy(a->base_x, bx, sizeof bx);
        std::memcpy(a->base_y, by, sizeof by);
        a->lradius = in.In(9, 40) / 8.0;
        a->sradius = in.In(1, 8) / 8.0;
      }
      c->prm_range_p->range_flag = static_cast<YeRangeFlag>(in.In(YALL, YRLBND));
      c->prm_range_p->ts = in.D();
      c->prm_range_p->te = in.D();
      YCrv* out = nullptr;
      (void)ykrcCrvOut(c, &out);
      c = out;
    }
  }
  return c;
}

// One surface from the bytes, through a maker or filled raw and checked.
inline YSrf* GeoSurface(GeoBytes& in, YCrv* profile) {
  YSrf* s = nullptr;
  double p[3], v[3], w[3];
  in.Fill(p, 3);
  in.Fill(v, 3);
  in.Fill(w, 3);
  switch (in.In(0, 4)) {
    case 0: {
      const double mm[4] = {in.D(), in.D(), in.D(), in.D()};
      (void)ygpl00(p, v, w, mm, kGeoTol, &s);
      break;
    }
    case 1:
      if (profile != nullptr) (void)ygrv01(profile, p, v, in.In(1, 2), in.D(), in.D(), kGeoTol, &s);
      break;
    case 2:
      if (profile != nullptr) (void)ygtb01(profile, v, in.D(), in.D(), kGeoTol, &s);
      break;
    case 3: {
      const int degu = in.In(1, 3), degv = in.In(1, 3), nu = in.In(1, 3), nv = in.In(1, 3);
      double bu[5], bv[5], cp[4 * 64], wt[64];
      std::int32_t mu[5], mv[5];
      const int pu = in.U8() < 40 ? 1 : 0, pv = in.U8() < 40 ? 1 : 0;
      GeoBreaks(in, bu, nu + 1);
      GeoBreaks(in, bv, nv + 1);
      GeoMults(in, degu, nu, pu == 1, mu);
      GeoMults(in, degv, nv, pv == 1, mv);
      int su = 0, sv = 0;
      for (int i = 1; i < nu; ++i) su += mu[i];
      for (int i = 1; i < nv; ++i) sv += mv[i];
      const int ncpu = su + degu + 1, ncpv = sv + degv + 1;
      if (ncpu * ncpv > 64) break;
      for (int i = 0; i < ncpu * ncpv; ++i) {
        in.Fill(cp + 4 * i, 3);
        wt[i] = in.U8() < 230 ? in.In(1, 16) / 4.0 : in.D();
        cp[4 * i + 3] = wt[i];
      }
      const int kind = in.In(0, 2);
      if (kind == 0) {
        double cp3[3 * 64];
        for (int i = 0; i < ncpu * ncpv; ++i) std::memcpy(cp3 + 3 * i, cp + 4 * i, 3 * sizeof(double));
        (void)ygfs01(degu, degv, nu, nv, bu, bv, mu, mv, ncpu, ncpv, cp3, pu, pv, 0, 0, 0, nu, 0,
                     nv, kGeoTol, &s);
      } else if (kind == 1) {
        double cp3[3 * 64];
        for (int i = 0; i < ncpu * ncpv; ++i) std::memcpy(cp3 + 3 * i, cp + 4 * i, 3 * sizeof(double));
        (void)ygfs02(degu, degv, nu, nv, bu, bv, mu, mv, ncpu, ncpv, cp3, wt, pu, pv, 0, 0, 0, nu,
                     0, nv, kGeoTol, &s);
      } else {
        (void)ygfs03(degu, degv, nu, nv, bu, bv, mu, mv, ncpu, ncpv, cp, pu, pv, 0, 0, 0, nu, 0,
                     nv, kGeoTol, &s);
      }
      break;
    }
    default: {
      // A cylinder, cone or sphere filled raw, checked like a stored record.
      const int kind = in.In(0, 2);
      s = kind == 0 ? WmPAlcCylC(nullptr, 1) : kind == 1 ? WmPAlcCneC(nullptr, 1) : WmPAlcSphC(nullptr, 1);
      if (s == nullptr) break;
      const double bx[3] = {1.0, 0.0, 0.0}, by[3] = {0.0, 1.0, 0.0}, bz[3] = {0.0, 0.0, 1.0};
      const double radius = in.U8() < 230 ? in.In(1, 40) / 8.0 : in.D();
      auto fill = [&](auto* a) {
        a->rlflag = YRIGHT;
        std::memcpy(a->center, p, sizeof p);
        std::memcpy(a->base_x, bx, sizeof bx);
        std::memcpy(a->base_y, by, sizeof by);
        std::memcpy(a->base_z, bz, sizeof bz);
        a->radius = radius;
      };
      void* at = s->bsrf_p->attribute_u;
      if (kind == 0) fill(static_cast<YCylAtr*>(at));
      if (kind == 1) {
        auto* a = static_cast<YCneAtr*>(at);
        fill(a);
        a->pos = in.D();
      }
      if (kind == 2) fill(static_cast<YSphAtr*>(at));
      if (s->parea_p == nullptr) (void)WmAllcPa(s);
      if (s->parea_p != nullptr) {
        s->parea_p->su = 0.0;
        s->parea_p->eu = 6.283185307179586;
        s->parea_p->sv = in.D();
        s->parea_p->ev = in.D();
        s->pareaf = YCONBND;
      }
      YSrf* out = nullptr;
      (void)ykrcSrfOut(s, &out);
      s = out;
    }
  }
  return s;
}

inline void GeoCurveQueries(GeoBytes& in, YCrv* c, YCrv* other) {
  const int dim = c->bcrv_p->dim;
  double pt[3];
  in.Fill(pt, 3);
  double val[9], len = 0.0;
  for (double t : {c->prm_range_p->ts, c->prm_range_p->te, in.D()})
    (void)yvcv00(c->bcrv_p, t, 2, val);
  (void)yicv10(dim, c, &len);
  (void)yncv01(dim, c->bcrv_p, in.D(), in.D(), kGeoTol, &len);
  double dist = 0.0, ht = 0.0;
  int st = 0;
  YHead* head = nullptr;
  if (ynpc00(dim, pt, c, kGeoTol, &dist, &st, &head) == 0 && head != nullptr) WmFreeCn(head);
  (void)ynpc10(dim, pt, c->bcrv_p, kGeoTol, val, &ht, &dist, &st);
  for (int flag = 0; flag < 2; ++flag) {
    YCrv* copy = nullptr;
    const double t1 = in.D(), t2 = in.D();
    (void)(flag == 0 ? ydcv00(c, t1, t2, 0, kGeoTol, &copy) : ydcv10(c, t1, t2, 0, kGeoTol, &copy));
    if (copy != nullptr) WmFreeCvC(copy);
  }
  YCrv* self = WmPCpyCvC(nullptr, c);
  for (YCrv* d : {self, other}) {
    if (d == nullptr || d->bcrv_p->dim != dim) continue;
    head = nullptr;
    if (yxcc00(dim, c, d, 0, pt, kGeoTol, 10, &head) == 0 && head != nullptr) WmFreeCn(head);
  }
  if (self != nullptr) WmFreeCvC(self);
}

inline void GeoSurfaceQueries(GeoBytes& in, YSrf* s) {
  double pt[3], uv[2], hp[3], huv[3], dist = 0.0;
  in.Fill(pt, 3);
  in.Fill(uv, 2);
  int st = 0;
  double val[18], nrm[3];
  (void)yvsf00(s->bsrf_p, uv, 1, val, nrm);
  (void)ynps10(pt, s->bsrf_p, kGeoTol, hp, huv, &dist, &st);
  (void)yvsp10(s->bsrf_p, pt, kGeoTol, huv, hp, &dist, &st);
  (void)ykio10(s, uv, kGeoTol);
  YHead* head = nullptr;
  if (s->parea_p != nullptr && ynps00(pt, s, kGeoTol, &dist, &st, &head) == 0 && head != nullptr)
    WmFreeCn(head);
}

// The bytes as two curves and a surface, each queried.
inline int Geometry(const std::uint8_t* data, std::size_t size, const std::string& dir) {
  (void)dir;
  BmInit(4096);
  Bfini();
  GeoBytes in(data, size);
  YCrv* c1 = GeoCurve(in);
  YCrv* c2 = GeoCurve(in);
  if (c1 != nullptr) GeoCurveQueries(in, c1, c2);
  if (c2 != nullptr) GeoCurveQueries(in, c2, c1);
  YSrf* s = GeoSurface(in, c1);
  if (s != nullptr) {
    GeoSurfaceQueries(in, s);
    WmFreeSfC(s);
  }
  if (c1 != nullptr) WmFreeCvC(c1);
  if (c2 != nullptr) WmFreeCvC(c2);
  Bftrm();
  BmTerm();
  return 0;
}

}  // namespace korvan_fuzz
