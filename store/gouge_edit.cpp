// Gouge removal, last phase: the result header turned back into a polyline.
// Input points on the envelope are copied with their attributes, points
// dropped by the thinning are put back where they coincide with kept ones,
// gouge-made points are made at crossings and at the feet of connecting
// lines; then junction attributes, end walls, figure changes and duplicate
// points are settled.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bm.h"
#include "model/nsglb.h"
#include "run/nskvn_run.h"
#include "store/gouge_internal.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kName = "NSplbMgZEdt00";

// Squared reach (0.3) of the repairs that move a point of one figure onto
// the neighbouring point of another.
constexpr double kFigReach2 = 0.09;

double sq3(const double* a, const double* b) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return dx * dx + dy * dy + dz * dz;
}

double sqUV(const NSplbfGujUV& a, const NSplbfGujUV& b) {
  const double du = a.u - b.u, dv = a.v - b.v;
  return du * du + dv * dv;
}

// The editing's state.
struct Ed {
  int n;
  const NSplbfPlyLPnt* in;
  std::uint8_t* used;
  int ua;         // axis of u in the tool centre
  double scnPos;  // the constant coordinate of the scan plane
  double tol;
  NSplbfGujRtnLin* line;
  int room;
  int grow;
  int setPos;
  int lastPntPos;
  // The line being walked.
  const NSplbfGujLin* lin;
  int nbrDir;
  bool firstChk;
  bool secondEnd;
};

NSplbfPlyLPnt* last(Ed* e) { return e->setPos > 0 ? &e->line->pntA[e->setPos - 1] : nullptr; }

// Room for one more point.
int plbMgZE00S2(Ed* e) {
  if (e->setPos < e->room) return 0;
  const int nr = e->room + e->grow;
  auto* a = static_cast<NSplbfPlyLPnt*>(BmReallocAry(e->line->pntA, nr, sizeof(NSplbfPlyLPnt)));
  if (a == nullptr) return -1;
  e->line->pntA = a;
  e->room = nr;
  return 0;
}

int put(Ed* e, const NSplbfPlyLPnt& p) {
  if (plbMgZE00S2(e) != 0) return -1;
  e->line->pntA[e->setPos++] = p;
  return 0;
}

// Copies input point j (u snapped to u when the line is vertical).
int copyInput(Ed* e, int j, double u) {
  NSplbfPlyLPnt p = e->in[j];
  if (e->lin->vtFlg != 0 && std::fabs(p.cpntA[e->ua] - u) > e->tol) p.cpntA[e->ua] = u;
  e->used[j] = 1;
  e->lastPntPos = j;
  return put(e, p);
}

void setC(const Ed* e, NSplbfPlyLPnt* p, double u, double v) {
  p->cpntA[e->ua] = u;
  p->cpntA[1 - e->ua] = e->scnPos;
  p->cpntA[2] = v;
}

// Foot of a connecting line.
int plbMgZE00S0(Ed* e, const NSplbfGujLin& L) {
  const NSplbfGujPnt& A = L.linSt.pntAtr == 1 ? L.linSt : L.linEd;
  const NSplbfGujPnt& N = L.linSt.pntAtr == 1 ? L.linEd : L.linSt;
  if (N.pntNo < 0 || N.pntNo >= e->n) return 0;
  NSplbfPlyLPnt p = e->in[N.pntNo];
  double u = A.pnt.u;
  if (A.pnt.id != -1) {
    if (A.pnt.id >= 0 && A.pnt.id < e->n) e->used[A.pnt.id] = 1;
    u = N.pnt.u;
  }
  const NSplbfPlyLPnt* l = last(e);
  if (l != nullptr && l->cpntA[e->ua] > u + e->tol) u = l->cpntA[e->ua];
  p.ccvflg = 1;
  setC(e, &p, u, A.pnt.v);
  p.tpntA[2] += A.pnt.v - N.pnt.v;
  p.d1flg = 2;
  p.d2flg = 0;
  p.xyA[0] = p.xyA[1] = -99999.0;
  return put(e, p) != 0 ? -2 : 0;
}

