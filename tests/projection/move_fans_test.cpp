// Candidate and fallback moves: LINE fans every 30 degrees, ARC fans of
// points on the arc, the arc by points, the fallback ramp or lift along the
// element path, and the contour quarter arc and 5-degree ramp, against
// closed forms written out here.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "projection/moves_internal.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "store/nsplb.h"
#include "tests/fixtures/prj_fixture.h"

namespace {

using P3 = std::array<double, 3>;
constexpr double kDeg = M_PI / 180;
const double kTolA[2] = {0.01, 0.01};

class MoveFans : public prjtest::PrjTest {
 protected:
  void TearDown() override {
    for (NSplbfEltPPts& c : cand_) {
      if (c.pntsSP != nullptr) BmFreeArea(c.pntsSP);
    }
    for (NSplbfEltPPts* f : {&si_, &so_}) {
      if (f->pntsSP != nullptr) BmFreeArea(f->pntsSP);
    }
    for (NSplbfPlyLPnt* p : own_) BmFreeArea(p);
    prjtest::PrjTest::TearDown();
  }
  // An element path (forward unless dir 2; open unless closed) through
  // pts, with its end points and directions set from them.
  NSplbfEltPPts Elt(const std::vector<P3>& pts, int dir = 1, bool closed = false) {
    const int n = static_cast<int>(pts.size());
    auto* p = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, n * static_cast<int>(sizeof(NSplbfPlyLPnt))));
    own_.push_back(p);
    for (int i = 0; i < n; ++i) std::memcpy(p[i].cpntA, pts[static_cast<std::size_t>(i)].data(), 24);
    NSplbfEltPPts e{};
    e.numPnt = n;
    e.pntsSP = p;
    e.pntdir = static_cast<std::uint8_t>(dir);
    e.opnflg = closed ? 1 : 0;
    std::memcpy(e.stPntA, p[0].cpntA, 24);
    std::memcpy(e.edPntA, p[n - 1].cpntA, 24);
    if (n > 1) {
      NSprjUnitDiff(p[0].cpntA, p[1].cpntA, e.stVctA);
      NSprjUnitDiff(p[n - 2].cpntA, p[n - 1].cpntA, e.edVctA);
    }
    return e;
  }
  // A point-like element path at b whose start and end direction are v.
  NSplbfEltPPts At(const P3& b, const P3& v) {
    NSplbfEltPPts e{};
    e.pntdir = 1;
    std::memcpy(e.stPntA, b.data(), 24);
    std::memcpy(e.edPntA, b.data(), 24);
    std::memcpy(e.stVctA, v.data(), 24);
    std::memcpy(e.edVctA, v.data(), 24);
    return e;
  }
  // A motion element with n candidates on both sides.
  NSprjfMvPath Mv(int n) {
    NSprjfMvPath m{};
    m.napr = m.nret = n;
    m.aprSP = cand_;
    m.retSP = cand_ + 12;
    m.Si = &si_;
    m.So = &so_;
    return m;
  }
  static void ExpectAt(const NSplbfPlyLPnt& p, const P3& q, double tol = 1e-9) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.cpntA[k], q[static_cast<std::size_t>(k)], tol) << k;
  }
  NSplbfEltPPts cand_[24]{};
  NSplbfEltPPts si_{}, so_{};
  std::vector<NSplbfPlyLPnt*> own_;
};

