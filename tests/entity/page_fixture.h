// Fixture of the page file tests: the memory manager, the file layer and the
// table of page-file parts started; the page file ended and the part size
// limit restored after each test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "base/bf.h"
#include "base/bm.h"
#include "entity/page_internal.h"
#include "tests/support/bf_cleanup.h"
#include "tests/support/bm_held.h"
#include "tests/support/test_dirs.h"

namespace page_test {

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("FIGUREPAGE");
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    ASSERT_EQ(Bfini(), 0);
    ASSERT_EQ(NSapiBfInitEx(), 0);
  }
  void TearDown() override {
    if (NSapixPagFil.started == NSAPI_STARTED) NSapiPageTerm();
    NSapixDivMax = NSAPI_DIVMAX;
    korvan_test::CloseBfHandles();  // the files of parts a test left open
    Bftrm();
    held_.Check();
    BmTerm();
  }

  korvan_test::BmHeldCheck held_;

  // Asks for one whole page of model m behind *maxpage and fills it with the
  // word tag; the page number, or 0 when the request failed.
  static std::int32_t FillPage(std::int32_t m, std::int32_t* maxpage, std::int32_t tag) {
    std::int32_t page = 0, adr = 0, grant = 0;
    void* room = nullptr;
    if (NSapiPageFAsg(m, maxpage, NSAPI_PAGWRD, &page, &adr, &grant, &room) != 0) return 0;
    if (adr != 1 || grant != NSAPI_PAGWRD) return 0;
    auto* w = static_cast<std::int32_t*>(room);
    for (std::int32_t i = 0; i < grant; ++i) w[i] = tag + i;
    return page;
  }

  // True when page k is in memory and holds the words of FillPage(tag).
  static bool Holds(std::int32_t k, std::int32_t tag) {
    NSapiMPage* h = nullptr;
    if (NSapiPageMAsg(k, &h) != 0 || h == nullptr) return false;
    auto* w = reinterpret_cast<const std::int32_t*>(h->buffer);
    for (std::int32_t i = 0; i < NSAPI_PAGWRD; ++i)
      if (w[i] != tag + i) return false;
    return true;
  }

  // Size of a file; -1 when there is none.
  static std::int64_t FileSize(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
  }
};

}  // namespace page_test
