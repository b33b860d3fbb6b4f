// Power forms of surface patches and curve segments, and the packet table
// of free curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/fixtures/wm_test_support.h"
#include "tests/kernel/spline/spline_reference.h"

namespace {

using Vec = std::vector<double>;

int Tri(int a, int b) { return (a + b) * (a + b + 1) / 2 + b; }

Vec MakeNet(int m, int n, int nsgmu = 1, int nsgmv = 1) {
  Vec net;
  for (int r = 0; r <= n * nsgmv; ++r) {
    for (int s = 0; s <= m * nsgmu; ++s) {
      net.push_back(s + 0.4 * std::sin(0.9 * r + s));
      net.push_back(r - 0.3 * std::cos(0.5 * s * r));
      net.push_back(0.2 * s * r - 0.1 * r * r);
    }
  }
  return net;
}

// The net of patch (iu, iv) of a net with rows of m nsgmu + 1 points.
Vec PatchNet(const Vec& all, int m, int n, int nsgmu, int iu, int iv) {
  Vec net;
  const int row = m * nsgmu + 1;
  for (int r = 0; r <= n; ++r) {
    for (int s = 0; s <= m; ++s) {
      const int p = (n * (iv - 1) + r) * row + m * (iu - 1) + s;
      net.insert(net.end(), all.begin() + 3 * p, all.begin() + 3 * p + 3);
    }
  }
  return net;
}

double MaxAbs(const Vec& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

void ExpectNear3(const double* got, const Vec& want, double rel, const char* what) {
  double big = 1.0;
  for (double w : want) big = std::max(big, std::fabs(w));
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], rel * big) << what << " coord " << c;
}

// ---------------------------------------------------------------------------
// Bicubic power form
// ---------------------------------------------------------------------------

TEST(BicubicPowerForm, PatchesOfANet) {
  const Vec all = MakeNet(3, 3, 3, 2);
  for (int iu = 1; iu <= 3; ++iu) {
    for (int iv = 1; iv <= 2; ++iv) {
      double coef[48];
      ASSERT_EQ(zsPatchEval(all.data(), 3, 2, iu, iv, coef), 0);
      const Vec net = PatchNet(all, 3, 3, 3, iu, iv);
      for (double u : {0.0, 0.3, 1.0}) {
        for (double v : {0.7, 0.2}) {
          double val[30];
          ASSERT_EQ(zsPatchEval2(coef, u, v, 3, val), 0);
          for (int J = 0; J <= 3; ++J) {
            for (int b = 0; b <= J; ++b) {
              ExpectNear3(val + 3 * Tri(J - b, b), splref::BezPatch(net, 3, 3, J - b, b, u, v), 1e-12,
                          "bicubic");
            }
          }
        }
      }
    }
  }
}

TEST(BicubicPowerForm, OrdersOutsideAndBadIndex) {
  const Vec all = MakeNet(3, 3);
  double coef[48];
  ASSERT_EQ(zsPatchEval(all.data(), 1, 1, 1, 1, coef), 0);
  double val[48];
  for (double& x : val) x = 99;
  // Order 4: 15 entries, the last five zero; nothing beyond them.
  ASSERT_EQ(zsPatchEval2(coef, 0.3, 0.7, 4, val), 0);
  for (int e = 10; e < 15; ++e) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(val[3 * e + c], 0.0);
  }
  EXPECT_EQ(val[45], 99);
  // Order 1 writes three entries.
  for (double& x : val) x = 99;
  ASSERT_EQ(zsPatchEval2(coef, 0.3, 0.7, 1, val), 0);
  EXPECT_EQ(val[9], 99);
  // Outside the unit square: status 1 and the extrapolated values.
  ASSERT_EQ(zsPatchEval2(coef, 1.01, 0.5, 0, val), 1);
  ExpectNear3(val, splref::BezPatch(all, 3, 3, 0, 0, 1.01, 0.5), 1e-12, "extrapolated");
  EXPECT_EQ(zsPatchEval2(coef, 0.5, -1e-9, 0, val), 1);
  EXPECT_EQ(zsPatchEval2(coef, std::numeric_limits<double>::quiet_NaN(), 0.5, 0, val), 1);
  for (double& x : val) x = 99;
  EXPECT_EQ(zsPatchEval2(coef, 0.5, 0.5, -1, val), 0);
  EXPECT_EQ(val[0], 99);
  // Patch numbers out of range.
  double untouched[48] = {};
  EXPECT_EQ(zsPatchEval(all.data(), 1, 1, 0, 1, untouched), -1);
  EXPECT_EQ(zsPatchEval(all.data(), 1, 1, 1, 2, untouched), -1);
  EXPECT_EQ(zsPatchEval(all.data(), 1, 1, 2, 1, untouched), -1);
  for (double d : untouched) EXPECT_EQ(d, 0.0);
}

