// Tool touch of a point on one patch: the face formulas of each tool type,
// the on-patch test of the touch point, the edge lines, the pin correction
// and the touch record.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "model/nsglb.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "projection/tool_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

// Tip height and touch point of the tool on the face plane; false for a
// type without face formulas.
bool FaceTouch(std::uint8_t tltyp, const HdPatch2* p, const NSprjfCalTool* t, double x, double y,
               double* tip, double* T) {
  const double nx = p->nrm[0], ny = p->nrm[1], nz = p->nrm[2], d = p->plnd, s = p->plnsin;
  auto zp = [&](double X, double Y) { return -(d + nx * X + ny * Y) / nz; };
  auto flatAt = [&](double X, double Y) {
    *tip = zp(X, Y);
    T[0] = X;
    T[1] = Y;
    T[2] = *tip;
  };
  // A sphere of radius rad whose centre stands over (X, Y).
  auto ballAt = [&](double X, double Y, double rad) {
    const double zc = (rad - d - nx * X - ny * Y) / nz;
    *tip = zc - rad;
    T[0] = X - nx * rad;
    T[1] = Y - ny * rad;
    T[2] = zc - nz * rad;
  };
  auto rim = [&]() {
    const double qx = x - t->r1 * nx / s, qy = y - t->r1 * ny / s;
    flatAt(qx, qy);
    *tip -= t->l1;
  };
  switch (tltyp) {
    case NSPRJ_BALL:
      ballAt(x, y, t->r1);
      return true;
    case NSPRJ_FLAT:
      if (s >= 1e-14) {
        flatAt(x - t->r1 * nx / s, y - t->r1 * ny / s);
      } else {
        flatAt(x, y);
      }
      return true;
    case NSPRJ_RADIUS:
      if (s >= 1e-14) {
        const double kap = t->r1 - t->r;
        ballAt(x - kap * nx / s, y - kap * ny / s, t->r);
      } else {
        flatAt(x, y);
      }
      return true;
    case NSPRJ_TPBALL:
      if (s < 1e-14) {
        flatAt(x, y);
      } else if (s <= t->csa) {
        ballAt(x, y, t->r);
      } else {
        rim();
      }
      return true;
    case NSPRJ_TPRADIUS:
      if (s < 1e-14) {
        flatAt(x, y);
      } else if (s <= t->csa) {
        ballAt(x - t->r2 * nx / s, y - t->r2 * ny / s, t->r);
      } else {
        rim();
      }
      return true;
    default:
      return false;
  }
}

// True when T lies farther than tol outside box b (x, y, z min and max),
// as the on-patch test finds it; false without a box.
bool OutOfBox(const double* T, const double* b, double tol) {
  if (b == nullptr) return false;
  for (int k = 0; k < 3; ++k) {
    if (T[k] < b[2 * k] - tol || T[k] > b[2 * k + 1] + tol) return true;
  }
  return false;
}

// True when (X, Y) lies farther than tol outside box b in plan.
bool OutOfPlan(double X, double Y, const double* b, double tol) {
  return X < b[0] - tol || X > b[1] + tol || Y < b[2] - tol || Y > b[3] + tol;
}

// NSprjPjPntSf past its box test.
int OnPatch(const double* T, const HdPatch2* patch, double tol);

// std::fmin and std::fmax inline: the other value where one is not a number.
double MinNum(double a, double b) { return std::isnan(a) ? b : (std::isnan(b) ? a : (b < a ? b : a)); }
double MaxNum(double a, double b) { return std::isnan(a) ? b : (std::isnan(b) ? a : (b > a ? b : a)); }

void WriteTouch(NSplbfPlyLPnt* pnt, std::uint8_t kind, int srfId, double z, const double* T) {
  pnt->figId = srfId;
  pnt->shapetyp = kind;
  pnt->ccvflg = 0;
  pnt->negflg = 0;
  pnt->fltflg = 0;
  pnt->invflg = 0;
  pnt->figtyp = 1;
  pnt->movtyp = 3;
  pnt->zchgflg = 1;
  pnt->zchglflg = 11;
  pnt->cutflg = 0;
  const std::uint8_t ext[7] = {1, 0, 0, 0, 1, 0, 0};  // bytes 15 to 21
  for (int k = 0; k < 7; ++k) pnt->extflgA[k] = ext[k];
  pnt->auxflg = 0;
  pnt->cpntA[2] = z;
  for (int k = 0; k < 3; ++k) pnt->tpntA[k] = T[k];
}

