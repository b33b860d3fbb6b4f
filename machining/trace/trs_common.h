// Helpers of the clipping code (not part of the public header): the
// prefix of its step-by-step debug lines and the one sort, a stable bottom-up merge sort driven by a three-way comparator. The
// comparators treat keys within a tolerance as equal, which is not a strict
// order; a merge never reads outside the array whatever the comparator says,
// and equal keys keep their order, so runs are reproducible.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"

namespace trs {

// The debug lines are written while the function is traced and the CL
// stage's debug switch is on.
inline bool DbgOn(const BdgTrcGuard& g) { return g.snapping() && NSkvnxDbgFlg == 1; }

// "<S:%2d/C:%2d name>", the prefix of the debug lines.
struct DbgPre {
  char s[64];
  explicit DbgPre(const char* name) {
    std::snprintf(s, sizeof s, "<S:%2d/C:%2d %s>", NSkvnxDbgSCCnt[0], NSkvnxDbgSCCnt[1], name);
  }
};

// Sorts a[0..n) by cmp (negative: first before second). 0; -1 when the work
// area (taken under userId) cannot be had, the array then unchanged.
template <class T, class Cmp>
int StableSort(T* a, int n, std::int32_t userId, Cmp cmp) {
  if (a == nullptr || n < 2) return 0;
  auto* w = static_cast<T*>(BmAllocArea(userId, n * static_cast<std::int32_t>(sizeof(T))));
  if (w == nullptr) return -1;
  for (int width = 1; width < n; width *= 2) {
    for (int lo = 0; lo < n; lo += 2 * width) {
      const int mid = lo + width < n ? lo + width : n;
      const int hi = lo + 2 * width < n ? lo + 2 * width : n;
      int x = lo, y = mid, k = lo;
      while (x < mid && y < hi) w[k++] = cmp(&a[y], &a[x]) < 0 ? a[y++] : a[x++];
      while (x < mid) w[k++] = a[x++];
      while (y < hi) w[k++] = a[y++];
    }
    std::memcpy(static_cast<void*>(a), w, static_cast<std::size_t>(n) * sizeof(T));
  }
  BmFreeArea(w);
  return 0;
}

}  // namespace trs
