// The five trimmed faces of trimmed_faces.h, record by record.
#include "tests/support/trimmed_faces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tests/support/entity_encoder.h"
#include "tests/support/example_case.h"

namespace trimfig {

const std::vector<double> kWavyKnots = {0, 0, 0, 0, 2, 4, 6, 8, 8, 8, 8};
const std::array<double, 7> kWavyG = {0.0, 1.2, -0.8, 1.5, -0.6, 0.9, 0.0};
const std::array<double, 7> kWavyW = {2.0, 3.6, 0.6, 3.4, 0.6, 3.6, 2.0};

namespace {

constexpr double kPi = 3.14159265358979323846;
// Greville abscissae of the knots: x = u is linear in the coefficients.
const double kGrevX[7] = {0.0, 2.0 / 3.0, 2.0, 4.0, 6.0, 22.0 / 3.0, 8.0};


V3 Polar(double r, double a, double z) { return {r * std::cos(a), r * std::sin(a), z}; }

void PlaneWithHole(Builder* b) {
  entenc::Pln p{};
  p.box = {0, 20, 0, 20, 0, 0};
  p.nrm = {0, 0, 1};
  p.srfnrm = {0, 0, 1};
  p.cadid = CadId(kPlaneHole);
  const std::int32_t f = b->Ent(310, entenc::pln(p));
  b->fig.face[kPlaneHole] = f;
  const V3 c[4] = {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}};
  std::int32_t v[4];
  for (std::int32_t& x : v) x = b->Vtx();
  std::vector<excase::Use> outer;
  for (int k = 0; k < 4; ++k) outer.push_back({b->Line(c[k], c[(k + 1) % 4], v[k], v[(k + 1) % 4], kPlaneHole), 1});
  b->Loop(f, outer);
  const V3 m{10, 10, 0}, z{0, 0, 1}, e{14, 10, 0}, w{6, 10, 0};
  const std::int32_t ve = b->Vtx(), vw = b->Vtx();
  const std::int32_t upper = b->Arc(m, z, 4, e, w, ve, vw, kPlaneHole);
  const std::int32_t lower = b->Arc(m, z, 4, w, e, vw, ve, kPlaneHole);
  b->Loop(f, {{lower, 2}, {upper, 2}});
}

void CylinderWindow(Builder* b) {
  entenc::Cyl c{};
  c.revlv = 1;
  c.box = {0, 10, 0, 10, 0, 20};
  c.xvec = {1, 0, 0};
  c.yvec = {0, 1, 0};
  c.zvec = {0, 0, 1};
  c.length = 20;
  c.radius = 10;
  c.sang = 0;
  c.eang = kPi / 2;
  c.srfnrm = {std::sqrt(0.5), std::sqrt(0.5), 0};
  c.cadid = CadId(kCylWindow);
  const std::int32_t f = b->Ent(340, entenc::cyl(c));
  b->fig.face[kCylWindow] = f;
  const V3 z{0, 0, 1};
  // Outer: bottom arc, the line at 90 degrees, top arc back, line at 0.
  const std::int32_t v00 = b->Vtx(), v10 = b->Vtx(), v11 = b->Vtx(), v01 = b->Vtx();
  const std::int32_t bottom = b->Arc({0, 0, 0}, z, 10, Polar(10, 0, 0), Polar(10, kPi / 2, 0), v00, v10, kCylWindow);
  const std::int32_t right = b->Line(Polar(10, kPi / 2, 0), Polar(10, kPi / 2, 20), v10, v11, kCylWindow);
  const std::int32_t top = b->Arc({0, 0, 20}, z, 10, Polar(10, 0, 20), Polar(10, kPi / 2, 20), v01, v11, kCylWindow);
  const std::int32_t left = b->Line(Polar(10, 0, 0), Polar(10, 0, 20), v00, v01, kCylWindow);
  b->Loop(f, {{bottom, 1}, {right, 1}, {top, 2}, {left, 2}});
  // Window, clockwise: up at 30 degrees, along the top, down at 60, back.
  const double a0 = kPi / 6, a1 = kPi / 3;
  const std::int32_t w00 = b->Vtx(), w10 = b->Vtx(), w11 = b->Vtx(), w01 = b->Vtx();
  const std::int32_t wl = b->Line(Polar(10, a0, 6), Polar(10, a0, 14), w00, w01, kCylWindow);
  const std::int32_t wt = b->Arc({0, 0, 14}, z, 10, Polar(10, a0, 14), Polar(10, a1, 14), w01, w11, kCylWindow);
  const std::int32_t wr = b->Line(Polar(10, a1, 6), Polar(10, a1, 14), w10, w11, kCylWindow);
  const std::int32_t wb = b->Arc({0, 0, 6}, z, 10, Polar(10, a0, 6), Polar(10, a1, 6), w00, w10, kCylWindow);
  b->Loop(f, {{wl, 1}, {wt, 1}, {wr, 2}, {wb, 2}});
}

void SphereCap(Builder* b) {
  entenc::Sph s{};
  s.revlv = 1;
  s.box = {-10, 10, -10, 10, -10, 10};
  s.xvec = {1, 0, 0};
  s.yvec = {0, 1, 0};
  s.zvec = {0, 0, 1};
  s.radius = 10;
  s.lons = 0;
  s.lone = 2 * kPi;
  s.lats = -kPi / 2;
  s.late = kPi / 2;
  s.srfnrm = {0, 0, 1};
  s.cadid = CadId(kSphereCap);
  entenc::PolIf pole{};
  pole.poleu = 1;
  pole.polev = 4;
  pole.vspar = -kPi / 2;
  pole.vepar = kPi / 2;
  pole.vspnt = {0, 0, -10};
  pole.vepnt = {0, 0, 10};
  const std::int32_t f = b->Ent(360, entenc::sph(s, &pole));
  b->fig.face[kSphereCap] = f;
  // From latitude 30 degrees up to the pole between longitudes 0 and 90:
  // the latitude arc, the meridian up at 90 degrees, the one down at 0.
  const double r = 10 * std::cos(kPi / 6), h = 10 * std::sin(kPi / 6);
  const V3 o{0, 0, 0}, top{0, 0, 10};
  const std::int32_t ve = b->Vtx(), vn = b->Vtx(), vp = b->Vtx();
  const std::int32_t lat = b->Arc({0, 0, h}, {0, 0, 1}, r, Polar(r, 0, h), Polar(r, kPi / 2, h), ve, vn, kSphereCap);
  const std::int32_t up = b->Arc(o, {1, 0, 0}, 10, Polar(r, kPi / 2, h), top, vn, vp, kSphereCap);
  const std::int32_t down = b->Arc(o, {0, 1, 0}, 10, top, Polar(r, 0, h), vp, ve, kSphereCap);
  b->Loop(f, {{lat, 1}, {up, 1}, {down, 1}});
}

void ConeHalf(Builder* b) {
  entenc::Cone c{};
  c.revlv = 1;
  c.box = {-4, 4, -4, 4, 0, 8};
  c.xvec = {1, 0, 0};
  c.yvec = {0, 1, 0};
  c.zvec = {0, 0, 1};
  c.radius = 4;
  c.zlng = 8;
  c.sang = 0;
  c.eang = 2 * kPi;
  c.srfnrm = {0, 0, 1};
  c.cadid = CadId(kConeApex);
  entenc::PolIf pole{};
  pole.poleu = 1;
  pole.polev = 3;
  pole.vepar = 8.0;
  pole.vepnt = {0, 0, 8};
  const std::int32_t f = b->Ent(350, entenc::cone(c, &pole));
  b->fig.face[kConeApex] = f;
  const V3 apex{0, 0, 8};
  const std::int32_t ve = b->Vtx(), vw = b->Vtx(), va = b->Vtx();
  const std::int32_t base = b->Arc({0, 0, 0}, {0, 0, 1}, 4, Polar(4, 0, 0), Polar(4, kPi, 0), ve, vw, kConeApex);
  const std::int32_t up = b->Line(Polar(4, kPi, 0), apex, vw, va, kConeApex);
  const std::int32_t down = b->Line(apex, Polar(4, 0, 0), va, ve, kConeApex);
  b->Loop(f, {{base, 1}, {up, 1}, {down, 1}});
}

// A curve of the bicubic face over x with y coefficients ys (z on the face).
std::int32_t Graph(Builder* b, const std::array<double, 7>& ys, bool wavy, std::int32_t sv,
                   std::int32_t ev) {
  entenc::FCrv c{};
  c.dgr = 3;
  c.numcp = 7;
  c.numseg = 4;
  c.urat = 2;
  c.homo = 2;
  c.form = 1;
  c.multi = 1;
  c.brk = {0, 2, 4, 6, 8};
  std::vector<entenc::V3> pts;
  for (int i = 0; i < 7; ++i) {
    pts.push_back({kGrevX[i], ys[i], kWavyG[i] + kWavySlope * ys[i]});
    c.cp.insert(c.cp.end(), pts.back().begin(), pts.back().end());
  }
  c.box = excase::BoxOf(pts);
  c.sp = pts.front();
  c.ep = pts.back();
  EdgeGeo g;
  g.kind = EdgeGeo::kGraph;
  g.wavy = wavy;
  g.face = kWavy;
  return b->Edge(b->Ent(250, entenc::fcrv(c)), sv, ev, g);
}

void WavyBicubic(Builder* b) {
  const double yg[4] = {-2.0, 8.0 / 3.0, 22.0 / 3.0, 12.0};
  entenc::FSrf f{};
  f.udgr = f.vdgr = 3;
  f.unumseg = 4;
  f.vnumseg = 1;
  f.unumcp = 7;
  f.vnumcp = 4;
  f.urat = f.vrat = 2;
  f.homo = 2;
  f.uform = f.vform = 1;
  f.umulti = 1;
  f.vmulti = 3;
  f.ubrk = {0, 2, 4, 6, 8};
  f.vbrk = {-2, 12};
  std::vector<entenc::V3> net;
  for (double y : yg) {
    for (int i = 0; i < 7; ++i) {
      net.push_back({kGrevX[i], y, kWavyG[i] + kWavySlope * y});
      f.cp.insert(f.cp.end(), net.back().begin(), net.back().end());
    }
  }
  f.box = excase::BoxOf(net);
  f.srfnrm = {0, 0, 1};
  f.cadid = CadId(kWavy);
  const std::int32_t face = b->Ent(370, entenc::fsrf(f, nullptr));
  b->fig.face[kWavy] = face;
  std::array<double, 7> top{};
  top.fill(kWavyTop);
  const std::int32_t v0 = b->Vtx(), v1 = b->Vtx(), v2 = b->Vtx(), v3 = b->Vtx();
  auto at = [](double x, double y, double g) { return V3{x, y, g + kWavySlope * y}; };
  const std::int32_t low = Graph(b, kWavyW, true, v0, v1);
  const std::int32_t right = b->Line(at(8, kWavyW[6], kWavyG[6]), at(8, kWavyTop, kWavyG[6]), v1, v2, kWavy);
  const std::int32_t high = Graph(b, top, false, v3, v2);
  const std::int32_t left = b->Line(at(0, kWavyW[0], kWavyG[0]), at(0, kWavyTop, kWavyG[0]), v0, v3, kWavy);
  b->Loop(face, {{low, 1}, {right, 1}, {high, 2}, {left, 2}});
}

}  // namespace

