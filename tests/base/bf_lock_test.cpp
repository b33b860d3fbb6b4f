// A file locked by another process is neither opened nor deleted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "base/bf.h"
#include "tests/support/test_dirs.h"

namespace {

using korvan_test::FileExists;
using korvan_test::WriteFile;

// A child process that holds a lock on a file until it is released.
struct LockHolder {
  pid_t pid = -1;
  int release_fd = -1;

  // lock_type: F_RDLCK or F_WRLCK; start/len: the locked range.
  bool Start(const char* path, short lock_type, off_t start, off_t len) {
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return false;
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      close(ready[0]);
      close(release[1]);
      int fd = open(path, lock_type == F_RDLCK ? O_RDONLY : O_RDWR);
      struct flock fl = {};
      fl.l_type = lock_type;
      fl.l_whence = SEEK_SET;
      fl.l_start = start;
      fl.l_len = len;
      char ok = (fd >= 0 && fcntl(fd, F_SETLK, &fl) == 0) ? 'y' : 'n';
      if (write(ready[1], &ok, 1) != 1) _exit(2);
      char c;
      while (read(release[0], &c, 1) < 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_fd = release[1];
    char ok = 0;
    bool got = read(ready[0], &ok, 1) == 1;
    close(ready[0]);
    return got && ok == 'y';
  }

  void Release() {
    if (pid <= 0) return;
    close(release_fd);
    int st = 0;
    waitpid(pid, &st, 0);
    pid = -1;
  }

  ~LockHolder() { Release(); }
};

class BfLock : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Bfini(), 0); }
  void TearDown() override { Bftrm(); }
};

TEST_F(BfLock, FileLockedByAnotherProcessIsNotOpened) {
  struct Case {
    short type;
    off_t start;
    off_t len;
  };
  // A write lock of the whole file, a read lock of the first byte.
  const Case cases[] = {{F_WRLCK, 0, 0}, {F_RDLCK, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type == F_WRLCK ? "write lock" : "read lock");
    WriteFile("locked", "data");
    LockHolder holder;
    ASSERT_TRUE(holder.Start("locked", c.type, c.start, c.len));
    for (const char* mode : {"DR", "TR", "DW", "DA", "DR+", "DW+"}) {
      SCOPED_TRACE(mode);
      EXPECT_EQ(Bfopn(Bfhost(), "locked", mode, "B"), -2);
    }
    // Nothing was truncated, no handle stays in use.
    EXPECT_EQ(korvan_test::ReadFile("locked"), "data");
    holder.Release();
    int h = Bfopn(Bfhost(), "locked", "DR", "B");
    EXPECT_EQ(h, 0);
    EXPECT_EQ(Bfcls(h), 0);
  }
}

TEST_F(BfLock, LockBeyondTheFirstByteDoesNotBlockTheOpen) {
  WriteFile("tail", "0123456789");
  LockHolder holder;
  ASSERT_TRUE(holder.Start("tail", F_WRLCK, 5, 2));
  int h = Bfopn(Bfhost(), "tail", "DR", "B");
  EXPECT_GE(h, 0);
  EXPECT_EQ(Bfcls(h), 0);
}

TEST_F(BfLock, LockedFileIsNotDeleted) {
  WriteFile("busy", "data");
  LockHolder holder;
  ASSERT_TRUE(holder.Start("busy", F_WRLCK, 0, 0));
  EXPECT_EQ(Bfdel(Bfhost(), "busy"), -2);
  EXPECT_TRUE(FileExists("busy"));
  holder.Release();
  EXPECT_EQ(Bfdel(Bfhost(), "busy"), 0);
  EXPECT_FALSE(FileExists("busy"));
}

}  // namespace
