// Work areas, plain areas, the memory trace and BmSqrt.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/bm.h"
#include "kernel/base/wm_internal.h"
#include "kernel/base/work_set.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

using wmtest::WmTest;

class WmWorkTest : public WmTest {};

bool AllZero(const void* p, std::size_t n) {
  const auto* c = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i)
    if (c[i] != 0) return false;
  return true;
}

TEST_F(WmWorkTest, EachWorkAreaIsAPageOfItsOwn) {
  void* a = WmAllcWk(100);
  void* b = WmFAllcWk(1, 200);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(AllZero(a, 100));
  EXPECT_TRUE(AllZero(b, 200));
  EXPECT_NE(WmInqPID(a), WmInqPID(b));
  EXPECT_EQ(wmtest::ReportOf(0).pages, 2);
  std::memset(b, 0x7e, 200);
  EXPECT_EQ(WmFreeWk(a), 0);
  EXPECT_EQ(wmtest::ReportOf(0).pages, 1);
  EXPECT_EQ(static_cast<unsigned char*>(b)[199], 0x7e);
  // Freed by its address, the area takes its page with it.
  EXPECT_EQ(WmFreeWkS(b), 0);
  ExpectNothingLeft();
}

TEST_F(WmWorkTest, WorkAreaWithoutZeroFill) {
  void* w = WmFAllcWk(0, 64);
  ASSERT_NE(w, nullptr);
  std::memset(w, 1, 64);
  EXPECT_EQ(WmFreeWk(w), 0);
  ExpectNothingLeft();
}

TEST_F(WmWorkTest, ZeroAndNegativeSizes) {
  EXPECT_EQ(WmAllcWk(0), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmFAllcWk(1, 0), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmAllcAr(0), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmFAllcAr(0, 0), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  // A negative size reaches the memory manager and fails there.
  EXPECT_EQ(WmAllcWk(-8), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 3);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(WmAllcAr(-8), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 3);
  ExpectNothingLeft();
}

TEST_F(WmWorkTest, ResizeKeepsContentAndPage) {
  auto* w = static_cast<unsigned char*>(WmAllcWk(16));
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 16; ++i) w[i] = static_cast<unsigned char>(i + 1);
  auto* big = static_cast<unsigned char*>(WmRAlcWk(w, 5000));
  ASSERT_NE(big, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(big[i], i + 1);
  big[4999] = 9;
  EXPECT_EQ(wmtest::ReportOf(0).pages, 1);
  auto* small = static_cast<unsigned char*>(WmRAlcWk(big, 8));
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small[7], 8);
  EXPECT_EQ(WmRAlcWk(small, 0), nullptr);  // refused; the old area stays
  EXPECT_EQ(wmcomn_.errno_, 3);
  EXPECT_EQ(small[0], 1);
  EXPECT_EQ(WmFreeWk(small), 0);
  ExpectNothingLeft();
}

TEST_F(WmWorkTest, PlainAreas) {
  void* a = WmAllcAr(40);
  void* b = WmFAllcAr(1, 24);
  void* c = WmFAllcAr(0, 24);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(AllZero(a, 40));
  EXPECT_TRUE(AllZero(b, 24));
  wmtest::Usage u = wmtest::ReportOf(0);
  EXPECT_EQ(u.areas, 3);
  EXPECT_EQ(u.pages, 0);
  EXPECT_EQ(WmFreeAr(a), 0);
  EXPECT_EQ(WmFreeAr(b), 0);
  EXPECT_EQ(WmFreeAr(c), 0);
  EXPECT_EQ(WmFreeAr(nullptr), 0);
  EXPECT_EQ(WmFreeWk(nullptr), 0);
  EXPECT_EQ(WmFreeWkS(nullptr), 0);
  ExpectNothingLeft();
}

TEST_F(WmWorkTest, SquareRootHasNoSignCheck) {
  EXPECT_EQ(BmSqrt(4.0), 2.0);
  EXPECT_EQ(BmSqrt(0.0), 0.0);
  EXPECT_TRUE(std::isnan(BmSqrt(-1.0)));
}

TEST_F(WmWorkTest, MemoryTraceIsOffByDefault) {
  void* w = WmAllcWk(8);
  EXPECT_EQ(WmMemTrc.count, 0);
  WmFreeWk(w);
}

