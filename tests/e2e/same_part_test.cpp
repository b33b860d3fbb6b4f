// The same part written another way gives the same run: a choice of the
// safe-path table's cases (every shape class, every tool kind and every
// area type at least once, not every combination), each also written as
// another CAD system might export it (the tests' own writers,
// part_writers.h): moved far off, turned about z by 30 degrees and by an
// angle that is no round number, scaled x10 and x0.1, each region loop
// started at its next boundary, each area curve set written backwards,
// every record's box grown by a quarter. Each row runs the first writing
// and the written one: the same exit status, and when it is 0 the paths,
// moved back into the first writing's frame, judged by the path checker
// against the first writing's exact faces and area as the safe-path table
// judges them (out of the part, contacts inside, covered). The written run
// may use three times the first writing's CPU time and a few seconds more:
// a run that would not end is ended by the limit and fails its row.
//
// With SAME_PART_DIR set, each row's files stay in SAME_PART_DIR/<row>/
// (first/ and written/, each with param.txt, area.fig, region.fig and the
// path output file), runnable as they are by the program.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/case_run.h"
#include "tests/e2e/korvan_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/part_writers.h"
#include "tests/support/path_check.h"
#include "tests/support/test_dirs.h"

namespace {

using anacase::kOnPart;
using anacase::Params;
using anacase::Plan;
using anacase::Rect;
using korvan_test::AreaSpec;
using partwrite::Writing;

// A case as the safe-path table makes it.
struct Case {
  std::string name;
  std::function<anacase::Part()> make;
  AreaSpec area;
  Params prm;
  double coverPitch = 0;  // the pitch of a PITCH_TYPE NUM case
};

Params P(const std::string& type, const std::string& way,
         const std::string& pitch = "PITCH DIST 1.0", const std::string& pick = "LINE 5.0") {
  Params p;
  p.areaType = type;
  p.way = way;
  p.pitch = pitch;
  p.pickfeed = pick;
  return p;
}
Params Tool(Params p, const std::string& kind, double endRadius = 0.0, double dia = 6.0) {
  p.tool = kind;
  p.endRadius = endRadius;
  p.diameter = dia;
  return p;
}
Params Axis5(Params p) {
  p.axis = "5D";
  return p;
}
Params Tolerance(Params p, double t) {
  p.tolerance = t;
  p.distance = t;  // TOLERANCE is held to DISTANCE
  return p;
}
AreaSpec Loops(std::vector<Plan> l, double z = kOnPart) {
  return {AreaSpec::kLoops, std::move(l), {}, {}, z};
}
AreaSpec RectSpec(Plan r) { return {AreaSpec::kRect, {std::move(r)}, {}, {}, kOnPart}; }
AreaSpec Guide(Plan outline, Plan guide, double z = kOnPart) {
  return {AreaSpec::kGuide, {std::move(outline)}, {std::move(guide)}, {}, z};
}

// A polygon of 72 corners on the circle about (cx, cy).
Plan Round(double cx, double cy, double r) {
  Plan p;
  for (int k = 0; k < 72; ++k)
    p.push_back(
        {cx + r * std::cos(k * anacase::kPi / 36), cy + r * std::sin(k * anacase::kPi / 36)});
  return p;
}

// An area on the torus: between radii r0 and r1, angles a0 to a1 degrees.
Plan TorusSector(double r0, double r1, int a0, int a1) {
  Plan p;
  for (int a = a0; a <= a1; a += 5) {
    const double t = a * anacase::kPi / 180;
    p.push_back({r1 * std::cos(t), r1 * std::sin(t)});
  }
  for (int a = a1; a >= a0; a -= 5) {
    const double t = a * anacase::kPi / 180;
    p.push_back({r0 * std::cos(t), r0 * std::sin(t)});
  }
  return p;
}

const Plan kLShape = {{5, 5}, {35, 5}, {35, 20}, {25, 20}, {25, 28}, {5, 28}};

// Every case is written in every way; its first writing is the safe-path
// table's row of the same name where there is one.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"plate L CLOSE", [] { return anacase::Plate(0, 40, 0, 30); }, Loops({kLShape}),
       P("CLOSE", "2WAY")},
      {"plate MD", [] { return anacase::Plate(0, 40, 0, 30); },
       {AreaSpec::kMd,
        {Rect(5, 35, 5, 25)},
        {{{10, 0}, {10, 30}}, {{30, 0}, {30, 30}}},
        {Rect(15, 20, 10, 15)},
        kOnPart},
       P("MIDRECT", "1WAY")},
      {"plate CLOSE flat end", [] { return anacase::Plate(0, 40, 0, 30); },
       Loops({Rect(5, 35, 5, 25)}), Tool(P("CLOSE", "2WAY"), "FLAT")},
      {"plate CLOSE bull nose 5-axis", [] { return anacase::Plate(0, 40, 0, 30); },
       Loops({Rect(5, 35, 5, 25)}), Axis5(Tool(P("CLOSE", "2WAY"), "RADIUS", 1.0))},
      {"half cylinder CLOSE 2WAY", [] { return anacase::HalfCylinder(10, true); },
       Loops({Rect(-18, 18, 5, 25)}), P("CLOSE", "2WAY")},
      {"sphere cap CLOSE tolerance 0.02", anacase::SphereCap, Loops({Rect(-15, 15, -15, 15)}),
       Tolerance(P("CLOSE", "2WAY"), 0.02)},
      {"quarter torus CLOSE 1WAY 5-axis", anacase::QuarterTorus,
       Loops({TorusSector(11, 19, 10, 80)}), Axis5(P("CLOSE", "1WAY"))},
      {"boss 2DRING", anacase::Boss, Loops({Rect(-25, 25, -15, 15), Rect(-12, 12, -8, 8)}),
       P("2DRING", "1WAY")},
      {"round boss CLOSE ball", [] { return anacase::RoundBoss(); }, Loops({Rect(4, 36, 4, 36)}),
       P("CLOSE", "2WAY", "PITCH DIST 1.0", "HIGH")},
      {"round boss RING ball", [] { return anacase::RoundBoss(); },
       Loops({Rect(4, 36, 4, 36), Round(anacase::kRoundBossX, anacase::kRoundBossY, 5)}),
       P("RING", "1WAY", "PITCH CUSP 0.05")},
      {"pocket GUIDE 1WAY", [] { return anacase::Pocket(0); },
       Guide(Rect(-10, 50, -10, 30), {{-15, 0}, {55, 20}}, 0.0), P("GUIDE", "1WAY")},
      {"dome GUIDE ball", anacase::DomeOnFloor,
       Guide(Rect(-20, 20, -20, 20), {{-25, -15}, {25, 15}}), P("GUIDE", "2WAY")},
      {"fillet CLOSE ball", anacase::Fillet, Loops({Rect(5, 35, 5, 28)}), P("CLOSE", "2WAY")},
      {"slot CLOSE ball", anacase::Slot, Loops({Rect(2, 38, 8, 22)}), P("CLOSE", "2WAY")},
      {"ramp RECT ball", anacase::Ramp, RectSpec(Rect(5, 35, 5, 25)), P("RECT", "2WAY")},
      {"example cylinder 5-axis RECT NUM", anacase::ExampleCylinder,
       RectSpec(Rect(-12, 12, 5, 35)), Axis5(P("RECT", "2WAY", "NUM 11")), 3.0},
  };
  return cases;
}

