// Points of a chain of pieces: folded-back boundary ends trimmed, bridges
// over gaps, end corrections at the joints; and the test whether a free
// vertex is already covered by a scan polyline of the plane.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "common/nscmn.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "scan/region_internal.h"
#include "scan/scan_dumps_internal.h"
#include "store/nsplb.h"

namespace {

// Scan coordinate index of a direction code (x for 1, 2; y for 3, 4).
int axisOf(int tmpAxs) { return tmpAxs <= 2 ? 0 : 1; }

struct P2 {
  double a, z;
};
P2 at(const NSplbfPlyLPnt& p, int k) { return P2{p.cpntA[k], p.cpntA[2]}; }

// Does segment A-B cross the line through P along d? Parameter on A-B in
// [0, 1] and a cross product of the directions of at least 1e-8.
bool crsLinSg(P2 P, P2 d, P2 A, P2 B) {
  const P2 s{B.a - A.a, B.z - A.z};
  const double cr = s.a * d.z - s.z * d.a;
  if (std::fabs(cr) < 1e-8) return false;
  const double t = ((P.a - A.a) * d.z - (P.z - A.z) * d.a) / cr;
  return t >= 0.0 && t <= 1.0;
}

// Distance of P from segment A-B (9999.99 for a degenerate segment).
double dstPntSg(P2 P, P2 A, P2 B) {
  const P2 s{B.a - A.a, B.z - A.z};
  const double l2 = s.a * s.a + s.z * s.z;
  if (l2 < 1e-8) return 9999.99;
  double t = ((P.a - A.a) * s.a + (P.z - A.z) * s.z) / l2;
  t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
  const double da = A.a + t * s.a - P.a, dz = A.z + t * s.z - P.z;
  return std::sqrt(da * da + dz * dz);
}

double d2(const double* a, const double* b) {
  double s = 0;
  for (int k = 0; k < 3; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
  return s;
}

}  // namespace

int delOrePly(int tmpAxs, NSscnfTmpLstTbl* lst, int entry, double dist) {
  BDG_TRACE(BDG_ID_delOrePly, "delOrePly");
  const int k = axisOf(tmpAxs);
  NSscnfTmpLst& E = lst->lstA[entry - 1];
  NSscnfTmpPlyL* B = E.tmpPly;
  // Front: the previous piece's last segment and the normal at its end.
  if (B->NPNT > 2 && E.F_LIST != 0) {
    const NSscnfTmpPlyL* Q = lst->lstA[E.F_LIST - 1].tmpPly;
    if (Q->ENTT != 2 && Q->NPNT >= 2) {
      const P2 P = at(Q->PNTP[Q->NPNT - 1], k), R = at(Q->PNTP[Q->NPNT - 2], k);
      const P2 u{P.a - R.a, P.z - R.z}, d{u.z, -u.a};
      const int n = B->NPNT;
      if (crsLinSg(P, d, at(B->PNTP[1], k), at(B->PNTP[n - 1], k))) {
        for (int i = 1; i + 1 < n; ++i) {
          const P2 A = at(B->PNTP[i], k), C = at(B->PNTP[i + 1], k);
          if (!crsLinSg(P, d, A, C)) continue;
          if (dstPntSg(P, A, C) < dist) {
            std::memmove(B->PNTP + 1, B->PNTP + i + 1, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(n - i - 1));
            B->NPNT = n - i;
          }
          break;
        }
      }
    }
  }
  // Back: the next piece's first segment.
  if (B->NPNT > 2 && E.N_LIST != 0) {
    const NSscnfTmpPlyL* Q = lst->lstA[E.N_LIST - 1].tmpPly;
    if (Q->ENTT != 2 && Q->NPNT >= 2) {
      const P2 P = at(Q->PNTP[0], k), R = at(Q->PNTP[1], k);
      const P2 u{R.a - P.a, R.z - P.z}, d{u.z, -u.a};
      const int n = B->NPNT;
      if (crsLinSg(P, d, at(B->PNTP[0], k), at(B->PNTP[n - 2], k))) {
        for (int i = n - 2; i >= 1; --i) {
          const P2 A = at(B->PNTP[i - 1], k), C = at(B->PNTP[i], k);
          if (!crsLinSg(P, d, A, C)) continue;
          if (dstPntSg(P, A, C) < dist) {
            B->PNTP[i] = B->PNTP[n - 1];
            B->NPNT = i + 1;
          }
          break;
        }
      }
    }
  }
  return 0;
}

int NSscnSetPlyPt(const NSscnfTmpLstIdx* chain, NSscnfTmpLst* lstA, int lastEntry, NSplbfPlyLPnt* pnts,
                  double tol) {
  BDG_TRACE(BDG_ID_NSscnSetPlyPt, "NSscnSetPlyPt");
  (void)lastEntry;
  if (bdg_trc.snapping() && NScmnxDbgPth != nullptr && NScmnxDbgPth->pthOn == 1)
    scnDmpLstPth(chain, lstA);
  const bool closed = chain->L_FLG == 1;
  const double tol2 = tol * tol;
  const NSscnfTmpPlyL* first = lstA[chain->sLst - 1].tmpPly;
  const NSscnfTmpPlyL* last = lstA[chain->eLst - 1].tmpPly;
  const bool headBridge = lstA[chain->sLst - 1].SFLG == 1;
  int w = 0;  // points written
  bool prevEndCorr = false;
  int cur = chain->sLst;
  const NSscnfTmpPlyL* prev = nullptr;
  for (int cnt = 0; cur != 0 && cnt < chain->numLst; ++cnt) {
    NSscnfTmpLst& E = lstA[cur - 1];
    const NSscnfTmpPlyL* P = E.tmpPly;
    const bool head = cur == chain->sLst;
    const int n = P->NPNT;
    const NSplbfPlyLPnt& F = P->PNTP[0];
    const NSplbfPlyLPnt& L = P->PNTP[n - 1];
    // Front correction.
    const NSscnfTmpPlyL* before = head ? (closed ? last : nullptr) : prev;
    double f[3] = {0, 0, 0};
    enum { kNone, kShift, kBlend } front = kNone, back = kNone;
    if (before != nullptr) {
      const double* bl = before->PNTP[before->NPNT - 1].cpntA;
      for (int i = 0; i < 3; ++i) f[i] = bl[i] - F.cpntA[i];
      front = P->ENTT == 2 ? kBlend : kShift;
      if (head && before->ENTT == 2 && d2(bl, F.cpntA) < tol2) front = kNone;
    }
    bool sflg = E.SFLG == 1;
    if (prevEndCorr) {
      front = kNone;
      sflg = false;
    }
    // End correction of a boundary piece.
    const NSscnfTmpPlyL* after = E.N_LIST != 0 ? lstA[E.N_LIST - 1].tmpPly : (closed ? first : nullptr);
    double e[3] = {0, 0, 0};
    if (P->ENTT == 2 && after != nullptr && d2(after->PNTP[0].cpntA, L.cpntA) < tol2) {
      for (int i = 0; i < 3; ++i) e[i] = after->PNTP[0].cpntA[i] - L.cpntA[i];
      back = kBlend;
    }
    // Bridge over a gap.
    if (sflg && before != nullptr) {
      double M[3], T[3];
      for (int i = 0; i < 3; ++i) {
        M[i] = F.cpntA[i] + f[i] * 0.5;
        T[i] = F.tpntA[i] + f[i] * 0.5;
      }
      if (head) {
        pnts[w] = F;
        std::memcpy(pnts[w].cpntA, M, sizeof M);
        std::memcpy(pnts[w].tpntA, T, sizeof T);
        ++w;
      } else {
        pnts[w] = pnts[w - 1];
        std::memcpy(pnts[w].cpntA, M, sizeof M);
        std::memcpy(pnts[w].tpntA, T, sizeof T);
        pnts[w + 1] = F;
        std::memcpy(pnts[w + 1].cpntA, M, sizeof M);
        std::memcpy(pnts[w + 1].tpntA, T, sizeof T);
        w += 2;
      }
      front = kNone;
      f[0] = f[1] = f[2] = 0.0;
    }
    const int s0 = w;
    std::memcpy(pnts + w, P->PNTP, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(n));
    w += n;
    const double ff = f[0] * f[0] + f[1] * f[1] + f[2] * f[2];
    const double ee = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
    bool blend = front == kBlend || back == kBlend;
    if (ff < 1e-12 && ee < 1e-12) blend = false;
    if (blend && n > 1) {
      for (int i = 0; i < n; ++i) {
        const double r = static_cast<double>(i) / (n - 1);
        for (int j = 0; j < 3; ++j) pnts[s0 + i].cpntA[j] += r * e[j] + (1.0 - r) * f[j];
      }
    } else {
      if (front != kNone)
        for (int j = 0; j < 3; ++j) pnts[s0].cpntA[j] += f[j];
      if (back != kNone)
        for (int j = 0; j < 3; ++j) pnts[w - 1].cpntA[j] += e[j];
    }
    prevEndCorr = back != kNone;
    prev = P;
    cur = E.N_LIST;
  }
  if (headBridge && w > 0) {
    pnts[w] = pnts[w - 1];
    std::memcpy(pnts[w].cpntA, pnts[0].cpntA, sizeof pnts[0].cpntA);
    std::memcpy(pnts[w].tpntA, pnts[0].tpntA, sizeof pnts[0].tpntA);
  }
  return 0;
}

int NSscnChkVtxAc(int code, int numScnPly, const NSscnfScnPlyL* scnPlyA, const NSscnfTmpPlyL* vtx) {
  BDG_TRACE(BDG_ID_NSscnChkVtxAc, "NSscnChkVtxAc");
  if (code < 1 || code > 4) return -1;
  if (numScnPly < 0 || vtx == nullptr || vtx->NPNT < 1) return 1;
  const int k = axisOf(code);
  const double* c = vtx->PNTP[0].cpntA;
  const double* A = vtx->BOX;
  const double aMin = A[2 * k], aMax = A[2 * k + 1];
  const double rad = vtx->RAD;
  auto cls = [&](double a) { return a < aMin ? 1 : a > aMax ? 3 : 2; };
  for (int p = 0; p < numScnPly; ++p) {
    const NSscnfScnPlyL& S = scnPlyA[p];
    if (!(S.BOX[2 * k] <= aMin && aMax <= S.BOX[2 * k + 1] && A[4] <= S.BOX[5])) continue;
    if (A[5] < S.BOX[4]) return 0;
    if (S.PNTP == nullptr) continue;
    int s = 0;
    bool near = false;
    double m1 = 0, m2 = 0;
    for (int i = 0; i + 1 < S.NPNT; ++i) {
      const double* P = S.PNTP[i].cpntA;
      const double* Q = S.PNTP[i + 1].cpntA;
      if (d2(P, Q) < 1e-28) continue;
      const int cp = cls(P[k]), cq = cls(Q[k]);
      if (cp == cq && cp != 2) {
        if (s != 0) break;
        continue;
      }
      if ((cp == 2 && P[2] < c[2]) || (cq == 2 && Q[2] < c[2])) {
        if (s == 1) break;
        continue;
      }
      if (!(cp == 2 && cq == 2 && P[2] > A[5] && Q[2] > A[5])) {
        if (d2(P, c) < rad * rad || d2(Q, c) < rad * rad) {
          near = true;
        } else {
          double sq[3], pc[3];
          for (int j = 0; j < 3; ++j) {
            sq[j] = Q[j] - P[j];
            pc[j] = c[j] - P[j];
          }
          const double t = (sq[0] * pc[0] + sq[1] * pc[1] + sq[2] * pc[2]) / d2(P, Q);
          if (t >= 0.0 && t <= 1.0) {
            double fo[3];
            for (int j = 0; j < 3; ++j) fo[j] = P[j] + t * sq[j];
            if (d2(fo, c) < rad * rad) near = true;
          }
        }
      }
      if (cp == 2 && cq == 2) {
        if (s == 0) break;
      } else if (cp != 2 && cq != 2) {
        if (s == 0) {
          m1 = P[k];
          m2 = Q[k];
          s = 2;
        }
      } else if (s == 0) {
        m1 = P[k];
        s = 1;
      } else if (s == 1) {
        m2 = Q[k];
        s = 2;
      }
      if (s == 2) {
        if (!near && ((m1 < aMin && m2 > aMax) || (m1 > aMin && m2 < aMax))) return 0;
        s = 0;
        near = false;
      }
    }
  }
  return 1;
}
