// The reverse-communication Newton solver: convergence on systems with
// known solutions, damping, reuse of the factorisation, failure on a
// singular Jacobian, and the LU factorisation itself.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

namespace {

using Fn = std::function<void(const double* x, double* f)>;

// Runs the solver as a caller does until *conv_p or a call limit; returns
// the last answer.
struct NrRun {
  int answer = -1;
  int conv = 0;
  int calls = 0;
  int jacobians = 0;
  std::vector<double> x;
  std::vector<std::vector<double>> f_points;  // points at which f was asked
};

NrRun Solve(int n, const double* x0, double xtol, double ftol, const Fn& f, const Fn& jac,
            int max_calls) {
  zwitrNRWkN<4> wk;
  std::vector<double> work(zwitrNRWorkLen(n));
  EXPECT_EQ(zwitrNRIni(n, x0, xtol, ftol, 0.0, &wk.hd, work.data()), 0);
  NrRun run;
  run.x.assign(n, 0.0);
  std::vector<double> fv(n), jv(n * n);
  for (; run.calls < max_calls; ++run.calls) {
    run.answer = zwitrNRA2(&wk.hd, work.data(), &run.conv);
    zwitrNRGetX(&wk.hd, work.data(), run.x.data());
    if (run.conv == 1 || run.answer == kZwitrFailed) break;
    if (run.answer == kZwitrEvalF) {
      run.f_points.push_back(run.x);
      f(run.x.data(), fv.data());
      zwitrNRSetF(fv.data(), &wk.hd, work.data());
    } else {
      ++run.jacobians;
      jac(run.x.data(), jv.data());
      zwitrNRSetJ(jv.data(), &wk.hd, work.data());
    }
  }
  return run;
}

TEST(ZNewtonTest, SquareRootOfTwo) {
  zwitrNRWkN<1> wk;
  double work[zwitrNRWorkLen(1)];
  const double x0 = 1.0;
  ASSERT_EQ(zwitrNRIni(1, &x0, 1e-12, 1e-13, 0.0, &wk.hd, work), 0);
  int conv = -1;
  // The first call asks for f at the start point.
  ASSERT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrEvalF);
  EXPECT_EQ(conv, 0);
  double x = 0.0;
  zwitrNRGetX(&wk.hd, work, &x);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(zwitrNRItr(&wk.hd), 0);

  const NrRun run = Solve(
      1, &x0, 1e-12, 1e-13, [](const double* v, double* f) { f[0] = v[0] * v[0] - 2.0; },
      [](const double* v, double* j) { j[0] = 2.0 * v[0]; }, 100);
  ASSERT_EQ(run.conv, 1);
  EXPECT_NEAR(run.x[0], std::sqrt(2.0), 1e-13);
  EXPECT_LT(run.calls, 40);
}

TEST(ZNewtonTest, TwoEquationsWithAKnownSolution) {
  // x^2 + y^2 = 25 and x - 2y = -2 meet at (4, 3) (and at (-3.6, -0.8)).
  const double x0[2] = {5.0, 5.0};
  const NrRun run = Solve(
      2, x0, 1e-12, 1e-12,
      [](const double* v, double* f) {
        f[0] = v[0] * v[0] + v[1] * v[1] - 25.0;
        f[1] = v[0] - 2.0 * v[1] + 2.0;
      },
      [](const double* v, double* j) {
        j[0] = 2.0 * v[0];
        j[1] = 2.0 * v[1];
        j[2] = 1.0;
        j[3] = -2.0;
      },
      200);
  ASSERT_EQ(run.conv, 1);
  EXPECT_NEAR(run.x[0], 4.0, 1e-12);
  EXPECT_NEAR(run.x[1], 3.0, 1e-12);
}

TEST(ZNewtonTest, DampingRescuesADivergentStart) {
  // Plain Newton on atan diverges from 2; the halved step is accepted.
  const double x0 = 2.0;
  const NrRun run = Solve(
      1, &x0, 1e-12, 1e-14, [](const double* v, double* f) { f[0] = std::atan(v[0]); },
      [](const double* v, double* j) { j[0] = 1.0 / (1.0 + v[0] * v[0]); }, 200);
  ASSERT_EQ(run.conv, 1);
  EXPECT_NEAR(run.x[0], 0.0, 1e-13);
  // f was asked at the start, at the full trial and at the halved trial.
  ASSERT_GE(run.f_points.size(), 3u);
  const double dx = -std::atan(2.0) * 5.0;
  EXPECT_NEAR(run.f_points[1][0], 2.0 + dx, 1e-14);
  EXPECT_NEAR(run.f_points[2][0], 2.0 + dx / 2, 1e-14);
}

