// Scan lines and scan paths: what the scan layer offers the later stages.
// The scan settings and cut planes of a run, the scan lines of a direction
// and their region polylines, the block driver that makes them, the
// thinning and partition of paths, the temporary polylines of a plane
// section, the edge ids of the region model, and the guide lines, loop
// lines and transit points with their corrections and in/out tests. The
// steps behind these services are declared in the scan layer's
// *_internal.h headers; scan/inout_index.h is the other public header.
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
// Thins the points of a record laid out as NSplbfIofPly (an element path) in
// place with the run's calculation conditions, then collapses them. 0; -1
// thinning failed; -4 the old array cannot be freed; -5 the collapsing
// failed (the record then keeps its old points).
int NSscnThnBPly(void *pthP);

// ---------------------------------------------------------------------------
// Partition of element paths
// ---------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------
// Scan model: target regions and temporary polylines.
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
int NSscnDelTRgn(NSscnfTRgn *tRgn);
// Region polylines of one block into rgPlTbl.
int NSscnCrRgPlPm(int scnDir, const int rangeA[2], int numCutPln,
                  NSscnfCtPln *cutPlnA, NSscnfTRgn *tRgn,
                  NSscnfRgPlTbl *rgPlTbl);
// The scan lines of a direction, taking over the table's polylines.
int NSscnCreScPl(int scnDir, NSscnfRgPlTbl *rgPlTbl, NSscnfScnSet **scnSetP);

// Frees the sectioning cache of a stage, if any (the models its blocks
// section, kept from block to block in the run's record, NSkvnxRunCch.secSP;
// a stage ended early and the run's end call it).
void NSscnSecCacheDrop();

// ---------------------------------------------------------------------------
// Sectioning of meshes, boundary-edge polyhedra and vertices.
// ---------------------------------------------------------------------------

// The meshes of the surfaces cut by one plane (for the offset-area
// editing): *tmpAP the pieces (memory manager), their points owned. A
// parked mesh is read and offset at its first section and kept for the
// later ones in the run's record (NSkvnxRunCch.bsSP).
int NSscnCutMshBs(int numSrf, NScmnfTarSrf **srfPA, NSscnfCtPln *cutPln,
                  int *numTmpP, NSscnfTmpPlyL **tmpAP);
// Frees the meshes NSscnCutMshBs keeps, if any (the end of the offset stage
// and the run's end call it).
void NSscnBsCacheDrop();

// The head of a temporary polyline is the store's polyline record.
static_assert(offsetof(NSscnfTmpPlyL, NPNT) == offsetof(NSplbfIofPly, numPnt) &&
              offsetof(NSscnfTmpPlyL, PNTP) == offsetof(NSplbfIofPly, pntsSP));

// ---------------------------------------------------------------------------
// Edge ids, transit points of guide lines, guide lines cut by loop lines and
// in/out tests.
// ---------------------------------------------------------------------------

// The edge-id table of the region model: which boundaries and vertices lie
// on the outer perimeter of the machined surfaces, and the kind of any id.
int NSscnIniEdgId(int mdlNo);
int NSscnTrmEdgId();
int NSscnSetEdgId(const NSplbfIofPly *ply);
int NSscnSrcEdgId();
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
int NSscnDmpTrsPt(int num, const NSscnfTrsPnt *trsA, int op);

// Guide lines cut by loop lines.
int NSscnCutGidLp(NSscnfGidHed *gid, const NSscnfLopHed *lop);
int NSscnDmpGidHd(const NSscnfGidHed *gid);
int NSscnDmpLopHd(const NSscnfLopHed *lop, int level);

// In/out tests: 0 outside, 1 inside, 2 on the boundary.
// Judges pntA in XY against the closed sequence of numPnt points of three
// doubles each (dim is not consulted: every caller passes triples). On an
// edge within tol the edge's two points go to edgA. 0; -1 fewer than 2
// points (*inoutP -1).
int NSscnJdgInOut(const double *pntA, int dim, int numPnt, const double (*pntsA)[3], double tol,
                  int *inoutP, double *edgA);

// Corrections of transit points.
// Side points: the ends of guide lines first..last, raised onto the faces
// around their cells and appended. 0; -1 no side point lies on a face;
// other negatives on failure.
int NSscnCorSidGd(NSscnfScnSet *scnSetA[2], const NSscnfGidHed *gid, int first, int last,
                  NSscnfTrsPntHed *hed);
// Gaps: points inserted where consecutive points of one guide line lie in
// one cell far apart. 0 or negative.
int NSscnCorTrsPt(NSscnfScnSet *scnSetA[2], NSscnfTrsPntHed *hed);

// Hollows: where a guide segment crosses the line between the two ridge
// points of a cell, a point is added there. 0 or negative.
int NSscnCorHlwPt(NSscnfScnSet *scnSetA[2], const NSscnfGidHed *gid, NSscnfTrsPntHed *hed);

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
