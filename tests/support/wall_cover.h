// An independent measure of the material a ball leaves on a vertical plane
// wall, for the coverage the plan-grid path checker cannot see (a vertical
// wall has no extent in plan). The path output file is read with the
// independent path-file reader; the cutting moves (element paths of the
// cutting kind, each straight move between consecutive points) are the
// ball's centre lines, the points being the ball's centre. The material
// left at a point of the wall is its distance from the nearest centre line
// less the ball's radius (negative: the ball passes into the wall there).
// The wall is sampled on a grid of `step` over a rectangle of it.
#pragma once

#include <array>
#include <limits>
#include <string>

namespace wallcover {

using V3 = std::array<double, 3>;

// The wall: the plane through `origin` with horizontal unit direction `along`
// (the other direction is +z); the sampled rectangle spans [u0, u1] along it
// from origin and heights [z0, z1].
struct Wall {
  V3 origin{};
  V3 along{1, 0, 0};
  double u0 = 0, u1 = 0, z0 = 0, z1 = 0;
};

struct Report {
  std::string error;  // non-empty when the file did not read
  int centreLines = 0, samples = 0;
  // The most material left, where; and the least (the deepest the ball's
  // surface reaches past the wall, as a negative figure), where.
  double worstLeft = -std::numeric_limits<double>::infinity();
  V3 worstLeftAt{};
  double leastLeft = std::numeric_limits<double>::infinity();
  V3 leastLeftAt{};
  std::string Summary() const;
};

Report MeasureWall(const std::string& pathFileBytes, double ballRadius, const Wall& wall,
                   double step);

// What two straight passes of a ball of radius r a pitch p apart leave on a
// plane midway between them: sqrt(r^2 + p^2 / 4) - r.
double PitchScallop(double r, double p);

}  // namespace wallcover
