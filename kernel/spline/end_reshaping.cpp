// Reshaping of the end segments of a bounded copy: the end move of a
// segment onto a curve point with a given derivative and the largest
// displacement it causes, the part of one segment between two parameters,
// the extension of a segment with its end moved onto the curve, and the
// optimal move that reshapes only a short part next to the end.
#include <algorithm>
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

int Done(bool snap, int status) {
  if (snap) BdgSnpVal("status", "%d", status);
  return status;
}

void Put(double* dst, const double* src) {
  for (int i = 0; i < 3; ++i) dst[i] = src[i];
}

double CurvePeriod(const YCrvExp* e) {
  const double* brk = e->bspl_ary_p->brk_p;
  return brk[e->nsgm] - brk[0];
}

}  // namespace

double yspl::EndDisplacement(const double* term_pnt, const double* end, const double* mod_cp,
                             const double* nb, int nc, int m) {
  double aa = 0.0, ab = 0.0, bb = 0.0;
  for (int i = 0; i < nc; ++i) {
    const double a = term_pnt[i] - end[i];
    const double b = mod_cp[i] - nb[i];
    aa += a * a;
    ab += a * b;
    bb += b * b;
  }
  const double md = m;
  const double coef[3] = {ab - aa, 2.0 * aa - (2.0 * md + 1.0) * ab + md * bb,
                          2.0 * md * ab - aa - md * md * bb};
  double roots[2] = {0.0, 0.0};
  const int st = zbeq11(coef, roots, 1e-8, 1);
  double disp = std::sqrt(aa);
  if (st == 0 || st == 1) {
    const double u = std::max(roots[0], roots[1]);
    const double g = aa + u * (2.0 * md * ab - 2.0 * aa) + u * u * (aa - 2.0 * md * ab + md * md * bb);
    const double e = std::pow(1.0 - u, m - 1) * std::sqrt(std::max(g, 0.0));
    if (e > disp) disp = e;
  }
  return disp;
}

int zmfcD0(int dim, int m, const double* cp_p, double brk0, double brk1, int term_flag,
           const double* term_pnt, const double* term_vec, double* mod_cp, double* mod_max_p) {
  BDG_TRACE(66102, "zmfcD0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("m", "%d", m);
    if (m >= 0) Bdgsnp("cp_p", "E", cp_p, 3 * (m + 1), 3);
    BdgSnpVal("brk0", "%26.20E", brk0);
    BdgSnpVal("brk1", "%26.20E", brk1);
    BdgSnpVal("term_flag", "%d", term_flag);
    Bdgsnp("term_pnt", "E", term_pnt, 3, 3);
    Bdgsnp("term_vec", "E", term_vec, 3, 3);
  }
  if (m < 3) return BdgFailSts(snap, "m error", -1);
  if (term_flag != 0 && term_flag != 1) return BdgFailSts(snap, "term_flag error", -9);
  const int nc = dim == 2 ? 2 : 3;
  const double h = brk1 - brk0;
  const double sign = term_flag == 0 ? 1.0 : -1.0;
  for (int i = 0; i < 3; ++i) {
    const double v = i < nc ? h * term_vec[i] : 0.0;
    mod_cp[i] = term_pnt[i] + sign * v / m;
  }
  const double* end = cp_p + (term_flag == 0 ? 0 : 3 * m);
  const double* nb = cp_p + (term_flag == 0 ? 3 : 3 * (m - 1));
  const double disp = yspl::EndDisplacement(term_pnt, end, mod_cp, nb, nc, m);
  *mod_max_p = disp;
  if (snap) {
    Bdgsnp("mod_cp ", "E", mod_cp, 3, 3);
    BdgSnpVal("mod_max_p ", "%26.20E", disp);
  }
  return Done(snap, 0);
}

