// The stored form of a patch form made and taken piece by piece, in the
// order of its bytes, without the whole of it in memory (the parking and
// the fetch of patch forms in the entity store).
#pragma once

#include <cstdint>

#include "model/nsglb.h"

// A writer hands out the bytes NSglbPckPh2 gives (NSglbSizPh2 of them), a
// reader builds the block NSglbUnpPh2 gives from them.
struct NSglbfPh2Put {
  const Plyhedron2* ph;
  std::int64_t pos;      // bytes handed out
  std::int64_t nextOut;  // stored offset of the next record's outline
  std::int32_t rec;      // the record in buf (-1 none)
  std::int32_t op;       // the patch whose outline is handed out
  std::int64_t opUsed;   // its bytes handed out
  unsigned char buf[160];
};
void NSglbPh2PutBeg(const Plyhedron2* ph, NSglbfPh2Put* w);
// The next n bytes into to.
void NSglbPh2Put(NSglbfPh2Put* w, unsigned char* to, std::int64_t n);
struct NSglbfPh2Get {
  Plyhedron2* ph;
  HdPatch2* pch;
  bplySP* nextOut;         // the room of the next outline
  std::int64_t size, pos;  // bytes of the stored form, taken
  std::int64_t recEnd;     // the end of the records
  std::int64_t outsLeft;   // outline points not yet given to a patch
  std::int32_t np;
  bool bad;                // a count disagrees with the size
  unsigned char buf[160];  // a header or record taken in parts
};
// From the header of a stored form of size bytes (its first 56 bytes): the
// bytes of its block in memory, as NSglbNszPh2 gives them. 0; -1 the
// header does not fit the size.
int NSglbPh2GetSiz(const void* hdr, std::int32_t size, std::int32_t* nsizeP);
void NSglbPh2GetBeg(std::int32_t size, void* block, NSglbfPh2Get* r);
// Takes the next n bytes.
void NSglbPh2Get(NSglbfPh2Get* r, const unsigned char* from, std::int64_t n);
// 0 when every byte came and the outline counts fill the size (the block is
// then what NSglbUnpPh2 gives); -1 else (the block is not to be used).
int NSglbPh2GetEnd(const NSglbfPh2Get* r);
