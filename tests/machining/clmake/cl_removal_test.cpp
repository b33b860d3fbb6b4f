// Removal of CL inside the removal areas of the MD mode and the rebuild of
// the CL info list, checked against plain facts: no kept point inside a
// removal polygon, numbers 1.. in order, parents among the kept parts of
// the nearest kept ancestor (chosen by distance when the CL was split),
// levels from 1 without gaps, branch flags of the CL named twice or more.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "entity/nsatr.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/pathout/nskvn_out.h"
#include "projection/nsprj.h"
#include "tests/machining/support/cl_fixture.h"
#include "tests/machining/support/mesh_target_fixture.h"
#include "tests/machining/support/polygon_reference.h"
#include "tests/support/bm_held.h"
#include "tests/support/tool_drop_ref.h"

namespace {

using cltest::ClTest;
using P = std::array<double, 3>;
using Pts = std::vector<P>;

using polyref::InOutAvailable;

struct Cl {
  int lvl;
  int preId;  // old number (position + 1); 0 for the root
  Pts pts;
  bool closed;
};

// A closed square of half side r around the origin from its lower left
// corner, counter-clockwise, points 0.5 apart.
Pts Square(double r) {
  Pts p;
  const P c[5] = {{-r, -r, 0}, {r, -r, 0}, {r, r, 0}, {-r, r, 0}, {-r, -r, 0}};
  const int per = static_cast<int>(std::lround(4 * r));
  for (int s = 0; s < 4; ++s)
    for (int k = 0; k < per; ++k) {
      const double f = static_cast<double>(k) / per;
      p.push_back({c[s][0] + f * (c[s + 1][0] - c[s][0]), c[s][1] + f * (c[s + 1][1] - c[s][1]), 0});
    }
  p.push_back(c[0]);
  return p;
}
Pts Line(double x0, double x1, double y) {
  Pts p;
  const int n = static_cast<int>(std::lround((x1 - x0) / 0.5));
  for (int k = 0; k <= n; ++k) p.push_back({x0 + 0.5 * k, y, 0});
  return p;
}
Pts Box(double x0, double y0, double x1, double y1) {
  return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
}

double SegDist(const P& p, const P& a, const P& b) {
  const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  const double dd = dx * dx + dy * dy + dz * dz;
  double t = dd > 0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy + (p[2] - a[2]) * dz) / dd : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy, p[2] - a[2] - t * dz);
}
double PolyDist(const P& p, const Pts& l) {
  double d = 1e30;
  for (std::size_t i = 0; i + 1 < l.size(); ++i) d = std::min(d, SegDist(p, l[i], l[i + 1]));
  if (l.size() == 1) d = std::hypot(p[0] - l[0][0], p[1] - l[0][1], p[2] - l[0][2]);
  return d;
}
// Strictly inside the polygon (winding number) and away from its edges.
bool Inside(const P& p, const Pts& poly) {
  P q{p[0], p[1], 0};
  Pts flat;
  for (const P& v : poly) flat.push_back({v[0], v[1], 0});
  if (PolyDist(q, flat) < 1e-6) return false;
  return polyref::Winding(p, poly) != 0;
}

struct RmvCase {
  const char* name;
  std::vector<Cl> cls;
  std::vector<Pts> areas;
  double rmvMax;
  int fstRmvFlg;    // 0 with a root area on side 2 drops the first CL
  int wantCount;    // -1: not checked
};

