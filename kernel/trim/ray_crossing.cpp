// Nearest crossing of a ray in the parameter plane with the boundary
// elements (uv curves, isolated points, gaps between segments) and the
// period copies of each element that the ray can reach.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

constexpr int kMaxCross = 100;

void Update(YKioCross* c, int typ, int n, double a, double tau) {
  if (a < c->dist) {
    c->dist_2 = c->dist;
    c->typ = typ;
    c->n = n;
    c->t = tau;
    c->dist = a;
  } else if (a < c->dist_2) {
    c->dist_2 = a;
  }
}

double Cross(const double* p, const double* D) { return p[0] * D[1] - p[1] * D[0]; }

// Sweep polygon of the element along the ray segment of length dist.
void Sweep(int typ, const double* origin, const double* direc, double dist, const double* cyl,
           YKioSweep* sw) {
  const double D[2] = {dist * direc[0], dist * direc[1]};
  const double S[2] = {cyl[0] - origin[0], cyl[1] - origin[1]};
  const double E[2] = {cyl[3] - origin[0], cyl[4] - origin[1]};
  const double r = cyl[6];
  double v[7][2];
  int nv = 0;
  auto put = [&](const double* p, double sign) {
    v[nv][0] = p[0] + sign * D[0];
    v[nv][1] = p[1] + sign * D[1];
    ++nv;
  };
  const bool point = typ == 1 || (S[0] == E[0] && S[1] == E[1]);
  if (point) {
    put(S, 0.0);
    put(S, -1.0);
  } else if (typ == 2 || r == 0.0) {
    const double* f = Cross(S, D) <= Cross(E, D) ? E : S;
    const double* s = f == E ? S : E;
    put(s, 0.0);
    put(f, 0.0);
    put(f, -1.0);
    put(s, -1.0);
  } else {
    double m[2] = {S[1] - E[1], E[0] - S[0]};
    const double len = std::hypot(m[0], m[1]);
    if (len > 0.0) {
      m[0] /= len;
      m[1] /= len;
    }
    struct Q {
      double p[2];
    };
    Q q[4] = {{{S[0] - r * m[0], S[1] - r * m[1]}},
              {{S[0] + r * m[0], S[1] + r * m[1]}},
              {{E[0] - r * m[0], E[1] - r * m[1]}},
              {{E[0] + r * m[0], E[1] + r * m[1]}}};
    std::stable_sort(q, q + 4,
                     [&](const Q& a, const Q& b) { return Cross(a.p, D) < Cross(b.p, D); });
    auto order = [&](int i, int j) {  // the larger dot value first
      if (zqDotXY(q[j].p, D) > zqDotXY(q[i].p, D)) std::swap(q[i], q[j]);
    };
    if (std::fabs(Cross(q[0].p, D) - Cross(q[1].p, D)) <= 1.0e-10) {
      order(0, 1);
      order(2, 3);
      put(q[0].p, 0.0);
      put(q[2].p, 0.0);
      put(q[3].p, -1.0);
      put(q[1].p, -1.0);
    } else {
      order(1, 2);
      put(q[0].p, 0.0);
      put(q[1].p, 0.0);
      put(q[3].p, 0.0);
      put(q[3].p, -1.0);
      put(q[2].p, -1.0);
      put(q[0].p, -1.0);
    }
  }
  std::memcpy(sw->pnt, v, sizeof(double) * 2 * static_cast<size_t>(nv));
  int L = 0, R = 0;
  for (int i = 1; i < nv; ++i) {
    if (v[i][0] < v[L][0] || (v[i][0] == v[L][0] && v[i][1] < v[L][1])) L = i;
    if (v[i][0] > v[R][0] || (v[i][0] == v[R][0] && v[i][1] > v[R][1])) R = i;
  }
  sw->n_upper = 0;
  for (int i = L;; i = (i + 1) % nv) {
    sw->upper[sw->n_upper++] = i;
    if (i == R || sw->n_upper >= 8) break;
  }
  sw->n_lower = 0;
  for (int i = L;; i = (i + nv - 1) % nv) {
    sw->lower[sw->n_lower++] = i;
    if (i == R || sw->n_lower >= 8) break;
  }
}

// The smallest integer i with i p >= x, the largest with i p <= x.
int CeilDiv(double x, double p) { return static_cast<int>(std::ceil(x / p)); }
int FloorDiv(double x, double p) { return static_cast<int>(std::floor(x / p)); }

