// Face-boundary stretches of an area curve on the meshed face of
// face_model_fixture.h: how far the curve follows the face's boundary lines
// (the whole edge; the edge and the face's right edge; the edge and then
// away), no face without a target vertex at its start, the vote of the
// concave scan points when two faces share the start vertex, and the test
// that a boundary line and the area polyline lie on each other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/bm.h"
#include "machining/offsetedit/area_edit_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "model/nsglb.h"
#include "tests/machining/offsetedit/face_model_fixture.h"

namespace {

using facetest::Flat;
using facetest::kEdgeY;
using scntest::ScanGrid;

class FaceBoundaryStretches : public facetest::FaceModelTest {
 protected:
  void TearDown() override {
    posA_.clear();
    FaceModelTest::TearDown();
  }
  // The stretch of the area's one curve (the stretch buffer set up, every
  // offset point nearest to curve 0); the record in *rec.
  int Stretch(NSkvnfFacBnd** rec) {
    ref_.bndSP = static_cast<NSkvnfFacBnd*>(
        BmCAllocArea(1, oae::BndCap(&ref_) * static_cast<std::int32_t>(sizeof(NSkvnfFacBnd))));
    posA_.assign(static_cast<std::size_t>(shp_.numpnt), 0);
    const int st = NSkvnOfAEdt13(&area_, &ref_, &shp_, 0, 1, posA_.data());
    *rec = ref_.crvSP[0].fstBndSP;
    return st;
  }
  NSkvnfArePnt* Own(int i) {
    NSkvnfArePnt* p = shp_.pntFstSP;
    while (i-- > 0) p = p->nxvSP;
    return p;
  }
  std::vector<int> posA_;
};

TEST_F(FaceBoundaryStretches, HowFarTheCurveFollowsTheFace) {
  const struct {
    const char* name;
    std::vector<std::array<double, 2>> more;  // area points after the edge
    double vx;                                // target vertex x
    double tilt;  // degrees by which the curve's first segment leaves the edge
    int st, menid, bno1, ebpt;
  } cases[] = {
      {"the edge", {}, 100.2, 0.0, 0, 1, 0, 5},
      {"the edge and the right edge", {{103.2, 202.1}, {103.2, 203.1}}, 100.2, 0.0, 0, 1, 1, 8},
      {"the edge and then away", {{103.7, kEdgeY}, {104.2, kEdgeY}}, 100.2, 0.0, 1, 0, 0, 0},
      {"no target vertex at the start", {}, 101.0, 0.0, 1, 0, 0, 0},
      {"starting 5 degrees off the edge", {}, 100.2, 5.0, 0, 1, 0, 5},
      {"starting 10 degrees off the edge (cosine below 0.99)", {}, 100.2, 10.0, 1, 0, 0, 0},
  };
  UseVertex(20, {8}, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScanGrid grid(scn_, Flat, 0.1);
    Fresh(c.vx, c.more, 201.4, 202.6);
    ref_.pntFstSP->nxtSP->pnt[1] += 0.5 * std::tan(c.tilt * 3.14159265358979 / 180.0);
    NSkvnfFacBnd* rec = nullptr;
    EXPECT_EQ(Stretch(&rec), c.st);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(ref_.crvSP[0].lstBndSP, rec);
    EXPECT_EQ(rec->menid != 0, c.menid == 1);
    EXPECT_EQ(rec->spntSP, ref_.pntFstSP);
    EXPECT_EQ(rec->apntSP, Own(0));
    if (c.menid == 1) {
      EXPECT_EQ(rec->menid, face_);
      EXPECT_EQ(rec->bdir, 1);
      EXPECT_EQ(rec->bno[0], 0);
      EXPECT_EQ(rec->bno[1], c.bno1);
      EXPECT_EQ(rec->sbpt, 0);
      EXPECT_EQ(rec->ebpt, c.ebpt);
      EXPECT_EQ(rec->epntSP, ref_.pntLstSP);
      std::free(rec->mdlSP);
    } else {
      // Without face over the whole curve.
      EXPECT_EQ(rec->mdlSP, nullptr);
      EXPECT_EQ(rec->epntSP, ref_.pntLstSP);
      EXPECT_EQ(rec->eposA[0], ref_.pntLstSP->pnt[0]);
    }
  }
}

// Two faces share the start vertex and both have the line: the face named
// by the concave scan points next to the offset points wins.
TEST_F(FaceBoundaryStretches, ConcaveScanPointsVoteForTheFace) {
  UseVertex(21, {8, 9});  // vertex 2 lies on both faces
  for (int voted : {8, 9}) {
    SCOPED_TRACE(voted);
    ScanGrid grid(scn_, Flat, 0.1);
    Fresh(100.2, {}, 201.4, 202.6);
    const std::int32_t fid = NSapiMkId(fd_, voted);
    // Each offset point over the edge is a range start on its line, whose
    // second point is concave and belongs to the voted face.
    for (int i = 0; i < 6; ++i) {
      NSkvnfArePnt* p = Own(i);
      p->aF = 1;
      p->lno[1] = 0;
      p->par[1] = 0.0;
      NSplbfPlyLPnt& q = grid.line(1, i + 1).ply(0).PNTP[1];
      q.ccvflg = 1;
      q.figId = fid;
    }
    NSkvnfFacBnd* rec = nullptr;
    EXPECT_EQ(Stretch(&rec), 0);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->menid, fid);
    EXPECT_EQ(rec->cnt, 5);  // the points up to, not including, the end's
    std::free(rec->mdlSP);
  }
}

