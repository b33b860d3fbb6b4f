// Power-form surface patches of non-rational Bezier-segmented surfaces:
// bicubic patches converted once and evaluated by nested Horner, and
// patches of any degree up to 30 expanded about all four corners and
// evaluated from the nearest one.
#include <cstring>

#include "base/bdg.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

constexpr int kNet = YS_MAX_PDEG + 1;  // local net of at most 31 x 31 points

// Points of one patch, P[s][r] with s along u and r across rows.
struct LocalNet {
  double p[kNet][kNet][3];
};

// Power form of the net, reversed along u and/or v, into coef at
// (mv + 1) k + l.
void CornerForm(const LocalNet* net, int mu, int mv, bool rev_u, bool rev_v,
                LocalNet* q, double* coef) {
  const auto& C = yspl::kBinom.c;
  // Across the rows first: Q(s, l).
  for (int s = 0; s <= mu; ++s) {
    const int ss = rev_u ? mu - s : s;
    for (int l = 0; l <= mv; ++l) {
      double sum[3] = {0.0, 0.0, 0.0};
      for (int j = 0; j <= l; ++j) {
        const int rr = rev_v ? mv - j : j;
        const double f = ((l - j) % 2 == 0 ? 1.0 : -1.0) * (static_cast<double>(C[mv][l]) * C[l][j]);
        for (int c = 0; c < 3; ++c) sum[c] += f * net->p[ss][rr][c];
      }
      std::memcpy(q->p[s][l], sum, sizeof sum);
    }
  }
  // Then along u.
  for (int k = 0; k <= mu; ++k) {
    for (int l = 0; l <= mv; ++l) {
      double sum[3] = {0.0, 0.0, 0.0};
      for (int i = 0; i <= k; ++i) {
        const double f = ((k - i) % 2 == 0 ? 1.0 : -1.0) * (static_cast<double>(C[mu][k]) * C[k][i]);
        for (int c = 0; c < 3; ++c) sum[c] += f * q->p[i][l][c];
      }
      std::memcpy(coef + 3 * ((mv + 1) * k + l), sum, sizeof sum);
    }
  }
}

// True when both parameters lie in 0..1 (a value that is not a number does not).
bool InUnitSquare(double u, double v) { return u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0; }

}  // namespace

int zsPatchEval(const double* net, int nu, int nv, int iu, int iv, double* coef) {
  if (iu < 1 || iu > nu || iv < 1 || iv > nv) return -1;
  const long row = 3L * nu + 1;
  // Along u for each of the four rows: b[r][k].
  double b[4][4][3];
  for (int r = 0; r < 4; ++r) {
    const double* P = net + 3 * ((3L * (iv - 1) + r) * row + 3L * (iu - 1));
    for (int c = 0; c < 3; ++c) {
      const double p0 = P[c], p1 = P[3 + c], p2 = P[6 + c], p3 = P[9 + c];
      b[r][0][c] = p0;
      b[r][1][c] = 3.0 * (p1 - p0);
      b[r][2][c] = 3.0 * (p2 - 2.0 * p1 + p0);
      b[r][3][c] = p3 - 3.0 * p2 + 3.0 * p1 - p0;
    }
  }
  // Then across the rows for each power of u.
  for (int k = 0; k < 4; ++k) {
    for (int c = 0; c < 3; ++c) {
      const double q0 = b[0][k][c], q1 = b[1][k][c], q2 = b[2][k][c], q3 = b[3][k][c];
      coef[3 * (4 * k + 0) + c] = q0;
      coef[3 * (4 * k + 1) + c] = 3.0 * (q1 - q0);
      coef[3 * (4 * k + 2) + c] = 3.0 * (q2 - 2.0 * q1 + q0);
      coef[3 * (4 * k + 3) + c] = q3 - 3.0 * q2 + 3.0 * q1 - q0;
    }
  }
  return 0;
}

int zsPatchEval2(const double* coef, double u, double v, int order, double* val) {
  const int status = InUnitSquare(u, v) ? 0 : 1;
  if (order < 0) return status;
  const int top = order < 3 ? order : 3;
  for (int J = 0; J <= top; ++J) {
    for (int b = 0; b <= J; ++b) {
      const int a = J - b;
      // In v for each power of u, then in u.
      double acc[3] = {0.0, 0.0, 0.0};
      for (int k = 3; k >= a; --k) {
        double bk[3] = {0.0, 0.0, 0.0};
        for (int l = 3; l >= b; --l) {
          const double f = yspl::FallFact(l, b);
          for (int c = 0; c < 3; ++c) bk[c] = bk[c] * v + f * coef[3 * (4 * k + l) + c];
        }
        const double g = yspl::FallFact(k, a);
        for (int c = 0; c < 3; ++c) acc[c] = acc[c] * u + g * bk[c];
      }
      std::memcpy(val + 3 * yspl::TriIdx(a, b), acc, sizeof acc);
    }
  }
  const int all = yspl::TriCount(order);
  for (int e = yspl::TriCount(top); e < all; ++e) {
    for (int c = 0; c < 3; ++c) val[3 * e + c] = 0.0;
  }
  return status;
}

