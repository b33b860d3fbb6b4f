// Boundary-line cuts of a section chain on a surface mesh: the crossings of
// the trimming boundary lines with the chain's lines, sorted, classified as
// entries into and exits from the trimmed region, inserted into the chain,
// and the chain divided into the pieces inside.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "scan/section_internal.h"

using namespace scnsec;

namespace {

const NBptDat& bpt(const NMdlDat* m, int j) { return NMdlBptA(m)[j - 1]; }

// Appends a number to a list growing by 10.
int addNo(int** list, int* n, int* cap, int no) {
  if (*n + 1 > *cap) {
    const int ncap = *cap + 10;
    int* a = *list == nullptr ? static_cast<int*>(BmAllocAry(BDG_ID_NSscnCutBLnPl, ncap, sizeof(int)))
                              : static_cast<int*>(BmReallocAry(*list, ncap, sizeof(int)));
    if (a == nullptr) return -2;
    *list = a;
    *cap = ncap;
  }
  (*list)[(*n)++] = no;
  return 0;
}

// Side value of a boundary direction b on a line of direction d in a face
// of normal n: with the on-plane mark 3 or 4 by b . d, else 1 or 2 by the
// turn of b x d against n.
int sideVal(const double* b, bool mark, const double* d, const double* n) {
  if (mark) return zqDot3(b, d) > 0.0 ? 3 : 4;
  double c[3];
  zqVecCross(b, d, c);
  normalize(c);
  return zqDot3(n, c) > 0.0 ? 1 : 2;
}

}  // namespace

namespace {

int scnChkDist(double tol, const double A[3], const double B[3], const double P[3]) {
  BDG_TRACE(BDG_ID_scnChkDist, "scnChkDist");
  if (zqDist3(P, A) <= 1e-14) return 1;
  double d;
  double ab[3];
  zqvt01(3, B, A, ab);
  const double l = zqLen3(ab);
  if (l > 1e-14) {
    double ap[3], c[3];
    zqvt01(3, P, A, ap);
    zqVecCross(ap, ab, c);
    d = zqLen3(c) / l;
  } else {
    d = zqDist3(P, A);
  }
  return d < tol ? 1 : 0;
}

}  // namespace

namespace {

int scnSrhBndPt(const NMdlDat* m, double dst, int dir, int start) {
  BDG_TRACE(BDG_ID_scnSrhBndPt, "scnSrhBndPt");
  if (start < 1 || start > m->bptnum) return 0;
  const double* org = bpt(m, start).xyz;
  auto alias = [m, dir](int j) {
    const NBptDat& b = bpt(m, j);
    if ((dir > 0 && b.seflg == 2) || (dir < 0 && b.seflg == 1)) return static_cast<int>(b.seno);
    return j;
  };
  const int s0 = alias(start);
  int cur = s0;
  for (std::int32_t step = 0; step <= m->bptnum; ++step) {
    int nxt = cur + dir;
    if (nxt < 1 || nxt > m->bptnum) return 0;
    nxt = alias(nxt);
    if (nxt < 1 || nxt > m->bptnum || nxt == start || nxt == s0) return 0;
    if (zqDist3(bpt(m, nxt).xyz, org) > dst) return nxt;
    cur = nxt;
  }
  return 0;
}

}  // namespace

void* NSscnAreWrk(NSscnfCutMsh* ctx, int size) {
  BDG_TRACE(BDG_ID_NSscnAreWrk, "NSscnAreWrk");
  if (ctx->wrkSiz < size) {
    const int nsiz = BmArySize(size / 8192 + 1, 8192);
    void* a = ctx->wrkSiz == 0 ? BmAllocArea(BDG_ID_NSscnAreWrk, nsiz) : BmReallocArea(ctx->wrkP, nsiz);
    if (a == nullptr) return nullptr;
    ctx->wrkP = a;
    ctx->wrkSiz = nsiz;
  }
  return ctx->wrkP;
}

