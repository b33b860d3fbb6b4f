// Clipping of the boundary lines at a divided area (BOND_HOLD ON): each
// boundary line keeps only its parts inside the area's clip loops, and
// those parts become its ranges. And the debug path file of boundary lines.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr char kMe[] = "NSkvnClpBndBD";

// One clip loop: 0 keeps the inside, 1 the outside, -1 not used.
struct ClipLoop {
  std::int32_t inoutFlg;
  std::int32_t numPnt;
  double (*pnts)[3];
};

const NSkvnfPntsLin* lineOf(const NSkvnfUnCutRng* r, int k) {
  return r != nullptr && k < r->numLinDat && r->linDatSP != nullptr ? &r->linDatSP[k] : nullptr;
}
int lineCount(const NSkvnfUnCutRng* r) { return r != nullptr ? r->numLinDat : 0; }

void freeLoops(ClipLoop* l, int n) {
  if (l == nullptr) return;
  for (int i = 0; i < n; ++i)
    if (l[i].pnts != nullptr) BmFreeArea(l[i].pnts);
  BmFreeArea(l);
}

void emptyEnd(NSkvnfCLPtInf* p) {
  std::memset(p, 0, sizeof(*p));
  p->clip = 1;
  p->useFlg = 1;
  p->par = 1.0e9;
  for (int a = 0; a < 3; ++a) p->pntS[a] = p->dblA[a] = 1.0e9;
  p->clippar = 1.0e9;
}

}  // namespace

// For a RING area: which side is inside (outFlg 1: the base side is kept
// outside). 0; 1 too few check points (no clipping); negative on failure.
int kvnCBBSub00(int trc, NSkvnfOffAreaDat* oad, NSkvnfUnCutRegion* ucr, int* outFlgP) {
  BDG_TRACE(BDG_ID_kvnCBBSub00, "kvnCBBSub00");
  (void)trc;
  if (oad == nullptr || ucr == nullptr || outFlgP == nullptr) return -1;
  *outFlgP = 0;
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  if (slv == nullptr || slv->areTyp != 2) return 0;
  const int b = lineCount(oad->basLinSP), a = lineCount(oad->astLinSP);
  if (b == 1 && a > 1) return 0;
  if (b > 1 && a == 1) {
    *outFlgP = 1;
    return 0;
  }
  if (b != 1 || a != 1) return -2;
  const double* chk[3];
  int nChk = 0;
  for (int d = 0; d < 2 && nChk < 3; ++d) {
    const NSkvnfUnCutRng* arr = d == 0 ? ucr->xScnSP : ucr->yScnSP;
    const int n = d == 0 ? ucr->numScnX : ucr->numScnY;
    for (int k = 0; k < n && arr != nullptr && nChk < 3; ++k)
      if (arr[k].numRng > 0 && arr[k].rngSP != nullptr) chk[nChk++] = arr[k].rngSP[0].clpStS.pntS;
  }
  if (nChk < 3) return 1;
  const NSkvnfPntsLin* bl = lineOf(oad->basLinSP, 0);
  const NSkvnfPntsLin* al = lineOf(oad->astLinSP, 0);
  int basCnt = 0, astCnt = 0;
  for (int k = 0; k < nChk; ++k) {
    double nr[3], prm = 0.0, db = 0.0, da = 0.0;
    int cnt = 0, same = 0;
    if (bl == nullptr || NSkvnGetNerPt(chk[k], 1, bl->pntsSP, nullptr, nullptr, bl->numPnt, nr, &cnt,
                                       &prm, 0.0, &same, &db) != 0)
      return -4;
    if (al == nullptr || NSkvnGetNerPt(chk[k], 1, al->pntsSP, nullptr, nullptr, al->numPnt, nr, &cnt,
                                       &prm, 0.0, &same, &da) != 0)
      return -5;
    if (db >= da)
      ++astCnt;
    else
      ++basCnt;
  }
  *outFlgP = astCnt >= basCnt ? 1 : 0;
  return 0;
}

