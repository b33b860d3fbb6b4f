#include "tests/support/dbg_path_reader.h"

#include <cstring>

#include "tests/support/test_dirs.h"

namespace korvan_test {

namespace {

constexpr std::size_t kBlk = 112;

std::int32_t i32(const std::string& b, std::size_t off) {
  std::uint32_t u = 0;
  for (int k = 3; k >= 0; --k) u = (u << 8) | static_cast<unsigned char>(b[off + k]);
  return static_cast<std::int32_t>(u);
}

float f32(const std::string& b, std::size_t off) {
  std::uint32_t u = static_cast<std::uint32_t>(i32(b, off));
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

bool zeros(const std::string& b, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (b[i] != '\0') return false;
  }
  return true;
}

std::size_t blocksOf(std::size_t bytes) { return (bytes + kBlk - 1) / kBlk; }

}  // namespace

DbgPathFile ReadDbgPathFile(const std::string& path, const std::string& pathName) {
  DbgPathFile f;
  const std::string b = ReadFile(path);
  f.size = b.size();
  auto fail = [&](const std::string& why) {
    f.error = why;
    return f;
  };
  if (b.size() < kBlk || b.size() % kBlk != 0) return fail("size not whole blocks");
  if (b.compare(0, 8, "MORVANTE") != 0) return fail("magic");
  f.symBlock = i32(b, 8);
  f.symWords = i32(b, 12);
  if (!zeros(b, 16, kBlk)) return fail("header not zero after word 12");
  if (f.symBlock == 0 && f.symWords == 0) {
    if (b.size() != kBlk) return fail("an empty file is one block");
    return f;
  }
  if (f.symWords <= 0 || f.symWords % 12 != 0) return fail("SYMTAB words");
  const std::size_t nsym = static_cast<std::size_t>(f.symWords) / 12;
  const std::size_t symOff = static_cast<std::size_t>(f.symBlock) * kBlk;
  if (symOff + nsym * 48 > b.size()) return fail("SYMTAB beyond the file");
  if ((static_cast<std::size_t>(f.symBlock) + blocksOf(nsym * 48)) * kBlk != b.size()) {
    return fail("file length");
  }
  if (!zeros(b, symOff + nsym * 48, b.size())) return fail("SYMTAB padding");
  for (std::size_t e = 0; e < nsym; ++e) {
    DbgPathSym s;
    s.name = b.substr(symOff + 48 * e, 12);
    for (int k = 0; k < 9; ++k) s.words[k] = i32(b, symOff + 48 * e + 12 + 4 * k);
    f.symtab.push_back(s);
  }
  const std::size_t npath = nsym - 1;
  std::int32_t next = 1;
  for (std::size_t p = 0; p < npath; ++p) {
    const DbgPathSym& s = f.symtab[p];
    if (s.name != pathName) return fail("path entry name");
    const std::array<std::int32_t, 9>& w = s.words;
    if (w[0] != 11 || w[1] != 0 || w[2] != 0 || w[4] != 0 || w[6] != 1 || w[7] != 0 || w[8] != 0) {
      return fail("path entry words");
    }
    if (w[3] != next) return fail("path block order");
    const std::size_t off = static_cast<std::size_t>(w[3]) * kBlk;
    if (off + 100 > b.size()) return fail("record beyond the file");
    DbgPathRecord r;
    r.block = w[3];
    for (int k = 0; k < 16; ++k) r.matrix[k] = f32(b, off + 4 * k);
    r.word64 = i32(b, off + 64);
    r.diameter = f32(b, off + 68);
    r.radius = f32(b, off + 72);
    for (int k = 0; k < 3; ++k) r.zero76[k] = i32(b, off + 76 + 4 * k);
    r.one88 = f32(b, off + 88);
    r.word92 = i32(b, off + 92);
    const std::int32_t n = i32(b, off + 96);
    if (n < 0 || w[5] != 25 + 4 * n) return fail("record length words");
    const std::size_t size = 100 + 16 * static_cast<std::size_t>(n);
    if (off + blocksOf(size) * kBlk > b.size()) return fail("record beyond the file");
    for (std::int32_t i = 0; i < n; ++i) {
      const std::size_t q = off + 100 + 16 * static_cast<std::size_t>(i);
      r.points.push_back(DbgPathPoint{i32(b, q), f32(b, q + 4), f32(b, q + 8), f32(b, q + 12)});
    }
    f.paths.push_back(r);
    next += static_cast<std::int32_t>(blocksOf(size));
  }
  const DbgPathSym& d = f.symtab[npath];
  const std::array<std::int32_t, 9>& w = d.words;
  if (w[0] != 11 || w[1] != 10 || w[2] != static_cast<std::int32_t>(npath) || w[3] != next ||
      w[4] != 0 || w[5] != static_cast<std::int32_t>(npath) || w[6] != 1 || w[7] != 0 || w[8] != 0) {
    return fail("directory entry words");
  }
  const std::size_t doff = static_cast<std::size_t>(next) * kBlk;
  for (std::size_t p = 0; p < npath; ++p) f.directory.push_back(i32(b, doff + 4 * p));
  next += static_cast<std::int32_t>(blocksOf(4 * npath));
  if (next != f.symBlock) return fail("SYMTAB block");
  return f;
}

}  // namespace korvan_test
