// Local files through the file layer: modes, handles, the checks of each
// operation against the handle's mode, text lines and file status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/bf.h"
#include "base/bf_internal.h"
#include "tests/support/bf_cleanup.h"
#include "tests/support/test_dirs.h"

namespace korvan_test {

// Writes, positions and reads a data file through a handle of the host, and
// checks what the file then holds (also used by the remote tests).
void ExpectDataRoundTrip(const char* host, const char* path) {
  int h = Bfopn(host, path, "DW+", "B");
  ASSERT_GE(h, 0);
  ASSERT_EQ(Bfwrt(h, 10, "0123456789"), 0);
  EXPECT_EQ(Bftel(h), 10);
  ASSERT_EQ(Bfseek(h, 2, "T"), 0);
  char buf[16] = {};
  EXPECT_EQ(Bfred(h, 3, buf), 3);
  EXPECT_EQ(std::string(buf, 3), "234");
  ASSERT_EQ(Bfseek(h, 1, "C"), 0);
  EXPECT_EQ(Bftel(h), 6);
  ASSERT_EQ(Bfseek(h, -2, "B"), 0);
  EXPECT_EQ(Bfred(h, 16, buf), 2);
  EXPECT_EQ(std::string(buf, 2), "89");
  EXPECT_EQ(Bfred(h, 16, buf), 0);  // end of file
  EXPECT_EQ(Bfflsh(h), 0);
  ASSERT_EQ(Bfcls(h), 0);
  EXPECT_EQ(Bfcls(h), -2);
  EXPECT_EQ(ReadFile(path), "0123456789");
}

}  // namespace korvan_test

namespace {

using korvan_test::FileExists;
using korvan_test::ReadFile;
using korvan_test::WriteFile;

class BfLocal : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Bfini(), 0); }
  // Closes what a test left open before the file layer ends.
  void TearDown() override {
    korvan_test::CloseBfHandles();
    Bftrm();
  }

  int Open(const std::string& path, const char* mode, const char* buffering = "B") {
    return Bfopn(Bfhost(), path.c_str(), mode, buffering);
  }
};

int CountBlocks() {
  int n = 0;
  for (BfHdlBlk* b = BfHdlTop; b != nullptr; b = b->next) ++n;
  return n;
}

