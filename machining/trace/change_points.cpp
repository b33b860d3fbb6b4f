// Change points put back into a trace line: range ends that a clipping moved
// (by the previous CL, or by a boundary line under BOND_HOLD) and that no
// trace line took. For each, the segment of the line that passes by it is
// found, the detour through the point is checked to stay smooth and inside
// one mesh, and a new CL point is inserted there.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/crossing_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_grid_internal.h"
#include "run/nskvn_run.h"

namespace {

using namespace trsg;

constexpr double kBendLimit = 0.6108652381980153;  // 35 degrees
constexpr double kEndAng1 = 0.2617993877991494;    // 15 degrees
constexpr double kEndAng2 = 2.0943951023931953;    // 120 degrees
constexpr double kUnset = 1.0e9;
constexpr int kPointSize = static_cast<int>(sizeof(NSkvnfCLPoint));

double LineMin() { return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->lineMin : 0.01; }

double D2(const double* a, const double* b) {
  const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
  return x * x + y * y + z * z;
}

// The angle between vectors a and b.
double Angle(const double* a, const double* b) {
  const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  if (la <= 0.0 || lb <= 0.0) return 0.0;
  const double c = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb);
  return std::acos(std::clamp(c, -1.0, 1.0));
}


NSkvnfCLPoint* LastOf(NSkvnfCLData* t) {
  NSkvnfCLPoint* p = t->clPntSP;
  while (p != nullptr && p->nxtSP != nullptr) p = p->nxtSP;
  return p;
}

// The last point of t, kept in *known between the steps of one call: while
// the change points go in no point leaves the line, so the walk goes on
// from the point kept (past any put in after it) instead of from the first.
NSkvnfCLPoint* KnownLast(NSkvnfCLData* t, NSkvnfCLPoint** known) {
  NSkvnfCLPoint* p = *known != nullptr ? *known : t->clPntSP;
  while (p != nullptr && p->nxtSP != nullptr) p = p->nxtSP;
  *known = p;
  return p;
}

// An empty CL point: scan infos and mesh unset.
void EmptyPoint(NSkvnfCLPoint* p) {
  std::memset(p, 0, sizeof *p);
  EmptyInf(&p->scnInfS);
  EmptyInf(&p->scnInf2S);
  for (NSkvnfScnInf& m : p->meshA) EmptyInf(&m);
}

// Appends one change point, growing the array by 10.
int kvnIB1Sub02(int a, int b, int kind, NSkvnfCLPtInf* end, int numclp, int* room, int* num,
                NSkvnfHekPnt** ary) {
  if (*ary == nullptr) {
    *room = 1 + numclp / 100;
    const int size = BmArySize(*room, sizeof(NSkvnfHekPnt));
    *ary = static_cast<NSkvnfHekPnt*>(BmAllocArea(BDG_ID_NSkvnInsBnd01, size));
    if (*ary == nullptr) {
      std::printf("BmAllocArea() return NULL ( Request Size: %d )\n", size);
      std::printf("%s ERROR(%d)\n", "kvnIB1Sub02", -1);
      std::fflush(stdout);
      return -1;
    }
  } else if (*num >= *room) {
    const int size = BmArySize(*room + 10, sizeof(NSkvnfHekPnt));
    auto* grown = static_cast<NSkvnfHekPnt*>(BmReallocArea(*ary, size));
    if (grown == nullptr) {
      std::printf("BmAllocArea() return NULL ( Request Size: %d )\n", size);
      std::printf("%s ERROR(%d)\n", "kvnIB1Sub02", -2);
      std::fflush(stdout);
      return -2;
    }
    *ary = grown;
    *room += 10;
  }
  (*ary)[(*num)++] = NSkvnfHekPnt{a, b, kind, end};
  return 0;
}

// The change points of an uncut region: x lines, then y lines.
int kvnIB1Sub03(int numclp, NSkvnfUnCutRegion* ucr, int* num, NSkvnfHekPnt** ary) {
  int room = 0;
  for (int fam = 0; fam < 2; ++fam) {
    const Lines l = LinesOf(ucr, fam);
    for (int k = 0; l.ary != nullptr && k < l.num; ++k) {
      NSkvnfUnCutRng& s = l.ary[k];
      if (s.rngSP == nullptr) continue;
      for (int j = 0; j < s.numRng; ++j) {
        NSkvnfScnRng& r = s.rngSP[j];
        if (Deleted(r)) continue;
        const int code = fam == 0 ? 1 : 3;
        if (Cand(r.clpStS)) {
          const int st = kvnIB1Sub02(l.first + k, code, 1, &r.clpStS, numclp, &room, num, ary);
          if (st < 0) {
            std::printf("%s ERROR(%d)(%d)\n", "kvnIB1Sub03", st, -1);
            std::fflush(stdout);
            return -1;
          }
        }
        if (Cand(r.clpEdS)) {
          const int st = kvnIB1Sub02(l.first + k, code, 2, &r.clpEdS, numclp, &room, num, ary);
          if (st < 0) {
            std::printf("%s ERROR(%d)(%d)\n", "kvnIB1Sub03", st, -2);
            std::fflush(stdout);
            return -2;
          }
        }
      }
    }
  }
  return 0;
}

