// Projection of polylines onto target shapes whose surfaces carry models
// made from triangle lists and parked in the entity store: the drop against
// the brute force, the z-change bytes, interference surfaces, chunked
// models, surfaces without a model, failures and the memory counts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/bf.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "model/tile_cache.h"
#include "model/patch_internal.h"
#include "model/tile_cache_internal.h"
#include "run/nskvn_cch.h"
#include "tests/fixtures/prj_fixture.h"
#include "tests/support/bf_cleanup.h"
#include "tests/support/bm_fail_each.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/test_dirs.h"

namespace {

using prjtest::Point;
using tooldrop::Tool;
using tooldrop::Tri;

class PlyProjection : public ::testing::Test {
 protected:
  void SetUp() override {
    // A model of 20 infinite planes whose ids carry the surfaces' models.
    prjtest::StartStore(&held_, 20, &fd_);
    prjtest::TestTols(&cal_, &tol_);
    cal_.ctTlSetSP = &ct_;
    cal_.itfTlSetSP = &itf_;
    SetTool(&ct_, &ctShape_, {1, 2.5});
    SetTool(&itf_, &itfShape_, {1, 3.5});
  }
  void TearDown() override { prjtest::EndStore(&held_); }
  static void SetTool(NSprjfCtTlSet* set, NSprjfCalTool* shape, const Tool& t) {
    *shape = prjtest::Shape(t);
    set->tltyp = static_cast<std::uint8_t>(t.type);
    set->calToolSP = shape;
  }
  std::int32_t Id(int k) const { return (fd_ << 24) | k; }
  // Parks the triangles as the model of entity k (form 1, or with patches
  // as its patches, form 2) and adds the surface to group g of the target
  // shape.
  void AddSurface(int g, int k, const std::vector<Tri>& tris, std::uint8_t itf = 0,
                  bool patches = false) {
    auto mdl = tooldrop::TriModel(tris, Id(k));
    if (patches) {
      std::vector<HdPatch2> pch(NSGLB_PCHMAX);
      Plyhedron2 ph{0, pch.data(), {}};
      int idx = 0;
      ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
      ASSERT_EQ(NSglbPhChgRef(mdl.get(), 0.01, &idx, &ph), 0);
      ASSERT_EQ(NSglbPhSrtFac(2, 0.0, 0.0, &ph), 0);
      ASSERT_EQ(NSapiPutMsh2(Id(k), &ph), 0);
    } else {
      ASSERT_EQ(NSapiPutMsh1(Id(k), mdl.get()), 0);
    }
    NScmnfTarSrf s{};
    std::copy(mdl->box, mdl->box + 6, s.box);
    s.srfId = Id(k);
    s.itf = itf;
    s.vldFlg = 1;
    if (grp_.size() <= static_cast<std::size_t>(g)) grp_.resize(static_cast<std::size_t>(g) + 1);
    grp_[static_cast<std::size_t>(g)].push_back(s);
    all_.insert(all_.end(), tris.begin(), tris.end());
  }
  // The target shape of the surfaces added (group boxes their union).
  NScmnfTarShp* Target() {
    grpRec_.assign(grp_.size(), NScmnfTarGrp{});
    for (std::size_t g = 0; g < grp_.size(); ++g) {
      NScmnfTarGrp& r = grpRec_[g];
      r.box[0] = r.box[2] = r.box[4] = 1e300;
      r.box[1] = r.box[3] = r.box[5] = -1e300;
      for (const NScmnfTarSrf& s : grp_[g]) {
        for (int c = 0; c < 3; ++c) {
          r.box[2 * c] = std::min(r.box[2 * c], s.box[2 * c]);
          r.box[2 * c + 1] = std::max(r.box[2 * c + 1], s.box[2 * c + 1]);
        }
      }
      r.numSrfInf = static_cast<std::int32_t>(grp_[g].size());
      r.srfSP = grp_[g].data();
    }
    tar_.numGrpSrf = static_cast<std::int32_t>(grpRec_.size());
    tar_.grpSP = grpRec_.data();
    return &tar_;
  }
  korvan_test::BmHeldCheck held_;
  std::int32_t fd_ = 0;
  NSglbMdlTol tol_{};
  NSkvnfCalCnd cal_{};
  NSprjfCtTlSet ct_{}, itf_{};
  NSprjfCalTool ctShape_{}, itfShape_{};
  std::vector<std::vector<NScmnfTarSrf>> grp_;
  std::vector<NScmnfTarGrp> grpRec_;
  NScmnfTarShp tar_{};
  std::vector<Tri> all_;
};

// Random polylines over a tilted plane and a sphere (parked as patches) in
// two groups, and a soup, for a ball and a radius tool, against the brute
// force.
TEST_F(PlyProjection, AgreesWithTheBruteForce) {
  AddSurface(0, 1, tooldrop::PlaneMesh(0.2, 0.1, 0, 0, 20, 0, 20, 10));
  AddSurface(1, 2, tooldrop::SphereMesh({10, 10, 0}, 5, 24, 8), 0, true);
  AddSurface(1, 3, tooldrop::SoupMesh(30, 0, 20, 3, 9));
  NScmnfTarShp* tar = Target();
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(1, 19);
  int total = 0, reach = 0, margin = 0;
  for (const Tool& t : {Tool{1, 2.5}, Tool{4, 3, 1}}) {
    SetTool(&ct_, &ctShape_, t);
    for (int line = 0; line < 4; ++line) {
      std::vector<NSplbfPlyLPnt> p;
      const double x0 = u(rng), y0 = u(rng), x1 = u(rng), y1 = u(rng);
      for (int i = 0; i < 40; ++i) {
        p.push_back(Point(x0 + (x1 - x0) * i / 39, y0 + (y1 - y0) * i / 39, 0));
      }
      // The first call makes the polyhedron work arena, which stays.
      const auto before = korvan_test::BmHeldNow();
      ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 1, static_cast<int>(p.size()), p.data()), 0);
      const auto after = korvan_test::BmHeldNow();
      if (t.type != 1 || line > 0) {
        EXPECT_EQ(before.areas, after.areas);
        EXPECT_EQ(before.vpages, after.vpages);
      }
      for (const NSplbfPlyLPnt& q : p) {
        const tooldrop::Drop d = tooldrop::DropAll(t, all_, q.cpntA[0], q.cpntA[1]);
        ++total;
        ASSERT_TRUE(d.hit);
        EXPECT_EQ(q.zchgflg, 1);
        EXPECT_EQ(q.zchglflg, 11);
        const double want = d.tip + tooldrop::RefOffset(t);
        if (std::fabs(q.cpntA[2] - want) <= 1e-7 * t.r1) continue;
        const double rho = std::hypot(q.tpntA[0] - q.cpntA[0], q.tpntA[1] - q.cpntA[1]);
        if (q.cpntA[2] > want && rho > t.r1 - 1e-9 && rho <= t.r1 + cal_.dist + 1e-9) {
          ++reach;
          continue;
        }
        // A line touched up to the parametric margin past its end.
        if (q.cpntA[2] > want && q.cpntA[2] - want <= cal_.dist) {
          ++margin;
          continue;
        }
        ADD_FAILURE() << "type " << t.type << " at (" << q.cpntA[0] << ", " << q.cpntA[1]
                      << "): " << q.cpntA[2] << " against " << want;
      }
    }
  }
  std::printf("projected points %d: reach rule %d, line margin %d\n", total, reach, margin);
}

