// Damage done to figure models (see damaged_figure.h).
#include "tests/support/damaged_figure.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace damfig {

using korvan_test::FigEntity;

std::size_t Nth(const korvan_test::FigModel& m, std::int32_t type, int n) {
  int left = n;
  for (std::size_t i = 0; i < m.ents.size(); ++i) {
    if (m.ents[i].type == type && left-- == 0) return i;
  }
  throw std::out_of_range("no entity " + std::to_string(n) + " of type " + std::to_string(type));
}

double F64(const FigEntity& e, std::size_t off) {
  std::uint64_t u = 0;
  for (int i = 0; i < 8; ++i)
    u |= static_cast<std::uint64_t>(static_cast<unsigned char>(e.data.at(off + i))) << (8 * i);
  return std::bit_cast<double>(u);
}

void SetF64(FigEntity* e, std::size_t off, double v) {
  const auto u = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) e->data.at(off + i) = static_cast<char>((u >> (8 * i)) & 0xff);
}

V3 Get3(const FigEntity& e, std::size_t off) {
  return {F64(e, off), F64(e, off + 8), F64(e, off + 16)};
}

void Set3(FigEntity* e, std::size_t off, const V3& v) {
  for (int i = 0; i < 3; ++i) SetF64(e, off + 8 * static_cast<std::size_t>(i), v[i]);
}

namespace {

std::int32_t I32(const FigEntity& e, std::size_t off) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i)
    u |= static_cast<std::uint32_t>(static_cast<unsigned char>(e.data.at(off + i))) << (8 * i);
  return static_cast<std::int32_t>(u);
}

void Times(FigEntity* e, std::size_t off, int n, double s) {
  for (int i = 0; i < n; ++i) {
    const std::size_t at = off + 8 * static_cast<std::size_t>(i);
    SetF64(e, at, F64(*e, at) * s);
  }
}

}  // namespace

void Scale(korvan_test::FigModel* m, double s, bool keepBoxes) {
  const double b = keepBoxes ? 1.0 : s;
  for (FigEntity& e : m->ents) {
    switch (e.type) {
      case 220:  // box, start, end
        Times(&e, 24, 6, b);
        Times(&e, kLinSp, 6, s);
        break;
      case 231:  // box, centre, (normal), radius, start, end
        Times(&e, 24, 6, b);
        Times(&e, kArcCntr, 3, s);
        Times(&e, kArcRad, 7, s);
        break;
      case 310:  // box, point
        Times(&e, 8, 6, b);
        Times(&e, 56, 3, s);
        break;
      case 330:  // box, axis point
        Times(&e, 32, 6, b);
        Times(&e, 88, 3, s);
        break;
      case 340:  // box, centre, length, radius
        Times(&e, 32, 6, b);
        Times(&e, 152, 5, s);
        break;
      case 360: {  // box, centre, radius, and the pole points
        Times(&e, 16, 6, b);
        Times(&e, 64, 3, s);
        Times(&e, 160, 1, s);
        if (const std::int32_t p = I32(e, 12); p != 0) {
          const auto at = static_cast<std::size_t>(p - 32);
          for (std::size_t off : {24, 48, 136, 160}) Times(&e, at + off, 3, s);
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace damfig
