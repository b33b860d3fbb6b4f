// A closed-form case run whole: its files written under "case", the program
// run on them, its path output file read back, the path checker's
// options for the case's tool and tolerance, and the rows' test names.
#pragma once

#include <string>

#include "tests/support/analytic_case.h"
#include "tests/support/path_check.h"

namespace korvan_test {

struct CaseRun {
  int exitCode = 0;  // as KorvanRun
  std::string out;   // the program's standard output
  std::string path;  // the path output file's bytes; empty unless exitCode is 0
  double seconds = 0;  // the program's run alone, writing and reading aside
};

// Writes the case (anacase::WriteCase into "case"), runs the program on it
// and, when it ends with 0, reads case/<caseName>.
CaseRun RunCase(const anacase::Part& part, const FigModel& area, const anacase::Params& prm);

// The checker's options for the case's tool and tolerance: the tool's
// radius is half its diameter, its corner none for a flat end, the end
// radius for a bull-nose end and the radius for a ball. The area, pitch
// and the rest stay at their defaults for the caller to set.
pathcheck::Options CheckOptions(const anacase::Params& prm);

// A table row's name as a test name: every character that is not a letter
// or a digit becomes '_'.
std::string RowTestName(const std::string& name);

}  // namespace korvan_test
