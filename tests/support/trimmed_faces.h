// A region file of five trimmed faces, one of each kind the mesh of a
// surface has to cope with, written with the independent entity encoder
// and figure writer, and their geometry written out plainly:
//  - plane z = 0, the square [0, 20] x [0, 20] with a round hole of radius
//    4 about (10, 10);
//  - cylinder of radius 10 about the z axis, angles 0 to 90 degrees, z 0 to
//    20, with a window from 30 to 60 degrees and z 6 to 14;
//  - sphere of radius 10 about the origin, from latitude 30 degrees up to
//    its north pole between longitudes 0 and 90 degrees (two meridian arcs
//    meeting at the pole);
//  - cone of radius 4 at z = 0 and apex (0, 0, 8), the half for angles 0 to
//    180 degrees, its two straight edges meeting at the apex;
//  - a bicubic surface z = g(x) + 0.15 y (x = u from 0 to 8, y = v from -2
//    to 12, g a C2 cubic spline), the face between a wavy C2 curve
//    y = w(x) below and the curve y = 10 above.
// Every loop runs counter-clockwise in the face's parameters round its
// area, holes clockwise.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/entity_encoder.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"

namespace trimfig {

using V3 = std::array<double, 3>;

enum FaceNo { kPlaneHole = 0, kCylWindow, kSphereCap, kConeApex, kWavy, kFaces };

// An edge as written: a segment from a to b, an arc from a to b turning
// about centre c and unit axis n with radius r, or a curve of the bicubic
// face over x from 0 to 8 (y = w(x) when wavy, else y = 10; z on the
// surface).
struct EdgeGeo {
  enum Kind { kLine, kArc, kGraph } kind = kLine;
  V3 a{}, b{}, c{}, n{};
  double r = 0.0;
  bool wavy = false;
  int face = 0;  // FaceNo of its loop
};

struct Figure {
  korvan_test::FigModel model;
  std::array<std::int32_t, kFaces> face{};  // entity numbers of the faces
  std::int32_t numelt = 0, numlop = 0;      // boundary k is entity numelt + numlop + k
  std::vector<EdgeGeo> edges;               // edge k at index k - 1
};

// Builder of a region figure: entities numbered from 1 in the order added
// (CAD ids 5000 + number), vertices, edges on their curve entities with
// their geometry, and loops of edge uses; the topology blocks are encoded
// from topo once the faces are in.
class Builder {
 public:
  Figure fig;
  excase::Topo topo;

  std::int32_t Ent(std::int32_t type, const entenc::Bytes& data) {
    const auto n = static_cast<std::int32_t>(fig.model.ents.size()) + 1;
    fig.model.ents.push_back(excase::Ent(type, data, 5000 + n));
    return n;
  }
  std::int32_t Vtx() { return ++topo.nvtx; }
  // Edge on curve entity crv from vertex sv to ev; its index from 1.
  std::int32_t Edge(std::int32_t crv, std::int32_t sv, std::int32_t ev, EdgeGeo geo) {
    topo.edges.push_back({crv, sv, ev, 7000 + static_cast<std::int32_t>(topo.edges.size())});
    fig.edges.push_back(geo);
    return static_cast<std::int32_t>(topo.edges.size());
  }
  std::int32_t Line(const V3& a, const V3& b, std::int32_t sv, std::int32_t ev, int face) {
    EdgeGeo g;
    g.kind = EdgeGeo::kLine;
    g.a = a;
    g.b = b;
    g.face = face;
    return Edge(Ent(220, entenc::lin(excase::Line(a, b))), sv, ev, g);
  }
  // Arc about centre c, turning about the unit axis n from sp to ep.
  std::int32_t Arc(const V3& c, const V3& n, double r, const V3& sp, const V3& ep,
                   std::int32_t sv, std::int32_t ev, int face) {
    entenc::CArc a{};
    a.box = {c[0] - r, c[0] + r, c[1] - r, c[1] + r, c[2] - r, c[2] + r};
    a.cntr = c;
    a.nrm = n;
    a.radius = r;
    a.sp = sp;
    a.ep = ep;
    EdgeGeo g;
    g.kind = EdgeGeo::kArc;
    g.a = sp;
    g.b = ep;
    g.c = c;
    g.n = n;
    g.r = r;
    g.face = face;
    return Edge(Ent(231, entenc::carc(a)), sv, ev, g);
  }
  void Loop(std::int32_t face, std::vector<excase::Use> uses) {
    topo.loops.push_back({face, std::move(uses)});
  }
};

Figure TrimmedFaces();

// A level plate z = 0 over [0, 40] x [0, 30] whose outer loop visits the
// corners (0,0), (40,0), (40,30), (0,30) in the order given (indexes into
// that list: a swapped pair makes the loop cross itself), with a hole
// through the points given (none when empty); its face is entity 1 and its
// surface-group list names its one group `groups` times. Every point, the
// hole's too, is turned about the z axis by the angle turn (radians) and
// scaled about the origin by scale.
korvan_test::FigModel LevelPlate(const std::vector<int>& order, const std::vector<V3>& hole,
                                 int groups = 1, double turn = 0.0, double scale = 1.0);

// p turned about the z axis by the angle turn (radians) and scaled about
// the origin by scale.
V3 TurnedZ(const V3& p, double turn, double scale);
// Such a frame in a test's name, the turn in degrees: "turn37p3_scale0p1".
std::string FrameName(double turnDeg, double scale);

// The CAD id each face's record carries.
constexpr std::int32_t CadId(int face) { return 0x6100 + face; }

// The bicubic face: the C2 cubic knots over x = u (clamped, breaks 0, 2, 4,
// 6, 8), the spline coefficients of g and w on them, the slope in y.
extern const std::vector<double> kWavyKnots;
extern const std::array<double, 7> kWavyG;
extern const std::array<double, 7> kWavyW;
constexpr double kWavySlope = 0.15;
constexpr double kWavyTop = 10.0;

}  // namespace trimfig
