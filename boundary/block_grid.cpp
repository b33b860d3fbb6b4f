// Block grid of the boundary trace and the registration of the concave
// points: every scan line runs along a grid line, so every concave point
// lies on the sides or corners of the blocks around it. Single points near a
// block vertex are moved onto it; blocks that repeat a neighbour are
// dropped. Everything lives in the trace's work page.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/nsbnd.h"
#include "boundary/trace_internal.h"
#include "entity/nsatr.h"
#include "kernel/base/zgrid.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

using bndtrc::Take;
using bndtrc::kBottom;
using bndtrc::kLeft;
using bndtrc::kLL;
using bndtrc::kLR;
using bndtrc::kRight;
using bndtrc::kTop;
using bndtrc::kUL;
using bndtrc::kUR;

bool InGrid(const NSbndKukakuDef* g, int x, int y) {
  return x >= 0 && y >= 0 && x < g->xblknum && y < g->yblknum;
}

// The corner of block (bx, by) at grid node (vx, vy); -1 when it has none.
int CornerAt(int bx, int by, int vx, int vy) {
  if (vx == bx && vy == by) return kLL;
  if (vx == bx + 1 && vy == by) return kLR;
  if (vx == bx && vy == by + 1) return kUL;
  if (vx == bx + 1 && vy == by + 1) return kUR;
  return -1;
}

// Appends a point to a side list (one slot longer, the old array freed).
int Append(void* page, NSbndfKukSide* side, int pntno) {
  auto* a = Take<std::int32_t>(page, side->num + 1);
  if (a == nullptr) return -1;
  if (side->num > 0) std::memcpy(a, side->pntA, sizeof(std::int32_t) * static_cast<size_t>(side->num));
  a[side->num] = pntno;
  if (side->pntA != nullptr) BmFreeVseg(side->pntA);
  side->pntA = a;
  ++side->num;
  return 0;
}

void Empty(NSbndfKukSide* side) {
  side->num = 0;
  if (side->pntA != nullptr) side->pntA[0] = -1;
}

// The block holding c along one axis and where c lies on its edge: 0
// inside, 1 at its lower end, 2 at its upper end.
void AlongLine(double c, double m, double M, double p, int N, int* blk, int* pos2) {
  const int j = zqIdxIn((c - m) / p, 0, N);
  if (j == N) {
    *blk = N - 1;
    *pos2 = std::fabs(M - c) < 1e-14 ? 2 : std::fabs(c - (M - p)) < 1e-14 ? 1 : 0;
    return;
  }
  *blk = j;
  *pos2 = std::fabs(m + (j + 1) * p - c) < 1e-14 ? 2 : std::fabs(c - (m + j * p)) < 1e-14 ? 1 : 0;
}

}  // namespace

int NSbndCrTIntBk(void* page, const NSscnfCtPnSet* set, NSbndKukakuDef** gridP) {
  BDG_TRACE(BDG_ID_NSbndCrTIntBk, "NSbndCrTIntBk");
  *gridP = Take<NSbndKukakuDef>(page, 1);
  if (*gridP == nullptr) return BdgFail(-1);
  NSbndKukakuDef* g = *gridP;
  const double p = set->pitch;
  // numCtPlA[1] planes x = const are the positions along x.
  g->xblknum = set->numCtPlA[1] + 3;
  g->yblknum = set->numCtPlA[0] + 3;
  g->pitch = p;
  g->min[0] = set->basPosA[0] - 2.0 * p;
  g->min[1] = set->basPosA[1] - 2.0 * p;
  g->max[0] = g->min[0] + g->xblknum * p;
  g->max[1] = g->min[1] + g->yblknum * p;
  return 0;
}

