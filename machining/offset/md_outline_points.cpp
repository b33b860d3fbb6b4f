// Points of the MD offset outline related to the outline of the machining
// area: the touch areas (for every offset point its touch point and the
// nearest point of the area outline, with its position there), and the
// assist points moved onto the offset outline by those positions.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

using Pnt = double[3];

constexpr int kPathBuf = 4999;  // points of a debug path buffer

// The next point of the offset outline in its chain order.
NSkvnfArePnt* nextOff(NSkvnfArePnt* p) { return p->nxvSP; }

double d3(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}
double d3sq(const double* a, const double* b) {
  return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
         (a[2] - b[2]) * (a[2] - b[2]);
}

// A debug path file that collects three-point paths (there and back) and
// writes them out as one path whenever 3 more points would pass the
// buffer, and at the end.
struct DbgPath {
  NSkvnfCmnFL file{};
  Pnt* buf = nullptr;
  int n = 0;
  bool open = false;
  void start(const char* suffix) {
    char path[BF_PATHSZ];
    if (NSkvnDbgFlNam("Nrm", 11, suffix, path, sizeof path) != 0) return;
    buf = static_cast<Pnt*>(BmAllocAry(BDG_ID_NSkvnCreTchAr, kPathBuf, sizeof(Pnt)));
    if (buf == nullptr) return;
    open = NSkvnOpnCmnFL(&file, path, NSkvnxOffRad) == 0;
  }
  void add(const double* a, const double* b) {
    if (!open) return;
    if (n + 3 > kPathBuf) flush();
    std::memcpy(buf[n++], a, sizeof(Pnt));
    std::memcpy(buf[n++], b, sizeof(Pnt));
    std::memcpy(buf[n++], a, sizeof(Pnt));
  }
  void flush() {
    if (open && n > 0) NSkvnPutCmnFL(&file, n, buf);
    n = 0;
  }
  void end() {
    flush();
    if (open) NSkvnClsCmnFL(&file);
    if (buf != nullptr) BmFreeArea(buf);
    buf = nullptr;
    open = false;
  }
};

// Releases the points of every polyline of the line that sits in the
// polyline store. false when a release failed.
bool releaseLine(NSscnfScnLin* lin) {
  for (std::int32_t j = 0; j < lin->numPly; ++j) {
    NSscnfScnPlyL* ply = &lin->plyA[j];
    if (ply->PNTP == nullptr || ply->adr.typno <= 0) continue;
    if (BmFreeArea(ply->PNTP) != 0) return false;
    ply->PNTP = nullptr;
  }
  return true;
}

}  // namespace

