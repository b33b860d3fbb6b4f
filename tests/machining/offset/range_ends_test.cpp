// Range ends placed on the scan polylines of their scan line: given blocks
// kept, the MD search against a brute force over every polyline of the
// line (ties to the earlier one), the normal placement, and every range of
// an uncut region.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "tests/machining/support/mch_fixture.h"
#include "machining/offset/nskvn_ofs_internal.h"

namespace {

// Distance from p to the segment a-b and the fraction of its foot.
double SegDist(const double* p, const double* a, const double* b, double* t) {
  double d[3], w[3];
  for (int k = 0; k < 3; ++k) {
    d[k] = b[k] - a[k];
    w[k] = p[k] - a[k];
  }
  const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  double f = dd > 0 ? (w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / dd : 0.0;
  f = std::fmin(1.0, std::fmax(0.0, f));
  *t = f;
  double s = 0;
  for (int k = 0; k < 3; ++k) s += (w[k] - f * d[k]) * (w[k] - f * d[k]);
  return std::sqrt(s);
}

class RangeEnds : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    // An x scan line at y = 2 with three polylines along it.
    Ply({{0, 1}, {1, 1.2}, {2, 1.1}, {3, 1.5}, {4, 1.5}});
    Ply({{5, 0}, {6, 2}, {7, 2.5}, {9, 0.5}});
    Ply({{12, 3}, {13, 3}, {15, 4}});
    line_.linAxs = 1;
    line_.numPly = static_cast<std::int32_t>(ply_.size());
    line_.plyA = ply_.data();
  }
  void TearDown() override {
    NSkvnxMDFlg = 0;
    MchTest::TearDown();
  }
  void Ply(const std::vector<std::array<double, 2>>& xz) {
    pts_.emplace_back();
    for (const auto& q : xz) {
      NSplbfPlyLPnt p{};
      p.cpntA[0] = q[0];
      p.cpntA[1] = 2.0;
      p.cpntA[2] = q[1];
      pts_.back().push_back(p);
    }
    ply_.clear();
    for (auto& v : pts_) {
      NSscnfScnPlyL r{};
      r.NPNT = static_cast<std::int32_t>(v.size());
      r.PNTP = v.data();
      r.BOX[0] = r.BOX[2] = r.BOX[4] = 1e9;
      r.BOX[1] = r.BOX[3] = r.BOX[5] = -1e9;
      for (const auto& p : v) {
        for (int k = 0; k < 3; ++k) {
          r.BOX[2 * k] = std::fmin(r.BOX[2 * k], p.cpntA[k]);
          r.BOX[2 * k + 1] = std::fmax(r.BOX[2 * k + 1], p.cpntA[k]);
        }
      }
      ply_.push_back(r);
    }
  }
  // The nearest polyline of the line and the position on it, by brute
  // force; the first of equal distances.
  void Brute(const double* p, int* blk, double* par) const {
    double best = 1e300;
    for (std::size_t i = 0; i < pts_.size(); ++i) {
      for (std::size_t s = 0; s + 1 < pts_[i].size(); ++s) {
        double t = 0;
        const double d = SegDist(p, pts_[i][s].cpntA, pts_[i][s + 1].cpntA, &t);
        if (d < best - 1e-12) {
          best = d;
          *blk = static_cast<int>(i);
          *par = static_cast<double>(s) + t;
        }
      }
    }
  }
  std::vector<std::vector<NSplbfPlyLPnt>> pts_;
  std::vector<NSscnfScnPlyL> ply_;
  NSscnfScnLin line_{};
};

