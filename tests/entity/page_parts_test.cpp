// Page file parts: a file of pages split over a base file and numbered part
// files, positioning and reading across them, closing, the record table and
// the private creation of the files.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "entity/page_internal.h"
#include "tests/entity/page_fixture.h"

namespace page_test {
namespace {

using korvan_test::FileExists;
using korvan_test::ReadFile;
using korvan_test::WriteFile;

constexpr std::int32_t kPage = 16;

class PartTest : public PageTest {
 protected:
  // Opens "base" with parts of at most three pages of 16 bytes.
  int OpenBase() {
    NSapixDivMax = 3 * kPage;
    return NSapiBfopnEx("", "base", "DW+", "B");
  }
  // Writes page r filled with the letter c.
  static int WritePage(int h, std::int32_t r, char c) {
    int rc = NSapiBfseekEx(h, r, kPage, "T");
    if (rc < 0) return rc;
    std::string bytes(kPage, c);
    return NSapiBfwrtEx(h, kPage, bytes.data());
  }
  // Reads n bytes from page r; the bytes, or "" when a step fails.
  static std::string ReadAt(int h, std::int32_t r, std::int32_t n, int* rcP) {
    *rcP = NSapiBfseekEx(h, r, kPage, "T");
    if (*rcP < 0) return "";
    std::string bytes(static_cast<std::size_t>(n), '\0');
    *rcP = NSapiBfredEx(h, n, bytes.data());
    return bytes;
  }
};

TEST_F(PartTest, PagesBeyondThePartLimitGoToNumberedParts) {
  int h = OpenBase();
  ASSERT_GE(h, 0);
  testing::internal::CaptureStdout();
  for (std::int32_t r = 0; r < 7; ++r) ASSERT_EQ(WritePage(h, r, static_cast<char>('a' + r)), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "### ファイル作成 : base)001( ###\n"
            "### ファイル作成 : base)002( ###\n");
  EXPECT_EQ(ReadFile("base"), std::string(16, 'a') + std::string(16, 'b') + std::string(16, 'c'));
  EXPECT_EQ(ReadFile("base)001("),
            std::string(16, 'd') + std::string(16, 'e') + std::string(16, 'f'));
  EXPECT_EQ(ReadFile("base)002("), std::string(16, 'g'));

  int rc = 0;
  EXPECT_EQ(ReadAt(h, 3, kPage, &rc), std::string(16, 'd'));
  EXPECT_EQ(rc, kPage);
  EXPECT_EQ(ReadAt(h, 6, kPage, &rc), std::string(16, 'g'));
  // The page after the newest part's last is where the next page goes.
  ASSERT_EQ(WritePage(h, 7, 'h'), 0);
  EXPECT_EQ(ReadAt(h, 6, 2 * kPage, &rc), std::string(16, 'g') + std::string(16, 'h'));
  EXPECT_EQ(ReadFile("base)002("), std::string(16, 'g') + std::string(16, 'h'));
  // A page written again stays in its place.
  ASSERT_EQ(WritePage(h, 4, 'E'), 0);
  EXPECT_EQ(ReadAt(h, 3, 3 * kPage, &rc),
            std::string(16, 'd') + std::string(16, 'E') + std::string(16, 'f'));
  EXPECT_EQ(ReadFile("base)001("),
            std::string(16, 'd') + std::string(16, 'E') + std::string(16, 'f'));

  testing::internal::CaptureStdout();
  EXPECT_EQ(NSapiBfseekEx(h, 9, kPage, "T"), -999);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "### Bfseek ERROR  stat = -999 ###\n");
}

TEST_F(PartTest, ReadsCrossIntoTheNextPartAndStopWhereThereIsNone) {
  int h = OpenBase();
  ASSERT_GE(h, 0);
  testing::internal::CaptureStdout();
  for (std::int32_t r = 0; r < 5; ++r) ASSERT_EQ(WritePage(h, r, static_cast<char>('a' + r)), 0);
  testing::internal::GetCapturedStdout();

  testing::internal::CaptureStdout();
  int rc = 0;
  std::string got = ReadAt(h, 2, 2 * kPage, &rc);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "### BfredEX中ファイルをまたいだ！　###\n"
            "### ファイル番号　： base)000( ###\n");
  EXPECT_EQ(rc, kPage);  // the result of the last read
  EXPECT_EQ(got, std::string(16, 'c') + std::string(16, 'd'));
  // Positions follow the read: the next read goes on in part 1.
  std::string next(kPage, '\0');
  EXPECT_EQ(NSapiBfredEx(h, kPage, next.data()), kPage);
  EXPECT_EQ(next, std::string(16, 'e'));

