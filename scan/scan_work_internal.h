// Work memory and scan-polyline points of the guide-line services of the
// scan module (internal).
#pragma once

#include <cstdint>

#include "base/bm.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

// n records of T from the memory manager (room for one at least); null
// when the size is out of range or memory fails.
template <class T>
T* NSscnWrkAlloc(std::int32_t uid, std::int64_t n) {
  const std::int64_t bytes = (n < 1 ? 1 : n) * static_cast<std::int64_t>(sizeof(T));
  if (bytes > 0x7fffffff) return nullptr;
  return static_cast<T*>(BmAllocAry(uid, bytes, 1));
}

// Grows *a to n records (made when null); false, *a unchanged, on failure.
template <class T>
bool NSscnWrkGrow(T** a, std::int64_t n, std::int32_t uid) {
  const std::int64_t bytes = n * static_cast<std::int64_t>(sizeof(T));
  if (n < 1 || bytes > 0x7fffffff) return false;
  void* g = *a == nullptr ? BmAllocAry(uid, bytes, 1)
                          : BmReallocAry(*a, bytes, 1);
  if (g == nullptr) return false;
  *a = static_cast<T*>(g);
  return true;
}

// The points of a scan polyline for the time of a call: fetched from the
// polyline store when they are not in memory (*fetched set), and released
// again. Both answer the store's or the memory manager's status.
inline int NSscnWrkPlyGet(NSscnfScnPlyL* ply, bool* fetched) {
  *fetched = ply->PNTP == nullptr;
  return *fetched ? NSplbIofPlGtA(ply) : 0;
}
inline int NSscnWrkPlyRel(NSscnfScnPlyL* ply, bool fetched) {
  if (!fetched) return 0;
  const int st = BmFreeArea(ply->PNTP);
  ply->PNTP = nullptr;
  return st;
}
