// Cross points of a cut: where its cutting plane crosses the area lines, the
// uncut ranges of the scan lines and the boundary lines, and their order
// along the cut into the cut's point line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

double d2xyz(const double* a, const double* b) {
  double s = 0.0;
  for (int k = 0; k < 3; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
  return s;
}
double d2xy(const double* a, const double* b) {
  return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]);
}

// Grows a cross-point array to hold one more point: room for 10 at first,
// 10 more when full. 0; -2 the first allocation failed; -3 growing failed.
int growOne(const char* me, int uid, int cnt, int* cap, NSkvnfDivPnt** arr) {
  if (*arr == nullptr) {
    const int sz = BmArySize(10, sizeof(NSkvnfDivPnt));
    *arr = static_cast<NSkvnfDivPnt*>(BmAllocArea(uid, sz));
    if (*arr == nullptr) {
      std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", me, sz);
      return -2;
    }
    *cap = 10;
  }
  if (cnt < *cap) return 0;
  const std::int64_t bytes = (static_cast<std::int64_t>(*cap) + 10) * sizeof(NSkvnfDivPnt);
  auto* g = bytes <= INT32_MAX
                ? static_cast<NSkvnfDivPnt*>(BmReallocAry(*arr, bytes, 1))
                : nullptr;
  if (g == nullptr) {
    std::printf("\n[%s ERROR] Return BmReallocArea() return NULL ( Request Size: %d )\n", me,
                static_cast<int>(bytes > INT32_MAX ? -1 : bytes));
    return -3;
  }
  *arr = g;
  *cap += 10;
  return 0;
}

// Appends the points with their refCrv (the kind is stamped by the caller).
int kvnACLSub00(int* cnt, int* cap, NSkvnfDivPnt** arr, int n, const NSkvnfDivPnt* pnts,
                int refCrv) {
  for (int i = 0; i < n; ++i) {
    const int st = growOne("kvnACLSub00", BDG_ID_NSkvnCrsPlnAL, *cnt, cap, arr);
    if (st != 0) return st;
    (*arr)[*cnt] = pnts[i];
    (*arr)[*cnt].refCrv = refCrv;
    ++*cnt;
  }
  return 0;
}

int areaType() {
  return NSkvnxPrmSet.slvPrmSP != nullptr ? NSkvnxPrmSet.slvPrmSP->areTyp : 0;
}

}  // namespace

int NSkvnDspCutPln(const char* name, const char* msg, const NSkvnfCutPln* pln) {
  BDG_TRACE(BDG_ID_NSkvnDspCutPln, "NSkvnDspCutPln");
  BdgSnpTitle(name, msg);
  if (pln == nullptr) {
    BdgSnpLin("Given Cutting Plane == NULL ");
    return -1;
  }
  const double* v[4] = {pln->orgS, pln->udirS, pln->vdirS, pln->nrmVctS};
  const char* lab[4] = {"orgS    = ", "udirS   = ", "vdirS   = ", "nrmVctS = "};
  for (int i = 0; i < 4; ++i) {
    char buf[256];
    NSkvnFmtVct3D(lab[i], 3, v[i], buf, sizeof buf);
    BdgSnpLin(buf);
  }
  // kvnDspCutPlnPly: the square of side 2 about the origin in the plane.
  BdgSnpLin("$$%% PLY START");
  const int su[5] = {1, -1, -1, 1, 1}, sv[5] = {1, 1, -1, -1, 1};
  for (int i = 0; i < 5; ++i) {
    double p[3];
    for (int k = 0; k < 3; ++k) p[k] = pln->orgS[k] + su[i] * pln->udirS[k] + sv[i] * pln->vdirS[k];
    BdgSnpLinF("C %lf %lf %lf", p[0], p[1], p[2]);
  }
  BdgSnpLin("$$%% PLY END");
  return 0;
}

