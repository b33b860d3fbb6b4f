// Repair of range gaps by the crossing scan lines: where the lines of the
// other family that pass through a gap still carry material at this line's
// position, the gap is closed, the neighbouring ranges are lengthened up to
// the last crossing line with material, or a new range is inserted.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgrid.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/range_check_internal.h"
#include "machining/trace/trs_index_internal.h"
#include "run/nskvn_run.h"

namespace {

using Rng = NSkvnfScnRng;

constexpr char kMe[] = "NSkvnChkUcr03";

// A failed step: its line (unless quiet) and status.
int fail(bool quiet, int ret, const char* callee, int st, int errpos = 0) {
  if (!quiet) {
    if (callee == nullptr)
      std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", kMe, NSkvnxCLNo);
    else if (ret == -3)
      std::printf("\n[%s ERROR] in NSkvnExpScnLN: %d errpos=%d [ CL No. %d ]\n", kMe, st, errpos,
                  NSkvnxCLNo);
    else
      std::printf("\n[%s ERROR] in %s: %d [ CL No. %d ]\n", kMe, callee, st, NSkvnxCLNo);
  }
  return ret;
}

// The window d..h of crossing lines of gap r (-1 before the first range,
// the last index after the last). 0; 1 no window.
int kvnCU0Sub02(int dbg, const NSkvnfUnCutRng* scn, int fam, int r, double b, int X, int* dP,
                int* hP) {
  BDG_TRACE(BDG_ID_kvnCU0Sub02, "kvnCU0Sub02");
  (void)dbg;
  const double pitch = NSkvnxScnPth;
  const Rng* rs = scn->rngSP;
  auto line = [&](const NSkvnfCLPtInf& e) {
    return zqIdxIn(std::floor((rck::Along(fam, e.pntS) - b) / pitch), -1, X);
  };
  if (r < 0) {
    *dP = 0;
    *hP = line(rs[0].clpStS);
    return *hP == 0 ? 1 : 0;
  }
  *dP = line(rs[r].clpEdS) + 1;
  if (r == scn->numRng - 1) {
    *hP = X - 1;
    return *dP == X - 1 ? 1 : 0;
  }
  *hP = line(rs[r + 1].clpStS);
  return 0;
}

// Lengthens the start (side 0) or end (side 1) of range idx up to the
// crossing line of range crs when that range's end there was cut by the
// same CL segment at nearly the same height. 0 (also when nothing is done);
// 1 the scan points between are not found; -1 the scan points failed; -2
// the move failed.
int kvnCU0Sub01(int dbg, NSkvnfUnCutRng* scn, int fam, int idx, int side, const Rng* crs) {
  BDG_TRACE(BDG_ID_kvnCU0Sub01Gap, "kvnCU0Sub01");
  (void)dbg;
  Rng* r = &scn->rngSP[idx];
  const NSkvnfCLPtInf& J = side == 0 ? r->clpStS : r->clpEdS;
  const double tol = 0.1 * NSkvnxScnPth;
  auto qualifies = [&](const NSkvnfCLPtInf& e) {
    return rck::ByClip(e) && std::floor(e.clippar) == std::floor(J.clippar) &&
           J.pntS[2] - e.pntS[2] < tol;
  };
  if (!qualifies(crs->clpStS) && !qualifies(crs->clpEdS)) return 0;
  const double crossPos = rck::Along(fam, crs->clpStS.pntS);
  const double other = rck::Along(fam, (side == 0 ? r->clpEdS : r->clpStS).pntS);
  const double pos[2] = {side == 0 ? crossPos : other, side == 0 ? other : crossPos};
  rck::Pts pts;
  const int st = pts.Get(scn->scnLinSP, pos[0], pos[1]);
  if (st < 0 && st != -3) return -1;
  if (st != 0 || pts.line.numPnt < 1) return 1;
  const double* q = pts.line.pntsSP[side == 0 ? 0 : pts.line.numPnt - 1];
  if (std::fabs(q[2] - J.pntS[2]) >= tol) return 0;
  return NSkvnExpScnLN(scn->scnLinSP, pos, side, r) < 0 ? -2 : 0;
}

// Gives inserted range ins the ends before clipping of the first other
// range whose extent before clipping holds its clipped start; both become
// divided. 0.
int kvnCU0Sub03(int dbg, NSkvnfUnCutRng* scn, int fam, int ins) {
  BDG_TRACE(BDG_ID_kvnCU0Sub03, "kvnCU0Sub03");
  (void)dbg;
  Rng* rs = scn->rngSP;
  const double c = rck::Along(fam, rs[ins].clpStS.pntS);
  for (int i = 0; i < scn->numRng; ++i) {
    if (i == ins) continue;
    const double a = rck::Along(fam, rs[i].rngStS.pntS), e = rck::Along(fam, rs[i].rngEdS.pntS);
    if (std::fmin(a, e) - 0.01 <= c && c <= std::fmax(a, e) + 0.01) {
      rs[ins].rngStS = rs[i].rngStS;
      rs[ins].rngEdS = rs[i].rngEdS;
      rs[ins].div = rs[i].div = 1;
      break;
    }
  }
  return 0;
}

// What the crossing lines of a window say about position P.
struct Cover {
  int g = -1, f = -1;          // first and last open line (f: two or more open)
  int rngD = -1, rngH = -1;    // plainly covering ranges on lines d and h
  bool stHsi = false, hosei = false;
};

// The cover of crossing line i at P: -1 none, else the covering range's
// index; *joinedP for a joined cover, *plainP when the range encloses P.
// The first covering range in the line's order is taken. On a line in
// order (sorted) no range before the one ahead of the first end at or
// beyond P can cover it, nor any range from the first start beyond P on.
int coverOf(const NSkvnfUnCutRng& s, int fam, double P, bool sorted, bool* joinedP,
            bool* plainP) {
  if (s.rngSP == nullptr) return -1;
  int from = 0;
  if (sorted) {
    int lo = 0, hi = s.numRng;  // first range whose end reaches P
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (rck::Across(fam, s.rngSP[mid].clpEdS.pntS) < P) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    from = lo > 0 ? lo - 1 : 0;
  }
  for (int m = from; m < s.numRng; ++m) {
    const Rng& r = s.rngSP[m];
    const double st = rck::Across(fam, r.clpStS.pntS);
    if (sorted && st > P) break;
    if (!rck::Deleted(r) && st <= P && P <= rck::Across(fam, r.clpEdS.pntS)) {
      *joinedP = r.wrkFlg != 0;
      *plainP = true;
      return m;
    }
    if (r.wrkFlg == 1 && m + 1 < s.numRng && st <= P &&
        P <= rck::Across(fam, s.rngSP[m + 1].clpEdS.pntS)) {
      *joinedP = true;
      *plainP = false;
      return m;
    }
  }
  return -1;
}

// Which crossing lines are in order (null: none known to be). Joining two
// neighbouring ranges keeps a line in order; a family's pass changes its
// crossing lines no other way.
bool sortedAt(const std::uint8_t* sorted, int i) { return sorted != nullptr && sorted[i] != 0; }

// The crossing lines that may cover a position. Line i covers position P
// only inside one of its intervals: a range that is not deleted from its
// start to its end, a range of work flag 1 from its start to the next
// range's end (an end that is not a number covers nothing). The intervals
// are swept in order of their starts and of their ends as the position grows
// from one line of the pass to the next, with a count per crossing line of
// the intervals that hold the position; the lines with a count are kept as
// bits. Going back makes the sweep afresh. A crossing line whose ranges were
// joined (Refresh) is looked at for every position until the index is made
// again, which it is once such lines are many. Without memory (ok() false)
// every line is looked at.
class Reach {
 public:
  // marks (may be null) gets the order mark of every crossing line from
  // the same walk over their ranges, even when the index cannot be made.
  Reach(const NSkvnfUnCutRng* cross, int num, int fam, std::int32_t uid, std::uint8_t* marks)
      : cross_(cross), num_(num), fam_(fam), uid_(uid) {
    if (cross == nullptr || num <= 0) return;
    build(marks);
  }
  ~Reach() { release(); }
  Reach(const Reach&) = delete;
  Reach& operator=(const Reach&) = delete;

