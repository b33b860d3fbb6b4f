// Clip positions of a CL on a scan line: the part of the scan polyline
// between two positions along the line, as a point line with optional
// per-point data and touch points, optionally thinned.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/scan_line_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr std::int32_t kUid = BDG_ID_NSkvnClpGetPT;

template <typename T>
T* Alloc(int n) {
  return static_cast<T*>(BmAllocAry(kUid, n, sizeof(T)));
}

// Removes every point closer than tol to the point before it (from all
// per-point arrays and the touch-point line).
int kvnMbkPntLN(NSkvnfPntsLin* line, NSkvnfPntsLin* tline, double tol) {
  BDG_TRACE(BDG_ID_kvnMbkPntLN, "kvnMbkPntLN");
  int n = line->numPnt;
  int k = 0;
  while (k + 1 < n) {
    if (!(zqDist2(3, line->pntsSP[k], line->pntsSP[k + 1]) < tol * tol)) {
      ++k;
      continue;
    }
    const int rest = n - k - 2;
    auto drop = [&](auto* a) {
      if (a != nullptr && rest > 0)
        std::memmove(&a[k + 1], &a[k + 2], sizeof(a[0]) * static_cast<std::size_t>(rest));
    };
    drop(line->pntsSP);
    drop(line->flgP);
    drop(line->iDatP);
    drop(line->dDatP);
    if (tline != nullptr) drop(tline->pntsSP);
    --n;
  }
  line->numPnt = n;
  if (tline != nullptr && tline->pntsSP != nullptr) tline->numPnt = n;
  return 0;
}

// One point of the result: a scan point (q non-null) or an interpolated one.
void PutPoint(NSkvnfPntsLin* line, NSkvnfPntsLin* tline, int mode, int at, const double* c,
              const NSplbfPlyLPnt* q) {
  for (int k = 0; k < 3; ++k) line->pntsSP[at][k] = c[k];
  if (mode != 1) return;
  const bool cc = q != nullptr && (q->ccvflg == 1 || q->ccvflg == 3);
  line->flgP[at] = cc ? 9 : 0;
  line->iDatP[at] = q != nullptr ? q->figId : 999999999;
  line->dDatP[at] = -1.0;
  for (int k = 0; k < 3; ++k) tline->pntsSP[at][k] = cc ? q->tpntA[k] : 0.0;
}

// The start, end and copy range on one polyline; 0 found, 1 nothing to
// take, 2 the start is not on this polyline.
struct Cut {
  int i = 0;          // first point at or past the start
  bool stOn = false;  // start on point i
  int j = 0;          // end point (endOn) or last point before the end
  bool edOn = false;
};

int FindCut(const NSscnfScnPlyL* ply, int r, double st, double ed, double tol, Cut* c) {
  const NSplbfPlyLPnt* P = ply->PNTP;
  const int n = ply->NPNT;
  int i = 0;
  for (; i < n; ++i) {
    const double a = P[i].cpntA[r];
    if (a + 0.1 < st) continue;
    if (std::fabs(st - a) < tol) {
      c->stOn = true;
      break;
    }
    if (a > st) break;
  }
  if (i == n) return 2;
  c->i = i;
  if (!c->stOn && i == 0) return 1;
  c->j = i - 1;
  for (int j = i; j < n; ++j) {
    if (j < n - 1 && zqDist2(3, P[j].cpntA, P[j + 1].cpntA) < tol * tol) continue;
    const double a = P[j].cpntA[r];
    if (a > ed + tol) break;
    if (std::fabs(ed - a) < tol) {
      c->j = j;
      c->edOn = true;
      break;
    }
    if (a < ed) c->j = j;
  }
  if (!c->edOn && (c->j < 0 || c->j > n - 2)) return 1;
  return 0;
}

}  // namespace