// LINE fans: hand-worked examples for the approach and their mirror for
// the retract, and the fan's rules for direction and height.
TEST_F(MoveFans, LineFan) {
  const NSplbfEltPPts e = At({0, 0, 0}, {1, 0, 0});
  NSprjfMvPath m = Mv(12);
  ASSERT_EQ(NSprjMovPlyLn(1, &e, 10, 45 * kDeg, 0.6, 0.01, kTolA, &m), 0);
  ASSERT_EQ(NSprjMovPlyLn(2, &e, 10, 45 * kDeg, 0.6, 0.01, kTolA, &m), 0);
  EXPECT_EQ(m.aprkind, 1);
  EXPECT_EQ(m.retkind, 1);
  struct Case {
    int k;
    P3 apr0, ret1;
  } cases[] = {{0, {-10, 0, 10}, {10, 0, 10}},
               {3, {0, -10, 10}, {0, 10, 10}},
               {6, {10, 0, 10}, {-10, 0, 10}},
               {1, {-10 * std::cos(M_PI / 6), -5, 10}, {10 * std::cos(M_PI / 6), 5, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    const NSplbfEltPPts& a = m.aprSP[c.k];
    const NSplbfEltPPts& r = m.retSP[c.k];
    ASSERT_EQ(a.numPnt, 2);
    ExpectAt(a.pntsSP[0], c.apr0);
    ExpectAt(a.pntsSP[1], {0, 0, 0});
    ExpectAt(r.pntsSP[0], {0, 0, 0});
    ExpectAt(r.pntsSP[1], c.ret1);
    EXPECT_EQ(a.movtyp, 1);
    EXPECT_EQ(r.movtyp, 2);
    EXPECT_EQ(a.pntsSP[0].figtyp, 1);
    EXPECT_EQ(a.pntsSP[0].movtyp, 1);
    EXPECT_EQ(a.cntflg, 0);
    EXPECT_EQ(a.pntdir, 1);
    for (int k = 0; k < 3; ++k) {
      const double d = (a.pntsSP[1].cpntA[k] - a.pntsSP[0].cpntA[k]) / std::sqrt(200.0);
      EXPECT_NEAR(a.stVctA[k], d, 1e-12);
      EXPECT_NEAR(a.edVctA[k], d, 1e-12);
    }
  }
  // The side's box is the union of the candidates' boxes.
  EXPECT_NEAR(m.aprbox[0][0], -10, 1e-9);
  EXPECT_NEAR(m.aprbox[1][0], 10, 1e-9);
  EXPECT_NEAR(m.aprbox[0][2], 0, 1e-9);
  EXPECT_NEAR(m.aprbox[1][2], 10, 1e-9);
}

TEST_F(MoveFans, LineHeightDirectionAndZeroLength) {
  struct Case {
    const char* name;
    P3 v;
    int dir;
    double ldist, lrad;
    P3 p0;  // candidate 0 of the approach
  } cases[] = {
      {"90 degrees: capped", {1, 0, 0}, 1, 3, 90 * kDeg, {-3, 0, 1000}},
      {"1.5706 not above the limit", {1, 0, 0}, 1, 0.1, 1.5706, {-0.1, 0, std::tan(1.5706) * 0.1}},
      {"1.5706, capped by 1000", {1, 0, 0}, 1, 1, 1.5706, {-1, 0, 1000}},
      {"zero length", {1, 0, 0}, 1, 0, 0, {0, 0, 0}},
      {"plunge fans from x", {0, 0, -1}, 1, 2, 0, {-2, 0, 0}},
      {"sloped direction projected", {0, 3, 4}, 1, 2, 0, {0, -2, 0}},
      {"reverse order: minus the end direction", {0, 1, 0}, 2, 2, 0, {0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSplbfEltPPts e = At({0, 0, 0}, c.v);
    e.pntdir = static_cast<std::uint8_t>(c.dir);
    NSprjfMvPath m = Mv(12);
    ASSERT_EQ(NSprjMovPlyLn(1, &e, c.ldist, c.lrad, 0.6, 0.01, kTolA, &m), 0);
    ExpectAt(m.aprSP[0].pntsSP[0], c.p0, 1e-9 * (1 + std::fabs(c.p0[2])));
    ExpectAt(m.aprSP[0].pntsSP[1], {0, 0, 0});
    for (NSplbfEltPPts& cd : cand_) {
      if (cd.pntsSP != nullptr) BmFreeArea(cd.pntsSP);
      cd = NSplbfEltPPts{};
    }
  }
}

// ARC fans: 25 points on the circle of radius 5 through the base point,
// the hand-worked candidate 0 of both sides, and each point within cuttol of
// the arc's chords.
TEST_F(MoveFans, ArcFan) {
  const NSplbfEltPPts e = At({0, 0, 0}, {1, 0, 0});
  NSprjfMvPath m = Mv(12);
  ASSERT_EQ(NSprjMovPlyAc(1, &e, 5, 90 * kDeg, 0.01, kTolA, &m), 0);
  ASSERT_EQ(NSprjMovPlyAc(2, &e, 5, 90 * kDeg, 0.01, kTolA, &m), 0);
  EXPECT_EQ(m.aprkind, 2);
  const NSplbfEltPPts& a = m.aprSP[0];
  const NSplbfEltPPts& r = m.retSP[0];
  ASSERT_EQ(a.numPnt, 25);
  ASSERT_EQ(r.numPnt, 25);
  ExpectAt(a.pntsSP[0], {-5, 0, 5});
  ExpectAt(a.pntsSP[24], {0, 0, 0});
  ExpectAt(r.pntsSP[0], {0, 0, 0});
  ExpectAt(r.pntsSP[24], {5, 0, 5});
  for (int j = 0; j < 12; ++j) {
    SCOPED_TRACE(j);
    // Every candidate: on a circle of radius 5 about the point 5 above b,
    // in a vertical plane, with equal steps of 3.75 degrees.
    for (const NSplbfEltPPts* c : {&m.aprSP[j], &m.retSP[j]}) {
      for (int i = 0; i < c->numPnt; ++i) {
        const double* q = c->pntsSP[i].cpntA;
        EXPECT_NEAR(std::hypot(std::hypot(q[0], q[1]), q[2] - 5), 5, 1e-9);
      }
      for (int i = 0; i + 1 < c->numPnt; ++i) {
        EXPECT_NEAR(NSprjDist3(c->pntsSP[i].cpntA, c->pntsSP[i + 1].cpntA),
                    10 * std::sin(3.75 * kDeg / 2), 1e-9);
      }
    }
    // The approach ends on b, the retract starts there.
    ExpectAt(m.aprSP[j].pntsSP[24], {0, 0, 0});
    ExpectAt(m.retSP[j].pntsSP[0], {0, 0, 0});
    const double t = j * 30 * kDeg;
    ExpectAt(m.retSP[j].pntsSP[24], {5 * std::cos(t), 5 * std::sin(t), 5});
    ExpectAt(m.aprSP[j].pntsSP[0], {-5 * std::cos(t), -5 * std::sin(t), 5});
  }
}

// The arc by points: the count from the arc cosine, two points for an
// angle below one step, and the checked argument.
TEST_F(MoveFans, ArcByPoints) {
  const double c[3] = {0, 0, 5}, x[3] = {0, 0, -1}, w[3] = {1, 0, 0}, nrm[3] = {0, -1, 0};
  struct Case {
    const char* name;
    double ang, rad, cuttol;
    int st, n;
  } cases[] = {
      {"quarter, radius 5", 90 * kDeg, 5, 0.01, 0, 25},
      {"below one step: two points", 0.05, 5, 0.01, 0, 2},
      {"tolerance of the diameter: one chord", 90 * kDeg, 5, 10, 0, 2},
      {"tolerance 0", 90 * kDeg, 5, 0, -2, 0},
      {"negative tolerance", 90 * kDeg, 5, -1, -2, 0},
      {"radius 0", 90 * kDeg, 0, 0.01, -2, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    int n = 7;
    NSplbfPlyLPnt* p = reinterpret_cast<NSplbfPlyLPnt*>(&n);
    EXPECT_EQ(NSprjCArcPly(k.ang, k.rad, c, x, w, nrm, k.cuttol, kTolA, &n, &p), k.st);
    EXPECT_EQ(n, k.n);
    if (k.st != 0) {
      EXPECT_EQ(p, nullptr);
      continue;
    }
    ExpectAt(p[0], {0, 0, 5 - k.rad});
    ExpectAt(p[n - 1], {k.rad * std::sin(k.ang), 0, 5 - k.rad * std::cos(k.ang)});
    BmFreeArea(p);
  }
}

// The fallback: hand-worked ramp examples, the lift of an open path's
// retract, closed paths ramping over their own end, and a cut point within
// DISTANCE of the point before it dropped.
TEST_F(MoveFans, FallbackRampOrLift) {
  const std::vector<P3> line = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
  const std::vector<P3> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
  struct Case {
    const char* name;
    std::vector<P3> pts;
    int dir;
    bool closed;
    int side;
    double w;
    std::vector<P3> want;
  } cases[] = {
      {"approach, w 5", line, 1, false, 1, 5, {{5, 0, 5}, {0, 0, 0}}},
      {"retract, w 5: lift", line, 1, false, 2, 5, {{20, 0, 0}, {20, 0, 5}}},
      {"approach, w 25: whole path", line, 1, false, 1, 25, {{20, 0, 20}, {10, 0, 10}, {0, 0, 0}}},
      {"reverse open approach", line, 2, false, 1, 5, {{15, 0, 5}, {20, 0, 0}}},
      {"reverse open retract: lift at the first", line, 2, false, 2, 5, {{0, 0, 0}, {0, 0, 5}}},
      {"closed approach over the loop's end", square, 1, true, 1, 15,
       {{5, 10, 15}, {0, 10, 10}, {0, 0, 0}}},
      {"closed retract past the end", square, 1, true, 2, 15,
       {{0, 0, 0}, {10, 0, 10}, {10, 5, 15}}},
      {"cut point within DISTANCE of the one before dropped", square, 1, true, 2, 10.005,
       {{0, 0, 0}, {10, 0, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NSplbfEltPPts e = Elt(c.pts, c.dir, c.closed);
    NSplbfEltPPts out{};
    ASSERT_EQ(NSprjIOMovSp(c.side, &e, c.w, c.w, kTolA, &out), 0);
    ASSERT_EQ(out.numPnt, static_cast<int>(c.want.size()));
    for (int i = 0; i < out.numPnt; ++i) ExpectAt(out.pntsSP[i], c.want[static_cast<std::size_t>(i)]);
    EXPECT_EQ(out.movtyp, c.side);
    EXPECT_EQ(out.pntdir, 1);
    EXPECT_EQ(out.opnflg, 0);
    ExpectAt(out.pntsSP[0], {out.stPntA[0], out.stPntA[1], out.stPntA[2]});
    BmFreeArea(out.pntsSP);
  }
}

// Contour moves: the quarter arc of a hand-worked example, the ramp climbing
// 5 degrees over ldist, and a contour shorter than ldist.
TEST_F(MoveFans, ContourArcAndRamp) {
  NSplbfEltPPts e = At({0, 0, 0}, {1, 0, 0});
  NSprjfMvPath m = Mv(1);
  ASSERT_EQ(NSprjCntMovAc(1, &e, 2, 0, 0.01, kTolA, &m), 0);
  const NSplbfEltPPts& a = m.aprSP[0];
  ASSERT_EQ(a.numPnt, 16);
  ExpectAt(a.pntsSP[0], {-2, 2, 0});
  ExpectAt(a.pntsSP[15], {0, 0, 0});
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(std::hypot(a.pntsSP[i].cpntA[0], a.pntsSP[i].cpntA[1] - 2), 2, 1e-12);
  EXPECT_EQ(NSprjCntMovAc(2, &e, 2, 0, 0, kTolA, &m), -3);  // the arc cosine's argument

  const double ldist = 1 / std::tan(5 * kDeg);
  EXPECT_NEAR(ldist, 11.430052, 1e-6);
  struct Case {
    const char* name;
    double len;
    int side;
    P3 far;  // the ramp's end away from the contour
  } cases[] = {
      {"retract along 50", 50, 2, {ldist, 0, 1}},
      {"approach along 50 (open: over the first stretch)", 50, 1, {ldist, 0, 1}},
      {"shorter than ldist", 6, 2, {6, 0, 6 * std::tan(5 * kDeg)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<P3> pts;
    for (int i = 0; i <= 10; ++i) pts.push_back({c.len * i / 10, 0, 0});
    const NSplbfEltPPts ct = Elt(pts);
    NSprjfMvPath mv = Mv(1);
    ASSERT_EQ(NSprjCntMovSp(c.side, &ct, 1, ldist, kTolA, &mv), 0);
    const NSplbfEltPPts& s = c.side == 1 ? si_ : so_;
    // An open contour: the approach walks from the first point, the
    // retract from the last.
    const P3 far = c.side == 1 ? c.far : P3{c.len - c.far[0], 0, c.far[2]};
    const NSplbfPlyLPnt& q = c.side == 1 ? s.pntsSP[0] : s.pntsSP[s.numPnt - 1];
    ExpectAt(q, far, 1e-9);
    ExpectAt(c.side == 1 ? s.pntsSP[s.numPnt - 1] : s.pntsSP[0], c.side == 1 ? P3{0, 0, 0} : P3{c.len, 0, 0});
    BmFreeArea(s.pntsSP);
    (c.side == 1 ? si_ : so_) = NSplbfEltPPts{};
  }
}

}  // namespace