int NSbndCrTAddPt(void* page, int xyflg, int slno, int spno, int branflg, int trcflg, int kouho,
                  int bndflg, int* pntno, NSbndfHekInf* tbl) {
  BDG_TRACE(BDG_ID_NSbndCrTAddPt, "NSbndCrTAddPt");
  *pntno = -1;
  if (tbl->datnum * NSBND_HEK_CHUNK == tbl->pntnum) {
    if (tbl->datnum == tbl->alcpnt) {
      auto* a = Take<NSbndfHekPnt*>(page, tbl->alcpnt + 10);
      if (a == nullptr) return BdgFail(-1);
      if (tbl->alcpnt > 0) {
        std::memcpy(a, tbl->chunkA, sizeof(NSbndfHekPnt*) * static_cast<size_t>(tbl->alcpnt));
      }
      tbl->chunkA = a;
      tbl->alcpnt += 10;
    }
    // Records are written whole as they are added and read only below the
    // count: the chunk is not cleared.
    auto* chunk = static_cast<NSbndfHekPnt*>(
        BmAllocVsgAry(page, NSBND_HEK_CHUNK, static_cast<std::int64_t>(sizeof(NSbndfHekPnt))));
    if (chunk == nullptr) return BdgFail(-1);
    tbl->chunkA[tbl->datnum++] = chunk;
  }
  NSbndfHekPnt& r = tbl->chunkA[tbl->pntnum / NSBND_HEK_CHUNK][tbl->pntnum % NSBND_HEK_CHUNK];
  r = {xyflg, slno, spno, branflg, trcflg, kouho, bndflg};
  *pntno = tbl->pntnum++;
  return 0;
}

int NSbndCrTGetPt(const NSbndfHekInf* tbl, int pntno, NSbndfHekPnt** recP) {
  if (pntno < 0 || pntno >= tbl->pntnum) return -2;
  *recP = &tbl->chunkA[pntno / NSBND_HEK_CHUNK][pntno % NSBND_HEK_CHUNK];
  return 0;
}

int NSbndCrTScnPt(const NSscnfScnSet* set, int linno, int pntno, NSplbfPlyLPnt** firstP,
                  NSplbfPlyLPnt** secondP) {
  if (set == nullptr || linno < 0 || linno >= set->numScnLin || pntno < 0) return -2;
  const NSscnfScnLin& lin = set->scnLinA[linno];
  // The points of the line's polylines counted in order; the second point
  // is the next one of the line (the point itself at the line's very end,
  // where an unpaired concave point has none).
  NSplbfPlyLPnt* first = nullptr;
  int base = 0;
  for (int k = 0; k < lin.numPly; ++k) {
    const NSscnfScnPlyL& ply = lin.plyA[k];
    if (ply.PNTP == nullptr) return -2;
    if (first != nullptr && ply.NPNT > 0) {
      *firstP = first;
      *secondP = &ply.PNTP[0];
      return 0;
    }
    if (first == nullptr && pntno < base + ply.NPNT) {
      const int i = pntno - base;
      first = &ply.PNTP[i];
      if (i + 1 < ply.NPNT) {
        *firstP = first;
        *secondP = &ply.PNTP[i + 1];
        return 0;
      }
    }
    base += ply.NPNT;
  }
  if (first == nullptr) return -2;
  *firstP = *secondP = first;
  return 0;
}

int NSbndCrTInqBk(void* page, const NSbndKukakuDef* grid, int xbno, int ybno, int addflg,
                  NSbndfKukaku** blockP, NSbndfKukRow* rows) {
  *blockP = nullptr;
  if (!InGrid(grid, xbno, ybno)) return 10;
  NSbndfKukRow& row = rows[ybno];
  NSbndfKukaku* at = row.first;
  while (at != nullptr && at->xno < xbno) at = at->next;
  if (at != nullptr && at->xno == xbno) {
    *blockP = at;
    return 0;
  }
  if (addflg == 0) return 1;
  auto* b = Take<NSbndfKukaku>(page, 1);
  if (b == nullptr) return -1;
  b->xno = xbno;
  b->yno = ybno;
  for (std::int32_t& n : b->nbrA) n = -1;
  for (NSbndfKukSide& s : b->sideA) {
    s.pntA = Take<std::int32_t>(page, 1);
    if (s.pntA == nullptr) return -1;
    s.pntA[0] = -1;
  }
  for (std::int32_t& c : b->cornerA) c = -1;
  // Link before the first block of larger x number, or at the end.
  if (at == nullptr) {
    b->prev = row.last;
    if (row.last != nullptr) row.last->next = b;
    row.last = b;
    if (row.first == nullptr) row.first = b;
  } else {
    b->next = at;
    b->prev = at->prev;
    if (at->prev != nullptr) at->prev->next = b;
    at->prev = b;
    if (row.first == at) row.first = b;
  }
  ++row.num;
  *blockP = b;
  return 2;
}

