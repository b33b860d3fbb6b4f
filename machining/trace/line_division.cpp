// Division and reconnection of trace lines split by an island: closed lines
// that belong together are joined, and a closed line that runs between
// range ends cut by CL of different parents is split in two where the two
// parts must stay apart.
#include <cstdint>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/crossing_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_grid_internal.h"
#include "run/nskvn_run.h"

namespace {

using namespace trsg;

constexpr int kPointSize = static_cast<int>(sizeof(NSkvnfCLPoint));

// Every point but the first of every closed line gets the mesh of the
// segment that ends at it.
int kvnSetMsh01(int num, NSkvnfCLData* first, NSkvnfUnCutRegion* ucr) {
  if (first == nullptr || ucr == nullptr) {
    std::printf("%s ERROR(%d)(%d)\n", "kvnSetMsh01", 0, -1);
    std::fflush(stdout);
    return -1;
  }
  const int st = trsx::SetLineMeshes(true, ucr, num, first);
  if (st < 0) {
    std::printf("%s ERROR(%d)(%d)\n", "kvnSetMsh01", st, -2);
    std::fflush(stdout);
    return -2;
  }
  return 0;
}

int kvnSetMsh02(int num, NSkvnfCLData* first) {
  if (first == nullptr) {
    std::printf("%s ERROR(%d)\n", "kvnSetMsh02", -1);
    return -1;
  }
  NSkvnfCLData* t = first;
  for (int k = 0; k < num && t != nullptr; ++k, t = t->nxtSP) {
    if (t->clsflg != 1) continue;
    for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP) trsx::FoldSideFlags(p);
  }
  return 0;
}

// Gives every point of a line and the range end under it the line number;
// the range end names the point.
int kvnDCTSub05(int /*dbg*/, NSkvnfUnCutRegion* ucr, int lineNo, NSkvnfCLData* t) {
  if (ucr == nullptr || t == nullptr) return -1;
  for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP) {
    p->clptS.lin = lineNo;
    NSkvnfCLPtInf* e = nullptr;
    if (NSkvnGetRngBD(ucr, p, &e) == 0 && e != nullptr) {
      e->lin = lineNo;
      e->trsPntSP = p;
    }
  }
  return 0;
}

void FreeLine(NSkvnfCLData* t) {
  if (t == nullptr) return;
  for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr;) {
    NSkvnfCLPoint* n = p->nxtSP;
    BmFreeArea(p);
    p = n;
  }
  BmFreeArea(t);
}

// A ring of copies of the line's points from `from` to `stop` along the
// chain (wrapping at the end), closed by a second copy of its start.
int BuildSub(NSkvnfCLData* line, NSkvnfCLPoint* from, NSkvnfCLPoint* stop, int clno,
             NSkvnfCLData** outP, int memSt, int addSt) {
  NSkvnfCLData* sub = nullptr;
  NSkvnfCLPoint* tail = nullptr;
  const NSkvnfCLPoint* copied = nullptr;
  auto append = [&](const NSkvnfCLPoint* src) {
    auto* c = static_cast<NSkvnfCLPoint*>(BmAllocArea(BDG_ID_NSkvnDivCntTL, kPointSize));
    if (c == nullptr) return memSt;
    *c = *src;
    c->preSP = c->nxtSP = nullptr;
    if (NSkvnAddTrpCL(clno, &sub, 1, &tail, c) != 0) {
      BmFreeArea(c);
      return addSt;
    }
    copied = src;
    return 0;
  };
  const NSkvnfCLPoint* v = from;
  int st = 0;
  for (int n = 0;; ++n) {
    if (n > line->numclp) {
      st = -4;
      break;
    }
    st = append(v);
    if (st != 0 || v == stop) break;
    const NSkvnfCLPoint* next = v->nxtSP;
    if (next == nullptr) {
      next = line->clPntSP;
      // The repeated first point of a closed line is not taken twice.
      if (copied != nullptr && trsx::SameRangeEnd(next, copied)) {
        if (next == stop) break;
        next = next->nxtSP;
      }
    }
    if (next == nullptr) {
      st = -4;
      break;
    }
    v = next;
  }
  if (st == 0) st = append(from);
  if (st != 0) {
    FreeLine(sub);
    return st;
  }
  sub->clsflg = 1;
  *outP = sub;
  return 0;
}

