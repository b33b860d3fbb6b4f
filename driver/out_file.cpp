// The path output file of a run is written under a temporary name beside
// its own name (the same folder, so that the final rename cannot cross file
// systems), created exclusively, and takes its own name only when the run
// ends with its paths complete. A run that fails, is stopped or crashes
// removes the temporary file; one killed outright leaves at most the
// temporary file, never a file under the output name.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/nskvn.h"

namespace {

// Six letters that mkstemp replaces.
constexpr char kTmpTail[] = ".XXXXXX";

// Plain arrays: the signal handler reads them while the run may be
// anywhere, so they are written only before g_held is set.
char g_fin[NSKVN_NAMLEN];
char g_tmp[NSKVN_NAMLEN];
volatile sig_atomic_t g_held = 0;

}  // namespace

int NSkvnOutTmpOpn(NSkvnfSlvPrm* slv) {
  if (slv == nullptr) return -1;
  const std::size_t len = std::strlen(slv->pthDir);
  if (len == 0 || len + sizeof kTmpTail > sizeof g_tmp || len + sizeof kTmpTail > sizeof slv->pthDir) {
    std::printf("\n### NSkvnOutTmpOpn ERROR : the path output file name \"%s\" is too long for "
                "its temporary name (at most %zu characters)\n",
                slv->pthDir, sizeof g_tmp - sizeof kTmpTail);
    return -1;
  }
  char tmp[NSKVN_NAMLEN];
  std::memcpy(tmp, slv->pthDir, len);
  std::memcpy(tmp + len, kTmpTail, sizeof kTmpTail);
  // mkstemp creates the file exclusively (O_EXCL): nothing that already
  // stands under the name, a link included, is opened or replaced.
  const int fd = mkstemp(tmp);
  if (fd < 0) {
    std::printf("\n### NSkvnOutTmpOpn ERROR : the temporary path output file \"%s\" cannot be "
                "created (%s)\n",
                tmp, std::strerror(errno));
    return -1;
  }
  (void)fchmod(fd, 0644);
  close(fd);
  std::memcpy(g_fin, slv->pthDir, len + 1);
  std::memcpy(g_tmp, tmp, sizeof tmp);
  g_held = 1;
  std::memcpy(slv->pthDir, tmp, std::strlen(tmp) + 1);
  return 0;
}

void NSkvnOutTmpBack(NSkvnfSlvPrm* slv) {
  if (slv == nullptr || g_held == 0) return;
  std::memcpy(slv->pthDir, g_fin, std::strlen(g_fin) + 1);
}

const char* NSkvnOutTmpNam() { return g_held != 0 ? g_tmp : nullptr; }

int NSkvnOutTmpEnd(bool keep) {
  if (g_held == 0) return 0;
  int rc = 0;
  if (keep) {
    // A stop that comes now could no longer tell whether the file was
    // renamed: the interrupting signals wait until the process has ended.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    if (std::rename(g_tmp, g_fin) != 0) {
      std::printf("\n### NSkvnOutTmpEnd ERROR : the path output file \"%s\" cannot take its name "
                  "\"%s\" (%s)\n",
                  g_tmp, g_fin, std::strerror(errno));
      (void)unlink(g_tmp);
      rc = -1;
    }
  } else {
    (void)unlink(g_tmp);
  }
  g_held = 0;
  return rc;
}

void NSkvnOutTmpDrop() {
  if (g_held == 0) return;
  g_held = 0;
  (void)unlink(g_tmp);
}
