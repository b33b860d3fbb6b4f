// Block table of the boundary trace: the surviving blocks numbered row by
// row with their eight neighbours, candidate points that lead nowhere
// removed, branch blocks and branch points marked, and pairs of
// neighbouring three-point blocks resolved into through-blocks.
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/nsbnd.h"
#include "boundary/trace_internal.h"
#include "kernel/base/zgeom.h"
#include "scan/nsscn.h"

using namespace bndtrc;

namespace {


// Which of two shared points leaves: the one whose summed distance to the
// tool centres of the two third points a and b is larger (the second on a
// tie). -1 when a centre cannot be looked up.
int Leaving(const NSbndfHekInf* tbl, const NSscnfScnSet* setX, const NSscnfScnSet* setY,
            int p0, int p1, int a, int b) {
  const double* A = CentreOf(tbl, setX, setY, a);
  const double* B = CentreOf(tbl, setX, setY, b);
  const double* C0 = CentreOf(tbl, setX, setY, p0);
  const double* C1 = CentreOf(tbl, setX, setY, p1);
  if (A == nullptr || B == nullptr || C0 == nullptr || C1 == nullptr) return -1;
  const double d0 = zqDist3(A, C0) + zqDist3(B, C0);
  const double d1 = zqDist3(A, C1) + zqDist3(B, C1);
  return d0 <= d1 ? p1 : p0;
}

// The point that leaves gets trcflg 1, the one that stays branflg 0; both
// blocks lose a point and stop being branch blocks.
void Settle(NSbndfHekInf* tbl, NSbndfKukaku* b, NSbndfKukaku* n, int leave, int stay) {
  NSbndfHekPnt* h = nullptr;
  if (NSbndCrTGetPt(tbl, leave, &h) == 0) h->trcflg = 1;
  if (NSbndCrTGetPt(tbl, stay, &h) == 0) h->branflg = 0;
  --b->numPnt;
  --n->numPnt;
  b->branflg = 0;
  n->branflg = 0;
}

}  // namespace

int NSbndCrTBHdr2(void* page, const NSbndKukakuDef* grid, NSbndfKukRow* rows,
                  NSbndfKukLin** linesP) {
  BDG_TRACE(BDG_ID_NSbndCrTBHdr2, "NSbndCrTBHdr2");
  auto* lines = Take<NSbndfKukLin>(page, grid->yblknum);
  if (lines == nullptr) return BdgFail(-1);
  int cum = 0;
  for (int y = 0; y < grid->yblknum; ++y) {
    NSbndfKukLin& l = lines[y];
    l.cum = cum;
    if (rows[y].num > 0) {
      l.blkA = Take<NSbndfKukaku*>(page, rows[y].num);
      if (l.blkA == nullptr) return BdgFail(-1);
      for (NSbndfKukaku* b = rows[y].first; b != nullptr; b = b->next) {
        if (b->prcflg == 0) l.blkA[l.num++] = b;
      }
    }
    cum += l.num;
  }
  *linesP = lines;
  return 0;
}

int NSbndCrTCmpBk(void* page, const NSbndKukakuDef* grid, NSbndfKukLin* lines) {
  BDG_TRACE(BDG_ID_NSbndCrTCmpBk, "NSbndCrTCmpBk");
  (void)page;
  for (int j = 0; j < grid->yblknum; ++j) {
    const NSbndfKukLin& row = lines[j];
    for (int i = 0; i < row.num; ++i) {
      NSbndfKukaku* s = row.blkA[i];
      const int c = row.cum + i;
      if (i + 1 < row.num && row.blkA[i + 1]->xno == s->xno + 1) {
        s->nbrA[kRight] = c + 1;
        row.blkA[i + 1]->nbrA[kLeft] = c;
      }
      if (j + 1 >= grid->yblknum) continue;
      const NSbndfKukLin& up = lines[j + 1];
      for (int k = 0; k < up.num && up.blkA[k]->xno <= s->xno + 1; ++k) {
        NSbndfKukaku* t = up.blkA[k];
        const int g = up.cum + k;
        if (t->xno == s->xno - 1) {
          s->nbrA[DiagOf(kUL)] = g;
          t->nbrA[DiagOf(kLR)] = c;
        } else if (t->xno == s->xno) {
          s->nbrA[kTop] = g;
          t->nbrA[kBottom] = c;
        } else if (t->xno == s->xno + 1) {
          s->nbrA[DiagOf(kUR)] = g;
          t->nbrA[DiagOf(kLL)] = c;
        }
      }
    }
  }
  return 0;
}