TEST_F(WmWorkTest, MemoryTraceRecordsAndDropsBlocks) {
  WmMemTrcSw = 1;
  void* w = WmAllcWk(32);
  void* ar = WmFAllcAr(0, 16);
  YCrv* crv = WmPAlcLinC(nullptr, 1);
  ASSERT_EQ(WmMemTrc.count, 3);
  const WmMemTrcEnt& e = WmMemTrc.ent[0];
  EXPECT_EQ(e.use, 1);
  EXPECT_EQ(e.uid, 0);
  EXPECT_EQ(e.addr, w);
  EXPECT_EQ(e.pageid, WmInqPID(w));
  EXPECT_EQ(e.size, 32);
  EXPECT_EQ(e.trcid, 50041);
  EXPECT_STREQ(e.name, "WmAllcWk");
  EXPECT_EQ(e.memtyp, 3);   // VPAGE
  EXPECT_EQ(e.areatyp, 99);  // WORK
  EXPECT_EQ(WmMemTrc.ent[1].memtyp, 1);   // AREA
  EXPECT_EQ(WmMemTrc.ent[1].areatyp, 2);  // Area
  EXPECT_EQ(WmMemTrc.ent[1].pageid, nullptr);
  EXPECT_EQ(WmMemTrc.ent[2].areatyp, 125);  // WmLin
  EXPECT_EQ(WmMemTrc.ent[2].trcid, 50174);
  // A freed entry in the middle is marked; the last one lowers the count.
  WmFreeWk(w);
  EXPECT_EQ(WmMemTrc.ent[0].use, 0);
  EXPECT_EQ(WmMemTrc.count, 3);
  WmFreeCvC(crv);
  EXPECT_EQ(WmMemTrc.count, 2);
  void* again = WmAllcWk(8);  // takes the first free entry
  EXPECT_EQ(WmMemTrc.ent[0].addr, again);
  EXPECT_EQ(WmMemTrc.count, 2);
  WmFreeWkS(again);
  WmFreeAr(ar);
  ExpectNothingLeft();
}

TEST_F(WmWorkTest, MemoryTraceTableHoldsFiveHundredEntries) {
  WmMemTrcSw = 1;
  std::vector<void*> areas;
  for (int i = 0; i < WM_TRC_MAX + 1; ++i) {
    void* a = WmFAllcAr(0, 8);
    ASSERT_NE(a, nullptr);  // the 501st still succeeds
    areas.push_back(a);
  }
  EXPECT_EQ(WmMemTrc.count, WM_TRC_MAX);
  EXPECT_EQ(WmMemTrc.ent[WM_TRC_MAX - 1].addr, areas[WM_TRC_MAX - 1]);
  for (void* a : areas) WmFreeAr(a);
  ExpectNothingLeft();
}

TEST_F(WmWorkTest, MemoryTraceKeysByPageAndUser) {
  WmMemTrcSw = 1;
  char dummy[2];
  WmMemTrcAdd(&dummy[0], &dummy[1], 1, 1, "a name longer than thirty-one characters", WeMemTyp::VPAGE,
              WeAreaTyp::WORK);
  WmMemTrcAdd(&dummy[0], &dummy[0], 1, 1, "b", WeMemTyp::VPAGE, WeAreaTyp::WORK);
  WmMemTrcAdd(nullptr, &dummy[0], 1, 1, "c", WeMemTyp::AREA, WeAreaTyp::Area);
  EXPECT_EQ(std::string(WmMemTrc.ent[0].name).size(), static_cast<std::size_t>(WM_TRC_NAME - 1));
  WmMemTrcDel(WM_TRC_BY_PAGE, &dummy[0], 0);
  EXPECT_EQ(WmMemTrc.ent[0].use, 0);
  EXPECT_EQ(WmMemTrc.ent[1].use, 0);
  EXPECT_EQ(WmMemTrc.ent[2].use, 1);
  WmMemTrcDel(WM_TRC_BY_UID, nullptr, 0);
  EXPECT_EQ(WmMemTrc.count, 2);
  EXPECT_EQ(WmMemTrc.ent[2].use, 1);  // beyond the count now
}

