// Sample points over the parameter area of a surface whose box encloses the
// surface: surface points of a plane, hull points of rings along circular
// directions, control points of Bezier patches and profile segments.
#include <algorithm>
#include <cstdint>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/boxes_internal.h"
#include "kernel/construct/construct_internal.h"
#include "kernel/construct/yboxes.h"
#include "kernel/construct/yconstruct.h"

namespace {

// The hull points of the arcs brk[0..nseg] of a ring about centre, dev
// steps an arc, into row (nseg dev + 1 points). -9 when a ring fails.
int RingRow(const double* centre, double rad, const double* x, const double* y,
            const double* z, int nseg, int dev, const double* brk, double* row) {
  const double v[2] = {0.0, 0.0};
  const double r[2] = {rad, rad};
  for (int g = 1; g <= nseg; ++g) {
    const double t[2] = {brk[g - 1], brk[g]};
    int num = 0;
    if (zwclpclG0(t, v, r, centre, x, y, z, 1, dev, &num, row + 3L * (g - 1) * dev,
                  nullptr) != 0)
      return -9;
  }
  return 0;
}

// The profile's sample points: n points along its direction over segments
// sg[0]..sg[1] with dev divisions a segment at the values brk.
int ProfilePoints(bool snap, const YCrv* crv, int n, const int* sg, int dev, const double* brk,
                  const double* tol, double* out) {
  const YBcrv* b = crv->bcrv_p;
  const int nseg = sg[1] - sg[0] + 1;
  switch (b->ctyp) {
    case YBLINE:
      // Straight directions have one division a segment: the values in brk
      // are the points' parameters.
      if (dev != 1) return BdgFail(snap, "dev_pth  error", -2);
      return ywclpcsG1(b, n - 1, brk, tol, out);
    case YBCIRCLE:
      return ywclpcsG2(static_cast<const YCirAtr*>(b->attribute_u), nseg, dev, brk, tol, out);
    case YBELLIPS:
      return ywclpcsG3(static_cast<const YElpAtr*>(b->attribute_u), nseg, dev, brk, tol, out);
    case YBFCRV: {
      const YCrvExp* x = b->crv_exp_p;
      // The control points of the covered segments are exactly n points
      // only when the divisions are the degree.
      if (dev != x->m) return BdgFail(snap, "dev_pth  error", -2);
      if (x->m == x->unimlt && x->rat == YNRAT) {
        const int st = ywclpcsG4(x, sg, out);
        if (st < 0) return BdgFail(snap, "ywclpcsG4  error", st);
        return 0;
      }
      if (ywclpcsG5(b, sg, out) != 0) return BdgFail(snap, "ywclpcsG5  error", -9);
      return 0;
    }
    default:
      return BdgFail(snap, "YEFORM  error", -50);
  }
}

// The common checks of the tabulated cylinder and the revolution.
int CheckProfileArgs(bool snap, const YCrv* crv, const int* pth, const int* dev_pth) {
  if (pth[0] <= 0 || pth[1] <= 0 || pth[2] <= 0 || pth[3] <= 0)
    return BdgFail(snap, "pth  error", -1);
  if (dev_pth[0] <= 0 || dev_pth[1] <= 0) return BdgFail(snap, "dev_pth  error", -2);
  if (crv->bcrv_p->dim != 3) return BdgFail(snap, "dim  error", -9);
  return 0;
}

// A point area of n points; null when n gives no size or memory runs out.
double* PointArea(std::int64_t n) {
  const std::int64_t bytes = n * 3 * static_cast<std::int64_t>(sizeof(double));
  if (n < 1 || bytes > 0x7fffffff) return nullptr;
  return static_cast<double*>(WmAllcAr(WmSizAry(bytes, 1)));
}

// Control-point indices of a free direction over segments s..e of degree m
// and n segments, into idx; their count.
int DirectionIndices(int s, int e, int m, int n, bool periodic, int* idx) {
  int k = 0;
  const int last = periodic ? std::min(e, n) : e;
  for (int i = (s - 1) * m; i <= last * m; ++i) idx[k++] = i;
  if (periodic && e > n) {
    // Index 0 repeats the last point of a periodic direction.
    for (int i = 1; i <= (e - n) * m; ++i) idx[k++] = (i - 1) % (n * m) + 1;
  }
  return k;
}

}  // namespace

int ykfsI0(const YSrfExp* srf_exp_p) {
  BDG_TRACE(62713, "ykfsI0");
  if (srf_exp_p->ratu == YNRAT && srf_exp_p->ratv == YNRAT &&
      srf_exp_p->unimltu == srf_exp_p->mu && srf_exp_p->unimltv == srf_exp_p->mv)
    return 0;
  BdgErrSts(-50);
  return -50;
}

