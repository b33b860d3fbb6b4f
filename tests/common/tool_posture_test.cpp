// Tool postures of 5-axis paths on the scan model of a sphere cap built in
// the test (the posture of every CL point against the sphere normal there),
// the grid position of points, the scan-line cache (least recently used
// line out first), and the filling of points without a posture.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "scan/posture_internal.h"
#include "tests/common/cmn_fixture.h"
#include "tests/common/sphere_scan.h"
#include "tests/support/dbg_path_reader.h"

namespace {

using cmntest::CmnTest;
using cmntest::SphereScan;

class ToolPosture : public CmnTest {
 protected:
  void SetUp() override {
    CmnTest::SetUp();
    int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    ASSERT_EQ(NSplbIofInt(), 0);
    ASSERT_EQ(NSplbIofPlIoI(10, groups), 0);
  }
  void TearDown() override {
    NSscnxCtPnSet = nullptr;
    EXPECT_EQ(NSplbIofTrm(), 0);
    CmnTest::TearDown();
  }
  std::unique_ptr<SphereScan> Sphere() { return cmntest::PostureSphere(); }
};

double Angle(const double* a, const double* b) {
  double dot = 0, la = 0, lb = 0;
  for (int k = 0; k < 3; ++k) dot += a[k] * b[k], la += a[k] * a[k], lb += b[k] * b[k];
  return std::acos(std::fmin(1.0, dot / std::sqrt(la * lb)));
}

struct Path {
  std::vector<std::vector<NSplbfPlyLPnt>> pts;
  std::vector<NSplbfEltPPts> elts;
  NSplbfPthPts path{};
  void Add(std::vector<NSplbfPlyLPnt> v, std::uint8_t movtyp) {
    pts.push_back(std::move(v));
    NSplbfEltPPts e{};
    e.movtyp = movtyp;
    elts.push_back(e);
  }
  NSplbfPthPts* Link() {
    for (std::size_t i = 0; i < elts.size(); ++i) {
      elts[i].numPnt = static_cast<std::int32_t>(pts[i].size());
      elts[i].pntsSP = pts[i].data();
      elts[i].nextSP = i + 1 < elts.size() ? &elts[i + 1] : nullptr;
    }
    path.numEltPPts = static_cast<std::int32_t>(elts.size());
    path.eltPPtsSP = elts.data();
    return &path;
  }
};

TEST_F(ToolPosture, EveryPointGetsTheSphereNormal) {
  auto s = Sphere();
  // Points on lines, on crossings, near lines (within DISTANCE) and
  // between them, then random ones.
  std::vector<std::pair<double, double>> xy = {
      {0, 0},       {2.5, -3},     {2.25, -3},   {2.5, -3.25}, {1.3, 4.7},
      {-7.2, 8.9},  {0.504, 1.1},  {0.7, 0.996}, {9.4, -9.9},  {-9.99, 0.33}};
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(-9.9, 9.9);
  for (int i = 0; i < 300; ++i) xy.push_back({u(rng), u(rng)});
  std::vector<NSplbfPlyLPnt> cl;
  for (auto [x, y] : xy) cl.push_back(s->At(x, y));
  Path p;
  p.Add(cl, 3);
  ASSERT_EQ(NScmnSetNrm5D(0, s->pair, p.Link()), 0);
  // A point on a scan line (within DISTANCE of one) takes the line's own
  // samples and meets the angle tolerance. Elsewhere the four lines are
  // probed at the point's height, which lies off their profiles, so a
  // probe may settle on a neighbouring sample of its line: the bound is the
  // angle between two samples, step / (rs + rt).
  const double sampleAngle = 0.1 / 55;
  int onLine = 0;
  for (std::size_t i = 0; i < cl.size(); ++i) {
    const NSplbfPlyLPnt& q = p.pts[0][i];
    SCOPED_TRACE(std::to_string(q.cpntA[0]) + ", " + std::to_string(q.cpntA[1]));
    EXPECT_EQ(q.auxflg, 4);
    EXPECT_NEAR(std::hypot(q.tpntA[0], q.tpntA[1], q.tpntA[2]), 1.0, 1e-12);
    bool on = false;
    for (int k = 0; k < 2; ++k) {
      const double t = (q.cpntA[k] + 10) / 0.5;
      on = on || std::fabs(t - std::round(t)) * 0.5 <= Cal()->dist;
    }
    onLine += on ? 1 : 0;
    EXPECT_LT(Angle(q.tpntA, q.cpntA), on ? Cal()->ang : sampleAngle);
  }
  EXPECT_GE(onLine, 7);
  // The cache unloaded every line it loaded.
  EXPECT_EQ(s->Loaded(), 0);
}

TEST_F(ToolPosture, ElementsAroundTheCuttingOnes) {
  auto s = Sphere();
  Path p;
  // A pick feed keeps (0, 0, 1) with no posture flag.
  std::vector<NSplbfPlyLPnt> feed = {s->At(1, 1), s->At(2, 2)};
  feed[0].auxflg = feed[1].auxflg = 3;
  p.Add(feed, 4);
  // Points outside the grid get their neighbours' postures.
  p.Add({s->At(-12, 0), s->At(-1, 1), s->At(30, 0), s->At(1, 1), s->At(0, 40)}, 3);
  // An element wholly outside the grid keeps no posture and warns.
  p.Add({s->At(-20, 0), s->At(-21, 0)}, 3);
  testing::internal::CaptureStdout();
  ASSERT_EQ(NScmnSetNrm5D(0, s->pair, p.Link()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "### WARNING NScmnChkNrmPt Don't Find Normal\n");
  for (const NSplbfPlyLPnt& q : p.pts[0]) {
    EXPECT_EQ(q.auxflg, 0);
    EXPECT_EQ(q.tpntA[2], 1.0);
  }
  const auto& c = p.pts[1];
  for (const NSplbfPlyLPnt& q : c) EXPECT_EQ(q.auxflg, 4);
  auto same = [](const NSplbfPlyLPnt& a, const NSplbfPlyLPnt& b) {
    return std::memcmp(a.tpntA, b.tpntA, sizeof a.tpntA) == 0;
  };
  EXPECT_TRUE(same(c[0], c[1]));
  EXPECT_TRUE(same(c[4], c[3]));
  EXPECT_LT(Angle(c[1].tpntA, c[1].cpntA), Cal()->ang);
  double mid[3];
  for (int k = 0; k < 3; ++k) mid[k] = c[1].tpntA[k] + c[3].tpntA[k];
  EXPECT_LT(Angle(c[2].tpntA, mid), 1e-12);
  for (const NSplbfPlyLPnt& q : p.pts[2]) EXPECT_EQ(q.auxflg, 0);
}

TEST_F(ToolPosture, FlagsAndInputs) {
  auto s = Sphere();
  Path p;
  p.Add({s->At(0, 0)}, 3);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NScmnSetNrm5D(1, s->pair, p.Link()), -1);
  EXPECT_EQ(NScmnSetNrm5D(2, s->pair, p.Link()), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[NScmnSetNrm5D]NScmnSetNrm5D Input ERROR\n"
            "[NScmnSetNrm5D]NScmnSetNrm5D Input ERROR\n");
}

TEST_F(ToolPosture, TheOwnScanModelLeavesARunningStoreAlone) {
  // A polyline of the run filed in path type 2 before.
  NSplbfIofPly rec{};
  rec.numPnt = 2;
  rec.pntsSP = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, 2 * sizeof(NSplbfPlyLPnt)));
  rec.pntsSP[1].cpntA[0] = 4.5;
  ASSERT_EQ(NSplbIofPlPtA(2, 1, 1, &rec), 0);
  NSscnfScnSet* own[2] = {nullptr, nullptr};
  testing::internal::CaptureStdout();
  EXPECT_EQ(NScmnCreSPly(own), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n### NScmnCreSPly ERROR(-1): NSplbIof Initialize, status = -121\n");
  EXPECT_EQ(own[0], nullptr);
  EXPECT_EQ(own[1], nullptr);
  ASSERT_EQ(NSplbIofPlGtA(&rec), 0);
  EXPECT_EQ(rec.pntsSP[1].cpntA[0], 4.5);
  BmFreeArea(rec.pntsSP);
}

