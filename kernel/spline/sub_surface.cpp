// Patch data of a base surface over a rectangle of its parameters: degrees,
// patch counts, break points and the control grid of Bezier patches.
// Planes, tabulated cylinders, surfaces of revolution, cylinders, cones and
// spheres are built from their attributes; a free surface is cut from its
// own patches, after conversion when it is rational or not
// Bezier-segmented.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/work_set.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {


// The outputs of a worker.
struct PatchOut {
  int* mu;
  int* mv;
  int* nup;
  int* nvp;
  int* nsgmu;
  int* nsgmv;
  double** brku;
  double** brkv;
  double** cp;
};

double* AllocDoubles(std::int64_t n) {
  return static_cast<double*>(WmAllcWk(WmSizAry(n, sizeof(double))));
}

// Patches of a circular direction of span d: each less than a quarter turn.
int CircularCount(double d) { return static_cast<int>(std::fabs(d) / kZHalfPi) + 1; }

void SetCounts(const PatchOut& o, int mu, int nsgmu, int mv, int nsgmv) {
  *o.mu = mu;
  *o.mv = mv;
  *o.nsgmu = nsgmu;
  *o.nsgmv = nsgmv;
  *o.nup = mu * nsgmu + 1;
  *o.nvp = mv * nsgmv + 1;
}

// The arrays of a worker: the break points of both directions unless
// skip_u (skip_v) and, with option 0, the grid. 0; -10.
int Allocate(const PatchOut& o, int option, bool skip_u, bool skip_v) {
  if (!skip_u) {
    *o.brku = AllocDoubles(*o.nsgmu + 1);
    if (*o.brku == nullptr) return -10;
  }
  if (!skip_v) {
    *o.brkv = AllocDoubles(*o.nsgmv + 1);
    if (*o.brkv == nullptr) return -10;
  }
  if (option == 0) {
    *o.cp = AllocDoubles(3 * static_cast<std::int64_t>(*o.nup) * *o.nvp);
    if (*o.cp == nullptr) return -10;
  }
  return 0;
}

// Break points of a circular direction: s, s + k d, last e.
void EvenBreaks(double s, double e, int n, double* brk) {
  const double d = (e - s) / n;
  brk[0] = s;
  for (int k = 1; k < n; ++k) brk[k] = s + k * d;
  brk[n] = e;
}

// Row 0 (n points) moved by sv along dir when |sv| > 1e-9, row 1 = row 0
// moved by (ev - sv) along dir. 0; -9.
int StraightRows(int n, double* cp, const double* dir, double sv, double ev) {
  double d[3];
  if (std::fabs(sv) > 1e-9) {
    if (zqVecScale(3, sv, dir, d) != 0 || zfpt05(3, n, 3, d, cp, cp) != 0) return -9;
  }
  if (zqVecScale(3, ev - sv, dir, d) != 0 || zfpt05(3, n, 3, d, cp, cp + 3 * n) != 0) return -9;
  return 0;
}

// Shifts break points so that the first equals s when they differ by more
// than 1e-9.
void ShiftBreaks(int n, double* brk, double s) {
  const double d = s - brk[0];
  if (std::fabs(d) > 1e-9) {
    for (int i = 0; i <= n; ++i) brk[i] += d;
  }
}

// One row turning about the axis (pnt, axis): the start point P turned by
// first (when |first| > 1e-9), then nsgm patches of step each: per patch
// the crossing of the circle's tangents at its ends, then the end. A point
// on the axis repeats its foot. 0; -9.
int TurnRow(const double* P0, const double* pnt, const double* axis, double first, double step,
            int nsgm, double* row) {
  double foot[3];
  double prm = 0.0, dist = 0.0;
  if (zhpl00(3, P0, 3, pnt, axis, 1e-9, 1e-9, foot, &prm, &dist) < 0) return -9;
  const int n = 2 * nsgm + 1;
  if (dist <= 1e-9) {
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < 3; ++k) row[3 * i + k] = foot[k];
    }
    return 0;
  }
  double mat[16], inv[16];
  double P[3] = {P0[0], P0[1], P0[2]};
  if (std::fabs(first) > 1e-9) {
    if (zfmx01(3, pnt, axis, first, mat, inv) != 0 || zfpt00(3, 1, 3, P, mat, P) != 0) return -9;
  }
  if (zfmx01(3, pnt, axis, step, mat, inv) != 0) return -9;
  for (int k = 0; k < 3; ++k) row[k] = P[k];
  for (int s = 0; s < nsgm; ++s) {
    double Q[3];
    if (zfpt00(3, 1, 3, P, mat, Q) != 0) return -9;
    // The foot of P on the axis moves with P along the axis only.
    double r[3], t[3], len = 0.0, d = 0.0, c[3];
    for (int k = 0; k < 3; ++k) r[k] = P[k] - foot[k];
    if (zqUnitCross(axis, r, &len, t) != 0) return -9;
    if (zqvt09(3, Q, P, &d, c) != 0) return -9;
    const double ct = c[0] * t[0] + c[1] * t[1] + c[2] * t[2];
    if (std::fabs(ct) < 1e-300) return -9;
    const double h = (d / 2.0) / ct;
    for (int k = 0; k < 3; ++k) {
      row[3 * (2 * s + 1) + k] = P[k] + h * t[k];
      row[3 * (2 * s + 2) + k] = Q[k];
      P[k] = Q[k];
    }
  }
  return 0;
}

