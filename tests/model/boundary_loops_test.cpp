// Boundary loops of a face: polylines oriented along the loop (reversed
// ones with their ends and faces exchanged), stored polylines taken as they
// are, the loop closed in the parameter plane, boxes, a loop whose edges
// are all too short, and failures that leave nothing behind.
#include <cfloat>
#include <string>
#include <vector>

#include "entity/nsapi.h"
#include "model/boundary_loops_internal.h"
#include "model/nsglb.h"
#include "tests/model/edge_polyline_support.h"

namespace eptest {
namespace {

using mtest::FromPtr;
using mtest::Norm;
using mtest::Sub;

class BoundaryLoops : public EdgeStoreTest {
 protected:
  // The loop set of a face, released at the end.
  struct Set {
    NLopSet* p = nullptr;
    ~Set() { NSglbMdlBndFre(p); }
  };
  // The polyline of an edge as made alone.
  static void Alone(std::int32_t bnd, Ply* ply) {
    ASSERT_EQ(NSglbMdlBndLn(bnd, 1, 0.0, kChk, kDst, mtest::kTol, &ply->h), 0);
  }
};

// Boxes of a loop set: each loop's box around its polylines' boxes, its uv
// box around the left (u, v) of its points; the set's box around the
// loops', its uv box the first loop's.
void CheckBoxes(const NLopSet& s) {
  double box[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
  for (std::int32_t l = 0; l < s.nlop; ++l) {
    const NLopDat& lop = s.lopA[l];
    double b[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    double uv[4] = {DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (std::int32_t i = 0; i < lop.nply; ++i) {
      const PlyLin& p = lop.plyA[i];
      for (int k = 0; k < 3; ++k) {
        b[k] = std::min(b[k], p.boxmin[k]);
        b[3 + k] = std::max(b[3 + k], p.boxmax[k]);
      }
      for (std::int32_t j = 0; j < p.npnt; ++j) {
        // The loop's first point is closed onto the last one's (u, v).
        const double* q = p.plinP[j].lsprm;
        uv[0] = std::min(uv[0], q[0]);
        uv[1] = std::min(uv[1], q[1]);
        uv[2] = std::max(uv[2], q[0]);
        uv[3] = std::max(uv[3], q[1]);
      }
    }
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(lop.box[k], b[k]) << "loop " << l << " box " << k;
      box[k] = k < 3 ? std::min(box[k], b[k]) : std::max(box[k], b[k]);
    }
    for (int k = 0; k < 4; ++k) {
      // The closing value was in the box already, as the last point's.
      EXPECT_EQ(lop.uvbox[k], uv[k]) << "loop " << l << " uvbox " << k;
    }
  }
  for (int k = 0; k < 6; ++k) EXPECT_EQ(s.box[k], box[k]) << k;
  for (int k = 0; k < 4; ++k) EXPECT_EQ(s.uvbox[k], s.lopA[0].uvbox[k]) << k;
}

TEST_F(BoundaryLoops, PolylinesRunAlongTheLoop) {
  Model m;
  OpenRow(&m);
  const std::int32_t fd = m.fd;
  const std::int32_t face = NSapiMkId(fd, 14);
  // The loop of the bicubic face: rail, rung B, back rail reversed, rung A
  // reversed.
  const std::int32_t bnds[4] = {m.edges.at("rail").bnd, m.edges.at("rungB").bnd,
                                m.edges.at("rail30").bnd, NSapiMkId(fd, 28 + 9)};
  const bool rev[4] = {false, false, true, true};
  Set s;
  ASSERT_EQ(NSglbMdlBndLp(face, 1, 0.0, kChk, kDst, mtest::kTol, &s.p), 0);
  ASSERT_EQ(s.p->nlop, 1);
  const NLopDat& lop = s.p->lopA[0];
  ASSERT_EQ(lop.nply, 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("polyline " + std::to_string(i));
    const PlyLin& p = lop.plyA[i];
    Ply alone;
    Alone(bnds[i], &alone);
    ASSERT_EQ(p.npnt, alone.h.npnt);
    EXPECT_EQ(p.bndid, bnds[i]);
    EXPECT_EQ(p.revflg, rev[i] ? 1 : 0);
    EXPECT_EQ(p.lsfid, face);
    EXPECT_EQ(p.svtxid, rev[i] ? alone.h.evtxid : alone.h.svtxid);
    EXPECT_EQ(p.evtxid, rev[i] ? alone.h.svtxid : alone.h.evtxid);
    EXPECT_EQ(p.rsfid, rev[i] ? alone.h.lsfid : alone.h.rsfid);
    const std::int32_t n = p.npnt;
    for (std::int32_t j = 0; j < n; ++j) {
      const PLinData& q = p.plinP[j];
      const PLinData& o = alone.h.plinP[rev[i] ? n - 1 - j : j];
      EXPECT_EQ(q.prev, j > 0 ? &p.plinP[j - 1] : nullptr);
      EXPECT_EQ(q.next, j + 1 < n ? &p.plinP[j + 1] : nullptr);
      EXPECT_EQ(Norm(Sub(FromPtr(q.pntA), FromPtr(o.pntA))), 0.0) << j;
      if (j > 0) {
        EXPECT_GT(q.prm, p.plinP[j - 1].prm);
      }
      // The face's parameters, whichever side it was on.
      if (i > 0 || j > 0) {
        EXPECT_EQ(q.lsprm[0], rev[i] ? o.rsprm[0] : o.lsprm[0]);
        EXPECT_EQ(q.lsprm[1], rev[i] ? o.rsprm[1] : o.lsprm[1]);
      }
      EXPECT_EQ(q.tanA[0], rev[i] ? -o.tanA[0] : o.tanA[0]);
    }
    // Each polyline starts where the one before ends.
    const PlyLin& before = lop.plyA[(i + 3) % 4];
    EXPECT_EQ(Norm(Sub(FromPtr(p.plinP[0].pntA), FromPtr(before.plinP[before.npnt - 1].pntA))),
              0.0);
  }
  // Closed in the parameter plane.
  const PlyLin& last = lop.plyA[3];
  EXPECT_EQ(lop.plyA[0].plinP[0].lsprm[0], last.plinP[last.npnt - 1].lsprm[0]);
  EXPECT_EQ(lop.plyA[0].plinP[0].lsprm[1], last.plinP[last.npnt - 1].lsprm[1]);
  CheckBoxes(*s.p);
}

TEST_F(BoundaryLoops, StoredPolylinesAreTakenAsStored) {
  Model m;
  OpenRow(&m);
  // Rung B, filed with a mark on every point; the plane uses it reversed.
  const std::int32_t rung = m.edges.at("rungB").bnd;
  Ply filed;
  Alone(rung, &filed);
  for (std::int32_t j = 0; j < filed.h.npnt; ++j) filed.h.plinP[j].zflg = 100 + j;
  ASSERT_EQ(NSapiPutPly(rung, &filed.h), 0);
  Set s;
  ASSERT_EQ(NSglbMdlBndLp(NSapiMkId(m.fd, 15), 1, 0.0, kChk, kDst, mtest::kTol, &s.p), 0);
  const NLopDat& lop = s.p->lopA[0];
  ASSERT_EQ(lop.nply, 4);
  const PlyLin& p = lop.plyA[3];
  ASSERT_EQ(p.bndid, rung);
  ASSERT_EQ(p.npnt, filed.h.npnt);
  EXPECT_EQ(p.revflg, 1);
  for (std::int32_t j = 0; j < p.npnt; ++j) EXPECT_EQ(p.plinP[j].zflg, 100 + p.npnt - 1 - j);
  CheckBoxes(*s.p);
}

TEST_F(BoundaryLoops, LoopOfTooShortEdgesKeepsNoPolyline) {
  Model m;
  OpenHalfCyl(&m);
  Set s;
  ASSERT_EQ(NSglbMdlBndLp(NSapiMkId(m.fd, 11), 1, 0.0, kChk, kDst, mtest::kTol, &s.p), 0);
  ASSERT_EQ(s.p->nlop, 2);
  EXPECT_EQ(s.p->lopA[0].nply, 2);
  EXPECT_EQ(s.p->lopA[0].plyA[0].revflg, 1);
  EXPECT_EQ(s.p->lopA[0].plyA[1].revflg, 1);
  const NLopDat& dots = s.p->lopA[1];
  EXPECT_EQ(dots.nply, 0);
  EXPECT_EQ(dots.box[0], DBL_MAX);
  EXPECT_EQ(dots.box[3], -DBL_MAX);
  EXPECT_EQ(dots.uvbox[0], DBL_MAX);
  EXPECT_EQ(dots.uvbox[2], -DBL_MAX);
  CheckBoxes(*s.p);
}

// The lid's loop: the elliptic arc, a line of zero length, the slanted
// line. The short one leaves no gap.
TEST_F(BoundaryLoops, TooShortEdgesLeaveNoGap) {
  Model m;
  OpenHalfCyl(&m);
  Set s;
  ASSERT_EQ(NSglbMdlBndLp(NSapiMkId(m.fd, 10), 1, 0.0, kChk, kDst, mtest::kTol, &s.p), 0);
  ASSERT_EQ(s.p->nlop, 1);
  const NLopDat& lop = s.p->lopA[0];
  ASSERT_EQ(lop.nply, 2);
  EXPECT_EQ(lop.plyA[0].bndid, m.edges.at("ellipse").bnd);
  EXPECT_EQ(lop.plyA[1].bndid, m.edges.at("slant").bnd);
  EXPECT_EQ(lop.plyA[0].revflg, 0);
  EXPECT_EQ(lop.plyA[1].revflg, 0);
  CheckBoxes(*s.p);
}

// Failures: nothing is left but the set handed out (released by its
// owner); the fixture checks that every other area came back.
TEST_F(BoundaryLoops, FailuresLeaveOnlyTheSet) {
  Model m;
  OpenHalfCyl(&m);
  Set none;
  none.p = reinterpret_cast<NLopSet*>(8);
  EXPECT_EQ(NSglbMdlBndLp(NSapiMkId(m.fd, 1), 1, 0.0, kChk, kDst, mtest::kTol, &none.p), -3);
  EXPECT_EQ(none.p, nullptr);

  // A tolerance the approximation refuses: the first edge of the
  // cylinder's loop fails.
  Set part;
  testing::internal::CaptureStdout();
  const double bad[2] = {0.0, mtest::kTol[1]};
  const int st = NSglbMdlBndLp(NSapiMkId(m.fd, 9), 1, 0.0, kChk, kDst, bad, &part.p);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, -4);
  ASSERT_NE(part.p, nullptr);
  EXPECT_EQ(part.p->nlop, 1);
}

}  // namespace
}  // namespace eptest
