// Concave runs of a marked scan polyline: neighbouring concave pairs are
// grouped into concave places, each kept by one or two representative
// pairs, between the polyline's first and last point; end points are added
// below the ends and the list becomes a new scan polyline.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/concave_internal.h"
#include "boundary/nsbnd.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr int kMaxRuns = 99;

bool Marked(const NSplbfPlyLPnt& p) { return p.ccvflg >= 1 && p.ccvflg <= 3; }

double PlanDist(const NSplbfPlyLPnt& a, const NSplbfPlyLPnt& b) {
  return std::hypot(a.cpntA[0] - b.cpntA[0], a.cpntA[1] - b.cpntA[1]);
}

// Dot product of the two contact directions of the pair at k.
double PairDot(const NSplbfPlyLPnt* pnt, int k) {
  double u[2][3];
  for (int j = 0; j < 2; ++j) {
    const NSplbfPlyLPnt& p = pnt[k + j];
    double l = 0.0;
    for (int i = 0; i < 3; ++i) {
      u[j][i] = p.tpntA[i] - p.cpntA[i];
      l += u[j][i] * u[j][i];
    }
    l = std::sqrt(l);
    for (int i = 0; i < 3 && l > 0.0; ++i) u[j][i] /= l;
  }
  return u[0][0] * u[1][0] + u[0][1] * u[1][1] + u[0][2] * u[1][2];
}

NSbndfHekoLst* NewBlock(std::int32_t uid, std::int32_t first) {
  auto* b = static_cast<NSbndfHekoLst*>(
      BmCAllocArea(uid, static_cast<std::int32_t>(sizeof(NSbndfHekoLst))));
  if (b != nullptr) b->first = first;
  return b;
}

int GetFail(int st) {
  std::printf("\n### NSbndGetHePl ERROR(%d): Memory Alloc\n", st);
  return BdgFail(st);
}

}  // namespace

int bndGHPSub00(const NSplbfPlyLPnt* pnt, NSbndfHekoLst** listP) {
  BDG_TRACE(BDG_ID_bndGHPSub00, "bndGHPSub00");
  NSbndfHekoLst* b = *listP;
  while (b->next != nullptr) b = b->next;
  if (b->first + b->count + 1 > kMaxRuns) {
    NSbndfHekoLst* n = NewBlock(bdg_trc.id(), 0);
    if (n == nullptr) return BdgFail(-1);
    b->next = n;
    b = n;
  }
  b->entA[b->first + b->count] = *pnt;
  ++b->count;
  return 0;
}

int bndGHPSub01(int n, const int* runA, const NSplbfPlyLPnt* pnt, NSbndfHekoLst** listP,
                int* added) {
  BDG_TRACE(BDG_ID_bndGHPSub01, "bndGHPSub01");
  *added = 0;
  if (n <= 0) return 0;
  // Representatives: one per group of runs on the same pair of figures.
  int rep[kMaxRuns];
  int nrep = 0;
  if (n == 1) {
    rep[nrep++] = runA[0];
  } else {
    bool grouped[kMaxRuns] = {};
    for (int a = 0; a < n; ++a) {
      if (grouped[a]) continue;
      int members[kMaxRuns], nm = 0, concave[kMaxRuns], nc = 0;
      const int fa = pnt[runA[a]].figId, fb = pnt[runA[a] + 1].figId;
      for (int b = a; b < n; ++b) {
        if (grouped[b] || pnt[runA[b]].figId != fa || pnt[runA[b] + 1].figId != fb) continue;
        grouped[b] = true;
        members[nm++] = runA[b];
        if (pnt[runA[b]].ccvflg == 1) concave[nc++] = runA[b];
      }
      rep[nrep++] = nc > 0 ? concave[nc / 2] : members[nm / 2];
    }
  }
  auto put = [&](int k) {
    if (bndGHPSub00(&pnt[k], listP) != 0 || bndGHPSub00(&pnt[k + 1], listP) != 0) return -1;
    *added += 2;
    return 0;
  };
  if (nrep == 2 && !(pnt[rep[0]].ccvflg == 3 && pnt[rep[1]].ccvflg == 3)) {
    if (put(rep[0]) != 0 || put(rep[1]) != 0) return BdgFail(-1);
    return 0;
  }
  int best = rep[0];
  for (int r = 1; r < nrep; ++r) {
    if (PairDot(pnt, rep[r]) < PairDot(pnt, best)) best = rep[r];
  }
  if (put(best) != 0) return BdgFail(-1);
  return 0;
}

