// Holder touch on a patch: every holder part of a cut-tool set, standing
// at a tool point, dropped along z onto the patch's face plane (counted
// where the contact lies on the face) and onto its edge lines; the largest
// lift that clears the part accumulates in the point's first working
// coordinate.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "projection/holder_internal.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "store/nsplb.h"

namespace {

constexpr double kTiny = 1e-14;


double ZPlane(const HdPatch2* p, double x, double y) {
  return -(p->nrm[0] * x + p->nrm[1] * y + p->plnd) / p->nrm[2];
}

// unit(g j - n): across the axis, most against n.
void Across(const double* j, const double* n, double g, double* u) {
  double len2 = 0;
  for (int k = 0; k < 3; ++k) {
    u[k] = g * j[k] - n[k];
    len2 += u[k] * u[k];
  }
  const double len = std::sqrt(len2);
  for (int k = 0; k < 3; ++k) u[k] /= len;
}

// The part's position P = cpntA + vecA and its geometry there.
void Position(const NSplbfPlyLPnt* pnt, NSprjfHldPrt* prt, double* P) {
  for (int k = 0; k < 3; ++k) P[k] = pnt->cpntA[k] + prt->vecA[k];
  if (prt->kind == NSPRJ_CUBE) {
    auto* c = static_cast<NSprjfHldCub*>(prt->geoSP);
    const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    for (int q = 0; q < 4; ++q) {
      for (int k = 0; k < 3; ++k) {
        c->bottom[q][k] = P[k] + sx[q] * c->lx / 2 * c->vx[k] + sy[q] * c->ly / 2 * c->vy[k];
        c->upper[q][k] = c->bottom[q][k] + c->lz * c->vz[k];
      }
    }
  } else if (prt->kind >= NSPRJ_CYLINDER && prt->kind <= NSPRJ_SPHERE) {
    auto* r = static_cast<NSprjfHldRnd*>(prt->geoSP);
    for (int k = 0; k < 3; ++k) {
      r->p1[k] = P[k];
      r->p2[k] = P[k] + r->v12[k];
    }
    r->d1 = -zqDot3(r->p1, r->j);
    r->d2 = -zqDot3(r->p2, r->j);
  }
}

void ConePln(const NSprjfHldRnd* c, const HdPatch2* p, double* pcA, double* ptA) {
  const double g = zqDot3(p->nrm, c->j);
  if (std::fabs(1 - std::fabs(g)) <= kTiny) {
    ptA[0] = c->p1[0];
    ptA[1] = c->p1[1];
    ptA[2] = ZPlane(p, ptA[0], ptA[1]);
    pcA[2] = ptA[2];
    return;
  }
  double u[3];
  Across(c->j, p->nrm, g, u);
  double t1[3], c1[3], t2[3], c2[3];
  const double A[3] = {c->p2[0] + c->r2 * u[0], c->p2[1] + c->r2 * u[1], 0};
  const double B[3] = {c->p1[0] + c->r1 * u[0], c->p1[1] + c->r1 * u[1], 0};
  t1[0] = A[0];
  t1[1] = A[1];
  t1[2] = ZPlane(p, A[0], A[1]);
  t2[0] = B[0];
  t2[1] = B[1];
  t2[2] = ZPlane(p, B[0], B[1]);
  for (int k = 0; k < 3; ++k) {
    c1[k] = t1[k] - c->r2 * u[k] - c->l * c->j[k];
    c2[k] = t2[k] - c->r1 * u[k];
  }
  const bool upper = c2[2] < c1[2];
  for (int k = 0; k < 3; ++k) {
    pcA[k] = upper ? c1[k] : c2[k];
    ptA[k] = upper ? t1[k] : t2[k];
  }
}

}  // namespace

