// Internals shared by the memory manager's source files: the reserved
// region, 32-bit offsets, block headers, the pool tables and the call log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bm.h"

#if defined(KORVAN_ASAN)
#include <sanitizer/asan_interface.h>
// Functions that read and write the manager's own (poisoned) headers.
#define BM_NOSAN __attribute__((no_sanitize("address")))
#define BM_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define BM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define BM_NOSAN
#define BM_POISON(p, n) ((void)(p), (void)(n))
#define BM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif
// The steps of the common roads of an allocation and a release, inlined
// into the public operations so that each costs one call into the pools.
#define BM_INLINE __attribute__((always_inline)) inline

namespace bm {

// ---- Region and offsets ----
// Every chunk is carved from one reserved virtual region, so headers hold
// 32-bit offsets in 8-byte units from the region's start; 0 means none.
extern char* g_region;
BM_NOSAN inline std::uint32_t Off(const void* p) {
  return p == nullptr ? 0u
                      : static_cast<std::uint32_t>((static_cast<const char*>(p) - g_region) >> 3);
}
BM_NOSAN inline char* Ptr(std::uint32_t off) {
  return off == 0 ? nullptr : g_region + (static_cast<std::size_t>(off) << 3);
}
// The same for what is known to be there (no test for none).
BM_NOSAN inline std::uint32_t OffOf(const void* p) {
  return static_cast<std::uint32_t>((static_cast<const char*>(p) - g_region) >> 3);
}
BM_NOSAN inline char* At(std::uint32_t off) {
  return g_region + (static_cast<std::size_t>(off) << 3);
}

// Lowest chunk start and highest chunk end obtained since the pools started.
extern char* g_bplow;
extern char* g_bphigh;

// ---- Pool blocks ----
constexpr std::int32_t kHeadGuard = 0x2A415245;  // "ERA*" in memory
constexpr std::int32_t kTailGuard = static_cast<std::int32_t>(0xD5BEADBAu);
constexpr std::int32_t kBlkOverhead = 32;  // header, tail guard and slack
constexpr std::int32_t kBlkHdrSize = 24;

struct BmBlkHdr {
  std::int32_t guard;
  std::int32_t inuse;
  std::int32_t size;
  std::int32_t cls;
  std::uint32_t link1;
  std::uint32_t link2;
};
static_assert(sizeof(BmBlkHdr) == kBlkHdrSize);

BM_NOSAN inline BmBlkHdr* BlkOfData(const void* data) {
  return reinterpret_cast<BmBlkHdr*>(const_cast<char*>(static_cast<const char*>(data)) -
                                     kBlkHdrSize);
}
BM_NOSAN inline char* DataOfBlk(BmBlkHdr* b) { return reinterpret_cast<char*>(b) + kBlkHdrSize; }
BM_NOSAN inline std::int32_t* TailOf(BmBlkHdr* b) {
  return reinterpret_cast<std::int32_t*>(reinterpret_cast<char*>(b) + b->size - 4);
}
// True when the data address lies inside the held chunks, is a multiple of
// 4, and its block header carries the head guard and the in-use flag. Every
// block starts at a multiple of 8 from the region's start, and the region
// starts on a page, so an address that is not a multiple of 8 is no data
// address either.
BM_NOSAN inline bool DataInUse(const void* data) {
  const char* p = static_cast<const char*>(data);
  if (g_bplow == nullptr || p < g_bplow + kBlkHdrSize || p >= g_bphigh) return false;
  if ((reinterpret_cast<std::uintptr_t>(p) & 7u) != 0) return false;
  const BmBlkHdr* b = reinterpret_cast<const BmBlkHdr*>(p - kBlkHdrSize);
  return b->guard == kHeadGuard && b->inuse == 1;
}

// Zero or copy bytes that may lie in poisoned memory.
void RawZero(void* p, std::size_t n);
void RawMove(void* dst, const void* src, std::size_t n);

// Pool parameters and statistics.
struct BmEntRow {
  std::int32_t alloc;
  std::int32_t freedem;
  std::int32_t used;
  std::int32_t nfree;
  std::int32_t chunks;
  std::int32_t bsize;
  std::uint32_t head;
};
struct BmPoolPrm {
  std::uint32_t smlb, bigb, alcc, maxb;
  std::uint32_t smls, bigs, smlc, bnds, mapc, bigc, entc;
  // The largest request a small block below kSpanBlock serves.
  std::uint32_t plain;
};
extern BmPoolPrm g_prm;
extern BmEntRow* g_ent;
extern std::int32_t g_hifree;

// The bytes of a block's data that may be other than zero: [lo, hi), none
// when lo == hi. Every other byte of the data reads zero, so that a
// zero-filled request clears only what an earlier owner wrote and a block
// carved from never-touched space is not cleared at all. A block handed
// out covers at least the bytes its owner asked for; the free-list links
// are not counted (they are cleared when a block leaves its list). Blocks
// below kSpanBlock bytes keep no span and count as written all over: they
// are cheap to clear, and their far end stays untouched on the hot path;
// larger ones, small blocks among them, are cleared only as far as their
// owners asked (a 16 KiB block asked for a few hundred bytes again and
// again is not cleared whole each time).
constexpr std::int32_t kSpanBlock = 4096;
struct Dirt {
  std::int32_t lo;
  std::int32_t hi;
};
constexpr bool Empty(Dirt d) { return d.hi <= d.lo; }
// The smallest span holding both.
constexpr Dirt Hull(Dirt a, Dirt b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return Dirt{a.lo < b.lo ? a.lo : b.lo, a.hi > b.hi ? a.hi : b.hi};
}
// The part of d within [from, from + len), counted from from.
constexpr Dirt Clip(Dirt d, std::int64_t from, std::int64_t len) {
  const std::int64_t lo = d.lo > from ? d.lo : from;
  const std::int64_t hi = d.hi < from + len ? d.hi : from + len;
  if (Empty(d) || hi <= lo) return Dirt{0, 0};
  return Dirt{static_cast<std::int32_t>(lo - from), static_cast<std::int32_t>(hi - from)};
}
// The span is kept in the word in front of the tail guard, both ends in
// units of ceil(size / 65536) bytes (lo rounded down, hi up), 16 bits each;
// an upper end of 0xFFFF units stands for the end of the data.
BM_NOSAN inline std::uint32_t* DirtWord(BmBlkHdr* b) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(b) + b->size - 8);
}
BM_NOSAN inline Dirt DirtOf(BmBlkHdr* b) {
  const std::int32_t usable = b->size - kBlkOverhead;
  if (b->size < kSpanBlock) return Dirt{0, usable};
  const std::uint32_t w = *DirtWord(b);
  const std::int32_t unit = (b->size + 65535) >> 16;
  const std::uint32_t hu = w & 0xFFFFu;
  const std::int32_t hi = hu == 0xFFFFu ? usable : static_cast<std::int32_t>(hu) * unit;
  return Dirt{static_cast<std::int32_t>(w >> 16) * unit, hi < usable ? hi : usable};
}
BM_NOSAN inline void SetDirt(BmBlkHdr* b, Dirt d) {
  if (b->size < kSpanBlock) return;
  const std::int32_t unit = (b->size + 65535) >> 16;
  const std::int32_t hu = (d.hi + unit - 1) / unit;
  *DirtWord(b) = Empty(d) ? 0u
                          : (static_cast<std::uint32_t>(d.lo / unit) << 16) |
                                static_cast<std::uint32_t>(hu < 0xFFFF ? hu : 0xFFFF);
}


