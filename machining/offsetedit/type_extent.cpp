// Type and extent judgement of a scan polyline against an offset area, first
// half: the area segments and scan points worth examining, the crossings of
// the scan polyline with the area polyline and the classes of the rows of
// the point table (scan points interleaved with crossing points).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/area_edit_internal.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/type_extent_internal.h"
#include "model/nsglb.h"

namespace oae {

TpTol TpTolerances() {
  const NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  TpTol tl{};
  tl.D = c != nullptr ? c->dist : 0.0;
  tl.cut = c != nullptr ? c->tol : 0.0;
  tl.ang = c != nullptr ? c->ang : 0.0;
  tl.distol = c != nullptr && c->mdlTolSP != nullptr ? c->mdlTolSP->dia : 0.0;
  tl.vttol = 1.0e-5;
  tl.t = std::min(tl.D, tl.cut);
  tl.R = NSkvnxOffRad;
  tl.flatTip = mch::FlatTipRadius() > 0.0;
  return tl;
}

double HeightAbove(const double* p, const double* edge) {
  const double ds = zqDistXY(p, edge), de = zqDistXY(p, edge + 3);
  const double w = ds + de;
  const double z = w > 0.0 ? (ds * edge[5] + de * edge[2]) / w : edge[2];
  return p[2] - z;
}

namespace {

// NSkvnChkDstAr(p, 2, n, pnts, D, 0.0, first, end, edge). Against the whole
// polyline, when the check is not traced, it looks only at the segments
// whose span across y comes within 2 D of p (a segment within D lies so).
int OnLine(const TpArea& ar, const double* p, double D, int first, int end, double* edge) {
  int m = 0;
  const int* cand = first == 0 && end == ar.n && BdgTraceQuiet(BDG_ID_NSkvnChkDstAr)
                        ? IoBand(ar.io, 1, p[1], 2.0 * D + 1.0e-9 * (1.0 + std::fabs(p[1])), &m)
                        : nullptr;
  if (cand == nullptr) return NSkvnChkDstAr(p, 2, ar.n, ar.pnts, D, 0.0, first, end, edge);
  for (int x = 0; x < m; ++x) {
    const int i = cand[x];
    double dist = 0.0;
    if (EdgeAtDistance(ar.pnts[i], ar.pnts[i + 1 < ar.n ? i + 1 : 0], p, 2, 0.0, D, &dist, edge))
      return 1;
  }
  return 0;
}

}  // namespace

int PlaneClass(const TpArea& ar, const double* p, double D, int first, int end, double* edge) {
  const int on = OnLine(ar, p, D, first, end, edge);
  if (on < 0) return -7;
  if (on == 1) return 2;
  int ans = 0;
  JudgeInOut(ar.io, p, ar.n, ar.pnts, ar.corner, D, &ans, edge);
  if (ar.key == 1 && ans != 2) ans = 1 - ans;
  return ans;
}

}  // namespace oae

