// Doubled-back boundaries of a collected loop: a boundary that runs out and
// another that comes straight back along it enclose nothing. The loop is
// oriented head to tail on a work copy, such spikes are deleted or cut back
// pass by pass, and the result replaces the loop; slivers of two boundaries
// and loops left with nothing are removed.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "model/outer_edge_collect_internal.h"
#include "model/outer_edge_internal.h"

void glbMidPnt(std::int32_t n, const NSplbfPlyLPnt* p, double* m) {
  if (n % 2 == 0) {
    for (int a = 0; a < 3; ++a) m[a] = 0.5 * (p[n / 2 - 1].cpntA[a] + p[n / 2].cpntA[a]);
  } else {
    std::memcpy(m, p[n / 2].cpntA, 3 * sizeof(double));
  }
}

void glbPntBox(std::int32_t n, const NSplbfPlyLPnt* p, double* box) {
  glbOeBoxIni(box);
  for (std::int32_t i = 0; i < n; ++i) {
    const double b[6] = {p[i].cpntA[0], p[i].cpntA[0], p[i].cpntA[1],
                         p[i].cpntA[1], p[i].cpntA[2], p[i].cpntA[2]};
    glbOeBoxAdd(box, b);
  }
}

namespace {

const char* const kChk = "NSglbChkDelBd";
const char* const kDup = "NSglbDupDelBd";
const char* const kLine = "\n### %s ERROR(%d): in %s return sts=%d\n";

// A new list of b's points, reversed when rev is set. Null on memory.
NSplbfPlyLPnt* glbCopyPnts(std::int32_t uid, const NSglbfGSfBnd& b, bool rev) {
  auto* p = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(uid, b.npnt, sizeof(NSplbfPlyLPnt)));
  if (p == nullptr) return nullptr;
  for (std::int32_t i = 0; i < b.npnt; ++i) p[i] = b.pnts[rev ? b.npnt - 1 - i : i];
  return p;
}

// Releases every point list of the loop's n boundaries. false on failure.
bool glbFreePnts(std::int32_t n, NSglbfGSfBnd* bnds) {
  for (std::int32_t i = 0; i < n; ++i)
    if (bnds[i].pnts != nullptr) {
      if (BmFreeArea(bnds[i].pnts) != 0) return false;
      bnds[i].pnts = nullptr;
    }
  return true;
}

// Nearest point of the list to p: segment index plus position as *prm; a
// foot within tolA[0] of a point of the list snaps to it. 0; -4.
int glbDDBSub00(std::int32_t n, const NSplbfPlyLPnt* pnts, const double* p, const double* tolA,
                double* foot, double* prm, double* dist) {
  foot[0] = foot[1] = foot[2] = 0.0;
  *prm = 0.0;
  *dist = 1.0e9;
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    double nst[3], t = 0.0, d = 0.0;
    int hflg = 0;
    if (znpl01(3, p, 3, pnts[i].cpntA, pnts[i + 1].cpntA, tolA[0], tolA[1], nst, &t, &hflg, &d) <
        0)
      return -4;
    if (d < *dist) {
      *dist = d;
      *prm = i + t;
      std::memcpy(foot, nst, sizeof nst);
    }
  }
  const double f = std::floor(*prm);
  if (*prm != f) {
    const auto i = static_cast<std::int32_t>(f);
    if (std::sqrt(zqDist2(3, foot, pnts[i].cpntA)) < tolA[0]) {
      std::memcpy(foot, pnts[i].cpntA, 3 * sizeof(double));
      *prm = i;
    }
    if (i + 1 < n && std::sqrt(zqDist2(3, foot, pnts[i + 1].cpntA)) < tolA[0]) {
      std::memcpy(foot, pnts[i + 1].cpntA, 3 * sizeof(double));
      *prm = i + 1;
    }
  }
  return 0;
}

// Chord of a boundary (last point minus first): unit vector and length.
void glbChord(const NSglbfGSfBnd& b, double* u, double* len) {
  double c[3];
  for (int a = 0; a < 3; ++a) c[a] = b.pnts[b.npnt - 1].cpntA[a] - b.pnts[0].cpntA[a];
  *len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  for (int a = 0; a < 3; ++a) u[a] = *len > 0.0 ? c[a] / *len : 0.0;
}