// +1 when the frame turns from base_x towards base_y about base_z, -1 when
// it is left-handed.
double Handedness(const double* bx, const double* by, const double* bz) {
  double c[3];
  zqVecCross(bx, by, c);
  return c[0] * bz[0] + c[1] * bz[1] + c[2] * bz[2] < 0.0 ? -1.0 : 1.0;
}

// Snaps a worker's results.
void SnapResults(const PatchOut& o) {
  BdgSnpVal("mu", "%d", *o.mu);
  BdgSnpVal("mv", "%d", *o.mv);
  BdgSnpVal("nup", "%d", *o.nup);
  BdgSnpVal("nvp", "%d", *o.nvp);
  BdgSnpVal("nsgmu", "%d", *o.nsgmu);
  BdgSnpVal("nsgmv", "%d", *o.nsgmv);
  if (*o.brku != nullptr) Bdgsnp("brku", "E", *o.brku, *o.nsgmu + 1, 4);
  if (*o.brkv != nullptr) Bdgsnp("brkv", "E", *o.brkv, *o.nsgmv + 1, 4);
  if (*o.cp != nullptr) Bdgsnp("cp", "E", *o.cp, 3 * *o.nup * *o.nvp, 3);
}

// Entry snap and way out of every worker.
struct Worker {
  const char* name;
  std::int32_t id;
  bool snap;
  const PatchOut& o;
  int Done(int status) const {
    if (status < 0) {
      if (snap) BdgSnpLinF("%s error status = %d", name, status);
      BdgErrSts(status);
    } else if (snap) {
      SnapResults(o);
    }
    return status;
  }
};

void SnapWorkerIn(bool snap, std::int32_t id, const char* name, const YBsrf* b,
                  const YParea* a, int option) {
  if (!snap) return;
  WmSnpBsrf(id, name, b, 0);
  BdgSnpVal("su", "%26.20E", a->su);
  BdgSnpVal("eu", "%26.20E", a->eu);
  BdgSnpVal("sv", "%26.20E", a->sv);
  BdgSnpVal("ev", "%26.20E", a->ev);
  BdgSnpVal("option", "%d", option);
}

#define KPT_ARGS                                                                          \
  const YBsrf *bsrf_p, const YParea *make_area_p, int option, int *mu, int *mv, int *nup, \
      int *nvp, int *nsgmu, int *nsgmv, double **brku_p, double **brkv_p, double **cp_p

// ---- The free surface: global patch numbers across periods ----

// Local patch (1 .. nsgm) and period of global patch g.
void LocalPatch(int g, int nsgm, int* local, int* per) {
  const int q = g - 1;
  int p = q / nsgm;
  if (q < 0 && q % nsgm != 0) --p;
  *per = p;
  *local = q - p * nsgm + 1;
}

