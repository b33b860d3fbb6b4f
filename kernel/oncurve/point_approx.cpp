// Point approximation of a bounded curve within a chord tolerance: lines by
// their ends, circles and ellipses by equal angle steps whose sagitta stays
// within the tolerance, free curves by spans whose chord counts come from
// the turning of the end tangents against the chord.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/oncurve/uv_internal.h"
#include "kernel/oncurve/yuvcurve.h"
#include "kernel/spline/yspline.h"

namespace {

// The output arrays: the caller's when num fits into maxpnt, else two new
// work areas. 0 the caller's; 1 new; -10.
int TakeArrays(int num, int maxpnt, double** pnt_p, double** prm_p) {
  if (num <= maxpnt && *pnt_p != nullptr && *prm_p != nullptr) return 0;
  auto* pnt = static_cast<double*>(WmAllcWk(WmSizAry(3 * static_cast<std::int64_t>(num), sizeof(double))));
  auto* prm = static_cast<double*>(WmAllcWk(WmSizAry(num, sizeof(double))));
  if (pnt == nullptr || prm == nullptr) {
    if (pnt != nullptr) WmFreeWk(pnt);
    if (prm != nullptr) WmFreeWk(prm);
    return -10;
  }
  *pnt_p = pnt;
  *prm_p = prm;
  return 1;
}

// Undoes TakeArrays after a failure.
void DropArrays(int taken, int* num_p, double** pnt_p, double** prm_p) {
  if (taken == 1) {
    WmFreeWk(*pnt_p);
    WmFreeWk(*prm_p);
    *pnt_p = nullptr;
    *prm_p = nullptr;
  }
  *num_p = 0;
}

void Store(double* out, const double* p) {
  for (int i = 0; i < 3; ++i) out[i] = std::fabs(p[i]) < 1e-10 ? 0.0 : p[i];
}

// Circle or ellipse (radii ra along base_x, rb along base_y).
int ConicPoints(const YCrv* crv, int dir, double aptol, int maxpnt, const double* center,
                const double* bx, const double* by, double ra, double rb, const char* name,
                int* dim_p, int* num_p, double** pnt_p, double** prm_p) {
  const bool snap = BdgCallerSnaps();
  const int dim = crv->bcrv_p->dim;
  *dim_p = dim;
  double a = crv->prm_range_p->ts, b = crv->prm_range_p->te;
  if (crv->prm_range_p->range_flag == YALL) {
    a = 0.0;
    b = kZ2Pi;
  } else if (crv->prm_range_p->range_flag == YRALL) {
    a = kZ2Pi;
    b = 0.0;
  }
  if (dir == 2) {
    const double w = a;
    a = b;
    b = w;
  }
  double theta = kZHalfPi;
  if (ra > aptol) theta = std::fmin(std::sqrt(8.0 * aptol / ra), kZHalfPi);
  const int n = static_cast<int>(std::trunc(std::fabs(b - a) / theta)) + 1;
  const int num = n + 1;
  const int taken = TakeArrays(num, maxpnt, pnt_p, prm_p);
  if (taken < 0) {
    if (snap) BdgSnpLinF("%s - WmAllcWk memory alloc error(1)", name);
    *num_p = 0;
    return -10;
  }
  const double delta = (b - a) / n;
  const double cd = std::cos(delta), sd = std::sin(delta);
  auto put = [&](int i, double c, double s, double t) {
    double p[3];
    for (int k = 0; k < 3; ++k) {
      const double z = dim == 2 && k == 2 ? 0.0 : 1.0;
      p[k] = z * (center[k] + ra * c * bx[k] + rb * s * by[k]);
    }
    Store(*pnt_p + 3 * i, p);
    (*prm_p)[i] = t;
  };
  double c = std::cos(a), s = std::sin(a);
  for (int i = 0; i < n; ++i) {
    put(i, c, s, a + i * delta);
    const double c2 = c * cd - s * sd;
    s = s * cd + c * sd;
    c = c2;
  }
  put(n, std::cos(b), std::sin(b), b);
  *num_p = num;
  return taken;
}

// A span record of a free curve.
struct Span {
  int count;     // chords of the span that ends here
  int seg;       // break interval holding the span's end
  double pnt[3];
  double prm;    // canonical parameter
  double tan[3]; // unit tangent
};

}  // namespace

