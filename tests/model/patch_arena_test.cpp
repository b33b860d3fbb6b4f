// Polyhedron work arena and the start and end of the polyhedral model
// layer: chunk sizes, block sizes, reuse, reset and release, and that the
// memory manager gets everything back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/bm.h"
#include "model/nsglb.h"
#include "model/patch_internal.h"
#include "tests/model/patch_test_mesh.h"
#include "tests/support/bm_held.h"

namespace {

using phtest::PatchTest;

class PatchArena : public PatchTest {
 protected:
  // Capacities of the links in chain order.
  static std::vector<std::int32_t> Chain() {
    std::vector<std::int32_t> c;
    for (const NSglbfPhWrk* l = &NSglbxPhWrk; l != nullptr; l = l->next) c.push_back(l->capacity);
    return c;
  }
  static unsigned char* Get(int size) {
    void* p = nullptr;
    EXPECT_EQ(NSglbPhWrkGet(size, &p), 0) << size;
    return static_cast<unsigned char*>(p);
  }
  static std::int32_t Areas() { return korvan_test::BmHeldNow().areas; }
};

TEST_F(PatchArena, RequestsAreRoundedToEightBytes) {
  ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  const struct {
    int size;
    std::int32_t used;  // after the request
  } cases[] = {{1, 8}, {8, 16}, {9, 32}, {16, 48}, {17, 72}};
  unsigned char* prev = NSglbxPhWrk.block;
  std::int32_t before = 0;
  for (const auto& c : cases) {
    unsigned char* p = Get(c.size);
    EXPECT_EQ(p, prev) << c.size;
    EXPECT_EQ(NSglbxPhWrk.used, c.used) << c.size;
    EXPECT_EQ((p - NSglbxPhWrk.block) % 8, 0);
    prev = p + (c.used - before);
    before = c.used;
  }
}

TEST_F(PatchArena, ALinkWithExactlyTheRequestLeftDoesNotServeIt) {
  ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  Get(NSGLB_PHWRK_BLK - 16);
  unsigned char* p16 = Get(16);
  EXPECT_EQ(Chain(), (std::vector<std::int32_t>{NSGLB_PHWRK_BLK, NSGLB_PHWRK_BLK}));
  EXPECT_EQ(p16, NSglbxPhWrk.next->block);
  unsigned char* p8 = Get(8);
  EXPECT_EQ(p8, NSglbxPhWrk.block + NSGLB_PHWRK_BLK - 16);
  EXPECT_EQ(NSglbxPhWrk.used, NSGLB_PHWRK_BLK - 8);
  // First fit: a later small request still goes to the second block.
  EXPECT_EQ(Get(8), NSglbxPhWrk.next->block + 16);
}

TEST_F(PatchArena, LargeRequestsGetBlocksRoundedUpToTheMillion) {
  const struct {
    const char* name;
    int size;
    std::int32_t capacity;
  } cases[] = {{"two million", 2000000, 2000000},
               {"just above", 2000001, 3000000},
               {"three million", 3000000, 4000000},
               {"five and a half", 5500000, 6000000}};
  for (const auto& c : cases) {
    ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
    unsigned char* p = Get(c.size);
    ASSERT_EQ(Chain().size(), 2u) << c.name;
    EXPECT_EQ(Chain()[1], c.capacity) << c.name;
    EXPECT_EQ(p, NSglbxPhWrk.next->block) << c.name;
    EXPECT_EQ(NSglbxPhWrk.used, 0) << c.name;
  }
}

TEST_F(PatchArena, ResetKeepsOnlyTheFirstBlockAndStartsAgainAtItsStart) {
  const std::int32_t base = Areas();
  ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  EXPECT_EQ(Areas(), base + 1);
  ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  EXPECT_EQ(Areas(), base + 1);
  unsigned char* first = Get(24);
  Get(3000000);
  Get(NSGLB_PHWRK_BLK - 8);
  EXPECT_EQ(Chain().size(), 3u);
  ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  EXPECT_EQ(Chain(), (std::vector<std::int32_t>{NSGLB_PHWRK_BLK}));
  EXPECT_EQ(Areas(), base + 1);
  EXPECT_EQ(Get(8), first);
}

TEST_F(PatchArena, ReleaseWithoutAFirstBlockFreesNothing) {
  const std::int32_t base = Areas();
  EXPECT_EQ(NSglbPhWrkGet(-1, nullptr), 0);
  EXPECT_EQ(Areas(), base);
  EXPECT_EQ(NSglbxPhWrk.block, nullptr);
}

TEST_F(PatchArena, RequestsBeforeTheFirstResetAreFreedByIt) {
  // Served from appended links while the first link has no block; the
  // reset that makes the first block frees them.
  const std::int32_t base = Areas();
  Get(100);
  Get(3000000);
  EXPECT_EQ(Chain(), (std::vector<std::int32_t>{0, NSGLB_PHWRK_BLK, 4000000}));
  EXPECT_EQ(Areas(), base + 4);
  ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  EXPECT_EQ(Chain(), (std::vector<std::int32_t>{NSGLB_PHWRK_BLK}));
  EXPECT_EQ(Areas(), base + 1);
}

TEST_F(PatchArena, ReleaseAndEndGiveEverythingBack) {
  const std::int32_t base = Areas();
  // Release with further links left by requests before the first reset.
  Get(40);
  ASSERT_EQ(NSglbPhWrkGet(-1, nullptr), 0);
  EXPECT_EQ(Areas(), base);
  // End after requests, with and without a first block.
  Get(40);
  NSglbTrm();
  EXPECT_EQ(Areas(), base);
  ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  Get(2500000);
  NSglbTrm();
  EXPECT_EQ(Areas(), base);
  EXPECT_EQ(Chain(), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(NSglbxPhWrk.used, 0);
  // A new first block after the end.
  ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  EXPECT_EQ(Chain(), (std::vector<std::int32_t>{NSGLB_PHWRK_BLK}));
}

TEST_F(PatchArena, EndRightAfterStartFreesNothing) {
  const std::int32_t base = Areas();
  NSglbInt();
  NSglbTrm();
  EXPECT_EQ(Areas(), base);
}

TEST_F(PatchArena, AFailedGrowthHandsOutNothingAndKeepsTheChain) {
  ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  unsigned char* a = Get(64);
  a[0] = 7;
  const std::int32_t base = Areas();
  // Beyond the largest area the memory manager gives.
  int marker = 0;
  void* p = &marker;
  EXPECT_EQ(NSglbPhWrkGet(100000000, &p), -1);
  EXPECT_EQ(p, &marker);
  EXPECT_EQ(Areas(), base);
  EXPECT_EQ(Chain().size(), 1u);
  EXPECT_EQ(a[0], 7);
  EXPECT_EQ(Get(8), a + 64);
  // The largest int rounds beyond any block size.
  EXPECT_EQ(NSglbPhWrkGet(INT32_MAX, &p), -1);
  EXPECT_EQ(Areas(), base);
}

}  // namespace
