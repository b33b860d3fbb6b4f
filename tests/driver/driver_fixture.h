// Shared set-up of the driver tests: a started memory manager and file
// layer, cleared case records and run globals, and helpers that run a
// parameter file through the reader with standard output captured.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "base/bf.h"
#include "base/bm.h"
#include "driver/nskvn.h"
#include "entity/nsatr.h"
#include "tests/support/test_dirs.h"

namespace korvan_test {

// Clears what a run leaves in the driver's globals.
inline void ResetDriverState() {
  std::memset(&NSkvnxPrmSet, 0, sizeof(NSkvnxPrmSet));
  NSprmxSnpPly = nullptr;
  NScmnxDbgPth = nullptr;
  NSkvnIniGlb();
  NSkvnxAreDim = 0;
  NSkvnxLdmTyp = 0;
  NSkvnxLdmNrmFlg = 1;
  NSkvnxGudSlvFlg = 0;
}

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BmInit(4096);
    Bfini();
    ResetDriverState();
  }
  void TearDown() override {
    Bftrm();
    BmTerm();
    ResetDriverState();
  }
};

// The result of reading a parameter file: status and standard output.
struct PrmRun {
  int status;
  std::string out;
};

inline PrmRun RunPrm(const std::string& text, const char* path = "param.txt") {
  WriteFile(path, text);
  ::testing::internal::CaptureStdout();
  int st = NSkvnSetPrm(path, &NSkvnxPrmSet);
  return PrmRun{st, ::testing::internal::GetCapturedStdout()};
}

// One echo line of standard output.
struct Echo {
  int no;
  bool ok;
  std::string text;
};

inline std::vector<Echo> Echoes(const std::string& out) {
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

// The texts of the echo lines that were marked as not accepted.
inline std::vector<std::string> Refused(const std::string& out) {
  std::vector<std::string> v;
  for (const Echo& e : Echoes(out))
    if (!e.ok) v.push_back(e.text);
  return v;
}

// Times of day and dates in standard output, masked for comparisons.
inline std::string MaskTimes(const std::string& s) {
  static const std::regex date("[A-Z][a-z]{2} [A-Z][a-z]{2} \\d{2} \\d{2}:\\d{2}:\\d{2} \\d{4}");
  static const std::regex hms("\\d{2}:\\d{2}:\\d{2}");
  return std::regex_replace(std::regex_replace(s, date, "<date>"), hms, "hh:mm:ss");
}

// A complete parameter file that reads without fault; `extra` is placed
// just before END_PARAMETER.
inline std::string GoodFile(const std::string& extra = "") {
  return "BEGIN_PARAMETER\n"
         "TOOL_START\n"
         "TOOLTYPE BALL\n"
         "DIAMETER 10.0\n"
         "TOOL_END\n"
         "KORVAN_CAL_START CASE01\n"
         "AREA area.fig\n"
         "REGION region.fig\n"
         "AREA_TYPE RING 1WAY\n"
         "PITCH_TYPE PITCH 0.5\n"
         "PICK_ORDER NRM\n"
         "CL_ARRANGE ON\n"
         "KORVAN_CAL_END\n" +
         extra + "END_PARAMETER\n";
}

// Keeps the process's handlers of the signals the driver catches and puts
// them back, so a run inside a test leaves none of its own behind.
class SignalKeeper {
 public:
  SignalKeeper() {
    for (int i = 0; i < 5; ++i) sigaction(kSigs[i], nullptr, &old_[i]);
  }
  ~SignalKeeper() {
    for (int i = 0; i < 5; ++i) sigaction(kSigs[i], &old_[i], nullptr);
  }

 private:
  static constexpr int kSigs[5] = {SIGINT, SIGILL, SIGABRT, SIGFPE, SIGSEGV};
  struct sigaction old_[5];
};

}  // namespace korvan_test