// The points before (pre) and after (nxt) the base point on the same
// boundary segment give the width of the search around it (*known: the
// line's last point as KnownLast keeps it).
int kvnIB1Sub00(int dbg, NSkvnfCLData* t, NSkvnfCLPoint* bas, NSkvnfCLPoint** known,
                int* insNum, int* moveNum) {
  if (t == nullptr || bas == nullptr || insNum == nullptr || moveNum == nullptr) return -1;
  *insNum = *moveNum = 5;
  const bool closed = t->clsflg == 1;
  const int no = bas->clptS.clipCLNo;
  const int pos = static_cast<int>(bas->clptS.clippar);
  auto same = [&](const NSkvnfCLPoint* p) {
    return p->clptS.clipCLNo == no && static_cast<int>(p->clptS.clippar) == pos;
  };
  NSkvnfCLPoint* last = nullptr;  // found when the walk wraps
  int pre = 0, nxt = 0;
  const NSkvnfCLPoint* p = bas;
  for (int n = 0; n < t->numclp; ++n) {
    if (p->preSP == nullptr && closed && last == nullptr) last = KnownLast(t, known);
    p = p->preSP != nullptr ? p->preSP : (closed ? last : nullptr);
    if (p == nullptr || p == bas || !same(p)) break;
    ++pre;
  }
  p = bas;
  for (int n = 0; n < t->numclp; ++n) {
    p = p->nxtSP != nullptr ? p->nxtSP : (closed ? t->clPntSP : nullptr);
    if (p == nullptr || p == bas || !same(p)) break;
    ++nxt;
  }
  const int ext = pre + nxt;
  if (ext == 0) {
    *moveNum = 5;
    *insNum = 5;
  } else if (ext <= 10) {
    *moveNum = pre + 5;
    *insNum = nxt + 5;
  } else if (pre < 5) {
    *moveNum = pre + 5;
    *insNum = 15 - pre;
  } else if (nxt >= 5) {
    *moveNum = 10;
    *insNum = 10;
  } else {
    *moveNum = 15 - nxt;
    *insNum = nxt + 5;
  }
  if (dbg != 0) BdgSnpLinF("<kvnIB1Sub00> pre %d nxt %d move %d ins %d", pre, nxt, *moveNum, *insNum);
  return 0;
}

// A closed line whose end lies next to a boundary point starts and ends on
// that boundary point.
int kvnIB1Sub01(int dbg, int clsflg, NSkvnfCLData* t) {
  if (t == nullptr || t->clPntSP == nullptr) return -1;
  if (clsflg != 1 || t->numclp <= 2) return 0;
  const double lm2 = LineMin() * LineMin();
  NSkvnfCLPoint* f = t->clPntSP;
  NSkvnfCLPoint* q = f->nxtSP;
  NSkvnfCLPoint* last = LastOf(t);
  if (q != nullptr && q->clptS.type == 9 && D2(f->clptS.pntS, q->clptS.pntS) < lm2) {
    auto* copy = static_cast<NSkvnfCLPoint*>(BmAllocArea(BDG_ID_NSkvnInsBnd01, kPointSize));
    if (copy == nullptr) return -2;
    *copy = *q;
    copy->preSP = copy->nxtSP = nullptr;
    q->preSP = nullptr;
    t->clPntSP = q;
    t->numclp -= 1;
    BmFreeArea(f);
    NSkvnfCLData* tp = t;
    NSkvnfCLPoint* bas = last;
    if (NSkvnAddTrpCL(t->clno, &tp, 1, &bas, copy) != 0) {
      BmFreeArea(copy);
      return -3;
    }
    if (dbg != 0) BdgSnpLin("<kvnIB1Sub01> the line now starts at its boundary point");
    return 0;
  }
  NSkvnfCLPoint* k = last != nullptr ? last->preSP : nullptr;
  if (k != nullptr && k != f && k->clptS.type == 9 &&
      D2(k->clptS.pntS, last->clptS.pntS) < lm2) {
    auto* copy = static_cast<NSkvnfCLPoint*>(BmAllocArea(BDG_ID_NSkvnInsBnd01, kPointSize));
    if (copy == nullptr) return -4;
    *copy = *k;
    k->nxtSP = nullptr;
    BmFreeArea(last);
    copy->preSP = nullptr;
    copy->nxtSP = f;
    f->preSP = copy;
    t->clPntSP = copy;
    if (dbg != 0) BdgSnpLin("<kvnIB1Sub01> the line now ends at its boundary point");
  }
  return 0;
}

// The candidate segment of one change point.
struct Choice {
  NSkvnfCLPoint* s = nullptr;
  double ang = kUnset;
  double a1 = 0.0, a2 = 0.0, len = 0.0;
  bool inMesh = false;
};

}  // namespace

