// Damped Newton iteration for the nearest point on a non-rational free
// surface: f = |S(u, v) - point|^2 is driven to a local minimum in (u, v)
// with a border rule, an eigenvector step where the second-derivative
// matrix is not positive definite, a tangent-plane step for overlong
// steps and a step control that clips, halves and bisects until f does
// not grow.  Three entries share one body: through the surface evaluator
// (ynpsR6), through a packet table of power-form patches (ynpsF6), and
// either way with a distance limit from the fourth step on (ynpsD10).
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/ynearsurf.h"

namespace {

constexpr int kMaxIter = 40;
constexpr int kMaxTrials = 40;
constexpr int kHalvings = 3;
constexpr int kCompletions = 3;
constexpr double kEps = 1.0e-10;

// A callee's status from -1 to -9 becomes -30; -10 and below pass.
int Pass(int st) { return st <= -10 ? st : -30; }

// The Newton step of the positive definite case, turned into a
// one-directional step at an exact border.
int NewtonStep(const int* nsgm, const double* const* brk, const double* period, const double* uv,
               double fu, double fv, double fuu, double fvv, double fuv, double q, double* duv);

// Which entry runs, for its traced failure lines.
enum Kind { kR6 = 0, kF6 = 1, kD10 = 2 };

struct Msgs {
  const char* eval;    // the entry's evaluation failed
  const char* step;    // its step control failed
  const char* trial;   // the step control's trial failed
};
constexpr Msgs kMsgs[3] = {
    {"ynpsR17 でエラー", "ynpsR6_01 でエラー", "ynpsR6_02 でエラー"},
    {"ynpsF17 でエラー", "ynpsF6_01 でエラー", "ynpsF6_02 でエラー"},
    {"ynpsR17 でエラー", "ynpsD10_01 でエラー", "ynpsD10_02 でエラー"},
};

// One run: the surface, its evaluator and the values read once per call.
struct Run {
  Kind kind;
  bool snap;
  const double* point;
  const YBsrf* bsrf;
  YvfsPktTbl* tbl;           // null: evaluate through the surface
  int nsgm[2];
  const double* brk[2];
  double period[2];
};

// Segment of t searched from segment k (1-based): down while the lower
// break lies above t, then up while the upper break lies below it.
int SegmentFrom(const double* brk, int nsgm, int k, double t) {
  while (k > 1 && brk[k - 1] > t) --k;
  while (k < nsgm && brk[k] < t) ++k;
  return k;
}

// Point, derivatives up to the second, diff = S - point and f at uv, with
// a pair on an inner break nudged into its own segment sgm.
int Evaluate(const Run& r, const double* uv, const int* sgm, double* diff, double* val,
             double* f) {
  double m[2];
  for (int i = 0; i < 2; ++i) {
    const double* b = r.brk[i];
    const int k = sgm[i];
    const double s = std::fmax(1.0, std::fabs(uv[i]));
    m[i] = uv[i];
    if (k > 1 && m[i] <= b[k - 1]) m[i] = b[k - 1] + 1.0e-15 * s;
    if (k < r.nsgm[i] && m[i] >= b[k]) m[i] = b[k] - 1.0e-15 * s;
  }
  int st;
  if (r.tbl != nullptr) {
    st = yvfsD1(r.bsrf, r.tbl, m, 2, -1, -1, val);
    if (st < 0) return BdgFail(r.snap, "yvfsD1 でエラー", Pass(st));
  } else {
    st = yvsf13(r.bsrf, m, 2, -1, -1, val);
    if (st < 0) return BdgFail(r.snap, "yvsf13 でエラー", Pass(st));
  }
  for (int k = 0; k < 3; ++k) diff[k] = val[k] - r.point[k];
  *f = zqDot(3, diff, diff);
  return 0;
}

// Trial at t: folded or clamped into the range and evaluated; accepted (0)
// when f does not grow beyond f0, then diff, val and uv take its values;
// rejected 1 leaves them.  *ft the trial's f.
int Trial(const Run& r, const double* t, const int* sgm0, double f0, double* diff, double* val,
          double* ft, double* uv) {
  double p[2];
  int sgm[2];
  for (int i = 0; i < 2; ++i) {
    const double* b = r.brk[i];
    const int n = r.nsgm[i];
    p[i] = t[i];
    if (r.period[i] > 0.0) {
      while (p[i] < b[0]) p[i] += r.period[i];
      while (p[i] > b[n]) p[i] -= r.period[i];
      sgm[i] = SegmentFrom(b, n, sgm0[i], p[i]);
    } else if (p[i] <= b[0]) {
      p[i] = b[0];
      sgm[i] = 1;
    } else if (p[i] >= b[n]) {
      p[i] = b[n];
      sgm[i] = n;
    } else {
      sgm[i] = SegmentFrom(b, n, sgm0[i], p[i]);
    }
  }
  double td[3], tv[18];
  const int st = Evaluate(r, p, sgm, td, tv, ft);
  if (st < 0) return BdgFail(r.snap, kMsgs[r.kind].eval, Pass(st));
  if (!(*ft <= f0)) return 1;
  for (int k = 0; k < 3; ++k) diff[k] = td[k];
  for (int k = 0; k < 18; ++k) val[k] = tv[k];
  uv[0] = p[0];
  uv[1] = p[1];
  return 0;
}

// Step control from uv0 (value f0) along duv: 1 a point no worse was
// accepted (uv, f, diff, val its values); 0 stop with uv; negative failure.
int StepControl(const Run& r, const double* uv0, const int* sgm0, const double* duv, double f0,
                double* diff, double* val, double* f, double* uv) {
  double dis[2] = {1.0, 1.0};
  for (int i = 0; i < 2; ++i) {
    const double first = r.brk[i][0], last = r.brk[i][r.nsgm[i]];
    if (!(r.period[i] > 0.0)) {
      if (duv[i] > 0.0 && uv0[i] + duv[i] > last)
        dis[i] = std::fmin(dis[i], (last - uv0[i]) / duv[i]);
      if (duv[i] < 0.0 && uv0[i] + duv[i] < first)
        dis[i] = std::fmin(dis[i], (first - uv0[i]) / duv[i]);
    }
    if (std::fabs(duv[i]) > std::fabs(r.period[i]) / 2.0)
      dis[i] = std::fmin(dis[i], std::fabs(r.period[i] / duv[i]) / 2.0);
    dis[i] = std::fmax(dis[i], 0.0);
  }
  const double disc = std::fmin(dis[0], dis[1]);
  double ruv[2];
  for (int i = 0; i < 2; ++i) ruv[i] = (disc > 0.0 ? disc : dis[i]) * duv[i];

  double tp[2] = {uv0[0], uv0[1]};
  int count = 0;
  if (dis[0] > 0.0 || dis[1] > 0.0) {
    for (; count < kHalvings; ++count) {
      tp[0] = uv0[0] + ruv[0];
      tp[1] = uv0[1] + ruv[1];
      const int st = Trial(r, tp, sgm0, f0, diff, val, f, uv);
      if (st < 0) return BdgFail(r.snap, kMsgs[r.kind].trial, Pass(st));
      if (st == 0) return 1;
      if (std::fabs(ruv[0]) < kEps && std::fabs(ruv[1]) < kEps) {
        uv[0] = uv0[0];
        uv[1] = uv0[1];
        return 0;
      }
      ruv[0] /= 2.0;
      ruv[1] /= 2.0;
    }
  }
  for (;;) {
    tp[0] = (tp[0] + uv0[0]) / 2.0;
    tp[1] = (tp[1] + uv0[1]) / 2.0;
    const int st = Trial(r, tp, sgm0, f0, diff, val, f, uv);
    if (st < 0) return BdgFail(r.snap, kMsgs[r.kind].trial, Pass(st));
    if (st == 0) return 1;
    if (std::fabs(tp[0] - uv0[0]) < kEps && std::fabs(tp[1] - uv0[1]) < kEps) {
      uv[0] = tp[0];
      uv[1] = tp[1];
      return 0;
    }
    if (++count >= kMaxTrials) {
      uv[0] = uv0[0];
      uv[1] = uv0[1];
      return 0;
    }
  }
}

// One-directional step with gradient term g and second-derivative term h
// at t in [a, b], p the length of the range or the period.
double OneDim(double g, double h, double t, double a, double b, double p) {
  if (h > kEps) return -g / h;
  if (g > kEps) return -p / 2.0;
  if (g < -kEps) return p / 2.0;
  if (h > -kEps) return 0.0;
  return (t - a) >= (b - t) ? -p / 2.0 : p / 2.0;
}

// The iteration; limit below 0 means no limit.  0; 1 given up at the limit.
int Iterate(const Run& r, const double* iuv, double limit, double* uv) {
  int sgm[2];
  ynpsRs(iuv, r.nsgm, r.brk, r.period, sgm, uv);
  double diff[3], val[18], f;
  int st = Evaluate(r, uv, sgm, diff, val, &f);
  if (st < 0) return BdgFail(r.snap, kMsgs[r.kind].eval, Pass(st));
  if (r.snap) Bdgsnp("start uv", "%f", uv, 2, 2);
  int completed = 0;
  for (int it = 0; it < kMaxIter; ++it) {
    double fu, fv, fuu, fuv, fvv, q, duv[2];
    ynpsR18(diff, val, &fu, &fv, &fuu, &fuv, &fvv, &q);
    if (ynpsR11(r.nsgm, r.brk, r.period, uv, fu, fv, fuu, fuv, fvv, duv) != 0) {
      if (fuu > kEps && fvv > kEps && q > kEps) {
        ynpsR12(r.nsgm, r.brk, r.period, uv, fu, fv, fuu, fuv, fvv, q, duv);
        // Within the gradient tolerance the step above is zero, which
        // leaves the parameters of a point on the surface off by up to
        // 1e-6 / |S_u|^2.  A few completing Newton steps bring them to
        // rounding (one suffices where |S_u| is near 1); the step-length
        // test then ends the iteration.
        if (duv[0] == 0.0 && duv[1] == 0.0 && completed < kCompletions &&
            (fu != 0.0 || fv != 0.0)) {
          ++completed;
          NewtonStep(r.nsgm, r.brk, r.period, uv, fu, fv, fuu, fvv, fuv, q, duv);
        }
      } else {
        double eval[2], evec[4], ef[2];
        ynpsR19(fu, fv, fuu, fuv, fvv, eval, evec, ef);
        ynpsR13(eval, evec, ef, r.period, duv);
      }
    }
    bool small = true;
    for (int i = 0; i < 2; ++i) {
      const double tol = std::fmax(kEps * std::fabs(uv[i]), kEps);
      if (!(std::fabs(duv[i]) < tol)) small = false;
    }
    if (small) {
      // The step below the tolerance is still the best estimate: taken
      // (held within the range of a direction that is not periodic), it
      // leaves rounding rather than up to 1e-10 |uv| in the parameters.
      for (int i = 0; i < 2; ++i) {
        uv[i] += duv[i];
        if (!(r.period[i] > 0.0)) {
          uv[i] = std::fmin(std::fmax(uv[i], r.brk[i][0]), r.brk[i][r.nsgm[i]]);
        }
      }
      break;
    }
    if (std::fabs(duv[0]) > 2.0 * std::fabs(r.period[0]) ||
        std::fabs(duv[1]) > 2.0 * std::fabs(r.period[1]))
      ynpsR14(r.point, val, diff, duv);
    double nf, nuv[2];
    st = StepControl(r, uv, sgm, duv, f, diff, val, &nf, nuv);
    if (st < 0) return BdgFail(r.snap, kMsgs[r.kind].step, Pass(st));
    if (limit >= 0.0 && it >= 3) {
      double d;
      zqvt06(3, diff, &d);
      if (d > limit) {
        if (r.snap) BdgSnpVal("given up at step", "%d", it + 1);
        return 1;
      }
    }
    uv[0] = nuv[0];
    uv[1] = nuv[1];
    f = nf;
    if (r.snap) {
      BdgSnpVal("step", "%d", it + 1);
      Bdgsnp("uv", "%f", uv, 2, 2);
      BdgSnpVal("f", "%f", f);
    }
    if (st == 0) break;
  }
  if (r.snap) Bdgsnp("uv", "%f", uv, 2, 2);
  return 0;
}

// Sets up a run on bsrf; -50 (reported) for a rational surface.
int Setup(Kind kind, bool snap, const double* point, const YBsrf* bsrf, YvfsPktTbl* tbl,
          Run* r) {
  const YSrfExp* e = bsrf->srf_exp_p;
  if (e->ratu == YRAT || e->ratv == YRAT)
    return BdgFail(snap, "ＮＵＲＢＳ はサポートしていません", -50);
  r->kind = kind;
  r->snap = snap;
  r->point = point;
  r->bsrf = bsrf;
  r->tbl = tbl;
  r->nsgm[0] = e->nsgmu;
  r->nsgm[1] = e->nsgmv;
  r->brk[0] = e->srf_bspl_ary_p->brku_p;
  r->brk[1] = e->srf_bspl_ary_p->brkv_p;
  const YeForm form[2] = {e->formu, e->formv};
  for (int i = 0; i < 2; ++i) {
    const double span = r->brk[i][r->nsgm[i]] - r->brk[i][0];
    r->period[i] = form[i] == YPERIODIC ? span : -span;
  }
  if (snap) Bdgsnp("point", "%f", point, 3, 3);
  return 0;
}

// One entry: the set-up, the iteration and the failure report.
int Entry(Kind kind, bool snap, const double* point, const YBsrf* bsrf, YvfsPktTbl* tbl,
          const double* iuv, double limit, double* uv) {
  Run r;
  const int st = Setup(kind, snap, point, bsrf, tbl, &r);
  if (st < 0) return st;
  const int it = Iterate(r, iuv, limit, uv);
  return it < 0 ? BdgFail(it) : it;
}

}  // namespace

