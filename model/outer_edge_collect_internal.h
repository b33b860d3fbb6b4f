// Collection of the outer edges of the surface groups into the collection
// form and the output form made from it, and the helpers shared by the
// files of the collection (model/outer_edge_{collect,groups,faces,output}.cpp).
#pragma once

#include <cstdint>

#include "model/outer_edge_internal.h"

struct NSplbfPlyLPnt;
struct NSentRec;
struct NSatrSrfSet;

// ---------------------------------------------------------------------------
// Collection of the outer edges of the surface groups of the region model
// into the collection form, and the output form made from it.
// ---------------------------------------------------------------------------

// Target flag of an entity (*flg 1 or 2 for those bytes, else 0). 0; -1 an
// entity of another model or beyond maxelt; -2 index 0.
int NSglbInqAtrEt(std::int32_t entid, std::int32_t fd, std::int32_t maxelt,
                  const std::uint8_t* tarFlgA, std::int32_t* flg);
// The groups of model fd collected into *grps (*numGrp of them) and the
// surface-information list. 0; 1 no group had outer edges (*grps null);
// 2 no surface groups; -1 memory; -2 release; -3 to -6 a failing step.
int NSglbCreEdgInf(std::int32_t* numGrp, NSglbfEdgGSfInf** grps, std::int32_t fd,
                   std::int32_t maxelt, const std::uint8_t* tarFlgA, const double* tolA,
                   double tolLen, NSglbfGrpSrfInf** sfInf);
// Fill the numGrp zero-filled groups from the outer edges of each group's
// composite surface (Ca; face by face when it has several loops) or from
// its target surfaces (Sf). 0; negative the failing step.
int NSglbSetEdgCa(std::int32_t numGrp, const std::int32_t* grpSrfIds, std::int32_t fd,
                  std::int32_t maxelt, const std::uint8_t* tarFlgA, const double* tolA,
                  double tolLen, NSglbfEdgGSfInf** grps, NSglbfGrpSrfInf** sfInf);
int NSglbSetEdgSf(std::int32_t numGrp, const std::int32_t* grpSrfIds, std::int32_t fd,
                  std::int32_t maxelt, const std::uint8_t* tarFlgA, const double* tolA,
                  double tolLen, NSglbfEdgGSfInf** grps, NSglbfGrpSrfInf** sfInf);
// Loops of a group face by face: outer edges sorted into loops with the
// face of each edge (srfIdA per edge), faces entered in the list and linked
// across inner edges. 0; -1 to -8. The arrays are the caller's.
int NSglbGetTarSf(std::int32_t grpSrfId, std::int32_t* numLop, std::int32_t** numEdgA,
                  std::int32_t** edgIdA, std::int32_t** srfIdA, NSglbfGrpSrfInf** sfInf);
// Loops of the group's target surfaces (srfIdA per loop): the composite
// surface's outer loops when every surface is a target. 0; -1 to -7.
int NSglbGetTarEg(std::int32_t grpSrfId, std::int32_t fd, std::int32_t maxelt,
                  const std::uint8_t* tarFlgA, std::int32_t* numLop, std::int32_t** numEdgA,
                  std::int32_t** edgIdA, std::int32_t** srfIdA);
// Removes doubled-back boundaries (spikes) from a collected loop. 0
// unchanged; 1 changed; 2 the loop was removed (count 0); -1; -2; -3.
int NSglbChkDelBd(const double* tolA, double tolLen, NSglbfGSfLop** loop);
// One pass over an oriented loop: the number of spikes removed or cut; -3
// the loop is gone (record released); -1; -2; -4.
int NSglbDupDelBd(const double* tolA, double tolLen, NSglbfGSfLop* loop);
// The output form of the (one-group) collection form. setegflg: 1 curves,
// 2 surface sets expanded (both bits may be set). 0; -1 to -11.
int NSglbSetEdgInf(std::int32_t numGrp, NSglbfEdgGSfInf* grps, NSglbfGrpSrfInf* sfInf,
                   std::int32_t setegflg, const double* tolA, NSglbfOutEdg** out);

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