// ---------------------------------------------------------------------------
// Corner power forms of patches of any degree
// ---------------------------------------------------------------------------

TEST(CornerPowerForm, AgreesWithBernsteinFromEveryCorner) {
  struct Deg {
    int mu, mv;
  } degs[] = {{3, 3}, {4, 2}, {1, 5}, {6, 6}, {30, 3}};
  for (const Deg& d : degs) {
    const Vec all = MakeNet(d.mu, d.mv, 2, 2);
    const Vec net = PatchNet(all, d.mu, d.mv, 2, 2, 1);
    const int sz = 3 * (d.mu + 1) * (d.mv + 1);
    Vec c1(sz), c2(sz), c3(sz), c4(sz);
    ASSERT_EQ(zzfs55(all.data(), d.mu, d.mv, 2, 2, 2, 1, c1.data(), c2.data(), c3.data(), c4.data()), 0);
    for (double u : {0.1, 0.5, 0.8, 1.0}) {
      for (double v : {0.0, 0.4, 0.5, 0.9}) {
        for (int n = 0; n <= 3; ++n) {
        double val[30];
        ASSERT_EQ(zvfs55(d.mu, d.mv, c1.data(), c2.data(), c3.data(), c4.data(), u, v, n, val), 0);
        for (int J = 0; J <= n; ++J) {
          for (int b = 0; b <= J; ++b) {
            const Vec want = splref::BezPatch(net, d.mu, d.mv, J - b, b, u, v);
            if (d.mu < 30) {
              ExpectNear3(val + 3 * Tri(J - b, b), want, 1e-11, "corner form");
            } else {
              // Degree 30 in power form keeps about 2^-30 of the net's digits.
              for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(val[3 * Tri(J - b, b) + c], want[c], 1e-7 * MaxAbs(net) * std::pow(30.0, J - b));
              }
            }
          }
        }
        }
      }
    }
  }
}

TEST(CornerPowerForm, MiddleUsesTheFarCornerAndOutsideWarns) {
  const Vec net = MakeNet(4, 3);
  const int sz = 3 * 5 * 4;
  Vec c1(sz), c2(sz), c3(sz), c4(sz);
  ASSERT_EQ(zzfs55(net.data(), 4, 3, 1, 1, 1, 1, c1.data(), c2.data(), c3.data(), c4.data()), 0);
  // At u = 0.5 the (1, 0) corner form is taken; passing the (0, 0) form in
  // every slot evaluates from that corner instead: same Su within rounding.
  double a[9], b[9];
  ASSERT_EQ(zvfs55(4, 3, c1.data(), c2.data(), c3.data(), c4.data(), 0.5, 0.25, 1, a), 0);
  ASSERT_EQ(zvfs55(4, 3, c1.data(), c1.data(), c1.data(), c1.data(), 0.4999999999, 0.25, 1, b), 0);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(a[i], b[i], 1e-8);
  // A wrong block in the slot of corner (1, 0) changes the value: it is the one used.
  ASSERT_EQ(zvfs55(4, 3, c1.data(), c3.data(), c3.data(), c4.data(), 0.5, 0.25, 0, b), 0);
  EXPECT_GT(std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]), 1e-6);
  // Outside the unit square: status 1 with extrapolated values.
  ASSERT_EQ(zvfs55(4, 3, c1.data(), c2.data(), c3.data(), c4.data(), 1.1, -0.2, 0, a), 1);
  ExpectNear3(a, splref::BezPatch(net, 4, 3, 0, 0, 1.1, -0.2), 1e-11, "extrapolated");
  // Orders above the degrees are zero.
  double hi[3 * 21];
  ASSERT_EQ(zvfs55(4, 3, c1.data(), c2.data(), c3.data(), c4.data(), 0.3, 0.6, 5, hi), 0);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(hi[3 * Tri(5, 0) + c], 0.0);
    EXPECT_EQ(hi[3 * Tri(0, 4) + c], 0.0);
  }
}

