// Cleaning of the clipped ranges of an uncut region: every line's ranges
// sorted within runs of one scan block, empty, duplicate and reversed ranges
// removed, then renumbered with their end types and divided marks set;
// within a pass of clip CLs, only the lines the pass holds due.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/clip_pass_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_index_internal.h"
#include "run/nskvn_run.h"

namespace {

using Rng = NSkvnfScnRng;

bool deleted(const Rng& r) { return r.type == NSkvncRngDel; }

// Removes range idx of the line. 0; -1 the shrinking failed.
int kvnDelScnRng(NSkvnfUnCutRng* scn, int idx) {
  BDG_TRACE(BDG_ID_kvnDelScnRng, "kvnDelScnRng");
  trsix::Edited();
  if (scn->numRng <= 1) {
    if (scn->rngSP != nullptr) BmFreeArea(scn->rngSP);
    scn->rngSP = nullptr;
    scn->numRng = 0;
    return 0;
  }
  Rng* r = scn->rngSP;
  const int n = scn->numRng;
  std::memmove(&r[idx], &r[idx + 1], static_cast<std::size_t>(n - idx - 1) * sizeof *r);
  scn->numRng = n - 1;
  // When the shrink fails the range is still gone: the larger array keeps
  // the remaining ranges in order.
  void* s = BmReallocAry(r, n - 1, sizeof *r);
  if (s != nullptr) scn->rngSP = r = static_cast<Rng*>(s);
  for (int i = 0; i < scn->numRng; ++i) r[i].clpStS.no = r[i].clpEdS.no = i;
  return s == nullptr ? -1 : 0;
}

// Order by the scan block of the clipped start, then its parameter (within
// 0.0001 equal).
int kvnCU1Sub02(const Rng* a, const Rng* b) {
  BDG_TRACE(BDG_ID_kvnCU1Sub02, "kvnCU1Sub02");
  if (a->clpStS.scnBlk != b->clpStS.scnBlk) return a->clpStS.scnBlk < b->clpStS.scnBlk ? -1 : 1;
  const double d = a->clpStS.par - b->clpStS.par;
  if (d > -0.0001 && d < 0.0001) return 0;
  return d < 0.0 ? -1 : 1;
}

// Parts of one range that the clipping divided: same block of the starts
// before clipping, pars before clipping within 0.001 at both ends.
bool sameSource(const Rng& a, const Rng& b) {
  constexpr double kEq = 0.001;
  const double ds = a.rngStS.par - b.rngStS.par;
  const double de = a.rngEdS.par - b.rngEdS.par;
  return a.rngStS.scnBlk == b.rngStS.scnBlk && ds > -kEq && ds < kEq && de > -kEq && de < kEq;
}

// Renumbers the ranges of a line, sets their end types and marks the parts
// of divided ranges. 0; -1 no line.
int kvnCU1Sub00(int dbg, NSkvnfUnCutRng* scn) {
  BDG_TRACE(BDG_ID_kvnCU1Sub00, "kvnCU1Sub00");
  (void)dbg;
  if (scn == nullptr) return -1;
  Rng* r = scn->rngSP;
  const int n = scn->numRng;
  for (int i = 0; i < n; ++i) r[i].div = 0;
  for (int i = 0; i < n; ++i) {
    r[i].clpStS.type = 1;
    r[i].clpStS.no = i;
    r[i].clpEdS.type = 2;
    r[i].clpEdS.no = i;
  }
  for (int i = 0; i < n; ++i) {
    if (i > 0 && sameSource(r[i], r[i - 1])) r[i].div = r[i - 1].div = 1;
    if (i + 1 < n && sameSource(r[i], r[i + 1])) r[i].div = r[i + 1].div = 1;
  }
  return 0;
}

// Whether the parameters of ranges a..b-1 never go down: the stable sort
// would then leave them as they are (no later range orders before an
// earlier one).
bool inOrder(const Rng* r, int a, int b) {
  for (int i = a; i + 1 < b; ++i) {
    if (!(r[i].clpStS.par <= r[i + 1].clpStS.par)) return false;
  }
  return true;
}

// The end of the run of ranges from a whose clipped starts share a scan
// block.
int runEnd(const Rng* r, int n, int a) {
  int b = a + 1;
  while (b < n && clp::Blk(r[b]) == clp::Blk(r[a])) ++b;
  return b;
}

// Sorts every run of ranges whose clipped starts share a scan block.
int sortRuns(NSkvnfUnCutRng* scn) {
  Rng* r = scn->rngSP;
  const int n = scn->numRng;
  for (int a = 0; a < n;) {
    const int b = runEnd(r, n, a);
    if (b - a >= 2 && !inOrder(r, a, b) &&
        trs::StableSort(r + a, b - a, BDG_ID_NSkvnChkUcr01, kvnCU1Sub02) != 0)
      return -1;
    a = b;
  }
  return 0;
}

// Whether range b repeats range a: neither deleted, both ends within
// DISTANCE.
bool repeats(const Rng& a, const Rng& b, double d2) {
  return !deleted(a) && !deleted(b) && zqDist2(3, a.clpStS.pntS, b.clpStS.pntS) < d2 &&
         zqDist2(3, a.clpEdS.pntS, b.clpEdS.pntS) < d2;
}

// Removes every range that repeats an earlier range kept, one by one:
// each range against every later one. 0; -1 a shrinking failed.
int dropDuplicatesPairwise(NSkvnfUnCutRng* scn, double d2) {
  for (int k = 0; scn->numRng >= 2 && k < scn->numRng; ++k) {
    for (int l = k + 1; l < scn->numRng && scn->rngSP != nullptr;) {
      if (repeats(scn->rngSP[k], scn->rngSP[l], d2)) {
        if (const int st = kvnDelScnRng(scn, l); st != 0) return st;
      } else {
        ++l;
      }
    }
  }
  return 0;
}

// Removes every range that repeats an earlier range kept, taking the
// ranges in their order, as dropDuplicatesPairwise does. Only ranges whose
// starts lie within DISTANCE along one axis can repeat each other, so each
// range is compared with its neighbours in the order of that coordinate (a
// start that is not a number repeats nothing); without memory for that
// order every pair is compared. 0; -1 the shrinking failed.
int dropDuplicates(NSkvnfUnCutRng* scn) {
  const int n = scn->numRng;
  if (n < 2 || scn->rngSP == nullptr) return 0;
  Rng* r = scn->rngSP;
  const int ax = scn->scnInf.scnDir == 1 || scn->scnInf.scnDir == 2 ? 0 : 1;
  const double d2 = clp::Dist() * clp::Dist();
  // A line of few ranges, as most are, is first tried pair by pair: where
  // no range repeats another there is nothing to remove, and no order of
  // starts is needed to tell.
  constexpr int kFewPairs = 16;
  if (n <= kFewPairs) {
    bool any = false;
    for (int k = 0; k < n && !any; ++k) {
      for (int l = k + 1; l < n && !any; ++l) any = repeats(r[k], r[l], d2);
    }
    if (!any) return 0;
  }
  struct Key {
    double v;
    int i;
  };
  auto* ord = static_cast<Key*>(BmAllocAry(BDG_ID_NSkvnChkUcr01, n, sizeof(Key)));
  auto* at = static_cast<int*>(BmAllocAry(BDG_ID_NSkvnChkUcr01, n, sizeof(int)));
  auto* gone = static_cast<unsigned char*>(BmAllocAry(BDG_ID_NSkvnChkUcr01, n, 1));
  auto done = [&](int st) {
    for (void* a : {static_cast<void*>(ord), static_cast<void*>(at), static_cast<void*>(gone)}) {
      if (a != nullptr) BmFreeArea(a);
    }
    return st;
  };
  if (ord == nullptr || at == nullptr || gone == nullptr) return done(dropDuplicatesPairwise(scn, d2));
  int m = 0;
  for (int i = 0; i < n; ++i) {
    gone[i] = 0;
    at[i] = -1;
    const double v = r[i].clpStS.pntS[ax];
    if (v == v) ord[m++] = Key{v, i};
  }
  auto byV = [](const Key* a, const Key* b) { return a->v < b->v ? -1 : (b->v < a->v ? 1 : 0); };
  if (trs::StableSort(ord, m, BDG_ID_NSkvnChkUcr01, byV) != 0) return done(dropDuplicatesPairwise(scn, d2));
  for (int p = 0; p < m; ++p) at[ord[p].i] = p;
  for (int l = 0; l < n; ++l) {
    const int p = at[l];
    bool dup = false;
    for (int dir = -1; p >= 0 && dir <= 1 && !dup; dir += 2) {
      for (int q = p + dir; q >= 0 && q < m && !dup; q += dir) {
        const double dv = ord[q].v - ord[p].v;
        if (!(dv * dv < d2)) break;
        const int k = ord[q].i;
        dup = k < l && gone[k] == 0 && repeats(r[k], r[l], d2);
      }
    }
    gone[l] = dup ? 1 : 0;
  }
  int kept = 0;
  for (int l = 0; l < n; ++l) {
    if (gone[l] != 0) continue;
    if (kept != l) std::memmove(static_cast<void*>(&r[kept]), &r[l], sizeof *r);
    ++kept;
  }
  if (kept == n) return done(0);
  trsix::Edited();
  scn->numRng = kept;
  // When the shrink fails the ranges kept are still in order in the larger
  // array.
  void* s = BmReallocAry(r, kept, sizeof *r);
  if (s != nullptr) scn->rngSP = r = static_cast<Rng*>(s);
  for (int i = 0; i < kept; ++i) r[i].clpStS.no = r[i].clpEdS.no = i;
  return done(s == nullptr ? -1 : 0);
}

// The removal steps of one line; 0, or the failed removal's status (*who
// names the callee).
int cleanLine(NSkvnfUnCutRng* scn, const char** who) {
  *who = "kvnCU1Sub02";
  if (scn->numRng >= 2 && sortRuns(scn) != 0) return -1;
  *who = "kvnDelScnRng";
  for (int i = 0; i < scn->numRng && scn->rngSP != nullptr;) {
    Rng& r = scn->rngSP[i];
    if (!deleted(r) && zqDist2(3, r.clpStS.pntS, r.clpEdS.pntS) < 1.0e-8) {
      if (const int st = kvnDelScnRng(scn, i); st != 0) return st;
    } else {
      ++i;
    }
  }
  if (const int st = dropDuplicates(scn); st != 0) return st;
  for (int i = 0; scn->numRng >= 2 && i < scn->numRng;) {
    const Rng& r = scn->rngSP[i];
    if (!deleted(r) && r.clpStS.par > r.clpEdS.par) {
      if (const int st = kvnDelScnRng(scn, i); st != 0) return st;
    } else {
      ++i;
    }
  }
  return 0;
}

// Whether cleaning the line again would leave it as it is. The steps that
// remove ranges find nothing more on a line they cleaned, and the numbering
// follows from the ranges; only the sort may move ranges again, when two
// starts of one run lie within its tolerance the wrong way round or the
// removals joined two runs of one block.
bool cleanAgainKeeps(const NSkvnfUnCutRng* scn) {
  const Rng* r = scn->rngSP;
  const int n = r != nullptr ? scn->numRng : 0;
  for (int a = 0; a < n;) {
    const int b = runEnd(r, n, a);
    if (b - a >= 2 && !inOrder(r, a, b)) return false;
    a = b;
  }
  return true;
}

constexpr char kMe[] = "NSkvnChkUcr01";

// The failure line of a step of the clean; -2.
int failed(const BdgTrcGuard& g, const char* who, int st) {
  std::printf("\n[%s ERROR] in %s(): %d [ CL No. %d ]\n", kMe, who, st, NSkvnxCLNo);
  if (g.snapping()) BdgSnpLinF("%s  Return Status: %d", kMe, -2);
  return -2;
}

// The lines of one family that a clean takes: all of them (at null), or
// the lines listed in at.
struct Family {
  NSkvnfUnCutRng* lines;
  int num;
  const std::int32_t* at;
  int numAt;
  int line(int k) const { return at != nullptr ? at[k] : k; }
  int count() const { return at != nullptr ? numAt : num; }
};

// Cleans the lines of f, then renumbers them. 0, or -2 (the lines before
// the failing one stay cleaned).
int cleanFamily(const BdgTrcGuard& g, const Family& f, int dbg) {
  for (int k = 0; k < f.count(); ++k) {
    NSkvnfUnCutRng* scn = &f.lines[f.line(k)];
    if (scn->numRng <= 0 || scn->rngSP == nullptr) continue;
    const char* who = nullptr;
    if (const int st = cleanLine(scn, &who); st != 0) return failed(g, who, st);
  }
  for (int k = 0; k < f.count(); ++k) {
    NSkvnfUnCutRng* scn = &f.lines[f.line(k)];
    if (scn->numRng <= 0 || scn->rngSP == nullptr) continue;
    if (const int st = kvnCU1Sub00(dbg, scn); st != 0) return failed(g, "kvnCU1Sub00", st);
  }
  return 0;
}

// Whether a clean's steps write trace lines: the pass then cleans every
// line, so that the trace is the same.
bool stepsTraced() {
  return !BdgTraceQuiet(BDG_ID_kvnCU1Sub00) || !BdgTraceQuiet(BDG_ID_kvnCU1Sub02) ||
         !BdgTraceQuiet(BDG_ID_kvnDelScnRng);
}

#ifndef NDEBUG
// The debug build checks that every line the pass does not hold due is one
// the clean would leave as it is, on a copy, and stops the program on a
// line changed untold.
void checkUntold(const trs::ClipPass* p) {
  for (int d = 0; d < 2; ++d) {
    for (int li = 0; li < p->num[d]; ++li) {
      const NSkvnfUnCutRng* scn = &p->lines[d][li];
      if (p->due[d][li] != 0 || scn->numRng <= 0 || scn->rngSP == nullptr) continue;
      NSkvnfUnCutRng copy = *scn;
      copy.rngSP = static_cast<Rng*>(BmAllocAry(BDG_ID_NSkvnChkUcr01, scn->numRng, sizeof(Rng)));
      if (copy.rngSP == nullptr) continue;
      std::memcpy(static_cast<void*>(copy.rngSP), scn->rngSP,
                  static_cast<std::size_t>(scn->numRng) * sizeof(Rng));
      const char* who = nullptr;
      const bool cleaned = cleanLine(&copy, &who) == 0 && kvnCU1Sub00(0, &copy) == 0;
      const bool same = copy.numRng == scn->numRng && copy.rngSP != nullptr &&
                        std::memcmp(copy.rngSP, scn->rngSP,
                                    static_cast<std::size_t>(scn->numRng) * sizeof(Rng)) == 0;
      if (copy.rngSP != nullptr) BmFreeArea(copy.rngSP);
      if (cleaned && !same) {
        std::fprintf(stderr, "\n### NSkvnChkUcr01: a line's ranges changed untold\n");
        std::abort();
      }
    }
  }
}
#endif

// The clean of the pass's due lines, each left due again when a second
// clean might still reorder it. 0 or -2.
int cleanDue(const BdgTrcGuard& g, trs::ClipPass* p, int dbg) {
  for (int d = 0; d < 2; ++d) {
    if (p->numDue[d] <= 0) continue;
    std::int32_t* at = p->dueAt[d];
    auto up = [](const std::int32_t* a, const std::int32_t* b) {
      return *a < *b ? -1 : (*b < *a ? 1 : 0);
    };
    // Without memory for the order the lines go in the order they became due.
    (void)trs::StableSort(at, p->numDue[d], BDG_ID_NSkvnChkUcr01, up);
    const Family due{p->lines[d], p->num[d], at, p->numDue[d]};
    if (const int st = cleanFamily(g, due, dbg); st != 0) return st;
    int kept = 0;
    for (int k = 0; k < p->numDue[d]; ++k) {
      const int li = at[k];
      if (cleanAgainKeeps(&p->lines[d][li])) {
        p->due[d][li] = 0;
      } else {
        at[kept++] = li;
      }
    }
    p->numDue[d] = kept;
  }
  return 0;
}

// The clean of every line; with a pass, the lines a second clean might
// still reorder become its due lines. 0 or -2.
int cleanAll(const BdgTrcGuard& g, NSkvnfUnCutRegion* ucr, trs::ClipPass* p, int dbg) {
  for (int fam = 0; fam < 2; ++fam) {
    NSkvnfUnCutRng* lines = fam == 0 ? ucr->xScnSP : ucr->yScnSP;
    const int num = lines == nullptr ? 0 : fam == 0 ? ucr->numScnX : ucr->numScnY;
    if (const int st = cleanFamily(g, Family{lines, num, nullptr, 0}, dbg); st != 0) return st;
    if (p == nullptr || p->num[fam] != num) continue;
    p->numDue[fam] = 0;
    for (int li = 0; li < num; ++li) {
      p->due[fam][li] = 0;
      if (!cleanAgainKeeps(&lines[li])) trs::PassDue(p, fam, li);
    }
  }
  return 0;
}

int chkUcr01(const BdgTrcGuard& g, NSkvnfOfsClpArg* arg, trs::ClipPass** passP) {
  if (arg == nullptr || arg->ucrSP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", kMe, NSkvnxCLNo);
    if (g.snapping()) BdgSnpLinF("%s  Return Status: %d", kMe, -1);
    return -1;
  }
  NSkvnfUnCutRegion* ucr = arg->ucrSP;
  const int dbg = trs::DbgOn(g) ? 1 : 0;
  trs::ClipPass* p = nullptr;
  if (passP != nullptr && stepsTraced()) {
    if (*passP != nullptr) (*passP)->dueOk = 0;
  } else if (passP != nullptr) {
    p = trs::PassForClean(passP, ucr);
  }
  const bool some = p != nullptr && p->dueOk != 0;
  if (p != nullptr) p->dueOk = 0;
  // A clean of every line may change any: the next CL looks at them all.
  if (!some && passP != nullptr && *passP != nullptr) (*passP)->whole = 1;
  const int st = some ? cleanDue(g, p, dbg) : cleanAll(g, ucr, p, dbg);
  if (st != 0 || p == nullptr) return st;
  p->dueOk = 1;
#ifndef NDEBUG
  checkUntold(p);
#endif
  return 0;
}

}  // namespace

int NSkvnChkUcr01(NSkvnfOfsClpArg* arg) {
  BDG_TRACE(BDG_ID_NSkvnChkUcr01, "NSkvnChkUcr01");
  return chkUcr01(bdg_trc, arg, nullptr);
}

namespace trs {

int ChkUcr01(NSkvnfOfsClpArg* arg, ClipPass** passP) {
  BDG_TRACE(BDG_ID_NSkvnChkUcr01, "NSkvnChkUcr01");
  return chkUcr01(bdg_trc, arg, passP);
}

}  // namespace trs