int NStchCylPln(const NSprjfHldRnd* c, const HdPatch2* p, const double* /*tolA*/, double* pcA,
                double* ptA) {
  const double g = zqDot3(c->j, p->nrm);
  if (std::fabs(1 - g) <= kTiny) {
    ptA[0] = c->p1[0];
    ptA[1] = c->p1[1];
    ptA[2] = ZPlane(p, ptA[0], ptA[1]);
    pcA[2] = ptA[2];
    return 0;
  }
  double u[3];
  Across(c->j, p->nrm, g, u);
  const bool lower = g >= -kTiny;
  const double* base = lower ? c->p1 : c->p2;
  const double A[2] = {base[0] + c->r1 * u[0], base[1] + c->r1 * u[1]};
  ptA[0] = A[0];
  ptA[1] = A[1];
  ptA[2] = ZPlane(p, A[0], A[1]);
  for (int k = 0; k < 3; ++k) pcA[k] = ptA[k] - c->r1 * u[k] - (lower ? 0.0 : c->v12[k]);
  return 0;
}

int NStchSphPln(const NSprjfHldRnd* s, const HdPatch2* p, const double* /*tolA*/, double* pcA,
                double* ptA) {
  const double* n = p->nrm;
  pcA[0] = s->p1[0];
  pcA[1] = s->p1[1];
  pcA[2] = (s->r1 - p->plnd - n[0] * s->p1[0] - n[1] * s->p1[1]) / n[2];
  for (int k = 0; k < 3; ++k) ptA[k] = pcA[k] - s->r1 * n[k];
  return 0;
}

int NStchCubPln(const NSprjfHldCub* c, const HdPatch2* p, const double* /*tolA*/, double* pcA,
                double* ptA) {
  const bool lower = zqDot3(c->j, p->nrm) >= 0;
  const double(*cs)[3] = lower ? c->bottom : c->upper;
  // The corner nearest the plane from above meets it first: the least
  // signed distance (a corner already below the plane counts most).
  int best = 0;
  double bd = 0;
  for (int q = 0; q < 4; ++q) {
    const double d = zqDot3(p->nrm, cs[q]) + p->plnd;
    if (q == 0 || d < bd) {
      bd = d;
      best = q;
    }
  }
  const double sx[4] = {1, -1, -1, 1}, sy[4] = {1, 1, -1, -1};
  ptA[0] = cs[best][0];
  ptA[1] = cs[best][1];
  ptA[2] = ZPlane(p, ptA[0], ptA[1]);
  for (int k = 0; k < 3; ++k) {
    pcA[k] = ptA[k] + sx[best] * c->lx / 2 * c->vx[k] + sy[best] * c->ly / 2 * c->vy[k] -
             (lower ? 0.0 : c->lz * c->j[k]);
  }
  return 0;
}

int NStchSphLin(const NSprjfHldRnd* s, const NSglbfPhLin* lin, const double* tolA, double* pcA,
                double* ptA) {
  const double C[2] = {pcA[0], pcA[1]};
  const double r = s->r1;
  const double reach2 = (r + tolA[0]) * (r + tolA[0]);
  const double* q1 = lin->spnt;
  const double* q2 = lin->epnt;
  double D[3];
  for (int k = 0; k < 3; ++k) D[k] = q2[k] - q1[k];
  const double lxy = std::hypot(D[0], D[1]);
  const double len = std::sqrt(zqDot3(D, D));
  auto endTest = [&](const double* E) {
    double h2 = (C[0] - E[0]) * (C[0] - E[0]) + (C[1] - E[1]) * (C[1] - E[1]);
    if (h2 > reach2) return -1;
    h2 = std::fmin(h2, r * r);
    pcA[2] = E[2] + std::sqrt(r * r - h2);
    for (int k = 0; k < 3; ++k) ptA[k] = E[k];
    return 0;
  };
  if (!(lxy >= 2.2250738585072014e-308)) return endTest(q2);
  const double m = ((C[0] - q1[0]) * D[0] + (C[1] - q1[1]) * D[1]) / (lxy * lxy);
  const double fx = q1[0] + m * D[0] - C[0], fy = q1[1] + m * D[1] - C[1];
  double h2 = fx * fx + fy * fy;
  if (h2 > reach2) return -1;
  const double zf = q1[2] + m * D[2];
  h2 = std::fmin(h2, r * r);
  const double rho = std::sqrt(r * r - h2);
  const double sinT = D[2] / len, cosT = lxy / len;
  double mm = m + sinT * rho / (len * cosT);
  const double t = tolA[0] / len;
  if (mm >= -t && mm < 0) mm = 0;
  if (mm > 1 && mm <= 1 + t) mm = 1;
  if (mm < 0) return endTest(q1);
  if (mm > 1) return endTest(q2);
  for (int k = 0; k < 3; ++k) ptA[k] = q1[k] + mm * D[k];
  pcA[2] = zf + rho / cosT;
  return 0;
}