int NSscnCutBLnPl(NSscnfCutMsh* ctx, NSscnfCutWrk* wrk, int line, int* n, int** cutPnts) {
  BDG_TRACE(BDG_ID_NSscnCutBLnPl, "NSscnCutBLnPl");
  if (ctx == nullptr || wrk == nullptr || n == nullptr || cutPnts == nullptr || line < 1) return -1;
  *n = 0;
  *cutPnts = nullptr;
  const NMdlDat* m = ctx->mdl;
  const NSscnfCLin L = cln(wrk, line);
  if (fac(m, L.FacNum).valid != 3) return 0;
  const int rec0 = ctx->trcIdx != nullptr ? ctx->trcIdx[L.FacNum - 1] : 0;
  if (rec0 == 0) return -4;
  double a[3], b[3];
  for (int k = 0; k < 3; ++k) {
    a[k] = cpt(wrk, L.sPt).cutPntA[k];
    b[k] = cpt(wrk, L.ePt).cutPntA[k];
  }
  const int ax = ctxAx(ctx);
  const double pos = ctxPos(ctx);
  auto state = [&](int j) {
    const double* p = bpt(m, j).xyz;
    if (onPln(ctx, p) && scnChkDist(1e-8, a, b, p) == 1) return 1;
    return p[ax] > pos ? 3 : -3;
  };
  int cap = 0;
  const NTrcDat* trc = NMdlTrcA(m);
  for (int r = rec0; r <= m->trcnum && trc[r - 1].facno == L.FacNum; ++r) {
    const int sp = trc[r - 1].spno, ep = trc[r - 1].epno;
    int sj = sp <= ep ? state(sp) : 0;
    for (int j = sp; j <= ep; ++j) {
      const int sn = j < ep ? state(j + 1) : 0;
      int no = 0;
      if (sj == 1) {
        const int jj = bpt(m, j).seflg == 2 ? bpt(m, j).seno : j;
        const int ids[2] = {jj, 0};
        if (NSscnSetCutPt(ctx, bpt(m, jj).xyz, 3, ids, wrk, &no) != 0) return -3;
      } else if (j < ep && (sn == 3 || sn == -3)) {
        double x[3];
        if (crossPln(ctx, bpt(m, j).xyz, bpt(m, j + 1).xyz, x) && scnChkDist(ctx->calCnd->tol, a, b, x) == 1) {
          const int ids[2] = {j, j + 1};
          if (NSscnSetCutPt(ctx, x, 4, ids, wrk, &no) != 0) return -3;
        }
      }
      if (no != 0 && addNo(cutPnts, n, &cap, no) != 0) return -2;
      sj = sn;
    }
  }
  if (bdg_trc.snapping()) BdgSnpLinF("line=%d n=%d", line, *n);
  return 0;
}

int NSscnSrtCutPt(NSscnfCutMsh* ctx, NSscnfCutWrk* wrk, int line, int n, int* cutPnts) {
  BDG_TRACE(BDG_ID_NSscnSrtCutPt, "NSscnSrtCutPt");
  if (ctx == nullptr || wrk == nullptr || cutPnts == nullptr) return -1;
  if (n < 2) return 0;
  auto* key = static_cast<double*>(NSscnAreWrk(ctx, n * static_cast<int>(sizeof(double))));
  if (key == nullptr) return -10;
  const NSscnfCLin& L = cln(wrk, line);
  const double* s = cpt(wrk, L.sPt).cutPntA;
  double d[3];
  zqvt01(3, cpt(wrk, L.ePt).cutPntA, s, d);
  normalize(d);
  for (int i = 0; i < n; ++i) {
    double w[3];
    zqvt01(3, cpt(wrk, cutPnts[i]).cutPntA, s, w);
    key[i] = zqDot3(w, d);
  }
  for (int i = 0; i < n; ++i) {
    for (int k = i + 1; k < n; ++k) {
      if (key[k] < key[i]) {
        std::swap(key[k], key[i]);
        std::swap(cutPnts[k], cutPnts[i]);
      }
    }
  }
  return 0;
}

int NSscnChgGauPt(NSscnfCutMsh* ctx, NSscnfCutWrk* wrk, int line, int n, int* cutPnts) {
  BDG_TRACE(BDG_ID_NSscnChgGauPt, "NSscnChgGauPt");
  if (ctx == nullptr || wrk == nullptr || cutPnts == nullptr) return -1;
  if (n < 2) return 0;
  const NSscnfCLin& L = cln(wrk, line);
  double c[3], t[3];
  zqvt01(3, cpt(wrk, L.ePt).cutPntA, cpt(wrk, L.sPt).cutPntA, c);
  zqvt01(3, cpt(wrk, L.ePt).tchPntA, cpt(wrk, L.sPt).tchPntA, t);
  normalize(c);
  normalize(t);
  const bool rev = zqDot3(t, c) < 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    const NSscnfCPnt& p = cpt(wrk, cutPnts[i]);
    const NSscnfCPnt& q = cpt(wrk, cutPnts[i + 1]);
    double dt[3], dc[3];
    zqvt01(3, q.tchPntA, p.tchPntA, dt);
    zqvt01(3, q.cutPntA, p.cutPntA, dc);
    const bool against = zqDot3(dt, dc) < 0.0;
    if (against != rev) std::swap(cutPnts[i], cutPnts[i + 1]);
  }
  return 0;
}

