// Memory manager pools: size classes and their edges, buddy splitting and
// merging of small blocks, big-block splitting, merging and chunk release,
// and the pool parameters from the environment.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/bm.h"
#include "base/bm_internal.h"

namespace {

void ClearPoolEnv() {
  for (const char* v : {"BMLOG", "BMBIGBIT", "BMSMLBIT", "BMALCCNT", "BMMAXBIT"}) unsetenv(v);
}

// Size of the block behind a pool data address, read from its header.
std::int32_t BlockSize(const void* data) {
  std::uint32_t w = 0;
  EXPECT_TRUE(BmPeekWord(static_cast<const char*>(data) - 24 + 8, &w));
  return static_cast<std::int32_t>(w);
}

class BmPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearPoolEnv(); }
  void TearDown() override {
    BmTerm();
    ClearPoolEnv();
  }
};

TEST_F(BmPoolTest, RequestSizesMapToClasses) {
  ASSERT_EQ(BmInit(4096), 0);
  struct Case {
    std::int32_t n;
    std::int32_t block;
  };
  const Case cases[] = {
      {1, 64},          {32, 64},         {33, 128},        {32736, 32768}, {32737, 65536},
      {65504, 65536},   {65505, 131072},  {16777184, 16777216},
  };
  for (const Case& c : cases) {
    void* p = BmPoolGet(c.n, 0);
    ASSERT_NE(p, nullptr) << c.n;
    EXPECT_EQ(BlockSize(p), c.block) << c.n;
    BmPoolPut(p);
  }
  EXPECT_EQ(BmPoolGet(16777185, 0), nullptr);
  EXPECT_EQ(BmStatus, -2);
}

TEST_F(BmPoolTest, SmallBuddiesMergeOnlyWhenNothingLargerIsFree) {
  ASSERT_EQ(BmInit(4096), 0);
  // The first small request splits a 32 KiB chunk down to 64 bytes, leaving
  // one free upper half in each of the classes 0 to 8.
  void* a = BmPoolGet(1, 0);
  void* b = BmPoolGet(1, 0);  // a's buddy
  ASSERT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 64);
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(bm::g_ent[c].nfree, 1) << c;
  EXPECT_EQ(bm::g_ent[9].chunks, 1);

  BmPoolPut(a);
  BmPoolPut(b);
  EXPECT_EQ(bm::g_ent[0].nfree, 2);  // no merging on release
  // A 128-byte request takes the free class-1 block; the pair stays apart.
  void* c1 = BmPoolGet(64, 0);
  EXPECT_EQ(bm::g_ent[0].nfree, 2);
  // Take every remaining larger small block.
  void* held[8];
  for (int c = 2; c <= 8; ++c) held[c - 1] = BmPoolGet((64 << c) - 32, 0);
  for (int c = 1; c <= 9; ++c) EXPECT_EQ(bm::g_ent[c].nfree, 0) << c;
  // Now a 128-byte request merges the two buddies back.
  void* m = BmPoolGet(64, 0);
  EXPECT_EQ(m, a);
  EXPECT_EQ(BlockSize(m), 128);
  EXPECT_EQ(bm::g_ent[0].nfree, 0);
  EXPECT_EQ(bm::g_ent[9].chunks, 1);  // no new chunk was needed
  BmPoolPut(m);
  BmPoolPut(c1);
  for (int c = 2; c <= 8; ++c) BmPoolPut(held[c - 1]);
}