int ywclpptG1(const YBsrf* bsrf_p, const int* dev_srf, const double* brk_u, const double* brk_v,
              const double* tol, double* pnt) {
  BDG_TRACE(62555, "ywclpptG1");
  const bool snap = bdg_trc.snapping();
  (void)tol;
  if (bsrf_p->styp != YBPLANE) return BdgFail(snap, "styp  error", -1);
  if (dev_srf[0] <= 0 || dev_srf[1] <= 0) return BdgFail(snap, "dev_srf  error", -2);
  int k = 0;
  for (int j = 0; j <= dev_srf[1]; ++j) {
    for (int i = 0; i <= dev_srf[0]; ++i, ++k) {
      const double uv[2] = {brk_u[i], brk_v[j]};
      double val[3];
      // An unwritten point would put the origin into the box.
      if (yvsf13(bsrf_p, uv, 0, -1, -1, val) != 0) return BdgFail(snap, "yvsf13  error", -9);
      for (int c = 0; c < 3; ++c) pnt[3 * k + c] = val[c];
    }
  }
  return 0;
}

int ywclpptG2(const YTbcAtr* atr, const int* pth, const int* dev_pth, const double* brk_u,
              const double* brk_v, const double* tol, double* pnt) {
  BDG_TRACE(62556, "ywclpptG2");
  const bool snap = bdg_trc.snapping();
  int st = CheckProfileArgs(snap, atr->crv_p, pth, dev_pth);
  if (st != 0) return st;
  const int n_u = (pth[1] - pth[0] + 1) * dev_pth[0] + 1;
  double* prof = PointArea(n_u);
  if (prof == nullptr) return BdgFail(snap, "WmAllcAr  error", -10);
  st = ProfilePoints(snap, atr->crv_p, n_u, &pth[0], dev_pth[0], brk_u, tol, prof);
  if (st == 0) {
    for (int s = 0; s <= pth[3] - pth[2] + 1; ++s) {
      double vec[3];
      for (int c = 0; c < 3; ++c) vec[c] = atr->norm_vec[c] * brk_v[s];
      zfpt05(3, n_u, 3, vec, prof, pnt + 3L * s * n_u);
    }
  }
  WmFreeAr(prof);
  return st;
}

int ywclpptG3(const YRvlAtr* atr, const int* pth, const int* dev_pth, const double* brk_u,
              const double* brk_v, const double* tol, double* pnt) {
  BDG_TRACE(62557, "ywclpptG3");
  const bool snap = bdg_trc.snapping();
  int st = CheckProfileArgs(snap, atr->crv_p, pth, dev_pth);
  if (st != 0) return st;
  const int n_u = (pth[1] - pth[0] + 1) * dev_pth[0] + 1;
  const int n_v = (pth[3] - pth[2] + 1) * dev_pth[1] + 1;
  double* prof = PointArea(n_v);
  if (prof == nullptr) return BdgFail(snap, "WmAllcAr  error", -10);
  st = ProfilePoints(snap, atr->crv_p, n_v, &pth[2], dev_pth[1], brk_v, tol, prof);
  for (int k = 0; st == 0 && k < n_v; ++k) {
    const double* p = prof + 3 * k;
    double* row = pnt + 3L * k * n_u;
    double foot[3], prm = 0.0, d = 0.0;
    const int on = zhplG0(p, atr->rev_vec, atr->pnt, tol[0], &prm, foot, &d);
    if (on < 0) {
      st = BdgFail(snap, "zhplG0  error", -9);
    } else if (on == 1) {
      for (int i = 0; i < n_u; ++i)
        for (int c = 0; c < 3; ++c) row[3 * i + c] = foot[c];
    } else {
      double off[3], x[3], y[3], len = 0.0;
      zqvt01(3, p, foot, off);
      if (zqvt04(3, off, &len, x) != 0) {
        st = BdgFail(snap, "zqvt04  error", -9);
      } else {
        if (atr->rlflag == YRIGHT)
          zqVecCross(atr->rev_vec, x, y);
        else
          zqVecCross(x, atr->rev_vec, y);
        if (RingRow(foot, d, x, y, atr->rev_vec, pth[1] - pth[0] + 1, dev_pth[0], brk_u, row) !=
            0)
          st = BdgFail(snap, "zwclpclG0  error", -9);
      }
    }
  }
  WmFreeAr(prof);
  return st;
}

