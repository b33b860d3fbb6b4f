// Guide-line and loop headers of the scan layer made from shapes: a shape
// as a header of one guide line, a guide line that is a single point as a
// circle around it, and a shape as one counterclockwise loop.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr double kSame2 = 1e-14;  // squared XY distance of coinciding points

double Dxy2(const double* a, const double* b) {
  return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]);
}

}  // namespace

int NSkvnCnvShpGd(NSkvnfShpAr* shp, NSscnfGidHed** gidP) {
  BDG_TRACE(BDG_ID_NSkvnCnvShpGd, "NSkvnCnvShpGd");
  const std::int32_t uid = bdg_trc.id();
  auto fail = [](int st) { return BdgFailLine("NSkvnCnvShpGd", st, "Memory Alloc"); };
  if (gidP != nullptr) *gidP = nullptr;
  // A guide line needs a segment: a shape of fewer than two points has none.
  if (shp == nullptr || gidP == nullptr || shp->numpnt < 2 || shp->pntFstSP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", "NSkvnCnvShpGd");
    return BdgFail(-11);
  }
  const int n = shp->numpnt;
  auto* gid = static_cast<NSscnfGidHed*>(BmCAllocAry(uid, 1, sizeof(NSscnfGidHed)));
  if (gid == nullptr) return fail(-11);
  gid->gidA = static_cast<NSscnfGidLin*>(BmCAllocAry(uid, 1, sizeof(NSscnfGidLin)));
  if (gid->gidA != nullptr)
    gid->segA = static_cast<NSscnfGidSeg*>(BmAllocAry(uid, n - 1, sizeof(NSscnfGidSeg)));
  if (gid->segA != nullptr)
    gid->pntA = static_cast<double(*)[2]>(BmAllocAry(uid, n, sizeof(double[2])));
  if (gid->pntA == nullptr) {
    const int st = gid->gidA == nullptr ? -12 : (gid->segA == nullptr ? -13 : -14);
    NSkvnFreGidHd(gid);
    return fail(st);
  }
  gid->numGid = 1;
  for (int k = 0; k < 4; ++k) gid->boxA[k] = shp->arbox[k];
  NSscnfGidLin& l = gid->gidA[0];
  l.numLin = n - 1;
  l.linIdx = 0;
  l.crsPntFlg = 0;
  for (int k = 0; k < 4; ++k) l.boxA[k] = shp->arbox[k];
  int i = 0;
  for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && i < n; p = p->nxtSP, ++i) {
    gid->pntA[i][0] = p->pnt[0];
    gid->pntA[i][1] = p->pnt[1];
  }
  for (; i < n; ++i) {  // a chain shorter than its count repeats its last point
    gid->pntA[i][0] = gid->pntA[i - 1][0];
    gid->pntA[i][1] = gid->pntA[i - 1][1];
  }
  for (int s = 0; s + 1 < n; ++s) gid->segA[s] = NSscnfGidSeg{0, s, s, s + 1};
  *gidP = gid;
  return 0;
}

