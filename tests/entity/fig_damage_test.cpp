// Damaged figure files: headers cut short, blocks beyond the end of the file,
// negative and overflowing sizes are refused at open; entity data that does
// not hold the record of its type code is refused at its read. A few hundred
// mutated files go through open and every read and each ends with a status.
#include <climits>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/entity/fig_fixture.h"

namespace fig_test {
namespace {

using korvan_test::BuildFigure;
using korvan_test::FigGet32;
using korvan_test::FigLayout;
using korvan_test::FigSet32;
using korvan_test::WriteFile;

struct Sample {
  std::string file;
  FigLayout lay;
};

Sample MakeSample() {
  Sample s;
  s.file = BuildFigure(SampleModel(), &s.lay);
  return s;
}

// Offset of a field of directory entry k (from 1).
std::size_t DirField(const Sample& s, int k, int field) {
  return static_cast<std::size_t>(s.lay.dir_ofs) + 64u * static_cast<std::size_t>(k - 1) +
         static_cast<std::size_t>(field);
}

struct Outcome {
  int open = 0;
  std::vector<int> data;  // NSfigGetData per entity
};

// Opens the file and reads all it announces, checking every status against
// the ones its operation may give.
Outcome ReadAll(const char* path) {
  Outcome out;
  std::int32_t fileid = 0, atrsiz = 0, entnum = 0, lopsiz = 0, bndsiz = 0, vtxsiz = 0;
  out.open = NSfigGetOpn(nullptr, path, &fileid, &atrsiz, &entnum, &lopsiz, &bndsiz, &vtxsiz);
  EXPECT_TRUE(std::set<int>({0, -3, -6, -8}).count(out.open)) << out.open;
  if (out.open != 0) return out;
  std::int32_t entid = 0;
  for (std::int32_t k = 1; k <= entnum; ++k) {
    std::int32_t type = 0, size = 0, atr = 0, cadid = 0, mark = 0;
    int rc = NSfigGetSeq02(fileid, &type, &entid, &size, &atr, &cadid, &mark);
    EXPECT_EQ(rc, k == entnum ? 1 : 0);
    std::int32_t ssize = 0, satr = 0;
    EXPECT_EQ(NSfigGetSiz(fileid, k, &ssize, &satr), 0);
    EXPECT_GT(ssize, 0);
    EXPECT_GE(satr, 0);
    std::vector<char> buf(static_cast<std::size_t>(ssize));
    std::int32_t got = 0;
    rc = NSfigGetData(fileid, k, ssize, &type, &got, buf.data());
    EXPECT_TRUE(rc == 0 || rc == -999) << rc;
    out.data.push_back(rc);
  }
  const std::int32_t tops[3][2] = {{2100, lopsiz}, {2200, bndsiz}, {2300, vtxsiz}};
  for (const auto& t : tops) {
    EXPECT_GE(t[1], 0);
    std::vector<char> buf(static_cast<std::size_t>(t[1]) + 1);
    std::int32_t got = 0;
    EXPECT_EQ(NSfigGetTop(fileid, t[0], t[1], &got, buf.data()), 0);
    EXPECT_EQ(got, t[1]);
  }
  EXPECT_EQ(NSfigGetCls(fileid), 0);
  return out;
}

// Writes the sample with one damage done to it and reads it all.
Outcome ReadDamaged(const Sample& s, const std::function<void(std::string*)>& damage) {
  std::string f = s.file;
  damage(&f);
  WriteFile("bad.fig", f);
  return ReadAll("bad.fig");
}

TEST_F(FigTest, DamagedHeadersDirectoriesAndBlocksAreRefusedAtOpen) {
  const Sample s = MakeSample();
  const std::int32_t size = static_cast<std::int32_t>(s.file.size());
  struct Case {
    const char* what;
    std::function<void(std::string*)> damage;
    int status;
  };
  const Case cases[] = {
      {"empty file", [](std::string* f) { f->clear(); }, -6},
      {"header cut short", [](std::string* f) { f->resize(100); }, -6},
      {"not a figure file", [](std::string* f) { *f = "not a fig!"; }, -3},
      {"directory cut off", [](std::string* f) { f->resize(184 + 10); }, -6},
      {"name table cut short", [](std::string* f) { f->resize(f->size() - 1); }, -6},
      {"directory at the end", [size](std::string* f) { FigSet32(f, 104, size); }, -6},
      {"directory size negative", [](std::string* f) { FigSet32(f, 108, -64); }, -6},
      {"directory offset overflowing",
       [](std::string* f) { FigSet32(f, 104, INT_MAX - 10); }, -6},
      {"directory offset negative", [](std::string* f) { FigSet32(f, 104, -184); }, -6},
      {"loops beyond the end", [size](std::string* f) { FigSet32(f, 112, size - 8); }, -6},
      {"model attribute size negative", [](std::string* f) { FigSet32(f, 100, -1); }, -6},
      {"name table too large", [](std::string* f) { FigSet32(f, 140, INT_MAX); }, -6},
      {"data beyond the end",
       [&s, size](std::string* f) { FigSet32(f, DirField(s, 2, 8), size - 4); }, -6},
      {"data size zero", [&s](std::string* f) { FigSet32(f, DirField(s, 2, 12), 0); }, -6},
      {"data size negative", [&s](std::string* f) { FigSet32(f, DirField(s, 2, 12), -120); },
       -6},
      {"data size overflowing",
       [&s](std::string* f) { FigSet32(f, DirField(s, 1, 12), INT_MAX); }, -6},
      {"attribute beyond the end",
       [&s](std::string* f) { FigSet32(f, DirField(s, 3, 20), 1 << 20); }, -6},
      {"attribute offset negative",
       [&s](std::string* f) { FigSet32(f, DirField(s, 3, 16), -1); }, -6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadDamaged(s, c.damage).open, c.status);
    EXPECT_EQ(NSfigxRedNum, 0);
  }
}

TEST_F(FigTest, EntityDataThatDoesNotHoldItsRecordIsRefusedAtItsRead) {
  const Sample s = MakeSample();
  struct Case {
    const char* what;
    int entity;
    std::function<void(std::string*)> damage;
  };
  const Case cases[] = {
      {"line shorter than its record", 1,
       [&s](std::string* f) { FigSet32(f, DirField(s, 1, 12), 100); }},
      {"unknown type code", 1, [&s](std::string* f) { FigSet32(f, DirField(s, 1, 4), 9999); }},
      {"free curve with more control points than its block", 2,
       [&s](std::string* f) { FigSet32(f, s.lay.data_ofs[1] + 56, INT_MAX); }},
      {"free curve with a negative segment count", 2,
       [&s](std::string* f) { FigSet32(f, s.lay.data_ofs[1] + 60, -3); }},
      {"tabulated surface shorter than its file form", 4,
       [&s](std::string* f) { FigSet32(f, DirField(s, 4, 12), 164); }},
      {"surface of revolution without its pole information", 5,
       [&s](std::string* f) { FigSet32(f, DirField(s, 5, 12), 176); }},
      {"curve set with more entries than its block", 6,
       [&s](std::string* f) { FigSet32(f, s.lay.data_ofs[5] + 72, 3); }},
      {"group with a negative count", 7,
       [&s](std::string* f) { FigSet32(f, s.lay.data_ofs[6] + 4, -1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome out = ReadDamaged(s, c.damage);
    ASSERT_EQ(out.open, 0);
    for (int k = 1; k <= static_cast<int>(out.data.size()); ++k) {
      EXPECT_EQ(out.data[static_cast<std::size_t>(k - 1)], k == c.entity ? -999 : 0) << k;
    }
  }
}

TEST_F(FigTest, MutatedFilesEndWithAStatus) {
  const Sample s = MakeSample();
  std::mt19937 rng(20240506);
  const std::int32_t size = static_cast<std::int32_t>(s.file.size());
  const std::int32_t values[] = {0,       1,           -1,        4,         -64,
                                 64,      183,         184,       size - 1,  size,
                                 size + 1, INT_MAX,    INT_MIN,   INT_MAX - 3, 1 << 24};
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto value = [&]() {
    return pick(4) == 0 ? static_cast<std::int32_t>(rng()) : values[pick(std::size(values))];
  };
  int opened = 0, refused = 0, dataRefused = 0;
  for (int round = 0; round < 400; ++round) {
    std::string f = s.file;
    int mutations = 1 + pick(3);
    for (int m = 0; m < mutations; ++m) {
      switch (pick(5)) {
        case 0:  // truncation
          f.resize(static_cast<std::size_t>(pick(static_cast<int>(f.size()) + 1)));
          break;
        case 1:  // an offset or size of the header
          if (f.size() >= 144) FigSet32(&f, 96 + 4 * static_cast<std::size_t>(pick(12)), value());
          break;
        case 2: {  // a field of a directory entry
          std::size_t at = DirField(s, 1 + pick(7), 4 * (1 + pick(6)));
          if (at + 4 <= f.size()) FigSet32(&f, at, value());
          break;
        }
        case 3: {  // a word of entity data (counts and flags live there)
          std::size_t e = static_cast<std::size_t>(pick(7));
          std::size_t at = static_cast<std::size_t>(s.lay.data_ofs[e]) + 4u * static_cast<std::size_t>(pick(20));
          if (at + 4 <= f.size()) FigSet32(&f, at, value());
          break;
        }
        default:  // flipped bits anywhere
          if (!f.empty()) f[static_cast<std::size_t>(pick(static_cast<int>(f.size())))] ^= static_cast<char>(1 << pick(8));
          break;
      }
    }
    WriteFile("mutant.fig", f);
    Outcome out = ReadAll("mutant.fig");
    ASSERT_FALSE(HasFailure()) << "round " << round;
    (out.open == 0 ? opened : refused) += 1;
    for (int rc : out.data) dataRefused += rc != 0;
  }
  EXPECT_EQ(NSfigxRedNum, 0);
  // The mutations reach every kind of refusal, and some files still read.
  EXPECT_GT(opened, 40);
  EXPECT_GT(refused, 40);
  EXPECT_GT(dataRefused, 10);
}

}  // namespace
}  // namespace fig_test
