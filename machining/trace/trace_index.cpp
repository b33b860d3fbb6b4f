// The index of an uncut region's range ends that the trace walks of one
// level keep between their calls: made once for the region's lines, kept up
// as trace flags change, dropped when the walks end or with the region.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_grid_internal.h"
#include "machining/trace/trs_index_internal.h"
#include "run/nskvn_cch.h"

namespace {

using namespace trsg;

// Rounds a byte count up to whole 8-byte words.
std::int64_t words(std::int64_t bytes) { return (bytes + 7) / 8 * 8; }

// Lays arrays one after another in one area, each starting on a whole
// word: Take gives an array's byte offset, `at` ends as the area's size.
struct Carve {
  std::int64_t at = 0;
  std::int64_t Take(std::int64_t count, std::int64_t size) {
    const std::int64_t here = at;
    at = words(at + count * size);
    return here;
  }
};

// The end of a reference 2 x range + side on a range array.
const NSkvnfCLPtInf& endOf(const NSkvnfScnRng* rng, std::int32_t ref) {
  const NSkvnfScnRng& r = rng[ref >> 1];
  return (ref & 1) == 0 ? r.clpStS : r.clpEdS;
}

bool open(const NSkvnfScnRng& r) { return !Deleted(r) && (Cand(r.clpStS) || Cand(r.clpEdS)); }

// Byte offsets of the arrays of an index of nl lines per family and nr
// ranges within its one area, and the area's size.
struct Layout {
  std::int64_t rngA[2], baseA[2], numEndA[2], dirtyA, heapA, endA, stateA, total;
};
Layout layoutOf(const std::int32_t* nl, std::int64_t nr) {
  Layout y{};
  Carve c;
  c.Take(1, static_cast<std::int64_t>(sizeof(NSkvnfTrsIx)));
  for (int fam = 0; fam < 2; ++fam) {
    y.rngA[fam] = c.Take(nl[fam], static_cast<std::int64_t>(sizeof(NSkvnfScnRng*)));
    y.baseA[fam] = c.Take(std::int64_t{nl[fam]} + 1, 4);
    y.numEndA[fam] = c.Take(nl[fam], 4);
  }
  y.dirtyA = c.Take(nr, 4);
  y.heapA = c.Take(nr, 4);
  y.endA = c.Take(2 * nr, 4);
  y.stateA = c.Take(nr, 1);
  y.total = c.at;
  return y;
}

// Points the index's arrays into its area laid out as y.
void place(NSkvnfTrsIx* ix, char* area, const Layout& y) {
  ix->dirtyA = reinterpret_cast<std::int32_t*>(area + y.dirtyA);
  ix->heapA = reinterpret_cast<std::int32_t*>(area + y.heapA);
  ix->endA = reinterpret_cast<std::int32_t*>(area + y.endA);
  ix->stateA = reinterpret_cast<std::uint8_t*>(area + y.stateA);
  for (int fam = 0; fam < 2; ++fam) {
    ix->rngA[fam] = reinterpret_cast<NSkvnfScnRng**>(area + y.rngA[fam]);
    ix->baseA[fam] = reinterpret_cast<std::int32_t*>(area + y.baseA[fam]);
    ix->numEndA[fam] = reinterpret_cast<std::int32_t*>(area + y.numEndA[fam]);
  }
}

// Lays the ranges of line li of family fam into the index: their open
// marks, and their ends sorted along the line. False when an end does not
// lie within the band of its line or has no coordinate along it.
bool layLine(NSkvnfTrsIx* ix, const NSkvnfUnCutRng& line, int fam, int li, double pos) {
  const std::int32_t first = ix->baseA[fam][li];
  std::int32_t* ends = ix->endA + 2 * std::int64_t{first};
  std::int32_t num = 0;
  const double band = trsix::kLineBand * NSkvnxScnPth;
  for (std::int32_t i = 0; line.rngSP != nullptr && i < line.numRng; ++i) {
    const NSkvnfScnRng& r = line.rngSP[i];
    if (Deleted(r)) continue;
    for (int side = 0; side < 2; ++side) {
      const double* p = (side == 0 ? r.clpStS : r.clpEdS).pntS;
      if (!(std::fabs(trsix::Across(fam, p) - pos) <= band) || !std::isfinite(trsix::Along(fam, p)))
        return false;
      ends[num++] = 2 * i + side;
    }
    if (open(r)) {
      ix->stateA[first + i] = trsix::kOpen | trsix::kDirty;
      ix->dirtyA[ix->numDirty++] = first + i;
      ++ix->numOpen;
    }
  }
  ix->numEndA[fam][li] = num;
  const NSkvnfScnRng* rng = line.rngSP;
  std::sort(ends, ends + num, [rng, fam](std::int32_t a, std::int32_t b) {
    const double va = trsix::Along(fam, endOf(rng, a).pntS);
    const double vb = trsix::Along(fam, endOf(rng, b).pntS);
    return va < vb || (va == vb && a < b);
  });
  return true;
}

// Adds range o to the heap of the running search.
void heapPush(NSkvnfTrsIx* ix, std::int32_t o) {
  ix->stateA[o] = static_cast<std::uint8_t>(ix->stateA[o] | trsix::kQueued);
  std::int32_t k = ix->numHeap++;
  while (k > 0 && ix->heapA[(k - 1) / 2] > o) {
    ix->heapA[k] = ix->heapA[(k - 1) / 2];
    k = (k - 1) / 2;
  }
  ix->heapA[k] = o;
}

// Puts range o up for the search of passed ends: the running one when it
// lies beyond the range that search is at, else the next.
void putUp(NSkvnfTrsIx* ix, std::int32_t o) {
  std::uint8_t& s = ix->stateA[o];
  if (ix->passOrd >= 0 && o > ix->passOrd) {
    if ((s & trsix::kQueued) == 0) heapPush(ix, o);
  } else if ((s & trsix::kDirty) == 0) {
    s = static_cast<std::uint8_t>(s | trsix::kDirty);
    ix->dirtyA[ix->numDirty++] = o;
  }
}

// Puts up the ranges with a candidate end of the same clip CL within the
// search tolerance of the traced end f: those a search of passed ends may
// now mark.
void putUpNear(NSkvnfTrsIx* ix, const NSkvnfUnCutRegion* u, const NSkvnfCLPtInf& f) {
  const double tol = ix->tol, tol2 = tol * tol;
  for (int fam = 0; fam < 2; ++fam) {
    int lo = 0, hi = -1;
    trsix::LinesNear(u, fam, trsix::Across(fam, f.pntS), tol, &lo, &hi);
    const double v = trsix::Along(fam, f.pntS);
    for (int li = lo; li <= hi; ++li) {
      if (!trsix::LineOk(ix, u, fam, li)) continue;
      const trsix::Ends es = trsix::EndsIn(ix, u, fam, li, v - 2.0 * tol, v + 2.0 * tol);
      const NSkvnfScnRng* rng = LinesOf(u, fam).ary[li].rngSP;
      for (int k = 0; k < es.num; ++k) {
        const NSkvnfCLPtInf& e = endOf(rng, es.ref[k]);
        const double dz = f.pntS[2] - e.pntS[2];
        if (Cand(e) && e.clipCLNo == f.clipCLNo && Dxy2(f.pntS, e.pntS) + dz * dz < tol2)
          putUp(ix, ix->baseA[fam][li] + (es.ref[k] >> 1));
      }
    }
  }
}


// The family, line and place on it of range o (numbered family by family,
// line by line).
void locate(const NSkvnfTrsIx* ix, std::int32_t o, int* fam, int* li, int* i) {
  *fam = ix->numLinA[0] > 0 && o < ix->baseA[0][ix->numLinA[0]] ? 0 : 1;
  const std::int32_t* b = ix->baseA[*fam];
  *li = static_cast<int>(std::upper_bound(b, b + ix->numLinA[*fam] + 1, o) - b) - 1;
  *i = o - b[*li];
}

// True when place k of family fam's order is marked.
bool nearMarked(const NSkvnfTrsNear* nr, int fam, std::int64_t k) {
  return ((nr->bitA[fam][k >> 6] >> (k & 63)) & 1u) != 0;
}

// Marks place k of family fam's order (v true) or clears it, and the levels
// above as far as a word turns 0 or stops being 0.
void nearMark(NSkvnfTrsNear* nr, int fam, std::int64_t k, bool v) {
  std::uint64_t* bits = nr->bitA[fam];
  for (int lv = 0; lv < nr->numLvlA[fam]; ++lv) {
    std::uint64_t& w = bits[nr->lvlAtA[fam][lv] + (k >> 6)];
    const bool was = w != 0;
    const std::uint64_t bit = std::uint64_t{1} << (k & 63);
    w = v ? w | bit : w & ~bit;
    if ((w != 0) == was) return;
    k >>= 6;
    v = w != 0;
  }
}

// The first marked place of family fam's order, or -1.
std::int64_t nearFirst(const NSkvnfTrsNear* nr, int fam) {
  const int top = nr->numLvlA[fam] - 1;
  const std::uint64_t* bits = nr->bitA[fam];
  if (top < 0 || bits[nr->lvlAtA[fam][top]] == 0) return -1;
  std::int64_t k = 0;
  for (int lv = top; lv >= 0; --lv) k = 64 * k + std::countr_zero(bits[nr->lvlAtA[fam][lv] + k]);
  return k;
}

// Words of the levels of n marks: the first holds them, each next one a
// bit per word of the one before, the last one word. *levels gets their
// number (0 for no mark) and at their first words.
std::int64_t nearWords(std::int64_t n, int* levels, std::int64_t* at) {
  std::int64_t total = 0;
  *levels = 0;
  for (std::int64_t bits = n; bits > 0 && *levels < kNearLevels; ++*levels) {
    const std::int64_t num = (bits + 63) / 64;
    at[*levels] = total;
    total += num;
    if (num == 1) {
      ++*levels;
      break;
    }
    bits = num;
  }
  return total;
}

// Byte offsets of the order of the ends by distance within its space, and
// the space's size.
struct NearLayout {
  std::int64_t num[2], rankA, ordA[2], bitA[2], total;
  int levels[2];
  std::int64_t lvlAt[2][kNearLevels];
};
NearLayout nearLayoutOf(const NSkvnfTrsIx* ix) {
  NearLayout y{};
  std::int64_t numWrd[2] = {0, 0};
  for (int fam = 0; fam < 2; ++fam) {
    for (int li = 0; li < ix->numLinA[fam]; ++li) y.num[fam] += ix->numEndA[fam][li];
    numWrd[fam] = nearWords(y.num[fam], &y.levels[fam], y.lvlAt[fam]);
  }
  Carve c;
  c.Take(1, static_cast<std::int64_t>(sizeof(NSkvnfTrsNear)));
  y.rankA = c.Take(2 * std::int64_t{ix->numRng}, 4);
  for (int fam = 0; fam < 2; ++fam) {
    y.ordA[fam] = c.Take(y.num[fam], 4);
    y.bitA[fam] = c.Take(numWrd[fam], 8);
  }
  y.total = c.at;
  return y;
}

// Orders the ends the index holds by their distance from base in the space
// at ix->nearAt of the index's area, laid out as y. False when there is no
// memory for the distances.
bool makeNear(NSkvnfTrsIx* ix, const NSkvnfUnCutRegion* u, const double* base,
              const NearLayout& y) {
  const std::int64_t ne = 2 * std::int64_t{ix->numRng};
  auto* d2A = static_cast<double*>(BmAllocAry(BDG_ID_NSkvnMakTrsIx, ne > 0 ? ne : 1, sizeof(double)));
  if (d2A == nullptr) return false;
  char* area = reinterpret_cast<char*>(ix) + ix->nearAt;
  auto* nr = reinterpret_cast<NSkvnfTrsNear*>(area);
  nr->base[0] = base[0];
  nr->base[1] = base[1];
  nr->rankA = reinterpret_cast<std::int32_t*>(area + y.rankA);
  for (std::int64_t k = 0; k < ne; ++k) nr->rankA[k] = -1;
  for (int fam = 0; fam < 2; ++fam) {
    nr->numA[fam] = static_cast<std::int32_t>(y.num[fam]);
    nr->numLvlA[fam] = y.levels[fam];
    for (int lv = 0; lv < kNearLevels; ++lv) nr->lvlAtA[fam][lv] = y.lvlAt[fam][lv];
    std::int32_t* ord = nr->ordA[fam] = reinterpret_cast<std::int32_t*>(area + y.ordA[fam]);
    nr->bitA[fam] = reinterpret_cast<std::uint64_t*>(area + y.bitA[fam]);
    const std::int64_t bits = y.levels[fam] > 0 ? y.lvlAt[fam][y.levels[fam] - 1] + 1 : 0;
    std::memset(nr->bitA[fam], 0, static_cast<std::size_t>(bits) * sizeof(std::uint64_t));
    // Each end's distance, and its mark kept in its rank until it is ranked.
    const Lines l = LinesOf(u, fam);
    std::int32_t m = 0;
    for (int li = 0; li < ix->numLinA[fam]; ++li) {
      const std::int32_t first = ix->baseA[fam][li];
      const std::int32_t* ends = ix->endA + 2 * std::int64_t{first};
      for (std::int32_t k = 0; k < ix->numEndA[fam][li]; ++k) {
        const std::int32_t ref = 2 * first + ends[k];
        const NSkvnfScnRng& r = l.ary[li].rngSP[ends[k] >> 1];
        const NSkvnfCLPtInf& e = (ends[k] & 1) == 0 ? r.clpStS : r.clpEdS;
        d2A[ref] = Dxy2(base, e.pntS);
        nr->rankA[ref] = !Deleted(r) && Cand(e) ? 1 : 0;
        ord[m++] = ref;
      }
    }
    // Of equal distance the lower reference first: the order of a pass.
    std::sort(ord, ord + m, [d2A](std::int32_t p, std::int32_t q) {
      return d2A[p] < d2A[q] || (d2A[p] == d2A[q] && p < q);
    });
    for (std::int32_t k = 0; k < m; ++k) {
      const std::int32_t ref = ord[k];
      if (nr->rankA[ref] != 0) nearMark(nr, fam, k, true);
      nr->rankA[ref] = k;
    }
  }
  BmFreeArea(d2A);
  ix->nearSP = nr;
  return true;
}

// The index of region u with room for the order of its ends by distance
// behind its own arrays: its area grown (and its arrays placed anew) the
// first time. Null, the index as it was, when there is no memory.
NSkvnfTrsIx* withNearRoom(NSkvnfUnCutRegion* u, const NearLayout& ny) {
  NSkvnfTrsIx* ix = u->trsIxSP;
  if (ix->nearAt != 0) return ix;
  const Layout y = layoutOf(ix->numLinA, ix->numRng);
  auto* area = static_cast<char*>(BmReallocAry(ix, y.total + ny.total, 1));
  if (area == nullptr) return nullptr;
  ix = reinterpret_cast<NSkvnfTrsIx*>(area);
  place(ix, area, y);
  ix->nearAt = y.total;
  u->trsIxSP = ix;
  return ix;
}

// Drops the order of the ends by distance, if any (its room stays).
void dropNear(NSkvnfTrsIx* ix) { ix->nearSP = nullptr; }

}  // namespace

