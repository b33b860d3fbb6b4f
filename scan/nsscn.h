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

// A transit point: where a guide line (or another line) crosses a cut
// plane, with the height and contact point taken from the scan polyline
// there. A point on a y plane j has stY == edY == j, one on an x plane i
// stX == edX == i; a point inside a grid cell has stX + 1 == edX and
// stY + 1 == edY.
struct NSscnfTrsPnt {
  std::uint8_t Typ;      // 1 guide end on a loop line, 2 other guide end,
                         // 3 crossing of a cut plane, 4 crossing of a ridge
                         // line, 5 point added by a correction (0 inserted)
  std::uint8_t shapetyp; // shape class of the scan point after the crossing
  std::uint8_t tgtflg;   // its target flag
  std::uint8_t pnttyp;   // its point type
  std::uint8_t flg;      // 2 when the point has its height, else 0
  std::uint8_t scnDir;   // direction of the cut plane crossed
  std::int32_t GdNo;     // guide-line number
  std::int32_t LnNo;     // segment number within the guide line
  double para;           // parameter on the guide segment (0 start, 1 end)
  std::int32_t stX, edX, stY, edY; // grid cell
  std::int32_t ID;       // figure id of the scan point, or of the face
  std::int32_t plyNo;    // scan polyline within its scan line, -1 none
  double plyPara;        // segment index + fraction on it, -1.0 none
  double pntA[3];        // tool centre (z -1.0e9 while not set)
  double pnt2A[3];       // contact point on the model
};
static_assert(sizeof(NSscnfTrsPnt) == 104);
static_assert(offsetof(NSscnfTrsPnt, GdNo) == 8 && offsetof(NSscnfTrsPnt, stX) == 24);
static_assert(offsetof(NSscnfTrsPnt, ID) == 40 && offsetof(NSscnfTrsPnt, pntA) == 56);

// A growing array of transit points; the caller gives it zeroed.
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

// The sectioning cache of a stage: the models its blocks section, kept from
// block to block (see section_cache.h). Null outside a stage.
struct NSscnfSecCache;
extern NSscnfSecCache *NSscnxSecCache;
// Frees the sectioning cache, if any (a stage ended early calls it).
void NSscnSecCacheDrop();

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

// ---------------------------------------------------------------------------
// Region polylines of a cut plane: chains of temporary polylines, arcs around
// vertices, gouge removal and the merge with the plane's vertical lines.
// ---------------------------------------------------------------------------
// One chain entry; entries are numbered from 1 in the order made.
struct NSscnfTmpLst {
  std::int32_t F_LIST;  // previous entry, 0 at the head
  std::int32_t N_LIST;  // next entry, 0 at the tail
  std::uint8_t SFLG;    // 1: two bridge points go in front of this piece
  NSscnfTmpPlyL* tmpPly;
};
// One chain.
struct NSscnfTmpLstIdx {
  std::int32_t numLst;  // entries; 0 once dropped or merged into another
  std::int32_t sLst;    // first entry
  std::int32_t eLst;    // last entry
  std::uint8_t L_FLG;   // 1 closed loop
};
// The entry list of one plane; it grows when a plane needs more room.
struct NSscnfTmpLstTbl {
  std::int32_t num;
  std::int32_t max;
  NSscnfTmpLst* lstA;
};

// Debug context of the region maker: negative-angle pass flag and the
// surface it works on.
extern std::int32_t NSscnxNegPass;
extern std::int32_t NSscnxNegSrfId;

// An arc piece around a vertex (eFlg 0 between two pieces, 1 after a dead
// end, 2 half circle over the vertex, 3 between pieces of one entity, 4
// straight joint). 0 made; 1 nothing to make; 2 the dead end points straight
// down; -1 memory for a straight piece; -2 a transform failed; -3 arguments;
// else the allocation's status.
int NSscnCreTmpAc(int conDir, int tmpAxs, const NSscnfTmpPlyL* vtx, int eFlg, const double sPntA[3],
                  const double ePntA[3], const double cPntA[3], const double tolA[2], double tol,
                  NSscnfTmpPlyL** arcP);
// Scan polylines of one plane from its temporary polylines (tmpAxs 1 +x,
// 2 -x, 3 +y, 4 -y). 0 or a negative status.
int NSscnConTmpPl(int tmpAxs, int numTmpPly, NSscnfTmpPlyL* tmpPlyA, const NSkvnfCalCnd* calCnd,
                  int* numScnPly, NSscnfScnPlyL** scnPlyA);