int NSkvnCreTchAr(NSkvnfShpAr* shape, NSkvnfShpAr* offShape) {
  BDG_TRACE(BDG_ID_NSkvnCreTchAr, "NSkvnCreTchAr");
  const char* me = "NSkvnCreTchAr";
  auto fail = [me](const char* fmt, int st, int arg) {
    std::printf(fmt, me, st, arg);
    return BdgFail(st);
  };
  if (shape == nullptr || offShape == nullptr || NSkvnxPrmSet.calCndSP == nullptr)
    return fail("\n[%s ERROR(%d)] Input Parameter\n", -1, 0);
  const bool debug = bdg_trc.snapping();
  const bool plyIo = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
  Pnt* O = nullptr;
  int nO = 0;
  if (NSkvnCnvShpDt(4, shape, 0, 0, nullptr, nullptr, &O, &nO) != 0 || O == nullptr)
    return fail("\n[%s ERROR(%d)] on Memory Alloc, \n", -2, 0);
  DbgPath fileT, fileN;
  if (debug) {
    fileT.start("T");
    fileN.start("N");
    BdgSnpLinF("bfrNum=%d, aftNum=%d", nO, offShape->numpnt);
  }
  int res = 0;
  std::int32_t iR = 0;
  for (NSkvnfArePnt* q = offShape->pntFstSP; q != nullptr && iR < offShape->numpnt && res == 0;
       q = nextOff(q), ++iR) {
    const int dir = q->cF;
    NSscnfScnSet* set = dir == 0 || dir == 1 ? NSkvnxScnSetA[dir] : nullptr;
    const std::int32_t scno = set != nullptr ? q->sno[dir] : -1;
    if (set == nullptr || set->scnLinA == nullptr || scno < 0 || scno >= set->numScnLin) {
      if (debug) BdgSnpLinF("### iR=%d, cflg=%d", iR, dir);
      res = fail("\n[%s ERROR(%d)] Input Parameter\n", -2, 0);
      break;
    }
    NSscnfScnLin* lin = &set->scnLinA[scno];
    if (debug) {
      BdgSnpLinF("[%d] Make Touch Prm ----------", iR);
      BdgSnpLinF("\tcflg=%d, scno=%d, sclno=%d, scpar=%.10lf\n\tcpntA=(%lf,%lf,%lf)", dir, scno,
                 q->lno[dir], q->par[dir], q->ofp[0], q->ofp[1], q->ofp[2]);
    }
    for (std::int32_t j = 0; j < lin->numPly && res == 0; ++j) {
      NSscnfScnPlyL* ply = &lin->plyA[j];
      if (ply->NPNT > 0 && ply->PNTP == nullptr) {
        const int g = NSplbIofPlGtA(ply);
        if (g != 0) res = fail("\n[%s ERROR(%d)] on NSplbIofPlGtA(%d)\n", -3, g);
      }
    }
    if (res != 0) break;
    double c[3], vec[3] = {0.0, 0.0, 0.0}, tch[3];
    std::memcpy(c, q->ofp, sizeof c);
    const int t = NScmnCreTchLn(dir, lin, c, vec);
    if (t >= 0) {
      for (int k = 0; k < 3; ++k) tch[k] = q->ofp[k] - vec[k] * NSkvnxOffRad;
    } else if (t == -1) {
      res = fail("\n[%s ERROR(%d)] on NScmnCreTchLn(%d)\n", -4, -1);
      break;
    } else {
      // No polyline holds the point: the stored touch point of the point
      // of its own polyline nearest to its parameter (0.5 rounds up).
      const double par = q->par[dir];
      int pos = static_cast<int>(par);
      if (par - pos >= 0.5) ++pos;
      const std::int32_t sclno = q->lno[dir];
      const NSscnfScnPlyL* ply =
          sclno >= 0 && sclno < lin->numPly ? &lin->plyA[sclno] : nullptr;
      if (ply == nullptr || ply->PNTP == nullptr || pos < 0 || pos >= ply->NPNT) {
        res = fail("\n[%s ERROR(%d)] on NScmnCreTchLn(%d)\n", -4, t);
        break;
      }
      std::memcpy(tch, ply->PNTP[pos].tpntA, sizeof tch);
      if (debug) {
        BdgSnpLinF("\tNScmnCreTchLn(%d), par=%.10lf, scpos=%d", t, par, pos);
        BdgSnpLinF("\t\tcpntA=(%lf,%lf,%lf)", ply->PNTP[pos].cpntA[0], ply->PNTP[pos].cpntA[1],
                   ply->PNTP[pos].cpntA[2]);
        BdgSnpLinF("\t\ttpntA=(%lf,%lf,%lf)", tch[0], tch[1], tch[2]);
      }
    }
    if (plyIo && !releaseLine(lin)) {
      res = fail("\n[%s ERROR(%d)] on Memory Free(%d)\n", -5, -1);
      break;
    }
    double nr[3], prm = 0.0, dist = 0.0;
    int seg = -1, same = 0;
    if (NSkvnGetNerPt(tch, 1, O, nullptr, nullptr, nO, nr, &seg, &prm, 0.0, &same, &dist) != 0 ||
        seg < 0) {
      res = fail("\n[%s ERROR(%d)] on NSkvnGetNerPt\n", -6, 0);
      break;
    }
    std::memcpy(q->pnt, nr, sizeof nr);
    q->parOutl = seg + prm;
    if (debug) {
      BdgSnpLinF("\tarpntA=(%lf,%lf,%lf)", nr[0], nr[1], nr[2]);
      BdgSnpLinF("\tofparA=(%lf,%lf)", 0.0, q->parOutl);
      fileT.add(q->ofp, q->pnt);
      fileN.add(q->ofp, tch);
    }
  }
  fileT.end();
  fileN.end();
  BmFreeArea(O);
  return res;
}

