// Vertical ends of the interpolation lines: lifting every line with a step
// back to where one end was, and extending lines down or up to a height,
// straightening the stretch beyond the point farthest from the edge.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "model/bdmdl_internal.h"
#include "model/nsglb.h"

namespace {

// Horizontal distance of pnt from the chain of the lines' base points;
// twice the tool radius when nothing is nearer.
int glbBasLinDst(const double* pnt, const NSglbfBdItpHdr* itphdr, double tol, double* dist) {
  *dist = 2.0 * bdmdl::Run().toolRad;
  for (int i = 0; i + 1 < itphdr->nitp; ++i) {
    const double* A = itphdr->itplinA[i].bpntA;
    const double* B = itphdr->itplinA[i + 1].bpntA;
    const double lim = *dist + tol;
    if ((A[0] - pnt[0] > lim && B[0] - pnt[0] > lim) ||
        (pnt[0] - A[0] > lim && pnt[0] - B[0] > lim) ||
        (A[1] - pnt[1] > lim && B[1] - pnt[1] > lim) ||
        (pnt[1] - A[1] > lim && pnt[1] - B[1] > lim))
      continue;
    const double dx = B[0] - A[0], dy = B[1] - A[1];
    const double px = pnt[0] - A[0], py = pnt[1] - A[1];
    const double dd = dx * dx + dy * dy;
    const double u = std::sqrt(dd) < tol ? 0.0 : (px * dx + py * dy) / dd;
    double d;
    if (u <= 0.0) {
      d = std::hypot(px, py);
    } else if (u < 1.0) {
      d = std::hypot(px - u * dx, py - u * dy);
    } else {
      d = std::hypot(pnt[0] - B[0], pnt[1] - B[1]);
    }
    if (d < *dist) *dist = d;
  }
  return 0;
}

// The point of the line farthest out from the edge, walking from the first
// point (mode 0) or the last (mode 1); the end itself when the farthest is
// within DISTANCE of it. pntNo counts from the first point.
int glbInqPnt(int mode, const NSglbfBdItpHdr* itphdr, const NSglbfBdItpLin* line, int* pntNo,
              NSglbfBdItpPnt** pnt) {
  if (mode != 0 && mode != 1) return -1;
  const bool snap = BdgCallerSnaps();
  if (snap) BdgSnpLin("Enter glbInqPnt");
  const double tol = bdmdl::Run().dist;
  *pntNo = mode == 0 ? 0 : line->npt - 1;
  *pnt = mode == 0 ? line->first : line->last;
  if (line->npt >= 3) {
    double best = 0.0, first = 0.0;
    int no = *pntNo;
    bool started = false;
    for (NSglbfBdItpPnt* p = *pnt; p != nullptr; p = mode == 0 ? p->next : p->prev) {
      double d = 0.0;
      glbBasLinDst(p->pntA, itphdr, tol, &d);
      if (snap) BdgSnpLinF(" pntNo:%d", no);
      if (snap) BdgSnpLinF("  dist2:%f", d);
      if (!started) {
        first = d;
        started = true;
      }
      if (d > best) {
        best = d;
        *pntNo = no;
        *pnt = p;
      } else if (d < best - 5.0 * tol) {
        break;
      }
      no += mode == 0 ? 1 : -1;
    }
    if (std::fabs(best - first) < tol) {
      *pntNo = mode == 0 ? 0 : line->npt - 1;
      *pnt = mode == 0 ? line->first : line->last;
    }
  }
  if (snap) {
    BdgSnpLinF("*pntNoP = %d", *pntNo);
    BdgSnpLin("Exit glbInqPnt");
  }
  return 0;
}

// A new point at (x, y, z) linked at the head (addflg 1) or tail (2). -3
// not made; -4 not linked.
int AddEnd(NSglbfBdMemLst* lst, NSglbfBdItpLin* line, int addflg, double x, double y, double z) {
  const double pos[3] = {x, y, z};
  void* p = nullptr;
  if (NSglbBdPntCre(lst, 2, 2, 0, 0.0, pos, nullptr, &p) != 0) return -3;
  if (NSglbBdPntAdd(2, line, addflg, nullptr, nullptr, p) != 0) return -4;
  return 0;
}

// Extends line L to the height prdval at its first (atFirst) or last end
// and drops the stretch beyond its farthest point vertically from it. 0;
// -3, -4 the end point; -10 the search.
int Straighten(NSglbfBdMemLst* lst, const NSglbfBdItpHdr* itphdr, NSglbfBdItpLin* L,
               bool atFirst, double prdval, bool snap) {
  int no = 0;
  NSglbfBdItpPnt* pnt = nullptr;
  if (glbInqPnt(atFirst ? 0 : 1, itphdr, L, &no, &pnt) != 0) return -10;
  if (snap) BdgSnpLinF("pntNo = %d", no);
  const NSglbfBdItpPnt* end = atFirst ? L->first : L->last;
  const int st = AddEnd(lst, L, atFirst ? 1 : 2, end->pntA[0], end->pntA[1], prdval);
  // Points between pnt and the new end (pnt is the old end: none).
  const int between = atFirst ? no : L->npt - 2 - no;
  if (st != 0 || between == 0) return st;
  const double step = (pnt->pntA[2] - prdval) / (between + 1);
  int k = 1;
  for (NSglbfBdItpPnt* p = atFirst ? pnt->prev : pnt->next; p != nullptr;
       p = atFirst ? p->prev : p->next, ++k) {
    p->pntA[0] = pnt->pntA[0];
    p->pntA[1] = pnt->pntA[1];
    p->pntA[2] = pnt->pntA[2] - k * step;
  }
  return 0;
}

}  // namespace

