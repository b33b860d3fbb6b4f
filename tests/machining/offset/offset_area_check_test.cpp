// Check of the offset outline of a projected area: the scan cell of a step,
// the removal and exchange of fold-backs, and the correction of steep steps
// of the outline on a scan model of a known surface, whose inserted cut
// points must lie on that surface.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "kernel/base/zgrid.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/offset_area_check_internal.h"
#include "tests/machining/support/cl_fixture.h"
#include "tests/machining/support/scan_model_fixture.h"

namespace {

using V3 = std::array<double, 3>;

class OfsChk : public cltest::ClTest {
 protected:
  void SetUp() override {
    ClTest::SetUp();
    cal_.toolRad = 1.0;
    NSkvnxScnPth2 = 1.0;
    NSkvnxKspDist = 0.5;
    NSkvnxKspDist2 = 0.25;
    scn_ = NSscnfCtPnSet{{0.0, 0.0}, 1.0, {5, 5}};
    ASSERT_EQ(NSkvnIniShpAr(&shp_, 1), 0);
    shp_.shptyp = 10;
    area_.numshp = 1;
    area_.wkshpSP = &shp_;
  }
  void TearDown() override {
    EXPECT_EQ(NSkvnFreShpAr(&shp_), 0);
    NSkvnxScnPth2 = NSkvnxKspDist = NSkvnxKspDist2 = 0.0;
    ClTest::TearDown();
  }
  // A valid chain of cut points at the tool centres given (on x scan
  // lines when cF is 0, with sno from y).
  void Chain(const std::vector<V3>& pts, std::uint8_t cF = 2) {
    NSkvnfArePnt* prev = nullptr;
    for (const V3& v : pts) {
      NSkvnfArePnt* p = NSkvnGetShpPt(&shp_);
      ASSERT_NE(p, nullptr);
      p->pF = 1;
      p->cF = cF;
      p->sno[0] = static_cast<std::int32_t>(std::trunc(v[1]));
      p->sno[1] = static_cast<std::int32_t>(std::trunc(v[0]));
      std::copy(v.begin(), v.end(), p->ofp);
      p->prvSP = prev;
      if (prev != nullptr) {
        prev->nxvSP = p;
      } else {
        shp_.pntFstSP = p;
      }
      prev = p;
      pts_.push_back(p);
    }
    shp_.pntLstSP = prev;
  }
  // The pids along the chain, checking the back links on the way.
  std::vector<int> Pids() const {
    std::vector<int> out;
    const NSkvnfArePnt* prev = nullptr;
    for (const NSkvnfArePnt* p = shp_.pntFstSP; p != nullptr; p = p->nxvSP) {
      EXPECT_EQ(p->prvSP, prev) << p->pid;
      out.push_back(p->pid);
      prev = p;
    }
    EXPECT_EQ(shp_.pntLstSP, prev);
    return out;
  }
  NSkvnfShpAr shp_{};
  NSkvnfArea area_{};
  std::vector<NSkvnfArePnt*> pts_;
};

// ---------------------------------------------------------------------------
// The cell of a step
// ---------------------------------------------------------------------------

struct CellCase {
  const char* name;
  V3 f, c;
  std::uint8_t fcf, ccf;  // 0 on an x line, 1 on a y line
  int want;
  std::array<int, 4> lines;  // lower, upper x line; lower, upper y line
};

const CellCase kCells[] = {
    {"neighbouring x lines, one y cell", {0.3, 1, 0}, {0.6, 2, 0}, 0, 0, 0, {1, 2, 0, 1}},
    {"two x lines apart", {0.3, 1, 0}, {0.6, 3, 0}, 0, 0, 3, {}},
    {"both inside one cell on y lines", {0, 1.3, 0}, {1, 1.6, 0}, 1, 1, 0, {1, 2, 0, 1}},
    {"the higher point raised when F is higher", {0, 1.6, 0}, {1, 1.3, 0}, 1, 1, 0, {1, 2, 0, 1}},
    {"F below the grid", {0.5, -1.5, 0}, {0.5, -0.5, 0}, 1, 1, 1, {}},
    {"C above the grid", {0.5, 4.2, 0}, {0.5, 4.5, 0}, 1, 1, 2, {}},
    {"along one x line", {0.2, 2, 0}, {0.9, 2, 0}, 0, 0, 0, {2, 3, 0, 1}},
    // Points of a damaged model far beyond the grid: out of it, never a
    // line index cast out of int's range.
    {"F and C far below the grid", {0.5, -1e12, 0}, {0.5, -2e12, 0}, 1, 1, 1, {}},
    {"C far above the grid", {0.5, 3.5, 0}, {0.5, 1e12, 0}, 1, 1, 3, {}},
    {"F far beyond the grid in x", {-3e15, 1.3, 0}, {0.5, 1.6, 0}, 0, 0, 3, {}},
    {"F at no number", {0.5, std::nan(""), 0}, {0.5, 1.5, 0}, 1, 1, 3, {}},
};

TEST_F(OfsChk, CellOfAStep) {
  for (const CellCase& k : kCells) {
    NSkvnfArePnt F{}, C{};
    std::copy(k.f.begin(), k.f.end(), F.ofp);
    std::copy(k.c.begin(), k.c.end(), C.ofp);
    F.cF = k.fcf;
    C.cF = k.ccf;
    F.sno[0] = zqIdxIn(k.f[1], -kZIdxFar, kZIdxFar);
    F.sno[1] = zqIdxIn(k.f[0], -kZIdxFar, kZIdxFar);
    C.sno[0] = zqIdxIn(k.c[1], -kZIdxFar, kZIdxFar);
    C.sno[1] = zqIdxIn(k.c[0], -kZIdxFar, kZIdxFar);
    NSkvnfScnInf inf[4]{};
    ASSERT_EQ(ofschk::kvnCOASub01(inf, &F, &C), k.want) << k.name;
    if (k.want != 0) continue;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(inf[i].pthNo, k.lines[i]) << k.name << " " << i;
      EXPECT_DOUBLE_EQ(inf[i].pthPos, k.lines[i] * 1.0) << k.name << " " << i;
    }
  }
}