// First and last global patch of s .. e in one direction. 0; -9.
int ykptD6_01(double s, double e, const double* brk, int nsgm, int form, int* first,
              int* last) {
  if (form != YPERIODIC) {
    if (s < brk[0]) s = brk[0];
    if (e > brk[nsgm]) e = brk[nsgm];
    std::int32_t sg[2];
    if (zwrngfcH0(s, e, brk, nsgm, 0, sg) != 0) return -9;
    *first = sg[0];
    *last = sg[1];
    return 0;
  }
  const double P = brk[nsgm] - brk[0];
  if (!(P > 0.0)) return -9;
  if (e - s > P) e = s + P;
  auto bring = [&](double v, int* n) {
    double q = std::trunc((v - brk[0]) / P);
    double w = v - q * P;
    if (w < brk[0]) {
      w += P;
      q -= 1.0;
    }
    *n = static_cast<int>(q);
    return w;
  };
  int ns = 0, ne = 0;
  double ws = bring(s, &ns);
  if (ws >= brk[nsgm]) {
    ws = brk[0];
    ns += 1;
  }
  double we = bring(e, &ne);
  if (we <= brk[0]) {
    we = brk[nsgm];
    ne -= 1;
  }
  int ks = nsgm, ke = 1;
  for (int k = 1; k <= nsgm; ++k) {
    if (brk[k - 1] <= ws && ws < brk[k]) {
      ks = k;
      break;
    }
  }
  for (int k = 1; k <= nsgm; ++k) {
    if (brk[k - 1] < we && we <= brk[k]) {
      ke = k;
      break;
    }
  }
  *first = ks + nsgm * ns;
  *last = ke + nsgm * ne;
  return 0;
}

// Break points of global patches a .. b. 0; -9.
int ykptD6_02(int a, int b, const double* brk, int nsgm, int form, double* out) {
  if (form != YPERIODIC) return zwrefprG0(a, b, nsgm, brk, out) == 0 ? 0 : -9;
  int la = 0, pa = 0, lb = 0, pb = 0;
  LocalPatch(a, nsgm, &la, &pa);
  LocalPatch(b, nsgm, &lb, &pb);
  if (pa != pb) lb += nsgm;
  if (zwrefprG0(la, lb, nsgm, brk, out) != 0) return -9;
  const double P = brk[nsgm] - brk[0];
  for (int i = 0; i <= b - a + 1; ++i) out[i] += pa * P;
  return 0;
}

// Local first patch and patch count of a .. b in one direction. 0; -1 a
// range wholly outside an open direction.
int LocalRange(int a, int b, int nsgm, int form, int* first, int* count) {
  if (form == YPERIODIC) {
    if (b - a + 1 > nsgm) b = a + nsgm - 1;
    int per = 0;
    LocalPatch(a, nsgm, first, &per);
    *count = b - a + 1;
    return 0;
  }
  if (b < 1 || a > nsgm) return -1;
  if (a < 1) a = 1;
  if (b > nsgm) b = nsgm;
  *first = a;
  *count = b - a + 1;
  return 0;
}

// The control grid of patches a .. b in u and c .. d in v. 0; -1.
int ykptD6_03(const YSrfExp* e, int a, int b, int c, int d, double* out) {
  int fu = 0, nu = 0, fv = 0, nv = 0;
  if (LocalRange(a, b, e->nsgmu, e->formu, &fu, &nu) != 0) return -1;
  if (LocalRange(c, d, e->nsgmv, e->formv, &fv, &nv) != 0) return -1;
  bool wrapped[2] = {false, false};
  zsNetWindow(e->srf_bspl_ary_p->bspl_cp_p, e->nup, e->nvp, 3, (fv - 1) * e->mv, e->mv * nv + 1,
              (fu - 1) * e->mu, e->mu * nu + 1, out, wrapped);
  return 0;
}

}  // namespace

void zsNetWindow(const double* cp, int nup, int nvp, int hdim, int r0, int rows, int c0,
                 int cols, double* out, bool* wrapped) {
  for (int r = 0; r < rows; ++r) {
    int j = r0 + r;
    while (j > nvp - 1) j -= nvp - 1, wrapped[1] = true;
    for (int q = 0; q < cols; ++q) {
      int i = c0 + q;
      while (i > nup - 1) i -= nup - 1, wrapped[0] = true;
      for (int k = 0; k < hdim; ++k)
        out[hdim * (r * cols + q) + k] = cp[hdim * (j * nup + i) + k];
    }
  }
}

int ykptD0(KPT_ARGS) {
  BDG_TRACE(60458, "ykptD0");
  const PatchOut o{mu, mv, nup, nvp, nsgmu, nsgmv, brku_p, brkv_p, cp_p};
  const Worker w{"ykptD0", bdg_trc.id(), bdg_trc.snapping(), o};
  SnapWorkerIn(w.snap, bdg_trc.id(), "ykptD0", bsrf_p, make_area_p, option);
  const YPlnAtr* a = static_cast<const YPlnAtr*>(bsrf_p->attribute_u);
  SetCounts(o, 1, 1, 1, 1);
  if (option == 1) return w.Done(0);
  if (Allocate(o, option, false, false) != 0) return w.Done(-10);
  const YParea& r = *make_area_p;
  if (zksgA0(3, a->pnt, a->base_x, r.su, r.eu, option, *brku_p, *cp_p) != 0) return w.Done(-9);
  (*brkv_p)[0] = r.sv;
  (*brkv_p)[1] = r.ev;
  if (option == 0 && StraightRows(2, *cp_p, a->base_y, r.sv, r.ev) != 0) return w.Done(-9);
  return w.Done(0);
}

