// Page cache of the entity store: the page file's name and lifetime, room in
// pages, the replacement order of the 150 heads, write-back of changed pages
// only, growth of the file page table, failures of write-back and read-back,
// and a page file split into parts.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "entity/page_internal.h"
#include "tests/entity/page_fixture.h"

namespace page_test {
namespace {

using korvan_test::FileExists;
using korvan_test::ReadFile;
using korvan_test::WriteFile;

// Overwrites n bytes at offset of a file with the byte c.
void Scribble(const std::string& path, std::int64_t offset, std::int64_t n, char c) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(offset);
  std::string bytes(static_cast<std::size_t>(n), c);
  f.write(bytes.data(), static_cast<std::streamsize>(n));
}

// The int32 word at a byte offset of a file.
std::int32_t WordAt(const std::string& path, std::int64_t offset) {
  std::ifstream f(path, std::ios::binary);
  f.seekg(offset);
  std::int32_t w = 0;
  f.read(reinterpret_cast<char*>(&w), 4);
  return w;
}

TEST_F(PageTest, PageFileLivesFromStartToEnd) {
  EXPECT_EQ(NSapiPageTerm(), -1);
  EXPECT_EQ(NSapiPageFFre(0), -1);
  ASSERT_EQ(NSapiPageInit(), 0);
  EXPECT_TRUE(FileExists("FIGUREPAGE"));
  EXPECT_EQ(NSapiPageInit(), -1);
  EXPECT_EQ(NSapiPageFFre(256), -2);
  EXPECT_EQ(NSapiPageFFre(-1), -2);
  EXPECT_EQ(NSapiPageTerm(), 0);
  EXPECT_FALSE(FileExists("FIGUREPAGE"));

  setenv("FIGUREPAGE", "pages.tmp", 1);
  ASSERT_EQ(NSapiPageInit(), 0);
  EXPECT_TRUE(FileExists("pages.tmp"));
  EXPECT_FALSE(FileExists("FIGUREPAGE"));
  EXPECT_EQ(NSapiPageTerm(), 0);
  EXPECT_FALSE(FileExists("pages.tmp"));
}

// Two runs in one folder with one page file name: the second must neither
// delete the first one's page file nor make its own under that name, or the
// first loses its pages and fails at its end.
TEST_F(PageTest, APageFileInUseIsNeitherDeletedNorTaken) {
  ASSERT_EQ(NSapiPageInit(), 0);
  EXPECT_EQ(BfLckTst("FIGUREPAGE", '+'), -1);
  EXPECT_EQ(Bfdel(Bfhost(), "FIGUREPAGE"), -2);
  EXPECT_TRUE(FileExists("FIGUREPAGE"));
  EXPECT_EQ(NSapiPageTerm(), 0);  // its lock let go before its own delete
  EXPECT_FALSE(FileExists("FIGUREPAGE"));

  // Another run's page file, held as a started cache holds it.
  WriteFile("FIGUREPAGE", "pages of another run");
  const int other = BfLckHold("FIGUREPAGE");
  ASSERT_GE(other, 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSapiPageInit(), -999);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n### NSapiPageInit ERROR : page file FIGUREPAGE is in use by another run; give "
            "each run of one folder its own FIGUREPAGE\n");
  EXPECT_NE(NSapixPagFil.started, NSAPI_STARTED);
  EXPECT_EQ(ReadFile("FIGUREPAGE"), "pages of another run");
  BfLckFree(other);
  ASSERT_EQ(NSapiPageInit(), 0);  // a page file no run holds is stale
  EXPECT_EQ(FileSize("FIGUREPAGE"), 0);
}

TEST_F(PageTest, StaleRegularPageFileIsReplaced) {
  WriteFile("FIGUREPAGE", "left behind by an earlier run");
  ASSERT_EQ(NSapiPageInit(), 0);
  EXPECT_EQ(FileSize("FIGUREPAGE"), 0);
}

