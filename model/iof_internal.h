// Helpers shared by the curve and surface converters of entity records.
// Internal to model/iof_*.cpp.
#pragma once

#include <cstdint>

// Writes the knot vector of a B-spline direction of degree dgr over the
// nseg + 1 break points brk into knot (room for nknot values): with multi
// not 0 the first and last break dgr + 1 times and every inner break multi
// times, else break i mul[i] times (none for 0 or less). 0; -1 when the
// multiplicities do not give exactly nknot knots (nothing written).
int iofKnots(std::int32_t dgr, std::int32_t nseg, std::int32_t multi, const double* brk,
             const std::int32_t* mul, std::int32_t nknot, double* knot);

// The kernel codes of the record's flag bytes: rational (YRAT when 1, else
// YNRAT), homogeneous (YYES when 1, else YNO) and form (2 YCLOSE, 3
// YPERIODIC, else YOPEN).
std::int32_t iofRat(std::uint8_t flag);
std::int32_t iofHomo(std::uint8_t flag);
std::int32_t iofForm(std::uint8_t flag);

struct NSentRec;
struct YSrf;

// The converter of the surface record's type: its status, or -2 for a type
// that is none of 310, 320, 330, 340, 350, 360 and 370.
int iofSrfConv(const NSentRec* ent, const double* tolA, YSrf** srfP);