class RemovalFixture : public ClTest {
 protected:
  void Build(const std::vector<Cl>& cls, const std::vector<Pts>& areas) {
    inf_ = static_cast<NSkvnfCLInfHed*>(BmCAllocArea(1, sizeof(NSkvnfCLInfHed)));
    inf_->numCL = inf_->maxCL = static_cast<int>(cls.size());
    inf_->clInfA = static_cast<NSkvnfCLInf*>(
        BmCAllocArea(1, static_cast<int>(sizeof(NSkvnfCLInf) * cls.size())));
    pth_ = static_cast<NSplbfPthPts*>(BmCAllocArea(1, sizeof(NSplbfPthPts)));
    NSplbfEltPPts* prev = nullptr;
    for (std::size_t i = 0; i < cls.size(); ++i) {
      NSkvnfCLInf& c = inf_->clInfA[i];
      c.No = c.Id = static_cast<int>(i) + 1;
      c.Lvl = cls[i].lvl;
      c.preId = cls[i].preId;
      c.clType = 1;
      auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
      e->numPnt = static_cast<int>(cls[i].pts.size());
      e->pntsSP = static_cast<NSplbfPlyLPnt*>(
          BmCAllocArea(1, static_cast<int>(sizeof(NSplbfPlyLPnt) * cls[i].pts.size())));
      for (std::size_t k = 0; k < cls[i].pts.size(); ++k) {
        e->pntsSP[k].figId = static_cast<int>(i) + 1;  // the old CL of every point
        for (int a = 0; a < 3; ++a) e->pntsSP[k].cpntA[a] = e->pntsSP[k].tpntA[a] = cls[i].pts[k][a];
        e->pntsSP[k].xyA[0] = cls[i].pts[k][0];
        e->pntsSP[k].xyA[1] = cls[i].pts[k][1];
      }
      e->opnflg = cls[i].closed ? 1 : 0;
      e->typnum = c.No;
      c.clPtrSP = e;
      NSplbfPthPts* pp = pth_;
      ASSERT_EQ(NSkvnAddCLLst(&pp, prev, e), 0);
      prev = e;
    }
    // Removal areas: plane areas with their line as a chain of points.
    shp_.resize(areas.size());
    pnt_.resize(areas.size());
    mid_.resize(areas.size());
    for (std::size_t k = 0; k < areas.size(); ++k) {
      pnt_[k].resize(areas[k].size());
      for (std::size_t j = 0; j < areas[k].size(); ++j) {
        for (int a = 0; a < 3; ++a) pnt_[k][j].pnt[a] = areas[k][j][a];
        pnt_[k][j].nxtSP = j + 1 < areas[k].size() ? &pnt_[k][j + 1] : nullptr;
      }
      shp_[k].numpnt = static_cast<int>(areas[k].size());
      shp_[k].pntFstSP = pnt_[k].data();
      mid_[k].id = static_cast<int>(k) + 1;
      mid_[k].dim = 1;
      mid_[k].bfrshp = &shp_[k];
    }
    hd_.rmvSP = mid_.data();
    hd_.numRmv = static_cast<int>(mid_.size());
  }
  // Releases the list, its entries' areas and the CL paths.
  void Release() {
    if (inf_ != nullptr) {
      for (int i = 0; i < inf_->numCL; ++i) {
        NSkvnfCLInf& c = inf_->clInfA[i];
        if (c.parentP != nullptr) BmFreeArea(c.parentP);
        if (c.pathPrmAP != nullptr) BmFreeArea(c.pathPrmAP);
        if (c.clPtrSP != nullptr) {
          BmFreeArea(c.clPtrSP->pntsSP);
          BmFreeArea(c.clPtrSP);
        }
      }
      if (inf_->clInfA != nullptr) BmFreeArea(inf_->clInfA);
      BmFreeArea(inf_);
    }
    if (pth_ != nullptr) BmFreeArea(pth_);
    inf_ = nullptr;
    pth_ = nullptr;
  }
  void TearDown() override {
    Release();
    NSkvnxRmvMax = 0.0;
    ClTest::TearDown();
  }
  NSkvnfCLInfHed* inf_ = nullptr;
  NSplbfPthPts* pth_ = nullptr;
  NSkvnfMidGudHd hd_{};
  std::vector<NSkvnfMidAr> mid_;
  std::vector<NSkvnfShpAr> shp_;
  std::vector<std::vector<NSkvnfArePnt>> pnt_;
};

class ClRemoval : public RemovalFixture, public ::testing::WithParamInterface<RmvCase> {};

std::vector<int> ParentsOf(const NSkvnfCLInf& c) {
  if (c.parentP == nullptr) return {c.preId};
  return std::vector<int>(c.parentP + 1, c.parentP + 1 + c.parentP[0]);
}
Pts PointsOf(const NSplbfEltPPts* e) {
  Pts p;
  for (int i = 0; i < e->numPnt; ++i) p.push_back({e->pntsSP[i].cpntA[0], e->pntsSP[i].cpntA[1], e->pntsSP[i].cpntA[2]});
  return p;
}