int ydcvE50(const YCrv* crv_p, const double* icp_p, const double* brk, const double* p1,
            const double* p2, const double* t, double* work, const double tol[2],
            double* ocp_p) {
  BDG_TRACE(66105, "ydcvE50");
  const bool snap = bdg_trc.snapping();
  const YBcrv* bcrv = crv_p->bcrv_p;
  const int m = bcrv->crv_exp_p->m;
  const int dim = bcrv->dim;
  const int S = 3 * (m + 1);
  if (snap) {
    Bdgsnp("icp_p ", "E", icp_p, S, 3);
    Bdgsnp("brk", "E", brk, 2, 2);
    Bdgsnp("t", "E", t, 2, 2);
  }
  const double t1 = t[0], t2 = t[1];
  double pm[3];
  if (yvcv00(bcrv, 0.5 * (t1 + t2), 0, pm) != 0) return BdgFailSts(snap, "yvcv00 error", -30);
  double la = 0.0, lb = 0.0;
  if (znpp00(dim, p1, pm, &la) != 0 || znpp00(dim, pm, p2, &lb) != 0) {
    return BdgFailSts(snap, "znpp00 error", -30);
  }
  if (!(la + lb > tol[0])) return BdgFailSts(snap, "range too short", -4);
  const double u1 = (t1 - brk[0]) / (brk[1] - brk[0]);
  const double u2 = (t2 - t1) / (brk[1] - t1);
  const double* kept = icp_p;
  double* spare = work;
  if (u1 > 1e-8) {
    if (zdfc10(dim, m, icp_p, u1, work, work + S) != 0) return BdgFailSts(snap, "zdfc10 error", -30);
    kept = work + S;
    spare = work;
  } else {
    spare = work + S;
  }
  if (u2 >= 0.99999999) {
    for (int i = 0; i < S; ++i) ocp_p[i] = kept[i];
  } else if (zdfc10(dim, m, kept, u2, ocp_p, spare) != 0) {
    return BdgFailSts(snap, "zdfc10 error", -30);
  }
  if (snap) Bdgsnp("ocp_p", "E", ocp_p, S, 3);
  return Done(snap, 0);
}

int ydcvE51(const YCrv* crv_p, int term_flag, double t, const double* p, const double* brk,
            const double* icp_p, double eps, double* ocp_p, double* disp_p) {
  BDG_TRACE(66106, "ydcvE51");
  const bool snap = bdg_trc.snapping();
  const YBcrv* bcrv = crv_p->bcrv_p;
  const YCrvExp* e = bcrv->crv_exp_p;
  const int m = e->m;
  const int dim = bcrv->dim;
  if (snap) {
    BdgSnpVal("term_flag", "%d", term_flag);
    BdgSnpVal("t", "%26.20E", t);
    Bdgsnp("p", "E", p, 3, 3);
    Bdgsnp("brk", "E", brk, 2, 2);
    Bdgsnp("icp_p ", "E", icp_p, 3 * (m + 1), 3);
  }
  *disp_p = 0.0;
  if (e->form == YPERIODIC) {
    const double period = CurvePeriod(e);
    if (term_flag == 0 && t > brk[0]) t -= period;
    if (term_flag == 1 && t < brk[1]) t += period;
  }
  if (std::fabs(brk[1] - brk[0]) < 1e-8) return BdgFailSts(snap, "brk error", -9);
  const double u = (t - brk[0]) / (brk[1] - brk[0]);
  const int ext = zefc00(dim, m, icp_p, u, eps, ocp_p);
  if (ext < 0) return BdgFailSts(snap, "zefc00 error", -30);
  double val[6];
  if (yvcv00(bcrv, t, 1, val) != 0) return BdgFailSts(snap, "yvcv00 error", -30);
  // The parameter range that the (extended) segment covers now: the part
  // reached by the extrapolation, or the segment itself when nothing had
  // to be extended.
  double r0 = brk[0], r1 = brk[1];
  if (u < 0.0) {
    r0 = t;
  } else if (u > 1.0) {
    r1 = t;
  }
  double mod_cp[3];
  if (zmfcD0(dim, m, ocp_p, r0, r1, term_flag, p, val + 3, mod_cp, disp_p) != 0) {
    return BdgFailSts(snap, "zmfcD0 error", -30);
  }
  if (term_flag == 0) {
    Put(ocp_p, p);
    Put(ocp_p + 3, mod_cp);
  } else {
    Put(ocp_p + 3 * m, p);
    Put(ocp_p + 3 * (m - 1), mod_cp);
  }
  if (snap) {
    Bdgsnp("ocp_p", "E", ocp_p, 3 * (m + 1), 3);
    BdgSnpVal("disp_p", "%26.20E", *disp_p);
  }
  return Done(snap, ext == 1 ? 1 : 0);
}

