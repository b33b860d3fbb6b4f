// The CL records of a divided area and their basic operations: the CL info
// list, the trace line being made, the range array of a scan path, the
// deletion of CL, and the turning of a trace line into an element path.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_cch.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr std::int32_t kNoParent = 1000000000;
constexpr std::int32_t kStep = 100;  // growth of the entry array and of a parent list

const NSkvnfSlvPrm* slv() { return NSkvnxPrmSet.slvPrmSP; }

// The open trace run, or null.
NSkvnfChainRun* chain() { return NSkvnxRunCch.chainSP; }

bool runsOver(const NSplbfPthPts* pth) { return pth != nullptr && chain() != nullptr && chain()->pth == pth; }

// The list of the run, null when there is none yet.
const NSkvnfCLInfHed* runList() {
  const NSkvnfChainRun* c = chain();
  return c != nullptr && c->infP != nullptr ? *c->infP : nullptr;
}

// Point types that do not widen the scan extent of a trace line.
bool noExtent(std::int32_t type) {
  return type == 3 || type == 4 || type == 5 || type == 7 || type == 9;
}

// The first entry of number no. In a trace run's list, whose numbers rise,
// a binary search finds it (the only one).
const NSkvnfCLInf* findNo(const NSkvnfCLInfHed* h, std::int32_t no) {
  if (chain() != nullptr && chain()->pth != nullptr && chain()->numbersRise && runList() == h) {
    const NSkvnfCLInf* begin = h->clInfA;
    const NSkvnfCLInf* end = begin + h->numCL;
    const NSkvnfCLInf* e = std::lower_bound(
        begin, end, no, [](const NSkvnfCLInf& c, std::int32_t v) { return c.No < v; });
    return e != end && e->No == no ? e : nullptr;
  }
  for (std::int32_t i = 0; i < h->numCL; ++i) {
    if (h->clInfA[i].No == no) return &h->clInfA[i];
  }
  return nullptr;
}

// The numbers a parent list holds, by hash, once the list is too long to
// be searched number by number for every point of a long line: open
// addressing over a power of two of slots, -1 (never listed) marking a
// free slot. Without memory for it the list is searched as before.
struct ParentSet {
  std::int32_t* slot = nullptr;
  std::int32_t mask = 0;
  std::int32_t held = 0;
};
constexpr std::int32_t kHashFrom = 16;  // list length from which the set is kept

std::int32_t* parentSlot(const ParentSet& s, std::int32_t no) {
  std::uint32_t k = (static_cast<std::uint32_t>(no) * 0x9E3779B1u) & static_cast<std::uint32_t>(s.mask);
  while (s.slot[k] != -1 && s.slot[k] != no) k = (k + 1) & static_cast<std::uint32_t>(s.mask);
  return &s.slot[k];
}

// The set made again with room for twice `want` numbers, holding the list
// l; false without memory (the set is then dropped).
bool parentRoom(ParentSet* s, const std::int32_t* l, std::int32_t want) {
  std::int32_t n = 32;
  while (n < 2 * want) n *= 2;
  if (s->slot != nullptr) BmFreeArea(s->slot);
  *s = ParentSet{};
  auto* a = static_cast<std::int32_t*>(BmAllocAry(BDG_ID_kvnMCISub00, n, 4));
  if (a == nullptr) return false;
  for (std::int32_t k = 0; k < n; ++k) a[k] = -1;
  *s = ParentSet{a, n - 1, 0};
  for (std::int32_t k = 1; k <= l[0]; ++k) *parentSlot(*s, l[k]) = l[k];
  s->held = l[0];
  return true;
}

// Whether no is in the list l (first number at l[1], count at l[0]).
bool listed(const ParentSet& s, const std::int32_t* l, std::int32_t no) {
  if (s.slot != nullptr) return *parentSlot(s, no) == no;
  for (std::int32_t k = 1; k <= l[0]; ++k) {
    if (l[k] == no) return true;
  }
  return false;
}

// Gathers the clip-CL numbers of the trace line's points of types 1 to 4
// into a list (count, then the numbers, each once, in the order first
// met). 0; -1 no memory.
int kvnMCISub00(const NSkvnfCLData* trs, std::int32_t** listP) {
  BDG_TRACE(BDG_ID_kvnMCISub00, "kvnMCISub00");
  std::int32_t cap = 99;
  auto* l = static_cast<std::int32_t*>(BmAllocAry(bdg_trc.id(), cap + 1, 4));
  if (l == nullptr) return -1;
  l[0] = 0;
  ParentSet set;
  bool setTried = false;
  auto done = [&](int st) {
    if (set.slot != nullptr) BmFreeArea(set.slot);
    return st;
  };
  // The number of the point before, when it was one of the list: a run of
  // points clipped by one CL asks once.
  std::int32_t prev = -1;
  for (const NSkvnfCLPoint* p = trs->clPntSP; p != nullptr; p = p->nxtSP) {
    const NSkvnfCLPtInf& c = p->clptS;
    if (c.type < 1 || c.type > 4 || c.clipCLNo == -1) continue;
    if (c.clipCLNo == prev || listed(set, l, c.clipCLNo)) {
      prev = c.clipCLNo;
      continue;
    }
    if (l[0] == cap) {
      auto* g = static_cast<std::int32_t*>(BmReallocAry(l, cap + kStep + 1, 4));
      if (g == nullptr) {
        BmFreeArea(l);
        return done(-1);
      }
      l = g;
      cap += kStep;
    }
    l[++l[0]] = c.clipCLNo;
    prev = c.clipCLNo;
    if (set.slot != nullptr && 2 * (set.held + 1) <= set.mask + 1) {
      *parentSlot(set, c.clipCLNo) = c.clipCLNo;
      ++set.held;
    } else if (l[0] >= kHashFrom && (set.slot != nullptr || !setTried)) {
      setTried = true;
      (void)parentRoom(&set, l, l[0]);
    }
  }
  *listP = l;
  return done(0);
}

