// Merge of the scan polylines of one plane into their upper envelope, walls
// attached with a small tool, vertical stretches split along the plane's
// vertical cut lines, and the gouge wrapper's direction and axis cases.
// References: the pointwise maximum of the inputs, sampled densely, and
// hand-built wall layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/region_internal.h"
#include "scan/scan_arrays_internal.h"
#include "tests/scan/section_fixture.h"
#include "tests/support/snap_capture.h"

namespace {

struct UZ {
  double u, z;
  std::int32_t id = 7;
};

class RegionMergeTest : public scnfx::SectionTest {
 protected:
  void SetUp() override {
    SectionTest::SetUp();
    saved_ = NSkvnxPrmSet.calCndSP;
    NSkvnxPrmSet.calCndSP = &cond_;
  }
  void TearDown() override {
    NSkvnxPrmSet.calCndSP = saved_;
    SectionTest::TearDown();
  }
  // A scan polyline of the plane y = 0 (u = x) in memory-manager storage.
  static NSscnfScnPlyL Ply(const std::vector<UZ>& pts) {
    NSscnfScnPlyL s{};
    s.NPNT = static_cast<std::int32_t>(pts.size());
    EXPECT_EQ(NSscnMemPLPnt(s.NPNT, &s.PNTP), 0);
    for (int i = 0; i < s.NPNT; ++i) {
      std::memset(&s.PNTP[i], 0, sizeof s.PNTP[i]);
      s.PNTP[i].figId = pts[i].id;
      s.PNTP[i].cpntA[0] = pts[i].u;
      s.PNTP[i].cpntA[2] = pts[i].z;
      s.PNTP[i].tpntA[0] = pts[i].u;
      s.PNTP[i].tpntA[2] = pts[i].z - 1.0;
    }
    scnBoxOf(&s);
    s.SPARA = pts.front().u;
    s.EPARA = pts.back().u;
    return s;
  }
  static std::vector<UZ> Pts(const NSscnfScnPlyL& s) {
    std::vector<UZ> v;
    for (int i = 0; i < s.NPNT; ++i) v.push_back({s.PNTP[i].cpntA[0], s.PNTP[i].cpntA[2], s.PNTP[i].figId});
    return v;
  }
  // Runs the merge on copies; frees everything.
  int Merge(std::vector<std::vector<UZ>> in, double radius, std::vector<std::vector<UZ>>* out) {
    std::vector<NSscnfScnPlyL> a;
    for (auto& p : in) a.push_back(Ply(p));
    int n = 0;
    NSscnfScnPlyL* o = nullptr;
    const int sts = NSscnMrgPlyVt(static_cast<int>(a.size()), a.data(), radius, &cond_, &n, &o);
    for (int i = 0; i < n; ++i) {
      out->push_back(Pts(o[i]));
      BmFreeArea(o[i].PNTP);
    }
    if (o != nullptr) BmFreeArea(o);
    for (auto& p : a) BmFreeArea(p.PNTP);
    return sts;
  }
  NSkvnfCalCnd* saved_ = nullptr;
};

// Height of a polyline at u (highest where it has several), or -inf.
double HeightAt(const std::vector<UZ>& p, double u) {
  double best = -INFINITY;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const double a = p[i].u, b = p[i + 1].u;
    if (u < std::min(a, b) - 1e-12 || u > std::max(a, b) + 1e-12) continue;
    if (std::fabs(b - a) < 1e-12) {
      best = std::max({best, p[i].z, p[i + 1].z});
      continue;
    }
    const double t = (u - a) / (b - a);
    best = std::max(best, p[i].z + t * (p[i + 1].z - p[i].z));
  }
  return best;
}

TEST_F(RegionMergeTest, OverlapsFollowTheUpperEnvelope) {
  const std::vector<std::vector<UZ>> in = {
      {{0, 1}, {2, 1}, {4, 3}, {6, 1}},
      {{1, 0}, {3, 4}, {5, 0}, {7, 2}},
  };
  std::vector<std::vector<UZ>> out;
  ASSERT_EQ(Merge(in, 1.0, &out), 0);
  ASSERT_EQ(out.size(), 1u);
  for (double u = 0.0; u <= 7.0; u += 0.01) {
    const double want = std::max(HeightAt(in[0], u), HeightAt(in[1], u));
    EXPECT_NEAR(HeightAt(out[0], u), want, 1e-9) << u;
  }
}

