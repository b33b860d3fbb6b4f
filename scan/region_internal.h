// Region polylines of a cut plane (internal): the chains of temporary
// polylines, the arcs around vertices, the gouge removal and the merge with
// the plane's vertical cut lines.
#pragma once

#include <cstdint>

#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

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