// Grows one chain at its end (conDir +1) or start (-1). 0; -1 no memory; -3
// an arc failed.
int NSscnConTmpNr(int conDir, int tmpAxs, NSscnfTmpPlyL* start, int numTmpPly, NSscnfTmpPlyL* tmpPlyA,
                  const NSkvnfCalCnd* calCnd, NSscnfTmpLstIdx* chain, NSscnfTmpLstTbl* lst);
// Trims the folded-back ends of the boundary piece of entry `entry`. 0.
int delOrePly(int tmpAxs, NSscnfTmpLstTbl* lst, int entry, double dist);
// Writes the points of a chain into pnts (room counted by the connection).
int NSscnSetPlyPt(const NSscnfTmpLstIdx* chain, NSscnfTmpLst* lstA, int lastEntry, NSplbfPlyLPnt* pnts,
                  double tol);
// 1 the free vertex piece needs an arc; 0 a scan polyline covers it; -1 the
// scan code is outside 1..4.
int NSscnChkVtxAc(int code, int numScnPly, const NSscnfScnPlyL* scnPlyA, const NSscnfTmpPlyL* vtx);

// Gouge removal of one scan polyline in its cut plane: 0 (*out the new
// polyline, or null for a plane along z or an empty result); 1 nothing
// replaced (keep the input); -3 null argument; -4 the normal lies along no
// axis; else the allocation's status.
int NSscnMrgPlyIt(NSscnfScnPlyL* ply, const NSscnfCtPln* cutPln, double offset, const NSkvnfCalCnd* calCnd,
                  NSscnfScnPlyL** out);
// Box of a scan polyline's tool centres (from +/- the largest double).
void scnBoxOf(NSscnfScnPlyL* s);

// A vertical cut line of a plane: start and end (scan coordinate, z) and
// the entity id, 0 once used as the start or end line of a stretch.
struct NSscnfVtCtLin {
  double stPnt[2];
  double edPnt[2];
  std::int32_t id;
};
struct NSscnfVtCtL {
  std::int32_t numVtLin;
  NSscnfVtCtLin* vtPntA;
};
// One part of a split vertical stretch, with the entity flag of its points.
struct NSscnfVtCtPrt {
  double stPnt[2];
  double edPnt[2];
  std::int32_t id;
  std::uint8_t flg;
};

// Joins consecutive scan polylines whose end and start meet within tol
// along scan coordinate k. 0; -1 no memory.
int NSscnConScPly(int k, int numPly, const NSscnfScnPlyL* plyA, double tol, int* numOut, NSscnfScnPlyL** outA);
// The points of a scan polyline with its vertical stretches split along the
// plane's vertical cut lines and given their entity ids. 0 or negative.
int NSscnTraEntId(int k, NSscnfVtCtL* vtLin, int numPnt, const NSplbfPlyLPnt* pntA, double tol, int chkNo,
                  int* numOut, NSplbfPlyLPnt** outA);
int NSscnGetVtCtL(int zDir, NSscnfVtCtL* vtLin, const double plySPntA[2], const double plyEPntA[2], double tol,
                  int* numCanLin, int** canIdx);
int NSscnSetVtCtL(int zDir, int numCanLin, const int* canIdx, const double sPnt[2], const double ePnt[2],
                  const std::int32_t id[2], const std::uint8_t flg[2], NSscnfVtCtLin* vtPntA, double tol,
                  int* numInsLin, NSscnfVtCtPrt* ins, int* numInsELn, NSscnfVtCtPrt** insE, int* dcdFlg);
int NSscnInsVtCtL(int zDir, int numCanLin, const int* canIdx, const std::int32_t* id, const std::uint8_t* flg,
                  const double seg[4], const NSscnfVtCtL* vtLin, double tol, const NSscnfVtCtPrt* insE,
                  int* capacity, int* numInsLin, NSscnfVtCtPrt** ins, int* dcdFlg);
// Final scan polylines of a plane: sorted, merged into upper envelopes,
// walls attached (radius below TOLERANCE). 0 or negative.
int NSscnMrgPlyVt(int numPly, NSscnfScnPlyL* plyA, double radius, const NSkvnfCalCnd* calCnd, int* numOut,
                  NSscnfScnPlyL** outA);
