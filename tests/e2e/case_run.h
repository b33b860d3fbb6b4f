// A closed-form case run whole: its files written under "case", the program
// run on them, its path output file read back, the path checker's
// options for the case's tool and tolerance, and the rows' test names.
#pragma once

#include <string>
#include <vector>

#include "tests/support/analytic_case.h"
#include "tests/support/path_check.h"

namespace korvan_test {

// The area of a case in plan: closed loops (the outline, then islands), a
// RECT, a GUIDE (guide and outline) or an MD area (guides, the outline,
// removal areas), its lines lifted onto the part or at height z.
struct AreaSpec {
  enum Kind { kLoops, kRect, kGuide, kMd } kind = kLoops;
  std::vector<anacase::Plan> loops;  // loops[0] the outline; a RECT's rectangle
  std::vector<anacase::Plan> guides;
  std::vector<anacase::Plan> removals;
  double z = anacase::kOnPart;
};

// The area file of the area a laid on the part.
FigModel AreaFile(const anacase::Part& part, const AreaSpec& a);

// The checker's options for a case on the area: the tool and tolerance
// (CheckOptions), the area in plan (the outline of a set of loops the one
// with the largest plan box, as the program takes it), the MD road's
// strips left uncut by request, the 2D types' centres in the area, and the
// pitch or cusp height the parameters give (coverPitch for PITCH_TYPE NUM).
pathcheck::Options RowOptions(const AreaSpec& area, const anacase::Params& prm,
                              double coverPitch = 0.0);

// CPU time (user and system) of this process (RUSAGE_SELF) or of its
// children waited for (RUSAGE_CHILDREN).
double CpuSeconds(int who);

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

// A row of a table whose paths the program does not yet lay right, with
// what the checker found on it: a fault still to mend. Such a row is left
// out of its table until it holds; mended, it comes off its table's list
// and runs.
struct OpenFault {
  const char* row;
  const char* found;
};

// Whether the row named is on the list of open faults.
bool IsOpen(const std::vector<OpenFault>& open, const std::string& row);

// The rows (each with a `name`) less those on the list of open faults.
template <typename Row>
void DropOpen(const std::vector<OpenFault>& open, std::vector<Row>* rows) {
  std::erase_if(*rows, [&](const Row& row) { return IsOpen(open, row.name); });
}

}  // namespace korvan_test
