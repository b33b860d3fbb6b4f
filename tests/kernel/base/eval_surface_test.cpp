// Surface evaluation: every kind against its implicit equation or its
// construction and its derivative array against finite differences; the
// three paths of free surfaces against independent tensor sums, with side
// flags, periodic wrap and extension; failures passed on; normals.
#include <cmath>

#include "tests/kernel/base/eval_test_support.h"

namespace {

using namespace evaltest;

class EvalSurfaceTest : public EvalTest {};

// A right-handed orthonormal frame not aligned with the axes.
const V3 kBx{2.0 / 3, 2.0 / 3, 1.0 / 3};
const V3 kBy{-2.0 / 3, 1.0 / 3, 2.0 / 3};
const V3 kBz{1.0 / 3, -2.0 / 3, 2.0 / 3};

double Dot(const double* a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

std::vector<double> Eval(const YBsrf* b, double u, double v, int n, int uf = -1, int vf = -1) {
  std::vector<double> val(3 * (n + 1) * (n + 2) / 2, -99.0);
  const double uv[2] = {u, v};
  EXPECT_EQ(yvsf13(b, uv, n, uf, vf, val.data()), 0);
  return val;
}

double Binom(int n, int k) {
  double r = 1;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

double Bern(int m, int i, double s) { return Binom(m, i) * std::pow(s, i) * std::pow(1 - s, m - i); }

// A net of nup x nvp points with a little of everything in it.
std::vector<double> Net(int nup, int nvp, int width = 3) {
  std::vector<double> cp;
  for (int j = 0; j < nvp; ++j) {
    for (int i = 0; i < nup; ++i) {
      cp.insert(cp.end(), {i + 0.3 * j, j + 0.1 * i * i, std::sin(i) + 0.5 * std::cos(j)});
      if (width == 4) cp.push_back(1.0 + 0.25 * ((i + j) % 3));
    }
  }
  return cp;
}

// Point of Bezier patch (pi, pj) (from 1) of a Bezier-segmented net at the
// local parameters (s, t), by the tensor Bernstein sum.
V3 PatchRef(const FreeSrfShape& f, int pi, int pj, double s, double t) {
  V3 p{0, 0, 0};
  for (int b = 0; b <= f.mv; ++b) {
    for (int a = 0; a <= f.mu; ++a) {
      const int idx = ((pj - 1) * f.mv + b) * f.nup + (pi - 1) * f.mu + a;
      const double w = Bern(f.mu, a, s) * Bern(f.mv, b, t);
      for (int c = 0; c < 3; ++c) p[c] += w * f.cp[3 * idx + c];
    }
  }
  return p;
}

FreeSrfShape BezierSurface(int mu, int mv, std::vector<double> brku, std::vector<double> brkv) {
  FreeSrfShape f;
  f.mu = mu;
  f.mv = mv;
  f.unimltu = mu;
  f.unimltv = mv;
  f.brku = brku;
  f.brkv = brkv;
  f.nup = mu * (static_cast<int>(brku.size()) - 1) + 1;
  f.nvp = mv * (static_cast<int>(brkv.size()) - 1) + 1;
  f.cp = Net(f.nup, f.nvp);
  return f;
}

TEST_F(EvalSurfaceTest, DispatchRefusesBadOrderAndKind) {
  YSrf* pl = Plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  double val[30];
  const double uv[2] = {0, 0};
  EXPECT_EQ(yvsf13(pl->bsrf_p, uv, -1, -1, -1, val), -1);
  pl->bsrf_p->styp = static_cast<YeStyp>(8);
  EXPECT_EQ(yvsf13(pl->bsrf_p, uv, 1, -1, -1, val), -50);
}

TEST_F(EvalSurfaceTest, PlaneHasOnlyFirstDerivatives) {
  YSrf* pl = Plane({1, 2, 3}, {1, 1, 0}, {0, 2, 1});
  const std::vector<double> v = Eval(pl->bsrf_p, 0.5, -2, 5);
  const double expect[9] = {1.5, -1.5, 1, 1, 1, 0, 0, 2, 1};
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(v[i], expect[i]);
  for (std::size_t i = 9; i < v.size(); ++i) EXPECT_EQ(v[i], 0.0);
}

TEST_F(EvalSurfaceTest, CylinderLiesOnItsAxisDistance) {
  const V3 c{1, -2, 0.5};
  YSrf* cy = Cylinder(c, kBx, kBy, kBz, 2.5);
  for (double u : {-1.0, 0.3, 4.0}) {
    for (double v : {-3.0, 0.0, 2.2}) {
      const std::vector<double> s = Eval(cy->bsrf_p, u, v, 0);
      const double d[3] = {s[0] - c[0], s[1] - c[1], s[2] - c[2]};
      EXPECT_NEAR(Dot(d, kBz), v, 1e-13);
      EXPECT_NEAR(std::hypot(Dot(d, kBx), Dot(d, kBy)), 2.5, 1e-13);
    }
  }
  const double uv[2] = {0.7, 1.3};
  ExpectSurfaceDerivatives(cy->bsrf_p, uv, 5, 1e-4, 1e-6);
  // Large angles: reduced modulo 2 pi, and taken as 0 beyond 1e15.
  const std::vector<double> big = Eval(cy->bsrf_p, 1e9, 0, 1);
  const std::vector<double> red = Eval(cy->bsrf_p, std::fmod(1e9, k2Pi), 0, 1);
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(big[i], red[i]);
  const std::vector<double> far = Eval(cy->bsrf_p, 2e15, 0, 1);
  const std::vector<double> zero = Eval(cy->bsrf_p, 0, 0, 1);
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(far[i], zero[i]);
}

TEST_F(EvalSurfaceTest, ConeNarrowsToItsApex) {
  const V3 c{0, 1, 2};
  YSrf* cn = Cone(c, kBx, kBy, kBz, 3.0, 4.0);
  for (double u : {0.2, 2.0, 5.5}) {
    for (double v : {-1.0, 1.0, 4.0}) {
      const std::vector<double> s = Eval(cn->bsrf_p, u, v, 0);
      const double d[3] = {s[0] - c[0], s[1] - c[1], s[2] - c[2]};
      EXPECT_NEAR(Dot(d, kBz), v, 1e-13);
      EXPECT_NEAR(std::hypot(Dot(d, kBx), Dot(d, kBy)), std::fabs(3.0 - 0.75 * v), 1e-13);
    }
  }
  const double uv[2] = {1.1, 0.8};
  ExpectSurfaceDerivatives(cn->bsrf_p, uv, 4, 1e-4, 1e-6);
  // Without a slope the cone is refused.
  static_cast<YCneAtr*>(cn->bsrf_p->attribute_u)->pos = 0.0;
  double val[9];
  EXPECT_EQ(yvsf13(cn->bsrf_p, uv, 1, -1, -1, val), -1);
}

TEST_F(EvalSurfaceTest, SphereLiesAtItsRadius) {
  const V3 c{-1, 0, 3};
  YSrf* sp = Sphere(c, kBx, kBy, kBz, 1.5);
  for (double u : {0.0, 1.0, 5.0}) {
    for (double v : {-1.5, 0.2, 1.5707963267948966}) {
      const std::vector<double> s = Eval(sp->bsrf_p, u, v, 0);
      const double d[3] = {s[0] - c[0], s[1] - c[1], s[2] - c[2]};
      EXPECT_NEAR(Norm(d), 1.5, 1e-14);
      EXPECT_NEAR(Dot(d, kBz), 1.5 * std::sin(v), 1e-14);
    }
  }
  const double uv[2] = {2.1, -0.4};
  ExpectSurfaceDerivatives(sp->bsrf_p, uv, 5, 1e-4, 1e-6);
  // At the pole Su vanishes.
  const std::vector<double> p = Eval(sp->bsrf_p, 1.0, kPi / 2, 1);
  EXPECT_LT(Norm(&p[3]), 1e-15);
}

TEST_F(EvalSurfaceTest, TabulatedCylinderSweepsItsCurve) {
  YSrf* tc = TabCylCircle({1, 1, 0}, 2, {0, 0, 3});
  for (double u : {0.5, 3.0}) {
    const std::vector<double> s = Eval(tc->bsrf_p, u, 0.5, 0);
    EXPECT_NEAR(std::hypot(s[0] - 1, s[1] - 1), 2, 1e-14);
    EXPECT_NEAR(s[2], 1.5, 1e-15);
  }
  const double uv[2] = {0.9, -0.3};
  ExpectSurfaceDerivatives(tc->bsrf_p, uv, 4, 1e-4, 1e-6);

  FreeShape f;
  f.brk = {0, 1, 2};
  f.cp = {0, 0, 0, 1, 2, 0, 2, 0, 1, 3, 1, 0, 4, 3, 0, 5, 1, 1, 6, 0, 0};
  YSrf* tf = TabCylFree(f, {0.5, 0, 2});
  const YBcrv* gen = static_cast<YTbcAtr*>(tf->bsrf_p->attribute_u)->crv_p->bcrv_p;
  const V3 cpt = CurvePoint(gen, 1.4);
  const std::vector<double> s = Eval(tf->bsrf_p, 1.4, 2, 0);
  EXPECT_NEAR(s[0], cpt[0] + 1, 1e-14);
  EXPECT_NEAR(s[2], cpt[2] + 4, 1e-14);
  const double uv2[2] = {0.6, 1.0};
  ExpectSurfaceDerivatives(tf->bsrf_p, uv2, 3, 1e-5, 1e-6);
  // The side flag in u picks the generating curve's segment at a break.
  double l[6], r[6];
  ASSERT_EQ(yvcvB0(gen, 1.0, 1, -1, l), 0);
  ASSERT_EQ(yvcvB0(gen, 1.0, 1, 1, r), 0);
  const std::vector<double> sl = Eval(tf->bsrf_p, 1.0, 0, 1, -1, -1);
  const std::vector<double> sr = Eval(tf->bsrf_p, 1.0, 0, 1, 1, -1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(sl[3 + i], l[3 + i]);
    EXPECT_DOUBLE_EQ(sr[3 + i], r[3 + i]);
  }
}

TEST_F(EvalSurfaceTest, SurfaceOfRevolutionTurnsItsProfile) {
  // A profile in the plane through the axis (the z axis through (1, 1, 0)).
  FreeShape f;
  f.brk = {0, 1};
  f.cp = {2, 1, 0, 3, 1, 1, 2.5, 1, 2, 1.5, 1, 3};
  const V3 axis_pnt{1, 1, 0};
  YSrf* right = RevolutionFree(f, axis_pnt, {0, 0, 1}, YRIGHT);
  YSrf* left = RevolutionFree(f, axis_pnt, {0, 0, 1}, YLEFT);
  const YBcrv* prof = static_cast<YRvlAtr*>(right->bsrf_p->attribute_u)->crv_p->bcrv_p;
  for (double v : {0.0, 0.4, 1.0}) {
    const V3 c = CurvePoint(prof, v);
    for (double u : {0.3, 2.0, -1.0}) {
      const std::vector<double> s = Eval(right->bsrf_p, u, v, 0);
      // The height and the distance from the axis are kept, the point turned by u.
      EXPECT_NEAR(s[2], c[2], 1e-14);
      EXPECT_NEAR(std::hypot(s[0] - 1, s[1] - 1), std::hypot(c[0] - 1, c[1] - 1), 1e-14);
      EXPECT_NEAR(std::atan2(s[1] - 1, s[0] - 1), u, 1e-14);
      const std::vector<double> m = Eval(left->bsrf_p, -u, v, 0);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(m[i], s[i], 1e-14);
    }
  }
  const double uv[2] = {0.8, 0.35};
  ExpectSurfaceDerivatives(right->bsrf_p, uv, 4, 1e-4, 1e-6);
  ExpectSurfaceDerivatives(left->bsrf_p, uv, 4, 1e-4, 1e-6);
}

TEST_F(EvalSurfaceTest, FailingCurveEvaluationIsPassedOn) {
  // Rational generating curves whose weights vanish cannot be evaluated.
  FreeShape f;
  f.m = 1;
  f.unimlt = 1;
  f.rat = YRAT;
  f.brk = {0, 1};
  f.cp = {0, 0, 0, 0, 1, 0, 0, 0};
  const double uv[2] = {0.5, 0.5};
  double val[9];
  EXPECT_EQ(yvsf13(TabCylFree(f, {0, 0, 1})->bsrf_p, uv, 1, -1, -1, val), -9);
  EXPECT_EQ(yvsf13(RevolutionFree(f, {0, 0, 0}, {0, 0, 1}, YRIGHT)->bsrf_p, uv, 1, -1, -1, val), -9);
  // A rational free surface of zero weights.
  FreeSrfShape s = BezierSurface(1, 1, {0, 1}, {0, 1});
  s.rat = YRAT;
  s.cp.assign(16, 0.0);
  EXPECT_EQ(yvsf13(FreeSurface(s)->bsrf_p, uv, 1, -1, -1, val), -9);
}

TEST_F(EvalSurfaceTest, BicubicPatchesMatchTheTensorSum) {
  const FreeSrfShape f = BezierSurface(3, 3, {0, 1, 3}, {1, 2, 2.5});
  YSrf* s = FreeSurface(f);
  struct Case {
    double u, v;
    int pi, pj;
    double ls, lt;
  };
  for (const Case& k : {Case{0.25, 1.5, 1, 1, 0.25, 0.5}, Case{2.0, 2.25, 2, 2, 0.5, 0.5},
                        Case{3.5, 2.75, 2, 2, 1.25, 1.5}, Case{-0.5, 0.5, 1, 1, -0.5, -0.5}}) {
    const V3 ref = PatchRef(f, k.pi, k.pj, k.ls, k.lt);
    const std::vector<double> got = Eval(s->bsrf_p, k.u, k.v, 0);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], ref[c], 1e-12) << k.u << "," << k.v;
  }
  const double uv[2] = {1.7, 1.3};
  ExpectSurfaceDerivatives(s->bsrf_p, uv, 4, 1e-4, 1e-6);
  // Rows above the degrees vanish.
  const std::vector<double> v = Eval(s->bsrf_p, 1.7, 1.3, 5);
  for (int q = 0; q <= 4; ++q) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(v[3 * Tri(4 - q, q) + c], 0.0);
  }
  // At the break u = 1 (and v = 1, the first row) the side flags give the
  // u derivative of the segment on either side.
  const std::vector<double> l = Eval(s->bsrf_p, 1.0, 1.0, 1, -1, -1);
  const std::vector<double> r = Eval(s->bsrf_p, 1.0, 1.0, 1, 1, -1);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(l[3 + c], 3 * (f.cp[9 + c] - f.cp[6 + c]) / 1.0, 1e-12);
    EXPECT_NEAR(r[3 + c], 3 * (f.cp[12 + c] - f.cp[9 + c]) / 2.0, 1e-12);
  }
}