TEST_F(PlyProjection, EmptySpaceAndModes) {
  AddSurface(0, 1, tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 10, 4));
  NScmnfTarShp* tar = Target();
  std::vector<NSplbfPlyLPnt> p = {Point(50, 50, 3), Point(60, 50, 4)};
  for (int mode : {0, 1}) {
    ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, mode, 2, p.data()), 0);
    for (const NSplbfPlyLPnt& q : p) {
      EXPECT_EQ(q.zchgflg, 2);
      EXPECT_EQ(q.zchglflg, 0);
      EXPECT_EQ(q.cpntA[2], mode == 1 ? -DBL_MAX : (&q == &p[0] ? 3.0 : 4.0));
    }
  }
  // Mode 0 keeps a point above the surface; the second form gives the same.
  std::vector<NSplbfPlyLPnt> a = {Point(5, 5, 9), Point(5, 6, -9)};
  std::vector<NSplbfPlyLPnt> b = a;
  ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 0, 2, a.data()), 0);
  ASSERT_EQ(NSprjPlyLPnt2(tar, &cal_, 0, 2, b.data()), 0);
  EXPECT_EQ(a[0].cpntA[2], 9.0);
  EXPECT_EQ(a[0].zchgflg, 2);
  EXPECT_DOUBLE_EQ(a[1].cpntA[2], 2.5);
  EXPECT_EQ(a[1].figId, Id(1));
  EXPECT_EQ(0, std::memcmp(a.data(), b.data(), 2 * sizeof(NSplbfPlyLPnt)));
}

TEST_F(PlyProjection, InterferenceSurfaceUsesItsTool) {
  AddSurface(0, 1, tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 10, 4));
  AddSurface(0, 2, tooldrop::PlaneMesh(0, 0, 1, 20, 30, 0, 10, 4), 1);
  NScmnfTarShp* tar = Target();
  std::vector<NSplbfPlyLPnt> p = {Point(5, 5, 0), Point(25, 5, 0)};
  ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 1, 2, p.data()), 0);
  EXPECT_DOUBLE_EQ(p[0].cpntA[2], 2.5);
  EXPECT_EQ(p[0].shapetyp, 1);
  EXPECT_DOUBLE_EQ(p[1].cpntA[2], 1 + 3.5);
  EXPECT_EQ(p[1].shapetyp, 2);
  EXPECT_EQ(p[1].figId, Id(2));
}

