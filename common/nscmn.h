// Common solver services: the debug path files, the region information and
// the machining target shape.
#pragma once

#include <cstdint>

// An open debug path file: 112-byte blocks, little-endian; a header block,
// one record per path, then an index and a symbol table (SYMTAB) at close.
struct NScmnfPthFil {
  std::int32_t handle;
  char name[12];          // upper-cased base name, blank-padded, no terminator
  char symNam[12];        // the name field of a path's SYMTAB entry
  std::uint8_t snpGrw;    // 1: the buffers' growth is noted in the snap output
  double radius;          // written into every path record
  unsigned char* symtab;  // symcap entries of 48 bytes
  std::int32_t symcap;
  unsigned char* canon;  // the record being written
  std::int32_t canoncap;
  std::int32_t npath;
  std::int32_t nextblk;
  std::int32_t opened;  // 1 from a successful open to the close
};

// One entry of the debug path table: the fields the SNAP section fills, and
// the file while it is open.
struct NScmnfDbgPth {
  std::int32_t key;  // trace id of the writer, or that id times 10 plus a digit
  std::uint8_t kind;
  std::uint8_t snpFlg;
  std::uint8_t snpLvl;
  char filNam[256];
  NScmnfPthFil fil;
};

// Debug path table with its controls (SNAP section).
constexpr int NSCMN_DBGPTH_MAX = 10;
struct NScmnfDbgPthSet {
  std::uint8_t pthOn;    // DBGPATHPRM given
  std::uint8_t selKnd;   // 1 positions, 2 numbers, 3 all
  std::uint8_t dbgLdm;   // LDMTYPE DBGLDM
  std::uint8_t pthCal;   // DBGPATHCAL: 0 ALL, 1 PART
  std::int32_t dir;      // 1 X, 2 Y, 3 XY
  std::int32_t noA[2];   // first and last cut-plane number
  std::int32_t entId;    // DBGPATHEID
  double posA[2];        // lowest and highest cut-plane position
  double areA[2];        // DBGPATHPOS: area of the polyline-store dumps
  std::int32_t curDir;   // direction being built (SET S_MODEL)
  std::int32_t curBlk;   // first plane of the block being built
  std::int32_t entNum;   // entries in use
  NScmnfDbgPth entA[NSCMN_DBGPTH_MAX];
  std::int32_t curNo;    // cut plane being built (SET S_MODEL)
  double curPos;         // its position
};

// The debug path table of the run (made by the SNAP section), or null.
extern NScmnfDbgPthSet* NScmnxDbgPth;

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
// Machining target shape: the surface groups of the region model with their
// surfaces, boundaries and vertices, boxes and flags. Boxes are six doubles
// (xmin, xmax, ymin, ymax, zmin, zmax); an empty box holds +/- the largest
// double. Flags not set at collection are 0.
// ---------------------------------------------------------------------------

// One boundary (type 2200) of a group.
struct NScmnfTarBnd {
  double box[6];         // box of the boundary's curve
  std::int32_t bndId;
  std::uint8_t fukkFlg;  // face-side code of the adjacent surfaces, 1..8 (3 at collection)
  std::uint8_t outFlg;   // outermost flag
  std::uint8_t itf;      // interference flag
  std::uint8_t vldFlg;   // 255 not decided, 1 usable, 0 not
  std::int32_t dirCod;   // offset direction: 1 none, 2 positive, 3 negative, 4 both
};

// One vertex (type 2300) of a group.
struct NScmnfTarVtx {
  double pnt[3];
  std::int32_t vtxId;
  std::uint8_t fukkFlg;  // 1 undercut vertex
  std::uint8_t outFlg;
  std::uint8_t itf;
  std::uint8_t vldFlg;
};

// One surface of a group.
struct NScmnfTarSrf {
  double box[6];
  std::int32_t srfId;
  std::uint8_t fukkFlg;  // undercut class: 0, 1, 2 partly, 3 undetermined, 99 invalid
  std::uint8_t itf;      // 1 the surface belongs to the interference shape
  std::uint8_t vldFlg;   // 255 not decided, 1 modelled, 0 skipped
  std::uint8_t hoflg;    // perpendicular to the tool axis: 1, 0 not, 99 invalid
  std::uint8_t ofsdir;   // offset side within the group
  double angle[2];       // angle range against the tool axis, degrees
};

