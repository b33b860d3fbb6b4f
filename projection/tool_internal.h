// The calculation tool inside the projection (internal): the tool types
// that only the touch formulas name, and the offset calculation tools of
// the move checks (the offset bracket of a run's cut-tool set and the
// path shift that goes with it).
#pragma once

#include <cstdint>

#include "projection/nsprj.h"

// Tool types 5 to 7 (the public header has 1 to 4).
constexpr std::uint8_t NSPRJ_TPRADIUS = 5;
constexpr std::uint8_t NSPRJ_DRILL = 6;
constexpr std::uint8_t NSPRJ_TPFLAT = 7;

// ---------------------------------------------------------------------------
// Offset calculation tools for the move checks
// ---------------------------------------------------------------------------

// Grows (or shrinks, for negative values) the tool of cal's machining-shape
// set by tlofsA[0] and its holder parts by tlofsA[0] (TOOLUP), tlofsA[1]
// (HOLDER) and tlofsA[2] (ATTACHMENT, KUIRU); null tlofsA: no allowance;
// cutonly 1: the parts keep their size. FLAT and RADIUS, TPRADIUS and
// TPFLAT switch into each other where a corner radius appears or vanishes.
// The parts are placed at tool point 0 (NSprjACSetCalPt). *pathofs: the z
// by which the tool path must be lowered, 0 for most tools. 0; -1 an
// argument missing; -4 an unknown tool type or one the allowance shrinks to
// nothing; -5 a part list whose count differs from the tool record; -3 a
// part shrunk below DISTANCE or of an unknown kind; -11 the placement
// failed. A failure leaves the set partly offset.
int NSprjACSetCalOf(const double* tlofsA, int cutonly, NSkvnfCalCnd* calSP, double* pathofs);

// Places every holder part of the set on the tool of length tlen standing
// at tool point tpntA: base points, part points and corners, part boxes
// (x and y widened by tolA[0]) and the x/y box of the set. 0; -3 a part of
// unknown kind (the set's box is then not stored).
int NSprjACSetCalPt(const double* tpntA, double tlen, const double* tolA, NSprjfCtTlSet* tlsetSP);

// Work record of the offset bracket, kept by the caller from the setting
// to the release.
struct NSprjfApPmt {
  std::int32_t pathofsflg;  // 1 when the setting shifted the tool path
  double pathofsval;        // path offset of the offset tool
  NSprjfCtTlSet* orgtlsSP;  // the run's set, saved at the setting
  NSprjfCtTlSet* tmptlsSP;  // the offset copy
};

// srflg 1 (setting): an offset copy (NSprjACSetCalOf with tlofsA and
// cutonly) replaces cal's machining-shape set, and the tool path is
// lowered by the path offset when that is not 0. srflg 0 (release): the
// run's set goes back, the copy is freed and the path raised again. iofA:
// store flag (1 files fetched element paths again), type and group number.
// 0; -1 an argument missing, srflg other than 0 and 1, or a release without
// a saved set; -10 the copy failed; -11 the offset failed; -12 the path
// shift failed. A failed setting leaves cal's set and the path as given.
int NSprjACSetApPmt(const int* iofA, int srflg, const double* tlofsA, int cutonly,
                    NSprjfApPmt* pmtSP, NSkvnfCalCnd* calSP, NSplbfPthPts* pthpntSP);

// A deep copy of a cut-tool set (tool shape, part arrays, part geometries).
// 0; -1 org or its tool shape missing; -2 no memory (nothing handed out).
int NSprjACCpyCalTl(const NSprjfCtTlSet* org, NSprjfCtTlSet** newTl);

// Adds ofsval to the tool-centre z of every point of the tool path, to the
// z of its element boxes and end points and of its own box and end points;
// element paths whose points are in the store are fetched, and filed again
// (plytype 7, type iofA[1], group iofA[2]) when iofA[0] is 1. 0; -1 no
// path or a missing element path; -2 a fetch failed; -3 a filing failed.
// A failure leaves the path as given.
int NSprjACPthOfs(const int* iofA, double ofsval, NSplbfPthPts* pthpntSP);