// The merge scan skips classes where no freed block has a free buddy, and
// still merges a pair that lies deep in its list behind lone blocks; a pair
// broken by a request merges no more.
TEST_F(BmPoolTest, SmallMergeFindsAPairBehindLoneBlocks) {
  ASSERT_EQ(BmInit(4096), 0);
  // Two whole chunks of 64-byte blocks: nothing larger is left free.
  std::vector<char*> blk;
  for (int i = 0; i < 1024; ++i) blk.push_back(static_cast<char*>(BmPoolGet(1, 0)));
  for (int c = 0; c <= 9; ++c) ASSERT_EQ(bm::g_ent[c].nfree, 0) << c;
  ASSERT_EQ(bm::g_ent[9].chunks, 2);
  // In address order, blocks 2k and 2k + 1 are buddies.
  std::sort(blk.begin(), blk.end());
  for (std::size_t k = 0; k < blk.size(); k += 2) ASSERT_EQ(blk[k + 1] - blk[k], 64);
  BmPoolPut(blk[200]);
  BmPoolPut(blk[201]);  // the one pair, then 511 lone upper halves above it
  for (std::size_t k = 1; k < blk.size(); k += 2)
    if (k != 201) BmPoolPut(blk[k]);
  ASSERT_EQ(bm::g_ent[0].nfree, 513);
  void* m = BmPoolGet(64, 0);
  EXPECT_EQ(m, blk[200]);
  EXPECT_EQ(BlockSize(m), 128);
  EXPECT_EQ(bm::g_ent[0].nfree, 511);
  EXPECT_EQ(bm::g_ent[9].chunks, 2);
  // No pair is left: the next 128 bytes come from a new chunk.
  void* n = BmPoolGet(64, 0);
  EXPECT_EQ(bm::g_ent[9].chunks, 3);
  EXPECT_EQ(bm::g_ent[0].nfree, 511);
  std::vector<void*> held;
  for (int c = 1; c <= 8; ++c) held.push_back(BmPoolGet((64 << c) - 32, 0));
  for (int c = 1; c <= 9; ++c) ASSERT_EQ(bm::g_ent[c].nfree, 0) << c;
  // A pair made and broken at once: the 64-byte request takes the block
  // just freed, and 128 bytes need a new chunk again.
  BmPoolPut(blk[300]);
  void* again = BmPoolGet(1, 0);
  EXPECT_EQ(again, blk[300]);
  void* o = BmPoolGet(64, 0);
  EXPECT_EQ(bm::g_ent[9].chunks, 4);
  EXPECT_EQ(bm::g_ent[0].nfree, 511);
  for (void* p : {m, n, again, o}) BmPoolPut(p);
  for (void* p : held) BmPoolPut(p);
  for (std::size_t k = 0; k < blk.size(); k += 2)
    if (k != 200 && k != 300) BmPoolPut(blk[k]);
}

// A zero-filled request reads zero wherever its block comes from: a chunk
// of never-touched space (not cleared, being zero already), a block given
// back dirty and taken again, a chunk carved by an earlier request that
// did not ask for zeros, or space the pools used before they were started
// again.
TEST_F(BmPoolTest, ZeroFilledRequestsReadZeroWhereverTheirBlockComesFrom) {
  struct Case {
    const char* name;
    std::int32_t size;
  };
  const Case cases[] = {{"small", 200}, {"one big unit", 40000}, {"large", 3 << 20}};
  auto allZero = [](const void* p, std::int32_t n) {
    const unsigned char* c = static_cast<const unsigned char*>(p);
    for (std::int32_t i = 0; i < n; ++i)
      if (c[i] != 0) return false;
    return true;
  };
  for (int restart = 0; restart < 2; ++restart) {
    ASSERT_EQ(BmInit(4096), 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (restart ? " after a restart" : ""));
      void* fresh = BmPoolGet(c.size, 1);
      ASSERT_NE(fresh, nullptr);
      EXPECT_TRUE(allZero(fresh, c.size));
      std::memset(fresh, 0xA5, static_cast<std::size_t>(c.size));
      BmPoolPut(fresh);
      void* again = BmPoolGet(c.size, 1);
      ASSERT_NE(again, nullptr);
      EXPECT_TRUE(allZero(again, c.size)) << "a dirty block taken again";
      // Carved without zeros and dirtied, given back, then asked for with
      // zeros: the request that carved it was not this one.
      void* raw = BmPoolGet(c.size, 0);
      ASSERT_NE(raw, nullptr);
      std::memset(raw, 0x5A, static_cast<std::size_t>(c.size));
      BmPoolPut(raw);
      void* zeroed = BmPoolGet(c.size, 1);
      ASSERT_NE(zeroed, nullptr);
      EXPECT_TRUE(allZero(zeroed, c.size)) << "a block carved by an earlier request";
      std::memset(zeroed, 0x3C, static_cast<std::size_t>(c.size));
      std::memset(again, 0x3C, static_cast<std::size_t>(c.size));
      // Held dirty over the restart: the pools start again on that space.
    }
    // The blocks go with the pools: the next start reuses the same space.
    BmTerm();
  }
}

