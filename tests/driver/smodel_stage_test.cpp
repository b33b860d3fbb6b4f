// Steps of SET S_MODEL against values worked out here: the scan settings of
// the stage's example for both pitch rules, and the point marks of
// hand-built scan polylines (figure class, motion-type code by clusters,
// vertical runs).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "driver/smodel_internal.h"
#include "entity/nsapi.h"
#include "scan/nsscn.h"
#include "tests/driver/driver_fixture.h"

namespace {

class ScanSettingsTest : public korvan_test::DriverTest {
 protected:
  void SetUp() override {
    korvan_test::DriverTest::SetUp();
    ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
  }
  void TearDown() override {
    if (NSscnxCtPnSet != nullptr) BmFreeArea(NSscnxCtPnSet);
    NSscnxCtPnSet = nullptr;
    korvan_test::DriverTest::TearDown();
  }
};

TEST_F(ScanSettingsTest, ExampleOfTheStage) {
  // R = 5, TOLERANCE t, path pitch 0.5, box x 0 .. 100, y 0 .. 50.
  const double box[4] = {0, 100, 0, 50};
  struct Case {
    const char* name;
    int pitTyp;
    double tol;
    double pitch;
  };
  auto chord = [](double t) {
    const double c = 5.0 - 0.7071135624381276 * t;
    return 2.0 * std::sqrt(25.0 - c * c);
  };
  const Case cases[] = {
      {"PITCH: the chord 0.53164 is above the path pitch", 1, 0.01, 0.5},
      {"NUM: half the chord", 2, 0.01, chord(0.01) * 0.5},
      {"NUM with a finer tolerance: a third of its chord", 2, 0.005, chord(0.005) / 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnxOffRad = 5.0;
    NSkvnxPthPit = 0.5;
    NSkvnxPrmSet.calCndSP->tol = c.tol;
    NSkvnxPrmSet.slvPrmSP->pitTyp = static_cast<std::uint8_t>(c.pitTyp);
    ASSERT_EQ(kvnCreCtPn(box, 0, nullptr, 0.0), 0);
    const NSscnfCtPnSet* s = NSscnxCtPnSet;
    EXPECT_NEAR(s->pitch, c.pitch, 1e-15);
    EXPECT_DOUBLE_EQ(s->basPosA[0], -5.0 - s->pitch);
    EXPECT_DOUBLE_EQ(s->basPosA[1], -5.0 - s->pitch);
    const int n0 = static_cast<int>((55.0 + s->pitch - s->basPosA[1]) / s->pitch) + 1;
    const int n1 = static_cast<int>((105.0 + s->pitch - s->basPosA[0]) / s->pitch) + 1;
    EXPECT_EQ(s->numCtPlA[0], n0);
    EXPECT_EQ(s->numCtPlA[1], n1);
  }
  EXPECT_NEAR(chord(0.01), 0.53164, 1e-5);
  NSkvnxPrmSet.slvPrmSP->pitTyp = 1;
  NSkvnxPrmSet.calCndSP->tol = 0.01;
  ASSERT_EQ(kvnCreCtPn(box, 0, nullptr, 0.0), 0);
  EXPECT_EQ(NSscnxCtPnSet->numCtPlA[0], 123);
  EXPECT_EQ(NSscnxCtPnSet->numCtPlA[1], 223);
}

// Settings that give no grid are refused with -2 and a line, never turned
// into a plane count: a radius below about half the tolerance (the chord's
// square root of a negative number), a pitch so fine that the planes
// outnumber what the stage's table can hold, and a box that is not a number.
TEST_F(ScanSettingsTest, NoGridIsRefused) {
  struct Case {
    const char* name;
    double rad, tol, pthPit;
    std::uint8_t pitTyp;
    double box[4];
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"radius 0.01 under TOLERANCE 0.1, PITCH", 0.01, 0.1, 0.5, 1, {0, 100, 0, 50}},
      {"radius 0.01 under TOLERANCE 0.1, NUM", 0.01, 0.1, 0.5, 2, {0, 100, 0, 50}},
      {"path pitch 1e-9 over 100", 5.0, 0.01, 1e-9, 1, {0, 100, 0, 50}},
      {"path pitch 1e-5 over 1e6", 5.0, 0.01, 1e-5, 1, {0, 1e6, 0, 50}},
      {"box not a number", 5.0, 0.01, 0.5, 1, {0, nan, 0, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnxOffRad = c.rad;
    NSkvnxPthPit = c.pthPit;
    NSkvnxPrmSet.calCndSP->tol = c.tol;
    NSkvnxPrmSet.slvPrmSP->pitTyp = c.pitTyp;
    testing::internal::CaptureStdout();
    EXPECT_EQ(kvnCreCtPn(c.box, 0, nullptr, 0.0), -2);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("\n### kvnCreCtPn ERROR(-2): Scan Pitch = ", 0), 0u) << out;
  }
  // A fine pitch that the table holds: over 1e5 planes a direction.
  NSkvnxOffRad = 5.0;
  NSkvnxPthPit = 1e-3;
  NSkvnxPrmSet.slvPrmSP->pitTyp = 1;
  const double box[4] = {0, 100, 0, 50};
  ASSERT_EQ(kvnCreCtPn(box, 0, nullptr, 0.0), 0);
  const NSscnfCtPnSet* s = NSscnxCtPnSet;
  EXPECT_EQ(s->numCtPlA[1], static_cast<int>((105.0 + s->pitch - s->basPosA[0]) / s->pitch) + 1);
  EXPECT_GT(s->numCtPlA[1], 110000);
}

// A point at (x, 0, z) of figure index fig (0 none).
NSplbfPlyLPnt P(double x, double z, int fig) {
  NSplbfPlyLPnt p{};
  p.figId = fig;
  p.cpntA[0] = x;
  p.cpntA[2] = z;
  return p;
}

TEST(PointMarksTest, ClassesCodesAndVerticalRuns) {
  // A region model of 10 entities, 2 loops, 5 boundaries, 4 vertices:
  // faces 1..10, boundaries 13..17, vertices 18..21.
  NSapiIdTbl m{};
  m.numelt = 10;
  m.numlop = 2;
  m.numbnd = 5;
  m.numvtx = 4;
  struct Case {
    const char* name;
    std::vector<NSplbfPlyLPnt> pts;
    std::vector<int> cls, code;
  };
  const std::vector<Case> cases = {
      {"classes: none, face, boundary, vertex, beyond",
       {P(0, 0, 0), P(1, 0, 5), P(2, 0, 13), P(3, 0, 20), P(4, 0, 22)},
       {0, 1, 2, 3, 0},
       // f per cluster 1 0 1 1 1: code 4 f(k) + 2 f(k + 1) + f(k - 1).
       {4 + 0 + 1, 0 + 2 + 1, 4 + 2 + 0, 4 + 2 + 1, 4 + 2 + 1}},
      {"one cluster of coinciding points",
       {P(1, 1, 3), P(1 + 5e-5, 1, 14), P(1, 1 + 5e-5, 15)},
       {1, 2, 2},
       {3, 3, 3}},
      {"a single point",
       {P(1, 1, 14)},
       {2},
       {7}},
      {"a vertical wall between faces: its points above 3 become 3",
       // face floor, a boundary up the wall (no face in these clusters), face top
       {P(0, 0, 1), P(1, 0, 1), P(1, 2, 14), P(1, 4, 14), P(2, 4, 1)},
       {1, 1, 2, 2, 1},
       // f: 0 0 1 1 0 -> codes 1, 2, 4+2+0=6 -> 3, 4+0+1=5 -> 3, 0+2+1=3
       {1, 2, 3, 3, 3}},
      {"a run back to its own height keeps its codes",
       {P(0, 0, 1), P(1, 0, 14), P(1, 0 + 5e-5, 14), P(2, 0, 1)},
       {1, 2, 2, 1},
       // clusters {0} {1, 2} {3} with f 0 1 0
       {3, 4, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(BmInit(4096), 0);
    std::vector<NSplbfPlyLPnt> pts = c.pts;
    NSscnfScnPlyL ply{};
    ply.NPNT = static_cast<int>(pts.size());
    ply.PNTP = pts.data();
    kvnCSPMrkPly(0, ply, &m, 1.0e-5);
    for (size_t i = 0; i < pts.size(); ++i) {
      EXPECT_EQ(pts[i].figtyp, c.cls[i]) << i;
      EXPECT_EQ(pts[i].movtyp, c.code[i]) << i;
    }
    BmTerm();
  }
}

}  // namespace
