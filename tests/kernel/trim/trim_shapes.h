// Trimmed surfaces of the trimming tests, built by hand: a plane with a
// hole, a cylinder whose parameter area runs across its period and a cone
// with a point loop at its apex. Every segment gets its 3D curve and its uv
// curve (lines in uv), so the tests do not need the projection onto the
// surface. A fixture keeps what a test makes and checks that nothing of the
// memory manager is left.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"
#include "kernel/construct/yconstruct.h"
#include "tests/kernel/base/wm_test_support.h"

namespace trimtest {

constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 2.0 * kPi;

struct UV {
  double u, v;
};

// A segment: its 3D curve as a function of s in 0..1 (for the reference
// distances) and its uv end points (a line in uv).
struct Seg {
  UV a, b;
  std::function<void(double, double*)> xyz;
};

class TrimTest : public wmtest::WmTest {
 protected:
  void TearDown() override {
    for (YSrf* s : srfs_) WmFreeSfC(s);
    srfs_.clear();
    ExpectNothingLeft();
    WmTest::TearDown();
  }
  YSrf* Keep(YSrf* s) {
    if (s != nullptr) srfs_.push_back(s);
    return s;
  }
  std::vector<YSrf*> srfs_;
};

inline const double kTol[2] = {1.0e-3, 1.0e-3};

inline void SetArea(YSrf* s, double su, double eu, double sv, double ev) {
  YParea* pa = WmAllcPa(s);
  ASSERT_NE(pa, nullptr);
  pa->su = su;
  pa->eu = eu;
  pa->sv = sv;
  pa->ev = ev;
}

// Loops of curve segments (uv lines, the given 3D curves) and, for an empty
// entry, a point loop at the given point.
struct Loop {
  std::vector<Seg> segs;
  double xyz[3];
  UV uv;
  std::vector<YCrv*> crv3;  // 3D curves, one per segment, made by the caller
};

inline void SetLoops(YSrf* s, std::vector<Loop>& loops) {
  std::vector<std::int32_t> forms, counts;
  for (const Loop& l : loops) {
    forms.push_back(l.segs.empty() ? YSING : YREG);
    counts.push_back(l.segs.empty() ? 1 : static_cast<std::int32_t>(l.segs.size()));
  }
  YCbnd* cb = WmAllcCbSg(1, s, static_cast<std::int32_t>(loops.size()), forms.data(),
                         counts.data());
  ASSERT_NE(cb, nullptr);
  s->cbnd_p = cb;
  s->n_bnd = static_cast<std::int32_t>(loops.size());
  s->uv_effect = YEFFECT;
  s->uv_form = YUVCRV;
  s->apx_tol = kTol[0];
  for (Loop& l : loops) {
    YSgm* g = cb->sgm_p;
    if (l.segs.empty()) {
      g->seg_type = YPNTSEG;
      std::memcpy(&g->xyz_p->x, l.xyz, sizeof l.xyz);
      g->uv_p->x = l.uv.u;
      g->uv_p->y = l.uv.v;
      g->uv_p->z = 0.0;
    } else {
      for (size_t k = 0; k < l.segs.size(); ++k, g = g->next_p) {
        g->seg_type = YCRVSEG;
        const double a[3] = {l.segs[k].a.u, l.segs[k].a.v, 0.0};
        const double b[3] = {l.segs[k].b.u, l.segs[k].b.v, 0.0};
        ASSERT_EQ(ygln01(2, a, b, kTol, &g->prm_crv_p), 0);
        g->crv_p = l.crv3[k];
      }
    }
    cb = cb->next_p;
  }
}

// ---- Plane z = 0 with u = x, v = y ----
inline YSrf* Plane() {
  YSrf* s = WmPAlcPlnC(nullptr, 1);
  if (s == nullptr) return nullptr;
  auto* a = static_cast<YPlnAtr*>(s->bsrf_p->attribute_u);
  const YPlnAtr pl{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  *a = pl;
  s->srf_side = TRUE;
  return s;
}

// A closed polygon loop on the plane.
inline Loop PlaneLoop(const std::vector<UV>& p) {
  Loop l{};
  for (size_t k = 0; k < p.size(); ++k) {
    const UV a = p[k], b = p[(k + 1) % p.size()];
    Seg sg{a, b, [a, b](double t, double* x) {
             x[0] = a.u + t * (b.u - a.u);
             x[1] = a.v + t * (b.v - a.v);
             x[2] = 0.0;
           }};
    l.segs.push_back(sg);
    const double pa[3] = {a.u, a.v, 0}, pb[3] = {b.u, b.v, 0};
    YCrv* c = nullptr;
    EXPECT_EQ(ygln01(3, pa, pb, kTol, &c), 0);
    l.crv3.push_back(c);
  }
  return l;
}

// The frame of a surface about the z axis through the origin.
template <typename Atr>
void AxisFrame(Atr* a) {
  a->rlflag = YRIGHT;
  const double c[3] = {0, 0, 0}, bx[3] = {1, 0, 0}, by[3] = {0, 1, 0}, bz[3] = {0, 0, 1};
  std::memcpy(a->center, c, sizeof c);
  std::memcpy(a->base_x, bx, sizeof bx);
  std::memcpy(a->base_y, by, sizeof by);
  std::memcpy(a->base_z, bz, sizeof bz);
}

// ---- Cylinder of radius R about the z axis: (R cos u, R sin u, v) ----
constexpr double kCylR = 2.0;

inline void CylPoint(double u, double v, double* x) {
  x[0] = kCylR * std::cos(u);
  x[1] = kCylR * std::sin(u);
  x[2] = v;
}

inline YSrf* Cylinder() {
  YSrf* s = WmPAlcCylC(nullptr, 1);
  if (s == nullptr) return nullptr;
  auto* a = static_cast<YCylAtr*>(s->bsrf_p->attribute_u);
  AxisFrame(a);
  a->radius = kCylR;
  s->srf_side = TRUE;
  return s;
}

// A uv rectangle on the cylinder, counter-clockwise in uv: arcs along u,
// lines along v.
inline Loop CylRect(double u0, double u1, double v0, double v1) {
  Loop l{};
  const UV c[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int k = 0; k < 4; ++k) {
    const UV a = c[k], b = c[(k + 1) % 4];
    l.segs.push_back({a, b, [a, b](double t, double* x) {
                        CylPoint(a.u + t * (b.u - a.u), a.v + t * (b.v - a.v), x);
                      }});
    double pa[3], pb[3];
    CylPoint(a.u, a.v, pa);
    CylPoint(b.u, b.v, pb);
    YCrv* crv = nullptr;
    if (a.v == b.v) {
      const double ctr[3] = {0, 0, a.v};
      const double n[3] = {0, 0, b.u > a.u ? 1.0 : -1.0};
      EXPECT_EQ(ygcl01(3, ctr, n, pa, pb, kTol, &crv), 0);
    } else {
      EXPECT_EQ(ygln01(3, pa, pb, kTol, &crv), 0);
    }
    l.crv3.push_back(crv);
  }
  return l;
}

// ---- Cone about the z axis: radius kConeR at v = 0, apex at v = kConePos ----
constexpr double kConeR = 2.0;
constexpr double kConePos = 4.0;

inline void ConePoint(double u, double v, double* x) {
  const double rho = kConeR - kConeR / kConePos * v;
  x[0] = rho * std::cos(u);
  x[1] = rho * std::sin(u);
  x[2] = v;
}

inline YSrf* Cone() {
  YSrf* s = WmPAlcCneC(nullptr, 1);
  if (s == nullptr) return nullptr;
  auto* a = static_cast<YCneAtr*>(s->bsrf_p->attribute_u);
  AxisFrame(a);
  a->radius = kConeR;
  a->pos = kConePos;
  YPoleInf* p = a->pole_inf_p;
  std::memset(p, 0, sizeof *p);
  p->poleu = YNONE;
  p->polev = YE;
  p->str_polev_par = 0.0;
  p->end_polev_par = kConePos;
  const double apex[3] = {0, 0, kConePos};
  std::memcpy(p->end_polev_xyz, apex, sizeof apex);
  const double nz[3] = {0, 0, 1};
  std::memcpy(p->end_polev_nrm, nz, sizeof nz);
  s->srf_side = TRUE;
  return s;
}

// The circle v = h of the cone as one segment running with u over 0..2 pi.
inline Loop ConeCircle(double h) {
  Loop l{};
  const UV a{0.0, h}, b{k2Pi, h};
  l.segs.push_back({a, b, [h](double t, double* x) { ConePoint(t * k2Pi, h, x); }});
  const double ctr[3] = {0, 0, h}, n[3] = {0, 0, 1};
  YCrv* c = nullptr;
  EXPECT_EQ(ygcl00(3, ctr, n, kConeR - kConeR / kConePos * h, kTol, &c), 0);
  l.crv3.push_back(c);
  return l;
}

inline Loop ApexLoop(UV uv) {
  Loop l{};
  l.xyz[0] = 0.0;
  l.xyz[1] = 0.0;
  l.xyz[2] = kConePos;
  l.uv = uv;
  return l;
}

// ---- Plain references ----

// Winding number of the closed uv polygon about p.
inline int Winding(const std::vector<UV>& poly, UV p) {
  int w = 0;
  for (size_t k = 0; k < poly.size(); ++k) {
    const UV a = poly[k], b = poly[(k + 1) % poly.size()];
    const double c = (b.u - a.u) * (p.v - a.v) - (p.u - a.u) * (b.v - a.v);
    if (a.v <= p.v) {
      if (b.v > p.v && c > 0) ++w;
    } else if (b.v <= p.v && c < 0) {
      --w;
    }
  }
  return w;
}

// Space distance from x to a curve given as a function of s in 0..1:
// dense samples, then a golden-section search around the best.
inline double CurveDistance(const std::function<void(double, double*)>& f, const double* x) {
  auto d = [&](double t) {
    double p[3];
    f(t, p);
    return std::sqrt((p[0] - x[0]) * (p[0] - x[0]) + (p[1] - x[1]) * (p[1] - x[1]) +
                     (p[2] - x[2]) * (p[2] - x[2]));
  };
  const int n = 2000;
  int best = 0;
  for (int i = 1; i <= n; ++i)
    if (d(static_cast<double>(i) / n) < d(static_cast<double>(best) / n)) best = i;
  double lo = std::max(0.0, (best - 1.0) / n), hi = std::min(1.0, (best + 1.0) / n);
  const double g = (std::sqrt(5.0) - 1.0) / 2.0;
  for (int it = 0; it < 80; ++it) {
    const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
    if (d(a) < d(b)) hi = b; else lo = a;
  }
  return d((lo + hi) / 2.0);
}

// Bytes of everything the in/out test could change: the surface block, the
// loops, the segments with their points, and every curve block.
inline std::string Snapshot(const YSrf* s) {
  std::string out(reinterpret_cast<const char*>(s), static_cast<size_t>(WmSbSizSfC(s)));
  const YCbnd* cb = s->cbnd_p;
  for (int b = 0; b < s->n_bnd && cb != nullptr; ++b, cb = cb->next_p) {
    out.append(reinterpret_cast<const char*>(cb), sizeof *cb);
    const YSgm* g = cb->sgm_p;
    for (int k = 0; k < cb->n_sgm && g != nullptr; ++k, g = g->next_p) {
      out.append(reinterpret_cast<const char*>(g), sizeof *g);
      if (g->seg_type == YPNTSEG) {
        out.append(reinterpret_cast<const char*>(g->xyz_p), sizeof(YaPoint));
        if (g->uv_p != nullptr) out.append(reinterpret_cast<const char*>(g->uv_p), sizeof(YaPoint));
        continue;
      }
      for (const YCrv* c : {g->crv_p, g->prm_crv_p}) {
        if (c != nullptr) {
          out.append(reinterpret_cast<const char*>(c), static_cast<size_t>(WmSbSizCvC(c)));
        }
      }
    }
  }
  return out;
}

}  // namespace trimtest
