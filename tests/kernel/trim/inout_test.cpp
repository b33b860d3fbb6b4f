// In/out test of parameter points against a plain reference: winding
// numbers of the uv loops for inside and outside, space distances to the 3D
// boundary curves (dense samples refined by golden section) for points on
// a boundary. Random points from a fixed seed plus points on and near the
// boundary.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/yspline.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"
#include "tests/fixtures/trim_shapes.h"

namespace {

using trimtest::k2Pi;
using trimtest::kTol;
using trimtest::Loop;
using trimtest::Snapshot;
using trimtest::UV;

// Code expected of a point: 1 within half a tolerance of the boundary in
// space; -1 (not checked) between half and two tolerances; else the inside
// test of the caller.
int Expected(double dist, bool inside) {
  if (dist <= 0.5 * kTol[0]) return 1;
  if (dist < 2.0 * kTol[0]) return -1;
  return inside ? 0 : 2;
}

double MinDistance(const std::vector<Loop>& loops, const double* x) {
  double best = 1e300;
  for (const Loop& l : loops) {
    if (l.segs.empty()) {
      best = std::min(best, std::sqrt((x[0] - l.xyz[0]) * (x[0] - l.xyz[0]) +
                                      (x[1] - l.xyz[1]) * (x[1] - l.xyz[1]) +
                                      (x[2] - l.xyz[2]) * (x[2] - l.xyz[2])));
    }
    for (const trimtest::Seg& s : l.segs) best = std::min(best, trimtest::CurveDistance(s.xyz, x));
  }
  return best;
}

class InOutTest : public trimtest::TrimTest {
 protected:
  // Check of p where the reference knows its code (loop only for code 1).
  void CheckKnown(YSrf* s, const std::function<int(UV)>& want, UV p, const std::string& what,
                  int loop = 0) {
    const int w = want(p);
    if (w >= 0) Check(s, p, w, what, w == 1 ? loop : 0);
  }
  // The plane -12..12 x -12..12 trimmed by one circle of radius 10 about c
  // (in space, normal z).
  YSrf* CirclePlane(const double* c) {
    YSrf* s = Keep(trimtest::Plane());
    if (s == nullptr) return nullptr;
    trimtest::SetArea(s, -12, 12, -12, 12);
    const std::int32_t forms[1] = {YREG}, counts[1] = {1};
    YCbnd* cb = WmAllcCbSg(1, s, 1, forms, counts);
    if (cb == nullptr) return nullptr;
    s->cbnd_p = cb;
    s->n_bnd = 1;
    const double n[3] = {0, 0, 1};
    cb->sgm_p->seg_type = YCRVSEG;
    EXPECT_EQ(ygcl00(3, c, n, 10.0, kTol, &cb->sgm_p->crv_p), 0);
    return s;
  }
  // The plane 0..10 x 0..10 with the square outer loop and the diamond hole.
  YSrf* HoledPlane(std::vector<Loop>* loops);
  // Checks ykio10 and ykio00 against the expected code; a datum only with
  // code 1, on the given loop when loop is above 0.
  void Check(YSrf* s, UV p, int want, const std::string& what, int loop = 0) {
    const double uv[2] = {p.u, p.v};
    const int got = ykio10(s, uv, kTol);
    EXPECT_EQ(got, want) << what << " at (" << p.u << ", " << p.v << ")";
    YPcbData* pcb = reinterpret_cast<YPcbData*>(&pcb);
    const int got00 = ykio00(s, uv, kTol, &pcb);
    EXPECT_EQ(got00, got) << what << " ykio00 at (" << p.u << ", " << p.v << ")";
    if (got00 == 1) {
      ASSERT_NE(pcb, nullptr) << what;
      if (loop > 0) {
        EXPECT_EQ(pcb->bnd_n, loop) << what;
      }
      EXPECT_EQ(pcb->uv[2], 0.0);
      WmFreeWk(pcb);
    } else {
      EXPECT_EQ(pcb, nullptr) << what;
    }
  }
};

// ---- Plane with a hole ----

const std::vector<UV> kOuter = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<UV> kHole = {{5, 7.5}, {7.5, 5}, {5, 2.5}, {2.5, 5}};  // clockwise

YSrf* InOutTest::HoledPlane(std::vector<Loop>* loops) {
  YSrf* s = Keep(trimtest::Plane());
  if (s == nullptr) return nullptr;
  trimtest::SetArea(s, 0, 10, 0, 10);
  *loops = {trimtest::PlaneLoop(kOuter), trimtest::PlaneLoop(kHole)};
  trimtest::SetLoops(s, *loops);
  return s;
}

TEST_F(InOutTest, PlaneWithHole) {
  std::vector<Loop> loops;
  YSrf* s = HoledPlane(&loops);
  ASSERT_NE(s, nullptr);
  const std::string before = Snapshot(s);
  auto want = [&](UV p) {
    const double x[3] = {p.u, p.v, 0};
    const bool in = trimtest::Winding(kOuter, p) + trimtest::Winding(kHole, p) != 0;
    return Expected(MinDistance(loops, x), in);
  };
  std::mt19937 rng(4711);
  std::uniform_real_distribution<double> coord(-2.0, 12.0);
  for (int i = 0; i < 300; ++i) {
    const UV p{coord(rng), coord(rng)};
    CheckKnown(s, want, p, "random");
  }
  // Points on each segment and beside it, at fractions along it.
  for (int l = 0; l < 2; ++l) {
    for (const trimtest::Seg& g : loops[static_cast<size_t>(l)].segs) {
      const double du = g.b.u - g.a.u, dv = g.b.v - g.a.v, len = std::hypot(du, dv);
      for (double f : {0.0, 0.13, 0.5, 0.91}) {
        for (double off : {0.0, 0.4, -0.4, 3.0, -3.0, 20.0, -20.0}) {
          const UV p{g.a.u + f * du - off * kTol[0] * dv / len,
                     g.a.v + f * dv + off * kTol[0] * du / len};
          CheckKnown(s, want, p, "near segment", f > 0.0 ? l + 1 : 0);
        }
      }
    }
  }
  EXPECT_EQ(Snapshot(s), before);
}

// ---- Cylinder whose parameter area runs across its period ----

TEST_F(InOutTest, CylinderAcrossPeriod) {
  YSrf* s = Keep(trimtest::Cylinder());
  ASSERT_NE(s, nullptr);
  const double su = 4.5, eu = 7.5;
  trimtest::SetArea(s, su, eu, 0, 4);
  std::vector<Loop> loops = {trimtest::CylRect(5, 7, 1, 3)};
  trimtest::SetLoops(s, loops);
  const std::string before = Snapshot(s);
  auto want = [&](UV p) {
    double uf = std::fmod(p.u - su, k2Pi);
    if (uf < 0) uf += k2Pi;
    uf += su;
    double x[3];
    trimtest::CylPoint(p.u, p.v, x);
    const bool in = uf > 5 && uf < 7 && p.v > 1 && p.v < 3;
    return Expected(MinDistance(loops, x), in);
  };
  std::mt19937 rng(815);
  std::uniform_real_distribution<double> cu(-8.0, 14.0), cv(-0.5, 4.5);
  for (int i = 0; i < 300; ++i) {
    const UV p{cu(rng), cv(rng)};
    CheckKnown(s, want, p, "random");
  }
  for (double shift : {0.0, k2Pi, -k2Pi}) {
    for (double f : {0.0, 0.3, 0.77}) {
      for (double off : {0.0, 0.4, -0.4, 3.0, -3.0, 20.0, -20.0}) {
        const double d = off * kTol[0];
        const UV pts[4] = {{5 + 2 * f + shift, 1 + d},
                           {7 + d / trimtest::kCylR + shift, 1 + 2 * f},
                           {5 + 2 * f + shift, 3 + d},
                           {5 + d / trimtest::kCylR + shift, 1 + 2 * f}};
        for (const UV& p : pts) {
          CheckKnown(s, want, p, "near the rectangle", 1);
        }
      }
    }
  }
  EXPECT_EQ(Snapshot(s), before);
}

// The same face without uv curves, so that the boundaries are sampled in
// space and inverted onto the cylinder, and with its two generator lines
// stored reversed (parameters running down).
TEST_F(InOutTest, CylinderSampledInSpaceWithReversedLines) {
  YSrf* s = Keep(trimtest::Cylinder());
  ASSERT_NE(s, nullptr);
  trimtest::SetArea(s, 4.5, 7.5, 0, 4);
  std::vector<Loop> loops = {trimtest::CylRect(5, 7, 1, 3)};
  for (int k : {1, 3}) {
    double pa[3], pb[3];
    loops[0].segs[k].xyz(0, pa);
    loops[0].segs[k].xyz(1, pb);
    YCrv* back = nullptr;
    ASSERT_EQ(ygln01(3, pb, pa, kTol, &back), 0);
    ASSERT_EQ(yrcv05(back), 0);
    ASSERT_GT(back->prm_range_p->ts, back->prm_range_p->te);
    WmFreeCvC(loops[0].crv3[k]);
    loops[0].crv3[k] = back;
  }
  trimtest::SetLoops(s, loops);
  s->uv_effect = YNEFFECT;
  for (double f : {0.1, 0.5, 0.9}) {
    for (double u : {5.02, 6.0, 6.98}) Check(s, {u, 1 + 2 * f}, 0, "inside");
    for (double u : {4.8, 7.2}) Check(s, {u, 1 + 2 * f}, 2, "outside");
  }
}

// Faces without uv curves whose parameter area closes a whole period and
// whose loop, a uv rectangle u0..u1 x 1..3, runs along the seam: a generator
// line on the seam, found over the whole surface, may land on the other end
// of the area from the arcs next to it.
TEST_F(InOutTest, CylinderSampledInSpaceAlongTheSeam) {
  using trimtest::kPi;
  struct Case {
    const char* name;
    double su;      // the area is su .. su + 2 pi in u
    double u0, u1;  // the rectangle in u
  };
  const Case cases[] = {{"area from zero, loop at its start", 0.0, 0.0, 1.0},
                        {"area from zero, loop at its end", 0.0, k2Pi - 1.0, k2Pi},
                        {"area about zero, loop at its start", -kPi, -kPi, 1.0 - kPi},
                        {"area about zero, loop at its end", -kPi, kPi - 1.0, kPi},
                        {"area from zero, loop inside", 0.0, 2.0, 3.0}};
  for (const Case& k : cases) {
    YSrf* s = Keep(trimtest::Cylinder());
    ASSERT_NE(s, nullptr);
    trimtest::SetArea(s, k.su, k.su + k2Pi, 0, 4);
    std::vector<Loop> loops = {trimtest::CylRect(k.u0, k.u1, 1, 3)};
    trimtest::SetLoops(s, loops);
    s->uv_effect = YNEFFECT;
    auto want = [&](UV p) {
      double uf = std::fmod(p.u - k.u0, k2Pi);
      if (uf < 0) uf += k2Pi;
      double x[3];
      trimtest::CylPoint(p.u, p.v, x);
      const bool in = uf < k.u1 - k.u0 && p.v > 1 && p.v < 3;
      return Expected(MinDistance(loops, x), in);
    };
    std::mt19937 rng(2718);
    std::uniform_real_distribution<double> cu(k.su, k.su + k2Pi), cv(0.5, 3.5);
    for (int i = 0; i < 100; ++i) CheckKnown(s, want, {cu(rng), cv(rng)}, k.name);
    // Beside the two generator lines, inside and outside, below and above
    // the middle (the ray runs down or up).
    for (double u : {k.u0, k.u1})
      for (double d : {0.003, -0.003, 0.05, -0.05})
        for (double v : {1.2, 1.9, 2.1, 2.8}) {
          double uu = u + d;
          if (uu < k.su) uu += k2Pi;
          if (uu > k.su + k2Pi) uu -= k2Pi;
          CheckKnown(s, want, {uu, v}, k.name);
        }
  }
}

// A free surface (a flat bicubic patch over 0..9 x 0..9 in x and y) without
// uv curves, whose square loop lies a little above it (farther than the
// sampling tolerance, so that every sample of a side is kept) and has a line
// stored reversed (its range runs down). Lines on a free surface are sampled
// at eight or more points: they must come in the line's own order, from its
// start to its end, and the in/out answers follow the winding number of the
// square.
TEST_F(InOutTest, ReversedLineOnAFreeSurface) {
  std::vector<double> cp;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) cp.insert(cp.end(), {3.0 * i, 3.0 * j, 0.0});
  const double bu[2] = {0, 1}, bv[2] = {0, 1};
  YSrf* s = nullptr;
  ASSERT_EQ(ygfs00(3, 3, 1, 1, cp.data(), bu, bv, 0, 0, 0, 0, kTol, &s), 0);
  Keep(s);
  s->srf_side = TRUE;
  const YePareaf pareaf = s->pareaf;
  s->pareaf = YNCONS;  // trimmed by its loops, not by the patch's borders
  if (s->parea_p == nullptr) trimtest::SetArea(s, 0, 1, 0, 1);
  auto at = [&](UV p, double* x) {
    const double uv[2] = {p.u, p.v};
    double val[3 * 10] = {};
    EXPECT_EQ(yvsf13(s->bsrf_p, uv, 0, -1, -1, val), 0);
    for (int c = 0; c < 3; ++c) x[c] = val[c];
  };
  const double lift = 0.01;
  const std::vector<UV> sq = {{2, 2}, {7, 2}, {7, 7}, {2, 7}};
  Loop l{};
  for (size_t k = 0; k < sq.size(); ++k) {
    const UV a = sq[k], b = sq[(k + 1) % sq.size()];
    l.segs.push_back({{a.u / 9, a.v / 9}, {b.u / 9, b.v / 9}, [a, b, lift](double t, double* x) {
                        x[0] = a.u + t * (b.u - a.u);
                        x[1] = a.v + t * (b.v - a.v);
                        x[2] = lift;
                      }});
    const double pa[3] = {a.u, a.v, lift}, pb[3] = {b.u, b.v, lift};
    YCrv* c = nullptr;
    if (k == 1) {
      ASSERT_EQ(ygln01(3, pb, pa, kTol, &c), 0);
      ASSERT_EQ(yrcv05(c), 0);
      ASSERT_GT(c->prm_range_p->ts, c->prm_range_p->te);
    } else {
      ASSERT_EQ(ygln01(3, pa, pb, kTol, &c), 0);
    }
    l.crv3.push_back(c);
  }
  std::vector<Loop> loops = {l};
  // The loop in pages of its own, taken back from the surface at the end.
  const std::int32_t forms[1] = {YREG}, counts[1] = {4};
  YCbnd* cb = WmAllcCbSg(1, nullptr, 1, forms, counts);
  ASSERT_NE(cb, nullptr);
  YSgm* g = cb->sgm_p;
  for (int k = 0; k < 4; ++k, g = g->next_p) {
    g->seg_type = YCRVSEG;
    g->crv_p = l.crv3[static_cast<size_t>(k)];
  }
  YCbnd* const cbnd0 = s->cbnd_p;
  const std::int32_t n_bnd0 = s->n_bnd;
  s->cbnd_p = cb;
  s->n_bnd = 1;
  s->uv_effect = YNEFFECT;
  s->apx_tol = kTol[0];
  // The samples of every side, in space, run from its start to its end.
  double period[2] = {0, 0};
  int st_prd[2] = {1, 1};
  ASSERT_EQ(yibs02(s->bsrf_p, period, st_prd), 0);
  const double box[6] = {-100, -100, -100, 100, 100, 100}, uvbox[6] = {0, 0, 0, 0, 0, 0};
  std::vector<YKioBndWk> wk(4);
  std::memset(wk.data(), 0, sizeof(YKioBndWk) * wk.size());
  ASSERT_EQ(ykioE24(s, s->cbnd_p, st_prd, period, 0, nullptr, YNONE, YNONE, box, uvbox, kTol,
                    wk.data()),
            0);
  for (size_t k = 0; k < 4; ++k) {
    const UV a = sq[k], b = sq[(k + 1) % 4];
    const double len2 = (b.u - a.u) * (b.u - a.u) + (b.v - a.v) * (b.v - a.v);
    EXPECT_GE(wk[k].uv_num, 9) << "side " << k;
    double prev = -1.0;
    for (int i = 0; i < wk[k].uv_num; ++i) {
      double x[3];
      at({wk[k].uv_ary[2 * i], wk[k].uv_ary[2 * i + 1]}, x);
      const double along = ((x[0] - a.u) * (b.u - a.u) + (x[1] - a.v) * (b.v - a.v)) / len2;
      EXPECT_GT(along, prev) << "side " << k << " point " << i << " out of order";
      if (i == 0) {
        EXPECT_NEAR(along, 0.0, 1e-6) << "side " << k;
      }
      if (i == wk[k].uv_num - 1) {
        EXPECT_NEAR(along, 1.0, 1e-6) << "side " << k;
      }
      prev = along;
    }
    if (wk[k].uv_ary != nullptr) WmFreeWk(wk[k].uv_ary);
    if (wk[k].uv_grp != nullptr) WmFreeWk(wk[k].uv_grp);
  }
  auto want = [&](UV p) {
    double x[3];
    at(p, x);
    return Expected(MinDistance(loops, x), trimtest::Winding(sq, {x[0], x[1]}) != 0);
  };
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> c01(0.0, 1.0);
  for (int i = 0; i < 100; ++i) CheckKnown(s, want, {c01(rng), c01(rng)}, "random");
  s->cbnd_p = cbnd0;
  s->n_bnd = n_bnd0;
  s->pareaf = pareaf;
  EXPECT_EQ(WmFreeCbSg(cb), 0);
  for (YCrv* c : l.crv3) EXPECT_EQ(WmFreeCvC(c), 0);
}

