// libFuzzer target: korvan_fuzz::AreaDumpFile (see fuzz_entries.h).
#include "fuzz/fuzz_target.h"

int KorvanFuzzOne(const std::uint8_t* data, std::size_t size, const std::string& dir) {
  return korvan_fuzz::AreaDumpFile(data, size, dir);
}
