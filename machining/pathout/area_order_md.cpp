// Area order of the path stage in MD mode: a walk through the tree of the
// divided areas (parents by preareaId, roots on two sides) from each area
// to the effective area whose first CL lies nearest, with the CL of every
// area ordered, joined by pick feeds within and between areas, given
// approach and retract, and at the end the area paths joined side by side
// in the way PICK_ORDER asks.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/clo_common_internal.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "projection/nsprj.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kMd = "NSkvnEdtSeqMD";
constexpr int kNRM = 0, kREV = 1, kRIGHT = 2, kLEFT = 3;

// One entry of the key and candidate lists of the next-area search.
struct KvnMDCand {
  std::int32_t idx;
  std::int32_t efct;
};

int kvnMDCutWay() { return NSkvnxPrmSet.slvPrmSP != nullptr ? NSkvnxPrmSet.slvPrmSP->cutWay : 1; }

NSplbfEltPPts* kvnMDLast(const NSplbfPthPts* p) {
  NSplbfEltPPts* e = p != nullptr ? p->eltPPtsSP : nullptr;
  while (e != nullptr && e->nextSP != nullptr) e = e->nextSP;
  return e;
}
// The element before the last one (null with fewer than two).
NSplbfEltPPts* kvnMDBeforeLast(const NSplbfPthPts* p) {
  NSplbfEltPPts* e = p != nullptr ? p->eltPPtsSP : nullptr;
  if (e == nullptr || e->nextSP == nullptr) return nullptr;
  while (e->nextSP->nextSP != nullptr) e = e->nextSP;
  return e;
}
bool kvnMDHasElt(const NSkvnfDivArea& a) { return a.pthpntSP != nullptr && a.pthpntSP->eltPPtsSP != nullptr; }

// End point of the last element, or of the one before a retract.
const double* kvnMDExit(const NSplbfPthPts* p) {
  const NSplbfEltPPts* e = kvnMDLast(p);
  if (e == nullptr) return nullptr;
  if (e->movtyp == 2 && kvnMDBeforeLast(p) != nullptr) e = kvnMDBeforeLast(p);
  return e->edPntA;
}
// Start point of the first element, or of the one after an approach.
const double* kvnMDEntry(const NSplbfPthPts* p) {
  const NSplbfEltPPts* e = p != nullptr ? p->eltPPtsSP : nullptr;
  if (e == nullptr) return nullptr;
  if (e->movtyp == 1 && e->nextSP != nullptr) e = e->nextSP;
  return e->stPntA;
}

// Rebuilds the box and the ends of a path from its element paths.
void kvnMDBox(NSplbfPthPts* p) {
  for (int c = 0; c < 3; ++c) {
    p->boxAA[c][0] = 1.0e9;
    p->boxAA[c][1] = -1.0e9;
  }
  for (const NSplbfEltPPts* e = p->eltPPtsSP; e != nullptr; e = e->nextSP) {
    for (int c = 0; c < 3; ++c) {
      p->boxAA[c][0] = std::min(p->boxAA[c][0], e->boxAA[c][0]);
      p->boxAA[c][1] = std::max(p->boxAA[c][1], e->boxAA[c][1]);
    }
  }
  if (p->eltPPtsSP != nullptr) {
    std::memcpy(p->stPntA, p->eltPPtsSP->stPntA, sizeof p->stPntA);
    std::memcpy(p->edPntA, kvnMDLast(p)->edPntA, sizeof p->edPntA);
  }
}