int NSbndGetHePl(const NSscnfScnPlyL* ply, int* numHekoPntP, NSbndfHekoLst** listP) {
  BDG_TRACE(BDG_ID_NSbndGetHePl, "NSbndGetHePl");
  const bool snap = bdg_trc.snapping();
  *numHekoPntP = 0;
  *listP = nullptr;
  const int n = ply->NPNT;
  const NSplbfPlyLPnt* p = ply->PNTP;
  if (n < 2 || p == nullptr) {
    std::printf("\n### NSbndGetHePl ERROR(%d): Scan Plyline tensuu furyou\n", -1);
    return BdgFail(-1);
  }
  *listP = NewBlock(bdg_trc.id(), 1);
  if (*listP == nullptr) return GetFail(-2);
  const double dist = NSkvnxPrmSet.calCndSP->dist;
  const double pitch = NSscnxCtPnSet != nullptr ? NSscnxCtPnSet->pitch : 0.0;
  int runA[kMaxRuns];
  int nRun = 0, count = 0;
  bool open = false;
  double L = 0.0;
  for (int k = 0; k < n; ++k) {
    if (k == 0) {
      if (bndGHPSub00(&p[0], listP) != 0) return GetFail(-3);
      ++count;
      if (snap) BdgSnpLinF("始点セット: (%8.3f, %8.3f, %8.3f)", p[0].cpntA[0], p[0].cpntA[1], p[0].cpntA[2]);
      continue;
    }
    if (k == n - 1) {
      if (nRun > 0 && runA[nRun - 1] == k - 1) --nRun;
      if (nRun > 0) {
        int added = 0;
        if (bndGHPSub01(nRun, runA, p, listP, &added) != 0) return GetFail(-4);
        count += added;
      }
      if (bndGHPSub00(&p[k], listP) != 0) return GetFail(-5);
      ++count;
      if (snap) BdgSnpLinF("終点セット: (%8.3f, %8.3f, %8.3f)", p[k].cpntA[0], p[k].cpntA[1], p[k].cpntA[2]);
      continue;
    }
    if (!Marked(p[k])) {
      if (open && nRun > 0 && runA[nRun - 1] == k - 1) --nRun;
      open = false;
      continue;
    }
    if (!open) {
      if (nRun == kMaxRuns) {
        std::printf("\n### NSbndGetHePl ERROR(%d): Hekoten Furyou\n", -6);
        return BdgFail(-6);
      }
      if (nRun == 0) L = 0.0;
      runA[nRun++] = k;
      open = true;
      continue;
    }
    open = false;
    if (PlanDist(p[k], p[runA[nRun - 1]]) > dist) {
      runA[nRun - 1] = k;
      open = true;
      continue;
    }
    if (nRun > 1) {
      L += PlanDist(p[k], p[runA[nRun - 2]]);
      if (L > pitch) {
        int added = 0;
        if (bndGHPSub01(nRun - 1, runA, p, listP, &added) != 0) return GetFail(-7);
        count += added;
        runA[0] = runA[nRun - 1];
        nRun = 1;
        L = 0.0;
      }
    }
  }
  *numHekoPntP = count;
  return 0;
}