TEST_F(EvalSurfaceTest, OtherBezierDegreesMatchTheTensorSum) {
  // Biquadratic patches (a net larger than the stack buffer) and a
  // quartic-by-linear surface.
  for (const FreeSrfShape& f : {BezierSurface(2, 2, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}),
                               BezierSurface(4, 1, {0, 2}, {0, 1, 3})}) {
    SCOPED_TRACE(f.mu);
    YSrf* s = FreeSurface(f);
    const double du = f.brku[1] - f.brku[0];
    const double dv = f.brkv[1] - f.brkv[0];
    const V3 ref = PatchRef(f, 1, 1, 0.3, 0.6);
    const std::vector<double> got = Eval(s->bsrf_p, 0.3 * du, 0.6 * dv, 0);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], ref[c], 1e-12);
    const double uv[2] = {0.45 * du, 0.7 * dv};
    ExpectSurfaceDerivatives(s->bsrf_p, uv, 3, 1e-4, 1e-6);
    // Beyond the last break: the last patch continues.
    const int pi = static_cast<int>(f.brku.size()) - 1;
    const int pj = static_cast<int>(f.brkv.size()) - 1;
    const double ue = f.brku.back() + 0.5 * (f.brku[pi] - f.brku[pi - 1]);
    const double ve = f.brkv.back() + 0.25 * (f.brkv[pj] - f.brkv[pj - 1]);
    const V3 ext = PatchRef(f, pi, pj, 1.5, 1.25);
    const std::vector<double> e = Eval(s->bsrf_p, ue, ve, 0);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(e[c], ext[c], 1e-10);
  }
}