// Point arrays of an area path: mode 0 frees them, 1 fetches the missing
// ones from the store, 2 puts every element into the store.
int kvnESMSub04(int mode, NSkvnfDivArea* a) {
  BDG_TRACE(BDG_ID_kvnESMSub04, "kvnESMSub04");
  if (a == nullptr || mode < 0 || mode > 2) return -1;
  NSplbfPthPts* p = a->pthpntSP;
  if (p == nullptr || p->numEltPPts < 1) return 0;
  NSplbfEltPPts* e = p->eltPPtsSP;
  for (int i = 0; i < p->numEltPPts; ++i, e = e->nextSP) {
    if (e == nullptr) return -5;
    if (mode == 0 && e->pntsSP != nullptr) {
      if (BmFreeArea(e->pntsSP) != 0) return -2;
      e->pntsSP = nullptr;
    } else if (mode == 1 && e->numPnt > 0 && e->pntsSP == nullptr) {
      if (NSplbIofPlGtA(e) != 0) return -3;
    } else if (mode == 2 && e->pntsSP != nullptr) {
      if (NSplbIofPlPtA(4, 1, 7, e) != 0) return -4;
    }
  }
  return 0;
}

// Reverses every element path of an area (order of the elements kept).
int kvnMDRevElts(NSkvnfDivArea* a) {
  for (NSplbfEltPPts* e = a->pthpntSP->eltPPtsSP; e != nullptr; e = e->nextSP) {
    if (NSkvnRevDirDt(1, e, nullptr) != 0) return -2;
  }
  return 0;
}

// First direction correction, by pick order, side and reverse flag.
int kvnESMSub01(int order, NSkvnfDivArea* a) {
  BDG_TRACE(BDG_ID_kvnESMSub01, "kvnESMSub01");
  if (a == nullptr || order > 3 || a->pthpntSP == nullptr) return -1;
  bool rev = a->sideFlg != 1 ? (order == kREV || order == kLEFT) : (order == kREV || order == kRIGHT);
  if (a->revFlg == 1) rev = !rev;
  return rev ? kvnMDRevElts(a) : 0;
}

// Second direction correction: the whole area path turned round.
int kvnESMSub05(int order, NSkvnfDivArea* a) {
  BDG_TRACE(BDG_ID_kvnESMSub05, "kvnESMSub05");
  if (a == nullptr || order > 3) return -1;
  if (a->efctFlg == 0 || order == kNRM || a->pthpntSP == nullptr) return 0;
  const bool rev = order == kREV || (order == kRIGHT && a->sideFlg != 2) || (order == kLEFT && a->sideFlg != 1);
  if (!rev) return 0;
  if (kvnMDRevElts(a) != 0) return -2;
  NSplbfPthPts* p = a->pthpntSP;
  NSplbfEltPPts* prev = nullptr;
  for (NSplbfEltPPts* e = p->eltPPtsSP; e != nullptr;) {
    NSplbfEltPPts* n = e->nextSP;
    e->nextSP = prev;
    prev = e;
    e = n;
  }
  p->eltPPtsSP = prev;
  if (prev != nullptr) {
    std::memcpy(p->stPntA, prev->stPntA, sizeof p->stPntA);
    std::memcpy(p->edPntA, kvnMDLast(p)->edPntA, sizeof p->edPntA);
  }
  return kvnSetseVec(p) != 0 ? -3 : 0;
}

// Deletes the approach (or, for the pick orders that run the area
// backwards, the retract) that a pick feed into the area made superfluous.
int kvnESMSub07(int order, int link, NSkvnfDivArea* a) {
  BDG_TRACE(BDG_ID_kvnESMSub07, "kvnESMSub07");
  if (a == nullptr || order > 3) return -1;
  if (link != 1) return 0;
  NSplbfPthPts* p = a->pthpntSP;
  if (p == nullptr || p->eltPPtsSP == nullptr) return -2;
  const bool retract = order == kREV || (order == kRIGHT && a->sideFlg == 1) || (order == kLEFT && a->sideFlg == 2);
  NSplbfEltPPts* del = nullptr;
  if (retract) {
    NSplbfEltPPts* last = kvnMDLast(p);
    NSplbfEltPPts* before = kvnMDBeforeLast(p);
    if (before != nullptr && last->movtyp == 2) {
      del = last;
      before->nextSP = nullptr;
    }
  } else if (p->eltPPtsSP->movtyp == 1) {
    del = p->eltPPtsSP;
    p->eltPPtsSP = del->nextSP;
  }
  if (del == nullptr) return 0;
  if (del->pntsSP != nullptr && BmFreeArea(del->pntsSP) != 0) return -3;
  if (BmFreeArea(del) != 0) return -4;
  p->numEltPPts -= 1;
  kvnMDBox(p);
  return 0;
}

