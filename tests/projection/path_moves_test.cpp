// The approach/retract and pick-feed drivers on meshed models (a pocket
// with walls, a floor with a boss, an overhang): every move they insert is
// free of the model by an independent brute-force drop of the tool along
// it, a blocked candidate is never taken, HIGH pick feeds climb over the
// model, and the run's tool set and the path heights come back also when a
// step fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "model/patch_internal.h"
#include "projection/moves_internal.h"
#include "projection/prj_internal.h"
#include "tests/fixtures/prj_fixture.h"
#include "tests/projection/move_scene.h"

namespace {

using movetest::BlockMesh;
using movetest::V3;

constexpr double kDeg = M_PI / 180;
const int kNoStore[3] = {0, 0, 0};

class PathMoves : public movetest::MoveScene {
 protected:
  // A pocket: floor z = 0 over [0, 30]^2 inside walls 3 thick and 15 high.
  void Pocket() {
    AddSurface(tooldrop::PlaneMesh(0, 0, 0, 0, 30, 0, 30, 6));
    AddSurface(BlockMesh(-3, 0, -3, 33, 15, 3));
    AddSurface(BlockMesh(30, 33, -3, 33, 15, 3));
    AddSurface(BlockMesh(0, 30, -3, 0, 15, 3));
    AddSurface(BlockMesh(0, 30, 30, 33, 15, 3));
  }
  // Three cutting lines across the pocket, zig-zag, the ball on the floor.
  NSplbfPthPts ZigZag(double z = 2.5) {
    return Path({Elt({{5, 8, z}, {15, 8, z}, {25, 8, z}}), Elt({{25, 15, z}, {15, 15, z}, {5, 15, z}}),
                 Elt({{5, 22, z}, {15, 22, z}, {25, 22, z}})});
  }
  // Checks every element path of motion types in kinds against the brute
  // force; returns how many were checked.
  int CheckFree(const NSplbfPthPts& pth, std::initializer_list<int> kinds) {
    int checked = 0;
    for (const NSplbfEltPPts* e = pth.eltPPtsSP; e != nullptr; e = e->nextSP) {
      bool want = false;
      for (int k : kinds) want = want || e->movtyp == k;
      if (!want) continue;
      ++checked;
      const double bound = cal_.tol + cal_.dist;
      const double lift = MaxLift(e->pntsSP, e->numPnt, cal_.dist, bound);
      EXPECT_LE(lift, bound) << "move " << checked << " of type " << int(e->movtyp) << " from ("
                             << e->stPntA[0] << ", " << e->stPntA[1] << ", " << e->stPntA[2] << ")";
    }
    return checked;
  }
  static void ExpectNear3(const double* p, const V3& q) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], q[static_cast<std::size_t>(k)], 1e-9) << k;
  }
  static std::vector<int> Kinds(const NSplbfPthPts& pth) {
    std::vector<int> v;
    for (const NSplbfEltPPts* e = pth.eltPPtsSP; e != nullptr; e = e->nextSP) v.push_back(e->movtyp);
    return v;
  }
};

