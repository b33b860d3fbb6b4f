// Parity of the cut points per scan line: read along a scan line, the
// crossings of one work shape must alternate between entering and leaving
// it. Crossings where the outline only touches the line are dropped, ranges
// whose end and next start coincide are merged, and a shape still left with
// an odd count loses its crossings on that line.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/smoothing_internal.h"
#include "run/nskvn_run.h"

namespace {

NSkvnfArePnt* NextOnLine(const NSkvnfArePnt* p, int d) { return d == 0 ? p->nxXSP : p->nxYSP; }

// The first point with sF not 0 at least 1e-3 from p in x and y, walking
// from p's neighbour along the area chain (going on once at the other end
// of the shape); the neighbour itself when there is none.
const NSkvnfArePnt* Apart(const NSkvnfShpAr* shp, const NSkvnfArePnt* p, bool back) {
  const NSkvnfArePnt* nb = back ? p->preSP : p->nxtSP;
  bool wrapped = false;
  for (const NSkvnfArePnt* q = nb; q != p;) {
    if (q == nullptr) {
      if (wrapped) break;
      wrapped = true;
      q = back ? shp->pntLstSP : shp->pntFstSP;
      continue;
    }
    const double dx = q->ofp[0] - p->ofp[0], dy = q->ofp[1] - p->ofp[1];
    if (q->sF != 0 && dx * dx + dy * dy >= 1e-6) return q;
    q = back ? q->preSP : q->nxtSP;
  }
  return nb;
}

// The work shape of id s, searched no farther than the area's shapes;
// null when there is none.
NSkvnfShpAr* WorkShape(NSkvnfArea* area, int s) {
  NSkvnfShpAr* w = area->wkshpSP;
  const int n = area->numshp;
  if (w == nullptr || n <= 0) return nullptr;
  if (area->areatyp == 4) {
    for (int i = 0; i < n; ++i)
      if (w[i].sid == s) return &w[i];
    return nullptr;
  }
  if (w[0].sid == s) return &w[0];
  for (int i = 1; i < n && w[i].shptyp == 10; ++i)
    if (w[i].sid == s) return &w[i];
  return nullptr;
}

void Count(NSkvnfArePnt* head, int d, int n, int* cnt) {
  for (int s = 0; s <= n; ++s) cnt[s] = 0;
  for (NSkvnfArePnt* p = head; p != nullptr; p = NextOnLine(p, d))
    if (p->pF == 1 && p->sid >= 1 && p->sid <= n) ++cnt[p->sid];
}

}  // namespace

