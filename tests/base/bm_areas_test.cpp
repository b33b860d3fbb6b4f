// Memory manager: start and end, areas, statuses, accounting and the
// memory-use report.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/bm.h"
#include "base/bm_internal.h"
#include "tests/base/bm_fixture.h"
#include "tests/support/bm_held.h"
#include "tests/support/test_dirs.h"

namespace {

class BmTest : public bmtest::BmFixture {};

struct UsageRow {
  int uid, areas, asize, fixs, fsize, vars, vsize;
};

// Parses the user rows of the last report in "memorylog".
std::vector<UsageRow> ReportRows() {
  std::string log = korvan_test::ReadFile("memorylog");
  std::size_t at = log.rfind("   user-id");
  std::vector<UsageRow> rows;
  if (at == std::string::npos) return rows;
  std::istringstream in(log.substr(at));
  std::string line;
  std::getline(in, line);  // heading
  while (std::getline(in, line) && line != "BmMain") {
    UsageRow r{};
    std::istringstream ls(line);
    ls >> r.uid >> r.areas >> r.asize >> r.fixs >> r.fsize >> r.vars >> r.vsize;
    rows.push_back(r);
  }
  return rows;
}

const UsageRow* FindRow(const std::vector<UsageRow>& rows, int uid) {
  for (const auto& r : rows)
    if (r.uid == uid) return &r;
  return nullptr;
}

TEST(BmNotStarted, EveryOperationFailsWithMinusOne) {
  BmStatus = 0;
  EXPECT_EQ(BmAllocArea(1, 10), nullptr);
  EXPECT_EQ(BmStatus, -1);
  EXPECT_EQ(BmCAllocArea(1, 10), nullptr);
  EXPECT_EQ(BmStatus, -1);
  EXPECT_EQ(BmFreeArea(nullptr), 1);
  EXPECT_EQ(BmStatus, -1);
  EXPECT_EQ(BmReallocArea(nullptr, 8), nullptr);
  EXPECT_EQ(BmStatus, -1);
  EXPECT_EQ(BmAllocVpage(1, 1), nullptr);
  EXPECT_EQ(BmStatus, -1);
  EXPECT_EQ(BmAllocFpage(1, 8, 64), nullptr);
  EXPECT_EQ(BmStatus, -1);
  EXPECT_EQ(BmTerm(), 1);
  EXPECT_EQ(BmStatus, -1);
  BmStatus = 0;
  BmWrtLog();
  EXPECT_EQ(BmStatus, -1);
  EXPECT_FALSE(korvan_test::FileExists("memorylog"));
}

// A holder of areas kept between calls, dropped by the manager's end.
void* g_kept = nullptr;
int g_endCalls = 0;
int g_keptFreed = -1;
void DropKept() {
  ++g_endCalls;
  if (g_kept != nullptr) g_keptFreed = BmFreeArea(g_kept);
  g_kept = nullptr;
}

// The functions given to BmOnTerm run when the manager ends, before its
// areas go (a free there succeeds), each once however often it was given.
// The holder stays on the list, empty, for the later ends of the process.
TEST(BmEnd, HooksRunFirstWhileTheAreasAreThere) {
  g_endCalls = 0;
  g_keptFreed = -1;
  ASSERT_EQ(BmInit(4096), 0);
  ASSERT_EQ(BmOnTerm(DropKept), 0);
  ASSERT_EQ(BmOnTerm(DropKept), 0);
  g_kept = BmAllocArea(1, 64);
  ASSERT_NE(g_kept, nullptr);
  EXPECT_EQ(BmTerm(), 0);
  EXPECT_EQ(g_endCalls, 1);
  EXPECT_EQ(g_keptFreed, 0);
  EXPECT_EQ(g_kept, nullptr);
}

TEST(BmStart, BadBlockSizeAndDoubleStart) {
  EXPECT_EQ(BmInit(0), 1);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmInit(-5), 1);
  EXPECT_EQ(BmStatus, -2);
  ASSERT_EQ(BmInit(4096), 0);
  EXPECT_EQ(BmInit(4096), 1);
  EXPECT_EQ(BmStatus, -1);
  // The failed second start changed nothing: the manager still works.
  void* p = BmAllocArea(1, 10);
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(BmTerm(), 0);
  // A later start builds fresh pools.
  ASSERT_EQ(BmInit(4096), 0);
  EXPECT_NE(BmAllocArea(1, 10), nullptr);
  EXPECT_EQ(BmTerm(), 0);
}