// 25,000 patches: three chunks; points over every part of the plane are
// touched.
TEST_F(PlyProjection, LargeModelInChunks) {
  AddSurface(0, 1, tooldrop::PlaneMesh(0.1, 0, 0, 0, 100, 0, 100, 112));  // 25,088 faces
  NScmnfTarShp* tar = Target();
  std::vector<NSplbfPlyLPnt> p;
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) p.push_back(Point(5 + 10 * i, 5 + 10 * j, 0));
  }
  ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 1, static_cast<int>(p.size()), p.data()), 0);
  // A ball on the plane z = 0.1 x stands r1 / cos above it.
  const double lift = 2.5 * std::sqrt(1.01);
  for (const NSplbfPlyLPnt& q : p) EXPECT_NEAR(q.cpntA[2], 0.1 * q.cpntA[0] + lift, 1e-9);
}

// A terrain of 12,800 faces parked as a model (two chunks, kept converted
// between calls): every tool kind agrees with the brute force (as the
// random lines above), and a second call over the kept chunks gives the
// same points byte for byte.
TEST_F(PlyProjection, ChunkedTerrainAgreesWithTheBruteForce) {
  AddSurface(0, 1, tooldrop::TerrainMesh(0, 40, 0, 40, 80, 0.0, 0.6, 5));
  NScmnfTarShp* tar = Target();
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(1, 39);
  struct ToolCase {
    const char* name;
    Tool t;
  };
  const ToolCase tools[] = {{"ball", {1, 2.5}}, {"flat", {3, 2.5}}, {"bull nose", {4, 3, 1}}};
  for (const ToolCase& tc : tools) {
    SCOPED_TRACE(tc.name);
    SetTool(&ct_, &ctShape_, tc.t);
    std::vector<NSplbfPlyLPnt> p;
    for (int i = 0; i < 60; ++i) {
      const double x = u(rng);
      p.push_back(Point(x, u(rng), 0));
    }
    std::vector<NSplbfPlyLPnt> again = p;
    ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 1, static_cast<int>(p.size()), p.data()), 0);
    ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 1, static_cast<int>(again.size()), again.data()), 0);
    EXPECT_EQ(std::memcmp(p.data(), again.data(), p.size() * sizeof(NSplbfPlyLPnt)), 0);
    for (const NSplbfPlyLPnt& q : p) {
      const tooldrop::Drop d = tooldrop::DropAll(tc.t, all_, q.cpntA[0], q.cpntA[1]);
      ASSERT_TRUE(d.hit);
      const double want = d.tip + tooldrop::RefOffset(tc.t);
      if (std::fabs(q.cpntA[2] - want) <= 1e-7 * tc.t.r1) continue;
      // The touch may reach the distance tolerance past the tool's rim or
      // a line's end, and only upward.
      const double rho = std::hypot(q.tpntA[0] - q.cpntA[0], q.tpntA[1] - q.cpntA[1]);
      const bool rim = rho > tc.t.r1 - 1e-9 && rho <= tc.t.r1 + cal_.dist + 1e-9;
      EXPECT_TRUE(q.cpntA[2] > want && (rim || q.cpntA[2] - want <= cal_.dist))
          << "at (" << q.cpntA[0] << ", " << q.cpntA[1] << "): " << q.cpntA[2] << " against " << want;
    }
  }
}

// Two pyramids under a flat tool, one in the first chunk of the target and
// one in the last: the chunks of one parked model (12,808 faces, a far-off
// plane between them filling the chunks) or of two surfaces in turn. The
// drop's height is the highest tip, and where both apexes give it the
// earlier chunk's apex is the touch, wherever the point lies: judged by a
// plain drop onto every face in the target's order, the first face with
// the highest tip giving the touch.
TEST_F(PlyProjection, TieAcrossChunksGoesToTheEarlierChunk) {
  auto pyramid = [](double x, double y, double h) {
    const tooldrop::V3 apex{x, y, h};
    const tooldrop::V3 c[4] = {{x - 0.5, y - 0.5, 0}, {x + 0.5, y - 0.5, 0}, {x + 0.5, y + 0.5, 0},
                               {x - 0.5, y + 0.5, 0}};
    std::vector<Tri> t;
    for (int k = 0; k < 4; ++k) t.push_back({c[k], c[(k + 1) % 4], apex});
    return t;
  };
  struct Case {
    const char* name;
    double hFirst, hLast;  // apex heights at x 48.8 (first chunk) and 51.2 (last chunk)
    double x;              // the point's x (y 50)
  };
  const Case cases[] = {
      {"tie, point over the last chunk's apex", 1.0, 1.0, 51.2},
      {"tie, point over the first chunk's apex", 1.0, 1.0, 48.8},
      {"tie, point between the apexes", 1.0, 1.0, 50.0},
      {"last chunk higher, point over the first's apex", 1.0, 1.2, 48.8},
      {"first chunk higher, point over the last's apex", 1.2, 1.0, 51.2},
  };
  const Tool flat{3, 2.5};
  SetTool(&ct_, &ctShape_, flat);
  int k = 1;
  for (const bool apart : {false, true}) {
    for (const Case& tc : cases) {
      SCOPED_TRACE(std::string(tc.name) + (apart ? ", two surfaces" : ", one surface"));
      std::vector<Tri> tris = pyramid(48.8, 50, tc.hFirst);
      grp_.clear();
      all_.clear();
      if (apart) {
        AddSurface(0, k++, tris);
        tris.clear();
      }
      const std::vector<Tri> far = tooldrop::PlaneMesh(0, 0, -50, -300, -200, -300, -200, 80);
      tris.insert(tris.end(), far.begin(), far.end());
      const std::vector<Tri> last = pyramid(51.2, 50, tc.hLast);
      tris.insert(tris.end(), last.begin(), last.end());
      AddSurface(0, k++, tris);
      NScmnfTarShp* tar = Target();
      // The point alone, and with points over the other apex and far off.
      std::vector<NSplbfPlyLPnt> alone{Point(tc.x, 50, 0)};
      std::vector<NSplbfPlyLPnt> batch{Point(100 - tc.x, 50, 0), Point(tc.x, 50, 0), Point(-250, -250, 0)};
      ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 1, 1, alone.data()), 0);
      ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 1, static_cast<int>(batch.size()), batch.data()), 0);
      tooldrop::Drop want;
      for (const Tri& t : all_) {
        const tooldrop::Drop d = tooldrop::DropTri(flat, t, tc.x, 50);
        if (d.hit && (!want.hit || d.tip > want.tip)) want = d;
      }
      ASSERT_TRUE(want.hit);
      for (const NSplbfPlyLPnt* q : {&alone[0], &batch[1]}) {
        EXPECT_NEAR(q->cpntA[2], want.tip + tooldrop::RefOffset(flat), 1e-9);
        EXPECT_NEAR(q->tpntA[0], want.touch[0], 1e-6);
        EXPECT_NEAR(q->tpntA[1], want.touch[1], 1e-6);
      }
    }
  }
}

