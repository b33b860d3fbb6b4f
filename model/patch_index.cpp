// Bounding-volume hierarchy of a chunk's patches: halves split at the
// median of the patch centres along the wider plan side, leaves of at most
// four patches, nodes stored depth first.
#include "model/patch_internal.h"
#include "model/tile_cache.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

namespace {

constexpr std::int32_t kLeaf = 4;

// The nodes of a hierarchy over n entries.
std::int64_t NodeCount(std::int64_t n) {
  if (n <= kLeaf) return 1;
  return 1 + NodeCount(n / 2) + NodeCount(n - n / 2);
}

// Per patch, read from its box once: x min, x max, y min, y max and top;
// apart from them, in an array of their own that the splits run through,
// the doubled centre in x and y.
struct PatchRec {
  double b[5];
};
struct Centre {
  double mid[2];
};

// A patch number with its centre along the split's axis.
struct Key {
  double v;
  std::int32_t p;
};

// A double's bits as an unsigned number in the order of the values (the
// two zeros as one).
std::uint64_t OrderBits(double v) {
  // Adding +0 turns -0 into +0 and keeps every other number; a negative
  // number's bits are turned over whole, a positive one's sign bit set.
  const auto u = std::bit_cast<std::uint64_t>(v + 0.0);
  const auto neg = static_cast<std::uint64_t>(static_cast<std::int64_t>(u) >> 63);
  return u ^ (neg | (std::uint64_t{1} << 63));
}

// A centre's ordered bits and a patch number, compared as one number in
// the order the split compares the keys: the centre first, then the number.
struct Packed {
  std::uint64_t v;
  std::uint64_t p;
  bool operator<(const Packed& o) const {
    using Wide = unsigned __int128;
    return (Wide{v} << 64 | p) < (Wide{o.v} << 64 | o.p);
  }
};

// Takes box b (x min, x max, y min, y max, top) into box.
void Take(double* box, const double* b) {
  box[0] = std::min(box[0], b[0]);
  box[1] = std::max(box[1], b[1]);
  box[2] = std::min(box[2], b[2]);
  box[3] = std::max(box[3], b[3]);
  box[4] = std::max(box[4], b[4]);
}

struct Builder {
  const PatchRec* rec;
  const Centre* cen;
  Key* keys;  // room for every entry
  Packed* packed;  // room for every entry, or null while a centre is not a number
  std::uint64_t* narrow;  // room for every entry beside packed
  int pbits;  // the bits of the largest patch number
  NSglbfPhIdx* idx;
  bool full = false;  // a node could not be stored

  double Mid(std::int32_t p, int ax) const { return cen[p].mid[ax]; }

  // Takes the centre of patch p into the extents c.
  void Widen(double* c, std::int32_t p) const {
    for (int ax = 0; ax < 2; ++ax) {
      c[2 * ax] = std::min(c[2 * ax], cen[p].mid[ax]);
      c[2 * ax + 1] = std::max(c[2 * ax + 1], cen[p].mid[ax]);
    }
  }

  // The split of ord[lo, hi) at mid along ax when the entries' centres,
  // taken from the least of them (c the extents), leave room for the patch
  // number below them in one 64-bit number: the keys then compare as the
  // pairs of centre and number do, and the split makes the same moves.
  bool Narrow(std::int32_t lo, std::int32_t hi, std::int32_t mid, int ax, const double* c) {
    const std::uint64_t base = OrderBits(c[2 * ax]);
    if (static_cast<int>(std::bit_width(OrderBits(c[2 * ax + 1]) - base)) + pbits > 64) return false;
    auto* o = idx->ord.data();
    for (std::int32_t i = lo; i < hi; ++i) {
      narrow[i] = (OrderBits(Mid(o[i], ax)) - base) << pbits | static_cast<std::uint32_t>(o[i]);
    }
    std::nth_element(narrow + lo, narrow + mid, narrow + hi);
    const std::uint64_t low = (std::uint64_t{1} << pbits) - 1;
    for (std::int32_t i = lo; i < hi; ++i) o[i] = static_cast<std::int32_t>(narrow[i] & low);
    return true;
  }