TEST_P(ClRemoval, KeptPartsAndRelations) {
  ASSERT_TRUE(InOutAvailable()) << "the scan module's in/out judgement is wrong on the unit square";
  const RmvCase& c = GetParam();
  NSkvnxPthPit = 1.0;
  NSkvnxRmvMax = c.rmvMax;
  Build(c.cls, c.areas);
  NSkvnfDivArea area{};
  area.rootFlg = 1;
  area.sideFlg = 2;
  area.fstRmvFlg = c.fstRmvFlg;
  ASSERT_EQ(NSkvnRmvAreCL(&hd_, &area, &pth_, &inf_), 0);
  const int n = inf_->numCL;
  if (c.wantCount >= 0) {
    EXPECT_EQ(n, c.wantCount);
  }
  // The CL paths hold the entries' element paths in order.
  ASSERT_EQ(pth_->numEltPPts, n);
  NSplbfEltPPts* e = pth_->eltPPtsSP;
  for (int i = 0; i < n; ++i, e = e->nextSP) ASSERT_EQ(e, inf_->clInfA[i].clPtrSP);
  if (n == 0) {
    EXPECT_EQ(inf_->clInfA, nullptr);
    EXPECT_EQ(pth_->eltPPtsSP, nullptr);
    EXPECT_EQ(pth_->boxAA[0][0], 1.0e9);
    return;
  }
  // Old CL of each entry, and the kept ones.
  std::vector<int> oldOf(static_cast<std::size_t>(n));
  std::map<int, std::vector<int>> partsOf;  // old number -> new numbers
  for (int i = 0; i < n; ++i) {
    const NSkvnfCLInf& ci = inf_->clInfA[i];
    EXPECT_EQ(ci.No, i + 1);
    EXPECT_EQ(ci.Id, i + 1);
    oldOf[static_cast<std::size_t>(i)] = ci.clPtrSP->pntsSP[0].figId;
    partsOf[oldOf[static_cast<std::size_t>(i)]].push_back(i + 1);
    // No point inside a removal polygon.
    for (const P& q : PointsOf(ci.clPtrSP))
      for (const Pts& a : c.areas) EXPECT_FALSE(Inside(q, a)) << "entry " << i + 1;
  }
  // Parents: the kept parts of the nearest kept ancestor.
  const double limit = 1.5 * NSkvnxPthPit + 0.01;
  for (int i = 0; i < n; ++i) {
    const NSkvnfCLInf& ci = inf_->clInfA[i];
    const int old = oldOf[static_cast<std::size_t>(i)];
    int anc = c.cls[static_cast<std::size_t>(old - 1)].preId;
    while (old != 1 && anc != 0 && partsOf.count(anc) == 0) anc = anc == 1 ? 0 : c.cls[static_cast<std::size_t>(anc - 1)].preId;
    std::vector<int> want;
    if (old == 1 || anc == 0) {
      want = {0};
    } else {
      const std::vector<int>& cand = partsOf[anc];
      if (cand.size() == 1 || partsOf[old].size() == 1) {
        want = cand;
      } else {
        const Pts me = PointsOf(ci.clPtrSP);
        int nearest = cand[0];
        double best = 1e30;
        for (int p : cand) {
          const Pts other = PointsOf(inf_->clInfA[p - 1].clPtrSP);
          const double d = std::min({PolyDist(me.front(), other), PolyDist(me.back(), other),
                                     PolyDist(other.front(), me), PolyDist(other.back(), me)});
          if (d < limit) want.push_back(p);
          if (d < best) best = d, nearest = p;
        }
        if (want.empty()) want = {nearest};
      }
    }
    EXPECT_EQ(ParentsOf(ci), want) << "entry " << i + 1;
  }
  // Levels from 1 without gaps, in the order of the old levels.
  std::set<int> lv;
  for (int i = 0; i < n; ++i) lv.insert(inf_->clInfA[i].Lvl);
  EXPECT_EQ(*lv.begin(), 1);
  EXPECT_EQ(*lv.rbegin(), static_cast<int>(lv.size()));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const int oi = c.cls[static_cast<std::size_t>(oldOf[static_cast<std::size_t>(i)] - 1)].lvl;
      const int oj = c.cls[static_cast<std::size_t>(oldOf[static_cast<std::size_t>(j)] - 1)].lvl;
      if (oi < oj) {
        EXPECT_LT(inf_->clInfA[i].Lvl, inf_->clInfA[j].Lvl);
      }
    }
  // Branch flags.
  for (int i = 0; i < n; ++i) {
    int named = 0;
    for (int j = 0; j < n; ++j)
      for (int p : ParentsOf(inf_->clInfA[j])) named += p == i + 1 ? 1 : 0;
    EXPECT_EQ(inf_->clInfA[i].divFlg, named >= 2 ? 1 : 0) << "entry " << i + 1;
  }
}

