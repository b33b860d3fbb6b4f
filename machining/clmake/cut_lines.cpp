// Cut lines of a divided CL: every cut position of the guide division gets
// the polyline in which its cutting plane crosses the machining area. The
// lines go to the point-line work file; positions without a line are
// retried with re-aimed ends; in a RECT area the positions at both ends
// whose lines cross the first or last cutting plane are removed. The cut
// positions can be kept in (DBGFLNUM W) and read from (R) a file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "base/bm.h"
#include "base/le_bytes.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"

namespace {

constexpr char kDbgNumFile[] = "./path/DbgFlNum";
constexpr int kRecSize = 264;
constexpr int kPntSize = 112;

bool dbgOn() { return NSkvnxDbgMode == 0; }
int areaKind() { return NSkvnxPrmSet.slvPrmSP != nullptr ? NSkvnxPrmSet.slvPrmSP->areTyp : 0; }

// The point line of the guide line that leads the division.
const NSkvnfPntsLin* guideLine(const NSkvnfOffAreaDat* oad, const NSkvnfGudRng* gud) {
  const NSkvnfUnCutRng* r = gud->baseCrv == 1 ? oad->basLinSP : oad->astLinSP;
  if (r == nullptr || r->numLinDat < 1 || r->linDatSP == nullptr) return nullptr;
  return r->linDatSP;
}

// Cross points of the plane with a polyline in check mode mode over all its
// segments, its own ends as the replacement points, u bounded by uMax.
int crossLine(const NSkvnfPntsLin* l, const NSkvnfCutPln* pln, int mode, double uMax, int* cntP,
              int* capP, NSkvnfDivPnt** arrP) {
  const int n = l->numPnt;
  const int pos[2] = {0, n - 2};
  double ends[2][3];
  std::memcpy(ends[0], l->pntsSP[0], sizeof ends[0]);
  std::memcpy(ends[1], l->pntsSP[n - 1], sizeof ends[1]);
  return NSkvnCrsPlyPL(2, n, nullptr, l->pntsSP, nullptr, pln, mode, pos, ends, uMax, cntP, capP,
                       arrP);
}

void pntOut(unsigned char* b, const NSkvnfDivPnt& p) {
  std::memset(b, 0, kPntSize);
  BfPutI32(b, p.id);
  BfPutI32(b + 4, p.crvID);
  BfPutI32(b + 8, p.refCrv);
  b[12] = p.useFlg;
  BfPutF64(b + 16, p.tPar);
  for (int k = 0; k < 2; ++k) BfPutF64(b + 24 + 8 * k, p.uvParA[k]);
  for (int k = 0; k < 3; ++k) {
    BfPutF64(b + 40 + 8 * k, p.pntS[k]);
    BfPutF64(b + 64 + 8 * k, p.nrmVctS[k]);
    BfPutF64(b + 88 + 8 * k, p.tngVctS[k]);
  }
}

void pntIn(const unsigned char* b, NSkvnfDivPnt* p) {
  std::memset(p, 0, sizeof *p);
  p->id = BfGetI32(b);
  p->crvID = BfGetI32(b + 4);
  p->refCrv = BfGetI32(b + 8);
  p->useFlg = b[12];
  p->tPar = BfGetF64(b + 16);
  for (int k = 0; k < 2; ++k) p->uvParA[k] = BfGetF64(b + 24 + 8 * k);
  for (int k = 0; k < 3; ++k) {
    p->pntS[k] = BfGetF64(b + 40 + 8 * k);
    p->nrmVctS[k] = BfGetF64(b + 64 + 8 * k);
    p->tngVctS[k] = BfGetF64(b + 88 + 8 * k);
  }
}

// Copies the run [first, last] of positions without a cut line behind
// itself: the array grows by the run's length, ids follow the indices.
int kvnCA1Sub00(int trcFlg, int* numP, NSkvnfCutPos** cutP, const int* run, int* lastCopyP) {
  BDG_TRACE(BDG_ID_kvnCA1Sub00, "kvnCA1Sub00");
  (void)trcFlg;
  if (cutP == nullptr || *cutP == nullptr) return -1;
  const int n = run[1] - run[0] + 1;
  const int cnt = *numP;
  auto* g = static_cast<NSkvnfCutPos*>(BmReallocAry(*cutP, cnt + n, sizeof(NSkvnfCutPos)));
  if (g == nullptr) return -2;
  *cutP = g;
  std::memmove(&g[run[1] + 1 + n], &g[run[1] + 1],
               sizeof(NSkvnfCutPos) * static_cast<std::size_t>(cnt - run[1] - 1));
  std::memcpy(&g[run[1] + 1], &g[run[0]], sizeof(NSkvnfCutPos) * static_cast<std::size_t>(n));
  // A copy never shares the point line of its original.
  for (int i = run[1] + 1; i <= run[1] + n; ++i) g[i].pntsLinSP = nullptr;
  *numP = cnt + n;
  for (int i = 0; i < *numP; ++i) g[i].id = i;
  *lastCopyP = run[1] + n;
  return 0;
}

// Re-aims the run at the position before it (end points) and its copies at
// the position after them (start points), on the matching guide line.
int kvnCA1Sub01(int trcFlg, const NSkvnfGudRng* gud, int num, NSkvnfCutPos* cut, const int* run,
                int lastCopy) {
  BDG_TRACE(BDG_ID_kvnCA1Sub01, "kvnCA1Sub01");
  (void)trcFlg;
  if (cut == nullptr || gud == nullptr) return -1;
  const bool base = gud->baseCrv == 1;
  const NSkvnfCutPos& before = cut[run[0] > 0 ? run[0] - 1 : 0];
  const NSkvnfDivPnt ed = base ? before.edPntS : before.stPntS;
  for (int i = run[0]; i <= run[1]; ++i) cut[i].edPntS = ed;
  const NSkvnfCutPos& after = cut[std::min(lastCopy + 1, num - 1)];
  const NSkvnfDivPnt st = base ? after.stPntS : after.edPntS;
  for (int i = run[1] + 1; i <= lastCopy; ++i) cut[i].stPntS = st;
  return 0;
}

}  // namespace