// Crossing point E on line W.
int NSplbMgZEdt02(Ed* e, const NSplbfGujLin& W, const NSplbfGujPnt& E, bool isSt,
                  NSplbfPlyLPnt* outP) {
  int a = W.linSt.pntNo, b = W.linEd.pntNo;
  if (a < 0 || b < 0 || a >= e->n || b >= e->n) return -1;
  int p0, p1;
  const NSplbfPlyLPnt* in = e->in;
  if (std::abs(a - b) == 1) {
    p0 = a;
    p1 = b;
  } else {
    const int lo = a < b ? a : b, hi = a < b ? b : a;
    p0 = hi - 1;
    p1 = hi;
    for (int s = lo; s < hi; ++s) {
      const double u0 = in[s].cpntA[e->ua], u1 = in[s + 1].cpntA[e->ua];
      if (in[s].figId == in[s + 1].figId && E.pnt.u >= std::fmin(u0, u1) - e->tol &&
          E.pnt.u <= std::fmax(u0, u1) + e->tol) {
        p0 = s;
        p1 = s + 1;
        break;
      }
    }
    if (in[p0].figId != in[p1].figId) {
      if (plbGujLdm()) std::printf("[%s ERROR] Not Get Zukei ID\n", "NSplbMgZEdt02");
      return -2;
    }
  }
  NSplbfPlyLPnt p = in[isSt ? p0 : p1];
  p.ccvflg = 1;
  setC(e, &p, E.pnt.u, E.pnt.v);
  p.d1flg = 0;
  p.d2flg = 1;
  // Where the two input points coincide the crossing takes the first one's
  // touch point and 2D coordinates.
  const double den = std::sqrt(sq3(in[p1].cpntA, in[p0].cpntA));
  const double t = den < 1e-14 ? 0.0 : std::sqrt(sq3(p.cpntA, in[p0].cpntA)) / den;
  for (int k = 0; k < 3; ++k) p.tpntA[k] = in[p0].tpntA[k] + t * (in[p1].tpntA[k] - in[p0].tpntA[k]);
  for (int k = 0; k < 2; ++k) p.xyA[k] = in[p0].xyA[k] + t * (in[p1].xyA[k] - in[p0].xyA[k]);
  *outP = p;
  return 0;
}

// Thinning decision for end E.
int plbMgZE03S2(const Ed* e, const NSplbfGujPnt& E) {
  const int R = E.pntNo;
  if (R < 0 || R >= e->n) return 0;
  const NSplbfPlyLPnt* in = e->in;
  const NSplbfPlyLPnt* l = e->setPos > 0 ? &e->line->pntA[e->setPos - 1] : nullptr;
  if (l == nullptr || l->ccvflg != 1) {
    int lo = 0, hi = R > 0 ? R : 0;
    if (e->lastPntPos >= 0) {
      lo = R < e->lastPntPos ? R : e->lastPntPos;
      hi = R < e->lastPntPos ? e->lastPntPos : R;
    }
    for (int j = lo; j < hi; ++j)
      if (in[j].figId != in[R].figId) return 1;
    return 0;
  }
  if (E.pntAtr != 0) return 0;
  const int b = e->lin->dirFlg == 1 ? R
                                    : (e->lin->linNoA[0] > e->lin->linNoA[1] ? e->lin->linNoA[0]
                                                                             : e->lin->linNoA[1]);
  const double t2 = e->tol * e->tol;
  for (int j = 0; j < b && j < e->n; ++j)
    if (in[j].figId != in[R].figId && sq3(in[j].cpntA, in[R].cpntA) < t2) return 1;
  return 0;
}

