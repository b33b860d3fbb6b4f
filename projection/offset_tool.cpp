// The calculation tool grown or shrunk by allowances, and the placement of
// its holder parts relative to a tool point.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "projection/holder_internal.h"
#include "projection/nsprj.h"
#include "projection/tool_internal.h"
#include "run/nskvn_run.h"

namespace {

// The count and array of holder list k (TOOLUP, HOLDER, ATTACHMENT, KUIRU).
NSprjfHldPrt* List(NSprjfCtTlSet* set, int k, std::int32_t* numP) {
  switch (k) {
    case 0: *numP = set->numTlup; return set->tlupSP;
    case 1: *numP = set->numHld; return set->hldSP;
    case 2: *numP = set->numAtc; return set->atcSP;
    default: *numP = set->numKui; return set->kuiSP;
  }
}

void ChangeType(NSprjfCtTlSet* set, std::uint8_t to) {
  BdgSnpLinF("change ToolType %d --> %d", set->tltyp, to);
  set->tltyp = to;
}

// Offsets the tool shape by allowance a (step of the tool type). *dP: the
// growth of l1, *ofsP: the path offset. 0 or -4.
int OffsetTool(NSprjfCtTlSet* set, double a, double tol, double* dP, double* ofsP) {
  NSprjfCalTool* c = set->calToolSP;
  const double t = (c->csa != 0.0) ? a / c->csa : a;
  switch (set->tltyp) {
    case NSPRJ_BALL:
      if (!(c->r1 + a > tol)) return -4;
      c->r1 += a;
      *dP = a;
      break;
    case NSPRJ_TPBALL:
      if (!(c->r + t > tol)) return -4;
      c->r += t;
      c->rr = c->r * c->r;
      c->r1 += t;
      c->r3 = c->r * c->csa;
      c->r3r3 = c->r3 * c->r3;
      c->l2 = (c->r1 - c->r3) * c->csa / c->sna;
      *dP = t;
      break;
    case NSPRJ_FLAT:
      if (!(c->r1 + a > tol)) return -4;
      if (a > tol) {
        ChangeType(set, NSPRJ_RADIUS);
        c->r = a;
        c->rr = a * a;
      } else {
        *ofsP = a;
      }
      c->r1 += a;
      *dP = a;
      break;
    case NSPRJ_RADIUS:
      if (!(c->r1 + a > tol)) return -4;
      if (c->r + a > tol) {
        c->r += a;
        c->rr = c->r * c->r;
      } else {
        BdgSnpLinF("change ToolType %d --> %d  bias: %f --> %f", NSPRJ_RADIUS, NSPRJ_FLAT, a,
                   c->r + a);
        set->tltyp = NSPRJ_FLAT;
        *ofsP = c->r + a;
        c->r = 0.0;
      }
      c->r1 += a;
      *dP = a;
      break;
    case NSPRJ_TPRADIUS:
      if (!(c->r2 + t > tol)) return -4;
      if (c->r + t > tol) {
        c->r += t;
        c->rr = c->r * c->r;
        c->r1 += t;
        c->r3 = c->r * c->csa + c->r2;
      } else {
        const double cc = c->r + t;
        BdgSnpLinF("change ToolType %d --> %d  bias: %f --> %f", NSPRJ_TPRADIUS, NSPRJ_TPFLAT, t,
                   cc);
        set->tltyp = NSPRJ_TPFLAT;
        c->r = 0.0;
        c->r2 = (cc + c->r2) - cc * c->sna / c->csa;
        c->r2r2 = c->r2 * c->r2;
        c->r1 += t;
        c->r3 = c->r2;
        *ofsP = cc;
      }
      c->r3r3 = c->r3 * c->r3;
      c->l2 = (c->r1 - c->r3) * c->csa / c->sna;
      *dP = t;
      break;
    case NSPRJ_DRILL:
      if (!(c->r1 + t > tol)) return -4;
      c->r1 += t;
      c->r2 = 0.0;
      c->r2r2 = 0.0;
      c->l2 = c->csa * c->r1 / c->sna;
      *dP = t * c->csa / c->sna;
      *ofsP = *dP;
      break;
    case NSPRJ_TPFLAT:
      if (!(c->r2 + t > tol)) return -4;
      if (!(t > tol)) {
        const double e = a - tol;
        c->r2 = (t + c->r2) - e * c->sna / c->csa;
        c->r3 = c->r2;
        *dP = e;
        *ofsP = e;
      } else {
        ChangeType(set, NSPRJ_TPRADIUS);
        c->r = t;
        c->rr = t * t;
        c->r3 = t * c->csa + c->r2;
        *dP = t;
      }
      c->r1 += t;
      c->r2r2 = c->r2 * c->r2;
      c->r3r3 = c->r3 * c->r3;
      c->l2 = (c->r1 - c->r3) * c->csa / c->sna;
      break;
    default:
      return -4;
  }
  c->r1r1 = c->r1 * c->r1;
  return 0;
}

// Grows part p by b, its base point first raised by rise. 0 or -3.
int OffsetPart(NSprjfHldPrt* p, double b, double rise, double tol) {
  p->vecA[2] += rise;
  const double* j = nullptr;
  switch (p->kind) {
    case NSPRJ_CYLINDER:
    case NSPRJ_CONE: {
      auto* g = static_cast<NSprjfHldRnd*>(p->geoSP);
      if (p->kind == NSPRJ_CYLINDER) {
        g->r1 += b;
        g->r2 += b;
      } else {
        const double s = std::hypot(g->r2 - g->r1, g->l);
        if (s < tol) return -3;
        const double c = g->l / s;
        const double e = (g->r2 - g->r1) / s;
        g->r2 += b / c;
        g->r1 = g->r1 + b / c - b * e / c;
      }
      g->l += b;
      if (g->l < tol || g->r1 < tol || g->r2 < tol) return -3;
      const double s2 = std::hypot(g->r2 - g->r1, g->l);
      if (s2 < tol) return -3;
      g->r1r1 = g->r1 * g->r1;
      g->r2r2 = g->r2 * g->r2;
      g->tcsa = g->l / s2;
      g->tsna = (g->r2 - g->r1) / s2;
      j = g->j;
      break;
    }
    case NSPRJ_CUBE: {
      auto* g = static_cast<NSprjfHldCub*>(p->geoSP);
      g->lx += 2.0 * b;
      g->ly += 2.0 * b;
      g->lz += b;
      if (g->lx < tol || g->ly < tol || g->lz < tol) return -3;
      j = g->j;
      break;
    }
    case NSPRJ_SPHERE: {
      auto* g = static_cast<NSprjfHldRnd*>(p->geoSP);
      g->r1 += b;
      g->r1r1 = g->r1 * g->r1;
      if (g->r1 < tol) return -3;
      return 0;
    }
    default:
      return -3;
  }
  for (int k = 0; k < 3; ++k) p->vecA[k] -= b * j[k];
  return 0;
}

void Widen(double* box, const double* part) {
  box[0] = std::fmin(box[0], part[0]);
  box[1] = std::fmax(box[1], part[1]);
  box[2] = std::fmin(box[2], part[2]);
  box[3] = std::fmax(box[3], part[3]);
}

// Box of a cylinder or cone part relative to its base point.
void RoundBox(const NSprjfHldRnd& g, double* bx) {
  if (std::fabs(1.0 - g.j[2]) >= 1e-14) {
    const double pl = std::sqrt(g.j[0] * g.j[0] + g.j[1] * g.j[1]);
    const double ux = pl > 0.0 ? g.j[0] / pl : 1.0;
    const double uy = pl > 0.0 ? g.j[1] / pl : 0.0;
    const double h = g.l * g.sna + g.r2 * g.csa;
    const double xs[4] = {-g.r1 * uy - g.r1 * g.csa * ux, g.r1 * uy - g.r1 * g.csa * ux,
                          h * ux - g.r2 * uy, h * ux + g.r2 * uy};
    const double ys[4] = {g.r1 * ux - g.r1 * g.csa * uy, -g.r1 * ux - g.r1 * g.csa * uy,
                          h * uy + g.r2 * ux, h * uy - g.r2 * ux};
    bx[0] = bx[1] = xs[0];
    bx[2] = bx[3] = ys[0];
    for (int k = 1; k < 4; ++k) {
      bx[0] = std::fmin(bx[0], xs[k]);
      bx[1] = std::fmax(bx[1], xs[k]);
      bx[2] = std::fmin(bx[2], ys[k]);
      bx[3] = std::fmax(bx[3], ys[k]);
    }
    bx[4] = -g.r1 * g.sna;
    bx[5] = g.l * g.csa + g.r2 * g.sna;
  } else {
    const double m = std::fmax(g.r1, g.r2);
    bx[0] = bx[2] = -m;
    bx[1] = bx[3] = m;
    bx[4] = 0.0;
    bx[5] = g.l;
  }
}

}  // namespace

