// Holder touch on one triangle patch: the threshold of three distance
// tolerances on a horizontal face, and every part kind placed at random
// over a sloped triangle against a brute force that samples the triangle
// densely and searches each sample's vertical line for the part's lowest
// point.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "projection/holder_internal.h"
#include "projection/nsprj.h"
#include "projection/tool_internal.h"
#include "tests/fixtures/prj_fixture.h"
#include "tests/projection/holder_ref.h"
#include "tests/support/tool_drop.h"

namespace {

using namespace holderref;
constexpr double kDist = 0.01;
const double kTolA[2] = {kDist, 0.01};

class HolderFaceTest : public prjtest::PrjTest {
 protected:
  // One part in the HOLDER list of set_.
  void OnePart(std::uint8_t kind, void* geo, const double* vec) {
    part_ = NSprjfHldPrt{kind, geo, {vec[0], vec[1], vec[2]}, {}};
    set_ = NSprjfCtTlSet{};
    set_.calToolSP = &tool_;
    set_.numHld = 1;
    set_.hldSP = &part_;
  }
  int Touch(NSplbfPlyLPnt* pnt) {
    int chk[1] = {1};
    return NSprjHdPtPhT(pnt, &pch_[0], &set_, chk, kTolA);
  }
  NSprjfCalTool tool_{};
  NSprjfHldPrt part_{};
  NSprjfCtTlSet set_{};
  std::mt19937 rng_{7};
  double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
};

// A vertical cylinder over z = 0: 2 and exactly 3 tolerances into the
// face are no touch, 4 are; the lift never falls.
TEST_F(HolderFaceTest, ThresholdOnHorizontalFace) {
  auto mdl = tooldrop::TriModel({{{-50, -50, 0}, {50, -50, 0}, {0, 50, 0}}}, 1);
  Patches(mdl.get(), false);
  const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  NSprjfHldRnd cyl = Round(origin, up, 20, 5, 5);
  const double vec[3] = {0, 0, 0};
  OnePart(NSPRJ_CYLINDER, &cyl, vec);
  struct Case {
    double depth;
    int res;
    double lift;
  } cases[] = {{2 * kDist, 0, 0}, {3 * kDist, 0, 0}, {4 * kDist, 1, 4 * kDist}};
  for (const Case& c : cases) {
    NSplbfPlyLPnt p = prjtest::Point(1, 2, -c.depth);
    EXPECT_EQ(Touch(&p), c.res) << c.depth;
    EXPECT_NEAR(p.xyA[0], c.lift, 1e-12) << c.depth;
  }
  NSplbfPlyLPnt p = prjtest::Point(1, 2, -1);
  p.xyA[0] = 7;  // a larger lift from an earlier patch stays
  EXPECT_EQ(Touch(&p), 1);
  EXPECT_EQ(p.xyA[0], 7);
  part_.kind = 9;
  EXPECT_EQ(Touch(&p), -2);
}

TEST_F(HolderFaceTest, PartsAgreeWithBruteForce) {
  const tooldrop::Tri tri{{-15, -15, 0}, {15, -12, 6}, {-5, 15, 3}};
  auto mdl = tooldrop::TriModel({tri}, 1);
  Patches(mdl.get(), false);
  ASSERT_GT(pch_[0].nrm[2], 0);
  // Samples of the triangle: a barycentric grid and its edges.
  std::vector<std::array<double, 3>> samples;
  const int n = 30;
  for (int i = 0; i <= n; ++i) {
    for (int k = 0; k <= n - i; ++k) {
      const double u = double(i) / n, v = double(k) / n, w = 1 - u - v;
      std::array<double, 3> X{};
      for (int c = 0; c < 3; ++c) X[c] = w * tri.a[c] + u * tri.b[c] + v * tri.c[c];
      samples.push_back(X);
    }
  }
  const tooldrop::V3* corner[3] = {&tri.a, &tri.b, &tri.c};
  for (int e = 0; e < 3; ++e) {
    for (int i = 0; i <= 300; ++i) {
      const double t = i / 300.0;
      std::array<double, 3> X{};
      for (int c = 0; c < 3; ++c) X[c] = (1 - t) * (*corner[e])[c] + t * (*corner[(e + 1) % 3])[c];
      samples.push_back(X);
    }
  }
  const char* names[] = {"upright cylinder", "tilted cylinder", "upright cone",
                         "tilted cone",      "sphere",          "upright box", "tilted box"};
  for (int kind = 0; kind < 7; ++kind) {
    SCOPED_TRACE(names[kind]);
    int touched = 0, clear = 0;
    for (int it = 0; it < 40; ++it) {
      const double vec[3] = {U(-2, 2), U(-2, 2), U(0, 3)};
      const double cx = U(-8, 8), cy = U(-8, 4);
      const double cz = 0.2 * cx + 0.1 * cy + 2 + U(-5, 9) - vec[2];
      const double P[3] = {cx + vec[0], cy + vec[1], cz + vec[2]};
      double j[3] = {0, 0, 1};
      if (kind == 1 || kind == 3 || kind == 6) {
        j[0] = U(-0.6, 0.6);
        j[1] = U(-0.6, 0.6);
      }
      NSprjfHldRnd rnd{};
      NSprjfHldCub cub{};
      Outside out;
      if (kind <= 1) {
        rnd = Round(P, j, 10, 4, 4);
        OnePart(NSPRJ_CYLINDER, &rnd, vec);
      } else if (kind <= 3) {
        rnd = Round(P, j, 8, 3, 6);
        OnePart(NSPRJ_CONE, &rnd, vec);
      } else if (kind == 4) {
        rnd.r1 = 4;
        rnd.r1r1 = 16;
        OnePart(NSPRJ_SPHERE, &rnd, vec);
      } else {
        cub = Box(P, U(0, 3), kind == 6 ? U(-0.5, 0.5) : 0.0, 8, 5, 10);
        OnePart(NSPRJ_CUBE, &cub, vec);
      }
      const NSprjfHldRnd ref = rnd;
      const NSprjfHldCub refc = cub;
      if (kind <= 3) {
        out = [&](const double* X) { return OutRound(ref, X); };
      } else if (kind == 4) {
        out = [&](const double* X) { return OutSphere(P, 4, X); };
      } else {
        out = [&](const double* X) { return OutBox(refc, X); };
      }
      // The part's lift over the triangle point (u, v): a plane minus the
      // convex lower side of the part, so concave where the vertical line
      // meets the part; outside its shadow a value below every lift that
      // falls with the distance outside. Quasi-concave without plateaus
      // below the top, so the nested golden-section search finds the top,
      // kinks (a disc rim over the face, a box edge) included.
      auto lift = [&](double u, double v) {
        double X[3];
        for (int c = 0; c < 3; ++c) X[c] = (1 - u - v) * tri.a[c] + u * tri.b[c] + v * tri.c[c];
        const Vertical vl = OnVertical(out, X[0], X[1], P[2] - 20, P[2] + 40);
        return vl.low == kInf ? -1e3 - 1e3 * vl.miss : X[2] - vl.low;
      };
      double brute = MaxOverTriangle(lift);
      for (const auto& X : samples) {  // the dense samples as well
        const double low = LowestOn(out, X[0], X[1], P[2] - 20, P[2] + 40);
        if (low != kInf) brute = std::fmax(brute, X[2] - low);
      }
      if (brute < -500) brute = -kInf;  // the part's shadow misses the triangle
      NSplbfPlyLPnt pnt = prjtest::Point(cx, cy, cz);
      const int res = Touch(&pnt);
      ASSERT_GE(res, 0);
      if (brute > 3 * kDist + 0.03) {
        ++touched;
        EXPECT_EQ(res, 1) << "lift " << brute;
        EXPECT_NEAR(pnt.xyA[0], brute, kDist);
      } else if (brute < 3 * kDist - 1e-7) {
        ++clear;
        EXPECT_EQ(res, 0) << "lift " << pnt.xyA[0];
        EXPECT_EQ(pnt.xyA[0], 0);
      }
    }
    EXPECT_GT(touched, 5);
    EXPECT_GT(clear, 3);
  }
}

}  // namespace

