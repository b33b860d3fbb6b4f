// Correction of a trace-line step inside one scan cell. A step that climbs or
// drops steeply between the scan lines bounding its cell would cut through
// the model; check points are put on it, each is moved onto the surface the
// cell's four scan lines describe (their points lie on the model), the moved
// points are tested against the step, and the accepted ones are inserted
// into the trace line between the step's ends.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/trace_correction_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

constexpr char kMe[] = "NSkvnHsiTrsLN";

double caseDistance() {
  return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
}
// The offset radius: tool radius plus THICK.
double offsetRadius() {
  const NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  return c != nullptr ? c->toolRad + c->thick : 0.0;
}

// All three components strictly below lim in size.
bool allBelow(const double* v, double lim) {
  return std::fabs(v[0]) < lim && std::fabs(v[1]) < lim && std::fabs(v[2]) < lim;
}
void unitOrZero(const double* v, double* out) {
  const double n = std::sqrt(zqDot3(v, v));
  for (int k = 0; k < 3; ++k) out[k] = n > 0.0 ? v[k] / n : 0.0;
}

void freeIf(void* p) {
  if (p != nullptr) BmFreeArea(p);
}
void freeLine(NSkvnfPntsLin* l) {
  freeIf(l->pntsSP);
  freeIf(l->flgP);
  freeIf(l->iDatP);
  freeIf(l->dDatP);
  *l = NSkvnfPntsLin{};
}

// Debug lines are written while the function is traced and the CL stage's
// step-by-step switch is on.
bool dbgOn(const BdgTrcGuard& g) { return g.snapping() && NSkvnxDbgFlg == 1; }

// A failing step's line, written in debug mode only.
int stepFail(int status, const char* op, int res) {
  if (NSkvnxDbgMode == 0) {
    std::printf("\n[%s ERROR] in %s(): %d [ CL No. %d ]\n", kMe, op, res, NSkvnxCLNo);
  }
  return status;
}

void snapPoint(const char* pre, const char* label, const double* p) {
  BdgSnpLinF("%s %s%lf, %lf, %lf", pre, label, p[0], p[1], p[2]);
}

}  // namespace