int ydcvE52(const YCrv* crv_p, int flag, double chord, const double* icp_p, const double* ip,
            double it, const double* iv, const double* ibrk, const double tol[2], double* work,
            double* obrk, double* ocp_p, double* disp_p) {
  BDG_TRACE(66107, "ydcvE52");
  const bool snap = bdg_trc.snapping();
  const YBcrv* bcrv = crv_p->bcrv_p;
  const YCrvExp* e = bcrv->crv_exp_p;
  const int m = e->m;
  const int dim = bcrv->dim;
  const int S = 3 * (m + 1);
  if (snap) {
    BdgSnpVal("flag", "%d", flag);
    BdgSnpVal("chord", "%26.20E", chord);
    Bdgsnp("icp_p ", "E", icp_p, S, 3);
    Bdgsnp("ip", "E", ip, 3, 3);
    BdgSnpVal("it", "%26.20E", it);
    Bdgsnp("iv", "E", iv, 6, 3);
    Bdgsnp("ibrk", "E", ibrk, 2, 2);
  }
  if (std::fabs(chord) <= 1e-8) return BdgFailSts(snap, "chord error", -9);
  const double b0 = ibrk[0], b1 = ibrk[1];
  const bool periodic = e->form == YPERIODIC;
  const double period = periodic ? CurvePeriod(e) : 0.0;
  int g = 2;
  if (chord > 32.0 * tol[0]) {
    g = 16;
  } else if (chord > 16.0 * tol[0]) {
    g = 8;
  } else if (chord > 8.0 * tol[0]) {
    g = 4;
  }
  double* seg2 = ocp_p + 3 * m;
  while (g >= 2) {
    const double r = tol[0] * g / chord;
    double mod_cp[3];
    if (flag == 1) {
      const double ts = b1 - (b1 - b0) * r;
      if (zdfc10(dim, m, icp_p, 1.0 - r, ocp_p, work) != 0) return BdgFailSts(snap, "zdfc10 error", -30);
      if (periodic && it < b1) it += period;
      if (zefcM0(dim, m, work, (it - ts) / (b1 - ts), seg2) != 0) {
        return BdgFailSts(snap, "zefcM0 error", -30);
      }
      if (zmfcD0(dim, m, seg2, ts, it, 1, ip, iv + 3, mod_cp, disp_p) != 0) {
        return BdgFailSts(snap, "zmfcD0 error", -30);
      }
      Put(seg2 + 3 * m, ip);
      Put(seg2 + 3 * (m - 1), mod_cp);
      obrk[0] = b0;
      obrk[1] = ts;
      obrk[2] = it;
    } else {
      const double ts = b0 + (b1 - b0) * r;
      if (zdfc10(dim, m, icp_p, r, work, seg2) != 0) return BdgFailSts(snap, "zdfc10 error", -30);
      if (periodic && it > b0) it -= period;
      if (zefcM0(dim, m, work, (it - b0) / (ts - b0), ocp_p) != 0) {
        return BdgFailSts(snap, "zefcM0 error", -30);
      }
      if (zmfcD0(dim, m, ocp_p, it, ts, 0, ip, iv + 3, mod_cp, disp_p) != 0) {
        return BdgFailSts(snap, "zmfcD0 error", -30);
      }
      Put(ocp_p, ip);
      Put(ocp_p + 3, mod_cp);
      obrk[0] = it;
      obrk[1] = ts;
      obrk[2] = b1;
    }
    if (*disp_p <= tol[0] / 2.0) break;
    g /= 2;
  }
  if (snap) {
    Bdgsnp("obrk", "E", obrk, 3, 3);
    Bdgsnp("ocp_p", "E", ocp_p, 2 * S - 3, 3);
    BdgSnpVal("disp_p", "%26.20E", *disp_p);
  }
  return Done(snap, 0);
}
