// Reverse-communication Newton-Raphson solver for n equations in n
// variables. Each call of zwitrNRA2 advances the state machine by one step
// and answers what the caller must evaluate next; all state lives in the
// caller's record and work array, so the solver allocates nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

namespace {

// Slots of the tolerances and the step factor in the work array.
constexpr int kNrXtol = 0;
constexpr int kNrFtol = 1;
constexpr int kNrTol3 = 2;
constexpr int kNrLambda = 3;
// Pivot threshold of the factorisation.
constexpr double kNrPivotEps = 1.0e-14;
// Halvings of a step before the full step is taken after all.
constexpr int kNrMaxHalf = 5;

enum : std::int32_t { kNrStart = 0, kNrWantF = 1, kNrWantJ = 2, kNrWantFt = 3, kNrFailed = -1 };

void nrCopy(int n, const double* from, double* to) {
  std::memmove(to, from, static_cast<std::size_t>(n) * sizeof(double));
}

double nrMaxAbs(int n, const double* v) {
  double m = 0.0;
  for (int i = 0; i < n; ++i) {
    const double a = std::fabs(v[i]);
    if (a > m) m = a;
  }
  return m;
}

// True when some |s v_i| exceeds xtol.
bool nrLarge(int n, double s, const double* v, double xtol) {
  for (int i = 0; i < n; ++i) {
    if (std::fabs(s * v[i]) > xtol) return true;
  }
  return false;
}

// The Newton step dx is ready: make the trial point. A large step asks for
// f there; a small one is accepted at once.
int nrStep(zwitrNRWk* wk, double* work) {
  const int n = wk->n;
  double* x = work + wk->ox;
  double* xc = work + wk->oxc;
  double* dx = work + wk->odx;
  double* xt = work + wk->oxt;
  const bool large = nrLarge(n, 1.0, dx, work[kNrXtol]);
  for (int i = 0; i < n; ++i) xt[i] = xc[i] + dx[i];
  wk->nhalf = 0;
  work[kNrLambda] = 1.0;
  nrCopy(n, xt, x);
  if (large) {
    wk->state = kNrWantFt;
    return kZwitrEvalF;
  }
  // Accepted without a test: xp and fp keep their older values.
  nrCopy(n, xt, xc);
  wk->state = kNrWantF;
  return kZwitrEvalF;
}

// f at the current point has been handed in.
int nrTakeCurrent(zwitrNRWk* wk, double* work, int* conv_p) {
  const int n = wk->n;
  double* f = work + wk->of;
  double* fc = work + wk->ofc;
  const double* xc = work + wk->oxc;
  const double* xp = work + wk->oxp;
  const double xtol = work[kNrXtol];

  ++wk->itr;
  nrCopy(n, f, fc);
  if (nrMaxAbs(n, fc) <= work[kNrFtol]) *conv_p = 1;

  // A simplified step with the last factorisation, when the point moved
  // little and did not grow.
  bool reuse = false;
  if (wk->itr >= 2) {
    double move = 0.0;
    for (int i = 0; i < n; ++i) {
      const double d = std::fabs(xc[i] - xp[i]);
      if (d > move) move = d;
    }
    if (move <= 10.0 * xtol) {
      const double xpmax = nrMaxAbs(n, xp);
      reuse = true;
      for (int i = 0; i < n; ++i) {
        if (std::fabs(xc[i]) > xpmax) {
          reuse = false;
          break;
        }
      }
    }
  }
  if (!reuse) {
    wk->state = kNrWantJ;
    return kZwitrEvalJac;
  }
  double* dx = work + wk->odx;
  zwitrNRLuSol(n, work + wk->olu, zwitrNRPiv(wk), f, work + wk->oy, dx);
  for (int i = 0; i < n; ++i) dx[i] = -dx[i];
  return nrStep(wk, work);
}

// The Jacobian at the current point has been handed in.
int nrTakeJacobian(zwitrNRWk* wk, double* work) {
  const int n = wk->n;
  double* lu = work + wk->olu;
  if (zwitrNRLuDec(n, work + wk->ojac, lu, kNrPivotEps, zwitrNRPiv(wk)) != 0) {
    wk->state = kNrFailed;
    return kZwitrFailed;
  }
  double* dx = work + wk->odx;
  zwitrNRLuSol(n, lu, zwitrNRPiv(wk), work + wk->of, work + wk->oy, dx);
  for (int i = 0; i < n; ++i) dx[i] = -dx[i];
  return nrStep(wk, work);
}

// f at the trial point has been handed in: accept it on sufficient
// decrease, else damp the step.
int nrTakeTrial(zwitrNRWk* wk, double* work, int* conv_p) {
  const int n = wk->n;
  double* x = work + wk->ox;
  const double* f = work + wk->of;
  double* xc = work + wk->oxc;
  double* fc = work + wk->ofc;
  const double* dx = work + wk->odx;
  double* xt = work + wk->oxt;
  double* ft = work + wk->oft;
  double* xp = work + wk->oxp;
  double* fp = work + wk->ofp;

  nrCopy(n, f, ft);
  const double lambda = work[kNrLambda];
  if (nrMaxAbs(n, ft) < (1.0 - lambda / 2.0) * nrMaxAbs(n, fc)) {
    nrCopy(n, xc, xp);
    nrCopy(n, fc, fp);
    nrCopy(n, xt, xc);
    nrCopy(n, xt, x);
    wk->state = kNrWantF;
    return nrTakeCurrent(wk, work, conv_p);
  }

  const double half = lambda / 2.0;
  work[kNrLambda] = half;
  if (nrLarge(n, half, dx, work[kNrXtol]) && wk->nhalf + 1 <= kNrMaxHalf) {
    ++wk->nhalf;
    for (int i = 0; i < n; ++i) xt[i] = xc[i] + half * dx[i];
    nrCopy(n, xt, x);
    wk->state = kNrWantFt;
    return kZwitrEvalF;
  }
  // Damping did not help: take the full Newton step after all.
  for (int i = 0; i < n; ++i) xt[i] = xc[i] + dx[i];
  nrCopy(n, xc, xp);
  nrCopy(n, fc, fp);
  nrCopy(n, xt, xc);
  nrCopy(n, xt, x);
  wk->state = kNrWantF;
  return kZwitrEvalF;
}

}  // namespace