// The clip loops of the area, thinned at DISTANCE and closed.
int kvnCBBSub01(int trc, NSkvnfOffAreaDat* oad, int outFlg, int* numP, ClipLoop** loopsP) {
  BDG_TRACE(BDG_ID_kvnCBBSub01, "kvnCBBSub01");
  *numP = 0;
  *loopsP = nullptr;
  if (oad == nullptr || (outFlg != 0 && outFlg != 1)) return -1;
  const std::uint8_t kind = NSkvnxPrmSet.slvPrmSP != nullptr ? NSkvnxPrmSet.slvPrmSP->areTyp : 0;
  const int nb = lineCount(oad->basLinSP), na = lineCount(oad->astLinSP);
  const int n = kind == 2 ? nb + na : 1;
  if (kind == 2 && n < 2) return -2;
  auto* loops = static_cast<ClipLoop*>(BmCAllocAry(bdg_trc.id(), n, sizeof(ClipLoop)));
  if (loops == nullptr) return -3;
  auto copy = [&](ClipLoop* l, const NSkvnfPntsLin* src) {
    l->pnts = static_cast<double(*)[3]>(BmAllocAry(bdg_trc.id(), src->numPnt + 1, sizeof(double[3])));
    if (l->pnts == nullptr) return false;
    std::memcpy(l->pnts, src->pntsSP, sizeof(double[3]) * static_cast<std::size_t>(src->numPnt));
    l->numPnt = src->numPnt;
    return true;
  };
  int st = 0;
  if (kind == 2) {
    for (int i = 0; i < n && st == 0; ++i) {
      const NSkvnfPntsLin* src = i < nb ? lineOf(oad->basLinSP, i) : lineOf(oad->astLinSP, i - nb);
      if (src == nullptr) {
        st = -4;
      } else if (src->numPnt < 1 || src->pntsSP == nullptr) {
        st = -5;
      } else if (!copy(&loops[i], src)) {
        st = -6;
      } else {
        loops[i].inoutFlg = i < nb ? outFlg : 1 - outFlg;
      }
    }
  } else if (kind == 3) {
    const NSkvnfPntsLin* src = lineOf(oad->basLinSP, 0);
    if (src == nullptr || src->numPnt < 1 || src->pntsSP == nullptr)
      st = -7;
    else if (!copy(&loops[0], src))
      st = -8;
  } else if (kind == 1) {
    int np = 0;
    double(*p)[3] = nullptr;
    if (NSkvnCnvMacAr(oad, &np, &p) != 0) {
      st = -9;
    } else {
      NSkvnfPntsLin tmp{};
      tmp.numPnt = np;
      tmp.pntsSP = p;
      if (np > 0 && !copy(&loops[0], &tmp)) st = -8;
      if (p != nullptr) BmFreeArea(p);
    }
  } else {
    const NSkvnfPntsLin* src = lineOf(oad->astLinSP, 0);
    if (src == nullptr || src->numPnt < 1 || src->pntsSP == nullptr)
      st = -10;
    else if (!copy(&loops[0], src))
      st = -11;
  }
  if (st != 0) {
    freeLoops(loops, n);
    return st;
  }
  const double d2 = clm::Dist() * clm::Dist();
  for (int i = 0; i < n; ++i) {
    ClipLoop& l = loops[i];
    int k = l.numPnt > 0 ? 1 : 0;
    for (int j = 1; j < l.numPnt; ++j) {
      const double dx = l.pnts[j][0] - l.pnts[k - 1][0], dy = l.pnts[j][1] - l.pnts[k - 1][1],
                   dz = l.pnts[j][2] - l.pnts[k - 1][2];
      if (dx * dx + dy * dy + dz * dz >= d2) std::memcpy(l.pnts[k++], l.pnts[j], sizeof(double[3]));
    }
    if (k < 2) {
      l.inoutFlg = -1;
      l.numPnt = k;
      continue;
    }
    const double dx = l.pnts[k - 1][0] - l.pnts[0][0], dy = l.pnts[k - 1][1] - l.pnts[0][1],
                 dz = l.pnts[k - 1][2] - l.pnts[0][2];
    if (dx * dx + dy * dy + dz * dz >= d2)
      std::memcpy(l.pnts[k++], l.pnts[0], sizeof(double[3]));  // room for one more was kept
    else
      std::memcpy(l.pnts[k - 1], l.pnts[0], sizeof(double[3]));
    l.numPnt = k;
  }
  if (trc != 0) {
    BdgSnpLinF("%s CLIP LOOP INFO : *numclpP=%d", "kvnCBBSub01", n);
    for (int i = 0; i < n; ++i)
      BdgSnpLinF("%s [%2d] numpnt=%d, inoutFlg=%d", "kvnCBBSub01", i, loops[i].numPnt, loops[i].inoutFlg);
  }
  *numP = n;
  *loopsP = loops;
  return 0;
}

