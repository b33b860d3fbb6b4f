// Scan lines and scan paths.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/nsplb.h"

// Scan settings of the run. Cut plane i of direction 0 is
// y = basPosA[1] + i * pitch, of direction 1 x = basPosA[0] + i * pitch.
struct NSscnfCtPnSet {
  double basPosA[2]; // x of plane 0 of direction 1, y of plane 0 of direction 0
  double pitch;      // distance between neighbouring cut planes
  std::int32_t
      numCtPlA[2]; // [0] planes y = const (direction 0), [1] planes x = const
};

// One cut plane, laid out as the head of an infinite-plane entity record.
struct NSscnfCtPln {
  std::int32_t entTyp; // always 311
  double orgA[3];      // origin
  double nrmA[3];      // unit normal
};

// One region polyline of a cut plane, in tool-centre positions.
struct NSscnfScnPlyL {
  NSplbfIofAdr adr;    // store address while filed in the polyline store
  std::int32_t NPNT;   // number of points
  NSplbfPlyLPnt *PNTP; // the points; null while filed and not fetched back
  double BOX[6]; // BOXMIN/BOXMAX of the tool centres: x min, x max, y min, y
                 // max, z min, z max
  double SPARA;  // signed scan coordinate of the first point
  double EPARA;  // signed scan coordinate of the last point
};

// The scan line of one cut plane: its region polylines sorted by SPARA.
struct NSscnfScnLin {
  std::int32_t index;  // the plane's global index
  std::uint8_t nrmAxs; // normal axis code: 4 (-Y) for direction 0, 1 (+X) for
                       // direction 1
  std::uint8_t
      linAxs; // line axis code: 1 (+X) for direction 0, 3 (+Y) for direction 1
  double
      min; // extent of the polylines along the line (unset without polylines)
  double max;
  double nrmA[3]; // (0, -1, 0) for direction 0, (1, 0, 0) for direction 1
  double dist;    // normal . origin
  double dirA[3]; // (1, 0, 0) for direction 0, (0, 1, 0) for direction 1
  std::int32_t numPly;
  NSscnfScnPlyL *plyA;
};

// The scan lines of one direction, one per cut plane in index order.
struct NSscnfScnSet {
  std::int32_t numScnLin;
  std::int32_t rsvA[2]; // always 0
  NSscnfScnLin *scnLinA;
};

// The region polylines of one direction while they are built: one entry per
// cut plane, indexed by the plane's global index.
struct NSscnfRgPlTbl {
  std::int32_t capacity; // polyline records allocated
  std::int32_t numPly;
  NSscnfScnPlyL *plyA;
};

// A transit point: where a line crosses a scan line. A point on an x scan
// line has stCutNoY == edCutNoY (its scan index), one on a y scan line
// stCutNoX == edCutNoX.
struct NSscnfTrsPnt {
  std::int32_t entid;  // origin mark
  std::uint8_t pntTyp; // 3 from an offset outline, 0 inserted
  std::uint8_t shoriflg;
  std::uint8_t flgA[3]; // the three flag bytes after shoriflg
  std::int32_t gidNo;   // guide-line number
  std::int32_t linNo;   // line number
  double para;          // parameter along the scan line
  std::int32_t stCutNoX, edCutNoX, stCutNoY, edCutNoY;
  double pntA[3];  // position
  double pnt2A[3]; // second position
};

// A list of transit points.
struct NSscnfTrsPntHed {
  NSscnfTrsPnt *trsPntSP;
  std::int32_t trsArea; // allocated count
  std::int32_t trsPos;  // count in use
  std::int32_t word;
};

// The run's scan settings, made by the scan model stage; null until then.
extern NSscnfCtPnSet *NSscnxCtPnSet;

// ---------------------------------------------------------------------------
// Scan polyline thinning
// ---------------------------------------------------------------------------
struct NSkvnfCalCnd;

// Chord test: 0 when every point strictly between positions i and j lies
// within tol of the chord of their tool centres, else 1. The 2D form works
// in (y, z) for plane 1 and in (x, z) for plane 0.
int scnChkThnTol(const NSplbfPlyLPnt *const *pntA, double tol, double angTol,
                 int i, int j);
int scnChkThnTol2(int plane, const NSplbfPlyLPnt *const *pntA, double tol,
                  double angTol, int i, int j);