TEST(CornerPowerForm, DegreeLimits) {
  const Vec net = MakeNet(31, 2);
  Vec c(3 * 32 * 32), d(c), e(c), f(c);
  EXPECT_EQ(zzfs55(net.data(), 31, 2, 1, 1, 1, 1, c.data(), d.data(), e.data(), f.data()), -2);
  EXPECT_EQ(zzfs55(net.data(), 2, 31, 1, 1, 1, 1, c.data(), d.data(), e.data(), f.data()), -2);
  EXPECT_EQ(zzfs55(net.data(), -1, 2, 1, 1, 1, 1, c.data(), d.data(), e.data(), f.data()), -1);
  EXPECT_EQ(zzfs55(net.data(), 2, 2, 1, 1, 2, 1, c.data(), d.data(), e.data(), f.data()), -1);
  EXPECT_EQ(zzfs55(net.data(), 2, 2, 1, 1, 1, 0, c.data(), d.data(), e.data(), f.data()), -1);
  double val[3];
  EXPECT_EQ(zvfs55(3, 31, c.data(), d.data(), e.data(), f.data(), 0.5, 0.5, 0, val), -2);
  EXPECT_EQ(zvfs55(-1, 3, c.data(), d.data(), e.data(), f.data(), 0.5, 0.5, 0, val), -1);
}

// ---------------------------------------------------------------------------
// Curve segments in power form
// ---------------------------------------------------------------------------

Vec MakeCurvePoints(int m, int nsgm) {
  Vec cp;
  for (int i = 0; i <= m * nsgm; ++i) {
    cp.push_back(i + 0.5 * std::sin(1.3 * i));
    cp.push_back(std::cos(0.7 * i) * 2);
    cp.push_back(0.15 * i * i - i);
  }
  return cp;
}

// Derivative k in the local parameter of segment isgm (from 1).
Vec BernCurve(const Vec& cp, int m, int isgm, int k, double u) {
  Vec out(3, 0.0);
  for (int i = 0; i <= m; ++i) {
    const double b = splref::Bern(m, i, k, u);
    for (int c = 0; c < 3; ++c) out[c] += b * cp[3 * (m * (isgm - 1) + i) + c];
  }
  return out;
}

TEST(CurvePowerForm, AgreesWithBernstein) {
  for (int m : {0, 1, 3, 5, 12, 30}) {
    const Vec cp = MakeCurvePoints(m, 3);
    for (int isgm = 1; isgm <= 3; ++isgm) {
      Vec c1(3 * (m + 1)), c2(3 * (m + 1));
      ASSERT_EQ(zzfc55(3, m, cp.data(), isgm, c1.data(), c2.data()), 0);
      for (double u : {0.0, 0.2, 0.5, 0.7, 1.0}) {
        const int n = m < 30 ? m + 1 : 3;
        Vec val(3 * (n + 1));
        ASSERT_EQ(zvfc55(3, m, c1.data(), c2.data(), u, n, val.data()), 0);
        for (int k = 0; k <= n; ++k) {
          const Vec want = BernCurve(cp, m, isgm, k, u);
          if (m < 30) {
            // The power form loses digits with the degree (about 2^m at each end).
            ExpectNear3(val.data() + 3 * k, want, 1e-14 * std::pow(4.0, m), "segment");
          } else {
            for (int c = 0; c < 3; ++c) {
              EXPECT_NEAR(val[3 * k + c], want[c], 1e-7 * MaxAbs(cp) * std::pow(30.0, k));
            }
          }
        }
        // Orders above the degree are zero.
        if (m < 30) ExpectNear3(val.data() + 3 * (m + 1), {0, 0, 0}, 0.0, "above degree");
      }
    }
  }
}

