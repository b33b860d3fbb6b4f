// In/out of a touch point on the area line but above or below it, by a
// vertical section of the model surfaces across the area line: the section
// profile beside the point is followed, the point beside it is judged in
// the plane and the profile says whether the point shares that answer.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/type_extent_internal.h"

namespace {

// One chain of section polylines, tool-centre positions carrying the
// section points.
struct Chain {
  int num = 0;
  NSplbfPlyLPnt* pts = nullptr;
};

bool DbgOn() { return NSkvnxDbgMode == 0; }

void Reverse(NSplbfPlyLPnt* p, int n) {
  for (int i = 0, j = n - 1; i < j; ++i, --j) {
    for (int k = 0; k < 3; ++k) {
      std::swap(p[i].cpntA[k], p[j].cpntA[k]);
      std::swap(p[i].tpntA[k], p[j].tpntA[k]);
    }
  }
}

// The gaps of the comb sort: the previous gap times 1 / 1.3, truncated; 0
// becomes 1, 9 and 10 become 11.
int NextGap(int gap) {
  int g = static_cast<int>(gap * 0.7692307692307692);
  if (g == 0) g = 1;
  if (g == 9 || g == 10) g = 11;
  return g;
}

}  // namespace

int NSkvnConPly(int start, int side, int* conTbl, NSscnfTmpPlyL* plys, int* numOut,
                NSplbfPlyLPnt** out) {
  BDG_TRACE(BDG_ID_NSkvnConPly, "NSkvnConPly");
  *numOut = 0;
  *out = nullptr;
  // First the order and the sides, then one array.
  int total = 0;
  for (int cur = start, s = side; cur >= 0 && conTbl[3 * cur + 2] == 0;) {
    conTbl[3 * cur + 2] = 1;
    total += plys[cur].NPNT;
    const int nx = conTbl[3 * cur + (1 - s)];
    if (nx < 0) break;
    s = conTbl[3 * nx] == cur ? 0 : 1;
    cur = nx;
  }
  auto* arr = static_cast<NSplbfPlyLPnt*>(
      BmAllocAry(BDG_ID_NSkvnConPly, std::max(total, 1), sizeof(NSplbfPlyLPnt)));
  if (arr == nullptr) {
    std::printf("\n### NSkvnConPly ERROR(%d): memory error\n", -1);
    return -1;
  }
  int k = 0;
  for (int cur = start, s = side, left = total; cur >= 0 && left > 0;) {
    NSscnfTmpPlyL& p = plys[cur];
    if (s == 1) Reverse(p.PNTP, p.NPNT);
    for (int i = 0; i < p.NPNT; ++i) arr[k++] = p.PNTP[i];
    left -= p.NPNT;
    const int nx = conTbl[3 * cur + (1 - s)];
    if (nx < 0) break;
    s = conTbl[3 * nx] == cur ? 0 : 1;
    cur = nx;
  }
  *numOut = k;
  *out = arr;
  return 1;
}

