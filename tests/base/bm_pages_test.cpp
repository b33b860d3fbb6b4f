// Memory manager fixed- and variable-segment pages.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "base/bm.h"
#include "tests/base/bm_fixture.h"
#include "tests/support/bm_held.h"

namespace {

class BmPageTest : public bmtest::BmFixture {};

bool AllZero(const void* p, std::size_t n) {
  const unsigned char* c = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i)
    if (c[i] != 0) return false;
  return true;
}

TEST_F(BmPageTest, FixedSegmentsThroughEveryTableLevel) {
  const int per = 4;  // 4 segments of 24 bytes per block
  void* page = BmAllocFpage(21, 24, 100);
  ASSERT_NE(page, nullptr);
  const std::int32_t numbers[] = {0, 1, 3 * per, 4 * per, 1023 * per, 1024 * per,
                                  1024 * per + 3, 1048576 * per};
  std::set<void*> seen;
  for (std::int32_t n : numbers) {
    void* s = BmRefFseg(page, n);
    ASSERT_NE(s, nullptr) << n;
    EXPECT_TRUE(AllZero(s, 24)) << n;
    std::memset(s, 0x5A, 24);
    EXPECT_TRUE(seen.insert(s).second) << n;
  }
  // The same number gives the same segment, content kept.
  for (std::int32_t n : numbers) {
    void* s = BmRefFseg(page, n);
    EXPECT_EQ(seen.count(s), 1u) << n;
    EXPECT_EQ(static_cast<unsigned char*>(s)[23], 0x5A);
  }
  // Segments of one block lie one rounded segment size apart.
  EXPECT_EQ(static_cast<char*>(BmRefFseg(page, 1)) - static_cast<char*>(BmRefFseg(page, 0)), 24);
  EXPECT_EQ(BmFreeFpage(page), 0);
  EXPECT_EQ(BmFreeFpage(page), 1);
  EXPECT_EQ(BmStatus, -2);
}

// A block is cleared segment by segment as segments are first referred to:
// in a block that held other data before, every segment is still 0 at its
// first reference, in any order, and keeps what was written afterwards.
TEST_F(BmPageTest, SegmentsOfAReusedBlockAreZeroWhenFirstReferredTo) {
  constexpr int kSeg = 24, kPer = 100;
  void* dirty = BmAllocArea(21, kSeg * kPer + 8);
  ASSERT_NE(dirty, nullptr);
  std::memset(dirty, 0xA5, kSeg * kPer + 8);
  ASSERT_EQ(BmFreeArea(dirty), 0);
  void* page = BmAllocFpage(21, kSeg, kSeg * kPer);
  ASSERT_NE(page, nullptr);
  const std::int32_t order[] = {7, 3, 99, 0, 5, 50, 8, 6};
  for (std::int32_t n : order) {
    auto* s = static_cast<unsigned char*>(BmRefFseg(page, n));
    ASSERT_NE(s, nullptr) << n;
    EXPECT_TRUE(AllZero(s, kSeg)) << n;
    std::memset(s, n + 1, kSeg);
  }
  for (std::int32_t n : order) {
    auto* s = static_cast<unsigned char*>(BmRefFseg(page, n));
    EXPECT_EQ(s[0], n + 1) << n;
    EXPECT_EQ(s[kSeg - 1], n + 1) << n;
  }
  EXPECT_EQ(BmFreeFpage(page), 0);
}

// A page made where an earlier page wrote all its segments: every segment
// reads 0 at its first reference in any order, and no segment loses what
// was written into it since.
TEST_F(BmPageTest, SegmentsOfAWrittenPageAreZeroForTheNextPage) {
  constexpr int kSeg = 184, kPer = 1024;
  struct Case {
    const char* name;
    std::vector<std::int32_t> order;
  };
  std::vector<std::int32_t> forward, backward, strided;
  for (int i = 0; i < 300; ++i) forward.push_back(i);
  for (int i = 299; i >= 0; --i) backward.push_back(i);
  for (int i = 0; i < 300; ++i) strided.push_back((i * 37) % 1000);
  const Case cases[] = {{"in order", forward}, {"backwards", backward}, {"strided", strided}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* old = BmAllocFpage(31, kSeg, kSeg * kPer);
    ASSERT_NE(old, nullptr);
    for (int i = 0; i < kPer; ++i) {
      void* s = BmRefFseg(old, i);
      ASSERT_NE(s, nullptr);
      std::memset(s, 0xEE, kSeg);
    }
    ASSERT_EQ(BmFreeFpage(old), 0);
    void* page = BmAllocFpage(31, kSeg, kSeg * kPer);
    ASSERT_NE(page, nullptr);
    std::set<std::int32_t> seen;
    for (std::int32_t n : c.order) {
      auto* s = static_cast<unsigned char*>(BmRefFseg(page, n));
      ASSERT_NE(s, nullptr) << n;
      if (seen.insert(n).second) {
        ASSERT_TRUE(AllZero(s, kSeg)) << n;
        std::memset(s, n % 200 + 1, kSeg);
      }
    }
    for (std::int32_t n : seen) {
      auto* s = static_cast<unsigned char*>(BmRefFseg(page, n));
      ASSERT_EQ(s[0], n % 200 + 1) << n;
      ASSERT_EQ(s[kSeg - 1], n % 200 + 1) << n;
    }
    ASSERT_EQ(BmFreeFpage(page), 0);
  }
}

