// Perpendicular feet, result lists and the limit solvers on lines, conics
// and Bezier-segmented curves, checked against plain references: dense
// sampling of the foot function (C(t) - P) . C'(t) refined by bisection,
// closed forms, and the perpendicular condition itself. Fixed seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/feet_internal.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/yfeet.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using Vec = std::vector<double>;
using ctest::V3;

constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 6.283185307179586;
const double kTol[2] = {1e-6, 1e-4};

double Dist2(int dim, const double* a, const double* b) {
  double s = 0.0;
  for (int i = 0; i < dim; ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
  return s;
}

// The foot function (P - C(t)) . C'(t) over dim coordinates.
double FootFn(int dim, const YBcrv* b, const double* p, double t) {
  double v[6];
  EXPECT_EQ(yvcv00(b, t, 1, v), 0);
  double s = 0.0;
  for (int i = 0; i < dim; ++i) s += (p[i] - v[i]) * v[3 + i];
  return s;
}

// The same scaled by |C'| (a cosine times the distance), as the 1e-9
// perpendicularity test is meant.
double UnitFootFn(int dim, const YBcrv* b, const double* p, double t) {
  double v[6];
  EXPECT_EQ(yvcv00(b, t, 1, v), 0);
  double s = 0.0, l = 0.0;
  for (int i = 0; i < dim; ++i) {
    s += (p[i] - v[i]) * v[3 + i];
    l += v[3 + i] * v[3 + i];
  }
  return s / std::sqrt(l);
}

// Every zero of the foot function on ts..te found by dense sampling and
// bisection, ascending; zeros within merge of each other count once.
Vec DenseFeet(int dim, const YBcrv* b, const double* p, double ts, double te, int n = 20000) {
  Vec out;
  double t0 = ts, f0 = FootFn(dim, b, p, ts);
  for (int i = 1; i <= n; ++i) {
    const double t1 = ts + (te - ts) * i / n, f1 = FootFn(dim, b, p, t1);
    if (f0 == 0.0) out.push_back(t0);
    if (f0 * f1 < 0.0) {
      double lo = t0, hi = t1, flo = f0;
      for (int k = 0; k < 100; ++k) {
        const double mid = 0.5 * (lo + hi), fm = FootFn(dim, b, p, mid);
        if ((fm < 0.0) == (flo < 0.0)) {
          lo = mid;
          flo = fm;
        } else {
          hi = mid;
        }
      }
      out.push_back(0.5 * (lo + hi));
    }
    t0 = t1;
    f0 = f1;
  }
  return out;
}

std::vector<YPcData> Data(const YHead* h) {
  std::vector<YPcData> out;
  if (h == nullptr) return out;
  for (int i = 0; i < h->common_p->num_data; ++i) {
    YPcData* d = nullptr;
    EXPECT_EQ(ywponcvA2(h, i, &d), 0);
    out.push_back(*d);
  }
  return out;
}

class FeetTest : public ctest::ConstructTest {
 protected:
  // Feet of a query as a plain vector; the list is freed.
  std::vector<YPcData> Feet(int (*fn)(int, const double*, const YCrv*, int, const double*,
                                      const double*, int, YHead**),
                            int dim, const double* p, const YCrv* c, int max_num, int* status,
                            int ip_flag = 0, const double* ip = nullptr) {
    YHead* h = reinterpret_cast<YHead*>(1);
    const double zero[3] = {0, 0, 0};
    *status = fn(dim, p, c, ip_flag, ip != nullptr ? ip : zero, kTol, max_num, &h);
    auto out = Data(h);
    if (*status != 0) {
      EXPECT_EQ(h, nullptr);
    }
    if (h != nullptr) WmFreeCn(h);
    return out;
  }
  // Every foot perpendicular within 1e-9 and ascending.
  void ExpectPerpendicular(int dim, const YCrv* c, const double* p,
                           const std::vector<YPcData>& f) {
    for (size_t i = 0; i < f.size(); ++i) {
      EXPECT_NEAR(UnitFootFn(dim, c->bcrv_p, p, f[i].t), 0.0, 1e-9) << "foot " << i;
      double v[3];
      ASSERT_EQ(yvcv00(c->bcrv_p, f[i].t, 0, v), 0);
      EXPECT_NEAR(std::sqrt(Dist2(3, v, f[i].point)), 0.0, 1e-9);
      if (i > 0) {
        EXPECT_LT(f[i - 1].t, f[i].t);
      }
    }
  }
};

// ---------------------------------------------------------------------------
// Result lists
// ---------------------------------------------------------------------------

TEST_F(FeetTest, ResultListsKeepEveryEntryInOrder) {
  const double p0[3] = {0, 0, 0}, d[3] = {1, 0, 0};
  YCrv* seg = nullptr;
  ASSERT_EQ(ygln05(3, p0, d, 0.0, 4.0, kTol, &seg), 0);
  Keep(seg);
  const double pts[9] = {1, 0, 0, 1, 0, 0, 3, 0, 0};
  const double ts[3] = {1.0, 1.0, 3.0};
  YHead* h = nullptr;
  ASSERT_EQ(ywponcvA1(seg, 3, pts, ts, 1e-6, &h), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->type, YHPC);
  const auto v = Data(h);
  ASSERT_EQ(v.size(), 3u);  // equal points give two data
  EXPECT_EQ(v[0].t, 1.0);
  EXPECT_EQ(v[1].t, 1.0);
  EXPECT_EQ(v[2].t, 3.0);
  EXPECT_EQ(v[2].point[0], 3.0);
  YPcData* dp = nullptr;
  EXPECT_EQ(ywponcvA2(h, 3, &dp), -2);
  EXPECT_EQ(ywponcvA2(h, -1, &dp), -1);
  EXPECT_EQ(dp, nullptr);
  WmFreeCn(h);
  YHead* none = nullptr;
  EXPECT_EQ(ywponcvA1(seg, 0, pts, ts, 1e-6, &none), -1);
  EXPECT_EQ(ywponcvA1(seg, 1, pts, ts, 0.0, &none), -2);
  EXPECT_EQ(none, nullptr);
}

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

TEST_F(FeetTest, LineFeetAndVirtualEnds) {
  const double p0[3] = {1, 1, 0}, d[3] = {2, 0, 0};  // t in 0..1 spans x 1..3
  YCrv* seg = nullptr;
  ASSERT_EQ(ygln05(3, p0, d, 0.0, 1.0, kTol, &seg), 0);
  Keep(seg);
  struct Case {
    const char* name;
    double p[3];
    int status;
    double t;
  };
  const Case cases[] = {
      {"inside", {2.0, 5.0, 1.0}, 0, 0.5},
      {"just beyond the end", {3.0 + 4e-7, 2.0, 0.0}, 0, 1.0},
      {"just before the start", {1.0 - 4e-7, -3.0, 0.0}, 0, 0.0},
      {"beyond the end", {3.1, 2.0, 0.0}, 1, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int st = -99;
    const auto f = Feet(yhpcAa, 3, c.p, seg, 5, &st);
    ASSERT_EQ(st, c.status);
    if (st != 0) continue;
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NEAR(f[0].t, c.t, 1e-12);
  }
}

// ---------------------------------------------------------------------------
// Circles
// ---------------------------------------------------------------------------

TEST_F(FeetTest, FullCircleFeetAreTheSampledFeetAscending) {
  std::mt19937 g(71);
  std::uniform_real_distribution<double> u(-3.0, 3.0);
  const double c[3] = {0.5, -0.25, 1.0}, nv[3] = {0.3, -0.2, 1.0};
  YCrv* cir = nullptr;
  ASSERT_EQ(ygcl00(3, c, nv, 2.0, kTol, &cir), 0);
  Keep(cir);
  for (int k = 0; k < 40; ++k) {
    const double p[3] = {u(g), u(g), u(g)};
    int st = -99;
    const auto f = Feet(yhpcAb, 3, p, cir, 5, &st);
    ASSERT_EQ(st, 0);
    ExpectPerpendicular(3, cir, p, f);
    const Vec ref = DenseFeet(3, cir->bcrv_p, p, 0.0, k2Pi);
    ASSERT_EQ(f.size(), ref.size()) << k;
    for (size_t i = 0; i < ref.size(); ++i) EXPECT_NEAR(f[i].t, ref[i], 1e-8);
    // max_num 1: the first in parameter; ip_flag: the one nearer to ip.
    const auto one = Feet(yhpcAb, 3, p, cir, 1, &st);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0].t, f[0].t, 1e-12);
    const auto near_ip = Feet(yhpcAb, 3, p, cir, 5, &st, 1, f[1].point);
    ASSERT_EQ(near_ip.size(), 1u);
    EXPECT_NEAR(near_ip[0].t, f[1].t, 1e-12);
  }
}

