// The program korvan through the 3D offset on the pocket in a block (files
// written by the tests' figure writers): areas of each type laid onto the
// block's top, where a ball of radius 3 rests at height 3 in closed form.
// The offset lines of every divided area, written by the stage's traced
// debug files, lie on that height and along the area's outline (a GUIDE
// area's base line along its guide); the divided areas and the type
// changes are those of the area's loops; an area the scan model does not
// reach ends the run with warning 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "tests/e2e/korvan_run.h"
#include "tests/support/dbg_path_reader.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/pocket_case.h"
#include "tests/support/test_dirs.h"

namespace {

using korvan_test::KorvanRun;
using korvan_test::ReadFile;
using korvan_test::RunKorvan;
using korvan_test::WriteFile;

constexpr double kTol = 0.01;   // TOLERANCE and DISTANCE of the case
constexpr double kBall = 3.0;   // ball radius

using Rect = pocket::Rect;
using excase::LineArea;
using pocket::GuideArea;
using pocket::LoopArea;

// Writes the case (region: the pocket block) and its snap control, which
// traces the 3D offset stage (so that it writes its debug files) and its
// judgement of the offset lines.
std::string Case(const std::string& name, const korvan_test::FigModel& area,
                 const std::string& areaType, const std::string& extra = "") {
  std::filesystem::create_directories("pocket");
  std::filesystem::create_directories("path");
  std::filesystem::create_directories("SNAP");
  WriteFile("SNAP/snapctrl", "SNAP ON\n82030\n82031\n");
  WriteFile("pocket/" + name + ".fig", korvan_test::BuildFigure(area));
  WriteFile("pocket/region.fig", korvan_test::BuildFigure(pocket::Region()));
  const std::string prm = "pocket/" + name + ".txt";
  WriteFile(prm, pocket::Parameters(name + ".fig", areaType, false, "CREMESH OFF\n" + extra));
  return prm;
}

using P3 = std::array<double, 3>;

// The element paths of a debug path file, as points.
std::vector<std::vector<P3>> Paths(const std::string& file) {
  const korvan_test::DbgPathFile f = korvan_test::ReadDbgPathFile(file);
  EXPECT_EQ(f.error, "") << file;
  std::vector<std::vector<P3>> out;
  for (const auto& p : f.paths) {
    std::vector<P3> v;
    for (const auto& q : p.points) v.push_back({q.x, q.y, q.z});
    out.push_back(v);
  }
  return out;
}

double SegDist(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double l2 = dx * dx + dy * dy;
  double u = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
  u = std::clamp(u, 0.0, 1.0);
  return std::hypot(px - (ax + u * dx), py - (ay + u * dy));
}

// Plan distance from (x, y) to the outline of r.
double RectDist(double x, double y, const Rect& r) {
  const double c[5][2] = {{r[0], r[2]}, {r[1], r[2]}, {r[1], r[3]}, {r[0], r[3]}, {r[0], r[2]}};
  double d = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 4; ++i) d = std::min(d, SegDist(x, y, c[i][0], c[i][1], c[i + 1][0], c[i + 1][1]));
  return d;
}

// Plan distance from (x, y) to the polyline.
double PolyDist(double x, double y, const std::vector<P3>& v) {
  double d = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    d = std::min(d, SegDist(x, y, v[i][0], v[i][1], v[i + 1][0], v[i + 1][1]));
  return d;
}

// Twice the signed plan area of the polyline closed by its first point.
double SignedArea(const std::vector<P3>& v) {
  double a = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const P3& p = v[i];
    const P3& q = v[(i + 1) % v.size()];
    a += p[0] * q[1] - q[0] * p[1];
  }
  return a;
}

double ScanPitch(const std::string& out) {
  const std::string key = "---> Scan Pitch : ";
  const std::size_t at = out.find(key);
  return at == std::string::npos ? std::numeric_limits<double>::quiet_NaN()
                                 : std::stod(out.substr(at + key.size()));
}