TEST(ZNewtonTest, FullStepAfterFiveHalvings) {
  // f(x) = x - 1 with a Jacobian of 1; the caller answers every trial with
  // a residual that never falls, so the step is halved five times and then
  // taken whole, xp and fp moving with it.
  zwitrNRWkN<1> wk;
  double work[zwitrNRWorkLen(1)];
  const double x0 = 5.0;
  ASSERT_EQ(zwitrNRIni(1, &x0, 1e-9, 1e-12, 0.0, &wk.hd, work), 0);
  int conv = 0;
  double x = 0.0;
  ASSERT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrEvalF);
  double f = 4.0;
  zwitrNRSetF(&f, &wk.hd, work);
  ASSERT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrEvalJac);
  double j = 1.0;
  zwitrNRSetJ(&j, &wk.hd, work);
  ASSERT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrEvalF);
  zwitrNRGetX(&wk.hd, work, &x);
  EXPECT_EQ(x, 1.0);  // the full trial
  double factor = 1.0;
  for (int h = 1; h <= 5; ++h) {
    f = 100.0;
    zwitrNRSetF(&f, &wk.hd, work);
    ASSERT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrEvalF);
    factor /= 2.0;
    zwitrNRGetX(&wk.hd, work, &x);
    EXPECT_EQ(x, 5.0 - 4.0 * factor) << h;
    EXPECT_EQ(wk.hd.nhalf, h);
    EXPECT_EQ(work[wk.hd.oxp], 5.0);  // xp not moved while damping
  }
  f = 100.0;
  zwitrNRSetF(&f, &wk.hd, work);
  ASSERT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrEvalF);
  zwitrNRGetX(&wk.hd, work, &x);
  EXPECT_EQ(x, 1.0);  // the full step after all
  EXPECT_EQ(work[wk.hd.oxc], 1.0);
  EXPECT_EQ(work[wk.hd.oxp], 5.0);
  EXPECT_EQ(work[wk.hd.ofp], 4.0);
  EXPECT_EQ(zwitrNRItr(&wk.hd), 1);
  // f at the new current point raises the count.
  f = 0.0;
  zwitrNRSetF(&f, &wk.hd, work);
  zwitrNRA2(&wk.hd, work, &conv);
  EXPECT_EQ(conv, 1);
  EXPECT_EQ(zwitrNRItr(&wk.hd), 2);
}

TEST(ZNewtonTest, SmallStepIsTakenWithoutATest) {
  // With xtol larger than the step, the step is accepted at once: the next
  // f belongs to a new current point and xp keeps the start.
  zwitrNRWkN<1> wk;
  double work[zwitrNRWorkLen(1)];
  const double x0 = 1.0;
  ASSERT_EQ(zwitrNRIni(1, &x0, 0.5, 1e-12, 0.0, &wk.hd, work), 0);
  int conv = 0;
  zwitrNRA2(&wk.hd, work, &conv);
  double f = 0.2;  // f(x) = x - 0.8
  zwitrNRSetF(&f, &wk.hd, work);
  ASSERT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrEvalJac);
  double j = 1.0;
  zwitrNRSetJ(&j, &wk.hd, work);
  ASSERT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrEvalF);
  EXPECT_EQ(wk.hd.state, 1);
  EXPECT_DOUBLE_EQ(work[wk.hd.oxc], 0.8);
  EXPECT_EQ(work[wk.hd.oxp], 1.0);
}

TEST(ZNewtonTest, FactorisationIsReusedForASmallMove) {
  // f(x) = 3x - 6 from just above the root: the step is large (above xtol)
  // yet within 10 xtol, and the new point is not larger than the old, so
  // after the trial is accepted no Jacobian is asked for.
  zwitrNRWkN<1> wk;
  double work[zwitrNRWorkLen(1)];
  const double x0 = 2.0 + 5e-6;
  ASSERT_EQ(zwitrNRIni(1, &x0, 1e-6, 1e-20, 0.0, &wk.hd, work), 0);
  int conv = 0;
  double x = 0.0, f = 0.0, j = 3.0;
  ASSERT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrEvalF);
  zwitrNRGetX(&wk.hd, work, &x);
  f = 3.0 * x - 6.0;
  zwitrNRSetF(&f, &wk.hd, work);
  ASSERT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrEvalJac);  // itr 1: always
  zwitrNRSetJ(&j, &wk.hd, work);
  ASSERT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrEvalF);
  EXPECT_EQ(wk.hd.state, 3);
  zwitrNRGetX(&wk.hd, work, &x);
  f = 3.0 * x - 6.0;
  zwitrNRSetF(&f, &wk.hd, work);
  EXPECT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrEvalF);
  EXPECT_EQ(zwitrNRItr(&wk.hd), 2);

  // The same from just below the root: the new point is larger than every
  // component of the old one, so the Jacobian is asked for again.
  const double x1 = 2.0 - 5e-6;
  ASSERT_EQ(zwitrNRIni(1, &x1, 1e-6, 1e-20, 0.0, &wk.hd, work), 0);
  zwitrNRA2(&wk.hd, work, &conv);
  zwitrNRGetX(&wk.hd, work, &x);
  f = 3.0 * x - 6.0;
  zwitrNRSetF(&f, &wk.hd, work);
  ASSERT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrEvalJac);
  zwitrNRSetJ(&j, &wk.hd, work);
  ASSERT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrEvalF);
  zwitrNRGetX(&wk.hd, work, &x);
  f = 3.0 * x - 6.0;
  zwitrNRSetF(&f, &wk.hd, work);
  EXPECT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrEvalJac);
}

