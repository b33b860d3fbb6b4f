// Spill files: their bytes against the independent writer, their names
// from the environment, the limit of 99 files, exclusive creation at
// predictable names, and their removal when the type closes.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/store/store_fixture.h"

namespace plb_test {
namespace {

using korvan_test::FileExists;
using korvan_test::ReadFile;
using korvan_test::SpillPlace;
using korvan_test::WriteFile;

constexpr int kCap = 10922;  // points in one megabyte

class PlbSpill : public StoreTest {
 protected:
  static std::string Pid() { return std::to_string(static_cast<long>(getpid())); }
  static bool IsLink(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }
};

// With a page and files of one megabyte, file bytes equal those of the
// independent writer, holes given back by a deleted group included.
TEST_F(PlbSpill, FileBytesFollowTheFormat) {
  setenv("NSPLBFIGFILE", "f", 1);
  Start(1, 1);
  struct Step {
    int grp, n, seed;
    std::int32_t logicadr;
  } steps[] = {
      {1, kCap, 1, 100},     // fills the page
      {2, 3000, 2, 101},     // file 1 at 1
      {3, 5000, 3, 300101},  // file 1 at 3001
      {4, 4000, 4, 102},     // too long for the rest of file 1: file 2
      {5, 2922, 5, 800101},  // the rest of file 1, exactly
  };
  NSplbfIofAdr adr[6]{};
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(Put(1, steps[i].grp, steps[i].n, steps[i].seed, &adr[i]), 0);
    EXPECT_EQ(adr[i].logicadr, steps[i].logicadr) << i;
  }
  ASSERT_EQ(NSplbIofPlDel(1, 3), 0);
  ASSERT_EQ(Put(1, 6, 1000, 6, &adr[5]), 0);
  EXPECT_EQ(adr[5].logicadr, 300101);  // the hole of group 3