int NSbndCrTChkBk(void* page, int blkno, int pntno, int pos, int* tblkno, int* tpos,
                  NSbndfHekInf* tbl, NSbndfKukInf* kuk) {
  BDG_TRACE(BDG_ID_NSbndCrTChkBk, "NSbndCrTChkBk");
  (void)page;
  NSbndfHekPnt* h = nullptr;
  NSbndfKukaku* b = BlockAt(kuk, blkno);
  if (b == nullptr || pos < 1 || pos > 8 || NSbndCrTGetPt(tbl, pntno, &h) != 0) {
    return BdgFail(-2);
  }
  *tblkno = -1;
  *tpos = 0;
  if (h->branflg == 1) return 2;
  // Candidates in order: the neighbours across the sides that hold the
  // point, then for a corner the diagonal one; the point's position there.
  struct Try {
    int slot, pos;
  };
  Try tries[3];
  int nt = 0;
  if (pos <= 4) {
    tries[nt++] = {pos - 1, bndtrc::kOppSide[pos - 1] + 1};
  } else {
    const int c = pos - 5;
    const int first = XSideOf(c), second = YSideOf(c);
    tries[nt++] = {first, CornerInNbr(c, first) + 5};
    tries[nt++] = {second, CornerInNbr(c, second) + 5};
    tries[nt++] = {DiagOf(c), CornerInNbr(c, DiagOf(c)) + 5};
  }
  for (int k = 0; k < nt; ++k) {
    const NSbndfKukaku* n = Nbr(kuk, b, tries[k].slot);
    if (n == nullptr || n->prcflg == 1) continue;
    *tblkno = b->nbrA[tries[k].slot];
    *tpos = tries[k].pos;
    return 0;
  }
  return 1;
}

int NSbndCrTDelP2(NSbndfKukaku* block, int n, const NSbndfKukCnd* cndA, int mode,
                  NSbndfHekInf* tbl, NSbndfKukInf* kuk) {
  BDG_TRACE(BDG_ID_NSbndCrTDelP2, "NSbndCrTDelP2");
  (void)mode;
  for (int i = 0; i < n; ++i) {
    if (cndA[i].sts != -1) continue;
    const int p = cndA[i].pntno, pos = cndA[i].pos;
    if (pos >= 1 && pos <= 4) {
      const int s = pos - 1;
      if (TakeOut(&block->sideA[s], p)) --block->numPnt;
      if (NSbndfKukaku* nb = Nbr(kuk, block, s); nb != nullptr && TakeOut(&nb->sideA[kOppSide[s]], p)) {
        --nb->numPnt;
      }
    } else if (pos >= 5 && pos <= 8) {
      const int c = pos - 5;
      if (block->cornerA[c] == p) {
        block->cornerA[c] = -1;
        --block->numPnt;
      }
      for (int slot : {XSideOf(c), YSideOf(c), DiagOf(c)}) {
        NSbndfKukaku* nb = Nbr(kuk, block, slot);
        if (nb == nullptr) continue;
        int& at = nb->cornerA[CornerInNbr(c, slot)];
        if (at != p) continue;
        at = -1;
        --nb->numPnt;
      }
    }
    NSbndfHekPnt* h = nullptr;
    if (NSbndCrTGetPt(tbl, p, &h) != 0) return BdgFail(-2);
    h->trcflg = 1;
  }
  return 0;
}

