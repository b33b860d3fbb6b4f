// Cleaning the offset points of a closed area shape: the points inside the
// small loops and knots that the offset line makes where it folds back (at a
// concave corner narrower than the tool) are dropped, and where dropping
// leaves a gap wider than the scan allows, the nearest dropped points ahead
// are brought back to bridge it.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "run/nskvn_run.h"

namespace {

double CaseDistance() {
  return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.0;
}

// Record k of the closed sequence, k reduced modulo n.
int Mod(int k, int n) { return ((k % n) + n) % n; }
const double* C(const NSkvnfOfPnt* r, int k, int n) { return r[Mod(k, n)].pntSP->ofp; }

// Unit direction from a to b; the zero vector when shorter than 1e-14.
void Direction(const double* a, const double* b, double* u) {
  double l = std::sqrt(zqDist2(3, a, b));
  for (int c = 0; c < 3; ++c) u[c] = l < 1e-14 ? 0.0 : (b[c] - a[c]) / l;
}

bool Dropped(const NSkvnfOfPnt& r) { return r.skipA == 1 || r.skipB == 1; }
bool BothKept(const NSkvnfOfPnt& r) { return r.skipA == 0 && r.skipB == 0; }

std::int32_t& Flag(NSkvnfOfPnt& r, bool fwd) { return fwd ? r.skipA : r.skipB; }

// The most records a base looks ahead.
constexpr int kMaxChk = 100;

// A stretch of the records' points by axis, numbered twice over (record k
// as k and k + n), so that the records within chknum after or before any
// record lie side by side; it moves on as a pass goes.
struct Window {
  static constexpr int kLen = 4 * kMaxChk;
  double x[3][kLen];
  int base = 0;  // the number of x[.][0]
  int len = 0;
};

// The place in the window of numbers lo .. lo + m - 1 (m at most kMaxChk,
// lo + m at most 2 n), loading a stretch from lo on (forward) or one ending
// there (backward) when the window does not hold them.
int Hold(Window* w, const NSkvnfOfPnt* r, int n, int lo, int m, bool fwd) {
  if (lo >= w->base && lo + m <= w->base + w->len) return lo - w->base;
  const int start = fwd ? lo : std::max(0, lo + m - Window::kLen);
  const int end = std::min(2 * n, start + Window::kLen);
  for (int k = start; k < end; ++k) {
    const double* p = r[k < n ? k : k - n].pntSP->ofp;
    for (int c = 0; c < 3; ++c) w->x[c][k - start] = p[c];
  }
  w->base = start;
  w->len = end - start;
  return lo - start;
}

// The squared distances in space from record i to the records i + dir s,
// s = 1 .. m: in d[s - 1] forward, in d[m - s] backward (both in the order
// the records lie in), each summed as zqDist2 sums it.
void AheadDistances(const NSkvnfOfPnt* r, int n, Window* w, int i, bool fwd, int m, double* d) {
  const double* ci = r[i].pntSP->ofp;
  const int at = Hold(w, r, n, fwd ? i + 1 : i + n - m, m, fwd);
  const double* X = w->x[0] + at;
  const double* Y = w->x[1] + at;
  const double* Z = w->x[2] + at;
  const double c0 = ci[0], c1 = ci[1], c2 = ci[2];
  for (int t = 0; t < m; ++t) {
    double s = 0.0;
    s += (c0 - X[t]) * (c0 - X[t]);
    s += (c1 - Y[t]) * (c1 - Y[t]);
    s += (c2 - Z[t]) * (c2 - Z[t]);
    d[t] = s;
  }
}

// One pass of the loop search: forward (flag A, targets after the base) or
// backward (flag B, targets before it). Records between a base and its
// target, the nearest point ahead within chknum that does not double back
// along the way in, get the flag 1.
void Pass(int n, NSkvnfOfPnt* r, bool fwd, int chknum, double tol2, double far2) {
  Window win;
  const int dir = fwd ? 1 : -1;
  int mp = fwd ? 0 : n - 1;
  int pp = mp;
  bool wrap = false;
  for (int i = fwd ? 0 : n - 1; fwd ? i < n : i >= 0; i += dir) {
    if (wrap && (fwd ? i > chknum : i < n - chknum - 1)) break;
    if (fwd ? i < mp : mp < i) {
      Flag(r[i], fwd) = 1;  // between the base and its target
    } else {
      if (wrap) {
        if (Flag(r[i], fwd) == 0) break;
        Flag(r[i], fwd) = 0;
      }
      double best = 1.0e9, bestxy = 1.0e9;
      const double* ci = r[i].pntSP->ofp;
      // i indexes a record and s stays below n / 2: one turn brings j back.
      const int m = chknum - 1;
      double ahead[kMaxChk];
      if (m > 0) AheadDistances(r, n, &win, i, fwd, m, ahead);
      for (int s = 1; s <= m; ++s) {
        const int j = i + dir * s;
        const double d3 = ahead[fwd ? s - 1 : m - s];
        if (!(d3 + tol2 < best)) continue;
        const double* cj = r[j < 0 ? j + n : (j >= n ? j - n : j)].pntSP->ofp;
        const double d2 = zqDist2(2, ci, cj);
        bool take = (fwd ? i < 1 : i >= n - 1) || s == 1 || best <= tol2;
        if (!take) {
          double u[3], v[3], w[3];
          Direction(C(r, pp, n), ci, u);
          Direction(ci, cj, v);
          Direction(ci, C(r, mp, n), w);
          const double sc1 = zqDot3(v, u), sc2 = zqDot3(w, u);
          if (sc2 > 0.98 && sc2 > sc1 + 0.04) {
            continue;  // NG1: the current target lies straight on
          }
          if (d2 > far2) continue;  // NG2: too far
          take = best <= far2 || d3 <= far2 || 4.0 * d3 <= best || d2 + tol2 <= bestxy;
          if (!take) continue;  // NG3
        }
        mp = j;
        best = d3;
        bestxy = d2;
      }
      if (best > tol2) pp = i;
    }
    // The target lies beyond the start: go round once more.
    if (!wrap && (fwd ? mp > n && i == n - 1 : mp < -1 && i == 0)) {
      Flag(r[fwd ? 0 : n - 1], fwd) = 1;
      mp += fwd ? -n : n;
      wrap = true;
      i = fwd ? 0 : n - 1;  // continues with record 1 (n - 2)
    }
  }
}

// Length in space of the path through record `before` and the records of
// i .. mp whose flag is not 1.
double PathLength(const NSkvnfOfPnt* r, int n, int before, int i, int mp, bool fwd) {
  double len = 0.0;
  const double* a = C(r, before, n);
  for (int k = i; k <= mp; ++k) {
    const NSkvnfOfPnt& q = r[Mod(k, n)];
    if ((fwd ? q.skipA : q.skipB) == 1) continue;
    len += std::sqrt(zqDist2(3, a, q.pntSP->ofp));
    a = q.pntSP->ofp;
  }
  return len;
}

// Where the passes disagree on a run, keeps the verdict that drops more
// points, or else the one leaving the shorter path.
void SettleRuns(int n, NSkvnfOfPnt* r, int chknum, double D) {
  int mp = 0;
  for (int i = 0; i < n; ++i) {
    if (i < mp || !Dropped(r[i])) continue;
    if (i == 0 && Dropped(r[n - 1])) {
      // The run began before the end: settled when the walk gets there.
      for (int k = 0; k < n; ++k) {
        if (BothKept(r[k])) {
          mp = k;
          break;
        }
      }
      continue;
    }
    int cA = 0, cB = 0, c = 0;
    for (int k = i; k <= i + 2 * chknum - 1; ++k) {
      const NSkvnfOfPnt& q = r[Mod(k, n)];
      if (BothKept(q)) {
        mp = k;
        break;
      }
      cA += q.skipA == 1;
      cB += q.skipB == 1;
      ++c;
    }
    if (!(i < mp && c > 0 && (cA < c || cB < c))) continue;
    bool overruleB;
    if ((cA >= 1 && cB > 2 * cA) || (cA == 0 && cB >= 2)) {
      overruleB = true;
    } else if ((cB >= 1 && cA > 2 * cB) || (cB == 0 && cA >= 2)) {
      overruleB = false;
    } else {
      const int before = i == 0 ? n - 1 : i - 1;
      const double dist1 = PathLength(r, n, before, i, mp, true);
      const double dist2 = PathLength(r, n, before, i, mp, false);
      overruleB = dist1 * 1.5 < dist2 || (dist2 * 1.5 >= dist1 && dist2 < dist1 + D);
    }
    for (int k = i; k < mp; ++k) {
      std::int32_t& f = Flag(r[Mod(k, n)], !overruleB);
      if (f == 1) f = 2;
    }
  }
}

}  // namespace

