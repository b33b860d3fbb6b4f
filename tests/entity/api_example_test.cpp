// The example cases' model files: the committed files are what the
// generator writes, and the basic case's two open with every entity, loop,
// boundary and vertex readable and agreeing with each other.
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <set>

#include "entity/api_internal.h"
#include "korvan_test_paths.h"
#include "tests/entity/api_fixture.h"

namespace apitest {
namespace {

using V = std::vector<std::int32_t>;

class ApiExample : public StoreTest {};

std::string Example(const char* name) {
  return std::string(KORVAN_SOURCE_DIR) + "/examples/basic/" + name;
}

// Each example directory and the models the generator writes into it (set
// KORVAN_WRITE_EXAMPLES to the repository's examples directory to rewrite
// them there first).
struct ExampleFiles {
  const char* dir;
  korvan_test::FigModel (*area)();
  korvan_test::FigModel (*region)();
};
korvan_test::FigModel PitchNumArea() {
  return excase::RectSidesArea(-15, 45, 5, 25, excase::kExampleAreaZ);
}
const ExampleFiles kExamples[] = {
    {"basic", excase::ExampleArea, excase::ExampleRegion},
    {"five_axis", excase::CylinderRectArea, excase::CylinderRegion},
    {"pitch_num", PitchNumArea, excase::ExampleRegion},
};

TEST_F(ApiExample, CommittedFilesAreWhatTheGeneratorWrites) {
  for (const ExampleFiles& e : kExamples) {
    SCOPED_TRACE(e.dir);
    const std::string area = korvan_test::BuildFigure(e.area());
    const std::string region = korvan_test::BuildFigure(e.region());
    const std::string at = std::string(KORVAN_SOURCE_DIR) + "/examples/" + e.dir + "/";
    if (const char* dir = getenv("KORVAN_WRITE_EXAMPLES")) {
      korvan_test::WriteFile(std::string(dir) + "/" + e.dir + "/area.fig", area);
      korvan_test::WriteFile(std::string(dir) + "/" + e.dir + "/region.fig", region);
    }
    EXPECT_EQ(korvan_test::ReadFile(at + "area.fig"), area);
    EXPECT_EQ(korvan_test::ReadFile(at + "region.fig"), region);
  }
}

TEST_F(ApiExample, AreaIsOneClosedSetOfLines) {
  std::int32_t fd = 0;
  ASSERT_EQ(NSapiGetOpn(nullptr, Example("area.fig").c_str(), nullptr, &fd), 0);
  std::int32_t set = 0;
  ASSERT_EQ(NSapiInqSeq01(fd, 400, &set), 0);
  Rec s;
  ASSERT_EQ(NSapiGetGeo(set, 1, &s.p), 0);
  const NSatrCrvSet* cs = s.atr<NSatrCrvSet>();
  EXPECT_EQ(cs->ocflg, 2);
  ASSERT_EQ(cs->nump, 4);
  // Each line starts where the one before ends, the last closing the area.
  double prev[3] = {};
  for (int i = 0; i <= 4; ++i) {
    Rec l;
    ASSERT_EQ(NSapiGetGeo(cs->entP[i % 4].id, 1, &l.p), 0);
    ASSERT_EQ(l.p->type, 220);
    if (i > 0) {
      EXPECT_EQ(std::memcmp(l.atr<NSatrLin>()->spnt, prev, 24), 0) << i;
    }
    std::memcpy(prev, l.atr<NSatrLin>()->epnt, 24);
  }
  EXPECT_EQ(NSapiInqSeq01(fd, 400, &set), 1);
}

TEST_F(ApiExample, RegionEntitiesAndTopologyAgree) {
  std::int32_t fd = 0;
  ASSERT_EQ(NSapiGetOpn(nullptr, Example("region.fig").c_str(), nullptr, &fd), 0);
  const NSapiIdTbl* t = &NSapixStore.tbl[fd];
  EXPECT_EQ(t->numelt, 19);
  EXPECT_EQ(t->numlop, 4);
  EXPECT_EQ(t->numbnd, 13);
  EXPECT_EQ(t->numvtx, 10);

  // Every id reads: entities forward and reversed, topology records.
  std::int32_t id = 0, type = 0, n = 0;
  std::multiset<std::int32_t> kinds;
  while (NSapiInqSeq02(fd, &type, &id) == 0) {
    ++n;
    kinds.insert(type);
    Rec r;
    if (type >= 2100) {
      ASSERT_EQ(NSapiGetTop(id, &r.p), 0) << id;
    } else {
      ASSERT_EQ(NSapiGetGeo(id, 1, &r.p), 0) << id;
      Rec v;
      ASSERT_EQ(NSapiGetGeo(id, 2, &v.p), 0) << id;
    }
    EXPECT_EQ(r.p->type, type);
  }
  EXPECT_EQ(n, 19 + 4 + 13 + 10);
  EXPECT_EQ(kinds.count(220), 9u);
  EXPECT_EQ(kinds.count(250), 2u);
  EXPECT_EQ(kinds.count(231), 2u);
  EXPECT_EQ(kinds.count(310), 2u);
  EXPECT_EQ(kinds.count(340), 1u);
  EXPECT_EQ(kinds.count(370), 1u);

  // Each face has one loop of four boundaries that chain end to start.
  for (std::int32_t face = 14; face <= 17; ++face) {
    Ids lops;
    ASSERT_EQ(NSapiInqFacLp(Id(fd, face), &lops.n, &lops.p), 0);
    ASSERT_EQ(lops.n, 1);
    std::int32_t nb = 0;
    NSentRec** bnd = nullptr;
    NSentRec** crv = nullptr;
    ASSERT_EQ(NSapiGetLop(lops.p[0], &nb, &bnd, &crv), 0);
    ASSERT_EQ(nb, 4);
    for (int i = 0; i < 4; ++i) {
      const double* end = nullptr;
      const double* start = nullptr;
      const NSentRec* a = crv[i];
      const NSentRec* b = crv[(i + 1) % 4];
      end = a->type == 220   ? static_cast<const NSatrLin*>(a->atrP)->epnt
            : a->type == 231 ? static_cast<const NSatrCArc*>(a->atrP)->epnt
                             : static_cast<const NSatrFCrv*>(a->atrP)->epnt;
      start = b->type == 220   ? static_cast<const NSatrLin*>(b->atrP)->spnt
              : b->type == 231 ? static_cast<const NSatrCArc*>(b->atrP)->spnt
                               : static_cast<const NSatrFCrv*>(b->atrP)->spnt;
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(end[k], start[k], 1e-12) << face << " " << i;
    }
    NSapiWkFree01(nb, bnd);
    NSapiWkFree01(nb, crv);
    NSapiWkFree02(bnd);
    NSapiWkFree02(crv);
    std::int32_t set = 0;
    ASSERT_EQ(NSapiInqFacCm(Id(fd, face), &set), 0);
    EXPECT_EQ(set, Id(fd, 18));
  }

  // Vertex points are the cross-section points at y = 0 and y = 30.
  const double px[5] = {-20, 0, 40, 50, 50}, pz[5] = {0, 10, 10, 0, -10};
  for (int v = 0; v < 10; ++v) {
    double p[3];
    ASSERT_EQ(NSapiGetVtx(Id(fd, 19 + 4 + 13 + v + 1), p), 0);
    EXPECT_NEAR(p[0], px[v % 5], 1e-12) << v;
    EXPECT_NEAR(p[1], v < 5 ? 0.0 : 30.0, 1e-12) << v;
    EXPECT_NEAR(p[2], pz[v % 5], 1e-12) << v;
  }

  // A border vertex between two faces: three curves, two faces.
  std::int32_t nedg = 0, nsrf = 0;
  Ids fan;
  ASSERT_EQ(NSapiInqVtxFb(Id(fd, 36 + 2), &nedg, &nsrf, &fan.p), 0);
  fan.n = 5;
  EXPECT_EQ(fan.vec(), (V{Id(fd, 1), Id(fd, 14), Id(fd, 10), Id(fd, 15), Id(fd, 2)}));

  // The border of the part is one loop of ten edges.
  std::int32_t nlop = 0;
  Ids sizes, edges;
  ASSERT_EQ(NSapiInqEdgOt(Id(fd, 18), &nlop, &sizes.p, &edges.p), 0);
  sizes.n = nlop;
  EXPECT_EQ(sizes.vec(), (V{10}));

  // The list of surface groups names the set.
  std::int32_t grp = 0;
  ASSERT_EQ(NSapiInqSeq01(fd, 1410, &grp), 0);
  Rec g;
  ASSERT_EQ(NSapiGetGeo(grp, 1, &g.p), 0);
  EXPECT_EQ(g.atr<NSatrGrp>()->numsrf, 1);
  EXPECT_EQ(g.atr<NSatrGrp>()->idP[0], Id(fd, 18));
}

// The free-form face meets its neighbours: its edge rows are the rails and
// rungs of the model.
TEST_F(ApiExample, FreeFormFaceMeetsItsEdges) {
  std::int32_t fd = 0;
  ASSERT_EQ(NSapiGetOpn(nullptr, Example("region.fig").c_str(), nullptr, &fd), 0);
  Rec f, rail, rung;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 14), 1, &f.p), 0);
  ASSERT_EQ(NSapiGetGeo(Id(fd, 5), 1, &rail.p), 0);  // the rail at y = 30
  ASSERT_EQ(NSapiGetGeo(Id(fd, 10), 1, &rung.p), 0);  // the rung where the plane starts
  const NSatrFSrf* s = f.atr<NSatrFSrf>();
  const NSatrFCrv* c = rail.atr<NSatrFCrv>();
  ASSERT_EQ(s->unumcp, c->numcp);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(std::memcmp(s->cpP + 3 * (3 * 4 + i), c->cpP + 3 * i, 24), 0) << i;
  }
  for (int j = 0; j < 4; ++j) {
    const double* cp = s->cpP + 3 * (j * 4 + 3);
    EXPECT_EQ(cp[0], rung.atr<NSatrLin>()->spnt[0]);
    EXPECT_EQ(cp[2], rung.atr<NSatrLin>()->spnt[2]);
  }
  // The quarter cylinder's rails lie on it.
  Rec cyl, arc;
  ASSERT_EQ(NSapiGetGeo(Id(fd, 16), 1, &cyl.p), 0);
  ASSERT_EQ(NSapiGetGeo(Id(fd, 7), 1, &arc.p), 0);
  const NSatrCyl* y = cyl.atr<NSatrCyl>();
  for (const double* p : {arc.atr<NSatrCArc>()->spnt, arc.atr<NSatrCArc>()->epnt}) {
    EXPECT_DOUBLE_EQ(std::hypot(p[0] - y->cntr[0], p[2] - y->cntr[2]), y->radius);
  }
}

}  // namespace
}  // namespace apitest
