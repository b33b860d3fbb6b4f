// CL ordering, pick feeds and path output.
#pragma once

#include "machining/offset/nskvn_mch.h"

// The CRE PATH stage. mode 1 writes the path output file of the case; mode
// 0 writes nothing and hands the ordered path with its pick feeds back in
// *pathOut. mdAreas is needed in MD mode. 0 also when the ordering gives no
// path (the output file is then closed empty); -1 input; -2/-3 element path
// or path record; -5 pick feeds; -6 portions; -7 memory; -8/-9 puts; -10/-11
// open/close of the output file; -12/-13 ordering; -14/-15 store get/put;
// -16 the drop of the move check; -20..-22 the 5-axis postures; -90 the
// given-CL output with other than one area. Every straight move of the
// paths keeps the tool within TOLERANCE of the part: points are put into
// the element paths where it would not.
int NSkvnOutMclmn(int mode, NSplbfPthPts** pathOut, NSkvnfDivAreaHd* areas,
                  NSkvnfMidGudHd* mdAreas);
// Writes the CL info list and the CL path list of one area to the dump file
// (0; -1 input, -2 open, -3 CL info part, -4 path part, -5 close). Pointer
// slots are written as 0; element paths must hold their points in memory.
// Reads them back as new allocations of the caller (0; -2 open, -3 CL info
// part, -4 path part, -5 close); a file whose counts cannot hold or leave
// bytes over, or with a double that is not finite or too far out for the
// run's tolerance, is refused with a line naming the record, and nothing
// of it is kept (both results null).
int NSkvnRdAllCL(const char* filNam, NSplbfPthPts** clPthP, NSkvnfCLInfHed** clInfP);
int NSkvnWrAllCL(NSplbfPthPts* clPth, NSkvnfCLInfHed* clInf, const char* filNam);

// Makes the empty CL path list in *clListSPP when it is null (-4 no memory),
// else adds addCLSP after addPosSP, or as the first element when addPosSP is
// null (-5 no element). The added element's own next link is left alone.
int NSkvnAddCLLst(NSplbfPthPts** clListSPP, NSplbfEltPPts* addPosSP, NSplbfEltPPts* addCLSP);

// ---------------------------------------------------------------------------
// CL debug dumps
// ---------------------------------------------------------------------------

// Dumps a CL path list with all its element paths into the snap output
// (while the caller is traced); -1 for a null list.
int NSkvnDspPthPt(const NSplbfPthPts* pth);
// Prints on standard output the CL and CL point at the DBGINFOPRT debug
// point: the first CL point of dat at it (with its non-skipped neighbours
// when it is a type-5 point), else the first of the numPnt points whose
// tool centre is at it. -1 when dat and pntA are both null, else 0.
int NSkvnDspDbgCL(std::int32_t clNo, const NSkvnfCLData* dat, const NSkvnfCLInfHed* hed,
                  std::int32_t numPnt, const NSplbfPlyLPnt* pntA);

// ---------------------------------------------------------------------------
// CL direction
// ---------------------------------------------------------------------------

// Whether the CL runs along the base line (*dirFlgP 0) or against it (1),
// judged at a position of the base line. 0; 2 no usable judge position
// (flag 0); -1 input; -2 the nearest point cannot be found.
int NSkvnJdgDirCL(const NSplbfEltPPts* cl, const NSplbfEltPPts* bas, int* dirFlgP);

// ---------------------------------------------------------------------------
// KVN pick feeds between the CL of a tool path
// ---------------------------------------------------------------------------

struct NSkvnfCalCnd;  // calculation conditions (driver)
struct NSprmfPicFed;  // pick-feed record of the parameter file (driver)
