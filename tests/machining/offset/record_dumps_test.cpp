// Snap dumps of the machining records against texts written here from the
// record formats: written only while the caller is traced, every line one
// snap line, pointers in the system's address form.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "machining/offsetedit/nskvn_oae_internal.h"
#include "tests/machining/support/mch_fixture.h"
#include "machining/offset/nskvn_ofs_internal.h"

namespace {

using mchtest::SnapTest;

std::string Adr(const void* p) {
  char b[32];
  std::snprintf(b, sizeof b, BDG_ADR, BdgAdr(p));
  return b;
}

NSkvnfCLPtInf Inf(int no, double x) {
  NSkvnfCLPtInf f{};
  f.no = no;
  f.type = 1;
  f.clip = 2;
  f.clipCLNo = 5;
  f.koshi = 1;
  f.trcFlg = 1;
  f.trcIdx = 12;
  f.useFlg = 1;
  f.scnBlk = 3;
  f.lin = 9;
  f.pntS[0] = x;
  f.pntS[1] = 2.0;
  f.pntS[2] = 3.0;
  f.par = 4.25;
  f.clippar = 1.5;
  return f;
}

std::string InfText(const NSkvnfCLPtInf& f) {
  char b[512];
  std::snprintf(b, sizeof b,
                "   No %3d, Type: 1, Clip: 2(5),    useFlg: 1, Scan-Block:   3\n"
                "           Koshi: 1, Trace: 1/   12 (lin =   9) trsPntSP=%s\n"
                "   座標値 = %f,2.000000,3.000000\n"
                "   パラメータ = 4.250000, clippar = 1.500000\n",
                f.no, Adr(nullptr).c_str(), f.pntS[0]);
  return b;
}

TEST_F(SnapTest, PointInfoAndPointList) {
  NSkvnfCLPtInf f = Inf(7, 1.0);
  EXPECT_EQ(Traced([&] { return NSkvnDspCLPtInf(&f); }), InfText(f));
  int st = 0;
  EXPECT_EQ(Traced([&] { return NSkvnDspCLPtInf(nullptr); }, &st), "");
  EXPECT_EQ(st, -1);
  const double p[2][3] = {{1, 2, 3}, {4, 5, 6}};
  EXPECT_EQ(Traced([&] { return NSkvnDspPntLst("pts", 0, 3, 2, p); }),
            "pts (   3): 1.000000,2.000000,3.000000\npts (   4): 4.000000,5.000000,6.000000\n");
  EXPECT_EQ(Traced([&] { return NSkvnDspPntLst(nullptr, 0, -1, 1, p); }),
            "1.000000,2.000000,3.000000\n");
  EXPECT_EQ(Traced([&] { return NSkvnDspPntLst("x", 1, 0, 2, p); }),
            "<Quendar>$$%% PLY START\n<Quendar>C 1.000000,2.000000,3.000000\n"
            "<Quendar>C 4.000000,5.000000,6.000000\n<Quendar>$$%% PLY END\n");
  EXPECT_EQ(Traced([&] { return NSkvnDspPntLst("x", 2, 0, 2, p); }), "");
}

// One uncut region over x scan line 1 whose scan path data carries one
// deleted range and one point line with flags and doubles.
TEST_F(SnapTest, UncutRegionWithRangesAndPointLines) {
  const std::int32_t x[2] = {1, 1}, y[2] = {-1, -1};
  NSkvnfUnCutRegion* r = nullptr;
  ASSERT_EQ(NSkvnMakUcr00(4, x, y, &r), 0);
  NSkvnfUnCutRng& s = r->xScnSP[0];
  s.numRng = 1;
  s.rngSP = static_cast<NSkvnfScnRng*>(BmCAllocArea(1, sizeof(NSkvnfScnRng)));
  NSkvnfScnRng& g = s.rngSP[0];
  g.type = 5;
  g.div = 1;
  g.clip = 1;
  g.numCut = 2;
  for (int k = 0; k < 6; ++k) g.boxA[k] = k;
  g.rngStS = Inf(0, 10.0);
  g.rngEdS = Inf(1, 11.0);
  g.clpStS = Inf(2, 12.0);
  g.clpEdS = Inf(3, 13.0);
  s.numLinDat = 1;
  s.linDatSP = static_cast<NSkvnfPntsLin*>(BmCAllocArea(1, sizeof(NSkvnfPntsLin)));
  NSkvnfPntsLin& l = s.linDatSP[0];
  l.numPnt = 1;
  l.flgP = static_cast<std::int32_t*>(BmCAllocArea(1, 4));
  l.dDatP = static_cast<double*>(BmCAllocArea(1, 8));
  l.flgP[0] = 9;
  l.dDatP[0] = 0.5;

  std::string want =
      "*** 削り残し領域のダンプ **************************\n"
      "[削り残し領域ヘッダ部(NSkvnfUnCutRegion)]\n"
      "   識別子(領域番号)       : 4\n"
      "   削り残し領域のレベル     : 1\n"
      "   領域内のx-Scan経路範囲 :    1本 [    1 ～    1 ]\n"
      "   領域内のy-Scan経路範囲 :    0本 [    0 ～    0 ]\n"
      "   領域内のScan経路データ   : x = " + Adr(r->xScnSP) + " / y = " + Adr(nullptr) + "\n"
      "   pre/nxtポインタ           : " + Adr(nullptr) + " / " + Adr(nullptr) + "\n"
      "\n[削り残し領域内のScan経路データ部(NSkvnfUnCutRng)]\n"
      "===== x方向(   0)番目のScan経路情報 ==========\n"
      "< Scan経路基本情報 >\n"
      "   経路番号: 1 / Scan方向: 1 / 経路位置: 200.500000 / 複数: 0\n"
      "有効領域数   : 1 [ データ : " + Adr(s.rngSP) + " ]\n"
      "Scan経路データ : " + Adr(nullptr) + "\n"
      "\n--- (  0)番目の領域 [ タイプ: 5(div: 1, clip: 1, numCut: 2, del) ] ---\n"
      "   範囲のMin  : 0.000000,1.000000,2.000000\n"
      "   範囲のMax  : 3.000000,4.000000,5.000000\n"
      "\n--- 切り取り前 ----------------------------------------\n"
      "範囲の始点情報\n" + InfText(g.rngStS) + "範囲の終点情報\n" + InfText(g.rngEdS) +
      "\n--- 切り取り後 ----------------------------------------\n"
      "範囲の始点情報\n" + InfText(g.clpStS) + "範囲の終点情報\n" + InfText(g.clpEdS) +
      "linDatSP = \n"
      "  numPnt = 1\n"
      "  flgP[  0] = 9 / dDatP[  0] = 0.500000\n"
      "\n"
      "... NSkvnDspStr00 End\n";
  int st = 1;
  EXPECT_EQ(Traced([&] { return NSkvnDspStr00(r); }, &st), want);
  EXPECT_EQ(st, 0);

  // Mode 0 and 1 of the range dump print one side each.
  std::string before = Traced([&] { return NSkvnDspRngDt(0, 0, 1, s.rngSP); });
  EXPECT_NE(before.find("切り取り前"), std::string::npos);
  EXPECT_EQ(before.find("切り取り後"), std::string::npos);
  std::string after = Traced([&] { return NSkvnDspRngDt(1, 0, 1, s.rngSP); });
  EXPECT_EQ(after.find("切り取り前"), std::string::npos);
  EXPECT_NE(after.find(InfText(g.clpEdS)), std::string::npos);

  // Without ranges the point lines are not dumped.
  NSkvnfScnRng* keep = s.rngSP;
  s.rngSP = nullptr;
  std::string bare = Traced([&] { return NSkvnDspScnRg(0, &s); });
  EXPECT_EQ(bare.find("numPnt"), std::string::npos) << bare;
  s.rngSP = keep;

  // Not traced: nothing written, the same result.
  Start("MODE TRACE\nENTRY kvnOther");
  EXPECT_EQ(mchtest::InTracedFrame([&] { return NSkvnDspStr00(r); }), 0);
  EXPECT_EQ(Body(Stop()), "");
  EXPECT_EQ(NSkvnFreUcr00(r), 0);
}

TEST_F(SnapTest, PointLineForms) {
  std::int32_t iv[2] = {5, 6};
  double pv[2][3] = {{1, 2, 3}, {4, 5, 6}};
  NSkvnfPntsLin l{2, nullptr, iv, nullptr, pv};
  EXPECT_EQ(Traced([&] { return NSkvnDspPntLN("nm", "msg", 2, &l); }),
            "<nm> msg\n"
            "       numPnt = 2\n"
            "       iDatP[  0] = 5\n"
            "       iDatP[  1] = 6\n"
            "       snpDatSP->pntsSP[  0] =  1.000000, 2.000000, 3.000000\n"
            "       snpDatSP->pntsSP[  1] =  4.000000, 5.000000, 6.000000\n");
  int st = 0;
  EXPECT_EQ(Traced([&] { return NSkvnDspPntLN(nullptr, "only", 0, nullptr); }, &st),
            "only\nGiven snpDatSP == NULL \n");
  EXPECT_EQ(st, -1);
}

TEST_F(SnapTest, OffsetAreaData) {
  NSkvnfOffAreaDat* d = nullptr;
  std::string made = Traced([&] { return NSkvnMakIniOA(3, 1, &d); });
  ASSERT_NE(d, nullptr);
  std::string want =
      "*** オフセット領域のダンプ **************************\n"
      "[オフセット領域ヘッダ部(NSkvnfOffAreaDat)]\n"
      "   加工領域タイプ : 3\n"
      "   領域線数     : 1\n"
      "\n=== 領域線データのダンプ ==========================\n"
      ">>>基準線ポインタ       : " + Adr(d->basLinSP) + "\n"
      "< Scan経路基本情報 >\n"
      "   経路番号: 0 / Scan方向: 7 / 経路位置: -1000000000.000000 / 複数: 0\n"
      "有効領域数   : 0 [ データ : " + Adr(nullptr) + " ]\n"
      "Scan経路データ : " + Adr(nullptr) + "\n"
      "\n>>>補助線ポインタ       : " + Adr(nullptr) + "\n"
      "\n>>>領域補助線1ポインタ  : " + Adr(nullptr) + "\n"
      "\n>>>領域補助線2ポインタ  : " + Adr(nullptr) + "\n"
      "... NSkvnDspStr09 End\n";
  EXPECT_EQ(Traced([&] { return NSkvnDspStr09(d); }), want);
  BmFreeArea(d->basLinSP);
  BmFreeArea(d->offPntsSP);
  BmFreeArea(d);
  (void)made;
}

TEST_F(SnapTest, DividedPoints) {
  NSkvnfDivPnt p{};
  p.id = 1;
  p.crvID = 2;
  p.refCrv = 3;
  p.useFlg = 1;
  p.tPar = 0.5;
  p.pntS[0] = 7;
  EXPECT_EQ(Traced([&] { return NSkvnDspDivPT(nullptr, nullptr, 1, 1, &p); }),
            "    (  0)th Point = \n"
            "       id = 1 / crvID = 2 ( refCrv = 3 ), useFlg = 1\n"
            "       tPar = 0.500000, uvParA[] = 0.000000, 0.000000\n"
            "       pntS     =  7.000000, 0.000000, 0.000000\n"
            "       nrmVctS  =  0.000000, 0.000000, 0.000000\n"
            "       tngVctS  =  0.000000, 0.000000, 0.000000\n");
}

TEST_F(SnapTest, ClInfoList) {
  std::int32_t parents[3] = {2, 4, 5};
  NSkvnfCLInf e[2] = {};
  e[0].No = 1;
  e[0].Id = 1;
  e[0].Lvl = 1;
  e[1].No = 2;
  e[1].Id = 2;
  e[1].Lvl = 2;
  e[1].preId = 4;
  e[1].parentP = parents;
  e[1].clType = 3;
  NSkvnfCLInfHed h{0, 2, 100, e};
  std::string out = Traced([&] { return NSkvnDspCLInf(&h); });
  std::string want =
      "*** 工具経路の基本情報のダンプ **************************\n"
      "   CL本数      : 2\n"
      "   メモリ確保サイズ : 100 [ " + Adr(e) + " ]\n\n"
      "             No    Id   Lvl  preId  parentP  divFlg  clType  clGrp  grpId basGrpNo "
      "argGrpNo clPtrSP\n"
      "(  0):-0-     1     1     1      0        0       0       0      0      0      0      0  " +
      Adr(nullptr) + "\n"
      "(  1):-0-     2     2     2      4        2       0       3        0      0      0      0  " +
      Adr(nullptr) + "\n";
  EXPECT_EQ(out.substr(0, want.size()), want);
  EXPECT_NE(out.find("parentP[0] = 2"), std::string::npos) << out;
}

// A shape of two points of one curve, in the input layout.
TEST_F(SnapTest, ShapeInInputLayout) {
  NSkvnfShpAr shp{};
  ASSERT_EQ(NSkvnIniShpAr(&shp, 1), 0);
  NSkvnfArePnt* a = NSkvnGetShpPt(&shp);
  NSkvnfArePnt* b = NSkvnGetShpPt(&shp);
  a->nxtSP = b;
  a->aF = 2;
  b->aF = 3;
  b->pnt[0] = 1.0;
  shp.pntFstSP = a;
  shp.pntLstSP = b;
  NSkvnfShpCrv crv{};
  crv.entid = 9;
  crv.enttyp = 220;
  crv.numpnt = 2;
  crv.pntSP = a;
  shp.numcrv = 1;
  shp.crvSP = &crv;
  shp.shptyp = 1;
  shp.ocflag = 1;
  const std::string box = "\t\tXmin = 1000000000.000000\tXmax = -1000000000.000000\n"
                          "\t\tYmin = 1000000000.000000\tYmax = -1000000000.000000\n"
                          "\t\tZmin = 1000000000.000000\tZmax = -1000000000.000000\n";
  std::string want = "\n  No.shp = 0\n\tshptyp = 1\n\trgside = 0\n\tocflag = 1\n\tarbox\n" + box +
                     "\tnumcrv = 1\n\t\tcid  = 0\tentid  = 9\tenttyp = 220\n"
                     "\t\t\tcrvSP = " + Adr(&crv) + ",  pntSP  = " + Adr(a) + ", numpnt=2\n"
                     "\t\t\tpntSP = 0.000000,0.000000,0.000000\n"
                     "\n\tnumpnt = 2\n"
                     "\n$$%% PLY START\n"
                     "#\t\tpid = 0, cid = 0, aflg = 2\nC\t\t0.000000  0.000000  0.000000\n"
                     "#\t\tpid = 1, cid = 0, aflg = 3\nC\t\t1.000000  0.000000  0.000000\n"
                     "$$%% PLY END\n\n";
  EXPECT_EQ(Traced([&] { return NSkvnDspShpAr(0, 1, &shp); }), want);
  shp.crvSP = nullptr;
  EXPECT_EQ(NSkvnFreShpAr(&shp), 0);
}

// A chain of one CL data with one point; the crossing scan info shows only
// on a grid point.
TEST_F(SnapTest, ClDataWithItsPoints) {
  NSkvnfCLPoint p{};
  p.no = 1;
  p.scnInfS = NSkvnfScnInf{3, 1, 0, 1.5};
  p.scnInf2S = NSkvnfScnInf{4, 3, 0, 2.5};
  NSkvnfCLData d{};
  d.clno = 6;
  d.numclp = 1;
  d.clPntSP = &p;
  std::string out = Traced([&] { return NSkvnDspCLDat(&d); });
  EXPECT_NE(out.find("   工具経路番号           : 6\n   工具経路内の点列数     : 1\n"),
            std::string::npos) << out;
  EXPECT_NE(out.find("工具経路点番号 : 1 [ nxt/preポインタ: " + Adr(nullptr) + " / " +
                     Adr(nullptr) + " ]\n< Scan経路基本情報 >\n"
                     "   経路番号: 3 / Scan方向: 1 / 経路位置: 1.500000 / 複数: 0\n区画情報\n"),
            std::string::npos) << out;
  EXPECT_EQ(out.find("経路番号: 4"), std::string::npos);
  p.clptS.koshi = 1;
  out = Traced([&] { return NSkvnDspCLPnt(&p); });
  EXPECT_NE(out.find("経路番号: 4 / Scan方向: 3"), std::string::npos) << out;
}

TEST_F(SnapTest, PathAndPolylinePoints) {
  NSplbfPlyLPnt pts[1] = {};
  pts[0].figId = 77;
  pts[0].cpntA[0] = 1.0;
  pts[0].cutflg = 1;
  NSplbfEltPPts e{};
  e.iofAdr.typno = 2;
  e.reladr = -40;
  e.numPnt = 1;
  e.pntsSP = pts;
  std::string out = Traced([&] { return NSkvnDspEltPP(&e); });
  EXPECT_NE(out.find("   タイプ番号: 2, グループ内相対アドレス: -40\n"), std::string::npos) << out;
  EXPECT_NE(out.find("   (  0): 1.000000,0.000000,0.000000 (cutflg = 1)\n"
                     "<Quendar>$$%% PLY START\n<Quendar>C 1.000000,0.000000,0.000000\n"
                     "<Quendar>$$%% PLY END\n"),
            std::string::npos) << out;
  out = Traced([&] { return NSkvnDspPlyLP(1, pts); });
  EXPECT_NE(out.find("(  0)番目の工具経路点情報\n   図形id                 : 77\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("<Quendar>C 1.000000 0.000000 0.000000\n"), std::string::npos) << out;
  int st = 0;
  EXPECT_EQ(Traced([&] { return NSkvnDspPlyLP(0, pts); }, &st), "");
  EXPECT_EQ(st, -1);
}

}  // namespace
