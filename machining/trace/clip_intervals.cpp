// Interval sets of the clipping: which CL segments can meet a scan line or
// a range, found by position.
#include <algorithm>
#include <cstdint>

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

}  // namespace

int IvsMake(IntervalSet* s, int n, const double* lo, const double* hi, const int* id) {
  *s = IntervalSet{};
  if (n <= 0) return 0;
  int leaves = 1;
  while (leaves < n) leaves *= 2;
  // One area: lo, hi and top as doubles, then the ids and the sort order.
  const std::int64_t doubles = 2 * static_cast<std::int64_t>(n) + 2 * static_cast<std::int64_t>(leaves);
  const std::int64_t ints = 2 * static_cast<std::int64_t>(n);
  auto* mem = static_cast<double*>(
      BmAllocAry(kUid, doubles + (ints + 1) / 2, sizeof(double)));
  if (mem == nullptr) return -1;
  s->n = n;
  s->leaves = leaves;
  s->lo = mem;
  s->hi = mem + n;
  s->top = mem + 2 * n;
  s->id = reinterpret_cast<int*>(mem + doubles);
  int* order = s->id + n;
  for (int i = 0; i < n; ++i) order[i] = i;
  if (mch::StableSort(order, n, kUid, [lo](const int* a, const int* b) {
        return lo[*a] < lo[*b] ? -1 : lo[*a] > lo[*b] ? 1 : 0;
      }) != 0) {
    BmFreeArea(mem);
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
  if (s->lo != nullptr) BmFreeArea(s->lo);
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

}  // namespace clp