TEST_F(RegionMergeTest, HiddenAndSeparatePolylines) {
  struct Case {
    const char* name;
    std::vector<std::vector<UZ>> in;
    std::vector<double> firstU;  // first u of each output, in order
  };
  const Case cases[] = {
      {"wholly below inside the u range", {{{0, 5}, {10, 5}}, {{2, 1}, {4, 2}}}, {0}},
      {"apart along the line, given out of order", {{{5, 1}, {6, 1}}, {{0, 1}, {2, 1}}}, {0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<UZ>> out;
    ASSERT_EQ(Merge(c.in, 1.0, &out), 0);
    ASSERT_EQ(out.size(), c.firstU.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].front().u, c.firstU[i]);
  }
}

TEST_F(RegionMergeTest, DirectionMustBeFound) {
  // Ends neither x- nor y-aligned: refused unless the tool is small.
  std::vector<NSscnfScnPlyL> a = {Ply({{0, 0}, {1, 1}})};
  a[0].PNTP[1].cpntA[1] = 1.0;
  int n = 0;
  NSscnfScnPlyL* o = nullptr;
  EXPECT_EQ(NSscnMrgPlyVt(1, a.data(), 1.0, &cond_, &n, &o), -4);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(NSscnMrgPlyVt(1, a.data(), 0.001, &cond_, &n, &o), 0);
  for (int i = 0; i < n; ++i) BmFreeArea(o[i].PNTP);
  if (o != nullptr) BmFreeArea(o);
  BmFreeArea(a[0].PNTP);
}

// With a tool radius below TOLERANCE a wall at a polyline's end joins it,
// with a connecting point at the wall's nearer end height when it does not
// start at the polyline's height; of two walls at one place the lower stays.
TEST_F(RegionMergeTest, WallsAttachToPolylineEnds) {
  NSscnfCtPnSet set{{0, 0}, 1.0, {1, 1}};
  NSscnfCtPnSet* old = NSscnxCtPnSet;
  NSscnxCtPnSet = &set;
  struct Case {
    const char* name;
    std::vector<std::vector<UZ>> in;
    std::vector<UZ> want;
  };
  const Case cases[] = {
      {"wall down from the end",
       {{{0, 5}, {4, 5}}, {{4, 5, 9}, {4, 0, 9}}},
       {{0, 5}, {4, 5}, {4, 5}, {4, 0}}},
      {"wall starting below the end: connecting point",
       {{{0, 5}, {4, 5}}, {{4, 3, 9}, {4, 0, 9}}},
       {{0, 5}, {4, 5}, {4, 3}, {4, 3}, {4, 0}}},
      // The attached wall runs along both cut lines, so its stretch is split
      // where the shorter one ends.
      {"two walls at one place: the lower one stays",
       {{{0, 5}, {4, 5}}, {{4, 5, 9}, {4, 2, 9}}, {{4, 5, 8}, {4, 0, 8}}},
       {{0, 5}, {4, 5}, {4, 2}, {4, 0, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<UZ>> out;
    ASSERT_EQ(Merge(c.in, 0.001, &out), 0);
    ASSERT_EQ(out.size(), 1u);
    // Coincident points may be paired up by the clean-up; compare the
    // distinct positions in order.
    std::vector<UZ> got;
    for (const UZ& p : out[0])
      if (got.empty() || std::hypot(got.back().u - p.u, got.back().z - p.z) > 1e-9) got.push_back(p);
    std::vector<UZ> want;
    for (const UZ& p : c.want)
      if (want.empty() || std::hypot(want.back().u - p.u, want.back().z - p.z) > 1e-9) want.push_back(p);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].u, want[i].u, 1e-12) << i;
      EXPECT_NEAR(got[i].z, want[i].z, 1e-12) << i;
    }
    EXPECT_EQ(out[0].back().id, c.want.back().id == 7 ? 9 : c.want.back().id);
  }
  NSscnxCtPnSet = old;
}

TEST_F(RegionMergeTest, JoinScanPolylinesEndToEnd) {
  for (double gap : {0.2, 2.0}) {
    SCOPED_TRACE(gap);
    NSscnfScnPlyL a[2] = {Ply({{0, 1, 3}, {1, 1, 3}}), Ply({{1 + gap, 2, 4}, {3, 2, 4}})};
    int n = 0;
    NSscnfScnPlyL* o = nullptr;
    ASSERT_EQ(NSscnConScPly(0, 2, a, 0.5, &n, &o), 0);
    if (gap < 0.5) {
      ASSERT_EQ(n, 1);
      const std::vector<UZ> p = Pts(o[0]);
      ASSERT_EQ(p.size(), 6u);
      EXPECT_EQ(p[2].id, 0);
      EXPECT_EQ(p[3].id, 0);
      EXPECT_EQ(p[2].u, 1.0);
      EXPECT_EQ(p[3].u, 1 + gap);
      EXPECT_EQ(o[0].SPARA, 0.0);
      EXPECT_EQ(o[0].EPARA, 3.0);
      EXPECT_EQ(o[0].BOX[5], 2.0);
    } else {
      EXPECT_EQ(n, 2);
    }
    for (int i = 0; i < n; ++i) BmFreeArea(o[i].PNTP);
    BmFreeArea(o);
    for (auto& p : a) BmFreeArea(p.PNTP);
  }
}

// Vertical stretches split by the vertical cut lines of the plane.
TEST_F(RegionMergeTest, VerticalStretchIds) {
  struct Line {
    double z0, z1;
    std::int32_t id;
  };
  struct Part {
    double z;
    std::int32_t id;
  };
  struct Case {
    const char* name;
    std::vector<Line> lines;
    std::vector<Part> want;  // the stretch's output points, top down
  };
  // The stretch runs down from (2, 10) (id 5) to (2, 0) (id 6).
  const Case cases[] = {
      {"no line nearby: one part with the start's id", {{0, 10, 99}}, {{10, 5}, {0, 5}}},
      {"one line over the whole stretch", {{10, 0, 41}}, {{10, 41}, {0, 41}}},
      {"two lines with a gap", {{10, 7, 41}, {4, 0, 42}}, {{10, 41}, {7, 41}, {7, 5}, {4, 5}, {4, 42}, {0, 42}}},
  };
  cond_.dist = 0.01;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NSscnfVtCtLin> L;
    for (const Line& l : c.lines) {
      const double a = l.id == 99 ? 7.0 : 2.0;  // id 99 stands elsewhere
      L.push_back(NSscnfVtCtLin{{a, l.z0}, {a, l.z1}, l.id});
    }
    NSscnfVtCtL vt{static_cast<std::int32_t>(L.size()), L.data()};
    NSscnfScnPlyL s = Ply({{0, 10, 4}, {2, 10, 5}, {2, 0, 6}, {4, 0, 8}});
    int n = 0;
    NSplbfPlyLPnt* o = nullptr;
    ASSERT_EQ(NSscnTraEntId(0, &vt, s.NPNT, s.PNTP, 0.005, -1, &n, &o), 0);
    ASSERT_EQ(n, static_cast<int>(c.want.size()) + 2);
    EXPECT_EQ(o[0].figId, 4);
    EXPECT_EQ(o[n - 1].figId, 8);
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ(o[i + 1].cpntA[0], 2.0) << i;
      EXPECT_EQ(o[i + 1].cpntA[2], c.want[i].z) << i;
      EXPECT_EQ(o[i + 1].figId, c.want[i].id) << i;
    }
    // Lines given to a stretch are used up.
    for (const NSscnfVtCtLin& l : L) {
      if (l.id != 99) {
        EXPECT_EQ(l.id, 0);
      }
    }
    BmFreeArea(o);
    BmFreeArea(s.PNTP);
  }
}

