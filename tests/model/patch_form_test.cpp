// Conversion of a polyhedral model into patches: faces no boundary
// crosses, skipped and degenerate faces, plane data, and the conversion in
// parts of at most 10,000 patches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "model/nsglb.h"
#include "tests/model/patch_test_mesh.h"

namespace {

using phtest::MakeModel;
using phtest::PatchTest;

constexpr double kTol = 1e-3;

// A strip of n triangles side by side on the plane z = 0.5 x - 0.25 y + 2,
// vertices numbered along the strip; all faces valid 1.
struct Strip {
  std::vector<NFacDat> fac;
  std::vector<NVtxDat> vtx;
  explicit Strip(int n) {
    for (int i = 0; i <= n / 2 + 1; ++i) {
      for (double y : {0.0, 1.0}) {
        const double x = i;
        vtx.push_back(NVtxDat{x, y, 0.5 * x - 0.25 * y + 2.0, 0, 0, 1});
      }
    }
    for (int f = 0; f < n; ++f) {
      const int a = f + 1;
      // Alternate orientation so that both turn counter-clockwise.
      if (f % 2 == 0) {
        fac.push_back(NFacDat{1, 0, 0, 0, a, a + 2, a + 1});
      } else {
        fac.push_back(NFacDat{1, 0, 0, 0, a, a + 1, a + 2});
      }
    }
  }
};

void ExpectPlane(const HdPatch2& p) {
  ASSERT_EQ(p.setflg, 1);
  EXPECT_NEAR(std::hypot(p.nrm[0], p.nrm[1], p.nrm[2]), 1.0, 1e-14);
  EXPECT_GE(p.nrm[2], 0.0);
  EXPECT_DOUBLE_EQ(p.plncos, p.nrm[2]);
  EXPECT_NEAR(p.plnsin, std::hypot(p.nrm[0], p.nrm[1]), 1e-15);
  for (const double* x : {p.pnt1, p.pnt2, p.pnt3}) {
    EXPECT_NEAR(p.nrm[0] * x[0] + p.nrm[1] * x[1] + p.nrm[2] * x[2] + p.plnd, 0.0, 1e-14);
  }
}

TEST_F(PatchTest, FaceIndexAtTheEndMakesNothing) {
  Strip s(4);
  auto m = MakeModel(s.fac, s.vtx, {}, {});
  int idx = 4;
  ph_.numpatch = 7;
  EXPECT_EQ(Convert(m.get(), kTol, &idx), 1);
  EXPECT_EQ(ph_.numpatch, 0);
  EXPECT_EQ(idx, 4);
}

TEST_F(PatchTest, UncrossedFacesGiveOneWholePatchEach) {
  Strip s(6);
  auto m = MakeModel(s.fac, s.vtx, {}, {});
  int idx = 0;
  ASSERT_EQ(Convert(m.get(), kTol, &idx), 0);
  EXPECT_EQ(idx, 6);
  ASSERT_EQ(ph_.numpatch, 6);
  const double nz = 1.0 / std::sqrt(1.0 + 0.25 + 0.0625);
  for (int i = 0; i < 6; ++i) {
    const HdPatch2& p = pch_[static_cast<std::size_t>(i)];
    SCOPED_TRACE(i);
    EXPECT_EQ(p.facno, i + 1);
    EXPECT_EQ(p.ptype, 1);
    EXPECT_EQ(p.numout, 0);
    EXPECT_EQ(p.outA, nullptr);
    EXPECT_EQ(p.linA, nullptr);
    EXPECT_EQ(p.boxP, nullptr);
    EXPECT_EQ(p.pflgA, nullptr);
    const NVtxDat& v = s.vtx[static_cast<std::size_t>(s.fac[static_cast<std::size_t>(i)].vtx2 - 1)];
    EXPECT_EQ(p.pnt2[0], v.x);
    EXPECT_EQ(p.pnt2[2], v.z);
    ExpectPlane(p);
    // The plane z = 0.5 x - 0.25 y + 2 has the upward normal (-0.5, 0.25, 1).
    EXPECT_NEAR(p.nrm[0], -0.5 * nz, 1e-15);
    EXPECT_NEAR(p.nrm[1], 0.25 * nz, 1e-15);
    EXPECT_NEAR(p.nrm[2], nz, 1e-15);
  }
}

TEST_F(PatchTest, SkippedFacesLeaveTheirSlotToTheNext) {
  Strip s(5);
  s.fac[1].valid = 2;
  s.fac[3].tiny = 1;
  auto m = MakeModel(s.fac, s.vtx, {}, {});
  int idx = 0;
  ASSERT_EQ(Convert(m.get(), kTol, &idx), 0);
  ASSERT_EQ(ph_.numpatch, 3);
  EXPECT_EQ(pch_[0].facno, 1);
  EXPECT_EQ(pch_[1].facno, 3);
  EXPECT_EQ(pch_[2].facno, 5);
}

TEST_F(PatchTest, DegenerateAndDownwardTriangles) {
  std::vector<NVtxDat> vtx = {{0, 0, 0, 0, 0, 1}, {1, 1, 1, 0, 0, 1}, {2, 2, 2, 0, 0, 1},
                              {0, 1, 3, 0, 0, 1}, {1, 0, 3, 0, 0, 1}};
  // Collinear; then clockwise seen from above (its cross product points down).
  std::vector<NFacDat> fac = {{1, 0, 0, 0, 1, 2, 3}, {1, 0, 0, 0, 1, 4, 5}};
  auto m = MakeModel(fac, vtx, {}, {});
  int idx = 0;
  ASSERT_EQ(Convert(m.get(), kTol, &idx), 0);
  ASSERT_EQ(ph_.numpatch, 2);
  EXPECT_EQ(pch_[0].setflg, 0);
  EXPECT_EQ(pch_[0].nrm[0], 0.0);
  EXPECT_EQ(pch_[0].nrm[1], 0.0);
  EXPECT_EQ(pch_[0].nrm[2], 0.0);
  const HdPatch2& d = pch_[1];
  ExpectPlane(d);
  // (0,1,3) x (1,0,3) = (3, 3, -1): turned to (-3, -3, 1) / sqrt(19).
  const double r = std::sqrt(19.0);
  EXPECT_NEAR(d.nrm[0], -3.0 / r, 1e-15);
  EXPECT_NEAR(d.nrm[1], -3.0 / r, 1e-15);
  EXPECT_NEAR(d.nrm[2], 1.0 / r, 1e-15);
  EXPECT_NEAR(d.plnd, 0.0, 1e-15);
}

TEST_F(PatchTest, TenThousandAndOneFacesTakeTwoCalls) {
  Strip s(10001);
  auto m = MakeModel(s.fac, s.vtx, {}, {});
  int idx = 0;
  ASSERT_EQ(Convert(m.get(), kTol, &idx), 0);
  EXPECT_EQ(ph_.numpatch, NSGLB_PCHMAX);
  EXPECT_EQ(idx, 10000);
  EXPECT_EQ(pch_[9999].facno, 10000);
  ASSERT_EQ(NSglbPhChgRef(m.get(), kTol, &idx, &ph_), 0);
  EXPECT_EQ(ph_.numpatch, 1);
  EXPECT_EQ(idx, 10001);
  EXPECT_EQ(pch_[0].facno, 10001);
  EXPECT_EQ(NSglbPhChgRef(m.get(), kTol, &idx, &ph_), 1);
  EXPECT_EQ(ph_.numpatch, 0);
}

TEST_F(PatchTest, AFaceWhoseOutlinesWouldPassTheRoomWaitsForTheNextCall) {
  // Two outer loops leave a strip outside the area across the triangles
  // of the one cell: each of them gets two outlines.
  phtest::Grid g;
  g.nu = 1;
  g.nv = 1;
  const std::vector<phtest::Loop> loops = {
      {{{{-1, -1}, {0.4, -1}, {0.4, 2}, {-1, 2}}}, 1},
      {{{{0.6, -1}, {2, -1}, {2, 2}, {0.6, 2}}}, 11}};
  phtest::Traced t = phtest::Trace(g, loops);
  ASSERT_EQ(t.fac[0].valid, 3);
  // 9,999 plain faces ahead of the cell's two.
  std::vector<NFacDat> fac(9999, NFacDat{1, 0, 0, 0, 1, 2, 4});
  fac.insert(fac.end(), t.fac.begin(), t.fac.end());
  std::vector<NTrcDat> trc = t.trc;
  for (NTrcDat& r : trc) r.facno += 9999;
  auto m = MakeModel(fac, t.vtx, t.bpt, trc);
  int idx = 0;
  ASSERT_EQ(Convert(m.get(), kTol, &idx), 0);
  EXPECT_EQ(ph_.numpatch, 9999);
  EXPECT_EQ(idx, 9999);
  ASSERT_EQ(NSglbPhChgRef(m.get(), kTol, &idx, &ph_), 0);
  ASSERT_EQ(ph_.numpatch, 4);
  EXPECT_EQ(idx, 10001);
  EXPECT_EQ(pch_[0].facno, 10000);
  EXPECT_EQ(pch_[1].facno, 10000);
  EXPECT_EQ(pch_[2].facno, 10001);
}

}  // namespace
