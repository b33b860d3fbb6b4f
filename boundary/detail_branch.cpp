// Joins of the loose line ends inside the branch blocks: the ends of a block
// gathered from its side lists and corners, split into a lower and an upper
// level, and joined directly or as a star by short connecting lines.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "boundary/trace_internal.h"
#include "entity/nsatr.h"
#include "kernel/base/zgeom.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

// Side codes of the block's side lists (left, right, bottom, top) and of
// its corners (lower-left, lower-right, upper-left, upper-right).
constexpr int kSideCode[4] = {3, 1, 0, 2};
constexpr int kCornerCode[4] = {4, 5, 7, 6};
// The neighbours tested for continuation, by side code (-1 unused).
constexpr int kContNbr[8][3] = {{2, -1, -1}, {1, -1, -1}, {3, -1, -1}, {0, -1, -1},
                                {0, 4, 2},   {1, 5, 2},   {1, 7, 3},   {0, 6, 3}};

using bnddtl::EndOf;

// Stable ascending order of idx[0 .. n-1] by key.
template <typename Key>
void Order(int n, int* idx, Key key) {
  std::stable_sort(idx, idx + n, [&](int a, int b) { return key(a) < key(b); });
}

// Complements the first entry of pno in the block's lists.
void Complement(NSbndfKukaku* b, int pno) {
  for (NSbndfKukSide& s : b->sideA) {
    for (int q = 0; q < s.num; ++q) {
      if (s.pntA[q] == pno) {
        s.pntA[q] = ~pno;
        return;
      }
    }
  }
  for (std::int32_t& c : b->cornerA) {
    if (c == pno) {
      c = ~pno;
      return;
    }
  }
}

// A two-point array from two points (a memory-manager area); null on
// memory.
NSplbfPlyLPnt* Pair(const NSplbfPlyLPnt& p, const NSplbfPlyLPnt& q) {
  auto* a = static_cast<NSplbfPlyLPnt*>(BmAllocAry(BDG_ID_NSbndCrDMkTL1, 2, sizeof(NSplbfPlyLPnt)));
  if (a != nullptr) {
    a[0] = p;
    a[1] = q;
  }
  return a;
}

// A connecting line between two points on each side.
bool Connect(const NSbndfCtx* ctx, NSbndfCrDLst* list, int pno0, int pno1, const NSplbfPlyLPnt& a0,
             const NSplbfPlyLPnt& a1, const NSplbfPlyLPnt& b0, const NSplbfPlyLPnt& b1) {
  NSplbfPlyLPnt* rgt = Pair(a0, a1);
  NSplbfPlyLPnt* lft = rgt != nullptr ? Pair(b0, b1) : nullptr;
  if (lft == nullptr) {
    if (rgt != nullptr) BmFreeArea(rgt);
    return false;
  }
  const int pnos[2] = {pno0, pno1};
  const int idx[2] = {0, 1};
  int st = 0;
  NSbndCrDMkTr2(ctx, list, 2, pnos, idx, rgt, lft, &st);
  return st == 0;
}

// Four ends ordered by perimeter parameter (selA reordered) paired by their
// sides: true with the positions p[0] .. p[3] of the two pairs (p[0] with
// p[1], p[2] with p[3]) when two ends share a side the others do not.
bool SidePairs(const NSbndfCrDEnds* ends, int* selA, int* p) {
  Order(4, selA, [&](int i) { return ends->prmA[i]; });
  int s[4];
  for (int k = 0; k < 4; ++k) s[k] = static_cast<int>(std::floor(ends->prmA[selA[k]]));
  if (s[0] == s[1] && s[1] != s[2]) {
    p[0] = 0, p[1] = 3, p[2] = 1, p[3] = 2;
  } else if (s[0] != s[1] && s[1] == s[2] && s[2] != s[3]) {
    p[0] = 0, p[1] = 1, p[2] = 2, p[3] = 3;
  } else if (s[0] != s[1] && s[1] != s[2] && s[2] == s[3]) {
    p[0] = 0, p[1] = 3, p[2] = 1, p[3] = 2;
  } else {
    return false;
  }
  return true;
}