int NSscnChkCPtIO(NSscnfCutMsh* ctx, NSscnfCutWrk* wrk, int line, int n, const int* cutPnts) {
  BDG_TRACE(BDG_ID_NSscnChkCPtIO, "NSscnChkCPtIO");
  if (ctx == nullptr || wrk == nullptr || cutPnts == nullptr) return -1;
  const NMdlDat* m = ctx->mdl;
  NSscnfCLin L = cln(wrk, line);
  double nf[3];
  int rc = NSscnGetVecFc(ctx, 1, L.FacNum, nf);
  if (rc == 1) {
    const int other = L.FacNum % 2 == 1 ? L.FacNum + 1 : L.FacNum - 1;
    if (L.fLin != 0 && cln(wrk, L.fLin).FacNum == other) {
      L = cln(wrk, L.fLin);
    } else if (L.nLin != 0 && cln(wrk, L.nLin).FacNum == other) {
      L = cln(wrk, L.nLin);
    }
    rc = NSscnGetVecFc(ctx, 1, other, nf);
  }
  if (rc != 0) return -2;
  const NSscnfCPnt& S = cpt(wrk, L.sPt);
  const NSscnfCPnt& E = cpt(wrk, L.ePt);
  double d[3];
  zqvt01(3, E.cutPntA, S.cutPntA, d);
  const double D = zqLen3(d);
  normalize(d);
  const double tol = ctx->calCnd->tol;
  auto search = [m, tol](int dir, int from) {
    int r = scnSrhBndPt(m, 1e-4, dir, from);
    if (r == 0) r = scnSrhBndPt(m, tol, dir, from);
    if (r == 0) r = scnSrhBndPt(m, 1e-14, dir, from);
    return r;
  };
  for (int i = 0; i < n; ++i) {
    NSscnfCPnt& P = cpt(wrk, cutPnts[i]);
    const double f = D > 0.0 ? zqDist3(P.cutPntA, S.cutPntA) / D : 0.0;
    P.upar = S.upar + (E.upar - S.upar) * f;
    P.vpar = S.vpar + (E.vpar - S.vpar) * f;
    P.uv_precision = 1;
    if (P.mshType == 4 && P.figType != 2) {
      double b[3];
      zqvt01(3, bpt(m, P.mshIdA[1]).xyz, bpt(m, P.mshIdA[0]).xyz, b);
      normalize(b);
      P.ioFlag = sideVal(b, false, d, nf) == 1 ? 1 : 2;
      continue;
    }
    if (P.mshType != 3 && P.mshType != 4) return -4;
    int cur = P.mshIdA[0];
    int prev = search(-1, cur), next = search(1, cur);
    if (prev == 0 || next == 0) return 0;
    if (zqDist3(P.cutPntA, bpt(m, next).xyz) < 1e-8) {
      prev = cur;
      cur = next;
      next = search(1, cur);
      if (next == 0) return 0;
    }
    const bool mPrev = onPln(ctx, bpt(m, prev).xyz), mNext = onPln(ctx, bpt(m, next).xyz);
    if (mPrev && mNext) continue;
    const double* c = bpt(m, cur).xyz;
    if (zqDist3(P.cutPntA, c) >= 1e-8) {
      double b[3];
      zqvt01(3, bpt(m, next).xyz, c, b);
      normalize(b);
      const int sv = sideVal(b, mPrev, d, nf);
      P.ioFlag = sv == 1 ? 1 : sv == 2 ? 2 : 0;
    } else {
      double b1[3], b2[3];
      zqvt01(3, bpt(m, prev).xyz, c, b1);
      zqvt01(3, bpt(m, next).xyz, c, b2);
      normalize(b1);
      normalize(b2);
      const int s1 = sideVal(b1, mPrev, d, nf), s2 = sideVal(b2, mNext, d, nf);
      if ((s1 == 2 && s2 == 1) || (s1 == 2 && s2 == 3) || (s1 == 3 && s2 == 1)) {
        P.ioFlag = 1;
      } else if ((s1 == 1 && s2 == 2) || (s1 == 1 && s2 == 4) || (s1 == 4 && s2 == 2)) {
        P.ioFlag = 2;
      }
    }
  }
  return 0;
}