// v bound of a chain at u = x: upper (larger v, + slack) or lower.
double ChainV(const YKioSweep* sw, const int* chain, int n, double x, bool upper) {
  const double slack = upper ? 1.0e-8 : -1.0e-8;
  if (n == 1) return sw->pnt[chain[0]][1] + slack;
  int k = 1;
  while (k < n - 1 && sw->pnt[chain[k]][0] < x) ++k;
  const double* a = sw->pnt[chain[k - 1]];
  const double* b = sw->pnt[chain[k]];
  if (a[0] == b[0]) return upper ? std::max(a[1], b[1]) : std::min(a[1], b[1]);
  const double f = (x - a[0]) / (b[0] - a[0]);
  return a[1] + f * (b[1] - a[1]) + slack;
}

int Intersect(int typ, int n, const double* O, const double* d, const double* cyl, YCrv* crv,
              const double* prm_tol, YKioCross* cross) {
  const bool snap = BdgCallerSnaps();
  if (typ == 1) {
    const double P[2] = {cyl[0] - O[0], cyl[1] - O[1]};
    const double c = Cross(P, d), a = zqDotXY(P, d);
    if (std::fabs(c) < prm_tol[0] && std::fabs(c) < prm_tol[1] && a >= 0.0) {
      Update(cross, typ, n, a, 0.0);
    }
    return 0;
  }
  if (typ == 2) {
    const double S[2] = {cyl[0] - O[0], cyl[1] - O[1]};
    const double E[2] = {cyl[3] - O[0], cyl[4] - O[1]};
    const double cs = Cross(S, d), ce = Cross(E, d);
    const double as = zqDotXY(S, d), ae = zqDotXY(E, d);
    double a;
    if (cs == 0.0) {
      a = as;
    } else if (ce == 0.0) {
      a = ae;
    } else {
      a = (ce * as - cs * ae) / (ce - cs);
    }
    if (cs * ce <= 0.0 && a >= 0.0) Update(cross, typ, n, a, 0.0);
    return 0;
  }
  const YCrvExp* x = crv->bcrv_p->crv_exp_p;
  const bool general = crv->ltyp == YFREE &&
                       !(x != nullptr && x->m == 3 && x->unimlt == 3 && x->rat == YNRAT);
  double a[kMaxCross], tau[kMaxCross];
  int nt = 0;
  if (general) {
    const double ltol[2] = {std::min(prm_tol[0], prm_tol[1]), 3.0e-4};
    const double P[3] = {O[0], O[1], 0.0}, V[3] = {d[0], d[1], 0.0};
    YCrv* line = nullptr;
    if (ygln05(2, P, V, 0.0, cross->dist_2, ltol, &line) < 0 || line == nullptr) {
      if (line != nullptr) WmFreeCvC(line);
      return BdgFail(-30);
    }
    YHead* head = nullptr;
    const int st = yxcc00(2, line, crv, 0, nullptr, ltol, kMaxCross, &head);
    WmFreeCvC(line);
    if (st < 0) return BdgFail(-30);
    if (st == 0 && head != nullptr) {
      YChain* ch = head->common_p->start_chain_p;
      for (int i = 0; i < head->common_p->num_data && ch != nullptr && nt < kMaxCross;
           ++i, ch = ch->next_p) {
        const auto* icc = static_cast<const YIccData*>(ch->data_p_p);
        a[nt] = icc->point_p1->t;
        tau[nt] = icc->point_p2->t;
        ++nt;
      }
    }
    if (head != nullptr) WmFreeCn(head);
  } else {
    double o[2] = {O[0], O[1]}, dd[2] = {d[0], d[1]}, uv[3 * kMaxCross];
    const int st = yxcc00P1(o, dd, 0.0, cross->dist_2, crv, kMaxCross, 1.0e-10, &nt, a, tau, uv);
    if (st < 0) return BdgFail(snap, "yxcc00P1 でエラー", st <= -9 ? st : -30);
    if (st > 0) return BdgFail(snap, "yxcc00P1 で扱わない線種", -30);
  }
  for (int i = 0; i < nt && i < kMaxCross; ++i) {
    if (a[i] >= 0.0) Update(cross, 0, n, a[i], tau[i]);
  }
  return 0;
}

}  // namespace