// The converted chunks are kept in compact form and made again when read:
// two terrains of two chunks each, dropped on at points taken from each in
// turn, one call a point, with the cache held to one window and no budget
// for its sets (each surface's set forgotten when the other's is made, each
// chunk's patches made anew whenever it is read), give the points byte for
// byte as with the default pool and budget, and those agree with the
// brute force.
TEST_F(PlyProjection, ChunksMadeAgainGiveTheSameDrops) {
  AddSurface(0, 1, tooldrop::TerrainMesh(0, 40, 0, 40, 80, 0.0, 0.6, 5));   // 12,800 faces
  AddSurface(0, 2, tooldrop::TerrainMesh(40, 80, 0, 40, 80, 0.2, 0.5, 9));  // 12,800 faces
  NScmnfTarShp* tar = Target();
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> ux(4, 36), uy(1, 39);
  std::vector<NSplbfPlyLPnt> lean;
  for (int i = 0; i < 24; ++i) {
    const double x = ux(rng) + (i % 2 == 0 ? 0.0 : 40.0);
    lean.push_back(Point(x, uy(rng), 0));
  }
  std::vector<NSplbfPlyLPnt> full = lean;
  NSglbTcBudget(0, 1);
  for (NSplbfPlyLPnt& q : lean) ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 1, 1, &q), 0);
  NSglbfTcUse use{};
  NSglbTcInqUse(&use);
  EXPECT_EQ(use.setsMade, 24);
  EXPECT_EQ(use.setsDropped, 23);
  EXPECT_GE(use.winMisses, 24);
  NSglbTcDrop(0);  // the cache empties: the default pool and budget again
  for (NSplbfPlyLPnt& q : full) ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 1, 1, &q), 0);
  NSglbTcInqUse(&use);
  EXPECT_EQ(use.setsMade, 2);
  EXPECT_EQ(use.setsDropped, 0);
  EXPECT_EQ(use.patches, 25600);
  EXPECT_EQ(std::memcmp(lean.data(), full.data(), lean.size() * sizeof(NSplbfPlyLPnt)), 0);
  const Tool ball{1, 2.5};
  for (const NSplbfPlyLPnt& q : full) {
    const tooldrop::Drop d = tooldrop::DropAll(ball, all_, q.cpntA[0], q.cpntA[1]);
    ASSERT_TRUE(d.hit);
    const double want = d.tip + tooldrop::RefOffset(ball);
    if (std::fabs(q.cpntA[2] - want) <= 1e-7 * ball.r1) continue;
    // The touch may reach the distance tolerance past the tool's rim, and
    // only upward.
    const double rho = std::hypot(q.tpntA[0] - q.cpntA[0], q.tpntA[1] - q.cpntA[1]);
    const bool rim = rho > ball.r1 - 1e-9 && rho <= ball.r1 + cal_.dist + 1e-9;
    EXPECT_TRUE(q.cpntA[2] > want && (rim || q.cpntA[2] - want <= cal_.dist))
        << "at (" << q.cpntA[0] << ", " << q.cpntA[1] << "): " << q.cpntA[2] << " against " << want;
  }
}

