// The work-area holder over the memory manager: take, keep, grow, give,
// free and release, a full set, sizes that do not fit, release on every way
// out of a function, and the same under every failed request.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>

#include "base/bm.h"
#include "base/bm_area_set.h"
#include "tests/base/bm_fixture.h"
#include "tests/support/bm_held.h"

namespace {

constexpr std::int32_t kUid = 4711;

class BmAreaSetTest : public bmtest::BmFixture {
 protected:
  static std::int32_t Areas() { return korvan_test::BmHeldNow().areas; }
};

TEST_F(BmAreaSetTest, TakeKeepGiveFreeRelease) {
  const std::int32_t base = Areas();
  void* given = nullptr;
  {
    BmAreaSet set(kUid);
    auto* d = set.TakeZero<double>(5);
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d[i], 0.0);
    auto* n = set.Take<std::int32_t>(3);
    ASSERT_NE(n, nullptr);
    void* other = BmAllocArea(kUid + 1, 16);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(set.Keep(other));
    EXPECT_FALSE(set.Keep(nullptr));
    EXPECT_EQ(set.Held(), 3);
    EXPECT_EQ(Areas(), base + 3);

    EXPECT_EQ(set.Give(n), n);  // handed out: survives the set
    EXPECT_EQ(set.Held(), 2);
    given = n;
    EXPECT_EQ(set.Free(other), 0);  // released now
    EXPECT_EQ(set.Held(), 1);
    EXPECT_EQ(Areas(), base + 2);
    EXPECT_EQ(set.Free(nullptr), 0);

    EXPECT_EQ(set.Release(), 0);
    EXPECT_EQ(set.Held(), 0);
    EXPECT_EQ(Areas(), base + 1);
    // Usable again after a release; the destructor releases the rest.
    ASSERT_NE(set.Take<char>(7), nullptr);
    EXPECT_EQ(Areas(), base + 2);
  }
  EXPECT_EQ(Areas(), base + 1);
  EXPECT_EQ(BmFreeArea(given), 0);
}

TEST_F(BmAreaSetTest, GrowKeepsTheContentAndTheSlot) {
  BmAreaSet set(kUid);
  auto* a = set.Take<std::int32_t>(4);
  ASSERT_NE(a, nullptr);
  for (int i = 0; i < 4; ++i) a[i] = 10 + i;
  auto* b = set.Grow(a, 1000);
  ASSERT_NE(b, nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b[i], 10 + i);
  EXPECT_EQ(set.Held(), 1);
  // A size beyond an int32 is refused; the old area stays held.
  EXPECT_EQ(set.Grow(b, std::int64_t{1} << 31), nullptr);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(set.Held(), 1);
  EXPECT_EQ(b[3], 13);
  // An area the set does not hold is not grown.
  std::int32_t other = 0;
  EXPECT_EQ(set.Grow(&other, 8), nullptr);
  EXPECT_EQ(BmStatus, -2);
}

// Sizes are computed in 64 bits: a product past an int32 is refused, not
// wrapped into a small area; so are counts not above 0.
TEST_F(BmAreaSetTest, SizesThatDoNotFitAreRefused) {
  struct Big {
    char b[1 << 20];
  };
  struct Case {
    const char* name;
    std::int64_t count;
  };
  const Case cases[] = {
      {"zero", 0},
      {"negative", -3},
      {"wraps in int32 to 0", 4096},  // 4096 * 2^20 = 2^32
      {"past int32", 3000},
      {"past int64 products", std::int64_t{1} << 50},
  };
  BmAreaSet set(kUid);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(set.Take<Big>(c.count), nullptr);
    EXPECT_EQ(BmStatus, -2);
    EXPECT_EQ(set.TakeZero<Big>(c.count), nullptr);
    EXPECT_EQ(BmStatus, -2);
    EXPECT_EQ(set.Held(), 0);
  }
}

TEST_F(BmAreaSetTest, FullSetRefusesAndTakesNothing) {
  const std::int32_t base = Areas();
  BmAreaSet set(kUid);
  double* first = nullptr;
  for (int i = 0; i < BmAreaSet::kMax; ++i) {
    double* d = set.Take<double>(1);
    ASSERT_NE(d, nullptr) << i;
    if (i == 0) first = d;
  }
  EXPECT_EQ(set.Take<double>(1), nullptr);
  EXPECT_EQ(BmStatus, -2);
  EXPECT_EQ(set.TakeZero<double>(1), nullptr);
  EXPECT_EQ(Areas(), base + BmAreaSet::kMax);  // nothing taken beyond
  void* a = BmAllocArea(kUid, 8);
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(set.Keep(a));  // left to the caller
  EXPECT_EQ(BmFreeArea(a), 0);
  // A slot freed is a slot to take again.
  EXPECT_EQ(set.Free(first), 0);
  EXPECT_NE(set.Take<double>(1), nullptr);
  EXPECT_EQ(Areas(), base + BmAreaSet::kMax);
  EXPECT_EQ(set.Release(), 0);
  EXPECT_EQ(Areas(), base);
}

// A function of the usual shape: three work areas, early returns on each
// failure and on a bad step, the result handed out on success.
int ThreeAreas(int stopAt, double** outP) {
  BmAreaSet set(kUid);
  auto* a = set.Take<double>(100);
  if (a == nullptr) return -3;
  if (stopAt == 1) return -1;
  auto* b = set.TakeZero<std::int32_t>(50);
  if (b == nullptr) return -3;
  if (stopAt == 2) return -1;
  auto* c = set.Take<char>(3000);
  if (c == nullptr) return -3;
  if (stopAt == 3) return -1;
  a[0] = 1.5;
  *outP = set.Give(a);
  return 0;
}

TEST_F(BmAreaSetTest, ReleasedOnEveryEarlyReturn) {
  const std::int32_t base = Areas();
  for (int stop = 1; stop <= 3; ++stop) {
    double* out = nullptr;
    EXPECT_EQ(ThreeAreas(stop, &out), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(Areas(), base) << stop;
  }
  double* out = nullptr;
  ASSERT_EQ(ThreeAreas(0, &out), 0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out[0], 1.5);
  EXPECT_EQ(Areas(), base + 1);
  EXPECT_EQ(BmFreeArea(out), 0);
}

// Every pool request of the function failed in turn: it reports the
// failure and leaves nothing held, or succeeds with only its result held.
TEST_F(BmAreaSetTest, NothingLeftUnderEveryFailedRequest) {
  const std::int32_t base = Areas();
  bool failed = false;
  for (std::int64_t n = 1; n < 100; ++n) {
    double* out = nullptr;
    BmFailNth(n);
    const int rc = ThreeAreas(0, &out);
    const bool fired = BmFailFired();
    BmFailNth(0);
    if (rc == 0) {
      ASSERT_NE(out, nullptr);
      EXPECT_EQ(BmFreeArea(out), 0);
    } else {
      EXPECT_EQ(rc, -3) << n;
      EXPECT_EQ(out, nullptr);
      failed = true;
    }
    EXPECT_EQ(Areas(), base) << n;
    if (!fired) break;
  }
  EXPECT_TRUE(failed);
}

}  // namespace
