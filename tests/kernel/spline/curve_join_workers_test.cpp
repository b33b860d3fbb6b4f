// Workers of the curve join: the concatenation keeps every point of both
// curves whatever their weight forms, the reparametrisation continues the
// first curve's parameter at the same speed without changing the second
// curve's shape, and the parameter classes of the range ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using ctest::V3;
using Vec = std::vector<double>;

const double kTol[2] = {0.01, 0.0002617};

enum Kind { kPlain, kWeighted, kHomogeneous };

class JoinWorkerTest : public ctest::ConstructTest {
 protected:
  // A cubic of nsgm Bezier segments over brk; the points of 3 doubles and
  // one weight each (ignored for kPlain).
  YCrv* Cubic(Kind kind, const Vec& brk, const Vec& cp, const Vec& w) {
    const int nsgm = static_cast<int>(brk.size()) - 1;
    const int ncp = 3 * nsgm + 1;
    YCrv* c = nullptr;
    if (kind == kPlain) {
      EXPECT_EQ(ygfc00(3, 3, nsgm, cp.data(), brk.data(), 0, kTol, &c), 0);
    } else {
      std::vector<std::int32_t> mlt(nsgm + 1, 3);
      mlt.front() = mlt.back() = 4;
      if (kind == kWeighted) {
        EXPECT_EQ(ygfc02(3, 3, nsgm, brk.data(), mlt.data(), ncp, cp.data(), w.data(), 0, kTol, &c),
                  0);
      } else {
        Vec h;
        for (int i = 0; i < ncp; ++i) {
          h.insert(h.end(), {cp[3 * i] * w[i], cp[3 * i + 1] * w[i], cp[3 * i + 2] * w[i], w[i]});
        }
        EXPECT_EQ(ygfc03(3, 3, nsgm, brk.data(), mlt.data(), ncp, h.data(), 0, kTol, &c), 0);
      }
    }
    return Keep(c);
  }
};

// Control points of two polygons meeting at (3, 1, 0): A with 2 segments,
// B with 3.
Vec PolyA() { return {0, 0, 0, 0.5, 1, 0.2, 1, 1.5, -0.3, 1.6, 0.9, 0, 2, 0.2, 0.4, 2.5, 0.4, 0.1, 3, 1, 0}; }
Vec PolyB() {
  return {3, 1, 0,     3.6, 1.8, 0.3, 4.2, 1.1, -0.2, 4.9, 0.6, 0, 5.3, 1.9, 0.5,
          5.9, 2.4, 0, 6.5, 1.5, 0.2, 7.1, 0.8, 0.6, 7.4, 1.2, 0, 8, 2, 0};
}

void ExpectKeeps(const YCrv* part, const YCrv* whole, double shift) {
  const YCrvExp* e = part->bcrv_p->crv_exp_p;
  const double s = e->bspl_ary_p->brk_p[0], t = e->bspl_ary_p->brk_p[e->nsgm];
  for (int i = 0; i <= 60; ++i) {
    const double u = s + (t - s) * i / 60;
    ctest::ExpectNearV(ctest::At(whole, u + shift), ctest::At(part, u), 1e-12, "point");
  }
}

TEST_F(JoinWorkerTest, TwoPlainBezierCubicsJoinIntoOne) {
  YCrv* a = Cubic(kPlain, {0, 1, 2}, PolyA(), {});
  YCrv* b = Cubic(kPlain, {5, 6, 7.5, 8}, PolyB(), {});
  YCrv* r = reinterpret_cast<YCrv*>(this);
  ASSERT_EQ(yjcvJ1(a, b, YOPEN, kTol, &r), 0);
  Keep(r);
  const YCrvExp* e = r->bcrv_p->crv_exp_p;
  EXPECT_EQ(e->ncp, 16);
  EXPECT_EQ(e->nsgm, 5);
  EXPECT_EQ(e->unimlt, 3);
  EXPECT_EQ(e->rat, YNRAT);
  EXPECT_EQ(r->ltyp, YFREE);
  EXPECT_EQ(r->prm_range_p->range_flag, YALL);
  const Vec want = {0, 1, 2, 3, 4.5, 5};
  for (int i = 0; i <= 5; ++i) EXPECT_DOUBLE_EQ(e->bspl_ary_p->brk_p[i], want[i]);
  ExpectKeeps(a, r, 0.0);
  ExpectKeeps(b, r, 2.0 - 5.0);
}

