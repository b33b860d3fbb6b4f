// Entry of a closed CL at a given point: the point sequence is rotated so
// that it begins and ends there.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"

namespace {

constexpr const char* kName = "NSkvnSrtCLPnt";

double kvnSCPDst2(const double* p, const double* q) {
  const double x = p[0] - q[0], y = p[1] - q[1], z = p[2] - q[2];
  return x * x + y * y + z * z;
}

void kvnSCPSnpPts(const NSplbfEltPPts* e, const char* head, const char* cnt) {
  BdgSnpLinF("<%s> %s", kName, head);
  BdgSnpLinF("<%s> %s=%d", kName, cnt, e->numPnt);
  for (int i = 0; i < e->numPnt; ++i) {
    const double* c = e->pntsSP[i].cpntA;
    BdgSnpLinF("<%s> %lf,%lf,%lf", kName, c[0], c[1], c[2]);
  }
  BdgSnpLinF("<%s> spnt = %lf,%lf,%lf", kName, e->stPntA[0], e->stPntA[1], e->stPntA[2]);
  BdgSnpLinF("<%s> epnt = %lf,%lf,%lf", kName, e->edPntA[0], e->edPntA[1], e->edPntA[2]);
}

bool kvnSCPSame(const NSplbfPlyLPnt& p, const NSplbfPlyLPnt& q) {
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(p.cpntA[k] - q.cpntA[k]) > 1.0e-5) return false;
  }
  return true;
}

}  // namespace

int NSkvnSrtCLPnt(NSplbfEltPPts* elt, const double* nearPnt, int a, double d) {
  BDG_TRACE(BDG_ID_NSkvnSrtCLPnt, "NSkvnSrtCLPnt");
  const bool snap = bdg_trc.snapping();
  if (elt == nullptr || nearPnt == nullptr || elt->pntsSP == nullptr || elt->numPnt < 2 || a < 0 ||
      a > elt->numPnt - 1) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", kName, NSkvnxCLNo);
    return BdgFail(-1);
  }
  const int n = elt->numPnt;
  const NSplbfPlyLPnt* old = elt->pntsSP;
  const double d2 = d * d;
  if (snap) {
    BdgSnpLinF("%s NrPntA=%lf,%lf,%lf  NearCnt=%d", kName, nearPnt[0], nearPnt[1], nearPnt[2], a);
    kvnSCPSnpPts(elt, "並び替え前の工具経路点列", "並び替え前の点数");
  }
  if (a < n - 1 && kvnSCPDst2(nearPnt, old[a + 1].cpntA) < d2) a += 1;
  if (a == n - 1) {
    if (snap) BdgSnpLinF("%s NearCntIsLastPnt", kName);
    return 0;
  }
  const bool same = kvnSCPDst2(nearPnt, old[a].cpntA) < d2;
  if (same) {
    if (snap) BdgSnpLinF("%s Same Point", kName);
    if (a == 0) return 0;
  }
  const int m = same ? n : n + 1;
  auto* nw = static_cast<NSplbfPlyLPnt*>(
      BmAllocAry(BDG_ID_NSkvnSrtCLPnt, m, sizeof(NSplbfPlyLPnt)));
  if (nw == nullptr) {
    std::printf("\n[%s ERROR] BmAllocArea() return NULL [ CL No. %d ]\n", kName, NSkvnxCLNo);
    return BdgFail(-2);
  }
  int put = 0;
  bool over = false;
  auto copy = [&](const NSplbfPlyLPnt& p) {
    if (put >= m) {
      over = true;
      return;
    }
    nw[put++] = p;
  };
  NSplbfPlyLPnt entry = old[0];
  if (!same) {
    entry.figId = 0;
    std::memset(&entry.shapetyp, 0,
                offsetof(NSplbfPlyLPnt, xyA) - offsetof(NSplbfPlyLPnt, shapetyp));
    entry.shapetyp = 1;
    entry.figtyp = 1;
    entry.movtyp = 3;
    entry.xyA[0] = nearPnt[0];
    entry.xyA[1] = nearPnt[1];
    for (int k = 0; k < 3; ++k) entry.cpntA[k] = entry.tpntA[k] = nearPnt[k];
    copy(entry);
  }
  for (int i = same ? a : a + 1; i < n; ++i) copy(old[i]);
  for (int i = 1; i <= a; ++i) copy(old[i]);
  if (!same) copy(entry);
  if (over || put != m) {
    BmFreeArea(nw);
    if (over) {
      std::printf("\n[%s ERROR] out of range () return NULL [ CL No. %d ]\n", kName, NSkvnxCLNo);
      return BdgFail(-3);
    }
    std::printf("\n[%s ERROR] not all set () return NULL [ CL No. %d ]\n", kName, NSkvnxCLNo);
    return BdgFail(-4);
  }
  // Coincident neighbours: the whole point goes (point 1 after the entry
  // point, otherwise the earlier of the two), so every point keeps its own
  // touch point, coordinates and flags.
  int cnt = m;
  for (int k = 0; k + 1 < cnt && cnt > 2;) {
    if (!kvnSCPSame(nw[k], nw[k + 1])) {
      ++k;
      continue;
    }
    const int drop = k == 0 ? 1 : k;
    std::memmove(nw + drop, nw + drop + 1, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(cnt - drop - 1));
    --cnt;
  }
  BmFreeArea(elt->pntsSP);
  elt->pntsSP = nw;
  elt->numPnt = cnt;
  std::memcpy(elt->stPntA, nw[0].cpntA, sizeof elt->stPntA);
  std::memcpy(elt->edPntA, nw[cnt - 1].cpntA, sizeof elt->edPntA);
  if (snap) kvnSCPSnpPts(elt, "並び替え後の工具経路点列", "並び替え後の点数");
  return 0;
}
