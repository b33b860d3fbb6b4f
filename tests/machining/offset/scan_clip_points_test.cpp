// Points of ranges that lie on the scan polylines of a scan model built in
// the test, and the debug dump of every scan polyline, read back by the
// independent reader of debug path files.
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/machining/support/cl_fixture.h"
#include "tests/machining/support/scan_model_fixture.h"
#include "tests/support/dbg_path_reader.h"
#include "run/nskvn_run.h"

namespace {

double slope(double x, double y) { return 0.1 * x - 0.05 * y; }

class ScanClipPoints : public cltest::ClTest {
 protected:
  NSscnfCtPnSet ss_{{100.0, 200.0}, 0.5, {3, 2}};
  const double lo_[2] = {99.0, 199.0}, hi_[2] = {105.0, 206.0};
  // A scan path on x scan line 1 with one range of block 0 between the
  // parameters a and b (clipped start and end).
  static NSkvnfUnCutRng scanPath(NSscnfScnLin* lin, NSkvnfScnRng* rng, double a, double b) {
    std::memset(rng, 0, sizeof *rng);
    for (int k = 0; k < 3; ++k) rng->boxA[k] = 1.0e9, rng->boxA[3 + k] = -1.0e9;
    rng->clpStS.type = 1;
    rng->clpEdS.type = 2;
    rng->clpStS.par = a;
    rng->clpEdS.par = b;
    for (int k = 0; k < 3; ++k) rng->clpStS.pntS[k] = -k - 1.0, rng->clpEdS.pntS[k] = k + 1.0;
    NSkvnfUnCutRng scn{};
    scn.scnInf.scnDir = 1;
    scn.numRng = 1;
    scn.rngSP = rng;
    scn.scnLinSP = lin;
    return scn;
  }
};

TEST_F(ScanClipPoints, RangePointsComeFromTheScanPolyline) {
  scantest::ScanModel m(ss_, slope, 0.5, 0.25, lo_, hi_);
  const NSplbfPlyLPnt* line = m.ply(0, 1).PNTP;
  struct Case {
    const char* name;
    double a, b;
    std::vector<int> inner;  // line points between the two ends
  } cases[] = {
      {"fraction at the end", 2.3, 5.6, {3, 4, 5}},
      {"whole end parameter", 2.3, 5.0, {3, 4}},
      {"one segment", 7.5, 7.75, {}},
      {"up to the last point", 20.2, 24.0, {21, 22, 23}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnfScnRng rng;
    NSkvnfUnCutRng scn = scanPath(&m.line(0, 1), &rng, c.a, c.b);
    int n = 0;
    double(*pts)[3] = nullptr, par[2] = {0, 0};
    ASSERT_EQ(NSkvnGetClpPT(8, &scn, 0, -1, &n, &pts, par), 0);
    ASSERT_EQ(n, static_cast<int>(c.inner.size()) + 2);
    EXPECT_EQ(par[0], c.a);
    EXPECT_EQ(par[1], c.b);
    EXPECT_EQ(pts[0][0], -1.0);
    EXPECT_EQ(pts[n - 1][2], 3.0);
    for (std::size_t i = 0; i < c.inner.size(); ++i) {
      for (int k = 0; k < 3; ++k) EXPECT_EQ(pts[i + 1][k], line[c.inner[i]].cpntA[k]);
    }
    // The empty box of the range became the box of the points.
    for (int k = 0; k < 3; ++k) {
      double lo = 1e9, hi = -1e9;
      for (int i = 0; i < n; ++i) lo = std::min(lo, pts[i][k]), hi = std::max(hi, pts[i][k]);
      EXPECT_EQ(rng.boxA[k], lo);
      EXPECT_EQ(rng.boxA[3 + k], hi);
    }
    BmFreeArea(pts);
  }
  NSkvnfScnRng rng;
  NSkvnfUnCutRng scn = scanPath(&m.line(0, 1), &rng, 23.5, 25.5);  // past the last point
  int n = 0;
  double(*pts)[3] = nullptr, par[2];
  NSkvnxDbgOff = 0;  // DBGMODE ON: the lines are printed
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnGetClpPT(8, &scn, 0, -1, &n, &pts, par), -5);
  rng.clpStS.scnBlk = 1;  // the line has one polyline
  EXPECT_EQ(NSkvnGetClpPT(8, &scn, 0, -1, &n, &pts, par), -4);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnGetClpPT ERROR] Over Get Scan Point Number [ CL No. 0 ]\n"
            "\n[NSkvnGetClpPT ERROR] Over Scan Block No [ CL No. 0 ]\n");
  NSkvnxDbgOff = 1;
  EXPECT_EQ(pts, nullptr);
}

