// Nearest point on rational and higher-degree free-form surfaces by the
// area-division search: the global and start-pair drivers (reached through
// the dispatcher) against a brute-force reference for random points above
// the surfaces, the grid of areas and the choice of the next area, the
// iso-parameter curves against the surface, and the boundary search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/surfacequery/invert_internal.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "tests/kernel/surfacequery/free_nearest_support.h"
#include "tests/support/bm_held.h"

namespace {

using freenear::V3;
const double kTol[2] = {1.0e-6, 1.0e-4};
constexpr double kTolh = 1.0e-4;

// Degree 4 in both directions, single inner knots (not in Bezier form).
evaltest::FreeSrfShape Quartic() {
  const freenear::Height h;
  evaltest::FreeSrfShape s;
  s.mu = s.mv = 4;
  s.unimltu = s.unimltv = 1;
  s.brku = {0, 1, 2, 3};
  s.brkv = {0, 1.5, 3};
  s.nup = 4 + 3;
  s.nvp = 4 + 2;
  for (int j = 0; j < s.nvp; ++j) {
    for (int i = 0; i < s.nup; ++i) {
      const double x = 3.0 * i / (s.nup - 1), y = 3.0 * j / (s.nvp - 1);
      s.cp.insert(s.cp.end(), {x, y, 1.5 * h.F(x, y)});
    }
  }
  return s;
}

// Rational bicubic, 3 x 3 unit patches in Bezier form, joined smoothly:
// the homogeneous net is the Hermite net of (x w, y w, z w, w) over the
// height field with a weight w between 0.65 and 1.35 (slopes by central
// differences), stored homogeneous or with the weights beside plain
// coordinates.
evaltest::FreeSrfShape RationalBicubic(int homo) {
  const freenear::Height h;
  auto g = [&](double x, double y) {
    const double w = 1.0 + 0.35 * std::sin(0.9 * x + 0.3) * std::cos(0.7 * y + 0.2);
    return std::array<double, 4>{x * w, y * w, h.F(x, y) * w, w};
  };
  const double e = 1e-4;
  evaltest::FreeSrfShape s;
  s.rat = YRAT;
  s.homo = homo;
  s.brku = {0, 1, 2, 3};
  s.brkv = {0, 1, 2, 3};
  s.nup = s.nvp = 10;
  for (int J = 0; J < 10; ++J) {
    for (int I = 0; I < 10; ++I) {
      const int ci = (I + 1) / 3, cj = (J + 1) / 3;
      const double di = (I - 3 * ci) / 3.0, dj = (J - 3 * cj) / 3.0;
      const double x = ci, y = cj;
      const auto g0 = g(x, y), gxp = g(x + e, y), gxm = g(x - e, y), gyp = g(x, y + e),
                 gym = g(x, y - e), gpp = g(x + e, y + e), gpm = g(x + e, y - e),
                 gmp = g(x - e, y + e), gmm = g(x - e, y - e);
      double q[4];
      for (int c = 0; c < 4; ++c) {
        const double gx = (gxp[c] - gxm[c]) / (2 * e), gy = (gyp[c] - gym[c]) / (2 * e);
        const double gxy = (gpp[c] - gpm[c] - gmp[c] + gmm[c]) / (4 * e * e);
        q[c] = g0[c] + di * gx + dj * gy + di * dj * gxy;
      }
      if (homo == YNO) {
        for (int c = 0; c < 3; ++c) q[c] /= q[3];
      }
      s.cp.insert(s.cp.end(), {q[0], q[1], q[2], q[3]});
    }
  }
  return s;
}

// Degree 5 by 4, rational, one inner knot of multiplicity 2 in u.
evaltest::FreeSrfShape RationalQuintic() {
  const freenear::Height h;
  evaltest::FreeSrfShape s;
  s.mu = 5;
  s.mv = 4;
  s.rat = YRAT;
  s.homo = YNO;
  s.unimltu = 2;
  s.unimltv = 4;
  s.brku = {0, 1, 2};
  s.brkv = {0, 1};
  s.nup = 5 + 1 + 2;
  s.nvp = 5;
  for (int j = 0; j < s.nvp; ++j) {
    for (int i = 0; i < s.nup; ++i) {
      const double x = 2.5 * i / (s.nup - 1), y = 2.0 * j / (s.nvp - 1);
      s.cp.insert(s.cp.end(), {x, y, h.F(x, y) - 0.2 * y * y, 0.7 + 0.1 * ((i * 3 + j) % 7)});
    }
  }
  return s;
}

struct SurfCase {
  const char* name;
  evaltest::FreeSrfShape (*make)();
};
evaltest::FreeSrfShape RatNo() { return RationalBicubic(YNO); }
evaltest::FreeSrfShape RatYes() { return RationalBicubic(YYES); }

const SurfCase kSurfaces[] = {
    {"quartic B-spline", Quartic},
    {"rational bicubic, weights apart", RatNo},
    {"rational bicubic, homogeneous", RatYes},
    {"rational 5 x 4, double knot", RationalQuintic},
};

class AreaDivisionTest : public evaltest::EvalTest {};

TEST_F(AreaDivisionTest, GlobalSearchAgainstBruteForce) {
  for (const SurfCase& sc : kSurfaces) {
    SCOPED_TRACE(sc.name);
    const evaltest::FreeSrfShape shape = sc.make();
    YSrf* s = FreeSurface(shape);
    ASSERT_NE(s, nullptr);
    const freenear::RefSurface ref(shape);
    const freenear::BruteNearest brute(ref, 72, 72);
    const std::vector<V3> pts = freenear::PointsNear(ref, 400, 424242u, 3);
    int misses = 0;
    double worst = 0.0;
    for (const V3& p : pts) {
      double hpnt[3], huv[2], hdist = 0;
      int hstat = -1;
      // A rational surface goes to the area division, a non-rational one
      // not in Bezier form (the quartic) to the roads of its Bezier form.
      ASSERT_EQ(ynps10(p.data(), s->bsrf_p, kTol, hpnt, huv, &hdist, &hstat), 0);
      const freenear::Foot f = brute.Near(p);
      const V3 on = ref.At(huv[0], huv[1]);
      EXPECT_LT(freenear::Norm(freenear::Sub(on, {hpnt[0], hpnt[1], hpnt[2]})), 1e-7);
      EXPECT_NEAR(hdist, freenear::Norm(freenear::Sub(p, {hpnt[0], hpnt[1], hpnt[2]})), 1e-9);
      EXPECT_GT(hdist, f.dist - 1e-7);
      EXPECT_GE(huv[0], ref.U0());
      EXPECT_LE(huv[0], ref.U1());
      EXPECT_GE(huv[1], ref.V0());
      EXPECT_LE(huv[1], ref.V1());
      EXPECT_TRUE(hstat == 0 || hstat == 1);
      if (hdist > f.dist + 1e-6) {
        ++misses;
        worst = std::max(worst, hdist - f.dist);
      }
    }
    const double share = static_cast<double>(misses) / pts.size();
    std::printf("[ area division %s ] %zu points: %d miss the global answer (%.2f%%, worst "
                "excess %.3g)\n",
                sc.name, pts.size(), misses, 100 * share, worst);
    // After the first converged area every area whose control points come
    // nearer than its answer is searched too.  Measured: none for the
    // quartic (its Bezier form's road) and the rational 5 x 4, one point
    // in 400 for the rational bicubic nets, where the Newton search of the
    // area holding the nearest foot gives up.
    EXPECT_LE(share, 0.005);
  }
}

TEST_F(AreaDivisionTest, SearchFromStartPair) {
  for (const SurfCase& sc : kSurfaces) {
    SCOPED_TRACE(sc.name);
    const evaltest::FreeSrfShape shape = sc.make();
    YSrf* s = FreeSurface(shape);
    ASSERT_NE(s, nullptr);
    const freenear::RefSurface ref(shape);
    const freenear::BruteNearest brute(ref, 72, 72);
    const std::vector<V3> pts = freenear::PointsNear(ref, 150, 99u, 3);
    std::mt19937 rng(5u);
    std::uniform_real_distribution<double> jig(-0.03, 0.03);
    int misses = 0;
    for (const V3& p : pts) {
      const freenear::Foot f = brute.Near(p);
      const double iuv[2] = {f.u + jig(rng), f.v + jig(rng)};
      double hpnt[3], huv[2], hdist = 0;
      int hstat = -1;
      ASSERT_EQ(ynps11(p.data(), s->bsrf_p, iuv, kTol, hpnt, huv, &hdist, &hstat), 0);
      EXPECT_GT(hdist, f.dist - 1e-7);
      if (hdist > f.dist + 1e-6) ++misses;
    }
    std::printf("[ area division from start %s ] %zu points: %d miss (%.2f%%)\n", sc.name,
                pts.size(), misses, 100.0 * misses / pts.size());
    EXPECT_LE(misses, static_cast<int>(pts.size()) / 50);
  }
}

// The inversion drivers: points on the surface come back to their
// parameters (globally and from a start pair a little off); points near it
// get their nearest point, never nearer than the brute force, with hstat
// by the perpendicularity of the offset; every exit of the Newton search
// but a give-up is accepted, so a foot a little beyond an area is kept.
TEST_F(AreaDivisionTest, InversionDriversAgainstBruteForce) {
  for (const SurfCase& sc : kSurfaces) {
    SCOPED_TRACE(sc.name);
    const evaltest::FreeSrfShape shape = sc.make();
    YSrf* s = FreeSurface(shape);
    ASSERT_NE(s, nullptr);
    const freenear::RefSurface ref(shape);
    std::mt19937 rng(11u);
    std::uniform_real_distribution<double> uu(ref.U0() + 0.02, ref.U1() - 0.02),
        vv(ref.V0() + 0.02, ref.V1() - 0.02), jig(-0.04, 0.04);
    double worst = 0.0;
    for (int k = 0; k < 60; ++k) {
      const double u = uu(rng), v = vv(rng);
      const V3 p = ref.At(u, v);
      double hpnt[3], huv[2], hdist = 1, sp[3], suv[2], sdist = 1;
      int hstat = -1, sstat = -1;
      ASSERT_EQ(yvspD8(s->bsrf_p, p.data(), kTol, kTolh, hpnt, huv, &hdist, &hstat), 0);
      const double iuv[2] = {u + jig(rng), v + jig(rng)};
      ASSERT_EQ(yvspD9(s->bsrf_p, p.data(), iuv, kTol, kTolh, sp, suv, &sdist, &sstat), 0);
      for (const double* w : {huv, suv}) {
        worst = std::max({worst, std::fabs(w[0] - u), std::fabs(w[1] - v)});
        EXPECT_NEAR(w[0], u, 1e-10);
        EXPECT_NEAR(w[1], v, 1e-10);
      }
      EXPECT_LT(hdist, 1e-10);
      EXPECT_LT(sdist, 1e-10);
      EXPECT_EQ(hstat, 0);
      EXPECT_EQ(sstat, 0);
    }
    std::printf("[ area-division inversion %s ] worst parameter error %.3g\n", sc.name, worst);
    const freenear::BruteNearest brute(ref, 72, 72);
    const std::vector<V3> pts = freenear::PointsNear(ref, 80, 5150u, 3);
    int misses = 0, beyond = 0;
    for (const V3& p : pts) {
      double hpnt[3], huv[2], hdist = 0;
      int hstat = -1;
      ASSERT_EQ(yvspD8(s->bsrf_p, p.data(), kTol, kTolh, hpnt, huv, &hdist, &hstat), 0);
      EXPECT_NEAR(hdist, freenear::Norm(freenear::Sub(p, {hpnt[0], hpnt[1], hpnt[2]})), 1e-9);
      // A foot on the surface continued beyond its range (within the
      // margin of an edge area) is an answer of the inversion too; the
      // brute force knows only the range.
      if (huv[0] < ref.U0() || huv[0] > ref.U1() || huv[1] < ref.V0() || huv[1] > ref.V1()) {
        ++beyond;
        const double mu = 0.2 * (ref.U1() - ref.U0()), mv = 0.2 * (ref.V1() - ref.V0());
        EXPECT_GT(huv[0], ref.U0() - mu);
        EXPECT_LT(huv[0], ref.U1() + mu);
        EXPECT_GT(huv[1], ref.V0() - mv);
        EXPECT_LT(huv[1], ref.V1() + mv);
        continue;
      }
      const freenear::Foot f = brute.Near(p);
      const V3 on = ref.At(huv[0], huv[1]);
      EXPECT_LT(freenear::Norm(freenear::Sub(on, {hpnt[0], hpnt[1], hpnt[2]})), 1e-7);
      EXPECT_GT(hdist, f.dist - 1e-7);
      if (hdist > f.dist + 1e-6) ++misses;
      // hstat: 0 exactly when the offset runs along the normal.
      const double e = 1e-6;
      const V3 su = freenear::Sub(ref.At(huv[0] + e, huv[1]), ref.At(huv[0] - e, huv[1]));
      const V3 sv = freenear::Sub(ref.At(huv[0], huv[1] + e), ref.At(huv[0], huv[1] - e));
      const V3 n = freenear::Cross(su, sv);
      const V3 d = freenear::Sub(p, {hpnt[0], hpnt[1], hpnt[2]});
      const double c = std::fabs(freenear::Dot(n, d)) / (freenear::Norm(n) * freenear::Norm(d));
      const double ang = std::acos(std::min(1.0, c));
      if (ang < 0.5 * kTol[1]) {
        EXPECT_EQ(hstat, 0);
      }
      if (ang > 2.0 * kTol[1]) {
        EXPECT_EQ(hstat, 1);
      }
    }
    std::printf("[ area-division inversion %s ] %zu points near: %d beyond the range, %d miss "
                "(%.2f%%)\n",
                sc.name, pts.size(), beyond, misses, 100.0 * misses / pts.size());
    EXPECT_LE(misses, static_cast<int>(pts.size()) / 20);
  }
}

TEST_F(AreaDivisionTest, GentleSurfaceWithCurvedIsoCurves) {
  // A gently curved surface whose iso-parameter curves bend mostly within
  // their tangent planes: their normal curvature is small, so the Newton
  // step must hardly be corrected for it.  Points above and below.
  evaltest::FreeSrfShape s;
  s.unimltu = s.unimltv = 1;
  s.brku = {0, 1, 2};
  s.brkv = {0, 1, 2};
  s.nup = s.nvp = 5;
  for (int j = 0; j < 5; ++j) {
    for (int i = 0; i < 5; ++i) {
      const double x = i + 0.45 * std::sin(1.3 * j), y = j + 0.4 * std::sin(1.1 * i);
      s.cp.insert(s.cp.end(), {x, y, 0.04 * (x - 2) * (x - 2) + 0.03 * y});
    }
  }
  YSrf* srf = FreeSurface(s);
  ASSERT_NE(srf, nullptr);
  const freenear::RefSurface ref(s);
  const freenear::BruteNearest brute(ref, 64, 64);
  for (const V3& p :
       {V3{2.0, 2.1, 0.5}, V3{1.7, 1.9, -0.8}, V3{2.6, 1.4, 1.5}, V3{1.2, 2.5, 0.1}}) {
    SCOPED_TRACE(p[2]);
    double hpnt[3], huv[2], hdist = 0;
    int hstat = -1;
    ASSERT_EQ(ynpsD8(srf->bsrf_p, p.data(), kTol, kTolh, hpnt, huv, &hdist, &hstat), 0);
    const freenear::Foot f = brute.Near(p);
    EXPECT_NEAR(hdist, f.dist, 1e-7);
    EXPECT_NEAR(huv[0], f.u, 1e-4);
    EXPECT_NEAR(huv[1], f.v, 1e-4);
  }
}

TEST_F(AreaDivisionTest, GridOfAreasAndNextArea) {
  const freenear::Height h;
  YSrf* s = FreeSurface(freenear::HermiteNet(3, 2, h, {0, 1, 2.5, 3}, {-1, 0, 4}));
  ASSERT_NE(s, nullptr);
  int ndiv = 0;
  YNpsHist* div = nullptr;
  ASSERT_EQ(ynpsE80(s->bsrf_p, kTol, &ndiv, &div), 0);
  ASSERT_EQ(ndiv, 6);
  for (int k = 0; k < ndiv; ++k) EXPECT_EQ(div[k].iseq, k);
  EXPECT_EQ(div[4].iu, 1);
  EXPECT_EQ(div[4].iv, 1);
  EXPECT_EQ(div[4].next_umin, 3);
  EXPECT_EQ(div[4].next_umax, 5);
  EXPECT_EQ(div[4].next_vmin, 1);
  EXPECT_EQ(div[4].next_vmax, -1);
  EXPECT_EQ(div[1].next_vmax, 4);
  EXPECT_EQ(div[0].next_umin, -1);
  EXPECT_EQ(div[4].umin, 1.0);
  EXPECT_EQ(div[4].umax, 2.5);
  EXPECT_EQ(div[4].vmin, 0.0);
  EXPECT_EQ(div[4].vmax, 4.0);
  // Next areas: the neighbour across the side left, else the first area
  // not yet searched; 1 once all are searched.
  struct Step {
    int prev, hstat, next, status;
  };
  const Step steps[] = {
      {4, 1, 3, 0},   // across umin
      {3, 2, 0, 0},   // area 4 is searched: first unsearched
      {0, 4, 1, 0},   // the vmax neighbour 3 is searched: first unsearched
      {1, -1, 2, 0},  // given up: first unsearched
      {1, 2, 2, 0},
      {2, 2, 5, 0},   // last column: no umax neighbour
      {5, 0, 5, 1},   // every area searched
  };
  for (const Step& st : steps) {
    int next = st.prev;
    EXPECT_EQ(ynpsE84(ndiv, div, st.prev, st.hstat, kTol, &next), st.status);
    EXPECT_EQ(next, st.next);
  }
  EXPECT_EQ(WmFreeWk(div), 0);

  // One patch: one area without neighbours.
  YSrf* one = FreeSurface(freenear::HermiteNet(1, 1, h, {0, 1}, {0, 1}));
  ASSERT_EQ(ynpsE80(one->bsrf_p, kTol, &ndiv, &div), 0);
  ASSERT_EQ(ndiv, 1);
  EXPECT_EQ(div[0].next_umin, -1);
  EXPECT_EQ(div[0].next_umax, -1);
  EXPECT_EQ(div[0].next_vmin, -1);
  EXPECT_EQ(div[0].next_vmax, -1);
  int next = 0;
  EXPECT_EQ(ynpsE84(ndiv, div, 0, 0, kTol, &next), 1);
  EXPECT_EQ(WmFreeWk(div), 0);
}

TEST_F(AreaDivisionTest, IsoParameterCurvesFollowTheSurface) {
  const freenear::Height h;
  struct Iso {
    const char* name;
    evaltest::FreeSrfShape shape;
    int status;
  };
  const Iso isos[] = {
      {"bicubic Bezier form", freenear::HermiteNet(2, 2, h, {0, 1, 2}, {0, 0.5, 2}), 1},
      {"quartic B-spline", Quartic(), 0},
      {"rational, weights apart", RationalBicubic(YNO), 0},
      {"rational, homogeneous", RationalBicubic(YYES), 0},
      {"rational 5 x 4", RationalQuintic(), 0},
  };
  YSrf* plane = Plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  YCrv* none = nullptr;
  EXPECT_EQ(ynpsE87(plane->bsrf_p, 0, 0.5, kTol, &none), -1);
  EXPECT_EQ(none, nullptr);
  for (const Iso& is : isos) {
    SCOPED_TRACE(is.name);
    YSrf* s = FreeSurface(is.shape);
    ASSERT_NE(s, nullptr);
    const freenear::RefSurface ref(is.shape);
    for (int dir = 0; dir < 2; ++dir) {
      const double lo = dir == 0 ? ref.U0() : ref.V0(), hi = dir == 0 ? ref.U1() : ref.V1();
      const double rlo = dir == 0 ? ref.V0() : ref.U0(), rhi = dir == 0 ? ref.V1() : ref.U1();
      for (double f : {0.0, 0.37, 1.0}) {
        const double prm = lo + f * (hi - lo);
        YCrv* c = nullptr;
        ASSERT_EQ(ynpsE87(s->bsrf_p, dir, prm, kTol, &c), is.status);
        ASSERT_NE(c, nullptr);
        for (double g : {0.0, 0.21, 0.5, 0.83, 1.0}) {
          const double t = rlo + g * (rhi - rlo);
          const V3 cv = evaltest::CurvePoint(c->bcrv_p, t);
          const V3 sv = dir == 0 ? ref.At(prm, t) : ref.At(t, prm);
          EXPECT_LT(freenear::Norm(freenear::Sub(cv, sv)), 1e-9) << "dir " << dir << " t " << t;
        }
        EXPECT_EQ(WmFreeCvC(c), 0);
      }
    }
  }
}

TEST_F(AreaDivisionTest, NewtonSearchInOneArea) {
  const evaltest::FreeSrfShape shape = RationalBicubic(YNO);
  YSrf* s = FreeSurface(shape);
  ASSERT_NE(s, nullptr);
  const freenear::RefSurface ref(shape);
  const freenear::BruteNearest brute(ref, 72, 72);
  // A point 0.5 above the surface point at (1.1, 1.1), in the corner of
  // the area [1, 2] x [1, 2] next to the areas to its left and below.
  const double e = 1e-6;
  const V3 s0 = ref.At(1.1, 1.1);
  const V3 n = freenear::Cross(freenear::Sub(ref.At(1.1 + e, 1.1), ref.At(1.1 - e, 1.1)),
                               freenear::Sub(ref.At(1.1, 1.1 + e), ref.At(1.1, 1.1 - e)));
  const double len = freenear::Norm(n);
  const V3 p{s0[0] + 0.5 * n[0] / len, s0[1] + 0.5 * n[1] / len, s0[2] + 0.5 * n[2] / len};
  const freenear::Foot f = brute.Near(p);
  ASSERT_NEAR(f.u, 1.1, 1e-6);
  ASSERT_NEAR(f.v, 1.1, 1e-6);
  struct Run {
    const char* name;
    double box[4];  // umin, vmin, umax, vmax
    double start[2];
    double limit;
    int hst;
  };
  const Run runs[] = {
      {"foot inside the area", {1, 1, 2, 2}, {1.5, 1.5}, 1e50, 0},
      {"start already on the foot", {1, 1, 2, 2}, {f.u, f.v}, 1e50, 0},
      {"foot beyond umax of the area to the left", {0, 1, 1, 2}, {0.75, 1.5}, 1e50, 2},
      {"foot beyond vmax of the area below", {1, 0, 2, 1}, {1.5, 0.75}, 1e50, 4},
      {"foot beyond both: the last side named", {0, 0, 1, 1}, {0.75, 0.75}, 1e50, 4},
      {"foot far beyond the area: given up", {2, 1, 3, 2}, {2.5, 1.5}, 1e50, -1},
      {"rough check", {2, 2, 3, 3}, {2.5, 2.5}, 1e-3, -1},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.name);
    double hp[3] = {-7, -7, -7}, huv[2] = {-7, -7}, d = -7;
    int hst = -9;
    ASSERT_EQ(ynpsE83(p.data(), s->bsrf_p, kTol, kTolh, 0, r.start, r.box, r.limit, hp, huv, &d,
                      &hst),
              0);
    EXPECT_EQ(hst, r.hst);
    if (r.hst < 0) {
      EXPECT_EQ(huv[0], -7);  // a search given up writes nothing
      EXPECT_EQ(d, -7);
      continue;
    }
    EXPECT_NEAR(huv[0], f.u, 1e-4);
    EXPECT_NEAR(huv[1], f.v, 1e-4);
    EXPECT_NEAR(d, f.dist, 1e-7);
  }
}

