// The edge counters of the fuzz build, for the whole-run target to hand a
// child run's counters back to the fuzzer. Built without coverage itself:
// in an instrumented file the counters' section bounds would clash with the
// ones the instrumentation declares.
#include <cstddef>
#include <cstdint>

extern "C" {
__attribute__((weak)) extern std::uint8_t __start___sancov_cntrs[];
__attribute__((weak)) extern std::uint8_t __stop___sancov_cntrs[];

std::uint8_t* KorvanFuzzCounters(std::size_t* size) {
  if (__start___sancov_cntrs == nullptr || __stop___sancov_cntrs == nullptr) {
    *size = 0;
    return nullptr;
  }
  *size = static_cast<std::size_t>(__stop___sancov_cntrs - __start___sancov_cntrs);
  return __start___sancov_cntrs;
}
}
