// Patch boxes, order and groups, and the calculation lines of a patch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/bm.h"
#include "model/nsglb.h"
#include "model/patch_internal.h"
#include "tests/model/patch_test_mesh.h"

namespace {

using phtest::PatchTest;

// A patch of the triangle (x, y, z) + the corners (0,0,0), (w,0,dz), (0,w,0).
HdPatch2 Tri(double x, double y, double z, double w = 1.0, double dz = 0.0) {
  HdPatch2 p{};
  const double a[3] = {x, y, z}, b[3] = {x + w, y, z + dz}, c[3] = {x, y + w, z};
  for (int k = 0; k < 3; ++k) {
    p.pnt1[k] = a[k];
    p.pnt2[k] = b[k];
    p.pnt3[k] = c[k];
  }
  const double n[3] = {-dz * w, 0.0, w * w};
  const double l = std::hypot(n[0], n[1], n[2]);
  for (int k = 0; k < 3; ++k) p.nrm[k] = n[k] / l;
  p.setflg = 1;
  p.plncos = p.nrm[2];
  p.plnsin = std::fabs(p.nrm[0]);
  p.plnd = -(p.nrm[0] * a[0] + p.nrm[2] * a[2]);
  p.ptype = 1;
  return p;
}

class PatchGroups : public PatchTest {
 protected:
  void SetUp() override {
    PatchTest::SetUp();
    ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  }
  void Use(const std::vector<HdPatch2>& ps) {
    std::copy(ps.begin(), ps.end(), pch_.begin());
    ph_.numpatch = static_cast<std::int32_t>(ps.size());
  }
  // Vertices and outline points of a patch in space.
  static std::vector<std::array<double, 3>> Points(const HdPatch2& p) {
    std::vector<std::array<double, 3>> v;
    if (p.numout == 0) {
      v.push_back({p.pnt1[0], p.pnt1[1], p.pnt1[2]});
      v.push_back({p.pnt2[0], p.pnt2[1], p.pnt2[2]});
      v.push_back({p.pnt3[0], p.pnt3[1], p.pnt3[2]});
      return v;
    }
    for (std::int32_t i = 0; i < p.numout; ++i) {
      std::array<double, 3> q{};
      for (int k = 0; k < 3; ++k) {
        q[static_cast<std::size_t>(k)] = p.pnt1[k] + p.outA[i].s * (p.pnt2[k] - p.pnt1[k]) +
                                         p.outA[i].t * (p.pnt3[k] - p.pnt1[k]);
      }
      v.push_back(q);
    }
    return v;
  }
};

TEST_F(PatchGroups, BoxesHoldTheirPatchesAndTheMarginWidensOutlinesOnly) {
  std::vector<bplySP> out = {{0.25, 0.25}, {0.5, 0.25}, {0.25, 0.5}};
  std::vector<HdPatch2> ps = {Tri(0, 0, 0, 2, 1), Tri(5, -1, 3, 1)};
  ps[1].numout = 3;
  ps[1].outA = out.data();
  Use(ps);
  ASSERT_EQ(NSglbPhSrtFac(1, 0.0, 1.0, &ph_), 0);
  const double* b0 = pch_[0].boxP;
  const double* b1 = pch_[1].boxP;
  ASSERT_NE(b0, nullptr);
  ASSERT_NE(b1, nullptr);
  const double w0[6] = {0, 2, 0, 2, 0, 1};
  const double w1[6] = {5.25 - 1, 5.5 + 1, -0.75 - 1, -0.5 + 1, 3 - 1, 3 + 1};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(b0[k], w0[k]) << k;
    EXPECT_DOUBLE_EQ(b1[k], w1[k]) << k;
    EXPECT_EQ(ph_.box[k], k % 2 == 0 ? std::min(b0[k], b1[k]) : std::max(b0[k], b1[k])) << k;
  }
  // Boxed once: a second call keeps them.
  ASSERT_EQ(NSglbPhSrtFac(2, 0.0, 5.0, &ph_), 0);
  EXPECT_EQ(pch_[0].boxP == b0 || pch_[1].boxP == b0, true);
  EXPECT_DOUBLE_EQ(b1[0], w1[0]);
}

