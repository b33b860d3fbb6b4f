// Searches of the face-boundary correction: the nearest area curve of a
// point on the reference shape chosen by the area's type, the offset point
// nearest to a position within a window of curves about a given one (and
// over all points), and the length of a shape's closed offset line, each
// against positions and windows worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "driver/nskvn.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/offsetedit/area_edit_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "tests/machining/support/mch_fixture.h"

namespace {

class FaceBoundarySearch : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    NSkvnxPrmSet.calCndSP->tol = 0.01;
    NSkvnxPrmSet.calCndSP->dist = 0.001;
  }
  // An edit chain of the given offset points (valid bytes given too).
  void Chain(const std::vector<std::array<double, 3>>& c, const std::vector<int>& valid = {}) {
    pts_.assign(c.size(), NSkvnfArePnt{});
    for (std::size_t i = 0; i < c.size(); ++i) {
      std::memcpy(pts_[i].ofp, c[i].data(), sizeof pts_[i].ofp);
      pts_[i].pF = static_cast<std::uint8_t>(valid.empty() ? 1 : valid[i]);
      pts_[i].nxvSP = i + 1 < c.size() ? &pts_[i + 1] : nullptr;
      pts_[i].prvSP = i > 0 ? &pts_[i - 1] : nullptr;
    }
    shp_ = NSkvnfShpAr{};
    shp_.numpnt = static_cast<std::int32_t>(c.size());
    shp_.pntFstSP = pts_.empty() ? nullptr : &pts_[0];
    shp_.pntLstSP = pts_.empty() ? nullptr : &pts_.back();
  }
  int Index(const NSkvnfArePnt* p) const { return p == nullptr ? -1 : static_cast<int>(p - &pts_[0]); }
  std::vector<NSkvnfArePnt> pts_;
  NSkvnfShpAr shp_{};
};

TEST_F(FaceBoundarySearch, LengthOfTheClosedOffsetLine) {
  const std::vector<std::array<double, 3>> sq = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {0, 4, 0}};
  const struct {
    const char* name;
    std::vector<int> valid;
    double want;
  } cases[] = {
      {"all valid", {1, 1, 1, 1}, 14.0},
      {"a corner dropped", {1, 1, 0, 1}, 3.0 + 5.0 + 4.0},
      {"starts at the first valid point", {0, 1, 1, 1}, 4.0 + 3.0 + 5.0},
      {"a mark other than 1 is no start", {2, 1, 1, 1}, 4.0 + 3.0 + 5.0},
      {"no valid point", {0, 0, 0, 0}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Chain(sq, c.valid);
    double len = -1.0;
    EXPECT_EQ(kvnCalAraLen(&shp_, &len), 0);
    EXPECT_DOUBLE_EQ(len, c.want);
  }
}

// Twenty chain points over ten curves (posA u / 2); offset points on the x
// axis at 10 + u, except point 11 (curve 5) at 1, point 15 (curve 7) at 1.5
// and point 17 (curve 8) at 2.
TEST_F(FaceBoundarySearch, NearestOffsetPointWithinTheCurveWindow) {
  std::vector<std::array<double, 3>> c;
  std::vector<int> posA;
  for (int u = 0; u < 20; ++u) {
    c.push_back({10.0 + u, 0, 0});
    posA.push_back(u / 2);
  }
  c[11] = {1, 0, 0};
  c[15] = {1.5, 0, 0};
  c[17] = {2, 0, 0};
  const double origin[3] = {0, 0, 0};
  const struct {
    const char* name;
    int cid, numarpos;
    int want;
  } cases[] = {
      {"fewer than 4 curves named: all curves", 0, 3, 11},
      {"window 3..7 about curve 5", 5, 10, 11},
      {"window 8..2 about curve 0, over the end", 0, 10, 17},
      {"window 1..3 about curve 2 (k 1)", 2, 5, 2},
      {"window 7..3 about curve 0 (k 3)", 0, 100, 15},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    Chain(c);
    NSkvnfArePnt* got = nullptr;
    double dist = -1.0;
    EXPECT_EQ(NSkvnOfAEd111(nullptr, &shp_, origin, &got, &dist, t.cid, 10, t.numarpos,
                            posA.data()),
              0);
    EXPECT_EQ(Index(got), t.want);
    EXPECT_DOUBLE_EQ(dist, got != nullptr ? got->ofp[0] : -2.0);
  }
}