TEST_F(WmWorkTest, MemoryTraceRecordsCallersUpTheChain) {
  WmMemTrcSw = 1;
  void* w = nullptr;
  wmtest::InQuietFrame([&] { w = WmAllcWk(8); });
  ASSERT_EQ(WmMemTrc.count, 1);
  EXPECT_GE(WmMemTrc.ent[0].ncaller, 1);
  EXPECT_EQ(WmMemTrc.ent[0].caller_id[0], 99998);
  EXPECT_STREQ(WmMemTrc.ent[0].caller_name[0], "wmquiet");
  WmFreeWk(w);
}

TEST_F(WmWorkTest, FailuresReportTheirStatusExceptWmAllcWk) {
  wmtest::SnapCapture snap;
  snap.Start();
  wmtest::InQuietFrame([] { WmAllcWk(0); });
  EXPECT_TRUE(snap.Stop().empty());
  snap.Start();
  wmtest::InQuietFrame([] { WmFAllcWk(1, 0); });
  std::vector<std::string> lines = snap.Stop();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "STATUS = 2 ");
  EXPECT_EQ(lines[1].rfind("WmFAllcWk(50189)<-wmquiet(99998)", 0), 0u) << lines[1];
  // Traced, the failure also snaps the status block and the arguments.
  snap.Start("SNAP ON\n50189\n50041\n");
  WmAllcWk(0);
  WmFAllcWk(1, 0);
  lines.clear();
  // The snap facility lays out values its own way; compare the words.
  for (const std::string& l : snap.Stop()) {
    std::istringstream in(l);
    std::string word, joined;
    while (in >> word) joined += (joined.empty() ? "" : " ") + word;
    lines.push_back(joined);
  }
  const std::vector<std::string> want = {
      "wmcomn_.errno_ 2", "BmStatus 0", "size 0",
      "STATUS = 2", "WmFAllcWk(50189)",
      "wmcomn_.errno_ 2", "BmStatus 0", "clear 1", "size 0"};
  EXPECT_EQ(lines, want);
}

}  // namespace

namespace {

// Sizes from counts are computed in 64 bits: a product beyond 32 bits is
// refused (0, which every allocator refuses) instead of wrapping to a small
// or negative size.
TEST(WmSizAryTest, SizesThatDoNotFitAreRefused) {
  struct Case {
    std::int64_t count, elsz;
    std::int32_t want;
  };
  const Case cases[] = {
      {1, 8, 8},
      {3, 24, 72},
      {INT32_MAX / 8, 8, INT32_MAX / 8 * 8},
      {INT32_MAX / 8 + 1, 8, 0},                  // just beyond 32 bits
      {std::int64_t{1} << 29, 16, 0},             // 2^33, wraps to 0 in 32 bits
      {(std::int64_t{1} << 32) + 1, 8, 0},        // wraps to 8 in 32 bits
      {0, 8, 0},
      {-4, 8, 0},
      {4, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WmSizAry(c.count, c.elsz), c.want) << c.count << " x " << c.elsz;
  }
}

// A work set releases what it holds on every way out, except the areas it
// gave away; areas kept from elsewhere go with the rest.
TEST_F(WmWorkTest, WorkSetReleasesAllButWhatItGave) {
  const korvan_test::BmHeld start = korvan_test::BmHeldNow();
  double* given = nullptr;
  {
    WorkSet ws;
    double* a = ws.Take<double>(100);
    std::int32_t* b = ws.Take<std::int32_t>(0);  // one item
    given = ws.Take<double>(4);
    ASSERT_TRUE(a && b && given);
    EXPECT_EQ(a[99], 0.0);
    EXPECT_TRUE(ws.Keep(WmAllcWk(16)));
    EXPECT_FALSE(ws.Keep(nullptr));
    EXPECT_EQ(ws.Take<double>(std::int64_t{1} << 31), nullptr);  // beyond 32 bits
    EXPECT_EQ(ws.Give(given), given);
    EXPECT_EQ(ws.Free(a), 0);
    EXPECT_EQ(korvan_test::BmHeldNow().vpages, start.vpages + 3);
  }
  EXPECT_EQ(korvan_test::BmHeldNow().vpages, start.vpages + 1);
  EXPECT_EQ(WmFreeWk(given), 0);
  EXPECT_EQ(korvan_test::BmHeldNow().vpages, start.vpages);
}

}  // namespace
