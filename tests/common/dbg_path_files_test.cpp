// The run's debug path files: the files byte for byte against the
// independent writer of tests/support, their names, the selection of cut
// planes, the model transform, the table switch, links at the name and the
// scan-polyline writer fetching points from the polyline store.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "scan/dbg_path_internal.h"
#include "tests/common/cmn_fixture.h"
#include "tests/support/dbg_path_reader.h"
#include "tests/support/dbg_path_writer.h"

namespace {

using cmntest::CmnTest;
using korvan_test::BuildDbgPathFile;
using korvan_test::DbgPathSpec;
using korvan_test::ReadFile;
using P3 = std::array<float, 3>;

const std::string kTabs("\t\t\t\t\t\t\0\0\0\0\0\0", 12);

class DbgPathFiles : public CmnTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(NScmnDbgPthTrm(), 0);  // nothing left open
    CmnTest::TearDown();
  }
  // Entry k of the table with file, key and kind; the table on.
  NScmnfDbgPth* Entry(int k, const char* file, std::int32_t key, std::uint8_t kind = 0) {
    NScmnfDbgPthSet* t = NScmnxDbgPth;
    NScmnfDbgPth* e = &t->entA[k];
    std::snprintf(e->filNam, sizeof e->filNam, "%s", file);
    e->key = key;
    e->kind = kind;
    t->entNum = std::max(t->entNum, k + 1);
    t->pthOn = 1;
    return e;
  }
  static std::vector<NSplbfPlyLPnt> Pnts(const std::vector<P3>& v) {
    std::vector<NSplbfPlyLPnt> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      for (int k = 0; k < 3; ++k) out[i].cpntA[k] = v[i][k];
    }
    return out;
  }
};

TEST_F(DbgPathFiles, FilesEqualTheIndependentWriter) {
  struct Case {
    const char* name;
    const char* file;
    std::string own;  // the file's SYMTAB name
    std::vector<std::vector<P3>> paths;
  } cases[] = {
      {"a file without paths", "empty.dat", "EMPTY.DAT   ", {}},
      {"one path of 3 points", "dir/path1.dat", "PATH1.DAT   ", {{{1, 2, 3}, {4, 5, 6}, {7.5f, -8, 9}}}},
      {"paths of 1 to 9 points", "many", "MANY        ",
       {{{0, 0, 0}},
        {{1, 1, 1}, {2, 2, 2}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {3, 3, 3},
         {4, 4, 4}}}},
      {"a long name is cut at 12", "a_long_file_name.bin", "A_LONG_FILE_", {{{1, 1, 1}, {2, 2, 2}}}},
  };
  ASSERT_EQ(mkdir("dir", 0755), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NScmnfDbgPth* e = Entry(0, c.file, 74656);
    ASSERT_EQ(NScmnDbgPthOpn(e), 0);
    for (const auto& p : c.paths) {
      std::vector<double> xyz;
      for (const P3& q : p) xyz.insert(xyz.end(), q.begin(), q.end());
      ASSERT_EQ(NScmnDbgPthAdd(e, static_cast<int>(p.size()),
                               reinterpret_cast<const double(*)[3]>(xyz.data())),
                0);
    }
    ASSERT_EQ(NScmnDbgPthCls(e), c.paths.empty() ? 2 : 0);
    const std::string got = ReadFile(c.file);
    EXPECT_EQ(got, BuildDbgPathFile({c.own, kTabs, 0.0f, c.paths}));
    const korvan_test::DbgPathFile d = korvan_test::ReadDbgPathFile(c.file, kTabs);
    EXPECT_EQ(d.error, "");
    if (c.paths.size() == 1 && c.paths[0].size() == 3) {
      // 148 bytes in blocks 1 and 2, the index in 3, the SYMTAB in 4.
      EXPECT_EQ(got.size(), 5u * 112u);
      EXPECT_EQ(d.symBlock, 4);
      EXPECT_EQ(d.symWords, 24);
      EXPECT_EQ(d.symtab[0].words[5], 37);
      ASSERT_EQ(d.paths.size(), 1u);
      EXPECT_EQ(d.paths[0].points[0].flag, 0);
      EXPECT_EQ(d.paths[0].points[1].flag, 1);
      EXPECT_EQ(d.paths[0].points[2].flag, 0);
    }
    if (c.paths.empty()) {
      EXPECT_EQ(got.size(), 112u);
    }
  }
}