  bool ok() const { return bits_ != nullptr; }

  void MoveTo(double P) {
    if (!ok()) return;
    if (!started_ || !(P >= at_)) {
      for (int w = 0; w < words(); ++w) bits_[w] = 0;
      for (int i = 0; i < num_; ++i) {
        count_[i] = 0;
        if (stale(i)) set(i);
      }
      for (int k = 0; k < n_; ++k) counted_[k] = 0;
      nLo_ = nHi_ = 0;
      started_ = true;
    }
    at_ = P;
    for (; nLo_ < n_ && byLo_[nLo_].lo <= P; ++nLo_) {
      const Ivl& v = byLo_[nLo_];
      if (v.hi >= P && !stale(v.line)) {
        counted_[v.id] = 1;
        if (count_[v.line]++ == 0) set(v.line);
      }
    }
    for (; nHi_ < n_ && byHi_[nHi_].hi < P; ++nHi_) {
      const Ivl& v = byHi_[nHi_];
      if (counted_[v.id] == 0 || stale(v.line)) continue;
      counted_[v.id] = 0;
      if (--count_[v.line] == 0) clear(v.line);
    }
  }

  // Line i's ranges changed (joined): it is looked at from now on, and the
  // index is made afresh at the position once many lines changed.
  void Refresh(int i) {
    if (!ok() || i < 0 || i >= num_ || stale(i)) return;
    stale_[i] = 1;
    set(i);
    if (++numStale_ <= 64 + n_ / 8) return;
    const double P = at_;
    const bool started = started_;
    release();
    build(nullptr);
    if (ok() && started) MoveTo(P);
  }

