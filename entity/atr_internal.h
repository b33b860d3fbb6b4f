// Internal to the entity store: the layout walk that the record families
// share, and the common end of their operations. One table per type code
// gives the fixed part (stored and native offsets of every field) and the
// parts behind it in storage order; every family operation walks that
// table. Not traced: the calling member is.
#pragma once

#include <cstdint>

#include "entity/nsatr.h"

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
