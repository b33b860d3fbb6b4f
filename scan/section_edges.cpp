// Division of the sections of a boundary-edge polyhedron at the out
// stretches of its edge, and the test whether a piece lies on one.
#include <cstdint>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "scan/nsscn.h"
#include "scan/section_internal.h"

using namespace scnsec;

namespace {

int outOf(const NMdlDat* m, int col) { return col >= 1 && col <= m->bptnum ? NMdlBptA(m)[col - 1].outflg : 0; }

// The section list: pairs {first, last}, growing by 10.
struct SecList {
  int num = 0, cap = 0;
  int* a = nullptr;  // 2 ints a section
};

int secRoom(SecList& s) {
  if (s.num + 1 <= s.cap) return 0;
  const int ncap = s.cap + 10;
  int* a =
      s.a == nullptr
          ? static_cast<int*>(
                BmAllocAry(BDG_ID_NSscnSetSecLn, 2 * static_cast<std::int64_t>(ncap), sizeof(int)))
          : static_cast<int*>(BmReallocAry(s.a, 2 * static_cast<std::int64_t>(ncap), sizeof(int)));
  if (a == nullptr) return s.a == nullptr ? -3 : -4;
  for (int k = 2 * s.cap; k < 2 * ncap; ++k) a[k] = -1;
  s.a = a;
  s.cap = ncap;
  return 0;
}

int secFail(int sts, const char* cause) {
  std::printf("### NSscnSetSecLn ERROR(%d) : %s\n", sts, cause);
  return BdgFail(sts);
}

}  // namespace

int NSscnSetSecLn(NSscnfCutMsh* ctx, NSscnfCutWrk* wrk, const NSscnfCLinMng* chain, int* numSec, int** secA) {
  BDG_TRACE(BDG_ID_NSscnSetSecLn, "NSscnSetSecLn");
  if (ctx == nullptr || wrk == nullptr || chain == nullptr || numSec == nullptr || secA == nullptr)
    return secFail(-1, "Argument Error");
  if (chain->NUM < 1) return secFail(-2, "numCLin equals zero");
  const NMdlDat* m = ctx->mdl;
  SecList s;
  const int c0 = cln(wrk, chain->SCLIN).sPt;
  int runCol = -1, runLast = -1;
  int rc = secRoom(s);
  auto closeRun = [&]() {
    if (runLast != c0) {
      s.a[2 * s.num + 1] = runLast;
      ++s.num;
      rc = secRoom(s);
    }
    s.a[2 * s.num] = s.a[2 * s.num + 1] = -1;
    runCol = runLast = -1;
  };
  int line = chain->SCLIN, lastLine = 0;
  for (int i = 0; i < chain->NUM && line != 0 && rc == 0; ++i) {
    const NSscnfCLin& L = cln(wrk, line);
    const NSscnfCPnt& P = cpt(wrk, L.sPt);
    const int c = colOf(m, P.mshIdA[0]);
    const int f = P.mshIdA[1] != 0 ? colOf(m, P.mshIdA[1]) : -1;
    const bool outCol = c > 1 && c < m->unum + 1 && (outOf(m, c) == 1 || outOf(m, c) == 2);
    if (outCol && P.mshType == 1) {
      if (runCol == c) {
        runLast = L.sPt;
      } else {
        if (runCol != -1) closeRun();
        s.a[2 * s.num] = L.sPt;
        runCol = c;
        runLast = L.sPt;
      }
    } else if (outCol && P.mshType == 2 && c == f) {
      if (runCol != c) {
        if (runCol != -1) closeRun();
        if (rc == 0 && L.sPt != c0) {
          s.a[2 * s.num] = s.a[2 * s.num + 1] = L.sPt;
          ++s.num;
          rc = secRoom(s);
          if (rc == 0) s.a[2 * s.num] = s.a[2 * s.num + 1] = -1;
        }
      }
    } else if (runCol != -1) {
      if (s.a[2 * s.num] != -1 && s.a[2 * s.num + 1] == -1) {
        closeRun();
      } else {
        s.a[2 * s.num] = s.a[2 * s.num + 1] = -1;
        runCol = runLast = -1;
      }
    }
    lastLine = line;
    line = L.nLin;
  }
  if (rc == 0 && runCol != -1 && lastLine != 0) {
    const int e = cln(wrk, lastLine).ePt;
    const NSscnfCPnt& E = cpt(wrk, e);
    const bool inCol = E.mshType == 1 && colOf(m, E.mshIdA[0]) == runCol;
    s.a[2 * s.num + 1] = inCol ? e : runLast;
    ++s.num;
  }
  if (rc != 0) {
    if (s.a != nullptr) BmFreeArea(s.a);
    return secFail(rc, rc == -3 ? "Memory Alloc" : "Memory Realloc");
  }
  const int end = lastLine != 0 ? cln(wrk, lastLine).ePt : 0;
  if (s.num == 1 && s.a[0] == c0 && s.a[1] == end) s.num = 0;
  if (bdg_trc.snapping()) {
    for (int k = 0; k < s.num; ++k) BdgSnpLinF("secNo %d %d", s.a[2 * k], s.a[2 * k + 1]);
  }
  *numSec = s.num;
  *secA = s.a;
  return 0;
}

