// Memory manager pools: size classes, a binary buddy scheme for small
// blocks inside 32 KiB chunks, first fit over big chunks (the chunks come
// from the region), the blocks' written spans, and the pool statistics.
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bm.h"
#include "base/bm_internal.h"

namespace bm {

char* g_bplow = nullptr;
char* g_bphigh = nullptr;
BmPoolPrm g_prm;
BmEntRow* g_ent = nullptr;
std::int32_t g_hifree = 0;
std::int32_t* g_map = nullptr;  // small-class map
std::int64_t g_pairs[kMaxSmallClasses] = {};  // listed buddy pairs per small class

#if defined(KORVAN_BM_FAULTS)
std::int64_t g_fault_at = 0;     // request to fail, counted from the plan (0: none)
namespace {
std::int64_t g_fault_seen = 0;   // requests since the plan was set
bool g_fault_fired = false;
}  // namespace
#endif

namespace {

std::uint32_t EnvParam(const char* name, std::uint32_t unset, std::uint32_t notnum) {
  const char* v = std::getenv(name);
  if (v == nullptr) return unset;
  unsigned int x = 0;
  if (std::sscanf(v, "%u", &x) != 1) return notnum;
  return x;
}

// Pushes a free block on its class's list; a big class may raise the
// highest class that ever had a free block.
BM_NOSAN void PushFree(BmBlkHdr* b) {
  const std::int32_t c = b->cls;
  if (SmallClass(c)) {
    PushSmall(b, c, g_ent[c]);
    return;
  }
  PushOn(b, g_ent[c]);
  if (c > g_hifree) g_hifree = c;
}

// Takes b off its list, its links cleared; the pair count is the caller's.
BM_NOSAN void UnlinkRaw(BmBlkHdr* b) {
  BmEntRow& row = g_ent[b->cls];
  std::uint32_t* links = LinksOf(b);
  const std::uint32_t prev = links[0];
  const std::uint32_t next = links[1];
  links[0] = 0;
  links[1] = 0;
  if (prev != 0) {
    LinksOf(BlkAt(prev))[1] = next;
  } else {
    row.head = next;
  }
  if (next != 0) LinksOf(BlkAt(next))[0] = prev;
  row.nfree -= 1;
}

BM_NOSAN void UnlinkFree(BmBlkHdr* b) {
  if (SmallClass(b->cls) && BuddyFree(b)) g_pairs[b->cls] -= 1;
  UnlinkRaw(b);
}

BM_NOSAN void SetBlock(BmBlkHdr* b, std::int32_t size, std::int32_t cls, std::uint32_t l1,
                       std::uint32_t l2, Dirt dirt) {
  b->guard = kHeadGuard;
  b->inuse = 0;
  b->size = size;
  b->cls = cls;
  b->link1 = l1;
  b->link2 = l2;
  SetDirt(b, dirt);
  *TailOf(b) = kTailGuard;
}

// Written bytes this few or fewer are cleared outright when blocks join.
constexpr std::int32_t kSmallDirt = 64;

// Clears the written bytes of b when they are few; what stays written.
BM_NOSAN Dirt ClearFew(BmBlkHdr* b) {
  const Dirt d = DirtOf(b);
  if (Empty(d) || d.hi - d.lo > kSmallDirt) return d;
  RawZero(DataOfBlk(b) + d.lo, static_cast<std::size_t>(d.hi - d.lo));
  return Dirt{0, 0};
}

// The written bytes of the block that lower and upper (right behind it)
// join into: upper's data starts lower->size bytes into the joined data.
// The words between the two data parts (lower's span and tail guard,
// upper's header) are cleared. Read upper's header before: it is cleared
// here (unless the joined block keeps no span).
BM_NOSAN Dirt JoinDirt(BmBlkHdr* lower, BmBlkHdr* upper) {
  const std::int32_t joined = lower->size + upper->size;
  if (joined < kSpanBlock) return Dirt{0, joined - kBlkOverhead};
  const Dirt dl = ClearFew(lower);
  const Dirt du = ClearFew(upper);
  const std::int32_t shift = lower->size;
  RawZero(reinterpret_cast<char*>(upper) - 8, kBlkHdrSize + 8);
  return Hull(dl, Empty(du) ? du : Dirt{du.lo + shift, du.hi + shift});
}

// The written bytes of a block of size bytes laid at the start of a chunk
// of which the bytes dirt (counted from the chunk's start) may be written.
Dirt ChunkDirt(Dirt dirt, std::int32_t size) {
  return Clip(dirt, kBlkHdrSize, size - kBlkOverhead);
}

std::int32_t ClassSize(std::int32_t cls) {
  if (cls < static_cast<std::int32_t>(g_prm.smlc)) {
    return static_cast<std::int32_t>(g_prm.smls << cls);
  }
  return static_cast<std::int32_t>((cls - g_prm.smlc + 1) * g_prm.bigs);
}

// Class of a request of n bytes; -1 when it is beyond the largest class.
std::int32_t ClassOf(std::int64_t n) {
  if (n > static_cast<std::int64_t>(g_prm.bnds) - kBlkOverhead) {
    std::int64_t c = ((n + 31) >> g_prm.bigb) + g_prm.smlc;
    return c >= static_cast<std::int64_t>(g_prm.entc) ? -1 : static_cast<std::int32_t>(c);
  }
  return g_map[(n + 31) >> g_prm.smlb];
}

BmNoMemHook g_nomem = nullptr;

// Obtains a chunk from the region; out of memory calls the hook, if any,
// and fails with -3. *dirt as for RegionTake.
BM_NOSAN BmBlkHdr* BmChunkGet(std::int32_t size, Dirt* dirt) {
  char* p = RegionTake(static_cast<std::size_t>(size), dirt);
  if (p == nullptr) {
    BmStatus = -3;
    if (g_nomem != nullptr) g_nomem(size, RegionCarved());
    return nullptr;
  }
  if (g_bplow == nullptr || p < g_bplow) g_bplow = p;
  if (g_bphigh == nullptr || p + size > g_bphigh) g_bphigh = p + size;
  BM_POISON(p, static_cast<std::size_t>(size));
  return reinterpret_cast<BmBlkHdr*>(p);
}

// Gives a whole chunk back to the region with the bytes of its data that
// may be written; its header, span word and tail guard are cleared.
BM_NOSAN void BmChunkPut(BmBlkHdr* b) {
  char* p = reinterpret_cast<char*>(b);
  const std::int32_t size = b->size;
  const Dirt d = ClearFew(b);
  RawZero(p + size - 8, 8);
  RawZero(p, kBlkHdrSize);
  RegionGive(p, static_cast<std::size_t>(size),
             Empty(d) ? d : Dirt{d.lo + kBlkHdrSize, d.hi + kBlkHdrSize});
}

// Halves a free small block down to class b; the block is off every list.
// Each split makes the upper half a free block of the class below (its
// first link the parent's second link); the lower half, split again, keeps
// its first link, and its header and tail guard are written once, for the
// class it ends in. Each half takes the written bytes of the parent's data
// that fall in its own (the upper half's data starts size bytes into the
// parent's).
BM_NOSAN BmBlkHdr* SplitDown(BmBlkHdr* blk, std::int32_t b) {
  std::int32_t size = blk->size;
  std::int32_t cls = blk->cls;
  std::uint32_t l2 = blk->link2;
  if (cls <= b) return blk;
  const Dirt dirt = DirtOf(blk);
  while (cls > b) {
    size /= 2;
    cls -= 1;
    BmBlkHdr* up = reinterpret_cast<BmBlkHdr*>(reinterpret_cast<char*>(blk) + size);
    SetBlock(up, size, cls, l2, Off(blk), Clip(dirt, size, size - kBlkOverhead));
    // The upper half goes on its list while the lower one still carries the
    // parent's class: the lower half is off every list and makes no pair.
    PushFree(up);
    l2 = Off(up);
  }
  SetBlock(blk, size, cls, blk->link1, l2, Clip(dirt, 0, size - kBlkOverhead));
  return blk;
}

// Tries to merge free buddies of the classes below b into a block of
// class b; returns it off the lists, or null.
BM_NOSAN BmBlkHdr* MergeUp(std::int32_t b) {
  for (std::int32_t c = b - 1; c >= 0; --c) {
    if (g_pairs[c] == 0) continue;  // no block of the class can merge
    std::uint32_t cur = g_ent[c].head;
    while (cur != 0) {
      BmBlkHdr* blk = reinterpret_cast<BmBlkHdr*>(Ptr(cur));
      std::uint32_t next = reinterpret_cast<std::uint32_t*>(DataOfBlk(blk))[1];
      bool merged = false;
      for (;;) {
        if (blk->link2 == 0) break;
        BmBlkHdr* buddy = reinterpret_cast<BmBlkHdr*>(Ptr(blk->link2));
        if (buddy->inuse != 0 || buddy->cls != blk->cls || buddy->guard != kHeadGuard) break;
        // Only the first merge takes a pair of listed blocks; later ones
        // join the merged block, which is on no list, with its buddy.
        if (!merged) {
          g_pairs[c] -= 1;
          UnlinkRaw(blk);
          merged = true;
        }
        UnlinkRaw(buddy);
        BmBlkHdr* lo = buddy < blk ? buddy : blk;
        BmBlkHdr* hi = buddy < blk ? blk : buddy;
        std::uint32_t l1 = lo->link1;
        std::uint32_t l2 = hi->link1;
        const Dirt dirt = JoinDirt(lo, hi);
        SetBlock(lo, lo->size * 2, lo->cls + 1, l1, l2, dirt);
        blk = lo;
        if (blk->cls == b) return blk;
      }
      if (merged) {
        PushFree(blk);
        break;
      }
      cur = next;
    }
  }
  return nullptr;
}

// A small block of class b, off its list, when class b's list is empty:
// split from a larger free block, merged from smaller ones or carved from
// a new chunk.
BM_NOSAN __attribute__((noinline)) BmBlkHdr* GetSmallElsewhere(std::int32_t b) {
  for (std::int32_t c = b + 1; c < static_cast<std::int32_t>(g_prm.smlc); ++c) {
    if (g_ent[c].head != 0) return SplitDown(PopHead(c, true), b);
  }
  if (BmBlkHdr* blk = MergeUp(b)) return blk;
  std::int32_t top = static_cast<std::int32_t>(g_prm.smlc) - 1;
  const std::int32_t size = static_cast<std::int32_t>(g_prm.bnds);
  Dirt chunk{0, 0};
  BmBlkHdr* blk = BmChunkGet(size, &chunk);
  if (blk == nullptr) return nullptr;
  // Splitting writes a header and a tail guard into most of the chunk's
  // pages at once, and its blocks are handed out next.
  RegionPrefault(reinterpret_cast<char*>(blk), static_cast<std::size_t>(size));
  SetBlock(blk, size, top, 0, 0, ChunkDirt(chunk, size));
  g_ent[top].chunks += 1;
  g_ent[top].bsize = size;
  return SplitDown(blk, b);
}

// A small block of class b, off its list.
BM_NOSAN inline BmBlkHdr* GetSmall(std::int32_t b) {
  return g_ent[b].head != 0 ? PopHead(b, true) : GetSmallElsewhere(b);
}

BM_NOSAN __attribute__((noinline)) BmBlkHdr* GetBig(std::int32_t b) {
  BmBlkHdr* blk = nullptr;
  for (std::int32_t c = b; c <= g_hifree; ++c) {
    if (g_ent[c].head != 0) {
      blk = PopHead(c, false);
      break;
    }
  }
  if (blk == nullptr) {
    std::int32_t cc = static_cast<std::int32_t>(g_prm.smlc + g_prm.alcc - 1);
    if (cc < b) cc = b;
    if (cc >= static_cast<std::int32_t>(g_prm.entc)) cc = static_cast<std::int32_t>(g_prm.entc) - 1;
    Dirt dirt{0, 0};
    blk = BmChunkGet(ClassSize(cc), &dirt);
    if (blk == nullptr) return nullptr;
    SetBlock(blk, ClassSize(cc), cc, 0, 0, ChunkDirt(dirt, ClassSize(cc)));
    g_ent[cc].chunks += 1;
    g_ent[cc].bsize = ClassSize(cc);
  }
  if (blk->cls > b) {
    std::int32_t keep = ClassSize(b);
    std::int32_t rest = blk->size - keep;
    const Dirt dirt = DirtOf(blk);
    BmBlkHdr* r = reinterpret_cast<BmBlkHdr*>(reinterpret_cast<char*>(blk) + keep);
    std::uint32_t follow = blk->link2;
    SetBlock(r, rest, blk->cls - b - 1 + static_cast<std::int32_t>(g_prm.smlc), Off(blk), follow,
             Clip(dirt, keep, rest - kBlkOverhead));
    if (follow != 0) reinterpret_cast<BmBlkHdr*>(Ptr(follow))->link1 = Off(r);
    std::uint32_t l1 = blk->link1;
    SetBlock(blk, keep, b, l1, Off(r), Clip(dirt, 0, keep - kBlkOverhead));
    PushFree(r);
  }
  return blk;
}

}  // namespace

BM_NOSAN void RawZero(void* p, std::size_t n) {
#if defined(KORVAN_ASAN)
  volatile char* d = static_cast<volatile char*>(p);
  for (std::size_t i = 0; i < n; ++i) d[i] = 0;
#else
  std::memset(p, 0, n);
#endif
}

BM_NOSAN void RawMove(void* dst, const void* src, std::size_t n) {
#if defined(KORVAN_ASAN)
  volatile char* d = static_cast<volatile char*>(dst);
  const volatile char* s = static_cast<const volatile char*>(src);
  if (d < s) {
    for (std::size_t i = 0; i < n; ++i) d[i] = s[i];
  } else {
    for (std::size_t i = n; i > 0; --i) d[i - 1] = s[i - 1];
  }
#else
  std::memmove(dst, src, n);
#endif
}

BM_NOSAN std::int32_t PoolUsable(const void* data) { return BlkOfData(data)->size - kBlkOverhead; }

// A request beyond the largest block: one line that names the setting
// which raises it.
void TooBig(std::int64_t n) {
  if (n <= 0) return;
  std::printf("\n### memory manager: %lld bytes asked at once, beyond its largest block of %lld "
              "bytes (BMMAXBIT %u; up to 30)\n",
              static_cast<long long>(n),
              static_cast<long long>(ClassSize(static_cast<std::int32_t>(g_prm.entc) - 1)),
              g_prm.maxb);
}

namespace {

// The block for a request of n bytes, marked in use and counted; null with
// BmStatus set.
BM_NOSAN inline BmBlkHdr* TakeBlock(std::int64_t n) {
  const std::int32_t b = n <= 0 ? -1 : ClassOf(n);
  if (b < 0) {
    TooBig(n);
    BmStatus = -2;
    return nullptr;
  }
#if defined(KORVAN_BM_FAULTS)
  if (FaultDue()) {
    BmStatus = -3;
    return nullptr;
  }
#endif
  BmBlkHdr* blk = SmallClass(b) ? GetSmall(b) : GetBig(b);
  if (blk == nullptr) {
    BmStatus = -3;
    return nullptr;
  }
  HandOut(blk, b);
  return blk;
}

}  // namespace

// PoolPut of a big block: joined with its free neighbours, then kept on a
// list or, as a whole chunk above the big unit, given back.
BM_NOSAN void PutBig(BmBlkHdr* b) {
  const std::int32_t smlc = static_cast<std::int32_t>(g_prm.smlc);
  while (b->link1 != 0) {
    BmBlkHdr* prev = reinterpret_cast<BmBlkHdr*>(Ptr(b->link1));
    if (prev->inuse != 0) break;
    UnlinkFree(prev);
    const std::uint32_t follow = b->link2;
    const std::int32_t size = prev->size + b->size;
    const std::int32_t cls = prev->cls + b->cls - smlc + 1;
    const Dirt dirt = JoinDirt(prev, b);
    SetBlock(prev, size, cls, prev->link1, follow, dirt);
    if (follow != 0) reinterpret_cast<BmBlkHdr*>(Ptr(follow))->link1 = Off(prev);
    b = prev;
  }
  while (b->link2 != 0) {
    BmBlkHdr* next = reinterpret_cast<BmBlkHdr*>(Ptr(b->link2));
    if (next->inuse != 0) break;
    UnlinkFree(next);
    const std::uint32_t follow = next->link2;
    const std::int32_t size = b->size + next->size;
    const std::int32_t cls = b->cls + next->cls - smlc + 1;
    const Dirt dirt = JoinDirt(b, next);
    SetBlock(b, size, cls, b->link1, follow, dirt);
    if (follow != 0) reinterpret_cast<BmBlkHdr*>(Ptr(follow))->link1 = Off(b);
  }
  if (b->link1 == 0 && b->link2 == 0 && b->size > static_cast<std::int32_t>(g_prm.bigs)) {
    BmEntRow& row = g_ent[b->cls];
    row.alloc -= 1;
    row.chunks -= 1;
    row.bsize = b->size;
    row.freedem -= 1;
    BmChunkPut(b);
    return;
  }
  PushFree(b);
}

// PoolGet by the general road. Only the bytes an earlier owner may have
// written are cleared: a block carved from never-touched space is not
// cleared at all, so a large zeroed buffer faults in only the pages its
// owner uses. A block below kSpanBlock keeps no span and counts as written
// all over.
BM_NOSAN void* PoolGetAny(std::int64_t n, int zero) {
  BmBlkHdr* blk = TakeBlock(n);
  if (blk == nullptr) return nullptr;
  char* data = DataOfBlk(blk);
  if (blk->size < kSpanBlock) {
    if (zero) ZeroSmall(data, blk->size - kBlkOverhead);
    return data;
  }
  Dirt dirt = DirtOf(blk);
  if (zero && !Empty(dirt)) {
    RawZero(data + dirt.lo, static_cast<std::size_t>(dirt.hi - dirt.lo));
    dirt = Dirt{0, 0};
  }
  SetDirt(blk, Hull(dirt, Dirt{0, static_cast<std::int32_t>(n)}));
  return data;
}

BM_NOSAN void* PoolTake(std::int64_t n, Dirt* dirt) {
  BmBlkHdr* blk = TakeBlock(n);
  if (blk == nullptr) return nullptr;
  *dirt = DirtOf(blk);
  return DataOfBlk(blk);
}

BM_NOSAN void* PoolResize(void* data, std::int64_t n) {
  BmBlkHdr* b = BlkOfData(data);
  std::int32_t c = n <= 0 ? -1 : ClassOf(n);
  if (c < 0) {
    TooBig(n);
    BmStatus = -2;
    return nullptr;
  }
  const Dirt old = DirtOf(b);
  const Dirt asked{0, static_cast<std::int32_t>(n)};
  if (c == b->cls) {
    SetDirt(b, Hull(old, asked));
    return data;
  }
  Dirt was{0, 0};
  char* nd = static_cast<char*>(PoolTake(n, &was));
  if (nd == nullptr) return nullptr;
  // The old content ends where its written bytes end (zero beyond); the
  // new block is cleared only where it held something before.
  const std::int32_t newu = BlkOfData(nd)->size - kBlkOverhead;
  const std::int32_t kept = Empty(old) ? 0 : (old.hi < newu ? old.hi : newu);
  RawMove(nd, data, static_cast<std::size_t>(kept));
  const Dirt stale = Clip(was, kept, newu - kept);
  if (!Empty(stale)) {
    RawZero(nd + kept + stale.lo, static_cast<std::size_t>(stale.hi - stale.lo));
  }
  SetDirt(BlkOfData(nd), Hull(Dirt{0, kept}, asked));
  PoolPut(data);
  return nd;
}

#if defined(KORVAN_BM_FAULTS)
bool FaultDue() {
  if (g_fault_at == 0) return false;
  ++g_fault_seen;
  if (g_fault_seen != g_fault_at) return false;
  g_fault_fired = true;
  return true;
}
#endif

}  // namespace bm