// Add and thinning decisions for end E.
void NSplbMgZEdt03(const Ed* e, const NSplbfGujPnt& E, bool isSt, int* add, int* thin) {
  const NSplbfPlyLPnt* in = e->in;
  const NSplbfPlyLPnt* l = e->setPos > 0 ? &e->line->pntA[e->setPos - 1] : nullptr;
  const double t2 = e->tol * e->tol;
  *add = 0;
  *thin = 0;
  const int R = E.pntNo;
  if (R < 0 || R >= e->n) return;
  if (E.pntAtr == 0) {
    if (l == nullptr) {
      *add = 1;
      if (e->firstChk) {
        const int nb = e->nbrDir == 1 ? (R + 1 < e->n ? R + 1 : R) : (R > 0 ? R - 1 : R);
        if (in[R].figId != in[nb].figId) *add = 0;
      }
    } else {
      *add = in[R].figId != l->figId || sq3(in[R].cpntA, l->cpntA) > t2 ? 1 : 0;
    }
    if (!e->firstChk) *thin = plbMgZE03S2(e, E);
  } else if (isSt) {
    if (l == nullptr) {
      *add = 1;
    } else {
      const double du = E.pnt.u - l->cpntA[e->ua], dv = E.pnt.v - l->cpntA[2];
      *add = in[R].figId != l->figId || du * du + dv * dv > t2 ? 1 : 0;
    }
  } else {
    *add = 1;
    *thin = plbMgZE03S2(e, E);
  }
  if (l != nullptr && E.pnt.u < l->cpntA[e->ua] - e->tol) *add = 0;
}

// Puts back input points before E. 0; 1 nothing to add; -1 no memory.
int plbMgZE00S1(Ed* e, const NSplbfGujPnt& E) {
  const int L = E.pntNo;
  const int n = e->n;
  const NSplbfPlyLPnt* in = e->in;
  if (e->lastPntPos == -1) {
    int s;
    if (E.pntAtr != 0)
      s = E.pntAtr == 1 && e->secondEnd ? L - 1 : L;
    else
      s = e->nbrDir == 1 ? L - 1 : L + 1;
    if (s < 0 || s >= n) return 1;
    return copyInput(e, s, E.pnt.u) != 0 ? -1 : 0;
  }
  const NSplbfPlyLPnt* l = last(e);
  if (l != nullptr && l->ccvflg == 1) return 1;
  const int a = e->lin->linNoA[0], b = e->lin->linNoA[1];
  const bool fwd = e->nbrDir == 1 || e->lin->vtFlg != 0;
  int s;
  if (fwd) {
    s = a < b ? a : b;
    if ((s == 0 && sq3(in[0].cpntA, in[n - 1].cpntA) < e->tol * e->tol) || s >= e->lastPntPos + 1)
      s = e->lastPntPos + 1;
  } else {
    s = a < b ? b : a;
    if (s >= e->lastPntPos) s = e->lastPntPos - 1;
  }
  if (s == L) return 0;
  const int step = s < L ? 1 : -1;
  const double t2 = e->tol * e->tol;
  for (int j = s; j != L && j >= 0 && j < n; j += step) {
    const int judge = fwd ? e->lastPntPos : L;
    if (judge < 0 || judge >= n || e->used[j] != 0) continue;
    if (sq3(in[j].cpntA, in[judge].cpntA) >= t2) continue;
    if (copyInput(e, j, E.pnt.u) != 0) return -1;
    int pick = -1;
    for (int k = j + step; k != L && k >= 0 && k < n; k += step) {
      if (e->used[k] != 0 || in[k].figId != in[j].figId) continue;
      if (sq3(in[k].cpntA, in[j].cpntA) >= t2) break;
      pick = k;
    }
    if (pick >= 0 && copyInput(e, pick, E.pnt.u) != 0) return -1;
    break;
  }
  return 0;
}

// The first input point of figure fig whose tool centre lies within 1e-4
// of c (byFig: input indices sorted by figure, then index); -1 none.
int firstOfFigNear(const Ed* e, const std::int32_t* byFig, std::int32_t fig, const double* c) {
  const NSplbfPlyLPnt* in = e->in;
  const std::int32_t* it = std::lower_bound(byFig, byFig + e->n, fig,
                                            [in](std::int32_t j, std::int32_t f) { return in[j].figId < f; });
  for (; it != byFig + e->n && in[*it].figId == fig; ++it)
    if (sq3(in[*it].cpntA, c) < 1e-8) return *it;
  return -1;
}

