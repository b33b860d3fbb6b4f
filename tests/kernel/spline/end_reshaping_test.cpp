// End reshaping of segments: the end move and its displacement against a
// brute-force maximum of the moved curve's distance, the cut of one
// segment, the extension with local deformation and the optimal move,
// checked by Bernstein sums and derivatives written out plainly.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/spline/spline_internal.h"
#include "tests/kernel/spline/bounded_copy_support.h"

namespace {

using bctest::Bezier;
using bctest::FreeShape;
using bctest::V3;
using bctest::Vec;

// First derivative in u of a cubic Bezier segment.
V3 Deriv(const double* cp, double u) {
  V3 d{0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const double b = bctest::Binom(2, i) * std::pow(u, i) * std::pow(1 - u, 2 - i);
    for (int k = 0; k < 3; ++k) d[k] += 3 * b * (cp[3 * (i + 1) + k] - cp[3 * i + k]);
  }
  return d;
}

// The largest distance between two Bezier segments of degree m at equal u.
double MaxGap(int m, const double* a, const double* b) {
  double best = 0.0;
  for (int i = 0; i <= 20000; ++i) {
    const double u = i / 20000.0;
    best = std::max(best, bctest::Dist(Bezier(m, a, u), Bezier(m, b, u)));
  }
  return best;
}

void ExpectNearV(const V3& a, const V3& b, double tol, const char* what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], tol) << what << " coord " << k;
}
V3 At(const double* p) { return {p[0], p[1], p[2]}; }

class EndReshapingTest : public bctest::BoundedCopyTest {};

const Vec kSeg = {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 1};

