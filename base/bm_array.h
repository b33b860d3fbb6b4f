// A growable array of plain records in one memory-manager area, for lists
// whose length is known only once they are built (in place of a std::vector,
// whose memory would escape the manager's accounting and failure sweeps):
// the area is sized in 64 bits (BmAllocAry, BmReallocAry), grows by doubling,
// is counted and failed by the memory manager like every other area, and is
// released with the holder. A failed growth leaves the contents as they were
// and is reported (false), never thrown.
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/bm.h"

template <typename T>
class BmArray {
  static_assert(std::is_trivially_copyable_v<T>, "records only");

 public:
  explicit BmArray(std::int32_t uid) : uid_(uid) {}
  BmArray(const BmArray&) = delete;
  BmArray& operator=(const BmArray&) = delete;
  BmArray(BmArray&& o) noexcept : uid_(o.uid_), p_(o.p_), n_(o.n_), cap_(o.cap_) {
    o.p_ = nullptr;
    o.n_ = o.cap_ = 0;
  }
  BmArray& operator=(BmArray&& o) noexcept {
    if (this != &o) {
      Free();
      uid_ = o.uid_;
      p_ = o.p_;
      n_ = o.n_;
      cap_ = o.cap_;
      o.p_ = nullptr;
      o.n_ = o.cap_ = 0;
    }
    return *this;
  }
  ~BmArray() { Free(); }

  // Room for n records; false when the area cannot be had.
  bool Reserve(std::int64_t n) {
    if (n <= cap_) return true;
    void* q = p_ == nullptr ? BmAllocAry(uid_, n, static_cast<std::int64_t>(sizeof(T)))
                            : BmReallocAry(p_, n, static_cast<std::int64_t>(sizeof(T)));
    if (q == nullptr) return false;
    p_ = static_cast<T*>(q);
    cap_ = n;
    return true;
  }
  // Appends v; false (nothing changed) when the area cannot grow.
  bool Push(const T& v) {
    if (n_ == cap_ && !Reserve(cap_ < 8 ? 8 : 2 * cap_)) return false;
    p_[n_++] = v;
    return true;
  }
  // n records, each v; false (nothing changed) when the area cannot be had.
  bool Assign(std::int64_t n, const T& v) {
    if (!Reserve(n)) return false;
    for (std::int64_t i = 0; i < n; ++i) p_[i] = v;
    n_ = n;
    return true;
  }
  // n records as the area holds them, for a caller that writes every one
  // before reading it; false (nothing changed) when the area cannot be had.
  bool SetSize(std::int64_t n) {
    if (!Reserve(n)) return false;
    n_ = n;
    return true;
  }
  // Keeps the first n records (n not above the size).
  void Truncate(std::int64_t n) {
    if (n < n_) n_ = n;
  }
  void Clear() { n_ = 0; }

  std::int64_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  T* data() { return p_; }
  const T* data() const { return p_; }
  T& operator[](std::int64_t i) { return p_[i]; }
  const T& operator[](std::int64_t i) const { return p_[i]; }
  T& back() { return p_[n_ - 1]; }
  const T& back() const { return p_[n_ - 1]; }
  T* begin() { return p_; }
  T* end() { return p_ + n_; }
  const T* begin() const { return p_; }
  const T* end() const { return p_ + n_; }

 private:
  void Free() {
    if (p_ != nullptr) BmFreeArea(p_);
    p_ = nullptr;
    n_ = cap_ = 0;
  }

  std::int32_t uid_;
  T* p_ = nullptr;
  std::int64_t n_ = 0;
  std::int64_t cap_ = 0;
};