// The point at parameter t of n points (n >= 2). 0; -1 input.
int kvnCBBSub02(int trc, int n, const double (*pnts)[3], double t, double* pnt) {
  BDG_TRACE(BDG_ID_kvnCBBSub02, "kvnCBBSub02");
  (void)trc;
  if (pnts == nullptr || pnt == nullptr || n < 2 || t < -1e-6 || t > n - 1 + 1e-6) return -1;
  int i = static_cast<int>(std::floor(t));
  const double f = t - i;
  if (i < 0) i = 0;
  if (std::fabs(f) < 1e-6) {
    std::memcpy(pnt, pnts[i < n - 1 ? i : n - 1], sizeof(double[3]));
  } else if (std::fabs(1.0 - f) < 1e-6) {
    std::memcpy(pnt, pnts[i + 1 < n - 1 ? i + 1 : n - 1], sizeof(double[3]));
  } else {
    const int j = i >= n - 1 ? n - 2 : i;
    for (int a = 0; a < 3; ++a) pnt[a] = (1.0 - f) * pnts[j][a] + f * pnts[j + 1][a];
  }
  return 0;
}

// The box (minimum x, y, z, maximum x, y, z) of the part from s to e.
int kvnCBBSub03(int trc, int n, const double (*pnts)[3], double s, const double* sp, double e,
                const double* ep, double* box) {
  BDG_TRACE(BDG_ID_kvnCBBSub03, "kvnCBBSub03");
  (void)trc;
  if (pnts == nullptr || box == nullptr || n < 2 || s < -1e-6 || s > n - 1 + 1e-6 || e < -1e-6 ||
      e > n - 1 + 1e-6 || e < s - 1e-6)
    return -1;
  for (int a = 0; a < 3; ++a) {
    box[a] = 1.0e9;
    box[3 + a] = -1.0e9;
  }
  auto take = [&](const double* p) {
    for (int a = 0; a < 3; ++a) {
      box[a] = std::fmin(box[a], p[a]);
      box[3 + a] = std::fmax(box[3 + a], p[a]);
    }
  };
  const int last = std::min(static_cast<int>(std::floor(e)), n - 1);
  for (int i = static_cast<int>(std::floor(s)) + 1; i <= last; ++i)
    if (i >= 0) take(pnts[i]);
  take(sp);
  take(ep);
  return 0;
}

