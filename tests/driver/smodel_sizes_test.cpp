// Sizes of the temporary files of SET S_MODEL: the three names from the
// environment, the largest sizes measured, the block printed in kilobytes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "driver/nskvn.h"
#include "machining/offset/nskvn_mch.h"

namespace {

void Sized(const char* name, long bytes) {
  std::ofstream f(name, std::ios::binary);
  f.seekp(bytes - 1);
  f.put('\0');
}

std::string Print() {
  testing::internal::CaptureStdout();
  NSkvnChkSiz02();
  NSkvnChkSiz01();
  NSkvnPrtFSiz();
  return testing::internal::GetCapturedStdout();
}

std::string Block(int fig, int tmp, int ply) {
  return "=-=-=-= 最大ファイル・サイズ(Kbyte) =-=-=-=\n        多面体近似 : " + std::to_string(fig) +
         "\n        一時折れ線 : " + std::to_string(tmp) + "\n        形状折れ線 : " +
         std::to_string(ply) + "\n=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=\n";
}

TEST(FileSizes, NamesSizesAndTheBlock) {
  unsetenv("NSPLBFIGFILE");
  setenv("FIGUREPAGE", "page.bin", 1);
  setenv("NSPLBTMPFILE", "tmp.bin", 1);
  NSkvnIniFSiz();
  EXPECT_EQ(Print(), "") << "one name missing: nothing measured or printed";
  setenv("NSPLBFIGFILE", "ply.bin", 1);
  NSkvnIniFSiz();
  EXPECT_EQ(Print(), Block(0, 0, 0)) << "files that do not exist";
  Sized("page.bin", 1048575);
  Sized("tmp.bin", 1048576);
  Sized("ply.bin", 4096);
  EXPECT_EQ(Print(), Block(1023, 1024, 4));
  // The largest size stays when a file shrinks.
  std::ofstream("tmp.bin", std::ios::trunc).put('x');
  EXPECT_EQ(Print(), Block(1023, 1024, 4));
  unsetenv("FIGUREPAGE");
  unsetenv("NSPLBTMPFILE");
  unsetenv("NSPLBFIGFILE");
}

TEST(BoundaryLineDump, RefusesARecordWithoutLines) {
  EXPECT_EQ(NSkvnDspStr18(nullptr), -1);
  NSkvnfBndLine none{2, nullptr};
  EXPECT_EQ(NSkvnDspStr18(&none), -1);
  NSkvnfBndLine empty{0, nullptr};
  EXPECT_EQ(NSkvnDspStr18(&empty), 0);
}

}  // namespace
