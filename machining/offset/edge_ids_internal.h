// The edge ids at the ends of every scan polyline of the run, shared by the
// offset stages (not part of the public header).
#pragma once

#include "base/bm.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace mch {

// Records the boundary and vertex ids at the ends of every scan polyline
// with points into the edge-id table, fetching parked points and, with
// PLY_IO on, releasing them again. 0; 1 a fetch, 2 a record, 3 a release
// failed, with the callee's status in *ret.
inline int ScanEdgeIds(int* ret) {
  const bool plyIo = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
  for (int d = 0; d < 2; ++d) {
    NSscnfScnSet* set = NSkvnxScnSetA[d];
    for (int F = 0; set != nullptr && F < set->numScnLin; ++F) {
      NSscnfScnLin* lin = &set->scnLinA[F];
      for (int j = 0; j < lin->numPly; ++j) {
        NSscnfScnPlyL* ply = &lin->plyA[j];
        if (ply->NPNT <= 0) continue;
        if (ply->PNTP == nullptr) {
          *ret = NSplbIofPlGtA(ply);
          if (*ret != 0) return 1;
        }
        const NSplbfIofPly io{ply->adr, ply->NPNT, ply->PNTP};
        *ret = NSscnSetEdgId(&io);
        if (*ret < 0) return 2;
        if (plyIo && ply->PNTP != nullptr) {
          *ret = BmFreeArea(ply->PNTP);
          ply->PNTP = nullptr;
          if (*ret != 0) return 3;
        }
      }
    }
  }
  return 0;
}

}  // namespace mch
