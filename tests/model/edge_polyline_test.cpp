// Polylines of boundary edges made from the entity store: every curve kind
// between planes, cylinders and a bicubic face, one-sided edges too, with
// and without offsets, checked against the geometry written out in the test.
#include <cmath>
#include <string>

#include "base/bm.h"
#include "entity/nsapi.h"
#include "model/nsglb.h"
#include "tests/model/edge_polyline_support.h"
#include "tests/support/snap_capture.h"

namespace eptest {
namespace {

struct EdgeCase {
  const char* name;
  bool halfcyl;  // else the row model
  const char* edge;
  int lrflg;     // faces of the edge
  bool line;     // a line: three points
};

const EdgeCase kEdges[] = {
    {"FreeCurveBicubicAndPlane", false, "rail", 3, false},
    {"FreeCurveBicubicOnly", false, "rail30", 2, false},
    {"LineBicubicAndPlane", false, "rungB", 3, true},
    {"LinePlaneAndCylinder", false, "rungC", 3, true},
    {"LineCylinderAndPlane", false, "rungD", 3, true},
    {"ArcCylinderOnly", false, "quarter", 1, false},
    {"LinePlaneOnly", false, "wallA", 1, true},
    {"EllipseCylinderAndPlane", true, "ellipse", 3, false},
    {"ArcPlaneAndCylinder", true, "floor", 3, false},
    {"UprightLineCylinderAndPlane", true, "upright", 3, true},
    {"SlantLinePlaneAndPlane", true, "slant", 3, true},
};

class EdgePolyline : public EdgeStoreTest, public ::testing::WithParamInterface<EdgeCase> {
 protected:
  void SetUp() override {
    EdgeStoreTest::SetUp();
    if (GetParam().halfcyl) {
      OpenHalfCyl(&m_);
    } else {
      OpenRow(&m_);
    }
  }
  const Edge& E() const { return m_.edges.at(GetParam().edge); }
  Model m_;
};

TEST_P(EdgePolyline, PointsLieOnTheEdgeAndBothFaces) {
  const EdgeCase& c = GetParam();
  for (double chk : {kChk, 0.001}) {
    SCOPED_TRACE("chktol " + std::to_string(chk));
    Ply ply;
    ASSERT_EQ(NSglbMdlBndLn(E().bnd, 1, 0.0, chk, kDst, mtest::kTol, &ply.h), 0);
    CheckPolyline(m_, E(), ply.h, 1, 0.0, chk);
    // Header: ids from the store, exact end points, box around them.
    std::int32_t rf = 0, rl = 0, lf = 0, ll = 0, sv = 0, ev = 0;
    ASSERT_EQ(NSapiInqEdgFc(E().bnd, &rf, &rl, &lf, &ll), 0);
    ASSERT_EQ(NSapiInqEdgVx(E().bnd, &sv, &ev), 0);
    EXPECT_EQ(ply.h.bndid, E().bnd);
    EXPECT_EQ(ply.h.lsfid, lf);
    EXPECT_EQ(ply.h.rsfid, rf);
    EXPECT_EQ((lf != 0 ? 1 : 0) + (rf != 0 ? 2 : 0), c.lrflg);
    EXPECT_EQ(ply.h.svtxid, sv);
    EXPECT_EQ(ply.h.evtxid, ev);
    EXPECT_EQ(ply.h.revflg, 0);
    double sp[3], ep[3];
    ASSERT_GE(NSapiGetEdgPt(E().bnd, sp, ep), 0);
    const PLinData* p = ply.h.plinP;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(p[0].pntA[k], sp[k]);
      EXPECT_EQ(p[ply.h.npnt - 1].pntA[k], ep[k]);
    }
    for (std::int32_t i = 0; i < ply.h.npnt; ++i) {
      for (int k = 0; k < 3; ++k) {
        EXPECT_LE(ply.h.boxmin[k], p[i].pntA[k]);
        EXPECT_GE(ply.h.boxmax[k], p[i].pntA[k]);
      }
      EXPECT_EQ(p[i].calflg, 1);
      EXPECT_EQ(p[i].secflg, 0);
      EXPECT_EQ(p[i].vecflg, 0);
    }
    if (c.line) {
      // Two points of the approximation and their mean.
      ASSERT_EQ(ply.h.npnt, 3);
      EXPECT_DOUBLE_EQ(p[1].prm, 0.5 * (p[0].prm + p[2].prm));
    }
  }
}

TEST_P(EdgePolyline, ChordsFollowTheOffsetFaces) {
  for (int ofsdir : {2, 3, 4}) {
    SCOPED_TRACE("ofsdir " + std::to_string(ofsdir));
    Ply ply;
    ASSERT_EQ(NSglbMdlBndLn(E().bnd, ofsdir, 3.0, kChk, kDst, mtest::kTol, &ply.h), 0);
    CheckPolyline(m_, E(), ply.h, ofsdir, 3.0, kChk);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EdgePolyline, ::testing::ValuesIn(kEdges),
                         [](const auto& info) { return std::string(info.param.name); });

class EdgeOffsets : public EdgeStoreTest {};

// Sideways offsets add points along a curved horizontal edge, none along
// an upright one.
TEST_F(EdgeOffsets, UprightEdgesGetNoSidewaysPoints) {
  Model m;
  OpenHalfCyl(&m);
  auto count = [&](const char* edge, double ofsval) {
    Ply ply;
    EXPECT_EQ(NSglbMdlBndLn(m.edges.at(edge).bnd, 1, ofsval, kChk, kDst, mtest::kTol, &ply.h), 0);
    return ply.h.npnt;
  };
  EXPECT_EQ(count("upright", 20.0), count("upright", 0.0));
  EXPECT_GT(count("floor", 200.0), count("floor", 0.0));
}

// Offsets far beyond the faces' radii: the chords must follow offset
// cylinders of radius 410 and 390 and the sideways offset of the arcs.
TEST_F(EdgeOffsets, LargeOffsetsOfCurvedEdges) {
  Model m;
  OpenHalfCyl(&m);
  for (const char* edge : {"floor", "ellipse"}) {
    for (int ofsdir : {1, 2, 3, 4}) {
      SCOPED_TRACE(std::string(edge) + " ofsdir " + std::to_string(ofsdir));
      Ply ply;
      ASSERT_EQ(NSglbMdlBndLn(m.edges.at(edge).bnd, ofsdir, 400.0, kChk, kDst, mtest::kTol,
                              &ply.h), 0);
      CheckPolyline(m, m.edges.at(edge), ply.h, ofsdir, 400.0, kChk);
    }
  }
}

// A run with outer edges on which the edge does not lie: the polyline is
// made, no point marked as a section end.
TEST_F(EdgeOffsets, EdgeOffTheOuterLoopsHasNoSectionMarks) {
  Model m;
  OpenHalfCyl(&m);
  Ply ply;
  OuterEdgeRun outer;
  ASSERT_EQ(NSglbMdlBndLn(m.edges.at("floor").bnd, 1, 0.0, kChk, kDst, mtest::kTol, &ply.h), 0);
  ASSERT_GT(ply.h.npnt, 1);
  for (std::int32_t i = 0; i < ply.h.npnt; ++i) EXPECT_EQ(ply.h.plinP[i].secflg, 0) << i;
}

TEST_F(EdgeOffsets, BadEdgesFail) {
  Model m;
  OpenHalfCyl(&m);
  const std::int32_t fd = m.fd;
  Ply ply;
  // A face id, a vertex id: not boundaries.
  EXPECT_EQ(NSglbMdlBndLn(NSapiMkId(fd, 9), 1, 0.0, kChk, kDst, mtest::kTol, &ply.h), -10);
  EXPECT_EQ(NSglbMdlBndLn(NSapiMkId(fd, 13 + 5 + 9 + 1), 1, 0.0, kChk, kDst, mtest::kTol, &ply.h),
            -10);
  // A line of zero length is too short to approximate.
  EXPECT_EQ(NSglbMdlBndLn(NSapiMkId(fd, 13 + 5 + 7), 1, 0.0, kChk, kDst, mtest::kTol, &ply.h), 1);
  EXPECT_EQ(ply.h.plinP, nullptr);
  EXPECT_EQ(ply.h.npnt, 0);
}

}  // namespace
}  // namespace eptest