// The written-out cubic road of orders 0 and 1 gives what the Bernstein
// sums give, on both halves and outside 0..1.
TEST(CurvePowerForm, CubicPointAndFirstDerivative) {
  const Vec cp = MakeCurvePoints(3, 3);
  for (int isgm = 1; isgm <= 3; ++isgm) {
    Vec c1(12), c2(12);
    ASSERT_EQ(zzfc55(3, 3, cp.data(), isgm, c1.data(), c2.data()), 0);
    for (double u : {0.0, 0.3, 0.5, 0.8, 1.0, -0.2, 1.3}) {
      for (int n : {0, 1}) {
        double val[6] = {7, 7, 7, 7, 7, 7};
        ASSERT_EQ(zvfc55(3, 3, c1.data(), c2.data(), u, n, val), u < 0.0 || u > 1.0 ? 1 : 0);
        for (int k = 0; k <= n; ++k) {
          ExpectNear3(val + 3 * k, BernCurve(cp, 3, isgm, k, u), 1e-12, "cubic");
        }
        // Nothing written beyond the asked order.
        if (n == 0) {
          EXPECT_EQ(val[3], 7.0);
        }
      }
    }
  }
}

TEST(CurvePowerForm, EndsOutsideAndLimits) {
  const Vec cp = MakeCurvePoints(4, 1);
  Vec c1(15), c2(15);
  ASSERT_EQ(zzfc55(3, 4, cp.data(), 1, c1.data(), c2.data()), 0);
  // coef1[0] is the start point, coef2[0] the end point.
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(c1[c], cp[c]);
    EXPECT_EQ(c2[c], cp[12 + c]);
  }
  // At u = 0.5 the end form is used; the start form gives the same derivative.
  double a[6], b[6];
  ASSERT_EQ(zvfc55(3, 4, c1.data(), c2.data(), 0.5, 1, a), 0);
  ASSERT_EQ(zvfc55(3, 4, c1.data(), c1.data(), 0.5 - 1e-12, 1, b), 0);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(a[i], b[i], 1e-9);
  ASSERT_EQ(zvfc55(3, 4, c1.data(), c2.data(), 1.2, 1, a), 1);
  ExpectNear3(a, BernCurve(cp, 4, 1, 0, 1.2), 1e-12, "extrapolated");
  // Dimension 2 sums x and y only.
  ASSERT_EQ(zzfc55(2, 4, cp.data(), 1, c1.data(), c2.data()), 0);
  for (int h = 0; h <= 4; ++h) {
    EXPECT_EQ(c1[3 * h + 2], 0.0);
    EXPECT_EQ(c2[3 * h + 2], 0.0);
  }
  EXPECT_EQ(zzfc55(1, 4, cp.data(), 1, c1.data(), c2.data()), -1);
  EXPECT_EQ(zzfc55(3, -1, cp.data(), 1, c1.data(), c2.data()), -1);
  EXPECT_EQ(zzfc55(3, 31, cp.data(), 1, c1.data(), c2.data()), -2);
  EXPECT_EQ(zzfc55(3, 4, cp.data(), 0, c1.data(), c2.data()), -1);
  EXPECT_EQ(zvfc55(3, 31, c1.data(), c2.data(), 0.5, 1, a), -2);
}

// ---------------------------------------------------------------------------
// The packet table of a free curve
// ---------------------------------------------------------------------------

class CurvePacketTest : public wmtest::WmTest {
 protected:
  // A non-rational Bezier-segmented free curve of degree m over the breaks.
  YCrv* MakeCurve(int m, const Vec& brk, int form = YOPEN) {
    const int nsgm = static_cast<int>(brk.size()) - 1;
    const int ncp = m * nsgm + 1;
    YCrv* crv = WmPAlcFcvC(nullptr, 1, YBSPLARY, 3, m, ncp, nsgm, YNRAT, YNO, form, m);
    EXPECT_NE(crv, nullptr);
    crv->bcrv_p->dim = 3;
    YBsplAry* ary = crv->bcrv_p->crv_exp_p->bspl_ary_p;
    for (int i = 0; i <= nsgm; ++i) ary->brk_p[i] = brk[i];
    const Vec cp = MakeCurvePoints(m, nsgm);
    for (int i = 0; i < 3 * ncp; ++i) ary->bspl_cp_p[i] = cp[i];
    return crv;
  }
  // The same evaluation without the table.
  static Vec Direct(const YCrv* crv, double t, int n, int rl) {
    const YCrvExp* e = crv->bcrv_p->crv_exp_p;
    Vec v(3 * (n + 1));
    EXPECT_EQ(zvfc00(3, e->m, e->nsgm, e->bspl_ary_p->bspl_cp_p, e->bspl_ary_p->brk_p,
                     e->form == YPERIODIC ? 1 : 0, n, t, rl == 1 ? 1 : -1, v.data()),
              0);
    return v;
  }
  static std::vector<int> Order(const YvfcPktTbl* tbl) {
    std::vector<int> segs;
    for (int i = 0; i < tbl->maxsgm; ++i) segs.push_back((tbl->packets + i)->seg);
    return segs;
  }
};