int ykptD1(KPT_ARGS) {
  BDG_TRACE(60459, "ykptD1");
  const PatchOut o{mu, mv, nup, nvp, nsgmu, nsgmv, brku_p, brkv_p, cp_p};
  const Worker w{"ykptD1", bdg_trc.id(), bdg_trc.snapping(), o};
  SnapWorkerIn(w.snap, bdg_trc.id(), "ykptD1", bsrf_p, make_area_p, option);
  const YTbcAtr* a = static_cast<const YTbcAtr*>(bsrf_p->attribute_u);
  const YParea& r = *make_area_p;
  double su = r.su, eu = r.eu;
  double period = 0.0;
  const int pst = yibc03(a->crv_p->bcrv_p, &period);
  if (pst < 0) return w.Done(-9);
  if (pst == 0 && eu - su >= period - 1e-9) eu = su + period - 1e-8;
  int result = 0;
  const int st = yksg00(a->crv_p, 1, su, eu, 0, option, mu, nup, nsgmu, brku_p, cp_p);
  if (st == -50) return w.Done(-50);
  if (st == 1) return w.Done(-9);
  if (st < 0) {
    if (w.snap) BdgSnpLin("error in yksg00");
    return w.Done(-30);
  }
  if (st == 2) result = 2;
  *mv = 1;
  *nsgmv = 1;
  *nvp = 2;
  if (option == 1) return w.Done(result);
  ShiftBreaks(*nsgmu, *brku_p, su);
  *brkv_p = AllocDoubles(2);
  if (*brkv_p == nullptr) return w.Done(-10);
  (*brkv_p)[0] = r.sv;
  (*brkv_p)[1] = r.ev;
  if (option == 0) {
    double* grown = static_cast<double*>(
        WmRAlcWk(*cp_p, WmSizAry(2 * 3 * static_cast<std::int64_t>(*nup), sizeof(double))));
    if (grown == nullptr) return w.Done(-10);
    *cp_p = grown;
    if (StraightRows(*nup, *cp_p, a->norm_vec, r.sv, r.ev) != 0) return w.Done(-9);
  }
  return w.Done(result);
}

int ykptD2(KPT_ARGS) {
  BDG_TRACE(60460, "ykptD2");
  const PatchOut o{mu, mv, nup, nvp, nsgmu, nsgmv, brku_p, brkv_p, cp_p};
  const Worker w{"ykptD2", bdg_trc.id(), bdg_trc.snapping(), o};
  SnapWorkerIn(w.snap, bdg_trc.id(), "ykptD2", bsrf_p, make_area_p, option);
  const YCylAtr* a = static_cast<const YCylAtr*>(bsrf_p->attribute_u);
  const YParea& r = *make_area_p;
  SetCounts(o, 2, CircularCount(r.eu - r.su), 1, 1);
  if (option == 1) return w.Done(0);
  if (Allocate(o, option, false, false) != 0) return w.Done(-10);
  if (zksgA1(3, a->center, a->base_x, a->base_y, a->radius, r.su, r.eu, *nup, *nsgmu, option,
             *brku_p, *cp_p) != 0) {
    return w.Done(-9);
  }
  (*brkv_p)[0] = r.sv;
  (*brkv_p)[1] = r.ev;
  if (option == 0 && StraightRows(*nup, *cp_p, a->base_z, r.sv, r.ev) != 0) return w.Done(-9);
  return w.Done(0);
}

