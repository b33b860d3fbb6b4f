// Partition of element paths: portion counts and point ranges for the
// sizes around the 5000-point limit, the copied and the own fields of every
// portion against a brute-force walk of its points, and failures that keep
// nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "base/bm.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"
#include "tests/support/bm_held.h"

namespace {

class Partition : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
  }
  void TearDown() override {
    held_.Check();
    BmTerm();
  }
  korvan_test::BmHeldCheck held_;
};

// An element of n points on a wavy line, figure id = index; its own fields
// set so that a copy shows.
struct Elt {
  std::vector<NSplbfPlyLPnt> pts;
  NSplbfEltPPts e{};
  NSplbfEltPPts next{};
  explicit Elt(int n) : pts(static_cast<std::size_t>(n)) {
    for (int i = 0; i < n; ++i) {
      pts[i].figId = i;
      pts[i].cpntA[0] = 0.01 * i;
      pts[i].cpntA[1] = std::sin(0.003 * i);
      pts[i].cpntA[2] = std::cos(0.002 * i) - 0.0001 * i;
    }
    e.iofAdr = {4, 1, 12300, n};
    e.numPnt = n;
    e.pntsSP = pts.data();
    e.setNo = 7;
    e.reladr = 3;
    e.movtyp = 3;
    e.pntdir = 2;
    e.hosval = 1.5;
    e.typnum = 99;
    e.nextSP = &next;
    for (int k = 0; k < 3; ++k) e.stPntA[k] = e.edPntA[k] = -5;
  }
};

struct SizeCase {
  const char* name;
  int n;
  std::vector<int> sizes;  // points per portion
};

TEST_F(Partition, PortionsOfTheSizesAroundTheLimit) {
  const SizeCase cases[] = {
      {"5000 points stay whole", 5000, {5000}},
      {"5001 points", 5001, {5000, 2}},
      {"9999 points", 9999, {5000, 5000}},
      {"10000 points", 10000, {5000, 5000, 2}},
      {"14997 points", 14997, {5000, 5000, 4999}},
      {"2 points", 2, {2}},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Elt elt(c.n);
    const NSplbfEltPPts before = elt.e;
    int num = -9;
    NSplbfEltPPts* prt = nullptr;
    ASSERT_EQ(NSscnPrtinPt(&elt.e, &num, &prt), 0);
    EXPECT_EQ(std::memcmp(&before, &elt.e, sizeof before), 0);  // the element is untouched
    ASSERT_EQ(num, static_cast<int>(c.sizes.size()));
    if (num == 1) {
      EXPECT_EQ(prt, nullptr);  // nothing made
      continue;
    }
    int first = 0;
    for (int k = 0; k < num; ++k) {
      SCOPED_TRACE(k);
      const NSplbfEltPPts& p = prt[k];
      ASSERT_EQ(p.numPnt, c.sizes[k]);
      // Portions join end to end: each begins with the last of the one before.
      for (int i = 0; i < p.numPnt; ++i) ASSERT_EQ(p.pntsSP[i].figId, first + i);
      first += p.numPnt - 1;
      // Copied fields.
      EXPECT_EQ(p.setNo, 7);
      EXPECT_EQ(p.reladr, 3);
      EXPECT_EQ(p.movtyp, 3);
      EXPECT_EQ(p.pntdir, 2);
      EXPECT_EQ(p.hosval, 1.5);
      EXPECT_EQ(p.typnum, 99);
      EXPECT_EQ(p.nextSP, &elt.next);
      // Own fields, against a walk of the portion's points.
      const NSplbfPlyLPnt* q = p.pntsSP;
      const int m = p.numPnt;
      EXPECT_EQ(p.iofAdr.logicadr, 0);
      EXPECT_EQ(p.iofAdr.numpnt, 0);
      for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(p.stPntA[d], q[0].cpntA[d]);
        EXPECT_EQ(p.edPntA[d], q[m - 1].cpntA[d]);
        double lo = q[0].cpntA[d], hi = lo;
        for (int i = 0; i < m; ++i) {
          lo = std::min(lo, q[i].cpntA[d]);
          hi = std::max(hi, q[i].cpntA[d]);
        }
        EXPECT_EQ(p.boxAA[d][0], lo);
        EXPECT_EQ(p.boxAA[d][1], hi);
      }
      const double* a = q[0].cpntA;
      const double* b = q[1].cpntA;
      const double len = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
      for (int d = 0; d < 3; ++d) EXPECT_NEAR(p.stVctA[d], (b[d] - a[d]) / len, 1e-12);
      a = q[m - 2].cpntA;
      b = q[m - 1].cpntA;
      const double len2 = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
      for (int d = 0; d < 3; ++d) EXPECT_NEAR(p.edVctA[d], (b[d] - a[d]) / len2, 1e-12);
    }
    EXPECT_EQ(first, c.n - 1);
    for (int k = 0; k < num; ++k) BmFreeArea(prt[k].pntsSP);
    BmFreeArea(prt);
  }
}

TEST_F(Partition, CoincidentEndPointsGiveZeroVectors) {
  Elt elt(5001);
  elt.pts[5000] = elt.pts[4999];
  int num = 0;
  NSplbfEltPPts* prt = nullptr;
  ASSERT_EQ(NSscnPrtinPt(&elt.e, &num, &prt), 0);
  ASSERT_EQ(num, 2);
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(prt[1].stVctA[d], 0.0);
    EXPECT_EQ(prt[1].edVctA[d], 0.0);
  }
  for (int k = 0; k < num; ++k) BmFreeArea(prt[k].pntsSP);
  BmFreeArea(prt);
}

TEST_F(Partition, FailuresKeepNothing) {
  int num = -9;
  NSplbfEltPPts* prt = nullptr;
  EXPECT_EQ(NSscnPrtinPt(nullptr, &num, &prt), -1);
  EXPECT_EQ(num, 1);
  Elt elt(10000);
  // Every allocation in turn fails: a negative status, one portion, no output.
  std::int64_t nth = 1;
  for (;; ++nth) {
    SCOPED_TRACE(nth);
    BmFailNth(nth);
    num = -9;
    prt = nullptr;
    const int rc = NSscnPrtinPt(&elt.e, &num, &prt);
    const bool fired = BmFailFired();
    BmFailNth(0);
    if (!fired) {
      ASSERT_EQ(rc, 0);
      for (int k = 0; k < num; ++k) BmFreeArea(prt[k].pntsSP);
      BmFreeArea(prt);
      break;
    }
    EXPECT_TRUE(rc == -2 || rc == -3 || rc == -4) << rc;
    EXPECT_EQ(num, 1);
    EXPECT_EQ(prt, nullptr);
    ASSERT_TRUE(held_.Check());
  }
  EXPECT_GE(nth, 4);  // the array and three portions
}

}  // namespace