TEST_F(CurvePacketTest, LeastRecentlyUsedOrder) {
  YCrv* crv = MakeCurve(4, {0, 1, 2, 3});
  YvfcPktTbl* tbl = nullptr;
  ASSERT_EQ(yvfcD0(3, 4, 2, &tbl), 0);
  EXPECT_EQ(Order(tbl), (std::vector<int>{-1, -1}));
  double* blocks[2] = {tbl->packets[0].coef_p, (tbl->packets + 1)->coef_p};
  Vec val(15);
  // Segments 1, 2, 1, 3.
  ASSERT_EQ(yvfcD1(crv->bcrv_p, tbl, 0.5, 2, 1, val.data()), 0);
  EXPECT_EQ(Order(tbl), (std::vector<int>{1, -1}));
  EXPECT_EQ(tbl->packets[0].coef_p, blocks[1]);  // the last packet was refilled
  ASSERT_EQ(yvfcD1(crv->bcrv_p, tbl, 1.5, 2, 1, val.data()), 0);
  EXPECT_EQ(Order(tbl), (std::vector<int>{2, 1}));
  ASSERT_EQ(yvfcD1(crv->bcrv_p, tbl, 0.25, 2, 1, val.data()), 0);
  EXPECT_EQ(Order(tbl), (std::vector<int>{1, 2}));
  ASSERT_EQ(yvfcD1(crv->bcrv_p, tbl, 2.5, 2, 1, val.data()), 0);
  EXPECT_EQ(Order(tbl), (std::vector<int>{3, 1}));  // segment 2's packet recycled
  const Vec want = Direct(crv, 2.5, 2, 1);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(val[i], want[i], 1e-10 * (1 + std::fabs(want[i])));
  ASSERT_EQ(yvfcD2(tbl), 0);
  ASSERT_EQ(WmFreeCvC(crv), 0);
  ExpectNothingLeft();
}

TEST_F(CurvePacketTest, ValuesSidesWrapAndShortSegments) {
  YCrv* crv = MakeCurve(5, {0.0, 0.6, 1.0, 1.0 + 1e-11, 2.5});
  YvfcPktTbl* tbl = nullptr;
  ASSERT_EQ(yvfcD0(3, 5, 3, &tbl), 0);
  for (double t : {-0.3, 0.0, 0.3, 0.6, 0.8, 1.0, 1.0 + 5e-12, 1.7, 2.5, 2.9}) {
    for (int rl : {1, -1, 2}) {
      Vec val(21);
      ASSERT_EQ(yvfcD1(crv->bcrv_p, tbl, t, 6, rl, val.data()), 0);
      const Vec want = Direct(crv, t, 6, rl);
      for (int i = 0; i < 21; ++i) {
        EXPECT_NEAR(val[i], want[i], 1e-9 * (1 + std::fabs(want[i]))) << "t=" << t << " rl=" << rl << " i=" << i;
      }
    }
  }
  ASSERT_EQ(yvfcD2(tbl), 0);
  WmFreeCvC(crv);

  // A periodic curve: parameters beyond the ends are wrapped.
  crv = MakeCurve(3, {0, 1, 2, 3, 4}, YPERIODIC);
  ASSERT_EQ(yvfcD0(3, 3, 4, &tbl), 0);
  Vec a(6), b(6);
  ASSERT_EQ(yvfcD1(crv->bcrv_p, tbl, 5.0, 1, -1, a.data()), 0);
  ASSERT_EQ(yvfcD1(crv->bcrv_p, tbl, 1.0, 1, -1, b.data()), 0);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(a[i], b[i], 1e-12);
  ASSERT_EQ(yvfcD1(crv->bcrv_p, tbl, -1.0, 1, 1, a.data()), 0);
  ASSERT_EQ(yvfcD1(crv->bcrv_p, tbl, 3.0, 1, 1, b.data()), 0);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(a[i], b[i], 1e-12);
  ASSERT_EQ(yvfcD2(tbl), 0);
  WmFreeCvC(crv);
  ExpectNothingLeft();
}