int NSkvnSrhHekPT(NSkvnfBndLine* bnd, int* numP, NSkvnfHekPnt** aryP) {
  BDG_TRACE(BDG_ID_NSkvnSrhHekPT, "NSkvnSrhHekPT");
  static const char me[] = "NSkvnSrhHekPT";
  if (bnd == nullptr || numP == nullptr || aryP == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return -1;
  }
  *numP = 0;
  *aryP = nullptr;
  int room = 10;
  auto* ary = static_cast<NSkvnfHekPnt*>(
      BmAllocAry(BDG_ID_NSkvnSrhHekPT, room, sizeof(NSkvnfHekPnt)));
  if (ary == nullptr) {
    std::printf("\n[%s ERROR(%d)] Memory Alloc, memSize=%d, (*hekNumP)=%d\n", me, -2, 10, 0);
    return -2;
  }
  int num = 0;
  for (int i = 0; i < bnd->numLin && bnd->linSP != nullptr; ++i) {
    NSkvnfUnCutRng& l = bnd->linSP[i];
    for (int j = 0; l.rngSP != nullptr && j < l.numRng; ++j) {
      NSkvnfCLPtInf* ends[2] = {&l.rngSP[j].clpStS, &l.rngSP[j].clpEdS};
      for (int kind = 0; kind < 2; ++kind) {
        if (!Cand(*ends[kind])) continue;
        if (num >= room) {
          auto* grown = static_cast<NSkvnfHekPnt*>(
              BmReallocAry(ary, room + 10, sizeof(NSkvnfHekPnt)));
          if (grown == nullptr) {
            std::printf("\n[%s ERROR(%d)] Memory Realloc, memSize=%d, (*hekNumP)=%d\n", me, -3,
                        room, num);
            BmFreeArea(ary);
            return -3;
          }
          ary = grown;
          room += 10;
        }
        ary[num++] = NSkvnfHekPnt{i, j, kind, ends[kind]};
      }
    }
  }
  if (num == 0) {
    BmFreeArea(ary);
    return 0;
  }
  if (num != room) {
    auto* exact = static_cast<NSkvnfHekPnt*>(
        BmReallocAry(ary, num, sizeof(NSkvnfHekPnt)));
    if (exact == nullptr) {
      std::printf("\n[%s ERROR(%d)] Memory Realloc, memSize=%d, (*hekNumP)=%d\n", me, -4, room, num);
      BmFreeArea(ary);
      return -4;
    }
    ary = exact;
  }
  *numP = num;
  *aryP = ary;
  return 0;
}

namespace {

constexpr char kInsMe[] = "NSkvnInsBnd01";

// What the steps of one NSkvnInsBnd01 call share.
struct InsCtx {
  int opMode = 0;
  int dbg = 0;
  bool closed = false;
  double w = 0.0;        // half width of the box a segment must reach
  double near2 = 0.0;    // squared distance of a far neighbour
  double lineMin = 0.0;
  NSkvnfUnCutRegion* ucr = nullptr;
  NSkvnfCLData* t = nullptr;
  mutable NSkvnfCLPoint* last = nullptr;  // t's last point once asked (KnownLast)
};

// A point of the line by the clipping line (clip sub-number) and the
// parameter on it that its point info carries.
struct ParEntry {
  int clNo;
  double par;
  NSkvnfCLPoint* p;
};

bool ParLess(const ParEntry& a, const ParEntry& b) {
  return a.clNo < b.clNo || (a.clNo == b.clNo && a.par < b.par);
}

// The points of the line sorted by clip sub-number and parameter, so that
// the point nearest a change point in parameter is found by binary search
// rather than by a walk over the line; made at first use and kept up to
// date as points are inserted. A point whose parameter is not a number can
// never be the nearest and is left out.
struct ParIndex {
  int n = 0, room = 0;
  ParEntry* a = nullptr;
  bool made = false;    // tried to make
  bool usable = false;  // made and up to date
};

void ParFree(ParIndex* x) {
  if (x->a != nullptr) BmFreeArea(x->a);
  *x = ParIndex{};
}

// Sized by the line's point count, so that the line is walked once; a
// chain longer than that count leaves the index unusable (the walk over
// the line then decides).
void ParMake(ParIndex* x, NSkvnfCLData* t) {
  x->made = true;
  x->room = std::max(t->numclp, 0) + 16;
  x->a = static_cast<ParEntry*>(BmAllocAry(BDG_ID_NSkvnInsBnd01, x->room, sizeof(ParEntry)));
  if (x->a == nullptr) return;
  for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP) {
    if (std::isnan(p->clptS.clippar)) continue;
    if (x->n == x->room) return;
    x->a[x->n++] = ParEntry{p->clptS.clipCLNo, p->clptS.clippar, p};
  }
  x->usable = mch::StableSort(x->a, x->n, BDG_ID_NSkvnInsBnd01,
                              [](const ParEntry* a, const ParEntry* b) {
                                return ParLess(*a, *b) ? -1 : ParLess(*b, *a) ? 1 : 0;
                              }) == 0;
}

// Adds an inserted point; without room the index is given up.
void ParAdd(ParIndex* x, NSkvnfCLPoint* p) {
  if (!x->usable || std::isnan(p->clptS.clippar)) return;
  if (x->n == x->room) {
    auto* grown = static_cast<ParEntry*>(
        BmReallocAry(x->a, 2 * static_cast<std::int64_t>(x->room), sizeof(ParEntry)));
    if (grown == nullptr) {
      x->usable = false;
      return;
    }
    x->a = grown;
    x->room *= 2;
  }
  const ParEntry e{p->clptS.clipCLNo, p->clptS.clippar, p};
  const int at = static_cast<int>(std::upper_bound(x->a, x->a + x->n, e, ParLess) - x->a);
  std::memmove(x->a + at + 1, x->a + at, static_cast<std::size_t>(x->n - at) * sizeof(ParEntry));
  x->a[at] = e;
  ++x->n;
}

