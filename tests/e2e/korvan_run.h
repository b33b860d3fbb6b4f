// The program korvan run on a parameter file in the test's directory, its
// standard output taken through a pipe.
#pragma once

#include <string>

namespace korvan_test {

struct KorvanRun {
  int exitCode;  // the exit status, or below -1000 when the program did not exit
  std::string out;
};

// With a snap output file named, failures are also reported into it; the
// progress log is off unless a BATCHF file is named (the program writes
// into it only when it exists).
KorvanRun RunKorvan(const std::string& prm, const char* snapOut = nullptr,
                    const char* batchf = nullptr);

// A copy of the example case under "examples/basic" with its area type
// replaced, as "examples/basic/param2d.txt"; returns that name.
std::string ExampleAs(const std::string& areaType);

}  // namespace korvan_test