  testing::internal::CaptureStdout();
  ReadAt(h, 4, 2 * kPage, &rc);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "### BfredEX中ファイルをまたいだ！　###\n"
            "### ファイル番号　： base)001( ###\n"
            "### 分割ファイルが存在しない ###\n");
  EXPECT_EQ(rc, -5);
}

TEST_F(PartTest, CloseClosesEveryFileAndDeletesOnlyTheParts) {
  int h = OpenBase();
  ASSERT_GE(h, 0);
  testing::internal::CaptureStdout();
  for (std::int32_t r = 0; r < 7; ++r) ASSERT_EQ(WritePage(h, r, 'x'), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(NSapiBfclsEx(h), 0);
  EXPECT_TRUE(FileExists("base"));
  EXPECT_FALSE(FileExists("base)001("));
  EXPECT_FALSE(FileExists("base)002("));
  // The record stays, but its closed handle names nothing any more.
  EXPECT_EQ(NSapiLookUp(h), -1);
}

TEST_F(PartTest, OperationsOnAnUnknownHandleSayWhichStepFailed) {
  struct Case {
    const char* what;
    int status;
  };
  std::string buf(kPage, '\0');
  const Case cases[] = {{"close", -3}, {"seek", -4}, {"write", -6}, {"read", -6}, {"part", -7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStdout();
    int rc = 0;
    std::string w = c.what;
    if (w == "close") rc = NSapiBfclsEx(42);
    if (w == "seek") rc = NSapiBfseekEx(42, 0, kPage, "T");
    if (w == "write") rc = NSapiBfwrtEx(42, kPage, buf.data());
    if (w == "read") rc = NSapiBfredEx(42, kPage, buf.data());
    if (w == "part") rc = NSapiAsgDivFl(42);
    EXPECT_EQ(rc, c.status);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "### NSapiLookUp ERROR  stat = " + std::to_string(c.status) + " ###\n");
  }
  EXPECT_EQ(NSapiLookUp(42), -1);
}

TEST_F(PartTest, RecordsAreFoundWhileLastUsedAndTheTableHoldsTwoHundredFiftyFive) {
  int first = NSapiBfopnEx("", "one", "DW+", "B");
  ASSERT_GE(first, 0);
  ASSERT_EQ(NSapiBfclsEx(first), 0);
  int second = NSapiBfopnEx("", "two", "DW+", "B");
  ASSERT_GE(second, 0);
  EXPECT_EQ(NSapiLookUp(second), 1);
  ASSERT_EQ(NSapiBfclsEx(second), 0);

  for (int k = 3; k <= 255; ++k) {
    std::string name = "f" + std::to_string(k);
    int h = NSapiBfopnEx("", name.c_str(), "DW+", "B");
    ASSERT_GE(h, 0) << k;
    ASSERT_EQ(NSapiBfclsEx(h), 0);
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSapiBfopnEx("", "f256", "DW+", "B"), -999);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "### NSapiAddFlknr ERROR  stat = -999 ###\n");
  EXPECT_FALSE(FileExists("f256"));
}

TEST_F(PartTest, FilesAreMadeNewAndNothingButThemIsReplaced) {
  // The base name taken by a link: not followed, not opened.
  WriteFile("target", "target");
  ASSERT_EQ(symlink("target", "base"), 0);
  testing::internal::CaptureStdout();
  EXPECT_LT(OpenBase(), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ReadFile("target"), "target");
  ASSERT_EQ(unlink("base"), 0);

  // A part left by an earlier run is replaced; a link in a part's place
  // stops the file from growing.
  WriteFile("base)001(", "stale");
  ASSERT_EQ(symlink("target", "base)002("), 0);
  int h = OpenBase();
  ASSERT_GE(h, 0);
  testing::internal::CaptureStdout();
  for (std::int32_t r = 0; r < 6; ++r) ASSERT_EQ(WritePage(h, r, 'p'), 0);
  EXPECT_EQ(WritePage(h, 6, 'q'), -5);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("### NSapiAsgDivFl ERROR  stat = -5 ###\n"), std::string::npos) << out;
  EXPECT_EQ(ReadFile("base)001("), std::string(48, 'p'));
  EXPECT_EQ(ReadFile("target"), "target");
}

}  // namespace
}  // namespace page_test
