// libFuzzer target: korvan_fuzz::Geometry (see fuzz_geometry.h).
#include "fuzz/fuzz_geometry.h"
#include "fuzz/fuzz_target.h"

int KorvanFuzzOne(const std::uint8_t* data, std::size_t size, const std::string& dir) {
  return korvan_fuzz::Geometry(data, size, dir);
}
