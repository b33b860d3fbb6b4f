// Models and entity ids: start and end of the store, opening and closing
// read models, the id ranges and their iteration, models refused for
// broken references, the reset between stages and the solver matrix.
#include <cstring>

#include "entity/page_internal.h"
#include "tests/entity/api_fixture.h"

namespace apitest {
namespace {

using korvan_test::FigSet32;

class ApiModels : public StoreTest {};

// The grid has 17 entities, 4 loops, 12 boundaries and 9 vertices: loops
// take the ids 18-21, boundaries 22-33, vertices 34-42.
TEST_F(ApiModels, IdRangesFollowTheDirectoryThenLoopsBoundariesAndVertices) {
  const std::int32_t fd = Open(Grid2x2());
  ASSERT_EQ(fd, 1);
  const NSapiIdTbl* t = &NSapixStore.tbl[fd];
  EXPECT_EQ(t->numelt, 17);
  EXPECT_EQ(t->numlop, 4);
  EXPECT_EQ(t->numbnd, 12);
  EXPECT_EQ(t->numvtx, 9);
  EXPECT_EQ(NSapixStore.curmdl, 1);

  const struct {
    std::int32_t idx, type;
  } cases[] = {{1, 220}, {12, 220}, {13, 310}, {17, 500}, {18, 2100}, {21, 2100},
               {22, 2200}, {33, 2200}, {34, 2300}, {42, 2300}};
  for (const auto& c : cases) {
    std::int32_t type = 0;
    EXPECT_EQ(NSapiInqTyp(Id(fd, c.idx), &type), 0) << c.idx;
    EXPECT_EQ(type, c.type) << c.idx;
  }
  std::int32_t type = -7;
  EXPECT_EQ(NSapiInqTyp(Id(fd, 43), &type), -2);
  EXPECT_EQ(NSapiInqTyp(Id(fd, 0), &type), -2);
  EXPECT_EQ(NSapiInqTyp(13, &type), -2);       // model bits 0
  EXPECT_EQ(NSapiInqTyp(Id(2, 1), &type), -2);  // a model that is not open
  EXPECT_EQ(type, -7);

  // The references of the topology became ids of this model.
  EXPECT_EQ(t->lpSP[0].ids, Id(fd, 13));
  EXPECT_EQ(t->lpSP[0].bno, Id(fd, 22));
  EXPECT_EQ(t->idSP[12].topid, Id(fd, 18));  // face 13: its loop
  EXPECT_EQ(t->idSP[0].topid, Id(fd, 22));   // curve 1: its boundary
  EXPECT_EQ(t->idSP[16].topid, 0);           // the set has none
  EXPECT_EQ(t->idSP[0].id, Id(fd, 1));
  EXPECT_EQ(t->idSP[0].cadid, 501);
  EXPECT_EQ(t->idSP[16].size, 48 / 4);  // the set, not loaded yet
  EXPECT_EQ(t->idSP[0].size, (32 + 120) / 4);  // a line, loaded for the vertex points
}

TEST_F(ApiModels, IterationOverAllIdsEndsAfterTheLastVertex) {
  const std::int32_t fd = Open(Grid2x2());
  ASSERT_EQ(fd, 1);
  std::int32_t id = 0, type = 0, n = 0;
  std::vector<std::int32_t> types;
  int rc = 0;
  while ((rc = NSapiInqSeq02(0, &type, &id)) == 0) {
    ++n;
    EXPECT_EQ(id, Id(fd, n));
    types.push_back(type);
  }
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(n, 42);
  EXPECT_EQ(types[16], 500);
  EXPECT_EQ(types[17], 2100);
  EXPECT_EQ(types[21], 2200);
  EXPECT_EQ(types[41], 2300);
  id = 0;
  EXPECT_EQ(NSapiInqSeq02(fd, &type, &id), 0);
  EXPECT_EQ(id, Id(fd, 1));
  id = 13;  // model bits 0
  EXPECT_EQ(NSapiInqSeq02(0, &type, &id), -3);
  id = 0;
  EXPECT_EQ(NSapiInqSeq02(255, &type, &id), -3);
}

TEST_F(ApiModels, IterationOfOneType) {
  const std::int32_t fd = Open(Grid2x2());
  ASSERT_EQ(fd, 1);
  std::vector<std::int32_t> faces;
  std::int32_t id = 0;
  while (NSapiInqSeq01(fd, 310, &id) == 0) faces.push_back(id);
  EXPECT_EQ(faces, (std::vector<std::int32_t>{Id(fd, 13), Id(fd, 14), Id(fd, 15), Id(fd, 16)}));
  EXPECT_EQ(id, 0);

  // From a directory entity the next boundary is the first one; from the
  // last vertex there is none.
  id = Id(fd, 5);
  EXPECT_EQ(NSapiInqSeq01(0, 2200, &id), 0);
  EXPECT_EQ(id, Id(fd, 22));
  id = Id(fd, 22);
  EXPECT_EQ(NSapiInqSeq01(0, 2200, &id), 0);
  EXPECT_EQ(id, Id(fd, 23));
  id = Id(fd, 33);
  EXPECT_EQ(NSapiInqSeq01(0, 2200, &id), 1);
  EXPECT_EQ(id, 0);
  id = Id(fd, 40);
  EXPECT_EQ(NSapiInqSeq01(0, 2300, &id), 0);
  EXPECT_EQ(id, Id(fd, 41));

  const struct {
    std::int32_t fd, type, id;
    int stat;
  } bad[] = {{fd, 999, 0, -2},   {fd, 1301, 0, -2},       {255, 310, 0, -4},
             {-1, 310, 0, -4},   {0, 310, 13, -3},        {2, 310, Id(fd, 1), -3},
             {fd, 310, Id(2, 1), -3}};
  for (const auto& b : bad) {
    std::int32_t i = b.id;
    EXPECT_EQ(NSapiInqSeq01(b.fd, b.type, &i), b.stat) << b.fd << " " << b.type << " " << b.id;
  }
}

TEST_F(ApiModels, TheCurrentModelIsTheOneOpenedLast) {
  ASSERT_EQ(Open(Grid2x2(), "a.fig"), 1);
  ASSERT_EQ(Open(OpenStrip(), "b.fig"), 2);
  EXPECT_EQ(NSapixStore.curmdl, 2);
  std::int32_t id = Id(1, 13);
  EXPECT_EQ(NSapiInqSeq01(0, 310, &id), -3);  // an id of a model that is not current
  id = 0;
  EXPECT_EQ(NSapiInqSeq01(0, 310, &id), 0);
  EXPECT_EQ(id, Id(2, 8));
  EXPECT_EQ(NSapiGetCls(2), 0);
  EXPECT_EQ(NSapixStore.curmdl, 0);
  id = 0;
  EXPECT_EQ(NSapiInqSeq01(0, 310, &id), -3);  // no current model
  EXPECT_EQ(NSapiInqSeq01(1, 310, &id), 0);
  // The freed number is taken again.
  EXPECT_EQ(Open(OpenStrip(), "c.fig"), 2);
  EXPECT_EQ(NSapiGetCls(2), 0);
  EXPECT_EQ(NSapiGetCls(2), -3);
  EXPECT_EQ(NSapiGetCls(0), -3);
  EXPECT_EQ(NSapixStore.nopen, 1);
}

// Every reference of a topology block must name a record of its block.
TEST_F(ApiModels, ModelsThatBreakTheirReferencesAreRefused) {
  struct Damage {
    const char* what;
    int block;  // 0 loops, 1 boundaries, 2 vertices
    std::size_t off;
    std::int32_t value;
  };
  const Damage cases[] = {
      {"loop face 0", 0, 0, 0},
      {"loop face beyond the entities", 0, 8, 18},
      {"loop without a boundary", 0, 4, 0},
      {"loop boundary beyond the block", 0, 12, 13},
      {"boundary curve 0", 1, 0, 0},
      {"boundary curve beyond the entities", 1, 40, 99},
      {"left loop beyond the block", 1, 8, 5},
      {"right loop negative", 1, 12, -1},
      {"neighbour beyond the block", 1, 16, 13},
      {"neighbour at the end beyond the block", 1, 28, 40},
      {"start vertex beyond the block", 1, 32, 10},
      {"end vertex negative", 1, 36, -3},
      {"vertex without a boundary", 2, 0, 0},
      {"vertex boundary beyond the block", 2, 8, 13},
  };
  for (const Damage& d : cases) {
    FigModel m = Grid2x2();
    std::string* blk[3] = {&m.loops, &m.bounds, &m.verts};
    FigSet32(blk[d.block], d.off, d.value);
    EXPECT_EQ(Open(m), -999) << d.what;
    EXPECT_EQ(NSapixStore.nopen, 0) << d.what;
    EXPECT_EQ(NSfigxRedNum, 0) << d.what;
    EXPECT_EQ(NSapixStore.tbl[1].fname[0], '\0') << d.what;
  }
  // Blocks that are not whole records.
  FigModel m = Grid2x2();
  m.bounds.resize(m.bounds.size() - 4);
  EXPECT_EQ(Open(m), -999);
  m = Grid2x2();
  m.loops += std::string(4, '\0');
  EXPECT_EQ(Open(m), -999);
  // The number is free again for a sound model.
  EXPECT_EQ(Open(Grid2x2()), 1);
}

TEST_F(ApiModels, AModelWithoutTopologyHasNoVertexPoints) {
  const std::int32_t fd = Open(excase::ExampleArea());
  ASSERT_EQ(fd, 1);
  const NSapiIdTbl* t = &NSapixStore.tbl[fd];
  EXPECT_EQ(t->numelt, 5);
  EXPECT_EQ(t->numlop + t->numbnd + t->numvtx, 0);
  EXPECT_EQ(t->ptSP, nullptr);
  std::int32_t id = 0;
  EXPECT_EQ(NSapiInqSeq01(fd, 2300, &id), 1);
}

TEST_F(ApiModels, OpenFailuresOfTheReaderAreReturned) {
  std::int32_t fd = 9;
  EXPECT_EQ(NSapiGetOpn(nullptr, "missing.fig", nullptr, &fd), -5);
  EXPECT_EQ(fd, 0);
  korvan_test::WriteFile("junk.fig", std::string(200, 'x'));
  EXPECT_EQ(NSapiGetOpn(nullptr, "junk.fig", nullptr, &fd), -3);
  EXPECT_EQ(NSapixStore.nopen, 0);
}

TEST_F(ApiModels, At255OpenModelsTheNextIsRefused) {
  korvan_test::WriteFile("area.fig", korvan_test::BuildFigure(excase::ExampleArea()));
  std::int32_t fd = 0;
  for (int k = 1; k <= 255; ++k) {
    ASSERT_EQ(NSapiGetOpn(nullptr, "area.fig", nullptr, &fd), 0);
    ASSERT_EQ(fd, k);
  }
  EXPECT_EQ(NSapiGetOpn(nullptr, "area.fig", nullptr, &fd), -2);
  // Model 255 is open, but the iteration refuses the number.
  std::int32_t id = 0;
  EXPECT_EQ(NSapiInqSeq01(255, 220, &id), -4);
  EXPECT_EQ(NSapiInqSeq01(254, 220, &id), 0);
  EXPECT_EQ(NSapiTerm(), 0);
  EXPECT_EQ(NSfigxRedNum, 0);
}

TEST_F(ApiModels, StartAndEnd) {
  EXPECT_EQ(NSapiInit(), -1);
  // The running store and its page file are untouched by the second start.
  ASSERT_EQ(Open(Grid2x2()), 1);
  Rec r;
  EXPECT_EQ(NSapiGetGeo(Id(1, 1), 1, &r.p), 0);
  ASSERT_EQ(NSapiPutOpn(nullptr, "out.fig"), 0);
  EXPECT_TRUE(korvan_test::FileExists("pagefile"));
  EXPECT_EQ(NSapiTerm(), 0);
  EXPECT_FALSE(NSapiStarted());
  EXPECT_FALSE(korvan_test::FileExists("pagefile"));
  // The model being written was written at the end.
  EXPECT_EQ(korvan_test::ReadFile("out.fig").size(), 184u);
  EXPECT_EQ(NSapiTerm(), -1);
  std::int32_t fd = 0;
  double m[16];
  EXPECT_EQ(NSapiGetOpn(nullptr, "model.fig", nullptr, &fd), -1);
  EXPECT_EQ(NSapiGetCls(1), -1);
  EXPECT_EQ(NSapiFilInt(), -1);
  EXPECT_EQ(NSapiSetMtx02(m), -1);
  EXPECT_EQ(NSapiGetMtx02(m), -1);
  ASSERT_EQ(NSapiInit(), 0);
  EXPECT_EQ(NSapixStore.nopen, 0);
}

TEST_F(ApiModels, ResetBetweenStagesReloadsEntitiesFromTheFile) {
  const std::int32_t fd = Open(Grid2x2());
  ASSERT_EQ(fd, 1);
  NSapiIdTbl* t = &NSapixStore.tbl[fd];
  Rec a;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 13), 1, &a.p), 0);
  NSapiEntId* e = &t->idSP[12];
  EXPECT_NE(e->fpage, 0);
  const std::int32_t size = e->size;
  e->setflg = 1;
  e->mdlfpage = 3;
  t->ptSP[0].pnt[0] = 77.0;
  EXPECT_EQ(NSapiFilInt(), 0);
  EXPECT_EQ(e->fpage, 0);
  EXPECT_EQ(e->fadrs, 0);
  EXPECT_EQ(e->setflg, 0);
  EXPECT_EQ(e->mdlfpage, 0);
  EXPECT_EQ(e->size, size);
  EXPECT_EQ(e->topid, Id(fd, 18));
  EXPECT_EQ(t->curpage, 0);
  EXPECT_EQ(t->ptSP[0].pnt[0], 77.0);  // vertex points stay
  Rec b;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 13), 1, &b.p), 0);
  EXPECT_NE(e->fpage, 0);
  EXPECT_EQ(Stored(b.p, 160), Stored(a.p, 160));
}