TEST_F(PageTest, NameOfAnythingButARegularFileIsNeitherDeletedNorUsed) {
  ASSERT_EQ(mkdir("tree", 0755), 0);
  WriteFile("tree/keep", "keep");
  WriteFile("target", "target");
  ASSERT_EQ(symlink("target", "link"), 0);
  for (const char* name : {"tree", "link"}) {
    SCOPED_TRACE(name);
    setenv("FIGUREPAGE", name, 1);
    EXPECT_EQ(NSapiPageInit(), -999);
    EXPECT_NE(NSapixPagFil.started, NSAPI_STARTED);
  }
  EXPECT_EQ(ReadFile("tree/keep"), "keep");
  EXPECT_EQ(ReadFile("target"), "target");
  struct stat st;
  ASSERT_EQ(lstat("link", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A page file name that the file layer could only cut is refused before
// anything is deleted or made: the file that the cut name would name stays.
TEST_F(PageTest, OverLongPageFileNameIsRefusedAndNothingDeleted) {
  const std::string cut(255, 'p');  // what a cut to the path buffer would leave
  WriteFile(cut, "another file");
  struct Case {
    const char* what;
    std::string name;
  } cases[] = {
      {"longer than the path buffer", cut + "zzzz"},
      {"parts would not fit the path buffer", std::string(251, 'q')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("FIGUREPAGE", c.name.c_str(), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSapiPageInit(), -999);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n### NSapiPageInit ERROR : page file name (FIGUREPAGE) longer than 250 "
              "characters\n");
    EXPECT_NE(NSapixPagFil.started, NSAPI_STARTED);
  }
  EXPECT_EQ(ReadFile(cut), "another file");
  EXPECT_FALSE(FileExists(std::string(251, 'q')));

  // The longest accepted name: its parts still fit.
  const std::string longest(250, 'r');
  setenv("FIGUREPAGE", longest.c_str(), 1);
  ASSERT_EQ(NSapiPageInit(), 0);
  EXPECT_TRUE(FileExists(longest));
  EXPECT_EQ(NSapiPageTerm(), 0);
  EXPECT_FALSE(FileExists(longest));
  EXPECT_EQ(ReadFile(cut), "another file");
}

TEST_F(PageTest, RoomIsGrantedInPagesOfTheChain) {
  ASSERT_EQ(NSapiPageInit(), 0);
  std::int32_t maxpage = 0, page = 0, adr = 0, grant = 0;
  void* room = nullptr;
  ASSERT_EQ(NSapiPageFAsg(3, &maxpage, 100, &page, &adr, &grant, &room), 0);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(maxpage, 1);
  EXPECT_EQ(NSapixPagFil.fstpag[3], 1);
  EXPECT_EQ(adr, 1);
  EXPECT_EQ(grant, 100);
  EXPECT_EQ(room, NSapiPageEnt(1)->mphedSP->buffer);

  // Exactly the free words fit and leave the page full.
  ASSERT_EQ(NSapiPageFAsg(3, &maxpage, NSAPI_PAGWRD - 100, &page, &adr, &grant, &room), 0);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(adr, 401);
  EXPECT_EQ(grant, NSAPI_PAGWRD - 100);
  EXPECT_EQ(NSapiPageEnt(1)->frewrd, 0);
  ASSERT_EQ(NSapiPageFAsg(3, &maxpage, 1, &page, &adr, &grant, &room), 0);
  EXPECT_EQ(page, 2);
  EXPECT_EQ(adr, 1);
  EXPECT_EQ(NSapiPageEnt(1)->next, 2);

  // A request beyond a page is granted a page, then the rest in the next one.
  std::int32_t other = 0;
  ASSERT_EQ(NSapiPageFAsg(4, &other, NSAPI_PAGWRD + 1, &page, &adr, &grant, &room), 1);
  EXPECT_EQ(page, 3);
  EXPECT_EQ(grant, NSAPI_PAGWRD);
  EXPECT_EQ(NSapiPageEnt(3)->nxtadr, 1);
  ASSERT_EQ(NSapiPageFAsg(4, &other, 1, &page, &adr, &grant, &room), 0);
  EXPECT_EQ(page, 4);
  EXPECT_EQ(adr, 1);
  EXPECT_EQ(grant, 1);
  EXPECT_EQ(NSapiPageEnt(3)->next, 4);
  EXPECT_EQ(NSapixPagFil.fstpag[4], 3);

  EXPECT_EQ(NSapiPageFAsg(256, &other, 1, &page, &adr, &grant, &room), -2);
}

TEST_F(PageTest, FreedPagesAreHandedOutFirst) {
  ASSERT_EQ(NSapiPageInit(), 0);
  std::int32_t m1 = 0, m2 = 0;
  ASSERT_EQ(FillPage(1, &m1, 10), 1);
  ASSERT_EQ(FillPage(1, &m1, 20), 2);
  ASSERT_EQ(FillPage(2, &m2, 30), 3);
  ASSERT_EQ(NSapiPageFFre(1), 0);
  EXPECT_EQ(NSapixPagFil.fstpag[1], 0);
  EXPECT_EQ(NSapiPageEnt(1)->mphedSP, nullptr);
  EXPECT_EQ(NSapiPageEnt(1)->frewrd, NSAPI_PAGWRD);
  EXPECT_EQ(NSapiPageFFre(1), 0);  // an empty chain: nothing happens
  EXPECT_EQ(FillPage(2, &m2, 40), 1);
  EXPECT_EQ(FillPage(2, &m2, 50), 2);
  EXPECT_EQ(FillPage(2, &m2, 60), 4);
  EXPECT_EQ(NSapiPageEnt(3)->next, 1);
  EXPECT_EQ(NSapiPageEnt(1)->next, 2);
  EXPECT_TRUE(Holds(3, 30));
}

TEST_F(PageTest, HeadsAreReusedInTheOrderTheyReceivedTheirPages) {
  ASSERT_EQ(NSapiPageInit(), 0);
  std::int32_t m = 0;
  for (std::int32_t k = 1; k <= NSAPI_MPGNUM; ++k) ASSERT_EQ(FillPage(0, &m, k * 100000), k);
  EXPECT_EQ(FileSize("FIGUREPAGE"), 0);
  NSapiMPage* first = NSapiPageEnt(1)->mphedSP;

  // Using page 1 again does not move its head: the 151st page still takes it.
  ASSERT_TRUE(Holds(1, 100000));
  ASSERT_EQ(FillPage(0, &m, 151 * 100000), 151);
  EXPECT_EQ(NSapiPageEnt(151)->mphedSP, first);
  EXPECT_EQ(NSapiPageEnt(1)->mphedSP, nullptr);
  EXPECT_EQ(NSapiPageEnt(1)->pgfadr, 1);
  EXPECT_EQ(FileSize("FIGUREPAGE"), NSAPI_PAGSIZ);

  // Page 1 comes back with its content and takes the head of page 2.
  NSapiMPage* second = NSapiPageEnt(2)->mphedSP;
  ASSERT_TRUE(Holds(1, 100000));
  EXPECT_EQ(NSapiPageEnt(1)->mphedSP, second);
  EXPECT_EQ(NSapiPageEnt(1)->mphedSP->state, 2);
  EXPECT_EQ(NSapiPageEnt(2)->mphedSP, nullptr);
  EXPECT_EQ(NSapiPageEnt(2)->pgfadr, 2);
  ASSERT_TRUE(Holds(2, 200000));
  EXPECT_EQ(NSapiPageEnt(3)->mphedSP, nullptr);
  EXPECT_TRUE(Holds(3, 300000));
  EXPECT_TRUE(Holds(151, 151 * 100000));
}

TEST_F(PageTest, OnlyChangedPagesAreWrittenBackAndToTheirFirstPlace) {
  ASSERT_EQ(NSapiPageInit(), 0);
  std::int32_t m = 0, page = 0, adr = 0, grant = 0;
  void* room = nullptr;
  ASSERT_EQ(NSapiPageFAsg(0, &m, 10, &page, &adr, &grant, &room), 0);
  static_cast<std::int32_t*>(room)[0] = 7;
  std::int32_t other = 0;
  for (std::int32_t k = 0; k < NSAPI_MPGNUM; ++k) ASSERT_NE(FillPage(1, &other, k), 0);
  ASSERT_EQ(NSapiPageEnt(1)->pgfadr, 1);
  EXPECT_EQ(WordAt("FIGUREPAGE", 0), 7);

  // Read back unchanged, then evicted again: the page file is not written.
  NSapiMPage* h = nullptr;
  ASSERT_EQ(NSapiPageMAsg(1, &h), 0);
  EXPECT_EQ(h->state, 2);
  Scribble("FIGUREPAGE", 0, 4, 'x');
  for (std::int32_t k = 0; k < NSAPI_MPGNUM; ++k) ASSERT_NE(FillPage(1, &other, k), 0);
  ASSERT_EQ(NSapiPageEnt(1)->mphedSP, nullptr);
  EXPECT_EQ(WordAt("FIGUREPAGE", 0), 0x78787878);

  // Changed after coming back: written again, at its first place.
  ASSERT_EQ(NSapiPageFAsg(0, &m, 1, &page, &adr, &grant, &room), 0);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(adr, 41);
  static_cast<std::int32_t*>(room)[0] = 8;
  for (std::int32_t k = 0; k < NSAPI_MPGNUM; ++k) ASSERT_NE(FillPage(1, &other, k), 0);
  EXPECT_EQ(NSapiPageEnt(1)->pgfadr, 1);
  EXPECT_EQ(WordAt("FIGUREPAGE", 40), 8);
}

TEST_F(PageTest, TheThousandAndFirstPageGrowsTheTable) {
  ASSERT_EQ(NSapiPageInit(), 0);
  std::int32_t m = 0;
  for (std::int32_t k = 1; k <= NSAPI_FPGSTP; ++k) ASSERT_EQ(FillPage(5, &m, k), k);
  EXPECT_EQ(NSapixPagFil.tblsiz, NSAPI_FPGSTP);
  ASSERT_EQ(FillPage(5, &m, 1001), 1001);
  EXPECT_EQ(NSapixPagFil.tblsiz, 2 * NSAPI_FPGSTP);
  EXPECT_EQ(NSapixPagFil.frehed, 1002);
  for (std::int32_t k = 1; k <= NSAPI_FPGSTP; ++k) ASSERT_EQ(NSapiPageEnt(k)->next, k + 1);
  EXPECT_TRUE(Holds(1, 1));
  EXPECT_TRUE(Holds(1000, 1000));
}

TEST_F(PageTest, PageFileSplitsIntoPartsAndPagesComeBackFromThem) {
  NSapixDivMax = 2 * static_cast<std::int64_t>(NSAPI_PAGSIZ);
  ASSERT_EQ(NSapiPageInit(), 0);
  testing::internal::CaptureStdout();
  std::int32_t m = 0;
  for (std::int32_t k = 1; k <= NSAPI_MPGNUM + 6; ++k) ASSERT_EQ(FillPage(0, &m, k * 1000), k);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "### ファイル作成 : FIGUREPAGE)001( ###\n"
            "### ファイル作成 : FIGUREPAGE)002( ###\n");
  EXPECT_EQ(FileSize("FIGUREPAGE"), 2 * NSAPI_PAGSIZ);
  EXPECT_EQ(FileSize("FIGUREPAGE)001("), 2 * NSAPI_PAGSIZ);
  EXPECT_EQ(FileSize("FIGUREPAGE)002("), 2 * NSAPI_PAGSIZ);
  // Bringing them back writes the pages they displace into further parts.
  testing::internal::CaptureStdout();
  for (std::int32_t k = 1; k <= 6; ++k) EXPECT_TRUE(Holds(k, k * 1000)) << k;
  EXPECT_NE(testing::internal::GetCapturedStdout().find("FIGUREPAGE)003("), std::string::npos);
  ASSERT_EQ(NSapiPageTerm(), 0);
  EXPECT_FALSE(FileExists("FIGUREPAGE"));
  EXPECT_FALSE(FileExists("FIGUREPAGE)001("));
  EXPECT_FALSE(FileExists("FIGUREPAGE)002("));
  EXPECT_FALSE(FileExists("FIGUREPAGE)003("));
}

TEST_F(PageTest, FailedWriteBackKeepsThePageAndFails) {
  NSapixDivMax = 2 * static_cast<std::int64_t>(NSAPI_PAGSIZ);
  ASSERT_EQ(mkdir("FIGUREPAGE)001(", 0755), 0);
  ASSERT_EQ(NSapiPageInit(), 0);
  std::int32_t m = 0;
  for (std::int32_t k = 1; k <= NSAPI_MPGNUM + 2; ++k) ASSERT_EQ(FillPage(0, &m, k * 10), k);
  testing::internal::CaptureStdout();
  std::int32_t page = 0, adr = 0, grant = 0;
  void* room = nullptr;
  EXPECT_EQ(NSapiPageFAsg(0, &m, NSAPI_PAGWRD, &page, &adr, &grant, &room), -999);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("### NSapiAsgDivFl ERROR  stat = -5 ###\n"), std::string::npos) << out;
  EXPECT_EQ(NSapiPageEnt(3)->pgfadr, 0);
  ASSERT_NE(NSapiPageEnt(3)->mphedSP, nullptr);
  EXPECT_EQ(NSapiPageEnt(3)->mphedSP->state, 1);
  EXPECT_TRUE(Holds(3, 30));
}

TEST_F(PageTest, PageThatDoesNotComeBackWholeFailsTheRequest) {
  ASSERT_EQ(NSapiPageInit(), 0);
  std::int32_t m = 0;
  for (std::int32_t k = 1; k <= NSAPI_MPGNUM + 1; ++k) ASSERT_EQ(FillPage(0, &m, k), k);
  ASSERT_EQ(NSapiPageEnt(1)->pgfadr, 1);
  struct Case {
    off_t length;
    const char* out;
  };
  for (const Case& c : {Case{1000, ""}, Case{0,
                                                    "### 読み込みデータバイト数＝０ ###\n"
                                                    "### ファイル番号　： FIGUREPAGE)000( ###\n"
                                                    "### ページ番号 = 1 ###\n"}}) {
    SCOPED_TRACE(c.length);
    ASSERT_EQ(truncate("FIGUREPAGE", c.length), 0);
    NSapiMPage* oldest = NSapiPageEnt(2)->mphedSP;
    testing::internal::CaptureStdout();
    NSapiMPage* h = nullptr;
    EXPECT_EQ(NSapiPageMAsg(1, &h), -999);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(NSapiPageEnt(1)->mphedSP, nullptr);
    EXPECT_EQ(NSapiPageEnt(2)->mphedSP, oldest);
    EXPECT_TRUE(Holds(2, 2));
  }
}

TEST_F(PageTest, StoredBlockIsAddressedInPlaceOrCopied) {
  ASSERT_EQ(NSapiPageInit(), 0);
  std::int32_t m = 0;
  for (std::int32_t k = 1; k <= 3; ++k) ASSERT_EQ(FillPage(7, &m, k * 1000000), k);
  NSapiEntId id{};
  id.type = 220;
  id.fpage = 1;
  id.fadrs = 4 * 100 + 1;
  id.size = NSAPI_PAGWRD - 100;
  void* buf = nullptr;
  ASSERT_EQ(NSapiGetBuf(&id, &buf), 0);
  EXPECT_EQ(buf, NSapiPageEnt(1)->mphedSP->buffer + 400);

  // One word more runs into page 2, and on over the whole of it into page 3.
  struct Case {
    std::int32_t type, size;
  };
  for (const Case& c : {Case{220, NSAPI_PAGWRD - 99}, Case{1720, 2 * NSAPI_PAGWRD}}) {
    SCOPED_TRACE(c.type);
    id.type = c.type;
    id.size = c.size;
    ASSERT_EQ(NSapiGetBuf(&id, &buf), 1);
    auto* w = static_cast<const std::int32_t*>(buf);
    for (std::int32_t i = 0; i < c.size; ++i) {
      std::int32_t word = 100 + i;
      std::int32_t expect = (word / NSAPI_PAGWRD + 1) * 1000000 + word % NSAPI_PAGWRD;
      ASSERT_EQ(w[i], expect) << i;
    }
    if (c.type == 1720) {
      std::free(buf);
    } else {
      EXPECT_EQ(BmFreeArea(buf), 0);
    }
  }

  // A chain that ends before the block does, or an address no block has.
  id.type = 220;
  id.size = 3 * NSAPI_PAGWRD;
  EXPECT_EQ(NSapiGetBuf(&id, &buf), -999);
  EXPECT_EQ(buf, nullptr);
  id.size = 10;
  for (std::int32_t fadrs : {0, 3, NSAPI_PAGSIZ + 1}) {
    id.fadrs = fadrs;
    EXPECT_EQ(NSapiGetBuf(&id, &buf), -999) << fadrs;
  }
  id.fadrs = 1;
  id.fpage = 9999;
  EXPECT_EQ(NSapiGetBuf(&id, &buf), -999);
}

}  // namespace
}  // namespace page_test
