// Meshes and polyline models parked in the store: the stored bytes against
// the independent writer of the forms, the read-back copies with their
// references made for the new block, a mesh over many pages, the status
// table, the reset, the end vertices a polyline gives its boundary, and the
// size inquiry with its snap lines.
#include <cstdlib>
#include <cstring>

#include "entity/page_internal.h"
#include "model/nsglb.h"
#include "tests/entity/api_fixture.h"
#include "tests/support/model_encoder.h"
#include "tests/support/model_samples.h"
#include "tests/support/snap_capture.h"

namespace apitest {
namespace {

// Grid ids: curves 1-12, faces 13-16, set 17, loops 18-21, boundaries
// 22-33, vertices 34-42; boundary 22 is curve 1 from vertex 34 to 35.
constexpr std::int32_t kFace = 13, kCurve = 1, kBnd = 22, kSVtx = 34, kEVtx = 35;

class ApiMeshes : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    fd_ = Open(Grid2x2());
    ASSERT_GT(fd_, 0);
  }
  NSapiEntId* Rec(std::int32_t k) { return &NSapixStore.tbl[fd_].idSP[k - 1]; }
  // The parked block of entity k as it lies in the page chain.
  mdlenc::Bytes Parked(std::int32_t k) {
    const NSapiEntId* e = Rec(k);
    mdlenc::Bytes b(static_cast<std::size_t>(e->mdlsize) * 4);
    int rtnv = 0;
    bool later = false;
    EXPECT_EQ(NSapiPageRed(e->mdlfpage, e->mdlfadrs, e->mdlsize, b.data(), &rtnv, &later), 0);
    return b;
  }
  std::int32_t fd_ = 0;
};

// A mesh block held by the test.
struct Mesh {
  NMdlDat* p = nullptr;
  explicit Mesh(NMdlDat* m = nullptr) : p(m) {}
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;
  ~Mesh() { std::free(p); }
};

// A block handed out by the store from the memory manager.
template <class T>
struct Area {
  T* p = nullptr;
  Area() = default;
  Area(const Area&) = delete;
  Area& operator=(const Area&) = delete;
  ~Area() {
    if (p != nullptr) BmFreeArea(p);
  }
};

mdlenc::Bytes BytesOf(const void* p, std::size_t n) {
  const auto* b = static_cast<const std::uint8_t*>(p);
  return mdlenc::Bytes(b, b + n);
}

// ---- Parking and reading back ----

class MeshRoundTrip : public ApiMeshes, public ::testing::WithParamInterface<bool> {};

TEST_P(MeshRoundTrip, ParksTheStoredFormAndReadsBackEqual) {
  const mdlenc::Mdl d = mdlsmp::Mesh(GetParam(), 3, 2, 5, 3, 2);
  Mesh m(mdlsmp::Make(d));
  ASSERT_NE(m.p, nullptr);
  const mdlenc::Bytes want = mdlenc::mdl(d);
  std::int32_t size = 0;
  ASSERT_EQ(NSapiInqMdlSz(1, m.p, &size), 0);
  EXPECT_EQ(static_cast<std::size_t>(size), want.size());

  ASSERT_EQ(NSapiPutMsh1(Id(fd_, kFace), m.p), 0);
  EXPECT_EQ(Rec(kFace)->setflg, 1);
  EXPECT_EQ(Rec(kFace)->mdlsize * 4, size);
  EXPECT_EQ(Parked(kFace), want);

  Mesh back;
  ASSERT_EQ(NSapiGetMsh1(Id(fd_, kFace), &back.p), 0);
  EXPECT_EQ(BytesOf(back.p, want.size()), want);
  // Every get is a new copy.
  Mesh again;
  ASSERT_EQ(NSapiGetMsh1(Id(fd_, kFace), &again.p), 0);
  EXPECT_NE(again.p, back.p);
}

INSTANTIATE_TEST_SUITE_P(Lists, MeshRoundTrip, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "with_lists" : "without_lists"; });