// 0 when the point array is there, else -1.
int NSplbMgZChk00(const char* caller, int n, const NSplbfPlyLPnt* pnts);

// The outer-edge mark of a block: bit 23 of the figure id of shape-class-4
// points, with the point's first reserved byte telling that the mark was set
// here (an id whose own bit 23 is set is left unmarked and never cleared).
constexpr std::int32_t NSSCN_FIGMARK = 1 << 23;
inline void NSscnSetFigMark(NSplbfPlyLPnt* p) {
  if ((p->figId & NSSCN_FIGMARK) == 0) {
    p->figId |= NSSCN_FIGMARK;
    p->rsvA[0] = 1;
  }
}
inline void NSscnClrFigMark(NSplbfPlyLPnt* p) {
  if (p->rsvA[0] == 1) {
    p->figId &= ~NSSCN_FIGMARK;
    p->rsvA[0] = 0;
  }
}

// Region polylines: one plane's scan polylines freed of gouges into
// *gauPlyPA (room for numScnPly). 0; -1 the gouge removal failed; -2, -3 no
// memory.
int NSscnRmvGauP(NSscnfCtPln* cutPln, int numScnPly, NSscnfScnPlyL* scnPlyA, int* numGauPlyP,
                 NSscnfScnPlyL** gauPlyPA);
// Appends the polylines to the entry of plane setNo. 0; -1, -2 no memory.
int NSscnSetCpSp(int numScnPly, NSscnfScnPlyL** plyPA, int setNo, NSscnfRgPlTbl* rgPlTbl);
// The temporary polylines of the block's planes into region polylines.
int NSscnCreRgnP(int scnDir, const int rangeA[2], int numCutPln, NSscnfCtPln* cutPlnA, NSscnfTpPlTbl* tbl,
                 NSscnfRgPlTbl* rgPlTbl);
// Edge ids, transit points of guide lines, guide lines cut by loop lines and
// in/out tests.
// ---------------------------------------------------------------------------

// The outer-perimeter marks of the boundaries and vertices of one model.
// Work ids of the model run through its entities (1..maxelt), loops (to
// maxlop), boundaries (to maxbnd) and vertices (to maxvtx).
struct NSscnfEdgIdTbl {
  std::int32_t mdlNo; // model slot, 1..255
  std::int32_t maxelt;
  std::int32_t maxlop;
  std::int32_t maxbnd;
  std::int32_t maxvtx;
  std::uint8_t *bndP; // one mark per boundary; null when there is none
  std::uint8_t *vtxP; // one mark per vertex
  std::uint8_t *srfP; // one byte per entity, never marked
  std::int32_t spare;
};
extern NSscnfEdgIdTbl *NSscnxEdgIdTbl; // the one table; null when none

int NSscnIniEdgId(int mdlNo);
int NSscnTrmEdgId();
int NSscnSetEdgId(const NSplbfIofPly *ply);
int NSscnSrcEdgId();
int NSscnSetEgIdF(int type, int entid, int mark);
int NSscnInqTyp(int entid, int *typeP);
int NSscnInqEdgId(int entid, int *typeP, int *markP);

// A guide line of the guide-line header.
struct NSscnfGidLin {
  std::int32_t numLin;    // number of segments
  std::int32_t linIdx;    // index of its first segment entry
  std::int32_t crsPntFlg; // ends on a loop line: 1 both, 2 start, 3 end
  std::int32_t spare;
  double boxA[4];         // x min, x max, y min, y max
};
// A segment of a guide line.
struct NSscnfGidSeg {
  std::int32_t gidNo;  // guide-line number
  std::int32_t linNo;  // segment number within the guide line
  std::int32_t sPntNo; // index of the start point
  std::int32_t ePntNo; // index of the end point
};
// The guide lines of one guide, made by the offset stage.
struct NSscnfGidHed {
  std::int32_t numGid;
  NSscnfGidLin *gidA;
  NSscnfGidSeg *segA;
  std::int32_t spare1;
  double (*pntA)[2];
  std::int32_t spare2;
  double boxA[4]; // x min, x max, y min, y max of all guide lines
};

