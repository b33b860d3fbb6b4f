// Entity access: records of a read model handed out as stored, reversed,
// under the solver matrix and under the model matrix, loaded once, stored
// across pages, with the failures of a broken generating curve and of bad
// ids, and the releases.
#include <cmath>
#include <cstring>

#include "entity/api_internal.h"
#include "entity/atr_internal.h"
#include "entity/page_internal.h"
#include "tests/entity/api_fixture.h"
#include "tests/entity/atr_samples.h"

namespace apitest {
namespace {

using excase::Ent;

class ApiAccess : public StoreTest {};

// Types whose records carry no entity ids (ids are qualified with the model
// number when they are loaded) and no generating curve.
bool PlainType(std::int32_t t) {
  switch (t) {
    case 320: case 330: case 400: case 410: case 500: case 1100: case 1120: case 1410:
    case 1420: case 1510: case 1520: case 1610: case 1620: case 1630: case 1700:
      return false;
    default:
      return true;
  }
}

TEST_F(ApiAccess, EveryPlainRecordComesBackAsItWasStored) {
  std::vector<atrtest::Sample> samples;
  for (atrtest::Sample& s : atrtest::AllSamples()) {
    // An element path read back always has its point reference set, so one
    // written without it does not come back byte for byte.
    if (PlainType(s.rec.type) && s.name.find("no points") == std::string::npos) {
      samples.push_back(std::move(s));
    }
  }
  FigModel m;
  for (const atrtest::Sample& s : samples) m.ents.push_back(Ent(s.rec.type, s.enc, 0));
  const std::int32_t fd = Open(m);
  ASSERT_EQ(fd, 1);
  for (std::size_t k = 0; k < samples.size(); ++k) {
    Rec r;
    ASSERT_EQ(NSapiGetGeo(Id(fd, static_cast<std::int32_t>(k) + 1), 1, &r.p), 0) << samples[k].name;
    EXPECT_EQ(r.p->type, samples[k].rec.type) << samples[k].name;
    EXPECT_EQ(Stored(r.p, samples[k].enc.size()), samples[k].enc) << samples[k].name;
  }
}

TEST_F(ApiAccess, IdsOfSetsAndPathsCarryTheModelNumber) {
  atrtest::Sample set = atrtest::IdList(500, 3);
  const int tls[4] = {1, 2, 0, 1};
  atrtest::Sample path = atrtest::Path(1100, tls, {2, 3}, true);
  FigModel m;
  m.ents.push_back(Ent(220, atrtest::Line().enc, 0));
  m.ents.push_back(Ent(500, set.enc, 0));
  m.ents.push_back(Ent(1100, path.enc, 0));
  ASSERT_EQ(Open(m, "a.fig"), 1);
  const std::int32_t fd = Open(m, "b.fig");
  ASSERT_EQ(fd, 2);
  Rec s;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 2), 1, &s.p), 0);
  const auto* ss = static_cast<const NSatrSrfSet*>(set.rec.atrP);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.atr<NSatrSrfSet>()->idP[i], Id(fd, ss->idP[i]));
  Rec p;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 3), 1, &p.p), 0);
  const auto* want = static_cast<const NScmnfPath*>(path.rec.atrP);
  const NScmnfPath* got = p.atr<NScmnfPath>();
  EXPECT_EQ(got->tlsP->toolid, Id(fd, want->tlsP->toolid));
  EXPECT_EQ(got->tlsP->hldP[1], Id(fd, want->tlsP->hldP[1]));
  for (int l = 0; l < 2; ++l) {
    for (int i = 0; i < want->lvlP[l].numpath; ++i) {
      EXPECT_EQ(got->lvlP[l].idP[i], Id(fd, want->lvlP[l].idP[i]));
    }
  }
}

// The file form of a tabulated surface names its curve; the store form
// carries the curve behind the surface.
TEST_F(ApiAccess, TabulatedSurfaceCarriesItsGeneratingCurve) {
  entenc::Lin lin = excase::Line({1, 2, 3}, {4, 6, 3});
  entenc::Tbl tbl{};
  tbl.crvno = 1;
  tbl.cadid = 321;
  tbl.carry = 7;
  tbl.box = {1, 4, 2, 6, 3, 8};
  tbl.swpvec = {0, 0, 1};
  tbl.sp = {1, 2, 3};
  tbl.length = 5;
  tbl.srfnrm = {0.6, -0.8, 0};
  FigModel m;
  m.ents.push_back(Ent(220, entenc::lin(lin), 0));
  m.ents.push_back(Ent(320, entenc::tbl_file(tbl), 321));
  const std::int32_t fd = Open(m);
  ASSERT_EQ(fd, 1);
  Rec r;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 2), 1, &r.p), 0);
  const entenc::Bytes want = entenc::tbl_store(tbl, 220, entenc::lin(lin));
  EXPECT_EQ(Stored(r.p, want.size()), want);
  EXPECT_EQ(r.atr<NSatrTbl>()->crvtyp, 220);
  EXPECT_EQ(static_cast<const NSatrLin*>(r.atr<NSatrTbl>()->crvP)->epnt[1], 6.0);
}