TEST_F(ApiMeshes, MeshOf200000VerticesSpansPagesAndComesBackInItsBlock) {
  const mdlenc::Mdl d = mdlsmp::Mesh(true, 499, 399, 300, 200, 20, 1);
  ASSERT_EQ(d.vtx.size(), 200000u);
  Mesh m(mdlsmp::Make(d));
  ASSERT_NE(m.p, nullptr);
  ASSERT_EQ(NSapiPutMsh1(Id(fd_, kFace), m.p), 0);
  const mdlenc::Bytes want = mdlenc::mdl(d);
  ASSERT_GT(want.size(), 20u * NSAPI_PAGSIZ);
  // The chain from the block's first page holds it to its end.
  std::int32_t pages = 1;
  for (std::int32_t k = Rec(kFace)->mdlfpage; NSapiPageEnt(k)->next != 0;
       k = NSapiPageEnt(k)->next) {
    ++pages;
  }
  EXPECT_GE(pages, 20);
  EXPECT_EQ(Parked(kFace), want);

  Mesh back;
  ASSERT_EQ(NSapiGetMsh1(Id(fd_, kFace), &back.p), 0);
  const auto lo = reinterpret_cast<std::uintptr_t>(back.p);
  const auto hi = lo + want.size();
  const std::pair<void*, std::size_t> arrays[] = {
      {NMdlUprmA(back.p), 8 * 500},           {NMdlVprmA(back.p), 8 * 400},
      {NMdlFacA(back.p), 16 * 398202},        {NMdlVtxA(back.p), 48 * 200000},
      {NMdlBptA(back.p), 80 * 300},           {NMdlTrcA(back.p), 16 * 200},
      {NMdlBlnA(back.p), 16 * 20}};
  for (const auto& [p, n] : arrays) {
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    EXPECT_GE(a, lo + 128);
    EXPECT_LE(a + n, hi);
  }
  EXPECT_EQ(BytesOf(back.p, want.size()), want);
}

class PlyRoundTrip : public ApiMeshes, public ::testing::WithParamInterface<int> {};

TEST_P(PlyRoundTrip, ParksThroughTheBoundaryAndReadsBackLinked) {
  const std::int32_t n = GetParam();
  const mdlenc::Ply d = mdlsmp::Line(n);
  mdlsmp::NatPly nat(d);
  const mdlenc::Bytes want = mdlenc::ply(d);
  std::int32_t size = 0;
  ASSERT_EQ(NSapiInqMdlSz(2, &nat.hdr, &size), 0);
  EXPECT_EQ(size, 88 + 184 * n);
  ASSERT_EQ(NSapiPutPly(Id(fd_, kBnd), &nat.hdr), 0);
  EXPECT_EQ(Rec(kCurve)->setflg, 1);
  EXPECT_EQ(Parked(kCurve), want);

  // The curve and its boundary name the same model.
  for (std::int32_t id : {Id(fd_, kCurve), Id(fd_, kBnd)}) {
    Area<PlyLin> back;
    ASSERT_EQ(NSapiGetPly(id, &back.p), 0);
    ASSERT_EQ(back.p->npnt, n);
    const PLinData* pts = back.p->plinP;
    EXPECT_EQ(pts, reinterpret_cast<const PLinData*>(back.p + 1));
    for (std::int32_t i = 0; i < n; ++i) {
      EXPECT_EQ(pts[i].prev, i == 0 ? nullptr : &pts[i - 1]);
      EXPECT_EQ(pts[i].next, i == n - 1 ? nullptr : &pts[i + 1]);
    }
    EXPECT_EQ(mdlsmp::Packed(back.p), want);
  }
}

INSTANTIATE_TEST_SUITE_P(Points, PlyRoundTrip, ::testing::Values(1, 6),
                         [](const auto& i) { return "npnt" + std::to_string(i.param); });

TEST_F(ApiMeshes, PatchFormParksAndReadsBackWithoutArenaReferences) {
  const mdlenc::Ph2 d = mdlsmp::Patches({0, 4, 0, 3});
  mdlsmp::NatPh2 nat(d);
  const mdlenc::Bytes want = mdlenc::ph2(d);
  std::int32_t size = 0;
  ASSERT_EQ(NSapiInqMdlSz(3, &nat.hdr, &size), 0);
  EXPECT_EQ(static_cast<std::size_t>(size), want.size());
  ASSERT_EQ(NSapiPutMsh2(Id(fd_, kFace), &nat.hdr), 0);
  EXPECT_EQ(Rec(kFace)->setflg, 2);
  EXPECT_EQ(Parked(kFace), want);

  Area<Plyhedron2> back;
  ASSERT_EQ(NSapiGetMsh2(Id(fd_, kFace), &back.p), 0);
  ASSERT_EQ(back.p->numpatch, 4);
  EXPECT_EQ(back.p->patchA, reinterpret_cast<HdPatch2*>(back.p + 1));
  const auto* outs = reinterpret_cast<const bplySP*>(back.p->patchA + 4);
  EXPECT_EQ(back.p->patchA[0].outA, nullptr);
  EXPECT_EQ(back.p->patchA[1].outA, outs);
  EXPECT_EQ(back.p->patchA[3].outA, outs + 4);
  for (std::int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(back.p->patchA[i].linA, nullptr);
    EXPECT_EQ(back.p->patchA[i].boxP, nullptr);
    EXPECT_EQ(back.p->patchA[i].pflgA, nullptr);
  }
  EXPECT_EQ(mdlsmp::Packed(back.p), want);
}

