// The machining module's one sort (not part of the public header): a stable
// bottom-up merge sort driven by a three-way comparator. The module's
// comparators treat keys within a tolerance as equal, which is not a strict
// order; a merge never reads outside the array whatever the comparator says,
// and equal keys keep their order, so runs are reproducible.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/bm.h"

namespace mch {

// Sorts a[0..n) by cmp (negative: first before second). 0; -1 when the work
// area (taken under userId) cannot be had, the array then unchanged.
template <class T, class Cmp>
int StableSort(T* a, int n, std::int32_t userId, Cmp cmp) {
  if (a == nullptr || n < 2) return 0;
  auto* w = static_cast<T*>(BmAllocAry(userId, n, sizeof(T)));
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

}  // namespace mch
