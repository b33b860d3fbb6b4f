#include "tests/model/mesh_walk_support.h"

#include <algorithm>

namespace mwtest {

std::vector<std::array<int, 3>> Triangles(int nu, int nv) {
  std::vector<std::array<int, 3>> t;
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i) {
      const int a = j * (nu + 1) + i + 1, b = a + 1, c = a + nu + 2, d = a + nu + 1;
      t.push_back({a, c, d});
      t.push_back({a, b, c});
    }
  }
  return t;
}

std::array<int, 2> Adjacency::Ends(int typ, int id) const {
  // Scan every grid line for the id-th edge of its kind.
  int n = 0;
  if (typ == 2) {
    for (int j = 0; j <= nv; ++j) {
      for (int i = 0; i < nu; ++i) {
        if (++n == id) return {j * (nu + 1) + i + 1, j * (nu + 1) + i + 2};
      }
    }
  } else if (typ == 3) {
    for (int j = 0; j < nv; ++j) {
      for (int i = 0; i <= nu; ++i) {
        if (++n == id) return {j * (nu + 1) + i + 1, (j + 1) * (nu + 1) + i + 1};
      }
    }
  } else if (typ == 4) {
    for (int j = 0; j < nv; ++j) {
      for (int i = 0; i < nu; ++i) {
        if (++n == id) return {j * (nu + 1) + i + 1, (j + 1) * (nu + 1) + i + 2};
      }
    }
  }
  return {0, 0};
}

std::vector<int> Adjacency::FacesWith(const std::vector<int>& vs) const {
  std::vector<int> out;
  for (std::size_t f = 0; f < tri.size(); ++f) {
    bool all = true;
    for (int v : vs) all = all && std::find(tri[f].begin(), tri[f].end(), v) != tri[f].end();
    if (all) out.push_back(static_cast<int>(f) + 1);
  }
  return out;
}

std::set<int> Adjacency::FacesOf(const Elem& e) const {
  std::vector<int> f;
  if (e.typ == 1) f = {e.id};
  if (e.typ >= 2 && e.typ <= 4) {
    const auto ends = Ends(e.typ, e.id);
    f = FacesWith({ends[0], ends[1]});
  }
  if (e.typ == 5) f = FacesWith({e.id});
  return {f.begin(), f.end()};
}

NMshDat* WalkTest::Sheet(const std::vector<double>& U, const std::vector<double>& V,
                         const std::function<V3(double, double)>& pos, V3 nrm) {
  NMshDat* m = Grid(U, V);
  const int nu = m->unum, nv = m->vnum;
  m->vtxnum = (nu + 1) * (nv + 1);
  m->vtxA = static_cast<NVtxDat*>(std::calloc(static_cast<std::size_t>(m->vtxnum), sizeof(NVtxDat)));
  m->dgnflg = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(2 * nu * nv), 1));
  for (int j = 0; j <= nv; ++j) {
    for (int i = 0; i <= nu; ++i) {
      NVtxDat& v = m->vtxA[j * (nu + 1) + i];
      const V3 p = pos(U[static_cast<std::size_t>(i)], V[static_cast<std::size_t>(j)]);
      v = NVtxDat{p[0], p[1], p[2], nrm[0], nrm[1], nrm[2]};
    }
  }
  return m;
}

NMshDat* WalkTest::Flat(int nu, int nv) {
  std::vector<double> U, V;
  for (int i = 0; i <= nu; ++i) U.push_back(i);
  for (int j = 0; j <= nv; ++j) V.push_back(j);
  return Sheet(U, V, [](double u, double v) { return V3{u, v, 0.0}; });
}

NTmpPnt WalkTest::Point(double u, double v, const V3& xyz) {
  NTmpPnt p{};
  p.bndno = 1;
  p.bndid = 77;
  p.uv[0] = u;
  p.uv[1] = v;
  for (int i = 0; i < 3; ++i) p.xyz[i] = xyz[static_cast<std::size_t>(i)];
  p.orgflg = 1;
  return p;
}

void WalkTest::Add(NTmpPly* ply, int typ, int id, double u, double v, const V3& xyz) {
  const double uv[2] = {u, v}, n[3] = {0, 0, 0};
  ASSERT_GE(NSglbETmpPyRg(page_, 1, 0.0, uv, xyz.data(), n, 0, 1, 0, 0, static_cast<std::uint8_t>(typ),
                          0, 0, 77, 0, id, nullptr, ply),
            0);
}

}  // namespace mwtest