TEST_F(ToolPosture, OwnScanSetsAreFreed) {
  // A set of three lines with 0, 1 and 2 polylines, the first of each
  // holding points; the fixture's memory check sees that all of it goes.
  auto make = [] {
    auto* s = static_cast<NSscnfScnSet*>(BmCAllocArea(1, sizeof(NSscnfScnSet)));
    s->numScnLin = 3;
    s->scnLinA = static_cast<NSscnfScnLin*>(BmCAllocArea(1, 3 * sizeof(NSscnfScnLin)));
    for (int i = 1; i < 3; ++i) {
      NSscnfScnLin& l = s->scnLinA[i];
      l.numPly = i;
      l.plyA = static_cast<NSscnfScnPlyL*>(BmCAllocArea(1, i * static_cast<int>(sizeof(NSscnfScnPlyL))));
      l.plyA[0].PNTP = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, sizeof(NSplbfPlyLPnt)));
    }
    return s;
  };
  NSscnfScnSet* pair[2] = {nullptr, make()};
  ASSERT_EQ(NScmnDelSPly(pair), 0);
  EXPECT_EQ(pair[1], nullptr);
  pair[0] = make();
  pair[1] = make();
  ASSERT_EQ(NScmnDelSPly(pair), 0);
  EXPECT_EQ(pair[0], nullptr);
  EXPECT_EQ(pair[1], nullptr);
}