const RmvCase kRmvCases[] = {
    {"SquaresAndLineCrossedByStrips",
     {{1, 0, Square(4), true}, {2, 1, Square(3), true}, {3, 2, Square(2), true},
      {4, 3, Line(-1.5, 1.5, -1.05), false}},
     {Box(-0.7, 0.0, 0.7, 5.0), Box(-0.7, -5.0, 0.7, 0.0)},
     0.1, 1, 8},
    {"SeamJoinsClosedCL",
     {{1, 0, Square(4), true}, {2, 1, Square(3), true}},
     {Box(-0.7, -5.0, 0.7, 0.0)},
     0.1, 1, 2},
    {"ShortSeamPartDropped",
     {{1, 0, Line(-5, 5, 6), false}, {2, 1, Square(4), true}},
     {{{-3.9, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}, {-5, -3.9, 0}, {-3.9, -3.9, 0}, {-3.9, -5, 0}}},
     0.5, 1, 1},
    {"ShortSeamPartKept",
     {{1, 0, Line(-5, 5, 6), false}, {2, 1, Square(4), true}},
     {{{-3.9, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}, {-5, -3.9, 0}, {-3.9, -3.9, 0}, {-3.9, -5, 0}}},
     0.1, 1, 2},
    {"RemovedParentGivesGrandparent",
     {{1, 0, Line(-3, 3, 0), false}, {2, 1, Line(-3, 3, 1.05), false},
      {3, 2, Line(-3, 3, 2.1), false}},
     {Box(-5, 0.5, 5, 1.5)},
     0.1, 1, 2},
    {"RemovedChainReachesRoot",
     {{1, 0, Line(-3, 3, 0), false}, {2, 1, Line(-3, 3, 1.05), false},
      {3, 2, Line(-3, 3, 2.1), false}},
     {Box(-5, -0.5, 5, 1.5)},
     0.1, 1, 1},
    {"EverythingRemoved",
     {{1, 0, Line(-3, 3, 0), false}, {2, 1, Square(2), true}},
     {Box(-5, -5, 5, 5)},
     0.1, 1, 0},
    {"LevelsRenumbered",
     {{2, 0, Line(-3, 3, 0), false}, {5, 1, Line(-3, 3, 1.05), false},
      {9, 2, Line(-3, 3, 2.1), false}},
     {Box(10, 10, 11, 11)},
     0.1, 1, 3},
    // Levels that run along the removal area's lower and upper edges touch
    // beside it, not in it, and stay whole; the one between is cut.
    {"LevelsAlongTheEdgesKept",
     {{1, 0, Line(-3, 3, 0), false}, {2, 1, Line(-3, 3, 1), false},
      {3, 2, Line(-3, 3, 2), false}, {4, 3, Line(-3, 3, 3), false},
      {5, 4, Line(-3, 3, 4), false}},
     {Box(-1, 1, 1, 3)},
     0.1, 1, 6},
    {"FirstCLOfRootSideTwoDropped",
     {{1, 0, Line(-3, 3, 0), false}, {2, 1, Line(-3, 3, 1.05), false}},
     {Box(10, 10, 11, 11)},
     0.1, 0, 1},
};
INSTANTIATE_TEST_SUITE_P(Cases, ClRemoval, ::testing::ValuesIn(kRmvCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Every memory request of the removal failed in turn (the clipping at the
// removal areas and the remake of the list among them): a failure status,
// a list that still releases whole and nothing else held; the call that no
// failure reaches gives the case's count.
TEST_P(ClRemoval, FailedRequestsLeaveNothingBehind) {
  ASSERT_TRUE(InOutAvailable()) << "the scan module's in/out judgement is wrong on the unit square";
  const RmvCase& c = GetParam();
  NSkvnxPthPit = 1.0;
  NSkvnxRmvMax = c.rmvMax;
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  int failed = 0;
  for (std::int64_t k = 1;; ++k) {
    Build(c.cls, c.areas);
    NSkvnfDivArea area{};
    area.rootFlg = 1;
    area.sideFlg = 2;
    area.fstRmvFlg = c.fstRmvFlg;
    ::testing::internal::CaptureStdout();
    BmFailNth(k);
    const int rc = NSkvnRmvAreCL(&hd_, &area, &pth_, &inf_);
    const bool fired = BmFailFired();
    BmFailNth(0);
    ::testing::internal::GetCapturedStdout();
    const int count = inf_->numCL;
    Release();
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
    if (!fired) {
      EXPECT_EQ(rc, 0);
      if (c.wantCount >= 0) {
        EXPECT_EQ(count, c.wantCount);
      }
      break;
    }
    ++failed;
    EXPECT_LT(rc, 0) << "request " << k;
  }
  EXPECT_GT(failed, 0);
}

// A space removal area (the box [-4, 4] x [12, 18] on the top of a half
// cylinder about the y axis) with the offset line the ball of a 6 mm tool
// leaves round it once the area is grown by the flat tip's radius (its
// touch points 3 off the box, its centres 2.1 farther out on the flanks
// that fall away from it), and CL running along y across it. A flat end
// stands at the CL in plan with its flat reaching its radius round it: a CL
// part is removed exactly where the flat would reach over the box (its
// centre nearer the box than 3 in plan), also on the flanks; a bull nose
// keeps the ball's offset line, which holds its corner off the box.
//
// A CL of a flat end ends on the outline narrowed by the flat's radius (y 8
// and 22 for an outline at y 5 and 25): the 1 mm between its end and where
// the flat reaches the box is the ball's part less that radius, and is kept
// with REMOVE_MAX 3 as the ball's 4 mm would be; REMOVE_MAX 5 drops it, as
// it drops a ball's part of 1 mm, and a sliver of a part is dropped too.
// A bull nose's flat (radius 2) ending 0.9 short of the ball's offset line
// comes to REMOVE_MAX 2.9 exactly, though its length sums a rounding short
// of 0.9: it is kept, and dropped when REMOVE_MAX is a little longer.
struct FlatCase {
  const char* name;
  std::uint8_t tltyp;  // 1 BALL, 3 FLAT, 4 RADIUS
  double x;            // the CL runs along y from y0 to y1 at this x
  std::vector<std::array<double, 2>> kept;  // the kept stretches of y
  double y0 = 0.0, y1 = 30.0;
  double rmvMax = 0.1;
};

void PrintTo(const FlatCase& c, std::ostream* os) { *os << c.name; }

class FlatEndRemoval : public RemovalFixture, public ::testing::WithParamInterface<FlatCase> {};

TEST_P(FlatEndRemoval, KeepsWhereTheFlatStaysOffTheArea) {
  ASSERT_TRUE(InOutAvailable()) << "the scan module's in/out judgement is wrong on the unit square";
  const FlatCase& c = GetParam();
  NSatrTool tool{};
  tool.tltyp = c.tltyp;
  tool.diamet = 6.0;
  tool.toprad = c.tltyp == 4 ? 1.0 : 0.0;
  NSprmfTool set{};
  set.toolSP = &tool;
  cal_.toolSetSP = &set;
  NSkvnxPthPit = 1.0;
  NSkvnxRmvMax = c.rmvMax;
  Pts cl;
  const int steps = static_cast<int>(std::ceil((c.y1 - c.y0) / 0.5));
  for (int k = 0; k <= steps; ++k) cl.push_back({c.x, c.y0 + (c.y1 - c.y0) * k / steps, 5.0});
  Build({{1, 0, cl, false}}, {});
  // The box as read and the ball's offset line: x +-9.1, y 9 .. 21.
  const Pts box = {{-4, 12, 10}, {4, 12, 10}, {4, 18, 10}, {-4, 18, 10}, {-4, 12, 10}};
  const Pts ball = {{-9.1, 9, 9}, {9.1, 9, 9}, {9.1, 21, 9}, {-9.1, 21, 9}};
  std::vector<NSkvnfArePnt> line(box.size()), off(ball.size());
  for (std::size_t j = 0; j < box.size(); ++j) {
    for (int a = 0; a < 3; ++a) line[j].pnt[a] = box[j][a];
    line[j].nxtSP = j + 1 < box.size() ? &line[j + 1] : nullptr;
  }
  for (std::size_t j = 0; j < ball.size(); ++j) {
    for (int a = 0; a < 3; ++a) off[j].pnt[a] = off[j].ofp[a] = ball[j][a];
    off[j].nxtSP = off[j].nxvSP = j + 1 < ball.size() ? &off[j + 1] : nullptr;
  }
  NSkvnfShpAr bfr{}, aft{};
  bfr.numpnt = static_cast<int>(line.size());
  bfr.pntFstSP = line.data();
  aft.numpnt = static_cast<int>(off.size());
  aft.pntFstSP = off.data();
  NSkvnfUnCutRegion ucr{};
  NSkvnfMidAr rmv{};
  rmv.id = 1;
  rmv.dim = 2;
  rmv.bfrshp = &bfr;
  rmv.aftshp = &aft;
  rmv.ucrSP = &ucr;
  hd_.rmvSP = &rmv;
  hd_.numRmv = 1;
  NSkvnfDivArea area{};
  area.fstRmvFlg = 1;
  const int rc = NSkvnRmvAreCL(&hd_, &area, &pth_, &inf_);
  cal_.toolSetSP = nullptr;
  ASSERT_EQ(rc, 0);
  ASSERT_EQ(inf_->numCL, static_cast<int>(c.kept.size()));
  const double tol = cal_.tol;
  for (int i = 0; i < inf_->numCL; ++i) {
    const Pts got = PointsOf(inf_->clInfA[i].clPtrSP);
    ASSERT_GE(got.size(), 2u);
    EXPECT_NEAR(got.front()[1], c.kept[static_cast<std::size_t>(i)][0], tol) << "part " << i;
    EXPECT_NEAR(got.back()[1], c.kept[static_cast<std::size_t>(i)][1], tol) << "part " << i;
    if (c.tltyp != 3) continue;
    // No kept point lets the flat reach over the box.
    for (const P& q : got) {
      const double dx = std::max({-4 - q[0], 0.0, q[0] - 4}), dy = std::max({12 - q[1], 0.0, q[1] - 18});
      EXPECT_GE(std::hypot(dx, dy), 3.0 - tol) << "part " << i << " at y " << q[1];
    }
  }
}

const double kCornerY = std::sqrt(5.0);  // a circle of 3 about a corner, 2 off it in x
const FlatCase kFlatCases[] = {
    {"FlatBesideTheBoxOnTheFlankKeptWhole", 3, -8.0, {{0, 30}}},
    {"FlatPastTheCornerCutRoundIt", 3, -6.0, {{0, 12 - kCornerY}, {18 + kCornerY, 30}}},
    {"FlatOverTheBoxCutAtItsReach", 3, 0.0, {{0, 9}, {21, 30}}},
    {"FlatOnTheOtherFlankKeptWhole", 3, 7.5, {{0, 30}}},
    {"BullNoseKeepsTheBallsOffsetLine", 4, -8.0, {{0, 9}, {21, 30}}},
    {"FlatStripToTheNarrowedOutlineKept", 3, 0.0, {{8, 9}, {21, 22}}, 8, 22, 3.0},
    {"FlatStripShorterThanRemoveMaxLessTheRadiusDropped", 3, 0.0, {}, 8, 22, 5.0},
    {"FlatSliverDropped", 3, 0.0, {{21, 22}}, 8.99, 22, 3.0},
    {"BallStripShorterThanRemoveMaxDropped", 1, 0.0, {}, 8, 22, 3.0},
    {"BullStripComingToRemoveMaxKept", 4, 0.0, {{8.1, 9}, {21, 21.9}}, 8.1, 21.9, 2.9},
    {"BullStripJustShorterThanRemoveMaxDropped", 4, 0.0, {}, 8.1, 21.9, 2.901},
};
INSTANTIATE_TEST_SUITE_P(Cases, FlatEndRemoval, ::testing::ValuesIn(kFlatCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Levels along x at y 0 .. 6 (x 0 .. 8) of a ball of radius 1 on a flat
// part, pitch 1, and a space removal area across x 2 .. 6 whose bound is
// its line. A level inside a side goes whole; when the next level outside
// lies farther than half the pitch from that side, the side gets a CL of
// its own on the bound, over the stretch no kept level reaches, and every
// place along the side is then within half the pitch of a CL.
struct SideCase {
  const char* name;
  double y0, y1;  // the removal area's sides along x
  int sides;      // side CL made
  double sideY;   // where they run
};

void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

class RemovalSides : public RemovalFixture, public ::testing::WithParamInterface<SideCase> {
 protected:
  void TearDown() override {
    NSkvnxPrmSet.tarShpSP = nullptr;
    RemovalFixture::TearDown();
  }
};

TEST_P(RemovalSides, SideNoLevelReachesGetsItsOwnCL) {
  ASSERT_TRUE(InOutAvailable()) << "the scan module's in/out judgement is wrong on the unit square";
  const SideCase& c = GetParam();
  // A ball over a part without surfaces: a dropped point keeps the height
  // it is given.
  NSprjfCalTool ball{};
  ball.r1 = ball.r1r1 = 1.0;
  NSprjfCtTlSet tool{};
  tool.tltyp = 1;
  tool.calToolSP = &ball;
  NSglbMdlTol mdl{};
  mdl.dia = 0.1;
  cal_.ctTlSetSP = cal_.itfTlSetSP = &tool;
  cal_.toolRad = 1.0;
  cal_.mdlTolSP = &mdl;
  NScmnfTarShp tar{};
  NSkvnxPrmSet.tarShpSP = &tar;
  NSkvnxPthPit = 1.0;
  NSkvnxRmvMax = 0.1;
  std::vector<Cl> cls;
  for (int y = 0; y <= 6; ++y) cls.push_back({y + 1, y, Line(0, 8, y), false});
  const Pts box = Box(2, c.y0, 6, c.y1);
  Build(cls, {box});
  // A space area whose offset line is its line.
  for (std::size_t j = 0; j < pnt_[0].size(); ++j) {
    for (int a = 0; a < 3; ++a) pnt_[0][j].ofp[a] = pnt_[0][j].pnt[a];
    pnt_[0][j].nxvSP = pnt_[0][j].nxtSP;
  }
  mid_[0].dim = 2;
  mid_[0].aftshp = &shp_[0];
  NSkvnfUnCutRegion ucr{};
  mid_[0].ucrSP = &ucr;
  NSkvnfDivArea area{};
  area.fstRmvFlg = 1;
  const int rc = NSkvnRmvAreCL(&hd_, &area, &pth_, &inf_);
  cal_.ctTlSetSP = cal_.itfTlSetSP = nullptr;
  cal_.mdlTolSP = nullptr;
  ASSERT_EQ(rc, 0);
  // The CL paths hold the entries in order; the side CL come last, on the
  // level after the levels, each a child of a CL of the list.
  const int n = inf_->numCL;
  ASSERT_EQ(pth_->numEltPPts, n);
  NSplbfEltPPts* e = pth_->eltPPtsSP;
  for (int i = 0; i < n; ++i, e = e->nextSP) ASSERT_EQ(e, inf_->clInfA[i].clPtrSP);
  int levels = 0, sides = 0;
  for (int i = 0; i < n; ++i) {
    const NSkvnfCLInf& ci = inf_->clInfA[i];
    EXPECT_EQ(ci.No, i + 1);
    if (ci.clPtrSP->pntsSP[0].figId != 0) {  // a kept part of a level
      EXPECT_EQ(sides, 0) << "entry " << i + 1 << " after a side CL";
      levels = std::max(levels, ci.Lvl);
      continue;
    }
    ++sides;
    EXPECT_EQ(ci.Lvl, levels + 1);
    EXPECT_TRUE(ci.preId >= 1 && ci.preId <= n && ci.preId != ci.No) << "entry " << i + 1;
    for (const P& q : PointsOf(ci.clPtrSP)) {
      EXPECT_NEAR(q[1], c.sideY, 1e-9) << "entry " << i + 1;
      EXPECT_TRUE(q[0] >= 2 - 1e-9 && q[0] <= 6 + 1e-9) << "entry " << i + 1 << " at x " << q[0];
      EXPECT_NEAR(q[2], 0.0, 1e-9);
    }
  }
  EXPECT_EQ(sides, c.sides);
  // No CL point inside the area, and every place along its sides within
  // half the pitch (and TOLERANCE) of a CL.
  for (int i = 0; i < n; ++i)
    for (const P& q : PointsOf(inf_->clInfA[i].clPtrSP)) EXPECT_FALSE(Inside(q, box));
  for (double y : {c.y0, c.y1})
    for (double x = 2; x <= 6 + 1e-9; x += 0.05) {
      double d = 1e30;
      for (int i = 0; i < n; ++i) d = std::min(d, PolyDist({x, y, 0}, PointsOf(inf_->clInfA[i].clPtrSP)));
      EXPECT_LE(d, 0.5 + cal_.tol) << "at (" << x << ", " << y << ")";
    }
}

const SideCase kSideCases[] = {
    {"UpperSideBetweenLevels", 1.3, 3.3, 1, 3.3},
    {"LowerSideBetweenLevels", 1.7, 3.7, 1, 1.7},
    {"BothSidesWithinHalfThePitch", 1.5, 3.5, 0, 0.0},
    {"SidesOnLevels", 1.0, 3.0, 0, 0.0},
};
INSTANTIATE_TEST_SUITE_P(Cases, RemovalSides, ::testing::ValuesIn(kSideCases),
                         [](const auto& i) { return std::string(i.param.name); });

// A ball of radius 1 over a level part and a space removal area over
// [2, 6] x [1.7, 4.3] whose offset line holds its points where scan lines
// cross the sides, 0.4 short of the corners at most, and across `chords`
// of its corners the points the smoothing puts on the chord between them
// (their touch unknown). The levels at y 2 and y 4 pass 0.3 inside the
// bottom and the top side: they are cut at the corners' offset, not at the
// chords, and no level keeps a point over the area.
struct CornerCase {
  const char* name;
  int chords;  // corners crossed by a chord (counter-clockwise from (2, 1.7))
};

void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }

class RemovalCorners : public RemovalFixture, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(RemovalCorners, LevelsBesideACornerAreCutAtItsOffset) {
  ASSERT_TRUE(InOutAvailable()) << "the scan module's in/out judgement is wrong on the unit square";
  const CornerCase& c = GetParam();
  cal_.toolRad = 1.0;
  NSkvnxPthPit = 1.0;
  NSkvnxRmvMax = 0.1;
  std::vector<Cl> cls;
  for (int y = 0; y <= 6; ++y) {
    Pts l = Line(0, 8, y);
    for (P& q : l) q[2] = 1.0;
    cls.push_back({y + 1, y, l, false});
  }
  const Pts box = Box(2, 1.7, 6, 4.3);
  Build(cls, {box});
  // The offset line: along each side from 0.4 past its first corner to 0.4
  // short of its last, points at most 0.45 apart, touching the side a
  // radius below their centres; then the chord points across the corner.
  std::deque<NSkvnfArePnt> off;
  for (int k = 0; k < 4; ++k) {
    const P& a = box[static_cast<std::size_t>(k)];
    const P& b = box[static_cast<std::size_t>(k + 1)];
    const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
    const bool chord = k < c.chords;
    const double s0 = 0.4, s1 = chord ? len - 0.4 : len;
    const int n = static_cast<int>(std::ceil((s1 - s0) / 0.45));
    for (int j = 0; j <= n; ++j) {
      const double t = (s0 + (s1 - s0) * j / n) / len;
      NSkvnfArePnt& q = off.emplace_back();
      for (int i = 0; i < 3; ++i) q.pnt[i] = a[static_cast<std::size_t>(i)] + t * (b[i] - a[i]);
      for (int i = 0; i < 3; ++i) q.ofp[i] = q.pnt[i];
      q.ofp[2] += 1.0;
    }
    if (!chord) continue;
    // Two chord points between the last point and the corner's next side's
    // first point (0.4 past the corner).
    const P& d = box[static_cast<std::size_t>((k + 2) % 4)];
    const double ld = std::hypot(d[0] - b[0], d[1] - b[1]);
    const P from{off.back().ofp[0], off.back().ofp[1], 1.0};
    const P to{b[0] + 0.4 * (d[0] - b[0]) / ld, b[1] + 0.4 * (d[1] - b[1]) / ld, 1.0};
    for (double t : {1.0 / 3.0, 2.0 / 3.0}) {
      NSkvnfArePnt& q = off.emplace_back();
      for (int i = 0; i < 3; ++i) q.ofp[i] = from[static_cast<std::size_t>(i)] + t * (to[i] - from[i]);
    }
  }
  for (std::size_t j = 0; j < off.size(); ++j) off[j].nxvSP = j + 1 < off.size() ? &off[j + 1] : nullptr;
  NSkvnfShpAr aft{};
  aft.numpnt = static_cast<int>(off.size());
  aft.pntFstSP = &off[0];
  mid_[0].dim = 2;
  mid_[0].aftshp = &aft;
  NSkvnfUnCutRegion ucr{};
  mid_[0].ucrSP = &ucr;
  NSkvnfDivArea area{};
  area.fstRmvFlg = 1;
  ASSERT_EQ(NSkvnRmvAreCL(&hd_, &area, &pth_, &inf_), 0);
  const double tol = cal_.tol;
  int cut = 0;
  for (int i = 0; i < inf_->numCL; ++i) {
    const Pts got = PointsOf(inf_->clInfA[i].clPtrSP);
    for (const P& q : got) EXPECT_FALSE(Inside(q, box)) << "at (" << q[0] << ", " << q[1] << ")";
    if (got.empty() || (got.front()[1] != 2.0 && got.front()[1] != 4.0)) continue;
    // The parts of the levels across the area end at its sides x 2 and 6.
    for (const P* end : {&got.front(), &got.back()}) {
      const double x = (*end)[0];
      if (x > 0.0 && x < 8.0) {
        EXPECT_TRUE(std::fabs(x - 2.0) <= tol || std::fabs(x - 6.0) <= tol) << "end at x " << x;
        ++cut;
      }
    }
  }
  EXPECT_EQ(cut, 4);
}

const CornerCase kCornerCases[] = {
    {"NoChords", 0},
    {"ChordAcrossOneCorner", 1},
    {"ChordsAcrossEveryCorner", 4},
};
INSTANTIATE_TEST_SUITE_P(Cases, RemovalCorners, ::testing::ValuesIn(kCornerCases),
                         [](const auto& i) { return std::string(i.param.name); });

// A bull nose (diameter 6, corner 1: its flat 2 in radius) over the plane
// z = y / 2, rising 26.6 degrees towards a space removal area, the box
// [16, 21] x [15, 20] on the plane, and passes along y at x 14 .. 23. The
// passes are clipped by the ball's offset line round the box grown by the
// flat's radius (touch 13 and 22 in y, x 14 and 23: x 14 .. 23, centres
// y 11.66 .. 20.66), which keeps the corner's touch 0.9 below the box:
// there the tool touches the plane 2.45 uphill of its centre, past its
// flat. The lower side then gets a CL of its own where the flat reaches
// the box, each point standing back from it until the corner's touch
// leaves it: its touches run along the box's lower side and round its
// lower corners, where the flat reaches the plane beside the box that the
// passes stopped short of. Judged by the reference drop onto the plane: no
// touch in the box, the side and the corners' places touched.
class BullNoseRemovalSides : public RemovalFixture {
 protected:
  void SetUp() override {
    setenv("FIGUREPAGE", "pagefile", 1);
    RemovalFixture::SetUp();
    park_.Start(&cal_, 3.0);
    park_.ct.tltyp = NSPRJ_RADIUS;
    park_.tool.r = 1.0;
    park_.tool.rr = 1.0;
    mdl_.chktol = cal_.tol;
    mdl_.dia = 0.1;
    cal_.mdlTolSP = &mdl_;
    cal_.toolRad = 3.0;
    tool_.tltyp = 4;
    tool_.diamet = 6.0;
    tool_.toprad = 1.0;
    set_.toolSP = &tool_;
    cal_.toolSetSP = &set_;
    park_.Add(1, plane_);
  }
  void TearDown() override {
    cal_.toolSetSP = nullptr;
    cal_.mdlTolSP = nullptr;
    park_.Stop();
    RemovalFixture::TearDown();
    unsetenv("FIGUREPAGE");
  }
  const std::vector<tooldrop::Tri> plane_ = tooldrop::PlaneMesh(0, 0.5, 0, 0, 40, 0, 40, 40);
  mchtest::ParkedTarget park_;
  NSglbMdlTol mdl_{};
  NSatrTool tool_{};
  NSprmfTool set_{};
};

TEST_F(BullNoseRemovalSides, LowerSideCutWhereTheCornerTouchesTheBox) {
  ASSERT_TRUE(InOutAvailable()) << "the scan module's in/out judgement is wrong on the unit square";
  NSkvnxPthPit = 1.0;
  NSkvnxRmvMax = 0.1;
  const double lift = 3.0 * std::sqrt(1.25);  // a ball centre above the plane
  std::vector<Cl> cls;
  for (int x = 14; x <= 23; ++x) {
    Pts l;
    for (double y = 5; y <= 30 + 1e-9; y += 0.5) l.push_back({double(x), y, 0.5 * y + lift});
    cls.push_back({x - 13, x == 14 ? 0 : x - 14, l, false});
  }
  Pts box;
  for (const auto& [x, y] : std::vector<std::array<double, 2>>{{16, 15}, {21, 15}, {21, 20}, {16, 20}, {16, 15}})
    box.push_back({x, y, 0.5 * y});
  Build(cls, {box});
  const double lo = 13 - 3 / std::sqrt(5.0), hi = 22 - 3 / std::sqrt(5.0);
  std::vector<NSkvnfArePnt> off(4);
  const double ring[4][2] = {{14, lo}, {23, lo}, {23, hi}, {14, hi}};
  for (std::size_t j = 0; j < off.size(); ++j) {
    off[j].ofp[0] = off[j].pnt[0] = ring[j][0];
    off[j].ofp[1] = off[j].pnt[1] = ring[j][1];
    off[j].ofp[2] = off[j].pnt[2] = 0.5 * ring[j][1] + lift;
    off[j].nxtSP = off[j].nxvSP = j + 1 < off.size() ? &off[j + 1] : nullptr;
  }
  NSkvnfShpAr aft{};
  aft.numpnt = static_cast<int>(off.size());
  aft.pntFstSP = off.data();
  mid_[0].dim = 2;
  mid_[0].aftshp = &aft;
  NSkvnfUnCutRegion ucr{};
  mid_[0].ucrSP = &ucr;
  NSkvnfDivArea area{};
  area.fstRmvFlg = 1;
  ASSERT_EQ(NSkvnRmvAreCL(&hd_, &area, &pth_, &inf_), 0);
  const double tol = cal_.tol;
  const tooldrop::Tool bull{4, 3.0, 1.0};
  // The reference touches of the side CL's points.
  Pts touches;
  for (int i = 0; i < inf_->numCL; ++i) {
    // A kept part of a pass holds its pass's number; the side's CL, dropped
    // onto the plane, that of the face.
    const int fig = inf_->clInfA[i].clPtrSP->pntsSP[0].figId;
    if (fig >= 1 && fig <= static_cast<int>(cls.size())) continue;
    for (const P& q : PointsOf(inf_->clInfA[i].clPtrSP)) {
      const tooldrop::Drop d = tooldrop::DropAll(bull, plane_, q[0], q[1]);
      ASSERT_TRUE(d.hit);
      EXPECT_NEAR(q[2], d.tip + tooldrop::RefOffset(bull), tol) << "at (" << q[0] << ", " << q[1] << ")";
      const double in = std::min({d.touch[0] - 16, 21 - d.touch[0], d.touch[1] - 15, 20 - d.touch[1]});
      EXPECT_LE(in, tol) << "touch (" << d.touch[0] << ", " << d.touch[1] << ") in the box";
      touches.push_back({d.touch[0], d.touch[1], 0});
    }
  }
  ASSERT_FALSE(touches.empty());
  auto nearest = [&](double x, double y) {
    double best = 1e30;
    for (const P& t : touches) best = std::min(best, std::hypot(t[0] - x, t[1] - y));
    return best;
  };
  for (double x = 16; x <= 21 + 1e-9; x += 0.25)
    EXPECT_LE(nearest(x, 15), 0.1) << "the lower side at x " << x;
  // Beside the lower corners, where the flat reaches round them.
  for (const double x : {15.5, 21.5}) EXPECT_LE(nearest(x, 15.3), 0.25) << "beside the corner, x " << x;
}

TEST_F(ClTest, RemovalRefusesMissingInput) {
  NSkvnfMidGudHd hd{};
  NSkvnfDivArea area{};
  NSplbfPthPts* none = nullptr;
  NSkvnfCLInfHed* noInf = nullptr;
  EXPECT_EQ(NSkvnRmvAreCL(&hd, &area, &none, &noInf), -1);
  EXPECT_EQ(NSkvnRmvAreCL(nullptr, &area, &none, &noInf), -1);
  EXPECT_EQ(NSkvnRmkRltCL(nullptr, nullptr), -1);
}

}  // namespace
