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
#include <vector>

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

Figure TrimmedFaces();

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
