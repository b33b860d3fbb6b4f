// Machining order of the CL of a GUIDE area through their relation tree:
// children by preId, the first CL's children split into its left and right
// side, the direction of every CL against its parent, the children as
// nearest-neighbour chains, and the output order branch by branch or level
// by level.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kGd = "NSkvnEdtSeqGd";

template <typename T>
T* kvnGTAlloc(std::int32_t uid, int n) {
  return static_cast<T*>(BmCAllocAry(uid, n > 0 ? n : 1, sizeof(T)));
}
// The same area (zero-filled, at least one item) held in set s.
template <typename T>
T* kvnGTTake(BmAreaSet& s, int n) {
  return s.TakeZero<T>(n > 0 ? n : 1);
}

double kvnGTDst2(const double* a, const double* b) {
  const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
  return x * x + y * y + z * z;
}

const NSkvnfSlvPrm* kvnGTSlv() { return NSkvnxPrmSet.slvPrmSP; }
int kvnGTCutWay() { return kvnGTSlv() != nullptr ? kvnGTSlv()->cutWay : 1; }
int kvnGTOrder() { return kvnGTSlv() != nullptr ? kvnGTSlv()->pckOrd : 0; }

void kvnGTFreeRel(int n, NSkvnfRelDat* rel) {
  for (int i = 0; i < n; ++i) {
    if (rel[i].childidxP != nullptr) BmFreeArea(rel[i].childidxP);
    rel[i].childidxP = nullptr;
  }
}

// Releases the child lists of a relation table on every way out.
struct KvnGTRelKeeper {
  int n;
  NSkvnfRelDat* rel;
  ~KvnGTRelKeeper() {
    if (rel != nullptr) kvnGTFreeRel(n, rel);
  }
};

// The left and right children of the first CL: [0, lc) and (lc, numchild].
int kvnGTLeftCnt(const NSkvnfRelDat& r) {
  for (int k = 0; k <= r.numchild; ++k) {
    if (r.childidxP[k] == -1) return k;
  }
  return r.numchild;
}

// Reverses the points of an element path and sets its end points from the
// tool centres, when the level flags and the direction flag ask for it.
// Whole points are exchanged, so every tool centre keeps its own touch
// point and flags.
int kvnCCDSub00(int dirFlg, int prnLvl, int lvl, int numPnt, NSplbfEltPPts* e, const int* lvlFlg) {
  BDG_TRACE(BDG_ID_kvnCCDSub00, "kvnCCDSub00");
  const bool same = lvlFlg[lvl] == lvlFlg[prnLvl];
  if ((same && dirFlg == 1) || (!same && dirFlg == 0)) {
    for (int k = 0; k < numPnt / 2; ++k) {
      const NSplbfPlyLPnt t = e->pntsSP[k];
      e->pntsSP[k] = e->pntsSP[numPnt - 1 - k];
      e->pntsSP[numPnt - 1 - k] = t;
    }
  }
  if (numPnt > 0) {
    std::memcpy(e->stPntA, e->pntsSP[0].cpntA, sizeof e->stPntA);
    std::memcpy(e->edPntA, e->pntsSP[numPnt - 1].cpntA, sizeof e->edPntA);
  }
  return 0;
}

// Nearest-neighbour chain of the n children in lst, the first already
// taken into wk[0]: from the end point of the child taken last, the
// nearest start point not yet taken comes next.
void kvnEDLSub00(int n, const std::int32_t* lst, NSkvnfRelDat* rel, NSplbfEltPPts** ideltP, int* cnt,
                 std::int32_t* wk) {
  BDG_TRACE(BDG_ID_kvnEDLSub00, "kvnEDLSub00");
  while (*cnt < n) {
    const double* from = ideltP[wk[*cnt - 1]]->edPntA;
    int best = -1;
    double bd = 0.0;
    for (int k = 0; k < n; ++k) {
      if (rel[lst[k]].used != 0) continue;
      const double d = kvnGTDst2(from, ideltP[lst[k]]->stPntA);
      if (best < 0 || d < bd) {
        best = k;
        bd = d;
      }
    }
    if (best < 0) break;
    rel[lst[best]].used = 1;
    wk[(*cnt)++] = lst[best];
  }
}