namespace {

using oae::TpArea;
using oae::TpTable;
using oae::TpTol;

constexpr const char* kName = "NSkvnGetTpExr";

int Fail(int status, const char* cause) { return BdgFailLine(kName, status, cause); }

// Widens the flags by three places after each flagged entry (forward),
// then by three places before each flagged entry, counting those the
// forward pass flagged (backward); no wrap-around; 0 is unflagged.
void Widen(int* flg, int n) {
  int last = -100;
  for (int i = 0; i < n; ++i) {
    if (flg[i] != 0) {
      last = i;
    } else if (i - last <= 3) {
      flg[i] = 1;
    }
  }
  int next = n + 100;
  for (int i = n - 1; i >= 0; --i) {
    if (flg[i] != 0) {
      next = i;
    } else if (next - i <= 3) {
      flg[i] = 1;
    }
  }
}

// The crossing buffers.
struct Crossings {
  double (*pnt)[3] = nullptr;
  int* idx = nullptr;
  double* prm = nullptr;  // scan parameter, area parameter
  int num = 0;
  int cap = 0;
};

// Work storage of one call: its areas are held by a set and released on
// every way out.
struct Work {
  explicit Work(std::int32_t uid) : set(uid) {}
  BmAreaSet set;
  int* nchk = nullptr;
  int* rng = nullptr;     // first and last near area segment per scan point
  int* ncrs = nullptr;    // crossings per scan segment
  int* cchk = nullptr;    // area segments near the scan line
  int* cnext = nullptr;   // per area segment the first marked in cchk from it on (n none)
  double* cpos = nullptr;  // intervals of the scan line (min, max)
  int nint = 0;            // intervals in cpos
  Crossings cr;
  TpTable tb{};
  // Grows the crossing buffers by kvnGTESub00; the moved areas stay held.
  int GrowCrossings() {
    set.Give(cr.pnt);
    set.Give(cr.idx);
    set.Give(cr.prm);
    const int st = kvnGTESub00(0, &cr.pnt, &cr.idx, &cr.prm, &cr.cap);
    set.Keep(cr.pnt);
    set.Keep(cr.idx);
    set.Keep(cr.prm);
    return st;
  }
};

// An open crossing candidate of one scan segment.
struct Cand {
  bool open = false;
  bool plan = false;  // the touch and area segments cross in plan
  double dist = 1.0e9;
  int seg = -1;
  double pnt[3] = {0, 0, 0};
  double sprm = 0.0, aprm = 0.0;
};

// The area bounds the touch in plan: where the touch segment A-B and the
// area segment s-e cross in plan inside both (the touch's interior), the
// crossing is moved from their nearest points in space to their crossing in
// plan, each point at its parameter on its own segment, so that the touch
// found there lies on the area line as seen from above. Where both segments
// slope (chords of a curved face, each below it by its sagitta) and cross
// at a slant, the nearest points in space lie off that crossing along the
// segments, and the extent's end with the tool's contact outside the area:
// the more so the more the area stands at an angle to the scan lines. A
// touch that leaves the area line at an end of its segment (a wall standing
// on the line, the touch jumping from its foot to the floor) and segments
// parallel in plan keep the nearest points in space.
bool PlanCrossing(const double* A, const double* B, const double* s, const double* e,
                  NSkvnfLLNerInf* inf) {
  const double d1[2] = {B[0] - A[0], B[1] - A[1]}, d2[2] = {e[0] - s[0], e[1] - s[1]};
  const double den = zqCrossXY(d1, d2);
  const double l1 = std::hypot(d1[0], d1[1]), l2 = std::hypot(d2[0], d2[1]);
  if (!(std::fabs(den) > 1.0e-9 * l1 * l2)) return false;
  const double w[2] = {s[0] - A[0], s[1] - A[1]};
  const double u = zqCrossXY(w, d2) / den, v = zqCrossXY(w, d1) / den;
  if (!(u > 0.0 && u < 1.0 && v >= 0.0 && v <= 1.0)) return false;
  for (int k = 0; k < 3; ++k) {
    inf->pnt1A[k] = A[k] + u * (B[k] - A[k]);
    inf->pnt2A[k] = s[k] + v * (e[k] - s[k]);
  }
  inf->par1 = u;
  inf->par2 = v;
  return true;
}

bool Overlap(const double* b1, const double* b2) {
  return !(b1[0] > b2[1] || b2[0] > b1[1] || b1[2] > b2[3] || b2[2] > b1[3]);
}
void PlaneBox(const double* a, const double* b, double w, double* box) {
  box[0] = std::min(a[0], b[0]) - w;
  box[1] = std::max(a[0], b[0]) + w;
  box[2] = std::min(a[1], b[1]) - w;
  box[3] = std::max(a[1], b[1]) + w;
}

}  // namespace

