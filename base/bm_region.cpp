// Memory manager region: one span of address space reserved without access,
// from which the pools carve their chunks and which is made readable and
// writable as they grow; the chunks they give back are kept in ranges, with
// what is known of their contents, and handed out again before fresh space.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/bm.h"
#include "base/bm_internal.h"

namespace bm {

char* g_region = nullptr;

namespace {

// 32 GiB: the whole span that 32-bit offsets in 8-byte units can address.
constexpr std::size_t kRegionMax = std::size_t{1} << 35;
// The smallest region worth starting with: room for many of the largest
// blocks of the default pools (16 MiB each).
constexpr std::size_t kRegionMin = std::size_t{1} << 28;
// The first page stays unused so that no block sits at offset 0.
constexpr std::size_t kRegionStart = 4096;
// The region is made readable and writable in steps of this size, as the
// pools carve chunks from it.
constexpr std::size_t kCommitStep = std::size_t{1} << 20;
constexpr std::size_t kPage = 4096;
// Given-back chunks keep their pages while the bytes written in them stay
// within this or half the bytes the pools hold, whichever is more; beyond
// it the pages of the lowest ones go back to the system.
constexpr std::size_t kKeepMin = std::size_t{32} << 20;

std::size_t g_regsize = 0;            // bytes reserved for the region
std::size_t g_bump = kRegionStart;    // end of the carved part of the region
std::size_t g_commit = kRegionStart;  // end of the committed part
std::size_t g_limit = 0;              // how far the pools may carve (0: the region)

// A range of given-back space, [off, off + len) of the region; its bytes
// outside [off + lo, off + hi) read zero (lo == hi: all of them).
struct FreeRange {
  std::size_t off;
  std::size_t len;
  std::size_t lo;
  std::size_t hi;
};
// Sorted by offset, adjacent ones joined.
FreeRange* g_ranges = nullptr;
std::size_t g_nranges = 0;
std::size_t g_capranges = 0;
std::size_t g_keptBytes = 0;   // sum of the ranges' lengths
std::size_t g_dirtyBytes = 0;  // sum of hi - lo

void* MapNone(std::size_t size) {
  void* p = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

// Makes the region readable and writable up to end (an offset), in whole
// steps; false when the system refuses.
bool Commit(std::size_t end) {
  if (end <= g_commit) return true;
  std::size_t to = (end + kCommitStep - 1) / kCommitStep * kCommitStep;
  if (to > g_regsize) to = g_regsize;
  if (mprotect(g_region + g_commit, to - g_commit, PROT_READ | PROT_WRITE) != 0) return false;
  g_commit = to;
  return true;
}

std::size_t Limit() { return g_limit == 0 || g_limit > g_regsize ? g_regsize : g_limit; }

// Range a followed directly by range b, as one.
FreeRange Join(const FreeRange& a, const FreeRange& b) {
  FreeRange r{a.off, a.len + b.len, 0, 0};
  if (a.hi > a.lo && b.hi > b.lo) {
    r.lo = a.lo;
    r.hi = a.len + b.hi;
  } else if (a.hi > a.lo) {
    r.lo = a.lo;
    r.hi = a.hi;
  } else if (b.hi > b.lo) {
    r.lo = a.len + b.lo;
    r.hi = a.len + b.hi;
  }
  return r;
}

void Remove(std::size_t i) {
  g_keptBytes -= g_ranges[i].len;
  g_dirtyBytes -= g_ranges[i].hi - g_ranges[i].lo;
  for (std::size_t k = i + 1; k < g_nranges; ++k) g_ranges[k - 1] = g_ranges[k];
  --g_nranges;
}

// Keeps the range in order, joined with the ranges right before and after
// it. When the table cannot grow the space is simply not reused.
void Insert(FreeRange r) {
  std::size_t i = 0;
  while (i < g_nranges && g_ranges[i].off < r.off) ++i;
  if (i < g_nranges && r.off + r.len == g_ranges[i].off) {
    r = Join(r, g_ranges[i]);
    Remove(i);
  }
  if (i > 0 && g_ranges[i - 1].off + g_ranges[i - 1].len == r.off) {
    r = Join(g_ranges[i - 1], r);
    Remove(--i);
  }
  if (g_nranges == g_capranges) {
    std::size_t cap = g_capranges == 0 ? 16 : g_capranges * 2;
    void* p = std::realloc(g_ranges, cap * sizeof(FreeRange));
    if (p == nullptr) return;
    g_ranges = static_cast<FreeRange*>(p);
    g_capranges = cap;
  }
  for (std::size_t k = g_nranges; k > i; --k) g_ranges[k] = g_ranges[k - 1];
  g_ranges[i] = r;
  ++g_nranges;
  g_keptBytes += r.len;
  g_dirtyBytes += r.hi - r.lo;
}

// Makes [a, b) of the region read zero: whole pages go back to the system,
// the bytes of partly covered pages at either end are cleared.
BM_NOSAN void ReturnSpan(std::size_t a, std::size_t b) {
  const std::size_t pa = (a + kPage - 1) / kPage * kPage;
  const std::size_t pb = b / kPage * kPage;
  if (pa >= pb) {
    RawZero(g_region + a, b - a);
    return;
  }
  RawZero(g_region + a, pa - a);
  madvise(g_region + pa, pb - pa, MADV_DONTNEED);
  RawZero(g_region + pb, b - pb);
}

// While the written bytes of the kept ranges exceed the bound, the lowest
// of them give their pages back, a page-rounded span at a time.
void Trim() {
  const std::size_t carved = g_bump - kRegionStart;
  const std::size_t held = carved > g_keptBytes ? carved - g_keptBytes : 0;
  const std::size_t keep = held / 2 > kKeepMin ? held / 2 : kKeepMin;
  for (std::size_t i = 0; i < g_nranges && g_dirtyBytes > keep; ++i) {
    FreeRange& r = g_ranges[i];
    if (r.hi == r.lo) continue;
    std::size_t to = r.lo + (g_dirtyBytes - keep);
    to = (r.off + to + kPage - 1) / kPage * kPage - r.off;
    if (to >= r.hi) to = r.hi;
    ReturnSpan(r.off + r.lo, r.off + to);
    g_dirtyBytes -= to - r.lo;
    r.lo = to;
    if (r.lo == r.hi) r.lo = r.hi = 0;
  }
}

// The range that fits size best: the shortest that is long enough, and
// among those the one with the most bytes written (its pages are held);
// g_nranges when none fits.
std::size_t BestFit(std::size_t size) {
  std::size_t best = g_nranges;
  for (std::size_t i = 0; i < g_nranges; ++i) {
    const FreeRange& r = g_ranges[i];
    if (r.len < size) continue;
    if (best == g_nranges || r.len < g_ranges[best].len ||
        (r.len == g_ranges[best].len && r.hi - r.lo > g_ranges[best].hi - g_ranges[best].lo)) {
      best = i;
    }
  }
  return best;
}

// The written bytes of a range within its first size bytes.
Dirt DirtWithin(const FreeRange& r, std::size_t size) {
  if (r.hi <= r.lo || r.lo >= size) return Dirt{0, 0};
  return Dirt{static_cast<std::int32_t>(r.lo), static_cast<std::int32_t>(r.hi < size ? r.hi : size)};
}

// The written bytes of a range within [from, from + size), counted from from.
Dirt DirtOfSpan(const FreeRange& r, std::size_t from, std::size_t size) {
  const std::size_t lo = r.lo > from ? r.lo : from;
  const std::size_t hi = r.hi < from + size ? r.hi : from + size;
  if (r.hi <= r.lo || hi <= lo) return Dirt{0, 0};
  return Dirt{static_cast<std::int32_t>(lo - from), static_cast<std::int32_t>(hi - from)};
}

// Takes size bytes from range i, at its start or at its end; *dirt as for
// RegionTake. What is left of the range stays kept with its written bytes.
char* TakeFrom(std::size_t i, std::size_t size, bool atEnd, Dirt* dirt) {
  FreeRange r = g_ranges[i];
  Remove(i);
  const std::size_t at = atEnd ? r.len - size : 0;
  *dirt = DirtOfSpan(r, at, size);
  if (r.len > size) {
    const std::size_t from = atEnd ? 0 : size;
    FreeRange rest{r.off + from, r.len - size, 0, 0};
    const std::size_t lo = r.lo > from ? r.lo - from : 0;
    const std::size_t hi = r.hi > from ? r.hi - from : 0;
    if (r.hi > r.lo && hi > lo && lo < rest.len) {
      rest.lo = lo;
      rest.hi = hi < rest.len ? hi : rest.len;
    }
    Insert(rest);
  }
  return g_region + r.off + at;
}

}  // namespace

bool RegionReserve(std::size_t floor) {
  if (floor < kRegionMin) floor = kRegionMin;
  if (g_region != nullptr) return g_regsize >= floor;
  // When the whole span is refused (an address-space limit), smaller spans
  // are tried by halves; a span below the full one is halved once more, so
  // that the rest of the process keeps as much room as the region takes.
  for (std::size_t size = kRegionMax; size >= floor; size /= 2) {
    void* p = MapNone(size);
    if (p == nullptr) continue;
    if (size < kRegionMax && size / 2 >= floor) {
      munmap(p, size);
      size /= 2;
      p = MapNone(size);
      if (p == nullptr) return false;
    }
    g_region = static_cast<char*>(p);
    g_regsize = size;
    return true;
  }
  return false;
}

void RegionReset() {
  if (g_commit > kRegionStart) {
    BM_UNPOISON(g_region + kRegionStart, g_commit - kRegionStart);
    madvise(g_region + kRegionStart, g_commit - kRegionStart, MADV_DONTNEED);
    mprotect(g_region + kRegionStart, g_commit - kRegionStart, PROT_NONE);
  }
  g_bump = kRegionStart;
  g_commit = kRegionStart;
  g_nranges = 0;
  g_keptBytes = 0;
  g_dirtyBytes = 0;
}

char* RegionTake(std::size_t size, Dirt* dirt) {
  // A small chunk is taken from the end of its range: the range's start,
  // where a big block given back is asked for again, keeps its place, and
  // the big block, back at its pages, faults in none of them again.
  const std::size_t best = BestFit(size);
  if (best < g_nranges) return TakeFrom(best, size, size <= g_prm.bnds, dirt);
  const std::size_t limit = Limit();
  // A kept range at the end of the carved part grows into fresh space.
  if (g_nranges > 0) {
    const FreeRange top = g_ranges[g_nranges - 1];
    if (top.off + top.len == g_bump) {
      const std::size_t more = size - top.len;
      if (more > limit || g_bump > limit - more || !Commit(g_bump + more)) return nullptr;
      Remove(g_nranges - 1);
      g_bump += more;
      *dirt = DirtWithin(top, size);
      return g_region + top.off;
    }
  }
  if (size > limit || g_bump > limit - size || !Commit(g_bump + size)) return nullptr;
  char* p = g_region + g_bump;
  g_bump += size;
  *dirt = Dirt{0, 0};
  return p;
}

void RegionGive(char* p, std::size_t size, Dirt dirt) {
  const Dirt d = Clip(dirt, 0, static_cast<std::int64_t>(size));
  Insert(FreeRange{static_cast<std::size_t>(p - g_region), size, static_cast<std::size_t>(d.lo),
                   static_cast<std::size_t>(d.hi)});
  Trim();
}

void RegionPrefault(char* p, std::size_t size) {
#if defined(MADV_POPULATE_WRITE)
  // Older kernels refuse the advice; the pages then come one fault at a time.
  (void)madvise(p, size, MADV_POPULATE_WRITE);
#else
  (void)p;
  (void)size;
#endif
}

std::int64_t RegionCarved() { return static_cast<std::int64_t>(g_bump - kRegionStart); }

void RegionKept(std::size_t* bytes, std::size_t* dirty) {
  *bytes = g_keptBytes;
  *dirty = g_dirtyBytes;
}

void SetRegionLimit(std::size_t bytes) { g_limit = bytes == 0 ? 0 : kRegionStart + bytes; }

}  // namespace bm

std::int64_t BmRegionLeft() {
  using namespace bm;
  if (g_region == nullptr || g_ent == nullptr) return 0;
  const std::size_t end = Limit();
  return end > g_bump ? static_cast<std::int64_t>(end - g_bump) : 0;
}