namespace {

// A run of patches: the part box pre-test decides which patches are
// tested; invalid patches, parts not asked for and parts above the patch
// are skipped; an empty run touches nothing.
TEST_F(HolderFaceTest, RunOfPatchesWithBoxTest) {
  // Two flat triangles: one at z = 0 around the origin, one at z = 5 far off.
  auto mdl = tooldrop::TriModel(
      {{{-20, -20, 0}, {20, -20, 0}, {0, 20, 0}}, {{100, 100, 5}, {120, 100, 5}, {110, 120, 5}}},
      1);
  Patches(mdl.get(), false);
  const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  NSprjfHldRnd cyl = Round(origin, up, 10, 3, 3);
  const double vec[3] = {0, 0, 0};
  OnePart(NSPRJ_CYLINDER, &cyl, vec);
  const double tp[3] = {0, 0, 0};
  ASSERT_EQ(NSprjACSetCalPt(tp, 0, kTolA, &set_), 0);  // vecA and BOX placed
  const int on[1] = {1}, off[1] = {0};
  struct Case {
    const char* name;
    double z;
    const int* chk;
    int setflg0;
    int res;
    double lift;
  } cases[] = {
      {"reaches into the face", -1, on, 1, 1, 1},
      {"not asked for", -1, off, 1, 0, 0},
      {"invalid patch", -1, on, 0, 0, 0},
      {"above the patch box", 0.5, on, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pch_[0].setflg = c.setflg0;
    NSplbfPlyLPnt p = prjtest::Point(1, 1, c.z);
    EXPECT_EQ(NSprjHdPtSfT(&p, &ph_, &set_, c.chk, kTolA), c.res);
    EXPECT_NEAR(p.xyA[0], c.lift, 1e-12);
  }
  pch_[0].setflg = 1;
  Plyhedron2 empty{};
  NSplbfPlyLPnt p = prjtest::Point(1, 1, -1);
  EXPECT_EQ(NSprjHdPtSfT(&p, &empty, &set_, on, kTolA), 0);
  part_.kind = 9;
  EXPECT_EQ(NSprjHdPtSfT(&p, &ph_, &set_, on, kTolA), -6);
}

}  // namespace
