// Dense-sampling reference of the offset-area judgements: a scan polyline's
// touch points sampled finely along its segments, each sample classified
// by a plain even-odd point-in-polygon test against an area outline, and
// the inside stretches reported by their scan parameters and positions.
#pragma once

#include <array>
#include <vector>

namespace denseref {

using P3 = std::array<double, 3>;

// Even-odd test of (x, y) against the closed outline (x and y only).
bool InsidePolygon(double x, double y, const std::vector<P3>& outline);

// One inside stretch: scan parameters (segment index plus fraction) and
// touch points of its first and last inside sample.
struct Stretch {
  double s0, s1;
  P3 t0, t1;
};

// The inside stretches of the polyline of touch points T, sampled at most
// step apart along every segment (both ends of every segment included).
std::vector<Stretch> InsideStretches(const std::vector<P3>& T, const std::vector<P3>& outline,
                                     double step);

}  // namespace denseref