int NSkvnMbkOfPnt(int n, NSkvnfOfPnt* ofp, int* skippnt) {
  BDG_TRACE(BDG_ID_NSkvnMbkOfPnt, "NSkvnMbkOfPnt");
  *skippnt = 0;
  if (n <= 0) return BdgFailLine("NSkvnMbkOfPnt", 1, "error");
  const double D = CaseDistance();
  const double tol2 = D * D;
  const double far2 = 25.0 * NSkvnxScnPth * NSkvnxScnPth;
  int chknum = n / 2 - 1;
  if (chknum > kMaxChk) chknum = kMaxChk;
  for (int i = 0; i < n; ++i) ofp[i].skipA = ofp[i].skipB = 0;
  Pass(n, ofp, true, chknum, tol2, far2);
  Pass(n, ofp, false, chknum, tol2, far2);
  SettleRuns(n, ofp, chknum, D);
  for (int i = 0; i < n; ++i) {
    if (!Dropped(ofp[i])) continue;
    ofp[i].pntSP->pF = 0;
    ++*skippnt;
  }
  return 0;
}

namespace {

// Bridges the gaps of the range start .. end (kept records at both ends) and
// writes its link order. 0, or -2 / -3 when the link list overflows.
int BridgeRange(int n, NSkvnfOfPnt* r, int* order, int* list, int start, int end, double far2,
                int* addpnt) {
  int m = 0;
  for (int k = start; k <= end; ++k) {
    NSkvnfOfPnt& q = r[Mod(k, n)];
    q.trsflg = 0;
    m += Dropped(q);
  }
  if (m == 0) return 0;
  int cnt = 0;
  list[cnt++] = start;
  int last = start;
  for (int j = start + 1; j <= end; ++j) {
    if (Dropped(r[Mod(j, n)])) continue;
    const double* a = C(r, last, n);
    const double* b = C(r, j, n);
    if (zqDist2(2, a, b) > far2) {
      for (int t = 0; t < m; ++t) {
        int pick = -1;
        double pickD = 0.0;
        for (int k = start + 1; k <= end; ++k) {
          const NSkvnfOfPnt& q = r[Mod(k, n)];
          if (!Dropped(q) || q.trsflg != 0 || k == last) continue;
          const double* ck = q.pntSP->ofp;
          const double d1 = zqDist2(2, a, ck), d2 = zqDist2(2, ck, b);
          if (d1 < 1e-10 || d2 < 1e-10) continue;
          double u[3], v[3];
          Direction(a, ck, u);
          Direction(ck, b, v);
          if (zqDot3(u, v) < 1e-10) continue;  // behind the gap's direction
          if (pick < 0 || d1 < pickD) {
            pick = k;
            pickD = d1;
          }
        }
        if (pick < 0) break;
        if (cnt >= n + 1) {
          BdgErrSts(-2);
          std::printf("\n### NSkvnChkOfPnt Over Array(%d)\n", -2);
          return -2;
        }
        list[cnt++] = pick;
        r[Mod(pick, n)].trsflg = 1;
        last = pick;
        a = C(r, pick, n);
      }
    }
    if (cnt >= n + 1) {
      BdgErrSts(-3);
      std::printf("\n### NSkvnChkOfPnt Over Array(%d)\n", -3);
      return -3;
    }
    list[cnt++] = j;
    last = j;
  }
  // The dropped records not brought back go into the order before the next
  // kept record, in their own order.
  auto nextLeft = [&](int from) {
    for (int k = from; k <= end; ++k) {
      const NSkvnfOfPnt& q = r[Mod(k, n)];
      if (Dropped(q) && q.trsflg == 0) return k;
    }
    return -1;
  };
  int cpos = cnt == end - start + 1 ? -1 : nextLeft(start + 1);
  int p = start;
  for (int x = 0; x < cnt; ++x) {
    const int e = list[x];
    NSkvnfOfPnt& q = r[Mod(e, n)];
    if (q.trsflg != 0) {
      q.pntSP->pF = 1;
      ++*addpnt;
    } else {
      for (int t = 0; t < m && cpos >= 0 && cpos < e; ++t) {
        order[Mod(p++, n)] = Mod(cpos, n);
        cpos = nextLeft(cpos + 1);
      }
    }
    order[Mod(p++, n)] = Mod(e, n);
  }
  return 0;
}

}  // namespace

