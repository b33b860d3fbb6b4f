// Conversion of entity records into the kernel's form, the model folder's
// second public face: a curve record into a kernel curve, and a face read
// from the entity store into a trimmed kernel surface with its parameter
// area cut to its loops (the converters per record type behind them are
// declared in model/iof_internal.h).
//
// Every result is a new block owned by the caller, freed with WmFreeCvC or
// WmFreeSfC. The conversions print nothing; their statuses go to the
// caller: 0 done; 1 a line segment whose ends coincide (no curve); -2 a
// record type the operation does not take; -3 a kernel constructor
// failed; further negatives per operation. Tolerance pairs are
// (distance, angle in radians).
#pragma once

#include <cstdint>

#include "entity/nsatr.h"
#include "kernel/base/ykernel.h"

// The kernel curve (dimension 3) of a curve record of type 220, 221, 222,
// 230, 231, 240, 241 or 250. 0; 1 a degenerate line segment (no curve);
// -2 another type (*crvP left as the caller set it); otherwise the status
// of the converter of the type.
int NSiofChgCrvSY(const NSentRec* ent, const double* tolA, YCrv** crvP);

// The trimmed kernel surface of face srfid read from the entity store (its
// record, loops and loop boundaries, released on every path; memory under
// uid). With lopidsP given the face's loop ids are handed out as well (the
// caller frees them with NSapiWkFree02). 0; -1 the record, -2 the loops
// cannot be read; -3, -4 no memory for the loop tables; -5 a loop's
// boundaries; -6 the conversion (NSiofChgSrfSY).
int NSiofFacSrfSY(std::int32_t srfid, const double* tolA, std::int32_t uid, YSrf** srfP,
                  std::int32_t* nlopP, std::int32_t** lopidsP);
