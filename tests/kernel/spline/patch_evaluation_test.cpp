// Surface patch evaluation against tensor-product Cox-de Boor and
// Bernstein references, finite differences, and the agreement of every
// route for a bicubic patch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/fixtures/wm_test_support.h"
#include "tests/kernel/spline/spline_reference.h"

namespace {

using Vec = std::vector<double>;

int Tri(int a, int b) { return (a + b) * (a + b + 1) / 2 + b; }
int TriCount(int n) { return (n + 1) * (n + 2) / 2; }

void ExpectEntry(const Vec& val, int dim, int a, int b, const Vec& want, double rel, const char* what) {
  double big = 1.0;
  for (double w : want) big = std::max(big, std::fabs(w));
  for (std::size_t c = 0; c < want.size(); ++c) {
    EXPECT_NEAR(val[Tri(a, b) * dim + c], want[c], rel * big)
        << what << " entry (" << a << "," << b << ") coord " << c;
  }
}

// A B-spline surface: control net of nvp rows of nup points (u fastest).
struct Surface {
  int dim = 3;
  int mu = 3, mv = 2;
  int rat = YNRAT, homo = YNO;
  Vec knotu, knotv;
  Vec cp;
  int nup() const { return static_cast<int>(knotu.size()) - mu - 1; }
  int nvp() const { return static_cast<int>(knotv.size()) - mv - 1; }
};

Surface MakeSurface() {
  Surface s;
  s.mu = 3;
  s.mv = 2;
  s.knotu = {0, 0, 0, 0, 0.8, 1.5, 1.5, 2.6, 2.6, 2.6, 2.6};  // 7 points, double knot at 1.5
  s.knotv = {1, 1, 1, 2, 2.5, 4, 4, 4};                        // 5 rows
  for (int j = 0; j < s.nvp(); ++j) {
    for (int i = 0; i < s.nup(); ++i) {
      s.cp.push_back(i + 0.2 * j * j);
      s.cp.push_back(j * 1.3 + 0.1 * i);
      s.cp.push_back(std::sin(i + 2.0 * j));
    }
  }
  return s;
}

// Knot index of the span of t (right side), found in the knot vector.
int SpanOf(const Vec& knot, int m, double t) {
  const int n = static_cast<int>(knot.size()) - m - 1;
  for (int k = m + 1; k <= n; ++k) {
    if (knot[k - 1] <= t && t < knot[k] && knot[k] > knot[k - 1]) return k;
  }
  return n;
}

// Derivative (a, b) of the tensor surface of points of dim doubles.
Vec Tensor(const Surface& s, const Vec& cp, int dim, int ku, int kv, int a, int b, double u, double v) {
  Vec out(dim, 0.0);
  for (int j = kv - 1 - s.mv; j <= kv - 1; ++j) {
    const double nv = splref::Basis(s.knotv, kv, j, s.mv, b, v);
    for (int i = ku - 1 - s.mu; i <= ku - 1; ++i) {
      const double f = splref::Basis(s.knotu, ku, i, s.mu, a, u) * nv;
      for (int c = 0; c < dim; ++c) out[c] += f * cp[(j * s.nup() + i) * dim + c];
    }
  }
  return out;
}

int DeBoorPatch(const Surface& s, double u, double v, int nder, int homo_out, Vec* val) {
  const int ku = SpanOf(s.knotu, s.mu, u);
  const int kv = SpanOf(s.knotv, s.mv, v);
  val->assign(TriCount(nder) * s.dim, -777.0);
  Vec work(zsPatchWorkSize(s.dim, s.mu, s.mv, nder), -555.0);
  return zsDeBoorPatch(s.dim, s.mu, s.mv, s.nup(), s.nvp(), s.rat, s.homo, s.cp.data(),
                       s.knotu.data(), s.knotv.data(), u, v, nder, ku, kv, homo_out, val->data(),
                       work.data());
}

TEST(DeBoorPatch, AgreesWithTensorCoxDeBoor) {
  const Surface s = MakeSurface();
  for (double u : {0.0, 0.3, 0.8, 1.2, 1.5, 2.0, 2.59}) {
    for (double v : {1.0, 1.4, 2.2, 3.0, 3.99}) {
      const int nder = 4;
      Vec val;
      ASSERT_EQ(DeBoorPatch(s, u, v, nder, YNO, &val), 0);
      const int ku = SpanOf(s.knotu, s.mu, u);
      const int kv = SpanOf(s.knotv, s.mv, v);
      for (int J = 0; J <= nder; ++J) {
        for (int b = 0; b <= J; ++b) {
          ExpectEntry(val, 3, J - b, b, Tensor(s, s.cp, 3, ku, kv, J - b, b, u, v), 1e-11, "tensor");
        }
      }
      // Order 4 in u alone and order 3 in v alone exceed the degrees.
      ExpectEntry(val, 3, 4, 0, {0, 0, 0}, 0.0, "u-order 4");
      ExpectEntry(val, 3, 0, 3, {0, 0, 0}, 0.0, "v-order 3");
    }
  }
}

TEST(DeBoorPatch, RationalBothWeightFormsAndFiniteDifferences) {
  Surface s = MakeSurface();
  s.dim = 4;
  s.rat = YRAT;
  Vec cart;
  for (int p = 0; p < s.nup() * s.nvp(); ++p) {
    for (int c = 0; c < 3; ++c) cart.push_back(MakeSurface().cp[3 * p + c]);
    cart.push_back(0.6 + 0.5 * std::fabs(std::sin(1.7 * p)));
  }
  Vec homog(cart.size());
  zbbs92(0, 4, s.nup() * s.nvp(), cart.data(), homog.data());
  Surface sh = s;
  s.cp = cart;
  sh.cp = homog;
  sh.homo = YYES;
  for (double u : {0.4, 1.1, 2.2}) {
    for (double v : {1.3, 2.3, 3.5}) {
      const int ku = SpanOf(s.knotu, s.mu, u);
      const int kv = SpanOf(s.knotv, s.mv, v);
      auto point = [&](double uu, double vv) {
        const Vec h = Tensor(s, homog, 4, ku, kv, 0, 0, uu, vv);
        return Vec{h[0] / h[3], h[1] / h[3], h[2] / h[3]};
      };
      Vec a, b, hom;
      ASSERT_EQ(DeBoorPatch(s, u, v, 2, YNO, &a), 0);
      ASSERT_EQ(DeBoorPatch(sh, u, v, 2, YNO, &b), 0);
      ASSERT_EQ(DeBoorPatch(s, u, v, 3, YYES, &hom), 0);
      for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-10 * (1 + std::fabs(a[i])));
      ExpectEntry(a, 4, 0, 0, point(u, v), 1e-13, "point");
      const double h = 1e-3;
      auto du = [&](double vv) {
        return splref::CentralDiff([&](double x) { return point(x, vv); }, u, h, 1);
      };
      ExpectEntry(a, 4, 1, 0, du(v), 1e-8, "Su");
      ExpectEntry(a, 4, 0, 1, splref::CentralDiff([&](double y) { return point(u, y); }, v, h, 1), 1e-8, "Sv");
      ExpectEntry(a, 4, 2, 0, splref::CentralDiff([&](double x) { return point(x, v); }, u, h, 2), 1e-6, "Suu");
      ExpectEntry(a, 4, 0, 2, splref::CentralDiff([&](double y) { return point(u, y); }, v, h, 2), 1e-6, "Svv");
      ExpectEntry(a, 4, 1, 1, splref::CentralDiff(du, v, h, 1), 1e-6, "Suv");
      // Homogeneous entries are the tensor surface of the premultiplied points.
      for (int J = 0; J <= 3; ++J) {
        for (int bb = 0; bb <= J; ++bb) {
          ExpectEntry(hom, 4, J - bb, bb, Tensor(s, homog, 4, ku, kv, J - bb, bb, u, v), 1e-11, "homogeneous");
        }
      }
    }
  }
}