// Work element of a two-point path: a copy of tmpl at position q.
NSplbfEltPPts* kvnMDWorkElt(const NSplbfEltPPts* tmpl, const double* q) {
  auto* e = static_cast<NSplbfEltPPts*>(BmAllocArea(BDG_ID_kvnESMSub00, sizeof(NSplbfEltPPts)));
  auto* p = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(BDG_ID_kvnESMSub00, 2, sizeof(NSplbfPlyLPnt)));
  if (e == nullptr || p == nullptr) {
    if (e != nullptr) BmFreeArea(e);
    if (p != nullptr) BmFreeArea(p);
    return nullptr;
  }
  *e = *tmpl;
  for (int k = 0; k < 2; ++k) {
    std::memcpy(p[k].cpntA, q, sizeof p[k].cpntA);
    p[k].xyA[0] = q[0];
    p[k].xyA[1] = q[1];
  }
  e->numPnt = 2;
  e->pntsSP = p;
  e->iofAdr = NSplbfIofAdr{};
  // A point, not a loop: the pick feed to or from it is a straight one.
  e->opnflg = 0;
  e->pntdir = 1;
  e->nextSP = nullptr;
  std::memcpy(e->stPntA, q, sizeof e->stPntA);
  std::memcpy(e->edPntA, q, sizeof e->edPntA);
  for (int c = 0; c < 3; ++c) e->boxAA[c][0] = e->boxAA[c][1] = q[c];
  return e;
}

void kvnMDFreeElt(NSplbfEltPPts* e) {
  if (e == nullptr) return;
  if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
  BmFreeArea(e);
}

// The pick feed from area key to area next: between roots (mode 1) or
// from a parent to its child (mode 0). *linkP 1 when it was made.
int kvnESMSub00(const int* iofA, int order, int mode, NSkvnfDivArea* key, NSkvnfDivArea* next, int* linkP) {
  BDG_TRACE(BDG_ID_kvnESMSub00, "kvnESMSub00");
  if (iofA == nullptr || key == nullptr || next == nullptr || linkP == nullptr) return -1;
  *linkP = 0;
  if (mode == 1 && (key->rootFlg != 1 || next->rootFlg != 1)) return 0;
  if (mode == 0 && next->preareaId != key->areaId) return 0;
  if (key->efctFlg != 1 || next->efctFlg != 1 || !kvnMDHasElt(*key) || !kvnMDHasElt(*next)) return 0;
  const double* from = mode == 0 ? kvnMDLast(key->pthpntSP)->edPntA
                                 : (order == kRIGHT ? kvnMDExit(key->pthpntSP) : kvnMDEntry(key->pthpntSP));
  int rev = next->revFlg;
  if (order == kREV || (order == kRIGHT && next->sideFlg == 1) || (order == kLEFT && next->sideFlg == 2)) rev = !rev;
  const NSplbfEltPPts* nf = next->pthpntSP->eltPPtsSP;
  const double* to = mode == 1 || rev == 0 ? nf->stPntA : nf->edPntA;
  NSkvnfDivArea* tgt = mode == 1 ? next : key;
  NSplbfEltPPts* w1 = kvnMDWorkElt(tgt->pthpntSP->eltPPtsSP, from);
  NSplbfEltPPts* w2 = kvnMDWorkElt(tgt->pthpntSP->eltPPtsSP, to);
  if (w1 == nullptr || w2 == nullptr) {
    kvnMDFreeElt(w1);
    kvnMDFreeElt(w2);
    return -2;
  }
  w1->nextSP = w2;
  NSplbfPthPts work{};
  work.eltPPtsSP = w1;
  work.numEltPPts = 2;
  for (int c = 0; c < 3; ++c) {
    work.boxAA[c][0] = std::min(from[c], to[c]);
    work.boxAA[c][1] = std::max(from[c], to[c]);
  }
  std::memcpy(work.stPntA, from, sizeof work.stPntA);
  std::memcpy(work.edPntA, to, sizeof work.edPntA);
  const int two[2] = {1, 1};
  const NSprmfPicFed* pf = NSkvnxPrmSet.aprRetSP != nullptr ? NSkvnxPrmSet.aprRetSP->picfedSP : nullptr;
  int st = NSkvnKvnPic(iofA, 1, pf, NSkvnxPrmSet.tarShpSP, NSkvnxPrmSet.calCndSP, two, &work);
  NSplbfEltPPts* feed = nullptr;
  if (st >= 0 && work.numEltPPts == 3) {
    feed = w1->nextSP;
    if (feed->movtyp != NSkvncMovPicFd) st = -3;
    w1->nextSP = feed->nextSP;
    feed->nextSP = nullptr;
  }
  kvnMDFreeElt(w1);
  kvnMDFreeElt(w2);
  if (st < 0) {
    kvnMDFreeElt(feed);
    return st == -3 ? -3 : -2;
  }
  if (feed == nullptr) return 0;
  *linkP = 1;
  NSplbfPthPts* p = mode == 1 ? next->pthpntSP : key->pthpntSP;
  if (mode == 1) {
    feed->nextSP = p->eltPPtsSP;
    p->eltPPtsSP = feed;
    p->numEltPPts += 1;
    return kvnESMSub07(order, 1, key) != 0 ? -9 : 0;
  }
  kvnMDLast(p)->nextSP = feed;
  p->numEltPPts += 1;
  for (int c = 0; c < 3; ++c) {
    p->boxAA[c][0] = std::min(p->boxAA[c][0], feed->boxAA[c][0]);
    p->boxAA[c][1] = std::max(p->boxAA[c][1], feed->boxAA[c][1]);
  }
  std::memcpy(p->edPntA, feed->edPntA, sizeof p->edPntA);
  return 0;
}