int kvnCalDivPnt(const double* A, const double* B, int mode, int axis, double ratio,
                 const double* p, double* out) {
  BDG_TRACE(BDG_ID_kvnCalDivPnt, "kvnCalDivPnt");
  const double d[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
  if (mode == 1) {
    // A segment with no extent on the axis nor in z gives its start point.
    auto onZ = [&] { return std::fabs(d[2]) > 0.0 ? (p[2] - A[2]) / d[2] : 0.0; };
    if (axis == 0 || axis == 1) {
      ratio = std::fabs(d[axis]) > 0.0001 ? (p[axis] - A[axis]) / d[axis] : onZ();
    } else {
      ratio = onZ();
    }
    ratio = std::fabs(ratio);
  }
  for (int k = 0; k < 3; ++k) out[k] = A[k] + ratio * d[k];
  return 0;
}

int kvnSrhDivPos(const NSkvnfPntsLin* side, const double* p, int start, int* axisP, double dist,
                 int* posP, int* eqP, int zFirst) {
  BDG_TRACE(BDG_ID_kvnSrhDivPos, "kvnSrhDivPos");
  *posP = -1;
  *eqP = 0;
  const int n = side->numPnt;
  if (start >= n - 1) return -2;
  const double(*pt)[3] = side->pntsSP;
  const double tol2 = dist * dist;
  if (n == 2) {
    *posP = 0;
    if (zqDist2(3, p, pt[0]) < tol2) {
      *eqP = 1;
    } else if (zqDist2(3, p, pt[1]) < tol2) {
      *eqP = 1;
      *posP = 1;
    }
    return 0;
  }
  const int axis = *axisP;
  // Pass 0 runs the first family of tests over the segments, pass 1 the
  // other one: c is the coordinate compared (the axis, or z as 2).
  for (int pass = 0; pass < 2; ++pass) {
    const bool onZ = (zFirst == 1) != (pass == 1);
    const int c = onZ ? 2 : axis;
    for (int i = start; i < n - 1; ++i) {
      const double a0 = p[c] - pt[i][c];
      const double a1 = p[c] - pt[i + 1][c];
      int at = -1;
      if (std::fabs(a0) < 0.01) {
        at = i;
        *eqP = 1;
      } else if (i == n - 2 && std::fabs(a1) < 0.01) {
        at = i + 1;
        *eqP = 1;
      } else if (a0 * a1 < 0.0) {
        at = i;
      }
      if (at >= 0) {
        *posP = at;
        *axisP = c;
        return 0;
      }
    }
  }
  return -1;
}

int kvnHsi1stOP(const NSkvnfPntsLin* sideA, const double* lngA, const double* p, int hsiPtId,
                double dist, double (*hsiPntSA)[3]) {
  BDG_TRACE(BDG_ID_kvnHsi1stOP, "kvnHsi1stOP");
  const int first = hsiPtId == 1 ? 2 : 0;
  const int last = hsiPtId == 0 ? 1 : 3;
  for (int pair = first; pair < last; pair += 2) {
    const double lo = std::fmin(lngA[pair], lngA[pair + 1]);
    const double hi = std::fmax(lngA[pair], lngA[pair + 1]);
    if (lo * 3.5 < hi) return -99;
  }
  for (int pair = first; pair < last; pair += 2) {
    // A pair whose two sides both run steeper than 0.95 is searched on z
    // first and its points compared in space.
    int steepCnt = 0;
    for (int k = pair; k < pair + 2; ++k) {
      const NSkvnfPntsLin& s = sideA[k];
      if (s.numPnt < 2) continue;
      const double* a = s.pntsSP[0];
      const double* b = s.pntsSP[s.numPnt - 1];
      const double len = std::sqrt(zqDist2(3, a, b));
      if (len > 0.0 && std::fabs(b[2] - a[2]) / len > 0.95) ++steepCnt;
    }
    const int zFirst = steepCnt == 2 ? 1 : 0;
    for (int k = pair; k < pair + 2; ++k) {
      const NSkvnfPntsLin& s = sideA[k];
      if (s.numPnt < 2) continue;
      double best3 = 1.0e9, best2 = 1.0e9;
      bool found = false;
      for (int start = 0; start < s.numPnt - 1;) {
        int axis = k < 2 ? 0 : 1;
        int pos = -1, eq = 0;
        if (kvnSrhDivPos(&s, p, start, &axis, dist, &pos, &eq, zFirst) != 0) {
          if (found) break;
          return -1;
        }
        double q[3];
        if (eq == 1) {
          std::memcpy(q, s.pntsSP[pos], sizeof q);
        } else if (kvnCalDivPnt(s.pntsSP[pos], s.pntsSP[pos + 1], 1, axis, 0.0, p, q) != 0) {
          return -2;
        }
        const double d3 = std::sqrt(zqDist2(3, p, q));
        const double dxy2 = (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]);
        const bool better = std::fabs(d3 - best3) < NSkvnxScnPth && zFirst == 0 ? dxy2 < best2
                                                                                : d3 < best3;
        if (better) {
          std::memcpy(hsiPntSA[k], q, sizeof q);
          best3 = d3;
          best2 = dxy2;
          found = true;
        }
        start = pos + 1;
      }
      if (!found) return -1;
    }
  }
  return 0;
}

int kvnHsi2ndOP(const NSkvnfScnInf* scnHedSA, const double (*hsiPntSA)[3], int hsiPtId,
                const double* p, double (*outA)[3]) {
  BDG_TRACE(BDG_ID_kvnHsi2ndOP, "kvnHsi2ndOP");
  // The pair's points are interpolated at p's fraction of the pitch from
  // the lower line of the pair.
  const int lo = hsiPtId == 0 ? 0 : 2;
  const int axis = hsiPtId == 0 ? 1 : 0;
  const double ratio = (p[axis] - scnHedSA[lo].pthPos) / NSkvnxScnPth;
  kvnCalDivPnt(hsiPntSA[lo], hsiPntSA[lo + 1], 0, axis, ratio, p, outA[hsiPtId]);
  return 0;
}

int kvnHsi3rdOP(const double (*c2A)[3], int hsiPtId, double maxMovDist2, const double* zBoxA,
                int single, int zJdgFlg, const double* hvec, double tol2, double* p) {
  BDG_TRACE(BDG_ID_kvnHsi3rdOP, "kvnHsi3rdOP");
  const double* c = c2A[hsiPtId];
  const double w[3] = {c[0] - p[0], c[1] - p[1], c[2] - p[2]};
  const double w2 = zqDot3(w, w);
  const double R = offsetRadius();
  if (w2 <= tol2) return 1;
  if (w2 > R * R) return 6;
  // The horizontal part of the move is compared with tol2 itself, a squared
  // length, as the movement checks of this correction always have been.
  const double wxy = std::sqrt(w[0] * w[0] + w[1] * w[1]);
  if (wxy >= tol2) {
    if (zJdgFlg == 1) {
      if (std::fabs(w[2]) > 0.0001) return 8;
    } else {
      const double cosA = (hvec[0] * std::fabs(w[0]) + hvec[1] * std::fabs(w[1])) / wxy;
      if (cosA < 0.96592583) return 3;
    }
  }
  if (w[2] * w[2] > maxMovDist2) return 4;
  if (c[2] < zBoxA[0] || c[2] > zBoxA[1]) return 5;
  const double D = caseDistance();
  const double zChkTol = (single == 1 ? 2.5 * D : D) + 1e-10;
  if (w[2] < -10.0 * D && std::fabs(c[2] - zBoxA[0]) > zChkTol) return 7;
  std::memcpy(p, c, 3 * sizeof(double));
  return 0;
}

