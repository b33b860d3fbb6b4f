// Span evaluation of curves: de Boor on one knot span and de Casteljau on
// one Bezier segment, both from the nearer end of the span, with the
// derivatives taken from the edge of the triangle; rational curves are
// evaluated in homogeneous form and divided back on request.
#include <cmath>
#include <cstring>

#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// Zero rows from..nder of dim doubles.
void ZeroRows(int dim, int from, int nder, double* val) {
  for (int r = from; r <= nder; ++r) {
    for (int c = 0; c < dim; ++c) val[r * dim + c] = 0.0;
  }
}

// The m + 1 control points from point first into work, premultiplied by
// their weights when a rational curve stores them Cartesian.
void LoadSpan(int dim, int m, int rat, int homo, const double* cp, int first,
              double* work) {
  const double* src = cp + static_cast<long>(first) * dim;
  if (rat == YRAT && homo == YNO) {
    zbbs92(0, dim, m + 1, src, work);
  } else {
    std::memcpy(work, src, sizeof(double) * dim * (m + 1));
  }
}

// Divides the weight out of the rows when asked; -3 when it cannot be.
int Finish(int dim, int nder, int rat, int homo_out, double* val, double* work) {
  if (rat == YRAT && homo_out == YNO) {
    if (zsRatDivDer(dim, nder, val, val, reinterpret_cast<std::int32_t*>(work)) != 0) return -3;
  }
  return 0;
}

}  // namespace

int zsDeBoorDer(int dim, int m, const double* w, double t, int nder,
                double* pts, double* val) {
  const int K = nder < m ? nder : m;
  double* Q = pts;
  if (t - w[m] >= w[m + 1] - t) {
    // Right variant: Q_m becomes the point, Q_0..Q_m the sub-curve ending at t.
    for (int r = 1; r <= m; ++r) {
      for (int j = m; j >= r; --j) {
        const double c = w[j + m + 1 - r];
        const double e = w[j];
        const double a = (c - t) / (c - e);
        for (int k = 0; k < dim; ++k) {
          Q[j * dim + k] += (Q[(j - 1) * dim + k] - Q[j * dim + k]) * a;
        }
      }
    }
    for (int k = 0; k < dim; ++k) val[k] = Q[m * dim + k];
    for (int d = 1; d <= K; ++d) {
      const double f = static_cast<double>(m - d + 1);
      for (int s = m - K; s <= m - d; ++s) {
        const double h = f / (t - w[s + d]);
        for (int k = 0; k < dim; ++k) {
          Q[s * dim + k] = (Q[(s + 1) * dim + k] - Q[s * dim + k]) * h;
        }
      }
      for (int k = 0; k < dim; ++k) val[d * dim + k] = Q[(m - d) * dim + k];
    }
  } else {
    // Left variant: Q_0 becomes the point, Q_0..Q_m the sub-curve from t.
    for (int r = 1; r <= m; ++r) {
      for (int j = 0; j <= m - r; ++j) {
        const double a = w[r + j];
        const double b = w[m + 1 + j];
        const double g = (t - a) / (b - a);
        for (int k = 0; k < dim; ++k) {
          Q[j * dim + k] += (Q[(j + 1) * dim + k] - Q[j * dim + k]) * g;
        }
      }
    }
    for (int k = 0; k < dim; ++k) val[k] = Q[k];
    for (int d = 1; d <= K; ++d) {
      const double f = static_cast<double>(m - d + 1);
      for (int s = K; s >= d; --s) {
        const double h = f / (w[m + s - d + 1] - t);
        for (int k = 0; k < dim; ++k) {
          Q[s * dim + k] = (Q[s * dim + k] - Q[(s - 1) * dim + k]) * h;
        }
      }
      for (int k = 0; k < dim; ++k) val[d * dim + k] = Q[d * dim + k];
    }
  }
  ZeroRows(dim, K + 1, nder, val);
  return 0;
}