TEST_F(RangeEnds, GivenBlockIsKept) {
  NSkvnfCLPtInf inf{};
  std::memset(&inf, 0x5a, sizeof inf);
  NSkvnfCLPoint mark{};
  inf.trsPntSP = &mark;
  double p[3] = {1, 2, 3};
  ASSERT_EQ(NSkvnSetRngBD(&inf, p, 7, 2, nullptr, 4, 2.5), 0);
  EXPECT_EQ(inf.no, 7);
  EXPECT_EQ(inf.type, 2);
  EXPECT_EQ(inf.clip, 1);
  EXPECT_EQ(inf.koshi, 0);
  EXPECT_EQ(inf.trcIdx, 0);
  EXPECT_EQ(inf.trcFlg, 0);
  EXPECT_EQ(inf.useFlg, 1);
  EXPECT_EQ(inf.scnBlk, 4);
  EXPECT_EQ(inf.par, 2.5);
  EXPECT_EQ(inf.clipCLNo, 0);
  EXPECT_EQ(inf.pntS[2], 3.0);
  EXPECT_EQ(inf.dblA[1], 0.0);
  EXPECT_EQ(inf.clippar, -1.0e9);
  EXPECT_EQ(inf.lin, 0);
  EXPECT_EQ(inf.trsPntSP, &mark);
  // A search without a scan line is refused.
  EXPECT_EQ(NSkvnSetRngBD(&inf, p, 7, 2, nullptr, -1, 0.0), -1);
  EXPECT_EQ(NSkvnSetRngBD(nullptr, p, 7, 2, &line_, -1, 0.0), -1);
}

// MD mode against the brute force: points near a polyline (where the
// search keeps to the polylines whose extent holds the point) and points
// in the gaps and beyond the ends (where it looks at every polyline). The
// search may put a foot within DISTANCE of a vertex on the vertex.
TEST_F(RangeEnds, MdSearchAgreesWithBruteForce) {
  NSkvnxMDFlg = 1;
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u01(0, 1), noise(-0.05, 0.05), uz(-0.5, 4.5);
  const double gaps[4][2] = {{-2, -0.02}, {4.02, 4.98}, {9.02, 11.98}, {15.02, 17}};
  for (int i = 0; i < 400; ++i) {
    double p[3];
    if (i % 2 == 0) {
      const auto& v = pts_[static_cast<std::size_t>(i / 2) % pts_.size()];
      const double f = u01(rng) * static_cast<double>(v.size() - 1);
      const std::size_t s = std::min(static_cast<std::size_t>(f), v.size() - 2);
      const double t = f - static_cast<double>(s);
      for (int k = 0; k < 3; ++k) {
        p[k] = v[s].cpntA[k] + t * (v[s + 1].cpntA[k] - v[s].cpntA[k]) + (k == 1 ? 0.0 : noise(rng));
      }
    } else {
      const auto& g = gaps[static_cast<std::size_t>(i / 2) % 4];
      p[0] = g[0] + u01(rng) * (g[1] - g[0]);
      p[1] = 2.0;
      p[2] = uz(rng);
    }
    NSkvnfCLPtInf inf{};
    ASSERT_EQ(NSkvnSetRngBD(&inf, p, 0, 1, &line_, -1, 0.0), 0);
    int blk = -1;
    double par = 0;
    Brute(p, &blk, &par);
    ASSERT_EQ(inf.scnBlk, blk) << p[0] << " " << p[2];
    const auto& v = pts_[static_cast<std::size_t>(blk)];
    auto at = [&](double q, int k) {
      const std::size_t s = std::min(static_cast<std::size_t>(q), v.size() - 2);
      const double t = q - static_cast<double>(s);
      return v[s].cpntA[k] + t * (v[s + 1].cpntA[k] - v[s].cpntA[k]);
    };
    EXPECT_LE(std::hypot(at(inf.par, 0) - at(par, 0), at(inf.par, 2) - at(par, 2)), 0.01 + 1e-12)
        << p[0] << " " << p[2];
  }
  // Equal distances to two polylines: the earlier one. The point lies
  // between the extents of polylines 1 and 2 (x 9 .. 12), 1.5 from the end
  // of each.
  double mid[3] = {10.5, 2.0, 1.0};
  pts_[1].back().cpntA[2] = 1.0;
  pts_[2].front().cpntA[2] = 1.0;
  NSkvnfCLPtInf inf{};
  ASSERT_EQ(NSkvnSetRngBD(&inf, mid, 0, 1, &line_, -1, 0.0), 0);
  EXPECT_EQ(inf.scnBlk, 1);
  EXPECT_EQ(inf.par, 3.0);
}