int NSkvnDspAstPt(int count, const NSkvnfAstPnt* ast) {
  for (int i = 0; i < count && ast != nullptr; ++i) {
    const NSkvnfAstPnt* a = &ast[i];
    BdgSnpLinF("astpntAP[%2d] (%10.5lf,%10.5lf,%10.5lf)/%10.5lf\n             "
               "(%10.5lf,%10.5lf,%10.5lf)/%10.5lf/%10.5lf",
               i, a->pntA[0], a->pntA[1], a->pntA[2], a->outPar, a->ofsA[0], a->ofsA[1],
               a->ofsA[2], a->ofsIdx, a->srhPar);
  }
  return 0;
}

namespace {

// One end of the window along the outline O (n points, closed by wrapping)
// around the assist point P at k0: the walk goes forward (step 1) or
// backward (-1) and ends where the summed length passes rad.
int windowEnd(const Pnt* O, int n, const double* P, int k0, int step, double rad) {
  double sum = 0.0;
  int prev = k0;
  for (int i = (k0 + step + n) % n;; i = (i + step + n) % n) {
    if (i == k0) return step > 0 ? 0 : n - 1;
    const bool started = !(sum > -1e-6 && sum < 1e-6);
    sum += d3(O[i], started ? O[prev] : P);
    if (sum > rad) return (i - step + n) % n;
    prev = i;
  }
}

}  // namespace