namespace {

constexpr const char* kJdgName = "NSkvnJdg2onIO";

// The target surfaces whose boxes come within D of the point, in an area of
// the caller's (null when none). 0, or -11 when the list cannot grow.
int nearSurfaces(const double* pnt, double D, NScmnfTarSrf*** srfP, int* numP) {
  const NScmnfTarShp* shp = NSkvnxPrmSet.tarShpSP;
  NScmnfTarSrf** srf = nullptr;
  int numSrf = 0, capSrf = 0;
  for (int g = 0; shp != nullptr && g < shp->numGrpSrf; ++g) {
    const NScmnfTarGrp& grp = shp->grpSP[g];
    for (int s = 0; s < grp.numSrfInf; ++s) {
      const double* b = grp.srfSP[s].box;
      if (b[0] > pnt[0] + D || b[1] < pnt[0] - D || b[2] > pnt[1] + D || b[3] < pnt[1] - D)
        continue;
      if (numSrf == capSrf) {
        capSrf += 10;
        auto* ns = static_cast<NScmnfTarSrf**>(
            srf == nullptr ? BmAllocAry(BDG_ID_NSkvnJdg2onIO, capSrf, sizeof(void*))
                           : BmReallocAry(srf, capSrf, sizeof(void*)));
        if (ns == nullptr) {
          if (DbgOn())
            std::printf("\n### %s ERROR(%d): Memory Alloc(siz=%d\n", kJdgName, -11,
                        capSrf * static_cast<int>(sizeof(void*)));
          if (srf != nullptr) BmFreeArea(srf);
          return -11;
        }
        srf = ns;
      }
      srf[numSrf++] = &grp.srfSP[s];
    }
  }
  *srfP = srf;
  *numP = numSrf;
  return 0;
}

// The mean direction (x made non-negative) of the area segments the point
// lies on within D.
void lineDirection(const double* pnt, double D, int n, const double (*pnts)[3], double* mean) {
  bool any = false;
  for (int j = 0; j < n; ++j) {
    const double* s = pnts[j];
    const double* e = pnts[j + 1 < n ? j + 1 : 0];
    if (pnt[0] < std::min(s[0], e[0]) - D || pnt[0] > std::max(s[0], e[0]) + D ||
        pnt[1] < std::min(s[1], e[1]) - D || pnt[1] > std::max(s[1], e[1]) + D)
      continue;
    double edge[6];
    if (NSkvnChkDstAr(pnt, 2, n, pnts, D, 0.0, j, j + 1, edge) != 1) continue;
    double d[3] = {e[0] - s[0], e[1] - s[1], e[2] - s[2]};
    if (d[0] < 0.0)
      for (double& v : d) v = -v;
    for (int k = 0; k < 3; ++k) mean[k] = any ? 0.5 * (mean[k] + d[k]) : d[k];
    any = true;
  }
}

// Links each section end to the nearest free end of another within
// sqrt(40) D in plan and 2 D in height (con: per section its start link,
// end link and done flag); a section linked to one other at both ends is
// unlinked.
void linkEnds(int* con, const NSscnfTmpPlyL* tmp, int numPly, double D) {
  for (int k = 0; k < 3 * numPly; ++k) con[k] = k % 3 == 2 ? 0 : -1;
  auto endPt = [&](int e) {
    const NSscnfTmpPlyL& p = tmp[e / 2];
    return p.PNTP[e % 2 == 0 ? 0 : p.NPNT - 1].cpntA;
  };
  auto linked = [&](int e) { return con[3 * (e / 2) + e % 2] != -1; };
  for (int e = 0; e < 2 * numPly; ++e) {
    if (tmp[e / 2].NPNT <= 0 || linked(e)) continue;
    int best = -1;
    double bd = 40.0 * D * D;
    for (int q = e + 1; q < 2 * numPly; ++q) {
      if (tmp[q / 2].NPNT <= 0 || linked(q)) continue;
      const double* a = endPt(e);
      const double* b = endPt(q);
      if (std::fabs(a[2] - b[2]) >= 2.0 * D) continue;
      const double d2 = zqDist2(3, a, b);
      if (d2 < bd) {
        bd = d2;
        best = q;
      }
    }
    if (best < 0) continue;
    con[3 * (e / 2) + e % 2] = best / 2;
    con[3 * (best / 2) + best % 2] = e / 2;
  }
  for (int p = 0; p < numPly; ++p)
    if (con[3 * p] != -1 && con[3 * p] == con[3 * p + 1]) con[3 * p] = con[3 * p + 1] = -1;
}

// The chains of linked sections, from free ends; closed loops are cut open.
void makeChains(int* con, NSscnfTmpPlyL* tmp, int numPly, Chain* ch, int* numCh) {
  for (int p = 0; p < numPly; ++p)
    if (tmp[p].NPNT <= 0) con[3 * p + 2] = 1;
  while (true) {
    for (int side = 0; side < 2; ++side) {
      for (int p = 0; p < numPly; ++p) {
        if (con[3 * p + 2] != 0 || con[3 * p + side] != -1) continue;
        Chain c;
        if (NSkvnConPly(p, side, con, tmp, &c.num, &c.pts) == 1 && c.num > 0) {
          ch[(*numCh)++] = c;
        } else if (c.pts != nullptr) {
          BmFreeArea(c.pts);
        }
      }
    }
    int left = -1;
    for (int p = 0; p < numPly && left < 0; ++p)
      if (con[3 * p + 2] == 0) left = p;
    if (left < 0) break;
    const int q = con[3 * left];
    con[3 * left] = -1;
    if (q >= 0) {
      if (con[3 * q] == left) con[3 * q] = -1;
      else if (con[3 * q + 1] == left) con[3 * q + 1] = -1;
    }
  }
}

// Each chain in increasing m with its gouges removed, the chains sorted by
// the m of their first points (comb sort).
void orderChains(Chain* ch, int numCh, int m) {
  for (int c = 0; c < numCh; ++c) {
    Chain& k = ch[c];
    if (k.pts[0].cpntA[m] > k.pts[k.num - 1].cpntA[m]) Reverse(k.pts, k.num);
    int numLin = 0;
    NSplbfGujRtnLin* rtn = nullptr;
    if (NSplbMgZItfMn(k.num, k.pts, m == 1 ? 3 : 1, 0.0, nullptr, &numLin, &rtn) == 0 &&
        rtn != nullptr) {
      BmFreeArea(k.pts);
      k.num = rtn->numPlyPnt;
      k.pts = rtn->pntA;
      BmFreeArea(rtn);
    }
  }
  for (int gap = numCh, swapped = 1; gap > 1 || swapped != 0;) {
    gap = NextGap(gap);
    swapped = 0;
    for (int i = 0; i + gap < numCh; ++i) {
      if (ch[i].pts[0].cpntA[m] > ch[i + gap].pts[0].cpntA[m]) {
        std::swap(ch[i], ch[i + gap]);
        swapped = 1;
      }
    }
    if (numCh < 2) break;
  }
}

double firstM(const Chain& c, int m) { return c.pts[0].cpntA[m]; }
double lastM(const Chain& c, int m) { return c.pts[c.num - 1].cpntA[m]; }

// Overlapping chains merged into their upper envelope, the empty ones
// dropped, and a chain ending within D before the next one extended to its
// first point. The chains left.
int mergeChains(Chain* ch, int numCh, int m, double D) {
  for (int i = 0; i < numCh; ++i) {
    for (int j = i + 1; j < numCh; ++j) {
      if (ch[j].pts == nullptr || ch[i].pts == nullptr) continue;
      if (!(firstM(ch[i], m) <= lastM(ch[j], m) && lastM(ch[i], m) >= firstM(ch[j], m))) continue;
      double box[6] = {0, 0, 0, 0, -1e300, -1e300};
      for (int q = 0; q < ch[j].num; ++q) box[5] = std::max(box[5], ch[j].pts[q].cpntA[2]);
      int endno = 0, nm = 0;
      NSplbfPlyLPnt* mp = nullptr;
      const int r = NSplbMrgPlyL2(ch[i].num, ch[i].pts, ch[j].num, ch[j].pts, nullptr, box,
                                  &endno, m == 1 ? 1 : 0, 0, 0, 0, &nm, &mp);
      if (r != 0 || mp == nullptr) {
        if (r < 0 && DbgOn())
          std::printf("\n### %s ERROR(%d):NSplbMrgPlyL2() status=%d\n", kJdgName, -5, r);
        continue;
      }
      BmFreeArea(ch[i].pts);
      BmFreeArea(ch[j].pts);
      ch[i] = Chain{nm, mp};
      ch[j] = Chain{};
    }
  }
  int kept = 0;
  for (int i = 0; i < numCh; ++i)
    if (ch[i].pts != nullptr) ch[kept++] = ch[i];
  for (int i = 0; i + 1 < kept; ++i) {
    if (firstM(ch[i + 1], m) - lastM(ch[i], m) >= D) continue;
    auto* g = static_cast<NSplbfPlyLPnt*>(
        BmReallocAry(ch[i].pts, ch[i].num + 1, sizeof(NSplbfPlyLPnt)));
    if (g == nullptr) continue;
    g[ch[i].num] = g[ch[i].num - 1];
    for (int k = 0; k < 3; ++k) g[ch[i].num].cpntA[k] = ch[i + 1].pts[0].cpntA[k];
    ch[i].pts = g;
    ++ch[i].num;
  }
  return kept;
}

// The judgement from the section profile: the point 2.1 D beside pnt
// (after, then before it along m) judged in the plane, and whether the
// profile passes at pnt or at zd / 2 below it. 1 or 0 as the judgement
// in the plane turns, 2 undecided.
int judgeBeside(const double* pnt, double zd, int key, int n, const double (*pnts)[3],
                const Chain* ch, int numCh, int m, const oae::TpTol& tl) {
  const double D = tl.D;
  double corner[3] = {-1e300, -1e300, -1e300};
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < 3; ++k) corner[k] = std::max(corner[k], pnts[j][k]);
  for (int tr = 0; tr < 2; ++tr) {
    double q[3] = {pnt[0], pnt[1], pnt[2]};
    q[m] += (tr == 0 ? 2.1 : -2.1) * D;
    int c = -1, pa = 2;
    for (int i = 0; i < numCh && c < 0; ++i) {
      if (q[m] < firstM(ch[i], m) || q[m] > lastM(ch[i], m)) continue;
      NSkvnJdgInOut(q, 2, n, pnts, corner, tl.cut, &pa, nullptr);
      if (key == 1 && pa != 2) pa = 1 - pa;
      if (pa != 2) c = i;
    }
    if (c < 0) continue;
    const Chain& k = ch[c];
    double low[3] = {pnt[0], pnt[1], pnt[2] - 0.5 * zd};
    int dec = -1;
    for (int step = 0; step + 1 < k.num && dec < 0; ++step) {
      const int s = tr == 0 ? k.num - 2 - step : step;
      const double* a = k.pts[s].cpntA;
      const double* b = k.pts[s + 1].cpntA;
      if (pnt[m] < std::min(a[m], b[m]) - D || pnt[m] > std::max(a[m], b[m]) + D) continue;
      double dt = 0.0, dl = 0.0, nt[3], nl[3], pt = 0.0, pl = 0.0;
      const bool tflg = NSkvnNptLinpt(a, b, pnt, 0.1 * D, &dt, nt, &pt) >= 0 && dt <= D;
      const bool cflg = NSkvnNptLinpt(a, b, low, 0.1 * D, &dl, nl, &pl) >= 0 && dl <= D;
      if (tflg && !cflg) dec = 0;
      else if (cflg && !tflg) dec = 1;
      else if (tflg && cflg) dec = pt > pl ? 1 : 0;
    }
    if (dec < 0) {
      for (int i = 0; i < numCh && dec < 0; ++i) {
        for (const double* e : {ch[i].pts[0].cpntA, ch[i].pts[ch[i].num - 1].cpntA}) {
          if (std::fabs(e[m] - pnt[m]) > D) continue;
          const double h = e[2];
          dec = (h > pnt[2] && zd <= 0.0) || (h <= pnt[2] && zd >= 0.0) ? 1 : 0;
          break;
        }
      }
    }
    return dec >= 0 ? (dec == 1 ? 1 - pa : pa) : 2;
  }
  return 2;
}

}  // namespace

