// A bounded line of the plane against a non-rational Bezier-segmented free
// curve of degree 1 to 3: segments in the frame of the line, the roots of
// their offset functions, windows of the requested range on periodic
// curves and the tangent extensions past the ends of open curves.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/ykernel.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"

namespace {

struct Frame {
  const double* origin;
  const double* direc;
  // u: the line parameter of the projection; v: the signed offset, positive
  // to the left of direc.
  void Map(const double* p, double* u, double* v) const {
    const double d0 = p[0] - origin[0], d1 = p[1] - origin[1];
    *u = direc[0] * d0 + direc[1] * d1;
    *v = direc[0] * d1 - direc[1] * d0;
  }
};

void Store(const Frame& fr, double q, double tc, int* nt, double* t1, double* t2, double* uv) {
  const int k = *nt;
  t1[k] = q;
  t2[k] = tc;
  uv[3 * k] = fr.origin[0] + q * fr.direc[0];
  uv[3 * k + 1] = fr.origin[1] + q * fr.direc[1];
  *nt = k + 1;
}

// Windows of the widened requested range on the base range, and how far it
// reaches past the ends of an open curve (-1.0 when it does not).
void yxccR14_01(double ts, double te, int nsgm, const double* brk, double period, double ptol,
                double* ts1, double* te1, double* ts2, double* te2, double* ds, double* de) {
  double a = ts - ptol, b = te + ptol;
  *ts2 = 1.0e50;
  *te2 = -1.0e50;
  *ds = -1.0;
  *de = -1.0;
  const double b0 = brk[0], bn = brk[nsgm];
  if (period < 0.0) {
    if (a < b0) {
      *ds = b0 - a;
      a = b0;
    }
    if (b > bn) {
      *de = b - bn;
      b = bn;
    }
  } else if (b - a >= period) {
    a = b0;
    b = bn;
  } else {
    if (a < b0) {
      const double k = std::trunc((b0 - a) / period);
      a += k * period;
      b += k * period;
      // A bounded number of single steps: one is enough unless rounding
      // left a short of the start.
      for (int i = 0; i < 4 && a < b0; ++i) {
        a += period;
        b += period;
      }
    } else if (a >= bn) {
      const double k = std::trunc((a - b0) / period);
      a -= k * period;
      b -= k * period;
    }
    if (b > bn) {
      *ts2 = a;
      *te2 = bn;
      a = b0;
      b = b - period;
    }
  }
  *ts1 = a;
  *te1 = b;
}

// Crossing with the tangent extension at the start (ends 0) or end (1),
// reaching dt parameter units beyond it.
void yxccR14_03(const Frame& fr, double llb, double uub, int ord, int nsgm, const double* brk,
                const double* cp, int ends, double dt, int* nt, double* t1, double* t2,
                double* uv, double* lastt) {
  *lastt = -1.0e50;
  int k0, k1;
  const double *p0, *p1;
  double rate;
  if (ends == 0) {
    k0 = 0;
    k1 = 1;
    p0 = cp;
    p1 = cp + 3;
    rate = dt / (brk[1] - brk[0]);
  } else {
    k0 = nsgm;
    k1 = nsgm - 1;
    p0 = cp + 3 * nsgm * ord;
    p1 = cp + 3 * (nsgm * ord - 1);
    rate = dt / (brk[nsgm] - brk[nsgm - 1]);
  }
  double ue = 0.0, ve = 0.0;
  fr.Map(p0, &ue, &ve);
  double r1 = 0.0, r2 = 0.0;
  if (ve == 0.0) {
    r1 = ue;
    r2 = brk[k0];
  } else {
    const double dv[2] = {ord * (p0[0] - p1[0]), ord * (p0[1] - p1[1])};
    const double udrc = fr.direc[0] * dv[0] + fr.direc[1] * dv[1];
    const double vdrc = fr.direc[0] * dv[1] - fr.direc[1] * dv[0];
    const double vf = ve + rate * vdrc;
    if ((ve > 0.0 && vf > 0.0) || (ve < 0.0 && vf < 0.0)) return;
    const double rr = ve * rate / (ve - vf);
    r1 = ue + rr * udrc;
    r2 = brk[k0] + rr * (brk[k0] - brk[k1]);
  }
  if (r1 >= llb && r1 <= uub) {
    Store(fr, r1, r2, nt, t1, t2, uv);
    *lastt = r2;
  }
}

// The line parameter u(t) of a root on a segment with control values u.
double LineParam(int ord, const double* u, double t) {
  if (ord == 3) {
    double f0 = 0.0, f1 = 0.0;
    yxccR14_39(u, t, &f0, &f1);
    return f0;
  }
  if (ord == 2) {
    const double e0 = u[1] - u[0], e1 = u[2] - u[1], e2 = e1 - e0, s = 1.0 - t;
    return s <= t ? (e2 * s - 2.0 * e1) * s + u[2] : (2.0 * e0 + e2 * t) * t + u[0];
  }
  return u[0] * (1.0 - t) + u[1] * t;
}

}  // namespace

