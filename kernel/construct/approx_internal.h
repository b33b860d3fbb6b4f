// The work sequence of the point approximation of free curves, shared by
// its initial build and its refinement (internal to this directory).
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/base/wm.h"

namespace yapprox {

// The six parts of a work sequence of n points.
struct WorkSeq {
  double* pnt;
  double* prm;
  std::int32_t* p_flag;
  std::int32_t* chp_flag;
  double* inspnt;
  double* insprm;
};

// A new zero-filled work sequence of n points (n at least 2): one work area
// of 72 n - 40 bytes. False when no memory (ws untouched).
inline bool NewWorkSeq(int n, WorkSeq* ws) {
  const std::size_t un = static_cast<std::size_t>(n);
  const std::int32_t bytes = WmSizAry(n, 72) - 40;
  void* blk = bytes > 0 ? WmFAllcWk(1, bytes) : nullptr;
  if (blk == nullptr) return false;
  auto* base = static_cast<unsigned char*>(blk);
  ws->pnt = static_cast<double*>(blk);
  ws->prm = reinterpret_cast<double*>(base + 24 * un);
  ws->p_flag = reinterpret_cast<std::int32_t*>(base + 32 * un);
  ws->chp_flag = reinterpret_cast<std::int32_t*>(base + 36 * un - 4);
  ws->inspnt = reinterpret_cast<double*>(base + 40 * un - 8);
  ws->insprm = reinterpret_cast<double*>(base + 64 * un - 32);
  return true;
}

}  // namespace yapprox
