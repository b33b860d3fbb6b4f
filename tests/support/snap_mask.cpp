// Masking of snap output for the trace tests, compiled once: std::regex is
// costly to compile in every test file that includes the trace fixture.
#include <regex>
#include <string>

#include "tests/base/bdg_fixture.h"

namespace bdg_test {

std::string Mask(const std::string& s) {
  static const std::regex tod("[0-9]{2}:[0-9]{2}:[0-9]{2}");
  static const std::regex addr("\\((0x)?[0-9a-f]{8,16}\\)");
  return std::regex_replace(std::regex_replace(s, tod, "hh:mm:ss"), addr, "(ADDR)");
}

}  // namespace bdg_test