TEST_F(EvalSurfaceTest, PeriodicDirectionsWrap) {
  for (int deg : {3, 2}) {
    SCOPED_TRACE(deg);
    FreeSrfShape f = BezierSurface(deg, deg, {2, 3, 6}, {0, 1});
    f.formu = YPERIODIC;
    YSrf* s = FreeSurface(f);
    const std::vector<double> a = Eval(s->bsrf_p, 7, 0.4, 1);
    const std::vector<double> b = Eval(s->bsrf_p, 3, 0.4, 1);
    const std::vector<double> c = Eval(s->bsrf_p, 1, 0.4, 1);
    const std::vector<double> d = Eval(s->bsrf_p, 5, 0.4, 1);
    for (int i = 0; i < 9; ++i) {
      EXPECT_NEAR(a[i], b[i], 1e-12);
      EXPECT_NEAR(c[i], d[i], 1e-12);
    }
  }
}

TEST_F(EvalSurfaceTest, RationalSurfacesLieOnTheirShape) {
  // A quarter of a cylinder of radius 2 about z: rational quadratic in u,
  // linear in v.
  FreeSrfShape f;
  f.mu = 2;
  f.mv = 1;
  f.unimltu = 2;
  f.unimltv = 1;
  f.rat = YRAT;
  f.brku = {0, 1};
  f.brkv = {0, 1};
  f.nup = 3;
  f.nvp = 2;
  const double w = std::sqrt(0.5);
  for (int homo : {YNO, YYES}) {
    SCOPED_TRACE(homo);
    f.homo = homo;
    f.cp.clear();
    for (double z : {0.0, 3.0}) {
      const double pts[3][4] = {{2, 0, z, 1}, {2, 2, z, w}, {0, 2, z, 1}};
      for (const auto& p : pts) {
        const double k = homo == YYES ? p[3] : 1.0;
        f.cp.insert(f.cp.end(), {p[0] * k, p[1] * k, p[2] * k, p[3]});
      }
    }
    YSrf* s = FreeSurface(f);
    for (double u : {0.0, 0.3, 0.9}) {
      const std::vector<double> v = Eval(s->bsrf_p, u, 0.6, 0);
      EXPECT_NEAR(std::hypot(v[0], v[1]), 2.0, 1e-14);
      EXPECT_NEAR(v[2], 1.8, 1e-14);
    }
    const double uv[2] = {0.4, 0.5};
    ExpectSurfaceDerivatives(s->bsrf_p, uv, 3, 1e-4, 1e-6);
  }
}