// ---- Cone with a point loop at its apex ----

TEST_F(InOutTest, ConeWithApexLoop) {
  YSrf* s = Keep(trimtest::Cone());
  ASSERT_NE(s, nullptr);
  trimtest::SetArea(s, 0, k2Pi, 0, trimtest::kConePos);
  std::vector<Loop> loops = {trimtest::ConeCircle(1.0),
                             trimtest::ApexLoop({k2Pi, trimtest::kConePos})};
  trimtest::SetLoops(s, loops);
  const std::string before = Snapshot(s);
  auto want = [&](UV p) {
    double x[3];
    trimtest::ConePoint(p.u, p.v, x);
    return Expected(MinDistance(loops, x), p.v > 1.0 && p.v <= trimtest::kConePos);
  };
  std::mt19937 rng(2026);
  std::uniform_real_distribution<double> cu(-7.0, 13.0), cv(-0.5, 3.999);
  for (int i = 0; i < 300; ++i) {
    const UV p{cu(rng), cv(rng)};
    CheckKnown(s, want, p, "random");
  }
  for (double u : {0.0, 1.0, 3.0, k2Pi, -2.0, 9.0}) {
    for (double off : {0.0, 0.4, -0.4, 3.0, -3.0, 20.0, -20.0}) {
      const UV p{u, 1.0 + off * kTol[0] / std::sqrt(1.25)};
      CheckKnown(s, want, p, "near the circle", 1);
    }
    for (double off : {0.0, 0.3, 3.0, 20.0}) {
      const UV p{u, trimtest::kConePos - off * kTol[0] / std::sqrt(1.25)};
      CheckKnown(s, want, p, "near the apex", 2);
    }
  }
  EXPECT_EQ(Snapshot(s), before);
}

