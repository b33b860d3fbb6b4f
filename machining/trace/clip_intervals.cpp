// Interval sets of the clipping: which CL segments can meet a scan line or
// a range, found by position.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/bm.h"
#include "machining/trace/clip_common_internal.h"

namespace clp {

namespace {

constexpr std::int32_t kUid = 78155;  // the sets belong to NSkvnClpRngCL

// Appends the ids below node k (leaves first .. first + width - 1) whose
// interval lies among the first p by lo and reaches qlo.
void collect(const IntervalSet& s, int k, int first, int width, int p, double qlo, int* out,
             int* cnt) {
  if (first >= p || s.top[k] < qlo) return;
  if (width == 1) {
    out[(*cnt)++] = s.id[first];
    return;
  }
  const int half = width / 2;
  collect(s, 2 * k, first, half, p, qlo, out, cnt);
  collect(s, 2 * k + 1, first + half, half, p, qlo, out, cnt);
}

// Whether an interval below node k (leaves first .. first + width - 1)
// among the first p by lo reaches qlo.
bool reaches(const IntervalSet& s, int k, int first, int width, int p, double qlo) {
  if (first >= p || s.top[k] < qlo) return false;
  if (width == 1) return true;
  const int half = width / 2;
  return reaches(s, 2 * k, first, half, p, qlo) || reaches(s, 2 * k + 1, first + half, half, p, qlo);
}

// A few intervals are sorted in place; the order is that of the stable
// sort (equal lo keep their order).
constexpr int kFew = 32;

void insertionSort(int* order, int n, const double* lo) {
  for (int i = 1; i < n; ++i) {
    const int v = order[i];
    int j = i;
    for (; j > 0 && lo[order[j - 1]] > lo[v]; --j) order[j] = order[j - 1];
    order[j] = v;
  }
}

// Grown to at least twice its size, so that lines asking for a little
// more each time do not take a new area each time.
std::int64_t grownSize(const Scratch* s, std::int64_t bytes) { return std::max(bytes, 2 * s->bytes); }

}  // namespace

void* ScratchRoom(Scratch* s, std::int64_t bytes) {
  if (bytes <= s->bytes) return s->p;
  const std::int64_t want = grownSize(s, bytes);
  ScratchFree(s);
  s->p = BmAllocAry(kUid, want, 1);
  if (s->p != nullptr) s->bytes = want;
  return s->p;
}

void* ScratchGrow(Scratch* s, std::int64_t bytes, std::int64_t keep) {
  if (bytes <= s->bytes) return s->p;
  const std::int64_t want = grownSize(s, bytes);
  void* p = BmAllocAry(kUid, want, 1);
  if (p == nullptr) return nullptr;  // s keeps what it held
  if (keep > 0) std::memcpy(p, s->p, static_cast<std::size_t>(keep));
  ScratchFree(s);
  s->p = p;
  s->bytes = want;
  return p;
}

void ScratchFree(Scratch* s) {
  if (s->p != nullptr) BmFreeArea(s->p);
  *s = Scratch{};
}

int IvsMake(IntervalSet* s, int n, const double* lo, const double* hi, const int* id,
            Scratch* room) {
  *s = IntervalSet{};
  if (n <= 0) return 0;
  int leaves = 1;
  while (leaves < n) leaves *= 2;
  // One area: lo, hi and top as doubles, then the ids and the sort order.
  const std::int64_t doubles = 2 * static_cast<std::int64_t>(n) + 2 * static_cast<std::int64_t>(leaves);
  const std::int64_t ints = 2 * static_cast<std::int64_t>(n);
  const std::int64_t words = doubles + (ints + 1) / 2;
  auto* mem = static_cast<double*>(room != nullptr
                                       ? ScratchRoom(room, words * static_cast<std::int64_t>(sizeof(double)))
                                       : BmAllocAry(kUid, words, sizeof(double)));
  if (mem == nullptr) return -1;
  s->n = n;
  s->leaves = leaves;
  s->lo = mem;
  s->hi = mem + n;
  s->top = mem + 2 * n;
  s->id = reinterpret_cast<int*>(mem + doubles);
  s->lent = room != nullptr;
  int* order = s->id + n;
  for (int i = 0; i < n; ++i) order[i] = i;
  if (n <= kFew) {
    insertionSort(order, n, lo);
  } else if (mch::StableSort(order, n, kUid, [lo](const int* a, const int* b) {
               return lo[*a] < lo[*b] ? -1 : lo[*a] > lo[*b] ? 1 : 0;
             }) != 0) {
    if (!s->lent) BmFreeArea(mem);
    *s = IntervalSet{};
    return -1;
  }
  for (int i = 0; i < n; ++i) {
    s->lo[i] = lo[order[i]];
    s->hi[i] = hi[order[i]];
    s->id[i] = id[order[i]];
  }
  for (int k = 0; k < leaves; ++k) s->top[leaves + k] = k < n ? s->hi[k] : -1.0e300;
  for (int k = leaves - 1; k >= 1; --k) s->top[k] = std::max(s->top[2 * k], s->top[2 * k + 1]);
  return 0;
}

void IvsFree(IntervalSet* s) {
  if (s->lo != nullptr && !s->lent) BmFreeArea(s->lo);
  *s = IntervalSet{};
}

int IvsFind(const IntervalSet& s, double qlo, double qhi, int* out) {
  if (s.n == 0) return 0;
  const int p = static_cast<int>(std::upper_bound(s.lo, s.lo + s.n, qhi) - s.lo);
  int cnt = 0;
  collect(s, 1, 0, s.leaves, p, qlo, out, &cnt);
  std::sort(out, out + cnt);
  return cnt;
}

bool IvsAny(const IntervalSet& s, double qlo, double qhi) {
  if (s.n == 0) return false;
  const int p = static_cast<int>(std::upper_bound(s.lo, s.lo + s.n, qhi) - s.lo);
  return reaches(s, 1, 0, s.leaves, p, qlo);
}

}  // namespace clp
