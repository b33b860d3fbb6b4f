// Debug path files decoded by the independent reader of tests/support, the
// convenience writers, and the names that never leave ./path/.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include "machining/offsetedit/nskvn_oae_internal.h"
#include "tests/machining/support/mch_fixture.h"
#include "tests/support/dbg_path_reader.h"

namespace {

using korvan_test::DbgPathFile;
using korvan_test::ReadDbgPathFile;
using P3 = std::array<double, 3>;

class DbgPathFileTest : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    ASSERT_EQ(mkdir("path", 0755), 0);
    NSkvnxOffRad = 2.5;
  }
  void TearDown() override {
    NSkvnxOffRad = 0.0;
    MchTest::TearDown();
  }
};

std::vector<P3> pointsOf(int n, int seed) {
  std::vector<P3> v(n);
  for (int i = 0; i < n; ++i) v[i] = {seed + 0.5 * i, -1.25 * i, 0.125 * seed};
  return v;
}

TEST_F(DbgPathFileTest, EmptyFileIsTheHeaderAlone) {
  NSkvnfCmnFL f;
  ASSERT_EQ(NSkvnOpnCmnFL(&f, "./path/empty", 1.0), 0);
  EXPECT_EQ(NSkvnClsCmnFL(&f), -1);
  DbgPathFile d = ReadDbgPathFile("path/empty");
  EXPECT_EQ(d.error, "");
  EXPECT_EQ(d.size, 112u);
  EXPECT_EQ(d.symBlock, 0);
  EXPECT_TRUE(d.paths.empty());
}