int NSkvnMakGidCr(double rad, double tol, NSscnfGidHed* gid) {
  BDG_TRACE(BDG_ID_NSkvnMakGidCr, "NSkvnMakGidCr");
  // Only a header of one guide line that is one segment of coinciding ends.
  if (gid == nullptr || gid->numGid != 1 || gid->gidA == nullptr || gid->segA == nullptr ||
      gid->pntA == nullptr || gid->gidA[0].numLin != 1)
    return 0;
  const NSscnfGidSeg s0 = gid->segA[gid->gidA[0].linIdx];
  const double P[2] = {gid->pntA[s0.sPntNo][0], gid->pntA[s0.sPntNo][1]};
  if (Dxy2(gid->pntA[s0.sPntNo], gid->pntA[s0.ePntNo]) > kSame2) return 0;
  // A chord tolerance above the radius, or sizes that give no circle.
  if (tol > rad || !(rad > 0.0) || !(tol > 0.0)) {
    BdgErrSts(-1);
    std::printf("\n### NSkvnMakGidCr ERROR(%d): ret = %d \n", -1, -1);
    return -1;
  }
  // Half the step angle: the chord of angle 2u lies tol inside the circle.
  const double c = (rad - tol) / rad;
  const double u = std::asin(std::sqrt(1.0 - c * c));
  const int w = 2 + static_cast<int>(6.283184 / (2.0 * u));
  auto* seg = static_cast<NSscnfGidSeg*>(BmReallocAry(gid->segA, w - 1, sizeof(NSscnfGidSeg)));
  if (seg == nullptr) return BdgFailLine("NSkvnMakGidCr", -13, "Memory Alloc");
  gid->segA = seg;
  auto* pnt = static_cast<double(*)[2]>(BmReallocAry(gid->pntA, w, sizeof(double[2])));
  if (pnt == nullptr) return BdgFailLine("NSkvnMakGidCr", -14, "Memory Alloc");
  gid->pntA = pnt;
  for (int i = 0; i < w - 1; ++i) {
    pnt[i][0] = P[0] + rad * std::cos(2.0 * u * i);
    pnt[i][1] = P[1] + rad * std::sin(2.0 * u * i);
  }
  pnt[w - 1][0] = pnt[0][0];
  pnt[w - 1][1] = pnt[0][1];
  for (int i = 1; i < w; ++i) seg[i - 1] = NSscnfGidSeg{0, i - 1, i - 1, i};
  NSscnfGidLin& l = gid->gidA[0];
  l.numLin = w - 1;
  l.linIdx = 0;
  const double box[4] = {P[0] - rad, P[0] + rad, P[1] - rad, P[1] + rad};
  for (int k = 0; k < 4; ++k) l.boxA[k] = gid->boxA[k] = box[k];
  return 0;
}

