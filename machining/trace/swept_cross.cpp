// Exact crossings of a straight segment with a ball and with a finite
// cylinder with flat ends: how the segment meets the solid, and up to two
// points on its surface in order along the segment. A band of +-tol about
// the surface counts as the surface.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"

namespace {

using V3 = double[3];

constexpr double kTiny = 1.0e-14;

// r = p + s * u
void along(const double* p, double s, const double* u, double* r) {
  for (int k = 0; k < 3; ++k) r[k] = p[k] + s * u[k];
}
// Unit vector of v; the zero vector for a vector shorter than 1e-14.
double unitOrZero(const double* v, double* u) {
  const double l = zqLen3(v);
  for (int k = 0; k < 3; ++k) u[k] = l < kTiny ? 0.0 : v[k] / l;
  return l < kTiny ? 0.0 : l;
}
double clamp1(double c) { return c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c); }
// |a - b|, 0 below 1e-14.
double distOrZero(const double* a, const double* b) {
  const double l = zqDist3(a, b);
  return l < kTiny ? 0.0 : l;
}

constexpr int kIn = 1, kOn = 2, kOut = 3;

// The answer being built: status, points and their parameters.
struct Answer {
  int status = -1;
  int num = 0;
  double pnt[2][3] = {};
  double par[2] = {};
};
void ansClear(Answer* a, int st) {
  a->status = st;
  a->num = 0;
}
void ansAdd(Answer* a, const double* p, double t) {
  if (a->num >= 2) return;
  for (int k = 0; k < 3; ++k) a->pnt[a->num][k] = p[k];
  a->par[a->num++] = t;
}

// Writes the answer to the caller's outputs.
void put(const Answer& a, int* num, double (*pts)[3], double* pars) {
  *num = a.num;
  for (int i = 0; i < a.num; ++i) {
    for (int k = 0; k < 3; ++k) pts[i][k] = a.pnt[i][k];
    pars[i] = a.par[i];
  }
}

// Axial frame of a cylinder.
struct Cyl {
  const double* A;
  const double* B;
  double R, L;
  V3 w;
  double tol;
};
// cos, axial coordinate and radial distance of p about the axis start.
void cylFrame(const Cyl& c, const double* p, double* cs, double* a, double* r) {
  V3 v, uv;
  zqvt01(3, p, c.A, v);
  const double lv = unitOrZero(v, uv);
  *cs = clamp1(zqDot3(uv, c.w));
  *a = *cs * lv;
  *r = lv * std::sqrt(1.0 - *cs * *cs);
}
// Position class of a point of axial coordinate a and radial distance r.
int cylClass(const Cyl& c, double a, double r) {
  const double tol = c.tol, L = c.L, R = c.R;
  if (tol < a && a < L - tol) {
    if (r < R - tol) return kIn;
    return r <= R + tol ? kOn : kOut;
  }
  if (std::fabs(a) <= tol || std::fabs(a - L) <= tol) return r <= R + tol ? kOn : kOut;
  return kOut;
}

// 0 when n is 0; for n = 1, 1 when X lies within d of P (a crossing that
// repeats an end already in the answer), else 0; -1 for any other n.
int kvnXCLSub00(const double* X, int n, const double* P, double d) {
  if (n == 0) return 0;
  if (n != 1) return -1;
  V3 v;
  zqvt01(3, X, P, v);
  return zqDot3(v, v) <= d * d ? 1 : 0;
}

}  // namespace