TEST_F(ApiAccess, ABrokenGeneratingCurveFailsTheLoad) {
  entenc::Tbl tbl{};
  tbl.crvno = 9;  // beyond the entities
  tbl.swpvec = {0, 0, 1};
  FigModel m;
  m.ents.push_back(Ent(220, entenc::lin(excase::Line({0, 0, 0}, {1, 0, 0})), 0));
  m.ents.push_back(Ent(320, entenc::tbl_file(tbl), 0));
  tbl.crvno = 1;
  FigModel m2 = m;
  m2.ents[0] = Ent(310, atrtest::Plane().enc, 0);  // a surface is no generating curve
  m2.ents[1] = Ent(320, entenc::tbl_file(tbl), 0);
  for (const FigModel* mm : {&m, &m2}) {
    const std::int32_t fd = Open(*mm, mm == &m ? "a.fig" : "b.fig");
    ASSERT_GT(fd, 0);
    NSentRec* r = reinterpret_cast<NSentRec*>(8);
    EXPECT_EQ(NSapiGetGeo(Id(fd, 2), 1, &r), -999);
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(NSapixStore.tbl[fd].idSP[1].fpage, 0);
  }
}

TEST_F(ApiAccess, ReversedRecordsRunTheOtherWay) {
  FigModel m;
  m.ents.push_back(Ent(220, entenc::lin(excase::Line({0, 0, 0}, {3, 4, 0})), 0));
  m.ents.push_back(Ent(500, entenc::idlist(500, {1}), 0));
  const std::int32_t fd = Open(m);
  ASSERT_EQ(fd, 1);
  for (std::int32_t direc : {1, 2, 3}) {
    Rec r;
    ASSERT_EQ(NSapiGetGeo(Id(fd, 1), direc, &r.p), 0);
    const NSatrLin* l = r.atr<NSatrLin>();
    EXPECT_EQ(l->spnt[0], direc == 2 ? 3.0 : 0.0) << direc;
    EXPECT_EQ(l->epnt[1], direc == 2 ? 0.0 : 4.0) << direc;
    EXPECT_EQ(l->MINMAX[1], 3.0);
  }
  // A set has no direction: it comes as it is.
  Rec s;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 2), 2, &s.p), 0);
  EXPECT_EQ(s.p->type, 500);
  EXPECT_EQ(s.atr<NSatrSrfSet>()->numsrf, 1);
  EXPECT_EQ(s.atr<NSatrSrfSet>()->idP[0], Id(fd, 1));
}

TEST_F(ApiAccess, BadIdsAreRefused) {
  const std::int32_t fd = Open(Grid2x2());
  ASSERT_EQ(fd, 1);
  for (std::int32_t id : {Id(fd, 18), Id(fd, 22), Id(fd, 34), Id(fd, 0), Id(fd, 43), 5, Id(3, 1)}) {
    NSentRec* r = nullptr;
    EXPECT_EQ(NSapiGetGeo(id, 1, &r), -2) << id;
    EXPECT_EQ(r, nullptr);
  }
  EXPECT_EQ(NSapiGetEnt(5), -2);
  EXPECT_EQ(NSapiGetEnt(Id(fd, 0)), -2);
}

TEST_F(ApiAccess, AnEntityIsLoadedOnceAndCopiedFromThenOn) {
  const std::int32_t fd = Open(Grid2x2());
  ASSERT_EQ(fd, 1);
  const NSapiIdTbl* t = &NSapixStore.tbl[fd];
  NSapiEntId* e = &t->idSP[14];
  EXPECT_EQ(e->fpage, 0);
  Rec a;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 15), 1, &a.p), 0);
  EXPECT_NE(e->fpage, 0);
  EXPECT_EQ(e->size, (32 + 160) / 4);
  const std::int32_t page = t->curpage;
  const std::int32_t next = NSapiPageEnt(page)->nxtadr;
  const std::int32_t fadrs = e->fadrs;
  Rec b;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 15), 1, &b.p), 0);
  EXPECT_EQ(NSapiPageEnt(page)->nxtadr, next);  // nothing stored again
  EXPECT_EQ(e->fadrs, fadrs);
  EXPECT_NE(a.p, b.p);
  EXPECT_EQ(Stored(a.p, 160), Stored(b.p, 160));
}

// A record larger than a page is stored across two pages and read back
// whole.
TEST_F(ApiAccess, ARecordLargerThanAPageSpansTwoPages) {
  const std::int32_t n = 14000;  // 88 + 24 n bytes > 327,680
  entenc::PlyLn p{};
  p.ocflg = 1;
  p.nump = n;
  for (std::int32_t i = 0; i < n; ++i) p.pts.push_back({i * 1.0, i * 2.0, i * 0.5});
  p.box = excase::BoxOf(p.pts);
  FigModel m;
  m.ents.push_back(Ent(220, entenc::lin(excase::Line({0, 0, 0}, {1, 0, 0})), 0));
  m.ents.push_back(Ent(210, entenc::plyln(p), 0));
  const std::int32_t fd = Open(m);
  ASSERT_EQ(fd, 1);
  Rec l;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 1), 1, &l.p), 0);  // the first page holds a line first
  Rec r;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 2), 1, &r.p), 0);
  const NSapiEntId* e = &NSapixStore.tbl[fd].idSP[1];
  EXPECT_NE(e->fpage, NSapixStore.tbl[fd].curpage);
  EXPECT_EQ(Stored(r.p, 88 + 24 * n), entenc::plyln(p));
  Rec rev;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 2), 2, &rev.p), 0);
  EXPECT_EQ(rev.atr<NSatrPlyLn>()->pntP[0], p.pts.back()[0]);
  EXPECT_EQ(rev.atr<NSatrPlyLn>()->pntP[3 * (n - 1) + 1], 0.0);
}

