// Clipping of a point line at a closed area polyline: the kept parameter
// ranges of the line are cut at the crossings, each part judged inside or
// outside (in XY, and on the uncut regions where it runs along the
// polyline), and the part of an element path between two parameters.
// A parameter t lies on segment floor(t) at the fraction t - floor(t).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {


// One sub-range of a kept range with its flag: 0 kept, 1 dropped.
struct Sub {
  double a, b;
  int flg;
};

void freeArrays(NSkvnfPntsLin* l) {
  for (void* p : {static_cast<void*>(l->flgP), static_cast<void*>(l->iDatP),
                  static_cast<void*>(l->dDatP), static_cast<void*>(l->pntsSP)})
    if (p != nullptr) BmFreeArea(p);
}

}  // namespace

// The point at parameter t. 0; -1 no points or t outside 0..n-1.
int kvnCAPSub00(int n, const double (*pnts)[3], double t, double* pnt) {
  BDG_TRACE(BDG_ID_kvnCAPSub00, "kvnCAPSub00");
  if (pnts == nullptr || pnt == nullptr || n < 1 || !(t >= 0.0) || t > n - 1) return -1;
  const int i = static_cast<int>(std::floor(t));
  const double f = t - i;
  if (std::fabs(f) >= 1e-6 && i + 1 < n) {
    for (int k = 0; k < 3; ++k) pnt[k] = pnts[i][k] + f * (pnts[i + 1][k] - pnts[i][k]);
  } else {
    std::memcpy(pnt, pnts[i], sizeof(double[3]));
  }
  return 0;
}

// The length of the line between s and e; the sum stops once it exceeds
// limit. 0; -1 input or parameters out of range or e < s - 1e-6.
int kvnCAPSub02(int n, const double (*pnts)[3], double s, double e, double limit, double* len) {
  BDG_TRACE(BDG_ID_kvnCAPSub02, "kvnCAPSub02");
  if (pnts == nullptr || len == nullptr || !(s >= 0.0) || !(e >= 0.0) || s > n - 1 || e > n - 1 ||
      e < s - 1e-6)
    return -1;
  if (s > e) {
    const double t = s;
    s = e;
    e = t;
  }
  *len = clm::ParamLength(n, [pnts](int k) { return pnts[k]; }, s, e, limit);
  return 0;
}

// 1 when the part of the line from s to e lies along the area polyline
// (every point of it, divided at a fine width, within 5 x TOLERANCE of it);
// 0 when not or s > e; negative on failure.
int kvnCAPSub03(int trc, int n, const double (*pnts)[3], int numAre, const double (*arePnts)[3],
                double s, double e) {
  BDG_TRACE(BDG_ID_kvnCAPSub03, "kvnCAPSub03");
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double limit = 5.0 * clm::Tol();
  const double width =
      0.1 * ((cal != nullptr ? cal->toolRad + cal->thick : 0.0) + 10.0 * clm::Dist());
  if (s > e) return 0;
  if (pnts == nullptr || arePnts == nullptr || n < 2 || numAre < 2 || s < 0.0 || e > n - 1) return -1;
  double ps[3], pe[3];
  if (kvnCAPSub00(n, pnts, s, ps) != 0) return -2;
  if (kvnCAPSub00(n, pnts, e, pe) != 0) return -3;
  NSkvnfPntsLin line{};
  line.numPnt = n;
  line.pntsSP = static_cast<double(*)[3]>(BmAllocAry(bdg_trc.id(), n, sizeof(double[3])));
  if (line.pntsSP == nullptr) return -4;
  std::memcpy(line.pntsSP, pnts, sizeof(double[3]) * static_cast<std::size_t>(n));
  double rngLen = 0.0;
  int num = 0;
  NSkvnfDivPnt* div = nullptr;
  const int i0 = static_cast<int>(std::floor(s));
  const int i1 = static_cast<int>(std::floor(e));
  int st = NSkvnDivPntLN(1, 0, width, &line, i0, i1 < n ? i1 : n - 1, ps, pe, &rngLen, &num, &div);
  int ans = 1;
  if (st != 0) {
    ans = -5;
  } else {
    for (int k = 0; k < num && ans == 1; ++k) {
      double nr[3], prm = 0.0, md = 0.0;
      int cnt = 0, same = 0;
      if (NSkvnGetNerPt(div[k].pntS, 1, arePnts, nullptr, nullptr, numAre, nr, &cnt, &prm, limit,
                        &same, &md) != 0) {
        ans = -6;
      } else {
        if (trc != 0)
          BdgSnpLinF("kvnCAPSub03 (%d) (%lf, %lf, %lf) dist=%lf", k, div[k].pntS[0], div[k].pntS[1],
                     div[k].pntS[2], md);
        if (md > limit) ans = 0;
      }
    }
  }
  if (div != nullptr) BmFreeArea(div);
  freeArrays(&line);
  return ans;
}

