// Gouge removal, second phase: the scan line cut into intervals at the u of
// the polyline's points, each interval holding the pieces of the polyline
// that pass through it, clipped to it; a vertical wall at the largest u gets
// an interval of its own at the end.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "store/gouge_internal.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kName = "NSplbMgZMGR00";

NSplbfGujPnt inputPnt(const NSplbfGujUV& p) { return {0, p.id, {p.id, p.refId, p.u, p.v}}; }

NSplbfMrgWkPnt wk(const NSplbfGujUV& p) { return {p.id, 0, p.u, p.v}; }

// Work data of the filing.
struct M00 {
  const NSplbfGujUV* list;
  int n;
  const std::int32_t* vt;
  std::int32_t* addCnt;
  double tol2;
};

void bump(M00* w, int pnt) { w->addCnt[pnt] = pnt == 0 ? 2 : w->addCnt[pnt] + 1; }

// Ends of vertical segment pnt: the upper one first.
void plbMgZM00S1(M00* w, int pnt, std::int32_t* dirFlg, std::int32_t* linNo, NSplbfGujPnt* st,
                 NSplbfGujPnt* ed) {
  const NSplbfGujUV& a = w->list[pnt];
  const NSplbfGujUV& b = w->list[pnt + 1];
  const bool down = a.v > b.v;
  *dirFlg = down ? 1 : 0;
  *st = inputPnt(down ? a : b);
  *ed = inputPnt(down ? b : a);
  linNo[0] = st->pntNo;
  linNo[1] = ed->pntNo;
  bump(w, pnt);
  ++w->addCnt[pnt + 1];
}

// Pass points of segment pnt at uSt and uEd. 0; 1 it only touches uSt;
// -1/-2 no point at uSt/uEd.
int plbMgZM00S3(const M00* w, int pnt, double uSt, double uEd, NSplbfGujUV* P, NSplbfGujUV* Q) {
  const NSplbfGujUV& a = w->list[pnt];
  const NSplbfGujUV& b = w->list[pnt + 1];
  const NSplbfGujUV& hi = a.u >= b.u ? a : b;
  if (std::fabs(hi.u - uSt) <= w->tol2) return 1;
  auto at = [&](double u, NSplbfGujUV* r) {
    for (const NSplbfGujUV* e : {&a, &b}) {
      if (std::fabs(e->u - u) <= w->tol2) {
        *r = *e;
        r->u = u;
        return 0;
      }
    }
    NSplbfMrgWkPnt p1 = wk(a), p2 = wk(b), o{};
    if (NSplbMgZCalPT(&p1, &p2, u, &o) != 0) return -1;
    *r = {-1, -1, o.u, o.v};
    return 0;
  };
  if (at(uSt, P) != 0) return -1;
  if (at(uEd, Q) != 0) return -2;
  return 0;
}

// Ends of non-vertical segment pnt from its pass points: the smaller-u end first.
void plbMgZM00S2(M00* w, int pnt, NSplbfGujUV P, NSplbfGujUV Q, std::int32_t* dirFlg,
                 std::int32_t* linNo, NSplbfGujPnt* st, NSplbfGujPnt* ed) {
  const NSplbfGujUV& a = w->list[pnt];
  const NSplbfGujUV& b = w->list[pnt + 1];
  P.id = Q.id = -1;
  P.refId = Q.refId = -1;
  if (a.u < b.u) {
    *dirFlg = 1;
    linNo[0] = a.id;
    linNo[1] = b.id;
    *st = {2, a.id, P};
    *ed = {2, b.id, Q};
    if (std::fabs(st->pnt.u - a.u) <= w->tol2) {
      *st = inputPnt(a);
      bump(w, pnt);
    }
    if (std::fabs(ed->pnt.u - b.u) <= w->tol2) {
      *ed = inputPnt(b);
      ++w->addCnt[pnt + 1];
    }
  } else {
    *dirFlg = 0;
    linNo[0] = b.id;
    linNo[1] = a.id;
    *st = {2, b.id, P};
    *ed = {2, a.id, Q};
    if (std::fabs(st->pnt.u - b.u) <= w->tol2) {
      *st = inputPnt(b);
      ++w->addCnt[pnt + 1];
    }
    if (std::fabs(ed->pnt.u - a.u) <= w->tol2) {
      *ed = inputPnt(a);
      bump(w, pnt);
    }
  }
}

