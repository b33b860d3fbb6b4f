// Lock test before a local open or delete: is the first byte of the file
// locked by another process? The test asks the kernel whether a write lock
// could be placed (F_GETLK), which sees read and write locks of other
// processes alike and never leaves a lock behind.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/bf.h"
#include "base/bf_internal.h"

namespace {

int bfLckErr(int err) {
  switch (err) {
    case ENOENT:
      return -2;
    case EACCES:
    case EPERM:
      return -3;
    case ENOTDIR:
    case EISDIR:
    case EMFILE:
    case ENFILE:
    case EROFS:
    case ENAMETOOLONG:
    case ELOOP:
      return -4;
    case EAGAIN:
      return -1;
    default:
      return -999;
  }
}

// A write lock on the first byte: what a lock test asks for and a holder takes.
struct flock firstByte() {
  struct flock fl = {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  return fl;
}

// Tests an open descriptor and closes it.
int bfLckFd(int fd) {
  int rc = 0;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    rc = bfLckErr(errno);
  } else if (S_ISDIR(st.st_mode)) {
    rc = -4;  // a directory is no file to open
  } else {
    struct flock fl = firstByte();
    if (fcntl(fd, F_GETLK, &fl) != 0) {
      rc = bfLckErr(errno);
    } else if (fl.l_type != F_UNLCK) {
      rc = -1;
    }
  }
  close(fd);
  return rc;
}

}  // namespace

int BfLckTst(const char* path, char access) {
  int flags = O_RDONLY;
  switch (access) {
    case 'W':
      flags = O_WRONLY;
      break;
    case 'A':
      flags = O_WRONLY | O_APPEND;
      break;
    case '+':
      flags = O_RDWR;
      break;
    default:
      break;
  }
  int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return bfLckErr(errno);
  return bfLckFd(fd);
}

int BfLckAt(int dirfd, const char* name) {
  int fd = openat(dirfd, name, O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return bfLckErr(errno);
  return bfLckFd(fd);
}

int BfLckHold(const char* path) {
  int fd = open(path, O_RDWR | O_CLOEXEC);
  if (fd < 0) return -1;
  // A lock of the open file description, not of the process: closing another
  // descriptor of the same file (a lock test does) does not let go of it.
  struct flock fl = firstByte();
  if (fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    int err = errno;
    close(fd);
    return (err == EAGAIN || err == EACCES) ? -2 : -1;
  }
  return fd;
}

void BfLckFree(int fd) {
  if (fd >= 0) close(fd);
}
