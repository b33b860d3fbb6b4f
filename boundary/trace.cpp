// Trace of the concave points: lines walk the block table from block to
// block, entering a block through one point and leaving through another
// that has an unprocessed block behind it; where a block has no way out the
// line takes its remaining points nearest first and looks for a free point
// within reach two blocks on. Every step marks its block processed, so
// every walk ends.
#include <cmath>
#include <cstdio>
#include <utility>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "boundary/trace_internal.h"
#include "scan/nsscn.h"

using namespace bndtrc;

namespace {

// The points of a block in the order left, right, bottom, top side lists,
// then LL, LR, UL, UR, with their position codes. Returns the count, or
// -1 when more than cap.
int ListPoints(const NSbndfKukaku* b, int cap, int* pnts, int* pos) {
  int n = 0;
  for (int s = 0; s < 4; ++s) {
    for (int i = 0; i < b->sideA[s].num; ++i) {
      if (n == cap) return -1;
      pnts[n] = b->sideA[s].pntA[i];
      pos[n++] = s + 1;
    }
  }
  for (int c = 0; c < 4; ++c) {
    if (b->cornerA[c] < 0) continue;
    if (n == cap) return -1;
    pnts[n] = b->cornerA[c];
    pos[n++] = c + 5;
  }
  return n;
}

// The global number of block b, taken through the back link of its first
// existing neighbour; -1 for a block without neighbours.
int GlobalNo(const NSbndfKukInf* kuk, const NSbndfKukaku* b) {
  static constexpr int kBack[8] = {kRight, kLeft, kTop, kBottom, 4 + kUR, 4 + kUL, 4 + kLR, 4 + kLL};
  for (int k = 0; k < 8; ++k) {
    const NSbndfKukaku* n = Nbr(kuk, b, k);
    if (n != nullptr) return n->nbrA[kBack[k]];
  }
  return -1;
}

}  // namespace

int NSbndCrTRegPt(void* page, int pntno, NSbndfHekInf* tbl, NSbndfTrcLin* line) {
  BDG_TRACE(BDG_ID_NSbndCrTRegPt, "NSbndCrTRegPt");
  NSbndfHekPnt* h = nullptr;
  if (NSbndCrTGetPt(tbl, pntno, &h) != 0) return BdgFail(-2);
  if (line->num == line->cap) {
    auto* a = Take<std::int32_t>(page, static_cast<std::int64_t>(line->cap) + 100);
    if (a == nullptr) return BdgFail(-1);
    for (int i = 0; i < line->num; ++i) a[i] = line->pntA[i];
    if (line->pntA != nullptr) BmFreeVseg(line->pntA);
    line->pntA = a;
    line->cap += 100;
  }
  line->pntA[line->num++] = pntno;
  h->trcflg = 1;
  return 0;
}

int NSbndCrTGetBk(NSbndfHekInf* tbl, NSbndfKukInf* kuk, const int* xy, NSbndfKukaku** blockP,
                  int* blkno, int* n, int* pnts, int* pos, int* marks, int* multi) {
  BDG_TRACE(BDG_ID_NSbndCrTGetBk, "NSbndCrTGetBk");
  *blockP = nullptr;
  *blkno = -1;
  *n = 0;
  *multi = 0;
  // Blocks are numbered row by row, x within a row: a binary search.
  int lo = 0, hi = kuk->num - 1;
  NSbndfKukaku* b = nullptr;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    NSbndfKukaku* m = kuk->blkA[mid];
    const bool less = m->yno < xy[1] || (m->yno == xy[1] && m->xno < xy[0]);
    if (m->xno == xy[0] && m->yno == xy[1]) {
      b = m;
      break;
    }
    if (less) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  if (b == nullptr) return 1;
  const int cnt = ListPoints(b, NSBND_BLKPNT_MAX, pnts, pos);
  if (cnt < 0) {
    std::printf("\n### NSbndCrTGetBk ERROR(-1): Point List Full\n");
    return BdgFail(-1);
  }
  if (cnt == 0) return 1;
  auto branch = [&](int slot) {
    const NSbndfKukaku* o = Nbr(kuk, b, slot);
    return o != nullptr && o->branflg == 1;
  };
  int bnd = 0;
  for (int i = 0; i < cnt; ++i) {
    if (pos[i] <= 4) {
      marks[i] = branch(pos[i] - 1) ? 1 : 0;
    } else {
      const int c = pos[i] - 5;
      marks[i] = branch(XSideOf(c)) || branch(YSideOf(c)) || branch(DiagOf(c)) ? 1 : 0;
    }
    NSbndfHekPnt* h = nullptr;
    if (NSbndCrTGetPt(tbl, pnts[i], &h) == 0 && h->bndflg == 1) ++bnd;
  }
  *multi = bnd > 1 ? 1 : 0;
  *blockP = b;
  *blkno = GlobalNo(kuk, b);
  *n = cnt;
  return 0;
}