// Pitch test of the tool centres at i and j: 1 closer than minPch, 2 farther
// than maxPch, else 0 (a bound of 1e-14 or less is off). The 2D form
// compares squares.
int scnChkThnPch(const NSplbfPlyLPnt *const *pntA, int i, int j, double minPch,
                 double maxPch);
int scnChkThnPch2(const NSplbfPlyLPnt *const *pntA, int i, int j, double minPch,
                  double maxPch);

// Thins a polyline run by run (runs end at concave points) and then as a
// whole into a new array (user id 76590). 0; 1 a spacing outside the pitch
// bounds was accepted; negative on failure (a line on standard output).
int NSscnThnPlyL(int numPlyPnt, const NSplbfPlyLPnt *plyPntSP, int dir,
                 const NSkvnfCalCnd *calCnd, int *numThnPntP,
                 NSplbfPlyLPnt **thnPntSPP);
int NSscnThnPly01(int n, const NSplbfPlyLPnt *const *pntA, double thinTol,
                  double angTol, double minPch, double maxPch, int *cntP,
                  int **posAP);
int NSscnThnPly02(const NSplbfPlyLPnt *const *pntA, int *cntP, int *posA,
                  double minPch, double maxPch);
// Thins the points of a record laid out as NSplbfIofPly (an element path) in
// place with the run's calculation conditions, then collapses them. 0; -1
// thinning failed; -4 the old array cannot be freed; -5 the collapsing
// failed (the record then keeps its old points).
int NSscnThnBPly(void *pthP);
// Thinning of a cut line in a plane of constant x (plane 1) or y (plane 0).
int NSscnThnP2D00(int plane, int n, const NSplbfPlyLPnt *plyPntSP, int dir,
                  const NSkvnfCalCnd *calCnd, int *numThnPntP,
                  NSplbfPlyLPnt **thnPntSPP);
int NSscnThnP2D01(int plane, int n, const NSplbfPlyLPnt *const *pntA,
                  double thinTol, double angTol, double minPch, double maxPch,
                  int *cntP, int **posAP);

// ---------------------------------------------------------------------------
// Partition of element paths
// ---------------------------------------------------------------------------
constexpr int NSSCN_PRT_MAXPNT = 5000;  // points of one portion at most

// Splits an element path of more than 5000 points into consecutive portions
// of at most 5000 points, each beginning with the last point of the one
// before, in one new array of element paths (user id 76548) whose point
// arrays are new as well; both belong to the caller. A portion is a copy of
// the element with its own count, points, start and end vectors, start and
// end points and box; its store address is cleared, since its points are
// not filed. *numP is 1 first; up to 5000 points nothing is allocated and
// *prtAP is not written. 0; -1 no element; -2 the portion array, -3 a
// portion's points, -4 the last portion's shrink failed (nothing is kept).
int NSscnPrtinPt(NSplbfEltPPts* elt, int* numP, NSplbfEltPPts** prtAP);
// Scan model: target regions, cut-line topology, temporary polylines and the
// growing arrays of the sectioning.
// ---------------------------------------------------------------------------
struct NScmnfTarSrf;
struct NScmnfTarBnd;
struct NScmnfTarVtx;
struct NMdlDat;

// One target region: a surface group of the target shape that meets a block,
// with references into the group (the reference arrays are owned here).
struct NSscnfTGrpInf {
  std::int32_t numSrf;
  NScmnfTarSrf **srfPA;
  std::int32_t numBnd;
  NScmnfTarBnd **bndPA;
  std::int32_t numVtx;
  NScmnfTarVtx **vtxPA;
  std::uint8_t bakFlg; // the group's direction flag: 0 front, 1 back
};

// The target regions of one block.
struct NSscnfTRgn {
  std::int32_t numGrpInf;
  NSscnfTGrpInf *grpInfA; // null when the count is 0
};

// Cut-line topology of a block: per plane position, per surface, per piece
// the end entities and end points (line coordinate, z).
struct NSscnfCutTopLn {
  std::int32_t bndidA[2];
  double pntA1[2];
  double pntA2[2];
};
struct NSscnfCutTopSf {
  std::int32_t srfId;
  std::int32_t numLin;
  NSscnfCutTopLn *linA;
};
struct NSscnfCutTop {
  double val; // the plane's position along the scan axis
  std::int32_t numSfInf;
  std::int32_t maxSfInf; // capacity, growing by 20
  NSscnfCutTopSf *sfInfA;
};
extern std::int32_t NSscnxNumCutTop;
extern NSscnfCutTop *NSscnxCutTopA;

