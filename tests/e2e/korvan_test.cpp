// The program korvan as the CAM system runs it: command line, exit status,
// standard output, the BATCHF progress log and the files a run leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/korvan_run.h"
#include "tests/support/child_output.h"
#include "tests/support/dbg_path_reader.h"
#include "tests/support/test_dirs.h"
#include "korvan_test_paths.h"

extern char** environ;

namespace {

using korvan_test::ReadFile;
using korvan_test::WriteFile;

struct RunResult {
  int exitCode;
  std::string out;
};

// Runs korvan with the arguments and extra environment variables in the
// test's directory; standard output comes back through a pipe.
RunResult Korvan(const std::vector<std::string>& args,
           const std::vector<std::pair<std::string, std::string>>& env = {}) {
  std::vector<std::string> envs;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string kv = *e;
    bool replaced = false;
    for (const auto& [k, v] : env) replaced = replaced || kv.rfind(k + "=", 0) == 0;
    if (!replaced && kv.rfind("BATCHF=", 0) != 0 && kv.rfind("SNAP", 0) != 0 &&
        kv.rfind("MAXMDLSIZ=", 0) != 0)
      envs.push_back(kv);
  }
  for (const auto& [k, v] : env) envs.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& s : envs) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore{KORVAN_EXE};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argStore) argv.push_back(s.data());
  argv.push_back(nullptr);

  const korvan_test::ChildOutput r = korvan_test::RunWithOutput([&] {
    execve(KORVAN_EXE, argv.data(), envp.data());
    _exit(127);
  });
  return RunResult{r.exitCode, r.out};
}

std::vector<std::string> DirEntries() {
  std::vector<std::string> v;
  for (const auto& e : std::filesystem::directory_iterator("."))
    v.push_back(e.path().filename().string());
  return v;
}

// Times, dates and the figures of the timing block masked.
std::string Mask(const std::string& s) {
  static const std::regex date("[A-Z][a-z]{2} [A-Z][a-z]{2} \\d{2} \\d{2}:\\d{2}:\\d{2} \\d{4}");
  static const std::regex hms("\\d{2}:\\d{2}:\\d{2}");
  static const std::regex tot("= +-?[0-9.]+ :");
  static const std::regex per("point = +[-a-z0-9.]+");
  std::string r = std::regex_replace(s, date, "<date>");
  r = std::regex_replace(r, hms, "hh:mm:ss");
  r = std::regex_replace(r, tot, "= <t> :");
  return std::regex_replace(r, per, "point = <p>");
}

const std::string kBanner = "<< KORVAN Version 5.18aN for Windows >>";

// What every run prints before INIT: the polyline store starts silently.
const std::string kStart = kBanner +
                           " START AT <date>\n"
                           "\n";

// The error end and the tail of a run that ended with status -2.
const std::string kErrorEnd = std::string("\n### ") + KORVAN_EXE +
                              " ERROR : status = -2\n"
                              "\n\n"
                              "Remark) If you retry after doing the following, korvan-LDM may end "
                              "normally.\n"
                              "          ・Change KAKO-AREA a little.\n"
                              "          ・Change KAKO-Condition. For example, change Path-Picth a "
                              "little.\n"
                              "\n"
                              "=====================================================\n"
                              " total sup = <t> : sup/point = <p>\n"
                              " total cpu = <t> : cpu/point = <p>\n"
                              "=====================================================\n" +
                              kBanner +
                              " ERROR END AT <date>\n";

TEST(Korvan, WithoutTheParameterFileItShowsTheUsage) {
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"a.txt", "b.txt"}}) {
    RunResult r = Korvan(args, {{"SNAPOUT", "snap.out"}, {"BATCHF", "batch.log"}, {"BMLOG", "bm.log"}});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.out, std::string("Usage: ") + KORVAN_EXE + " parameter-file-name\n");
    EXPECT_TRUE(DirEntries().empty()) << DirEntries().front();
  }
}

