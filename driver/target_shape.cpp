// The machining target shape: the surfaces, boundaries and vertices of the
// region model around the machining areas, with their counts, the groups and
// the surfaces of each group sorted by the top of their boxes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_array.h"
#include "driver/nskvn.h"

namespace {

constexpr std::int32_t kUid = 78008;

// Stable sort of n records by the top of their boxes (box[5]), highest first:
// a merge sort through a work area, or insertions when none can be had.
template <typename T>
void SortByTop(T* a, int n) {
  if (n < 2) return;
  T* w = static_cast<T*>(BmAllocAry(kUid, n, sizeof(T)));
  if (w == nullptr) {
    for (int i = 1; i < n; ++i) {
      T v = a[i];
      int j = i;
      for (; j > 0 && a[j - 1].box[5] < v.box[5]; --j) a[j] = a[j - 1];
      a[j] = v;
    }
    return;
  }
  for (int width = 1; width < n; width *= 2) {
    for (int lo = 0; lo < n; lo += 2 * width) {
      int mid = lo + width < n ? lo + width : n;
      int hi = lo + 2 * width < n ? lo + 2 * width : n;
      int i = lo, j = mid, k = lo;
      while (i < mid && j < hi) w[k++] = a[j].box[5] > a[i].box[5] ? a[j++] : a[i++];
      while (i < mid) w[k++] = a[i++];
      while (j < hi) w[k++] = a[j++];
    }
    std::memcpy(static_cast<void*>(a), w, sizeof(T) * static_cast<std::size_t>(n));
  }
  BmFreeArea(w);
}

int rgnErr(int status, const char* cause) { return BdgFailLine("NSkvnCreRgn", status, cause); }

// The first face of the target shape with a loop that crosses itself in
// the face's parameters, refused with its line: -7; else 0.
int rgnChkLoops(const NScmnfTarShp* tarShp, const NSglbMdlTol* tol) {
  if (tarShp == nullptr || tarShp->grpSP == nullptr || tol == nullptr) return 0;
  for (std::int32_t g = 0; g < tarShp->numGrpSrf; ++g) {
    const NScmnfTarGrp& grp = tarShp->grpSP[g];
    for (std::int32_t k = 0; grp.srfSP != nullptr && k < grp.numSrfInf; ++k) {
      const std::int32_t srfid = grp.srfSP[k].srfId;
      std::int32_t lop = 0;
      double at[3] = {0.0, 0.0, 0.0};
      // A loop that cannot be made here is left to the mesh of the surface,
      // which reports it.
      if (NSglbMdlLpCrs(srfid, tol->chktol, tol->segtol, tol->tolA, &lop, at) != 1) continue;
      BdgErrSts(-7);
      std::printf("\n### NSkvnCreRgn ERROR(%d): loop %d of face %d of the region file crosses "
                  "itself near (%.6g, %.6g, %.6g): the face cannot be modelled\n",
                  -7, static_cast<int>(lop), static_cast<int>(NSapiIdx(srfid)), at[0], at[1], at[2]);
      return -7;
    }
  }
  return 0;
}

// The faces' records checked at the machining tolerance, with every
// coordinate within the reach at which doubles still resolve it and the
// fixed lengths of 1e-6 the stages compare against.
int rgnChkFaces(const NScmnfTarShp* tarShp) {
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double tol = std::fmax(cal->tol, cal->dist);
  const double reach = NSkvnReachFor(std::fmin(cal->tol, cal->dist));
  return NSkvnChkRgnFc(tarShp, tol, reach);
}

}  // namespace

