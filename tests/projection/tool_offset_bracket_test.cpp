// The offset bracket of the move checks: the deep copy of a cut-tool set,
// the z shift of a tool path in memory and through the polyline store, and
// setting then release restoring the run's set and every height, also when
// a step in between fails.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <vector>

#include "base/bf.h"
#include "base/bm.h"
#include "driver/nskvn.h"
#include "entity/nsatr.h"
#include "projection/holder_internal.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "projection/tool_internal.h"
#include "store/nsplb.h"
#include "store/plb_internal.h"
#include "tests/support/bf_cleanup.h"
#include "tests/support/bm_held.h"

namespace {

constexpr int kPts = 4;

class BracketTest : public ::testing::Test {
 protected:
  static constexpr const char* kVars[] = {"NSPLBTMPFILE", "NSPLBFIGFILE", "CAMWORK", "NSPLBPAGESIZ",
                                          "NSPLBFILESIZ"};
  void SetUp() override {
    for (const char* v : kVars) unsetenv(v);
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    ASSERT_EQ(Bfini(), 0);
    std::memset(&cal_, 0, sizeof cal_);
    std::memset(&ts_, 0, sizeof ts_);
    std::memset(&tool_, 0, sizeof tool_);
    ts_.toolSP = &tool_;
    cal_.toolSetSP = &ts_;
    cal_.dist = 0.01;
    tool_.diamet = 10;
    ResetPath();
  }
  void ResetPath() {
    for (int e = 0; e < 2; ++e) {
      for (int i = 0; i < kPts; ++i) {
        NSplbfPlyLPnt& p = pts_[e][i];
        std::memset(&p, 0, sizeof p);
        p.figId = e * 10 + i;
        for (int k = 0; k < 3; ++k) {
          p.cpntA[k] = 1.5 * i + 0.3 * k + e;
          p.tpntA[k] = -p.cpntA[k];
        }
      }
      std::memset(&elt_[e], 0, sizeof elt_[e]);
      elt_[e].numPnt = kPts;
      elt_[e].pntsSP = pts_[e];
      elt_[e].boxAA[2][0] = 0.7 + e;
      elt_[e].boxAA[2][1] = 5.2 + e;
      elt_[e].stPntA[2] = 0.9 + e;
      elt_[e].edPntA[2] = 4.3 + e;
      elt_[e].stPntA[0] = 3.3;
    }
    elt_[0].nextSP = &elt_[1];
    std::memset(&pth_, 0, sizeof pth_);
    pth_.numEltPPts = 2;
    pth_.eltPPtsSP = &elt_[0];
    pth_.boxAA[2][0] = 0.7;
    pth_.boxAA[2][1] = 6.2;
    pth_.stPntA[2] = 0.9;
    pth_.edPntA[2] = 5.3;
  }
  void TearDown() override {
    FreeSet(cal_.ctTlSetSP);
    FreeSet(cal_.itfTlSetSP);
    if (NSplbxIofPolLineS.initflg == 1) {
      EXPECT_EQ(NSplbIofTrm(), 0);
    }
    korvan_test::CloseBfHandles();
    Bftrm();
    held_.Check();
    BmTerm();
    for (const char* v : kVars) unsetenv(v);
  }
  static void FreeSet(NSprjfCtTlSet* s) { NSprjFreeTlSet(s); }
  // Every z the shift touches, in one list, and the x/y and touch points
  // it must not touch.
  static std::vector<double> Heights(const NSplbfPthPts& p) {
    std::vector<double> v = {p.boxAA[2][0], p.boxAA[2][1], p.stPntA[2], p.edPntA[2]};
    for (const NSplbfEltPPts* e = p.eltPPtsSP; e != nullptr; e = e->nextSP) {
      v.insert(v.end(), {e->boxAA[2][0], e->boxAA[2][1], e->stPntA[2], e->edPntA[2]});
      for (int i = 0; i < e->numPnt && e->pntsSP != nullptr; ++i) v.push_back(e->pntsSP[i].cpntA[2]);
    }
    return v;
  }
  static std::vector<double> Fixed(const NSplbfPthPts& p) {
    std::vector<double> v = {p.stPntA[0], p.boxAA[0][0]};
    for (const NSplbfEltPPts* e = p.eltPPtsSP; e != nullptr; e = e->nextSP) {
      v.push_back(e->stPntA[0]);
      for (int i = 0; i < e->numPnt && e->pntsSP != nullptr; ++i) {
        const NSplbfPlyLPnt& q = e->pntsSP[i];
        v.insert(v.end(), {q.cpntA[0], q.cpntA[1], q.tpntA[0], q.tpntA[1], q.tpntA[2]});
      }
    }
    return v;
  }
  static void ExpectShifted(const std::vector<double>& before, const std::vector<double>& after,
                            double by) {
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_DOUBLE_EQ(after[i], before[i] + by) << "height " << i;
    }
  }
  korvan_test::BmHeldCheck held_;
  NSkvnfCalCnd cal_;
  NSprmfTool ts_;
  NSatrTool tool_;
  NSplbfPlyLPnt pts_[2][kPts];
  NSplbfEltPPts elt_[2];
  NSplbfPthPts pth_;
};

