// The work estimate of a run's pitch, made before SET S_MODEL meshes the
// surfaces: scan planes and trace points of the machining-area box worked
// out here, the refusal of more trace points than a run may make, and the
// refusal of an estimate beyond a tight memory-manager region or data
// limit set in a child process.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "base/bm.h"
#include "base/bm_internal.h"
#include "driver/nskvn.h"
#include "driver/smodel_internal.h"
#include "tests/driver/driver_fixture.h"
#include "tests/support/child_output.h"

namespace {

// The example case's machining area (x -15 .. 45, y 5 .. 25) and its 6 mm
// ball.
const double kBox[6] = {-15.0, 45.0, 5.0, 25.0, 10.0, 10.0};
constexpr double kRad = 3.0;

// The chord pitch of the ball of radius r at tolerance t.
double Chord(double r, double t) {
  const double c = r - 0.7071135624381276 * t;
  return 2.0 * std::sqrt(r * r - c * c);
}

class WorkTest : public korvan_test::DriverTest {
 protected:
  void SetUp() override {
    korvan_test::DriverTest::SetUp();
    ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
    NSkvnxOffRad = kRad;
    NSkvnxPrmSet.calCndSP->tol = 0.01;
  }
  // PITCH_TYPE PITCH DIST v (NUM when num).
  static void Dist(double v, bool num = false) {
    NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
    s->pitTyp = num ? 2 : 1;
    s->pitSub = 2;
    s->pitVal = v;
    s->pthPit = v;
    NSkvnxPthPit = v;
  }
  // PITCH_TYPE NUM k.
  static void Count(int k) {
    NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
    s->pitTyp = 2;
    s->pitSub = 3;
    s->pitNum = k;
    s->pthPit = 0.0;
    NSkvnxPthPit = 0.0;
  }
};

TEST_F(WorkTest, PlanesAndTracePointsOfTheBox) {
  struct Case {
    const char* name;
    void (*set)();
    double scanPitch, pathPitch;
  };
  const double chord = Chord(kRad, 0.01);  // about 0.41
  const Case cases[] = {
      {"PITCH DIST 0.01: the scan pitch is the path pitch", [] { Dist(0.01); }, 0.01, 0.01},
      {"PITCH DIST 1: the scan pitch is the chord", [] { Dist(1.0); }, chord, 1.0},
      {"NUM DIST 0.2: half the chord, lines 0.2 apart", [] { Dist(0.2, true); }, chord / 2, 0.2},
      {"NUM 40: 40 lines across the longer side of 60", [] { Count(40); }, chord / 2, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    KvnWorkEst w{};
    ASSERT_TRUE(kvnEstWork(kBox, &w));
    const double p = c.scanPitch;
    EXPECT_NEAR(w.grid.pitch, p, 1e-15);
    EXPECT_DOUBLE_EQ(w.pathPitch, c.pathPitch);
    // The grid runs one radius and one pitch beyond the box on every side.
    const double sx = 60.0 + 2.0 * (kRad + p), sy = 20.0 + 2.0 * (kRad + p);
    const double n0 = std::floor(sy / p) + 1.0, n1 = std::floor(sx / p) + 1.0;
    EXPECT_NEAR(w.grid.n0, n0, 1.0);
    EXPECT_NEAR(w.grid.n1, n1, 1.0);
    EXPECT_NEAR(w.planeMm, w.grid.n0 * sx + w.grid.n1 * sy, 1e-9 * w.planeMm);
    EXPECT_NEAR(w.tracePts, 1200.0 / (c.pathPitch * p), 1e-12 * w.tracePts);
  }
}

// Settings on which no scan grid can be laid are refused before the meshes,
// with a line naming the tolerance, the offset radius and what is wrong:
// an offset radius of 7e7 had its offset meshes made first, beyond memory.
TEST_F(WorkTest, SettingsWithoutAGridAreRefusedBeforeTheMeshes) {
  struct Case {
    const char* name;
    double rad, tol;
    const char* line;
  };
  const Case cases[] = {
      {"offset radius 7e7", 7.0e7, 0.01,
       "\n### NSkvnCreSPly ERROR(-3): no scan planes can be laid over the area of 60 x 20 mm with "
       "TOLERANCE 0.01 and the offset radius 7e+07 (tool radius + THICK): the scan pitch 0.5 gives "
       "280000043 x 280000123 planes, more than 134217727 a direction\n"},
      {"offset radius 0.01 under TOLERANCE 0.1", 0.01, 0.1,
       "\n### NSkvnCreSPly ERROR(-3): no scan planes can be laid over the area of 60 x 20 mm with "
       "TOLERANCE 0.1 and the offset radius 0.01 (tool radius + THICK): their pitch is no positive "
       "number\n"},
  };
  Dist(0.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnxOffRad = c.rad;
    NSkvnxPrmSet.calCndSP->tol = c.tol;
    testing::internal::CaptureStdout();
    EXPECT_EQ(kvnChkWork(kBox), -3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
  }
}

// The estimate stays a quarter above the peak resident memory of release
// runs of the example case (CLOSE) and of a GUIDE case over the same part,
// measured with /usr/bin/time at these pitches, and above what the GUIDE
// case held at 0.01 when its trace failed.
TEST_F(WorkTest, MemoryEstimateCoversMeasuredRuns) {
  struct Case {
    const char* name;
    double pitch;
    double peakMb;
    double margin;
  };
  const Case cases[] = {
      {"CLOSE 0.5", 0.5, 17.2, 1.25},
      {"CLOSE 0.2", 0.2, 20.9, 1.25},
      {"CLOSE 0.1", 0.1, 28.7, 1.25},
      {"CLOSE 0.05", 0.05, 53.0, 1.25},
      {"CLOSE 0.02", 0.02, 153.7, 1.25},
      {"CLOSE 0.01", 0.01, 1067.6, 1.25},
      {"GUIDE 0.5", 0.5, 19.3, 1.25},
      {"GUIDE 0.1", 0.1, 28.5, 1.25},
      {"GUIDE 0.05", 0.05, 50.3, 1.25},
      {"GUIDE 0.02", 0.02, 144.4, 1.25},
      {"GUIDE 0.01, its trace failed", 0.01, 308.6, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dist(c.pitch);
    KvnWorkEst w{};
    ASSERT_TRUE(kvnEstWork(kBox, &w));
    EXPECT_GE(w.bytes, c.margin * c.peakMb * 1.0e6);
  }
}

TEST_F(WorkTest, MoreTracePointsThanARunMayMakeAreRefused) {
  struct Case {
    const char* name;
    void (*set)();
    int status;
    const char* line;
  };
  const Case cases[] = {
      {"PITCH DIST 0.01 runs (1.2e7 trace points)", [] { Dist(0.01); }, 0, ""},
      {"PITCH DIST 0.001", [] { Dist(0.001); }, -3,
       "\n### NSkvnCreSPly ERROR(-3): PITCH_TYPE PITCH DIST 0.001 is too fine for the area of 60 "
       "x 20 mm: the path pitch 0.001 and the scan pitch 0.001 (TOLERANCE 0.01, offset radius 3) "
       "give 26003 x 66003 scan planes and about 1.2e+09 trace points, about "},
      {"NUM 1000000", [] { Count(1000000); }, -3, "PITCH_TYPE NUM 1000000 is too fine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    testing::internal::CaptureStdout();
    EXPECT_EQ(kvnChkWork(kBox), c.status);
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.status == 0) {
      EXPECT_EQ(out, "");
      continue;
    }
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    EXPECT_NE(out.find("; a run may make at most 2e+07 trace points: choose a larger pitch\n"),
              std::string::npos)
        << out;
  }
}

// One surface of a free kind (the store is not started: no plane) with the
// given box as the run's target shape, meshed with a 6 mm ball at the chord
// tolerance chktol.
class MeshWeight {
 public:
  MeshWeight(const std::array<double, 6>& box, double chktol) {
    for (int k = 0; k < 6; ++k) srf_.box[k] = box[static_cast<std::size_t>(k)];
    srf_.srfId = 0x01000002;
    srf_.vldFlg = 1;
    grp_.numSrfInf = 1;
    grp_.srfSP = &srf_;
    shp_.numGrpSrf = 1;
    shp_.grpSP = &grp_;
    NSkvnxPrmSet.tarShpSP = &shp_;
    NSkvnxPrmSet.calCndSP->mdlTolSP->chktol = chktol;
    NSkvnxPrmSet.calCndSP->toolRad = kRad;
    NSkvnxPrmSet.calCndSP->thick = 0.0;
    std::snprintf(NSkvnxPrmSet.slvPrmSP->rgnFil, sizeof NSkvnxPrmSet.slvPrmSP->rgnFil, "%s",
                  "case/region.fig");
  }
  ~MeshWeight() { NSkvnxPrmSet.tarShpSP = nullptr; }

 private:
  NScmnfTarSrf srf_{};
  NScmnfTarGrp grp_{};
  NScmnfTarShp shp_{};
};

// A surface whose mesh at the chord tolerance is more than one mesh holds
// (a model block of 2^31 - 1 bytes) is refused with a line naming it and the
// estimate; the wave face of the large-run benchmark (1.18 x 10^6 triangles
// made at MESH 6e-5) and the quarter torus of the tests run.
TEST_F(WorkTest, SurfacesBeyondWhatAMeshHoldsAreRefused) {
  struct Case {
    const char* name;
    std::array<double, 6> box;
    double chktol;
    int status;
    const char* line;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"the wave face at MESH 6e-5", {0, 100, 0, 100, -5, 20}, 6e-5, 0, ""},
      {"the quarter torus", {0, 20, 0, 20, 0, 5}, 0.005, 0, ""},
      {"the quarter torus scaled 1e5", {0, 2e6, 0, 2e6, 0, 5e5}, 0.005, -3,
       "\n### NSkvnCreSPly ERROR(-3): surface 2 of the region file case/region.fig is too large to "
       "mesh within the chord tolerance 0.005: its box of 2e+06 x 2e+06 x 500000 mm, 2.87229e+06 "
       "across with the offset, gives about 1.44e+08 triangles, more than the 5.37e+07 one mesh "
       "holds: check the region's scale or raise MESH\n"},
      {"a 100 mm face at MESH 1e-9", {0, 100, 0, 100, 0, 0}, 1e-9, -3,
       "its box of 100 x 100 x 0 mm, 150.027 across with the offset, gives about 3.75e+10 "
       "triangles, more than the 5.37e+07 one mesh holds"},
      {"a box without end", {0, inf, 0, 1, 0, 1}, 0.005, -3, "gives about inf triangles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshWeight w(c.box, c.chktol);
    testing::internal::CaptureStdout();
    EXPECT_EQ(kvnChkMesh(), c.status);
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.status == 0) {
      EXPECT_EQ(out, "");
    } else {
      EXPECT_NE(out.find(c.line), std::string::npos) << out;
    }
  }
}

// The bytes of a /proc/self/status entry.
double StatusBytes(const char* key) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1.0;
  char line[256];
  double v = -1.0;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, key, std::strlen(key)) == 0) {
      v = std::strtod(line + std::strlen(key), nullptr) * 1024.0;
    }
  }
  std::fclose(f);
  return v;
}