Figure TrimmedFaces() {
  Builder b;
  b.fig.model.ctime = "2026/12/14-23:00:00";
  PlaneWithHole(&b);
  CylinderWindow(&b);
  SphereCap(&b);
  ConeHalf(&b);
  WavyBicubic(&b);
  excase::EncodeTopo(b.topo, &b.fig.model.loops, &b.fig.model.bounds, &b.fig.model.verts);
  b.fig.numelt = static_cast<std::int32_t>(b.fig.model.ents.size());
  b.fig.numlop = static_cast<std::int32_t>(b.topo.loops.size());
  return b.fig;
}

V3 TurnedZ(const V3& p, double turn, double scale) {
  return {scale * (p[0] * std::cos(turn) - p[1] * std::sin(turn)),
          scale * (p[0] * std::sin(turn) + p[1] * std::cos(turn)), scale * p[2]};
}

std::string FrameName(double turnDeg, double scale) {
  char n[64];
  std::snprintf(n, sizeof n, "turn%g_scale%g", turnDeg, scale);
  std::string s(n);
  std::replace(s.begin(), s.end(), '.', 'p');
  return s;
}

korvan_test::FigModel LevelPlate(const std::vector<int>& order, const std::vector<V3>& hole,
                                 int groups, double turn, double scale) {
  std::vector<V3> c = {{0, 0, 0}, {40, 0, 0}, {40, 30, 0}, {0, 30, 0}};
  for (V3& p : c) p = TurnedZ(p, turn, scale);
  Builder b;
  entenc::Pln pl{};
  pl.box = excase::BoxOf(c);
  pl.pnt = c[0];
  pl.nrm = {0, 0, 1};
  pl.srfnrm = {0, 0, 1};
  const std::int32_t face = b.Ent(310, entenc::pln(pl));
  auto ring = [&](const std::vector<V3>& pts) {
    std::vector<std::int32_t> vs;
    for (std::size_t i = 0; i < pts.size(); ++i) vs.push_back(b.Vtx());
    std::vector<excase::Use> uses;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const std::size_t j = (i + 1) % pts.size();
      uses.push_back({b.Line(pts[i], pts[j], vs[i], vs[j], 0), 1});
    }
    b.Loop(face, uses);
  };
  std::vector<V3> outer;
  for (int i : order) outer.push_back(c[static_cast<std::size_t>(i)]);
  ring(outer);
  std::vector<V3> h = hole;
  for (V3& p : h) p = TurnedZ(p, turn, scale);
  if (!h.empty()) ring(h);
  const std::int32_t set = b.Ent(500, entenc::idlist(500, {face}));
  b.Ent(1410, entenc::idlist(1410, std::vector<std::int32_t>(static_cast<std::size_t>(groups), set)));
  excase::EncodeTopo(b.topo, &b.fig.model.loops, &b.fig.model.bounds, &b.fig.model.verts);
  return b.fig.model;
}

}  // namespace trimfig
