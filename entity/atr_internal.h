// Internal to the entity store: the records and type codes only the store
// names, the forms of a record in memory, the record families that size,
// allocate, pack, relink, copy, qualify, convert and release records, and
// the layout walk that the families share with the common end of their
// operations.
//
// In memory a record is a native structure in the field order of its
// stored form (entity/nsatr.h).
//
// Forms of a record in memory:
//  - one-block form: head (NSATR_NHEAD bytes), attribute record and every
//    part in one area, each part 8-byte aligned; its size follows from the
//    native records (NSapiInqAtrSz for a stored form to be relinked);
//  - segment form: head, attribute record and every part in areas of their
//    own (made by NSapiAlcSgmEt, filled by NSapiCpySlvEt).
// The stored one-block form is the 32-byte stored head followed by the
// stored form; its size is what NSapiInqEntSz gives.
#pragma once

#include <cstdint>

#include "entity/nsatr.h"

// ---------------------------------------------------------------------------
// Common head, heads of the forms, type codes
// ---------------------------------------------------------------------------

// Common head of the attribute records: the type code.
struct NSatrHdr {
  std::int32_t type;
};

// Size of the head of a stored one-block form.
constexpr std::uint32_t NSATR_SHEAD = 32;

// Size of the native head in front of a one-block record in memory.
constexpr std::uint32_t NSATR_NHEAD = sizeof(NSentRec);

// Type codes of the records only the store names.
constexpr std::int32_t NSATR_POINT = 100;      // point set
constexpr std::int32_t NSATR_ORDCRV = 410;     // ordered curves
constexpr std::int32_t NSATR_HLD = 1300;       // holder, step, attachment or quill
constexpr std::int32_t NSATR_CRVGRP14 = 1420;  // curve group
constexpr std::int32_t NSATR_CRVGRP15 = 1520;  // curve group
constexpr std::int32_t NSATR_CRVGRP16 = 1620;  // curve group
constexpr std::int32_t NSATR_TGT = 1630;       // machining target shape reference
constexpr std::int32_t NSATR_TLSYS = 1700;     // tool system
constexpr std::int32_t NSATR_MTX = 1710;       // matrix
constexpr std::int32_t NSATR_BSTR = 1720;      // byte string
constexpr std::int32_t NSATR_TOPLOP = 2100;    // loop of the topology
constexpr std::int32_t NSATR_TOPVTX = 2300;    // vertex of the topology
constexpr std::int32_t NSATR_USTR = 3100;      // byte string

// ---------------------------------------------------------------------------
// Records only the store names
// ---------------------------------------------------------------------------

// Point set, type 100; stored fixed part 80 bytes; nump points follow.
struct NSatrPoint {
  std::int32_t type;
  std::int32_t nump;
  double MINMAX[6];
  double* pntP;                 // nump points of three doubles
  unsigned char rsv60[20];
};

// Infinite plane, type 311, 104 bytes (no box).
struct NSatrInfPn {
  std::int32_t type;
  std::int32_t carry;           // carried int32
  double pnt[3];
  double nrm[3];
  double srfnrm[3];
  unsigned char rsv80[24];
};

// Ordered curves, type 410; stored fixed part 32 bytes; numcrv ids follow.
struct NSatrOrdCrv {
  std::int32_t type;
  std::int32_t numcrv;
  std::int32_t* idP;
  unsigned char rsv12[20];
};

// Machining target shape reference, type 1630, 32 bytes.
struct NSatrTgt {
  std::int32_t type;
  std::int32_t idrgn;
  std::int32_t idpath;
  unsigned char rsv12[20];
};

// Matrix record, type 1710; stored fixed part 264 bytes; nrow x ncol
// doubles follow. Nothing in the system makes or reads it.
struct NSatrMtx {
  std::int32_t type;
  std::int32_t nrow;
  std::int32_t ncol;
  double* mtxP;
  unsigned char carry16[208];
  unsigned char rsv224[40];
};

// Byte-string record, type 1720; stored fixed part 40 bytes; nbyte bytes
// follow. Nothing in the system makes or reads it.
struct NSatrBStr {
  std::int32_t type;
  std::int32_t carry4;
  std::int32_t nbyte;
  unsigned char* strP;
  unsigned char rsv16[24];
};

// Byte-string record, type 3100; stored fixed part 32 bytes; nbyte bytes
// follow. Nothing in the system makes or reads it.
struct NSatrUStr {
  std::int32_t type;
  std::int32_t nbyte;
  unsigned char* strP;
  unsigned char rsv12[20];
};

// Records without references have their stored sizes in memory as well.
static_assert(sizeof(NSatrInfPn) == 104 && sizeof(NSatrTgt) == 32);

// ---------------------------------------------------------------------------
// Record families
// ---------------------------------------------------------------------------
// A dispatcher (…Et) picks the member of the record's type code: Cv curves
// 100..250, Sf surfaces 310, 311, 340, 350, 360, 370, Tb the surfaces with a
// generating curve 320 and 330, Gp sets and groups 400..3100, Nc the NC
// records 1100..1300 and 1700. Sizes are unsigned byte counts.

