// The patch form in the setting of a run: pin flags of outline points from
// the pin boundaries of the region model, the dump into the snap output,
// and the arena running out of memory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/bdg_ids.h"
#include "base/bm.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "model/nsglb.h"
#include "tests/model/patch_test_mesh.h"
#include "tests/support/bm_held.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/snap_capture.h"
#include "tests/support/test_dirs.h"

namespace {

using phtest::Loop;
using phtest::PatchTest;

class PatchPins : public PatchTest {
 protected:
  void SetUp() override {
    PatchTest::SetUp();
    korvan_test::WriteFile("region.fig", korvan_test::BuildFigure(excase::ExampleRegion()));
    ASSERT_EQ(NSapiInit(), 0);
    ASSERT_EQ(NSapiGetOpn(nullptr, "region.fig", nullptr, &no_), 0);
    inf_.mdlNo = no_;
    cal_.rgnInfSP = &inf_;
    saved_ = NSkvnxPrmSet.calCndSP;
    NSkvnxPrmSet.calCndSP = &cal_;
  }
  void TearDown() override {
    NSkvnxPrmSet.calCndSP = saved_;
    EXPECT_EQ(NSapiGetCls(no_), 0);
    EXPECT_EQ(NSapiTerm(), 0);
    PatchTest::TearDown();
  }
  std::int32_t no_ = 0;
  NScmnfRgnInf inf_{};
  NSkvnfCalCnd cal_{};
  NSkvnfCalCnd* saved_ = nullptr;
};

TEST_F(PatchPins, OutlinePointsCarryThePinFlagsOfTheirBoundaries) {
  const NSapiIdTbl& tb = NSapixStore.tbl[no_];
  ASSERT_GE(tb.numbnd, 4);
  // Boundaries 1 and 3 of the model are pins; the loop's four sides run
  // on boundaries 1 to 4.
  std::vector<std::uint8_t> pins(static_cast<std::size_t>(tb.numbnd), 0);
  pins[0] = 1;
  pins[2] = 1;
  inf_.pinFlg = pins.data();
  Loop l{{{0.35, 0.3}, {2.65, 0.4}, {2.6, 2.7}, {0.4, 2.55}},
         static_cast<std::int32_t>((static_cast<std::uint32_t>(no_) << 24) |
                                   static_cast<std::uint32_t>(tb.numelt + tb.numlop + 1))};
  phtest::Grid g;
  g.nu = 3;
  g.nv = 3;
  phtest::Traced t = phtest::Trace(g, {l});
  int idx = 0;
  ASSERT_EQ(Convert(t.mdl.get(), 1e-3, &idx), 0);
  const std::int32_t nb = static_cast<std::int32_t>(t.bpt.size());
  auto pin = [&](std::int32_t k) { return pins[static_cast<std::size_t>((t.bpt[static_cast<std::size_t>(k)].bndid & 0xFFFFFF) - tb.numelt - tb.numlop - 1)]; };
  int checked = 0, changes = 0;
  for (std::int32_t i = 0; i < ph_.numpatch; ++i) {
    const HdPatch2& p = pch_[static_cast<std::size_t>(i)];
    if (p.numout == 0) {
      EXPECT_EQ(p.pflgA, nullptr);
      continue;
    }
    ASSERT_NE(p.pflgA, nullptr);
    for (std::int32_t k = 0; k < p.numout; ++k) {
      double q[3];
      for (int c = 0; c < 3; ++c) {
        q[c] = p.pnt1[c] + p.outA[k].s * (p.pnt2[c] - p.pnt1[c]) + p.outA[k].t * (p.pnt3[c] - p.pnt1[c]);
      }
      std::int32_t at = -1;
      for (std::int32_t b = 0; b < nb - 1 && at < 0; ++b) {
        const double* x = t.bpt[static_cast<std::size_t>(b)].xyz;
        if (std::fabs(x[0] - q[0]) + std::fabs(x[1] - q[1]) < 1e-9) at = b;
      }
      std::uint8_t want = 0;  // a corner of the triangle
      if (at >= 0) {
        want = pin(at);
        const std::int32_t kb = at > 0 ? at - 1 : nb - 2;
        if (t.bpt[static_cast<std::size_t>(kb)].bndid != t.bpt[static_cast<std::size_t>(at)].bndid) {
          want = pin(kb) == pin(at) ? 3 : 2;
          ++changes;
        }
      }
      EXPECT_EQ(p.pflgA[k], want) << "patch " << i << " point " << k;
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
  EXPECT_GE(changes, 3);
}

TEST_F(PatchPins, NoTableNoFlags) {
  phtest::Grid g;
  g.nu = 3;
  g.nv = 3;
  phtest::Traced t = phtest::Trace(g, {Loop{{{0.35, 0.3}, {2.65, 0.4}, {2.6, 2.7}, {0.4, 2.55}}, 1}});
  int idx = 0;
  ASSERT_EQ(Convert(t.mdl.get(), 1e-3, &idx), 0);
  for (std::int32_t i = 0; i < ph_.numpatch; ++i) EXPECT_EQ(pch_[static_cast<std::size_t>(i)].pflgA, nullptr);
}

using PatchDump = korvan_test::SnapCapture<PatchTest>;

TEST_F(PatchDump, TracedConversionDumpsThePatchForm) {
  phtest::Grid g;
  g.nu = 1;
  g.nv = 1;
  phtest::Traced t =
      phtest::Trace(g, {Loop{{{-1, -1}, {-0.3, -1}, {3, 2.3}, {3, 3}, {-1, 3}}, 1}});
  ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  Start(std::to_string(BDG_ID_NSglbPhChgRef));
  int idx = 0;
  ASSERT_EQ(NSglbPhChgRef(t.mdl.get(), 1e-3, &idx, &ph_), 0);
  ASSERT_EQ(NSglbPhChgRef(t.mdl.get(), 1e-3, &idx, &ph_), 1);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, "vtx1")) << out;
  EXPECT_TRUE(Has(out, "s:0.700000 t:0.000000 flg1:1")) << out;
  EXPECT_TRUE(Has(out, "=-=-=-=  位相無し多面体データ  =-=-=-=\n多面体パッチ数 : 2\n")) << out;
  EXPECT_TRUE(Has(out, "=-=-=-= 2番目の多面体パッチデータ  =-=-=-=\n頂点番号 座標値[X,Y,Z]\n"
                       "(     1) [  0.0000,  0.0000,  0.0000]\n"))
      << out;
  EXPECT_TRUE(Has(out, "外周線分数：4\n(1)番目の外周線分データ\n始終点パラメタ[sprm,eprm]\n"
                       "[  0.7000   0.0000] [  0.7000,  0.0000,  0.0000]\n"))
      << out;
  EXPECT_TRUE(Has(out, "データセットフラグ: 1\n法線ベクトル      : [0.0000,0.0000,1.0000]\n")) << out;
  EXPECT_TRUE(Has(out, "=-=-=-=  計算用線分データ  =-=-=-=\n NULL \n")) << out;
  EXPECT_TRUE(Has(out, "多面体パッチ数 : 0\n")) << out;
}

// The arena with the memory manager's largest area just above one block:
// a request beyond 2,000,000 bytes cannot get a block.
class PatchLowMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"BMLOG", "BMBIGBIT", "BMSMLBIT", "BMALCCNT"}) unsetenv(v);
    setenv("BMMAXBIT", "21", 1);
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    NSglbInt();
    pch_.assign(NSGLB_PCHMAX, HdPatch2{});
    ph_.patchA = pch_.data();
    ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  }
  void TearDown() override {
    NSglbTrm();
    held_.Check();
    BmTerm();
    unsetenv("BMMAXBIT");
  }
  korvan_test::BmHeldCheck held_;
  std::vector<HdPatch2> pch_;
  Plyhedron2 ph_{};
};

