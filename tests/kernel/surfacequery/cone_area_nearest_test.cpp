// Nearest point on a trimmed cone (ynps00) whose parameter area covers a
// whole turn in u and a v range on one side of the apex, across it or
// ending at it, trimmed by its border (circles at the v ends, a point loop
// at the apex). The cone record holds both nappes, so the nearest ruling of
// the point may lie outside the area: the answer must be a point of the
// area, checked against a brute force over the area written here (a grid
// refined by a pattern search, the cone point in closed form).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "tests/fixtures/trim_shapes.h"

namespace {

using trimtest::k2Pi;
using trimtest::kConePos;
using trimtest::Loop;
using trimtest::UV;

const double kQueryTol[2] = {1e-6, 1e-6};

double Dist(const double* p, double u, double v) {
  double x[3];
  trimtest::ConePoint(u, v, x);
  return std::sqrt((x[0] - p[0]) * (x[0] - p[0]) + (x[1] - p[1]) * (x[1] - p[1]) +
                   (x[2] - p[2]) * (x[2] - p[2]));
}

// Least distance over u in su..eu, v in sv..ev: a 360 x 400 grid, the
// best node refined by a pattern search that halves its step.
double BruteNearest(const double* p, double sv, double ev, double su = 0.0, double eu = k2Pi) {
  const int nu = 360, nv = 400;
  double best = 1e300, bu = su, bv = sv;
  for (int i = 0; i <= nu; ++i)
    for (int j = 0; j <= nv; ++j) {
      const double u = su + (eu - su) * i / nu, v = sv + (ev - sv) * j / nv;
      const double d = Dist(p, u, v);
      if (d < best) {
        best = d;
        bu = u;
        bv = v;
      }
    }
  const bool whole = eu - su >= k2Pi;
  for (double st = std::fmin((eu - su) / nu, (ev - sv) / nv); st > 1e-12;) {
    bool moved = false;
    for (int a = -1; a <= 1; ++a)
      for (int e = -1; e <= 1; ++e) {
        const double v = std::fmin(std::fmax(bv + e * st, sv), ev);
        const double u = whole ? bu + a * st : std::fmin(std::fmax(bu + a * st, su), eu);
        const double d = Dist(p, u, v);
        if (d < best) {
          best = d;
          bu = u;
          bv = v;
          moved = true;
        }
      }
    if (!moved) st *= 0.5;
  }
  return best;
}

// The circle v = h as one loop segment running with u over 0..2 pi; past
// the apex the radius turns negative, so the circle starts at u = pi.
Loop Circle(double h) {
  Loop l{};
  l.segs.push_back({UV{0.0, h}, UV{k2Pi, h}, [h](double t, double* x) {
                      trimtest::ConePoint(t * k2Pi, h, x);
                    }});
  const double rho = trimtest::kConeR - trimtest::kConeR / kConePos * h;
  const double ctr[3] = {0, 0, h}, n[3] = {0, 0, 1};
  YCrv* c = nullptr;
  EXPECT_EQ(ygcl00(3, ctr, n, std::fabs(rho), trimtest::kTol, &c), 0);
  if (c != nullptr && rho < 0) {
    auto* a = static_cast<YCirAtr*>(c->bcrv_p->attribute_u);
    for (int i = 0; i < 3; ++i) {
      a->base_x[i] = i == 0 ? -1.0 : 0.0;
      a->base_y[i] = i == 1 ? -1.0 : 0.0;
    }
  }
  l.crv3.push_back(c);
  return l;
}

class ConeAreaNearestTest : public trimtest::TrimTest {};

TEST_F(ConeAreaNearestTest, AnswersLieInTheAreaAndAreTheNearest) {
  struct Case {
    const char* name;
    double sv, ev;
  };
  // The apex lies at v = 4.
  const Case cases[] = {
      {"below the apex", -3.0, 3.0},
      {"above the apex", 5.0, 9.0},
      {"across the apex", -8.0, 10.0},
      {"ending at the apex", -2.0, kConePos},
      {"starting at the apex", kConePos, 7.5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    YSrf* s = Keep(trimtest::Cone());
    ASSERT_NE(s, nullptr);
    auto* a = static_cast<YCneAtr*>(s->bsrf_p->attribute_u);
    YPoleInf* pole = a->pole_inf_p;
    if (k.ev == kConePos) {
      pole->polev = YE;
      pole->end_polev_par = kConePos;
    } else if (k.sv == kConePos) {
      std::memset(pole, 0, sizeof *pole);
      pole->poleu = YNONE;
      pole->polev = YS;
      pole->str_polev_par = kConePos;
      const double apex[3] = {0, 0, kConePos}, nz[3] = {0, 0, 1};
      std::memcpy(pole->str_polev_xyz, apex, sizeof apex);
      std::memcpy(pole->str_polev_nrm, nz, sizeof nz);
    } else {
      pole->polev = YNONE;
    }
    trimtest::SetArea(s, 0, k2Pi, k.sv, k.ev);
    std::vector<Loop> loops;
    for (double h : {k.sv, k.ev})
      loops.push_back(h == kConePos ? trimtest::ApexLoop({0.0, kConePos}) : Circle(h));
    trimtest::SetLoops(s, loops);
    std::mt19937 gen(4711);
    std::uniform_real_distribution<double> z(-14.0, 16.0), r(0.0, 8.0), ang(0.0, k2Pi);
    for (int i = 0; i < 60; ++i) {
      // Points all around, some near the axis.
      const double rr = i % 4 == 0 ? 0.05 * r(gen) : r(gen), th = ang(gen);
      const double p[3] = {rr * std::cos(th), rr * std::sin(th), z(gen)};
      const double want = BruteNearest(p, k.sv, k.ev);
      double d = -1;
      int st = -1;
      YHead* h = nullptr;
      ASSERT_EQ(ynps00(p, s, kQueryTol, &d, &st, &h), 0) << i;
      ASSERT_NE(h, nullptr);
      const auto* ps = static_cast<const YPsData*>(h->common_p->start_chain_p->data_p_p);
      const double u = ps->uv[0], v = ps->uv[1];
      double x[3];
      trimtest::ConePoint(u, v, x);
      const double on = std::sqrt((x[0] - ps->xyz[0]) * (x[0] - ps->xyz[0]) +
                                  (x[1] - ps->xyz[1]) * (x[1] - ps->xyz[1]) +
                                  (x[2] - ps->xyz[2]) * (x[2] - ps->xyz[2]));
      const double got = std::sqrt((p[0] - ps->xyz[0]) * (p[0] - ps->xyz[0]) +
                                   (p[1] - ps->xyz[1]) * (p[1] - ps->xyz[1]) +
                                   (p[2] - ps->xyz[2]) * (p[2] - ps->xyz[2]));
      WmFreeCn(h);
      SCOPED_TRACE(testing::Message() << "point " << i << " (" << p[0] << ", " << p[1] << ", "
                                      << p[2] << ") at uv " << u << ", " << v);
      EXPECT_LT(on, 1e-6) << "the point handed out is the surface point of its uv";
      EXPECT_GE(v, k.sv - 1e-6);
      EXPECT_LE(v, k.ev + 1e-6);
      EXPECT_NEAR(got, d, 1e-9) << "the distance is that of the point handed out";
      EXPECT_NEAR(d, want, 1e-6);
    }
  }
}

TEST_F(ConeAreaNearestTest, PartOfATurn) {
  // u over 0.5 .. 4 and v over -3 .. 3, one loop: the two arcs and the two
  // rulings at the ends of u. Points all around, also behind the gap.
  const double su = 0.5, eu = 4.0, sv = -3.0, ev = 3.0;
  YSrf* s = Keep(trimtest::Cone());
  ASSERT_NE(s, nullptr);
  static_cast<YCneAtr*>(s->bsrf_p->attribute_u)->pole_inf_p->polev = YNONE;
  trimtest::SetArea(s, su, eu, sv, ev);
  auto arc = [](double h, double from, double to) {
    YCrv* c = nullptr;
    const double rho = trimtest::kConeR - trimtest::kConeR / kConePos * h;
    const double ctr[3] = {0, 0, h}, n[3] = {0, 0, 1};
    EXPECT_EQ(ygcl00(3, ctr, n, rho, trimtest::kTol, &c), 0);
    auto* a = static_cast<YCirAtr*>(c->bcrv_p->attribute_u);
    for (int i = 0; i < 3; ++i) {
      a->base_x[i] = i == 0 ? 1.0 : 0.0;
      a->base_y[i] = i == 1 ? 1.0 : 0.0;
    }
    c->ltyp = YCRCARC;
    c->prm_range_p->range_flag = YBND;
    c->prm_range_p->ts = from;
    c->prm_range_p->te = to;
    return c;
  };
  auto ruling = [](double u, double from, double to) {
    double a[3], b[3];
    trimtest::ConePoint(u, from, a);
    trimtest::ConePoint(u, to, b);
    YCrv* c = nullptr;
    EXPECT_EQ(ygln01(3, a, b, trimtest::kTol, &c), 0);
    return c;
  };
  Loop l{};
  l.segs = {{UV{su, sv}, UV{eu, sv}, [=](double t, double* x) { trimtest::ConePoint(su + (eu - su) * t, sv, x); }},
            {UV{eu, sv}, UV{eu, ev}, [=](double t, double* x) { trimtest::ConePoint(eu, sv + (ev - sv) * t, x); }},
            {UV{eu, ev}, UV{su, ev}, [=](double t, double* x) { trimtest::ConePoint(eu - (eu - su) * t, ev, x); }},
            {UV{su, ev}, UV{su, sv}, [=](double t, double* x) { trimtest::ConePoint(su, ev - (ev - sv) * t, x); }}};
  l.crv3 = {arc(sv, su, eu), ruling(eu, sv, ev), arc(ev, eu, su), ruling(su, ev, sv)};
  std::vector<Loop> loops = {l};
  trimtest::SetLoops(s, loops);
  std::mt19937 gen(9001);
  std::uniform_real_distribution<double> z(-8.0, 9.0), r(0.0, 7.0), ang(0.0, k2Pi);
  for (int i = 0; i < 40; ++i) {
    const double rr = i % 4 == 0 ? 0.05 * r(gen) : r(gen), th = ang(gen);
    const double p[3] = {rr * std::cos(th), rr * std::sin(th), z(gen)};
    const double want = BruteNearest(p, sv, ev, su, eu);
    double d = -1;
    int st = -1;
    YHead* h = nullptr;
    ASSERT_EQ(ynps00(p, s, kQueryTol, &d, &st, &h), 0) << i;
    ASSERT_NE(h, nullptr);
    const auto* ps = static_cast<const YPsData*>(h->common_p->start_chain_p->data_p_p);
    const double u = ps->uv[0], v = ps->uv[1];
    double x[3];
    trimtest::ConePoint(u, v, x);
    const double on = std::hypot(std::hypot(x[0] - ps->xyz[0], x[1] - ps->xyz[1]), x[2] - ps->xyz[2]);
    WmFreeCn(h);
    SCOPED_TRACE(testing::Message() << "point " << i << " (" << p[0] << ", " << p[1] << ", "
                                    << p[2] << ") at uv " << u << ", " << v);
    EXPECT_LT(on, 1e-6);
    EXPECT_NEAR(d, want, 1e-6);
  }
}

}  // namespace
