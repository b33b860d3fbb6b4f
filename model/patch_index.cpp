// Bounding-volume hierarchy of a chunk's patches: halves split at the
// median of the patch centres along the wider plan side, leaves of at most
// four patches, nodes stored depth first.
#include "model/patch_index.h"

#include <algorithm>
#include <cfloat>

namespace {

constexpr std::int32_t kLeaf = 4;

struct Builder {
  const HdPatch2* pa;
  NSglbfPhIdx* idx;

  double Mid(std::int32_t p, int ax) const {
    const double* b = pa[p].boxP;
    return b[2 * ax] + b[2 * ax + 1];
  }

  // Node over ord[lo, hi); returns its number.
  std::int32_t Make(std::int32_t lo, std::int32_t hi) {
    const auto at = static_cast<std::int32_t>(idx->nodes.size());
    idx->nodes.push_back(NSglbfPhNode{{DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX}, lo, hi - lo});
    double c[4] = {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX};
    double box[5] = {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (std::int32_t i = lo; i < hi; ++i) {
      const std::int32_t p = idx->ord[static_cast<std::size_t>(i)];
      const double* b = pa[p].boxP;
      box[0] = std::min(box[0], b[0]);
      box[1] = std::max(box[1], b[1]);
      box[2] = std::min(box[2], b[2]);
      box[3] = std::max(box[3], b[3]);
      box[4] = std::max(box[4], b[5]);
      for (int ax = 0; ax < 2; ++ax) {
        c[2 * ax] = std::min(c[2 * ax], Mid(p, ax));
        c[2 * ax + 1] = std::max(c[2 * ax + 1], Mid(p, ax));
      }
    }
    std::copy(box, box + 5, idx->nodes[static_cast<std::size_t>(at)].box);
    if (hi - lo <= kLeaf) return at;
    const int ax = c[1] - c[0] >= c[3] - c[2] ? 0 : 1;
    const std::int32_t mid = lo + (hi - lo) / 2;
    auto* o = idx->ord.data();
    std::nth_element(o + lo, o + mid, o + hi,
                     [&](std::int32_t a, std::int32_t b) { return Mid(a, ax) < Mid(b, ax) || (Mid(a, ax) == Mid(b, ax) && a < b); });
    Make(lo, mid);
    const std::int32_t second = Make(mid, hi);
    NSglbfPhNode& n = idx->nodes[static_cast<std::size_t>(at)];
    n.first = second;
    n.count = 0;
    return at;
  }
};

}  // namespace

int NSglbPhIdxMake(const Plyhedron2* ph, NSglbfPhIdx* idx) {
  idx->nodes.clear();
  idx->ord.clear();
  idx->pbox.clear();
  idx->pins = false;
  try {
    for (std::int32_t i = 0; i < ph->numpatch; ++i) {
      const HdPatch2& p = ph->patchA[i];
      // A pin array without outline is read as three flags by the touch.
      if (p.pflgA != nullptr) {
        idx->pins = idx->pins || p.numout <= 0;
        for (std::int32_t k = 0; k < p.numout; ++k) idx->pins = idx->pins || p.pflgA[k] != 0;
      }
      if (p.setflg == 0) continue;
      if (p.boxP == nullptr) return -2;
      idx->ord.push_back(i);
    }
    if (ph->numpatch > 0) {
      const std::size_t ng = static_cast<std::size_t>((ph->numpatch - 1) / NSGLB_PHGRP + 1);
      std::vector<int> cnt(ng);
      std::vector<double> box(6 * ng), pln(4 * ng);
      int got = 0;
      NSglbPhGrpFac(ph, 0.0, &got, cnt.data(), reinterpret_cast<double(*)[6]>(box.data()), idx->pln,
                    reinterpret_cast<double(*)[4]>(pln.data()));
    }
    if (idx->ord.empty()) return 0;
    idx->nodes.reserve(idx->ord.size());
    Builder{ph->patchA, idx}.Make(0, static_cast<std::int32_t>(idx->ord.size()));
    idx->pbox.resize(5 * idx->ord.size());
    for (std::size_t i = 0; i < idx->ord.size(); ++i) {
      const double* b = ph->patchA[idx->ord[i]].boxP;
      double* o = &idx->pbox[5 * i];
      o[0] = b[0];
      o[1] = b[1];
      o[2] = b[2];
      o[3] = b[3];
      o[4] = b[5];
    }
  } catch (...) {
    idx->nodes.clear();
    idx->ord.clear();
    idx->pbox.clear();
    return -1;
  }
  return 0;
}
