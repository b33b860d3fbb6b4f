// Generator of the example case files and of topology blocks (see
// example_case.h).
#include "tests/support/example_case.h"

#include <algorithm>
#include <cmath>

namespace excase {

std::string Str(const entenc::Bytes& b) { return std::string(b.begin(), b.end()); }

korvan_test::FigEntity Ent(std::int32_t type, const entenc::Bytes& data, std::int32_t cadid) {
  korvan_test::FigEntity e;
  e.type = type;
  e.data = Str(data);
  e.cadid = cadid;
  return e;
}

entenc::Box BoxOf(const std::vector<entenc::V3>& pts) {
  entenc::Box b{1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
  for (const entenc::V3& p : pts) {
    for (int k = 0; k < 3; ++k) {
      b[2 * k] = std::min(b[2 * k], p[k]);
      b[2 * k + 1] = std::max(b[2 * k + 1], p[k]);
    }
  }
  return b;
}

entenc::Lin Line(const entenc::V3& a, const entenc::V3& b) {
  entenc::Lin l{};
  l.box = BoxOf({a, b});
  l.sp = a;
  l.ep = b;
  return l;
}

entenc::FCrv CubicCurve(const std::vector<entenc::V3>& pts) {
  entenc::FCrv c{};
  c.dgr = 3;
  c.numcp = 4;
  c.numseg = 1;
  c.urat = 2;
  c.homo = 2;
  c.form = 1;
  c.multi = 3;
  c.brk = {0.0, 1.0};
  for (const entenc::V3& q : pts) c.cp.insert(c.cp.end(), q.begin(), q.end());
  c.box = BoxOf(pts);
  c.sp = pts.front();
  c.ep = pts.back();
  return c;
}

entenc::FSrf BicubicPatch(const std::vector<entenc::V3>& net, std::int32_t cadid,
                          const entenc::V3& srfnrm) {
  entenc::FSrf f{};
  f.cadid = cadid;
  f.udgr = f.vdgr = 3;
  f.unumcp = f.vnumcp = 4;
  f.unumseg = f.vnumseg = 1;
  f.urat = f.vrat = 2;
  f.homo = 2;
  f.uform = f.vform = 1;
  f.umulti = f.vmulti = 3;
  f.ubrk = {0.0, 1.0};
  f.vbrk = {0.0, 1.0};
  for (const entenc::V3& q : net) f.cp.insert(f.cp.end(), q.begin(), q.end());
  f.box = BoxOf(net);
  f.srfnrm = srfnrm;
  return f;
}

std::array<std::int32_t, 10> Boundary(const Topo& t, std::int32_t k) {
  const Edge& e = t.edges[k - 1];
  std::array<std::int32_t, 10> r{e.curve, e.cadid, 0, 0, 0, 0, 0, 0, e.sv, e.ev};
  for (std::size_t l = 0; l < t.loops.size(); ++l) {
    const std::vector<Use>& u = t.loops[l].uses;
    const std::size_t n = u.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (u[i].edge != k) continue;
      const std::int32_t prev = u[(i + n - 1) % n].edge;
      const std::int32_t next = u[(i + 1) % n].edge;
      const std::int32_t loop = static_cast<std::int32_t>(l) + 1;
      if (u[i].dir == 1) {
        r[2] = loop;  // loopl
        r[4] = prev;  // slbno
        r[6] = next;  // elbno
      } else {
        r[3] = loop;  // loopr
        r[5] = next;  // srbno
        r[7] = prev;  // erbno
      }
    }
  }
  return r;
}

void EncodeTopo(const Topo& t, std::string* loops, std::string* bounds, std::string* verts) {
  loops->clear();
  bounds->clear();
  verts->clear();
  for (const Loop& l : t.loops) *loops += Str(entenc::toplop(l.face, l.uses.front().edge));
  std::vector<std::array<std::int32_t, 10>> recs;
  for (std::int32_t k = 1; k <= static_cast<std::int32_t>(t.edges.size()); ++k) {
    recs.push_back(Boundary(t, k));
    *bounds += Str(entenc::topbnd(recs.back()));
  }
  for (std::int32_t v = 1; v <= t.nvtx; ++v) {
    std::int32_t bno = 0;
    if (!t.vbno.empty()) {
      bno = t.vbno[v - 1];
    } else {
      for (std::int32_t pass = 0; pass < 2 && bno == 0; ++pass) {
        for (std::size_t k = 0; k < recs.size() && bno == 0; ++k) {
          const auto& r = recs[k];
          const bool at = r[8] == v || r[9] == v;
          const bool border = r[2] == 0 || r[3] == 0;
          if (at && (border || pass == 1)) bno = static_cast<std::int32_t>(k) + 1;
        }
      }
    }
    const std::uint8_t seflg = bno > 0 && recs[bno - 1][8] == v ? 1 : 2;
    *verts += Str(entenc::topvtx(bno, seflg));
  }
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// The profile of the free-form face in x and z: a cubic from (-20, 0) to
// (0, 10), level where it meets the plane.
const double kProfX[4] = {-20.0, -14.0, -6.0, 0.0};
const double kProfZ[4] = {0.0, 6.0, 10.0, 10.0};

entenc::FCrv Rail(double y) {
  std::vector<entenc::V3> pts;
  for (int i = 0; i < 4; ++i) pts.push_back({kProfX[i], y, kProfZ[i]});
  return CubicCurve(pts);
}

entenc::CArc Quarter(double y) {
  entenc::CArc a{};
  a.cntr = {40.0, y, 0.0};
  a.nrm = {0.0, 1.0, 0.0};
  a.radius = 10.0;
  a.sp = {40.0, y, 10.0};
  a.ep = {50.0, y, 0.0};
  a.box = {40.0, 50.0, y, y, 0.0, 10.0};
  return a;
}

}  // namespace

korvan_test::FigModel RectArea(double x0, double x1, double y0, double y1, double z) {
  korvan_test::FigModel m;
  m.ctime = "2026/01/05-09:00:00";
  const entenc::V3 c[4] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
  entenc::CrvSet set{};
  set.ocflg = 2;
  set.box = BoxOf({c[0], c[1], c[2], c[3]});
  set.ctol = {0.01, 0.0174533};
  for (int i = 0; i < 4; ++i) {
    m.ents.push_back(Ent(220, entenc::lin(Line(c[i], c[(i + 1) % 4])), 101 + i));
    set.ents.push_back({i + 1, 1});
  }
  m.ents.push_back(Ent(400, entenc::crvset(set), 105));
  return m;
}

// The area is drawn at the height of the part's top plane (z = 10): the 3D
// offset measures cut points against the area curves in space, so curves
// far below the part would keep the cut to a sliver at their nearest side.
korvan_test::FigModel ExampleArea() { return RectArea(-15, 45, 5, 25, kExampleAreaZ); }

std::vector<entenc::V3> ExampleFaceNet() {
  std::vector<entenc::V3> net;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      const bool inner = (i == 1 || i == 2) && (j == 1 || j == 2);
      net.push_back({kProfX[i], 10.0 * j, kProfZ[i] + (inner ? 2.0 : 0.0)});
    }
  }
  return net;
}

