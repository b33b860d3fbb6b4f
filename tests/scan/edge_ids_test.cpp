// The edge-id table on a small model written with the independent figure
// writer: limits and kinds of ids, the marks set from the ends of scan
// polylines, their spreading to the end vertices of marked boundaries, and
// the failures of each operation.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "entity/nsapi.h"
#include "scan/edge_ids_internal.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"
#include "tests/scan/strip_model.h"

namespace {

using scnstrip::Bare;
using scnstrip::Strip;

constexpr int kLop = 10, kBnd = 12, kVtx = 19;

class EdgeIds : public scnstrip::StripTest {
 protected:
  void Release() override { NSscnTrmEdgId(); }
  // Ids marked 1 among the boundaries and vertices.
  std::set<int> Marked() const {
    std::set<int> s;
    for (int k = kBnd + 1; k <= kVtx + 6; ++k) {
      int type = 0, mark = -1;
      EXPECT_EQ(NSscnInqEdgId(Id(k), &type, &mark), 0);
      if (mark == 1) s.insert(k);
    }
    return s;
  }
};

TEST_F(EdgeIds, LimitsAndKinds) {
  EXPECT_EQ(NSscnIniEdgId(0), -1);
  EXPECT_EQ(NSscnIniEdgId(256), -1);
  ASSERT_EQ(NSscnIniEdgId(fd_), 0);
  const NSscnfEdgIdTbl* t = NSscnxEdgIdTbl;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->maxelt, 10);
  EXPECT_EQ(t->maxlop, 12);
  EXPECT_EQ(t->maxbnd, 19);
  EXPECT_EQ(t->maxvtx, 25);
  EXPECT_NE(t->srfP, nullptr);
  struct Case {
    const char* name;
    int id;
    int ret, type;
  } cases[] = {
      {"line", Id(1), 0, 220},          {"plane", Id(9), 0, 310},
      {"set", Id(10), 0, 500},          {"first loop", Id(11), 0, 2100},
      {"last loop", Id(12), 0, 2100},   {"first boundary", Id(13), 0, 2200},
      {"last boundary", Id(19), 0, 2200}, {"first vertex", Id(20), 0, 2300},
      {"last vertex", Id(25), 0, 2300}, {"beyond", Id(26), -2, -7},
      {"index 0", Id(0), -2, -7},       {"other model", NSapiMkId(2, 13), -1, -7},
  };
  for (const Case& c : cases) {
    int type = -7;
    EXPECT_EQ(NSscnInqTyp(c.id, &type), c.ret) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
}

TEST_F(EdgeIds, SettingAndReadingMarks) {
  ASSERT_EQ(NSscnIniEdgId(fd_), 0);
  struct Case {
    const char* name;
    int type, id, ret;
  } cases[] = {
      {"boundary", 2200, Id(14), 0},        {"vertex", 2300, Id(25), 0},
      {"vertex as boundary", 2200, Id(20), -1}, {"loop as boundary", 2200, Id(12), -1},
      {"boundary as vertex", 2300, Id(19), -1}, {"beyond the vertices", 2300, Id(26), -1},
      {"index 0", 2200, Id(0), -1},         {"other model", 2200, NSapiMkId(3, 14), -1},
      {"loop type", 2100, Id(11), -2},      {"surface type", 310, Id(8), -2},
  };
  for (const Case& c : cases) EXPECT_EQ(NSscnSetEgIdF(c.type, c.id, 1), c.ret) << c.name;
  EXPECT_EQ(Marked(), (std::set<int>{14, 25}));
  int type = 0, mark = 9;
  EXPECT_EQ(NSscnInqEdgId(Id(8), &type, &mark), -3);
  EXPECT_EQ(type, 310);
  EXPECT_EQ(mark, 0);
  mark = 9;
  EXPECT_EQ(NSscnInqEdgId(NSapiMkId(2, 14), &type, &mark), -1);
  EXPECT_EQ(mark, 0);
  EXPECT_EQ(NSscnSetEgIdF(2200, Id(14), 0), 0);
  EXPECT_EQ(Marked(), (std::set<int>{25}));
}

// A polyline whose points carry the given ids; tool centres along x, with
// the first two points one above the other when vertical is set.
struct Ply {
  std::vector<NSplbfPlyLPnt> p;
  NSplbfIofPly rec{};
  Ply(const std::vector<int>& ids, bool verticalStart = false, bool verticalEnd = false)
      : p(ids.size()) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      p[i].figId = ids[i];
      p[i].cpntA[0] = static_cast<double>(i);
    }
    if (verticalStart && p.size() > 1) {
      p[1].cpntA[0] = p[0].cpntA[0] + 5e-7;
      p[1].cpntA[2] = 0.02;
    }
    if (verticalEnd && p.size() > 1) {
      p[p.size() - 2].cpntA[0] = p.back().cpntA[0];
      p[p.size() - 2].cpntA[2] = -0.5;
    }
    rec.numPnt = static_cast<std::int32_t>(p.size());
    rec.pntsSP = p.data();
  }
};