// ---- Sizes of the stored one-block form (head included) ----
// 0; -2 type outside the families; -999 the member failed.
int NSapiInqEntSz(const NSentRec* rec, std::uint32_t* sizeP);
// 0; -2 type outside the group; -999 a count that is negative or a size that
// does not fit an int32 (and, for 320 and 330, a curve kind that is not one
// of the six curve kinds).
int NSapiInqCrvSz(const NSentRec* rec, std::uint32_t* sizeP);
int NSapiInqSrfSz(const NSentRec* rec, std::uint32_t* sizeP);
int NSapiInqGrpSz(const NSentRec* rec, std::uint32_t* sizeP);
int NSapiInqNceSz(const NSentRec* rec, std::uint32_t* sizeP);

// Size of the one-block record in memory that relinking the stored form of
// size bytes at data gives (the room NSapiChgAtrEt needs). The stored form
// is checked against size: 0; -1 type outside the families; -999 a count
// or a part that does not fit the size, or an unknown generating-curve kind.
int NSapiInqAtrSz(std::int32_t type, std::uint32_t size, const void* data,
                  std::uint32_t* nsizeP);

// ---- Allocation ----
// One zero-filled one-block record in memory laid out for the counts of src
// (user id 75274): 0; -999 size inquiry or allocation failed, or the member
// failed (the block then stays in *outP).
int NSapiAlcAraEt(const NSentRec* src, NSentRec** outP);
// Members: lay out the references of block for the counts of src.
// 0; -2 (Cv, Sf) or -1 (Gp, Nc) type outside the group; the Tb member
// returns 0 for any code.
int NSapiAlcAraCv(const NSentRec* src, void* block);
int NSapiAlcAraSf(const NSentRec* src, void* block);
int NSapiAlcAraTb(const NSentRec* src, void* block);
int NSapiAlcAraGp(const NSentRec* src, void* block);
int NSapiAlcAraNc(const NSentRec* src, void* block);

// Segment-form record for the counts of src: a zero-filled head (user id
// 75280) in *outP and zero-filled areas for the attribute record and every
// part; an empty array gets no area. The record keeps the level count and
// the generating-curve kind its areas were made for, so that it can be
// released before it is filled. 0; -1 the head could not be allocated; -2
// type outside the families; -999 the member failed (what was allocated
// stays linked).
int NSapiAlcSgmEt(const NSentRec* src, NSentRec** outP);
// Members: 0; -1 an allocation failed; -2 type outside the group.
int NSapiAlcSgmCv(const NSentRec* src, NSentRec* head);
int NSapiAlcSgmSf(const NSentRec* src, NSentRec* head);
int NSapiAlcSgmTb(const NSentRec* src, NSentRec* head);
int NSapiAlcSgmGp(const NSentRec* src, NSentRec* head);
int NSapiAlcSgmNc(const NSentRec* src, NSentRec* head);

// ---- Packing ----
// Packs src (any form) into the stored one-block form at block, which has
// room for the size NSapiInqEntSz gives. 0; -1 type outside the families;
// -999 the member failed. Members: 0; -1 type outside the group, or a part
// that the record's counts ask for is missing.
int NSapiChgAryEt(const NSentRec* src, void* block);
int NSapiChgAryCv(const NSentRec* src, void* block);
int NSapiChgArySf(const NSentRec* src, void* block);
int NSapiChgAryTb(const NSentRec* src, void* block);
int NSapiChgAryGp(const NSentRec* src, void* block);
int NSapiChgAryNc(const NSentRec* src, void* block);

// ---- Relinking ----
// Builds the one-block record in memory at block from the stored form of
// size bytes at data (without head); block has room for the size that
// NSapiInqAtrSz gives and does not overlap data. 0; -1 type outside the
// families; -999 the member failed. Members: 0; -1 type outside the group,
// or a stored form that does not fit its size.
int NSapiChgAtrEt(std::int32_t type, std::uint32_t size, const void* data, void* block);
int NSapiChgAtrCv(std::int32_t type, std::uint32_t size, const void* data, void* block);
int NSapiChgAtrSf(std::int32_t type, std::uint32_t size, const void* data, void* block);
int NSapiChgAtrTb(std::int32_t type, std::uint32_t size, const void* data, void* block);
int NSapiChgAtrGp(std::int32_t type, std::uint32_t size, const void* data, void* block);
int NSapiChgAtrNc(std::int32_t type, std::uint32_t size, const void* data, void* block);

// ---- Copy into a segment-form record made for the same source ----
// 0; -10 curve member failed, -20 surface member (also 320 and 330), -30 NC
// member, -40 set member; -2 type outside the families.
int NSapiCpySlvEt(const NSentRec* src, NSentRec* dst);
int NSapiCpySlvCv(const NSentRec* src, NSentRec* dst);
int NSapiCpySlvSf(const NSentRec* src, NSentRec* dst);
int NSapiCpySlvGp(const NSentRec* src, NSentRec* dst);
int NSapiCpySlvNc(const NSentRec* src, NSentRec* dst);

