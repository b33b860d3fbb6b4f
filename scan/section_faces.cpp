// Sectioning of the faces of one model by one cut plane: chains of cut
// lines walked from face to face, cut into pieces at boundary lines or
// out stretches, each piece thinned into a temporary polyline of the plane.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "run/nskvn_run.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/scan_arrays_internal.h"
#include "scan/section_internal.h"
#include "scan/thin_internal.h"
#include "store/nsplb.h"

using namespace scnsec;

namespace {

// True when cut points s and e lie on one mesh element.
bool sameElem(const NSscnfCPnt& s, const NSscnfCPnt& e) {
  auto edgeHas = [](const NSscnfCPnt& edge, int v) { return edge.mshIdA[0] == v || edge.mshIdA[1] == v; };
  if (s.mshType == 1 && e.mshType == 1) return s.mshIdA[0] == e.mshIdA[0];
  if (s.mshType == 1 && e.mshType == 2) return edgeHas(e, s.mshIdA[0]);
  if (s.mshType == 2 && e.mshType == 1) return edgeHas(s, e.mshIdA[0]);
  if (s.mshType == 2 && e.mshType == 2)
    return (s.mshIdA[0] == e.mshIdA[0] && s.mshIdA[1] == e.mshIdA[1]) ||
           (s.mshIdA[0] == e.mshIdA[1] && s.mshIdA[1] == e.mshIdA[0]);
  return false;
}

}  // namespace

namespace scnsec {

// Closed-chain test with the distances compared against tol, squared or not.
int chkLoop(NSscnfCutWrk* wrk, const NSscnfCLinMng* chain, bool squared) {
  if (wrk == nullptr || chain == nullptr || chain->NUM <= 1) return 0;
  const NSscnfCLin& first = cln(wrk, chain->SCLIN);
  const NSscnfCLin& last = cln(wrk, chain->ECLIN);
  NSscnfCPnt& s = cpt(wrk, first.sPt);
  NSscnfCPnt& e = cpt(wrk, last.ePt);
  if (!sameElem(s, e)) return 0;
  const double tol = squared ? 1e-16 : 1e-8;
  auto size = [squared](const double* a, const double* b) {
    double d[3];
    zqvt01(3, a, b, d);
    return squared ? zqDot3(d, d) : zqLen3(d);
  };
  if (size(s.cutPntA, e.cutPntA) >= tol) return 0;
  int longLines = 0;
  int line = chain->SCLIN;
  for (int i = 0; i < chain->NUM && line != 0; ++i) {
    const NSscnfCLin& L = cln(wrk, line);
    if (size(cpt(wrk, L.ePt).cutPntA, cpt(wrk, L.sPt).cutPntA) > tol && ++longLines == 2) {
      for (int k = 0; k < 3; ++k) {
        e.cutPntA[k] = s.cutPntA[k];
        e.tchPntA[k] = s.tchPntA[k];
      }
      return 1;
    }
    line = L.nLin;
  }
  return 0;
}

}  // namespace scnsec

int scnChkLoop(NSscnfCutWrk* wrk, const NSscnfCLinMng* chain) {
  BDG_TRACE(BDG_ID_scnChkLoop, "scnChkLoop");
  return chkLoop(wrk, chain, true);
}