// State of the next-area search.
struct KvnMDWalk {
  NSkvnfDivAreaHd* areas;
  KvnMDCand* keys;
  KvnMDCand* cands;
  int nkey = 0;
  int ncand = 0;
  int efctId = -1;
};

bool kvnMDIn(const NSkvnfDivAreaHd* h, int i) { return i >= 0 && i < h->numarea; }

// The next area after cur: 0 (*nextP set), 1 cur is the last area, -1
// input, -3 no parent or no end to the walk, -4 a candidate without CL of
// level 1.
int kvnESMSub02(int order, int cur, KvnMDWalk* w, int* nextP) {
  BDG_TRACE(BDG_ID_kvnESMSub02, "kvnESMSub02");
  NSkvnfDivAreaHd* h = w->areas;
  if (h == nullptr || !kvnMDIn(h, cur)) return -1;
  NSkvnfDivArea* A = h->divAreaSP;
  const int n = h->numarea;
  w->ncand = 0;
  w->cands[w->ncand++] = {cur, A[cur].efctFlg};
  if (A[cur].efctFlg == 1 && w->efctId == -1) w->efctId = cur;
  bool direct = true, side = false, brother = false;
  for (int pass = 0;; ++pass) {
    if (pass > 4 * n + 4) return -3;  // a tree whose parents lead round in a circle
    w->nkey = w->ncand;
    std::memcpy(w->keys, w->cands, sizeof(KvnMDCand) * static_cast<std::size_t>(w->ncand));
    w->ncand = 0;
    brother = false;
    int neff = 0;
    for (int k = 0; k < w->nkey; ++k) {
      const int ki = w->keys[k].idx;
      A[ki].chkFlg = 1;
      for (int j = 0; j < n; ++j) {
        if (j == ki || A[j].preareaId != A[ki].areaId) continue;
        if (A[j].chkFlg == 1) {
          brother = true;
        } else if (w->ncand < n) {
          w->cands[w->ncand++] = {j, A[j].efctFlg};
          neff += A[j].efctFlg == 1 ? 1 : 0;
        }
      }
    }
    if (w->ncand > 0 && neff > 0) break;
    direct = false;
    if (w->ncand > 0) continue;  // no effective child: go on below them
    if (w->nkey == 1 && A[w->keys[0].idx].rootFlg == 1) {
      if (A[w->keys[0].idx].sideFlg != 1) return 1;
      int r2 = -1;
      for (int j = 0; j < n && r2 < 0; ++j) {
        if (A[j].rootFlg == 1 && A[j].sideFlg == 2) r2 = j;
      }
      // Without a root of side 2 (or with it walked already) side 1 was
      // the whole walk.
      if (r2 < 0 || A[r2].chkFlg == 1) return 1;
      side = true;
      w->cands[w->ncand++] = {r2, A[r2].efctFlg};
      if (A[r2].efctFlg == 1) break;
      continue;
    }
    for (int k = 0; k < w->nkey; ++k) {
      const int p = A[w->keys[k].idx].preareaId;
      bool dup = false;
      for (int c = 0; c < w->ncand; ++c) dup = dup || w->cands[c].idx == p;
      if (kvnMDIn(h, p) && !dup) w->cands[w->ncand++] = {p, A[p].efctFlg};
    }
    if (w->ncand == 0) return -3;
    // Parents are walked through, not taken: their own children follow.
    for (int c = 0; c < w->ncand; ++c) w->cands[c].efct = 0;
  }
  int ne = 0;
  for (int c = 0; c < w->ncand; ++c) {
    if (w->cands[c].efct == 1) w->cands[ne++] = w->cands[c];
  }
  w->ncand = ne;
  if (w->efctId == -1) {
    *nextP = w->cands[0].idx;
    A[*nextP].revFlg = 0;
    return 0;
  }
  // Reference point.
  const double* ref = nullptr;
  const NSplbfPthPts* ep = A[w->efctId].pthpntSP;
  if (side && order == kRIGHT && cur != w->efctId) {
    ref = kvnMDExit(ep);
  } else if (side && (order == kLEFT || order == kRIGHT)) {
    ref = kvnMDEntry(ep);
  } else {
    const NSplbfEltPPts* last = kvnMDLast(A[cur].pthpntSP);
    ref = last != nullptr ? last->edPntA : kvnMDExit(ep);
  }
  static constexpr double kZero[3] = {0, 0, 0};
  if (ref == nullptr) ref = kZero;
  // Which ends of the candidates' CL are compared.
  bool useSt = true, useEd = false;
  if (kvnMDCutWay() != 1) {
    if (direct) {
      const bool even = A[cur].areaLvl % 2 == 0;
      useEd = (A[cur].revFlg == 1 && even) || (A[cur].revFlg == 0 && !even);
      useSt = !useEd;
    } else if (!brother || side) {
      useSt = useEd = true;
    } else {
      useEd = A[w->cands[0].idx].revFlg == 1;
      useSt = !useEd;
    }
  }
  double best = 1.0e9;
  int win = -1, winCl = 0;
  bool winEnd = false;
  for (int c = 0; c < w->ncand; ++c) {
    const NSkvnfCLInfHed* ci = A[w->cands[c].idx].clInfHedSP;
    if (ci == nullptr || ci->numCL < 1 || ci->clInfA[0].Lvl != 1) return -4;
    for (int i = 0; i < ci->numCL && ci->clInfA[i].Lvl == 1; ++i) {
      const NSplbfEltPPts* e = ci->clInfA[i].clPtrSP;
      if (e == nullptr) continue;
      for (int end = 0; end < 2; ++end) {
        if ((end == 0 && !useSt) || (end == 1 && !useEd)) continue;
        const double* q = end == 0 ? e->stPntA : e->edPntA;
        const double d = (q[0] - ref[0]) * (q[0] - ref[0]) + (q[1] - ref[1]) * (q[1] - ref[1]) +
                         (q[2] - ref[2]) * (q[2] - ref[2]);
        if (d < best) {
          best = d;
          win = c;
          winCl = i;
          winEnd = end == 1;
        }
      }
    }
  }
  // Nothing nearer than the search bound: the first candidate, entered at
  // the start of its first CL.
  if (win < 0) win = 0;
  const int nx = w->cands[win].idx;
  *nextP = nx;
  if (winCl != 0 && kvnCOClFront(A[nx].pthpntSP, A[nx].clInfHedSP, winCl) != 0) return -4;
  int rev = winEnd ? 1 : 0;
  if (side && order == kLEFT && kvnMDCutWay() == 2) rev = !rev;
  A[nx].revFlg = rev;
  if (rev == 1 && w->ncand > 1) {
    for (int c = 0; c < w->ncand; ++c) A[w->cands[c].idx].revFlg = 1;
  }
  return 0;
}