bool onVt(const NSplbfGujVtL* vtl, int p) {
  return vtl->vtFlgP[p] != 0 || (p > 0 && vtl->vtFlgP[p - 1] != 0);
}

int fail(int status, const char* what, int rc) {
  if (plbGujLdm()) {
    if (what == nullptr)
      std::printf("[%s ERROR] Can not Make Gauji Kukan Info\n", kName);
    else
      std::printf("[%s ERROR] in %s(): %d\n", kName, what, rc);
  }
  return status;
}

}  // namespace

int NSplbMgZJdgVT(const NSplbfGujUV* a, const NSplbfGujUV* b, double tol, int* flgP) {
  *flgP = std::fabs(b->u - a->u) <= tol ? 1 : 0;
  return 0;
}

int NSplbMgZMGR01(int n, const NSplbfGujUV* srt, const NSplbfGujVtL* vtl, double tol,
                  int* numBdP, NSplbfGujBnd** bndP) {
  (void)tol;
  constexpr const char* kStep = "NSplbMgZMGR01";
  *numBdP = 0;
  if (srt == nullptr || vtl == nullptr) {
    if (plbGujLdm()) std::printf("[%s ERROR] Input Parameter\n", kStep);
    return -1;
  }
  NSplbfGujBnd* b = nullptr;
  if (int rc = plbGujGet(n, &b); rc != 0) {
    if (plbGujLdm()) std::printf("[%s ERROR] in NSglbPhWrkGet(): %d\n", kStep, rc);
    return -4;
  }
  *bndP = b;
  if (n == vtl->numVT + 1) {
    b[0] = {0, srt[0].u};
    *numBdP = 1;
    return 0;
  }
  const bool inf = plbGujInfMod();
  // One boundary per sorted point, close ones merged as they come: the
  // newest kept boundary is compared with the next candidate.
  int cnt = 0;
  for (int k = 0; k < n; ++k) {
    const int r = srt[k].refId;
    if (k > 0 && !inf && vtl->vtFlgP[r] != 0) continue;
    const NSplbfGujBnd c = {r, srt[k].u};
    if (cnt == 0 || c.pos - b[cnt - 1].pos >= 1e-6) {
      b[cnt++] = c;
      continue;
    }
    if (cnt == 1) continue;
    const int j = b[cnt - 1].pntNo;
    const bool A = onVt(vtl, j), B = onVt(vtl, r);
    bool dropFirst = A && !B;
    if (!dropFirst && inf && A && B && vtl->vtFlgP[j] != 0 && vtl->vtFlgP[r] == 0) dropFirst = true;
    if (dropFirst) b[cnt - 1] = c;
  }
  *numBdP = cnt;
  return 0;
}