int NSbndCrTNearP(const NSbndfCtx* ctx, NSbndfHekInf* tbl, NSbndfKukInf* kuk, NSbndfKukaku* block,
                  int pntno, const NSscnfScnSet* setX, const NSscnfScnSet* setY, int* nearP,
                  int* tblkno, int* trcinf, int* tpos) {
  BDG_TRACE(BDG_ID_NSbndCrTNearP, "NSbndCrTNearP");
  *nearP = *tblkno = -1;
  *trcinf = *tpos = 0;
  int at = -1;
  int pp[NSBND_BLKPNT_MAX], pq[NSBND_BLKPNT_MAX];
  const int cnt = ListPoints(block, NSBND_BLKPNT_MAX, pp, pq);
  for (int i = 0; i < cnt && at < 0; ++i) {
    if (pp[i] == pntno) at = pq[i];
  }
  if (at < 0) return BdgFail(-2);
  const double* P = CentreOf(tbl, setX, setY, pntno);
  if (P == nullptr) return BdgFail(-3);
  // Reach: the case's connection length (2.5 scan pitches) in xy, a
  // quarter of the tool diameter in z.
  const double ndist = NSbndSlvPrm(ctx)->condist;
  const double rdia = 0.25 * ToolDiameter();
  struct D {
    int dx, dy;
  };
  static constexpr D kSearch[8][3] = {
      {{-2, 1}, {-2, -1}, {0, 0}},  {{2, 1}, {2, -1}, {0, 0}},   {{-1, -2}, {1, -2}, {0, 0}},
      {{-1, 2}, {1, 2}, {0, 0}},    {{-2, -1}, {-2, -2}, {-1, -2}}, {{2, -1}, {2, -2}, {1, -2}},
      {{-2, 1}, {-2, 2}, {-1, 2}},  {{2, 1}, {2, 2}, {1, 2}}};
  const int nsearch = at <= 4 ? 2 : 3;
  double best = 0.0;
  for (int k = 0; k < nsearch; ++k) {
    const int xy[2] = {block->xno + kSearch[at - 1][k].dx, block->yno + kSearch[at - 1][k].dy};
    NSbndfKukaku* o = nullptr;
    int g = -1, n = 0, multi = 0, pnts[NSBND_BLKPNT_MAX], pos[NSBND_BLKPNT_MAX],
        marks[NSBND_BLKPNT_MAX];
    const int st = NSbndCrTGetBk(tbl, kuk, xy, &o, &g, &n, pnts, pos, marks, &multi);
    if (st < 0) return BdgFail(-4);
    if (st != 0 || g < 0 || o->branflg == 1 || o->prcflg == 1) continue;
    for (int i = 0; i < n; ++i) {
      if (marks[i] == 1) continue;
      NSbndfHekPnt* h = nullptr;
      if (NSbndCrTGetPt(tbl, pnts[i], &h) != 0) return BdgFail(-4);
      if (h->trcflg == 1 || h->branflg == 1) continue;
      const double* Q = CentreOf(tbl, setX, setY, pnts[i]);
      if (Q == nullptr) return BdgFail(-4);
      const double d = std::hypot(Q[0] - P[0], Q[1] - P[1]);
      if (d < ndist && std::fabs(Q[2] - P[2]) <= rdia && (*nearP < 0 || d < best)) {
        best = d;
        *nearP = pnts[i];
        *tblkno = g;
        *tpos = pos[i];
        *trcinf = o->branflg;
      }
    }
  }
  return *nearP >= 0 ? 0 : 1;
}