int NSprjACSetCalPt(const double* tpntA, double tlen, const double* tolA, NSprjfCtTlSet* tlsetSP) {
  BDG_TRACE(BDG_ID_NSprjACSetCalPt, "NSprjACSetCalPt");
  const double tol = tolA[0];
  const double tpc[3] = {tpntA[0], tpntA[1], tpntA[2] + tlen};
  const double rr = tlsetSP->calToolSP->r1 + tol;
  double box[4] = {tpntA[0] - rr, tpntA[0] + rr, tpntA[1] - rr, tpntA[1] + rr};
  for (int k = 0; k < 4; ++k) {
    std::int32_t n = 0;
    NSprjfHldPrt* arr = List(tlsetSP, k, &n);
    for (std::int32_t i = 0; i < n; ++i) {
      NSprjfHldPrt& p = arr[i];
      double w[3];
      for (int c = 0; c < 3; ++c) p.vecA[c] = w[c] = p.vecA[c] + tpc[c];
      double* B = p.BOX;
      switch (p.kind) {
        case NSPRJ_CYLINDER:
        case NSPRJ_CONE: {
          auto* g = static_cast<NSprjfHldRnd*>(p.geoSP);
          for (int c = 0; c < 3; ++c) {
            g->p1[c] = w[c];
            g->p2[c] = w[c] + g->l * g->j[c];
            g->v12[c] = g->p2[c] - g->p1[c];
          }
          double rel[6];
          RoundBox(*g, rel);
          for (int c = 0; c < 3; ++c) {
            B[2 * c] = rel[2 * c] + w[c];
            B[2 * c + 1] = rel[2 * c + 1] + w[c];
          }
          break;
        }
        case NSPRJ_CUBE: {
          auto* g = static_cast<NSprjfHldCub*>(p.geoSP);
          const double sx[4] = {-1, 1, 1, -1};
          const double sy[4] = {-1, -1, 1, 1};
          for (int q = 0; q < 4; ++q) {
            for (int c = 0; c < 3; ++c) {
              g->bottom[q][c] = w[c] + sx[q] * g->lx / 2.0 * g->vx[c] + sy[q] * g->ly / 2.0 * g->vy[c];
              g->upper[q][c] = g->bottom[q][c] + g->lz * g->vz[c];
            }
          }
          for (int c = 0; c < 3; ++c) {
            B[2 * c] = B[2 * c + 1] = g->bottom[0][c];
            for (int q = 0; q < 4; ++q) {
              B[2 * c] = std::fmin(B[2 * c], std::fmin(g->bottom[q][c], g->upper[q][c]));
              B[2 * c + 1] = std::fmax(B[2 * c + 1], std::fmax(g->bottom[q][c], g->upper[q][c]));
            }
          }
          break;
        }
        case NSPRJ_SPHERE: {
          auto* g = static_cast<NSprjfHldRnd*>(p.geoSP);
          for (int c = 0; c < 3; ++c) g->p1[c] = w[c];
          for (int c = 0; c < 3; ++c) {
            B[2 * c] = w[c] - g->r1;
            B[2 * c + 1] = w[c] + g->r1;
          }
          break;
        }
        default:
          return -3;
      }
      B[0] -= tol;
      B[1] += tol;
      B[2] -= tol;
      B[3] += tol;
      Widen(box, B);
    }
  }
  for (int c = 0; c < 4; ++c) tlsetSP->box[c] = box[c];
  return 0;
}