// Pools that cannot start (here a largest block beyond what the sizes hold;
// an address-space limit too small for any region does the same): the run
// stops at once with one line and its own status, touching nothing.
TEST(Korvan, WithoutTheMemoryManagerTheRunStopsAtOnce) {
  WriteFile("case.txt", "BEGIN_PARAMETER\n");
  RunResult r = Korvan({"case.txt"}, {{"BMMAXBIT", "31"}, {"SNAPOUT", "snap.out"},
                                      {"BATCHF", "batch.log"}});
  EXPECT_EQ(r.exitCode, 256 - 7);
  EXPECT_EQ(r.out, std::string("### ") + KORVAN_EXE +
                       " ERROR : the memory manager cannot start (BmStatus = -3): not enough "
                       "virtual memory for its region, or pool settings (BM...BIT) it cannot "
                       "use\n");
  EXPECT_EQ(DirEntries(), std::vector<std::string>{"case.txt"});
}

TEST(Korvan, ParameterFileWithErrorsEndsInInit) {
  WriteFile("case.txt",
            "BEGIN_PARAMETER\r\n"
            "TOOL_START\r\n"
            "TOOLTYPE BALL\r\n"
            "DIAMETER -6\r\n"
            "TOOL_END\r\n"
            "END_PARAMETER\r\n");
  RunResult r = Korvan({"case.txt"});
  EXPECT_EQ(r.exitCode, 254);
  EXPECT_EQ(Mask(r.out), kStart +
                             "   1           BEGIN_PARAMETER\n"
                             "   2           TOOL_START\n"
                             "   3           TOOLTYPE BALL\n"
                             "   4 <*Error*> DIAMETER -6\n"
                             "   5 <*Error*> TOOL_END\n"
                             "   6 <*Error*> END_PARAMETER\n"
                             "### NSkvnSetPrm ERROR(-3): Parameter Set\n" +
                             kErrorEnd);
}

TEST(Korvan, MissingParameterFile) {
  RunResult r = Korvan({"none.txt"});
  EXPECT_EQ(r.exitCode, 254);
  EXPECT_EQ(Mask(r.out), kStart + "### NSkvnSetPrm ERROR(-1): File Open, fd = -3\n" + kErrorEnd);
}

// A parameter file and a snap control file that are FIFOs without a writer
// are refused at once (a read would wait for a writer forever): the run
// ends with its file-open error line.
TEST(Korvan, FifoInputsEndTheRunWithTheOpenError) {
  ASSERT_EQ(mkfifo("case.fifo", 0600), 0);
  ASSERT_EQ(mkfifo("ctl.fifo", 0600), 0);
  // Should the run block all the same, a writer that comes and goes after a
  // few seconds lets it end, and the test fails instead of hanging.
  std::atomic<bool> done{false};
  std::atomic<bool> unblocked{false};
  std::thread guard([&] {
    for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (const char* f : {"case.fifo", "ctl.fifo"}) {
      int fd = open(f, O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        unblocked = true;
        close(fd);
      }
    }
  });
  RunResult r = Korvan({"case.fifo"}, {{"SNAPCTRL", "ctl.fifo"}, {"SNAPOUT", "snap.out"}});
  done = true;
  guard.join();
  EXPECT_FALSE(unblocked) << "the run waited for a writer";
  EXPECT_EQ(r.exitCode, 254);
  EXPECT_EQ(Mask(r.out), kStart + "### NSkvnSetPrm ERROR(-1): File Open, fd = -4\n" + kErrorEnd);
}

// A parameter file or snap control file that never ends (/dev/zero,
// /dev/urandom) is refused at once with a line that says so and a failure
// status; the null device as either is an empty file.
TEST(Korvan, EndlessDevicesEndTheRunAtOnce) {
  for (std::string dev : {"/dev/zero", "/dev/urandom"}) {
    SCOPED_TRACE(dev);
    RunResult r = Korvan({dev});
    EXPECT_EQ(r.exitCode, 254);
    EXPECT_EQ(Mask(r.out), kStart + "### NSkvnSetPrm ERROR(-1): File Open, fd = -4\n" +
                               "### NSkvnSetPrm ERROR(-1): " + dev + " is a device, not a file\n" +
                               kErrorEnd);
    WriteFile("case.txt", "BEGIN_PARAMETER\nEND_PARAMETER\n");
    r = Korvan({"case.txt"}, {{"SNAPCTRL", dev}, {"SNAPOUT", "snap.out"}});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.out, "\n### Bdgctl ERROR(-2): snap control file " + dev + " is a device, not a file\n");
  }
  RunResult r = Korvan({"/dev/null"}, {{"SNAPCTRL", "/dev/null"}, {"SNAPOUT", "snap.out"}});
  EXPECT_EQ(r.exitCode, 254);
  EXPECT_EQ(Mask(r.out), kStart + "### NSkvnSetPrm ERROR(-3): No TOOL Section\n" + kErrorEnd);
}