TEST_F(BmTest, BadArgumentsGiveMinusTwo) {
  EXPECT_EQ(BmAllocArea(1, 0), nullptr);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmAllocArea(1, -3), nullptr);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmCAllocArea(1, 16777184 - 16 + 1), nullptr);  // beyond the largest class
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmFreeArea(nullptr), 1);
  EXPECT_EQ(BmStatus, -2);

  char* p = static_cast<char*>(BmAllocArea(1, 64));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(BmFreeArea(p + 2), 1);  // not a multiple of 4
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmReallocArea(p, 0), nullptr);
  EXPECT_EQ(BmStatus, -2);
  int local = 0;
  EXPECT_EQ(BmFreeArea(&local), 1);  // outside the pools
  EXPECT_EQ(BmStatus, -2);

  void* vp = BmAllocVpage(1, 1);
  ASSERT_NE(vp, nullptr);
  EXPECT_EQ(BmFreeArea(static_cast<char*>(vp) + 16), 1);  // wrong kind of entry
  EXPECT_EQ(BmStatus, -2);

  EXPECT_EQ(BmFreeArea(p), 0);
  EXPECT_EQ(BmStatus, 0);
  EXPECT_EQ(BmFreeArea(p), 1);  // no longer in use
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmFreeVpage(vp), 0);
}

// Sizes near the top of the int32 range are computed in 64 bits and refused
// as beyond the largest class, never wrapped into a small request.
TEST_F(BmTest, SizesNearInt32MaxAreRefused) {
  const std::int32_t sizes[] = {INT32_MAX, INT32_MAX - 15, INT32_MAX - 16, INT32_MAX - 31};
  for (std::int32_t n : sizes) {
    SCOPED_TRACE(n);
    EXPECT_EQ(BmAllocArea(1, n), nullptr);
    EXPECT_EQ(BmStatus, -2);
    EXPECT_EQ(BmCAllocArea(1, n), nullptr);
    EXPECT_EQ(BmStatus, -2);
    EXPECT_EQ(BmPoolGet(n, 0), nullptr);
    EXPECT_EQ(BmStatus, -2);
  }
  void* a = BmAllocArea(1, 64);
  void* vp = BmAllocVpage(1, 1);
  void* seg = BmAllocVseg(vp, 8);
  ASSERT_TRUE(a && vp && seg);
  EXPECT_EQ(BmReallocArea(a, INT32_MAX), nullptr);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmAllocVseg(vp, INT32_MAX), nullptr);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmReallocVseg(seg, INT32_MAX - 8), nullptr);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmAllocFpage(1, INT32_MAX, INT32_MAX), nullptr);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(BmFreeVpage(vp), 0);
  EXPECT_EQ(BmFreeArea(a), 0);
}

// The checked array allocation: count times element size in 64 bits.
TEST_F(BmTest, ArrayAllocationRefusesProductsThatDoNotFit) {
  struct Case {
    const char* name;
    std::int64_t count, elsz;
    bool ok;
  } cases[] = {
      {"small", 10, 8, true},
      {"largest class exactly", (16777184 - 16) / 4, 4, true},
      {"one element beyond the largest class", (16777184 - 16) / 4 + 1, 4, false},
      {"product wraps int32 to a small size", 0x40000001LL, 4, false},
      {"product wraps int64 ranges of int32 counts", INT32_MAX, INT32_MAX, false},
      {"count beyond int32", (1LL << 33) + 1, 1, false},
      {"negative count", -1, 4, false},
      {"zero count", 0, 4, false},
      {"zero element size", 4, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* p = BmAllocAry(9, c.count, c.elsz);
    EXPECT_EQ(p != nullptr, c.ok);
    EXPECT_EQ(BmStatus, c.ok ? 0 : -2);
    void* q = BmCAllocAry(9, c.count, c.elsz);
    EXPECT_EQ(q != nullptr, c.ok);
    if (p != nullptr) {
      EXPECT_EQ(BmFreeArea(p), 0);
    }
    if (q != nullptr) {
      EXPECT_EQ(BmFreeArea(q), 0);
    }
  }
  auto* a = static_cast<std::int32_t*>(BmCAllocAry(9, 4, 4));
  ASSERT_NE(a, nullptr);
  a[3] = 77;
  EXPECT_EQ(BmReallocAry(a, 0x40000001LL, 4), nullptr);  // refused, the area kept
  EXPECT_EQ(BmStatus, -2);
  auto* b = static_cast<std::int32_t*>(BmReallocAry(a, 1000, 4));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b[3], 77);
  EXPECT_EQ(BmFreeArea(b), 0);
}