TEST_F(BmPoolTest, BigBlocksSplitMergeAndReleaseChunks) {
  setenv("BMALCCNT", "4", 1);
  ASSERT_EQ(BmInit(4096), 0);
  const int smlc = 10;
  void* p = BmPoolGet(40000, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(BlockSize(p), 65536);
  EXPECT_EQ(bm::g_ent[smlc + 3].chunks, 1);  // one 262,144-byte chunk
  EXPECT_EQ(bm::g_ent[smlc + 2].nfree, 1);   // the 196,608-byte rest
  EXPECT_EQ(bm::g_ent[smlc + 2].bsize, 196608);

  void* q = BmPoolGet(40000, 0);  // splits the rest: 65,536 kept, 131,072 free
  EXPECT_EQ(static_cast<char*>(q) - static_cast<char*>(p), 65536);
  EXPECT_EQ(bm::g_ent[smlc + 1].nfree, 1);
  BmPoolPut(p);  // no free neighbour before it, q behind it is in use
  EXPECT_EQ(bm::g_ent[smlc].nfree, 1);
  BmPoolPut(q);  // merges with both neighbours into the whole chunk: released
  EXPECT_EQ(bm::g_ent[smlc].nfree, 0);
  EXPECT_EQ(bm::g_ent[smlc + 1].nfree, 0);
  EXPECT_EQ(bm::g_ent[smlc + 3].nfree, 0);
  EXPECT_EQ(bm::g_ent[smlc + 3].chunks, 0);
}

// Whether every page of [p, p + n) is resident.
bool Resident(const void* p, std::size_t n) {
  const std::uintptr_t pg = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t lo = (reinterpret_cast<std::uintptr_t>(p) + pg - 1) / pg * pg;
  const std::uintptr_t hi = (reinterpret_cast<std::uintptr_t>(p) + n) / pg * pg;
  std::vector<unsigned char> v((hi - lo) / pg);
  if (mincore(reinterpret_cast<void*>(lo), hi - lo, v.data()) != 0) return false;
  for (unsigned char c : v)
    if ((c & 1) == 0) return false;
  return true;
}

// A large chunk given back keeps its pages while few others wait: the next
// request of its size takes the same place, cleared on request. Once more
// wait than the manager keeps, the oldest give their pages back, but never
// the pages of a block that took part of a waiting chunk again.
TEST_F(BmPoolTest, ReleasedLargeChunksWaitAndNeverReturnPagesInUse) {
  ASSERT_EQ(BmInit(4096), 0);
  constexpr int kBig = 2000000;
  auto* a = static_cast<unsigned char*>(BmPoolGet(kBig, 0));
  ASSERT_NE(a, nullptr);
  std::memset(a, 0x5A, kBig);
  BmPoolPut(a);
  EXPECT_TRUE(Resident(a, kBig));
  auto* b = static_cast<unsigned char*>(BmPoolGet(kBig, 1));
  EXPECT_EQ(b, a);
  for (int i = 0; i < kBig; i += 4093) ASSERT_EQ(b[i], 0) << i;
  BmPoolPut(b);
  // A smaller block from the same place, written, then twenty more large
  // chunks given back one after the other.
  auto* c = static_cast<unsigned char*>(BmPoolGet(kBig / 2, 0));
  ASSERT_NE(c, nullptr);
  std::memset(c, 0x77, kBig / 2);
  std::vector<void*> more;
  for (int k = 0; k < 20; ++k) more.push_back(BmPoolGet(kBig, 0));
  for (void* p : more) {
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x33, kBig);
  }
  for (void* p : more) BmPoolPut(p);
  for (int i = 0; i < kBig / 2; i += 4093) ASSERT_EQ(c[i], 0x77) << i;
  EXPECT_FALSE(Resident(more.front(), kBig));
  EXPECT_TRUE(Resident(more.back(), kBig));
  BmPoolPut(c);
}

