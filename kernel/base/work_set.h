// The kernel's one form of work areas: the areas of one operation, taken
// with WmAllcWk (sizes computed in 64 bits) and released together on every
// way out, unless handed on to the caller (Give).
#pragma once

#include <cstdint>

#include "kernel/base/wm.h"

class WorkSet {
 public:
  WorkSet() = default;
  WorkSet(const WorkSet&) = delete;
  WorkSet& operator=(const WorkSet&) = delete;
  ~WorkSet() { Release(); }

  // A zero-filled work area of count items of T (one item when count is
  // below 1); null when it cannot be had, the size does not fit the memory
  // layer's 32-bit sizes, or the set is full.
  template <typename T>
  T* Take(std::int64_t count) {
    if (n_ >= kMax) return nullptr;
    void* a = WmAllcWk(WmSizAry(count < 1 ? 1 : count, static_cast<std::int64_t>(sizeof(T))));
    if (a != nullptr) areas_[n_++] = a;
    return static_cast<T*>(a);
  }
  // Takes into the set a work area got elsewhere; false (a left to the
  // caller) when a is null or the set is full.
  bool Keep(void* a) {
    if (a == nullptr || n_ >= kMax) return false;
    areas_[n_++] = a;
    return true;
  }
  // Hands an area out of the set (to the caller or a record); returns it.
  template <typename T>
  T* Give(T* a) {
    for (int i = 0; i < n_; ++i) {
      if (areas_[i] == static_cast<const void*>(a)) {
        areas_[i] = areas_[--n_];
        break;
      }
    }
    return a;
  }
  // Releases one area of the set now; 0, or 1 when the release failed.
  int Free(void* a) {
    if (a == nullptr) return 0;
    Give(a);
    return WmFreeWk(a) != 0 ? 1 : 0;
  }
  // Releases every area of the set; 0, or 1 when a release failed.
  int Release() {
    int bad = 0;
    for (int i = 0; i < n_; ++i) bad |= WmFreeWk(areas_[i]) != 0 ? 1 : 0;
    n_ = 0;
    return bad;
  }

 private:
  static constexpr int kMax = 32;
  void* areas_[kMax] = {};
  int n_ = 0;
};
