// Crossings of two curves through the intersection entry: ellipses and
// closed free curves against a brute-force reference (dense sampling of
// both curves, every crossing chord pair refined by Newton on the curves'
// own closed forms, written plainly here), the statuses of the entry, the
// coplanarity tests, and collinear 3D segments.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"
#include "tests/kernel/intersect/closed_spline_fixture.h"
#include "tests/kernel/intersect/intersect_test_support.h"

namespace {

using xtest::V3;
using Curve2 = std::function<std::array<double, 2>(double)>;

constexpr double kTol[2] = {1e-6, 1e-4};

// Closed plane curve over [0, period) with its point function.
struct Ref {
  Curve2 f;
  double period;
};

// Crossings of two closed plane curves: sample each densely, take every
// pair of sample chords that cross, refine the chord crossing by Newton on
// f1(t1) - f2(t2) = 0 (derivatives by central differences).
std::vector<std::array<double, 4>> BruteCrossings(const Ref& a, const Ref& b, int n) {
  std::vector<std::array<double, 4>> out;
  auto P = [](const Ref& r, double t) { return r.f(t); };
  for (int i = 0; i < n; ++i) {
    const double s0 = a.period * i / n, s1 = a.period * (i + 1) / n;
    const auto A0 = P(a, s0), A1 = P(a, s1);
    for (int j = 0; j < n; ++j) {
      const double u0 = b.period * j / n, u1 = b.period * (j + 1) / n;
      const auto B0 = P(b, u0), B1 = P(b, u1);
      const double dx = A1[0] - A0[0], dy = A1[1] - A0[1];
      const double ex = B1[0] - B0[0], ey = B1[1] - B0[1];
      const double den = dx * ey - dy * ex;
      if (std::fabs(den) < 1e-300) continue;
      const double wx = B0[0] - A0[0], wy = B0[1] - A0[1];
      const double p = (wx * ey - wy * ex) / den, q = (wx * dy - wy * dx) / den;
      if (p < 0 || p >= 1 || q < 0 || q >= 1) continue;
      double t1 = s0 + p * (s1 - s0), t2 = u0 + q * (u1 - u0);
      for (int it = 0; it < 50; ++it) {
        const double h = 1e-7;
        const auto F1 = P(a, t1), F2 = P(b, t2);
        const auto a1 = P(a, t1 + h), a0 = P(a, t1 - h), b1 = P(b, t2 + h), b0 = P(b, t2 - h);
        const double j11 = (a1[0] - a0[0]) / (2 * h), j21 = (a1[1] - a0[1]) / (2 * h);
        const double j12 = -(b1[0] - b0[0]) / (2 * h), j22 = -(b1[1] - b0[1]) / (2 * h);
        const double r0 = F1[0] - F2[0], r1 = F1[1] - F2[1];
        const double d = j11 * j22 - j12 * j21;
        t1 -= (r0 * j22 - r1 * j12) / d;
        t2 -= (j11 * r1 - j21 * r0) / d;
      }
      const auto X = P(a, t1);
      bool dup = false;
      for (const auto& o : out) dup = dup || std::hypot(o[0] - X[0], o[1] - X[1]) < 1e-7;
      if (!dup) out.push_back({X[0], X[1], t1, t2});
    }
  }
  return out;
}

std::vector<std::array<double, 2>> ListPoints(YHead* h, std::vector<int>* rng = nullptr) {
  std::vector<std::array<double, 2>> pts;
  if (h == nullptr || h->common_p->start_chain_p == nullptr) return pts;
  const YChain* first = h->common_p->start_chain_p;
  const YChain* c = first;
  do {
    const auto* d = static_cast<const YIccData*>(c->data_p_p);
    pts.push_back({d->point_p1->point[0], d->point_p1->point[1]});
    if (rng != nullptr) rng->push_back(d->rng_f);
    c = c->next_p;
  } while (c != first);
  return pts;
}

// Every reference crossing is in the list exactly once, and nothing else.
void ExpectSameCrossings(const std::vector<std::array<double, 4>>& ref,
                         const std::vector<std::array<double, 2>>& got) {
  ASSERT_EQ(got.size(), ref.size());
  for (const auto& r : ref) {
    int hits = 0;
    for (const auto& g : got) hits += std::hypot(g[0] - r[0], g[1] - r[1]) < 1e-5 ? 1 : 0;
    EXPECT_EQ(hits, 1) << "crossing at " << r[0] << ", " << r[1];
  }
}

// Closed C1 cubic through the points of the polar curve rad(th), Hermite
// tangents from the derivative; control points and breaks 0..nsgm.
struct Flower {
  std::vector<double> cp, brk;
  int nsgm;
  double cx, cy;
  std::function<double(double)> rad, drad;
  std::array<double, 2> Node(double th) const {
    return {cx + rad(th) * std::cos(th), cy + rad(th) * std::sin(th)};
  }
  std::array<double, 2> Tan(double th) const {
    return {drad(th) * std::cos(th) - rad(th) * std::sin(th),
            drad(th) * std::sin(th) + rad(th) * std::cos(th)};
  }
  void Build() {
    const double dth = 2 * M_PI / nsgm;
    cp.clear();
    brk.clear();
    for (int i = 0; i <= nsgm; ++i) brk.push_back(i);
    for (int i = 0; i < nsgm; ++i) {
      const auto p = Node(i * dth), q = Node((i + 1) * dth);
      const auto tp = Tan(i * dth), tq = Tan((i + 1) * dth);
      const double s = dth / 3;
      const double pts[3][2] = {{p[0], p[1]},
                                {p[0] + s * tp[0], p[1] + s * tp[1]},
                                {q[0] - s * tq[0], q[1] - s * tq[1]}};
      for (const auto& v : pts) cp.insert(cp.end(), {v[0], v[1], 0.0});
    }
    cp.insert(cp.end(), {cp[0], cp[1], 0.0});
  }
  // Independent evaluation: de Casteljau on the span of t (period nsgm).
  std::array<double, 2> At(double t) const {
    t = std::fmod(t, nsgm);
    if (t < 0) t += nsgm;
    int k = static_cast<int>(t);
    if (k >= nsgm) k = nsgm - 1;
    const double u = t - k;
    double x[4], y[4];
    for (int i = 0; i < 4; ++i) {
      x[i] = cp[3 * (3 * k + i)];
      y[i] = cp[3 * (3 * k + i) + 1];
    }
    for (int r = 1; r < 4; ++r)
      for (int i = 0; i < 4 - r; ++i) {
        x[i] = (1 - u) * x[i] + u * x[i + 1];
        y[i] = (1 - u) * y[i] + u * y[i + 1];
      }
    return {x[0], y[0]};
  }
};

Flower MakeFlower(int nsgm, double cx, double cy, double r0, double amp, int lobes) {
  Flower f;
  f.nsgm = nsgm;
  f.cx = cx;
  f.cy = cy;
  f.rad = [=](double th) { return r0 + amp * std::cos(lobes * th); };
  f.drad = [=](double th) { return -amp * lobes * std::sin(lobes * th); };
  f.Build();
  return f;
}

class CurveIntersectTest : public xtest::XccTest {
 protected:
  YCrv* Ellipse(double cx, double cy, double a, double b, double ang) {
    YCrv* c = nullptr;
    const double center[3] = {cx, cy, 0}, bvec[3] = {std::cos(ang), std::sin(ang), 0},
                 n[3] = {0, 0, 1};
    EXPECT_EQ(ygel00(2, center, bvec, a, b, n, kTol, &c), 0);
    return Keep(c);
  }
  static Ref EllipseRef(double cx, double cy, double a, double b, double ang) {
    return Ref{[=](double t) {
                 const double x = a * std::cos(t), y = b * std::sin(t);
                 return std::array<double, 2>{cx + x * std::cos(ang) - y * std::sin(ang),
                                              cy + x * std::sin(ang) + y * std::cos(ang)};
               },
               2 * M_PI};
  }
  YCrv* FreeCurve(const Flower& f) { return Bezier(2, 3, f.nsgm, f.cp.data(), f.brk.data(), 1); }
  void Check(YCrv* c1, YCrv* c2, const Ref& r1, const Ref& r2, size_t expect_min,
             int samples = 1500) {
    const auto ref = BruteCrossings(r1, r2, samples);
    ASSERT_GE(ref.size(), expect_min);
    YHead* h = nullptr;
    const int st = yxcc00(2, c1, c2, 0, nullptr, kTol, 100, &h);
    ASSERT_EQ(st, 0);
    const auto got = ListPoints(h);
    WmFreeCn(h);
    ExpectSameCrossings(ref, got);
  }
};

TEST_F(CurveIntersectTest, EllipsePairsGiveEveryCrossingOnce) {
  struct Case {
    const char* name;
    double e1[5], e2[5];
    size_t n;
  };
  const Case cases[] = {
      {"cross of two ellipses", {0, 0, 4, 1, 0}, {0, 0, 4, 1, M_PI / 2}, 4},
      {"tilted and shifted", {0.3, -0.2, 5, 2, 0.4}, {1, 0.5, 3, 1.5, -0.7}, 2},
      {"narrow ellipse across a large one", {0, 0, 3, 2, 0}, {3, 0, 1.2, 0.6, 0.2}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    YCrv* a = Ellipse(c.e1[0], c.e1[1], c.e1[2], c.e1[3], c.e1[4]);
    YCrv* b = Ellipse(c.e2[0], c.e2[1], c.e2[2], c.e2[3], c.e2[4]);
    Check(a, b, EllipseRef(c.e1[0], c.e1[1], c.e1[2], c.e1[3], c.e1[4]),
          EllipseRef(c.e2[0], c.e2[1], c.e2[2], c.e2[3], c.e2[4]), c.n);
  }
}

TEST_F(CurveIntersectTest, FreeCurvePairsGiveEveryCrossingOnce) {
  const Flower f1 = MakeFlower(16, 0, 0, 3, 0.5, 5);
  const Flower f2 = MakeFlower(20, 0.2, 0.1, 3.1, 0.3, 7);
  YCrv* a = FreeCurve(f1);
  YCrv* b = FreeCurve(f2);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  Check(a, b, Ref{[&](double t) { return f1.At(t); }, 16.0},
        Ref{[&](double t) { return f2.At(t); }, 20.0}, 8);
}

TEST_F(CurveIntersectTest, EllipseAgainstFreeCurve) {
  const Flower f = MakeFlower(12, 0, 0, 2.5, 0.4, 4);
  YCrv* a = FreeCurve(f);
  YCrv* e = Ellipse(0.1, 0, 3.5, 1.5, 0.3);
  Check(a, e, Ref{[&](double t) { return f.At(t); }, 12.0}, EllipseRef(0.1, 0, 3.5, 1.5, 0.3), 4);
}

TEST_F(CurveIntersectTest, NearestCrossingWithIpFlag) {
  YCrv* a = Ellipse(0, 0, 4, 1, 0);
  YCrv* b = Ellipse(0, 0, 4, 1, M_PI / 2);
  const auto ref = BruteCrossings(EllipseRef(0, 0, 4, 1, 0), EllipseRef(0, 0, 4, 1, M_PI / 2), 800);
  ASSERT_EQ(ref.size(), 4u);
  const double ip[3] = {2, -2, 0};
  YHead* h = nullptr;
  ASSERT_EQ(yxcc00(2, a, b, 1, ip, kTol, 1, &h), 0);
  const auto got = ListPoints(h);
  WmFreeCn(h);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_GT(got[0][0], 0.0);
  EXPECT_LT(got[0][1], 0.0);
}

TEST_F(CurveIntersectTest, EntryStatuses) {
  YCrv* a = Ellipse(0, 0, 2, 1, 0);
  YCrv* far = Ellipse(10, 0, 2, 1, 0);
  YHead* h = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(yxcc00(4, a, far, 0, nullptr, kTol, 10, &h), -1);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(yxcc00(2, nullptr, a, 0, nullptr, kTol, 10, &h), -30);
  EXPECT_EQ(h, nullptr);
  testing::internal::GetCapturedStdout();
  // Apart by the general search (no cached boxes needed).
  EXPECT_EQ(yxcc00(2, a, far, 0, nullptr, kTol, 10, &h), 1);
  EXPECT_EQ(h, nullptr);
  // Cached boxes apart by more than twice the tolerance: 1 at once.
  a->box_effect = YEFFECT;
  far->box_effect = YEFFECT;
  const double ba[6] = {-2, -1, 0, 2, 1, 0}, bf[6] = {8, -1, 0, 12, 1, 0};
  for (int i = 0; i < 6; ++i) {
    a->box[i] = ba[i];
    far->box[i] = bf[i];
  }
  EXPECT_EQ(yxcc00(2, a, far, 0, nullptr, kTol, 10, &h), 1);
  a->box_effect = YNEFFECT;
  far->box_effect = YNEFFECT;
}

TEST_F(CurveIntersectTest, CoplanarityOfLineAndCircleAndOfTwoCircles) {
  YCrv* c1 = Circle(3, {0, 0, 0}, 1);
  YCrv* c2 = Circle(3, {0.5, 0, 0}, 1);
  YCrv* c3 = Circle(3, {0, 0, 0}, 1, {0, 1, 0});
  YCrv* l1 = Line(3, {-2, 0.2, 0}, {1, 0, 0});
  YCrv* l2 = Line(3, {0, 0, -2}, {0, 0, 1});
  double n1[3], n2[3];
  double tol[2] = {kTol[0], kTol[1]};
  EXPECT_EQ(ykcpD2(c1->bcrv_p, c2->bcrv_p, tol, n1, n2), 1);
  EXPECT_EQ(ykcpD2(c1->bcrv_p, c3->bcrv_p, tol, n1, n2), 0);
  EXPECT_EQ(ykcpD1(l1->bcrv_p, c1->bcrv_p, tol, n1), 1);
  EXPECT_EQ(ykcpD1(c1->bcrv_p, l2->bcrv_p, tol, n1), 0);
  EXPECT_NEAR(std::fabs(n1[2]), 1.0, 1e-12);
}

TEST_F(CurveIntersectTest, OverlappingSegmentsGiveStartAndEnd) {
  YCrv* s1 = Seg(3, {0, 0, 0}, {4, 0, 0});
  YCrv* s2 = Seg(3, {1, 0, 0}, {6, 0, 0});
  YHead* h = nullptr;
  const int st = yxcc00(3, s1, s2, 0, nullptr, kTol, 10, &h);
  ASSERT_EQ(st, 0);
  std::vector<int> rng;
  auto pts = ListPoints(h, &rng);
  WmFreeCn(h);
  ASSERT_EQ(pts.size(), 2u);
  std::sort(pts.begin(), pts.end());
  EXPECT_NEAR(pts[0][0], 1.0, 1e-9);
  EXPECT_NEAR(pts[1][0], 4.0, 1e-9);
  // Parallel and apart by more than the tolerance: none.
  YCrv* s3 = Seg(3, {0, 1, 0}, {4, 1, 0});
  EXPECT_EQ(yxcc00(3, s1, s3, 0, nullptr, kTol, 10, &h), 1);
}

TEST_F(CurveIntersectTest, SubRangeCounts) {
  struct Case {
    const char* name;
    double ts, te;
    int n;
  };
  const Case cases[] = {{"full turn", 0, 2 * M_PI, 8},
                        {"100 degrees", 0, 100 * M_PI / 180, 3},
                        {"90 degrees", 0, M_PI / 2, 2}};
  YCrv* c = Circle(2, {0, 0, 0}, 1);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    int n = 0, sb[2], eb[2], pb = 0;
    ASSERT_EQ(yxccC1(c, k.ts, k.te, &n, sb, eb, &pb), 0);
    EXPECT_EQ(n, k.n);
  }
}

TEST_F(CurveIntersectTest, NearestStartPairMovesToFront) {
  YXccPair p[3] = {{0, 0, 0, 0, 1, 0, 0, 0}, {5, 5, 0, 1, 5, 5, 0, 1}, {2, 2, 0, 2, 2, 2, 0, 2}};
  double pnt[3] = {5, 5, 0};
  double tol[2] = {kTol[0], kTol[1]};
  ASSERT_EQ(yxccCm(2, 3, p, pnt, tol, &p[0]), 0);
  EXPECT_EQ(p[0][3], 1.0);
  EXPECT_EQ(p[1][3], 0.0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(yxccCm(2, 0, p, pnt, tol, &p[0]), -9);
  testing::internal::GetCapturedStdout();
}

}  // namespace

namespace {

struct Arrays {
  double p1[100][3], t1[100], p2[100][3], t2[100];
  int e1[100], e2[100], rf[100];
  int n = 0;
};

class CrossingArraysTest : public CurveIntersectTest {};

// yxcc02 of both types gives the same points as yxcc00 on the same curves.
TEST_F(CrossingArraysTest, BothTypesAgreeWithTheList) {
  const Flower f = MakeFlower(12, 0, 0, 2.5, 0.4, 4);
  const Flower g = MakeFlower(20, 0.2, 0.1, 3.1, 0.3, 7);
  struct Pair {
    const char* name;
    YCrv* a;
    YCrv* b;
  };
  const Pair pairs[] = {
      {"two ellipses", Ellipse(0, 0, 4, 1, 0), Ellipse(0, 0, 4, 1, M_PI / 2)},
      {"free curve and ellipse", FreeCurve(f), Ellipse(0.1, 0, 3.5, 1.5, 0.3)},
      {"two free curves", FreeCurve(f), FreeCurve(g)},
  };
  double tol[2] = {kTol[0], kTol[1]};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.name);
    YHead* h = nullptr;
    ASSERT_EQ(yxcc00(2, p.a, p.b, 0, nullptr, kTol, 100, &h), 0);
    auto list = ListPoints(h);
    WmFreeCn(h);
    std::sort(list.begin(), list.end());
    for (int type = 0; type <= 1; ++type) {
      SCOPED_TRACE(type);
      Arrays r;
      ASSERT_EQ(yxcc02(2, p.a, p.b, 0, nullptr, type, 1, tol, 100, &r.n, r.p1, r.t1, r.e1, r.p2,
                       r.t2, r.e2, r.rf),
                0);
      std::vector<std::array<double, 2>> got;
      for (int i = 0; i < r.n; ++i) {
        got.push_back({r.p1[i][0], r.p1[i][1]});
        EXPECT_EQ(r.rf[i], YEND);
        EXPECT_EQ(r.e1[i], YOFF);
      }
      std::sort(got.begin(), got.end());
      ASSERT_EQ(got.size(), list.size());
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i][0], list[i][0], 1e-9);
        EXPECT_NEAR(got[i][1], list[i][1], 1e-9);
      }
    }
    // max_num 1 writes exactly one entry.
    Arrays one;
    ASSERT_EQ(yxcc02(2, p.a, p.b, 0, nullptr, 0, 1, tol, 1, &one.n, one.p1, one.t1, one.e1,
                     one.p2, one.t2, one.e2, one.rf),
              0);
    EXPECT_EQ(one.n, 1);
  }
}