int NSglbBdPrdUp(NSglbfBdMemLst* lst, int prdpos, double prdval, NSglbfBdItpHdr* itphdr) {
  BDG_TRACE(78409, "NSglbBdPrdUp");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("prdpos", "%d", prdpos);
    BdgSnpVal("prdval", "%F", prdval);
    NSglbBdItpPrt("##### itphdrSP_IN [NSglbBdPrdUp] #####", itphdr);
  }
  if (prdpos != 1 && prdpos != 2) return BdgFail(-2);
  for (int i = 0; i < itphdr->nitp; ++i) {
    NSglbfBdItpLin* L = &itphdr->itplinA[i];
    if (L->first == nullptr) continue;
    double keep[3];
    bdmdl::Copy(prdpos == 1 ? L->first->pntA : L->last->pntA, keep);
    for (NSglbfBdItpPnt* p = L->first; p != nullptr; p = p->next) p->pntA[2] += prdval;
    const int st = AddEnd(lst, L, prdpos, keep[0], keep[1], keep[2]);
    if (st != 0) return BdgFail(st);
  }
  if (snap) {
    NSglbBdItpPrt("##### itphdrSP_OUT [NSglbBdPrdUp] #####", itphdr);
    BdgSnpVal("stat = ", "%d", 0);
  }
  return 0;
}

int NSglbBdPrdDwn(NSglbfBdMemLst* lst, int prdpos, double prdval, NSglbfBdItpHdr* itphdr) {
  BDG_TRACE(78408, "NSglbBdPrdDwn");
  const bool snap = bdg_trc.snapping();
  auto fail = [](int st) {
    std::printf("### NSglbBdPrdDwn ERROR : status = %d\n", st);
    return BdgFail(st);
  };
  if (snap) {
    BdgSnpVal("prdpos", "%d", prdpos);
    BdgSnpVal("prdval", "%F", prdval);
    NSglbBdItpPrt("##### itphdrSP_IN [NSglbBdPrdDwn] #####", itphdr);
  }
  if (prdpos < 1 || prdpos > 6) return fail(-2);
  int sUpNum = 0, eUpNum = 0;
  for (int i = 0; i < itphdr->nitp; ++i) {
    const NSglbfBdItpLin& L = itphdr->itplinA[i];
    if (L.first != nullptr && L.first->pntA[2] > L.last->pntA[2]) ++sUpNum; else ++eUpNum;
  }
  if (snap) BdgSnpLinF("sUpNum:%d eUpNum:%d", sUpNum, eUpNum);
  if ((prdpos == 3 && eUpNum < sUpNum) || (prdpos == 4 && sUpNum < eUpNum)) return 1;
  const bdmdl::RunVals run = bdmdl::Run();
  for (int i = 0; i < itphdr->nitp; ++i) {
    NSglbfBdItpLin* L = &itphdr->itplinA[i];
    if (snap) BdgSnpLinF("i = %d", i);
    if (L->first == nullptr) continue;
    if ((prdpos == 5 || prdpos == 6) && L->npt == 2 && L->angle < run.ang) continue;
    int st = 0;
    if (prdpos == 1 || prdpos == 5)
      st = AddEnd(lst, L, 1, L->first->pntA[0], L->first->pntA[1], prdval);
    if (st == 0 && (prdpos == 2 || prdpos == 6))
      st = AddEnd(lst, L, 2, L->last->pntA[0], L->last->pntA[1], prdval);
    if (st == 0 && (prdpos == 3 || (prdpos == 6 && L->angle > kZPi - run.dist)))
      st = Straighten(lst, itphdr, L, true, prdval, snap);
    if (st == 0 && (prdpos == 4 || (prdpos == 5 && L->angle > kZPi - run.dist)))
      st = Straighten(lst, itphdr, L, false, prdval, snap);
    if (st != 0) return fail(st);
  }
  if (snap) {
    NSglbBdItpPrt("##### itphdrSP_OUT [NSglbBdPrdDwn] #####", itphdr);
    BdgSnpVal("stat = ", "%d", 0);
  }
  return 0;
}