int ynpsRs(const double* iuv, const int* nsgm, const double* const* brk, const double* period,
           int* sgm, double* uv) {
  for (int i = 0; i < 2; ++i) {
    const double first = brk[i][0], last = brk[i][nsgm[i]];
    uv[i] = iuv[i];
    if (period[i] > 0.0) {
      ynpcRn(iuv[i], first, last, period[i], &uv[i]);
    } else {
      uv[i] = std::fmin(std::fmax(uv[i], first), last);
    }
    sgm[i] = nsgm[i];
    for (int k = 1; k <= nsgm[i]; ++k) {
      if (brk[i][k] >= uv[i]) {
        sgm[i] = k;
        break;
      }
    }
  }
  return 0;
}

int ynpsR18(const double* diff, const double* val, double* fu, double* fv, double* fuu,
            double* fuv, double* fvv, double* q) {
  const double* su = val + 3;
  const double* sv = val + 6;
  *fu = zqDot(3, su, diff);
  *fv = zqDot(3, sv, diff);
  *fuu = zqDot(3, su, su) + zqDot(3, val + 9, diff);
  *fuv = zqDot(3, su, sv) + zqDot(3, val + 12, diff);
  *fvv = zqDot(3, sv, sv) + zqDot(3, val + 15, diff);
  *q = *fuu * *fvv - *fuv * *fuv;
  return 0;
}

