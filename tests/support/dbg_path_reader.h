// An independent reader of debug path files, written from the format table:
// 112-byte blocks, little-endian int32 and float32; a header block with the
// magic "MORVANTE" and the SYMTAB's block and length in words; one canonical
// record per element path; a directory and the SYMTAB at the end.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvan_test {

struct DbgPathPoint {
  std::int32_t flag;
  float x, y, z;
};

struct DbgPathRecord {
  std::int32_t block;           // first block
  std::array<float, 16> matrix;
  std::int32_t word64;          // 1
  float diameter;               // 2 x radius
  float radius;
  std::array<std::int32_t, 3> zero76;
  float one88;
  std::int32_t word92;          // 1
  std::vector<DbgPathPoint> points;
};

struct DbgPathSym {
  std::string name;  // 12 characters
  std::array<std::int32_t, 9> words;
};

struct DbgPathFile {
  std::string error;  // empty when the file decoded and every check held
  std::size_t size = 0;
  std::int32_t symBlock = 0;
  std::int32_t symWords = 0;
  std::vector<DbgPathRecord> paths;
  std::vector<std::int32_t> directory;
  std::vector<DbgPathSym> symtab;  // the directory's entry last
};

// Decodes the file and checks every rule of the format (block order, record
// and SYMTAB words, paddings, file length); pathName is the name field every
// path entry must carry.
DbgPathFile ReadDbgPathFile(const std::string& path,
                            const std::string& pathName = std::string(12, ' '));

}  // namespace korvan_test
