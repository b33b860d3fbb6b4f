// The lines a run prints pass through a stream of the driver's own on their
// way to standard output, which counts the lines that report an ERROR: a
// stage that printed one and went on has not made paths that can be taken
// as they are, and the run's status says so.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driver/nskvn.h"
#include "driver/out_write.h"

namespace {

constexpr std::size_t kLineKeep = 160;

FILE* g_plain = nullptr;  // the stream replaced, put back at the end
FILE* g_tap = nullptr;
std::int32_t g_errLines = 0;
char g_line[kLineKeep];  // the start of the line being written
std::size_t g_lineLen = 0;
bool g_lineErr = false;
std::size_t g_errMatch = 0;  // letters of "ERROR" matched at the end of the line so far
char g_first[kLineKeep];  // the first line that reported an error

// ERROR lines of steps that go on soundly: the paths do not depend on
// what they report. A line is recovered when it starts with one of these.
constexpr const char* kRecovered[] = {
    // DBGMODE only: a point beyond the scan lines of an uncut region is
    // taken as outside it, which it is.
    "[NSkvnChkOnUcr ERROR] chkPos is out of range",
    // Debug files that cannot be written (no ./path/ beside the run): the
    // computation goes on without them.
    "[NSkvnWrAreDat ERROR] in open()",
    "[NSkvnWrDbgDat ERROR] in open()",
    "[NSkvnMakTrsCL ERROR] on NSkvnWrDbgDat()",
    "kvnCCCSub07 ERROR(",
};

bool tapRecovered(const char* line) {
  for (const char* r : kRecovered) {
    if (std::strncmp(line, r, std::strlen(r)) == 0) return true;
  }
  return false;
}

// The end of a line: one that says "ERROR" counts, unless it is a line of
// a step that recovers. A surface left out of the model counts whatever
// the reason (also one too small to model): the paths do not see it.
void tapEndLine() {
  g_line[g_lineLen < kLineKeep ? g_lineLen : kLineKeep - 1] = '\0';
  if (g_lineErr && tapRecovered(g_line)) g_lineErr = false;
  if (g_lineErr && g_errLines++ == 0) std::memcpy(g_first, g_line, sizeof g_first);
  g_lineLen = 0;
  g_lineErr = false;
}

ssize_t tapWrite(void*, const char* buf, std::size_t n) {
  static constexpr char kErr[] = "ERROR";
  for (std::size_t i = 0; i < n; ++i) {
    const char c = buf[i];
    if (c == '\n') {
      tapEndLine();
      g_errMatch = 0;
      continue;
    }
    if (g_lineLen + 1 < kLineKeep) g_line[g_lineLen++] = c;
    // "ERROR" anywhere in the line, also beyond the part that is kept.
    g_errMatch = c == kErr[g_errMatch] ? g_errMatch + 1 : (c == 'E' ? 1 : 0);
    if (g_errMatch == sizeof kErr - 1) {
      g_lineErr = true;
      g_errMatch = 0;
    }
  }
  const std::size_t done = NSkvnWriteOut(buf, n);
  if (done < n) return done > 0 ? static_cast<ssize_t>(done) : -1;
  return static_cast<ssize_t>(n);
}

}  // namespace

std::size_t NSkvnWriteOut(const char* buf, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = write(STDOUT_FILENO, buf + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<std::size_t>(w);
  }
  return done;
}

void NSkvnTapOn() {
  if (g_tap != nullptr) return;
  std::fflush(stdout);
  cookie_io_functions_t io{};
  io.write = tapWrite;
  FILE* f = fopencookie(nullptr, "w", io);
  if (f == nullptr) return;
  // Line by line, so that every whole line is out when a signal ends the
  // run where the handler's own printing may not get through (a run prints
  // about a hundred lines).
  setvbuf(f, nullptr, _IOLBF, BUFSIZ);
  g_plain = stdout;
  g_tap = f;
  stdout = f;
  g_errLines = 0;
  g_lineLen = 0;
  g_lineErr = false;
  g_errMatch = 0;
  g_first[0] = '\0';
}

std::int32_t NSkvnTapErr(const char** firstLine) {
  // What is still buffered is counted too.
  if (g_tap != nullptr) std::fflush(g_tap);
  if (firstLine != nullptr) *firstLine = g_first;
  return g_errLines;
}

void NSkvnTapOff() {
  if (g_tap == nullptr) return;
  std::fflush(g_tap);
  stdout = g_plain;
  std::fclose(g_tap);
  g_tap = nullptr;
  g_plain = nullptr;
  g_errLines = 0;
  g_first[0] = '\0';
}