int NSkvnCutAre00(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd, int numOut,
                  double (*outPnts)[3], NSkvnfGudRng* gud, NSkvnfCutPos* cut) {
  BDG_TRACE(BDG_ID_NSkvnCutAre00, "NSkvnCutAre00");
  static const char me[] = "NSkvnCutAre00";
  (void)outPnts;
  if (ucr == nullptr || oad == nullptr || gud == nullptr || cut == nullptr ||
      (NSkvnxBndHldFlg == 1 && bnd == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  const double t = std::min(clm::Tol(), 0.001);
  auto noLine = [cut] {
    clm::FreePntsLin(cut->pntsLinSP);
    cut->pntsLinSP = nullptr;
    cut->type = 4;
    return 0;
  };
  NSkvnfCutPln pln{};
  int st = NSkvnMakCutPL(cut, &pln);
  if (st == -8) return noLine();  // the position gives no plane at all
  if (st != 0) {
    std::printf("\n[%s ERROR] on NSkvnMakCutPL(): %d\n", me, st);
    return -4;
  }
  int cnt = 0, cap = 0, wcap = 0;
  NSkvnfDivPnt *arr = nullptr, *wrk = nullptr, *al = nullptr;
  auto done = [&](int status) {
    for (NSkvnfDivPnt* p : {arr, wrk, al})
      if (p != nullptr) BmFreeArea(p);
    return status;
  };
  // The plane must not run back across its own guide line.
  const NSkvnfPntsLin* gl = guideLine(oad, gud);
  if (!(areaKind() == 2 && gud->numArea == 1) && gl != nullptr && gl->numPnt >= 2 &&
      gl->pntsSP != nullptr) {
    if ((st = NSkvnCalPlnUV(&pln, cut->edPntS.pntS, t, cut->edPntS.uvParA)) != 0) {
      std::printf("\n[%s ERROR] at NSkvnCalPlnUV(): %d\n", me, st);
      return -15;
    }
    st = crossLine(gl, &pln, 20, cut->edPntS.uvParA[0], &cnt, &cap, &arr);
    if (st != 0) {
      std::printf("\n[%s ERROR] on NSkvnCrsPlyPL(): %d\n", me, st);
      return done(-5);
    }
    for (int i = 0; i < cnt; ++i)
      for (int k = 0; k < 3; ++k)
        if (std::fabs(arr[i].pntS[k] - cut->stPntS.pntS[k]) >= 0.01) return done(noLine());
    BmFreeArea(arr);
    arr = nullptr;
    cnt = cap = 0;
  }
  std::int32_t scnRng[4];
  if ((st = NSkvnCrsChk00(ucr, &pln, cut, scnRng)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnCrsChk00(): %d\n", me, st);
    return done(-6);
  }
  if ((st = NSkvnCalCrs00(ucr, &pln, scnRng, &cnt, &cap, &arr, &wcap, &wrk)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnCalCrs00(): %d\n", me, st);
    return done(-9);
  }
  int na = 0, capA = 0;
  if ((st = NSkvnCrsPlnAL(oad, &pln, cut, 10, &na, &capA, &al)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnCrsPlnAL(): %d\n", me, st);
    return done(-7);
  }
  if (na > 0 && (st = NSkvnStkCrsPT(&cnt, &cap, &arr, na, al, 4)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnStkCrsPT(): %d\n", me, st);
    return done(-10);
  }
  if (cnt > 0) {
    const int sz = BmArySize(cnt, sizeof(NSkvnfDivPnt));
    auto* g = static_cast<NSkvnfDivPnt*>(BmReallocArea(arr, sz));
    if (g == nullptr) {
      std::printf("\n[%s ERROR] Return BmReallocArea() return NULL ( Request Size: %d )\n", me,
                  sz);
      return done(-3);
    }
    arr = g;
  }
  st = NSkvnSrtCrsPT(ucr, bnd, cut, &pln, &cnt, &arr, numOut, 0, 0, 1, 1, 1, nullptr, nullptr);
  if (st != 0) {
    std::printf("\n[%s ERROR] on NSkvnSrtCrsPT(): %d\n", me, st);
    return done(-8);
  }
  done(0);
  NSkvnfPntsLin* l = cut->pntsLinSP;
  bool inside = false;
  for (int i = 0; l != nullptr && l->flgP != nullptr && i < l->numPnt; ++i)
    inside = inside || l->flgP[i] == 1;
  if (l == nullptr || l->numPnt <= 0 || !inside) return noLine();
  int kept = 0;
  st = NSkvnHsiCutLN(2, cut->stPntS.pntS, cut, l->numPnt, &kept, l, nullptr);
  if (st < 0) return -4;
  if (st == 1) return noLine();
  if ((st = NSkvnMbkCutLN(cut)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnMbkCutLN(): %d\n", me, st);
    return -11;
  }
  if ((st = NSkvnCalLngLN(l, &cut->crvLng)) != 0) {
    std::printf("\n[%s ERROR] at NSkvnCalLngLN(): %d\n", me, st);
    return -12;
  }
  if (gud->baseCrv == 2 && (st = NSkvnRevDirLN(cut)) != 0) {
    std::printf("\n[%s ERROR] on %s(): %d\n", me, "NSkvnRevDirLN", st);
    return -13;
  }
  if ((st = NSkvnWrtPntLN(NSkvnxWrkFileIDA[0], l, &cut->fp)) != 0) {
    std::printf("\n[%s ERROR] at NSkvnWrtPntLN(): %d\n", me, st);
    return -14;
  }
  clm::ClearPntsLin(l);
  return 0;
}

int NSkvnCutAre01(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd, int numOut,
                  double (*outPnts)[3], NSkvnfGudRng* gud, int* numP, NSkvnfCutPos** cutP) {
  BDG_TRACE(BDG_ID_NSkvnCutAre01, "NSkvnCutAre01");
  static const char me[] = "NSkvnCutAre01";
  if (ucr == nullptr || oad == nullptr || gud == nullptr || numP == nullptr || cutP == nullptr ||
      *cutP == nullptr || (NSkvnxBndHldFlg == 1 && bnd == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  for (int i = 0; i < *numP;) {
    if ((*cutP)[i].type != 4) {
      ++i;
      continue;
    }
    int run[2] = {i, i};
    while (run[1] + 1 < *numP && (*cutP)[run[1] + 1].type == 4) ++run[1];
    if (run[1] + 1 >= *numP) break;  // a run at the end stays as it is
    int lastCopy = 0;
    int st = kvnCA1Sub00(0, numP, cutP, run, &lastCopy);
    if (st != 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnCA1Sub00", st);
      return -5;
    }
    if ((st = kvnCA1Sub01(0, gud, *numP, *cutP, run, lastCopy)) != 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnCA1Sub01", st);
      return -6;
    }
    for (int k = run[0]; k <= lastCopy; ++k) {
      NSkvnfCutPos* c = &(*cutP)[k];
      c->type = 0;
      c->fp = -1;
      st = NSkvnCutAre00(ucr, oad, bnd, numOut, outPnts, gud, c);
      if (st == -3 || st == -14) {
        // Memory and work-file failures are not geometry: they end the run.
        std::printf("\n[%s ERROR] on %s(): %d\n", me, "NSkvnCutAre00", st);
        return -7;
      }
      if (st != 0) {
        clm::FreePntsLin(c->pntsLinSP);
        c->pntsLinSP = nullptr;
        c->type = 4;
      }
    }
    i = lastCopy + 1;
  }
  return 0;
}

int NSkvnDelCrsML(int* numP, NSkvnfCutPos** cutP, int* sideFlgP) {
  BDG_TRACE(BDG_ID_NSkvnDelCrsML, "NSkvnDelCrsML");
  static const char me[] = "NSkvnDelCrsML";
  if (numP == nullptr || cutP == nullptr || *cutP == nullptr || sideFlgP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  NSkvnfCutPos* cut = *cutP;
  const int n = *numP;
  int first = 0, last = n - 1;
  // Side 0 from the start, side 1 from the end; dir steps inward.
  for (int side = 0; side < 2; ++side) {
    const int dir = side == 0 ? 1 : -1;
    int i0 = side == 0 ? first : last;
    while (i0 >= first && i0 <= last && cut[i0].type == 4) i0 += dir;
    if (i0 < first || i0 > last) break;  // no position with a cut line: nothing goes
    NSkvnfCutPln pln{};
    int st = NSkvnMakCutPL(&cut[i0], &pln);
    if (st != 0) {
      std::printf("\n[%s ERROR] at NSkvnMakCutPL(): %d\n", me, st);
      return -2;
    }
    int j = i0 + dir;
    for (; j >= first && j <= last; j += dir) {
      if (cut[j].pntsLinSP == nullptr) continue;
      NSkvnfPntsLin l{};
      st = NSkvnRedPntLN(j, NSkvnxWrkFileIDA[0], cut[j].fp, &l, nullptr);
      if (st < 0) {
        if (dbgOn()) {
          std::printf("\n[%s ERROR] at NSkvnRedPntLN(): %d\n", me, st);
          std::printf("\tjR:%d fp:%d\n", j, cut[j].fp);
        }
        return -5;
      }
      int crs = 0;
      st = l.numPnt >= 2 && l.pntsSP != nullptr
               ? crossLine(&l, &pln, 13, cut[j].edPntS.uvParA[0], &crs, nullptr, nullptr)
               : 0;
      clm::ClearPntsLin(&l);
      if (st != 0) {
        std::printf("\n[%s ERROR] at NSkvnCrsPlyPL(): %d\n", me, st);
        return -3;
      }
      if (crs == 0) break;
    }
    if (side == 0 && j > 1) first = j;
    if (side == 1 && j < n - 2) last = j;
  }
  if (last < first) last = first - 1;
  const int keep = last - first + 1;
  if (keep < n) {
    for (int i = 0; i < n; ++i)
      if (i < first || i > last) clm::FreePntsLin(cut[i].pntsLinSP);
    std::memmove(cut, cut + first, sizeof(NSkvnfCutPos) * static_cast<std::size_t>(keep));
    const int sz = BmArySize(std::max(keep, 1), sizeof(NSkvnfCutPos));
    auto* g = static_cast<NSkvnfCutPos*>(BmReallocArea(cut, sz));
    if (g == nullptr) {
      std::printf("\n[%s ERROR] Return BmReallocArea() return NULL ( Request Size: %d )\n", me, sz);
      *numP = keep;  // the kept positions are at the front of the old array
      return -4;
    }
    *cutP = g;
    *numP = keep;
    if (first > 0) *sideFlgP = 1;
    if (last < n - 1) *sideFlgP = first > 0 ? 3 : 2;
  }
  return 0;
}

int NSkvnPutDbgNM(const char* name, int num, NSkvnfCutPos* cut) {
  BDG_TRACE(BDG_ID_NSkvnPutDbgNM, "NSkvnPutDbgNM");
  static const char me[] = "NSkvnPutDbgNM";
  if (name == nullptr || num <= 0 || cut == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  const int h = Bfopn(Bfhost(), name, "DW+", "B");
  int st = h < 0 ? h : Bfseek(h, 0, "T");
  if (st < 0) {
    std::printf("\n[%s ERROR] at Bfseek(): %d\n", me, st);
    if (h >= 0) Bfcls(h);
    return -2;
  }
  unsigned char head[4];
  BfPutI32(head, num);
  if ((st = Bfwrt(h, 4, head)) != 0) {
    std::printf("\n[%s ERROR] Write Heder: %d\n", me, st);
    Bfcls(h);
    return -3;
  }
  unsigned char rec[kRecSize];
  for (int i = 0; i < num; ++i) {
    const NSkvnfCutPos& c = cut[i];
    std::memset(rec, 0, sizeof rec);  // padding and the point-line slot stay 0
    BfPutI32(rec, c.id);
    BfPutI32(rec + 4, c.rngID);
    BfPutI32(rec + 8, c.fp);
    BfPutI32(rec + 12, c.useTngVct);
    BfPutI32(rec + 16, c.type);
    BfPutF64(rec + 24, c.crvLng);
    pntOut(rec + 32, c.stPntS);
    pntOut(rec + 144, c.edPntS);
    if ((st = Bfwrt(h, kRecSize, rec)) != 0) {
      std::printf("\n[%s ERROR] Write Data: %d\n", me, st);
      Bfcls(h);
      return -4;
    }
  }
  Bfcls(h);
  return 0;
}

int NSkvnGetDbgNM(const char* name, int* numP, NSkvnfCutPos** cutP) {
  BDG_TRACE(BDG_ID_NSkvnGetDbgNM, "NSkvnGetDbgNM");
  static const char me[] = "NSkvnGetDbgNM";
  if (name == nullptr || numP == nullptr || cutP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  const int h = Bfopn(Bfhost(), name, "DR", "B");
  int st = h < 0 ? h : Bfseek(h, 0, "B");
  const int size = st < 0 ? st : Bftel(h);
  st = size < 0 ? size : Bfseek(h, 0, "T");
  if (st < 0) {
    std::printf("\n[%s ERROR] at Bfseek(): %d\n", me, st);
    if (h >= 0) Bfcls(h);
    return -2;
  }
  unsigned char head[4];
  if ((st = Bfred(h, 4, head)) != 4) {
    std::printf("\n[%s ERROR] Get Heder: %d\n", me, st);
    Bfcls(h);
    return -3;
  }
  const std::int32_t n = BfGetI32(head);
  if (n == 0) {
    std::printf("\n[%s ERROR] numClMkLinP = 0\n", me);
    Bfcls(h);
    return -4;
  }
  // The count must be what the file holds.
  if (n < 0 || static_cast<std::int64_t>(n) * kRecSize > static_cast<std::int64_t>(size) - 4) {
    Bfcls(h);
    return -6;
  }
  auto* cut = static_cast<NSkvnfCutPos*>(BmCAllocAry(bdg_trc.id(), n, sizeof(NSkvnfCutPos)));
  if (cut == nullptr) {
    std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", me,
                static_cast<int>(n * static_cast<std::int64_t>(sizeof(NSkvnfCutPos))));
    Bfcls(h);
    return -5;
  }
  unsigned char rec[kRecSize];
  for (int i = 0; i < n; ++i) {
    NSkvnfCutPos& c = cut[i];
    if (Bfred(h, kRecSize, rec) != kRecSize) {
      clm::FreeCutPos(i, cut);
      Bfcls(h);
      return -6;
    }
    c.id = BfGetI32(rec);
    c.rngID = BfGetI32(rec + 4);
    c.fp = BfGetI32(rec + 8);
    c.useTngVct = BfGetI32(rec + 12);
    c.type = BfGetI32(rec + 16);
    c.crvLng = BfGetF64(rec + 24);
    pntIn(rec + 32, &c.stPntS);
    pntIn(rec + 144, &c.edPntS);
    c.pntsLinSP = nullptr;
    if (c.type == 4) continue;
    c.pntsLinSP = static_cast<NSkvnfPntsLin*>(BmCAllocArea(bdg_trc.id(), sizeof(NSkvnfPntsLin)));
    if (c.pntsLinSP == nullptr) {
      std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", me,
                  static_cast<int>(sizeof(NSkvnfPntsLin)));
      clm::FreeCutPos(i, cut);
      Bfcls(h);
      return -5;
    }
  }
  Bfcls(h);
  *numP = n;
  *cutP = cut;
  return 0;
}

int NSkvnMakCutLN(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd, int numOut,
                  double (*outPnts)[3], NSkvnfGudRng* gud, int* numCutP, NSkvnfCutPos** cutP,
                  int* sideFlgP) {
  BDG_TRACE(BDG_ID_NSkvnMakCutLN, "NSkvnMakCutLN");
  static const char me[] = "NSkvnMakCutLN";
  NSkvnxOpId = 52000;
  if (dbgOn() && NSkvnxOpStop == 52000) {
    std::printf("\n[%s STOP] Stop ID = %d\n", me, 52000);
    return 999;
  }
  const bool readFile = NSkvnxDbgFlNum == 1;
  if (ucr == nullptr || oad == nullptr || numCutP == nullptr || cutP == nullptr ||
      sideFlgP == nullptr || (!readFile && *cutP == nullptr) ||
      (NSkvnxBndHldFlg == 1 && bnd == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  int st = 0;
  if (readFile) {
    clm::FreeCutPos(*numCutP, *cutP);
    *cutP = nullptr;
    *numCutP = 0;
    if ((st = NSkvnGetDbgNM(kDbgNumFile, numCutP, cutP)) != 0) {
      std::printf("\n[%s ERROR] at NSkvnGetDbgNM(): %d\n", me, st);
      return -9;
    }
  } else {
    for (int i = 0; i < *numCutP; ++i) {
      NScmnBatPrg("  NSkvnCutAre00()", 2, i, *numCutP);
      if ((st = NSkvnCutAre00(ucr, oad, bnd, numOut, outPnts, gud, &(*cutP)[i])) != 0) {
        if (dbgOn())
          std::printf("\n[%s ERROR] at NSkvnCutAre00(): %d CLMKLin No=%d\n", me, st, i);
        return -4;
      }
    }
    if (bdg_trc.snapping()) clm::DbgCutLines("./path/CLMKLin0", *numCutP, *cutP);
    NScmnBatPrg("  NSkvnCutAre01()", 0, 0, 0);
    if ((st = NSkvnCutAre01(ucr, oad, bnd, numOut, outPnts, gud, numCutP, cutP)) != 0) {
      std::printf("\n[%s ERROR] at NSkvnCutAre01(): %d\n", me, st);
      return -5;
    }
    if (NSkvnxDbgFlNum == 2 && (st = NSkvnPutDbgNM(kDbgNumFile, *numCutP, *cutP)) != 0) {
      std::printf("\n[%s ERROR] at NSkvnPutDbgNM(): %d\n", me, st);
      return -10;
    }
  }
  if (bdg_trc.snapping()) clm::DbgCutLines("./path/CLMKLin1", *numCutP, *cutP);
  if (areaKind() == 1 && (st = NSkvnDelCrsML(numCutP, cutP, sideFlgP)) < 0) {
    std::printf("\n[%s ERROR] at NSkvnDelCrsML(): %d\n", me, st);
    return -8;
  }
  if (bdg_trc.snapping()) clm::DbgCutLines("./path/CLMKLin2", *numCutP, *cutP);
  return 0;
}
