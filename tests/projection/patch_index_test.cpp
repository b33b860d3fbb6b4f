// The touch through a chunk's patch hierarchy against the plain scan of
// the chunk's groups in order: the same point record, byte for byte, on
// terrains, a level plateau where many patches give the same height (the
// earliest patch in the chunk must win), a sphere and a steep soup of
// triangles, for every tool type, from no height and from a given one; and
// a model cut into chunks whose patches tie across the cuts, the point
// carried from chunk to chunk, also against the plain drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <utility>

#include "model/patch_internal.h"
#include "model/tile_cache.h"
#include "projection/prj_internal.h"
#include "tests/fixtures/prj_fixture.h"

namespace {

using tooldrop::Tri;

class PatchIndex : public prjtest::PrjTest {
 protected:
  // The hierarchy's areas go before the fixture's leak check.
  void TearDown() override {
    idx_ = NSglbfPhIdx();
    prjtest::PrjTest::TearDown();
  }
  void Make(const std::vector<Tri>& tris) {
    mdl_ = tooldrop::TriModel(tris, 9);
    Patches(mdl_.get(), true);
    ASSERT_EQ(NSglbPhIdxMake(&ph_, &idx_), 0);
  }
  // The plain scan: the groups of the patch sort in order, each stopped at
  // its first patch below reach.
  static int ByGroups(NSplbfPlyLPnt* p, Plyhedron2* ph, std::uint8_t tltyp,
                      const NSprjfCalTool* tool, const double* dist) {
    int res = 0;
    for (std::int32_t first = 0; first < ph->numpatch; first += NSGLB_PHGRP) {
      const std::int32_t n = std::min(NSGLB_PHGRP, ph->numpatch - first);
      Plyhedron2 run{n, ph->patchA + first, {}};
      const int st = NSprjPntSfTch(p, 9, 1, &run, tltyp, tool, nullptr, nullptr, dist);
      if (st < 0) return st;
      res |= st;
    }
    return res;
  }
  // Every tool kind over points scattered on [lo, hi]^2, from no height and
  // from height z0.
  void Compare(double lo, double hi, double z0) {
    struct ToolCase {
      const char* name;
      tooldrop::Tool t;
    };
    const ToolCase tools[] = {
        {"ball", {1, 3.0, 0.0, 0.0, 0.0, 0.0}},
        {"flat", {3, 3.0, 0.0, 0.0, 0.0, 0.0}},
        {"bull nose", {4, 3.0, 1.0, 0.0, 0.0, 0.0}},
        {"tapered ball", {2, 3.0, 1.0, 0.0, 0.3, 0.0}},
        {"tapered radius", {5, 3.0, 0.5, 0.5, 0.3, 0.0}},
    };
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(lo, hi);
    const double dist = 0.01;
    int raised = 0;
    for (const ToolCase& tc : tools) {
      SCOPED_TRACE(tc.name);
      const NSprjfCalTool shape = prjtest::Shape(tc.t);
      const auto tltyp = static_cast<std::uint8_t>(tc.t.type);
      for (int i = 0; i < 300; ++i) {
        const double x = u(gen), y = u(gen);
        for (const double z : {-DBL_MAX, z0}) {
          NSplbfPlyLPnt a = prjtest::Point(x, y, z);
          NSplbfPlyLPnt b = a;
          const int sa = ByGroups(&a, &ph_, tltyp, &shape, &dist);
          const int sb = NSprjPntIdxTch(&b, 9, 1, &ph_, &idx_, tltyp, &shape, nullptr, &dist);
          ASSERT_EQ(sa, sb) << "at (" << x << ", " << y << ") from " << z;
          ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0)
              << "at (" << x << ", " << y << ") from " << z << ": heights " << a.cpntA[2] << " and "
              << b.cpntA[2] << ", touches (" << a.tpntA[0] << ", " << a.tpntA[1] << ") and ("
              << b.tpntA[0] << ", " << b.tpntA[1] << ")";
          raised += sa;
        }
      }
    }
    EXPECT_GT(raised, 0);
  }
  tooldrop::MdlPtr mdl_;
  NSglbfPhIdx idx_;
};

