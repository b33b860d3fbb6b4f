// Re-making of uncut regions: deleted ranges compacted away from the uncut
// region, the area lines after the base line and the boundary lines, and
// the clipped ends made the ranges' ends.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "tests/machining/support/range_check_fixture.h"

namespace {

const rngtest::Height kFlat = [](double, double) { return 0.0; };

class UcrRemakeTest : public cltest::ClTest {
 protected:
  void TearDown() override {
    TearDownLines();
    cltest::ClTest::TearDown();
  }
  void TearDownLines() {
    for (NSkvnfUnCutRng* s : {&base_, &ast_, &arAst_, &bndLin_[0], &bndLin_[1]}) {
      if (s->rngSP != nullptr) BmFreeArea(s->rngSP);
      *s = NSkvnfUnCutRng{};
    }
    g_.reset();
  }
  // Ranges [k, k + 0.5] for k = 0, 1, ... with the given types, clipped to
  // [k + 0.1, k + 0.4] and carrying stale marks.
  std::vector<NSkvnfScnRng> Typed(const std::vector<int>& types) {
    std::vector<NSkvnfScnRng> v;
    for (std::size_t k = 0; k < types.size(); ++k) {
      const double a = static_cast<double>(k);
      NSkvnfScnRng r = g_->R(0, 0, a, a + 0.5);
      const NSkvnfScnRng c = g_->R(0, 0, a + 0.1, a + 0.4);
      r.clpStS = c.clpStS;
      r.clpEdS = c.clpEdS;
      r.clpStS.clip = r.clpEdS.clip = 4;
      r.clpStS.trcIdx = 3, r.clpStS.trcFlg = 1, r.clpStS.lin = 8;
      r.type = types[k];
      r.div = r.clip = r.wrkFlg = 1;
      r.word = 7;
      v.push_back(r);
    }
    return v;
  }
  // Start coordinates (clipped) of a record's ranges.
  static std::vector<double> Starts(const NSkvnfUnCutRng& s) {
    std::vector<double> r;
    for (int i = 0; i < s.numRng; ++i) r.push_back(s.rngSP[i].clpStS.pntS[0]);
    return r;
  }
  void SetUpArea(int areTyp, int numLine) {
    slv_.areTyp = static_cast<std::uint8_t>(areTyp);
    NSkvnxBndHldFlg = 0;
    g_ = std::make_unique<rngtest::Grid>(1.0, 0.0, 0.0, 2, 6, kFlat);
    for (NSkvnfUnCutRng* s : {&base_, &ast_, &arAst_}) rngtest::SetRanges(s, Typed({0, 5, 0}));
    oad_.arType = areTyp;
    oad_.numLine = numLine;
    oad_.basLinSP = &base_;
    oad_.astLinSP = &ast_;
    oad_.arAstLinSA[0] = &arAst_;
    for (NSkvnfUnCutRng& s : bndLin_) rngtest::SetRanges(&s, Typed({5, 0}));
    bnd_.numLin = 2;
    bnd_.linSP = bndLin_;
  }
  std::unique_ptr<rngtest::Grid> g_;
  NSkvnfUnCutRng base_{}, ast_{}, arAst_{}, bndLin_[2]{};
  NSkvnfOffAreaDat oad_{};
  NSkvnfBndLine bnd_{};
};

TEST_F(UcrRemakeTest, DeletedRangesLeaveAndTheRestAreRenumbered) {
  SetUpArea(3, 1);
  g_->Set(0, 0, Typed({0, 5, 5, 0}));
  g_->Set(0, 1, Typed({5, 5}));
  g_->Set(1, 2, Typed({5}));
  ASSERT_EQ(NSkvnReMakUcr(0, &g_->ucr, nullptr, nullptr), 0);
  const NSkvnfUnCutRng& s = g_->scn[0][0];
  EXPECT_EQ(Starts(s), (std::vector<double>{0.1, 3.1}));
  for (int i = 0; i < s.numRng; ++i) {
    EXPECT_EQ(s.rngSP[i].clpStS.no, i);
    EXPECT_EQ(s.rngSP[i].clpEdS.no, i);
    EXPECT_EQ(s.rngSP[i].div, 1);  // flag 0: not rebased
  }
  for (const NSkvnfUnCutRng* e : {&g_->scn[0][1], &g_->scn[1][2]}) {
    EXPECT_EQ(e->numRng, 0);
    EXPECT_EQ(e->rngSP, nullptr);
  }
}

TEST_F(UcrRemakeTest, AreaTypeAndBondHoldChooseTheLines) {
  struct Case {
    const char* name;
    int areTyp, numLine, bondHold;
    int ast, arAst, bnd;  // ranges left on the assist line, area assist line 1, boundary line 0
  } cases[] = {
      {"RECT with two lines: assist line only", 1, 2, 0, 2, 3, 2},
      {"RING with three lines", 2, 3, 0, 2, 2, 2},
      {"CLOSE with BOND_HOLD: region and boundary lines", 3, 3, 1, 3, 3, 1},
      {"GUIDE: area lines left alone", 4, 3, 0, 3, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDownLines();
    SetUpArea(c.areTyp, c.numLine);
    NSkvnxBndHldFlg = c.bondHold;
    ASSERT_EQ(NSkvnReMakUcr(1, &g_->ucr, &oad_, &bnd_), 0);
    EXPECT_EQ(base_.numRng, 3);  // the base line is never worked on
    EXPECT_EQ(ast_.numRng, c.ast);
    EXPECT_EQ(arAst_.numRng, c.arAst);
    EXPECT_EQ(bndLin_[0].numRng, c.bnd);
    // Rebasing reaches the area lines unless the area is CLOSE.
    EXPECT_EQ(ast_.rngSP[0].div, c.areTyp == 3 ? 1 : 0);
  }
}

TEST_F(UcrRemakeTest, RebasingMakesTheClippedEndsTheRangeEnds) {
  SetUpArea(3, 1);
  g_->Set(0, 0, Typed({0, 0}));
  ASSERT_EQ(NSkvnReMakUcr(1, &g_->ucr, nullptr, nullptr), 0);
  const NSkvnfUnCutRng& s = g_->scn[0][0];
  ASSERT_EQ(s.numRng, 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const NSkvnfScnRng& r = s.rngSP[i];
    EXPECT_DOUBLE_EQ(r.rngStS.pntS[0], i + 0.1);
    EXPECT_DOUBLE_EQ(r.rngEdS.pntS[0], i + 0.4);
    EXPECT_EQ(r.rngStS.type, 1);
    EXPECT_EQ(r.rngEdS.type, 2);
    for (const NSkvnfCLPtInf* e : {&r.rngStS, &r.rngEdS, &r.clpStS, &r.clpEdS}) {
      EXPECT_EQ(e->clip, 1);
      EXPECT_EQ(e->trcIdx, 0);
      EXPECT_EQ(e->trcFlg, 0);
      EXPECT_EQ(e->lin, -1);
    }
    EXPECT_EQ(r.div, 0);
    EXPECT_EQ(r.clip, 0);
    EXPECT_EQ(r.wrkFlg, 0);
    EXPECT_EQ(r.word, 7);  // the second further word stays
  }
}

TEST_F(UcrRemakeTest, MissingInputsAreRefused) {
  SetUpArea(1, 2);
  EXPECT_EQ(NSkvnReMakUcr(1, nullptr, &oad_, &bnd_), -1);
  EXPECT_EQ(NSkvnReMakUcr(1, &g_->ucr, nullptr, &bnd_), -1);  // RECT needs the area data
  NSkvnxBndHldFlg = 1;
  EXPECT_EQ(NSkvnReMakUcr(1, &g_->ucr, &oad_, nullptr), -1);
  EXPECT_EQ(NSkvnChgUcrBD(&g_->ucr, &oad_, nullptr), -1);
  EXPECT_EQ(ast_.numRng, 3);  // nothing done
}

}  // namespace
