// Entity dumps into the snap output: the line layout of a record, lists of
// six, nested records, the status line, and silence when the caller is not
// traced or the snap mode is not TRACE. Store operations snap their failing
// step and dump what they hand out.
#include <cstring>
#include <functional>

#include "entity/fig_dump_internal.h"
#include "tests/base/bdg_fixture.h"
#include "tests/entity/api_fixture.h"
#include "tests/entity/atr_samples.h"

namespace apitest {
namespace {

class ApiDump : public StoreTest {
 protected:
  int Start(const std::string& ctl) {
    korvan_test::WriteFile("snapctrl", ctl);
    return BdgFrmIni("snapctrl", "snapout", nullptr, 6);
  }
  std::string Finish() {
    BdgFrmTrm();
    return bdg_test::Mask(korvan_test::ReadFile("snapout"));
  }
};

// A traced caller of the dumps (trace id 999001).
void Caller(const std::function<void()>& f) {
  BDG_TRACE(999001, "dmpcaller");
  f();
}

const char kEnter[] = "ENTER 1 dmpcaller(999001) hh:mm:ss\n";
const char kExit[] = "EXIT  1 dmpcaller(999001) hh:mm:ss\n";

TEST_F(ApiDump, LineSegmentLayout) {
  ASSERT_EQ(Start("SNAP ON\n999001\n"), 0);
  NSatrLin l{};
  l.type = 220;
  const double box[6] = {0, 3, -1, 4, 0.5, 0.5};
  std::memcpy(l.MINMAX, box, sizeof box);
  const double sp[3] = {0, -1, 0.5}, ep[3] = {3, 4, 0.5};
  std::memcpy(l.spnt, sp, 24);
  std::memcpy(l.epnt, ep, 24);
  NSentRec rec{};
  rec.type = 220;
  rec.atrP = &l;
  int rc = 9;
  Caller([&] { rc = NSfigDmpEnt("TITLE", &rec); });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Finish(), std::string(kEnter) +
                          "/*  ヘッダ  */\n"
                          "TITLE\n"
                          "/*  要素の型  */\n"
                          "    type = 220\n"
                          "/*  MIN/MAXボックス  */\n"
                          "    MINMAX[x] =   0.000000    3.000000\n"
                          "    MINMAX[y] =  -1.000000    4.000000\n"
                          "    MINMAX[z] =   0.500000    0.500000\n"
                          "/*  始点,終点座標値  */\n"
                          "    始点 :  (  0.000000,  -1.000000,   0.500000)\n"
                          "    終点 :  (  3.000000,   4.000000,   0.500000)\n"
                          "stat =    0           \n" +
                          kExit);
}

TEST_F(ApiDump, BreakPointsAreWrittenSixToALine) {
  ASSERT_EQ(Start("SNAP ON\n999001\n"), 0);
  atrtest::Sample s = atrtest::FCrv(12, 3, 2, 1);
  auto* f = static_cast<NSatrFCrv*>(s.rec.atrP);
  for (int i = 0; i < 13; ++i) f->brkP[i] = i;
  Caller([&] { NSfigDmpFCrv("FC", f); });
  const std::string out = Finish();
  EXPECT_NE(out.find("/*  ブレーク ポイント  */\n"
                     "    0.000000   1.000000   2.000000   3.000000   4.000000   5.000000\n"
                     "    6.000000   7.000000   8.000000   9.000000   10.000000   11.000000\n"
                     "    12.000000\n"
                     "/*  コントロール ポイント  */\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("    cp[ 2]    = "), std::string::npos);
  EXPECT_EQ(out.find("多重度配列"), std::string::npos);  // multi is not 0
  EXPECT_NE(out.find("\n始点座標 : "), std::string::npos);
}

TEST_F(ApiDump, NestedRecordsFollowTheirSurface) {
  ASSERT_EQ(Start("SNAP ON\n999001\n"), 0);
  atrtest::Sample s = atrtest::Rev(250, false);
  Caller([&] { NSfigDmpEnt("REV", &s.rec); });
  const std::string out = Finish();
  const std::size_t pole = out.find("/*  縮退点情報  */\n    NULL\n");
  const std::size_t prof = out.find("/*  ヘッダ  */\n回転線\n/*  要素の型  */\n    type = 250\n");
  ASSERT_NE(pole, std::string::npos) << out;
  ASSERT_NE(prof, std::string::npos) << out;
  EXPECT_LT(pole, prof);
  EXPECT_NE(out.find("   crvtype = 自由曲線\n"), std::string::npos);
  EXPECT_NE(out.find("    revlv = 左回り\n"), std::string::npos);
}

TEST_F(ApiDump, StatusLineOnly) {
  ASSERT_EQ(Start("SNAP ON\n999001\n"), 0);
  atrtest::Sample p = atrtest::Path(1120, nullptr, {1}, true);
  int a = 9, b = 9;
  Caller([&] {
    a = NSfigDmpEnt("NULL", nullptr);
    b = NSfigDmpEnt("PATH5", &p.rec);
  });
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(Finish(), std::string(kEnter) + "stat =    -1          \n" + "stat =    0           \n" + kExit);
}

TEST_F(ApiDump, NothingWithoutTracing) {
  atrtest::Sample s = atrtest::Line();
  // The caller is not traced.
  ASSERT_EQ(Start("SNAP ON\n999002\n"), 0);
  int rc = 9;
  Caller([&] { rc = NSfigDmpEnt("X", &s.rec); });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Finish(), "");
  // Traced, but the snap mode is not TRACE.
  ASSERT_EQ(Start("SNAP OFF\n999001\n"), 0);
  Caller([&] { rc = NSfigDmpEnt("X", &s.rec); });
  EXPECT_EQ(Finish().find("ヘッダ"), std::string::npos);
}

TEST_F(ApiDump, EveryKindDumpsWithoutFault) {
  ASSERT_EQ(Start("SNAP ON\n999001\n"), 0);
  std::vector<atrtest::Sample> all = atrtest::AllSamples();
  Caller([&] {
    for (atrtest::Sample& s : all) EXPECT_EQ(NSfigDmpEnt(s.name.c_str(), &s.rec), 0) << s.name;
    for (atrtest::Sample& s : all) {
      if (s.rec.type == 1130) NSfigDmpEP5d("EP5", static_cast<NScmnfEltPath*>(s.rec.atrP));
      if (s.rec.type == 1120) NSfigDmpPth("P5", static_cast<NScmnfPath*>(s.rec.atrP));
    }
  });
  const std::string out = Finish();
  EXPECT_NE(out.find("経路点ＩＤ\n/*  経路点属性１ */\n    切削種別    : 1\n"), std::string::npos);
  EXPECT_NE(out.find("    工具進行方向    : 3\n"), std::string::npos);
  EXPECT_NE(out.find("    干渉種別    : -1\n"), std::string::npos);  // 15 is no kind
  EXPECT_NE(out.find("層データ\n/*  層番号  */\n"), std::string::npos);
  EXPECT_NE(out.find("工具系情報\n/*  工具ＩＤ  */\n"), std::string::npos);
  EXPECT_NE(out.find("   1番目の線情報\n/*  線ＩＤ  */\n"), std::string::npos);
  EXPECT_NE(out.find("    hdtyp = アタッチメント        hdgeom = 角柱\n"), std::string::npos);
  EXPECT_NE(out.find("/*  先端直径  */\n"), std::string::npos);
}

TEST_F(ApiDump, StoreOperationsSnapTheirFailingStepAndWhatTheyHandOut) {
  FigModel m;
  entenc::Tbl tbl{};
  tbl.crvno = 5;
  m.ents.push_back(excase::Ent(220, entenc::lin(excase::Line({0, 0, 0}, {1, 2, 3})), 0));
  m.ents.push_back(excase::Ent(320, entenc::tbl_file(tbl), 0));
  const std::int32_t fd = Open(m);
  ASSERT_EQ(fd, 1);
  ASSERT_EQ(Start("SNAP ON\n75112\n"), 0);
  Rec r;
  EXPECT_EQ(NSapiGetGeo(Id(fd, 1), 1, &r.p), 0);
  NSentRec* bad = nullptr;
  EXPECT_EQ(NSapiGetGeo(Id(fd, 2), 1, &bad), -999);
  const std::string out = Finish();
  EXPECT_NE(out.find("読み込み要素\n/*  要素の型  */\n    type = 220\n"), std::string::npos) << out;
  EXPECT_NE(out.find("errtyp =   10          \nrtnv =   -999        \nstat =   -999        \n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("STATUS = -999 \nNSapiGetGeo(75112)\n"), std::string::npos);
}

}  // namespace
}  // namespace apitest