TEST_F(FaceBoundarySearch, LaterNearEqualPointWins) {
  // Squared distances 1 and 1.00004: within TOLERANCE squared (1e-4).
  Chain({{6, 0, 0}, {1, 0, 0}, {5, 0, 0}, {0, 1.00002, 0}, {7, 0, 0}});
  const double origin[3] = {0, 0, 0};
  NSkvnfArePnt* got = nullptr;
  double dist = 0.0;
  EXPECT_EQ(NSkvnOfAEdt11(&shp_, origin, &got, &dist), 0);
  EXPECT_EQ(Index(got), 3);
  EXPECT_DOUBLE_EQ(dist, 1.00002);
  // Beyond it the nearer one stays.
  pts_[3].ofp[1] = 1.0001;
  EXPECT_EQ(NSkvnOfAEdt11(&shp_, origin, &got, &dist), 0);
  EXPECT_EQ(Index(got), 1);
  // Invalid points are never taken; none valid gives none.
  pts_[1].pF = 0;
  EXPECT_EQ(NSkvnOfAEdt11(&shp_, origin, &got, &dist), 0);
  EXPECT_EQ(Index(got), 3);
  for (auto& p : pts_) p.pF = 0;
  EXPECT_EQ(NSkvnOfAEdt11(&shp_, origin, &got, &dist), 0);
  EXPECT_EQ(got, nullptr);
}

// A chain that runs past the shape's point count gives up the window and
// searches all points (within the count).
TEST_F(FaceBoundarySearch, ChainLongerThanCountSearchesAll) {
  Chain({{9, 0, 0}, {1, 0, 0}, {8, 0, 0}});
  const int posA[3] = {0, 5, 0};
  shp_.numpnt = 2;
  const double origin[3] = {0, 0, 0};
  NSkvnfArePnt* got = nullptr;
  double dist = 0.0;
  EXPECT_EQ(NSkvnOfAEd111(nullptr, &shp_, origin, &got, &dist, 0, 10, 10, posA), 0);
  EXPECT_EQ(Index(got), 1);
}

// Shapes whose curves are one unit segment each, at heights that tell them
// apart: the nearest curve is reported from the shape the type chooses.
TEST_F(FaceBoundarySearch, NearestCurveOnTheReferenceShape) {
  struct Built {
    std::vector<NSkvnfArePnt> pts;
    std::vector<NSkvnfShpCrv> crv;
  };
  // Shape with curves at y = 0, 1, 2 (x from 0 to 1) at height z.
  auto build = [](double z, Built* b, NSkvnfShpAr* s) {
    b->pts.assign(6, NSkvnfArePnt{});
    b->crv.assign(3, NSkvnfShpCrv{});
    for (int k = 0; k < 6; ++k) {
      b->pts[k].pnt[0] = k % 2;
      b->pts[k].pnt[1] = k / 2;
      b->pts[k].pnt[2] = z;
      b->pts[k].cid = k / 2;
      b->pts[k].nxtSP = k + 1 < 6 ? &b->pts[k + 1] : nullptr;
    }
    for (int c = 0; c < 3; ++c) {
      b->crv[c].cid = c;
      b->crv[c].pntSP = &b->pts[2 * c];
      const double box[6] = {0, 1, 1.0 * c, 1.0 * c, z, z};
      std::memcpy(b->crv[c].crvbox, box, sizeof box);
    }
    *s = NSkvnfShpAr{};
    s->numcrv = 3;
    s->crvSP = b->crv.data();
    s->pntFstSP = &b->pts[0];
  };
  Built b0, b1, bw;
  NSkvnfShpAr ar[2], wk[1];
  build(0.0, &b0, &ar[0]);
  build(5.0, &b1, &ar[1]);
  build(9.0, &bw, &wk[0]);
  ar[0].sid = 1;
  ar[1].sid = 2;
  NSkvnfArea area{};
  area.numshp = 2;
  area.arshpSP = ar;
  area.wkshpSP = wk;
  const struct {
    const char* name;
    int type, sid;
    double z;
  } cases[] = {
      {"type 3: first area shape", 3, 2, 0.0},
      {"type 1: first work shape", 1, 1, 9.0},
      {"type 2: area shape of the id", 2, 2, 5.0},
      {"type 4: second area shape", 4, 1, 5.0},
  };
  const double pnt[3] = {0.5, 1.2, 100.0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    area.areatyp = static_cast<std::uint8_t>(c.type);
    double chk = 0.0, nearA[3] = {};
    NSkvnfArePnt* nearP = nullptr;
    int crv = -9;
    EXPECT_EQ(NSkvnCalDstA0(&area, c.sid, 0, pnt, &chk, nearA, &nearP, &crv), 0);
    EXPECT_EQ(crv, 1);
    EXPECT_EQ(nearA[2], c.z);
    EXPECT_DOUBLE_EQ(chk, std::hypot(0.2, 100.0 - c.z));
    // Check mode names no curve.
    chk = std::hypot(0.2, 100.0 - c.z);
    EXPECT_EQ(NSkvnCalDstA0(&area, c.sid, 1, pnt, &chk, nearA, &nearP, &crv), 1);
    EXPECT_EQ(crv, -1);
  }
  // No such shape: nothing found.
  area.areatyp = 2;
  double chk = 0.0, nearA[3] = {};
  NSkvnfArePnt* nearP = nullptr;
  int crv = -9;
  EXPECT_EQ(NSkvnCalDstA0(&area, 3, 0, pnt, &chk, nearA, &nearP, &crv), 0);
  EXPECT_EQ(crv, -1);
  EXPECT_EQ(chk, 1.0e9);
}

}  // namespace
