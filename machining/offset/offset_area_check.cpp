// Check of the offset outline of a projected area before its base CL is
// made: cut points where the outline folds back on itself are removed or
// exchanged with their successor, and each step of the outline that stays in
// one scan cell and climbs or drops is corrected like a step of a trace line,
// its correction points becoming new cut points of the outline.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgrid.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/offset_area_check_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

constexpr double kFoldCos = -0.866;  // about 150 degrees

// (a - b), as a unit vector when its squared length exceeds 1e-14.
void unitDiff(const double* a, const double* b, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
  const double l2 = out[0] * out[0] + out[1] * out[1] + out[2] * out[2];
  if (l2 > 1e-14) {
    const double l = std::sqrt(l2);
    for (int k = 0; k < 3; ++k) out[k] /= l;
  }
}

// The scalar product of the unit directions Q - P and R - Q.
double turn(const NSkvnfArePnt* P, const NSkvnfArePnt* Q, const NSkvnfArePnt* R) {
  double a[3], b[3];
  unitDiff(Q->ofp, P->ofp, a);
  unitDiff(R->ofp, Q->ofp, b);
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
bool folds(const NSkvnfArePnt* P, const NSkvnfArePnt* Q, const NSkvnfArePnt* R) {
  return turn(P, Q, R) < kFoldCos;
}

NSkvnfArePnt* nextValid(NSkvnfArePnt* p) {
  NSkvnfArePnt* q = p->nxvSP;
  while (q != nullptr && q->pF == 0) q = q->nxvSP;
  return q;
}
NSkvnfArePnt* lastValid(const NSkvnfShpAr* shp) {
  NSkvnfArePnt* q = shp->pntLstSP;
  while (q != nullptr && q->pF == 0) q = q->prvSP;
  return q;
}

void leave(NSkvnfArePnt* p) { p->nxvSP = p->prvSP = nullptr; }
void link(NSkvnfArePnt* a, NSkvnfArePnt* b) {
  a->nxvSP = b;
  if (b != nullptr) b->prvSP = a;
}
// Makes p the first point of the chain.
void makeFirst(NSkvnfShpAr* shp, NSkvnfArePnt* p) {
  shp->pntFstSP = p;
  p->prvSP = nullptr;
}

void snapPoint(const char* tag, const NSkvnfArePnt* p) {
  BdgSnpLinF("%s pid=%d scan=%d-%d : %f, %f, %f", tag, p->pid, p->cF, p->sno[p->cF == 1 ? 1 : 0],
             p->ofp[0], p->ofp[1], p->ofp[2]);
}
// The lines of one fold-back (the points that take part and the product).
void snapFold(const NSkvnfArePnt* a, const NSkvnfArePnt* b, const NSkvnfArePnt* c,
              const NSkvnfArePnt* d, double inval) {
  if (!BdgCallerSnaps()) return;
  snapPoint("A", a);
  snapPoint("B", b);
  snapPoint("C", c);
  if (d != nullptr) snapPoint("D", d);
  BdgSnpLinF("\tInval=%f ", inval);
}

// Frees a chain of CL points.
void freeTrace(NSkvnfCLPoint* p) {
  while (p != nullptr) {
    NSkvnfCLPoint* const n = p->nxtSP;
    BmFreeArea(p);
    p = n;
  }
}

}  // namespace