// ---- Stages and entry checks ----

TEST_F(InOutTest, EntryChecks) {
  YSrf* s = Keep(trimtest::Plane());
  ASSERT_NE(s, nullptr);
  const double uv[2] = {1e9, -1e9};
  const double bad[2] = {1e-3, 0.0};
  EXPECT_EQ(ykio10(s, uv, bad), -1);
  YPcbData* pcb = nullptr;
  EXPECT_EQ(ykio00(s, uv, bad, &pcb), -1);
  EXPECT_EQ(pcb, nullptr);
  s->mtype = YINFPLANE;
  EXPECT_EQ(ykio10(s, uv, kTol), 0);
  EXPECT_EQ(ykio10(s, uv, bad), -1);
  s->mtype = YPLANE;
}

TEST_F(InOutTest, CircleShortcut) {
  const double c[3] = {1, 2, 0};
  YSrf* s = CirclePlane(c);
  ASSERT_NE(s, nullptr);
  const double tol[2] = {0.1, 1e-3};
  struct Case {
    const char* name;
    double dist;
    int want;
  };
  const Case cases[] = {{"inside band", 9.95, 1}, {"inside", 9.8, 0},
                        {"outside band", 10.05, 1}, {"outside", 10.2, 2}};
  for (const Case& k : cases) {
    double uvq[2] = {0, 0};
    const double uv[2] = {1 + k.dist * 0.6, 2 + k.dist * 0.8};
    EXPECT_EQ(ykioD3(s, uv, tol, uvq), k.want) << k.name;
    EXPECT_EQ(uvq[0], uv[0]) << k.name;
    EXPECT_EQ(ykio10(s, uv, tol), k.want) << k.name;
  }
  // Not a plane trimmed by one full circle: the shortcut does not apply.
  s->mtype = YCYLINDER;
  double uvq[2];
  const double uv[2] = {0, 0};
  EXPECT_EQ(ykioD3(s, uv, tol, uvq), 3);
  s->mtype = YPLANE;
}