TEST_F(CrossingArraysTest, OverlappingSegmentsAndStatuses) {
  YCrv* s1 = Seg(3, {0, 0, 0}, {4, 0, 0});
  YCrv* s2 = Seg(3, {1, 0, 0}, {6, 0, 0});
  double tol[2] = {kTol[0], kTol[1]};
  Arrays r;
  ASSERT_EQ(yxcc02(3, s1, s2, 0, nullptr, 1, 0, tol, 10, &r.n, r.p1, r.t1, r.e1, r.p2, r.t2,
                   r.e2, r.rf),
            0);
  ASSERT_EQ(r.n, 2);
  const double lo = std::min(r.p1[0][0], r.p1[1][0]), hi = std::max(r.p1[0][0], r.p1[1][0]);
  EXPECT_NEAR(lo, 1.0, 1e-9);
  EXPECT_NEAR(hi, 4.0, 1e-9);
  testing::internal::CaptureStdout();
  EXPECT_EQ(yxcc02(4, s1, s2, 0, nullptr, 0, 0, tol, 10, &r.n, r.p1, r.t1, r.e1, r.p2, r.t2,
                   r.e2, r.rf),
            -1);
  EXPECT_EQ(yxcc02(2, nullptr, s2, 0, nullptr, 0, 0, tol, 10, &r.n, r.p1, r.t1, r.e1, r.p2,
                   r.t2, r.e2, r.rf),
            -1);
  testing::internal::GetCapturedStdout();
  YCrv* a = Ellipse(0, 0, 2, 1, 0);
  YCrv* far = Ellipse(10, 0, 2, 1, 0);
  EXPECT_EQ(yxcc02(2, a, far, 0, nullptr, 0, 0, tol, 10, &r.n, r.p1, r.t1, r.e1, r.p2, r.t2,
                   r.e2, r.rf),
            1);
  EXPECT_EQ(r.n, 0);
}

}  // namespace