// One temporary polyline: a piece of the section of one surface, boundary
// or vertex in one cut plane.
struct NSscnfTmpPlyL {
  NSplbfIofAdr adr;    // store address while parked in store type 0
  std::int32_t NPNT;   // number of points
  NSplbfPlyLPnt *PNTP; // the points (owned)
  double BOX[6];       // box of the tool centres: x min, x max, y min, ...
  std::int32_t ENTID;  // surface, boundary or vertex id
  std::int32_t SENTID; // entity at the start point, 0 none
  std::int32_t EENTID; // entity at the end point, 0 none
  std::uint8_t TINY;
  std::uint8_t ENTT;    // 1 surface, 2 boundary, 3 vertex
  std::uint8_t SENTTYP; // figure type of the start point
  std::uint8_t EENTTYP; // figure type of the end point
  std::uint8_t VTXT;
  std::uint8_t CFLG;   // 0 free, 3 closed on itself when made
  std::uint8_t ALLINV; // 2 when every point but the last is invalid
  std::uint8_t SHPTYP; // shape class of the first point
  double RAD;          // vertex pieces: section radius
  double RAD2, RAD3;   // vertex pieces: further radii, -1.0 absent
};

// The pieces of one sectioning call in one cut plane.
struct NSscnfTPlyIdx {
  std::int32_t numPlyL;
  NSscnfTmpPlyL *tPlyLSP;
};

// The pieces of a block per local plane (room for 50 planes): per plane the
// index arrays of the calls in the order made.
constexpr int NSSCN_BLKPLN = 50;
struct NSscnfTpPlEnt {
  std::int32_t capacity; // items allocated, growing by 100
  std::int32_t numItm;
  NSscnfTPlyIdx *itmA;
};
struct NSscnfTpPlTbl {
  NSscnfTpPlEnt plnA[NSSCN_BLKPLN];
};

// Counters of the growing arrays.
extern std::int32_t NSscnxNumTmpPlyL;
extern std::int32_t NSscnxMaxTmpPlyL;
extern std::int32_t NSscnxNumScnPlyL;
extern std::int32_t NSscnxMaxScnPlyL;

// Growing arrays (memory-manager user id 76414). Every service but the
// reset answers 0, or -1 for a count below 1, a missing output or no memory.
void NSscnMemIniPL();
int NSscnMemTPIdx(int n, NSscnfTPlyIdx **idxAP);
int NSscnMemTPlyL(NSscnfTmpPlyL **TmpPlyLSPP, int *numP,
                  NSscnfTmpPlyL **tPlyLSPP);
int NSscnMmNTPlyL(int n, NSscnfTmpPlyL **aP);
int NSscnMemSPlyL(NSscnfScnPlyL **scnPlyLSPP, int *numPlyL,
                  NSscnfScnPlyL **sPlyLSPP);
int NSscnMmNSPlyL(int n, NSscnfScnPlyL **aP);
int NSscnMemPLPnt(int n, NSplbfPlyLPnt **aP);

// ---------------------------------------------------------------------------
// Cut planes and target regions of a block, the block driver and the scan
// lines of a direction.
// ---------------------------------------------------------------------------
struct NScmnfTarGrp;

// The cut planes of global indices rangeA[0] .. rangeA[1] of scnDir.
// 0; -1 an empty range; -2 no memory.
int NSscnGetCtPl(int scnDir, const int rangeA[2], int *numInfPlnP,
                 NSscnfCtPln **infPlnAP);
// The groups of the target shape whose widened range meets the block.
int NSscnCreTRgn(int scnDir, const int rangeA[2], NSscnfTRgn *tRgn);
int NSscnSetTSfR(int scnDir, const double cutRngA[2], NScmnfTarGrp *grp,
                 int *numSrfInfP, NScmnfTarSrf ***srfPAP);
int NSscnSetTBdR(NScmnfTarGrp *grp, int numSrfInf, NScmnfTarSrf **srfPA,
                 int *numBndInfP, NScmnfTarBnd ***bndPAP);
int NSscnSetTVxR(NScmnfTarGrp *grp, int numBndInf, NScmnfTarBnd **bndPA,
                 int *numVtxInfP, NScmnfTarVtx ***vtxPAP);
int NSscnDelTRgn(NSscnfTRgn *tRgn);
// Region polylines of one block into rgPlTbl.
int NSscnCrRgPlPm(int scnDir, const int rangeA[2], int numCutPln,
                  NSscnfCtPln *cutPlnA, NSscnfTRgn *tRgn,
                  NSscnfRgPlTbl *rgPlTbl);