TEST_F(PatchLowMemory, ACrossedFaceWithoutWorkMemoryEndsTheCallBeforeIt) {
  // Face 1 plain; face 2 holds an island of 70,000 points, more than one
  // arena request may take.
  phtest::Grid g;
  g.nu = 1;
  g.nv = 1;
  Loop island;
  const int n = 70000;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.141592653589793 * i / n;
    island.pts.push_back({0.7 + 0.1 * std::cos(a), 0.3 + 0.1 * std::sin(a)});
  }
  phtest::Traced t = phtest::Trace(g, {island});
  ASSERT_EQ(t.fac[1].valid, 3);
  t.fac[0].valid = 1;
  auto m = phtest::MakeModel(t.fac, t.vtx, t.bpt, t.trc);
  int idx = 0;
  EXPECT_EQ(NSglbPhChgRef(m.get(), 1e-3, &idx, &ph_), -1);
  EXPECT_EQ(idx, 1);
  ASSERT_EQ(ph_.numpatch, 1);
  EXPECT_EQ(pch_[0].facno, 1);
}

TEST_F(PatchLowMemory, LinesWithoutArenaMemoryReportIt) {
  std::vector<bplySP> out(20000, bplySP{0.25, 0.25});
  HdPatch2 p{};
  p.numout = 20000;
  p.outA = out.data();
  EXPECT_EQ(NSglbChgPhLin(&p), -1);
  EXPECT_EQ(p.linA, nullptr);
  p.numout = 3;
  EXPECT_EQ(NSglbChgPhLin(&p), 0);
  EXPECT_NE(p.linA, nullptr);
}

}  // namespace