// Orders one child list of CL i in place. 0 or -2 (no memory).
int kvnGTChain(int i, int n, std::int32_t* lst, NSkvnfRelDat* rel, NSplbfEltPPts** ideltP) {
  if (n < 2) return 0;
  auto* wk = kvnGTAlloc<std::int32_t>(BDG_ID_NSkvnEdtDirLv, n);
  if (wk == nullptr) return -2;
  const double* ref = kvnGTCutWay() == 1 ? ideltP[i]->stPntA : ideltP[i]->edPntA;
  int first = 0;
  for (int k = 1; k < n; ++k) {
    if (std::sqrt(kvnGTDst2(ref, ideltP[lst[k]]->stPntA)) < std::sqrt(kvnGTDst2(ref, ideltP[lst[first]]->stPntA))) {
      first = k;
    }
  }
  rel[lst[first]].used = 1;
  wk[0] = lst[first];
  int cnt = 1;
  kvnEDLSub00(n, lst, rel, ideltP, &cnt, wk);
  std::memcpy(lst, wk, sizeof(std::int32_t) * static_cast<std::size_t>(cnt));
  BmFreeArea(wk);
  return 0;
}

// An output pass: the output list with a mark per CL, so that no CL is
// output twice whatever its preIds say.
struct KvnGTOut {
  int count;
  NSplbfEltPPts** ideltP;
  NSkvnfRelDat* rel;
  NSplbfEltPPts** outP;
  std::uint8_t* mark;
  int n = 0;
  void put(int i) {
    if (i < 0 || i >= count || mark[i] != 0) return;
    mark[i] = 1;
    outP[n++] = ideltP[i];
  }
};

// One subtree in pre-order (node, then each child's subtree) or, with
// post, in post-order (each child's subtree, then the node).
void kvnOAOSub00(bool post, KvnGTOut* o, int node) {
  BDG_TRACE(BDG_ID_kvnOAOSub00, "kvnOAOSub00");
  if (node < 0 || node >= o->count || o->mark[node] != 0) return;
  if (!post) o->put(node);
  else o->mark[node] = 2;  // entered: a child naming an ancestor is not walked again
  const NSkvnfRelDat& r = o->rel[node];
  for (int k = 0; k < r.numchild; ++k) {
    const int c = r.childidxP[k];
    if (c >= 0 && o->mark[c] == 0) kvnOAOSub00(post, o, c);
  }
  if (post) {
    o->mark[node] = 0;
    o->put(node);
  }
}

// Level-by-level gathering from the nodes of level, appended to wk. 0 or
// -2 (no memory).
int kvnOAFSub00(bool rev, int way, int num, const std::int32_t* level, KvnGTOut* o, std::int32_t* wk, int* wkN) {
  BDG_TRACE(BDG_ID_kvnOAFSub00, "kvnOAFSub00");
  auto* cur = kvnGTAlloc<std::int32_t>(BDG_ID_NSkvnOutArrOf, o->count);
  auto* nxt = kvnGTAlloc<std::int32_t>(BDG_ID_NSkvnOutArrOf, o->count);
  if (cur == nullptr || nxt == nullptr) {
    if (cur != nullptr) BmFreeArea(cur);
    if (nxt != nullptr) BmFreeArea(nxt);
    return -2;
  }
  int n = 0;
  for (int k = 0; k < num; ++k) {
    if (o->mark[level[k]] == 0 && n < o->count) {
      o->mark[level[k]] = 1;
      cur[n++] = level[k];
    }
  }
  while (n > 0) {
    for (int k = 0; k < n; ++k) wk[(*wkN)++] = cur[rev ? n - 1 - k : k];
    int m = 0;
    for (int k = 0; k < n; ++k) {
      const NSkvnfRelDat& r = o->rel[cur[way == 1 ? k : n - 1 - k]];
      for (int j = 0; j < r.numchild; ++j) {
        const int c = r.childidxP[j];
        if (c >= 0 && c < o->count && o->mark[c] == 0 && m < o->count) {
          o->mark[c] = 1;
          nxt[m++] = c;
        }
      }
    }
    std::memcpy(cur, nxt, sizeof(std::int32_t) * static_cast<std::size_t>(m));
    n = m;
  }
  BmFreeArea(cur);
  BmFreeArea(nxt);
  return 0;
}