// A line that begins with a NUL byte is a bad line, not the end of the
// file: the sections after it are read and the run fails on the bad line.
TEST(Korvan, NulLedLineIsAnErrorNotTheEnd) {
  WriteFile("case.txt", std::string("BEGIN_PARAMETER\n\0\0junk\nTOOL_START\nTOOLTYPE X\n", 45) +
                            "TOOL_END\nEND_PARAMETER\n");
  RunResult r = Korvan({"case.txt"});
  EXPECT_EQ(r.exitCode, 254);
  EXPECT_EQ(Mask(r.out), kStart +
                             "   1           BEGIN_PARAMETER\n"
                             "   2 <*Error*>   junk\n"
                             "   3           TOOL_START\n"
                             "   4 <*Error*> TOOLTYPE X\n"
                             "   5 <*Error*> TOOL_END\n"
                             "   6 <*Error*> END_PARAMETER\n"
                             "### NSkvnSetPrm ERROR(-3): Parameter Set\n" +
                             kErrorEnd);
}

TEST(Korvan, ProgressLogRows) {
  WriteFile("batch.log", "");
  WriteFile("case.txt", "BEGIN_PARAMETER\n");
  RunResult r = Korvan({"case.txt"}, {{"BATCHF", "batch.log"}});
  EXPECT_EQ(r.exitCode, 254);
  EXPECT_EQ(Mask(ReadFile("batch.log")),
            "  NO COMMAND      COMMENT                   END / ALL   TOTAL-TIME CMD-TIME\n"
            "   0 MAIN         START                                   hh:mm:ss\n"
            "   1 INIT         START                                   hh:mm:ss   hh:mm:ss\n"
            "   0 MAIN         END                                     hh:mm:ss\n");
}

TEST(Korvan, FailuresAreReportedIntoTheSnapOutput) {
  WriteFile("case.txt", "BEGIN_PARAMETER\n");
  RunResult r = Korvan({"case.txt"}, {{"SNAPOUT", "snap.out"}});
  EXPECT_EQ(r.exitCode, 254);
  std::string snap = ReadFile("snap.out");
  EXPECT_NE(snap.find("STATUS = -3 \nNSkvnSetPrm(80004)<-NSkvnSlvIni(78001)"), std::string::npos)
      << snap;
  EXPECT_NE(snap.find("STATUS = -2 \nNSkvnSlvEnd(80026)"), std::string::npos) << snap;
}