namespace {

// Uncut-region judgement of the judge point of sub-range (a, b): 1 on an
// uncut range, 0 not; -8 the range check failed.
int ucrJudge(int n, const double (*pnts)[3], double a, double b, double m, const double* jdg,
             NSkvnfUnCutRegion* ucr) {
  const double pitch = NSscnxCtPnSet != nullptr ? NSscnxCtPnSet->pitch : NSkvnxScnPth;
  int dir = -1, no = -1, lin = -1;
  double prm = 0.0, md = 0.0, cp[3], tp[3];
  int st = NSkvnMakNrmPT(jdg, &dir, &no, &lin, &prm, &md, cp, tp);
  if (st > 0 || md > 0.25 * pitch) {
    // The first answer is set aside; the line's own points around m are tried.
    const int sDir = dir, sNo = no;
    const double sPrm = prm, sMd = md;
    double sCp[3];
    std::memcpy(sCp, cp, sizeof sCp);
    bool found = false;
    const int fm = static_cast<int>(std::floor(m));
    for (int off = 0; off <= 10 && !found; ++off) {
      for (int sgn : {1, -1}) {
        if (off == 0 && sgn == -1) continue;
        const int idx = sgn > 0 ? fm + off : fm - off;
        if (idx < a + 1e-6 || idx > b - 1e-6 || idx < 0 || idx >= n) {
          off = 11;  // the search ends at the first try outside the range
          break;
        }
        int d2 = -1, n2 = -1, l2 = -1;
        double p2 = 0.0, m2 = 0.0, c2[3], t2[3];
        if (NSkvnMakNrmPT(pnts[idx], &d2, &n2, &l2, &p2, &m2, c2, t2) == 0 && m2 <= 0.25 * pitch) {
          dir = d2, no = n2, prm = p2, md = m2;
          std::memcpy(cp, c2, sizeof cp);
          found = true;
          break;
        }
      }
    }
    if (!found) {
      dir = sDir, no = sNo, prm = sPrm, md = sMd;
      std::memcpy(cp, sCp, sizeof cp);
    }
  }
  if (dir < 0 || md > 10.0 * pitch) return 0;
  const int rel = no - (dir == 0 ? ucr->xScnNoA[0] : ucr->yScnNoA[0]);
  int flg = 0, onRng = 0, onEnd = 0;
  st = NSkvnChkOnUcr(ucr, cp, prm, dir, rel, &flg, &onRng, &onEnd);
  if (st == -2) return 0;
  if (st < 0) return -8;
  return flg == 1 ? 1 : 0;
}

constexpr char kClpMe[] = "NSkvnClpArePL";

// What the steps of one NSkvnClpArePL call share.
struct ClpCtx {
  int numPnt = 0;
  const double (*pnts)[3] = nullptr;
  int numAre = 0;
  const double (*arePnts)[3] = nullptr;
  std::uint8_t clsFlg = 0;
  double tol = 0.0, minLen = 0.0, jdgTol = 0.0;
  int areKind = 0, loopFlg = 0, rngFlg = 0;
  int alongIn = 1;  // 0: a part lying along the polyline is kept
  NSkvnfUnCutRegion* ucr = nullptr;
  bool trc = false;
  int nc = 0;  // crossings with the area, one per parameter
  const NSkvnfCrsPnt* crs = nullptr;
};

// Whether the line from parameter a to b runs along the area polyline in
// plan: its ends, its own points between them and the middles of the
// pieces between those all lie within 5 x TOLERANCE of it (the nearness
// kvnCAPSub03 asks).
bool RunsAlong(const ClpCtx& x, double a, double b) {
  const double limit = 5.0 * clm::Tol();
  auto near = [&](const double* q) {
    for (int j = 0; j + 1 < x.numAre; ++j)
      if (clm::PlanSegDist(x.arePnts[j], x.arePnts[j + 1], q) <= limit) return true;
    return false;
  };
  double prev = a;
  for (double t = a;; t = std::min(b, std::floor(t) + 1.0)) {
    double q[3];
    if (kvnCAPSub00(x.numPnt, x.pnts, t, q) != 0 || !near(q)) return false;
    if (t > prev) {
      if (kvnCAPSub00(x.numPnt, x.pnts, 0.5 * (prev + t), q) != 0 || !near(q)) return false;
    }
    prev = t;
    if (t >= b) return true;
  }
}

// Judges sub-range sb: its flag set to 1 when it lies outside the area
// (inside for loopFlg 0; on the polyline as the uncut regions say); a
// sub-range too short to judge keeps flag 0. 0 or the failed step's status.
int JudgeSub(const ClpCtx& x, int i, Sub* sb) {
  const double a = sb->a, b = sb->b;
  if (std::fabs(b - a) < 1e-6) {
    if (x.trc) BdgSnpLinF("(%d) Prm diff < tol", i);
    return 0;
  }
  if (a > b) {
    if (x.trc) BdgSnpLinF("(%d) Prm rev", i);
    return 0;
  }
  int st = 0;
  double len = 0.0;
  if ((st = kvnCAPSub02(x.numPnt, x.pnts, a, b, 2.0 * x.tol, &len)) != 0) {
    std::printf("\n[%s ERROR(%d)] on kvnCAPSub02(%d)\n", kClpMe, -10, st);
    return -10;
  }
  if (len < x.tol) return 0;
  const double fa = std::floor(a), fb = std::floor(b);
  const int span = static_cast<int>(fb - fa);
  const double m = span >= 2 ? fa + span / 2 : a + (b - a) * 0.5;
  double jdg[3];
  if ((st = kvnCAPSub00(x.numPnt, x.pnts, m, jdg)) != 0) {
    std::printf("\n[%s ERROR(%d)] on kvnCAPSub00(%d)\n", kClpMe, -7, st);
    return -7;
  }
  int io = -1;
  double edge[6];
  if ((st = NSscnJdgInOut(jdg, 3, x.numAre - 1, x.arePnts, x.jdgTol, &io, edge)) != 0) {
    std::printf("\n[%s ERROR(%d)] on NSscnJdgInOut(%d)\n", kClpMe, -6, st);
    return -6;
  }
  if (x.loopFlg == 0 && io != 2) io = 1 - io;
  if (io == 2 && x.alongIn == 0 && RunsAlong(x, a, b)) io = 0;
  if (io == 2 && x.areKind == 1) io = 1;
  if (io == 2) {
    st = kvnCAPSub03(x.trc ? 1 : 0, x.numPnt, x.pnts, x.numAre, x.arePnts, a, b);
    if (st < 0) {
      std::printf("\n[%s ERROR(%d)] on kvnCAPSub03(%d)\n", kClpMe, -14, st);
      return -14;
    }
    if (st == 1) {
      io = 1;
    } else {
      io = ucrJudge(x.numPnt, x.pnts, a, b, m, jdg, x.ucr);
      if (io < 0) {
        std::printf("\n[%s ERROR(%d)] on NSkvnChkOnUcr(%d)\n", kClpMe, -8, io);
        return -8;
      }
      if (x.rngFlg == 0) io = 1 - io;
    }
  }
  sb->flg = io == 1 ? 1 : 0;
  return 0;
}

// The kept ranges of range s..e from its judged sub-ranges (neighbours
// joined, parts shorter than minLen dropped but the ends of a closed line),
// appended to out. 0 or -9.
int KeepSubs(const ClpCtx& x, Sub* sub, int ns, double s, double e, double* out, int* nOutP) {
  int nOut = *nOutP;
  int rc = 0;
  // Join neighbouring kept sub-ranges.
  int nj = 0;
  for (int i = 0; i < ns; ++i) {
    if (nj > 0 && sub[i].flg == 0 && sub[nj - 1].flg == 0) {
      sub[nj - 1].b = sub[i].b;
    } else {
      sub[nj++] = sub[i];
    }
  }
  ns = nj;
  if (ns == 1 && sub[0].flg == 0 && std::fabs(sub[0].a - s) < 1e-14 &&
      std::fabs(sub[0].b - e) < 1e-14) {
    if (x.trc) BdgSnpLin("Path Info Not Change");
    out[2 * nOut] = s;
    out[2 * nOut + 1] = e;
    *nOutP = nOut + 1;
    return 0;
  }
  for (int i = 0; i < ns; ++i) {
    if (sub[i].flg != 0) continue;
    if (x.clsFlg == 1 && (i == 0 || i == ns - 1)) {
      out[2 * nOut] = sub[i].a;
      out[2 * nOut + 1] = sub[i].b;
      ++nOut;
      continue;
    }
    double len = 0.0;
    const int st = kvnCAPSub02(x.numPnt, x.pnts, sub[i].a, sub[i].b, x.tol + x.minLen, &len);
    if (st != 0) {
      rc = -9;
      std::printf("\n[%s ERROR(%d)] on kvnCAPSub02(%d)\n", kClpMe, rc, st);
      break;
    }
    if (len < x.minLen) continue;
    out[2 * nOut] = sub[i].a;
    out[2 * nOut + 1] = sub[i].b;
    ++nOut;
  }
  *nOutP = nOut;
  return rc;
}

// Range s..e cut at the crossings inside it, each part judged, the kept
// parts appended to out. 0 or the failed step's status.
int ClipRange(const ClpCtx& x, double s, double e, Sub* sub, double* out, int* nOutP) {
  int ns = 0;
  double from = s;
  for (int i = 0; i < x.nc; ++i) {
    const double t = x.crs[i].par1;
    if (t > s && t < e) {
      sub[ns++] = {from, t, 0};
      from = t;
    }
  }
  sub[ns++] = {from, e, 0};
  if (sub[0].b < sub[0].a) sub[0].b = sub[0].a;
  if (sub[ns - 1].b < sub[ns - 1].a) sub[ns - 1].a = sub[ns - 1].b;
  for (int i = 0; i < ns; ++i) {
    const int rc = JudgeSub(x, i, &sub[i]);
    if (rc != 0) return rc;
  }
  return KeepSubs(x, sub, ns, s, e, out, nOutP);
}

}  // namespace

