// Entity store: the models of a run (up to 255 read from figure files, one
// being written), entity ids, entity access through the page file, topology
// queries, vertex fans and points, outer edges of surface sets, writing the
// model being written, and the dumps of curve and surface records.
//
// Entity id (entid): model number in bits 31..24 (0 the model being written,
// 1..255 a read model), index from 1 in bits 23..0. In a read model the
// directory entities come first, then the loops (2100), boundaries (2200)
// and vertices (2300), each in the order of its block in the figure file.
//
// Store statuses: -1 not started; -2 a bad id, model number or kind; -3 to
// -7 per operation; -999 memory exhausted or a lower layer failed; 1 nothing
// there. A model whose file breaks its own references (an entity, loop,
// boundary or vertex number outside its block, a loop without a boundary,
// block sizes that are not whole records, more ids than 24 bits hold) is
// refused at open with -999 and leaves nothing behind.
//
// The record types are those of entity/nsatr.h; this header only names them.
#pragma once

#include <cstdint>

struct NSentRec;
struct NSapiEntId;
struct NSapiTopLop;
struct NSapiTopBnd;
struct NSapiTopVtx;
struct NSatrLin;
struct NSatrHifLn;
struct NSatrInfLn;
struct NSatrCrc;
struct NSatrCArc;
struct NSatrElp;
struct NSatrEArc;
struct NSatrFCrv;
struct NSatrPln;
struct NSatrTbl;
struct NSatrRev;
struct NSatrCyl;
struct NSatrCone;
struct NSatrSph;
struct NSatrFSrf;
struct NMdlDat;
struct PlyLin;
struct Plyhedron2;

// ---------------------------------------------------------------------------
// Model table
// ---------------------------------------------------------------------------

constexpr std::int32_t NSAPI_RDMAX = 255;          // read models 1..255
constexpr std::uint32_t NSAPI_IDXMSK = 0xFFFFFFu;  // index bits of an entid

// Position of a vertex of a read model.
struct NSapiVtxPnt {
  std::int32_t setflg;  // 1 set, 0 not yet
  double pnt[3];
};

// One model: a read model (1..255) or the model being written (0). An empty
// file name marks a free entry. The tables come from the C library's heap.
// The first page of the model's page chain is kept by the page file.
struct NSapiIdTbl {
  char fname[256];
  std::int32_t maxelt, numelt;  // id records
  std::int32_t maxlop, numlop;  // loops
  std::int32_t maxbnd, numbnd;  // boundaries
  std::int32_t maxvtx, numvtx;  // vertices (and vertex points)
  NSapiEntId* idSP;
  NSapiTopLop* lpSP;            // references turned into entity ids
  NSapiTopBnd* bdSP;
  NSapiTopVtx* vtSP;
  NSapiVtxPnt* ptSP;            // read models only
  std::int32_t curpage;         // last page of the chain; 0 while it is empty
  std::uint8_t mtxflg;          // 1 identity, 2 a model matrix was given
  double mtx[16];               // 4 x 4, row by row
};

// State of the store.
struct NSapiStore {
  std::int32_t started;         // 9999 while started
  std::int32_t nopen;           // read models open
  std::int32_t curmdl;          // model opened last; 0 none
  std::uint8_t mtxflg;          // solver matrix: 1 not set, 2 set
  double mtx[16];               // solver matrix, zero until set
  NSapiIdTbl tbl[NSAPI_RDMAX + 1];  // [0] the model being written
};
extern NSapiStore NSapixStore;

// ---------------------------------------------------------------------------
// Models and ids
// ---------------------------------------------------------------------------

int NSapiInit();
int NSapiTerm();
// *fdP: the model number. 0; -1; -2 255 models are open; the figure
// reader's status; -999 memory, a topology block that cannot be read or a
// model that breaks its references; -7 the vertex points failed.
// The matrices are read only; the pointers are not const because the solver
// driver declares these two operations so as well.
int NSapiGetOpn(const char* hnameA, const char* fnameA, double* mtxAA, std::int32_t* fdP);
// 0; -1; -3 the figure reader's close failed (or fd is not an open model);
// -999 the model's pages could not be freed.
int NSapiGetCls(std::int32_t fd);
// 0; -1; -3 the pages of a model could not be freed; -4 ending the page
// file failed; -5 restarting it failed.
int NSapiFilInt();
// Called with a model number when the meshes parked on that model go away
// or the number goes to a newly opened model, and with 0 when those of
// every model do (the store started, NSapiFilInt): the pipeline's caches
// of unpacked meshes forget them. Null when nothing is cached.
extern void (*NSapixMdlGone)(std::int32_t fd);
// Next id of a type code: 0 found; 1 none (*entidP 0); -1; -2 type not
// accepted; -3 another model, model bits 0, or no current model; -4 fd
// outside 1..254.
int NSapiInqSeq01(std::int32_t fd, std::int32_t type, std::int32_t* entidP);
// Next id of any kind with its type: 0; 1 none; -1; -3 bad model number.
int NSapiInqSeq02(std::int32_t fd, std::int32_t* typeP, std::int32_t* entidP);
int NSapiSetMtx02(double* mtx);
int NSapiGetMtx02(double* mtx);