// LINE and ARC moves in a pocket: the candidates along the direction of
// travel run through the walls, so the drivers turn away from them; every
// inserted move is free.
TEST_F(PathMoves, PocketApproachAndRetractAreFree) {
  SetTool(1, 5);
  Pocket();
  struct Case {
    const char* name;
    NSprmfArPrm app, ret;
  } cases[] = {
      {"line", {2, 2, 10, 45 * kDeg, 3, 0, 0, 1, 1}, {2, 2, 10, 45 * kDeg, 3, 0, 0, 1, 1}},
      {"arc", {1, 2, 6, 90 * kDeg, 2, 0, 0, 1, 1}, {1, 2, 6, 90 * kDeg, 2, 0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSplbfPthPts pth = ZigZag();
    NSprjfCtTlSet* run = cal_.ctTlSetSP;
    ASSERT_EQ(NSprjACApRt(kNoStore, 1, &c.app, &c.ret, nullptr, Target(), &cal_, 0, 0, &pth), 0);
    EXPECT_EQ(cal_.ctTlSetSP, run);
    EXPECT_EQ(pth.numEltPPts, 9);
    EXPECT_EQ(Kinds(pth), (std::vector<int>{1, 3, 2, 1, 3, 2, 1, 3, 2}));
    EXPECT_EQ(CheckFree(pth, {1, 2}), 6);
    // The approach of the first line does not come from behind its start
    // (through the wall at x = 0): its first points lie inside the pocket.
    const NSplbfEltPPts* a = pth.eltPPtsSP;
    for (int i = 0; i < a->numPnt; ++i) EXPECT_GT(a->pntsSP[i].cpntA[0], 0.0) << i;
    // z-up: the move starts straight above its second point.
    EXPECT_NEAR(a->pntsSP[0].cpntA[2] - a->pntsSP[1].cpntA[2], c.app.par3, 1e-12);
    EXPECT_EQ(a->stVctA[2], -1);
    FreePath(&pth);
  }
}

// The candidate straight along the direction of travel is blocked by the
// wall (the brute force says so); with the wall gone it is taken.
TEST_F(PathMoves, BlockedCandidateIsNeverChosen) {
  SetTool(1, 5);
  const NSprmfArPrm app{2, 3, 10, 45 * kDeg, 0, 0, 0, 1, 1};
  for (bool wall : {true, false}) {
    SCOPED_TRACE(wall ? "wall" : "open");
    all_.clear();
    srf_.clear();
    nsrf_ = 0;
    AddSurface(tooldrop::PlaneMesh(0, 0, 0, -20, 30, 0, 30, 5));
    if (wall) AddSurface(BlockMesh(-3, 0, 0, 30, 15, 3));
    NSplbfPthPts pth = Path({Elt({{5, 8, 2.5}, {15, 8, 2.5}})});
    const NSplbfPlyLPnt line[2] = {prjtest::Point(-5, 8, 12.5), prjtest::Point(5, 8, 2.5)};
    const double lift = MaxLift(line, 2, cal_.dist, cal_.tol + cal_.dist);
    ASSERT_EQ(NSprjACApRt(kNoStore, 1, &app, nullptr, nullptr, Target(), &cal_, 0, 0, &pth), 0);
    ASSERT_EQ(pth.numEltPPts, 2);
    const double* p0 = pth.eltPPtsSP->pntsSP[0].cpntA;
    const bool straight = std::fabs(p0[0] + 5) < 1e-9 && std::fabs(p0[1] - 8) < 1e-9;
    EXPECT_EQ(straight, !wall);
    EXPECT_EQ(lift > cal_.tol + cal_.dist, wall);
    CheckFree(pth, {1});
    FreePath(&pth);
  }
}

// Pick feeds over a floor with a boss: the feed across the boss climbs to
// the highest touched height plus acval and is free; the one beside it is
// the straight connection.
TEST_F(PathMoves, HighPickFeedsClimbOverTheBoss) {
  SetTool(1, 5);
  AddSurface(tooldrop::PlaneMesh(0, 0, 0, -10, 40, -10, 40, 5));
  AddSurface(BlockMesh(10, 16, 14, 26, 6, 3));
  NSplbfPthPts pth = Path({Elt({{2, 0, 2.5}, {2, 20, 2.5}}), Elt({{24, 20, 2.5}, {24, 0, 2.5}}),
                           Elt({{30, 0, 2.5}, {30, 20, 2.5}})});
  const NSprmfPicFed pf{NSPRJ_PF_HIGH, 0, 2.0, 0.0, 0.0};
  ASSERT_EQ(NSprjACPicFed(kNoStore, 1, 1, &pf, Target(), &cal_, 0, 0.0, &pth), 0);
  EXPECT_EQ(Kinds(pth), (std::vector<int>{3, 4, 3, 4, 3}));
  const NSplbfEltPPts* over = pth.eltPPtsSP->nextSP;
  ASSERT_EQ(over->numPnt, 4);
  // Highest touched height of the shrunk ball on the boss top: 6 + 2.49.
  EXPECT_NEAR(over->pntsSP[1].cpntA[2], 6 + 2.49 + 2.0, 1e-6);
  EXPECT_NEAR(over->pntsSP[2].cpntA[2], 6 + 2.49 + 2.0, 1e-6);
  const NSplbfEltPPts* beside = over->nextSP->nextSP;
  EXPECT_EQ(beside->numPnt, 2);
  EXPECT_EQ(CheckFree(pth, {4, 5}), 2);
  FreePath(&pth);
}

// An overhanging roof (z = 0.8 x - 4 over x 10..20, its low edge 4 above
// the floor): approach, retract and pick-feed moves next to and under it
// are all free.
TEST_F(PathMoves, MovesBesideAnOverhangAreFree) {
  SetTool(1, 5);
  AddSurface(tooldrop::PlaneMesh(0, 0, 0, -10, 30, -10, 30, 5));
  AddSurface(tooldrop::PlaneMesh(0.8, 0, -4, 10, 20, -5, 25, 4));
  NSplbfPthPts pth = Path({Elt({{4, 0, 2.5}, {4, 20, 2.5}}), Elt({{7, 20, 2.5}, {7, 0, 2.5}}),
                           Elt({{14, 0, 10.41}, {14, 20, 10.41}})});
  const NSprmfArPrm app{2, 2, 10, 30 * kDeg, 1, 0, 0, 1, 1};
  const NSprmfArPrm ret{1, 2, 5, 90 * kDeg, 1, 0, 0, 1, 1};
  ASSERT_EQ(NSprjACApRt(kNoStore, 1, &app, &ret, nullptr, Target(), &cal_, 0, 0, &pth), 0);
  EXPECT_EQ(CheckFree(pth, {1, 2}), 6);
  FreePath(&pth);
  pth = Path({Elt({{4, 0, 2.5}, {4, 20, 2.5}}), Elt({{7, 20, 2.5}, {7, 0, 2.5}}),
              Elt({{14, 0, 10.41}, {14, 20, 10.41}})});
  const NSprmfPicFed pf{NSPRJ_PF_HIGH, 0, 1.0, 0.0, 0.0};
  ASSERT_EQ(NSprjACPicFed(kNoStore, 1, 1, &pf, Target(), &cal_, 0, 0.0, &pth), 0);
  EXPECT_EQ(CheckFree(pth, {4, 5}), 2);
  FreePath(&pth);
}

// A step that fails in either driver (filing into a store that is not
// open) leaves the calculation conditions with the run's own set and every
// height of the path as given, also for a tool whose offset shifts the path.
TEST_F(PathMoves, RunSetAndHeightsComeBackOnFailure) {
  SetTool(3, 5);  // FLAT: the shrunk tool shifts the path by 0.01
  Pocket();
  const int store[3] = {1, 4, 1};
  const NSprmfArPrm app{2, 2, 10, 45 * kDeg, 3, 0, 0, 1, 1};
  const NSprmfPicFed pf{NSPRJ_PF_HIGH, 0, 2.0, 0.0, 0.0};
  for (int driver = 0; driver < 2; ++driver) {
    SCOPED_TRACE(driver == 0 ? "approach and retract" : "pick feeds");
    NSplbfPthPts pth = ZigZag(0.0);
    const NSplbfPthPts before = pth;
    std::vector<double> z;
    for (const NSplbfEltPPts* e = pth.eltPPtsSP; e != nullptr; e = e->nextSP) {
      for (int i = 0; i < e->numPnt; ++i) z.push_back(e->pntsSP[i].cpntA[2]);
      z.insert(z.end(), {e->boxAA[2][0], e->boxAA[2][1], e->stPntA[2], e->edPntA[2]});
    }
    NSprjfCtTlSet* run = cal_.ctTlSetSP;
    // The work arena lives until the model layer ends, the tile cache until
    // its model goes.
    korvan_test::BmHeldCheck held;
    held.Note();
    testing::internal::CaptureStdout();
    const int st = driver == 0
                       ? NSprjACApRt(store, 1, &app, &app, nullptr, Target(), &cal_, 0, 0, &pth)
                       : NSprjACPicFed(store, 1, 1, &pf, Target(), &cal_, 0, 0.0, &pth);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(st, driver == 0 ? -2 : -5);
    if (driver == 0) {
      EXPECT_NE(out.find("NSprjACSetAR Error (-3)in NSprjACApRt\n"), std::string::npos) << out;
    }
    EXPECT_EQ(cal_.ctTlSetSP, run);
    held.Check({NSGLB_PHWRK_UID, NSGLB_IDXUID});
    EXPECT_EQ(pth.numEltPPts, 3);
    std::vector<double> after;
    for (const NSplbfEltPPts* e = pth.eltPPtsSP; e != nullptr; e = e->nextSP) {
      for (int i = 0; i < e->numPnt; ++i) after.push_back(e->pntsSP[i].cpntA[2]);
      after.insert(after.end(), {e->boxAA[2][0], e->boxAA[2][1], e->stPntA[2], e->edPntA[2]});
    }
    EXPECT_EQ(after, z);
    EXPECT_EQ(std::memcmp(&pth.boxAA, &before.boxAA, sizeof pth.boxAA), 0);
    EXPECT_EQ(pth.stPntA[2], before.stPntA[2]);
    EXPECT_EQ(pth.edPntA[2], before.edPntA[2]);
    FreePath(&pth);
  }
}

// Nothing to do: a path of one element path gets no pick feed, no
// PICKFEED section means no work at all (not even the tool set-up), and
// records of type 0 add no approach.
TEST_F(PathMoves, NothingToDoLeavesThePathAlone) {
  SetTool(1, 5);
  Pocket();
  NSplbfPthPts one = Path({Elt({{5, 8, 2.5}, {25, 8, 2.5}})});
  const NSprmfPicFed high{NSPRJ_PF_HIGH, 0, 2.0, 0.0, 0.0};
  const NSprmfPicFed none{NSPRJ_PF_NONE, 0, 0.0, 0.0, 0.0};
  const NSprmfArPrm off{0, 2, 10, 1, 3, 0, 0, 1, 1};
  NSprjfCtTlSet* run = cal_.ctTlSetSP;
  ASSERT_EQ(NSprjACPicFed(kNoStore, 1, 1, &high, Target(), &cal_, 0, 0.0, &one), 0);
  EXPECT_EQ(one.numEltPPts, 1);
  EXPECT_EQ(one.eltPPtsSP->nextSP, nullptr);
  NSplbfPthPts three = ZigZag();
  const std::int32_t held = korvan_test::BmHeldNow().areas;
  ASSERT_EQ(NSprjACPicFed(kNoStore, 1, 1, &none, Target(), &cal_, 0, 0.0, &three), 0);
  ASSERT_EQ(NSprjACApRt(kNoStore, 1, &off, &off, &off, Target(), &cal_, 0, 0, &three), 0);
  ASSERT_EQ(NSprjACApRt(kNoStore, 1, nullptr, nullptr, nullptr, Target(), &cal_, 0, 0, &three), 0);
  EXPECT_EQ(three.numEltPPts, 3);
  EXPECT_EQ(korvan_test::BmHeldNow().areas, held);
  EXPECT_EQ(cal_.ctTlSetSP, run);
  FreePath(&one);
  FreePath(&three);
}

// AVOID across a boss: the area height is the lowest at which a box tool
// over the whole span clears the boss (its top plus the shrunk radius);
// the element path climbs to it plus acval and comes down again, free.
TEST_F(PathMoves, AvoidClimbsToTheAreaHeight) {
  SetTool(1, 5);
  AddSurface(tooldrop::PlaneMesh(0, 0, 0, -10, 40, -10, 20, 5));
  AddSurface(BlockMesh(10, 16, -3, 3, 6, 3));
  NSplbfPthPts pth = Path({Elt({{2, -8, 2.5}, {2, 0, 2.5}}), Elt({{24, 0, 2.5}, {24, -8, 2.5}})});
  const NSprmfPicFed pf{NSPRJ_PF_AVOID, 0, 1.0, 0.0, 0.0};
  ASSERT_EQ(NSprjACPicFed(kNoStore, 1, 1, &pf, Target(), &cal_, 0, 0.0, &pth), 0);
  const NSplbfEltPPts* e = pth.eltPPtsSP->nextSP;
  ASSERT_EQ(e->movtyp, 5);
  ASSERT_EQ(e->numPnt, 4);
  EXPECT_NEAR(e->pntsSP[1].cpntA[2], 6 + 2.49 + 1.0, 1e-6);
  EXPECT_NEAR(e->pntsSP[2].cpntA[2], 6 + 2.49 + 1.0, 1e-6);
  EXPECT_EQ(e->fedflg, 2);
  EXPECT_EQ(CheckFree(pth, {5}), 1);
  FreePath(&pth);
}

// A holder (a cylinder of radius 6 from 8 above the tip) would hit the
// wall on the approach straight along the direction of travel, which the
// tool alone clears: chkflg 1 takes that approach, chkflg 2 turns away.
TEST_F(PathMoves, HolderCheckTurnsAwayFromTheWall) {
  SetTool(1, 5, 12, 20, 8);
  AddSurface(tooldrop::PlaneMesh(0, 0, 0, -10, 30, -10, 20, 5));
  AddSurface(BlockMesh(-3, 0, -10, 20, 12, 3));
  const NSprmfArPrm app{2, 3, 5, 10 * kDeg, 0, 0, 0, 1, 1};
  const double zl = 5 * std::tan(10 * kDeg);
  for (int chk : {1, 2}) {
    SCOPED_TRACE(chk);
    NSplbfPthPts pth = Path({Elt({{8, 5, 2.5}, {18, 5, 2.5}})});
    ASSERT_EQ(NSprjACApRt(kNoStore, chk, &app, nullptr, nullptr, Target(), &cal_, 0, 0, &pth), 0);
    ASSERT_EQ(pth.numEltPPts, 2);
    const NSplbfEltPPts* a = pth.eltPPtsSP;
    const double* p0 = a->pntsSP[0].cpntA;
    const bool straight = std::fabs(p0[0] - 3) < 1e-9 && std::fabs(p0[1] - 5) < 1e-9 &&
                          std::fabs(p0[2] - 2.5 - zl) < 1e-9;
    EXPECT_EQ(straight, chk == 1);
    CheckFree(pth, {1});
    // The holder against the wall (x from -3 to 0, up to 12), sampled.
    bool hits = false;
    for (int i = 0; i + 1 < a->numPnt; ++i) {
      for (int k = 0; k <= 100; ++k) {
        const double* u = a->pntsSP[i].cpntA;
        const double* v = a->pntsSP[i + 1].cpntA;
        const double x = u[0] + k / 100.0 * (v[0] - u[0]), z = u[2] + k / 100.0 * (v[2] - u[2]);
        hits = hits || (x - 6 < -0.05 && z - 2.5 + 8 < 12 - 0.05);
      }
    }
    EXPECT_EQ(hits, chk == 1);
    FreePath(&pth);
  }
}

// The touch check of candidates on a floor: the joint with the element
// path is left out, every other point counts, flags are kept, a batch far
// above changes nothing, and the fallbacks are not tested.
TEST_F(PathMoves, TouchCheckOfCandidates) {
  SetTool(1, 5);
  AddSurface(tooldrop::PlaneMesh(0, 0, 0, -10, 10, -10, 10, 4));
  struct Case {
    const char* name;
    int side;
    std::uint8_t kind;
    std::vector<V3> pts;
    int want;
  } cases[] = {
      {"approach reaching the floor only at its joint", 1, 2, {{0, 0, 50}, {0, 0, 0}}, 0},
      {"retract leaving from inside the floor", 2, 2, {{0, 0, 0}, {0, 0, 50}}, 0},
      {"approach through the floor before its joint", 1, 2, {{0, 0, 50}, {0, 0, 1}, {0, 0, 0}}, 1},
      {"z-only approach at a joint inside the floor", 1, 1, {{0, 0, 1}, {0, 0, 1}}, 1},
      {"z-only retract at a joint inside the floor", 2, 1, {{0, 0, 1}, {0, 0, 1}}, 1},
      {"straight approach skimming the floor", 1, 1, {{-8, 0, 2.3}, {0, 0, 2.5}}, 1},
      {"straight approach above the floor", 1, 1, {{-8, 0, 6}, {0, 0, 2.5}}, 0},
  };
  NScmnfTarShp* tar = Target();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSplbfEltPPts cand{}, fb{};
    std::vector<NSplbfPlyLPnt> pts;
    for (const V3& p : c.pts) pts.push_back(prjtest::Point(p[0], p[1], p[2]));
    cand.numPnt = fb.numPnt = static_cast<int>(pts.size());
    cand.pntsSP = fb.pntsSP = pts.data();
    NSprjfMvPath mv{};
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (const V3& p : c.pts) {
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], p[static_cast<std::size_t>(k)]);
        hi[k] = std::max(hi[k], p[static_cast<std::size_t>(k)]);
      }
    }
    double(*box)[3] = c.side == 1 ? mv.aprbox : mv.retbox;
    for (int k = 0; k < 3; ++k) {
      box[0][k] = lo[k];
      box[1][k] = hi[k];
    }
    (c.side == 1 ? mv.iaprflg : mv.oaprflg) = 1;
    (c.side == 1 ? mv.aprkind : mv.retkind) = c.kind;
    (c.side == 1 ? mv.napr : mv.nret) = 1;
    (c.side == 1 ? mv.aprSP : mv.retSP) = &cand;
    (c.side == 1 ? mv.Si : mv.So) = &fb;
    const std::vector<NSplbfPlyLPnt> given = pts;
    ASSERT_EQ(NSprjMovSfTch(tar, &cal_, lo, hi, 1, &mv), 0);
    EXPECT_EQ(cand.cntflg, c.want);
    EXPECT_EQ(fb.cntflg, 0);
    EXPECT_EQ(std::memcmp(pts.data(), given.data(), pts.size() * sizeof pts[0]), 0);
    ASSERT_EQ(NSprjMovSfTch(tar, &cal_, lo, hi, 1, &mv), 0);  // again: the same
    EXPECT_EQ(cand.cntflg, c.want);
    // The same candidate lifted far above every surface: nothing touches.
    cand.cntflg = 0;
    for (NSplbfPlyLPnt& p : pts) p.cpntA[2] += 100;
    box[0][2] += 100;
    box[1][2] += 100;
    lo[2] += 100;
    hi[2] += 100;
    ASSERT_EQ(NSprjMovSfTch(tar, &cal_, lo, hi, 1, &mv), 0);
    EXPECT_EQ(cand.cntflg, 0);
  }
}

