// Shapes of the KVN pick feeds: the straight two-point pick feed, point
// queries on the point line of an element path, and the smooth curve that
// leaves one closed CL and blends into the next with a raised-cosine weight.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "projection/nsprj.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {


const double* kvnPfC(const NSplbfEltPPts* e, int i) { return e->pntsSP[i].cpntA; }

double kvnPfDst(const double* a, const double* b) {
  const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
  return std::sqrt(x * x + y * y + z * z);
}
double kvnPfDstXY(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }
void kvnPfCpy(const double* a, double* b) { std::memcpy(b, a, 3 * sizeof(double)); }
// a + h (b - a)
void kvnPfMix(const double* a, const double* b, double h, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = a[k] + h * (b[k] - a[k]);
}
// Raised-cosine weight of cur at the walked length s of eldist: 1 at the
// start (on cur), 0 at the end (on next).
double kvnPfWgt(double s, double eldist) { return 0.5 * (1.0 + std::cos(kZPi * s / eldist)); }

// The next point index of a closed point line (wrapping after the last).
int kvnPfNxt(const NSplbfEltPPts* e, int j) { return j + 1 > e->numPnt - 1 ? 0 : j + 1; }

// Length along the point line of e from A on segment a to B on segment b:
// A, C(a + 1), ..., C(b), B, wrapping after the last point; |A - B| when
// both lie on one segment.
double kvnPfAlong(const NSplbfEltPPts* e, const double* A, int a, const double* B, int b) {
  if (a == b) return kvnPfDst(A, B);
  double len = 0.0;
  const double* p = A;
  int j = kvnPfNxt(e, a);
  for (int guard = 0; guard <= e->numPnt; ++guard) {
    len += kvnPfDst(p, kvnPfC(e, j));
    p = kvnPfC(e, j);
    if (j == b) break;
    j = kvnPfNxt(e, j);
  }
  return len + kvnPfDst(p, B);
}

// A growing point array of the curve (tool centres only).
struct KvnPfArr {
  NSplbfPlyLPnt* p = nullptr;
  int n = 0;
  int cap = 0;
};
// Room for `need` points in all; the array grows by `grow` beyond it.
bool kvnPfRoom(KvnPfArr* a, int need, int grow) {
  if (need <= a->cap) return true;
  const int cap = need + grow;
  auto* q = static_cast<NSplbfPlyLPnt*>(
      BmCAllocAry(BDG_ID_NSkvnCrePfd18, cap, sizeof(NSplbfPlyLPnt)));
  if (q == nullptr) return false;
  if (a->p != nullptr) {
    std::memcpy(q, a->p, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(a->n));
    BmFreeArea(a->p);
  }
  a->p = q;
  a->cap = cap;
  return true;
}
void kvnPfPut(KvnPfArr* a, const double* c) {
  a->p[a->n] = NSplbfPlyLPnt{};
  kvnPfCpy(c, a->p[a->n].cpntA);
  a->n += 1;
}

// The point `len` further along the point line of e from P on segment j,
// stopping at B (on segment b) at the latest.
void kvnPfWalk(const NSplbfEltPPts* e, const double* P, int j, const double* B, int b, double len,
               double* out, int* segP) {
  const double* p = P;
  int seg = j;
  for (int guard = 0; guard <= e->numPnt; ++guard) {
    const double* q = seg == b ? B : kvnPfC(e, kvnPfNxt(e, seg));
    const double s = kvnPfDst(p, q);
    if (s >= len) {
      kvnPfMix(p, q, s > 0.0 ? len / s : 0.0, out);
      *segP = seg;
      return;
    }
    len -= s;
    p = q;
    if (seg == b) break;
    seg = kvnPfNxt(e, seg);
  }
  kvnPfCpy(p, out);
  *segP = seg;
}