int yacp11(const YCrv* crv, int dir, double aptol, const double* tol, int* dim_p, int* num_p,
           double** pnt_p, double** prm_p) {
  BDG_TRACE(60554, "yacp11");
  const bool snap = bdg_trc.snapping();
  *dim_p = 3;
  *num_p = 0;
  *pnt_p = nullptr;
  *prm_p = nullptr;
  if (crv == nullptr || crv->bcrv_p == nullptr) return BdgFail(snap, "yacp11 - crv error", -1);
  if (dir != 1 && dir != 2) return BdgFail(snap, "yacp11 - dir error", -2);
  if (!(aptol > 0.0)) return BdgFail(snap, "yacp11 - aptol error", -4);
  if (tol == nullptr || !(tol[0] > 0.0)) return BdgFail(snap, "yacp11 - tol error", -3);
  int st = 0;
  const char* msg = nullptr;
  switch (crv->bcrv_p->ctyp) {
    case YBLINE:
      st = yacp11D0(crv, dir, aptol, tol, 0, dim_p, num_p, pnt_p, prm_p);
      msg = "yacp11 - yacp11D0 error";
      break;
    case YBCIRCLE:
      st = yacp11D1(crv, dir, aptol, tol, 0, dim_p, num_p, pnt_p, prm_p);
      msg = "yacp11 - yacp11D1 error";
      break;
    case YBELLIPS:
      st = yacp11D2(crv, dir, aptol, tol, 0, dim_p, num_p, pnt_p, prm_p);
      msg = "yacp11 - yacp11D2 error";
      break;
    case YBFCRV:
      st = yacp11D3(crv, dir, aptol, tol, 0, dim_p, num_p, pnt_p, prm_p);
      msg = "yacp11 - yacp11D3 error";
      break;
    default:
      return BdgFail(snap, "yacp11 - not suprt crv", -50);
  }
  if (st < 0) return BdgFail(snap, msg, st);
  return 0;
}

int yacp11D0(const YCrv* crv, int dir, double /*aptol*/, const double* /*tol*/, int maxpnt,
             int* dim_p, int* num_p, double** pnt_p, double** prm_p) {
  BDG_TRACE(60555, "yacp11D0");
  const bool snap = bdg_trc.snapping();
  *dim_p = crv->bcrv_p->dim;
  if (crv->ltyp == YINFLIN || crv->ltyp == YHINFLIN)
    return BdgFail(snap, "yacp11D0 - Line is YINFLIN or YHINFLIN", -5);
  const int taken = TakeArrays(2, maxpnt, pnt_p, prm_p);
  if (taken < 0) return BdgFail(snap, "yacp11D0 - WmAllcWk memory alloc error(1)", -10);
  double t[2] = {crv->prm_range_p->ts, crv->prm_range_p->te};
  if (dir == 2) std::swap(t[0], t[1]);
  for (int i = 0; i < 2; ++i) {
    double p[3] = {0, 0, 0};
    const int st = yvcv00(crv->bcrv_p, t[i], 0, p);
    if (st != 0) {
      DropArrays(taken, num_p, pnt_p, prm_p);
      return BdgFail(snap, "yacp11D0 - yvcv00 error", st < 0 ? st : -9);
    }
    Store(*pnt_p + 3 * i, p);
    (*prm_p)[i] = t[i];
  }
  *num_p = 2;
  return taken;
}

int yacp11D1(const YCrv* crv, int dir, double aptol, const double* /*tol*/, int maxpnt,
             int* dim_p, int* num_p, double** pnt_p, double** prm_p) {
  BDG_TRACE(60556, "yacp11D1");
  const auto* c = static_cast<const YCirAtr*>(crv->bcrv_p->attribute_u);
  const int st = ConicPoints(crv, dir, aptol, maxpnt, c->center, c->base_x, c->base_y, c->radius,
                             c->radius, "yacp11D1", dim_p, num_p, pnt_p, prm_p);
  return st < 0 ? BdgFail(st) : st;
}

int yacp11D2(const YCrv* crv, int dir, double aptol, const double* /*tol*/, int maxpnt,
             int* dim_p, int* num_p, double** pnt_p, double** prm_p) {
  BDG_TRACE(60557, "yacp11D2");
  const auto* e = static_cast<const YElpAtr*>(crv->bcrv_p->attribute_u);
  const int st = ConicPoints(crv, dir, aptol, maxpnt, e->center, e->base_x, e->base_y,
                             e->lradius, e->sradius, "yacp11D2", dim_p, num_p, pnt_p, prm_p);
  return st < 0 ? BdgFail(st) : st;
}