TEST_F(CurvePacketTest, RefusesWhatItCannotServe) {
  YCrv* crv = MakeCurve(3, {0, 1, 2});
  YvfcPktTbl* tbl = nullptr;
  EXPECT_EQ(yvfcD0(3, 3, 0, &tbl), -1);
  EXPECT_EQ(yvfcD0(3, 31, 2, &tbl), -1);
  EXPECT_EQ(tbl, nullptr);
  ASSERT_EQ(yvfcD0(3, 3, 2, &tbl), 0);
  Vec val(6);
  // Not Bezier-segmented.
  crv->bcrv_p->crv_exp_p->unimlt = 1;
  EXPECT_EQ(yvfcD1(crv->bcrv_p, tbl, 0.5, 1, 1, val.data()), -30);
  crv->bcrv_p->crv_exp_p->unimlt = 3;
  // A dimension the coefficient filler refuses: the packet does not keep the segment.
  crv->bcrv_p->dim = 4;
  EXPECT_EQ(yvfcD1(crv->bcrv_p, tbl, 0.5, 1, 1, val.data()), -30);
  EXPECT_EQ(Order(tbl), (std::vector<int>{-1, -1}));
  crv->bcrv_p->dim = 3;
  EXPECT_EQ(yvfcD1(crv->bcrv_p, tbl, 0.5, 1, 1, val.data()), 0);
  ASSERT_EQ(yvfcD2(tbl), 0);
  // A table made for a lower degree has no room for this curve's coefficients.
  ASSERT_EQ(yvfcD0(3, 2, 2, &tbl), 0);
  EXPECT_EQ(tbl->maxdeg, 2);
  EXPECT_EQ(yvfcD1(crv->bcrv_p, tbl, 0.5, 1, 1, val.data()), -30);
  EXPECT_EQ(Order(tbl), (std::vector<int>{-1, -1}));
  ASSERT_EQ(yvfcD2(tbl), 0);
  EXPECT_EQ(yvfcD2(nullptr), 0);
  WmFreeCvC(crv);
  ExpectNothingLeft();
}

TEST_F(CurvePacketTest, PlaneTableHoldsThreeCoordinateRows) {
  // A table made for dimension 2 still has room for the rows of 3 doubles.
  YCrv* crv = MakeCurve(6, {0, 1});
  crv->bcrv_p->dim = 2;
  YvfcPktTbl* tbl = nullptr;
  ASSERT_EQ(yvfcD0(2, 6, 1, &tbl), 0);
  Vec val(9);
  ASSERT_EQ(yvfcD1(crv->bcrv_p, tbl, 0.3, 2, 1, val.data()), 0);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(val[3 * r + 2], 0.0);
  ASSERT_EQ(yvfcD2(tbl), 0);
  WmFreeCvC(crv);
  ExpectNothingLeft();
}

}  // namespace

TEST(BezierCurveEvaluation, PeriodicCurveWithoutAPeriodIsRefused) {
  // One cubic segment whose break points span nothing: folding a parameter
  // into a period of 0 is impossible, so the evaluation fails.
  const Vec cp = MakeCurvePoints(3, 1);
  const double brk[2] = {2.0, 2.0};
  double val[6];
  EXPECT_EQ(zvfc00(3, 3, 1, cp.data(), brk, 1, 1, 3.0, 1, val), -1);
  EXPECT_EQ(zvfc00(3, 3, 1, cp.data(), brk, 1, 0, 2.0, -1, val), -1);
  const double good[2] = {0.0, 1.0};
  EXPECT_EQ(zvfc00(3, 3, 1, cp.data(), good, 1, 0, std::nan(""), 1, val), -1);
  // A periodic curve with a real period still folds.
  ASSERT_EQ(zvfc00(3, 3, 1, cp.data(), good, 1, 0, 1.25, 1, val), 0);
  ExpectNear3(val, BernCurve(cp, 3, 1, 0, 0.25), 1e-12, "folded");
}