TEST(DeBoorPatch, ZeroWeightAndDegenerateSpan) {
  // One bilinear rational patch whose weights 1, -1, -1, 1 vanish at the centre.
  Surface s;
  s.dim = 4;
  s.mu = s.mv = 1;
  s.rat = YRAT;
  s.knotu = {0, 0, 1, 1};
  s.knotv = {0, 0, 1, 1};
  s.cp = {0, 0, 0, 1, 1, 0, 0, -1, 0, 1, 0, -1, 1, 1, 1, 1};
  Vec val;
  EXPECT_EQ(DeBoorPatch(s, 0.5, 0.5, 1, YNO, &val), -3);
  EXPECT_EQ(DeBoorPatch(s, 0.5, 0.5, 1, YYES, &val), 0);
  EXPECT_NEAR(val[3], 0.0, 1e-15);
  EXPECT_EQ(DeBoorPatch(s, 0.25, 0.25, 1, YNO, &val), 0);  // w = (1 - 2u)(1 - 2v)
  // A u span of zero length.
  const Surface t = MakeSurface();
  Vec work(zsPatchWorkSize(3, 3, 2, 1));
  Vec out(9);
  EXPECT_EQ(zsDeBoorPatch(3, 3, 2, t.nup(), t.nvp(), YNRAT, YNO, t.cp.data(), t.knotu.data(),
                          t.knotv.data(), 1.5, 2.0, 1, 6, 4, YNO, out.data(), work.data()),
            -2);
}