// Four ends paired straight across: each traced end names the end most
// nearly straight ahead of it; one or two distinct pairs that the block's
// perimeter separates give the pairing (selA reordered pair by pair, true).
bool PairsAcross(const NSbndfCrDEnds* ends, int* selA) {
  const int n = ends->num;
  int pairA[4][2];
  int np = 0;
  for (int k = 0; k < 4; ++k) {
    const int i = selA[k];
    if (ends->hlA[i]->linSP == nullptr) continue;
    const NSbndfCrDLinEnd& e = EndOf(ends, i);
    int best = -1;
    double bestV = -1.0;
    for (int l = 0; l < 4; ++l) {
      if (l == k) continue;
      double u[3];
      bnddtl::Direction(e.C, EndOf(ends, selA[l]).C, u);
      const double v = std::fabs(u[0] * e.dir[0] + u[1] * e.dir[1] + u[2] * e.dir[2]);
      if (v > bestV) {
        bestV = v;
        best = l;
      }
    }
    const int lo = std::min(k, best), hi = std::max(k, best);
    bool seen = false;
    for (int q = 0; q < np; ++q) seen |= pairA[q][0] == lo && pairA[q][1] == hi;
    if (!seen && np < 4) {
      pairA[np][0] = lo;
      pairA[np][1] = hi;
      ++np;
    }
  }
  if (np != 1 && np != 2) return false;
  int ord[4] = {pairA[0][0], pairA[0][1], 0, 0};
  if (np == 2) {
    ord[2] = pairA[1][0];
    ord[3] = pairA[1][1];
  } else {
    int q = 2;
    for (int k = 0; k < 4; ++k) {
      if (k != ord[0] && k != ord[1]) ord[q++] = k;
    }
  }
  // A second pair that shares an end with the first is no pairing.
  const bool distinct =
      ord[2] != ord[0] && ord[2] != ord[1] && ord[3] != ord[0] && ord[3] != ord[1];
  if (!distinct) return false;
  int fwd[NSBND_CRD_ENDMAX], bwd[NSBND_CRD_ENDMAX];
  int nf = 0, nb = 0;
  NSbndCrDGtNP(selA[ord[0]], selA[ord[1]], n, ends->prmA, &nf, fwd, &nb, bwd);
  auto onFwd = [&](int i) {
    for (int q = 0; q < nf; ++q) {
      if (fwd[q] == i) return true;
    }
    return false;
  };
  if (!(nf == 0 || nb == 0 || onFwd(selA[ord[2]]) == onFwd(selA[ord[3]]))) return false;
  int sorted[4];
  for (int k = 0; k < 4; ++k) sorted[k] = selA[ord[k]];
  std::memcpy(selA, sorted, 4 * sizeof(int));
  return true;
}

// Of three ends, two traced ones whose rays cross near the ends (within
// twice DISTANCE of their box): true with the crossing in mp.
bool RaysMeet(const NSkvnfCalCnd* cal, const NSbndfCrDEnds* ends, const int* selA, double* mp) {
  int tr[3];
  int nt = 0;
  for (int k = 0; k < 3; ++k) {
    if (ends->hlA[selA[k]]->linSP != nullptr) tr[nt++] = selA[k];
  }
  if (nt != 2) return false;
  const NSbndfCrDLinEnd& e1 = EndOf(ends, tr[0]);
  const NSbndfCrDLinEnd& e2 = EndOf(ends, tr[1]);
  auto ray = [](const NSbndfCrDLinEnd& e, double* q) {
    double dx = e.dir[0], dy = e.dir[1];
    const double l = std::hypot(dx, dy);
    if (l > 0.0) dx /= l, dy /= l;
    q[0] = e.C[0] + 1000.0 * dx;
    q[1] = e.C[1] + 1000.0 * dy;
    q[2] = e.C[2];
  };
  double q1[3], q2[3], cp[3] = {0.0, 0.0, 0.0};
  ray(e1, q1);
  ray(e2, q2);
  NSplbTol tol{};
  tol.tolA[0] = cal->dist;
  tol.tolA[1] = cal->ang;
  tol.linetol = cal->dist;
  tol.parltol = std::cos(10.0 * kZPi / 180.0);
  int flg = 0;
  NSplbMrgCll10(e1.C, q1, e2.C, q2, &tol, &flg, cp);
  if (flg != 1) return false;
  double box[4] = {1e300, -1e300, 1e300, -1e300};
  for (int k = 0; k < 3; ++k) {
    const double* c = EndOf(ends, selA[k]).C;
    box[0] = std::min(box[0], c[0]);
    box[1] = std::max(box[1], c[0]);
    box[2] = std::min(box[2], c[1]);
    box[3] = std::max(box[3], c[1]);
  }
  const double g = 2.0 * cal->dist;
  if (!(cp[0] > box[0] - g && cp[0] < box[1] + g && cp[1] > box[2] - g && cp[1] < box[3] + g)) {
    return false;
  }
  mp[0] = cp[0];
  mp[1] = cp[1];
  return true;
}