// Removes the loop: its point lists, array and record. -3; -2 on a
// release failure.
int glbDropLoop(NSglbfGSfLop* loop) {
  if (!glbFreePnts(loop->nBnd, loop->bnds))
    return glbOeFail(-2, kLine, kDup, -2, "BmFreeArea pnts", BmStatus);
  loop->nBnd = 0;
  if (loop->bnds != nullptr && BmFreeArea(loop->bnds) != 0)
    return glbOeFail(-2, kLine, kDup, -2, "BmFreeArea edgBndInf", BmStatus);
  loop->bnds = nullptr;
  if (BmFreeArea(loop) != 0) return glbOeFail(-2, kLine, kDup, -2, "BmFreeArea edgLopInf", BmStatus);
  return -3;
}

// Replaces b's points by a new list: the first m points, the last moved to
// foot (head), or point s moved to foot and the rest (!head). 0; -1; -2.
int glbCut(NSglbfGSfBnd* b, bool head, std::int32_t k, const double* foot) {
  const std::int32_t n = head ? k : b->npnt - k;
  auto* p = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(74551, n, sizeof(NSplbfPlyLPnt)));
  if (p == nullptr) return glbOeFail(-1, kLine, kDup, -1, "BmCAllocArea pnts2SP", BmStatus);
  std::memcpy(p, b->pnts + (head ? 0 : k), n * sizeof(NSplbfPlyLPnt));
  std::memcpy(p[head ? n - 1 : 0].cpntA, foot, 3 * sizeof(double));
  if (BmFreeArea(b->pnts) != 0) {
    BmFreeArea(p);
    return glbOeFail(-2, kLine, kDup, -2, head ? "BmFreeArea pnts1SP" : "BmFreeArea pnts2SP",
                     BmStatus);
  }
  b->pnts = p;
  b->npnt = n;
  std::memcpy(b->spnt, p[0].cpntA, 3 * sizeof(double));
  std::memcpy(b->epnt, p[n - 1].cpntA, 3 * sizeof(double));
  b->cutflg = 1;
  return 0;
}

// The two-boundary loop: 0 it stays; -3 it enclosed almost nothing and
// was removed; -1; -2.
int glbTwoBnd(const double* tolA, double edgtol, NSglbfGSfLop* loop) {
  const NSglbfGSfBnd& b0 = loop->bnds[0];
  const NSglbfGSfBnd& b1 = loop->bnds[1];
  const double len1 = glbOePlyLen(b0.npnt, b0.pnts), len2 = glbOePlyLen(b1.npnt, b1.pnts);
  const double chkarea = 1.5 * edgtol * (len1 + len2);
  auto* pa = static_cast<double*>(BmCAllocAry(74551, b0.npnt + b1.npnt + 1, 3 * sizeof(double)));
  if (pa == nullptr) return glbOeFail(-1, kLine, kDup, -1, "BmCAllocArea pntA", BmStatus);
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < b0.npnt; ++i) std::memcpy(pa + 3 * n++, b0.pnts[i].cpntA, 24);
  const double* last0 = b0.pnts[b0.npnt - 1].cpntA;
  for (std::int32_t i = 0; i < b1.npnt; ++i) {
    if (i == 0 && std::sqrt(zqDist2(3, b1.pnts[0].cpntA, last0)) < tolA[0]) continue;
    std::memcpy(pa + 3 * n++, b1.pnts[i].cpntA, 24);
  }
  if (std::sqrt(zqDist2(3, b1.pnts[b1.npnt - 1].cpntA, b0.pnts[0].cpntA)) > tolA[0])
    std::memcpy(pa + 3 * n++, b0.pnts[0].cpntA, 24);
  const double area = std::fabs(NSglbPolArea(n, pa));
  if (BdgCallerSnaps()) {
    BdgSnpLinF("edglen1:%f edglen2:%f", len1, len2);
    BdgSnpLinF("chkarea:%f area:%f", chkarea, area);
  }
  if (BmFreeArea(pa) != 0) return glbOeFail(-2, kLine, kDup, -2, "BmFreeArea pntA", BmStatus);
  return area <= chkarea ? glbDropLoop(loop) : 0;
}