TEST_F(EvalSurfaceTest, GeneralBsplineSurfaceMatchesCoxDeBoor) {
  FreeSrfShape f;
  f.mu = 3;
  f.mv = 2;
  f.unimltu = 1;
  f.unimltv = 1;
  f.brku = {0, 1, 2, 4};
  f.brkv = {0, 1.5, 3};
  f.nup = 3 + 3;
  f.nvp = 2 + 2;
  f.cp = Net(f.nup, f.nvp);
  YSrf* s = FreeSurface(f);
  const std::vector<double> ku = ClampedKnots(3, f.brku, 1, {});
  const std::vector<double> kv = ClampedKnots(2, f.brkv, 1, {});
  for (double u : {0.4, 1.0, 3.3}) {
    for (double v : {0.2, 2.9}) {
      // Rows in u, then the column of row points in v.
      std::vector<double> col;
      for (int j = 0; j < f.nvp; ++j) {
        const std::vector<double> row(f.cp.begin() + 3 * j * f.nup,
                                      f.cp.begin() + 3 * (j + 1) * f.nup);
        const V3 q = DeBoorRef(3, ku, row, {}, u);
        col.insert(col.end(), q.begin(), q.end());
      }
      const V3 ref = DeBoorRef(2, kv, col, {}, v);
      const std::vector<double> got = Eval(s->bsrf_p, u, v, 0);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], ref[c], 1e-12);
    }
  }
  const double uv[2] = {2.5, 0.8};
  ExpectSurfaceDerivatives(s->bsrf_p, uv, 3, 1e-4, 1e-6);
}

