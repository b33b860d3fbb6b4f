// Division of a stretch of a point line into equally spaced points, and the
// reversal of element paths and CL in place.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

// Segment lengths of the line, the last entry 0. 0 or -1.
int kvnDPLSub00(NSkvnfPntsLin* l) {
  l->dDatP = static_cast<double*>(BmAllocAry(BDG_ID_NSkvnDivPntLN, l->numPnt, sizeof(double)));
  if (l->dDatP == nullptr) return -1;
  for (int i = 0; i + 1 < l->numPnt; ++i) l->dDatP[i] = zqDist3(l->pntsSP[i], l->pntsSP[i + 1]);
  l->dDatP[l->numPnt - 1] = 0.0;
  return 0;
}

// Unit direction of segment i (the last segment for the last point).
void tangent(const NSkvnfPntsLin* l, int i, double* t) {
  if (i > l->numPnt - 2) i = l->numPnt - 2;
  t[0] = t[1] = t[2] = 0.0;
  if (i < 0) return;
  const double d = zqDist3(l->pntsSP[i], l->pntsSP[i + 1]);
  if (d <= 0.0) return;
  for (int k = 0; k < 3; ++k) t[k] = (l->pntsSP[i + 1][k] - l->pntsSP[i][k]) / d;
}

void setPnt(NSkvnfDivPnt* p, const double* x, double tPar, const double* tng) {
  p->useFlg = 1;
  p->tPar = tPar;
  p->uvParA[0] = p->uvParA[1] = 0.0;
  for (int k = 0; k < 3; ++k) {
    p->pntS[k] = x[k];
    p->nrmVctS[k] = 0.0;
    p->tngVctS[k] = tng[k];
  }
}

struct Walk {
  int type;
  int n;
  double w;
  std::int32_t i0, i1;
  const double* st;
  const double* ed;
  double d1, d2;
};

// Places the n points along the line from the start point.
void kvnDPLSub02(const NSkvnfPntsLin* l, const Walk& wk, NSkvnfDivPnt* out, int* num) {
  const int last = l->numPnt - 1;
  if (wk.i0 >= last) {
    *num = 0;
    return;
  }
  const double* dd = l->dDatP;
  double rem = dd[wk.i0] - wk.d1;
  if (std::fabs(rem) < 1e-4) rem = 0.0;
  int pos = wk.i0;
  double tng[3];
  tangent(l, pos, tng);
  setPnt(&out[0], wk.st, wk.d1 > 1e-4 ? wk.i0 + wk.d1 / dd[wk.i0] : wk.i0, tng);
  for (int k = 1; k < wk.n; ++k) {
    if (wk.type == 2 && k == wk.n - 1) {
      const double tp = wk.d2 > 1e-4 && dd[wk.i1] > 0.0 ? wk.i1 + wk.d2 / dd[wk.i1] : wk.i1;
      tangent(l, pos, tng);
      setPnt(&out[k], wk.ed, tp, tng);
      break;
    }
    double s = wk.w;
    bool placed = false;
    while (pos < last && !placed) {
      if (std::fabs(s - rem) < 1e-4) {
        ++pos;
        rem = dd[pos];
        tangent(l, pos, tng);
        setPnt(&out[k], l->pntsSP[pos], pos, tng);
        placed = true;
      } else if (s < rem) {
        const double g = 1.0 - (rem - s) / dd[pos];
        double x[3];
        for (int c = 0; c < 3; ++c) {
          x[c] = l->pntsSP[pos][c] + g * (l->pntsSP[pos + 1][c] - l->pntsSP[pos][c]);
        }
        rem -= s;
        tangent(l, pos, tng);
        setPnt(&out[k], x, pos + g, tng);
        placed = true;
      } else {
        s -= rem;
        ++pos;
        rem = dd[pos];
      }
    }
    // Rounding ran the walk past the last point: the point is the last one.
    if (!placed) {
      tangent(l, last, tng);
      setPnt(&out[k], l->pntsSP[last], last, tng);
    }
  }
  *num = wk.n;
}

}  // namespace