TEST_F(BfLocal, BadModeOrBufferingGivesMinus6AndLeavesNoHandle) {
  WriteFile("f", "x");
  struct Case {
    const char* mode;
    const char* buffering;
  };
  const Case cases[] = {
      {"TR+", "B"}, {"TA+", "B"}, {"TW+", "B"}, {"DX", "B"},  {"XR", "B"},  {"DRR", "B"},
      {"DR+x", "B"}, {"D", "B"},  {"", "B"},    {"DR", "C"},  {"DR", ""},   {"DR", "BN"},
      {"DR", nullptr}, {nullptr, "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode ? c.mode : "(null)") + "/" + (c.buffering ? c.buffering : "(null)"));
    EXPECT_EQ(Bfopn("", "f", c.mode, c.buffering), -6);
  }
  // Nothing was left in use: the next open takes handle 0.
  int h = Open("f", "DR");
  EXPECT_EQ(h, 0);
  EXPECT_EQ(Bfcls(h), 0);
}

TEST_F(BfLocal, MissingFileIsRefusedForReadingAndCreatedOtherwise) {
  struct Case {
    const char* mode;
    int expected;  // -3, or 0 when the open succeeds and creates the file
  };
  const Case cases[] = {{"DR", -3},  {"TR", -3}, {"DR+", -3}, {"DA+", -3}, {"DW", 0},
                        {"TW", 0},   {"DW+", 0}, {"DA", 0},   {"TA", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::string name = std::string("new_") + c.mode;
    int h = Open(name, c.mode);
    if (c.expected < 0) {
      EXPECT_EQ(h, c.expected);
      EXPECT_FALSE(FileExists(name));
    } else {
      ASSERT_GE(h, 0);
      EXPECT_EQ(Bfcls(h), 0);
      EXPECT_TRUE(FileExists(name));
    }
  }
}

TEST_F(BfLocal, CreatedFilesAreReadWriteForOwnerReadOnlyForOthers) {
  mode_t old = umask(0);
  int h = Open("made", "DW");
  umask(old);
  ASSERT_GE(h, 0);
  ASSERT_EQ(Bfcls(h), 0);
  struct stat st;
  ASSERT_EQ(stat("made", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(BfLocal, HandlesFillBlocksOfFiftyAndEmptyTrailingBlocksAreFreed) {
  std::vector<int> h;
  for (int i = 0; i < 101; ++i) {
    h.push_back(Open(std::string("f").append(std::to_string(i)), "DW"));
    ASSERT_EQ(h.back(), i);
  }
  EXPECT_EQ(CountBlocks(), 3);
  // The middle block empties but a block follows it: it stays.
  for (int i = 50; i < 100; ++i) ASSERT_EQ(Bfcls(h[i]), 0);
  EXPECT_EQ(CountBlocks(), 3);
  // Freeing the last block frees the empty one before it as well.
  ASSERT_EQ(Bfcls(h[100]), 0);
  EXPECT_EQ(CountBlocks(), 1);
  // The lowest free handle is taken again.
  ASSERT_EQ(Bfcls(h[7]), 0);
  EXPECT_EQ(Open("again", "DW"), 7);
  EXPECT_EQ(Open("again2", "DW"), 50);
  EXPECT_EQ(CountBlocks(), 2);
}

TEST_F(BfLocal, FiftyOneFilesUseHandles0To50AndClosing50FreesTheSecondBlock) {
  for (int i = 0; i <= 50; ++i) ASSERT_EQ(Open(std::string("g").append(std::to_string(i)), "DW"), i);
  ASSERT_NE(BfHdlTop->next, nullptr);
  ASSERT_EQ(Bfcls(50), 0);
  EXPECT_EQ(BfHdlTop->next, nullptr);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(Bfcls(i), 0);
}

TEST_F(BfLocal, TooManyOpenFilesGivesMinus4AndNoHandle) {
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  struct rlimit low = old;
  low.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> open;
  int rc = 0;
  for (int i = 0; i < 100; ++i) {
    rc = Open("many" + std::to_string(i), "DW");
    if (rc < 0) break;
    open.push_back(rc);
  }
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
  EXPECT_EQ(rc, -4);
  ASSERT_FALSE(open.empty());
  EXPECT_EQ(BfGetHdl(static_cast<int>(open.size())), nullptr);
  for (int h : open) EXPECT_EQ(Bfcls(h), 0);
}

TEST_F(BfLocal, OpenWithoutIniMakesTheTable) {
  Bftrm();
  ASSERT_EQ(BfHdlTop, nullptr);
  int h = Open("x", "DW");
  EXPECT_EQ(h, 0);
  EXPECT_NE(BfHdlTop, nullptr);
  EXPECT_EQ(Bfcls(h), 0);
}

// Each operation checks the handle's mode in its own order before it works.
TEST_F(BfLocal, OperationsRefuseHandlesOfTheWrongMode) {
  enum Op { kRed, kWrt, kGets, kPuts, kSeekT, kSeekX, kTel };
  struct Case {
    const char* mode;
    Op op;
    int expected;
  };
  const Case cases[] = {
      {"TR", kRed, -3},   {"DW", kRed, -4},   {"DA", kRed, -4},   {"TW", kRed, -4},
      {"TW", kWrt, -3},   {"DR", kWrt, -4},   {"TR", kWrt, -3},   {"DR", kGets, -3},
      {"TW", kGets, -4},  {"DW", kGets, -4},  {"DW", kPuts, -3},  {"TR", kPuts, -4},
      {"DR", kPuts, -3},  {"TR", kSeekT, -2}, {"DR", kSeekX, -3}, {"TR", kSeekX, -3},
      {"TR", kTel, -3},   {"TA", kTel, -3},
  };
  WriteFile("f", "abc\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " op " + std::to_string(c.op));
    int h = Open("f", c.mode);
    ASSERT_GE(h, 0);
    char buf[16] = {};
    int rc = 0;
    switch (c.op) {
      case kRed: rc = Bfred(h, 4, buf); break;
      case kWrt: rc = Bfwrt(h, 1, "z"); break;
      case kGets: rc = Bfgets(h, 16, buf); break;
      case kPuts: rc = Bfputs(h, "z"); break;
      case kSeekT: rc = Bfseek(h, 0, "T"); break;
      case kSeekX: rc = Bfseek(h, 0, "X"); break;
      case kTel: rc = Bftel(h); break;
    }
    EXPECT_EQ(rc, c.expected);
    EXPECT_EQ(Bfcls(h), 0);
    WriteFile("f", "abc\n");
  }
}

TEST_F(BfLocal, OperationsOnAHandleThatIsNotOpenGiveMinus2) {
  WriteFile("f", "abc");
  int h = Open("f", "DR+");
  ASSERT_EQ(Bfcls(h), 0);
  char buf[8];
  for (int bad : {h, -1, 49, 50, 1000}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Bfcls(bad), -2);
    EXPECT_EQ(Bfred(bad, 1, buf), -2);
    EXPECT_EQ(Bfwrt(bad, 1, "a"), -2);
    EXPECT_EQ(Bfgets(bad, 8, buf), -2);
    EXPECT_EQ(Bfputs(bad, "a"), -2);
    EXPECT_EQ(Bfseek(bad, 0, "T"), -2);
    EXPECT_EQ(Bftel(bad), -2);
    EXPECT_EQ(Bfflsh(bad), -2);
  }
}

TEST_F(BfLocal, DataFileReadWriteSeekTell) {
  korvan_test::ExpectDataRoundTrip(Bfhost(), "d");
  int h = Open("d", "DR");
  EXPECT_EQ(Bfseek(h, -100, "T"), -999);
  ASSERT_EQ(Bfcls(h), 0);
}

TEST_F(BfLocal, WriteTruncatesAppendAddsAtTheEnd) {
  WriteFile("w", "old contents");
  int h = Open("w", "DW");
  ASSERT_EQ(Bfwrt(h, 3, "new"), 0);
  ASSERT_EQ(Bfcls(h), 0);
  EXPECT_EQ(ReadFile("w"), "new");

  h = Open("w", "DA");
  ASSERT_EQ(Bfwrt(h, 4, "-end"), 0);
  ASSERT_EQ(Bfcls(h), 0);
  EXPECT_EQ(ReadFile("w"), "new-end");

  // Append with update starts at the end and may go back to read.
  h = Open("w", "DA+");
  ASSERT_GE(h, 0);
  EXPECT_EQ(Bftel(h), 7);
  ASSERT_EQ(Bfwrt(h, 1, "!"), 0);
  ASSERT_EQ(Bfseek(h, 0, "T"), 0);
  char buf[16] = {};
  EXPECT_EQ(Bfred(h, 16, buf), 8);
  EXPECT_EQ(std::string(buf, 8), "new-end!");
  ASSERT_EQ(Bfcls(h), 0);
}

TEST_F(BfLocal, WritingNothingSucceeds) {
  int h = Open("z", "DW");
  EXPECT_EQ(Bfwrt(h, 0, "x"), 0);
  EXPECT_EQ(Bfwrt(h, -1, "x"), -999);
  ASSERT_EQ(Bfcls(h), 0);
  EXPECT_EQ(ReadFile("z"), "");
}

std::vector<std::string> ReadLines(int h, int size) {
  std::vector<std::string> lines;
  std::vector<char> buf(static_cast<size_t>(size));
  for (;;) {
    int n = Bfgets(h, size, buf.data());
    if (n <= 0) {
      EXPECT_EQ(n, 0);
      break;
    }
    EXPECT_EQ(static_cast<size_t>(n), std::strlen(buf.data()));
    EXPECT_LE(n, size - 1);
    lines.emplace_back(buf.data(), static_cast<size_t>(n));
  }
  return lines;
}

// A parameter file written on Windows reads exactly like one written here,
// whatever the size of the line buffer.
TEST_F(BfLocal, TextLinesReadTheSameWithCrLfAndLf) {
  const std::string lf =
      "BEGIN_PARAMETER\nTOOL\n  DIAMETER 10.0\n\nabcd\nKORVAN_CAL\nEND_PARAMETER\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  WriteFile("lf.txt", lf);
  WriteFile("crlf.txt", crlf);
  for (int size : {2, 3, 5, 6, 7, 16, 160}) {
    SCOPED_TRACE(size);
    int a = Open("lf.txt", "TR");
    int b = Open("crlf.txt", "TR");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    std::vector<std::string> la = ReadLines(a, size);
    std::vector<std::string> lb = ReadLines(b, size);
    EXPECT_EQ(la, lb);
    std::string joined;
    for (const auto& s : lb) joined += s;
    EXPECT_EQ(joined, lf);
    EXPECT_EQ(Bfcls(a), 0);
    EXPECT_EQ(Bfcls(b), 0);
  }
}

TEST_F(BfLocal, CarriageReturnsNotBeforeANewlineStay) {
  WriteFile("cr.txt", "a\rb\r\r\nlast\r");
  int h = Open("cr.txt", "TR");
  EXPECT_EQ(ReadLines(h, 64), (std::vector<std::string>{"a\rb\r\n", "last\r"}));
  EXPECT_EQ(Bfcls(h), 0);
}

TEST_F(BfLocal, TextIsWrittenAsGiven) {
  int h = Open("t.txt", "TW");
  ASSERT_EQ(Bfputs(h, "one\n"), 0);
  ASSERT_EQ(Bfputs(h, "two\n"), 0);
  ASSERT_EQ(Bfcls(h), 0);
  h = Open("t.txt", "TA", "N");
  ASSERT_EQ(Bfputs(h, "three\n"), 0);
  ASSERT_EQ(Bfcls(h), 0);
  EXPECT_EQ(ReadFile("t.txt"), "one\ntwo\nthree\n");
}

TEST_F(BfLocal, FlushByModeAndBuffering) {
  WriteFile("f", "x");
  struct Case {
    const char* mode;
    const char* buffering;
    int expected;
  };
  const Case cases[] = {{"DR", "N", 0},   {"DR", "B", 0},   {"DW", "N", -3}, {"DW", "B", 0},
                        {"DR+", "N", -3}, {"DR+", "B", 0},  {"TA", "N", -3}, {"TA", "B", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + c.buffering);
    int h = Open("f", c.mode, c.buffering);
    ASSERT_GE(h, 0);
    EXPECT_EQ(Bfflsh(h), c.expected);
    EXPECT_EQ(Bfcls(h), 0);
  }
}

TEST_F(BfLocal, FlushWritesTheBufferOut) {
  int h = Open("fl", "DW");
  ASSERT_EQ(Bfwrt(h, 5, "hello"), 0);
  ASSERT_EQ(Bfflsh(h), 0);
  EXPECT_EQ(ReadFile("fl"), "hello");
  EXPECT_EQ(Bfcls(h), 0);
}

// "N" streams are unbuffered: a write is in the file before the handle is
// flushed or closed, and a read sees what another writer put into the file
// after the handle's previous read.
TEST_F(BfLocal, UnbufferedStreamsGoStraightToTheFile) {
  struct Write {
    const char* name;
    const char* mode;
    const char* before;
  };
  const Write writes[] = {
      {"data, write", "DW", ""},
      {"data, write with update", "DW+", ""},
      {"data, append", "DA", "ab"},
      {"data, append with update", "DA+", "ab"},
      {"text, write", "TW", ""},
      {"text, append", "TA", "ab"},
  };
  for (const Write& w : writes) {
    SCOPED_TRACE(w.name);
    WriteFile("w", w.before);
    int h = Open("w", w.mode, "N");
    ASSERT_GE(h, 0);
    if (w.mode[0] == 'D') {
      ASSERT_EQ(Bfwrt(h, 5, "hello"), 0);
    } else {
      ASSERT_EQ(Bfputs(h, "hello"), 0);
    }
    EXPECT_EQ(ReadFile("w"), std::string(w.before) + "hello");
    EXPECT_EQ(Bfcls(h), 0);
  }
  struct Read {
    const char* name;
    const char* mode;
  };
  const Read reads[] = {{"data, read", "DR"}, {"data, read with update", "DR+"},
                        {"text, read", "TR"}};
  for (const Read& r : reads) {
    SCOPED_TRACE(r.name);
    WriteFile("r", "ab\ncd\nef\n");
    int h = Open("r", r.mode, "N");
    ASSERT_GE(h, 0);
    char buf[8] = {};
    if (r.mode[0] == 'D') {
      ASSERT_EQ(Bfred(h, 3, buf), 3);
    } else {
      ASSERT_EQ(Bfgets(h, 8, buf), 3);
    }
    // Another writer changes the rest of the file in place.
    const int fd = open("r", O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, "XY\n", 3, 3), 3);
    close(fd);
    if (r.mode[0] == 'D') {
      ASSERT_EQ(Bfred(h, 3, buf), 3);
    } else {
      ASSERT_EQ(Bfgets(h, 8, buf), 3);
    }
    EXPECT_EQ(std::string(buf, 3), "XY\n");
    EXPECT_EQ(Bfcls(h), 0);
  }
}

TEST_F(BfLocal, CloseReportsDataThatCouldNotBeWritten) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  int h = Open("/dev/full", "DW");
  ASSERT_GE(h, 0);
  EXPECT_EQ(Bfwrt(h, 3, "abc"), 0);  // still in the stream's buffer
  EXPECT_EQ(Bfcls(h), -999);
  EXPECT_EQ(Bfcls(h), -2);  // the handle is gone all the same
}

TEST_F(BfLocal, EmptyHostAndTheLocalHostNameAreLocal) {
  const char* host = Bfhost();
  EXPECT_EQ(std::strchr(host, '.'), nullptr);
  EXPECT_LT(std::strlen(host), 64u);
  EXPECT_EQ(host, Bfhost());  // cached
  for (const char* name : {"", host}) {
    SCOPED_TRACE(name);
    int h = Bfopn(name, "local", "DW", "B");
    ASSERT_GE(h, 0);
    EXPECT_EQ(BfGetHdl(h)->remote, 0);
    EXPECT_EQ(Bfwrt(h, 2, "ok"), 0);
    EXPECT_EQ(Bfcls(h), 0);
    EXPECT_EQ(ReadFile("local"), "ok");
  }
}

TEST_F(BfLocal, PathsAreNormalised) {
  ASSERT_EQ(mkdir("c:", 0755), 0);
  int h = Open("/c|/drive.txt", "DW");
  ASSERT_GE(h, 0);
  ASSERT_EQ(Bfcls(h), 0);
  EXPECT_TRUE(FileExists("c:/drive.txt"));

  h = Open("slash.txt/", "DW");
  ASSERT_GE(h, 0);
  ASSERT_EQ(Bfcls(h), 0);
  EXPECT_TRUE(FileExists("slash.txt"));
}

TEST_F(BfLocal, NullOrOverlongPathGivesMinus4) {
  EXPECT_EQ(Bfopn("", nullptr, "DR", "B"), -4);
  std::string longpath(256, 'a');
  EXPECT_EQ(Open(longpath, "DW"), -4);
  // 256 characters with a trailing slash normalise to 255 and fit.
  std::string fits = std::string(100, 'b') + "/" + std::string(154, 'c') + "/";
  ASSERT_EQ(mkdir(std::string(100, 'b').c_str(), 0755), 0);
  int h = Open(fits, "DW");
  EXPECT_GE(h, 0);
  EXPECT_EQ(Bfcls(h), 0);
  h = Bfopn("", "x", "DW", "B");
  EXPECT_EQ(h, 0);  // no handle was left by the failures
  EXPECT_EQ(Bfcls(h), 0);
}

TEST_F(BfLocal, DirectoryOrMissingParentIsRefused) {
  ASSERT_EQ(mkdir("dir", 0755), 0);
  for (const char* mode : {"DR", "TR", "DW", "DR+", "DA"}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(Open("dir", mode), -4);
  }
  EXPECT_EQ(Open("nodir/f", "DW"), -4);
  EXPECT_EQ(Open("nodir/f", "DR"), -3);
}

// Reading never waits on a special file: a FIFO without a writer is
// refused with -4 at once, and so is a FIFO with a writer; the null device
// still reads (as an empty file). Opens that write are left as they were.
TEST_F(BfLocal, ReadingOpensOnlyRegularFilesAndTheNullDevice) {
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  EXPECT_EQ(Open("fifo", "TR"), -4);
  EXPECT_EQ(Open("fifo", "DR"), -4);
  EXPECT_EQ(BfGetHdl(0), nullptr);  // no handle stays in use
  int w = open("fifo", O_RDWR | O_NONBLOCK);  // a writer (and reader) present
  ASSERT_GE(w, 0);
  EXPECT_EQ(Open("fifo", "TR"), -4);
  close(w);
  int h = Open("/dev/null", "TR");
  ASSERT_GE(h, 0);
  char buf[8] = "x";
  EXPECT_EQ(Bfgets(h, 8, buf), 0);
  EXPECT_EQ(Bfcls(h), 0);
  WriteFile("plain.txt", "line\n");
  h = Open("plain.txt", "TR");
  ASSERT_GE(h, 0);
  EXPECT_EQ(Bfgets(h, 8, buf), 5);
  EXPECT_STREQ(buf, "line\n");
  EXPECT_EQ(Bfcls(h), 0);
}

// A device other than the null device may never end (/dev/zero,
// /dev/urandom): reading refuses it with -4 and BfDevChk names it, so a
// reader can say why; writing to one is left as it was.
TEST_F(BfLocal, ReadingRefusesDevicesThatNeverEnd) {
  for (const char* dev : {"/dev/zero", "/dev/urandom"}) {
    SCOPED_TRACE(dev);
    if (access(dev, R_OK) != 0) continue;
    EXPECT_EQ(Open(dev, "TR"), -4);
    EXPECT_EQ(Open(dev, "DR"), -4);
    EXPECT_EQ(BfDevChk(dev), 1);
    EXPECT_EQ(BfGetHdl(0), nullptr);
  }
  ASSERT_EQ(symlink("/dev/zero", "zero.lnk"), 0);
  EXPECT_EQ(Open("zero.lnk", "TR"), -4);
  ASSERT_EQ(symlink("/dev/null", "null.lnk"), 0);
  const int h = Open("null.lnk", "TR");
  ASSERT_GE(h, 0);
  EXPECT_EQ(Bfcls(h), 0);
  WriteFile("plain.txt", "x\n");
  for (const char* p : {"/dev/null", "null.lnk", "plain.txt", "no-such-file", "."})
    EXPECT_EQ(BfDevChk(p), 0) << p;
  const int w = Open("/dev/zero", "DW");
  ASSERT_GE(w, 0);
  EXPECT_EQ(Bfcls(w), 0);
}

// A line that holds NUL bytes has its full length, so that a line which
// begins with one is not taken for the end of the file.
TEST_F(BfLocal, LinesWithNulBytesCountEveryByte) {
  WriteFile("nul.txt", std::string("\0ab\r\n\0\nc\0", 9));
  int h = Open("nul.txt", "TR");
  ASSERT_GE(h, 0);
  char buf[16];
  EXPECT_EQ(Bfgets(h, 8, buf), 4);
  EXPECT_EQ(std::string(buf, 4), std::string("\0ab\n", 4));
  EXPECT_EQ(Bfgets(h, 8, buf), 2);
  EXPECT_EQ(std::string(buf, 2), std::string("\0\n", 2));
  EXPECT_EQ(Bfgets(h, 8, buf), 2);
  EXPECT_EQ(std::string(buf, 3), std::string("c\0\0", 3));  // the last line, unended
  EXPECT_EQ(Bfgets(h, 8, buf), 0);
  EXPECT_EQ(Bfcls(h), 0);
}

TEST_F(BfLocal, AccessDeniedGivesMinus5) {
  if (geteuid() == 0) GTEST_SKIP() << "root passes every permission check";
  WriteFile("secret", "x");
  ASSERT_EQ(chmod("secret", 0), 0);
  EXPECT_EQ(Open("secret", "DR"), -5);
  EXPECT_EQ(Open("secret", "DW"), -5);
}

TEST_F(BfLocal, StatGivesKindPermissionsSizeAndTimes) {
  WriteFile("s", std::string(1234, 'x'));
  ASSERT_EQ(chmod("s", 0751), 0);
  struct stat st;
  ASSERT_EQ(stat("s", &st), 0);
  char kind = 0;
  char perm[10];
  std::memset(perm, '?', sizeof(perm));
  std::int32_t rec[6] = {};
  ASSERT_EQ(Bfstat("", "s", &kind, perm, rec), 0);
  EXPECT_EQ(kind, 'F');
  EXPECT_STREQ(perm, "RWXR-X--X");
  EXPECT_EQ(rec[0], static_cast<std::int32_t>(getuid()));
  EXPECT_EQ(rec[1], static_cast<std::int32_t>(st.st_gid));
  EXPECT_EQ(rec[2], 1234);
  EXPECT_EQ(rec[4], static_cast<std::int32_t>(st.st_mtime));
  EXPECT_EQ(rec[5], static_cast<std::int32_t>(st.st_ctime));

  ASSERT_EQ(mkdir("d", 0700), 0);
  ASSERT_EQ(Bfstat(Bfhost(), "d", &kind, perm, rec), 0);
  EXPECT_EQ(kind, 'D');
  EXPECT_STREQ(perm, "RWX------");

  EXPECT_EQ(Bfstat("", "missing", &kind, perm, rec), -2);
}

}  // namespace
