// An independent reader of path output files (figure files holding tool
// paths), written from the format tables: the 184-byte header, the 64-byte
// directory entries, the name table and the stored forms of the tool
// (1200), the element paths (1110, 1130) and the paths (1100, 1120) with
// their tool-system and level records. Parts are found from the counts and
// present-flags (a non-zero reference slot), laid back to back after the
// fixed part. The re-encoder writes what was decoded back into a whole
// file; a reference slot then holds its part's offset in the one-block
// form (32 bytes ahead of the data), int32 arrays are counted in the size
// rounded up to 8 bytes each, the spare bytes at the record's end.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvan_test {

struct PathFilePoint {
  std::uint32_t atr1 = 0, atr2 = 0;
  std::array<double, 3> pnt{};
  std::array<double, 3> tdir{};  // 1130 only
};

struct PathFileElt {
  std::int32_t type = 0, numclp = 0;
  std::array<double, 6> box{};
  std::array<std::uint8_t, 9> flags{};  // bytes 56 .. 64
  std::int32_t reladr = 0;
  double offset = 0, pthval = 0;
  std::array<double, 3> arcnrm{};
  std::int32_t color = 0, pathno = 0;
  bool reservedZero = true;             // every reserved byte 0
  std::vector<PathFilePoint> pts;
};

struct PathFilePath {
  std::int32_t type = 0, toolid = 0;
  bool hasTls = false;
  std::array<std::int32_t, 4> tlsCounts{};
  std::array<std::vector<std::int32_t>, 4> tlsIds;
  std::array<double, 6> box{};
  std::int32_t numpath = 0, numlevel = 0;
  std::uint8_t interfere = 0, tvtyp = 0, tlpos = 0;
  std::array<double, 3> tlaxis{};
  double cuttol = 0, thick = 0, tllng = 0, linMin = 0, linMax = 0, arcoch = 0;
  std::int32_t pathtype = 0, areano = 0;
  bool hasLevels = false;
  std::vector<std::int32_t> lvlCntno;
  std::vector<std::vector<std::int32_t>> lvlIds;
};

struct PathFileTool {
  std::uint8_t tltyp = 0, chip = 0;
  double diamet = 0, tllng1 = 0, tllng2 = 0, angle = 0, toprad = 0, topdia = 0;
  double chip1 = 0, chip2 = 0;
  bool reservedZero = true;
};

struct PathFileEntity {
  std::int32_t type = 0;
  std::string data;
  std::int32_t kind = 0;   // directory kind: 1 named, 2 not
  std::int32_t cadid = 0, mark = 0;
  std::string name;        // from the name table
  std::string attr;        // entity attribute block
};

struct PathFile {
  std::string error;  // empty when every entity decoded
  std::vector<PathFileEntity> ents;  // by index from 0 (entity id - 1)
  std::string version, cadtag, ctime;  // header texts up to their zero byte
  bool headerReservedZero = true;
  std::string modelAttr, loops, bounds, verts;  // blocks carried as they are
};

PathFile ReadPathFile(const std::string& bytes);
// The bytes of a path output file with its header's creation time blanked,
// so that the files of two runs compare byte for byte.
std::string WithoutCreationTime(std::string bytes);
// Decodes one entity's data; false when it is not of the kind.
bool DecodeElt(const PathFileEntity& e, PathFileElt* out);
bool DecodePath(const PathFileEntity& e, PathFilePath* out);
// The tool kind and diameter of a tool entity.
bool DecodeTool(const PathFileEntity& e, std::uint8_t* kind, double* diameter);
bool DecodeTool(const PathFileEntity& e, PathFileTool* out);

// Stored forms of decoded records, and the whole file again from what
// ReadPathFile decoded (false, with a reason, when an entity is not one of
// the five path-file types or does not decode).
std::string EncodeElt(const PathFileElt& r);
std::string EncodePath(const PathFilePath& r);
std::string EncodeTool(const PathFileTool& r);
bool ReEncodePathFile(const PathFile& f, std::string* out, std::string* why = nullptr);

}  // namespace korvan_test