int NSbndCreHeSP(int scnDir, int numHekoPnt, const NSbndfHekoLst* list, NSscnfScnPlyL** plyP) {
  BDG_TRACE(BDG_ID_NSbndCreHeSP, "NSbndCreHeSP");
  *plyP = nullptr;
  auto* ply = static_cast<NSscnfScnPlyL*>(BmCAllocArea(bdg_trc.id(), static_cast<std::int32_t>(sizeof(NSscnfScnPlyL))));
  if (ply == nullptr) {
    std::printf("\n### NSbndCreHeSP ERROR(%d): Memory Alloc\n", -1);
    return BdgFail(-1);
  }
  auto* pts =
      numHekoPnt > 0
          ? static_cast<NSplbfPlyLPnt*>(BmAllocAry(bdg_trc.id(), numHekoPnt, sizeof(NSplbfPlyLPnt)))
          : nullptr;
  if (pts == nullptr) {
    BmFreeArea(ply);
    std::printf("\n### NSbndCreHeSP ERROR(%d): Memory Alloc\n", -2);
    return BdgFail(-2);
  }
  int k = 0;
  for (const NSbndfHekoLst* b = list; b != nullptr; b = b->next) {
    for (int e = 0; e < b->count; ++e) {
      if (k == numHekoPnt) {
        BmFreeArea(pts);
        BmFreeArea(ply);
        std::printf("\n### NSbndCreHeSP ERROR(%d): Hekoten Data furyou\n", -3);
        return BdgFail(-3);
      }
      pts[k++] = b->entA[b->first + e];
    }
  }
  if (k < numHekoPnt) {
    BmFreeArea(pts);
    BmFreeArea(ply);
    std::printf("\n### NSbndCreHeSP ERROR(%d): Hekoten Data furyou\n", -4);
    return BdgFail(-4);
  }
  const int axis = scnDir == 0 ? 0 : 1;
  for (int i = 0; i < 3; ++i) ply->BOX[2 * i] = ply->BOX[2 * i + 1] = pts[0].cpntA[i];
  for (int j = 1; j < k; ++j) {
    for (int i = 0; i < 3; ++i) {
      ply->BOX[2 * i] = std::fmin(ply->BOX[2 * i], pts[j].cpntA[i]);
      ply->BOX[2 * i + 1] = std::fmax(ply->BOX[2 * i + 1], pts[j].cpntA[i]);
    }
  }
  ply->SPARA = pts[0].cpntA[axis];
  ply->EPARA = pts[k - 1].cpntA[axis];
  ply->NPNT = k;
  ply->PNTP = pts;
  *plyP = ply;
  return 0;
}

int NSbndExtHePl(int scnDir, int numHekoPnt, NSbndfHekoLst* list, NSscnfScnPlyL** plyP) {
  BDG_TRACE(BDG_ID_NSbndExtHePl, "NSbndExtHePl");
  const bool snap = bdg_trc.snapping();
  *plyP = nullptr;
  // The reserved entry of the first block takes the start point.
  list->entA[0] = list->entA[1];
  list->first = 0;
  ++list->count;
  NSbndfHekoLst* last = list;
  while (last->next != nullptr) last = last->next;
  NSplbfPlyLPnt* lastPnt = &last->entA[last->first + last->count - 1];
  last->entA[last->first + last->count] = *lastPnt;
  ++last->count;
  NSplbfPlyLPnt* ends[2] = {&list->entA[0], &last->entA[last->first + last->count - 1]};
  NSplbfPlyLPnt* inner[2] = {&list->entA[1], lastPnt};
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  if (slv == nullptr || slv->endPnt == 0) {
    for (int e = 0; e < 2; ++e) {
      const double stock = ends[e]->shapetyp == 1 ? cal->thick : cal->itfThick;
      ends[e]->shapetyp = 5;
      ends[e]->ccvflg = 1;
      ends[e]->tpntA[0] = ends[e]->cpntA[0];
      ends[e]->tpntA[1] = ends[e]->cpntA[1];
      ends[e]->tpntA[2] = ends[e]->cpntA[2] - (cal->toolRad + stock);
      inner[e]->ccvflg = 1;
    }
  }
  if (snap) {
    BdgSnpLinF("numHekoPnt=%d", numHekoPnt + 2);
    int k = 0;
    for (const NSbndfHekoLst* b = list; b != nullptr; b = b->next) {
      for (int e = 0; e < b->count; ++e, ++k) {
        const NSplbfPlyLPnt& q = b->entA[b->first + e];
        BdgSnpLinF("%3d (%8.3f %8.3f %8.3f) (%8.3f %8.3f %8.3f) %d", k, q.cpntA[0], q.cpntA[1],
                   q.cpntA[2], q.tpntA[0], q.tpntA[1], q.tpntA[2], q.zchglflg);
      }
    }
  }
  if (NSbndCreHeSP(scnDir, numHekoPnt + 2, list, plyP) != 0) return BdgFail(-2);
  return 0;
}

int bndFreHekoLst(NSbndfHekoLst* list) {
  int st = 0;
  while (list != nullptr) {
    NSbndfHekoLst* next = list->next;
    if (BmFreeArea(list) != 0) st = -1;
    list = next;
  }
  return st;
}
