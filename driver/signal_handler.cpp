// The signal handler of the run. A run stopped from outside (SIGINT,
// SIGTERM, SIGHUP) or crashed (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT)
// removes its unfinished path output file, prints a line that says which,
// the error status line and the ERROR END AT line, and ends with a status of
// its own: NSKVN_STS_STOPPED or NSKVN_STS_CRASHED, never the warning status
// of a finished run.
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "driver/nskvn.h"
#include "driver/out_write.h"

namespace {

const char* g_banner = "";
volatile sig_atomic_t g_exitSts = 0;

bool sigStops(int sig) { return sig == SIGINT || sig == SIGTERM || sig == SIGHUP; }

// The last resort when the lines of the handler cannot be written (the
// signal came inside the C library, whose locks the handler then waits
// on): the run still ends with its status.
void sigLate(int) { _exit(g_exitSts); }

// Appends the decimal digits of v (>= 0) to out at *n; async-signal-safe.
void sigPutInt(char* out, std::size_t* n, int v) {
  char d[12];
  std::size_t k = 0;
  do {
    d[k++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0 && k < sizeof d);
  while (k > 0) out[(*n)++] = d[--k];
}

void sigPutStr(char* out, std::size_t* n, const char* s) {
  while (*s != '\0') out[(*n)++] = *s++;
}

// The lines of a stopped or crashed run, written straight to standard output
// with nothing but async-signal-safe calls.
void sigSay(int sig, int sts) {
  char line[240];
  std::size_t n = 0;
  sigPutStr(line, &n, " Error Signal (");
  sigPutInt(line, &n, sig);
  sigPutStr(line, &n, sigStops(sig) ? ") !!!\n### korvan ERROR : the run was stopped by signal "
                                    : ") !!!\n### korvan ERROR : the run crashed with signal ");
  sigPutInt(line, &n, sig);
  sigPutStr(line, &n, "; no path output file was written (status = ");
  if (sts < 0) {
    line[n++] = '-';
    sts = -sts;
  }
  sigPutInt(line, &n, sts);
  sigPutStr(line, &n, ")\n");
  (void)NSkvnWriteOut(line, n);
}

// The ERROR END line with its time, the trace written out, and the end of
// the process with the status.
[[noreturn]] void errorEndExit(int sts) {
  char tim[41];
  std::time_t now = std::time(nullptr);
  std::tm tmv;
  tim[0] = '\0';
  if (localtime_r(&now, &tmv) != nullptr) std::strftime(tim, sizeof(tim), "%a %b %d %H:%M:%S %Y", &tmv);
  std::printf("%s %s %s\n", g_banner, "ERROR END AT", tim);
  std::fflush(stdout);
  BdgFlshBuf();
  BdgFrmTrm();
  _exit(sts);
}

// Memory of the C++ library ran out.
void sigNewNoMem() { NScmnNoMem(0, -1); }

}  // namespace

int NScmnSetSig(const char* banner) {
  BDG_TRACE(75800, "NScmnSetSig");
  std::int32_t len = static_cast<std::int32_t>(std::strlen(banner)) + 1;
  char* copy = static_cast<char*>(BmAllocArea(bdg_trc.id(), len));
  if (copy != nullptr) {
    std::memcpy(copy, banner, static_cast<std::size_t>(len));
    g_banner = copy;
  }
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = NScmnOnSig;
  // Every other signal of the set waits while the handler runs.
  sigemptyset(&sa.sa_mask);
  const int sigs[] = {SIGINT, SIGILL, SIGABRT, SIGFPE, SIGSEGV, SIGBUS, SIGTERM, SIGHUP};
  for (int s : sigs) sigaddset(&sa.sa_mask, s);
  for (int s : sigs) sigaction(s, &sa, nullptr);
  // Running out of memory ends the run with its status and line too.
  BmSetNoMem([](std::int64_t asked, std::int64_t held) { NScmnNoMem(asked, held); });
  std::set_new_handler(sigNewNoMem);
  return 0;
}

// The end of a run whose memory ran out: the memory status with its line,
// never a signal. The line names what was asked and what was held.
[[noreturn]] void NScmnNoMem(std::int64_t asked, std::int64_t held) {
  NSkvnOutTmpDrop();
  BdgErrSts(NSKVN_STS_NOMEM);
  if (held >= 0) {
    std::printf("\n### korvan ERROR : out of memory: %lld more bytes asked while the memory "
                "manager holds %lld bytes; give the run more memory or a coarser case (status = "
                "%d)\n",
                static_cast<long long>(asked), static_cast<long long>(held), NSKVN_STS_NOMEM);
  } else {
    std::printf("\n### korvan ERROR : out of memory; give the run more memory or a coarser case "
                "(status = %d)\n",
                NSKVN_STS_NOMEM);
  }
  errorEndExit(NSKVN_STS_NOMEM);
}

void NScmnOnSig(int sig) {
  const int sts = sigStops(sig) ? NSKVN_STS_STOPPED : NSKVN_STS_CRASHED;
  g_exitSts = sts & 0xff;
  // First what must happen whatever follows: no file under a temporary name
  // stays behind, and the process ends within seconds with its status.
  NSkvnOutTmpDrop();
  struct sigaction late;
  std::memset(&late, 0, sizeof late);
  late.sa_handler = sigLate;
  sigemptyset(&late.sa_mask);
  sigaction(SIGALRM, &late, nullptr);
  alarm(5);

  // The lines that say why the run ends go out at once with write(): the
  // signal may have come inside the C library, and then what the handler
  // prints through it below may never come out.
  sigSay(sig, sts);

  BDG_TRACE(BDG_ID_NScmnOnSig, "NScmnOnSig");
  BdgErrSts(sig);
  errorEndExit(sts);
}
