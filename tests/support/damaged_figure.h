// Damage done to figure models built by the tests' writers, as a user's
// broken file would carry it: a coordinate of a record moved, ends of a
// curve swapped, a whole region scaled. Offsets are those of the stored
// record forms (see entity_encoder.cpp), read and written byte by byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "tests/support/figure_writer.h"

namespace damfig {

using V3 = std::array<double, 3>;

// Offsets in the stored forms of the records the damage touches.
constexpr std::size_t kLinSp = 72, kLinEp = 96;                  // 220
constexpr std::size_t kArcCntr = 72, kArcRad = 120, kArcSp = 128, kArcEp = 152;  // 231
constexpr std::size_t kCylRad = 184;                             // 340

// The index in model.ents of the n-th entity (from 0) of the type; throws
// std::out_of_range when there is none.
std::size_t Nth(const korvan_test::FigModel& m, std::int32_t type, int n);

double F64(const korvan_test::FigEntity& e, std::size_t off);
void SetF64(korvan_test::FigEntity* e, std::size_t off, double v);
V3 Get3(const korvan_test::FigEntity& e, std::size_t off);
void Set3(korvan_test::FigEntity* e, std::size_t off, const V3& v);

// Every length of the region's lines, arcs, planes, cylinders, spheres and
// surfaces of revolution (with their pole points) times s, boxes too
// unless keepBoxes.
void Scale(korvan_test::FigModel* m, double s, bool keepBoxes = false);

}  // namespace damfig