  std::string f1, f2;
  SpillPlace(&f1, 1, Samples(3000, 2));
  SpillPlace(&f1, 3001, Samples(5000, 3));
  SpillPlace(&f1, 8001, Samples(2922, 5));
  SpillPlace(&f1, 3001, Samples(1000, 6));
  SpillPlace(&f2, 1, Samples(4000, 4));
  // One file of a type is open at a time; a file is compared while the
  // other is open, so that it has been closed and holds all its writes.
  EXPECT_TRUE(GetSame(adr[3], 4));  // file 2 open
  EXPECT_EQ(ReadFile("f01001"), f1);
  for (int i : {1, 4}) EXPECT_TRUE(GetSame(adr[i], steps[i].seed)) << i;
  EXPECT_TRUE(GetSame(adr[5], 6));  // file 1 open
  EXPECT_EQ(ReadFile("f01002"), f2);
  EXPECT_TRUE(GetSame(adr[0], 1));
  ASSERT_EQ(NSplbIofPlIoT(), 0);
  EXPECT_FALSE(FileExists("f01001"));
  EXPECT_FALSE(FileExists("f01002"));
}

TEST_F(PlbSpill, NamesFromTheEnvironment) {
  std::filesystem::create_directory("w");
  setenv("CAMWORK", "w", 1);
  setenv("NSPLBFIGFILE", "f", 1);
  Start(1, 1);
  ASSERT_EQ(NSplbIofTpIoI(50), 0);
  NSplbfIofPly t{};
  t.numPnt = kCap;
  t.pntsSP = NewPoints(kCap, 1);
  ASSERT_EQ(NSplbIofTpPtA(1, &t), 0);  // the page of type 0
  t.numPnt = 2;
  t.pntsSP = NewPoints(2, 2);
  ASSERT_EQ(NSplbIofTpPtA(1, &t), 0);
  EXPECT_EQ(t.iofAdr.logicadr, 101);
  EXPECT_TRUE(FileExists("w/NSPLBTMPFILE" + Pid() + "001"));
  for (int i = 0; i < 3; ++i) PutOk(4, 1, kCap, 3 + i);  // page, file 1, file 2
  EXPECT_TRUE(FileExists("f04001"));
  EXPECT_TRUE(FileExists("f04002"));
  ASSERT_EQ(NSplbIofTpIoT(), 0);
  EXPECT_FALSE(FileExists("w/NSPLBTMPFILE" + Pid() + "001"));
  ASSERT_EQ(NSplbIofTrm(), 0);
  EXPECT_FALSE(FileExists("f04002"));

  // Without CAMWORK the default names stand in the working directory.
  unsetenv("CAMWORK");
  unsetenv("NSPLBFIGFILE");
  Start(1, 1);
  PutOk(1, 1, kCap, 1);
  PutOk(1, 1, 1, 2);
  EXPECT_TRUE(FileExists("NSPLBFIGFILE" + Pid() + "01001"));
}

// 99 files full: the 100th is never made and the put answers 1, leaving the
// caller's array and the record's address cleared.
TEST_F(PlbSpill, NoHundredthFile) {
  setenv("NSPLBFIGFILE", "f", 1);
  Start(1, 1);
  for (int f = 0; f <= 99; ++f) ASSERT_EQ(PutOk(3, 1, kCap, f % 7), 100 + f) << f;
  NSplbfIofPly r{};
  r.iofAdr = NSplbfIofAdr{5, 5, 5, 5};
  r.numPnt = 1;
  r.pntsSP = NewPoints(1, 1);
  EXPECT_EQ(NSplbIofPlPtA(3, 1, 1, &r), 1);
  EXPECT_NE(r.pntsSP, nullptr);
  EXPECT_EQ(r.iofAdr.logicadr, 0);
  BmFreeArea(r.pntsSP);
  EXPECT_TRUE(FileExists("f03099"));
  EXPECT_FALSE(FileExists("f03100"));
  EXPECT_EQ(NSplbxIofPolLineS.typA[3].numfil, 99);
  // More points than one file holds have no room either.
  NSplbfIofAdr adr{};
  EXPECT_EQ(Put(4, 1, kCap + 1, 1, &adr), 1);
  EXPECT_EQ(NSplbxIofPolLineS.typA[4].numfil, 0);
}

// A file or link that holds a spill name is never written nor removed: the
// put fails with -201 and leaves the record as it was; a failed put leaves
// no directory entry, so the room is filled by the next put alone.
TEST_F(PlbSpill, TakenNamesAreRefused) {
  setenv("NSPLBFIGFILE", "f", 1);
  WriteFile("victim", "keep");
  Start(1, 1);
  PutOk(1, 1, kCap, 1);  // the page is full

  for (const char* kind : {"file", "link", "dangling link"}) {
    SCOPED_TRACE(kind);
    std::string k = kind;
    if (k == "file") WriteFile("f01001", "mine");
    if (k == "link") {
      ASSERT_EQ(symlink("victim", "f01001"), 0);
    }
    if (k == "dangling link") {
      ASSERT_EQ(symlink("nothing", "f01001"), 0);
    }
    NSplbfIofPly6 r{};
    r.numPnt = 4;
    r.pntsSP = NewPoints(4, 2);
    EXPECT_EQ(NSplbIofPlPtA(1, 2, 6, &r), -201);
    EXPECT_NE(r.pntsSP, nullptr);
    EXPECT_EQ(r.iofAdr.logicadr, 0);
    BmFreeArea(r.pntsSP);
    EXPECT_EQ(NSplbxIofPolLineS.typA[1].grpA[1].numEnt, 0);
    EXPECT_EQ(ReadFile("victim"), "keep");
    EXPECT_FALSE(FileExists("nothing"));
    if (k == "file") {
      EXPECT_EQ(ReadFile("f01001"), "mine");
    }
    ASSERT_EQ(std::remove("f01001"), 0);
  }
  // The name free again, the same room takes a polyline of another plytype;
  // its get fills the fields of that plytype.
  NSplbfIofAdr adr{};
  ASSERT_EQ(Put(1, 2, 4, 3, &adr), 0);
  EXPECT_EQ(adr.logicadr, 101);
  EXPECT_EQ(NSplbxIofPolLineS.typA[1].grpA[1].numEnt, 1);
  EXPECT_TRUE(GetSame(adr, 3));
}

// A blocked name is not the store's: closing the type leaves it in place.
TEST_F(PlbSpill, ClosingLeavesFilesItDidNotMake) {
  setenv("NSPLBFIGFILE", "f", 1);
  WriteFile("f02001", "mine");
  Start(1, 1);
  PutOk(2, 1, kCap, 1);
  NSplbfIofAdr adr{};
  EXPECT_EQ(Put(2, 1, 5, 2, &adr), -201);
  ASSERT_EQ(NSplbIofPlIoT(), 0);
  EXPECT_EQ(ReadFile("f02001"), "mine");
}

// A file of the store that is replaced by a link while it is closed is not
// followed when it is opened again, and not removed at the close.
TEST_F(PlbSpill, ReplacedFileIsNotFollowed) {
  setenv("NSPLBFIGFILE", "f", 1);
  WriteFile("victim", "keep");
  Start(1, 1);
  PutOk(1, 1, kCap, 1);
  NSplbfIofAdr a1{}, a2{};
  ASSERT_EQ(Put(1, 1, kCap, 2, &a1), 0);  // file 1
  ASSERT_EQ(Put(1, 1, 3, 3, &a2), 0);     // file 2; file 1 closed
  ASSERT_EQ(std::rename("f01001", "moved"), 0);
  ASSERT_EQ(symlink("victim", "f01001"), 0);
  NSplbfIofPly r{};
  r.iofAdr = a1;
  EXPECT_EQ(NSplbIofPlGtA(&r), -201);
  EXPECT_EQ(r.pntsSP, nullptr);
  EXPECT_EQ(ReadFile("victim"), "keep");
  EXPECT_EQ(NSplbIofPlIoT(), -213);
  EXPECT_TRUE(IsLink("f01001"));
  EXPECT_FALSE(FileExists("f01002"));
  EXPECT_EQ(NSplbIofPlIoT(), 0);  // what was left is released
}

// Names hold at most 255 characters: a longer one refuses the spill put.
TEST_F(PlbSpill, LongNamesAreRefused) {
  std::string base(250, 'b');
  setenv("NSPLBFIGFILE", base.c_str(), 1);
  Start(1, 1);
  PutOk(1, 1, kCap, 1);
  EXPECT_EQ(PutOk(1, 1, 1, 2), 101);
  EXPECT_TRUE(FileExists(base + "01001"));
  ASSERT_EQ(NSplbIofTrm(), 0);

  for (int len : {251, 300}) {
    setenv("NSPLBFIGFILE", std::string(static_cast<std::size_t>(len), 'b').c_str(), 1);
    Start(1, 1);
    PutOk(1, 1, kCap, 1);
    NSplbfIofAdr adr{};
    EXPECT_EQ(Put(1, 1, 1, 2, &adr), -201) << len;
    ASSERT_EQ(NSplbIofTrm(), 0);
  }
}

}  // namespace
}  // namespace plb_test