TEST_F(RegionMergeTest, StretchlessPolylineIsCopied) {
  NSscnfScnPlyL s = Ply({{0, 1, 1}, {1, 2, 2}, {2, 1, 3}});
  NSscnfVtCtL vt{0, nullptr};
  int n = 0;
  NSplbfPlyLPnt* o = nullptr;
  ASSERT_EQ(NSscnTraEntId(0, &vt, s.NPNT, s.PNTP, 0.005, -1, &n, &o), 0);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(std::memcmp(o, s.PNTP, 3 * sizeof(NSplbfPlyLPnt)), 0);
  BmFreeArea(o);
  BmFreeArea(s.PNTP);
}

TEST_F(RegionMergeTest, GougeWrapperCases) {
  NSscnfCtPln alongZ{311, {0, 0, 0}, {0, 0, 1}};
  NSscnfCtPln planeY{311, {0, 0, 0}, {0, -1, 0}};
  NSscnfCtPln skew{311, {0, 0, 0}, {0.6, 0.8, 0}};
  NSscnfScnPlyL s = Ply({{0, 1}, {1, 1.5}, {2, 1}});
  NSscnfScnPlyL wall = Ply({{3, 0}, {3, 1}});
  NSscnfScnPlyL* o = nullptr;
  EXPECT_EQ(NSscnMrgPlyIt(nullptr, &planeY, 0.5, &cond_, &o), -3);
  EXPECT_EQ(NSscnMrgPlyIt(&s, &alongZ, 0.5, &cond_, &o), 0);
  EXPECT_EQ(o, nullptr);
  EXPECT_EQ(NSscnMrgPlyIt(&s, &skew, 0.5, &cond_, &o), -4);
  // A wall coincides in x and in y in as many pairs: nothing replaced.
  EXPECT_EQ(NSscnMrgPlyIt(&wall, &planeY, 0.5, &cond_, &o), 1);
  // A plain arch in the plane y = 0 comes back with raw SPARA and EPARA.
  ASSERT_EQ(NSscnMrgPlyIt(&s, &planeY, 0.5, &cond_, &o), 0);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->SPARA, o->PNTP[0].cpntA[0]);
  EXPECT_EQ(o->EPARA, o->PNTP[o->NPNT - 1].cpntA[0]);
  for (double u = 0.0; u <= 2.0; u += 0.05) EXPECT_NEAR(HeightAt(Pts(*o), u), HeightAt(Pts(s), u), 1e-9) << u;
  BmFreeArea(o->PNTP);
  BmFreeArea(o);
  BmFreeArea(s.PNTP);
  BmFreeArea(wall.PNTP);
}