// The checked segment allocation of variable pages, sized the same way.
TEST_F(BmTest, SegmentArraysRefuseProductsThatDoNotFit) {
  void* vp = BmAllocVpage(9, 4096);
  ASSERT_NE(vp, nullptr);
  struct Case {
    const char* name;
    std::int64_t count, elsz;
    bool ok;
  } cases[] = {
      {"small", 10, 8, true},
      {"product wraps int32 to a small size", 0x40000001LL, 4, false},
      {"product wraps int64 ranges of int32 counts", INT32_MAX, INT32_MAX, false},
      {"negative count", -1, 4, false},
      {"zero element size", 4, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* p = BmAllocVsgAry(vp, c.count, c.elsz);
    EXPECT_EQ(p != nullptr, c.ok);
    EXPECT_EQ(BmStatus, c.ok ? 0 : -2);
    void* q = BmCAllocVsgAry(vp, c.count, c.elsz);
    EXPECT_EQ(q != nullptr, c.ok);
    if (q != nullptr) {
      for (int i = 0; i < 80; ++i) EXPECT_EQ(static_cast<unsigned char*>(q)[i], 0);
    }
  }
  auto* a = static_cast<std::int32_t*>(BmCAllocVsgAry(vp, 4, 4));
  ASSERT_NE(a, nullptr);
  a[3] = 77;
  EXPECT_EQ(BmReallocVsgAry(a, 0x40000001LL, 4), nullptr);  // refused, the segment kept
  EXPECT_EQ(BmStatus, -2);
  auto* b = static_cast<std::int32_t*>(BmReallocVsgAry(a, 1000, 4));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b[3], 77);
  EXPECT_EQ(BmFreeVpage(vp), 0);
}

TEST_F(BmTest, ZeroAllocationAndFreeReuse) {
  auto* p = static_cast<unsigned char*>(BmCAllocArea(3, 1000));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(p[i], 0) << i;
  std::memset(p, 0xAB, 1000);
  ASSERT_EQ(BmFreeArea(p), 0);
  auto* q = static_cast<unsigned char*>(BmCAllocArea(3, 1000));
  ASSERT_NE(q, nullptr);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(q[i], 0) << i;
  EXPECT_EQ(BmFreeArea(q), 0);
}

TEST_F(BmTest, ReallocKeepsContentAcrossClasses) {
  auto* p = static_cast<unsigned char*>(BmAllocArea(9, 20));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 20; ++i) p[i] = static_cast<unsigned char>(i + 1);
  // 20, 30 and 40 bytes (36, 46 and 56 asked of the pools) all fit the
  // 128-byte class.
  auto* same = static_cast<unsigned char*>(BmReallocArea(p, 40));
  EXPECT_EQ(same, p);
  same = static_cast<unsigned char*>(BmReallocArea(p, 30));
  EXPECT_EQ(same, p);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(same[i], i + 1);
  for (int i = 20; i < 30; ++i) same[i] = 0;

  auto* big = static_cast<unsigned char*>(BmReallocArea(same, 5000));
  ASSERT_NE(big, nullptr);
  EXPECT_NE(big, same);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(big[i], i + 1);
  // The bytes beyond the old capacity (128 - 32 - 16 = 80 bytes) read 0.
  for (int i = 80; i < 5000; ++i) ASSERT_EQ(big[i], 0) << i;

  // A failed resize leaves the area as it was.
  EXPECT_EQ(BmReallocArea(big, 16777184), nullptr);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(big[0], 1);
  EXPECT_EQ(BmFreeArea(big), 0);
  EXPECT_EQ(BmFreeArea(p), 1);  // the old address is gone
}