// x' = -y + 10, y' = x + 20, z' = z + 30: a quarter turn about z and a
// shift.
double kTurn[16] = {0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};

TEST_F(ApiAccess, TheSolverMatrixMovesWhatIsHandedOutButNotWhatIsStored) {
  FigModel m;
  m.ents.push_back(Ent(220, entenc::lin(excase::Line({1, 2, 3}, {4, 5, 6})), 0));
  const std::int32_t fd = Open(m);
  ASSERT_EQ(fd, 1);
  ASSERT_EQ(NSapiSetMtx02(kTurn), 0);
  Rec r;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 1), 1, &r.p), 0);
  const NSatrLin* l = r.atr<NSatrLin>();
  EXPECT_DOUBLE_EQ(l->spnt[0], 8.0);
  EXPECT_DOUBLE_EQ(l->spnt[1], 21.0);
  EXPECT_DOUBLE_EQ(l->spnt[2], 33.0);
  EXPECT_DOUBLE_EQ(l->MINMAX[0], 5.0);  // x from 10 - 5 to 10 - 2
  EXPECT_DOUBLE_EQ(l->MINMAX[1], 8.0);
  Rec v;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 1), 2, &v.p), 0);
  EXPECT_DOUBLE_EQ(v.atr<NSatrLin>()->spnt[0], 5.0);  // the end (4, 5, 6) moved
  // The stored block keeps the file's coordinates.
  void* buf = nullptr;
  ASSERT_EQ(NSapiGetBuf(&NSapixStore.tbl[fd].idSP[0], &buf), 0);
  double sp[3];
  std::memcpy(sp, static_cast<unsigned char*>(buf) + 32 + 72, sizeof sp);
  EXPECT_EQ(sp[0], 1.0);
  EXPECT_EQ(sp[1], 2.0);
  EXPECT_EQ(sp[2], 3.0);
}

TEST_F(ApiAccess, TheModelMatrixIsAppliedOnceAtLoad) {
  FigModel m;
  m.ents.push_back(Ent(220, entenc::lin(excase::Line({1, 2, 3}, {4, 5, 6})), 0));
  const std::int32_t fd = Open(m, "model.fig", kTurn);
  ASSERT_EQ(fd, 1);
  EXPECT_EQ(NSapixStore.tbl[fd].mtxflg, 2);
  for (int k = 0; k < 2; ++k) {
    Rec r;
    ASSERT_EQ(NSapiGetGeo(Id(fd, 1), 1, &r.p), 0);
    EXPECT_DOUBLE_EQ(r.atr<NSatrLin>()->epnt[0], 5.0);
    EXPECT_DOUBLE_EQ(r.atr<NSatrLin>()->epnt[1], 24.0);
    EXPECT_DOUBLE_EQ(r.atr<NSatrLin>()->epnt[2], 36.0);
  }
  void* buf = nullptr;
  ASSERT_EQ(NSapiGetBuf(&NSapixStore.tbl[fd].idSP[0], &buf), 0);
  double ep[3];
  std::memcpy(ep, static_cast<unsigned char*>(buf) + 32 + 96, sizeof ep);
  EXPECT_DOUBLE_EQ(ep[0], 5.0);
}

TEST_F(ApiAccess, Releases) {
  NSentRec* none[2] = {nullptr, nullptr};
  EXPECT_EQ(NSapiWkFree01(2, none), 0);
  EXPECT_EQ(NSapiWkFree01(0, nullptr), 0);
  EXPECT_EQ(NSapiWkFree02(nullptr), 0);
  // A segment-form record of the model being written goes part by part.
  atrtest::Sample fc = atrtest::FCrv(2, 5, 2, 0);
  NSentRec* seg = nullptr;
  ASSERT_EQ(NSapiAlcSgmEt(&fc.rec, &seg), 0);
  ASSERT_EQ(NSapiCpySlvEt(&fc.rec, seg), 0);
  EXPECT_EQ(NSapiWkFree03(seg), 0);
  NSentRec bad{};
  bad.type = 1305;
  EXPECT_EQ(NSapiWkFree03(&bad), -1);
  EXPECT_EQ(NSapiTerm(), 0);
  EXPECT_EQ(NSapiWkFree01(2, none), -1);
  EXPECT_EQ(NSapiWkFree02(nullptr), -1);
}

}  // namespace
}  // namespace apitest