// ---------------------------------------------------------------------------
// Bezier-segmented surfaces and single Bezier patches
// ---------------------------------------------------------------------------

// A Bezier-segmented surface of nsgmu x nsgmv patches of degrees mu, mv.
struct BezSurface {
  int mu, mv, nsgmu, nsgmv;
  Vec brku, brkv, cp;
  int nup() const { return mu * nsgmu + 1; }
  int nvp() const { return mv * nsgmv + 1; }
  // The net of patch (iu, iv), from 1, as rows of mu + 1 points.
  Vec Net(int iu, int iv) const {
    Vec net;
    for (int r = 0; r <= mv; ++r) {
      for (int sidx = 0; sidx <= mu; ++sidx) {
        const int p = (mv * (iv - 1) + r) * nup() + mu * (iu - 1) + sidx;
        net.insert(net.end(), cp.begin() + 3 * p, cp.begin() + 3 * p + 3);
      }
    }
    return net;
  }
};

BezSurface MakeBezSurface(int mu, int mv, Vec brku, Vec brkv) {
  BezSurface b{mu, mv, static_cast<int>(brku.size()) - 1, static_cast<int>(brkv.size()) - 1,
               brku, brkv, {}};
  for (int j = 0; j < b.nvp(); ++j) {
    for (int i = 0; i < b.nup(); ++i) {
      b.cp.push_back(i * 0.7 + 0.05 * j);
      b.cp.push_back(j * 0.9 - 0.03 * i * j);
      b.cp.push_back(std::cos(0.8 * i) * std::sin(0.6 * j + 0.3));
    }
  }
  return b;
}

// Derivative (a, b) in the surface's parameters of patch (iu, iv) at (u, v).
Vec BezRef(const BezSurface& s, int iu, int iv, int a, int b, double u, double v) {
  const double du = s.brku[iu] - s.brku[iu - 1];
  const double dv = s.brkv[iv] - s.brkv[iv - 1];
  Vec r = splref::BezPatch(s.Net(iu, iv), s.mu, s.mv, a, b, (u - s.brku[iu - 1]) / du,
                           (v - s.brkv[iv - 1]) / dv);
  for (double& x : r) x /= std::pow(du, a) * std::pow(dv, b);
  return r;
}

int BezSpan(const BezSurface& s, double u, double v, int nder, int iu, int iv, Vec* val) {
  val->assign(TriCount(nder) * 3, -777.0);
  Vec work(zsPatchWorkSize(3, s.mu, s.mv, nder));
  return zsBezPatchSpan(3, s.mu, s.mv, s.nsgmu, s.nsgmv, YNRAT, YNO, s.cp.data(), s.brku.data(),
                        s.brkv.data(), u, v, nder, iu, iv, YNO, val->data(), work.data());
}

