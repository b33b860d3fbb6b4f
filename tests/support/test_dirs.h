// Temporary working directories and small file helpers for the tests.
#pragma once

#include <string>

namespace korvan_test {

// The directory the current test runs in (fresh for every test).
const std::string& CurrentTestDir();

// Reads a whole file as bytes; empty when it cannot be opened.
std::string ReadFile(const std::string& path);

// Writes bytes to a file, replacing it.
void WriteFile(const std::string& path, const std::string& bytes);

bool FileExists(const std::string& path);

}  // namespace korvan_test
