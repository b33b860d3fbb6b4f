// Writing a model: a path output model written under a solver matrix reads
// back in the file's coordinates, names and their table, the file forms of
// the surfaces with a generating curve, the statuses of the open and the
// close, the growth of the id table and a singular solver matrix.
#include <cstring>

#include "entity/api_internal.h"
#include "entity/atr_internal.h"
#include "tests/entity/api_fixture.h"
#include "tests/entity/atr_samples.h"

namespace apitest {
namespace {

using korvan_test::FigGet32;

class ApiWrite : public StoreTest {};

// x' = -y + 10, y' = x + 20, z' = z + 30; back: x = y' - 20, y = 10 - x',
// z = z' - 30.
double kTurn[16] = {0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};

// Data block of entity k (from 1) of a figure file.
std::string DataOf(const std::string& file, int k) {
  const std::int32_t dir = FigGet32(file, 104) + 64 * (k - 1);
  return file.substr(static_cast<std::size_t>(FigGet32(file, dir + 8)),
                     static_cast<std::size_t>(FigGet32(file, dir + 12)));
}

// An element path in the solver's coordinates: points (8, 21, 33) and
// (5, 24, 36), which are (1, 2, 3) and (4, 5, 6) in the file.
struct Elt {
  NScmnfEltPath e{};
  NScmnfPPt pts[2]{};
  NSentRec rec{};
  Elt() {
    e.type = 1110;
    e.numclp = 2;
    const double box[6] = {5, 8, 21, 24, 33, 36};
    std::memcpy(e.MINMAX, box, sizeof box);
    e.interfere = 1;
    e.fhosei = 2;
    e.pathtype = 3;
    const unsigned char flg[4] = {4, 5, 6, 7};
    std::memcpy(e.pthflg, flg, 4);
    e.pathtype2 = 8;
    e.prsconnect = 9;
    e.reladr = 10;
    e.offset = 1.5;
    e.arcnrm[0] = 1;
    e.pthval = 2.5;
    e.color = 11;
    e.pathno = 12;
    pts[0] = {0x10000000, 0x20000000, {8, 21, 33}};
    pts[1] = {0x01000000, 0x00100000, {5, 24, 36}};
    e.clpP = pts;
    rec.type = 1110;
    rec.atrP = &e;
  }
  // The same element path in the file's coordinates.
  static entenc::Bytes File() {
    entenc::EltPath f{1110, 2, {1, 4, 2, 5, 3, 6}, 1, 2, 3, {4, 5, 6, 7}, 8, 9, 10, 1.5,
                      {0, -1, 0}, 2.5, 11, 12, true, {}};
    f.pts = {{0x10000000, 0x20000000, {1, 2, 3}, {}}, {0x01000000, 0x00100000, {4, 5, 6}, {}}};
    return entenc::eltpath(f);
  }
};

// A tool path along +X in the solver's coordinates, with one level of
// element path 1 and a tool system of tool 3.
struct Path {
  NScmnfPath p{};
  NSatrTlSys tls{};
  NScmnfPthLvl lvl{};
  std::int32_t ids[1] = {1};
  NSentRec rec{};
  Path() {
    p.type = 1100;
    p.tlsP = &tls;
    tls.toolid = 3;
    const double box[6] = {5, 8, 21, 24, 33, 36};
    std::memcpy(p.MINMAX, box, sizeof box);
    p.numpath = 1;
    p.numlevel = 1;
    p.interfere = 1;
    p.tvtyp = 1;
    p.tlpos = 2;
    lvl.cntno = 1;
    lvl.numpath = 1;
    lvl.idP = ids;
    p.lvlP = &lvl;
    p.tlaxis[0] = 1;
    p.cuttol = 0.01;
    p.thick = 0.2;
    p.tllng = 30;
    p.linpch[0] = 0.1;
    p.linpch[1] = 2;
    p.arcoch = 0.05;
    p.pathtype = 7;
    p.areano = 2;
    rec.type = 1100;
    rec.atrP = &p;
  }
};

TEST_F(ApiWrite, APathModelWrittenUnderASolverMatrixReadsBackInFileCoordinates) {
  ASSERT_EQ(NSapiSetMtx02(kTurn), 0);
  ASSERT_EQ(NSapiPutOpn(nullptr, "out.fig"), 0);
  Elt elt;
  Path path;
  atrtest::Sample tool = atrtest::Tool();
  const NScmnfEltPath before = elt.e;
  std::int32_t id = 0;
  ASSERT_EQ(NSapiPutNce("ELT", &elt.rec, &id), 0);
  EXPECT_EQ(id, 1);
  ASSERT_EQ(NSapiPutNce(nullptr, &path.rec, &id), 0);
  EXPECT_EQ(id, 2);
  ASSERT_EQ(NSapiPutNce("TOOL", &tool.rec, &id), 0);
  EXPECT_EQ(id, 3);
  // The callers' records are untouched.
  EXPECT_EQ(std::memcmp(&before, &elt.e, sizeof before), 0);
  EXPECT_EQ(elt.pts[0].pnt[0], 8.0);
  EXPECT_EQ(path.p.tvtyp, 1);
  ASSERT_EQ(NSapiPutCls(0, nullptr), 0);
  EXPECT_EQ(NSapixStore.tbl[0].fname[0], '\0');

  const std::string file = korvan_test::ReadFile("out.fig");
  ASSERT_GT(file.size(), 184u);
  EXPECT_EQ(FigGet32(file, 108), 3 * 64);
  EXPECT_EQ(FigGet32(file, 112) + FigGet32(file, 116), 0);  // no topology
  EXPECT_EQ(DataOf(file, 1), excase::Str(Elt::File()));
  // The tool takes no transform and keeps its chip values.
  EXPECT_EQ(DataOf(file, 3), excase::Str(tool.enc));

  // Read back through a new store: the file's coordinates.
  ASSERT_EQ(NSapiTerm(), 0);
  ASSERT_EQ(NSapiInit(), 0);
  std::int32_t fd = 0;
  ASSERT_EQ(NSapiGetOpn(nullptr, "out.fig", nullptr, &fd), 0);
  Rec p;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 2), 1, &p.p), 0);
  const NScmnfPath* r = p.atr<NScmnfPath>();
  EXPECT_EQ(r->tvtyp, 4);  // +X turned back is -Y
  EXPECT_DOUBLE_EQ(r->tlaxis[1], -1.0);
  EXPECT_DOUBLE_EQ(r->MINMAX[0], 1.0);
  EXPECT_DOUBLE_EQ(r->MINMAX[3], 5.0);
  EXPECT_DOUBLE_EQ(r->MINMAX[5], 6.0);
  EXPECT_EQ(r->pathtype, 7);
  EXPECT_EQ(r->lvlP[0].idP[0], Id(fd, 1));
  EXPECT_EQ(r->tlsP->toolid, Id(fd, 3));
  Rec e;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 1), 1, &e.p), 0);
  EXPECT_EQ(e.atr<NScmnfEltPath>()->clpP[1].pnt[2], 6.0);
}

