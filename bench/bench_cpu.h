// Processor time of the benchmark process, user and system, in seconds:
// the machine may be shared, so timed steps count the work done, not the
// time waited.
#pragma once

#include <ctime>

inline double BenchCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1.0e-9 * static_cast<double>(ts.tv_nsec);
}