// Star: every selected end joined to the mean of the selected ends (in xy
// the meeting point mp when meet). False on memory.
bool Star(const NSbndfCtx* ctx, NSbndfCrDLst* list, const NSbndfCrDEnds* ends, int m,
          const int* selA, bool meet, const double* mp) {
  double mc[3] = {0, 0, 0}, ma[3] = {0, 0, 0}, mb[3] = {0, 0, 0};
  for (int k = 0; k < m; ++k) {
    const NSbndfCrDLinEnd& e = EndOf(ends, selA[k]);
    for (int x = 0; x < 3; ++x) {
      mc[x] += e.C[x] / m;
      ma[x] += e.TA[x] / m;
      mb[x] += e.TB[x] / m;
    }
  }
  if (meet) {
    mc[0] = mp[0];
    mc[1] = mp[1];
  }
  for (int k = 0; k < m; ++k) {
    const int i = selA[k];
    const NSbndfCrDLinEnd& e = EndOf(ends, i);
    NSplbfPlyLPnt a1 = e.A, b1 = e.B;
    for (NSplbfPlyLPnt* p : {&a1, &b1}) {
      std::memcpy(p->cpntA, mc, sizeof mc);
      p->xyA[0] = mc[0];
      p->xyA[1] = mc[1];
    }
    std::memcpy(a1.tpntA, ma, sizeof ma);
    std::memcpy(b1.tpntA, mb, sizeof mb);
    if (!Connect(ctx, list, ends->pnoA[i], -1, e.A, a1, e.B, b1)) return false;
  }
  return true;
}

}  // namespace

void NSbndCrDMkTr2(const NSbndfCtx* ctx, NSbndfCrDLst* list, int n, const int* pnoA,
                   const int* idxA, NSplbfPlyLPnt* rgtA, NSplbfPlyLPnt* lftA, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDMkTr2, "NSbndCrDMkTr2");
  void* page = ctx->page;
  auto* ply = list != nullptr && n >= 1 && page != nullptr
                  ? static_cast<NSbndfTrcPly*>(BmCAllocArea(
                        bdg_trc.id(), static_cast<std::int32_t>(sizeof(NSbndfTrcPly))))
                  : nullptr;
  auto* lin = ply != nullptr ? static_cast<NSbndfTrcLin*>(BmCAllocVseg(
                                   page, static_cast<std::int32_t>(sizeof(NSbndfTrcLin))))
                             : nullptr;
  auto* pnts = lin != nullptr
                   ? static_cast<std::int32_t*>(BmAllocVsgAry(page, n, sizeof(std::int32_t)))
                   : nullptr;
  auto undo = [&] {
    if (lin != nullptr) BmFreeVseg(lin);
    if (ply != nullptr) BmFreeArea(ply);
    if (rgtA != nullptr) BmFreeArea(rgtA);
    if (lftA != nullptr) BmFreeArea(lftA);
    *statusP = BdgFail(-1);
  };
  if (pnts == nullptr) return undo();
  for (int i = 0; i < n; ++i) pnts[i] = pnoA[idxA[i]];
  ply->numPnt = n;
  ply->rgtA = rgtA;
  ply->lftA = lftA;
  for (int x = 0; x < 3; ++x) {
    ply->box[2 * x] = rgtA[0].cpntA[x];
    ply->box[2 * x + 1] = rgtA[0].cpntA[x];
    for (int i = 1; i < n; ++i) {
      ply->box[2 * x] = std::min(ply->box[2 * x], rgtA[i].cpntA[x]);
      ply->box[2 * x + 1] = std::max(ply->box[2 * x + 1], rgtA[i].cpntA[x]);
    }
  }
  ply->conFlg = 1;
  lin->cap = n;
  lin->num = n;
  lin->pntA = pnts;
  lin->stBlk = lin->edBlk = -1;
  lin->plySP = ply;
  int st = 0;
  NSbndCrDMkLD1(ctx, list, lin, &st);
  if (st != 0) {
    BmFreeVseg(pnts);
    return undo();
  }
  *statusP = 0;
}