int ykioP2(int typ, int n, const double* origin, const double* direc, const double* cyl,
           YCrv* crv, const double* period, const double* prm_tol, YKioCross* cross) {
  BDG_TRACE(BDG_ID_ykioP2, "ykioP2");
  const bool snap = bdg_trc.snapping();
  YKioSweep sw;
  Sweep(typ, origin, direc, cross->dist, cyl, &sw);
  const double* L = sw.pnt[sw.upper[0]];
  const double* R = sw.pnt[sw.upper[sw.n_upper - 1]];
  int u_min, u_max;
  if (!(period[0] > 0.0)) {
    u_min = L[0] > 1.0e-8 ? 1 : 0;
    u_max = R[0] < -1.0e-8 ? -1 : 0;
  } else {
    u_min = CeilDiv(L[0] - 1.0e-8, period[0]);
    u_max = FloorDiv(R[0] + 1.0e-8, period[0]);
  }
  for (int i = u_min; i <= u_max; ++i) {
    const double x = period[0] > 0.0 ? i * period[0] : 0.0;
    double vu, vl;
    if (x < L[0]) {
      vu = L[1] + 1.0e-8;
      vl = L[1] - 1.0e-8;
    } else if (x > R[0]) {
      vu = R[1] + 1.0e-8;
      vl = R[1] - 1.0e-8;
    } else {
      vu = ChainV(&sw, sw.upper, sw.n_upper, x, true);
      vl = ChainV(&sw, sw.lower, sw.n_lower, x, false);
    }
    int v_min, v_max;
    if (!(period[1] > 0.0)) {
      v_min = vl - 1.0e-10 > 0.0 ? 1 : 0;
      v_max = vu + 1.0e-10 < 0.0 ? -1 : 0;
    } else {
      v_max = FloorDiv(vu, period[1]);
      v_min = CeilDiv(vl, period[1]);
    }
    for (int j = v_min; j <= v_max; ++j) {
      const double O[2] = {origin[0] + x, origin[1] + (period[1] > 0.0 ? j * period[1] : 0.0)};
      const int st = Intersect(typ, n, O, direc, cyl, crv, prm_tol, cross);
      if (st < 0) return BdgFail(snap, "ykioP2_04 でエラー", st <= -9 ? st : -30);
    }
  }
  return 0;
}

int ykioP0_02(const double* period, int n_pnt, const YKioBndPnt* pnt, int n_crv,
              const YKioBndCrv* crv, int n_gap, const YKioBndGap* gap, int t_off, int n_off,
              const double* prm_tol, const double* origin, const double* direc,
              YKioCross* cross) {
  BDG_TRACE(BDG_ID_ykioP0_02, "ykioP0_02");
  const bool snap = bdg_trc.snapping();
  auto fail = [&](const char* msg, int st) { return BdgFail(snap, msg, st <= -9 ? st : -30); };
  for (int i = 0; i < n_pnt; ++i) {
    if (t_off == 1 && n_off == i) continue;
    const double cyl[7] = {pnt[i].uv[0], pnt[i].uv[1], 0.0, pnt[i].uv[0], pnt[i].uv[1], 0.0, 0.0};
    const int st = ykioP2(1, i, origin, direc, cyl, nullptr, period, prm_tol, cross);
    if (st < 0) return fail("ykioP2 でエラー  －－  bnd_pnt", st);
  }
  for (int i = 0; i < n_gap; ++i) {
    if (gap[i].flag == 0) continue;
    const double cyl[7] = {gap[i].ps[0], gap[i].ps[1], 0.0, gap[i].pe[0], gap[i].pe[1], 0.0, 0.0};
    const int st = ykioP2(2, i, origin, direc, cyl, nullptr, period, prm_tol, cross);
    if (st < 0) return fail("ykioP2 でエラー  －－  bnd_gap", st);
  }
  for (int i = 0; i < n_crv; ++i) {
    if (t_off == 0 && n_off == i) continue;
    const YCrvCyl& c = crv[i].cyl;
    const double cyl[7] = {c.spnt[0], c.spnt[1], c.spnt[2], c.epnt[0], c.epnt[1], c.epnt[2],
                           c.radius};
    const int st = ykioP2(0, i, origin, direc, cyl, crv[i].crv_p, period, prm_tol, cross);
    if (st < 0) return fail("ykioP2 でエラー  －－  bnd_crv", st);
  }
  return 0;
}