int zwitrNRIni(int n, const double* x0, double xtol, double ftol, double tol3, zwitrNRWk* wk,
               double* work) {
  // The offsets of the layout are int32.
  if (n <= 0 || static_cast<std::int64_t>(n) * n * 2 + 10LL * n + 4 > INT32_MAX) return -1;
  const int n2 = n * n;
  std::memset(work, 0, static_cast<std::size_t>(zwitrNRWorkLen(n)) * sizeof(double));
  wk->n = n;
  wk->itr = 0;
  wk->nhalf = 0;
  wk->state = kNrStart;
  wk->ox = 4;
  wk->of = n + 4;
  wk->ojac = 2 * n + 4;
  wk->oxc = n2 + 2 * n + 4;
  wk->ofc = n2 + 3 * n + 4;
  wk->odx = n2 + 4 * n + 4;
  wk->oxt = n2 + 5 * n + 4;
  wk->oft = n2 + 6 * n + 4;
  wk->oxp = n2 + 7 * n + 4;
  wk->ofp = n2 + 8 * n + 4;
  wk->olu = n2 + 9 * n + 4;
  wk->oy = 2 * n2 + 9 * n + 4;
  std::int32_t* ipiv = zwitrNRPiv(wk);
  for (int i = 0; i < n; ++i) ipiv[i] = 0;
  nrCopy(n, x0, work + wk->oxc);
  nrCopy(n, x0, work + wk->oxp);
  work[kNrXtol] = xtol;
  work[kNrFtol] = ftol;
  work[kNrTol3] = tol3;
  work[kNrLambda] = 1.0;
  return 0;
}

