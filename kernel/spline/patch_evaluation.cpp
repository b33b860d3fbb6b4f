// Surface patch evaluation over the curve span evaluators: the rows of the
// patch are evaluated in u (kept homogeneous), then each order of u
// derivative is evaluated across the rows in v; a rational patch is divided
// back by the quotient rule in two variables.
#include <cmath>
#include <cstring>

#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// Parts of the caller's work area of a patch evaluation.
struct PatchWork {
  double* span;   // per-row evaluation, then the gathered column
  double* rows;   // mv + 1 blocks of nder + 1 rows of u derivatives
  double* tri;    // blocks j = 0..nder of nder - j + 1 v derivatives
};

PatchWork SplitWork(int dim, int mu, int mv, int nder, double* work) {
  const int big = mu > mv ? mu : mv;
  PatchWork w;
  w.span = work;
  w.rows = w.span + dim * (big + 1);
  w.tri = w.rows + dim * (mv + 1) * (nder + 1);
  return w;
}

// The j-th u derivatives of the mv + 1 row results, as mv + 1 points.
void GatherColumn(int dim, int mv, int nder, int j, const double* rows, double* col) {
  for (int i = 0; i <= mv; ++i) {
    std::memcpy(col + i * dim, rows + (i * (nder + 1) + j) * dim, sizeof(double) * dim);
  }
}

// Start of block j of the triangle (entries of u-order j).
double* TriBlock(int dim, int nder, int j, double* tri) {
  // Blocks 0..j-1 hold nder + 1, nder, ..., nder - j + 2 entries.
  const int before = j * (nder + 1) - j * (j - 1) / 2;
  return tri + before * dim;
}

// Copies the triangle blocks into val in the order of total degree and
// divides the weight out when asked.
int PutEntries(int dim, int nder, int rat, int homo_out, double* tri, double* val) {
  for (int j = 0; j <= nder; ++j) {
    const double* blk = TriBlock(dim, nder, j, tri);
    for (int l = 0; l <= nder - j; ++l) {
      std::memcpy(val + yspl::TriIdx(j, l) * dim, blk + l * dim, sizeof(double) * dim);
    }
  }
  if (rat == YRAT && homo_out == YNO) {
    if (zsRatDivDer2(dim, nder, val, val, reinterpret_cast<std::int32_t*>(tri)) != 0) return -3;
  }
  return 0;
}