// Figure changes between neighbouring result points: the points are
// written anew into a work copy, with the inserted ones, then back.
int NSplbMgZEdt05(Ed* e) {
  const double t2 = e->tol * e->tol;
  const int n = e->setPos;
  if (n < 2) return 0;
  NSplbfPlyLPnt* o = nullptr;
  if (plbGujGet(2 * static_cast<std::int64_t>(n), &o) != 0) return -2;
  std::int32_t* byFig = nullptr;
  if (plbGujGet(e->n, &byFig) != 0) return -2;
  for (int j = 0; j < e->n; ++j) byFig[j] = j;
  const NSplbfPlyLPnt* in = e->in;
  std::sort(byFig, byFig + e->n, [in](std::int32_t x, std::int32_t y) {
    return in[x].figId != in[y].figId ? in[x].figId < in[y].figId : x < y;
  });
  NSplbfPlyLPnt* a = e->line->pntA;
  int m = 0;
  o[m++] = a[0];
  for (int i = 0; i + 1 < n; ++i) {
    NSplbfPlyLPnt& p = o[m - 1];  // point i as it now stands
    NSplbfPlyLPnt q = a[i + 1];
    if (p.figId != q.figId && sq3(p.cpntA, q.cpntA) > t2) {
      int found = -1;
      bool atQ = true;
      for (int side = 0; side < 2 && found < 0; ++side) {
        found = firstOfFigNear(e, byFig, side == 0 ? p.figId : q.figId,
                               side == 0 ? q.cpntA : p.cpntA);
        atQ = side == 0;
      }
      if (p.ccvflg != q.ccvflg) p.ccvflg = q.ccvflg = 1;
      if (found >= 0) {
        NSplbfPlyLPnt r = e->in[found];
        std::memcpy(r.cpntA, atQ ? q.cpntA : p.cpntA, sizeof r.cpntA);
        o[m++] = r;
      } else if (sq3(p.cpntA, q.cpntA) < kFigReach2) {
        if (p.cpntA[2] >= q.cpntA[2])
          std::memcpy(q.cpntA, p.cpntA, sizeof q.cpntA);
        else
          std::memcpy(p.cpntA, q.cpntA, sizeof p.cpntA);
      }
    }
    o[m++] = q;
  }
  if (m > e->room) {
    auto* g = static_cast<NSplbfPlyLPnt*>(BmReallocAry(e->line->pntA, m, sizeof(NSplbfPlyLPnt)));
    if (g == nullptr) return -3;
    e->line->pntA = g;
    e->room = m;
  }
  std::memcpy(e->line->pntA, o, sizeof(NSplbfPlyLPnt) * static_cast<size_t>(m));
  e->setPos = m;
  return 0;
}

int fail(int status, const char* what, int rc) {
  if (plbGujLdm()) {
    if (what != nullptr)
      std::printf("[%s ERROR] in %s(): %d\n", kName, what, rc);
  }
  return status;
}