TEST_F(InOutTest, NearestAreaSide) {
  YSrf* s = Keep(trimtest::Plane());
  ASSERT_NE(s, nullptr);
  trimtest::SetArea(s, 0, 10, 0, 4);
  const int st_prd[2] = {1, 1};
  const double period[2] = {-1, -1};
  struct Case {
    const char* name;
    UV uv;
    int verdict, pos;
    UV q;
  };
  const Case cases[] = {
      {"end square at su", {1, 3}, 0, 4, {0, 3}},
      {"middle band", {5, 3}, 0, 3, {5, 4}},
      {"below", {5, -1}, 2, 1, {5, 0}},
      {"beyond a corner", {11, 5}, 2, 6, {10, 4}},
      {"on u = su", {0, 2}, 1, 4, {0, 2}},
      {"inside within tol", {5, 4 - 0.5e-3}, 1, 3, {5, 4}},
  };
  for (const Case& k : cases) {
    const double uv[2] = {k.uv.u, k.uv.v};
    const double point[3] = {k.uv.u, k.uv.v, 0};
    double uvo[2], pa_point[3], pa_uv[2];
    int pos = 0;
    EXPECT_EQ(ykioF0(s, point, uv, st_prd, period, kTol, 1e-4, uvo, pa_point, pa_uv, &pos),
              k.verdict)
        << k.name;
    EXPECT_EQ(pos, k.pos) << k.name;
    EXPECT_NEAR(pa_uv[0], k.q.u, 1e-12) << k.name;
    EXPECT_NEAR(pa_uv[1], k.q.v, 1e-12) << k.name;
  }
  // Outside with the border point within 10 tol in space: doubtful (3).
  double uvo[2], uvq[2];
  int q = 0;
  const double near[2] = {5, -5e-3}, npt[3] = {5, -5e-3, 0};
  EXPECT_EQ(ykioD1(s, npt, near, st_prd, period, nullptr, kTol, 1e-4, uvo, uvq, &q), 3);
  const double far[2] = {5, -5e-2}, fpt[3] = {5, -5e-2, 0};
  EXPECT_EQ(ykioD1(s, fpt, far, st_prd, period, nullptr, kTol, 1e-4, uvo, uvq, &q), 2);
}

