// Scenes for the ridge lines of a whole boundary build: meshed models with
// concave edges, and the scan sets that cross them. Each scan line is a
// polyline of tool centres from one side of the model to the other with a
// concave pair wherever it crosses the tool-centre line of a concave edge
// (the centre where the ball touches both faces): the wall contact at the
// centre's height on the wall side, the floor contact straight below.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <vector>

#include "scan/nsscn.h"
#include "store/nsplb.h"
#include "tests/support/tool_drop.h"

namespace ridgescene {

using P2 = std::array<double, 2>;

// The tool-centre line of a concave edge: a polyline (closed or open) at
// height z (or at the heights zs of its points), its wall on the right of
// the running direction; the figure ids of the wall and the floor contacts.
struct Ridge {
  std::vector<P2> pts;
  bool closed = false;
  double z = 0.0;
  std::int32_t wallFig = 0, floorFig = 0;
  std::vector<double> zs;
  double Z(std::size_t i) const { return zs.empty() ? z : zs[i]; }
};

struct Scene {
  double base[2] = {0.0, 0.0};  // x of the first line x = const, y of the first y = const
  double pitch = 1.0;
  int num[2] = {0, 0};          // lines y = const (direction 0), x = const (direction 1)
  int pairs = 0;                // concave pairs made
  std::vector<std::vector<NSplbfPlyLPnt>> pts[2];
  std::vector<NSscnfScnPlyL> plys[2];
  std::vector<NSscnfScnLin> lins[2];
  NSscnfScnSet sets[2]{};
  NSscnfCtPnSet ctpn{};
};

// Scan lines over [x0, x1] x [y0, y1] at the pitch, with the concave pairs
// of the ridges for a ball of radius r.
inline void Build(Scene* s, const std::vector<Ridge>& ridges, double r, double x0, double x1,
                  double y0, double y1, double pitch) {
  s->pitch = pitch;
  s->base[0] = x0;
  s->base[1] = y0;
  s->num[0] = static_cast<int>(std::floor((y1 - y0) / pitch)) + 1;
  s->num[1] = static_cast<int>(std::floor((x1 - x0) / pitch)) + 1;
  s->pairs = 0;
  for (int dir = 0; dir < 2; ++dir) {
    const int n = s->num[dir];
    const double lo = dir == 0 ? x0 : y0, hi = dir == 0 ? x1 : y1;
    s->pts[dir].assign(static_cast<std::size_t>(n), {});
    for (int k = 0; k < n; ++k) {
      const double at = s->base[dir == 0 ? 1 : 0] + k * pitch;
      auto point = [&](double c, double z) {
        NSplbfPlyLPnt p{};
        p.cpntA[dir == 0 ? 0 : 1] = c;
        p.cpntA[dir == 0 ? 1 : 0] = at;
        p.cpntA[2] = z;
        std::copy(p.cpntA, p.cpntA + 3, p.tpntA);
        p.tpntA[2] -= r;
        return p;
      };
      // Crossings: coordinate along the line, ridge, wall normal, height.
      std::vector<std::tuple<double, int, P2, double>> cr;
      for (std::size_t q = 0; q < ridges.size(); ++q) {
        const auto& p = ridges[q].pts;
        const std::size_t segs = ridges[q].closed ? p.size() : p.size() - 1;
        for (std::size_t i = 0; i < segs; ++i) {
          const P2 a = p[i], b = p[(i + 1) % p.size()];
          const double ca = dir == 0 ? a[1] : a[0], cb = dir == 0 ? b[1] : b[0];
          if ((ca - at) * (cb - at) >= 0.0) continue;
          const double t = (at - ca) / (cb - ca);
          const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
          const P2 nrm = {(b[1] - a[1]) / len, -(b[0] - a[0]) / len};
          const double c = dir == 0 ? a[0] + t * (b[0] - a[0]) : a[1] + t * (b[1] - a[1]);
          const double z =
              ridges[q].Z(i) + t * (ridges[q].Z((i + 1) % p.size()) - ridges[q].Z(i));
          cr.emplace_back(c, static_cast<int>(q), nrm, z);
        }
      }
      std::sort(cr.begin(), cr.end(),
                [](const auto& u, const auto& v) { return std::get<0>(u) < std::get<0>(v); });
      auto& line = s->pts[dir][static_cast<std::size_t>(k)];
      line.push_back(point(lo - pitch, ridges.empty() ? r : ridges[0].z));
      for (const auto& [c, q, nrm, z] : cr) {
        const Ridge& rg = ridges[static_cast<std::size_t>(q)];
        NSplbfPlyLPnt wall = point(c, z), floor = point(c, z);
        wall.ccvflg = floor.ccvflg = 1;
        wall.tpntA[0] = wall.cpntA[0] + r * nrm[0];
        wall.tpntA[1] = wall.cpntA[1] + r * nrm[1];
        wall.tpntA[2] = z;
        wall.figId = rg.wallFig;
        floor.figId = rg.floorFig;
        // The scan meets the wall side first where it runs into the wall.
        const double into = dir == 0 ? nrm[0] : nrm[1];
        line.push_back(into > 0.0 ? floor : wall);
        line.push_back(into > 0.0 ? wall : floor);
        ++s->pairs;
      }
      line.push_back(point(hi + pitch, line.back().cpntA[2]));
    }
    s->plys[dir].assign(static_cast<std::size_t>(n), NSscnfScnPlyL{});
    s->lins[dir].assign(static_cast<std::size_t>(n), NSscnfScnLin{});
    for (int k = 0; k < n; ++k) {
      auto& pl = s->plys[dir][static_cast<std::size_t>(k)];
      auto& pts = s->pts[dir][static_cast<std::size_t>(k)];
      pl.NPNT = static_cast<int>(pts.size());
      pl.PNTP = pts.data();
      auto& ln = s->lins[dir][static_cast<std::size_t>(k)];
      ln.index = k;
      ln.numPly = 1;
      ln.plyA = &pl;
    }
    s->sets[dir] = NSscnfScnSet{n, {0, 0}, s->lins[dir].data()};
  }
  s->ctpn = NSscnfCtPnSet{{x0, y0}, pitch, {s->num[0], s->num[1]}};
}

// A rectangular pocket [x0, x1] x [y0, y1] of depth h with vertical walls,
// its floor at z = 0, in a plateau reaching m beyond it; n cells a side.
inline std::vector<tooldrop::Tri> PocketMesh(double x0, double x1, double y0, double y1, double h,
                                             double m, int n) {
  using tooldrop::PlaneMesh;
  std::vector<tooldrop::Tri> v = PlaneMesh(0, 0, 0, x0, x1, y0, y1, n);
  auto add = [&](const std::vector<tooldrop::Tri>& t) { v.insert(v.end(), t.begin(), t.end()); };
  add(PlaneMesh(0, 0, h, x0 - m, x0, y0 - m, y1 + m, n));
  add(PlaneMesh(0, 0, h, x1, x1 + m, y0 - m, y1 + m, n));
  add(PlaneMesh(0, 0, h, x0, x1, y0 - m, y0, n));
  add(PlaneMesh(0, 0, h, x0, x1, y1, y1 + m, n));
  auto wall = [&](tooldrop::V3 a, tooldrop::V3 b) {
    for (int j = 0; j < n; ++j) {
      const double f0 = static_cast<double>(j) / n, f1 = static_cast<double>(j + 1) / n;
      const tooldrop::V3 p0 = {a[0] + f0 * (b[0] - a[0]), a[1] + f0 * (b[1] - a[1]), 0};
      const tooldrop::V3 p1 = {a[0] + f1 * (b[0] - a[0]), a[1] + f1 * (b[1] - a[1]), 0};
      v.push_back({p0, p1, {p1[0], p1[1], h}});
      v.push_back({p0, {p1[0], p1[1], h}, {p0[0], p0[1], h}});
    }
  };
  wall({x0, y0, 0}, {x1, y0, 0});
  wall({x1, y0, 0}, {x1, y1, 0});
  wall({x1, y1, 0}, {x0, y1, 0});
  wall({x0, y1, 0}, {x0, y0, 0});
  return v;
}

// A rectangular pocket like PocketMesh whose floor steps up from z = 0 to
// z = hs at x = xs (the step's wall facing -x); walls up to h.
inline std::vector<tooldrop::Tri> TwoLevelPocketMesh(double x0, double xs, double x1, double y0,
                                                     double y1, double hs, double h, double m,
                                                     int n) {
  using tooldrop::PlaneMesh;
  std::vector<tooldrop::Tri> v = PlaneMesh(0, 0, 0, x0, xs, y0, y1, n);
  auto add = [&](const std::vector<tooldrop::Tri>& t) { v.insert(v.end(), t.begin(), t.end()); };
  add(PlaneMesh(0, 0, hs, xs, x1, y0, y1, n));
  add(PlaneMesh(0, 0, h, x0 - m, x0, y0 - m, y1 + m, n));
  add(PlaneMesh(0, 0, h, x1, x1 + m, y0 - m, y1 + m, n));
  add(PlaneMesh(0, 0, h, x0, x1, y0 - m, y0, n));
  add(PlaneMesh(0, 0, h, x0, x1, y1, y1 + m, n));
  // A vertical quad from a to b between heights za and zb.
  auto wall = [&](tooldrop::V3 a, tooldrop::V3 b, double za, double zb) {
    for (int j = 0; j < n; ++j) {
      const double f0 = static_cast<double>(j) / n, f1 = static_cast<double>(j + 1) / n;
      const tooldrop::V3 p0 = {a[0] + f0 * (b[0] - a[0]), a[1] + f0 * (b[1] - a[1]), za};
      const tooldrop::V3 p1 = {a[0] + f1 * (b[0] - a[0]), a[1] + f1 * (b[1] - a[1]), za};
      v.push_back({p0, p1, {p1[0], p1[1], zb}});
      v.push_back({p0, {p1[0], p1[1], zb}, {p0[0], p0[1], zb}});
    }
  };
  wall({x0, y0, 0}, {xs, y0, 0}, 0, h);
  wall({xs, y0, 0}, {x1, y0, 0}, hs, h);
  wall({x1, y0, 0}, {x1, y1, 0}, hs, h);
  wall({x1, y1, 0}, {xs, y1, 0}, hs, h);
  wall({xs, y1, 0}, {x0, y1, 0}, 0, h);
  wall({x0, y1, 0}, {x0, y0, 0}, 0, h);
  wall({xs, y0, 0}, {xs, y1, 0}, 0, hs);
  return v;
}

// Distance from p to the segment a-b in space.
inline double SegDist(const double* p, const std::array<double, 3>& a,
                      const std::array<double, 3>& b) {
  double ab[3], ap[3], l2 = 0.0, t = 0.0;
  for (int x = 0; x < 3; ++x) {
    ab[x] = b[static_cast<std::size_t>(x)] - a[static_cast<std::size_t>(x)];
    ap[x] = p[x] - a[static_cast<std::size_t>(x)];
    l2 += ab[x] * ab[x];
    t += ab[x] * ap[x];
  }
  t = l2 > 0.0 ? std::clamp(t / l2, 0.0, 1.0) : 0.0;
  double d2 = 0.0;
  for (int x = 0; x < 3; ++x) d2 += (ap[x] - t * ab[x]) * (ap[x] - t * ab[x]);
  return std::sqrt(d2);
}

}  // namespace ridgescene
