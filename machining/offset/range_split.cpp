// Ranges that run over several polylines of their scan line, split at the
// polylines' ends.
#include <cstring>

#include "base/bm.h"
#include "machining/offset/off2d_internal.h"
#include "store/nsplb.h"

namespace off2d {

int SplitAtPolylines(NSkvnfUnCutRng* scn, bool release) {
  NSscnfScnLin* lin = scn->scnLinSP;
  for (int j = 0; j < scn->numRng; ++j) {
    const int s = scn->rngSP[j].clpStS.scnBlk, e = scn->rngSP[j].clpEdS.scnBlk;
    if (e <= s || s < 0 || lin == nullptr || e >= lin->numPly) continue;
    const int add = e - s;
    auto* g = static_cast<NSkvnfScnRng*>(
        BmReallocAry(scn->rngSP, scn->numRng + add, sizeof(NSkvnfScnRng)));
    if (g == nullptr) return -2;
    scn->rngSP = g;
    std::memmove(&g[j + 1 + add], &g[j + 1],
                 static_cast<std::size_t>(scn->numRng - j - 1) * sizeof(NSkvnfScnRng));
    scn->numRng += add;
    const NSkvnfScnRng whole = g[j];
    for (int m = 0; m <= add; ++m) {
      NSkvnfScnRng& r = g[j + m];
      r = whole;
      NSscnfScnPlyL* ply = &lin->plyA[s + m];
      const bool fetched = ply->PNTP == nullptr;
      if (fetched && (ply->NPNT <= 0 || NSplbIofPlGtA(ply) != 0 || ply->PNTP == nullptr)) return -3;
      if (m > 0) {
        SetEnd(&r.clpStS, ply->PNTP[0].cpntA, whole.clpStS.no, 1, lin, s + m, 0.0);
        r.rngStS = r.clpStS;
      }
      if (m < add) {
        const int last = ply->NPNT - 1;
        SetEnd(&r.clpEdS, ply->PNTP[last].cpntA, whole.clpEdS.no, 2, lin, s + m, last);
        r.rngEdS = r.clpEdS;
      }
      if (release) {
        if (BmFreeArea(ply->PNTP) != 0) return -4;
        ply->PNTP = nullptr;
      }
    }
    j += add;
  }
  return 0;
}

}  // namespace off2d