// The circle shortcut puts the point on the circle, but the circle in space
// lies off the plane, so no segment holds the point: the ray count still
// gets the folded uv, border point and side of the parameter-area stage.
TEST_F(InOutTest, CircleShortcutMissedByTheWalk) {
  const double lifted[3] = {0, 0, 0.5}, flat[3] = {0, 0, 0}, n[3] = {0, 0, 1};
  YSrf* s = CirclePlane(lifted);
  ASSERT_NE(s, nullptr);
  YSgm* g = s->cbnd_p->sgm_p;
  ASSERT_EQ(ygcl00(2, flat, n, 10.0, kTol, &g->prm_crv_p), 0);
  s->uv_effect = YEFFECT;
  s->uv_form = YUVCRV;
  const double uv[2] = {0.0, 10.0 - 0.2 * kTol[0]};
  double uvq[2];
  ASSERT_EQ(ykioD3(s, uv, kTol, uvq), 1);
  const int first = ykio10(s, uv, kTol);
  EXPECT_TRUE(first == 0 || first == 2) << first;
  EXPECT_EQ(ykio10(s, uv, kTol), first);
  YPcbData* pcb = nullptr;
  EXPECT_EQ(ykio00(s, uv, kTol, &pcb), first);
  EXPECT_EQ(pcb, nullptr);
}

