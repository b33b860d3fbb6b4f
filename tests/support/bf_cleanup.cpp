// Clean-up of the file layer for test fixtures.
#include "tests/support/bf_cleanup.h"

#include <vector>

#include "base/bf.h"
#include "base/bf_internal.h"

namespace korvan_test {

void CloseBfHandles() {
  // Collected first: closing the last handles of a block frees the block.
  std::vector<int> open;
  int base = 0;
  for (BfHdlBlk* b = BfHdlTop; b != nullptr; b = b->next, base += BF_BLKHDL) {
    for (int i = 0; i < BF_BLKHDL; ++i) {
      if (b->hdl[i].inuse == 1) open.push_back(base + i);
    }
  }
  for (int h : open) (void)Bfcls(h);
}

}  // namespace korvan_test