// A model converted for two tolerances: the faces no boundary crosses give
// the same chunks, which both sets share, so the second set adds no bytes;
// both drop alike.
TEST_F(PlyProjection, ChunksOfTwoTolerancesAreShared) {
  AddSurface(0, 1, tooldrop::TerrainMesh(0, 40, 0, 40, 80, 0.0, 0.6, 5));  // 12,800 faces
  NScmnfTarShp* tar = Target();
  std::vector<NSplbfPlyLPnt> a = {Point(7, 9, 0), Point(20, 20, 0), Point(33, 12, 0)};
  std::vector<NSplbfPlyLPnt> b = a;
  ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 1, static_cast<int>(a.size()), a.data()), 0);
  NSglbfTcUse one{};
  NSglbTcInqUse(&one);
  ASSERT_EQ(one.setsMade, 1);
  // The second drop converts with DISTANCE (0.005) in place of the mesh
  // tolerance (0.01).
  cal_.dist = 0.005;
  ASSERT_EQ(NSprjPlyLPnt2(tar, &cal_, 1, static_cast<int>(b.size()), b.data()), 0);
  NSglbfTcUse two{};
  NSglbTcInqUse(&two);
  EXPECT_EQ(two.setsMade, 2);
  EXPECT_EQ(two.patches, 2 * one.patches);
  EXPECT_EQ(two.setBytes, one.setBytes);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i].cpntA[2], b[i].cpntA[2], 0.01) << i;
  }
}

// Every memory request of a drop that fills the run's caches failing in
// turn: a surface parked as patches (a tile of the cache) and one parked
// as a model (converted into chunks and windows), the caches emptied
// before each call. A call ends with a status below 0, or with the points
// of a call that no failure met; the caches then emptied hold nothing the
// call did not hold before.
TEST_F(PlyProjection, EachMemoryFailureOfTheCachesEndsWithAStatusAndTakesNothing) {
  AddSurface(0, 1, tooldrop::SphereMesh({10, 10, 0}, 5, 24, 8), 0, true);
  AddSurface(0, 2, tooldrop::TerrainMesh(0, 20, 0, 20, 40, 0.0, 0.6, 5));
  NScmnfTarShp* tar = Target();
  const std::vector<NSplbfPlyLPnt> start = {Point(7, 9, 0), Point(10, 10, 0), Point(15, 4, 0)};
  std::vector<NSplbfPlyLPnt> want = start;
  ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 1, static_cast<int>(want.size()), want.data()), 0);
  NSglbTcDrop(0);
  NSprjWmPoolDrop();
  std::vector<NSplbfPlyLPnt> got;
  korvan_test::BmHeldCheck held;
  const int failed = korvan_test::FailEachRequest(
      [&] {
        held.Note();
        got = start;
        return NSprjPlyLPnt(tar, &cal_, 1, static_cast<int>(got.size()), got.data());
      },
      [&](std::int64_t k, int rc, bool fired, const std::string& out) {
        if (rc == 0) {
          EXPECT_EQ(std::memcmp(got.data(), want.data(), want.size() * sizeof(NSplbfPlyLPnt)), 0)
              << "request " << k;
        } else {
          EXPECT_TRUE(fired) << "request " << k << "\n" << out;
          EXPECT_LT(rc, 0) << "request " << k << "\n" << out;
        }
        NSglbTcDrop(0);
        NSprjWmPoolDrop();
        EXPECT_EQ(NSkvnxRunCch.tileSP, nullptr) << "request " << k;
        EXPECT_EQ(NSkvnxRunCch.wmIdleSP, nullptr) << "request " << k;
        // The work arena keeps what it grew to between calls.
        EXPECT_TRUE(held.Check({NSGLB_PHWRK_UID})) << "request " << k;
      });
  EXPECT_GE(failed, 10);
}

// The converted chunks of a parked model go with it: a model parked again
// under the same id after its model closed, or after the parked meshes were
// freed, is the one the drop finds.
TEST_F(PlyProjection, ChunkedModelFollowsItsModel) {
  struct Case {
    const char* name;
    void (*gone)(std::int32_t* fd);
  };
  const Case cases[] = {
      {"model closed and opened again",
       [](std::int32_t* fd) {
         ASSERT_EQ(NSapiGetCls(*fd), 0);
         ASSERT_EQ(NSapiGetOpn(nullptr, "rgn.fig", nullptr, fd), 0);
       }},
      {"parked meshes freed", [](std::int32_t*) { ASSERT_EQ(NSapiFilInt(), 0); }},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++k;
    grp_.clear();
    all_.clear();
    AddSurface(0, k, tooldrop::PlaneMesh(0, 0, 1, 0, 10, 0, 10, 4));
    std::vector<NSplbfPlyLPnt> p = {Point(5, 5, 0)};
    ASSERT_EQ(NSprjPlyLPnt(Target(), &cal_, 1, 1, p.data()), 0);
    EXPECT_DOUBLE_EQ(p[0].cpntA[2], 1 + 2.5);
    c.gone(&fd_);
    grp_.clear();
    all_.clear();
    AddSurface(0, k, tooldrop::PlaneMesh(0, 0, 4, 0, 10, 0, 10, 4));
    p = {Point(5, 5, 0)};
    ASSERT_EQ(NSprjPlyLPnt(Target(), &cal_, 1, 1, p.data()), 0);
    EXPECT_DOUBLE_EQ(p[0].cpntA[2], 4 + 2.5);
  }
}

