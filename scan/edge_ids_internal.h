// The outer-perimeter marks of the scan model's edges (internal): the one
// table and the service that marks one entity.
#pragma once

#include "scan/nsscn.h"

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
int NSscnSetEgIdF(int type, int entid, int mark);
