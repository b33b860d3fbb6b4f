// An independent reader of path output files (figure files holding tool
// paths), written from the format tables: the header's directory pair, the
// 64-byte directory entries and the stored forms of the tool (1200), the
// element paths (1110, 1130) and the paths (1100, 1120). Reference slots
// hold a part's offset in the one-block form, 32 bytes ahead of the data.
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
  std::array<std::int32_t, 4> tlsCounts{};
  std::array<double, 6> box{};
  std::int32_t numpath = 0, numlevel = 0;
  std::uint8_t interfere = 0, tvtyp = 0, tlpos = 0;
  std::array<double, 3> tlaxis{};
  double cuttol = 0, thick = 0, tllng = 0, linMin = 0, linMax = 0, arcoch = 0;
  std::int32_t pathtype = 0, areano = 0;
  std::vector<std::int32_t> lvlCntno;
  std::vector<std::vector<std::int32_t>> lvlIds;
};

struct PathFileEntity {
  std::int32_t type = 0;
  std::string data;
};

struct PathFile {
  std::string error;  // empty when every entity decoded
  std::vector<PathFileEntity> ents;  // by index from 0 (entity id - 1)
};

PathFile ReadPathFile(const std::string& bytes);
// Decodes one entity's data; false when it is not of the kind.
bool DecodeElt(const PathFileEntity& e, PathFileElt* out);
bool DecodePath(const PathFileEntity& e, PathFilePath* out);
// The tool kind and diameter of a tool entity.
bool DecodeTool(const PathFileEntity& e, std::uint8_t* kind, double* diameter);

}  // namespace korvan_test