void NSbndCrDGtBP3(const NSbndfKukaku* block, const NSbndfHekInf* tbl, int* nbrA,
                   NSbndfCrDEnds* ends, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDGtBP3, "NSbndCrDGtBP3");
  ends->num = 0;
  *statusP = 0;
  for (int k = 0; k < 8; ++k) nbrA[k] = block->nbrA[k];
  auto add = [&](int no, int code) {
    if (no < 0) return 0;
    NSbndfHekPnt* h = nullptr;
    if (NSbndCrTGetPt(tbl, no, &h) != 0) return -1;
    if (h->trcflg < 0) return 0;
    // Counted always, written only while the arrays have room.
    const int i = ends->num++;
    if (i >= NSBND_CRD_ENDMAX) return 0;
    ends->pnoA[i] = no;
    ends->sidA[i] = code;
    ends->trcA[i] = h->trcflg;
    int cont = h->trcflg == 1 ? 1 : 0;
    for (int k : kContNbr[code]) cont |= k >= 0 && block->nbrA[k] >= 0 ? 1 : 0;
    ends->conA[i] = cont;
    ends->usedA[i] = 0;
    ends->hlA[i] = nullptr;
    ends->sefA[i] = 0;
    return 0;
  };
  for (int s = 0; s < 4; ++s) {
    for (int q = 0; q < block->sideA[s].num; ++q) {
      if (add(block->sideA[s].pntA[q], kSideCode[s]) != 0) {
        ends->num = 0;
        *statusP = BdgFail(-1);
        return;
      }
    }
  }
  for (int c = 0; c < 4; ++c) {
    if (add(block->cornerA[c], kCornerCode[c]) != 0) {
      ends->num = 0;
      *statusP = BdgFail(-1);
      return;
    }
  }
  if (ends->num > NSBND_CRD_ENDMAX) {
    ends->num = 0;
    *statusP = 1;
  }
}

void NSbndCrDGtHL(const NSbndfCrDLst* list, int pno, NSbndfCrDLinDat** ldP, int* sefP) {
  BDG_TRACE(BDG_ID_NSbndCrDGtHL, "NSbndCrDGtHL");
  *ldP = nullptr;
  *sefP = 0;
  auto* d = static_cast<NSbndfCrDLinDat*>(list->first);
  for (int k = 0; k < list->num && d != nullptr; ++k, d = d->next) {
    int sef = -1;
    if (d->st.pno == pno) sef = 0;
    else if (d->ed.pno == pno) sef = 1;
    if (sef < 0) continue;
    *ldP = d;
    *sefP = sef;
    if (d->linSP != nullptr) return;
  }
}

void NSbndCrDGtEnt(const NSbndfCrDLinDat* ld, int sef, int* figAP, int* figBP) {
  BDG_TRACE(BDG_ID_NSbndCrDGtEnt, "NSbndCrDGtEnt");
  const NSbndfCrDLinEnd& e = sef == 0 ? ld->st : ld->ed;
  *figAP = e.figA;
  *figBP = e.figB;
}

