// The boundary-edge polyhedron on edges of written models, the source
// meshes made from their faces: every vertex lies at the offset radius from
// the edge, measured against the exact edge curve worked out here, whether
// the edge polyline handed in is the one stored for the edge (the meshes
// are made from it) or another polyline of the same edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "model/nsglb.h"
#include "tests/model/edge_polyline_support.h"

namespace {

using mtest::V3;

double Dist(const V3& a, const V3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

double SegmentDist(const V3& x, const V3& a, const V3& b) {
  const V3 d{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  double t = ((x[0] - a[0]) * d[0] + (x[1] - a[1]) * d[1] + (x[2] - a[2]) * d[2]) / dd;
  t = std::clamp(t, 0.0, 1.0);
  return Dist(x, {a[0] + t * d[0], a[1] + t * d[1], a[2] + t * d[2]});
}

// Distance from x to the curve c over [t0, t1]: the nearest of 2000 samples,
// then golden-section search between its neighbours.
double CurveDist(const std::function<V3(double)>& c, double t0, double t1, const V3& x) {
  const int n = 2000;
  int best = 0;
  double bestD = 1e300;
  for (int i = 0; i <= n; ++i) {
    const double d = Dist(x, c(t0 + (t1 - t0) * i / n));
    if (d < bestD) bestD = d, best = i;
  }
  double a = t0 + (t1 - t0) * std::max(best - 1, 0) / n;
  double b = t0 + (t1 - t0) * std::min(best + 1, n) / n;
  const double g = (std::sqrt(5.0) - 1.0) / 2.0;
  for (int k = 0; k < 80; ++k) {
    const double p = b - g * (b - a), q = a + g * (b - a);
    if (Dist(x, c(p)) < Dist(x, c(q))) b = q; else a = p;
  }
  return std::min(bestD, Dist(x, c(0.5 * (a + b))));
}

// The lid edge of the half cylinder x^2 + y^2 = 100 cut by the plane
// z = 15 + slope x (a circle at z = 15 for slope 0).
std::function<double(const V3&)> LidEdge(double slope) {
  return [slope](const V3& x) {
    return CurveDist(
        [slope](double th) {
          return V3{10 * std::cos(th), 10 * std::sin(th), 15 + slope * 10 * std::cos(th)};
        },
        0.0, M_PI, x);
  };
}

// The front rail of the row model's bicubic face: the cubic Bezier curve
// through the control points (x, z) (-20, 0), (-14, 6), (-6, 10), (0, 10)
// at y = 0.
double RailDist(const V3& x) {
  return CurveDist(
      [](double t) {
        const double s = 1 - t;
        const double b[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
        const double px[4] = {-20, -14, -6, 0}, pz[4] = {0, 6, 10, 10};
        V3 p{0, 0, 0};
        for (int i = 0; i < 4; ++i) {
          p[0] += b[i] * px[i];
          p[2] += b[i] * pz[i];
        }
        return p;
      },
      0.0, 1.0, x);
}

enum class Mdl { kRow, kHalfCyl, kLevelLid };

struct EdgeCase {
  const char* name;
  Mdl model;
  const char* edge;
  int ofsdir;
  bool stored;  // the edge polyline stored for the edge before the meshes are made
  std::function<double(const V3&)> dist;
};

const EdgeCase kCases[] = {
    {"LineStored", Mdl::kHalfCyl, "upright", 1, true,
     [](const V3& x) { return SegmentDist(x, {10, 0, 0}, {10, 0, 17.5}); }},
    {"LineOther", Mdl::kHalfCyl, "upright", 1, false,
     [](const V3& x) { return SegmentDist(x, {10, 0, 0}, {10, 0, 17.5}); }},
    {"LineBicubicAndPlaneOther", Mdl::kRow, "rungB", 1, false,
     [](const V3& x) { return SegmentDist(x, {0, 0, 10}, {0, 30, 10}); }},
    {"ArcStored", Mdl::kLevelLid, "ellipse", 1, true, LidEdge(0.0)},
    {"ArcOther", Mdl::kLevelLid, "ellipse", 1, false, LidEdge(0.0)},
    {"ArcOtherAgainstNormals", Mdl::kLevelLid, "ellipse", 2, false, LidEdge(0.0)},
    {"EllipseStored", Mdl::kHalfCyl, "ellipse", 1, true, LidEdge(0.25)},
    {"EllipseOther", Mdl::kHalfCyl, "ellipse", 1, false, LidEdge(0.25)},
    {"FreeCurveStored", Mdl::kRow, "rail", 1, true, RailDist},
    {"FreeCurveOther", Mdl::kRow, "rail", 1, false, RailDist},
};

class BdEdges : public eptest::EdgeStoreTest, public ::testing::WithParamInterface<EdgeCase> {
 protected:
  void SetUp() override {
    eptest::EdgeStoreTest::SetUp();
    was_ = NSkvnxPrmSet.calCndSP;
    NSkvnxPrmSet.calCndSP = &cal_;
    cal_.dist = 0.01;
    cal_.ang = 0.0017;
    cal_.toolRad = 4.0;
  }
  void TearDown() override {
    NSkvnxPrmSet.calCndSP = was_;
    eptest::EdgeStoreTest::TearDown();
  }
  NSkvnfCalCnd cal_{};
  NSkvnfCalCnd* was_ = nullptr;
};

// Offset 2 with chktol 0.01, the edge polyline made with finer tolerances
// than the meshes' own (distance 0.001, angle 0.1 degree).
TEST_P(BdEdges, VerticesLieAtTheOffsetRadius) {
  const EdgeCase& c = GetParam();
  eptest::Model m;
  if (c.model == Mdl::kRow) {
    OpenRow(&m);
  } else {
    OpenHalfCyl(&m, c.model == Mdl::kLevelLid ? 0.0 : 0.25);
  }
  const std::int32_t bnd = m.edges.at(c.edge).bnd;
  const double tolA[2] = {0.001, 0.00174533};
  const double ofs = 2.0, chktol = 0.01;
  PlyLin ply{};
  ASSERT_EQ(NSglbMdlBndLn(bnd, 2, ofs, chktol, 0.001, tolA, &ply), 0);
  if (c.stored) {
    ASSERT_EQ(NSapiPutPly(bnd, &ply), 0);
  }
  NMdlDat* md = nullptr;
  const int st = NSglbBdMdlCre(&ply, c.ofsdir, ofs, 0, 0, 0, 0, 0.0, 0.0, 0.0, chktol, &md);
  BmFreeArea(ply.plinP);
  ASSERT_GE(st, 0);
  ASSERT_NE(md, nullptr);
  const NVtxDat* v = NMdlVtxA(md);
  int off = 0;
  double worst = 0.0;
  for (std::int32_t k = 0; k < md->vtxnum; ++k) {
    const double e = std::fabs(c.dist({v[k].x, v[k].y, v[k].z}) - ofs);
    if (e > chktol) ++off;
    worst = std::max(worst, e);
  }
  EXPECT_EQ(off, 0) << "of " << md->vtxnum << " vertices; worst " << worst;
  std::free(md);
}

INSTANTIATE_TEST_SUITE_P(Edges, BdEdges, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& i) { return i.param.name; });

}  // namespace