int NSkvnClpBndBD(NSkvnfBndLine* bnd, NSkvnfUnCutRegion* ucr, NSplbfEltPPts* ofsPth,
                  NSkvnfOffAreaDat* oad) {
  BDG_TRACE(BDG_ID_NSkvnClpBndBD, "NSkvnClpBndBD");
  (void)ofsPth;
  if (NSkvnxBndHldFlg != 1) return 0;
  if (bnd == nullptr || ucr == nullptr || oad == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", kMe);
    return BdgFail(-1);
  }
  if (bnd->numLin < 1 || bnd->linSP == nullptr) return 0;
  const bool trc = bdg_trc.snapping();
  int outFlg = 0;
  int st = kvnCBBSub00(trc ? 1 : 0, oad, ucr, &outFlg);
  if (st == 1) return 0;
  if (st < 0) {
    std::printf("\n[%s ERROR] on %s(%d)\n", kMe, "kvnCBBSub00", st);
    return BdgFail(-4);
  }
  int nLoop = 0;
  ClipLoop* loops = nullptr;
  st = kvnCBBSub01(trc ? 1 : 0, oad, outFlg, &nLoop, &loops);
  if (st != 0 || nLoop == 0) {
    std::printf("\n[%s ERROR] on %s(%d)\n", kMe, "kvnCBBSub01", st);
    freeLoops(loops, nLoop);
    return BdgFail(-5);
  }
  const double tolA[2] = {clm::Dist(), NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->ang : 0.0};
  const double minLen = 10.0 * clm::Tol();
  int rc = 0;
  for (int li = 0; li < bnd->numLin && rc == 0; ++li) {
    NSkvnfUnCutRng& bl = bnd->linSP[li];
    const NSkvnfPntsLin* l = lineOf(&bl, 0);
    if (l == nullptr || l->numPnt < 2 || l->pntsSP == nullptr) continue;
    if (trc) BdgSnpLinF("%s (%4d) Clip Bnd-Line START, numPnt=%d", kMe, li, l->numPnt);
    const int n = l->numPnt;
    auto* pos = static_cast<double(*)[3]>(BmAllocAry(bdg_trc.id(), n, sizeof(double[3])));
    auto* prm = static_cast<double*>(BmAllocAry(bdg_trc.id(), 2, sizeof(double)));
    if (pos == nullptr || prm == nullptr) {
      std::printf("\n[%s ERROR] Memory Alloc, Request Size: %d\n", kMe, pos == nullptr ? n * 24 : 16);
      if (pos != nullptr) BmFreeArea(pos);
      if (prm != nullptr) BmFreeArea(prm);
      rc = -2;
      break;
    }
    std::memcpy(pos, l->pntsSP, sizeof(double[3]) * static_cast<std::size_t>(n));
    int num = 1;
    prm[0] = 0.0;
    prm[1] = n - 1;
    for (int k = 0; k < nLoop && num > 0; ++k) {
      if (loops[k].inoutFlg == -1) continue;
      st = NSkvnClpArePL(n, pos, loops[k].numPnt, loops[k].pnts, 0, tolA, minLen, 4, 2,
                         loops[k].inoutFlg, 0, ucr, &num, &prm);
      if (st != 0) {
        std::printf("\n[%s ERROR] on NSkvnClpArePL(%d)\n", kMe, st);
        rc = -6;
        break;
      }
    }
    if (rc == 0) {
      if (bl.rngSP != nullptr) BmFreeArea(bl.rngSP);
      bl.rngSP = nullptr;
      bl.numRng = 0;
      if (num > 0) {
        bl.rngSP = static_cast<NSkvnfScnRng*>(BmAllocAry(bdg_trc.id(), num, sizeof(NSkvnfScnRng)));
        if (bl.rngSP == nullptr) {
          std::printf("\n[%s ERROR] Memory Alloc, Request Size: %d\n", kMe,
                      num * static_cast<int>(sizeof(NSkvnfScnRng)));
          rc = -2;
        }
      }
      for (int r = 0; r < num && rc == 0; ++r) {
        NSkvnfScnRng& g = bl.rngSP[r];
        std::memset(&g, 0, sizeof(g));
        for (int a = 0; a < 3; ++a) {
          g.boxA[a] = 1.0e9;
          g.boxA[3 + a] = -1.0e9;
        }
        for (NSkvnfCLPtInf* e : {&g.rngStS, &g.rngEdS, &g.clpStS, &g.clpEdS}) emptyEnd(e);
        double s = prm[2 * r], e = prm[2 * r + 1];
        double sp[3], ep[3];
        if (std::fabs(s) >= 1e-6) {
          if ((st = kvnCBBSub02(0, n, pos, s, sp)) != 0) {
            std::printf("\n[%s ERROR] on %s(%d)\n", kMe, "kvnCBBSub02", st);
            rc = -7;
            break;
          }
        } else {
          s = 0.0;
          std::memcpy(sp, pos[0], sizeof sp);
        }
        if (std::fabs(e - (n - 1)) >= 1e-6) {
          if ((st = kvnCBBSub02(0, n, pos, e, ep)) != 0) {
            std::printf("\n[%s ERROR] on %s(%d)\n", kMe, "kvnCBBSub02", st);
            rc = -7;
            break;
          }
        } else {
          e = n - 1;
          std::memcpy(ep, pos[n - 1], sizeof ep);
        }
        g.type = 3;
        if ((st = kvnCBBSub03(0, n, pos, s, sp, e, ep, g.boxA)) != 0) {
          std::printf("\n[%s ERROR] on %s(%d)\n", kMe, "kvnCBBSub03", st);
          rc = -8;
          break;
        }
        for (int side = 0; side < 2; ++side) {
          NSkvnfCLPtInf& c = side == 0 ? g.clpStS : g.clpEdS;
          std::memset(&c, 0, sizeof(c));
          c.no = r;
          c.type = side == 0 ? 1 : 2;
          c.clip = 1;
          c.useFlg = 1;
          c.clipCLNo = -1;
          c.par = side == 0 ? s : e;
          std::memcpy(c.pntS, side == 0 ? sp : ep, sizeof(double[3]));
          c.clippar = -1.0e9;
        }
        g.rngStS = g.clpStS;
        g.rngEdS = g.clpEdS;
        bl.numRng = r + 1;
      }
    }
    if (prm != nullptr) BmFreeArea(prm);
    BmFreeArea(pos);
  }
  freeLoops(loops, nLoop);
  return rc != 0 ? BdgFail(rc) : 0;
}