// The index bits, the model bits of an id, and the id of an index in a model.
constexpr std::int32_t NSapiIdx(std::int32_t entid) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(entid) & NSAPI_IDXMSK);
}
constexpr std::int32_t NSapiMdl(std::int32_t entid) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(entid) >> 24);
}
constexpr std::int32_t NSapiMkId(std::int32_t mdl, std::int32_t idx) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(mdl) << 24) |
                                   static_cast<std::uint32_t>(idx));
}
// True while the store is started.
bool NSapiStarted();

// ---------------------------------------------------------------------------
// Entity access
// ---------------------------------------------------------------------------

// direc 2 hands the record out reversed. 0; -1; -2 bad id; -999.
int NSapiGetGeo(std::int32_t entid, std::int32_t direc, NSentRec** recP);
int NSapiWkFree01(std::int32_t entnum, NSentRec** recA);
int NSapiWkFree02(void* arrayP);
int NSapiInqTyp(std::int32_t entid, std::int32_t* typeP);
int NSapiInqSzFId(std::int32_t fd, std::int32_t cadid, std::int32_t* enttypP,
                  std::int32_t* entidP);
int NSapiInqCadId(std::int32_t szfid, std::int32_t* cadidP);

// ---------------------------------------------------------------------------
// Meshes and polyline models parked in the store (records of model/nsglb.h)
// ---------------------------------------------------------------------------
// One model per directory entity, recorded in its id record (setflg 1 a
// form-1 mesh NMdlDat of a surface or a polyline model PlyLin of a curve,
// 2 a form-2 mesh Plyhedron2 of a surface; mdlfpage, mdlfadrs, mdlsize)
// and kept in its stored form in the model's page chain until NSapiFilInt
// or the model's close. A put of a form already attached does nothing (0);
// every get hands out a new copy. Ids of the polyline operations: a curve
// or a boundary (which stands for its curve); a curve must be the curve of
// a boundary to take a polyline model. A model whose counts disagree with
// its arrays (a negative count, an array the counts need but the model
// lacks, a size beyond an int32) gives -2 and nothing is stored.

// 0; 1 no triangles or no vertices; 2 a form-2 mesh is attached; -1; -2;
// -999 the page chain could not take the block. A mesh with one of its two
// parameter list slots set is parked without lists (both slots 0).
int NSapiPutMsh1(std::int32_t entid, const NMdlDat* mdl);
// 0; 1 no patches; 2 a form-1 mesh is attached; -1; -2; -999; -90 the
// temporary block could not be released.
int NSapiPutMsh2(std::int32_t entid, const Plyhedron2* mdl);
// *mdlP: a new block from the C library's heap (free with free).
// 0; 1 nothing attached; 2 a form-2 mesh is attached; -1; -2; -999.
int NSapiGetMsh1(std::int32_t entid, NMdlDat** mdlP);
// *mdlP: a new area (user id 75153) holding the header, the patches and
// their outlines; arena references null. 0; 1; 2 a form-1 mesh is
// attached; -1; -2; -999; -90 a block could not be released after a failure.
int NSapiGetMsh2(std::int32_t entid, Plyhedron2** mdlP);
// The boundary's end vertices without a point take the polyline's end
// positions. 0; -1; -2 bad id, not a curve, no boundary; -999.
int NSapiPutPly(std::int32_t entid, const PlyLin* mdl);
// *mdlP: a new area (user id 75146) holding the header and the points
// (room for one more), linked. 0; 1 nothing attached; -1; -2; -999.
int NSapiGetPly(std::int32_t entid, PlyLin** mdlP);
// Stored size in bytes of a model of kind mdltype (1 NMdlDat, 2 PlyLin,
// 3 Plyhedron2). 0; -2 another kind or a model that disagrees with its
// counts (*mdlsizeP 0).
int NSapiInqMdlSz(std::int32_t mdltype, const void* mdl, std::int32_t* mdlsizeP);