int NSscnMrgCutPt(NSscnfCutMsh* ctx, NSscnfCutWrk* wrk, NSscnfCLinMng* chain, int line, int n,
                  const int* cutPnts, int* firstNew, int* lastNew) {
  BDG_TRACE(BDG_ID_NSscnMrgCutPt, "NSscnMrgCutPt");
  if (ctx == nullptr || wrk == nullptr || chain == nullptr || cutPnts == nullptr || n < 1) return -1;
  const int face = cln(wrk, line).FacNum, ePt = cln(wrk, line).ePt;
  NSscnfCLinMng run{0, 0, 0};
  for (int i = 0; i < n; ++i) {
    const int e = i + 1 < n ? cutPnts[i + 1] : ePt;
    if (NSscnSetCutLn(ctx, face, cutPnts[i], e, wrk, &run) != 0) return -2;
  }
  NSscnfCLin& L = cln(wrk, line);
  const int oldNext = L.nLin;
  L.ePt = cutPnts[0];
  L.nLin = run.SCLIN;
  cln(wrk, run.SCLIN).fLin = line;
  cln(wrk, run.ECLIN).nLin = oldNext;
  if (oldNext != 0) {
    cln(wrk, oldNext).fLin = run.ECLIN;
  } else {
    chain->ECLIN = run.ECLIN;
  }
  chain->NUM += run.NUM;
  *firstNew = run.SCLIN;
  *lastNew = run.ECLIN;
  return 0;
}

namespace {

// Joins line x into its predecessor (or makes its successor the head).
void joinLine(NSscnfCutWrk* wrk, NSscnfCLinMng* chain, int x) {
  const NSscnfCLin X = cln(wrk, x);
  if (X.fLin != 0) {
    NSscnfCLin& p = cln(wrk, X.fLin);
    p.ePt = X.ePt;
    p.nLin = X.nLin;
  } else {
    chain->SCLIN = X.nLin;
  }
  if (X.nLin != 0) {
    cln(wrk, X.nLin).fLin = X.fLin;
  } else {
    chain->ECLIN = X.fLin;
  }
  --chain->NUM;
}

bool sameIds(const NSscnfCPnt& a, const NSscnfCPnt& b) {
  return a.mshType == b.mshType && ((a.mshIdA[0] == b.mshIdA[0] && a.mshIdA[1] == b.mshIdA[1]) ||
                                    (a.mshIdA[0] == b.mshIdA[1] && a.mshIdA[1] == b.mshIdA[0]));
}

}  // namespace

int NSscnDelDupPt(NSscnfCutMsh* ctx, NSscnfCutWrk* wrk, NSscnfCLinMng* chain) {
  BDG_TRACE(BDG_ID_NSscnDelDupPt, "NSscnDelDupPt");
  if (ctx == nullptr || wrk == nullptr || chain == nullptr) return -1;
  const int num = chain->NUM;
  int prev = 0, line = chain->SCLIN, cnt = 0;
  while (line != 0) {
    if (++cnt > num) return -2;
    const int next = cln(wrk, line).nLin;
    const NSscnfCPnt& s = cpt(wrk, cln(wrk, line).sPt);
    if (s.ioFlag == 1 || s.ioFlag == 2) {
      if (prev != 0 && sameIds(s, cpt(wrk, cln(wrk, prev).sPt))) {
        const bool equal = s.ioFlag == cpt(wrk, cln(wrk, prev).sPt).ioFlag;
        joinLine(wrk, chain, prev);
        if (!equal) joinLine(wrk, chain, line);
        prev = 0;
      } else {
        prev = line;
      }
    }
    line = next;
  }
  return 0;
}

namespace {

int scnAddCLMng(int NUM, int SCLIN, int ECLIN, int* count, NSscnfCLinMng** array) {
  BDG_TRACE(BDG_ID_scnAddCLMng, "scnAddCLMng");
  NSscnfCLinMng* a = *count == 0 || *array == nullptr
                         ? static_cast<NSscnfCLinMng*>(BmAllocAry(BDG_ID_scnAddCLMng, 1, sizeof(NSscnfCLinMng)))
                         : static_cast<NSscnfCLinMng*>(BmReallocAry(*array, *count + 1, sizeof(NSscnfCLinMng)));
  if (a == nullptr) return -3;
  a[*count] = NSscnfCLinMng{NUM, SCLIN, ECLIN};
  *array = a;
  ++*count;
  return 0;
}

}  // namespace