// The area polyline (x from 0 to 3 along y = 0) against boundary points a
// little off it.
TEST_F(FaceBoundaryStretches, BoundaryAndAreaLieOnEachOther) {
  std::vector<NSkvnfArePnt> a(4);
  for (int k = 0; k < 4; ++k) {
    a[k].pnt[0] = k;
    a[k].nxtSP = k < 3 ? &a[k + 1] : nullptr;
  }
  // Points from x = 0 to 3 (from 3 to 0 when rev), off the polyline by off.
  const auto bpts = [](double off, int n, bool rev) {
    std::vector<NBptDat> v(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      v[k].xyz[0] = n < 2 ? 0.0 : 3.0 * (rev ? n - 1 - k : k) / (n - 1);
      v[k].xyz[1] = off;
    }
    return v;
  };
  const struct {
    const char* name;
    double off;
    int n, dir, want;
    double maxdist;
  } cases[] = {
      {"within d", 0.05, 7, 1, 1, 0.05},
      {"within d, given the other way round", 0.05, 7, -1, 1, 0.05},
      {"against the polyline's way", 0.05, 7, -2, 0, 0.0},
      {"beyond d", 0.2, 7, 1, 0, 0.0},
      {"one point", 0.0, 1, 1, -1, 0.0},
      {"no direction", 0.0, 7, 0, -1, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // dir -2: the points in their own order, walked reversed.
    const std::vector<NBptDat> b = bpts(c.off, c.n, c.dir == -1);
    const int dir = c.dir == -2 ? -1 : c.dir;
    double maxdist = -1.0;
    EXPECT_EQ(kvnBndOnAra_13(&a[0], &a[0], &a[3], dir, 0.13, c.n, b.data(), &maxdist), c.want);
    if (c.want == 1) {
      EXPECT_NEAR(maxdist, c.maxdist, 1e-12);
    }
  }
  const std::vector<NBptDat> b = bpts(0.0, 4, false);
  double maxdist = 0.0;
  EXPECT_EQ(kvnBndOnAra_18(&a[0], nullptr, &a[3], 1, 0.13, 4, b.data(), &maxdist), -2);
  EXPECT_EQ(kvnBndOnAra_18(&a[0], &a[0], nullptr, 1, 0.13, 4, b.data(), &maxdist), -3);
}

}  // namespace