int kvnGTESub00(int dbg, double (**pntBuf)[3], int** idxBuf, double** prmBuf, int* capacity) {
  BDG_TRACE(BDG_ID_kvnGTESub00, "kvnGTESub00");
  const int cap = *capacity + 1000;
  auto* p = static_cast<double(*)[3]>(*pntBuf == nullptr
                                          ? BmAllocAry(BDG_ID_NSkvnGetTpExr, cap, 24)
                                          : BmReallocAry(*pntBuf, cap, 24));
  if (p == nullptr) return -1;
  *pntBuf = p;
  auto* q = static_cast<int*>(*idxBuf == nullptr ? BmAllocAry(BDG_ID_NSkvnGetTpExr, cap, 4)
                                                 : BmReallocAry(*idxBuf, cap, 4));
  if (q == nullptr) return -2;
  *idxBuf = q;
  auto* r = static_cast<double*>(*prmBuf == nullptr ? BmAllocAry(BDG_ID_NSkvnGetTpExr, cap, 16)
                                                    : BmReallocAry(*prmBuf, cap, 16));
  if (r == nullptr) return -3;
  *prmBuf = r;
  *capacity = cap;
  if (dbg != 0) std::printf("  maxCPnt = %d\n", cap);
  return 0;
}

namespace {

// The shared inputs of one judgement.
struct Judge {
  const TpArea& ar;
  const TpTol& tl;
  const NSplbfPlyLPnt* P;
  int np;
  int a, b;  // the scan line's running axis and its fixed axis
  const int* types;
};

// Marks the area segments that come near the scan line (within w across
// it) and gathers the intervals of the line they come near. 0 or -23.
int nearSegments(const Judge& j, double w, Work* wk) {
  const int n = j.ar.n, a = j.a, b = j.b;
  wk->cchk = wk->set.TakeZero<int>(std::max(n, 1));
  wk->cnext = wk->set.Take<int>(std::max(n, 1));
  wk->cpos = wk->set.Take<double>(2 * static_cast<std::int64_t>(std::max(n, 1)));
  if (wk->cchk == nullptr || wk->cnext == nullptr || wk->cpos == nullptr) return -23;
  const double spos = j.P[0].cpntA[b];
  int nint = 0;
  for (int q = 0; q < n; ++q) {
    const double* s = j.ar.pnts[q];
    const double* e = j.ar.pnts[q + 1 < n ? q + 1 : 0];
    if ((s[b] < spos - w && e[b] < spos - w) || (s[b] > spos + w && e[b] > spos + w)) continue;
    wk->cchk[q] = 1;
    const double lo = std::min(s[a], e[a]) - w, hi = std::max(s[a], e[a]) + w;
    if (nint > 0 && hi > wk->cpos[2 * nint - 2] && wk->cpos[2 * nint - 1] > lo) {
      wk->cpos[2 * nint - 2] = std::min(wk->cpos[2 * nint - 2], lo);
      wk->cpos[2 * nint - 1] = std::max(wk->cpos[2 * nint - 1], hi);
    } else {
      wk->cpos[2 * nint] = lo;
      wk->cpos[2 * nint + 1] = hi;
      ++nint;
    }
  }
  wk->nint = nint;
  Widen(wk->cchk, n);
  for (int q = n - 1, next = n; q >= 0; --q) {
    if (wk->cchk[q] != 0) next = q;
    wk->cnext[q] = next;
  }
  return 0;
}

// Marks the scan points whose segments lie in those intervals (by their
// tool centres), and the first three and last three points. 0, -2 or -21.
int nearPoints(const Judge& j, Work* wk) {
  const int np = j.np, a = j.a;
  wk->nchk = wk->set.TakeZero<int>(np);
  wk->ncrs = wk->set.TakeZero<int>(np);
  if (wk->nchk == nullptr || wk->ncrs == nullptr) return -2;
  wk->rng = wk->set.Take<int>(2 * static_cast<std::int64_t>(np));
  if (wk->rng == nullptr) return -21;
  for (int i = 0; i < 2 * np; ++i) wk->rng[i] = -1;
  for (int k = 0; k < wk->nint; ++k) {
    for (int i = 0; i + 1 < np; ++i) {
      if (j.P[i + 1].cpntA[a] < wk->cpos[2 * k]) continue;
      if (j.P[i].cpntA[a] > wk->cpos[2 * k + 1]) break;
      wk->nchk[i] = wk->nchk[i + 1] = 1;
    }
  }
  Widen(wk->nchk, np);
  for (int i = 0; i < np; ++i)
    if (wk->nchk[i] == 0 && (i < 3 || i >= np - 3)) wk->nchk[i] = 2;
  return 0;
}

// Area segment q comes near scan points i and i + 1.
void setRange(Work* wk, int i, int q) {
  for (int r : {i, i + 1}) {
    if (wk->rng[2 * r] == -1) wk->rng[2 * r] = q;
    wk->rng[2 * r + 1] = q;
  }
}

// Whether the touch crosses area segment s-e in plan on the scan segment
// before or after scan segment i.
bool CrossedBeside(const Judge& j, int i, const double* s, const double* e) {
  NSkvnfLLNerInf inf{};
  return (i > 0 && PlanCrossing(j.P[i - 1].tpntA, j.P[i].tpntA, s, e, &inf)) ||
         (i + 2 < j.np && PlanCrossing(j.P[i + 1].tpntA, j.P[i + 2].tpntA, s, e, &inf));
}

// Stores the open candidate as a crossing unless it lies on an end of the
// scan segment A-B, and closes it. 0, -2 memory or -31 overflow.
int emitCrossing(Work* wk, Cand* cd, const double* A, const double* B) {
  if (zqDist2(3, cd->pnt, A) > 1.0e-8 && zqDist2(3, cd->pnt, B) > 1.0e-8) {
    if (wk->cr.num == wk->cr.cap && wk->GrowCrossings() != 0) return -2;
    if (wk->cr.num >= wk->cr.cap) return -31;
    const int m = wk->cr.num++;
    for (int k = 0; k < 3; ++k) wk->cr.pnt[m][k] = cd->pnt[k];
    wk->cr.idx[m] = cd->seg;
    wk->cr.prm[2 * m] = cd->sprm;
    wk->cr.prm[2 * m + 1] = cd->aprm;
  }
  cd->open = false;
  return 0;
}

// The crossings of scan segment i with the area segments, nearest first
// along each run of near segments, sorted by scan parameter. 0, -2 or -31.
int segmentCrossings(const Judge& j, int i, Work* wk) {
  const TpTol& tl = j.tl;
  const double D = tl.D, t = tl.t;
  const int n = j.ar.n;
  const double crsTol = std::min(std::max(0.02 * tl.R, 5.0 * D), 20.0 * D);
  const double tolA[2] = {D, tl.ang};
  const double* A = j.P[i].tpntA;
  const double* B = j.P[i + 1].tpntA;
  const double rt = (j.P[i].d1flg == 4 || j.P[i + 1].d1flg == 4) ? 100.0 * D : 2.0 * D;
  double sbox[4], abox[4];
  PlaneBox(A, B, rt, sbox);
  const int first = wk->cr.num;
  if (zqDist2(3, A, B) <= t * t) {
    for (int q = 0; q < n; ++q) {
      PlaneBox(j.ar.pnts[q], j.ar.pnts[q + 1 < n ? q + 1 : 0], rt, abox);
      if (Overlap(sbox, abox)) setRange(wk, i, q);
    }
    return 0;
  }
  Cand cd;
  for (int q = 0; q < n; ++q) {
    if (wk->cchk[q] == 0 && !cd.open) {
      q = wk->cnext[q] - 1;  // on to the next near segment
      continue;
    }
    const double* s = j.ar.pnts[q];
    const double* e = j.ar.pnts[q + 1 < n ? q + 1 : 0];
    PlaneBox(s, e, rt, abox);
    if (!Overlap(sbox, abox)) {
      if (cd.open) {
        if (const int st = emitCrossing(wk, &cd, A, B); st != 0) return st;
        cd.dist = 1.0e9;
      }
      continue;
    }
    setRange(wk, i, q);
    NSkvnfLLNerInf inf{};
    // A crossing in plan is the crossing, however far apart in height the
    // two segments pass (an area line above the face) and wherever their
    // nearest points in space fall; a second one in the same run is a
    // crossing of its own. Where the touch crosses the side in plan on the
    // scan segment before or after this one, that crossing is the one:
    // passing the side far below it, the touch's nearest point to it in
    // space lies anywhere along this segment, and an end taken there too
    // would leave the line beside the true one.
    const bool plan = PlanCrossing(A, B, s, e, &inf);
    if (!plan && (NSkvnLLNerPnt(tolA, crsTol, A, B, s, e, &inf) < 0 || CrossedBeside(j, i, s, e)))
      continue;
    const double d = plan ? 0.0 : inf.dist2;
    if (plan && cd.open && cd.plan) {
      if (const int st = emitCrossing(wk, &cd, A, B); st != 0) return st;
      cd.dist = 1.0e9;
    }
    if (cd.open && d > cd.dist + D * D) {
      if (const int st = emitCrossing(wk, &cd, A, B); st != 0) return st;
      cd.dist = d;
    } else if (d < cd.dist - D * D) {
      cd.open = true;
      cd.plan = plan;
      cd.seg = q;
      cd.dist = d;
      for (int k = 0; k < 3; ++k) cd.pnt[k] = inf.pnt1A[k];
      cd.sprm = i + inf.par1;
      cd.aprm = q + inf.par2;
    }
  }
  if (cd.open) {
    if (const int st = emitCrossing(wk, &cd, A, B); st != 0) return st;
  }
  // Sort this segment's crossings by scan parameter.
  for (int x = wk->cr.num - 1; x > first; --x) {
    for (int y = first; y < x; ++y) {
      if (wk->cr.prm[2 * y] > wk->cr.prm[2 * y + 2]) {
        std::swap(wk->cr.pnt[y], wk->cr.pnt[y + 1]);
        std::swap(wk->cr.idx[y], wk->cr.idx[y + 1]);
        std::swap(wk->cr.prm[2 * y], wk->cr.prm[2 * y + 2]);
        std::swap(wk->cr.prm[2 * y + 1], wk->cr.prm[2 * y + 3]);
      }
    }
  }
  wk->ncrs[i] = wk->cr.num - first;
  return 0;
}

// The last in/out judgement by the full area, reused for a point at the
// same place.
struct LastJudged {
  bool have = false;
  double p[3] = {0, 0, 0};
  int ans = 0;
};

// Table row r from scan point i: its class against the area (unjudged, -1,
// when the point is far from it and the row before is not on it), height
// above the area line and on-check. 0 or -7.
int scanRow(const Judge& j, int i, int r, Work* wk, LastJudged* last) {
  const double D = j.tl.D;
  const int n = j.ar.n;
  const TpArea& ar = j.ar;
  const NSplbfPlyLPnt& p = j.P[i];
  TpTable& tb = wk->tb;
  tb.pnt[r] = p;
  tb.typ[r] = j.types[i];
  tb.prm[2 * r] = tb.prm[2 * r + 1] = -1.0;
  if (wk->nchk[i] == 0 && (r == 0 || tb.inOut[r - 1] != 2)) {
    tb.inOut[r] = -1;
    tb.onChk[r] = 0;
    tb.zDist[r] = -1.0;
    return 0;
  }
  const int f0 = wk->rng[2 * i], f1 = wk->rng[2 * i + 1];
  const int lo = f0 < 0 ? f0 : f0 - 1, hi = f1 < 0 ? f1 : f1 + 1;
  double edge[6] = {0, 0, 0, 0, 0, 0};
  int cls = -1;
  if (f0 >= 0) {
    const int on = NSkvnChkDstAr(p.tpntA, 2, n, ar.pnts, D, 0.0, lo, hi + 1, edge);
    if (on < 0) return -7;
    if (on == 1) cls = 2;
  }
  if (cls < 0) {
    if (last->have && zqDist2(3, last->p, p.tpntA) < 1.0e-10) {
      cls = last->ans;
    } else {
      oae::JudgeInOut(ar.io, p.tpntA, n, ar.pnts, ar.corner, D, &cls, edge);
      if (ar.key == 1 && cls != 2) cls = 1 - cls;
      last->have = true;
      for (int k = 0; k < 3; ++k) last->p[k] = p.tpntA[k];
      last->ans = cls;
    }
  }
  tb.inOut[r] = cls;
  if (cls == 2) {
    tb.zDist[r] = oae::HeightAbove(p.tpntA, edge);
    const int on3 = NSkvnChkDstAr(p.tpntA, 3, n, ar.pnts, D, 0.0, f0 >= 0 ? lo : 0,
                                  f0 >= 0 ? hi + 1 : n, edge);
    if (on3 < 0) return -7;
    tb.onChk[r] = on3;
  } else {
    tb.onChk[r] = 0;
    tb.zDist[r] = -1.0;
  }
  return 0;
}

// A crossing on a scan segment whose ends share their tool centre: the
// ball sits in a crease there, touching one face inside the area and one
// outside, and its touch jumps across the area line between the two ends.
// At the shared centre the ball still touches the face outside; the
// crossing's centre is moved from it by t along the scan polyline on the
// inside end's side where that climbs a wall (the centre rising steeply
// from the crease): there the ball touches the wall alone and its touch of
// the face outside is t away. 0, or -7 when a touch cannot be classed.
int creaseCentre(const Judge& j, int i, double* C) {
  const NSplbfPlyLPnt& q0 = j.P[i];
  const NSplbfPlyLPnt& q1 = j.P[i + 1];
  if (zqDist2(3, q0.cpntA, q1.cpntA) >= 1.0e-12) return 0;
  double edge[6] = {0, 0, 0, 0, 0, 0};
  const int c0 = oae::PlaneClass(j.ar, q0.tpntA, j.tl.D, 0, j.ar.n, edge);
  const int c1 = oae::PlaneClass(j.ar, q1.tpntA, j.tl.D, 0, j.ar.n, edge);
  if (c0 < 0 || c1 < 0) return -7;
  if (!((c0 == 1 && c1 == 0) || (c0 == 0 && c1 == 1))) return 0;
  const int step = c1 == 1 ? 1 : -1;
  int k = c1 == 1 ? i + 1 : i;
  while (k >= 0 && k < j.np && zqDist2(3, j.P[k].cpntA, q0.cpntA) < 1.0e-12) k += step;
  if (k < 0 || k >= j.np) return 0;
  const double rise = std::fabs(j.P[k].cpntA[2] - q0.cpntA[2]);
  if (!(zqDistXY(j.P[k].cpntA, q0.cpntA) < 0.1 * rise)) return 0;
  const double len = std::sqrt(zqDist2(3, j.P[k].cpntA, q0.cpntA));
  const double u = std::min(1.0, j.tl.t / len);
  for (int c = 0; c < 3; ++c) C[c] = q0.cpntA[c] + u * (j.P[k].cpntA[c] - q0.cpntA[c]);
  return 0;
}

// Table row r from crossing crs on scan segment i: the scan point it lies
// nearer to with the crossing's tool point (its offset blended between the
// segment's ends where the tool sits off the centre line) and the centre
// interpolated; classed against the area. 0 or -7.
int crossingRow(const Judge& j, int i, int crs, int r, Work* wk) {
  const double D = j.tl.D, t = j.tl.t;
  const int n = j.ar.n;
  TpTable& tb = wk->tb;
  const double f = wk->cr.prm[2 * crs] - i;
  const NSplbfPlyLPnt& q0 = j.P[i];
  const NSplbfPlyLPnt& q1 = j.P[i + 1];
  const bool later = f >= (1.0 - f) + 1.0e-10;
  NSplbfPlyLPnt row = later ? q1 : q0;
  row.negflg = 0;
  row.d1flg = 0;
  for (int k = 0; k < 3; ++k) {
    row.tpntA[k] = wk->cr.pnt[crs][k];
    row.cpntA[k] = (1.0 - f) * q0.cpntA[k] + f * q1.cpntA[k];
  }
  const double ri2 = zqDist2(3, q0.cpntA, q0.tpntA), ri12 = zqDist2(3, q1.cpntA, q1.tpntA);
  const double rc2 = zqDist2(3, row.cpntA, row.tpntA);
  if (ri2 > t * t && ri12 > t * t && rc2 > t * t) {
    const double ri = std::sqrt(ri2), ri1 = std::sqrt(ri12), rc = std::sqrt(rc2);
    double u[3];
    for (int k = 0; k < 3; ++k) u[k] = (row.tpntA[k] - row.cpntA[k]) / rc;
    double off = (1.0 - f) * ri + f * ri1;
    const double m = std::min(ri, ri1), M = std::max(rc, m);
    if (M < off && zqDist2(3, q0.cpntA, q1.cpntA) < t * t) {
      const double pb = std::min(1.0, 20.0 * std::fabs(ri - ri1) / m);
      off = (1.0 - pb) * off + pb * M;
    }
    for (int k = 0; k < 3; ++k) row.tpntA[k] = row.cpntA[k] + off * u[k];
  }
  if (creaseCentre(j, i, row.cpntA) != 0) return -7;
  tb.pnt[r] = row;
  tb.typ[r] = j.types[later ? i + 1 : i];
  tb.prm[2 * r] = wk->cr.prm[2 * crs];
  tb.prm[2 * r + 1] = wk->cr.prm[2 * crs + 1];
  double edge[6] = {0, 0, 0, 0, 0, 0};
  const int cls = oae::PlaneClass(j.ar, row.tpntA, D, 0, n, edge);
  if (cls < 0) return -7;
  tb.inOut[r] = cls;
  if (cls == 2) {
    tb.zDist[r] = oae::HeightAbove(row.tpntA, edge);
    const int f0 = wk->rng[2 * i], f1 = wk->rng[2 * i + 1];
    const int on3 = NSkvnChkDstAr(row.tpntA, 3, n, j.ar.pnts, D, 0.0, f0 >= 0 ? f0 : 0,
                                  f0 >= 0 ? f1 + 1 : n, edge);
    if (on3 < 0) return -7;
    tb.onChk[r] = 2 + on3;
  } else {
    tb.zDist[r] = 0.0;
    tb.onChk[r] = 4;
  }
  return 0;
}

// The point table: every scan point but those flagged 106, each followed by
// the crossings of its segment; unjudged rows take the class of the row
// before. 0, -2 or -7.
int pointTable(const Judge& j, Work* wk) {
  const int np = j.np;
  const int rows = np + wk->cr.num;
  TpTable& tb = wk->tb;
  tb.pnt = wk->set.Take<NSplbfPlyLPnt>(rows);
  tb.inOut = wk->set.Take<int>(rows);
  tb.onChk = wk->set.Take<int>(rows);
  tb.zDist = wk->set.Take<double>(rows);
  tb.typ = wk->set.Take<int>(rows);
  tb.prm = wk->set.Take<double>(2 * static_cast<std::int64_t>(rows));
  if (tb.pnt == nullptr || tb.inOut == nullptr || tb.onChk == nullptr || tb.zDist == nullptr ||
      tb.typ == nullptr || tb.prm == nullptr)
    return -2;
  int N = 0, crs = 0;
  LastJudged last;
  for (int i = 0; i < np; ++i) {
    if (j.P[i].d1flg != 106) {
      if (scanRow(j, i, N++, wk, &last) != 0) return -7;
    }
    // The crossings that follow scan point i.
    for (int c = 0; c < (i + 1 < np ? wk->ncrs[i] : 0); ++c, ++crs) {
      if (crossingRow(j, i, crs, N++, wk) != 0) return -7;
    }
  }
  tb.num = N;
  for (int r = 0; r < N; ++r)
    if (tb.inOut[r] == -1) tb.inOut[r] = r == 0 ? 0 : tb.inOut[r - 1];
  return 0;
}

}  // namespace