// Joins the area paths into res: side 1 and side 2 by their order numbers,
// each ascending or descending as PICK_ORDER says.
int kvnESMSub03(int order, NSkvnfDivAreaHd* h, NSplbfPthPts* res) {
  BDG_TRACE(BDG_ID_kvnESMSub03, "kvnESMSub03");
  if (h == nullptr || res == nullptr || order < 0 || order > 3) return -1;
  const int n = h->numarea;
  auto* s1 = static_cast<int*>(BmAllocAry(BDG_ID_kvnESMSub03, n + 1, sizeof(int)));
  auto* s2 = static_cast<int*>(BmAllocAry(BDG_ID_kvnESMSub03, n + 1, sizeof(int)));
  if (s1 == nullptr || s2 == nullptr) {
    if (s1 != nullptr) BmFreeArea(s1);
    if (s2 != nullptr) BmFreeArea(s2);
    return -2;
  }
  auto find = [&](int r, bool sideTwo) {
    for (int a = 0; a < n; ++a) {
      const NSkvnfDivArea& ar = h->divAreaSP[a];
      if (ar.cutNo == r && (ar.sideFlg == 2) == sideTwo) return a;
    }
    return -1;
  };
  int n1 = 0, n2 = 0, r = 0;
  for (int a; (a = find(r, false)) >= 0; ++r) s1[n1++] = a;
  for (int a; (a = find(r, true)) >= 0; ++r) s2[n2++] = a;
  int* lists[2] = {s1, s2};
  int cnts[2] = {n1, n2};
  bool desc[2] = {order == kREV || order == kRIGHT, order == kREV};
  if (order == kLEFT) {
    lists[0] = s2;
    lists[1] = s1;
    cnts[0] = n2;
    cnts[1] = n1;
    desc[0] = true;
    desc[1] = false;
  }
  int st = 0, typ = 0;
  NSplbfEltPPts* last = kvnMDLast(res);
  for (int l = 0; l < 2 && st == 0; ++l) {
    for (int k = 0; k < cnts[l] && st == 0; ++k) {
      const int a = lists[l][desc[l] ? cnts[l] - 1 - k : k];
      NSplbfPthPts* p = h->divAreaSP[a].pthpntSP;
      for (NSplbfEltPPts* e = p != nullptr ? p->eltPPtsSP : nullptr; e != nullptr;) {
        NSplbfEltPPts* nx = e->nextSP;
        e->nextSP = nullptr;
        if (NSkvnAddCLLst(&res, last, e) != 0) {
          st = -4;
          break;
        }
        e->typnum = ++typ;
        last = e;
        e = nx;
      }
    }
  }
  const int f1 = BmFreeArea(s1), f2 = BmFreeArea(s2);
  if (st == 0 && (f1 != 0 || f2 != 0)) st = -5;
  return st;
}

