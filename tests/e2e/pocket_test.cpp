// The program korvan on a pocket in a block, its files written by the tests'
// figure writers: the run passes INIT and SET S_MODEL; the boundary lines it
// keeps lie along the pocket's concave floor-to-wall edges; a scan dump
// written by one run and read by the next gives the same scan model; the
// run passes the 3D offset, the CL stage and the path output to its normal
// end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "tests/e2e/korvan_run.h"
#include "tests/support/figure_writer.h"
#include "tests/support/pocket_case.h"
#include "tests/support/scan_dump_writer.h"
#include "tests/support/test_dirs.h"

namespace {

using korvan_test::ReadFile;
using korvan_test::WriteFile;

constexpr double kTol = 0.01;
constexpr double kBallRadius = 3.0;

using korvan_test::KorvanRun;
using korvan_test::RunKorvan;

// The case's files and its parameter file with the given lines added to
// the calculation section.
std::string PocketCase(const std::string& name, const std::string& extra,
                       const std::string& snap = "") {
  std::filesystem::create_directories("pocket");
  WriteFile("pocket/area.fig", korvan_test::BuildFigure(pocket::Area()));
  WriteFile("pocket/region.fig", korvan_test::BuildFigure(pocket::Region()));
  const std::string prm = "pocket/" + name + ".txt";
  WriteFile(prm, pocket::Parameters("area.fig", "CLOSE 2WAY", true, extra, snap));
  return prm;
}

// The run ends normally once the path output file is written.
const std::string kNormalEnd = " NORMAL END AT ";

TEST(KorvanPocket, CreMeshEndsAfterThePolyhedra) {
  const KorvanRun r = RunKorvan(PocketCase("mesh", "CREMESH ON\n"));
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("\n### 多面体近似 終了\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("<*Error*>"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("not available in this build"), std::string::npos) << r.out;
}

// The scan pitch the run printed.
double ScanPitch(const std::string& out) {
  const std::string key = "---> Scan Pitch : ";
  const std::size_t at = out.find(key);
  return at == std::string::npos ? std::numeric_limits<double>::quiet_NaN()
                                 : std::stod(out.substr(at + key.size()));
}

double DistanceTo(const entenc::V3& p, const std::vector<pocket::Segment>& ss) {
  double d = std::numeric_limits<double>::infinity();
  for (const pocket::Segment& s : ss) d = std::min(d, pocket::Distance(p, s));
  return d;
}

std::vector<pocket::Segment> Chords(const korvan_test::DumpBnd& b) {
  std::vector<pocket::Segment> s;
  for (std::size_t i = 0; i + 1 < b.pts.size(); ++i) s.push_back({b.pts[i], b.pts[i + 1]});
  if (b.pts.size() == 1) s.push_back({b.pts[0], b.pts[0]});
  return s;
}

// BOND_HOLD keeps the ridges of the tool-centre surface: the ball touching
// the floor and a wall, and at each vertical corner the ball touching two
// walls and then both rim edges. Every point of every boundary line lies
// within TOLERANCE plus a scan pitch of those closed-form lines, and every
// floor-to-wall centre line is followed by the boundary lines end to end.
// The SCANDUMP file the run writes is read by the independent reader; each
// line's one range spans its points.
TEST(KorvanPocket, BoundaryLinesFollowTheConcaveEdges) {
  const KorvanRun r = RunKorvan(PocketCase("hold", "CREMESH OFF\nSCANDUMP W scan.dmp\n"));
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find(kNormalEnd), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("<*Error*>"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("WARNING"), std::string::npos) << r.out;
  const double pitch = ScanPitch(r.out);
  ASSERT_GT(pitch, 0.0) << r.out;
  ASSERT_LE(pitch, 0.5);
  const double near = kTol + pitch;

  korvan_test::DumpModel m;
  ASSERT_TRUE(korvan_test::ReadScanDump(ReadFile("scan.dmp"), &m));
  ASSERT_TRUE(m.withBnd);
  ASSERT_FALSE(m.bnd.empty());
  std::vector<pocket::Segment> ridges = pocket::FloorWallCentres(kBallRadius);
  const std::vector<pocket::Segment> corners = pocket::CornerCentres(kBallRadius);
  ridges.insert(ridges.end(), corners.begin(), corners.end());
  std::vector<pocket::Segment> lines;
  for (std::size_t i = 0; i < m.bnd.size(); ++i) {
    const korvan_test::DumpBnd& b = m.bnd[i];
    SCOPED_TRACE("boundary line " + std::to_string(i));
    ASSERT_GE(b.pts.size(), 2u);
    EXPECT_EQ(b.rngType, 3);
    for (const auto& p : b.pts) {
      EXPECT_LE(DistanceTo(p, ridges), near) << p[0] << ", " << p[1] << ", " << p[2];
      for (int k = 0; k < 3; ++k) {
        EXPECT_GE(p[k], b.box[k]);
        EXPECT_LE(p[k], b.box[3 + k]);
      }
    }
    const std::vector<pocket::Segment> c = Chords(b);
    lines.insert(lines.end(), c.begin(), c.end());
  }
  for (const pocket::Segment& s : pocket::FloorWallCentres(kBallRadius)) {
    for (int i = 0; i <= 100; ++i) {
      const double u = i / 100.0;
      const entenc::V3 p{s.a[0] + u * (s.b[0] - s.a[0]), s.a[1] + u * (s.b[1] - s.a[1]),
                         s.a[2] + u * (s.b[2] - s.a[2])};
      EXPECT_LE(DistanceTo(p, lines), near) << p[0] << ", " << p[1] << ", " << p[2];
    }
  }
}

// SCANDUMP W, then SCANDUMP R in a second run: the second run takes the
// scan model from the file instead of cutting it and gets the same one, so
// that its scan path files equal the first run's byte for byte, and it
// stops at the same place.
TEST(KorvanPocket, ScanDumpWrittenThenReadGivesTheSameScanModel) {
  std::filesystem::create_directories("path");
  const KorvanRun w = RunKorvan(
      PocketCase("write", "CREMESH OFF\nSCANDUMP W scan.dmp\nSCANPATH 3 s1.txt s2.txt\n"));
  ASSERT_EQ(w.exitCode, 0) << w.out;
  const std::string written[2] = {ReadFile("path/s1.txt"), ReadFile("path/s2.txt")};
  std::filesystem::remove("path/s1.txt");
  std::filesystem::remove("path/s2.txt");
  const std::string dump = ReadFile("scan.dmp");
  ASSERT_FALSE(dump.empty());
  const KorvanRun rd = RunKorvan(
      PocketCase("read", "CREMESH OFF\nSCANDUMP R scan.dmp\nSCANPATH 3 s1.txt s2.txt\n"));
  EXPECT_EQ(rd.exitCode, 0) << rd.out;
  EXPECT_NE(rd.out.find(kNormalEnd), std::string::npos) << rd.out;
  EXPECT_EQ(rd.out.find("<*Error*>"), std::string::npos) << rd.out;
  EXPECT_EQ(ReadFile("scan.dmp"), dump);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FALSE(written[k].empty());
    EXPECT_EQ(ReadFile(k == 0 ? "path/s1.txt" : "path/s2.txt"), written[k]);
  }
  // The scan lines, polylines and points of the model are as many as the
  // dump holds, and the dump's points have their concave marks.
  korvan_test::DumpModel m;
  ASSERT_TRUE(korvan_test::ReadScanDump(dump, &m));
  std::size_t pts = 0, ccv = 0;
  for (const auto& dir : m.dir)
    for (const auto& l : dir)
      for (const auto& p : l.plys)
        for (const auto& q : p.pts) {
          ++pts;
          ccv += q.ccv != 0;
        }
  EXPECT_GT(pts, 0u);
  EXPECT_GT(ccv, 0u);
}

// A DBGPATHPRM window of one direction cuts only the planes it selects,
// clipped to the grid when it reaches past either end (an empty selection
// when it lies wholly beyond), and the stage then ends with its debug
// status: the run fails in SET S_MODEL (-3) without touching a plane
// outside the grid.
TEST(KorvanPocket, DebugPathWindowIsClippedToTheGrid) {
  for (const char* window : {"DBGPATHPRM X NO -5 100000\n", "DBGPATHPRM Y POS -1e6 1e6\n",
                             "DBGPATHPRM X NO 100000 200000\n", "DBGPATHPRM Y NO -9 -3\n"}) {
    SCOPED_TRACE(window);
    const KorvanRun r = RunKorvan(PocketCase("win", "CREMESH OFF\n", window), "snap.out");
    EXPECT_EQ(r.exitCode, 256 - 3) << r.out;
    EXPECT_EQ(r.out.find("<*Error*>"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("---> Scan Pitch"), std::string::npos) << r.out;
    EXPECT_EQ(ReadFile("snap.out"), "STATUS = -3 \nNSkvnSlvEnd(80026)\n");
  }
}

}  // namespace
