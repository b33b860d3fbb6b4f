// Small topology models of the entity store's tests (see api_fixture.h).
#include "tests/entity/api_fixture.h"

#include "tests/entity/atr_samples.h"

namespace apitest {

using excase::Ent;
using excase::Line;
using entenc::V3;

entenc::Bytes Stored(const NSentRec* rec, std::size_t n) {
  entenc::Bytes b = atrtest::Pack(*rec);
  if (b.size() < 32) return {};
  b.erase(b.begin(), b.begin() + 32);
  if (b.size() > n) b.resize(n);
  return b;
}

namespace {

entenc::Pln Plane(const entenc::Box& box, double z) {
  entenc::Pln p{};
  p.box = box;
  p.pnt = {box[0], box[2], z};
  p.nrm = {0, 0, 1};
  p.srfnrm = {0, 0, 1};
  return p;
}

// Lines of the edges of t between the vertex points, as entities 1...
void AddLines(FigModel* m, const excase::Topo& t, const std::vector<V3>& v) {
  for (const excase::Edge& e : t.edges) {
    m->ents.push_back(Ent(220, entenc::lin(Line(v[e.sv - 1], v[e.ev - 1])), 500 + e.curve));
  }
}

void Finish(FigModel* m, const excase::Topo& t) {
  excase::EncodeTopo(t, &m->loops, &m->bounds, &m->verts);
}

}  // namespace

FigModel Grid2x2() {
  FigModel m;
  std::vector<V3> v;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) v.push_back({double(i), double(j), 0});
  }
  auto vid = [](int i, int j) { return 1 + i + 3 * j; };
  auto h = [](int i, int j) { return 1 + i + 2 * j; };
  auto w = [](int i, int j) { return 7 + i + 3 * j; };
  excase::Topo t;
  t.nvtx = 9;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 2; ++i) t.edges.push_back({h(i, j), vid(i, j), vid(i + 1, j), 0});
  }
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 3; ++i) t.edges.push_back({w(i, j), vid(i, j), vid(i, j + 1), 0});
  }
  AddLines(&m, t, v);
  std::vector<std::int32_t> faces;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      const int f = 13 + i + 2 * j;
      m.ents.push_back(Ent(310, entenc::pln(Plane({double(i), i + 1.0, double(j), j + 1.0, 0, 0}, 0)), 600 + f));
      t.loops.push_back({f, {{h(i, j), 1}, {w(i + 1, j), 1}, {h(i, j + 1), 2}, {w(i, j), 2}}});
      faces.push_back(f);
    }
  }
  m.ents.push_back(Ent(500, entenc::idlist(500, faces), 700));
  Finish(&m, t);
  return m;
}

FigModel CylinderSeam() {
  FigModel m;
  for (double z : {0.0, 10.0}) {
    entenc::CArc a{};
    a.cntr = {0, 0, z};
    a.nrm = {0, 0, 1};
    a.radius = 5;
    a.sp = {5, 0, z};
    a.ep = {5, 0, z};
    a.box = {-5, 5, -5, 5, z, z};
    m.ents.push_back(Ent(231, entenc::carc(a), 0));
  }
  m.ents.push_back(Ent(220, entenc::lin(Line({5, 0, 0}, {5, 0, 10})), 0));
  entenc::Cyl c{};
  c.revlv = 1;
  c.box = {-5, 5, -5, 5, 0, 10};
  c.xvec = {1, 0, 0};
  c.yvec = {0, 1, 0};
  c.zvec = {0, 0, 1};
  c.length = 10;
  c.radius = 5;
  c.eang = 6.283185307179586;
  c.srfnrm = {1, 0, 0};
  m.ents.push_back(Ent(340, entenc::cyl(c), 44));
  m.ents.push_back(Ent(500, entenc::idlist(500, {4}), 0));
  excase::Topo t;
  t.nvtx = 2;
  t.edges = {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 1, 2, 0}};
  t.loops = {{4, {{1, 1}, {3, 1}, {2, 2}, {3, 2}}}};
  Finish(&m, t);
  return m;
}

FigModel OpenStrip() {
  FigModel m;
  const std::vector<V3> v = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
  excase::Topo t;
  t.nvtx = 6;
  t.edges = {{1, 1, 2, 0}, {2, 2, 3, 0}, {3, 4, 5, 0}, {4, 5, 6, 0},
             {5, 1, 4, 0}, {6, 2, 5, 0}, {7, 3, 6, 0}};
  AddLines(&m, t, v);
  m.ents.push_back(Ent(310, entenc::pln(Plane({0, 1, 0, 1, 0, 0}, 0)), 8));
  m.ents.push_back(Ent(310, entenc::pln(Plane({1, 2, 0, 1, 0, 0}, 0)), 9));
  m.ents.push_back(Ent(500, entenc::idlist(500, {8, 9}), 10));
  t.loops = {{8, {{1, 1}, {6, 1}, {3, 2}, {5, 2}}}, {9, {{2, 1}, {7, 1}, {4, 2}, {6, 2}}}};
  Finish(&m, t);
  return m;
}

FigModel HoledPlate() {
  FigModel m;
  std::vector<V3> v = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  for (double o : {2.0, 6.0}) {
    for (const V3& c : std::vector<V3>{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}) {
      v.push_back({o + c[0], o + c[1], 0});
    }
  }
  excase::Topo t;
  t.nvtx = 12;
  for (int s = 0; s < 3; ++s) {
    for (int k = 0; k < 4; ++k) t.edges.push_back({4 * s + k + 1, 4 * s + k + 1, 4 * s + (k + 1) % 4 + 1, 0});
  }
  AddLines(&m, t, v);
  m.ents.push_back(Ent(310, entenc::pln(Plane({0, 10, 0, 10, 0, 0}, 0)), 13));
  t.loops = {{13, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
             {13, {{8, 2}, {7, 2}, {6, 2}, {5, 2}}},
             {13, {{12, 2}, {11, 2}, {10, 2}, {9, 2}}}};
  Finish(&m, t);
  return m;
}

}  // namespace apitest
