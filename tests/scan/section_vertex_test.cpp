// Sections of the tool sphere about a vertex: one piece per plane that the
// sphere reaches, its radius sqrt(r^2 - d^2), its centre the vertex
// projected into the plane.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "common/nscmn.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/section_internal.h"
#include "tests/scan/section_fixture.h"
#include "tests/support/snap_capture.h"

namespace {

using SectionTest = scnfx::SectionTest;

NScmnfTarVtx vertexAt(double x, double y, double z) {
  NScmnfTarVtx v;
  std::memset(&v, 0, sizeof v);
  v.pnt[0] = x;
  v.pnt[1] = y;
  v.pnt[2] = z;
  v.vtxId = 0x01000042;
  return v;
}

TEST_F(SectionTest, VertexSectionsAreCirclesOfTheClosedFormRadius) {
  const double r = 1.5;
  NScmnfTarVtx v = vertexAt(0.3, 2.0, -1.0);
  // Planes y = const (normal -y) at distances from the vertex's y.
  const std::vector<double> ys = {0.0, 0.5 + 1e-8, 0.6, 1.2, 2.0, 2.9, 3.5 - 1e-8 - 1e-12, 3.5 - 2e-8, 3.6};
  std::vector<NSscnfCtPln> pl;
  for (double y : ys) pl.push_back(scnfx::PlaneY(y));
  const int n = static_cast<int>(pl.size());
  NSscnfTPlyIdx* idx = nullptr;
  ASSERT_EQ(NSscnCutVtx2(2, &v, v.vtxId, 1, r, 0, 0.0, n, pl.data(), &cond_, &idx), 0);
  for (int i = 0; i < n; ++i) {
    const double d = std::fabs(ys[static_cast<size_t>(i)] - 2.0);
    SCOPED_TRACE(ys[static_cast<size_t>(i)]);
    if (!(d < r - 1e-8)) {
      EXPECT_EQ(idx[i].numPlyL, 0);
      continue;
    }
    ASSERT_EQ(idx[i].numPlyL, 1);
    const NSscnfTmpPlyL& t = idx[i].tPlyLSP[0];
    const double rad = r * r - d * d >= 1e-16 ? std::sqrt(r * r - d * d) : 0.0;
    EXPECT_NEAR(t.RAD, rad, 1e-12);
    EXPECT_EQ(t.RAD2, -1.0);
    EXPECT_EQ(t.RAD3, -1.0);
    EXPECT_EQ(t.ENTT, 3);
    EXPECT_EQ(t.ENTID, v.vtxId);
    EXPECT_EQ(t.SENTID, 0);
    ASSERT_EQ(t.NPNT, 1);
    const NSplbfPlyLPnt& p = t.PNTP[0];
    EXPECT_EQ(p.cpntA[0], 0.3);
    EXPECT_NEAR(p.cpntA[1], ys[static_cast<size_t>(i)], 1e-15);
    EXPECT_EQ(p.cpntA[2], -1.0);
    EXPECT_EQ(p.tpntA[1], 2.0);
    EXPECT_EQ(p.shapetyp, 2);
    EXPECT_EQ(p.negflg, 1);
    EXPECT_EQ(p.pnttyp, 3);
    EXPECT_EQ(p.movtyp, 3);
    EXPECT_EQ(p.tgtflg, 2);
    // The box: the vertex's own y, x and z widened by the radius.
    EXPECT_EQ(t.BOX[2], 2.0);
    EXPECT_EQ(t.BOX[3], 2.0);
    EXPECT_NEAR(t.BOX[0], 0.3 - rad, 1e-15);
    EXPECT_NEAR(t.BOX[5], -1.0 + rad, 1e-15);
  }
  FreeIdx(idx, n);
}

TEST_F(SectionTest, VertexEntryRefusals) {
  NScmnfTarVtx v = vertexAt(0, 0, 0);
  NSscnfCtPln pl = scnfx::PlaneX(0.5);
  NSscnfTPlyIdx* idx = nullptr;
  EXPECT_EQ(NSscnCutVtx2(9, &v, v.vtxId, 0, 1.0, 0, 0.0, 1, &pl, &cond_, &idx), -9);
  EXPECT_EQ(NSscnCutVtx2(1, &v, v.vtxId, 2, 1.0, 0, 0.0, 1, &pl, &cond_, &idx), -9);
  // A plane whose normal is no axis cannot be sectioned.
  NSscnfCtPln skew = pl;
  skew.nrmA[0] = skew.nrmA[1] = std::sqrt(0.5);
  EXPECT_EQ(NSscnCutVtx2(1, &v, v.vtxId, 0, 1.0, 0, 0.0, 1, &skew, &cond_, &idx), -5);
  EXPECT_EQ(idx, nullptr);
}

}  // namespace

namespace {

// Traced, the vertex sectioning dumps its pieces plane by plane: the count
// of planes, the pieces of each, every field of a piece and of its point.
// Untraced it dumps nothing.
class VertexDumpTest : public korvan_test::SnapCapture<scnfx::SectionTest> {};

TEST_F(VertexDumpTest, PiecesDumpedWhenTraced) {
  const double r = 1.5;
  NScmnfTarVtx v = vertexAt(0.3, 2.0, -1.0);
  std::vector<NSscnfCtPln> pl = {scnfx::PlaneY(2.9), scnfx::PlaneY(9.0)};
  for (const bool traced : {false, true}) {
    SCOPED_TRACE(traced);
    if (traced) {
      Start("MODE TRACE\nENTRY NSscnCutVtx2");
    } else {
      Start("MODE TRACE\nENTRY NSscnNothing");
    }
    NSscnfTPlyIdx* idx = nullptr;
    ASSERT_EQ(NSscnCutVtx2(2, &v, v.vtxId, 1, r, 0, 0.0, 2, pl.data(), &cond_, &idx), 0);
    const std::string out = Stop();
    FreeIdx(idx, 2);
    // The piece of the plane y = 2.9: radius sqrt(r^2 - 0.9^2) = 1.2, its
    // point the vertex moved into the plane.
    char rad[64], cp[128], tp[128], tl[64];
    std::snprintf(rad, sizeof rad, "    RAD:    %16.4f", 1.2);
    std::snprintf(cp, sizeof cp, "    CPNTA:  %22.15f %22.15f %22.15f", 0.3, 2.9, -1.0);
    std::snprintf(tp, sizeof tp, "    TPNTA:  %22.15f %22.15f %22.15f", 0.3, 2.0, -1.0);
    std::snprintf(tl, sizeof tl, "TLIN [0]  ENTID: %d", v.vtxId);
    const std::string lines[] = {"[Temp Index numbers: 2]", "[Temp PolyLine numbers: 1]",
                                 "[Temp PolyLine numbers: 0]", tl, rad, "[Point numbers: 1]", cp,
                                 tp, "    SHAP:  2 FUKA:  1 THFL:  0 FLAT:  0"};
    for (const std::string& l : lines) EXPECT_EQ(Has(out, l.c_str()), traced) << l;
  }
}

}  // namespace