TEST_F(BmTest, ReallocRelinksTheUsersList) {
  // Resize the middle and the newest entry to new classes, then free
  // everything: the list must still be whole.
  void* a = BmAllocArea(4, 10);
  void* b = BmAllocArea(4, 10);
  void* c = BmAllocArea(4, 10);
  b = BmReallocArea(b, 3000);
  c = BmReallocArea(c, 9000);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  BmWrtLog();
  auto rows = ReportRows();
  const UsageRow* r = FindRow(rows, 4);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->areas, 3);
  EXPECT_EQ(BmFreeArea(a), 0);
  EXPECT_EQ(BmFreeArea(c), 0);
  EXPECT_EQ(BmFreeArea(b), 0);
  EXPECT_EQ(BmTerm(), 0);
  ASSERT_EQ(BmInit(4096), 0);
}

TEST_F(BmTest, ReportRowsPerUser) {
  // 5 and 261 share a bucket; 0 and negative ids are accounted like any other.
  // An area of n bytes asks the pools for n + 16, served by a block of at
  // least n + 48 bytes; the report counts block size - 32.
  void* a1 = BmAllocArea(5, 100);    // 148 -> 256-byte block: 224
  void* a2 = BmAllocArea(5, 1000);   // 1048 -> 2048: 2016
  void* b1 = BmAllocArea(261, 10);   // 26 -> 64: 32
  void* c1 = BmAllocArea(0, 40000);  // 40016 -> 65536: 65504
  void* d1 = BmAllocArea(-7, 1);     // 17 -> 64: 32
  void* fp = BmAllocFpage(-7, 160, 163840);
  ASSERT_NE(BmRefFseg(fp, 0), nullptr);  // one data block of 163,848 bytes
  void* vp = BmAllocVpage(261, 100);
  ASSERT_NE(BmAllocVseg(vp, 100), nullptr);  // 148 -> 256: 224
  ASSERT_NE(BmAllocVseg(vp, 200), nullptr);  // 248 -> 256: 224
  ASSERT_TRUE(a1 && a2 && b1 && c1 && d1 && fp && vp);

  BmWrtLog();
  auto rows = ReportRows();
  ASSERT_EQ(rows.size(), 4u);
  const UsageRow* r5 = FindRow(rows, 5);
  const UsageRow* r261 = FindRow(rows, 261);
  const UsageRow* r0 = FindRow(rows, 0);
  const UsageRow* rm7 = FindRow(rows, -7);
  ASSERT_TRUE(r5 && r261 && r0 && rm7);
  EXPECT_EQ(r5->areas, 2);
  EXPECT_EQ(r5->asize, 224 + 2016);
  EXPECT_EQ(r261->areas, 1);
  EXPECT_EQ(r261->asize, 32);
  EXPECT_EQ(r261->vars, 1);
  EXPECT_EQ(r261->vsize, 224 + 224);
  EXPECT_EQ(r0->asize, 65504);
  EXPECT_EQ(rm7->areas, 1);
  EXPECT_EQ(rm7->fixs, 1);
  // 163,848 + 32 needs two big units: a 196,608-byte block.
  EXPECT_EQ(rm7->fsize, 196608 - 32);

  // The last area of a user removes it from the report.
  EXPECT_EQ(BmFreeArea(b1), 0);
  EXPECT_EQ(BmFreeVpage(vp), 0);
  BmWrtLog();
  rows = ReportRows();
  EXPECT_EQ(FindRow(rows, 261), nullptr);
  EXPECT_EQ(rows.size(), 3u);

  std::string log = korvan_test::ReadFile("memorylog");
  EXPECT_EQ(log.rfind("Memory use logged on ", 0), 0u);
  EXPECT_NE(log.find("BmMain\n\tintf   =1\n\tbsz    =4096\n\tbplow  ="), std::string::npos);
  EXPECT_NE(log.find("Control variables\n\t       6 SmlB       64 SmlS       10 SmlC\n"
                     "\t      16 BigB    65536 BigS      256 BigC\n"
                     "\t   32768 BndS      266 EntC      512 MapC\n"
                     "\t       1 AlcC\nEntry tables\n"),
            std::string::npos)
      << log;
  char heads[256];
  std::snprintf(heads, sizeof heads,
                "%4s %5s %7s %7s %7s %9s %7s %9s %5s %9s\n%4s %5s %7s %7s %7s %9s %7s %9s %5s %9s\n",
                "tbl", "", "demands", "", "areas", "", "", "", "blocks", "", "idx", "size",
                "alloc", "free", "used", "bytes", "free", "bytes", "alloc", "bytes");
  EXPECT_NE(log.find(std::string("Entry tables\n") + heads), std::string::npos);
  for (void* a : {a1, a2, c1, d1}) EXPECT_EQ(BmFreeArea(a), 0);
  EXPECT_EQ(BmFreeFpage(fp), 0);
  EXPECT_NE(log.find("     TOTAL "), std::string::npos);
}

