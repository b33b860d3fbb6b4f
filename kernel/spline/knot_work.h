// Work areas of one free-curve operation (knot insertion, splitting, degree
// elevation), taken with WmAllcWk and released together on every way out.
#pragma once

#include <cstdint>

#include "kernel/base/wm.h"

namespace yspl {

class WorkSet {
 public:
  WorkSet() = default;
  WorkSet(const WorkSet&) = delete;
  WorkSet& operator=(const WorkSet&) = delete;
  ~WorkSet() { Release(); }

  // A work area of count items of T; null when it cannot be had (also for
  // a size beyond the memory layer's 32-bit sizes).
  template <typename T>
  T* Take(long count) {
    const long long bytes = static_cast<long long>(count < 1 ? 1 : count) *
                            static_cast<long long>(sizeof(T));
    if (n_ >= kMax || bytes > INT32_MAX) return nullptr;
    void* a = WmAllcWk(static_cast<std::int32_t>(bytes));
    if (a != nullptr) areas_[n_++] = a;
    return static_cast<T*>(a);
  }
  // Releases every area taken; 0, or 1 when a release failed.
  int Release() {
    int bad = 0;
    for (int i = 0; i < n_; ++i) bad |= WmFreeWk(areas_[i]) != 0 ? 1 : 0;
    n_ = 0;
    return bad;
  }

 private:
  static constexpr int kMax = 24;
  void* areas_[kMax] = {};
  int n_ = 0;
};

}  // namespace yspl