// A closed contour in the pocket: the contour record gives it a quarter-arc
// approach and retract, each raised by the record's z-up, free of the
// model; the area records alone leave a contour path as it is.
TEST_F(PathMoves, ContourPathMoves) {
  SetTool(1, 5);
  Pocket();
  const std::vector<V3> loop = {{8, 8, 2.5}, {22, 8, 2.5}, {22, 22, 2.5}, {8, 22, 2.5}, {8, 8, 2.5}};
  const NSprmfArPrm area{2, 2, 10, 45 * kDeg, 3, 0, 0, 1, 1};
  const NSprmfArPrm cnt{1, 2, 2, 0, 1, 0, 1, 1, 1};
  NSplbfPthPts pth = Path({Elt(loop, 1)});
  pth.eltPPtsSP->opnflg = 1;
  ASSERT_EQ(NSprjACApRt(kNoStore, 1, &area, &area, nullptr, Target(), &cal_, 0, 0, &pth), 0);
  EXPECT_EQ(pth.numEltPPts, 1);
  ASSERT_EQ(NSprjACApRt(kNoStore, 1, nullptr, nullptr, &cnt, Target(), &cal_, 0, 0, &pth), 0);
  EXPECT_EQ(Kinds(pth), (std::vector<int>{1, 3, 2}));
  const NSplbfEltPPts* a = pth.eltPPtsSP;
  const NSplbfEltPPts* r = a->nextSP->nextSP;
  // Quarter arcs of radius 2 at the loop's start (16 points: TOLERANCE
  // 0.01 of the shrunk tool's moves), each with its raised end point.
  ASSERT_EQ(a->numPnt, 17);
  ASSERT_EQ(r->numPnt, 17);
  EXPECT_NEAR(a->pntsSP[0].cpntA[2] - a->pntsSP[1].cpntA[2], 1, 1e-12);
  EXPECT_NEAR(r->pntsSP[16].cpntA[2] - r->pntsSP[15].cpntA[2], 1, 1e-12);
  for (const NSplbfEltPPts* m : {a, r}) {
    for (int i = 0; i < m->numPnt; ++i) {
      const double* q = m->pntsSP[i].cpntA;
      if (m == a ? i == 0 : i == m->numPnt - 1) continue;  // the raised point
      EXPECT_NEAR(q[2], 2.5, 1e-12);
      // On the circle of radius 2 whose centre lies left of the loop's
      // start (8, 10) or end direction (10, 8).
      const double cx = m == a ? 8 : 10, cy = m == a ? 10 : 8;
      EXPECT_NEAR(std::hypot(q[0] - cx, q[1] - cy), 2, 1e-9) << i;
    }
  }
  ExpectNear3(a->pntsSP[16].cpntA, {8, 8, 2.5});
  ExpectNear3(r->pntsSP[0].cpntA, {8, 8, 2.5});
  EXPECT_EQ(CheckFree(pth, {1, 2}), 2);
  FreePath(&pth);
}

