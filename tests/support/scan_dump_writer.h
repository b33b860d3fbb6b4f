// Independent writer and reader of SCANDUMP files for the tests, byte by
// byte from the format table: two 16-byte scan sets, the 96-byte scan
// lines, polylines and points of both directions in order, then (when
// given) the boundary lines. Pointer slots are written as 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvan_test {

struct DumpPnt {
  std::int32_t figId = 0;
  std::uint8_t ccv = 0;
  std::array<double, 3> c{}, t{};
};
struct DumpPly {
  std::array<std::int32_t, 4> adr{};
  std::array<double, 6> box{};
  double spara = 0, epara = 0;
  std::vector<DumpPnt> pts;
};
struct DumpLin {
  std::int32_t index = 0;
  std::uint8_t nrmAxs = 0, linAxs = 0;
  double min = 0, max = 0;
  std::array<double, 3> nrm{}, dir{};
  double dist = 0;
  std::vector<DumpPly> plys;
};
// A boundary line: one point line of points only and one range whose four
// ends carry the type, parameter and position given.
struct DumpBnd {
  std::array<double, 6> box{};
  std::vector<std::array<double, 3>> pts;
  std::int32_t rngType = 3;
};
struct DumpModel {
  std::vector<DumpLin> dir[2];
  bool withBnd = false;
  std::vector<DumpBnd> bnd;
};

std::string BuildScanDump(const DumpModel& m);

// Reads a whole file into the description: false when it is short, has
// bytes left over, or a boundary line holds anything but one range and
// point lines of points only. Flag bytes other than the concave byte are
// not kept.
bool ReadScanDump(const std::string& bytes, DumpModel* m);

}  // namespace korvan_test
