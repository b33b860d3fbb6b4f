// Independent writers and readers of the stored files of the divided CL,
// byte by byte from their format tables:
// - point-line work-file records: int32 count, four int32 presence words
//   (flags, kinds, lengths, points), then the present arrays (int32,
//   int32, double, three doubles per point), little-endian;
// - the cut-position file: int32 N, then N records of 264 bytes (id,
//   rngID, fp, useTngVct, type, pad, double length, two 112-byte points,
//   a 4-byte slot and 4 bytes of padding). A point: id, crvID, refCrv,
//   byte useFlg, 3 pad, tPar, u, v, position, normal, tangent.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvan_test {

struct WorkRec {
  std::int32_t num = 0;
  std::optional<std::vector<std::int32_t>> flg, kind;
  std::optional<std::vector<double>> len;
  std::optional<std::vector<std::array<double, 3>>> pts;
};
// The bytes of one work-file record (the arrays present as given; a count
// other than the arrays' sizes is written as given).
std::string WorkRecBytes(const WorkRec& r);
// Reads one record at pos of bytes; nullopt when it does not fit.
std::optional<WorkRec> WorkRecRead(const std::string& bytes, std::size_t pos,
                                   std::size_t* after = nullptr);

struct CutPntRec {
  std::int32_t id = 0, crvID = 0, refCrv = 0;
  std::uint8_t useFlg = 0;
  double tPar = 0;
  std::array<double, 2> uv{};
  std::array<double, 3> pnt{}, nrm{}, tng{};
};
struct CutPosRec {
  std::int32_t id = 0, rngID = 0, fp = -1, useTngVct = 0, type = 0;
  double crvLng = 0;
  CutPntRec st, ed;
};
std::string CutPosFileBytes(const std::vector<CutPosRec>& recs);
// The records of a cut-position file (the slot and padding skipped);
// nullopt when the file is shorter than its count says.
std::optional<std::vector<CutPosRec>> CutPosFileRead(const std::string& bytes);

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace korvan_test
