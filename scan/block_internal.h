// The steps of one block of a scan direction (internal): the references of
// its target regions, the cut-line topology, the table of the temporary
// polylines of its cut planes, and the region polylines made from them up
// to the scan paths filed.
#pragma once

#include <cstdint>

#include "scan/nsscn.h"

// ---------------------------------------------------------------------------
// Target regions of a block.
// ---------------------------------------------------------------------------
// NSscnCreTRgn's steps: the surfaces of a target group whose range (widened
// by a margin) meets the block's cut range, then the group's boundaries on
// those surfaces' loops, then the group's vertices at those boundaries'
// ends, each as a new reference array.
int NSscnSetTSfR(int scnDir, const double cutRngA[2], NScmnfTarGrp *grp,
                 int *numSrfInfP, NScmnfTarSrf ***srfPAP);
int NSscnSetTBdR(NScmnfTarGrp *grp, int numSrfInf, NScmnfTarSrf **srfPA,
                 int *numBndInfP, NScmnfTarBnd ***bndPAP);
int NSscnSetTVxR(NScmnfTarGrp *grp, int numBndInf, NScmnfTarBnd **bndPA,
                 int *numVtxInfP, NScmnfTarVtx ***vtxPAP);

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

// ---------------------------------------------------------------------------
// Temporary polylines of a block's cut planes.
// ---------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------
// Region polylines of a block.
// ---------------------------------------------------------------------------
// Region polylines of a cut plane (block steps).
int NSscnCreRgPl(int scnDir, const int rangeA[2], int numCutPln,
                 NSscnfCtPln *cutPlnA, NSscnfTGrpInf *grp,
                 NSscnfRgPlTbl *rgPlTbl);
int NSscnCreRgPm(int scnDir, const int rangeA[2], int numCutPln,
                 NSscnfCtPln *cutPlnA, NSscnfTGrpInf *grp,
                 NSscnfRgPlTbl *rgPlTbl);
int NSscnMrgRgPl(const int rangeA[2], NSscnfRgPlTbl *rgPlTbl);
int NSscnOutScPth(const int rangeA[2], NSscnfRgPlTbl *rgPlTbl);
