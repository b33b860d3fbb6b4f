// One Bezier segment of a general free curve (3 doubles a point, or 4
// homogeneous doubles for a rational curve): subdivision, extrapolation,
// the move of one end onto a target point with a given derivative and the
// largest displacement it causes, the extension of a segment to a curve
// parameter with that move, the part of a segment between two parameters,
// and the 4D evaluation of a rational free curve.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

int Done(bool snap, int status) {
  if (snap) BdgSnpVal("status", "%d", status);
  return status;
}

}  // namespace

int ydfcE10(int hdim, int m, const double* cp, double t, double* f_cp, double* b_cp) {
  BDG_TRACE(66402, "ydfcE10");
  const bool snap = bdg_trc.snapping();
  if (cp == nullptr || (hdim != 3 && hdim != 4) || m <= 0) return BdgFailSts(snap, nullptr, -1);
  if (t <= 1e-15 || t >= 1.0 - 1e-15) return Done(snap, 1);
  // The triangle is worked in b_cp: level k leaves its last point at
  // b_cp[m - k], which no later level touches; f_cp takes the first point
  // of every level.
  const std::size_t n = static_cast<std::size_t>(hdim) * static_cast<std::size_t>(m + 1);
  if (b_cp != cp) std::memmove(b_cp, cp, sizeof(double) * n);
  std::memcpy(f_cp, b_cp, sizeof(double) * static_cast<std::size_t>(hdim));
  for (int k = 1; k <= m; ++k) {
    for (int j = 0; j <= m - k; ++j) {
      for (int c = 0; c < hdim; ++c) {
        b_cp[hdim * j + c] = (1.0 - t) * b_cp[hdim * j + c] + t * b_cp[hdim * (j + 1) + c];
      }
    }
    std::memcpy(f_cp + hdim * k, b_cp, sizeof(double) * static_cast<std::size_t>(hdim));
  }
  return Done(snap, 0);
}

int zefcE00(int hdim, int m, const double* cpi, double t_ext, double eps, double* cpo) {
  BDG_TRACE(66404, "zefcE00");
  const bool snap = bdg_trc.snapping();
  if ((m + 1) * hdim <= 0 || cpo == nullptr || cpi == nullptr) return BdgFailSts(snap, nullptr, -9);
  const int nc = hdim == 4 ? 4 : 3;
  const std::size_t n = static_cast<std::size_t>(hdim) * static_cast<std::size_t>(m + 1);
  if (cpo != cpi) std::memmove(cpo, cpi, sizeof(double) * n);
  const double t = t_ext;
  if (t < -eps) {
    for (int k = 1; k <= m; ++k) {
      for (int j = 0; j <= m - k; ++j) {
        for (int c = 0; c < nc; ++c) {
          cpo[hdim * j + c] = (1.0 - t) * cpo[hdim * j + c] + t * cpo[hdim * (j + 1) + c];
        }
      }
    }
    return Done(snap, 0);
  }
  if (t > 1.0 + eps) {
    for (int k = 1; k <= m; ++k) {
      for (int j = m; j >= k; --j) {
        for (int c = 0; c < nc; ++c) {
          cpo[hdim * j + c] = (1.0 - t) * cpo[hdim * (j - 1) + c] + t * cpo[hdim * j + c];
        }
      }
    }
    return Done(snap, 0);
  }
  return Done(snap, 1);
}

