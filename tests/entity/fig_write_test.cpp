// Figure-file writer: the empty model, a model written byte for byte as the
// independent writer builds it, names, the write buffer and large blocks,
// growth of the directory and name tables, statuses, and the end of the
// module with a file still open.
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "tests/entity/fig_fixture.h"

namespace fig_test {
namespace {

using korvan_test::BuildFigure;
using korvan_test::FigGet32;
using korvan_test::ReadFile;

std::string LocalTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d-%H:%M:%S", &tm);
  return text;
}

TEST_F(FigTest, EmptyModelIsTheHeaderAlone) {
  ASSERT_EQ(NSfigPutOpn(nullptr, "empty.fig"), 0);
  // Nothing is written before the close: the file's time now is the one of
  // its creation.
  struct stat st;
  ASSERT_EQ(stat("empty.fig", &st), 0);
  ASSERT_EQ(NSfigPutCls(), 0);
  std::string file = ReadFile("empty.fig");
  ASSERT_EQ(file.size(), 184u);
  EXPECT_EQ(file.substr(0, 32), std::string("3RURU(Ver2.4)") + std::string(19, '\0'));
  EXPECT_EQ(file.substr(32, 8), std::string("QUENDAR") + '\0');
  EXPECT_EQ(file.substr(40, 24), std::string(24, '\0'));
  EXPECT_EQ(HeaderTime(file), LocalTime(st.st_mtime));
  EXPECT_EQ(HeaderTime(file).size(), 19u);
  EXPECT_EQ(file.substr(83, 13), std::string(13, '\0'));
  for (std::size_t off = 96; off < 144; off += 4) EXPECT_EQ(FigGet32(file, off), 0) << off;
  EXPECT_EQ(file.substr(144), std::string(40, '\0'));
}

TEST_F(FigTest, WrittenModelIsByteForByteTheIndependentWritersFile) {
  FigModel m = SampleModel();
  WriteModel("model.fig", m);
  std::string file = ReadFile("model.fig");
  m.ctime = HeaderTime(file);
  EXPECT_EQ(file, BuildFigure(m));
}

TEST_F(FigTest, NamesDecideTheKindAndTheNameEntry) {
  ASSERT_EQ(NSfigPutOpn(nullptr, "names.fig"), 0);
  std::string data = Str(entenc::tgt(0, 0));
  std::int32_t id = 0;
  ASSERT_EQ(NSfigPutEnt(1630, "", 32, 0, data.data(), 0, &id), 0);
  ASSERT_EQ(NSfigPutEnt(1630, nullptr, 32, 0, data.data(), 0, &id), 0);
  ASSERT_EQ(NSfigPutEnt(1630, "ABCDEFGHIJKLMNOPQRST", 32, 0, data.data(), 0, &id), 0);
  EXPECT_EQ(id, 3);
  ASSERT_EQ(NSfigPutCls(), 0);
  std::string file = ReadFile("names.fig");
  std::int32_t dir = FigGet32(file, 104);
  EXPECT_EQ(FigGet32(file, dir + 0), 1);
  EXPECT_EQ(FigGet32(file, dir + 64), 2);
  EXPECT_EQ(FigGet32(file, dir + 128), 1);
  std::int32_t nam = FigGet32(file, 136);
  ASSERT_EQ(FigGet32(file, 140), 48);
  EXPECT_EQ(FigGet32(file, nam), 1);
  EXPECT_EQ(file.substr(nam + 8, 16), std::string(16, '\0'));
  EXPECT_EQ(FigGet32(file, nam + 24), 3);
  EXPECT_EQ(file.substr(nam + 32, 16), std::string("ABCDEFGHIJKLMNO") + '\0');
}

TEST_F(FigTest, BlocksUpToTheBufferSizeAreBufferedLargerOnesWrittenStraight) {
  // A point set of 13,650 points is exactly 327,680 bytes; a byte string of
  // 327,649 bytes is one byte more.
  entenc::Point pts{};
  pts.nump = 13650;
  pts.pts.assign(13650, {1.0, 2.0, 3.0});
  std::string full = Str(entenc::point(pts));
  std::string over = Str(entenc::ustr(entenc::Bytes(327649, 0x5a)));
  ASSERT_EQ(full.size(), 327680u);
  ASSERT_EQ(over.size(), 327681u);
  std::string small = Str(entenc::tgt(1, 2));
  FigModel m;
  m.ents = {Ent(100, {}, 1, 0, false), Ent(3100, {}, 2, 0, false), Ent(1630, {}, 3, 0, false)};
  m.ents[0].data = full;
  m.ents[1].data = over;
  m.ents[2].data = small;
  WriteModel("big.fig", m);

  std::string file = ReadFile("big.fig");
  std::int32_t dir = FigGet32(file, 104);
  EXPECT_EQ(FigGet32(file, dir + 8), 184);
  EXPECT_EQ(FigGet32(file, dir + 64 + 8), 184 + 327680);
  EXPECT_EQ(FigGet32(file, dir + 128 + 8), 184 + 327680 + 327681);
  m.ctime = HeaderTime(file);
  EXPECT_EQ(file, BuildFigure(m));
}

TEST_F(FigTest, TablesGrowAndKeepTheirEntries) {
  ASSERT_EQ(NSfigPutOpn(nullptr, "many.fig"), 0);
  std::string data = Str(entenc::tgt(0, 0));
  for (std::int32_t k = 1; k <= 10001; ++k) {
    std::string name = "N" + std::to_string(k);
    std::int32_t id = 0;
    ASSERT_EQ(NSfigPutEnt(1630, k % 9 == 0 ? name.c_str() : nullptr, 32, k, data.data(), -k, &id),
              0);
    ASSERT_EQ(id, k);
  }
  EXPECT_EQ(NSfigxWrtFil.dircap, 20000);
  EXPECT_EQ(NSfigxWrtFil.namcap, 2000);
  ASSERT_EQ(NSfigPutCls(), 0);

  std::string file = ReadFile("many.fig");
  std::int32_t dir = FigGet32(file, 104);
  ASSERT_EQ(FigGet32(file, 108), 10001 * 64);
  std::int32_t nam = FigGet32(file, 136);
  ASSERT_EQ(FigGet32(file, 140), 1111 * 24);
  for (std::int32_t k = 1; k <= 10001; ++k) {
    std::size_t e = static_cast<std::size_t>(dir) + 64u * static_cast<std::size_t>(k - 1);
    ASSERT_EQ(FigGet32(file, e + 24), k);
    ASSERT_EQ(FigGet32(file, e + 60), -k);
    ASSERT_EQ(FigGet32(file, e + 8), 184 + 32 * (k - 1));
  }
  for (std::int32_t j = 1; j <= 1111; ++j) {
    std::size_t e = static_cast<std::size_t>(nam) + 24u * static_cast<std::size_t>(j - 1);
    ASSERT_EQ(FigGet32(file, e), 9 * j);
    ASSERT_EQ(std::string(file.c_str() + e + 8), "N" + std::to_string(9 * j));
  }
}

TEST_F(FigTest, AttributesAndTopologyGoWhereTheirNumbersSay) {
  ASSERT_EQ(NSfigPutOpn(nullptr, "a.fig"), 0);
  std::string data = Str(entenc::tgt(0, 0));
  std::int32_t id = 0;
  ASSERT_EQ(NSfigPutEnt(1630, nullptr, 32, 0, data.data(), 0, &id), 0);
  EXPECT_EQ(NSfigPutAtr(2, 4, "ABCD"), -3);
  EXPECT_EQ(NSfigPutAtr(-1, 4, "ABCD"), -3);
  EXPECT_EQ(NSfigPutAtr(1, 0, "ABCD"), -4);
  EXPECT_EQ(NSfigPutTop(2400, 8, "ABCDEFGH"), -3);
  EXPECT_EQ(NSfigPutTop(2100, 0, "ABCDEFGH"), -4);
  EXPECT_EQ(NSfigPutEnt(1630, nullptr, 0, 0, data.data(), 0, &id), -4);
  EXPECT_EQ(NSfigPutEnt(1630, nullptr, -32, 0, data.data(), 0, &id), -4);
  ASSERT_EQ(NSfigPutAtr(0, 6, "MODEL!"), 0);
  ASSERT_EQ(NSfigPutAtr(1, 4, "ENTA"), 0);
  ASSERT_EQ(NSfigPutTop(2300, 8, "VERTEX.."), 0);
  EXPECT_EQ(NSfigPutOpn(nullptr, "b.fig"), -2);
  ASSERT_EQ(NSfigPutCls(), 0);
  std::string file = ReadFile("a.fig");
  EXPECT_EQ(FigGet32(file, 96), 216);
  EXPECT_EQ(FigGet32(file, 100), 6);
  EXPECT_EQ(file.substr(216, 6), "MODEL!");
  std::int32_t dir = FigGet32(file, 104);
  EXPECT_EQ(FigGet32(file, dir + 16), 222);
  EXPECT_EQ(FigGet32(file, dir + 20), 4);
  EXPECT_EQ(FigGet32(file, 128), 226);
  EXPECT_EQ(FigGet32(file, 132), 8);
  EXPECT_EQ(FigGet32(file, 112), 0);
  EXPECT_EQ(FigGet32(file, 120), 0);
  EXPECT_FALSE(korvan_test::FileExists("b.fig"));
}

TEST_F(FigTest, WriterStatusesWithoutAnOpenFileOrModule) {
  std::int32_t id = 0;
  EXPECT_EQ(NSfigPutEnt(1630, nullptr, 32, 0, "x", 0, &id), -2);
  EXPECT_EQ(NSfigPutAtr(0, 4, "ABCD"), -2);
  EXPECT_EQ(NSfigPutTop(2100, 8, "ABCDEFGH"), -2);
  EXPECT_EQ(NSfigPutCls(), -2);
  ASSERT_EQ(mkdir("dir.fig", 0755), 0);
  EXPECT_EQ(NSfigPutOpn(nullptr, "dir.fig"), -3);
  EXPECT_EQ(NSfigPutOpn(nullptr, std::string(300, 'n').c_str()), -3);

  EXPECT_EQ(NSfigInit(), -1);
  ASSERT_EQ(NSfigTerm(), 0);
  EXPECT_EQ(NSfigTerm(), -1);
  EXPECT_EQ(NSfigPutOpn(nullptr, "x.fig"), -1);
  EXPECT_EQ(NSfigPutEnt(1630, nullptr, 32, 0, "x", 0, &id), -1);
  EXPECT_EQ(NSfigPutAtr(0, 4, "ABCD"), -1);
  EXPECT_EQ(NSfigPutTop(2100, 8, "ABCDEFGH"), -1);
  EXPECT_EQ(NSfigPutCls(), -1);
  ASSERT_EQ(NSfigInit(), 0);
}

TEST_F(FigTest, EndingTheModuleFinishesTheFileBeingWritten) {
  FigModel m = SampleModel();
  WriteModel("closed.fig", m);
  PutModel("ended.fig", m);
  ASSERT_EQ(NSfigTerm(), 0);
  std::string closed = ReadFile("closed.fig");
  std::string ended = ReadFile("ended.fig");
  ASSERT_EQ(closed.size(), ended.size());
  // Equal but for the creation time.
  closed.replace(64, 20, 20, '\0');
  ended.replace(64, 20, 20, '\0');
  EXPECT_EQ(closed, ended);
  ASSERT_EQ(NSfigInit(), 0);
}

}  // namespace
}  // namespace fig_test