void NSbndCrDPrClc(NSbndfCrDEnds* ends) {
  BDG_TRACE(BDG_ID_NSbndCrDPrClc, "NSbndCrDPrClc");
  const int n = ends->num;
  for (int i = 0; i < n; ++i) {
    if (ends->sidA[i] >= 4) {
      constexpr double kCorner[4] = {0.0, 1.0, 2.0, 3.0};
      ends->prmA[i] = kCorner[ends->sidA[i] - 4];
    }
  }
  for (int s = 0; s < 4; ++s) {
    int idx[NSBND_CRD_ENDMAX];
    int m = 0;
    for (int i = 0; i < n; ++i) {
      if (ends->sidA[i] == s) idx[m++] = i;
    }
    // x along the bottom and top, y along the sides; the parameter runs
    // counter-clockwise.
    const int axis = s == 0 || s == 2 ? 0 : 1;
    const double sign = s <= 1 ? 1.0 : -1.0;
    Order(m, idx, [&](int i) { return sign * EndOf(ends, i).C[axis]; });
    for (int k = 0; k < m; ++k) ends->prmA[idx[k]] = s + (k + 1.0) / (m + 1.0);
  }
}

void NSbndCrDGrpDv(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NSprmfTool* tool, int num,
                   const double (*C)[3], const double (*TA)[3], const double (*TB)[3], int* upNumP,
                   int* upA, int* loNumP, int* loA) {
  BDG_TRACE(BDG_ID_NSbndCrDGrpDv, "NSbndCrDGrpDv");
  static_cast<void>(cal);
  *upNumP = *loNumP = 0;
  if (num < 1) return;
  const double h = tool->toolSP->diamet * 0.1666666666666665;
  const double p = ctx->grid->pitch;
  int idx[NSBND_CRD_ENDMAX];
  double ta[NSBND_CRD_ENDMAX][3], tb[NSBND_CRD_ENDMAX][3];
  for (int i = 0; i < num; ++i) {
    idx[i] = i;
    std::memcpy(ta[i], TA[i], sizeof ta[i]);
    std::memcpy(tb[i], TB[i], sizeof tb[i]);
    // A contact far off horizontally is not trusted: both take the lower.
    const double da = std::hypot(C[i][0] - ta[i][0], C[i][1] - ta[i][1]);
    const double db = std::hypot(C[i][0] - tb[i][0], C[i][1] - tb[i][1]);
    if (std::fabs(da - db) > h) {
      if (ta[i][2] <= tb[i][2]) std::memcpy(tb[i], ta[i], sizeof tb[i]);
      else std::memcpy(ta[i], tb[i], sizeof ta[i]);
    }
  }
  Order(num, idx, [&](int i) { return C[i][2]; });
  const int e0 = idx[0];
  // The height of the lowest end's lower contact; compared by difference,
  // so that levels below zero group as they do above.
  const double z0 = std::min(ta[e0][2], tb[e0][2]);
  loA[(*loNumP)++] = e0;
  for (int k = 1; k < num; ++k) {
    const int i = idx[k];
    const double r = std::sqrt(zqDist2(3, C[i], C[e0])) / p;
    bool upper;
    if (C[i][2] - C[e0][2] > h && r > 1.5) {
      upper = true;
    } else {
      const double d2 = std::min({zqDist2(3, ta[e0], ta[i]), zqDist2(3, ta[e0], tb[i]),
                                  zqDist2(3, tb[e0], ta[i]), zqDist2(3, tb[e0], tb[i])});
      const double dz = std::fabs(z0 - std::min(ta[i][2], tb[i][2]));
      upper = !(dz <= h || (r <= 4.001 && std::sqrt(d2) / p <= 8.001));
    }
    if (upper) upA[(*upNumP)++] = i;
    else loA[(*loNumP)++] = i;
  }
}

void NSbndCrDGrpP(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NSprmfTool* tool,
                  const NSbndfCrDEnds* ends, int* upNumP, int* upA, int* loNumP, int* loA,
                  int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDGrpP, "NSbndCrDGrpP");
  *upNumP = *loNumP = 0;
  if (cal == nullptr || tool == nullptr || tool->toolSP == nullptr || ctx == nullptr ||
      ctx->grid == nullptr || ends->num > NSBND_CRD_ENDMAX) {
    *statusP = BdgFail(-1);
    return;
  }
  double C[NSBND_CRD_ENDMAX][3], TA[NSBND_CRD_ENDMAX][3], TB[NSBND_CRD_ENDMAX][3];
  for (int i = 0; i < ends->num; ++i) {
    const NSbndfCrDLinEnd& e = EndOf(ends, i);
    std::memcpy(C[i], e.C, sizeof C[i]);
    std::memcpy(TA[i], e.TA, sizeof TA[i]);
    std::memcpy(TB[i], e.TB, sizeof TB[i]);
  }
  NSbndCrDGrpDv(ctx, cal, tool, ends->num, C, TA, TB, upNumP, upA, loNumP, loA);
  *statusP = 0;
}

