#include "tests/support/face_case.h"

#include <cstdio>

#include "tests/support/entity_encoder.h"
#include "tests/support/example_case.h"

namespace smcase {

namespace {

double Bern(int i, double t) {
  const double s = 1.0 - t;
  static const double kC[4] = {1, 3, 3, 1};
  double v = kC[i];
  for (int k = 0; k < i; ++k) v *= t;
  for (int k = i; k < 3; ++k) v *= s;
  return v;
}

}  // namespace

double Face::Height(double x, double y) const {
  const double u = x / side, v = y / side;
  double h = 0.0;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) h += Bern(i, u) * Bern(j, v) * z[j][i];
  return h;
}

korvan_test::FigModel Region(const Face& f) {
  auto net = [&](int i, int j) { return entenc::V3{f.side * i / 3.0, f.side * j / 3.0, f.z[j][i]}; };
  korvan_test::FigModel m;
  m.ctime = "2026/01/05-09:00:00";
  // Curves 1 to 4: the edges j = 0, i = 3, j = 3, i = 0.
  for (int e = 0; e < 4; ++e) {
    std::vector<entenc::V3> cp;
    for (int k = 0; k < 4; ++k)
      cp.push_back(e == 0 ? net(k, 0) : e == 1 ? net(3, k) : e == 2 ? net(k, 3) : net(0, k));
    m.ents.push_back(excase::Ent(250, entenc::fcrv(excase::CubicCurve(cp)), 1001 + e));
  }
  std::vector<entenc::V3> cp;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) cp.push_back(net(i, j));
  const entenc::FSrf s = excase::BicubicPatch(cp, 1005, {0.0, 0.0, 1.0});
  m.ents.push_back(excase::Ent(370, entenc::fsrf(s, nullptr), 1005));
  m.ents.push_back(excase::Ent(500, entenc::idlist(500, {5}), 1006));
  m.ents.push_back(excase::Ent(1410, entenc::idlist(1410, {6}), 1007));
  excase::Topo t;
  t.nvtx = 4;
  t.edges = {{1, 1, 2, 2001}, {2, 2, 3, 2002}, {3, 4, 3, 2003}, {4, 1, 4, 2004}};
  t.loops = {{5, {{1, 1}, {2, 1}, {3, 2}, {4, 2}}}};
  excase::EncodeTopo(t, &m.loops, &m.bounds, &m.verts);
  return m;
}

Plan RectPlan(double x0, double x1, double y0, double y1, int per) {
  const double cx[5] = {x0, x1, x1, x0, x0}, cy[5] = {y0, y0, y1, y1, y0};
  Plan plan;
  for (int e = 0; e < 4; ++e) {
    for (int k = 0; k < per; ++k) {
      const double t = static_cast<double>(k) / per;
      plan.push_back({cx[e] + t * (cx[e + 1] - cx[e]), cy[e] + t * (cy[e + 1] - cy[e])});
    }
  }
  return plan;
}

korvan_test::FigModel AreaOnFace(const Face& f, const std::vector<Plan>& loops, double lift) {
  korvan_test::FigModel m;
  m.ctime = "2026/01/05-09:00:00";
  std::vector<entenc::CrvSet> sets;
  for (const Plan& plan : loops) {
    std::vector<entenc::V3> pts;
    for (const auto& [x, y] : plan) pts.push_back({x, y, f.Height(x, y) + lift});
    entenc::CrvSet set{};
    set.ocflg = 2;
    set.box = excase::BoxOf(pts);
    set.ctol = {0.01, 0.0174533};
    const int n = static_cast<int>(pts.size());
    for (int i = 0; i < n; ++i) {
      const int no = static_cast<int>(m.ents.size()) + 1;
      m.ents.push_back(excase::Ent(220, entenc::lin(excase::Line(pts[i], pts[(i + 1) % n])), 100 + no));
      set.ents.push_back({no, 1});
    }
    sets.push_back(set);
  }
  for (const entenc::CrvSet& set : sets) {
    const int no = static_cast<int>(m.ents.size()) + 1;
    m.ents.push_back(excase::Ent(400, entenc::crvset(set), 100 + no));
  }
  return m;
}

std::string Param(const Case& c, const std::string& dir) {
  char buf[2048];
  std::snprintf(buf, sizeof buf,
                "BEGIN_PARAMETER\n"
                "CUT_COND_START\nTOLERANCE %g\nLINE_MIN 0.01\nLINE_MAX 2.0\nCUT_COND_END\n"
                "CAL_COND_START\nDISTANCE 0.01\nANGLE 0.5\nSEG 0.01\nFACE 0.1\nMESH %g\n"
                "DIVMIN 2\nDIVMAX 8\nTHINTYPE ON\nPLYIO OFF\nOUTBND OFF\nFKKDIST 0.01\n"
                "CAL_COND_END\n"
                "TOOL_START\nTOOLTYPE BALL\nDIAMETER %g\nLENGTH 60.0\nYUUKOU 20.0\n"
                "POSITION CENTER\nVECTOR POSZ\nTOOL_END\n"
                "KORVAN_CAL_START SMCASE\nFILE %s\nAREA area.fig\nREGION region.fig\nTHICK 0.0\n"
                "AREA_TYPE %s 2WAY\nPITCH_TYPE %s\nPICK_ORDER NRM\nCL_ARRANGE ON\n"
                "PICKFEED LINE 5.0\nPATH_AXIS 3D\nBOND_HOLD ON\nOFS_SIDE 1WAY\nCORNER OFF\n"
                "PLY_IO OFF\nCREMESH OFF\nDBGPRT OFF\nMEMLOG OFF\n%sKORVAN_CAL_END\n"
                "END_PARAMETER\n",
                c.tolerance, c.mesh, c.diameter, dir.c_str(), c.areaType.c_str(), c.pitch.c_str(),
                c.extra.c_str());
  return buf;
}

}  // namespace smcase
