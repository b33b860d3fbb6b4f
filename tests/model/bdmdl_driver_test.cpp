// The boundary-edge polyhedron driver over the half cylinder's bottom edge
// (floor z = 0 and wall y = 0 meeting at a right angle along x), with
// source meshes parked in the entity store for both faces: the offset
// circle, one-sided edges, the plane model, the argument rules and the
// arena left empty after every call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "model/bdmdl_internal.h"
#include "model/nsglb.h"
#include "model/stored_forms_internal.h"
#include "model/tile_cache.h"
#include "model/tile_cache_internal.h"
#include "tests/model/edge_polyline_support.h"
#include "tests/support/bm_held.h"

namespace {

using mtest::V3;

class BdDriver : public eptest::EdgeStoreTest {
 protected:
  void SetUp() override {
    eptest::EdgeStoreTest::SetUp();
    was_ = NSkvnxPrmSet.calCndSP;
    NSkvnxPrmSet.calCndSP = &cal_;
    cal_.dist = 0.01;
    cal_.ang = 0.0017;
    cal_.toolRad = 4.0;
    OpenHalfCyl(&m_);
    bnd_ = NSapiMkId(m_.fd, 13 + 5 + 5);
    floor_ = NSapiMkId(m_.fd, 11);
    wall_ = NSapiMkId(m_.fd, 12);
    std::int32_t rl = 0, ll = 0;
    ASSERT_EQ(NSapiInqEdgFc(bnd_, &rf_, &rl, &lf_, &ll), 0);
    ASSERT_EQ(NSapiInqEdgVx(bnd_, &sv_, &ev_), 0);
  }
  void TearDown() override {
    NSkvnxPrmSet.calCndSP = was_;
    eptest::EdgeStoreTest::TearDown();
  }
  // Outward normal of a face of the edge.
  V3 Normal(std::int32_t face) const {
    return face == floor_ ? V3{0, 0, -1} : V3{0, -1, 0};
  }
  // A mesh of face whose boundary line for the edge holds n points along it
  // from x0 to x1, with the face's outward normal as offset vector.
  // With dup at k, points k and k + 1 share their parameter and their place.
  void Park(std::int32_t face, int n, double x0, double x1, int dup = -1) {
    const NFacDat fac{1, 0, 0, 0, 1, 2, 3};
    const NVtxDat vtx[3] = {{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1}};
    std::vector<NBptDat> bpt(static_cast<std::size_t>(n));
    const V3 nrm = Normal(face);
    for (int i = 0; i < n; ++i) {
      NBptDat& b = bpt[static_cast<std::size_t>(i)];
      b.bndid = bnd_;
      b.orgflg = 1;
      b.bptno = i + 1;
      b.prm = dup >= 0 && i > dup ? i - 1 : i;
      b.xyz[0] = x0 + (x1 - x0) * b.prm / (dup >= 0 ? n - 2 : n - 1);
      std::memcpy(b.nrm, nrm.data(), sizeof(nrm));
    }
    const NTrcDat trc{1, 0, 1, 2};
    const NBlnDat bln{bnd_, 0, 1, n};
    NMdlDat* m = nullptr;
    ASSERT_EQ(NSglbNOtDtCre(0, 1, 1, 1, 3, n, 1, 1, nullptr, nullptr, &fac, vtx, bpt.data(), &trc,
                            &bln, &m),
              0);
    m->entid = face;
    ASSERT_EQ(NSapiPutMsh1(face, m), 0);
    std::free(m);
  }
  // Whether the edge polyline runs along +x: so that the turn from the
  // right face's offset to the left face's is clockwise about the running
  // direction (the left face lies to the left seen from outside).
  bool Forward() const {
    const V3 nR = Normal(rf_), nL = Normal(lf_);
    return nR[1] * nL[2] - nR[2] * nL[1] < 0;  // x of nR x nL
  }
  // Meshes of both faces over x0..x1: the left face's boundary points run
  // with the edge polyline, the right face's against it, as their loops do.
  void ParkBoth(int n, double x0, double x1, int rdup = -1) {
    const bool fwd = Forward();
    Park(lf_, n, fwd ? x0 : x1, fwd ? x1 : x0);
    Park(rf_, n + (rdup >= 0 ? 1 : 0), fwd ? x1 : x0, fwd ? x0 : x1, rdup);
  }
  // The edge polyline from x0 to x1 in n points, in the running direction.
  PlyLin* Ply(int n, double x0, double x1) {
    const V3 nR = Normal(rf_), nL = Normal(lf_);
    const bool forward = Forward();
    plin_.assign(static_cast<std::size_t>(n) + 1, PLinData{});
    for (int i = 0; i < n; ++i) {
      PLinData& p = plin_[static_cast<std::size_t>(i)];
      const double t = static_cast<double>(i) / (n - 1);
      p.pntA[0] = forward ? x0 + t * (x1 - x0) : x1 - t * (x1 - x0);
      std::memcpy(p.lsnrmA, nL.data(), sizeof(V3));
      std::memcpy(p.rsnrmA, nR.data(), sizeof(V3));
      p.prev = i > 0 ? &plin_[static_cast<std::size_t>(i - 1)] : nullptr;
      p.next = i + 1 < n ? &plin_[static_cast<std::size_t>(i + 1)] : nullptr;
    }
    ply_ = PlyLin{};
    ply_.npnt = n;
    ply_.plinP = plin_.data();
    ply_.bndid = bnd_;
    ply_.svtxid = forward ? sv_ : ev_;
    ply_.evtxid = forward ? ev_ : sv_;
    ply_.lsfid = lf_;
    ply_.rsfid = rf_;
    return &ply_;
  }
  // Runs the driver, checking that it leaves no area behind but the model
  // (from the C library's heap) and what the tile cache keeps of the
  // parked meshes until their model goes.
  int Run(PlyLin* ply, int ofsdir, double ofsval, int cretyp, int prdflg, double prdpos,
          NMdlDat** m) {
    korvan_test::BmHeldCheck held;
    held.Note();
    const int st = NSglbBdMdlCre(ply, ofsdir, ofsval, cretyp, 0, 0, prdflg, prdpos, 0, 0, 0.01, m);
    EXPECT_TRUE(held.Check({NSGLB_IDXUID}));
    return st;
  }
  eptest::Model m_;
  NSkvnfCalCnd cal_{};
  NSkvnfCalCnd* was_ = nullptr;
  std::int32_t bnd_ = 0, floor_ = 0, wall_ = 0, rf_ = 0, lf_ = 0, sv_ = 0, ev_ = 0;
  std::vector<PLinData> plin_;
  PlyLin ply_{};
};

// Both faces offset outward by 5: every vertex lies on the circle of
// radius 5 around the edge in the quadrant outside the faces, and the
// chords stay within chktol of it.
TEST_F(BdDriver, BothFacesGiveTheOffsetCircle) {
  ParkBoth(11, -10, 10);
  NMdlDat* m = nullptr;
  ASSERT_EQ(Run(Ply(11, -10, 10), 1, 5.0, 0, 0, 0.0, &m), 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->type, 2);
  EXPECT_EQ(m->entid, bnd_);
  EXPECT_EQ(m->unum + 1, 11);
  EXPECT_EQ(m->lsrfid, lf_);
  EXPECT_EQ(m->rsrfid, rf_);
  const int rows = m->vnum + 1;
  const int want = static_cast<int>(std::trunc((M_PI / 2) / (1.8 * std::acos(0.998)))) + 2;
  EXPECT_EQ(rows, want);
  const NVtxDat* v = NMdlVtxA(m);
  for (std::int32_t k = 0; k < m->vtxnum; ++k) {
    EXPECT_NEAR(std::hypot(v[k].y, v[k].z), 5.0, 1e-9) << k;
    EXPECT_LE(v[k].y, 1e-9);
    EXPECT_LE(v[k].z, 1e-9);
  }
  for (int i = 0; i <= m->unum; ++i) {
    for (int j = 1; j < rows; ++j) {
      const NVtxDat& a = v[(j - 1) * (m->unum + 1) + i];
      const NVtxDat& b = v[j * (m->unum + 1) + i];
      EXPECT_GE(std::hypot(0.5 * (a.y + b.y), 0.5 * (a.z + b.z)), 5.0 - 0.01);
    }
  }
  std::free(m);
}

// The parked meshes of the faces are read once and shared by every build
// of the model's edges: each build gives the same model, the shared mesh is
// left as it was read, and it goes with the model.
TEST_F(BdDriver, ParkedMeshesAreSharedUnchangedAndGoWithTheirModel) {
  ParkBoth(11, -10, 10);
  const NMdlDat* kept = nullptr;
  ASSERT_EQ(NSglbTcMsh1(lf_, &kept), 0);
  ASSERT_NE(kept, nullptr);
  NMdlDat* fresh = nullptr;
  ASSERT_EQ(NSapiGetMsh1(lf_, &fresh), 0);
  std::int32_t size = 0;
  ASSERT_EQ(NSglbSizMdl(fresh, &size), 0);
  std::vector<unsigned char> before(static_cast<std::size_t>(size));
  std::memcpy(before.data(), kept, before.size());
  std::vector<NVtxDat> first;
  for (int run = 0; run < 2; ++run) {
    NMdlDat* m = nullptr;
    ASSERT_EQ(Run(Ply(11, -10, 10), 1, 5.0, 0, 0, 0.0, &m), 0) << run;
    ASSERT_NE(m, nullptr);
    const std::vector<NVtxDat> v(NMdlVtxA(m), NMdlVtxA(m) + m->vtxnum);
    if (run == 0) first = v;
    ASSERT_EQ(v.size(), first.size());
    EXPECT_EQ(std::memcmp(v.data(), first.data(), v.size() * sizeof(NVtxDat)), 0) << run;
    std::free(m);
    const NMdlDat* again = nullptr;
    ASSERT_EQ(NSglbTcMsh1(lf_, &again), 0);
    EXPECT_EQ(again, kept) << run;
    EXPECT_EQ(std::memcmp(again, before.data(), before.size()), 0) << run;
  }
  std::free(fresh);
  const std::uint32_t epoch = NSglbTcEpoch();
  NSglbTcDrop(m_.fd);
  EXPECT_NE(NSglbTcEpoch(), epoch);
}

TEST_F(BdDriver, OneSidedEdgesAndTheirEndDistances) {
  ParkBoth(11, -10, 10);
  const int floorSide = lf_ == floor_ ? 1 : 2;  // cretyp of the floor alone
  const struct {
    const char* name;
    double x0, x1;  // of the edge polyline against the boundary points
    int want;
  } cases[] = {{"ends on the edge", -10, 10, 0},
               {"start end away", -10.02, 10, 0},
               {"both ends away", -10.02, 10.02, 4}};
  for (const auto& c : cases) {
    NMdlDat* m = nullptr;
    PlyLin* ply = Ply(11, c.x0, c.x1);
    const int st = Run(ply, 1, 5.0, floorSide, 0, 0.0, &m);
    // Which end is the start depends on the running direction.
    int want = c.want;
    if (c.x0 != -10 && c.x1 == 10) want = ply->plinP[0].pntA[0] < -10.01 ? 5 : 6;
    EXPECT_EQ(st, want) << c.name;
    ASSERT_NE(m, nullptr) << c.name;
    // The floor's offset lies at z = -5; the missing side is made across
    // the edge at the same radius.
    const NVtxDat* v = NMdlVtxA(m);
    for (std::int32_t k = 0; k < m->vtxnum; ++k)
      EXPECT_NEAR(std::hypot(v[k].y, v[k].z), 5.0, 1e-6) << c.name << k;
    std::free(m);
  }
}

// A one-sided edge extended at one end (prdflg 1): every line ends on the
// made-up side with a vertical step down to the height prdpos (the lines
// run from the right face's side to the left face's).
TEST_F(BdDriver, OneSidedEdgeExtendedDownOnItsMadeUpSide) {
  ParkBoth(11, -10, 10);
  const int floorSide = lf_ == floor_ ? 1 : 2;
  NMdlDat* m = nullptr;
  PlyLin* ply = Ply(11, -10, 10);
  ASSERT_EQ(Run(ply, 1, 5.0, floorSide, 1, -8.0, &m), 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(ply->rsv13, floorSide == 1 ? 1 : 2);
  const int cols = m->unum + 1, rows = m->vnum + 1;
  // Floor on the left: the made-up side is the start (row 0); else the end.
  const int end = floorSide == 1 ? 0 : rows - 1;
  const int next = floorSide == 1 ? 1 : rows - 2;
  for (int i = 0; i < cols; ++i) {
    const NVtxDat& a = NMdlVtxA(m)[end * cols + i];
    const NVtxDat& b = NMdlVtxA(m)[next * cols + i];
    EXPECT_EQ(a.z, -8.0) << i;
    EXPECT_EQ(a.x, b.x) << i;
    EXPECT_EQ(a.y, b.y) << i;
    EXPECT_NEAR(std::hypot(b.y, b.z), 5.0, 1e-6) << i;
  }
  std::free(m);
}

TEST_F(BdDriver, WithoutOffsetAHeightMakesThePlaneModel) {
  ParkBoth(5, -10, 10);
  NMdlDat* m = nullptr;
  PlyLin* ply = Ply(5, -10, 10);
  // Without offset the two offset points coincide everywhere: status 1.
  ASSERT_EQ(Run(ply, 3, 0.0, 0, 2, 5.0, &m), 1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->vtxnum, 10);
  EXPECT_EQ(m->vnum, 1);
  EXPECT_EQ(ply->rsv13, 1);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(NMdlVtxA(m)[k].z, 5.0);
    EXPECT_EQ(NMdlVtxA(m)[5 + k].z, 0.0);
    EXPECT_EQ(NMdlVtxA(m)[k].x, ply->plinP[k].pntA[0]);
  }
  std::free(m);
}

TEST_F(BdDriver, FailuresLeaveNoModelAndNoArena) {
  NMdlDat* m = nullptr;
  // Faces that are no surfaces: no mesh is parked and none can be made.
  PlyLin* ply = Ply(5, -10, 10);
  ply->lsfid = NSapiMkId(m_.fd, 1);
  ply->rsfid = NSapiMkId(m_.fd, 2);
  EXPECT_EQ(Run(ply, 1, 5.0, 0, 0, 0.0, &m), -3);
  EXPECT_EQ(m, nullptr);
  ply = Ply(5, -10, 10);
  // Extension at one end with both faces present: no end to extend at.
  ParkBoth(5, -10, 10);
  EXPECT_EQ(Run(ply, 1, 5.0, 0, 1, 0.0, &m), -2);
  EXPECT_EQ(m, nullptr);
  // A face missing on the side asked for: the argument rules refuse it.
  ply->rsfid = 0;
  EXPECT_EQ(Run(ply, 1, 5.0, 2, 0, 0.0, &m), -2);
}

// The right face's boundary has two points at one parameter: the two
// offset polylines cannot share their stations, and no model is made.
TEST_F(BdDriver, AFailedMergeLeavesNoModel) {
  ParkBoth(11, -10, 10, 4);
  NMdlDat* m = nullptr;
  EXPECT_EQ(Run(Ply(11, -10, 10), 1, 5.0, 0, 0, 0.0, &m), -7);
  EXPECT_EQ(m, nullptr);
}

TEST_F(BdDriver, FlatBoundaryGivesStatusOne) {
  ParkBoth(5, -10, 10);
  PlyLin* ply = Ply(5, -10, 10);
  // The edge's own normals agree on both sides: the two offsets coincide.
  for (int i = 0; i < 5; ++i) std::memcpy(ply->plinP[i].rsnrmA, ply->plinP[i].lsnrmA, 24);
  NMdlDat* m = nullptr;
  EXPECT_EQ(Run(ply, 1, 5.0, 0, 0, 0.0, &m), 1);
  std::free(m);
}

TEST(BdArgChk, RulesInTheirOrder) {
  const struct {
    const char* name;
    std::int32_t lsfid, rsfid;
    int ofsdir;
    double ofsval;
    int cretyp, cretyp2, cretyp3, prdflg;
    double uplval, uprval, chktol;
    int errtyp;
  } cases[] = {
      {"fine", 1, 2, 1, 5, 0, 0, 0, 0, 0, 0, 0.01, 0},
      {"no faces", 0, 0, 1, 5, 0, 0, 0, 0, 0, 0, 0.01, 1},
      {"left only without left", 0, 2, 1, 5, 1, 0, 0, 0, 0, 0, 0.01, 1},
      {"right only without right", 1, 0, 1, 5, 2, 0, 0, 0, 0, 0, 0.01, 1},
      {"offset direction", 1, 2, 4, 5, 0, 0, 0, 0, 0, 0, 0.01, 2},
      {"negative offset", 1, 2, 2, -1, 0, 0, 0, 0, 0, 0, 0.01, 3},
      {"cretyp", 1, 2, 1, 5, 3, 0, 0, 0, 0, 0, 0.01, 4},
      {"cretyp2", 1, 2, 1, 5, 0, 2, 0, 0, 0, 0, 0.01, 5},
      {"cretyp3 before prdflg", 1, 2, 1, 5, 0, 0, 2, 9, 0, 0, 0.01, 15},
      {"prdflg", 1, 2, 1, 5, 0, 0, 0, 7, 0, 0, 0.01, 6},
      {"two lifts", 1, 2, 1, 5, 0, 0, 0, 0, 1, 1, 0.01, 7},
      {"chktol", 1, 2, 1, 5, 0, 0, 0, 0, 0, 0, 0.0, 8},
      {"both faces offset to both sides", 1, 2, 1, 5, 0, 1, 0, 0, 0, 0, 0.01, 9},
      {"both sides and one end", 1, 0, 1, 5, 1, 1, 0, 1, 0, 0, 0.01, 11},
      {"both sides and a left lift", 1, 0, 1, 5, 1, 1, 0, 0, 1, 0, 0.01, 12},
      {"both sides and a right lift", 1, 0, 1, 5, 1, 1, 0, 0, 0, 1, 0.01, 13},
      {"nothing to build", 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0.01, 14},
  };
  NSkvnfCalCnd cal{};
  NSkvnfCalCnd* was = NSkvnxPrmSet.calCndSP;
  NSkvnxPrmSet.calCndSP = &cal;
  for (const auto& c : cases) {
    int errtyp = -1;
    const int st = NSglbBdArgChk(7, c.lsfid, c.rsfid, c.ofsdir, c.ofsval, c.cretyp, c.cretyp2,
                                 c.cretyp3, c.prdflg, 0.0, c.uplval, c.uprval, c.chktol, &errtyp);
    EXPECT_EQ(st, c.errtyp == 0 ? 0 : -2) << c.name;
    EXPECT_EQ(errtyp, c.errtyp) << c.name;
  }
  NSkvnxPrmSet.calCndSP = was;
}

}  // namespace

