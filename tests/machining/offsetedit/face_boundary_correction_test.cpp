// The face-boundary correction on a meshed face whose edge the area line
// follows: a flat face z = 0 with its edge along y = 201.1 (x from 100.2 to
// 103.2), its mesh parked for a face of the entity store whose vertex is a
// vertex of the target shape at the edge's start, and the scan model of the
// tool centres flat at z = R (grid base (100, 200), pitch 0.5). The offset
// points of the shape along the edge, a little off, are replaced by the
// edge offset by R and cut by the scan lines (closed form: (100 + n p,
// 201.1, R)); a correction that changes the offset line's length by more
// than 30 percent is refused, and a curve on no face changes nothing.
#include <gtest/gtest.h>

#include "machining/offsetedit/nskvn_oae.h"
#include "tests/machining/offsetedit/face_model_fixture.h"
#include "tests/support/bm_held.h"

namespace {

using facetest::kEdgeY;
using facetest::kP;
using facetest::kR;
using scntest::ScanGrid;
using facetest::Flat;

class FaceBoundaryCorrection : public facetest::FaceModelTest {
 protected:
  void SetUp() override {
    FaceModelTest::SetUp();
    UseVertex(20, {8});  // a vertex of face 8 only
  }
};

TEST_F(FaceBoundaryCorrection, OffsetPointsAlongTheEdgeComeFromTheFace) {
  ScanGrid grid(scn_, Flat, 0.1);
  Fresh(100.2, {}, 201.4, 202.6);
  ASSERT_EQ(NSkvnOfAEdt10(&area_, &shp_), 0);
  const auto got = Points();
  ASSERT_EQ(got.size(), 32u);
  // The edge offset by R along the face normal, on the lines x = 100 + n p.
  const double T = NSkvnxPrmSet.calCndSP->tol;
  for (int n = 1; n <= 6; ++n) {
    EXPECT_NEAR(got[n - 1][0], 100.0 + n * kP, T);
    EXPECT_NEAR(got[n - 1][1], kEdgeY, T);
    EXPECT_NEAR(got[n - 1][2], kR, T);
  }
  // The rest is the shape's own, in order.
  for (int k = 0; k < 26; ++k) {
    EXPECT_DOUBLE_EQ(got[6 + k][0], 103.0 - 0.1 * k);
    EXPECT_EQ(got[6 + k][1], 202.6);
  }
  EXPECT_EQ(shp_.sid, 1);
  EXPECT_EQ(shp_.numpnt, 32);
  // The stretch found: face 8's boundary line 0 from point 0 to point 5.
  ASSERT_NE(ref_.crvSP[0].fstBndSP, nullptr);
  const NSkvnfFacBnd& b = *ref_.crvSP[0].fstBndSP;
  EXPECT_EQ(b.menid, face_);
  EXPECT_EQ(b.bdir, 1);
  EXPECT_EQ(b.sbpt, 0);
  EXPECT_EQ(b.ebpt, 5);
  EXPECT_EQ(b.mdlSP, nullptr);  // given back after use
}

// Cases that leave the shape's offset points as they were.
TEST_F(FaceBoundaryCorrection, ShapeUnchanged) {
  const struct {
    const char* name;
    double vx;         // target vertex x (100.2 at the edge's start)
    double edgeY, backY;
    int flag;          // NSkvnxBndCorFlg
  } cases[] = {
      {"switch off", 100.2, 201.4, 202.6, 0},
      {"length up by more than 30 percent", 100.2, 202.0, 202.1, 1},
      {"no face near the curve's start", 101.0, 201.4, 202.6, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScanGrid grid(scn_, Flat, 0.1);
    Fresh(c.vx, {}, c.edgeY, c.backY);
    const auto before = Points();
    NSkvnxBndCorFlg = c.flag;
    ASSERT_EQ(NSkvnOfAEdt10(&area_, &shp_), 0);
    EXPECT_EQ(Points(), before);
  }
}

// A second correction with the same reference shape: its curves keep the
// records of the first and stay without face.
TEST_F(FaceBoundaryCorrection, SecondCorrectionFindsNoFace) {
  ScanGrid grid(scn_, Flat, 0.1);
  Fresh(100.2, {}, 201.4, 202.6);
  ASSERT_EQ(NSkvnOfAEdt10(&area_, &shp_), 0);
  const NSkvnfFacBnd* rec = ref_.crvSP[0].fstBndSP;
  const auto once = Points();
  ASSERT_EQ(NSkvnOfAEdt10(&area_, &shp_), 0);
  EXPECT_EQ(ref_.crvSP[0].fstBndSP, rec);
  EXPECT_EQ(rec->menid, 0);
  EXPECT_EQ(Points(), once);
}

// Every memory request failing in turn: a failure status, the shape's
// points as they were (in the order started at the point nearest to the
// area's start), nothing of the correction left behind; or the whole
// correction.
TEST_F(FaceBoundaryCorrection, MemoryFailuresLeaveTheShape) {
  ScanGrid grid(scn_, Flat, 0.1);
  for (std::int64_t k = 1;; ++k) {
    SCOPED_TRACE(k);
    Fresh(100.2, {}, 201.4, 202.6);
    const auto before = Points();
    const korvan_test::BmHeld held = korvan_test::BmHeldNow();
    ::testing::internal::CaptureStdout();
    BmFailNth(k);
    const int st = NSkvnOfAEdt10(&area_, &shp_);
    const bool fired = BmFailFired();
    BmFailNth(0);
    ::testing::internal::GetCapturedStdout();
    if (!fired) {
      EXPECT_EQ(st, 0);
      EXPECT_NE(Points(), before);
      break;
    }
    EXPECT_TRUE(st == -1 || st == -2 || st == -3 || st == -5) << st;
    EXPECT_EQ(Points(), before);
    // Only the stretch buffer of the reference shape may have been made.
    const korvan_test::BmHeld now = korvan_test::BmHeldNow();
    EXPECT_EQ(now.fpages, held.fpages);
    EXPECT_LE(now.areas, held.areas + 1);
  }
}

}  // namespace