TEST_F(PatchIndex, Terrain) {
  Make(tooldrop::TerrainMesh(0, 40, 0, 40, 60, 0.0, 1.5, 3));
  Compare(0, 40, 0.5);
}

// Every patch under a flat tool gives the same height: the touch point must
// be the one of the earliest patch in the chunk.
TEST_F(PatchIndex, LevelPlateauTies) {
  Make(tooldrop::PlaneMesh(0.0, 0.0, 2.0, 0, 30, 0, 30, 40));
  Compare(2, 28, 2.0);
}

TEST_F(PatchIndex, Sphere) {
  Make(tooldrop::SphereMesh({15, 15, 0}, 12, 48, 24));
  Compare(0, 30, 5.0);
}

TEST_F(PatchIndex, Soup) {
  Make(tooldrop::SoupMesh(3000, 0, 30, 4, 11));
  Compare(0, 30, 10.0);
}

// One model cut into chunks by columns of plan x (each chunk's patches put
// in the sort's order of their own, with their own hierarchy), the point carried from chunk
// to chunk as the drop carries it: through the hierarchies the same record
// as the groups in order, byte for byte, and the height of the plain drop.
// Patches of different chunks meet at the vertices of the column bounds, so
// that their heights tie across chunks (the earlier chunk keeps the point);
// a given start height puts the first pass's bound above the heights of
// some chunks.
class ChunkedIndex : public PatchIndex {
 protected:
  void MakeChunks(const std::vector<Tri>& tris, const std::vector<double>& cuts) {
    tris_ = tris;
    Make(tris);
    const std::size_t n = cuts.size() + 1;
    parts_.assign(n, {});
    for (std::int32_t i = 0; i < ph_.numpatch; ++i) {
      const HdPatch2& p = ph_.patchA[i];
      const double cx = (p.pnt1[0] + p.pnt2[0] + p.pnt3[0]) / 3.0;
      std::size_t c = 0;
      while (c < cuts.size() && cx > cuts[c]) ++c;
      parts_[c].push_back(p);
    }
    chunks_.assign(n, Plyhedron2{});
    idxs_.clear();
    idxs_.resize(n);
    for (std::size_t c = 0; c < n; ++c) {
      ASSERT_FALSE(parts_[c].empty());
      Plyhedron2& k = chunks_[c];
      k.numpatch = static_cast<std::int32_t>(parts_[c].size());
      k.patchA = parts_[c].data();
      for (int q = 0; q < 3; ++q) {
        k.box[2 * q] = DBL_MAX;
        k.box[2 * q + 1] = -DBL_MAX;
      }
      for (const HdPatch2& p : parts_[c]) {
        for (int q = 0; q < 6; ++q) k.box[q] = q % 2 == 0 ? std::min(k.box[q], p.boxP[q]) : std::max(k.box[q], p.boxP[q]);
      }
      ASSERT_EQ(NSglbPhSrtFac(2, 0.0, 0.0, &k), 0);  // each chunk in the sort's order of its own
      ASSERT_EQ(NSglbPhIdxMake(&k, &idxs_[c]), 0);
    }
  }
  void TearDown() override {
    idxs_.clear();
    PatchIndex::TearDown();
  }
  // count points within reach of the column bounds, in runs of close
  // points, every tool kind of the drop, from no height and from z0.
  void CompareChunked(double lo, double hi, const std::vector<double>& cuts, double z0, int count) {
    struct ToolCase {
      const char* name;
      tooldrop::Tool t;
    };
    const ToolCase tools[] = {
        {"ball", {1, 3.0, 0.0, 0.0, 0.0, 0.0}},
        {"flat", {3, 3.0, 0.0, 0.0, 0.0, 0.0}},
        {"bull nose", {4, 3.0, 1.0, 0.0, 0.0, 0.0}},
    };
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(lo, hi), near(-3.5, 3.5), step(-0.2, 0.2);
    const double dist = 0.01;
    int raised = 0, tied = 0;
    for (const ToolCase& tc : tools) {
      SCOPED_TRACE(tc.name);
      const NSprjfCalTool shape = prjtest::Shape(tc.t);
      const auto tltyp = static_cast<std::uint8_t>(tc.t.type);
      // Each chunk's search keeps its work from point to point, as the
      // drop does chunk by chunk: the patch that gave a point its height
      // is touched first at the next.
      std::vector<std::unique_ptr<NSprjfIdxWork>> work;
      for (std::size_t c = 0; c < chunks_.size(); ++c) work.push_back(std::make_unique<NSprjfIdxWork>(1));
      double x = 0.0, y = 0.0;
      for (int i = 0; i < count; ++i) {
        // Runs of four points a small step apart, each run somewhere else.
        if (i % 4 == 0) {
          x = cuts[static_cast<std::size_t>(i / 4) % cuts.size()] + near(gen);
          y = u(gen);
        } else {
          x += step(gen);
          y += step(gen);
        }
        for (const double z : {-DBL_MAX, z0}) {
          NSplbfPlyLPnt a = prjtest::Point(x, y, z);
          NSplbfPlyLPnt b = a;
          int sa = 0, sb = 0, last = -1;
          for (std::size_t c = 0; c < chunks_.size(); ++c) {
            const double before = a.cpntA[2];
            const int ga = ByGroups(&a, &chunks_[c], tltyp, &shape, &dist);
            const int gb =
                NSprjPntIdxTch(&b, 9, 1, &chunks_[c], &idxs_[c], tltyp, &shape, nullptr, &dist, work[c].get());
            ASSERT_GE(ga, 0);
            ASSERT_EQ(ga, gb) << "chunk " << c << " at (" << x << ", " << y << ") from " << z;
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0)
                << "chunk " << c << " at (" << x << ", " << y << ") from " << z << ": heights " << a.cpntA[2]
                << " and " << b.cpntA[2] << ", touches (" << a.tpntA[0] << ", " << a.tpntA[1] << ") and ("
                << b.tpntA[0] << ", " << b.tpntA[1] << ")";
            if (ga == 1) last = static_cast<int>(c);
            if (ga == 0 && last >= 0 && before == a.cpntA[2]) {
              // A later chunk that reaches the height but does not beat it.
              NSplbfPlyLPnt t = prjtest::Point(x, y, -DBL_MAX);
              if (ByGroups(&t, &chunks_[c], tltyp, &shape, &dist) == 1 && t.cpntA[2] == a.cpntA[2]) ++tied;
            }
            sa |= ga;
            sb |= gb;
          }
          raised += sa;
          if (sa == 0 || z != -DBL_MAX) continue;
          const tooldrop::Drop d = tooldrop::DropAll(tc.t, tris_, x, y);
          ASSERT_TRUE(d.hit);
          const double want = d.tip + tooldrop::RefOffset(tc.t);
          // The touch may lie up to the distance tolerance past a patch.
          EXPECT_GE(a.cpntA[2], want - 1e-7 * tc.t.r1) << "at (" << x << ", " << y << ")";
          EXPECT_LE(a.cpntA[2], want + dist) << "at (" << x << ", " << y << ")";
        }
      }
    }
    EXPECT_GT(raised, 0);
    EXPECT_GT(tied, 0);  // the fixture has ties across chunks
  }
  std::vector<Tri> tris_;
  std::vector<std::vector<HdPatch2>> parts_;
  std::vector<Plyhedron2> chunks_;
  std::vector<NSglbfPhIdx> idxs_;
};