namespace {

// A pin boundary: the key lines run straight along both offsets and turn on
// a fillet of radius PIN_R_RATIO x (tool radius + THICK); a table that does
// not belong to the edge's model marks no pin.
TEST_F(BdDriver, PinBoundariesTurnOnTheFillet) {
  ParkBoth(11, -10, 10);
  cal_.toolRad = 4.0;
  cal_.thick = 1.0;
  cal_.pinRRatio = 0.5;
  const NSapiIdTbl& t = NSapixStore.tbl[m_.fd];
  std::vector<std::uint8_t> pins(static_cast<std::size_t>(t.numbnd), 0);
  pins[static_cast<std::size_t>((bnd_ & 0xFFFFFF) - t.numelt - t.numlop - 1)] = 1;
  NScmnfRgnInf rgn{};
  rgn.ofsFlg = 1;
  rgn.pinFlg = pins.data();
  cal_.rgnInfSP = &rgn;
  const V3 nR = Normal(rf_), nL = Normal(lf_);
  const V3 centre{0, 2.5 * (nR[1] + nL[1]), 2.5 * (nR[2] + nL[2])};
  const struct {
    const char* name;
    std::int32_t slot;
    bool pinned;
  } cases[] = {{"pin", m_.fd, true}, {"table of another model", m_.fd + 1, false}};
  for (const auto& c : cases) {
    rgn.mdlNo = c.slot;
    NMdlDat* m = nullptr;
    ASSERT_EQ(Run(Ply(11, -10, 10), 1, 5.0, 0, 0, 0.0, &m), 0) << c.name;
    ASSERT_NE(m, nullptr);
    const int cols = m->unum + 1, rows = m->vnum + 1;
    int onFillet = 0;
    for (int i = 0; i < cols; ++i) {
      for (int j = 0; j < rows; ++j) {
        const NVtxDat& v = NMdlVtxA(m)[j * cols + i];
        const double rc = std::hypot(v.y - centre[1], v.z - centre[2]);
        const double ro = std::hypot(v.y, v.z);
        if (!c.pinned) {
          EXPECT_NEAR(ro, 5.0, 1e-9) << c.name;
          continue;
        }
        // On one of the two straight parts or on the fillet.
        const bool straight = std::fabs(v.y * nR[1] + v.z * nR[2] - 5.0) < 1e-9 ||
                              std::fabs(v.y * nL[1] + v.z * nL[2] - 5.0) < 1e-9;
        if (std::fabs(rc - 2.5) < 1e-9) ++onFillet;
        EXPECT_TRUE(straight || std::fabs(rc - 2.5) < 1e-9) << c.name << " " << i << "," << j;
      }
    }
    if (c.pinned) {
      EXPECT_GT(onFillet, 2 * cols);
    }
    std::free(m);
  }
  cal_.rgnInfSP = nullptr;
}

}  // namespace
namespace {

// The edge polyline as the store keeps it, the wall meshed by the surface
// mesher (offset by 5 along its normal) and the floor's mesh parked from
// the polyline's points: the polyhedron follows the offset circle. With
// the wall a constraint surface of the region model and an escape value,
// the wall's mesh moves away by it and the lines widen linearly from the
// floor's radius to the wall's; a constraint table of another model moves
// nothing.
TEST_F(BdDriver, AMeshedFaceAndAParkedFace) {
  const NSapiIdTbl& t = NSapixStore.tbl[m_.fd];
  std::vector<std::uint8_t> cns(static_cast<std::size_t>(t.numelt), 0);
  cns[static_cast<std::size_t>((wall_ & 0xFFFFFF) - 1)] = 1;
  NScmnfRgnInf rgn{};
  rgn.cnsFlg = cns.data();
  const struct {
    const char* name;
    bool cnsRgn;     // a region information with the constraint flags
    std::int32_t slot;
    double esc;      // the run's escape value
    double wallR;    // radius at the wall's end of every line
  } cases[] = {{"plain", false, 0, 0.0, 5.0},
               {"escaped wall", true, m_.fd, 0.5, 5.5},
               {"flags of another model", true, m_.fd + 1, 0.5, 5.0}};
  for (const auto& c : cases) {
    rgn.mdlNo = c.slot;
    cal_.rgnInfSP = c.cnsRgn ? &rgn : nullptr;
    cal_.escVal = c.esc;
    PlyLin ply{};
    ASSERT_EQ(NSglbMdlBndLn(bnd_, 2, 5.0, 0.01, 0.001, mtest::kTol, &ply), 0);
    ASSERT_EQ(NSapiPutPly(bnd_, &ply), 0);
    ASSERT_EQ(ply.rsfid, floor_);  // the floor lies on the right of this edge
    const int n = ply.npnt;
    std::vector<NBptDat> bpt(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      // The right face's loop runs the edge backwards.
      const PLinData& p = ply.plinP[n - 1 - i];
      NBptDat& b = bpt[static_cast<std::size_t>(i)];
      b.bndid = bnd_;
      b.orgflg = 1;
      b.bptno = i + 1;
      b.prm = i;
      std::memcpy(b.xyz, p.pntA, sizeof(b.xyz));
      b.nrm[2] = -1;
    }
    const NFacDat fac{1, 0, 0, 0, 1, 2, 3};
    const NVtxDat vtx[3] = {{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1}};
    const NTrcDat trc{1, 0, 1, 2};
    const NBlnDat bln{bnd_, 0, 1, n};
    NMdlDat* fm = nullptr;
    ASSERT_EQ(NSglbNOtDtCre(0, 1, 1, 1, 3, n, 1, 1, nullptr, nullptr, &fac, vtx, bpt.data(),
                            &trc, &bln, &fm),
              0);
    ASSERT_EQ(NSapiPutMsh1(floor_, fm), 0);
    std::free(fm);
    NMdlDat* m = nullptr;
    EXPECT_EQ(Run(&ply, 1, 5.0, 0, 0, 0.0, &m), 0) << c.name;
    BmFreeArea(ply.plinP);
    ASSERT_NE(m, nullptr) << c.name;
    const int rows = m->vnum + 1, cols = m->unum + 1;
    const double rmax = c.wallR;
    EXPECT_EQ(rows, static_cast<int>(std::trunc((M_PI / 2) / (1.8 * std::acos((rmax - 0.01) / rmax)))) + 2)
        << c.name;
    EXPECT_DOUBLE_EQ(m->box[0], -10.0);
    EXPECT_DOUBLE_EQ(m->box[1], 10.0);
    for (int j = 0; j < rows; ++j) {
      const double want = 5.0 + (c.wallR - 5.0) * j / (rows - 1);
      for (int i = 0; i < cols; ++i) {
        const NVtxDat& v = NMdlVtxA(m)[j * cols + i];
        EXPECT_NEAR(std::hypot(v.y, v.z), want, 1e-9) << c.name << " " << j << "," << i;
      }
    }
    std::free(m);
  }
  cal_.rgnInfSP = nullptr;
}

}  // namespace
