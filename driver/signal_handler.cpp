// The signal handler of the run: SIGINT, SIGILL, SIGABRT, SIGFPE and SIGSEGV
// end the run with an error line, the ERROR END AT line and exit code 1.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "driver/nskvn.h"

namespace {

const char* g_banner = "";

}  // namespace

int NScmnSetSig(const char* banner) {
  BDG_TRACE(75800, "NScmnSetSig");
  std::int32_t len = static_cast<std::int32_t>(std::strlen(banner)) + 1;
  char* copy = static_cast<char*>(BmAllocArea(bdg_trc.id(), len));
  if (copy != nullptr) {
    std::memcpy(copy, banner, static_cast<std::size_t>(len));
    g_banner = copy;
  }
  const int sigs[] = {SIGINT, SIGILL, SIGABRT, SIGFPE, SIGSEGV};
  for (int s : sigs) std::signal(s, NScmnOnSig);
  return 0;
}

void NScmnOnSig(int sig) {
  BDG_TRACE(BDG_ID_NScmnOnSig, "NScmnOnSig");
  BdgErrSts(sig);
  std::printf(" Error Signal (%d) !!!\n", sig);
  char tim[41];
  std::time_t now = std::time(nullptr);
  std::tm tmv;
  tim[0] = '\0';
  if (localtime_r(&now, &tmv) != nullptr) std::strftime(tim, sizeof(tim), "%a %b %d %H:%M:%S %Y", &tmv);
  std::printf("%s %s %s\n", g_banner, "ERROR END AT", tim);
  BdgFlshBuf();
  BdgFrmTrm();
  std::exit(1);
}