int kvnGetMshEG(NSkvnfUnCutRegion* ucr, const double (*cornerA)[2], const NSkvnfScnInf* scnHedSA,
                double dist, NSkvnfPntsLin* sideA, double* lngA, int* flg9P) {
  BDG_TRACE(BDG_ID_kvnGetMshEG, "kvnGetMshEG");
  for (int k = 0; k < 4; ++k) sideA[k] = NSkvnfPntsLin{};
  *flg9P = 0;
  if (ucr == nullptr) return -1;
  // Corners of each side: x lines run along x, y lines along y.
  static constexpr int kEnds[4][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}};
  int rc = 0;
  for (int k = 0; k < 4 && rc == 0; ++k) {
    const int d = k < 2 ? 0 : 1;
    const std::int32_t no = scnHedSA[k].pthNo;
    const std::int32_t* noA = d == 0 ? ucr->xScnNoA : ucr->yScnNoA;
    const NSkvnfUnCutRng* scn = d == 0 ? ucr->xScnSP : ucr->yScnSP;
    const std::int32_t num = d == 0 ? ucr->numScnX : ucr->numScnY;
    if (scn == nullptr || num <= 0) {
      rc = 1;
      break;
    }
    NSscnfScnLin* lin = nullptr;
    if (no >= noA[0] && no <= noA[1] && no - noA[0] < num) lin = scn[no - noA[0]].scnLinSP;
    if (lin == nullptr) {
      const NSscnfScnSet* set = NSkvnxScnSetA[d];
      if (set != nullptr && set->scnLinA != nullptr && no >= 0 && no < set->numScnLin) {
        lin = &set->scnLinA[no];
      }
    }
    if (lin == nullptr) {
      rc = 1;
      break;
    }
    double rng[2] = {cornerA[kEnds[k][0]][d], cornerA[kEnds[k][1]][d]};
    NSkvnfPntsLin work{};
    const int st = NSkvnClpGetPT(lin, rng, 1, 1, dist, &sideA[k], &work);
    freeLine(&work);
    if (st != 0) {
      rc = st == 1 ? 1 : -2;
      break;
    }
    NSkvnfPntsLin& s = sideA[k];
    freeIf(s.iDatP);
    freeIf(s.dDatP);
    s.iDatP = nullptr;
    s.dDatP = nullptr;
    double sum = 0.0;
    for (int i = 0; i + 1 < s.numPnt; ++i) sum += zqDist2(3, s.pntsSP[i], s.pntsSP[i + 1]);
    lngA[k] = std::sqrt(sum);
    if (s.numPnt >= 2 && s.flgP != nullptr) {
      for (int i = 0; i < s.numPnt; ++i) {
        if (s.flgP[i] == 9) *flg9P = 1;
      }
    }
  }
  if (rc != 0) {
    for (int k = 0; k < 4; ++k) freeLine(&sideA[k]);
    *flg9P = 0;
  }
  return rc;
}

int kvnMakChkPt(const NSkvnfCLPoint* lst, const NSkvnfCLPoint* nw, int steep, NSkvnfPntsLin* chk,
                double* chkWidthP) {
  BDG_TRACE(BDG_ID_kvnMakChkPt, "kvnMakChkPt");
  *chk = NSkvnfPntsLin{};
  if (lst == nullptr || nw == nullptr) return -1;
  const double* P0 = lst->clptS.pntS;
  const double* P1 = nw->clptS.pntS;
  const double len = std::sqrt(zqDist2(3, P0, P1));
  int n = NSkvnxKspDist > 0.0 ? static_cast<int>(len / NSkvnxKspDist) : 0;
  if (n == 0) {
    if (steep != 1) return 1;
    n = 1;
  }
  chk->pntsSP = static_cast<double(*)[3]>(
      BmAllocAry(bdg_trc.id(), static_cast<std::int64_t>(n) * 3, sizeof(double)));
  chk->flgP = static_cast<std::int32_t*>(
      BmAllocAry(bdg_trc.id(), n, sizeof(std::int32_t)));
  if (chk->pntsSP == nullptr || chk->flgP == nullptr) {
    freeLine(chk);
    return -2;
  }
  chk->numPnt = n;
  const double w = len / (n + 1);
  for (int k = 1; k <= n; ++k) {
    const double t = k * w / len;
    for (int a = 0; a < 3; ++a) chk->pntsSP[k - 1][a] = P0[a] + t * (P1[a] - P0[a]);
    chk->flgP[k - 1] = 0;
  }
  *chkWidthP = w;
  return 0;
}