// The group of the new entry e (its parents already set).
int kvnMCISub01(const NSkvnfCLInfHed* h, const NSkvnfCLData* trs, NSkvnfCLInf* e) {
  BDG_TRACE(BDG_ID_kvnMCISub01, "kvnMCISub01");
  if (trs == nullptr) {
    const NSkvnfSlvPrm* s = slv();
    const bool ring = s != nullptr && s->pitTyp == 1 && s->areTyp == 2 && NSkvnxOfstSideFlg == 2;
    e->clGrp = ring && e->No > NSkvnxGudLoopNumA[0] ? 5 : 2;
    return 0;
  }
  if (e->parentP == nullptr) {
    const NSkvnfCLInf* p = findNo(h, e->preId);
    e->clGrp = p != nullptr ? p->clGrp : 0;
    return 0;
  }
  std::int32_t grp = 0;
  for (std::int32_t k = 1; k <= e->parentP[0]; ++k) {
    const NSkvnfCLInf* p = findNo(h, e->parentP[k]);
    if (p == nullptr) continue;
    if (grp == 0) {
      grp = p->clGrp;
    } else if (p->clGrp != grp) {
      grp = 3;
      break;
    }
  }
  e->clGrp = grp;
  return 0;
}

}  // namespace

int NSkvnMkCLInfo(NSkvnfCLInfHed** listP, int level, int clType, NSkvnfCLData* trs,
                  NSplbfEltPPts* elt) {
  BDG_TRACE(BDG_ID_NSkvnMkCLInfo, "NSkvnMkCLInfo");
  static const char me[] = "NSkvnMkCLInfo";
  if (listP == nullptr || elt == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  if (*listP == nullptr) {
    auto* h = static_cast<NSkvnfCLInfHed*>(BmAllocArea(bdg_trc.id(), sizeof(NSkvnfCLInfHed)));
    auto* a = static_cast<NSkvnfCLInf*>(BmAllocAry(bdg_trc.id(), kStep, sizeof(NSkvnfCLInf)));
    if (h == nullptr || a == nullptr) {
      if (h != nullptr) BmFreeArea(h);
      if (a != nullptr) BmFreeArea(a);
      std::printf("\n[%s ERROR] BmAllocArea is NULL [ CL No. %d ]\n", me, NSkvnxCLNo);
      return BdgFail(-2);
    }
    std::memset(h, 0, sizeof *h);
    h->maxCL = kStep;
    h->clInfA = a;
    *listP = h;
  }
  NSkvnfCLInfHed* h = *listP;
  if (h->numCL >= h->maxCL) {
    auto* a = static_cast<NSkvnfCLInf*>(
        BmReallocAry(h->clInfA, static_cast<std::int64_t>(h->maxCL) + kStep, sizeof(NSkvnfCLInf)));
    if (a == nullptr) {
      std::printf("\n[%s ERROR] BmReallocArea is NULL [ CL No. %d ]\n", me, NSkvnxCLNo);
      return BdgFail(-3);
    }
    h->clInfA = a;
    h->maxCL += kStep;
  }
  // The entry is filled in place and counted only once it is complete.
  NSkvnfCLInf& e = h->clInfA[h->numCL];
  std::memset(&e, 0, sizeof e);
  e.No = e.Id = elt->typnum;
  e.Lvl = level;
  e.clPtrSP = elt;
  e.clType = level == 0 && clType == NSkvncCLSmooth && elt->reladr != 0 ? elt->reladr : clType;

  bool closed = false;
  if (elt->numPnt > 0 && elt->pntsSP != nullptr) {
    const double* a = elt->pntsSP[0].cpntA;
    const double* b = elt->pntsSP[elt->numPnt - 1].cpntA;
    const double d2 = (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                      (a[2] - b[2]) * (a[2] - b[2]);
    closed = d2 < clm::Dist() * clm::Dist();
  }
  if (slv() != nullptr && slv()->pitTyp == 2 && slv()->areTyp == 1) closed = false;

  if (trs == nullptr) {
    e.grpId = 1;
    e.preId = 0;
  } else if (clType == NSkvncCLSeq) {
    e.preId = e.No - 1;
  } else {
    std::int32_t* l = nullptr;
    if (kvnMCISub00(trs, &l) != 0) {
      std::printf("\n[%s ERROR] on %s(): %d ]\n", me, "kvnMCISub00", -1);
      return -4;
    }
    if (l[0] == 1) {
      e.preId = l[1];
      BmFreeArea(l);
    } else {
      auto* t = static_cast<std::int32_t*>(BmReallocAry(l, l[0] + 1, 4));
      if (t != nullptr) l = t;
      e.parentP = l;
      e.preId = kNoParent;
      for (std::int32_t k = 1; k <= l[0]; ++k) {
        if (l[k] < e.preId) e.preId = l[k];
      }
    }
  }
  auto drop = [&](int st) {
    if (e.parentP != nullptr) BmFreeArea(e.parentP);
    e.parentP = nullptr;
    return st;
  };
  if (kvnMCISub01(h, trs, &e) != 0) {
    std::printf("\n[%s ERROR] on %s(): %d ]\n", me, "kvnMCISub01", -1);
    return drop(-6);
  }
  if (e.clType == NSkvncCLHalfP) {
    const NSkvnfCLInf* p = findNo(h, e.preId);
    if (p == nullptr) {
      std::printf("\n[%s ERROR] Not Find: Given CL's Parent\n", me);
      return drop(-5);
    }
    e.Lvl = p->Lvl + 1;
  }
  elt->opnflg = closed ? 1 : 0;
  h->numCL += 1;
  if (chain() != nullptr && chain()->pth != nullptr && runList() == h && h->numCL > 1 &&
      h->clInfA[h->numCL - 2].No >= e.No) {
    chain()->numbersRise = false;
  }
  return 0;
}

int NSkvnAddTrpCL(int clno, NSkvnfCLData** trsP, int addDir, NSkvnfCLPoint** basP,
                  NSkvnfCLPoint* newP) {
  BDG_TRACE(BDG_ID_NSkvnAddTrpCL, "NSkvnAddTrpCL");
  static const char me[] = "NSkvnAddTrpCL";
  if (trsP == nullptr || basP == nullptr || newP == nullptr ||
      (*trsP != nullptr && (*trsP)->clPntSP != nullptr && *basP == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  if (*trsP == nullptr) {
    auto* t = static_cast<NSkvnfCLData*>(BmAllocArea(bdg_trc.id(), sizeof(NSkvnfCLData)));
    if (t == nullptr) {
      std::printf("\n[%s ERROR] BmAllocArea() return NULL [ CL No. %d ]\n", me, NSkvnxCLNo);
      return -2;
    }
    std::memset(t, 0, sizeof *t);
    t->clno = clno;
    t->clsflg = -1;
    t->xScnA[0] = t->yScnA[0] = kNoParent;
    for (int a = 0; a < 3; ++a) {
      t->minA[a] = 1.0e9;
      t->maxA[a] = -1.0e9;
    }
    *trsP = t;
  }
  NSkvnfCLData* t = *trsP;
  if (t->clPntSP == nullptr) {
    t->clPntSP = newP;
  } else {
    if (newP->preSP != nullptr || newP->nxtSP != nullptr) {
      std::printf("\n[%s ERROR] Add Data pre/nxt-pointer != NULL [ CL No. %d ]\n", me, NSkvnxCLNo);
      return -3;
    }
    NSkvnfCLPoint* b = *basP;
    if (addDir == 1) {
      newP->preSP = b;
      newP->nxtSP = b->nxtSP;
      if (b->nxtSP != nullptr) b->nxtSP->preSP = newP;
      b->nxtSP = newP;
    } else if (addDir == -1) {
      newP->nxtSP = b;
      newP->preSP = b->preSP;
      if (b->preSP != nullptr) b->preSP->nxtSP = newP;
      b->preSP = newP;
    } else {
      std::printf("\n[%s ERROR] Given Add Direct [ CL No. %d ]\n", me, NSkvnxCLNo);
      return -4;
    }
    // The head moves only when the point went in before it: walking back
    // from the old head costs nothing then, where walking back from the
    // new point made building a line of n points take n^2 steps.
    NSkvnfCLPoint* f = newP->preSP == nullptr ? newP : t->clPntSP;
    while (f->preSP != nullptr) f = f->preSP;
    t->clPntSP = f;
  }
  *basP = newP;
  t->numclp += 1;
  for (int a = 0; a < 3; ++a) {
    if (newP->clptS.pntS[a] < t->minA[a]) t->minA[a] = newP->clptS.pntS[a];
    if (newP->clptS.pntS[a] > t->maxA[a]) t->maxA[a] = newP->clptS.pntS[a];
  }
  if (noExtent(newP->clptS.type)) return 0;
  auto widen = [](std::int32_t* ext, std::int32_t no) {
    if (no < ext[0]) ext[0] = no;
    if (no > ext[1]) ext[1] = no;
  };
  const int dir = newP->scnInfS.scnDir;
  std::int32_t* own = nullptr;
  std::int32_t* other = nullptr;
  if (dir == 1 || dir == 2) {
    own = t->xScnA;
    other = t->yScnA;
  } else if (dir == 3 || dir == 4) {
    own = t->yScnA;
    other = t->xScnA;
  } else {
    std::printf("\n[%s ERROR] Scan Direction != x,y [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -5;
  }
  widen(own, newP->scnInfS.pthNo);
  if (newP->clptS.koshi == 1) widen(other, newP->scnInf2S.pthNo);
  return 0;
}

int NSkvnGetMemRG(NSkvnfUnCutRng* scn) {
  BDG_TRACE(BDG_ID_NSkvnGetMemRG, "NSkvnGetMemRG");
  static const char me[] = "NSkvnGetMemRG";
  if (scn == nullptr || scn->numRng < 0) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  const std::int32_t n = scn->numRng;
  auto* r = static_cast<NSkvnfScnRng*>(
      n == 0 || scn->rngSP == nullptr
          ? BmAllocAry(bdg_trc.id(), 1, sizeof(NSkvnfScnRng))
          : BmReallocAry(scn->rngSP, static_cast<std::int64_t>(n) + 1, sizeof(NSkvnfScnRng)));
  if (r == nullptr) {
    std::printf("\n[%s ERROR] BmAllocArea() return NULL numrng=%d [ CL No. %d ]\n", me, n,
                NSkvnxCLNo);
    return -2;
  }
  if (n == 0 && scn->rngSP != nullptr) BmFreeArea(scn->rngSP);
  scn->rngSP = r;
  NSkvnfScnRng& g = r[n];
  std::memset(&g, 0, sizeof g);
  for (int a = 0; a < 3; ++a) {
    g.boxA[a] = 1.0e9;
    g.boxA[a + 3] = -1.0e9;
  }
  NSkvnfCLPtInf& s = g.rngStS;
  s.clip = 1;
  s.useFlg = 1;
  s.par = s.clippar = 1.0e9;
  for (int a = 0; a < 3; ++a) s.pntS[a] = s.dblA[a] = 1.0e9;
  g.rngEdS = g.clpStS = g.clpEdS = s;
  for (NSkvnfCLPtInf* c : {&g.clpStS, &g.clpEdS}) {
    c->no = -1;
    c->type = c->clip = c->koshi = c->trcIdx = c->scnBlk = 0;
    c->trcFlg = 0;
    c->par = 0.0;
    c->pntS[0] = c->pntS[1] = c->pntS[2] = 0.0;
  }
  scn->numRng = n + 1;
  return 0;
}

namespace {

// Takes the element path out of the CL paths' chain (unless the caller
// took it out already, `out`) and releases it with its points. 0; -1 not
// in the chain.
int kvnDCLSub02(NSplbfPthPts* pth, NSplbfEltPPts* elt, bool out = false) {
  BDG_TRACE(BDG_ID_kvnDCLSub02, "kvnDCLSub02");
  if (elt == nullptr) return 0;
  if (!out) {
    NSplbfEltPPts* pre = nullptr;
    NSplbfEltPPts* e = pth->eltPPtsSP;
    while (e != nullptr && e != elt) {
      pre = e;
      e = e->nextSP;
    }
    if (e == nullptr) return -1;
    if (pre == nullptr) {
      pth->eltPPtsSP = elt->nextSP;
    } else {
      pre->nextSP = elt->nextSP;
    }
    pth->numEltPPts -= 1;
  }
  if (elt->pntsSP != nullptr) BmFreeArea(elt->pntsSP);
  BmFreeArea(elt);
  return 0;
}

// Removes entry i: its element path, its parent list, and the entry itself.
int delEntry(NSplbfPthPts* pth, NSkvnfCLInfHed* inf, std::int32_t i) {
  NSkvnfCLInf& e = inf->clInfA[i];
  if (kvnDCLSub02(pth, e.clPtrSP) != 0) return -1;
  if (e.parentP != nullptr) BmFreeArea(e.parentP);
  std::memmove(&inf->clInfA[i], &inf->clInfA[i + 1],
               sizeof(NSkvnfCLInf) * static_cast<std::size_t>(inf->numCL - i - 1));
  inf->numCL -= 1;
  return 0;
}

// Whether entry c goes: mode 7 (work) the work CL of the level, mode 1
// those of other levels.
bool goes(const NSkvnfCLInf& c, int level, bool work) {
  return work ? c.Lvl == level && c.clType == NSkvncCLWork : c.Lvl != level;
}

// Deletes the entries that go one after the other, each deleted work CL
// naming its parent instead of itself in the entries after it (work);
// the entries before a failing one stay deleted. 0; -1 an element path not
// in the chain.
int deleteInTurn(NSplbfPthPts* pth, NSkvnfCLInfHed* inf, int level, bool work) {
  // A deletion that stops half way leaves the chain as it is: the run
  // walks it again.
  if (runsOver(pth)) clm::ChainStep(pth, nullptr, 0, false);
  for (std::int32_t i = 0; i < inf->numCL;) {
    const NSkvnfCLInf d = inf->clInfA[i];
    if (!goes(d, level, work)) {
      ++i;
      continue;
    }
    for (std::int32_t j = i + 1; work && j < inf->numCL; ++j) {
      NSkvnfCLInf& c = inf->clInfA[j];
      if (c.preId == d.No) c.preId = d.preId;
      for (std::int32_t k = 1; c.parentP != nullptr && k <= c.parentP[0]; ++k) {
        if (c.parentP[k] == d.No) {
          c.parentP[k] = d.preId;
          break;
        }
      }
    }
    if (delEntry(pth, inf, i) != 0) return -1;
  }
  return 0;
}

// Where the element paths of the marked entries leave the chain, found in
// one walk of it: m pairs, in chain order, of a path and the last path
// before it that stays (null: the chain's head), at (*blockP) + m; the
// block (paths in address order, then the pairs) is the caller's to free.
// The count m, or -1 without memory, or when a path is named twice or is
// not in the chain (then *blockP is null).
int cutsOf(const NSplbfPthPts* pth, const NSkvnfCLInfHed* inf, const std::uint8_t* gone,
           NSplbfEltPPts*** blockP) {
  *blockP = nullptr;
  int m = 0;
  for (std::int32_t i = 0; i < inf->numCL; ++i) m += gone[i] != 0 && inf->clInfA[i].clPtrSP != nullptr ? 1 : 0;
  if (m == 0) return 0;
  auto** e = static_cast<NSplbfEltPPts**>(
      BmAllocAry(BDG_ID_NSkvnDelCLLst, 3 * static_cast<std::int64_t>(m), sizeof(NSplbfEltPPts*)));
  if (e == nullptr) return -1;
  for (std::int32_t i = 0, k = 0; i < inf->numCL; ++i) {
    if (gone[i] != 0 && inf->clInfA[i].clPtrSP != nullptr) e[k++] = inf->clInfA[i].clPtrSP;
  }
  auto byAddress = [](NSplbfEltPPts* const* a, NSplbfEltPPts* const* b) {
    const std::less<const NSplbfEltPPts*> lt;
    return lt(*a, *b) ? -1 : (lt(*b, *a) ? 1 : 0);
  };
  bool ok = mch::StableSort(e, m, BDG_ID_NSkvnDelCLLst, byAddress) == 0;
  for (int k = 1; ok && k < m; ++k) ok = e[k] != e[k - 1];
  NSplbfEltPPts** cut = e + m;
  int found = 0;
  NSplbfEltPPts* kept = nullptr;
  for (NSplbfEltPPts* c = pth->eltPPtsSP; ok && c != nullptr && found < m; c = c->nextSP) {
    if (!std::binary_search(e, e + m, c, std::less<const NSplbfEltPPts*>())) {
      kept = c;
      continue;
    }
    cut[2 * found] = c;
    cut[2 * found + 1] = kept;
    ++found;
  }
  if (!ok || found != m) {
    BmFreeArea(e);
    return -1;
  }
  *blockP = e;
  return m;
}

// The cuts as cutsOf gives them, from the entries' order where the chain
// is the run's list: a path's nearest kept path before it is that of the
// nearest kept entry before it. Each path's link from the entry before it
// is checked (the chain's head for the first entry). The count m, or -1
// without memory or when a link does not hold (then *blockP is null).
int cutsInOrder(const NSplbfPthPts* pth, const NSkvnfCLInfHed* inf, const std::uint8_t* gone,
                NSplbfEltPPts*** blockP) {
  *blockP = nullptr;
  int m = 0;
  for (std::int32_t i = 0; i < inf->numCL; ++i) m += gone[i] != 0 ? 1 : 0;
  if (m == 0) return 0;
  auto** e = static_cast<NSplbfEltPPts**>(
      BmAllocAry(BDG_ID_NSkvnDelCLLst, 3 * static_cast<std::int64_t>(m), sizeof(NSplbfEltPPts*)));
  if (e == nullptr) return -1;
  NSplbfEltPPts** cut = e + m;
  NSplbfEltPPts* kept = nullptr;
  int k = 0;
  for (std::int32_t i = 0; i < inf->numCL; ++i) {
    NSplbfEltPPts* c = inf->clInfA[i].clPtrSP;
    if (gone[i] == 0) {
      kept = c;
      continue;
    }
    const NSplbfEltPPts* prev = i > 0 ? inf->clInfA[i - 1].clPtrSP : nullptr;
    const NSplbfEltPPts* before = i == 0 ? pth->eltPPtsSP : prev != nullptr ? prev->nextSP : nullptr;
    if (c == nullptr || before != c) {
      BmFreeArea(e);
      return -1;
    }
    e[k] = c;
    cut[2 * k] = c;
    cut[2 * k + 1] = kept;
    ++k;
  }
  *blockP = e;
  return m;
}

// The deleted entries by CL number and then place, for the relinking.
struct Gone {
  std::int32_t no;
  std::int32_t at;
};

// The place of the first deleted entry after place `after` and before
// place `before` whose number is no; -1 when there is none.
std::int32_t nextGone(const Gone* g, int m, std::int32_t no, std::int32_t after,
                      std::int32_t before) {
  int lo = 0, hi = m;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (g[mid].no < no || (g[mid].no == no && g[mid].at <= after)) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo < m && g[lo].no == no && g[lo].at < before ? g[lo].at : -1;
}

// The relinking of deleting the marked work CL one after the other, each
// naming its parent instead of itself in the entries after it, done in one
// pass over the entries: the parent an entry ends with follows its chain
// through the deleted entries before it, each taken at most once and in
// their order. pre[] gets, per deleted entry, the parent it had when its
// turn came. 0; -1 without memory (nothing changed).
int relinkAll(NSkvnfCLInfHed* inf, const std::uint8_t* gone) {
  const std::int32_t n = inf->numCL;
  int m = 0;
  for (std::int32_t i = 0; i < n; ++i) m += gone[i] != 0 ? 1 : 0;
  auto* g = static_cast<Gone*>(BmAllocAry(BDG_ID_NSkvnDelCLLst, m > 0 ? m : 1, sizeof(Gone)));
  auto* pre = static_cast<std::int32_t*>(BmAllocAry(BDG_ID_NSkvnDelCLLst, n > 0 ? n : 1, sizeof(std::int32_t)));
  auto done = [&](int st) {
    if (g != nullptr) BmFreeArea(g);
    if (pre != nullptr) BmFreeArea(pre);
    return st;
  };
  if (g == nullptr || pre == nullptr) return done(-1);
  for (std::int32_t i = 0, k = 0; i < n; ++i) {
    if (gone[i] != 0) g[k++] = Gone{inf->clInfA[i].No, i};
  }
  auto byNo = [](const Gone* a, const Gone* b) { return a->no < b->no ? -1 : (b->no < a->no ? 1 : 0); };
  if (mch::StableSort(g, m, BDG_ID_NSkvnDelCLLst, byNo) != 0) return done(-1);
  for (std::int32_t i = 0; i < n; ++i) {
    NSkvnfCLInf& c = inf->clInfA[i];
    std::int32_t v = c.preId;
    for (std::int32_t at = -1, q; (q = nextGone(g, m, v, at, i)) >= 0; at = q) v = pre[q];
    c.preId = pre[i] = v;
    for (std::int32_t at = -1; c.parentP != nullptr;) {
      std::int32_t q = -1;
      for (std::int32_t k = 1; k <= c.parentP[0]; ++k) {
        const std::int32_t t = nextGone(g, m, c.parentP[k], at, i);
        if (t >= 0 && (q < 0 || t < q)) q = t;
      }
      if (q < 0) break;
      for (std::int32_t k = 1; k <= c.parentP[0]; ++k) {
        if (c.parentP[k] == inf->clInfA[q].No) {
          c.parentP[k] = pre[q];
          break;
        }
      }
      at = q;
    }
  }
  return done(0);
}

// Deletes the entries that go (as goes() says): their element paths
// leave the chain in one walk, each entry's path and parent list are
// released in the entries' order, and the kept entries close up. With
// work, the deleted work CL's children are relinked first as deleting them
// one after the other would. When the paths cannot be had that way (a path
// not in the chain or named twice, or no memory) the entries are deleted
// one after the other. 0; -1 an element path not in the chain.
int deleteEntries(NSplbfPthPts* pth, NSkvnfCLInfHed* inf, int level, bool work) {
  auto* gone = static_cast<std::uint8_t*>(
      BmAllocAry(BDG_ID_NSkvnDelCLLst, inf->numCL > 0 ? inf->numCL : 1, 1));
  if (gone == nullptr) return deleteInTurn(pth, inf, level, work);
  for (std::int32_t i = 0; i < inf->numCL; ++i) gone[i] = goes(inf->clInfA[i], level, work) ? 1 : 0;
  NSplbfEltPPts** block = nullptr;
  // Where the chain is the run's list the entries give the cuts; a link
  // that does not hold sends the deletion back to the walk of the chain.
  int m = clm::ChainIsList(pth, inf) ? cutsInOrder(pth, inf, gone, &block) : -1;
  if (m < 0) {
    if (runsOver(pth)) chain()->asList = false;
    m = cutsOf(pth, inf, gone, &block);
  }
  if (m < 0 || (work && relinkAll(inf, gone) != 0)) {
    if (block != nullptr) BmFreeArea(block);
    BmFreeArea(gone);
    return deleteInTurn(pth, inf, level, work);
  }
  // In chain order a path's nearest kept path before it links past it
  // (a run of paths that go is passed one by one). The run's last element,
  // when it goes, gives way to the kept path before it.
  const bool run = runsOver(pth);
  for (int k = 0; k < m; ++k) {
    NSplbfEltPPts* e = block[m + 2 * k];
    NSplbfEltPPts* kept = block[m + 2 * k + 1];
    (kept == nullptr ? pth->eltPPtsSP : kept->nextSP) = e->nextSP;
    pth->numEltPPts -= 1;
    if (run && chain()->tailKnown && chain()->tail == e) chain()->tail = kept;
  }
  if (block != nullptr) BmFreeArea(block);
  if (run) {
    std::int32_t below = 0;
    for (std::int32_t i = 0; i < chain()->marksFrom && i < inf->numCL; ++i) below += gone[i];
    chain()->marksFrom -= below;
  }
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < inf->numCL; ++i) {
    NSkvnfCLInf& e = inf->clInfA[i];
    if (gone[i] == 0) {
      if (kept != i) inf->clInfA[kept] = e;
      ++kept;
      continue;
    }
    kvnDCLSub02(pth, e.clPtrSP, true);
    if (e.parentP != nullptr) BmFreeArea(e.parentP);
  }
  inf->numCL = kept;
  BmFreeArea(gone);
  return 0;
}

// Deletes the work CL (type 7) of a level, relinking their children.
int kvnDCLSub00(NSplbfPthPts* pth, NSkvnfCLInfHed* inf, int level) {
  BDG_TRACE(BDG_ID_kvnDCLSub00, "kvnDCLSub00");
  return deleteEntries(pth, inf, level, true);
}

// Keeps only the CL of the level, as level 1 without parents.
int kvnDCLSub01(NSplbfPthPts* pth, NSkvnfCLInfHed* inf, int level) {
  BDG_TRACE(BDG_ID_kvnDCLSub01, "kvnDCLSub01");
  if (deleteEntries(pth, inf, level, false) != 0) return -1;
  for (std::int32_t i = 0; i < inf->numCL; ++i) {
    NSkvnfCLInf& c = inf->clInfA[i];
    c.Lvl = 1;
    c.preId = 0;
    if (c.parentP != nullptr) BmFreeArea(c.parentP);
    c.parentP = nullptr;
  }
  return 0;
}

}  // namespace

int NSkvnDelCLLst(int mode, NSplbfPthPts* pth, NSkvnfCLInfHed* inf, int level) {
  BDG_TRACE(BDG_ID_NSkvnDelCLLst, "NSkvnDelCLLst");
  static const char me[] = "NSkvnDelCLLst";
  if (mode != 7 && mode != 1) return 0;
  if (pth == nullptr || inf == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  if (mode == 7 && kvnDCLSub00(pth, inf, level) != 0) {
    std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnDCLSub00", -1);
    return -4;
  }
  if (mode == 1 && kvnDCLSub01(pth, inf, level) != 0) {
    std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnDCLSub01", -1);
    return -5;
  }
  return 0;
}

int NSkvnPrjLinCL(NSkvnfCLData* trs, int clno, int reladr, NSplbfEltPPts** eltP) {
  BDG_TRACE(BDG_ID_NSkvnPrjLinCL, "NSkvnPrjLinCL");
  static const char me[] = "NSkvnPrjLinCL";
  (void)clno;  // selects debug listings only
  if (trs == nullptr || eltP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  std::int32_t n = 0;
  for (const NSkvnfCLPoint* p = trs->clPntSP; p != nullptr && n < trs->numclp; p = p->nxtSP) ++n;
  auto* pts = static_cast<NSplbfPlyLPnt*>(BmAllocAry(bdg_trc.id(), n, sizeof(NSplbfPlyLPnt)));
  if (pts == nullptr) {
    std::printf("\n[%s ERROR] BmAllocArea() return NULL [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -2;
  }
  double box[3][2];
  for (auto& b : box) {
    b[0] = 1.0e9;
    b[1] = -1.0e9;
  }
  const NSkvnfCLPoint* p = trs->clPntSP;
  for (std::int32_t i = 0; i < n; ++i, p = p->nxtSP) {
    NSplbfPlyLPnt& q = pts[i];
    const double* s = p->clptS.pntS;
    mch::PlainCutPoint(s, &q);
    q.ccvflg = p->clptS.type == 9 ? 1 : 0;  // read back as the boundary mark
    for (int a = 0; a < 3; ++a) {
      if (s[a] < box[a][0]) box[a][0] = s[a];
      if (s[a] > box[a][1]) box[a][1] = s[a];
    }
  }
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double off = cal != nullptr ? cal->toolRad + cal->thick : 0.0;
  int nn = 0;
  NSplbfPlyLPnt* np = nullptr;
  const int st = NSkvnPrjLin00(0, off, n, pts, &nn, &np);
  if (st < 0) {
    std::printf("\n[%s ERROR] in NSkvnPrjLin00(): %d [ CL No. %d ]\n", me, st, NSkvnxCLNo);
    BmFreeArea(pts);
    return -4;
  }
  if (st != 1) {
    BmFreeArea(pts);
    pts = np;
    n = nn;
  }
  auto* e = static_cast<NSplbfEltPPts*>(BmAllocArea(bdg_trc.id(), sizeof(NSplbfEltPPts)));
  if (e == nullptr || n < 1 || pts == nullptr) {
    if (e != nullptr) BmFreeArea(e);
    if (pts != nullptr) BmFreeArea(pts);
    std::printf("\n[%s ERROR] BmAllocArea() return NULL [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -2;
  }
  std::memset(e, 0, sizeof *e);
  mch::InitCLPath(e, n, pts);
  e->setNo = trs->clno;  // the clip mark
  e->typnum = trs->clno;
  e->reladr = reladr;
  std::memcpy(e->boxAA, box, sizeof box);
  e->wrkA2[0] = pts[0].cpntA[0];
  e->wrkA2[1] = pts[0].cpntA[1];
  e->wrkD1 = e->wrkD2 = pts[n - 1].cpntA[2];
  e->nextSP = nullptr;
  *eltP = e;
  return 0;
}

int NSkvnMbkCldat(NSplbfEltPPts* elt) {
  BDG_TRACE(BDG_ID_NSkvnMbkCldat, "NSkvnMbkCldat");
  static const char me[] = "NSkvnMbkCldat";
  if (elt == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  int st = NSkvnAddBndPT(&elt->numPnt, &elt->pntsSP);
  if (st != 0) {
    std::printf("\n[%s ERROR] in NSkvnAddBndPT(): %d\n", me, st);
    return -5;
  }
  int tn = 0;
  NSplbfPlyLPnt* tp = nullptr;
  st = NSscnThnPlyL(elt->numPnt, elt->pntsSP, 0, NSkvnxPrmSet.calCndSP, &tn, &tp);
  if (st < 0) {
    std::printf("\n[%s ERROR] in NSscnThnPlyL(): %d\n", me, st);
    return -4;
  }
  BmFreeArea(elt->pntsSP);
  elt->numPnt = tn;
  elt->pntsSP = tp;
  return 0;
}

namespace clm {

ChainRun::ChainRun(NSplbfPthPts* pth, NSkvnfCLInfHed* const* infP) {
  NSkvnxRunCch.chainSP = &state_;
  if (pth == nullptr || infP == nullptr) return;
  state_.pth = pth;
  state_.infP = infP;
  // The chain against the entries, once: the run keeps it so from here.
  const NSkvnfCLInfHed* inf = *infP;
  const std::int32_t n = inf != nullptr ? inf->numCL : 0;
  bool same = true;
  std::int32_t k = 0;
  NSplbfEltPPts* last = nullptr;
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP, ++k) {
    same = same && k < n && inf->clInfA[k].clPtrSP == e;
    last = e;
  }
  state_.asList = same && k == n;
  state_.numbersRise = true;
  for (std::int32_t i = 1; i < n; ++i) {
    state_.numbersRise = state_.numbersRise && inf->clInfA[i - 1].No < inf->clInfA[i].No;
  }
  state_.tail = last;
  state_.tailKnown = true;
}

ChainRun::~ChainRun() {
  if (NSkvnxRunCch.chainSP == &state_) NSkvnxRunCch.chainSP = nullptr;
}

NSplbfEltPPts* ChainTail(NSplbfPthPts* pth) {
  if (pth == nullptr) return nullptr;
  const bool run = runsOver(pth);
  NSplbfEltPPts* last = run && chain()->tailKnown ? chain()->tail : nullptr;
  if (last == nullptr) last = pth->eltPPtsSP;
  while (last != nullptr && last->nextSP != nullptr) last = last->nextSP;
  if (run) ChainTailIs(pth, last);
  return last;
}

void ChainTailIs(NSplbfPthPts* pth, NSplbfEltPPts* last) {
  if (!runsOver(pth)) return;
  chain()->tail = last;
  chain()->tailKnown = last != nullptr || pth->eltPPtsSP == nullptr;
}

void ChainStep(NSplbfPthPts* pth, NSplbfEltPPts* last, int gone, bool paired) {
  if (!runsOver(pth)) return;
  ChainTailIs(pth, last);
  if (!paired) chain()->asList = false;
  // The entries taken out lay anywhere: those not yet reset move down by
  // as many places at most.
  chain()->marksFrom = std::max(0, chain()->marksFrom - std::max(0, gone));
}

bool ChainIsList(const NSplbfPthPts* pth, const NSkvnfCLInfHed* inf) {
  if (!runsOver(pth) || !chain()->asList || runList() != inf) return false;
  // An empty list has no entries to stand for the chain's elements.
  return inf != nullptr || pth->eltPPtsSP == nullptr;
}

void ResetClipMarks(NSplbfPthPts* pth, const NSkvnfCLInfHed* inf, bool onlyHalf) {
  if (pth == nullptr) return;
  if (!ChainIsList(pth, inf) || inf == nullptr) {
    for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) {
      if (!onlyHalf || e->setNo == -40) e->setNo = e->typnum;
    }
    return;
  }
  // The entries below marksFrom carry their number or -40: only the -40
  // change there.
  for (std::int32_t k = 0; k < inf->numCL; ++k) {
    NSplbfEltPPts* e = inf->clInfA[k].clPtrSP;
    if ((!onlyHalf && k >= chain()->marksFrom) || e->setNo == -40) e->setNo = e->typnum;
  }
  if (!onlyHalf) chain()->marksFrom = inf->numCL;
}

bool AnyHalfMark(const NSplbfPthPts* pth, const NSkvnfCLInfHed* inf) {
  if (pth == nullptr) return false;
  if (!ChainIsList(pth, inf) || inf == nullptr) {
    for (const NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) {
      if (e->setNo == -40) return true;
    }
    return false;
  }
  for (std::int32_t k = 0; k < inf->numCL; ++k) {
    if (inf->clInfA[k].clPtrSP->setNo == -40) return true;
  }
  return false;
}

}  // namespace clm