int NSplbMgZMGR02(NSplbfGujLinHed** hedP, int numKkn, int idx, int vtRng, double stU, double edU,
                  int appFlg, int id, int vtFlg, int dirFlg, int addLinFlg,
                  const std::int32_t* linNoA, NSplbfGujPnt st, NSplbfGujPnt ed) {
  constexpr const char* kStep = "NSplbMgZMGR02";
  if (hedP == nullptr || stU > edU || (appFlg != 0 && appFlg != 1) || numKkn < 1) {
    if (plbGujLdm()) std::printf("[%s ERROR] Input Parameter\n", kStep);
    return -1;
  }
  const int grow = numKkn < 200 ? 20 : 10;
  auto arenaFail = [&](int rc) {
    if (plbGujLdm()) std::printf("[%s ERROR] on NSglbPhWrkGet(): %d\n", kStep, rc);
    return -5;
  };
  NSplbfGujLinHed* h = *hedP;
  if (h == nullptr) {
    int rc = plbGujGet(1, &h);
    NSplbfGujKkn* k = nullptr;
    if (rc == 0) rc = plbGujGet(numKkn, &k);
    if (rc != 0) return arenaFail(rc);
    *h = {NSplbxGujScn.dir == 0 ? 1 : 3, NSplbxGujScn.pos, numKkn, 0, 1e9, -1e9, k};
    for (int i = 0; i < numKkn; ++i) {
      k[i] = {i, 0, 1e9, -1e9, 0, 0, 0, nullptr};
      if (idx != -2) {
        k[i].linMax = grow;
        if ((rc = plbGujGet(grow, &k[i].linA)) != 0) return arenaFail(rc);
      }
    }
    *hedP = h;
    if (idx == -2) return 0;
  } else if (idx == -2) {
    if (h->numKkn < 1 || h->kknA == nullptr) {
      if (plbGujLdm()) std::printf("[%s ERROR] No AllocArea: %d\n", kStep, h->numKkn);
      return -6;
    }
    // The arrays are taken when the first line comes: intervals that stay
    // empty cost nothing.
    for (int i = 0; i < h->numKkn; ++i) {
      NSplbfGujKkn* k = &h->kknA[i];
      if (k->linA == nullptr) k->linMax = k->linMax > grow ? k->linMax : grow;
    }
  }
  if (idx < 0) return 0;
  if (idx >= h->numKkn) {
    if (plbGujLdm()) std::printf("[%s ERROR] Not Exist Set Kukan: %d [ ALL: %d ]\n", kStep, idx, h->numKkn);
    return -4;
  }
  NSplbfGujKkn* k = &h->kknA[idx];
  if (k->linA == nullptr) {
    if (k->linMax < 1) k->linMax = grow;
    if (int rc = plbGujGet(k->linMax, &k->linA); rc != 0) return arenaFail(rc);
  }
  if (k->numLin == 0) ++h->numSetKkn;
  if (stU < h->uMin) h->uMin = stU;
  if (edU > h->uMax) h->uMax = edU;
  k->kknNo = idx;
  k->vtRng = vtRng;
  k->stAxs = stU;
  k->edAxs = edU;
  if (++k->numLin >= k->linMax) {
    NSplbfGujLin* a = nullptr;
    if (int rc = plbGujGet(k->linMax + 20, &a); rc != 0) {
      --k->numLin;
      return arenaFail(rc);
    }
    std::memcpy(a, k->linA, sizeof(NSplbfGujLin) * static_cast<size_t>(k->numLin - 1));
    k->linA = a;
    k->linMax += 20;
  }
  int place = k->numLin - 1;
  if (appFlg == 0) {
    for (int i = k->numLin - 1; i > 0; --i) {
      k->linA[i] = k->linA[i - 1];
      k->linA[i].id = i;
    }
    place = 0;
  }
  NSplbfGujLin& L = k->linA[place];
  L.id = id;
  L.vtFlg = vtFlg;
  L.dirFlg = dirFlg;
  L.addLinFlg = addLinFlg;
  L.useFlg = 1;
  L.vMaxFlg = 0;
  L.linNoA[0] = linNoA != nullptr ? linNoA[0] : -1;
  L.linNoA[1] = linNoA != nullptr ? linNoA[1] : -1;
  L.gujSt = st;
  L.linSt = st;
  L.linEd = ed;
  L.boxMin = {-1, -1, std::fmin(st.pnt.u, ed.pnt.u), std::fmin(st.pnt.v, ed.pnt.v)};
  L.boxMax = {-1, -1, std::fmax(st.pnt.u, ed.pnt.u), std::fmax(st.pnt.v, ed.pnt.v)};
  return 0;
}

