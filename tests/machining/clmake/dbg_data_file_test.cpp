// The debug data file of the CL stage against an independent byte writer:
// the bytes written, the records read back, and files cut short or holding
// impossible counts refused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "machining/clmake/nskvn_clm_internal.h"
#include "tests/machining/support/cl_fixture.h"
#include "tests/support/dbg_data_writer.h"

namespace {

using korvan_test::DbgFile;
using korvan_test::DbgScan;

std::string ReadAll(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const char* name, const std::string& b) {
  std::ofstream(name, std::ios::binary) << b;
}

// The area inputs of the writer and their mirror in the independent form.
class DbgData : public cltest::ClTest {
 protected:
  void SetUp() override {
    cltest::ClTest::SetUp();
    NSkvnxScnBasS[0] = 100.0;
    NSkvnxScnBasS[1] = 200.0;
    NSkvnxScnPth = 0.5;
    NSkvnxBndHldFlg = 0;
    const std::int32_t xNo[2] = {1, 2};
    const std::int32_t yNo[2] = {3, 3};
    ASSERT_EQ(NSkvnMakUcr00(1, xNo, yNo, &ucr_), 0);
    ASSERT_EQ(NSkvnGetMemRG(&ucr_->xScnSP[1]), 0);
    NSkvnfScnRng& r = ucr_->xScnSP[1].rngSP[0];
    r.type = 3;
    r.clpStS.no = 7;
    r.clpStS.useFlg = 1;
    r.clpStS.par = 1.25;
    r.clpEdS.pntS[2] = -4.5;
    r.clpEdS.lin = 12;
    // Two CL: level 1 and level 2 (the stop level), two points each.
    inf_.numCL = inf_.maxCL = 2;
    inf_.clInfA = inf2_;
    for (int i = 0; i < 2; ++i) {
      inf2_[i].Lvl = i + 1;
      elt_[i].numPnt = 2;
      elt_[i].pntsSP = pts_[i];
      elt_[i].typnum = 30 + i;
      elt_[i].setNo = 40 + i;
      elt_[i].opnflg = 1;
      elt_[i].boxAA[1][1] = 9.5;
      for (int k = 0; k < 2; ++k) {
        pts_[i][k].figId = 5 + k;
        pts_[i][k].cpntA[0] = i + 0.5 * k;
        pts_[i][k].tpntA[2] = -1.0;
      }
      inf2_[i].clPtrSP = &elt_[i];
    }
    ASSERT_EQ(NSkvnMakIniOA(2, 2, &oad_), 0);
    NSkvnfUnCutRng* bl = oad_->basLinSP;
    ASSERT_EQ(NSkvnGetMemRG(bl), 0);
    bl->rngSP[0].div = 2;
    bl->numLinDat = 1;
    bl->linDatSP = static_cast<NSkvnfPntsLin*>(BmCAllocArea(1, sizeof(NSkvnfPntsLin)));
    bl->linDatSP->numPnt = 2;
    bl->linDatSP->flgP = static_cast<std::int32_t*>(BmAllocArea(1, 8));
    bl->linDatSP->flgP[0] = 1;
    bl->linDatSP->flgP[1] = -3;
    bl->linDatSP->dDatP = static_cast<double*>(BmAllocArea(1, 16));
    bl->linDatSP->dDatP[0] = 0.25;
    bl->linDatSP->dDatP[1] = 8.0;
  }
  void TearDown() override {
    if (ucr_ != nullptr) NSkvnFreUcr00(ucr_);
    if (oad_ != nullptr) NSkvnClrOffRG(oad_);
    NSkvnxScnBasS[0] = NSkvnxScnBasS[1] = 0.0;  // the scan base this fixture set
    cltest::ClTest::TearDown();
  }
  static DbgScan Mirror(const NSkvnfUnCutRng& s) {
    DbgScan d;
    d.pthNo = s.scnInf.pthNo;
    d.dir = s.scnInf.scnDir;
    d.mlt = s.scnInf.mltFlg;
    d.pos = s.scnInf.pthPos;
    d.w24 = s.wrk;
    for (int k = 0; k < 6; ++k) d.box[k] = s.boxA[k];
    for (int k = 0; k < s.numRng; ++k) {
      const NSkvnfScnRng& r = s.rngSP[k];
      korvan_test::DbgRange m;
      m.type = r.type, m.clip = r.clip, m.div = r.div, m.numCut = r.numCut, m.w16 = r.wrkFlg, m.w20 = r.word;
      for (int a = 0; a < 6; ++a) m.box[a] = r.boxA[a];
      const NSkvnfCLPtInf* e[4] = {&r.rngStS, &r.rngEdS, &r.clpStS, &r.clpEdS};
      for (int q = 0; q < 4; ++q) {
        korvan_test::DbgPtInf& p = m.ends[q];
        p.no = e[q]->no, p.type = e[q]->type, p.clip = e[q]->clip, p.koshi = e[q]->koshi;
        p.trcIdx = e[q]->trcIdx, p.trcFlg = e[q]->trcFlg, p.useFlg = e[q]->useFlg;
        p.scnBlk = e[q]->scnBlk, p.clipCLNo = e[q]->clipCLNo, p.par = e[q]->par;
        for (int a = 0; a < 3; ++a) p.pnt[a] = e[q]->pntS[a], p.dbl[a] = e[q]->dblA[a];
        p.clippar = e[q]->clippar, p.lin = e[q]->lin;
      }
      d.rngs.push_back(m);
    }
    return d;
  }
  DbgFile Expected(int stopLvl, bool close) {
    DbgFile f;
    f.scnPth = 0.5;
    f.base[0] = 100.0;
    f.base[1] = 200.0;
    f.ucr.id = ucr_->id, f.ucr.level = ucr_->level;
    f.ucr.xNo[0] = 1, f.ucr.xNo[1] = 2, f.ucr.yNo[0] = f.ucr.yNo[1] = 3;
    for (int k = 0; k < ucr_->numScnX; ++k) f.ucr.x.push_back(Mirror(ucr_->xScnSP[k]));
    for (int k = 0; k < ucr_->numScnY; ++k) f.ucr.y.push_back(Mirror(ucr_->yScnSP[k]));
    if (stopLvl == 2) {
      korvan_test::DbgCL c;
      c.setNo = 41, c.typnum = 31, c.opnflg = 1;
      c.box[3] = 9.5;  // maximum y
      for (int k = 0; k < 2; ++k) {
        korvan_test::SpillPoint p;
        p.figId = 5 + k;
        p.cpntA[0] = 1 + 0.5 * k;
        p.tpntA[2] = -1.0;
        c.pts.push_back(p);
      }
      f.cls.push_back(c);
    }
    if (!close) {
      f.hasOff = true;
      f.offType = 2;
      DbgScan b = Mirror(*oad_->basLinSP);
      korvan_test::DbgPntLine l;
      l.numPnt = 2;
      l.hasFlg = l.hasDDat = true;
      l.flg = {1, -3};
      l.dDat = {0.25, 8.0};
      b.lines.push_back(l);
      f.offLines.push_back(b);
      f.offLines.push_back(Mirror(*oad_->astLinSP));
    }
    return f;
  }
  NSkvnfUnCutRegion* ucr_ = nullptr;
  NSkvnfOffAreaDat* oad_ = nullptr;
  NSkvnfCLInfHed inf_{};
  NSkvnfCLInf inf2_[2]{};
  NSplbfEltPPts elt_[2]{};
  NSplbfPlyLPnt pts_[2][2]{};
};

// The outputs of a read, released.
void FreeRead(NSkvnfUnCutRegion* u, NSplbfEltPPts* p, NSkvnfOffAreaDat* o) {
  if (u != nullptr) NSkvnFreUcr00(u);
  while (p != nullptr) {
    NSplbfEltPPts* n = p->nextSP;
    if (p->pntsSP != nullptr) BmFreeArea(p->pntsSP);
    BmFreeArea(p);
    p = n;
  }
  if (o != nullptr) NSkvnClrOffRG(o);
}

struct WrCase {
  const char* name;
  std::uint8_t areTyp;
  int stopLvl;
};
class DbgDataWrite : public DbgData, public ::testing::WithParamInterface<WrCase> {};

TEST_P(DbgDataWrite, BytesEqualTheIndependentWriter) {
  const WrCase& c = GetParam();
  slv_.areTyp = c.areTyp;
  ASSERT_EQ(NSkvnWrDbgDat(ucr_, &elt_[0], oad_, nullptr, &inf_, c.stopLvl, "dbg.dat"), 0);
  EXPECT_EQ(ReadAll("dbg.dat"), korvan_test::DbgDataBytes(Expected(c.stopLvl, c.areTyp == 3)));
}
const WrCase kWrCases[] = {{"RingWithStopLevelTwo", 2, 2}, {"CloseWithoutStopLevel", 3, -1}};
INSTANTIATE_TEST_SUITE_P(Cases, DbgDataWrite, ::testing::ValuesIn(kWrCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(DbgData, IndependentFileReadsBack) {
  slv_.areTyp = 2;
  WriteAll("in.dat", korvan_test::DbgDataBytes(Expected(2, false)));
  NSkvnxScnPth = 9.0;
  NSkvnxScnBasS[0] = NSkvnxScnBasS[1] = 0.0;
  NSkvnfUnCutRegion* u = nullptr;
  NSplbfEltPPts* p = nullptr;
  NSkvnfOffAreaDat* o = nullptr;
  NSkvnfBndLine* b = nullptr;
  ASSERT_EQ(NSkvnRdDbgDat("in.dat", &u, &p, &o, &b), 0);
  EXPECT_EQ(NSkvnxScnPth, 0.5);
  EXPECT_EQ(NSkvnxScnBasS[0], 100.0);
  EXPECT_EQ(NSkvnxScnBasS[1], 200.0);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->numScnX, 2);
  EXPECT_EQ(u->numScnY, 1);
  EXPECT_EQ(u->preSP, nullptr);
  EXPECT_EQ(u->nxtSP, nullptr);
  ASSERT_EQ(u->xScnSP[1].numRng, 1);
  EXPECT_EQ(u->xScnSP[1].rngSP[0].clpStS.no, 7);
  EXPECT_EQ(u->xScnSP[1].rngSP[0].clpStS.par, 1.25);
  EXPECT_EQ(u->xScnSP[1].rngSP[0].clpEdS.pntS[2], -4.5);
  EXPECT_EQ(u->xScnSP[1].rngSP[0].clpEdS.lin, 12);
  EXPECT_EQ(u->xScnSP[1].rngSP[0].clpEdS.trsPntSP, nullptr);
  EXPECT_EQ(u->xScnSP[0].rngSP, nullptr);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->nextSP, nullptr);
  EXPECT_EQ(p->numPnt, 2);
  EXPECT_EQ(p->typnum, 1);
  EXPECT_EQ(p->setNo, 1);
  EXPECT_EQ(p->opnflg, 1);
  EXPECT_EQ(p->pntsSP[1].cpntA[0], 1.5);
  EXPECT_EQ(p->pntsSP[1].figId, 6);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->numLine, 2);
  EXPECT_EQ(o->offPntsSP, nullptr);
  ASSERT_EQ(o->basLinSP->numLinDat, 1);
  const NSkvnfPntsLin* l = o->basLinSP->linDatSP;
  EXPECT_EQ(l->iDatP, nullptr);
  EXPECT_EQ(l->pntsSP, nullptr);
  ASSERT_NE(l->flgP, nullptr);
  EXPECT_EQ(l->flgP[1], -3);
  EXPECT_EQ(l->dDatP[1], 8.0);
  EXPECT_EQ(o->basLinSP->rngSP[0].div, 2);
  EXPECT_EQ(o->astLinSP->linDatSP, nullptr);
  EXPECT_EQ(b, nullptr);
  FreeRead(u, p, o);
}