int NSprjHdPtPhT(NSplbfPlyLPnt* pnt, HdPatch2* patch, NSprjfCtTlSet* set, int* chkA,
                 const double* tolA) {
  const double thr = 3 * tolA[0];
  double ctool = 0;
  int res = 0;
  NSprjfHldPrt* lists[4] = {set->tlupSP, set->hldSP, set->atcSP, set->kuiSP};
  const std::int32_t nums[4] = {set->numTlup, set->numHld, set->numAtc, set->numKui};
  // The lift of a contact at pcA for the part at P.
  auto lift = [&](const double* pcA, const double* P) {
    if (pcA[2] > P[2] + thr) {
      res = 1;
      ctool = std::fmax(ctool, pcA[2] - P[2]);
      return true;
    }
    return false;
  };
  if (patch->setflg != 0 && patch->nrm[2] > kTiny) {
    int idx = 0;
    for (int k = 0; k < 4; ++k) {
      for (std::int32_t i = 0; i < nums[k]; ++i, ++idx) {
        NSprjfHldPrt* prt = &lists[k][i];
        double P[3], pcA[3], ptA[3];
        Position(pnt, prt, P);
        for (int c = 0; c < 3; ++c) pcA[c] = P[c];
        switch (prt->kind) {
          case NSPRJ_CYLINDER:
            NStchCylPln(static_cast<NSprjfHldRnd*>(prt->geoSP), patch, tolA, pcA, ptA);
            break;
          case NSPRJ_CONE:
            ConePln(static_cast<NSprjfHldRnd*>(prt->geoSP), patch, pcA, ptA);
            break;
          case NSPRJ_CUBE:
            NStchCubPln(static_cast<NSprjfHldCub*>(prt->geoSP), patch, tolA, pcA, ptA);
            break;
          case NSPRJ_SPHERE:
            NStchSphPln(static_cast<NSprjfHldRnd*>(prt->geoSP), patch, tolA, pcA, ptA);
            break;
          default:
            return BdgErrSts(-2);
        }
        const int on = NSprjPjPntSf(ptA, patch, tolA);
        if (on == 1) continue;
        if (on != 0) return BdgErrSts(-3);
        if (lift(pcA, P)) chkA[idx] = 0;
      }
    }
  }
  pnt->xyA[0] = std::fmax(pnt->xyA[0], ctool);
  int sum = 0;
  const int ntool = nums[0] + nums[1] + nums[2] + nums[3];
  for (int i = 0; i < ntool; ++i) sum += chkA[i];
  if (sum <= 0) return res;
  if (patch->linA == nullptr) NSglbChgPhLin(patch);
  if (patch->linA == nullptr) return res;
  const std::int32_t nlin = patch->numout > 0 ? patch->numout : 3;
  int idx = 0;
  for (int k = 0; k < 4; ++k) {
    for (std::int32_t i = 0; i < nums[k]; ++i, ++idx) {
      if (chkA[idx] != 1) continue;
      NSprjfHldPrt* prt = &lists[k][i];
      for (std::int32_t li = 0; li < nlin; ++li) {
        const NSglbfPhLin* lin = &patch->linA[li];
        if (lin->flg == 0) continue;
        double P[3], pcA[3], ptA[3];
        Position(pnt, prt, P);
        for (int c = 0; c < 3; ++c) pcA[c] = P[c];
        int rc;
        switch (prt->kind) {
          case NSPRJ_CYLINDER:
            rc = NStchCylLin(static_cast<NSprjfHldRnd*>(prt->geoSP), lin, tolA, pcA, ptA);
            break;
          case NSPRJ_CONE:
            rc = NStchConLin(static_cast<NSprjfHldRnd*>(prt->geoSP), lin, tolA, pcA, ptA);
            break;
          case NSPRJ_CUBE:
            rc = NStchCubLin(static_cast<NSprjfHldCub*>(prt->geoSP), lin, tolA, pcA, ptA);
            break;
          case NSPRJ_SPHERE:
            rc = NStchSphLin(static_cast<NSprjfHldRnd*>(prt->geoSP), lin, tolA, pcA, ptA);
            break;
          default:
            return BdgErrSts(-4);
        }
        if (rc == 0) lift(pcA, P);
      }
    }
  }
  pnt->xyA[0] = std::fmax(pnt->xyA[0], ctool);
  return res;
}

