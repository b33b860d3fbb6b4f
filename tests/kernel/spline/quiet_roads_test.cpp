// Roads that leave out the frame of a callee while its trace level is off:
// with the callee traced, the same values come back bit for bit and the
// callee's trace lines appear. The segment memo of the free surface road
// against a tensor Cox-de Boor reference in orders that stay, step and jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/base/eval_test_support.h"
#include "tests/support/snap_capture.h"

namespace {

using evaltest::FreeSrfShape;
using Vec = std::vector<double>;

class QuietRoadTest : public korvan_test::SnapCapture<evaltest::EvalTest> {
 protected:
  // A bicubic surface over uneven breaks, Bezier-segmented (unimlt 3) or
  // with single interior knots (unimlt 1).
  YSrf* Surface(int unimlt) {
    FreeSrfShape s;
    s.unimltu = s.unimltv = unimlt;
    s.brku = {0.0, 0.7, 1.5, 2.0};
    s.brkv = {0.0, 1.0, 1.6};
    s.nup = 3 + unimlt * 2 + 1;
    s.nvp = 3 + unimlt * 1 + 1;
    for (int r = 0; r < s.nvp; ++r) {
      for (int c = 0; c < s.nup; ++c) {
        s.cp.insert(s.cp.end(), {c + 0.3 * std::sin(0.7 * r + 0.2 * c), r + 0.2 * std::cos(0.4 * c),
                                 std::sin(0.3 * c) * std::cos(0.25 * r)});
      }
    }
    return FreeSurface(s);
  }
  // Points patch by patch (coherent), with the breaks themselves among them.
  static Vec Points() {
    std::mt19937 rng(4123);
    std::uniform_real_distribution<double> f(0.0, 1.0);
    const double bu[] = {0.0, 0.7, 1.5, 2.0}, bv[] = {0.0, 1.0, 1.6};
    Vec uv;
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < 3; ++i) {
        uv.insert(uv.end(), {bu[i], bv[j], bu[i + 1], bv[j + 1]});
        for (int k = 0; k < 12; ++k) {
          uv.push_back(bu[i] + f(rng) * (bu[i + 1] - bu[i]));
          uv.push_back(bv[j] + f(rng) * (bv[j + 1] - bv[j]));
        }
      }
    }
    return uv;
  }
  // yvfsD1 at every point (first derivatives, both sides) through a new table.
  static Vec PacketValues(const YSrf* srf, const Vec& uv) {
    YvfsPktTbl* tbl = nullptr;
    EXPECT_EQ(yvfsD0(3, 3, 3, 4, &tbl), 0);
    Vec out;
    for (std::size_t i = 0; i + 1 < uv.size(); i += 2) {
      for (int side : {1, -1}) {
        double val[9];
        EXPECT_EQ(yvfsD1(srf->bsrf_p, tbl, &uv[i], 1, side, side, val), 0);
        out.insert(out.end(), val, val + 9);
      }
    }
    EXPECT_EQ(yvfsD2(tbl), 0);
    return out;
  }
  static Vec SurfaceValues(const YSrf* srf, const Vec& uv) {
    Vec out;
    for (std::size_t i = 0; i + 1 < uv.size(); i += 2) {
      double val[9];
      EXPECT_EQ(yvsf13(srf->bsrf_p, &uv[i], 1, -1, -1, val), 0);
      out.insert(out.end(), val, val + 9);
    }
    return out;
  }
  void ExpectSameWhenTraced(const std::function<Vec()>& values, const std::string& id,
                            const std::string& name, int frames);
  static int Count(const std::string& out, const std::string& text) {
    int n = 0;
    for (std::size_t p = out.find(text); p != std::string::npos; p = out.find(text, p + 1)) ++n;
    return n;
  }
};