// A surface with nothing stored must be built; the builder cannot read
// it, so the warning comes once and the surface is passed over from then
// on.
TEST_F(PlyProjection, FailedBuildWarnsOnce) {
  AddSurface(0, 1, tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 10, 2));
  NScmnfTarSrf s{};
  s.box[1] = s.box[3] = 10;
  s.srfId = Id(5);
  s.vldFlg = 1;
  grp_[0].push_back(s);
  NScmnfTarShp* tar = Target();
  std::vector<NSplbfPlyLPnt> p = {Point(5, 5, 0)};
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 1, 1, p.data()), 0);
  ASSERT_EQ(NSprjPlyLPnt2(tar, &cal_, 1, 1, p.data()), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\n### NSprjPlyLPnt WARNING : Create Mesh Error\n"
                 "        Surface-ID = " + std::to_string(Id(5)) + "\n");
  EXPECT_EQ(grp_[0][1].vldFlg, 0);
  EXPECT_DOUBLE_EQ(p[0].cpntA[2], 2.5);
}

// Parked patches are unpacked once and kept for the next calls; when the
// model's meshes go away, a mesh parked again under the same id is the one
// the drop finds.
TEST_F(PlyProjection, ParkedPatchesFollowTheirModel) {
  struct Case {
    const char* name;
    void (*gone)(std::int32_t* fd);
  };
  const Case cases[] = {
      {"model closed and opened again",
       [](std::int32_t* fd) {
         ASSERT_EQ(NSapiGetCls(*fd), 0);
         ASSERT_EQ(NSapiGetOpn(nullptr, "rgn.fig", nullptr, fd), 0);
       }},
      {"parked meshes freed", [](std::int32_t*) { ASSERT_EQ(NSapiFilInt(), 0); }},
  };
  int k = 0;  // an entity not used before for each case
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++k;
    grp_.clear();
    all_.clear();
    AddSurface(0, k, tooldrop::PlaneMesh(0, 0, 1, 0, 10, 0, 10, 4), 0, true);
    std::vector<NSplbfPlyLPnt> first = {Point(5, 5, 0), Point(2, 7, 0)};
    std::vector<NSplbfPlyLPnt> again = first;
    ASSERT_EQ(NSprjPlyLPnt(Target(), &cal_, 1, 2, first.data()), 0);
    ASSERT_EQ(NSprjPlyLPnt(Target(), &cal_, 1, 2, again.data()), 0);
    EXPECT_DOUBLE_EQ(first[0].cpntA[2], 1 + 2.5);
    EXPECT_EQ(0, std::memcmp(first.data(), again.data(), 2 * sizeof(NSplbfPlyLPnt)));
    c.gone(&fd_);
    grp_.clear();
    all_.clear();
    AddSurface(0, k, tooldrop::PlaneMesh(0, 0, 4, 0, 10, 0, 10, 4), 0, true);
    std::vector<NSplbfPlyLPnt> p = {Point(5, 5, 0)};
    ASSERT_EQ(NSprjPlyLPnt(Target(), &cal_, 1, 1, p.data()), 0);
    EXPECT_DOUBLE_EQ(p[0].cpntA[2], 4 + 2.5);
  }
}

// The calculation lines a parked tile's triangles got in one drop stay
// with the tile through the next hand-outs and work-arena resets, each the
// lines of its own triangle: they equal the lines made afresh, in the
// arena, on a copy of the triangle.
TEST_F(PlyProjection, TileKeepsTheLinesOfItsTriangles) {
  AddSurface(0, 1, tooldrop::SphereMesh({10, 10, 0}, 5, 24, 8), 0, true);
  std::vector<NSplbfPlyLPnt> p;
  for (int i = 0; i < 30; ++i) p.push_back(Point(6 + 0.3 * i, 7 + 0.2 * i, 0));
  ASSERT_EQ(NSprjPlyLPnt(Target(), &cal_, 1, static_cast<int>(p.size()), p.data()), 0);
  ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  Plyhedron2* ph = nullptr;
  ASSERT_EQ(NSglbTcGet(Id(1), &ph), 0);
  ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  auto same = [](const NSglbfPhLin& a, const NSglbfPhLin& b) {
    bool eq = a.flg == b.flg && a.l12 == b.l12 && a.v122d[0] == b.v122d[0] && a.v122d[1] == b.v122d[1];
    for (int k = 0; k < 3; ++k) eq = eq && a.spnt[k] == b.spnt[k] && a.epnt[k] == b.epnt[k] && a.v12[k] == b.v12[k];
    return eq && (a.flg == 0 || (a.l122d == b.l122d && a.lsin == b.lsin && a.lcos == b.lcos));
  };
  int kept = 0;
  for (std::int32_t i = 0; i < ph->numpatch; ++i) {
    const HdPatch2& t = ph->patchA[i];
    if (t.linA == nullptr) continue;
    ++kept;
    HdPatch2 copy = t;
    copy.linA = nullptr;
    ASSERT_EQ(NSglbChgPhLin(&copy), 0);
    ASSERT_NE(copy.linA, t.linA);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(same(t.linA[k], copy.linA[k])) << "patch " << i << " line " << k;
  }
  EXPECT_GT(kept, 0);
  // Another drop over the kept lines lands where the first did.
  std::vector<NSplbfPlyLPnt> again;
  for (int i = 0; i < 30; ++i) again.push_back(Point(6 + 0.3 * i, 7 + 0.2 * i, 0));
  ASSERT_EQ(NSprjPlyLPnt(Target(), &cal_, 1, static_cast<int>(again.size()), again.data()), 0);
  EXPECT_EQ(0, std::memcmp(p.data(), again.data(), p.size() * sizeof(NSplbfPlyLPnt)));
}

