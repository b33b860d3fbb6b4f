// Region polylines of a block on region models written with the
// independent figure writer: a dome parked as the mesh of its face, and a
// flat square meshed with its edges and corners. Along
// each scan line the polylines must follow the ball tool's upper envelope:
// their height equals the highest ball-centre height found by dropping the
// ball onto dense samples of the faces (brute force).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "scan/nsscn.h"
#include "tests/common/cmn_fixture.h"
#include "tests/scan/section_fixture.h"

namespace {

using cmntest::V3;

constexpr double kR = 2.0;                     // dome radius
constexpr double kCx = 0.5, kCy = 0.5, kCz = -1.0;  // its centre

double DomeZ(double x, double y) { return kCz + std::sqrt(kR * kR - (x - kCx) * (x - kCx) - (y - kCy) * (y - kCy)); }

class RegionPolylineTest : public cmntest::CmnTest {
 protected:
  void SetUp() override {
    CmnTest::SetUp();
    Cal()->toolRad = 0.5;
    Cal()->thick = 0.125;
    Cal()->escVal = 0.125;
    Cal()->tol = 0.01;
    Cal()->dist = 0.01;
    Cal()->plyIoFlg = 0;
    set_ = NSscnfCtPnSet{{-2.0, -2.0}, 0.25, {40, 40}};
    NSscnxCtPnSet = &set_;
    cmntest::RegionSpec s;
    s.faces = {{0, 0, 2.0, V3{0, 0, 1}}};
    s.groups = {{0}};
    r_ = cmntest::BuildRegion(s);
    fd_ = Open(r_.fig);
    ASSERT_GT(fd_, 0);
    ASSERT_EQ(NScmnSetRgn(fd_, 0, nullptr, &shp_), 0);
    NSkvnxPrmSet.tarShpSP = &shp_;
    // Only the surface takes part; its mesh is the dome.
    for (std::int32_t g = 0; g < shp_.numGrpSrf; ++g) {
      NScmnfTarGrp& G = shp_.grpSP[g];
      for (std::int32_t i = 0; i < G.numSrfInf; ++i) {
        G.srfSP[i].vldFlg = 1;
        G.srfSP[i].fukkFlg = 0;
      }
      for (std::int32_t i = 0; i < G.numBndInf; ++i) G.bndSP[i].vldFlg = 0;
      for (std::int32_t i = 0; i < G.numVtxInf; ++i) G.vtxSP[i].vldFlg = 0;
    }
    scnfx::Grid g;
    g.unum = g.vnum = 16;
    g.f = [](double u, double v, scnfx::V3& p, scnfx::V3& n) {
      p = {u, v, DomeZ(u, v)};
      n = {(u - kCx) / kR, (v - kCy) / kR, (p[2] - kCz) / kR};
    };
    g.entid = NSapiMkId(fd_, r_.faceEnt(0));
    std::unique_ptr<NMdlDat, scnfx::MdlFree> mesh(scnfx::MakeMesh(g));
    ASSERT_EQ(NSapiPutMsh1(g.entid, mesh.get()), 0);
  }
  void TearDown() override {
    NSscnSecCacheDrop();  // a stage left unfinished keeps its models
    NSscnxCtPnSet = nullptr;
    NSkvnxPrmSet.tarShpSP = nullptr;
    cmntest::FreeShape(&shp_);
    CmnTest::TearDown();
  }
  NSscnfCtPnSet set_{};
  cmntest::Region r_;
  std::int32_t fd_ = 0;
  NScmnfTarShp shp_{};
};

struct Drop {
  double z = -INFINITY;  // ball-centre height
  double tx = 0, ty = 0; // where it touches
};

// The ball of radius r lowered over (x, y) onto samples of the dome.
Drop BruteDrop(double x, double y, double r) {
  constexpr int kN = 240;
  Drop best;
  for (int i = 0; i <= kN; ++i) {
    const double sx = static_cast<double>(i) / kN;
    if (std::fabs(sx - x) > r) continue;
    for (int j = 0; j <= kN; ++j) {
      const double sy = static_cast<double>(j) / kN;
      const double d2 = (sx - x) * (sx - x) + (sy - y) * (sy - y);
      if (d2 > r * r) continue;
      const double z = DomeZ(sx, sy) + std::sqrt(r * r - d2);
      if (z > best.z) best = Drop{z, sx, sy};
    }
  }
  return best;
}

// Highest height of the plane's polylines at u (-inf where none).
double PlaneHeight(const NSscnfRgPlTbl& e, int ax, double u) {
  double best = -INFINITY;
  for (int k = 0; k < e.numPly; ++k) {
    const NSscnfScnPlyL& s = e.plyA[k];
    for (int i = 0; i + 1 < s.NPNT; ++i) {
      const double* p = s.PNTP[i].cpntA;
      const double* q = s.PNTP[i + 1].cpntA;
      const double a = std::min(p[ax], q[ax]), b = std::max(p[ax], q[ax]);
      if (u < a - 1e-12 || u > b + 1e-12) continue;
      if (b - a < 1e-12) {
        best = std::max({best, p[2], q[2]});
      } else {
        best = std::max(best, p[2] + (u - p[ax]) / (q[ax] - p[ax]) * (q[2] - p[2]));
      }
    }
  }
  return best;
}

TEST_F(RegionPolylineTest, DomeFollowsTheBallEnvelope) {
  const double r = Cal()->toolRad + Cal()->thick;
  const double chk = Cal()->tol + 0.005;  // TOLERANCE plus the mesh's chordal error
  const int range[2] = {9, 11};            // planes at 0.25, 0.5 and 0.75
  for (int d = 0; d < 2; ++d) {
    SCOPED_TRACE(d);
    NSscnfTRgn rgn{0, nullptr};
    ASSERT_EQ(NSscnCreTRgn(d, range, &rgn), 0);
    ASSERT_EQ(rgn.numGrpInf, 1);
    int n = 0;
    NSscnfCtPln* pl = nullptr;
    ASSERT_EQ(NSscnGetCtPl(d, range, &n, &pl), 0);
    std::vector<NSscnfRgPlTbl> tbl(40, NSscnfRgPlTbl{0, 0, nullptr});
    ASSERT_EQ(NSscnCrRgPlPm(d, range, n, pl, &rgn, tbl.data()), 0);
    const int ax = d == 0 ? 0 : 1;  // coordinate along the scan line
    int compared = 0;
    for (int g = range[0]; g <= range[1]; ++g) {
      const NSscnfRgPlTbl& e = tbl[static_cast<size_t>(g)];
      ASSERT_GE(e.numPly, 1) << g;
      EXPECT_EQ(e.capacity, e.numPly);
      const double pos = -2.0 + 0.25 * g;
      for (double u = -0.3; u <= 1.3; u += 0.02) {
        const double x = d == 0 ? u : pos, y = d == 0 ? pos : u;
        const Drop b = BruteDrop(x, y, r);
        // Only where the ball touches the dome inside its face.
        if (b.tx < 0.02 || b.tx > 0.98 || b.ty < 0.02 || b.ty > 0.98) continue;
        const double h = PlaneHeight(e, ax, u);
        EXPECT_NEAR(h, b.z, chk) << "plane " << g << " u " << u;
        ++compared;
      }
    }
    EXPECT_GT(compared, 60);

    for (auto& e : tbl) {
      for (int k = 0; k < e.numPly; ++k) BmFreeArea(e.plyA[k].PNTP);
      if (e.plyA != nullptr) BmFreeArea(e.plyA);
    }
    EXPECT_EQ(NSscnDelTRgn(&rgn), 0);
    BmFreeArea(pl);
  }
}

// A flat square meshed by the run's own steps, with its edges and corners:
// beyond the edges the ball rolls over them, beyond the corners over the
// vertices (arcs), everywhere at the height the brute force gives.
class FlatSquareTest : public cmntest::CmnTest {
 protected:
  void SetUp() override {
    CmnTest::SetUp();
    Cal()->toolRad = 0.5;
    Cal()->thick = 0.125;
    Cal()->itfThick = 0.0;
    Cal()->tol = 0.01;
    Cal()->dist = 0.01;
    Cal()->plyIoFlg = 0;
    set_ = NSscnfCtPnSet{{-2.0, -2.0}, 0.25, {40, 40}};
    NSscnxCtPnSet = &set_;
    cmntest::RegionSpec s;
    s.faces = {{0, 0, 0.0, V3{0, 0, 1}}};
    s.groups = {{0}};
    r_ = cmntest::BuildRegion(s);
    fd_ = Open(r_.fig);
    ASSERT_GT(fd_, 0);
    ASSERT_EQ(NScmnSetRgn(fd_, 0, nullptr, &shp_), 0);
    NSkvnxPrmSet.tarShpSP = &shp_;
    NSkvnxMdlSizFlg = 0;
    ASSERT_EQ(NScmnCreMesh(), 0);
  }
  void TearDown() override {
    NSscnSecCacheDrop();  // a stage left unfinished keeps its models
    NSscnxCtPnSet = nullptr;
    NSkvnxPrmSet.tarShpSP = nullptr;
    cmntest::FreeShape(&shp_);
    CmnTest::TearDown();
  }
  NSscnfCtPnSet set_{};
  cmntest::Region r_;
  std::int32_t fd_ = 0;
  NScmnfTarShp shp_{};
};

// Ball-centre height over (x, y) above the unit square at z = 0, by dense
// samples of the square (its edges and corners included).
double SquareDrop(double x, double y, double r) {
  constexpr int kN = 400;
  double best = -INFINITY;
  for (int i = 0; i <= kN; ++i) {
    const double sx = static_cast<double>(i) / kN;
    if (std::fabs(sx - x) > r) continue;
    for (int j = 0; j <= kN; ++j) {
      const double sy = static_cast<double>(j) / kN;
      const double d2 = (sx - x) * (sx - x) + (sy - y) * (sy - y);
      if (d2 <= r * r) best = std::max(best, std::sqrt(r * r - d2));
    }
  }
  return best;
}

// Distance in the plane from (u, z) to the plane's polylines.
double PlaneDist(const NSscnfRgPlTbl& e, int ax, double u, double z) {
  double best = INFINITY;
  for (int k = 0; k < e.numPly; ++k) {
    const NSscnfScnPlyL& s = e.plyA[k];
    for (int i = 0; i + 1 < s.NPNT; ++i) {
      const double pu = s.PNTP[i].cpntA[ax], pz = s.PNTP[i].cpntA[2];
      const double du = s.PNTP[i + 1].cpntA[ax] - pu, dz = s.PNTP[i + 1].cpntA[2] - pz;
      const double l2 = du * du + dz * dz;
      double t = l2 > 0 ? ((u - pu) * du + (z - pz) * dz) / l2 : 0.0;
      t = std::clamp(t, 0.0, 1.0);
      best = std::min(best, std::hypot(pu + t * du - u, pz + t * dz - z));
    }
  }
  return best;
}

TEST_F(FlatSquareTest, EdgesAndCornersFollowTheBallEnvelope) {
  const double r = Cal()->toolRad + Cal()->thick;
  // Where the envelope is steep (the roll over an edge) a chordal error
  // reads as a large difference of heights, so the distance to the
  // envelope point in the plane is measured.
  const double chk = Cal()->tol + Cal()->mdlTolSP->chktol;
  const int range[2] = {6, 14};  // planes from -0.5 to 1.5
  for (int d = 0; d < 2; ++d) {
    SCOPED_TRACE(d);
    NSscnfTRgn rgn{0, nullptr};
    ASSERT_EQ(NSscnCreTRgn(d, range, &rgn), 0);
    int n = 0;
    NSscnfCtPln* pl = nullptr;
    ASSERT_EQ(NSscnGetCtPl(d, range, &n, &pl), 0);
    std::vector<NSscnfRgPlTbl> tbl(40, NSscnfRgPlTbl{0, 0, nullptr});
    ASSERT_EQ(NSscnCrRgPlPm(d, range, n, pl, &rgn, tbl.data()), 0);
    const int ax = d == 0 ? 0 : 1;
    int compared = 0;
    for (int g = range[0]; g <= range[1]; ++g) {
      const NSscnfRgPlTbl& e = tbl[static_cast<size_t>(g)];
      const double pos = -2.0 + 0.25 * g;
      for (double u = -0.9; u <= 1.9; u += 0.02) {
        const double x = d == 0 ? u : pos, y = d == 0 ? pos : u;
        const double want = SquareDrop(x, y, r);
        if (!std::isfinite(want) || want < 0.05) continue;  // no contact, or grazing
        EXPECT_LE(PlaneDist(e, ax, u, want), chk) << "plane " << g << " u " << u << " z " << want;
        ++compared;
      }
    }
    EXPECT_GT(compared, 300);
    for (auto& e : tbl) {
      for (int k = 0; k < e.numPly; ++k) BmFreeArea(e.plyA[k].PNTP);
      if (e.plyA != nullptr) BmFreeArea(e.plyA);
    }
    EXPECT_EQ(NSscnDelTRgn(&rgn), 0);
    BmFreeArea(pl);
  }
}

}  // namespace