TEST_F(EndReshapingTest, EndMoveOntoTheOldEndWithTheOldTangentMovesNothing) {
  const double h = 2.0;  // segment over 1 .. 3
  for (int flag : {0, 1}) {
    const double* end = kSeg.data() + (flag == 0 ? 0 : 9);
    const double* nb = kSeg.data() + (flag == 0 ? 3 : 6);
    double vec[3];
    for (int k = 0; k < 3; ++k) vec[k] = (flag == 0 ? 3.0 : -3.0) * (nb[k] - end[k]) / h;
    double mod[3], disp = -1;
    ASSERT_EQ(zmfcD0(3, 3, kSeg.data(), 1.0, 3.0, flag, end, vec, mod, &disp), 0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(mod[k], nb[k], 1e-15);
    EXPECT_EQ(disp, 0.0);
  }
}

TEST_F(EndReshapingTest, NeighbourKeptGivesTheEndShiftAsDisplacement) {
  const double target[3] = {-0.3, 0.4, 0.0};  // |a| = 0.5
  double vec[3];
  for (int k = 0; k < 3; ++k) vec[k] = 3.0 * (kSeg[3 + k] - target[k]) / 2.0;
  double mod[3], disp = -1;
  ASSERT_EQ(zmfcD0(3, 3, kSeg.data(), 1.0, 3.0, 0, target, vec, mod, &disp), 0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(mod[k], kSeg[3 + k], 1e-15);
  EXPECT_NEAR(disp, 0.5, 1e-15);
}

TEST_F(EndReshapingTest, DisplacementIsTheLargestGapOfTheMovedSegment) {
  struct Move {
    double target[3], vec[3];
    int flag;
  };
  const Move moves[] = {{{4.1, 0.0, 1.0}, {0.0, -6.0, 0.0}, 1},
                        {{0.0, 0.05, 0.0}, {3.0, 6.0, 1.0}, 0},
                        {{4.0, 0.2, 1.2}, {1.5, -2.0, 0.0}, 1}};
  for (const Move& mv : moves) {
    double mod[3], disp = -1;
    ASSERT_EQ(zmfcD0(3, 3, kSeg.data(), 0.0, 1.0, mv.flag, mv.target, mv.vec, mod, &disp), 0);
    Vec moved = kSeg;
    const int e = mv.flag == 0 ? 0 : 3, n = mv.flag == 0 ? 1 : 2;
    for (int k = 0; k < 3; ++k) {
      moved[3 * e + k] = mv.target[k];
      moved[3 * n + k] = mod[k];
    }
    // The new end tangent is the one asked for.
    const V3 d = Deriv(moved.data(), mv.flag == 0 ? 0.0 : 1.0);
    ExpectNearV(d, At(mv.vec), 1e-12, "end derivative");
    EXPECT_NEAR(disp, MaxGap(3, kSeg.data(), moved.data()), 1e-6);
  }
}

TEST_F(EndReshapingTest, EndMoveArgumentErrors) {
  double mod[3], disp;
  const double p[3] = {0, 0, 0};
  EXPECT_EQ(zmfcD0(3, 2, kSeg.data(), 0, 1, 0, p, p, mod, &disp), -1);
  EXPECT_EQ(zmfcD0(3, 3, kSeg.data(), 0, 1, 2, p, p, mod, &disp), -9);
}

class SegmentOfCurveTest : public EndReshapingTest {
 protected:
  void SetUp() override {
    EndReshapingTest::SetUp();
    s_ = bctest::OpenC1();
    crv_ = Free(s_);
    // Segment 2 over 1 .. 2.
    cp_.assign(s_.cp.begin() + 9, s_.cp.begin() + 21);
  }
  V3 P(double t) const { return bctest::ShapePoint(s_, t); }
  FreeShape s_;
  YCrv* crv_ = nullptr;
  Vec cp_;
  const double brk_[2] = {1.0, 2.0};
};

TEST_F(SegmentOfCurveTest, PartOfOneSegmentIsTheSubSegment) {
  const double tol[2] = {0.01, 0.0};
  double work[24], out[12];
  for (const auto& t : {std::array<double, 2>{1.0, 2.0}, std::array<double, 2>{1.2, 1.7},
                        std::array<double, 2>{1.0, 1.5}, std::array<double, 2>{1.4, 2.0}}) {
    const V3 p1 = P(t[0]), p2 = P(t[1]);
    ASSERT_EQ(ydcvE50(crv_, cp_.data(), brk_, p1.data(), p2.data(), t.data(), work, tol, out), 0);
    for (double u : {0.0, 0.3, 0.8, 1.0}) {
      ExpectNearV(Bezier(3, out, u), P(t[0] + u * (t[1] - t[0])), 1e-12, "sub-segment");
    }
  }
  const std::array<double, 2> whole{1.0, 2.0};
  const V3 a = P(1.0), b = P(2.0);
  ASSERT_EQ(ydcvE50(crv_, cp_.data(), brk_, a.data(), b.data(), whole.data(), work, tol, out), 0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], cp_[i]);
}

TEST_F(SegmentOfCurveTest, PartNotLongerThanTheToleranceFails) {
  const double tol[2] = {0.5, 0.0};
  const std::array<double, 2> t{1.3, 1.4};
  const V3 p1 = P(t[0]), p2 = P(t[1]);
  double work[24], out[12];
  EXPECT_EQ(ydcvE50(crv_, cp_.data(), brk_, p1.data(), p2.data(), t.data(), work, tol, out), -4);
}

TEST_F(SegmentOfCurveTest, ExtensionAtTheEndReachesTheCurveWithItsTangent) {
  const double t = 2.4;
  const V3 p = P(t);
  double out[12], disp = -1;
  ASSERT_EQ(ydcvE51(crv_, 1, t, p.data(), brk_, cp_.data(), 1e-8, out, &disp), 0);
  ExpectNearV(At(out + 9), p, 1e-15, "end point");
  ExpectNearV(At(out), At(cp_.data()), 1e-12, "start point kept");
  // Derivative at the end in t: 3 (P3 - P2) / (t - brk0).
  double val[6];
  ASSERT_EQ(yvcv00(crv_->bcrv_p, t, 1, val), 0);
  V3 d = Deriv(out, 1.0);
  for (double& v : d) v /= t - brk_[0];
  ExpectNearV(d, At(val + 3), 1e-12, "end derivative");
  // Where nothing was moved the extension is the segment's own polynomial.
  double ext[12];
  ASSERT_EQ(zefcM0(3, 3, cp_.data(), 1.4, ext), 0);
  EXPECT_NEAR(disp, MaxGap(3, ext, out), 1e-6);
}

TEST_F(SegmentOfCurveTest, NoExtensionNeededStillMovesTheEnd) {
  const double t = 2.0 + 1e-9;
  const V3 p = P(2.0);
  double out[12], disp = -1;
  ASSERT_EQ(ydcvE51(crv_, 1, t, p.data(), brk_, cp_.data(), 1e-8, out, &disp), 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], cp_[i]);
  ExpectNearV(At(out + 9), p, 0.0, "end point");
  EXPECT_LT(disp, 1e-7);
}

