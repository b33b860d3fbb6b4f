// The sub area of a RECT machining area: its open lines laid onto meshed
// models (checked against the mesh height under each point), lines that
// need no points, other shapes left alone, and a failed segment projection.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "tests/machining/support/mesh_target_fixture.h"

namespace {

using mchtest::MeshHeight;
using tooldrop::Tri;

class SubArea : public mchtest::MeshTarget {
 protected:
  void TearDown() override {
    for (NSkvnfShpAr& s : shp_) EXPECT_EQ(NSkvnFreShpAr(&s), 0);
    MeshTarget::TearDown();
  }
  // Shape k (sid k + 1) of type typ: the given points in a page of its own.
  void AddShape(std::uint8_t typ, const std::vector<std::array<double, 3>>& pts) {
    shp_.emplace_back();
    NSkvnfShpAr& s = shp_.back();
    ASSERT_EQ(NSkvnIniShpAr(&s, static_cast<int>(shp_.size())), 0);
    s.shptyp = typ;
    NSkvnfArePnt* prev = nullptr;
    for (const auto& q : pts) {
      NSkvnfArePnt* p = NSkvnGetShpPt(&s);
      ASSERT_NE(p, nullptr);
      *p = NSkvnfArePnt{};
      p->pF = 1;
      for (int c = 0; c < 3; ++c) p->pnt[c] = q[c];
      p->preSP = prev;
      (prev == nullptr ? s.pntFstSP : prev->nxtSP) = p;
      prev = p;
    }
    s.pntLstSP = prev;
  }
  NSkvnfArea Area() {
    NSkvnfArea a{};
    a.areatyp = 1;
    a.numshp = static_cast<int>(shp_.size());
    a.arshpSP = shp_.data();
    return a;
  }
  std::vector<NSkvnfShpAr> shp_;
};

// Over a floor with a spherical boss the line across the boss gets points
// on the boss between its ends, the line beside it stays straight; both
// keep their ends, run along their segment in order and sit on the mesh.
TEST_F(SubArea, LinesFollowTheModel) {
  AddSurface(1, tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 10, 4));
  AddSurface(2, tooldrop::SphereMesh({5, 5, 0}, 2, 24, 8));
  shp_.reserve(3);
  AddShape(5, {{1, 5, 0}, {9, 5.5, 0}});
  AddShape(6, {{1, 9, 0}, {9, 9.2, 0}});
  AddShape(1, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  const NSkvnfArePnt* keep = shp_[2].pntFstSP;
  NSkvnfArea a = Area();
  ASSERT_EQ(NSkvnCreSubAr(&a), 0);
  EXPECT_EQ(shp_[0].shptyp, 3);
  EXPECT_EQ(shp_[1].shptyp, 4);
  EXPECT_EQ(shp_[2].shptyp, 1);
  EXPECT_EQ(shp_[2].pntFstSP, keep);
  struct Want {
    double x0, y0, x1, y1;
    bool boss;
  };
  const Want want[2] = {{1, 5, 9, 5.5, true}, {1, 9, 9, 9.2, false}};
  for (int k = 0; k < 2; ++k) {
    const NSkvnfShpAr& s = shp_[static_cast<std::size_t>(k)];
    const Want& w = want[k];
    EXPECT_EQ(s.sid, k + 1);
    ASSERT_EQ(s.numcrv, 1);
    EXPECT_EQ(s.crvSP[0].numpnt, s.numpnt);
    EXPECT_EQ(s.crvSP[0].pntSP, s.pntFstSP);
    int i = 0;
    double last = -1.0, top = -1.0;
    const NSkvnfArePnt* prev = nullptr;
    for (const NSkvnfArePnt* p = s.pntFstSP; p != nullptr; prev = p, p = p->nxtSP, ++i) {
      EXPECT_EQ(p->pid, i);
      EXPECT_EQ(p->sid, k + 1);
      EXPECT_EQ(p->preSP, prev);
      EXPECT_EQ(p->aF, i == 0 ? 2 : (p->nxtSP == nullptr ? 3 : 1));
      // Along the segment, in order: the touch points of the needle
      // (radius 0.001) stay within its radius of the segment's plane.
      const double t = (p->pnt[0] - w.x0) / (w.x1 - w.x0);
      EXPECT_NEAR(p->pnt[1], w.y0 + t * (w.y1 - w.y0), 1.1e-3);
      EXPECT_GT(t, last);
      last = t;
      double h = 0.0, nz = 1.0;
      ASSERT_TRUE(MeshHeight(all_, p->pnt[0], p->pnt[1], &h, &nz));
      if (prev != nullptr && p->nxtSP != nullptr) {
        EXPECT_NEAR(p->pnt[2], h, 2e-3) << "line " << k << " point " << i;
      }
      top = std::max(top, p->pnt[2]);
      for (int c = 0; c < 3; ++c) {
        EXPECT_GE(p->pnt[c], s.arbox[2 * c]);
        EXPECT_LE(p->pnt[c], s.arbox[2 * c + 1]);
      }
    }
    EXPECT_EQ(i, s.numpnt);
    EXPECT_NEAR(s.pntFstSP->pnt[0], w.x0, 1e-12);
    EXPECT_NEAR(s.pntLstSP->pnt[0], w.x1, 1e-12);
    if (w.boss) {
      EXPECT_GT(s.numpnt, 4);
      EXPECT_GT(top, 1.5);
    } else {
      EXPECT_EQ(s.numpnt, 2);
    }
  }
}

// No open line: nothing changes.
TEST_F(SubArea, WithoutLinesNothingChanges) {
  AddSurface(1, tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 10, 4));
  shp_.reserve(2);
  AddShape(3, {{1, 5, 0}, {9, 5.5, 0}});
  AddShape(11, {{1, 1, 0}, {2, 2, 0}});
  NSkvnfArea a = Area();
  ASSERT_EQ(NSkvnCreSubAr(&a), 0);
  EXPECT_EQ(shp_[0].shptyp, 3);
  EXPECT_EQ(shp_[0].numpnt, 2);
  EXPECT_EQ(shp_[0].numcrv, 0);
  EXPECT_EQ(shp_[1].shptyp, 11);
}

// A segment that cannot be projected fails the sub area (its points are
// not there to be taken), with nothing left allocated.
TEST_F(SubArea, FailedSegmentProjectionFails) {
  AddSurface(1, tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 10, 4));
  AddSurface(2, tooldrop::SphereMesh({5, 5, 0}, 2, 24, 8));
  ct_.tltyp = 6;  // a tool the drop cannot handle
  shp_.reserve(1);
  AddShape(5, {{1, 5, 0}, {9, 5.5, 0}});
  NSkvnfArea a = Area();
  testing::internal::CaptureStdout();
  EXPECT_LT(NSkvnCreSubAr(&a), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\n### kvnPrjLin ERROR(-7): error\n"), std::string::npos);
  EXPECT_EQ(shp_[0].numpnt, 2);
  EXPECT_EQ(shp_[0].shptyp, 3);
}

}  // namespace
