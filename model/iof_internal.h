// The converters of entity records per record type behind model/nsiof.h
// (curves, surfaces and the trimmed surface of a face's records), and the
// helpers they share. Statuses and ownership as model/nsiof.h says.
#pragma once

#include <cstdint>

#include "entity/nsatr.h"
#include "kernel/base/ykernel.h"

// ---------------------------------------------------------------------------
// Curves
// ---------------------------------------------------------------------------

// Converters per type: *crvP null first; 0 with a new curve; -3 the kernel
// constructor failed. NSiofChgSLin gives 1 (no curve) for coinciding ends;
// NSiofChgSFcv gives -1 when the block cannot be had and -3 for a record
// whose multiplicities do not make the knot vector of its counts or that
// the kernel's record check (ykrcCrv) refuses.
int NSiofChgSLin(const NSatrLin* atr, const double* tolA, YCrv** crvP);
int NSiofChgSHLin(const NSatrHifLn* atr, const double* tolA, YCrv** crvP);
int NSiofChgSILin(const NSatrInfLn* atr, const double* tolA, YCrv** crvP);
int NSiofChgSCir(const NSatrCrc* atr, const double* tolA, YCrv** crvP);
int NSiofChgSCArc(const NSatrCArc* atr, const double* tolA, YCrv** crvP);
int NSiofChgSElp(const NSatrElp* atr, const double* tolA, YCrv** crvP);
int NSiofChgSEArc(const NSatrEArc* atr, const double* tolA, YCrv** crvP);
int NSiofChgSFcv(const NSatrFCrv* atr, const double* tolA, YCrv** crvP);

// ---------------------------------------------------------------------------
// Surfaces
// ---------------------------------------------------------------------------

// The kernel surface of a surface record of type 310 to 370 (types 310,
// 320, 330, 340, 350, 360, 370). 0; -2 another type; -3 the converter
// failed. A non-null *srfP after a failure is the caller's to free.
int NSiofChgBSfSY(const NSentRec* ent, const double* tolA, YSrf** srfP);

// Converters per type: *srfP null first; 0 with a new surface; -1 an
// allocation failed (cylinder, cone, sphere, free surface) or a free
// surface whose u and v rational flags differ or whose multiplicities do
// not make the knot vectors of its counts, or a new surface the kernel's
// record check (ykrcSrf) refuses; -3 a kernel constructor failed;
// -2 (swept, revolution) a generating curve of a kind other than 220, 230,
// 231, 240, 241 and 250, or that curve's converter status unchanged; -4
// (cone) no v range. What was allocated before a failure stays in *srfP.
int NSiofChgSPln(const NSatrPln* atr, const double* tolA, YSrf** srfP);
int NSiofChgSTbc(const NSatrTbl* atr, const double* tolA, YSrf** srfP);
int NSiofChgSRvl(const NSatrRev* atr, const double* tolA, YSrf** srfP);
int NSiofChgSCyl(const NSatrCyl* atr, const double* tolA, YSrf** srfP);
int NSiofChgSCon(const NSatrCone* atr, const double* tolA, YSrf** srfP);
int NSiofChgSSph(const NSatrSph* atr, const double* tolA, YSrf** srfP);
int NSiofChgSFsf(const NSatrFSrf* atr, const double* tolA, YSrf** srfP);

// ---------------------------------------------------------------------------
// Faces
// ---------------------------------------------------------------------------

// The trimmed kernel surface of a face: the surface record ent (310 to
// 370) with nloop loops, loop i made of nbnd[i] boundary curve records
// bnd[i][0 .. nbnd[i] - 1]; the parameter area is cut to the loops' range
// widened by 5 % where the base area is larger, and the box is set.
// 0; -2 not a surface type; -3 the converter or the box failed; the status
// of NSiofChgSLop; -4 the old parameter area could not be freed; -5 no
// parameter area from the loops; -6 the loops could not be copied onto the
// cut surface; -7 no parameter tolerances. After -6 and a failed box *srfP
// holds the surface (the caller frees it); otherwise it is null.
int NSiofChgSrfSY(const NSentRec* ent, std::int32_t nloop, const std::int32_t* nbnd,
                  NSentRec* const* const* bnd, const double* tolA, YSrf** srfP);

// Replaces the boundary loops of srf by the face's loops (one curve
// segment per boundary; a degenerate line segment drops its segment) and
// sets its parameter-area kind to YNCONS. 0; -1 the loops cannot be
// allocated; a negative status of NSiofChgCrvSY (the loops stay as far as
// they were filled).
int NSiofChgSLop(std::int32_t nloop, const std::int32_t* nbnd, NSentRec* const* const* bnd,
                 const double* tolA, YSrf* srf);

// ---------------------------------------------------------------------------
// Shared helpers
// ---------------------------------------------------------------------------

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

// The converter of the surface record's type: its status, or -2 for a type
// that is none of 310, 320, 330, 340, 350, 360 and 370.
int iofSrfConv(const NSentRec* ent, const double* tolA, YSrf** srfP);
