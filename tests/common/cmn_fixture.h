// Shared set-up of the common services' tests: the memory manager, the file
// layer, the entity store (page file in the test's directory) and the
// driver's case records; and a region model of unit squares written with
// the independent figure writer, whose topology the tests walk themselves.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/bf.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "tests/support/bf_cleanup.h"
#include "tests/support/bm_held.h"
#include "tests/support/entity_encoder.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/test_dirs.h"

namespace cmntest {

using entenc::Box;
using entenc::V3;

class CmnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("FIGUREPAGE", "pagefile", 1);
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    ASSERT_EQ(Bfini(), 0);
    ResetDriver();
    ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
    ASSERT_EQ(NSapiInit(), 0);
  }
  void TearDown() override {
    if (NSapiStarted()) {
      EXPECT_EQ(NSapiTerm(), 0);
    }
    korvan_test::CloseBfHandles();
    Bftrm();
    // The case records (78003) and the flags of the information files live
    // for the whole run.
    held_.Check({78003, 80116, 80120, 80121, 80123});
    BmTerm();
    ResetDriver();
    unsetenv("FIGUREPAGE");
  }
  static void ResetDriver() {
    std::memset(&NSkvnxPrmSet, 0, sizeof(NSkvnxPrmSet));
    NSprmxSnpPly = nullptr;
    NScmnxDbgPth = nullptr;
  }
  static NSkvnfCalCnd* Cal() { return NSkvnxPrmSet.calCndSP; }
  static NScmnfRgnInf* Rgn() { return NSkvnxPrmSet.calCndSP->rgnInfSP; }

  // Writes the model and opens it: its model number (or the open's status).
  static std::int32_t Open(const korvan_test::FigModel& m, const std::string& name = "rgn.fig") {
    korvan_test::WriteFile(name, korvan_test::BuildFigure(m));
    std::int32_t fd = 0;
    const int rc = NSapiGetOpn(nullptr, name.c_str(), nullptr, &fd);
    return rc == 0 ? fd : rc;
  }

  korvan_test::BmHeldCheck held_;
};

// A face of the region model: the unit square of grid cell (i, j) on z = 0
// with its box top and reference direction, or (closed) a band bounded by
// two closed curves, each starting and ending in one vertex, and a seam.
struct Face {
  int i = 0, j = 0;
  double top = 0.0;
  V3 nrm{0, 0, 1};
  bool closed = false;
  bool loopless = false;  // a face without loops
  bool down = false;      // the plane's own normal points down (0, 0, -1)
};

// The region model: lines (or the closed curve) of the edges first, then
// the faces, a surface set per group, the interference set, the 1410 list
// of the groups and the 1510 interference shape.
struct Region {
  korvan_test::FigModel fig;
  excase::Topo topo;        // faces as entity numbers
  std::vector<V3> vpt;      // vertex points, vertex v at vpt[v - 1]
  std::vector<V3> sp, ep;   // start and end point of the curve of edge k at [k - 1]
  std::vector<Box> cbox;    // box of the curve of edge k at [k - 1]
  std::vector<Face> faces;  // face f (from 0) is entity faceEnt(f)
  int firstFace = 0;        // entity number of face 0
  std::vector<std::vector<int>> groups;  // face numbers of each group's set
  std::vector<int> itf;                  // face numbers of the interference set
  int faceEnt(int f) const { return firstFace + f; }
  Box faceBox(int f) const {
    const Face& c = faces[f];
    if (c.closed) return {c.i - 0.5, c.i + 0.5, c.j - 0.5, c.j + 0.5, 0.0, c.top};
    return {double(c.i), c.i + 1.0, double(c.j), c.j + 1.0, 0.0, c.top};
  }
  int numEnt() const { return static_cast<int>(fig.ents.size()); }
  int numLop() const { return static_cast<int>(topo.loops.size()); }
  int numBnd() const { return static_cast<int>(topo.edges.size()); }
};

struct RegionSpec {
  std::vector<Face> faces;
  std::vector<std::vector<int>> groups;
  std::vector<int> itf;      // empty: no 1510 entity
  bool groupList = true;     // false: no 1410 entity
};