namespace oae {

int TpJudge(NSkvnfArea* area1, NSkvnfArea* area2, const TpArea& ar, int sdir, NSscnfScnPlyL* ply,
            const int* types, int* numExt, NSscnfScnPlyL** extents, int* scnEdgFlg,
            double* endPrm) {
  const TpTol tl = TpTolerances();
  const double D = tl.D;
  const int np = ply->NPNT, n = ar.n;
  const NSplbfPlyLPnt* P = ply->PNTP;
  const int a = sdir == 0 ? 0 : 1;
  bool anyFk = false;
  for (int i = 0; i < np; ++i) anyFk = anyFk || P[i].d1flg == 4;
  const double rtol = anyFk ? 100.0 * D : 2.0 * D;
  Work wk(BDG_ID_NSkvnGetTpExr);
  // The in/out judgements of the table's points look at the area segments
  // through an index.
  IoIndex io{};
  const TpArea arx{ar.n, ar.pnts, ar.corner, ar.key, &io};
  const Judge j{arx, tl, P, np, a, 1 - a, types};

  // Near area segments and the intervals of the scan line they come near;
  // the area's segment index.
  if (nearSegments(j, 10.0 * D + tl.R + rtol, &wk) != 0 ||
      IoIndexMake(&wk.set, n, ar.pnts, &io) != 0)
    return Fail(-23, "Memory Alloc");
  // Near scan points, by their tool centres.
  if (const int st = nearPoints(j, &wk); st != 0) return Fail(st, "Memory Alloc");
  // Crossings of every near scan segment with the area segments.
  if (wk.GrowCrossings() != 0) return Fail(-2, "Memory Alloc");
  for (int i = 0; i + 1 < np; ++i) {
    if (wk.nchk[i] != 1 && wk.nchk[i + 1] != 1) continue;
    const int st = segmentCrossings(j, i, &wk);
    if (st == -2) return Fail(-2, "Memory Alloc");
    if (st != 0) return Fail(-31, "error");
  }
  // The point table.
  if (const int st = pointTable(j, &wk); st != 0)
    return Fail(st, st == -2 ? "Memory Alloc" : "Calc Distance");

  TpTable& tb = wk.tb;
  if (tb.num > 0 && NSkvnChkInOut(area2, n, ar.pnts, ar.corner, ar.key, tb.num, tb.pnt, tb.inOut,
                                  tb.onChk, tb.zDist, tb.typ) != 0)
    return Fail(-6, "Check InOut");
  const int st = TpExtents(area1, arx, tl, ply, tb, numExt, extents, scnEdgFlg, endPrm);
  const int fr = wk.set.Release();
  if (st != 0) return st;
  if (fr != 0) return Fail(-4, "Memory Free");
  return 0;
}

}  // namespace oae

