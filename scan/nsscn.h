// Scan lines and scan paths.
#pragma once

#include <cstdint>

// Scan settings of the run.
struct NSscnfCtPnSet {
  double basX;
  double basY;
  double pitch;
  std::int32_t num0;  // cut planes of direction 0 (y = const)
  std::int32_t num1;  // cut planes of direction 1 (x = const)
};

// The scan lines of one direction.
struct NSscnfScnSet;
