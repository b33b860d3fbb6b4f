// SCANDUMP file: what the stage writes equals, byte for byte, the file the
// independent writer of tests/support builds from the same description;
// reading it back gives the same scan sets and boundary lines; damaged
// files are refused with the reader's status, never followed.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/bm.h"
#include "boundary/nsbnd.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "scan/nsscn.h"
#include "tests/driver/driver_fixture.h"
#include "tests/support/scan_dump_writer.h"
#include "tests/support/test_dirs.h"

namespace {

using korvan_test::DumpModel;

DumpModel Sample(bool withBnd) {
  DumpModel m;
  for (int d = 0; d < 2; ++d) {
    for (int l = 0; l < 3; ++l) {
      korvan_test::DumpLin lin;
      lin.index = l;
      lin.nrmAxs = d == 0 ? 4 : 1;
      lin.linAxs = d == 0 ? 1 : 3;
      lin.min = -1.5 + l;
      lin.max = 7.25 + l;
      lin.nrm = d == 0 ? std::array<double, 3>{0, -1, 0} : std::array<double, 3>{1, 0, 0};
      lin.dist = 0.5 * l - 3;
      lin.dir = d == 0 ? std::array<double, 3>{1, 0, 0} : std::array<double, 3>{0, 1, 0};
      // Line 1 has no polylines; line 2 a polyline without points.
      for (int k = 0; l != 1 && k < 2; ++k) {
        korvan_test::DumpPly p;
        p.adr = {k, l, 100 * l + k, 7};
        p.box = {0.1 * k, 1, 2, 3, 4, 5.5};
        p.spara = -2.0 + k;
        p.epara = 9.0 + k;
        const int n = l == 2 && k == 1 ? 0 : 3 + k;
        for (int i = 0; i < n; ++i) {
          korvan_test::DumpPnt q;
          q.figId = 1000 * d + 10 * l + i;
          q.ccv = static_cast<std::uint8_t>(i % 3);
          q.c = {i * 0.5, l * 1.0, d + 0.25};
          q.t = {i * 0.5, l * 1.0, d - 2.75};
          p.pts.push_back(q);
        }
        lin.plys.push_back(p);
      }
      m.dir[d].push_back(lin);
    }
  }
  m.withBnd = withBnd;
  if (withBnd) {
    m.bnd.push_back({{0, 4, 0, 0, 1, 1}, {{0, 0, 1}, {2, 0, 1}, {4, 0, 1}}, 3});
    m.bnd.push_back({{1, 1, 2, 5, 0, 0}, {{1, 2, 0}, {1, 5, 0}}, 3});
  }
  return m;
}

class ScanDumpTest : public korvan_test::DriverTest {
 protected:
  void SetUp() override {
    korvan_test::DriverTest::SetUp();
    ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
    std::strcpy(NSkvnxScnDmpFil, "scan.dmp");
  }
  void TearDown() override {
    FreeSets();
    FreeBnd(bnd_);
    bnd_ = nullptr;
    korvan_test::DriverTest::TearDown();
  }
  // Scan sets in memory from the description (points in memory).
  void MakeSets(const DumpModel& m) {
    for (int d = 0; d < 2; ++d) {
      auto* s = static_cast<NSscnfScnSet*>(BmCAllocArea(1, sizeof(NSscnfScnSet)));
      s->numScnLin = static_cast<int>(m.dir[d].size());
      s->scnLinA = static_cast<NSscnfScnLin*>(
          BmCAllocArea(1, s->numScnLin * static_cast<int>(sizeof(NSscnfScnLin))));
      for (int l = 0; l < s->numScnLin; ++l) {
        const korvan_test::DumpLin& dl = m.dir[d][l];
        NSscnfScnLin& lin = s->scnLinA[l];
        lin.index = dl.index;
        lin.nrmAxs = dl.nrmAxs;
        lin.linAxs = dl.linAxs;
        lin.min = dl.min;
        lin.max = dl.max;
        lin.dist = dl.dist;
        for (int k = 0; k < 3; ++k) lin.nrmA[k] = dl.nrm[k], lin.dirA[k] = dl.dir[k];
        lin.numPly = static_cast<int>(dl.plys.size());
        if (lin.numPly == 0) continue;
        lin.plyA = static_cast<NSscnfScnPlyL*>(
            BmCAllocArea(1, lin.numPly * static_cast<int>(sizeof(NSscnfScnPlyL))));
        for (int k = 0; k < lin.numPly; ++k) {
          const korvan_test::DumpPly& dp = dl.plys[k];
          NSscnfScnPlyL& p = lin.plyA[k];
          p.adr = {dp.adr[0], dp.adr[1], dp.adr[2], dp.adr[3]};
          for (int b = 0; b < 6; ++b) p.BOX[b] = dp.box[b];
          p.SPARA = dp.spara;
          p.EPARA = dp.epara;
          p.NPNT = static_cast<int>(dp.pts.size());
          if (p.NPNT == 0) continue;
          p.PNTP = static_cast<NSplbfPlyLPnt*>(
              BmCAllocArea(1, p.NPNT * static_cast<int>(sizeof(NSplbfPlyLPnt))));
          for (int i = 0; i < p.NPNT; ++i) {
            p.PNTP[i].figId = dp.pts[i].figId;
            p.PNTP[i].ccvflg = dp.pts[i].ccv;
            for (int x = 0; x < 3; ++x) {
              p.PNTP[i].cpntA[x] = dp.pts[i].c[x];
              p.PNTP[i].tpntA[x] = dp.pts[i].t[x];
            }
          }
        }
      }
      NSkvnxScnSetA[d] = s;
    }
  }
  // Boundary lines as the stage makes them.
  NSkvnfBndLine* MakeBnd(const DumpModel& m) {
    auto* b = static_cast<NSkvnfBndLine*>(BmCAllocArea(1, sizeof(NSkvnfBndLine)));
    b->numLin = static_cast<int>(m.bnd.size());
    b->linSP = static_cast<NSkvnfUnCutRng*>(
        BmCAllocArea(1, b->numLin * static_cast<int>(sizeof(NSkvnfUnCutRng))));
    for (int i = 0; i < b->numLin; ++i) {
      const korvan_test::DumpBnd& d = m.bnd[i];
      NSkvnfUnCutRng& u = b->linSP[i];
      for (int k = 0; k < 6; ++k) u.boxA[k] = d.box[k];
      u.numRng = 1;
      u.rngSP = static_cast<NSkvnfScnRng*>(BmCAllocArea(1, sizeof(NSkvnfScnRng)));
      NSkvnfScnRng& r = *u.rngSP;
      r.type = d.rngType;
      for (int k = 0; k < 6; ++k) r.boxA[k] = d.box[k];
      NSkvnfCLPtInf* ends[4] = {&r.rngStS, &r.rngEdS, &r.clpStS, &r.clpEdS};
      for (int e = 0; e < 4; ++e) {
        NSkvnfCLPtInf& f = *ends[e];
        const bool start = e % 2 == 0;
        f.type = start ? 1 : 2;
        f.clip = 1;
        f.useFlg = 1;
        f.par = start ? 0.0 : static_cast<double>(d.pts.size()) - 1;
        const auto& p = start ? d.pts.front() : d.pts.back();
        for (int x = 0; x < 3; ++x) f.pntS[x] = p[x], f.dblA[x] = 1.0e9;
        f.clippar = -1.0e9;
      }
      u.numLinDat = 1;
      u.linDatSP = static_cast<NSkvnfPntsLin*>(BmCAllocArea(1, sizeof(NSkvnfPntsLin)));
      u.linDatSP->numPnt = static_cast<int>(d.pts.size());
      u.linDatSP->pntsSP = static_cast<double(*)[3]>(
          BmCAllocArea(1, u.linDatSP->numPnt * static_cast<int>(3 * sizeof(double))));
      for (int k = 0; k < u.linDatSP->numPnt; ++k) {
        for (int x = 0; x < 3; ++x) u.linDatSP->pntsSP[k][x] = d.pts[k][x];
      }
    }
    return b;
  }
  static void FreeBnd(NSkvnfBndLine* b) {
    if (b == nullptr) return;
    for (int i = 0; b->linSP != nullptr && i < b->numLin; ++i) {
      NSkvnfUnCutRng& u = b->linSP[i];
      if (u.rngSP != nullptr) BmFreeArea(u.rngSP);
      for (int l = 0; u.linDatSP != nullptr && l < u.numLinDat; ++l) {
        NSkvnfPntsLin& p = u.linDatSP[l];
        for (void* a : {static_cast<void*>(p.flgP), static_cast<void*>(p.iDatP),
                        static_cast<void*>(p.dDatP), static_cast<void*>(p.pntsSP)}) {
          if (a != nullptr) BmFreeArea(a);
        }
      }
      if (u.linDatSP != nullptr) BmFreeArea(u.linDatSP);
    }
    if (b->linSP != nullptr) BmFreeArea(b->linSP);
    BmFreeArea(b);
  }
  void FreeSets() {
    NSrmcDelSPly(NSkvnxScnSetA);
    NSkvnxScnSetA[0] = NSkvnxScnSetA[1] = nullptr;
  }
  NSkvnfBndLine* bnd_ = nullptr;
};

TEST_F(ScanDumpTest, WrittenBytesEqualTheIndependentWriter) {
  for (const bool withBnd : {false, true}) {
    SCOPED_TRACE(withBnd);
    const DumpModel m = Sample(withBnd);
    MakeSets(m);
    NSkvnxBndHldFlg = withBnd ? 1 : 0;
    NSkvnfBndLine* b = withBnd ? MakeBnd(m) : nullptr;
    ASSERT_EQ(NSkvnWrScnDat(b), 0);
    const std::string want = korvan_test::BuildScanDump(m);
    const std::string got = korvan_test::ReadFile("scan.dmp");
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
    FreeBnd(b);
    FreeSets();
  }
  NSkvnxBndHldFlg = 1;
  EXPECT_EQ(NSkvnWrScnDat(nullptr), -1) << "BOND_HOLD without boundary lines";
}

TEST_F(ScanDumpTest, ReadBackGivesTheSameModel) {
  const DumpModel m = Sample(true);
  korvan_test::WriteFile("scan.dmp", korvan_test::BuildScanDump(m));
  NSkvnxBndHldFlg = 1;
  ASSERT_EQ(NSkvnGetScn(&bnd_), 0);
  for (int d = 0; d < 2; ++d) {
    const NSscnfScnSet* s = NSkvnxScnSetA[d];
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->numScnLin, 3);
    for (int l = 0; l < 3; ++l) {
      const NSscnfScnLin& lin = s->scnLinA[l];
      const korvan_test::DumpLin& dl = m.dir[d][l];
      EXPECT_EQ(lin.index, dl.index);
      EXPECT_EQ(lin.nrmAxs, dl.nrmAxs);
      EXPECT_EQ(lin.dist, dl.dist);
      EXPECT_EQ(lin.dirA[1], dl.dir[1]);
      ASSERT_EQ(lin.numPly, static_cast<int>(dl.plys.size()));
      if (lin.numPly == 0) {
        EXPECT_EQ(lin.plyA, nullptr);
      }
      for (int k = 0; k < lin.numPly; ++k) {
        const NSscnfScnPlyL& p = lin.plyA[k];
        const korvan_test::DumpPly& dp = dl.plys[k];
        EXPECT_EQ(p.adr.logicadr, dp.adr[2]);
        EXPECT_EQ(p.BOX[0], dp.box[0]);
        EXPECT_EQ(p.EPARA, dp.epara);
        ASSERT_EQ(p.NPNT, static_cast<int>(dp.pts.size()));
        if (p.NPNT == 0) {
          EXPECT_EQ(p.PNTP, nullptr);
        }
        for (int i = 0; i < p.NPNT; ++i) {
          EXPECT_EQ(p.PNTP[i].figId, dp.pts[i].figId);
          EXPECT_EQ(p.PNTP[i].ccvflg, dp.pts[i].ccv);
          EXPECT_EQ(p.PNTP[i].tpntA[2], dp.pts[i].t[2]);
        }
      }
    }
  }
  ASSERT_NE(bnd_, nullptr);
  ASSERT_EQ(bnd_->numLin, 2);
  const NSkvnfUnCutRng& u = bnd_->linSP[1];
  ASSERT_EQ(u.numRng, 1);
  EXPECT_EQ(u.rngSP->type, 3);
  EXPECT_EQ(u.rngSP->clpEdS.par, 1.0);
  EXPECT_EQ(u.rngSP->clpEdS.pntS[1], 5.0);
  ASSERT_EQ(u.numLinDat, 1);
  EXPECT_EQ(u.linDatSP->flgP, nullptr);
  EXPECT_EQ(u.linDatSP->dDatP, nullptr);
  ASSERT_EQ(u.linDatSP->numPnt, 2);
  EXPECT_EQ(u.linDatSP->pntsSP[1][1], 5.0);
  // Written again, the model gives the same bytes.
  ASSERT_EQ(NSkvnWrScnDat(bnd_), 0);
  EXPECT_TRUE(korvan_test::ReadFile("scan.dmp") == korvan_test::BuildScanDump(m));
  // BOND_HOLD off in the reading run: the boundary part is not read.
  FreeSets();
  FreeBnd(bnd_);
  bnd_ = nullptr;
  NSkvnxBndHldFlg = 0;
  ASSERT_EQ(NSkvnGetScn(&bnd_), 0);
  EXPECT_EQ(bnd_, nullptr);
}