int zmfcE0(int dim, int hdim, int m, const double* cp, double brk0, double brk1, int term_flag,
           const double* term_pnt, const double* term_vec, double* work, double* mod_cp,
           double* mod_max) {
  BDG_TRACE(66403, "zmfcE0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("hdim", "%d", hdim);
    BdgSnpVal("m", "%d", m);
    BdgSnpVal("brk0", "%26.20E", brk0);
    BdgSnpVal("brk1", "%26.20E", brk1);
    BdgSnpVal("term_flag", "%d", term_flag);
    Bdgsnp("term_pnt", "E", term_pnt, hdim, hdim);
    Bdgsnp("term_vec", "E", term_vec, hdim, hdim);
  }
  if (m < 3) return BdgFailSts(snap, "m error", -1);
  if (term_flag != 0 && term_flag != 1) return BdgFailSts(snap, "term_flag error", -9);
  const bool rat = hdim == 4;
  const std::size_t n = static_cast<std::size_t>(hdim) * static_cast<std::size_t>(m + 1);
  std::memcpy(work, cp, sizeof(double) * n);
  if (rat && zbbs93(4, m + 1, work, work) != 0) return BdgFailSts(snap, "zbbs93 error", -9);
  // The target point in the segment's form.
  double target[4] = {term_pnt[0], term_pnt[1], term_pnt[2], rat ? term_pnt[3] : 1.0};
  if (rat && zbbs92(1, 4, 1, term_pnt, target) != 0) return BdgFailSts(snap, "zbbs92 error", -9);
  const int nc = dim == 2 ? 2 : 3;
  const double h = brk1 - brk0;
  const double sign = term_flag == 0 ? 1.0 : -1.0;
  for (int i = 0; i < 3; ++i) {
    mod_cp[i] = i < nc ? target[i] + sign * h * term_vec[i] / m : 0.0;
  }
  if (rat) {
    mod_cp[3] = target[3] + sign * h * term_vec[3] / m;
    if (zbbs93(4, 1, mod_cp, mod_cp) != 0) return BdgFailSts(snap, "zbbs93 error", -9);
  }
  const double* end = work + (term_flag == 0 ? 0 : hdim * m);
  const double* nb = work + (term_flag == 0 ? hdim : hdim * (m - 1));
  const double disp = yspl::EndDisplacement(term_pnt, end, mod_cp, nb, nc, m);
  *mod_max = disp;
  if (snap) {
    Bdgsnp("mod_cp", "E", mod_cp, hdim, hdim);
    BdgSnpVal("mod_max", "%26.20E", disp);
  }
  return Done(snap, 0);
}

int yvcvM03(const YBcrv* bcrv, double t, int nder, int side, int mode, double* out) {
  BDG_TRACE(66422, "yvcvM03");
  const bool snap = bdg_trc.snapping();
  if (bcrv == nullptr) return BdgFailSts(snap, nullptr, -1);
  if (bcrv->ctyp != YBFCRV || bcrv->crv_exp_p == nullptr) return Done(snap, 0);
  const YCrvExp* e = bcrv->crv_exp_p;
  if (e->rat != YRAT) return BdgFailSts(snap, nullptr, -50);
  if (nder < 0) return BdgFailSts(snap, nullptr, -1);
  const int m = e->m;
  const int pts = std::max(m, nder) + 1;
  double* work = static_cast<double*>(
      WmAllcWk(WmSizAry(4 * static_cast<std::int64_t>(pts + nder + 1), sizeof(double))));
  if (work == nullptr) return BdgFailSts(snap, nullptr, -10);
  double* val = work + 4 * pts;
  const YBsplAry* a = e->bspl_ary_p;
  const int homo_out = mode == 1 ? YYES : YNO;
  int seg = 0, knotno = 0, st = 0;
  if (e->unimlt == m) {
    st = zsBezCrvVal(4, m, e->nsgm, e->rat, e->homo, a->bspl_cp_p, a->brk_p, t, nder, side,
                     homo_out, &seg, val, work);
  } else {
    st = zsCrvEval(4, m, e->ncp, e->nsgm, e->rat, e->homo, e->unimlt, a->bspl_cp_p, a->brk_p,
                   a->knot_p, a->mlt_p, t, nder, side, homo_out, &seg, &knotno, val, work);
  }
  if (st == 0) std::memcpy(out, val, sizeof(double) * 4 * static_cast<std::size_t>(nder + 1));
  WmFreeWk(work);
  if (st < 0) return BdgFailSts(snap, nullptr, st);
  return Done(snap, st);
}