// What the steps of one pass over a loop share: the loop, the tolerances
// and the ranges of boundaries to delete (ws[p] to we[p], wrapping), held
// in the pass's set with its other areas.
struct glbDup {
  const double* tolA;
  double tolLen;
  double edgtol;
  bool snap;
  NSglbfGSfLop* loop;
  NSglbfGSfBnd* bnds;
  std::int32_t nb;
  BmAreaSet* set;
  std::int32_t* ws = nullptr;
  std::int32_t* we = nullptr;
  std::int32_t npair = 0;
};

// Appends the range s..e. 0; -1 (reported).
int glbAddPair(glbDup* u, std::int32_t s, std::int32_t e) {
  std::int32_t* p = u->ws == nullptr ? u->set->TakeZero<std::int32_t>(1)
                                     : u->set->Grow(u->ws, u->npair + 1);
  if (p == nullptr) return glbOeFail(-1, kLine, kDup, -1, "BmCAllocArea wsdata", BmStatus);
  u->ws = p;
  p = u->we == nullptr ? u->set->TakeZero<std::int32_t>(1) : u->set->Grow(u->we, u->npair + 1);
  if (p == nullptr) return glbOeFail(-1, kLine, kDup, -1, "BmCAllocArea wedata", BmStatus);
  u->we = p;
  u->ws[u->npair] = s;
  u->we[u->npair] = e;
  ++u->npair;
  return 0;
}

// The boundary after j (wrapping round, j itself last) whose chord is long
// enough to be the way back of boundary j (chord lj); -1 when none is.
std::int32_t glbPartner(const glbDup& u, std::int32_t j, double lj) {
  auto partner = [&](std::int32_t k) {
    if (u.bnds[k].bndId == 0 || u.bnds[k].npnt < 2) return false;
    double c[3], l = 0.0;
    glbChord(u.bnds[k], c, &l);
    return l >= 0.05 && l >= 0.001 * lj;
  };
  std::int32_t k = -1;
  for (std::int32_t c = j + 1; c < u.nb && k < 0; ++c)
    if (partner(c)) k = c;
  for (std::int32_t c = 0; c <= j && k < 0; ++c)
    if (partner(c)) k = c;
  return k;
}

