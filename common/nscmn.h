// Common solver services: the debug path files, the region information and
// the machining target shape.
#pragma once

#include <cstdint>

// One entry of the debug path table. Only the fields the SNAP section fills
// are here; the open file's handle, names, buffers and counts join them when
// the debug path files are built.
struct NScmnfDbgPth {
  std::int32_t key;  // trace id of the writer, or that id times 10 plus a digit
  std::uint8_t kind;
  std::uint8_t snpFlg;
  std::uint8_t snpLvl;
  char filNam[256];
};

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

int NScmnDbgPthIni();
int NScmnDbgPthTrm();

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