int ynpsR11(const int* nsgm, const double* const* brk, const double* period, const double* uv,
            double fu, double fv, double fuu, double /*fuv*/, double fvv, double* duv) {
  duv[0] = 0.0;
  duv[1] = 0.0;
  const double a[2] = {brk[0][0], brk[1][0]};
  const double b[2] = {brk[0][nsgm[0]], brk[1][nsgm[1]]};
  const double g[2] = {fu, fv};
  auto outward = [&](int i) { return (uv[i] <= a[i] && g[i] > 0.0) || (uv[i] >= b[i] && g[i] < 0.0); };
  if (!(period[0] > 0.0) && outward(0)) {
    duv[1] = outward(1) ? 0.0 : OneDim(fv, fvv, uv[1], a[1], b[1], std::fabs(period[1]));
    return 0;
  }
  if (!(period[1] > 0.0) && outward(1)) {
    duv[0] = OneDim(fu, fuu, uv[0], a[0], b[0], std::fabs(period[0]));
    return 0;
  }
  return 1;
}

int ynpsR12(const int* nsgm, const double* const* brk, const double* period, const double* uv,
            double fu, double fv, double fuu, double fuv, double fvv, double q, double* duv) {
  if (std::fabs(fu) < 1.0e-6 && std::fabs(fv) < 1.0e-6) {
    duv[0] = 0.0;
    duv[1] = 0.0;
    return 0;
  }
  return NewtonStep(nsgm, brk, period, uv, fu, fv, fuu, fvv, fuv, q, duv);
}