// ---- Id qualification ----
// Puts the model slot into the top 8 bits of every entity id the record
// carries. Always 0.
int NSapiChgId(std::int32_t type, std::int32_t slot, NSentRec* rec);

// ---- Tabulated and revolved surfaces: file form and store form ----
// File form (sfsiz bytes) plus the stored form of the generating curve
// (cvsiz bytes, kind cvtyp) to the store form without head, in a new
// zero-filled area (user id 75260) of *sizeP bytes. 0; -1 another type, or
// data that does not fit the sizes given; -999 no memory.
int NSapiChgZfSl(std::int32_t sftyp, std::uint32_t sfsiz, const void* sfdata,
                 std::int32_t cvtyp, std::uint32_t cvsiz, const void* cvdata,
                 std::uint32_t* sizeP, void** recP);
// One-block record in memory to the file form in a new zero-filled area
// (user id 75259); the embedded curve's kind, stored size and record go to
// the curve outputs. 0; -1 another type; -999 the curve size cannot be
// inquired or no memory.
int NSapiChgSlZf(const NSentRec* srfSP, std::int32_t* sftypP, std::uint32_t* sfsizP,
                 void** sfrecP, std::int32_t* cvtypP, std::uint32_t* cvsizP,
                 void** cvrecP);

// ---- Release of a segment-form record (the head stays) ----
// 0; -1 type outside the group (the surface member also for 320 and 330
// with an unknown curve kind); -2 a release failed (the rest stays).
int NSapiWkFreeCv(std::int32_t type, NSentRec* rec);
int NSapiWkFreeSf(std::int32_t type, NSentRec* rec);
int NSapiWkFreeGp(std::int32_t type, NSentRec* rec);
int NSapiWkFreeNc(std::int32_t type, NSentRec* rec);

// ---------------------------------------------------------------------------
// Layout walk
// ---------------------------------------------------------------------------
// One table per type code gives the fixed part (stored and native offsets
// of every field) and the parts behind it in storage order; every family
// operation walks that table. Not traced: the calling member is.

enum NSatrFam : std::int32_t {
  NSATR_FAM_NONE = 0,
  NSATR_FAM_CV = 1,
  NSATR_FAM_SF = 2,
  NSATR_FAM_TB = 3,
  NSATR_FAM_GP = 4,
  NSATR_FAM_NC = 5,
};

// Family of a type code (NSATR_FAM_NONE for an unknown code).
NSatrFam NSatrFamOf(std::int32_t type);
// True for the six kinds of generating curve: 220, 230, 231, 240, 241, 250.
bool NSatrCrvKnd(std::int32_t kind);
// Encodes the fixed part of a native record into its stored bytes, with
// every reference slot 0. -1 for an unknown type.
int NSatrEncFix(std::int32_t type, const void* atr, void* out);

// The walks. Statuses: 0; -1 unknown type, a negative count, a size beyond
// an int32, a part the counts ask for but the record lacks, or stored data
// that does not fit its size.
// Stored one-block size of a record in memory.
int NSatrWlkSsz(std::int32_t type, const void* atr, std::uint32_t* sizeP);
// Size in memory of the block that NSatrWlkAra lays out for a record.
int NSatrWlkNsz(std::int32_t type, const void* atr, std::uint32_t* sizeP);
// Lays out the references of a zero-filled block for the counts of src.
int NSatrWlkAra(std::int32_t type, const void* src, void* block);
// Packs a record in memory into the stored one-block form.
int NSatrWlkPck(std::int32_t type, const void* src, void* block);
// Checks a stored form against size and gives the size in memory of its
// relinked record; *extP: the bytes that relinking reads (no spare tail).
int NSatrWlkRsz(std::int32_t type, std::uint32_t size, const void* data,
                std::uint32_t* nsizeP, std::uint32_t* extP);
// Relinks a stored form into a one-block record in memory.
int NSatrWlkRlk(std::int32_t type, std::uint32_t size, const void* data, void* block);
// Allocates the attribute record (user id uid) and every part into head.
int NSatrWlkSgm(std::int32_t type, const void* src, NSentRec* head, std::int32_t uid);
// Checks src and copies it into dst; the copy statuses of the type's parts.
int NSatrWlkCpy(std::int32_t type, const void* src, NSentRec* dst);
// Releases the attribute record of rec and its parts; -2 a release failed.
int NSatrWlkFre(std::int32_t type, NSentRec* rec);

// End of a family operation: snaps "stat =" when snap is set and reports a
// negative status with its call chain; returns stat.
int NSatrEnd(bool snap, int stat);
// True when a record of type belongs to the member of family fam (the
// surface member of the copy and the release also takes 320 and 330).
bool NSatrInFam(std::int32_t type, NSatrFam fam, bool withTb);