korvan_test::FigModel ExampleRegion() {
  korvan_test::FigModel m;
  m.ctime = "2026/01/05-09:00:00";
  // Cross-section points A to E in x and z; each runs along y from 0 to 30.
  const double px[5] = {-20, 0, 40, 50, 50};
  const double pz[5] = {0, 10, 10, 0, -10};
  auto at = [&](int i, double y) { return entenc::V3{px[i], y, pz[i]}; };

  // Curves 1 to 4 along y = 0, 5 to 8 along y = 30, 9 to 13 the rungs.
  for (double y : {0.0, 30.0}) {
    m.ents.push_back(Ent(250, entenc::fcrv(Rail(y)), 0));
    m.ents.push_back(Ent(220, entenc::lin(Line(at(1, y), at(2, y))), 0));
    m.ents.push_back(Ent(231, entenc::carc(Quarter(y)), 0));
    m.ents.push_back(Ent(220, entenc::lin(Line(at(3, y), at(4, y))), 0));
  }
  for (int i = 0; i < 5; ++i) m.ents.push_back(Ent(220, entenc::lin(Line(at(i, 0), at(i, 30))), 0));
  for (std::size_t k = 0; k < m.ents.size(); ++k) m.ents[k].cadid = 1001 + static_cast<int>(k);

  // 14: bicubic free-form face over the profile, raised by 2 inside.
  const entenc::FSrf f = BicubicPatch(ExampleFaceNet(), 1014, {-0.4472136, 0.0, 0.8944272});
  m.ents.push_back(Ent(370, entenc::fsrf(f, nullptr), 1014));

  // 15: the top plane z = 10 between x = 0 and x = 40.
  entenc::Pln top{};
  top.cadid = 1015;
  top.box = {0, 40, 0, 30, 10, 10};
  top.pnt = {0, 0, 10};
  top.nrm = {0, 0, 1};
  top.srfnrm = {0, 0, 1};
  m.ents.push_back(Ent(310, entenc::pln(top), 1015));

  // 16: a quarter cylinder of radius 10 about the line x = 40, z = 0,
  // turning from the top (angle 0) down to x = 50 (angle pi / 2).
  entenc::Cyl cyl{};
  cyl.revlv = 1;
  cyl.cadid = 1016;
  cyl.box = {40, 50, 0, 30, 0, 10};
  cyl.xvec = {0, 0, 1};
  cyl.yvec = {1, 0, 0};
  cyl.zvec = {0, 1, 0};
  cyl.cntr = {40, 0, 0};
  cyl.length = 30;
  cyl.radius = 10;
  cyl.sang = 0;
  cyl.eang = kPi / 2;
  cyl.srfnrm = {std::sqrt(0.5), 0, std::sqrt(0.5)};
  m.ents.push_back(Ent(340, entenc::cyl(cyl), 1016));

  // 17: the side plane x = 50 from z = 0 down to z = -10.
  entenc::Pln side{};
  side.cadid = 1017;
  side.box = {50, 50, 0, 30, -10, 0};
  side.pnt = {50, 0, -10};
  side.nrm = {1, 0, 0};
  side.srfnrm = {1, 0, 0};
  m.ents.push_back(Ent(310, entenc::pln(side), 1017));

  // 18: the surface set of the four faces; 19: the list of surface groups.
  m.ents.push_back(Ent(500, entenc::idlist(500, {14, 15, 16, 17}), 1018));
  m.ents.push_back(Ent(1410, entenc::idlist(1410, {18}), 1019));

  // Vertices 1 to 5 are A to E at y = 0, 6 to 10 at y = 30. Every face is
  // one loop, counter-clockwise seen from its outer side.
  Topo t;
  t.nvtx = 10;
  for (int k = 0; k < 4; ++k) t.edges.push_back({k + 1, k + 1, k + 2, 2001 + k});
  for (int k = 0; k < 4; ++k) t.edges.push_back({k + 5, k + 6, k + 7, 2005 + k});
  for (int k = 0; k < 5; ++k) t.edges.push_back({k + 9, k + 1, k + 6, 2009 + k});
  for (int k = 0; k < 4; ++k) {
    t.loops.push_back({14 + k, {{k + 1, 1}, {k + 10, 1}, {k + 5, 2}, {k + 9, 2}}});
  }
  EncodeTopo(t, &m.loops, &m.bounds, &m.verts);
  return m;
}