using namespace bm;

void BmSetNoMem(BmNoMemHook hook) { g_nomem = hook; }

std::int64_t BmMaxBlock() {
  return g_ent == nullptr ? 0 : static_cast<std::int64_t>(ClassSize(static_cast<std::int32_t>(g_prm.entc) - 1));
}

int BmPoolInit() {
  std::uint32_t bigb = EnvParam("BMBIGBIT", 16, 10);
  std::uint32_t smlb = EnvParam("BMSMLBIT", 6, 6);
  std::uint32_t alcc = EnvParam("BMALCCNT", 1, 1);
  std::uint32_t maxb = EnvParam("BMMAXBIT", 24, 24);
  if (bigb < 10) bigb = 10;
  if (bigb > 20) bigb = 20;
  if (smlb < 6) smlb = 6;
  if (smlb > 10) smlb = 10;
  if (alcc > 256) alcc = 256;
  if (smlb > bigb) smlb = bigb - 3;
  // No small class, or a largest block that the int32 sizes cannot hold:
  // the pools refuse to start.
  if (smlb >= bigb || maxb < bigb || maxb > 30) {
    BmStatus = -3;
    return 1;
  }
  BmPoolPrm p{};
  p.smlb = smlb;
  p.bigb = bigb;
  p.alcc = alcc;
  p.maxb = maxb;
  p.smls = 1u << smlb;
  p.bigs = 1u << bigb;
  p.smlc = bigb - smlb;
  p.bnds = p.bigs / 2;
  p.mapc = p.bnds / p.smls;
  p.bigc = 1u << (maxb - bigb);
  p.entc = p.smlc + p.bigc;
  // Small blocks are powers of two: those below kSpanBlock go up to half of it.
  const std::uint32_t half = static_cast<std::uint32_t>(kSpanBlock / 2);
  p.plain = (p.bnds < half ? p.bnds : half) - static_cast<std::uint32_t>(kBlkOverhead);

  // The region must hold two of the largest blocks at least.
  if (!RegionReserve(std::size_t{2} << maxb)) {
    BmStatus = -3;
    return 1;
  }
  // The entry table comes zero from the system and only the rows of the
  // classes in use are ever touched (a row takes its block size as it is
  // first counted): with a large BMMAXBIT it has thousands of rows.
  const std::size_t entBytes = p.entc * sizeof(BmEntRow);
  void* entMap = mmap(nullptr, entBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  auto* ent = entMap == MAP_FAILED ? nullptr : static_cast<BmEntRow*>(entMap);
  auto* map = static_cast<std::int32_t*>(std::calloc(p.mapc, sizeof(std::int32_t)));
  if (ent == nullptr || map == nullptr) {
    if (ent != nullptr) munmap(ent, entBytes);
    std::free(map);
    BmStatus = -3;
    return 1;
  }
  // Fresh pools: whatever the earlier pools carved is given back and the
  // region is left without access again.
  RegionReset();
  for (std::int64_t& n : g_pairs) n = 0;
  if (g_ent != nullptr) munmap(g_ent, g_prm.entc * sizeof(BmEntRow));
  std::free(g_map);
  g_prm = p;
  g_ent = ent;
  g_map = map;
  for (std::uint32_t k = 0; k < p.mapc; ++k) {
    std::uint32_t need = p.smls * (k + 1);
    std::uint32_t c = 0;
    while ((p.smls << c) < need) ++c;
    g_map[k] = static_cast<std::int32_t>(c);
  }
  g_hifree = static_cast<std::int32_t>(p.smlc) - 1;
  g_bplow = nullptr;
  g_bphigh = nullptr;
  return 0;
}

#if defined(KORVAN_BM_FAULTS)
void BmFailNth(std::int64_t n) {
  bm::g_fault_at = n > 0 ? n : 0;
  bm::g_fault_seen = 0;
  bm::g_fault_fired = false;
}

bool BmFailFired() { return bm::g_fault_fired; }
#endif

void* BmPoolGet(std::int32_t n, int zero) {
  BmStatus = 0;
  if (!g_started) {
    BmStatus = -1;
    return nullptr;
  }
  void* p = PoolGet(n, zero);
  if (p != nullptr) BM_UNPOISON(p, static_cast<std::size_t>(n));
  return p;
}

void BmPoolPut(void* p) {
  BmStatus = 0;
  if (g_started && p != nullptr) PoolPut(p);
}

void* BmPoolResize(void* p, std::int32_t n) {
  BmStatus = 0;
  if (!g_started) {
    BmStatus = -1;
    return nullptr;
  }
  void* q = PoolResize(p, n);
  if (q != nullptr) {
    BM_POISON(q, static_cast<std::size_t>(PoolUsable(q)));
    BM_UNPOISON(q, static_cast<std::size_t>(n));
  }
  return q;
}

void BmPrtPool(FILE* fp) {
  std::fprintf(fp, "Control variables\n");
  std::fprintf(fp, "\t%8u SmlB %8u SmlS %8u SmlC\n", g_prm.smlb, g_prm.smls, g_prm.smlc);
  std::fprintf(fp, "\t%8u BigB %8u BigS %8u BigC\n", g_prm.bigb, g_prm.bigs, g_prm.bigc);
  std::fprintf(fp, "\t%8u BndS %8u EntC %8u MapC\n", g_prm.bnds, g_prm.entc, g_prm.mapc);
  std::fprintf(fp, "\t%8u AlcC\n", g_prm.alcc);
  std::fprintf(fp, "Entry tables\n");
  std::fprintf(fp, "%4s %5s %7s %7s %7s %9s %7s %9s %5s %9s\n", "tbl", "", "demands", "",
               "areas", "", "", "", "blocks", "");
  std::fprintf(fp, "%4s %5s %7s %7s %7s %9s %7s %9s %5s %9s\n", "idx", "size", "alloc", "free",
               "used", "bytes", "free", "bytes", "alloc", "bytes");
  unsigned int t[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  for (std::uint32_t c = 0; c < g_prm.entc; ++c) {
    const BmEntRow& r = g_ent[c];
    if (r.alloc == 0 && r.freedem == 0 && r.used == 0 && r.nfree == 0 && r.chunks == 0) continue;
    unsigned int sz = static_cast<unsigned int>(ClassSize(static_cast<std::int32_t>(c)));
    unsigned int v[8] = {static_cast<unsigned int>(r.alloc),
                         static_cast<unsigned int>(r.freedem),
                         static_cast<unsigned int>(r.used),
                         static_cast<unsigned int>(r.used) * sz,
                         static_cast<unsigned int>(r.nfree),
                         static_cast<unsigned int>(r.nfree) * sz,
                         static_cast<unsigned int>(r.chunks),
                         static_cast<unsigned int>(r.chunks) * sz};
    std::fprintf(fp, "%4u %5u %7u %7u %7u %9u %7u %9u %5u %9u\n", c, sz, v[0], v[1], v[2], v[3],
                 v[4], v[5], v[6], v[7]);
    for (int i = 0; i < 8; ++i) t[i] += v[i];
  }
  std::fprintf(fp, "%10s %7u %7u %7u %9u %7u %9u %5u %9u\n", "TOTAL", t[0], t[1], t[2], t[3], t[4],
               t[5], t[6], t[7]);
}

bool BmInqHeld(const void* p, std::size_t n) {
  const char* c = static_cast<const char*>(p);
  if (g_bplow == nullptr || c == nullptr) return false;
  return c >= g_bplow && c <= g_bphigh && n <= static_cast<std::size_t>(g_bphigh - c);
}

BM_NOSAN bool BmPeekWord(const void* p, std::uint32_t* out) {
  if (!BmInqHeld(p, 4)) return false;
  *out = *static_cast<const volatile std::uint32_t*>(p);
  return true;
}