int NSkvnXptSphln(const double* sphCptS, double sphRad, const double* linSptS,
                  const double* linEptS, double tol, int* numP, double (*ptsA)[3], double* parA) {
  BDG_TRACE(78048, "NSkvnXptSphln");
  const bool snap = bdg_trc.snapping();
  if (numP != nullptr) *numP = 0;
  if (sphCptS == nullptr || linSptS == nullptr || linEptS == nullptr || numP == nullptr ||
      ptsA == nullptr || parA == nullptr) {
    return -1;
  }
  if (snap) {
    BdgSnpLinF("sphCptS %lf %lf %lf", sphCptS[0], sphCptS[1], sphCptS[2]);
    BdgSnpLinF("linSptS %lf %lf %lf", linSptS[0], linSptS[1], linSptS[2]);
    BdgSnpLinF("linEptS %lf %lf %lf", linEptS[0], linEptS[1], linEptS[2]);
    BdgSnpLinF("sphRad  %lf   tol %lf", sphRad, tol);
  }
  const double* S = linSptS;
  const double* E = linEptS;
  const double* C = sphCptS;
  const double R = sphRad;
  V3 d, u;
  zqvt01(3, E, S, d);
  const double l = unitOrZero(d, u);
  Answer ans;
  auto done = [&](const Answer& a) {
    put(a, numP, ptsA, parA);
    int st = a.status;
    if (a.num == 1 && (a.par[0] < 0.0 || a.par[0] > 1.0)) st = -1;
    if (a.num == 2 && !(0.0 <= a.par[0] && a.par[0] < a.par[1] && a.par[1] <= 1.0)) st = -1;
    if (snap) BdgSnpLinF("status = %d", st);
    return st;
  };
  if (l < tol || R < tol || tol < 1.0e-6) {
    if (snap) BdgSnpLinF("status = %d", -1);
    return -1;
  }
  const double dS = distOrZero(C, S);
  const double dE = distOrZero(C, E);
  auto cls = [&](double dd) { return dd > R + tol ? kOut : (dd < R - tol ? kIn : kOn); };
  const int sp = cls(dS), ep = cls(dE);
  if (sp == kOn && ep == kIn) return ansAdd(&ans, S, 0.0), ans.status = 4, done(ans);
  if (sp == kOn && ep == kOn)
    return ansAdd(&ans, S, 0.0), ansAdd(&ans, E, 1.0), ans.status = 4, done(ans);
  if (sp == kIn && ep == kIn) return ans.status = 1, done(ans);
  if (sp == kIn && ep == kOn) return ansAdd(&ans, E, 1.0), ans.status = 4, done(ans);

  V3 cs, ucs;
  zqvt01(3, C, S, cs);
  unitOrZero(cs, ucs);
  const double c = clamp1(zqDot3(u, ucs));
  const double h = dS * std::sqrt(1.0 - c * c);
  V3 F;
  along(S, dS * c, u, F);
  V3 fs;
  zqvt01(3, F, S, fs);
  const double lf = distOrZero(F, S);
  if (h > R + tol) return ans.status = 0, done(ans);
  if (h >= R) {
    if (sp == kOn) return ansAdd(&ans, S, 0.0), ans.status = 3, done(ans);
    if (ep == kOn) return ansAdd(&ans, E, 1.0), ans.status = 3, done(ans);
    if (zqDot3(fs, u) > 0.0 && lf < l) return ansAdd(&ans, F, lf / l), ans.status = 3, done(ans);
    return ans.status = 0, done(ans);
  }
  const double U = std::sqrt(R * R - h * h);
  V3 X1, X2;
  along(F, -U, u, X1);
  along(F, U, u, X2);
  const double l1 = distOrZero(X1, S), l2 = distOrZero(X2, S);
  if (sp == kIn) return ansAdd(&ans, X2, l2 / l), ans.status = 2, done(ans);
  if (sp == kOn && ep == kOut) {
    V3 x2s;
    zqvt01(3, X2, S, x2s);
    if (l2 > tol && zqDot3(x2s, u) > 0.0) {
      ansAdd(&ans, S, 0.0), ansAdd(&ans, X2, l2 / l), ans.status = 2;
    } else {
      ansAdd(&ans, S, 0.0), ans.status = 3;
    }
    return done(ans);
  }
  if (sp == kOut && ep == kIn) return ansAdd(&ans, X1, l1 / l), ans.status = 2, done(ans);
  if (sp == kOut && ep == kOn) {
    if (l - l1 > tol) {
      ansAdd(&ans, X1, l1 / l), ansAdd(&ans, E, 1.0), ans.status = 2;
    } else {
      ansAdd(&ans, E, 1.0), ans.status = 3;
    }
    return done(ans);
  }
  if (sp == kOut && ep == kOut) {
    V3 fe, ufs, ufe;
    zqvt01(3, F, E, fe);
    unitOrZero(fs, ufs);
    unitOrZero(fe, ufe);
    if (!(zqDot3(ufs, u) > 0.0 && zqDot3(ufe, u) < 0.0)) return ans.status = 0, done(ans);
    if (distOrZero(X1, X2) > tol) {
      ansAdd(&ans, X1, l1 / l), ansAdd(&ans, X2, l2 / l), ans.status = 2;
    } else {
      ansAdd(&ans, X1, l1 / l), ans.status = 3;
    }
    return done(ans);
  }
  return ans.status = -1, done(ans);
}

