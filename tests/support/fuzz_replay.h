// Replays the committed inputs of a fuzz target (its seeds and every input
// that ever found a fault) through the target's entry function, in the
// test's own working directory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "korvan_test_paths.h"

namespace korvan_test {

// The inputs of corpus/<target>/seeds and corpus/<target>/regressions, sorted.
inline std::vector<std::filesystem::path> FuzzInputs(const char* target) {
  std::vector<std::filesystem::path> v;
  for (const char* sub : {"seeds", "regressions"}) {
    std::filesystem::path dir = std::filesystem::path(KORVAN_SOURCE_DIR) / "fuzz" / "corpus" /
                                target / sub;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
      if (e.is_regular_file()) v.push_back(e.path());
  }
  std::sort(v.begin(), v.end());
  return v;
}

template <class Entry>
void ReplayFuzzInputs(const char* target, Entry entry) {
  const std::vector<std::filesystem::path> inputs = FuzzInputs(target);
  ASSERT_FALSE(inputs.empty()) << "no inputs for " << target;
  for (const auto& p : inputs) {
    SCOPED_TRACE(p.string());
    std::ifstream in(p, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    ::testing::internal::CaptureStdout();
    entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), std::string("."));
    ::testing::internal::GetCapturedStdout();
  }
}

}  // namespace korvan_test