TEST_F(ToolPosture, DebugPathShowsEveryPosture) {
  auto s = Sphere();
  NScmnfDbgPth* e = &NScmnxDbgPth->entA[0];
  std::snprintf(e->filNam, sizeof e->filNam, "nrm5d.dat");
  e->key = 74656;
  NScmnxDbgPth->entNum = 1;
  NScmnxDbgPth->pthOn = 1;
  Cal()->toolRad = 5;
  ASSERT_EQ(NScmnDbgPthIni(), 0);
  // 2000 points with postures: spikes make 6000 path points, written as
  // paths of 4992 and 1008 points (a path goes out past 4989).
  std::vector<NSplbfPlyLPnt> cl;
  for (int i = 0; i < 2000; ++i) cl.push_back(s->At(-9 + 0.009 * i, 0.3 + 0.001 * i));
  Path p;
  p.Add(cl, 3);
  ASSERT_EQ(NScmnSetNrm5D(0, s->pair, p.Link()), 0);
  ASSERT_EQ(NScmnDbgPthTrm(), 0);
  const korvan_test::DbgPathFile d =
      korvan_test::ReadDbgPathFile("nrm5d.dat", std::string("\t\t\t\t\t\t\0\0\0\0\0\0", 12));
  ASSERT_EQ(d.error, "");
  ASSERT_EQ(d.paths.size(), 2u);
  EXPECT_EQ(d.paths[0].points.size(), 4992u);
  EXPECT_EQ(d.paths[1].points.size(), 1008u);
  // Point, spike down to the touch point (the sphere of radius 50), back.
  const auto& q = d.paths[0].points;
  const NSplbfPlyLPnt& c = p.pts[0][0];
  EXPECT_FLOAT_EQ(q[0].x, static_cast<float>(c.cpntA[0]));
  EXPECT_NEAR(std::hypot(q[1].x, q[1].y, q[1].z), 50.0, 0.02);
  EXPECT_FLOAT_EQ(q[2].z, static_cast<float>(c.cpntA[2]));
}

struct GridCase {
  const char* name;
  double x, y, chktol;
  int rc;
  int idx[2];
  double prm[2];
};