// Lowers what the child may take to 64 MB beyond what it holds: the
// memory manager's region, or RLIMIT_DATA above the data in use. false
// when it cannot.
bool TightRegion() {
  // The region's limit is counted from a fixed start: find where the pools
  // carve now from a limit far above it, then set one 64 MB beyond.
  const std::int64_t far = std::int64_t{1} << 30;
  bm::SetRegionLimit(static_cast<std::size_t>(far));
  const std::int64_t carved = far - BmRegionLeft();
  if (carved <= 0 || carved >= far) return false;
  bm::SetRegionLimit(static_cast<std::size_t>(carved + 64000000));
  return BmRegionLeft() == 64000000;
}

bool TightData() {
  const double used = StatusBytes("VmData:");
  struct rlimit rl;
  rl.rlim_cur = static_cast<rlim_t>(used + 64.0e6);
  rl.rlim_max = RLIM_INFINITY;
  return used >= 0.0 && setrlimit(RLIMIT_DATA, &rl) == 0;
}

struct LimitCase {
  const char* name;
  bool (*tighten)();
};

class WorkLimitTest : public WorkTest, public ::testing::WithParamInterface<LimitCase> {};

// In a child process the memory at hand is made 64 MB: the example area at
// pitch 0.02 (about 150 MB in a release run) is refused with the memory
// line, and pitch 0.5 still runs. (RLIMIT_AS reaches a run through the
// region, which the memory manager reserves under it when it starts.)
TEST_P(WorkLimitTest, TightLimitRefusesWhatDoesNotFit) {
  const LimitCase& c = GetParam();
  const korvan_test::ChildOutput child = korvan_test::RunWithOutput([&] {
    if (!c.tighten()) _exit(2);
    const double have = kvnMemAtHand();
    std::printf("have %.0f\n", have);
    Dist(0.02);
    const int fine = kvnChkWork(kBox);
    Dist(0.5);
    const int coarse = kvnChkWork(kBox);
    std::printf("status %d %d\n", fine, coarse);
  });
  const std::string& out = child.out;
  ASSERT_EQ(child.exitCode, 0) << out;
  double have = -1.0;
  ASSERT_EQ(std::sscanf(out.c_str(), "have %lf", &have), 1) << out;
  EXPECT_GT(have, 0.0);
  EXPECT_LE(have, 64.0e6);
  EXPECT_NE(out.find("PITCH_TYPE PITCH DIST 0.02 is too fine for the area of 60 x 20 mm"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(" MB of memory at hand: choose a larger pitch\n"), std::string::npos) << out;
  EXPECT_NE(out.find("status -3 0\n"), std::string::npos) << out;
}

// In a child process the memory at hand is made 64 MB: a free surface of
// 5000 x 5000 mm at the chord tolerance 0.005 (about 3.5 x 10^5 triangles,
// some 130 MB of a run) is refused with the memory line; one of 100 x 100
// mm is meshed.
TEST_P(WorkLimitTest, TightLimitRefusesMeshesThatDoNotFit) {
  const LimitCase& c = GetParam();
  const korvan_test::ChildOutput child = korvan_test::RunWithOutput([&] {
    if (!c.tighten()) _exit(2);
    int big = 0, small = 0;
    {
      MeshWeight w({0, 5000, 0, 5000, 0, 10}, 0.005);
      big = kvnChkMesh();
    }
    {
      MeshWeight w({0, 100, 0, 100, 0, 10}, 0.005);
      small = kvnChkMesh();
    }
    std::printf("status %d %d\n", big, small);
  });
  const std::string& out = child.out;
  ASSERT_EQ(child.exitCode, 0) << out;
  EXPECT_NE(out.find("surface 2 of the region file case/region.fig is too large to mesh within the "
                     "chord tolerance 0.005: its box of 5000 x 5000 x 10 mm"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(" MB of memory at hand: check the region's scale or raise MESH\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("status -3 0\n"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Limits, WorkLimitTest,
                         ::testing::Values(LimitCase{"memory_manager_region", TightRegion},
                                           LimitCase{"data", TightData}),
                         [](const ::testing::TestParamInfo<LimitCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