// Boundary j (chord uj, lj) and its partner k: 1 when k comes straight back
// along j, the range to delete in *sP, *eP (the longer of the two cut back
// to where the shorter ends, and left out of the range); 0 when they form
// no spike; below 0 the status to end with (the pass's areas released).
int glbSpike(glbDup* u, std::int32_t j, std::int32_t k, const double* uj, double lj,
             std::int32_t* sP, std::int32_t* eP) {
  const double* tolA = u->tolA;
  const double edgtol = u->edgtol;
  NSglbfGSfBnd& bj = u->bnds[j];
  NSglbfGSfBnd& bk = u->bnds[k];
  double uk[3], lk = 0.0;
  glbChord(bk, uk, &lk);
  double prod = uj[0] * uk[0] + uj[1] * uk[1] + uj[2] * uk[2];
  if (prod < -1.0) prod = -1.0;
  if (u->snap)
    BdgSnpLinF("===>prod2:%.16f sin:%f leng1:%f leng2:%f", prod,
               std::sin(kZPi - std::acos(std::fmin(prod, 1.0))), lj, lk);
  if (prod >= -0.9999) return 0;
  const double len1 = glbOePlyLen(bj.npnt, bj.pnts), len2 = glbOePlyLen(bk.npnt, bk.pnts);
  double foot1[3], foot2[3], prm1 = 0.0, prm2 = 0.0, dist1 = 0.0, dist2 = 0.0;
  if (glbDDBSub00(bk.npnt, bk.pnts, bj.pnts[0].cpntA, tolA, foot1, &prm1, &dist1) < 0) {
    u->set->Release();
    return glbOeFail(-4, kLine, kDup, -4, "znpl01 dist1", -4);
  }
  if (glbDDBSub00(bj.npnt, bj.pnts, bk.pnts[bk.npnt - 1].cpntA, tolA, foot2, &prm2, &dist2) < 0) {
    u->set->Release();
    return glbOeFail(-4, kLine, kDup, -4, "znpl01 dist2", -4);
  }
  if (u->snap) {
    BdgSnpLinF("edglen1:%f edglen2:%f", len1, len2);
    BdgSnpLinF("pnt-leng2:dist1:%f pnt-leng1:dist2:%f", dist1, dist2);
  }
  const bool spike = (dist1 / lj < 0.5 * tolA[0] && dist1 <= 3.0 * edgtol) ||
                     (dist2 / lk < 0.5 * tolA[0] && dist2 <= 3.0 * edgtol);
  if (!spike) return 0;
  const std::int32_t nb = u->nb;
  *sP = j;
  *eP = k;
  if (std::fabs(len1 - len2) > 1.0 && len1 > len2) {
    const double f = std::floor(prm2);
    const auto m = static_cast<std::int32_t>(f) + (prm2 == f ? 1 : 2);
    if (m != 1) {
      if (u->snap) BdgSnpLinF("numpnt1:%d -> %d", bj.npnt, m);
      const int st = glbCut(&bj, true, m, foot2);
      if (st < 0) {
        u->set->Release();
        return st;
      }
      *sP = j + 1 == nb ? 0 : j + 1;
    }
  } else if (std::fabs(len1 - len2) > 1.0) {
    const auto sidx = static_cast<std::int32_t>(std::floor(prm1));
    if (bk.npnt - sidx != 1) {
      if (u->snap) BdgSnpLinF("numpnt2:%d -> %d", bk.npnt, bk.npnt - sidx);
      const int st = glbCut(&bk, false, sidx, foot1);
      if (st < 0) {
        u->set->Release();
        return st;
      }
      *eP = k == 0 ? nb - 1 : k - 1;
    }
  }
  return 1;
}

// Walks the loop for spikes, noting the range of each. 0; below 0 the
// status to end with (the pass's areas released).
int glbFindSpikes(glbDup* u) {
  const std::int32_t nb = u->nb;
  for (std::int32_t j = 0; j < nb;) {
    const NSglbfGSfBnd& bj = u->bnds[j];
    double uj[3], lj = 0.0;
    if (bj.bndId == 0 || bj.npnt < 2) {
      ++j;
      continue;
    }
    glbChord(bj, uj, &lj);
    if (lj < 0.5 * u->edgtol) {
      ++j;
      continue;
    }
    const std::int32_t k = glbPartner(*u, j, lj);
    if (k < 0) {
      ++j;
      continue;
    }
    std::int32_t s = j, e = k;
    const int st = glbSpike(u, j, k, uj, lj, &s, &e);
    if (st < 0) return st;
    if (st == 0) {
      ++j;
      continue;
    }
    if (u->snap) BdgSnpLinF("idxA:%d - %d", s, e);
    if (glbAddPair(u, s, e) < 0) {
      u->set->Release();
      return -1;
    }
    if (k > j) {
      j = k + 1;
    } else if (k == 0) {
      ++j;
    } else {
      break;
    }
  }
  return 0;
}

// Whether boundary i lies in a deleted range.
bool glbGone(const glbDup& u, std::int32_t i) {
  for (std::int32_t p = 0; p < u.npair; ++p) {
    const std::int32_t s = u.ws[p], e = u.we[p];
    if (s <= e ? (s <= i && i <= e) : (i >= s || i <= e)) return true;
  }
  return false;
}

// Releases the point lists of the first n kept boundaries, then every area
// of the pass: a pass that fails once boundaries have moved to the kept
// list leaves none of their points behind.
void glbDropKept(BmAreaSet* set, NSglbfGSfBnd* kept, std::int32_t n) {
  glbFreePnts(n, kept);
  set->Release();
}