int NSbndCrTSetBk(void* page, const NSbndKukakuDef* grid, int xbno, int ybno, int xyflg,
                  int pos1flg, int pos2flg, int pntno, NSbndfKukRow* rows) {
  BDG_TRACE(BDG_ID_NSbndCrTSetBk, "NSbndCrTSetBk");
  // The grid line (in grid-line numbers) and, at a node, the node.
  const bool horiz = xyflg == 0;
  const int line = (horiz ? ybno : xbno) + (pos1flg == 1 ? 0 : 1);
  const int along = (horiz ? xbno : ybno) + (pos2flg == 2 ? 1 : 0);
  const int vx = horiz ? along : line, vy = horiz ? line : along;
  struct At {
    int x, y;
  };
  At blocks[4];
  int nb = 0;
  blocks[nb++] = {xbno, ybno};
  const int other = pos1flg == 1 ? -1 : 1;
  At far = horiz ? At{xbno, ybno + other} : At{xbno + other, ybno};
  blocks[nb++] = far;
  if (pos2flg == 1 || pos2flg == 2) {
    const int step = pos2flg == 1 ? -1 : 1;
    blocks[nb++] = horiz ? At{far.x + step, far.y} : At{far.x, far.y + step};
    blocks[nb++] = horiz ? At{xbno + step, ybno} : At{xbno, ybno + step};
  }
  for (int k = 0; k < nb; ++k) {
    NSbndfKukaku* b = nullptr;
    const int st = NSbndCrTInqBk(page, grid, blocks[k].x, blocks[k].y, 1, &b, rows);
    if (st == 10) {
      if (k == 0) return BdgFail(-2);
      continue;
    }
    if (st < 0) return BdgFail(-1);
    if (pos2flg == 0) {
      int side;
      if (horiz) {
        side = b->yno == line ? kBottom : kTop;
      } else {
        side = b->xno == line ? kLeft : kRight;
      }
      if (Append(page, &b->sideA[side], pntno) != 0) return BdgFail(-1);
    } else {
      const int c = CornerAt(b->xno, b->yno, vx, vy);
      if (c < 0) continue;
      if (b->cornerA[c] != -1) return 1;
      b->cornerA[c] = pntno;
    }
    ++b->numPnt;
  }
  return 0;
}