namespace {

// The walk of kvnCRDSub00 over the cut points of one scan line in the
// order of the shape's chain: what it carries from point to point.
struct CrdWalk {
  double dB = 0.0;
  NSkvnfArePnt* B = nullptr;
};

// One cut point of scan line j of direction d (sF d + 1, sno[d] j).
void CrdPoint(NSkvnfShpAr* shp, int d, NSkvnfArePnt* p, CrdWalk* w, bool snap) {
  if (p->pF == 0) return;
  const int k = 1 - d;
  auto zero = [](double v) { return std::fabs(v) < 1e-6; };
  if (snap) BdgSnpLinF("#C %.8f,%.8f ", p->ofp[0], p->ofp[1]);
  if (p->nxtSP == nullptr || p->preSP == nullptr) {
    p->cF = static_cast<std::uint8_t>(d);
    return;
  }
  const NSkvnfArePnt* f = Apart(shp, p, true);
  const NSkvnfArePnt* n = Apart(shp, p, false);
  const double din = p->ofp[k] - f->ofp[k];
  const double dout = n->ofp[k] - p->ofp[k];
  if (snap) {
    BdgSnpLinF("#F %.8f,%8f ", f->ofp[0], f->ofp[1]);
    BdgSnpLinF("#N %.8f,%.8f ", n->ofp[0], n->ofp[1]);
    BdgSnpLinF("\t\tvec1=%f vec2=%f bvec=%f", din, dout, w->dB);
  }
  const char* what = nullptr;
  if (zero(din) && zero(dout)) {
    p->pF = 0;
    what = "1 NOCUT";
  } else if (zero(dout)) {
    w->dB = din;
    w->B = p;
    what = "2 B SET";
  } else if (!zero(din)) {
    // Crossing the line, or touching it and turning back.
    if (din * dout > 0.0) {
      p->cF = static_cast<std::uint8_t>(d);
      what = "5 CUT";
    } else {
      p->pF = 0;
      what = "6 NOCUT";
    }
  } else if (dout * w->dB > 0.0) {
    // P ends a run along the line that began at B and crosses on.
    if (w->B != nullptr) w->B->pF = 0;
    p->cF = static_cast<std::uint8_t>(d);
    what = "3 C CUT B NOCUT";
  } else {
    if (w->B != nullptr) w->B->pF = 0;
    p->pF = 0;
    what = "4 B-C NOCUT";
  }
  if (snap) BdgSnpLin(what);
}

// The cut points of one work shape and direction grouped by scan line, each
// group in the order of the shape's chain: a line with an odd count then
// reads its own points instead of the whole chain. Built when a line of
// the shape first needs it; sF and sno, which decide the groups, are not
// changed by the parity check.
struct LineIndex {
  std::int32_t lines = 0;      // groups 0 .. lines - 1
  std::int32_t* start = nullptr;  // lines + 1 offsets into pts
  NSkvnfArePnt** pts = nullptr;
  bool built = false;
};

void FreeIndex(LineIndex* x) {
  if (x->start != nullptr) BmFreeArea(x->start);
  if (x->pts != nullptr) BmFreeArea(x->pts);
  *x = LineIndex{};
}

// false when there is no memory for it.
bool BuildIndex(NSkvnfShpAr* shp, int d, std::int32_t lines, LineIndex* x) {
  x->built = true;
  x->lines = lines;
  std::int64_t n = 0;
  for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxtSP)
    if (p->sF == d + 1 && p->sno[d] >= 0 && p->sno[d] < lines) ++n;
  x->start = static_cast<std::int32_t*>(
      BmCAllocAry(BDG_ID_NSkvnChkRgnDt, static_cast<std::int64_t>(lines) + 1, sizeof(std::int32_t)));
  x->pts = static_cast<NSkvnfArePnt**>(
      BmAllocAry(BDG_ID_NSkvnChkRgnDt, n > 0 ? n : 1, sizeof(NSkvnfArePnt*)));
  if (x->start == nullptr || x->pts == nullptr) {
    FreeIndex(x);
    return false;
  }
  for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxtSP)
    if (p->sF == d + 1 && p->sno[d] >= 0 && p->sno[d] < lines) ++x->start[p->sno[d] + 1];
  for (std::int32_t j = 0; j < lines; ++j) x->start[j + 1] += x->start[j];
  // Filled in chain order through a moving copy of the offsets.
  for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxtSP) {
    if (p->sF != d + 1 || p->sno[d] < 0 || p->sno[d] >= lines) continue;
    x->pts[x->start[p->sno[d]]++] = p;
  }
  for (std::int32_t j = lines; j > 0; --j) x->start[j] = x->start[j - 1];
  x->start[0] = 0;
  return true;
}

}  // namespace

int kvnCRDSub00(NSkvnfShpAr* shp, int d, int j) {
  BDG_TRACE(BDG_ID_kvnCRDSub00, "kvnCRDSub00");
  const bool snap = bdg_trc.snapping();
  CrdWalk w;
  for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxtSP) {
    if (p->sF != d + 1 || p->sno[d] != j) continue;
    CrdPoint(shp, d, p, &w, snap);
  }
  return 0;
}

