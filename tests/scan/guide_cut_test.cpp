// Guide lines cut by loop lines: the stretches kept against dense sampling
// of the original guide lines classified by a winding-number test, the
// crossing flags and numbering of the stretches, the cleaning of vanishing
// segments and the cases that leave nothing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/bm.h"
#include "scan/guide_internal.h"
#include "scan/nsscn.h"
#include "tests/scan/scan_loops.h"
#include "tests/scan/scan_model.h"
#include "tests/scan/mem_fixture.h"

namespace {

using scnloop::P2;
using scnloop::Poly;
using Lines = std::vector<std::vector<P2>>;

class GuideCut : public scnmem::MemTest {};

// A guide-line header of memory-manager areas, as the offset stage makes it.
NSscnfGidHed* MakeHeader(const Lines& lines, const std::vector<int>& flags = {}) {
  scnmdl::Guides g(lines, flags);
  auto* h = static_cast<NSscnfGidHed*>(BmCAllocArea(1, sizeof(NSscnfGidHed)));
  *h = g.h;
  auto copy = [](const void* src, std::size_t bytes) {
    void* p = BmAllocArea(1, static_cast<std::int32_t>(bytes == 0 ? 8 : bytes));
    std::memcpy(p, src, bytes);
    return p;
  };
  h->gidA = static_cast<NSscnfGidLin*>(copy(g.lin.data(), g.lin.size() * sizeof(NSscnfGidLin)));
  h->segA = static_cast<NSscnfGidSeg*>(copy(g.seg.data(), g.seg.size() * sizeof(NSscnfGidSeg)));
  h->pntA = static_cast<double(*)[2]>(copy(g.pts.data(), g.pts.size() * 2 * sizeof(double)));
  return h;
}

void FreeHeader(NSscnfGidHed* h) {
  BmFreeArea(h->gidA);
  BmFreeArea(h->segA);
  BmFreeArea(h->pntA);
  BmFreeArea(h);
}

// The region: inside an odd number of loops.
bool InRegion(const std::vector<Poly>& loops, const P2& p) {
  int n = 0;
  for (const Poly& l : loops) n += scnloop::Winding(l, p) != 0 ? 1 : 0;
  return n % 2 == 1;
}

double MinDistLoops(const std::vector<Poly>& loops, const P2& p) {
  double d = 1e300;
  for (const Poly& l : loops) d = std::fmin(d, scnloop::MinDist(l, p));
  return d;
}

// Distance from p to the segments of guide-line number gd in the header.
double DistToGuide(const NSscnfGidHed* h, int gd, const P2& p) {
  double d = 1e300;
  for (int g = 0; g < h->numGid; ++g) {
    for (int s = 0; s < h->gidA[g].numLin; ++s) {
      const NSscnfGidSeg& e = h->segA[h->gidA[g].linIdx + s];
      if (e.gidNo != gd) continue;
      const P2 a{h->pntA[e.sPntNo][0], h->pntA[e.sPntNo][1]};
      const P2 b{h->pntA[e.ePntNo][0], h->pntA[e.ePntNo][1]};
      d = std::fmin(d, std::sqrt(scnloop::SqDistSeg(p, a, b)));
    }
  }
  return d;
}

struct Stretch {
  int gd;
  int flag;
  std::vector<int> linNos;
};

struct CutCase {
  const char* name;
  Lines lines;
  std::vector<Stretch> want;
  std::vector<Poly> loops{};  // the outer square and its island when empty
};

// An outer square (counter-clockwise) with a square island (clockwise).
const Poly kOuter{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Poly kIsland{{4, 4}, {4, 6}, {6, 6}, {6, 4}};

// Two islands whose corners only touch the line y = 5.
const Poly kTouchA{{3, 5}, {2, 7}, {4, 7}};
const Poly kTouchB{{5, 5}, {4, 7}, {6, 7}};

TEST_F(GuideCut, StretchesInsideTheRegion) {
  const CutCase cases[] = {
      {"wholly inside", {{{1, 1}, {3, 2}, {2, 3}}}, {{0, 0, {0, 1}}}},
      {"enters and leaves", {{{-2, 2}, {5, 2.5}, {12, 3}}}, {{0, 1, {0, 1}}}},
      {"starts inside, leaves", {{{2, 2}, {8, 2}, {8, 12}}}, {{0, 3, {0, 1}}}},
      {"enters, ends inside", {{{-3, 8}, {2, 8}, {3, 7}}}, {{0, 2, {0, 1}}}},
      {"across the island", {{{1, 5}, {9, 5}}}, {{0, 3, {0}}, {0, 2, {1}}}},
      {"through a guide point on the loop", {{{-2, 1}, {0, 1}, {3, 1}}}, {{0, 2, {0}}}},
      {"two lines, the first outside",
       {{{-5, -5}, {-1, -5}}, {{3, 3}, {3, 12}}},
       {{0, 3, {0}}}},
      // Touches change no side: each stretch between them comes once.
      {"past two touching corners", {{{1, 5}, {12, 5}}}, {{0, 3, {0, 1, 2}}}, {kOuter, kTouchA, kTouchB}},
  };
  for (const CutCase& c : cases) {
    const std::vector<Poly> loops = c.loops.empty() ? std::vector<Poly>{kOuter, kIsland} : c.loops;
    const scnloop::LoopHeader lh(loops);
    NSscnfGidHed* h = MakeHeader(c.lines);
    const int pntBefore = static_cast<int>([&] {
      int n = 0;
      for (const auto& l : c.lines) n += static_cast<int>(l.size());
      return n;
    }());
    ASSERT_EQ(NSscnCutGidLp(&h, &lh.h), 0) << c.name;
    ASSERT_NE(h, nullptr) << c.name;
    ASSERT_EQ(h->numGid, static_cast<int>(c.want.size())) << c.name;
    int maxPnt = 0;
    for (int g = 0; g < h->numGid; ++g) {
      const NSscnfGidLin& l = h->gidA[g];
      EXPECT_EQ(l.crsPntFlg, c.want[static_cast<std::size_t>(g)].flag) << c.name << " stretch " << g;
      std::vector<int> lin;
      for (int s = 0; s < l.numLin; ++s) {
        const NSscnfGidSeg& e = h->segA[l.linIdx + s];
        EXPECT_EQ(e.gidNo, c.want[static_cast<std::size_t>(g)].gd) << c.name;
        lin.push_back(e.linNo);
        maxPnt = std::max(maxPnt, std::max(e.sPntNo, e.ePntNo) + 1);
        // Segments join up within a stretch.
        if (s > 0) {
          EXPECT_EQ(h->segA[l.linIdx + s - 1].ePntNo, e.sPntNo) << c.name;
        }
      }
      EXPECT_EQ(lin, c.want[static_cast<std::size_t>(g)].linNos) << c.name << " stretch " << g;
    }
    if (std::string(c.name) == "enters and leaves") {
      EXPECT_EQ(maxPnt, pntBefore + 2);
    }
    // Dense sampling: a sample of an original guide line inside the region
    // lies on a kept segment of its guide number, one outside on none.
    int gdNo = 0;
    for (const auto& line : c.lines) {
      bool any = false;
      for (std::size_t s = 0; s + 1 < line.size(); ++s) {
        for (int k = 1; k < 400; ++k) {
          const double t = k / 400.0;
          const P2 p{line[s][0] + t * (line[s + 1][0] - line[s][0]), line[s][1] + t * (line[s + 1][1] - line[s][1])};
          if (MinDistLoops(loops, p) < 1e-6) continue;
          const bool in = InRegion(loops, p);
          any = any || in;
          const bool on = h->numGid > 0 && DistToGuide(h, gdNo, p) < 1e-9;
          EXPECT_EQ(on, in) << c.name << " at " << p[0] << "," << p[1];
        }
      }
      if (any) ++gdNo;
    }
    FreeHeader(h);
  }
}

TEST_F(GuideCut, NothingInsideFreesTheHeader) {
  const scnloop::LoopHeader lh({kOuter});
  // The header is freed and the caller's reference cleared, so that the
  // caller, which frees the headers it still holds, cannot free it again
  // (the fixture checks that nothing is left and nothing freed twice).
  NSscnfGidHed* h = MakeHeader({{{-5, -5}, {-1, -5}}, {{20, 0}, {30, 10}}});
  EXPECT_EQ(NSscnCutGidLp(&h, &lh.h), 1);
  EXPECT_EQ(h, nullptr);
  // Nothing to do: the header stays.
  NSscnfGidHed* h2 = MakeHeader({{{1, 1}, {2, 2}}});
  EXPECT_EQ(NSscnCutGidLp(&h2, nullptr), 1);
  NSscnfGidHed* none = nullptr;
  EXPECT_EQ(NSscnCutGidLp(&none, &lh.h), 1);
  ASSERT_NE(h2, nullptr);
  EXPECT_EQ(h2->numGid, 1);
  FreeHeader(h2);
  // A header whose points all coincide is cleaned to nothing.
  NSscnfGidHed* h3 = MakeHeader({{{1, 1}, {1, 1}, {1, 1}}});
  EXPECT_EQ(NSscnCutGidLp(&h3, &lh.h), 1);
  EXPECT_EQ(h3, nullptr);
}

TEST_F(GuideCut, CleaningCollapsesVanishingSegments) {
  // Line 0: a vanishing middle segment and a vanishing last one, whose end
  // the last kept segment takes; line 1 vanishes wholly; line 2 stays.
  NSscnfGidHed* h = MakeHeader({{{0, 0}, {1, 0}, {1, 1e-9}, {2, 0}, {2, 1e-9}},
                                {{5, 5}, {5, 5}},
                                {{7, 7}, {8, 8}}});
  ASSERT_EQ(NSscnDelGidPt(h, 1e-6), 0);
  ASSERT_EQ(h->numGid, 2);
  const NSscnfGidLin& a = h->gidA[0];
  ASSERT_EQ(a.numLin, 2);
  const std::vector<std::array<double, 2>> want{{0, 0}, {1, 0}, {2, 1e-9}};
  for (int s = 0; s < 2; ++s) {
    const NSscnfGidSeg& e = h->segA[a.linIdx + s];
    EXPECT_EQ(e.gidNo, 0);
    EXPECT_EQ(e.linNo, s);
    EXPECT_EQ(h->pntA[e.sPntNo][0], want[static_cast<std::size_t>(s)][0]);
    EXPECT_EQ(h->pntA[e.ePntNo][0], want[static_cast<std::size_t>(s) + 1][0]);
    EXPECT_EQ(h->pntA[e.ePntNo][1], want[static_cast<std::size_t>(s) + 1][1]);
  }
  const NSscnfGidLin& b = h->gidA[1];
  ASSERT_EQ(b.numLin, 1);
  EXPECT_EQ(h->segA[b.linIdx].gidNo, 1);
  EXPECT_EQ(h->pntA[h->segA[b.linIdx].ePntNo][0], 8.0);
  EXPECT_EQ(b.boxA[1], 8.0);  // the box is kept
  FreeHeader(h);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSscnDelGidPt(nullptr, 1e-6), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "NSscnDelGidPt ERROR(-1): guidHedSP = NULL\n");
}

// Every pool request of the cleaning failed in turn: an error status with
// the header as it was, or the cleaned header; nothing else held.
TEST_F(GuideCut, CleaningLeavesNothingUnderEveryFailedRequest) {
  const Lines lines{{{0, 0}, {1, 0}, {1, 1e-9}, {2, 0}}, {{5, 5}, {5, 5}}, {{7, 7}, {8, 8}}};
  bool failed = false;
  testing::internal::CaptureStdout();
  for (std::int64_t k = 1; k < 100; ++k) {
    NSscnfGidHed* h = MakeHeader(lines);
    const korvan_test::BmHeld before = korvan_test::BmHeldNow();
    BmFailNth(k);
    const int rc = NSscnDelGidPt(h, 1e-6);
    const bool fired = BmFailFired();
    BmFailNth(0);
    if (rc == 0) {
      EXPECT_EQ(h->numGid, 2) << k;
    } else {
      EXPECT_EQ(rc, -6) << k;
      EXPECT_EQ(h->numGid, 3) << k;
      failed = true;
    }
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << k;
    FreeHeader(h);
    if (!fired) break;
  }
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(failed);
}

}  // namespace