// ---- Recovery ----

TEST_F(InOutTest, RecoveryAgainstWinding) {
  std::vector<Loop> loops;
  YSrf* s = HoledPlane(&loops);
  ASSERT_NE(s, nullptr);
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> coord(-1.0, 11.0);
  for (int i = 0; i < 150; ++i) {
    const UV p{coord(rng), coord(rng)};
    const double x[3] = {p.u, p.v, 0};
    const bool in = trimtest::Winding(kOuter, p) + trimtest::Winding(kHole, p) != 0;
    const int w = Expected(MinDistance(loops, x), in);
    if (w < 0) continue;
    const double uv[2] = {p.u, p.v};
    YPcbData pcb{};
    EXPECT_EQ(ykioP0(s, uv, kTol, &pcb), w) << "(" << p.u << ", " << p.v << ")";
  }
  // A point on the hole: the boundary datum names the loop and segment.
  const double on[2] = {6.25, 3.75};  // middle of the hole's second segment
  YPcbData pcb{};
  EXPECT_EQ(ykioP0(s, on, kTol, &pcb), 1);
  EXPECT_EQ(pcb.bnd_n, 2);
  EXPECT_EQ(pcb.seg_n, 2);
  EXPECT_EQ(pcb.ends_flag, YOFF);
  EXPECT_NEAR(pcb.uv[0], 6.25, 1e-6);
  EXPECT_NEAR(pcb.uv[1], 3.75, 1e-6);
  const double bad[2] = {0.0, 1e-3};
  EXPECT_EQ(ykioP0(s, on, bad, &pcb), -1);
}

TEST_F(InOutTest, RecoveryEasyCases) {
  YSrf* s = Keep(trimtest::Cone());
  ASSERT_NE(s, nullptr);
  trimtest::SetArea(s, 0, k2Pi, 0, trimtest::kConePos);
  std::vector<Loop> loops = {trimtest::ConeCircle(1.0),
                             trimtest::ApexLoop({k2Pi, trimtest::kConePos})};
  trimtest::SetLoops(s, loops);
  // On the apex loop: a point datum with zero parameters.
  const double apex[2] = {2.0, trimtest::kConePos};
  YPcbData pcb{};
  EXPECT_EQ(ykioP0(s, apex, kTol, &pcb), 1);
  EXPECT_EQ(pcb.bnd_n, 2);
  EXPECT_EQ(pcb.seg_n, 1);
  EXPECT_EQ(pcb.ends_flag, YPON);
  EXPECT_EQ(pcb.t_xyz, 0.0);
  EXPECT_EQ(pcb.t_uv, 0.0);
  // Beyond the apex's parameter: outside before any boundary is looked at.
  const double beyond[2] = {2.0, trimtest::kConePos + 0.5};
  EXPECT_EQ(ykioP0(s, beyond, kTol, nullptr), 2);
  // On the circle, one period away: folded back and found on loop 1.
  const double circle[2] = {0.5 + 2 * k2Pi, 1.0};
  EXPECT_EQ(ykioP0(s, circle, kTol, &pcb), 1);
  EXPECT_EQ(pcb.bnd_n, 1);
  EXPECT_NEAR(pcb.uv[1], 1.0, 1e-6);
  // A segment without its uv curve cannot become an element: the recovery
  // fails and leaves no work area behind.
  YSgm* g = s->cbnd_p->sgm_p;
  YCrv* keep = g->prm_crv_p;
  g->prm_crv_p = nullptr;
  const double inside[2] = {1.0, 2.5};
  EXPECT_EQ(ykioP0(s, inside, kTol, nullptr), -30);
  g->prm_crv_p = keep;
  EXPECT_EQ(ykioP0(s, inside, kTol, nullptr), 0);
  // A plane without any boundary segment: inside.
  YSrf* p = Keep(trimtest::Plane());
  ASSERT_NE(p, nullptr);
  trimtest::SetArea(p, 0, 1, 0, 1);
  const double mid[2] = {0.5, 0.5};
  EXPECT_EQ(ykioP0(p, mid, kTol, nullptr), 0);
}

TEST_F(InOutTest, TracedRunWritesOnlyTheSnapOutput) {
  std::vector<Loop> loops;
  YSrf* s = HoledPlane(&loops);
  ASSERT_NE(s, nullptr);
  std::string ctl = "SNAP ON\n";
  for (int id = 80820; id <= 80839; ++id) ctl += std::to_string(id) + "\n";
  wmtest::SnapCapture cap;
  cap.Start(ctl.c_str());
  testing::internal::CaptureStdout();
  const UV pts[] = {{1, 1}, {6.25, 3.75}, {5, 5}, {-1, 3}, {10, 5}, {5, 3.0}};
  std::vector<int> got;
  for (const UV& p : pts) {
    const double uv[2] = {p.u, p.v};
    YPcbData* pcb = nullptr;
    got.push_back(ykio00(s, uv, kTol, &pcb));
    if (pcb != nullptr) WmFreeWk(pcb);
    YPcbData rec{};
    got.push_back(ykioP0(s, uv, kTol, &rec));
  }
  const std::string out = testing::internal::GetCapturedStdout();
  const std::vector<std::string> lines = cap.Stop();
  EXPECT_EQ(out, "");
  const std::vector<int> want = {0, 0, 1, 1, 2, 2, 2, 2, 1, 1, 2, 2};
  EXPECT_EQ(got, want);
  auto has = [&](const char* text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("ends_flag : YOFF"));
  EXPECT_TRUE(has("pcb_data_p : NULL"));
  EXPECT_TRUE(has("status"));
}