int NSkvnOffAstPt(NSkvnfMidGudHd* hdr) {
  BDG_TRACE(BDG_ID_NSkvnOffAstPt, "NSkvnOffAstPt");
  const char* me = "NSkvnOffAstPt";
  if (hdr == nullptr || NSkvnxPrmSet.calCndSP == nullptr ||
      (hdr->numAst > 0 && (hdr->astSP == nullptr || hdr->areSP == nullptr ||
                           hdr->areSP->bfrshp == nullptr || hdr->areSP->aftshp == nullptr))) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return BdgFail(-1);
  }
  if (hdr->numAst <= 0) return 0;
  const bool debug = bdg_trc.snapping();
  const double tol = NSkvnxPrmSet.calCndSP->dist;
  const double rad = NSkvnxOffRad;
  NSkvnfShpAr* shp = hdr->areSP->bfrshp;
  NSkvnfShpAr* off = hdr->areSP->aftshp;
  Pnt* O = nullptr;
  int n = 0;
  if (NSkvnCnvShpDt(4, shp, 0, 0, nullptr, nullptr, &O, &n) != 0 || O == nullptr || n < 1) {
    if (O != nullptr) BmFreeArea(O);
    std::printf("\n[%s ERROR(%d)] Memory Alloc\n", me, -2);
    return BdgFail(-2);
  }
  if (debug) {
    BdgSnpLin("=== Offset Asist Point ==========");
    BdgSnpLinF("Area: bfrNum=%d(%d), aftNum=%d", n, shp->numpnt, off->numpnt);
    BdgSnpLinF("--- Asist Point(%d) Input Info -----", hdr->numAst);
    NSkvnDspAstPt(hdr->numAst, hdr->astSP);
  }
  int res = 0;
  for (std::int32_t a = 0; a < hdr->numAst; ++a) {
    NSkvnfAstPnt* ast = &hdr->astSP[a];
    const double* P = ast->pntA;
    if (debug) BdgSnpLinF("\n[%d] Offset Point(%lf,%lf,%lf)", a, P[0], P[1], P[2]);
    double nr[3], prm = 0.0, d = 0.0;
    int seg = -1, same = 0;
    const int g = NSkvnGetNerPt(P, 1, O, nullptr, nullptr, n, nr, &seg, &prm, 0.0, &same, &d);
    if (g != 0) {
      std::printf("\n[%s ERROR(%d)] NSkvnGetNerPt(%d)\n", me, -3, g);
      res = -3;
      break;
    }
    if (seg < 0 || d > tol) {
      ast->outPar = -1.0;
      ast->ofsIdx = -1.0;
      continue;
    }
    if (debug)
      BdgSnpLinF("Near Info pntA=(%lf,%lf,%lf), prm=%d,%lf\nsame=%d, dist=%lf", nr[0], nr[1],
                 nr[2], seg, prm, same, d);
    const double pos = seg + prm;
    ast->outPar = pos;
    const int k0 = static_cast<int>(pos + 0.0001) % n;
    const int npos = windowEnd(O, n, P, k0, 1, rad);
    const int fpos = windowEnd(O, n, P, k0, -1, rad);
    if (debug) {
      BdgSnpLinF("astPos=%d, fpos=%d, npos=%d", k0, fpos, npos);
      BdgSnpLin("----- Check Dist --------------------");
    }
    double best = 1.0e9;
    NSkvnfArePnt* bestP = nullptr;
    std::int32_t bestK = -1, k = 0;
    for (NSkvnfArePnt* q = off->pntFstSP; q != nullptr && k < off->numpnt; q = nextOff(q), ++k) {
      const double L = q->parOutl;
      const bool cand = fpos < npos ? (fpos - 0.0001 < L && L < npos + 0.0001)
                                    : (L > fpos - 0.0001 || (-0.0001 < L && L < npos + 0.0001));
      if (!cand) continue;
      const double d2 = d3sq(q->ofp, P);
      const bool better = d2 < best;
      if (debug) {
        char tail[64] = "";
        if (better) std::snprintf(tail, sizeof tail, " %s < %lf", me, best);
        BdgSnpLinF("[%4d] ofA=(%9.4lf,%9.4lf,%9.4lf), d=%lf%s", k, q->ofp[0], q->ofp[1],
                   q->ofp[2], d2, tail);
      }
      if (better) {
        best = d2;
        bestP = q;
        bestK = k;
      }
    }
    if (bestP == nullptr || std::sqrt(best) > 10.0 * rad) {
      if (debug) BdgSnpLinF("minDist > tol(%lf) ...ALL Check", 10.0 * rad);
      bestP = nullptr;
      k = 0;
      for (NSkvnfArePnt* q = off->pntFstSP; q != nullptr && k < off->numpnt;
           q = nextOff(q), ++k) {
        const double d2 = d3sq(q->ofp, P);
        if (bestP == nullptr || d2 < best) {
          best = d2;
          bestP = q;
          bestK = k;
        }
      }
      if (debug && bestP != nullptr)
        BdgSnpLinF("par=%lf, ofpntA=(%lf,%lf,%lf)", bestP->parOutl, bestP->ofp[0], bestP->ofp[1],
                   bestP->ofp[2]);
    }
    if (bestP != nullptr) {
      std::memcpy(ast->ofsA, bestP->ofp, sizeof ast->ofsA);
      ast->ofsIdx = bestK;
    }
  }
  if (debug && res == 0) {
    BdgSnpLinF("--- Asist Point(%d) Offset Result -----", hdr->numAst);
    NSkvnDspAstPt(hdr->numAst, hdr->astSP);
  }
  if (BmFreeArea(O) != 0 && res == 0) {
    std::printf("\n[%s ERROR(%d)] Memory Free(%d)\n", me, -4, -1);
    res = -4;
  }
  return res == 0 ? 0 : BdgFail(res);
}
