// Offset points along a face boundary, on the synthetic scan grid (base
// (100, 200), pitch 0.5, 10 lines along x and 8 along y) over a flat face
// z = 0 whose tool centres lie at z = R: the boundary of the face cut by
// the scan lines lands on the closed-form offset of the edge, cut points
// off the scan model are dropped or bridged by the shape's own points, and
// the carry-over and nearest-point rules keep the shape's points in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "driver/nskvn.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "model/nsglb.h"
#include "tests/machining/support/scan_line_fixture.h"
#include "tests/support/bm_held.h"
#include "tests/support/model_samples.h"

namespace {

using scntest::Pt;
using scntest::ScanGrid;

constexpr double kP = 0.5;
constexpr double kR = 0.6;        // offset radius
constexpr double kEdgeY = 201.1;  // the face's edge runs along y = 201.1
double Flat(double, double) { return kR; }

// Thirty points: ten before the edge (far above it), the six on the lines
// x = 100.5 .. 103 a little off the true offset (y = 201.4), fourteen after.
std::vector<std::array<double, 3>> Ring() {
  std::vector<std::array<double, 3>> c;
  for (int i = 0; i < 10; ++i) c.push_back({99.0, 210.0 - i, kR});
  for (int n = 1; n <= 6; ++n) c.push_back({100.0 + n * kP, 201.4, kR});
  for (int i = 0; i < 14; ++i) c.push_back({104.0, 202.0 + i, kR});
  return c;
}

class FaceBoundaryPoints : public scntest::ShapeTest {
 protected:
  void SetUp() override {
    ShapeTest::SetUp();
    NSkvnxPrmSet.calCndSP->dist = 0.01;
    NSkvnxPrmSet.calCndSP->tol = 0.01;
    NSkvnxPrmSet.calCndSP->mdlTolSP->dia = 1.0;
    NSkvnxOffRad = kR;
    ASSERT_EQ(NSkvnIniShpAr(&org_, 2), 0);
  }
  void TearDown() override {
    EXPECT_EQ(NSkvnFreShpAr(&org_), 0);
    if (mdl_ != nullptr) std::free(mdl_);
    ShapeTest::TearDown();
  }
  void NoMemory(std::int32_t* fsno) const {
    fsno[0] = scn_.numCtPlA[0] + 1;
    fsno[1] = scn_.numCtPlA[1] + 1;
  }
  // The shape being corrected: its edit chain through the given offset
  // points, each on the direction-1 line through its x (or, off the grid's
  // lines, on none), numbered by tid.
  void Org(const std::vector<std::array<double, 3>>& c) {
    NSkvnfArePnt* prev = nullptr;
    for (std::size_t i = 0; i < c.size(); ++i) {
      NSkvnfArePnt* p = NSkvnGetShpPt(&org_);
      ASSERT_NE(p, nullptr);
      for (int k = 0; k < 3; ++k) p->ofp[k] = c[i][k];
      p->pF = 1;
      p->tid = static_cast<std::int32_t>(i);
      p->cF = 1;
      p->sno[1] = static_cast<std::int32_t>(std::lround((c[i][0] - 100.0) / kP));
      p->prvSP = prev;
      (prev == nullptr ? org_.pntFstSP : prev->nxvSP) = p;
      prev = p;
    }
    org_.pntLstSP = prev;
  }
  NSkvnfArePnt* At(int i) {
    NSkvnfArePnt* p = org_.pntFstSP;
    while (i-- > 0) p = p->nxvSP;
    return p;
  }
  // The new shape's chain as offset points.
  static std::vector<std::array<double, 3>> Points(const NSkvnfShpAr& s) {
    std::vector<std::array<double, 3>> v;
    for (const NSkvnfArePnt* p = s.pntFstSP; p != nullptr; p = p->nxvSP)
      v.push_back({p->ofp[0], p->ofp[1], p->ofp[2]});
    return v;
  }
  // A flat face z = 0 over [100.2, 103.2] x [201.1, 203.1] (normals nz) whose
  // one boundary line runs along its lower edge through six points.
  void Face(double nz) {
    mdlenc::Mdl m;
    m.type = 1;
    m.entid = 7;
    m.unum = m.vnum = 1;
    const double x0 = 100.2, x1 = 103.2, y0 = kEdgeY, y1 = 203.1;
    m.vtx = {{{x0, y0, 0}, {0, 0, nz}}, {{x1, y0, 0}, {0, 0, nz}},
             {{x0, y1, 0}, {0, 0, nz}}, {{x1, y1, 0}, {0, 0, nz}}};
    m.fac = {{1, 0, 0, 0, 1, 2, 4}, {1, 0, 0, 0, 1, 4, 3}};
    for (int k = 0; k < 6; ++k) {
      mdlenc::Bpt b{};
      b.bndid = 9;
      b.bptno = k + 1;
      b.xyz = {x0 + 0.6 * k, y0, 0.0};
      b.nrm = {0, 0, nz};
      b.prm = k;
      m.bpt.push_back(b);
    }
    m.trc = {{1, 0, 1, 6}};
    m.bln = {{9, 0, 1, 6}};
    m.box = {x0, x1, y0, y1, 0, 0};
    mdl_ = mdlsmp::Make(m);
    ASSERT_NE(mdl_, nullptr);
  }
  // A stretch along the whole boundary line from org point a to b.
  NSkvnfFacBnd Stretch(int a, int b) {
    NSkvnfFacBnd s{};
    s.menid = 7;
    s.mdlSP = mdl_;
    s.bdir = 1;
    s.apntSP = At(a);
    s.bpntSP = At(b);
    s.sposA[0] = 100.2;
    s.sposA[1] = kEdgeY;
    return s;
  }
  // A fresh run of one stretch over the whole edge (offset points 10 to 15
  // of Ring()): the shapes emptied, the face made with normals nz.
  int RunEdge(double nz, int menid, NSkvnfArePnt** cpnt, std::int32_t* fsno) {
    Reset();
    NSkvnFreShpAr(&org_);
    EXPECT_EQ(NSkvnIniShpAr(&org_, 2), 0);
    if (mdl_ != nullptr) std::free(mdl_);
    mdl_ = nullptr;
    Face(nz);
    Org(Ring());
    NSkvnfFacBnd b = Stretch(10, 15);
    b.menid = menid;
    *cpnt = nullptr;
    NoMemory(fsno);
    return Run(&b, 1, cpnt, fsno);
  }
  int Run(NSkvnfFacBnd* b, int n, NSkvnfArePnt** cpnt, std::int32_t* fsno) {
    NSkvnfShpCrv crv{};
    crv.fstBndSP = b;
    crv.lstBndSP = b + n - 1;
    return NSkvnOfAEdt15(&shp_, &org_, &crv, cpnt, fsno);
  }