// The point of clipping line clNo whose parameter is nearest par, nearer
// than the unset 1.0e9 (null when there is none), the first in the line
// winning a tie: by the index, or by a walk over the line when the index
// is not at hand or more than one point lies at the nearest distance.
NSkvnfCLPoint* NearestPoint(ParIndex* x, NSkvnfCLData* t, int clNo, double par) {
  if (!x->made) ParMake(x, t);
  if (x->usable && !std::isnan(par)) {
    const ParEntry key{clNo, par, nullptr};
    const int at = static_cast<int>(std::lower_bound(x->a, x->a + x->n, key, ParLess) - x->a);
    auto dist = [&](int k) { return std::fabs(x->a[k].par - par); };
    auto ours = [&](int k) { return k >= 0 && k < x->n && x->a[k].clNo == clNo; };
    double best = kUnset;
    if (ours(at - 1)) best = std::fmin(best, dist(at - 1));
    if (ours(at)) best = std::fmin(best, dist(at));
    if (!(best < kUnset)) return nullptr;
    int lo = at, hi = at;  // the points at distance best: [lo, hi)
    while (ours(lo - 1) && dist(lo - 1) == best) --lo;
    while (ours(hi) && dist(hi) == best) ++hi;
    if (hi - lo == 1) return x->a[lo].p;
  }
  NSkvnfCLPoint* bas = nullptr;
  double best = kUnset;
  for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP) {
    if (p->clptS.clipCLNo != clNo) continue;
    const double d = std::fabs(p->clptS.clippar - par);
    if (d < best) {
      best = d;
      bas = p;
    }
  }
  return bas;
}

// The segments of the line by position, for a change point that carries
// no clipping parameter and so tries every segment of the line in order:
// the segments between the line's points as the index was made (its gaps)
// under a tree of boxes in x and y, each gap's box holding every point
// since put into it. A segment can only reach a change point when its gap's
// box does, so the search walks only such gaps, in the line's order, and
// tries every segment in them as the plain walk would; the segments it
// leaves out are those the reach test would pass over. Made at first use.
struct SegIndex {
  int gaps = 0, leaves = 0;
  NSkvnfCLPoint** from = nullptr;  // per gap + 1: its first point; the last point at the end
  double* box = nullptr;           // 4 per node (x, y minimum, x, y maximum), root 1
  // The gap of every point of the line (the last in the last gap): an open
  // hash on the point's address, at most half full.
  int slots = 0, held = 0;
  NSkvnfCLPoint** key = nullptr;
  int* gapOf = nullptr;
  bool made = false;    // tried to make
  bool usable = false;  // made and up to date
};

void SegFree(SegIndex* x) {
  for (void* a : {static_cast<void*>(x->from), static_cast<void*>(x->box),
                  static_cast<void*>(x->key), static_cast<void*>(x->gapOf)}) {
    if (a != nullptr) BmFreeArea(a);
  }
  *x = SegIndex{};
}

int SegSlot(const SegIndex& x, const NSkvnfCLPoint* p) {
  const std::uint64_t h = (reinterpret_cast<std::uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull;
  int k = static_cast<int>(h >> 32) & (x.slots - 1);
  while (x.key[k] != nullptr && x.key[k] != p) k = (k + 1) & (x.slots - 1);
  return k;
}

// Room for the hash of `want` points; false without memory.
bool SegRoom(SegIndex* x, int want) {
  if (2 * static_cast<std::int64_t>(want) <= x->slots) return true;
  int slots = 16;
  while (slots < 2 * static_cast<std::int64_t>(want)) slots *= 2;
  auto* key = static_cast<NSkvnfCLPoint**>(BmCAllocAry(BDG_ID_NSkvnInsBnd01, slots, sizeof(NSkvnfCLPoint*)));
  auto* gap = static_cast<int*>(BmAllocAry(BDG_ID_NSkvnInsBnd01, slots, sizeof(int)));
  if (key == nullptr || gap == nullptr) {
    if (key != nullptr) BmFreeArea(key);
    if (gap != nullptr) BmFreeArea(gap);
    return false;
  }
  SegIndex old = *x;
  x->slots = slots;
  x->key = key;
  x->gapOf = gap;
  for (int k = 0; k < old.slots; ++k) {
    if (old.key[k] == nullptr) continue;
    const int at = SegSlot(*x, old.key[k]);
    x->key[at] = old.key[k];
    x->gapOf[at] = old.gapOf[k];
  }
  if (old.key != nullptr) BmFreeArea(old.key);
  if (old.gapOf != nullptr) BmFreeArea(old.gapOf);
  return true;
}

// Gap g's box and the boxes above it take point q.
void SegWiden(SegIndex* x, int g, const double* q) {
  for (int k = x->leaves + g; k >= 1; k /= 2) {
    double* b = x->box + 4 * k;
    b[0] = std::min(b[0], q[0]);
    b[1] = std::min(b[1], q[1]);
    b[2] = std::max(b[2], q[0]);
    b[3] = std::max(b[3], q[1]);
  }
}

// Point p kept as one of gap g (a point after it goes into that gap).
// False when it cannot be (a coordinate that is not a number, which the
// boxes cannot hold, or no memory).
bool SegKeep(SegIndex* x, NSkvnfCLPoint* p, int g) {
  const double* q = p->clptS.pntS;
  if (std::isnan(q[0]) || std::isnan(q[1]) || !SegRoom(x, x->held + 1)) return false;
  const int at = SegSlot(*x, p);
  if (x->key[at] == nullptr) ++x->held;
  x->key[at] = p;
  x->gapOf[at] = g;
  return true;
}

// Made over the line as it is; unusable when the line's point count is
// not that of its chain (the plain walk then decides) or without memory.
void SegMake(SegIndex* x, NSkvnfCLData* t) {
  x->made = true;
  int n = 0;
  for (const NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP) ++n;
  if (n != t->numclp || n < 2) return;
  x->gaps = n - 1;
  x->leaves = 1;
  while (x->leaves < x->gaps) x->leaves *= 2;
  x->from = static_cast<NSkvnfCLPoint**>(BmAllocAry(BDG_ID_NSkvnInsBnd01, n, sizeof(NSkvnfCLPoint*)));
  x->box = static_cast<double*>(
      BmAllocAry(BDG_ID_NSkvnInsBnd01, 8 * static_cast<std::int64_t>(x->leaves), sizeof(double)));
  bool ok = x->from != nullptr && x->box != nullptr && SegRoom(x, n + 16);
  if (ok) {
    for (int k = 1; k < 2 * x->leaves; ++k) {
      double* b = x->box + 4 * k;
      b[0] = b[1] = HUGE_VAL;
      b[2] = b[3] = -HUGE_VAL;
    }
    int g = 0;
    for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr && ok; p = p->nxtSP, ++g) {
      x->from[g] = p;
      if (g < x->gaps) SegWiden(x, g, p->clptS.pntS);
      if (g > 0) SegWiden(x, g - 1, p->clptS.pntS);
      ok = SegKeep(x, p, g < x->gaps ? g : x->gaps - 1);
    }
  }
  if (!ok) {
    SegFree(x);
    x->made = true;
    return;
  }
  x->usable = true;
}