// Walks every block the manager considers live or free, for the check.
// Free-list heads are read from g_ent.

// ---- Accounting (areas and pages) ----
constexpr std::int16_t kKindArea = 0;
constexpr std::int16_t kKindFpage = 1;
constexpr std::int16_t kKindVpage = 2;
constexpr std::int32_t kPagHdrSize = 16;

struct BmPagHdr {
  std::int16_t kind;
  std::int16_t mark;
  std::uint32_t uidrec;
  std::uint32_t newer;
  std::uint32_t older;
};
static_assert(sizeof(BmPagHdr) == kPagHdrSize);

struct BmUidRec {
  std::int32_t uid;
  std::int32_t hash;
  std::uint32_t prev;
  std::uint32_t next;
  std::uint32_t newest;
};
static_assert(sizeof(BmUidRec) == 20);

// Fixed-page record: follows the page header inside a 64-byte request.
struct BmFpgRec {
  std::int32_t blksz;
  std::int32_t segsz;
  std::int32_t perblk;
  std::uint32_t direct[4];
  std::uint32_t one;
  std::uint32_t two;
  std::uint32_t three;
  std::uint32_t chain;
};
static_assert(sizeof(BmPagHdr) + sizeof(BmFpgRec) <= 64);

// Variable-page record: follows the page header inside a 24-byte request.
struct BmVpgRec {
  std::uint32_t oldest;
  std::uint32_t newest;
};
static_assert(sizeof(BmPagHdr) + sizeof(BmVpgRec) == 24);