TEST_F(BmTest, TermFreesEverythingAndReportsNoUser) {
  for (int i = 0; i < 50; ++i) ASSERT_NE(BmAllocArea(i % 7, 100 + i * 37), nullptr);
  void* fp = BmAllocFpage(11, 24, 4096);
  for (int s = 0; s < 5000; s += 97) ASSERT_NE(BmRefFseg(fp, s), nullptr);
  void* vp = BmAllocVpage(12, 1);
  for (int i = 0; i < 20; ++i) ASSERT_NE(BmAllocVseg(vp, 10 + i), nullptr);
  EXPECT_EQ(BmTerm(), 0);
  EXPECT_EQ(BmAllocArea(1, 1), nullptr);
  EXPECT_EQ(BmStatus, -1);
  ASSERT_EQ(BmInit(4096), 0);
  BmWrtLog();
  EXPECT_TRUE(ReportRows().empty());
}

TEST(BmMove, OverlapsCopyAsThroughATemporary) {
  struct Case {
    int dst, src, count;
  };
  const Case cases[] = {{0, 10, 30}, {10, 0, 30}, {5, 5, 20}, {0, 40, 10}, {3, 1, 0}, {3, 1, -4}};
  for (const Case& c : cases) {
    char buf[64];
    for (int i = 0; i < 64; ++i) buf[i] = static_cast<char>(i);
    char expect[64];
    std::memcpy(expect, buf, 64);
    if (c.count > 0) {
      char tmp[64];
      std::memcpy(tmp, buf + c.src, static_cast<std::size_t>(c.count));
      std::memcpy(expect + c.dst, tmp, static_cast<std::size_t>(c.count));
    }
    BmMove(buf + c.dst, buf + c.src, c.count);
    EXPECT_EQ(std::memcmp(buf, expect, 64), 0) << c.dst << " " << c.src << " " << c.count;
  }
}

// The fault plan fails exactly the n-th request from the plan on, whatever
// operation makes it, with the out-of-memory status; the others succeed,
// and n = 0 ends the plan.
TEST_F(BmTest, FaultPlanFailsOnlyTheNthRequest) {
  // The user's own record exists before the plan, so that each operation
  // below makes one request.
  void* keep = BmAllocArea(7, 8);
  ASSERT_NE(keep, nullptr);
  for (int n = 1; n <= 4; ++n) {
    BmFailNth(n);
    std::vector<std::pair<void*, bool>> got;  // block, is a page
    for (int i = 1; i <= 4; ++i) {
      void* a = i % 2 == 0 ? BmAllocArea(7, 40) : BmAllocVpage(7, 100);
      if (i == n) {
        EXPECT_EQ(a, nullptr) << n;
        EXPECT_EQ(BmStatus, -3) << n;
        EXPECT_TRUE(BmFailFired());
      } else {
        EXPECT_NE(a, nullptr) << n << " " << i;
        EXPECT_EQ(BmFailFired(), i > n) << n << " " << i;
        got.emplace_back(a, i % 2 != 0);
      }
    }
    BmFailNth(0);
    EXPECT_FALSE(BmFailFired());
    for (const auto& [blk, page] : got) EXPECT_EQ(page ? BmFreeVpage(blk) : BmFreeArea(blk), 0);
  }
  // Off: nothing fails.
  void* a = BmAllocArea(7, 40);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(BmFreeArea(a), 0);
  EXPECT_EQ(BmFreeArea(keep), 0);
}

// What a run of requests saw: every address handed out with the status and
// the first bytes an area held (those of earlier owners, or zero when asked),
// the pool statistics and the entries held at the end.
struct RoadRun {
  std::vector<std::uint64_t> seen;
  std::vector<std::int32_t> rows;
  std::int32_t areas = 0, fpages = 0, vpages = 0;
};