// P put into the line after s: it joins the gap of s.
void SegAdd(SegIndex* x, const NSkvnfCLPoint* s, NSkvnfCLPoint* P) {
  if (!x->usable) return;
  const int at = SegSlot(*x, s);
  const int g = x->key[at] == s ? x->gapOf[at] : -1;
  x->usable = g >= 0 && SegKeep(x, P, g);
  if (x->usable) SegWiden(x, g, P->clptS.pntS);
}

// What a search by position walks: the gaps whose box meets the change
// point's box, in order, trying each segment of them.
struct SegWalk {
  const InsCtx* c;
  const NSkvnfHekPnt* h;
  const SegIndex* x;
  double lo[2], hi[2];  // the box a segment must reach
  Choice* best;
  bool* taken;
  bool stop = false;
  int st = 0;
};

int TrySegment(const InsCtx& c, const NSkvnfHekPnt& h, NSkvnfCLPoint* S, NSkvnfCLPoint* E,
               Choice* best, bool* taken);

void SegVisit(SegWalk* w, int k, int first, int width) {
  if (w->stop || first >= w->x->gaps) return;
  const double* b = w->x->box + 4 * k;
  if (!(b[2] >= w->lo[0] && b[0] <= w->hi[0] && b[3] >= w->lo[1] && b[1] <= w->hi[1])) return;
  if (width > 1) {
    SegVisit(w, 2 * k, first, width / 2);
    SegVisit(w, 2 * k + 1, first + width / 2, width / 2);
    return;
  }
  for (NSkvnfCLPoint* S = w->x->from[first]; S != w->x->from[first + 1] && !w->stop;) {
    NSkvnfCLPoint* E = S->nxtSP;
    const int st = TrySegment(*w->c, *w->h, S, E, w->best, w->taken);
    if (st != 0) {
      w->stop = true;
      w->st = st < 0 ? st : 0;
    }
    S = E;
  }
}

// The search of every segment for change point h by position. 0 or the
// status of the failed step.
int SegSearch(const InsCtx& c, const SegIndex& x, const NSkvnfHekPnt& h, Choice* best,
              bool* taken) {
  SegWalk w{&c, &h, &x, {}, {}, best, taken};
  const double* H = h.endSP->pntS;
  for (int k = 0; k < 2; ++k) w.lo[k] = H[k] - c.w, w.hi[k] = H[k] + c.w;
  SegVisit(&w, 1, 0, x.leaves);
  return w.st;
}

// Whether change point e of the uncut region carries no clipping parameter,
// so that every segment of the line is tried for it.
bool Unclipped(const InsCtx& c, const NSkvnfCLPtInf* e) {
  const double par = e->clippar;
  return c.opMode == 1 && (std::fabs(par - kUnset) < 1e-6 || std::fabs(par + kUnset) < 1e-6);
}

// The CL point where the search for the segment of change point e starts
// and the number of segments to try: the point of e's clipping CL nearest
// in parameter, moved back on long lines as kvnIB1Sub00 says. 0, 1 when no
// point belongs to e's clipping CL, or -6.
int SearchStart(const InsCtx& c, ParIndex* idx, const NSkvnfCLPtInf* e, NSkvnfCLPoint** basP,
                int* insNumP) {
  NSkvnfCLData* t = c.t;
  const int hekClNo = e->clipCLNo;
  const double hekPar = e->clippar;
  NSkvnfCLPoint* bas = nullptr;
  int insNum = t->numclp - 1;
  if (Unclipped(c, e)) {
    bas = t->clPntSP;
  } else {
    bas = NearestPoint(idx, t, hekClNo, hekPar);
    if (bas == nullptr) return 1;
    if (t->numclp <= 10) {
      bas = t->clPntSP;
    } else {
      int moveNum = 0;
      if (kvnIB1Sub00(c.dbg, t, bas, &c.last, &insNum, &moveNum) != 0) {
        std::printf("\n[%s ERROR(%d)] on %s(%d)\n", kInsMe, -6, "kvnIB1Sub00", -1);
        return -6;
      }
      NSkvnfCLPoint* last = nullptr;  // found when the walk wraps
      for (int m = 0; m < moveNum; ++m) {
        NSkvnfCLPoint* prev = bas->preSP;
        if (prev == nullptr) {
          if (!c.closed) break;
          // The last point repeats the first: go on at the one before it.
          if (last == nullptr) last = KnownLast(t, &c.last);
          prev = last != nullptr ? last->preSP : nullptr;
          if (prev == nullptr) break;
        }
        bas = prev;
        ++insNum;
      }
    }
  }
  *basP = bas;
  *insNumP = insNum;
  return 0;
}