// A block resized into another class keeps the old content and is zero
// beyond it, whatever the new place held before.
TEST_F(BmPoolTest, ResizedBlockKeepsContentAndIsZeroBeyond) {
  ASSERT_EQ(BmInit(4096), 0);
  auto* dirty = static_cast<unsigned char*>(BmPoolGet(300000, 0));
  ASSERT_NE(dirty, nullptr);
  std::memset(dirty, 0xA5, 300000);
  auto* p = static_cast<unsigned char*>(BmPoolGet(100000, 0));
  ASSERT_NE(p, nullptr);
  BmPoolPut(dirty);
  std::memset(p, 0x11, 100000);
  const std::int32_t oldu = BlockSize(p) - 32;
  auto* q = static_cast<unsigned char*>(BmPoolResize(p, 280000));
  ASSERT_NE(q, nullptr);
  const std::int32_t newu = BlockSize(q) - 32;
  ASSERT_GT(newu, oldu);
  for (std::int32_t i = 0; i < 100000; i += 997) ASSERT_EQ(q[i], 0x11) << i;
  for (std::int32_t i = oldu; i < 280000; i += 997) ASSERT_EQ(q[i], 0) << i;
  BmPoolPut(q);
}

TEST_F(BmPoolTest, ChunkOfOneBigUnitIsKept) {
  ASSERT_EQ(BmInit(4096), 0);
  void* p = BmPoolGet(40000, 0);
  EXPECT_EQ(bm::g_ent[10].chunks, 1);
  BmPoolPut(p);
  EXPECT_EQ(bm::g_ent[10].chunks, 1);
  EXPECT_EQ(bm::g_ent[10].nfree, 1);
  EXPECT_EQ(BmPoolGet(40000, 0), p);  // reused from the free list
}

TEST_F(BmPoolTest, ParametersFromTheEnvironment) {
  struct Case {
    const char* big;
    const char* sml;
    const char* alc;
    unsigned bigb, smlb, alcc;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, 16, 6, 1},
      {"x", nullptr, nullptr, 10, 6, 1},  // set but not a number
      {"3", "2", "999", 10, 6, 256},      // raised and lowered to the limits
      {"25", "12", "abc", 20, 10, 1},
      {"12", nullptr, "0", 12, 6, 0},  // 0 units: a chunk of just the request
  };
  for (const Case& c : cases) {
    ClearPoolEnv();
    if (c.big) setenv("BMBIGBIT", c.big, 1);
    if (c.sml) setenv("BMSMLBIT", c.sml, 1);
    if (c.alc) setenv("BMALCCNT", c.alc, 1);
    ASSERT_EQ(BmInit(4096), 0);
    EXPECT_EQ(bm::g_prm.bigb, c.bigb);
    EXPECT_EQ(bm::g_prm.smlb, c.smlb);
    EXPECT_EQ(bm::g_prm.alcc, c.alcc);
    EXPECT_EQ(bm::g_prm.smlc, c.bigb - c.smlb);
    // Every class works with these parameters.
    void* s = BmAllocArea(1, 1);
    void* b = BmAllocArea(1, 3 << c.bigb);
    EXPECT_TRUE(s && b);
    ASSERT_EQ(BmTerm(), 0);
  }
}

// Access rights of the mapping that holds the address, from the process's
// map ("rw-p", "---p", ...), and the mapping's end; empty when none does.
std::string MapPerms(const void* p, std::uintptr_t* end) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  while (std::getline(maps, line)) {
    std::uintptr_t lo = 0, hi = 0;
    char perms[8] = {};
    if (std::sscanf(line.c_str(), "%lx-%lx %7s", &lo, &hi, perms) != 3) continue;
    if (a >= lo && a < hi) {
      *end = hi;
      return perms;
    }
  }
  return "";
}