// Boxes made into a caller's room are the boxes and header box the sort
// makes in the arena (margin 0), bit for bit, outlined patches included.
TEST_F(PatchGroups, BoxesInRoomAreTheSortsBoxes) {
  std::vector<bplySP> out = {{0.25, 0.25}, {0.5, 0.25}, {0.25, 0.5}};
  std::vector<HdPatch2> ps = {Tri(0, 0, 0, 2, 1), Tri(5, -1, 3, 1), Tri(-0.0, 7, -2, 0.5, -3), Tri(1e9, 3, 1, 1e-3)};
  ps[1].numout = 3;
  ps[1].outA = out.data();
  Use(ps);
  ASSERT_EQ(NSglbPhSrtFac(1, 0.0, 0.0, &ph_), 0);
  std::vector<HdPatch2> sorted(pch_.begin(), pch_.begin() + 4);
  const Plyhedron2 byArena = ph_;
  Use(ps);
  std::vector<double> room(6 * ps.size());
  NSglbPhBoxIn(&ph_, room.data());
  EXPECT_EQ(std::memcmp(ph_.box, byArena.box, sizeof ph_.box), 0);
  for (std::size_t i = 0; i < ps.size(); ++i) {
    EXPECT_EQ(pch_[i].boxP, room.data() + 6 * i) << i;
    EXPECT_EQ(std::memcmp(pch_[i].boxP, sorted[i].boxP, 6 * sizeof(double)), 0) << i;
  }
}

// Patches spread along one plan axis with distinct heights.
std::vector<HdPatch2> Row(int n, bool alongY) {
  std::vector<HdPatch2> ps;
  for (int i = 0; i < n; ++i) {
    const double at = (i * 7919) % n;  // a shuffled position
    const double z = (i * 104729) % 1009 * 0.01;
    ps.push_back(alongY ? Tri(0, at * 2, z) : Tri(at * 2, 0, z));
  }
  return ps;
}

TEST_F(PatchGroups, OneGroupIsOrderedByHeightOnly) {
  Use(Row(300, false));
  ASSERT_EQ(NSglbPhSrtFac(2, 0.0, 0.0, &ph_), 0);
  for (int i = 1; i < 300; ++i) {
    EXPECT_GE(pch_[static_cast<std::size_t>(i - 1)].boxP[5], pch_[static_cast<std::size_t>(i)].boxP[5]) << i;
  }
}

TEST_F(PatchGroups, MoreGroupsAreOrderedAlongTheLongerPlanSideFirst) {
  for (bool alongY : {false, true}) {
    SCOPED_TRACE(alongY ? "along y" : "along x");
    ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
    std::vector<HdPatch2> ps = Row(301, alongY);
    Use(ps);
    ASSERT_EQ(NSglbPhSrtFac(2, 0.0, 0.0, &ph_), 0);
    const int ax = alongY ? 3 : 1;
    // No patch lost or doubled.
    std::multiset<double> before, after;
    for (const HdPatch2& p : ps) before.insert(p.pnt1[0] * 1000 + p.pnt1[1]);
    for (int i = 0; i < 301; ++i) after.insert(pch_[static_cast<std::size_t>(i)].pnt1[0] * 1000 + pch_[static_cast<std::size_t>(i)].pnt1[1]);
    EXPECT_EQ(before, after);
    // The last group holds one of the 29 lowest along the axis.
    std::vector<double> keys;
    for (int i = 0; i < 301; ++i) keys.push_back(pch_[static_cast<std::size_t>(i)].boxP[ax]);
    std::vector<double> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_LE(keys[300], sorted[28]);
    // Each group by height.
    for (int i = 1; i < 300; ++i) {
      EXPECT_GE(pch_[static_cast<std::size_t>(i - 1)].boxP[5], pch_[static_cast<std::size_t>(i)].boxP[5]) << i;
    }
  }
}

