// Nearest point on plain bicubic patch nets by the patch walk: the global
// and start-pair drivers against a brute-force reference for random points
// above multi-patch nets, the dispatcher's road to them, and the walk's
// edge cases (border foot, net corner, swing-back across a ridge, border
// search and patch location).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "kernel/base/ygeom.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/invert_internal.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "tests/fixtures/bezier_net_fixture.h"
#include "tests/kernel/surfacequery/free_nearest_support.h"
#include "tests/support/bm_held.h"

namespace {

using freenear::V3;
const double kTol[2] = {1.0e-6, 1.0e-4};
constexpr double kTolh = 1.0e-4;

class PatchWalkTest : public evaltest::EvalTest {};

struct Tally {
  int total = 0, unsettled = 0, misses = 0;
  double worst = 0.0;
};

// Checks one found result against the surface and the reference; counts a
// miss of the global answer.
void Score(const freenear::RefSurface& r, const V3& p, const freenear::Foot& ref,
           const double* hpnt, const double* huv, double hdist, Tally* t) {
  const V3 on = r.At(huv[0], huv[1]);
  EXPECT_LT(freenear::Norm(freenear::Sub(on, {hpnt[0], hpnt[1], hpnt[2]})), 1e-7);
  // A Newton foot reports the normal component of the offset, which differs
  // from its length by the square of the tangential residual.
  EXPECT_NEAR(hdist, freenear::Norm(freenear::Sub(p, {hpnt[0], hpnt[1], hpnt[2]})), 1e-6);
  // Never nearer than the reference by more than its own accuracy.
  EXPECT_GT(hdist, ref.dist - 1e-7);
  if (hdist > ref.dist + 1e-6) {
    ++t->misses;
    t->worst = std::max(t->worst, hdist - ref.dist);
  }
}

struct NetCase {
  const char* name;
  int nu, nv;
  std::vector<double> brku, brkv;
};

const NetCase kNets[] = {
    {"4x4 unit breaks", 4, 4, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
    {"4x3 uneven breaks", 4, 3, {0, 0.5, 2, 2.25, 4}, {-1, 0, 3, 3.5}},
};

TEST_F(PatchWalkTest, GlobalWalkAgainstBruteForce) {
  const freenear::Height h;
  for (const NetCase& nc : kNets) {
    SCOPED_TRACE(nc.name);
    const evaltest::FreeSrfShape shape = freenear::HermiteNet(nc.nu, nc.nv, h, nc.brku, nc.brkv);
    YSrf* s = FreeSurface(shape);
    ASSERT_NE(s, nullptr);
    const freenear::RefSurface ref(shape);
    const freenear::BruteNearest brute(ref, 24 * nc.nu, 24 * nc.nv);
    const std::vector<V3> pts = freenear::PointsNear(ref, 1500, 20261214u, 0);
    Tally t;
    int via_dispatch = 0;
    for (size_t k = 0; k < pts.size(); ++k) {
      const V3& p = pts[k];
      double hpnt[3], huv[2], hdist = 0, hnrm[3];
      int hstat = -1;
      const int st = ynpsD6(p.data(), s->bsrf_p, 0, 1, kTol, kTolh, hpnt, huv, &hdist, &hstat,
                            hnrm);
      ASSERT_GE(st, 0);
      ++t.total;
      if (st == 2) {
        ++t.unsettled;
        continue;
      }
      ASSERT_EQ(st, 0);
      EXPECT_GE(hdist, 0.0);
      EXPECT_TRUE(hstat == 0 || hstat == 1);
      Score(ref, p, brute.Near(p), hpnt, huv, hdist, &t);
      if (k < 100) {
        // The dispatcher hands a plain bicubic net to the walk and returns
        // its settled result unchanged.
        double dp[3], duv[2], dd = 0;
        int ds = -1;
        ASSERT_EQ(ynps10(p.data(), s->bsrf_p, kTol, dp, duv, &dd, &ds), 0);
        EXPECT_EQ(duv[0], huv[0]);
        EXPECT_EQ(duv[1], huv[1]);
        EXPECT_EQ(dd, hdist);
        EXPECT_EQ(ds, hstat);
        ++via_dispatch;
      }
    }
    const double miss = static_cast<double>(t.misses) / t.total;
    const double unset = static_cast<double>(t.unsettled) / t.total;
    std::printf("[ patch walk %s ] %d points: %d not settled (%.2f%%), %d miss the global "
                "answer (%.2f%%, worst excess %.3g)\n",
                nc.name, t.total, t.unsettled, 100 * unset, t.misses, 100 * miss, t.worst);
    EXPECT_GT(via_dispatch, 0);
    // Measured: no misses and about 0.3 % unsettled (the dispatcher then
    // falls back to the control-net search).
    EXPECT_LE(miss, 0.01);
    EXPECT_LE(unset, 0.04);
  }
}

// Points well above a rippled net hold many local minima of the distance:
// the walk from the middle of the patch holding the nearest point may leave
// it for a neighbour's minimum, and the patches that an earlier walk passed
// through are not walked again.  The global driver must still settle on the
// global nearest point; its unsettled queries are counted apart (the
// dispatcher answers those by the control-net search, checked as well).
TEST_F(PatchWalkTest, GlobalWalkFindsTheNearestOfManyMinima) {
  bnet::Net net;
  bnet::HeightNet(net, 3, 3, 8, 8, bnet::Ripples, 0.0, 1.0, 0.0, 1.0);
  const bnet::Grid grid = bnet::MakeGrid(net, 10);
  std::mt19937 rng(20261214u);
  std::uniform_real_distribution<double> ru(0.0, 8.0), rh(0.5, 10.0);
  int total = 0, unsettled = 0, misses = 0, dispatch_misses = 0;
  double worst = 0.0;
  for (int k = 0; k < 800; ++k) {
    const double u = ru(rng), v = ru(rng), h = rh(rng);
    const bnet::V3 s = bnet::Point(net, u, v), n = bnet::Normal(net, u, v);
    const V3 p{s[0] + h * n[0], s[1] + h * n[1], s[2] + h * n[2]};
    const double ref = bnet::BruteNearest(net, grid, p).dist;
    double hpnt[3], huv[2], hdist = 0, hnrm[3];
    int hstat = -1;
    const int st =
        ynpsD6(p.data(), &net.bsrf, 0, 1, kTol, kTolh, hpnt, huv, &hdist, &hstat, hnrm);
    ASSERT_GE(st, 0);
    ++total;
    if (st == 2) {
      ++unsettled;
    } else {
      ASSERT_EQ(st, 0);
      const bnet::V3 on = bnet::Point(net, huv[0], huv[1]);
      EXPECT_LT(freenear::Norm(freenear::Sub({on[0], on[1], on[2]}, {hpnt[0], hpnt[1], hpnt[2]})),
                1e-7);
      EXPECT_NEAR(hdist, freenear::Norm(freenear::Sub(p, {hpnt[0], hpnt[1], hpnt[2]})), 1e-6);
      EXPECT_GT(hdist, ref - 1e-7);
      if (hdist > ref + 1e-6) {
        ++misses;
        worst = std::max(worst, hdist - ref);
      }
    }
    double dp[3], duv[2], dd = 0;
    int ds = -1;
    ASSERT_GE(ynps10(p.data(), &net.bsrf, kTol, dp, duv, &dd, &ds), 0);
    if (dd > ref + 1e-6) ++dispatch_misses;
  }
  const double miss = static_cast<double>(misses) / total;
  std::printf("[ rippled 8x8 net ] %d points 0.5 to 10 above: %d not settled (%.2f%%), %d miss "
              "the global answer (%.2f%%, worst excess %.3g); through the dispatcher %d miss "
              "(%.2f%%)\n",
              total, unsettled, 100.0 * unsettled / total, misses, 100 * miss, worst,
              dispatch_misses, 100.0 * dispatch_misses / total);
  EXPECT_LE(miss, 0.002);
  EXPECT_LE(static_cast<double>(dispatch_misses) / total, 0.002);
}

TEST_F(PatchWalkTest, WalkFromStartPairFindsTheLocalFoot) {
  const freenear::Height h;
  const NetCase& nc = kNets[1];
  const evaltest::FreeSrfShape shape = freenear::HermiteNet(nc.nu, nc.nv, h, nc.brku, nc.brkv);
  YSrf* s = FreeSurface(shape);
  ASSERT_NE(s, nullptr);
  const freenear::RefSurface ref(shape);
  const freenear::BruteNearest brute(ref, 24 * nc.nu, 24 * nc.nv);
  const std::vector<V3> pts = freenear::PointsNear(ref, 600, 7u, 0);
  std::mt19937 rng(11u);
  std::uniform_real_distribution<double> jig(-0.05, 0.05);
  Tally t;
  for (const V3& p : pts) {
    const freenear::Foot f = brute.Near(p);
    const double iuv[2] = {f.u + jig(rng), f.v + jig(rng)};
    double hpnt[3], huv[2], hdist = 0, hnrm[3];
    int hstat = -1;
    const int st = ynpsD7(p.data(), s->bsrf_p, iuv, 0, 1, kTol, kTolh, hpnt, huv, &hdist,
                          &hstat, hnrm);
    ASSERT_GE(st, 0);
    ++t.total;
    if (st == 2) {
      ++t.unsettled;
      continue;
    }
    Score(ref, p, f, hpnt, huv, hdist, &t);
    // The dispatcher from a start returns the walk's result.
    double dp[3], duv[2], dd = 0;
    int ds = -1;
    ASSERT_EQ(ynps11(p.data(), s->bsrf_p, iuv, kTol, dp, duv, &dd, &ds), 0);
    EXPECT_EQ(duv[0], huv[0]);
    EXPECT_EQ(duv[1], huv[1]);
  }
  std::printf("[ patch walk from start ] %d points: %d not settled, %d miss (%.2f%%)\n",
              t.total, t.unsettled, t.misses, 100.0 * t.misses / t.total);
  EXPECT_LE(t.misses + t.unsettled, t.total / 50);
}

// A flat 3 x 3 net of unit patches in the plane z = 0 over [0, 3]^2.
evaltest::FreeSrfShape FlatNet() {
  freenear::Height flat;
  flat.a = 0.0;
  flat.c = 0.0;
  return freenear::HermiteNet(3, 3, flat, {0, 1, 2, 3}, {0, 1, 2, 3});
}

// The walk's state for one call of ynpsE64 on a net.
struct Walk {
  const YSrfExp* e;
  int ipat[2];
  double coef[48];
  double rel[2];
  int hist[30];
  int nhist = 0;
  double hpnt[3] = {0, 0, 0}, hdist = 0, hnrm[3] = {0, 0, 0}, dvec[3] = {0, 0, 0};

  Walk(const YBsrf* b, int iu, int iv, double ru, double rv) : e(b->srf_exp_p) {
    ipat[0] = iu;
    ipat[1] = iv;
    rel[0] = ru;
    rel[1] = rv;
    EXPECT_EQ(zsPatchEval(e->srf_bspl_ary_p->bspl_cp_p, e->nsgmu, e->nsgmv, iu, iv, coef), 0);
  }
  int Run(const V3& p, int pon_flag, int bnd_flag) {
    const YSrfBsplAry* a = e->srf_bspl_ary_p;
    return ynpsE64(p.data(), a->bspl_cp_p, e->nsgmu, e->nsgmv, a->brku_p, a->brkv_p, ipat, coef,
                   rel, pon_flag, bnd_flag, 15, &nhist, hist, kTol, kTolh, hpnt, &hdist, hnrm,
                   dvec);
  }
};

TEST_F(PatchWalkTest, WalkEdgeCases) {
  YSrf* flat = FreeSurface(FlatNet());
  ASSERT_NE(flat, nullptr);
  const YBsrf* b = flat->bsrf_p;

  {
    SCOPED_TRACE("foot inside the start patch: no move");
    Walk w(b, 2, 2, 0.5, 0.5);
    EXPECT_EQ(w.Run({1.3, 1.8, 2.0}, 0, 1), 0);
    EXPECT_EQ(w.nhist, 1);
    EXPECT_EQ(w.ipat[0], 2);
    EXPECT_EQ(w.ipat[1], 2);
    EXPECT_NEAR(w.rel[0], 0.3, 1e-5);
    EXPECT_NEAR(w.rel[1], 0.8, 1e-5);
    EXPECT_NEAR(w.hdist, 2.0, 1e-9);
  }
  {
    SCOPED_TRACE("foot two patches over: the walk moves and records both");
    Walk w(b, 1, 1, 0.5, 0.5);
    EXPECT_EQ(w.Run({2.4, 2.6, 1.0}, 0, 1), 0);
    EXPECT_EQ(w.ipat[0], 3);
    EXPECT_EQ(w.ipat[1], 3);
    EXPECT_NEAR(w.hpnt[0], 2.4, 1e-5);
    EXPECT_NEAR(w.hpnt[1], 2.6, 1e-5);
    EXPECT_GE(w.nhist, 2);
  }
  {
    SCOPED_TRACE("border foot, bnd_flag 1: found on the outer border");
    Walk w(b, 1, 2, 0.5, 0.5);
    EXPECT_EQ(w.Run({-0.7, 1.4, 0.5}, 0, 1), 0);
    EXPECT_EQ(w.ipat[0], 1);
    EXPECT_EQ(w.rel[0], 0.0);
    EXPECT_NEAR(w.hpnt[0], 0.0, 1e-12);
    EXPECT_NEAR(w.hpnt[1], 1.4, 1e-6);
  }
  {
    SCOPED_TRACE("border foot, bnd_flag 0: reported beyond the net");
    Walk w(b, 1, 2, 0.5, 0.5);
    EXPECT_EQ(w.Run({-0.7, 1.4, 0.5}, 0, 0), 1);
    EXPECT_LT(w.rel[0], 0.0);
  }
  {
    SCOPED_TRACE("foot beyond a corner of the net: the corner, status 2");
    Walk w(b, 1, 1, 0.5, 0.5);
    EXPECT_EQ(w.Run({-0.5, -0.8, 0.3}, 0, 1), 2);
    EXPECT_NEAR(w.hpnt[0], 0.0, 1e-12);
    EXPECT_NEAR(w.hpnt[1], 0.0, 1e-12);
    EXPECT_EQ(w.rel[0], 0.0);
    EXPECT_EQ(w.rel[1], 0.0);
  }
  {
    SCOPED_TRACE("a patch handled by an earlier walk of the search: status 3");
    Walk w(b, 1, 1, 0.5, 0.5);
    w.hist[0] = 2;
    w.hist[1] = 1;
    w.nhist = 1;
    EXPECT_EQ(w.Run({1.5, 0.5, 1.0}, 0, 1), 3);
  }
}

TEST_F(PatchWalkTest, SwingBackSettlesOnTheSharedBorder) {
  // A roof of two patches: z = x up to the ridge x = 1, then z = 2 - x.
  // Seen from above the ridge, the foot on either slope's plane lies on
  // the other patch, so the walk swings back and settles on the ridge.
  evaltest::FreeSrfShape shape;
  shape.brku = {0, 1, 2};
  shape.brkv = {0, 1};
  shape.nup = 7;
  shape.nvp = 4;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 7; ++i) {
      const double x = i / 3.0;
      shape.cp.insert(shape.cp.end(), {x, j / 3.0, x <= 1.0 ? x : 2.0 - x});
    }
  }
  YSrf* roof = FreeSurface(shape);
  ASSERT_NE(roof, nullptr);
  Walk w(roof->bsrf_p, 1, 1, 0.5, 0.5);
  ASSERT_EQ(w.Run({1.0, 0.4, 1.5}, 0, 1), 0);
  EXPECT_EQ(w.ipat[0], 1);
  EXPECT_EQ(w.rel[0], 1.0);
  EXPECT_NEAR(w.rel[1], 0.4, 1e-6);
  EXPECT_NEAR(w.hpnt[0], 1.0, 1e-12);
  EXPECT_NEAR(w.hpnt[2], 1.0, 1e-12);
  EXPECT_NEAR(std::fabs(w.hdist), 0.5, 1e-9);
  EXPECT_EQ(w.nhist, 2);
  // The driver gives the ridge point too; it is not a perpendicular foot.
  double hpnt[3], huv[2], hdist = 0, hnrm[3];
  int hstat = -1;
  ASSERT_EQ(ynpsD6(std::array<double, 3>{1.0, 0.4, 1.5}.data(), roof->bsrf_p, 0, 1, kTol, kTolh,
                   hpnt, huv, &hdist, &hstat, hnrm),
            0);
  EXPECT_NEAR(huv[0], 1.0, 1e-12);
  EXPECT_NEAR(hdist, 0.5, 1e-9);
  EXPECT_EQ(hstat, 1);
}