TEST_F(ToolPosture, GridPositionOfAPoint) {
  NSscnfCtPnSet cp{{10, 20}, 2.0, {5, 4}};  // lines y = 20 .. 28, x = 10 .. 16
  NSscnfScnSet sets[2]{};
  NSscnfScnSet* pair[2] = {&sets[0], &sets[1]};
  NSscnxCtPnSet = &cp;
  const GridCase cases[] = {
      {"on a crossing", 12, 24, 0.01, 0, {2, 1}, {0, 0}},
      {"between lines", 13, 25, 0.01, 0, {2, 1}, {0.5, 0.5}},
      {"close to a line counts as on it", 12.009, 24.009, 0.01, 0, {2, 1}, {0, 0}},
      {"0.6 of the pitch with chktol over 0.4 pitch: the next line", 11.2, 20, 0.81, 0, {0, 1},
       {0, 0}},
      {"0.6 of the pitch with a small chktol", 11.2, 20, 0.01, 0, {0, 0}, {0, 0.6}},
      {"beyond the last x line", 18.5, 20, 0.01, -1, {0, 4}, {0, 0.25}},
      {"below the first y line", 10, 17, 0.01, -1, {-1, 0}, {-0.5, 0}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    NSplbfPlyLPnt p{};
    p.cpntA[0] = c.x;
    p.cpntA[1] = c.y;
    int idx[2];
    double prm[2];
    ASSERT_EQ(cmnSetPrm2D(idx, prm, pair, &p, c.chktol), c.rc);
    if (c.rc != 0) continue;
    EXPECT_EQ(idx[0], c.idx[0]);
    EXPECT_EQ(idx[1], c.idx[1]);
    EXPECT_NEAR(prm[0], c.prm[0], 1e-12);
    EXPECT_NEAR(prm[1], c.prm[1], 1e-12);
  }
  // Without the y lines their direction gives index -1.
  pair[1] = nullptr;
  NSplbfPlyLPnt p{};
  p.cpntA[0] = 99;
  p.cpntA[1] = 22;
  int idx[2];
  double prm[2];
  ASSERT_EQ(cmnSetPrm2D(idx, prm, pair, &p, 0.01), 0);
  EXPECT_EQ(idx[0], 1);
  EXPECT_EQ(idx[1], -1);
}

TEST_F(ToolPosture, CacheUnloadsTheLeastRecentlyUsedLine) {
  auto s = Sphere();
  NScmnfScnTbl tbl{0, 10, 0, nullptr};
  ASSERT_EQ(NScmnIofTblPL(&tbl, nullptr, s->pair), 0);
  auto x = [&](int i) { return &s->lines[0][static_cast<std::size_t>(i)]; };
  auto loaded = [&](int i) { return x(i)->plyA[0].PNTP != nullptr; };
  for (int i = 0; i < 10; ++i) ASSERT_EQ(NScmnIofTblPL(&tbl, x(i), s->pair), 0);
  EXPECT_EQ(s->Loaded(), 10);
  // The eleventh line unloads line 0, the least recently used.
  ASSERT_EQ(NScmnIofTblPL(&tbl, x(10), s->pair), 0);
  EXPECT_FALSE(loaded(0));
  EXPECT_TRUE(loaded(10));
  EXPECT_EQ(s->Loaded(), 10);
  // Using line 1 again makes line 2 the oldest.
  ASSERT_EQ(NScmnIofTblPL(&tbl, x(1), s->pair), 0);
  ASSERT_EQ(NScmnIofTblPL(&tbl, &s->lines[1][0], s->pair), 0);
  EXPECT_TRUE(loaded(1));
  EXPECT_FALSE(loaded(2));
  EXPECT_EQ(tbl.count, 10);
  // The points fetched back equal the sphere's.
  const NSplbfPlyLPnt& q = s->lines[1][0].plyA[0].PNTP[7];
  EXPECT_NEAR(std::hypot(q.cpntA[0], q.cpntA[1], q.cpntA[2]), 55.0, 1e-9);
  // A second start is refused; the release unloads everything.
  NScmnfScnTbl again = tbl;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NScmnIofTblPL(&again, nullptr, s->pair), -1);
  testing::internal::GetCapturedStdout();
  tbl.capacity = -1;
  ASSERT_EQ(NScmnIofTblPL(&tbl, nullptr, s->pair), 0);
  EXPECT_EQ(s->Loaded(), 0);
  EXPECT_EQ(tbl.entA, nullptr);
  NScmnfScnTbl big{0, 21, 0, nullptr};
  testing::internal::CaptureStdout();
  EXPECT_EQ(NScmnIofTblPL(&big, nullptr, s->pair), -1);
  testing::internal::GetCapturedStdout();
}

