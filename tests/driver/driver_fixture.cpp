// The driver fixture's text matching, compiled once for all driver tests.
#include "tests/driver/driver_fixture.h"

#include <regex>

namespace korvan_test {

std::vector<Echo> Echoes(const std::string& out) {
  std::vector<Echo> v;
  static const std::regex re("^  ( ?\\d+) (<\\*Error\\*>|         ) (.*)$");
  size_t pos = 0;
  while (pos <= out.size()) {
    size_t nl = out.find('\n', pos);
    std::string line = out.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    std::smatch m;
    if (std::regex_match(line, m, re)) v.push_back(Echo{std::stoi(m[1]), m[2] == "         ", m[3]});
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return v;
}

std::string MaskTimes(const std::string& s) {
  static const std::regex date("[A-Z][a-z]{2} [A-Z][a-z]{2} \\d{2} \\d{2}:\\d{2}:\\d{2} \\d{4}");
  static const std::regex hms("\\d{2}:\\d{2}:\\d{2}");
  return std::regex_replace(std::regex_replace(s, date, "<date>"), hms, "hh:mm:ss");
}

}  // namespace korvan_test