int NSscnCutEgDvL(NSscnfCutMsh* ctx, NSscnfCutWrk* wrk, NSscnfCLinMng* chain, int* numPieces,
                  NSscnfCLinMng** pieces) {
  BDG_TRACE(BDG_ID_NSscnCutEgDvL, "NSscnCutEgDvL");
  if (ctx == nullptr || wrk == nullptr || chain == nullptr || numPieces == nullptr || pieces == nullptr) return -1;
  if (chain->NUM < 1) return -2;
  int nSec = 0;
  int* sec = nullptr;
  if (NSscnSetSecLn(ctx, wrk, chain, &nSec, &sec) < 0) return -3;
  int sts = 0;
  if (nSec > 0) {
    int line = chain->SCLIN;
    for (int i = 0; i < chain->NUM && line != 0; ++i) {
      cln(wrk, line).CFLAG = 0;
      line = cln(wrk, line).nLin;
    }
    // Targets in order: each section's first and last point, once when equal.
    int tgt = 0;
    auto target = [&](int t) { return sec[2 * (t / 2) + (t % 2)]; };
    auto skipSame = [&]() {
      while (tgt < 2 * nSec && tgt % 2 == 1 && target(tgt) == target(tgt - 1)) ++tgt;
    };
    line = cln(wrk, chain->SCLIN).nLin;
    for (int cnt = 1; line != 0 && cnt < chain->NUM && tgt < 2 * nSec && sts == 0; ++cnt) {
      int next = cln(wrk, line).nLin;
      const int T = target(tgt);
      if (cln(wrk, line).sPt == T) {
        cpt(wrk, T).ioFlag = 2;
        const NSscnfCPnt t = cpt(wrk, T);
        int copy = 0;
        int fst = 0, lst = 0;
        if (NSscnSetCutPt(ctx, t.cutPntA, t.mshType, t.mshIdA, wrk, &copy) != 0) {
          sts = -4;
          break;
        }
        cpt(wrk, copy).ioFlag = 1;
        if (NSscnMrgCutPt(ctx, wrk, chain, line, 1, &copy, &fst, &lst) != 0) {
          sts = -4;
          break;
        }
        cln(wrk, line).CFLAG = 0;
        cln(wrk, fst).CFLAG = 0;
        next = cln(wrk, lst).nLin;
        ++tgt;
        skipSame();
      }
      line = next;
    }
  }
  if (sts == 0 && NSscnDivCutLn(ctx, wrk, chain, numPieces, pieces) != 0) sts = -5;
  if (sec != nullptr && BmFreeArea(sec) != 0 && sts == 0) sts = -6;
  return sts;
}

int NSscnChkEdgLn(NSscnfCutMsh* ctx, NSscnfCutWrk* wrk, const NSscnfCLinMng* piece, std::uint8_t* outFlg) {
  BDG_TRACE(BDG_ID_NSscnChkEdgLn, "NSscnChkEdgLn");
  if (ctx == nullptr || wrk == nullptr || piece == nullptr || outFlg == nullptr) return -1;
  if (piece->NUM < 1) return -2;
  const NMdlDat* m = ctx->mdl;
  int minU = 0, maxU = 0, eSet = 0, same = 1, c0a = 0, c0b = 0;
  int line = piece->SCLIN, last = 0;
  for (int i = 0; i <= piece->NUM && line != 0; ++i) {
    const NSscnfCLin& L = cln(wrk, i < piece->NUM ? line : last);
    const NSscnfCPnt& P = cpt(wrk, i < piece->NUM ? L.sPt : L.ePt);
    const int ca = colOf(m, P.mshIdA[0]);
    const int cb = P.mshIdA[1] != 0 ? colOf(m, P.mshIdA[1]) : 0;
    if (i == 0) {
      minU = maxU = ca;
      c0a = ca;
      c0b = cb;
    }
    minU = ca < minU ? ca : minU;
    maxU = ca > maxU ? ca : maxU;
    if (cb != 0) {
      eSet = 1;
      minU = cb < minU ? cb : minU;
      maxU = cb > maxU ? cb : maxU;
    }
    if (ca != c0a || cb != c0b) same = 0;
    if (i < piece->NUM) {
      last = line;
      line = i + 1 < piece->NUM ? L.nLin : line;
    }
  }
  const int sOut = outOf(m, minU);
  *outFlg = 0;
  if (same == 0 || eSet == 1) {
    const int eOut = outOf(m, maxU);
    if ((sOut == 1 || sOut == 3) && (eOut == 2 || eOut == 3)) *outFlg = 1;
    if (bdg_trc.snapping()) BdgSnpLinF("sOutFlg:%d eOutFlg:%d", sOut, eOut);
  } else if (sOut == 3 || (minU == 1 && sOut == 1) || (minU == m->unum + 1 && sOut == 2)) {
    *outFlg = 1;
  }
  if (bdg_trc.snapping()) BdgSnpLinF("outFlg:%d", *outFlg);
  return 0;
}
