// Shared set-up of the boundary-edge polyline tests: the entity store
// started over two small region models, with the geometry of their faces and
// edges written out plainly so that a polyline can be checked against it.
//
// Row: the example region (a bicubic face, a plane, a quarter cylinder and a
// side plane in a row) with a vertical plane y = 0 under the bicubic face's
// front rail, so that the rail (a cubic free curve) has faces on both sides.
// HalfCyl: the half cylinder x^2 + y^2 = 100, y >= 0, 0 <= z, cut by the lid
// plane z = 15 + x / 4 (an elliptic arc; a level lid makes it a circle),
// standing on the floor z = 0 (a circular arc) and closed by the wall y = 0
// (two vertical lines, a bottom line and a slanted top line); the floor has
// a second loop of two lines of zero length, and the lid's loop passes a
// third one between its two edges.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "driver/nskvn.h"
#include "model/nsglb.h"
#include "tests/model/model_test_support.h"
#include "tests/support/figure_writer.h"

namespace eptest {

using mtest::V3;

// A face written plainly: a plane (point, unit normal), a cylinder (axis
// point, unit axis, radius) or a bicubic Bezier patch (4 x 4 net, u running
// fastest).
struct Face {
  enum Kind { kPlane, kCyl, kFree } kind = kPlane;
  V3 p{}, n{};
  double r = 0.0;
  std::vector<double> net;
  const YSrf* srf = nullptr;  // the kernel form (plane, cylinder)
  // Unit normal at a point of the face, up to its sign (free: at (u, v)).
  V3 Normal(const V3& x, double u, double v) const;
  // The free patch at (u, v).
  V3 At(double u, double v) const;
  // Distance of x from the face offset by o along the normal nref at the
  // face point x0 (free: searched from (u, v)).
  double OffsetDist(const V3& x, double o, const V3& x0, const V3& nref, double u,
                    double v) const;
};

// An edge written plainly: its distance from a point (closed form), its
// point at a curve parameter, and its entity ids.
struct Edge {
  std::int32_t bnd = 0;  // boundary id
  std::function<double(const V3&)> off;
  std::function<V3(double)> at;
};

struct Model {
  std::int32_t fd = 0;
  std::map<std::int32_t, Face> faces;  // by face entity id
  std::map<std::string, Edge> edges;   // by name
};

class EdgeStoreTest : public mtest::ModelTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes and opens the models; fills the references.
  void OpenRow(Model* m);
  // slope: of the lid plane along x (0 a level lid: the edge "ellipse"
  // becomes the circle of radius 10 at z = 15).
  void OpenHalfCyl(Model* m, double slope = 0.25);
  // The free curve of an edge's curve as the pipeline makes it, for
  // sampling the curve at its parameters (kept).
  YCrv* PipelineCurve(std::int32_t bnd);
  // The kernel form of a face's base surface (kept).
  const YSrf* KernelFace(std::int32_t face);
};

constexpr double kChk = 0.01;
constexpr double kDst = 0.001;

// Checks of a finished polyline against the references: every point on the
// edge at its parameter, parameters rising, faces at their (u, v) giving
// the point with the normal it carries (one sign per face), no chord off
// the curve by more than chktol. ofsdir/ofsval: the chords of the offset
// faces and of the sideways offsets likewise.
void CheckPolyline(const Model& m, const Edge& e, const PlyLin& ply, int ofsdir, double ofsval,
                   double chktol);

// While one lives, the run holds outer edges (OUTBND on, edges collected):
// the calculation conditions are the test's own (tolerances mtest::kTol),
// restored at the end. edges: the record kept (not owned); null an empty
// one, so that no edge lies on an outer loop.
class OuterEdgeRun {
 public:
  explicit OuterEdgeRun(NSglbfOutEdg* edges = nullptr);
  ~OuterEdgeRun();
  OuterEdgeRun(const OuterEdgeRun&) = delete;
  OuterEdgeRun& operator=(const OuterEdgeRun&) = delete;

 private:
  NSkvnfCalCnd cal_{};
  NSkvnfCalCnd* was_;
};

// A polyline owned by the test: its point array released at the end.
struct Ply {
  PlyLin h{};
  Ply() = default;
  Ply(const Ply&) = delete;
  Ply& operator=(const Ply&) = delete;
  ~Ply();
};

}  // namespace eptest