int ykptD3(KPT_ARGS) {
  BDG_TRACE(60461, "ykptD3");
  const PatchOut o{mu, mv, nup, nvp, nsgmu, nsgmv, brku_p, brkv_p, cp_p};
  const Worker w{"ykptD3", bdg_trc.id(), bdg_trc.snapping(), o};
  SnapWorkerIn(w.snap, bdg_trc.id(), "ykptD3", bsrf_p, make_area_p, option);
  const YCneAtr* a = static_cast<const YCneAtr*>(bsrf_p->attribute_u);
  const YParea& r = *make_area_p;
  SetCounts(o, 2, CircularCount(r.eu - r.su), 1, 1);
  if (option == 1) return w.Done(0);
  if (Allocate(o, option, false, false) != 0) return w.Done(-10);
  EvenBreaks(r.su, r.eu, *nsgmu, *brku_p);
  (*brkv_p)[0] = r.sv;
  (*brkv_p)[1] = r.ev;
  if (option != 0) return w.Done(0);
  // The evaluator turns from base_x towards base_y whatever rlflag says;
  // the rows turn the same way.
  const double step =
      Handedness(a->base_x, a->base_y, a->base_z) * (r.eu - r.su) / *nsgmu;
  for (int row = 0; row < 2; ++row) {
    const double uv[2] = {r.su, row == 0 ? r.sv : r.ev};
    double P[3];
    if (yvsf13(bsrf_p, uv, 0, 1, 1, P) != 0) return w.Done(-9);
    if (TurnRow(P, a->center, a->base_z, 0.0, step, *nsgmu, *cp_p + 3 * row * *nup) != 0) {
      return w.Done(-9);
    }
  }
  return w.Done(0);
}

int ykptD4(KPT_ARGS) {
  BDG_TRACE(60462, "ykptD4");
  const PatchOut o{mu, mv, nup, nvp, nsgmu, nsgmv, brku_p, brkv_p, cp_p};
  const Worker w{"ykptD4", bdg_trc.id(), bdg_trc.snapping(), o};
  SnapWorkerIn(w.snap, bdg_trc.id(), "ykptD4", bsrf_p, make_area_p, option);
  const YRvlAtr* a = static_cast<const YRvlAtr*>(bsrf_p->attribute_u);
  const YParea& r = *make_area_p;
  double sv = r.sv, ev = r.ev;
  double period = 0.0;
  const int pst = yibc03(a->crv_p->bcrv_p, &period);
  if (pst < 0) return w.Done(-9);
  if (pst == 0 && ev - sv >= period - 1e-9) ev = sv + period - 1e-8;
  double* prof = nullptr;
  int result = 0;
  const int st = yksg00(a->crv_p, 1, sv, ev, 0, option, mv, nvp, nsgmv, brkv_p, &prof);
  if (st == -50) return w.Done(-50);
  if (st == 1 || st < 0) return w.Done(-9);
  if (st == 2) result = 2;
  *mu = 2;
  *nsgmu = CircularCount(r.eu - r.su);
  *nup = 2 * *nsgmu + 1;
  auto done = [&](int status) {
    if (prof != nullptr) WmFreeWk(prof);
    return w.Done(status);
  };
  if (option == 1) return done(result);
  ShiftBreaks(*nsgmv, *brkv_p, sv);
  if (Allocate(o, option, false, true) != 0) return done(-10);
  EvenBreaks(r.su, r.eu, *nsgmu, *brku_p);
  if (option != 0) return done(result);
  const double sg = a->rlflag == YLEFT ? -1.0 : 1.0;
  const double step = sg * (r.eu - r.su) / *nsgmu;
  for (int j = 0; j < *nvp; ++j) {
    if (TurnRow(prof + 3 * j, a->pnt, a->rev_vec, sg * r.su, step, *nsgmu,
                *cp_p + 3 * j * *nup) != 0) {
      return done(-9);
    }
  }
  return done(result);
}

int ykptD5(KPT_ARGS) {
  BDG_TRACE(60463, "ykptD5");
  const PatchOut o{mu, mv, nup, nvp, nsgmu, nsgmv, brku_p, brkv_p, cp_p};
  const Worker w{"ykptD5", bdg_trc.id(), bdg_trc.snapping(), o};
  SnapWorkerIn(w.snap, bdg_trc.id(), "ykptD5", bsrf_p, make_area_p, option);
  const YSphAtr* a = static_cast<const YSphAtr*>(bsrf_p->attribute_u);
  const YParea& r = *make_area_p;
  SetCounts(o, 2, CircularCount(r.eu - r.su), 2, CircularCount(r.ev - r.sv));
  if (option == 1) return w.Done(0);
  if (Allocate(o, option, false, false) != 0) return w.Done(-10);
  EvenBreaks(r.su, r.eu, *nsgmu, *brku_p);
  double* mer = AllocDoubles(3 * *nvp);
  if (mer == nullptr) return w.Done(-10);
  auto done = [&](int status) {
    WmFreeWk(mer);
    return w.Done(status);
  };
  if (zksgA1(3, a->center, a->base_x, a->base_z, a->radius, r.sv, r.ev, *nvp, *nsgmv, option,
             *brkv_p, mer) != 0) {
    return done(-9);
  }
  if (option != 0) return done(0);
  // The evaluator turns from base_x towards base_y whatever rlflag says.
  const double sg = Handedness(a->base_x, a->base_y, a->base_z);
  const double step = sg * (r.eu - r.su) / *nsgmu;
  for (int j = 0; j < *nvp; ++j) {
    if (TurnRow(mer + 3 * j, a->center, a->base_z, sg * r.su, step, *nsgmu,
                *cp_p + 3 * j * *nup) != 0) {
      return done(-9);
    }
  }
  return done(0);
}