TEST_F(ApiWrite, NamesGoToTheNameTable) {
  ASSERT_EQ(NSapiPutOpn(nullptr, "out.fig"), 0);
  atrtest::Sample tool = atrtest::Tool();
  std::int32_t id = 0;
  ASSERT_EQ(NSapiPutNce("PATH-1", &tool.rec, &id), 0);
  ASSERT_EQ(NSapiPutNce(nullptr, &tool.rec, &id), 0);
  ASSERT_EQ(NSapiPutNce("ABCDEFGHIJKLMNOPQRST", &tool.rec, &id), 0);
  ASSERT_EQ(NSapiPutCls(0, nullptr), 0);
  const std::string file = korvan_test::ReadFile("out.fig");
  ASSERT_EQ(FigGet32(file, 140), 3 * 24);  // every entity is named
  const std::int32_t nam = FigGet32(file, 136);
  const char* names[3] = {"PATH-1", "", "ABCDEFGHIJKLMNO"};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(FigGet32(file, nam + 24 * k), k + 1);
    EXPECT_EQ(std::string(file.c_str() + nam + 24 * k + 8), names[k]);
    EXPECT_EQ(FigGet32(file, FigGet32(file, 104) + 64 * k), 1);  // kind: named
  }
}

TEST_F(ApiWrite, TabulatedSurfacesAreWrittenInTheirFileForm) {
  ASSERT_EQ(NSapiPutOpn(nullptr, "out.fig"), 0);
  atrtest::Sample tbl = atrtest::Tbl(250);
  atrtest::Sample rev = atrtest::Rev(231, true);
  std::int32_t id = 0;
  ASSERT_EQ(NSapiPutNce(nullptr, &tbl.rec, &id), 0);
  ASSERT_EQ(NSapiPutNce(nullptr, &rev.rec, &id), 0);
  ASSERT_EQ(NSapiPutCls(0, nullptr), 0);
  const std::string file = korvan_test::ReadFile("out.fig");
  const auto* t = static_cast<const NSatrTbl*>(tbl.rec.atrP);
  entenc::Tbl te{t->crvno, t->cadid, t->carry, {}, {}, {}, t->length, {}};
  std::memcpy(te.box.data(), t->MINMAX, 48);
  std::memcpy(te.swpvec.data(), t->swpvec, 24);
  std::memcpy(te.sp.data(), t->spnt, 24);
  std::memcpy(te.srfnrm.data(), t->srfnrm, 24);
  EXPECT_EQ(DataOf(file, 1), excase::Str(entenc::tbl_file(te)));
  const std::string r = DataOf(file, 2);
  EXPECT_EQ(r.size(), 176u + 256u);
  EXPECT_EQ(FigGet32(r, 4), static_cast<const NSatrRev*>(rev.rec.atrP)->crvno);
}

