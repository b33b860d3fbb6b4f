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

// Power forms of the cubic p0..p3 about its start (c) and about its end (d).
template <typename T>
inline void CubicEnds(T p0, T p1, T p2, T p3, T* c, T* d) {
  const T c3 = p3 - 3.0 * p2 + 3.0 * p1 - p0;
  c[0] = p0;
  c[1] = 3.0 * (p1 - p0);
  c[2] = 3.0 * (p2 - 2.0 * p1 + p0);
  c[3] = c3;
  d[0] = p3;
  d[1] = 3.0 * (p2 - p3);
  d[2] = 3.0 * (p1 - 2.0 * p2 + p3);
  d[3] = -c3;
}

// The four corner forms of a bicubic patch in closed form: along u for
// each row from both ends, then across the rows from both ends; x and y
// side by side, z alone.
void BicubicCorners(const double* cp, long row, double* coef1, double* coef2, double* coef3,
                    double* coef4) {
  using yspl::Lane2;
  using yspl::LoadLane2;
  using yspl::StoreLane2;
  // [row][u-power], about u = 0 and u = 1.
  Lane2 fxy[4][4], bxy[4][4];
  double fz[4][4], bz[4][4];
  for (int r = 0; r < 4; ++r) {
    const double* P = cp + 3 * r * row;
    CubicEnds(LoadLane2(P), LoadLane2(P + 3), LoadLane2(P + 6), LoadLane2(P + 9), fxy[r],
              bxy[r]);
    CubicEnds(P[2], P[5], P[8], P[11], fz[r], bz[r]);
  }
  // Across the rows for u-power k, from both ends: coefficient (k, l) at
  // 3 (4k + l) of the form about v = 0 (lo) and about v = 1 (hi).
  auto across = [](const Lane2 (&xy)[4][4], const double (&z)[4][4], int k, double* lo,
                   double* hi) {
    Lane2 c[4], d[4];
    double cz[4], dz[4];
    CubicEnds(xy[0][k], xy[1][k], xy[2][k], xy[3][k], c, d);
    CubicEnds(z[0][k], z[1][k], z[2][k], z[3][k], cz, dz);
    for (int l = 0; l < 4; ++l) {
      StoreLane2(lo + 3 * (4 * k + l), c[l]);
      lo[3 * (4 * k + l) + 2] = cz[l];
      StoreLane2(hi + 3 * (4 * k + l), d[l]);
      hi[3 * (4 * k + l) + 2] = dz[l];
    }
  };
  for (int k = 0; k < 4; ++k) {
    across(fxy, fz, k, coef1, coef3);
    across(bxy, bz, k, coef2, coef4);
  }
}

// The point and derivatives up to order n of a bicubic corner form a at
// local arguments x, y (derivatives with respect to them).
void BicubicValue(const double* a, double x, double y, int n, double* val) {
  if (n == 1) {
    yspl::BicubicRows<true>(a, x, y, val);
    return;
  }
  if (n <= 0) {
    yspl::BicubicRows<false>(a, x, y, val);
    return;
  }
  // Falling factorials k!/(k-d)! for k, d = 0..3.
  static constexpr double F[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 2, 0}, {1, 3, 6, 6}};
  for (int J = 0; J <= n; ++J) {
    for (int l = 0; l <= J; ++l) {
      const int d = J - l;
      double acc[3] = {0.0, 0.0, 0.0};
      if (d <= 3 && l <= 3) {
        for (int k = 3; k >= d; --k) {
          const double* e = a + 3 * (4 * k);
          double R0 = 0.0, R1 = 0.0, R2 = 0.0;
          for (int t = 3; t >= l; --t) {
            const double f = F[t][l];
            R0 = R0 * y + f * e[3 * t];
            R1 = R1 * y + f * e[3 * t + 1];
            R2 = R2 * y + f * e[3 * t + 2];
          }
          const double g = F[k][d];
          acc[0] = acc[0] * x + g * R0;
          acc[1] = acc[1] * x + g * R1;
          acc[2] = acc[2] * x + g * R2;
        }
      }
      std::memcpy(val + 3 * yspl::TriIdx(d, l), acc, sizeof acc);
    }
  }
  // The point and first derivatives as the roads of lower order give them.
  yspl::BicubicRows<true>(a, x, y, val);
}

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
  if (mu == 3 && mv == 3) {
    const long row3 = 3L * nsgmu + 1;
    BicubicCorners(cp + 3 * (3L * (isgmv - 1) * row3 + 3L * (isgmu - 1)), row3, coef1, coef2,
                   coef3, coef4);
    if (snap) {
      Bdgsnp("coef1", "E", coef1, 48, 3);
      Bdgsnp("coef2", "E", coef2, 48, 3);
      Bdgsnp("coef3", "E", coef3, 48, 3);
      Bdgsnp("coef4", "E", coef4, 48, 3);
      BdgSnpVal("status", "%d", 0);
    }
    return 0;
  }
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
  const yspl::PatchCorner pc = yspl::NearestCorner(u, v);
  const bool bu = pc.bu, bv = pc.bv;
  const double x = pc.x, y = pc.y;
  const double* const forms[4] = {coef1, coef2, coef3, coef4};
  const double* a = forms[pc.form];
  if (mu == 3 && mv == 3) {
    BicubicValue(a, x, y, n, val);
    if (n == 1) {
      // First derivatives: Su turns sign on the upper u half, Sv on the upper v half.
      if (bu) {
        val[3] = -val[3];
        val[4] = -val[4];
        val[5] = -val[5];
      }
      if (bv) {
        val[6] = -val[6];
        val[7] = -val[7];
        val[8] = -val[8];
      }
    } else if (bu || bv) {
      for (int J = 1; J <= n; ++J) {
        for (int l = 0; l <= J; ++l) {
          const int d = J - l;
          if ((bu && d % 2 == 1) != (bv && l % 2 == 1)) {
            double* out = val + 3 * yspl::TriIdx(d, l);
            for (int c = 0; c < 3; ++c) out[c] = -out[c];
          }
        }
      }
    }
    if (snap) {
      Bdgsnp("val", "E", val, 3 * yspl::TriCount(n), 3);
      BdgSnpVal("status", "%d", status);
    }
    return status;
  }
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
