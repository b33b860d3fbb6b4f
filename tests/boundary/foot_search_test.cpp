// Perpendicular feet on trimmed surfaces against a reference written here:
// every critical point of |S - p|^2 over the parameter box, found by Newton
// from a dense grid of starts on the surface's closed form (or a plain
// Bernstein evaluator), kept when a winding-number test of the uv loops says
// inside. Every foot listed must be perpendicular and in or on the face; the
// reference feet clear of the boundary must all be listed (analytic kinds)
// or be missed only rarely (Newton kinds, the share is printed).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "boundary/foot_internal.h"
#include "boundary/nsbnd.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/trim/ytrim.h"
#include "tests/fixtures/bezier_net_fixture.h"
#include "tests/fixtures/trim_shapes.h"

namespace {

using trimtest::k2Pi;
using trimtest::kPi;
using trimtest::Loop;
using trimtest::UV;
using V3 = std::array<double, 3>;

const double kFootTol[2] = {1.0e-3, 1.0e-3};

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Dist(const double* a, const double* b) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(Dot(d, d));
}

// S, Su, Sv, Suu, Suv, Svv at (u, v).
using Eval18 = std::function<void(double, double, double*)>;

struct RefFoot {
  double u, v;
  V3 xyz;
};

// Critical points of |S - p|^2 / 2 in [u0, u1] x [v0, v1]: Newton on the
// gradient from an n x n grid of starts; duplicates (1e-7 in space) merged.
std::vector<RefFoot> ReferenceFeet(const Eval18& ev, const double* p, double u0, double u1,
                                   double v0, double v1, int n = 40) {
  std::vector<RefFoot> out;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      double u = u0 + (u1 - u0) * (i + 0.5) / n, v = v0 + (v1 - v0) * (j + 0.5) / n;
      bool ok = false;
      for (int it = 0; it < 60; ++it) {
        double s[18];
        ev(u, v, s);
        const double d[3] = {s[0] - p[0], s[1] - p[1], s[2] - p[2]};
        const double gu = Dot(s + 3, d), gv = Dot(s + 6, d);
        const double a = Dot(s + 3, s + 3) + Dot(s + 9, d), b = Dot(s + 3, s + 6) + Dot(s + 12, d),
                     c = Dot(s + 6, s + 6) + Dot(s + 15, d);
        const double det = a * c - b * b;
        if (std::fabs(det) < 1e-300) break;
        const double du = -(c * gu - b * gv) / det, dv = -(a * gv - b * gu) / det;
        u += du;
        v += dv;
        if (u < u0 - 1e-9 || u > u1 + 1e-9 || v < v0 - 1e-9 || v > v1 + 1e-9) break;
        if (std::fabs(du) + std::fabs(dv) < 1e-13) {
          ok = true;
          break;
        }
      }
      if (!ok) continue;
      double s[18];
      ev(u, v, s);
      const double d[3] = {s[0] - p[0], s[1] - p[1], s[2] - p[2]};
      if (std::fabs(Dot(s + 3, d)) / std::sqrt(Dot(s + 3, s + 3)) > 1e-9 ||
          std::fabs(Dot(s + 6, d)) / std::sqrt(Dot(s + 6, s + 6)) > 1e-9) {
        continue;
      }
      const V3 x{s[0], s[1], s[2]};
      bool dup = false;
      for (const RefFoot& f : out) dup = dup || Dist(f.xyz.data(), x.data()) < 1e-7;
      if (!dup) out.push_back({u, v, x});
    }
  }
  return out;
}

// Inside by the winding numbers of the uv polygons; near when closer than
// margin (in uv) to an edge.
struct UvRegion {
  std::vector<std::vector<UV>> polys;
  double margin = 1e-3;
  bool Inside(UV p) const {
    int w = 0;
    for (const auto& poly : polys) w += trimtest::Winding(poly, p);
    return w != 0;
  }
  bool Near(UV p) const {
    for (const auto& poly : polys) {
      for (size_t k = 0; k < poly.size(); ++k) {
        const UV a = poly[k], b = poly[(k + 1) % poly.size()];
        const double ex = b.u - a.u, ey = b.v - a.v, l2 = ex * ex + ey * ey;
        double t = l2 > 0 ? ((p.u - a.u) * ex + (p.v - a.v) * ey) / l2 : 0.0;
        t = std::fmax(0.0, std::fmin(1.0, t));
        if (std::hypot(p.u - a.u - t * ex, p.v - a.v - t * ey) < margin) return true;
      }
    }
    return false;
  }
};

// The feet copied out of the list before it is freed; a foot's boundary
// datum goes into bnd (its pointer cleared), has_bnd telling which have one.
struct Found {
  int status = 0;
  std::vector<YPsData> feet;
  std::vector<YPcbData> bnd;
  std::vector<bool> has_bnd;
};