void NSkvnSrtRgn(NScmnfTarShp* tarShp, NScmnfRunSts* runSts) {
  BDG_TRACE(BDG_ID_NSkvnSrtRgn, "NSkvnSrtRgn");
  if (tarShp == nullptr || tarShp->grpSP == nullptr) return;
  std::int32_t srf = 0, bnd = 0;
  for (int g = 0; g < tarShp->numGrpSrf; ++g) {
    srf += tarShp->grpSP[g].numSrfInf;
    bnd += tarShp->grpSP[g].numBndInf;
  }
  if (runSts != nullptr) {
    runSts->srfNum = srf;
    runSts->bndNum = bnd;
  }
  SortByTop(tarShp->grpSP, tarShp->numGrpSrf);
  for (int g = 0; g < tarShp->numGrpSrf; ++g)
    if (tarShp->grpSP[g].srfSP != nullptr) SortByTop(tarShp->grpSP[g].srfSP, tarShp->grpSP[g].numSrfInf);
}

int NSkvnChkTarDup(const NScmnfTarShp* tarShp) {
  if (tarShp == nullptr || tarShp->grpSP == nullptr || tarShp->numGrpSrf < 2) return 0;
  const NScmnfTarGrp* g = tarShp->grpSP;
  // Groups in the order of their surface lists, so that equal lists meet.
  BmArray<std::int32_t> ord(kUid);
  if (!ord.Reserve(tarShp->numGrpSrf)) return rgnErr(-4, "Memory Alloc");
  for (std::int32_t i = 0; i < tarShp->numGrpSrf; ++i) ord.Push(i);
  auto less = [g](std::int32_t a, std::int32_t b) {
    if (g[a].numSrfInf != g[b].numSrfInf) return g[a].numSrfInf < g[b].numSrfInf;
    for (std::int32_t k = 0; k < g[a].numSrfInf; ++k) {
      if (g[a].srfSP[k].srfId != g[b].srfSP[k].srfId) return g[a].srfSP[k].srfId < g[b].srfSP[k].srfId;
    }
    return false;
  };
  std::sort(ord.begin(), ord.end(), less);
  for (std::int64_t i = 1; i < ord.size(); ++i) {
    const std::int32_t a = ord[i - 1], b = ord[i];
    if (g[a].numSrfInf == 0 || g[a].srfSP == nullptr || less(a, b)) continue;
    BdgErrSts(-6);
    std::printf("\n### NSkvnCreRgn ERROR(%d): the surface-group list (1410) of the region file "
                "names the group of surface %d (%d surfaces) more than once\n",
                -6, static_cast<int>(g[a].srfSP[0].srfId), static_cast<int>(g[a].numSrfInf));
    return -6;
  }
  return 0;
}

int NSkvnCreRgn(NSkvnfArea* area) {
  BDG_TRACE(78008, "NSkvnCreRgn");
  if (area == nullptr || area->numshp == 0) return rgnErr(-1, "Kako Ryoiki");
  double d = 2.0 * (NSkvnxPrmSet.calCndSP->escVal + NSkvnxOffRad);
  double box[4] = {area->areabox[0] - d, area->areabox[1] + d, area->areabox[2] - d,
                   area->areabox[3] + d};
  NScmnfTarShp* ts = static_cast<NScmnfTarShp*>(BmCAllocArea(kUid, sizeof(NScmnfTarShp)));
  if (ts == nullptr) return rgnErr(-4, "Memory Alloc");
  NSkvnxPrmSet.tarShpSP = ts;
  if (NScmnSetRgn(NSkvnxPrmSet.slvPrmSP->rgnMdlNo, 1, box, ts) < 0)
    return rgnErr(-5, "Taisyou_keijyou Set");
  // A forged list that repeats groups would have every later stage work
  // them again and again.
  if (int st = NSkvnChkTarDup(ts); st != 0) return st;
  // Boundaries that leave their vertices, run against their loop or lie
  // off their boxes and faces leave loops open: refused before any loop is
  // walked.
  if (int st = rgnChkFaces(ts); st != 0) return st;
  // A face whose loop crosses itself has no inside: its mesh would leave
  // the part open where the tool then cuts.
  if (int st = rgnChkLoops(ts, NSkvnxPrmSet.calCndSP->mdlTolSP); st != 0) return st;
  NSkvnSrtRgn(ts, NSkvnxPrmSet.runStsSP);
  return 0;
}