namespace {

// The answer of the regime where the segment runs parallel to the axis, in
// axial coordinates that grow along the segment (as < ae up to rounding).
// Points are given by their signed distance from S along the segment.
void cylParallel(double dd, double as, double ae, double L, double R, double tol, double l,
                 Answer* a, const double* S, const double* u) {
  auto at = [&](double s) {
    V3 p;
    along(S, s, u, p);
    ansAdd(a, p, s / l);
  };
  auto St = [&] { at(0.0); };
  auto Ed = [&] { at(l); };
  // Entry through the first disc met and exit through the second.
  auto entry = [&] { at(-as); };
  auto exitE = [&] { at(l - (ae - L)); };
  ansClear(a, 0);
  if (dd > R + tol) return;
  if (dd < R - tol) {
    if (as > L + tol) return;
    if (as > L - tol) return St(), void(a->status = 3);
    if (as > tol) {
      if (ae > L + tol) return exitE(), void(a->status = 2);
      if (ae > L - tol) return Ed(), void(a->status = 4);
      a->status = 1;
      return;
    }
    if (as >= -tol) {
      if (ae > L + tol) return St(), exitE(), void(a->status = 2);
      if (ae > L - tol) return St(), Ed(), void(a->status = 4);
      return St(), void(a->status = 4);
    }
    if (ae > L + tol) return entry(), exitE(), void(a->status = 2);
    if (ae >= L - tol) return entry(), Ed(), void(a->status = 2);
    if (ae > tol) return entry(), void(a->status = 2);
    if (ae >= -tol) return Ed(), void(a->status = 3);
    return;
  }
  // On the side surface.
  if (as > L + tol) return;
  if (as >= -tol) {
    if (as >= L - tol) return St(), void(a->status = 3);
    if (ae > L + tol) return St(), at(L - as), void(a->status = 2);
    return St(), Ed(), void(a->status = 2);
  }
  if (ae > L + tol) return entry(), at(-as + L), void(a->status = 2);
  if (ae > tol) return entry(), Ed(), void(a->status = 2);
  if (ae >= -tol) return Ed(), void(a->status = 3);
}

// The point where the segment leaves or enters the solid between parameters
// t0 (on the inside) and t1 (outside), by bisection; used only when rounding
// leaves no crossing of the oblique regime between an end inside and an end
// outside.
void cylBisect(const Cyl& cy, const double* S, const double* u, double l, bool sIn, Answer* a) {
  double lo = 0.0, hi = l;  // lo on the side of S
  for (int it = 0; it < 200 && hi - lo > 1.0e-15 * (1.0 + l); ++it) {
    const double m = 0.5 * (lo + hi);
    V3 p;
    along(S, m, u, p);
    double cs, ax, r;
    cylFrame(cy, p, &cs, &ax, &r);
    const bool in = ax >= 0.0 && ax <= cy.L && r <= cy.R;
    if (in == sIn) {
      lo = m;
    } else {
      hi = m;
    }
  }
  V3 p;
  along(S, 0.5 * (lo + hi), u, p);
  ansAdd(a, p, 0.5 * (lo + hi) / l);
}

// The segment S-E seen from a cylinder: what the cases of NSkvnXptCylln share.
struct CylSeg {
  const Cyl* cy = nullptr;
  const double* S = nullptr;
  const double* E = nullptr;
  V3 u = {};
  double l = 0.0;
  double c = 0.0;  // cos of the angle between the segment and the axis
  double cosS = 0.0, as = 0.0, rS = 0.0;  // frame of S
  double cosE = 0.0, ae = 0.0, rE = 0.0;  // frame of E
  double lsb = 0.0, prodes = 0.0, prodee = 0.0;  // S and E seen from the end disc
  int sp = 0, ep = 0;                     // classes of S and E
  V3 n = {};   // unit normal of the segment and the axis
  V3 sa = {};  // S - A
  int nEarly = 0;  // ends already in the answer and the first of them
  V3 early = {};
};

// A segment across the axis: its crossings with the side surface lie at
// +-k about the foot F of the axis start.
void cylAcross(const CylSeg& g, Answer* a) {
  Answer& ans = *a;
  const Cyl& cy = *g.cy;
  const double *S = g.S, *E = g.E, *u = g.u;
  const double l = g.l, L = cy.L, R = cy.R, tol = cy.tol, as = g.as;
  const int sp = g.sp, ep = g.ep;
  V3 as_;
  zqvt01(3, cy.A, S, as_);
  const double t0 = zqDot3(as_, u);
  V3 F;
  along(S, t0, u, F);
  const double h = std::fabs(zqDot3(g.sa, g.n));
  const double k = std::sqrt(std::fabs(R * R - h * h));
  V3 Xm, Xp;
  along(F, -k, u, Xm);
  along(F, k, u, Xp);
  auto addX = [&](const double* X) { ansAdd(&ans, X, distOrZero(X, S) / l); };
  auto bothOut = [&] {
    ansClear(&ans, 0);
    if (h > R + tol) return;
    if (h >= R - tol) {
      V3 fs, ufs;
      zqvt01(3, F, S, fs);
      unitOrZero(fs, ufs);
      if (zqDot3(ufs, u) > 0.0 && distOrZero(F, S) < l) addX(F), ans.status = 3;
      return;
    }
    V3 xs, uxs;
    zqvt01(3, Xm, S, xs);
    unitOrZero(xs, uxs);
    if (zqDot3(uxs, u) > 0.0 && distOrZero(Xm, S) < l) addX(Xm), addX(Xp), ans.status = 2;
  };
  if (as < -tol || as > L + tol) {
    ansClear(&ans, 0);
  } else if (tol < as && as < L - tol) {
    if (sp == kIn && ep == kOut) {
      ansClear(&ans, 2), addX(Xp);
    } else if (sp == kOn && ep == kOut) {
      ansClear(&ans, t0 < tol / 2 ? 3 : 2), ansAdd(&ans, S, 0.0);
      if (ans.status == 2) addX(Xp);
    } else if (sp == kOut && ep == kIn) {
      ansClear(&ans, 2), addX(Xm);
    } else if (sp == kOut && ep == kOn) {
      ansClear(&ans, t0 > l - tol / 2 ? 3 : 2);
      if (ans.status == 2) addX(Xm);
      ansAdd(&ans, E, 1.0);
    } else if (sp == kOut && ep == kOut) {
      bothOut();
    }
  } else {
    auto disc = [&](double r) { return r < R - tol ? kIn : (r <= R + tol ? kOn : kOut); };
    const int ds = disc(g.rS), de = disc(g.rE);
    if (ds == kIn && de == kOut) {
      ansClear(&ans, 2), ansAdd(&ans, S, 0.0), addX(Xp);
    } else if (ds == kOn && de == kOut) {
      ansClear(&ans, t0 < tol / 2 ? 3 : 2), ansAdd(&ans, S, 0.0);
      if (ans.status == 2) addX(Xp);
    } else if (ds == kOut && de == kIn) {
      ansClear(&ans, 2), addX(Xm), ansAdd(&ans, E, 1.0);
    } else if (ds == kOut && de == kOn) {
      ansClear(&ans, t0 > l - tol / 2 ? 3 : 2);
      if (ans.status == 2) addX(Xm);
      ansAdd(&ans, E, 1.0);
    } else if (ds == kOut && de == kOut) {
      bothOut();
    }
  }
}

// A crossing of an oblique segment with the cylinder's surface.
struct CylCand {
  double pnt[3];
  double par;
};

// The crossings of an oblique segment strictly inside it, dn off the axis:
// with the side surface, the start disc and the end disc, leaving out those
// that repeat an end already in the answer. Their number.
int cylObliqueCands(const CylSeg& g, double dn, CylCand cand[4]) {
  const Cyl& cy = *g.cy;
  const double *S = g.S, *u = g.u, *n = g.n, *A = cy.A, *w = cy.w;
  const double l = g.l, L = cy.L, R = cy.R, tol = cy.tol, c = g.c;
  int nc = 0;
  auto take = [&](const double* X, double t) {
    if (kvnXCLSub00(X, g.nEarly, g.early, tol) != 0) return;
    for (int k = 0; k < 3; ++k) cand[nc].pnt[k] = X[k];
    cand[nc++].par = t;
  };
  {
    const double th = std::acos(c);
    const double sn = std::sin(th);
    V3 Q;
    along(S, -dn, n, Q);
    // Q + s u meets A + t w: t from the nearest points of the two lines.
    V3 qa;
    zqvt01(3, Q, A, qa);
    const double dd = zqDot3(u, qa), ff = zqDot3(w, qa);
    const double tg = (ff - c * dd) / (1.0 - c * c);
    V3 G;
    along(A, tg, w, G);
    const double k = std::sqrt(std::fabs(R * R - dn * dn));
    for (int sgn = -1; sgn <= 1; sgn += 2) {
      V3 X;
      for (int m = 0; m < 3; ++m) X[m] = G[m] + dn * n[m] + sgn * (k / sn) * u[m];
      const double ax = tg + sgn * k * c / sn;
      V3 xs;
      zqvt01(3, X, S, xs);
      const double s = zqDot3(xs, u);
      if (ax >= -tol && ax <= L + tol && tol < s && s < l - tol) take(X, distOrZero(X, S) / l);
    }
  }
  if (g.cosS * g.cosE <= 0.0) {
    const double s = std::fabs(g.as) / std::fabs(c);
    V3 X;
    along(S, s, u, X);
    if (distOrZero(X, A) <= R) take(X, s / l);
  }
  if (g.prodes * g.prodee <= 0.0) {
    const double s = std::fabs(g.prodes) * g.lsb / std::fabs(c);
    V3 X;
    along(S, s, u, X);
    if (distOrZero(X, cy.B) < R) take(X, s / l);
  }
  return nc;
}

// A segment oblique to the axis: the answer from the classes of its ends
// and its crossings.
void cylOblique(const CylSeg& g, Answer* a) {
  Answer& ans = *a;
  const double *S = g.S, *E = g.E;
  const int sp = g.sp, ep = g.ep;
  const double dn = zqDot3(g.sa, g.n);
  if (std::fabs(dn) > g.cy->R) {
    ansClear(&ans, 0);
    if (sp == kOn) {
      ansAdd(&ans, S, 0.0), ans.status = 3;
    } else if (ep == kOn) {
      ansAdd(&ans, E, 1.0), ans.status = 3;
    }
    return;
  }
  CylCand cand[4];
  const int nc = cylObliqueCands(g, dn, cand);
  int lo = -1, hi = -1;
  for (int i = 0; i < nc; ++i) {
    if (lo < 0 || cand[i].par < cand[lo].par) lo = i;
    if (hi < 0 || cand[i].par > cand[hi].par) hi = i;
  }
  if ((sp == kIn && ep == kOut) || (sp == kOut && ep == kIn)) {
    ansClear(&ans, 2);
    if (nc > 0) {
      ansAdd(&ans, cand[0].pnt, cand[0].par);
    } else {
      cylBisect(*g.cy, S, g.u, g.l, sp == kIn, &ans);
    }
  } else if (sp == kOut && ep == kOn) {
    ansClear(&ans, nc > 0 ? 2 : 3), ansAdd(&ans, E, 1.0);
    if (nc > 0) ansAdd(&ans, cand[lo].pnt, cand[lo].par);
  } else if (sp == kOn && ep == kOut) {
    ansClear(&ans, nc > 0 ? 2 : 3), ansAdd(&ans, S, 0.0);
    if (nc > 0) ansAdd(&ans, cand[hi].pnt, cand[hi].par);
  } else {
    ansClear(&ans, nc == 0 ? 0 : (nc == 1 ? 3 : 2));
    if (nc >= 1) ansAdd(&ans, cand[lo].pnt, cand[lo].par);
    if (nc >= 2) ansAdd(&ans, cand[hi].pnt, cand[hi].par);
  }
}

// The answers the classes of the two ends settle: both inside, one inside
// and one on the surface, both on it (inside between them or not). False
// when the ends leave it open.
bool cylByEnds(const CylSeg& g, Answer* a) {
  Answer& ans = *a;
  const double *S = g.S, *E = g.E;
  const int sp = g.sp, ep = g.ep;
  if (sp == kIn && ep == kIn) return ans.status = 1, true;
  if (sp == kIn && ep == kOn) return ansAdd(&ans, E, 1.0), ans.status = 4, true;
  if (sp == kOn && ep == kIn) return ansAdd(&ans, S, 0.0), ans.status = 4, true;
  if (sp == kOn && ep == kOn) {
    ansAdd(&ans, S, 0.0), ansAdd(&ans, E, 1.0);
    V3 mid;
    for (int k = 0; k < 3; ++k) mid[k] = 0.5 * (S[k] + E[k]);
    double cm, am, rm;
    cylFrame(*g.cy, mid, &cm, &am, &rm);
    const double tol = g.cy->tol;
    ans.status = (rm < g.cy->R - tol && tol < am && am < g.cy->L) ? 4 : 2;
    return true;
  }
  return false;
}

// A segment parallel to the axis: the rules of cylParallel from the disc
// the segment leaves behind, at the segment's distance dd from the axis.
void cylAlong(const CylSeg& g, Answer* a) {
  const Cyl& cy = *g.cy;
  const double *S = g.S, *u = g.u;
  const double c = g.c, as = g.as, ae = g.ae, L = cy.L, R = cy.R, tol = cy.tol, l = g.l;
  double dd = g.rS;
  if (std::fabs(g.cosS) > 0.99) {
    V3 q, qa;
    along(S, c > 0.0 ? -as : as, u, q);
    zqvt01(3, cy.A, q, qa);
    dd = zqLen3(qa);
  }
  if (c > 0.0) {
    cylParallel(dd, as, ae, L, R, tol, l, a, S, u);
  } else {
    // Measured from the end disc the axial coordinate grows along the
    // segment: the same rules with the two discs exchanged.
    cylParallel(dd, L - as, L - ae, L, R, tol, l, a, S, u);
  }
}

}  // namespace

