// Collection of the outer edges of the surface groups on region models
// written with the figure writer: the loops handed back against the
// borders computed from the fixture's own topology (edges with a face on
// one side only, chained), their orientation and surfaces; the sections of
// an edge on the kept loops; and the OUTBND road of the region information.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "model/nsglb.h"
#include "model/nsiof.h"
#include "model/outer_edge_collect_internal.h"
#include "store/nsplb.h"
#include "tests/common/cmn_fixture.h"

namespace {

using cmntest::Face;
using cmntest::Region;
using cmntest::RegionSpec;

constexpr double kTolA[2] = {0.01, 0.017453292519943295};

// Unit squares of the cells given.
std::vector<Face> Cells(const std::vector<std::pair<int, int>>& ij) {
  std::vector<Face> f;
  for (auto [i, j] : ij) f.push_back(Face{i, j});
  return f;
}
// The 3 x 3 block of cells without its middle one: a group with a hole.
std::vector<Face> Ring() {
  return Cells({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}});
}

class OuterEdges : public cmntest::CmnTest {
 protected:
  void Build(std::vector<Face> faces, std::vector<std::vector<int>> groups,
             bool groupList = true) {
    RegionSpec layout;
    layout.faces = std::move(faces);
    layout.groups = std::move(groups);
    layout.groupList = groupList;
    r_ = cmntest::BuildRegion(layout);
    fd_ = Open(r_.fig);
    ASSERT_GT(fd_, 0);
  }
  void TearDown() override {
    if (out_ != nullptr) {
      EXPECT_EQ(NSglbFreOutEdg(out_), 0);
    }
    if (Cal() != nullptr && Cal()->edgInfSP != nullptr) {
      EXPECT_EQ(NSglbFreOutEdg(Cal()->edgInfSP), 0);
      Cal()->edgInfSP = nullptr;
    }
    cmntest::CmnTest::TearDown();
  }
  // NSglbSetEdgOt on the model, target flags given for the faces listed
  // (flag 2) when tar is set; the printed lines into out.
  int Collect(bool tar = false, const std::set<int>& tarFaces = {}, std::string* text = nullptr) {
    flags_.assign(static_cast<std::size_t>(All()), 0);
    for (int f : tarFaces) flags_[r_.faceEnt(f) - 1] = 2;
    const std::int32_t maxelt = tar ? All() : 0;
    ::testing::internal::CaptureStdout();
    const int st = NSglbSetEdgOt(fd_, maxelt, tar ? flags_.data() : nullptr, kTolA, 0.01, 0.0,
                                 0.0, 0.01, 1, &out_);
    const std::string o = ::testing::internal::GetCapturedStdout();
    if (text != nullptr) *text = o;
    return st;
  }
  int All() const { return r_.numEnt() + r_.numLop() + r_.numBnd() + r_.topo.nvtx; }
  std::int32_t Bnd(int k) const { return cmntest::BndId(r_, fd_, k); }