// Appends n blend points between the curve points of (Cprev, Nprev, s0) and
// (Cpos, V, s1): the way along cur, the way along next, and the weighted mix
// of the two. The caller has made room for them.
int kvnCP1Sub00(const NSplbfEltPPts* cur, const double* Cprev, int j, const double* Cpos, int c,
                const double* Nprev, double s0, const double* V, double s1, double eldist, int n,
                KvnPfArr* a) {
  BDG_TRACE(BDG_ID_kvnCP1Sub00, "kvnCP1Sub00");
  bool walk = false;
  double ell = 0.0;
  if (j != c) {
    ell = kvnPfAlong(cur, Cprev, j, Cpos, c);
    int verts = 0;
    for (int k = kvnPfNxt(cur, j); verts <= cur->numPnt; k = kvnPfNxt(cur, k)) {
      ++verts;
      if (k == c) break;
    }
    walk = verts <= cur->numPnt / 2;
  }
  double Ci[3], Ni[3], T[3];
  const double* wp = Cprev;
  int wseg = j;
  double wpnt[3];
  for (int i = 1; i <= n; ++i) {
    const double q = static_cast<double>(i) / (n + 1);
    if (walk) {
      kvnPfWalk(cur, wp, wseg, Cpos, c, ell / (n + 1), Ci, &wseg);
      kvnPfCpy(Ci, wpnt);
      wp = wpnt;
    } else {
      kvnPfMix(Cprev, Cpos, q, Ci);
    }
    kvnPfMix(Nprev, V, q, Ni);
    // Ni + w (Ci - Ni) / r with w = weight * r: the weight applied to the
    // difference directly, so coinciding ends give Ni itself.
    kvnPfMix(Ni, Ci, kvnPfWgt(s0 + q * (s1 - s0), eldist), T);
    kvnPfPut(a, T);
  }
  return 0;
}

// The part of cur the curve may approach: from S's segment d to O's
// segment o + 1 when o > d, else all of cur. off receives its first index.
NSplbfEltPPts kvnPfRest(const NSplbfEltPPts* cur, int d, int o, int* off) {
  NSplbfEltPPts r = *cur;
  *off = 0;
  if (o > d) {
    r.pntsSP = cur->pntsSP + d;
    r.numPnt = o + 2 - d;
    *off = d;
  }
  return r;
}

const double* kvnPfTolA(double* tolA) {
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  tolA[0] = cal != nullptr ? cal->dist : 0.01;
  tolA[1] = cal != nullptr ? cal->ang : 0.01;
  return tolA;
}

// Divides every step of the curve longer than lpitch (final pass).
int kvnPfDivide(KvnPfArr* a, double lpitch, double t, const double* tolA) {
  int extra = 0;
  for (int i = 0; i + 1 < a->n; ++i) {
    const double L = kvnPfDst(a->p[i].cpntA, a->p[i + 1].cpntA);
    if (L - t >= lpitch) extra += static_cast<int>(L / lpitch) + 2;
  }
  if (extra == 0) return 0;
  KvnPfArr b;
  if (!kvnPfRoom(&b, a->n + extra, 0)) return -4;
  for (int i = 0; i < a->n; ++i) {
    b.p[b.n++] = a->p[i];
    if (i + 1 >= a->n) break;
    const double* p = a->p[i].cpntA;
    const double* q = a->p[i + 1].cpntA;
    if (kvnPfDst(p, q) - t < lpitch) continue;
    int m = 0;
    NSplbfPlyLPnt* div = nullptr;
    if (NSprjLPitPly(p, q, lpitch, tolA, &m, &div) != 0) {
      BmFreeArea(b.p);
      return -4;
    }
    for (int k = 1; k + 1 < m && b.n < b.cap; ++k) b.p[b.n++] = div[k];
    BmFreeArea(div);
  }
  BmFreeArea(a->p);
  *a = b;
  return 0;
}

}  // namespace

int NSkvnSePfCre(const double* S, const double* E, int* numPntP, NSplbfPlyLPnt** pntAP) {
  BDG_TRACE(BDG_ID_NSkvnSePfCre, "NSkvnSePfCre");
  auto* p = static_cast<NSplbfPlyLPnt*>(
      BmCAllocAry(BDG_ID_NSkvnSePfCre, 2, sizeof(NSplbfPlyLPnt)));
  if (p == nullptr) {
    std::printf("\n[%s ERROR] BmAllocArea() return NULL [ CL No. %d ]\n", "NSkvnSePfCre", NSkvnxCLNo);
    return -1;
  }
  kvnPfCpy(S, p[0].cpntA);
  kvnPfCpy(E, p[1].cpntA);
  if (bdg_trc.snapping()) {
    BdgSnpLinF("始点 : %15.5f,%15.5f,%15.5f", S[0], S[1], S[2]);
    BdgSnpLinF("終点 : %15.5f,%15.5f,%15.5f", E[0], E[1], E[2]);
  }
  *numPntP = 2;
  *pntAP = p;
  return 0;
}

