#include "tests/kernel/base/wm_test_support.h"

#include <stdlib.h>

#include <regex>
#include <sstream>

#include "base/bf.h"
#include "base/bm.h"
#include "kernel/base/wm_internal.h"
#include "tests/support/test_dirs.h"

namespace wmtest {

Usage ReportOf(int uid) {
  std::remove("memorylog");
  BmWrtLog();
  const std::string log = korvan_test::ReadFile("memorylog");
  Usage u;
  const std::size_t at = log.find("   user-id");
  if (at == std::string::npos) return u;
  std::istringstream in(log.substr(at));
  std::string line;
  std::getline(in, line);  // heading
  while (std::getline(in, line) && line != "BmMain") {
    int id = 0, areas = 0, asize = 0, fixs = 0, fsize = 0, vars = 0, vsize = 0;
    std::istringstream ls(line);
    ls >> id >> areas >> asize >> fixs >> fsize >> vars >> vsize;
    if (id == uid) {
      u.areas = areas;
      u.pages = vars;
    }
  }
  return u;
}

void WmTest::SetUp() {
  for (const char* v : {"BMLOG", "BMBIGBIT", "BMSMLBIT", "BMALCCNT", "BMMAXBIT"}) unsetenv(v);
  ASSERT_EQ(BmInit(4096), 0);
  held_.Note();
  Bfini();
  wmcomn_.errno_ = 0;
  WmMemTrcSw = 0;
  WmMemTrc.count = 0;
}

void WmTest::TearDown() {
  WmMemTrcSw = 0;
  WmMemTrc.count = 0;
  Bftrm();
  held_.Check();
  BmTerm();
}

void WmTest::ExpectNothingLeft() {
  const Usage u = ReportOf(wmcomn_.uid);
  EXPECT_EQ(u.pages, 0);
  EXPECT_EQ(u.areas, 0);
}

void SnapCapture::Start(const char* ctl) {
  korvan_test::WriteFile("snapctrl", ctl);
  ASSERT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 6), 0);
}

std::vector<std::string> SnapCapture::Stop() {
  BdgFrmTrm();
  std::istringstream in(korvan_test::ReadFile("snapout"));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("ENTER ", 0) == 0 || line.rfind("EXIT ", 0) == 0) continue;
    lines.push_back(line);
  }
  return lines;
}

std::string Mask(const std::string& line) {
  static const std::regex words("^[0-9a-f]{8,}:([0-9a-f]{8} )+$");
  if (std::regex_match(line, words)) return "W";
  static const std::regex ptr("(_p|_u|_p1|_p2|_b|addr)=([0-9a-f]{8,})");
  std::string out;
  std::size_t last = 0;
  for (std::sregex_iterator it(line.begin(), line.end(), ptr), end; it != end; ++it) {
    const std::smatch& m = *it;
    out += line.substr(last, static_cast<std::size_t>(m.position(0)) - last);
    const std::string value = m[2].str();
    out += m[1].str() + "=" +
           (value.find_first_not_of('0') == std::string::npos ? value : "PTR");
    last = static_cast<std::size_t>(m.position(0) + m.length(0));
  }
  return out + line.substr(last);
}

std::vector<std::string> MaskAll(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) out.push_back(Mask(l));
  return out;
}

void Fill(double* p, long n, double first) {
  for (long i = 0; i < n; ++i) p[i] = first + static_cast<double>(i);
}

}  // namespace wmtest