TEST_F(SegmentOfCurveTest, StartInsideTheDeadBandKeepsTheSegmentsOwnSpan) {
  // t just after the segment's start: nothing is extended and the start
  // tangent is measured over the whole segment, so the neighbour point
  // barely moves.
  const double t = 1.0 + 5e-9;
  const V3 p = P(t);
  double out[12], disp = -1;
  ASSERT_EQ(ydcvE51(crv_, 0, t, p.data(), brk_, cp_.data(), 1e-8, out, &disp), 1);
  ExpectNearV(At(out + 3), At(cp_.data() + 3), 1e-6, "neighbour point");
  EXPECT_LT(disp, 1e-6);
}

TEST_F(SegmentOfCurveTest, ExtensionOfAnEmptyIntervalFails) {
  const double brk[2] = {1.0, 1.0 + 1e-9};
  const V3 p = P(2.5);
  double out[12], disp;
  EXPECT_EQ(ydcvE51(crv_, 1, 2.5, p.data(), brk, cp_.data(), 1e-8, out, &disp), -9);
}

TEST_F(EndReshapingTest, PeriodicExtensionAtTheStartReachesAcrossTheSeam) {
  const FreeShape s = bctest::PeriodicC1();
  YCrv* c = Free(s);
  const Vec seg1(s.cp.begin(), s.cp.begin() + 12);
  const double brk[2] = {0.0, 1.0};
  const V3 p = bctest::ShapePoint(s, 3.9);
  double out[12], disp = -1;
  ASSERT_EQ(ydcvE51(c, 0, 3.9, p.data(), brk, seg1.data(), 1e-8, out, &disp), 0);
  ExpectNearV(At(out), p, 1e-15, "start point");
  ExpectNearV(At(out + 9), At(seg1.data() + 9), 1e-12, "end kept");
  // The segment now spans -0.1 .. 1: its start derivative is the curve's.
  double val[6];
  ASSERT_EQ(yvcv00(c->bcrv_p, 3.9, 1, val), 0);
  V3 d = Deriv(out, 0.0);
  for (double& v : d) v /= 1.1;
  ExpectNearV(d, At(val + 3), 1e-12, "start derivative");
}

// A cubic over 1 .. 2 whose continuation the optimal move targets exactly,
// so the first attempt is kept and shows the starting share of the chord.
TEST_F(EndReshapingTest, OptimalMoveStartsWithTheShareOfTheChord) {
  const FreeShape s = bctest::OpenC1();
  YCrv* c = Free(s);
  const double ibrk[2] = {1.0, 2.0};
  const double tol[2] = {0.01, 0.0};
  // The segment's own polynomial at t = 2.3 (u = 1.3) and its derivative.
  const V3 ip = Bezier(3, kSeg.data(), 1.3);
  const V3 du = Deriv(kSeg.data(), 1.3);
  const double iv[6] = {ip[0], ip[1], ip[2], du[0], du[1], du[2]};
  struct G {
    double chord, share;
  };
  for (const G& g : {G{0.33, 16.0 / 33}, G{0.31, 8.0 / 31}, G{0.17, 8.0 / 17},
                     G{0.05, 2.0 / 5}}) {
    double obrk[3], out[21], work[12], disp = -1;
    ASSERT_EQ(ydcvE52(c, 1, g.chord, kSeg.data(), ip.data(), 2.3, iv, ibrk, tol, work, obrk, out,
                      &disp),
              0);
    EXPECT_NEAR(obrk[1], 2.0 - g.share, 1e-12) << g.chord;
    EXPECT_EQ(obrk[0], 1.0);
    EXPECT_EQ(obrk[2], 2.3);
    EXPECT_LT(disp, 1e-9);
    // The two segments are the one polynomial over 1 .. 2.3.
    for (double u : {0.0, 0.5, 1.0}) {
      ExpectNearV(Bezier(3, out, u), Bezier(3, kSeg.data(), u * (1.0 - g.share)), 1e-10, "first");
      const double t = obrk[1] + u * (2.3 - obrk[1]);
      ExpectNearV(Bezier(3, out + 9, u), Bezier(3, kSeg.data(), t - 1.0), 1e-10, "second");
    }
  }
}