// A non-rational patch of degrees MU, MV in dimension 3 by the basis
// functions of both directions: the rows combined in u once per order,
// then across the rows in v.
template <int MU, int MV>
void BasisPatch3(int nup, const double* cp, const double* wu, const double* wv, double u,
                 double v, int nder, double* val) {
  const int Ku = nder < MU ? nder : MU;
  const int Kv = nder < MV ? nder : MV;
  double Nu[MU + 1][MU + 1], Nv[MV + 1][MV + 1];
  yspl::SpanBasis<MU>(wu, u, Ku, Nu);
  yspl::SpanBasis<MV>(wv, v, Kv, Nv);
  if (nder == 1) {
    // The point and the first derivatives written out: x and y of a row side
    // by side, z of two rows side by side; each row folded into the sums
    // as soon as it is made, in the order of the rows.
    using yspl::Lane2;
    Lane2 s0 = {0.0, 0.0}, su = {0.0, 0.0}, sv = {0.0, 0.0};
    double s0z = 0.0, suz = 0.0, svz = 0.0;
    for (int j = 0; j <= MV; j += 2) {
      const bool two = j + 1 <= MV;
      const double* P = cp + 3L * nup * j;
      const double* Q = two ? P + 3L * nup : P;
      Lane2 z0 = {0.0, 0.0}, z1 = {0.0, 0.0};
      for (int i = 0; i <= MU; ++i) {
        const Lane2 z = {P[3 * i + 2], Q[3 * i + 2]};
        z0 += Nu[0][i] * z;
        z1 += Nu[1][i] * z;
      }
      for (int r = 0; r < (two ? 2 : 1); ++r) {
        const double* R = r == 0 ? P : Q;
        Lane2 a0 = {0.0, 0.0}, a1 = {0.0, 0.0};
        for (int i = 0; i <= MU; ++i) {
          const Lane2 p = yspl::LoadLane2(R + 3 * i);
          a0 += Nu[0][i] * p;
          a1 += Nu[1][i] * p;
        }
        const double n0 = Nv[0][j + r], n1 = Nv[1][j + r];
        s0 += n0 * a0;
        su += n0 * a1;
        sv += n1 * a0;
        s0z += n0 * z0[r];
        suz += n0 * z1[r];
        svz += n1 * z0[r];
      }
    }
    yspl::StoreLane2(val, s0);
    val[2] = s0z;
    yspl::StoreLane2(val + 3, su);
    val[5] = suz;
    yspl::StoreLane2(val + 6, sv);
    val[8] = svz;
    return;
  }
  // R[a][j]: the u derivative of order a of row j.
  double R[MU + 1][MV + 1][3];
  for (int j = 0; j <= MV; ++j) {
    const double* P = cp + 3L * nup * j;
    for (int a = 0; a <= Ku; ++a) {
      double x = 0.0, y = 0.0, z = 0.0;
      for (int i = 0; i <= MU; ++i) {
        x += Nu[a][i] * P[3 * i];
        y += Nu[a][i] * P[3 * i + 1];
        z += Nu[a][i] * P[3 * i + 2];
      }
      R[a][j][0] = x;
      R[a][j][1] = y;
      R[a][j][2] = z;
    }
  }
  for (int J = 0; J <= nder; ++J) {
    for (int b = 0; b <= J; ++b) {
      const int a = J - b;
      double* out = val + 3 * yspl::TriIdx(a, b);
      double x = 0.0, y = 0.0, z = 0.0;
      if (a <= Ku && b <= Kv) {
        for (int j = 0; j <= MV; ++j) {
          x += Nv[b][j] * R[a][j][0];
          y += Nv[b][j] * R[a][j][1];
          z += Nv[b][j] * R[a][j][2];
        }
      }
      out[0] = x;
      out[1] = y;
      out[2] = z;
    }
  }
}

// The basis road for degrees 1..3 in both directions; false for others.
bool BasisPatch(int mu, int mv, int nup, const double* cp, const double* wu, const double* wv,
                double u, double v, int nder, double* val) {
  switch (mu * 4 + mv) {
    case 15: BasisPatch3<3, 3>(nup, cp, wu, wv, u, v, nder, val); return true;
    case 14: BasisPatch3<3, 2>(nup, cp, wu, wv, u, v, nder, val); return true;
    case 13: BasisPatch3<3, 1>(nup, cp, wu, wv, u, v, nder, val); return true;
    case 11: BasisPatch3<2, 3>(nup, cp, wu, wv, u, v, nder, val); return true;
    case 10: BasisPatch3<2, 2>(nup, cp, wu, wv, u, v, nder, val); return true;
    case 9: BasisPatch3<2, 1>(nup, cp, wu, wv, u, v, nder, val); return true;
    case 7: BasisPatch3<1, 3>(nup, cp, wu, wv, u, v, nder, val); return true;
    case 6: BasisPatch3<1, 2>(nup, cp, wu, wv, u, v, nder, val); return true;
    case 5: BasisPatch3<1, 1>(nup, cp, wu, wv, u, v, nder, val); return true;
    default: return false;
  }
}

}  // namespace