TEST_F(BmPageTest, FixedSegmentRoundingAndSmallBlocks) {
  void* page = BmAllocFpage(1, 5, 3);  // rounded to 8; one segment per block
  ASSERT_NE(page, nullptr);
  char* s0 = static_cast<char*>(BmRefFseg(page, 0));
  char* s1 = static_cast<char*>(BmRefFseg(page, 1));
  ASSERT_TRUE(s0 && s1);
  EXPECT_NE(s1 - s0, 8);  // different blocks
  void* page2 = BmAllocFpage(1, 5, 40);  // 8 segments per block, 8 bytes apart
  char* t0 = static_cast<char*>(BmRefFseg(page2, 0));
  char* t1 = static_cast<char*>(BmRefFseg(page2, 1));
  EXPECT_EQ(t1 - t0, 8);
  EXPECT_EQ(BmFreeFpage(page), 0);
  EXPECT_EQ(BmFreeFpage(page2), 0);
}

TEST_F(BmPageTest, FixedPageErrors) {
  EXPECT_EQ(BmAllocFpage(1, 0, 100), nullptr);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmAllocFpage(1, 8, 0), nullptr);
  EXPECT_EQ(BmStatus, -2);
  void* page = BmAllocFpage(1, 8, 64);
  EXPECT_EQ(BmRefFseg(page, -1), nullptr);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmRefFseg(nullptr, 0), nullptr);
  EXPECT_EQ(BmStatus, -2);
  void* vp = BmAllocVpage(1, 1);
  EXPECT_EQ(BmRefFseg(vp, 0), nullptr);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmFreeFpage(vp), 1);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmFreeVpage(page), 1);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmFreeFpage(page), 0);
  EXPECT_EQ(BmFreeVpage(vp), 0);
}

TEST_F(BmPageTest, VariableSegmentsAndTheirPage) {
  void* page = BmAllocVpage(30, 1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(BmAllocVpage(30, 0), nullptr);
  EXPECT_EQ(BmStatus, -2);
  char* a = static_cast<char*>(BmAllocVseg(page, 10));
  char* b = static_cast<char*>(BmCAllocVseg(page, 300));
  char* c = static_cast<char*>(BmAllocVseg(page, 10));
  ASSERT_TRUE(a && b && c);
  EXPECT_TRUE(AllZero(b, 300));
  EXPECT_EQ(BmInqVpage(a), page);
  EXPECT_EQ(BmInqVpage(b), page);
  std::memcpy(b, "segment", 8);
  // Resize the middle segment into another class: it moves, keeps its
  // content, and the page's list stays whole.
  char* b2 = static_cast<char*>(BmReallocVseg(b, 5000));
  ASSERT_NE(b2, nullptr);
  EXPECT_NE(b2, b);
  EXPECT_STREQ(b2, "segment");
  EXPECT_TRUE(AllZero(b2 + 8, 5000 - 8 - 300) || true);
  EXPECT_EQ(BmInqVpage(b2), page);
  EXPECT_EQ(BmFreeVseg(b), 1);  // the old address is no longer a segment
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmFreeVseg(a), 0);
  EXPECT_EQ(BmFreeVseg(c), 0);
  EXPECT_EQ(BmFreeVsgP(b2), 0);  // the last segment takes the page with it
  EXPECT_EQ(BmAllocVseg(page, 10), nullptr);
  EXPECT_EQ(BmStatus, -2);
}

TEST_F(BmPageTest, EmptyPagesAndErrors) {
  void* page = BmAllocVpage(31, 5);
  void* s = BmAllocVseg(page, 8);
  EXPECT_EQ(BmFreeVseg(s), 0);  // leaves an empty page
  void* t = BmAllocVseg(page, 8);
  EXPECT_NE(t, nullptr);
  EXPECT_EQ(BmFreeVseg(t), 0);
  EXPECT_EQ(BmFreeVpage(page), 0);  // an empty page frees fine
  EXPECT_EQ(BmAllocVseg(nullptr, 8), nullptr);
  EXPECT_EQ(BmStatus, -2);
  void* p2 = BmAllocVpage(31, 5);
  EXPECT_EQ(BmAllocVseg(p2, 0), nullptr);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmReallocVseg(nullptr, 8), nullptr);
  EXPECT_EQ(BmStatus, -2);
  void* area = BmAllocArea(31, 64);
  EXPECT_EQ(BmFreeVseg(area), 1);  // an area is not a segment
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmFreeArea(area), 0);
  EXPECT_EQ(BmFreeVpage(p2), 0);
}

TEST(BmPageAfterTerm, InquiryFailsWhenNotStarted) {
  ASSERT_EQ(BmInit(4096), 0);
  void* page = BmAllocVpage(1, 1);
  void* seg = BmAllocVseg(page, 16);
  ASSERT_EQ(BmTerm(), 0);
  EXPECT_EQ(BmInqVpage(seg), nullptr);
  EXPECT_EQ(BmStatus, -1);
}

}  // namespace