  // Whether line i may cover the position.
  bool May(int i) const { return !ok() || (bits_[i >> 6] >> (i & 63) & 1U) != 0; }

  // The first line from i to h that may cover the position; h + 1 when
  // there is none.
  int Next(int i, int h) const {
    if (!ok()) return i;
    while (i <= h) {
      const std::uint64_t w = bits_[i >> 6] >> (i & 63);
      if (w != 0) {
        const int at = i + std::countr_zero(w);
        return at <= h ? at : h + 1;
      }
      i = (i | 63) + 1;
    }
    return h + 1;
  }

 private:
  struct Ivl {
    double lo, hi;
    int line, id;
  };
  // Calls add(lo, hi) for each interval of line s across family fam, and
  // gives whether the line is in order, in one walk: the starts and the
  // ends of its ranges both follow each other across the family, deleted
  // ranges included (then the first range that can cover a position is
  // found by halving).
  template <class Add>
  static bool intervalsOf(const NSkvnfUnCutRng& s, int fam, Add add) {
    if (s.rngSP == nullptr) return true;
    bool ordered = true;
    for (int m = 0; m < s.numRng; ++m) {
      const Rng& r = s.rngSP[m];
      const double st = rck::Across(fam, r.clpStS.pntS);
      const double ed = rck::Across(fam, r.clpEdS.pntS);
      if (!rck::Deleted(r)) add(st, ed);
      if (m + 1 < s.numRng) {
        const Rng& n = s.rngSP[m + 1];
        const double nextEd = rck::Across(fam, n.clpEdS.pntS);
        if (r.wrkFlg == 1) add(st, nextEd);
        if (!(st <= rck::Across(fam, n.clpStS.pntS)) || !(ed <= nextEd)) ordered = false;
      }
    }
    return ordered;
  }
  static bool covers(double lo, double hi) { return lo <= hi; }  // false on a NaN as well