// Cases too costly to write every way, each with the writings that show
// what the first writing does not.
struct Extra {
  Case c;
  std::vector<Writing (*)()> writings;
};

const std::vector<Extra>& Extras() {
  static const std::vector<Extra> extras = {
      {{"round boss GUIDE flat end", [] { return anacase::RoundBoss(); },
        Guide(Rect(4, 36, 4, 36), {{0, 6}, {40, 34}}), Tool(P("GUIDE", "2WAY"), "FLAT")},
       {partwrite::Turned30, partwrite::AreaBackwards, partwrite::LooseBoxes}},
      {{"dome CLOSE bull nose", anacase::DomeOnFloor, Loops({Rect(-20, 20, -20, 20)}),
        Tool(P("CLOSE", "2WAY"), "RADIUS", 2, 10)},
       {partwrite::LoopsNextBoundary}},
  };
  return extras;
}

struct Row {
  std::string name;
  const Case* c;
  Writing w;
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> r;
    const std::vector<Writing (*)()> every = {
        partwrite::Moved,      partwrite::Turned30,          partwrite::TurnedOdd,
        partwrite::ScaledUp,   partwrite::ScaledDown,        partwrite::LoopsNextBoundary,
        partwrite::AreaBackwards, partwrite::LooseBoxes};
    for (const Case& c : Cases())
      for (const auto w : every) r.push_back({c.name + " " + w().name, &c, w()});
    for (const Extra& e : Extras())
      for (const auto w : e.writings) r.push_back({e.c.name + " " + w().name, &e.c, w()});
    return r;
  }();
  return rows;
}

struct FileRun {
  int exitCode = 0;
  std::string out;
  std::string path;  // the path output file's bytes; empty unless exitCode is 0
  double cpuSeconds = 0;
};

