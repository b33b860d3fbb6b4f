// Crossing checks of closed trace lines made wholly of range ends: each
// segment is tested against the earlier segments of the same line traced in
// its mesh, and a crossing is untangled at once by reversing the part of the
// line between the two segments (... X, Y ... Pr, C ... becomes
// ... X, Pr ... Y, C ...); the same point is then examined again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/crossing_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_grid_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

int kvnCCCSub07(const char* name, int numLin, NSkvnfCLData* first) {
  static const char me[] = "kvnCCCSub07";
  auto fail = [&](int st) {
    std::printf("%s ERROR(%d)(%d)\n", me, 0, st);
    return st;
  };
  if (name == nullptr || first == nullptr || numLin < 1) return fail(-1);
  NSkvnfCmnFL f;
  if (NSkvnOpnCmnFL(&f, name, NSkvnxOffRad) != 0) return fail(-2);
  int st = 0;
  const NSkvnfCLData* t = first;
  for (int k = 0; k < numLin && t != nullptr && st == 0; ++k, t = t->nxtSP) {
    int n = 0;
    for (const NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP) ++n;
    if (n == 0) continue;
    auto* buf = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnChkCrsCL, n, 3 * sizeof(double)));
    if (buf == nullptr) {
      st = -3;
      break;
    }
    int i = 0;
    for (const NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP, ++i)
      std::memcpy(buf[i], p->clptS.pntS, sizeof buf[i]);
    if (NSkvnPutCmnFL(&f, n, buf) != 0) st = -4;
    BmFreeArea(buf);
  }
  if (NSkvnClsCmnFL(&f) != 0 && st == 0) st = -5;
  return st != 0 ? fail(st) : 0;
}


