// Independent writer of the polyline store's spill files: points encoded
// byte by byte from the format table (96 bytes a point, little-endian) and
// laid at byte (address - 1) * 96 of the file, no header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvan_test {

// The fields of one point as the format table lists them.
struct SpillPoint {
  std::int32_t figId = 0;       // bytes 0..3
  std::uint8_t flagA[22] = {};  // bytes 4..25: shape class .. point type
  std::uint8_t auxflg = 0;      // byte 31 (bytes 26..30 are not used)
  double xyA[2] = {};           // bytes 32..47
  double cpntA[3] = {};         // bytes 48..71
  double tpntA[3] = {};         // bytes 72..95
};

// The 96 bytes of one point.
std::string SpillPointBytes(const SpillPoint& p);

// Writes the points of a polyline at its address into the file image,
// growing it with zero bytes as needed.
void SpillPlace(std::string* file, std::int32_t address, const std::vector<SpillPoint>& pts);

}  // namespace korvan_test