int kvnAddHsiPT(NSkvnfCLData* cl, int dir, NSkvnfCLPoint** curP, NSkvnfPntsLin* chk,
                const NSkvnfCLPoint* nw) {
  BDG_TRACE(BDG_ID_kvnAddHsiPT, "kvnAddHsiPT");
  if (cl == nullptr || curP == nullptr || *curP == nullptr) return -1;
  // Zig-zag filter: an accepted point at which the height turns back
  // between its accepted neighbours (the step's ends at the ends) is dropped.
  const double* pre = (*curP)->clptS.pntS;
  for (int i = 0; i < chk->numPnt; ++i) {
    if (chk->flgP[i] != 1) continue;
    const double* post = nw->clptS.pntS;
    for (int j = i + 1; j < chk->numPnt; ++j) {
      if (chk->flgP[j] == 1) {
        post = chk->pntsSP[j];
        break;
      }
    }
    const double* q = chk->pntsSP[i];
    const double zz = (q[2] - pre[2]) * (post[2] - q[2]);
    if (std::fabs(zz) > 0.001 && zz < 0.0) {
      chk->flgP[i] = 0;
    } else {
      pre = q;
    }
  }
  for (int i = 0; i < chk->numPnt; ++i) {
    if (chk->flgP[i] != 1) continue;
    auto* np = static_cast<NSkvnfCLPoint*>(BmAllocArea(bdg_trc.id(), sizeof(NSkvnfCLPoint)));
    if (np == nullptr) return -2;
    std::memset(np, 0, sizeof *np);
    np->no = -1;
    np->scnInfS.scnDir = 7;
    np->clptS.type = 5;
    np->clptS.clip = 1;
    np->clptS.useFlg = 1;
    std::memcpy(np->clptS.pntS, chk->pntsSP[i], sizeof np->clptS.pntS);
    np->clptS.clippar = -1.0e9;
    NSkvnfCLData* t = cl;
    const int st = NSkvnAddTrpCL(cl->clno, &t, dir, curP, np);
    if (st != 0) {
      if (np->preSP == nullptr && np->nxtSP == nullptr && cl->clPntSP != np) BmFreeArea(np);
      return -3;
    }
  }
  return 0;
}

int kvnHTLSub08(int prt, const NSkvnfPntsLin* sideA, const NSkvnfCLPoint* lst,
                const NSkvnfCLPoint* nw, int* sameP) {
  BDG_TRACE(BDG_ID_kvnHTLSub08, "kvnHTLSub08");
  *sameP = 0;
  if (lst == nullptr || nw == nullptr) return -1;
  const double* P0 = lst->clptS.pntS;
  const double* P1 = nw->clptS.pntS;
  bool m0 = false, m1 = false;
  for (int k = 0; k < 4; ++k) {
    const NSkvnfPntsLin& s = sideA[k];
    if (s.flgP == nullptr) continue;
    for (int i = 0; i < s.numPnt; ++i) {
      if (s.flgP[i] != 9) continue;
      const double dp0[3] = {P0[0] - s.pntsSP[i][0], P0[1] - s.pntsSP[i][1],
                             P0[2] - s.pntsSP[i][2]};
      const double dp1[3] = {P1[0] - s.pntsSP[i][0], P1[1] - s.pntsSP[i][1],
                             P1[2] - s.pntsSP[i][2]};
      if (!m0 && allBelow(dp0, 0.001)) m0 = true;
      if (!m1 && allBelow(dp1, 0.001)) m1 = true;
    }
  }
  const bool dbg = prt == 1 && bdg_trc.snapping();
  char pre[64] = "";
  if (dbg) {
    std::snprintf(pre, sizeof pre, "<S:%2d/C:%2d %s>", NSkvnxDbgSCCnt[0], NSkvnxDbgSCCnt[1],
                  "kvnHTLSub08");
  }
  if (m0 && m1) {
    *sameP = 1;
    return 1;
  }
  const NSkvnfCLPoint* Q = lst->preSP;
  if (Q == nullptr) return 2;
  const double v[3] = {P0[0] - P1[0], P0[1] - P1[1], P0[2] - P1[2]};
  if (allBelow(v, 0.01)) {
    *sameP = 1;
    return 3;
  }
  double d[3];
  unitOrZero(v, d);
  double e[3];
  for (;; Q = Q->preSP) {
    if (Q == nullptr) {
      *sameP = 1;
      return 4;
    }
    for (int a = 0; a < 3; ++a) e[a] = Q->clptS.pntS[a] - P0[a];
    if (!allBelow(e, 0.01)) break;
  }
  double ue[3];
  unitOrZero(e, ue);
  const double cosA = zqDot3(ue, d);
  *sameP = cosA > 0.939692620785911 ? 1 : 0;
  if (dbg) BdgSnpLinF("%s cos = %lf, same = %d", pre, cosA, *sameP);
  return 0;
}