int NSbndCrTTrcPn(const NSbndfCtx* ctx, int blkno, int pntno, int pos, int dir,
                  const NSplbTol* tolRec, int* state, int* nextblk, int* nextpnt, int* nextpos,
                  NSbndfHekInf* tbl, NSbndfKukInf* kuk, const NSscnfScnSet* setX,
                  const NSscnfScnSet* setY, NSbndfTrcLin* line) {
  BDG_TRACE(BDG_ID_NSbndCrTTrcPn, "NSbndCrTTrcPn");
  void* page = ctx->page;
  (void)tolRec;
  *state = 0;
  *nextblk = *nextpnt = -1;
  *nextpos = 0;
  NSbndfKukaku* b = BlockAt(kuk, blkno);
  NSbndfHekPnt* h = nullptr;
  if (b == nullptr || pos < 1 || pos > 8 || (dir != 1 && dir != 2) || line == nullptr ||
      NSbndCrTGetPt(tbl, pntno, &h) != 0) {
    return BdgFail(-2);
  }
  if (b->branflg == 1) return 1;
  if (b->numPnt < 2) return 2;
  // The start of the line, met again: the walk has come round.
  const int home = line->num > 0 ? line->pntA[0] : -1;
  const std::int64_t cap = static_cast<std::int64_t>(b->sideA[0].num) + b->sideA[1].num +
                           b->sideA[2].num + b->sideA[3].num + 4;
  int* pnts = Take<int>(page, cap);
  int* poss = Take<int>(page, cap);
  int* rest = Take<int>(page, cap);
  auto done = [&](int st) {
    if (pnts != nullptr) BmFreeVseg(pnts);
    if (poss != nullptr) BmFreeVseg(poss);
    if (rest != nullptr) BmFreeVseg(rest);
    return st < 0 ? BdgFail(st) : st;
  };
  if (pnts == nullptr || poss == nullptr || rest == nullptr) return done(-1);
  const int cnt = ListPoints(b, static_cast<int>(cap), pnts, poss);
  int nrest = 0;
  bool exit = false;
  for (int i = 0; i < cnt; ++i) {
    const int p = pnts[i];
    if (p == pntno) continue;
    const bool single = poss[i] > 4 || b->sideA[poss[i] - 1].num == 1;
    if (exit || !single) {
      rest[nrest++] = p;
      continue;
    }
    int tb = -1, tp = 0;
    const int st = NSbndCrTChkBk(page, blkno, p, poss[i], &tb, &tp, tbl, kuk);
    if (st < 0) return done(-5);
    if (st == 0) {
      exit = true;
      *nextblk = tb;
      *nextpnt = p;
      *nextpos = tp;
      *state = kuk->blkA[tb]->branflg == 1 ? 1 : 0;
    } else if (st == 2 || p == home) {
      exit = true;
      *nextpnt = p;
      *nextpos = poss[i];
      *state = st == 2 ? 2 : 0;
    } else {
      rest[nrest++] = p;
    }
  }
  if (dir == 1) {
    const int st = NSbndCrTRegPt(page, pntno, tbl, line);
    if (st != 0) return done(st == -1 ? -1 : -4);
  }
  int result = 0;
  if (exit) {
    for (int i = 0; i < nrest; ++i) {
      if (NSbndCrTGetPt(tbl, rest[i], &h) == 0) h->trcflg = 1;
    }
  } else if (nrest == 0) {
    result = 2;
  } else {
    // Nearest first (xy distance of the tool centres), equal keeps order.
    const double* E = CentreOf(tbl, setX, setY, pntno);
    if (E == nullptr) return done(-5);
    double* d2 = Take<double>(page, nrest);
    if (d2 == nullptr) return done(-1);
    for (int i = 0; i < nrest; ++i) {
      const double* Q = CentreOf(tbl, setX, setY, rest[i]);
      if (Q == nullptr) {
        BmFreeVseg(d2);
        return done(-5);
      }
      d2[i] = (Q[0] - E[0]) * (Q[0] - E[0]) + (Q[1] - E[1]) * (Q[1] - E[1]);
      for (int j = i; j > 0 && d2[j] < d2[j - 1]; --j) {
        std::swap(d2[j], d2[j - 1]);
        std::swap(rest[j], rest[j - 1]);
      }
    }
    BmFreeVseg(d2);
    for (int i = 0; i < nrest; ++i) {
      const int st = NSbndCrTRegPt(page, rest[i], tbl, line);
      if (st != 0) return done(st == -1 ? -1 : -4);
    }
    int np = -1, nb = -1, info = 0, npos = 0;
    const int st =
        NSbndCrTNearP(ctx, tbl, kuk, b, rest[nrest - 1], setX, setY, &np, &nb, &info, &npos);
    if (st < 0) return done(-5);
    if (st == 0) {
      *nextpnt = np;
      *nextblk = nb;
      *nextpos = npos;
      *state = info;
    } else {
      result = 2;
    }
  }
  b->prcflg = 1;
  return done(result);
}