namespace ofschk {

int kvnCOASub00(NSkvnfCLPoint* clp, const NSkvnfArePnt* cp) {
  BDG_TRACE(BDG_ID_kvnCOASub00Ofs, "kvnCOASub00");
  std::memset(clp, 0, sizeof *clp);
  clp->clptS.type = 1;
  std::memcpy(clp->clptS.pntS, cp->ofp, sizeof clp->clptS.pntS);
  return 0;
}

int kvnCOASub01(NSkvnfScnInf* infA, const NSkvnfArePnt* F, const NSkvnfArePnt* C) {
  BDG_TRACE(BDG_ID_kvnCOASub01, "kvnCOASub01");
  const NSscnfCtPnSet* ss = NSscnxCtPnSet;
  if (ss == nullptr || ss->pitch <= 0.0) return 1;
  // d 0: x scan lines, indexed from y; d 1: y scan lines, indexed from x.
  for (int d = 0; d < 2; ++d) {
    const int axis = d == 0 ? 1 : 0;
    const double base = ss->basPosA[axis];
    // A point far beyond the grid counts as two lines past its end.
    auto index = [&](const NSkvnfArePnt* p) {
      return p->cF == d ? p->sno[d]
                        : zqIdxIn((p->ofp[axis] - base) / ss->pitch, -2, ss->numCtPlA[d] + 1);
    };
    std::int32_t iF = index(F), iC = index(C);
    if (iF - iC > 1 || iC - iF > 1) return 3;
    if (iF == iC) {
      if (F->ofp[axis] >= C->ofp[axis]) {
        ++iF;
      } else {
        ++iC;
      }
    }
    const std::int32_t last = ss->numCtPlA[d] - 1;
    if (iF < 0 || iF > last) return 1;
    if (iC < 0 || iC > last) return 2;
    const std::int32_t lo = iF < iC ? iF : iC;
    const std::int32_t hi = iF < iC ? iC : iF;
    const std::uint8_t dir = d == 0 ? 1 : 3;
    infA[2 * d] = NSkvnfScnInf{lo, dir, 0, lo * ss->pitch + base};
    infA[2 * d + 1] = NSkvnfScnInf{hi, dir, 0, hi * ss->pitch + base};
  }
  return 0;
}

}  // namespace ofschk

int NSkvnChkOfA01(NSkvnfArea* area, NSkvnfShpAr* shp) {
  BDG_TRACE(BDG_ID_NSkvnChkOfA01, "NSkvnChkOfA01");
  (void)area;
  if (shp == nullptr || shp->pntFstSP == nullptr) return 0;
  NSkvnfArePnt* L = lastValid(shp);
  if (L == nullptr || L == shp->pntFstSP) return 0;
  int cnt = 0;
  // The walk starts with the turn at the first point (taken whatever its
  // flag), coming from the last valid one; while P is that last point, a
  // point put before the walk's current one becomes the chain's first.
  NSkvnfArePnt* P = L;
  NSkvnfArePnt* Q = shp->pntFstSP;
  NSkvnfArePnt* R = Q->nxvSP;
  while (R != nullptr) {
    if (R->pF != 1) {
      R = R->nxvSP;
      continue;
    }
    bool stopAfter = false;
    if (R == shp->pntLstSP && R->nxvSP != nullptr) {
      std::printf("\n### NSkvnChkOfA01 WARNING: cannot find end point\n");
      makeFirst(shp, R->nxvSP);
      R->nxvSP = nullptr;
      stopAfter = true;
    }
    if (!folds(P, Q, R)) {
      P = Q;
      Q = R;
    } else {
      ++cnt;
      NSkvnfArePnt* S = nextValid(R);
      if (S == nullptr || S == P) return 0;
      snapFold(P, Q, R, S, turn(P, Q, R));
      if (!folds(Q, R, S)) {
        // Q leaves; P is followed by R.
        leave(Q);
        if (P == L) {
          makeFirst(shp, R);
        } else {
          link(P, R);
        }
        Q = R;
      } else {
        // Q and R exchange places: P, R, Q, S.
        if (P == L) {
          makeFirst(shp, R);
        } else {
          link(P, R);
        }
        link(R, Q);
        link(Q, S);
        P = R;
      }
    }
    if (stopAfter) break;
    R = Q->nxvSP;
  }
  // The closing turn, from the walk's last point back to the first one.
  R = shp->pntFstSP;
  if (R != Q && R != P && folds(P, Q, R)) {
    ++cnt;
    NSkvnfArePnt* S = nextValid(R);
    if (S == nullptr || S == P) return 0;
    snapFold(P, Q, R, S, turn(P, Q, R));
    if (!folds(Q, R, S)) {
      leave(Q);
      P->nxvSP = nullptr;
      shp->pntLstSP = P;
    } else {
      // Q becomes the first point before S; R the last one after P.
      makeFirst(shp, Q);
      link(Q, S);
      link(P, R);
      R->nxvSP = nullptr;
      shp->pntLstSP = R;
    }
  }
  return cnt > 0 ? 1 : 0;
}