int NSkvnPutBndFL(const char* filNam, int type, NSkvnfBndLine* bnd) {
  BDG_TRACE(BDG_ID_NSkvnPutBndFL, "NSkvnPutBndFL");
  static const char me[] = "NSkvnPutBndFL";
  if (filNam == nullptr || bnd == nullptr || type < 0 || type > 2) return BdgFail(-1);
  NSkvnfCmnFL file{};
  bool open = false;
  int rc = 0;
  const double rad = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->toolRad : 0.0;
  // The file is opened with the first path written: no paths, no file.
  auto write = [&](int n, const double (*p)[3]) {
    if (!open) {
      if (NSkvnOpnCmnFL(&file, filNam, rad) != 0) return false;
      open = true;
    }
    NSkvnPutCmnFL(&file, n, p);
    return true;
  };
  double mtx[16];
  if (type == 2) {
    double model[16];
    if (NSapiGetMtx02(model) != 0 || zfMtxApply(4, model, mtx) != 0) rc = -1;
  }
  for (int li = 0; li < bnd->numLin && bnd->linSP != nullptr && rc == 0; ++li) {
    NSkvnfUnCutRng& bl = bnd->linSP[li];
    const NSkvnfPntsLin* l = lineOf(&bl, 0);
    if (type == 1) {
      for (int r = 0; r < bl.numRng && bl.rngSP != nullptr && rc == 0; ++r) {
        if (bl.rngSP[r].type == NSkvncRngDel) continue;
        int n = 0;
        double(*p)[3] = nullptr;
        double par[2] = {0.0, 0.0};
        const int st = NSkvnGetClpPT(8, &bl, r, -1, &n, &p, par);
        if (st < 0) {
          std::printf("\n[%s ERROR(%d)] on NSkvnGetClpPT\n", me, -2);
          rc = -2;
        } else if (st == 0 && n > 1 && !write(n, p)) {
          rc = -1;
        }
        if (p != nullptr) BmFreeArea(p);
      }
      continue;
    }
    if (l == nullptr || l->numPnt < 1 || l->pntsSP == nullptr) continue;
    if (type == 0) {
      if (!write(l->numPnt, l->pntsSP)) rc = -1;
      continue;
    }
    auto* q = static_cast<double(*)[3]>(BmAllocAry(bdg_trc.id(), l->numPnt, sizeof(double[3])));
    if (q == nullptr) {
      std::printf("\n[%s ERROR] on Memory Alloc\n", me);
      rc = -3;
      break;
    }
    for (int i = 0; i < l->numPnt; ++i)
      for (int a = 0; a < 3; ++a)
        q[i][a] = mtx[4 * a] * l->pntsSP[i][0] + mtx[4 * a + 1] * l->pntsSP[i][1] +
                  mtx[4 * a + 2] * l->pntsSP[i][2] + mtx[4 * a + 3];
    if (!write(l->numPnt, q)) rc = -1;
    BmFreeArea(q);
  }
  if (open) NSkvnClsCmnFL(&file);
  return rc != 0 ? BdgFail(rc) : 0;
}