namespace {

// An arc of the cylinder's cross-section at y from angle a0 to angle a1
// (radians from the top, positive towards +x), turning about +y.
entenc::CArc CylinderArc(double y, double a0, double a1) {
  const double r = CylinderCase::kRadius;
  entenc::CArc a{};
  a.cntr = {0.0, y, 0.0};
  a.nrm = {0.0, 1.0, 0.0};
  a.radius = r;
  a.sp = {r * std::sin(a0), y, r * std::cos(a0)};
  a.ep = {r * std::sin(a1), y, r * std::cos(a1)};
  const double zlo = std::min(a.sp[2], a.ep[2]);
  const double zhi = a0 <= 0.0 && a1 >= 0.0 ? r : std::max(a.sp[2], a.ep[2]);
  a.box = {a.sp[0], a.ep[0], y, y, zlo, zhi};
  return a;
}

}  // namespace

korvan_test::FigModel CylinderRegion() {
  using C = CylinderCase;
  const double half = C::kHalfAngle * kPi / 180.0;
  const double r = C::kRadius, len = C::kLength;
  korvan_test::FigModel m;
  m.ctime = "2026/01/05-09:00:00";
  // Vertices: 1 (-x, y 0), 2 (+x, y 0), 3 (+x, y len), 4 (-x, y len).
  const entenc::V3 a{-r * std::sin(half), 0, r * std::cos(half)};
  const entenc::V3 b{r * std::sin(half), 0, r * std::cos(half)};
  const entenc::V3 c{b[0], len, b[2]}, d{a[0], len, a[2]};
  m.ents.push_back(Ent(231, entenc::carc(CylinderArc(0.0, -half, half)), 1001));
  m.ents.push_back(Ent(231, entenc::carc(CylinderArc(len, -half, half)), 1002));
  m.ents.push_back(Ent(220, entenc::lin(Line(a, d)), 1003));
  m.ents.push_back(Ent(220, entenc::lin(Line(b, c)), 1004));

  // 5: the cylinder; its angle 0 is the -x rim, turning over the top.
  entenc::Cyl cyl{};
  cyl.revlv = 1;
  cyl.cadid = 1005;
  cyl.box = {a[0], b[0], 0, len, a[2], r};
  cyl.xvec = {-std::sin(half), 0, std::cos(half)};
  cyl.yvec = {std::cos(half), 0, std::sin(half)};
  cyl.zvec = {0, 1, 0};
  cyl.cntr = {0, 0, 0};
  cyl.length = len;
  cyl.radius = r;
  cyl.sang = 0;
  cyl.eang = 2 * half;
  cyl.srfnrm = {0, 0, 1};
  m.ents.push_back(Ent(340, entenc::cyl(cyl), 1005));
  m.ents.push_back(Ent(500, entenc::idlist(500, {5}), 1006));
  m.ents.push_back(Ent(1410, entenc::idlist(1410, {6}), 1007));

  Topo t;
  t.nvtx = 4;
  t.edges = {{1, 1, 2, 2001}, {2, 4, 3, 2002}, {3, 1, 4, 2003}, {4, 2, 3, 2004}};
  t.loops.push_back({5, {{1, 1}, {4, 1}, {2, 2}, {3, 2}}});
  EncodeTopo(t, &m.loops, &m.bounds, &m.verts);
  return m;
}