TEST_F(ChunkedIndex, TerrainTiesAcrossChunks) {
  // Heights of whole units: peaks and ridges shared by many patches.
  std::vector<Tri> tris = tooldrop::TerrainMesh(0, 30, 0, 30, 30, 0.0, 2.0, 17);
  for (Tri& t : tris) {
    for (tooldrop::V3* v : {&t.a, &t.b, &t.c}) (*v)[2] = std::round((*v)[2]);
  }
  const std::vector<double> cuts = {10.0, 20.0};
  MakeChunks(tris, cuts);
  CompareChunked(3, 27, cuts, 1.0, 300);
}

TEST_F(ChunkedIndex, LevelPlateauAcrossChunks) {
  const std::vector<double> cuts = {7.5, 15.0, 22.5};
  MakeChunks(tooldrop::PlaneMesh(0.0, 0.0, 2.0, 0, 30, 0, 30, 40), cuts);
  CompareChunked(3, 27, cuts, 1.5, 60);
}

// The hierarchy's contract, checked node by node on meshes whose centres
// lie on both sides of zero, tie along rows and columns, or scatter: every
// node's box is the tightest box of its entries' boxes (top included), a
// leaf holds at most four entries, and an inner node holds the lower half
// of its entries (by centre along its wider centre extent, then patch
// number) in its first child and the rest in its second.
TEST_F(PatchIndex, MedianSplitsAndTightBoxes) {
  struct MeshCase {
    const char* name;
    std::vector<Tri> tris;
  };
  const MeshCase cases[] = {
      {"terrain across zero", tooldrop::TerrainMesh(-20, 20, -15, 25, 40, 0.0, 1.5, 3)},
      {"plateau across zero", tooldrop::PlaneMesh(0.0, 0.0, 2.0, -10, 10, -30, 0, 24)},
      {"soup", tooldrop::SoupMesh(2000, -15, 15, 4, 11)},
      {"terrain far out", tooldrop::TerrainMesh(1e6, 1e6 + 40, -4e5, -4e5 + 40, 40, 0.0, 1.5, 3)},
  };
  for (const MeshCase& mc : cases) {
    SCOPED_TRACE(mc.name);
    idx_ = NSglbfPhIdx();
    Make(mc.tris);
    ASSERT_FALSE(idx_.nodes.empty());
    auto centre = [&](std::int32_t p, int ax) { return ph_.patchA[p].boxP[2 * ax] + ph_.patchA[p].boxP[2 * ax + 1]; };
    // (centre, patch number) along ax: a before b.
    auto before = [&](std::int32_t a, std::int32_t b, int ax) {
      const double u = centre(a, ax), v = centre(b, ax);
      return u < v || (u == v && a < b);
    };
    std::int64_t leaves = 0;
    std::function<void(std::int32_t, std::int32_t, std::int32_t)> check = [&](std::int32_t at, std::int32_t lo,
                                                                             std::int32_t hi) {
      ASSERT_LT(at, idx_.nodes.size());
      const NSglbfPhNode& n = idx_.nodes[at];
      double box[5] = {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
      double c[4] = {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX};
      for (std::int32_t i = lo; i < hi; ++i) {
        const double* b = ph_.patchA[idx_.ord[i]].boxP;
        box[0] = std::min(box[0], b[0]);
        box[1] = std::max(box[1], b[1]);
        box[2] = std::min(box[2], b[2]);
        box[3] = std::max(box[3], b[3]);
        box[4] = std::max(box[4], b[5]);
        for (int ax = 0; ax < 2; ++ax) {
          c[2 * ax] = std::min(c[2 * ax], centre(idx_.ord[i], ax));
          c[2 * ax + 1] = std::max(c[2 * ax + 1], centre(idx_.ord[i], ax));
        }
      }
      for (int k = 0; k < 5; ++k) ASSERT_EQ(n.box[k], box[k]) << "node " << at << " side " << k;
      if (n.count > 0) {
        ASSERT_EQ(n.first, lo) << "node " << at;
        ASSERT_EQ(n.count, hi - lo) << "node " << at;
        ASSERT_LE(n.count, 4) << "node " << at;
        ++leaves;
        return;
      }
      ASSERT_GT(hi - lo, 4) << "node " << at;
      const std::int32_t mid = lo + (hi - lo) / 2;
      const int ax = c[1] - c[0] >= c[3] - c[2] ? 0 : 1;
      std::int32_t last = lo;  // the latest entry of the lower half
      for (std::int32_t i = lo; i < mid; ++i) {
        if (before(idx_.ord[last], idx_.ord[i], ax)) last = i;
      }
      for (std::int32_t i = mid; i < hi; ++i) {
        ASSERT_TRUE(before(idx_.ord[last], idx_.ord[i], ax)) << "node " << at << " entry " << i;
      }
      check(at + 1, lo, mid);
      check(n.first, mid, hi);
    };
    check(0, 0, static_cast<std::int32_t>(idx_.ord.size()));
    EXPECT_GT(leaves, 1);
    // The entries in the very order of the plain split (the drop's early
    // stop reads a leaf's entries in it): every inner node selects its
    // median among (centre, number) pairs with the library's selection.
    std::vector<std::int32_t> plain;
    for (std::int32_t p = 0; p < ph_.numpatch; ++p) plain.push_back(p);
    std::function<void(std::int32_t, std::int32_t)> split = [&](std::int32_t lo, std::int32_t hi) {
      if (hi - lo <= 4) return;
      double c[4] = {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX};
      for (std::int32_t i = lo; i < hi; ++i) {
        for (int ax = 0; ax < 2; ++ax) {
          c[2 * ax] = std::min(c[2 * ax], centre(plain[i], ax));
          c[2 * ax + 1] = std::max(c[2 * ax + 1], centre(plain[i], ax));
        }
      }
      const int ax = c[1] - c[0] >= c[3] - c[2] ? 0 : 1;
      const std::int32_t mid = lo + (hi - lo) / 2;
      std::vector<std::pair<double, std::int32_t>> keys;
      for (std::int32_t i = lo; i < hi; ++i) keys.emplace_back(centre(plain[i], ax), plain[i]);
      std::nth_element(keys.begin(), keys.begin() + (mid - lo), keys.end());
      for (std::int32_t i = lo; i < hi; ++i) plain[i] = keys[i - lo].second;
      split(lo, mid);
      split(mid, hi);
    };
    split(0, static_cast<std::int32_t>(plain.size()));
    EXPECT_EQ(std::vector<std::int32_t>(idx_.ord.begin(), idx_.ord.end()), plain);
    // Every valid patch is an entry, once.
    std::vector<std::int32_t> ord(idx_.ord.begin(), idx_.ord.end());
    std::sort(ord.begin(), ord.end());
    EXPECT_EQ(std::adjacent_find(ord.begin(), ord.end()), ord.end());
    EXPECT_EQ(static_cast<std::int32_t>(ord.size()), ph_.numpatch);
  }
}

// Pins are noted so that the caller can keep to the plain scan, and a chunk
// without valid patches has an empty hierarchy.
TEST_F(PatchIndex, PinsAndEmptyChunk) {
  Make(tooldrop::PlaneMesh(0.0, 0.0, 0.0, 0, 10, 0, 10, 4));
  EXPECT_FALSE(idx_.pins);
  std::uint8_t flags[3] = {0, 1, 0};
  bplySP outl[3] = {{0, 0}, {1, 0}, {0, 1}};
  pch_[0].numout = 3;
  pch_[0].outA = outl;
  pch_[0].pflgA = flags;
  NSglbfPhIdx pinned;
  ASSERT_EQ(NSglbPhIdxMake(&ph_, &pinned), 0);
  EXPECT_TRUE(pinned.pins);
  for (std::int32_t i = 0; i < ph_.numpatch; ++i) pch_[static_cast<std::size_t>(i)].setflg = 0;
  NSglbfPhIdx none;
  ASSERT_EQ(NSglbPhIdxMake(&ph_, &none), 0);
  EXPECT_TRUE(none.nodes.empty());
  NSplbfPlyLPnt p = prjtest::Point(5, 5, -DBL_MAX);
  const NSprjfCalTool ball = prjtest::Shape({1, 3.0});
  const double dist = 0.01;
  EXPECT_EQ(NSprjPntIdxTch(&p, 9, 1, &ph_, &none, 1, &ball, nullptr, &dist), 0);
  EXPECT_EQ(p.cpntA[2], -DBL_MAX);
}

}  // namespace
