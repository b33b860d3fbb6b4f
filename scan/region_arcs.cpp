// Arc pieces around vertices: the tool centre rolls over a vertex on the
// circle where the plane cuts the sphere of centres touching the vertex.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "kernel/base/zgeom.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

std::int32_t NSscnxNegPass = 0;
std::int32_t NSscnxNegSrfId = 0;

namespace {

void cross3(const double* a, const double* b, double* r) {
  r[0] = a[1] * b[2] - a[2] * b[1];
  r[1] = a[2] * b[0] - a[0] * b[2];
  r[2] = a[0] * b[1] - a[1] * b[0];
}
// a - b into r, its length returned.
double diff3(const double* a, const double* b, double* r) {
  for (int k = 0; k < 3; ++k) r[k] = a[k] - b[k];
  return zqLen3(r);
}
void scale3(double* v, double s) {
  for (int k = 0; k < 3; ++k) v[k] *= s;
}

int fail(int sts) {
  std::printf("### NSscnCreTmpAc ERROR : status = %d\n", sts);
  return BdgFail(sts);
}

// A fresh arc piece of n points, each a copy of the vertex's first point
// with its 2D fields cleared. 0 or the allocation's status.
int newPiece(const NSscnfTmpPlyL* vtx, int n, NSscnfTmpPlyL** arcP) {
  NSscnfTmpPlyL* arc = nullptr;
  int sts = NSscnMmNTPlyL(1, &arc);
  if (sts != 0) return sts;
  *arc = *vtx;
  NSplbfPlyLPnt* p = nullptr;
  sts = NSscnMemPLPnt(n, &p);
  if (sts != 0) {
    BmFreeArea(arc);
    return sts;
  }
  for (int i = 0; i < n; ++i) {
    p[i] = vtx->PNTP[0];
    p[i].xyA[0] = p[i].xyA[1] = 0.0;
    p[i].d1flg = p[i].d2flg = 0;
  }
  arc->NPNT = n;
  arc->PNTP = p;
  *arcP = arc;
  return 0;
}

void freePiece(NSscnfTmpPlyL* arc) {
  BmFreeArea(arc->PNTP);
  BmFreeArea(arc);
}

// Turns q about the axis through c along ax by ang. false when the
// transform cannot be made.
bool turnAbout(const double* c, const double* ax, double ang, double* q) {
  double m[16], mi[16], out[3];
  if (zfmx01(3, c, ax, ang, m, mi) != 0 || zfpt00(3, 1, 3, q, m, out) != 0) return false;
  std::memcpy(q, out, sizeof out);
  return true;
}

// The ellipse through the reference point (distance a from c along A) and
// the other point O (distance dO): the semi-axis b across A and, for arcs
// short of a right angle, the parametric angle of O.
void ellAcPrm(const double* c, const double* refP, double a, const double* A, const double* O, double dO,
              const double tolA[2], double* b, double* angle) {
  double p[3], o[3];
  std::memcpy(p, refP, sizeof p);
  std::memcpy(o, O, sizeof o);
  const double X[3] = {1, 0, 0}, Z[3] = {0, 0, 1};
  *b = dO;
  const double ax = zqDot3(A, X);
  if (std::fabs(ax) < 1.0 - tolA[1]) {
    double axis[3];
    cross3(A, X, axis);
    const double acl = ax < -1.0 ? -1.0 : ax > 1.0 ? 1.0 : ax;
    if (!turnAbout(c, axis, std::acos(acl), p) || !turnAbout(c, axis, std::acos(acl), o)) return;
  }
  double oo[3] = {0.0, o[1] - c[1], o[2] - c[2]};
  const double lo = zqLen3(oo);
  if (lo > 0.0) {
    scale3(oo, 1.0 / lo);
    const double oz = zqDot3(oo, Z);
    if (std::fabs(oz) < 1.0 - tolA[1]) {
      double oxz[3];
      cross3(oo, Z, oxz);
      const double sgn = oxz[0] < 0.0 ? -1.0 : 1.0;
      if (!turnAbout(c, X, sgn * std::acos(oz < -1.0 ? -1.0 : oz > 1.0 ? 1.0 : oz), o)) return;
    }
  }
  if (*angle < kZPi / 2 - tolA[1]) {
    const double dx = o[0] - c[0], dz = o[2] - c[2];
    *b = std::fabs(a - dx) < tolA[0] ? std::fabs(a - dO) : std::fabs(dz * a / std::sqrt(std::fabs(a * a - dx * dx)));
    const double q = std::fabs(dx) / a;
    *angle = std::acos(q > 1.0 ? 1.0 : q);
  }
}

}  // namespace