Found Search(const double* p, YSrf* s, int ip_flag, const double* ip, int max_num,
             const double* tol = kFootTol) {
  Found r;
  YHead* head = nullptr;
  r.status = NSbndyhps00(p, s, ip_flag, ip, tol, max_num, &head);
  EXPECT_EQ(r.status == 1, head == nullptr) << r.status;
  if (head == nullptr) return r;
  const YChain* c = head->common_p[0].start_chain_p;
  for (int k = 0; k < head->common_p[0].num_data; ++k, c = c->next_p) {
    YPsData d = *static_cast<const YPsData*>(c->data_p_p);
    r.has_bnd.push_back(d.p_on_cb_b != nullptr);
    r.bnd.push_back(d.p_on_cb_b != nullptr ? *d.p_on_cb_b : YPcbData{});
    d.p_on_cb_b = nullptr;
    r.feet.push_back(d);
  }
  EXPECT_EQ(WmFreeCn(head), 0);
  return r;
}

// One case of the table: a surface with its closed form, its uv loops and
// the reference's parameter box.
struct Case {
  std::string name;
  YSrf* surface;
  Eval18 eval;
  UvRegion region;
  double u0, u1, v0, v1;
  bool exact;  // an analytic kind: nothing may be missed
  // The Newton searches also stop when the offset lies along the normal
  // within the angle tolerance; a small one makes their feet exact.
  double tol[2] = {1.0e-3, 1.0e-3};
};

class FootTest : public trimtest::TrimTest {
 protected:
  void TearDown() override {
    for (auto& [s, b] : swapped_) s->bsrf_p = b;
    trimtest::TrimTest::TearDown();
  }

  // Checks the search from p against the reference; returns the reference
  // feet clear of the boundary and the number of them missed.
  void Compare(const Case& c, const double* p, int* wanted, int* missed) {
    SCOPED_TRACE(c.name);
    const Found f = Search(p, c.surface, 0, nullptr, 100, c.tol);
    ASSERT_GE(f.status, 0);
    for (size_t a = 0; a < f.feet.size(); ++a) {
      const YPsData& d = f.feet[a];
      double s[18];
      c.eval(d.uv[0], d.uv[1], s);
      EXPECT_LT(Dist(s, d.xyz), 1e-9) << "foot point off its uv";
      const double r[3] = {d.xyz[0] - p[0], d.xyz[1] - p[1], d.xyz[2] - p[2]};
      EXPECT_LT(std::fabs(Dot(s + 3, r)) / std::sqrt(Dot(s + 3, s + 3)), 1e-9);
      EXPECT_LT(std::fabs(Dot(s + 6, r)) / std::sqrt(Dot(s + 6, s + 6)), 1e-9);
      EXPECT_TRUE(d.bnds_f == YONBND || d.bnds_f == YONVTX || d.bnds_f == YOFFBND);
      for (size_t b = 0; b < a; ++b) EXPECT_GE(Dist(f.feet[b].xyz, d.xyz), kFootTol[0]);
      // In or on the face: the reference foot at the same point (any
      // period) must be inside or next to the boundary.
      bool placed = false;
      for (const RefFoot& g : ReferenceFeet(c.eval, p, c.u0, c.u1, c.v0, c.v1, 12)) {
        if (Dist(g.xyz.data(), d.xyz) < 1e-6) {
          placed = c.region.Inside({g.u, g.v}) || c.region.Near({g.u, g.v});
        }
      }
      if (d.bnds_f == YOFFBND) {
        EXPECT_TRUE(placed) << d.uv[0] << " " << d.uv[1];
      }
    }
    for (const RefFoot& g : ReferenceFeet(c.eval, p, c.u0, c.u1, c.v0, c.v1)) {
      const UV q{g.u, g.v};
      if (c.region.Near(q) || !c.region.Inside(q)) continue;
      ++*wanted;
      bool hit = false;
      for (const YPsData& d : f.feet) hit = hit || Dist(d.xyz, g.xyz.data()) < 1e-6;
      if (!hit) ++*missed;
      if (c.exact) {
        EXPECT_TRUE(hit) << "missed foot at uv " << g.u << " " << g.v;
      }
    }
  }