int NSkvnGetTpExr(NSkvnfArea* area1, NSkvnfArea* area2, int n, const double (*pnts)[3],
                  const double* corner, int key, int sdir, NSscnfScnPlyL* ply, int* numExt,
                  NSscnfScnPlyL** extents, int* scnEdgFlg, double* endPrm) {
  BDG_TRACE(BDG_ID_NSkvnGetTpExr, "NSkvnGetTpExr");
  for (int k = 0; k < 2 * oae::kMaxExt; ++k) scnEdgFlg[k] = 0;
  for (int k = 0; k < 4 * oae::kMaxExt; ++k) endPrm[k] = -1.0;
  *numExt = 0;
  *extents = nullptr;
  if (ply->NPNT <= 0) return 0;
  if (ply->PNTP == nullptr) {
    const int g = NSplbIofPlGtA(ply);
    if (g != 0) {
      std::printf("\n### %s ERROR(%d): NSplbIofPlGtA, status = %d\n", kName, -32, g);
      return BdgFail(-32);
    }
  }
  const bool plyIo = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
  const int np = ply->NPNT;
  int st = 0;
  {
    BmAreaSet held(BDG_ID_NSkvnGetTpExr);
    int* types = held.Take<int>(np);
    if (types == nullptr) {
      st = Fail(-2, "Memory Alloc");
    } else {
      for (int i = 0; i < np && st == 0; ++i) {
        if (NSscnInqTyp(ply->PNTP[i].figId, &types[i]) != 0) st = Fail(-8, "Inq Type");
      }
      const oae::TpArea ar{n, pnts, corner, key};
      if (st == 0)
        st = oae::TpJudge(area1, area2, ar, sdir, ply, types, numExt, extents, scnEdgFlg, endPrm);
      if (held.Release() != 0 && st == 0) st = Fail(-4, "Memory Free");
    }
  }
  // Polylines kept on file give their points back.
  if (plyIo && ply->PNTP != nullptr) {
    if (BmFreeArea(ply->PNTP) != 0) {
      const int rl = BdgFail(-33);
      return st == 0 ? rl : st;
    }
    ply->PNTP = nullptr;
  }
  return st;
}