TEST_F(InOutTest, RecoveryAcrossThePeriod) {
  YSrf* s = Keep(trimtest::Cylinder());
  ASSERT_NE(s, nullptr);
  const double su = 4.5;
  trimtest::SetArea(s, su, 7.5, 0, 4);
  std::vector<Loop> loops = {trimtest::CylRect(5, 7, 1, 3)};
  trimtest::SetLoops(s, loops);
  std::mt19937 rng(31);
  std::uniform_real_distribution<double> cu(-8.0, 14.0), cv(-0.5, 4.5);
  int checked = 0;
  for (int i = 0; i < 150; ++i) {
    const UV p{cu(rng), cv(rng)};
    double uf = std::fmod(p.u - su, k2Pi);
    if (uf < 0) uf += k2Pi;
    uf += su;
    double x[3];
    trimtest::CylPoint(p.u, p.v, x);
    const bool in = uf > 5 && uf < 7 && p.v > 1 && p.v < 3;
    const int w = Expected(MinDistance(loops, x), in);
    if (w < 0) continue;
    const double uv[2] = {p.u, p.v};
    EXPECT_EQ(ykioP0(s, uv, kTol, nullptr), w) << "(" << p.u << ", " << p.v << ")";
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

TEST(InOutVotes, EightyPercentRule) {
  struct Case {
    const char* name;
    int undecided, in, out;
    int want;
  };
  const Case cases[] = {
      {"9 of 10 inside", 1, 9, 0, 0},   {"8 of 10 inside", 2, 8, 0, 3},
      {"9 of 10 outside", 1, 0, 9, 2},  {"split", 0, 5, 5, 3},
      {"no votes", 0, 0, 0, 3},         {"all inside", 0, 3, 0, 0},
      {"81 of 100 outside", 19, 0, 81, 2},
  };
  for (const Case& k : cases) {
    const int votes[7] = {0, 0, 0, k.undecided, k.in, 0, k.out};
    EXPECT_EQ(ykioP0_03(votes), k.want) << k.name;
  }
}

// ---- Nearest crossing along a ray ----

TEST(RayCrossing, UpdateRulesAndCopies) {
  const double none[2] = {-1, -1}, ptol[2] = {1e-6, 1e-6};
  const double o[2] = {0, 0}, d[2] = {1, 0};
  struct Case {
    const char* name;
    int typ;
    double cyl[7];
    double period[2];
    double dist0;
    int typ_want;
    double dist, dist_2;
  };
  const Case cases[] = {
      {"point ahead", 1, {3, 0, 0, 3, 0, 0, 0}, {-1, -1}, 10, 1, 3, 10},
      {"point beyond the limit", 1, {12, 0, 0, 12, 0, 0, 0}, {-1, -1}, 10, -1, 10, 1e50},
      {"point behind", 1, {-3, 0, 0, -3, 0, 0, 0}, {-1, -1}, 10, -1, 10, 1e50},
      {"point off the line", 1, {3, 1e-3, 0, 3, 1e-3, 0, 0}, {-1, -1}, 10, -1, 10, 1e50},
      {"gap crossing", 2, {4, -1, 0, 4, 1, 0, 0}, {-1, -1}, 10, 2, 4, 10},
      {"gap end on the line", 2, {5, 0, 0, 6, 2, 0, 0}, {-1, -1}, 10, 2, 5, 10},
      {"point copy one period back", 1, {-3, 0, 0, -3, 0, 0, 0}, {5, -1}, 10, 1, 2, 7},
  };
  for (const Case& k : cases) {
    YKioCross c{-1, 0, 0.0, k.dist0, 1e50};
    ASSERT_EQ(ykioP2(k.typ, 0, o, d, k.cyl, nullptr, k.period, ptol, &c), 0) << k.name;
    EXPECT_EQ(c.typ, k.typ_want) << k.name;
    EXPECT_NEAR(c.dist, k.dist, 1e-12) << k.name;
    EXPECT_NEAR(c.dist_2, k.dist_2, 1e-12) << k.name;
  }
  // Over all elements: the nearest of two points, and the first of two at
  // the same distance stays nearest while the second lowers dist_2.
  const YKioBndPnt two[2] = {{{5, 0, 0}}, {{3, 0, 0}}};
  YKioCross c{-1, 0, 0.0, 10, 1e50};
  ASSERT_EQ(ykioP0_02(none, 2, two, 0, nullptr, 0, nullptr, -1, -1, ptol, o, d, &c), 0);
  EXPECT_EQ(c.typ, 1);
  EXPECT_EQ(c.n, 1);
  EXPECT_NEAR(c.dist, 3, 1e-12);
  EXPECT_NEAR(c.dist_2, 5, 1e-12);
  const YKioBndPnt same[2] = {{{3, 0, 0}}, {{3, 0, 0}}};
  c = YKioCross{-1, 0, 0.0, 10, 1e50};
  ASSERT_EQ(ykioP0_02(none, 2, same, 0, nullptr, 0, nullptr, -1, -1, ptol, o, d, &c), 0);
  EXPECT_EQ(c.n, 0);
  EXPECT_NEAR(c.dist, 3, 1e-12);
  EXPECT_NEAR(c.dist_2, 3, 1e-12);
  // An element left out by kind and index is not tried.
  c = YKioCross{-1, 0, 0.0, 10, 1e50};
  ASSERT_EQ(ykioP0_02(none, 2, two, 0, nullptr, 0, nullptr, 1, 1, ptol, o, d, &c), 0);
  EXPECT_EQ(c.n, 0);
  EXPECT_NEAR(c.dist, 5, 1e-12);
}

// ---- Choice of the ray and the gray-zone correction ----

TEST_F(InOutTest, RayChoice) {
  YSrf* plane = Keep(trimtest::Plane());
  YSrf* cyl = Keep(trimtest::Cylinder());
  ASSERT_NE(plane, nullptr);
  ASSERT_NE(cyl, nullptr);
  trimtest::SetArea(plane, 0, 10, 0, 4);
  trimtest::SetArea(cyl, 4.5, 7.5, 0, 4);
  const int flat[2] = {1, 1}, round[2] = {0, 1};
  const double none[2] = {-1, -1}, turn[2] = {k2Pi, -1};
  struct Case {
    const char* name;
    YSrf* s;
    const int* st_prd;
    const double* period;
    UV uvo, uvq;
    int q_pos, st_parea;
    int dir;
    double ts, te;
  };
  const Case cases[] = {
      {"below the plane area", plane, flat, none, {5, -1}, {5, 0}, 1, 2, 0, -1, 5},
      {"nearest to u = eu", plane, flat, none, {9, 2}, {10, 2}, 2, 0, 1, 9, 11},
      {"nearest to v = sv", plane, flat, none, {5, 1}, {5, 0}, 1, 0, 0, 1, -1},
      {"cylinder runs in v", cyl, round, turn, {6, 3}, {6, 4}, 3, 0, 0, 3, 5},
  };
  for (const Case& k : cases) {
    const double uvo[2] = {k.uvo.u, k.uvo.v}, uvq[2] = {k.uvq.u, k.uvq.v}, pt[3] = {0, 0, 0};
    int dir = -1;
    double org[2], ts, te;
    ASSERT_EQ(ykioE20(k.s, pt, uvo, uvq, k.q_pos, k.st_parea, k.st_prd, k.period, nullptr, kTol,
                      &dir, org, &ts, &te),
              0)
        << k.name;
    EXPECT_EQ(dir, k.dir) << k.name;
    EXPECT_EQ(ts, k.ts) << k.name;
    EXPECT_EQ(te, k.te) << k.name;
    EXPECT_EQ(org[dir == 0 ? 0 : 1], dir == 0 ? k.uvo.u : k.uvo.v) << k.name;
    EXPECT_EQ(org[dir == 0 ? 1 : 0], 0.0) << k.name;
  }
}

TEST_F(InOutTest, GrayZoneCorrection) {
  YSrf* s = Keep(trimtest::Plane());
  ASSERT_NE(s, nullptr);
  const double uva[4] = {0, 0, 2, 0};
  const double org[2] = {1.5, 0.0};
  struct Case {
    const char* name;
    double hpnt[3];
    double ts, te;
    int xnum_in, ret, xnum_out;
  };
  const Case cases[] = {
      {"bend crosses, edge does not", {1, 1, 0}, 0.5, 5, 0, 0, 1},
      {"edge crosses, bend does not", {1, 1, 0}, -1, 0.2, 1, 0, 0},
      {"both cross", {1, 0.1, 0}, -1, 5, 1, 1, 1},
  };
  for (const Case& k : cases) {
    int x = k.xnum_in;
    const double uv[2] = {k.hpnt[0], k.hpnt[1]};
    EXPECT_EQ(ykioF25(s, uv, k.hpnt, org, 0, k.ts, k.te, 2, uva, 0.5, kTol, &x), k.ret) << k.name;
    EXPECT_EQ(x, k.xnum_out) << k.name;
  }
  // The nearest point at a vertex of the polyline: nothing to correct.
  int x = 0;
  const double h[3] = {0, 1, 0}, uv[2] = {0, 1};
  EXPECT_EQ(ykioF25(s, uv, h, org, 0, 0.5, 5, 2, uva, 0.0, kTol, &x), 1);
}

}  // namespace