int NSplbMgZMGR03(NSplbfGujLinHed** hedP) {
  if (hedP == nullptr || *hedP == nullptr) {
    if (plbGujLdm()) std::printf("[%s ERROR] Input Parameter\n", "NSplbMgZMGR03");
    return -1;
  }
  NSplbfGujLinHed* h = *hedP;
  for (int i = 0; i < h->numKkn; ++i) {
    NSplbfGujKkn* k = &h->kknA[i];
    const int nl = k->numLin;
    if (nl < 1) continue;
    NSplbfGujLin* a = k->linA;
    if (nl == 1) {
      k->numUse = 1;
      a[0].useFlg = 1;
      continue;
    }
    int top = -1;
    double best = -1e9;
    bool anyVt = false;
    for (int j = 0; j < nl; ++j) {
      anyVt = anyVt || a[j].vtFlg != 0;
      const double s = a[j].linSt.pnt.v;
      if (top < 0 || s > best + 1e-7) {
        top = j;
        best = s;
      } else if (std::fabs(s - best) <= 1e-7 && a[j].linEd.pnt.v <= a[top].linEd.pnt.v) {
        top = j;
        best = s;
      }
    }
    int use = 0;
    if (a[top].vtFlg != 0) {
      for (int j = 0; j < nl; ++j) a[j].useFlg = 1;
      use = nl;
    } else {
      const double ref = a[top].linEd.pnt.v;
      for (int j = 0; j < nl; ++j) {
        const double h2 = a[j].vtFlg != 0 ? a[j].linSt.pnt.v : a[j].linEd.pnt.v;
        a[j].useFlg = j == top || h2 + 1e-7 > ref ? 1 : 0;
        use += a[j].useFlg;
      }
    }
    k->numUse = use;
    if (a[top].vtFlg == 0 && !anyVt) continue;
    if (use > 3) {
      plbGujComb(a, nl, [](const NSplbfGujLin& x, const NSplbfGujLin& y) {
        return x.linSt.pnt.v < y.linSt.pnt.v - 1e-7;
      });
    } else {
      NSplbfGujLin t = a[0];
      a[0] = a[top];
      a[top] = t;
      for (int p = 1; p < use; ++p) {
        int q = -1;
        for (int j = p + 1; j < nl; ++j)
          if (a[j].useFlg != 0 && (q < 0 || a[j].linSt.pnt.v > a[q].linSt.pnt.v)) q = j;
        if (q >= 0 && a[q].linSt.pnt.v > a[p].linSt.pnt.v) {
          t = a[p];
          a[p] = a[q];
          a[q] = t;
        }
      }
    }
    for (int j = 0; j < nl; ++j) a[j].id = j;
  }
  return 0;
}