TEST_F(DbgPathFileTest, OnePathOfThreePoints) {
  NSkvnfCmnFL f;
  ASSERT_EQ(NSkvnOpnCmnFL(&f, "./path/Hsi00v1L0C0", 2.5), 0);
  std::vector<P3> p = pointsOf(3, 1);
  ASSERT_EQ(NSkvnPutCmnFL(&f, 3, reinterpret_cast<const double(*)[3]>(p.data())), 0);
  ASSERT_EQ(NSkvnClsCmnFL(&f), 0);
  DbgPathFile d = ReadDbgPathFile("path/Hsi00v1L0C0");
  ASSERT_EQ(d.error, "");
  EXPECT_EQ(d.size, 560u);
  EXPECT_EQ(d.symBlock, 4);
  EXPECT_EQ(d.symWords, 24);
  ASSERT_EQ(d.paths.size(), 1u);
  const korvan_test::DbgPathRecord& r = d.paths[0];
  EXPECT_EQ(r.block, 1);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(r.matrix[k], k % 5 == 0 ? 1.0f : 0.0f);
  EXPECT_EQ(r.word64, 1);
  EXPECT_EQ(r.diameter, 5.0f);
  EXPECT_EQ(r.radius, 2.5f);
  EXPECT_EQ(r.zero76, (std::array<std::int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(r.one88, 1.0f);
  EXPECT_EQ(r.word92, 1);
  ASSERT_EQ(r.points.size(), 3u);
  EXPECT_EQ(r.points[0].flag, 0);
  EXPECT_EQ(r.points[1].flag, 1);
  EXPECT_EQ(r.points[2].flag, 0);
  EXPECT_EQ(r.points[2].x, static_cast<float>(p[2][0]));
  EXPECT_EQ(r.points[2].y, static_cast<float>(p[2][1]));
  EXPECT_EQ(d.directory, std::vector<std::int32_t>{1});
  EXPECT_EQ(d.symtab[1].name, "HSI00V1L0C0 ");
}

TEST_F(DbgPathFileTest, ManyPathsDecode) {
  struct Case {
    const char* name;
    int paths;
    const char* field;
  } cases[] = {{"one", 1, "ONE         "},
               {"three", 3, "THREE       "},
               {"thousand1", 1001, "THOUSAND1   "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnfCmnFL f;
    ASSERT_EQ(NSkvnOpnCmnFL(&f, (std::string("path/") + c.name).c_str(), 0.75), 0);
    std::vector<std::vector<P3>> put;
    for (int i = 0; i < c.paths; ++i) {
      put.push_back(pointsOf(i % 9, i));  // 0 to 8 points
      ASSERT_EQ(NSkvnPutCmnFL(&f, static_cast<int>(put.back().size()),
                              reinterpret_cast<const double(*)[3]>(put.back().data())),
                0);
    }
    if (c.paths == 1001) {
      EXPECT_EQ(f.symcap, 1100);  // grown by 100 at the 1001st path
    }
    ASSERT_EQ(NSkvnClsCmnFL(&f), 0);
    DbgPathFile d = ReadDbgPathFile(std::string("path/") + c.name);
    ASSERT_EQ(d.error, "");
    ASSERT_EQ(d.paths.size(), put.size());
    for (std::size_t i = 0; i < put.size(); ++i) {
      ASSERT_EQ(d.paths[i].points.size(), put[i].size());
      EXPECT_EQ(d.paths[i].radius, 0.75f);
      for (std::size_t k = 0; k < put[i].size(); ++k) {
        const int flag = k == 0 || k + 1 == put[i].size() ? 0 : 1;
        EXPECT_EQ(d.paths[i].points[k].flag, flag);
        EXPECT_EQ(d.paths[i].points[k].z, static_cast<float>(put[i][k][2]));
      }
      EXPECT_EQ(d.directory[i], static_cast<std::int32_t>(i + 1));
    }
    EXPECT_EQ(d.symtab.back().name, c.field);
  }
}

TEST_F(DbgPathFileTest, RecordNotOpenIsRefused) {
  NSkvnfCmnFL f;
  std::memset(&f, 0, sizeof f);  // symcap 0: never opened
  const double p[2][3] = {{0, 0, 0}, {1, 1, 1}};
  EXPECT_EQ(NSkvnPutCmnFL(&f, 2, p), -1);
  EXPECT_EQ(NSkvnClsCmnFL(&f), -1);
  // After a failed open (no directory of that name) the record stays closed.
  EXPECT_EQ(NSkvnOpnCmnFL(&f, "./path/nodir/x", 1.0), 0);  // the separator is folded away
  EXPECT_EQ(NSkvnClsCmnFL(&f), -1);
  ASSERT_EQ(unlink("path/nodir_x"), 0);
  ASSERT_EQ(rmdir("path"), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnOpnCmnFL(&f, "./path/gone", 1.0), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "path file ./path/gone Bfopn error\n");
  EXPECT_EQ(NSkvnPutCmnFL(&f, 2, p), -1);
  EXPECT_EQ(NSkvnClsCmnFL(&f), -1);
}

TEST_F(DbgPathFileTest, NamesStayUnderPath) {
  struct Case {
    const char* given;
    const char* file;
  } cases[] = {
      {"./path/../../evil", "path/_._.._evil"},
      {"../evil", "path/_._evil"},
      {"/tmp/evil", "path/_tmp_evil"},
      {"path/a b", "path/a_b"},
      {"", "path/_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    NSkvnfCmnFL f;
    ASSERT_EQ(NSkvnOpnCmnFL(&f, c.given, 1.0), 0);
    const double p[2][3] = {{0, 0, 0}, {1, 1, 1}};
    ASSERT_EQ(NSkvnPutCmnFL(&f, 2, p), 0);
    ASSERT_EQ(NSkvnClsCmnFL(&f), 0);
    EXPECT_EQ(ReadDbgPathFile(c.file).error, "");
  }
  EXPECT_FALSE(korvan_test::FileExists("../evil"));
  EXPECT_FALSE(korvan_test::FileExists("evil"));
  // A link planted at the name is never followed.
  korvan_test::WriteFile("outside", "keep");
  ASSERT_EQ(symlink("../outside", "path/LNK"), 0);
  NSkvnfCmnFL f;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnOpnCmnFL(&f, "./path/LNK", 1.0), -1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(korvan_test::ReadFile("outside"), "keep");
  // A file of an earlier run is replaced.
  korvan_test::WriteFile("path/old", "old contents");
  ASSERT_EQ(NSkvnOpnCmnFL(&f, "./path/old", 1.0), 0);
  EXPECT_EQ(NSkvnClsCmnFL(&f), -1);
  EXPECT_EQ(korvan_test::ReadFile("path/old").size(), 112u);
}

TEST_F(DbgPathFileTest, NamesFromTheCaseName) {
  char out[64];
  std::strcpy(NSkvnxPrmSet.slvPrmSP->casNam, "case12345678");
  ASSERT_EQ(NSkvnDbgFlNam("Rmv", 9, "O3", out, sizeof out), 0);
  EXPECT_STREQ(out, "./path/Rmve12345O3");
  std::strcpy(NSkvnxPrmSet.slvPrmSP->casNam, "ab");
  ASSERT_EQ(NSkvnDbgFlNam("ARE", 11, "U", out, sizeof out), 0);
  EXPECT_STREQ(out, "./path/AREU");
  std::strcpy(NSkvnxPrmSet.slvPrmSP->casNam, "../x/..y");
  ASSERT_EQ(NSkvnDbgFlNam(nullptr, 0, "B01", out, sizeof out), 0);
  EXPECT_STREQ(out, "./path/_._x_..yB01");
}

// A shape of n points chained in list order and along the valid chain.
struct Shape {
  NSkvnfShpAr s{};
  explicit Shape(int n) {
    EXPECT_EQ(NSkvnIniShpAr(&s, 1), 0);
    NSkvnfArePnt* prev = nullptr;
    for (int i = 0; i < n; ++i) {
      NSkvnfArePnt* p = NSkvnGetShpPt(&s);
      p->pF = 1;
      p->tF = static_cast<std::uint8_t>(i % 2);
      p->pnt[0] = i;
      p->ofp[0] = -i;
      if (prev != nullptr) {
        prev->nxtSP = p;
        prev->nxvSP = p;
      } else {
        s.pntFstSP = p;
      }
      p->preSP = p->prvSP = prev;
      prev = p;
    }
    s.pntLstSP = prev;
  }
  ~Shape() { NSkvnFreShpAr(&s); }
};

TEST_F(DbgPathFileTest, ShapePoints) {
  Shape sh(6);
  sh.s.pntFstSP->nxtSP->pF = 0;  // point 1 invalid
  ASSERT_EQ(NSkvnPutPntFL(&sh.s, 0, "./path/shp0"), 0);
  ASSERT_EQ(NSkvnPutPntFL(&sh.s, 1, "./path/shp1"), 0);
  ASSERT_EQ(NSkvnPutPntFL(&sh.s, 11, "./path/shp11"), 0);
  DbgPathFile d0 = ReadDbgPathFile("path/shp0"), d1 = ReadDbgPathFile("path/shp1"),
              d11 = ReadDbgPathFile("path/shp11");
  ASSERT_EQ(d0.error + d1.error + d11.error, "");
  ASSERT_EQ(d0.paths[0].points.size(), 5u);
  EXPECT_EQ(d0.paths[0].points[1].x, 2.0f);  // the touch point T
  EXPECT_EQ(d1.paths[0].points[1].x, -2.0f);  // the tool centre C
  ASSERT_EQ(d11.paths[0].points.size(), 2u);   // valid and marked: 3 and 5
  EXPECT_EQ(d11.paths[0].points[1].x, -5.0f);
}

// Exactly 50,000 points are all written and the call succeeds; one more is
// cut off and reported.
TEST_F(DbgPathFileTest, ShapePointLimit) {
  Shape full(50000);
  EXPECT_EQ(NSkvnPutPntFL(&full.s, 0, "./path/full"), 0);
  EXPECT_EQ(ReadDbgPathFile("path/full").paths.at(0).points.size(), 50000u);
  Shape over(50001);
  EXPECT_EQ(NSkvnPutPntFL(&over.s, 0, "./path/over"), -1);
  EXPECT_EQ(ReadDbgPathFile("path/over").paths.at(0).points.size(), 50000u);
}

TEST_F(DbgPathFileTest, OffsetAreaDataAndClInfo) {
  double a[3][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  double b[2][3] = {{5, 5, 5}, {6, 6, 6}};
  NSkvnfPntsLin lins[2] = {{3, nullptr, nullptr, nullptr, a}, {2, nullptr, nullptr, nullptr, b}};
  NSkvnfUnCutRng bas{};
  bas.numLinDat = 2;
  bas.linDatSP = lins;
  NSkvnfUnCutRng ast{};
  ast.numLinDat = 1;
  ast.linDatSP = &lins[1];
  NSkvnfOffAreaDat od{};
  od.numLine = 2;
  od.basLinSP = &bas;
  od.astLinSP = &ast;
  ASSERT_EQ(NSkvnPutDbgFL("./path/offset", 0, 0, nullptr, &od, nullptr, nullptr), 0);
  DbgPathFile d = ReadDbgPathFile("path/offset");
  ASSERT_EQ(d.error, "");
  ASSERT_EQ(d.paths.size(), 3u);
  EXPECT_EQ(d.paths[2].points[1].z, 6.0f);

  NSplbfPlyLPnt pp[2] = {};
  pp[1].cpntA[0] = 9;
  NSplbfEltPPts el{};
  el.numPnt = 2;
  el.pntsSP = pp;
  NSkvnfCLInf inf[3] = {};
  inf[0].clType = 7;
  inf[0].clPtrSP = &el;
  inf[1].clType = 3;
  inf[1].clPtrSP = &el;
  inf[2].clType = 7;
  inf[2].clPtrSP = &el;
  NSkvnfCLInfHed hed{0, 3, 3, inf};
  ASSERT_EQ(NSkvnPutDbgFL("./path/cl", 0, 0, nullptr, nullptr, nullptr, &hed), 0);
  DbgPathFile c = ReadDbgPathFile("path/cl");
  ASSERT_EQ(c.error, "");
  ASSERT_EQ(c.paths.size(), 2u);
  EXPECT_EQ(c.paths[1].points[1].x, 9.0f);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnPutDbgFL("./path/none", 0, 0, nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n[NSkvnPutDbgFL ERROR] Input Parameter\n");
}

// CL make lines are read back from the work file of the CL stage; while
// that reader is not available the writer fails and still closes its file.
TEST_F(DbgPathFileTest, ClMakeLinesNeedTheWorkFile) {
  NSkvnfPntsLin pl{};
  NSkvnfCutPos cp{};
  cp.pntsLinSP = &pl;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnPutDbgFL("./path/lines", 0, 1, &cp, nullptr, nullptr, nullptr), -4);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ReadDbgPathFile("path/lines").size, 112u);
}

TEST_F(DbgPathFileTest, UncutRegionRanges) {
  const std::int32_t xNo[2] = {0, 1}, yNo[2] = {-1, -1};
  NSkvnfUnCutRegion* ucr = nullptr;
  ASSERT_EQ(NSkvnMakUcr00(1, xNo, yNo, &ucr), 0);
  NSkvnfUnCutRng* scn = &ucr->xScnSP[0];
  scn->numLinDat = 1;
  scn->linDatSP = static_cast<NSkvnfPntsLin*>(BmCAllocArea(1, sizeof(NSkvnfPntsLin)));
  scn->linDatSP[0].numPnt = 8;
  scn->linDatSP[0].pntsSP = static_cast<double(*)[3]>(BmCAllocArea(1, 8 * 24));
  for (int i = 0; i < 8; ++i) scn->linDatSP[0].pntsSP[i][0] = i;
  scn->numRng = 3;
  scn->rngSP = static_cast<NSkvnfScnRng*>(BmCAllocArea(1, 3 * sizeof(NSkvnfScnRng)));
  const double pars[3][2] = {{0.5, 2.5}, {3.0, 4.0}, {4.5, 6.5}};
  for (int r = 0; r < 3; ++r) {
    NSkvnfScnRng& g = scn->rngSP[r];
    g.clpStS.type = 1;
    g.clpEdS.type = 2;
    g.clpStS.par = pars[r][0];
    g.clpEdS.par = pars[r][1];
    g.clpStS.pntS[0] = pars[r][0];
    g.clpEdS.pntS[0] = pars[r][1];
  }
  scn->rngSP[1].type = NSkvncRngDel;
  EXPECT_EQ(NSkvnDmpUcrFL(0, ucr, "./path/ucr"), 0);
  DbgPathFile d = ReadDbgPathFile("path/ucr");
  ASSERT_EQ(d.error, "");
  ASSERT_EQ(d.paths.size(), 2u);  // the deleted range is left out
  ASSERT_EQ(d.paths[0].points.size(), 4u);  // 0.5, 1, 2, 2.5
  EXPECT_EQ(d.paths[0].points[3].x, 2.5f);
  EXPECT_EQ(d.paths[1].points[1].x, 5.0f);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnDmpUcrFL(0, nullptr, "./path/ucr2"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n[NSkvnDmpUcrFL ERROR] Input Parameter\n");
  EXPECT_EQ(NSkvnFreUcr00(ucr), 0);
}

// A point list of an area as one path; 10,000 points or more give -1 with
// the first 10,000 written.
TEST_F(DbgPathFileTest, AreaPointList) {
  const std::vector<P3> p = pointsOf(5, 2);
  ASSERT_EQ(NSkvnPutAreCL(5, reinterpret_cast<const double(*)[3]>(p.data()), "AreaLine"), 0);
  DbgPathFile d = ReadDbgPathFile("path/AreaLine");
  ASSERT_EQ(d.error, "");
  ASSERT_EQ(d.paths.size(), 1u);
  EXPECT_EQ(d.paths[0].radius, 2.5f);
  ASSERT_EQ(d.paths[0].points.size(), 5u);
  EXPECT_EQ(d.paths[0].points[4].x, static_cast<float>(p[4][0]));
  const std::vector<P3> big = pointsOf(10001, 0);
  ASSERT_EQ(NSkvnPutAreCL(10001, reinterpret_cast<const double(*)[3]>(big.data()), "AreaBig"), -1);
  DbgPathFile b = ReadDbgPathFile("path/AreaBig");
  ASSERT_EQ(b.error, "");
  ASSERT_EQ(b.paths.size(), 1u);
  EXPECT_EQ(b.paths[0].points.size(), 10000u);
}

}  // namespace