// The scan lines of a direction, taking over the table's polylines.
int NSscnCreScPl(int scnDir, NSscnfRgPlTbl *rgPlTbl, NSscnfScnSet **scnSetP);

// Region polylines of a cut plane (block steps).
int NSscnCreRgPl(int scnDir, const int rangeA[2], int numCutPln,
                 NSscnfCtPln *cutPlnA, NSscnfTGrpInf *grp,
                 NSscnfRgPlTbl *rgPlTbl);
int NSscnCreRgPm(int scnDir, const int rangeA[2], int numCutPln,
                 NSscnfCtPln *cutPlnA, NSscnfTGrpInf *grp,
                 NSscnfRgPlTbl *rgPlTbl);
int NSscnMrgRgPl(const int rangeA[2], NSscnfRgPlTbl *rgPlTbl);
int NSscnOutScPth(const int rangeA[2], NSscnfRgPlTbl *rgPlTbl);

// ---------------------------------------------------------------------------
// Sectioning of meshes, boundary-edge polyhedra and vertices.
// ---------------------------------------------------------------------------
struct PlyLin;

// The sectioning context of one model.
struct NSscnfCutMsh {
  std::uint8_t mode;    // 1 surface mesh, 2 boundary-edge polyhedron
  std::uint8_t shpTyp;  // shape class of the points made
  std::uint8_t nagaFlg; // negative-angle flag copied into the points
  std::uint8_t axsKnd;  // axis code of the first cut plane's normal
  std::int32_t figId;   // surface id (mode 1) or boundary id (mode 2)
  NSkvnfCalCnd *calCnd;
  NSscnfCtPln *ctPln;   // the plane being sectioned
  double bandA[2];      // the plane's position -/+ 2e-8
  NMdlDat *mdl;         // the sectioned model
  NMdlDat *bsMdl;       // mode 1: the mesh before the offset
  PlyLin *ply;          // mode 2: the boundary's polyline header copy
  std::int32_t numFac;  // faces that may meet the block
  std::int32_t *trcIdx; // per face its first pass-through record (from 1)
  std::int32_t wrkSiz;  // the sort buffer of the boundary cuts
  void *wrkP;
};

struct NSscnfVtxDst {
  std::int32_t numVtx;
  double *dstA; // per vertex its signed distance from the first plane
};
struct NSscnfFacDst {
  std::int32_t facNo; // from 1
  std::int32_t flg;   // always 1
  double min, max;
};
struct NSscnfPasFac {
  std::int32_t maxSize;
  std::int32_t num;
  std::int32_t firstPos;
  std::int32_t *facA;
};

// One cut point.
struct NSscnfCPnt {
  double cutPntA[3];
  double tchPntA[3];
  std::uint8_t figType;  // 1 surface/line/edge, 2 vertex, 10, 20, 21
  std::uint8_t mshType;  // 1 vertex, 2 edge, 3 boundary point, 4 segment
  std::uint8_t ioFlag;   // 0, 1 entering, 2 leaving
  std::uint8_t uv_precision;
  std::int32_t figId;
  std::int32_t mshIdA[2];
  double upar, vpar;
};
// One cut line of a chain.
struct NSscnfCLin {
  std::int32_t FacNum;
  std::int32_t sPt, ePt;
  std::int32_t fLin, nLin;
  std::uint8_t CFLAG; // 1 when the face's valid flag is 1
};
// One chain of cut lines.
struct NSscnfCLinMng {
  std::int32_t NUM;
  std::int32_t SCLIN;
  std::int32_t ECLIN;
};
// Cut points and cut lines of one model in one plane, numbered from 1.
struct NSscnfCutWrk {
  std::int32_t maxCPnt, numCPnt;
  NSscnfCPnt *CPntA;
  std::int32_t maxCLin, numCLin;
  NSscnfCLin *CLinA;
};

int NSscnCutMsh2(int shape, NMdlDat *mesh, int figId, int nagaFlg,
                 double ofsVal, int numInfPln, NSscnfCtPln *planes,
                 NSkvnfCalCnd *calCnd, NSscnfTPlyIdx **out);