// values() with trace id `id` off, then on: the same bit for bit, and at
// least `frames` trace lines "name(id)".
void QuietRoadTest::ExpectSameWhenTraced(const std::function<Vec()>& values, const std::string& id,
                                         const std::string& name, int frames) {
  const Vec quiet = values();
  Start(id);
  const Vec traced = values();
  const std::string out = Stop();
  ASSERT_EQ(quiet.size(), traced.size());
  for (std::size_t i = 0; i < quiet.size(); ++i) EXPECT_EQ(quiet[i], traced[i]) << "entry " << i;
  EXPECT_GE(Count(out, name + "(" + id + ")"), frames) << out.substr(0, 2000);
}

TEST_F(QuietRoadTest, PacketValuesAreTheSameWithTheCornerEvaluationTraced) {
  const YSrf* srf = Surface(3);
  const Vec uv = Points();
  // One zvfs55 frame per yvfsD1 call (two sides per point).
  ExpectSameWhenTraced([&] { return PacketValues(srf, uv); }, "66388", "zvfs55",
                       static_cast<int>(uv.size()));
}

TEST_F(QuietRoadTest, SurfaceValuesAreTheSameWithThePatchEvaluationTraced) {
  const YSrf* srf = Surface(1);
  const Vec uv = Points();
  ExpectSameWhenTraced([&] { return SurfaceValues(srf, uv); }, "66287", "yvfsMx",
                       static_cast<int>(uv.size() / 2));
}

TEST_F(QuietRoadTest, SurfaceSegmentsFollowThePointsInAnyOrder) {
  const YSrf* srf = Surface(1);
  const Vec bu = {0.0, 0.7, 1.5, 2.0}, bv = {0.0, 1.0, 1.6};
  const Vec ku = evaltest::ClampedKnots(3, bu, 1, {}), kv = evaltest::ClampedKnots(3, bv, 1, {});
  const YSrfBsplAry* a = srf->bsrf_p->srf_exp_p->srf_bspl_ary_p;
  const int nup = 6, nvp = 5;
  const Vec cp(a->bspl_cp_p, a->bspl_cp_p + 3 * nup * nvp);
  // Each row at u, then the column of row points at v.
  auto reference = [&](double u, double v) {
    Vec col;
    for (int r = 0; r < nvp; ++r) {
      const Vec row(cp.begin() + 3 * nup * r, cp.begin() + 3 * nup * (r + 1));
      const evaltest::V3 p = evaltest::DeBoorRef(3, ku, row, {}, u);
      col.insert(col.end(), p.begin(), p.end());
    }
    return evaltest::DeBoorRef(3, kv, col, {}, v);
  };
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> f(0.0, 1.0);
  std::uniform_int_distribution<int> pick(0, 5);
  double u = 0.3, v = 0.4;
  for (int i = 0; i < 600; ++i) {
    switch (pick(rng)) {
      case 0:  // a jump anywhere
        u = 2.0 * f(rng);
        v = 1.6 * f(rng);
        break;
      case 1:  // a break exactly, in either direction
        u = bu[static_cast<std::size_t>(pick(rng) % 4)];
        v = bv[static_cast<std::size_t>(pick(rng) % 3)];
        break;
      case 2:  // a small step, often across a break
        u = std::clamp(u + 0.3 * (f(rng) - 0.5), 0.0, 2.0);
        v = std::clamp(v + 0.3 * (f(rng) - 0.5), 0.0, 1.6);
        break;
      default:  // staying near by
        u = std::clamp(u + 0.01 * (f(rng) - 0.5), 0.0, 2.0);
        v = std::clamp(v + 0.01 * (f(rng) - 0.5), 0.0, 1.6);
    }
    const double uv[2] = {u, v};
    double val[3];
    ASSERT_EQ(yvsf13(srf->bsrf_p, uv, 0, -1, -1, val), 0);
    const evaltest::V3 want = reference(u, v);
    for (int c = 0; c < 3; ++c) {
      ASSERT_NEAR(val[c], want[static_cast<std::size_t>(c)], 1e-12) << "point " << i << " at " << u << "," << v;
    }
  }
}

}  // namespace