TEST_F(BracketTest, CopyIsDeepAndIndependent) {
  tool_.tltyp = NSPRJ_FLAT;
  NSatrHld hld[2] = {};
  hld[0].hdgeom = NSPRJ_CUBE;
  hld[1].hdgeom = NSPRJ_CYLINDER;
  for (NSatrHld& h : hld) {
    h.zvec[2] = h.xvec[0] = h.yvec[1] = 1;
    h.xlng = h.ylng = h.zlng = 8;
  }
  ts_.hldLstA[1] = {2, hld};
  ASSERT_EQ(NSprjSetCalTl(&cal_), 0);
  NSprjfCtTlSet* org = cal_.ctTlSetSP;
  NSprjfCtTlSet* cp = nullptr;
  ASSERT_EQ(NSprjACCpyCalTl(org, &cp), 0);
  ASSERT_NE(cp, nullptr);
  EXPECT_NE(cp->calToolSP, org->calToolSP);
  EXPECT_EQ(std::memcmp(cp->calToolSP, org->calToolSP, sizeof(NSprjfCalTool)), 0);
  ASSERT_EQ(cp->numHld, 2);
  EXPECT_NE(cp->hldSP, org->hldSP);
  EXPECT_EQ(cp->tlupSP, nullptr);
  EXPECT_NE(cp->hldSP[0].geoSP, org->hldSP[0].geoSP);
  EXPECT_NE(cp->hldSP[1].geoSP, org->hldSP[1].geoSP);
  EXPECT_EQ(std::memcmp(cp->hldSP[0].geoSP, org->hldSP[0].geoSP, sizeof(NSprjfHldCub)), 0);
  EXPECT_EQ(std::memcmp(cp->hldSP[1].geoSP, org->hldSP[1].geoSP, sizeof(NSprjfHldRnd)), 0);
  static_cast<NSprjfHldCub*>(cp->hldSP[0].geoSP)->lx = 99;
  cp->calToolSP->r1 = 99;
  cp->hldSP[1].vecA[2] = 99;
  EXPECT_DOUBLE_EQ(static_cast<NSprjfHldCub*>(org->hldSP[0].geoSP)->lx, 8);
  EXPECT_DOUBLE_EQ(org->calToolSP->r1, 5);
  EXPECT_DOUBLE_EQ(org->hldSP[1].vecA[2], 8);
  FreeSet(cp);
  EXPECT_EQ(NSprjACCpyCalTl(nullptr, &cp), -1);
}

// A ball keeps the path where it is; a flat tool shrunk by 0.01 has the
// path raised by 0.01 between setting and release; the release puts all
// back and cannot be repeated.
TEST_F(BracketTest, SettingAndReleaseInMemory) {
  struct Case {
    std::uint8_t tltyp;
    double shift;
  } cases[] = {{NSPRJ_BALL, 0.0}, {NSPRJ_FLAT, 0.01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.tltyp));
    FreeSet(cal_.ctTlSetSP);
    FreeSet(cal_.itfTlSetSP);
    cal_.ctTlSetSP = cal_.itfTlSetSP = nullptr;
    tool_.tltyp = c.tltyp;
    ASSERT_EQ(NSprjSetCalTl(&cal_), 0);
    NSprjfCtTlSet* run = cal_.ctTlSetSP;
    const std::vector<double> h0 = Heights(pth_), f0 = Fixed(pth_);
    const int iof[3] = {0, 1, 1};
    const double ofs[3] = {-0.01, 0, 0};
    NSprjfApPmt pmt{};
    ASSERT_EQ(NSprjACSetApPmt(iof, 1, ofs, 1, &pmt, &cal_, &pth_), 0);
    EXPECT_EQ(pmt.orgtlsSP, run);
    EXPECT_EQ(pmt.tmptlsSP, cal_.ctTlSetSP);
    EXPECT_NE(cal_.ctTlSetSP, run);
    EXPECT_DOUBLE_EQ(cal_.ctTlSetSP->calToolSP->r1, 4.99);
    EXPECT_DOUBLE_EQ(run->calToolSP->r1, 5);
    EXPECT_EQ(pmt.pathofsflg, c.shift != 0.0 ? 1 : 0);
    ExpectShifted(h0, Heights(pth_), c.shift);
    EXPECT_EQ(Fixed(pth_), f0);
    ASSERT_EQ(NSprjACSetApPmt(iof, 0, ofs, 1, &pmt, &cal_, &pth_), 0);
    EXPECT_EQ(cal_.ctTlSetSP, run);
    EXPECT_EQ(pmt.orgtlsSP, nullptr);
    ExpectShifted(h0, Heights(pth_), 0.0);
    EXPECT_EQ(Fixed(pth_), f0);
    EXPECT_EQ(NSprjACSetApPmt(iof, 0, ofs, 1, &pmt, &cal_, &pth_), -1);
  }
}