// Header in front of every variable segment.
constexpr std::int32_t kVsgMarker = 2;
struct BmVsgHdr {
  std::uint32_t page;
  std::uint32_t older;
  std::uint32_t newer;
  std::int32_t marker;
};
static_assert(sizeof(BmVsgHdr) == 16);

extern std::uint32_t g_uidtbl[256];
extern int g_started;
extern std::int32_t g_bsz;

// Registers a new entry of the kind under the user id, with a pool block of
// need bytes; returns its header or null (BmStatus set).
BmPagHdr* RegPage(std::int32_t uid, std::int16_t kind, std::int64_t need, int zero);
// Unlinks the entry from its user's list and gives its block back.
void UnrPage(BmPagHdr* hdr);
// The entry header at a page handle, or null when the handle is not an
// entry of that kind in use.
BmPagHdr* PageOf(void* page, std::int16_t kind);
// Frees a page's contents and the page (used by the free operations and BmTerm).
void FreeFpageWork(BmPagHdr* hdr);
int FreeVpageWork(BmPagHdr* hdr);

// ---- Pool requests ----
// Below the public operations: no call log, BmStatus set on failure.
// PoolGet and PoolPut take their common roads here, inline, and every other
// case to the pools' general roads.

// The small-class map.
extern std::int32_t* g_map;
// Per small class, the free blocks on its list whose buddy lies on the
// same list (each such pair counted once). The merge scan passes over a
// class with none, where it could only walk its whole list for nothing:
// with many freed blocks whose buddies are in use, every new chunk cost a
// walk over all of them.
constexpr int kMaxSmallClasses = 32;
extern std::int64_t g_pairs[kMaxSmallClasses];
#if defined(KORVAN_BM_FAULTS)
// The request the fault plan makes fail, counted from the plan (0: none).
extern std::int64_t g_fault_at;
#endif

BM_NOSAN inline BmBlkHdr* BlkAt(std::uint32_t off) { return reinterpret_cast<BmBlkHdr*>(At(off)); }
// The free-list links (previous, next) in the first two data words.
BM_NOSAN inline std::uint32_t* LinksOf(BmBlkHdr* b) {
  return reinterpret_cast<std::uint32_t*>(DataOfBlk(b));
}
inline bool SmallClass(std::int32_t cls) { return cls < static_cast<std::int32_t>(g_prm.smlc); }

// True when the small block b's buddy is free with b's class, by the test
// the merge scan makes.
BM_NOSAN inline bool BuddyFree(const BmBlkHdr* b) {
  const std::uint32_t l2 = b->link2;
  if (l2 == 0) return false;
  const BmBlkHdr* u = BlkAt(l2);
  return u->inuse == 0 && u->cls == b->cls && u->guard == kHeadGuard;
}

// Pushes b on the head of its class's list, row.
BM_NOSAN inline void PushOn(BmBlkHdr* b, BmEntRow& row) {
  std::uint32_t* links = LinksOf(b);
  const std::uint32_t head = row.head;
  const std::uint32_t off = OffOf(b);
  links[0] = 0;
  links[1] = head;
  if (head != 0) LinksOf(BlkAt(head))[0] = off;
  row.head = off;
  row.nfree += 1;
  row.bsize = b->size;
}