int NSkvnClpArePL(int numPnt, const double (*pnts)[3], int numAre, const double (*arePnts)[3],
                  std::uint8_t clsFlg, const double* tolA, double minLen, int crsMode, int areKind,
                  int loopFlg, int rngFlg, NSkvnfUnCutRegion* ucr, int* numpathP,
                  double** pathPrmAP, int alongIn) {
  BDG_TRACE(BDG_ID_NSkvnClpArePL, "NSkvnClpArePL");
  static const char* const me = kClpMe;
  if (pnts == nullptr || arePnts == nullptr || tolA == nullptr || numpathP == nullptr ||
      pathPrmAP == nullptr || (areKind == 2 && ucr == nullptr) || numPnt < 2 || numAre < 2) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return BdgFail(-1);
  }
  if (*numpathP < 1 || *pathPrmAP == nullptr) {
    if (*pathPrmAP != nullptr) BmFreeArea(*pathPrmAP);
    *numpathP = 0;
    *pathPrmAP = nullptr;
    return 0;
  }
  ClpCtx x;
  x.numPnt = numPnt;
  x.pnts = pnts;
  x.numAre = numAre;
  x.arePnts = arePnts;
  x.clsFlg = clsFlg;
  x.tol = tolA[0];
  x.minLen = minLen;
  x.areKind = areKind;
  x.loopFlg = loopFlg;
  x.rngFlg = rngFlg;
  x.alongIn = alongIn;
  x.ucr = ucr;
  x.trc = bdg_trc.snapping();
  const double tol = x.tol;
  BmAreaSet work(bdg_trc.id());
  int nc = 0;
  NSkvnfCrsPnt* crs = nullptr;
  int st = NSkvnPlyCrsPT(numPnt, pnts, numAre, arePnts, crsMode, tol, tol, &nc, &crs);
  work.Keep(crs);
  if (st < 0) {
    std::printf("\n[%s ERROR(%d)] on NSkvnPlyCrsPT(%d)\n", me, -4, st);
    return BdgFail(-4);
  }
  // Crossings at one parameter (within 1e-14) cut the line once.
  int k = nc > 0 ? 1 : 0;
  for (int i = 1; i < nc; ++i)
    if (crs[i].par1 - crs[k - 1].par1 > 1e-14) crs[k++] = crs[i];
  x.nc = k;
  x.crs = crs;

  const int oldNum = *numpathP;
  const double* old = *pathPrmAP;
  // Work: sub-ranges of one range (at most nc + 1), the new ranges (at
  // most oldNum * (nc + 1)).
  Sub* sub = work.Take<Sub>(x.nc + 1);
  double* out = static_cast<double*>(
      BmAllocAry(bdg_trc.id(), static_cast<std::int64_t>(oldNum) * (x.nc + 1), 2 * sizeof(double)));
  work.Keep(out);
  if (sub == nullptr || out == nullptr) {
    const int rc = sub == nullptr ? -4 : -6;
    std::printf("\n[%s ERROR(%d)] Memory Alloc\n", me, rc);
    return BdgFail(rc);
  }
  x.jdgTol = areKind == 1 ? tol : clm::Tol();
  int nOut = 0;
  for (int r = 0; r < oldNum; ++r) {
    const int rc = ClipRange(x, old[2 * r], old[2 * r + 1], sub, out, &nOut);
    if (rc != 0) return BdgFail(rc);
  }
  work.Give(out);
  work.Release();
  BmFreeArea(*pathPrmAP);
  if (nOut == 0) {
    BmFreeArea(out);
    *numpathP = 0;
    *pathPrmAP = nullptr;
    return 0;
  }
  *numpathP = nOut;
  *pathPrmAP = out;
  return 0;
}

