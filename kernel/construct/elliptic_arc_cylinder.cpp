// The enclosing cylinder of an elliptic arc, found in the ellipse's own
// plane: the axis runs parallel to the chord halfway between the chord and
// the arc's apex, and reaches over the arc's extent along the chord.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/cylinder_internal.h"
#include "kernel/construct/ycylinder.h"

namespace {



}  // namespace

int ykcy00_92(int dim, const double C[3], const double bx[3], const double by[3],
              const double n[3], const double p[3], const double tol[2], double out[3]) {
  BDG_TRACE(60018, "ykcy00_92");
  const bool snap = bdg_trc.snapping();
  const double px = p[0], py = p[1], pz = p[2];
  if (dim == 2) {
    const double l = std::sqrt(bx[0] * bx[0] + bx[1] * bx[1]);
    if (l < tol[0]) return BdgFail(snap, "Data Error at ykcy00_92", -9);
    const double cx = bx[0] / l, cy = bx[1] / l;
    // The plane's y axis is base_x turned by 90 degrees towards base_y: a
    // plane ellipse may run either way round.
    const double s = bx[0] * by[1] - bx[1] * by[0] < 0.0 ? -1.0 : 1.0;
    out[0] = C[0] + px * cx - s * py * cy;
    out[1] = C[1] + px * cy + s * py * cx;
    out[2] = 0.0;
    return 0;
  }
  const double lx = zqLen3(bx), ly = zqLen3(by), ln = zqLen3(n);
  if (lx < tol[0] || ly < tol[0] || ln < tol[0])
    return BdgFail(snap, "Data Error at ykcy00_92", -9);
  for (int i = 0; i < 3; ++i)
    out[i] = C[i] + px * bx[i] / lx + py * by[i] / ly + pz * n[i] / ln;
  return 0;
}

int ykcy00_93(double a, double b, const double p[2], const double tol[2], double tan[2]) {
  BDG_TRACE(60019, "ykcy00_93");
  const bool snap = bdg_trc.snapping();
  if (std::fabs(p[1]) >= tol[0]) {
    const double s = -(b * b * p[0]) / (a * a * p[1]);
    const double l = std::sqrt(1.0 + s * s);
    if (!(l >= tol[0])) return BdgFail(snap, "Data Error at ykcy00_93", -9);
    tan[0] = 1.0 / l;
    tan[1] = s / l;
  } else {
    tan[0] = 0.0;
    tan[1] = 1.0;
  }
  return 0;
}

int ykcy00_94(double a, double b, const double dir[2], const double tol[2], double q[2][3]) {
  BDG_TRACE(60020, "ykcy00_94");
  const bool snap = bdg_trc.snapping();
  if (std::fabs(dir[0]) >= tol[0]) {
    const double m = dir[1] / dir[0];
    const double f = std::sqrt(a * a * m * m + b * b);
    if (!(f >= tol[0])) return BdgFail(snap, "Data Error at ykcy00_94", -9);
    q[0][0] = a * a * m / f;
    q[0][1] = -b * b / f;
  } else {
    q[0][0] = a;
    q[0][1] = 0.0;
  }
  q[1][0] = -q[0][0];
  q[1][1] = -q[0][1];
  return 0;
}

// The point's eccentric parameter (x = a cos t, y = b sin t) is compared with
// the range as stored, without tolerance: the apex test needs a clean answer
// even for an arc that leaves only a small gap of the ellipse.
int ykcy00_95(double ts, double te, const double p[2], const double tol[2], double a, double b) {
  BDG_TRACE(60021, "ykcy00_95");
  const bool snap = bdg_trc.snapping();
  if (std::sqrt(p[0] * p[0] + p[1] * p[1]) < tol[0])
    return BdgFail(snap, "Data Error at ykcy00_95", -9);
  const double lo = std::fmin(ts, te);
  const double span = std::fabs(te - ts);
  if (span >= kZ2Pi) return 0;
  const double t = std::atan2(p[1] * a, p[0] * b);
  return zqPrdFold(t - lo, 0.0, kZ2Pi) <= span ? 0 : 1;
}