TEST_F(EvalSurfaceTest, NormalsOfRegularAndPolarPoints) {
  YSrf* sp = Sphere({0, 0, 0}, kBx, kBy, kBz, 2.0);
  double val[9], nrm[3] = {7, 7, 7};
  const double eq[2] = {0.5, 0.3};
  // Order 0: no normal.
  EXPECT_EQ(yvsfN0(sp->bsrf_p, eq, 0, -1, -1, val, nrm), 0);
  EXPECT_EQ(nrm[0], 7);
  ASSERT_EQ(yvsf00(sp->bsrf_p, eq, 1, val, nrm), 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(nrm[i], val[i] / 2.0, 1e-14);
  // At the pole the normal comes from the pole information.
  YPoleInf* pole = static_cast<YSphAtr*>(sp->bsrf_p->attribute_u)->pole_inf_p;
  pole->polev = YB;
  pole->str_polev_par = -kPi / 2;
  pole->end_polev_par = kPi / 2;
  const double top[2] = {1.0, kPi / 2};
  EXPECT_EQ(yvsfN0(sp->bsrf_p, top, 1, -1, -1, val, nrm), 3);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(nrm[i], kBz[i], 1e-15);
  // A plane: Su x Sv normalised.
  YSrf* pl = Plane({0, 0, 0}, {2, 0, 0}, {1, 3, 0});
  const double uv[2] = {1, 1};
  EXPECT_EQ(yvsf00(pl->bsrf_p, uv, 1, val, nrm), 0);
  EXPECT_DOUBLE_EQ(nrm[2], 1.0);
}

}  // namespace
