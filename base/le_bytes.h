// Little-endian fields of stored records: 32-bit two's-complement integers
// and 64-bit IEEE doubles, whatever the host's byte order.
#pragma once

#include <cstdint>
#include <cstring>

inline void BfPutI32(unsigned char* b, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) b[k] = static_cast<unsigned char>(u >> (8 * k));
}
inline std::int32_t BfGetI32(const unsigned char* b) {
  std::uint32_t u = 0;
  for (int k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(b[k]) << (8 * k);
  return static_cast<std::int32_t>(u);
}
inline void BfPutF64(unsigned char* b, double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int k = 0; k < 8; ++k) b[k] = static_cast<unsigned char>(u >> (8 * k));
}
inline double BfGetF64(const unsigned char* b) {
  std::uint64_t u = 0;
  for (int k = 0; k < 8; ++k) u |= static_cast<std::uint64_t>(b[k]) << (8 * k);
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}
