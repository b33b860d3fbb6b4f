// Handle table of the file layer: blocks of 50 handles chained in order,
// handle number = block index * 50 + slot. The blocks are plain zeroed
// blocks from the C library's heap, so the file layer works whether or not
// the memory manager is running.
#include <cstdlib>
#include <cstring>

#include "base/bf.h"
#include "base/bf_internal.h"

BfHdlBlk* BfHdlTop = nullptr;

namespace {

BfHdlBlk* bfNewBlk(BfHdlBlk* prev) {
  auto* blk = static_cast<BfHdlBlk*>(std::calloc(1, sizeof(BfHdlBlk)));
  if (blk == nullptr) return nullptr;
  blk->prev = prev;
  for (auto& h : blk->hdl) h.conn = -1;
  return blk;
}

}  // namespace

int Bfini() {
  BfClrHost();
  BpIniCfg();
  if (BfHdlTop == nullptr) {
    BfHdlTop = bfNewBlk(nullptr);
    if (BfHdlTop == nullptr) return -999;
  }
  return 0;
}

int Bftrm() {
  BfHdlBlk* blk = BfHdlTop;
  while (blk != nullptr) {
    for (auto& h : blk->hdl) {
      if (h.inuse == 1 && h.remote == 1) BfRemEnd(&h);
    }
    BfHdlBlk* next = blk->next;
    std::free(blk);
    blk = next;
  }
  BfHdlTop = nullptr;
  BfClrHost();
  return 0;
}

int BfNewHdl() {
  if (BfHdlTop == nullptr) {
    BpIniCfg();
    BfHdlTop = bfNewBlk(nullptr);
    if (BfHdlTop == nullptr) return -999;
  }
  int base = 0;
  BfHdlBlk* blk = BfHdlTop;
  for (;;) {
    if (blk->used < BF_BLKHDL) {
      for (int i = 0; i < BF_BLKHDL; ++i) {
        BfHandle* h = &blk->hdl[i];
        if (h->inuse == 0) {
          std::memset(h, 0, sizeof(*h));
          h->conn = -1;
          h->inuse = 1;
          blk->used++;
          return base + i;
        }
      }
    }
    if (blk->next == nullptr) {
      blk->next = bfNewBlk(blk);
      if (blk->next == nullptr) return -999;
    }
    blk = blk->next;
    base += BF_BLKHDL;
  }
}

BfHandle* BfGetHdl(int handle) {
  if (handle < 0) return nullptr;
  BfHdlBlk* blk = BfHdlTop;
  for (int n = handle / BF_BLKHDL; blk != nullptr && n > 0; --n) blk = blk->next;
  if (blk == nullptr) return nullptr;
  BfHandle* h = &blk->hdl[handle % BF_BLKHDL];
  return h->inuse == 1 ? h : nullptr;
}

void BfRelHdl(int handle) {
  if (handle < 0) return;
  BfHdlBlk* blk = BfHdlTop;
  for (int n = handle / BF_BLKHDL; blk != nullptr && n > 0; --n) blk = blk->next;
  if (blk == nullptr) return;
  BfHandle* h = &blk->hdl[handle % BF_BLKHDL];
  if (h->inuse != 1) return;
  std::memset(h, 0, sizeof(*h));
  h->conn = -1;
  blk->used--;
  // An empty block at the end of the chain goes, and so on backwards; the
  // first block always stays.
  while (blk != BfHdlTop && blk->used == 0 && blk->next == nullptr) {
    BfHdlBlk* prev = blk->prev;
    prev->next = nullptr;
    std::free(blk);
    blk = prev;
  }
}