int zzfs55(const double* cp, int mu, int mv, int nsgmu, int nsgmv, int isgmu,
           int isgmv, double* coef1, double* coef2, double* coef3,
           double* coef4) {
  BDG_TRACE(66387, "zzfs55");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("mu", "%d", mu);
    BdgSnpVal("mv", "%d", mv);
    BdgSnpVal("nsgmu", "%d", nsgmu);
    BdgSnpVal("nsgmv", "%d", nsgmv);
    BdgSnpVal("isgmu", "%d", isgmu);
    BdgSnpVal("isgmv", "%d", isgmv);
  }
  int status = 0;
  if (mu < 0 || mv < 0) {
    status = -1;
  } else if (mu > YS_MAX_PDEG || mv > YS_MAX_PDEG) {
    status = -2;
  } else if (isgmu < 1 || isgmu > nsgmu || isgmv < 1 || isgmv > nsgmv) {
    status = -1;
  }
  if (status < 0) return BdgFailSts(snap, nullptr, status);
  static_assert(sizeof(LocalNet) == kNet * kNet * 3 * sizeof(double));
  LocalNet net;
  LocalNet work;
  const long row = static_cast<long>(mu) * nsgmu + 1;
  for (int r = 0; r <= mv; ++r) {
    const double* P = cp + 3 * ((static_cast<long>(mv) * (isgmv - 1) + r) * row +
                                static_cast<long>(mu) * (isgmu - 1));
    for (int s = 0; s <= mu; ++s) std::memcpy(net.p[s][r], P + 3 * s, sizeof(double) * 3);
  }
  CornerForm(&net, mu, mv, false, false, &work, coef1);
  CornerForm(&net, mu, mv, true, false, &work, coef2);
  CornerForm(&net, mu, mv, false, true, &work, coef3);
  CornerForm(&net, mu, mv, true, true, &work, coef4);
  if (snap) {
    const int n = 3 * (mu + 1) * (mv + 1);
    Bdgsnp("coef1", "E", coef1, n, 3);
    Bdgsnp("coef2", "E", coef2, n, 3);
    Bdgsnp("coef3", "E", coef3, n, 3);
    Bdgsnp("coef4", "E", coef4, n, 3);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int zvfs55(int mu, int mv, const double* coef1, const double* coef2,
           const double* coef3, const double* coef4, double u, double v,
           int n, double* val) {
  BDG_TRACE(66388, "zvfs55");
  const bool snap = bdg_trc.snapping();
  int status = 0;
  if (mu < 0 || mv < 0) {
    status = -1;
  } else if (mu > YS_MAX_PDEG || mv > YS_MAX_PDEG) {
    status = -2;
  }
  if (snap) {
    BdgSnpVal("mu", "%d", mu);
    BdgSnpVal("mv", "%d", mv);
    if (status == 0) {
      const int cnt = 3 * (mu + 1) * (mv + 1);
      Bdgsnp("coef1", "E", coef1, cnt, 3);
      Bdgsnp("coef2", "E", coef2, cnt, 3);
      Bdgsnp("coef3", "E", coef3, cnt, 3);
      Bdgsnp("coef4", "E", coef4, cnt, 3);
    }
    BdgSnpVal("u", "%E", u);
    BdgSnpVal("v", "%E", v);
    BdgSnpVal("n", "%d", n);
  }
  if (status < 0) return BdgFailSts(snap, nullptr, status);
  status = InUnitSquare(u, v) ? 0 : 1;
  const bool bu = u >= 0.5;
  const bool bv = v >= 0.5;
  const double x = bu ? 1.0 - u : u;
  const double y = bv ? 1.0 - v : v;
  const double* a = bu ? (bv ? coef4 : coef2) : (bv ? coef3 : coef1);
  for (int J = 0; J <= n; ++J) {
    for (int l = 0; l <= J; ++l) {
      const int d = J - l;
      double acc[3] = {0.0, 0.0, 0.0};
      if (d <= mu && l <= mv) {
        for (int k = mu; k >= d; --k) {
          double R[3] = {0.0, 0.0, 0.0};
          for (int t = mv; t >= l; --t) {
            const double f = yspl::FallFact(t, l);
            const double* e = a + 3 * ((mv + 1) * k + t);
            for (int c = 0; c < 3; ++c) R[c] = R[c] * y + f * e[c];
          }
          const double g = yspl::FallFact(k, d);
          for (int c = 0; c < 3; ++c) acc[c] = acc[c] * x + g * R[c];
        }
      }
      const bool neg = (bu && d % 2 == 1) != (bv && l % 2 == 1);
      double* out = val + 3 * yspl::TriIdx(d, l);
      for (int c = 0; c < 3; ++c) out[c] = neg ? -acc[c] : acc[c];
    }
  }
  if (snap) {
    Bdgsnp("val", "E", val, 3 * yspl::TriCount(n), 3);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}