  NSkvnfShpAr org_{};
  NMdlDat* mdl_ = nullptr;
};

TEST_F(FaceBoundaryPoints, CutPointsLieOnTheOffsetEdge) {
  for (double nz : {1.0, -1.0}) {  // a face offset to the wrong side is offset again
    SCOPED_TRACE(nz);
    ScanGrid grid(scn_, Flat, 0.1);
    NSkvnfArePnt* cpnt = nullptr;
    std::int32_t fsno[2];
    ASSERT_EQ(RunEdge(nz, 7, &cpnt, fsno), 0);
    // The edge offset by R along the face normal, cut by x = 100 + n p.
    const auto got = Points(shp_);
    ASSERT_EQ(got.size(), 6u);
    for (int n = 1; n <= 6; ++n) {
      EXPECT_NEAR(got[n - 1][0], 100.0 + n * kP, 1e-9);
      EXPECT_NEAR(got[n - 1][1], kEdgeY, 0.01);
      EXPECT_NEAR(got[n - 1][2], kR, 0.01);
    }
    for (const NSkvnfArePnt* p = shp_.pntFstSP; p != nullptr; p = p->nxvSP) {
      EXPECT_EQ(p->mflg, 1);
      EXPECT_EQ(p->sid, 1);
    }
    EXPECT_EQ(cpnt, At(15));
    EXPECT_EQ(fsno[1], 6);
  }
}

// A stretch without face, or one whose cut lies off the scan model, carries
// the shape's own points from its start to its end.
TEST_F(FaceBoundaryPoints, CarriedOverWithoutAFaceOrOffTheModel) {
  const struct {
    const char* name;
    int menid;
    double height;  // of the scan model
  } cases[] = {
      {"no face", 0, kR},
      {"every cut point off the model", 7, kR + 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScanGrid grid(scn_, [&](double, double) { return c.height; }, 0.1);
    NSkvnfArePnt* cpnt = nullptr;
    std::int32_t fsno[2];
    ASSERT_EQ(RunEdge(1.0, c.menid, &cpnt, fsno), 0);
    const auto got = Points(shp_);
    ASSERT_EQ(got.size(), 6u);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(got[n - 1][1], 201.4);
    for (const NSkvnfArePnt* p = shp_.pntFstSP; p != nullptr; p = p->nxvSP) EXPECT_EQ(p->mflg, 0);
    EXPECT_EQ(cpnt, At(15));
  }
}

// Cut points off the scan model inside the stretch: a single one is
// dropped; a run of two spanning two pitches or more is replaced by the
// shape's own points between the points nearest to its ends.
TEST_F(FaceBoundaryPoints, RunsOffTheModel) {
  const struct {
    const char* name;
    std::vector<int> off;  // direction-1 lines whose scan model is lifted
    std::vector<double> wantY;
  } cases[] = {
      {"one point dropped", {3}, {kEdgeY, kEdgeY, kEdgeY, kEdgeY, kEdgeY}},
      {"two points bridged by the shape's own", {3, 4},
       {kEdgeY, kEdgeY, 201.4, 201.4, kEdgeY, kEdgeY}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScanGrid grid(scn_, Flat, 0.1, [&](int dir, int k, std::vector<Pt> pts) {
      if (dir == 1 && std::find(c.off.begin(), c.off.end(), k) != c.off.end())
        for (Pt& p : pts) p.z += 1.0;
      return std::vector<std::vector<Pt>>{pts};
    });
    NSkvnfArePnt* cpnt = nullptr;
    std::int32_t fsno[2];
    ASSERT_EQ(RunEdge(1.0, 7, &cpnt, fsno), 0);
    const auto got = Points(shp_);
    ASSERT_EQ(got.size(), c.wantY.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i][1], c.wantY[i], 0.01) << i;
  }
}

// The shape's own point nearest to a cut point: on its scan line unless one
// elsewhere is nearer by more than two pitches; beyond five pitches status 1.
TEST_F(FaceBoundaryPoints, NearestOwnPoint) {
  Org({{100.5, 201.0, 0}, {100.8, 201.0, 0}, {101.0, 201.3, 0}, {100.5, 205.0, 0},
       {102.0, 203.0, 0}});
  NSkvnfArePnt p{};
  p.cF = 1;
  p.sno[1] = 1;  // x = 100.5
  const struct {
    const char* name;
    std::array<double, 3> at;
    int want, st;
  } cases[] = {
      {"on its line", {100.5, 201.2, 0}, 0, 0},
      {"elsewhere but not by two pitches", {100.9, 201.1, 0}, 0, 0},
      {"elsewhere nearer by more than two pitches", {102.0, 203.1, 0}, 4, 0},
      {"farther than five pitches (x still written)", {106.0, 201.0, 0}, 4, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int k = 0; k < 3; ++k) p.ofp[k] = c.at[k];
    NSkvnfArePnt* x = nullptr;
    EXPECT_EQ(NSkvnOfAEdt17(&org_, nullptr, nullptr, &p, &x), c.st);
    EXPECT_EQ(x, At(c.want));
  }
}

// Carrying over points A..B after the last carried point C: the join from C
// copies the points between only when C lies 1.5 pitches or more away.
TEST_F(FaceBoundaryPoints, CarryOverJoinsFromTheLastCarriedPoint) {
  std::vector<std::array<double, 3>> c;
  for (int i = 0; i < 30; ++i) c.push_back({100.0 + 0.1 * i, 201.0, 0.0});
  Org(c);
  const struct {
    const char* name;
    double gap;  // from C to A, in pitches
    int want;    // points copied between them
  } cases[] = {
      {"C 1.2 pitches away: nothing between", 1.2, 0},
      {"C 1.5 pitches away: the points between", 1.5 + 1e-9, 6},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    Reset();
    NSkvnfArePnt* C = At(5);
    NSkvnfArePnt* A = At(12);
    C->ofp[0] = A->ofp[0] - t.gap * kP;
    NSkvnfArePnt* cpnt = C;
    std::int32_t fsno[2];
    NoMemory(fsno);
    ASSERT_EQ(NSkvnOfAEdt14(&shp_, &org_, A, At(20), &cpnt, fsno), 0);
    EXPECT_EQ(static_cast<int>(Points(shp_).size()), t.want + 9);
    EXPECT_EQ(cpnt, At(20));
    EXPECT_EQ(fsno[1], At(20)->sno[1]);
  }
  // B behind A: only the join.
  Reset();
  At(5)->ofp[0] = 100.0;
  NSkvnfArePnt* cpnt = At(5);
  std::int32_t fsno[2];
  NoMemory(fsno);
  ASSERT_EQ(NSkvnOfAEdt14(&shp_, &org_, At(12), At(11), &cpnt, fsno), 0);
  EXPECT_EQ(static_cast<int>(Points(shp_).size()), 5);  // points 6 .. 10
  EXPECT_EQ(cpnt, At(11));
}

// The line ranges of the boundary cut differ from those of a plain segment
// at the ends: no 1e-6 margin, a rising end on a line not counted, a
// falling end always rounded up, a falling start on a line counted only for
// the first segment of the direction.
TEST_F(FaceBoundaryPoints, LineRangesOfTheBoundaryCut) {
  ScanGrid grid(scn_, Flat, 0.5);
  const auto X = [](double n) { return 100.0 + n * kP; };
  const struct {
    const char* name;
    double s, e;  // x of the ends (direction 1: lines x = 100 + n p)
    int memo;     // fsno[1]; 99 none
    int st, ed, step, rc;
  } cases[] = {
      {"rising from a line", X(2), X(4.5), 99, 2, 4, 1, 0},
      {"rising from 1e-7 below a line", X(2) - 1e-7, X(4.5), 99, 2, 4, 1, 0},
      {"rising onto a line", X(2.5), X(5), 99, 3, 4, 1, 0},
      {"falling between lines", X(5.5), X(2.5), 99, 5, 3, -1, 0},
      {"falling from 1e-9 below a line, first segment", X(6) - 1e-9, X(2.5), 99, 6, 3, -1, 0},
      {"the same after a falling segment", X(6) - 1e-9, X(2.5), -6, 5, 3, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double s[3] = {c.s, 201.3, 0}, e[3] = {c.e, 201.7, 0};
    std::int32_t fsno[2] = {scn_.numCtPlA[0] + 1, c.memo == 99 ? scn_.numCtPlA[1] + 1 : c.memo};
    int st = -9, ed = -9, step = -9, flg = 0;
    NSkvnfArePnt* coin = nullptr;
    EXPECT_EQ(NSkvnOfAEdt09(s, e, 1, &shp_, fsno, &st, &ed, &step, &flg, &coin), c.rc);
    EXPECT_EQ(st, c.st);
    EXPECT_EQ(ed, c.ed);
    EXPECT_EQ(step, c.step);
  }
  // Along the lines: status 1, outputs not written.
  const double s[3] = {X(2.5), 201.0, 0}, e[3] = {X(2.5), 202.0, 0};
  std::int32_t fsno[2] = {99, 99};
  int st = -9, ed = -9, step = -9, flg = 0;
  NSkvnfArePnt* coin = nullptr;
  EXPECT_EQ(NSkvnOfAEdt09(s, e, 1, &shp_, fsno, &st, &ed, &step, &flg, &coin), 1);
  EXPECT_EQ(st, -9);
  EXPECT_EQ(ed, -9);
  EXPECT_EQ(step, -9);
}

// A crossing on a line without polylines keeps the origin and a scan
// distance of 1.0e9 and goes on.
TEST_F(FaceBoundaryPoints, CrossingWithoutPlaceIsKept) {
  ScanGrid grid(scn_, Flat, 0.1, [](int dir, int k, std::vector<Pt> pts) {
    if (dir == 1 && k == 3) return std::vector<std::vector<Pt>>{};
    return std::vector<std::vector<Pt>>{pts};
  });
  const double s[3] = {100.7, 201.1, 0}, e[3] = {102.2, 201.1, 0};
  std::int32_t fsno[2];
  NoMemory(fsno);
  ASSERT_EQ(NSkvnOfAEdt16(&shp_, s, e, fsno), 0);
  std::vector<const NSkvnfArePnt*> got;
  for (const NSkvnfArePnt* p = shp_.pntFstSP; p != nullptr; p = p->nxtSP) got.push_back(p);
  ASSERT_EQ(got.size(), 3u);  // lines x = 101, 101.5 (no place) and 102
  EXPECT_NEAR(got[0]->ofp[0], 101.0, 1e-9);
  EXPECT_EQ(got[1]->ofp[0], 0.0);
  EXPECT_EQ(got[1]->scnDst, 1.0e9);
  EXPECT_EQ(got[1]->sno[1], 3);
  EXPECT_NEAR(got[2]->ofp[0], 102.0, 1e-9);
}

// Every memory request failing in turn: a failure status (-1 the work
// shape, -2 a point of the new shape) and nothing of the work shape left.
TEST_F(FaceBoundaryPoints, MemoryFailuresArePassedUp) {
  ScanGrid grid(scn_, Flat, 0.1);
  Face(1.0);
  Org(Ring());
  for (std::int64_t k = 1;; ++k) {
    SCOPED_TRACE(k);
    Reset();
    const korvan_test::BmHeld held = korvan_test::BmHeldNow();
    NSkvnfFacBnd b = Stretch(10, 15);
    NSkvnfArePnt* cpnt = nullptr;
    std::int32_t fsno[2];
    NoMemory(fsno);
    ::testing::internal::CaptureStdout();
    BmFailNth(k);
    const int st = Run(&b, 1, &cpnt, fsno);
    const bool fired = BmFailFired();
    BmFailNth(0);
    ::testing::internal::GetCapturedStdout();
    const korvan_test::BmHeld now = korvan_test::BmHeldNow();
    EXPECT_EQ(now.fpages, held.fpages);
    if (!fired) {
      EXPECT_EQ(st, 0);
      EXPECT_EQ(Points(shp_).size(), 6u);
      break;
    }
    EXPECT_TRUE(st == -1 || st == -2) << st;
  }
}

}  // namespace