// The polyhedron along one boundary edge cut by the planes: 0; 10 or 11
// the pieces of one side of a split two-sided boundary (call again with
// side = the answer for the other); -1 arguments; -2 no index array; -4 the
// sectioning failed.
int NSscnCutBnd2(int shape, PlyLin *ply, int BndId, int side, int oedflg,
                 double undrHgt, int nagaFlg, double ofsVal,
                 NSkvnfCalCnd *calCnd, int numInfPln, NSscnfCtPln *planes,
                 NSscnfTPlyIdx **out);
int NSscnCutVtx2(int shapeType, NScmnfTarVtx *vtx, int figId, int nagaFlg,
                 double ofsVal, int oedflg, double undrHgt, int numInfPln,
                 NSscnfCtPln *planes, NSkvnfCalCnd *calCnd,
                 NSscnfTPlyIdx **out);
// The meshes of the surfaces cut by one plane (for the offset-area
// editing): *tmpAP the pieces (memory manager), their points owned.
int NSscnCutMshBs(int numSrf, NScmnfTarSrf **srfPA, NSscnfCtPln *cutPln,
                  int *numTmpP, NSscnfTmpPlyL **tmpAP);
// Dumps a model into the snap output (debug): 0; -1 no matrix or memory.
int NSscnDmpMdlDt(const NMdlDat *mdl);
int NSscnCutMsh00(NSscnfCutMsh *ctx, int numInfPln, NSscnfCtPln *planes,
                  NSscnfTPlyIdx *idxA);
int NSscnChkAxsVt(const double vecA[3], int *axsP);
int NSscnChkFacPl(NSscnfCutMsh *ctx, int numInfPln, NSscnfCtPln *planes);
int NSscnMakDstVP(NSscnfCutMsh *ctx, NSscnfCtPln *planes, int axs,
                  NSscnfVtxDst *vtxDst, NSscnfFacDst **facDstP);
int NSscnMakPasFC(NSscnfCtPln *basePln, int axs, NSscnfCtPln *jdgPln,
                  NSscnfVtxDst *vtxDst, int numFace, NSscnfFacDst *facDst,
                  double range, NSscnfPasFac *pasFac);
int NSscnGetVecFc(const NSscnfCutMsh *ctx, int which, int facenum,
                  double nrm[3]);

// Face sectioning of one model by the context's plane.
int NSscnCutMsh01(NSscnfCutMsh *ctx, NSscnfPasFac *pasFac,
                  NSscnfTPlyIdx *idx);
int scnChkLoop(NSscnfCutWrk *wrk, const NSscnfCLinMng *chain);

// Face walk.
int NSscnCutIniFc(NSscnfCutMsh *ctx, int face, NSscnfCutWrk *wrk,
                  NSscnfCLinMng *chain);
int NSscnCutCntFc(NSscnfCutMsh *ctx, int face, int cutPnt, int sign,
                  NSscnfCutWrk *wrk, NSscnfCLinMng *out);
int NSscnCutCntPt(NSscnfCutMsh *ctx, int face, int cutPnt, int sign,
                  NSscnfCutWrk *wrk, NSscnfCLinMng *chain, int *newPnt);
int NSscnGetFacEg(const NSscnfCutMsh *ctx, const int edge[2], int face[2]);
int NSscnGetFacVt(const NSscnfCutMsh *ctx, int vertex, int face[6]);
int NSscnChkDirPt(const NSscnfCutMsh *ctx, int sign, int face,
                  const double pnts[2][3], double facNrmA[3],
                  double dirVecA[3], int *dirFlg);
int NSscnChkCutFc(const NSscnfCutMsh *ctx, int sign, int vtxA, int vtxB,
                  int face1, int face2, int *cut, int *dir);
int NSscnSetCutLn(const NSscnfCutMsh *ctx, int face, int sPt, int ePt,
                  NSscnfCutWrk *wrk, NSscnfCLinMng *chain);
int NSscnAreCPnt(NSscnfCutWrk *wrk, NSscnfCPnt **slot, int *number);
int NSscnAreCLin(NSscnfCutWrk *wrk, NSscnfCLin **slot, int *number);

// Cut points and touch points.
int NSscnSetCutPt(const NSscnfCutMsh *ctx, const double pnt[3], int mshType,
                  const int ids[2], NSscnfCutWrk *wrk, int *number);
int NSscnSetMshTP(const NSscnfCutMsh *ctx, const double pnt[3], int mshType,
                  const int ids[2], double tchPntA[3]);
int NSscnSetBndTP(const NSscnfCutMsh *ctx, const double pnt[3], int mshType,
                  const int ids[2], double tchPntA[3], int *figType,
                  int *figId);
