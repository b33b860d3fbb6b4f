// Internals shared by the memory manager's source files: the reserved
// region, 32-bit offsets, block headers, the pool tables and the call log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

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

// Pool requests below the public operations (no call log, BmStatus set on failure).
void* PoolGet(std::int64_t n, int zero);
// A block for n bytes as it comes: *dirt gets the bytes of its data that
// may be other than zero (the rest reads zero). The block's span stays as
// it was; the caller widens it to what it writes.
void* PoolTake(std::int64_t n, Dirt* dirt);
void PoolPut(void* data);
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