// ---------------------------------------------------------------------------
// Fold-backs
// ---------------------------------------------------------------------------

struct FoldCase {
  const char* name;
  std::vector<V3> pts;
  int want;
  std::vector<int> chain;  // pids after one run
};

// Z A B C D E: the outline goes from A to B and turns back at B beyond A.
const FoldCase kFolds[] = {
    {"turn back at B, straight on after C: B removed",
     {{2, 2, 0}, {2, 0, 0}, {3, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 2, 0}},
     1,
     {0, 1, 3, 4, 5}},
    {"turn back at B and at C: B and C exchanged",
     {{2, 2, 0}, {2, 0, 0}, {3, 0, 0}, {1, 0, 0}, {3, -1, 0}, {0, -1, 0}},
     1,
     {0, 1, 3, 2, 4, 5}},
    {"a square has no fold-back", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0, {0, 1, 2, 3}},
    {"fold-back at the first point, straight on after: it leaves",
     {{3, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}},
     1,
     {1, 2, 3, 4, 5}},
    {"fold-back on the closing turn: the last point leaves",
     {{1, 0, 0}, {0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}, {3, 0, 0}},
     1,
     {0, 1, 2, 3, 4}},
};

// A turn of angle deg at B = (3, 0) coming from A = (2, 0), the outline
// going on straight after C and closing through E and Z.
std::vector<V3> TurnAt(double deg) {
  const double r = deg * M_PI / 180.0;
  const V3 c = {3 + 2 * std::cos(r), 2 * std::sin(r), 0};
  const V3 d = {c[0] + (c[0] - 3), 2 * c[1], 0};
  return {{2, 4, 0}, {2, 0, 0}, {3, 0, 0}, c, d, {d[0], 4, 0}};
}

TEST_F(OfsChk, FoldBacks) {
  for (const FoldCase& k : kFolds) {
    pts_.clear();
    ASSERT_EQ(NSkvnFreShpAr(&shp_), 0);
    ASSERT_EQ(NSkvnIniShpAr(&shp_, 1), 0);
    Chain(k.pts);
    EXPECT_EQ(NSkvnChkOfA01(&area_, &shp_), k.want) << k.name;
    EXPECT_EQ(Pids(), k.chain) << k.name;
  }
}

TEST_F(OfsChk, FoldBackThresholdAt150Degrees) {
  // Exactly 150 degrees lies just below -0.866 and folds; 149.9 does not.
  const struct {
    double deg;
    int want;
    std::vector<int> chain;
  } cases[] = {{150.0, 1, {0, 1, 3, 4, 5}}, {149.9, 0, {0, 1, 2, 3, 4, 5}}};
  for (const auto& k : cases) {
    pts_.clear();
    ASSERT_EQ(NSkvnFreShpAr(&shp_), 0);
    ASSERT_EQ(NSkvnIniShpAr(&shp_, 1), 0);
    Chain(TurnAt(k.deg));
    EXPECT_EQ(NSkvnChkOfA01(&area_, &shp_), k.want) << k.deg;
    EXPECT_EQ(Pids(), k.chain) << k.deg;
  }
}