TEST_F(EdgeIds, MarksFromTheEndsOfPolylines) {
  const int S = 8, S2 = 9, B = kBnd + 1, C = kBnd + 2, V = kVtx + 1, W = kVtx + 2;
  const int other = -1;  // an id of another model: passed over
  struct Case {
    const char* name;
    std::vector<int> ids;  // work ids; -1 another model
    bool vStart, vEnd;
    std::set<int> want;
  } cases[] = {
      {"boundary, vertex, then stop", {B, B, V, C, S, S}, false, false, {B, V}},
      {"vertex, vertex", {V, W, S, S2}, false, false, {V}},
      {"surface first", {S, B, V, S, S2}, false, false, {}},
      {"both ends", {B, V, S, S2, W, C}, false, false, {B, V, C, W}},
      {"boundary after vertex stops", {V, B, S}, false, false, {V}},
      {"foreign ids passed over", {other, B, other, V, W, S}, false, false, {B, V}},
      {"one point", {C}, false, false, {C}},
      {"vertical start skipped", {B, V, S, S2, W}, true, false, {W}},
      {"vertical end skipped", {B, S, S2, C, W}, false, true, {B}},
      {"whole line of one boundary", {B, B, B}, false, false, {B}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(NSscnIniEdgId(fd_), 0);
    std::vector<int> ids;
    for (int k : c.ids) ids.push_back(k < 0 ? NSapiMkId(2, 13) : Id(k));
    Ply ply(ids, c.vStart, c.vEnd);
    EXPECT_EQ(NSscnSetEdgId(&ply.rec), 0) << c.name;
    EXPECT_EQ(Marked(), c.want) << c.name;
    ASSERT_EQ(NSscnTrmEdgId(), 0);
  }
  ASSERT_EQ(NSscnIniEdgId(fd_), 0);
  EXPECT_EQ(NSscnSetEdgId(nullptr), -1);
}

TEST_F(EdgeIds, MarkedBoundariesMarkTheirVertices) {
  ASSERT_EQ(NSscnIniEdgId(fd_), 0);
  // Edge 6 (boundary 18) runs from vertex 2 to vertex 5; edge 1 (boundary
  // 13) from vertex 1 to vertex 2; edge 7 stays unmarked.
  Ply ply({Id(kBnd + 6), Id(8), Id(kBnd + 1)});
  ASSERT_EQ(NSscnSetEdgId(&ply.rec), 0);
  EXPECT_EQ(Marked(), (std::set<int>{kBnd + 6, kBnd + 1}));
  EXPECT_EQ(NSscnSrcEdgId(), 0);
  EXPECT_EQ(Marked(), (std::set<int>{kBnd + 6, kBnd + 1, kVtx + 1, kVtx + 2, kVtx + 5}));
  ASSERT_EQ(NSscnTrmEdgId(), 0);
  EXPECT_EQ(NSscnxEdgIdTbl, nullptr);
  int type = 0;
  EXPECT_EQ(NSscnInqTyp(Id(13), &type), -1);
}

TEST_F(EdgeIds, ModelWithoutVertices) {
  const std::int32_t fd2 = Open(Bare(), "bare.fig");
  ASSERT_EQ(fd2, 2);
  ASSERT_EQ(NSscnIniEdgId(fd2), 0);
  const NSscnfEdgIdTbl* t = NSscnxEdgIdTbl;
  EXPECT_EQ(t->maxvtx, 1);
  EXPECT_EQ(t->vtxP, nullptr);
  EXPECT_EQ(t->bndP, nullptr);
  EXPECT_NE(t->srfP, nullptr);
  int type = 0, mark = 0;
  EXPECT_EQ(NSscnInqTyp(NSapiMkId(fd2, 2), &type), -2);
  EXPECT_EQ(NSscnInqEdgId(NSapiMkId(fd2, 2), &type, &mark), -1);
  EXPECT_EQ(NSscnSetEgIdF(2300, NSapiMkId(fd2, 2), 1), -1);
  EXPECT_EQ(NSscnSrcEdgId(), 0);
}

}  // namespace