int zwitrNRA2(zwitrNRWk* wk, double* work, int* conv_p) {
  BDG_TRACE(61473, "zwitrNRA2");
  *conv_p = 0;
  int answer;
  switch (wk->state) {
    case kNrStart:
      nrCopy(wk->n, work + wk->oxc, work + wk->ox);
      wk->state = kNrWantF;
      answer = kZwitrEvalF;
      break;
    case kNrWantF:
      answer = nrTakeCurrent(wk, work, conv_p);
      break;
    case kNrWantJ:
      answer = nrTakeJacobian(wk, work);
      break;
    case kNrWantFt:
      answer = nrTakeTrial(wk, work, conv_p);
      break;
    default:
      wk->state = kNrFailed;
      answer = kZwitrFailed;
      break;
  }
  if (bdg_trc.snapping()) {
    BdgSnpVal("*conv_p", "%d", *conv_p);
    BdgSnpVal("gensoku kaisuu", "%d", wk->nhalf);
    BdgSnpVal("status1", "%d", wk->state);
    BdgSnpVal("status", "%d", answer);
  }
  return answer;
}

int zwitrNRSetF(const double* f, zwitrNRWk* wk, double* work) {
  nrCopy(wk->n, f, work + wk->of);
  return 0;
}

int zwitrNRSetJ(const double* jac, zwitrNRWk* wk, double* work) {
  nrCopy(wk->n * wk->n, jac, work + wk->ojac);
  return 0;
}

int zwitrNRGetX(zwitrNRWk* wk, double* work, double* x) {
  nrCopy(wk->n, work + wk->ox, x);
  return 0;
}

int zwitrNRItr(const zwitrNRWk* wk) { return wk->itr; }

int zwitrNRLuDec(int n, const double* a, double* lu, double eps, int* ipiv) {
  nrCopy(n * n, a, lu);
  auto at = [lu, n](int i, int j) -> double& { return lu[i * n + j]; };
  for (int k = 0; k < n; ++k) {
    // Pivot: the largest candidate of column k; ties go to the later row.
    int p = k;
    double best = -1.0;
    for (int j = k; j < n; ++j) {
      double c = at(j, k);
      for (int l = 0; l < k; ++l) c -= at(j, l) * at(l, k);
      const double m = std::fabs(c);
      if (m >= best) {
        best = m;
        p = j;
      }
    }
    ipiv[k] = p;
    if (p != k) {
      for (int j = 0; j < n; ++j) {
        const double v = at(k, j);
        at(k, j) = at(p, j);
        at(p, j) = v;
      }
    }
    for (int j = k; j < n; ++j) {
      double s = at(k, j);
      for (int l = 0; l < k; ++l) s -= at(k, l) * at(l, j);
      at(k, j) = s;
    }
    for (int i = k + 1; i < n; ++i) {
      double s = at(i, k);
      for (int l = 0; l < k; ++l) s -= at(i, l) * at(l, k);
      at(i, k) = s;
    }
    if (!(std::fabs(at(k, k)) >= eps)) return -1;
    for (int i = k + 1; i < n; ++i) at(i, k) /= at(k, k);
  }
  return 0;
}

int zwitrNRLuSol(int n, const double* lu, const int* ipiv, double* b, double* y, double* x) {
  for (int k = 0; k < n; ++k) {
    const int p = ipiv[k];
    if (p != k) {
      const double v = b[k];
      b[k] = b[p];
      b[p] = v;
    }
  }
  for (int i = 0; i < n; ++i) {
    double s = b[i];
    for (int j = 0; j < i; ++j) s -= lu[i * n + j] * y[j];
    y[i] = s;
  }
  for (int i = n - 1; i >= 0; --i) {
    double s = y[i];
    for (int j = i + 1; j < n; ++j) s -= lu[i * n + j] * x[j];
    x[i] = s / lu[i * n + i];
  }
  return 0;
}