int ywclpptG4(const YCylAtr* atr, const int* dev_srf, const int* dev_pth, const double* brk_u,
              const double* brk_v, const double* tol, double* pnt) {
  BDG_TRACE(62558, "ywclpptG4");
  const bool snap = bdg_trc.snapping();
  (void)tol;
  if (dev_srf[0] <= 0 || dev_srf[1] <= 0 || dev_pth[0] <= 0 || dev_pth[1] <= 0)
    return BdgFail(snap, "YEDEV  error", -1);
  const int n_u = dev_pth[0] * dev_srf[0] + 1;
  for (int i = 0; i <= dev_srf[1]; ++i) {
    double c[3];
    for (int k = 0; k < 3; ++k) c[k] = atr->center[k] + brk_v[i] * atr->base_z[k];
    if (RingRow(c, atr->radius, atr->base_x, atr->base_y, atr->base_z, dev_srf[0], dev_pth[0],
                brk_u, pnt + 3L * i * n_u) != 0)
      return BdgFail(snap, "zwclpclG0  error", -9);
  }
  return 0;
}

int ywclpptG5(const YCneAtr* atr, const int* dev_srf, const int* dev_pth, const double* brk_u,
              const double* brk_v, const double* tol, double* pnt) {
  BDG_TRACE(62559, "ywclpptG5");
  const bool snap = bdg_trc.snapping();
  (void)tol;
  if (dev_srf[0] <= 0 || dev_srf[1] <= 0 || dev_pth[0] <= 0 || dev_pth[1] <= 0)
    return BdgFail(snap, "YEDEV  error", -1);
  if (atr->pos == 0.0) return BdgFail(snap, "pos == 0.0  error", -9);
  const int n_u = dev_pth[0] * dev_srf[0] + 1;
  for (int i = 0; i <= dev_srf[1]; ++i) {
    double c[3];
    for (int k = 0; k < 3; ++k) c[k] = atr->center[k] + brk_v[i] * atr->base_z[k];
    // The radius falls linearly to 0 at the apex v = pos.
    const double r = atr->radius - (atr->radius / atr->pos) * brk_v[i];
    if (RingRow(c, r, atr->base_x, atr->base_y, atr->base_z, dev_srf[0], dev_pth[0], brk_u,
                pnt + 3L * i * n_u) != 0)
      return BdgFail(snap, "zwclpclG0  error", -9);
  }
  return 0;
}

int ywclpptG6(const YSphAtr* atr, const int* dev_srf, const int* dev_pth, const double* brk_u,
              const double* brk_v, const double* tol, double* pnt) {
  BDG_TRACE(62560, "ywclpptG6");
  const bool snap = bdg_trc.snapping();
  if (dev_srf[0] <= 0 || dev_srf[1] <= 0 || dev_pth[0] <= 0 || dev_pth[1] <= 0)
    return BdgFail(snap, "dev  error", -1);
  const int n_u = dev_pth[0] * dev_srf[0] + 1;
  const int n_v = dev_srf[1] * dev_pth[1] + 1;
  double* mer = PointArea(n_v);
  if (mer == nullptr) return BdgFail(snap, "WmAllcAr error", -10);
  // The meridian's hull points in the plane of base_x and base_z.
  const double neg_y[3] = {-atr->base_y[0], -atr->base_y[1], -atr->base_y[2]};
  int st = 0;
  if (RingRow(atr->center, atr->radius, atr->base_x, atr->base_z, neg_y, dev_srf[1], dev_pth[1],
              brk_v, mer) != 0)
    st = BdgFail(snap, "zwclpclG0  error", -9);
  for (int m = 0; st == 0 && m < n_v; ++m) {
    double foot[3], prm = 0.0, d = 0.0;
    double* row = pnt + 3L * m * n_u;
    const int on = zhplG0(mer + 3 * m, atr->base_z, atr->center, tol[0], &prm, foot, &d);
    if (on < 0) {
      st = BdgFail(snap, "zhplG0  error", -9);
    } else if (on == 1) {
      for (int i = 0; i < n_u; ++i)
        for (int c = 0; c < 3; ++c) row[3 * i + c] = foot[c];
    } else if (RingRow(foot, d, atr->base_x, atr->base_y, atr->base_z, dev_srf[0], dev_pth[0],
                       brk_u, row) != 0) {
      st = BdgFail(snap, "zwclpclG0  error", -9);
    }
  }
  WmFreeAr(mer);
  return st;
}