// The inversion drivers on the flat net S(u, v) = (u, v, 0) over 0..3:
// a point beyond the border is inverted on the net continued past it
// (uv outside, uvio 1), a parameter within 1e-8 of an end is set to that
// end, and a point off the net gives status 1 with its foot.
TEST_F(PatchWalkTest, InversionDriversExtrapolateAndSnap) {
  YSrf* flat = FreeSurface(FlatNet());
  ASSERT_NE(flat, nullptr);
  const YBsrf* b = flat->bsrf_p;
  struct Case {
    const char* name;
    V3 p;
    int status, uvio;
    double u, v, dist, dist_tol;
  };
  const Case cases[] = {
      {"on the net", {1.3, 2.2, 0.0}, 0, 0, 1.3, 2.2, 0.0, 1e-12},
      {"above the net", {1.3, 2.2, 0.1}, 1, 0, 1.3, 2.2, 0.1, 1e-12},
      {"beyond the border", {3.4, 1.5, 0.0}, 0, 1, 3.4, 1.5, 0.0, 1e-12},
      {"beyond the border and above", {1.5, -0.3, 0.2}, 1, 1, 1.5, -0.3, 0.2, 1e-12},
      // The distance is that of the point found (on the net continued past
      // the end, or on the end itself) before the parameter is set.
      {"within 1e-8 past the end", {3.0 + 5e-9, 1.5, 0.0}, 0, 0, 3.0, 1.5, 0.0, 5.1e-9},
  };
  for (const Case& c : cases) {
    for (int from = 0; from < 2; ++from) {
      SCOPED_TRACE(std::string(c.name) + (from ? " from a start" : " global"));
      double uv[2], sp[3], dist = -1;
      int uvio = -1;
      const double iuv[2] = {c.u - 0.2, c.v + 0.1};
      const int st = from ? yvspD7(b, c.p.data(), iuv, kTol, kTolh, uv, sp, &dist, &uvio)
                          : yvspD6(b, c.p.data(), kTol, kTolh, uv, sp, &dist, &uvio);
      EXPECT_EQ(st, c.status);
      EXPECT_EQ(uvio, c.uvio);
      EXPECT_NEAR(uv[0], c.u, 1e-12);
      EXPECT_NEAR(uv[1], c.v, 1e-12);
      EXPECT_NEAR(dist, c.dist, c.dist_tol);
      EXPECT_NEAR(sp[2], 0.0, 1e-12);
      if (c.uvio == 0 && c.u == 3.0) {
        EXPECT_EQ(uv[0], 3.0);
      }
    }
  }
}