int NSkvnJdg2onIO(const double* pnt, double zd, int key, int n, const double (*pnts)[3]) {
  BDG_TRACE(BDG_ID_NSkvnJdg2onIO, "NSkvnJdg2onIO");
  constexpr const char* kName = "NSkvnJdg2onIO";
  if (std::fabs(zd) < 0.02) return 2;
  const oae::TpTol tl = oae::TpTolerances();
  const double D = tl.D;
  // The surfaces near the point.
  NScmnfTarSrf** srf = nullptr;
  int numSrf = 0;
  if (nearSurfaces(pnt, D, &srf, &numSrf) != 0) return 2;
  if (numSrf == 0) {
    if (DbgOn()) std::printf("\n### %s ERROR(%d): Not Search Surf\n", kName, 2);
    return 2;
  }
  // The section through the point across the direction of the area line.
  double mean[3] = {0, 0, 0};
  lineDirection(pnt, D, n, pnts, mean);
  NSscnfCtPln pln{};
  pln.entTyp = 311;
  for (int k = 0; k < 3; ++k) pln.orgA[k] = pnt[k];
  const bool xPlane = std::fabs(mean[0]) > std::fabs(mean[1]);
  pln.nrmA[xPlane ? 0 : 1] = 1.0;
  const int m = xPlane ? 1 : 0;
  int numTmp = 0;
  NSscnfTmpPlyL* tmp = nullptr;
  const int cut = NSscnCutMshBs(numSrf, srf, &pln, &numTmp, &tmp);
  BmFreeArea(srf);
  if (cut != 0) {
    if (DbgOn()) std::printf("\n### %s ERROR(%d): NSscnCutMshBs() status=%d\n", kName, -2, cut);
    return 2;
  }
  int answer = 2;
  int* con = nullptr;
  Chain* ch = nullptr;
  int numCh = 0;
  if (numTmp > 0) {
    con = static_cast<int*>(
        BmAllocAry(BDG_ID_NSkvnJdg2onIO, 3 * static_cast<std::int64_t>(numTmp), 4));
    ch = static_cast<Chain*>(BmCAllocAry(BDG_ID_NSkvnJdg2onIO, numTmp + 1, sizeof(Chain)));
  }
  if (numTmp > 0 && (con == nullptr || ch == nullptr)) {
    if (DbgOn()) std::printf("\n### %s ERROR(%d): Memory Alloc(siz=%d\n", kName, -12, 12 * numTmp);
    numTmp = -numTmp;  // release below
  }
  const int numPly = std::abs(numTmp);
  if (numTmp > 0) {
    linkEnds(con, tmp, numPly, D);
    makeChains(con, tmp, numPly, ch, &numCh);
    orderChains(ch, numCh, m);
    numCh = mergeChains(ch, numCh, m, D);
    answer = judgeBeside(pnt, zd, key, n, pnts, ch, numCh, m, tl);
  }
  for (int i = 0; i < numCh; ++i) BmFreeArea(ch[i].pts);
  if (ch != nullptr) BmFreeArea(ch);
  if (con != nullptr) BmFreeArea(con);
  for (int p = 0; p < numPly; ++p)
    if (tmp[p].PNTP != nullptr) BmFreeArea(tmp[p].PNTP);
  if (tmp != nullptr) BmFreeArea(tmp);
  return answer;
}