int ykptD6(KPT_ARGS) {
  BDG_TRACE(60464, "ykptD6");
  const PatchOut o{mu, mv, nup, nvp, nsgmu, nsgmv, brku_p, brkv_p, cp_p};
  const Worker w{"ykptD6", bdg_trc.id(), bdg_trc.snapping(), o};
  SnapWorkerIn(w.snap, bdg_trc.id(), "ykptD6", bsrf_p, make_area_p, option);
  const YSrfExp* e = bsrf_p->srf_exp_p;
  if (e == nullptr || e->ratu != YNRAT || e->ratv != YNRAT || e->unimltu != e->mu ||
      e->unimltv != e->mv) {
    return w.Done(-50);
  }
  const YSrfBsplAry* ary = e->srf_bspl_ary_p;
  const YParea& r = *make_area_p;
  int a = 0, b = 0, c = 0, d = 0;
  if (ykptD6_01(r.su, r.eu, ary->brku_p, e->nsgmu, e->formu, &a, &b) != 0 ||
      ykptD6_01(r.sv, r.ev, ary->brkv_p, e->nsgmv, e->formv, &c, &d) != 0) {
    return w.Done(-9);
  }
  if (b - a + 1 > e->nsgmu) b = a + e->nsgmu - 1;
  if (d - c + 1 > e->nsgmv) d = c + e->nsgmv - 1;
  if (b < a || d < c) return w.Done(-9);
  SetCounts(o, e->mu, b - a + 1, e->mv, d - c + 1);
  if (option == 1) return w.Done(0);
  if (Allocate(o, option, false, false) != 0) return w.Done(-10);
  if (ykptD6_02(a, b, ary->brku_p, e->nsgmu, e->formu, *brku_p) != 0 ||
      ykptD6_02(c, d, ary->brkv_p, e->nsgmv, e->formv, *brkv_p) != 0) {
    return w.Done(-9);
  }
  if (option == 0 && ykptD6_03(e, a, b, c, d, *cp_p) != 0) return w.Done(-9);
  return w.Done(0);
}