// One surface group.
struct NScmnfTarGrp {
  double box[6];  // union of its surfaces' boxes
  std::int32_t numSrfInf;
  NScmnfTarSrf* srfSP;  // in the order of the group entity's list
  std::int32_t numBndInf;
  NScmnfTarBnd* bndSP;  // in order of first discovery
  std::int32_t numVtxInf;
  NScmnfTarVtx* vtxSP;  // in order of first discovery
  std::uint8_t grpFlg;  // direction: 0 front-facing, 1 back-facing
  std::uint8_t bside;   // side of the group's reference surface
};

// The machining target shape of the run (header allocated by the caller).
struct NScmnfTarShp {
  double box[6];  // union of the group boxes
  std::int32_t numGrpSrf;
  NScmnfTarGrp* grpSP;
};

// The target shape of region model mdlNo. araflg 1 keeps only the surfaces
// whose xy box meets areaAA (xmin, xmax, ymin, ymax; touching counts). 0;
// -1 no memory for the group array; -3 no surface-group list (1410); -4 it
// cannot be read; -5 a group's surfaces, -6 its boundaries, -7 its vertices
// failed or were none; -8 the interference shape failed; -9 no group kept.
// On failure the header is left empty and nothing of the shape is held.
int NScmnSetRgn(int mdlNo, int araflg, const double* areaAA, NScmnfTarShp* tarShp);
// The surfaces of one group: 0; 1 none kept (nothing allocated); -1 no
// memory; -3 the group cannot be read; -4 a surface's box, -5 its direction
// cannot be had.
int NScmnSetTSrf(int araflg, const double* areaAA, std::int32_t grpSrfId, std::int32_t* numP,
                 NScmnfTarSrf** srfAP, double* boxAA, std::uint8_t* dirP);
// The boundaries of the surfaces of one group: 0; 1 none; -1 no memory;
// -3 loops of a surface, -4 boundaries of a loop, -5 topology of a
// boundary, -6 box of its curve cannot be had.
int NScmnSetTBnd(std::int32_t numSrf, const NScmnfTarSrf* srfA, std::int32_t* numBndInfP,
                 NScmnfTarBnd** bndAP);
// The vertices: 0; 1 none; -1 no memory; -3 loops, -4 boundaries of a
// loop, -5 end vertices, -6 topology of a boundary, -7 end points of its
// curve cannot be had.
int NScmnSetTVtx(std::int32_t numSrf, const NScmnfTarSrf* srfA, std::int32_t* numVtxInfP,
                 NScmnfTarVtx** vtxAP);
// Marks the surfaces of the interference shape (first 1510 entity): 0 (also
// without one); -3 a member, -4 the shape cannot be read.
int NScmnSetItf(int mdlNo, std::int32_t numGrp, NScmnfTarGrp* grpA);

// ---------------------------------------------------------------------------
// Region, constraint and pin information files
// ---------------------------------------------------------------------------

constexpr int NSCMN_FNAMLEN = 256;

// The information record of the run (hung at the calculation conditions).
// Flag positions are entity index - 1 within the region model: E entities,
// then L loops, B boundaries and V vertices.
struct NScmnfRgnInf {
  std::int32_t mdlNo;
  std::uint8_t ofsFlg;   // constraint or pin flags exist after a complete read
  std::uint8_t* tarFlg;  // E + L + B + V target flags: 2 target, 0 not
  std::uint8_t* cnsFlg;  // E constraint flags: 1 constraint surface
  std::uint8_t* pinFlg;  // B pin flags (boundary index - E - L - 1): 1 pin
  char rgnInfFilA[NSCMN_FNAMLEN];  // RGNINFO
  char cnsInfFilA[NSCMN_FNAMLEN];  // CNSSRFINFO
  char pinInfFilA[NSCMN_FNAMLEN];  // PINBNDINFO
};

// Surface entries read from the region and constraint files.
struct NScmnfSfInf {
  std::int32_t tarNum;
  std::int32_t* tarIdA;  // CAD ids of target surfaces
  std::int32_t cnsNum;
  std::int32_t* cnsIdA;  // CAD ids of constraint surfaces
};

// Pin entries read from the pin file.
struct NScmnfBdInf {
  std::int32_t pinNum;
  std::int32_t* pinIdA;  // CAD ids of pin boundaries
};