// The nearest points before S and after E lying farther than twice
// DISTANCE from them (null when there is none); a closed line wraps.
void FarNeighbours(const InsCtx& c, const NSkvnfCLPoint* S, const NSkvnfCLPoint* E,
                   const NSkvnfCLPoint** preP, const NSkvnfCLPoint** nxtP) {
  NSkvnfCLData* t = c.t;
  const NSkvnfCLPoint* pre = nullptr;
  const NSkvnfCLPoint* p = S->preSP;
  for (int k = 0; k < t->numclp; ++k) {
    if (p == nullptr) {
      if (!c.closed) break;
      p = KnownLast(t, &c.last);  // the walk wraps, at most once
    }
    if (p == nullptr) break;
    if (D2(p->clptS.pntS, S->clptS.pntS) > c.near2) {
      pre = p;
      break;
    }
    p = p->preSP;
  }
  const NSkvnfCLPoint* nxt = nullptr;
  p = E->nxtSP;
  for (int k = 0; k < t->numclp; ++k) {
    if (p == nullptr) {
      if (!c.closed) break;
      p = t->clPntSP;
    }
    if (p == nullptr) break;
    if (D2(p->clptS.pntS, E->clptS.pntS) > c.near2) {
      nxt = p;
      break;
    }
    p = p->nxtSP;
  }
  *preP = pre;
  *nxtP = nxt;
}

// Weighs segment S-E for change point h: keeps it in *best when the detour
// through the point stays in one mesh cell and bends least. 0 to go on, 1
// when the search ends here (*taken: a boundary point already stands at
// the change point), or -8 / -9.
int TrySegment(const InsCtx& c, const NSkvnfHekPnt& h, NSkvnfCLPoint* S,
               NSkvnfCLPoint* E, Choice* best, bool* taken) {
  NSkvnfCLPtInf* e = h.endSP;
  const double* H = e->pntS;
  const double* s = S->clptS.pntS;
  const double* ep = E->clptS.pntS;
  const double w = c.w;
  const bool reach = std::max(s[0], ep[0]) >= H[0] - w && std::min(s[0], ep[0]) <= H[0] + w &&
                     std::max(s[1], ep[1]) >= H[1] - w && std::min(s[1], ep[1]) <= H[1] + w;
  if (!reach) return 0;
  NSkvnfCLPoint T;
  EmptyPoint(&T);
  T.clptS = *e;
  if (c.opMode == 1) {
    T.scnInfS.pthNo = h.no;
    T.scnInfS.scnDir = static_cast<std::uint8_t>(h.sub);
  }
  NSkvnfSrhMesh m{};
  int st = NSkvnSetMshSA(0, S, &T, c.ucr, trs::GridTol(), &m);
  if (st < 0) {
    std::printf("\n[%s ERROR(%d)] on %s(%d)\n", kInsMe, -8, "NSkvnSetMshSA", st);
    return -8;
  }
  auto oneCell = [](const NSkvnfSrhMesh& x) {
    return x.scnInfA[1].pthNo - x.scnInfA[0].pthNo == 1 &&
           x.scnInfA[3].pthNo - x.scnInfA[2].pthNo == 1;
  };
  bool inMesh = oneCell(m);
  if (inMesh) {
    st = NSkvnSetMshSA(0, &T, E, c.ucr, trs::GridTol(), &m);
    if (st < 0) {
      std::printf("\n[%s ERROR(%d)] on %s(%d)\n", kInsMe, -9, "NSkvnSetMshSA", st);
      return -9;
    }
    inMesh = oneCell(m);
  }
  if (!inMesh && (c.opMode == 1 || best->inMesh)) return 0;
  const NSkvnfCLPoint* pre = nullptr;
  const NSkvnfCLPoint* nxt = nullptr;
  FarNeighbours(c, S, E, &pre, &nxt);
  double a = 0.0;
  const int r = NSkvnJdgInsPT(c.opMode == 0 ? 1 : 3, H, s, ep,
                              pre != nullptr ? pre->clptS.pntS : s,
                              nxt != nullptr ? nxt->clptS.pntS : ep, c.ucr, s, ep, &a);
  const double lineMin = c.lineMin;
  if ((S->clptS.type == 9 && D2(H, s) < lineMin * lineMin) ||
      (E->clptS.type == 9 && D2(H, ep) < lineMin * lineMin)) {
    e->trcFlg = 1;
    *taken = true;
    return 1;
  }
  if (r == 3) {
    best->s = S;
    best->ang = a;
    best->a1 = best->a2 = 0.0;
    best->len = 2.0 * lineMin;
    best->inMesh = inMesh;
    return 1;
  }
  if (r != 0 || a > kBendLimit) return 0;
  if (S->clptS.koshi != 0 && E->clptS.koshi != 0 && D2(s, ep) < c.near2) return 0;
  double a1 = 0.0, a2 = 0.0, len = 2.0 * lineMin;
  if ((pre == nullptr) != (nxt == nullptr)) {
    double A[3], B[3], C[3];
    if (nxt != nullptr) {
      zqvt01(3, ep, nxt->clptS.pntS, A);
      zqvt01(3, H, ep, B);
      zqvt01(3, s, H, C);
    } else {
      zqvt01(3, s, pre->clptS.pntS, A);
      zqvt01(3, H, s, B);
      zqvt01(3, ep, H, C);
    }
    a1 = Angle(B, A);
    a2 = Angle(C, B);
    len = std::sqrt(C[0] * C[0] + C[1] * C[1] + C[2] * C[2]);
  }
  const bool better = inMesh ? (!best->inMesh || a < best->ang) : a < best->ang;
  if (better) {
    best->s = S;
    best->ang = a;
    best->a1 = a1;
    best->a2 = a2;
    best->len = len;
    best->inMesh = inMesh;
  }
  return 0;
}