namespace trsix {

void Edited() { ++NSkvnxRunCch.rngEdits; }
std::int64_t Edits() { return NSkvnxRunCch.rngEdits; }

bool Fits(const NSkvnfTrsIx* ix, const NSkvnfUnCutRegion* u) {
  if (!(ix->tol == 0.25 * NSkvnxScnPth)) return false;
  bool unedited = ix->edits == NSkvnxRunCch.rngEdits;
  for (int fam = 0; fam < 2; ++fam) {
    const Lines l = LinesOf(u, fam);
    const int n = l.ary != nullptr && l.num > 0 ? l.num : 0;
    if (n != ix->numLinA[fam]) return false;
    unedited = unedited && l.ary == ix->linA[fam];
  }
#ifdef NDEBUG
  if (unedited) return true;
#endif
  bool fits = true;
  for (int fam = 0; fam < 2 && fits; ++fam) {
    for (int li = 0; li < ix->numLinA[fam] && fits; ++li) fits = LineOk(ix, u, fam, li);
  }
#ifndef NDEBUG
  // The debug build checks that no edit went untold.
  if (unedited && !fits) {
    std::fprintf(stderr, "\n### NSkvnMakTrsIx: a line's ranges changed untold\n");
    std::abort();
  }
#endif
  return fits;
}

void LinesNear(const NSkvnfUnCutRegion* u, int fam, double across, double reach, int* lo, int* hi) {
  const Lines l = LinesOf(u, fam);
  const double h = NSkvnxScnPth, wide = reach + 2.0 * kLineBand * h;
  const double c = across - NSkvnxScnBasS[fam == 0 ? 1 : 0];
  const double a = std::ceil((c - wide) / h) - l.first, b = std::floor((c + wide) / h) - l.first;
  *lo = 0;
  *hi = -1;
  if (l.ary == nullptr || !(a <= b) || !(b >= 0.0) || !(a < l.num)) return;
  *lo = a > 0.0 ? static_cast<int>(a) : 0;
  *hi = b < l.num - 1 ? static_cast<int>(b) : l.num - 1;
}

bool LineOk(const NSkvnfTrsIx* ix, const NSkvnfUnCutRegion* u, int fam, int li) {
  const Lines l = LinesOf(u, fam);
  if (li < 0 || li >= ix->numLinA[fam] || li >= l.num || l.ary == nullptr) return false;
  const NSkvnfUnCutRng& line = l.ary[li];
  return line.rngSP == ix->rngA[fam][li] &&
         (line.rngSP != nullptr ? line.numRng : 0) == ix->baseA[fam][li + 1] - ix->baseA[fam][li];
}

Ends EndsIn(const NSkvnfTrsIx* ix, const NSkvnfUnCutRegion* u, int fam, int li, double lo,
            double hi) {
  const NSkvnfScnRng* rng = LinesOf(u, fam).ary[li].rngSP;
  const std::int32_t* first = ix->endA + 2 * std::int64_t{ix->baseA[fam][li]};
  const std::int32_t* last = first + ix->numEndA[fam][li];
  const std::int32_t* from = std::partition_point(first, last, [&](std::int32_t r) {
    return Along(fam, endOf(rng, r).pntS) < lo;
  });
  const std::int32_t* to = std::partition_point(from, last, [&](std::int32_t r) {
    return Along(fam, endOf(rng, r).pntS) <= hi;
  });
  return Ends{from, static_cast<int>(to - from)};
}

void Flagged(NSkvnfUnCutRegion* u, int fam, int li, int i, const NSkvnfCLPtInf* end) {
  NSkvnfTrsIx* ix = Held(u);
  if (ix == nullptr || end == nullptr || !LineOk(ix, u, fam, li) || i < 0 ||
      i >= ix->baseA[fam][li + 1] - ix->baseA[fam][li])
    return;
  const std::int32_t o = ix->baseA[fam][li] + i;
  const NSkvnfScnRng& r = LinesOf(u, fam).ary[li].rngSP[i];
  if (NSkvnfTrsNear* nr = ix->nearSP) {
    for (int side = 0; side < 2; ++side) {
      const std::int32_t ref = 2 * o + side;
      const bool cand = !Deleted(r) && Cand(side == 0 ? r.clpStS : r.clpEdS);
      const std::int32_t k = nr->rankA[ref];
      if (k >= 0) {
        if (nearMarked(nr, fam, k) != cand) nearMark(nr, fam, k, cand);
      } else if (cand) {
        // A range deleted when the order was made is not in it.
        dropNear(ix);
        break;
      }
    }
  }
  std::uint8_t& s = ix->stateA[o];
  const bool was = (s & kOpen) != 0, now = open(r);
  if (was != now) {
    s = static_cast<std::uint8_t>(now ? s | kOpen : s & ~kOpen);
    ix->numOpen += now ? 1 : -1;
  }
  if (Deleted(r)) return;
  if (end->trcFlg == 1) {
    putUpNear(ix, u, *end);
  } else if (Cand(*end)) {
    putUp(ix, o);
  }
}

void PassBegin(NSkvnfTrsIx* ix) {
  ix->passOrd = -1;
  for (std::int32_t k = 0; k < ix->numDirty; ++k) {
    const std::int32_t o = ix->dirtyA[k];
    ix->stateA[o] = static_cast<std::uint8_t>(ix->stateA[o] & ~kDirty);
    if ((ix->stateA[o] & kQueued) == 0) heapPush(ix, o);
  }
  ix->numDirty = 0;
}

bool PassNext(NSkvnfTrsIx* ix, int* fam, int* li, int* i) {
  if (ix->numHeap == 0) {
    ix->passOrd = -1;
    return false;
  }
  const std::int32_t o = ix->heapA[0];
  const std::int32_t last = ix->heapA[--ix->numHeap];
  std::int32_t k = 0;
  for (;;) {
    std::int32_t c = 2 * k + 1;
    if (c >= ix->numHeap) break;
    if (c + 1 < ix->numHeap && ix->heapA[c + 1] < ix->heapA[c]) ++c;
    if (ix->heapA[c] >= last) break;
    ix->heapA[k] = ix->heapA[c];
    k = c;
  }
  if (ix->numHeap > 0) ix->heapA[k] = last;
  ix->stateA[o] = static_cast<std::uint8_t>(ix->stateA[o] & ~kQueued);
  ix->passOrd = o;
  locate(ix, o, fam, li, i);
  return true;
}

bool NearestOpen(NSkvnfUnCutRegion* u, const double* base, double limit, Nearest* out,
                 bool fitted) {
  NSkvnfTrsIx* ix = Held(u);
  if (ix == nullptr || !std::isfinite(base[0]) || !std::isfinite(base[1])) return false;
  NSkvnfTrsNear* nr = ix->nearSP;
  if (nr == nullptr || nr->base[0] != base[0] || nr->base[1] != base[1]) {
    // A base point asked for once is searched plainly; asked again, it is
    // the walks' common start and the ends are ordered from it.
    const bool again = ix->numAsk != 0 && ix->askA[0] == base[0] && ix->askA[1] == base[1];
    ix->askA[0] = base[0];
    ix->askA[1] = base[1];
    ix->numAsk = 1;
    if (!again || (!fitted && !Fits(ix, u))) return false;
    dropNear(ix);
    const NearLayout ny = nearLayoutOf(ix);
    ix = withNearRoom(u, ny);
    if (ix == nullptr || !makeNear(ix, u, base, ny)) return false;
    nr = ix->nearSP;
  } else if (!fitted && !Fits(ix, u)) {
    return false;
  }
  for (int fam = 0; fam < 2; ++fam) {
    out[fam] = Nearest{nullptr, -1, 0.0};
    for (;;) {
      const std::int64_t k = nearFirst(nr, fam);
      if (k < 0) break;
      const std::int32_t ref = nr->ordA[fam][k];
      int f = 0, li = 0, i = 0;
      locate(ix, ref >> 1, &f, &li, &i);
      const NSkvnfScnRng& r = LinesOf(u, fam).ary[li].rngSP[i];
      const NSkvnfCLPtInf& e = (ref & 1) == 0 ? r.clpStS : r.clpEdS;
      if (Deleted(r) || !Cand(e)) {
        // Marked while its flag changed unreported: not a candidate now.
        nearMark(nr, fam, k, false);
        continue;
      }
      // The rest lie as far or farther.
      const double d2 = Dxy2(base, e.pntS);
      if (d2 < limit) out[fam] = Nearest{&e, li, d2};
      break;
    }
  }
  return true;
}

}  // namespace trsix

