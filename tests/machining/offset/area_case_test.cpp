// The per-area rewrite of the run settings (mch::SetAreaCase), the one
// rule the 3D offset, MAKE KVN-CL and CRE PATH follow for each divided
// area, and the case values a stage puts back when it ends.
#include "machining/offset/mch_helpers.h"
#include "tests/machining/support/mch_fixture.h"

namespace {

using mchtest::MchTest;

struct AreaCaseRow {
  const char* name;
  int caseTyp;    // 2 RING, 3 CLOSE, 1 RECT, 4 GUIDE
  int areaTyp;
  bool turn;
  int cutWay;     // 1 1WAY, 3 EX1WAY
  int sw0;        // the first switch of the case record
  int picKnd;     // 2 SMOOTH
  bool ok;
  int ofsSide;    // afterwards, in the case record and NSkvnxOfstSideFlg
  int cutWayOut;
  int picKndOut;
};

class AreaCase : public MchTest, public ::testing::WithParamInterface<AreaCaseRow> {};

TEST_P(AreaCase, SettingsOfTheArea) {
  const AreaCaseRow& r = GetParam();
  NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  ASSERT_NE(s, nullptr);
  s->areTyp = static_cast<std::uint8_t>(r.caseTyp);
  s->cutWay = static_cast<std::uint8_t>(r.cutWay);
  s->swA[0] = static_cast<std::uint8_t>(r.sw0);
  s->picKnd = static_cast<std::uint8_t>(r.picKnd);
  s->ofsSide = 1;
  NSkvnxOfstSideFlg = 1;
  NSkvnxGudLoopNumA[0] = NSkvnxGudLoopNumA[1] = 0;
  NSkvnfDivArea a{};
  a.areaTyp = static_cast<std::uint8_t>(r.areaTyp);
  a.gudLoopNumA[0] = 3;
  a.gudLoopNumA[1] = 5;
  ::testing::internal::CaptureStdout();
  const bool ok = mch::SetAreaCase(s, r.caseTyp, a, r.turn);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(ok, r.ok);
  EXPECT_EQ(s->areTyp, r.areaTyp);
  EXPECT_EQ(NSkvnxGudLoopNumA[0], 3);
  EXPECT_EQ(NSkvnxGudLoopNumA[1], 5);
  EXPECT_EQ(s->ofsSide, r.ofsSide);
  EXPECT_EQ(NSkvnxOfstSideFlg, r.ofsSide);
  EXPECT_EQ(s->cutWay, r.cutWayOut);
  EXPECT_EQ(s->picKnd, r.picKndOut);
  EXPECT_EQ(out.find("PICKFEED SMOOTH/SPIRAL") != std::string::npos, r.picKnd != r.picKndOut);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AreaCase,
    ::testing::Values(
        AreaCaseRow{"CloseCaseRingArea", 3, 2, true, 1, 1, 2, true, 2, 1, 2},
        AreaCaseRow{"CloseCaseRingAreaSwitchOff", 3, 2, true, 1, 0, 2, true, 1, 1, 0},
        AreaCaseRow{"RingCaseCloseArea", 2, 3, true, 3, 1, 0, true, 1, 1, 0},
        AreaCaseRow{"RingCaseCloseAreaOneWay", 2, 3, true, 2, 1, 0, true, 1, 2, 0},
        AreaCaseRow{"SameType", 3, 3, true, 3, 1, 2, true, 1, 3, 2},
        AreaCaseRow{"OtherTypeNotTurned", 1, 3, true, 1, 1, 0, false, 1, 1, 0},
        AreaCaseRow{"GuideCaseRingArea", 4, 2, true, 1, 1, 0, false, 1, 1, 0},
        AreaCaseRow{"NoTurnCloseCaseRingArea", 3, 2, false, 1, 1, 2, true, 1, 1, 2},
        AreaCaseRow{"NoTurnRingCaseCloseArea", 2, 3, false, 3, 1, 0, true, 1, 3, 0}),
    [](const ::testing::TestParamInfo<AreaCaseRow>& i) { return std::string(i.param.name); });

TEST_F(MchTest, CaseValuesPutBackTheCaseOwn) {
  NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  ASSERT_NE(s, nullptr);
  s->areTyp = 2;
  s->cutWay = 3;
  s->ofsSide = 2;
  NSkvnxOfstSideFlg = 2;
  NSkvnxGudLoopNumA[0] = 1;
  NSkvnxGudLoopNumA[1] = 4;
  {
    const mch::CaseValues saved(s);
    NSkvnfDivArea a{};
    a.areaTyp = 3;
    a.gudLoopNumA[0] = 7;
    ASSERT_TRUE(mch::SetAreaCase(s, saved.areTyp, a, true));
    EXPECT_EQ(s->areTyp, 3);
    EXPECT_EQ(NSkvnxOfstSideFlg, 1);
  }
  EXPECT_EQ(s->areTyp, 2);
  EXPECT_EQ(s->cutWay, 3);
  EXPECT_EQ(s->ofsSide, 2);
  EXPECT_EQ(NSkvnxOfstSideFlg, 2);
  EXPECT_EQ(NSkvnxGudLoopNumA[0], 1);
  EXPECT_EQ(NSkvnxGudLoopNumA[1], 4);
}

}  // namespace