  // Edges (1-based) used once by the loops of the faces given: the border
  // of those faces.
  std::set<std::int32_t> Border(const std::set<int>& faces) const {
    std::map<int, int> uses;
    for (const excase::Loop& l : r_.topo.loops)
      if (faces.count(l.face - r_.firstFace) != 0)
        for (const excase::Use& u : l.uses) ++uses[u.edge];
    std::set<std::int32_t> b;
    for (auto [e, n] : uses)
      if (n == 1) b.insert(Bnd(e));
    return b;
  }
  // Edge ids of the output loops (gap entries left out), each loop in turn.
  std::vector<std::set<std::int32_t>> LoopEdges() const {
    std::vector<std::set<std::int32_t>> v;
    for (std::int32_t l = 0; l < out_->nLop; ++l) {
      std::set<std::int32_t> s;
      for (std::int32_t b = 0; b < out_->lops[l].nBnd; ++b)
        if (out_->lops[l].bnds[b].bndId != 0) s.insert(out_->lops[l].bnds[b].bndId);
      v.push_back(s);
    }
    return v;
  }
  // Whether every loop runs head to tail: each entry ends where the next
  // starts (gaps bridged), the last where the first starts.
  void ExpectChained() const {
    for (std::int32_t l = 0; l < out_->nLop; ++l) {
      const NSglbfOutLop& lop = out_->lops[l];
      std::vector<const NSglbfOutBnd*> e;
      for (std::int32_t b = 0; b < lop.nBnd; ++b)
        if (lop.bnds[b].bndId != 0) e.push_back(&lop.bnds[b]);
      for (std::size_t i = 0; i < e.size(); ++i) {
        const NSglbfOutBnd& a = *e[i];
        const NSglbfOutBnd& b = *e[(i + 1) % e.size()];
        const double* p = a.pnts[a.npnt - 1].cpntA;
        const double* q = b.pnts[0].cpntA;
        EXPECT_NEAR(std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]), 0.0, 1e-6)
            << "loop " << l << " entry " << i;
      }
    }
  }
  // Signed xy area of a loop's points (positive counter-clockwise).
  double Area(const NSglbfOutLop& lop) const {
    std::vector<std::array<double, 2>> p;
    for (std::int32_t b = 0; b < lop.nBnd; ++b)
      for (std::int32_t k = 0; k < lop.bnds[b].npnt; ++k)
        p.push_back({lop.bnds[b].pnts[k].cpntA[0], lop.bnds[b].pnts[k].cpntA[1]});
    double s = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const auto& a = p[i];
      const auto& c = p[(i + 1) % p.size()];
      s += a[0] * c[1] - c[0] * a[1];
    }
    return 0.5 * s;
  }
  std::set<std::int32_t> Srfs(const NSglbfOutLop& lop) const {
    return std::set<std::int32_t>(lop.srfIds, lop.srfIds + lop.nSrf);
  }
  std::int32_t GroupSet(int g) const {
    // The surface sets follow the faces, one per group.
    return NSapiMkId(fd_, r_.firstFace + static_cast<int>(r_.faces.size()) + g);
  }
  // The list holds two entries, each the other's only neighbour.
  static void ExpectLinkedPair(const NSglbfGrpSrfInf* inf) {
    ASSERT_NE(inf, nullptr);
    ASSERT_EQ(inf->numSrf, 2);
    for (std::int32_t i = 0; i < 2; ++i) {
      ASSERT_EQ(inf->srfInfs[i]->numNst, 1) << i;
      EXPECT_EQ(inf->srfInfs[i]->nsts[0], inf->srfInfs[1 - i]) << i;
    }
  }
  std::set<std::int32_t> FaceIds(const std::set<int>& faces) const {
    std::set<std::int32_t> s;
    for (int f : faces) s.insert(NSapiMkId(fd_, r_.faceEnt(f)));
    return s;
  }

  Region r_;
  std::int32_t fd_ = 0;
  std::vector<std::uint8_t> flags_;
  NSglbfOutEdg* out_ = nullptr;
};