int NSkvnXptCylln(const double* cylSptS, const double* cylEptS, double cylRad,
                  const double* linSptS, const double* linEptS, double tol, int* numcrs,
                  double (*crsptSA)[3], double* crspar) {
  if (numcrs != nullptr) *numcrs = 0;
  if (cylSptS == nullptr || cylEptS == nullptr || linSptS == nullptr || linEptS == nullptr ||
      numcrs == nullptr || crsptSA == nullptr || crspar == nullptr) {
    return -1;
  }
  const double* S = linSptS;
  const double* E = linEptS;
  Cyl cy{cylSptS, cylEptS, cylRad, 0.0, {}, tol};
  V3 ab;
  zqvt01(3, cylEptS, cylSptS, ab);
  cy.L = unitOrZero(ab, cy.w);
  CylSeg g;
  g.cy = &cy;
  g.S = S;
  g.E = E;
  V3 d;
  zqvt01(3, E, S, d);
  g.l = unitOrZero(d, g.u);
  const double* u = g.u;
  const double l = g.l;
  const double L = cy.L, R = cylRad;
  if (L < tol || l < tol || R < tol || tol < 1.0e-6) return -1;
  const double* A = cylSptS;
  const double* B = cylEptS;
  const double* w = cy.w;

  const double c = g.c = clamp1(zqDot3(u, w));
  cylFrame(cy, S, &g.cosS, &g.as, &g.rS);
  cylFrame(cy, E, &g.cosE, &g.ae, &g.rE);
  V3 sb, usb, eb, ueb;
  zqvt01(3, S, B, sb);
  g.lsb = unitOrZero(sb, usb);
  g.prodes = zqDot3(usb, w);
  zqvt01(3, E, B, eb);
  unitOrZero(eb, ueb);
  g.prodee = zqDot3(ueb, w);
  const int sp = g.sp = cylClass(cy, g.as, g.rS), ep = g.ep = cylClass(cy, g.ae, g.rE);

  Answer ans;
  auto finish = [&]() {
    if (ans.num == 2 && ans.par[0] > ans.par[1]) {
      Answer b = ans;
      b.num = 0;
      ansAdd(&b, ans.pnt[1], ans.par[1]);
      ansAdd(&b, ans.pnt[0], ans.par[0]);
      ans = b;
    }
    put(ans, numcrs, crsptSA, crspar);
    if (ans.num == 1 && (ans.par[0] < 0.0 || ans.par[0] > 1.0)) return -1;
    return ans.status;
  };

  if (cylByEnds(g, &ans)) return finish();
  ans.status = 2;
  if (sp == kOn) ansAdd(&ans, S, 0.0);
  if (ep == kOn) ansAdd(&ans, E, 1.0);
  g.nEarly = ans.num;
  if (g.nEarly == 1) {
    for (int k = 0; k < 3; ++k) g.early[k] = ans.pnt[0][k];
  }

  if (std::fabs(c) > 0.99999999) {  // parallel to the axis
    cylAlong(g, &ans);
    return finish();
  }

  V3 uxw = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  unitOrZero(uxw, g.n);
  zqvt01(3, S, A, g.sa);
  if (std::fabs(c) < 1.0e-8) {  // across the axis
    cylAcross(g, &ans);
  } else {
    cylOblique(g, &ans);
  }
  return finish();
}