// Points on a curved multi-patch net come back to their parameters to
// rounding through both inversion drivers: the walk stops once its
// residual is below tolh = 1e-4, and the completing Newton step on the
// answer's patch takes the parameters the rest of the way.
TEST_F(PatchWalkTest, InversionOfPointsOnTheNetIsExact) {
  const freenear::Height h;
  for (const NetCase& nc : kNets) {
    SCOPED_TRACE(nc.name);
    const evaltest::FreeSrfShape shape = freenear::HermiteNet(nc.nu, nc.nv, h, nc.brku, nc.brkv);
    YSrf* s = FreeSurface(shape);
    ASSERT_NE(s, nullptr);
    const freenear::RefSurface ref(shape);
    std::mt19937 rng(1234u);
    std::uniform_real_distribution<double> uu(ref.U0(), ref.U1()), vv(ref.V0(), ref.V1()),
        jig(-0.3, 0.3);
    double worst = 0.0;
    for (int k = 0; k < 200; ++k) {
      const double u = uu(rng), v = vv(rng);
      const V3 p = ref.At(u, v);
      double uv[2], sp[3], dist = 1;
      int uvio = -1;
      ASSERT_EQ(yvspD6(s->bsrf_p, p.data(), kTol, kTolh, uv, sp, &dist, &uvio), 0);
      EXPECT_EQ(uvio, 0);
      EXPECT_LT(dist, 1e-10);
      worst = std::max({worst, std::fabs(uv[0] - u), std::fabs(uv[1] - v)});
      const double iuv[2] = {u + jig(rng), v + jig(rng)};
      ASSERT_EQ(yvspD7(s->bsrf_p, p.data(), iuv, kTol, kTolh, uv, sp, &dist, &uvio), 0);
      EXPECT_LT(dist, 1e-10);
      worst = std::max({worst, std::fabs(uv[0] - u), std::fabs(uv[1] - v)});
    }
    std::printf("[ walk inversion %s ] worst parameter error %.3g\n", nc.name, worst);
    EXPECT_LT(worst, 1e-10);
  }
}