// With BOND_HOLD ON the boundary lines follow: a record with no lines reads
// as an empty record, lines read with their ranges and present arrays only.
TEST_F(DbgData, BoundaryLinesReadBack) {
  slv_.areTyp = 3;  // CLOSE: no offset area data section
  NSkvnxBndHldFlg = 1;
  for (int lines : {0, 2}) {
    DbgFile f = Expected(-1, true);
    f.hasBnd = true;
    for (int k = 0; k < lines; ++k) {
      DbgScan s;
      s.pthNo = k;
      korvan_test::DbgRange r;
      r.type = 3;
      r.ends[2].par = 0.5 + k;
      s.rngs.push_back(r);
      korvan_test::DbgPntLine l;
      l.numPnt = 2;
      l.hasPnts = true;
      l.pnts = {0, 0, 0, 1.0 + k, 2, 3};
      s.lines.push_back(l);
      f.bndLines.push_back(s);
    }
    WriteAll("bnd.dat", korvan_test::DbgDataBytes(f));
    NSkvnfUnCutRegion* u = nullptr;
    NSplbfEltPPts* p = nullptr;
    NSkvnfOffAreaDat* o = nullptr;
    NSkvnfBndLine* b = nullptr;
    ASSERT_EQ(NSkvnRdDbgDat("bnd.dat", &u, &p, &o, &b), 0) << lines;
    EXPECT_EQ(p, nullptr);  // no CL of the stop level
    EXPECT_EQ(o, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->numLin, lines);
    for (int k = 0; k < b->numLin; ++k) {
      const NSkvnfUnCutRng& r = b->linSP[k];
      EXPECT_EQ(r.scnLinSP, nullptr);
      ASSERT_EQ(r.numRng, 1);
      EXPECT_EQ(r.rngSP[0].clpStS.par, 0.5 + k);
      ASSERT_EQ(r.numLinDat, 1);
      EXPECT_EQ(r.linDatSP[0].flgP, nullptr);
      EXPECT_EQ(r.linDatSP[0].pntsSP[1][0], 1.0 + k);
      BmFreeArea(r.rngSP);
      BmFreeArea(r.linDatSP[0].pntsSP);
      BmFreeArea(r.linDatSP);
    }
    if (b->linSP != nullptr) BmFreeArea(b->linSP);
    BmFreeArea(b);
    FreeRead(u, p, o);
  }
}

