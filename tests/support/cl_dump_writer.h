// Independent writer of CL dump files: the CL info part and the path part
// encoded byte by byte from the format tables (little-endian int32 and
// doubles, 4-byte pointer slots holding 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/spill_writer.h"

namespace korvan_test {

// One CL info entry (56 bytes) and its parent list.
struct DumpEntry {
  std::int32_t No = 0, Id = 0, Lvl = 0, preId = 0;  // bytes 0..15
  std::uint8_t divFlg = 0, mark = 0;                // bytes 20, 21
  std::int32_t clType = 0, clGrp = 0, grpId = 0;    // bytes 24..35
  std::int32_t basGrpNo = 0, argGrpNo = 0;          // bytes 36..43
  std::int32_t numpath = 0;                         // byte 44
  bool hasList = false;                             // a parent list follows
  std::vector<std::int32_t> parents;                // its ids
};

// One element path (376 bytes) and its points.
struct DumpElement {
  std::int32_t addr[4] = {};  // byte 0: store address
  std::int32_t setNo = 0;     // byte 24
  std::int32_t reladr = 0;    // byte 28
  std::uint8_t cntflg = 0, pthtyp = 0, movtyp = 0;         // bytes 35..37
  std::uint8_t opnflg = 0, islflg = 0, pntdir = 0;         // bytes 40..42
  std::uint8_t pathtype2 = 0, prsconnect = 0;              // bytes 49, 50
  double box[6] = {};                                      // byte 120
  double wsvec[3] = {}, wevec[3] = {}, spnt[3] = {}, epnt[3] = {};  // 168..263
  double wrkD1 = 0.0;          // byte 304
  std::int32_t typnum = 0;     // byte 372
  std::vector<SpillPoint> pts;
};

struct DumpPath {
  double box[6] = {};
  double spnt[3] = {}, epnt[3] = {};
  std::int32_t count = -1;  // the stored element count; -1 the number of elements
  std::vector<DumpElement> elts;
};

struct DumpCLInfo {
  std::int32_t word = 0;
  std::int32_t count = -1;  // stored entry count; -1 the number of entries
  std::int32_t capacity = 0;
  std::vector<DumpEntry> ents;
};

std::string ClDumpBytes(const DumpCLInfo& inf, const DumpPath& pth);

// Little-endian pieces, for tests that patch a file image.
void PutLeI32(std::string* b, std::size_t at, std::int32_t v);
void PutLeF64(std::string* b, std::size_t at, double v);
std::int32_t GetLeI32(const std::string& b, std::size_t at);

// Where the records of a dump file lie, found from its counts as the
// format tables lay the records out: each CL info entry, the path header,
// each element path with its point count and its first point.
struct DumpLayout {
  std::vector<std::size_t> entryAt;
  std::size_t pathAt = 0;
  std::vector<std::size_t> eltAt;
  std::vector<std::int32_t> numPnt;
  std::vector<std::size_t> pointsAt;
  std::size_t end = 0;  // the byte after the last point
};
// False when the counts do not fit the bytes.
bool ClDumpLayout(const std::string& bytes, DumpLayout* out);

}  // namespace korvan_test
