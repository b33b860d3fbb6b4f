// The moves inside the projection (internal): the candidate approach and
// retract moves of element paths, their touch and holder checks and the
// choice among them, and the pick-feed motions between element paths,
// behind NSprjACApRt and NSprjACPicFed.
#pragma once

#include <cstdint>

#include "projection/nsprj.h"

// ---------------------------------------------------------------------------
// Approach and retract moves
// ---------------------------------------------------------------------------

// The candidate moves of one element path: a fan of approach candidates
// and one fallback approach, the same for the retract.
struct NSprjfMvPath {
  std::uint8_t iaprflg;  // 1: the element path gets an approach
  std::uint8_t oaprflg;  // 1: it gets a retract
  std::uint8_t aprkind;  // 1 LIN (straight, divided by the checks), 2 own points
  double aprbox[2][3];   // minimum and maximum of the approach candidates
  std::int32_t napr;
  NSplbfEltPPts* aprSP;  // napr candidates
  NSplbfEltPPts* Si;     // fallback approach
  std::uint8_t retkind;
  double retbox[2][3];
  std::int32_t nret;
  NSplbfEltPPts* retSP;
  NSplbfEltPPts* So;     // fallback retract
  std::int32_t artype;   // 1 contour moves, 2 area moves, 0 none
};

// Chooses a move per side of the n element paths from the first of the
// path (turn count, z-up), and links it in: an approach before its element
// path, a retract after it. zupAP: area approach, area retract, contour
// approach, contour retract. A side whose candidates hold no points takes
// its fallback. 0; -1 no memory; -2 a fetch failed; -3 a filing failed;
// -4 freeing fetched points failed.
int NSprjACSetAR(const int* iofA, NSplbfPthPts* pthpntSP, int n, NSprjfMvPath* mvSP,
                 const double* zupAP, const double* tolA);

// Sets tchflg 1 on the candidates of the n motion elements from mvSP whose
// points (straight ones divided by the cusp pitch) the tool touches, the
// joint with the element path left out. boxmin, boxmax: union of the
// sides' boxes. 0; -1 no memory; -4, -6, -7, -10, -90, -91, -93 the work
// meshes; -8 a touch failed; -9 a division failed; -92, -96, -97 a free.
int NSprjMovSfTch(NScmnfTarShp* rgnSP, NSkvnfCalCnd* calSP, const double* boxmin,
                  const double* boxmax, int n, NSprjfMvPath* mvSP);

// Area moves: which area element paths get an approach or a retract (by
// addtype and the gaps between element paths), with twelve LINE or ARC
// candidates and a fallback each. 0 or -2 .. -13 (the step that failed).
int NSprjACAreAR(const NSprmfArPrm* appSP, const NSprmfArPrm* retSP, NSkvnfCalCnd* calSP,
                 NSplbfPthPts* pthpntSP, int n, NSprjfMvPath* mvSP);
// Fallback move of side mvtype (1 approach, 2 retract) into out: a ramp
// of length ldist climbing rdist along the element path's own track, or a
// vertical lift of rdist at the end of an open path. 0; -1 no memory;
// -2 a free failed; -3 the element path has no points.
int NSprjIOMovSp(int mvtype, const NSplbfEltPPts* eltSP, double rdist, double ldist,
                 const double* tolA, NSplbfEltPPts* out);

// Contour moves: one candidate per side (a horizontal quarter arc of
// radius par1, or a z-only line) and a fallback ramp climbing zpitch at 5
// degrees along the contour. *countP: contour paths handled. 0 or -1 ..
// -7 (the step that failed).
int NSprjACCntAR(const NSprmfArPrm* cntSP, double zpitch, NSkvnfCalCnd* calSP,
                 NSplbfPthPts* pthpntSP, int* countP, int n, NSprjfMvPath* mvSP);
// Quarter arc of radius rad into candidate 0 of the side. 0; -1 no
// memory; -2 a free failed; -3 cuttol not between 0 and rad.
int NSprjCntMovAc(int mvtyp, const NSplbfEltPPts* eltSP, double rad, double ang, double cuttol,
                  const double* tolA, NSprjfMvPath* mvSP);
// Ramp along the contour climbing tan 5 degrees over at most ldist into
// Si or So. 0; -1 no memory (or no points); -2 a free failed.
int NSprjCntMovSp(int mvtyp, const NSplbfEltPPts* eltSP, double rdist, double ldist,
                  const double* tolA, NSprjfMvPath* mvSP);