int NSprjHdPtSfT(NSplbfPlyLPnt* pnt, const Plyhedron2* run, NSprjfCtTlSet* set, const int* chkA,
                 const double* tolA) {
  constexpr int kMaxParts = 50;
  NSprjfHldPrt* lists[4] = {set->tlupSP, set->hldSP, set->atcSP, set->kuiSP};
  const std::int32_t nums[4] = {set->numTlup, set->numHld, set->numAtc, set->numKui};
  const int ntool = nums[0] + nums[1] + nums[2] + nums[3];
  // The fixed tables hold 50 parts; a larger holder is refused.
  if (ntool > kMaxParts) return BdgErrSts(-6);
  double box[kMaxParts][5];
  int idx = 0;
  for (int k = 0; k < 4; ++k) {
    for (std::int32_t i = 0; i < nums[k]; ++i, ++idx) {
      const double* B = lists[k][i].BOX;
      box[idx][0] = B[0] + pnt->cpntA[0];
      box[idx][1] = B[1] + pnt->cpntA[0];
      box[idx][2] = B[2] + pnt->cpntA[1];
      box[idx][3] = B[3] + pnt->cpntA[1];
      box[idx][4] = B[4] + pnt->cpntA[2];
    }
  }
  int p2cnt = 0;
  for (std::int32_t ip = 0; ip < run->numpatch; ++ip) {
    HdPatch2* patch = &run->patchA[ip];
    if (patch->setflg == 0) continue;
    double pb[6];
    if (patch->boxP != nullptr) {
      for (int c = 0; c < 6; ++c) pb[c] = patch->boxP[c];
    } else {  // the triangle's own box
      const double* v[3] = {patch->pnt1, patch->pnt2, patch->pnt3};
      for (int c = 0; c < 3; ++c) {
        pb[2 * c] = std::fmin(v[0][c], std::fmin(v[1][c], v[2][c]));
        pb[2 * c + 1] = std::fmax(v[0][c], std::fmax(v[1][c], v[2][c]));
      }
    }
    int chk[kMaxParts];
    int sum = 0;
    for (int i = 0; i < ntool; ++i) {
      const double* b = box[i];
      const bool miss = b[1] < pb[0] || pb[1] < b[0] || b[3] < pb[2] || pb[3] < b[2] || pb[5] < b[4];
      chk[i] = miss ? 0 : chkA[i];
      sum += chk[i];
    }
    if (sum <= 0) continue;
    const int st = NSprjHdPtPhT(pnt, patch, set, chk, tolA);
    if (st < 0) return -6;
    if (st == 1) ++p2cnt;
  }
  return p2cnt > 0 ? 1 : 0;
}