namespace {

// zsDeBoorPatch by the span evaluators (any dimension, degree and order).
[[gnu::noinline]] int DeBoorPatchGeneral(int dim, int mu, int mv, int nup, int rat, int homo,
                                         const double* cp, const double* knotu,
                                         const double* knotv, double u, double v, int nder,
                                         int knotnou, int knotnov, int homo_out, double* val,
                                         double* work) {
  PatchWork w = SplitWork(dim, mu, mv, nder, work);
  const long row_len = static_cast<long>(nup) * dim;
  for (int i = 0; i <= mv; ++i) {
    const double* row = cp + (knotnov - mv - 1 + i) * row_len;
    const int st = zsDeBoorSpan(dim, mu, rat, homo, row, knotu, u, nder, knotnou, YYES,
                                w.rows + i * (nder + 1) * dim, w.span);
    if (st < 0) return st;
  }
  const double* win = knotv + (knotnov - mv - 1);
  for (int j = 0; j <= nder; ++j) {
    GatherColumn(dim, mv, nder, j, w.rows, w.span);
    zsDeBoorDer(dim, mv, win, v, nder - j, w.span, TriBlock(dim, nder, j, w.tri));
  }
  return PutEntries(dim, nder, rat, homo_out, w.tri, val);
}

}  // namespace

int zsDeBoorPatch(int dim, int mu, int mv, int nup, int nvp, int rat,
                  int homo, const double* cp, const double* knotu,
                  const double* knotv, double u, double v, int nder,
                  int knotnou, int knotnov, int homo_out, double* val,
                  double* work) {
  (void)nvp;
  if (dim == 3 && rat != YRAT && mu >= 1 && mv >= 1 && mu <= yspl::kFastDeg &&
      mv <= yspl::kFastDeg) {
    if (std::fabs(knotu[knotnou] - knotu[knotnou - 1]) < 1e-16) return -2;
    // A v span of no width takes the general road, which keeps its answer.
    if (!(std::fabs(knotv[knotnov] - knotv[knotnov - 1]) < 1e-16)) {
      const double* net =
          cp + 3L * ((knotnov - mv - 1) * static_cast<long>(nup) + knotnou - mu - 1);
      const double* wu = knotu + (knotnou - 1 - mu);
      const double* wv = knotv + (knotnov - 1 - mv);
      // The bicubic case without the dispatch on the degrees.
      if (mu == 3 && mv == 3) {
        BasisPatch3<3, 3>(nup, net, wu, wv, u, v, nder, val);
        return 0;
      }
      if (BasisPatch(mu, mv, nup, net, wu, wv, u, v, nder, val)) return 0;
    }
  }
  return DeBoorPatchGeneral(dim, mu, mv, nup, rat, homo, cp, knotu, knotv, u, v, nder, knotnou,
                            knotnov, homo_out, val, work);
}

int zsBezPatchSpan(int dim, int mu, int mv, int nsgmu, int nsgmv, int rat,
                   int homo, const double* cp, const double* brku,
                   const double* brkv, double u, double v, int nder,
                   int segnou, int segnov, int homo_out, double* val,
                   double* work) {
  (void)nsgmv;
  PatchWork w = SplitWork(dim, mu, mv, nder, work);
  const long row_len = static_cast<long>(mu * nsgmu + 1) * dim;
  for (int i = 0; i <= mv; ++i) {
    const double* row = cp + (mv * (segnov - 1) + i) * row_len;
    const int st = zsBezSpanVal(dim, mu, rat, homo, row, brku, u, nder, segnou, YYES,
                                w.rows + i * (nder + 1) * dim, w.span);
    if (st < 0) return st;
  }
  const double span = brkv[segnov] - brkv[segnov - 1];
  if (span < 1e-15) return -2;
  const double s = (v - brkv[segnov - 1]) / span;
  for (int j = 0; j <= nder; ++j) {
    double* blk = TriBlock(dim, nder, j, w.tri);
    GatherColumn(dim, mv, nder, j, w.rows, w.span);
    zsBezDer(dim, mv, s, nder - j, w.span, blk);
    const int K = nder - j < mv ? nder - j : mv;
    double f = 1.0;
    for (int d = 1; d <= K; ++d) {
      f /= span;
      for (int c = 0; c < dim; ++c) blk[d * dim + c] *= f;
    }
  }
  return PutEntries(dim, nder, rat, homo_out, w.tri, val);
}
