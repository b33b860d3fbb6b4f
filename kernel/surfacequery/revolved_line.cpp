// Nearest point on a surface turned from a line about an axis: cylinder and
// cone in closed form, annulus in closed form, double cone and hyperboloid
// by Newton's method on the meridian hyperbola.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/ykernel.h"
#include "kernel/base/zgeom.h"
#include "kernel/surfacequery/invert_internal.h"
#include "kernel/surfacequery/yinvert.h"

namespace {

constexpr double kQTol = 0.01;      // distance tolerance of the meridian solver
constexpr double kQAng = 0.00026;   // its angle tolerance (radians)

// p turned by ang about the axis through o along the unit n (right-handed).
void Turn(const double* o, const double* n, double ang, const double* p, double* out) {
  const double d[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
  double c[3];
  zqVecCross(n, d, c);
  const double k = zqDot(3, n, d), cs = std::cos(ang), sn = std::sin(ang);
  for (int i = 0; i < 3; ++i) out[i] = o[i] + d[i] * cs + c[i] * sn + n[i] * k * (1.0 - cs);
}

}  // namespace

int ynpsQ2_01(const double* point, const double* rev_org, const double* rev_vec,
              const double* drc_org, const double* drc_vec, double* uv) {
  BDG_TRACE(BDG_ID_ynpsQ2_01, "ynpsQ2_01");
  const bool snap = bdg_trc.snapping();
  auto fail = [&](const char* msg, int st) {
    if (snap) BdgSnpLinF("%s %d", msg, st);
    return -9;
  };
  const double axis_cos = zqDot(3, rev_vec, drc_vec);
  if (std::fabs(axis_cos) < 1.0e-6) {
    if (snap) BdgSnpLin("軸に直交する直線の回転面処理");
    double nst[9];
    int st = znln00(3, 3, rev_org, rev_vec, 3, drc_org, drc_vec, kQTol, kQAng, nst);
    if (st != 0) return fail("znln00 error", st);
    double zero_dir[3], dd = 0.0;
    st = zqvt09(3, nst + 4, nst, &dd, zero_dir);
    if (st != 0) return fail("zqvt09 error", st);
    double hpnt[3], hd = 0.0;
    st = zhpi00(point, nst, rev_vec, kQTol, hpnt, &hd);
    if (st < 0) return fail("zhpi00 error", st);
    double rdvec[3], rdist = 0.0;
    st = zqvt09(3, hpnt, nst, &rdist, rdvec);
    if (st < 0) return fail("zqvt09 error", st);
    const double d = nst[8];
    if (d + 1.0e-6 > rdist) {
      if (snap) BdgSnpLin("穴空き円盤の内側の点");
      zqvt13(zero_dir, rdvec, rev_vec, &uv[0]);
      uv[1] = nst[7];
      return 0;
    }
    if (snap) BdgSnpLin("穴空き円盤の有効領域の最近点");
    double s = std::sqrt(rdist * rdist - d * d);
    if (s <= 0.5 * kQTol) s = 0.0;
    uv[1] = nst[7] + s;
    double rel[3];
    for (int i = 0; i < 3; ++i) rel[i] = drc_org[i] + uv[1] * drc_vec[i] - nst[i];
    st = zqvt13(rel, rdvec, rev_vec, &uv[0]);
    if (st != 0) return fail("zqvt13 error", st);
    return 0;
  }
  double hpnt[3], hprm = 0.0, hdst = 0.0;
  int st = zhpl00(3, point, 3, rev_org, rev_vec, kQTol, kQAng, hpnt, &hprm, &hdst);
  if (st < 0) return fail("zhpl00 error", st);
  const double a[3] = {point[0] - hpnt[0], point[1] - hpnt[1], point[2] - hpnt[2]};
  double xpnt[3], xprm = 0.0;
  st = zxli00(drc_org, drc_vec, point, rev_vec, kQTol, kQAng, xpnt, &xprm);
  if (st < 0) return fail("zxli00 error", st);
  uv[1] = xprm;
  const double xr[3] = {xpnt[0] - hpnt[0], xpnt[1] - hpnt[1], xpnt[2] - hpnt[2]};
  st = zqvt13(xr, a, rev_vec, &uv[0]);
  if (st != 0) return fail("zqvt13 error", st);
  double ini[3];
  Turn(rev_org, rev_vec, uv[0], xpnt, ini);
  const double e[3] = {point[0] - ini[0], point[1] - ini[1], point[2] - ini[2]};
  if (std::sqrt(zqDot(3, e, e)) < 1.0e-6) {
    if (snap) BdgSnpLin("初期点は解である");
    return 0;
  }
  double rpnt[3], rprm = 0.0, rdst = 0.0;
  st = zhpl00(3, drc_org, 3, rev_org, rev_vec, kQTol, kQAng, rpnt, &rprm, &rdst);
  if (st < 0) return fail("zhpl00 error", st);
  double rdvec[3], rdist = 0.0;
  st = zqvt09(3, drc_org, rpnt, &rdist, rdvec);
  if (st != 0) return fail("zqvt09 error", st);
  double w = 0.0;
  st = zqvt13(rdvec, a, rev_vec, &w);
  if (st != 0) return fail("zqvt13 error", st);
  // Frame: origin rpnt, x rdvec, z rev_vec, y = z x x.
  double ey[3];
  zqVecCross(rev_vec, rdvec, ey);
  const double pr[3] = {point[0] - rpnt[0], point[1] - rpnt[1], point[2] - rpnt[2]};
  const double z0 = zqDot(3, pr, rev_vec);
  const double x0 = std::sqrt(zqDot(3, a, a));
  const double Dx = zqDot(3, drc_vec, rdvec), Dy = zqDot(3, drc_vec, ey), Dz = zqDot(3, drc_vec, rev_vec);
  const double al = Dx / Dz, be = Dy / Dz;
  const double A = al * al + be * be;
  const double B = al * rdist / A;
  const double C = rdist * rdist * (1.0 - al * al / A);
  // Squaring the stationary condition brings in the roots of the mirrored
  // branch, and Newton's method from z0 alone may settle on one of them (or
  // on a farther stationary point): the iteration runs from a few starts
  // and the height of the nearest meridian point among them is kept.
  auto mdist = [&](double zz) {
    const double rr = A * (zz + B) * (zz + B) + C;
    const double r1 = rr > 0.0 ? std::sqrt(rr) : 0.0;
    return (r1 - x0) * (r1 - x0) + (zz - z0) * (zz - z0);
  };
  double z = z0;
  if (std::fabs(z0 + B) < 1.0e-6) {
    if (snap) BdgSnpLin("指示点が双曲線の主軸上にある");
    z = -B;
  } else {
    const double P = x0 * A / (A + 1.0), AA = P * P, BB = (A * B - z0) / (A + 1.0);
    const double starts[5] = {z0, -B, z0 - x0, z0 + x0, -BB};
    double best = -1.0;
    for (double zs : starts) {
      double zz = zs;
      for (int it = 0; it < 20; ++it) {
        const double S = zz + B, Q = zz + BB;
        const double f = (A * S * S + C) * Q * Q - AA * S * S;
        const double df = 2.0 * (A * S * Q * Q + A * S * S * Q + C * Q - AA * S);
        if (df == 0.0) break;
        const double dz = -f / df;
        if (std::fabs(dz) < 1.0e-8) break;
        zz += dz;
      }
      const double m = mdist(zz);
      if (best < 0.0 || m < best) {
        best = m;
        z = zz;
      }
    }
  }
  double rad = A * (z + B) * (z + B) + C;
  const double r = rad > 0.0 ? std::sqrt(rad) : 0.0;
  double sp0[3], spnt[3];
  for (int i = 0; i < 3; ++i) sp0[i] = rpnt[i] + r * rdvec[i] + z * rev_vec[i];
  Turn(rpnt, rev_vec, w, sp0, spnt);
  st = zxli00(drc_org, drc_vec, spnt, rev_vec, kQTol, kQAng, xpnt, &xprm);
  if (st < 0) return fail("zxli00 error", st);
  uv[1] = xprm;
  st = zhpl00(3, spnt, 3, rev_org, rev_vec, kQTol, kQAng, hpnt, &hprm, &hdst);
  if (st < 0) return fail("zhpl00 error", st);
  const double v1[3] = {xpnt[0] - hpnt[0], xpnt[1] - hpnt[1], xpnt[2] - hpnt[2]};
  const double v2[3] = {spnt[0] - hpnt[0], spnt[1] - hpnt[1], spnt[2] - hpnt[2]};
  st = zqvt13(v1, v2, rev_vec, &uv[0]);
  if (st != 0) return fail("zqvt13 error", st);
  if (snap) BdgSnpLinF("uv %.17g %.17g", uv[0], uv[1]);
  return 0;
}

int ynpsQ2(const double* point, const double* rev_org, const double* rev_vec,
           const double* drc_org, const double* drc_vec, double ts, double te, int rlflag,
           const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_ynpsQ2, "ynpsQ2");
  const bool snap = bdg_trc.snapping();
  const bool has_ts = ts > -1.0e20, has_te = te < 1.0e20;
  bool skew = false;
  if (has_ts || has_te) {
    double nst[9];
    if (znln00(3, 3, rev_org, rev_vec, 3, drc_org, drc_vec, tol[0], tol[1], nst) == 0 &&
        tol[0] * 0.5 < nst[8])
      skew = true;
  }
  const double pr = zqDot(3, drc_vec, rev_vec);
  const double sin2 = 1.0 - pr * pr;
  if (sin2 < 1.0e-6) {
    const double d[3] = {point[0] - drc_org[0], point[1] - drc_org[1], point[2] - drc_org[2]};
    uv[1] = zqDot(3, drc_vec, d);
    double xyz[3];
    for (int i = 0; i < 3; ++i) xyz[i] = drc_org[i] + uv[1] * drc_vec[i];
    znpsRr(rev_org, rev_vec, xyz, point, rlflag, &uv[0]);
  } else if ((!has_ts && !has_te) || skew) {
    double axis[3];
    for (int i = 0; i < 3; ++i) axis[i] = rlflag == YLEFT ? -rev_vec[i] : rev_vec[i];
    if (ynpsQ2_01(point, rev_org, axis, drc_org, drc_vec, uv) < 0)
      return BdgFail(snap, "ynpsQ2_01 error", -30);
  } else {
    double direc[3];
    for (int i = 0; i < 3; ++i) direc[i] = drc_vec[i] - pr * rev_vec[i];
    const double l2 = zqDot(3, direc, direc);
    if (l2 == 0.0) return BdgFail(snap, "radial direction error", -2);
    const double l = std::sqrt(l2) * (has_ts ? 1.0 : -1.0);
    for (double& c : direc) c /= l;
    const double q[3] = {point[0] - rev_org[0], point[1] - rev_org[1], point[2] - rev_org[2]};
    const double h = zqDot(3, q, rev_vec);
    double prev[3];
    for (int i = 0; i < 3; ++i) prev[i] = rev_org[i] + h * rev_vec[i];
    const double dp[3] = {point[0] - prev[0], point[1] - prev[1], point[2] - prev[2]};
    const double rp = std::sqrt(zqDot(3, dp, dp));
    double xyz[3];
    for (int i = 0; i < 3; ++i) xyz[i] = prev[i] + rp * direc[i];
    const double dx[3] = {xyz[0] - drc_org[0], xyz[1] - drc_org[1], xyz[2] - drc_org[2]};
    double v = zqDot(3, dx, drc_vec);
    if (v < ts) v = ts;
    else v = std::fmin(v, te);
    uv[1] = v;
    znpsRr(rev_org, rev_vec, xyz, point, rlflag, &uv[0]);
  }
  if (snap) BdgSnpLinF("uv %.17g %.17g", uv[0], uv[1]);
  return 0;
}
