// Deleting files and directory trees: everything inside the tree goes,
// nothing outside it is touched, symbolic links are removed as entries and
// never followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/bf.h"
#include "tests/support/test_dirs.h"

namespace {

using korvan_test::FileExists;
using korvan_test::ReadFile;
using korvan_test::WriteFile;

bool LinkExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

class BfDelete : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Bfini(), 0); }
  void TearDown() override { Bftrm(); }
};

TEST_F(BfDelete, FileIsRemoved) {
  WriteFile("f", "x");
  EXPECT_EQ(Bfdel(Bfhost(), "f"), 0);
  EXPECT_FALSE(FileExists("f"));
  EXPECT_EQ(Bfdel(Bfhost(), "f"), -3);
  EXPECT_EQ(Bfdel("", nullptr), -999);
}

TEST_F(BfDelete, TreeWithFilesAndSubdirectoriesIsRemoved) {
  ASSERT_EQ(mkdir("tree", 0755), 0);
  ASSERT_EQ(mkdir("tree/sub", 0755), 0);
  ASSERT_EQ(mkdir("tree/sub/deeper", 0755), 0);
  ASSERT_EQ(mkdir("tree/empty", 0755), 0);
  for (const char* f : {"tree/a", "tree/.hidden", "tree/..b", "tree/...", "tree/sub/c",
                        "tree/sub/deeper/d"}) {
    WriteFile(f, "x");
  }
  EXPECT_EQ(Bfdel(Bfhost(), "tree"), 0);
  EXPECT_FALSE(LinkExists("tree"));
}

TEST_F(BfDelete, TrailingSlashesNameTheDirectory) {
  ASSERT_EQ(mkdir("d", 0755), 0);
  WriteFile("d/x", "x");
  EXPECT_EQ(Bfdel("", "d//"), 0);
  EXPECT_FALSE(LinkExists("d"));
}

// A link inside the tree is an entry of the tree: it goes, as with "rm -r",
// and what it points to (inside or outside the tree, or nothing) stays.
TEST_F(BfDelete, LinksInsideTheTreeAreRemovedNotFollowed) {
  ASSERT_EQ(mkdir("outside", 0755), 0);
  WriteFile("outside/keep", "precious");
  WriteFile("outside_file", "also precious");
  ASSERT_EQ(mkdir("tree", 0755), 0);
  ASSERT_EQ(mkdir("tree/sub", 0755), 0);
  WriteFile("tree/a", "x");
  WriteFile("tree/sub/b", "x");
  ASSERT_EQ(symlink("../../outside", "tree/sub/to_dir"), 0);
  ASSERT_EQ(symlink("../outside_file", "tree/to_file"), 0);
  ASSERT_EQ(symlink("nowhere", "tree/dangling"), 0);
  ASSERT_EQ(symlink(".", "tree/sub/loop"), 0);

  EXPECT_EQ(Bfdel(Bfhost(), "tree"), 0);
  EXPECT_FALSE(LinkExists("tree"));
  EXPECT_EQ(ReadFile("outside/keep"), "precious");
  EXPECT_EQ(ReadFile("outside_file"), "also precious");
  struct stat st;
  ASSERT_EQ(lstat("outside", &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// Entries of other kinds still stay, and the tree with them.
TEST_F(BfDelete, OtherSpecialEntriesKeepTheTree) {
  ASSERT_EQ(mkdir("tree", 0755), 0);
  WriteFile("tree/a", "x");
  ASSERT_EQ(mkfifo("tree/fifo", 0644), 0);
  EXPECT_EQ(Bfdel(Bfhost(), "tree"), 1);
  EXPECT_FALSE(FileExists("tree/a"));
  EXPECT_TRUE(LinkExists("tree/fifo"));
}

TEST_F(BfDelete, ALinkNamedDirectlyIsRefused) {
  ASSERT_EQ(mkdir("outside", 0755), 0);
  WriteFile("outside/keep", "precious");
  ASSERT_EQ(symlink("outside", "link"), 0);
  for (const char* path : {"link", "link/", "link//"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Bfdel(Bfhost(), path), -999);
    EXPECT_TRUE(LinkExists("link"));
    EXPECT_EQ(ReadFile("outside/keep"), "precious");
  }
}

TEST_F(BfDelete, DirectoryThatCannotBeRemovedGivesAPositiveResult) {
  if (geteuid() == 0) GTEST_SKIP() << "root passes every permission check";
  ASSERT_EQ(mkdir("tree", 0755), 0);
  ASSERT_EQ(mkdir("tree/locked", 0755), 0);
  WriteFile("tree/locked/f", "x");
  ASSERT_EQ(chmod("tree/locked", 0555), 0);
  EXPECT_EQ(Bfdel(Bfhost(), "tree"), 1);
  EXPECT_TRUE(FileExists("tree/locked/f"));
  chmod("tree/locked", 0755);
}

}  // namespace
