// Solver driver: the main program and its stages, the timing lines and the
// signal handler, the parameter file with its section readers, the building
// of the machining areas from the area file. The case records and the run
// settings it fills are the run's (run/nskvn_run.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/nscmn.h"
#include "entity/nsapi.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/nskvn_out.h"
#include "model/nsglb.h"
#include "projection/nsprj.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

// Gives the run globals that INIT resets their starting values.
void NSkvnIniGlb();

// ---------------------------------------------------------------------------
// Main program, stages and termination
// ---------------------------------------------------------------------------

// The banner that opens the start line and the end line.
extern const char NSkvnxBanner[];

// The program's main function: returns the exit status.
int NSkvnSlvMan(int argc, char** argv);

// Steps of the main program, each reachable on its own.
// The offset result turned into the run's status (0 goes on): kind 1 the MD
// offset, 2 the 2D offset, 3 the 3D offset; prints the driver's warning line.
int NSkvnOfsSts(int kind, int ret);
// Makes the list of one divided area around the three 2D results (or none):
// 0, -18 no memory for the list, -19 no memory for the area.
int NSkvnMakDivOne(NSkvnfUnCutRegion* ucr, NSplbfEltPPts* ofsPth, NSkvnfOffAreaDat* ofsDat,
                   NSkvnfDivAreaHd** listP);
// Keeps only the divided area chosen with DBGDIVAREA: 0, -16 no such area,
// -17 the area gets no CL.
int NSkvnSelDivAre(NSkvnfDivAreaHd* list, int areNo);
// Constants of the machining module from TOLERANCE t and offset radius R.
void NSkvnSetCnst(double t, double rad);
// Marks every surface, boundary and vertex of the target shape valid again.
void NSkvnRstTarShp(NScmnfTarShp* tarShp);
// Error end (for a status other than 0, 1, 2 and 9) and the tail of every
// run; slvPrm is the case record once INIT succeeded, else null. Returns
// the exit status.
int NSkvnSlvEnd(const char* prog, int status, NSkvnfSlvPrm* slvPrm);
// Drops every cache of the run's record (run/nskvn_cch.h): the tile cache,
// the section cache of a scan stage, the meshes of the in/out sections and
// the idle work patch models. The
// run's start finds the record empty this way, and its end leaves it so.
void NSkvnDropCch();

// Exit statuses of the run besides those of the stages: the paths were
// written but a stage printed an ERROR line and went on (a face it could not
// model, a table that ran full); the memory ran out
// (or the case was refused as beyond the memory at hand), and a run ended by
// an interrupting signal (SIGINT, SIGTERM, SIGHUP) or by a crash (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT).
constexpr int NSKVN_STS_WARNED = 3;  // paths written after a stage reported an error
constexpr int NSKVN_STS_NOMEM = -8;
constexpr int NSKVN_STS_STOPPED = -22;
constexpr int NSKVN_STS_CRASHED = -23;

// The path output file under a temporary name beside it: NSkvnOutTmpOpn
// creates it (exclusively) and puts its name into the case record (0, or -1
// with its line printed); NSkvnOutTmpBack puts the output name back;
// NSkvnOutTmpEnd renames it to the output name when keep is set (0, or -1
// with its line printed when the rename fails) and removes it otherwise;
// NSkvnOutTmpDrop removes it and may be called from a signal handler.
// Standard output of the run through the driver's stream, which counts the
// lines that report an ERROR: NSkvnTapOn (at the start of a run), the count
// and the first such line, NSkvnTapOff (at its end).
void NSkvnTapOn();
std::int32_t NSkvnTapErr(const char** firstLine);
void NSkvnTapOff();
int NSkvnOutTmpOpn(NSkvnfSlvPrm* slv);
void NSkvnOutTmpBack(NSkvnfSlvPrm* slv);
const char* NSkvnOutTmpNam();
int NSkvnOutTmpEnd(bool keep);
void NSkvnOutTmpDrop();

// INIT: reads the parameter file and prepares the run (0 or -1 .. -12; -13
// coordinates too far from the origin for the tolerances).
int NSkvnSlvIni(const char* prmFil, NSkvnfArea** areaP, NSkvnfMidGudHd** midHdP);
int NSkvnSetMtx();
int NSkvnCreRgn(NSkvnfArea* area);
// A target shape whose groups repeat (the same surface list twice): 0, or
// -6 with its line; -4 with its line when the work area cannot be had.
int NSkvnChkTarDup(const NScmnfTarShp* tarShp);
// The faces of the target shape against their records: every boundary
// curve ends at its vertices within tol and meets the next in its loop's
// walk, lies in its box and on its face's surface (planes, cylinders,
// spheres), every coordinate within reach. 0, or -8 with a line naming the
// region file, the face, the loop, the curve and the fault.
int NSkvnChkRgnFc(const NScmnfTarShp* tarShp, double tol, double reach);
// The area file's curves, each checked and converted as the reading of the
// machining areas converts it: 0, or -8 with a line naming the area file,
// the curve set and the curve when a value of its record is no finite
// number or a coordinate lies beyond the reach any tolerance resolves
// (naming the value), or when it is taken as a point (shorter than the
// tolerance it is converted at).
int NSkvnChkAreCv();
// Counts and sorts the groups and surfaces of the target shape (highest
// box top first).
void NSkvnSrtRgn(NScmnfTarShp* tarShp, NScmnfRunSts* runSts);
int NSkvnSlvTrm();

