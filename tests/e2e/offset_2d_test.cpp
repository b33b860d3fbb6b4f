// The program korvan on 2D areas: the example case as a 2D CLOSE area
// passes the stage 2D-OFFSET and finds a first step for every trace start,
// and a 2D GUIDE area whose guide crosses no scan line ends the run with
// status 9 after the warning block. The guide area's file comes from the
// tests' figure writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/korvan_run.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/test_dirs.h"

namespace {

using korvan_test::ReadFile;
using korvan_test::WriteFile;

using korvan_test::KorvanRun;
using korvan_test::RunKorvan;

using korvan_test::ExampleAs;

TEST(Korvan2D, CloseAreaPassesTheTwoDimensionalOffset) {
  const KorvanRun r = RunKorvan(ExampleAs("2DCLOSE"));
  EXPECT_EQ(r.out.find("[NSkvnOffAre2D ERROR]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Warning] Given 2D-Kako-Area is not in Kako-Srf."), std::string::npos)
      << r.out;
  // -4 (252) ends a run whose offset failed, 9 one whose area is off the
  // surfaces.
  EXPECT_NE(r.exitCode, 252) << r.out;
  EXPECT_NE(r.exitCode, 9) << r.out;
  // The narrow strip the last ring leaves along the outline is traced as a
  // line of its own: every trace start finds its first step.
  EXPECT_EQ(r.out.find("Not Get Best Trace Point"), std::string::npos) << r.out;
}

TEST(Korvan2D, GuideCrossingNoScanLineEndsWithStatusNine) {
  const std::string prm = ExampleAs("2DGUIDE");
  // A guide 0.02 long inside the area, then the area's outline.
  korvan_test::FigModel m = excase::ExampleArea();
  std::vector<korvan_test::FigEntity> ents;
  const entenc::V3 g0{10.013, 15.017, 0}, g1{10.027, 15.031, 0};
  ents.push_back(excase::Ent(220, entenc::lin(excase::Line(g0, g1)), 201));
  entenc::CrvSet gs{};
  gs.ocflg = 1;
  gs.box = excase::BoxOf({g0, g1});
  gs.ctol = {0.01, 0.0174533};
  gs.ents.push_back({1, 1});
  ents.push_back(excase::Ent(400, entenc::crvset(gs), 202));
  // The outline's lines and set follow, its set renumbered past the guide.
  const entenc::V3 c[4] = {{-15, 5, 0}, {45, 5, 0}, {45, 25, 0}, {-15, 25, 0}};
  entenc::CrvSet os{};
  os.ocflg = 2;
  os.box = excase::BoxOf({c[0], c[1], c[2], c[3]});
  os.ctol = {0.01, 0.0174533};
  for (int i = 0; i < 4; ++i) {
    ents.push_back(excase::Ent(220, entenc::lin(excase::Line(c[i], c[(i + 1) % 4])), 101 + i));
    os.ents.push_back({3 + i, 1});
  }
  ents.push_back(excase::Ent(400, entenc::crvset(os), 105));
  m.ents = ents;
  WriteFile("examples/basic/area.fig", korvan_test::BuildFigure(m));
  const KorvanRun r = RunKorvan(prm);
  EXPECT_EQ(r.exitCode, 9) << r.out;
  EXPECT_NE(r.out.find("\n*************************************************************\n"
                       "   [Warning] Given 2D-Kako-Area is not in Kako-Srf.\n"
                       "   [Warning] In this case, not Support now.\n"
                       "*************************************************************\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