  // One walk over the crossing lines' ranges lists their intervals (and
  // the lines' order marks into marks, when given), then they are sorted
  // by their starts and by their ends. The room is sized from the lines'
  // range counts, two intervals a range at most, so that the ranges are
  // walked once.
  void build(std::uint8_t* marks) {
    started_ = false;
    numStale_ = 0;
    std::int64_t cap = 0;  // two intervals a range at most
    for (int i = 0; i < num_; ++i) {
      const NSkvnfUnCutRng& s = cross_[i];
      if (s.rngSP != nullptr && s.numRng > 0) cap += 2 * static_cast<std::int64_t>(s.numRng);
    }
    const bool fits = cap < std::numeric_limits<int>::max();
    const std::int64_t room = fits && cap > 0 ? cap : 1;
    byLo_ = static_cast<Ivl*>(BmAllocAry(uid_, room, sizeof(Ivl)));
    byHi_ = static_cast<Ivl*>(BmAllocAry(uid_, room, sizeof(Ivl)));
    counted_ = static_cast<std::uint8_t*>(BmAllocAry(uid_, room, 1));
    count_ = static_cast<int*>(BmAllocAry(uid_, num_, sizeof(int)));
    stale_ = static_cast<std::uint8_t*>(BmAllocAry(uid_, num_, 1));
    bits_ = static_cast<std::uint64_t*>(BmAllocAry(uid_, words(), sizeof(std::uint64_t)));
    const bool made = fits && byLo_ != nullptr && byHi_ != nullptr && counted_ != nullptr &&
                      count_ != nullptr && stale_ != nullptr && bits_ != nullptr;
    n_ = 0;
    for (int i = 0; i < num_; ++i) {
      if (made) stale_[i] = 0;
      const bool ordered = intervalsOf(cross_[i], fam_, [&](double lo, double hi) {
        if (!made || !covers(lo, hi)) return;
        byLo_[n_] = Ivl{lo, hi, i, n_};
        ++n_;
      });
      if (marks != nullptr) marks[i] = ordered ? 1 : 0;
    }
    if (!made) {
      release();
      return;
    }
    std::memcpy(static_cast<void*>(byHi_), byLo_, static_cast<std::size_t>(n_) * sizeof(Ivl));
    auto lo = [](const Ivl* a, const Ivl* b) { return a->lo < b->lo ? -1 : (b->lo < a->lo ? 1 : 0); };
    auto hi = [](const Ivl* a, const Ivl* b) { return a->hi < b->hi ? -1 : (b->hi < a->hi ? 1 : 0); };
    if (mch::StableSort(byLo_, n_, uid_, lo) != 0 || mch::StableSort(byHi_, n_, uid_, hi) != 0)
      release();
  }
  bool stale(int i) const { return stale_[i] != 0; }
  int words() const { return (num_ + 63) / 64; }
  void set(int i) { bits_[i >> 6] |= std::uint64_t{1} << (i & 63); }
  void clear(int i) { bits_[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
  void release() {
    for (void* a : {static_cast<void*>(byLo_), static_cast<void*>(byHi_), static_cast<void*>(counted_),
                    static_cast<void*>(count_), static_cast<void*>(stale_), static_cast<void*>(bits_)}) {
      if (a != nullptr) BmFreeArea(a);
    }
    byLo_ = byHi_ = nullptr;
    counted_ = stale_ = nullptr;
    count_ = nullptr;
    bits_ = nullptr;
    n_ = 0;
  }

  const NSkvnfUnCutRng* cross_;
  int num_;
  int fam_;
  std::int32_t uid_;
  int n_ = 0;  // intervals
  Ivl* byLo_ = nullptr;
  Ivl* byHi_ = nullptr;
  std::uint8_t* counted_ = nullptr;  // per interval: counted in its line's count
  int* count_ = nullptr;             // per line: intervals holding the position
  std::uint8_t* stale_ = nullptr;    // per line: changed since the index was made
  std::uint64_t* bits_ = nullptr;
  int numStale_ = 0;
  int nLo_ = 0, nHi_ = 0;
  double at_ = 0.0;
  bool started_ = false;
};

// On crossing lines a..c, each range with work flag 1 whose span up to the
// next range's end holds P is joined with that next range; reach (may be
// null) passes over the lines that cannot hold such a span and learns of
// the lines joined. 0; -1 a join failed.
int kvnCU0Sub00(int dbg, NSkvnfUnCutRng* cross, int numCross, int fam, double P, int a, int c,
                Reach* reach) {
  BDG_TRACE(BDG_ID_kvnCU0Sub00, "kvnCU0Sub00");
  (void)dbg;
  const int last = c < numCross - 1 ? c : numCross - 1;
  for (int i = a < 0 ? 0 : a; i <= last; ++i) {
    if (reach != nullptr && (i = reach->Next(i, last)) > last) break;
    NSkvnfUnCutRng* s = &cross[i];
    for (int k = 0; k + 1 < s->numRng; ++k) {
      const Rng& r = s->rngSP[k];
      if (rck::Deleted(r) || r.wrkFlg != 1) continue;
      if (rck::Across(fam, r.clpStS.pntS) <= P && P <= rck::Across(fam, s->rngSP[k + 1].clpEdS.pntS)) {
        if (NSkvnAddScnRG(s, k) != 0) return -1;
        if (reach != nullptr) reach->Refresh(i);
      }
    }
  }
  return 0;
}

// What crossing lines d..h say about position P; reach (may be null) passes
// over the lines that cannot cover P, which are open.
Cover coverage(const NSkvnfUnCutRng* cross, const std::uint8_t* sorted, const Reach* reach,
               int fam, double P, int d, int h) {
  Cover c;
  int numOpen = 0, lastOpen = -1;
  int firstJoined = -1, lastJoined = -1;
  for (int i = d; i <= h; ++i) {
    if (reach != nullptr) {
      const int next = reach->Next(i, h);
      if (next > i) {
        if (c.g < 0) c.g = i;
        lastOpen = next - 1;
        numOpen += next - i;
        i = next;
        if (i > h) break;
      }
    }
    bool joined = false, plain = false;
    const int m = coverOf(cross[i], fam, P, sortedAt(sorted, i), &joined, &plain);
    if (m < 0) {
      if (c.g < 0) c.g = i;
      lastOpen = i;
      ++numOpen;
      continue;
    }
    if (joined) {
      if (firstJoined < 0) firstJoined = i;
      lastJoined = i;
    }
    if (plain && i == d) c.rngD = m;
    if (plain && i == h) c.rngH = m;
  }
  if (numOpen >= 2) c.f = lastOpen;
  c.stHsi = firstJoined >= 0 && (c.g < 0 || firstJoined < c.g);
  c.hosei = lastJoined >= 0 && (lastOpen < 0 || lastJoined > lastOpen);
  return c;
}

// The order marks of the crossing lines of family fam's pass of the repair
// (filled by the walk that makes the pass's Reach), in a memory-manager
// area released with the marks.
struct SortMarks {
  std::uint8_t* a = nullptr;
  SortMarks(const NSkvnfUnCutRng* cross, int num, std::int32_t uid) {
    if (cross == nullptr || num <= 0) return;
    a = static_cast<std::uint8_t*>(BmAllocArea(uid, num));
  }
  ~SortMarks() {
    if (a != nullptr) BmFreeArea(a);
  }
  SortMarks(const SortMarks&) = delete;
  SortMarks& operator=(const SortMarks&) = delete;
};

struct Ctx {
  bool quiet;
  int dbg;
  int fam;
  NSkvnfUnCutRng* scn;
  NSkvnfUnCutRng* cross;
  const std::uint8_t* crossSorted;  // may be null
  Reach* reach;                     // may be null
  int X;
  double b;
  double P;
};

double crossPos(const Ctx& C, int i) { return C.b + i * NSkvnxScnPth; }

// Moves an end with NSkvnExpScnLN: 0 done, 1 a warning (the gap is left),
// or the failure status.
int expand(const Ctx& C, int kind, double v, double w, int idx, int errpos) {
  const double pos[2] = {v, w};
  const int st = NSkvnExpScnLN(C.scn->scnLinSP, pos, kind, &C.scn->rngSP[idx]);
  if (st < 0) return fail(C.quiet, -3, "NSkvnExpScnLN", st, errpos);
  return st > 0 ? 1 : 0;
}

int joinOn(const Ctx& C, int a, int c) {
  const int st = kvnCU0Sub00(C.dbg, C.cross, C.X, C.fam, C.P, a, c, C.reach);
  return st != 0 ? fail(C.quiet, -4, "kvnCU0Sub00", st) : 0;
}

int lengthen(const Ctx& C, int idx, int side, int crossLine, int crsRng) {
  if (crsRng < 0) return 0;
  const int st = kvnCU0Sub01(C.dbg, C.scn, C.fam, idx, side, &C.cross[crossLine].rngSP[crsRng]);
  return st < 0 ? fail(C.quiet, -5, "kvnCU0Sub01", st) : 0;
}

double along(const Ctx& C, const NSkvnfCLPtInf& e) { return rck::Along(C.fam, e.pntS); }

// Inserts new ranges after range r over the islands of covered crossing
// lines inside the open stretch g + 1 .. f. 0 or the failure status.
int insertIslands(const Ctx& C, int r, const Cover& cv) {
  int ins = r + 1;
  int s = -1;
  bool hosei = false;
  for (int i = cv.g + 1; i <= cv.f; ++i) {
    bool joined = false, plain = false;
    const bool may = C.reach == nullptr || C.reach->May(i);
    const int m =
        may ? coverOf(C.cross[i], C.fam, C.P, sortedAt(C.crossSorted, i), &joined, &plain) : -1;
    if (m >= 0) {
      if (s < 0) s = i;
      if (C.cross[i].rngSP[m].wrkFlg == 2 || joined) hosei = true;
      continue;
    }
    const int t = i - 1;
    if (s >= 0 && t - s >= 1 && hosei) {
      NSkvnfUnCutRng* scn = C.scn;
      trsix::Edited();
      if (const int st = NSkvnGetMemRG(scn); st != 0) {
        if (!C.quiet) {
          std::printf("\n[%s ERROR] in NSkvnGetMemRG: %d [ CL No. %d ]\n", kMe, st, NSkvnxCLNo);
          std::printf("\n[%s ERROR] iR=%d jR=%d kR=%d scnNum=%d\n", kMe, C.fam,
                      scn->scnInf.pthNo, r, C.X);
        }
        return -9;
      }
      Rng* rs = scn->rngSP;
      const int n = scn->numRng;
      const Rng fresh = rs[n - 1];
      std::memmove(&rs[ins + 1], &rs[ins], static_cast<std::size_t>(n - 1 - ins) * sizeof *rs);
      for (int k = ins + 1; k < n; ++k) ++rs[k].clpStS.no, ++rs[k].clpEdS.no;
      rs[ins] = fresh;
      const int e = expand(C, 2, crossPos(C, s), crossPos(C, t), ins, 8);
      if (e < 0) return e;
      if (e > 0) {
        std::memmove(&rs[ins], &rs[ins + 1], static_cast<std::size_t>(n - 1 - ins) * sizeof *rs);
        for (int k = ins; k < n - 1; ++k) --rs[k].clpStS.no, --rs[k].clpEdS.no;
        trsix::Edited();
        scn->numRng = n - 1;
      } else {
        if (const int st = kvnCU0Sub03(C.dbg, scn, C.fam, ins); st != 0) {
          std::printf("\n[%s ERROR] in %s(): %d [ CL No. %d ]\n", kMe, "kvnCU0Sub03", st,
                      NSkvnxCLNo);
          return -8;
        }
        rs[ins].clpStS.no = rs[ins].clpEdS.no = ins;
        rs[ins].clpStS.clipCLNo = rs[ins].clpEdS.clipCLNo = -1;
        if (ins == 0) std::memcpy(scn->boxA, rs[ins].clpStS.pntS, sizeof rs[ins].clpStS.pntS);
        if (ins == n - 1) std::memcpy(scn->boxA + 3, rs[ins].clpEdS.pntS, 3 * sizeof(double));
        if (const int st = joinOn(C, s, t); st != 0) return st;
        ++ins;
      }
    }
    s = -1;
    hosei = false;
    // The open lines after this one change nothing.
    if (C.reach != nullptr) i = C.reach->Next(i + 1, cv.f) - 1;
  }
  return 0;
}

// Works gap r of the line. 0 next gap; 2 look at the same gap again; or the
// failure status.
int repairGap(const Ctx& C, int r) {
  NSkvnfUnCutRng* scn = C.scn;
  const int n = scn->numRng;
  const bool last = r == n - 1;
  if (r >= 0 && rck::Deleted(scn->rngSP[r])) return 0;
  if (r >= 0 && !last && scn->rngSP[r].clpStS.scnBlk != scn->rngSP[r + 1].clpStS.scnBlk) return 0;
  int d = 0, h = 0;
  if (kvnCU0Sub02(C.dbg, scn, C.fam, r, C.b, C.X, &d, &h) != 0) return 0;
  if (!(0 <= d && d <= h && h < C.X)) return 0;
  const Cover cv = coverage(C.cross, C.crossSorted, C.reach, C.fam, C.P, d, h);
  const Rng* rs = scn->rngSP;
  int e = 0;
  if (r < 0) {
    const int eo = cv.f >= 0 ? cv.f : cv.g;
    if (cv.g < 0 && cv.hosei) {
      if ((e = expand(C, 0, crossPos(C, 0), along(C, rs[0].clpEdS), 0, 1)) != 0) return e < 0 ? e : 0;
      return joinOn(C, d, h);
    }
    if (eo >= 0 && eo != h && cv.hosei) {
      if ((e = expand(C, 0, crossPos(C, eo + 1), along(C, rs[0].clpEdS), 0, 2)) != 0)
        return e < 0 ? e : 0;
      return joinOn(C, eo + 1, h);
    }
    if (!cv.hosei && h == eo + 1) return lengthen(C, 0, 0, h, cv.rngH);
    return 0;
  }
  if (last) {
    if (cv.g >= 0 && cv.g != d && cv.stHsi) {
      if ((e = expand(C, 1, along(C, rs[r].clpStS), crossPos(C, cv.g - 1), r, 3)) != 0)
        return e < 0 ? e : 0;
      return joinOn(C, d, cv.g - 1);
    }
    if (!cv.stHsi && cv.g == d + 1) return lengthen(C, r, 1, d, cv.rngD);
    return 0;
  }
  if (cv.g < 0 && cv.hosei) {
    if (const int st = NSkvnAddScnRG(scn, r); st != 0) return fail(C.quiet, -2, "NSkvnAddScnRG", st);
    if (const int st = joinOn(C, d, h); st != 0) return st;
    return 2;
  }
  if (cv.g >= 0 && cv.g != d && cv.stHsi) {
    if ((e = expand(C, 1, along(C, rs[r].clpStS), crossPos(C, cv.g - 1), r, 4)) != 0)
      return e < 0 ? e : 0;
    if (const int st = joinOn(C, d, cv.g - 1); st != 0) return st;
  } else if (!cv.stHsi && cv.g == d + 1) {
    if (const int st = lengthen(C, r, 1, d, cv.rngD); st != 0) return st;
  }
  if (cv.f >= 0 && cv.f != h && cv.hosei) {
    if ((e = expand(C, 0, crossPos(C, cv.f + 1), along(C, rs[r + 1].clpEdS), r + 1, 5)) != 0)
      return e < 0 ? e : 0;
    if (const int st = joinOn(C, cv.f + 1, h); st != 0) return st;
  } else if (!cv.hosei && cv.f >= 0 && h == cv.f + 1) {
    if (const int st = lengthen(C, r + 1, 0, h, cv.rngH); st != 0) return st;
  }
  if (cv.g >= 0 && cv.f < 0) {
    if (cv.g != h && d != h && cv.hosei) {
      if ((e = expand(C, 0, crossPos(C, cv.g + 1), along(C, rs[r + 1].clpEdS), r + 1, 6)) != 0)
        return e < 0 ? e : 0;
      // Only the crossing lines over which the range was lengthened are
      // joined: lines outside the gap have nothing to do with it.
      if (const int st = joinOn(C, cv.g + 1, h); st != 0) return st;
    } else if (!cv.hosei && h == cv.g + 1 && d != h) {
      if (const int st = lengthen(C, r + 1, 0, h, cv.rngH); st != 0) return st;
    }
  }
  if (cv.g >= 0 && cv.f - cv.g > 2) return insertIslands(C, r, cv);
  return 0;
}

}  // namespace

int NSkvnChkUcr03(NSkvnfOfsClpArg* arg) {
  BDG_TRACE(BDG_ID_NSkvnChkUcr03, "NSkvnChkUcr03");
  const bool quiet = NSkvnxDbgMode != 0;
  if (arg == nullptr || arg->ucrSP == nullptr) return fail(quiet, -1, nullptr, 0);
  NSkvnfUnCutRegion* ucr = arg->ucrSP;
  const bool dbg = rck::Debug(bdg_trc);
  if (dbg) {
    rck::StepLine("NSkvnChkUcr03", "Given Clipped Range");
    rck::DumpRegion("Hsi03", 1, ucr, true);
  }
  for (int fam = 0; fam < 2; ++fam) {
    bool ok = false;
    double b = rck::Base(ucr, fam, &ok);
    if (!ok) continue;
    b -= NSkvnxScnPth * 1.0e-6;
    NSkvnfUnCutRng* lines = rck::Lines(ucr, fam);
    NSkvnfUnCutRng* cross = rck::Lines(ucr, 1 - fam);
    const int numCross = rck::Count(ucr, 1 - fam);
    // Without memory for the marks every crossing line is searched whole.
    const SortMarks marks(cross, numCross, bdg_trc.id());
    Reach reach(cross, numCross, fam, bdg_trc.id(), marks.a);
    for (int j = 0; j < rck::Count(ucr, fam); ++j) {
      NSkvnfUnCutRng* scn = &lines[j];
      if (scn->numRng <= 0 || scn->rngSP == nullptr) continue;
      Ctx C{quiet, dbg ? 1 : 0, fam, scn, cross, marks.a, reach.ok() ? &reach : nullptr, numCross,
            b, rck::Across(fam, scn->rngSP[0].clpStS.pntS)};
      reach.MoveTo(C.P);
      for (int r = -1; r < scn->numRng;) {
        const int st = repairGap(C, r);
        if (st < 0) return st;
        if (st != 2) ++r;
      }
      if (const int st = NSkvnSetDivFg(scn); st != 0) {
        std::printf("\n[%s ERROR] in NSkvnSetDivFg(): %d [ CL No. %d ]\n", kMe, st, NSkvnxCLNo);
        return -7;
      }
    }
  }
  if (dbg) {
    rck::DumpRegion("Hsi03", 2, ucr, true);
    rck::ReturnLines("NSkvnChkUcr03", 0);
  }
  return 0;
}