// Pushes a free block of the small class c on its list, row. The highest
// class that ever had a free block starts at the top small class, so no
// small class raises it.
BM_NOSAN inline void PushSmall(BmBlkHdr* b, std::int32_t c, BmEntRow& row) {
  if (BuddyFree(b)) g_pairs[c] += 1;
  PushOn(b, row);
}

// Takes the head block off class c's list (not empty), with the pair count
// (small: c is a small class): the head's back link is none (a block
// pushed on a list gets none, and the block after a head taken off takes
// the head's), so only its forward link is cleared.
BM_NOSAN inline BmBlkHdr* PopHead(std::int32_t c, bool small) {
  BmEntRow& row = g_ent[c];
  BmBlkHdr* blk = BlkAt(row.head);
  if (small && BuddyFree(blk)) g_pairs[c] -= 1;
  std::uint32_t* links = LinksOf(blk);
  const std::uint32_t next = links[1];
  links[1] = 0;
  row.head = next;
  if (next != 0) LinksOf(BlkAt(next))[0] = 0;
  row.nfree -= 1;
  return blk;
}

// Counts the block of class b handed out and marks it in use.
BM_NOSAN inline void HandOut(BmBlkHdr* blk, std::int32_t b) {
  BmEntRow& row = g_ent[b];
  const std::int32_t size = blk->size;
  row.alloc += 1;
  row.bsize = size;
  row.used += 1;
  blk->inuse = 1;
}

// Zeroes the n data bytes of a block below kSpanBlock; the 32 of the
// smallest block (as a user-id record takes) in two stores.
BM_NOSAN inline void ZeroSmall(char* data, std::int32_t n) {
#if !defined(KORVAN_ASAN)
  if (n == 32) {
    std::memset(data, 0, 32);
    return;
  }
#endif
  RawZero(data, static_cast<std::size_t>(n));
}

// PoolGet by the general road: any request, the fault plan counted.
void* PoolGetAny(std::int64_t n, int zero);
// PoolPut of a big block: joined with its free neighbours, then kept on a
// list or, as a whole chunk above the big unit, given back.
void PutBig(BmBlkHdr* b);

// A block for n bytes, zero-filled when asked, or null. The common road
// first: a request that a block below kSpanBlock serves, whose class's list
// has a block, takes the list's head as the general road would, with no
// span to keep.
BM_NOSAN inline void* PoolGet(std::int64_t n, int zero) {
#if defined(KORVAN_BM_FAULTS)
  if (g_fault_at != 0) return PoolGetAny(n, zero);  // the plan counts every request
#endif
  if (n > 0 && n <= static_cast<std::int64_t>(g_prm.plain)) {
    const std::int32_t b = g_map[(n + 31) >> g_prm.smlb];
    if (g_ent[b].head != 0) {
      BmBlkHdr* blk = PopHead(b, true);
      HandOut(blk, b);
      char* data = DataOfBlk(blk);
      if (zero) ZeroSmall(data, blk->size - kBlkOverhead);
      return data;
    }
  }
  return PoolGetAny(n, zero);
}

// Gives a block back: a small one goes on its list (buddies merge later,
// when a request finds no larger free block).
BM_NOSAN inline void PoolPut(void* data) {
  BmBlkHdr* b = BlkOfData(data);
  const std::int32_t c = b->cls;
  b->inuse = 0;
  BmEntRow& row = g_ent[c];
  row.used -= 1;
  row.freedem += 1;
  BM_POISON(b, static_cast<std::size_t>(b->size));
  if (SmallClass(c)) {
    PushSmall(b, c, row);
    return;
  }
  PutBig(b);
}

// A block for n bytes as it comes: *dirt gets the bytes of its data that
// may be other than zero (the rest reads zero). The block's span stays as
// it was; the caller widens it to what it writes.
void* PoolTake(std::int64_t n, Dirt* dirt);
void* PoolResize(void* data, std::int64_t n);
// Usable bytes of the block behind a data address (block size - 32).
std::int32_t PoolUsable(const void* data);

