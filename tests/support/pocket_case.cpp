// The pocket case (see pocket_case.h).
#include "tests/support/pocket_case.h"

#include <algorithm>
#include <cmath>

#include "tests/support/example_case.h"

namespace pocket {

namespace {

using entenc::V3;

entenc::Pln Plane(std::int32_t cadid, const std::vector<V3>& corners, const V3& nrm) {
  entenc::Pln p{};
  p.cadid = cadid;
  p.box = excase::BoxOf(corners);
  p.pnt = corners.front();
  p.nrm = nrm;
  p.srfnrm = nrm;
  return p;
}

}  // namespace

korvan_test::FigModel Area() {
  return excase::RectArea(kArea[0], kArea[1], kArea[2], kArea[3], kTop);
}

korvan_test::FigModel Region() {
  korvan_test::FigModel m;
  m.ctime = "2026/01/05-09:00:00";
  // Vertices 1 to 4: the block's top corners; 5 to 8: the opening's
  // corners; 9 to 12: the floor's corners; each set counter-clockwise seen
  // from above, starting at x min, y min.
  auto ring = [](const std::array<double, 4>& b, double z) {
    return std::array<V3, 4>{V3{b[0], b[2], z}, V3{b[1], b[2], z}, V3{b[1], b[3], z},
                             V3{b[0], b[3], z}};
  };
  std::vector<V3> v;
  for (const auto& r : {ring(kBlock, kTop), ring(kOpen, kTop), ring(kOpen, kFloor)})
    v.insert(v.end(), r.begin(), r.end());
  // Edges 1 to 4 around the block, 5 to 8 around the opening, 9 to 12
  // around the floor (all counter-clockwise seen from above), 13 to 16 up
  // the pocket's vertical corners. Curve k is edge k.
  excase::Topo t;
  t.nvtx = 12;
  for (int ring0 : {0, 4, 8})
    for (int k = 0; k < 4; ++k)
      t.edges.push_back({ring0 + k + 1, ring0 + k + 1, ring0 + (k + 1) % 4 + 1, 2001 + ring0 + k});
  for (int k = 0; k < 4; ++k) t.edges.push_back({13 + k, 9 + k, 5 + k, 2013 + k});
  for (const excase::Edge& e : t.edges)
    m.ents.push_back(excase::Ent(220, entenc::lin(excase::Line(v[e.sv - 1], v[e.ev - 1])),
                                 1000 + e.curve));

  // Faces 17 to 22: top, floor, walls at y min, x max, y max, x min; each
  // normal points out of the material.
  m.ents.push_back(excase::Ent(
      310, entenc::pln(Plane(1017, {v[0], v[1], v[2], v[3]}, {0, 0, 1})), 1017));
  m.ents.push_back(excase::Ent(
      310, entenc::pln(Plane(1018, {v[8], v[9], v[10], v[11]}, {0, 0, 1})), 1018));
  const V3 wallNrm[4] = {{0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
  for (int k = 0; k < 4; ++k) {
    const int a = k, b = (k + 1) % 4;
    m.ents.push_back(excase::Ent(
        310, entenc::pln(Plane(1019 + k, {v[8 + a], v[8 + b], v[4 + b], v[4 + a]}, wallNrm[k])),
        1019 + k));
  }
  m.ents.push_back(excase::Ent(500, entenc::idlist(500, {17, 18, 19, 20, 21, 22}), 1023));
  m.ents.push_back(excase::Ent(1410, entenc::idlist(1410, {23}), 1024));

  // Loops counter-clockwise seen from the outer side: the top's outline,
  // the opening as the top's hole (clockwise seen from above), the floor,
  // and each wall up its first corner, along the rim, down its second
  // corner and back along the floor.
  t.loops.push_back({17, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}});
  t.loops.push_back({17, {{8, 2}, {7, 2}, {6, 2}, {5, 2}}});
  t.loops.push_back({18, {{9, 1}, {10, 1}, {11, 1}, {12, 1}}});
  for (int k = 0; k < 4; ++k) {
    t.loops.push_back(
        {19 + k, {{13 + k, 1}, {5 + k, 1}, {13 + (k + 1) % 4, 2}, {9 + k, 2}}});
  }
  excase::EncodeTopo(t, &m.loops, &m.bounds, &m.verts);
  return m;
}

std::vector<Segment> FloorWallCentres(double r) {
  const double x0 = kOpen[0] + r, x1 = kOpen[1] - r, y0 = kOpen[2] + r, y1 = kOpen[3] - r;
  const double z = kFloor + r;
  const V3 c[4] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
  std::vector<Segment> s;
  for (int k = 0; k < 4; ++k) s.push_back({c[k], c[(k + 1) % 4]});
  return s;
}

std::vector<Segment> CornerCentres(double r, int n) {
  std::vector<Segment> s;
  const double cx[4] = {kOpen[0], kOpen[1], kOpen[1], kOpen[0]};
  const double cy[4] = {kOpen[2], kOpen[2], kOpen[3], kOpen[3]};
  for (int k = 0; k < 4; ++k) {
    const double sx = k == 0 || k == 3 ? 1.0 : -1.0, sy = k < 2 ? 1.0 : -1.0;
    auto at = [&](double a, double z) { return V3{cx[k] + sx * a, cy[k] + sy * a, z}; };
    s.push_back({at(r, kFloor + r), at(r, kTop)});
    for (int i = 0; i < n; ++i) {
      const double a0 = r * (n - i) / n, a1 = r * (n - i - 1) / n;
      s.push_back({at(a0, kTop + std::sqrt(r * r - a0 * a0)),
                   at(a1, kTop + std::sqrt(r * r - a1 * a1))});
    }
  }
  return s;
}

double Distance(const V3& p, const Segment& s) {
  double d[3], w[3], dd = 0, wd = 0;
  for (int k = 0; k < 3; ++k) {
    d[k] = s.b[k] - s.a[k];
    w[k] = p[k] - s.a[k];
    dd += d[k] * d[k];
    wd += w[k] * d[k];
  }
  const double u = dd > 0 ? std::clamp(wd / dd, 0.0, 1.0) : 0.0;
  double q = 0;
  for (int k = 0; k < 3; ++k) q += (w[k] - u * d[k]) * (w[k] - u * d[k]);
  return std::sqrt(q);
}

std::vector<std::array<entenc::V3, 2>> RectLines(const Rect& r) {
  const entenc::V3 c[4] = {{r[0], r[2], kTop}, {r[1], r[2], kTop}, {r[1], r[3], kTop}, {r[0], r[3], kTop}};
  std::vector<std::array<entenc::V3, 2>> v;
  for (int i = 0; i < 4; ++i) v.push_back({c[i], c[(i + 1) % 4]});
  return v;
}

korvan_test::FigModel LoopArea(const std::vector<std::vector<Rect>>& sets) {
  std::vector<excase::CurveSet> v;
  for (const auto& set : sets) {
    excase::CurveSet cs{true, {}};
    for (const Rect& r : set) {
      const auto l = RectLines(r);
      cs.lines.insert(cs.lines.end(), l.begin(), l.end());
    }
    v.push_back(cs);
  }
  return excase::SetsArea(v);
}

korvan_test::FigModel GuideArea(const std::vector<entenc::V3>& guide, const Rect& r) {
  excase::CurveSet g{false, {}};
  for (std::size_t i = 0; i + 1 < guide.size(); ++i) g.lines.push_back({guide[i], guide[i + 1]});
  return excase::SetsArea({g, {true, RectLines(r)}});
}

std::string Parameters(const std::string& areaFig, const std::string& areaType, bool bondHold,
                       const std::string& extra, const std::string& snap) {
  return "BEGIN_PARAMETER\n" + (snap.empty() ? "" : "SNAP_START\n" + snap + "SNAP_END\n") +
         "CAL_COND_START\n"
         "DISTANCE 0.01\nANGLE 0.5\nSEG 0.01\nFACE 0.1\nMESH 0.01\nDIVMIN 2\nDIVMAX 8\n"
         "THINTYPE ON\nPLYIO OFF\nOUTBND OFF\nFKKDIST 0.01\n"
         "CAL_COND_END\n"
         "CUT_COND_START\nTOLERANCE 0.01\nLINE_MIN 0.01\nLINE_MAX 2.0\nCUT_COND_END\n"
         "TOOL_START\nTOOLTYPE BALL\nDIAMETER 6.0\nLENGTH 60.0\nYUUKOU 20.0\n"
         "POSITION CENTER\nVECTOR POSZ\nTOOL_END\n"
         "KORVAN_CAL_START POCKET\n"
         "FILE pocket\nAREA " + areaFig + "\nREGION region.fig\nTHICK 0.0\n"
         "AREA_TYPE " + areaType + "\nPITCH_TYPE PITCH DIST 0.5\nPICK_ORDER NRM\nCL_ARRANGE ON\n"
         "PICKFEED LINE 5.0\nPATH_AXIS 3D\nBOND_HOLD " + (bondHold ? "ON" : "OFF") + "\n" +
         (extra.find("OFS_SIDE") == std::string::npos ? "OFS_SIDE 1WAY\n" : "") +
         "CORNER OFF\nPLY_IO OFF\nDBGPRT OFF\nMEMLOG OFF\n" + extra +
         "KORVAN_CAL_END\n"
         "END_PARAMETER\n";
}

}  // namespace pocket
