// The path output file of a run is written under a temporary name beside
// its own name (the same folder, so that the final rename cannot cross file
// systems): the output name with kTmpTail appended, created exclusively and
// held under an advisory lock for the whole run. It takes its own name only
// when the run ends with its paths complete. A run that fails, is stopped or
// crashes removes the temporary file; one killed outright leaves at most the
// temporary file, never a file under the output name, and the next run of
// the same output removes it when no live run holds its lock.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/nskvn.h"

namespace {

// The same tail for every run, so that a later run knows the name a killed
// one left behind.
constexpr char kTmpTail[] = ".kvntmp";

// Plain arrays: the signal handler reads them while the run may be
// anywhere, so they are written only before g_held is set.
char g_fin[NSKVN_NAMLEN];
char g_tmp[NSKVN_NAMLEN];
volatile sig_atomic_t g_held = 0;
volatile sig_atomic_t g_lockFd = -1;

enum class Stale { kNone, kRemoved, kBusy, kForeign };

// What stands under the temporary name: nothing; a regular file that no
// live run holds, which is removed; a file a live run holds; or anything
// else (a link, a folder, a file that cannot be opened), which is left.
Stale tmpClearStale(const char* tmp) {
  const int fd = open(tmp, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Stale::kNone : Stale::kForeign;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return Stale::kForeign;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return errno == EWOULDBLOCK ? Stale::kBusy : Stale::kForeign;
  }
  // Removed only while the name still stands for the file locked here.
  struct stat now;
  Stale res = Stale::kNone;
  if (lstat(tmp, &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
    res = unlink(tmp) == 0 ? Stale::kRemoved : Stale::kForeign;
  }
  close(fd);
  return res;
}

// Creates the temporary file and takes its lock: the descriptor, or -1
// with errno set (EEXIST when something stands under the name).
int tmpCreateLocked(const char* tmp) {
  const int fd = open(tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat st;
  struct stat now;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &st) == 0 && lstat(tmp, &now) == 0 &&
      now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
    return fd;
  }
  // Another run starting on the same output took the new file for a
  // stale one between its creation and its lock: try again.
  close(fd);
  errno = EAGAIN;
  return -1;
}

// Gives up the lock once the file has taken its name or is gone; safe in
// a signal handler.
void tmpUnlock() {
  const int fd = g_lockFd;
  g_lockFd = -1;
  if (fd >= 0) close(fd);
}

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
  int fd = -1;
  for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
    const Stale stale = tmpClearStale(tmp);
    if (stale == Stale::kBusy) {
      std::printf("\n### NSkvnOutTmpOpn ERROR : the path output file \"%s\" is being written by "
                  "another run (its temporary file \"%s\" is in use)\n",
                  slv->pthDir, tmp);
      return -1;
    }
    if (stale == Stale::kForeign) {
      std::printf("\n### NSkvnOutTmpOpn ERROR : \"%s\", where the temporary path output file "
                  "goes, is not a file a run left behind; it is left as it is: move it away\n",
                  tmp);
      return -1;
    }
    if (stale == Stale::kRemoved) {
      std::printf("\n### NSkvnOutTmpOpn : removed \"%s\", the temporary path output file of a "
                  "run that did not end\n",
                  tmp);
    }
    fd = tmpCreateLocked(tmp);
    if (fd < 0 && errno != EEXIST && errno != EAGAIN) break;
    if (fd < 0) {
      const struct timespec pause = {0, 10000000};
      nanosleep(&pause, nullptr);
    }
  }
  if (fd < 0) {
    std::printf("\n### NSkvnOutTmpOpn ERROR : the temporary path output file \"%s\" cannot be "
                "created (%s)\n",
                tmp, std::strerror(errno));
    return -1;
  }
  std::memcpy(g_fin, slv->pthDir, len + 1);
  std::memcpy(g_tmp, tmp, sizeof tmp);
  g_lockFd = fd;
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
  tmpUnlock();
  return rc;
}

void NSkvnOutTmpDrop() {
  if (g_held == 0) return;
  g_held = 0;
  (void)unlink(g_tmp);
  tmpUnlock();
}
