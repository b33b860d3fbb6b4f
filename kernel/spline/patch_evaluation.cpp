// Surface patch evaluation over the curve span evaluators: the rows of the
// patch are evaluated in u (kept homogeneous), then each order of u
// derivative is evaluated across the rows in v; a rational patch is divided
// back by the quotient rule in two variables.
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

}  // namespace

int zsDeBoorPatch(int dim, int mu, int mv, int nup, int nvp, int rat,
                  int homo, const double* cp, const double* knotu,
                  const double* knotv, double u, double v, int nder,
                  int knotnou, int knotnov, int homo_out, double* val,
                  double* work) {
  (void)nvp;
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