int NSbndCrTTrcLn(const NSbndfCtx* ctx, int blkno, int pntno, int pos, int strflg,
                  const NSplbTol* tolRec, NSbndfHekInf* tbl, NSbndfKukInf* kuk,
                  const NSscnfScnSet* setX, const NSscnfScnSet* setY, NSbndfTrcLin** lineP,
                  int* closed) {
  BDG_TRACE(BDG_ID_NSbndCrTTrcLn, "NSbndCrTTrcLn");
  void* page = ctx->page;
  *lineP = nullptr;
  *closed = 0;
  NSbndfKukaku* sb = BlockAt(kuk, blkno);
  NSbndfHekPnt* h = nullptr;
  if (sb == nullptr || pos < 1 || pos > 8 || strflg < 0 || strflg > 2 ||
      NSbndCrTGetPt(tbl, pntno, &h) != 0) {
    return BdgFail(-2);
  }
  if (sb->branflg == 1) return 1;
  NSbndfTrcLin* line = Take<NSbndfTrcLin>(page, 1);
  if (line == nullptr) return BdgFail(-1);
  *lineP = line;
  if (strflg >= 1) {
    line->stKnd = 2;
    line->stBlk = blkno;
  }
  if (strflg == 2) {
    line->edKnd = 2;
    line->edBlk = blkno;
  }
  auto reg = [&](int p) {
    const int st = NSbndCrTRegPt(page, p, tbl, line);
    return st == 0 ? 0 : st == -1 ? -1 : -4;
  };
  auto stepFail = [](int st) { return BdgFail(st == -1 ? -1 : -3); };
  // First direction, away from the start point's own neighbour.
  int cb = blkno, cp = pntno, cpos = pos;
  for (;;) {
    int state = 0, nb = -1, np = -1, npos = 0;
    const int r = NSbndCrTTrcPn(ctx, cb, cp, cpos, 1, tolRec, &state, &nb, &np, &npos, tbl, kuk,
                                setX, setY, line);
    if (r < 0) return stepFail(r);
    if (r != 0) {
      if (strflg != 0) return 0;
      NSbndCrTRvrLn(line, 1);
      break;
    }
    if (np == pntno) {
      if (const int st = reg(np); st != 0) return BdgFail(st);
      line->stKnd = line->edKnd = 0;
      line->stBlk = line->edBlk = blkno;
      *closed = 1;
      return 0;
    }
    if (state == 1 || state == 2) {
      if (const int st = reg(np); st != 0) return BdgFail(st);
      const int kind = state;
      const int at = state == 1 ? nb : cb;
      if (strflg != 0) {
        line->edKnd = kind;
        line->edBlk = at;
        return 0;
      }
      NSbndCrTRvrLn(line, 1);
      line->stKnd = kind;
      line->stBlk = at;
      break;
    }
    cb = nb, cp = np, cpos = npos;
  }
  // Second direction, from the start point into its own neighbour.
  int tb = -1, tp = 0;
  const int st = NSbndCrTChkBk(page, blkno, pntno, pos, &tb, &tp, tbl, kuk);
  if (st < 0) return BdgFail(-3);
  if (st != 0) return 0;
  if (kuk->blkA[tb]->branflg == 1) {
    line->edKnd = 1;
    line->edBlk = tb;
    return 0;
  }
  cb = tb, cp = pntno, cpos = tp;
  for (int dir = 2;; dir = 1) {
    int state = 0, nb = -1, np = -1, npos = 0;
    const int r = NSbndCrTTrcPn(ctx, cb, cp, cpos, dir, tolRec, &state, &nb, &np, &npos, tbl, kuk,
                                setX, setY, line);
    if (r < 0) return stepFail(r);
    if (r != 0) return 0;
    if (state == 1 || state == 2) {
      if (const int s2 = reg(np); s2 != 0) return BdgFail(s2);
      line->edKnd = state;
      line->edBlk = state == 1 ? nb : cb;
      return 0;
    }
    cb = nb, cp = np, cpos = npos;
  }
}