// The plane's cut-line topology entry serves every scan polyline of the
// plane: two separate polylines each get the end entity of their own
// surface piece for a stretch marked vertical, and the entry is given up
// only afterwards.
TEST_F(RegionMergeTest, TopologyEntryServesEveryPolyline) {
  NSscnfCtPnSet set{{0, 0}, 1.0, {1, 1}};
  NSscnfCtPnSet* old = NSscnxCtPnSet;
  NSscnxCtPnSet = &set;
  auto* top = static_cast<NSscnfCutTop*>(BmCAllocAry(1, 1, sizeof(NSscnfCutTop)));
  top->val = 0.0;
  top->numSfInf = top->maxSfInf = 1;
  top->sfInfA = static_cast<NSscnfCutTopSf*>(BmCAllocAry(1, 1, sizeof(NSscnfCutTopSf)));
  top->sfInfA[0].srfId = 77;
  top->sfInfA[0].numLin = 1;
  top->sfInfA[0].linA = static_cast<NSscnfCutTopLn*>(BmCAllocAry(1, 1, sizeof(NSscnfCutTopLn)));
  top->sfInfA[0].linA[0] = NSscnfCutTopLn{{555, 556}, {1.0, 1.0}, {6.0, 1.0}};
  NSscnxCutTopA = top;
  NSscnxNumCutTop = 1;
  // Each polyline has a short stretch of two points of surface 77 marked
  // vertical, at u = 1 and at u = 6.
  std::vector<NSscnfScnPlyL> a = {Ply({{0, 1, 5}, {1, 1, 77}, {1, 0.995, 77}, {2, 0.995, 6}}),
                                  Ply({{5, 1, 5}, {6, 1, 77}, {6, 0.995, 77}, {7, 0.995, 6}})};
  for (auto& p : a) p.PNTP[1].d1flg = p.PNTP[2].d1flg = 2;
  int n = 0;
  NSscnfScnPlyL* o = nullptr;
  ASSERT_EQ(NSscnMrgPlyVt(2, a.data(), 0.001, &cond_, &n, &o), 0);
  ASSERT_EQ(n, 2);
  const std::int32_t want[2] = {555, 556};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(o[i].NPNT, 4);
    EXPECT_EQ(o[i].PNTP[1].figId, want[i]);
    EXPECT_EQ(o[i].PNTP[2].figId, want[i]);
    EXPECT_EQ(o[i].PNTP[1].pnttyp, 2);
    BmFreeArea(o[i].PNTP);
  }
  BmFreeArea(o);
  EXPECT_EQ(top->numSfInf, 0);
  EXPECT_EQ(top->sfInfA, nullptr);
  for (auto& p : a) BmFreeArea(p.PNTP);
  BmFreeArea(top);
  NSscnxCutTopA = nullptr;
  NSscnxNumCutTop = 0;
  NSscnxCtPnSet = old;
}

