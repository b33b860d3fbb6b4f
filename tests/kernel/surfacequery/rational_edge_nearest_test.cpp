// Nearest point on rational free surfaces whose nearest point lies on an
// edge, a pole or a corner: a sphere octant as a rational biquadratic net
// (v = 1 the pole) under every road that reaches a free surface (the global
// search, the search from a start pair, the inversion), against the closed
// form of the sphere and a dense grid refined by Newton.  Points on the far
// side of an iso curve's midpoint make that midpoint a perpendicular foot
// of the curve at its farthest point, the trap of a search that walks along
// iso curves from their middles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "kernel/base/wm.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "tests/kernel/surfacequery/free_nearest_support.h"

namespace {

using freenear::V3;
const double kTol[2] = {1.0e-6, 1.0e-6};

// An octant frame: centre, radius and the three axes (u = 0 runs towards
// ax[0] at v = 0, u = 1 towards ax[1], the pole v = 1 at ax[2]).
struct Octant {
  V3 c;
  double r;
  std::array<V3, 3> ax;
};

V3 InFrame(const Octant& o, double x, double y, double z) {
  V3 p;
  for (int k = 0; k < 3; ++k) p[k] = o.c[k] + x * o.ax[0][k] + y * o.ax[1][k] + z * o.ax[2][k];
  return p;
}

// Tensor product of two rational quarter arcs (weights 1, sqrt(2)/2, 1):
// u the longitude, v the latitude from the equator to the pole, where the
// whole last row meets.  Weights stored beside plain coordinates.
evaltest::FreeSrfShape SphereOctant(const Octant& o) {
  const double w = std::sqrt(0.5);
  const double ax[3][2] = {{1, 0}, {1, 1}, {0, 1}};  // longitude arc (x, y)
  const double mr[3][2] = {{1, 0}, {1, 1}, {0, 1}};  // meridian (radius, z)
  const double wt[3] = {1, w, 1};
  evaltest::FreeSrfShape s;
  s.mu = s.mv = 2;
  s.rat = YRAT;
  s.homo = YNO;
  s.unimltu = s.unimltv = 2;
  s.brku = {0, 1};
  s.brkv = {0, 1};
  s.nup = s.nvp = 3;
  s.pole = true;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const V3 p = InFrame(o, o.r * ax[i][0] * mr[j][0], o.r * ax[i][1] * mr[j][0], o.r * mr[j][1]);
      s.cp.insert(s.cp.end(), {p[0], p[1], p[2], wt[i] * wt[j]});
    }
  }
  return s;
}

// Closed form: the octant point farthest along a = p - c (in the frame)
// is r a+ / |a+| with a+ the positive part of a, or the axis end of the
// largest component when no component is positive.
double OctantDistance(const Octant& o, const V3& p) {
  const V3 d = freenear::Sub(p, o.c);
  V3 a;
  for (int k = 0; k < 3; ++k) a[k] = freenear::Dot(d, o.ax[k]);
  double pos = 0.0;
  for (double x : a) pos += std::max(x, 0.0) * std::max(x, 0.0);
  const double reach = pos > 0.0 ? o.r * std::sqrt(pos) : o.r * std::max({a[0], a[1], a[2]});
  return std::sqrt(std::max(0.0, o.r * o.r + freenear::Dot(a, a) - 2.0 * reach));
}

class RationalEdgeNearestTest : public evaltest::EvalTest {
 protected:
  YSrf* Make(const Octant& o, bool pole_info) {
    evaltest::FreeSrfShape shape = SphereOctant(o);
    YSrf* s = FreeSurface(shape);
    if (s != nullptr && pole_info) {
      YPoleInf* pi = s->bsrf_p->srf_exp_p->pole_inf_p;
      pi->polev = YE;
      pi->end_polev_par = 1.0;
      const V3 top = InFrame(o, 0, 0, o.r);
      for (int k = 0; k < 3; ++k) {
        pi->end_polev_xyz[k] = top[k];
        pi->end_polev_nrm[k] = o.ax[2][k];
      }
      pi->ev_nrm_flag = YEFFECT;
    }
    return s;
  }
};

