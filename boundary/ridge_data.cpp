// The records around the boundary trace that outlive its work page: the
// ridge-line data handed to the caller, the scan lines freed at the end of
// the stage, and the chord thinning of a boundary line's tool centres.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/nsbnd.h"
#include "scan/nsscn.h"

namespace {

int FreeFail(const char* me, int st) {
  std::printf("\n### %s ERROR(%d): Memory Free\n", me, st);
  return BdgFail(st);
}

}  // namespace

int NSbndDelBPly(NSbndfRidLinMng* data) {
  BDG_TRACE(BDG_ID_NSbndDelBPly, "NSbndDelBPly");
  constexpr const char* kMe = "NSbndDelBPly";
  if (data == nullptr) return 0;
  for (int c = 0; data->conA != nullptr && c < data->numCon; ++c) {
    NSbndfRidLinCon& con = data->conA[c];
    NSbndfRidLinNod* nod = con.nodSP;
    for (int k = 0; nod != nullptr && k < con.numNod; ++k) {
      NSbndfRidLinNod* next = nod->nextSP;
      if (NSbndfTrcPly* ply = nod->plySP; ply != nullptr) {
        if (ply->rgtA != nullptr && BmFreeArea(ply->rgtA) != 0) return FreeFail(kMe, -1);
        if (ply->lftA != nullptr && BmFreeArea(ply->lftA) != 0) return FreeFail(kMe, -2);
        if (BmFreeArea(ply) != 0) return FreeFail(kMe, -3);
      }
      if (nod->numPre > 0 && BmFreeArea(nod->preA) != 0) return FreeFail(kMe, -4);
      if (nod->numPst > 0 && BmFreeArea(nod->pstA) != 0) return FreeFail(kMe, -5);
      if (BmFreeArea(nod) != 0) return FreeFail(kMe, -6);
      nod = next;
    }
  }
  if (data->conA != nullptr && BmFreeArea(data->conA) != 0) return FreeFail(kMe, -7);
  if (BmFreeArea(data) != 0) return FreeFail(kMe, -8);
  return 0;
}

int NSrmcDelSPly(NSscnfScnSet** scnSetA) {
  BDG_TRACE(BDG_ID_NSrmcDelSPly, "NSrmcDelSPly");
  constexpr const char* kMe = "NSrmcDelSPly";
  for (int d = 0; d < 2; ++d) {
    NSscnfScnSet* set = scnSetA[d];
    if (set == nullptr) continue;
    for (int l = 0; set->scnLinA != nullptr && l < set->numScnLin; ++l) {
      NSscnfScnLin& lin = set->scnLinA[l];
      for (int k = 0; lin.plyA != nullptr && k < lin.numPly; ++k) {
        if (lin.plyA[k].PNTP != nullptr && BmFreeArea(lin.plyA[k].PNTP) != 0) {
          return FreeFail(kMe, -1);
        }
        lin.plyA[k].PNTP = nullptr;
      }
      if (lin.numPly > 0 && lin.plyA != nullptr && BmFreeArea(lin.plyA) != 0) {
        return FreeFail(kMe, -2);
      }
      lin.plyA = nullptr;
      lin.numPly = 0;
    }
    if (set->scnLinA != nullptr && BmFreeArea(set->scnLinA) != 0) return FreeFail(kMe, -3);
    set->scnLinA = nullptr;
    if (BmFreeArea(set) != 0) return FreeFail(kMe, -4);
    scnSetA[d] = nullptr;
  }
  return 0;
}

int NSrmcPlyLMab2(double tol, int* numpnt, NSplbfPlyLPnt* pntA) {
  BDG_TRACE(BDG_ID_NSrmcPlyLMab2, "NSrmcPlyLMab2");
  const int n = *numpnt;
  if (n < 2) {
    std::printf("### NSrmcPlyLMab2 : numpnt = %d\n", n);
    return BdgFail(-1);
  }
  if (n == 2) return 0;
  auto C = [&](int i) { return pntA[i].cpntA; };
  auto put = [&](int slot, int i) {
    const double c[3] = {C(i)[0], C(i)[1], C(i)[2]};
    for (int a = 0; a < 3; ++a) pntA[slot].cpntA[a] = c[a];
  };
  const double tol2 = tol * tol;
  int s = 0, k = 0;
  while (s <= n - 3) {
    put(k, s);
    bool refused = false;
    for (int e = s + 1;; ++e) {
      double u[3] = {C(e)[0] - C(s)[0], C(e)[1] - C(s)[1], C(e)[2] - C(s)[2]};
      const double l2 = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
      double l = 0.0;
      if (l2 <= 1e-6) {
        u[0] = u[1] = u[2] = 0.0;
      } else {
        l = std::sqrt(l2);
        for (double& x : u) x /= l;
      }
      // Distance from the chord itself, not its line: a point that the line
      // passes but the chord does not (a fold back, a loop closing on its
      // start) is measured from the chord's nearer end.
      for (int j = e - 1; j > s && !refused; --j) {
        const double d[3] = {C(j)[0] - C(s)[0], C(j)[1] - C(s)[1], C(j)[2] - C(s)[2]};
        const double t = d[0] * u[0] + d[1] * u[1] + d[2] * u[2];
        double dist2;
        if (t < 0.0 || l == 0.0) {
          dist2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        } else if (t > l) {
          const double f[3] = {C(j)[0] - C(e)[0], C(j)[1] - C(e)[1], C(j)[2] - C(e)[2]};
          dist2 = f[0] * f[0] + f[1] * f[1] + f[2] * f[2];
        } else {
          const double x[3] = {d[1] * u[2] - d[2] * u[1], d[2] * u[0] - d[0] * u[2],
                               d[0] * u[1] - d[1] * u[0]};
          dist2 = x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
        }
        refused = dist2 > tol2;
      }
      if (refused) {
        s = e - 1;
        ++k;
        break;
      }
      if (e == n - 1) {
        put(k + 1, e);
        *numpnt = k + 2;
        return 0;
      }
    }
  }
  put(k, n - 2);
  put(k + 1, n - 1);
  *numpnt = k + 2;
  return 0;
}