TEST_F(BracketTest, BadArguments) {
  tool_.tltyp = NSPRJ_FLAT;
  ASSERT_EQ(NSprjSetCalTl(&cal_), 0);
  const int iof[3] = {0, 1, 1};
  const double ofs[3] = {-0.01, 0, 0};
  NSprjfApPmt pmt{};
  EXPECT_EQ(NSprjACSetApPmt(iof, 2, ofs, 1, &pmt, &cal_, &pth_), -1);
  EXPECT_EQ(NSprjACSetApPmt(iof, 1, nullptr, 1, &pmt, &cal_, &pth_), -1);
  EXPECT_EQ(NSprjACSetApPmt(iof, 1, ofs, 1, nullptr, &cal_, &pth_), -1);
  EXPECT_EQ(NSprjACSetApPmt(iof, 1, ofs, 1, &pmt, &cal_, nullptr), -1);
  EXPECT_EQ(NSprjACSetApPmt(iof, 0, ofs, 1, &pmt, &cal_, &pth_), -1);  // nothing saved
  const std::vector<double> h0 = Heights(pth_);
  EXPECT_EQ(NSprjACPthOfs(iof, 0.0, &pth_), 0);
  EXPECT_EQ(Heights(pth_), h0);
  EXPECT_EQ(NSprjACPthOfs(iof, 1.0, nullptr), -1);
}

// A failed setting leaves the run's set and the path as they were and
// holds no copy: the offset refuses the tool, or an element path is
// missing from the chain.
TEST_F(BracketTest, FailedSettingPutsAllBack) {
  tool_.tltyp = NSPRJ_FLAT;
  ASSERT_EQ(NSprjSetCalTl(&cal_), 0);
  NSprjfCtTlSet* run = cal_.ctTlSetSP;
  const std::vector<double> h0 = Heights(pth_);
  const int iof[3] = {0, 1, 1};
  NSprjfApPmt pmt{};
  const double eat[3] = {-5, 0, 0};
  EXPECT_EQ(NSprjACSetApPmt(iof, 1, eat, 1, &pmt, &cal_, &pth_), -11);
  EXPECT_EQ(cal_.ctTlSetSP, run);
  EXPECT_EQ(pmt.orgtlsSP, nullptr);
  pth_.numEltPPts = 3;  // the chain has two
  const double ofs[3] = {-0.01, 0, 0};
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSprjACSetApPmt(iof, 1, ofs, 1, &pmt, &cal_, &pth_), -12);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error epathSP is NULL  no.2\n");
  EXPECT_EQ(cal_.ctTlSetSP, run);
  EXPECT_EQ(pmt.orgtlsSP, nullptr);
  EXPECT_EQ(pmt.tmptlsSP, nullptr);
  ExpectShifted(h0, Heights(pth_), 0.0);
}

// Element paths whose points are in the store: fetched, shifted and filed
// again with store flag 1; with flag 0 the shifted points stay with them.
TEST_F(BracketTest, ShiftThroughTheStore) {
  ASSERT_EQ(NSplbIofInt(), 0);
  int groups[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(NSplbIofPlIoI(10, groups), 0);
  for (int flag : {1, 0}) {
    SCOPED_TRACE(flag);
    ResetPath();
    // Element 1 keeps its points only in the store.
    auto* a = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, sizeof pts_[1]));
    std::memcpy(a, pts_[1], sizeof pts_[1]);
    elt_[1].pntsSP = a;
    ASSERT_EQ(NSplbIofPlPtA(1, 1, 7, &elt_[1]), 0);
    ASSERT_EQ(elt_[1].pntsSP, nullptr);
    const int iof[3] = {flag, 1, 1};
    ASSERT_EQ(NSprjACPthOfs(iof, 0.25, &pth_), 0);
    EXPECT_DOUBLE_EQ(elt_[1].boxAA[2][1], 6.2 + 0.25);
    EXPECT_DOUBLE_EQ(pth_.edPntA[2], 5.3 + 0.25);
    if (flag == 1) {
      ASSERT_EQ(elt_[1].pntsSP, nullptr);
      ASSERT_EQ(NSplbIofPlGtA(&elt_[1]), 0);
    }
    ASSERT_NE(elt_[1].pntsSP, nullptr);
    EXPECT_DOUBLE_EQ(elt_[1].pntsSP[1].cpntA[2], 1.5 + 0.6 + 1 + 0.25);
    EXPECT_DOUBLE_EQ(elt_[1].pntsSP[1].cpntA[0], 1.5 + 1);
    EXPECT_DOUBLE_EQ(elt_[1].pntsSP[1].tpntA[2], -(1.5 + 0.6 + 1));
    EXPECT_DOUBLE_EQ(elt_[0].pntsSP[1].cpntA[2], 1.5 + 0.6 + 0.25);  // in memory
    BmFreeArea(elt_[1].pntsSP);
    elt_[1].pntsSP = nullptr;
  }
}

}  // namespace