// One loop line of the loop-line header: its point count and the position
// of its first index in the point order list.
struct NSscnfLopLin {
  std::int32_t numPnt;
  std::int32_t ordIdx;
};
// One entry of the end-point list.
struct NSscnfLopEnd {
  std::int32_t word;
  NSplbfPlyLPnt *pntSP; // tool centre x, y are the loop point
};
// The loop lines that bound the machining region, made by the offset stage.
struct NSscnfLopHed {
  std::int32_t numLop;
  NSscnfLopLin *lopA;
  std::int32_t *ordA;    // point order list: indices into endA
  std::int32_t ordArea;  // allocated length of ordA
  std::int32_t ordPos;   // used length of ordA
  NSscnfLopEnd *endA;
  std::int32_t numOut;   // outer element data
  void *outA;
};

// Transit points of guide lines first..last: appended to the header.
int NSscnCreTrsPt(NSscnfScnSet *scnSetA[2], NSscnfGidHed *gid, int first, int last,
                  NSscnfTrsPntHed *hed);
int NSscnSrtTrsPt(NSscnfTrsPnt *trsA, int num);
int NSscnCnvTrsPh(NSscnfTrsPntHed *hed, NSplbfPthPts *pth);
int NSscnSetseVec(NSplbfEltPPts *elt);
int NSscnDmpTrsPt(int num, const NSscnfTrsPnt *trsA, int op);

// Guide lines cut by loop lines.
int NSscnCutGidLp(NSscnfGidHed *gid, const NSscnfLopHed *lop);
int NSscnDelGidPt(NSscnfGidHed *gid, double tol);
int NSscnCutCrvLp(int gidNo, const NSscnfLopHed *lop, NSscnfGidHed *gid, int *pntAreaP,
                  std::int32_t **crsFlgAP, std::int32_t (**segAP)[4], int *numSegP,
                  int *numStrP, int *numPntP);
int NSscnDmpGidHd(const NSscnfGidHed *gid);
int NSscnDmpLopHd(const NSscnfLopHed *lop, int level);

// In/out tests: 0 outside, 1 inside, 2 on the boundary.
// Judges pntA in XY against the closed sequence of numPnt points of three
// doubles each (dim is not consulted: every caller passes triples). On an
// edge within tol the edge's two points go to edgA. 0; -1 fewer than 2
// points (*inoutP -1).
int NSscnJdgInOut(const double *pntA, int dim, int numPnt, const double (*pntsA)[3], double tol,
                  int *inoutP, double *edgA);
int NSscnChkInOut(const double *chkpntA, const NSscnfLopHed *lop, int lopNo, int *inoutP);
int NSscnChkCrPIO(const double *xPntA, const double *sPntA, const double *ePntA,
                  const double *basSPntA, const double *basEPntA, int *sidChgP);

// Face points: raises the tool centres of num points (x, y set; z -1.0e9
// first with reset 1) to where the calculation tool touches the faces of
// entity entid (a surface, both faces of a boundary, or a vertex). Every
// point gets figId entid and zchgflg 1 when raised, else 2. 1 some point
// was touched; 0 none; negative on failure.
int NSscnCalFacPt(int num, NSplbfPlyLPnt *pntA, int reset, int entid);

// Corrections of transit points.
// Side points: the ends of guide lines first..last, raised onto the faces
// around their cells and appended. 0; -1 no side point lies on a face;
// other negatives on failure.
int NSscnCorSidGd(NSscnfScnSet *scnSetA[2], const NSscnfGidHed *gid, int first, int last,
                  NSscnfTrsPntHed *hed);
// A side point above a wall: 0 unchanged (a copy in outA[0]); 1 both outA
// are to be used (the point kept just inside the guide, and lowered onto
// the wall's top); -1, -2 store failures.
int NSscnCorSidZt(NSscnfScnSet *scnSetA[2], const NSscnfTrsPnt *sid, NSscnfTrsPnt outA[2]);
// The figure ids on the scan polylines around a point's cell (a new array).
int NSscnGetMshId(NSscnfScnSet *scnSetA[2], const NSscnfTrsPnt *pnt, int *numP,
                  std::int32_t **idAP);
