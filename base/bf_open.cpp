// Opening and closing files of the file layer.
//
// Modes: "D" data or "T" text, then "R" read, "W" write (created or
// truncated) or "A" append, then "+" for update (data files only); the
// buffering letter is "B" (a buffered stream) or "N" (unbuffered: every
// read and write goes straight to the file). Text files are read with
// "\r\n" taken as "\n" and written with "\n".
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/bf.h"
#include "base/bf_internal.h"

namespace {

// Mode word of the letters; fields stay 0 for letters that are not known.
BfMode bfModeOf(const char* mode) {
  BfMode m = {0, 0, 0, 0};
  if (mode[0] == 'D') m.dt = BF_DATA;
  if (mode[0] == 'T') m.dt = BF_TEXT;
  if (mode[0] != '\0') {
    if (mode[1] == 'R') m.acc = BF_READ;
    if (mode[1] == 'W') m.acc = BF_WRITE;
    if (mode[1] == 'A') m.acc = BF_APPEND;
    if (mode[1] != '\0' && mode[2] == '+') m.upd = 1;
  }
  return m;
}

// The "+" rules, checked before anything else: at most three letters, a
// third letter must be "+", and "+" is for data files only.
bool bfPlusOk(const char* mode) {
  std::size_t n = std::strlen(mode);
  if (n > 3) return false;
  if (n == 3 && (mode[2] != '+' || mode[0] == 'T')) return false;
  return true;
}

bool bfBufOk(const char* buffering) {
  return (buffering[0] == 'B' || buffering[0] == 'N') && buffering[1] == '\0';
}

// A device that is read as a file: only the null device (it ends at
// once). Any other device (/dev/zero, /dev/urandom, a terminal) may never
// end, so a reader of it would never finish.
bool bfDevOk(const struct stat& st) {
  if (!S_ISCHR(st.st_mode)) return false;
  struct stat nul;
  return stat("/dev/null", &nul) == 0 && S_ISCHR(nul.st_mode) && nul.st_rdev == st.st_rdev;
}

// A stream of the buffering letter "N" reads and writes straight through to
// the file: what is written is in the file at once, and what is read is what
// the file holds at the time. Set before any other operation on the stream.
// 0, or -999 when the stream refuses.
int bfSetBuf(FILE* fp, const char* buffering) {
  if (buffering[0] != 'N') return 0;
  return std::setvbuf(fp, nullptr, _IONBF, 0) == 0 ? 0 : -999;
}

// Opens an existing file for reading only. The descriptor is opened
// without waiting, so a FIFO without a writer cannot block the run; only a
// regular file or the null device is read. 0, or -4 for any other kind of
// file or a failed open, -999 when the buffering cannot be set.
int bfOpnRed(const char* path, const char* buffering, FILE** fp) {
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -4;
  struct stat st;
  int flags = fcntl(fd, F_GETFL, 0);
  if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || bfDevOk(st)) || flags < 0 ||
      fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return -4;
  }
  *fp = fdopen(fd, "r");
  if (*fp == nullptr) {
    close(fd);
    return -4;
  }
  if (bfSetBuf(*fp, buffering) != 0) {
    std::fclose(*fp);
    *fp = nullptr;
    return -999;
  }
  return 0;
}

// Opens the local stream; returns the handle's status (0 or a failure).
int bfOpnLoc(const char* path, const char* mode, const char* buffering, FILE** fp) {
  BfMode m = bfModeOf(mode);
  if (m.dt == 0 || m.acc == 0 || std::strlen(mode) != (m.upd ? 3u : 2u) || !bfBufOk(buffering)) {
    return -6;
  }
  char access = m.upd ? '+' : mode[1];
  // "A+" reads and writes an existing file and starts at its end.
  const char* cmode = "r";
  bool reads_existing = true;
  if (m.acc == BF_READ) {
    cmode = m.upd ? "r+" : "r";
  } else if (m.acc == BF_WRITE) {
    cmode = m.upd ? "w+" : "w";
    reads_existing = false;
  } else {
    cmode = m.upd ? "r+" : "a";
    reads_existing = m.upd == 1;
  }

  switch (BfLckTst(path, access)) {
    case 0:
      break;
    case -1:
      return -2;
    case -2:
      if (reads_existing) return -3;
      break;  // created below
    case -3:
      return -5;
    case -4:
      return -4;
    default:
      return -999;
  }

  if (m.acc == BF_READ && m.upd == 0) return bfOpnRed(path, buffering, fp);
  mode_t old = umask(0133);
  *fp = std::fopen(path, cmode);
  umask(old);
  if (*fp == nullptr) return -4;
  if (bfSetBuf(*fp, buffering) != 0 ||
      (m.acc == BF_APPEND && std::fseek(*fp, 0, SEEK_END) != 0)) {
    std::fclose(*fp);
    *fp = nullptr;
    return -999;
  }
  return 0;
}

}  // namespace

int Bfopn(const char* host, const char* path, const char* mode, const char* buffering) {
  char npath[BF_PATHSZ];
  if (BfNrmPath(path, npath) != 0) return -4;  // null or longer than 255
  if (mode == nullptr || buffering == nullptr || !bfPlusOk(mode)) return -6;

  int handle = BfNewHdl();
  if (handle < 0) return handle;
  BfHandle* h = BfGetHdl(handle);

  if (BfIsRemote(host)) {
    int conn = -1;
    int rc = BfRemOpn(host, npath, mode, buffering, &conn);
    if (rc != 0) {
      BfRelHdl(handle);
      // Only 0 opens; a positive answer is no handle and must not look like one.
      return rc < 0 ? rc : -1;
    }
    h->remote = 1;
    h->conn = conn;
  } else {
    FILE* fp = nullptr;
    int rc = bfOpnLoc(npath, mode, buffering, &fp);
    if (rc != 0) {
      BfRelHdl(handle);
      return rc;
    }
    h->fp = fp;
  }
  h->mode = bfModeOf(mode);
  h->buffered = buffering[0] == 'B' ? 1 : 0;
  return handle;
}

int Bfcls(int handle) {
  BfHandle* h = BfGetHdl(handle);
  if (h == nullptr) return -2;
  if (h->remote == 1) {
    int rc = BfRemCls(h);
    if (rc == 0) BfRelHdl(handle);
    return rc;
  }
  // A stream that cannot write out its last buffer has lost data: say so.
  int rc = std::fclose(h->fp) == 0 ? 0 : -999;
  BfRelHdl(handle);
  return rc;
}

int BfDevChk(const char* path) {
  struct stat st;
  if (path == nullptr || stat(path, &st) != 0) return 0;
  return (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) && !bfDevOk(st) ? 1 : 0;
}
