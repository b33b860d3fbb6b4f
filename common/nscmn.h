// Common solver services: the progress log, the text lines of the parameter
// and information files, the machining target shape with its surface
// meshes, the region information, and the records of the path output. The
// records of the target shape and of the region information are the
// model's (model/nsglb.h).
#pragma once

#include <cstdint>

#include "model/nsglb.h"

// ---------------------------------------------------------------------------
// BATCHF progress log
// ---------------------------------------------------------------------------

// The progress log: mode 0 opens it at the start of the run (when the file
// named by BATCHF exists), mode 1 writes the start row of stage stgNo;
// NScmnBatEnd writes the end row of the stage (flag 1) or of the run (0);
// NScmnBatPrg a step inside the stage (flag 1 with done of all). 0, or -1
// when the log cannot be opened.
int NScmnBatStr(int mode, int stgNo, const char* name);
int NScmnBatEnd(int flag);
int NScmnBatPrg(const char* comment, int flag, int done, int all);

// ---------------------------------------------------------------------------
// Text lines of the parameter and information files
// ---------------------------------------------------------------------------

// One line of the parameter file, split into tokens.
constexpr int NSPRM_LINLEN = 128;  // 127 characters and the terminating zero
constexpr int NSPRM_TOKMAX = 64;
struct NSprmfLine {
  char echo[NSPRM_LINLEN];  // the line as read, without its newline
  char text[NSPRM_LINLEN];  // the tokens, each ended by a zero
  int ntok;
  char* tokA[NSPRM_TOKMAX];
  int bad;  // 1 when the line holds a NUL byte: no reader accepts it
  int cut;  // 1 when the read filled the buffer without reaching the newline
};

// Reads the next line: 1 a line was read, 0 the file ended (or a read error).
int NSprmGetLine(int fd, NSprmfLine* line);
// Token i of the line, or null when the line has fewer tokens.
const char* NSprmTok(const NSprmfLine* line, int i);
// True for a line without tokens or whose first token opens a comment.
bool NSprmIsCmt(const NSprmfLine* line);
// Copies at most size - 1 characters and a terminating zero.
void NSprmCopy(char* dst, int size, const char* src);

// ---------------------------------------------------------------------------
// Machining target shape
// ---------------------------------------------------------------------------

// The target shape of region model mdlNo. araflg 1 keeps only the surfaces
// whose xy box meets areaAA (xmin, xmax, ymin, ymax; touching counts). 0;
// -1 no memory for the group array; -3 no surface-group list (1410); -4 it
// cannot be read; -5 a group's surfaces, -6 its boundaries, -7 its vertices
// failed or were none; -8 the interference shape failed; -9 no group kept.
// On failure the header is left empty and nothing of the shape is held.
int NScmnSetRgn(int mdlNo, int araflg, const double* areaAA, NScmnfTarShp* tarShp);

// ---------------------------------------------------------------------------
// Region, constraint and pin information files
// ---------------------------------------------------------------------------

// Reads the information files of region model mdlNo into the flags of the
// run's information record. 0; a positive sum of warnings; -1 .. -7, -90.
int NScmnSetRgnIf(int mdlNo, int opt);

// ---------------------------------------------------------------------------
// Output path records: element paths (1110, 1130) and paths (1100, 1120) of
// the path output file, made from the element paths of the polyline store.
// ---------------------------------------------------------------------------
struct NSplbfEltPPts;
struct NSplbfPthPts;
struct NScmnfEltPath;
struct NScmnfPath;
struct NScmnfPthLvl;

// One element path (its points loaded) into an output record whose point
// array is new (user id the function's trace id) and the caller's. Points
// closer than minPch are dropped, gaps over maxPch get evenly spaced points.
// 0; -1 no memory; -2 thinning failed; -3 adding points failed.
int NScmnCreEP3D(NSplbfEltPPts* elt, double minPch, double maxPch, NScmnfEltPath* out);
int NScmnCreEP5D(NSplbfEltPPts* elt, double minPch, double maxPch, NScmnfEltPath* out);
// The path record over the caller's levels, with the tool registered as an
// entity of the model being written; its tool-system record is new and the
// caller's. 0; -2 no memory; -3 the tool cannot be registered.
int NScmnCrePh3D(int numLvl, NScmnfPthLvl* lvlA, const double* boxA, NScmnfPath* out);
int NScmnCrePh5D(int numLvl, NScmnfPthLvl* lvlA, const double* boxA, NScmnfPath* out);

// ---------------------------------------------------------------------------
// Surface meshes of the target shape
// ---------------------------------------------------------------------------

// Classes every surface of the run's target shape against the tool axis,
// orients each group, approximates every boundary by an offset polyline
// and models every usable surface, parking polylines and meshes in the
// entity store within the model-size budget; then the boundary and vertex
// flags. 0; -1 a face query; -2 a polyline cannot be parked; -3, -14, -15,
// -21 a free failed; -4 modelling a surface failed; -9 the boundary and
// vertex flags; -11 no surface modelled; -12 a boundary's itf is neither 0
// nor 1; -16 the offset-side check; -18 no memory.
int NScmnCreMesh();
struct NMdlDat;
// The offset mesh of one surface of a group facing back (grpFlg 1) or
// front, parked at the surface when the budget allows; *mdlP the mesh (the
// caller frees it) or null. The valid flag tells whether it was modelled.
// 0 (also when skipped); -4 no work memory; -5, -6 the work memory cannot be
// freed; -7 the mesh cannot be parked; -13 the surface's itf is neither 0
// nor 1; -17 the escape offset failed.
int NScmnCreSfMdl(NScmnfTarSrf* srf, std::uint8_t grpFlg, NMdlDat** mdlP);
// Marks the whole shape usable again and drops every parked mesh and
// polyline. 0; -1 the entity files cannot be reset.
int NScmnDelMesh();