int NSbndCrTStrBk(void* page, NSbndfHekInf* tbl, NSbndfKukInf* kuk, int* blkno, int* pntno,
                  int* pos, int* strflg) {
  BDG_TRACE(BDG_ID_NSbndCrTStrBk, "NSbndCrTStrBk");
  for (int g = 0; g < kuk->num; ++g) {
    NSbndfKukaku* b = kuk->blkA[g];
    if (b->branflg == 1 || b->prcflg == 1) continue;
    bool crowded = false;
    for (int s = 0; s < 4; ++s) {
      crowded = crowded || (b->sideA[s].num >= 2 && Nbr(kuk, b, s) != nullptr);
    }
    if (crowded) {
      b->branflg = 1;
      continue;
    }
    struct End {
      int pnt, pos, branch;
    };
    End ends[3];
    int n = 0;
    auto consider = [&](int p, int ps) {
      NSbndfHekPnt* h = nullptr;
      if (NSbndCrTGetPt(tbl, p, &h) != 0) return -3;
      if (h->kouho != 0) return 0;
      int tb = -1, tp = 0;
      const int st = NSbndCrTChkBk(page, g, p, ps, &tb, &tp, tbl, kuk);
      if (st < 0) return -3;
      if ((st == 0 || st == 2) && n < 3) ends[n++] = {p, ps, st == 2 ? 1 : 0};
      return 0;
    };
    for (int s = 0; s < 4 && n < 3; ++s) {
      if (b->sideA[s].num != 1) continue;
      if (consider(b->sideA[s].pntA[0], s + 1) != 0) return BdgFail(-3);
    }
    for (int c = 0; c < 4 && n < 3; ++c) {
      if (b->cornerA[c] < 0) continue;
      if (consider(b->cornerA[c], c + 5) != 0) return BdgFail(-3);
    }
    if (n == 0) continue;
    if (n >= 3) {
      b->branflg = 1;
      continue;
    }
    const End* e = &ends[0];
    int flg = 0;
    if (n == 1) {
      flg = e->branch;
    } else if (ends[0].branch == 1) {
      flg = ends[1].branch == 1 ? 2 : 1;
    } else if (ends[1].branch == 1) {
      e = &ends[1];
      flg = 1;
    }
    *blkno = g;
    *pntno = e->pnt;
    *pos = e->pos;
    *strflg = flg;
    return 0;
  }
  return 1;
}

int NSbndCrTDLnPt(void* page, NSbndfHekInf* tbl, const NSscnfScnSet* setX,
                  const NSscnfScnSet* setY, NSbndfPntTrcDat** outP) {
  BDG_TRACE(BDG_ID_NSbndCrTDLnPt, "NSbndCrTDLnPt");
  *outP = nullptr;
  if (tbl == nullptr || tbl->pntnum <= 0) return BdgFail(-2);
  int n = 0;
  for (int p = 0; p < tbl->pntnum; ++p) {
    NSbndfHekPnt* h = nullptr;
    NSbndCrTGetPt(tbl, p, &h);
    n += h->trcflg == 0 ? 1 : 0;
  }
  if (n == 0) return 1;
  auto* out = Take<NSbndfPntTrcDat>(page, 1);
  if (out == nullptr) return BdgFail(-1);
  out->pntA = Take<std::int32_t>(page, n);
  out->hiA = Take<NSplbfPlyLPnt>(page, n);
  out->loA = Take<NSplbfPlyLPnt>(page, n);
  if (out->pntA == nullptr || out->hiA == nullptr || out->loA == nullptr) return BdgFail(-1);
  for (int p = 0; p < tbl->pntnum; ++p) {
    NSbndfHekPnt* h = nullptr;
    NSplbfPlyLPnt *p1 = nullptr, *p2 = nullptr;
    if (NSbndCrTGetPt(tbl, p, &h) != 0) return BdgFail(-3);
    if (h->trcflg != 0) continue;
    if (NSbndCrTScnPt(h->xyflg == 0 ? setX : setY, h->slno, h->spno, &p1, &p2) != 0) {
      return BdgFail(-4);
    }
    // The wall side first; on equal heights the pair's second point.
    const bool firstHigher = p1->tpntA[2] > p2->tpntA[2];
    out->pntA[out->num] = p;
    out->hiA[out->num] = firstHigher ? *p1 : *p2;
    out->loA[out->num] = firstHigher ? *p2 : *p1;
    ++out->num;
  }
  *outP = out;
  return 0;
}