// The two sub-lines of line t split at p and e: p to e's predecessor and e
// to p's predecessor, each a closed ring.
int kvnDCTSub01(int /*dbg*/, int num, NSkvnfCLData* first, NSkvnfUnCutRegion* ucr,
                NSkvnfCLPoint* p, NSkvnfCLPoint* e, NSkvnfCLData* t, NSkvnfCLData** s1,
                NSkvnfCLData** s2) {
  if (first == nullptr || ucr == nullptr || p == nullptr || e == nullptr || t == nullptr ||
      s1 == nullptr || s2 == nullptr || p->preSP == nullptr || e->preSP == nullptr) {
    return -1;
  }
  int maxNo = 0;
  NSkvnfCLData* l = first;
  for (int k = 0; k < num && l != nullptr; ++k, l = l->nxtSP) maxNo = maxNo > l->clno ? maxNo : l->clno;
  *s1 = *s2 = nullptr;
  int st = BuildSub(t, p, e->preSP, maxNo + 1, s1, -2, -3);
  if (st != 0) return st;
  st = BuildSub(t, e, p->preSP, maxNo + 2, s2, -5, -6);
  if (st != 0) {
    FreeLine(*s1);
    *s1 = nullptr;
    return st;
  }
  if (kvnDCTSub05(0, ucr, (*s1)->clno, *s1) != 0 || kvnDCTSub05(0, ucr, (*s2)->clno, *s2) != 0) {
    return -7;
  }
  return 0;
}

// The first line to divide and its two sub-lines; all null when none.
int kvnDCTSub00(int dbg, NSkvnfCLInfHed* inf, NSkvnfUnCutRegion* ucr, int num, NSkvnfCLData* first,
                NSkvnfCLData** lineP, NSkvnfCLData** s1P, NSkvnfCLData** s2P) {
  *lineP = *s1P = *s2P = nullptr;
  NSkvnfCLData* t = first;
  for (int k = 0; k < num && t != nullptr; ++k, t = t->nxtSP) {
    if (t->clsflg != 1 || t->clPntSP == nullptr) continue;
    for (NSkvnfCLPoint* p = t->clPntSP->nxtSP; p != nullptr; p = p->nxtSP) {
      if (p->preSP->clptS.clipCLNo == p->clptS.clipCLNo) continue;
      NSkvnfCLPoint* e = nullptr;
      if (NSkvnGetTrsLN(1, t->clno, p, ucr, &e) != 0) return -2;
      if (e == nullptr || e->preSP == nullptr) continue;
      NSkvnfCLData* s1 = nullptr;
      NSkvnfCLData* s2 = nullptr;
      if (kvnDCTSub01(dbg, num, first, ucr, p, e, t, &s1, &s2) != 0) return -3;
      int jdg = 0;
      if (NSkvnJdgCntTL(inf, ucr, s1, s2, &jdg) != 0) {
        FreeLine(s1);
        FreeLine(s2);
        return -4;
      }
      if (jdg == 1) {
        *lineP = t;
        *s1P = s1;
        *s2P = s2;
        return 0;
      }
      FreeLine(s1);
      FreeLine(s2);
      if (kvnDCTSub05(dbg, ucr, t->clno, t) != 0) return -5;
    }
  }
  return 0;
}

// Walks the chain of num lines: -6 a line missing or its successor not
// linked back, -7 more lines than num, -8 numbers not rising.
int CheckChain(int num, NSkvnfCLData* first) {
  NSkvnfCLData* t = first;
  for (int k = 0; k < num; ++k) {
    if (t == nullptr) return -6;
    if (t->nxtSP != nullptr && t->nxtSP->preSP != t) return -6;
    if (t->preSP != nullptr && t->clno <= t->preSP->clno) return -8;
    t = t->nxtSP;
  }
  return t != nullptr ? -7 : 0;
}

}  // namespace