int NSscnDivCutLn(NSscnfCutMsh* ctx, NSscnfCutWrk* wrk, NSscnfCLinMng* chain, int* numPieces,
                  NSscnfCLinMng** pieces) {
  BDG_TRACE(BDG_ID_NSscnDivCutLn, "NSscnDivCutLn");
  if (ctx == nullptr || wrk == nullptr || chain == nullptr || numPieces == nullptr || pieces == nullptr) return -1;
  *numPieces = 0;
  *pieces = nullptr;
  int io = 0, ffl = 0, sc = 0, ec = 0, num = 0, scPos = 0;
  auto fail = [&](int s) {
    if (*pieces != nullptr) BmFreeArea(*pieces);
    *pieces = nullptr;
    *numPieces = 0;
    return s;
  };
  auto emit = [&]() { return scnAddCLMng(num, sc, ec, numPieces, pieces); };
  int line = chain->SCLIN;
  for (int pos = 1; line != 0; ++pos) {
    if (pos > chain->NUM) return fail(-2);
    const NSscnfCLin& L = cln(wrk, line);
    const int S = cpt(wrk, L.sPt).ioFlag, E = cpt(wrk, L.ePt).ioFlag;
    auto add = [&]() {
      ec = line;
      num = pos - scPos + 1;
    };
    auto start = [&]() {
      sc = ec = line;
      scPos = pos;
      num = 1;
    };
    if (L.CFLAG == 1) {
      if (io == 0) {
        start();
        ffl = 0;
        io = 2;
      } else if (io == 1 || io == 2) {
        add();
        io = 2;
      }
    } else {
      if (io == 0) {
        start();
        if (S == 0) {
          io = 1;
          ffl = 0;
        } else {
          io = 2;
          ffl = S;
        }
      }
      if (io == 1) {
        if (E == 1) {
          io = 0;
        } else if (E == 2) {
          add();
          ffl = 2;
          io = 3;
        } else {
          add();
        }
      } else if (io == 2) {
        add();
        if (E != 0 && E != ffl) {
          ffl = E;
          io = 3;
        }
      } else if (io == 3) {
        if (E == ffl && E != 0) {
          add();
        } else if (E != 0) {
          if (emit() != 0) return fail(-3);
          io = 0;
        }
      }
    }
    line = L.nLin;
  }
  if ((io == 1 && NSscnChkPlyLp(wrk, chain) == 1) || io == 2 || io == 3) {
    if (emit() != 0) return fail(-3);
  }
  for (int k = 0; k < *numPieces; ++k) {
    cln(wrk, (*pieces)[k].SCLIN).fLin = 0;
    cln(wrk, (*pieces)[k].ECLIN).nLin = 0;
  }
  return 0;
}

int NSscnChkPlyLp(NSscnfCutWrk* wrk, const NSscnfCLinMng* chain) {
  BDG_TRACE(BDG_ID_NSscnChkPlyLp, "NSscnChkPlyLp");
  return chkLoop(wrk, chain, false);
}

int NSscnCutBLn(NSscnfCutMsh* ctx, NSscnfCutWrk* wrk, NSscnfCLinMng* chain, int* numPieces,
                NSscnfCLinMng** pieces) {
  BDG_TRACE(BDG_ID_NSscnCutBLn, "NSscnCutBLn");
  if (ctx == nullptr || wrk == nullptr || chain == nullptr || numPieces == nullptr || pieces == nullptr) return -1;
  if (chain->NUM < 1) return -3;
  bool split = false;
  int line = chain->SCLIN;
  for (int cnt = 0; line != 0 && cnt < chain->NUM; ++cnt) {
    int next = cln(wrk, line).nLin;
    if (fac(ctx->mdl, cln(wrk, line).FacNum).valid == 3) {
      int n = 0;
      int* list = nullptr;
      if (NSscnCutBLnPl(ctx, wrk, line, &n, &list) != 0) {
        if (list != nullptr) BmFreeArea(list);
        return -4;
      }
      if (n > 0) {
        int sts = 0, fst = 0, lst = 0;
        if (NSscnSrtCutPt(ctx, wrk, line, n, list) != 0) {
          sts = -5;
        } else if (NSscnChgGauPt(ctx, wrk, line, n, list) != 0) {
          sts = -6;
        } else if (NSscnChkCPtIO(ctx, wrk, line, n, list) != 0) {
          sts = -7;
        } else if (NSscnMrgCutPt(ctx, wrk, chain, line, n, list, &fst, &lst) != 0) {
          sts = -8;
        }
        BmFreeArea(list);
        if (sts != 0) return sts;
        split = true;
        cnt += n;
        next = cln(wrk, lst).nLin;
      } else if (list != nullptr) {
        BmFreeArea(list);
      }
    }
    line = next;
  }
  if (split && NSscnDelDupPt(ctx, wrk, chain) != 0) return -9;
  if (NSscnDivCutLn(ctx, wrk, chain, numPieces, pieces) != 0) return -10;
  return 0;
}