TEST_F(AreaDivisionTest, BoundarySearchAndMemory) {
  const evaltest::FreeSrfShape shape = RationalBicubic(YNO);
  YSrf* s = FreeSurface(shape);
  ASSERT_NE(s, nullptr);
  const freenear::RefSurface ref(shape);
  const freenear::BruteNearest brute(ref, 72, 72);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  // Points far beyond the sides: the nearest point lies on the boundary.
  for (const V3& p : {V3{-2.0, 1.2, 0.3}, V3{1.7, 5.0, -0.4}, V3{4.5, -1.5, 0.0}}) {
    double hp[3], huv[2], d = 0;
    int hst = -1;
    ASSERT_EQ(ynpsE85(p.data(), s->bsrf_p, kTol, hp, huv, &d, &hst), 0);
    const freenear::Foot f = brute.Near(p);
    EXPECT_NEAR(d, f.dist, 1e-6);
    double dp[3], duv[2], dd = 0;
    int ds = -1;
    ASSERT_EQ(ynpsD8(s->bsrf_p, p.data(), kTol, kTolh, dp, duv, &dd, &ds), 0);
    EXPECT_NEAR(dd, f.dist, 1e-6);
    EXPECT_EQ(ds, 1);  // a boundary point seen at an angle
  }
  const korvan_test::BmHeld after = korvan_test::BmHeldNow();
  EXPECT_EQ(after.areas, before.areas);
  EXPECT_EQ(after.fpages, before.fpages);
  EXPECT_EQ(after.vpages, before.vpages);
}

}  // namespace