TEST_F(OfsChk, InvalidPointsAreNotTurns) {
  // B of the first case marked invalid: the outline Z A C D E has no
  // fold-back, and B stays linked where it was.
  Chain(kFolds[0].pts);
  pts_[2]->pF = 0;
  EXPECT_EQ(NSkvnChkOfA01(&area_, &shp_), 0);
  EXPECT_EQ(Pids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// ---------------------------------------------------------------------------
// Correction of steep steps on a known surface
// ---------------------------------------------------------------------------

// Tool centres z = 6u - 3u^2 + kLift, u = x clamped to [0, 1]: rising and
// concave across the first column of cells, flat beyond and along y.
constexpr double kLift = 0.5;
double Surf(double x, double) {
  const double u = std::fmin(std::fmax(x, 0.0), 1.0);
  return 6 * u - 3 * u * u;
}
double Centre(double x) { return Surf(x, 0) + kLift; }

class OfsChkModel : public OfsChk {
 protected:
  void SetUp() override {
    OfsChk::SetUp();
    const NSscnfCtPnSet ss{{0.0, 0.0}, 1.0, {4, 4}};
    const double lo[2] = {0.0, 0.0}, hi[2] = {3.0, 3.0};
    model_ = std::make_unique<scantest::ScanModel>(ss, Surf, kLift, 0.05, lo, hi);
    for (int i = 0; i < 4; ++i) {
      model_->line(0, i).linAxs = 1;
      model_->line(1, i).linAxs = 3;
    }
    const std::int32_t no[2] = {0, 3};
    ASSERT_EQ(NSkvnMakUcr00(1, no, no, &ucr_), 0);
  }
  void TearDown() override {
    NSkvnFreUcr00(ucr_);
    model_.reset();
    OfsChk::TearDown();
  }
  std::unique_ptr<scantest::ScanModel> model_;
  NSkvnfUnCutRegion* ucr_ = nullptr;
};

TEST_F(OfsChkModel, SteepStepsGetCutPointsOnTheSurface) {
  // A rectangle on the x lines y = 1 and y = 2 whose two long sides climb
  // and drop across the first column; the closing step (pid 3 to 0) climbs.
  Chain({{0.97, 1, Centre(0.97)}, {0.97, 2, Centre(0.97)}, {0.07, 2, Centre(0.07)},
         {0.07, 1, Centre(0.07)}},
        0);
  ASSERT_EQ(NSkvnChkOffAr(&area_, ucr_), 0);
  // Five check points per steep step (length 2.74); the closing step is
  // corrected first and its points take the first new pids.
  EXPECT_EQ(Pids(), (std::vector<int>{0, 1, 9, 10, 11, 12, 13, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(shp_.numpnt, 14);
  for (const NSkvnfArePnt* p = shp_.pntFstSP; p != nullptr; p = p->nxvSP) {
    EXPECT_EQ(p->pF, 1);
    EXPECT_NEAR(p->ofp[2], Centre(p->ofp[0]), 0.01) << p->pid;
    if (p->pid < 4) continue;
    EXPECT_EQ(p->cF, 0);
    EXPECT_DOUBLE_EQ(p->ofp[1], p->pid < 9 ? 1.0 : 2.0) << p->pid;
  }
  // Along the climbing side the inserted points run in x order.
  double x = 0.07;
  for (const NSkvnfArePnt* p = pts_[3]->nxvSP; p != nullptr; p = p->nxvSP) {
    EXPECT_NEAR(p->ofp[0], x + 0.15, 1e-9);
    x = p->ofp[0];
  }
}

TEST_F(OfsChkModel, OtherShapesAndFlatStepsAreLeftAlone) {
  Chain({{0.2, 1, kLift + 3}, {0.97, 1, kLift + 3}, {0.97, 2, kLift + 3}, {0.2, 2, kLift + 3}}, 0);
  ASSERT_EQ(NSkvnChkOffAr(&area_, ucr_), 0);
  EXPECT_EQ(Pids(), (std::vector<int>{0, 1, 2, 3}));
  shp_.shptyp = 0;
  pts_[1]->ofp[2] = Centre(0.97) + 2;
  ASSERT_EQ(NSkvnChkOffAr(&area_, ucr_), 0);
  EXPECT_EQ(Pids(), (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace

namespace {

#if defined(KORVAN_BM_FAULTS)
TEST_F(OfsChkModel, OutOfMemoryAnywhereLeavesASoundChain) {
  // Every request of the check fails in turn: the result is 0 (a step whose
  // correction failed is left as it was) or -2 (the page ran out), the chain
  // stays linked both ways, and every point in it lies on the surface.
  for (std::int64_t n = 1; n < 10000; ++n) {
    pts_.clear();
    ASSERT_EQ(NSkvnFreShpAr(&shp_), 0);
    ASSERT_EQ(NSkvnIniShpAr(&shp_, 1), 0);
    shp_.shptyp = 10;
    Chain({{0.97, 1, Centre(0.97)}, {0.97, 2, Centre(0.97)}, {0.07, 2, Centre(0.07)},
           {0.07, 1, Centre(0.07)}},
          0);
    testing::internal::CaptureStdout();
    BmFailNth(n);
    const int st = NSkvnChkOffAr(&area_, ucr_);
    const bool fired = BmFailFired();
    BmFailNth(0);
    const std::string out = testing::internal::GetCapturedStdout();
    if (!fired) {
      EXPECT_EQ(st, 0);
      EXPECT_EQ(Pids().size(), 14u);
      break;
    }
    EXPECT_TRUE(st == 0 || st == -2) << n << ": " << st;
    if (st == -2) {
      EXPECT_NE(out.find("### NSkvnChkOffAr ERROR(-2): Memory Error\n"), std::string::npos);
    }
    const std::vector<int> pids = Pids();
    EXPECT_GE(pids.size(), 4u) << n;
    for (const NSkvnfArePnt* p = shp_.pntFstSP; p != nullptr; p = p->nxvSP) {
      EXPECT_NEAR(p->ofp[2], Centre(p->ofp[0]), 0.01) << n << " pid " << p->pid;
    }
  }
}
#endif

}  // namespace