TEST(ZNewtonTest, SingularJacobianFailsForGood) {
  const double x0[2] = {1.0, 1.0};
  const NrRun run = Solve(
      2, x0, 1e-9, 1e-12,
      [](const double* v, double* f) {
        f[0] = v[0] + v[1] - 3.0;
        f[1] = 2.0 * v[0] + 2.0 * v[1] - 1.0;
      },
      [](const double*, double* j) {
        j[0] = 1.0;
        j[1] = 1.0;
        j[2] = 2.0;
        j[3] = 2.0;
      },
      20);
  EXPECT_EQ(run.answer, kZwitrFailed);
  EXPECT_EQ(run.jacobians, 1);

  zwitrNRWkN<1> wk;
  double work[zwitrNRWorkLen(1)];
  const double x1 = 1.0;
  ASSERT_EQ(zwitrNRIni(1, &x1, 1e-9, 1e-12, 0.0, &wk.hd, work), 0);
  int conv = 0;
  zwitrNRA2(&wk.hd, work, &conv);
  double f = 1.0, j = 0.0;
  zwitrNRSetF(&f, &wk.hd, work);
  ASSERT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrEvalJac);
  zwitrNRSetJ(&j, &wk.hd, work);
  EXPECT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrFailed);
  EXPECT_EQ(wk.hd.state, -1);
  EXPECT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrFailed);
  EXPECT_EQ(zwitrNRA2(&wk.hd, work, &conv), kZwitrFailed);
}

TEST(ZNewtonTest, InitialisationLaysOutTheWorkArray) {
  zwitrNRWkN<3> wk;
  std::vector<double> work(zwitrNRWorkLen(3), -1.0);
  const double x0[3] = {1, 2, 3};
  ASSERT_EQ(zwitrNRIni(3, x0, 0.1, 0.2, 0.3, &wk.hd, work.data()), 0);
  EXPECT_EQ(wk.hd.n, 3);
  EXPECT_EQ(wk.hd.state, 0);
  EXPECT_EQ(wk.hd.ox, 4);
  EXPECT_EQ(wk.hd.of, 7);
  EXPECT_EQ(wk.hd.ojac, 10);
  EXPECT_EQ(wk.hd.oxc, 19);
  EXPECT_EQ(wk.hd.olu, 9 + 27 + 4);
  EXPECT_EQ(wk.hd.oy, 18 + 27 + 4);
  EXPECT_EQ(wk.hd.oy + 3, zwitrNRWorkLen(3));
  EXPECT_EQ(work[0], 0.1);
  EXPECT_EQ(work[1], 0.2);
  EXPECT_EQ(work[2], 0.3);
  EXPECT_EQ(work[3], 1.0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(work[wk.hd.oxc + i], x0[i]);
    EXPECT_EQ(work[wk.hd.oxp + i], x0[i]);
    EXPECT_EQ(wk.ipiv[i], 0);
  }
  zwitrNRWk untouched{};
  untouched.n = 77;
  EXPECT_EQ(zwitrNRIni(0, x0, 0.1, 0.2, 0.3, &untouched, work.data()), -1);
  EXPECT_EQ(untouched.n, 77);
}

TEST(ZNewtonTest, LuFactorisationAndSolve) {
  // Ties in the pivot search take the later row.
  const double a[4] = {1, 2, -1, 3};
  double lu[4];
  int piv[2];
  ASSERT_EQ(zwitrNRLuDec(2, a, lu, 1e-14, piv), 0);
  EXPECT_EQ(piv[0], 1);
  EXPECT_EQ(piv[1], 1);

  // A 3 x 3 system with solution (1, -1, 2).
  const double m[9] = {2, 1, -1, -3, -1, 2, -2, 1, 2};
  const double x[3] = {1, -1, 2};
  double b[3], y[3], out[3], lu3[9];
  int p3[3];
  for (int i = 0; i < 3; ++i) b[i] = m[3 * i] * x[0] + m[3 * i + 1] * x[1] + m[3 * i + 2] * x[2];
  ASSERT_EQ(zwitrNRLuDec(3, m, lu3, 1e-14, p3), 0);
  EXPECT_EQ(p3[0], 1);  // |-3| is the largest in column 0
  ASSERT_EQ(zwitrNRLuSol(3, lu3, p3, b, y, out), 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], x[i], 1e-14);

  const double sing[4] = {1, 2, 2, 4};
  EXPECT_EQ(zwitrNRLuDec(2, sing, lu, 1e-14, piv), -1);
  const double nan[1] = {NAN};
  EXPECT_EQ(zwitrNRLuDec(1, nan, lu, 1e-14, piv), -1);
}

}  // namespace