// Walks the ends of one line.
int walkLine(Ed* e, const NSplbfGujLin& L, const NSplbfGujKkn& rk, int k, bool afterConn,
             bool firstLine) {
  e->lin = &L;
  e->nbrDir = L.linNoA[0] < L.linNoA[1] ? 1 : 0;
  bool stFirst = true;
  if (L.vtFlg != 0) {
    int nx = -1;
    for (int j = k + 1; j < rk.numLin; ++j)
      if (rk.linA[j].vtFlg == 0) {
        nx = j;
        break;
      }
    if (nx >= 0)
      stFirst = !(sqUV(L.linSt.pnt, rk.linA[nx].linSt.pnt) < sqUV(L.linEd.pnt, rk.linA[nx].linSt.pnt));
    else
      stFirst = L.dirFlg != 0;
  }
  for (int v = 0; v < 2; ++v) {
    const bool isSt = (v == 0) == stFirst;
    const NSplbfGujPnt& E = isSt ? L.linSt : L.linEd;
    e->firstChk = firstLine && v == 0;
    e->secondEnd = v == 1;
    if (E.pntAtr == 0) {
      int add = 0, thin = 0;
      NSplbMgZEdt03(e, E, isSt, &add, &thin);
      if (thin == 1 && plbMgZE00S1(e, E) < 0) return fail(-9, "plbMgZE00S1", -1);
      if (add == 1) {
        if (E.pnt.id < 0 || E.pnt.id >= e->n) continue;
        NSplbfPlyLPnt p = e->in[E.pnt.id];
        p.cpntA[2] = E.pnt.v;
        if (L.vtFlg != 0 && std::fabs(p.cpntA[e->ua] - E.pnt.u) > e->tol) p.cpntA[e->ua] = E.pnt.u;
        e->used[E.pnt.id] = 1;
        e->lastPntPos = E.pnt.id;
        if (put(e, p) != 0) return fail(-10, "plbMgZE00S2", -1);
      }
    } else if (E.pntAtr == 1) {
      int add = 1, thin = 0;
      if (!(afterConn && v == 0)) NSplbMgZEdt03(e, E, isSt, &add, &thin);
      if (add == 0) continue;
      NSplbfPlyLPnt p;
      if (int rc = NSplbMgZEdt02(e, L, E, isSt, &p); rc != 0) return fail(-7, "NSplbMgZEdt02", rc);
      const NSplbfPlyLPnt* l = last(e);
      if (!isSt && (l == nullptr || l->figId != p.figId) && plbMgZE00S1(e, E) < 0)
        return fail(-9, "plbMgZE00S1", -1);
      if (put(e, p) != 0) return fail(-10, "plbMgZE00S2", -1);
    } else if (E.pntAtr != 2) {
      if (plbGujLdm()) std::printf("[%s ERROR] Gauji Deleted Line's Point Type\n", kName);
      return -5;
    }
  }
  return 0;
}

// Next line id of result interval i.
int plbMgZE01S0(const NSplbfGujLinHed* res, int i) {
  const NSplbfGujKkn& r = res->kknA[i];
  return r.numLin == 0 ? 0 : r.linA[r.numLin - 1].id + 1;
}

}  // namespace

int NSplbMgZEdt04(NSplbfGujLinHed* res) {
  if (res == nullptr) return -1;
  int prev = -1;
  int lastSet = -1;
  for (int i = 0; i < res->numKkn; ++i)
    if (res->kknA[i].numLin > 0) lastSet = i;
  for (int i = 0; i < res->numKkn; ++i) {
    NSplbfGujKkn& k = res->kknA[i];
    if (k.numLin == 0) continue;
    if (prev >= 0) {
      NSplbfGujKkn& pk = res->kknA[prev];
      NSplbfGujLin& lst = pk.linA[pk.numLin - 1];
      NSplbfGujLin& fst = k.linA[0];
      NSplbfGujPnt* F = &fst.linSt;
      if (fst.vtFlg != 0 && sqUV(fst.linSt.pnt, lst.linEd.pnt) > 1e-12) F = &fst.linEd;
      NSplbfGujPnt* E = &lst.linEd;
      const bool sameSeg = lst.linNoA[0] == fst.linNoA[0] && lst.linNoA[1] == fst.linNoA[1];
      if ((E->pntAtr == 2 || F->pntAtr == 2) && !sameSeg) E->pntAtr = F->pntAtr = 1;
      if (fst.vtFlg == 0 && ((E->pntAtr == 2 && F->pntAtr == 0) || (E->pntAtr == 0 && F->pntAtr == 2)))
        E->pntAtr = F->pntAtr = 1;
      if (E->pntAtr == 2 && fst.addLinFlg != 0) E->pntAtr = 1;
    }
    if (i != lastSet && k.linA[0].addLinFlg != 0) {
      for (int j = 0; j < k.numLin; ++j) {
        if (k.linA[j].addLinFlg != 0) continue;
        if (k.linA[j].linSt.pntAtr == 2) k.linA[j].linSt.pntAtr = 1;
        break;
      }
    }
    for (int j = 0; j + 1 < k.numLin; ++j) {
      const NSplbfGujLin& c = k.linA[j];
      NSplbfGujLin& nx = k.linA[j + 1];
      if (c.addLinFlg == 0 || nx.vtFlg != 0) continue;
      const NSplbfGujPnt* A = c.linSt.pntAtr == 1 ? &c.linSt : (c.linEd.pntAtr == 1 ? &c.linEd : nullptr);
      if (A == nullptr) continue;
      if (sqUV(nx.linSt.pnt, A->pnt) <= 1e-12)
        nx.linSt.pntAtr = 1;
      else
        nx.linEd.pntAtr = 1;
    }
    prev = i;
  }
  return 0;
}

