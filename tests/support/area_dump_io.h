// Independent encoding of area dump files for the tests, byte by byte from
// the format table: a 144-byte shape record, then 160-byte point records.
// The writer puts the given address words into the file (a reader must
// ignore them); the reader returns every field, address words included.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvan_test {

struct AreDmpPnt {
  std::int32_t pid = 0, cid = 0, sid = 0, tid = 0;
  std::array<std::uint8_t, 8> flags{};  // pF aF bF sF cF rF tF mflg
  std::array<std::int32_t, 2> sno{}, lno{};
  std::array<double, 2> par{};
  std::array<double, 3> t{}, c{};
  double work = 0, scnDst = 0, parScn = 0, parOutl = 0;
  std::array<std::uint32_t, 6> adr{};  // next, prev, edit next, edit prev, x next, y next
};

struct AreDmpShp {
  std::int32_t made = 0, sid = 0, numcrv = 0, count = 0;
  std::uint32_t crvAdr = 0, pageAdr = 0, fstAdr = 0, lstAdr = 0;
  std::array<std::int32_t, 2> words{};
  std::array<std::uint8_t, 4> bytes{};  // shptyp rgside ocflag and one more
  std::int32_t unused = 0;
  std::array<double, 6> arbox{}, ofbox{};
  std::vector<AreDmpPnt> pts;
};

// The file of the shape; the count field is written as given (count), not
// taken from pts.
std::string WriteAreaDump(const AreDmpShp& s);
// The shape record and as many whole point records as the bytes hold;
// false when fewer than 144 bytes are given.
bool ReadAreaDump(const std::string& bytes, AreDmpShp* s);

}  // namespace korvan_test