TEST(BezierPatchSpan, AgreesWithBernstein) {
  const BezSurface s = MakeBezSurface(3, 4, {0, 0.5, 2.0}, {1, 1.25, 2, 3});
  for (int iu = 1; iu <= 2; ++iu) {
    for (int iv = 1; iv <= 3; ++iv) {
      for (double fu : {0.0, 0.3, 0.5, 0.9}) {
        for (double fv : {0.1, 0.5, 1.0}) {
          const double u = s.brku[iu - 1] + fu * (s.brku[iu] - s.brku[iu - 1]);
          const double v = s.brkv[iv - 1] + fv * (s.brkv[iv] - s.brkv[iv - 1]);
          Vec val;
          ASSERT_EQ(BezSpan(s, u, v, 3, iu, iv, &val), 0);
          for (int J = 0; J <= 3; ++J) {
            for (int b = 0; b <= J; ++b) {
              ExpectEntry(val, 3, J - b, b, BezRef(s, iu, iv, J - b, b, u, v), 1e-11, "Bezier span");
            }
          }
        }
      }
    }
  }
}

TEST(BezierPatchSpan, DegenerateSegments) {
  BezSurface s = MakeBezSurface(3, 3, {0, 1, 2}, {0, 1, 1, 2});
  Vec val;
  EXPECT_EQ(BezSpan(s, 0.5, 1.0, 1, 1, 2, &val), -2);  // v segment of zero length
  EXPECT_EQ(BezSpan(s, 0.5, 1.5, 1, 1, 3, &val), 0);
  s.brku = {0, 0, 2};
  EXPECT_EQ(BezSpan(s, 0.0, 1.5, 1, 1, 3, &val), -2);  // u segment of zero length
}

int BezPatchVal(int m, int n, const Vec& net, double u, double v, int nder, Vec* val) {
  val->assign(TriCount(nder) * 3, -777.0);
  const double uv[2] = {u, v};
  return zsBezPatchVal(m, n, net.data(), uv, nder, val->data());
}

Vec MakeNet(int m, int n) {
  Vec net;
  for (int r = 0; r <= n; ++r) {
    for (int s = 0; s <= m; ++s) {
      net.push_back(s + 0.3 * std::sin(1.1 * r + s));
      net.push_back(r + 0.2 * std::cos(0.7 * s * r));
      net.push_back(0.1 * (s - r) * (s + r) + 0.05 * s);
    }
  }
  return net;
}

TEST(BezierPatch, AgreesWithBernstein) {
  struct Deg {
    int m, n;
  } degs[] = {{3, 3}, {2, 5}, {5, 1}, {1, 1}, {0, 2}, {7, 4}};
  for (const Deg& d : degs) {
    const Vec net = MakeNet(d.m, d.n);
    for (double u : {0.0, 0.25, 0.5, 0.75, 1.0, 1.2, -0.1}) {
      for (double v : {0.0, 0.3, 0.5, 0.75, 1.0}) {
        const int nder = 4;
        Vec val;
        ASSERT_EQ(BezPatchVal(d.m, d.n, net, u, v, nder, &val), 0);
        for (int J = 0; J <= nder; ++J) {
          for (int b = 0; b <= J; ++b) {
            ExpectEntry(val, 3, J - b, b, splref::BezPatch(net, d.m, d.n, J - b, b, u, v), 1e-11,
                        "Bezier patch");
          }
        }
      }
    }
  }
  // Bicubic, order 4: u-order 4 vanishes, u-order 3 with v-order 1 does not.
  Vec val;
  ASSERT_EQ(BezPatchVal(3, 3, MakeNet(3, 3), 0.3, 0.6, 4, &val), 0);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(val[3 * Tri(4, 0) + c], 0.0);
  double mixed = 0;
  for (int c = 0; c < 3; ++c) mixed += std::fabs(val[3 * Tri(3, 1) + c]);
  EXPECT_GT(mixed, 1e-6);
  EXPECT_EQ(BezPatchVal(-1, 3, MakeNet(3, 3), 0.3, 0.6, 1, &val), -1);
}

class BezierPatchWork : public wmtest::WmTest {};

