// Normal samples of the undercut check: the largest and smallest z of the
// sampled normals, the in/out test of the trimmed area, and the sample
// positions along arcs, lines and free curves read back from the traced
// sampler's script file.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "model/iof_internal.h"
#include "model/nsglb.h"
#include "model/nsiof.h"
#include "model/surface_check_internal.h"
#include "tests/model/model_test_support.h"
#include "tests/support/snap_capture.h"
#include "tests/support/test_dirs.h"

namespace {

using namespace mtest;

const entenc::Box kBox = {-100, 100, -100, 100, -100, 100};
constexpr double kDeg = kPi / 180.0;

class UndercutTest : public korvan_test::SnapCapture<ModelTest> {
 protected:
  // The face of the plane z = 0 over its own square (half side above 80),
  // and a face of the same plane trimmed to a small square.
  YSrf* PlaneFace(bool small) {
    Rec pln(NSATR_PLN, entenc::pln({0, {-50, 50, -50, 50, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0}));
    std::vector<Rec> recs;
    const V3 c[4] = {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 20, 0}};
    for (int i = 0; i < 4; ++i) recs.emplace_back(NSATR_LIN, entenc::lin({kBox, c[i], c[(i + 1) % 4]}));
    std::vector<NSentRec*> loop;
    for (const Rec& r : recs) loop.push_back(r.get());
    NSentRec* const* lists[1] = {loop.data()};
    const std::int32_t counts[1] = {4};
    YSrf* s = nullptr;
    EXPECT_EQ(NSiofChgSrfSY(pln.get(), small ? 1 : 0, counts, lists, kTol, &s), 0);
    return Keep(s);
  }
  // The parameters of the traced samples: the u of each script point on
  // the plane face (v fixed).
  static std::vector<double> SampledU(const YSrf* s) {
    const auto* a = static_cast<const YPlnAtr*>(s->bsrf_p->attribute_u);
    std::istringstream in(korvan_test::ReadFile("T_S.sc"));
    std::string line;
    std::vector<double> u;
    int k = 0;
    while (std::getline(in, line)) {
      const int m = k++ % 4;
      V3 p;
      if (m == 0) {
        EXPECT_EQ(std::sscanf(line.c_str(), "P1=PNT(%lf, %lf, %lf)", &p[0], &p[1], &p[2]), 3) << line;
        u.push_back(Dot(Sub(p, FromPtr(a->pnt)), FromPtr(a->base_x)));
      } else if (m == 1) {
        EXPECT_EQ(std::sscanf(line.c_str(), "P2=PNT(%lf, %lf, %lf)", &p[0], &p[1], &p[2]), 3) << line;
      } else {
        EXPECT_EQ(line, m == 2 ? "L=LIN(P1,P2)" : "PUT_GEO(L,$WODB)");
      }
    }
    return u;
  }
  static void ExpectSamples(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 2e-6) << "sample " << i;
  }
};

TEST_F(UndercutTest, SampleKeepsTheNormalsOfLargestAndSmallestZ) {
  const YSrf* sph = Surface(NSATR_SPH, entenc::sph({1, 0, 0, kBox, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 5, 0,
                                                    6, -1.4, 1.4, {0, 0, 1}},
                                                   nullptr));
  double maxnv[3] = {0, 0, -2}, minnv[3] = {0, 0, 2};
  for (double v : {0.3, -0.8, 1.1, 0.0}) {
    const double uv[2] = {0.7, v};
    ASSERT_EQ(NSglbChkSOPre(sph, uv, maxnv, minnv, kTol, 0), 0);
  }
  const V3 top = {std::cos(1.1) * std::cos(0.7), std::cos(1.1) * std::sin(0.7), std::sin(1.1)};
  const V3 low = {std::cos(-0.8) * std::cos(0.7), std::cos(-0.8) * std::sin(0.7), std::sin(-0.8)};
  ExpectNearRel(FromPtr(maxnv), top, 1e-12, "MaxNV");
  ExpectNearRel(FromPtr(minnv), low, 1e-12, "MinNV");
  EXPECT_FALSE(korvan_test::FileExists("T_S.sc"));  // only while traced
}