int NSkvnCnvShpLp(int kind, NSkvnfShpAr* shp, NSscnfLopHed** lopP) {
  BDG_TRACE(BDG_ID_NSkvnCnvShpLp, "NSkvnCnvShpLp");
  const std::int32_t uid = bdg_trc.id();
  if (lopP != nullptr) *lopP = nullptr;
  if (shp == nullptr || lopP == nullptr || (kind != 1 && kind != 2) || shp->numpnt < 1 ||
      shp->pntFstSP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", "NSkvnCnvShpLp");
    return BdgFail(-11);
  }
  const int n = shp->numpnt;
  auto fail = [&](NSscnfLopHed* lop, int st, int size) {
    NSkvnFreLopHd(lop);
    BdgErrSts(st);
    std::printf("\n### NSkvnCnvShpLp ERROR(%d): Memory Alloc size(%d)\n", st, size);
    return st;
  };
  auto* lop = static_cast<NSscnfLopHed*>(BmCAllocAry(uid, 1, sizeof(NSscnfLopHed)));
  if (lop == nullptr) return fail(nullptr, -11, 1);
  lop->numLop = 1;
  lop->lopA = static_cast<NSscnfLopLin*>(BmCAllocAry(uid, 1, sizeof(NSscnfLopLin)));
  if (lop->lopA == nullptr) return fail(lop, -12, 1);
  lop->lopA[0] = NSscnfLopLin{n, 0};
  lop->ordA = static_cast<std::int32_t*>(BmAllocAry(uid, n, sizeof(std::int32_t)));
  if (lop->ordA == nullptr) return fail(lop, -13, n);
  lop->ordArea = n;
  lop->endA = static_cast<NSscnfLopEnd*>(BmCAllocAry(uid, n, sizeof(NSscnfLopEnd)));
  if (lop->endA == nullptr) return fail(lop, -14, n);
  auto* rec = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(uid, n, sizeof(NSplbfPlyLPnt)));
  if (rec == nullptr) return fail(lop, -15, n);
  lop->endA[0].pntSP = rec;

  // The points, coinciding neighbours once: kind 1 the input chain, kind 2
  // the chain of valid points with the offset position as tool centre.
  int kept = 0;
  int j = 0;
  for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && j < n;
       p = kind == 1 ? p->nxtSP : p->nxvSP, ++j) {
    const double* c = kind == 1 ? p->pnt : p->ofp;
    if (kept > 0 && Dxy2(c, rec[kept - 1].cpntA) < kSame2) continue;
    NSplbfPlyLPnt& r = rec[kept];
    for (int a = 0; a < 3; ++a) {
      r.cpntA[a] = c[a];
      r.tpntA[a] = p->pnt[a];
    }
    lop->endA[kept] = NSscnfLopEnd{0, &r};
    lop->ordA[kept] = kept;
    ++kept;
  }
  // A new order without repeated positions.
  auto* ord = static_cast<std::int32_t*>(BmAllocAry(uid, kept, sizeof(std::int32_t)));
  if (ord == nullptr) return fail(lop, -13, kept);
  int m = 0;
  for (int k = 0; k < kept; ++k) {
    const double* c = lop->endA[lop->ordA[k]].pntSP->cpntA;
    if (m > 0) {
      const double* q = lop->endA[ord[m - 1]].pntSP->cpntA;
      if (std::fabs(c[0] - q[0]) <= kSame2 && std::fabs(c[1] - q[1]) <= kSame2) continue;
    }
    ord[m++] = lop->ordA[k];
  }
  BmFreeArea(lop->ordA);
  lop->ordA = ord;
  lop->ordArea = kept;
  // A closing point that repeats the first.
  if (m > 1 &&
      Dxy2(lop->endA[ord[0]].pntSP->cpntA, lop->endA[ord[m - 1]].pntSP->cpntA) < kSame2)
    --m;
  // Twice the signed area; a clockwise loop is turned round.
  double sum = 0.0;
  for (int k = 0; k < m; ++k) {
    const double* a = lop->endA[ord[k == 0 ? m - 1 : k - 1]].pntSP->cpntA;
    const double* b = lop->endA[ord[k]].pntSP->cpntA;
    sum += a[0] * b[1] - b[0] * a[1];
  }
  if (bdg_trc.snapping()) {
    BdgSnpLin("回転方向判定ループ線点列");
    BdgSnpLinF("$$%% PLY START");
    for (int k = 0; k < m; ++k) {
      const double* c = lop->endA[ord[k]].pntSP->cpntA;
      BdgSnpLinF("C %f,%f,%f %d", c[0], c[1], c[2], ord[k]);
    }
    BdgSnpLinF("$$%% PLY END");
    BdgSnpLinF(sum < 0.0 ? "判定方向 右回り %f" : "判定方向 左回り %f", sum);
  }
  if (sum < 0.0) {
    for (int a = 0, b = m - 1; a < b; ++a, --b) {
      const std::int32_t t = ord[a];
      ord[a] = ord[b];
      ord[b] = t;
    }
  }
  lop->lopA[0].numPnt = m;
  lop->ordPos = m;
  *lopP = lop;
  return 0;
}

int NSkvnFreGidHd(NSscnfGidHed* gid) {
  BDG_TRACE(BDG_ID_NSkvnFreGidHd, "NSkvnFreGidHd");
  if (gid == nullptr) return 0;
  int st = 0;
  void* parts[3] = {gid->segA, gid->gidA, gid->pntA};
  for (void* p : parts) {
    if (p != nullptr && BmFreeArea(p) != 0) st = -1;
  }
  if (BmFreeArea(gid) != 0) st = -1;
  return st;
}

int NSkvnFreLopHd(NSscnfLopHed* lop) {
  BDG_TRACE(BDG_ID_NSkvnFreLopHd, "NSkvnFreLopHd");
  if (lop == nullptr) return 0;
  int st = 0;
  void* parts[5] = {lop->lopA, lop->ordA, lop->endA != nullptr ? lop->endA[0].pntSP : nullptr,
                    lop->endA, lop->outA};
  for (void* p : parts) {
    if (p != nullptr && BmFreeArea(p) != 0) st = -1;
  }
  if (BmFreeArea(lop) != 0) st = -1;
  return st;
}