TEST_F(FeetTest, CircleCentreAndAxisCases) {
  const double c[3] = {0, 0, 0}, nv[3] = {0, 0, 1};
  YCrv* cir = nullptr;
  ASSERT_EQ(ygcl00(3, c, nv, 1.0, kTol, &cir), 0);
  Keep(cir);
  int st = -99;
  auto f = Feet(yhpcAb, 3, c, cir, 5, &st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].t, 0.0);
  // On the axis away from the centre: the single candidate 0.
  const double up[3] = {0, 0, 2};
  f = Feet(yhpcAb, 3, up, cir, 5, &st);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].t, 0.0);
  // An arc from 90 to 180 degrees: the centre gives its start point.
  const double a1[3] = {0, 1, 0}, a2[3] = {-1, 0, 0};
  YCrv* arc = nullptr;
  ASSERT_EQ(ygcl01(3, c, nv, a1, a2, kTol, &arc), 0);
  Keep(arc);
  f = Feet(yhpcAb, 3, c, arc, 5, &st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(f.size(), 1u);
  double sp = 0.0;
  ASSERT_EQ(yicv05(arc, &sp), 0);
  EXPECT_NEAR(f[0].t, sp, 1e-12);
  // An arc of the same circle over pi/2..pi: on the axis the single
  // candidate 0 is off the arc, no foot.
  arc->prm_range_p->ts = kPi / 2;
  arc->prm_range_p->te = kPi;
  f = Feet(yhpcAb, 3, up, arc, 5, &st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(f.empty());
  // At the centre: the arc's start.
  f = Feet(yhpcAb, 3, c, arc, 5, &st);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_NEAR(f[0].t, kPi / 2, 1e-12);
}

// ---------------------------------------------------------------------------
// Ellipses and free curves through the general method
// ---------------------------------------------------------------------------

TEST_F(FeetTest, FullEllipseFeetAreTheSampledFeetOnce) {
  std::mt19937 g(72);
  std::uniform_real_distribution<double> u(-3.0, 3.0);
  const double c[3] = {0.2, 0.1, 0.0}, bx[3] = {1, 0, 0}, nv[3] = {0, 0, 1};
  YCrv* elp = nullptr;
  ASSERT_EQ(ygel00(3, c, bx, 2.5, 1.0, nv, kTol, &elp), 0);
  Keep(elp);
  for (int k = 0; k < 40; ++k) {
    const double p[3] = {u(g), 0.6 * u(g), 0.5 * u(g)};
    int st = -99;
    const auto f = Feet(yhpcAz, 3, p, elp, 10, &st);
    ASSERT_EQ(st, 0);
    ExpectPerpendicular(3, elp, p, f);
    const Vec ref = DenseFeet(3, elp->bcrv_p, p, 0.0, k2Pi);
    ASSERT_EQ(f.size(), ref.size()) << k;
    for (size_t i = 0; i < ref.size(); ++i) EXPECT_NEAR(f[i].t, ref[i], 1e-7);
  }
}

TEST_F(FeetTest, LargeFreeCurveGivesTheFeetOfASmallOne) {
  // One cubic arc, then the same curve split into many segments: more than
  // 400 samples take work areas; the feet agree.
  const double cp1[12] = {0, 0, 0, 1, 2, 0, 3, -2, 0, 4, 0, 0};
  const double brk1[2] = {0.0, 1.0};
  YCrv* small = nullptr;
  ASSERT_EQ(ygfc00(3, 3, 1, cp1, brk1, 0, kTol, &small), 0);
  Keep(small);
  const int nsg = 120;
  Vec brk(nsg + 1), cp(3 * (3 * nsg + 1));
  for (int i = 0; i <= nsg; ++i) brk[i] = static_cast<double>(i) / nsg;
  // Control points of each piece by blossoming the cubic.
  auto blossom = [&](double a, double b, double c, double* out) {
    double q[12];
    for (int i = 0; i < 12; ++i) q[i] = cp1[i];
    const double s[3] = {a, b, c};
    for (int r = 0; r < 3; ++r)
      for (int j = 0; j < 3 - r; ++j)
        for (int k = 0; k < 3; ++k) q[3 * j + k] = (1 - s[r]) * q[3 * j + k] + s[r] * q[3 * (j + 1) + k];
    for (int k = 0; k < 3; ++k) out[k] = q[k];
  };
  for (int sgi = 0; sgi < nsg; ++sgi) {
    const double a = brk[sgi], b = brk[sgi + 1];
    blossom(a, a, a, &cp[3 * (3 * sgi)]);
    blossom(a, a, b, &cp[3 * (3 * sgi + 1)]);
    blossom(a, b, b, &cp[3 * (3 * sgi + 2)]);
  }
  blossom(1, 1, 1, &cp[3 * (3 * nsg)]);
  YCrv* big = nullptr;
  ASSERT_EQ(ygfc00(3, 3, nsg, cp.data(), brk.data(), 0, kTol, &big), 0);
  Keep(big);
  const double pts[][3] = {{2.0, 3.0, 0.0}, {2.0, -0.2, 0.5}, {0.5, 0.5, 0.0}};
  for (const auto& p : pts) {
    int s1 = -99, s2 = -99;
    const auto f1 = Feet(yhpcAz, 3, p, small, 20, &s1);
    const auto f2 = Feet(yhpcAz, 3, p, big, 20, &s2);
    ASSERT_EQ(s1, s2);
    ASSERT_EQ(f1.size(), f2.size());
    for (size_t i = 0; i < f1.size(); ++i) EXPECT_NEAR(f1[i].t, f2[i].t, 1e-8);
    ExpectPerpendicular(3, big, p, f2);
    const Vec ref = DenseFeet(3, small->bcrv_p, p, 0.0, 1.0);
    ASSERT_EQ(f1.size(), ref.size());
    for (size_t i = 0; i < ref.size(); ++i) EXPECT_NEAR(f1[i].t, ref[i], 1e-8);
  }
}

// ---------------------------------------------------------------------------
// Filing of feet
// ---------------------------------------------------------------------------

TEST_F(FeetTest, FilingKeepsAscendingFeetWithoutDuplicates) {
  int hnum = 0, vnum = 0;
  double hpar[8], hpl[24], vpar[2], vpl[6];
  const double p1[3] = {1, 0, 0}, p2[3] = {2, 0, 0}, p3[3] = {3, 0, 0};
  EXPECT_EQ(yhpcBe(3, kTol, 1e-6, 2.0, p2, 0, 4, &hnum, hpar, hpl, &vnum, vpar, vpl), 0);
  EXPECT_EQ(yhpcBe(3, kTol, 1e-6, 1.0, p1, 0, 4, &hnum, hpar, hpl, &vnum, vpar, vpl), 0);
  EXPECT_EQ(yhpcBe(3, kTol, 1e-6, 2.0, p2, 0, 4, &hnum, hpar, hpl, &vnum, vpar, vpl), 0);
  ASSERT_EQ(hnum, 2);
  EXPECT_EQ(hpar[0], 1.0);
  EXPECT_EQ(hpar[1], 2.0);
  // A virtual foot at a filed real foot is dropped; two others stand
  // ascending.
  EXPECT_EQ(yhpcBe(3, kTol, 1e-6, 1.0, p1, 1, 4, &hnum, hpar, hpl, &vnum, vpar, vpl), 0);
  EXPECT_EQ(vnum, 0);
  EXPECT_EQ(yhpcBe(3, kTol, 1e-6, 3.0, p3, 1, 4, &hnum, hpar, hpl, &vnum, vpar, vpl), 0);
  const double p0[3] = {0, 0, 0};
  EXPECT_EQ(yhpcBe(3, kTol, 1e-6, 0.0, p0, 1, 4, &hnum, hpar, hpl, &vnum, vpar, vpl), 0);
  ASSERT_EQ(vnum, 2);
  EXPECT_EQ(vpar[0], 0.0);
  EXPECT_EQ(vpar[1], 3.0);
  EXPECT_EQ(yhpcBe(3, kTol, 1e-6, 3.0, p3, 0, 3, &hnum, hpar, hpl, &vnum, vpar, vpl), 1);
  EXPECT_EQ(yhpcBe(3, kTol, 1e-6, 0.5, p3, 0, 3, &hnum, hpar, hpl, &vnum, vpar, vpl), -1);
  // Seam duplicates of a closed curve over 0..2 pi.
  const double filed[1] = {1e-9};
  EXPECT_EQ(yhpcBg(k2Pi - 1e-9, 0.0, k2Pi, 1e-6, 1, filed), 1);
  EXPECT_EQ(yhpcBg(kPi, 0.0, k2Pi, 1e-6, 1, filed), 0);
  EXPECT_EQ(yhpcBg(k2Pi, 0.0, k2Pi, 1e-6, 0, filed), 0);
}

// ---------------------------------------------------------------------------
// Limit solvers
// ---------------------------------------------------------------------------

TEST_F(FeetTest, LineSolverDividesByTheDirectionLength) {
  struct Case {
    const char* name;
    double len;
  };
  for (const Case& c : {Case{"long", 2.0}, Case{"unit", 1.0}, Case{"short", 0.5}}) {
    SCOPED_TRACE(c.name);
    const double o[3] = {1, 2, 3}, d[3] = {0, c.len, 0}, p[3] = {5, 4, 3};
    double d2 = 0.0, t = 0.0, xyz[3];
    ASSERT_EQ(ynpcR31(3, p, o, d, 1e50, &d2, &t, xyz), 0);
    EXPECT_NEAR(t, 2.0 / c.len, 1e-14);
    EXPECT_NEAR(xyz[1], 4.0, 1e-14);
    EXPECT_NEAR(d2, 16.0, 1e-12);
    // Within a smaller limit: none.
    ASSERT_EQ(ynpcR31(3, p, o, d, 15.0, &d2, &t, xyz), 0);
    EXPECT_EQ(d2, 1e50);
  }
}

// Brute-force nearest distance over ts..te by sampling and bisection on the
// foot function.
double Nearest(int dim, const YBcrv* b, const double* p, double ts, double te, double* t_out) {
  const int n = 20000;
  double best = 1e300, bt = ts;
  for (int i = 0; i <= n; ++i) {
    const double t = ts + (te - ts) * i / n;
    double v[3];
    EXPECT_EQ(yvcv00(b, t, 0, v), 0);
    const double d = Dist2(dim, v, p);
    if (d < best) {
      best = d;
      bt = t;
    }
  }
  for (const double z : DenseFeet(dim, b, p, std::max(ts, bt - (te - ts) / n),
                                  std::min(te, bt + (te - ts) / n), 16)) {
    double v[3];
    EXPECT_EQ(yvcv00(b, z, 0, v), 0);
    const double d = Dist2(dim, v, p);
    if (d < best) {
      best = d;
      bt = z;
    }
  }
  *t_out = bt;
  return std::sqrt(best);
}

TEST_F(FeetTest, EllipseSolverFindsNearestAndSecondMinimum) {
  std::mt19937 g(73);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const double c[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  const double a = 3.0, b = 1.5;
  YElpAtr ea{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, a, b};
  YBcrv eb{YBELLIPS, 3, &ea, YePrmForm{}, nullptr};
  for (int k = 0; k < 300; ++k) {
    const double s = k < 150 ? 1.0 : 5.0;  // inside the evolute and farther out
    const double p[3] = {s * u(g), s * u(g), 0.3 * u(g)};
    int n = 0;
    double dist[2], t[2], xyz[6];
    ASSERT_EQ(ynpcR33(3, p, c, a, b, x, y, 1e50, &n, dist, t, xyz), 0);
    ASSERT_GE(n, 1);
    double rt = 0.0;
    const double ref = Nearest(3, &eb, p, 0.0, k2Pi, &rt);
    EXPECT_NEAR(std::sqrt(dist[0]), ref, 1e-9) << k;
    for (int m = 0; m < n; ++m) {
      EXPECT_NEAR(UnitFootFn(3, &eb, p, t[m]), 0.0, 1e-9) << k;
      double v[3];
      ASSERT_EQ(yvcv00(&eb, t[m], 0, v), 0);
      EXPECT_NEAR(Dist2(3, v, p), dist[m], 1e-12);
    }
    if (n == 2) {
      EXPECT_LE(dist[0], dist[1] + 1e-12);
    }
    // A limit just below the nearest: nothing.
    ASSERT_EQ(ynpcR33(3, p, c, a, b, x, y, dist[0] * 0.999, &n, dist, t, xyz), 0);
    EXPECT_EQ(n, 0);
  }
  // The centre: the two vertices of the minor axis at distance b.
  int n = 0;
  double dist[2], t[2], xyz[6];
  ASSERT_EQ(ynpcR33(3, c, c, a, b, x, y, 1e50, &n, dist, t, xyz), 0);
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(std::fabs(t[0]), kPi / 2, 1e-15);
  EXPECT_NEAR(t[0], -t[1], 1e-15);
  EXPECT_NEAR(dist[0], b * b, 1e-12);
}

// On the line of the minor axis the far co-vertex is a second local minimum
// only inside the evolute (b |q| at most a^2 - b^2), whatever point came
// before: the answer must not depend on an earlier call.
TEST_F(FeetTest, EllipseMinorAxisSecondMinimumOnlyInsideTheEvolute) {
  const double c[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  const double a = 2.0, b = 1.0;  // the evolute reaches q = 3 on the minor axis
  struct Case {
    const char* name;
    double q;
    int n;
  };
  const Case cases[] = {{"inside", 0.5, 2}, {"inside below", -2.5, 2},
                        {"outside", 5.0, 1}, {"outside below", -3.5, 1}};
  const double before[][3] = {{1.0, 0.1, 0.0}, {0.2, 4.0, 0.0}};
  for (const auto& pre : before) {
    for (const Case& k : cases) {
      int n = 0;
      double dist[2], t[2], xyz[6];
      ASSERT_EQ(ynpcR33(3, pre, c, a, b, x, y, 1e50, &n, dist, t, xyz), 0);
      const double p[3] = {0.0, k.q, 0.0};
      ASSERT_EQ(ynpcR33(3, p, c, a, b, x, y, 1e50, &n, dist, t, xyz), 0);
      EXPECT_EQ(n, k.n) << k.name;
      // The near co-vertex first, at distance b - |q| (in absolute value).
      EXPECT_NEAR(dist[0], (b - std::fabs(k.q)) * (b - std::fabs(k.q)), 1e-12) << k.name;
      EXPECT_NEAR(t[0], k.q > 0.0 ? kPi / 2 : -kPi / 2, 1e-15) << k.name;
      // A second answer is a true local minimum: the distance grows on
      // both sides of it.
      if (n == 2) {
        for (double dt : {-1e-3, 1e-3}) {
          const double v[2] = {a * std::cos(t[1] + dt), b * std::sin(t[1] + dt)};
          const double d = v[0] * v[0] + (v[1] - k.q) * (v[1] - k.q);
          EXPECT_GT(d, dist[1]) << k.name;
        }
      }
    }
  }
}

TEST_F(FeetTest, LimitEntryOnConicsLinesAndArcs) {
  std::mt19937 g(74);
  std::uniform_real_distribution<double> u(-4.0, 4.0);
  const double c[3] = {0.5, 0.5, 0}, bx[3] = {0.6, 0.8, 0}, nv[3] = {0, 0, 1};
  YCrv* elp = nullptr;
  ASSERT_EQ(ygel00(3, c, bx, 2.0, 0.7, nv, kTol, &elp), 0);
  Keep(elp);
  YCrv* cir = nullptr;
  ASSERT_EQ(ygcl00(3, c, nv, 1.5, kTol, &cir), 0);
  Keep(cir);
  const double lp[3] = {0, 0, 0}, ld[3] = {0, 3, 4};  // direction of length 5
  YCrv* lin = nullptr;
  ASSERT_EQ(ygln05(3, lp, ld, -1.0, 2.0, kTol, &lin), 0);
  Keep(lin);
  for (YCrv* crv : {elp, cir, lin}) {
    double ts = 0.0, te = 0.0;
    ASSERT_GE(yicv03(crv, &ts, &te), 0);
    for (int k = 0; k < 60; ++k) {
      const double p[3] = {u(g), u(g), u(g)};
      double d = 0.0, t = 0.0, xyz[3];
      int ends = 0;
      const int st = ynpcP0(3, p, crv->bcrv_p, crv->prm_range_p, 1e50, kTol, &d, &t, xyz, &ends);
      ASSERT_GE(st, 0);
      double rt = 0.0;
      EXPECT_NEAR(d, Nearest(3, crv->bcrv_p, p, ts, te, &rt), 1e-9) << k;
      EXPECT_NEAR(std::sqrt(Dist2(3, xyz, p)), d, 1e-9);
    }
  }
  // An arc whose nearest point lies outside: the nearer end, flagged.
  const double o[3] = {0, 0, 0}, a1[3] = {1, 0, 0}, a2[3] = {0, 1, 0};
  YCrv* arc = nullptr;
  ASSERT_EQ(ygcl01(3, o, nv, a1, a2, kTol, &arc), 0);
  Keep(arc);
  const double below[3] = {2.0, -1.0, 0.0};
  double d = 0.0, t = 0.0, xyz[3];
  int ends = 0;
  ASSERT_EQ(ynpcP0(3, below, arc->bcrv_p, arc->prm_range_p, 1e50, kTol, &d, &t, xyz, &ends), 0);
  EXPECT_NEAR(xyz[0], 1.0, 1e-12);
  EXPECT_NEAR(xyz[1], 0.0, 1e-12);
  EXPECT_EQ(ends, YSON);
  // Far beyond the limit: status 0, distance 1e50, t untouched.
  t = 7.0;
  ASSERT_EQ(ynpcP0(3, below, cir->bcrv_p, cir->prm_range_p, 0.1, kTol, &d, &t, xyz, &ends), 0);
  EXPECT_EQ(d, 1e50);
  EXPECT_EQ(t, 7.0);
  // Bad arguments.
  EXPECT_EQ(ynpcP0(3, below, cir->bcrv_p, cir->prm_range_p, 1.0, (const double[2]){0.0, 1e-4},
                   &d, &t, xyz, &ends),
            -1);
  EXPECT_EQ(ynpcP0(3, below, cir->bcrv_p, cir->prm_range_p, 0.0, kTol, &d, &t, xyz, &ends), -2);
  EXPECT_EQ(ynpcP0(4, below, cir->bcrv_p, cir->prm_range_p, 1.0, kTol, &d, &t, xyz, &ends), -40);
}

// A wavy control polygon along x.
Vec Wavy(std::mt19937& g, int ncp) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Vec cp(3 * ncp);
  for (int i = 0; i < ncp; ++i) {
    cp[3 * i] = 0.5 * i + 0.2 * u(g);
    cp[3 * i + 1] = u(g);
    cp[3 * i + 2] = 0.5 * u(g);
  }
  return cp;
}

TEST_F(FeetTest, BezierCurvesOfEveryDegreeGiveTheSquaredNearestDistance) {
  std::mt19937 g(75);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int deg = 1; deg <= 8; ++deg) {
    const int nsgm = 1 + deg % 4;
    const Vec cp = Wavy(g, nsgm * deg + 1);
    Vec brk(nsgm + 1);
    for (int i = 0; i <= nsgm; ++i) brk[i] = 0.8 * i;
    YCrv* crv = nullptr;
    ASSERT_EQ(ygfc00(3, deg, nsgm, cp.data(), brk.data(), 0, kTol, &crv), 0);
    Keep(crv);
    for (int k = 0; k < 20; ++k) {
      SCOPED_TRACE(::testing::Message() << "degree " << deg << " point " << k);
      const double p[3] = {0.25 * nsgm * deg * (1 + u(g)), 1.5 * u(g), u(g)};
      const int dim = k % 2 == 0 ? 3 : 2;
      double rt = 0.0;
      const double ref = Nearest(dim, crv->bcrv_p, p, brk[0], brk[nsgm], &rt);
      // The solver itself: a squared distance for every degree.
      double d2 = 0.0, t = 0.0, xyz[3];
      ASSERT_EQ(ynpcQ2(dim, p, deg, nsgm, brk.data(), cp.data(), -1.0, brk[0], brk[nsgm], 1e50,
                       &d2, &t, xyz),
                0);
      EXPECT_NEAR(d2, ref * ref, 1e-9);
      // Through the entry: the plain distance.
      double d = 0.0;
      int ends = 0;
      ASSERT_EQ(ynpcP0(dim, p, crv->bcrv_p, crv->prm_range_p, 1e50, kTol, &d, &t, xyz, &ends), 0);
      EXPECT_NEAR(d, ref, 1e-9);
      // A bound below every distance: nothing, outputs untouched.
      t = -5.0;
      ASSERT_EQ(ynpcQ2(dim, p, deg, nsgm, brk.data(), cp.data(), -1.0, brk[0], brk[nsgm],
                       ref * ref * 0.999, &d2, &t, xyz),
                0);
      EXPECT_EQ(d2, 1e50);
      EXPECT_EQ(t, -5.0);
    }
  }
}

TEST_F(FeetTest, CollapsedSegmentAndDegreeOutsideTheArrays) {
  const double cp[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const double brk[2] = {0.0, 1.0};
  const double p[3] = {0, 0, 0};
  double d2 = 0.0, t = 0.0, xyz[3];
  ASSERT_EQ(ynpcQ2(3, p, 3, 1, brk, cp, -1.0, 0.0, 1.0, 1e50, &d2, &t, xyz), 0);
  EXPECT_NEAR(d2, 3.0, 1e-12);
  EXPECT_EQ(ynpcQ2(3, p, 35, 1, brk, cp, -1.0, 0.0, 1.0, 1e50, &d2, &t, xyz), -50);
  EXPECT_EQ(d2, 1e50);
}

TEST_F(FeetTest, RangeAndBoundedCurveNearestPoints) {
  std::mt19937 g(76);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int deg = 3, nsgm = 5;
  Vec cp = Wavy(g, nsgm * deg + 1);
  // Tangent-continuous at the inner breaks: no corner.
  for (int s = 1; s < nsgm; ++s)
    for (int k = 0; k < 3; ++k)
      cp[3 * (3 * s) + k] = 0.5 * (cp[3 * (3 * s - 1) + k] + cp[3 * (3 * s + 1) + k]);
  Vec brk(nsgm + 1);
  for (int i = 0; i <= nsgm; ++i) brk[i] = i;
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc00(3, deg, nsgm, cp.data(), brk.data(), 0, kTol, &crv), 0);
  Keep(crv);
  const YCrvExp* e = crv->bcrv_p->crv_exp_p;
  for (int k = 0; k < 30; ++k) {
    const double ts = 0.5 + 1.5 * (1 + u(g)) / 2, te = ts + 0.5 + (1 + u(g));
    const double p[3] = {3.5 + 3.0 * u(g), 1.5 * u(g), u(g)};
    double h[3], ht = 0.0, hd = 0.0, dv[3];
    int hs = -1, term = -1;
    ASSERT_EQ(ynpcDy(3, p, e, ts, te, kTol, h, &ht, &hd, dv, &hs, &term), 0);
    double rt = 0.0;
    EXPECT_NEAR(hd, Nearest(3, crv->bcrv_p, p, ts, te, &rt), 1e-7) << k << " ts " << ts << " te " << te << " ht " << ht << " rt " << rt << " term " << term << " hs " << hs;
    EXPECT_GE(ht, ts - 1e-8);
    EXPECT_LE(ht, te + 1e-8);
  }
  // ynpcM1 on an arc: a base answer outside gives the nearer end.
  const double o[3] = {0, 0, 0}, nv[3] = {0, 0, 1}, a1[3] = {1, 0, 0}, a2[3] = {0, 1, 0};
  YCrv* arc = nullptr;
  ASSERT_EQ(ygcl01(3, o, nv, a1, a2, kTol, &arc), 0);
  Keep(arc);
  const double q[3] = {-1.0, -0.2, 0.0};
  double ht = 0.0, hp[3], hd = 0.0;
  int hs = -1;
  ASSERT_EQ(ynpcM1(3, q, arc, 0, 0.0, kTol, &ht, hp, &hd, &hs), 0);
  EXPECT_EQ(hs, 1);
  double v[3];
  ASSERT_EQ(yvcv00(arc->bcrv_p, ht, 0, v), 0);
  EXPECT_NEAR(hd, std::min(std::sqrt(4.04), std::sqrt(2.44)), 1e-12);
  EXPECT_NEAR(std::sqrt(Dist2(3, v, q)), hd, 1e-12);
  const double in[3] = {2.0, 2.0, 0.0};
  ASSERT_EQ(ynpcM1(3, in, arc, 0, 0.0, kTol, &ht, hp, &hd, &hs), 0);
  EXPECT_NEAR(ht, kPi / 4, 1e-9);
  EXPECT_NEAR(hd, std::sqrt(8.0) - 1.0, 1e-9);
}

TEST_F(FeetTest, VerticalCircleShadowExtremes) {
  const double c[3] = {1, 2, 3}, nv[3] = {1, 0, 0};
  YCrv* cir = nullptr;
  ASSERT_EQ(ygcl00(3, c, nv, 2.0, kTol, &cir), 0);
  Keep(cir);
  double t1 = 0.0, t2 = 0.0, p1[3], p2[3];
  ASSERT_EQ(ynpcB0(2, cir, &t1, &t2, p1, p2), 0);
  // The shadow is the segment y from 0 to 4 at x = 1.
  const double lo = std::min(p1[1], p2[1]), hi = std::max(p1[1], p2[1]);
  EXPECT_NEAR(lo, 0.0, 1e-12);
  EXPECT_NEAR(hi, 4.0, 1e-12);
  EXPECT_EQ(ynpcB0(3, cir, &t1, &t2, p1, p2), 1);
}

TEST_F(FeetTest, ShadowedConicsInTwoDimensions) {
  std::mt19937 g(77);
  std::uniform_real_distribution<double> u(-3.0, 3.0);
  const double c[3] = {0.3, -0.2, 0.5}, nv[3] = {0.4, 0.3, 1.0}, bx0[3] = {1, 0, -0.4};
  YCrv* cir = nullptr;
  ASSERT_EQ(ygcl00(3, c, nv, 1.5, kTol, &cir), 0);
  Keep(cir);
  YCrv* elp = nullptr;
  ASSERT_EQ(ygel00(3, c, bx0, 2.0, 0.8, nv, kTol, &elp), 0);
  Keep(elp);
  for (YCrv* crv : {cir, elp}) {
    for (int k = 0; k < 60; ++k) {
      const double p[3] = {u(g), u(g), u(g)};
      double d = 0.0, t = 0.0, xyz[3];
      int ends = 0;
      ASSERT_GE(ynpcP0(2, p, crv->bcrv_p, crv->prm_range_p, 1e50, kTol, &d, &t, xyz, &ends), 0);
      double rt = 0.0;
      EXPECT_NEAR(d, Nearest(2, crv->bcrv_p, p, 0.0, k2Pi, &rt), 1e-9) << k;
      EXPECT_EQ(ends, YOFF);
    }
  }
}

// Point of a Bezier-segmented cubic by de Casteljau.
void CubicAt(const Vec& cp, const Vec& brk, double t, double* out) {
  int s = 0;
  while (s + 2 < static_cast<int>(brk.size()) && t > brk[s + 1]) ++s;
  const double r = (t - brk[s]) / (brk[s + 1] - brk[s]);
  double q[12];
  for (int i = 0; i < 12; ++i) q[i] = cp[9 * s + i];
  for (int l = 0; l < 3; ++l)
    for (int j = 0; j < 3 - l; ++j)
      for (int k = 0; k < 3; ++k) q[3 * j + k] = (1 - r) * q[3 * j + k] + r * q[3 * (j + 1) + k];
  for (int k = 0; k < 3; ++k) out[k] = q[k];
}

TEST_F(FeetTest, PeriodicRangeThatWrapsSearchesBothPieces) {
  std::mt19937 g(78);
  std::uniform_real_distribution<double> u(-0.3, 0.3), w(-4.0, 4.0);
  const int nsgm = 4;
  Vec cp;
  for (int i = 0; i < 3 * nsgm; ++i) {
    const double a = k2Pi * i / (3 * nsgm), r = 3.0 + u(g);
    cp.insert(cp.end(), {r * std::cos(a), r * std::sin(a), u(g)});
  }
  cp.insert(cp.end(), cp.begin(), cp.begin() + 3);
  const Vec brk = {0.0, 1.0, 2.0, 3.0, 4.0};
  for (int k = 0; k < 40; ++k) {
    const double p[3] = {w(g), w(g), u(g)};
    const double ts = 3.4, te = 4.6;  // 3.4 .. 4 and 0 .. 0.6
    double best = 1e300;
    for (int i = 0; i <= 24000; ++i) {
      const double t = ts + (te - ts) * i / 24000, tt = t > 4.0 ? t - 4.0 : t;
      double v[3];
      CubicAt(cp, brk, tt, v);
      best = std::min(best, Dist2(3, v, p));
    }
    double d2 = 0.0, t = 0.0, xyz[3];
    ASSERT_EQ(ynpcQ2(3, p, 3, nsgm, brk.data(), cp.data(), 4.0, ts, te, 1e50, &d2, &t, xyz), 0);
    EXPECT_NEAR(std::sqrt(d2), std::sqrt(best), 1e-6) << k;
    EXPECT_TRUE((t >= 3.4 - 1e-12 && t <= 4.0) || (t >= 0.0 && t <= 0.6 + 1e-12)) << t;
    EXPECT_NEAR(Dist2(3, xyz, p), d2, 1e-9);
  }
}

TEST_F(FeetTest, ArcRealFootAndVirtualEndStandInParameterOrder) {
  const double o[3] = {0, 0, 0}, nv[3] = {0, 0, 1}, a1[3] = {1, 0, 0}, a2[3] = {-1, 0, 0};
  YCrv* arc = nullptr;
  ASSERT_EQ(ygcl01(3, o, nv, a1, a2, kTol, &arc), 0);
  Keep(arc);
  arc->prm_range_p->ts = 0.0;
  arc->prm_range_p->te = kPi;
  const auto* ca = static_cast<const YCirAtr*>(arc->bcrv_p->attribute_u);
  // The nearest direction at delta inside the arc; the farthest at
  // pi + delta, beyond the end by an arc length below tol[0].
  const double delta = 5e-7, s = 0.5;
  double p[3];
  for (int i = 0; i < 3; ++i)
    p[i] = s * (std::cos(delta) * ca->base_x[i] + std::sin(delta) * ca->base_y[i]);
  int st = -99;
  auto f = Feet(yhpcAb, 3, p, arc, 5, &st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_NEAR(f[0].t, delta, 1e-10);
  EXPECT_NEAR(f[1].t, kPi, 1e-12);
  f = Feet(yhpcAb, 3, p, arc, 1, &st);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_NEAR(f[0].t, delta, 1e-10);
}

TEST_F(FeetTest, RangeSearchOnALargeCurveFreesItsWorkAreas) {
  // Degree 12 and 12 segments: every work array of the range search comes
  // from the memory manager; the fixture checks that none is left.
  std::mt19937 g(79);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int deg = 12, nsgm = 12;
  Vec cp = Wavy(g, nsgm * deg + 1);
  for (int s = 1; s < nsgm; ++s)
    for (int k = 0; k < 3; ++k)
      cp[3 * (deg * s) + k] = 0.5 * (cp[3 * (deg * s - 1) + k] + cp[3 * (deg * s + 1) + k]);
  Vec brk(nsgm + 1);
  for (int i = 0; i <= nsgm; ++i) brk[i] = i;
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc00(3, deg, nsgm, cp.data(), brk.data(), 0, kTol, &crv), 0);
  Keep(crv);
  for (int k = 0; k < 6; ++k) {
    const double p[3] = {36.0 + 30.0 * u(g), 1.5 * u(g), u(g)};
    const double ts = 1.5, te = 10.5;
    double h[3], ht = 0.0, hd = 0.0, dv[3];
    int hs = -1, term = -1;
    ASSERT_EQ(ynpcDy(3, p, crv->bcrv_p->crv_exp_p, ts, te, kTol, h, &ht, &hd, dv, &hs, &term), 0);
    double rt = 0.0;
    EXPECT_NEAR(hd, Nearest(3, crv->bcrv_p, p, ts, te, &rt), 1e-7) << k;
  }
}

}  // namespace