  // Node over ord[lo, hi), c the extents of its entries' centres; returns
  // its number. A leaf's box is taken from its entries, an inner node's as
  // the union of its children's (the same values: the lower half's come
  // first, and an equal value of the second never replaces them).
  std::int32_t Make(std::int32_t lo, std::int32_t hi, const double* c) {
    const auto at = static_cast<std::int32_t>(idx->nodes.size());
    if (!idx->nodes.Push(NSglbfPhNode{{DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX}, lo, hi - lo})) {
      full = true;
      return at;
    }
    auto* o = idx->ord.data();
    if (hi - lo <= kLeaf) {
      double box[5] = {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
      for (std::int32_t i = lo; i < hi; ++i) Take(box, rec[o[i]].b);
      std::copy(box, box + 5, idx->nodes[at].box);
      return at;
    }
    const int ax = c[1] - c[0] >= c[3] - c[2] ? 0 : 1;
    const std::int32_t mid = lo + (hi - lo) / 2;
    // The split on keys held beside the patch numbers (the same order of
    // comparisons as on the numbers, without reaching into the records).
    if (packed == nullptr) {
      for (std::int32_t i = lo; i < hi; ++i) keys[i] = Key{Mid(o[i], ax), o[i]};
      std::nth_element(keys + lo, keys + mid, keys + hi,
                       [](const Key& a, const Key& b) { return a.v < b.v || (a.v == b.v && a.p < b.p); });
      for (std::int32_t i = lo; i < hi; ++i) o[i] = keys[i].p;
    } else if (!Narrow(lo, hi, mid, ax, c)) {
      // The same comparisons' outcomes, each on one 128-bit number.
      for (std::int32_t i = lo; i < hi; ++i) {
        packed[i] = Packed{OrderBits(Mid(o[i], ax)), static_cast<std::uint32_t>(o[i])};
      }
      std::nth_element(packed + lo, packed + mid, packed + hi);
      for (std::int32_t i = lo; i < hi; ++i) o[i] = static_cast<std::int32_t>(packed[i].p);
    }
    double cl[4] = {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX};
    double cr[4] = {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX};
    // A leaf reads no extents.
    if (mid - lo > kLeaf) {
      for (std::int32_t i = lo; i < mid; ++i) Widen(cl, o[i]);
    }
    if (hi - mid > kLeaf) {
      for (std::int32_t i = mid; i < hi; ++i) Widen(cr, o[i]);
    }
    Make(lo, mid, cl);
    const std::int32_t second = Make(mid, hi, cr);
    if (full) return at;
    NSglbfPhNode& n = idx->nodes[at];
    double box[5];
    std::copy(idx->nodes[at + 1].box, idx->nodes[at + 1].box + 5, box);
    Take(box, idx->nodes[second].box);
    std::copy(box, box + 5, n.box);
    n.first = second;
    n.count = 0;
    return at;
  }
};

}  // namespace

int NSglbPhIdxMake(const Plyhedron2* ph, NSglbfPhIdx* idx) {
  idx->nodes.Clear();
  idx->ord.Clear();
  idx->pbox.Clear();
  idx->pins = false;
  auto fail = [idx](int st) {
    idx->nodes.Clear();
    idx->ord.Clear();
    idx->pbox.Clear();
    return st;
  };
  for (std::int32_t i = 0; i < ph->numpatch; ++i) {
    const HdPatch2& p = ph->patchA[i];
    // A pin array without outline is read as three flags by the touch.
    if (p.pflgA != nullptr) {
      idx->pins = idx->pins || p.numout <= 0;
      for (std::int32_t k = 0; k < p.numout; ++k) idx->pins = idx->pins || p.pflgA[k] != 0;
    }
    if (p.setflg == 0) continue;
    if (p.boxP == nullptr) return fail(-2);
    if (!idx->ord.Reserve(ph->numpatch) || !idx->ord.Push(i)) return fail(-1);
  }
  if (ph->numpatch > 0) {
    // The overall plane alone: the groups' counts are made, their boxes and
    // planes not.
    BmArray<int> cnt(NSGLB_IDXUID);
    if (!cnt.SetSize((ph->numpatch - 1) / NSGLB_PHGRP + 1)) return fail(-1);
    int got = 0;
    NSglbPhGrpFac(ph, 0.0, &got, cnt.data(), nullptr, idx->pln, nullptr);
  }
  if (idx->ord.empty()) return 0;
  if (!idx->nodes.Reserve(NodeCount(idx->ord.size()))) return fail(-1);
  BmArray<PatchRec> rec(NSGLB_IDXUID);
  BmArray<Centre> cen(NSGLB_IDXUID);
  if (!rec.SetSize(ph->numpatch) || !cen.SetSize(ph->numpatch)) return fail(-1);
  for (const std::int32_t p : idx->ord) {
    const double* bp = ph->patchA[p].boxP;
    rec[p] = PatchRec{{bp[0], bp[1], bp[2], bp[3], bp[5]}};
    cen[p] = Centre{{bp[0] + bp[1], bp[2] + bp[3]}};
  }
  BmArray<Key> keys(NSGLB_IDXUID);
  BmArray<Packed> packed(NSGLB_IDXUID);
  BmArray<std::uint64_t> narrow(NSGLB_IDXUID);
  bool numbers = true;
  for (const std::int32_t p : idx->ord) numbers = numbers && !std::isnan(cen[p].mid[0]) && !std::isnan(cen[p].mid[1]);
  if (!(numbers ? packed.SetSize(idx->ord.size()) && narrow.SetSize(idx->ord.size())
                : keys.SetSize(idx->ord.size()))) {
    return fail(-1);
  }
  const auto pbits = static_cast<int>(std::bit_width(static_cast<std::uint64_t>(ph->numpatch - 1)));
  Builder b{rec.data(), cen.data(), keys.data(), numbers ? packed.data() : nullptr, narrow.data(), pbits, idx};
  double c[4] = {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX};
  for (const std::int32_t p : idx->ord) b.Widen(c, p);
  b.Make(0, static_cast<std::int32_t>(idx->ord.size()), c);
  if (b.full || !idx->pbox.SetSize(5 * idx->ord.size())) return fail(-1);
  for (std::int64_t i = 0; i < idx->ord.size(); ++i) {
    const double* bp = rec[idx->ord[i]].b;
    std::copy(bp, bp + 5, &idx->pbox[5 * i]);
  }
  return 0;
}