int ywclpptG7(const YSrfExp* srf_exp_p, const int* pth, double* pnt) {
  BDG_TRACE(62561, "ywclpptG7");
  const bool snap = bdg_trc.snapping();
  if (ykfsI0(srf_exp_p) != 0) return BdgFail(snap, "YEFORM  error", -50);
  const bool pu = srf_exp_p->formu == YPERIODIC;
  const bool pv = srf_exp_p->formv == YPERIODIC;
  auto bad = [](int s, int e, int n, bool periodic) {
    return s < 1 || e < s || (periodic ? s > n : e > n);
  };
  if (bad(pth[0], pth[1], srf_exp_p->nsgmu, pu))
    return BdgFail(snap, (pu || pv) ? "pth_u error" : "pth_u  error", -1);
  if (bad(pth[2], pth[3], srf_exp_p->nsgmv, pv))
    return BdgFail(snap, pv ? "pth_v error" : "pth_v  error", -1);
  const int mu = srf_exp_p->mu, mv = srf_exp_p->mv;
  const std::int64_t cu = static_cast<std::int64_t>(pth[1] - pth[0] + 1) * mu + 1;
  const std::int64_t cv = static_cast<std::int64_t>(pth[3] - pth[2] + 1) * mv + 1;
  if (cu + cv > 0x7fffffff / 4) return BdgFail(snap, "pth  error", -1);
  auto* idx = static_cast<int*>(WmAllcWk(WmSizAry(cu + cv, 4)));
  if (idx == nullptr) return BdgFail(snap, "WmAllcWk  error", -10);
  const int nu = DirectionIndices(pth[0], pth[1], mu, srf_exp_p->nsgmu, pu, idx);
  const int nv = DirectionIndices(pth[2], pth[3], mv, srf_exp_p->nsgmv, pv, idx + nu);
  const double* cp = srf_exp_p->srf_bspl_ary_p->bspl_cp_p;
  const int nup = srf_exp_p->nup;
  std::int64_t k = 0;
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i, ++k) {
      const double* p = cp + 3 * (static_cast<std::int64_t>(idx[nu + j]) * nup + idx[i]);
      for (int c = 0; c < 3; ++c) pnt[3 * k + c] = p[c];
    }
  }
  WmFreeWk(idx);
  return 0;
}

int ywclpptG0(const YSrf* srf_p, const int* pth, const int* dev_pth, const double* tol,
              double* pnt, double* brk_u, double* brk_v) {
  BDG_TRACE(62553, "ywclpptG0");
  const bool snap = bdg_trc.snapping();
  int st = ywcreprG0(srf_p, pth, brk_u, brk_v);
  if (st != 0) return BdgFail(snap, "ywcreprG0  error", st);
  const YBsrf* b = srf_p->bsrf_p;
  const int dev_srf[2] = {pth[1], pth[3]};
  const void* atr = b->attribute_u;
  switch (b->styp) {
    case YBPLANE:
      st = ywclpptG1(b, dev_srf, brk_u, brk_v, tol, pnt);
      if (st == -1) st = -9;
      if (st != 0) return BdgFail(snap, "ywclpptG1  error", st);
      return 0;
    case YBTABCYL:
      st = ywclpptG2(static_cast<const YTbcAtr*>(atr), pth, dev_pth, brk_u, brk_v, tol, pnt);
      if (st != 0) return BdgFail(snap, "ywclpptG2  error", st);
      return 0;
    case YBREVOLUTION:
      st = ywclpptG3(static_cast<const YRvlAtr*>(atr), pth, dev_pth, brk_u, brk_v, tol, pnt);
      if (st != 0) return BdgFail(snap, "ywclpptG3  error", st);
      return 0;
    case YBCYLINDER:
      st = ywclpptG4(static_cast<const YCylAtr*>(atr), dev_srf, dev_pth, brk_u, brk_v, tol, pnt);
      if (st != 0) return BdgFail(snap, "ywclpptG4  error", -2);
      return 0;
    case YBCONE:
      st = ywclpptG5(static_cast<const YCneAtr*>(atr), dev_srf, dev_pth, brk_u, brk_v, tol, pnt);
      if (st == -1) st = -2;
      if (st != 0) return BdgFail(snap, "ywclpptG5  error", st);
      return 0;
    case YBSPHERE:
      st = ywclpptG6(static_cast<const YSphAtr*>(atr), dev_srf, dev_pth, brk_u, brk_v, tol, pnt);
      if (st == -1) st = -2;
      if (st != 0) return BdgFail(snap, "ywclpptG6  error", st);
      return 0;
    case YBFSRF:
      st = ywclpptG7(b->srf_exp_p, pth, pnt);
      if (st != 0) return BdgFail(snap, "ywclpptG7  error", st);
      return 0;
    default:
      return BdgFail(snap, "YEFORM  error", -50);
  }
}