// Memory failing at every request in turn while walls are attached: the
// merge never reports success with a wall lost, and keeps nothing it made
// when it fails (the fixture checks the memory manager at the end).
TEST_F(RegionMergeTest, MemoryFailuresDuringWallAttachment) {
  NSscnfCtPnSet set{{0, 0}, 1.0, {1, 1}};
  NSscnfCtPnSet* old = NSscnxCtPnSet;
  NSscnxCtPnSet = &set;
  bool wallLostSeen = false;
  testing::internal::CaptureStdout();
  for (std::int64_t k = 1; k < 400; ++k) {
    std::vector<NSscnfScnPlyL> a = {Ply({{0, 5}, {4, 5}}), Ply({{4, 5, 9}, {4, 0, 9}})};
    int n = 0;
    NSscnfScnPlyL* o = nullptr;
    BmFailNth(k);
    const int sts = NSscnMrgPlyVt(2, a.data(), 0.001, &cond_, &n, &o);
    const bool fired = BmFailFired();
    BmFailNth(0);
    if (sts == 0) {
      // Success always carries the wall.
      ASSERT_EQ(n, 1);
      EXPECT_EQ(o[0].BOX[4], 0.0) << k;
    }
    wallLostSeen = wallLostSeen || sts == -19;
    for (int i = 0; i < n; ++i)
      if (o[i].PNTP != nullptr) BmFreeArea(o[i].PNTP);
    if (o != nullptr) BmFreeArea(o);
    for (auto& p : a) BmFreeArea(p.PNTP);
    if (!fired) break;
  }
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(wallLostSeen);
  NSscnxCtPnSet = old;
}

// Traced, with the plane inside the position window, the gouge wrapper
// dumps its output polyline: its header (positions, box as minima then
// maxima) and every point in full; untraced nothing.
class GougeDumpTest : public korvan_test::SnapCapture<RegionMergeTest> {};

TEST_F(GougeDumpTest, OutputPolylineDumpedWhenTraced) {
  NScmnfDbgPthSet win{};
  win.posA[0] = -10000.0;
  win.posA[1] = 10000.0;
  NScmnxDbgPth = &win;
  NSscnfCtPln planeY{311, {0, 0, 0}, {0, -1, 0}};
  NSscnfScnPlyL s = Ply({{0, 1}, {1, 1.5}, {2, 1}});
  for (const bool traced : {false, true}) {
    SCOPED_TRACE(traced);
    Start(traced ? "MODE TRACE\nENTRY NSscnMrgPlyIt" : "MODE TRACE\nENTRY NSscnNothing");
    NSscnfScnPlyL* o = nullptr;
    ASSERT_EQ(NSscnMrgPlyIt(&s, &planeY, 0.5, &cond_, &o), 0);
    const std::string out = Stop();
    ASSERT_NE(o, nullptr);
    char head[96], npnt[32];
    std::snprintf(head, sizeof head, "PLIN [0]  SPARA: %16.4f  EPARA: %16.4f", 0.0, 2.0);
    std::snprintf(npnt, sizeof npnt, "[Point numbers: %d]", o->NPNT);
    for (const char* l : {"[PolyLine numbers: 1]", static_cast<const char*>(head),
                          static_cast<const char*>(npnt), "PNT [0]  ENTID: "})
      EXPECT_EQ(Has(out, l), traced) << l;
    BmFreeArea(o->PNTP);
    BmFreeArea(o);
  }
  NScmnxDbgPth = nullptr;
  BmFreeArea(s.PNTP);
}

}  // namespace
