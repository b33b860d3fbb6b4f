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
// into it only when it exists). With cpuSeconds above 0 the program may
// use that much CPU time (rounded up to whole seconds) and is then ended
// by SIGXCPU, a run that would not end showing as such a status.
KorvanRun RunKorvan(const std::string& prm, const char* snapOut = nullptr,
                    const char* batchf = nullptr, double cpuSeconds = 0);

// The inputs of the example under examples/<dir> (param.txt, area.fig,
// region.fig) copied into the same place under the test's directory; a path
// output file that a run of the example left in the source tree stays behind.
void CopyExample(const std::string& dir);

// A copy of the example case under "examples/basic" with its area type
// replaced, as "examples/basic/param2d.txt"; returns that name.
std::string ExampleAs(const std::string& areaType);

}  // namespace korvan_test