namespace {

// Where q lies along the point line side: the index of its nearest segment
// plus the fraction along it.
double sidePos(const NSkvnfPntsLin& side, const double* q) {
  double best = 1.0e300, pos = 0.0;
  for (int i = 0; i + 1 < side.numPnt; ++i) {
    const double* a = side.pntsSP[i];
    const double* b = side.pntsSP[i + 1];
    const double e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double l2 = zqDot3(e, e);
    double t = 0.0;
    if (l2 > 0.0) {
      const double w[3] = {q[0] - a[0], q[1] - a[1], q[2] - a[2]};
      t = std::fmin(1.0, std::fmax(0.0, zqDot3(w, e) / l2));
    }
    const double f[3] = {a[0] + t * e[0], a[1] + t * e[1], a[2] + t * e[2]};
    const double d2 = zqDist2(3, q, f);
    if (d2 < best) best = d2, pos = i + t;
  }
  return pos;
}

// The vertex of side strictly between its points qa and qb that lies
// deepest below the chord qa-qb, by more than dist: the fold of a concave
// crease the chord passes over. False when there is none.
bool foldVertex(const NSkvnfPntsLin& side, const double* qa, const double* qb, double dist,
                double* out) {
  const double pa = sidePos(side, qa), pb = sidePos(side, qb);
  const double lo = std::fmin(pa, pb), hi = std::fmax(pa, pb);
  const double e[3] = {qb[0] - qa[0], qb[1] - qa[1], qb[2] - qa[2]};
  const double l2 = zqDot3(e, e);
  double deepest = dist;
  bool found = false;
  for (int j = static_cast<int>(std::floor(lo)) + 1; j < hi && j < side.numPnt; ++j) {
    if (j - lo < 1e-9 || hi - j < 1e-9) continue;
    const double* v = side.pntsSP[j];
    const double w[3] = {v[0] - qa[0], v[1] - qa[1], v[2] - qa[2]};
    const double t = l2 > 0.0 ? std::fmin(1.0, std::fmax(0.0, zqDot3(w, e) / l2)) : 0.0;
    const double c[3] = {qa[0] + t * e[0], qa[1] + t * e[1], qa[2] + t * e[2]};
    const double below = c[2] - v[2];
    const double d = std::sqrt(zqDist2(3, v, c));
    if (below > dist && d > deepest) {
      deepest = d;
      std::memcpy(out, v, 3 * sizeof(double));
      found = true;
    }
  }
  return found;
}

// A step that climbs out of a concave crease of the tool-centre surface
// (a floor meeting a wall) is corrected to points on either face; the chord
// between the last point on one face and the first on the other passes
// over the crease and leaves the material in the fold uncut. Each such gap
// between accepted points (the step's ends included) gets the point of the
// crease between them: on each side of the chosen pair the vertex between
// the two points' side points that lies deepest below their chord, taken
// across the cell at the two points' mean position. The side points of the
// ends are in sideP0 and sideP1 (null: that gap is not examined), those of
// the check points in sidePtA. Returns the number of points put in (their
// flag 1), or -2 without memory (areas of user id uid).
int insertFolds(std::int32_t uid, const NSkvnfPntsLin* sideA, const NSkvnfScnInf* scnHedSA,
                int hsiPtId, double dist, const double* P0, const double* P1,
                const double (*sideP0)[3], const double (*sideP1)[3],
                const double (*sidePtA)[2][3], NSkvnfPntsLin* chk) {
  if (hsiPtId != 0 && hsiPtId != 1) return 0;
  const int n = chk->numPnt;
  const NSkvnfPntsLin& s0 = sideA[2 * hsiPtId];
  const NSkvnfPntsLin& s1 = sideA[2 * hsiPtId + 1];
  // Across the cell: the pair's sides are its lines at ratio 0 and 1.
  const int lo = hsiPtId == 0 ? 0 : 2;
  const int axis = hsiPtId == 0 ? 1 : 0;
  auto ratio = [&](const double* p) {
    const double r = (p[axis] - scnHedSA[lo].pthPos) / NSkvnxScnPth;
    return std::fmin(1.0, std::fmax(0.0, r));
  };
  // The fold between two consecutive points of the step (a and b with
  // their points on the pair's sides), when both sides show it.
  auto fold = [&](const double* a, const double (*sa)[3], const double* b,
                  const double (*sb)[3], double* f) {
    if (sa == nullptr || sb == nullptr) return false;
    double v0[3], v1[3];
    if (!foldVertex(s0, sa[0], sb[0], dist, v0) || !foldVertex(s1, sa[1], sb[1], dist, v1)) {
      return false;
    }
    const double r = 0.5 * (ratio(a) + ratio(b));
    for (int k = 0; k < 3; ++k) f[k] = v0[k] + r * (v1[k] - v0[k]);
    return zqDist2(3, f, a) > dist * dist && zqDist2(3, f, b) > dist * dist;
  };

  // At most one fold in each gap between accepted points (the step's ends
  // included).
  const std::int64_t cap = 2 * static_cast<std::int64_t>(n) + 1;
  auto* pts = static_cast<double(*)[3]>(BmAllocAry(uid, cap, 3 * sizeof(double)));
  auto* flg = static_cast<std::int32_t*>(BmAllocAry(uid, cap, sizeof(std::int32_t)));
  if (pts == nullptr || flg == nullptr) {
    if (pts != nullptr) BmFreeArea(pts);
    if (flg != nullptr) BmFreeArea(flg);
    return -2;
  }
  int m = 0, added = 0;
  const double* a = P0;
  const double(*sa)[3] = sideP0;
  for (int i = 0; i <= n; ++i) {
    const bool end = i == n;
    if (!end && chk->flgP[i] != 1) {
      std::memcpy(pts[m], chk->pntsSP[i], sizeof pts[m]);
      flg[m++] = chk->flgP[i];
      continue;
    }
    const double* b = end ? P1 : chk->pntsSP[i];
    const double(*sb)[3] = end ? sideP1 : sidePtA[i];
    double f[3];
    if (fold(a, sa, b, sb, f)) {
      std::memcpy(pts[m], f, sizeof pts[m]);
      flg[m++] = 1;
      ++added;
    }
    if (end) break;
    std::memcpy(pts[m], b, sizeof pts[m]);
    flg[m++] = 1;
    a = b;
    sa = sb;
  }
  if (added == 0) {
    BmFreeArea(pts);
    BmFreeArea(flg);
    return 0;
  }
  BmFreeArea(chk->pntsSP);
  BmFreeArea(chk->flgP);
  chk->pntsSP = pts;
  chk->flgP = flg;
  chk->numPnt = m;
  return added;
}

// Whether a vertex of side strictly between its points qa and qb lies
// deeper than dist under the chord qa-qb, measured upright at the vertex's
// place in plan: a concave fold the chord passes over. A chord with no
// extent in plan passes over nothing.
bool underChord(const NSkvnfPntsLin& side, const double* qa, const double* qb, double dist) {
  const double e[3] = {qb[0] - qa[0], qb[1] - qa[1], qb[2] - qa[2]};
  const double l2 = e[0] * e[0] + e[1] * e[1];
  if (l2 < dist * dist) return false;
  const double pa = sidePos(side, qa), pb = sidePos(side, qb);
  const double lo = std::fmin(pa, pb), hi = std::fmax(pa, pb);
  for (int j = static_cast<int>(std::floor(lo)) + 1; j < hi && j < side.numPnt; ++j) {
    if (j - lo < 1e-9 || hi - j < 1e-9) continue;
    const double* v = side.pntsSP[j];
    const double t = ((v[0] - qa[0]) * e[0] + (v[1] - qa[1]) * e[1]) / l2;
    if (t <= 0.0 || t >= 1.0) continue;
    if (qa[2] + t * e[2] - v[2] > dist) return true;
  }
  return false;
}

// Whether the step P0-P1 passes over a concave fold that the cell's lines
// show: on either pair of opposite lines, both lines hold a vertex between
// the ends' points on them deeper than dist under their chord.
bool stepOverFold(const NSkvnfPntsLin* sideA, const double* lngA, double dist, const double* P0,
                  const double* P1) {
  for (int id = 0; id < 2; ++id) {
    double endA[2][4][3] = {};
    if (kvnHsi1stOP(sideA, lngA, P0, id, dist, endA[0]) != 0) continue;
    if (kvnHsi1stOP(sideA, lngA, P1, id, dist, endA[1]) != 0) continue;
    if (underChord(sideA[2 * id], endA[0][2 * id], endA[1][2 * id], dist) &&
        underChord(sideA[2 * id + 1], endA[0][2 * id + 1], endA[1][2 * id + 1], dist)) {
      return true;
    }
  }
  return false;
}

}  // namespace

