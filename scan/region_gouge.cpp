// The scan module's wrapper of the store's gouge removal: one scan polyline
// of one cut plane in, the gouge-free polyline out.
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "scan/region_internal.h"
#include "scan/scan_arrays_internal.h"
#include "scan/scan_dumps_internal.h"
#include "scan/section_internal.h"
#include "store/nsplb.h"

namespace {

bool ldmOn() { return NScmnxDbgPth != nullptr && NScmnxDbgPth->dbgLdm != 0; }

// Running direction of a polyline from its tool centres: 1 along x, 3
// along y, 0 undecided.
int runDir(int n, const NSplbfPlyLPnt* P) {
  auto count = [&](int m, int& cx, int& cy) {
    cx = cy = 0;
    for (int j = 0; j < m; ++j) {
      const int a = static_cast<int>(static_cast<long long>(j) * n / m);
      int b = static_cast<int>((static_cast<long long>(j) * n + n) / m);
      if (b > n - 1) b = n - 1;
      if (std::fabs(P[a].cpntA[0] - P[b].cpntA[0]) < 1e-6) ++cx;
      if (std::fabs(P[a].cpntA[1] - P[b].cpntA[1]) < 1e-6) ++cy;
    }
  };
  int m = n == 2 ? 1 : 3;
  int cx = 0, cy = 0;
  count(m, cx, cy);
  while (cx == cy && m < n) {
    ++m;
    count(m, cx, cy);
  }
  if (cx == cy) {
    for (int k = 1; k < n; ++k) {
      if (std::fabs(P[k].cpntA[0] - P[0].cpntA[0]) < 1e-6) ++cx;
      if (std::fabs(P[k].cpntA[1] - P[0].cpntA[1]) < 1e-6) ++cy;
    }
  }
  if (cx == cy) return 0;
  return cx <= cy ? 1 : 3;
}

}  // namespace

void scnBoxOf(NSscnfScnPlyL* s) {
  for (int k = 0; k < 3; ++k) {
    s->BOX[2 * k] = DBL_MAX;
    s->BOX[2 * k + 1] = -DBL_MAX;
  }
  for (int i = 0; i < s->NPNT; ++i)
    for (int k = 0; k < 3; ++k) {
      const double v = s->PNTP[i].cpntA[k];
      if (v < s->BOX[2 * k]) s->BOX[2 * k] = v;
      if (v > s->BOX[2 * k + 1]) s->BOX[2 * k + 1] = v;
    }
}

int NSscnMrgPlyIt(NSscnfScnPlyL* ply, const NSscnfCtPln* cutPln, double offset, const NSkvnfCalCnd* calCnd,
                  NSscnfScnPlyL** out) {
  BDG_TRACE(BDG_ID_NSscnMrgPlyIt, "NSscnMrgPlyIt");
  if (ply == nullptr || cutPln == nullptr || calCnd == nullptr || out == nullptr) return -3;
  *out = nullptr;
  bool dump = false;
  if (bdg_trc.snapping() && NScmnxDbgPth != nullptr) {
    const double pos = NScmnxDbgPth->curPos;
    dump = pos > NScmnxDbgPth->posA[0] - 0.1 && pos < NScmnxDbgPth->posA[1] + 0.1;
  }
  NSscnMemIniPL();
  int axs = 0;
  if (NSscnChkAxsVt(cutPln->nrmA, &axs) != 0 || axs < 1 || axs > 6) return -4;
  if (axs >= 5) return 0;
  if (ply->NPNT < 2 || ply->PNTP == nullptr) return 1;
  const int dir = runDir(ply->NPNT, ply->PNTP);
  if (dir == 0) return 1;
  if (dump) {
    BdgSnpLin("\n<<< ガウジ取り：入力形状折れ線 >>>");
    NScmnDbgPutPly(ply->NPNT, ply->PNTP, 0);
    BdgSnpLin("\n<<< dbg関数コールOFF >>>");
  }
  int numLin = 0;
  NSplbfGujRtnLin* lin = nullptr;
  const int rc = NSplbMgZItfMn(ply->NPNT, ply->PNTP, dir, offset, calCnd->plyTolSP, &numLin, &lin);
  if (rc != 0) {
    if (ldmOn()) {
      std::printf("\n### NSscnMrgPlyIt WARNING : ");
      std::printf("Polyline Z Marge Error\n");
      std::printf("%27s", "");
      std::printf("NSplbMgZItfOP() status = %d\n", rc);
      std::printf("        Line (%f,%f,%f)\n", ply->PNTP[0].cpntA[0], ply->PNTP[0].cpntA[1], ply->PNTP[0].cpntA[2]);
    }
    return 1;
  }
  auto freeLines = [&](int from) {
    for (int i = from; i < numLin; ++i)
      if (lin[i].pntA != nullptr) BmFreeArea(lin[i].pntA);
    if (lin != nullptr) BmFreeArea(lin);
  };
  if (numLin < 1 || lin[0].numPlyPnt < 1 || lin[0].pntA == nullptr) {
    freeLines(0);
    return 0;
  }
  if (dump) {
    BdgSnpLin("\n<<< ガウジ取り：出力形状折れ線(return直後) >>>");
    NScmnDbgPutPly(lin[0].numPlyPnt, lin[0].pntA, 0);
  }
  NSscnfScnPlyL* rec = nullptr;
  const int sts = NSscnMmNSPlyL(1, &rec);
  if (sts != 0) {
    freeLines(0);
    return sts;
  }
  *rec = NSscnfScnPlyL{};
  rec->NPNT = lin[0].numPlyPnt;
  rec->PNTP = lin[0].pntA;
  const int k = (axs == 1 || axs == 2) ? 1 : 0;
  rec->SPARA = rec->PNTP[0].cpntA[k];
  rec->EPARA = rec->PNTP[rec->NPNT - 1].cpntA[k];
  scnBoxOf(rec);
  freeLines(1);
  if (dump) {
    BdgSnpLin("\n<<< ガウジ取り：出力形状折れ線 >>>");
    NScmnDbgPutPly2(rec->NPNT, rec->PNTP, 0, 2);
    scnDmpScnPly(1, 1, rec);
  }
  *out = rec;
  return 0;
}