// Fans of candidates every 30 degrees about the element path's start
// (approach, mvtyp 1) or end (retract, 2), in its direction of travel
// first: straight lines of plan length ldist rising at angle lrad
// (NSprjMovPlyLn) or arcs of radius rad turning up through ang
// (NSprjMovPlyAc). They fill the side's napr / nret candidates and its
// box. 0; -1 no memory; -3 the box or the arc failed; -4 a free failed.
int NSprjMovPlyLn(int mvtyp, const NSplbfEltPPts* eltSP, double ldist, double lrad, double pitch,
                  double cuttol, const double* tolA, NSprjfMvPath* mvSP);
int NSprjMovPlyAc(int mvtyp, const NSplbfEltPPts* eltSP, double rad, double ang, double cuttol,
                  const double* tolA, NSprjfMvPath* mvSP);
// The arc of angle ang and radius rad about centre from the direction
// xvec towards wvec (the pair taken in the order that turns about nrm),
// by points within cuttol of the arc: a new zero-filled array of which only
// the tool centres are set. 0; -1 no memory; -2 rad or cuttol not above 0.
int NSprjCArcPly(double ang, double rad, const double* centre, const double* xvec,
                 const double* wvec, const double* nrm, double cuttol, const double* tolA,
                 int* numPnt, NSplbfPlyLPnt** pnts);

// Holder check of move points: every point whose holder parts, placed at
// its tool tip, reach into a surface is raised by the largest lift
// (xyA[0]) and gets z-change 1 (2 otherwise). mode 1 first puts every point
// at the lowest height. 0; -1 no memory; -4, -6, -9 the work meshes; -8 a
// holder test or the work arena failed.
int NSprjACHdTch(NScmnfTarShp* rgnSP, NSkvnfCalCnd* calSP, int mode, int numPnt,
                 NSplbfPlyLPnt* pntA);
// The holder check of the candidates of npath motion elements: a candidate
// raised anywhere gets tchflg 1. allcheck 0: once a side has a free
// candidate, the rest of the side are marked without a check. 0; -2 bad
// arguments; -31 a division failed; -32 the holder check failed; -91 a
// free failed.
int NSprjACHdTch2(NScmnfTarShp* rgnSP, NSkvnfCalCnd* calSP, int allcheck, int npath,
                  NSprjfMvPath* mvpathSP);

// ---------------------------------------------------------------------------
// Pick feeds
// ---------------------------------------------------------------------------

// Pick-feed kinds (htyp).
constexpr std::int32_t NSPRJ_PF_HIGH = 8;
constexpr std::int32_t NSPRJ_PF_INC = 9;
constexpr std::int32_t NSPRJ_PF_MEN = 10;
constexpr std::int32_t NSPRJ_PF_AVOID = 11;
constexpr std::int32_t NSPRJ_PF_ABS = 12;
constexpr std::int32_t NSPRJ_PF_ROND = 13;
constexpr std::int32_t NSPRJ_PF_NONE = 1000000000;  // no PICKFEED section

// The pick-feed motion of one gap between element paths.
struct NSprjfPfPath {
  std::int32_t delflg;  // 1 a motion was made for the gap
  std::int32_t tchflg;  // 1 a check raised a point of it
  double spntA[3];      // end of the element path before the gap
  double epntA[3];      // start of the one after it
  double min[3], max[3];
  std::int32_t npt;
  NSplbfPlyLPnt* wplySP;  // npt points, tool centres only
  std::int32_t pftype;    // htyp of the record chosen
  double acval;
};

// The motions of the gaps (the first record whose reach takes the gap),
// raised by kind and divided by the cusp pitch. 0; 1 nothing to do (no
// list); -1 no memory; -3 a division or box failed. The list and its
// point arrays are the caller's (also after a failure).
int NSprjACCrePF(int npfinfo, const NSprmfPicFed* picfedSP, NSkvnfCalCnd* calSP,
                 NScmnfTarShp* rgnSP, NSplbfPthPts* pthpntSP, int chkrapid, int* npicfd,
                 NSprjfPfPath** pfpathSP);
// Turns every motion with delflg 1 into an element path linked after the
// element path before its gap. 0; -1 no memory; -2 a fetch or box; -3 a
// filing; -4 the area height; -5 freeing fetched points.
int NSprjACSetPF(const int* iofA, int npfinfo, const NSprmfPicFed* picfedSP, NSkvnfCalCnd* calSP,
                 NScmnfTarShp* rgnSP, int chkrapid, int npicfd, NSprjfPfPath* pfpathSP,
                 double allowz, NSplbfPthPts* pthpntSP);
// Lowest height at which a box tool over the whole span from spntA to
// epntA, with the holder parts as boxes above it, clears the model. 0;
// -1 no memory; else the holder check's status (zval unset).
int NSprjACAreaZ(const double* spntA, const double* epntA, NScmnfTarShp* rgnSP,
                 NSkvnfCalCnd* calSP, double* zval);