int zsBezDer(int dim, int m, double u, int nder, double* pts, double* val) {
  const int K = nder < m ? nder : m;
  double* P = pts;
  if (u >= 0.5) {
    const double v = 1.0 - u;
    for (int i = m; i >= 1; --i) {
      for (int j = 0; j < i; ++j) {
        double* p = P + (m - j) * dim;
        const double* left = p - dim;
        for (int k = 0; k < dim; ++k) p[k] += (left[k] - p[k]) * v;
      }
    }
    for (int k = 0; k < dim; ++k) val[k] = P[m * dim + k];
    double F = 1.0;
    for (int d = 1; d <= K; ++d) {
      F = F * static_cast<double>(m - d + 1) / u;
      for (int s = m - K; s <= m - d; ++s) {
        for (int k = 0; k < dim; ++k) P[s * dim + k] = P[(s + 1) * dim + k] - P[s * dim + k];
      }
      for (int k = 0; k < dim; ++k) val[d * dim + k] = F * P[(m - d) * dim + k];
    }
  } else {
    for (int i = m; i >= 1; --i) {
      for (int j = 0; j < i; ++j) {
        for (int k = 0; k < dim; ++k) {
          P[j * dim + k] += (P[(j + 1) * dim + k] - P[j * dim + k]) * u;
        }
      }
    }
    for (int k = 0; k < dim; ++k) val[k] = P[k];
    double F = 1.0;
    for (int d = 1; d <= K; ++d) {
      F = F * static_cast<double>(m - d + 1) / (1.0 - u);
      for (int s = K; s >= d; --s) {
        for (int k = 0; k < dim; ++k) P[s * dim + k] = P[s * dim + k] - P[(s - 1) * dim + k];
      }
      for (int k = 0; k < dim; ++k) val[d * dim + k] = F * P[d * dim + k];
    }
  }
  ZeroRows(dim, K + 1, nder, val);
  return 0;
}

namespace {

// A non-rational span of degree M in dimension 3 by its basis functions.
template <int M>
void BasisSpan3(const double* cp, const double* w, double t, int nder, double* val) {
  const int K = nder < M ? nder : M;
  double N[M + 1][M + 1];
  yspl::SpanBasis<M>(w, t, K, N);
  for (int d = 0; d <= K; ++d) {
    double x = 0.0, y = 0.0, z = 0.0;
    for (int i = 0; i <= M; ++i) {
      x += N[d][i] * cp[3 * i];
      y += N[d][i] * cp[3 * i + 1];
      z += N[d][i] * cp[3 * i + 2];
    }
    val[3 * d] = x;
    val[3 * d + 1] = y;
    val[3 * d + 2] = z;
  }
  ZeroRows(3, K + 1, nder, val);
}

}  // namespace

int zsDeBoorSpan(int dim, int m, int rat, int homo, const double* cp,
                 const double* knot, double t, int nder, int knotno,
                 int homo_out, double* val, double* work) {
  const int k = knotno;
  if (std::fabs(knot[k] - knot[k - 1]) < 1e-16) return -2;
  if (dim == 3 && rat != YRAT && m >= 1 && m <= yspl::kFastDeg) {
    const double* P = cp + 3L * (k - 1 - m);
    const double* w = knot + (k - 1 - m);
    if (m == 3) {
      BasisSpan3<3>(P, w, t, nder, val);
    } else if (m == 2) {
      BasisSpan3<2>(P, w, t, nder, val);
    } else {
      BasisSpan3<1>(P, w, t, nder, val);
    }
    return 0;
  }
  LoadSpan(dim, m, rat, homo, cp, k - 1 - m, work);
  zsDeBoorDer(dim, m, knot + (k - 1 - m), t, nder, work, val);
  return Finish(dim, nder, rat, homo_out, val, work);
}

int zsBezSpanVal(int dim, int m, int rat, int homo, const double* cp,
                 const double* brk, double t, int nder, int segno,
                 int homo_out, double* val, double* work) {
  const double span = brk[segno] - brk[segno - 1];
  if (std::fabs(span) < 1e-16) return -2;
  const double u = (t - brk[segno - 1]) / span;
  LoadSpan(dim, m, rat, homo, cp, m * (segno - 1), work);
  zsBezDer(dim, m, u, nder, work, val);
  const int K = nder < m ? nder : m;
  double f = 1.0;
  for (int d = 1; d <= K; ++d) {
    f /= span;
    for (int c = 0; c < dim; ++c) val[d * dim + c] *= f;
  }
  return Finish(dim, nder, rat, homo_out, val, work);
}
