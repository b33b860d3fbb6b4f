// Independent writer of spill files (see spill_writer.h).
#include "tests/support/spill_writer.h"

#include <cstring>

namespace korvan_test {
namespace {

void PutLe(std::string* out, std::size_t at, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    (*out)[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

void PutDouble(std::string* out, std::size_t at, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  PutLe(out, at, bits, 8);
}

}  // namespace

std::string SpillPointBytes(const SpillPoint& p) {
  std::string b(96, '\0');
  PutLe(&b, 0, static_cast<std::uint32_t>(p.figId), 4);
  for (int i = 0; i < 22; ++i) b[4 + static_cast<std::size_t>(i)] = static_cast<char>(p.flagA[i]);
  b[31] = static_cast<char>(p.auxflg);
  for (int i = 0; i < 2; ++i) PutDouble(&b, 32 + 8 * static_cast<std::size_t>(i), p.xyA[i]);
  for (int i = 0; i < 3; ++i) PutDouble(&b, 48 + 8 * static_cast<std::size_t>(i), p.cpntA[i]);
  for (int i = 0; i < 3; ++i) PutDouble(&b, 72 + 8 * static_cast<std::size_t>(i), p.tpntA[i]);
  return b;
}

void SpillPlace(std::string* file, std::int32_t address, const std::vector<SpillPoint>& pts) {
  std::size_t at = (static_cast<std::size_t>(address) - 1) * 96;
  std::size_t end = at + pts.size() * 96;
  if (file->size() < end) file->resize(end, '\0');
  for (const SpillPoint& p : pts) {
    file->replace(at, 96, SpillPointBytes(p));
    at += 96;
  }
}

}  // namespace korvan_test