namespace {

int NewtonStep(const int* nsgm, const double* const* brk, const double* period, const double* uv,
               double fu, double fv, double fuu, double fvv, double fuv, double q, double* duv) {
  duv[0] = (fuv * fv - fvv * fu) / q;
  duv[1] = (fuv * fu - fuu * fv) / q;
  if (!(period[0] > 0.0) &&
      ((uv[0] == brk[0][0] && duv[0] < 0.0) || (uv[0] == brk[0][nsgm[0]] && duv[0] > 0.0)) &&
      std::fabs(fvv) > kEps) {
    duv[0] = 0.0;
    duv[1] = -fv / fvv;
  }
  if (!(period[1] > 0.0) &&
      ((uv[1] == brk[1][0] && duv[1] < 0.0) || (uv[1] == brk[1][nsgm[1]] && duv[1] > 0.0)) &&
      std::fabs(fuu) > kEps) {
    duv[0] = -fu / fuu;
    duv[1] = 0.0;
  }
  return 0;
}

}  // namespace

int ynpsR19(double fu, double fv, double fuu, double fuv, double fvv, double* eval,
            double* evec, double* ef) {
  const double r = std::sqrt((fuu - fvv) * (fuu - fvv) + 4.0 * fuv * fuv);
  eval[0] = (fuu + fvv + r) / 2.0;
  eval[1] = (fuu + fvv - r) / 2.0;
  const double a = fuu - eval[0], b = fvv - eval[0];
  if (std::fabs(a) > std::fabs(b)) {
    const double l = std::sqrt(a * a + fuv * fuv);
    evec[0] = fuv / l;
    evec[1] = -a / l;
  } else if (std::fabs(b) > 0.0) {
    const double l = std::sqrt(b * b + fuv * fuv);
    evec[0] = -b / l;
    evec[1] = fuv / l;
  } else {
    evec[0] = 1.0;
    evec[1] = 0.0;
  }
  evec[2] = -evec[1];
  evec[3] = evec[0];
  ef[0] = evec[0] * fu + evec[1] * fv;
  ef[1] = evec[2] * fu + evec[3] * fv;
  return 0;
}