namespace {

// Links the backward run in front of the chain's first line, each of its
// lines turned round.
void linkBack(NSscnfCutWrk* wrk, NSscnfCLinMng* chain, const NSscnfCLinMng& bwd) {
  if (bwd.NUM == 0) return;
  int line = bwd.SCLIN;
  for (int i = 0; i < bwd.NUM && line != 0; ++i) {
    NSscnfCLin& L = cln(wrk, line);
    const int next = L.nLin;
    std::swap(L.sPt, L.ePt);
    std::swap(L.fLin, L.nLin);
    line = next;
  }
  cln(wrk, bwd.SCLIN).nLin = chain->SCLIN;
  cln(wrk, chain->SCLIN).fLin = bwd.SCLIN;
  chain->SCLIN = bwd.ECLIN;
  cln(wrk, bwd.ECLIN).fLin = 0;
  chain->NUM += bwd.NUM;
}

void linkFwd(NSscnfCutWrk* wrk, NSscnfCLinMng* chain, const NSscnfCLinMng& fwd) {
  if (fwd.NUM == 0) return;
  cln(wrk, chain->ECLIN).nLin = fwd.SCLIN;
  cln(wrk, fwd.SCLIN).fLin = chain->ECLIN;
  chain->ECLIN = fwd.ECLIN;
  chain->NUM += fwd.NUM;
}

// The angle between the contact direction C - T of point k and the one
// blended linearly from points a and b by k's place along their chord.
double blendMiss(const NSplbfPlyLPnt* P, int a, int b, int k) {
  double d[3], w[3], ca[3], cb[3], ck[3];
  for (int i = 0; i < 3; ++i) {
    d[i] = P[b].cpntA[i] - P[a].cpntA[i];
    w[i] = P[k].cpntA[i] - P[a].cpntA[i];
    ca[i] = P[a].cpntA[i] - P[a].tpntA[i];
    cb[i] = P[b].cpntA[i] - P[b].tpntA[i];
    ck[i] = P[k].cpntA[i] - P[k].tpntA[i];
  }
  const double l2 = zqDot3(d, d);
  const double s = l2 > 0.0 ? std::clamp(zqDot3(w, d) / l2, 0.0, 1.0) : 0.0;
  double m[3];
  for (int i = 0; i < 3; ++i) m[i] = (1 - s) * ca[i] + s * cb[i];
  const double l = zqLen3(m) * zqLen3(ck);
  if (!(l > 0.0)) return 0.0;
  return std::acos(std::clamp(zqDot3(m, ck) / l, -1.0, 1.0));
}

// Puts back into a thinned piece (*tn points *ta, thinned from the n points
// P) the points where the contact direction blended between two kept
// neighbours would miss the point's own by more than lim: the tool
// postures of 5-axis paths are blended so along the scan lines, and a face
// whose normal bends unevenly (or the ball passing from a face onto an
// edge) between two far-apart kept points would tilt the tool beyond the
// angle tolerance. The thinned piece stays as it is where its points cannot
// be matched with P, or on no memory.
void keepTurns(int n, const NSplbfPlyLPnt* P, double lim, int* tn, NSplbfPlyLPnt** ta) {
  BmAreaSet work(BDG_ID_NSscnCutMsh01);
  auto* keep = work.TakeZero<std::uint8_t>(n);
  if (keep == nullptr) return;
  int j = 0;
  for (int k = 0; k < *tn; ++k) {
    const NSplbfPlyLPnt& q = (*ta)[k];
    while (j < n && (std::memcmp(P[j].cpntA, q.cpntA, sizeof q.cpntA) != 0 ||
                     std::memcmp(P[j].tpntA, q.tpntA, sizeof q.tpntA) != 0)) {
      ++j;
    }
    if (j == n) return;
    keep[j++] = 1;
  }
  int added = 0;
  for (bool more = true; more;) {
    more = false;
    int a = -1;
    for (int b = 0; b < n; ++b) {
      if (keep[b] == 0) continue;
      if (a >= 0 && b - a > 1) {
        int worst = -1;
        double miss = lim;
        for (int k = a + 1; k < b; ++k) {
          const double e = blendMiss(P, a, b, k);
          if (e > miss) miss = e, worst = k;
        }
        if (worst >= 0) {
          keep[worst] = 2;
          ++added;
          more = true;
        }
      }
      a = b;
    }
  }
  if (added == 0) return;
  const int m = *tn + added;
  auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(BDG_ID_NSscnCutMsh01, m, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return;
  int c = 0;
  for (int i = 0; i < n; ++i) {
    if (keep[i] != 0) out[c++] = P[i];
  }
  BmFreeArea(*ta);
  *ta = out;
  *tn = c;
}

// Thins the points of a piece with the pitch bounds switched off (and
// TOLERANCE 1e-8 for THINTYPE 0); the calculation conditions are restored.
// For 5-axis paths the points where the contact direction turns are kept.
int thinPiece(NSscnfCutMsh* ctx, int* n, NSplbfPlyLPnt** pnts) {
  NSkvnfCalCnd* cc = ctx->calCnd;
  const double tol = cc->tol, lmin = cc->lineMin, lmax = cc->lineMax;
  cc->lineMin = cc->lineMax = 0.0;
  if (cc->thinFlg == 0) cc->tol = 1e-8;
  int tn = 0;
  NSplbfPlyLPnt* ta = nullptr;
  int rc;
  if (ctx->axsKnd >= 1 && ctx->axsKnd <= 4) {
    rc = NSscnThnP2D00(ctx->axsKnd <= 2 ? 1 : 0, *n, *pnts, 0, cc, &tn, &ta);
  } else {
    rc = NSplbThnPlyL(*n, *pnts, 0, cc, &tn, &ta);
  }
  cc->tol = tol;
  cc->lineMin = lmin;
  cc->lineMax = lmax;
  if (rc < 0) return -5;
  if (rc == 0) {
    const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
    if (slv != nullptr && slv->pthAxis == 5 && cc->ang > 0.0) keepTurns(*n, *pnts, cc->ang / 2, &tn, &ta);
    BmFreeArea(*pnts);
    *pnts = ta;
    *n = tn;
  } else if (ta != nullptr) {
    BmFreeArea(ta);
  }
  return 0;
}

// One piece into a temporary polyline of the plane.
int makePiece(NSscnfCutMsh* ctx, NSscnfCutWrk* wrk, NSscnfCLinMng* piece, std::uint8_t kind,
              NSscnfTPlyIdx* idx, FaceNrm* fn) {
  const int closed = scnChkLoop(wrk, piece);
  int n = 0, figType[2], figId[2];
  NSplbfPlyLPnt* pnts = nullptr;
  if (crePlyPt(ctx, wrk, piece, kind, &n, &pnts, figType, figId, fn) != 0) return -4;
  if (n > 2 && thinPiece(ctx, &n, &pnts) != 0) {
    BmFreeArea(pnts);
    return -5;
  }
  NSscnfTmpPlyL* slot = nullptr;
  int cnt = 0;
  if (NSscnMemTPlyL(&idx->tPlyLSP, &cnt, &slot) != 0) {
    BmFreeArea(pnts);
    return -1;
  }
  if (NSscnCreTmpPl(ctx, n, pnts, figType, figId, closed, slot) != 0) {
    BmFreeArea(pnts);
    return -6;
  }
  idx->numPlyL = cnt;
  return 0;
}

// Pieces of a chain and their kind.
int chainPieces(NSscnfCutMsh* ctx, NSscnfCutWrk* wrk, NSscnfCLinMng* chain, int* np, NSscnfCLinMng** pieces,
                std::uint8_t* kind) {
  *np = 1;
  *pieces = nullptr;
  *kind = 0;
  if (ctx->mode == 1) {
    if (NSscnCutBLn(ctx, wrk, chain, np, pieces) != 0) return -7;
    return 0;
  }
  if (ctx->mode == 2 && ctx->calCnd->edgInfSP != nullptr) {
    const NMdlDat* m = ctx->mdl;
    const NBptDat* bp = NMdlBptA(m);
    bool inner = false;
    for (std::int32_t j = 1; j + 1 < m->bptnum && !inner; ++j) inner = bp[j].outflg == 1 || bp[j].outflg == 2;
    if (inner) {
      if (NSscnCutEgDvL(ctx, wrk, chain, np, pieces) != 0) return -9;
      *kind = 2;
    } else {
      *kind = m->bptnum > 0 && bp[0].outflg != 0 ? 1 : 0;
    }
  }
  return 0;
}

}  // namespace

namespace scnsec {

void freeWrk(NSscnfCutWrk* wrk) {
  if (wrk->CPntA != nullptr) BmFreeArea(wrk->CPntA);
  if (wrk->CLinA != nullptr) BmFreeArea(wrk->CLinA);
  *wrk = NSscnfCutWrk{0, 0, nullptr, 0, 0, nullptr};
}

int cutFaces(NSscnfCutMsh* ctx, NSscnfPasFac* pasFac, NSscnfTPlyIdx* idx, NSscnfCutWrk* keep, FaceNrm* fn) {
  BDG_TRACE(BDG_ID_NSscnCutMsh01, "NSscnCutMsh01");
  if (ctx == nullptr || pasFac == nullptr || idx == nullptr) return -1;
  // The arrays of the caller's work record, emptied: every slot is written
  // whole before it is read.
  NSscnfCutWrk& wrk = *keep;
  wrk.numCPnt = 0;
  wrk.numCLin = 0;
  NSscnMemIniPL();
  if (ctx->numFac == 0) return 0;
  const bool snap = bdg_trc.snapping();
  for (int i = 0; i < pasFac->num; ++i) fac(ctx->mdl, pasFac->facA[i]).rsv2 = 0;
  int sts = 0;
  for (int i = 0; i < pasFac->num && sts == 0; ++i) {
    const int f = pasFac->facA[i];
    if (done(ctx, f)) continue;
    NSscnfCLinMng chain{0, 0, 0};
    const int rc = NSscnCutIniFc(ctx, f, &wrk, &chain);
    if (snap) BdgSnpLinF("initial face=%d status=%d", f, rc);
    if (rc < 0) {
      sts = -2;
      break;
    }
    if (rc != 0) continue;
    const NSscnfCLin first = cln(&wrk, chain.SCLIN);
    NSscnfCLinMng fwd{0, 0, 0}, bwd{0, 0, 0};
    if (NSscnCutCntFc(ctx, first.FacNum, first.ePt, 1, &wrk, &fwd) != 0 ||
        NSscnCutCntFc(ctx, first.FacNum, first.sPt, -1, &wrk, &bwd) != 0) {
      sts = -3;
      break;
    }
    linkFwd(&wrk, &chain, fwd);
    linkBack(&wrk, &chain, bwd);
    if (snap) scnDmpCutLn(&wrk, &chain, 2);
    int np = 1;
    NSscnfCLinMng* pieces = nullptr;
    std::uint8_t kind = 0;
    sts = chainPieces(ctx, &wrk, &chain, &np, &pieces, &kind);
    if (sts != 0) break;
    NSscnfCLinMng* pa = pieces != nullptr ? pieces : &chain;
    for (int k = 0; k < np && sts == 0; ++k) sts = makePiece(ctx, &wrk, &pa[k], kind, idx, fn);
    if (pieces != nullptr) BmFreeArea(pieces);
  }
  if (snap) BdgSnpLinF("numPlyL=%d status=%d", idx->numPlyL, sts);
  return sts;
}

}  // namespace scnsec

// One plane with a work record of its own (the trace frame is cutFaces').
int NSscnCutMsh01(NSscnfCutMsh* ctx, NSscnfPasFac* pasFac, NSscnfTPlyIdx* idx) {
  NSscnfCutWrk wrk{0, 0, nullptr, 0, 0, nullptr};
  const int sts = cutFaces(ctx, pasFac, idx, &wrk, nullptr);
  freeWrk(&wrk);
  return sts;
}