// The acceptance rule: true when the candidate beats the point's height
// (zflg 1 strictly, others by more than tol / 2); zflg 1 and 2 then write
// the touch with height z.
bool Accept(NSplbfPlyLPnt* pnt, int zflg, double tol, double beat, double z, std::uint8_t kind,
            int srfId, const double* T) {
  const double cur = pnt->cpntA[2];
  const bool win = zflg == 1 ? cur < beat : cur + 0.5 * tol < beat;
  if (win && (zflg == 1 || zflg == 2)) WriteTouch(pnt, kind, srfId, z, T);
  return win;
}

}  // namespace

double NSprjPinReach(std::uint8_t tltyp, const NSprjfCalTool* tool, const NSkvnfCalCnd* cal) {
  const double R = NSprjTlOfs(tltyp, tool);
  const double pinR = cal != nullptr ? cal->pinRRatio * R : 0.0;
  return (R - pinR) * 0.41421357;
}

int NSprjPntPhTch(NSplbfPlyLPnt* pnt, std::uint8_t kind, std::uint8_t tltyp, int srfId,
                  HdPatch2* patch, const NSprjfCalTool* tool, const NSkvnfCalCnd* cal, int zflg,
                  double tol, const double* distP) {
  BDG_TRACE(BDG_ID_NSprjPntPhTch, "NSprjPntPhTch");
  const double dist = *distP;
  const double x = pnt->cpntA[0], y = pnt->cpntA[1], z = pnt->cpntA[2];
  const double o = NSprjTlOfs(tltyp, tool);
  double tip = 0.0, T[3];
  const bool ball = tltyp == NSPRJ_BALL;
  // The ball's face touch stands off the axis by r1 times the normal in
  // plan: one outside the patch's box in plan is told before its height.
  const bool offFace = ball && patch->boxP != nullptr &&
                       OutOfPlan(x - patch->nrm[0] * tool->r1, y - patch->nrm[1] * tool->r1, patch->boxP, dist);
  if (std::fabs(patch->nrm[2]) >= 1e-08 && !offFace) {
    if (!FaceTouch(tltyp, patch, tool, x, y, &tip, T)) return -4;
    // The on-patch test (most face touches fall outside the patch's box).
    if (!OutOfBox(T, patch->boxP, dist) && OnPatch(T, patch, dist) == 0) {
      const double cand = tip + o;
      return Accept(pnt, zflg, tol, cand, cand, kind, srfId, T) ? 1 : 0;
    }
  }
  // Edge lines.
  const double R = o;
  const double bx0 = x - tool->r1 - dist, bx1 = x + tool->r1 + dist;
  const double by0 = y - tool->r1 - dist, by1 = y + tool->r1 + dist;
  double zlow = z - (R + dist);
  if (patch->linA == nullptr) NSglbChgPhLin(patch);
  if (patch->linA == nullptr) return 0;
  const std::int32_t nlin = patch->numout > 0 ? patch->numout : 3;
  // Pin-flagged edges take the pin correction.
  const std::uint8_t* pins = cal != nullptr && dist < R ? patch->pflgA : nullptr;
  const NSprjfBallEdg be{x, y, dist, tool->r1, tool->r1r1};
  const NSglbfPhLin* lin = patch->linA;
  int res = 0;
  for (std::int32_t i = 0; i < nlin; ++i) {
    const NSglbfPhLin* l = &lin[i];
    if (l->flg == 0) continue;
    // Both ends beyond one side of the tool's reach (plain comparisons:
    // this test runs for every edge of every patch touched).
    const double* s = l->spnt;
    const double* e = l->epnt;
    if ((s[0] < bx0 && e[0] < bx0) || (s[0] > bx1 && e[0] > bx1) || (s[1] < by0 && e[1] < by0) ||
        (s[1] > by1 && e[1] > by1) || e[2] < zlow) {
      continue;
    }
    const int st = ball ? NSprjBallEdgTch(be, l, &tip, T) : NSprjEdgTch(tltyp, l, tool, x, y, dist, &tip, T);
    if (st == -4) return -4;
    if (st != 0) continue;
    const double cand = tip + o;
    double corZ = 0.0;
    if (pins != nullptr && pins[i] != 0) {
      corZ = (cand - T[2]) * NSprjPinReach(tltyp, tool, cal) / R;
    }
    if (!Accept(pnt, zflg, tol, cand + corZ, cand, kind, srfId, T)) continue;
    if (zflg != 1 && zflg != 2) return 1;
    zlow = cand - (R + dist);
    res = 1;
    if (corZ > dist) {
      pnt->cpntA[2] = cand + corZ;
      pnt->tpntA[2] += corZ;
    }
  }
  return res;
}