// The region is reserved without access; the pools make it readable and
// writable only as far as they carve chunks from it.
TEST_F(BmPoolTest, RegionIsCommittedOnlyAsFarAsTheChunksGo) {
  ASSERT_EQ(BmInit(4096), 0);
  void* a = BmAllocArea(1, 100);
  ASSERT_NE(a, nullptr);
  std::uintptr_t end = 0;
  EXPECT_EQ(MapPerms(a, &end), "rw-p");
  std::uintptr_t rest_end = 0;
  EXPECT_EQ(MapPerms(reinterpret_cast<void*>(end), &rest_end), "---p");
  EXPECT_GE(rest_end - end, std::uintptr_t{1} << 27);  // far more than the pools took
  void* big = BmAllocArea(1, 16000000);  // a chunk beyond the committed part
  ASSERT_NE(big, nullptr);
  std::uintptr_t big_end = 0;
  EXPECT_EQ(MapPerms(static_cast<char*>(big) + 15999999, &big_end), "rw-p");
  EXPECT_EQ(BmFreeArea(big), 0);
  EXPECT_EQ(BmFreeArea(a), 0);
}

// A region used up fails the request with -3, never with a signal; the
// hook a program sets hears of it first, with the bytes asked for.
TEST_F(BmPoolTest, OutOfRegionFailsAndTellsTheHook) {
  static std::int64_t asked = 0;
  static int calls = 0;
  asked = 0;
  calls = 0;
  ASSERT_EQ(BmInit(4096), 0);
  bm::SetRegionLimit(1 << 20);
  std::vector<void*> held;
  for (bool hook : {false, true}) {
    SCOPED_TRACE(hook ? "with a hook" : "without a hook");
    BmSetNoMem(hook ? +[](std::int64_t a, std::int64_t) {
      asked = a;
      ++calls;
    }
                    : nullptr);
    void* p = nullptr;
    for (int i = 0; i < 100; ++i) {
      p = BmAllocArea(1, 200000);
      if (p == nullptr) break;
      held.push_back(p);
    }
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(BmStatus, -3);
    if (hook) {
      EXPECT_GE(calls, 1);
      EXPECT_GE(asked, 200000);
    } else {
      EXPECT_EQ(calls, 0);
    }
  }
  BmSetNoMem(nullptr);
  for (void* p : held) EXPECT_EQ(BmFreeArea(p), 0);
  bm::SetRegionLimit(0);
}