// The boundaries outside the deleted ranges, without a leading or trailing
// cut mark (id 0), into *keptP with their count in *nkP; the ranges are
// released. 0; -1; -2 (reported, the pass's areas released).
int glbKeepRest(glbDup* u, NSglbfGSfBnd** keptP, std::int32_t* nkP) {
  BmAreaSet* set = u->set;
  NSglbfGSfBnd* bnds = u->bnds;
  auto* kept = set->Take<NSglbfGSfBnd>(u->nb);
  if (kept == nullptr) {
    set->Release();
    return glbOeFail(-1, kLine, kDup, -1, "BmAllocArea wkbndInf", BmStatus);
  }
  std::int32_t nk = 0;
  for (std::int32_t i = 0; i < u->nb; ++i) {
    if (glbGone(*u, i) || (bnds[i].bndId == 0 && nk == 0)) continue;
    kept[nk++] = bnds[i];
    bnds[i].pnts = nullptr;
  }
  if (nk > 0 && kept[nk - 1].bndId == 0) {
    --nk;
    if (kept[nk].pnts != nullptr && BmFreeArea(kept[nk].pnts) != 0) {
      glbDropKept(set, kept, nk);
      return glbOeFail(-2, kLine, kDup, -2, "BmFreeArea pnts", BmStatus);
    }
  }
  const int bad = set->Free(u->ws) | set->Free(u->we);
  u->ws = u->we = nullptr;
  if (bad != 0) {
    glbDropKept(set, kept, nk);
    return glbOeFail(-2, kLine, kDup, -2, "BmFreeArea wsdata", BmStatus);
  }
  *keptP = kept;
  *nkP = nk;
  return 0;
}

// Releases the work copy of a loop (when there is one): its boundaries'
// point lists, the boundaries and the record; false when a release failed.
bool glbFreeWork(NSglbfGSfLop** wkP) {
  NSglbfGSfLop* wk = *wkP;
  if (wk == nullptr) return true;
  const bool ok = glbFreePnts(wk->nBnd, wk->bnds) &&
                  (wk->bnds == nullptr || BmFreeArea(wk->bnds) == 0) && BmFreeArea(wk) == 0;
  *wkP = nullptr;
  return ok;
}

}  // namespace

int NSglbDupDelBd(const double* tolA, double tolLen, NSglbfGSfLop* loop) {
  BDG_TRACE(74551, "NSglbDupDelBd");
  const bool snap = bdg_trc.snapping();
  const std::int32_t nb = loop->nBnd;
  if (nb < 2) return 0;
  const double edgtol = tolLen < tolA[0] ? tolA[0] : tolLen;
  if (snap) BdgSnpLinF("tolLen:%f, edgtol:%f", tolLen, edgtol);
  if (nb == 2) return glbTwoBnd(tolA, edgtol, loop);

  BmAreaSet set(bdg_trc.id());
  glbDup u{tolA, tolLen, edgtol, snap, loop, loop->bnds, nb, &set};
  int st = glbFindSpikes(&u);
  if (st < 0) return st;
  if (u.npair == 0) return 0;
  if (snap)
    for (std::int32_t p = 0; p < u.npair; ++p) BdgSnpLinF("SEG[%d] - SEG[%d]", u.ws[p], u.we[p]);
  NSglbfGSfBnd* kept = nullptr;
  std::int32_t nk = 0;
  st = glbKeepRest(&u, &kept, &nk);
  if (st < 0) return st;
  const std::int32_t result = u.npair;
  if (snap) BdgSnpLinF("spnum:%d, numEdg:%d->%d", result, nb, nk);
  bool drop = nk == 0;
  if (nk == 1) {
    const double dst = glbOePlyLen(kept[0].npnt, kept[0].pnts);
    if (snap) BdgSnpLinF("dst=%f", dst);
    if (dst <= tolLen) {
      if (BmFreeArea(kept[0].pnts) != 0) {
        set.Release();
        return glbOeFail(-2, kLine, kDup, -2, "BmFreeArea wkpntsSP", BmStatus);
      }
      drop = true;
    }
  }
  if (drop) {
    if (set.Free(kept) != 0) return glbOeFail(-2, kLine, kDup, -2, "BmFreeArea wkbndInf", BmStatus);
    return glbDropLoop(loop);
  }
  if (nk < nb) {
    NSglbfGSfBnd* p = set.Grow(kept, nk);
    if (p == nullptr) {
      glbDropKept(&set, kept, nk);
      return glbOeFail(-1, kLine, kDup, -1, "BmReallocArea wkbndInf", BmStatus);
    }
    kept = p;
  }
  NSglbfGSfBnd* bnds = loop->bnds;
  const char* bad = !glbFreePnts(nb, bnds)  ? "BmFreeArea pnts"
                    : BmFreeArea(bnds) != 0 ? "BmFreeArea edgBndInf"
                                            : nullptr;
  if (bad != nullptr) {
    st = glbOeFail(-2, kLine, kDup, -2, bad, BmStatus);
    glbDropKept(&set, kept, nk);
    return st;
  }
  loop->nBnd = nk;
  loop->bnds = set.Give(kept);
  if (snap) BdgSnpLinF("\tspnum =%d", result);
  return result;
}