// Side passes of both output orders: PICK_ORDER LEFT takes the left side
// first; a pass is reversed for the right side with REV or RIGHT, for the
// left side with REV or LEFT.
struct KvnGTSide {
  bool right;
  bool rev;
};
void kvnGTSides(KvnGTSide* s) {
  const int ord = kvnGTOrder();
  const KvnGTSide r{true, ord == 1 || ord == 2};
  const KvnGTSide l{false, ord == 1 || ord == 3};
  s[0] = ord == 3 ? l : r;
  s[1] = ord == 3 ? r : l;
}

int kvnGTOutFail(const char* name, int st) {
  std::printf("\n[%s] ERROR: memory alloc\n", name);
  return st;
}

// Output order by one of the two ways; the output replaces the table.
int kvnGTOutput(bool branch, int count, NSplbfEltPPts** ideltP, NSkvnfRelDat* relP) {
  const char* name = branch ? "NSkvnOutArrOn" : "NSkvnOutArrOf";
  if (ideltP == nullptr || relP == nullptr || count < 1) {
    std::printf("\n[%s] ERROR: Input Parameter\n", name);
    return BdgFail(-1);
  }
  const std::int32_t uid = branch ? BDG_ID_NSkvnOutArrOn : BDG_ID_NSkvnOutArrOf;
  BmAreaSet work(uid);
  KvnGTOut o{count, ideltP, relP, kvnGTTake<NSplbfEltPPts*>(work, count),
             kvnGTTake<std::uint8_t>(work, count)};
  auto* wk = branch ? nullptr : kvnGTTake<std::int32_t>(work, count);
  if (o.outP == nullptr || o.mark == nullptr || (!branch && wk == nullptr)) {
    return kvnGTOutFail(name, -2);
  }
  const NSkvnfRelDat& r0 = relP[0];
  if (r0.numchild < 1 || r0.childidxP == nullptr) return 1;
  const int lc = kvnGTLeftCnt(r0);
  KvnGTSide sides[2];
  kvnGTSides(sides);
  for (const KvnGTSide& s : sides) {
    const std::int32_t* kids = s.right ? r0.childidxP + lc + 1 : r0.childidxP;
    const int nk = s.right ? r0.numchild - lc : lc;
    if (branch) {
      if (s.right && !s.rev) o.put(0);
      o.mark[0] = o.mark[0] == 0 ? 2 : o.mark[0];  // the first CL is never walked into
      for (int k = 0; k < nk; ++k) kvnOAOSub00(s.rev, &o, kids[k]);
      if (o.mark[0] == 2) o.mark[0] = 0;
      if (s.right && s.rev) o.put(0);
      continue;
    }
    int wn = 0;
    if (s.right) {
      wk[wn++] = 0;
      o.mark[0] = 1;
    } else if (o.mark[0] == 0) {
      o.mark[0] = 2;
    }
    if (kvnOAFSub00(s.rev, kvnGTCutWay(), nk, kids, &o, wk, &wn) != 0) {
      return kvnGTOutFail(name, -2);
    }
    if (o.mark[0] == 2) o.mark[0] = 0;
    for (int k = 0; k < wn; ++k) o.outP[o.n++] = ideltP[wk[s.rev ? wn - 1 - k : k]];
  }
  for (int i = 0; i < count; ++i) ideltP[i] = i < o.n ? o.outP[i] : nullptr;
  return 0;
}

}  // namespace