// A large block given back is handed out again from the same place, its
// pages still held, without carving fresh space: again at its size, as a
// smaller block, and grown in place when it lies at the end of the carved
// part.
TEST_F(BmPoolTest, FreedLargeBlockIsHandedOutAgainFromItsPlace) {
  struct Case {
    const char* name;
    std::int32_t first;
    std::int32_t second;
  };
  const Case cases[] = {
      {"same size", 3 << 20, 3 << 20},
      {"smaller", 3 << 20, 1 << 20},
      {"larger, at the end of the carved part", 1 << 20, 3 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(BmInit(4096), 0);
    auto* a = static_cast<unsigned char*>(BmPoolGet(c.first, 0));
    ASSERT_NE(a, nullptr);
    std::memset(a, 0x5A, static_cast<std::size_t>(c.first));
    const std::int64_t carved = bm::RegionCarved();
    const std::int32_t firstBlock = BlockSize(a);
    BmPoolPut(a);
    auto* b = static_cast<unsigned char*>(BmPoolGet(c.second, 1));
    ASSERT_EQ(b, a);
    EXPECT_LE(bm::RegionCarved(), carved + std::max(BlockSize(b) - firstBlock, 0));
    const std::int32_t kept = std::min(c.first, c.second);
    EXPECT_TRUE(Resident(b, static_cast<std::size_t>(kept)));
    for (std::int32_t i = 0; i < c.second; i += 4093) ASSERT_EQ(b[i], 0) << i;
    ASSERT_EQ(b[c.second - 1], 0);
    BmPoolPut(b);
    ASSERT_EQ(BmTerm(), 0);
  }
}

// Small chunks carved while a big block is given back and asked for again,
// round after round (the small blocks kept), leave the big block's place
// whole: after the first round it comes back (zero-filled) at its address
// and nothing more is carved; the small blocks split from the chunks read
// zero where big blocks were written, with sound guard words.
TEST_F(BmPoolTest, SmallChunksLeaveAGivenBackBigBlockInPlace) {
  ASSERT_EQ(BmInit(4096), 0);
  constexpr std::int32_t kBig = 2000000;
  std::vector<unsigned char*> small;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    auto* a = static_cast<unsigned char*>(BmPoolGet(kBig, 1));
    ASSERT_NE(a, nullptr);
    std::memset(a, 0x5A, kBig);
    const std::int64_t carved = bm::RegionCarved();
    BmPoolPut(a);
    for (int k = 0; k < 3; ++k) {
      // Whole small chunks; the first of all is split down to 64 bytes.
      const std::int32_t n = round == 0 && k == 0 ? 32 : 32736;
      small.push_back(static_cast<unsigned char*>(BmPoolGet(n, 1)));
      ASSERT_NE(small.back(), nullptr);
      for (std::int32_t i = 0; i < n; ++i) ASSERT_EQ(small.back()[i], 0) << k << " " << i;
      std::memset(small.back(), 0x3C, static_cast<std::size_t>(n));
    }
    auto* b = static_cast<unsigned char*>(BmPoolGet(kBig, 1));
    ASSERT_NE(b, nullptr);
    if (round > 0) {
      EXPECT_EQ(b, a);
      EXPECT_EQ(bm::RegionCarved(), carved);
    }
    for (std::int32_t i = 0; i < kBig; i += 4093) ASSERT_EQ(b[i], 0) << i;
    ASSERT_EQ(b[kBig - 1], 0);
    BmMemChk();
    BmPoolPut(b);
  }
  for (unsigned char* q : small) BmPoolPut(q);
}

// Size of the block a request of n bytes gets (a small one).
std::int32_t BlockSizeFor(std::int32_t n) {
  std::int32_t size = 64;
  while (size - 32 < n) size *= 2;
  return size;
}

// True when the whole data of the block behind p (its size - 32 bytes, the
// part beyond the request included) reads zero, read through the manager
// so that the bytes beyond the request may be guarded.
bool BlockReadsZero(const void* p) {
  const std::int32_t usable = BlockSize(p) - 32;
  for (std::int32_t i = 0; i < usable; i += 4) {
    std::uint32_t w = 1;
    if (!BmPeekWord(static_cast<const char*>(p) + i, &w) || w != 0) return false;
  }
  return true;
}