int NSglbChkDelBd(const double* tolA, double tolLen, NSglbfGSfLop** loopP) {
  BDG_TRACE(74550, "NSglbChkDelBd");
  const bool snap = bdg_trc.snapping();
  NSglbfGSfLop* loop = *loopP;
  const std::int32_t nb = loop->nBnd;
  if (nb < 2) return 0;
  auto fail = [&](int own, const char* step, int st) {
    return glbOeFail(own, kLine, kChk, own, step, st);
  };

  // Work copy, oriented head to tail.
  auto* wk = static_cast<NSglbfGSfLop*>(BmCAllocAry(bdg_trc.id(), 1, sizeof(NSglbfGSfLop)));
  if (wk == nullptr) return fail(-1, "BmAllocArea wklop", BmStatus);
  std::memcpy(wk->box, loop->box, sizeof wk->box);
  wk->nBnd = nb;
  wk->bnds = static_cast<NSglbfGSfBnd*>(BmCAllocAry(bdg_trc.id(), nb, sizeof(NSglbfGSfBnd)));
  if (wk->bnds == nullptr) {
    BmFreeArea(wk);
    return fail(-1, "BmAllocArea wkedgbnd", BmStatus);
  }
  const NSglbfGSfBnd* src = loop->bnds;
  auto d = [](const double* a, const double* b) { return zqDist2(3, a, b); };
  for (std::int32_t i = 0; i < nb; ++i) {
    NSglbfGSfBnd& w = wk->bnds[i];
    w = src[i];
    w.pnts = nullptr;
    w.crv = nullptr;
    bool rev = false;
    if (i == 0) {
      const double dd[4] = {d(src[1].spnt, src[0].spnt), d(src[1].spnt, src[0].epnt),
                            d(src[1].epnt, src[0].spnt), d(src[1].epnt, src[0].epnt)};
      int best = 0;
      for (int c = 1; c < 4; ++c)
        if (dd[c] <= dd[best]) best = c;
      rev = best == 0 || best == 2;
    } else {
      const double* P = wk->bnds[i - 1].epnt;
      rev = d(src[i].epnt, P) < d(src[i].spnt, P);
    }
    w.pnts = glbCopyPnts(bdg_trc.id(), src[i], rev);
    if (w.pnts == nullptr) {
      glbFreeWork(&wk);
      return fail(-1, "BmAllocArea wkpnts", BmStatus);
    }
    if (rev) {
      std::memcpy(w.spnt, src[i].epnt, sizeof w.spnt);
      std::memcpy(w.epnt, src[i].spnt, sizeof w.epnt);
      w.dirflg = 4;
    }
  }
  if (snap) {
    BdgSnpLin("$$%% PLY START");
    for (std::int32_t i = 0; i < nb; ++i)
      for (std::int32_t k = 0; k < wk->bnds[i].npnt; ++k) {
        const double* c = wk->bnds[i].pnts[k].cpntA;
        BdgSnpLinF("C %10.5f %10.5f %10.5f", c[0], c[1], c[2]);
      }
    BdgSnpLin("$$%% PLY END");
  }

  int calls = 0, st = 0;
  do {
    st = NSglbDupDelBd(tolA, tolLen, wk);
    ++calls;
  } while (st > 0);
  if (st == -3) {
    wk = nullptr;  // released by the removal
    if (!glbFreePnts(loop->nBnd, loop->bnds)) return fail(-2, "BmFreeArea pnts", BmStatus);
    loop->nBnd = 0;
    if (loop->bnds != nullptr && BmFreeArea(loop->bnds) != 0)
      return fail(-2, "BmFreeArea edgBnd", BmStatus);
    loop->bnds = nullptr;
    return 2;
  }
  if (st < 0) {
    glbFreeWork(&wk);
    if (st == -1)
      return glbOeFail(-3, "\n### %s ERROR(%d): Memory Alloc in %s\n", kChk, st, kDup);
    if (st == -2) return glbOeFail(-3, "\n### %s ERROR(%d): Memory Free in %s\n", kChk, st, kDup);
    return fail(-3, kDup, st);
  }
  if (snap) BdgSnpLinF("chkflg:%d", calls);
  if (calls == 1) return glbFreeWork(&wk) ? 0 : fail(-2, "BmFreeArea wkpnts", BmStatus);

  // Rebuild the loop from the work copy, each boundary in its own direction.
  if (!glbFreePnts(loop->nBnd, loop->bnds)) return fail(-2, "BmFreeArea pnts", BmStatus);
  if (BmFreeArea(loop->bnds) != 0) return fail(-2, "BmFreeArea edgBndInf", BmStatus);
  loop->bnds = nullptr;
  loop->nBnd = 0;
  glbOeBoxIni(loop->box);
  auto* nbnds =
      static_cast<NSglbfGSfBnd*>(BmCAllocAry(bdg_trc.id(), wk->nBnd, sizeof(NSglbfGSfBnd)));
  if (nbnds == nullptr) {
    glbFreeWork(&wk);
    return fail(-1, "BmAllocArea edgBndInf", BmStatus);
  }
  loop->bnds = nbnds;
  for (std::int32_t i = 0; i < wk->nBnd; ++i) {
    const NSglbfGSfBnd& w = wk->bnds[i];
    NSglbfGSfBnd& b = nbnds[i];
    if (snap) BdgSnpLinF("bndId:%d shoriFlg:%d delflg:%d", w.bndId, w.dirflg, w.cutflg);
    b = w;
    b.pnts = nullptr;
    b.crv = nullptr;
    const bool rev = w.dirflg == 4;
    b.pnts = glbCopyPnts(bdg_trc.id(), w, rev);
    if (b.pnts == nullptr) {
      glbFreeWork(&wk);
      return fail(-1, "BmAllocArea pnts", BmStatus);
    }
    ++loop->nBnd;
    if (rev) {
      b.dirflg = 0;
      std::memcpy(b.spnt, w.epnt, sizeof b.spnt);
      std::memcpy(b.epnt, w.spnt, sizeof b.epnt);
    }
    if (w.cutflg == 1) {
      glbMidPnt(b.npnt, b.pnts, b.mpnt);
      b.prm[0] = 0.0;
      b.prm[1] = b.npnt - 1;
      glbPntBox(b.npnt, b.pnts, b.box);
    }
    glbOeBoxAdd(loop->box, b.box);
    if (snap) {
      BdgSnpLinF("bndId:%d numPnt:%d", b.bndId, b.npnt);
      for (std::int32_t k = 0; k < b.npnt; ++k) {
        const double* c = b.pnts[k].cpntA;
        BdgSnpLinF("C %10.5f %10.5f %10.5f", c[0], c[1], c[2]);
      }
    }
  }
  return glbFreeWork(&wk) ? 1 : fail(-2, "BmFreeArea wkpnts", BmStatus);
}