TEST(Korvan, ExampleCaseRunsToThePathOutputFile) {
  korvan_test::CopyExample("basic");
  std::filesystem::remove("examples/basic/BASIC01");
  RunResult r = Korvan({"examples/basic/param.txt"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  std::string out = Mask(r.out);
  EXPECT_EQ(out.find("<*Error*>"), std::string::npos) << out;
  EXPECT_EQ(out.find("[Remark]"), std::string::npos) << out;
  EXPECT_EQ(out.find("[Warning]"), std::string::npos) << out;
  // INIT completes: both model files open in the entity store, the region
  // information is read (the case names no information file), the
  // calculation tool is set up and the area is read and checked. SET
  // S_MODEL models the surfaces, cuts the scan model and marks its concave
  // points and makes the boundary lines without a warning; 3D-OFFSET, MAKE
  // KVN-CL and CRE PATH pass and the run ends normally, leaving the path
  // output file the case names.
  EXPECT_EQ(out.find("Bnd Ply"), std::string::npos) << out;
  EXPECT_NE(out.find("---> Scan Pitch : "), std::string::npos) << out;
  EXPECT_EQ(out.find("not available in this build"), std::string::npos) << out;
  EXPECT_NE(out.find(kBanner + " NORMAL END AT <date>\n"), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::exists("examples/basic/BASIC01"));
}

TEST(Korvan, CreMeshEndsAfterThePolyhedra) {
  // The example case with CREMESH ON: the run ends after the polyhedra of
  // SET S_MODEL with the normal end.
  korvan_test::CopyExample("basic");
  std::string prm = ReadFile("examples/basic/param.txt");
  const std::string off = "CREMESH OFF\n";
  ASSERT_NE(prm.find(off), std::string::npos);
  prm.replace(prm.find(off), off.size(), "CREMESH ON\n");
  WriteFile("examples/basic/cremesh.txt", prm);
  RunResult r = Korvan({"examples/basic/cremesh.txt"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("\n### 多面体近似 終了\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("not available in this build"), std::string::npos) << r.out;
}

// A run with every debug switch on: the debug keywords of the parameter
// file, the trace of the functions that write debug files and the
// environment switches of the trace CL. It ends normally, writes its debug
// path files into ./path/ when that directory exists (read back by the
// independent reader) and nothing outside its working directory; without
// ./path/ it still ends normally.
TEST(Korvan, EveryDebugSwitchOnStaysInItsDirectory) {
  struct Case {
    const char* name;
    const char* example;
    bool pathDir;
    std::vector<std::string> files;  // debug path files it writes
  };
  const Case cases[] = {
      {"close area", "basic", true,
       {"area0R0L0", "tptrc0R0L0", "trace0R0L0", "offsetR0L0", "scninpR0L0", "scnfkakR0L0"}},
      {"rect area", "pitch_num", true, {"CLMKLin0", "CLMKLin1", "CLMKLin2", "CLMKLin3"}},
      {"close area without ./path", "basic", false, {}},
  };
  const std::string keys =
      "DBGMODE ON\nDBGCL 0 0\nDBGOFSLVL ALL 0 0\nDBGPRJARE 7 0 2\nDBGINFOPRT 0 0 0 0.5\n"
      "DBGCLMK ALL\nDBGTRS ALL\nDBGCHKUCR X -1000000000 1000000000\nDBGFLNUM W\n"
      "BNDHLDDMP ON\nCLOUTPUT\n";
  std::vector<std::pair<std::string, std::string>> env = {{"SNAPCTRL", "snapctrl"},
                                                          {"SNAPOUT", "snapout"},
                                                          {"NSkvnRepTrsLN_DBGNO", "1"}};
  for (const char* pre : {"NSkvnChkCrsCL_SNAP0", "NSkvnCntTrsLn_SNAP0"})
    for (int k = 0; k <= 4; ++k) env.emplace_back(pre + std::to_string(k), "1");
  for (int k = 1; k <= 11; ++k)
    env.emplace_back("NSkvnRepTrsLN_SNAP" + std::string(k < 10 ? "0" : "") + std::to_string(k), "1");
  const std::filesystem::path top = std::filesystem::current_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path dir = top / (std::string("run_") + c.example + (c.pathDir ? "_p" : ""));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    korvan_test::CopyExample(c.example);
    if (c.pathDir) std::filesystem::create_directory("path");
    const std::string prmName = std::string("examples/") + c.example + "/param.txt";
    std::string prm = ReadFile(prmName);
    const std::string off = "DBGPRT OFF\n";
    ASSERT_NE(prm.find(off), std::string::npos);
    prm.replace(prm.find(off), off.size(), "DBGPRT ON\n" + keys);
    WriteFile(prmName, prm);
    WriteFile("snapctrl",
              "SNAP ON\nMODE TRACE\nENTRY NSkvnPrjAre00\nENTRY NSkvnPrjShp00\nENTRY NSkvnMakCutLN\n"
              "ENTRY NSkvnArgDivPT\nENTRY NSkvnChkCrsCL\nENTRY NSkvnRepTrsLN\nENTRY NSkvnCntTrsLn\n"
              "ENTRY NSkvnMakUcrMD\nENTRY kvnMUMSub02\nENTRY NSscnCutVtx2\nENTRY NSscnMrgPlyIt\n"
              "ENTRY NSkvnEdtSeq\nENTRY NSkvnOffAre\n");
    const RunResult r = Korvan({prmName}, env);
    std::filesystem::current_path(top);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("NORMAL END AT"), std::string::npos) << r.out;
    for (const std::string& f : c.files) {
      const korvan_test::DbgPathFile d = korvan_test::ReadDbgPathFile((dir / "path" / f).string());
      EXPECT_EQ(d.error, "") << f;
      EXPECT_FALSE(d.paths.empty()) << f;
    }
  }
  // Nothing beside the run directories.
  std::vector<std::string> got = DirEntries();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"run_basic", "run_basic_p", "run_pitch_num_p"}));
}

}  // namespace