// A file handle of the information files that names no open file.
constexpr int NSCMN_NOFILE = -1;

// Reads the information files of region model mdlNo into the flags of the
// run's information record. 0; a positive sum of warnings; -1 .. -7, -90.
int NScmnSetRgnIf(int mdlNo, int opt);
int NScmnGetSfInf(int mdlNo, int fd, NScmnfSfInf* sfInf, int* lineNo);
int NScmnSetSfInf(int mdlNo, int fd, NScmnfSfInf* sfInf);
int NScmnGetBdInf(int mdlNo, int fd, NScmnfBdInf* bdInf, int* lineNo);
int NScmnSetBdInf(int mdlNo, int fd, NScmnfBdInf* bdInf);
int NScmnSetVxInf(int mdlNo, int fd);
// Entry readers of one open file (fd, NSCMN_NOFILE for none): 0 read; 1 no
// file or model 0; 2 no memory for the list; 3 no memory to grow it (the
// list is dropped); -1 the list cannot be freed.
int NScmnGetSrfTa(int mdlNo, int fd, NScmnfSfInf* sfInf, int* lineNo);
int NScmnGetSrfCs(int mdlNo, int fd, NScmnfSfInf* sfInf, int* lineNo);
int NScmnGetBndPn(int mdlNo, int fd, NScmnfBdInf* bdInf, int* lineNo);
// Flag setters: 0; 1 model number 0; 2 or 3 no memory for the flags.
int NScmnSetSrfTa(int mdlNo, NScmnfSfInf* sfInf);
int NScmnSetSrfCs(int mdlNo, NScmnfSfInf* sfInf);
int NScmnSetBndTa(int mdlNo);
int NScmnSetBndPn(int mdlNo, NScmnfBdInf* bdInf);


// Polyline dumps: a point array as a block "$$%% PLY START" .. "$$%% PLY END"
// in the snap output, written only while the caller snaps (snap mode TRACE,
// caller traced). NScmnDbgPutPly takes the form from its caller and always
// returns 0; NScmnDbgPutPly2 writes only the blocks whose a and b the PLY
// line of the SNAP section selects, in the form given there (-1 a below 0,
// -2 b below 0, else 0).
struct NSplbfPlyLPnt;
int NScmnDbgPutPly(int n, const NSplbfPlyLPnt* pnts, int form);
int NScmnDbgPutPly2(int n, const NSplbfPlyLPnt* pnts, int a, int b);

// ---------------------------------------------------------------------------
// Output path records: element paths (1110, 1130) and paths (1100, 1120) of
// the path output file, made from the element paths of the polyline store.
// ---------------------------------------------------------------------------
struct NSplbfEltPPts;
struct NSplbfPthPts;
struct NScmnfEltPath;
struct NScmnfPath;
struct NScmnfPthLvl;
struct NScmnfPPt;
struct NScmnfPPt5;

// One element path (its points loaded) into an output record whose point
// array is new (user id the function's trace id) and the caller's. Points
// closer than minPch are dropped, gaps over maxPch get evenly spaced points.
// 0; -1 no memory; -2 thinning failed; -3 adding points failed.
int NScmnCreEP3D(NSplbfEltPPts* elt, double minPch, double maxPch, NScmnfEltPath* out);
int NScmnCreEP5D(NSplbfEltPPts* elt, double minPch, double maxPch, NScmnfEltPath* out);
// Thinning by the minimum pitch into a new array: 0; -1 no memory.
int NScmnDelPPt(double linPchMin, int* numP, NScmnfPPt** pntAP);
int NScmnDelPPt5(double linPchMin, int* numP, NScmnfPPt5** pntAP);
// Insertion by the maximum pitch into a new array: 0; -1 no memory; -2 the
// array cannot grow.
int NScmnAddPPt(double linPchMax, int* numP, NScmnfPPt** pntAP);
int NScmnAddPPt5(double linPchMax, int* numP, NScmnfPPt5** pntAP);
// The path record over the caller's levels, with the tool registered as an
// entity of the model being written; its tool-system record is new and the
// caller's. 0; -2 no memory; -3 the tool cannot be registered.
int NScmnCrePh3D(int numLvl, NScmnfPthLvl* lvlA, const double* boxA, NScmnfPath* out);
int NScmnCrePh5D(int numLvl, NScmnfPthLvl* lvlA, const double* boxA, NScmnfPath* out);

