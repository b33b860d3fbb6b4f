// Sends what the measured steps print on standard output to /dev/null for
// the lifetime of the object, and restores it after.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

struct BenchQuiet {
  int saved = -1;
  BenchQuiet() {
    std::fflush(stdout);
    saved = dup(1);
    const int nul = open("/dev/null", O_WRONLY);
    dup2(nul, 1);
    close(nul);
  }
  ~BenchQuiet() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
  BenchQuiet(const BenchQuiet&) = delete;
  BenchQuiet& operator=(const BenchQuiet&) = delete;
};