int ykpt01D0(const YBsrf* bsrfi_p, YSrf** srfo_pp) {
  BDG_TRACE(66423, "ykpt01D0");
  const bool snap = bdg_trc.snapping();
  *srfo_pp = nullptr;
  const YSrfExp* e = bsrfi_p->srf_exp_p;
  const YSrfBsplAry* ary = e->srf_bspl_ary_p;
  const bool rat = e->ratu == YRAT || e->ratv == YRAT;
  const int hdim = rat ? 4 : 3;
  const int nup_new = e->nsgmu * e->mu + 1;
  const int nvp_new = e->nsgmv * e->mv + 1;
  const int npts = e->nup * e->nvp;
  const int nnew = nup_new * nvp_new;
  const int bigger = npts > nnew ? npts : nnew;
  // Work areas: the copied net, the new net, the insertion's scratch, the
  // new knots and the lists of inserted parameters.
  WorkSet set;
  double* wk[6] = {};
  int status = 0;
  const std::int64_t net = static_cast<std::int64_t>(hdim) * bigger;
  wk[0] = set.Take<double>(net);
  wk[1] = set.Take<double>(net);
  wk[2] = set.Take<double>(net);
  wk[3] = set.Take<double>(nup_new + e->mu + 1 + nvp_new + e->mv + 1);
  wk[4] = set.Take<double>(2 * (e->nsgmu + e->nsgmv + 2));
  wk[5] = set.Take<double>(e->nsgmu + e->nsgmv + 2);
  for (double* p : wk) {
    if (p == nullptr) status = -10;
  }
  if (status == 0) {
    if (rat && e->homo == YNO) {
      if (zsRatMulW(0, 4, npts, ary->bspl_cp_p, wk[0]) != 0) status = -30;
    } else {
      for (int i = 0; i < hdim * npts; ++i) wk[0][i] = ary->bspl_cp_p[i];
    }
  }
  int nu = 0, nv = 0;
  if (status == 0) {
    int nprmu = 0, nprmv = 0;
    std::int32_t* times = reinterpret_cast<std::int32_t*>(wk[5]);
    const int st = zbbs16(hdim, e->mu, e->mv, e->nup, e->nvp, e->nsgmu, e->nsgmv, e->formu,
                          e->formv, e->unimltu, e->unimltv, wk[0], ary->brku_p, ary->brkv_p,
                          ary->knotu_p, ary->knotv_p, ary->mltu_p, ary->mltv_p, nup_new, nvp_new,
                          e->nsgmu, e->nsgmv, e->mu, e->mv, ary->brku_p, ary->brkv_p, nullptr,
                          nullptr, &nu, &nv, wk[1], wk[3], wk[3] + nup_new + e->mu + 1, &nprmu,
                          &nprmv, wk[4], wk[4] + e->nsgmu + 1, times, times + e->nsgmu + 1,
                          wk[2]);
    if (st != 0 || nu != nup_new || nv != nvp_new) status = -30;
  }
  if (status == 0) {
    // Cartesian points of three doubles.
    if (rat && zsRatDivW(4, nnew, wk[1], wk[1]) != 0) status = -30;
    if (status == 0 && rat) {
      for (int i = 0; i < nnew; ++i) {
        for (int k = 0; k < 3; ++k) wk[2][3 * i + k] = wk[1][4 * i + k];
      }
    } else if (status == 0) {
      for (int i = 0; i < 3 * nnew; ++i) wk[2][i] = wk[1][i];
    }
  }
  if (status == 0) {
    auto flag = [](const YPoleInf* p, bool u) {
      if (p == nullptr) return 0;
      switch (u ? p->poleu : p->polev) {
        case YS: return 1;
        case YE: return 2;
        case YB: return 3;
        default: return 0;
      }
    };
    const double tol[2] = {0.01, 0.0001};
    const int st = ygfs00(e->mu, e->mv, e->nsgmu, e->nsgmv, wk[2], ary->brku_p, ary->brkv_p,
                          e->formu == YPERIODIC ? 1 : 0, e->formv == YPERIODIC ? 1 : 0,
                          flag(e->pole_inf_p, true), flag(e->pole_inf_p, false), tol, srfo_pp);
    if (st != 0) status = -30;
  }
  if (set.Release() != 0 && status == 0) status = -10;
  if (status != 0) {
    if (*srfo_pp != nullptr) WmFreeSfC(*srfo_pp);
    *srfo_pp = nullptr;
    BdgErrSts(status);
    return status;
  }
  if (snap) WmSnpSrf(bdg_trc.id(), "ykpt01D0 srfo", *srfo_pp, 0);
  return 0;
}