// ---------------------------------------------------------------------------
// Touch lines and tool postures of 5-axis paths
// ---------------------------------------------------------------------------
struct NSscnfScnLin;
struct NSscnfScnSet;

// The touch position on one scan line (direction 0 along x, 1 along y) near
// pnt, and the unit direction from touch point to tool centre there; pnt
// becomes the tool centre found (unchanged when points of the line stand at
// the query). 0; 1 found, but its z differs from the query's by more than
// TOLERANCE; -1 bad direction or no line; -2 no polyline reaches the point;
// -3 no two points enclose it.
int NScmnCreTchLn(int dir, NSscnfScnLin* line, double* pnt, double* vec);
// NScmnCreTchLn that also tells (*turned) whether the direction was blended
// between two points whose contact directions part by more than the angle
// tolerance, so that a caller with other lines at hand can prefer them.
int cmnCreTchLnTurn(int dir, NSscnfScnLin* line, double* pnt, double* vec, bool* turned);
// NScmnCreTchMs that also tells (*turned) whether its direction leans on
// such a blend.
int cmnCreTchMsTurn(NSscnfScnLin** lines, const double* param, const double* pnt, double* vec,
                    bool* turned);
// The direction from the four lines around pnt: the x lines below and above,
// the y lines below and above (absent ones null), param the fractions
// between them. 0; -1 a pair out of order; -2 no direction; -3 a zero one.
int NScmnCreTchMs(NSscnfScnLin** lines, const double* param, const double* pnt, double* vec);

// The scan-line cache of the posture step: entries of loaded scan lines,
// the least recently used unloaded first. A free entry holds -1, -1, -1.
struct NScmnfScnTblEnt {
  std::int32_t stamp;
  std::int32_t dir;    // 0 lines along x, 1 along y
  std::int32_t linNo;  // position of the line in its scan set
  std::uint8_t flg;    // stays 0
};
struct NScmnfScnTbl {
  std::int32_t count;     // entries in use
  std::int32_t capacity;  // at most 20; below 1 asks for release
  std::int32_t clock;
  NScmnfScnTblEnt* entA;
};

// Tool postures of the cutting elements of a path from the scan model
// (flag 0: the given pair of scan sets, whose polylines are filed in the
// polyline store; flag 1: a scan model of its own, made and dropped here,
// which needs a polyline store not yet started). 0; -1 bad input; -2 the
// own scan model failed; -3 the cache cannot start; -4 a line cannot be
// loaded; -5 the cache cannot be released or the meshes dropped; -6
// filling postures failed or the own sets cannot be freed; -7 path type 2
// cannot be emptied.
int NScmnSetNrm5D(int flag, NSscnfScnSet** pair, NSplbfPthPts* path);
// Grid position of a point: per direction the line index and the fraction
// towards the next line (0 on a line within chktol). 0; -1 outside the grid.
int cmnSetPrm2D(int* idxA, double* prmA, NSscnfScnSet** pair, const NSplbfPlyLPnt* pnt,
                double chktol);
// The posture at a tool centre from up to four lines (x lines at index and
// index + 1, y lines likewise; absent ones null). 0; -1 no line gave a
// direction; -2 the touch mesh failed.
int cmnSetNrmVc(const double* prmA, NSscnfScnLin** lines, const double* pnt, double* vec,
                double chktol2);
// cmnSetNrmVc that also tells (*turned) whether the direction it gives
// leans on a touch line blended across such a turn.
int cmnSetNrmVcTurn(const double* prmA, NSscnfScnLin** lines, const double* pnt, double* vec,
                    double chktol2, bool* turned);
// Starts (no line, capacity 1..20), releases (no line, capacity below 1) or
// loads a line into the cache. 0; -1 bad arguments; -2 no memory; -3 a line
// cannot be unloaded; -4 a polyline cannot be fetched.
int NScmnIofTblPL(NScmnfScnTbl* tbl, NSscnfScnLin* line, NSscnfScnSet** pair);
// Unloads the line of cache entry ent. 0; -1 bad entry; -2 bad direction.
int cmnScnLinFree(int ent, NScmnfScnTbl* tbl, NSscnfScnSet** pair);
// Fills the points of a cutting element that have no posture from their
// neighbours. 0; 1 no point has one; -1 not a cutting element.
int NScmnChkNrmPt(NSplbfEltPPts* elt);