TEST_F(BezierPatchWork, HighDegreesUseWorkAreasAndReleaseThem) {
  for (int m : {29, 30, 31}) {
    const int n = 2;
    const Vec net = MakeNet(m, n);
    Vec val;
    ASSERT_EQ(BezPatchVal(m, n, net, 0.4, 0.7, 2, &val), 0);
    for (int J = 0; J <= 2; ++J) {
      for (int b = 0; b <= J; ++b) {
        ExpectEntry(val, 3, J - b, b, splref::BezPatch(net, m, n, J - b, b, 0.4, 0.7), 1e-9, "high degree");
      }
    }
    // The same degree across the rows.
    const Vec net2 = MakeNet(n, m);
    ASSERT_EQ(BezPatchVal(n, m, net2, 0.6, 0.2, 1, &val), 0);
    ExpectEntry(val, 3, 0, 1, splref::BezPatch(net2, n, m, 0, 1, 0.6, 0.2), 1e-9, "high degree v");
  }
  ExpectNothingLeft();
}

// ---------------------------------------------------------------------------
// One bicubic patch by every route
// ---------------------------------------------------------------------------

TEST(BicubicRoutes, SamePointAndDerivativesEverywhere) {
  // Patch (2, 1) of a 3 x 2 bicubic Bezier-segmented surface.
  const BezSurface s = MakeBezSurface(3, 3, {0, 1, 1.5, 3}, {2, 2.8, 4});
  const int iu = 2, iv = 1;
  const double du = s.brku[iu] - s.brku[iu - 1];
  const double dv = s.brkv[iv] - s.brkv[iv - 1];
  const Vec net = s.Net(iu, iv);

  // The same patch as a general B-spline surface with its own clamped knots.
  Surface g;
  g.mu = g.mv = 3;
  g.knotu = {1, 1, 1, 1, 1.5, 1.5, 1.5, 1.5};
  g.knotv = {2, 2, 2, 2, 2.8, 2.8, 2.8, 2.8};
  g.cp = net;

  // The power forms of the patch.
  double pcoef[48];
  ASSERT_EQ(zsPatchEval(s.cp.data(), s.nsgmu, s.nsgmv, iu, iv, pcoef), 0);
  Vec c1(48), c2(48), c3(48), c4(48);
  ASSERT_EQ(zzfs55(s.cp.data(), 3, 3, s.nsgmu, s.nsgmv, iu, iv, c1.data(), c2.data(), c3.data(), c4.data()), 0);

  for (double fu : {0.3, 0.5, 0.25, 0.9}) {
    for (double fv : {0.7, 0.5, 0.75, 0.05}) {
      const double u = s.brku[iu - 1] + fu * du;
      const double v = s.brkv[iv - 1] + fv * dv;
      const int nder = 3;
      Vec span, bez, deboor, pe(30), fs(30);
      ASSERT_EQ(BezSpan(s, u, v, nder, iu, iv, &span), 0);
      ASSERT_EQ(BezPatchVal(3, 3, net, fu, fv, nder, &bez), 0);
      ASSERT_EQ(DeBoorPatch(g, u, v, nder, YNO, &deboor), 0);
      EXPECT_EQ(zsPatchEval2(pcoef, fu, fv, nder, pe.data()), 0);
      EXPECT_EQ(zvfs55(3, 3, c1.data(), c2.data(), c3.data(), c4.data(), fu, fv, nder, fs.data()), 0);
      for (int J = 0; J <= nder; ++J) {
        for (int b = 0; b <= J; ++b) {
          const int a = J - b;
          const Vec want = BezRef(s, iu, iv, a, b, u, v);
          // The local routes give derivatives in the patch's own parameters.
          const double scale = std::pow(du, a) * std::pow(dv, b);
          Vec bz(3), p2(3), f5(3);
          for (int c = 0; c < 3; ++c) {
            bz[c] = bez[3 * Tri(a, b) + c] / scale;
            p2[c] = pe[3 * Tri(a, b) + c] / scale;
            f5[c] = fs[3 * Tri(a, b) + c] / scale;
          }
          ExpectEntry(span, 3, a, b, want, 1e-11, "zsBezPatchSpan");
          ExpectEntry(deboor, 3, a, b, want, 1e-11, "zsDeBoorPatch");
          ExpectEntry(bz, 3, 0, 0, want, 1e-11, "zsBezPatchVal");
          ExpectEntry(p2, 3, 0, 0, want, 1e-11, "zsPatchEval2");
          ExpectEntry(f5, 3, 0, 0, want, 1e-11, "zvfs55");
        }
      }
    }
  }
}

}  // namespace