TEST_F(DbgData, ShortFilesAndImpossibleCountsRefused) {
  slv_.areTyp = 2;
  const std::string full = korvan_test::DbgDataBytes(Expected(2, false));
  const std::size_t ucrEnd = 32 + 52 + 3 * 96 + 520;
  const std::size_t clEnd = ucrEnd + 4 + 376 + 2 * 96;
  struct Cut {
    std::size_t len;
    int want;
  } cuts[] = {{0, -6}, {20, -6}, {32 + 40, -3}, {ucrEnd - 1, -3}, {ucrEnd + 2, -4},
              {clEnd - 10, -4}, {clEnd + 10, -7}, {full.size() - 1, -7}};
  for (const Cut& c : cuts) {
    WriteAll("cut.dat", full.substr(0, c.len));
    NSkvnfUnCutRegion* u = nullptr;
    NSplbfEltPPts* p = nullptr;
    NSkvnfOffAreaDat* o = nullptr;
    NSkvnfBndLine* b = nullptr;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnRdDbgDat("cut.dat", &u, &p, &o, &b), c.want) << c.len;
    ::testing::internal::GetCapturedStdout();
    FreeRead(u, p, o);
  }
  // A range count far beyond the file, and a CL count of -1.
  struct Patch {
    std::size_t at;
    std::int32_t v;
    int want;
  } patches[] = {{32 + 52 + 96 + 16, 0x7fffffff, -3}, {ucrEnd, -1, -4}, {ucrEnd, 1000000, -4}};
  for (const Patch& q : patches) {
    std::string bad = full;
    std::memcpy(&bad[q.at], &q.v, 4);
    WriteAll("bad.dat", bad);
    NSkvnfUnCutRegion* u = nullptr;
    NSplbfEltPPts* p = nullptr;
    NSkvnfOffAreaDat* o = nullptr;
    NSkvnfBndLine* b = nullptr;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnRdDbgDat("bad.dat", &u, &p, &o, &b), q.want) << q.at;
    ::testing::internal::GetCapturedStdout();
    FreeRead(u, p, o);
  }
  NSkvnfUnCutRegion* u = nullptr;
  NSplbfEltPPts* p = nullptr;
  NSkvnfOffAreaDat* o = nullptr;
  NSkvnfBndLine* b = nullptr;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnRdDbgDat("missing.dat", &u, &p, &o, &b), -2);
  ::testing::internal::GetCapturedStdout();
}

}  // namespace