// Gaps: points inserted where consecutive points of one guide line lie in
// one cell far apart. 0 or negative.
int NSscnCorTrsPt(NSscnfScnSet *scnSetA[2], NSscnfTrsPntHed *hed);
// The points between two points of one cell (a new array in *addAP). 0; 1
// nothing to do; negative on failure.
int NSscnGetCorPt(NSscnfScnSet *scnSetA[2], const NSscnfTrsPnt *p1, const NSscnfTrsPnt *p2,
                  int *numP, NSscnfTrsPnt **addAP);

// A ridge point on a side of a grid cell: a concave point of a scan
// polyline; two coinciding points of one polyline make one record.
struct NSscnfRidPnt {
  double pntA[3];  // tool centre
  double tch1A[3]; // first contact point
  double tch2A[3]; // second contact point (the first again for a single)
  std::int32_t id1, id2;
};
// Hollows: where a guide segment crosses the line between the two ridge
// points of a cell, a point is added there. 0 or negative.
int NSscnCorHlwPt(NSscnfScnSet *scnSetA[2], const NSscnfGidHed *gid, NSscnfTrsPntHed *hed);
// The ridge points on the four sides of cell (cx, cy) whose box is
// x0, x1, y0, y1 (a new array in *ridAP, or null). 0 or -1 / -2 store,
// -3 memory failures.
int NSscnInqMshRd(const double boxA[4], const int cellA[2], NSscnfScnSet *scnSetA[2],
                  int *numP, NSscnfRidPnt **ridAP);
// The transit points of a cell from point cur on, in guide order (a new
// array of point numbers), listed only with list set; the states of the
// points in the box are set on the way. numPl: the numbers of x and y
// planes. 0; 1 fewer than two listed; -1, -2 memory failures.
int NSscnInqMshTr(int list, int cur, const double boxA[4], int num, const int numPlA[2],
                  NSscnfTrsPnt *trsA, int *numP, int **listAP);
// The ridge line of a cell: 0 with the line's two points when there are
// exactly two ridge points, else 1.
int NSscnCreRidLn(int numRid, const NSscnfRidPnt *ridA, int *numP, const NSscnfRidPnt *linA[2]);

// ---------------------------------------------------------------------------
// Tool postures and touch lines of 5-axis paths
// ---------------------------------------------------------------------------

// The touch position on one scan line (direction 0 along x, 1 along y) near
// pnt, and the unit direction from touch point to tool centre there; pnt
// becomes the tool centre found (unchanged when points of the line stand at
// the query). 0; 1 found, but its z differs from the query's by more than
// TOLERANCE; -1 bad direction or no line; -2 no polyline reaches the point;
// -3 no two points enclose it.
int NScmnCreTchLn(int dir, NSscnfScnLin* line, double* pnt, double* vec);
// Tool postures of the cutting elements of a path from the scan model
// (flag 0: the given pair of scan sets, whose polylines are filed in the
// polyline store; flag 1: a scan model of its own, made and dropped here,
// which needs a polyline store not yet started). 0; -1 bad input; -2 the
// own scan model failed; -3 the cache cannot start; -4 a line cannot be
// loaded; -5 the cache cannot be released or the meshes dropped; -6
// filling postures failed or the own sets cannot be freed; -7 path type 2
// cannot be emptied.
int NScmnSetNrm5D(int flag, NSscnfScnSet** pair, NSplbfPthPts* path);

// ---------------------------------------------------------------------------
// Debug path files of the run: the files of the debug path table (store/
// nsplb.h), opened at the start of the run and closed at its end.
// ---------------------------------------------------------------------------
// The run's debug path files, entries of the SNAP section's table.
// Ini opens every entry when the table is on; 0.
int NScmnDbgPthIni();
// The first entry of key while the table is on: *found 1, else 0 and null. 0.
int NScmnDbgPthFind(std::int32_t key, int* found, NScmnfDbgPth** ent);
// Appends a path of n points (three doubles each). 0; -1.
int NScmnDbgPthAdd(NScmnfDbgPth* ent, int n, const double (*pnts)[3]);
// Appends the tool centres of n points, mapped back by the model transform
// (kinds 90 to 99 as they are); entries of kind 1 only on the selected cut
// planes. 0; -1.
int NScmnDbgPthScn(NScmnfDbgPth* ent, int n, const NSplbfPlyLPnt* pnts);
// Closes every entry when the table is on: 0; -1 when one failed (all are
// closed all the same).
int NScmnDbgPthTrm();