int NSkvnCrePfd19(const NSplbfEltPPts* elt, int dim, const double* P, double* Q, int* segP,
                  double ndist) {
  BDG_TRACE(BDG_ID_NSkvnCrePfd19, "NSkvnCrePfd19");
  if (elt == nullptr || (elt->numPnt > 0 && elt->pntsSP == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", "NSkvnCrePfd19", NSkvnxCLNo);
    return BdgFail(-1);
  }
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("\t\tndist=%lf  dim=%d", ndist, dim);
  double p[3];
  kvnPfCpy(P, p);
  if (dim == 2) p[2] = 0.0;
  double mind = DBL_MAX;
  for (int k = 0; k + 1 < elt->numPnt; ++k) {
    double a[3], b[3];
    kvnPfCpy(kvnPfC(elt, k), a);
    kvnPfCpy(kvnPfC(elt, k + 1), b);
    if (dim == 2) a[2] = b[2] = 0.0;
    if (kvnPfDst(a, b) < 1.0e-6) continue;
    double d = 0.0, q[3], prm = 0.0;
    const int st = NSkvnNptLinpt(a, b, p, 1.0e-6, &d, q, &prm);
    if (st < 0) {
      std::printf("\n[%s ERROR] in NSkvnNptLinpt(): %d\n", "NSkvnCrePfd19", st);
      return BdgFail(-2);
    }
    if (snap) BdgSnpLinF("\t\ti=%d::dist=%f", k, d);
    if (d < mind) {
      mind = d;
      *segP = k;
      kvnPfCpy(q, Q);
      if (d - ndist < 1.0e-6) return 1;
    }
  }
  return 0;
}

int NSkvnCrePfd12(const NSplbfEltPPts* elt, const double* E, int seg, double m, double t,
                  double* P1, int* segP) {
  BDG_TRACE(BDG_ID_NSkvnCrePfd12, "NSkvnCrePfd12");
  const int n = elt->numPnt;
  const int last = n - 2;  // index of the last segment
  int k = seg >= n - 1 || seg < 0 ? 0 : seg;
  // Defaults: E itself, for a walk of length 0 or a line of length 0.
  kvnPfCpy(E, P1);
  *segP = k;
  if (n < 2) return 0;
  double total = 0.0;
  for (int i = 0; i + 1 < n; ++i) total += kvnPfDst(kvnPfC(elt, i), kvnPfC(elt, i + 1));
  if (total <= 0.0 || m <= 0.0) return 0;
  double walked = 0.0;
  if (kvnPfDst(E, kvnPfC(elt, k)) > 1.0e-8) {
    const double* B = kvnPfC(elt, k + 1);
    const double d1 = kvnPfDst(B, E);
    if (d1 > m) {
      kvnPfMix(E, B, m / d1, P1);
      *segP = k;
      return 0;
    }
    if (std::fabs(m - d1) < t) {
      kvnPfCpy(B, P1);
      *segP = k == last ? 0 : k + 1;
      return 0;
    }
    walked = d1;
    k = k == last ? 0 : k + 1;
  }
  while (walked < m) {
    const double* A = kvnPfC(elt, k);
    const double* B = kvnPfC(elt, k + 1);
    const double s = kvnPfDst(A, B);
    const double r = walked + s - m;
    if (r > t) {
      kvnPfMix(A, B, (m - walked) / s, P1);
      *segP = k;
      return 0;
    }
    if (std::fabs(r) < t) {
      kvnPfCpy(B, P1);
      *segP = k + 1;
      return 0;
    }
    walked += s;
    k = k == last ? 0 : k + 1;
  }
  return 0;
}

int NSkvnCrePfd18(const NSplbfEltPPts* cur, const NSplbfEltPPts* next, const double* S, int d,
                  const double* P1, int f, double lpitch, int* numPntP, NSplbfPlyLPnt** pntAP) {
  BDG_TRACE(BDG_ID_NSkvnCrePfd18, "NSkvnCrePfd18");
  const bool snap = bdg_trc.snapping();
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  const double t = cal != nullptr ? cal->tol : 0.01;
  const double pkFeedMax = slv != nullptr ? slv->picVal1 : 0.0;
  double tolA[2];
  kvnPfTolA(tolA);
  *numPntP = 0;
  *pntAP = nullptr;
  double N[3], O[3];
  kvnPfCpy(S, N);
  kvnPfCpy(P1, O);
  int n = 0, o = 0;
  if (NSkvnCrePfd19(next, 3, S, N, &n, t) < 0 || NSkvnCrePfd19(cur, 3, P1, O, &o, t) < 0) {
    return BdgFail(-4);
  }
  const int cntN = next->numPnt;
  int g = kvnPfDst(kvnPfC(next, f), P1) < 1.0e-14 ? f : f + 1;
  if (f + 1 > cntN - 1) g = 1;
  const double sldist = kvnPfAlong(cur, S, d, O, o);
  const double eldist = kvnPfAlong(next, N, n, P1, f);
  if (snap) {
    BdgSnpLinF("Pfd18\tsldist=%f, eldist=%f", sldist, eldist);
    BdgSnpLinF("\t\tN:: %.6f, %.6f, %.6f [par=%d]", N[0], N[1], N[2], n);
    BdgSnpLinF("\t\tO:: %.6f, %.6f, %.6f [par=%d]", O[0], O[1], O[2], o);
  }
  if (eldist < t) {
    if (NSprjLPitPly(S, P1, lpitch, tolA, numPntP, pntAP) != 0) return BdgFail(-4);
    return 1;
  }
  if (1.2 * sldist > pkFeedMax || 1.2 * eldist > pkFeedMax) {
    if (snap) BdgSnpLinF("  sl[%lf/%lf]/el[%lf/%lf] > pkFeedMax[%lf]\n", sldist, 1.2 * sldist, eldist,
                         1.2 * eldist, pkFeedMax);
    return 2;
  }
  if (sldist > 10.0 * eldist) {
    if (snap) BdgSnpLinF("  sldist[%lf] > eldist*10[%lf]\n", sldist, 10.0 * eldist);
    return 2;
  }
  int roff = 0;
  const NSplbfEltPPts R = kvnPfRest(cur, d, o, &roff);
  KvnPfArr a;
  const double reserve = kvnPfDst(S, P1) / lpitch + 64.0;
  if (reserve > 1.0e8 || !kvnPfRoom(&a, static_cast<int>(reserve), 0)) return BdgFail(-2);
  auto fail = [&](int st) {
    if (a.p != nullptr) BmFreeArea(a.p);
    return BdgFail(st);
  };
  kvnPfPut(&a, S);
  double Cprev[3], Nprev[3], Tprev[3];
  kvnPfCpy(S, Cprev);
  kvnPfCpy(N, Nprev);
  kvnPfCpy(S, Tprev);
  int cprev = d;
  double s = 0.0;
  for (int k = n == f ? g : n + 1, guard = 0; k != g && guard <= cntN; k = kvnPfNxt(next, k), ++guard) {
    const double* V = kvnPfC(next, k);
    const double step = kvnPfDst(Nprev, V);
    if (step < 1.0e-14) continue;
    const double s0 = s;
    s = std::fmin(s + step, eldist);
    double Cpos[3];
    kvnPfCpy(V, Cpos);
    int c = 0;
    if (NSkvnCrePfd19(&R, 3, V, Cpos, &c, t) < 0) return fail(-4);
    c += roff;
    double T[3];
    kvnPfMix(V, Cpos, kvnPfWgt(s, eldist), T);
    const double gap = kvnPfDst(Tprev, T);
    if (gap + t > lpitch) {
      const int np = static_cast<int>(gap / lpitch);
      if (!kvnPfRoom(&a, a.n + np + 2, np + 64)) return fail(-1);
      kvnCP1Sub00(cur, Cprev, cprev, Cpos, c, Nprev, s0, V, s, eldist, np, &a);
    }
    if (!kvnPfRoom(&a, a.n + 2, 64)) return fail(-2);
    kvnPfPut(&a, T);
    kvnPfCpy(Cpos, Cprev);
    cprev = c;
    kvnPfCpy(V, Nprev);
    kvnPfCpy(T, Tprev);
  }
  const double gap = kvnPfDst(Tprev, P1);
  int np = 0;
  if (gap + t > lpitch) np = static_cast<int>(gap / lpitch);
  if (!kvnPfRoom(&a, a.n + np + 1, 1)) return fail(-3);
  if (np > 0) {
    double Oq[3];
    int c = 0;
    if (NSkvnCrePfd19(&R, 3, O, Oq, &c, t) < 0) return fail(-4);
    kvnCP1Sub00(cur, Cprev, cprev, O, c + roff, Nprev, s, P1, eldist, eldist, np, &a);
  }
  kvnPfPut(&a, P1);
  if (kvnPfDivide(&a, lpitch, t, tolA) != 0) return fail(-4);
  if (snap) BdgSnpLinF("Pfd18Aft::numply=%d", a.n);
  *numPntP = a.n;
  *pntAP = a.p;
  return 0;
}

int NSkvnCrePfd11(NSplbfEltPPts* cur, NSplbfEltPPts* next, const double* S, const double* E,
                  int eSeg, double mvdist, double lpitch, NSkvnfCalCnd* cal, NScmnfTarShp* tar,
                  int* numPntP, NSplbfPlyLPnt** pntAP) {
  BDG_TRACE(BDG_ID_NSkvnCrePfd11, "NSkvnCrePfd11");
  const bool snap = bdg_trc.snapping();
  const double D = cal->dist;
  const double t = cal->tol;
  *numPntP = 0;
  *pntAP = nullptr;
  int nrmflg = kvnPfDstXY(S, E) < D ? 1 : 0;
  double L = 0.0;
  for (int i = 0; i + 1 < next->numPnt; ++i) L += kvnPfDst(kvnPfC(next, i), kvnPfC(next, i + 1));
  const double movedist = mvdist <= 0.2 * L ? mvdist : 0.2 * L;
  double P1[3];
  int f = 0;
  NSkvnCrePfd12(next, E, eSeg, movedist, D, P1, &f);
  if (snap) BdgSnpLinF("Pfd11\tnpath-ALL=%f movedist=%f mvdist=%f", L, movedist, mvdist);
  if (nrmflg == 0) {
    const double nrmtolz = std::fmin(50.0 * D, NSkvnxPthPch + t);
    NSplbfPlyLPnt two[2]{};
    kvnPfCpy(S, two[0].cpntA);
    kvnPfCpy(P1, two[1].cpntA);
    const int st = NSprjPlyLPnt2(tar, cal, 0, 2, two);
    if (st == 0 && two[0].cpntA[2] - S[2] > nrmtolz) nrmflg = 1;
    if (two[1].cpntA[2] - P1[2] > nrmtolz) nrmflg = 1;
    if (snap) BdgSnpLinF("Pfd11::NSprjLPnt2  nrmtolz=%f", nrmtolz);
  }
  int num = 0;
  NSplbfPlyLPnt* crv = nullptr;
  const int ret = NSkvnCrePfd18(cur, next, S, 0, P1, f, lpitch, &num, &crv);
  if (ret < 0) return BdgFail(-3);
  if (ret == 2) return 2;
  auto* out = static_cast<NSplbfPlyLPnt*>(
      BmCAllocAry(BDG_ID_NSkvnCrePfd11, num, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) {
    BmFreeArea(crv);
    return BdgFail(-5);
  }
  for (int j = 0; j < num; ++j) kvnPfCpy(crv[j].cpntA, out[j].cpntA);
  kvnPfCpy(S, out[0].cpntA);
  kvnPfCpy(P1, out[num - 1].cpntA);
  for (int j = 1; j + 1 < num; ++j) {
    double Q[3];
    int k = 0;
    kvnPfCpy(out[j].cpntA, Q);
    NSkvnCrePfd19(cur, 2, out[j].cpntA, Q, &k, D);
    bool on = kvnPfDstXY(out[j].cpntA, Q) < D;
    if (!on) {
      kvnPfCpy(out[j].cpntA, Q);
      NSkvnCrePfd19(next, 2, out[j].cpntA, Q, &k, D);
      on = kvnPfDstXY(out[j].cpntA, Q) < D;
    }
    out[j].zchgflg = on ? 2 : 0;
  }
  BmFreeArea(crv);
  if (NSkvnSrtCLPnt(next, P1, f, 1.0e-14) != 0) {
    BmFreeArea(out);
    return BdgFail(-6);
  }
  if (snap) BdgSnpLinF("Pfd11:: numply=%d", num);
  *numPntP = num;
  *pntAP = out;
  return nrmflg;
}