int NSkvnClpPlyLn(int outType, const NSplbfEltPPts* elt, double s, double e, const double* stPnt,
                  const double* edPnt, double tol, NSplbfEltPPts** newEltP, double (**pntsP)[3],
                  int* numP) {
  BDG_TRACE(BDG_ID_NSkvnClpPlyLn, "NSkvnClpPlyLn");
  static const char me[] = "NSkvnClpPlyLn";
  const bool say = NSkvnxDbgMode == 0;  // DBGMODE ON
  const int n = elt != nullptr ? elt->numPnt : 0;
  const int is = static_cast<int>(std::floor(s));
  const int ie = static_cast<int>(std::floor(e));
  if (elt == nullptr || elt->pntsSP == nullptr || !(s >= 0.0) || !(e >= 0.0) || is > ie ||
      ie > n - 1) {
    if (say) std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  if (outType != 1 && outType != 4) {
    if (say) std::printf("\n[%s ERROR] OutPut Type Miss Match\n", me);
    return BdgFail(-4);
  }
  const NSplbfPlyLPnt* p = elt->pntsSP;
  auto at = [&](double t, int i, const double* given, double* out) {
    if (given != nullptr) {
      std::memcpy(out, given, sizeof(double[3]));
    } else if (i == n - 1) {
      std::memcpy(out, p[n - 1].cpntA, sizeof(double[3]));
    } else {
      const double* a = p[i].cpntA;
      const double* b = p[i + 1].cpntA;
      if (zqDist3(a, b) < tol) {
        std::memcpy(out, a, sizeof(double[3]));
      } else {
        for (int k = 0; k < 3; ++k) out[k] = a[k] + (t - i) * (b[k] - a[k]);
      }
    }
  };
  double ps[3], pe[3];
  at(s, is, stPnt, ps);
  at(e, ie, edPnt, pe);
  bool ownS = true, ownE = true;
  int c0 = is + 1, c1 = ie;
  if (is != n - 1) {
    if (zqDist3(ps, p[is + 1].cpntA) <= tol) {
      ownS = false;
      c0 = is + 1;
    } else if (zqDist3(ps, p[is].cpntA) <= tol) {
      ownS = false;
      c0 = is;
    }
  }
  if (ie != n - 1) {
    if (zqDist3(pe, p[ie].cpntA) <= tol) {
      ownE = false;
      c1 = ie;
    } else if (zqDist3(pe, p[ie + 1].cpntA) <= tol) {
      ownE = false;
      c1 = ie + 1;
    }
  }
  if (is == ie && (c1 < c0 || zqDist3(ps, pe) <= tol)) {
    if (zqDist3(ps, pe) <= tol) ownS = ownE = true;
    c1 = c0 - 1;  // nothing copied
  } else if (is < ie && c1 < c0) {
    if (say) std::printf("\n[%s ERROR] no range to get\n", me);
    return BdgFail(-2);
  }
  const int cnt = (ownS ? 1 : 0) + (c1 >= c0 ? c1 - c0 + 1 : 0) + (ownE ? 1 : 0);
  if (outType == 4) {
    auto* a = static_cast<double(*)[3]>(BmAllocAry(bdg_trc.id(), cnt, sizeof(double[3])));
    if (a == nullptr) {
      if (say) std::printf("\n[%s ERROR] Memory Alloc\n", me);
      return BdgFail(-3);
    }
    int k = 0;
    if (ownS) std::memcpy(a[k++], ps, sizeof(double[3]));
    for (int i = c0; i <= c1; ++i) std::memcpy(a[k++], p[i].cpntA, sizeof(double[3]));
    if (ownE) std::memcpy(a[k++], pe, sizeof(double[3]));
    if (pntsP != nullptr) *pntsP = a;
    if (numP != nullptr) *numP = cnt;
    return 0;
  }
  auto* ne = static_cast<NSplbfEltPPts*>(BmAllocArea(bdg_trc.id(), sizeof(NSplbfEltPPts)));
  auto* np = ne != nullptr ? static_cast<NSplbfPlyLPnt*>(BmAllocAry(bdg_trc.id(), cnt, sizeof(NSplbfPlyLPnt)))
                           : nullptr;
  if (np == nullptr) {
    if (ne != nullptr) BmFreeArea(ne);
    if (say) std::printf("\n[%s ERROR] Memory Alloc\n", me);
    return BdgFail(-3);
  }
  *ne = *elt;
  ne->nextSP = nullptr;
  auto own = [&](NSplbfPlyLPnt* q, const double* pos) {
    *q = p[0];
    std::memcpy(q->cpntA, pos, sizeof(double[3]));
    std::memcpy(q->tpntA, pos, sizeof(double[3]));
    q->xyA[0] = pos[0];
    q->xyA[1] = pos[1];
  };
  int k = 0;
  if (ownS) own(&np[k++], ps);
  for (int i = c0; i <= c1; ++i) np[k++] = p[i];
  if (ownE) own(&np[k++], pe);
  ne->numPnt = cnt;
  ne->pntsSP = np;
  clm::EltEnds(ne);
  if (newEltP != nullptr) *newEltP = ne;
  return 0;
}
