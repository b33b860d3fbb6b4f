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

int kvnCRDSub00(NSkvnfShpAr* shp, int d, int j) {
  BDG_TRACE(BDG_ID_kvnCRDSub00, "kvnCRDSub00");
  const bool snap = bdg_trc.snapping();
  const int k = 1 - d;
  double dB = 0.0;
  NSkvnfArePnt* B = nullptr;
  auto zero = [](double v) { return std::fabs(v) < 1e-6; };
  for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxtSP) {
    if (p->pF == 0 || p->sF != d + 1 || p->sno[d] != j) continue;
    if (snap) BdgSnpLinF("#C %.8f,%.8f ", p->ofp[0], p->ofp[1]);
    if (p->nxtSP == nullptr || p->preSP == nullptr) {
      p->cF = static_cast<std::uint8_t>(d);
      continue;
    }
    const NSkvnfArePnt* f = Apart(shp, p, true);
    const NSkvnfArePnt* n = Apart(shp, p, false);
    const double din = p->ofp[k] - f->ofp[k];
    const double dout = n->ofp[k] - p->ofp[k];
    if (snap) {
      BdgSnpLinF("#F %.8f,%8f ", f->ofp[0], f->ofp[1]);
      BdgSnpLinF("#N %.8f,%.8f ", n->ofp[0], n->ofp[1]);
      BdgSnpLinF("\t\tvec1=%f vec2=%f bvec=%f", din, dout, dB);
    }
    const char* what = nullptr;
    if (zero(din) && zero(dout)) {
      p->pF = 0;
      what = "1 NOCUT";
    } else if (zero(dout)) {
      dB = din;
      B = p;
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
    } else if (dout * dB > 0.0) {
      // P ends a run along the line that began at B and crosses on.
      if (B != nullptr) B->pF = 0;
      p->cF = static_cast<std::uint8_t>(d);
      what = "3 C CUT B NOCUT";
    } else {
      if (B != nullptr) B->pF = 0;
      p->pF = 0;
      what = "4 B-C NOCUT";
    }
    if (snap) BdgSnpLin(what);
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
  for (int d = 0; d < 2; ++d) {
    const int num = d == 0 ? area->numRgnX : area->numRgnY;
    NSkvnfRgnEnt* ent = d == 0 ? area->rgnXSP : area->rgnYSP;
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
        kvnCRDSub00(w, d, j);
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
  if (BmFreeArea(cnt) != 0) return BdgFailLine("NSkvnChkRgnDt", -4, "Memory Free");
  return 0;
}