const double kS = std::sqrt(0.5);
const Octant kOctants[] = {
    {{0, 0, 0}, 5.0, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {{0, 0, 0}, 2.0 + std::sqrt(57.0), {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {{1, -2, 0.5}, 1.5, {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}},
    {{0.3, 0.2, -1}, 3.0, {{{kS, kS, 0}, {-kS, kS, 0}, {0, 0, 1}}}},
};

// Points in the frame of the octant (a = p - c by its axes), and where
// their nearest point lies.
struct PointCase {
  const char* name;
  V3 a;
  bool frame;  // a in frame coordinates; else p itself in world coordinates
};
const PointCase kPoints[] = {
    {"the issue's point (0, -3, 2)", {0, -3, 2}, false},
    {"behind the u = 0 meridian's middle: corner u = 1, v = 0", {-4, 0, -4}, true},
    {"behind the equator's middle: the pole", {-3, -3, 0}, true},
    {"behind the u = 1 meridian's middle: corner u = 0, v = 0", {0, -2, -2}, true},
    {"beside the pole, outside: the pole", {-1, -1, 6}, true},
    {"above the u = 0 meridian: on that edge", {3, -2, 2}, true},
    {"above the equator: on that edge", {2, 3, -4}, true},
    {"beyond the corner u = 0, v = 0", {7, -1, -1}, true},
    {"inside the octant's cone, far out", {4, 5, 6}, true},
    {"at the centre's far side of every edge", {-2, -2, -2}, true},
    {"on the pole", {0, 0, 5}, true},
};

V3 PointOf(const Octant& o, const PointCase& pc) {
  if (!pc.frame) return pc.a;
  const double sc = o.r / 5.0;
  return InFrame(o, sc * pc.a[0], sc * pc.a[1], sc * pc.a[2]);
}

TEST_F(RationalEdgeNearestTest, EveryRoadFindsTheEdgePoleOrCorner) {
  int cases = 0, wrong = 0;
  for (bool pole_info : {false, true}) {
    for (const Octant& o : kOctants) {
      YSrf* s = Make(o, pole_info);
      ASSERT_NE(s, nullptr);
      const evaltest::FreeSrfShape shape = SphereOctant(o);
      const freenear::RefSurface ref(shape);
      const freenear::BruteNearest brute(ref, 80, 80);
      for (const PointCase& pc : kPoints) {
        const V3 p = PointOf(o, pc);
        SCOPED_TRACE(testing::Message() << pc.name << ", r " << o.r << ", pole record "
                                        << pole_info);
        const double want = OctantDistance(o, p);
        // The reference of the test agrees with itself.
        ASSERT_NEAR(brute.Near(p).dist, want, 1e-7);
        auto check = [&](const char* road, const double* uv, const double* xyz, double d) {
          ++cases;
          const V3 on = ref.At(uv[0], uv[1]);
          EXPECT_LT(freenear::Norm(freenear::Sub(on, {xyz[0], xyz[1], xyz[2]})), 1e-7) << road;
          EXPECT_NEAR(d, freenear::Norm(freenear::Sub(p, {xyz[0], xyz[1], xyz[2]})), 1e-9)
              << road;
          EXPECT_NEAR(d, want, 1e-6) << road << " at uv (" << uv[0] << ", " << uv[1] << ")";
          if (std::fabs(d - want) > 1e-6) ++wrong;
        };
        double hp[3], huv[2], hd = -1;
        int hst = -1;
        EXPECT_EQ(ynps10(p.data(), s->bsrf_p, kTol, hp, huv, &hd, &hst), 0);
        check("ynps10", huv, hp, hd);
        // From a start near the answer: the answer; from starts all over
        // the net, the middles of the edges included: a local minimum of
        // the distance (no nearer point within 1e-3 in parameters).
        const freenear::Foot f = brute.Near(p);
        const std::array<double, 2> near{std::clamp(f.u + 0.01, 0.0, 1.0),
                                         std::clamp(f.v - 0.01, 0.0, 1.0)};
        EXPECT_EQ(ynps11(p.data(), s->bsrf_p, near.data(), kTol, hp, huv, &hd, &hst), 0);
        check("ynps11 from near the answer", huv, hp, hd);
        for (const std::array<double, 2>& iuv :
             {std::array<double, 2>{0.0, 0.5}, {0.5, 0.0}, {1.0, 0.5}, {0.5, 0.5}, {0.2, 0.9}}) {
          SCOPED_TRACE(testing::Message() << "ynps11 from " << iuv[0] << ", " << iuv[1]);
          EXPECT_EQ(ynps11(p.data(), s->bsrf_p, iuv.data(), kTol, hp, huv, &hd, &hst), 0);
          EXPECT_GE(hd, want - 1e-7);
          double around = 1e300;
          for (int k = 0; k < 8; ++k) {
            const double t = 0.7853981633974483 * k;
            const double u = std::clamp(huv[0] + 1e-3 * std::cos(t), 0.0, 1.0);
            const double v = std::clamp(huv[1] + 1e-3 * std::sin(t), 0.0, 1.0);
            around = std::min(around, freenear::Norm(freenear::Sub(ref.At(u, v), p)));
          }
          EXPECT_LE(hd, around + 1e-9) << "not a local minimum at uv (" << huv[0] << ", "
                                       << huv[1] << ")";
          if (hd > around + 1e-9) ++wrong;
        }
        double uv[2], sp[3], sd = -1;
        int uvio = -1;
        const int vs = yvsp10(s->bsrf_p, p.data(), kTol, uv, sp, &sd, &uvio);
        EXPECT_TRUE(vs == 0 || vs == 1) << vs;
        if (uvio == 0) check("yvsp10", uv, sp, sd);
      }
    }
  }
  std::printf("[ rational edge nearest ] %d answers, %d farther than the closed form\n", cases,
              wrong);
}

}  // namespace