int NSbndCrTDelPt(void* page, const NSbndKukakuDef* grid, NSbndfHekInf* tbl, NSbndfKukInf* kuk) {
  BDG_TRACE(BDG_ID_NSbndCrTDelPt, "NSbndCrTDelPt");
  (void)grid;
  const bool snap = bdg_trc.snapping();
  for (int g = 0; g < kuk->num; ++g) {
    NSbndfKukaku* b = kuk->blkA[g];
    if (b->branflg == 1 || b->prcflg == 1 || b->numPnt <= 2) continue;
    NSbndfKukCnd cnd[NSBND_KOUHO_MAX];
    int ncnd = 0, orgnum = 0;
    auto look = [&](int p, int pos) {
      NSbndfHekPnt* h = nullptr;
      if (NSbndCrTGetPt(tbl, p, &h) != 0) return -3;
      int tb = -1, tp = 0;
      const int st = NSbndCrTChkBk(page, g, p, pos, &tb, &tp, tbl, kuk);
      if (st < 0) return -4;
      if (h->kouho != 1) {
        ++orgnum;
        return 0;
      }
      if (ncnd == NSBND_KOUHO_MAX) {
        std::printf("\n### NSbndCrTDelPt ERROR(-5): Candidate List Full\n");
        return -5;
      }
      cnd[ncnd++] = {p, pos, st == 1 ? -1 : 1};
      return 0;
    };
    for (int s = 0; s < 4; ++s) {
      for (int i = 0; i < b->sideA[s].num; ++i) {
        if (const int st = look(b->sideA[s].pntA[i], s + 1); st != 0) return BdgFail(st);
      }
    }
    for (int c = 0; c < 4; ++c) {
      if (b->cornerA[c] < 0) continue;
      if (const int st = look(b->cornerA[c], c + 5); st != 0) return BdgFail(st);
    }
    if (snap) {
      BdgSnpLinF("BLK-NO(x) : %d BLK-NO(y) : %d", b->xno, b->yno);
      BdgSnpLinF("pntnum : %d orgnum : %d kounum : %d", b->numPnt, orgnum, ncnd);
      for (int i = 0; i < ncnd; ++i) {
        BdgSnpLinF("      No : %d pos : %d stat : %d", cnd[i].pntno, cnd[i].pos, cnd[i].sts);
      }
    }
    if (ncnd > 0 && NSbndCrTDelP2(b, ncnd, cnd, 2, tbl, kuk) != 0) return BdgFail(-5);
  }
  for (int g = 0; g < kuk->num; ++g) {
    NSbndfKukaku* b = kuk->blkA[g];
    if (b->branflg != 1 && b->prcflg != 1 && b->numPnt < 2) b->prcflg = 1;
  }
  return 0;
}

int NSbndCrTBHdr3(void* page, const NSbndKukakuDef* grid, NSbndfKukLin* lines,
                  const NSscnfScnSet* setX, const NSscnfScnSet* setY, NSbndfHekInf* tbl,
                  NSbndfKukInf** kukP) {
  BDG_TRACE(BDG_ID_NSbndCrTBHdr3, "NSbndCrTBHdr3");
  auto* kuk = Take<NSbndfKukInf>(page, 1);
  if (kuk == nullptr) return BdgFail(-1);
  const NSbndfKukLin& top = lines[grid->yblknum - 1];
  kuk->num = top.cum + top.num;
  if (kuk->num == 0) return 1;
  kuk->blkA = Take<NSbndfKukaku*>(page, kuk->num);
  if (kuk->blkA == nullptr) return BdgFail(-1);
  for (int y = 0; y < grid->yblknum; ++y) {
    for (int i = 0; i < lines[y].num; ++i) kuk->blkA[lines[y].cum + i] = lines[y].blkA[i];
  }
  if (NSbndCrTDelPt(page, grid, tbl, kuk) != 0) return BdgFail(-3);
  const double halfDia = 0.5 * ToolDiameter();
  for (int g = 0; g < kuk->num; ++g) {
    NSbndfKukaku* b = kuk->blkA[g];
    int inner[NSBND_END_MAX], outer[NSBND_END_MAX];
    int nin = 0, nout = 0;
    auto put = [&](int* list, int* n, int p) {
      if (*n == NSBND_END_MAX) {
        std::printf("\n### NSbndCrTBHdr3 ERROR(-1): End List Full\n");
        return false;
      }
      list[(*n)++] = p;
      return true;
    };
    for (int s = 0; s < 4; ++s) {
      const bool across = Nbr(kuk, b, s) != nullptr;
      for (int i = 0; i < b->sideA[s].num; ++i) {
        if (!put(across ? inner : outer, across ? &nin : &nout, b->sideA[s].pntA[i])) {
          return BdgFail(-1);
        }
      }
    }
    for (int c = 0; c < 4; ++c) {
      const int p = b->cornerA[c];
      if (p < 0) continue;
      int others = 0;
      for (int slot : {XSideOf(c), YSideOf(c), DiagOf(c)}) others += Nbr(kuk, b, slot) != nullptr ? 1 : 0;
      if (!put(others > 0 ? inner : outer, others > 0 ? &nin : &nout, p)) return BdgFail(-1);
      NSbndfHekPnt* h = nullptr;
      if (others >= 2 && NSbndCrTGetPt(tbl, p, &h) == 0) h->branflg = 1;
    }
    int ends = nin;
    // A boundary end higher than the through-line by more than the tool
    // radius starts a line of its own.
    if (ends == 2 && nout > 0) {
      bool any = false;
      double zmax = 0.0;
      for (int i = 0; i < nin; ++i) {
        const double* c = CentreOf(tbl, setX, setY, inner[i]);
        if (c == nullptr) continue;
        if (!any || c[2] > zmax) zmax = c[2];
        any = true;
      }
      if (any) {
        const double zref = zmax + halfDia;
        for (int i = 0; i < nout; ++i) {
          const double* c = CentreOf(tbl, setX, setY, outer[i]);
          if (c != nullptr && c[2] > zref) {
            ++ends;
            break;
          }
        }
      }
    }
    if (ends > 2) b->branflg = 1;
  }
  *kukP = kuk;
  return 0;
}

