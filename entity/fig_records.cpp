// Byte-exact encoding of the figure file's header, directory entries and
// name-table entries: little-endian int32 fields and byte fields, field by
// field at their offsets.
#include <cstring>

#include "entity/fig_internal.h"

namespace {

void figPut32(unsigned char* p, std::int32_t v) {
  std::uint32_t u = static_cast<std::uint32_t>(v);
  p[0] = static_cast<unsigned char>(u);
  p[1] = static_cast<unsigned char>(u >> 8);
  p[2] = static_cast<unsigned char>(u >> 16);
  p[3] = static_cast<unsigned char>(u >> 24);
}

std::int32_t figGet32(const unsigned char* p) {
  std::uint32_t u = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                    (static_cast<std::uint32_t>(p[2]) << 16) |
                    (static_cast<std::uint32_t>(p[3]) << 24);
  return static_cast<std::int32_t>(u);
}

}  // namespace

void NSfigEncHdr(const NSfigHdr* h, unsigned char* out) {
  std::memcpy(out + 0, h->version, 32);
  std::memcpy(out + 32, h->cadtag, 8);
  std::memcpy(out + 40, h->rsv40, 24);
  std::memcpy(out + 64, h->ctime, 20);
  std::memcpy(out + 84, h->rsv84, 12);
  const std::int32_t pairs[12] = {h->atrofs, h->atrsiz, h->dirofs, h->dirsiz,
                                  h->lopofs, h->lopsiz, h->bndofs, h->bndsiz,
                                  h->vtxofs, h->vtxsiz, h->namofs, h->namsiz};
  for (int i = 0; i < 12; ++i) figPut32(out + 96 + 4 * i, pairs[i]);
  std::memcpy(out + 144, h->rsv144, 40);
}

void NSfigDecHdr(const unsigned char* in, NSfigHdr* h) {
  std::memcpy(h->version, in + 0, 32);
  std::memcpy(h->cadtag, in + 32, 8);
  std::memcpy(h->rsv40, in + 40, 24);
  std::memcpy(h->ctime, in + 64, 20);
  std::memcpy(h->rsv84, in + 84, 12);
  std::int32_t* pairs[12] = {&h->atrofs, &h->atrsiz, &h->dirofs, &h->dirsiz,
                             &h->lopofs, &h->lopsiz, &h->bndofs, &h->bndsiz,
                             &h->vtxofs, &h->vtxsiz, &h->namofs, &h->namsiz};
  for (int i = 0; i < 12; ++i) *pairs[i] = figGet32(in + 96 + 4 * i);
  std::memcpy(h->rsv144, in + 144, 40);
}

void NSfigEncDir(const NSfigDirEnt* e, unsigned char* out) {
  figPut32(out + 0, e->kind);
  figPut32(out + 4, e->type);
  figPut32(out + 8, e->datofs);
  figPut32(out + 12, e->datsiz);
  figPut32(out + 16, e->atrofs);
  figPut32(out + 20, e->atrsiz);
  figPut32(out + 24, e->cadid);
  std::memcpy(out + 28, e->rsv28, 32);
  figPut32(out + 60, e->mark);
}

void NSfigDecDir(const unsigned char* in, NSfigDirEnt* e) {
  e->kind = figGet32(in + 0);
  e->type = figGet32(in + 4);
  e->datofs = figGet32(in + 8);
  e->datsiz = figGet32(in + 12);
  e->atrofs = figGet32(in + 16);
  e->atrsiz = figGet32(in + 20);
  e->cadid = figGet32(in + 24);
  std::memcpy(e->rsv28, in + 28, 32);
  e->mark = figGet32(in + 60);
}

void NSfigEncNam(const NSfigNamEnt* e, unsigned char* out) {
  figPut32(out + 0, e->entno);
  figPut32(out + 4, e->rsv4);
  std::memcpy(out + 8, e->name, 16);
}

void NSfigDecNam(const unsigned char* in, NSfigNamEnt* e) {
  e->entno = figGet32(in + 0);
  e->rsv4 = figGet32(in + 4);
  std::memcpy(e->name, in + 8, 16);
}
