// Generator of the example case's model files (examples/basic/area.fig and
// examples/basic/region.fig) and of the topology blocks of small test
// models. Records come from the independent entity encoder, files from the
// independent figure writer.
//
// Topology is given by its loops: each loop names its face and lists the
// edges it runs along with their directions (1 start to end, 2 end to
// start), the loop on the left of the edges it takes in direction 1. The
// boundary records (left and right loops, the neighbours at both ends) and
// the vertex records follow from that.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/entity_encoder.h"
#include "tests/support/figure_writer.h"

namespace excase {

struct Edge {
  std::int32_t curve;   // entity number of the boundary's curve
  std::int32_t sv, ev;  // start and end vertex (1-based)
  std::int32_t cadid;
};
struct Use {
  std::int32_t edge;    // 1-based
  std::int32_t dir;     // 1 or 2
};
struct Loop {
  std::int32_t face;    // entity number of the surface
  std::vector<Use> uses;
};
struct Topo {
  std::vector<Edge> edges;
  std::vector<Loop> loops;
  std::int32_t nvtx = 0;
  // Representative boundary of each vertex (1-based); when empty, the first
  // edge at the vertex that has a side without a loop, else the first edge
  // at the vertex.
  std::vector<std::int32_t> vbno;
};

// The boundary record of edge k (1-based) as the figure file stores it:
// idc, cadid, loopl, loopr, slbno, srbno, elbno, erbno, svno, evno.
std::array<std::int32_t, 10> Boundary(const Topo& t, std::int32_t k);
// The loop, boundary and vertex blocks.
void EncodeTopo(const Topo& t, std::string* loops, std::string* bounds, std::string* verts);

std::string Str(const entenc::Bytes& b);
korvan_test::FigEntity Ent(std::int32_t type, const entenc::Bytes& data, std::int32_t cadid);

// Box of points (x min, x max, y min, y max, z min, z max).
entenc::Box BoxOf(const std::vector<entenc::V3>& pts);
entenc::Lin Line(const entenc::V3& a, const entenc::V3& b);
// The free-form cubic of one segment through its four control points.
entenc::FCrv CubicCurve(const std::vector<entenc::V3>& pts);
// The bicubic free-form face of one patch over its 16 control points (u
// running fastest), with its cadid and representative normal.
entenc::FSrf BicubicPatch(const std::vector<entenc::V3>& net, std::int32_t cadid,
                          const entenc::V3& srfnrm);

// A closed machining area: the rectangle x0 .. x1, y0 .. y1 at height z as
// four lines (cadids 101 to 104) in one curve set (105).
korvan_test::FigModel RectArea(double x0, double x1, double y0, double y1, double z = 0.0);

// The example case: a closed machining area of four lines in one curve
// set, and a small part of four trimmed faces in a row (a bicubic free-form
// surface, a plane, a quarter cylinder and a second plane) with their
// loops, boundaries and vertices, a surface set and a surface-group list.
korvan_test::FigModel ExampleArea();
// Height of the example's area rectangle: the level of the part's top plane.
inline constexpr double kExampleAreaZ = 10.0;
korvan_test::FigModel ExampleRegion();
// The control net of the example's free-form face (a single bicubic patch,
// u along x fastest, v along y), kept for checks against the geometry.
std::vector<entenc::V3> ExampleFaceNet();

// The cylinder case (examples/five_axis): the upper third of a cylinder of
// radius 20 about the y axis (angles -60 to 60 degrees from the top, y 0 ..
// 40) as one face with its loop, and a RECT machining area drawn on it:
// the arcs y = 5 and y = 35 and the lines x = -12 and x = 12 of the
// surface, one open curve set each (the two arcs first).
struct CylinderCase {
  static constexpr double kRadius = 20.0, kLength = 40.0;
  static constexpr double kHalfAngle = 60.0;  // degrees either side of the top
  static constexpr double kX0 = -12.0, kX1 = 12.0, kY0 = 5.0, kY1 = 35.0;
};
korvan_test::FigModel CylinderRegion();
korvan_test::FigModel CylinderRectArea();

// An area file of curve sets: each set open (ocflg 1) or closed (2), its
// curves straight lines.
struct CurveSet {
  bool closed;
  std::vector<std::array<entenc::V3, 2>> lines;
};
korvan_test::FigModel SetsArea(const std::vector<CurveSet>& sets);
// A machining area of open lines, one curve set each, in the order given.
korvan_test::FigModel LineArea(const std::vector<std::array<entenc::V3, 2>>& lines);
// A RECT machining area of four open lines at height z, one curve set each:
// y = y0 and y = y1 first, then x = x0 and x = x1.
korvan_test::FigModel RectSidesArea(double x0, double x1, double y0, double y1, double z);

}  // namespace excase