TEST_F(PlyProjection, DrillFails) {
  AddSurface(0, 1, tooldrop::PlaneMesh(0, 0, 0, 0, 10, 0, 10, 2));
  NScmnfTarShp* tar = Target();
  ct_.tltyp = 6;
  std::vector<NSplbfPlyLPnt> p = {Point(5, 5, 0)};
  EXPECT_EQ(NSprjPlyLPnt(tar, &cal_, 1, 1, p.data()), -8);
}

// The bounding sphere of a flat tool holds its rim: on a 45-degree plane a
// point standing a hair below its touch is raised.
TEST_F(PlyProjection, FlatToolRimOnASteepPlane) {
  AddSurface(0, 1, tooldrop::PlaneMesh(1, 0, 0, 0, 40, 0, 40, 4));
  NScmnfTarShp* tar = Target();
  SetTool(&ct_, &ctShape_, {3, 10});
  // The rim touches at x + 10: height x + 10.
  std::vector<NSplbfPlyLPnt> p = {Point(20, 20, 30 - 0.0005)};
  ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 0, 1, p.data()), 0);
  EXPECT_NEAR(p[0].cpntA[2], 30, 1e-9);
  EXPECT_EQ(p[0].zchgflg, 1);
}

// Whether the tool rises above a level, asked of the drop that stops at
// the first touch above it: over a chunked terrain and a sphere parked as
// patches (a point's touches may come from any of the chunks and
// surfaces), every tool kind is told rightly against the brute force for
// levels clearly below and above its height; a point that rises holds a
// touch above its level and no higher than the brute force's highest; a
// point that does not rise ends as the plain drop from its height leaves
// it, byte for byte.
TEST_F(PlyProjection, RiseAboveLevelsAgreesWithTheBruteForce) {
  AddSurface(0, 1, tooldrop::TerrainMesh(0, 40, 0, 40, 80, 0.0, 0.6, 7));
  AddSurface(0, 2, tooldrop::SphereMesh({20, 20, 0}, 6, 24, 8), 0, true);
  NScmnfTarShp* tar = Target();
  struct ToolCase {
    const char* name;
    Tool t;
  };
  const ToolCase tools[] = {{"ball", {1, 2.5}}, {"flat", {3, 2.5}}, {"bull nose", {4, 3, 1}}};
  // Levels about the brute force's height, and whether the tool rises
  // above them (the drop's distance tolerance is 0.01).
  struct LevelCase {
    double off;
    bool above;
  };
  const LevelCase levels[] = {{-2.0, true}, {-0.05, true}, {0.05, false}, {1.0, false}};
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> u(2, 38);
  for (const ToolCase& tc : tools) {
    SCOPED_TRACE(tc.name);
    SetTool(&ct_, &ctShape_, tc.t);
    std::vector<NSplbfPlyLPnt> p, plain;
    std::vector<double> level, want;
    std::vector<bool> above;
    for (int i = 0; i < 48; ++i) {
      const double x = u(rng), y = u(rng);
      const tooldrop::Drop d = tooldrop::DropAll(tc.t, all_, x, y);
      ASSERT_TRUE(d.hit);
      const double h = d.tip + tooldrop::RefOffset(tc.t);
      for (const LevelCase& lc : levels) {
        p.push_back(Point(x, y, h - 3.0));
        level.push_back(h + lc.off);
        want.push_back(h);
        above.push_back(lc.above);
      }
    }
    plain = p;
    const int n = static_cast<int>(p.size());
    ASSERT_EQ(NSprjPlyLPntAbove(tar, &cal_, n, p.data(), level.data()), 0);
    ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 0, n, plain.data()), 0);
    for (int k = 0; k < n; ++k) {
      SCOPED_TRACE("point " + std::to_string(k));
      const NSplbfPlyLPnt& q = p[static_cast<std::size_t>(k)];
      const bool rose = q.zchgflg == 1 && q.cpntA[2] > level[static_cast<std::size_t>(k)];
      ASSERT_EQ(rose, above[static_cast<std::size_t>(k)])
          << "at (" << q.cpntA[0] << ", " << q.cpntA[1] << "): " << q.cpntA[2] << ", level "
          << level[static_cast<std::size_t>(k)] << ", brute force " << want[static_cast<std::size_t>(k)];
      if (rose) {
        EXPECT_LE(q.cpntA[2], want[static_cast<std::size_t>(k)] + cal_.dist);
      } else {
        EXPECT_EQ(std::memcmp(&q, &plain[static_cast<std::size_t>(k)], sizeof q), 0);
      }
    }
  }
}

}  // namespace