int NSkvnMakTrsIx(NSkvnfUnCutRegion* ucr) {
  BDG_TRACE(BDG_ID_NSkvnMakTrsIx, "NSkvnMakTrsIx");
  if (ucr == nullptr) return -1;
  if (ucr->trsIxSP != nullptr && trsix::Fits(ucr->trsIxSP, ucr)) {
    ucr->trsIxSP->edits = NSkvnxRunCch.rngEdits;
    return 0;
  }
  NSkvnFreTrsIx(ucr);
  const double h = NSkvnxScnPth;
  if (!(h > 0.0) || !std::isfinite(h)) return 1;
  std::int32_t nl[2] = {0, 0};
  std::int64_t nr = 0;
  for (int fam = 0; fam < 2; ++fam) {
    const Lines l = LinesOf(ucr, fam);
    nl[fam] = l.ary != nullptr && l.num > 0 ? l.num : 0;
    for (int li = 0; li < nl[fam]; ++li) {
      if (l.ary[li].rngSP == nullptr) continue;
      if (l.ary[li].numRng < 0) return 1;
      nr += l.ary[li].numRng;
    }
  }
  // Range numbers and their ends' references stay within int32.
  if (nr > INT32_MAX / 4) return 1;
  const Layout y = layoutOf(nl, nr);
  auto* area = static_cast<char*>(BmCAllocAry(bdg_trc.id(), y.total, 1));
  if (area == nullptr) return -2;
  auto* ix = reinterpret_cast<NSkvnfTrsIx*>(area);
  ix->numRng = static_cast<std::int32_t>(nr);
  ix->passOrd = -1;
  ix->tol = 0.25 * h;
  ix->edits = NSkvnxRunCch.rngEdits;
  place(ix, area, y);
  std::int32_t first = 0;
  for (int fam = 0; fam < 2; ++fam) {
    ix->numLinA[fam] = nl[fam];
    const Lines l = LinesOf(ucr, fam);
    ix->linA[fam] = l.ary;
    for (int li = 0; li < nl[fam]; ++li) {
      const NSkvnfUnCutRng& line = l.ary[li];
      ix->rngA[fam][li] = line.rngSP;
      ix->baseA[fam][li] = first;
      first += line.rngSP != nullptr ? line.numRng : 0;
      ix->baseA[fam][li + 1] = first;
      if (!layLine(ix, line, fam, li, Pos(fam, l.first + li))) {
        BmFreeArea(area);
        return 1;
      }
    }
  }
  // Without a candidate end there is no walk to keep it for.
  if (ix->numOpen == 0) {
    BmFreeArea(area);
    return 1;
  }
  ucr->trsIxSP = ix;
  return 0;
}

int NSkvnFreTrsIx(NSkvnfUnCutRegion* ucr) {
  BDG_TRACE(BDG_ID_NSkvnFreTrsIx, "NSkvnFreTrsIx");
  if (ucr == nullptr) return -1;
  if (ucr->trsIxSP == nullptr) return 0;
  const int st = BmFreeArea(ucr->trsIxSP);
  ucr->trsIxSP = nullptr;
  return st == 0 ? 0 : -2;
}