int ykpt01(const YBsrf* bsrf_p, int rng_flag, const YParea* area_p, int option, int* mu,
           int* mv, int* nup, int* nvp, int* nsgmu, int* nsgmv, double** brku_p,
           double** brkv_p, double** cp_p) {
  BDG_TRACE(60457, "ykpt01");
  const bool snap = bdg_trc.snapping();
  auto fail = [&](int status, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    BdgErrSts(status);
    return status;
  };
  if (bsrf_p == nullptr) return fail(-9, " bsrf_p is NULL ");
  if (option != 1) {
    *brku_p = nullptr;
    *brkv_p = nullptr;
  }
  if (option == 0) *cp_p = nullptr;
  if (snap) {
    WmSnpBsrf(bdg_trc.id(), "ykpt01 bsrf", bsrf_p, 0);
    BdgSnpVal("rng_flag", "%d", rng_flag);
    if (area_p != nullptr) Bdgsnp("area", "E", area_p, 4, 4);
    BdgSnpVal("option", "%d", option);
  }
  double tu[2], tv[2], hu[2], hv[2];
  int stu = 0, stv = 0, nbu = 0, nbv = 0;
  int st = yibs05(bsrf_p, tu, tv, &stu, &stv);
  if (st < 0) return fail(st == -50 ? -50 : -9, " yibs05 error ");
  st = yibs01(bsrf_p, hu, hv, &nbu, &nbv);
  if (st < 0) return fail(st == -50 ? -50 : -9, " yibs01 error ");

  // The rectangle starts as the effective range; open ends close on a
  // bounded natural range.
  double rect[4] = {tu[0], tu[1], tv[0], tv[1]};
  bool settled[2] = {stu == 0, stv == 0};
  const int bstate[2] = {stu, stv};
  const int natural[2] = {nbu, nbv};
  const double* nat[2] = {hu, hv};
  for (int d = 0; d < 2; ++d) {
    if (settled[d]) continue;
    if (natural[d] == 0) {
      if (bstate[d] == 1 || bstate[d] == 3) rect[2 * d + 1] = nat[d][1];
      if (bstate[d] == 2 || bstate[d] == 3) rect[2 * d] = nat[d][0];
      settled[d] = true;
    }
  }
  int state = settled[0] && settled[1] ? 1 : 0;
  if (rng_flag == 1 && area_p != nullptr) {
    const double p0[2] = {area_p->su, area_p->sv};
    const double p1[2] = {area_p->eu, area_p->ev};
    int out0[2] = {0, 0}, out1[2] = {0, 0};
    double q[2];
    st = yibs06(bsrf_p, p0, out0, q);
    if (st >= 0) st = yibs06(bsrf_p, p1, out1, q);
    if (st < 0) return fail(st == -50 ? -50 : -9, " yibs06 error ");
    const double area[4] = {area_p->su, area_p->eu, area_p->sv, area_p->ev};
    if (out0[0] == 0 && out0[1] == 0 && out1[0] == 0 && out1[1] == 0) {
      for (int i = 0; i < 4; ++i) rect[i] = area[i];
      state = 1;
    } else {
      bool ok[2];
      for (int d = 0; d < 2; ++d) {
        const bool s_in = out0[d] == 0, e_in = out1[d] == 0;
        ok[d] = true;
        if (s_in) rect[2 * d] = area[2 * d];
        if (e_in) rect[2 * d + 1] = area[2 * d + 1];
        if (!s_in && !e_in) ok[d] = natural[d] == 0;
      }
      if (ok[0] && ok[1]) state = 2;
    }
  }
  if (state == 0) return 1;

  const YParea make{rect[0], rect[1], rect[2], rect[3]};
  int ws = 0;
  switch (bsrf_p->styp) {
    case YBPLANE:
      ws = ykptD0(bsrf_p, &make, option, mu, mv, nup, nvp, nsgmu, nsgmv, brku_p, brkv_p, cp_p);
      break;
    case YBTABCYL:
      ws = ykptD1(bsrf_p, &make, option, mu, mv, nup, nvp, nsgmu, nsgmv, brku_p, brkv_p, cp_p);
      break;
    case YBREVOLUTION:
      ws = ykptD4(bsrf_p, &make, option, mu, mv, nup, nvp, nsgmu, nsgmv, brku_p, brkv_p, cp_p);
      break;
    case YBCYLINDER:
      ws = ykptD2(bsrf_p, &make, option, mu, mv, nup, nvp, nsgmu, nsgmv, brku_p, brkv_p, cp_p);
      break;
    case YBCONE:
      ws = ykptD3(bsrf_p, &make, option, mu, mv, nup, nvp, nsgmu, nsgmv, brku_p, brkv_p, cp_p);
      break;
    case YBSPHERE:
      ws = ykptD5(bsrf_p, &make, option, mu, mv, nup, nvp, nsgmu, nsgmv, brku_p, brkv_p, cp_p);
      break;
    case YBFSRF: {
      const YSrfExp* e = bsrf_p->srf_exp_p;
      if (e == nullptr) return fail(-50, " srf_exp_p is NULL ");
      if (e->ratu == YNRAT && e->ratv == YNRAT && e->unimltu == e->mu && e->unimltv == e->mv) {
        ws = ykptD6(bsrf_p, &make, option, mu, mv, nup, nvp, nsgmu, nsgmv, brku_p, brkv_p,
                    cp_p);
        break;
      }
      YSrf* conv = nullptr;
      if (ykpt01D0(bsrf_p, &conv) != 0) return fail(-30, " ykpt01D0 error ");
      ws = ykptD6(conv->bsrf_p, &make, option, mu, mv, nup, nvp, nsgmu, nsgmv, brku_p, brkv_p,
                  cp_p);
      if (ws < 0) ws = -30;
      if (WmFreeSfC(conv) != 0 && ws >= 0) ws = -10;
      break;
    }
    default:
      return fail(-50, " styp error ");
  }
  if (ws < 0) return fail(ws, nullptr);
  return state == 2 ? 2 : ws;
}