TEST_F(ScanDumpTest, DamagedFilesAreRefused) {
  const std::string good = korvan_test::BuildScanDump(Sample(true));
  NSkvnxBndHldFlg = 1;
  auto tryRead = [&](const std::string& bytes) {
    korvan_test::WriteFile("scan.dmp", bytes);
    const int st = NSkvnGetScn(&bnd_);
    FreeSets();
    FreeBnd(bnd_);
    bnd_ = nullptr;
    return st;
  };
  // Every cut of the file, at a few places of every record kind.
  for (std::size_t len = 0; len < good.size(); len += 37) {
    EXPECT_LT(tryRead(good.substr(0, len)), 0) << len;
  }
  // A count larger than the file.
  std::string big = good;
  big[0] = '\x40';
  big[1] = '\x42';
  big[2] = '\x0f';
  EXPECT_EQ(tryRead(big), -2);
  std::string neg = good;
  neg[32 + 88] = '\xff';
  neg[32 + 88 + 1] = '\xff';
  neg[32 + 88 + 2] = '\xff';
  neg[32 + 88 + 3] = '\x7f';
  EXPECT_EQ(tryRead(neg), -2);
  // Garbage never crashes.
  std::mt19937 g(11);
  for (int t = 0; t < 200; ++t) {
    std::string junk(static_cast<std::size_t>(g() % 600), '\0');
    for (char& c : junk) c = static_cast<char>(g() & 0xFF);
    tryRead(junk);
  }
  EXPECT_EQ(tryRead("\x01\x00"), -2);
  std::remove("scan.dmp");
  EXPECT_EQ(NSkvnGetScn(&bnd_), -1);
}

}  // namespace