// A polyline parked in the store is fetched; with PLY_IO its array goes
// back to the store before return, also after a failure.
TEST_F(ScanClipPoints, ParkedPolylineIsFetched) {
  ASSERT_EQ(NSplbIofInt(), 0);
  int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(NSplbIofPlIoI(10, groups), 0);
  {
    scantest::ScanModel m(ss_, slope, 0.5, 0.25, lo_, hi_);
    std::vector<NSplbfPlyLPnt> copy(m.ply(0, 1).PNTP, m.ply(0, 1).PNTP + m.ply(0, 1).NPNT);
    ASSERT_EQ(NSplbIofPlPtA(1, 1, 1, &m.ply(0, 1)), 0);
    for (int io : {1, 0}) {
      SCOPED_TRACE(io);
      slv_.plyIo = static_cast<std::uint8_t>(io);
      NSkvnfScnRng rng;
      NSkvnfUnCutRng scn = scanPath(&m.line(0, 1), &rng, 2.3, 5.6);
      int n = 0;
      double(*pts)[3] = nullptr, par[2];
      ASSERT_EQ(NSkvnGetClpPT(8, &scn, 0, -1, &n, &pts, par), 0);
      ASSERT_EQ(n, 5);
      EXPECT_EQ(pts[2][1], copy[4].cpntA[1]);
      BmFreeArea(pts);
      EXPECT_EQ(m.ply(0, 1).PNTP == nullptr, io == 1);
    }
    slv_.plyIo = 1;
    NSkvnfScnRng rng;
    NSkvnfUnCutRng scn = scanPath(&m.line(0, 1), &rng, 23.5, 25.5);
    int n = 0;
    double(*pts)[3] = nullptr, par[2];
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnGetClpPT(8, &scn, 0, -1, &n, &pts, par), -5);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m.ply(0, 1).PNTP, nullptr);
  }
  EXPECT_EQ(NSplbIofTrm(), 0);
}

class ScanDump : public ScanClipPoints {
 protected:
  void SetUp() override {
    ScanClipPoints::SetUp();
    ASSERT_EQ(mkdir("path", 0755), 0);
    NSkvnxOffRad = 2.5;
    std::strcpy(NSkvnxDbg.flNam, "path/scninpR1L2");
  }
  void TearDown() override {
    NSkvnxOffRad = 0.0;
    NSkvnxDbg.flNam[0] = '\0';
    ScanClipPoints::TearDown();
  }
  // The dump holds the tool centres of every polyline of two points or
  // more, x scan lines first.
  static void expectDump(scantest::ScanModel& m, const NSscnfCtPnSet& ss,
                         const std::vector<std::vector<NSplbfPlyLPnt>>& want) {
    const korvan_test::DbgPathFile d = korvan_test::ReadDbgPathFile("path/scninpR1L2");
    ASSERT_EQ(d.error, "");
    ASSERT_EQ(d.paths.size(), want.size());
    for (std::size_t p = 0; p < want.size(); ++p) {
      ASSERT_EQ(d.paths[p].points.size(), want[p].size());
      EXPECT_EQ(d.paths[p].radius, 2.5f);
      for (std::size_t i = 0; i < want[p].size(); ++i) {
        EXPECT_EQ(d.paths[p].points[i].x, static_cast<float>(want[p][i].cpntA[0]));
        EXPECT_EQ(d.paths[p].points[i].y, static_cast<float>(want[p][i].cpntA[1]));
        EXPECT_EQ(d.paths[p].points[i].z, static_cast<float>(want[p][i].cpntA[2]));
      }
    }
    (void)m;
    (void)ss;
  }
};

TEST_F(ScanDump, EveryScanPolylineIsWritten) {
  // Points 0.005 apart: polylines of 1,201 and 1,401 points, beyond the
  // first work storage of 1,000.
  scantest::ScanModel m(ss_, slope, 0.5, 0.005, lo_, hi_);
  m.ply(1, 0).NPNT = 1;  // a single point is not written
  std::vector<std::vector<NSplbfPlyLPnt>> want;
  for (int d = 0; d < 2; ++d) {
    for (int i = 0; i < ss_.numCtPlA[d]; ++i) {
      const NSscnfScnPlyL& p = m.ply(d, i);
      if (p.NPNT >= 2) want.emplace_back(p.PNTP, p.PNTP + p.NPNT);
    }
  }
  ASSERT_EQ(want.size(), 4u);
  EXPECT_EQ(NSkvnPutScnCL(), 0);
  expectDump(m, ss_, want);
}

TEST_F(ScanDump, ParkedPolylinesAreWrittenAndReleased) {
  ASSERT_EQ(NSplbIofInt(), 0);
  int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(NSplbIofPlIoI(10, groups), 0);
  {
    scantest::ScanModel m(ss_, slope, 0.5, 0.25, lo_, hi_);
    std::vector<std::vector<NSplbfPlyLPnt>> want;
    for (int d = 0; d < 2; ++d) {
      for (int i = 0; i < ss_.numCtPlA[d]; ++i) {
        NSscnfScnPlyL& p = m.ply(d, i);
        want.emplace_back(p.PNTP, p.PNTP + p.NPNT);
        ASSERT_EQ(NSplbIofPlPtA(1, 1, 1, &p), 0);
      }
    }
    slv_.plyIo = 1;
    EXPECT_EQ(NSkvnPutScnCL(), 0);
    expectDump(m, ss_, want);
    for (int d = 0; d < 2; ++d) {
      for (int i = 0; i < ss_.numCtPlA[d]; ++i) EXPECT_EQ(m.ply(d, i).PNTP, nullptr);
    }
  }
  EXPECT_EQ(NSplbIofTrm(), 0);
}

}  // namespace