void NSbndCrDGtNP(int a, int b, int num, const double* prmA, int* fwdNumP, int* fwdA,
                  int* bwdNumP, int* bwdA) {
  BDG_TRACE(BDG_ID_NSbndCrDGtNP, "NSbndCrDGtNP");
  *fwdNumP = *bwdNumP = 0;
  int idx[NSBND_CRD_ENDMAX];
  for (int i = 0; i < num; ++i) idx[i] = i;
  Order(num, idx, [&](int i) { return prmA[i]; });
  int pa = 0, pb = 0;
  for (int k = 0; k < num; ++k) {
    if (idx[k] == a) pa = k;
    if (idx[k] == b) pb = k;
  }
  for (int k = (pa + 1) % num; k != pb && k != pa; k = (k + 1) % num) fwdA[(*fwdNumP)++] = idx[k];
  for (int k = (pa + num - 1) % num; k != pb && k != pa; k = (k + num - 1) % num) {
    bwdA[(*bwdNumP)++] = idx[k];
  }
}

void NSbndCrDMkTL1(const NSbndfCtx* ctx, int mode, NSkvnfCalCnd* cal, NSbndfCrDLst* list,
                   NSbndfCrDEnds* ends, int m, int* selA, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDMkTL1, "NSbndCrDMkTL1");
  *statusP = 0;
  if (m < 2) return;
  auto direct = [&](int i, int j) {
    const NSbndfCrDLinEnd& a = EndOf(ends, i);
    const NSbndfCrDLinEnd& b = EndOf(ends, j);
    return Connect(ctx, list, ends->pnoA[i], ends->pnoA[j], a.A, b.A, a.B, b.B);
  };
  auto useAll = [&] {
    for (int k = 0; k < m; ++k) ends->usedA[selA[k]] = 1;
  };
  auto fail = [&] { *statusP = BdgFail(-1); };
  if (mode == 1) {
    if (m != 4) return;
    int p[4];
    if (SidePairs(ends, selA, p)) {
      if (!direct(selA[p[0]], selA[p[1]]) || !direct(selA[p[2]], selA[p[3]])) return fail();
      useAll();
      *statusP = 1;
      return;
    }
    NSbndCrDMkTL1(ctx, 0, cal, list, ends, m, selA, statusP);
    if (*statusP == 0) *statusP = 1;
    return;
  }
  if (m == 2) {
    if (!direct(selA[0], selA[1])) return fail();
    useAll();
    return;
  }
  bool meet = false;
  double mp[2] = {0.0, 0.0};
  if (m == 4) {
    if (PairsAcross(ends, selA)) {
      if (!direct(selA[0], selA[1]) || !direct(selA[2], selA[3])) return fail();
      useAll();
      return;
    }
  } else if (m == 3) {
    meet = RaysMeet(cal, ends, selA, mp);
  }
  if (!Star(ctx, list, ends, m, selA, meet, mp)) return fail();
  useAll();
}