int NSplbMgZEdt01(NSplbfGujLinHed* hed, const NSplbfGujVtL* vtl, double tol1, double tol2,
                  NSplbfGujLinHed* res) {
  (void)tol2;
  constexpr const char* kStep = "NSplbMgZEdt01";
  if (hed == nullptr || vtl == nullptr || res == nullptr) return -1;
  const NSkvnfCalCnd* cc = NSkvnxPrmSet.calCndSP;
  const double dist = cc != nullptr ? cc->dist : 0.01;
  int firstRes = -1, lastRes = -1, lastHed = -1;
  for (int i = 0; i < res->numKkn; ++i)
    if (res->kknA[i].numLin > 0) {
      if (firstRes < 0) firstRes = i;
      lastRes = i;
    }
  for (int i = 0; i < hed->numKkn; ++i)
    if (hed->kknA[i].numLin > 0) lastHed = i;
  if (firstRes < 0 || lastHed < 0) return 0;
  for (int side = 0; side < 2; ++side) {
    const int hi = side == 0 ? 0 : lastHed;
    const NSplbfGujKkn& hk = hed->kknA[hi];
    bool tall = false;
    int nv = 0;
    for (int j = 0; j < hk.numLin; ++j) {
      if (hk.linA[j].vtFlg == 0) continue;
      ++nv;
      tall = tall || hk.linA[j].linSt.pnt.v - hk.linA[j].linEd.pnt.v > 0.001;
    }
    if (!tall) continue;
    NSplbfGujLin* walls = nullptr;
    if (int rc = plbGujGet(nv, &walls); rc != 0) return -5;
    nv = 0;
    for (int j = 0; j < hk.numLin; ++j)
      if (hk.linA[j].vtFlg != 0) walls[nv++] = hk.linA[j];
    plbGujComb(walls, nv, [](const NSplbfGujLin& a, const NSplbfGujLin& b) {
      return b.linSt.pnt.v > a.linSt.pnt.v;
    });
    const NSplbfGujKkn& rEnd = res->kknA[side == 0 ? firstRes : lastRes];
    const NSplbfGujLin& endLin = side == 0 ? rEnd.linA[0] : rEnd.linA[rEnd.numLin - 1];
    NSplbfGujPnt pe = side == 0 ? endLin.linSt : endLin.linEd;
    const std::int32_t endDir = endLin.dirFlg;
    const std::int32_t endNo[2] = {endLin.linNoA[0], endLin.linNoA[1]};
    for (int w = 0; w < nv; ++w) {
      const NSplbfGujLin& W = walls[w];
      if (pe.pnt.v < W.linEd.pnt.v || std::fabs(pe.pnt.u - W.linSt.pnt.u) > dist) continue;
      NSplbfGujPnt top = W.linSt;
      top.pnt.u = pe.pnt.u;
      auto file = [&](int toRes, const NSplbfGujKkn& like, int vt, int dir, int add,
                      const std::int32_t* no, const NSplbfGujPnt& st, const NSplbfGujPnt& ed) {
        NSplbfGujLinHed* h = res;
        const int app = side == 0 ? 0 : 1;
        const int id = side == 0 ? 0 : plbMgZE01S0(res, toRes);
        return NSplbMgZMGR02(&h, res->numKkn, toRes, like.vtRng, like.stAxs, like.edAxs, app, id, vt,
                             dir, add, no, st, ed);
      };
      // Down from the path end to the wall's top, when it lies well above.
      const double du = pe.pnt.u - W.linSt.pnt.u, dv = pe.pnt.v - W.linSt.pnt.v;
      const bool haveConn = du * du + dv * dv > 0.01 && pe.pnt.v > W.linSt.pnt.v;
      // Then the wall from there down to its foot, at the path end's u.
      NSplbfGujPnt pSt = W.linSt, pEd = W.linEd;
      pSt.pnt.v = haveConn ? W.linSt.pnt.v : pe.pnt.v;
      pSt.pnt.u = pEd.pnt.u = pe.pnt.u;
      const bool havePiece = pSt.pnt.v - W.linEd.pnt.v >= tol1;
      // At the start both go in front of result interval 0 (the wall piece
      // first); at the end the connecting line goes to the last result
      // interval holding lines, the wall piece to the interval numbered
      // like the last one of the polyline.
      const int connTo = side == 0 ? firstRes : lastRes;
      const int pieceTo = side == 0 ? firstRes : lastHed;
      const NSplbfGujKkn& pieceLike = side == 0 ? res->kknA[firstRes] : hed->kknA[lastHed];
      int rc = 0;
      if (haveConn) rc = file(connTo, res->kknA[connTo], 1, endDir, 1, endNo, pe, top);
      if (rc == 0 && havePiece) rc = file(pieceTo, pieceLike, 1, W.dirFlg, 0, W.linNoA, pSt, pEd);
      if (rc != 0) {
        if (plbGujLdm()) std::printf("[%s ERROR] in NSplbMgZMGR02(): %d\n", kStep, rc);
        return -2;
      }
      if (havePiece) pe = pEd;
    }
  }
  return 0;
}