// One group of four faces: one loop, the border of the block, each entry
// starting where the one before it ends, with the group's own surface.
TEST_F(OuterEdges, OneGroupOfFourFaces) {
  Build(Cells({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), {{0, 1, 2, 3}});
  ASSERT_EQ(Collect(), 0);
  ASSERT_NE(out_, nullptr);
  ASSERT_EQ(out_->nLop, 1);
  EXPECT_EQ(LoopEdges()[0], Border({0, 1, 2, 3}));
  EXPECT_EQ(LoopEdges()[0].size(), 8u);
  ExpectChained();
  EXPECT_EQ(Srfs(out_->lops[0]), std::set<std::int32_t>({GroupSet(0)}));
  EXPECT_NEAR(std::fabs(Area(out_->lops[0])), 4.0, 1e-9);
  // Every entry carries its curve.
  for (std::int32_t b = 0; b < out_->lops[0].nBnd; ++b)
    EXPECT_NE(out_->lops[0].bnds[b].crv, nullptr);
  // The loop stage keeps it, turned counter-clockwise.
  ASSERT_EQ(NSglbGetEdgOt(&out_, 0, kTolA, 0.01, 0.0, 0.01), 0);
  ASSERT_EQ(out_->nLop, 1);
  EXPECT_NEAR(Area(out_->lops[0]), 4.0, 1e-9);
  ExpectChained();
}

// A group with a hole is taken face by face: the outer border and the
// hole, every boundary with its face, the loops' surfaces the faces linked
// across inner edges (all eight).
TEST_F(OuterEdges, GroupWithAHole) {
  Build(Ring(), {{0, 1, 2, 3, 4, 5, 6, 7}});
  ASSERT_EQ(Collect(), 0);
  ASSERT_NE(out_, nullptr);
  ASSERT_EQ(out_->nLop, 2);
  std::set<std::int32_t> all;
  for (const auto& s : LoopEdges()) all.insert(s.begin(), s.end());
  EXPECT_EQ(all, Border({0, 1, 2, 3, 4, 5, 6, 7}));
  ExpectChained();
  const std::set<std::int32_t> faces = FaceIds({0, 1, 2, 3, 4, 5, 6, 7});
  for (std::int32_t l = 0; l < 2; ++l) EXPECT_EQ(Srfs(out_->lops[l]), faces) << l;
  std::vector<double> areas = {std::fabs(Area(out_->lops[0])), std::fabs(Area(out_->lops[1]))};
  std::sort(areas.begin(), areas.end());
  EXPECT_NEAR(areas[0], 1.0, 1e-9);
  EXPECT_NEAR(areas[1], 9.0, 1e-9);
  // Kept as an outer loop counter-clockwise and a hole clockwise.
  ASSERT_EQ(NSglbGetEdgOt(&out_, 0, kTolA, 0.01, 0.0, 0.01), 0);
  ASSERT_EQ(out_->nLop, 2);
  areas = {Area(out_->lops[0]), Area(out_->lops[1])};
  std::sort(areas.begin(), areas.end());
  EXPECT_NEAR(areas[0], -1.0, 1e-9);
  EXPECT_NEAR(areas[1], 9.0, 1e-9);
}

// Two groups side by side, a cell apart: a loop each, the border of each
// group, with the group's own surface.
TEST_F(OuterEdges, TwoGroupsSideBySide) {
  Build(Cells({{0, 0}, {1, 0}, {3, 0}, {4, 0}}), {{0, 1}, {2, 3}});
  std::string text;
  ASSERT_EQ(Collect(false, {}, &text), 0) << text;
  ASSERT_NE(out_, nullptr);
  ASSERT_EQ(out_->nLop, 2);
  const auto loops = LoopEdges();
  std::set<std::set<std::int32_t>> got(loops.begin(), loops.end());
  EXPECT_EQ(got, (std::set<std::set<std::int32_t>>{Border({0, 1}), Border({2, 3})}));
  ExpectChained();
  std::set<std::set<std::int32_t>> srfs = {Srfs(out_->lops[0]), Srfs(out_->lops[1])};
  EXPECT_EQ(srfs, (std::set<std::set<std::int32_t>>{{GroupSet(0)}, {GroupSet(1)}}));
  ASSERT_EQ(NSglbGetEdgOt(&out_, 0, kTolA, 0.01, 0.0, 0.01), 0);
  ASSERT_EQ(out_->nLop, 2);
  EXPECT_NEAR(Area(out_->lops[0]), 2.0, 1e-9);
  EXPECT_NEAR(Area(out_->lops[1]), 2.0, 1e-9);
}

// With target flags: the groups are taken by their target surfaces, and
// the surface lists of the loops have their surface sets expanded.
TEST_F(OuterEdges, TargetFlagsTakeTheTargetSurfaces) {
  Build(Cells({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), {{0, 1, 2, 3}});
  // Every face a target: the composite surface's border, the set expanded.
  ASSERT_EQ(Collect(true, {0, 1, 2, 3}), 0);
  ASSERT_NE(out_, nullptr);
  ASSERT_EQ(out_->nLop, 1);
  EXPECT_EQ(LoopEdges()[0], Border({0, 1, 2, 3}));
  EXPECT_EQ(Srfs(out_->lops[0]), FaceIds({0, 1, 2, 3}));
  ExpectChained();
}

TEST_F(OuterEdges, OneTargetFaceGivesItsOwnLoop) {
  Build(Cells({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), {{0, 1, 2, 3}});
  ASSERT_EQ(Collect(true, {3}), 0);
  ASSERT_NE(out_, nullptr);
  ASSERT_EQ(out_->nLop, 1);
  EXPECT_EQ(LoopEdges()[0], Border({3}));
  EXPECT_EQ(Srfs(out_->lops[0]), FaceIds({3}));
  ExpectChained();
}

// Flags without a target face: collected from the outer edges, but no face
// beside an edge is marked 1, so none is an outer edge.
TEST_F(OuterEdges, FlagsWithoutMarkedFacesGiveNoOuterEdge) {
  Build(Cells({{0, 0}, {1, 0}}), {{0, 1}});
  std::string text;
  EXPECT_EQ(Collect(true, {}, &text), 1);
  EXPECT_EQ(out_, nullptr);
  EXPECT_EQ(text,
            "\n### NSglbChkEdgLp WARNING: OUTEDG Nothing\n"
            "\n### NSglbSetEdgOt WARNING(1): OUTEDG Nothing\n");
}

TEST_F(OuterEdges, ModelWithoutGroupsWarns) {
  Build(Cells({{0, 0}}), {}, false);
  std::string text;
  EXPECT_EQ(Collect(false, {}, &text), 2);
  EXPECT_EQ(out_, nullptr);
  EXPECT_EQ(text, "\n### NSglbSetEdgOt WARNING(2): GRPSRF Nothing\n");
}

// The target flag of an entity.
TEST_F(OuterEdges, TargetFlagOfAnEntity) {
  Build(Cells({{0, 0}, {1, 0}}), {{0, 1}});
  const std::vector<std::uint8_t> f = {2, 1, 7, 0};
  std::int32_t flg = 9;
  struct Case {
    std::int32_t id, maxelt;
    int st, flg;
    const char* out;
  };
  const Case cases[] = {
      {NSapiMkId(fd_, 1), 4, 0, 2, ""},
      {NSapiMkId(fd_, 2), 4, 0, 1, ""},
      {NSapiMkId(fd_, 3), 4, 0, 0, ""},
      {NSapiMkId(fd_, 5), 4, -1, 0, "\n### NSglbInqAtrEt ERROR(-1): Atr-ID ERR\n"},
      {NSapiMkId(fd_ + 1, 1), 4, -1, 0, "\n### NSglbInqAtrEt ERROR(-1): Atr-ID ERR\n"},
      {NSapiMkId(fd_, 0), 4, -2, 0, "\n### NSglbInqAtrEt ERROR(-2): Atr-type ERR\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(NSglbInqAtrEt(c.id, fd_, c.maxelt, f.data(), &flg), c.st) << c.id;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.out) << c.id;
    EXPECT_EQ(flg, c.flg) << c.id;
  }
}

// Loops of a group taken face by face: the edge shared by the two faces
// is no outer edge and links them; every other edge comes with its face.
TEST_F(OuterEdges, FaceByFaceLoopsOfTwoFaces) {
  Build(Cells({{0, 0}, {1, 0}}), {{0, 1}});
  // The face of each edge use, from the fixture's loops.
  std::map<std::int32_t, std::int32_t> faceOf;
  for (const excase::Loop& l : r_.topo.loops)
    for (const excase::Use& u : l.uses) faceOf[Bnd(u.edge)] = NSapiMkId(fd_, l.face);
  std::int32_t nl = 0;
  std::int32_t* ne = nullptr;
  std::int32_t* ed = nullptr;
  std::int32_t* sf = nullptr;
  NSglbfGrpSrfInf* inf = nullptr;
  ASSERT_EQ(NSglbGetTarSf(GroupSet(0), &nl, &ne, &ed, &sf, &inf), 0);
  ASSERT_EQ(nl, 1);
  ASSERT_EQ(ne[0], 6);
  std::set<std::int32_t> edges(ed, ed + ne[0]);
  EXPECT_EQ(edges, Border({0, 1}));
  for (std::int32_t k = 0; k < ne[0]; ++k) EXPECT_EQ(sf[k], faceOf.at(ed[k])) << k;
  ExpectLinkedPair(inf);
  for (std::int32_t* p : {ne, ed, sf}) BmFreeArea(p);
  EXPECT_EQ(NSglbFreSfInf(inf), 0);
}

// An inner edge whose other face belongs to another group (no entry in
// the list) is left without a link; the faces of the group are linked.
TEST_F(OuterEdges, FaceOfAnotherGroupIsNotLinked) {
  Build(Cells({{0, 0}, {1, 0}, {2, 0}}), {{0, 1}, {2}});
  std::int32_t nl = -1;
  std::int32_t* ne = nullptr;
  std::int32_t* ed = nullptr;
  std::int32_t* sf = nullptr;
  NSglbfGrpSrfInf* inf = nullptr;
  ASSERT_EQ(NSglbGetTarSf(GroupSet(0), &nl, &ne, &ed, &sf, &inf), 0);
  // The group's border is open where the other group touches it.
  EXPECT_EQ(nl, 0);
  EXPECT_EQ(ne, nullptr);
  ExpectLinkedPair(inf);
  EXPECT_EQ(NSglbFreSfInf(inf), 0);
}

// Loops of the target surfaces: all targets give the composite surface's
// loop with the group's id; two target faces their own loops, the shared
// edge in both; no target no loop.
TEST_F(OuterEdges, LoopsOfTargetSurfaces) {
  Build(Cells({{0, 0}, {1, 0}, {2, 0}}), {{0, 1, 2}});
  struct Case {
    const char* name;
    std::set<int> tar;
    std::vector<std::set<std::int32_t>> loops;
    std::vector<std::int32_t> srfs;
  };
  const Case cases[] = {
      {"all", {0, 1, 2}, {Border({0, 1, 2})}, {GroupSet(0)}},
      {"two", {0, 1}, {Border({0}), Border({1})}, {NSapiMkId(fd_, r_.faceEnt(0)),
                                                   NSapiMkId(fd_, r_.faceEnt(1))}},
      {"none", {}, {}, {}},
  };
  for (const Case& c : cases) {
    flags_.assign(static_cast<std::size_t>(All()), 0);
    for (int f : c.tar) flags_[r_.faceEnt(f) - 1] = 2;
    std::int32_t nl = -1;
    std::int32_t* ne = nullptr;
    std::int32_t* ed = nullptr;
    std::int32_t* sf = nullptr;
    ASSERT_EQ(NSglbGetTarEg(GroupSet(0), fd_, All(), flags_.data(), &nl, &ne, &ed, &sf), 0)
        << c.name;
    ASSERT_EQ(nl, static_cast<std::int32_t>(c.loops.size())) << c.name;
    for (std::int32_t l = 0, e = 0; l < nl; e += ne[l], ++l) {
      EXPECT_EQ(std::set<std::int32_t>(ed + e, ed + e + ne[l]), c.loops[l]) << c.name << l;
      EXPECT_EQ(sf[l], c.srfs[l]) << c.name << l;
    }
    for (std::int32_t* p : {ne, ed, sf})
      if (p != nullptr) BmFreeArea(p);
  }
}

// Sections of an edge on the kept loops.
class EdgeSections : public OuterEdges {
 protected:
  void SetUp() override {
    OuterEdges::SetUp();
    Build(Cells({{0, 0}, {1, 0}}), {{0, 1}});
    Cal()->dist = kTolA[0];
    Cal()->ang = kTolA[1];
  }
  // The edge's kernel curve, its range set to [ts, te].
  YCrv* Curve(std::int32_t bnd, double ts, double te) {
    NSentRec* top = nullptr;
    NSentRec* geo = nullptr;
    EXPECT_EQ(NSapiGetTop(bnd, &top), 0);
    EXPECT_EQ(NSapiGetGeo(static_cast<NSapiTopBnd*>(top->atrP)->idc, 1, &geo), 0);
    YCrv* c = nullptr;
    EXPECT_EQ(NSiofChgCrvSY(geo, kTolA, &c), 0);
    NSapiWkFree01(1, &top);
    NSapiWkFree01(1, &geo);
    if (ts != te) {
      c->prm_range_p->range_flag = YBND;
      c->prm_range_p->ts = ts;
      c->prm_range_p->te = te;
    }
    return c;
  }
  // A record of one loop with an entry per range (of edge bnd).
  void Keep(std::int32_t bnd, const std::vector<std::pair<double, double>>& ranges) {
    auto* e = static_cast<NSglbfOutEdg*>(BmCAllocAry(1, 1, sizeof(NSglbfOutEdg)));
    e->nLop = 1;
    e->lops = static_cast<NSglbfOutLop*>(BmCAllocAry(1, 1, sizeof(NSglbfOutLop)));
    NSglbfOutLop& l = e->lops[0];
    l.nBnd = static_cast<std::int32_t>(ranges.size()) + 1;
    l.bnds = static_cast<NSglbfOutBnd*>(BmCAllocAry(1, l.nBnd, sizeof(NSglbfOutBnd)));
    for (std::size_t k = 0; k < ranges.size(); ++k) {
      l.bnds[k].bndId = bnd;
      l.bnds[k].crv = Curve(bnd, ranges[k].first, ranges[k].second);
    }
    l.bnds[ranges.size()].bndId = 0;  // a gap entry is passed over
    Cal()->edgInfSP = e;
  }
  struct Got {
    int st;
    int flg;
    std::vector<std::pair<double, double>> sec;
  };
  Got Ask(std::int32_t bnd) {
    std::uint8_t flg = 77;
    std::int32_t n = -1;
    double* s = nullptr;
    Got g{NSglbGetEdgSc(bnd, &flg, &n, &s), flg, {}};
    for (std::int32_t i = 0; i < n; ++i) g.sec.push_back({s[2 * i], s[2 * i + 1]});
    if (s != nullptr) BmFreeArea(s);
    return g;
  }
  // Parameter range of the whole edge.
  std::pair<double, double> Range(std::int32_t bnd) {
    YCrv* c = Curve(bnd, 0, 0);
    const std::pair<double, double> r{c->prm_range_p->ts, c->prm_range_p->te};
    WmFreeCvC(c);
    return r;
  }
};

TEST_F(EdgeSections, FlagsAndSortedSections) {
  const std::int32_t e = Bnd(1);
  const auto [s, t] = Range(e);
  const double L = t - s;
  auto at = [&](double f) { return s + f * L; };
  using R = std::vector<std::pair<double, double>>;
  struct Case {
    const char* name;
    R ranges;
    int flg;
    R sec;
  };
  const Case cases[] = {
      {"wholly_on", {{at(0), at(1)}}, 1, {{at(0), at(1)}}},
      {"within_0.001_of_both_ends", {{at(0) + 0.0009, at(1) - 0.0009}}, 1,
       {{at(0) + 0.0009, at(1) - 0.0009}}},
      {"reversed_still_lower_first", {{at(1), at(0)}}, 1, {{at(0), at(1)}}},
      {"twice_to_both_ends", {{at(0.5), at(1)}, {at(0), at(0.5)}}, 6,
       {{at(0), at(0.5)}, {at(0.5), at(1)}}},
      {"from_start", {{at(0), at(0.4)}}, 3, {{at(0), at(0.4)}}},
      {"to_end", {{at(0.6), at(1)}}, 4, {{at(0.6), at(1)}}},
      {"inside", {{at(0.2), at(0.4)}}, 5, {{at(0.2), at(0.4)}}},
      {"three_sorted", {{at(0.75), at(1)}, {at(0.5), at(0.6)}, {at(0.25), at(0.4)}}, 4,
       {{at(0.25), at(0.4)}, {at(0.5), at(0.6)}, {at(0.75), at(1)}}},
      {"ties_by_upper", {{at(0), at(0.5)}, {at(0), at(0.3)}}, 3,
       {{at(0), at(0.3)}, {at(0), at(0.5)}}},
  };
  for (const Case& c : cases) {
    Keep(e, c.ranges);
    const Got g = Ask(e);
    EXPECT_EQ(g.st, 0) << c.name;
    EXPECT_EQ(g.flg, c.flg) << c.name;
    ASSERT_EQ(g.sec.size(), c.sec.size()) << c.name;
    for (std::size_t k = 0; k < g.sec.size(); ++k) {
      EXPECT_DOUBLE_EQ(g.sec[k].first, c.sec[k].first) << c.name << k;
      EXPECT_DOUBLE_EQ(g.sec[k].second, c.sec[k].second) << c.name << k;
    }
    // Another edge is on no loop.
    const Got off = Ask(Bnd(2));
    EXPECT_EQ(off.st, 0);
    EXPECT_EQ(off.flg, 0);
    EXPECT_TRUE(off.sec.empty());
    EXPECT_EQ(NSglbFreOutEdg(Cal()->edgInfSP), 0);
    Cal()->edgInfSP = nullptr;
  }
}

// More than ten sections: the array grows.
TEST_F(EdgeSections, ManySections) {
  const std::int32_t e = Bnd(1);
  const auto [s, t] = Range(e);
  std::vector<std::pair<double, double>> r;
  for (int k = 11; k >= 0; --k) r.push_back({s + k * (t - s) / 12, s + (k + 1) * (t - s) / 12});
  Keep(e, r);
  const Got g = Ask(e);
  EXPECT_EQ(g.st, 0);
  EXPECT_EQ(g.flg, 6);
  ASSERT_EQ(g.sec.size(), 12u);
  for (int k = 0; k < 12; ++k) EXPECT_DOUBLE_EQ(g.sec[k].first, s + k * (t - s) / 12);
}

TEST_F(EdgeSections, UnreadableEdgeFailsWithEmptyOutputs) {
  Keep(Bnd(1), {{0, 0}});
  const Got g = Ask(NSapiMkId(fd_, 1));  // a curve, not a boundary
  EXPECT_LT(g.st, 0);
  EXPECT_EQ(g.flg, 0);
  EXPECT_TRUE(g.sec.empty());
}

// The OUTBND road: the region information collects and keeps the loops,
// and marks as outer vertices exactly the vertices of the border.
TEST_F(OuterEdges, RegionInformationMarksOuterVertices) {
  Build(Ring(), {{0, 1, 2, 3, 4, 5, 6, 7}});
  Cal()->setEdgFlg = 1;
  Cal()->dist = kTolA[0];
  Cal()->ang = kTolA[1];
  Cal()->outTol = 0.01;
  Cal()->outSize = 0.01;
  ::testing::internal::CaptureStdout();
  const int st = NScmnSetRgnIf(fd_, 1);
  const std::string text = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(st, 0) << text;
  ASSERT_NE(Cal()->edgInfSP, nullptr);
  EXPECT_EQ(Cal()->edgInfSP->nLop, 2);
  ASSERT_EQ(Cal()->edgVtxNum, r_.topo.nvtx);
  ASSERT_NE(Cal()->edgVtxFlg, nullptr);
  std::set<int> border;
  for (std::int32_t id : Border({0, 1, 2, 3, 4, 5, 6, 7})) {
    const int k = NSapiIdx(id) - r_.numEnt() - r_.numLop();
    border.insert(r_.topo.edges[k - 1].sv);
    border.insert(r_.topo.edges[k - 1].ev);
  }
  for (int v = 1; v <= r_.topo.nvtx; ++v)
    EXPECT_EQ(Cal()->edgVtxFlg[v - 1], border.count(v) != 0 ? 1 : 0) << v;
}

}  // namespace