int NSscnSetBLnTP(const NSscnfCutMsh *ctx, const double pnt[3], int mshType,
                  const int ids[2], double tchPntA[3], int *figType,
                  int *figId);

// Boundary-line cuts of a chain.
int NSscnCutBLn(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, NSscnfCLinMng *chain,
                int *numPieces, NSscnfCLinMng **pieces);
int NSscnCutBLnPl(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, int line, int *n,
                  int **cutPnts);
int NSscnSrtCutPt(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, int line, int n,
                  int *cutPnts);
void *NSscnAreWrk(NSscnfCutMsh *ctx, int size);
int NSscnChgGauPt(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, int line, int n,
                  int *cutPnts);
int NSscnChkCPtIO(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, int line, int n,
                  const int *cutPnts);
int NSscnMrgCutPt(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, NSscnfCLinMng *chain,
                  int line, int n, const int *cutPnts, int *firstNew,
                  int *lastNew);
int NSscnDelDupPt(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, NSscnfCLinMng *chain);
int NSscnDivCutLn(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, NSscnfCLinMng *chain,
                  int *numPieces, NSscnfCLinMng **pieces);
int NSscnChkPlyLp(NSscnfCutWrk *wrk, const NSscnfCLinMng *chain);

// Division of boundary-edge polyhedron sections.
int NSscnCutEgDvL(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, NSscnfCLinMng *chain,
                  int *numPieces, NSscnfCLinMng **pieces);
int NSscnSetSecLn(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk,
                  const NSscnfCLinMng *chain, int *numSec, int **secA);
int NSscnChkEdgLn(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk,
                  const NSscnfCLinMng *piece, std::uint8_t *outFlg);

// Points and temporary polyline of a piece.
int NSscnCrePlyPt(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk,
                  const NSscnfCLinMng *piece, std::uint8_t kind, int *numPnt,
                  NSplbfPlyLPnt **pnts, int figType[2], int figId[2]);
int NSscnCreTmpPl(const NSscnfCutMsh *ctx, int numPnt, NSplbfPlyLPnt *pnts,
                  const int figType[2], const int figId[2], int closed,
                  NSscnfTmpPlyL *out);

// The head of a temporary polyline is the store's polyline record.
static_assert(offsetof(NSscnfTmpPlyL, NPNT) == offsetof(NSplbfIofPly, numPnt) &&
              offsetof(NSscnfTmpPlyL, PNTP) == offsetof(NSplbfIofPly, pntsSP));

// ---------------------------------------------------------------------------
// Temporary polylines of the entities of a target region.
// ---------------------------------------------------------------------------
// The pieces of a vertex in every plane of the block, added to the table.
// 0; -1 the sectioning, -2 the table, -3 a free, -4 the parking failed.
int NSscnCreTpVx(int numCutPln, NSscnfCtPln *cutPlnA, NScmnfTarVtx *vtx,
                 int vtxId, int fkkFlg, NSscnfTpPlTbl *tbl);
// The pieces of a surface and of a boundary in every plane of the block,
// added to the table (statuses as the messages say; 0 also when a boundary
// between two faces of one constraint state makes nothing).
int NSscnCreTpSf(int numCutPln, NSscnfCtPln *cutPlnA, NScmnfTarSrf *srf,
                 int revFlg, int fkkFlg, NSscnfTpPlTbl *tbl);
int NSscnCreTpBd(int numCutPln, NSscnfCtPln *cutPlnA, NScmnfTarBnd *bnd,
                 int bndId, int srfId, int revFlg, int fkkFlg,
                 NSscnfTpPlTbl *tbl);
// Boundary ids of the loops (as they come) and their end vertices (once
// each, start before end).
int NSscnGetBdVx(int numLop, const std::int32_t *lopA, int *numBndIdP,
                 std::int32_t **bndIdAP, int *numVtxIdP,
                 std::int32_t **vtxIdAP);
// Appends the index entries of a call to the table: 0; -1, -2 no memory.
int NSscnSetCpTp(int numTPlyIdx, NSscnfTPlyIdx *tPlyIdxA, NSscnfTpPlTbl *tbl);

// In/out of a point against a closed polygon of numPnt points (x and y
// used, one ray toward +y): *inoutP 1 inside, 0 outside, 2 within tol of an
// edge (that edge's ends in edge). 0; -1 fewer than 2 points.
int NSscnJdgInOut(const double* pnt, int dim, int numPnt, const double (*pnts)[3], double tol,
                  int* inoutP, double* edge);
