// Shared set-up of the mesh walk tests: grids with given vertex positions,
// an adjacency of faces, edges and vertices found by brute force from the
// triangle list alone, placed points and work polylines.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "model/mesh_walk_internal.h"
#include "model/nsglb.h"
#include "tests/model/mesh_grid_support.h"

namespace mwtest {

using mtest::V3;

// The triangle list of a grid of nu x nv cells: face f (from 1) has the
// corners tri[f - 1], counter-clockwise in (u, v), as the grid lays them.
std::vector<std::array<int, 3>> Triangles(int nu, int nv);

// Element of the mesh by topology type and id.
struct Elem {
  int typ;
  int id;
  bool operator<(const Elem& o) const { return typ != o.typ ? typ < o.typ : id < o.id; }
  bool operator==(const Elem& o) const { return typ == o.typ && id == o.id; }
};

// Brute-force adjacency: the two vertices of every edge (found by scanning
// rows and columns of vertex numbers), and the faces holding each vertex
// pair, from the triangle list.
struct Adjacency {
  int nu, nv;
  std::vector<std::array<int, 3>> tri;
  explicit Adjacency(int nu_, int nv_) : nu(nu_), nv(nv_), tri(Triangles(nu_, nv_)) {}
  // End vertices of a U edge, V edge or diagonal (type 2, 3, 4).
  std::array<int, 2> Ends(int typ, int id) const;
  // Faces (from 1) whose corners include all of vs.
  std::vector<int> FacesWith(const std::vector<int>& vs) const;
  // Faces an element touches (the face itself, both sides of an edge, all
  // faces round a vertex).
  std::set<int> FacesOf(const Elem& e) const;
  // (u, v) grid position (column i, row j from 0) of vertex k.
  std::array<int, 2> Pos(int k) const { return {(k - 1) % (nu + 1), (k - 1) / (nu + 1)}; }
};

class WalkTest : public mgtest::MeshTest {
 protected:
  // A grid over U x V whose vertex (u, v) lies at pos(u, v) with unit
  // normal nrm (0, 0, 1 when empty); face codes all 0.
  NMshDat* Sheet(const std::vector<double>& U, const std::vector<double>& V,
                 const std::function<V3(double, double)>& pos, V3 nrm = {0, 0, 1});
  // Regular grid 0..nu x 0..nv with x = u, y = v, z = 0.
  NMshDat* Flat(int nu, int nv);
  // A point at uv and xyz, as the mesh builder hands it over.
  static NTmpPnt Point(double u, double v, const V3& xyz);
  // A work polyline of the page.
  NTmpPly Ply() { return NTmpPly{1, 77, 0, 0, nullptr}; }
  // Appends a point with topology typ/id, uv and xyz.
  void Add(NTmpPly* ply, int typ, int id, double u, double v, const V3& xyz);
};

}  // namespace mwtest