namespace {

// The arena failed: the status of the filing.
int arenaFail(int rc) { return fail(-12, "NSglbPhWrkGet", rc); }

// The vertical-line data of the polyline: a flag per segment, their count
// and whether the polyline is open. 0; the arena failure.
int vertLines(int n, const NSplbfGujUV* list, double tol1, double tol2, NSplbfGujVtL* vtl) {
  vtl->numVT = 0;
  vtl->mtxSize = n;
  if (int rc = plbGujGet(n, &vtl->vtFlgP); rc != 0) return arenaFail(rc);
  {
    const double du = list[0].u - list[n - 1].u, dv = list[0].v - list[n - 1].v;
    vtl->opclFlg = du * du + dv * dv > tol1 * tol1 ? 1 : 0;
  }
  for (int i = 0; i + 1 < n; ++i) {
    int f = 0;
    NSplbMgZJdgVT(&list[i], &list[i + 1], tol2, &f);
    vtl->vtFlgP[i] = f;
    vtl->numVT += f;
  }
  vtl->vtFlgP[n - 1] = vtl->opclFlg == 1 || n == 1 ? 0 : vtl->vtFlgP[0];
  if (plbGujSnp()) NSplbMgZDspVtL(kName, "Vertical Lines = ", 3, vtl);
  return 0;
}

// The points sorted by u (stable), each with its place in the list. 0; the
// arena failure.
int sortedCopy(int n, const NSplbfGujUV* list, NSplbfGujUV** srtP) {
  NSplbfGujUV* srt = nullptr;
  if (int rc = plbGujGet(n, &srt); rc != 0) return arenaFail(rc);
  for (int i = 0; i < n; ++i) {
    srt[i] = list[i];
    srt[i].refId = i;
  }
  const double sortTol = plbGujInfMod() ? 1e-14 : 1e-7;
  plbGujComb(srt, n, [sortTol](const NSplbfGujUV& a, const NSplbfGujUV& b) {
    return a.u > b.u && a.u - b.u > sortTol;
  });
  if (plbGujSnp()) NSplbMgZDspUV(kName, "Sorted Points = ", 3, 0, n, srt);
  *srtP = srt;
  return 0;
}

// A vertical wall at the largest u: its segments first .. last (with the
// vertical segments next to the one found).
struct Wall {
  int endVt = 0;
  int first = 0;
  int last = -1;
};

Wall endWall(int n, const NSplbfGujUV* list, const NSplbfGujVtL* vtl, double tol1, double lastU) {
  const std::int32_t* vt = vtl->vtFlgP;
  Wall wl;
  for (int i = 0; i + 1 < n; ++i) {
    if (vt[i] == 0 || std::fabs(list[i].u - lastU) > tol1) continue;
    wl.endVt = 1;
    const bool rise = vtl->opclFlg == 1 && list[i].v < list[i + 1].v;
    wl.first = wl.last = i;
    if (rise) {
      while (wl.first > 0 && vt[wl.first - 1] != 0) --wl.first;
    } else if (i > 0) {
      for (int k = i - 1; k < n - 1 && vt[k] != 0 && wl.last < n - 2; ++k) ++wl.last;
    }
    break;
  }
  return wl;
}

// Capacities: every interval whose range meets a segment's widened u range
// (a bound on the lines it can get), the last one the wall's. 0; the arena
// failure.
int capacities(int n, const NSplbfGujUV* list, double tol2, const NSplbfGujBnd* bnd, int numBd,
               const Wall& wl, NSplbfGujLinHed* hed) {
  std::int32_t* cnt = nullptr;
  if (int rc = plbGujGet(numBd + 1, &cnt); rc != 0) return arenaFail(rc);
  std::memset(cnt, 0, sizeof(std::int32_t) * static_cast<size_t>(numBd + 1));
  auto firstAbove = [&](double u) {  // first boundary with pos > u
    int lo = 0, hi = numBd;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (bnd[mid].pos > u) hi = mid; else lo = mid + 1;
    }
    return lo;
  };
  for (int i = 0; i + 1 < n; ++i) {
    const double lo = std::fmin(list[i].u, list[i + 1].u) - tol2;
    const double hi = std::fmax(list[i].u, list[i + 1].u) + tol2;
    int r0 = firstAbove(lo) - 1, r1 = firstAbove(hi);  // intervals r0 .. r1 - 1
    if (r0 < 0) r0 = 0;
    if (r1 > numBd - 1) r1 = numBd - 1;
    if (r0 < r1) {
      ++cnt[r0];
      --cnt[r1];
    }
  }
  int run = 0;
  for (int r = 0; r + 1 < numBd; ++r) {
    run += cnt[r];
    hed->kknA[r].linMax = run + 1;
  }
  hed->kknA[numBd - 1].linMax = (wl.endVt != 0 ? wl.last - wl.first + 1 : 0) + 1;
  return 0;
}