int ydcvE61(const YCrv* crv, int term_flag, double t, const double* p_p, const double* brk,
            const double* icp, double eps, double* ocp, double* disp_p) {
  BDG_TRACE(66397, "ydcvE61");
  const bool snap = bdg_trc.snapping();
  const YBcrv* bcrv = crv->bcrv_p;
  const YCrvExp* e = bcrv->crv_exp_p;
  const int m = e->m;
  const int dim = bcrv->dim;
  const bool rat = e->rat == YRAT;
  const int w = rat ? 4 : 3;
  const int v = w * (m + 1);
  if (snap) {
    BdgSnpVal("term_flag", "%d", term_flag);
    BdgSnpVal("t", "%26.20E", t);
    Bdgsnp("p_p", "E", p_p, w, w);
    Bdgsnp("brk", "E", brk, 2, 2);
    Bdgsnp("icp", "E", icp, v, w);
  }
  *disp_p = 0.0;
  double* work = static_cast<double*>(WmAllcWk(WmSizAry(v, sizeof(double))));
  if (work == nullptr) return BdgFailSts(snap, "WmAllcWk error", -10);
  auto fail = [&](int status, const char* line) {
    WmFreeWk(work);
    return BdgFailSts(snap, line, status);
  };
  if (std::fabs(brk[1] - brk[0]) < eps) return fail(-9, "brk error");
  const double u = (t - brk[0]) / (brk[1] - brk[0]);
  const int ext = zefcE00(w, m, icp, u, eps, ocp);
  if (ext < 0) return fail(-30, "zefcE00 error");
  // The derivative of the curve at t (homogeneous for a rational curve).
  double der[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  if (rat) {
    if (yvcvM03(bcrv, t, 1, -1, 1, der) != 0) return fail(-30, "yvcvM03 error");
  } else {
    double val[6];
    if (yvcv00(bcrv, t, 1, val) != 0) return fail(-30, "yvcv00 error");
    std::memcpy(der + 4, val + 3, sizeof(double) * 3);
  }
  // The parameter interval the segment covers now: grown to t on the side
  // of the extension, the segment itself when nothing was extended.
  double r0 = brk[0], r1 = brk[1];
  if (u < 0.0 && ext == 0) {
    r0 = t;
  } else if (u > 1.0 && ext == 0) {
    r1 = t;
  }
  double mod_cp[4] = {0, 0, 0, 1};
  if (zmfcE0(dim, w, m, ocp, r0, r1, term_flag, p_p, der + 4, work, mod_cp, disp_p) != 0) {
    return fail(-30, "zmfcE0 error");
  }
  double* pe = ocp + (term_flag == 0 ? 0 : w * m);
  double* pn = ocp + (term_flag == 0 ? w : w * (m - 1));
  if (rat) {
    for (int i = 0; i < 3; ++i) {
      pe[i] = p_p[i] * p_p[3];
      pn[i] = mod_cp[i] * mod_cp[3];
    }
    pe[3] = p_p[3];
    pn[3] = mod_cp[3];
  } else {
    for (int i = 0; i < 3; ++i) {
      pe[i] = p_p[i];
      pn[i] = mod_cp[i];
    }
  }
  WmFreeWk(work);
  if (snap) {
    Bdgsnp("ocp", "E", ocp, v, w);
    BdgSnpVal("disp", "%26.20E", *disp_p);
  }
  return Done(snap, ext == 1 ? 1 : 0);
}

int ydcvE60(const YCrv* crv, const double* icp, const double* brk, const double* p1,
            const double* p2, const double* t, double* work, const double tol[2], double* ocp) {
  BDG_TRACE(66396, "ydcvE60");
  const bool snap = bdg_trc.snapping();
  const YBcrv* bcrv = crv->bcrv_p;
  const YCrvExp* e = bcrv->crv_exp_p;
  const int m = e->m;
  const int w = e->rat == YRAT ? 4 : 3;
  const int v = w * (m + 1);
  if (snap) {
    Bdgsnp("icp", "E", icp, v, w);
    Bdgsnp("brk", "E", brk, 2, 2);
    Bdgsnp("t", "E", t, 2, 2);
  }
  double d = 0.0;
  if (znpp00(bcrv->dim, p1, p2, &d) != 0) return BdgFailSts(snap, "znpp00 error", -30);
  if (tol[0] >= d) return BdgFailSts(snap, "range too short", -4);
  const double t1 = t[0], t2 = t[1];
  const double f = (t1 - brk[0]) / (brk[1] - brk[0]);
  const double g = (t2 - t1) / (brk[1] - t1);
  const double* seg = icp;
  double* spare = work + v;
  if (f > 1e-8) {
    if (ydfcE10(w, m, icp, f, work + v, work) != 0) return BdgFailSts(snap, "ydfcE10 error", -30);
    seg = work;
  }
  if (g >= 0.99999999) {
    std::memmove(ocp, seg, sizeof(double) * static_cast<std::size_t>(v));
  } else if (ydfcE10(w, m, seg, g, ocp, spare) != 0) {
    return BdgFailSts(snap, "ydfcE10 error", -30);
  }
  if (snap) Bdgsnp("ocp", "E", ocp, v, w);
  return Done(snap, 0);
}