// A patch form over several pages (records and outlines cut by the page
// ends) is made into the pages and read out of them piece by piece: the
// parked bytes must be the independent writer's, the copy read back the
// block of those bytes, outlines behind the patches in patch order.
TEST_F(ApiMeshes, PatchFormOverPagesParksAndReadsBackWhole) {
  std::vector<std::int32_t> numout(5000, 0);
  for (std::size_t i = 0; i < numout.size(); i += 7) numout[i] = static_cast<std::int32_t>(i % 5 + 1);
  numout.back() = 4;
  for (int k = 0; k < 3; ++k) numout[static_cast<std::size_t>(k)] = 3000;  // an outline longer than a page
  const mdlenc::Ph2 d = mdlsmp::Patches(numout, 3);
  mdlsmp::NatPh2 nat(d);
  const mdlenc::Bytes want = mdlenc::ph2(d);
  ASSERT_GT(want.size(), 2u * NSAPI_PAGSIZ);
  ASSERT_EQ(NSapiPutMsh2(Id(fd_, kFace), &nat.hdr), 0);
  EXPECT_EQ(Rec(kFace)->mdlsize * std::size_t{4}, want.size());
  EXPECT_EQ(Parked(kFace), want);

  Area<Plyhedron2> back;
  ASSERT_EQ(NSapiGetMsh2(Id(fd_, kFace), &back.p), 0);
  ASSERT_EQ(back.p->numpatch, 5000);
  EXPECT_EQ(back.p->patchA, reinterpret_cast<HdPatch2*>(back.p + 1));
  const bplySP* next = reinterpret_cast<const bplySP*>(back.p->patchA + 5000);
  for (std::int32_t i = 0; i < 5000; ++i) {
    const HdPatch2& c = back.p->patchA[i];
    ASSERT_EQ(c.numout, numout[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(c.outA, c.numout > 0 ? next : nullptr) << i;
    next += c.numout;
  }
  EXPECT_EQ(mdlsmp::Packed(back.p), want);
}

// A parked patch form whose counts no longer fit its size is not handed
// out, wherever the count lies.
TEST_F(ApiMeshes, DamagedParkedPatchFormIsRefused) {
  struct Damage {
    const char* name;
    std::size_t off;  // in the stored form
    std::int32_t value;
  };
  const Damage cases[] = {
      {"more patches than the size holds", 0, 4000},
      {"fewer patches: the rest no outlines", 0, 2999},
      {"a negative outline count", 56 + 160 * 1 + 128, -1},
      {"outline counts beyond the size", 56 + 160 * 2000 + 128, 9},
      {"outline counts short of the size", 56 + 160 * 7 + 128, 0},
  };
  std::vector<std::int32_t> numout(3000, 0);
  for (std::size_t i = 0; i < numout.size(); i += 7) numout[i] = 2;
  const mdlenc::Ph2 d = mdlsmp::Patches(numout, 5);
  mdlsmp::NatPh2 nat(d);
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(NSapiFilInt(), 0);
    ASSERT_EQ(NSapiPutMsh2(Id(fd_, kFace), &nat.hdr), 0);
    const NSapiEntId* e = Rec(kFace);
    // The damaged word, along the chain from the block's start.
    std::int64_t at = e->mdlfadrs - 1 + static_cast<std::int64_t>(c.off);
    std::int32_t k = e->mdlfpage;
    for (; at >= NSAPI_PAGSIZ; at -= NSAPI_PAGSIZ) k = NSapiPageEnt(k)->next;
    std::memcpy(NSapiPageEnt(k)->mphedSP->buffer + at, &c.value, 4);
    Plyhedron2* back = nullptr;
    EXPECT_EQ(NSapiGetMsh2(Id(fd_, kFace), &back), -999);
    EXPECT_EQ(back, nullptr);
  }
}

// A mesh with only one of its list slots set parks without lists, and both
// slots of the copy read back unset.
TEST_F(ApiMeshes, MeshWithOneListSlotParksWithoutLists) {
  mdlenc::Mdl d = mdlsmp::Mesh(true, 2, 2, 2, 1, 1);
  Mesh m(mdlsmp::Make(d));
  ASSERT_NE(m.p, nullptr);
  m.p->vprmA = 0;
  d.lists = false;
  const mdlenc::Bytes want = mdlenc::mdl(d);
  std::int32_t size = 0;
  ASSERT_EQ(NSapiInqMdlSz(1, m.p, &size), 0);
  EXPECT_EQ(static_cast<std::size_t>(size), want.size());
  ASSERT_EQ(NSapiPutMsh1(Id(fd_, kFace), m.p), 0);
  EXPECT_EQ(Parked(kFace), want);
  Mesh back;
  ASSERT_EQ(NSapiGetMsh1(Id(fd_, kFace), &back.p), 0);
  EXPECT_EQ(back.p->uprmA, 0u);
  EXPECT_EQ(back.p->vprmA, 0u);
  EXPECT_EQ(BytesOf(back.p, want.size()), want);
}

// A parked block whose counts no longer fit its size is not handed out.
TEST_F(ApiMeshes, DamagedParkedMeshIsRefused) {
  Mesh m(mdlsmp::Make(mdlsmp::Mesh(false, 2, 1, 2, 1, 1)));
  ASSERT_EQ(NSapiPutMsh1(Id(fd_, kFace), m.p), 0);
  const NSapiEntId* e = Rec(kFace);
  unsigned char* at = NSapiPageEnt(e->mdlfpage)->mphedSP->buffer + (e->mdlfadrs - 1);
  const std::int32_t more = 5;
  std::memcpy(at + offsetof(NMdlDat, facnum), &more, 4);
  NMdlDat* back = nullptr;
  EXPECT_EQ(NSapiGetMsh1(Id(fd_, kFace), &back), -999);
  EXPECT_EQ(back, nullptr);
}

// ---- Statuses ----

TEST_F(ApiMeshes, AFormOnceParkedStays) {
  Mesh a(mdlsmp::Make(mdlsmp::Mesh(false, 1, 1, 1, 1, 1, 1)));
  Mesh b(mdlsmp::Make(mdlsmp::Mesh(false, 2, 2, 1, 1, 1, 2)));
  mdlsmp::NatPh2 ph(mdlsmp::Patches({0, 2}));
  ASSERT_EQ(NSapiPutMsh1(Id(fd_, kFace), a.p), 0);
  const NSapiEntId before = *Rec(kFace);
  const std::int32_t curpage = NSapixStore.tbl[fd_].curpage;
  const std::int32_t nxtadr = NSapiPageEnt(curpage)->nxtadr;
  EXPECT_EQ(NSapiPutMsh1(Id(fd_, kFace), b.p), 0);  // ignored
  EXPECT_EQ(NSapiPutMsh2(Id(fd_, kFace), &ph.hdr), 2);
  EXPECT_EQ(Rec(kFace)->mdlfadrs, before.mdlfadrs);
  EXPECT_EQ(Rec(kFace)->mdlsize, before.mdlsize);
  EXPECT_EQ(NSapiPageEnt(curpage)->nxtadr, nxtadr);
  Plyhedron2* p2 = nullptr;
  EXPECT_EQ(NSapiGetMsh2(Id(fd_, kFace), &p2), 2);
  EXPECT_EQ(p2, nullptr);
  Mesh back;
  ASSERT_EQ(NSapiGetMsh1(Id(fd_, kFace), &back.p), 0);
  EXPECT_EQ(back.p->facnum, a.p->facnum);

  // The other way round on the next face.
  ASSERT_EQ(NSapiPutMsh2(Id(fd_, kFace + 1), &ph.hdr), 0);
  mdlsmp::NatPh2 other(mdlsmp::Patches({3}));
  EXPECT_EQ(NSapiPutMsh2(Id(fd_, kFace + 1), &other.hdr), 0);  // ignored
  EXPECT_EQ(NSapiPutMsh1(Id(fd_, kFace + 1), a.p), 2);
  NMdlDat* m1 = nullptr;
  EXPECT_EQ(NSapiGetMsh1(Id(fd_, kFace + 1), &m1), 2);
  EXPECT_EQ(m1, nullptr);
  Area<Plyhedron2> p;
  ASSERT_EQ(NSapiGetMsh2(Id(fd_, kFace + 1), &p.p), 0);
  EXPECT_EQ(p.p->numpatch, 2);

  // A polyline model parked first stays too.
  mdlsmp::NatPly l1(mdlsmp::Line(2)), l2(mdlsmp::Line(5));
  ASSERT_EQ(NSapiPutPly(Id(fd_, kCurve), &l1.hdr), 0);
  EXPECT_EQ(NSapiPutPly(Id(fd_, kBnd), &l2.hdr), 0);
  Area<PlyLin> pl;
  ASSERT_EQ(NSapiGetPly(Id(fd_, kBnd), &pl.p), 0);
  EXPECT_EQ(pl.p->npnt, 2);
}

TEST_F(ApiMeshes, EmptyModelsAreNotParked) {
  Mesh m(mdlsmp::Make(mdlsmp::Mesh(false, 1, 1, 1, 1, 1)));
  m.p->vtxnum = 0;
  EXPECT_EQ(NSapiPutMsh1(Id(fd_, kFace), m.p), 1);
  m.p->vtxnum = 4;
  m.p->facnum = 0;
  EXPECT_EQ(NSapiPutMsh1(Id(fd_, kFace), m.p), 1);
  Plyhedron2 none{};
  EXPECT_EQ(NSapiPutMsh2(Id(fd_, kFace), &none), 1);
  EXPECT_EQ(Rec(kFace)->setflg, 0);
}

TEST_F(ApiMeshes, BadIdsAndKindsGiveMinusTwo) {
  Mesh m(mdlsmp::Make(mdlsmp::Mesh(false, 1, 1, 1, 1, 1)));
  mdlsmp::NatPh2 ph(mdlsmp::Patches({1}));
  mdlsmp::NatPly pl(mdlsmp::Line(2));
  struct Case {
    const char* name;
    std::int32_t id;
    bool mesh, ply;  // bad for the mesh operations, the polyline ones
  };
  const Case cases[] = {
      {"model_bits_0", NSapiMkId(0, kFace), true, true},
      {"index_0", Id(fd_, 0), true, true},
      {"model_not_open", NSapiMkId(fd_ + 1, kFace), true, true},
      {"a_loop", Id(fd_, 18), true, true},
      {"a_vertex", Id(fd_, kSVtx), true, true},
      {"beyond_the_vertices", Id(fd_, 43), true, true},
      {"a_curve", Id(fd_, kCurve), true, false},
      {"a_surface", Id(fd_, kFace), false, true},
      {"a_set", Id(fd_, 17), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NMdlDat* m1 = nullptr;
    Plyhedron2* m2 = nullptr;
    PlyLin* p = nullptr;
    if (c.mesh) {
      EXPECT_EQ(NSapiPutMsh1(c.id, m.p), -2);
      EXPECT_EQ(NSapiPutMsh2(c.id, &ph.hdr), -2);
      EXPECT_EQ(NSapiGetMsh1(c.id, &m1), -2);
      EXPECT_EQ(NSapiGetMsh2(c.id, &m2), -2);
    }
    if (c.ply) {
      EXPECT_EQ(NSapiPutPly(c.id, &pl.hdr), -2);
      EXPECT_EQ(NSapiGetPly(c.id, &p), -2);
    }
    EXPECT_EQ(m1, nullptr);
    EXPECT_EQ(m2, nullptr);
    EXPECT_EQ(p, nullptr);
  }
}

TEST_F(ApiMeshes, NothingParkedAnswersOne) {
  NMdlDat* m1 = nullptr;
  Plyhedron2* m2 = nullptr;
  PlyLin* p = nullptr;
  EXPECT_EQ(NSapiGetMsh1(Id(fd_, kFace), &m1), 1);
  EXPECT_EQ(NSapiGetMsh2(Id(fd_, kFace), &m2), 1);
  EXPECT_EQ(NSapiGetPly(Id(fd_, kBnd), &p), 1);
  EXPECT_EQ(m1, nullptr);
  EXPECT_EQ(m2, nullptr);
  EXPECT_EQ(p, nullptr);
}

TEST_F(ApiMeshes, ResetForgetsEveryParkedModel) {
  Mesh m(mdlsmp::Make(mdlsmp::Mesh(true, 2, 2, 2, 2, 2)));
  mdlsmp::NatPh2 ph(mdlsmp::Patches({0, 3}));
  mdlsmp::NatPly pl(mdlsmp::Line(3));
  ASSERT_EQ(NSapiPutMsh1(Id(fd_, kFace), m.p), 0);
  ASSERT_EQ(NSapiPutMsh2(Id(fd_, kFace + 1), &ph.hdr), 0);
  ASSERT_EQ(NSapiPutPly(Id(fd_, kBnd), &pl.hdr), 0);
  ASSERT_EQ(NSapiFilInt(), 0);
  NMdlDat* m1 = nullptr;
  Plyhedron2* m2 = nullptr;
  PlyLin* p = nullptr;
  EXPECT_EQ(NSapiGetMsh1(Id(fd_, kFace), &m1), 1);
  EXPECT_EQ(NSapiGetMsh2(Id(fd_, kFace + 1), &m2), 1);
  EXPECT_EQ(NSapiGetPly(Id(fd_, kCurve), &p), 1);
  // And parks again afterwards.
  EXPECT_EQ(NSapiPutMsh1(Id(fd_, kFace), m.p), 0);
  Mesh back;
  ASSERT_EQ(NSapiGetMsh1(Id(fd_, kFace), &back.p), 0);
  EXPECT_EQ(back.p->facnum, m.p->facnum);
}

TEST_F(ApiMeshes, NotStartedGivesMinusOne) {
  Mesh m(mdlsmp::Make(mdlsmp::Mesh(false, 1, 1, 1, 1, 1)));
  mdlsmp::NatPh2 ph(mdlsmp::Patches({1}));
  mdlsmp::NatPly pl(mdlsmp::Line(2));
  ASSERT_EQ(NSapiTerm(), 0);
  NMdlDat* m1 = nullptr;
  Plyhedron2* m2 = nullptr;
  PlyLin* p = nullptr;
  const std::int32_t id = NSapiMkId(1, kFace);
  EXPECT_EQ(NSapiPutMsh1(id, m.p), -1);
  EXPECT_EQ(NSapiPutMsh2(id, &ph.hdr), -1);
  EXPECT_EQ(NSapiGetMsh1(id, &m1), -1);
  EXPECT_EQ(NSapiGetMsh2(id, &m2), -1);
  EXPECT_EQ(NSapiPutPly(NSapiMkId(1, kBnd), &pl.hdr), -1);
  EXPECT_EQ(NSapiGetPly(NSapiMkId(1, kBnd), &p), -1);
}

// A curve that bounds no face takes no polyline model.
TEST_F(ApiMeshes, CurveOfNoBoundaryIsRefused) {
  FigModel g = Grid2x2();
  g.ents.push_back(excase::Ent(220, entenc::lin(excase::Line({5, 5, 0}, {6, 5, 0})), 999));
  const std::int32_t fd = Open(g, "extra.fig");
  ASSERT_GT(fd, 0);
  mdlsmp::NatPly pl(mdlsmp::Line(2));
  EXPECT_EQ(NSapiPutPly(Id(fd, 18), &pl.hdr), -2);
  PlyLin* p = nullptr;
  EXPECT_EQ(NSapiGetPly(Id(fd, 18), &p), 1);
}

// ---- End vertices of a boundary ----

TEST_F(ApiMeshes, PolylineGivesPointsOnlyToVerticesWithout) {
  NSapiVtxPnt* pts = NSapixStore.tbl[fd_].ptSP;
  NSapiVtxPnt& sv = pts[kSVtx - 34];
  NSapiVtxPnt& ev = pts[kEVtx - 34];
  ASSERT_EQ(ev.setflg, 1);
  const NSapiVtxPnt evWas = ev;
  sv.setflg = 0;
  const mdlenc::Ply d = mdlsmp::Line(4);
  mdlsmp::NatPly nat(d);
  ASSERT_EQ(NSapiPutPly(Id(fd_, kBnd), &nat.hdr), 0);
  EXPECT_EQ(sv.setflg, 1);
  EXPECT_EQ(sv.pnt[0], d.pts[0].pnt[0]);
  EXPECT_EQ(sv.pnt[1], d.pts[0].pnt[1]);
  EXPECT_EQ(sv.pnt[2], d.pts[0].pnt[2]);
  EXPECT_EQ(std::memcmp(ev.pnt, evWas.pnt, sizeof ev.pnt), 0);

  // The end vertex of another boundary takes the polyline's last point.
  NSapiVtxPnt& ev2 = pts[36 - 34];  // boundary 23: vertex 35 to 36
  ev2.setflg = 0;
  const mdlenc::Ply d2 = mdlsmp::Line(3, 1);
  mdlsmp::NatPly nat2(d2);
  ASSERT_EQ(NSapiPutPly(Id(fd_, kBnd + 1), &nat2.hdr), 0);
  EXPECT_EQ(ev2.setflg, 1);
  EXPECT_EQ(ev2.pnt[0], d2.pts[2].pnt[0]);
  EXPECT_EQ(ev2.pnt[2], d2.pts[2].pnt[2]);
}

// ---- Size inquiry ----

TEST_F(ApiMeshes, OtherKindsHaveNoSize) {
  Mesh m(mdlsmp::Make(mdlsmp::Mesh(false, 1, 1, 1, 1, 1)));
  std::int32_t size = 77;
  EXPECT_EQ(NSapiInqMdlSz(4, m.p, &size), -2);
  EXPECT_EQ(size, 0);
  size = 77;
  EXPECT_EQ(NSapiInqMdlSz(0, m.p, &size), -2);
  EXPECT_EQ(size, 0);
  PlyLin bad{};
  bad.npnt = -1;
  EXPECT_EQ(NSapiInqMdlSz(2, &bad, &size), -2);
}

using ApiMeshSnap = korvan_test::SnapCapture<ApiMeshes>;

TEST_F(ApiMeshSnap, SizeLinesGiveTheComposition) {
  Mesh m(mdlsmp::Make(mdlsmp::Mesh(true, 2, 1, 3, 2, 1)));
  mdlsmp::NatPly pl(mdlsmp::Line(5));
  mdlsmp::NatPh2 ph(mdlsmp::Patches({0, 2, 3}));
  Start("75151");
  std::int32_t size = 0;
  NSapiInqMdlSz(1, m.p, &size);
  NSapiInqMdlSz(2, &pl.hdr, &size);
  NSapiInqMdlSz(3, &ph.hdr, &size);
  const std::string out = Stop();
  EXPECT_NE(out.find("Total: 808(NMdlDat:128 NFacDat:16(4) NVtxDat:48(×6) NBptDat:80(×3)  "
                     "NTrcDat:16(×2)  NBlnDat:16(×1)\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Total: 1008(PlyLin:88 PLinData:184(5)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Total: 616(Plyhedron2:56 HdPatch2:160(×3) bplySP:16(×5)\n"),
            std::string::npos)
      << out;
}

TEST_F(ApiMeshSnap, PatchFormParkingSnapsItsPlace) {
  mdlsmp::NatPh2 ph(mdlsmp::Patches({0, 2}));
  Start("75154\n75153");
  ASSERT_EQ(NSapiPutMsh2(Id(fd_, kFace), &ph.hdr), 0);
  Area<Plyhedron2> back;
  ASSERT_EQ(NSapiGetMsh2(Id(fd_, kFace), &back.p), 0);
  const std::string out = Stop();
  const NSapiEntId* e = Rec(kFace);
  char line[200];
  EXPECT_NE(out.find("all: 408 hdr: 56 pch: 320 bply: 32\n"), std::string::npos) << out;
  std::snprintf(line, sizeof line, "PutMsh2 id:%d setflg:2 mdlfpage:%d mdlfadrs:%d mdlsize:102\n",
                Id(fd_, kFace), e->mdlfpage, e->mdlfadrs);
  EXPECT_NE(out.find(line), std::string::npos) << out;
  std::snprintf(line, sizeof line, "GetMsh2 id:%d setflg:2 mdlfpage:%d mdlfadrs:%d mdlsize:102\n",
                Id(fd_, kFace), e->mdlfpage, e->mdlfadrs);
  EXPECT_NE(out.find(line), std::string::npos) << out;
  std::snprintf(line, sizeof line, "><2><%d><%d><102>\n", e->mdlfpage, e->mdlfadrs);
  EXPECT_NE(out.find(line), std::string::npos) << out;
}

}  // namespace
}  // namespace apitest
