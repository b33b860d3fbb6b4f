// The areas of one operation, taken from the memory manager (sizes computed
// in 64 bits through BmAllocAry) and released together with BmFreeArea on
// every way out of the operation, unless handed on to the caller (Give).
//
//   BmAreaSet set(uid);
//   auto* pts = set.Take<NSplbfPlyLPnt>(n);   // null: BmStatus tells why
//   ...
//   *outP = set.Give(pts);                    // the caller's from now on
//   return 0;                                 // the rest is released here
#pragma once

#include <cstdint>

#include "base/bm.h"

class BmAreaSet {
 public:
  // The areas the set can hold at once.
  static constexpr int kMax = 32;

  explicit BmAreaSet(std::int32_t uid) : uid_(uid) {}
  BmAreaSet(const BmAreaSet&) = delete;
  BmAreaSet& operator=(const BmAreaSet&) = delete;
  ~BmAreaSet() { Release(); }

  // An area of count items of T under the set's user id, left as the memory
  // manager gives it (Take) or zero-filled (TakeZero). Null when the manager
  // refuses it (count not above 0, a size beyond an int32, no memory: its
  // BmStatus tells which) or the set is full (BmStatus -2, nothing taken).
  template <typename T>
  T* Take(std::int64_t count) {
    return static_cast<T*>(Hold(count, static_cast<std::int64_t>(sizeof(T)), false));
  }
  template <typename T>
  T* TakeZero(std::int64_t count) {
    return static_cast<T*>(Hold(count, static_cast<std::int64_t>(sizeof(T)), true));
  }
  // Takes into the set an area got elsewhere (any user id); false, a left
  // to the caller, when a is null or the set is full.
  bool Keep(void* a) {
    if (a == nullptr || n_ >= kMax) return false;
    areas_[n_++] = a;
    return true;
  }
  // Grows (or shrinks) area a of the set to count items of T; the moved
  // area stays in the set. Null when it cannot: a is then unchanged and
  // still held.
  template <typename T>
  T* Grow(T* a, std::int64_t count) {
    const int i = Slot(a);
    if (i < 0) {
      BmStatus = -2;
      return nullptr;
    }
    void* b = BmReallocAry(a, count, static_cast<std::int64_t>(sizeof(T)));
    if (b != nullptr) areas_[i] = b;
    return static_cast<T*>(b);
  }
  // Hands area a out of the set (to the caller or a record) and returns it;
  // an area the set does not hold is returned as it is.
  template <typename T>
  T* Give(T* a) {
    const int i = Slot(a);
    if (i >= 0) {
      for (int k = i + 1; k < n_; ++k) areas_[k - 1] = areas_[k];
      --n_;
    }
    return a;
  }
  // Releases area a now, whether the set holds it or not; 0, or 1 when the
  // release failed; 0 for a null a.
  int Free(void* a) {
    if (a == nullptr) return 0;
    Give(a);
    return BmFreeArea(a) != 0 ? 1 : 0;
  }
  // Releases every area of the set, the newest first; 0, or 1 when a
  // release failed. The set is empty afterwards and may be used again.
  int Release() {
    int bad = 0;
    while (n_ > 0) bad |= BmFreeArea(areas_[--n_]) != 0 ? 1 : 0;
    return bad;
  }
  // The number of areas held.
  int Held() const { return n_; }

 private:
  void* Hold(std::int64_t count, std::int64_t elsz, bool zero) {
    if (n_ >= kMax) {
      BmStatus = -2;
      return nullptr;
    }
    void* a = zero ? BmCAllocAry(uid_, count, elsz) : BmAllocAry(uid_, count, elsz);
    if (a != nullptr) areas_[n_++] = a;
    return a;
  }
  int Slot(const void* a) const {
    if (a == nullptr) return -1;
    for (int i = n_ - 1; i >= 0; --i) {
      if (areas_[i] == a) return i;
    }
    return -1;
  }

  std::int32_t uid_;
  void* areas_[kMax] = {};
  int n_ = 0;
};