int NSprjPjPntSf(const double* T, const HdPatch2* patch, const double* tolP) {
  BDG_TRACE(BDG_ID_NSprjPjPntSf, "NSprjPjPntSf");
  const double tol = *tolP;
  return OutOfBox(T, patch->boxP, tol) ? 1 : OnPatch(T, patch, tol);
}

namespace {

int OnPatch(const double* T, const HdPatch2* patch, double tol) {
  double e1[3], e2[3], w[3];
  for (int k = 0; k < 3; ++k) {
    e1[k] = patch->pnt2[k] - patch->pnt1[k];
    e2[k] = patch->pnt3[k] - patch->pnt1[k];
    w[k] = T[k] - patch->pnt1[k];
  }
  const double eps = MinNum(MinNum(tol / (std::fabs(e1[0]) + std::fabs(e1[1]) + std::fabs(e1[2])),
                                   tol / (std::fabs(e2[0]) + std::fabs(e2[1]) + std::fabs(e2[2]))),
                            0.1 * tol);
  auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  const double a = dot(e1, e1), b = dot(e1, e2), c = dot(e2, e2), p = dot(w, e1), q = dot(w, e2);
  const double det = a * c - b * b;
  if (!(std::fabs(det) > 1e-14)) return 1;
  const double s = (p * c - q * b) / det, t = (q * a - p * b) / det;
  if (!(s > -eps && t > -eps && s + t < 1.0 + eps)) return 1;
  const std::int32_t n = patch->numout;
  if (n <= 0 || patch->outA == nullptr) return 0;
  const bplySP* o = patch->outA;
  auto at = [&](std::int32_t i) -> const bplySP& { return o[((i % n) + n) % n]; };
  auto zero = [](double v) { return std::fabs(v) < 1e-14; };
  bool haveL = false, haveR = false;
  double nearL = 0.0, nearR = 0.0;
  int codeL = 0, codeR = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    const bplySP& p0 = at(k);
    const bplySP& p1 = at(k + 1);
    const double dt = p1.t - p0.t;
    if (std::fabs(dt) < 1e-14) continue;
    if (t < MinNum(p0.t, p1.t) - 1e-06 || t > MaxNum(p0.t, p1.t) + 1e-06) continue;
    const double u = (t - p0.t) / dt;
    double sc = p0.s + u * (p1.s - p0.s);
    double da = dt, db = dt;
    if (u < 0.0) {
      sc = p0.s;
      da = p0.t - at(k - 1).t;
    } else if (u > 1.0) {
      sc = p1.s;
      db = at(k + 2).t - p1.t;
    }
    if (std::fabs(sc - s) < eps) return 0;
    int code = 0;
    if (zero(da)) {
      code = zero(db) ? 0 : (db > 0.0 ? 2 : -2);
    } else if (da > 0.0) {
      code = zero(db) ? 1 : (db > 0.0 ? 3 : 0);
    } else {
      code = zero(db) ? -1 : (db < 0.0 ? -3 : 0);
    }
    if (code == 0) continue;
    const double dd = std::fabs(sc - s);
    if (sc >= s) {
      if (!haveR || dd <= nearR) {
        haveR = true;
        nearR = dd;
        codeR = code;
      }
    } else if (!haveL || dd <= nearL) {
      haveL = true;
      nearL = dd;
      codeL = code;
    }
  }
  return haveL && haveR && codeL < 0 && codeR > 0 ? 0 : 1;
}

}  // namespace