int ynpsR13(const double* eval, const double* evec, const double* ef, const double* period,
            double* duv) {
  const double p = (std::fabs(period[0]) + std::fabs(period[1])) / 4.0;
  duv[0] = 0.0;
  duv[1] = 0.0;
  if (std::fabs(ef[0]) + std::fabs(ef[1]) < 1.0e-8 && std::fabs(eval[1]) < 1.0e-8) return 0;
  int k = std::fabs(ef[0]) > std::fabs(ef[1]) ? 0 : 1;
  double t;
  if (eval[k] > kEps) {
    t = -ef[k] / eval[k];
    if (std::fabs(t) < kEps) {
      k = 1 - k;
      t = ef[k] > kEps ? -p : (ef[k] <= -kEps ? p : 0.0);
    }
  } else {
    t = ef[k] > 0.0 ? -p : p;
  }
  duv[0] = t * evec[2 * k];
  duv[1] = t * evec[2 * k + 1];
  return 0;
}

int ynpsR14(const double* point, const double* val, const double* diff, double* duv) {
  double lu, lv, tu[3], tv[3];
  zqvt04(3, val + 3, &lu, tu);
  zqvt04(3, val + 6, &lv, tv);
  duv[0] = 0.0;
  duv[1] = 0.0;
  if (lu < 0.001) {
    // Both tangents vanishing leave no direction to step in.
    if (lv >= 0.001) duv[1] = -zqDot(3, diff, tv) / lv;
    return 0;
  }
  if (lv < 0.001) {
    duv[0] = -zqDot(3, diff, tu) / lu;
    return 0;
  }
  const double tol[2] = {0.001, 0.001};
  double ab[2];
  if (yhpsR1(point, val, tu, tv, tol, ab) == 0) {
    duv[0] = ab[0] / lu;
    duv[1] = ab[1] / lv;
  } else {
    duv[1] = -zqDot(3, diff, tv) / lv;
  }
  return 0;
}

int ynpsR6(const double* point, const YBsrf* bsrf, const double* iuv, double* uv) {
  BDG_TRACE(BDG_ID_ynpsR6, "ynpsR6");
  return Entry(kR6, bdg_trc.snapping(), point, bsrf, nullptr, iuv, -1.0, uv);
}

int ynpsF6(const double* point, const YBsrf* bsrf, YvfsPktTbl* ipkt_p, const double* iuv,
           double* uv) {
  BDG_TRACE(BDG_ID_ynpsF6, "ynpsF6");
  return Entry(kF6, bdg_trc.snapping(), point, bsrf, ipkt_p, iuv, -1.0, uv);
}

int ynpsD10(const double* point, const YBsrf* bsrf, int pkt_flag, YvfsPktTbl* ipkt_p,
            const double* iuv, double limit, double* uv) {
  BDG_TRACE(BDG_ID_ynpsD10, "ynpsD10");
  // A negative limit would read as "no limit" inside: every distance is above it.
  return Entry(kD10, bdg_trc.snapping(), point, bsrf, pkt_flag != 0 ? ipkt_p : nullptr, iuv,
               std::fmax(limit, 0.0), uv);
}