// The files of a case written into dir (made absolute, the parameter file
// naming it), run within the CPU limit (none when 0).
FileRun RunFiles(const std::string& dir, const korvan_test::FigModel& region,
             const korvan_test::FigModel& area, const std::string& paramText,
             const std::string& caseName, double cpuLimit) {
  std::filesystem::create_directories(dir);
  korvan_test::WriteFile(dir + "/region.fig", korvan_test::BuildFigure(region));
  korvan_test::WriteFile(dir + "/area.fig", korvan_test::BuildFigure(area));
  korvan_test::WriteFile(dir + "/param.txt", paramText);
  std::filesystem::remove(dir + "/" + caseName);
  const double cpu0 = korvan_test::CpuSeconds(RUSAGE_CHILDREN);
  const korvan_test::KorvanRun k =
      korvan_test::RunKorvan(dir + "/param.txt", nullptr, nullptr, cpuLimit);
  FileRun r;
  r.cpuSeconds = korvan_test::CpuSeconds(RUSAGE_CHILDREN) - cpu0;
  r.exitCode = k.exitCode;
  r.out = k.out;
  if (k.exitCode == 0) r.path = korvan_test::ReadFile(dir + "/" + caseName);
  return r;
}

// Where a row's files go: SAME_PART_DIR/<row> when it is set, else the
// test's own directory.
std::string RowDir(const Row& row) {
  const char* keep = std::getenv("SAME_PART_DIR");
  const std::string base = keep != nullptr && *keep != '\0' ? std::string(keep) : "same_part";
  return std::filesystem::absolute(base + "/" + korvan_test::RowTestName(row.name)).string();
}

// The written run's CPU time: three times the first writing's and a few
// seconds for the start and the rounding of a short run.
constexpr double kCpuFactor = 3.0, kCpuFloor = 5.0;

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class SamePart : public ::testing::TestWithParam<Row> {};

TEST_P(SamePart, WrittenAnotherWayRunsTheSame) {
  const Row& row = GetParam();
  const Case& c = *row.c;
  const anacase::Part part = c.make();
  const korvan_test::FigModel area = korvan_test::AreaFile(part, c.area);
  const std::string dir = RowDir(row);

  const FileRun first = RunFiles(dir + "/first", part.region, area,
                             anacase::ParamFile(c.prm, dir + "/first"), c.prm.caseName, 0);

  korvan_test::FigModel region2, area2;
  std::string why, param2;
  ASSERT_TRUE(partwrite::WriteRegion(part.region, row.w, &region2, &why)) << why;
  ASSERT_TRUE(partwrite::WriteArea(area, row.w, &area2, &why)) << why;
  ASSERT_TRUE(partwrite::WriteParamFile(c.prm, dir + "/written", row.w, &param2, &why)) << why;
  const double limit = kCpuFactor * first.cpuSeconds + kCpuFloor;
  const FileRun written = RunFiles(dir + "/written", region2, area2, param2, c.prm.caseName, limit);

  pathcheck::Report rep;
  std::string back;
  if (written.exitCode == 0 && first.exitCode == 0) {
    ASSERT_TRUE(partwrite::MovePathsBack(written.path, row.w, &back, &why)) << why;
    pathcheck::Options o = korvan_test::RowOptions(c.area, c.prm, c.coverPitch);
    o.tolerance = partwrite::JudgedTolerance(c.prm, row.w);
    rep = pathcheck::CheckPathFile(back, part, o);
  }
  std::printf("[ same part ] %s: status %d (first %d); CPU %.1f s (first %.1f s, limit %.0f s)%s%s\n",
              row.name.c_str(), written.exitCode, first.exitCode, written.cpuSeconds,
              first.cpuSeconds, limit, back.empty() ? "" : "; ",
              back.empty() ? "" : rep.Summary().c_str());
  ASSERT_EQ(written.exitCode, first.exitCode)
      << (written.exitCode < -1000 ? "ended by a signal (the CPU limit?)\n" : "") << written.out;
  if (first.exitCode != 0) return;
  ASSERT_EQ(rep.error, "");
  const double tol = partwrite::JudgedTolerance(c.prm, row.w);
  EXPECT_GT(rep.contacts, 0);
  EXPECT_LE(rep.worstDepth, tol) << rep.Summary();
  EXPECT_EQ(rep.outside, 0) << rep.Summary();
  EXPECT_EQ(rep.gapsOver, 0) << rep.Summary();
  EXPECT_EQ(rep.scallopsOver, 0) << rep.Summary();
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return korvan_test::RowTestName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Rows, SamePart, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