// A block written only in part, given back and asked for again with zeros
// reads zero over its whole data (the part beyond the request included):
// small blocks of 4 KiB and more are cleared only as far as their owners
// asked, smaller ones whole, big ones as far as asked. So do the blocks a
// written and given-back chunk is split into, down to the smallest class
// and down to the smallest class that keeps a span, and the block two
// written 16 KiB buddies join into again.
TEST_F(BmPoolTest, PartlyWrittenBlocksReadZeroWhenTakenAgain) {
  struct Case {
    const char* name;
    std::int32_t n;         // bytes asked for
    std::int32_t from, to;  // bytes written 0x77
  };
  const Case cases[] = {
      {"small, the first bytes", 5000, 0, 100},
      {"small, a middle part", 20000, 3001, 7003},
      {"small without a span, the last byte", 200, 199, 200},
      {"small, the last byte", 32736, 32735, 32736},
      {"small, nothing", 10000, 0, 0},
      {"big, a middle part", 300000, 1000, 2000},
  };
  ASSERT_EQ(BmInit(4096), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* p = static_cast<unsigned char*>(BmPoolGet(c.n, 1));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(BlockReadsZero(p));
    std::memset(p + c.from, 0x77, static_cast<std::size_t>(c.to - c.from));
    BmPoolPut(p);
    auto* q = static_cast<unsigned char*>(BmPoolGet(c.n / 2 + 1, 1));
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(BlockReadsZero(q));
    // Dirty again, all of it asked for, for the next one.
    std::memset(q, 0x33, static_cast<std::size_t>(c.n / 2 + 1));
    BmPoolPut(q);
  }
  BmTerm();

  for (const std::int32_t piece : {90, 4000}) {
    SCOPED_TRACE(piece);
    ASSERT_EQ(BmInit(4096), 0);
    auto* whole = static_cast<unsigned char*>(BmPoolGet(32736, 0));
    ASSERT_NE(whole, nullptr);
    std::memset(whole, 0xA5, 32736);
    BmPoolPut(whole);
    std::vector<void*> pieces;
    for (std::int32_t k = 0; k < 32768 / BlockSizeFor(piece); ++k) {
      pieces.push_back(BmPoolGet(piece, 1));
      ASSERT_NE(pieces.back(), nullptr);
      ASSERT_TRUE(BlockReadsZero(pieces.back())) << "piece " << k;
      std::memset(pieces.back(), 0x5C, static_cast<std::size_t>(piece));
    }
    // All of them from the chunk given back.
    EXPECT_EQ(*std::min_element(pieces.begin(), pieces.end()), static_cast<void*>(whole));
    for (void* q : pieces) BmPoolPut(q);
    BmTerm();
  }

  ASSERT_EQ(BmInit(4096), 0);
  void* lo = BmPoolGet(16000, 0);
  void* hi = BmPoolGet(16000, 0);
  ASSERT_NE(lo, nullptr);
  ASSERT_NE(hi, nullptr);
  std::memset(lo, 0x21, 16000);
  std::memset(hi, 0x12, 16000);
  BmPoolPut(lo);
  BmPoolPut(hi);
  void* joined = BmPoolGet(32736, 1);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined, std::min(lo, hi));
  EXPECT_TRUE(BlockReadsZero(joined));
  BmMemChk();
  BmPoolPut(joined);
}

