// Helpers shared by the files of the outer-edge collection
// (model/outer_edge_{collect,groups,faces,output}.cpp).
#pragma once

#include <cstdint>

struct NSglbfGrpSrfInf;
struct NSglbfSrfInf;
struct NSplbfPlyLPnt;
struct NSentRec;
struct NSatrSrfSet;

// Middle point of a list of n points: the midpoint of points n/2 - 1 and
// n/2 when n is even, point n/2 when odd.
void glbMidPnt(std::int32_t n, const NSplbfPlyLPnt* p, double* m);
// Box of a list of n points.
void glbPntBox(std::int32_t n, const NSplbfPlyLPnt* p, double* box);

// Reads the surface set grpSrfId (*set, released by the caller with
// NSapiWkFree01) for the operation me: its record and its count (at
// least 1, for sizing). 0; -3 after the error line of me.
int glbReadSet(const char* me, std::int32_t grpSrfId, NSentRec** set, const NSatrSrfSet** ss,
               std::int32_t* nsrf);

// Appends a new entry for srfId (no neighbours) to the surface-information
// list, made on first use; allocations tagged uid. 0; -1 with *step.
int glbSfInfAdd(std::int32_t uid, NSglbfGrpSrfInf** list, std::int32_t srfId,
                const char** step);
// The first entry of the list with srfId; null when none (or no list).
NSglbfSrfInf* glbSfInfFind(const NSglbfGrpSrfInf* list, std::int32_t srfId);

// Loops of a group as three growing arrays: the edge count of each loop
// (room for capLop), the edge ids loop after loop (numId), and one surface
// per loop.
struct GlbLops {
  std::int32_t numLop = 0, capLop = 0, numId = 0;
  std::int32_t* numEdg = nullptr;
  std::int32_t* edgId = nullptr;
  std::int32_t* srfId = nullptr;
};
// Appends a loop of nedg edges of surface srfId; the count array grows by
// nsrf entries when full. 0; -1 with *step.
int glbLopsAppend(std::int32_t uid, std::int32_t srfId, std::int32_t nedg,
                  const std::int32_t* edgs, std::int32_t nsrf, GlbLops* out, const char** step);
// Releases the three arrays and clears the record.
void glbLopsFree(GlbLops* l);
