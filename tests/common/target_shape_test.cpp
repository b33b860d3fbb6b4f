// The machining target shape on region models of unit squares written with
// the independent figure writer: groups, surfaces, boundaries, vertices,
// boxes and first flags against a walk of the fixture's own topology, and
// the failures of the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <string>
#include <vector>

#include "tests/common/cmn_fixture.h"

namespace {

using cmntest::Box;
using cmntest::Face;
using cmntest::Region;
using cmntest::V3;

// The shape the test expects, from the fixture's faces, groups and loops.
struct WSrf {
  std::int32_t id;
  Box box;
  std::uint8_t itf;
};
struct WBnd {
  std::int32_t id;
  Box box;
  std::uint8_t itf;
};
struct WVtx {
  std::int32_t id;
  V3 pnt;
  std::uint8_t itf;
};
struct WGrp {
  Box box;
  std::vector<WSrf> srf;
  std::vector<WBnd> bnd;
  std::vector<WVtx> vtx;
  std::uint8_t dir;
};

Box Empty() { return {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX}; }
void Widen(Box* b, const Box& c) {
  for (int k = 0; k < 3; ++k) {
    (*b)[2 * k] = std::min((*b)[2 * k], c[2 * k]);
    (*b)[2 * k + 1] = std::max((*b)[2 * k + 1], c[2 * k + 1]);
  }
}

std::vector<WGrp> Walk(const Region& r, std::int32_t fd, int araflg, const double* area) {
  std::vector<WGrp> out;
  std::vector<std::vector<int>> faces;  // face numbers of the kept surfaces
  for (const auto& g : r.groups) {
    WGrp w{Empty(), {}, {}, {}, 0};
    std::vector<int> kept;
    double z = 0.0;
    for (int f : g) {
      const Box b = r.faceBox(f);
      if (araflg == 1 && (b[0] > area[1] || b[1] < area[0] || b[2] > area[3] || b[3] < area[2]))
        continue;
      w.srf.push_back({NSapiMkId(fd, r.faceEnt(f)), b, 0});
      kept.push_back(f);
      Widen(&w.box, b);
      z += r.faces[f].nrm[2];
    }
    if (kept.empty()) continue;
    w.dir = z < 0.0 ? 1 : 0;
    out.push_back(w);
    faces.push_back(kept);
  }
  // The first kept surface of each interference id is marked.
  for (int f : r.itf) {
    bool done = false;
    for (std::size_t g = 0; !done && g < out.size(); ++g)
      for (std::size_t i = 0; !done && i < faces[g].size(); ++i)
        if (faces[g][i] == f) {
          out[g].srf[i].itf = 1;
          done = true;
        }
  }
  for (std::size_t g = 0; g < out.size(); ++g) {
    WGrp& w = out[g];
    for (std::size_t i = 0; i < faces[g].size(); ++i) {
      for (const excase::Loop& l : r.topo.loops) {
        if (l.face != r.faceEnt(faces[g][i])) continue;
        for (const excase::Use& u : l.uses) {
          const excase::Edge& e = r.topo.edges[u.edge - 1];
          const std::int32_t b = cmntest::BndId(r, fd, u.edge);
          if (std::none_of(w.bnd.begin(), w.bnd.end(), [&](const WBnd& x) { return x.id == b; }))
            w.bnd.push_back({b, r.cbox[u.edge - 1], w.srf[i].itf});
          for (auto [v, p] : {std::make_pair(e.sv, r.sp[u.edge - 1]),
                              std::make_pair(e.ev, r.ep[u.edge - 1])}) {
            const std::int32_t id = cmntest::VtxId(r, fd, v);
            if (std::none_of(w.vtx.begin(), w.vtx.end(), [&](const WVtx& x) { return x.id == id; }))
              w.vtx.push_back({id, p, w.srf[i].itf});
          }
        }
      }
    }
  }
  return out;
}

Box BoxOf(const double* b) { return {b[0], b[1], b[2], b[3], b[4], b[5]}; }

void ExpectShape(const NScmnfTarShp& t, const std::vector<WGrp>& want) {
  ASSERT_EQ(t.numGrpSrf, static_cast<std::int32_t>(want.size()));
  Box all = Empty();
  for (std::size_t g = 0; g < want.size(); ++g) {
    SCOPED_TRACE("group " + std::to_string(g));
    const NScmnfTarGrp& p = t.grpSP[g];
    const WGrp& w = want[g];
    Widen(&all, w.box);
    EXPECT_EQ(BoxOf(p.box), w.box);
    EXPECT_EQ(p.grpFlg, w.dir);
    EXPECT_EQ(p.bside, 0);
    ASSERT_EQ(p.numSrfInf, static_cast<std::int32_t>(w.srf.size()));
    for (std::size_t i = 0; i < w.srf.size(); ++i) {
      const NScmnfTarSrf& s = p.srfSP[i];
      EXPECT_EQ(s.srfId, w.srf[i].id) << i;
      EXPECT_EQ(BoxOf(s.box), w.srf[i].box) << i;
      EXPECT_EQ(s.itf, w.srf[i].itf) << i;
      EXPECT_EQ(s.fukkFlg, 0);
      EXPECT_EQ(s.vldFlg, 255);
      EXPECT_EQ(s.hoflg, 0);
      EXPECT_EQ(s.ofsdir, 0);
      EXPECT_EQ(s.angle[0], 0.0);
      EXPECT_EQ(s.angle[1], 0.0);
    }
    ASSERT_EQ(p.numBndInf, static_cast<std::int32_t>(w.bnd.size()));
    for (std::size_t i = 0; i < w.bnd.size(); ++i) {
      const NScmnfTarBnd& b = p.bndSP[i];
      EXPECT_EQ(b.bndId, w.bnd[i].id) << i;
      EXPECT_EQ(BoxOf(b.box), w.bnd[i].box) << i;
      EXPECT_EQ(b.itf, w.bnd[i].itf) << i;
      EXPECT_EQ(b.fukkFlg, 3);
      EXPECT_EQ(b.outFlg, 0);
      EXPECT_EQ(b.vldFlg, 255);
      EXPECT_EQ(b.dirCod, 0);
    }
    ASSERT_EQ(p.numVtxInf, static_cast<std::int32_t>(w.vtx.size()));
    for (std::size_t i = 0; i < w.vtx.size(); ++i) {
      const NScmnfTarVtx& v = p.vtxSP[i];
      EXPECT_EQ(v.vtxId, w.vtx[i].id) << i;
      EXPECT_EQ((V3{v.pnt[0], v.pnt[1], v.pnt[2]}), w.vtx[i].pnt) << i;
      EXPECT_EQ(v.itf, w.vtx[i].itf) << i;
      EXPECT_EQ(v.fukkFlg, 0);
      EXPECT_EQ(v.outFlg, 0);
      EXPECT_EQ(v.vldFlg, 255);
    }
  }
  EXPECT_EQ(BoxOf(t.box), all);
}

// Two groups of squares in two rows that share the edges between the rows,
// a lone square far off and a band between two closed curves; the
// interference set names the second square twice, the fifth and the lone one.
cmntest::RegionSpec TwoRows() {
  cmntest::RegionSpec s;
  const V3 up{0, 0, 1}, down{0, 0, -1};
  s.faces = {{0, 0, 1.0, up}, {1, 0, 2.0, up}, {2, 0, 3.0, up}, {0, 1, 1.5, down},
             {1, 1, 2.5, {0.6, 0, -0.8}}, {10, 0, 0.5, up}, {20, 0, 0.7, {0, 0, -0.2}, true}};
  s.groups = {{0, 1, 2}, {3, 4}, {5}, {6}};
  s.itf = {1, 4, 1, 5};
  return s;
}

struct ShapeCase {
  const char* name;
  int araflg;
  std::array<double, 4> area;  // xmin, xmax, ymin, ymax
  int groups;                  // groups kept
};

class TargetShape : public cmntest::CmnTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(TargetShape, EqualsTheWalkOfTheFixture) {
  const ShapeCase& c = GetParam();
  const Region r = cmntest::BuildRegion(TwoRows());
  const std::int32_t fd = Open(r.fig);
  ASSERT_GT(fd, 0);
  NScmnfTarShp t{};
  ASSERT_EQ(NScmnSetRgn(fd, c.araflg, c.area.data(), &t), 0);
  const std::vector<WGrp> want = Walk(r, fd, c.araflg, c.area.data());
  ASSERT_EQ(static_cast<int>(want.size()), c.groups);
  ExpectShape(t, want);
  cmntest::FreeShape(&t);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, TargetShape,
    ::testing::Values(
        // The second squares of both rows only touch the area (x 1): they
        // belong to the shape; the third square, the lone one and the closed
        // face lie outside.
        ShapeCase{"squares_touching_the_area", 1, {-5.0, 1.0, -5.0, 5.0}, 2},
        ShapeCase{"area_off_the_first_row", 1, {-5.0, 5.0, 1.5, 5.0}, 1},
        ShapeCase{"whole_model", 0, {100.0, 101.0, 100.0, 101.0}, 4}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

class TargetShapeFacts : public cmntest::CmnTest {};

// Facts the walk above encodes, stated on their own for the first case.
TEST_F(TargetShapeFacts, SharedBoundariesAndInterferenceMarks) {
  const Region r = cmntest::BuildRegion(TwoRows());
  const std::int32_t fd = Open(r.fig);
  ASSERT_GT(fd, 0);
  const double area[4] = {-5.0, 1.0, -5.0, 5.0};
  NScmnfTarShp t{};
  ASSERT_EQ(NScmnSetRgn(fd, 1, area, &t), 0);
  ASSERT_EQ(t.numGrpSrf, 2);
  const NScmnfTarGrp& a = t.grpSP[0];
  const NScmnfTarGrp& b = t.grpSP[1];
  // Two squares: 7 edges, 6 corners per row; the second square is an
  // interference surface, the edge it shares with the first is not.
  EXPECT_EQ(a.numSrfInf, 2);
  EXPECT_EQ(a.numBndInf, 7);
  EXPECT_EQ(a.numVtxInf, 6);
  EXPECT_EQ(a.srfSP[0].itf, 0);
  EXPECT_EQ(a.srfSP[1].itf, 1);
  const int shared = r.topo.loops[1].uses[3].edge;  // left edge of the second square
  const auto* e = std::find_if(a.bndSP, a.bndSP + a.numBndInf, [&](const NScmnfTarBnd& x) {
    return x.bndId == cmntest::BndId(r, fd, shared);
  });
  ASSERT_NE(e, a.bndSP + a.numBndInf);
  EXPECT_EQ(e->itf, 0);
  // The edges between the rows are in both groups.
  int both = 0;
  for (std::int32_t i = 0; i < a.numBndInf; ++i)
    for (std::int32_t k = 0; k < b.numBndInf; ++k) both += a.bndSP[i].bndId == b.bndSP[k].bndId;
  EXPECT_EQ(both, 2);
  // The second row faces down: its direction sum (-1 - 0.8) is below 0.
  EXPECT_EQ(a.grpFlg, 0);
  EXPECT_EQ(b.grpFlg, 1);
  EXPECT_EQ(t.box[0], 0.0);
  EXPECT_EQ(t.box[1], 2.0);
  EXPECT_EQ(t.box[5], 2.5);
  cmntest::FreeShape(&t);
}

TEST_F(TargetShapeFacts, ClosedBoundaryGivesOneVertex) {
  const Region r = cmntest::BuildRegion(TwoRows());
  const std::int32_t fd = Open(r.fig);
  ASSERT_GT(fd, 0);
  const double area[4] = {19.0, 21.0, -1.0, 1.0};
  NScmnfTarShp t{};
  ASSERT_EQ(NScmnSetRgn(fd, 1, area, &t), 0);
  ASSERT_EQ(t.numGrpSrf, 1);
  // Two closed curves and the seam; one vertex on each closed curve.
  EXPECT_EQ(t.grpSP[0].numBndInf, 3);
  ASSERT_EQ(t.grpSP[0].numVtxInf, 2);
  EXPECT_EQ(t.grpSP[0].vtxSP[0].pnt[2], 0.0);
  EXPECT_EQ(t.grpSP[0].vtxSP[1].pnt[2], 1.0);
  EXPECT_EQ(t.grpSP[0].grpFlg, 1);
  cmntest::FreeShape(&t);
}

// Failures: the header stays empty and nothing of the shape is held (the
// fixture checks the memory manager).
struct FailCase {
  const char* name;
  cmntest::RegionSpec layout;
  int araflg;
  int status;
};

class TargetShapeFails : public cmntest::CmnTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(TargetShapeFails, WithItsStatus) {
  const FailCase& c = GetParam();
  const Region r = cmntest::BuildRegion(c.layout);
  const std::int32_t fd = Open(r.fig);
  ASSERT_GT(fd, 0);
  const double area[4] = {-5.0, 1.0, -5.0, 5.0};
  NScmnfTarShp t{};
  EXPECT_EQ(NScmnSetRgn(fd, c.araflg, area, &t), c.status);
  EXPECT_EQ(t.numGrpSrf, 0);
  EXPECT_EQ(t.grpSP, nullptr);
}

cmntest::RegionSpec Spec(std::vector<Face> faces, std::vector<std::vector<int>> groups,
                         bool groupList = true) {
  cmntest::RegionSpec s;
  s.faces = std::move(faces);
  s.groups = std::move(groups);
  s.groupList = groupList;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Models, TargetShapeFails,
    ::testing::Values(
        FailCase{"no_group_entity", Spec({{0, 0, 1.0}}, {{0}}, false), 0, -3},
        FailCase{"empty_group_list", Spec({{0, 0, 1.0}}, {}), 0, -9},
        FailCase{"every_group_off_the_area", Spec({{3, 0, 1.0}, {0, 6, 1.0}}, {{0}, {1}}), 1, -9},
        FailCase{"group_of_a_face_without_loops",
                 Spec({{0, 0, 1.0}, {0, 0, 1.0, {0, 0, 1}, false, true}}, {{0}, {1}}), 0, -6}),
    [](const ::testing::TestParamInfo<FailCase>& i) { return std::string(i.param.name); });

}  // namespace