int NSplbMgZEdt06(int* nP, NSplbfPlyLPnt* a) {
  if (nP == nullptr || a == nullptr) return -1;
  int n = *nP;
  for (int i = 0; i + 1 < n; ++i) {
    if (a[i].figId == a[i + 1].figId || (a[i].ccvflg != 1 && a[i + 1].ccvflg != 1)) continue;
    a[i].ccvflg = a[i + 1].ccvflg = 1;
    // Points of two figures farther apart than the figure-change repair
    // reaches stay where they are: moving one would drop a stretch of
    // the envelope.
    if (sq3(a[i].cpntA, a[i + 1].cpntA) >= kFigReach2) continue;
    if (a[i].cpntA[2] > a[i + 1].cpntA[2])
      std::memcpy(a[i + 1].cpntA, a[i].cpntA, sizeof a[i].cpntA);
    else
      std::memcpy(a[i].cpntA, a[i + 1].cpntA, sizeof a[i].cpntA);
  }
  if (n < 2) return 0;
  int w = 1;
  for (int r = 1; r < n; ++r) {
    NSplbfPlyLPnt cur = a[r];
    NSplbfPlyLPnt& prev = a[w - 1];
    if (cur.figId == prev.figId && sq3(cur.cpntA, prev.cpntA) < 1e-12 &&
        sq3(cur.tpntA, prev.tpntA) < 1e-12) {
      bool fold = false;
      if (r + 1 < n) {
        const double dx = prev.cpntA[0] - a[r + 1].cpntA[0], dy = prev.cpntA[1] - a[r + 1].cpntA[1];
        fold = (std::fabs(dx) < 1e-6 && dy > 1e-6) || (std::fabs(dy) < 1e-6 && dx > 1e-6);
      }
      if (fold) {
        for (int k = 0; k < 3; ++k) {
          cur.cpntA[k] = 0.5 * (prev.cpntA[k] + a[r + 1].cpntA[k]);
          cur.tpntA[k] = 0.5 * (prev.tpntA[k] + a[r + 1].tpntA[k]);
        }
        a[w++] = cur;
      } else {
        if (prev.ccvflg == 1) prev.ccvflg = 0;
      }
      continue;
    }
    a[w++] = cur;
  }
  *nP = w;
  return 0;
}