TEST_F(DbgPathFiles, TheTableSwitchAndTheRunRoad) {
  NScmnfDbgPth* e = Entry(0, "scan.dat", 74660);
  Entry(1, "other.dat", 74656);
  NScmnxDbgPth->pthOn = 0;  // entries without DBGPATHPRM: nothing opens
  ASSERT_EQ(NScmnDbgPthIni(), 0);
  EXPECT_FALSE(korvan_test::FileExists("scan.dat"));
  int found = 9;
  NScmnfDbgPth* ent = e;
  ASSERT_EQ(NScmnDbgPthFind(74660, &found, &ent), 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(ent, nullptr);
  EXPECT_EQ(NScmnDbgPthTrm(), 0);

  NScmnxDbgPth->pthOn = 1;
  ASSERT_EQ(NScmnDbgPthIni(), 0);
  ASSERT_EQ(NScmnDbgPthFind(74660, &found, &ent), 0);
  ASSERT_EQ(found, 1);
  EXPECT_EQ(ent, e);
  ASSERT_EQ(NScmnDbgPthFind(12345, &found, &ent), 0);
  EXPECT_EQ(found, 0);
  // The scan writer writes tool centres; one point alone writes nothing.
  std::vector<NSplbfPlyLPnt> pts = Pnts({{1, 2, 3}, {4, 5, 6}});
  pts[0].tpntA[0] = 99;
  ASSERT_EQ(NScmnDbgPthScn(e, 2, pts.data()), 0);
  ASSERT_EQ(NScmnDbgPthScn(e, 1, pts.data()), 0);
  ASSERT_EQ(NScmnDbgPthScn(e, 0, pts.data()), 0);
  ASSERT_EQ(NScmnDbgPthTrm(), 0);
  EXPECT_EQ(ReadFile("scan.dat"), BuildDbgPathFile({"SCAN.DAT    ", kTabs, 0, {{{1, 2, 3}, {4, 5, 6}}}}));
  EXPECT_EQ(ReadFile("other.dat"), BuildDbgPathFile({"OTHER.DAT   ", kTabs, 0, {}}));
}

TEST_F(DbgPathFiles, KindOneWritesOnlyTheSelectedCutPlanes) {
  // "XY NO 3 5": planes 3 to 5 of both directions.
  NScmnfDbgPthSet* t = NScmnxDbgPth;
  t->dir = 3;
  t->selKnd = 2;
  t->noA[0] = 3;
  t->noA[1] = 5;
  NScmnfDbgPth* sel = Entry(0, "sel.dat", 1, 1);
  NScmnfDbgPth* all = Entry(1, "all.dat", 2, 0);
  ASSERT_EQ(NScmnDbgPthIni(), 0);
  std::vector<std::vector<P3>> want;
  for (int dir = 0; dir < 2; ++dir) {
    for (int no = 0; no < 8; ++no) {
      t->curDir = dir;
      t->curNo = no;
      const P3 a{static_cast<float>(dir), static_cast<float>(no), 0}, b{1, 1, 1};
      std::vector<NSplbfPlyLPnt> pts = Pnts({a, b});
      ASSERT_EQ(NScmnDbgPthScn(sel, 2, pts.data()), 0);
      ASSERT_EQ(NScmnDbgPthScn(all, 2, pts.data()), 0);
      if (no >= 3 && no <= 5) want.push_back({a, b});
    }
  }
  ASSERT_EQ(NScmnDbgPthTrm(), 0);
  EXPECT_EQ(ReadFile("sel.dat"), BuildDbgPathFile({"SEL.DAT     ", kTabs, 0, want}));
  EXPECT_EQ(korvan_test::ReadDbgPathFile("all.dat", kTabs).paths.size(), 16u);
  // "X" by position: direction 1 is never written; positions outside the
  // range are not either.
  t->dir = 1;
  t->selKnd = 1;
  t->posA[0] = -1;
  t->posA[1] = 1;
  sel = Entry(0, "pos.dat", 1, 1);
  t->entNum = 1;
  ASSERT_EQ(NScmnDbgPthIni(), 0);
  const double cases[][2] = {{0, 0.5}, {0, 1.5}, {1, 0.5}, {0, -1}};
  for (const auto& c : cases) {
    t->curDir = static_cast<int>(c[0]);
    t->curPos = c[1];
    std::vector<NSplbfPlyLPnt> pts = Pnts({{0, 0, 0}, {1, 1, 1}});
    ASSERT_EQ(NScmnDbgPthScn(sel, 2, pts.data()), 0);
  }
  ASSERT_EQ(NScmnDbgPthTrm(), 0);
  EXPECT_EQ(korvan_test::ReadDbgPathFile("pos.dat", kTabs).paths.size(), 2u);
}

TEST_F(DbgPathFiles, PointsGoBackThroughTheModelTransform) {
  // x' = -y + 10, y' = x + 20, z' = z + 30: back, x = y' - 20, y = 10 - x'.
  double turn[16] = {0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};
  ASSERT_EQ(NSapiSetMtx02(turn), 0);
  std::vector<NSplbfPlyLPnt> pts = Pnts({{10, 20, 30}, {11, 25, 31}});
  pts[1].tpntA[0] = 11, pts[1].tpntA[1] = 25, pts[1].tpntA[2] = 31;
  NSplbfPlyLPnt* copy = nullptr;
  ASSERT_EQ(NScmnDbgPthTrn(2, pts.data(), &copy), 0);
  const double want[2][3] = {{0, 0, 0}, {5, -1, 1}};
  for (int i = 0; i < 2; ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(copy[i].cpntA[k], want[i][k], 1e-12);
  }
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(copy[1].tpntA[k], want[1][k], 1e-12);
  EXPECT_EQ(pts[1].cpntA[0], 11);  // the given points stay
  BmFreeArea(copy);
  EXPECT_EQ(NScmnDbgPthTrn(0, pts.data(), &copy), 0);
  EXPECT_EQ(copy, nullptr);

  NScmnfDbgPth* mapped = Entry(0, "mapped", 1, 0);
  NScmnfDbgPth* raw = Entry(1, "raw", 2, 95);
  ASSERT_EQ(NScmnDbgPthIni(), 0);
  ASSERT_EQ(NScmnDbgPthScn(mapped, 2, pts.data()), 0);
  ASSERT_EQ(NScmnDbgPthScn(raw, 2, pts.data()), 0);
  ASSERT_EQ(NScmnDbgPthTrm(), 0);
  EXPECT_EQ(ReadFile("mapped"), BuildDbgPathFile({"MAPPED      ", kTabs, 0, {{{0, 0, 0}, {5, -1, 1}}}}));
  EXPECT_EQ(ReadFile("raw"), BuildDbgPathFile({"RAW         ", kTabs, 0, {{{10, 20, 30}, {11, 25, 31}}}}));
}

TEST_F(DbgPathFiles, AFailingCloseLeavesNoOtherFileOpen) {
  NScmnfDbgPth* bad = Entry(0, "bad.dat", 1);
  Entry(1, "good.dat", 2);
  ASSERT_EQ(NScmnDbgPthIni(), 0);
  bad->fil.symcap = 1050;  // a record gone wrong: not a whole hundred
  EXPECT_EQ(NScmnDbgPthTrm(), -1);
  // The entry after the failing one is finished all the same.
  EXPECT_EQ(ReadFile("good.dat"), BuildDbgPathFile({"GOOD.DAT    ", kTabs, 0, {}}));
  bad->fil.symcap = 1000;
  EXPECT_EQ(NScmnDbgPthCls(bad), 2);
}

TEST_F(DbgPathFiles, ALinkAtTheNameIsNeverFollowed) {
  korvan_test::WriteFile("outside", "keep");
  ASSERT_EQ(symlink("outside", "link.dat"), 0);
  NScmnfDbgPth* e = Entry(0, "link.dat", 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NScmnDbgPthOpn(e), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "path file link.dat Bfopn error\n");
  EXPECT_EQ(ReadFile("outside"), "keep");
  // The entry that did not open neither writes nor fails the end of the run.
  const double p[2][3] = {{0, 0, 0}, {1, 1, 1}};
  testing::internal::CaptureStdout();
  EXPECT_EQ(NScmnDbgPthAdd(e, 2, p), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "path file is not initialized\n");
  EXPECT_EQ(NScmnDbgPthCls(e), 2);
  EXPECT_EQ(NScmnDbgPthCls(nullptr), 1);
  // A file of an earlier run is replaced.
  korvan_test::WriteFile("old.dat", std::string(500, 'x'));
  e = Entry(0, "old.dat", 1);
  ASSERT_EQ(NScmnDbgPthOpn(e), 0);
  EXPECT_EQ(NScmnDbgPthCls(e), 2);
  EXPECT_EQ(ReadFile("old.dat"), BuildDbgPathFile({"OLD.DAT     ", kTabs, 0, {}}));
}

TEST_F(DbgPathFiles, ScanPolylinesComeFromTheStore) {
  int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(NSplbIofInt(), 0);
  ASSERT_EQ(NSplbIofPlIoI(10, groups), 0);
  NSkvnxPrmSet.slvPrmSP->clArrange = 1;
  NSscnfScnPlyL plys[3]{};
  // One filed polyline, one in memory, one without points.
  auto* a = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, 3 * sizeof(NSplbfPlyLPnt)));
  for (int i = 0; i < 3; ++i) a[i].cpntA[0] = i;
  plys[0].NPNT = 3;
  plys[0].PNTP = a;
  ASSERT_EQ(NSplbIofPlPtA(2, 1, 1, &plys[0]), 0);
  ASSERT_EQ(plys[0].PNTP, nullptr);
  std::vector<NSplbfPlyLPnt> mem = Pnts({{7, 7, 7}, {8, 8, 8}});
  plys[1].NPNT = 2;
  plys[1].PNTP = mem.data();
  NScmnfDbgPth* e = Entry(0, "scn.dat", 74660);
  ASSERT_EQ(NScmnDbgPthIni(), 0);
  ASSERT_EQ(NScmnDbgPthPutSPlyL(e, 3, plys), 0);
  EXPECT_EQ(plys[0].PNTP, nullptr);
  // A polyline whose address names nothing filed fails.
  NSscnfScnPlyL bad{};
  bad.NPNT = 2;
  bad.adr = {2, 1, 99900, 2};
  testing::internal::CaptureStdout();
  EXPECT_EQ(NScmnDbgPthPutSPlyL(e, 1, &bad), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("NScmnDbgPthPutSPlyL ERROR = ", 0), 0u);
  ASSERT_EQ(NScmnDbgPthTrm(), 0);
  EXPECT_EQ(NSplbIofTrm(), 0);
  EXPECT_EQ(ReadFile("scn.dat"),
            BuildDbgPathFile({"SCN.DAT     ", kTabs, 0,
                              {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{7, 7, 7}, {8, 8, 8}}}}));
}