int NSscnCreTmpAc(int conDir, int tmpAxs, const NSscnfTmpPlyL* vtx, int eFlg, const double sPntA[3],
                  const double ePntA[3], const double cPntA[3], const double tolA[2], double tol,
                  NSscnfTmpPlyL** arcP) {
  BDG_TRACE(BDG_ID_NSscnCreTmpAc, "NSscnCreTmpAc");
  if ((conDir != 1 && conDir != -1) || tmpAxs < 1 || tmpAxs > 4 || vtx == nullptr || vtx->NPNT < 1 ||
      vtx->PNTP == nullptr || tol < 1e-14 || arcP == nullptr || eFlg < 0 || eFlg > 4)
    return fail(-3);
  *arcP = nullptr;
  const NScmnfRgnInf* inf = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->rgnInfSP : nullptr;
  const bool K = inf != nullptr && inf->ofsFlg == 1;
  double r1 = vtx->RAD, r2 = -1.0, r3 = -1.0;
  if (K) {
    if (vtx->RAD2 < -1e-8 || vtx->RAD <= vtx->RAD2) {
      r1 = vtx->RAD;
      r2 = vtx->RAD2;
    } else {
      r1 = vtx->RAD2;
      r2 = vtx->RAD;
    }
    r3 = vtx->RAD3;
  }
  if (r1 < tolA[0] && (eFlg == 2 || (r2 < tolA[0] && r3 < tolA[0]))) return 1;
  const double D[3] = {tmpAxs == 1 ? 1.0 : tmpAxs == 2 ? -1.0 : 0.0,
                       tmpAxs == 3 ? 1.0 : tmpAxs == 4 ? -1.0 : 0.0, 0.0};
  const double* c = cPntA;
  double t[3] = {0, 0, 0};
  if (eFlg == 0 || eFlg == 1 || eFlg == 3) {
    const double l = diff3(ePntA, sPntA, t);
    if (l < tolA[0]) return 1;
    scale3(t, 1.0 / l);
  }
  // Direction of a dead-end arc, and with constraint data its plane.
  double arcdir = 1.0;
  double n[3] = {-D[1], D[0], 0.0};
  const bool ownPlane = K && eFlg == 1;
  if (eFlg == 1) {
    const bool down = (conDir == 1 && t[2] < -0.99999999) || (conDir == -1 && t[2] > 0.99999999);
    if (K) {
      double r[3];
      const double lr = diff3(sPntA, c, r);
      if (lr > 0.0) scale3(r, 1.0 / lr);
      if (std::fabs(r[2]) < 1e-8) {
        if (down) return 2;
        if (std::fabs(t[2]) < 1e-8) return 1;
      }
      if (r[2] < -1e-8 && ((t[2] < 0 && conDir == 1) || (t[2] > 0 && conDir == -1))) arcdir = -1.0;
      cross3(r, t, n);
      const double ln = zqLen3(n);
      if (ln < tolA[0]) return 1;
      scale3(n, 1.0 / ln);
    } else if (std::fabs(t[2]) > 0.99999999 && ((t[2] < 0 && conDir == 1) || (t[2] > 0 && conDir == -1))) {
      return 2;
    }
  }
  // End points.
  double s[3], e[3], s2[3] = {0, 0, 0}, e2[3] = {0, 0, 0};
  auto along = [&](double k, double* out) {
    for (int i = 0; i < 3; ++i) out[i] = c[i] + k * D[i];
  };
  const double rSecond = r3 > 1e-8 ? r3 : r2;
  const bool hasSecond = r3 > 1e-8 || r2 > 1e-8;
  if (eFlg == 1 && conDir == 1) {
    std::memcpy(s, sPntA, sizeof s);
    along(arcdir * r1, e);
    if (hasSecond) along(arcdir * rSecond, e2);
  } else if (eFlg == 1) {
    std::memcpy(e, sPntA, sizeof e);
    along(-arcdir * r1, s);
    if (hasSecond) along(-arcdir * rSecond, s2);
  } else if (eFlg == 2) {
    along(-r1, s);
    along(r1, e);
  } else {
    std::memcpy(s, sPntA, sizeof s);
    std::memcpy(e, ePntA, sizeof e);
  }
  double u[3], v[3];
  double ds = diff3(s, c, u), de = diff3(e, c, v);
  if (ds > 0.0) scale3(u, 1.0 / ds);
  if (de > 0.0) scale3(v, 1.0 / de);
  // With constraint data an end at the centre moves towards the second
  // radius: pt = c + k w, w towards the second point, k the other end's
  // projection on w.
  auto toSecond = [&](double* pt, const double* second, const double* oth, double dOth, double* unit,
                      double& dist) {
    double w[3];
    const double lw = diff3(second, c, w);
    if (lw <= 0.0) return;
    scale3(w, 1.0 / lw);
    const double k = zqDot3(w, oth) * dOth;
    if (k <= -1e-8) return;
    for (int i = 0; i < 3; ++i) pt[i] = c[i] + k * w[i];
    dist = diff3(pt, c, unit);
    if (dist > 0.0) scale3(unit, 1.0 / dist);
  };
  if (K && eFlg == 1 && hasSecond) {
    if (conDir == -1 && ds < tolA[0]) {
      toSecond(s, s2, v, de, u, ds);
    } else if (conDir == 1 && de < tolA[0]) {
      toSecond(e, e2, u, ds, v, de);
    }
  }
  // Straight joint: the piece runs from s to e.
  auto straight = [&]() -> int {
    NSscnfTmpPlyL* arc = nullptr;
    const int sts = newPiece(vtx, 2, &arc);
    if (sts != 0) return fail(-1);
    std::memcpy(arc->PNTP[0].cpntA, s, sizeof s);
    std::memcpy(arc->PNTP[1].cpntA, e, sizeof e);
    *arcP = arc;
    return 0;
  };
  if (ds < tolA[0] || de < tolA[0] || eFlg == 4) return straight();
  double a = zqDot3(u, v);
  a = a < -1.0 ? -1.0 : a > 1.0 ? 1.0 : a;
  if (1.0 - a < 1e-14) return straight();
  double angle = std::acos(a);
  if (ownPlane && zqVecAngle2Pi(u, v, n, &angle) != 0) angle = 0.0;
  if (angle < 1e-14 || angle * 180.0 / kZPi < tolA[1]) return straight();
  if (!ownPlane && (eFlg == 0 || eFlg == 1) && arcdir > 0.0) {
    double nu[3];
    cross3(n, u, nu);
    if (zqDot3(v, nu) < -1e-8) scale3(n, -1.0);
  }
  // Division by the chordal tolerance.
  double w = r1;
  int divn = 1;
  double diva = kZPi;
  bool divided = true;
  if (r1 >= tol + 1e-8) {
    w = r1;
  } else if (K && ((eFlg == 0 && (ds > tol + 1e-8 || de > tol + 1e-8)) ||
                   (eFlg == 3 && angle < kZPi - tolA[1]))) {
    w = ds > de ? ds : de;
  } else {
    divided = false;
  }
  auto divide = [&](double ang) {
    if (w < tol * 0.5) {
      divn = 1;
    } else {
      const double h = w - tol;
      const double step = std::asin(std::sqrt(std::fabs(w * w - h * h)) / w);
      const double q = step > 0.0 ? ang / step : 1.0;
      divn = q < 1.0 ? 1 : q > 1e6 ? 1000000 : static_cast<int>(q);
    }
    diva = ang / divn;
  };
  if (divided) divide(angle);
  // Rotation of s about the axis n through c by ang.
  auto turn = [&](double ang, double* out) -> int {
    double m[16], mi[16];
    if (zfmx01(3, c, n, ang, m, mi) != 0) return -2;
    if (zfpt00(3, 1, 3, s, m, out) != 0) return -2;
    return 0;
  };
  if (eFlg == 3 && !(inf != nullptr && (inf->cnsFlg != nullptr || inf->pinFlg != nullptr))) {
    double q[3], dq[3];
    if (turn(divn * diva, q) != 0) return fail(-2);
    diff3(q, e, dq);
    if (zqDot3(dq, dq) > 0.1 * 0.1) {
      angle = 2.0 * kZPi - angle;
      if (divided) {
        divide(angle);
      } else {
        divn = 1;
        diva = angle;
      }
    }
  }
  // With constraint surfaces or pin boundaries the arc is elliptic:
  // points c + cos(th) L A + sin(th) b B.
  const bool P = inf != nullptr && (inf->cnsFlg != nullptr || inf->pinFlg != nullptr);
  const bool Q = inf != nullptr && inf->pinFlg != nullptr;
  bool ell = P && (r2 > 1e-8 || Q);
  double A[3] = {0, 0, 0}, B[3] = {0, 0, 0}, bval = 0.0, Lref = 0.0, Loth = 0.0;
  bool refStart = true;
  int special = 0;  // 1: th = pi/2 - k diva, L = de; 2: th = pi/2 - angle + k diva, L = ds
  if (ell) {
    auto unitCross = [](const double* p1, const double* p2, double* r) {
      cross3(p1, p2, r);
      const double l = zqLen3(r);
      if (l > 0.0) scale3(r, 1.0 / l);
    };
    const double halfPi = kZPi / 2;
    if (eFlg == 2) {
      bval = r1 > 1e-8 ? r1 : r2;
      std::memcpy(A, u, sizeof A);
      B[2] = 1.0;
      Lref = ds;
      Loth = de;
    } else if (eFlg == 1 && angle <= halfPi - tolA[1]) {
      // Short dead-end arc: the end the chain comes from is the reference
      // (the start for conDir -1, the end for +1). When the other end
      // projects beyond it, the arc degenerates to a straight step.
      const bool fromStart = conDir == -1;
      double* ref = fromStart ? s : e;
      const double* oth = fromStart ? e : s;
      const double* uRef = fromStart ? u : v;
      const double dRef = fromStart ? ds : de, dOth = fromStart ? de : ds;
      double oc[3];
      diff3(oth, c, oc);
      const double k0 = zqDot3(oc, uRef);
      if (k0 > dRef) {
        ell = false;
        angle = 0.0;
        divn = 1;
        for (int i = 0; i < 3; ++i) ref[i] = c[i] + k0 * uRef[i];
      } else {
        ellAcPrm(c, ref, dRef, uRef, oth, dOth, tolA, &bval, &angle);
        std::memcpy(A, uRef, sizeof A);
        if (fromStart) {
          unitCross(n, u, B);
        } else {
          unitCross(v, n, B);
        }
        refStart = fromStart;
        Lref = dRef;
        Loth = dOth;
      }
    } else {
      const bool wide = eFlg == 1 && angle > halfPi + tolA[1];
      if (ds < de) {
        ellAcPrm(c, e, de, v, s, ds, tolA, &bval, &angle);
        refStart = false;
        Lref = de;
        Loth = ds;
        if (wide && conDir == 1) {
          unitCross(n, u, A);
          std::memcpy(B, u, sizeof B);
          special = 1;
        } else {
          std::memcpy(A, v, sizeof A);
          unitCross(v, n, B);
        }
      } else {
        ellAcPrm(c, s, ds, u, e, de, tolA, &bval, &angle);
        Lref = ds;
        Loth = de;
        if (wide && conDir == -1) {
          unitCross(v, n, A);
          std::memcpy(B, v, sizeof B);
          special = 2;
        } else {
          std::memcpy(A, u, sizeof A);
          unitCross(n, u, B);
        }
      }
    }
    if (ell) {
      diva = angle / divn;
      if (eFlg == 3 && angle >= kZPi - tolA[1] && r1 > 1e-8) bval = r1;
    }
  }
  if (K && (eFlg == 1 || eFlg == 2) && divn == 1) {
    double se[3];
    diff3(s, e, se);
    if (zqDot3(se, se) < 1e-8) return 1;
  }
  NSscnfTmpPlyL* arc = nullptr;
  const int sts = newPiece(vtx, divn + 1, &arc);
  if (sts != 0) return fail(sts);
  std::memcpy(arc->PNTP[0].cpntA, s, sizeof s);
  std::memcpy(arc->PNTP[divn].cpntA, e, sizeof e);
  for (int k = 1; k < divn && ell; ++k) {
    const double halfPi = kZPi / 2;
    double th = refStart ? k * diva : angle - k * diva;
    double L = Lref, b = bval;
    if (special == 1) {
      th = halfPi - k * diva;
      L = de;
    } else if (special == 2) {
      th = (halfPi - angle) + k * diva;
      L = ds;
      if (th <= tolA[1]) b = ds;
    } else if (angle > halfPi + tolA[1] && th > (refStart ? halfPi + tolA[1] : halfPi - tolA[1])) {
      L = Loth;
    }
    for (int i = 0; i < 3; ++i) arc->PNTP[k].cpntA[i] = c[i] + std::cos(th) * L * A[i] + std::sin(th) * b * B[i];
  }
  for (int k = 1; k < divn && !ell; ++k) {
    if (turn(k * diva, arc->PNTP[k].cpntA) != 0) {
      freePiece(arc);
      return fail(-2);
    }
  }
  *arcP = arc;
  return 0;
}