// The run passes the 3D offset, the CL stage and the path output and ends
// normally.
void ExpectPastOffset(const KorvanRun& r) {
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find(">> NORMAL END AT "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("NSkvnOffAre ERROR"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("CANNOT OFSET"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("<*Error*>"), std::string::npos) << r.out;
}

// Each offset line of a divided area: on the tool-centre height over the
// top (the ball resting on the plane, every outline at least 5 from the
// opening), within DISTANCE plus a scan pitch of its loop's outline in
// plan, and following that outline over the stretch it covers (every
// sample of the stretch within the same bound of the line).
struct OutlineCase {
  const char* name;
  korvan_test::FigModel area;
  std::string areaType;
  std::string extra;
  // The outline of each offset line, in chain order; a guide's straight
  // stretch as a rectangle of no height.
  std::vector<Rect> loops;
  // Stretch of the loop the line must follow: all of it, or for a RECT
  // base line the side from corner 0 to corner 1.
  bool bottomOnly;
  // The traced judgement of the island's line: "revflg=0" kept, "revflg=1"
  // turned round; empty when the area has no island.
  std::string island;
};

class KorvanOffset3D : public ::testing::Test {};

TEST_F(KorvanOffset3D, OffsetLinesLieOnTheModelAlongTheOutline) {
  const double z = pocket::kTop;
  const Rect outer = pocket::kArea;
  const Rect island{-5, 45, -5, 25};
  const Rect islandCw{45, -5, -5, 25};  // corners written clockwise
  const OutlineCase cases[] = {
      {"close", LoopArea({{outer}}), "CLOSE 2WAY", "", {outer}, false, ""},
      // Base loop and assist loop; with OFS_SIDE 2WAY both become lines.
      {"ring", LoopArea({{outer}, {island}}), "RING 2WAY", "OFS_SIDE 2WAY\n", {outer, island},
       false, "islandflg=2 revflg=0"},
      // The island given clockwise: its line is turned round.
      {"ringcw", LoopArea({{outer}, {islandCw}}), "RING 2WAY", "OFS_SIDE 2WAY\n",
       {outer, island}, false, "islandflg=2 revflg=1"},
      // Bottom, top, left, right: with 1WAY only the base line (bottom).
      {"rect",
       LineArea({{{{outer[0], outer[2], z}, {outer[1], outer[2], z}}},
                 {{{outer[0], outer[3], z}, {outer[1], outer[3], z}}},
                 {{{outer[0], outer[2], z}, {outer[0], outer[3], z}}},
                 {{{outer[1], outer[2], z}, {outer[1], outer[3], z}}}}),
       "RECT 2WAY", "", {outer}, true, ""},
      // A guide across the area, cut at the outline: with 1WAY the base
      // line alone, along the guide from one side of the outline to the
      // other.
      {"guide", GuideArea({{-15.0, -5.0, z}, {55.0, -5.0, z}}, outer), "GUIDE 2WAY", "",
       {{outer[0], outer[1], -5.0, -5.0}}, true, ""},
      // Across the other way, beside the opening.
      {"guidey", GuideArea({{45.0, -15.0, z}, {45.0, 35.0, z}}, outer), "GUIDE 2WAY", "",
       {{45.0, 45.0, outer[2], outer[3]}}, false, ""},
  };
  for (const OutlineCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("path");
    const KorvanRun r = RunKorvan(Case(c.name, c.area, c.areaType, c.extra), "snap.out");
    ExpectPastOffset(r);
    const double pitch = ScanPitch(r.out);
    ASSERT_GT(pitch, 0.0) << r.out;
    const double near = kTol + pitch;
    // One divided area: its files and no second one.
    EXPECT_FALSE(std::filesystem::exists("path/POCKETB01"));
    const std::vector<std::vector<P3>> lines = Paths("path/POCKETB00");
    ASSERT_EQ(lines.size(), c.loops.size());
    for (std::size_t l = 0; l < lines.size(); ++l) {
      SCOPED_TRACE("line " + std::to_string(l));
      const std::vector<P3>& v = lines[l];
      ASSERT_GE(v.size(), 2u);
      for (const P3& p : v) {
        EXPECT_NEAR(p[2], pocket::kTop + kBall, kTol) << p[0] << ", " << p[1];
        EXPECT_LE(RectDist(p[0], p[1], c.loops[l]), near) << p[0] << ", " << p[1];
      }
      const Rect& q = c.loops[l];
      // Samples of the stretch, kept four pitches away from the corners:
      // the projection rounds them, and a side of a RECT area ends at the
      // cut point where the rounding begins.
      std::vector<std::array<double, 2>> samples;
      const int n = 200;
      for (int i = 1; i < n; ++i) {
        const double u = static_cast<double>(i) / n;
        const double x = q[0] + u * (q[1] - q[0]), y = q[2] + u * (q[3] - q[2]);
        samples.push_back({x, q[2]});
        if (c.bottomOnly) continue;
        samples.push_back({x, q[3]});
        samples.push_back({q[0], y});
        samples.push_back({q[1], y});
      }
      for (const auto& sp : samples) {
        if (std::min(std::fabs(sp[0] - q[0]), std::fabs(sp[0] - q[1])) < 4 * pitch &&
            std::min(std::fabs(sp[1] - q[2]), std::fabs(sp[1] - q[3])) < 4 * pitch)
          continue;
        EXPECT_LE(PolyDist(sp[0], sp[1], v), near) << sp[0] << ", " << sp[1];
      }
    }
    // The island's line turns the way of the base loop's, whichever way it
    // was written: with the ring on opposite sides of the two, the judged
    // sides of their lines differ and the CL stage cuts each from its side.
    if (lines.size() == 2) {
      EXPECT_GT(SignedArea(lines[0]) * SignedArea(lines[1]), 0.0);
    }
    const std::string snap = ReadFile("snap.out");
    if (c.island.empty()) {
      EXPECT_EQ(snap.find("islandflg="), std::string::npos);
    } else {
      EXPECT_NE(snap.find(c.island), std::string::npos) << snap.substr(0, 2000);
    }
  }
}

// With LDMTYPE 1AREA a CLOSE area whose offset line is not longer than the
// tool's diameter is given up; as the only area it cannot be offset: the
// run ends with warning 1.
TEST_F(KorvanOffset3D, AreaShorterThanTheToolCannotBeOffset) {
  const KorvanRun r = RunKorvan(
      Case("tiny", LoopArea({{{10.0, 11.0, -15.0, -14.0}}}), "CLOSE 2WAY", "LDMTYPE 1AREA\n"),
      "snap.out");
  // The length test judged the line: some length, not above the diameter.
  const std::string snap = ReadFile("snap.out");
  const std::size_t at = snap.find("linelng ");
  ASSERT_NE(at, std::string::npos) << snap.substr(0, 2000);
  const double len = std::stod(snap.substr(at + 8));
  EXPECT_GT(len, 0.0);
  EXPECT_LE(len, 6.0);
  EXPECT_NE(r.out.find("\n### NSkvnSlvMan WARNING(1):CANNOT OFSET ret = 1\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_EQ(r.out.find("NSkvnOutMclmn"), std::string::npos) << r.out;
}

}  // namespace
