// Fixture of the polyline store tests: the memory manager and the file layer
// started, the store's variables cleared, the store ended after each test;
// sample points described field by field (tests/support/spill_writer.h) and
// turned into store points by their names, so that what the store keeps and
// writes is compared with an independent encoding.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/bf.h"
#include "base/bm.h"
#include "store/nsplb.h"
#include "store/plb_internal.h"
#include "tests/support/bf_cleanup.h"
#include "tests/support/bm_held.h"
#include "tests/support/spill_writer.h"
#include "tests/support/test_dirs.h"

namespace plb_test {

using korvan_test::SpillPoint;

// Point i of the polyline of a seed: every field a value of its own.
inline SpillPoint Sample(int seed, int i) {
  SpillPoint p;
  p.figId = seed * 100000 + i + 1;
  for (int k = 0; k < 22; ++k) p.flagA[k] = static_cast<std::uint8_t>(seed * 7 + i * 3 + k);
  p.auxflg = static_cast<std::uint8_t>(seed + i);
  for (int k = 0; k < 2; ++k) p.xyA[k] = seed + i * 0.25 + k * 1e-3;
  for (int k = 0; k < 3; ++k) p.cpntA[k] = -seed * 10.0 + i * 0.5 + k / 3.0;
  for (int k = 0; k < 3; ++k) p.tpntA[k] = seed * 1e6 - i * 0.125 - k / 7.0;
  return p;
}

inline std::vector<SpillPoint> Samples(int n, int seed) {
  std::vector<SpillPoint> v;
  for (int i = 0; i < n; ++i) v.push_back(Sample(seed, i));
  return v;
}

// The store point of a sample, field by field.
inline NSplbfPlyLPnt ToPoint(const SpillPoint& s) {
  NSplbfPlyLPnt p;
  std::memset(&p, 0, sizeof p);
  const std::uint8_t* f = s.flagA;
  p.figId = s.figId;
  p.shapetyp = f[0];
  p.ccvflg = f[1];
  p.negflg = f[2];
  p.fltflg = f[3];
  p.invflg = f[4];
  p.figtyp = f[5];
  p.arcdir = f[6];
  p.movtyp = f[7];
  p.zchgflg = f[8];
  p.zchglflg = f[9];
  p.cutflg = f[10];
  for (int k = 0; k < 7; ++k) p.extflgA[k] = f[11 + k];
  p.d1flg = f[18];
  p.d2flg = f[19];
  p.tgtflg = f[20];
  p.pnttyp = f[21];
  p.auxflg = s.auxflg;
  for (int k = 0; k < 2; ++k) p.xyA[k] = s.xyA[k];
  for (int k = 0; k < 3; ++k) p.cpntA[k] = s.cpntA[k];
  for (int k = 0; k < 3; ++k) p.tpntA[k] = s.tpntA[k];
  return p;
}

// A memory-manager array of the seed's n points, as a caller hands it over.
inline NSplbfPlyLPnt* NewPoints(int n, int seed) {
  auto* a = static_cast<NSplbfPlyLPnt*>(BmAllocAry(1, n, sizeof(NSplbfPlyLPnt)));
  for (int i = 0; i < n; ++i) a[i] = ToPoint(Sample(seed, i));
  return a;
}

// True when the array holds the seed's n points bit for bit.
inline bool SameBytes(const NSplbfPlyLPnt* a, int n, int seed) {
  if (a == nullptr) return false;
  std::string want;
  for (const SpillPoint& p : Samples(n, seed)) want += korvan_test::SpillPointBytes(p);
  return std::memcmp(a, want.data(), want.size()) == 0;
}

class StoreTest : public ::testing::Test {
 protected:
  static constexpr const char* kVars[] = {"NSPLBTMPFILE", "NSPLBFIGFILE", "CAMWORK", "NSPLBPAGESIZ",
                                          "NSPLBFILESIZ"};
  void SetUp() override {
    for (const char* v : kVars) unsetenv(v);
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    ASSERT_EQ(Bfini(), 0);
  }
  void TearDown() override {
    if (NSplbxIofPolLineS.initflg == 1) {
      EXPECT_EQ(NSplbIofTrm(), 0);
    }
    korvan_test::CloseBfHandles();
    Bftrm();
    held_.Check();
    BmTerm();
    for (const char* v : kVars) unsetenv(v);
  }

  // Starts the store with page and file sizes in megabytes (0: unset) and
  // opens types 1 to 10 as the main program does.
  void Start(int pageMb = 0, int fileMb = 0) {
    if (pageMb > 0) setenv("NSPLBPAGESIZ", std::to_string(pageMb).c_str(), 1);
    if (fileMb > 0) setenv("NSPLBFILESIZ", std::to_string(fileMb).c_str(), 1);
    ASSERT_EQ(NSplbIofInt(), 0);
    int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    ASSERT_EQ(NSplbIofPlIoI(10, groups), 0);
  }

  // Files the seed's n points as plytype 1: the status; the address in *adr.
  static int Put(int typno, int grpno, int n, int seed, NSplbfIofAdr* adr) {
    NSplbfIofPly r{};
    r.numPnt = n;
    r.pntsSP = NewPoints(n, seed);
    int rc = NSplbIofPlPtA(typno, grpno, 1, &r);
    if (r.pntsSP != nullptr) BmFreeArea(r.pntsSP);
    *adr = r.iofAdr;
    return rc;
  }

  // The logical address of a put that must succeed.
  static std::int32_t PutOk(int typno, int grpno, int n, int seed) {
    NSplbfIofAdr adr{};
    EXPECT_EQ(Put(typno, grpno, n, seed, &adr), 0) << n << " points of seed " << seed;
    return adr.logicadr;
  }

  // Gets the polyline at the address back and checks it bit for bit.
  static bool GetSame(const NSplbfIofAdr& adr, int seed) {
    NSplbfIofPly r{};
    r.iofAdr = adr;
    if (NSplbIofPlGtA(&r) != 0) return false;
    bool same = r.numPnt == adr.numpnt && SameBytes(r.pntsSP, adr.numpnt, seed);
    BmFreeArea(r.pntsSP);
    return same;
  }

  korvan_test::BmHeldCheck held_;
};

}  // namespace plb_test