int NSbndCrTAjsBk(const NSscnfScnSet* setX, const NSscnfScnSet* setY, NSbndfHekInf* tbl,
                  NSbndfKukInf* kuk) {
  BDG_TRACE(BDG_ID_NSbndCrTAjsBk, "NSbndCrTAjsBk");
  // The third point: the first side holding exactly one point, else the
  // first set corner; -1 none.
  auto third = [](const NSbndfKukaku* b) {
    for (int s = 0; s < 4; ++s) {
      if (b->sideA[s].num == 1) return b->sideA[s].pntA[0];
    }
    for (int c = 0; c < 4; ++c) {
      if (b->cornerA[c] >= 0) return b->cornerA[c];
    }
    return -1;
  };
  for (int g = 0; g < kuk->num; ++g) {
    NSbndfKukaku* b = kuk->blkA[g];
    if (b->numPnt != 3) continue;
    int side = -1;
    for (int s = 0; s < 4 && side < 0; ++s) {
      if (b->sideA[s].num == 2 && Nbr(kuk, b, s) != nullptr) side = s;
    }
    if (side < 0) continue;
    NSbndfKukaku* n = Nbr(kuk, b, side);
    if (n->numPnt != 3) continue;
    NSbndfKukSide& mine = b->sideA[side];
    const int p0 = mine.pntA[0], p1 = mine.pntA[1];
    if (p0 < 0 || p1 < 0) continue;
    const int a = third(b), c = third(n);
    if (a < 0 || c < 0) continue;
    const int leave = Leaving(tbl, setX, setY, p0, p1, a, c);
    if (leave < 0) continue;
    const int stay = leave == p0 ? p1 : p0;
    TakeOut(&mine, leave);
    TakeOut(&n->sideA[kOppSide[side]], leave);
    Settle(tbl, b, n, leave, stay);
  }
  return 0;
}

namespace {

// A place in a block: a side list (its first point) or a corner slot.
struct Place {
  bool corner;
  int at;
};
constexpr Place L{false, kLeft}, R{false, kRight}, B{false, kBottom}, T{false, kTop};
constexpr Place CLL{true, kLL}, CLR{true, kLR}, CUL{true, kUL}, CUR{true, kUR};

int PointAt(const NSbndfKukaku* b, Place p) {
  if (p.corner) return b->cornerA[p.at];
  return b->sideA[p.at].num > 0 ? b->sideA[p.at].pntA[0] : -1;
}

// Third points searched, by shared side, in this block and in the
// neighbour.
constexpr Place kThirdMine[4][5] = {{T, CUR, R, CLR, B}, {T, CUL, L, CLL, B},
                                    {L, CUL, T, CUR, R}, {L, CLL, B, CLR, R}};
constexpr Place kThirdNbr[4][5] = {{T, CUL, L, CLL, B}, {T, CUR, R, CLR, B},
                                   {L, CLL, B, CLR, R}, {L, CUL, T, CUR, R}};
// The two corners at the ends of each side, as the shared pair is sought.
constexpr int kSideCorner[4][2] = {{kLL, kUL}, {kLR, kUR}, {kLR, kLL}, {kUR, kUL}};

// Takes point p out of the place it holds on side s of block b: the side
// list or one of the side's corners.
void TakeFromSide(NSbndfKukaku* b, int s, int p) {
  if (TakeOut(&b->sideA[s], p)) return;
  for (int c : kSideCorner[s]) {
    if (b->cornerA[c] == p) b->cornerA[c] = -1;
  }
}

}  // namespace

