// Boxes of the swept shapes and the crossing types of scan-path records; the
// merge of clip ranges; the edits of range arrays.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "machining/offset/mch_helpers.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "tests/machining/support/mch_fixture.h"

namespace {

using P3 = std::array<double, 3>;

class SweptRangesTest : public mchtest::MchTest {};

TEST_F(SweptRangesTest, ShapeBoxesAreTheClosedFormBoxes) {
  struct Case {
    const char* name;
    int kind;
    P3 p1, p2;
    double rad;
    int status;
    std::array<double, 6> box;
  } cases[] = {
      {"cylinder", 340, {1, 5, -2}, {4, -1, 0}, 0.5, 0, {0.5, 4.5, -1.5, 5.5, -2.5, 0.5}},
      {"sphere, second point unused", 360, {1, 5, -2}, {40, 40, 40}, 2, 0, {-1, 3, 3, 7, -4, 0}},
      {"radius 0", 340, {1, 5, -2}, {4, -1, 0}, 0, 0, {1, 4, -1, 5, -2, 0}},
      {"negative radius", 340, {0, 0, 0}, {1, 1, 1}, -0.1, -1, {}},
      {"other kind", 350, {0, 0, 0}, {1, 1, 1}, 1, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double box[6] = {7, 7, 7, 7, 7, 7};
    ASSERT_EQ(NSkvnMakCSRng(c.kind, c.p1.data(), c.p2.data(), c.rad, box), c.status);
    for (int k = 0; c.status == 0 && k < 6; ++k) EXPECT_DOUBLE_EQ(box[k], c.box[k]) << k;
  }
}

// A record of one scan line with ranges of the given boxes (minimum x, y, z,
// then maximum x, y, z).
struct Rec {
  NSkvnfUnCutRng scn{};
  std::vector<NSkvnfScnRng> rng;
  Rec(int dir, double pos, const std::vector<std::array<double, 6>>& boxes) {
    scn.scnInf.scnDir = static_cast<std::uint8_t>(dir);
    scn.scnInf.pthPos = pos;
    for (const auto& b : boxes) {
      NSkvnfScnRng r{};
      for (int k = 0; k < 6; ++k) r.boxA[k] = b[k];
      rng.push_back(r);
    }
    scn.numRng = static_cast<std::int32_t>(rng.size());
    scn.rngSP = rng.empty() ? nullptr : rng.data();
  }
};

TEST_F(SweptRangesTest, CrossingTypesOfBoxes) {
  const std::array<double, 6> empty{1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
  // Cylinder (0,0,0)-(10,0,0) of radius 1: boxes of radius 1.5.
  const NSkvnfCylFig cyl{1.0, {0, 0, 0}, {10, 0, 0}};
  struct Case {
    const char* name;
    NSkvnfCylFig cyl;
    int dir;
    double pos;
    std::vector<std::array<double, 6>> boxes;
    int type;
  } cases[] = {
      {"near the start", cyl, 1, 0.0, {{-3, 0, 0, -1, 0, 0}}, 2},
      {"near the end", cyl, 1, 0.0, {{11, 0, 0, 13, 0, 0}}, 3},
      {"over both ends", cyl, 1, 0.0, {{-3, 0, 0, 13, 0, 0}}, 1},
      {"two ranges, one at each end", cyl, 1, 0.0, {{-3, 0, 0, -1, 0, 0}, {11, 0, 0, 13, 0, 0}}, 1},
      {"the middle only", cyl, 1, 0.0, {{4, 0, 0, 6, 0, 0}}, 4},
      {"scan line at the box bound", cyl, 1, 1.5, {{4, 1.5, 0, 6, 1.5, 0}}, 4},
      {"scan line beyond the box", cyl, 1, 1.6, {{4, 0, 0, 6, 0, 0}}, 0},
      {"y scan line beyond the box", cyl, 3, 11.6, {{4, 0, 0, 6, 0, 0}}, 0},
      {"direction unset: no line test", cyl, 7, 99.0, {{4, 0, 0, 6, 0, 0}}, 4},
      {"ranges far away", cyl, 1, 0.0, {{4, 0, 3, 6, 0, 4}}, 0},
      {"only empty ranges", cyl, 1, 0.0, {empty, empty}, 0},
      {"no ranges", cyl, 1, 0.0, {}, 0},
      {"empty range beside a real one", cyl, 1, 0.0, {empty, {-3, 0, 0, -1, 0, 0}}, 2},
      {"long diagonal, spheres missing",
       {1.0, {0, 0, 0}, {10, 10, 0}},
       1,
       5.0,
       {{4.5, 5, 0, 5.5, 5, 0}},
       4},
      {"radius 0", {0.0, {0, 0, 0}, {10, 0, 0}}, 1, 0.0, {{-1, 0, 0, 0, 0, 0}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rec rec(c.dir, c.pos, c.boxes);
    int type = -7;
    ASSERT_EQ(NSkvnChkCrsCS(&rec.scn, c.cyl, &type), 0);
    EXPECT_EQ(type, c.type);
  }
  int type = -7;
  EXPECT_EQ(NSkvnChkCrsCS(nullptr, cyl, &type), -1);
  EXPECT_EQ(type, -7);
  Rec rec(1, 0, {{0, 0, 0, 1, 1, 1}});
  EXPECT_EQ(NSkvnChkCrsCS(&rec.scn, {-1.0, {0, 0, 0}, {1, 0, 0}}, &type), -4);
}

// A clip range of source range src from parameter a (point pa) to b (pb).
NSkvnfScnRng clipRange(int src, double a, P3 pa, double b, P3 pb) {
  NSkvnfScnRng r{};
  r.clpStS.no = src;
  r.clpStS.type = 1;
  r.clpStS.par = a;
  r.clpEdS.type = 2;
  r.clpEdS.par = b;
  for (int k = 0; k < 3; ++k) r.clpStS.pntS[k] = pa[k], r.clpEdS.pntS[k] = pb[k];
  return r;
}
// The same along the x axis, where the points follow the parameters.
NSkvnfScnRng onAxis(int src, double a, double b) {
  return clipRange(src, a, {a, 0, 0}, b, {b, 0, 0});
}

TEST_F(SweptRangesTest, MergeOfClipRanges) {
  // TOLERANCE 0.01: points closer than 0.007 join.
  struct Want {
    int flag;
    double a, b;  // the range's parameters after the merge (flag 0 only)
  };
  struct Case {
    const char* name;
    std::vector<NSkvnfScnRng> in;
    std::vector<Want> out;  // in sorted order
  } cases[] = {
      {"one range", {onAxis(0, 1, 2)}, {{0, 1, 2}}},
      {"overlapping, sorted first", {onAxis(0, 3, 6), onAxis(0, 1, 4)}, {{0, 1, 6}, {1, 0, 0}}},
      {"different sources never merge", {onAxis(0, 1, 4), onAxis(1, 2, 5)}, {{0, 1, 4}, {0, 2, 5}}},
      {"touching points join, the end taken even when shorter",
       {onAxis(0, 1, 5), clipRange(0, 3, {5.002, 0, 0}, 4, {4, 0, 0})},
       {{0, 1, 4}, {1, 0, 0}}},
      {"just past the end parameter but far away",
       {onAxis(0, 1, 2), clipRange(0, 2.0005, {2.5, 0, 0}, 3, {3, 0, 0})},
       {{0, 1, 2}, {0, 2.0005, 3}}},
      {"just past the end parameter and near",
       {onAxis(0, 1, 2), clipRange(0, 2.0005, {2.0065, 0, 0}, 3, {3, 0, 0})},
       {{0, 1, 3}, {1, 0, 0}}},
      {"wholly inside", {onAxis(0, 1, 5), onAxis(0, 2, 3)}, {{0, 1, 5}, {1, 0, 0}}},
      {"starting just below the start",
       {clipRange(0, 2.0004, {2, 0, 5}, 3, {3, 0, 5}),
        clipRange(0, 2, {2, 0, 9}, 2.5, {2.5, 0, 9})},
       {{0, 2, 3}, {1, 0, 0}}},
      {"a chain folds into the first",
       {onAxis(0, 0, 2), onAxis(0, 1.5, 3), onAxis(0, 2.8, 4), onAxis(0, 6, 7)},
       {{0, 0, 4}, {1, 0, 0}, {1, 0, 0}, {0, 6, 7}}},
      {"far apart", {onAxis(0, 1, 2), onAxis(0, 2.5, 3)}, {{0, 1, 2}, {0, 2.5, 3}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnfUnCutRng scn{};
    std::vector<std::int32_t> flags(c.in.size(), 7);
    ASSERT_EQ(NSkvnMrgScnBD(&scn, 0, static_cast<int>(c.in.size()), c.in.data(), flags.data()), 0);
    for (std::size_t i = 0; i < c.out.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(flags[i], c.out[i].flag);
      if (c.out[i].flag != 0) continue;
      EXPECT_DOUBLE_EQ(c.in[i].clpStS.par, c.out[i].a);
      EXPECT_DOUBLE_EQ(c.in[i].clpEdS.par, c.out[i].b);
    }
  }
  NSkvnfUnCutRng scn{};
  NSkvnfScnRng r = onAxis(0, 1, 2);
  std::int32_t f = 7;
  EXPECT_EQ(NSkvnMrgScnBD(nullptr, 0, 1, &r, &f), -1);
  EXPECT_EQ(NSkvnMrgScnBD(&scn, 0, 1, nullptr, &f), -1);
  EXPECT_EQ(f, 7);
}

// The merge orders a block's ranges as the module's stable sort does with
// the start comparator, byte for byte, in blocks kept on the stack and in
// larger ones: keys equal within the tolerance keep their order. Each range
// has its own source, so the pair loop merges none.
TEST_F(SweptRangesTest, MergeOrdersAsTheStableSort) {
  std::mt19937 g(11);
  std::uniform_int_distribution<int> step(0, 40), tie(0, 3);
  for (int n : {1, 2, 3, 7, 63, 64, 65, 130, 300}) {
    SCOPED_TRACE(n);
    std::vector<NSkvnfScnRng> a;
    for (int i = 0; i < n; ++i) {
      // Runs of equal keys, chains 0.4e-7 apart and plain distinct keys.
      const double k = tie(g) == 0 ? 2.0 : 1.0 + step(g) * (tie(g) == 1 ? 0.4e-7 : 0.25);
      NSkvnfScnRng r = onAxis(i, k, k + 1);
      r.clpStS.lin = i;
      r.boxA[0] = i * 0.5;  // bytes beyond the key differ from record to record
      a.push_back(r);
    }
    std::vector<NSkvnfScnRng> want = a;
    ASSERT_EQ(mch::StableSort(want.data(), n, 79742, NSkvnCmpClpPar), 0);
    NSkvnfUnCutRng scn{};
    std::vector<std::int32_t> flags(static_cast<std::size_t>(n) + 1, 7);
    ASSERT_EQ(NSkvnMrgScnBD(&scn, 0, n, a.data(), flags.data()), 0);
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(a[i].clpStS.lin, want[i].clpStS.lin);
      EXPECT_EQ(std::memcmp(&a[i], &want[i], sizeof(NSkvnfScnRng)), 0);
      EXPECT_EQ(flags[i], 0);
    }
    EXPECT_EQ(flags[n], 7);
  }
}

// The tolerance comparators treat chains of near keys as equal although the
// chain's ends differ: the sort stays inside the array and leaves no
// neighbours out of order by more than the tolerance.
TEST_F(SweptRangesTest, SortsWithToleranceComparators) {
  std::mt19937 g(5);
  std::uniform_int_distribution<int> blk(0, 3), step(0, 30);
  for (int round = 0; round < 50; ++round) {
    const int n = 1 + round * 7;
    std::vector<NSkvnfScnRng> a(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      a[i] = onAxis(0, 1.0 + step(g) * 0.4e-7, 9);  // chains of keys 0.4e-7 apart
      a[i].clpStS.scnBlk = blk(g);
      a[i].clpStS.lin = i;  // identity
    }
    std::int32_t cnt = n;
    NSkvnfScnRng* ary = static_cast<NSkvnfScnRng*>(
        BmAllocArea(79742, n * static_cast<std::int32_t>(sizeof(NSkvnfScnRng))));
    std::copy(a.begin(), a.end(), ary);
    ASSERT_EQ(NSkvnSRGAryOP(13, 0, 0, 0, &cnt, &ary, nullptr, nullptr), 0);
    std::vector<int> seen;
    for (int i = 0; i < n; ++i) {
      seen.push_back(ary[i].clpStS.lin);
      if (i == 0) continue;
      const NSkvnfCLPtInf& p = ary[i - 1].clpStS;
      const NSkvnfCLPtInf& q = ary[i].clpStS;
      ASSERT_LE(p.scnBlk, q.scnBlk);
      if (p.scnBlk == q.scnBlk) {
        ASSERT_GT(q.par, p.par - 1e-7);
      }
    }
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < n; ++i) ASSERT_EQ(seen[i], i);  // a permutation
    ASSERT_EQ(NSkvnSRGAryOP(1, 0, 0, 0, &cnt, &ary, nullptr, nullptr), 0);
  }
}

// Range arrays are told apart by their type field.
std::vector<int> ids(std::int32_t n, const NSkvnfScnRng* a) {
  std::vector<int> r;
  for (int i = 0; i < n; ++i) r.push_back(a[i].type);
  return r;
}
NSkvnfScnRng* make(const std::vector<int>& v) {
  if (v.empty()) return nullptr;
  auto* a = static_cast<NSkvnfScnRng*>(
      BmCAllocArea(79742, static_cast<std::int32_t>(v.size() * sizeof(NSkvnfScnRng))));
  for (std::size_t i = 0; i < v.size(); ++i) a[i].type = v[i];
  return a;
}

TEST_F(SweptRangesTest, ArrayOperations) {
  struct Case {
    const char* name;
    int op, pos1, pos2, dir;
    std::vector<int> main, second;
    bool secondSet;  // a second array is passed even when its count is 0
    int status;
    std::vector<int> mainOut, secondOut;
  } cases[] = {
      {"append", 3, 0, 0, 1, {1, 2}, {7, 8}, true, 0, {1, 2, 7, 8}, {7, 8}},
      {"put in front", 3, 0, 0, -1, {1, 2}, {7, 8}, true, 0, {7, 8, 1, 2}, {7, 8}},
      {"append nothing", 3, 0, 0, 1, {1, 2}, {}, false, -1, {1, 2}, {}},
      {"append to no array", 3, 0, 0, 1, {}, {7}, true, -1, {}, {7}},
      {"split", 4, 1, 0, 0, {1, 2, 3, 4}, {}, false, 0, {1, 2}, {3, 4}},
      {"split after the first", 4, 0, 0, 0, {1, 2, 3}, {}, false, 0, {1}, {2, 3}},
      {"split at the last index", 4, 3, 0, 0, {1, 2, 3, 4}, {}, false, 0, {1, 2, 3, 4}, {}},
      {"split past the end", 4, 4, 0, 0, {1, 2, 3, 4}, {}, false, -1, {1, 2, 3, 4}, {}},
      {"split below 0", 4, -1, 0, 0, {1, 2}, {}, false, -1, {1, 2}, {}},
      {"split with a second array", 4, 0, 0, 0, {1, 2}, {9}, true, -1, {1, 2}, {9}},
      {"insert before", 10, 1, 0, -1, {1, 2, 3}, {7, 8}, true, 0, {1, 7, 8, 2, 3}, {7, 8}},
      {"insert after, direction 0", 10, 1, 0, 0, {1, 2, 3}, {7}, true, 0, {1, 2, 7, 3}, {7}},
      {"insert after, direction 1", 10, 1, 0, 1, {1, 2, 3}, {7}, true, 0, {1, 2, 7, 3}, {7}},
      {"insert after the last", 10, 2, 0, 1, {1, 2, 3}, {7}, true, 0, {1, 2, 3, 7}, {7}},
      {"insert before the first", 10, 0, 0, -1, {1, 2, 3}, {7}, true, 0, {7, 1, 2, 3}, {7}},
      {"insert past the end", 10, 3, 0, 1, {1, 2, 3}, {7}, true, -1, {1, 2, 3}, {7}},
      {"delete", 11, 1, 0, 0, {1, 2, 3}, {}, false, 0, {1, 3}, {}},
      {"delete the first", 11, 0, 0, 0, {1, 2, 3}, {}, false, 0, {2, 3}, {}},
      {"delete the last", 11, 2, 0, 0, {1, 2, 3}, {}, false, 0, {1, 2}, {}},
      {"delete the only range", 11, 0, 0, 0, {4}, {}, false, 0, {}, {}},
      {"delete past the end", 11, 3, 0, 0, {1, 2, 3}, {}, false, -1, {1, 2, 3}, {}},
      {"swap", 12, 0, 2, 0, {1, 2, 3}, {}, false, 0, {3, 2, 1}, {}},
      {"swap in place", 12, 1, 1, 0, {1, 2, 3}, {}, false, 0, {1, 2, 3}, {}},
      {"swap past the end", 12, 0, 3, 0, {1, 2, 3}, {}, false, -1, {1, 2, 3}, {}},
      {"swap below 0", 12, -1, 0, 0, {1, 2, 3}, {}, false, -1, {1, 2, 3}, {}},
      {"reverse, even count", 14, 0, 0, 0, {1, 2, 3, 4}, {}, false, 0, {4, 3, 2, 1}, {}},
      {"reverse, odd count", 14, 0, 0, 0, {1, 2, 3, 4, 5}, {}, false, 0, {5, 4, 3, 2, 1}, {}},
      {"reverse one", 14, 0, 0, 0, {1}, {}, false, 0, {1}, {}},
      {"overwrite", 15, 1, 0, 0, {1, 2, 3, 4}, {7, 8}, true, 0, {1, 7, 8, 4}, {7, 8}},
      {"overwrite the tail", 15, 2, 0, 0, {1, 2, 3, 4}, {7, 8}, true, 0, {1, 2, 7, 8}, {7, 8}},
      {"overwrite past the end", 15, 3, 0, 0, {1, 2, 3, 4}, {7, 8}, true, -1, {1, 2, 3, 4}, {7, 8}},
      {"free", 1, 0, 0, 0, {1, 2}, {}, false, 0, {}, {}},
      {"free nothing", 1, 0, 0, 0, {}, {}, false, -1, {}, {}},
      {"code 5 does nothing", 5, 0, 0, 0, {1, 2}, {7}, true, 0, {1, 2}, {7}},
      {"code 9 does nothing", 9, 0, 0, 0, {1, 2}, {7}, true, 0, {1, 2}, {7}},
      {"code 16 does nothing", 16, 0, 0, 0, {1, 2}, {7}, true, 0, {1, 2}, {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t n = static_cast<std::int32_t>(c.main.size());
    NSkvnfScnRng* a = make(c.main);
    std::int32_t m = static_cast<std::int32_t>(c.second.size());
    NSkvnfScnRng* e = c.secondSet ? make(c.second) : nullptr;
    EXPECT_EQ(NSkvnSRGAryOP(c.op, c.pos1, c.pos2, c.dir, &n, &a, &m, &e), c.status);
    EXPECT_EQ(ids(n, a), c.mainOut);
    EXPECT_EQ(ids(m, e), c.secondOut);
    EXPECT_EQ(a == nullptr, c.mainOut.empty());
    EXPECT_EQ(e == nullptr, c.secondOut.empty());
    if (a != nullptr) BmFreeArea(a);
    if (e != nullptr) BmFreeArea(e);
  }
}

TEST_F(SweptRangesTest, AllocateEmptyAndSort) {
  std::int32_t n = 3;
  NSkvnfScnRng* a = nullptr;
  ASSERT_EQ(NSkvnSRGAryOP(0, 0, 0, 0, &n, &a, nullptr, nullptr), 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(NSkvnSRGAryOP(0, 0, 0, 0, &n, &a, nullptr, nullptr), -1);  // already there
  std::int32_t zero = 0;
  NSkvnfScnRng* none = nullptr;
  EXPECT_EQ(NSkvnSRGAryOP(0, 0, 0, 0, &zero, &none, nullptr, nullptr), -1);
  a[1].type = 9;
  a[1].clpStS.par = 4;
  ASSERT_EQ(NSkvnSRGAryOP(2, 0, 0, 0, &n, &a, nullptr, nullptr), 0);
  for (int i = 0; i < n; ++i) {
    const NSkvnfScnRng& r = a[i];
    EXPECT_EQ(r.type, 0);
    EXPECT_EQ(r.clip, 0);
    EXPECT_EQ(r.div, 0);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(r.boxA[k], 1e9);
      EXPECT_EQ(r.boxA[3 + k], -1e9);
    }
    for (const NSkvnfCLPtInf* e : {&r.rngStS, &r.rngEdS, &r.clpStS, &r.clpEdS}) {
      EXPECT_EQ(e->no, 0);
      EXPECT_EQ(e->type, 0);
      EXPECT_EQ(e->clip, 1);
      EXPECT_EQ(e->useFlg, 1);
      EXPECT_EQ(e->par, 1e9);
      for (double x : e->pntS) EXPECT_EQ(x, 1e9);
    }
  }
  // Sort: a lower block first whatever its parameter, then by parameter.
  const double key[3][2] = {{2, 0.5}, {1, 7.0}, {2, 0.25}};
  for (int i = 0; i < 3; ++i) {
    a[i].type = i;
    a[i].clpStS.scnBlk = static_cast<std::int32_t>(key[i][0]);
    a[i].clpStS.par = key[i][1];
  }
  ASSERT_EQ(NSkvnSRGAryOP(13, 0, 0, 0, &n, &a, nullptr, nullptr), 0);
  EXPECT_EQ(ids(n, a), (std::vector<int>{1, 2, 0}));
  ASSERT_EQ(NSkvnSRGAryOP(1, 0, 0, 0, &n, &a, nullptr, nullptr), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(a, nullptr);
}

// Memory that runs out at any request: the operation's own status, the
// arrays as they were, nothing leaked.
TEST_F(SweptRangesTest, ArrayOperationsWhenMemoryRunsOut) {
  struct Case {
    const char* name;
    int op, pos1, dir;
    std::vector<int> main, second;
    int status;
  };
  // Growth by many ranges needs new blocks of the pools.
  std::vector<int> many(40);
  for (int i = 0; i < 40; ++i) many[i] = 10 + i;
  const Case cases[] = {
      {"append", 3, 0, 1, {1, 2}, many, -7},
      {"split", 4, 0, 0, many, {}, -4},
      {"insert", 10, 0, 1, {1, 2}, many, -9},
      {"sort", 13, 0, 0, {1, 2, 3}, {}, -12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fired = 0;
    for (std::int64_t k = 1; k < 20; ++k) {
      std::int32_t n = static_cast<std::int32_t>(c.main.size());
      NSkvnfScnRng* a = make(c.main);
      std::int32_t m = static_cast<std::int32_t>(c.second.size());
      NSkvnfScnRng* e = make(c.second);
      BmFailNth(k);
      const int st = NSkvnSRGAryOP(c.op, c.pos1, 0, c.dir, &n, &a, &m, &e);
      const bool hit = BmFailFired();
      BmFailNth(0);
      if (hit) {
        ++fired;
        EXPECT_EQ(st, c.status);
        EXPECT_EQ(ids(n, a), c.main);
        EXPECT_EQ(ids(m, e), c.second);
      }
      if (a != nullptr) BmFreeArea(a);
      if (e != nullptr) BmFreeArea(e);
      if (!hit) break;
    }
    EXPECT_GT(fired, 0);
  }
}

}  // namespace

namespace {

// A block of more ranges than the sort keeps on the stack needs a work area.
TEST_F(SweptRangesTest, MergeWhenTheSortCannotHaveItsWorkArea) {
  std::vector<NSkvnfScnRng> in = {onAxis(0, 3, 6)};
  for (int i = 0; i < 100; ++i) in.push_back(onAxis(1 + i, 1 - i, 4));
  const int n = static_cast<int>(in.size());
  std::vector<std::int32_t> flags(in.size(), 7);
  NSkvnfUnCutRng scn{};
  BmFailNth(1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMrgScnBD(&scn, 0, n, in.data(), flags.data()), -2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n[NSkvnMrgScnBD ERROR] Memory Alloc\n");
  BmFailNth(0);
  EXPECT_EQ(in[0].clpStS.par, 3);  // unsorted, flags untouched
  EXPECT_EQ(flags[0], 7);
}

}  // namespace