// ---------------------------------------------------------------------------
// Debug path files
// ---------------------------------------------------------------------------
// The block layer shared by the writers of debug path files. The file is
// created afresh (an old regular file of the name is replaced; a link or
// any other entry of the name makes the open fail), named after the part of
// path behind its last "/". Messages name the file as shown. Buffers carry
// user id uid. 0; -1 (a line on standard output).
int NScmnPthFilOpn(NScmnfPthFil* f, const char* path, const char* shown, const char* symNam,
                   double radius, std::uint8_t snpGrw, std::int32_t uid);
// True when the record is open with a sound SYMTAB.
bool NScmnPthFilOk(const NScmnfPthFil* f);
// Appends a path of n points: point i is the three doubles strideBytes * i
// bytes after xyz. 0; -1 not open or no memory (a line on standard output);
// -2 the write failed (the path is not counted).
int NScmnPthFilAdd(NScmnfPthFil* f, int n, const void* xyz, int strideBytes, std::int32_t uid);
// Writes the index and the SYMTAB, closes the file and frees the buffers
// (the record is closed whatever happens): the close status; 2 when no path
// was written (nothing but the header); -1 no memory. *wrtErr tells whether
// a write failed.
int NScmnPthFilCls(NScmnfPthFil* f, std::int32_t uid, bool* wrtErr);

// The run's debug path files, entries of the SNAP section's table.
// Ini opens every entry when the table is on; 0.
int NScmnDbgPthIni();
// Opens one entry's file: 0; -1.
int NScmnDbgPthOpn(NScmnfDbgPth* ent);
// The first entry of key while the table is on: *found 1, else 0 and null. 0.
int NScmnDbgPthFind(std::int32_t key, int* found, NScmnfDbgPth** ent);
// Appends a path of n points (three doubles each). 0; -1.
int NScmnDbgPthAdd(NScmnfDbgPth* ent, int n, const double (*pnts)[3]);
// Appends the tool centres of n points, mapped back by the model transform
// (kinds 90 to 99 as they are); entries of kind 1 only on the selected cut
// planes. 0; -1.
int NScmnDbgPthScn(NScmnfDbgPth* ent, int n, const NSplbfPlyLPnt* pnts);
struct NSscnfScnPlyL;
struct NSscnfTmpPlyL;
// Every polyline of the list with points as one path. 0; -1 a polyline
// cannot be fetched from the polyline store.
int NScmnDbgPthPutSPlyL(NScmnfDbgPth* ent, int numply, NSscnfScnPlyL* plys);
int NScmnDbgPthPutTPlyL(NScmnfDbgPth* ent, int numply, NSscnfTmpPlyL* plys);
// A copy of n points (user id 75840) with tool centres and contact points
// mapped by the inverse of the model transform; no copy for n below 1.
// 0; -1 no memory; -2 the model transform cannot be had or inverted.
int NScmnDbgPthTrn(int n, const NSplbfPlyLPnt* pnts, NSplbfPlyLPnt** copy);
// Finishes and closes one file: the close status; 2 nothing written (or
// never opened); 1 no entry; -1 failure.
int NScmnDbgPthCls(NScmnfDbgPth* ent);
// Closes every entry when the table is on: 0; -1 when one failed (all are
// closed all the same).
int NScmnDbgPthTrm();
// The posture step's own scan model (a polyline store of its own, the
// meshes of the target shape, the scan lines of both directions): 0; -1 ..
// -15 per step; on failure nothing of it is kept.
int NScmnCreSPly(NSscnfScnSet** pair);
// Frees the scan sets present and clears their pointers: 0; -1 .. -4 a
// free failed.
int NScmnDelSPly(NSscnfScnSet** pair);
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
// Face-side codes of the group's boundaries and the flags of its vertices
// from the states of their surfaces. 0; -1 a face query failed; -2, -3, -5
// a surface's class is neither 0 nor 1; -4 a vertex query; -6 a free.
int NScmnSetBVFg(NScmnfTarGrp* grp);
// Marks the whole shape usable again and drops every parked mesh and
// polyline. 0; -1 the entity files cannot be reset.
int NScmnDelMesh();