int NSkvnMakDivTr(NSplbfEltPPts** ideltP, NSkvnfRelDat* relP) {
  BDG_TRACE(BDG_ID_NSkvnMakDivTr, "NSkvnMakDivTr");
  const char* me = "NSkvnMakDivTr";
  if (ideltP == nullptr || relP == nullptr) {
    std::printf("\n[%s] ERROR: Input Parameter\n", me);
    return BdgFail(-1);
  }
  NSkvnfRelDat& r0 = relP[0];
  const int nc = r0.numchild;
  if (nc < 1) return 1;
  BmAreaSet work(BDG_ID_NSkvnMakDivTr);
  auto* rgt = kvnGTTake<std::int32_t>(work, nc + 1);
  auto* lft = kvnGTTake<std::int32_t>(work, nc + 1);
  auto* onl = kvnGTTake<std::int32_t>(work, nc + 1);
  auto* all = kvnGTTake<std::int32_t>(work, nc + 1);
  if (rgt == nullptr || lft == nullptr || onl == nullptr || all == nullptr) {
    std::printf("\n[%s] ERROR: memory alloc(%d)\n", me, nc);
    return -2;
  }
  const NSplbfEltPPts* first = ideltP[0];
  int rc = 0, lc = 0, oc = 0;
  for (int k = 0; k < nc; ++k) {
    const int c = r0.childidxP[k];
    const double* S = ideltP[c]->stPntA;
    double N[3], prm = 0.0, mind = 0.0;
    int w = -1, same = 0;
    const int st = NSkvnGetNerPt(S, 3, nullptr, first->pntsSP, nullptr, first->numPnt, N, &w, &prm, 0.0, &same, &mind);
    if (st < 0 || w < 0 || w + 1 >= first->numPnt) {
      std::printf("\n[%s]  NSkvnNSkvnMakDivTr ERROR(%d): \n", me, st < 0 ? st : -1);
      return BdgFail(-3);
    }
    const double* a = first->pntsSP[w].cpntA;
    const double* b = first->pntsSP[w + 1].cpntA;
    const double side = (S[0] - N[0]) * (b[1] - a[1]) - (S[1] - N[1]) * (b[0] - a[0]);
    if (side > 0.0) {
      rgt[rc++] = c;
    } else if (side < 0.0) {
      lft[lc++] = c;
    } else {
      onl[oc++] = c;
    }
  }
  // Children on the line join the right side when there are left ones,
  // else they are the left side.
  int* dst = lc > 0 ? rgt : lft;
  int* dcnt = lc > 0 ? &rc : &lc;
  for (int k = 0; k < oc; ++k) dst[(*dcnt)++] = onl[k];
  int n = 0;
  for (int k = 0; k < lc; ++k) all[n++] = lft[k];
  all[n++] = -1;
  for (int k = 0; k < rc; ++k) all[n++] = rgt[k];
  BmFreeArea(r0.childidxP);
  r0.childidxP = work.Give(all);
  return 0;
}

int NSkvnMakTreDt(NSplbfEltPPts** ideltP, NSkvnfCLInfHed* clInf, NSkvnfRelDat* relP) {
  BDG_TRACE(BDG_ID_NSkvnMakTreDt, "NSkvnMakTreDt");
  const char* me = "NSkvnMakTreDt";
  if (ideltP == nullptr || clInf == nullptr || relP == nullptr) {
    std::printf("\n[%s] ERROR: Input Parameter\n", me);
    return BdgFail(-1);
  }
  const int n = clInf->numCL;
  for (int i = 0; i < n; ++i) relP[i] = NSkvnfRelDat{};
  auto* map = kvnGTAlloc<std::int32_t>(BDG_ID_NSkvnMakTreDt, n + 1);
  if (map == nullptr) {
    std::printf("\n[%s] ERROR: memory alloc\n", me);
    return -2;
  }
  for (int k = 0; k <= n; ++k) map[k] = -1;
  for (int i = 0; i < n; ++i) {
    const int id = clInf->clInfA[i].Id;
    if (id < 1 || id > n) {
      BmFreeArea(map);
      std::printf("\n[%s] ERROR: Input Parameter\n", me);
      return BdgFail(-1);
    }
    map[id] = i;
  }
  for (int i = 0; i < n; ++i) {
    const int pre = clInf->clInfA[i].preId;
    const int p = pre >= 1 && pre <= n ? map[pre] : -1;
    if (p < 0 || p == i) continue;
    NSkvnfRelDat& r = relP[p];
    auto* grown = kvnGTAlloc<std::int32_t>(BDG_ID_NSkvnMakTreDt, r.numchild + 1);
    if (grown == nullptr) {
      BmFreeArea(map);
      std::printf("\n[%s] ERROR: memory alloc\n", me);
      return -2;
    }
    if (r.childidxP != nullptr) {
      std::memcpy(grown, r.childidxP, sizeof(std::int32_t) * static_cast<std::size_t>(r.numchild));
      BmFreeArea(r.childidxP);
    }
    grown[r.numchild++] = i;
    r.childidxP = grown;
  }
  BmFreeArea(map);
  const int st = NSkvnMakDivTr(ideltP, relP);
  if (st < 0) {
    std::printf("\n[%s]  NSkvnNSkvnMakDivTr ERROR(%d): \n", me, st);
    return BdgFail(-3);
  }
  return 0;
}