TEST_F(DbgPathFiles, TemporaryPolylinesBySettingAndKind) {
  int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(NSplbIofInt(), 0);
  ASSERT_EQ(NSplbIofPlIoI(10, groups), 0);
  ASSERT_EQ(NSplbIofTpIoI(50), 0);
  NSkvnxPrmSet.slvPrmSP->clArrange = 1;
  // A surface piece of entity 7 in memory, a boundary piece of entity 8
  // parked in store type 0, a boundary piece of entity 7 in memory.
  std::vector<NSplbfPlyLPnt> srf = Pnts({{1, 0, 0}, {2, 0, 0}});
  std::vector<NSplbfPlyLPnt> bnd7 = Pnts({{3, 0, 0}, {4, 0, 0}});
  NSscnfTmpPlyL t[3]{};
  t[0].NPNT = 2, t[0].PNTP = srf.data(), t[0].ENTID = 7, t[0].ENTT = 1;
  auto* parked = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, 2 * sizeof(NSplbfPlyLPnt)));
  parked[0].cpntA[0] = 5, parked[1].cpntA[0] = 6;
  t[1].NPNT = 2, t[1].PNTP = parked, t[1].ENTID = 8, t[1].ENTT = 2;
  ASSERT_EQ(NSplbIofTpPtA(1, &t[1]), 0);
  ASSERT_EQ(t[1].PNTP, nullptr);
  t[2].NPNT = 2, t[2].PNTP = bnd7.data(), t[2].ENTID = 7, t[2].ENTT = 2;
  NScmnfDbgPth* all = Entry(0, "all.dat", 1, 0);
  NScmnfDbgPth* bnd = Entry(1, "bnd.dat", 2, 12);  // a kind ending in 2
  ASSERT_EQ(NScmnDbgPthIni(), 0);
  ASSERT_EQ(NScmnDbgPthPutTPlyL(all, 3, t), 0);
  ASSERT_EQ(NScmnDbgPthPutTPlyL(bnd, 3, t), 0);
  NScmnxDbgPth->entId = 7;  // DBGPATHEID: the pieces of entity 7 alone
  ASSERT_EQ(NScmnDbgPthPutTPlyL(all, 3, t), 0);
  EXPECT_EQ(t[1].PNTP, nullptr);
  ASSERT_EQ(NScmnDbgPthTrm(), 0);
  EXPECT_EQ(NSplbIofTrm(), 0);
  const std::vector<P3> a{{1, 0, 0}, {2, 0, 0}}, b{{5, 0, 0}, {6, 0, 0}}, c{{3, 0, 0}, {4, 0, 0}};
  EXPECT_EQ(ReadFile("all.dat"), BuildDbgPathFile({"ALL.DAT     ", kTabs, 0, {a, b, c, a, c}}));
  EXPECT_EQ(ReadFile("bnd.dat"), BuildDbgPathFile({"BND.DAT     ", kTabs, 0, {b, c}}));
}

}  // namespace