int NSkvnStkCrsPT(int* cntP, int* capP, NSkvnfDivPnt** arrP, int n, const NSkvnfDivPnt* pnts,
                  int kind) {
  BDG_TRACE(BDG_ID_NSkvnStkCrsPT, "NSkvnStkCrsPT");
  const char* me = "NSkvnStkCrsPT";
  if (cntP == nullptr || capP == nullptr || arrP == nullptr || (n > 0 && pnts == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  for (int i = 0; i < n; ++i) {
    const int st = growOne(me, BDG_ID_NSkvnStkCrsPT, *cntP, capP, arrP);
    if (st != 0) return BdgFail(st);
    (*arrP)[*cntP] = pnts[i];
    (*arrP)[*cntP].crvID = kind;
    ++*cntP;
  }
  return 0;
}

int NSkvnCrsPlnAL(const NSkvnfOffAreaDat* oad, const NSkvnfCutPln* pln, const NSkvnfCutPos* cut,
                  int rngMode, int* cntP, int* capP, NSkvnfDivPnt** arrP) {
  BDG_TRACE(BDG_ID_NSkvnCrsPlnAL, "NSkvnCrsPlnAL");
  const char* me = "NSkvnCrsPlnAL";
  if (oad == nullptr || pln == nullptr || cntP == nullptr || capP == nullptr || arrP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  (void)cut;
  *cntP = 0;
  if (areaType() == 2) return 0;
  const NSkvnfUnCutRng* lines[4] = {oad->arAstLinSA[0], oad->arAstLinSA[1], oad->basLinSP,
                                    oad->astLinSP};
  const int refs[4] = {3, 4, 1, 2};
  const int numLines = rngMode == 10 ? 2 : 4;
  for (int l = 0; l < numLines; ++l) {
    const NSkvnfUnCutRng* r = lines[l];
    if (r == nullptr || r->numLinDat < 1 || r->linDatSP == nullptr) continue;
    const NSkvnfPntsLin& pl = r->linDatSP[0];
    if (pl.numPnt < 2 || pl.pntsSP == nullptr) continue;
    const int pos[2] = {0, pl.numPnt - 2};
    double ends[2][3];
    std::memcpy(ends[0], pl.pntsSP[0], sizeof ends[0]);
    std::memcpy(ends[1], pl.pntsSP[pl.numPnt - 1], sizeof ends[1]);
    int n = 0, cap = 0;
    NSkvnfDivPnt* got = nullptr;
    int st = NSkvnCrsPlyPL(2, pl.numPnt, nullptr, pl.pntsSP, nullptr, pln, 20, pos, ends, 0.0, &n,
                           &cap, &got);
    if (st != 0) {
      BmFreeArea(got);
      std::printf("\n[%s ERROR] on NSkvnCrsPlyPL(): %d\n", me, st);
      return BdgFail(-4);
    }
    st = kvnACLSub00(cntP, capP, arrP, n, got, refs[l]);
    BmFreeArea(got);
    if (st != 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnACLSub00", st);
      return BdgFail(-9);
    }
  }
  return 0;
}

int NSkvnCalCrs00(NSkvnfUnCutRegion* ucr, const NSkvnfCutPln* pln, const std::int32_t* scnRng,
                  int* cntP, int* capP, NSkvnfDivPnt** arrP, int* wrkCapP,
                  NSkvnfDivPnt** wrkP) {
  BDG_TRACE(BDG_ID_NSkvnCalCrs00, "NSkvnCalCrs00");
  const char* me = "NSkvnCalCrs00";
  if (ucr == nullptr || pln == nullptr || scnRng == nullptr || cntP == nullptr ||
      capP == nullptr || arrP == nullptr || wrkCapP == nullptr || wrkP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  *cntP = 0;
  const bool plyIo = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
  for (int d = 0; d < 2; ++d) {
    NSkvnfUnCutRng* recs = d == 0 ? ucr->xScnSP : ucr->yScnSP;
    const int numRec = d == 0 ? ucr->numScnX : ucr->numScnY;
    for (int s = scnRng[2 * d] < 0 ? 0 : scnRng[2 * d]; recs != nullptr && s <= scnRng[2 * d + 1] &&
                                                         s < numRec;
         ++s) {
      NSkvnfUnCutRng& rec = recs[s];
      NSscnfScnLin* lin = rec.scnLinSP;
      for (int r = 0; lin != nullptr && rec.rngSP != nullptr && r < rec.numRng; ++r) {
        const NSkvnfScnRng& rng = rec.rngSP[r];
        if (rng.type == NSkvncRngDel) continue;
        const int blk = rng.clpStS.scnBlk;
        if (blk < 0 || blk >= lin->numPly || lin->plyA == nullptr) continue;
        NSscnfScnPlyL& ply = lin->plyA[blk];
        if (ply.PNTP == nullptr && ply.NPNT > 0) {
          const int st = NSplbIofPlGtA(&ply);
          if (st != 0) {
            std::printf("\n[%s ERROR] on NSplbIofPlGtA(): %d\n", me, st);
            return BdgFail(-6);
          }
        }
        if (ply.PNTP == nullptr || ply.NPNT < 2) continue;
        int p0 = static_cast<int>(rng.clpStS.par), p1 = static_cast<int>(rng.clpEdS.par);
        if (p1 > ply.NPNT - 2) p1 = ply.NPNT - 2;
        if (p0 < 0) p0 = 0;
        int n = 0, st = 0;
        if (p0 <= p1) {
          const int pos[2] = {p0, p1};
          double ends[2][3];
          std::memcpy(ends[0], rng.clpStS.pntS, sizeof ends[0]);
          std::memcpy(ends[1], rng.clpEdS.pntS, sizeof ends[1]);
          st = NSkvnCrsPlyPL(3, ply.NPNT, nullptr, nullptr, ply.PNTP, pln, 20, pos, ends, 0.0, &n,
                             wrkCapP, wrkP);
        }
        // With PLY_IO the array of a polyline kept in the store goes back;
        // one that lives only here is kept, so nothing is lost.
        if (plyIo && ply.adr.typno > 0) {
          if (BmFreeArea(ply.PNTP) != 0) {
            std::printf("\n[%s ERROR] on BmFreeArea(): %d\n", me, -1);
            return BdgFail(-7);
          }
          ply.PNTP = nullptr;
        }
        if (st != 0) {
          std::printf("\n[%s ERROR] on NSkvnCrsPlyPL(): %d\n", me, st);
          return BdgFail(-4);
        }
        for (int i = 0; i < n; ++i) (*wrkP)[i].refCrv = 10;
        if ((st = NSkvnStkCrsPT(cntP, capP, arrP, n, *wrkP, 6)) != 0) {
          std::printf("\n[%s ERROR] on NSkvnStkCrsPT(): %d\n", me, st);
          return BdgFail(-5);
        }
      }
    }
  }
  return 0;
}

int NSkvnCutBndLn(const NSkvnfBndLine* bnd, const NSkvnfCutPln* pln, const NSkvnfCutPos* cut,
                  int* cntP, int* capP, NSkvnfDivPnt** arrP) {
  BDG_TRACE(BDG_ID_NSkvnCutBndLn, "NSkvnCutBndLn");
  const char* me = "NSkvnCutBndLn";
  if (bnd == nullptr || pln == nullptr || cut == nullptr || cntP == nullptr || capP == nullptr ||
      arrP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  *cntP = 0;
  const double t = clm::Tol();
  const double* a = cut->stPntS.pntS;
  const double* b = cut->edPntS.pntS;
  const double box[4] = {std::min(a[0], b[0]) - t, std::max(a[0], b[0]) + t,
                         std::min(a[1], b[1]) - t, std::max(a[1], b[1]) + t};
  const double ang = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->ang : 0.0;
  const double nz = std::min(1.0, std::fabs(pln->nrmVctS[2]));
  const bool nearVertical = std::asin(nz) < ang;
  double uv[2] = {0.0, 0.0};
  NSkvnCalPlnUV(pln, b, t, uv);
  NSkvnfDivPnt* got = nullptr;
  int gotCap = 0, result = 0;
  for (int l = 0; l < bnd->numLin && bnd->linSP != nullptr && result == 0; ++l) {
    const NSkvnfUnCutRng& line = bnd->linSP[l];
    // boxA: minimum x, y, z, then maximum x, y, z.
    if (nearVertical && (line.boxA[3] < box[0] || line.boxA[0] > box[1] || line.boxA[4] < box[2] ||
                         line.boxA[1] > box[3])) {
      continue;
    }
    for (int r = 0; line.rngSP != nullptr && r < line.numRng && result == 0; ++r) {
      const NSkvnfScnRng& rng = line.rngSP[r];
      const int blk = rng.clpStS.scnBlk < 0 ? 0 : rng.clpStS.scnBlk;
      if (line.linDatSP == nullptr || blk >= line.numLinDat) continue;
      const NSkvnfPntsLin& pl = line.linDatSP[blk];
      if (pl.pntsSP == nullptr || pl.numPnt < 2) continue;
      int p0 = static_cast<int>(rng.clpStS.par), p1 = static_cast<int>(rng.clpEdS.par);
      if (p0 < 0) p0 = 0;
      if (p1 > pl.numPnt - 2) p1 = pl.numPnt - 2;
      if (p0 > p1) continue;
      const int pos[2] = {p0, p1};
      double ends[2][3];
      std::memcpy(ends[0], rng.clpStS.pntS, sizeof ends[0]);
      std::memcpy(ends[1], rng.clpEdS.pntS, sizeof ends[1]);
      int n = 0;
      int st = NSkvnCrsPlyPL(2, pl.numPnt, nullptr, pl.pntsSP, nullptr, pln, 20, pos, ends, uv[0],
                             &n, &gotCap, &got);
      if (st != 0) {
        std::printf("\n[%s ERROR] on NSkvnCrsPlyPL(): %d\n", me, st);
        result = -4;
        break;
      }
      for (int i = 0; i < n; ++i) got[i].refCrv = 0;
      if ((st = NSkvnStkCrsPT(cntP, capP, arrP, n, got, 9)) != 0) {
        std::printf("\n[%s ERROR] on NSkvnStkCrsPT(): %d\n", me, st);
        result = -5;
      }
    }
  }
  BmFreeArea(got);
  return result != 0 ? BdgFail(result) : 0;
}

namespace {

// One entry of the order along the cut.
struct SortEnt {
  int idx;
  double u;
};

constexpr int kRemoved = -1;

struct SrtCtx {
  NSkvnfUnCutRegion* ucr;
  NSkvnfCutPos* cut;
  NSkvnfDivPnt* crs;
  SortEnt* ent;
  int rs, re;  // the range of entries along the cut (re < rs: empty)
  double tol, pitch;
};

NSkvnfDivPnt& at(SrtCtx& c, int k) { return c.crs[c.ent[k].idx]; }
bool removed(SrtCtx& c, int k) { return at(c, k).id == kRemoved; }

// kvnSCPSub02: nearest-neighbour order from the cut's start.
void kvnSCPSub02(SrtCtx& c) {
  const double* base = c.cut->stPntS.pntS;
  double baseU = 0.0;
  const double p = c.pitch;
  for (int i = c.rs; i <= c.re; ++i) {
    if (!(i == c.rs && std::fabs(c.ent[i].u) < 2e-4)) {
      int best = -1;
      double bd3 = 0.0;
      // Candidates: up to the last entry of the range below the u window.
      int last = c.re;
      while (last >= i && !(c.ent[last].u < baseU + 4.0 * p)) --last;
      for (int j = i; j <= last; ++j) {
        const double* q = at(c, j).pntS;
        if (d2xy(q, base) > 2.25 * p * p) break;
        const double d3 = std::sqrt(d2xyz(q, base));
        if (best < 0) {
          best = j, bd3 = d3;
          continue;
        }
        if (d3 >= bd3) continue;
        bool take = bd3 - d3 >= p;
        if (!take) {
          const double* bq = at(c, best).pntS;
          take = std::fabs(q[2] - base[2]) > p && std::fabs(bq[2] - base[2]) > p &&
                 d2xy(q, base) < d2xy(bq, base);
        }
        if (take) best = j, bd3 = d3;
      }
      if (best >= 0) std::swap(c.ent[i], c.ent[best]);
    }
    base = at(c, i).pntS;
    baseU = c.ent[i].u;
  }
}

// kvnSCPSub03: thinning next to area-line crossings and, with thin, by
// distance.
void kvnSCPSub03(SrtCtx& c, bool thin) {
  const double t = c.tol;
  for (int k = c.rs; k <= c.re; ++k) {
    if (at(c, k).crvID != 4) continue;
    for (int nb : {k - 1, k + 1}) {
      if (nb < c.rs || nb > c.re || at(c, nb).crvID == 4) continue;
      if (d2xyz(at(c, nb).pntS, at(c, k).pntS) < 10.0 * t) at(c, nb).id = kRemoved;
    }
  }
  if (!thin) return;
  int b = -1;
  for (int k = c.rs; k <= c.re; ++k) {
    if (b < 0) {
      if (!removed(c, k)) b = k;
      continue;
    }
    if (removed(c, k)) continue;
    if (d2xyz(at(c, k).pntS, at(c, b).pntS) < t * t) {
      const int bk = at(c, b).crvID, kk = at(c, k).crvID;
      if (bk != 4 && bk != 9 && (kk == 4 || kk == 9)) {
        at(c, b).id = kRemoved;  // the boundary or area point is kept instead
      } else {
        at(c, k).id = kRemoved;
      }
    } else {
      b = k;
    }
  }
}

// kvnSCPSub06: thinning at the cut's ends and between area-line crossings.
void kvnSCPSub06(SrtCtx& c) {
  const double t = c.tol;
  for (int k = c.rs; k <= c.re; ++k) {
    if (removed(c, k)) continue;
    if (d2xyz(at(c, k).pntS, c.cut->stPntS.pntS) >= t * t) break;
    at(c, k).id = kRemoved;
  }
  for (int k = c.re; k >= c.rs; --k) {
    if (removed(c, k)) continue;
    if (d2xyz(at(c, k).pntS, c.cut->edPntS.pntS) >= t * t) break;
    at(c, k).id = kRemoved;
  }
  int prev = -1;
  for (int k = c.rs; k <= c.re; ++k) {
    if (removed(c, k)) continue;
    if (prev >= 0 && at(c, prev).crvID == 4 && at(c, k).crvID == 4 &&
        d2xyz(at(c, prev).pntS, at(c, k).pntS) < 0.49 * t * t) {
      at(c, k).id = kRemoved;
      continue;
    }
    prev = k;
  }
}

// kvnSCPSub07: the inside flags of the cut's point line.
int kvnSCPSub07(NSkvnfUnCutRegion* ucr, NSkvnfPntsLin* pl, double pitch) {
  BDG_TRACE(BDG_ID_kvnSCPSub07, "kvnSCPSub07");
  const int n = pl->numPnt;
  for (int i = 0; i < n; ++i) pl->flgP[i] = 0;
  if (areaType() != 1) {
    for (int i = 0; i + 1 < n; ++i) pl->flgP[i] = 1;
    return 0;
  }
  const double lim2 = 9.0 * pitch * pitch;
  int s = 0;
  while (s < n - 1) {
    int e = s + 1;
    while (e < n - 1 && pl->iDatP[e] != 4) ++e;
    int flag = 0;
    bool has6 = false;
    for (int i = s; i <= e; ++i) has6 = has6 || pl->iDatP[i] == 6;
    if (has6) {
      flag = 1;
      for (int i = s; i < e; ++i) {
        if (d2xy(pl->pntsSP[i], pl->pntsSP[i + 1]) > lim2) flag = 0;
      }
    } else if (d2xy(pl->pntsSP[s], pl->pntsSP[e]) < lim2) {
      // Test three inner points of the stretch against the uncut ranges.
      NSkvnfPntsLin tmp = *pl;
      tmp.dDatP = nullptr;
      double len = 0.0;
      int num = 0;
      NSkvnfDivPnt* dv = nullptr;
      const int st = NSkvnDivPntLN(2, 5, 0.0, &tmp, s, e, pl->pntsSP[s], pl->pntsSP[e], &len, &num,
                                   &dv);
      BmFreeArea(tmp.dDatP);
      if (st != 0 || num < 4) {
        BmFreeArea(dv);
        return -3;
      }
      int on = 0, off = 0;
      for (int i = 1; i <= 3; ++i) {
        int dir = -1, no = -1, lin = -1;
        double prm = 0.0, md = 0.0, cp[3], tp[3];
        const int ms = NSkvnMakNrmPT(dv[i].pntS, &dir, &no, &lin, &prm, &md, cp, tp);
        if (ms < 0) {
          BmFreeArea(dv);
          return -4;
        }
        int jdg = 0, onRng = -1, onEnd = 0;
        int cs = -2;
        if (ms == 0 && dir >= 0) {
          const int chk = no - (dir == 0 ? ucr->xScnNoA[0] : ucr->yScnNoA[0]);
          cs = NSkvnChkOnUcr(ucr, dv[i].pntS, prm, dir, chk, &jdg, &onRng, &onEnd);
        }
        if (cs < 0 && cs != -2) {
          BmFreeArea(dv);
          return -5;
        }
        if (cs == 0 && jdg == 1) {
          ++on;
        } else {
          ++off;
        }
      }
      BmFreeArea(dv);
      flag = on > off ? 1 : 0;
    }
    for (int i = s; i < e; ++i) pl->flgP[i] = flag;
    s = e;
  }
  return 0;
}

// kvnSCPSub04 and kvnSCPSub05: the cut's point line from its start through
// the kept entries to its end, with segment lengths when asked.
int kvnSCPSub04(SrtCtx& c, bool lengths, NSkvnfPntsLin** out) {
  int kept = 0;
  for (int k = c.rs; k <= c.re; ++k) kept += removed(c, k) ? 0 : 1;
  const int n = kept + 2;
  const int uid = BDG_ID_NSkvnSrtCrsPT;
  auto* pl = static_cast<NSkvnfPntsLin*>(BmCAllocArea(uid, sizeof(NSkvnfPntsLin)));
  if (pl == nullptr) return -2;
  pl->numPnt = n;
  pl->flgP = static_cast<std::int32_t*>(BmCAllocAry(uid, n, 4));
  pl->iDatP = static_cast<std::int32_t*>(BmCAllocAry(uid, n, 4));
  pl->pntsSP = static_cast<double(*)[3]>(BmCAllocAry(uid, n, 24));
  if (lengths) pl->dDatP = static_cast<double*>(BmCAllocAry(uid, n, 8));
  if (pl->flgP == nullptr || pl->iDatP == nullptr || pl->pntsSP == nullptr ||
      (lengths && pl->dDatP == nullptr)) {
    mch::FreePntsLin(pl);
    return -2;
  }
  bool area = false;
  int i = 0;
  std::memcpy(pl->pntsSP[i], c.cut->stPntS.pntS, 24);
  pl->iDatP[i++] = 4;
  for (int k = c.rs; k <= c.re; ++k) {
    if (removed(c, k)) continue;
    std::memcpy(pl->pntsSP[i], at(c, k).pntS, 24);
    pl->iDatP[i++] = at(c, k).crvID;
    area = area || at(c, k).crvID == 4;
  }
  std::memcpy(pl->pntsSP[i], c.cut->edPntS.pntS, 24);
  pl->iDatP[i] = 4;
  if (lengths) {
    for (int j = 0; j + 1 < n; ++j) pl->dDatP[j] = std::sqrt(d2xyz(pl->pntsSP[j], pl->pntsSP[j + 1]));
    pl->dDatP[n - 1] = 0.0;
  }
  c.cut->type = area ? 3 : 2;
  *out = pl;
  return 0;
}

}  // namespace

int NSkvnSrtCrsPT(NSkvnfUnCutRegion* ucr, const NSkvnfBndLine* bnd, NSkvnfCutPos* cut,
                  const NSkvnfCutPln* pln, int* cntP, NSkvnfDivPnt** crsP, int, int, int,
                  int mkFlg, int lngFlg, int thinFlg, int* outCntP, NSkvnfDivPnt** outP) {
  BDG_TRACE(BDG_ID_NSkvnSrtCrsPT, "NSkvnSrtCrsPT");
  const char* me = "NSkvnSrtCrsPT";
  const bool bondHold = NSkvnxBndHldFlg == 1;
  if (cut == nullptr || pln == nullptr || cntP == nullptr || crsP == nullptr ||
      (bondHold && bnd == nullptr) || (mkFlg != 1 && (outCntP == nullptr || outP == nullptr))) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  if (outCntP != nullptr) *outCntP = 0;
  if (outP != nullptr) *outP = nullptr;
  int st = 0;
  if (bondHold) {
    int nb = 0, capB = 0;
    NSkvnfDivPnt* b = nullptr;
    if ((st = NSkvnCutBndLn(bnd, pln, cut, &nb, &capB, &b)) != 0) {
      BmFreeArea(b);
      std::printf("\n[%s ERROR] on NSkvnCutBndLn(): %d\n", me, st);
      return BdgFail(-14);
    }
    if (nb > 0) {
      int cap = *cntP;  // the array holds exactly its points
      st = NSkvnStkCrsPT(cntP, &cap, crsP, nb, b, 9);
      BmFreeArea(b);
      if (st != 0) {
        std::printf("\n[%s ERROR] on NSkvnStkCrsPT(): %d\n", me, st);
        return BdgFail(-15);
      }
      const int sz = BmArySize(*cntP, sizeof(NSkvnfDivPnt));
      auto* g = static_cast<NSkvnfDivPnt*>(BmReallocArea(*crsP, sz));
      if (g == nullptr) {
        std::printf("\n[%s ERROR] Return BmReallocArea() return NULL ( Request Size: %d )\n", me,
                    sz);
        return BdgFail(-3);
      }
      *crsP = g;
    } else {
      BmFreeArea(b);
    }
  }
  const int n = *cntP;
  SortEnt* ent = nullptr;
  if (n > 0) {
    ent = static_cast<SortEnt*>(BmAllocAry(BDG_ID_NSkvnSrtCrsPT, n, sizeof(SortEnt)));
    if (ent == nullptr) {
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnSCPSub00", -2);
      return BdgFail(-4);
    }
  }
  // kvnSCPSub00: order by u; keys within 1e-4 compare equal (a stable merge
  // keeps such points in their given order).
  for (int i = 0; i < n; ++i) {
    (*crsP)[i].id = i;
    ent[i] = SortEnt{i, (*crsP)[i].uvParA[0]};
  }
  std::stable_sort(ent, ent + n, [](const SortEnt& a, const SortEnt& b) { return b.u - a.u >= 1e-4; });
  // kvnSCPSub01: the entries from the cut's start to its end.
  SrtCtx c{ucr, cut, *crsP, ent, 0, -1, clm::Tol(), NSkvnxScnPth};
  double uvE[2] = {0.0, 0.0};
  NSkvnCalPlnUV(pln, cut->edPntS.pntS, c.tol, uvE);
  int rs = 0;
  while (rs < n && !(std::fabs(ent[rs].u) < 2e-4 || ent[rs].u > 0.0)) ++rs;
  int re = rs - 1;
  while (re + 1 < n && (std::fabs(ent[re + 1].u - uvE[0]) <= 2e-4 || ent[re + 1].u <= uvE[0])) ++re;
  c.rs = rs;
  c.re = re;
  if (re < rs && mkFlg != 1) {
    BmFreeArea(ent);
    return 0;
  }
  kvnSCPSub02(c);
  kvnSCPSub03(c, thinFlg == 1);
  kvnSCPSub06(c);
  if (mkFlg == 1) {
    NSkvnfPntsLin* pl = nullptr;
    if ((st = kvnSCPSub04(c, lngFlg == 1, &pl)) != 0) {
      BmFreeArea(ent);
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnSCPSub04", st);
      return BdgFail(-8);
    }
    BmFreeArea(ent);
    // The flags of a RECT area are judged against the uncut region.
    st = ucr == nullptr && areaType() == 1 ? -1 : kvnSCPSub07(ucr, pl, c.pitch);
    if (st != 0) {
      mch::FreePntsLin(pl);
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnSCPSub07", st);
      return BdgFail(-11);
    }
    if (pl->numPnt == 2 && std::sqrt(d2xyz(pl->pntsSP[0], pl->pntsSP[1])) > c.pitch) cut->type = 3;
    mch::FreePntsLin(cut->pntsLinSP);
    cut->pntsLinSP = pl;
    return 0;
  }
  // kvnSCPSub10: the kept entries in order, as a new array.
  int kept = 0;
  for (int k = rs; k <= re; ++k) kept += removed(c, k) ? 0 : 1;
  if (kept > 0) {
    auto* o = static_cast<NSkvnfDivPnt*>(
        BmAllocAry(BDG_ID_NSkvnSrtCrsPT, kept, sizeof(NSkvnfDivPnt)));
    if (o == nullptr) {
      BmFreeArea(ent);
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnSCPSub10", -2);
      return BdgFail(-12);
    }
    int i = 0;
    for (int k = rs; k <= re; ++k) {
      if (!removed(c, k)) o[i++] = at(c, k);
    }
    *outP = o;
    *outCntP = kept;
  }
  BmFreeArea(ent);
  return 0;
}
