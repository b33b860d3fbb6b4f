// The CRE PATH stage on hand-made CL lists, through the route that writes
// the given CL as they stand: element paths of more than 5000 points cut
// into portions, paths of one point left out, one level over what was
// written, the path box, the file's bytes against the independent reader's
// re-encoding; 5-axis postures from the scan model of a sphere cap, with
// the scan polylines parked in the store and fetched back, or with the
// element paths kept in the store; a run without paths; the statuses of
// bad inputs; the snap lines. Through the ordering of a RING area, mode 0
// hands the path back with its pick feeds.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "entity/nsatr.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/path_output_internal.h"
#include "tests/common/cmn_fixture.h"
#include "tests/machining/pathout/area_order_fixture.h"
#include "tests/machining/pathout/ball_tool.h"
#include "tests/common/sphere_scan.h"
#include "tests/support/path_file_reader.h"
#include "tests/support/snap_capture.h"

namespace {

using cmntest::CmnTest;
using cmntest::SphereScan;
using korvan_test::PathFile;
using korvan_test::PathFileElt;
using korvan_test::PathFilePath;

using Pts = std::vector<std::array<double, 3>>;

class PathOutput : public CmnTest {
 protected:
  void SetUp() override {
    CmnTest::SetUp();
    int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    ASSERT_EQ(NSplbIofInt(), 0);
    ASSERT_EQ(NSplbIofPlIoI(10, groups), 0);
    NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
    std::snprintf(s->casNam, sizeof s->casNam, "CASE01");
    std::snprintf(s->pthDir, sizeof s->pthDir, "out.fig");
    s->pthAxis = 3;
    s->plyIo = 0;
    Cal()->lineMax = 2.0;
    Cal()->toolSetSP->toolSP->diamet = 6.0;
    // The given-CL route: DBGMODE ON and CLOUTPUT.
    NSkvnxDbgOff = 0;
    NSkvnxCLOutFlg = 1;
    NSkvnxMDFlg = 0;
  }
  void TearDown() override {
    FreeChain();
    NSkvnxScnSetA[0] = NSkvnxScnSetA[1] = nullptr;
    NSkvnxDbgOff = 1;
    NSkvnxCLOutFlg = 0;
    NSscnxCtPnSet = nullptr;
    EXPECT_EQ(NSplbIofTrm(), 0);
    CmnTest::TearDown();
  }

  // The posture tests' sphere cap as the run's scan model, its polylines
  // filed in store type 2.
  std::unique_ptr<SphereScan> Sphere() {
    auto s = cmntest::PostureSphere();
    NSkvnxScnSetA[0] = s->pair[0];
    NSkvnxScnSetA[1] = s->pair[1];
    return s;
  }

  // A CL list of element paths with these tool centres (cutting motions).
  NSplbfPthPts* Chain(const std::vector<Pts>& elts) {
    hdr_ = static_cast<NSplbfPthPts*>(BmCAllocArea(1, sizeof(NSplbfPthPts)));
    NSplbfEltPPts* tail = nullptr;
    for (const Pts& v : elts) {
      auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
      e->movtyp = 3;
      e->numPnt = static_cast<std::int32_t>(v.size());
      e->pntsSP = static_cast<NSplbfPlyLPnt*>(
          BmCAllocArea(1, static_cast<std::int32_t>(v.size() * sizeof(NSplbfPlyLPnt))));
      for (std::size_t i = 0; i < v.size(); ++i) {
        std::memcpy(e->pntsSP[i].cpntA, v[i].data(), sizeof e->pntsSP[i].cpntA);
        e->pntsSP[i].movtyp = 3;
      }
      (tail == nullptr ? hdr_->eltPPtsSP : tail->nextSP) = e;
      tail = e;
      ++hdr_->numEltPPts;
    }
    area_ = NSkvnfDivArea{};
    area_.pthpntSP = hdr_;
    areas_ = NSkvnfDivAreaHd{};
    areas_.numarea = 1;
    areas_.divAreaSP = &area_;
    return hdr_;
  }
  void FreeChain() {
    if (hdr_ == nullptr) return;
    for (NSplbfEltPPts* e = hdr_->eltPPtsSP; e != nullptr;) {
      NSplbfEltPPts* next = e->nextSP;
      if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
      BmFreeArea(e);
      e = next;
    }
    BmFreeArea(hdr_);
    hdr_ = nullptr;
  }
  // Runs the stage, its standard output in *out.
  int Run(int mode, NSplbfPthPts** pathOut, NSkvnfDivAreaHd* areas, std::string* out) {
    ::testing::internal::CaptureStdout();
    const int rc = NSkvnOutMclmn(mode, pathOut, areas, nullptr);
    *out = ::testing::internal::GetCapturedStdout();
    return rc;
  }