  // ---- Surfaces of the table ----
  Case HoledPlane() {
    YSrf* s = Keep(trimtest::Plane());
    trimtest::SetArea(s, 0, 10, 0, 10);
    const std::vector<UV> outer{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<UV> hole{{4, 4}, {4, 6}, {6, 6}, {6, 4}};
    std::vector<Loop> loops{trimtest::PlaneLoop(outer), trimtest::PlaneLoop(hole)};
    trimtest::SetLoops(s, loops);
    return {"plane with a hole", s,
            [](double u, double v, double* o) {
              std::fill(o, o + 18, 0.0);
              o[0] = u;
              o[1] = v;
              o[3] = 1;
              o[7] = 1;
            },
            {{outer, hole}}, 0, 10, 0, 10, true};
  }
  Case CylinderPatch() {
    YSrf* s = Keep(trimtest::Cylinder());
    trimtest::SetArea(s, 0, k2Pi, -1, 3);
    std::vector<Loop> loops{trimtest::CylRect(0.5, 4.0, -1, 3)};
    trimtest::SetLoops(s, loops);
    const std::vector<UV> rect{{0.5, -1}, {4.0, -1}, {4.0, 3}, {0.5, 3}};
    return {"cylinder segment", s, CylEval, {{rect}}, 0.5, 4.0, -1, 3, true};
  }
  static void CylEval(double u, double v, double* o) {
    const double R = trimtest::kCylR, c = std::cos(u), sn = std::sin(u);
    const double vals[18] = {R * c, R * sn, v, -R * sn, R * c, 0, 0, 0, 1,
                             -R * c, -R * sn, 0, 0, 0, 0, 0, 0, 0};
    std::copy(vals, vals + 18, o);
  }
  Case ConeBand() {
    YSrf* s = Keep(trimtest::Cone());
    trimtest::SetArea(s, 0, k2Pi, 0, trimtest::kConePos);
    // The band 0.5 <= v <= 3 as a uv rectangle across the whole turn.
    std::vector<Loop> loops{ConeRect(0.0, k2Pi, 0.5, 3.0)};
    trimtest::SetLoops(s, loops);
    const std::vector<UV> rect{{0, 0.5}, {k2Pi, 0.5}, {k2Pi, 3.0}, {0, 3.0}};
    return {"cone band", s, ConeEval, {{rect}}, 0, k2Pi, 0.5, 3.0, true};
  }
  static void ConeEval(double u, double v, double* o) {
    const double k = trimtest::kConeR / trimtest::kConePos, rho = trimtest::kConeR - k * v;
    const double c = std::cos(u), sn = std::sin(u);
    const double vals[18] = {rho * c, rho * sn, v, -rho * sn, rho * c, 0, -k * c, -k * sn, 1,
                             -rho * c, -rho * sn, 0, k * sn, -k * c, 0, 0, 0, 0};
    std::copy(vals, vals + 18, o);
  }
  static Loop ConeRect(double u0, double u1, double v0, double v1) {
    Loop l{};
    const UV c[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int k = 0; k < 4; ++k) {
      const UV a = c[k], b = c[(k + 1) % 4];
      l.segs.push_back({a, b, [a, b](double t, double* x) {
                          trimtest::ConePoint(a.u + t * (b.u - a.u), a.v + t * (b.v - a.v), x);
                        }});
      double pa[3], pb[3];
      trimtest::ConePoint(a.u, a.v, pa);
      trimtest::ConePoint(b.u, b.v, pb);
      YCrv* crv = nullptr;
      if (a.v == b.v) {
        const double ctr[3] = {0, 0, a.v}, n[3] = {0, 0, b.u > a.u ? 1.0 : -1.0};
        if (Dist(pa, pb) < 1e-9) {
          const double r = trimtest::kConeR - trimtest::kConeR / trimtest::kConePos * a.v;
          EXPECT_EQ(ygcl00(3, ctr, n, r, trimtest::kTol, &crv), 0);
        } else {
          EXPECT_EQ(ygcl01(3, ctr, n, pa, pb, trimtest::kTol, &crv), 0);
        }
      } else {
        EXPECT_EQ(ygln01(3, pa, pb, trimtest::kTol, &crv), 0);
      }
      l.crv3.push_back(crv);
    }
    return l;
  }
  Case SpherePatch() {
    YSrf* s = Keep(WmPAlcSphC(nullptr, 1));
    auto* a = static_cast<YSphAtr*>(s->bsrf_p->attribute_u);
    trimtest::AxisFrame(a);
    a->radius = kSphR;
    if (a->pole_inf_p != nullptr) {
      *a->pole_inf_p = {};
      a->pole_inf_p->poleu = YNONE;
      a->pole_inf_p->polev = YB;
      a->pole_inf_p->str_polev_par = -kPi / 2;
      a->pole_inf_p->end_polev_par = kPi / 2;
      a->pole_inf_p->str_polev_xyz[2] = -kSphR;
      a->pole_inf_p->end_polev_xyz[2] = kSphR;
    }
    s->srf_side = TRUE;
    trimtest::SetArea(s, 0, k2Pi, -kPi / 2, kPi / 2);
    // A uv rectangle; its 3D curves are the chords (the in/out decisions
    // away from the boundary read the uv curves).
    const std::vector<UV> rect{{0.3, -0.5}, {2.5, -0.5}, {2.5, 1.0}, {0.3, 1.0}};
    Loop l{};
    for (int k = 0; k < 4; ++k) {
      const UV p = rect[k], q = rect[(k + 1) % 4];
      l.segs.push_back({p, q, [](double, double*) {}});
      double pa[3], pb[3], t[18];
      SphEval(p.u, p.v, t);
      std::copy(t, t + 3, pa);
      SphEval(q.u, q.v, t);
      std::copy(t, t + 3, pb);
      YCrv* crv = nullptr;
      EXPECT_EQ(ygln01(3, pa, pb, trimtest::kTol, &crv), 0);
      l.crv3.push_back(crv);
    }
    std::vector<Loop> loops{l};
    trimtest::SetLoops(s, loops);
    return {"sphere patch", s, SphEval, {{rect}}, 0, k2Pi, -kPi / 2 + 1e-3, kPi / 2 - 1e-3, true};
  }
  static constexpr double kSphR = 3.0;
  static void SphEval(double u, double v, double* o) {
    const double R = kSphR, cu = std::cos(u), su = std::sin(u), cv = std::cos(v), sv = std::sin(v);
    const double vals[18] = {R * cv * cu,  R * cv * su,  R * sv,       -R * cv * su, R * cv * cu,
                             0,            -R * sv * cu, -R * sv * su, R * cv,       -R * cv * cu,
                             -R * cv * su, 0,            R * sv * su,  -R * sv * cu, 0,
                             -R * cv * cu, -R * cv * su, -R * sv};
    std::copy(vals, vals + 18, o);
  }
  Case Torus() {
    YSrf* s = Keep(WmPAlcRvlC(nullptr, 1, YBCIRCLE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    auto* a = static_cast<YRvlAtr*>(s->bsrf_p->attribute_u);
    a->rlflag = YRIGHT;
    const double axis[3] = {0, 0, 1};
    for (int k = 0; k < 3; ++k) a->pnt[k] = 0.0, a->rev_vec[k] = axis[k];
    YCrv* c = a->crv_p;
    c->ltyp = YCIRCLE;
    c->prm_range_p->range_flag = YALL;
    c->prm_range_p->ts = 0;
    c->prm_range_p->te = k2Pi;
    c->bcrv_p->ctyp = YBCIRCLE;
    c->bcrv_p->dim = 3;
    c->bcrv_p->prm_form = YRADEXP;
    *static_cast<YCirAtr*>(c->bcrv_p->attribute_u) = {{3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.0};
    if (a->pole_inf_p != nullptr) {
      a->pole_inf_p->poleu = YNONE;
      a->pole_inf_p->polev = YNONE;
    }
    s->srf_side = TRUE;
    trimtest::SetArea(s, 0, k2Pi, 0, k2Pi);
    const std::vector<UV> rect{{0.2, 0.3}, {3.0, 0.3}, {3.0, 5.5}, {0.2, 5.5}};
    Chords(s, rect, TorusEval);
    return {"torus patch", s, TorusEval, {{rect}}, 0, k2Pi, 0, k2Pi, false};
  }
  static void TorusEval(double u, double t, double* o) {
    const double ca = std::cos(u), sa = std::sin(u), ct = std::cos(t), st = std::sin(t);
    const double r = 3 + ct;
    const double vals[18] = {r * ca,  r * sa,  st,      -r * sa, r * ca, 0,  -st * ca, -st * sa, ct,
                             -r * ca, -r * sa, 0,       st * sa, -st * ca, 0, -ct * ca, -ct * sa, -st};
    std::copy(vals, vals + 18, o);
  }
  Case TiltedCircleCylinder() {
    YSrf* s = Keep(WmPAlcTabC(nullptr, 1, YBCIRCLE, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    auto* a = static_cast<YTbcAtr*>(s->bsrf_p->attribute_u);
    YCrv* c = a->crv_p;
    c->ltyp = YCIRCLE;
    c->prm_range_p->range_flag = YALL;
    c->prm_range_p->ts = 0;
    c->prm_range_p->te = k2Pi;
    c->bcrv_p->ctyp = YBCIRCLE;
    c->bcrv_p->dim = 3;
    c->bcrv_p->prm_form = YRADEXP;
    *static_cast<YCirAtr*>(c->bcrv_p->attribute_u) = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2.0};
    const double n[3] = {0.6, 0, 0.8};
    for (int k = 0; k < 3; ++k) a->norm_vec[k] = n[k];
    s->srf_side = TRUE;
    trimtest::SetArea(s, 0, k2Pi, -2, 3);
    const std::vector<UV> rect{{0.4, -1.5}, {5.5, -1.5}, {5.5, 2.5}, {0.4, 2.5}};
    Chords(s, rect, TiltEval);
    return {"tilted circle cylinder", s, TiltEval, {{rect}}, 0, k2Pi, -2, 3, false};
  }
  static void TiltEval(double t, double v, double* o) {
    const double c = std::cos(t), sn = std::sin(t);
    const double vals[18] = {2 * c + 0.6 * v, 2 * sn, 0.8 * v, -2 * sn, 2 * c, 0, 0.6, 0, 0.8,
                             -2 * c,          -2 * sn, 0,      0,       0,     0, 0,   0, 0};
    std::copy(vals, vals + 18, o);
  }
  // A free surface: a net of the test's Bernstein form linked into a plane
  // block (restored before the block is freed), trimmed by a rectangle with
  // a rectangular hole.
  Case FreeFace(bnet::Net* net, const std::string& name) {
    YSrf* s = Keep(trimtest::Plane());
    const double u0 = net->bu.front(), u1 = net->bu.back(), v0 = net->bv.front(),
                 v1 = net->bv.back();
    trimtest::SetArea(s, u0, u1, v0, v1);
    const double du = u1 - u0, dv = v1 - v0;
    const std::vector<UV> outer{{u0 + 0.05 * du, v0 + 0.05 * dv},
                                {u1 - 0.05 * du, v0 + 0.05 * dv},
                                {u1 - 0.05 * du, v1 - 0.05 * dv},
                                {u0 + 0.05 * du, v1 - 0.05 * dv}};
    const std::vector<UV> hole{{u0 + 0.4 * du, v0 + 0.4 * dv},
                               {u0 + 0.4 * du, v0 + 0.6 * dv},
                               {u0 + 0.6 * du, v0 + 0.6 * dv},
                               {u0 + 0.6 * du, v0 + 0.4 * dv}};
    Eval18 ev = [net](double u, double v, double* o) { bnet::Eval(*net, u, v, o); };
    swapped_.push_back({s, s->bsrf_p});
    s->bsrf_p = &net->bsrf;
    Chords(s, outer, ev, {hole});
    return {name, s, ev, {{outer, hole}}, u0, u1, v0, v1, false, {1.0e-3, 1.0e-12}};
  }
  // Loops of uv lines whose 3D curves are the chords between the corner
  // points of the surface.
  void Chords(YSrf* s, const std::vector<UV>& outer, const Eval18& ev,
              const std::vector<std::vector<UV>>& holes = {}) {
    std::vector<Loop> loops;
    std::vector<std::vector<UV>> all{outer};
    for (const auto& h : holes) all.push_back(h);
    for (const auto& poly : all) {
      Loop l{};
      for (size_t k = 0; k < poly.size(); ++k) {
        const UV p = poly[k], q = poly[(k + 1) % poly.size()];
        l.segs.push_back({p, q, [](double, double*) {}});
        double t[18], pa[3], pb[3];
        ev(p.u, p.v, t);
        std::copy(t, t + 3, pa);
        ev(q.u, q.v, t);
        std::copy(t, t + 3, pb);
        YCrv* crv = nullptr;
        EXPECT_EQ(ygln01(3, pa, pb, trimtest::kTol, &crv), 0);
        l.crv3.push_back(crv);
      }
      loops.push_back(l);
    }
    trimtest::SetLoops(s, loops);
  }

  std::vector<std::pair<YSrf*, YBsrf*>> swapped_;
};

// Random points in a box around the surface.
std::vector<V3> Points(const V3& lo, const V3& hi, int n, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> r(0.0, 1.0);
  std::vector<V3> out;
  for (int i = 0; i < n; ++i) {
    out.push_back({lo[0] + (hi[0] - lo[0]) * r(g), lo[1] + (hi[1] - lo[1]) * r(g),
                   lo[2] + (hi[2] - lo[2]) * r(g)});
  }
  return out;
}

TEST_F(FootTest, FeetAgreeWithTheReference) {
  bnet::Net cubic, quartic;
  bnet::HeightNet(cubic, 3, 3, 2, 2, bnet::Hills);
  bnet::HeightNet(quartic, 4, 4, 2, 3, bnet::Ripples);
  struct Row {
    Case c;
    V3 lo, hi;
  };
  std::vector<Row> rows;
  rows.push_back({HoledPlane(), {-1, -1, -3}, {11, 11, 3}});
  rows.push_back({CylinderPatch(), {-5, -5, -2}, {5, 5, 4}});
  rows.push_back({ConeBand(), {-4, -4, -1}, {4, 4, 5}});
  rows.push_back({SpherePatch(), {-5, -5, -5}, {5, 5, 5}});
  rows.push_back({Torus(), {-5, -5, -2}, {5, 5, 2}});
  rows.push_back({TiltedCircleCylinder(), {-4, -4, -2}, {4, 4, 3}});
  rows.push_back({FreeFace(&cubic, "bicubic face"), {-0.2, -0.2, -1}, {1.2, 1.2, 1}});
  rows.push_back({FreeFace(&quartic, "degree-4 face"), {-0.2, -0.2, -1}, {1.2, 1.2, 1}});
  for (Row& r : rows) {
    int wanted = 0, missed = 0;
    for (const V3& p : Points(r.lo, r.hi, 25, 7)) Compare(r.c, p.data(), &wanted, &missed);
    std::printf("[ feet    ] %-24s reference feet %4d, missed %3d\n", r.c.name.c_str(), wanted,
                missed);
    EXPECT_GT(wanted, 0) << r.c.name;
    // One Newton search per patch finds at most one foot of it.
    if (!r.c.exact) {
      EXPECT_LE(missed * 4, wanted) << r.c.name;
    }
  }
}

TEST_F(FootTest, ArgumentsAndEmptyResults) {
  Case c = HoledPlane();
  const double p[3] = {5, 5, 2};  // over the hole: its only foot is outside
  struct Arg {
    const char* name;
    double tol0;
    int ip_flag, max_num, want;
  };
  const Arg args[] = {{"zero distance tolerance", 0.0, 0, 5, -1},
                      {"negative distance tolerance: refused by the uv form", -1e-3, 0, 5, -30},
                      {"ip_flag out of range", 1e-3, 2, 5, -2},
                      {"no room for a foot", 1e-3, 0, 0, -3},
                      {"foot outside the face", 1e-3, 0, 5, 1}};
  for (const Arg& a : args) {
    SCOPED_TRACE(a.name);
    const double tol[2] = {a.tol0, 1e-3};
    const double ip[3] = {0, 0, 0};
    YHead* head = reinterpret_cast<YHead*>(&c);
    EXPECT_EQ(NSbndyhps00(p, c.surface, a.ip_flag, ip, tol, a.max_num, &head), a.want);
    EXPECT_EQ(head, nullptr);
  }
  const double q[3] = {2, 3, -4};
  const Found f = Search(q, c.surface, 0, nullptr, 5);
  ASSERT_EQ(f.status, 0);
  ASSERT_EQ(f.feet.size(), 1u);
  EXPECT_NEAR(f.feet[0].xyz[0], 2, 1e-12);
  EXPECT_NEAR(f.feet[0].xyz[1], 3, 1e-12);
  EXPECT_EQ(f.feet[0].bnds_f, YOFFBND);
  EXPECT_FALSE(f.has_bnd[0]);
}

TEST_F(FootTest, StartPointKeepsTheNearestAndMaxNumStops) {
  Case c = CylinderPatch();
  // Angle 2.0 is on the face, its far foot 2.0 + pi - 2 pi = -0.86 is not;
  // angle 1.0 and 1.0 + pi = 4.14 ... pick a point whose two feet are both
  // on the face: angle 0.8 (far foot 3.94).
  const double p[3] = {0.5 * std::cos(0.8), 0.5 * std::sin(0.8), 1.0};
  const Found both = Search(p, c.surface, 0, nullptr, 10);
  ASSERT_EQ(both.feet.size(), 2u);
  const Found one = Search(p, c.surface, 0, nullptr, 1);
  ASSERT_EQ(one.feet.size(), 1u);
  EXPECT_LT(Dist(one.feet[0].xyz, both.feet[0].xyz), 1e-12) << "the near foot comes first";
  for (const double ang : {0.8, 0.8 + kPi}) {
    const double ip[3] = {3 * std::cos(ang), 3 * std::sin(ang), 1.0};
    const Found f = Search(p, c.surface, 1, ip, 0);
    ASSERT_EQ(f.feet.size(), 1u);
    const double want[3] = {2 * std::cos(ang), 2 * std::sin(ang), 1.0};
    EXPECT_LT(Dist(f.feet[0].xyz, want), 1e-12) << ang;
  }
}

TEST_F(FootTest, AxisPointsChooseOnTheBoundary) {
  // On the cylinder's axis with no start point: the height line meets the
  // rectangle's side u = 4 first (its first segment runs along u).
  Case cyl = CylinderPatch();
  const double p[3] = {0, 0, 1.5};
  const Found f = Search(p, cyl.surface, 0, nullptr, 5);
  ASSERT_EQ(f.status, 0);
  ASSERT_EQ(f.feet.size(), 1u);
  const double want[3] = {2 * std::cos(4.0), 2 * std::sin(4.0), 1.5};
  EXPECT_LT(Dist(f.feet[0].xyz, want), 1e-9);
  EXPECT_EQ(f.feet[0].bnds_f, YONBND);
  // With a start point the angle of the start point is taken when it lies on
  // the face.
  const double ip[3] = {5 * std::cos(2.0), 5 * std::sin(2.0), 0};
  const Found g = Search(p, cyl.surface, 1, ip, 0);
  ASSERT_EQ(g.feet.size(), 1u);
  const double want2[3] = {2 * std::cos(2.0), 2 * std::sin(2.0), 1.5};
  EXPECT_LT(Dist(g.feet[0].xyz, want2), 1e-9);
  // At the sphere's centre with no start point: the start of the first
  // boundary curve, a corner of the rectangle.
  Case sph = SpherePatch();
  const double o[3] = {0, 0, 0};
  const Found h = Search(o, sph.surface, 0, nullptr, 5);
  ASSERT_EQ(h.feet.size(), 1u);
  double corner[18];
  SphEval(0.3, -0.5, corner);
  EXPECT_LT(Dist(h.feet[0].xyz, corner), 1e-9);
  // The corner is the start of a curve segment, not a point segment.
  EXPECT_EQ(h.feet[0].bnds_f, YONBND);
  ASSERT_TRUE(h.has_bnd[0]);
  EXPECT_EQ(h.bnd[0].bnd_n, 1);
  EXPECT_EQ(h.bnd[0].seg_n, 1);
}

TEST_F(FootTest, ClosedFormCandidates) {
  const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  const double tol[2] = {1e-3, 1e-3};
  double uv[2][2];
  // Exactly tol[0] off the axis (|a| + |b| = tol[0]) is not on the axis.
  const double p1[3] = {1e-3, 0, 2};
  EXPECT_EQ(NSbndyhpsR2(p1, o, x, y, z, 1.0, tol, uv), 0);
  EXPECT_DOUBLE_EQ(uv[1][0], kPi);
  const double p2[3] = {0.4e-3, 0.4e-3, 2};
  EXPECT_EQ(NSbndyhpsR2(p2, o, x, y, z, 1.0, tol, uv), 1);
  // Sphere: longitudes in [0, 2 pi), the far foot antipodal.
  const double p3[3] = {0, -1, 1};
  ASSERT_EQ(NSbndyhpsR4(p3, o, x, y, z, tol, uv), 0);
  EXPECT_DOUBLE_EQ(uv[0][0], 1.5 * kPi);
  EXPECT_DOUBLE_EQ(uv[1][0], 0.5 * kPi);
  EXPECT_DOUBLE_EQ(uv[0][1], kPi / 4);
  EXPECT_DOUBLE_EQ(uv[1][1], -kPi / 4);
  // Cone of slope -0.5 with the vertex at the origin: the near foot's axial
  // distance makes the offset perpendicular to the generator.
  const double p4[3] = {3, 0, -4};
  ASSERT_EQ(NSbndyhpsR3(p4, o, x, y, z, -0.5, tol, uv), 0);
  EXPECT_NEAR(uv[0][1], -4.4, 1e-12);
  // On the axis the generator distance is the one just off it.
  const double p5[3] = {0, 0, -4};
  ASSERT_EQ(NSbndyhpsR3(p5, o, x, y, z, -0.5, tol, uv), 1);
  EXPECT_NEAR(uv[0][1], -4.0 / 1.25, 1e-12);
  // Parallel plane axes within the angle tolerance.
  const double xx[3] = {1, 1e-3, 0};
  double puv[2];
  EXPECT_EQ(NSbndyhpsR1(p4, o, x, xx, tol, puv), 1);
}

TEST_F(FootTest, InfinitePlaneAlwaysOneFoot) {
  YSrf* s = Keep(trimtest::Plane());
  s->mtype = YINFPLANE;
  const double p[3] = {123, -45, 6};
  const Found f = Search(p, s, 0, nullptr, 5);
  ASSERT_EQ(f.status, 0);
  ASSERT_EQ(f.feet.size(), 1u);
  const double want[3] = {123, -45, 0};
  EXPECT_LT(Dist(f.feet[0].xyz, want), 1e-12);
  EXPECT_NEAR(f.feet[0].uv[0], 123, 1e-12);
  EXPECT_NEAR(f.feet[0].uv[1], -45, 1e-12);
}

TEST_F(FootTest, RayVoteAgreesWithWinding) {
  Case c = HoledPlane();
  std::mt19937 g(3);
  std::uniform_real_distribution<double> r(-0.5, 10.5);
  int decided = 0;
  for (int i = 0; i < 300; ++i) {
    const UV p{r(g), r(g)};
    if (c.region.Near(p) || p.u < 0 || p.v < 0 || p.u > 10 || p.v > 10) continue;
    const double uv[2] = {p.u, p.v};
    const int st = NSbndykio00P0(c.surface, uv, kFootTol, nullptr);
    ASSERT_GE(st, 0);
    if (st == 3) continue;
    ++decided;
    EXPECT_EQ(st, c.region.Inside(p) ? 0 : 2) << p.u << " " << p.v;
  }
  EXPECT_GT(decided, 200);
  const double bad[2] = {0, 1e-3};
  const double uv[2] = {1, 1};
  EXPECT_EQ(NSbndykio00P0(c.surface, uv, bad, nullptr), -1);
}

// One ray of the vote, over the boundary data of the holed plane (outer
// square 0..10 counter-clockwise, hole 4..6 clockwise): a clear crossing
// decides, a crossing nearly along the ray only votes, a ray that meets
// nothing before 1.1 times its target's distance votes undecided.
TEST_F(FootTest, OneRayDecidesOrVotes) {
  Case c = HoledPlane();
  struct RayCase {
    const char* name;
    double origin[2], target[2];
    int want;
  };
  const RayCase cases[] = {
      {"out across the left edge: inside", {2, 5}, {-1, 5}, 0},
      {"from the hole across its lower edge: outside", {5, 5}, {5, 3}, 2},
      {"along the lower edge, crossing it at a slant of 5e-4: inside vote", {2, 0.002},
       {14, -0.004}, 4},
      {"nothing within 1.1 of the target's distance: undecided vote", {2, 5}, {3, 5}, 3},
  };
  for (const RayCase& r : cases) {
    SCOPED_TRACE(r.name);
    double prm_tol[2], origin[2], period[2];
    ASSERT_EQ(ybsf00(c.surface->bsrf_p, r.origin, kFootTol, &prm_tol[0], &prm_tol[1]), 0);
    YPoleInf* pole = nullptr;
    int n_crv = 0, n_pnt = 0, n_gap = 0;
    YKioBndCrv* crv = nullptr;
    YKioBndPnt* pnt = nullptr;
    YKioBndGap* gap = nullptr;
    ASSERT_EQ(ykioP1(c.surface, r.origin, kFootTol, prm_tol, origin, period, &pole, &n_crv, &crv,
                     &n_pnt, &pnt, &n_gap, &gap, nullptr),
              3);
    EXPECT_EQ(NSbndykioP0_01(period, origin, c.surface, kFootTol, prm_tol, n_crv, crv, n_pnt, pnt,
                             n_gap, gap, r.target),
              r.want);
    ASSERT_EQ(WmFreeWk(crv), 0);
  }
}

// The crossing record of one ray: the nearest crossing (its element, its
// curve parameter, whose point lies on the ray at dist) before a second,
// farther one; an element left out is not crossed, and the ray meets the
// next element behind it instead.
TEST_F(FootTest, CrossingRecordOfARay) {
  Case c = HoledPlane();
  const double o[2] = {2, 5};
  double prm_tol[2], origin[2], period[2];
  ASSERT_EQ(ybsf00(c.surface->bsrf_p, o, kFootTol, &prm_tol[0], &prm_tol[1]), 0);
  YPoleInf* pole = nullptr;
  int n_crv = 0, n_pnt = 0, n_gap = 0;
  YKioBndCrv* crv = nullptr;
  YKioBndPnt* pnt = nullptr;
  YKioBndGap* gap = nullptr;
  ASSERT_EQ(ykioP1(c.surface, o, kFootTol, prm_tol, origin, period, &pole, &n_crv, &crv, &n_pnt,
                   &pnt, &n_gap, &gap, nullptr),
            3);
  struct RayCase {
    const char* name;
    double dir[2], limit;
    double dist;  // the limit itself when nothing is crossed
    double next;  // nearest crossing without the first element; the limit for none
  };
  const RayCase cases[] = {
      {"left: the outer edge at 2", {-1, 0}, 11, 2, 11},
      {"right: the hole at 2, its far edge at 4", {1, 0}, 11, 2, 4},
      {"right, limit below the hole", {1, 0}, 1.5, 1.5, 1.5},
  };
  for (const RayCase& r : cases) {
    SCOPED_TRACE(r.name);
    YKioCross cr{-1, 0, 0.0, r.limit, 1.0e50};
    ASSERT_EQ(NSbndykioP0_02(period, n_pnt, pnt, n_crv, crv, n_gap, gap, -1, -1, prm_tol, origin,
                             r.dir, &cr),
              0);
    if (r.dist == r.limit) {
      EXPECT_EQ(cr.typ, -1);
      continue;
    }
    ASSERT_EQ(cr.typ, 0);
    EXPECT_NEAR(cr.dist, r.dist, 1e-9);
    EXPECT_GT(cr.dist_2, cr.dist);
    double p[3] = {0, 0, 0};
    ASSERT_EQ(yvcv00(crv[cr.n].crv_p->bcrv_p, cr.t, 0, p), 0);
    EXPECT_NEAR(p[0], origin[0] + r.dist * r.dir[0], 1e-9);
    EXPECT_NEAR(p[1], origin[1] + r.dist * r.dir[1], 1e-9);
    YKioCross off{-1, 0, 0.0, r.limit, 1.0e50};
    ASSERT_EQ(NSbndykioP0_02(period, n_pnt, pnt, n_crv, crv, n_gap, gap, 0, cr.n, prm_tol, origin,
                             r.dir, &off),
              0);
    if (r.next == r.limit) {
      EXPECT_EQ(off.typ, -1);
    } else {
      EXPECT_NE(off.n, cr.n);
      EXPECT_NEAR(off.dist, r.next, 1e-9);
    }
  }
  ASSERT_EQ(WmFreeWk(crv), 0);
}

// The Newton search on an ordinary patch, against the plain Bernstein
// evaluator of the test: a point above the surface ends at the foot of the
// normal through it; a point on the surface is taken as soon as an iterate
// comes within half the distance tolerance; a foot far outside the bounds
// gives none.
TEST_F(FootTest, NewtonOnAnOrdinaryPatch) {
  bnet::Net net;
  bnet::HeightNet(net, 3, 3, 2, 2, bnet::Hills);
  const double tol[2] = {1.0e-3, 1.0e-6};
  const double lo[2] = {1.0, 2.0}, hi[2] = {1.5, 2.75}, start[2] = {1.25, 2.375};
  const double foot[2] = {1.3, 2.5};
  const bnet::V3 s = bnet::Point(net, foot[0], foot[1]);
  const bnet::V3 n = bnet::Normal(net, foot[0], foot[1]);
  struct NewtonCase {
    const char* name;
    double height;  // along the normal at the foot
    int want;
  };
  for (const NewtonCase& c : {NewtonCase{"above the surface", 0.2, 0},
                              NewtonCase{"on the surface", 0.0, 0}}) {
    SCOPED_TRACE(c.name);
    const double p[3] = {s[0] + c.height * n[0], s[1] + c.height * n[1], s[2] + c.height * n[2]};
    double uv[2] = {0, 0};
    ASSERT_EQ(NSbndyhpsP3_02(p, &net.bsrf, 0, nullptr, start, lo, hi, 1e-10, tol, uv), c.want);
    const bnet::V3 q = bnet::Point(net, uv[0], uv[1]);
    const double d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (c.height == 0.0) {
      EXPECT_LT(len, tol[0] / 2);
      continue;
    }
    EXPECT_NEAR(len, c.height, 1e-6);
    EXPECT_NEAR(uv[0], foot[0], 1e-6);
    EXPECT_NEAR(uv[1], foot[1], 1e-6);
  }
  // A point over the far corner of the surface: the steps leave the small
  // bounds again and again.
  const bnet::V3 far = bnet::Point(net, 1.95, 3.45);
  const double p[3] = {far[0], far[1], far[2] + 0.05};
  const double slo[2] = {1.0, 2.0}, shi[2] = {1.1, 2.1}, sst[2] = {1.05, 2.05};
  double uv[2] = {0, 0};
  EXPECT_EQ(NSbndyhpsP3_02(p, &net.bsrf, 0, nullptr, sst, slo, shi, 1e-10, tol, uv), 1);
}

}  // namespace