inline Region BuildRegion(const RegionSpec& layout) {
  Region r;
  r.faces = layout.faces;
  r.groups = layout.groups;
  r.itf = layout.itf;
  std::map<std::pair<int, int>, int> vno;
  auto vtx = [&](int i, int j) {
    auto [it, fresh] = vno.emplace(std::make_pair(i, j), static_cast<int>(r.vpt.size()) + 1);
    if (fresh) r.vpt.push_back({double(i), double(j), 0.0});
    return it->second;
  };
  std::map<std::pair<int, int>, int> eno;
  // The use of the edge from vertex a to vertex b (made on first use).
  auto use = [&](int a, int b) {
    auto key = std::make_pair(std::min(a, b), std::max(a, b));
    auto it = eno.find(key);
    if (it == eno.end()) {
      r.topo.edges.push_back({0, a, b, 0});
      r.sp.push_back(r.vpt[a - 1]);
      r.ep.push_back(r.vpt[b - 1]);
      it = eno.emplace(key, static_cast<int>(r.topo.edges.size())).first;
    }
    const excase::Edge& e = r.topo.edges[it->second - 1];
    return excase::Use{it->second, e.sv == a ? 1 : 2};
  };
  for (std::size_t f = 0; f < r.faces.size(); ++f) {
    const Face& c = r.faces[f];
    if (c.loopless) continue;
    excase::Loop l;
    l.face = static_cast<int>(f);  // made an entity number below
    if (c.closed) {
      // Two closed curves, at z 0 and z 1, joined by a seam run both ways.
      auto closed = [&](double z) {
        r.vpt.push_back({c.i + 0.5, double(c.j), z});
        const int v = static_cast<int>(r.vpt.size());
        r.topo.edges.push_back({0, v, v, 0});
        r.sp.push_back(r.vpt[v - 1]);
        r.ep.push_back(r.vpt[v - 1]);
        return static_cast<int>(r.topo.edges.size());
      };
      const int lo = closed(0.0), hi = closed(1.0);
      const int v1 = r.topo.edges[lo - 1].sv, v2 = r.topo.edges[hi - 1].sv;
      const excase::Use seam = use(v1, v2);
      l.uses = {{lo, 1}, seam, {hi, 2}, {seam.edge, 2}};
    } else {
      const int a = vtx(c.i, c.j), b = vtx(c.i + 1, c.j), d = vtx(c.i + 1, c.j + 1),
                e = vtx(c.i, c.j + 1);
      // Counter-clockwise about the plane's own normal.
      l.uses = c.down ? std::vector<excase::Use>{use(a, e), use(e, d), use(d, b), use(b, a)}
                      : std::vector<excase::Use>{use(a, b), use(b, d), use(d, e), use(e, a)};
    }
    r.topo.loops.push_back(l);
  }
  r.topo.nvtx = static_cast<int>(r.vpt.size());
  // Curves 1 .. E: lines, or a closed free curve (a square of degree 1).
  for (std::size_t k = 0; k < r.topo.edges.size(); ++k) {
    excase::Edge& e = r.topo.edges[k];
    e.curve = static_cast<int>(k) + 1;
    e.cadid = 2001 + static_cast<int>(k);
    const bool closed = e.sv == e.ev;
    if (!closed) {
      r.cbox.push_back(excase::BoxOf({r.sp[k], r.ep[k]}));
      r.fig.ents.push_back(excase::Ent(220, entenc::lin(excase::Line(r.sp[k], r.ep[k])), 1001 + e.curve));
      continue;
    }
    const V3 p = r.sp[k];
    const std::vector<V3> pts = {p, {p[0] + 0.5, p[1] + 0.5, p[2]}, {p[0], p[1] + 1, p[2]},
                                 {p[0] - 0.5, p[1] + 0.5, p[2]}, p};
    entenc::FCrv fc{};
    fc.dgr = 1;
    fc.box = excase::BoxOf(pts);
    fc.numcp = 5;
    fc.numseg = 4;
    fc.urat = 2;
    fc.homo = 2;
    fc.form = 2;
    fc.multi = 1;
    fc.brk = {0, 1, 2, 3, 4};
    for (const V3& q : pts) fc.cp.insert(fc.cp.end(), q.begin(), q.end());
    fc.sp = p;
    fc.ep = p;
    r.cbox.push_back(fc.box);
    r.fig.ents.push_back(excase::Ent(250, entenc::fcrv(fc), 1001 + e.curve));
  }
  r.firstFace = r.numEnt() + 1;
  for (std::size_t f = 0; f < r.faces.size(); ++f) {
    entenc::Pln p{};
    p.cadid = 3001 + static_cast<int>(f);
    p.box = r.faceBox(static_cast<int>(f));
    p.pnt = {p.box[0], p.box[2], 0};
    p.nrm = {0, 0, r.faces[f].down ? -1.0 : 1.0};
    p.srfnrm = r.faces[f].nrm;
    r.fig.ents.push_back(excase::Ent(310, entenc::pln(p), p.cadid));
  }
  for (excase::Loop& l : r.topo.loops) l.face = r.faceEnt(l.face);
  std::vector<std::int32_t> sets;
  for (const auto& g : r.groups) {
    std::vector<std::int32_t> ids;
    for (int f : g) ids.push_back(r.faceEnt(f));
    r.fig.ents.push_back(excase::Ent(500, entenc::idlist(500, ids), 0));
    sets.push_back(r.numEnt());
  }
  std::int32_t itfSet = 0;
  if (!r.itf.empty()) {
    std::vector<std::int32_t> ids;
    for (int f : r.itf) ids.push_back(r.faceEnt(f));
    r.fig.ents.push_back(excase::Ent(500, entenc::idlist(500, ids), 0));
    itfSet = r.numEnt();
  }
  if (layout.groupList) r.fig.ents.push_back(excase::Ent(1410, entenc::idlist(1410, sets), 0));
  if (itfSet != 0) r.fig.ents.push_back(excase::Ent(1510, entenc::idlist(1510, {itfSet}), 0));
  excase::EncodeTopo(r.topo, &r.fig.loops, &r.fig.bounds, &r.fig.verts);
  return r;
}

// Releases a target shape built by NScmnSetRgn.
inline void FreeShape(NScmnfTarShp* t) {
  for (std::int32_t g = 0; g < t->numGrpSrf; ++g) {
    BmFreeArea(t->grpSP[g].srfSP);
    BmFreeArea(t->grpSP[g].bndSP);
    BmFreeArea(t->grpSP[g].vtxSP);
  }
  if (t->grpSP != nullptr) BmFreeArea(t->grpSP);
  *t = NScmnfTarShp{};
}

// Entity ids of boundary k and vertex v (both 1-based) of the model.
inline std::int32_t BndId(const Region& r, std::int32_t fd, int k) {
  return NSapiMkId(fd, r.numEnt() + r.numLop() + k);
}
inline std::int32_t VtxId(const Region& r, std::int32_t fd, int v) {
  return NSapiMkId(fd, r.numEnt() + r.numLop() + r.numBnd() + v);
}

}  // namespace cmntest