int yxccR14(double origin[2], double direc[2], double lb, double ub, int ord, int nsgm,
            double brk[], double cp[], int form, double ts, double te, int max_num,
            double ptol, int* nt, double t1[], double t2[], double uv[]) {
  const bool snap = yxccSnapping();
  if (snap) BdgSnpLin("enter : yxccR14");
  *nt = 0;
  // Nothing is written without room for it.
  if (ord < 1 || ord > 3 || nsgm < 1 || max_num < 1) {
    if (snap) BdgSnpLin("exit  : yxccR14");
    return 0;
  }
  const double period = form == YPERIODIC ? brk[nsgm] - brk[0] : -1.0;
  const Frame fr{origin, direc};
  double ts1, te1, ts2, te2, ds, de;
  yxccR14_01(ts, te, nsgm, brk, period, ptol, &ts1, &te1, &ts2, &te2, &ds, &de);
  const double llb = lb - ptol, uub = ub + ptol;
  if (snap) {
    BdgSnpVal("ts1", "%E", ts1);
    BdgSnpVal("te1", "%E", te1);
    BdgSnpVal("ts2", "%E", ts2);
    BdgSnpVal("te2", "%E", te2);
    BdgSnpVal("ds", "%E", ds);
    BdgSnpVal("de", "%E", de);
    BdgSnpVal("llb", "%E", llb);
    BdgSnpVal("uub", "%E", uub);
  }
  double lastt = -1.0e50;
  if (ds > 0.0) yxccR14_03(fr, llb, uub, ord, nsgm, brk, cp, 0, ds, nt, t1, t2, uv, &lastt);
  if (*nt >= max_num) {
    if (snap) BdgSnpLin("exit  : yxccR14");
    return 0;
  }

  double u[4], v[4];
  bool prev_taken = false;
  for (int i = 0; i < nsgm; ++i) {
    const bool taken = (brk[i] < te1 && brk[i + 1] > ts1) || (brk[i] < te2 && brk[i + 1] > ts2);
    if (!taken) {
      if (brk[i] >= te1 && brk[i] >= te2) break;
      prev_taken = false;
      continue;
    }
    const double* p = cp + 3 * i * ord;
    int first = 0;
    if (prev_taken) {
      u[0] = u[ord];
      v[0] = v[ord];
      first = 1;
    }
    for (int k = first; k <= ord; ++k) fr.Map(p + 3 * k, &u[k], &v[k]);
    prev_taken = true;
    int nup = 0, num = 0, nvp = 0, nvm = 0;
    for (int k = 0; k <= ord; ++k) {
      if (u[k] > uub) ++nup;
      if (u[k] < llb) ++num;
      if (v[k] > 0.0) ++nvp;
      if (v[k] < 0.0) ++nvm;
    }
    if (snap) {
      Bdgsnp("u", "%E", u, ord + 1, ord + 1);
      Bdgsnp("v", "%E", v, ord + 1, ord + 1);
    }
    if (nvp == ord + 1 || nvm == ord + 1 || nup == ord + 1 || num == ord + 1) continue;
    double roots[3];
    int ns = 0;
    if (ord == 3) {
      yxccR14_30(v, &ns, roots);
    } else if (ord == 2) {
      yxccR14_20(v, &ns, roots);
    } else {
      yxccR14_10(v, &ns, roots);
    }
    for (int r = 0; r < ns; ++r) {
      const double t = roots[r];
      if (t == 0.0 && brk[i] == lastt) continue;
      const double tb = brk[i] * (1.0 - t) + brk[i + 1] * t;
      if (!((tb >= ts1 && tb <= te1) || (tb >= ts2 && tb <= te2))) continue;
      const double q = LineParam(ord, u, t);
      if (snap) {
        BdgSnpVal("t", "%E", t);
        BdgSnpVal("tb", "%E", tb);
        BdgSnpVal("q", "%E", q);
      }
      if (q >= llb && q <= uub) {
        double tc = tb;
        if (period > 0.0) yxccRn(tb, ts, te, period, &tc);
        Store(fr, q, tc, nt, t1, t2, uv);
        if (*nt >= max_num) {
          if (snap) BdgSnpLin("exit  : yxccR14");
          return 0;
        }
      }
      lastt = tb;
    }
  }
  if (de > 0.0 && *nt < max_num && lastt < brk[nsgm]) {
    yxccR14_03(fr, llb, uub, ord, nsgm, brk, cp, 1, de, nt, t1, t2, uv, &lastt);
  }
  if (snap) {
    BdgSnpVal("nt", "%d", *nt);
    BdgSnpLin("exit  : yxccR14");
  }
  return 0;
}
