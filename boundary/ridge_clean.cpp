// Clean-up of the boundary lines before their connection: lines split at
// the dummy points of the concave runs, and lines trimmed by distance or at
// a change of their contact entity.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "boundary/trace_internal.h"
#include "entity/nsapi.h"

namespace {

constexpr std::uint8_t kDummy = 5;  // shape class of a point added at a run's end

// Keeps the points first .. first + n - 1 of both arrays.
void KeepRange(NSbndfTrcPly* ply, int first, int n) {
  if (first > 0) {
    std::memmove(ply->rgtA, ply->rgtA + first, n * sizeof(NSplbfPlyLPnt));
    std::memmove(ply->lftA, ply->lftA + first, n * sizeof(NSplbfPlyLPnt));
  }
  ply->numPnt = n;
}

// A new line of the run first .. first + n - 1 of ply, appended to the
// list. False on memory.
bool AppendRun(const NSbndfCtx* ctx, NSbndfCrDLst* list, const NSbndfTrcPly* ply, int first,
               int n) {
  BmAreaSet set(BDG_ID_NSbndCrRDlDmy);
  auto* rec = set.Take<NSbndfTrcPly>(1);
  auto* rgt = set.Take<NSplbfPlyLPnt>(n);
  auto* lft = set.Take<NSplbfPlyLPnt>(n);
  void* page = ctx->page;
  auto* lin = static_cast<NSbndfTrcLin*>(
      BmCAllocVseg(page, static_cast<std::int32_t>(sizeof(NSbndfTrcLin))));
  auto* nd = lin != nullptr ? static_cast<NSbndfCrDND*>(BmCAllocVseg(
                                  page, static_cast<std::int32_t>(sizeof(NSbndfCrDND))))
                            : nullptr;
  if (rec == nullptr || rgt == nullptr || lft == nullptr || nd == nullptr) {
    if (lin != nullptr) BmFreeVseg(lin);
    return false;
  }
  const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(NSplbfPlyLPnt);
  *rec = *ply;
  std::memcpy(rgt, ply->rgtA + first, bytes);
  std::memcpy(lft, ply->lftA + first, bytes);
  rec->numPnt = n;
  rec->rgtA = set.Give(rgt);
  rec->lftA = set.Give(lft);
  lin->plySP = set.Give(rec);
  nd->linSP = lin;
  nd->prev = static_cast<NSbndfCrDND*>(list->last);
  if (list->last != nullptr) static_cast<NSbndfCrDND*>(list->last)->next = nd;
  else list->first = nd;
  list->last = nd;
  ++list->num;
  return true;
}

}  // namespace

void NSbndCrRDlDmy(const NSbndfCtx* ctx, NSbndfCrDLst* list, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrRDlDmy, "NSbndCrRDlDmy");
  *statusP = 0;
  // The nodes appended on the way are not visited.
  const int count = list->num;
  auto* nd = static_cast<NSbndfCrDND*>(list->first);
  for (int v = 0; v < count && nd != nullptr; ++v, nd = nd->next) {
    nd->done = 0;
    NSbndfTrcPly* ply = nd->linSP != nullptr ? nd->linSP->plySP : nullptr;
    if (ply == nullptr || ply->numPnt < 2) {
      if (ply != nullptr) ply->numPnt = 0;
      nd->done = 1;
      continue;
    }
    const int n = ply->numPnt;
    auto real = [&](int m) {
      return ply->rgtA[m].shapetyp != kDummy && ply->lftA[m].shapetyp != kDummy;
    };
    int keepFirst = -1, keepNum = 0;
    for (int m = 0; m < n;) {
      if (!real(m)) {
        ++m;
        continue;
      }
      int e = m;
      while (e < n && real(e)) ++e;
      const int len = e - m;
      if (len == n) break;  // no dummy at all
      if (len >= 2) {
        if (keepFirst < 0) {
          keepFirst = m;
          keepNum = len;
        } else if (!AppendRun(ctx, list, ply, m, len)) {
          if (bdg_trc.snapping()) BdgSnpLin("error line: new line of a run");
          *statusP = BdgFail(-1);
          return;
        }
      }
      m = e;
    }
    if (keepFirst >= 0) {
      KeepRange(ply, keepFirst, keepNum);
    } else {
      bool anyDummy = false;
      for (int m = 0; m < n && !anyDummy; ++m) anyDummy = !real(m);
      if (anyDummy) {
        ply->numPnt = 0;
        nd->done = 1;
      }
    }
  }
}

void NSbndCrDTrmLn(int mode, const double* pnt, double len, int side, NSbndfTrcPly* ply,
                   double* distP, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDTrmLn, "NSbndCrDTrmLn");
  *statusP = 0;
  *distP = 0.0;
  const int n = ply->numPnt;
  auto dist = [&](int m) {
    const double* c = ply->rgtA[m].cpntA;
    const double dx = c[0] - pnt[0], dy = c[1] - pnt[1], dz = mode == 2 ? 0.0 : c[2] - pnt[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  };
  if (n < 2) {
    ply->numPnt = 0;
    return;
  }
  if (side == 0) {
    int m = 0;
    for (; m < n - 1; ++m) {
      const double d = dist(m);
      if (d > len) break;
      *distP = d;
    }
    if (m == n - 1) {
      ply->numPnt = 0;
      return;
    }
    const int first = m > 0 ? m - 1 : 0;
    KeepRange(ply, first, n - first);
  } else {
    int m = n - 1;
    for (; m >= 1; --m) {
      const double d = dist(m);
      if (d > len) break;
      *distP = d;
    }
    if (m == 0) {
      ply->numPnt = 0;
      return;
    }
    ply->numPnt = m < n - 1 ? m + 2 : n;
  }
  if (ply->numPnt < 2) ply->numPnt = 0;
}

void NSbndCrDTrmLn2(int mode, const double* pnt, double len, int side, NSbndfTrcPly* ply,
                    int idnum, const std::int32_t* ids, double* distP, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDTrmLn2, "NSbndCrDTrmLn2");
  static_cast<void>(mode);
  static_cast<void>(pnt);
  static_cast<void>(len);
  *statusP = 0;
  *distP = 0.0;
  const int n = ply->numPnt;
  if (n < 2) {
    ply->numPnt = 0;
    return;
  }
  auto known = [](std::int32_t id) {
    std::int32_t typ = 0;
    return id != 0 && NSapiInqTyp(id, &typ) == 0;
  };
  auto listed = [&](std::int32_t id) {
    for (int k = 0; k < idnum; ++k) {
      if (ids[k] == id) return true;
    }
    return false;
  };
  // The anchor of each side: the first listed id met; 0 none yet.
  std::int32_t anchor[2] = {0, 0};
  const NSplbfPlyLPnt* arr[2] = {ply->rgtA, ply->lftA};
  const int step = side == 0 ? 1 : -1;
  const int from = side == 0 ? 0 : n - 1;
  const int to = side == 0 ? n - 1 : 0;  // not visited
  for (int m = from; m != to; m += step) {
    for (int s = 0; s < 2; ++s) {
      const std::int32_t id = arr[s][m].figId;
      if (!known(id)) continue;
      if (anchor[s] == 0) {
        if (listed(id)) anchor[s] = id;
        continue;
      }
      if (id == anchor[s]) continue;
      // Cut: keep from the point before the cut on the walk.
      *statusP = 1;
      if (side == 0) {
        const int first = m - 1;
        KeepRange(ply, first, n - first);
      } else {
        ply->numPnt = m + 2;
      }
      if (ply->numPnt < 2) ply->numPnt = 0;
      return;
    }
  }
}