int NSkvnHsiTrsLN(NSkvnfCLData* cl, int dir, NSkvnfCLPoint** prePntP, NSkvnfCLPoint* lstPnt,
                  NSkvnfCLPoint* newPnt, NSkvnfUnCutRegion* ucr, const NSkvnfScnInf* mshA) {
  BDG_TRACE(BDG_ID_NSkvnHsiTrsLN, "NSkvnHsiTrsLN");
  if (cl == nullptr || prePntP == nullptr || *prePntP == nullptr || lstPnt == nullptr ||
      newPnt == nullptr || ucr == nullptr || mshA == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", kMe, NSkvnxCLNo);
    return -1;
  }
  if (mshA[0].pthNo == mshA[1].pthNo || mshA[2].pthNo == mshA[3].pthNo) return 4;
  const double D = caseDistance();
  const double* P0 = lstPnt->clptS.pntS;
  const double* P1 = newPnt->clptS.pntS;
  const double v[3] = {P0[0] - P1[0], P0[1] - P1[1], P0[2] - P1[2]};
  const double dxy2 = v[0] * v[0] + v[1] * v[1];
  const double len2 = dxy2 + v[2] * v[2];
  if (std::fabs(v[2]) < D) return 1;
  if (dxy2 > 8.0 * NSkvnxScnPth2) return 2;
  const int steep = std::fabs(v[2]) / std::sqrt(len2) > 0.5 ? 1 : 0;
  if (steep == 0 && (len2 < NSkvnxKspDist2 || len2 >= 2.0 * NSkvnxScnPth2)) return 3;

  const int zJdgFlg = 1.5 * (std::fabs(v[0]) + std::fabs(v[1])) < std::fabs(v[2]) ? 1 : 0;
  const double dxy = std::sqrt(dxy2);
  const double hvec[3] = {dxy > 0.0 ? std::fabs(v[0]) / dxy : 0.0,
                          dxy > 0.0 ? std::fabs(v[1]) / dxy : 0.0, 0.0};
  const double zBoxA[2] = {std::fmin(P0[2], P1[2]) - D, std::fmax(P0[2], P1[2]) - 2.0 * D};
  const double cornerA[4][2] = {{mshA[2].pthPos, mshA[0].pthPos},
                                {mshA[3].pthPos, mshA[0].pthPos},
                                {mshA[2].pthPos, mshA[1].pthPos},
                                {mshA[3].pthPos, mshA[1].pthPos}};
  const bool dbg = dbgOn(bdg_trc);
  char pre[64] = "";
  if (dbg) {
    std::snprintf(pre, sizeof pre, "<S:%2d/C:%2d %s>", NSkvnxDbgSCCnt[0], NSkvnxDbgSCCnt[1], kMe);
    BdgSnpLinF("\n%s ===== Hosei Syori Start ==============", pre);
    BdgSnpLinF("%s trsLastPtSP = ", pre);
    NSkvnDspCLPnt(lstPnt);
    BdgSnpLinF("%s newTrsPtSP = ", pre);
    NSkvnDspCLPnt(newPnt);
    snapPoint(pre, "trsVctS = ", v);
    BdgSnpLinF("%s NSkvnxScnPth2 = %lf, NSkvnxKspDist2 = %lf", pre, NSkvnxScnPth2, NSkvnxKspDist2);
    for (int k = 0; k < 4; ++k) {
      BdgSnpLinF("%s scnHedSA[%1d] = ", pre, k);
      NSkvnDspScnIf(mshA[k]);
    }
    BdgSnpLinF("%s dmyDist: %lf", pre, std::sqrt(len2));
    double u[3];
    unitOrZero(v, u);
    BdgSnpLinF("%s unitTrsVctS: %lf, %lf, %lf", pre, u[0], u[1], u[2]);
    BdgSnpLinF("%s zRatio: %lf", pre, std::fabs(v[2]) / std::sqrt(len2));
  }

  NSkvnfPntsLin sideA[4]{};
  NSkvnfPntsLin chk{};
  double(*sidePtA)[2][3] = nullptr;  // the chosen pair's side points of each check point
  auto finish = [&](int status) {
    for (NSkvnfPntsLin& s : sideA) freeLine(&s);
    freeLine(&chk);
    freeIf(sidePtA);
    if (dbg) BdgSnpLinF("%s Return Status: %d", pre, status);
    return status;
  };
  double lngA[4] = {0.0, 0.0, 0.0, 0.0};
  int flg9 = 0;
  int st = kvnGetMshEG(ucr, cornerA, mshA, D, sideA, lngA, &flg9);
  if (st == 1) return finish(100);
  if (st < 0) return finish(stepFail(-3, "kvnGetMshEG", st));
  if (flg9 == 1) {
    int same = 0;
    st = kvnHTLSub08(dbg ? 1 : 0, sideA, lstPnt, newPnt, &same);
    if (st < 0) return finish(stepFail(-9, "kvnHTLSub08", st));
    // A step running on in the direction of the one before needs no
    // correction, unless it passes over a fold: down a wall from the
    // rounded edge at its top straight to the floor beyond the crease.
    if (same == 1 && (st != 0 || !stepOverFold(sideA, lngA, D, P0, P1))) return finish(5);
  }
  double chkWidth = 0.0;
  st = kvnMakChkPt(lstPnt, newPnt, steep, &chk, &chkWidth);
  if (st < 0) return finish(stepFail(-4, "kvnMakChkPt", st));
  if (st == 1) return finish(4);
  const int single = steep == 1 && chk.numPnt == 1 ? 1 : 0;
  const double R = offsetRadius();
  const double maxMovDist2 = std::fmin(std::fmin(len2 / 4.0, 4.0 * chkWidth * chkWidth), R * R);

  sidePtA = static_cast<double(*)[2][3]>(
      BmAllocAry(bdg_trc.id(), static_cast<std::int64_t>(chk.numPnt) * 6, sizeof(double)));
  if (sidePtA == nullptr) return finish(stepFail(-4, "kvnMakChkPt", -2));
  int hsiPtId = -1;
  for (int i = 0; i < chk.numPnt; ++i) {
    double* p = chk.pntsSP[i];
    if (dbg) {
      BdgSnpLinF("\n%s Loop = %d", pre, i);
      char lab[64];
      std::snprintf(lab, sizeof lab, "Hosei Position ( zJdgFlg: %d ) = ", zJdgFlg);
      snapPoint(pre, lab, p);
    }
    double hsiPntSA[4][3] = {};
    st = kvnHsi1stOP(sideA, lngA, p, hsiPtId, D, hsiPntSA);
    if (st == -99) return finish(999);
    if (st != 0) continue;
    if (hsiPtId == -1) {
      double a[3], b[3];
      for (int k = 0; k < 3; ++k) {
        a[k] = hsiPntSA[0][k] - hsiPntSA[1][k];
        b[k] = hsiPntSA[2][k] - hsiPntSA[3][k];
      }
      hsiPtId = zqDot3(a, a) < zqDot3(b, b) ? 0 : 1;
      if (dbg) BdgSnpLinF("%s ---> hsiPtId = %d", pre, hsiPtId);
      const double* c = hsiPtId == 0 ? a : b;
      const double lim = 1.5 * NSkvnxScnPth;
      if (std::sqrt(zqDot3(c, c)) > lim && std::sqrt(c[0] * c[0] + c[1] * c[1]) > lim) continue;
    }
    if (dbg) {
      snapPoint(pre, "1st Hosei Point : ", hsiPntSA[2 * hsiPtId]);
      snapPoint(pre, "1st Hosei Point : ", hsiPntSA[2 * hsiPtId + 1]);
    }
    std::memcpy(sidePtA[i], hsiPntSA[2 * hsiPtId], sizeof sidePtA[i]);
    double c2A[2][3] = {};
    st = kvnHsi2ndOP(mshA, hsiPntSA, hsiPtId, p, c2A);
    if (st != 0) return finish(stepFail(-6, "kvnHsi2ndOP", st));
    if (dbg) snapPoint(pre, "2nd Hosei Point : ", c2A[hsiPtId]);
    st = kvnHsi3rdOP(c2A, hsiPtId, maxMovDist2, zBoxA, single, zJdgFlg, hvec, D * D, p);
    if (st < 0) return finish(stepFail(-7, "kvnHsi3rdOP", st));
    chk.flgP[i] = st == 0 ? 1 : 0;
    if (dbg) {
      snapPoint(pre, "3rd Hosei Point : ", p);
      BdgSnpLinF("%s >>> flg = %d / Status = %d", pre, chk.flgP[i], st);
    }
  }
  if (hsiPtId >= 0) {
    double endA[2][4][3] = {};
    const bool has0 = kvnHsi1stOP(sideA, lngA, P0, hsiPtId, D, endA[0]) == 0;
    const bool has1 = kvnHsi1stOP(sideA, lngA, P1, hsiPtId, D, endA[1]) == 0;
    st = insertFolds(bdg_trc.id(), sideA, mshA, hsiPtId, D, P0, P1,
                     has0 ? &endA[0][2 * hsiPtId] : nullptr,
                     has1 ? &endA[1][2 * hsiPtId] : nullptr, sidePtA, &chk);
    if (st < 0) return finish(stepFail(-7, "kvnAddHsiPT", st));
  }
  st = kvnAddHsiPT(cl, dir, prePntP, &chk, newPnt);
  if (st != 0) return finish(stepFail(-7, "kvnAddHsiPT", st));
  return finish(0);
}