// Far from the origin neighbouring doubles lie more than 1e-6 apart: the
// heights and plan places of these patches are a few such neighbours, which
// the middle of their interval cannot split evenly.
struct FarCase {
  const char* name;
  double at;  // plan place and height of the lowest patch
};

class PatchGroupsFar : public PatchGroups, public ::testing::WithParamInterface<FarCase> {};

TEST_P(PatchGroupsFar, OrderEndsAndHoldsEveryPatch) {
  const double base = GetParam().at;
  std::vector<double> steps = {base};
  for (int k = 0; k < 4; ++k) steps.push_back(std::nextafter(steps.back(), DBL_MAX));
  std::vector<HdPatch2> ps;
  for (int i = 0; i < 301; ++i) {
    ps.push_back(Tri(steps[static_cast<std::size_t>(i * 7 % 5)], 0.0,
                     steps[static_cast<std::size_t>(i * 3 % 5)]));
  }
  Use(ps);
  ASSERT_EQ(NSglbPhSrtFac(2, 0.0, 0.0, &ph_), 0);
  std::multiset<std::pair<double, double>> before, after;
  for (const HdPatch2& p : ps) before.insert({p.pnt1[0], p.pnt1[2]});
  for (int i = 0; i < 301; ++i) after.insert({pch_[static_cast<std::size_t>(i)].pnt1[0], pch_[static_cast<std::size_t>(i)].pnt1[2]});
  EXPECT_EQ(before, after);
  for (int i = 1; i < 300; ++i) {
    EXPECT_GE(pch_[static_cast<std::size_t>(i - 1)].boxP[5], pch_[static_cast<std::size_t>(i)].boxP[5]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Far, PatchGroupsFar,
                         ::testing::Values(FarCase{"at_1e10", 1e10}, FarCase{"at_1e11", 1e11},
                                           FarCase{"at_1e12", 1e12}, FarCase{"at_1e15", 1e15},
                                           FarCase{"below_minus_1e12", -1e12}),
                         [](const ::testing::TestParamInfo<FarCase>& i) { return std::string(i.param.name); });

TEST_F(PatchGroups, EqualPlanSidesOrderAlongY) {
  // A square of 18 x 18 triangles: x and y extents equal.
  std::vector<HdPatch2> ps;
  for (int i = 0; i < 18; ++i) {
    for (int j = 0; j < 18; ++j) ps.push_back(Tri(i, j, 0));
  }
  Use(ps);
  ASSERT_EQ(NSglbPhSrtFac(2, 0.0, 0.0, &ph_), 0);
  EXPECT_EQ(ph_.box[1] - ph_.box[0], ph_.box[3] - ph_.box[2]);
  std::vector<double> y;
  for (int i = 0; i < 324; ++i) y.push_back(pch_[static_cast<std::size_t>(i)].boxP[3]);
  std::vector<double> s = y;
  std::sort(s.begin(), s.end());
  EXPECT_LE(y[323], s[28]);
}

// The order moves small key entries and puts the patches in place once; the
// patches must end where moving the records themselves leaves them (the
// road taken when the entries' area cannot be had). Many equal keys, plan
// places shuffled, several groups, and one patch left invalid.
TEST_F(PatchGroups, EntryOrderPutsPatchesWhereRecordOrderPutsThem) {
  struct Case {
    const char* name;
    int n;
    bool alongY;
    double base = 0.0;  // plan places and heights from here
    double step = 1.0;  // between plan places (a quarter of it between heights)
  };
  for (const Case& c : {Case{"one group", 250, false}, Case{"groups along x", 1201, false},
                        Case{"groups along y", 977, true}, Case{"full chunk", NSGLB_PCHMAX, false},
                        Case{"far out, places a few doubles apart", 2000, false, 1e12, 1.3e-4}}) {
    SCOPED_TRACE(c.name);
    std::vector<HdPatch2> ps;
    for (int i = 0; i < c.n; ++i) {
      const double at = c.base + (i * 7919) % 61 * c.step;  // few plan places, each many times
      const double z = c.base + (i * 104729) % 17 * 0.25 * c.step;  // few heights
      HdPatch2 p = c.alongY ? Tri((i % 3) * 0.5, at, z) : Tri(at, (i % 3) * 0.5, z);
      p.facno = i + 1;
      if (i == c.n / 3) p.setflg = 0;
      ps.push_back(p);
    }
    std::vector<std::int32_t> byEntries, byRecords;
    for (bool refuse : {false, true}) {
      ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
      Use(ps);
      ASSERT_EQ(NSglbPhSrtFac(1, 0.0, 0.0, &ph_), 0);  // boxes first: the order asks for no other area
      if (refuse) BmFailNth(1);
      const int st = NSglbPhSrtFac(2, 0.0, 0.0, &ph_);
      const bool fired = refuse && BmFailFired();
      BmFailNth(0);
      ASSERT_EQ(st, 0);
      EXPECT_EQ(fired, refuse);
      std::vector<std::int32_t>& got = refuse ? byRecords : byEntries;
      for (int i = 0; i < c.n; ++i) got.push_back(pch_[static_cast<std::size_t>(i)].facno);
    }
    EXPECT_EQ(byEntries, byRecords);
    std::vector<std::int32_t> all = byEntries;
    std::sort(all.begin(), all.end());
    for (int i = 0; i < c.n; ++i) ASSERT_EQ(all[static_cast<std::size_t>(i)], i + 1);
  }
}

TEST_F(PatchGroups, GroupsCarryUnionBoxesMeanNormalsAndTopPlanes) {
  phtest::Grid g;
  g.nu = 14;
  g.nv = 12;
  g.a = 0.2;
  g.b = 0.1;
  // A winding trimmed area, so that outlined patches are grouped too; the
  // surface is bent by lifting every other row of vertices.
  const std::vector<phtest::Loop> loops = {
      {{{0.3, 0.2}, {13.7, 0.35}, {13.6, 11.7}, {7.2, 11.65}, {7.3, 5.35}, {5.55, 5.45},
        {5.4, 11.8}, {0.25, 11.6}}, 1}};
  phtest::Traced t = phtest::Trace(g, loops);
  NVtxDat* v = NMdlVtxA(t.mdl.get());
  for (std::int32_t i = 0; i < t.mdl->vtxnum; ++i) v[i].z += (i / 15) % 2 == 0 ? 0.0 : 0.3;
  int idx = 0;
  ASSERT_EQ(Convert(t.mdl.get(), 1e-3, &idx), 0);
  ASSERT_GT(ph_.numpatch, 300);
  ASSERT_EQ(NSglbPhSrtFac(2, 0.0, 0.0, &ph_), 0);
  int ng = 0;
  int cnt[8];
  double box[8][6], vec[4], gv[8][4];
  ASSERT_EQ(NSglbPhGrpFac(&ph_, 0.0, &ng, cnt, box, vec, gv), 0);
  ASSERT_EQ(ng, (ph_.numpatch - 1) / 300 + 1);
  double all[3] = {0, 0, 0};
  for (int gi = 0; gi < ng; ++gi) {
    SCOPED_TRACE(gi);
    const int first = gi * 300;
    EXPECT_EQ(cnt[gi], std::min(300, ph_.numpatch - first));
    double u[6] = {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX};
    double n[3] = {0, 0, 0};
    double top = -DBL_MAX;
    for (int i = first; i < first + cnt[gi]; ++i) {
      const HdPatch2& p = pch_[static_cast<std::size_t>(i)];
      for (const auto& q : Points(p)) {
        for (int k = 0; k < 3; ++k) {
          EXPECT_LE(p.boxP[2 * k], q[static_cast<std::size_t>(k)]);
          EXPECT_GE(p.boxP[2 * k + 1], q[static_cast<std::size_t>(k)]);
        }
      }
      for (int k = 0; k < 6; ++k) u[k] = k % 2 == 0 ? std::min(u[k], p.boxP[k]) : std::max(u[k], p.boxP[k]);
      for (int k = 0; k < 3; ++k) n[k] += p.nrm[k];
      for (const double* x : {p.pnt1, p.pnt2, p.pnt3}) {
        top = std::max(top, gv[gi][0] * x[0] + gv[gi][1] * x[1] + gv[gi][2] * x[2] + gv[gi][3]);
      }
    }
    for (int k = 0; k < 6; ++k) EXPECT_EQ(box[gi][k], u[k]) << k;
    const double l = std::hypot(n[0], n[1], n[2]);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(gv[gi][k], n[k] / l, 1e-14);
      all[k] += gv[gi][k];
    }
    // On or above every vertex, touching the highest.
    EXPECT_LE(top, 1e-12);
    EXPECT_GE(top, -1e-12);
  }
  const double l = std::hypot(all[0], all[1], all[2]);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(vec[k], all[k] / l, 1e-14);
  double top = -DBL_MAX;
  for (int i = 0; i < ph_.numpatch; ++i) {
    for (const double* x : {pch_[static_cast<std::size_t>(i)].pnt1, pch_[static_cast<std::size_t>(i)].pnt2, pch_[static_cast<std::size_t>(i)].pnt3}) {
      top = std::max(top, vec[0] * x[0] + vec[1] * x[1] + vec[2] * x[2] + vec[3]);
    }
  }
  EXPECT_NEAR(top, 0.0, 1e-12);
  // Without room for the groups' boxes and planes: the same overall vector.
  double alone[4] = {0, 0, 0, 0};
  int ng2 = 0;
  ASSERT_EQ(NSglbPhGrpFac(&ph_, 0.0, &ng2, cnt, nullptr, alone, nullptr), 0);
  EXPECT_EQ(ng2, ng);
  EXPECT_EQ(std::memcmp(alone, vec, sizeof vec), 0);
}

TEST_F(PatchGroups, DegenerateGroupsAndNoPatches) {
  int ng = -1;
  int cnt[2];
  double box[2][6], vec[4], gv[2][4];
  ASSERT_EQ(NSglbPhGrpFac(&ph_, 0.0, &ng, cnt, box, vec, gv), 0);
  EXPECT_EQ(ng, 0);
  HdPatch2 d = Tri(1, 2, 3);
  d.setflg = 0;
  d.nrm[0] = d.nrm[1] = d.nrm[2] = 0.0;
  Use({d, d});
  ASSERT_EQ(NSglbPhSrtFac(2, 0.0, 0.0, &ph_), 0);
  ASSERT_EQ(NSglbPhGrpFac(&ph_, 0.0, &ng, cnt, box, vec, gv), 0);
  ASSERT_EQ(ng, 1);
  EXPECT_EQ(cnt[0], 2);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(box[0][k], k % 2 == 0 ? DBL_MAX : -DBL_MAX);
  // Straight up, over the highest vertex.
  EXPECT_EQ(gv[0][0], 0.0);
  EXPECT_EQ(gv[0][1], 0.0);
  EXPECT_EQ(gv[0][2], 1.0);
  EXPECT_EQ(gv[0][3], -3.0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(vec[k], gv[0][k]);
  double alone[4] = {0, 0, 0, 0};
  ASSERT_EQ(NSglbPhGrpFac(&ph_, 0.0, &ng, cnt, nullptr, alone, nullptr), 0);
  EXPECT_EQ(std::memcmp(alone, vec, sizeof vec), 0);
}

// ---- Calculation lines ----

class PatchLines : public PatchGroups {
 protected:
  // Fills the first block with a pattern and resets the arena, so that
  // fields the lines leave unset show it.
  static void Dirty() {
    void* p = nullptr;
    ASSERT_EQ(NSglbPhWrkGet(4096, &p), 0);
    std::memset(p, 0x5a, 4096);
    ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  }
  static bool Unset(double v) {
    double pat = 0.0;
    std::memset(&pat, 0x5a, sizeof pat);
    return std::memcmp(&v, &pat, sizeof v) == 0;
  }
};

TEST_F(PatchLines, WholeTriangleWithHeightsZeroOneOne) {
  HdPatch2 p{};
  const double a[3] = {0, 0, 0}, b[3] = {2, 0, 1}, c[3] = {0, 3, 1};
  std::memcpy(p.pnt1, a, sizeof a);
  std::memcpy(p.pnt2, b, sizeof b);
  std::memcpy(p.pnt3, c, sizeof c);
  ASSERT_EQ(NSglbChgPhLin(&p), 0);
  ASSERT_NE(p.linA, nullptr);
  const NSglbfPhLin* l = p.linA;
  // pnt1-pnt2 and pnt3-pnt1 start at pnt1; pnt2-pnt3 keeps its order.
  EXPECT_EQ(std::memcmp(l[0].spnt, a, sizeof a), 0);
  EXPECT_EQ(std::memcmp(l[0].epnt, b, sizeof b), 0);
  EXPECT_EQ(std::memcmp(l[1].spnt, b, sizeof b), 0);
  EXPECT_EQ(std::memcmp(l[1].epnt, c, sizeof c), 0);
  EXPECT_EQ(std::memcmp(l[2].spnt, a, sizeof a), 0);
  EXPECT_EQ(std::memcmp(l[2].epnt, c, sizeof c), 0);
  const struct {
    double v[3], l12, l2d, sn, cs;
  } want[3] = {{{2, 0, 1}, std::sqrt(5.0), 2, 1 / std::sqrt(5.0), 2 / std::sqrt(5.0)},
               {{-2, 3, 0}, std::sqrt(13.0), std::sqrt(13.0), 0, 1},
               {{0, 3, 1}, std::sqrt(10.0), 3, 1 / std::sqrt(10.0), 3 / std::sqrt(10.0)}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l[i].flg, 1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(l[i].v12[k], want[i].v[k]);
    EXPECT_DOUBLE_EQ(l[i].l12, want[i].l12);
    EXPECT_EQ(l[i].v122d[0], want[i].v[0]);
    EXPECT_EQ(l[i].v122d[1], want[i].v[1]);
    EXPECT_DOUBLE_EQ(l[i].l122d, want[i].l2d);
    EXPECT_DOUBLE_EQ(l[i].lsin, want[i].sn);
    EXPECT_DOUBLE_EQ(l[i].lcos, want[i].cs);
  }
}

TEST_F(PatchLines, OutlineLinesCoincidentPointsAndAVerticalLine) {
  Dirty();
  // A vertical triangle: pnt1 (0,0,0), pnt2 (1,0,0), pnt3 (0,0,1).
  HdPatch2 p{};
  p.pnt2[0] = 1.0;
  p.pnt3[2] = 1.0;
  std::vector<bplySP> out = {{0.5, 0.0}, {0.5, 0.0}, {0.5, 0.5}, {0.0, 0.5}};
  p.numout = 4;
  p.outA = out.data();
  ASSERT_EQ(NSglbChgPhLin(&p), 0);
  const NSglbfPhLin* l = p.linA;
  // Coincident points: no length, plan length and slope not set.
  EXPECT_EQ(l[0].flg, 0);
  EXPECT_EQ(l[0].l12, 0.0);
  EXPECT_TRUE(Unset(l[0].l122d));
  EXPECT_TRUE(Unset(l[0].lsin));
  EXPECT_TRUE(Unset(l[0].lcos));
  // (0.5, 0, 0) up to (0.5, 0, 0.5): vertical.
  EXPECT_EQ(l[1].flg, 1);
  EXPECT_EQ(l[1].epnt[2], 0.5);
  EXPECT_EQ(l[1].l122d, 0.0);
  EXPECT_EQ(l[1].lsin, 1.0);
  EXPECT_EQ(l[1].lcos, 0.0);
  // The fourth line closes the outline: from (0, 0, 0.5) back to
  // (0.5, 0, 0), which is lower and becomes its start.
  EXPECT_EQ(l[3].spnt[0], 0.5);
  EXPECT_EQ(l[3].spnt[2], 0.0);
  EXPECT_EQ(l[3].epnt[0], 0.0);
  EXPECT_EQ(l[3].epnt[2], 0.5);
  EXPECT_DOUBLE_EQ(l[3].lsin, 1 / std::sqrt(2.0));
}

}  // namespace