RoadRun RunRequests(bool generalRoad) {
  RoadRun r;
  EXPECT_EQ(BmInit(4096), 0);
  // A plan whose request never comes sends every request the general road.
  if (generalRoad) BmFailNth(INT64_MAX);
  struct Held {
    unsigned char* p;
    std::int32_t n;
  };
  std::vector<Held> held(96, Held{nullptr, 0});
  std::mt19937_64 gen(0x2545F4914F6CDD1Dull);
  auto next = [&gen]() { return gen(); };
  auto size = [&next]() {
    const int kind = static_cast<int>(next() % 20);
    if (kind < 14) return static_cast<std::int32_t>(1 + next() % 2100);  // about the plain ones
    if (kind < 19) return static_cast<std::int32_t>(2000 + next() % 60000);
    return static_cast<std::int32_t>(60000 + next() % 2000000);
  };
  // The first slots each have a user of their own (two of them sharing a
  // bucket), so that freeing one frees its user's last area and record.
  auto uid = [&next](std::size_t slot) {
    if (slot < 8) return static_cast<std::int32_t>(100 + (slot % 2) * 256 + slot);
    const std::int32_t shared[] = {0, -5, 3, 259, 7, 1000};
    return shared[next() % 6];
  };
  auto bytesOf = [](const unsigned char* p, std::int32_t n) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::int32_t i = 0; i < std::min<std::int32_t>(n, 48); ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
  };
  for (int step = 0; step < 6000; ++step) {
    const std::size_t slot = next() % held.size();
    Held& h = held[slot];
    const int op = static_cast<int>(next() % 4);
    if (h.p != nullptr && op < 2) {
      r.seen.push_back(static_cast<std::uint64_t>(BmFreeArea(h.p)));
      h = Held{nullptr, 0};
    } else if (h.p != nullptr && op == 2) {
      const std::int32_t n = size();
      h.p = static_cast<unsigned char*>(BmReallocArea(h.p, n));
      h.n = n;
      r.seen.push_back(reinterpret_cast<std::uintptr_t>(h.p));
    } else if (h.p == nullptr) {
      const std::int32_t n = size();
      const bool zero = next() % 3 == 0;
      h.p = static_cast<unsigned char*>(zero ? BmCAllocArea(uid(slot), n)
                                             : BmAllocAry(uid(slot), n, 1));
      h.n = n;
      r.seen.push_back(reinterpret_cast<std::uintptr_t>(h.p));
      r.seen.push_back(h.p == nullptr ? 0 : bytesOf(h.p, n));
    }
    r.seen.push_back(static_cast<std::uint64_t>(static_cast<std::uint32_t>(BmStatus)));
    if (h.p != nullptr) std::memset(h.p, 1 + step % 250, static_cast<std::size_t>(h.n));
  }
  if (generalRoad) BmFailNth(0);
  for (std::uint32_t c = 0; c < bm::g_prm.entc; ++c) {
    const bm::BmEntRow& e = bm::g_ent[c];
    r.rows.insert(r.rows.end(), {e.alloc, e.freedem, e.used, e.nfree, e.chunks, e.bsize,
                                 static_cast<std::int32_t>(e.head)});
  }
  BmInqUse(&r.areas, &r.fpages, &r.vpages);
  for (Held& h : held)
    if (h.p != nullptr) BmFreeArea(h.p);
  EXPECT_EQ(BmTerm(), 0);
  return r;
}

// The common road of a request (a small block from the head of its class's
// list, the user's record made and freed beside its area) hands out the
// blocks the general road would, with the same bytes in them, and leaves the
// same statistics; a user's last area freed and the user asking again
// included.
TEST(BmRoads, CommonRoadHandsOutWhatTheGeneralRoadWould) {
  for (const char* v : {"BMLOG", "BMBIGBIT", "BMSMLBIT", "BMALCCNT", "BMMAXBIT"}) unsetenv(v);
  const RoadRun common = RunRequests(false);
  const RoadRun general = RunRequests(true);
  ASSERT_EQ(common.seen.size(), general.seen.size());
  for (std::size_t i = 0; i < common.seen.size(); ++i) {
    ASSERT_EQ(common.seen[i], general.seen[i]) << "at " << i;
  }
  EXPECT_EQ(common.rows, general.rows);
  EXPECT_EQ(common.areas, general.areas);
  EXPECT_GT(common.areas, 0);
}

}  // namespace
