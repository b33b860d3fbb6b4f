#include "tests/e2e/case_run.h"

#include <cctype>
#include <chrono>

#include "tests/e2e/korvan_run.h"
#include "tests/support/test_dirs.h"

namespace korvan_test {

CaseRun RunCase(const anacase::Part& part, const FigModel& area, const anacase::Params& prm) {
  const std::string file = anacase::WriteCase("case", part, area, prm);
  CaseRun c;
  const auto t0 = std::chrono::steady_clock::now();
  const KorvanRun r = RunKorvan(file);
  c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  c.exitCode = r.exitCode;
  c.out = r.out;
  if (r.exitCode == 0) c.path = ReadFile("case/" + prm.caseName);
  return c;
}

pathcheck::Options CheckOptions(const anacase::Params& prm) {
  pathcheck::Options o;
  o.tool.radius = prm.diameter / 2;
  o.tool.corner = prm.tool == "FLAT" ? 0.0 : prm.tool == "RADIUS" ? prm.endRadius : o.tool.radius;
  o.tolerance = prm.tolerance;
  return o;
}

std::string RowTestName(const std::string& name) {
  std::string n;
  for (const char c : name) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}

}  // namespace korvan_test