void NSbndCrTFreLn(NSbndfTrcDat* trc) {
  BDG_TRACE(BDG_ID_NSbndCrTFreLn, "NSbndCrTFreLn");
  if (trc == nullptr) return;
  for (NSbndfTrcLin* l = trc->first; l != nullptr; l = l->next) {
    NSbndfTrcPly* ply = l->plySP;
    if (ply == nullptr) continue;
    if (ply->rgtA != nullptr) BmFreeArea(ply->rgtA);
    if (ply->lftA != nullptr) BmFreeArea(ply->lftA);
    BmFreeArea(ply);
    l->plySP = nullptr;
  }
}

int NSbndCrTTrcMn(const NSbndfCtx* ctx, const NSscnfScnSet* setX, const NSscnfScnSet* setY,
                  NSbndfHekInf* tbl, NSbndfKukInf* kuk, const NSplbTol* tolRec, double diameter,
                  NSbndfTrcDat** trcP, NSbndfPntTrcDat** pntTrcP) {
  BDG_TRACE(BDG_ID_NSbndCrTTrcMn, "NSbndCrTTrcMn");
  void* page = ctx->page;
  *trcP = nullptr;
  *pntTrcP = nullptr;
  auto* trc = Take<NSbndfTrcDat>(page, 1);
  if (trc == nullptr) return BdgFail(-1);
  *trcP = trc;
  for (;;) {
    int blk = -1, pnt = -1, pos = 0, strflg = 0;
    int st = NSbndCrTStrBk(page, tbl, kuk, &blk, &pnt, &pos, &strflg);
    if (st < 0) return BdgFail(-3);
    if (st == 1) break;
    NSbndfTrcLin* line = nullptr;
    int closed = 0;
    st = NSbndCrTTrcLn(ctx, blk, pnt, pos, strflg, tolRec, tbl, kuk, setX, setY, &line, &closed);
    if (st < 0) return BdgFail(st == -1 ? -1 : -4);
    // A start that could not be left is not offered again.
    kuk->blkA[blk]->prcflg = 1;
    if (st != 0 || line == nullptr) continue;
    if (line->num < 2) {
      // Too short for a line: its point stays free for the detail stage.
      for (int i = 0; i < line->num; ++i) {
        NSbndfHekPnt* h = nullptr;
        if (NSbndCrTGetPt(tbl, line->pntA[i], &h) == 0) h->trcflg = 0;
      }
      continue;
    }
    line->prev = trc->last;
    if (trc->last != nullptr) trc->last->next = line;
    if (trc->first == nullptr) trc->first = line;
    trc->last = line;
    ++trc->num;
    st = NSbndCrTBndLn(ctx, setX, setY, tbl, tolRec, diameter, closed, line);
    if (st < 0) return BdgFail(st == -1 ? -1 : -5);
    if (st == 1) {
      NSbndfHekPnt* h = nullptr;
      if (NSbndCrTGetPt(tbl, line->pntA[0], &h) == 0) h->trcflg = -1;
      if (NSbndCrTGetPt(tbl, line->pntA[line->num - 1], &h) == 0) h->trcflg = -1;
    }
  }
  if (bdg_trc.snapping()) {
    BdgSnpLin("トレース線分");
    for (const NSbndfTrcLin* l = trc->first; l != nullptr; l = l->next) {
      BdgSnpLinF("num=%d st=%d/%d ed=%d/%d", l->num, l->stKnd, l->stBlk, l->edKnd, l->edBlk);
      for (int i = 0; i < l->num; ++i) BdgSnpLinF("  %d", l->pntA[i]);
    }
  }
  const int st = NSbndCrTDLnPt(page, tbl, setX, setY, pntTrcP);
  if (bdg_trc.snapping() && *pntTrcP != nullptr) {
    BdgSnpLin("未トレース凹点");
    for (int i = 0; i < (*pntTrcP)->num; ++i) BdgSnpLinF("  %d", (*pntTrcP)->pntA[i]);
  }
  if (st == -1) return BdgFail(-1);
  if (st < 0) return BdgFail(-7);
  return st;
}