// Every zero-filled request reads zero and every resized block keeps its
// content and reads zero beyond it, over a long random run of requests,
// releases and resizes of all sizes whose blocks are written in full (so
// that no byte an earlier owner wrote can hide behind what the pools know
// of their blocks: split, joined, released and carved again).
TEST_F(BmPoolTest, RandomRunKeepsZeroFillAndResizeContent) {
  ASSERT_EQ(BmInit(4096), 0);
  struct Held {
    unsigned char* p;
    std::int32_t n;
    unsigned char fill;
  };
  std::vector<Held> held(64, Held{nullptr, 0, 0});
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;
  auto next = [&seed]() {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  auto size = [&next]() {
    const int kind = static_cast<int>(next() % 10);
    if (kind < 6) return static_cast<std::int32_t>(1 + next() % 2000);
    if (kind < 9) return static_cast<std::int32_t>(2000 + next() % 200000);
    return static_cast<std::int32_t>(200000 + next() % 5000000);
  };
  auto firstNonZero = [](const unsigned char* p, std::int32_t from, std::int32_t to) {
    for (std::int32_t i = from; i < to; ++i)
      if (p[i] != 0) return i;
    return -1;
  };
  for (int step = 0; step < 3000; ++step) {
    Held& h = held[next() % held.size()];
    const int op = static_cast<int>(next() % 3);
    if (h.p != nullptr && op == 0) {
      BmPoolPut(h.p);
      h = Held{nullptr, 0, 0};
    } else if (h.p != nullptr && op == 1) {
      const std::int32_t n = size();
      const std::int32_t oldUsable = BlockSize(h.p) - 32;
      auto* q = static_cast<unsigned char*>(BmPoolResize(h.p, n));
      ASSERT_NE(q, nullptr);
      const std::int32_t kept = std::min(n, h.n);
      for (std::int32_t i = 0; i < kept; i += 97) ASSERT_EQ(q[i], h.fill) << step << " " << i;
      // Moved: zero beyond the old block's capacity (the bytes between
      // what was asked and the capacity are the old block's as they were).
      if (q != h.p && n > oldUsable) {
        ASSERT_EQ(firstNonZero(q, oldUsable, n), -1) << step;
      }
      h.p = q;
      h.n = n;
      h.fill = static_cast<unsigned char>(1 + step % 250);
      std::memset(q, h.fill, static_cast<std::size_t>(n));
    } else if (h.p == nullptr) {
      const std::int32_t n = size();
      const bool zero = next() % 2 == 0;
      h.p = static_cast<unsigned char*>(BmPoolGet(n, zero ? 1 : 0));
      ASSERT_NE(h.p, nullptr);
      if (zero) {
        ASSERT_EQ(firstNonZero(h.p, 0, n), -1) << step << " size " << n;
      }
      h.n = n;
      h.fill = static_cast<unsigned char>(1 + step % 250);
      std::memset(h.p, h.fill, static_cast<std::size_t>(n));
    }
  }
  for (Held& h : held)
    if (h.p != nullptr) BmPoolPut(h.p);
}

// The same work done again and again in one process takes no more of the
// region once it has settled (the second round may place its chunks
// otherwise than the first, which carved them in order), with one start of
// the pools, and none beyond the first round with a start for each round;
// the given-back space whose pages are held stays within the bound.
TEST_F(BmPoolTest, RepeatedWorkDoesNotGrowTheRegion) {
  auto round = []() {
    std::vector<void*> live;
    for (int k = 0; k < 200; ++k) {
      const std::int32_t n = k % 7 == 0 ? 2000000 + 1000 * k : 100 + 300 * k;
      void* p = BmAllocArea(1, n);
      if (p == nullptr) return false;
      std::memset(p, 0x11, static_cast<std::size_t>(n));
      live.push_back(p);
      if (k % 3 == 2) {
        BmFreeArea(live[live.size() / 2]);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(live.size() / 2));
      }
    }
    for (void* p : live) BmFreeArea(p);
    return true;
  };
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "a start for each round" : "one start");
    ASSERT_EQ(BmInit(4096), 0);
    ASSERT_TRUE(round());
    const std::int64_t first = bm::RegionCarved();
    if (restart) {
      ASSERT_EQ(BmTerm(), 0);
      ASSERT_EQ(BmInit(4096), 0);
    }
    ASSERT_TRUE(round());
    const std::int64_t carved = bm::RegionCarved();
    EXPECT_LE(carved, first + first / 4);
    if (restart) {
      EXPECT_EQ(carved, first);
    }
    for (int r = 0; r < 5; ++r) {
      if (restart) {
        ASSERT_EQ(BmTerm(), 0);
        ASSERT_EQ(BmInit(4096), 0);
      }
      ASSERT_TRUE(round());
      EXPECT_EQ(bm::RegionCarved(), carved) << r;
    }
    std::size_t kept = 0, dirty = 0;
    bm::RegionKept(&kept, &dirty);
    EXPECT_LE(dirty, std::size_t{32} << 20);
    ASSERT_EQ(BmTerm(), 0);
  }
}

// Given-back space keeps its pages only within the bound: after 80 MB of
// written blocks are given back, at most 32 MB of it is held.
TEST_F(BmPoolTest, HeldGivenBackSpaceStaysWithinTheBound) {
  ASSERT_EQ(BmInit(4096), 0);
  std::vector<void*> blocks;
  for (int k = 0; k < 40; ++k) {
    void* p = BmPoolGet(2000000, 0);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x44, 2000000);
    blocks.push_back(p);
  }
  for (void* p : blocks) BmPoolPut(p);
  std::size_t kept = 0, dirty = 0;
  bm::RegionKept(&kept, &dirty);
  EXPECT_GE(kept, std::size_t{80000000});
  EXPECT_LE(dirty, std::size_t{32} << 20);
  EXPECT_GE(dirty, std::size_t{30} << 20);  // what the bound allows stays held
  // Whatever gave its pages back reads zero when handed out again.
  constexpr int kAgain = 15000000;
  auto* again = static_cast<unsigned char*>(BmPoolGet(kAgain, 1));
  ASSERT_NE(again, nullptr);
  for (int i = 0; i < kAgain; i += 4093) ASSERT_EQ(again[i], 0) << i;
  BmPoolPut(again);
}

}  // namespace