TEST_F(PatchWalkTest, BorderSearchAndPatchLocation) {
  YSrf* flat = FreeSurface(FlatNet());
  ASSERT_NE(flat, nullptr);
  const YSrfExp* e = flat->bsrf_p->srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  double coef[48];
  ASSERT_EQ(zsPatchEval(a->bspl_cp_p, 3, 3, 2, 2, coef), 0);
  double hpnt[3], rel[2], hdist = 0, hnrm[3], dvec[3];
  const V3 p{0.8, 1.3, 0.2};
  // Border u = 0 of patch (2, 2) runs along x = 1 from y = 1 to 2.
  EXPECT_EQ(ynpsF64(p.data(), coef, 0, 0, kTol, kTolh, hpnt, rel, &hdist, hnrm, dvec), 0);
  EXPECT_EQ(rel[0], 0.0);
  EXPECT_NEAR(rel[1], 0.3, 1e-6);
  EXPECT_NEAR(hdist, std::sqrt(0.04 + 0.04), 1e-6);
  // Beyond the end of border v = 0 (x = 1..2 at y = 1): clamped twice.
  const V3 q{2.7, 0.5, 0.0};
  EXPECT_EQ(ynpsF64(q.data(), coef, 2, 0, kTol, kTolh, hpnt, rel, &hdist, hnrm, dvec), 1);
  EXPECT_EQ(rel[0], 1.0);
  EXPECT_EQ(rel[1], 0.0);
  EXPECT_EQ(ynpsF64(q.data(), coef, 4, 0, kTol, kTolh, hpnt, rel, &hdist, hnrm, dvec), -9);

  struct Loc {
    const char* name;
    int bnd_flag;
    double ru, rv;
    int status, iu, iv, bnd;
  };
  const Loc locs[] = {
      {"inside", 1, 0.4, 0.6, 1, 1, 3, 0},
      {"next patch up and right", 1, 1.5, 1.2, 0, 2, 3, 0},  // v is clamped in row 3
      {"beyond u start, bnd_flag 1", 1, -0.5, 0.5, 2, 1, 3, 0},
      {"beyond u start, bnd_flag 0", 0, -0.5, 0.5, 1, 1, 3, 0},
      {"beyond u start by 5e-7, bnd_flag 0", 0, -5e-7, 0.5, 2, 1, 3, 0},
      {"beyond v end", 1, 0.5, 1.5, 2, 1, 3, 3},
  };
  for (const Loc& l : locs) {
    SCOPED_TRACE(l.name);
    int ipat[2] = {1, 3}, bnd = -1;
    const double r[2] = {l.ru, l.rv};
    const int st = ynpsF63(l.bnd_flag, 3, 3, a->brku_p, a->brkv_p, r, ipat, &bnd);
    EXPECT_EQ(st, l.status);
    if (l.status != 0) {
      EXPECT_EQ(ipat[0], 1);
      EXPECT_EQ(ipat[1], 3);
    } else {
      EXPECT_EQ(ipat[0], l.iu);
    }
    if (l.status == 2) {
      EXPECT_EQ(bnd, l.bnd);
    }
  }
}