TEST_F(ApiWrite, OpenAndCloseStatuses) {
  std::int32_t id = 0;
  atrtest::Sample tool = atrtest::Tool();
  EXPECT_EQ(NSapiPutCls(0, nullptr), -2);
  EXPECT_EQ(NSapiPutNce(nullptr, &tool.rec, &id), -999);
  EXPECT_EQ(NSapiPutOpn(nullptr, ""), -2);
  EXPECT_EQ(NSapiPutOpn(nullptr, "no-such-dir/out.fig"), -2);
  ASSERT_EQ(NSapiPutOpn(nullptr, "out.fig"), 0);
  EXPECT_EQ(NSapiPutOpn(nullptr, "second.fig"), -2);
  NSentRec bad{};
  bad.type = 1305;
  bad.atrP = tool.rec.atrP;
  EXPECT_EQ(NSapiPutNce(nullptr, &bad, &id), -999);
  EXPECT_EQ(NSapixStore.tbl[0].numelt, 0);
  EXPECT_EQ(NSapiPutCls(0, nullptr), 0);
  EXPECT_EQ(NSapiPutCls(0, nullptr), -2);
  // A model attribute goes into the header's pair.
  ASSERT_EQ(NSapiPutOpn(nullptr, "attr.fig"), 0);
  EXPECT_EQ(NSapiPutCls(8, "ATTRIBUT"), 0);
  const std::string file = korvan_test::ReadFile("attr.fig");
  EXPECT_EQ(FigGet32(file, 100), 8);
  EXPECT_EQ(file.substr(static_cast<std::size_t>(FigGet32(file, 96)), 8), "ATTRIBUT");
}

TEST_F(ApiWrite, TheIdTableGrowsByTenThousand) {
  ASSERT_EQ(NSapiPutOpn(nullptr, "out.fig"), 0);
  atrtest::Sample tool = atrtest::Tool();
  std::int32_t id = 0;
  for (int k = 1; k <= 10001; ++k) {
    ASSERT_EQ(NSapiPutNce(nullptr, &tool.rec, &id), 0);
    ASSERT_EQ(id, k);
  }
  EXPECT_EQ(NSapixStore.tbl[0].maxelt, 20000);
  EXPECT_EQ(NSapixStore.tbl[0].idSP[10000].id, 10001);
  EXPECT_EQ(NSapixStore.tbl[0].idSP[0].type, 1200);
  ASSERT_EQ(NSapiPutCls(0, nullptr), 0);
  const std::string file = korvan_test::ReadFile("out.fig");
  EXPECT_EQ(FigGet32(file, 108), 10001 * 64);
  EXPECT_EQ(DataOf(file, 10001), excase::Str(tool.enc));
}