int NSprjACSetCalOf(const double* tlofsA, int cutonly, NSkvnfCalCnd* calSP, double* pathofs) {
  BDG_TRACE(BDG_ID_NSprjACSetCalOf, "NSprjACSetCalOf");
  if (pathofs == nullptr) return -1;
  *pathofs = 0.0;
  if (calSP == nullptr || calSP->ctTlSetSP == nullptr || calSP->ctTlSetSP->calToolSP == nullptr ||
      calSP->toolSetSP == nullptr) {
    return -1;
  }
  NSprjfCtTlSet* set = calSP->ctTlSetSP;
  NSprjfCalTool* c = set->calToolSP;
  const double tol = calSP->dist;
  double al[3] = {0.0, 0.0, 0.0};
  if (tlofsA != nullptr) {
    for (int k = 0; k < 3; ++k) al[k] = tlofsA[k];
  }
  double d = 0.0;
  if (OffsetTool(set, al[0], tol, &d, pathofs) != 0) return -4;
  c->l1 += d;
  // The touch code reads l1 as the height where the flank reaches r1. The
  // offset flank of a tapered tool with a rounded tip reaches the new r1
  // d (1 - cos) / sin lower than the old rim raised by d (higher when it
  // shrinks), so its rim is put where its flank ends, as at set-up; a rim
  // left higher would let the tool sink into faces steeper than its flank.
  // The parts still ride up by d.
  if (set->tltyp == NSPRJ_TPBALL || set->tltyp == NSPRJ_TPRADIUS) {
    c->l1 = c->l2 + c->r - c->r * c->sna;
  }
  if (c->l1 < tol) {
    BdgSnpLinF("WARNING in %s : ctSP->l1(%f)", "NSprjACSetCalOf", c->l1);
    BdgSnpLin(" ctSP->l1 is changed into 0.0");
    c->l1 = 0.0;
  }
  if (cutonly == 1) al[0] = al[1] = al[2] = 0.0;
  const double b[4] = {al[0], al[1], al[2], al[2]};
  for (int k = 0; k < 4; ++k) {
    std::int32_t n = 0;
    NSprjfHldPrt* arr = List(set, k, &n);
    if (n != calSP->toolSetSP->hldLstA[k].num) return -5;
    for (std::int32_t i = 0; i < n; ++i) {
      if (OffsetPart(&arr[i], b[k], d - c->l1, tol) != 0) return -3;
    }
  }
  const double org[3] = {0.0, 0.0, 0.0};
  const double tolA[2] = {tol, calSP->ang};
  if (NSprjACSetCalPt(org, c->l1, tolA, set) < 0) {
    std::printf("NSprjACSetCalPt Error\n");
    return -11;
  }
  return 0;
}