TEST_F(ToolPosture, CacheClockWrapsWithoutLosingTheOrder) {
  auto s = Sphere();
  NScmnfScnTbl tbl{0, 2, 0, nullptr};
  ASSERT_EQ(NScmnIofTblPL(&tbl, nullptr, s->pair), 0);
  auto x = [&](int i) { return &s->lines[0][static_cast<std::size_t>(i)]; };
  // Two lines used in turn 5001 times each: the clock passes 9999 and is
  // brought back, the older line keeping the smaller stamp.
  for (int k = 0; k < 5001; ++k) {
    ASSERT_EQ(NScmnIofTblPL(&tbl, x(0), s->pair), 0);
    ASSERT_EQ(NScmnIofTblPL(&tbl, x(1), s->pair), 0);
  }
  EXPECT_LT(tbl.clock, 100);
  EXPECT_LT(tbl.entA[0].stamp, tbl.entA[1].stamp);
  ASSERT_EQ(NScmnIofTblPL(&tbl, x(2), s->pair), 0);
  EXPECT_EQ(x(0)->plyA[0].PNTP, nullptr);
  EXPECT_NE(x(1)->plyA[0].PNTP, nullptr);
  EXPECT_NE(x(2)->plyA[0].PNTP, nullptr);
  tbl.capacity = -1;
  ASSERT_EQ(NScmnIofTblPL(&tbl, nullptr, s->pair), 0);
  EXPECT_EQ(s->Loaded(), 0);
}

struct FillCase {
  const char* name;
  std::string set;          // per point: 'A', 'B', 'C' postures (x, y, z), '.' none
  std::vector<double> out;  // per point the angle of the result in the x-y plane, degrees
};

TEST_F(ToolPosture, PointsWithoutPostureAreFilledFromNeighbours) {
  const FillCase cases[] = {
      {"ends take the nearest posture", "..A..B..", {0, 0, 0, 0, 90, 90, 90, 90}},
      {"a gap of three: the middle gets the mean", "A...B", {0, 0, 45, 90, 90}},
      {"a gap of two splits", "A..B", {0, 0, 90, 90}},
      {"a gap of one gets the mean", "A.B", {0, 45, 90}},
      {"a gap of five", "A.....B", {0, 0, 0, 45, 90, 90, 90}},
      {"two gaps", "A.B.A", {0, 45, 90, 45, 0}},
      {"nothing missing", "AB", {0, 90}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NSplbfPlyLPnt> pts(c.set.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
      if (c.set[i] == '.') continue;
      pts[i].auxflg = 4;
      pts[i].tpntA[c.set[i] - 'A'] = 1.0;
    }
    NSplbfEltPPts e{};
    e.movtyp = 3;
    e.numPnt = static_cast<std::int32_t>(pts.size());
    e.pntsSP = pts.data();
    ASSERT_EQ(NScmnChkNrmPt(&e), 0);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      EXPECT_EQ(pts[i].auxflg, 4);
      const double a = c.out[i] * M_PI / 180;
      EXPECT_NEAR(pts[i].tpntA[0], std::cos(a), 1e-12) << i;
      EXPECT_NEAR(pts[i].tpntA[1], std::sin(a), 1e-12) << i;
    }
  }
  NSplbfEltPPts feed{};
  feed.movtyp = 4;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NScmnChkNrmPt(&feed), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Not NSPLBCPTHCUT");
}

}  // namespace