TEST_F(ApiWrite, TableGrowth) {
  NSapiIdTbl t{};
  EXPECT_EQ(NSapiRAlcTbl(&t, 2, 5), 0);
  EXPECT_EQ(t.maxlop, 5);
  t.lpSP[0].ids = 42;
  t.numlop = 1;
  EXPECT_EQ(NSapiRAlcTbl(&t, 2, 4), 1);  // room enough
  EXPECT_EQ(t.maxlop, 5);
  EXPECT_EQ(NSapiRAlcTbl(&t, 2, 5), 0);
  EXPECT_EQ(t.maxlop, 10);
  EXPECT_EQ(t.lpSP[0].ids, 42);
  EXPECT_EQ(NSapiRAlcTbl(&t, 3, 2), 0);
  EXPECT_EQ(NSapiRAlcTbl(&t, 4, 2), 0);
  EXPECT_EQ(NSapiRAlcTbl(&t, 5, 2), -999);
  EXPECT_EQ(t.maxbnd + t.maxvtx, 4);
  std::free(t.lpSP);
  std::free(t.bdSP);
  std::free(t.vtSP);
}

// A singular solver matrix has no inverse: the put fails and nothing is
// recorded.
TEST_F(ApiWrite, ASingularSolverMatrixFailsThePut) {
  double flat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  ASSERT_EQ(NSapiSetMtx02(flat), 0);
  ASSERT_EQ(NSapiPutOpn(nullptr, "out.fig"), 0);
  Elt elt;
  std::int32_t id = 0;
  EXPECT_EQ(NSapiPutNce(nullptr, &elt.rec, &id), -999);
  EXPECT_EQ(NSapixStore.tbl[0].numelt, 0);
  EXPECT_EQ(elt.pts[0].pnt[2], 33.0);
  EXPECT_EQ(NSapiPutCls(0, nullptr), 0);
  EXPECT_EQ(korvan_test::ReadFile("out.fig").size(), 184u);
}

// Every record the store writes has its stored size, which rounds each
// int32 array up to a multiple of 8 bytes: the data block is the
// independent encoding with its spare tail of zeros. (320 and 330 go to the
// file in their file forms, checked above.)
TEST_F(ApiWrite, EveryWrittenRecordHasItsRoundedSize) {
  ASSERT_EQ(NSapiPutOpn(nullptr, "out.fig"), 0);
  std::vector<atrtest::Sample> samples;
  for (atrtest::Sample& s : atrtest::AllSamples()) {
    if (s.rec.type != 320 && s.rec.type != 330) samples.push_back(std::move(s));
  }
  for (const atrtest::Sample& s : samples) {
    std::int32_t id = 0;
    ASSERT_EQ(NSapiPutNce(nullptr, &s.rec, &id), 0) << s.name;
  }
  ASSERT_EQ(NSapiPutCls(0, nullptr), 0);
  const std::string file = korvan_test::ReadFile("out.fig");
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const atrtest::Sample& s = samples[k];
    std::uint32_t size = 0;
    ASSERT_EQ(NSapiInqEntSz(&s.rec, &size), 0) << s.name;
    // The page file keeps whole words: a byte string (1720, 3100) ends
    // with zeros up to a multiple of 4.
    std::string want = excase::Str(s.enc);
    want.resize((want.size() + 3) / 4 * 4, '\0');
    EXPECT_EQ(DataOf(file, static_cast<int>(k + 1)), want) << s.name;
    EXPECT_EQ(want.size() + 32, size) << s.name;
  }
}

// A copy under the solver matrix that fails before its first step (a free
// surface without segments) releases every area made for it, not just its
// head.
TEST_F(ApiWrite, AFailedCopyUnderASolverMatrixLeavesNoAreas) {
  ASSERT_EQ(NSapiSetMtx02(kTurn), 0);
  ASSERT_EQ(NSapiPutOpn(nullptr, "out.fig"), 0);
  atrtest::Sample fs = atrtest::FSrf(2, 3, 4, 5, 2, 2, 0, 0, false);
  static_cast<NSatrFSrf*>(fs.rec.atrP)->unumseg = 0;
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  std::int32_t id = 0;
  EXPECT_LT(NSapiPutNce(nullptr, &fs.rec, &id), 0);
  const korvan_test::BmHeld after = korvan_test::BmHeldNow();
  EXPECT_EQ(after.areas, before.areas);
  EXPECT_EQ(NSapixStore.tbl[0].numelt, 0);
  EXPECT_EQ(NSapiPutCls(0, nullptr), 0);
}

}  // namespace
}  // namespace apitest