int NSbndCrTAjsB2(const NSscnfScnSet* setX, const NSscnfScnSet* setY, NSbndfHekInf* tbl,
                  NSbndfKukInf* kuk) {
  BDG_TRACE(BDG_ID_NSbndCrTAjsB2, "NSbndCrTAjsB2");
  const bool snap = bdg_trc.snapping();
  for (int g = 0; g < kuk->num; ++g) {
    NSbndfKukaku* b = kuk->blkA[g];
    if (b->branflg != 1 || b->numPnt != 3) continue;
    int dirs[8] = {};
    for (int s = 0; s < 4; ++s) {
      if (b->sideA[s].num > 0 && Nbr(kuk, b, s) != nullptr) dirs[s] = 1;
    }
    for (int c = 0; c < 4; ++c) {
      if (b->cornerA[c] < 0) continue;
      for (int s : {XSideOf(c), YSideOf(c)}) {
        if (Nbr(kuk, b, s) != nullptr) ++dirs[s];
      }
      if (Nbr(kuk, b, DiagOf(c)) != nullptr) dirs[DiagOf(c)] = 1;
    }
    int trnum1 = 0, trnum2 = 0, side = -1;
    for (int k = 0; k < 8; ++k) {
      trnum1 += dirs[k] > 0 ? 1 : 0;
      trnum2 += dirs[k] > 1 ? 1 : 0;
      if (k < 4 && dirs[k] == 2 && side < 0) side = k;
    }
    const int trno = side >= 0 ? b->nbrA[side] : -1;
    if (trnum1 != 2 || trnum2 != 1 || trno < 0) continue;
    if (snap) {
      BdgSnpLinF("Blkno(%d)[%d:%d] trnum1 = %d trnum2 = %d trno = %d", g, b->xno, b->yno, trnum1,
                 trnum2, trno);
    }
    NSbndfKukaku* n = kuk->blkA[trno];
    if (n->numPnt != 3) continue;
    int a = -1, c = -1;
    for (Place p : kThirdMine[side]) {
      if ((a = PointAt(b, p)) >= 0) break;
    }
    for (Place p : kThirdNbr[side]) {
      if ((c = PointAt(n, p)) >= 0) break;
    }
    if (a < 0 || c < 0) continue;
    // The shared pair: the side point with the first end corner, else with
    // the second, else the two corners.
    const Place sp{false, side};
    const Place c0{true, kSideCorner[side][0]}, c1{true, kSideCorner[side][1]};
    int P, Q;
    if (PointAt(b, sp) >= 0 && PointAt(b, c0) >= 0) {
      P = PointAt(b, sp), Q = PointAt(b, c0);
    } else if (PointAt(b, c1) >= 0) {
      P = PointAt(b, sp), Q = PointAt(b, c1);
    } else {
      P = PointAt(b, c0), Q = PointAt(b, c1);
    }
    if (P < 0 || Q < 0) continue;
    const int leave = Leaving(tbl, setX, setY, P, Q, a, c);
    if (leave < 0) continue;
    TakeFromSide(b, side, leave);
    TakeFromSide(n, kOppSide[side], leave);
    Settle(tbl, b, n, leave, leave == P ? Q : P);
  }
  return 0;
}

int NSbndCrTBHdr(void* page, const NSbndKukakuDef* grid, const NSscnfScnSet* setX,
                 const NSscnfScnSet* setY, NSbndfHekInf** tblP, NSbndfKukInf** kukP) {
  BDG_TRACE(BDG_ID_NSbndCrTBHdr, "NSbndCrTBHdr");
  NSbndfHekInf* tbl = nullptr;
  NSbndfKukRow* rows = nullptr;
  int st = NSbndCrTBHdr1(page, grid, setX, setY, &tbl, &rows);
  if (st == 1) return 1;
  if (st != 0) return BdgFail(st == -1 ? -1 : -3);
  NSbndfKukLin* lines = nullptr;
  if (NSbndCrTBHdr2(page, grid, rows, &lines) != 0) return BdgFail(-1);
  NSbndCrTCmpBk(page, grid, lines);
  NSbndfKukInf* kuk = nullptr;
  st = NSbndCrTBHdr3(page, grid, lines, setX, setY, tbl, &kuk);
  if (st == 1) return 1;
  if (st != 0) return BdgFail(st == -1 ? -1 : -6);
  if (NSbndCrTAjsBk(setX, setY, tbl, kuk) != 0) return BdgFail(-7);
  if (NSbndCrTAjsB2(setX, setY, tbl, kuk) != 0) return BdgFail(-8);
  if (bdg_trc.snapping()) {
    BdgSnpLin("##### 区画情報 #####");
    for (int g = 0; g < kuk->num; ++g) {
      const NSbndfKukaku* b = kuk->blkA[g];
      BdgSnpLinF("[%d] x=%d y=%d prc=%d bran=%d pnt=%d", g, b->xno, b->yno, b->prcflg, b->branflg,
                 b->numPnt);
    }
    BdgSnpLin("##### 凹点情報 #####");
    for (int p = 0; p < tbl->pntnum; ++p) {
      NSbndfHekPnt* h = nullptr;
      NSbndCrTGetPt(tbl, p, &h);
      BdgSnpLinF("[%d] xy=%d sl=%d sp=%d bran=%d trc=%d kouho=%d", p, h->xyflg, h->slno, h->spno,
                 h->branflg, h->trcflg, h->kouho);
    }
  }
  *tblP = tbl;
  *kukP = kuk;
  return 0;
}
