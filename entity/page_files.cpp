// The page file's own files: created only where no entry of the name exists
// and deleted only while they are regular files, so that a name from the
// environment can neither clobber nor delete anything else (a link, a
// directory tree) on the local host.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/bf.h"
#include "entity/nspage.h"

namespace {

bool pageLocal(const char* host) {
  return host == nullptr || host[0] == '\0' || std::strcmp(host, Bfhost()) == 0;
}

}  // namespace

int NSapiCreFil(const char* host, const char* fname, const char* mode, const char* bufm) {
  if (!pageLocal(host)) return Bfopn(host, fname, mode, bufm);
  if (fname == nullptr || std::strlen(fname) >= static_cast<std::size_t>(BF_PATHSZ)) return -4;
  int fd = open(fname, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return (errno == EACCES || errno == EPERM) ? -5 : -4;
  // The file layer opens the very file just made through its descriptor,
  // whatever happens to the name in between.
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  int handle = Bfopn(host, path, mode, bufm);
  close(fd);
  if (handle < 0) (void)NSapiDelFil(host, fname);
  return handle;
}

int NSapiDelFil(const char* host, const char* fname) {
  if (!pageLocal(host)) return Bfdel(host, fname);
  if (fname == nullptr) return -999;
  struct stat st;
  if (lstat(fname, &st) != 0) return errno == ENOENT ? -3 : -999;
  if (!S_ISREG(st.st_mode)) return -999;
  return Bfdel(host, fname);
}