int NSkvnChgCLDir(NSkvnfCLInfHed* clInf, NSplbfEltPPts** ideltP, int count, const int* lvlFlg) {
  BDG_TRACE(BDG_ID_NSkvnChgCLDir, "NSkvnChgCLDir");
  const char* me = "NSkvnChgCLDir";
  if (clInf == nullptr || ideltP == nullptr || lvlFlg == nullptr || count == 0) {
    std::printf("\n[%s] ERROR(%d): Input Parameter\n", me, 0);
    return BdgFail(-1);
  }
  NSkvnxDbgFlg = bdg_trc.snapping() ? 1 : 0;
  const bool num = kvnGTSlv() != nullptr && kvnGTSlv()->pitTyp == 2;
  for (int i = 0; i < count && i < clInf->numCL; ++i) {
    const NSkvnfCLInf& c = clInf->clInfA[i];
    int dir = 0, prnLvl = 0;
    if (!num && c.Lvl != 1) {
      int p = -1;
      for (int k = 0; k < clInf->numCL; ++k) {
        if (clInf->clInfA[k].No == c.preId) {
          p = k;
          break;
        }
      }
      if (p < 0 || clInf->clInfA[p].Lvl == -1) {
        std::printf("\n[%s] ERROR(%d): Parent CL Get Error\n", me, 0);
        return BdgFail(-2);
      }
      prnLvl = clInf->clInfA[p].Lvl;
      const int st = NSkvnJdgDirCL(ideltP[i], ideltP[p], &dir);
      if (st != 0) {
        std::printf("\n[%s] ERROR(%d): CL Dir Check Error\n", me, st);
        return BdgFail(-3);
      }
    }
    kvnCCDSub00(dir, prnLvl, c.Lvl, ideltP[i]->numPnt, ideltP[i], lvlFlg);
  }
  return 0;
}

int NSkvnEdtDirLv(int count, NSplbfEltPPts** ideltP, NSkvnfRelDat* relP) {
  BDG_TRACE(BDG_ID_NSkvnEdtDirLv, "NSkvnEdtDirLv");
  if (ideltP == nullptr || relP == nullptr) {
    std::printf("\n[%s] ERROR: Input Parameter\n", "NSkvnEdtDirLv");
    return BdgFail(-1);
  }
  for (int i = 0; i < count; ++i) {
    NSkvnfRelDat& r = relP[i];
    if (r.numchild < 1 || r.childidxP == nullptr) continue;
    int st = 0;
    if (i == 0) {  // split into left, -1, right
      const int lc = kvnGTLeftCnt(r);
      st = kvnGTChain(i, lc, r.childidxP, relP, ideltP);
      if (st == 0) st = kvnGTChain(i, r.numchild - lc, r.childidxP + lc + 1, relP, ideltP);
    } else {
      st = kvnGTChain(i, r.numchild, r.childidxP, relP, ideltP);
    }
    if (st != 0) {
      std::printf("\n[%s] ERROR: memory alloc\n", "NSkvnEdtDirLv");
      return -2;
    }
  }
  return 0;
}

int NSkvnOutArrOn(int count, NSplbfEltPPts** ideltP, NSkvnfRelDat* relP) {
  BDG_TRACE(BDG_ID_NSkvnOutArrOn, "NSkvnOutArrOn");
  return kvnGTOutput(true, count, ideltP, relP);
}

int NSkvnOutArrOf(int count, NSplbfEltPPts** ideltP, NSkvnfRelDat* relP) {
  BDG_TRACE(BDG_ID_NSkvnOutArrOf, "NSkvnOutArrOf");
  return kvnGTOutput(false, count, ideltP, relP);
}

int NSkvnOutEdtCL(int count, NSplbfEltPPts** ideltP, NSkvnfRelDat* relP) {
  BDG_TRACE(BDG_ID_NSkvnOutEdtCL, "NSkvnOutEdtCL");
  if (ideltP == nullptr || relP == nullptr) {
    std::printf("\n[%s] ERROR: Input Parameter\n", "NSkvnOutEdtCL");
    return BdgFail(-1);
  }
  const int arr = kvnGTSlv() != nullptr ? kvnGTSlv()->clArrange : 1;
  int st = 0;
  if (arr == 1) {
    st = NSkvnOutArrOn(count, ideltP, relP);
  } else if (arr == 0) {
    st = NSkvnOutArrOf(count, ideltP, relP);
  }
  if (st < 0) {
    std::printf("\n[%s]  NSkvnNSkvnOutEdtCL ERROR(%d): \n", "NSkvnOutEdtCL", st);
    return BdgFail(-3);
  }
  return st;
}