int NSkvnDivPntLN(int divType, int divNum, double divWidth, NSkvnfPntsLin* line, std::int32_t i0,
                  std::int32_t i1, const double* stPnt, const double* edPnt, double* divRngLng,
                  int* divPntNumP, NSkvnfDivPnt** divPntSPP) {
  BDG_TRACE(BDG_ID_NSkvnDivPntLN, "NSkvnDivPntLN");
  const char* me = "NSkvnDivPntLN";
  if (divRngLng != nullptr) *divRngLng = 0.0;
  if (divPntNumP != nullptr) *divPntNumP = 0;
  if (divPntSPP != nullptr) *divPntSPP = nullptr;
  if (line == nullptr || line->pntsSP == nullptr || line->numPnt < 1 || stPnt == nullptr ||
      edPnt == nullptr || divRngLng == nullptr || divPntNumP == nullptr || divPntSPP == nullptr ||
      i0 < 0 || i1 < i0 || i1 >= line->numPnt || (divType == 2 && divNum < 0) ||
      (divType == 1 && !(divWidth >= 0.0))) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  if (divType != 1 && divType != 2) {
    std::printf("\n[%s ERROR] Divided Type Error\n", me);
    return BdgFail(-4);
  }
  const bool snap = bdg_trc.snapping() && NSkvnxDbgFlg == 1;
  if (snap) {
    BdgSnpLinF("\n<%s> --- Divided Condition ----------", me);
    BdgSnpLinF("<%s> divType = %d ( num: %d, width: %d )", me, divType, 2, 1);
    BdgSnpLinF("<%s> divNum  = %d, divWidth = %lf", me, divNum, divWidth);
    BdgSnpLinF("<%s> Start Divided Range: %d, ( %lf, %lf, %lf )", me, i0, stPnt[0], stPnt[1],
               stPnt[2]);
    BdgSnpLinF("<%s> End   Divided Range: %d, ( %lf, %lf, %lf )", me, i1, edPnt[0], edPnt[1],
               edPnt[2]);
    NSkvnDspPntLN(me, "Given Point Line", 0, line);
  }
  if (line->dDatP == nullptr && kvnDPLSub00(line) != 0) {
    std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnDPLSub00", -1);
    return BdgFail(-5);
  }
  Walk wk{divType,
          0,
          0.0,
          i0,
          i1,
          stPnt,
          edPnt,
          zqDist3(line->pntsSP[i0], stPnt),
          zqDist3(line->pntsSP[i1], edPnt)};
  double len = 0.0;
  for (int i = i0; i < i1; ++i) len += line->dDatP[i];
  len += wk.d2 - wk.d1;
  *divRngLng = len;
  if (snap) {
    BdgSnpLinF("<%s> (*divRngLng)  = %lf", me, len);
    BdgSnpLinF("<%s> stedRngLngA[] = %lf / %lf", me, wk.d1, wk.d2);
  }
  if (divType == 2 && divNum == 0) return 0;
  // kvnDPLSub01: the count and the step. One point by number is the start.
  if (divType == 1) {
    const double q = divWidth < 1e-6 ? 0.0 : std::trunc(len / divWidth);
    if (!(q >= 0.0 && q < 1.0e7)) {
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnDPLSub01", -1);
      return BdgFail(-6);
    }
    wk.n = static_cast<int>(q) + 1;
    wk.w = divWidth;
  } else {
    wk.n = divNum;
    wk.w = divNum > 1 ? len / (divNum - 1) : 0.0;
  }
  const std::int64_t bytes = static_cast<std::int64_t>(wk.n) * sizeof(NSkvnfDivPnt);
  auto* out = bytes <= INT32_MAX
                  ? static_cast<NSkvnfDivPnt*>(BmCAllocAry(BDG_ID_NSkvnDivPntLN, bytes, 1))
                  : nullptr;
  if (out == nullptr) {
    std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnDPLSub01", -1);
    return BdgFail(-6);
  }
  int num = wk.n;
  if (std::fabs(wk.w) < 1e-6) {
    // kvnDPLSub04: a stretch without length gives copies of the start point.
    const double zero[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < wk.n; ++k) setPnt(&out[k], stPnt, i0, zero);
  } else {
    kvnDPLSub02(line, wk, out, &num);
  }
  if (num == 0) {
    BmFreeArea(out);
    out = nullptr;
  }
  *divPntNumP = num;
  *divPntSPP = out;
  if (snap) {
    BdgSnpLinF("\n<%s> (*divPntNumP) = %d", me, num);
    NSkvnDspDivPT(me, "Final: divPntSPP[] = ", 0, num, out);
  }
  return 0;
}

int NSkvnRevDirDt(int kind, NSplbfEltPPts* elt, NSkvnfCLData* cl) {
  BDG_TRACE(BDG_ID_NSkvnRevDirDt, "NSkvnRevDirDt");
  if ((kind == 1 && elt == nullptr) || (kind == 2 && cl == nullptr)) {
    if (NSkvnxDbgOff == 0) {
      std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", "NSkvnRevDirDt", NSkvnxCLNo);
    }
    return BdgFail(-1);
  }
  if (kind == 1) {
    // kvnRDDSub00
    NSplbfPlyLPnt* p = elt->pntsSP;
    const int n = elt->numPnt;
    if (p == nullptr || n < 1) return 0;
    for (int i = 0; i < n / 2; ++i) {
      NSplbfPlyLPnt t = p[i];
      p[i] = p[n - 1 - i];
      p[n - 1 - i] = t;
    }
    std::memcpy(elt->stPntA, p[0].cpntA, sizeof elt->stPntA);
    std::memcpy(elt->edPntA, p[n - 1].cpntA, sizeof elt->edPntA);
  } else if (kind == 2) {
    // kvnRDDSub01: the chain is relinked; the cell infos of a point describe
    // the cell of its incoming segment, so each point takes those of its
    // former successor (whose segment now comes in), and the new first point
    // those of the former first point.
    NSkvnfCLPoint* first = cl->clPntSP;
    if (first == nullptr) return 0;
    NSkvnfCLPoint* last = first;
    while (last->nxtSP != nullptr && last->nxtSP != first) last = last->nxtSP;
    NSkvnfScnInf head[4];
    std::memcpy(head, first->meshA, sizeof head);
    NSkvnfCLPoint* p = first;
    for (;;) {
      NSkvnfCLPoint* nx = p->nxtSP;
      std::memcpy(p->meshA, p == last ? head : nx->meshA, sizeof head);
      p->nxtSP = p->preSP;
      p->preSP = nx;
      if (p == last) break;
      p = nx;
    }
    cl->clPntSP = last;
  }
  return 0;
}