korvan_test::FigModel CylinderRectArea() {
  using C = CylinderCase;
  const double r = C::kRadius;
  const double a0 = std::asin(C::kX0 / r), a1 = std::asin(C::kX1 / r);
  korvan_test::FigModel m;
  m.ctime = "2026/01/05-09:00:00";
  auto set = [&m](const entenc::Box& box) {
    entenc::CrvSet cs{};
    cs.ocflg = 1;
    cs.box = box;
    cs.ctol = {0.01, 0.0174533};
    cs.ents.push_back({static_cast<std::int32_t>(m.ents.size()), 1});
    m.ents.push_back(Ent(400, entenc::crvset(cs), 200 + static_cast<std::int32_t>(m.ents.size())));
  };
  for (double y : {C::kY0, C::kY1}) {
    const entenc::CArc arc = CylinderArc(y, a0, a1);
    m.ents.push_back(Ent(231, entenc::carc(arc), 101 + static_cast<std::int32_t>(m.ents.size())));
    set(arc.box);
  }
  for (double x : {C::kX0, C::kX1}) {
    const double z = std::sqrt(r * r - x * x);
    const entenc::Lin l = Line({x, C::kY0, z}, {x, C::kY1, z});
    m.ents.push_back(Ent(220, entenc::lin(l), 101 + static_cast<std::int32_t>(m.ents.size())));
    set(l.box);
  }
  return m;
}

korvan_test::FigModel SetsArea(const std::vector<CurveSet>& sets) {
  korvan_test::FigModel m;
  m.ctime = "2026/01/05-09:00:00";
  int cad = 101;
  for (const CurveSet& set : sets) {
    entenc::CrvSet cs{};
    cs.ocflg = set.closed ? 2 : 1;
    cs.ctol = {0.01, 0.0174533};
    std::vector<entenc::V3> all;
    for (const auto& l : set.lines) {
      m.ents.push_back(Ent(220, entenc::lin(Line(l[0], l[1])), cad++));
      cs.ents.push_back({static_cast<std::int32_t>(m.ents.size()), 1});
      all.insert(all.end(), {l[0], l[1]});
    }
    cs.box = BoxOf(all);
    m.ents.push_back(Ent(400, entenc::crvset(cs), cad++));
  }
  return m;
}

korvan_test::FigModel LineArea(const std::vector<std::array<entenc::V3, 2>>& lines) {
  std::vector<CurveSet> v;
  for (const auto& l : lines) v.push_back({false, {l}});
  return SetsArea(v);
}

korvan_test::FigModel RectSidesArea(double x0, double x1, double y0, double y1, double z) {
  return LineArea({{{{x0, y0, z}, {x1, y0, z}}},
                   {{{x0, y1, z}, {x1, y1, z}}},
                   {{{x0, y0, z}, {x0, y1, z}}},
                   {{{x1, y0, z}, {x1, y1, z}}}});
}

}  // namespace excase