int ykcy00_05(YCrv* crv_p, const double tol[2], YCrvCyl* cyl) {
  BDG_TRACE(60015, "ykcy00_05");
  const bool snap = bdg_trc.snapping();
  const int dim = crv_p->bcrv_p->dim;
  const auto* atr = static_cast<const YElpAtr*>(crv_p->bcrv_p->attribute_u);
  const double* C = atr->center;
  const double* bx = atr->base_x;
  const double* by = atr->base_y;
  double a = atr->lradius, b = atr->sradius;
  if (a < -tol[0] || b < -tol[0]) return BdgFail(snap, "Data Error at ykcy00_05", -1);
  a = std::fabs(a);
  b = std::fabs(b);
  if (b < tol[0]) b = tol[0];
  if (a < tol[0]) {
    ykcy00_91(dim, C, bx, tol[0], tol[0], tol, cyl);
    return 0;
  }
  const double ts = crv_p->prm_range_p->ts, te = crv_p->prm_range_p->te;
  // A range of a whole turn or more covers the whole ellipse.
  if (std::fabs(te - ts) >= kZ2Pi) {
    ykcy00_91(dim, C, bx, b, a, tol, cyl);
    return 0;
  }
  double n[3];
  zqVecCross(bx, by, n);
  auto fail = [&](const char* msg, int status) { return BdgFail(snap, msg, status); };
  const double Ps[3] = {a * std::cos(ts), b * std::sin(ts), 0.0};
  const double Pe[3] = {a * std::cos(te), b * std::sin(te), 0.0};
  const double chord = std::hypot(Ps[0] - Pe[0], Ps[1] - Pe[1]);
  double len = 0.0;
  if (chord < tol[0]) {
    const double tm = (ts + te) * 0.5;
    const double Pm[3] = {a * std::cos(tm), b * std::sin(tm), 0.0};
    const double dx = Ps[0] - Pm[0], dy = Ps[1] - Pm[1];
    if (dx * dx + dy * dy >= tol[0] * tol[0]) {
      ykcy00_91(dim, C, bx, b, a, tol, cyl);
      return 0;
    }
    double tan[2];
    if (ykcy00_93(a, b, Pm, tol, tan) != 0) return fail("ykcy00_05:ykcy00_93 error(1)", -9);
    double G[3], E[3];
    if (ykcy00_92(dim, C, bx, by, n, Pm, tol, G) != 0)
      return fail("ykcy00_05:ykcy00_92 error(1)", -9);
    const double T[3] = {tan[0], tan[1], 0.0};
    if (ykcy00_92(dim, C, bx, by, n, T, tol, E) != 0)
      return fail("ykcy00_05:ykcy00_92 error(2)", -9);
    double v[3], axis[3];
    for (int i = 0; i < 3; ++i) v[i] = E[i] - C[i];
    if (dim == 2) v[2] = 0.0;
    if (zqvt04(3, v, &len, axis) != 0) return fail("ykcy00_05:zqvt04 error(1)", -9);
    ykcy00_91(dim, G, axis, tol[0], tol[0], tol, cyl);
    return 0;
  }

  // The general arc. H: the chord direction.
  double H[3] = {Ps[0] - Pe[0], Ps[1] - Pe[1], 0.0};
  if (zqvt04(2, H, &len, H) != 0) return fail("ykcy00_05:zqvt04 error(2)", -9);
  double q[2][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
  if (ykcy00_94(a, b, H, tol, q) != 0) return fail("ykcy00_05:ykcy00_94 error(1)", -9);
  const int on = ykcy00_95(ts, te, q[0], tol, a, b);
  if (on != 0 && on != 1) return fail("ykcy00_05:ykcy00_95 error(1)", -9);
  const double* A = q[on];
  double F[3] = {0.0, 0.0, 0.0}, t = 0.0, d = 0.0;
  if (znpiD1(2, A, H, Pe, tol[0], F, &t, &d) != 0)
    return fail("ykcy00_05:znpiD1 error(1)", -9);
  double V, N[3] = {0.0, 0.0, 0.0};
  if (!(d > tol[0])) {
    V = tol[0];
    N[0] = -H[1];
    N[1] = H[0];
  } else {
    V = d * 0.5;
    N[0] = A[0] - F[0];
    N[1] = A[1] - F[1];
  }
  double r[2][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
  if (ykcy00_94(a, b, N, tol, r) != 0) return fail("ykcy00_05:ykcy00_94 error(2)", -9);

  // Extent along the chord: the turning points on the arc, then the ends.
  double list[4][2];
  int count = 0;
  static const char* const kOnMsg[2] = {"ykcy00_05:ykcy00_95 error(2)",
                                        "ykcy00_05:ykcy00_95 error(3)"};
  static const char* const kFootMsg[2] = {"ykcy00_05:znpiD1 error(2)",
                                          "ykcy00_05:znpiD1 error(3)"};
  for (int k = 0; k < 2; ++k) {
    const int st = ykcy00_95(ts, te, r[k], tol, a, b);
    if (st != 0 && st != 1) return fail(kOnMsg[k], -9);
    if (st == 0) {
      double foot[3] = {0.0, 0.0, 0.0}, tf = 0.0, df = 0.0;
      if (znpiD1(2, r[k], H, Pe, tol[0], foot, &tf, &df) != 0) return fail(kFootMsg[k], -9);
      list[count][0] = foot[0];
      list[count][1] = foot[1];
      ++count;
    }
  }
  list[count][0] = Ps[0];
  list[count][1] = Ps[1];
  ++count;
  list[count][0] = Pe[0];
  list[count][1] = Pe[1];
  ++count;
  // Only the two ends: Ps is the smallest, Pe the largest.
  int lo = 0, hi = 1;
  if (count > 2) {
    lo = hi = 0;
    double smin = H[0] * list[0][0] + H[1] * list[0][1], smax = smin;
    for (int k = 1; k < count; ++k) {
      const double s = H[0] * list[k][0] + H[1] * list[k][1];
      if (s < smin) {
        smin = s;
        lo = k;
      }
      if (s > smax) {
        smax = s;
        hi = k;
      }
    }
  }
  const double O[2] = {(list[lo][0] + list[hi][0]) * 0.5, (list[lo][1] + list[hi][1]) * 0.5};
  if (zqvt04(2, N, &len, N) != 0) return fail("ykcy00_05:zqvt04 error(3)", -9);
  double L = std::hypot(list[hi][0] - list[lo][0], list[hi][1] - list[lo][1]) * 0.5;
  double G[3] = {O[0] + V * N[0], O[1] + V * N[1], 0.0};
  if (ykcy00_92(dim, C, bx, by, n, G, tol, G) != 0)
    return fail("ykcy00_05:ykcy00_92 error(3)", -9);
  double E[3];
  if (ykcy00_92(dim, C, bx, by, n, H, tol, E) != 0)
    return fail("ykcy00_05:ykcy00_92 error(4)", -9);
  double v[3], axis[3];
  for (int i = 0; i < 3; ++i) v[i] = E[i] - C[i];
  if (dim == 2) v[2] = 0.0;
  if (zqvt04(3, v, &len, axis) != 0) return fail("ykcy00_05:zqvt04 error(4)", -9);
  if (V < tol[0]) V = tol[0];
  if (L < tol[0]) L = tol[0];
  ykcy00_91(dim, G, axis, V, L, tol, cyl);
  return 0;
}