int NSkvnMakMidHd(NSkvnfArea* area, NSkvnfMidGudHd** midHdP);

// SET S_MODEL: the polyhedra, the scan settings (NSscnxCtPnSet, the scan
// pitch and base), the scan sets of both directions into scnSetA and, with
// BOND_HOLD, the boundary lines. The option word is only traced (the
// driver passes 0). 0; the stage's negative statuses; -99 after a
// DBGPATHPRM window of X or Y.
int NSkvnCreSPly(double* areabox, int opt, NSscnfScnSet** scnSetA, NSkvnfBndLine** bndLineP);
// Sizes of the temporary files (DBGPRT): the names, the largest sizes seen
// after each block and after the scan model, and their print.
int NSkvnIniFSiz();
int NSkvnChkSiz02();
int NSkvnChkSiz01();
int NSkvnPrtFSiz();
// The boundary lines of the machining area from the boundary scan sets.
// 0 or negative.
int NSkvnCreBPly(NSscnfScnSet** bndSetA, NSkvnfBndLine** bndLineP);
// Start values of the boundary module's case record. 0; -1 a null record.
struct NSkvnfBndSlvPrm;
int kvnCBPSub00(NSkvnfBndSlvPrm* prm);
// Scan model debug outputs: SCANPATH files, the SCAN_PRN snap dump and the
// dump of boundary lines.
int NSkvnPutScnFL();
int NSkvnSnpScn();
// Snap lines of the points max(j - 4, 0) .. min(n, j + 3) - 1 around point j
// (index, figure id, figure class, tool centre). 0.
int kvnPSFSub00(const NSplbfPlyLPnt* pnts, int n, int j);
int NSkvnDspStr18(const NSkvnfBndLine* bndLine);

// ---------------------------------------------------------------------------
// Timing lines and signals
// ---------------------------------------------------------------------------

int NScmnPrtTime(const char* title, int mode, int status, NSkvnfPrmSet* root);
void NSkvnPrtNowTm(const char* label);
int NScmnSetSig(const char* banner);
void NScmnOnSig(int sig);
// Ends the run at once with NSKVN_STS_NOMEM and its line (asked and held
// bytes; held -1 when not known), the unfinished path output file removed.
[[noreturn]] void NScmnNoMem(std::int64_t asked, std::int64_t held);

// ---------------------------------------------------------------------------
// Parameter file
// ---------------------------------------------------------------------------

int NSkvnSetIni(NSkvnfPrmSet* root);
int NSkvnSetPrm(const char* prmFil, NSkvnfPrmSet* root);
int NSprmSetSnpC(int fd, int* lineNo);
int NSprmSetCalC(int fd, NSkvnfPrmSet* root, int* lineNo);
int NSprmSetCutC(int fd, NSkvnfPrmSet* root, int* lineNo);
int NSprmSetTool(int fd, NSkvnfPrmSet* root, int* lineNo);
int NSkvnSetPrmC(int fd, NSkvnfPrmSet* root, int* lineNo, const char* casNam);
int NSprmSetAprC(int fd, NSkvnfPrmSet* root, int* lineNo);
int NSprmSetRetC(int fd, NSkvnfPrmSet* root, int* lineNo);
int NSprmSetPicC(int fd, NSkvnfPrmSet* root, int* lineNo);
// ---------------------------------------------------------------------------
// Mid-guide headers of the MD mode
// ---------------------------------------------------------------------------
// NSkvnMakMidHd sorts the shapes of the area record by their order into
// guides, the machining area, removal areas and assist points (the
// headers, user id 79802), then rebuilds the record as the machining area
// with its removal areas that have heights. 0; -1 input; -2 memory; -3 a
// shape without points; -4 an entry array could not grow; -5 no guide; -6
// the area has no height; -7 the order of the shapes is wrong; -8 no
// area; -9 rebuilding or checking the record failed (the headers are then
// handed out, as they hold the shapes). On -1 to -8 nothing is handed out
// and the record keeps its shapes.
// kvnMMHSub00 is the rebuilding: 0; -1 memory; -2 / -3 copying the area /
// a removal area failed; -4 the area check failed.
int kvnMMHSub00(int traced, NSkvnfMidGudHd* hd, NSkvnfArea* area);