int NSbndCrTRndBp(void* page, const NSbndKukakuDef* grid, const NSscnfScnSet* setX,
                  const NSscnfScnSet* setY, NSbndfHekInf* tbl, int yblknum, NSbndfKukRow* rows) {
  BDG_TRACE(BDG_ID_NSbndCrTRndBp, "NSbndCrTRndBp");
  const double p = grid->pitch;
  for (int y = 0; y < yblknum; ++y) {
    for (NSbndfKukaku* b = rows[y].first; b != nullptr; b = b->next) {
      if (b->prcflg != 0 || b->numPnt >= 2) continue;
      if (b->numPnt == 0) {
        b->prcflg = 1;
        continue;
      }
      int side = -1;
      for (int s = 0; s < 4 && side < 0; ++s) {
        if (b->sideA[s].num > 0) side = s;
      }
      if (side < 0) continue;
      const int pntno = b->sideA[side].pntA[0];
      NSbndfHekPnt* h = nullptr;
      NSplbfPlyLPnt *c0 = nullptr, *c1 = nullptr;
      if (bndtrc::PairOf(tbl, setX, setY, pntno, &h, &c0, &c1) != 0) return BdgFail(-3);
      // The side's start and end vertex, in grid-node numbers.
      const int x0 = b->xno, y0 = b->yno;
      int sv[2], ev[2];
      switch (side) {
        case kLeft:
          sv[0] = x0, sv[1] = y0, ev[0] = x0, ev[1] = y0 + 1;
          break;
        case kRight:
          sv[0] = x0 + 1, sv[1] = y0, ev[0] = x0 + 1, ev[1] = y0 + 1;
          break;
        case kBottom:
          sv[0] = x0, sv[1] = y0, ev[0] = x0 + 1, ev[1] = y0;
          break;
        default:
          sv[0] = x0, sv[1] = y0 + 1, ev[0] = x0 + 1, ev[1] = y0 + 1;
          break;
      }
      auto dist = [&](const int* v) {
        return std::hypot(c0->cpntA[0] - (grid->min[0] + v[0] * p),
                          c0->cpntA[1] - (grid->min[1] + v[1] * p));
      };
      const int* to = nullptr;
      if (dist(ev) < 0.05) {
        to = ev;
      } else if (dist(sv) < 0.05) {
        to = sv;
      }
      if (to == nullptr) continue;
      // This block and its neighbour across the side give up the side
      // point for the corner; the two others at the vertex gain it.
      const int nx = side == kLeft ? x0 - 1 : side == kRight ? x0 + 1 : x0;
      const int ny = side == kBottom ? y0 - 1 : side == kTop ? y0 + 1 : y0;
      Empty(&b->sideA[side]);
      b->cornerA[CornerAt(x0, y0, to[0], to[1])] = pntno;
      NSbndfKukaku* nbr = nullptr;
      if (NSbndCrTInqBk(page, grid, nx, ny, 0, &nbr, rows) == 0) {
        Empty(&nbr->sideA[bndtrc::kOppSide[side]]);
        nbr->cornerA[CornerAt(nx, ny, to[0], to[1])] = pntno;
      }
      for (int dx = -1; dx <= 0; ++dx) {
        for (int dy = -1; dy <= 0; ++dy) {
          const int bx = to[0] + dx, by = to[1] + dy;
          if ((bx == x0 && by == y0) || (bx == nx && by == ny)) continue;
          NSbndfKukaku* o = nullptr;
          if (NSbndCrTInqBk(page, grid, bx, by, 0, &o, rows) != 0) continue;
          o->cornerA[CornerAt(bx, by, to[0], to[1])] = pntno;
          ++o->numPnt;
        }
      }
    }
  }
  return 0;
}

int NSbndCrTJdgBk(void* page, const NSbndKukakuDef* grid, int yblknum, NSbndfKukRow* rows) {
  BDG_TRACE(BDG_ID_NSbndCrTJdgBk, "NSbndCrTJdgBk");
  static const int kSideCorners[4][2] = {{kLL, kUL}, {kLR, kUR}, {kLL, kLR}, {kUL, kUR}};
  for (int y = 0; y < yblknum; ++y) {
    for (NSbndfKukaku* b = rows[y].first; b != nullptr; b = b->next) {
      if (b->prcflg != 0) continue;
      if (b->numPnt <= 1) {
        b->prcflg = 1;
        continue;
      }
      int side = -1;
      for (int s = 0; s < 4 && side < 0; ++s) {
        int n = b->sideA[s].num;
        for (int c : kSideCorners[s]) n += b->cornerA[c] != -1 ? 1 : 0;
        if (n == b->numPnt) side = s;
      }
      if (side < 0) continue;
      const int nx = side == kLeft ? b->xno - 1 : side == kRight ? b->xno + 1 : b->xno;
      const int ny = side == kBottom ? b->yno - 1 : side == kTop ? b->yno + 1 : b->yno;
      NSbndfKukaku* nbr = nullptr;
      if (NSbndCrTInqBk(page, grid, nx, ny, 0, &nbr, rows) != 0 || nbr->prcflg != 0) continue;
      if (nbr->numPnt == b->numPnt) {
        nbr->prcflg = 1;
      } else {
        b->prcflg = 1;
      }
    }
  }
  return 0;
}