int NSkvnCntDivTL(NSkvnfCLInfHed* inf, NSkvnfUnCutRegion* ucr, int* numP, NSkvnfCLData** firstP) {
  BDG_TRACE(BDG_ID_NSkvnCntDivTL, "NSkvnCntDivTL");
  static const char me[] = "NSkvnCntDivTL";
  auto fail = [&](int callee, int st) {
    std::printf("%s ERROR(%d)(%d)\n", me, callee, st);
    std::fflush(stdout);
    return st;
  };
  if (inf == nullptr) return fail(0, -1);
  if (ucr == nullptr) return fail(0, -2);
  if (numP == nullptr) return fail(0, -3);
  if (firstP == nullptr) return fail(0, -4);
  if (*firstP == nullptr) return fail(0, -5);
  const int chk = CheckChain(*numP, *firstP);
  if (chk != 0) return fail(0, chk);
  const int count = *numP;
  int joins = 0;
  NSkvnfCLData* A = *firstP;
  for (int i = 0; i < count - 1 && A != nullptr; ++i) {
    NSkvnfCLData* afterA = A->nxtSP;
    if (A->clsflg != 1 || A->numclp <= 3) {
      A = afterA;
      continue;
    }
    bool joined = false;
    NSkvnfCLData* B = A->nxtSP;
    for (int j = 0; j < count && B != nullptr && !joined; ++j, B = B->nxtSP) {
      if (B->clsflg != 1 || B->numclp <= 3) continue;
      int jdg = 0;
      int st = NSkvnJdgCntTL(inf, ucr, A, B, &jdg);
      if (st != 0) return fail(st, -10);
      if (jdg == 1) continue;
      NSkvnfCLPoint* q = nullptr;
      NSkvnfCLPoint* t = nullptr;
      double cost = 0.0;
      bool give = false;
      NSkvnfCLPoint* c = B->clPntSP != nullptr ? B->clPntSP->nxtSP : nullptr;
      for (int n = 1; n < B->numclp; ++n, c = c->nxtSP) {
        if (c == nullptr) {
          give = true;
          break;
        }
        NSkvnfCLPoint* tt = nullptr;
        st = NSkvnGetTrsLN(0, A->clno, c, ucr, &tt);
        if (st != 0) return fail(st, -11);
        if (tt == nullptr) continue;
        const double cc = D3(c->clptS.pntS, tt->preSP->clptS.pntS) + D3(tt->clptS.pntS, c->preSP->clptS.pntS);
        if (t == nullptr) {
          q = c;
          t = tt;
          cost = cc;
        } else if (tt != t) {
          give = true;
          break;
        } else if (cc < cost) {
          q = c;
          cost = cc;
        }
      }
      if (give || t == nullptr) continue;
      const bool wasFirst = A == *firstP;
      st = NSkvnCntTrsLn(B, A, q, t, ucr);
      if (st != 0) return fail(st, -12);
      *numP -= 1;
      if (wasFirst) *firstP = afterA;
      if (kvnSetMsh01(*numP, *firstP, ucr) != 0) return fail(-1, -1);
      if (kvnSetMsh02(*numP, *firstP) != 0) return fail(-1, -2);
      ++joins;
      joined = true;
    }
    A = afterA;
  }
  if (bdg_trc.snapping()) BdgSnpLinF("<%s> joins %d", me, joins);
  return 0;
}

int NSkvnDivCntTL(NSkvnfCLInfHed* inf, NSkvnfUnCutRegion* ucr, int* numP, NSkvnfCLData** firstP) {
  BDG_TRACE(BDG_ID_NSkvnDivCntTL, "NSkvnDivCntTL");
  static const char me[] = "NSkvnDivCntTL";
  const int dbg = bdg_trc.snapping() ? 1 : 0;
  if (inf == nullptr || ucr == nullptr || numP == nullptr || firstP == nullptr || *firstP == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return -1;
  }
  if (AreTyp() != 2 ||
      (NSkvnxGudLoopNumA[0] <= 1 && NSkvnxGudLoopNumA[1] <= 1 && NSkvnxOfstSideFlg != 2)) {
    return 0;
  }
  for (;;) {
    NSkvnfCLData* line = nullptr;
    NSkvnfCLData* s1 = nullptr;
    NSkvnfCLData* s2 = nullptr;
    int st = kvnDCTSub00(dbg, inf, ucr, *numP, *firstP, &line, &s1, &s2);
    if (st != 0) {
      std::printf("\n[%s ERROR(%d)] on %s(%d)\n", me, -3, "kvnDCTSub00", st);
      return -3;
    }
    if (line == nullptr) return 0;
    const int base = (*firstP)->clno;
    s1->preSP = line->preSP;
    s1->nxtSP = s2;
    s2->preSP = s1;
    s2->nxtSP = line->nxtSP;
    if (line->preSP != nullptr) line->preSP->nxtSP = s1;
    if (line->nxtSP != nullptr) line->nxtSP->preSP = s2;
    if (*firstP == line) *firstP = s1;
    line->nxtSP = nullptr;
    FreeLine(line);
    *numP += 1;
    int k = 0;
    for (NSkvnfCLData* t = *firstP; t != nullptr; t = t->nxtSP, ++k) {
      t->clno = base + k;
      st = kvnDCTSub05(dbg, ucr, t->clno, t);
      if (st != 0) {
        std::printf("\n[%s ERROR(%d)] on %s(%d)\n", me, -4, "kvnDCTSub05", st);
        return -4;
      }
    }
    for (NSkvnfCLData* t = *firstP; t != nullptr; t = t->nxtSP) {
      for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP) {
        if (p->preSP == nullptr) continue;
        NSkvnfSrhMesh m{};
        st = NSkvnSetMshSA(1, p->preSP, p, ucr, trs::GridTol(), &m);
        if (st < 0) {
          std::printf("\n[%s ERROR(%d)] on NSkvnSetMshSA(%d)\n", me, -5, st);
          return -5;
        }
        trsx::PutMesh(p, m);
        trsx::FoldSideFlags(p);
      }
    }
  }
}
