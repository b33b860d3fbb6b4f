// Figure-file reader: files of the independent writer and of the module's
// own writer read back block for block, stepping through the directory,
// buffers too small, the version check, slots and statuses, files whose
// writing stopped early, and the snap of the version conversion.
#include <string>
#include <vector>

#include "base/bdg.h"
#include "tests/entity/fig_fixture.h"

namespace fig_test {
namespace {

using korvan_test::BuildFigure;
using korvan_test::FigSet32;
using korvan_test::ReadFile;
using korvan_test::WriteFile;

struct Opened {
  std::int32_t fileid = 0, atrsiz = 0, entnum = 0, lopsiz = 0, bndsiz = 0, vtxsiz = 0;
};

int Open(const char* path, Opened* o) {
  return NSfigGetOpn(nullptr, path, &o->fileid, &o->atrsiz, &o->entnum, &o->lopsiz, &o->bndsiz,
                     &o->vtxsiz);
}

// Reads the model of an open file back: entities in directory order with
// their data, and the topology blocks. Names and attribute contents are not
// handed out by the reader; attribute sizes come back as blocks of that many
// zero bytes.
void ReadModel(const Opened& o, FigModel* m) {
  std::int32_t entid = 0;
  for (std::int32_t k = 1; k <= o.entnum; ++k) {
    FigEntity e;
    std::int32_t next = entid, size = 0, atr = 0;
    int rc = NSfigGetSeq02(o.fileid, &e.type, &next, &size, &atr, &e.cadid, &e.mark);
    ASSERT_EQ(rc, k == o.entnum ? 1 : 0);
    ASSERT_EQ(next, k == o.entnum ? 0 : k + 1);
    std::int32_t ssize = 0, satr = 0;
    ASSERT_EQ(NSfigGetSiz(o.fileid, k, &ssize, &satr), 0);
    EXPECT_EQ(ssize, size);
    EXPECT_EQ(satr, atr);
    e.data.assign(static_cast<std::size_t>(size), '\0');
    std::int32_t type = 0, got = 0;
    ASSERT_EQ(NSfigGetData(o.fileid, k, size, &type, &got, e.data.data()), 0);
    EXPECT_EQ(type, e.type);
    EXPECT_EQ(got, size);
    e.attr.assign(static_cast<std::size_t>(atr), '\0');
    m->ents.push_back(e);
    entid = next;
  }
  const std::pair<std::int32_t, std::string*> tops[] = {
      {2100, &m->loops}, {2200, &m->bounds}, {2300, &m->verts}};
  const std::int32_t sizes[] = {o.lopsiz, o.bndsiz, o.vtxsiz};
  for (int i = 0; i < 3; ++i) {
    tops[i].second->assign(static_cast<std::size_t>(sizes[i]), '\0');
    std::int32_t got = -1;
    ASSERT_EQ(NSfigGetTop(o.fileid, tops[i].first, sizes[i], &got, tops[i].second->data()), 0);
    EXPECT_EQ(got, sizes[i]);
  }
}

void ExpectSameBlocks(const FigModel& want, const FigModel& got) {
  ASSERT_EQ(got.ents.size(), want.ents.size());
  for (std::size_t k = 0; k < want.ents.size(); ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(got.ents[k].type, want.ents[k].type);
    EXPECT_EQ(got.ents[k].cadid, want.ents[k].cadid);
    EXPECT_EQ(got.ents[k].mark, want.ents[k].mark);
    EXPECT_EQ(got.ents[k].data, want.ents[k].data);
    EXPECT_EQ(got.ents[k].attr.size(), want.ents[k].attr.size());
  }
  EXPECT_EQ(got.loops, want.loops);
  EXPECT_EQ(got.bounds, want.bounds);
  EXPECT_EQ(got.verts, want.verts);
}

TEST_F(FigTest, FileOfTheIndependentWriterReadsBack) {
  FigModel m = SampleModel();
  WriteFile("indep.fig", BuildFigure(m));
  Opened o;
  ASSERT_EQ(Open("indep.fig", &o), 0);
  EXPECT_EQ(o.fileid, 1);
  EXPECT_EQ(o.entnum, 7);
  EXPECT_EQ(o.atrsiz, static_cast<std::int32_t>(m.model_attr.size()));
  EXPECT_EQ(o.lopsiz, 16);
  EXPECT_EQ(o.bndsiz, 80);
  EXPECT_EQ(o.vtxsiz, 16);
  FigModel got;
  ReadModel(o, &got);
  ExpectSameBlocks(m, got);
  EXPECT_EQ(NSfigGetCls(o.fileid), 0);
  EXPECT_EQ(NSfigxRedNum, 0);
}

TEST_F(FigTest, ModelWrittenByTheModuleReadsBackTheSame) {
  FigModel m = SampleModel();
  WriteModel("own.fig", m);
  Opened o;
  ASSERT_EQ(Open("own.fig", &o), 0);
  FigModel got;
  ReadModel(o, &got);
  ExpectSameBlocks(m, got);
  EXPECT_EQ(NSfigGetCls(o.fileid), 0);
}

TEST_F(FigTest, StepsThroughThreeEntitiesAndRefusesNumbersBeyond) {
  FigModel m = SampleModel();
  m.ents.resize(3);
  WriteFile("three.fig", BuildFigure(m));
  Opened o;
  ASSERT_EQ(Open("three.fig", &o), 0);
  std::int32_t entid = 0, type = 0, size = 0, atr = 0, cadid = 0, mark = 0;
  const int results[] = {0, 0, 1};
  const std::int32_t nexts[] = {2, 3, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(NSfigGetSeq02(o.fileid, &type, &entid, &size, &atr, &cadid, &mark), results[i]);
    EXPECT_EQ(entid, nexts[i]);
    EXPECT_EQ(cadid, 101 + i);
  }
  entid = 4;
  size = atr = cadid = mark = 99;
  EXPECT_EQ(NSfigGetSeq02(o.fileid, &type, &entid, &size, &atr, &cadid, &mark), -4);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(atr, 0);
  EXPECT_EQ(cadid, 0);
  EXPECT_EQ(mark, 0);

  std::int32_t entsiz = 0;
  EXPECT_EQ(NSfigGetSiz(o.fileid, 0, &entsiz, &atr), -3);
  EXPECT_EQ(NSfigGetSiz(o.fileid, 4, &entsiz, &atr), -3);
  std::vector<char> buf(4096);
  EXPECT_EQ(NSfigGetData(o.fileid, 0, 4096, &type, &entsiz, buf.data()), 1);
  EXPECT_EQ(NSfigGetData(o.fileid, 4, 4096, &type, &entsiz, buf.data()), 1);
  EXPECT_EQ(entsiz, 0);
}

TEST_F(FigTest, BuffersTooSmallGetTheSizeNeeded) {
  WriteFile("s.fig", BuildFigure(SampleModel()));
  Opened o;
  ASSERT_EQ(Open("s.fig", &o), 0);
  std::int32_t size = 0, atr = 0, type = 0, got = 0;
  ASSERT_EQ(NSfigGetSiz(o.fileid, 2, &size, &atr), 0);
  std::vector<char> buf(static_cast<std::size_t>(size));
  EXPECT_EQ(NSfigGetData(o.fileid, 2, size - 1, &type, &got, buf.data()), -4);
  EXPECT_EQ(got, size);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(NSfigGetTop(o.fileid, 2200, o.bndsiz - 1, &got, buf.data()), -4);
  EXPECT_EQ(got, o.bndsiz);
  EXPECT_EQ(NSfigGetTop(o.fileid, 2400, 1000, &got, buf.data()), -3);
  EXPECT_EQ(got, 0);
}

TEST_F(FigTest, AbsentTopologyBlocksReadAsEmpty) {
  FigModel m = SampleModel();
  m.loops.clear();
  m.bounds.clear();
  m.verts.clear();
  m.model_attr.clear();
  WriteModel("notop.fig", m);
  Opened o;
  ASSERT_EQ(Open("notop.fig", &o), 0);
  EXPECT_EQ(o.atrsiz, 0);
  EXPECT_EQ(o.lopsiz, 0);
  std::int32_t got = -1;
  EXPECT_EQ(NSfigGetTop(o.fileid, 2100, 0, &got, nullptr), 0);
  EXPECT_EQ(got, 0);
}

TEST_F(FigTest, VersionsFromTwoPointOneOnAreRead) {
  struct Case {
    const char* version;
    int status;
  };
  const Case cases[] = {
      {"3RURU(Ver2.4)", 0},     {"3RURU(Ver2.3)", 0},   {"3RURU(Ver2.1)", 0},
      {"3RURU(Ver3.0)", 0},     {"3RURU(Ver2.4a)", 0},  {"3RURU(Ver2.0)", -8},
      {"3RURU(Ver2.09)", -8},   {"3RURU(Verx)", -8},    {"3RURU(Vernan)", -8},
      {"3RURU(Ver)", -8},       {"3RURU(Ve", -3},       {"3RURU", -3},
      {"4RURU(Ver2.4)", -3},    {"", -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    FigModel m = SampleModel();
    m.version = c.version;
    WriteFile("v.fig", BuildFigure(m));
    Opened o;
    ASSERT_EQ(Open("v.fig", &o), c.status);
    if (c.status == 0) {
      EXPECT_EQ(o.entnum, 7);
      EXPECT_EQ(NSfigGetCls(o.fileid), 0);
    }
    EXPECT_EQ(NSfigxRedNum, 0);
  }
}

TEST_F(FigTest, VersionConversionIsSnappedWhenTraced) {
  korvan_test::WriteFile("snapctrl", "SNAP ON\n75007\n");
  ASSERT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 6), 0);
  FigModel m = SampleModel();
  m.version = "3RURU(Ver2.3)";
  WriteFile("v.fig", BuildFigure(m));
  Opened o;
  ASSERT_EQ(Open("v.fig", &o), 0);
  BdgFrmTrm();
  std::string snap = ReadFile("snapout");
  EXPECT_NE(snap.find("lngs2: 4\n"
                      "VERSION: 3RURU(Ver2.4)\n"
                      "fnameA: 3RURU(Ver2.3)\n"
                      "CHRVER: 2.3\n"
                      "INTVER: 2.300000\n"),
            std::string::npos)
      << snap;
}

TEST_F(FigTest, SlotsAreNumberedFromOneAndTheTwoHundredFiftySixthIsRefused) {
  WriteFile("s.fig", BuildFigure(SampleModel()));
  std::vector<std::int32_t> ids;
  for (int k = 1; k <= 255; ++k) {
    Opened o;
    ASSERT_EQ(Open("s.fig", &o), 0) << k;
    ASSERT_EQ(o.fileid, k);
    ids.push_back(o.fileid);
  }
  Opened o;
  EXPECT_EQ(Open("missing.fig", &o), -2);
  // A freed slot is the first one taken again.
  ASSERT_EQ(NSfigGetCls(7), 0);
  EXPECT_EQ(NSfigGetCls(7), -2);
  ASSERT_EQ(Open("s.fig", &o), 0);
  EXPECT_EQ(o.fileid, 7);
  EXPECT_EQ(NSfigxRedNum, 255);
}

TEST_F(FigTest, ReaderStatuses) {
  std::int32_t type = 0, entid = 0, size = 0, atr = 0, cadid = 0, mark = 0, got = 0;
  char buf[64];
  // No file open: -999 before the file number is looked at.
  EXPECT_EQ(NSfigGetSeq02(0, &type, &entid, &size, &atr, &cadid, &mark), -999);
  EXPECT_EQ(NSfigGetTop(1, 2100, 64, &got, buf), -999);
  EXPECT_EQ(NSfigGetData(1, 1, 64, &type, &got, buf), -999);
  EXPECT_EQ(NSfigGetSiz(1, 1, &got, &atr), -999);
  EXPECT_EQ(NSfigGetCls(1), -999);

  Opened o;
  EXPECT_EQ(Open("missing.fig", &o), -5);
  EXPECT_EQ(NSfigxRedNum, 0);
  WriteFile("s.fig", BuildFigure(SampleModel()));
  ASSERT_EQ(Open("s.fig", &o), 0);
  for (std::int32_t bad : {0, 2, 255, 256, -1}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(NSfigGetSeq02(bad, &type, &entid, &size, &atr, &cadid, &mark), -2);
    EXPECT_EQ(NSfigGetTop(bad, 2100, 64, &got, buf), -2);
    EXPECT_EQ(NSfigGetData(bad, 1, 64, &type, &got, buf), -2);
    EXPECT_EQ(NSfigGetSiz(bad, 1, &got, &atr), -2);
    EXPECT_EQ(NSfigGetCls(bad), -2);
  }

  // Not started: -1 from every operation.
  ASSERT_EQ(NSfigTerm(), 0);
  EXPECT_EQ(NSfigxRedNum, 0);
  EXPECT_EQ(Open("s.fig", &o), -1);
  EXPECT_EQ(NSfigGetSeq02(1, &type, &entid, &size, &atr, &cadid, &mark), -1);
  EXPECT_EQ(NSfigGetTop(1, 2100, 64, &got, buf), -1);
  EXPECT_EQ(NSfigGetData(1, 1, 64, &type, &got, buf), -1);
  EXPECT_EQ(NSfigGetSiz(1, 1, &got, &atr), -1);
  EXPECT_EQ(NSfigGetCls(1), -1);
  ASSERT_EQ(NSfigInit(), 0);
}

TEST_F(FigTest, FileWhoseWritingStoppedEarlyIsRefused) {
  // Nothing has reached the file yet.
  ASSERT_EQ(NSfigPutOpn(nullptr, "open.fig"), 0);
  Opened o;
  EXPECT_EQ(Open("open.fig", &o), -6);
  // A block larger than the buffer is written at once, behind the header
  // that is not written yet.
  std::string big = Str(entenc::ustr(entenc::Bytes(400000, 1)));
  std::int32_t id = 0;
  ASSERT_EQ(NSfigPutEnt(3100, nullptr, static_cast<std::int32_t>(big.size()), 0, big.data(), 0,
                        &id),
            0);
  WriteFile("copy.fig", ReadFile("open.fig"));
  EXPECT_EQ(Open("copy.fig", &o), -3);
  ASSERT_EQ(NSfigPutCls(), 0);
  ASSERT_EQ(Open("open.fig", &o), 0);
  EXPECT_EQ(NSfigGetCls(o.fileid), 0);
}

}  // namespace
}  // namespace fig_test