// ---- Call log ----
// The log's stream; null while nothing is logged (the log disabled, or
// closed by BmTerm), so that an operation tests one word for its lines.
extern FILE* g_log;
// The lines, written by mode (the stream open).
void WriteEntry(const char* op);
void WriteResult(const char* op, long long v1, long long v2, long long v3, long long v4,
                 long long v5);
void WriteExit(const char* op);
inline void LogEntry(const char* op) {
  if (g_log != nullptr) WriteEntry(op);
}
inline void LogResult(const char* op, long long v1, long long v2, long long v3, long long v4,
                      long long v5) {
  if (g_log != nullptr) WriteResult(op, v1, v2, v3, v4, v5);
}
inline void LogExit(const char* op) {
  if (g_log != nullptr) WriteExit(op);
}
// The common start of a public operation: entry line and BmStatus 0.
inline void Enter(const char* op) {
  LogEntry(op);
  BmStatus = 0;
}
inline long long AddrVal(const void* p) {
  return static_cast<long long>(reinterpret_cast<std::intptr_t>(p));
}

// ---- Region ----
// The pools' chunks are carved from the region; chunks given back are kept
// for reuse with what is known of their contents, and keep their pages
// while the bytes written in them stay within a bound that follows the
// bytes the pools hold (so a freed large block is handed out again without
// a page fault, and resident memory stays in proportion to what is used).
// Reserves the region once per process; false below floor bytes.
bool RegionReserve(std::size_t floor);
// Fresh pools: everything carved is given back and left without access.
void RegionReset();
// Takes size bytes (a multiple of 8), or null when the region is used up.
// *dirt gets the bytes, counted from p, that may be other than zero; the
// rest reads zero.
char* RegionTake(std::size_t size, Dirt* dirt);
// Gives size bytes at p back; the bytes outside dirt read zero.
void RegionGive(char* p, std::size_t size, Dirt dirt);
// Makes the pages of size bytes at p present and writable in one step, for
// space about to be written across (each page's first write would fault).
void RegionPrefault(char* p, std::size_t size);
// Bytes carved from the region so far, given-back ones included.
std::int64_t RegionCarved();
// Bytes of given-back chunks kept, and how many of them may be other than
// zero (their pages still held); for tests.
void RegionKept(std::size_t* bytes, std::size_t* dirty);

// Test seam: caps how many bytes of the region the pools may commit, so a
// test can drive them out of memory. 0 restores the full region.
void SetRegionLimit(std::size_t bytes);

#if defined(KORVAN_BM_FAULTS)
// Test builds only: the pool request that the fault plan makes fail.
bool FaultDue();
#endif

}  // namespace bm

// ---- Pools, checks and inquiries ----
// Declared outside namespace bm: the pool operations under the areas and
// pages, the integrity check, and what the trace facility's memory watches,
// the benchmarks and the tests ask of the manager.

// Growth of a variable-page segment to count elements of elsz bytes, sized
// as BmAllocVsgAry; a product that does not fit is refused as a bad size
// (null, -2).
void* BmReallocVsgAry(void* seg, std::int64_t count, std::int64_t elsz);
// Counts the entries held, by kind: areas, fixed pages, variable pages
// (all 0 when not started). Lets tests check that nothing leaked.
void BmInqUse(std::int32_t* areas, std::int32_t* fpages, std::int32_t* vpages);

int BmPoolInit();
void* BmPoolGet(std::int32_t n, int zero);
void BmPoolPut(void* p);
void* BmPoolResize(void* p, std::int32_t n);
void BmPrtPool(FILE* fp);
// Integrity check of every block's guard words; returns only when sound.
void BmMemChk();

// True when the n bytes at p lie inside the chunks the manager holds
// ("bplow".."bphigh"), so reading them cannot fault. Used by the trace
// facility's memory watches; not a public operation of the call log.
bool BmInqHeld(const void* p, std::size_t n);
// Reads the 4-byte word at p when it lies inside the held chunks (false
// otherwise, nothing read); safe on the manager's own guarded bytes.
bool BmPeekWord(const void* p, std::uint32_t* out);
