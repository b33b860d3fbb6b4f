// Independent writer of figure files for the tests, built byte by byte from
// the format tables: a 184-byte header, the blocks from offset 184 on in
// the order the system's writer places them (each entity's data, then its
// attribute block; the model attribute; the loop, boundary and vertex
// blocks; the directory; the name table).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvan_test {

struct FigEntity {
  std::int32_t type = 0;
  std::string data;        // the record in its stored (file) form
  std::int32_t cadid = 0;
  std::int32_t mark = 0;
  bool named = false;      // kind 1 with a name-table entry, else kind 2
  std::string name;        // at most 15 characters
  std::string attr;        // entity attribute block; empty when none
};

struct FigModel {
  std::string version = "3RURU(Ver2.4)";  // up to 32 bytes, zero-padded
  std::string cadtag = "QUENDAR";
  std::string ctime;                       // creation time, up to 19 characters
  std::vector<FigEntity> ents;
  std::string model_attr;                  // empty when none
  std::string loops, bounds, verts;        // topology blocks; empty when none
};

// Where the blocks of a built file lie.
struct FigLayout {
  std::vector<std::int32_t> data_ofs, attr_ofs;
  std::int32_t model_attr_ofs = 0, loops_ofs = 0, bounds_ofs = 0, verts_ofs = 0;
  std::int32_t dir_ofs = 0, names_ofs = 0;
};

std::string BuildFigure(const FigModel& model, FigLayout* layout = nullptr);

// Header field offsets of the six offset/size pairs.
constexpr std::size_t kFigAtrPair = 96, kFigDirPair = 104, kFigLopPair = 112,
                      kFigBndPair = 120, kFigVtxPair = 128, kFigNamPair = 136;

// Little-endian int32 fields of a byte string.
void FigPut32(std::string* s, std::int32_t v);
std::int32_t FigGet32(const std::string& s, std::size_t off);
void FigSet32(std::string* s, std::size_t off, std::int32_t v);

}  // namespace korvan_test