namespace {

// Chord count of one span from its end points and unit tangents.
void yacp11D3_01(int dim, const double* p1, const double* p2, const double* t1,
                 const double* t2, double aptol, Span* rec) {
  double c[3] = {p2[0] - p1[0], p2[1] - p1[1], dim == 2 ? 0.0 : p2[2] - p1[2]};
  double a[3] = {t1[0], t1[1], dim == 2 ? 0.0 : t1[2]};
  double b[3] = {t2[0], t2[1], dim == 2 ? 0.0 : t2[2]};
  double x1[3], x2[3];
  zqVecCross(a, c, x1);
  zqVecCross(b, c, x2);
  const double s = zqVecNorm(3, x1) + zqVecNorm(3, x2);
  rec->count = static_cast<int>(std::trunc(std::sqrt(s / (8.0 * aptol)))) + 1;
}

// Point and unit tangent of a free curve at a canonical parameter (beyond
// the last break of a periodic curve taken one period back).
int FreeAt(const YBcrv* bcrv, double t, double last, double period, double* p, double* tan) {
  const double tt = t > last && period > 0.0 ? t - period : t;
  double v[6] = {0, 0, 0, 0, 0, 0};
  const int st = yvcv00(bcrv, tt, tan != nullptr ? 1 : 0, v);
  if (st != 0) return st < 0 ? st : -9;
  for (int i = 0; i < 3; ++i) p[i] = v[i];
  if (tan != nullptr) {
    double len = 0.0;
    if (bcrv->dim == 2) v[5] = 0.0;
    if (zqvt04(3, v + 3, &len, tan) != 0) tan[0] = tan[1] = tan[2] = 0.0;
  }
  return 0;
}

// Whether the count chords of the span from a to b stay within aptol at
// three inner points each. 0 yes; 1 no; -9.
int ChordsFit(const YBcrv* bcrv, double last, double period, const Span& a, const Span& b,
              double aptol) {
  const int n = b.count;
  double p0[3] = {a.pnt[0], a.pnt[1], a.pnt[2]};
  for (int j = 1; j <= n; ++j) {
    const double t0 = a.prm + (b.prm - a.prm) * (j - 1) / n;
    const double t1 = a.prm + (b.prm - a.prm) * j / n;
    double p1[3];
    if (j == n) {
      for (int k = 0; k < 3; ++k) p1[k] = b.pnt[k];
    } else if (FreeAt(bcrv, t1, last, period, p1, nullptr) != 0) {
      return -9;
    }
    double d[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    if (bcrv->dim == 2) d[2] = 0.0;
    const double l2 = zqDot(3, d, d);
    for (int q = 1; q <= 3; ++q) {
      double c[3];
      if (FreeAt(bcrv, t0 + (t1 - t0) * q / 4.0, last, period, c, nullptr) != 0) return -9;
      double w[3] = {c[0] - p0[0], c[1] - p0[1], bcrv->dim == 2 ? 0.0 : c[2] - p0[2]};
      double s = l2 > 0.0 ? zqDot(3, w, d) / l2 : 0.0;
      s = s < 0.0 ? 0.0 : (s > 1.0 ? 1.0 : s);
      for (int k = 0; k < 3; ++k) w[k] -= s * d[k];
      if (zqDot(3, w, w) > aptol * aptol) return 1;
    }
    for (int k = 0; k < 3; ++k) p0[k] = p1[k];
  }
  return 0;
}

}  // namespace

int yacp11D3(const YCrv* crv, int dir, double aptol, const double* /*tol*/, int maxpnt,
             int* dim_p, int* num_p, double** pnt_p, double** prm_p) {
  BDG_TRACE(60558, "yacp11D3");
  const bool snap = bdg_trc.snapping();
  const YBcrv* bcrv = crv->bcrv_p;
  const int dim = bcrv->dim;
  *dim_p = dim;
  if (crv->ltyp != YFREE || bcrv->crv_exp_p == nullptr)
    return BdgFail(snap, "yacp11D3 - crv type error", -1);
  const YCrvExp* exp = bcrv->crv_exp_p;
  const int n = exp->m / 2 < 1 ? 1 : exp->m / 2;
  const double* brk = exp->bspl_ary_p->brk_p;
  const int nsgm = exp->nsgm;
  double ts = 0.0, te = 0.0, period = 0.0;
  int sbrk = 0, ebrk = 0, sft = 0;
  const int sti = yifcD0(crv, &ts, &sbrk, &te, &ebrk, &sft, &period);
  if (sti < 0) {
    if (snap) BdgSnpVal("yacp11D3: yifcD0 error: status=", "%d", sti);
    return BdgFail(-30);
  }
  const double P = brk[nsgm] - brk[0];
  // Span ends: the break intervals from ts to te (into the next period when
  // the range passes the last break), each cut into n arcs.
  const int cap = (2 * nsgm + 2) * n + 1;
  Span local[300];
  Span* rec = local;
  if (cap > 300) {
    rec = static_cast<Span*>(WmAllcWk(WmSizAry(cap, sizeof(Span))));
    if (rec == nullptr) return BdgFail(snap, "yacp11D3 - YmALLcWk(1) error", -10);
  }
  auto done = [&](int st) {
    if (rec != local) WmFreeWk(rec);
    return st;
  };
  int nrec = 0;
  rec[0].prm = ts;
  rec[0].seg = 0;
  rec[0].count = 0;
  if (FreeAt(bcrv, ts, brk[nsgm], P, rec[0].pnt, rec[0].tan) != 0) return done(BdgFail(-9));
  nrec = 1;
  double a = ts;
  for (int pass = 0; pass < 2 && a < te; ++pass) {
    const double shift = pass * P;
    for (int i = 1; i <= nsgm && a < te; ++i) {
      const double b = std::fmin(brk[i] + shift, te);
      if (b <= a) continue;
      for (int k = 1; k <= n; ++k) {
        Span& r = rec[nrec];
        r.prm = k == n ? b : a + (b - a) * k / n;
        r.seg = i;
        if (FreeAt(bcrv, r.prm, brk[nsgm], P, r.pnt, r.tan) != 0) return done(BdgFail(-9));
        yacp11D3_01(dim, rec[nrec - 1].pnt, r.pnt, rec[nrec - 1].tan, r.tan, aptol, &r);
        ++nrec;
      }
      a = b;
    }
  }
  // The count from the end tangents misses spans whose curvature changes
  // sign or varies strongly; such a span is divided further until its
  // chords pass a check at three inner points each.
  for (int i = 1; i < nrec; ++i) {
    for (int guard = 0; guard < 16; ++guard) {
      const int st = ChordsFit(bcrv, brk[nsgm], P, rec[i - 1], rec[i], aptol);
      if (st < 0) return done(BdgFail(-9));
      if (st == 0) break;
      rec[i].count *= 2;
    }
  }
  int num = 1;
  for (int i = 1; i < nrec; ++i) num += rec[i].count;
  const int taken = TakeArrays(num, maxpnt, pnt_p, prm_p);
  if (taken < 0) return done(BdgFail(snap, "yacp11D3 - YmALLcWk(2) error", -10));
  const double off = sft * P;
  const bool rising = (sti == 0 && dir == 1) || (sti == 1 && dir == 2);
  int k = 0;
  auto put = [&](const double* p, double t) {
    Store(*pnt_p + 3 * k, p);
    (*prm_p)[k] = t + off;
    ++k;
  };
  auto inner = [&](int i, int j, double* p) {
    const double t = rec[i - 1].prm + (rec[i].prm - rec[i - 1].prm) * j / rec[i].count;
    const int st = FreeAt(bcrv, t, brk[nsgm], P, p, nullptr);
    return st == 0 ? t : std::nan("");
  };
  if (rising) {
    put(rec[0].pnt, rec[0].prm);
    for (int i = 1; i < nrec; ++i) {
      for (int j = 1; j < rec[i].count; ++j) {
        double p[3];
        const double t = inner(i, j, p);
        if (std::isnan(t)) {
          DropArrays(taken, num_p, pnt_p, prm_p);
          return done(BdgFail(-9));
        }
        put(p, t);
      }
      put(rec[i].pnt, rec[i].prm);
    }
  } else {
    for (int i = nrec - 1; i >= 1; --i) {
      put(rec[i].pnt, rec[i].prm);
      for (int j = rec[i].count - 1; j >= 1; --j) {
        double p[3];
        const double t = inner(i, j, p);
        if (std::isnan(t)) {
          DropArrays(taken, num_p, pnt_p, prm_p);
          return done(BdgFail(-9));
        }
        put(p, t);
      }
    }
    put(rec[0].pnt, rec[0].prm);
  }
  *num_p = num;
  return done(taken);
}