// The piece of active segment pnt in interval R (bR to bR1): its ends,
// direction and line numbers. false when the segment has no piece there.
bool pieceIn(M00* w, int pnt, double bR, double bR1, std::int32_t* dirFlg, std::int32_t* linNo,
             NSplbfGujPnt* st, NSplbfGujPnt* ed, int* vtFlg) {
  const NSplbfGujUV* list = w->list;
  const std::int32_t* vt = w->vt;
  const int n = w->n;
  const double tol2 = w->tol2;
  const double mx = std::fmax(list[pnt].u, list[pnt + 1].u);
  if (vt[pnt] != 0) {
    if (std::fabs(list[pnt].u - bR) > tol2) return false;
    plbMgZM00S1(w, pnt, dirFlg, linNo, st, ed);
    *vtFlg = 1;
    return true;
  }
  const double mn = std::fmin(list[pnt].u, list[pnt + 1].u);
  if (bR < mn - tol2 || bR > mx + tol2) return false;
  NSplbfGujUV P{}, Q{};
  const int s3 = plbMgZM00S3(w, pnt, bR, bR1, &P, &Q);
  if (s3 == 1 || s3 == -1) return false;
  if (s3 == -2) {
    const int nx = pnt + 1;
    if (nx > n - 2 || vt[nx] == 0 || std::fabs(list[nx].u - bR1) > 0.5 * (bR1 - bR)) return false;
    int f = nx;
    while (f + 1 < n - 1 && vt[f + 1] != 0) ++f;
    int hiP = nx;
    for (int p = nx + 1; p <= f - 1; ++p)
      if (list[p].v > list[hiP].v) hiP = p;
    Q = {-1, -1, bR1, list[hiP].v};
  }
  plbMgZM00S2(w, pnt, P, Q, dirFlg, linNo, st, ed);
  return true;
}

// Filing. Segments come into play in the order in which the sorted points
// reach them (the segment ending at a point before the one starting at it)
// and leave once the boundaries have passed them. 0; the filing's failure
// status.
int fileSegments(M00* w, const NSplbfGujUV* srt, const NSplbfGujBnd* bnd, int numBd,
                 NSplbfGujLinHed** hedP) {
  const int n = w->n;
  const double tol2 = w->tol2;
  std::int32_t* inAct = nullptr;
  std::int32_t* act = nullptr;
  std::int32_t* addCnt = nullptr;
  int rc = plbGujGet(n, &addCnt);
  if (rc == 0) rc = plbGujGet(n, &inAct);
  if (rc == 0) rc = plbGujGet(n, &act);
  if (rc != 0) return arenaFail(rc);
  std::memset(addCnt, 0, sizeof(std::int32_t) * static_cast<size_t>(n));
  std::memset(inAct, 0, sizeof(std::int32_t) * static_cast<size_t>(n));
  w->addCnt = addCnt;
  int numAct = 0, nextPos = 0;
  bool filedAny = false;
  for (int R = 0; R + 1 < numBd; ++R) {
    const double bR = bnd[R].pos, bR1 = bnd[R + 1].pos;
    while (nextPos < n && srt[nextPos].u <= bR + tol2 + 2e-7) {
      const int r = srt[nextPos++].refId;
      for (int s : {r - 1, r}) {
        if (s < 0 || s > n - 2 || inAct[s] != 0) continue;
        inAct[s] = 1;
        act[numAct++] = s;
      }
    }
    int kept = 0, filed = 0;
    for (int a = 0; a < numAct; ++a) {
      const int pnt = act[a];
      const double mx = std::fmax(w->list[pnt].u, w->list[pnt + 1].u);
      const bool both2 = addCnt[pnt] >= 2 && addCnt[pnt + 1] >= 2;
      if (mx + tol2 < bR || both2) continue;  // never again
      act[kept++] = pnt;
      std::int32_t dirFlg = 0, linNo[2];
      NSplbfGujPnt st, ed;
      int vtFlg = 0;
      if (!pieceIn(w, pnt, bR, bR1, &dirFlg, linNo, &st, &ed, &vtFlg)) continue;
      if (int r2 = NSplbMgZMGR02(hedP, numBd, R, 0, bR, bR1, 1, filed, vtFlg, dirFlg, 0, linNo, st,
                                 ed);
          r2 != 0)
        return fail(-6, "NSplbMgZMGR02", r2);
      ++filed;
      filedAny = true;
    }
    numAct = kept;
  }
  if (!filedAny) return fail(-11, nullptr, 0);
  return 0;
}

