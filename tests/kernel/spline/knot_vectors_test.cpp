// Knot vectors and knot spans.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kernel/spline/yspline.h"

namespace {

using Knots = std::vector<double>;

TEST(KnotSpan, BrkSpanSidesAndEnds) {
  const double brk[] = {0, 1, 2, 3, 4};
  struct Case {
    double t;
    int rl;
    int seg;
  } cases[] = {
      {2.0, 1, 3},  {2.0, -1, 2}, {2.0, 0, 2},  {-5.0, 1, 1}, {-5.0, -1, 1},
      {9.0, 1, 4},  {9.0, -1, 4}, {3.0, 1, 4},  {3.0, -1, 3}, {0.5, 1, 1},
      {1.0, 1, 2},  {1.0, -1, 1}, {4.0, 1, 4},  {0.0, -1, 1},
  };
  for (const Case& c : cases) {
    int seg = -7;
    EXPECT_EQ(zsBrkSpan(4, brk, c.t, c.rl, &seg), 0);
    EXPECT_EQ(seg, c.seg) << "t=" << c.t << " rl=" << c.rl;
  }
}

TEST(KnotSpan, KnotIndexOfSegments) {
  const double brk[] = {0, 1, 2, 3, 4};
  // Bezier-segmented cubic: k = m seg + 1.
  for (int seg = 1; seg <= 4; ++seg) {
    int s = 0, k = 0;
    ASSERT_EQ(zbbs90(3, 4, 3, brk, nullptr, seg - 0.5, 1, &s, &k), 0);
    EXPECT_EQ(s, seg);
    EXPECT_EQ(k, 3 * seg + 1);
  }
  // Per-break multiplicities 4, 1, 2, 1, 4: spans end at 4, 5, 7, 8.
  const std::int32_t mlt[] = {4, 1, 2, 1, 4};
  const int want[] = {4, 5, 7, 8};
  for (int seg = 1; seg <= 4; ++seg) {
    int s = 0, k = 0;
    ASSERT_EQ(zbbs90(3, 4, 0, brk, mlt, seg - 0.5, -1, &s, &k), 0);
    EXPECT_EQ(k, want[seg - 1]);
    k = 0;
    ASSERT_EQ(zbbs95(3, 4, 0, mlt, seg, &k), 0);
    EXPECT_EQ(k, want[seg - 1]);
    k = 0;
    ASSERT_EQ(zsKnotCount2(3, 4, 0, brk, mlt, seg - 0.5, 1, &s, &k), 0);
    EXPECT_EQ(k, want[seg - 1]);
  }
  // A negative multiplicity: the segment is still given, the knot index not.
  int s = 0, k = -9;
  EXPECT_EQ(zbbs90(3, 4, -1, brk, mlt, 2.5, 1, &s, &k), -1);
  EXPECT_EQ(s, 3);
  EXPECT_EQ(k, -9);
}

TEST(KnotSpan, Zbbs95RefusesBadArguments) {
  const std::int32_t mlt[] = {4, 1, 1, 4};
  struct Case {
    int m, nsgm, unimlt, segno;
  } bad[] = {{0, 3, 1, 1}, {3, 0, 1, 1}, {3, 3, -1, 1}, {3, 3, 4, 1}, {3, 3, 1, 0}, {3, 3, 1, 4}};
  for (const Case& c : bad) {
    int k = -9;
    EXPECT_EQ(zbbs95(c.m, c.nsgm, c.unimlt, mlt, c.segno, &k), -1);
    EXPECT_EQ(k, -9);
  }
  int k = 0;
  EXPECT_EQ(zbbs95(3, 3, 3, mlt, 3, &k), 0);  // unimlt = m is allowed
  EXPECT_EQ(k, 10);
}

TEST(KnotSpan, ControlPointCount) {
  int ncp = 0;
  zbbs94(3, 4, 1, nullptr, &ncp);
  EXPECT_EQ(ncp, 7);
  zbbs94(3, 4, 3, nullptr, &ncp);
  EXPECT_EQ(ncp, 13);
  const std::int32_t mlt[] = {4, 1, 2, 1, 4};
  zbbs94(3, 4, 0, mlt, &ncp);
  EXPECT_EQ(ncp, 8);
}

TEST(Multiplicities, UniformAndSums) {
  struct Case {
    int m, nsgm;
    std::vector<std::int32_t> mult;
    int periodic;
    int status, unimlt, sum;
  } cases[] = {
      {3, 1, {4, 4}, 0, 0, 3, 0},            // one open segment is Bezier-segmented
      {3, 4, {4, 1, 2, 1, 4}, 0, 0, 0, 4},   // mixed interior
      {3, 4, {4, 2, 2, 2, 4}, 0, 0, 2, 6},   // uniform interior
      {3, 2, {4, 3, 4}, 0, 0, 3, 3},         // two segments take mult[1]
      {3, 2, {4, 4, 4}, 0, -3, 0, 0},        // interior above the degree
      {3, 4, {4, 1, 4, 1, 4}, 0, -3, 0, 0},
      {3, 3, {3, 1, 1, 4}, 0, -3, 0, 0},     // open end not m + 1
      {3, 3, {4, 1, 0, 4}, 0, -3, 0, 0},     // zero multiplicity
      {3, 3, {2, 2, 2, 2}, 1, 0, 2, 4},      // periodic uniform
      {3, 3, {2, 1, 1, 2}, 1, 0, 0, 2},      // periodic, not uniform
      {3, 1, {2, 2}, 1, 0, 2, 0},            // periodic single segment
      {3, 3, {2, 1, 1, 1}, 1, -3, 0, 0},     // periodic ends differ
      {3, 3, {4, 1, 1, 4}, 1, -3, 0, 0},     // periodic above the degree
      {0, 3, {1, 1, 1, 1}, 0, -1, 0, 0},
      {3, 0, {4}, 0, -2, 0, 0},
  };
  for (const Case& c : cases) {
    int uni = -9, sum = -9;
    EXPECT_EQ(zbbs96(c.m, c.nsgm, c.mult.data(), c.periodic, &uni, &sum), c.status)
        << "m=" << c.m << " nsgm=" << c.nsgm << " periodic=" << c.periodic;
    EXPECT_EQ(uni, c.unimlt);
    EXPECT_EQ(sum, c.sum);
  }
}

TEST(KnotVector, WorkedExamples) {
  const double brk[] = {0, 1, 2, 3, 4};
  const Knots open = {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
  const Knots periodic = {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7};
  for (int form : {static_cast<int>(YOPEN), static_cast<int>(YPERIODIC)}) {
    const Knots& want = form == YPERIODIC ? periodic : open;
    Knots k(11, -99.0);
    int n = 0;
    ASSERT_EQ(zbbs91(3, 4, form, 1, brk, nullptr, 11, k.data(), &n), 0);
    EXPECT_EQ(n, 11);
    EXPECT_EQ(k, want);
    // Per-break multiplicities give the same vector.
    const std::int32_t mlt[] = {1, 1, 1, 1, 1};
    Knots k2(11, -99.0);
    ASSERT_EQ(zbbs91(3, 4, form, 0, brk, mlt, 11, k2.data(), &n), 0);
    EXPECT_EQ(k2, want);
    Knots k3(11, -99.0);
    ASSERT_EQ(zcfca0(brk, 4, 3, 1, form == YPERIODIC ? 1 : 0, 11, k3.data()), 0);
    EXPECT_EQ(k3, want);
  }
}

TEST(KnotVector, OpenWithPerBreakMultiplicities) {
  const double brk[] = {0, 1, 2.5, 4};
  const std::int32_t mlt[] = {9, 2, 1, 9};  // end entries are not read for an open vector
  Knots k(12, -99.0);
  int n = 0;
  ASSERT_EQ(zbbs91(2, 3, YOPEN, 0, brk, mlt, 12, k.data(), &n), 0);
  EXPECT_EQ(n, 9);
  const Knots want = {0, 0, 0, 1, 1, 2.5, 4, 4, 4};
  EXPECT_EQ(Knots(k.begin(), k.begin() + n), want);
}

// Both builders agree on periodic vectors for every degree and multiplicity
// with enough segments, and the vector repeats with the period.
TEST(KnotVector, PeriodicBuildersAgree) {
  const double brk[] = {0.5, 1.0, 2.0, 3.5, 4.0, 6.0, 7.5};
  const int nsgm = 6;
  const double T = brk[nsgm] - brk[0];
  for (int m = 1; m <= 5; ++m) {
    for (int mult = 1; mult <= m; ++mult) {
      const int ncp = m + 1 + mult * (nsgm - 1);
      const int nk = m + ncp + 1;
      Knots a(nk + 3, -99.0), b(nk + 3, -99.0);
      int n = 0;
      ASSERT_EQ(zbbs91(m, nsgm, YPERIODIC, mult, brk, nullptr, nk, a.data(), &n), 0);
      ASSERT_EQ(n, nk);
      ASSERT_EQ(zcfca0(brk, nsgm, m, mult, 1, nk, b.data()), 0);
      for (int i = 0; i < nk; ++i) EXPECT_DOUBLE_EQ(a[i], b[i]) << "m=" << m << " mult=" << mult << " i=" << i;
      EXPECT_EQ(a[nk], -99.0);  // nothing written past the vector
      EXPECT_EQ(a[m], brk[0]);
      EXPECT_EQ(a[ncp], brk[nsgm]);
      // knot[i + L] = knot[i] + T where L is the number of interior knots plus the end multiplicity.
      const int shift = mult * nsgm;
      for (int i = 0; i + shift < nk; ++i) EXPECT_NEAR(a[i + shift], a[i] + T, 1e-12);
    }
  }
}

TEST(KnotVector, Failures) {
  const double brk[] = {0, 1, 2, 3, 4};
  Knots k(20, -99.0);
  int n = -5;
  // One short of the needed length: nothing written for a uniform vector.
  EXPECT_EQ(zbbs91(3, 4, YOPEN, 1, brk, nullptr, 10, k.data(), &n), -2);
  EXPECT_EQ(k[0], -99.0);
  EXPECT_EQ(n, -5);
  const std::int32_t mlt[] = {4, 1, 1, 1, 4};
  EXPECT_EQ(zbbs91(3, 4, YOPEN, 0, brk, mlt, 10, k.data(), &n), -2);
  const std::int32_t ends_differ[] = {2, 1, 1, 1, 1};
  EXPECT_EQ(zbbs91(3, 4, YPERIODIC, 0, brk, ends_differ, 20, k.data(), &n), -1);
  EXPECT_EQ(zbbs91(0, 4, YOPEN, 1, brk, nullptr, 20, k.data(), &n), -1);
  EXPECT_EQ(zbbs91(3, 0, YOPEN, 1, brk, nullptr, 20, k.data(), &n), -1);
  EXPECT_EQ(zbbs91(3, 4, YOPEN, 5, brk, nullptr, 20, k.data(), &n), -1);
  EXPECT_EQ(zbbs91(3, 4, YOPEN, 4, brk, nullptr, 20, k.data(), &n), 0);  // up to m + 1
  // A negative interior multiplicity would move the end block before the vector.
  const std::int32_t negative[] = {4, -9, 1, 1, 4};
  EXPECT_EQ(zbbs91(3, 4, YOPEN, 0, brk, negative, 20, k.data(), &n), -1);
  // A periodic end multiplicity of 0 leaves nothing to continue from.
  const std::int32_t zero_ends[] = {0, 1, 1, 1, 0};
  EXPECT_EQ(zbbs91(3, 4, YPERIODIC, 0, brk, zero_ends, 20, k.data(), &n), -1);

  EXPECT_EQ(zcfca0(brk, 4, 3, 1, 2, 11, k.data()), -1);
  EXPECT_EQ(zcfca0(brk, 0, 3, 1, 0, 11, k.data()), -2);
  EXPECT_EQ(zcfca0(brk, 4, 0, 1, 0, 11, k.data()), -3);
  EXPECT_EQ(zcfca0(brk, 4, 3, 0, 0, 11, k.data()), -4);
  // Periodic degree 5 with single knots wraps 6 break points: 4 segments are too few.
  k.assign(20, -99.0);
  EXPECT_EQ(zcfca0(brk, 4, 5, 1, 1, 13, k.data()), -5);
  EXPECT_EQ(k[0], -99.0);
  EXPECT_EQ(zcfca0(brk, 4, 3, 1, 1, 11, k.data()), 0);
}

}  // namespace