int NSbndCrTBHdr1(void* page, const NSbndKukakuDef* grid, const NSscnfScnSet* setX,
                  const NSscnfScnSet* setY, NSbndfHekInf** tblP, NSbndfKukRow** rowsP) {
  BDG_TRACE(BDG_ID_NSbndCrTBHdr1, "NSbndCrTBHdr1");
  *rowsP = Take<NSbndfKukRow>(page, grid->yblknum);
  *tblP = Take<NSbndfHekInf>(page, 1);
  if (*rowsP == nullptr || *tblP == nullptr) return BdgFail(-1);
  NSbndfHekInf* tbl = *tblP;
  const double p = grid->pitch;
  for (int dir = 0; dir < 2; ++dir) {
    const NSscnfScnSet* set = dir == 0 ? setX : setY;
    if (set == nullptr) continue;
    for (int F = 0; F < set->numScnLin; ++F) {
      const NSscnfScnLin& lin = set->scnLinA[F];
      int spno = 0;
      for (int k = 0; k < lin.numPly; ++k) {
        const NSscnfScnPlyL& ply = lin.plyA[k];
        bool open = false;
        for (int i = 0; i < ply.NPNT; ++i, ++spno) {
          const NSplbfPlyLPnt& q = ply.PNTP[i];
          if (q.ccvflg < 1 || q.ccvflg > 3) continue;
          if (open) {
            open = false;
            continue;
          }
          open = true;
          int pntno = -1;
          if (NSbndCrTAddPt(page, dir, F, spno, 0, 0, q.ccvflg == 2 ? 1 : 0, 0, &pntno, tbl) != 0) {
            return BdgFail(-1);
          }
          const int ax = dir == 0 ? 0 : 1;
          const int N = dir == 0 ? grid->xblknum : grid->yblknum;
          int blk = 0, pos2 = 0;
          AlongLine(q.cpntA[ax], grid->min[ax], grid->max[ax], p, N, &blk, &pos2);
          const bool last = F == set->numScnLin - 1;
          const int across = last ? F + 1 : F + 2;
          const int pos1 = last ? 2 : 1;
          const int st = dir == 0 ? NSbndCrTSetBk(page, grid, blk, across, 0, pos1, pos2, pntno, *rowsP)
                                  : NSbndCrTSetBk(page, grid, across, blk, 1, pos1, pos2, pntno, *rowsP);
          if (st == -1) return BdgFail(-1);
          if (st == -2) return BdgFail(-3);
          if (st == 1) {
            NSbndfHekPnt* h = nullptr;
            NSbndCrTGetPt(tbl, pntno, &h);
            h->trcflg = 1;
          }
        }
      }
    }
  }
  if (tbl->pntnum < 2) return 1;
  if (NSbndCrTRndBp(page, grid, setX, setY, tbl, grid->yblknum, *rowsP) != 0) return BdgFail(-4);
  NSbndCrTJdgBk(page, grid, grid->yblknum, *rowsP);
  return 0;
}

namespace bndtrc {

int PairOf(const NSbndfHekInf* tbl, const NSscnfScnSet* setX, const NSscnfScnSet* setY,
           int pntno, NSbndfHekPnt** recP, NSplbfPlyLPnt** p1, NSplbfPlyLPnt** p2) {
  if (NSbndCrTGetPt(tbl, pntno, recP) != 0) return -1;
  const NSbndfHekPnt* h = *recP;
  if (NSbndCrTScnPt(h->xyflg == 0 ? setX : setY, h->slno, h->spno, p1, p2) != 0) return -2;
  return 0;
}

const double* CentreOf(const NSbndfHekInf* tbl, const NSscnfScnSet* setX, const NSscnfScnSet* setY,
                       int pntno) {
  NSbndfHekPnt* h = nullptr;
  NSplbfPlyLPnt *p1 = nullptr, *p2 = nullptr;
  if (pntno < 0 || PairOf(tbl, setX, setY, pntno, &h, &p1, &p2) != 0) return nullptr;
  return p1->cpntA;
}

double ToolDiameter() {
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (cal == nullptr || cal->toolSetSP == nullptr || cal->toolSetSP->toolSP == nullptr) return 0.0;
  return cal->toolSetSP->toolSP->diamet;
}

bool TakeOut(NSbndfKukSide* side, int pntno) {
  for (int i = 0; i < side->num; ++i) {
    if (side->pntA[i] != pntno) continue;
    for (int j = i + 1; j < side->num; ++j) side->pntA[j - 1] = side->pntA[j];
    --side->num;
    if (side->num == 0) side->pntA[0] = -1;
    return true;
  }
  return false;
}

}  // namespace bndtrc