// Tries insNum segments from bas (a closed line wraps) for change point h.
// 0 or the status of the failed step.
int SearchSegment(const InsCtx& c, const NSkvnfHekPnt& h, NSkvnfCLPoint* bas, int insNum,
                  Choice* best, bool* taken) {
  NSkvnfCLData* t = c.t;
  NSkvnfCLPoint* S = bas;
  for (int n = 0; n < insNum && S != nullptr; ++n) {
    NSkvnfCLPoint* E = S->nxtSP;
    if (E == nullptr) {
      if (!c.closed) break;
      S = t->clPntSP;
      if (S->nxtSP == nullptr) {
        std::printf("\n[%s ERROR(%d)] CL Data ERROR\n", kInsMe, -7);
        return -7;
      }
      E = S->nxtSP;
    }
    const int st = TrySegment(c, h, S, E, best, taken);
    if (st < 0) return st;
    if (st == 1) break;
    S = E;
  }
  return 0;
}

// Inserts the new CL point of change point h after best.s (*made). 0, -10
// or -11.
int InsertChangePoint(const InsCtx& c, const NSkvnfHekPnt& h, const Choice& best,
                      NSkvnfCLPoint** made) {
  NSkvnfCLData* t = c.t;
  NSkvnfCLPtInf* e = h.endSP;
  const double* H = e->pntS;
  auto* P = static_cast<NSkvnfCLPoint*>(BmAllocArea(BDG_ID_NSkvnInsBnd01, kPointSize));
  if (P == nullptr) {
    std::printf("\n[%s ERROR] BmAllocArea() return NULL ( Request Size: %d )\n", kInsMe,
                kPointSize);
    return -10;
  }
  EmptyPoint(P);
  if (c.opMode == 0) {
    P->no = -1;
    P->scnInfS = NSkvnfScnInf{0, 7, 0, 0.0};
    P->scnInf2S = P->scnInfS;
    P->clptS = *e;
    P->clptS.type = 9;
  } else {
    P->scnInfS.pthNo = h.no;
    P->scnInfS.scnDir = static_cast<std::uint8_t>(h.sub);
    P->scnInfS.pthPos = h.sub == 1 ? H[1] : H[0];
    e->lin = t->clno;
    P->clptS = *e;
    P->clptS.type = h.kind;
    int kos = 0, crs = -1;
    NSkvnfScnInf brk[2];
    if (NSkvnJdgKosPT(c.ucr, P, 1, brk, &kos, &crs) == 0 && kos != 0) {
      P->clptS.koshi = kos;
      P->scnInf2S.pthNo = crs;
      if (h.sub == 1) {
        P->scnInf2S.scnDir = 3;
        P->scnInf2S.pthPos = crs * NSkvnxScnPth + NSkvnxScnBasS[0];
      } else {
        P->scnInf2S.scnDir = 1;
        P->scnInf2S.pthPos = crs * NSkvnxScnPth + NSkvnxScnBasS[1];
      }
    }
    if (c.closed) e->trsPntSP = P;
  }
  NSkvnfCLData* tp = t;
  NSkvnfCLPoint* at = best.s;
  const int st = NSkvnAddTrpCL(t->clno, &tp, 1, &at, P);
  if (st != 0) {
    std::printf("\n[%s ERROR(%d)] on NSkvnAddTrpCL(%d)\n", kInsMe, -11, st);
    if (P->preSP == nullptr && P->nxtSP == nullptr && t->clPntSP != P) BmFreeArea(P);
    return -11;
  }
  e->trcFlg = 1;
  *made = P;
  if (c.dbg != 0) {
    BdgSnpLinF("<%s> inserted after (%lf,%lf,%lf), bend %lf", kInsMe, best.s->clptS.pntS[0],
               best.s->clptS.pntS[1], best.s->clptS.pntS[2], best.ang);
  }
  return 0;
}