void NSbndCrDGnBLn(const NSbndfCtx* ctx, int pass, NSkvnfCalCnd* cal, NSprmfTool* tool,
                   NSbndfHekInf* tbl, NSbndfCrDLst* list, NSbndfKukaku* block, NSbndfCrDEnds* ends,
                   int* doneP, int* chgP, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDGnBLn, "NSbndCrDGnBLn");
  *doneP = *chgP = 0;
  const int n = ends->num;
  for (int i = 0; i < n; ++i) ends->usedA[i] = 0;
  int up[NSBND_CRD_ENDMAX], lo[NSBND_CRD_ENDMAX], nu = 0, nl = 0;
  NSbndCrDGrpP(ctx, cal, tool, ends, &nu, up, &nl, lo, statusP);
  if (*statusP != 0) return;
  int sel[NSBND_CRD_ENDMAX];
  for (int i = 0; i < n; ++i) sel[i] = i;
  int st = 0;
  NSbndCrDMkTL1(ctx, 1, cal, list, ends, n, sel, &st);
  if (st < 0) {
    *statusP = BdgFail(-1);
    return;
  }
  if (st != 1) {
    // Ends on two levels are left to the projection.
    if (nu > 0 && nl > 0) return;
    int m = 0;
    bool traced = false;
    for (int i = 0; i < n; ++i) {
      if (ends->usedA[i] != 0 || ends->conA[i] == 0) continue;
      sel[m++] = i;
      traced |= ends->trcA[i] == 1;
    }
    if (m == 1) {
      ends->usedA[sel[0]] = 1;
    } else if (m > 1 && (pass == 1 || m != 4 || traced)) {
      NSbndCrDMkTL1(ctx, 0, cal, list, ends, m, sel, &st);
      if (st < 0) {
        *statusP = BdgFail(-1);
        return;
      }
    }
  }
  int left = 0, last = -1;
  for (int i = 0; i < n; ++i) {
    if (ends->usedA[i] == 0) {
      ++left;
      last = i;
    }
  }
  if (left == 1) ends->usedA[last] = 1;
  bool all = true;
  for (int i = 0; i < n; ++i) {
    if (ends->usedA[i] == 0) {
      all = false;
      continue;
    }
    *chgP = 1;
    NSbndfHekPnt* h = nullptr;
    if (NSbndCrTGetPt(tbl, ends->pnoA[i], &h) != 0) {
      *statusP = BdgFail(-1);
      return;
    }
    h->trcflg = 1;
    Complement(block, ends->pnoA[i]);
  }
  if (all) {
    *doneP = 1;
    block->branflg = 0;
  }
  *statusP = 0;
}

void NSbndCrDCvLn1(const NSbndfCtx* ctx, int pass, NSkvnfCalCnd* cal, NSprmfTool* tool,
                   NSbndfHekInf* tbl, NSbndfKukInf* kuk, int numBlk, int* doneA, const int* blkA,
                   NSbndfCrDLst* list, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDCvLn1, "NSbndCrDCvLn1");
  const bool snap = bdg_trc.snapping();
  *statusP = 0;
  if (tbl == nullptr || kuk == nullptr || list == nullptr) {
    *statusP = BdgFail(-1);
    return;
  }
  for (int b = 0; b < numBlk; ++b) doneA[b] = 0;
  NSbndfCrDEnds ends;
  for (bool changed = true; changed;) {
    changed = false;
    for (int b = 0; b < numBlk; ++b) {
      if (doneA[b] != 0) continue;
      NSbndfKukaku* block = kuk->blkA[blkA[b]];
      int nbr[8];
      int st = 0;
      NSbndCrDGtBP3(block, tbl, nbr, &ends, &st);
      if (st < 0) {
        if (snap) BdgSnpLin("error line: ends of a block");
        *statusP = BdgFail(-1);
        return;
      }
      // A block with more ends than the arrays hold stays as it is.
      if (st == 1 && snap) BdgSnpVal("too many ends in block", "%d", blkA[b]);
      bnddtl::KeepWithLineData(list, &ends, snap);
      const int n = ends.num;
      if (n < 2) {
        doneA[b] = 1;
        changed = true;
        continue;
      }
      NSbndCrDPrClc(&ends);
      for (int i = 0; i < n; ++i) NSbndCrDGtEnt(ends.hlA[i], ends.sefA[i], &ends.figAA[i], &ends.figBA[i]);
      int done = 0, chg = 0;
      NSbndCrDGnBLn(ctx, pass, cal, tool, tbl, list, block, &ends, &done, &chg, &st);
      if (st != 0) {
        if (snap) BdgSnpLin("error line: joins of a block");
        *statusP = BdgFail(-1);
        return;
      }
      if (done != 0) doneA[b] = 1;
      changed |= done != 0 || chg != 0;
    }
  }
}