TEST_F(UndercutTest, OutsideTheTrimmedAreaNothingIsSampled) {
  const YSrf* s = PlaneFace(true);
  const auto* a = static_cast<const YPlnAtr*>(s->bsrf_p->attribute_u);
  auto uvOf = [&](const V3& p) {
    const V3 d = Sub(p, FromPtr(a->pnt));
    return std::array<double, 2>{Dot(d, FromPtr(a->base_x)), Dot(d, FromPtr(a->base_y))};
  };
  double maxnv[3] = {0, 0, -2}, minnv[3] = {0, 0, 2};
  const auto out = uvOf({25, 15, 0});
  EXPECT_EQ(NSglbChkSOPre(s, out.data(), maxnv, minnv, kTol, 1), 2);
  ExpectNearRel(FromPtr(maxnv), {0, 0, -2}, 0.0, "MaxNV untouched");
  ExpectNearRel(FromPtr(minnv), {0, 0, 2}, 0.0, "MinNV untouched");
  // Without the test the same point is sampled.
  EXPECT_EQ(NSglbChkSOPre(s, out.data(), maxnv, minnv, kTol, 0), 0);
  const auto in = uvOf({15, 15, 0});
  double mx[3] = {0, 0, -2}, mn[3] = {0, 0, 2};
  EXPECT_EQ(NSglbChkSOPre(s, in.data(), mx, mn, kTol, 1), 0);
  ExpectNearRel(FromPtr(mx), {0, 0, 1}, 1e-15, "MaxNV");
  ExpectNearRel(FromPtr(mn), {0, 0, 1}, 1e-15, "MinNV");
}

TEST_F(UndercutTest, SamplePositionsAlongProfileCurves) {
  const YSrf* s = PlaneFace(false);
  const V3 o = {0, 0, 0};
  auto arc = [&](double deg) {
    return Curve(NSATR_CARC, entenc::carc({kBox, o, {0, 0, 1}, 1, {1, 0, 0}, {std::cos(deg * kDeg), std::sin(deg * kDeg), 0}}));
  };
  auto free2 = [&](std::vector<double> brk) {
    return Curve(NSATR_FCRV, entenc::fcrv({1, kBox, 3, 2, 2, 2, 1, 1, brk, {0, 0, 0, 1, 1, 0, 2, 0, 0}, {}, {}, {}}));
  };
  struct Case {
    const char* name;
    const YCrv* crv;
    std::vector<double> want;  // offsets from the start of the range
  };
  const YCrv* a30 = arc(30);
  const YCrv* a08 = arc(0.8);
  const Case cases[] = {
      {"arc of 30 degrees", a30, {0.5 * kDeg, 15.5 * kDeg, 29.5 * kDeg}},
      {"arc under one degree", a08, {0.5 * kDeg, 0.3 * kDeg}},
      {"line segment", Curve(NSATR_LIN, entenc::lin({kBox, {0, 0, 0}, {4, 0, 0}})), {2.0}},
      {"free curve, breaks 0 1 2", free2({0, 1, 2}), {0.1, 0.5, 0.9, 1.1, 1.5, 1.9}},
      // Each segment between its own breaks.
      {"free curve, breaks 0 2 5", free2({0, 2, 5}), {0.2, 1.0, 1.8, 2.3, 3.5, 4.7}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::remove("T_S.sc");
    double ts = 0, te = 0;
    ASSERT_EQ(yicv03(k.crv, &ts, &te), 0);
    double uv[2] = {123.0, 0.0};
    double maxnv[3] = {0, 0, -2}, minnv[3] = {0, 0, 2};
    Start("77709");
    EXPECT_EQ(NSglbChkSOCbl(s, k.crv, uv, maxnv, minnv, 0, kTol, 1), 0);
    Stop();
    std::vector<double> want = k.want;
    for (double& w : want) w += ts;
    ExpectSamples(SampledU(s), want);
    EXPECT_NEAR(uv[0], want.back(), 1e-12);
    EXPECT_EQ(uv[1], 0.0);
    EXPECT_EQ(maxnv[2], 1.0);
  }
}

TEST_F(UndercutTest, CurveKindsNotSampledAndFailedSamples) {
  const YSrf* s = PlaneFace(false);
  const YCrv* circle = Curve(NSATR_CRC, entenc::crc({kBox, {0, 0, 0}, {0, 0, 1}, 2}));
  double uv[2] = {5, 6};
  double maxnv[3] = {0, 0, -2}, minnv[3] = {0, 0, 2};
  EXPECT_EQ(NSglbChkSOCbl(s, circle, uv, maxnv, minnv, 1, kTol, 0), -2);
  EXPECT_EQ(uv[1], 6.0);
  EXPECT_EQ(maxnv[2], -2.0);
  // A cone whose apex lies on its base circle evaluates nowhere: every
  // sample fails, each one is tried, and uv ends at the last.
  const YSrf* flat = Surface(NSATR_CONE, entenc::cone({1, 0, 0, {-4, 4, -4, 4, 0, 6}, {1, 0, 0}, {0, 1, 0},
                                                       {0, 0, 1}, {0, 0, 0}, 4, 0, 0, 5, {0, 0, 1}},
                                                      nullptr));
  const YCrv* line = Curve(NSATR_LIN, entenc::lin({kBox, {0, 0, 0}, {3, 0, 0}}));
  EXPECT_EQ(NSglbChkSOPre(flat, uv, maxnv, minnv, kTol, 0), -7);
  EXPECT_EQ(NSglbChkSOCbl(flat, line, uv, maxnv, minnv, 1, kTol, 0), -1);
  EXPECT_EQ(uv[1], 1.5);
}

}  // namespace