int NSplbMgZEdt00(int n, const NSplbfPlyLPnt* pnts, NSplbfGujLinHed* hed, NSplbfGujLinHed* res,
                  const NSplbfGujVtL* vtl, double tol1, double tol2, int* numLinP,
                  NSplbfGujRtnLin** outP) {
  if (outP != nullptr) *outP = nullptr;
  if (pnts == nullptr || hed == nullptr || res == nullptr || vtl == nullptr || numLinP == nullptr ||
      outP == nullptr || n < 1) {
    if (plbGujLdm()) std::printf("[%s ERROR] Input Parameter\n", kName);
    return -1;
  }
  Ed e{};
  e.n = n;
  e.in = pnts;
  e.ua = hed->scnDir == 1 ? 0 : 1;
  e.scnPos = hed->scnPos;
  e.tol = tol1;
  e.lastPntPos = -1;
  // A failure leaves nothing behind: the line made so far is released.
  auto drop = [&](int status) {
    if (e.line != nullptr) {
      if (e.line->pntA != nullptr) BmFreeArea(e.line->pntA);
      BmFreeArea(e.line);
    }
    *outP = nullptr;
    return status;
  };
  if (int rc = NSplbMgZEdt04(res); rc != 0) return fail(-11, "NSplbMgZEdt04", rc);
  if (int rc = NSplbMgZEdt01(hed, vtl, tol1, tol2, res); rc != 0)
    return fail(-4, "NSplbMgZEdt01", rc);
  if (plbGujSnp()) NSplbMgZDspHed(kName, "Edit Lines = ", 3, res);
  if (int rc = plbGujGet(n, &e.used); rc != 0) return fail(-14, "NSglbPhWrkGet", rc);
  std::memset(e.used, 0, static_cast<size_t>(n));
  e.room = n >= 20 ? n / 5 : n;
  e.grow = e.room;
  e.line = static_cast<NSplbfGujRtnLin*>(BmAllocArea(NSPLB_ID_MgZEdt00, sizeof(NSplbfGujRtnLin)));
  if (e.line != nullptr) {
    *e.line = {0, 0, nullptr};
    e.line->pntA =
        static_cast<NSplbfPlyLPnt*>(BmAllocAry(NSPLB_ID_MgZEdt00, e.room, sizeof(NSplbfPlyLPnt)));
  }
  if (e.line == nullptr || e.line->pntA == nullptr) {
    if (plbGujLdm()) std::printf("[%s ERROR] BmAllocArea() return NULL\n", kName);
    return drop(-2);
  }
  bool firstLine = true;
  for (int i = 0; i < res->numKkn; ++i) {
    const NSplbfGujKkn& rk = res->kknA[i];
    bool afterConn = false;
    for (int k = 0; k < rk.numLin; ++k) {
      const NSplbfGujLin& L = rk.linA[k];
      if (L.addLinFlg != 0) {
        e.lin = &L;
        if (int rc = plbMgZE00S0(&e, L); rc != 0) return drop(fail(-8, "plbMgZE00S0", rc));
        afterConn = true;
        firstLine = false;
        continue;
      }
      if (int rc = walkLine(&e, L, rk, k, afterConn, firstLine); rc != 0) return drop(rc);
      afterConn = false;
      firstLine = false;
    }
  }
  NSplbMgZEdt05(&e);
  int np = e.setPos;
  if (int rc = NSplbMgZEdt06(&np, e.line->pntA); rc != 0) return drop(fail(-13, "NSplbMgZEdt06", rc));
  auto* cut = static_cast<NSplbfPlyLPnt*>(
      BmReallocAry(e.line->pntA, np > 0 ? np : 1, sizeof(NSplbfPlyLPnt)));
  if (cut == nullptr) {
    if (plbGujLdm()) std::printf("[%s ERROR] BmReallocArea() return NULL\n", kName);
    return drop(-3);
  }
  e.line->pntA = cut;
  e.line->numPlyPnt = np;
  e.line->opclflg = np > 0 && sq3(cut[0].cpntA, cut[np - 1].cpntA) < tol1 * tol1 ? 1 : 0;
  *outP = e.line;
  *numLinP = 1;
  return 0;
}
