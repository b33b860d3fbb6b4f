// The libFuzzer side of a fuzz target: a scratch directory of its own for the
// files an input is written into (removed at exit), standard output sent to
// /dev/null, and each input handed to the target's entry function.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_entries.h"

int KorvanFuzzOne(const std::uint8_t* data, std::size_t size, const std::string& dir);

namespace {

std::string g_fuzz_dir;

void KorvanFuzzCleanUp() {
  std::error_code ec;
  if (!g_fuzz_dir.empty()) std::filesystem::remove_all(g_fuzz_dir, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string tmpl = std::filesystem::temp_directory_path().string() + "/korvan_fuzz_XXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  g_fuzz_dir = tmpl;
  std::atexit(KorvanFuzzCleanUp);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::perror("freopen");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return KorvanFuzzOne(data, size, g_fuzz_dir);
}