int NSkvnChkOffAr(NSkvnfArea* area, NSkvnfUnCutRegion* ucr) {
  BDG_TRACE(BDG_ID_NSkvnChkOffAr, "NSkvnChkOffAr");
  if (area == nullptr || area->wkshpSP == nullptr) return 0;
  const bool snap = bdg_trc.snapping();
  for (int s = 0; s < area->numshp; ++s) {
    NSkvnfShpAr* shp = &area->wkshpSP[s];
    if (shp->shptyp != 10) continue;
    for (int t = 0; t < 3; ++t) {
      if (NSkvnChkOfA01(area, shp) == 0) break;
    }
    NSkvnfArePnt* F = lastValid(shp);
    if (F == nullptr || F == shp->pntFstSP) continue;
    NSkvnfCLPoint w0, w1;
    ofschk::kvnCOASub00(&w0, F);
    // The walk ends at the point that was last when it began: the points the
    // closing step inserts after it are that step's own.
    NSkvnfArePnt* const end = shp->pntLstSP;
    for (NSkvnfArePnt* C = shp->pntFstSP; C != nullptr;) {
      NSkvnfArePnt* const nextC = C == end ? nullptr : C->nxvSP;
      if (C->pF == 0) {
        C = nextC;
        continue;
      }
      ofschk::kvnCOASub00(&w1, C);
      NSkvnfScnInf inf[4];
      int st = ofschk::kvnCOASub01(inf, F, C);
      if (snap) {
        BdgSnpLinF("\tfpid=%4d cflg=%d sno=%d:: %f,%f,%f", F->pid, F->cF,
                   F->sno[F->cF == 1 ? 1 : 0], F->ofp[0], F->ofp[1], F->ofp[2]);
        BdgSnpLinF("\tcpid=%4d cflg=%d sno=%d:: %f,%f,%f", C->pid, C->cF,
                   C->sno[C->cF == 1 ? 1 : 0], C->ofp[0], C->ofp[1], C->ofp[2]);
        if (st == 0) {
          BdgSnpLinF("\tscnInfoA:: %d:%f, %d:%f  %d:%f, %d:%f", inf[0].pthNo, inf[0].pthPos,
                     inf[1].pthNo, inf[1].pthPos, inf[2].pthNo, inf[2].pthPos, inf[3].pthNo,
                     inf[3].pthPos);
        }
      }
      if (st == 0) {
        NSkvnfCLData loc{};
        NSkvnfCLPoint* cur = &w0;
        st = NSkvnHsiTrsLN(&loc, 1, &cur, &w0, &w1, ucr, inf);
        if (snap && st != 0) BdgSnpLinF("\tNSkvnHsiTrsLN ret = %d", st);
        // A correction that failed part way may have linked points into the
        // local line; the step is left as it was and they are released.
        if (st != 0) freeTrace(loc.clPntSP);
        if (st == 0 && loc.clPntSP != nullptr) {
          if (snap) {
            BdgSnpLinF("\tsid=%d fpid=%d cpid=%d :num=%d", s, F->pid, C->pid, loc.numclp);
            std::printf("\tsid=%d fpid=%d cpid=%d :num=%d", s, F->pid, C->pid, loc.numclp);
          }
          for (NSkvnfCLPoint* q = loc.clPntSP; q != nullptr;) {
            NSkvnfCLPoint* const qn = q->nxtSP;
            NSkvnfArePnt* n = NSkvnGetShpPt(shp);
            if (n == nullptr) {
              freeTrace(q);
              std::printf("### NSkvnChkOffAr ERROR(%d): Memory Error\n", -2);
              BdgErrSts(-2);
              return -2;
            }
            n->pF = 1;
            n->cF = 0;
            std::memcpy(n->ofp, q->clptS.pntS, sizeof n->ofp);
            if (snap) BdgSnpLinF("\t\tPOS=%f,%f,%f", n->ofp[0], n->ofp[1], n->ofp[2]);
            n->prvSP = F;
            n->nxvSP = F->nxvSP;
            if (F->nxvSP != nullptr) {
              F->nxvSP->prvSP = n;
            } else {
              shp->pntLstSP = n;
            }
            F->nxvSP = n;
            BmFreeArea(q);
            F = n;
            q = qn;
          }
        }
      }
      w0 = w1;
      F = C;
      C = nextC;
    }
  }
  return 0;
}