int NSkvnEdtSeqGd(NSplbfPthPts* clPth, NSkvnfCLInfHed* clInf) {
  BDG_TRACE(BDG_ID_NSkvnEdtSeqGd, kGd);
  if (clPth == nullptr || clInf == nullptr || clInf->numCL != clPth->numEltPPts ||
      (clInf->numCL > 0 && clInf->clInfA == nullptr)) {
    std::printf("\n[%s] ERROR: Input Parameter\n", kGd);
    return BdgFail(-1);
  }
  const int n = clInf->numCL;
  if (n == 0) return 0;
  BmAreaSet work(BDG_ID_NSkvnEdtSeqGd);
  auto* org = kvnGTTake<NSplbfEltPPts*>(work, n);
  auto* tbl = kvnGTTake<NSplbfEltPPts*>(work, n);
  auto* rel = kvnGTTake<NSkvnfRelDat>(work, n);
  // The child lists of the relation table go before the table itself.
  const KvnGTRelKeeper relKeep{n, rel};
  auto fail = [&](const char* what, int st, int ret) {
    if (what == nullptr) {
      std::printf("\n[%s] ERROR: memory alloc\n", kGd);
    } else {
      std::printf("\n[%s]  %s ERROR(%d): \n", kGd, what, st);
      BdgErrSts(ret);
    }
    return ret;
  };
  if (org == nullptr || tbl == nullptr || rel == nullptr) return fail(nullptr, 0, -2);
  int k = 0;
  for (NSplbfEltPPts* e = clPth->eltPPtsSP; e != nullptr && k < n; e = e->nextSP) org[k++] = e;
  for (int i = 0; i < n; ++i) {
    if (i >= k || org[i] == nullptr || org[i]->pntsSP == nullptr) return fail(nullptr, 0, -2);
  }
  std::memcpy(tbl, org, sizeof(NSplbfEltPPts*) * static_cast<std::size_t>(n));
  int st = NSkvnMakTreDt(tbl, clInf, rel);
  if (st < 0) return fail("NSkvnMakTreDt", st, -3);
  int top = 0;
  for (int i = 0; i < n; ++i) top = clInf->clInfA[i].Lvl > top ? clInf->clInfA[i].Lvl : top;
  int* flg = kvnGTTake<int>(work, top + 1);
  if (flg == nullptr) return fail(nullptr, 0, -2);
  for (int L = 1; L <= top; ++L) flg[L] = kvnGTCutWay() != 1 && L % 2 == 0 ? 1 : 0;
  st = NSkvnChgCLDir(clInf, tbl, n, flg);
  if (st < 0) return fail("NSkvnChgCLDir", st, -4);
  st = NSkvnEdtDirLv(n, tbl, rel);
  if (st < 0) return fail("NSkvnEdtDirLv", st, -5);
  st = NSkvnOutEdtCL(n, tbl, rel);
  if (st < 0) return fail("NSkvnOutEdtCL", st, -6);
  // CL that the first CL's tree does not hold (a second root, or CL under
  // one) follow it, each remaining tree in pre-order, in list order.
  auto* done = kvnGTTake<std::uint8_t>(work, n);
  auto* out = kvnGTTake<NSplbfEltPPts*>(work, n);
  if (done == nullptr || out == nullptr) return fail(nullptr, 0, -2);
  KvnGTOut rest{n, org, rel, out, done};
  for (int i = 0; i < n; ++i) {
    if (tbl[i] == nullptr) continue;
    rest.outP[rest.n++] = tbl[i];
    for (int j = 0; j < n; ++j) {
      if (org[j] == tbl[i]) done[j] = 1;
    }
  }
  for (int i = 0; i < n; ++i) kvnOAOSub00(false, &rest, i);
  NSplbfEltPPts* last = nullptr;
  int linked = 0;
  for (int i = 0; i < rest.n; ++i) {
    if (last == nullptr) {
      clPth->eltPPtsSP = out[i];
    } else {
      last->nextSP = out[i];
    }
    last = out[i];
    ++linked;
  }
  if (last != nullptr) last->nextSP = nullptr;
  clPth->numEltPPts = linked;
  return 0;
}
