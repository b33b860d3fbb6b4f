// The program korvan in the MD mode (files written by the tests' figure
// writers): guide lines across the machining area, the machining area
// itself and a removal area, in that order in the area file, on the pocket
// in a block and on a wavy face.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/korvan_run.h"
#include "tests/support/face_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/md_case.h"
#include "tests/support/path_file_reader.h"
#include "tests/support/pocket_case.h"
#include "tests/support/test_dirs.h"

namespace {

using korvan_test::KorvanRun;
using korvan_test::ReadFile;
using korvan_test::RunKorvan;
using korvan_test::WriteFile;

using Rect = std::array<double, 4>;  // x min, x max, y min, y max

constexpr double kBall = 3.0;  // ball radius

// A rectangle on the top plane as a loop of the area file.
mdcase::Shape Loop(const Rect& r) {
  return {{{r[0], r[2], pocket::kTop}, {r[1], r[2], pocket::kTop}, {r[1], r[3], pocket::kTop},
           {r[0], r[3], pocket::kTop}},
          true};
}

std::string Case(const std::string& name, const korvan_test::FigModel& area,
                 const std::string& extra = "") {
  std::filesystem::create_directories("pocket");
  std::filesystem::create_directories("path");
  WriteFile("pocket/" + name + ".fig", korvan_test::BuildFigure(area));
  WriteFile("pocket/region.fig", korvan_test::BuildFigure(pocket::Region()));
  const std::string prm = "pocket/" + name + ".txt";
  WriteFile(prm, pocket::Parameters(name + ".fig", "MIDRECT", false, "CREMESH OFF\n" + extra));
  return prm;
}

// A guide line across the machining area at x.
mdcase::Shape Guide(double x) {
  return {{{x, pocket::kArea[2] - 5.0, pocket::kTop}, {x, pocket::kArea[3] + 5.0, pocket::kTop}}};
}

// The ball's centre over plan point (x, y) in closed form: on the top
// outside the opening; inside it on the rim while the ball reaches it
// (plan distance a from the rim below the radius), else on the floor.
double CentreHeight(double x, double y) {
  const Rect& o = pocket::kOpen;
  const bool inside = x > o[0] && x < o[1] && y > o[2] && y < o[3];
  if (!inside) return pocket::kTop + kBall;
  const double a = std::min({x - o[0], o[1] - x, y - o[2], o[3] - y});
  return a < kBall ? pocket::kTop + std::sqrt(kBall * kBall - a * a) : pocket::kFloor + kBall;
}
// Plan distance from (x, y) inward to the opening's rim; negative outside.
double InsideOpening(double x, double y) {
  const Rect& o = pocket::kOpen;
  return std::min({x - o[0], o[1] - x, y - o[2], o[3] - y});
}

bool InRect(double x, double y, const Rect& r, double grow) {
  return x > r[0] - grow && x < r[1] + grow && y > r[2] - grow && y < r[3] + grow;
}

// Plan distance from (x, y) to the segment a-b.
double SegDist(double x, double y, const std::array<double, 3>& a, const std::array<double, 3>& b) {
  const double ex = b[0] - a[0], ey = b[1] - a[1];
  const double l2 = ex * ex + ey * ey;
  const double u = l2 > 0 ? std::clamp(((x - a[0]) * ex + (y - a[1]) * ey) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(x - a[0] - u * ex, y - a[1] - u * ey);
}

using Path = std::vector<std::array<double, 3>>;

// Whether q lies on the straight move from p to r, between them.
bool OnStraightMove(const std::array<double, 3>& p, const std::array<double, 3>& q,
                    const std::array<double, 3>& r) {
  double pr = 0, pq = 0, dot = 0;
  for (int i = 0; i < 3; ++i) {
    pr += (r[i] - p[i]) * (r[i] - p[i]);
    pq += (q[i] - p[i]) * (q[i] - p[i]);
    dot += (r[i] - p[i]) * (q[i] - p[i]);
  }
  if (pr <= 0 || dot <= 0 || dot >= pr) return false;
  return pq - dot * dot / pr < 1e-8;  // the square of q's distance from the move
}

// The tool centres of every element path of a path output file.
std::vector<Path> ToolPaths(const std::string& file) {
  const korvan_test::PathFile f = korvan_test::ReadPathFile(ReadFile(file));
  EXPECT_EQ(f.error, "") << file;
  std::vector<Path> cl;
  for (const auto& e : f.ents) {
    korvan_test::PathFileElt elt;
    if (!korvan_test::DecodeElt(e, &elt)) continue;
    cl.emplace_back();
    for (const auto& q : elt.pts) cl.back().push_back(q.pnt);
  }
  return cl;
}

// Every tool centre inside the machining area (within areaSlack) and
// outside the removal area (within slack), and every sample of a grid of the given step over the
// machining area, away from both outlines by a step, within reach of a
// path in plan.
void ExpectInsideAndSwept(const std::vector<Path>& cl, const Rect& area, double areaSlack,
                          const Rect& removal, double slack, double step, double reach) {
  ASSERT_FALSE(cl.empty());
  for (const Path& path : cl) {
    for (const auto& q : path) {
      ASSERT_TRUE(InRect(q[0], q[1], area, areaSlack)) << q[0] << "," << q[1];
      ASSERT_FALSE(InRect(q[0], q[1], removal, -slack)) << q[0] << "," << q[1];
    }
  }
  for (double x = area[0] + step; x < area[1] - step; x += step) {
    for (double y = area[2] + step; y < area[3] - step; y += step) {
      if (InRect(x, y, removal, step)) continue;
      double d = 1e9;
      for (const Path& path : cl)
        for (std::size_t k = 0; k + 1 < path.size(); ++k) d = std::min(d, SegDist(x, y, path[k], path[k + 1]));
      EXPECT_LE(d, reach) << x << "," << y;
    }
  }
}

// Two guide lines across the machining area and a removal area on the top:
// the run goes through MD-OFFSET (the corners of its divided areas revised),
// the CL stage and the path output to its normal end. Every tool centre of the path file lies on the closed-form
// height of the ball over the block, inside the machining area and outside
// the removal area (within DISTANCE plus a scan pitch, the offset's
// resolution), and the paths sweep the machining area: every sample of a
// grid over it, away from its outline and the removal area, lies within a
// path pitch of a path in plan.
TEST(KorvanMdOffset, TwoGuidesAndARemovalAreaRunToTheEnd) {
  const Rect removal{18.0, 26.0, 22.0, 28.0};
  const KorvanRun r = RunKorvan(Case(
      "mdtwo", mdcase::AreaFile({Guide(15.0), Guide(30.0), Loop(pocket::kArea), Loop(removal)}), "DBGMODE ON\n"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  // Every corner of the three divided areas is revised: a corner whose end
  // correction, rebuilt line or new region fails says so with DBGMODE ON.
  EXPECT_EQ(r.out.find("Not RRemove"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[NSkvnMakDivAr ERROR]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("NORMAL END"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("NSkvnOffAreMD ERROR"), std::string::npos) << r.out;
  const std::vector<Path> cl = ToolPaths("pocket/POCKET");
  // The scan planes x = 3 and x = 37 lie in the ball centre's offsets of
  // the opening's walls: no cutting path there may be a mere rise up the
  // wall, without length in plan.
  const korvan_test::PathFile pf = korvan_test::ReadPathFile(ReadFile("pocket/POCKET"));
  for (const auto& e : pf.ents) {
    korvan_test::PathFileElt elt;
    if (!korvan_test::DecodeElt(e, &elt) || elt.flags[2] != 1 || elt.pts.empty()) continue;
    double reach = 0;
    for (const auto& q : elt.pts) {
      reach = std::max(reach, std::hypot(q.pnt[0] - elt.pts[0].pnt[0], q.pnt[1] - elt.pts[0].pnt[1]));
    }
    EXPECT_GE(reach, 0.001) << elt.pts.size() << " points at " << elt.pts[0].pnt[0] << ","
                            << elt.pts[0].pnt[1];
  }
  // Slack: DISTANCE, and for the removal area also a scan pitch.
  ExpectInsideAndSwept(cl, pocket::kArea, 0.01, removal, 0.01 + 0.42, 1.0, 0.5);
  // The heights: where the ball drops down the opening's wall they turn on
  // the plan position too steeply to judge. A point that splits a straight
  // move climbing out of the opening (put in where the move passes the rim)
  // stands on that move, above the part: it must only not be below it.
  for (const Path& path : cl) {
    for (std::size_t k = 0; k < path.size(); ++k) {
      const auto& q = path[k];
      const double a = InsideOpening(q[0], q[1]);
      if (a > kBall - 0.5 && a < kBall + 0.2) continue;
      const double h = CentreHeight(q[0], q[1]);
      if (k > 0 && k + 1 < path.size() && q[2] > h && OnStraightMove(path[k - 1], q, path[k + 1])) {
        continue;
      }
      ASSERT_NEAR(q[2], h, 0.05) << q[0] << "," << q[1];
    }
  }
}

// A machining area smaller than the ball: its offset outline holds no
// section of the guide line, and the stage ends the run with an error.
TEST(KorvanMdOffset, AreaSmallerThanTheToolEndsTheStage) {
  const KorvanRun r = RunKorvan(
      Case("mdtiny", mdcase::AreaFile({Guide(10.5), Loop({10.0, 11.0, -15.0, -14.0})}), "DBGMODE ON\n"));
  EXPECT_NE(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("[NSkvnOffAreMD ERROR]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ERROR END"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists("pocket/POCKET"));
}

// Two guide lines across a machining area on a wavy face (heights -10 to
// 30) with a removal area: every divided area gets its uncut region (none
// is switched off), and the run ends normally with its paths inside the
// machining area and outside the removal area, sweeping the area.
TEST(KorvanMdOffset, TwoGuidesOnAWavyFace) {
  smcase::Face f;
  static const double w[4] = {0.0, 1.0, -1.0, 0.0};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) f.z[j][i] = 10.0 * (w[i] + w[j]) + 10.0 * w[i] * w[j];
  auto onFace = [&](const smcase::Plan& plan, bool closed) {
    mdcase::Shape s;
    s.closed = closed;
    for (const auto& [x, y] : plan) s.pts.push_back({x, y, f.Height(x, y)});
    return s;
  };
  auto guide = [&](double x) {
    smcase::Plan p;
    for (int i = 0; i <= 48; ++i) p.push_back({x, 2.0 + 96.0 * i / 48});
    return onFace(p, false);
  };
  const Rect area{10.0, 90.0, 10.0, 90.0}, removal{45.0, 55.0, 40.0, 60.0};
  WriteFile("region.fig", korvan_test::BuildFigure(smcase::Region(f)));
  WriteFile("area.fig", korvan_test::BuildFigure(mdcase::AreaFile(
                            {guide(35.0), guide(65.0),
                             onFace(smcase::RectPlan(area[0], area[1], area[2], area[3], 40), true),
                             onFace(smcase::RectPlan(removal[0], removal[1], removal[2], removal[3], 10),
                                    true)})));
  smcase::Case c;
  c.areaType = "MIDRECT";
  c.pitch = "PITCH DIST 1.0";
  c.mesh = 0.005;
  c.extra = "DBGMODE ON\n";
  std::filesystem::create_directories("path");
  WriteFile("param.txt", smcase::Param(c, "."));
  const KorvanRun r = RunKorvan("param.txt");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("NORMAL END"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[NSkvnMakUcrMD ERROR]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[NSkvnMakDivAr ERROR]"), std::string::npos) << r.out;
  // Slack: DISTANCE plus the scan pitch.
  ExpectInsideAndSwept(ToolPaths("SMCASE"), area, 1.01, removal, 1.01, 2.0, 1.0);
}

}  // namespace