namespace {

class CrossingNearTest : public CurveIntersectTest {};

// One crossing from rough start parameters: the reference crossing nearest
// the start, on bounded curves and on their base curves.
TEST_F(CrossingNearTest, NewtonFromNearbyStartFindsTheReferenceCrossing) {
  const Flower f = MakeFlower(12, 0, 0, 2.5, 0.4, 4);
  YCrv* a = FreeCurve(f);
  YCrv* e = Ellipse(0.1, 0, 3.5, 1.5, 0.3);
  const auto ref = BruteCrossings(Ref{[&](double t) { return f.At(t); }, 12.0},
                                  EllipseRef(0.1, 0, 3.5, 1.5, 0.3), 1500);
  ASSERT_GE(ref.size(), 2u);
  double tol[2] = {kTol[0], kTol[1]};
  for (const auto& r : ref) {
    double p1[3], p2[3], t1 = 0, t2 = 0;
    ASSERT_EQ(yxcc10(2, a, e, r[2] + 0.02, r[3] - 0.01, 1, tol, p1, &t1, p2, &t2), 0);
    EXPECT_NEAR(p1[0], r[0], 1e-6);
    EXPECT_NEAR(p1[1], r[1], 1e-6);
    int xio = -1;
    double r1[2] = {0, 0}, r2[2] = {0, 0};
    ASSERT_EQ(yxcc11(2, a->bcrv_p, e->bcrv_p, r[2] + 0.02, r[3] - 0.01, 0, r1, r2, tol, p1, &t1,
                     p2, &t2, &xio),
              0);
    EXPECT_NEAR(p1[0], r[0], 1e-6);
    EXPECT_NEAR(p1[1], r[1], 1e-6);
    EXPECT_NEAR(std::hypot(p1[0] - p2[0], p1[1] - p2[1]), 0.0, 1e-6);
    EXPECT_EQ(xio, 0);
  }
}

TEST_F(CrossingNearTest, RangesAndArguments) {
  YCrv* a = Ellipse(0, 0, 4, 1, 0);
  YCrv* b = Ellipse(0, 0, 4, 1, M_PI / 2);
  double tol[2] = {kTol[0], kTol[1]};
  double p1[3], p2[3], t1 = 0, t2 = 0;
  int xio = 0;
  const auto ref = BruteCrossings(EllipseRef(0, 0, 4, 1, 0), EllipseRef(0, 0, 4, 1, M_PI / 2), 800);
  ASSERT_EQ(ref.size(), 4u);
  const auto& r = ref[0];
  double r1[2] = {r[2] + 0.5, r[2] + 1.0}, r2[2] = {0, 0};
  // A range of curve 1 that leaves the crossing out: none. (Ellipses are
  // periodic, so the wrapped-range test decides.)
  EXPECT_EQ(yxcc11(2, a->bcrv_p, b->bcrv_p, r[2], r[3], 1, r1, r2, tol, p1, &t1, p2, &t2, &xio),
            1);
  double r3[2] = {r[2] - 0.1, r[2] + 0.1};
  EXPECT_EQ(yxcc11(2, a->bcrv_p, b->bcrv_p, r[2], r[3], 1, r3, r2, tol, p1, &t1, p2, &t2, &xio),
            0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(yxcc11(4, a->bcrv_p, b->bcrv_p, 0, 0, 0, r1, r2, tol, p1, &t1, p2, &t2, &xio), -1);
  double bad[2] = {2, 1};
  EXPECT_EQ(yxcc11(2, a->bcrv_p, b->bcrv_p, 0, 0, 1, bad, r2, tol, p1, &t1, p2, &t2, &xio), -5);
  double neg[2] = {-1, 0};
  EXPECT_EQ(yxcc10(2, a, b, 0, 0, 0, neg, p1, &t1, p2, &t2), -4);
  testing::internal::GetCapturedStdout();
}

}  // namespace

// ---------------------------------------------------------------------------
// Many-crossing pairs stored with simple knots and in Bezier form
// ---------------------------------------------------------------------------

using cspline::Spline;

Spline MakeSpline(int n, double cx, double cy, double r0, double amp, int lobes, double phase) {
  return cspline::Ring(n, cx, cy, r0, amp, lobes, phase);
}

class KnotFormTest : public CurveIntersectTest {
 protected:
  YCrv* SimpleKnots(const Spline& s) {
    YCrv* c = cspline::SimpleKnots(s, kTol);
    EXPECT_NE(c, nullptr);
    return Keep(c);
  }
  YCrv* BezierForm(const Spline& s) {
    YCrv* c = cspline::BezierForm(s, kTol);
    EXPECT_NE(c, nullptr);
    return Keep(c);
  }
};

// Pairs of closed curves with up to 20 crossings, each in both knot forms:
// every crossing of the reference comes back once, in either form.
TEST_F(KnotFormTest, ManyCrossingPairsInBothForms) {
  struct Case {
    const char* name;
    int n1, n2, lobes;
    double amp, phase, shift;
    size_t min_crossings;
  };
  const Case cases[] = {
      {"20 crossings, 50 spans each", 50, 50, 10, 0.4, 0.0, 0.0, 20},
      {"20 crossings, phase and shift", 50, 40, 10, 0.5, 0.3, 0.05, 20},
      {"16 crossings, 30 spans", 30, 24, 8, 0.45, 0.7, 0.1, 16},
      {"8 crossings, few spans", 24, 12, 6, 0.6, 1.1, 0.0, 8},
      {"2 crossings, shifted circle", 20, 20, 0, 0.0, 0.0, 2.5, 2},
      // Enough crossings to overflow the search's caps on candidates.
      {"60 crossings, 100 spans", 100, 100, 30, 0.3, 0.0, 0.0, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Spline a = MakeSpline(c.n1, 0, 0, 3.0, 0.0, 1, 0.0);
    const Spline b = MakeSpline(c.n2, c.shift, 0.02, 3.0, c.amp, c.lobes, c.phase);
    const auto ref = BruteCrossings(Ref{[&](double t) { return a.At(t); }, double(c.n1)},
                                    Ref{[&](double t) { return b.At(t); }, double(c.n2)}, 1000);
    ASSERT_GE(ref.size(), c.min_crossings);
    YCrv* sa = SimpleKnots(a);
    YCrv* sb = SimpleKnots(b);
    YCrv* ba = BezierForm(a);
    YCrv* bb = BezierForm(b);
    ASSERT_TRUE(sa != nullptr && sb != nullptr && ba != nullptr && bb != nullptr);
    // The record forms hold the reference's curves.
    for (double t : {0.0, 0.3, 7.77, 11.5}) {
      const auto r = a.At(t);
      EXPECT_NEAR(ctest::At(sa, t)[0], r[0], 1e-12);
      EXPECT_NEAR(ctest::At(ba, t)[1], r[1], 1e-12);
    }
    const std::pair<YCrv*, YCrv*> forms[] = {{sa, sb}, {ba, bb}, {sa, bb}};
    for (const auto& f : forms) {
      YHead* h = nullptr;
      ASSERT_EQ(yxcc00(2, f.first, f.second, 0, nullptr, kTol, 100, &h), 0);
      const auto got = ListPoints(h);
      WmFreeCn(h);
      ExpectSameCrossings(ref, got);
      // The array twin finds the same.
      Arrays r;
      double tol[2] = {kTol[0], kTol[1]};
      ASSERT_EQ(yxcc02(2, f.first, f.second, 0, nullptr, 0, 1, tol, 100, &r.n, r.p1, r.t1, r.e1,
                       r.p2, r.t2, r.e2, r.rf),
                0);
      std::vector<std::array<double, 2>> arr;
      for (int i = 0; i < r.n; ++i) arr.push_back({r.p1[i][0], r.p1[i][1]});
      ExpectSameCrossings(ref, arr);
    }
  }
}

// A conic with a semi-axis below 0.5 is divided finer than the others; its
// crossings with a free curve or another conic are all found.
TEST_F(CurveIntersectTest, SmallConicsCross) {
  const double bez[12] = {-1.2, -0.7, 0, -0.283, -0.3, 0, 0.233, 0.42, 0, 1.1, 0.8, 0};
  const double brk[2] = {0, 1};
  YCrv* free = Bezier(2, 3, 1, bez, brk);
  const Ref free_ref{[&](double t) {
                       t = std::fmin(std::fmax(t, 0.0), 1.0);
                       const double s = 1 - t;
                       const double w[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
                       std::array<double, 2> p = {0, 0};
                       for (int i = 0; i < 4; ++i)
                         for (int c = 0; c < 2; ++c) p[c] += w[i] * bez[3 * i + c];
                       return p;
                     },
                     1.0};
  // Centres of the "near" cases are offsets from a point of the cubic.
  const auto on = free_ref.f(0.47);
  struct Case {
    const char* name;
    double e1[5];    // centre x, y, semi-axes a, b, angle of the first
    bool near, against_free;
    double e2[5];
    size_t n;
  };
  const Case cases[] = {
      {"circle r 0.4 against a cubic", {0, 0, 0.4, 0.4, 0}, false, true, {}, 2},
      {"circle r 0.05 against a cubic", {0.01, -0.02, 0.05, 0.05, 0}, true, true, {}, 2},
      {"circle r 0.002 on a cubic", {0.0, 0.0, 0.002, 0.002, 0}, true, true, {}, 2},
      {"flat ellipse against a cubic", {0.1, 0.05, 1.0, 0.2, 0.3}, false, true, {}, 2},
      {"small ellipse on a cubic", {0.0, 0.0, 0.03, 0.008, 1.2}, true, true, {}, 2},
      {"two ellipses, one thin", {0, 0, 1.7, 0.44, 0}, false, false, {0.9, 0.2, 0.7, 0.55, 0}, 2},
      {"two small ellipses", {0, 0, 0.3, 0.1, 0.2}, false, false, {0.1, 0.05, 0.25, 0.15, -0.4}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double cx = c.e1[0] + (c.near ? on[0] : 0.0), cy = c.e1[1] + (c.near ? on[1] : 0.0);
    YCrv* a = c.e1[2] == c.e1[3] ? Circle(2, {cx, cy, 0}, c.e1[2])
                                 : Ellipse(cx, cy, c.e1[2], c.e1[3], c.e1[4]);
    const Ref ra = EllipseRef(cx, cy, c.e1[2], c.e1[3], c.e1[4]);
    if (c.against_free) {
      // The reference samples the open cubic as a closed curve of period 1
      // whose closing chord lies far from the conic.
      auto ref = BruteCrossings(ra, free_ref, 800);
      ASSERT_EQ(ref.size(), c.n);
      YHead* h = nullptr;
      ASSERT_EQ(yxcc00(2, a, free, 0, nullptr, kTol, 100, &h), 0);
      const auto got = ListPoints(h);
      WmFreeCn(h);
      ExpectSameCrossings(ref, got);
    } else {
      YCrv* b = Ellipse(c.e2[0], c.e2[1], c.e2[2], c.e2[3], c.e2[4]);
      Check(a, b, ra, EllipseRef(c.e2[0], c.e2[1], c.e2[2], c.e2[3], c.e2[4]), c.n, 800);
    }
  }
}

// Collinear 3D segments along directions that do not come out exactly
// parallel after rounding: the overlap's two ends, on both curves.
TEST_F(CurveIntersectTest, CollinearSegmentsInAnyDirectionOverlap) {
  struct Case {
    const char* name;
    V3 dir, origin;
    double a0, a1, b0, b1, b_offset;  // ranges along the unit direction
    double lo, hi;                    // the overlap along the direction
  };
  const Case cases[] = {
      {"issue direction", {1, 1.37, 1.89}, {0, 0, 0}, 0, 10, 5, 15, 0.0, 5, 10},
      {"steep, away from the origin", {0.3, -0.2, 2.7}, {10, -4, 3}, 0, 4, 1, 3, 0.0, 1, 3},
      {"B inside A", {-2, 0.1, 0.7}, {1, 2, 3}, 0, 10, 2, 7, 0.0, 2, 7},
      {"nearly touching ends", {0.577, 0.577, 0.577}, {-1, 0, 1}, 0, 3, 2.5, 9, 0.0, 2.5, 3},
      {"within the tolerance beside", {1, 2, 3}, {0, 0, 0}, 0, 6, 3, 8, 4e-7, 3, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    using ctest::Add, ctest::Cross, ctest::Scale, ctest::Unit;
    const V3 u = Unit(c.dir);
    // An offset perpendicular to the line.
    const V3 perp = Unit(Cross(u, std::fabs(u[0]) < 0.9 ? V3{1, 0, 0} : V3{0, 1, 0}));
    YCrv* a = SegT(3, c.origin, u, c.a0, c.a1);
    // B's base point at its range start, its direction rounded apart.
    YCrv* b = SegT(3, Add(c.origin, Add(Scale(c.b0, u), Scale(c.b_offset, perp))),
                   Scale(3.7, c.dir), 0.0, c.b1 - c.b0);
    YHead* h = nullptr;
    ASSERT_EQ(yxcc00(3, a, b, 0, nullptr, kTol, 10, &h), 0);
    std::vector<int> rng;
    const auto pts = ListPoints(h, &rng);
    WmFreeCn(h);
    ASSERT_EQ(pts.size(), 2u);
    const V3 lo = Add(c.origin, Scale(c.lo, u)), hi = Add(c.origin, Scale(c.hi, u));
    const bool fwd = std::hypot(pts[0][0] - lo[0], pts[0][1] - lo[1]) < 1e-6;
    const V3& p0 = fwd ? lo : hi;
    const V3& p1 = fwd ? hi : lo;
    EXPECT_NEAR(pts[0][0], p0[0], 1e-6);
    EXPECT_NEAR(pts[0][1], p0[1], 1e-6);
    EXPECT_NEAR(pts[1][0], p1[0], 1e-6);
    EXPECT_NEAR(pts[1][1], p1[1], 1e-6);
    EXPECT_EQ(rng[0], YSTART);
    EXPECT_EQ(rng[1], YEND);
    // Reversed order of the curves: the same stretch.
    ASSERT_EQ(yxcc00(3, b, a, 0, nullptr, kTol, 10, &h), 0);
    EXPECT_EQ(ListPoints(h).size(), 2u);
    WmFreeCn(h);
  }
  // Directions spread over the sphere: A from the origin over 0..10, B from
  // 5 along the same direction (rounded apart) over 0..10.
  for (int k = 0; k < 200; ++k) {
    const double z = -1.0 + (2.0 * k + 1.0) / 200.0, ph = 2.399963229728653 * k;
    const V3 dir = {std::sqrt(1 - z * z) * std::cos(ph), std::sqrt(1 - z * z) * std::sin(ph), z};
    const V3 u = ctest::Unit(dir);
    YCrv* a = SegT(3, {0, 0, 0}, u, 0.0, 10.0);
    YCrv* b = SegT(3, ctest::Scale(5.0, u), ctest::Scale(1.7, dir), 0.0, 10.0);
    YHead* h = nullptr;
    ASSERT_EQ(yxcc00(3, a, b, 0, nullptr, kTol, 10, &h), 0) << "direction " << k;
    const auto pts = ListPoints(h);
    WmFreeCn(h);
    ASSERT_EQ(pts.size(), 2u) << "direction " << k;
    EXPECT_NEAR(pts[0][0], 5 * u[0], 1e-6) << "direction " << k;
    EXPECT_NEAR(pts[1][0], 10 * u[0], 1e-6) << "direction " << k;
    Release(a);
    Release(b);
  }
}

// A rational closed curve with simple knots (worked on through a rational
// Bezier copy) against an ellipse and against a curve with simple knots:
// the crossings of the record, sampled through its own evaluation, all come
// back once.
TEST_F(KnotFormTest, RationalSimpleKnotCurve) {
  const Spline s = MakeSpline(16, 0.1, 0, 2.8, 0.5, 4, 0.2);
  std::vector<double> cp, w, brk;
  std::vector<std::int32_t> mlt(s.n + 1, 1);
  for (int i = 0; i <= s.n; ++i) brk.push_back(i);
  for (int i = 0; i < s.n + 3; ++i) {
    cp.insert(cp.end(), {s.d[2 * (i % s.n)], s.d[2 * (i % s.n) + 1], 0.0});
    w.push_back(1.0 + 0.4 * std::sin(1.7 * (i % s.n)));
  }
  YCrv* r = nullptr;
  ASSERT_EQ(ygfc02(2, 3, s.n, brk.data(), mlt.data(), s.n + 3, cp.data(), w.data(), 1, kTol, &r),
            0);
  Keep(r);
  ASSERT_NE(r->bcrv_p->crv_exp_p->unimlt, 3);
  const Ref rr{[&](double t) {
                 const auto p = ctest::At(r, std::fmod(t, double(s.n)));
                 return std::array<double, 2>{p[0], p[1]};
               },
               double(s.n)};
  YCrv* e = Ellipse(0.2, -0.1, 3.6, 1.6, 0.4);
  Check(r, e, rr, EllipseRef(0.2, -0.1, 3.6, 1.6, 0.4), 4, 800);
  const Spline o = MakeSpline(20, 0, 0.1, 3.0, 0.3, 7, 0.0);
  Check(r, SimpleKnots(o), rr, Ref{[&](double t) { return o.At(t); }, double(o.n)}, 6, 800);
}

// An open piece of a many-crossing curve that starts on a crossing: the
// search overflows its caps, the end touching the other curve is no stretch
// along it, and every crossing of the piece comes back, the one at its
// start once.
TEST_F(KnotFormTest, OpenPieceStartingOnACrossing) {
  const Spline a = MakeSpline(100, 0, 0, 3.0, 0.0, 1, 0.0);
  const Spline b = MakeSpline(100, 0, 0.02, 3.0, 0.3, 30, 0.0);
  const auto ref = BruteCrossings(Ref{[&](double t) { return a.At(t); }, 100.0},
                                  Ref{[&](double t) { return b.At(t); }, 100.0}, 1000);
  ASSERT_EQ(ref.size(), 60u);
  const double t0 = ref[7][2], len = 95.0;
  std::vector<std::array<double, 4>> inside;
  for (const auto& r : ref) {
    const double d = std::fmod(r[2] - t0 + 200.0, 100.0);
    if (d < len || d > 100.0 - 1e-9) inside.push_back(r);
  }
  for (const bool simple : {true, false}) {
    SCOPED_TRACE(simple ? "simple knots" : "Bezier form");
    YCrv* whole = simple ? SimpleKnots(a) : BezierForm(a);
    YCrv* piece = nullptr;
    ASSERT_GE(ydcv10(whole, t0, t0 + len, 1, kTol, &piece), 0);
    Keep(piece);
    YCrv* other = simple ? SimpleKnots(b) : BezierForm(b);
    YHead* h = nullptr;
    ASSERT_EQ(yxcc00(2, piece, other, 0, nullptr, kTol, 100, &h), 0);
    const auto got = ListPoints(h);
    WmFreeCn(h);
    ExpectSameCrossings(inside, got);
  }
}
