// Deleting a file or a whole directory tree.
//
// Only regular files are removed, and directories once emptied. A symbolic
// link inside a tree is removed as an entry of the tree, never followed, so
// what it points to stays untouched; any other kind of entry stays, and the
// tree with it. Entries are reached relative to their open directory, so
// nothing outside the tree is touched even when the tree changes while it
// is deleted.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "base/bf.h"
#include "base/bf_internal.h"

namespace {

int bfDelTreeAt(int dirfd, const char* name);

// Removes one regular file after its lock test: 0; -2 locked; -3 missing;
// -4 access denied; -999 other errors.
int bfDelFilAt(int dirfd, const char* name) {
  switch (BfLckAt(dirfd, name)) {
    case 0:
      break;
    case -1:
      return -2;
    case -2:
      return -3;
    default:
      return -999;
  }
  if (unlinkat(dirfd, name, 0) == 0) return 0;
  return (errno == EACCES || errno == EPERM) ? -4 : -999;
}

// Deletes the entries of an open directory; their results are not kept.
void bfDelEntries(int fd) {
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return;
  }
  for (;;) {
    errno = 0;
    struct dirent* de = readdir(dir);
    if (de == nullptr) break;
    if (std::strcmp(de->d_name, ".") == 0 || std::strcmp(de->d_name, "..") == 0) continue;
    struct stat st;
    if (fstatat(fd, de->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode)) {
      (void)bfDelFilAt(fd, de->d_name);
    } else if (S_ISDIR(st.st_mode)) {
      (void)bfDelTreeAt(fd, de->d_name);
    } else if (S_ISLNK(st.st_mode)) {
      (void)unlinkat(fd, de->d_name, 0);  // the link itself, never its target
    }
  }
  closedir(dir);  // closes fd
}

// Deletes the directory name in dirfd with everything in it: 0; -4 access
// denied; 1 when the directory could not be removed for another reason.
int bfDelTreeAt(int dirfd, const char* name) {
  int fd = openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) bfDelEntries(fd);
  if (unlinkat(dirfd, name, AT_REMOVEDIR) == 0) return 0;
  return (errno == EACCES || errno == EPERM) ? -4 : 1;
}

}  // namespace

int Bfdel(const char* host, const char* path) {
  char npath[BF_PATHSZ];
  if (BfNrmPath(path, npath) != 0) return -999;  // null, or too long for the path buffer
  if (BfIsRemote(host)) return BfRemDel(host, npath);

  // "dir//" names the same as "dir"; a slash left at the end would make the
  // system follow a symbolic link.
  std::size_t n = std::strlen(npath);
  while (n > 0 && npath[n - 1] == '/') npath[--n] = '\0';

  struct stat st;
  if (lstat(npath, &st) != 0) {
    if (errno == ENOENT) return -3;
    if (errno == EACCES) return -4;
    return -999;
  }
  if (S_ISDIR(st.st_mode)) return bfDelTreeAt(AT_FDCWD, npath);
  if (!S_ISREG(st.st_mode)) return -999;  // links and special files stay
  return bfDelFilAt(AT_FDCWD, npath);
}
