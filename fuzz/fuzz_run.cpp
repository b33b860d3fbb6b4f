// libFuzzer target: korvan_fuzz::WholeRun (see fuzz_run.h).
#include "fuzz/fuzz_run.h"

#include "fuzz/fuzz_target.h"

int KorvanFuzzOne(const std::uint8_t* data, std::size_t size, const std::string& dir) {
  return korvan_fuzz::WholeRun(data, size, dir);
}
