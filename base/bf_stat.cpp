// Kind, permissions, owner, size and times of a file.
#include <errno.h>
#include <sys/stat.h>

#include <climits>
#include <cstring>

#include "base/bf.h"
#include "base/bf_internal.h"

namespace {

// Values beyond an int32 (sizes above 2 GiB, times after 2038) are held at
// the largest int32 rather than wrapped to a negative number.
std::int32_t bfClamp(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<std::int32_t>(v);
}

}  // namespace

int Bfstat(const char* host, const char* path, char* kind, char* perm, std::int32_t* rec) {
  if (path == nullptr || kind == nullptr || perm == nullptr || rec == nullptr) return -999;
  if (BfIsRemote(host)) return BfRemStat(host, path, kind, perm, rec);
  struct stat st;
  if (stat(path, &st) != 0) return errno == ENOENT ? -2 : -999;
  *kind = S_ISDIR(st.st_mode) ? 'D' : 'F';
  static const mode_t bits[9] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP,
                                 S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
  static const char letters[3] = {'R', 'W', 'X'};
  for (int i = 0; i < 9; ++i) perm[i] = (st.st_mode & bits[i]) ? letters[i % 3] : '-';
  perm[9] = '\0';
  rec[0] = bfClamp(st.st_uid);
  rec[1] = bfClamp(st.st_gid);
  rec[2] = bfClamp(st.st_size);
  rec[3] = bfClamp(st.st_atime);
  rec[4] = bfClamp(st.st_mtime);
  rec[5] = bfClamp(st.st_ctime);
  return 0;
}