int NSkvnChkOfPnt(int n, NSkvnfOfPnt* ofp, int* order, int* addpnt) {
  BDG_TRACE(BDG_ID_NSkvnChkOfPnt, "NSkvnChkOfPnt");
  *addpnt = 0;
  if (n < 1) return 0;
  const double far2 = 2.0 * NSkvnxScnPth * NSkvnxScnPth;
  int dropped = 0;
  for (int i = 0; i < n; ++i) dropped += Dropped(ofp[i]);
  if (dropped == 0) return 0;
  if (dropped > n / 2) return 1;
  auto* list = static_cast<int*>(
      BmAllocAry(BDG_ID_NSkvnChkOfPnt, n + 1, sizeof(int)));
  if (list == nullptr) return BdgFailLine("NSkvnChkOfPnt", -2, "Memory Alloc");
  int st = 0;
  int e0 = -1;  // end of a run starting at record 0, handled at the end
  for (int i = 0; i < n && st == 0;) {
    int start = 0, end = 0;
    if (BothKept(ofp[i])) {
      if (i != n - 1 || e0 < 0) {
        ++i;
        continue;
      }
      start = n - 1;
      end = e0 + n + 1;
    } else {
      int r = i;
      while (r + 1 < n && !BothKept(ofp[r + 1])) ++r;
      if (r == n - 1 && e0 >= 0) r = e0 + n;
      if (i == 0 && r < n - 1) {
        e0 = r;  // no kept record before it yet
        i = r + 1;
        continue;
      }
      start = i - 1;
      end = r + 1;
    }
    st = BridgeRange(n, ofp, order, list, start, end, far2, addpnt);
    // The range's last record may still close the run round the start.
    i = i > end ? i + 1 : end;
  }
  if (BmFreeArea(list) != 0 && st == 0) st = BdgFailLine("NSkvnChkOfPnt", -4, "Memory Free");
  return st;
}