struct FormCase {
  const char* name;
  Kind a, b;
  int want_homo;
};

class JoinForms : public JoinWorkerTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(JoinForms, KeepEveryPointOfBoth) {
  const FormCase& k = GetParam();
  // Weights that differ at the joint (2 against 0.5) and along each curve.
  YCrv* a = Cubic(k.a, {0, 1, 2}, PolyA(), {1, 0.7, 1.8, 1.2, 0.6, 1.5, 2.0});
  YCrv* b = Cubic(k.b, {5, 6, 7.5, 8}, PolyB(), {0.5, 1.3, 0.8, 2.2, 0.9, 1.1, 0.4, 1.7, 0.6, 1.0});
  YCrv* r = nullptr;
  ASSERT_EQ(yjcvJ1(a, b, YOPEN, kTol, &r), 0);
  Keep(r);
  const YCrvExp* e = r->bcrv_p->crv_exp_p;
  EXPECT_EQ(e->rat, YRAT);
  EXPECT_EQ(e->homo, k.want_homo);
  ExpectKeeps(a, r, 0.0);
  ExpectKeeps(b, r, 2.0 - 5.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinForms,
    ::testing::Values(FormCase{"HomogeneousThenPlain", kHomogeneous, kPlain, YYES},
                      FormCase{"WeightedThenPlain", kWeighted, kPlain, YNO},
                      FormCase{"PlainThenHomogeneous", kPlain, kHomogeneous, YYES},
                      FormCase{"PlainThenWeighted", kPlain, kWeighted, YNO},
                      FormCase{"HomogeneousThenWeighted", kHomogeneous, kWeighted, YYES},
                      FormCase{"WeightedThenHomogeneous", kWeighted, kHomogeneous, YNO},
                      FormCase{"BothHomogeneous", kHomogeneous, kHomogeneous, YYES},
                      FormCase{"BothWeighted", kWeighted, kWeighted, YNO}),
    [](const ::testing::TestParamInfo<FormCase>& i) { return std::string(i.param.name); });

TEST_F(JoinWorkerTest, AWeightBelowTheLimitIsRefused) {
  YCrv* a = Cubic(kHomogeneous, {0, 1, 2}, PolyA(), {1, 1, 1, 1, 1, 1, 1});
  YCrv* b = Cubic(kWeighted, {5, 6, 7.5, 8}, PolyB(), Vec(10, 1.0));
  b->bcrv_p->crv_exp_p->bspl_ary_p->bspl_cp_p[4 * 5 + 3] = 1e-12;
  YCrv* r = reinterpret_cast<YCrv*>(this);
  EXPECT_EQ(yjcvJ1(a, b, YOPEN, kTol, &r), -30);
  EXPECT_EQ(r, nullptr);
}

TEST_F(JoinWorkerTest, CurvesOfDifferentDegreesAreRefused) {
  YCrv* a = Cubic(kPlain, {0, 1, 2}, PolyA(), {});
  const Vec cp = {3, 1, 0, 4, 2, 0, 5, 1, 0};
  const Vec brk = {0, 1};
  YCrv* b = nullptr;
  ASSERT_EQ(ygfc00(3, 2, 1, cp.data(), brk.data(), 0, kTol, &b), 0);
  Keep(b);
  YCrv* r = reinterpret_cast<YCrv*>(this);
  EXPECT_EQ(yjcvJ1(a, b, YOPEN, kTol, &r), -1);
  EXPECT_EQ(r, nullptr);
}

// ---- Reparametrisation ----

double SpeedAt(const YCrv* c, double t) {
  double v[6];
  EXPECT_EQ(yvcv00(c->bcrv_p, t, 1, v), 0);
  return ctest::Norm(ctest::FromPtr(v + 3));
}

class JoinSpeeds : public JoinWorkerTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(JoinSpeeds, SecondCurveContinuesTheFirstAtTheSameSpeed) {
  const Kind kind = GetParam();
  const Vec wa = {1, 0.7, 1.8, 1.2, 0.6, 1.5, 2.0};
  const Vec wb = {0.5, 1.3, 0.8, 2.2, 0.9, 1.1, 0.4, 1.7, 0.6, 1.0};
  YCrv* a = Cubic(kind, {0, 1, 2}, PolyA(), wa);
  YCrv* b = Cubic(kind, {5, 6, 7.5, 8}, PolyB(), wb);
  YCrv* old = Keep(WmPCpyCvC(nullptr, b));
  b->prm_range_p->range_flag = YBND;
  b->prm_range_p->ts = 5.5;
  b->prm_range_p->te = 7.0;
  ASSERT_EQ(ymfcJ0(a, b, 2, 1), 0);
  const double* brk = b->bcrv_p->crv_exp_p->bspl_ary_p->brk_p;
  EXPECT_EQ(brk[0], 2.0);
  EXPECT_NEAR(SpeedAt(b, brk[0]), SpeedAt(a, 2.0), 1e-12 * SpeedAt(a, 2.0));
  // The map is affine and increasing: the same shape over the new breaks.
  const double s = (brk[3] - brk[0]) / 3.0;
  ASSERT_GT(s, 0.0);
  for (int i = 0; i <= 30; ++i) {
    const double u = 5.0 + 0.1 * i;
    ctest::ExpectNearV(ctest::At(b, 2.0 + s * (u - 5.0)), ctest::At(old, u), 1e-12, "shape");
  }
  EXPECT_NEAR(b->prm_range_p->ts, 2.0 + s * 0.5, 1e-14);
  EXPECT_NEAR(b->prm_range_p->te, 2.0 + s * 2.0, 1e-14);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoinSpeeds, ::testing::Values(kPlain, kWeighted, kHomogeneous),
                         [](const ::testing::TestParamInfo<Kind>& i) {
                           return std::string(i.param == kPlain      ? "BezierPath"
                                              : i.param == kWeighted ? "GeneralWeighted"
                                                                     : "GeneralHomogeneous");
                         });

TEST_F(JoinWorkerTest, AnEndWithoutSpeedIsRefused) {
  Vec pa = PolyA();
  for (int j = 0; j < 3; ++j) pa[15 + j] = pa[18 + j];  // last leg of length 0
  YCrv* a = Cubic(kPlain, {0, 1, 2}, pa, {});
  YCrv* b = Cubic(kPlain, {5, 6, 7.5, 8}, PolyB(), {});
  EXPECT_EQ(ymfcJ0(a, b, 2, 1), -1);
  YCrv* aw = Cubic(kWeighted, {0, 1, 2}, pa, Vec(7, 1.0));
  YCrv* bw = Cubic(kWeighted, {5, 6, 7.5, 8}, PolyB(), Vec(10, 1.0));
  EXPECT_EQ(ymfcJ0(aw, bw, 2, 1), -1);
}

// ---- Classes of parameters ----

TEST_F(JoinWorkerTest, ClassesOfParametersAgainstBreaksAndRange) {
  YCrv* c = Cubic(kPlain, {0, 1, 2}, PolyA(), {});
  c->prm_range_p->range_flag = YBND;
  c->prm_range_p->ts = 0.5;
  c->prm_range_p->te = 2.0;
  struct Case {
    const char* name;
    double prm;
    int want;
  };
  const Case cases[] = {
      {"middle", 1.2, 0},
      {"range end on the last break", 2.0, 22},
      {"range start", 0.5, 1},
      {"first break, before the range", 0.0, 13},
      {"beyond the curve", 2.5, 33},
  };
  for (const Case& k : cases) EXPECT_EQ(ywrngcvJ3(c, k.prm, 0.01), k.want) << k.name;
  c->prm_range_p->te = 1.5;
  EXPECT_EQ(ywrngcvJ3(c, 1.8, 0.01), 3);
  EXPECT_EQ(ywrngcvJ3(c, 1.5 + 1e-4, 0.01), 2);
}

TEST_F(JoinWorkerTest, EndSegmentPoints) {
  YCrv* c = Cubic(kPlain, {0, 1, 2}, PolyA(), {});
  double pt[12];
  ASSERT_EQ(ywgetCPJ0(c, 1, pt), 0);
  const Vec a = PolyA();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(pt[i], a[9 + i]);
  YCrv* w = Cubic(kWeighted, {0, 1, 2}, PolyA(), Vec(7, 1.0));
  EXPECT_EQ(ywgetCPJ0(w, 0, pt), -1);
}

}  // namespace