int NSkvnClpGetPT(NSscnfScnLin* scnLin, double* clipPosA, int thin, int mode, double tol,
                  NSkvnfPntsLin* line, NSkvnfPntsLin* tline) {
  BDG_TRACE(BDG_ID_NSkvnClpGetPT, "NSkvnClpGetPT");
  if (line != nullptr) *line = NSkvnfPntsLin{};
  if (tline != nullptr) *tline = NSkvnfPntsLin{};
  if (scnLin == nullptr || line == nullptr || (mode == 1 && tline == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", "NSkvnClpGetPT", NSkvnxCLNo);
    return BdgFail(-1);
  }
  if (scnLin->numPly <= 0) return 1;
  (void)oae::FetchLine(scnLin, true);
  const int r = oae::RunAxis(scnLin);
  const double st = clipPosA[0], ed = clipPosA[1];
  int rc = -3;
  for (int p = 0; p < scnLin->numPly && rc == -3; ++p) {
    const NSscnfScnPlyL* ply = &scnLin->plyA[p];
    if (ply->PNTP == nullptr || ply->NPNT <= 0 || ply->BOX[2 * r] > ed + 0.1) continue;
    Cut c;
    const int f = FindCut(ply, r, st, ed, tol, &c);
    if (f == 2) continue;
    if (f == 1) {
      rc = 1;
      break;
    }
    const NSplbfPlyLPnt* P = ply->PNTP;
    const int from = c.stOn ? c.i + 1 : c.i;
    const int to = c.edOn ? c.j - 1 : c.j;
    const int count = 2 + (to >= from ? to - from + 1 : 0);
    line->pntsSP = Alloc<double[3]>(count);
    bool ok = line->pntsSP != nullptr;
    if (ok && mode == 1) {
      line->flgP = Alloc<std::int32_t>(count);
      line->iDatP = Alloc<std::int32_t>(count);
      line->dDatP = Alloc<double>(count);
      tline->pntsSP = Alloc<double[3]>(count);
      ok = line->flgP != nullptr && line->iDatP != nullptr && line->dDatP != nullptr &&
           tline->pntsSP != nullptr;
    }
    if (!ok) {
      std::printf("\n[%s ERROR] BmAllocArea() return NULL[ CL No. %d ]\n", "NSkvnClpGetPT",
                  NSkvnxCLNo);
      rc = -2;
      break;
    }
    int at = 0;
    if (c.stOn) {
      PutPoint(line, tline, mode, at++, P[c.i].cpntA, &P[c.i]);
      clipPosA[0] = c.i;
    } else {
      const double* a = P[c.i - 1].cpntA;
      const double* b = P[c.i].cpntA;
      const double t = (st - a[r]) / (b[r] - a[r]);
      const double q[3] = {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]),
                           a[2] + t * (b[2] - a[2])};
      PutPoint(line, tline, mode, at++, q, nullptr);
      clipPosA[0] = c.i - 1 + t;
    }
    for (int k = from; k <= to; ++k) PutPoint(line, tline, mode, at++, P[k].cpntA, &P[k]);
    if (c.edOn) {
      PutPoint(line, tline, mode, at++, P[c.j].cpntA, &P[c.j]);
      clipPosA[1] = c.j;
    } else {
      const double* a = P[c.j].cpntA;
      const double* b = P[c.j + 1].cpntA;
      const double t = (ed - a[r]) / (b[r] - a[r]);
      const double q[3] = {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]),
                           a[2] + t * (b[2] - a[2])};
      PutPoint(line, tline, mode, at++, q, nullptr);
      clipPosA[1] = c.j + t;
    }
    line->numPnt = at;
    if (mode == 1) tline->numPnt = at;
    rc = 0;
    if (thin == 1 && kvnMbkPntLN(line, mode == 1 ? tline : nullptr, tol) != 0) {
      if (NSkvnxDbgMode == 0)
        std::printf("\n[%s ERROR] in %s: %d [ CL No. %d ]\n", "NSkvnClpGetPT", "kvnMbkPntLN", -5,
                    NSkvnxCLNo);
      rc = -5;
    }
  }
  if (rc == -3 && NSkvnxDbgMode == 0)
    std::printf("\n[%s ERROR] Can not Get Clip Start Position [ CL No. %d ]\n", "NSkvnClpGetPT",
                NSkvnxCLNo);
  if (oae::ReleaseLine(scnLin) != 0) rc = -6;
  if (rc != 0) {
    mch::ClearPntsLin(line);
    mch::ClearPntsLin(tline);
  }
  if (rc < 0) BdgErrSts(rc);
  return rc;
}
