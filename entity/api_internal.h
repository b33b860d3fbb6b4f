// Internal to the entity store: what the store's own operations share. The
// limits of the model being written and of a vertex fan, the name area of
// an entity being written, the lookup of an id's model table and kind, the
// entry checks and the failing-step snap, and the operations only the store
// and its tests call (loading, releasing and putting single entities, the
// face component, the edge's boundary, the vertex points, the outer edges of
// a surface set, the growth of a model's tables).
#pragma once

#include <cstdint>

#include "entity/nsapi.h"

// ---------------------------------------------------------------------------
// Model table
// ---------------------------------------------------------------------------

constexpr std::int32_t NSAPI_IDSTP = 10000;        // id table of the model being written
constexpr std::int32_t NSAPI_FANMAX = 100;         // pairs of a vertex fan

// Name area of an entity of the model being written (user id 75164).
struct NSapiNamAra {
  char name[16];                // at most 15 characters and a zero byte
  std::int32_t atrsiz;          // entity attribute size; 0 none
  void* atrP;                   // entity attribute data
};

// The table of the read model of an id (model bits 1..255 and the model
// open), else null.
NSapiIdTbl* NSapiRdTbl(std::int32_t entid);
// Kind of the index of an id in its model, with the 0-based position in
// that kind's table.
enum NSapiKnd : std::int32_t {
  NSAPI_K_NONE = 0,  // index 0 or beyond the last vertex
  NSAPI_K_ELT = 1,
  NSAPI_K_LOP = 2,
  NSAPI_K_BND = 3,
  NSAPI_K_VTX = 4,
};
NSapiKnd NSapiIdKnd(const NSapiIdTbl* t, std::int32_t entid, std::int32_t* posP);
// The table of the read model of an id of kind k, with the id's position in
// that kind's table; null when the id is not of that kind.
NSapiIdTbl* NSapiKndTbl(std::int32_t entid, NSapiKnd k, std::int32_t* posP);
// Entry checks of a store operation, failures through NSatrEnd: -1 when the
// store is not started; with an id (first snapped under label, when snap is
// set and label is not null), -2 when it names no entity of kind k in a read
// model (NSAPI_K_NONE: any id of one), else *tP and *posP (the position in
// that kind's table, 0 for NSAPI_K_NONE) are set. 0 otherwise.
int NSapiEnter(bool snap);
int NSapiEnter(bool snap, const char* label, std::int32_t id, NSapiKnd k, NSapiIdTbl** tP,
               std::int32_t* posP);
// Snap of a failing step ("errtyp =", "rtnv =") when snap is set; -999.
int NSapiErrStp(bool snap, int errtyp, int rtnv);

// ---------------------------------------------------------------------------
// Entity access
// ---------------------------------------------------------------------------

// Loads a directory entity into its model's page chain. 0; -1; -2; -999.
int NSapiGetEnt(std::int32_t entid);
int NSapiWkFree03(NSentRec* rec);

// ---------------------------------------------------------------------------
// Topology queries
// ---------------------------------------------------------------------------

int NSapiInqFacCm(std::int32_t srfid, std::int32_t* cmpidP);

// The boundary an edge id names (a boundary id, or a curve whose topid is
// a boundary). The table and the boundary's position;
// -2 when the id names none.
int NSapiEdgBnd(std::int32_t edgid, NSapiIdTbl** tP, std::int32_t* posP);

// ---------------------------------------------------------------------------
// Vertex points and outer edges
// ---------------------------------------------------------------------------

int NSapiSetVtxPt(std::int32_t fnumber);
int NSapiInqCsfEg(std::int32_t csfid, std::int32_t* numedgP, std::int32_t** edgidPP);

// ---------------------------------------------------------------------------
// Writing a model
// ---------------------------------------------------------------------------

int NSapiPutBuf(const NSentRec* rec, std::int32_t size, std::int32_t* fpageP,
                std::int32_t* fadrsP);
int NSapiRAlcTbl(NSapiIdTbl* tbl, std::int32_t type, std::int32_t num);
