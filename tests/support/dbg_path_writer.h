// An independent writer of debug path files for the tests, byte by byte
// from the format table: a header block with the magic "MORVANTE" and the
// SYMTAB's block and length in words; one record per path (identity
// matrix, the radius words, the points) from block 1, padded with zero
// bytes to whole 112-byte blocks; at close the index (1 .. count), then the
// SYMTAB (a path entry per path, the file's own entry last), padded with
// zero bytes. A file without paths is the header block alone.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace korvan_test {

struct DbgPathSpec {
  std::string name;      // the file's own SYMTAB name, 12 characters
  std::string pathName;  // the name field of every path entry, 12 bytes
  float radius = 0.0f;
  std::vector<std::vector<std::array<float, 3>>> paths;
};

std::string BuildDbgPathFile(const DbgPathSpec& layout);

}  // namespace korvan_test