int NSkvnChkRgnDt(NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_NSkvnChkRgnDt, "NSkvnChkRgnDt");
  const bool snap = bdg_trc.snapping();
  const int n = area->numshp;
  auto* cnt = static_cast<int*>(
      BmCAllocAry(BDG_ID_NSkvnChkRgnDt, n + 1, sizeof(int)));
  if (cnt == nullptr) return BdgFailLine("NSkvnChkRgnDt", -2, "Memory Alloc");
  // One line index per work shape, for the direction being read.
  auto* lineIdx = static_cast<LineIndex*>(
      BmCAllocAry(BDG_ID_NSkvnChkRgnDt, n + 1, sizeof(LineIndex)));
  auto freeAll = [&]() {
    for (int s = 0; s <= n; ++s) FreeIndex(&lineIdx[s]);
    BmFreeArea(lineIdx);
    BmFreeArea(cnt);
  };
  if (lineIdx == nullptr) {
    BmFreeArea(cnt);
    return BdgFailLine("NSkvnChkRgnDt", -2, "Memory Alloc");
  }
  for (int d = 0; d < 2; ++d) {
    const int num = d == 0 ? area->numRgnX : area->numRgnY;
    NSkvnfRgnEnt* ent = d == 0 ? area->rgnXSP : area->rgnYSP;
    for (int s = 0; s <= n; ++s) FreeIndex(&lineIdx[s]);
    for (int j = 0; j < num && ent != nullptr; ++j) {
      NSkvnfArePnt* head = ent[j].pntSP;
      Count(head, d, n, cnt);
      for (int s = 1; s <= n; ++s) {
        if (cnt[s] % 2 == 0) continue;
        if (snap) BdgSnpLinF("  ### SCAN(%d-%d) SHAP=%d Cut Point num=%d", d, j, s, cnt[s]);
        NSkvnfShpAr* w = WorkShape(area, s);
        if (w == nullptr) {
          if (snap) BdgSnpLinF("  ### SCAN(%d-%d) SHAP=%d no work shape", d, j, s);
          continue;
        }
        LineIndex* x = &lineIdx[s];
        if (!x->built && !BuildIndex(w, d, num, x)) {
          freeAll();
          return BdgFailLine("NSkvnChkRgnDt", -2, "Memory Alloc");
        }
        // The same walk as kvnCRDSub00's, over the line's own points.
        CrdWalk walk;
        for (std::int32_t i = x->start[j]; i < x->start[j + 1]; ++i)
          CrdPoint(w, d, x->pts[i], &walk, snap);
      }
      // Merge ranges of one shape whose end and next start coincide.
      for (int s = 1; s <= n; ++s) {
        int idx = 0;
        NSkvnfArePnt* end = nullptr;
        for (NSkvnfArePnt* p = head; p != nullptr; p = NextOnLine(p, d)) {
          if (p->pF != 1 || p->sid != s) continue;
          if (idx % 2 == 1) {
            end = p;
          } else if (end != nullptr) {
            if (std::sqrt(zqDist2(3, end->ofp, p->ofp)) < 1e-8) end->pF = p->pF = 0;
            end = nullptr;
          }
          ++idx;
        }
      }
      Count(head, d, n, cnt);
      for (int s = 1; s <= n; ++s) {
        if (cnt[s] % 2 == 0) continue;
        if (snap) BdgSnpLinF("# # # SCAN(%d-%d) SHAP=%d Cut Point num=%d", d, j, s, cnt[s]);
        for (NSkvnfArePnt* p = head; p != nullptr; p = NextOnLine(p, d))
          if (p->pF == 1 && p->sid == s) p->pF = 0;
      }
    }
  }
  for (int s = 0; s <= n; ++s) FreeIndex(&lineIdx[s]);
  BmFreeArea(lineIdx);
  if (BmFreeArea(cnt) != 0) return BdgFailLine("NSkvnChkRgnDt", -4, "Memory Free");
  return 0;
}