// ---------------------------------------------------------------------------
// Topology queries
// ---------------------------------------------------------------------------

int NSapiGetTop(std::int32_t entid, NSentRec** recP);
int NSapiInqFacLp(std::int32_t srfid, std::int32_t* numlopP, std::int32_t** lopidPP);
// A boundary that has the loop on both sides (a seam) is taken in the
// direction that continues from the vertex where the walk arrived.
int NSapiInqElpEg(std::int32_t lopid, std::int32_t* numbndP, std::int32_t** bndidPP,
                  std::int32_t** crvidPP, std::int32_t** direcPP);
// The walk of NSapiInqElpEg, seam rule included, without the curve ids.
int NSapiInqLopBd(std::int32_t lopid, std::int32_t* numbndP, std::int32_t** bndidPP,
                  std::int32_t** direcPP);
int NSapiGetLop(std::int32_t lopid, std::int32_t* numbndP, NSentRec*** bndPP,
                NSentRec*** crvPP);
int NSapiInqEdgFc(std::int32_t edgid, std::int32_t* rfaceidP, std::int32_t* rloopidP,
                  std::int32_t* lfaceidP, std::int32_t* lloopidP);
int NSapiInqEdgVx(std::int32_t edgid, std::int32_t* svtxidP, std::int32_t* evtxidP);
int NSapiGetVtx(std::int32_t vtxid, double* vpntA);
int NSapiGetEdgPt(std::int32_t edgid, double* spntA, double* epntA);

// ---------------------------------------------------------------------------
// Vertex fans, vertex points and outer edges
// ---------------------------------------------------------------------------

// The fan array holds curve ids at the even positions and the face after
// each curve (0 where a gap leaves none) at the odd positions: 2 nedg ids
// for a closed fan, 2 nedg - 1 for an open one.
int NSapiInqVtxFb(std::int32_t vtxid, std::int32_t* numedgP, std::int32_t* numsrfP,
                  std::int32_t** esidPP);
int NSapiInqEdgOt(std::int32_t csfid, std::int32_t* numlopP, std::int32_t** numedgPP,
                  std::int32_t** edgidPP);
// Also -2 for an id that is not a boundary of the first id's model.
int NSapiSrtOutEg(std::int32_t nedg, const std::int32_t* edgidP, std::int32_t* nlopP,
                  std::int32_t** numedgPP, std::int32_t** outedgidPP);

// ---------------------------------------------------------------------------
// Writing a model
// ---------------------------------------------------------------------------

int NSapiPutOpn(const char* hnameA, const char* fnameA);
// Names longer than 15 characters are cut to 15.
int NSapiPutNce(const char* exnameA, const NSentRec* rec, std::int32_t* ncidP);
int NSapiPutCls(std::int32_t atrsiz, const void* atrdat);

// ---------------------------------------------------------------------------
// Entity dumps of the figure module (snap output; untraced: they write while
// the snap mode is TRACE and their caller is traced)
// ---------------------------------------------------------------------------

// 0; -1 for a null handle.
int NSfigDmpEnt(const char* title, const NSentRec* ent);
int NSfigDmpLin(const char* title, const NSatrLin* r);
int NSfigDmpHifLn(const char* title, const NSatrHifLn* r);
int NSfigDmpInfLn(const char* title, const NSatrInfLn* r);
int NSfigDmpCrc(const char* title, const NSatrCrc* r);
int NSfigDmpCArc(const char* title, const NSatrCArc* r);
int NSfigDmpElp(const char* title, const NSatrElp* r);
int NSfigDmpEArc(const char* title, const NSatrEArc* r);
int NSfigDmpFCrv(const char* title, const NSatrFCrv* r);
int NSfigDmpPln(const char* title, const NSatrPln* r);
int NSfigDmpTbl(const char* title, const NSatrTbl* r);
int NSfigDmpRev(const char* title, const NSatrRev* r);
int NSfigDmpCyl(const char* title, const NSatrCyl* r);
int NSfigDmpCone(const char* title, const NSatrCone* r);
int NSfigDmpSph(const char* title, const NSatrSph* r);
int NSfigDmpFSrf(const char* title, const NSatrFSrf* r);