namespace {

using namespace trsg;
using trsx::Fold;

constexpr int kMaxRepeats = 10;

// 0 a valid scan info, 1 not.
int kvnCCCSub04(int /*dbg*/, const NSkvnfScnInf* s) {
  if (s == nullptr) {
    std::printf("%s ERROR(%d)\n", "kvnCCCSub04", -1);
    return -1;
  }
  return trsx::ValidInf(*s) ? 0 : 1;
}

// The scan infos of a point (its second too for a grid point) are valid.
bool ValidPoint(const NSkvnfCLPoint* p) {
  if (kvnCCCSub04(0, &p->scnInfS) != 0) return false;
  return p->clptS.koshi == 0 || kvnCCCSub04(0, &p->scnInf2S) == 0;
}

bool ValidMesh(const NSkvnfScnInf* m) {
  for (int k = 0; k < 4; ++k) {
    if (!trsx::ValidInf(m[k])) return false;
  }
  return m[1].pthNo - m[0].pthNo == 1 && m[3].pthNo - m[2].pthNo == 1;
}

bool SameLine(const NSkvnfScnInf& a, const NSkvnfScnInf& b) {
  return a.pthNo == b.pthNo && Fold(a.scnDir) == Fold(b.scnDir);
}

// 1 when a and b are grid points on the same node.
int kvnCCCSub00(int /*dbg*/, const NSkvnfCLPoint* a, const NSkvnfCLPoint* b) {
  if (a == nullptr || b == nullptr) {
    std::printf("%s ERROR(%d)\n", "kvnCCCSub00", -1);
    return -1;
  }
  if (a->clptS.koshi == 0 || b->clptS.koshi == 0) return 0;
  if (!trsx::ValidInf(a->scnInf2S) || !trsx::ValidInf(b->scnInf2S)) return 0;
  const bool same = SameLine(a->scnInfS, b->scnInfS) && SameLine(a->scnInf2S, b->scnInf2S);
  const bool cross = SameLine(a->scnInfS, b->scnInf2S) && SameLine(a->scnInf2S, b->scnInfS);
  return same || cross ? 1 : 0;
}

// The scan line both points lie on (second scan infos only of grid points).
// 1 with it, 0 none.
int kvnCCCSub02(int /*dbg*/, const NSkvnfCLPoint* a, const NSkvnfCLPoint* b, int* code, int* no) {
  if (a == nullptr || b == nullptr || code == nullptr || no == nullptr) {
    std::printf("%s ERROR(%d)\n", "kvnCCCSub02", -1);
    return -1;
  }
  *code = 0;
  *no = 0;
  const NSkvnfScnInf* pairs[4][2] = {{&a->scnInfS, &b->scnInfS},
                                     {a->clptS.koshi != 0 ? &a->scnInf2S : nullptr, &b->scnInfS},
                                     {&a->scnInfS, b->clptS.koshi != 0 ? &b->scnInf2S : nullptr},
                                     {a->clptS.koshi != 0 ? &a->scnInf2S : nullptr,
                                      b->clptS.koshi != 0 ? &b->scnInf2S : nullptr}};
  for (const auto& pr : pairs) {
    if (pr[0] == nullptr || pr[1] == nullptr || !trsx::ValidInf(*pr[0])) continue;
    if (SameLine(*pr[0], *pr[1])) {
      *code = Fold(pr[0]->scnDir);
      *no = pr[0]->pthNo;
      return 1;
    }
  }
  return 0;
}

// Moves a mesh one cell across line (code, no). 0 moved; 2/3 the x pair
// would leave the grid below/above, 4/5 the y pair.
int kvnCCCSub08(int /*dbg*/, int code, int no, NSkvnfScnInf* m) {
  if (m == nullptr) {
    std::printf("%s ERROR(%d)(%d)\n", "kvnCCCSub08", 0, -1);
    std::fflush(stdout);
    return -1;
  }
  const int f = Fold(code);
  if (f != 1 && f != 3) return 1;
  const int a = f == 1 ? 0 : 2;
  const int fam = f == 1 ? 0 : 1;
  const int count = NSkvnxScnSetA[fam] != nullptr ? NSkvnxScnSetA[fam]->numScnLin : 0;
  if (no == m[a].pthNo) {
    m[a].pthNo -= 1;
    m[a + 1].pthNo -= 1;
    if (m[a].pthNo < 0) return f == 1 ? 2 : 4;
  } else {
    m[a].pthNo += 1;
    m[a + 1].pthNo += 1;
    if (m[a + 1].pthNo >= count) return f == 1 ? 3 : 5;
  }
  return 0;
}

// Descending trace index.
int kvnCCCSub09(NSkvnfCLPoint* const* a, NSkvnfCLPoint* const* b) {
  return (*b)->clptS.trcIdx - (*a)->clptS.trcIdx;
}

// Gives point q and its range end the trace index i.
void Number(NSkvnfUnCutRegion* ucr, NSkvnfCLPoint* q, int i) {
  q->clptS.trcIdx = i;
  NSkvnfCLPtInf* e = nullptr;
  if (NSkvnGetRngBD(ucr, q, &e) == 0 && e != nullptr) e->trcIdx = i;
}

// The 2-opt move of segments (Pr, C) and (X, Y), Y earlier in the line than
// Pr: the part Y .. Pr is reversed and relinked between X and C.
int kvnCCCSub06(int /*dbg*/, NSkvnfUnCutRegion* ucr, NSkvnfCLPoint* pr, NSkvnfCLPoint* c,
                NSkvnfCLPoint* x, NSkvnfCLPoint* y) {
  if (ucr == nullptr || pr == nullptr || c == nullptr || x == nullptr || y == nullptr) return -1;
  if (x->nxtSP != y || pr->nxtSP != c) return -3;
  y->preSP = nullptr;
  pr->nxtSP = nullptr;
  int n = 0;
  const NSkvnfCLPoint* q = y;
  for (; q != nullptr; q = q->nxtSP) {
    ++n;
    if (q->clptS.trcIdx == pr->clptS.trcIdx) break;
  }
  if (q != pr) {
    // Put the chain back as it was.
    y->preSP = x;
    pr->nxtSP = c;
    return -6;
  }
  NSkvnfCLData part{};
  part.numclp = n;
  part.clPntSP = y;
  if (NSkvnRevDirDt(2, nullptr, &part) != 0) return -2;
  int j = 1;
  for (NSkvnfCLPoint* p = part.clPntSP; p != nullptr; p = p->nxtSP, ++j) {
    Number(ucr, p, x->clptS.trcIdx + j);
  }
  x->nxtSP = pr;
  pr->preSP = x;
  y->nxtSP = c;
  c->preSP = y;
  return 0;
}

// The crossing of base segment (S1, E1) along scan line L with (S2, E2):
// the walk along the line from the crossing segment's end on L tells on
// which side the line comes back. Result 0 no crossing, 1 crossing, 2
// undecided.
int kvnCCCSub05(int /*dbg*/, NSkvnfCLData* t, NSkvnfCLPoint* last, const NSkvnfCLPoint* s1,
                const NSkvnfCLPoint* e1, NSkvnfCLPoint* s2, NSkvnfCLPoint* e2, int lCode, int lNo,
                int* resP) {
  if (t == nullptr || last == nullptr || s1 == nullptr || e1 == nullptr || s2 == nullptr ||
      e2 == nullptr || resP == nullptr) {
    return -1;
  }
  const int f = Fold(lCode);
  if (f != 1 && f != 3) return -1;
  *resP = 0;
  const NSkvnfScnInf L{lNo, static_cast<std::uint8_t>(f), 0, 0.0};
  auto onL = [&](const NSkvnfCLPoint* p) {
    return SameLine(p->scnInfS, L) || (p->clptS.koshi != 0 && SameLine(p->scnInf2S, L));
  };
  const bool back = onL(s2);
  const NSkvnfCLPoint* other = back ? e2 : s2;
  NSkvnfCLPoint* p = back ? s2 : e2;
  for (int n = 0; n < t->numclp; ++n) {
    p = back ? p->preSP : p->nxtSP;
    if (p == nullptr) p = back ? last : t->clPntSP;
    if (p == nullptr) break;
    if (trsx::SameRangeEnd(p, s1) || trsx::SameRangeEnd(p, e1) || trsx::SameRangeEnd(p, other)) {
      *resP = 2;
      return 0;
    }
    if (onL(p)) continue;
    if (p->meshA[0].pthNo == e2->meshA[0].pthNo && p->meshA[2].pthNo == e2->meshA[2].pthNo) {
      *resP = 0;
      return 0;
    }
    for (int k = 0; k < 4; ++k) {
      const NSkvnfScnInf& sd = p->meshA[k];
      if (Fold(sd.scnDir) != f && sd.pthNo != lNo) continue;
      if (f == 3 && p->meshA[0].pthNo == e1->meshA[0].pthNo) {
        *resP = 1;
        return 0;
      }
      if (f == 1 && p->meshA[2].pthNo == e1->meshA[2].pthNo) {
        *resP = 1;
        return 0;
      }
    }
    *resP = 2;
    return 0;
  }
  *resP = 2;
  return 0;
}

struct Walk {
  int dbg;
  NSkvnfUnCutRegion* ucr;
  NSkvnfCLData* t;
  NSkvnfCLPoint* last;
  int sameEnd;
  int trc;  // the check is traced: repairs are dumped (NSkvnxDbg.chkCrsCnt)
};

// Debug dumps of the line at a repair: the line alone (unlinked from its
// list while it is written) into "./path/NJR<n>PTH<tag>", and with the
// switch env set its snap dump between marker lines.
void DumpLine(const Walk& w, int n, char tag, const char* env) {
  char name[32];
  std::snprintf(name, sizeof name, "./path/NJR%.4dPTH%c", n, tag);
  NSkvnfCLData* next = w.t->nxtSP;
  w.t->nxtSP = nullptr;
  (void)kvnCCCSub07(name, 1, w.t);
  w.t->nxtSP = next;
  if (std::getenv(env) != nullptr) {
    BdgSnpLinF("ENTER:NJR%.4dPTH%c", n, tag);
    NSkvnDspCLDat(w.t);
    BdgSnpLinF("EXIT:NJR%.4dPTH%c", n, tag);
  }
}

// Decides the pair (Pr, C) / (QP, Q) and repairs a crossing. 0 repaired or
// no crossing; 1 undecided.
int kvnCCCSub03(const Walk& w, NSkvnfCLPoint* pr, NSkvnfCLPoint* c, NSkvnfCLPoint* qp,
                NSkvnfCLPoint* q, int node, int cm1, int cm2, const int* l1, const int* l2,
                int* repP) {
  if (pr == nullptr || c == nullptr || qp == nullptr || q == nullptr || repP == nullptr) return -1;
  *repP = 0;
  int jdg = 2;
  if (node != 0) {
    NSkvnfCLPoint a{}, b{}, d{}, e{};
    NSkvnfSrhMesh blk{};
    const int st = NSkvnChkCrsKs(w.t, c, node == 1 ? qp : q, &a, &b, &d, &e, &blk);
    if (st > 0) return 1;
    if (st < 0) return -2;
    if (NSkvnChkCrsTL(&blk, &a, &b, &d, &e, &jdg) != 0) return -3;
  } else {
    NSkvnfSrhMesh m{};
    for (int k = 0; k < 4; ++k) m.scnInfA[k] = c->meshA[k];
    if (NSkvnChkCrsTL(&m, pr, c, qp, q, &jdg) != 0) return -4;
    if (jdg == 1 && cm1 == 1) {
      if (kvnCCCSub05(w.dbg, w.t, w.last, pr, c, qp, q, l1[0], l1[1], &jdg) != 0) return -5;
    } else if (jdg == 1 && cm2 == 1) {
      if (kvnCCCSub05(w.dbg, w.t, w.last, qp, q, pr, c, l2[0], l2[1], &jdg) != 0) return -6;
    }
  }
  if (jdg == 2) return 1;
  if (jdg == 0) return 0;
  if (w.dbg != 0 || w.trc != 0) {
    BdgSnpLinF("<kvnCCCSub03> crossing of (%lf,%lf)-(%lf,%lf) and (%lf,%lf)-(%lf,%lf) repaired",
               pr->clptS.pntS[0], pr->clptS.pntS[1], c->clptS.pntS[0], c->clptS.pntS[1],
               qp->clptS.pntS[0], qp->clptS.pntS[1], q->clptS.pntS[0], q->clptS.pntS[1]);
  }
  // A traced check dumps each repair: the line before, the region, the line
  // after. A dump that cannot be written leaves the repair as it is.
  const int n = w.trc != 0 ? ++NSkvnxDbg.chkCrsCnt : 0;
  if (n > 0) {
    DumpLine(w, n, 'A', "NSkvnChkCrsCL_SNAP01");
    char name[32];
    std::snprintf(name, sizeof name, "./path/NJR%.4dUCR", n);
    (void)NSkvnDmpUcrFL(0, w.ucr, name);
    if (std::getenv("NSkvnChkCrsCL_SNAP02") != nullptr) {
      BdgSnpLinF("ENTER:NJR%.4dUCR", n);
      NSkvnDspStr00(w.ucr);
      BdgSnpLinF("EXIT:NJR%.4dUCR", n);
    }
  }
  const int st = node == 2 ? kvnCCCSub06(w.dbg, w.ucr, pr, c, qp->nxtSP, q->nxtSP)
                           : kvnCCCSub06(w.dbg, w.ucr, pr, c, qp, q);
  if (st != 0) return node == 2 ? -14 : -11;
  if (n > 0) DumpLine(w, n, 'B', "NSkvnChkCrsCL_SNAP03");
  *repP = 1;
  return 0;
}

double D2(const NSkvnfCLPoint* a, const NSkvnfCLPoint* b) {
  const double x = a->clptS.pntS[0] - b->clptS.pntS[0];
  const double y = a->clptS.pntS[1] - b->clptS.pntS[1];
  const double z = a->clptS.pntS[2] - b->clptS.pntS[2];
  return x * x + y * y + z * z;
}

// Segment (Pr, C) against its partners in C's mesh. 0 (no crossing, or one
// repaired: *repP 1); 1 a partner without a previous point.
int kvnCCCSub01(const Walk& w, NSkvnfCLPoint* pr, NSkvnfCLPoint* c, int* repP) {
  static const char me[] = "kvnCCCSub01";
  auto fail = [&](int st) {
    std::printf("%s status = %d\n", me, st);
    return st;
  };
  if (pr == nullptr || c == nullptr || repP == nullptr || w.t == nullptr || w.ucr == nullptr) {
    return fail(-1);
  }
  *repP = 0;
  const int noA[4] = {c->meshA[0].pthNo, c->meshA[1].pthNo, c->meshA[2].pthNo, c->meshA[3].pthNo};
  int n = 0;
  NSkvnfCLPtInf* ends = nullptr;
  if (NSkvnGetTrsPT(w.ucr, noA, pr, c, trs::GridTol(), &n, &ends) < 0) return fail(-2);
  if (n < 1) {
    if (ends != nullptr) BmFreeArea(ends);
    return 0;
  }
  auto* par = static_cast<NSkvnfCLPoint**>(
      BmAllocAry(BDG_ID_NSkvnChkCrsCL, n + 1, sizeof(NSkvnfCLPoint*)));
  if (par == nullptr) {
    BmFreeArea(ends);
    return fail(-3);
  }
  int np = 0;
  bool lastIn = false;
  for (int i = 0; i < n; ++i) {
    if (ends[i].trsPntSP == nullptr || ends[i].lin != c->clptS.lin) continue;
    par[np++] = ends[i].trsPntSP;
    if (ends[i].trcIdx == w.t->numclp) lastIn = true;
  }
  BmFreeArea(ends);
  if (w.sameEnd == 1 && lastIn) par[np++] = w.t->clPntSP;
  if (trs::StableSort(par, np, BDG_ID_NSkvnChkCrsCL, kvnCCCSub09) != 0) {
    BmFreeArea(par);
    return fail(-3);
  }
  int res = 0;
  int l1[2] = {0, 0};
  const int cm1 = kvnCCCSub02(w.dbg, pr, c, &l1[0], &l1[1]);
  if (cm1 < 0) res = -17;
  for (int k = 0; k < np && res == 0; ++k) {
    NSkvnfCLPoint* q = par[k];
    if (q->clptS.lin != c->clptS.lin || q->clptS.trcIdx >= pr->clptS.trcIdx ||
        q->clptS.trcIdx == 1 || !ValidMesh(q->meshA) || !ValidPoint(q)) {
      continue;
    }
    const int cq = kvnCCCSub00(w.dbg, c, q);
    if (cq < 0) {
      res = -11;
      break;
    }
    if (cq == 0) {
      // Q's previous point must be a partner too.
      if (k == np - 1) break;
      if (par[k + 1]->clptS.trcIdx != q->clptS.trcIdx - 1) continue;
    }
    NSkvnfCLPoint* qp = q->preSP;
    if (qp == nullptr) {
      res = 1;
      break;
    }
    if (!ValidPoint(qp)) continue;
    int l2[2] = {0, 0};
    const int cm2 = kvnCCCSub02(w.dbg, qp, q, &l2[0], &l2[1]);
    if (cm2 < 0) {
      res = -18;
      break;
    }
    if (cm1 == 1 && cm2 == 1 && l1[0] == l2[0] && l1[1] == l2[1]) continue;
    if (kvnCCCSub00(w.dbg, qp, q) == 1) continue;
    int node = 0;
    if (kvnCCCSub00(w.dbg, qp, c) == 1) {
      if (kvnCCCSub00(w.dbg, q, pr) == 1) continue;
      node = 1;
    } else if (cq == 1) {
      if (kvnCCCSub00(w.dbg, qp, pr) == 1) continue;
      node = 2;
    }
    const double d2 = Dist2();
    if (D2(pr, qp) < d2 || D2(pr, q) < d2 || (node != 1 && D2(c, qp) < d2) ||
        (node != 2 && D2(c, q) < d2) || D2(qp, q) < d2) {
      continue;
    }
    int rep = 0;
    const int st = kvnCCCSub03(w, pr, c, qp, q, node, cm1, cm2, l1, l2, &rep);
    if (st < 0) {
      res = -16;
      break;
    }
    if (rep == 1) {
      *repP = 1;
      break;
    }
  }
  BmFreeArea(par);
  if (res < 0) return fail(res);
  return res;
}

// Numbers the points of a line and their range ends 1, 2, ... in chain
// order. true when the whole line is range ends (then it is examined), with
// its last point in *lastP.
bool NumberLine(NSkvnfUnCutRegion* ucr, NSkvnfCLData* t, NSkvnfCLPoint** lastP) {
  int i = 1;
  for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP, ++i) {
    if (p->clptS.type != 1 && p->clptS.type != 2) return false;
    NSkvnfCLPtInf* e = nullptr;
    if (NSkvnGetRngBD(ucr, p, &e) != 0 || e == nullptr) return false;
    if (i >= t->numclp) {
      if (i == t->numclp && p->nxtSP == nullptr) {
        p->clptS.trcIdx = i;
        e->trcIdx = i;
        *lastP = p;
        return true;
      }
      return false;
    }
    p->clptS.trcIdx = i;
    e->trcIdx = i;
  }
  return false;
}

}  // namespace