// The end wall's segments, in the interval after the filled ones. 0; the
// filing's failure status.
int fileWall(M00* w, const Wall& wl, int numBd, double lastU, NSplbfGujLinHed** hedP) {
  NSplbfGujLinHed* hed = *hedP;
  const int idx = hed->numSetKkn;  // the interval after the filled ones
  if (plbGujSnp()) BdgSnpLinF("<%s> Add Vertical Line: %3d - %3d", kName, wl.first, wl.last);
  for (int l = wl.first; l <= wl.last; ++l) {
    std::int32_t dirFlg = 0, linNo[2];
    NSplbfGujPnt st, ed;
    plbMgZM00S1(w, l, &dirFlg, linNo, &st, &ed);
    const int id = idx < hed->numKkn ? hed->kknA[idx].numLin : 0;
    if (int r2 = NSplbMgZMGR02(hedP, numBd, idx, 1, lastU, lastU, 1, id, 1, dirFlg, 0, linNo, st,
                               ed);
        r2 != 0)
      return fail(-6, "NSplbMgZMGR02", r2);
  }
  return 0;
}

}  // namespace

int NSplbMgZMGR00(int n, const NSplbfGujUV* list, double tol1, double tol2,
                  NSplbfGujLinHed** hedP, NSplbfGujVtL* vtl) {
  if (hedP != nullptr) *hedP = nullptr;
  if (list == nullptr || hedP == nullptr || vtl == nullptr || n < 1) {
    if (plbGujLdm()) std::printf("[%s ERROR] Input Parameter\n", kName);
    return -1;
  }
  // 1-2. Vertical-line data.
  if (int rc = vertLines(n, list, tol1, tol2, vtl); rc != 0) return rc;
  // 3. The u-sorted copy.
  NSplbfGujUV* srt = nullptr;
  if (int rc = sortedCopy(n, list, &srt); rc != 0) return rc;

  // 4. Boundaries.
  int numBd = 0;
  NSplbfGujBnd* bnd = nullptr;
  const int rc01 = NSplbMgZMGR01(n, srt, vtl, tol2, &numBd, &bnd);
  if (numBd < 2) return fail(-11, nullptr, 0);
  if (rc01 != 0) return fail(-5, "NSplbMgZMGR01", rc01);
  if (plbGujSnp()) NSplbMgZDspBnd(kName, "Boundaries = ", 3, 0, numBd, bnd);

  // 5. A wall at the largest u ends the polyline's intervals.
  const double lastU = bnd[numBd - 1].pos;
  const Wall wl = endWall(n, list, vtl, tol1, lastU);

  // 6. Header without line arrays.
  NSplbfGujPnt none{};
  if (int rc = NSplbMgZMGR02(hedP, numBd, -2, 0, 0.0, 0.0, 1, 0, 0, 0, 0, nullptr, none, none);
      rc != 0)
    return fail(-14, "NSplbMgZMGR02(-2)", rc);
  NSplbfGujLinHed* hed = *hedP;

  // 7. Capacities, then the line arrays.
  if (int rc = capacities(n, list, tol2, bnd, numBd, wl, hed); rc != 0) return rc;
  if (int rc = NSplbMgZMGR02(hedP, numBd, -2, 0, 0.0, 0.0, 1, 0, 0, 0, 0, nullptr, none, none);
      rc != 0)
    return fail(-14, "NSplbMgZMGR02(-2)", rc);

  // 8-10. Filing.
  M00 w{list, n, vtl->vtFlgP, nullptr, tol2};
  if (int rc = fileSegments(&w, srt, bnd, numBd, hedP); rc != 0) return rc;

  // 12. The end wall.
  if (wl.endVt != 0) {
    if (int rc = fileWall(&w, wl, numBd, lastU, hedP); rc != 0) return rc;
  }
  if (int r3 = NSplbMgZMGR03(hedP); r3 != 0) return fail(-13, "NSplbMgZMGR03", r3);
  if (plbGujSnp()) NSplbMgZDspHed(kName, "Kukan Lines = ", 3, hed);
  return 0;
}
