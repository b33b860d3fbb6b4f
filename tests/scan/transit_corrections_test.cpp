// Corrections of transit points on the strip model with a tilted plane
// parked as the patches of face 8 (heights a x + R sqrt(1 + a^2) for a
// ball): gap points between far-apart points of one cell, the side points
// of guide ends and the rules that decide which ends get one, and a guide
// end lowered onto a wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "scan/guide_internal.h"
#include "scan/nsscn.h"
#include "tests/scan/face_fixture.h"
#include "tests/scan/scan_model.h"
#include "tests/support/bm_held.h"

namespace {

using scnface::kR;
using XY = std::array<double, 2>;

constexpr double kA = 0.25;  // slope of the face in x

class Corrections : public scnface::FaceTest {
 protected:
  void SetUp() override {
    scnface::FaceTest::SetUp();
    ParkPlane(8, -2.0, 12.0, 0.0, kA, -2.0, 12.0);
  }
  void Release() override {
    if (hed_.trsPntSP != nullptr) BmFreeArea(hed_.trsPntSP);
    scnface::FaceTest::Release();
  }
  static double Height(double x) { return kA * x + kR * std::sqrt(1 + kA * kA); }
  NSscnfTrsPntHed hed_{};
};

NSscnfTrsPnt Pt(int gd, int ln, double para, int typ, double x, double y, double z, double pitch) {
  NSscnfTrsPnt t{};
  t.GdNo = gd;
  t.LnNo = ln;
  t.para = para;
  t.Typ = static_cast<std::uint8_t>(typ);
  t.flg = 2;
  t.pntA[0] = x;
  t.pntA[1] = y;
  t.pntA[2] = z;
  t.stX = static_cast<int>(x / pitch);
  t.edX = t.stX + 1;
  t.stY = static_cast<int>(y / pitch);
  t.edY = t.stY + 1;
  return t;
}

TEST_F(Corrections, GapPointsBetweenTwoPointsOfACell) {
  // Pitch 2: cells of 2 x 2 from the origin.
  scnmdl::ScanModel m(0.0, 0.0, 2.0, 6, 6, [](double, double) { return 0.0; },
                      [](int, int) { return std::vector<scnmdl::Stretch>{}; });
  NSscnfTrsPnt a = Pt(3, 1, 0.2, 3, 0.4, 1.0, 0.0, 2.0);
  NSscnfTrsPnt b = Pt(3, 1, 0.6, 3, 1.6, 1.0, 6.8, 2.0);  // 3.45 pitches apart
  a.ID = Id(8);
  int n = -1;
  NSscnfTrsPnt* add = nullptr;
  ASSERT_EQ(NSscnGetCorPt(m.pair, &a, &b, &n, &add), 0);
  ASSERT_EQ(n, 3);
  for (int k = 0; k < 3; ++k) {
    const NSscnfTrsPnt& t = add[k];
    const double f = (k + 1) / 4.0;
    EXPECT_EQ(t.Typ, 5);
    EXPECT_EQ(t.flg, 2);
    EXPECT_EQ(t.GdNo, 3);
    EXPECT_EQ(t.LnNo, 1);
    EXPECT_DOUBLE_EQ(t.para, f * 0.6 + (1 - f) * 0.2);
    EXPECT_DOUBLE_EQ(t.pntA[0], 0.4 + f * 1.2);
    EXPECT_NEAR(t.pntA[2], Height(t.pntA[0]), 1e-9);
    EXPECT_EQ(t.ID, Id(8));
    EXPECT_EQ(std::vector<int>({t.stX, t.edX, t.stY, t.edY}), std::vector<int>({0, 1, 0, 1}));
    EXPECT_EQ(t.shapetyp, 99);
    EXPECT_EQ(t.plyNo, -1);
  }
  BmFreeArea(add);
  // Different segments: the points sit just before the later one's start.
  NSscnfTrsPnt c = b;
  c.LnNo = 2;
  ASSERT_EQ(NSscnGetCorPt(m.pair, &a, &c, &n, &add), 0);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(add[0].LnNo, 2);
  EXPECT_DOUBLE_EQ(add[0].para, -3e-14);
  EXPECT_DOUBLE_EQ(add[2].para, -1e-14);
  BmFreeArea(add);
  // Nothing to do: another guide line, another cell; nothing to add: close.
  NSscnfTrsPnt other = b;
  other.GdNo = 4;
  EXPECT_EQ(NSscnGetCorPt(m.pair, &a, &other, &n, &add), 1);
  NSscnfTrsPnt apart = Pt(3, 1, 0.6, 3, 2.6, 1.0, 6.8, 2.0);
  EXPECT_EQ(NSscnGetCorPt(m.pair, &a, &apart, &n, &add), 1);
  NSscnfTrsPnt close = Pt(3, 1, 0.6, 3, 1.6, 1.0, 0.5, 2.0);
  EXPECT_EQ(NSscnGetCorPt(m.pair, &a, &close, &n, &add), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(add, nullptr);
  // Without a figure id nothing is raised: the points keep flag 0.
  a.ID = 0;
  ASSERT_EQ(NSscnGetCorPt(m.pair, &a, &b, &n, &add), 0);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(add[1].flg, 0);
  EXPECT_EQ(add[1].pntA[2], -1.0e9);
  BmFreeArea(add);
}

TEST_F(Corrections, GapsFilledAlongTheSortedPoints) {
  scnmdl::ScanModel m(0.0, 0.0, 2.0, 6, 6, [](double, double) { return 0.0; },
                      [](int, int) { return std::vector<scnmdl::Stretch>{}; });
  std::vector<NSscnfTrsPnt> v = {
      Pt(0, 0, 0.1, 3, 0.4, 1.0, 0.0, 2.0), Pt(0, 0, 0.5, 3, 1.6, 1.0, 6.8, 2.0),  // a gap: 3 points
      Pt(0, 0, 0.7, 3, 1.8, 1.2, 6.8, 2.0),                                       // close: none
      Pt(0, 1, 0.1, 1, 2.2, 1.0, 0.0, 2.0),                                       // a guide end ends the chain
      Pt(0, 1, 0.2, 5, 3.8, 1.0, 9.0, 2.0),                                       // no previous point
      Pt(1, 0, 0.2, 3, 3.8, 3.0, 9.0, 2.0),                                       // close
      Pt(2, 0, 0.1, 5, 0.2, 5.0, 0.0, 2.0), Pt(2, 0, 0.2, 1, 1.8, 5.2, 8.0, 2.0),  // (5, 1): left alone
  };
  for (NSscnfTrsPnt& t : v) t.ID = Id(8);
  hed_.trsPntSP = static_cast<NSscnfTrsPnt*>(BmAllocArea(1, static_cast<std::int32_t>(v.size() * sizeof(NSscnfTrsPnt))));
  std::vector<NSscnfTrsPnt> shuffled(v.rbegin(), v.rend());
  std::memcpy(hed_.trsPntSP, shuffled.data(), v.size() * sizeof(NSscnfTrsPnt));
  hed_.trsArea = hed_.trsPos = static_cast<std::int32_t>(v.size());
  ASSERT_EQ(NSscnCorTrsPt(m.pair, &hed_), 0);
  ASSERT_EQ(hed_.trsPos, 11);
  const std::vector<int> typ{3, 5, 5, 5, 3, 3, 1, 5, 3, 5, 1};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(hed_.trsPntSP[i].Typ, typ[static_cast<std::size_t>(i)]) << i;
  EXPECT_NEAR(hed_.trsPntSP[2].pntA[2], Height(1.0), 1e-9);
}

struct SideCase {
  const char* name;
  std::vector<int> gidNos;     // guide-line number of each guide line's segments
  std::vector<int> crsFlg;
  std::vector<std::vector<XY>> lines;
  double pitch;
  int sides;                   // side points appended
};

TEST_F(Corrections, SidePointsOfGuideEnds) {
  const std::vector<std::vector<XY>> shared{{{1.1, 1.2}, {3.3, 2.1}}, {{3.4, 2.2}, {5.2, 4.4}}};
  const SideCase cases[] = {
      {"shared ends of one guide line", {0, 0}, {3, 2}, shared, 1.0, 2},
      {"shared ends of two guide lines", {0, 1}, {3, 2}, shared, 1.0, 4},
      {"free ends far apart", {0, 0}, {0, 0}, shared, 1.0, 4},
      // With a pitch of 3 (2 p^2 = 18 > 10) only a change of number counts.
      {"wide pitch, one number", {0, 0}, {0, 0}, shared, 3.0, 0},
      {"wide pitch, two numbers", {0, 1}, {0, 0}, shared, 3.0, 2},
  };
  for (const SideCase& c : cases) {
    auto everywhere = [](int, int) { return std::vector<scnmdl::Stretch>{{-1.0, 11.0}}; };
    scnmdl::ScanModel m(0.0, 0.0, c.pitch, 12, 12, [](double, double) { return 0.0; }, everywhere,
                        0.25 * c.pitch, [&](int, int, int, int) { return Id(8); });
    scnmdl::Guides g(c.lines, c.crsFlg);
    for (std::size_t i = 0; i < g.seg.size(); ++i) g.seg[i].gidNo = c.gidNos[static_cast<std::size_t>(g.seg[i].gidNo)];
    ASSERT_EQ(NSscnCorSidGd(m.pair, &g.h, 0, 1, &hed_), 0) << c.name;
    ASSERT_EQ(hed_.trsPos, c.sides) << c.name;
    for (int i = 0; i < hed_.trsPos; ++i) {
      const NSscnfTrsPnt& t = hed_.trsPntSP[i];
      EXPECT_EQ(t.flg, 2) << c.name;
      EXPECT_EQ(t.ID, Id(8)) << c.name;
      EXPECT_NEAR(t.pntA[2], Height(t.pntA[0]), 1e-9) << c.name;
      EXPECT_TRUE(t.para == -1e-6 || t.para == 1.000001) << c.name;
      // Which end: the guide lines run left to right, apart in x.
      const bool start = t.para < 0;
      const int flag = c.crsFlg[t.pntA[0] < 3.35 ? 0u : 1u];
      const bool onLoop = flag == 1 || flag == (start ? 2 : 3);
      EXPECT_EQ(t.Typ, onLoop ? 1 : 2) << c.name << " " << i;
    }
    BmFreeArea(hed_.trsPntSP);
    hed_ = NSscnfTrsPntHed{};
  }
}

// The ids around a cell come from the points inside the cell's range on
// its four lines and the points just before and after that range, also
// when a line's points are far apart (a thinned line) and none falls inside.
struct MeshIdCase {
  const char* name;
  double spacing;           // of the points along every line
  scnmdl::Stretch stretch;  // the one polyline of every line
  double x, y;              // the point, in the cell (5, 6) x (5, 6) unless noted
  std::vector<int> ks;      // numbers of the points expected on each of the cell's lines
};

TEST_F(Corrections, FigureIdsAroundACell) {
  const MeshIdCase cases[] = {
      // Points at -1, 3, 7, 11: one segment spans the range [5, 6].
      {"thinned line spans the cell", 4.0, {-1.0, 11.0}, 5.5, 5.5, {1, 2}},
      // Cell (3, 4): the point at 3 on its side, with both neighbours.
      {"a point on the cell's side", 4.0, {-1.0, 11.0}, 3.5, 3.5, {0, 1, 2}},
      // Points every 0.25 from -1: 5 to 6 are numbers 24 to 28.
      {"dense line", 0.25, {-1.0, 11.0}, 5.5, 5.5, {23, 24, 25, 26, 27, 28, 29}},
      {"lines end before the cell", 4.0, {-1.0, 3.0}, 5.5, 5.5, {}},
  };
  for (const MeshIdCase& c : cases) {
    scnmdl::ScanModel m(0.0, 0.0, 1.0, 12, 12, [](double, double) { return 0.0; },
                        [&](int, int) { return std::vector<scnmdl::Stretch>{c.stretch}; },
                        c.spacing);
    const NSscnfTrsPnt t = Pt(0, 0, 0.0, 1, c.x, c.y, 0.0, 1.0);
    std::vector<std::int32_t> want;
    for (int d = 0; d < 2; ++d)
      for (int j : {d == 0 ? t.stY : t.stX, d == 0 ? t.edY : t.edX})
        for (int k : c.ks) want.push_back(scnmdl::PointId(d, j, 0, k));
    int n = -1;
    std::int32_t* ids = nullptr;
    ASSERT_EQ(NSscnGetMshId(m.pair, &t, &n, &ids), 0) << c.name;
    std::vector<std::int32_t> got(ids, ids + n);
    if (ids != nullptr) BmFreeArea(ids);
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << c.name;
  }
}

// A guide end in a cell that a thinned line spans gets its side point.
TEST_F(Corrections, SidePointOverAThinnedLine) {
  scnmdl::ScanModel m(0.0, 0.0, 1.0, 12, 12, [](double, double) { return 0.0; },
                      [](int, int) { return std::vector<scnmdl::Stretch>{{-1.0, 11.0}}; }, 4.0,
                      [&](int, int, int, int) { return Id(8); });
  scnmdl::Guides g({{{5.5, 5.5}, {5.6, 9.5}}});
  ASSERT_EQ(NSscnCorSidGd(m.pair, &g.h, 0, 0, &hed_), 0);
  ASSERT_EQ(hed_.trsPos, 2);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(hed_.trsPntSP[i].pntA[2], Height(hed_.trsPntSP[i].pntA[0]), 1e-9);
}

TEST_F(Corrections, SidePointsWithoutFacesAreDropped) {
  scnmdl::ScanModel m(0.0, 0.0, 1.0, 12, 12, [](double, double) { return 0.0; },
                      [](int, int) { return std::vector<scnmdl::Stretch>{}; });
  scnmdl::Guides g({{{1.1, 1.2}, {3.3, 2.1}}});
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSscnCorSidGd(m.pair, &g.h, 0, 0, &hed_), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n### NSscnCorSidGd ERROR(-1): Not Side Guid Pnt\n");
  EXPECT_EQ(hed_.trsPos, 0);
}

TEST_F(Corrections, GuideEndAboveAWall) {
  // Two scan polylines of the cell's lines start with a wall (a vertical
  // run): y line 2 at x 3.4 and y line 3 at x 3.6, their first points at
  // heights 1 and 3.
  auto str = [](int d, int j) -> std::vector<scnmdl::Stretch> {
    if (d == 0 && (j == 2 || j == 3)) return {{j == 2 ? 3.4 : 3.6, 8.0}};
    return {};
  };
  scnmdl::ScanModel m(0.0, 0.0, 1.0, 12, 12, [](double, double) { return 0.0; }, str);
  for (std::size_t k = 0; k < m.pnts.size(); ++k) {
    std::vector<NSplbfPlyLPnt>& p = m.pnts[k];
    const double base = k == 0 ? 1.0 : 3.0;
    for (NSplbfPlyLPnt& q : p) q.cpntA[2] = base + 4.0;
    p[0].cpntA[2] = base;
    p[1].cpntA[0] = p[0].cpntA[0];  // the wall: the second point above the first
  }
  NSscnfTrsPnt sid = Pt(0, 2, 1.000001, 1, 3.5, 2.5, 9.0, 1.0);
  NSscnfTrsPnt out[2];
  ASSERT_EQ(NSscnCorSidZt(m.pair, &sid, out), 1);
  EXPECT_EQ(out[0].Typ, 5);
  EXPECT_DOUBLE_EQ(out[0].para, 1.000001 - 1e-14);
  EXPECT_EQ(out[0].pntA[2], 9.0);
  EXPECT_EQ(out[1].Typ, 1);
  // Along y (the longer axis) halfway between the hits: z 2.
  EXPECT_DOUBLE_EQ(out[1].pntA[2], 2.0);
  // A side point below the wall's top stays.
  sid.pntA[2] = 2.0;
  EXPECT_EQ(NSscnCorSidZt(m.pair, &sid, out), 0);
  EXPECT_EQ(out[0].Typ, 1);
  EXPECT_EQ(out[0].pntA[2], 2.0);
}

// Every pool request of the gap points and of the side points failed in
// turn: an error status and nothing held but what the header had, or the
// result of the run without failures.
TEST_F(Corrections, NothingLeftUnderEveryFailedRequest) {
  scnmdl::ScanModel gap(0.0, 0.0, 2.0, 6, 6, [](double, double) { return 0.0; },
                        [](int, int) { return std::vector<scnmdl::Stretch>{}; });
  NSscnfTrsPnt a = Pt(3, 1, 0.2, 3, 0.4, 1.0, 0.0, 2.0);
  NSscnfTrsPnt b = Pt(3, 1, 0.6, 3, 1.6, 1.0, 6.8, 2.0);
  a.ID = Id(8);
  int n = -1;
  NSscnfTrsPnt* add = nullptr;
  ASSERT_EQ(NSscnGetCorPt(gap.pair, &a, &b, &n, &add), 0);
  BmFreeArea(add);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  testing::internal::CaptureStdout();
  bool failed = false;
  for (std::int64_t k = 1; k < 200; ++k) {
    add = nullptr;
    BmFailNth(k);
    const int rc = NSscnGetCorPt(gap.pair, &a, &b, &n, &add);
    const bool fired = BmFailFired();
    BmFailNth(0);
    if (rc == 0) {
      EXPECT_EQ(n, 3) << k;
      BmFreeArea(add);
    } else {
      EXPECT_EQ(add, nullptr) << k;
      failed = true;
    }
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << k;
    if (!fired) break;
  }
  EXPECT_TRUE(failed);

  const std::vector<std::vector<XY>> lines{{{1.1, 1.2}, {3.3, 2.1}}, {{3.4, 2.2}, {5.2, 4.4}}};
  auto everywhere = [](int, int) { return std::vector<scnmdl::Stretch>{{-1.0, 11.0}}; };
  scnmdl::ScanModel m(0.0, 0.0, 1.0, 12, 12, [](double, double) { return 0.0; }, everywhere, 0.25,
                      [&](int, int, int, int) { return Id(8); });
  scnmdl::Guides g(lines, {0, 0});
  for (NSscnfGidSeg& s : g.seg) s.gidNo = 0;  // free ends far apart
  ASSERT_EQ(NSscnCorSidGd(m.pair, &g.h, 0, 1, &hed_), 0);
  const int want = hed_.trsPos;
  ASSERT_EQ(want, 4);
  BmFreeArea(hed_.trsPntSP);
  hed_ = NSscnfTrsPntHed{};
  const korvan_test::BmHeld before2 = korvan_test::BmHeldNow();
  failed = false;
  for (std::int64_t k = 1; k < 200; ++k) {
    BmFailNth(k);
    const int rc = NSscnCorSidGd(m.pair, &g.h, 0, 1, &hed_);
    const bool fired = BmFailFired();
    BmFailNth(0);
    if (rc == 0) {
      EXPECT_EQ(hed_.trsPos, want) << k;
    } else {
      failed = true;
    }
    if (hed_.trsPntSP != nullptr) BmFreeArea(hed_.trsPntSP);
    hed_ = NSscnfTrsPntHed{};
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before2.areas) << k;
    if (!fired) break;
  }
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(failed);
}

}  // namespace