// The change points to put in: the moved range ends of the boundary lines
// (opMode 0) or of the uncut region (1). 0, -4 or -5.
int ChangePoints(int opMode, NSkvnfBndLine* bnd, NSkvnfUnCutRegion* ucr, const NSkvnfCLData* t,
                 int* hekNumP, NSkvnfHekPnt** hekP) {
  if (opMode == 0) {
    const int st = NSkvnSrhHekPT(bnd, hekNumP, hekP);
    if (st != 0) {
      std::printf("\n[%s ERROR(%d)] on NSkvnSrhHekPT(%d)\n", kInsMe, -4, st);
      return -4;
    }
    return 0;
  }
  const int st = kvnIB1Sub03(t->numclp, ucr, hekNumP, hekP);
  if (st != 0) {
    std::printf("\n[%s ERROR(%d)] on %s(%d)\n", kInsMe, -5, "kvnIB1Sub03", st);
    if (*hekP != nullptr) BmFreeArea(*hekP);
    *hekP = nullptr;
    return -5;
  }
  return 0;
}

}  // namespace

int NSkvnInsBnd01(int opMode, NSkvnfBndLine* bnd, NSkvnfUnCutRegion* ucr, NSkvnfCLData* t) {
  return trsx::InsBnd01(opMode, bnd, ucr, t, nullptr);
}

void trsx::FreeHekKeep(HekKeep* keep) {
  if (keep->ary != nullptr) BmFreeArea(keep->ary);
  *keep = HekKeep{};
}

int trsx::InsBnd01(int opMode, NSkvnfBndLine* bnd, NSkvnfUnCutRegion* ucr, NSkvnfCLData* t,
                   HekKeep* keep) {
  BDG_TRACE(BDG_ID_NSkvnInsBnd01, "NSkvnInsBnd01");
  static const char* const me = kInsMe;
  const int dbg = bdg_trc.snapping() ? 1 : 0;
  auto input = [&](int st) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, st);
    return st;
  };
  if (opMode != 0 && opMode != 1) return input(-1);
  if (opMode == 1 && bnd != nullptr) return input(-2);
  if (opMode == 0) {
    if (NSkvnxBondHold != 1) return 0;
    if (bnd == nullptr) return input(-2);
    if (bnd->numLin < 1) return 0;
  }
  if (ucr == nullptr || t == nullptr) return input(-3);
  if (t->numclp < 2) return 0;

  int hekNum = 0;
  NSkvnfHekPnt* hek = nullptr;
  if (keep != nullptr && keep->made) {
    hekNum = keep->num;
    hek = keep->ary;
  } else {
    if (const int st = ChangePoints(opMode, bnd, ucr, t, &hekNum, &hek); st != 0) return st;
    if (keep != nullptr) *keep = HekKeep{hekNum, hek, true};
  }
  ParIndex idx;
  SegIndex seg;
  auto fail = [&](int st) {
    ParFree(&idx);
    SegFree(&seg);
    if (hek != nullptr && keep == nullptr) BmFreeArea(hek);
    return st;
  };
  InsCtx c;
  c.opMode = opMode;
  c.dbg = dbg;
  c.closed = t->clsflg == 1;
  c.w = opMode == 1 ? trs::GridTol() + NSkvnxScnPth + 1e-10 : 1.5 * NSkvnxScnPth + trs::GridTol();
  c.near2 = 4.0 * Dist2();
  c.lineMin = LineMin();
  c.ucr = ucr;
  c.t = t;

  for (int hi = 0; hi < hekNum; ++hi) {
    NSkvnfHekPnt& h = hek[hi];
    // A kept end that an earlier line took is no change point any more.
    if (keep != nullptr && !Cand(*h.endSP)) continue;
    NSkvnfCLPoint* bas = nullptr;
    int insNum = 0;
    int st = SearchStart(c, &idx, h.endSP, &bas, &insNum);
    if (st < 0) return fail(st);
    if (st == 1) continue;
    if (dbg != 0) {
      const double* H = h.endSP->pntS;
      BdgSnpLinF("<%s> change point (%lf,%lf,%lf) base (%lf,%lf,%lf) segments %d", me, H[0], H[1],
                 H[2], bas->clptS.pntS[0], bas->clptS.pntS[1], bas->clptS.pntS[2], insNum);
    }
    Choice best;
    bool taken = false;  // a boundary point already stands there
    // A change point without a clipping parameter tries every segment of
    // the line, which the segments' index finds by position.
    const bool every = bas == t->clPntSP && insNum == t->numclp - 1 && Unclipped(c, h.endSP);
    if (every && !seg.made) SegMake(&seg, t);
    st = every && seg.usable ? SegSearch(c, seg, h, &best, &taken)
                             : SearchSegment(c, h, bas, insNum, &best, &taken);
    if (st < 0) return fail(st);
    if (taken || best.s == nullptr) continue;
    if (opMode == 0 && !c.closed &&
        (best.a1 > kEndAng1 || best.a2 > kEndAng2 || best.len < c.lineMin)) {
      continue;
    }
    NSkvnfCLPoint* made = nullptr;
    st = InsertChangePoint(c, h, best, &made);
    if (st < 0) return fail(st);
    if (idx.made) ParAdd(&idx, made);
    if (seg.made) SegAdd(&seg, best.s, made);
  }

  if (opMode == 0) {
    const int st = kvnIB1Sub01(dbg, t->clsflg, t);
    if (st != 0) {
      std::printf("\n[%s ERROR(%d)] on %s(%d)\n", me, -12, "kvnIB1Sub01", st);
      return fail(-12);
    }
  }
  int i = 1;
  for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP, ++i) {
    p->no = i;
    p->clptS.trcIdx = i;
  }
  return fail(0);
}