TEST_F(ApiModels, SolverMatrixIsZeroUntilSet) {
  double m[16];
  for (double& v : m) v = 5.0;
  EXPECT_EQ(NSapiGetMtx02(m), 0);
  for (double v : m) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(NSapixStore.mtxflg, 1);
  double s[16] = {};
  for (int i = 0; i < 16; ++i) s[i] = i + 0.5;
  EXPECT_EQ(NSapiSetMtx02(s), 0);
  EXPECT_EQ(NSapixStore.mtxflg, 2);
  EXPECT_EQ(NSapiGetMtx02(m), 0);
  EXPECT_EQ(std::memcmp(m, s, sizeof m), 0);
}

TEST_F(ApiModels, CadIdsFindEntitiesBeforeBoundaries) {
  FigModel m = excase::ExampleRegion();
  FigSet32(&m.bounds, 4 * 40 + 4, 1015);  // boundary 5 takes the CAD id of face 15
  const std::int32_t fd = Open(m);
  ASSERT_EQ(fd, 1);
  std::int32_t type = 9, id = 9;
  EXPECT_EQ(NSapiInqSzFId(fd, 1015, &type, &id), 0);
  EXPECT_EQ(type, 310);
  EXPECT_EQ(id, Id(fd, 15));
  EXPECT_EQ(NSapiInqSzFId(fd, 2003, &type, &id), 0);
  EXPECT_EQ(type, 2200);
  EXPECT_EQ(id, Id(fd, 19 + 4 + 3));
  EXPECT_EQ(NSapiInqSzFId(fd, 4242, &type, &id), 1);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(NSapiInqSzFId(7, 1015, &type, &id), 1);  // not open
  EXPECT_EQ(NSapiInqSzFId(0, 1015, &type, &id), -2);
  EXPECT_EQ(NSapiInqSzFId(256, 1015, &type, &id), -2);

  std::int32_t cad = 5;
  EXPECT_EQ(NSapiInqCadId(Id(fd, 16), &cad), 0);
  EXPECT_EQ(cad, 1016);
  EXPECT_EQ(NSapiInqCadId(Id(fd, 2), &cad), 1);  // a line
  EXPECT_EQ(cad, 0);
  EXPECT_EQ(NSapiInqCadId(Id(fd, 20), &cad), -2);  // a loop
  EXPECT_EQ(NSapiInqCadId(16, &cad), -2);
}

TEST_F(ApiModels, InfinitePlaneHasNoCadIdForTheSurfaceInquiry) {
  FigModel m;
  entenc::InfPn p{};
  p.carry = 3;
  p.nrm = {0, 0, 1};
  m.ents.push_back(excase::Ent(311, entenc::infpn(p), 77));
  const std::int32_t fd = Open(m);
  ASSERT_EQ(fd, 1);
  std::int32_t cad = 5;
  EXPECT_EQ(NSapiInqCadId(Id(fd, 1), &cad), 1);
  EXPECT_EQ(cad, 0);
}

}  // namespace
}  // namespace apitest
