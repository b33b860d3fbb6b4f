// Knot insertion, knot removal, seam removal, Bezier elevation and Bezier
// subdivision on bare arrays, checked against a plain de Boor evaluation:
// the shape is kept, insertion then removal gives the points back, and the
// fixed arrays of the operations are never written past (the arrays here
// are exactly as large as the operations are told, so the sanitizer sees
// any overrun).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/spline/knot_reference.h"

namespace {

using knotref::Ivec;
using knotref::Vec;

// A curve on bare arrays.
struct Arr {
  int hdim = 3;
  int m = 3;
  int form = YOPEN;
  int unimlt = 1;
  Vec brk;
  Ivec mlt;
  Vec cp;
  Vec knot;
  int ncp() const { return static_cast<int>(cp.size()) / hdim; }
  int nsgm() const { return static_cast<int>(brk.size()) - 1; }
  const std::int32_t* mltp() const { return mlt.empty() ? nullptr : mlt.data(); }
};

// Control points from a fixed seed (homogeneous: weights 0.5..2 multiplied in).
Vec Points(int n, int hdim, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> xyz(-3.0, 3.0), w(0.5, 2.0);
  Vec cp;
  for (int i = 0; i < n; ++i) {
    const double wt = hdim == 4 ? w(gen) : 1.0;
    for (int c = 0; c < 3; ++c) cp.push_back(xyz(gen) * wt);
    if (hdim == 4) cp.push_back(wt);
  }
  return cp;
}

// An open curve with its clamped knots.
Arr Open(int m, Vec brk, int unimlt, Ivec mlt, int hdim, unsigned seed) {
  Arr a;
  a.hdim = hdim;
  a.m = m;
  a.unimlt = unimlt;
  a.brk = brk;
  a.mlt = mlt;
  int ncp = 0;
  zbbs94(m, a.nsgm(), unimlt, a.mltp(), &ncp);
  a.cp = Points(ncp, hdim, seed);
  a.knot = knotref::Clamped(m, brk, unimlt, mlt);
  return a;
}

// A periodic curve: the first m points repeated at the end (uniform
// multiplicity 1) and the kernel's periodic knot layout.
Arr Periodic(int m, Vec brk, int hdim, unsigned seed) {
  Arr a;
  a.hdim = hdim;
  a.m = m;
  a.form = YPERIODIC;
  a.unimlt = 1;
  a.brk = brk;
  const int n = a.nsgm();
  Vec base = Points(n, hdim, seed);
  a.cp = base;
  for (int i = 0; i < m; ++i) a.cp.insert(a.cp.end(), base.begin() + i * hdim, base.begin() + (i + 1) * hdim);
  a.knot.assign(a.ncp() + m + 1, 0.0);
  int nk = 0;
  EXPECT_EQ(zbbs91(m, n, YPERIODIC, 1, brk.data(), nullptr, static_cast<int>(a.knot.size()),
                   a.knot.data(), &nk),
            0);
  return a;
}

// Largest gap between two curves (homogeneous points divided out) at 400
// samples of the domain and at every break.
double Gap(const Arr& a, int ncp_b, const Vec& knot_b, const Vec& cp_b, int m_b = -1) {
  if (m_b < 0) m_b = a.m;
  const double t0 = a.brk.front(), t1 = a.brk.back();
  Vec ts = a.brk;
  for (int i = 0; i <= 400; ++i) ts.push_back(t0 + (t1 - t0) * i / 400.0);
  const Vec cpb(cp_b.begin(), cp_b.begin() + ncp_b * a.hdim);
  double gap = 0.0;
  for (double t : ts) {
    Vec p = knotref::DeBoor(a.m, a.knot, a.cp, a.hdim, t);
    Vec q = knotref::DeBoor(m_b, knot_b, cpb, a.hdim, t);
    const double wp = a.hdim == 4 ? p[3] : 1.0, wq = a.hdim == 4 ? q[3] : 1.0;
    for (int c = 0; c < 3; ++c) gap = std::max(gap, std::fabs(p[c] / wp - q[c] / wq));
  }
  return gap;
}

// The result of zbbs15, its arrays exactly as large as it is told.
struct Ins {
  int status = 0;
  int ncp = 0;
  int nprm = 0;
  Vec brk_new, cp, knot, prm;
  Ivec ntime;
};

Ins Insert(const Arr& a, int cap, Vec brk_new, int unimlt_new, const Ivec& mlt_new) {
  Ins r;
  const int nsgm_new = static_cast<int>(brk_new.size()) - 1;
  r.brk_new = brk_new;
  r.cp.assign(static_cast<std::size_t>(cap) * a.hdim, -999.0);
  r.knot.assign(cap + a.m + 1, -999.0);
  r.prm.assign(nsgm_new + 1, -999.0);
  r.ntime.assign(nsgm_new + 1, -999);
  r.status = zbbs15(a.hdim, a.m, a.ncp(), a.nsgm(), a.form, a.unimlt, a.cp.data(), a.brk.data(),
                    a.knot.data(), a.mltp(), cap, nsgm_new, unimlt_new, r.brk_new.data(),
                    mlt_new.empty() ? nullptr : mlt_new.data(), &r.ncp, r.cp.data(),
                    r.knot.data(), &r.nprm, r.prm.data(), r.ntime.data());
  r.knot.resize(r.ncp + a.m + 1);
  return r;
}

struct InsCase {
  const char* name;
  Arr curve;
  Vec brk_new;
  int unimlt_new;
  Ivec mlt_new;
  int added;      // points the insertion adds
  int nlisted;    // entries of the insertion list
};

std::vector<InsCase> InsCases() {
  return {
      {"RaiseInteriorBreakOfCubic", Open(3, {0, 1, 2, 3}, 1, {}, 3, 1), {0, 1, 2, 3}, 0,
       {4, 3, 1, 4}, 2, 1},
      {"NewBreaksWithMultiplicities", Open(3, {0, 1, 2}, 1, {}, 3, 2), {0, 0.5, 1, 1.7, 2}, 0,
       {4, 2, 1, 3, 4}, 5, 2},
      {"PerBreakToBezierForm", Open(2, {0, 1, 2.5, 3}, 0, {3, 2, 1, 3}, 3, 3), {0, 1, 2.5, 3}, 2,
       {}, 1, 1},
      {"RationalHomogeneous", Open(3, {0, 0.4, 1.3, 2}, 1, {}, 4, 4), {0, 0.4, 0.9, 1.3, 2}, 3,
       {}, 7, 3},
      {"DegreeFiveUniformToBezier", Open(5, {0, 1, 2, 3}, 2, {}, 3, 5), {0, 1, 2, 3}, 5, {}, 6, 2},
      {"NothingToInsert", Open(3, {0, 1, 2, 3}, 1, {}, 3, 6), {0, 1, 2, 3}, 1, {}, 0, 0},
      {"PeriodicStartRaised", Periodic(3, {0, 1, 2, 3, 4}, 3, 7), {0, 1, 2, 3, 4}, 0,
       {3, 1, 1, 1, 3}, 0, 1},
      {"PeriodicInteriorNewBreak", Periodic(3, {0, 1, 2, 3, 4}, 3, 8), {0, 1, 1.5, 2, 3, 4}, 0,
       {1, 1, 2, 1, 1, 1}, 2, 1},
      {"PeriodicToBezierForm", Periodic(3, {0, 1, 2, 3, 4}, 4, 9), {0, 1, 2, 3, 4}, 3, {}, 6, 4},
      {"PeriodicQuadraticNewBreaks", Periodic(2, {0, 0.5, 1.5, 2, 3}, 3, 10),
       {0, 0.25, 0.5, 1.5, 2, 2.5, 3}, 0, {1, 1, 1, 1, 1, 2, 1}, 3, 2},
  };
}

class KnotInsertion : public ::testing::TestWithParam<InsCase> {};

TEST_P(KnotInsertion, KeepsTheShapeAndListsTheInsertions) {
  const InsCase& c = GetParam();
  const Arr& a = c.curve;
  const int want = a.ncp() + c.added;
  const Ins r = Insert(a, want, c.brk_new, c.unimlt_new, c.mlt_new);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ncp, want);
  EXPECT_EQ(r.nprm, c.nlisted);
  int total = 0;
  for (int i = 0; i < r.nprm; ++i) total += r.ntime[i];
  EXPECT_GE(total, c.added);
  EXPECT_LT(Gap(a, r.ncp, r.knot, r.cp), 1e-12);
  // Every wanted break has its multiplicity in the domain.
  const int nsgm_new = static_cast<int>(c.brk_new.size()) - 1;
  for (int i = 1; i < nsgm_new; ++i) {
    const int want_m = c.unimlt_new > 0 ? c.unimlt_new : c.mlt_new[i];
    EXPECT_EQ(knotref::Count(r.knot, r.brk_new[i]), want_m) << "break " << i;
  }
  for (std::size_t i = 1; i < r.knot.size(); ++i) EXPECT_LE(r.knot[i - 1], r.knot[i]);
  if (a.form == YPERIODIC) {
    // The knots continue with the period beyond both ends.
    const double period = a.brk.back() - a.brk.front();
    int g = 0;
    for (int i = 0; i < nsgm_new; ++i) g += c.unimlt_new > 0 ? c.unimlt_new : c.mlt_new[i];
    for (std::size_t i = 0; i + g < r.knot.size(); ++i) {
      EXPECT_NEAR(r.knot[i + g] - r.knot[i], period, 1e-12) << "knot " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, KnotInsertion, ::testing::ValuesIn(InsCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KnotInsertionLimits, CapacityStatusWithoutOverrun) {
  for (const InsCase& c : InsCases()) {
    if (c.added == 0) continue;
    const Arr& a = c.curve;
    const Ins r = Insert(a, a.ncp() + c.added - 1, c.brk_new, c.unimlt_new, c.mlt_new);
    EXPECT_EQ(r.status, -3) << c.name;
  }
  // Output arrays smaller than the input itself.
  const Arr a = Open(3, {0, 1, 2, 3}, 1, {}, 3, 11);
  EXPECT_EQ(Insert(a, a.ncp() - 1, {0, 1, 2, 3}, 1, {}).status, -3);
}

TEST(KnotInsertionLimits, RefusedVectorsAndCounts) {
  const Arr a = Open(3, {0, 1, 2, 3}, 2, {}, 3, 12);
  const int cap = 20;
  EXPECT_EQ(Insert(a, cap, {0, 1, 2, 3.5}, 2, {}).status, -2) << "end break moved";
  EXPECT_EQ(Insert(a, cap, {0, 1, 2, 3}, 1, {}).status, -2) << "multiplicity lowered";
  EXPECT_EQ(Insert(a, cap, {0, 1.5, 2, 3}, 2, {}).status, -2) << "old break dropped";
  EXPECT_EQ(Insert(a, cap, {0, 1, 2, 3}, 0, {4, 5, 2, 4}).status, -9) << "above m + 1";
  EXPECT_EQ(Insert(a, cap, {0, 1, 1 + 5e-11, 2, 3}, 0, {4, 3, 1, 2, 4}).status, -9)
      << "two values closer than 1e-10";
  {
    Vec brk_new = a.brk, cp(60), knot(30), prm(4);
    Ivec nt(4);
    int n = 0, np = 0;
    EXPECT_EQ(zbbs15(0, 3, a.ncp(), 3, YOPEN, 2, a.cp.data(), a.brk.data(), a.knot.data(), nullptr,
                     cap, 3, 2, brk_new.data(), nullptr, &n, cp.data(), knot.data(), &np,
                     prm.data(), nt.data()),
              -1);
  }
  EXPECT_EQ(Insert(a, cap, {0, 1, 2, 3}, -1, {}).status, -1);
  // Exactly m + 1 at a break is a break of full multiplicity.
  EXPECT_EQ(Insert(a, cap, {0, 1, 2, 3}, 0, {4, 4, 2, 4}).status, 0);
}

TEST(KnotInsertionLimits, ValueNearABreakGoesOnTheBreak) {
  const Arr a = Open(3, {0, 1, 2, 3}, 1, {}, 3, 13);
  const Ins r = Insert(a, 20, {0, 1, 1 + 5e-11, 2, 3}, 0, {4, 1, 2, 1, 4});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(knotref::Count(r.knot, 1.0), 3);
  EXPECT_LT(Gap(a, r.ncp, r.knot, r.cp), 1e-12);
}

// Insert then remove: the points come back.
struct RoundCase {
  const char* name;
  Arr curve;
  Vec brk_new;
  Ivec mlt_new;
  int rem_brk;   // the break whose inserted copies are removed
  int ntime;     // copies inserted and removed
  int nsgm_after;
};

std::vector<RoundCase> RoundCases() {
  return {
      {"NewSimpleBreakInCubic", Open(3, {0, 1, 2, 3}, 1, {}, 3, 21), {0, 1, 1.4, 2, 3},
       {4, 1, 1, 1, 4}, 2, 1, 3},
      {"NewDoubleBreakInCubic", Open(3, {0, 1, 2, 3}, 1, {}, 3, 22), {0, 1, 1.4, 2, 3},
       {4, 1, 2, 1, 4}, 2, 2, 3},
      {"NewFullBreakInCubic", Open(3, {0, 1, 2, 3}, 1, {}, 3, 23), {0, 1, 1.4, 2, 3},
       {4, 1, 3, 1, 4}, 2, 3, 3},
      {"RaisedBreakOfQuartic", Open(4, {0, 1, 2, 3}, 1, {}, 3, 24), {0, 1, 2, 3},
       {5, 1, 4, 5}, 2, 3, 3},
      {"RationalQuintic", Open(5, {0, 0.3, 1.1, 2}, 2, {}, 4, 25), {0, 0.3, 0.7, 1.1, 2},
       {6, 2, 3, 2, 6}, 2, 3, 3},
      {"QuadraticRaised", Open(2, {0, 1, 2, 3, 4}, 1, {}, 3, 26), {0, 1, 2, 3, 4},
       {3, 1, 2, 1, 3}, 2, 1, 4},
  };
}

class InsertRemove : public ::testing::TestWithParam<RoundCase> {};

TEST_P(InsertRemove, GivesTheCurveBack) {
  const RoundCase& c = GetParam();
  const Arr& a = c.curve;
  Ins r = Insert(a, 40, c.brk_new, 0, c.mlt_new);
  ASSERT_EQ(r.status, 0);
  const int nsgm_new = static_cast<int>(c.brk_new.size()) - 1;
  Ivec mlt_in = c.mlt_new;
  Vec wk((2 * a.m + 1) * a.hdim, -999.0);
  int ncp2 = 0, nsgm2 = 0;
  const int st = zbbs17(a.hdim, a.m, r.ncp, nsgm_new, a.hdim == 4 ? 1 : 0, 0, r.cp.data(),
                        r.brk_new.data(), r.knot.data(), mlt_in.data(), 1, 1e-8, c.rem_brk,
                        c.ntime, &ncp2, &nsgm2, wk.data());
  EXPECT_EQ(st, 0);
  ASSERT_EQ(ncp2, a.ncp());
  EXPECT_EQ(nsgm2, c.nsgm_after);
  for (int i = 0; i < a.ncp() * a.hdim; ++i) EXPECT_NEAR(r.cp[i], a.cp[i], 1e-12) << "coord " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertRemove, ::testing::ValuesIn(RoundCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KnotRemoval, NeededKnotIsRemovedWithTheToleranceStatus) {
  const Arr a = Open(3, {0, 1, 2, 3}, 1, {}, 3, 31);
  for (int chk : {1, 0}) {
    Vec cp = a.cp;
    Vec wk(7 * 3);
    int ncp2 = 0, nsgm2 = 0;
    const int st = zbbs17(3, 3, a.ncp(), 3, 0, 1, cp.data(), a.brk.data(), a.knot.data(),
                          nullptr, chk, 1e-8, 1, 1, &ncp2, &nsgm2, wk.data());
    EXPECT_EQ(st, chk == 1 ? 1 : 0);
    EXPECT_EQ(ncp2, a.ncp() - 1);
    EXPECT_EQ(nsgm2, 2);
  }
  // The rational form of the test distance: a weight of 0 is refused.
  Arr r = Open(3, {0, 1, 2, 3}, 1, {}, 4, 32);
  r.cp[3] = 0.0;
  Vec wk(7 * 4);
  int ncp2 = 0, nsgm2 = 0;
  EXPECT_EQ(zbbs17(4, 3, r.ncp(), 3, 1, 1, r.cp.data(), r.brk.data(), r.knot.data(), nullptr, 1,
                   1e-8, 1, 1, &ncp2, &nsgm2, wk.data()),
            -2);
}

TEST(KnotRemoval, RefusedArguments) {
  const Arr a = Open(3, {0, 1, 2, 3}, 2, {}, 3, 33);
  Vec wk(7 * 3);
  int n = 0, s = 0;
  Vec cp = a.cp;
  auto rem = [&](int rem_brk, int ntime) {
    return zbbs17(3, 3, a.ncp(), 3, 0, 2, cp.data(), a.brk.data(), a.knot.data(), nullptr, 0,
                  1e-8, rem_brk, ntime, &n, &s, wk.data());
  };
  EXPECT_EQ(rem(0, 1), -1);
  EXPECT_EQ(rem(3, 1), -1);
  EXPECT_EQ(rem(1, 3), -1);
  // Every copy of a break goes: one segment less.
  EXPECT_GE(rem(1, 2), 0);
  EXPECT_EQ(s, 2);
}

TEST(KnotRemoval, ScratchOfTwoMPlusOnePointsIsNeverOverrun) {
  // Three copies of a simple knot would need more than 2m + 1 scratch
  // points; the removal is refused before it writes.
  const Arr a = Open(3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, {}, 3, 34);
  Vec cp = a.cp;
  Vec wk(7 * 3, -999.0);
  EXPECT_EQ(zbbsD2(3, 3, a.ncp(), cp.data(), a.knot.data(), 0, 1e-8, 7, 1, 3, wk.data()), -1);
  // Copies that would reach before the first point or past the last.
  EXPECT_EQ(zbbsD2(3, 3, a.ncp(), cp.data(), a.knot.data(), 0, 1e-8, 3, 1, 1, wk.data()), -1);
  EXPECT_EQ(zbbsD2(3, 3, a.ncp(), cp.data(), a.knot.data(), 0, 1e-8, 12, 1, 2, wk.data()), -1);
  EXPECT_EQ(zbbsD2(0, 3, a.ncp(), cp.data(), a.knot.data(), 0, 1e-8, 7, 1, 1, wk.data()), -1);
  EXPECT_EQ(cp, a.cp);
  EXPECT_EQ(wk, Vec(7 * 3, -999.0));
}

TEST(SeamRemoval, WithoutCopiesToRemoveOnlyTheSharedPointsMeet) {
  // A closed quadratic of 2 Bezier segments whose end points differ a little.
  const int m = 2, ncp = 5;
  Vec brk = {0, 1, 2};
  Vec knot = knotref::Clamped(m, brk, 2, {});
  Vec cp = {1, 0, 0, 1, 1, 0, 0, 1, 0, -1, 0, 0, 1.001, 0, 0};
  Vec out(ncp * 3), kout(ncp + m + 1), K(ncp + m + 1), W(ncp * 3), rem(5 * 3);
  EXPECT_EQ(zbbs19(3, m, ncp, 2, 0, 2, cp.data(), brk.data(), knot.data(), nullptr, 1, 0.01, 2,
                   out.data(), kout.data(), K.data(), W.data(), rem.data()),
            0);
  EXPECT_DOUBLE_EQ(out[0], 1.0005);
  EXPECT_DOUBLE_EQ(out[12], 1.0005);
  EXPECT_EQ(kout[0], knot[ncp - 1] - 2.0);
  EXPECT_EQ(kout[ncp + m], knot[m + 1] + 2.0);
  EXPECT_EQ(zbbs19(3, m, ncp, 2, 0, 2, cp.data(), brk.data(), knot.data(), nullptr, 1, 1e-4, 2,
                   out.data(), kout.data(), K.data(), W.data(), rem.data()),
            1);
  EXPECT_EQ(zbbs19(3, m, ncp, 2, 0, 2, cp.data(), brk.data(), knot.data(), nullptr, 1, 1e-4, 3,
                   out.data(), kout.data(), K.data(), W.data(), rem.data()),
            -2);
}

TEST(SeamRemoval, LowersTheSeamOfAClosedCubicWithoutChangingIt) {
  // A periodic cubic made Bezier-segmented (seam multiplicity 3) by
  // insertion, laid out clamped, then brought back to seam multiplicity 1:
  // the curve is the periodic one again.
  const Arr p = Periodic(3, {0, 1, 2, 3, 4}, 3, 41);
  const Ins bz = Insert(p, 13, {0, 1, 2, 3, 4}, 3, {});
  ASSERT_EQ(bz.status, 0);
  const Vec clamped = knotref::Clamped(3, p.brk, 3, {});
  const int sh = 2, ncp = 13, nk = ncp + 4;
  Vec out(ncp * 3), kout(nk), K(nk + 2 * sh), W((ncp + 2 * sh) * 3), rem(7 * 3);
  EXPECT_EQ(zbbs19(3, 3, ncp, 4, 0, 3, bz.cp.data(), p.brk.data(), clamped.data(), nullptr, 1,
                   1e-8, 1, out.data(), kout.data(), K.data(), W.data(), rem.data()),
            0);
  // The result keeps ncp points; its seam has one copy of brk[0] in the
  // domain, and it is the same closed curve.
  EXPECT_EQ(knotref::Count(Vec(kout.begin() + 3, kout.begin() + ncp + 1), 0.0), 1);
  Arr back = p;
  EXPECT_LT(Gap(back, ncp, kout, out), 1e-12);
}

TEST(BezierElevation, RaisedPolygonKeepsTheShape) {
  const int m = 2, nsgm = 3, t = 3;
  const Vec brk = {0, 1, 2, 3};
  Arr a = Open(m, brk, m, {}, 3, 51);
  Vec out((static_cast<std::size_t>(m + t) * nsgm + 1) * 3, -999.0);
  ASSERT_EQ(zbbz21(3, m, t, nsgm, a.cp.data(), out.data()), 0);
  const Vec knot = knotref::Clamped(m + t, brk, m + t, {});
  EXPECT_LT(Gap(a, (m + t) * nsgm + 1, knot, out, m + t), 1e-12);
  // Four doubles a point are raised alike (homogeneous points).
  Arr r = Open(3, {0, 1, 2}, 3, {}, 4, 52);
  Vec out4((5 * 2 + 1) * 4);
  ASSERT_EQ(zbbz21(4, 3, 2, 2, r.cp.data(), out4.data()), 0);
  EXPECT_LT(Gap(r, 11, knotref::Clamped(5, r.brk, 5, {}), out4, 5), 1e-12);
}

TEST(BezierElevation, CopyNothingAndRefusals) {
  const Arr a = Open(3, {0, 1, 2}, 3, {}, 3, 53);
  Vec out(a.cp.size(), -999.0);
  EXPECT_EQ(zbbz21(3, 3, 0, 2, a.cp.data(), out.data()), 1);
  EXPECT_EQ(out, a.cp);
  Vec none(a.cp.size(), -999.0);
  EXPECT_EQ(zbbz21(3, 3, -1, 2, a.cp.data(), none.data()), 2);
  EXPECT_EQ(none, Vec(a.cp.size(), -999.0));
  EXPECT_EQ(zbbz21(0, 3, 1, 2, a.cp.data(), none.data()), -1);
  EXPECT_EQ(zbbz21(3, 0, 1, 2, a.cp.data(), none.data()), -1);
  EXPECT_EQ(zbbz21(3, 3, 1, 0, a.cp.data(), none.data()), -1);
}

TEST(BezierSubdivision, HalvesOfAHighDegreeSegment) {
  // Degree 70: beyond any small fixed buffer; both halves are exactly
  // sized arrays.
  for (int m : {1, 3, 70}) {
    const Arr a = Open(m, {0, 1}, m, {}, 3, 60 + static_cast<unsigned>(m));
    Vec l((m + 1) * 3), r((m + 1) * 3);
    const double u = 0.37;
    ASSERT_EQ(zdfca0(3, u, m, a.cp.data(), l.data(), r.data()), 0);
    const Vec kl = knotref::Clamped(m, {0, u}, m, {}), kr = knotref::Clamped(m, {u, 1}, m, {});
    for (int i = 0; i <= 20; ++i) {
      const double tl = u * i / 20.0, tr = u + (1 - u) * i / 20.0;
      const Vec p = knotref::DeBoor(m, a.knot, a.cp, 3, tl), q = knotref::DeBoor(m, kl, l, 3, tl);
      const Vec p2 = knotref::DeBoor(m, a.knot, a.cp, 3, tr), q2 = knotref::DeBoor(m, kr, r, 3, tr);
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(p[c], q[c], 1e-12) << m;
        EXPECT_NEAR(p2[c], q2[c], 1e-12) << m;
      }
    }
  }
  // A plane segment: z of both halves is 0.
  Vec cp = {0, 0, 7, 1, 2, 7, 2, 0, 7};
  Vec l(9), r(9);
  zdfca0(2, 0.5, 2, cp.data(), l.data(), r.data());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(l[3 * i + 2], 0.0);
    EXPECT_EQ(r[3 * i + 2], 0.0);
  }
  EXPECT_DOUBLE_EQ(l[6], 1.0);
  EXPECT_DOUBLE_EQ(l[7], 1.0);
}

TEST(SurfaceKnotInsertion, BothDirectionsKeepTheSurface) {
  // A bicubic net of one patch in u (4 points) by two segments in v.
  const int mu = 3, mv = 2, nup = 4, nvp = 4, hdim = 3;
  const Vec brku = {0, 1}, brkv = {0, 0.5, 1};
  const Vec knotu = knotref::Clamped(mu, brku, 3, {}), knotv = knotref::Clamped(mv, brkv, 1, {});
  const Vec net = Points(nup * nvp, hdim, 71);
  Vec brku_new = {0, 0.4, 1}, brkv_new = {0, 0.3, 0.5, 1};
  const Ivec mu_new = {4, 2, 4}, mv_new = {3, 2, 1, 3};
  const int nup_new = 6, nvp_new = 6;
  Vec cp_new(hdim * nup_new * nvp_new), wk(hdim * nup_new * nvp_new);
  Vec knu(nup_new + mu + 1), knv(nvp_new + mv + 1), pu(3), pv(4);
  Ivec tu(3), tv(4);
  int nu = 0, nv = 0, npu = 0, npv = 0;
  ASSERT_EQ(zbbs16(hdim, mu, mv, nup, nvp, 1, 2, YOPEN, YOPEN, 3, 1, net.data(), brku.data(),
                   brkv.data(), knotu.data(), knotv.data(), nullptr, nullptr, nup_new, nvp_new, 2,
                   3, 0, 0, brku_new.data(), brkv_new.data(), mu_new.data(), mv_new.data(), &nu,
                   &nv, cp_new.data(), knu.data(), knv.data(), &npu, &npv, pu.data(), pv.data(),
                   tu.data(), tv.data(), wk.data()),
            0);
  EXPECT_EQ(nu, 6);
  EXPECT_EQ(nv, 6);
  // The surface at a grid: rows of constant v evaluated in u, then in v.
  auto eval = [&](const Vec& cp, int np_u, int np_v, const Vec& ku, const Vec& kv, double u,
                  double v) {
    Vec col;
    for (int j = 0; j < np_v; ++j) {
      const Vec row(cp.begin() + j * np_u * hdim, cp.begin() + (j + 1) * np_u * hdim);
      const Vec p = knotref::DeBoor(mu, ku, row, hdim, u);
      col.insert(col.end(), p.begin(), p.end());
    }
    return knotref::DeBoor(mv, kv, col, hdim, v);
  };
  for (double u : {0.0, 0.2, 0.4, 0.77, 1.0}) {
    for (double v : {0.0, 0.1, 0.3, 0.5, 0.9, 1.0}) {
      const Vec p = eval(net, nup, nvp, knotu, knotv, u, v);
      const Vec q = eval(cp_new, nu, nv, knu, knv, u, v);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], q[c], 1e-12) << u << " " << v;
    }
  }
  // Unchanged u breaks: the u pass inserts nothing.
  Vec brku_same = {0, 1};
  Vec cp2(hdim * nup * nvp_new), wk2(hdim * nup * nvp_new), knu2(nup + mu + 1);
  ASSERT_EQ(zbbs16(hdim, mu, mv, nup, nvp, 1, 2, YOPEN, YOPEN, 3, 1, net.data(), brku.data(),
                   brkv.data(), knotu.data(), knotv.data(), nullptr, nullptr, nup, nvp_new, 1, 3,
                   3, 0, brku_same.data(), brkv_new.data(), nullptr, mv_new.data(), &nu, &nv,
                   cp2.data(), knu2.data(), knv.data(), &npu, &npv, pu.data(), pv.data(),
                   tu.data(), tv.data(), wk2.data()),
            0);
  EXPECT_EQ(nu, nup);
  EXPECT_EQ(npu, 0);
  // A net wider than the result arrays is refused before anything is written.
  EXPECT_EQ(zbbs16(hdim, mu, mv, nup, nvp, 1, 2, YOPEN, YOPEN, 3, 1, net.data(), brku.data(),
                   brkv.data(), knotu.data(), knotv.data(), nullptr, nullptr, nup - 1, nvp_new,
                   1, 3, 3, 0, brku_same.data(), brkv_new.data(), nullptr, mv_new.data(), &nu,
                   &nv, cp2.data(), knu2.data(), knv.data(), &npu, &npv, pu.data(), pv.data(),
                   tu.data(), tv.data(), wk2.data()),
            -3);
}

}  // namespace