int kvnMDSubFail(const char* sub, int ret, int st) {
  std::printf("\n[%s ERROR(%d)] %s(%d)\n", kMd, ret, sub, st);
  return ret;
}

}  // namespace

int NSkvnEdtSeqMD(NSkvnfMidGudHd* mdAreas, NSkvnfDivAreaHd* areas, NSplbfPthPts** resP) {
  BDG_TRACE(BDG_ID_NSkvnEdtSeqMD, kMd);
  if (resP != nullptr) *resP = nullptr;
  if (mdAreas == nullptr || areas == nullptr || resP == nullptr || (areas->numarea > 0 && areas->divAreaSP == nullptr)) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", kMd, -1);
    return -1;
  }
  NSplbfPthPts* res = nullptr;
  int st = NSkvnAddCLLst(&res, nullptr, nullptr);
  if (st != 0) {
    std::printf("\n[%s ERROR(%d)] NSkvnAddCLLst(%d)\n", kMd, -10, st);
    return -10;
  }
  *resP = res;
  const int n = areas->numarea;
  NSkvnfDivArea* A = areas->divAreaSP;
  int maxPath = 0;
  bool any = false;
  for (int a = 0; a < n; ++a) {
    if (A[a].efctFlg != 1 || !kvnMDHasElt(A[a])) continue;
    any = true;
    maxPath = std::max(maxPath, A[a].pthpntSP->numEltPPts);
  }
  if (!any) return 0;
  NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  if (slv == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", kMd, -1);
    return -1;
  }
  auto* work = static_cast<int*>(BmCAllocAry(BDG_ID_NSkvnEdtSeqMD, maxPath + 1, sizeof(int)));
  KvnMDWalk w{
      areas, static_cast<KvnMDCand*>(BmAllocAry(BDG_ID_NSkvnEdtSeqMD, n + 1, sizeof(KvnMDCand))),
      static_cast<KvnMDCand*>(BmAllocAry(BDG_ID_NSkvnEdtSeqMD, n + 1, sizeof(KvnMDCand)))};
  auto release = [&](int ret) {
    const int f[3] = {work != nullptr ? BmFreeArea(work) : 0, w.keys != nullptr ? BmFreeArea(w.keys) : 0,
                      w.cands != nullptr ? BmFreeArea(w.cands) : 0};
    const int code[3] = {-13, -14, -15};
    for (int k = 0; k < 3; ++k) {
      if (f[k] != 0) {
        std::printf("\n[%s ERROR(%d)] Memory Free\n", kMd, code[k]);
        if (ret == 0) ret = code[k];
      }
    }
    return ret;
  };
  if (work == nullptr || w.keys == nullptr || w.cands == nullptr) {
    std::printf("\n[%s ERROR(%d)] Memory Alloc\n", kMd, -12);
    return release(-12);
  }
  w.keys[0] = w.cands[0] = {-1, -1};
  int start = -1;
  for (int a = 0; a < n && start < 0; ++a) {
    if (A[a].sideFlg == 1 || A[a].rootFlg == 1) start = a;
  }
  if (start < 0) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", kMd, -2);
    return release(-2);
  }
  A[start].revFlg = 0;
  const int order = slv->pckOrd;
  const int iofA[3] = {0, 0, 0};
  const NSprmfAprRet* ar = NSkvnxPrmSet.aprRetSP;
  const NSprmfPicFed* pf = ar != nullptr ? ar->picfedSP : nullptr;
  int cutNo = 0, prevLink = 0, x = start;
  for (;;) {
    NSkvnfDivArea& X = A[x];
    if (X.efctFlg == 1 && kvnMDHasElt(X)) {
      if ((st = kvnESMSub04(1, &X)) != 0) return release(kvnMDSubFail("kvnESMSub04", -11, st));
      if ((st = kvnESMSub01(order, &X)) != 0) return release(kvnMDSubFail("kvnESMSub01", -2, st));
      int i = 0;
      for (NSplbfEltPPts* e = X.pthpntSP->eltPPtsSP; e != nullptr; e = e->nextSP, ++i) {
        if (X.clInfHedSP != nullptr && i < X.clInfHedSP->numCL) e->typnum = X.clInfHedSP->clInfA[i].Lvl;
      }
      std::memset(work, 0, sizeof(int) * static_cast<std::size_t>(maxPath + 1));
      slv->pckOrd = 0;
      st = NSkvnEdtSeq(X.pthpntSP, X.clInfHedSP, work);
      slv->pckOrd = static_cast<std::uint8_t>(order);
      if (st != 0) {
        // The area cannot be ordered: it is left out, said so, and the
        // search goes on from it, so that no area is worked twice.
        std::printf("\n### WARNING: area %d is left out of the path: CL order failed (%d)\n", x, st);
        const int fs = kvnESMSub04(0, &X);
        if (fs != 0) return release(kvnMDSubFail("kvnESMSub04", -12, fs));
        X.efctFlg = 0;
      } else {
        X.areaLvl = kvnMDLast(X.pthpntSP)->typnum;
      }
    } else if (X.efctFlg == 1) {
      X.efctFlg = 0;  // an effective area without CL has nothing to give
    }
    int next = -1;
    const int sst = kvnESMSub02(order, x, &w, &next);
    if (sst < 0) return release(kvnMDSubFail("kvnESMSub02", -9, sst));
    const bool lastArea = sst == 1;
    int link = 0;
    if (X.efctFlg == 1) {
      X.chkFlg = 1;
      X.cutNo = cutNo++;
      kvnSetseVec(X.pthpntSP);
      if (slv->picKnd != 0) {
        st = NSkvnKvnPic(iofA, 1, pf, NSkvnxPrmSet.tarShpSP, NSkvnxPrmSet.calCndSP, work, X.pthpntSP);
        if (st != 0) {
          std::printf("\n[%s ERROR(%d)] NSkvnKvnPic(%d)\n", kMd, -4, st);
          return release(-4);
        }
        if (!lastArea) {
          if (X.rootFlg == 1 && X.sideFlg == 2 && (order == kRIGHT || order == kLEFT)) {
            int r1 = -1;
            for (int a = 0; a < n && r1 < 0; ++a) {
              if (A[a].rootFlg == 1 && A[a].sideFlg == 1) r1 = a;
            }
            int rl = 0;
            if (r1 >= 0 && (st = kvnESMSub00(iofA, order, 1, &A[r1], &X, &rl)) != 0) {
              return release(kvnMDSubFail("kvnESMSub00", -5, st));
            }
          }
          if ((st = kvnESMSub00(iofA, order, 0, &X, &A[next], &link)) != 0) {
            return release(kvnMDSubFail("kvnESMSub00", -6, st));
          }
        }
        const NSplbfEltPPts* feed = link == 1 ? kvnMDLast(X.pthpntSP) : nullptr;
        st = NSkvnRmvKvnPF(mdAreas, X.pthpntSP);
        if (st != 0) {
          std::printf("\n[%s ERROR(%d)] NSkvnRmvKvnPF(%d)\n", kMd, -6, st);
          return release(-6);
        }
        // A pick feed into the next area that was removed again leaves that
        // area its approach (or retract).
        if (feed != nullptr && kvnMDLast(X.pthpntSP) != feed) link = 0;
      }
      if ((st = kvnESMSub05(order, &X)) != 0) return release(kvnMDSubFail("kvnESMSub05", -14, st));
      st = NSprjACApRt(iofA, 1, ar != nullptr ? ar->areaappSP : nullptr, ar != nullptr ? ar->arearetSP : nullptr,
                       nullptr, NSkvnxPrmSet.tarShpSP, NSkvnxPrmSet.calCndSP, 0, 0, X.pthpntSP);
      if (st < 0) {
        std::printf("\n[%s ERROR(%d)] NSprjACApRt(%d)\n", kMd, -7, st);
        return release(-7);
      }
      if ((st = kvnESMSub07(order, prevLink, &X)) != 0) return release(kvnMDSubFail("kvnESMSub07", -16, st));
      if (slv->plyIo == 1 && (st = kvnESMSub04(2, &X)) != 0) return release(kvnMDSubFail("kvnESMSub04", -13, st));
      prevLink = link;
    }
    if (lastArea) break;
    x = next;
  }
  st = kvnESMSub03(order, areas, res);
  if (st != 0) return release(kvnMDSubFail("kvnESMSub03", -8, st));
  return release(0);
}