namespace {

// The corner of a pocket whose walls slope 2 in 1 from its rim at z = 0
// down to its floor at z = -10: z = min(0, max(-10, -2 x, -2 y)), meshed
// on a 0.5 grid whose cells split along x = y, so that every fold is a
// mesh edge; the rim, the two walls and the floor are surfaces of their
// own, as the faces of a region are.
std::vector<std::vector<Tri>> PocketCornerFaces() {
  auto h = [](double x, double y) { return std::min(0.0, std::max({-10.0, -2.0 * x, -2.0 * y})); };
  std::vector<std::vector<Tri>> faces(4);
  const double s = 0.5;
  for (int i = -10; i < 40; ++i) {
    for (int j = -10; j < 40; ++j) {
      const double x0 = i * s, x1 = x0 + s, y0 = j * s, y1 = y0 + s;
      const tooldrop::V3 a{x0, y0, h(x0, y0)}, b{x1, y0, h(x1, y0)}, c{x1, y1, h(x1, y1)},
          d{x0, y1, h(x0, y1)};
      for (const Tri& t : {Tri{a, b, c}, Tri{a, c, d}}) {
        const double cx = (t.a[0] + t.b[0] + t.c[0]) / 3, cy = (t.a[1] + t.b[1] + t.c[1]) / 3;
        const double cz = (t.a[2] + t.b[2] + t.c[2]) / 3;
        const int f = cz > -1e-9 ? 0 : cz < -10 + 1e-9 ? 3 : cx < cy ? 1 : 2;
        faces[static_cast<std::size_t>(f)].push_back(t);
      }
    }
  }
  return faces;
}

// The ball's centre height over (x, y) with x, y >= r: the ball reaches
// neither the rim nor its edges there, and stands on the highest of its
// heights over the walls' and the floor's planes (the part is their upper
// envelope in its reach).
double PocketCornerBall(double r, double x, double y) {
  const double wall = r * std::sqrt(5.0);
  return std::max({-10.0 + r, -2.0 * x + wall, -2.0 * y + wall});
}

}  // namespace

// A point dropped alone and the same point dropped among its neighbours
// stand at the same height, the ball's closed-form height on the pocket's
// corner: points along a ball level round the corner's fold and across
// the floor's folds, from no floor, from just below the touch and from
// above it, for the drop's distance tolerance and a tenth of it, over the
// faces' models parked whole and as patches.
TEST_F(PlyProjection, OnePointAloneAndInABatchAgree) {
  const double r = 3.0;
  SetTool(&ct_, &ctShape_, {1, r});
  const auto faces = PocketCornerFaces();
  int k = 0;
  for (bool patches : {false, true}) {
    for (double dist : {0.01, 0.001}) {
      SCOPED_TRACE(std::string(patches ? "patches" : "model") + ", dist " + std::to_string(dist));
      grp_.clear();
      all_.clear();
      for (const auto& f : faces) AddSurface(0, ++k, f, 0, patches);
      NScmnfTarShp* tar = Target();
      cal_.dist = dist;
      std::vector<NSplbfPlyLPnt> batch;
      std::vector<double> want;
      for (int i = 0; i <= 40; ++i) {
        const double u = 0.1 * i - 2.0;
        for (const auto& xy : {std::array<double, 2>{4.5 + 0.75 * u, 4.5 - 0.75 * u},
                               std::array<double, 2>{6.0 + 0.05 * i, 9.0 - 0.1 * i}}) {
          const double z = PocketCornerBall(r, xy[0], xy[1]);
          for (double floor : {-1e9, z - 0.003, z + 0.5}) {
            batch.push_back(Point(xy[0], xy[1], floor));
            want.push_back(std::max(z, floor));
          }
        }
      }
      std::vector<NSplbfPlyLPnt> alone = batch;
      ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 0, static_cast<int>(batch.size()), batch.data()), 0);
      for (std::size_t i = 0; i < alone.size(); ++i) {
        ASSERT_EQ(NSprjPlyLPnt(tar, &cal_, 0, 1, &alone[i]), 0);
        const double x = alone[i].cpntA[0], y = alone[i].cpntA[1];
        EXPECT_NEAR(batch[i].cpntA[2], want[i], 1e-9) << "in the batch at " << x << ", " << y;
        EXPECT_NEAR(alone[i].cpntA[2], want[i], 1e-9) << "alone at " << x << ", " << y;
      }
    }
  }
}