TEST_F(PatchWalkTest, StartPatchChoices) {
  YSrf* flat = FreeSurface(FlatNet());
  ASSERT_NE(flat, nullptr);
  const YBsrf* b = flat->bsrf_p;
  int ipat[2];
  double coef[48], rel[2], hpnt[3], huv[2], hdist = 0, hnrm[3], dvec[3];
  struct Start {
    const char* name;
    V3 p;
    int iu, iv;
  };
  // The inner corner (1, 1) is shared by four patches: the side of the
  // point decides; behind both edges it stays below and left.
  const Start starts[] = {
      {"inner corner, behind both edges", {0.95, 0.97, 0.5}, 1, 1},
      {"inner corner, ahead in u", {1.04, 0.97, 0.5}, 2, 1},
      {"inner corner, ahead in both", {1.04, 1.03, 0.5}, 2, 2},
      {"middle of patch (3, 2)", {2.5, 1.5, 0.5}, 3, 2},
  };
  for (const Start& s : starts) {
    SCOPED_TRACE(s.name);
    ASSERT_EQ(ynpsE61(s.p.data(), b, kTolh, ipat, coef, rel, hpnt, huv, &hdist, hnrm, dvec), 0);
    EXPECT_EQ(ipat[0], s.iu);
    EXPECT_EQ(ipat[1], s.iv);
  }
  // A point on the net at a sample ends the start: results written.
  const V3 on{2.0 + 0.5, 1.0 + 0.5, 0.0};
  ASSERT_EQ(ynpsE61(on.data(), b, kTolh, ipat, coef, rel, hpnt, huv, &hdist, hnrm, dvec), 1);
  EXPECT_NEAR(huv[0], 2.5, 1e-12);
  EXPECT_NEAR(huv[1], 1.5, 1e-12);
  // A start pair beyond the range falls into the border patch.
  const double iuv[2] = {-3.0, 1.5};
  ASSERT_GE(ynpsE62(V3{-0.2, 1.5, 0.3}.data(), b, iuv, kTolh, ipat, coef, rel, hpnt, huv, &hdist,
                    hnrm, dvec),
            0);
  EXPECT_EQ(ipat[0], 1);
  EXPECT_EQ(ipat[1], 2);
}

TEST_F(PatchWalkTest, LeavesNoMemoryAreaBehind) {
  const freenear::Height h;
  YSrf* s = FreeSurface(freenear::HermiteNet(3, 3, h, {0, 1, 2, 3}, {0, 1, 2, 3}));
  ASSERT_NE(s, nullptr);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  double hpnt[3], huv[2], hdist = 0, hnrm[3];
  int hstat = -1;
  for (const V3& p : {V3{1.2, 1.7, 3.0}, V3{-1.0, -1.0, 0.5}, V3{4.0, 1.0, 9.0}}) {
    ynpsD6(p.data(), s->bsrf_p, 0, 1, kTol, kTolh, hpnt, huv, &hdist, &hstat, hnrm);
  }
  const korvan_test::BmHeld after = korvan_test::BmHeldNow();
  EXPECT_EQ(after.areas, before.areas);
  EXPECT_EQ(after.fpages, before.fpages);
  EXPECT_EQ(after.vpages, before.vpages);
}

}  // namespace