// Normal mode: a point on a polyline gets its segment and fraction; a scan
// line without polylines leaves block -1 and parameter 0.0.
TEST_F(RangeEnds, NormalPlacement) {
  double p[3] = {6.5, 2.0, 2.25};
  NSkvnfCLPtInf inf{};
  ASSERT_EQ(NSkvnSetRngBD(&inf, p, 3, 1, &line_, -1, 0.0), 0);
  EXPECT_EQ(inf.scnBlk, 1);
  EXPECT_NEAR(inf.par, 1.5, 1e-9);
  NSscnfScnLin empty{};
  empty.linAxs = 1;
  inf.scnBlk = 9;
  inf.par = 9.0;
  ASSERT_EQ(NSkvnSetRngBD(&inf, p, 3, 1, &empty, -1, 0.0), 0);
  EXPECT_EQ(inf.scnBlk, -1);
  EXPECT_EQ(inf.par, 0.0);
}

// Every range of a region: clipped ends placed, the ends before clipping
// take their blocks and parameters; the points themselves stay.
TEST_F(RangeEnds, EveryRangeOfARegion) {
  NSkvnxMDFlg = 1;
  const std::int32_t xs[2] = {2, 3}, ys[2] = {-1, -1};
  NSkvnfUnCutRegion* ucr = nullptr;
  ASSERT_EQ(NSkvnMakUcr00(1, xs, ys, &ucr), 0);
  NSkvnfUnCutRng& scn = ucr->xScnSP[0];
  scn.scnLinSP = &line_;
  scn.numRng = 2;
  scn.rngSP = static_cast<NSkvnfScnRng*>(BmCAllocArea(1, 2 * sizeof(NSkvnfScnRng)));
  const double ends[2][2][3] = {{{0.5, 2, 1.1}, {3.5, 2, 1.5}}, {{5.5, 2, 1.0}, {14, 2, 3.5}}};
  for (int r = 0; r < 2; ++r) {
    for (int k = 0; k < 3; ++k) {
      scn.rngSP[r].clpStS.pntS[k] = ends[r][0][k];
      scn.rngSP[r].clpEdS.pntS[k] = ends[r][1][k];
    }
    scn.rngSP[r].clpStS.no = scn.rngSP[r].clpEdS.no = r;
  }
  ASSERT_EQ(NSkvnSetPrmBD(ucr), 0);
  for (int r = 0; r < 2; ++r) {
    const NSkvnfScnRng& g = scn.rngSP[r];
    for (int e = 0; e < 2; ++e) {
      const NSkvnfCLPtInf& c = e == 0 ? g.clpStS : g.clpEdS;
      const NSkvnfCLPtInf& b = e == 0 ? g.rngStS : g.rngEdS;
      int blk = -1;
      double par = 0;
      Brute(ends[r][e], &blk, &par);
      EXPECT_EQ(c.scnBlk, blk);
      EXPECT_NEAR(c.par, par, 1e-9);
      EXPECT_EQ(c.type, e + 1);
      EXPECT_EQ(c.no, r);
      EXPECT_EQ(c.pntS[0], ends[r][e][0]);
      EXPECT_EQ(b.scnBlk, c.scnBlk);
      EXPECT_EQ(b.par, c.par);
    }
  }
  EXPECT_EQ(NSkvnFreUcr00(ucr), 0);
  // A region without scan lines; no region.
  const std::int32_t none[2] = {-1, -1};
  ASSERT_EQ(NSkvnMakUcr00(1, none, none, &ucr), 0);
  EXPECT_EQ(NSkvnSetPrmBD(ucr), 0);
  EXPECT_EQ(NSkvnFreUcr00(ucr), 0);
  EXPECT_EQ(NSkvnSetPrmBD(nullptr), -1);
}

}  // namespace