namespace trsx {

bool ValidInf(const NSkvnfScnInf& s) {
  if (s.scnDir < 1 || s.scnDir > 4) return false;
  const NSscnfScnSet* set = NSkvnxScnSetA[s.scnDir <= 2 ? 0 : 1];
  return set != nullptr && s.pthNo >= 0 && s.pthNo < set->numScnLin;
}

}  // namespace trsx

int NSkvnChkCrsCL(NSkvnfUnCutRegion* ucr, int numLin, NSkvnfCLData* first) {
  BDG_TRACE(BDG_ID_NSkvnChkCrsCL, "NSkvnChkCrsCL");
  static const char me[] = "NSkvnChkCrsCL";
  const bool quiet = NSkvnxDbgMode != 0;
  auto input = [&]() {
    if (!quiet) {
      std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
      std::printf("\ncutRngSP = %x trsLinNum = %d rngClSP = %x\n",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(ucr)), numLin,
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(first)));
    }
    return -1;
  };
  auto callee = [&](int st, const char* name, int res) {
    if (!quiet) std::printf("\n[%s ERROR] on %s status=%d\n", me, name, res);
    return st;
  };
  if (ucr == nullptr || first == nullptr || numLin < 1) return input();
  const bool snap = bdg_trc.snapping() && trsx::DbgLevel() &&
                    (NSkvnxLdmType == 0 || std::getenv("NSkvnChkCrsCL_SNAP00") != nullptr);
  const bool traced = bdg_trc.snapping();
  NSkvnfCLData* t = first;
  for (int k = 0; k < numLin; ++k, t = t->nxtSP) {
    if (t == nullptr) return input();
    if (t->clsflg != 1 || t->clPntSP == nullptr || t->numclp < 3) continue;
    NSkvnfCLPoint* last = nullptr;
    if (!NumberLine(ucr, t, &last)) continue;
    const NSkvnfCLPoint* f = t->clPntSP;
    Walk w{snap ? 1 : 0, ucr, t, last, 0, traced ? 1 : 0};
    w.sameEnd = trsx::SameRangeEnd(f, last) ? 1 : 0;
    if (snap) BdgSnpLinF("<%s> CL %d: %d points, same end %d", me, t->clno, t->numclp, w.sameEnd);
    int repeats = 0;
    NSkvnfCLPoint* c = t->clPntSP->nxtSP;
    while (c != nullptr) {
      NSkvnfCLPoint* pr = c->preSP;
      if (pr == nullptr) break;
      int rep = 0;
      bool examine = !(c->meshA[0].mltFlg == 0 || c->meshA[0].mltFlg == 2) && ValidMesh(c->meshA) &&
                     ValidPoint(c) && ValidPoint(pr) && D2(pr, c) >= Dist2();
      if (examine) {
        const int node = kvnCCCSub00(0, pr, c);
        if (node < 0) return callee(-5, "kvnCCCSub00", node);
        examine = node == 0;
      }
      if (examine) {
        int st = kvnCCCSub01(w, pr, c, &rep);
        if (st < 0) return callee(-2, "kvnCCCSub01", st);
        if (st == 1) break;
        int code = 0, no = 0;
        // Along a scan line the partners of the mesh on the other side count
        // too; after a repair the pair is gone and C is examined again.
        const int cm = rep == 0 ? kvnCCCSub02(0, pr, c, &code, &no) : 0;
        if (cm < 0) return callee(-6, "kvnCCCSub02", cm);
        if (cm == 1) {
          NSkvnfScnInf saved[4];
          for (int a = 0; a < 4; ++a) saved[a] = c->meshA[a];
          const int mv = kvnCCCSub08(0, code, no, c->meshA);
          if (mv < 0) return callee(-7, "kvnCCCSub08", mv);
          if (mv > 0) {
            for (int a = 0; a < 4; ++a) c->meshA[a] = saved[a];
            break;
          }
          st = kvnCCCSub01(w, pr, c, &rep);
          for (int a = 0; a < 4; ++a) c->meshA[a] = saved[a];
          if (st < 0) return callee(-2, "kvnCCCSub01", st);
          if (st == 1) break;
        }
      }
      if (rep == 1) {
        if (++repeats > kMaxRepeats) {
          std::printf("%s Warning crsDelCnt > 10\n", me);
          repeats = 0;
          c = c->nxtSP;
        }
        continue;
      }
      repeats = 0;
      c = c->nxtSP;
    }
  }
  return 0;
}
