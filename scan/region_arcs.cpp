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
#include "scan/region_internal.h"
#include "scan/scan_arrays_internal.h"
#include "store/nsplb.h"

std::int32_t NSscnxNegPass = 0;
std::int32_t NSscnxNegSrfId = 0;

namespace {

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
    zqVecCross(A, X, axis);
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
      zqVecCross(oo, Z, oxz);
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

// The state the steps of one joint share: the inputs, the radii, the plane,
// the end points, the division and the shape of the arc.
struct Joint {
  int conDir = 0, eFlg = 0;
  const NSscnfTmpPlyL* vtx = nullptr;
  const double* tolA = nullptr;
  double tol = 0.0;
  const double* c = nullptr;
  const NScmnfRgnInf* inf = nullptr;
  bool K = false;  // constraint data (offset flag 1)
  double r1 = 0.0, r2 = -1.0, r3 = -1.0;
  double D[3] = {0, 0, 0};
  double t[3] = {0, 0, 0};
  double arcdir = 1.0;
  double n[3] = {0, 0, 0};
  bool ownPlane = false;
  double s[3] = {0, 0, 0}, e[3] = {0, 0, 0}, s2[3] = {0, 0, 0}, e2[3] = {0, 0, 0};
  double u[3] = {0, 0, 0}, v[3] = {0, 0, 0}, ds = 0.0, de = 0.0;
  double angle = 0.0;
  double w = 0.0;
  int divn = 1;
  double diva = kZPi;
  bool divided = true;
  bool ell = false;
  double A[3] = {0, 0, 0}, B[3] = {0, 0, 0}, bval = 0.0, Lref = 0.0, Loth = 0.0;
  bool refStart = true;
  int special = 0;  // 1: th = pi/2 - k diva, L = de; 2: th = pi/2 - angle + k diva, L = ds
};

// The radii of the vertex: with constraint data the smaller of the first two
// leads and the third is kept.
void jointRadii(Joint* j) {
  const NSscnfTmpPlyL* vtx = j->vtx;
  j->r1 = vtx->RAD;
  if (j->K) {
    if (vtx->RAD2 < -1e-8 || vtx->RAD <= vtx->RAD2) {
      j->r1 = vtx->RAD;
      j->r2 = vtx->RAD2;
    } else {
      j->r1 = vtx->RAD2;
      j->r2 = vtx->RAD;
    }
    j->r3 = vtx->RAD3;
  }
}

// The direction from start to end and, for a dead end, the direction and
// plane of its arc. 0 go on; else the joint's result (1 nothing to make, 2
// a dead end that turns down).
int jointPlane(Joint* j, const double sPntA[3], const double ePntA[3]) {
  const int eFlg = j->eFlg, conDir = j->conDir;
  const double* tolA = j->tolA;
  double* t = j->t;
  double* n = j->n;
  if (eFlg == 0 || eFlg == 1 || eFlg == 3) {
    const double l = diff3(ePntA, sPntA, t);
    if (l < tolA[0]) return 1;
    scale3(t, 1.0 / l);
  }
  n[0] = -j->D[1];
  n[1] = j->D[0];
  n[2] = 0.0;
  j->ownPlane = j->K && eFlg == 1;
  if (eFlg == 1) {
    const bool down = (conDir == 1 && t[2] < -0.99999999) || (conDir == -1 && t[2] > 0.99999999);
    if (j->K) {
      double r[3];
      const double lr = diff3(sPntA, j->c, r);
      if (lr > 0.0) scale3(r, 1.0 / lr);
      if (std::fabs(r[2]) < 1e-8) {
        if (down) return 2;
        if (std::fabs(t[2]) < 1e-8) return 1;
      }
      if (r[2] < -1e-8 && ((t[2] < 0 && conDir == 1) || (t[2] > 0 && conDir == -1))) j->arcdir = -1.0;
      zqVecCross(r, t, n);
      const double ln = zqLen3(n);
      if (ln < tolA[0]) return 1;
      scale3(n, 1.0 / ln);
    } else if (std::fabs(t[2]) > 0.99999999 && ((t[2] < 0 && conDir == 1) || (t[2] > 0 && conDir == -1))) {
      return 2;
    }
  }
  return 0;
}

// The end points and their unit vectors from the centre; with constraint
// data an end at the centre moves towards the second radius.
void jointEnds(Joint* j, const double sPntA[3], const double ePntA[3]) {
  const int eFlg = j->eFlg, conDir = j->conDir;
  const double* c = j->c;
  const double* D = j->D;
  const double* tolA = j->tolA;
  const double r1 = j->r1, r2 = j->r2, r3 = j->r3, arcdir = j->arcdir;
  double *s = j->s, *e = j->e, *s2 = j->s2, *e2 = j->e2, *u = j->u, *v = j->v;
  double &ds = j->ds, &de = j->de;
  auto along = [&](double k, double* out) {
    for (int i = 0; i < 3; ++i) out[i] = c[i] + k * D[i];
  };
  const double rSecond = r3 > 1e-8 ? r3 : r2;
  const bool hasSecond = r3 > 1e-8 || r2 > 1e-8;
  if (eFlg == 1 && conDir == 1) {
    std::memcpy(s, sPntA, sizeof j->s);
    along(arcdir * r1, e);
    if (hasSecond) along(arcdir * rSecond, e2);
  } else if (eFlg == 1) {
    std::memcpy(e, sPntA, sizeof j->e);
    along(-arcdir * r1, s);
    if (hasSecond) along(-arcdir * rSecond, s2);
  } else if (eFlg == 2) {
    along(-r1, s);
    along(r1, e);
  } else {
    std::memcpy(s, sPntA, sizeof j->s);
    std::memcpy(e, ePntA, sizeof j->e);
  }
  ds = diff3(s, c, u);
  de = diff3(e, c, v);
  if (ds > 0.0) scale3(u, 1.0 / ds);
  if (de > 0.0) scale3(v, 1.0 / de);
  // pt = c + k w, w towards the second point, k the other end's projection
  // on w.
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
  if (j->K && eFlg == 1 && hasSecond) {
    if (conDir == -1 && ds < tolA[0]) {
      toSecond(s, s2, v, de, u, ds);
    } else if (conDir == 1 && de < tolA[0]) {
      toSecond(e, e2, u, ds, v, de);
    }
  }
}

// Straight joint: the piece runs from s to e.
int jointStraight(const Joint& j, NSscnfTmpPlyL** arcP) {
  NSscnfTmpPlyL* arc = nullptr;
  const int sts = newPiece(j.vtx, 2, &arc);
  if (sts != 0) return fail(-1);
  std::memcpy(arc->PNTP[0].cpntA, j.s, sizeof j.s);
  std::memcpy(arc->PNTP[1].cpntA, j.e, sizeof j.e);
  *arcP = arc;
  return 0;
}

// The pieces of the angle ang for the chordal tolerance: divn of diva.
void jointDivide(Joint* j, double ang) {
  const double w = j->w, tol = j->tol;
  if (w < tol * 0.5) {
    j->divn = 1;
  } else {
    const double h = w - tol;
    const double step = std::asin(std::sqrt(std::fabs(w * w - h * h)) / w);
    const double q = step > 0.0 ? ang / step : 1.0;
    j->divn = q < 1.0 ? 1 : q > 1e6 ? 1000000 : static_cast<int>(q);
  }
  j->diva = ang / j->divn;
}

// Rotation of s about the axis n through c by ang. 0; -2.
int jointTurn(const Joint& j, double ang, double* out) {
  double m[16], mi[16];
  if (zfmx01(3, j.c, j.n, ang, m, mi) != 0) return -2;
  if (zfpt00(3, 1, 3, j.s, m, out) != 0) return -2;
  return 0;
}

// Division by the chordal tolerance; a joint between two pieces (eFlg 3)
// whose short way does not meet its end goes the long way round. false
// when a rotation cannot be made.
bool jointDivision(Joint* j) {
  const double r1 = j->r1, tol = j->tol, ds = j->ds, de = j->de;
  const double* tolA = j->tolA;
  const int eFlg = j->eFlg;
  const NScmnfRgnInf* inf = j->inf;
  j->w = r1;
  if (r1 >= tol + 1e-8) {
    j->w = r1;
  } else if (j->K && ((eFlg == 0 && (ds > tol + 1e-8 || de > tol + 1e-8)) ||
                      (eFlg == 3 && j->angle < kZPi - tolA[1]))) {
    j->w = ds > de ? ds : de;
  } else {
    j->divided = false;
  }
  if (j->divided) jointDivide(j, j->angle);
  if (eFlg == 3 && !(inf != nullptr && (inf->cnsFlg != nullptr || inf->pinFlg != nullptr))) {
    double q[3], dq[3];
    if (jointTurn(*j, j->divn * j->diva, q) != 0) return false;
    diff3(q, j->e, dq);
    if (zqDot3(dq, dq) > 0.1 * 0.1) {
      j->angle = 2.0 * kZPi - j->angle;
      if (j->divided) {
        jointDivide(j, j->angle);
      } else {
        j->divn = 1;
        j->diva = j->angle;
      }
    }
  }
  return true;
}

// With constraint surfaces or pin boundaries the arc is elliptic: points
// c + cos(th) L A + sin(th) b B. The axes, the semi-axis b and the lengths;
// a short dead-end arc whose other end projects beyond the reference end
// becomes a straight step.
void jointEllipse(Joint* j) {
  const NScmnfRgnInf* inf = j->inf;
  const bool P = inf != nullptr && (inf->cnsFlg != nullptr || inf->pinFlg != nullptr);
  const bool Q = inf != nullptr && inf->pinFlg != nullptr;
  j->ell = P && (j->r2 > 1e-8 || Q);
  if (!j->ell) return;
  const int eFlg = j->eFlg, conDir = j->conDir;
  const double* c = j->c;
  const double* tolA = j->tolA;
  const double* n = j->n;
  const double r1 = j->r1, r2 = j->r2, ds = j->ds, de = j->de;
  double *s = j->s, *e = j->e, *u = j->u, *v = j->v, *A = j->A, *B = j->B;
  double &angle = j->angle, &bval = j->bval;
  auto unitCross = [](const double* p1, const double* p2, double* r) {
    zqVecCross(p1, p2, r);
    const double l = zqLen3(r);
    if (l > 0.0) scale3(r, 1.0 / l);
  };
  const double halfPi = kZPi / 2;
  if (eFlg == 2) {
    bval = r1 > 1e-8 ? r1 : r2;
    std::memcpy(A, u, sizeof j->A);
    B[2] = 1.0;
    j->Lref = ds;
    j->Loth = de;
  } else if (eFlg == 1 && angle <= halfPi - tolA[1]) {
    // Short dead-end arc: the end the chain comes from is the reference
    // (the start for conDir -1, the end for +1).
    const bool fromStart = conDir == -1;
    double* ref = fromStart ? s : e;
    const double* oth = fromStart ? e : s;
    const double* uRef = fromStart ? u : v;
    const double dRef = fromStart ? ds : de, dOth = fromStart ? de : ds;
    double oc[3];
    diff3(oth, c, oc);
    const double k0 = zqDot3(oc, uRef);
    if (k0 > dRef) {
      j->ell = false;
      angle = 0.0;
      j->divn = 1;
      for (int i = 0; i < 3; ++i) ref[i] = c[i] + k0 * uRef[i];
    } else {
      ellAcPrm(c, ref, dRef, uRef, oth, dOth, tolA, &bval, &angle);
      std::memcpy(A, uRef, sizeof j->A);
      if (fromStart) {
        unitCross(n, u, B);
      } else {
        unitCross(v, n, B);
      }
      j->refStart = fromStart;
      j->Lref = dRef;
      j->Loth = dOth;
    }
  } else {
    const bool wide = eFlg == 1 && angle > halfPi + tolA[1];
    if (ds < de) {
      ellAcPrm(c, e, de, v, s, ds, tolA, &bval, &angle);
      j->refStart = false;
      j->Lref = de;
      j->Loth = ds;
      if (wide && conDir == 1) {
        unitCross(n, u, A);
        std::memcpy(B, u, sizeof j->B);
        j->special = 1;
      } else {
        std::memcpy(A, v, sizeof j->A);
        unitCross(v, n, B);
      }
    } else {
      ellAcPrm(c, s, ds, u, e, de, tolA, &bval, &angle);
      j->Lref = ds;
      j->Loth = de;
      if (wide && conDir == -1) {
        unitCross(v, n, A);
        std::memcpy(B, v, sizeof j->B);
        j->special = 2;
      } else {
        std::memcpy(A, u, sizeof j->A);
        unitCross(n, u, B);
      }
    }
  }
  if (j->ell) {
    j->diva = angle / j->divn;
    if (eFlg == 3 && angle >= kZPi - tolA[1] && r1 > 1e-8) bval = r1;
  }
}

// The arc piece: its ends and divn - 1 inner points, on the ellipse or
// turned about the axis. 0; the allocation's status; -2 a rotation.
int jointPoints(const Joint& j, NSscnfTmpPlyL** arcP) {
  const int divn = j.divn;
  const double diva = j.diva, angle = j.angle;
  const double* tolA = j.tolA;
  const double* c = j.c;
  NSscnfTmpPlyL* arc = nullptr;
  const int sts = newPiece(j.vtx, divn + 1, &arc);
  if (sts != 0) return fail(sts);
  std::memcpy(arc->PNTP[0].cpntA, j.s, sizeof j.s);
  std::memcpy(arc->PNTP[divn].cpntA, j.e, sizeof j.e);
  for (int k = 1; k < divn && j.ell; ++k) {
    const double halfPi = kZPi / 2;
    double th = j.refStart ? k * diva : angle - k * diva;
    double L = j.Lref, b = j.bval;
    if (j.special == 1) {
      th = halfPi - k * diva;
      L = j.de;
    } else if (j.special == 2) {
      th = (halfPi - angle) + k * diva;
      L = j.ds;
      if (th <= tolA[1]) b = j.ds;
    } else if (angle > halfPi + tolA[1] && th > (j.refStart ? halfPi + tolA[1] : halfPi - tolA[1])) {
      L = j.Loth;
    }
    for (int i = 0; i < 3; ++i) arc->PNTP[k].cpntA[i] = c[i] + std::cos(th) * L * j.A[i] + std::sin(th) * b * j.B[i];
  }
  for (int k = 1; k < divn && !j.ell; ++k) {
    if (jointTurn(j, k * diva, arc->PNTP[k].cpntA) != 0) {
      freePiece(arc);
      return fail(-2);
    }
  }
  *arcP = arc;
  return 0;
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
  Joint j;
  j.conDir = conDir;
  j.eFlg = eFlg;
  j.vtx = vtx;
  j.tolA = tolA;
  j.tol = tol;
  j.c = cPntA;
  j.inf = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->rgnInfSP : nullptr;
  j.K = j.inf != nullptr && j.inf->ofsFlg == 1;
  jointRadii(&j);
  if (j.r1 < tolA[0] && (eFlg == 2 || (j.r2 < tolA[0] && j.r3 < tolA[0]))) return 1;
  j.D[0] = tmpAxs == 1 ? 1.0 : tmpAxs == 2 ? -1.0 : 0.0;
  j.D[1] = tmpAxs == 3 ? 1.0 : tmpAxs == 4 ? -1.0 : 0.0;
  const int pst = jointPlane(&j, sPntA, ePntA);
  if (pst != 0) return pst;
  jointEnds(&j, sPntA, ePntA);
  if (j.ds < tolA[0] || j.de < tolA[0] || eFlg == 4) return jointStraight(j, arcP);
  double a = zqDot3(j.u, j.v);
  a = a < -1.0 ? -1.0 : a > 1.0 ? 1.0 : a;
  if (1.0 - a < 1e-14) return jointStraight(j, arcP);
  j.angle = std::acos(a);
  if (j.ownPlane && zqVecAngle2Pi(j.u, j.v, j.n, &j.angle) != 0) j.angle = 0.0;
  if (j.angle < 1e-14 || j.angle * 180.0 / kZPi < tolA[1]) return jointStraight(j, arcP);
  if (!j.ownPlane && (eFlg == 0 || eFlg == 1) && j.arcdir > 0.0) {
    double nu[3];
    zqVecCross(j.n, j.u, nu);
    if (zqDot3(j.v, nu) < -1e-8) scale3(j.n, -1.0);
  }
  if (!jointDivision(&j)) return fail(-2);
  jointEllipse(&j);
  if (j.K && (eFlg == 1 || eFlg == 2) && j.divn == 1) {
    double se[3];
    diff3(j.s, j.e, se);
    if (zqDot3(se, se) < 1e-8) return 1;
  }
  return jointPoints(j, arcP);
}