TEST_F(EndReshapingTest, OptimalMoveEndsOnTheTargetAndHalvesUntilItFits) {
  const FreeShape s = bctest::OpenC1();
  YCrv* c = Free(s);
  const Vec seg2(s.cp.begin() + 9, s.cp.begin() + 21);
  const double ibrk[2] = {1.0, 2.0};
  const double tol[2] = {0.01, 0.0};
  for (int flag : {1, 0}) {
    const double it = flag == 1 ? 2.2 : 0.8;
    const V3 ip = bctest::ShapePoint(s, it);
    double iv[6];
    ASSERT_EQ(yvcv00(c->bcrv_p, it, 1, iv), 0);
    const double chord = bctest::Dist(seg2.data(), seg2.data() + 9);
    double obrk[3], out[21], work[12], disp = -1;
    ASSERT_EQ(
        ydcvE52(c, flag, chord, seg2.data(), ip.data(), it, iv, ibrk, tol, work, obrk, out, &disp),
        0);
    const double* moved = flag == 1 ? out + 9 : out;
    ExpectNearV(At(flag == 1 ? moved + 9 : moved), ip, 1e-15, "end on the target");
    // The share of the chord is one of 16, 8, 4 or 2 tolerances.
    const double share = flag == 1 ? (2.0 - obrk[1]) : (obrk[1] - 1.0);
    bool found = false;
    for (int g : {16, 8, 4, 2}) found = found || std::fabs(share - tol[0] * g / chord) < 1e-12;
    EXPECT_TRUE(found) << share;
    // The part that is kept is the source segment itself.
    const double* kept = flag == 1 ? out : out + 9;
    for (double u : {0.0, 0.5, 1.0}) {
      const double t = flag == 1 ? 1.0 + u * (obrk[1] - 1.0) : obrk[1] + u * (2.0 - obrk[1]);
      ExpectNearV(Bezier(3, kept, u), bctest::ShapePoint(s, t), 1e-12, "kept part");
    }
  }
}

TEST_F(EndReshapingTest, OptimalMoveOnAPeriodicCurveLiftsTheTargetParameter) {
  const FreeShape s = bctest::PeriodicC1();
  YCrv* c = Free(s);
  const Vec seg4(s.cp.begin() + 27, s.cp.begin() + 39);
  const double ibrk[2] = {3.0, 4.0};
  const double tol[2] = {0.01, 0.0};
  const V3 ip = bctest::ShapePoint(s, 0.3);
  double iv[6];
  ASSERT_EQ(yvcv00(c->bcrv_p, 0.3, 1, iv), 0);
  double obrk[3], out[21], work[12], disp = -1;
  ASSERT_EQ(ydcvE52(c, 1, bctest::Dist(seg4.data(), seg4.data() + 9), seg4.data(), ip.data(), 0.3,
                    iv, ibrk, tol, work, obrk, out, &disp),
            0);
  EXPECT_NEAR(obrk[2], 4.3, 1e-15);
  ExpectNearV(At(out + 18), ip, 1e-15, "end on the target");
  double obrk2[3];
  EXPECT_EQ(ydcvE52(c, 1, 5e-9, seg4.data(), ip.data(), 0.3, iv, ibrk, tol, work, obrk2, out,
                    &disp),
            -9);
}

}  // namespace