  NSplbfPthPts* hdr_ = nullptr;
  NSkvnfDivArea area_{};
  NSkvnfDivAreaHd areas_{};
};

// n points 0.5 apart along x from x0 at height z.
Pts Row(int n, double x0, double y, double z) {
  Pts v;
  for (int i = 0; i < n; ++i) v.push_back({x0 + 0.5 * i, y, z});
  return v;
}

PathFile ReadOut() { return korvan_test::ReadPathFile(korvan_test::ReadFile("out.fig")); }

TEST_F(PathOutput, GivenClAreWrittenInPortionsUnderOneLevel) {
  const Pts a = Row(3, 0, 0, 1);
  const Pts b = {{1000, 1000, 1000}};  // one point: no entity, not in the box
  const Pts c = Row(12001, -10, 2, 3);
  const Pts d = Row(2, 5, 4, -2);
  Chain({a, b, c, d});
  std::string out;
  ASSERT_EQ(Run(1, nullptr, &areas_, &out), 0);
  EXPECT_EQ(out, "\n<NSkvnOutMclmn> Output Given CL\n");

  // What the file should hold: a, then c in portions of 5000 points each
  // beginning with the last point of the one before, then d.
  std::vector<Pts> want = {a};
  for (std::size_t from = 0;;) {
    const std::size_t to = std::min(from + 5000, c.size());
    want.push_back(Pts(c.begin() + static_cast<std::ptrdiff_t>(from),
                       c.begin() + static_cast<std::ptrdiff_t>(to)));
    if (to == c.size()) break;
    from = to - 1;
  }
  want.push_back(d);
  ASSERT_EQ(want.size(), 5u);

  const PathFile f = ReadOut();
  ASSERT_EQ(f.error, "");
  ASSERT_EQ(f.ents.size(), want.size() + 2);
  std::array<double, 6> box{1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(k);
    PathFileElt e;
    ASSERT_TRUE(korvan_test::DecodeElt(f.ents[k], &e));
    EXPECT_EQ(e.type, 1110);
    EXPECT_EQ(e.reladr, 1);
    EXPECT_EQ(f.ents[k].name, "");
    ASSERT_EQ(e.pts.size(), want[k].size());
    for (std::size_t i = 0; i < e.pts.size(); ++i) {
      ASSERT_EQ(e.pts[i].pnt, want[k][i]) << i;
      for (int ax = 0; ax < 3; ++ax) {
        box[2 * ax] = std::min(box[2 * ax], want[k][i][ax]);
        box[2 * ax + 1] = std::max(box[2 * ax + 1], want[k][i][ax]);
      }
    }
  }
  std::uint8_t kind = 0;
  double dia = 0;
  ASSERT_TRUE(korvan_test::DecodeTool(f.ents[want.size()], &kind, &dia));
  EXPECT_EQ(dia, 6.0);
  PathFilePath p;
  ASSERT_TRUE(korvan_test::DecodePath(f.ents.back(), &p));
  EXPECT_EQ(f.ents.back().name, "CASE01");
  EXPECT_EQ(p.type, 1100);
  EXPECT_EQ(p.pathtype, 2353);
  EXPECT_EQ(p.toolid, static_cast<std::int32_t>(want.size() + 1));
  EXPECT_EQ(p.numpath, 5);
  ASSERT_EQ(p.lvlIds.size(), 1u);
  EXPECT_EQ(p.lvlCntno[0], 1);
  EXPECT_EQ(p.lvlIds[0], (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(p.box, box);

  std::string again, why;
  ASSERT_TRUE(korvan_test::ReEncodePathFile(f, &again, &why)) << why;
  EXPECT_TRUE(again == korvan_test::ReadFile("out.fig"));

  // The chain now holds the portions in place of c; b stays.
  std::vector<int> counts;
  for (NSplbfEltPPts* e = hdr_->eltPPtsSP; e != nullptr; e = e->nextSP) counts.push_back(e->numPnt);
  EXPECT_EQ(counts, (std::vector<int>{3, 1, 5000, 5000, 2003, 2}));
  EXPECT_EQ(hdr_->numEltPPts, 6);
}

// No element path of two points: the tool path has an empty level and the
// box stays at plus and minus the largest double.
TEST_F(PathOutput, NothingWrittenLeavesTheBoxOpen) {
  Chain({{{1, 2, 3}}});
  std::string out;
  ASSERT_EQ(Run(1, nullptr, &areas_, &out), 0);
  const PathFile f = ReadOut();
  ASSERT_EQ(f.error, "");
  ASSERT_EQ(f.ents.size(), 2u);  // the tool and the path
  PathFilePath p;
  ASSERT_TRUE(korvan_test::DecodePath(f.ents[1], &p));
  const double big = std::numeric_limits<double>::max();
  EXPECT_EQ(p.box, (std::array<double, 6>{big, -big, big, -big, big, -big}));
  EXPECT_EQ(p.numpath, 0);
  ASSERT_EQ(p.lvlIds.size(), 1u);
  EXPECT_TRUE(p.lvlIds[0].empty());
}

// An ordering without element paths: the warning, status 0, and the
// output file closed as an empty model, so that the next open succeeds.
// In mode 0 nothing is handed back.
TEST_F(PathOutput, NoPathsWarnAndCloseTheFileEmpty) {
  Chain({});
  std::string out;
  ASSERT_EQ(Run(1, nullptr, &areas_, &out), 0);
  EXPECT_EQ(out,
            "\n<NSkvnOutMclmn> Output Given CL\n"
            "\n### NSkvnOutMclmn WARNING: Path Num is ZERO\n");
  const PathFile f = ReadOut();
  EXPECT_EQ(f.error, "");
  EXPECT_TRUE(f.ents.empty());
  EXPECT_EQ(NSapiPutOpn(nullptr, "again.fig"), 0);
  EXPECT_EQ(NSapiPutCls(0, nullptr), 0);

  std::filesystem::remove("out.fig");
  NSplbfPthPts* back = hdr_;
  ASSERT_EQ(Run(0, &back, &areas_, &out), 0);
  EXPECT_EQ(back, nullptr);
  EXPECT_FALSE(std::filesystem::exists("out.fig"));
}

// Mode 0 hands the given CL back as they stand and writes nothing.
TEST_F(PathOutput, ModeZeroHandsThePathBack) {
  Chain({Row(4, 0, 0, 0)});
  NSplbfPthPts* back = nullptr;
  std::string out;
  ASSERT_EQ(Run(0, &back, &areas_, &out), 0);
  EXPECT_EQ(back, hdr_);
  EXPECT_EQ(hdr_->eltPPtsSP->numPnt, 4);
  EXPECT_FALSE(std::filesystem::exists("out.fig"));
}

TEST_F(PathOutput, StatusesOfBadInputs) {
  Chain({Row(2, 0, 0, 0)});
  NSkvnfDivArea two[2] = {area_, area_};
  NSkvnfDivAreaHd twoAreas{2, two, {}, nullptr};
  NSplbfPthPts* back = hdr_;
  std::string out;
  const std::string bad = "\n[NSkvnOutMclmn] ERROR(0): Input Parameter\n";

  EXPECT_EQ(Run(1, nullptr, nullptr, &out), -1);
  EXPECT_EQ(out, bad);
  EXPECT_EQ(Run(0, nullptr, &areas_, &out), -1);
  EXPECT_EQ(out, bad);
  NSkvnxMDFlg = 1;  // MD mode needs the machining areas
  EXPECT_EQ(Run(0, &back, &areas_, &out), -1);
  EXPECT_EQ(out, bad);
  EXPECT_EQ(back, nullptr);
  NSkvnxMDFlg = 0;
  // The given CL must come from exactly one area; nothing is printed.
  EXPECT_EQ(Run(0, &back, &twoAreas, &out), -90);
  EXPECT_EQ(out, "");
  // An output file that cannot be made.
  std::snprintf(NSkvnxPrmSet.slvPrmSP->pthDir, sizeof NSkvnxPrmSet.slvPrmSP->pthDir,
                "no/such/dir/out.fig");
  EXPECT_EQ(Run(1, nullptr, &areas_, &out), -10);
  EXPECT_NE(out.find("\n[NSkvnOutMclmn] ERROR(-2): Path File Open\n"), std::string::npos) << out;
}

// 5-axis output over the scan model of a sphere cap (radius 50 under a ball
// of radius 5): every point gets the sphere's normal as its posture, and
// the scan polylines, parked in the store for the time, are back in memory
// afterwards with nothing of them left in the store.
TEST_F(PathOutput, FiveAxisPosturesWithTheScanPolylinesParked) {
  auto s = Sphere();
  // As the run has them: the polylines in memory, store type 2 empty.
  for (auto& v : s->plys) {
    for (NSscnfScnPlyL& ply : v) ASSERT_EQ(NSplbIofPlGtA(&ply), 0);
  }
  ASSERT_EQ(NSplbIofPlDel(2, 0), 0);
  // The count and last point of every polyline, to find them again.
  std::vector<std::pair<int, std::array<double, 3>>> before;
  for (auto& v : s->plys) {
    for (NSscnfScnPlyL& ply : v) {
      const double* c = ply.PNTP[ply.NPNT - 1].cpntA;
      before.push_back({ply.NPNT, {c[0], c[1], c[2]}});
    }
  }

  NSkvnxPrmSet.slvPrmSP->pthAxis = 5;
  Pts cl;
  for (int i = 0; i <= 20; ++i) {
    const NSplbfPlyLPnt q = s->At(-5 + 0.5 * i, 1.5);  // on scan lines
    cl.push_back({q.cpntA[0], q.cpntA[1], q.cpntA[2]});
  }
  Chain({cl});
  std::string out;
  ASSERT_EQ(Run(1, nullptr, &areas_, &out), 0) << out;
  const PathFile f = ReadOut();
  ASSERT_EQ(f.error, "");
  ASSERT_EQ(f.ents.size(), 3u);
  PathFileElt e;
  ASSERT_TRUE(korvan_test::DecodeElt(f.ents[0], &e));
  EXPECT_EQ(e.type, 1130);
  ASSERT_EQ(e.pts.size(), cl.size());
  for (std::size_t i = 0; i < cl.size(); ++i) {
    SCOPED_TRACE(i);
    const double len = std::hypot(cl[i][0], cl[i][1], cl[i][2]);
    double dot = 0;
    for (int k = 0; k < 3; ++k) dot += e.pts[i].tdir[k] * cl[i][k] / len;
    EXPECT_LT(std::acos(std::fmin(1.0, dot)), Cal()->ang);
  }
  PathFilePath p;
  ASSERT_TRUE(korvan_test::DecodePath(f.ents[2], &p));
  EXPECT_EQ(p.type, 1120);
  std::string again;
  ASSERT_TRUE(korvan_test::ReEncodePathFile(f, &again));
  EXPECT_TRUE(again == korvan_test::ReadFile("out.fig"));

  // Every polyline is in memory with its points, and the store no longer
  // holds the places they were parked at.
  std::size_t k = 0;
  for (auto& v : s->plys) {
    for (NSscnfScnPlyL& ply : v) {
      SCOPED_TRACE(k);
      ASSERT_NE(ply.PNTP, nullptr);
      ASSERT_EQ(ply.NPNT, before[k].first);
      const double* c = ply.PNTP[ply.NPNT - 1].cpntA;
      EXPECT_EQ((std::array<double, 3>{c[0], c[1], c[2]}), before[k].second);
      NSscnfScnPlyL probe = ply;
      probe.PNTP = nullptr;
      ::testing::internal::CaptureStdout();
      EXPECT_NE(NSplbIofPlGtA(&probe), 0);
      ::testing::internal::GetCapturedStdout();
      BmFreeArea(ply.PNTP);
      ply.PNTP = nullptr;
      ++k;
    }
  }
}

// 5-axis output with PLY_IO on: the element paths go into the store with
// their postures, the one of more than 5000 points as its portions, and
// each is fetched only while it is cut and written; the file holds the
// postures, and the store keeps every element path with its points.
TEST_F(PathOutput, FiveAxisWithTheElementPathsInTheStore) {
  auto s = Sphere();
  NSkvnxPrmSet.slvPrmSP->pthAxis = 5;
  NSkvnxPrmSet.slvPrmSP->plyIo = 1;
  // Tool centres along the scan line y = 1.5: 21 points, then 6001.
  auto along = [&s](int n, double x0, double dx) {
    Pts v;
    for (int i = 0; i < n; ++i) {
      const NSplbfPlyLPnt q = s->At(x0 + dx * i, 1.5);
      v.push_back({q.cpntA[0], q.cpntA[1], q.cpntA[2]});
    }
    return v;
  };
  const Pts a = along(21, -5, 0.5), b = along(6001, -9, 0.003);
  Chain({a, b});
  std::string out;
  ASSERT_EQ(Run(1, nullptr, &areas_, &out), 0) << out;
  const std::vector<Pts> want = {a, Pts(b.begin(), b.begin() + 5000), Pts(b.begin() + 4999, b.end())};
  const PathFile f = ReadOut();
  ASSERT_EQ(f.error, "");
  ASSERT_EQ(f.ents.size(), want.size() + 2);
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(k);
    PathFileElt e;
    ASSERT_TRUE(korvan_test::DecodeElt(f.ents[k], &e));
    EXPECT_EQ(e.type, 1130);
    ASSERT_EQ(e.pts.size(), want[k].size());
    for (std::size_t i = 0; i < e.pts.size(); ++i) {
      ASSERT_EQ(e.pts[i].pnt, want[k][i]) << i;
      const double len = std::hypot(want[k][i][0], want[k][i][1], want[k][i][2]);
      double dot = 0;
      for (int c = 0; c < 3; ++c) dot += e.pts[i].tdir[c] * want[k][i][c] / len;
      ASSERT_LT(std::acos(std::fmin(1.0, dot)), Cal()->ang) << i;
    }
  }
  // The chain: a, then b's portions, every one filed without points in
  // memory; fetched from the store they are as written.
  std::vector<int> counts;
  for (NSplbfEltPPts* e = hdr_->eltPPtsSP; e != nullptr; e = e->nextSP) {
    counts.push_back(e->numPnt);
    EXPECT_EQ(e->pntsSP, nullptr);
    ASSERT_EQ(NSplbIofPlGtA(e), 0);
    EXPECT_EQ(e->pntsSP[0].cpntA[0], want[counts.size() - 1][0][0]);
  }
  EXPECT_EQ(counts, (std::vector<int>{21, 5000, 1002}));
}

TEST_F(PathOutput, ParkingTheScanPolylinesChecksItsInput) {
  NSscnfScnSet set{};
  EXPECT_EQ(kvnOMMSub00(0, nullptr, &set, 0), -1);
  EXPECT_EQ(kvnOMMSub00(0, &set, nullptr, 1), -1);
  EXPECT_EQ(kvnOMMSub00(0, &set, &set, 2), -1);
  EXPECT_EQ(kvnOMMSub00(0, &set, &set, 0), 0);
}

// Traced, the stage snaps the element-path count, one line per path before
// the cutting, and per written path its point count, the start and end
// points of the element and the tool centres of its first and last points.
class PathOutputSnap : public korvan_test::SnapCapture<PathOutput> {};

TEST_F(PathOutputSnap, TracedRunSnapsThePaths) {
  Chain({{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}}});
  hdr_->eltPPtsSP->stPntA[0] = 0.5;
  hdr_->eltPPtsSP->edPntA[2] = 2.5;
  Start("MODE TRACE\nENTRY NSkvnOutMclmn");
  std::string out;
  ASSERT_EQ(Run(1, nullptr, &areas_, &out), 0);
  const std::string snap = Stop();
  for (const char* line :
       {"numEltPPts =", "<NSkvnOutMclmn> Pre-Div (  0)th-path 0  point suu = 2",
        "<NSkvnOutMclmn> Pre-Div (  1)th-path 1  point suu = 1", "path 0  point suu = 2",
        "path 0 spntA 0.500000 0.000000 0.000000", "path 0 epntA 0.000000 0.000000 2.500000",
        "path 0 sttpnt 1.000000 2.000000 3.000000", "path 0 endpnt 4.000000 5.000000 6.000000",
        "i =", "cnt =", "status ="}) {
    EXPECT_TRUE(Has(snap, line)) << line << "\n" << snap;
  }
  // The path of one point is not written: no lines of its own.
  EXPECT_FALSE(Has(snap, "\npath 1  point suu")) << snap;
}

// Mode 0 outside MD mode: the area is ordered (its CL edited and given
// approach and retract), the cutting paths get path type 0 and subtype 2,
// the pick feeds are linked in between them, and the path comes back
// without anything written.
class PathOutputLD : public areatest::AreaOrderTest {
 protected:
  void SetUp() override {
    AreaOrderTest::SetUp();
    ball_.Attach(&cal_, 2.0);
    slv_.areTyp = 2;  // RING
    slv_.cutWay = 1;
    slv_.picKnd = 1;
    slv_.picVal1 = 100.0;
    NSkvnxAreDim = 2;
    // An empty target shape: no surface lifts a pick feed.
    NSkvnxPrmSet.tarShpSP = &tar_;
  }
  void TearDown() override {
    NSkvnxPrmSet.tarShpSP = nullptr;
    AreaOrderTest::TearDown();
  }
  pftest::BallTool ball_;
  NScmnfTarShp tar_{};
};

TEST_F(PathOutputLD, ModeZeroHandsTheOrderedPathWithPickFeedsBack) {
  // One RING area of two concentric squares, the inner one inside the outer.
  NSkvnfDivAreaHd* hd = Areas({{2, {{1, 0, {}, clotest::Square(3, 0, 0)}, {2, 1, {}, clotest::Square(1.5, 0, 0)}}}});
  NSplbfPthPts* back = nullptr;
  ::testing::internal::CaptureStdout();
  const int rc = NSkvnOutMclmn(0, &back, hd, nullptr);
  const std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(rc, 0) << out;
  ASSERT_NE(back, nullptr);
  AdoptNew(back);
  std::vector<int> kinds;
  for (const NSplbfEltPPts* e = back->eltPPtsSP; e != nullptr; e = e->nextSP) {
    kinds.push_back(e->movtyp);
    if (e->movtyp == 3) {
      EXPECT_EQ(e->pthtyp, 0);
      EXPECT_EQ(e->pathtype2, 2);
    }
  }
  // The two squares with a LINE pick feed from the end of the one to the
  // start of the other (no approach or retract is asked for).
  ASSERT_EQ(kinds, (std::vector<int>{3, 4, 3}));
  const NSplbfEltPPts* a = back->eltPPtsSP;
  const NSplbfEltPPts* pf = a->nextSP;
  const NSplbfEltPPts* b = pf->nextSP;
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(pf->pntsSP[0].cpntA[k], a->pntsSP[a->numPnt - 1].cpntA[k], 1e-9);
    EXPECT_NEAR(pf->pntsSP[pf->numPnt - 1].cpntA[k], b->pntsSP[0].cpntA[k], 1e-9);
  }
  EXPECT_EQ(back->numEltPPts, 3);
  EXPECT_FALSE(std::filesystem::exists("out.fig"));
  if (back != &pths_.front()) BmFreeArea(back);
}

}  // namespace