// The pick feed along a wall: the tool clears it, the holder (a cylinder of
// radius 6 from 8 above the tip) does not. chkflg 1 keeps the straight
// move; chkflg 2 lifts it until the holder's bottom clears the wall's top
// (tip 12 - 7.99, the holder riding 0.01 lower on the shrunk tool, centre
// 2.49 above the tip) and climbs acval above that.
TEST_F(PathMoves, PickFeedHolderCheck) {
  SetTool(1, 5, 12, 20, 8);
  AddSurface(tooldrop::PlaneMesh(0, 0, 0, -10, 30, -10, 20, 5));
  AddSurface(BlockMesh(-3, 0, -10, 20, 12, 3));
  const NSprmfPicFed pf{NSPRJ_PF_HIGH, 0, 1.0, 0.0, 0.0};
  for (int chk : {1, 2}) {
    SCOPED_TRACE(chk);
    NSplbfPthPts pth = Path({Elt({{10, -5, 2.5}, {3, 0, 2.5}}), Elt({{3, 10, 2.5}, {10, 15, 2.5}})});
    ASSERT_EQ(NSprjACPicFed(kNoStore, chk, 1, &pf, Target(), &cal_, 0, 0.0, &pth), 0);
    const NSplbfEltPPts* e = pth.eltPPtsSP->nextSP;
    ASSERT_EQ(e->movtyp, 4);
    if (chk == 1) {
      EXPECT_EQ(e->numPnt, 2);
    } else {
      ASSERT_EQ(e->numPnt, 4);
      EXPECT_NEAR(e->pntsSP[1].cpntA[2], 12 - 7.99 + 2.49 + 1.0, 1e-6);
    }
    CheckFree(pth, {4});
    FreePath(&pth);
  }
}

}  // namespace
