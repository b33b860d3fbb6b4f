// Edge loops: the outer-edge candidates of all surface groups chained end
// to end into closed loops, and the xy area of a loop and of a polygon.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "model/outer_edge_internal.h"

namespace {

// Point count and first point index of a boundary's valid section.
void glbSection(const NSglbfGSfBnd& bnd, std::int32_t* first, std::int32_t* n) {
  const double s = std::floor(bnd.prm[0]);
  const double e = std::floor(bnd.prm[1]);
  std::int32_t c = static_cast<std::int32_t>(e - s) + (bnd.prm[1] == e ? 1 : 2);
  std::int32_t f = static_cast<std::int32_t>(s);
  // Parameters come from the list itself; keep the section inside it.
  if (f < 0) f = 0;
  if (f > bnd.npnt - 1) f = bnd.npnt - 1;
  if (c > bnd.npnt - f) c = bnd.npnt - f;
  *first = f;
  *n = c;
}

// Point i of the section in loop order (forwards or backwards), with the
// section's ends replaced by its start and end point.
void glbSectionPnt(const NSglbfGSfBnd& bnd, std::int32_t f, std::int32_t n, std::int32_t i,
                   NSplbfPlyLPnt* out) {
  const bool back = bnd.dirflg == 4;
  const std::int32_t k = back ? f + n - 1 - i : f + i;
  *out = bnd.pnts[k];
  if (k == f) std::memcpy(out->cpntA, bnd.spnt, sizeof bnd.spnt);
  if (k == f + n - 1) std::memcpy(out->cpntA, bnd.epnt, sizeof bnd.epnt);
}

// New array with the boundary's valid section in loop order. 0; -1 memory.
int glbCARSub00(const NSglbfGSfBnd* bnd, std::int32_t* n, NSplbfPlyLPnt** pts) {
  std::int32_t f = 0, c = 0;
  glbSection(*bnd, &f, &c);
  auto* a = static_cast<NSplbfPlyLPnt*>(BmAllocAry(567470, c, sizeof(NSplbfPlyLPnt)));
  if (a == nullptr) return -1;
  const bool snap = BdgCallerSnaps();
  for (std::int32_t i = 0; i < c; ++i) {
    glbSectionPnt(*bnd, f, c, i, &a[i]);
    if (snap) BdgSnpLinF("C %10.5f %10.5f %10.5f", a[i].cpntA[0], a[i].cpntA[1], a[i].cpntA[2]);
  }
  *n = c;
  *pts = a;
  return 0;
}

// Prints a boundary's valid section in loop order into the snap output.
void glbCELSub00(const NSglbfGSfBnd& bnd) {
  if (BdgSnpMode != 1) return;
  std::int32_t f = 0, c = 0;
  glbSection(bnd, &f, &c);
  for (std::int32_t i = 0; i < c; ++i) {
    NSplbfPlyLPnt p;
    glbSectionPnt(bnd, f, c, i, &p);
    BdgSnpLinF("C %10.5f, %10.5f, %10.5f", p.cpntA[0], p.cpntA[1], p.cpntA[2]);
  }
}

}  // namespace

double NSglbPolArea(std::int32_t n, const double* pts) {
  if (n < 3) return 0.0;
  const double x0 = pts[0], y0 = pts[1];
  double sum = 0.0;
  for (std::int32_t i = 1; i < n; ++i) {
    const double xa = pts[3 * (i - 1)] - x0, ya = pts[3 * (i - 1) + 1] - y0;
    const double xb = pts[3 * i] - x0, yb = pts[3 * i + 1] - y0;
    sum += (xb - xa) * (yb + ya);
  }
  return 0.5 * sum;
}

int NSglbCalArea(std::int32_t nbnd, const NSglbfGSfBnd* bnds, double tol, double* area) {
  BDG_TRACE(567470, "NSglbCalArea");
  const bool snap = bdg_trc.snapping();
  auto fail = [](int own, const char* step, int st) {
    return glbOeFail(own, "\n### %s ERROR(%d): in %s return sts=%d\n", "NSglbCalArea", own, step,
                     st);
  };
  *area = 0.0;
  if (nbnd <= 1) return 0;
  double* pos = nullptr;  // positions, three doubles each
  std::int32_t cap = 0, used = 0;
  if (snap) BdgSnpLin("$$%% PLY START");
  for (std::int32_t b = 0; b < nbnd; ++b) {
    std::int32_t n = 0;
    NSplbfPlyLPnt* sec = nullptr;
    if (glbCARSub00(&bnds[b], &n, &sec) != 0) {
      if (pos != nullptr) BmFreeArea(pos);
      return fail(-1, "BmAllocArea pntsSP", BmStatus);
    }
    const std::int32_t skip = (b > 0 && bnds[b].jntflg != 3) ? 1 : 0;
    const std::int32_t add = n - skip;
    if (add > 0) {
      void* p = pos == nullptr ? BmAllocAry(bdg_trc.id(), add, 3 * sizeof(double))
                               : BmReallocAry(pos, cap + add, 3 * sizeof(double));
      if (p == nullptr) {
        BmFreeArea(sec);
        if (pos != nullptr) BmFreeArea(pos);
        return fail(-1, pos == nullptr ? "BmAllocArea pntA" : "BmReallocArea pntA", BmStatus);
      }
      pos = static_cast<double*>(p);
      cap += add;
      for (std::int32_t i = skip; i < n; ++i, ++used)
        std::memcpy(pos + 3 * used, sec[i].cpntA, 3 * sizeof(double));
    }
    if (BmFreeArea(sec) != 0) {
      if (pos != nullptr) BmFreeArea(pos);
      return fail(-2, "BmFreeArea pntsSP", BmStatus);
    }
  }
  if (snap) BdgSnpLin("$$%% PLY END");
  if (used == 0) return 0;
  if (glbOeClose(&pos, &used, &cap, tol) != 0) {
    BmFreeArea(pos);
    return fail(-1, "BmReallocArea pntA", BmStatus);
  }
  if (snap) BdgSnpLinF("npnt:%d -> %d", cap, used);
  *area = std::fabs(NSglbPolArea(used, pos));
  if (snap) BdgSnpLinF("Area:%.16f", *area);
  if (BmFreeArea(pos) != 0) return fail(-2, "BmFreeArea pnt", BmStatus);
  return 0;
}

namespace {

// Work state of one chaining call.
struct ChnWrk {
  NSglbfGSfBnd* wBnd = nullptr;  // candidate copies (points borrowed)
  std::int32_t* chkflg = nullptr;
  std::int32_t num = 0;
  NSglbfGSfBnd* lopBnd = nullptr;  // the chain
  std::int32_t nchn = 0;
  double head[3] = {}, tail[3] = {};
  bool tailEnd = true;  // the tail is the end point of the last boundary
  double box[6] = {};
  NSglbfEdgGSfInf* out = nullptr;  // accepted loops
};

const char* const kChk = "NSglbChkEdgLp";

int glbChkFail(int own, const char* step, int st) {
  return glbOeFail(own, "\n### %s ERROR(%d): in %s return sts=%d\n", kChk, own, step, st);
}

// Releases every work list and the accepted loops (the points of the
// candidates are borrowed and stay).
void glbChkRelease(ChnWrk* w) {
  if (w->lopBnd != nullptr) BmFreeArea(w->lopBnd);
  if (w->out != nullptr) {
    for (std::int32_t l = 0; l < w->out->nLop; ++l) {
      NSglbfGSfLop& lop = w->out->lops[l];
      for (std::int32_t b = 0; b < lop.nBnd; ++b)
        if (lop.bnds[b].pnts != nullptr) BmFreeArea(lop.bnds[b].pnts);
      if (lop.bnds != nullptr) BmFreeArea(lop.bnds);
    }
    if (w->out->lops != nullptr) BmFreeArea(w->out->lops);
    BmFreeArea(w->out);
  }
  if (w->chkflg != nullptr) BmFreeArea(w->chkflg);
  if (w->wBnd != nullptr) BmFreeArea(w->wBnd);
  *w = ChnWrk{};
}

// Appends candidate c to the chain, joined at its start (forwards) or at
// its end (backwards); gap marks a join across a gap within the merge
// distance. 0; -1 memory.
int glbChnAdd(ChnWrk* w, std::int32_t c, bool atStart, bool gap, double tol2) {
  void* p = w->lopBnd == nullptr ? BmAllocAry(74579, 1, sizeof(NSglbfGSfBnd))
                                 : BmReallocAry(w->lopBnd, w->nchn + 1, sizeof(NSglbfGSfBnd));
  if (p == nullptr)
    return glbChkFail(-1, w->lopBnd == nullptr ? "BmAllocArea LopBnd" : "BmReallocArea lopBnd",
                      BmStatus);
  w->lopBnd = static_cast<NSglbfGSfBnd*>(p);
  NSglbfGSfBnd& nb = w->lopBnd[w->nchn];
  nb = w->wBnd[c];
  nb.dirflg = atStart ? 0 : 4;
  nb.jntflg = gap ? 3 : 0;
  if (gap && w->nchn > 0) {
    // Meeting the far end of the previous boundary within the tolerance:
    // that one runs the other way, and there is no gap.
    NSglbfGSfBnd& pv = w->lopBnd[w->nchn - 1];
    const double* join = atStart ? nb.spnt : nb.epnt;
    const double* far = w->tailEnd ? pv.spnt : pv.epnt;
    if (zqDist2(3, join, far) <= tol2) {
      nb.jntflg = 0;
      pv.dirflg = pv.dirflg == 4 ? 0 : 4;
    }
  }
  ++w->nchn;
  w->chkflg[c] = 1;
  std::memcpy(w->tail, atStart ? nb.epnt : nb.spnt, sizeof w->tail);
  w->tailEnd = atStart;
  glbOeBoxAdd(w->box, nb.box);
  return 0;
}

// Starts a chain with candidate c.
int glbChnNew(ChnWrk* w, std::int32_t c) {
  w->nchn = 0;
  glbOeBoxIni(w->box);
  const int st = glbChnAdd(w, c, true, false, 0.0);
  if (st != 0) return st;
  std::memcpy(w->head, w->wBnd[c].spnt, sizeof w->head);
  return 0;
}

// Releases the chain.
int glbChnEnd(ChnWrk* w) {
  if (w->lopBnd != nullptr && BmFreeArea(w->lopBnd) != 0)
    return glbChkFail(-2, "BmFreeArea lopBnd", BmStatus);
  w->lopBnd = nullptr;
  w->nchn = 0;
  return 0;
}

// The first free candidate whose start (then end) point lies nearest the
// tail within lim2; with mrg, a point only when it is no farther from the
// tail than from the head. -1 when none.
std::int32_t glbChnSearch(const ChnWrk& w, double lim2, bool mrg, bool* atStart) {
  double best = 1.0e9;
  std::int32_t found = -1;
  for (std::int32_t c = 0; c < w.num; ++c) {
    if (w.chkflg[c] != 0) continue;
    const double* ends[2] = {w.wBnd[c].spnt, w.wBnd[c].epnt};
    for (int e = 0; e < 2; ++e) {
      const double d = zqDist2(3, ends[e], w.tail);
      if (d >= best || d > lim2) continue;
      if (mrg && d > zqDist2(3, ends[e], w.head)) continue;
      best = d;
      found = c;
      *atStart = e == 0;
    }
  }
  return found;
}

// Whether a free candidate offers a better join than closing the chain
// across the gap d (squared) between its head and tail.
bool glbChnBetter(const ChnWrk& w, double d, double tol2, double mrg2) {
  for (std::int32_t c = 0; c < w.num; ++c) {
    if (w.chkflg[c] != 0) continue;
    for (const double* e : {w.wBnd[c].spnt, w.wBnd[c].epnt}) {
      const double de = zqDist2(3, e, w.tail);
      if (de <= tol2) return true;
      if (de <= mrg2 && (de < d || w.nchn == 1)) return true;
    }
  }
  return false;
}

// Turns the chain round: reverse order, every direction toggled, each gap
// mark kept on the junction it marked; head and tail swapped.
void glbChnReverse(ChnWrk* w) {
  const std::int32_t n = w->nchn;
  for (std::int32_t i = 0, j = n - 1; i < j; ++i, --j) {
    const NSglbfGSfBnd t = w->lopBnd[i];
    w->lopBnd[i] = w->lopBnd[j];
    w->lopBnd[j] = t;
  }
  // In the new order boundary k carries the mark boundary k - 1 carried.
  std::uint8_t prev = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    NSglbfGSfBnd& b = w->lopBnd[k];
    const std::uint8_t own = b.jntflg;
    b.jntflg = prev == 3 ? 3 : 0;
    prev = own;
    b.dirflg = b.dirflg == 4 ? 0 : 4;
  }
  double t[3];
  std::memcpy(t, w->head, sizeof t);
  std::memcpy(w->head, w->tail, sizeof t);
  std::memcpy(w->tail, t, sizeof t);
}

// Marks outer flag 2 on the first candidate of each chain boundary (same id,
// same parameters) and releases the chain.
int glbChnReject(ChnWrk* w) {
  for (std::int32_t i = 0; i < w->nchn; ++i) {
    const NSglbfGSfBnd& b = w->lopBnd[i];
    for (std::int32_t c = 0; c < w->num; ++c) {
      NSglbfGSfBnd& k = w->wBnd[c];
      if (k.bndId == b.bndId && k.prm[0] == b.prm[0] && k.prm[1] == b.prm[1]) {
        k.outflg = 2;
        break;
      }
    }
  }
  return glbChnEnd(w);
}

// Keeps the closed chain as a loop of the result, each boundary with its
// own copy of the points, and releases the chain. 0; -1; -2.
int glbChnAccept(ChnWrk* w) {
  if (w->out == nullptr) {
    w->out = static_cast<NSglbfEdgGSfInf*>(BmCAllocAry(74579, 1, sizeof(NSglbfEdgGSfInf)));
    if (w->out == nullptr) return glbChkFail(-1, "BmAllocArea Outlop", BmStatus);
    glbOeBoxIni(w->out->box);
  }
  NSglbfEdgGSfInf* g = w->out;
  void* p = g->lops == nullptr ? BmCAllocAry(74579, 1, sizeof(NSglbfGSfLop))
                               : BmReallocAry(g->lops, g->nLop + 1, sizeof(NSglbfGSfLop));
  if (p == nullptr)
    return glbChkFail(-1, g->lops == nullptr ? "BmAllocArea Out-1lp" : "BmReallocArea Out-1lp",
                      BmStatus);
  g->lops = static_cast<NSglbfGSfLop*>(p);
  NSglbfGSfLop& lop = g->lops[g->nLop++];
  lop = NSglbfGSfLop{};
  std::memcpy(lop.box, w->box, sizeof lop.box);
  lop.bnds = static_cast<NSglbfGSfBnd*>(BmCAllocAry(74579, w->nchn, sizeof(NSglbfGSfBnd)));
  if (lop.bnds == nullptr) return glbChkFail(-1, "BmAllocArea Outbnd", BmStatus);
  for (std::int32_t i = 0; i < w->nchn; ++i) {
    NSglbfGSfBnd& b = lop.bnds[i];
    b = w->lopBnd[i];
    b.pnts = nullptr;
    b.crv = nullptr;
    b.mrgLop = 0;
    b.mrgSrf = 0;
    if (b.npnt > 0) {
      b.pnts = static_cast<NSplbfPlyLPnt*>(BmAllocAry(74579, b.npnt, sizeof(NSplbfPlyLPnt)));
      if (b.pnts == nullptr) {
        lop.nBnd = i;
        return glbChkFail(-1, "BmAllocArea Outpnt", BmStatus);
      }
      std::memcpy(b.pnts, w->lopBnd[i].pnts, sizeof(NSplbfPlyLPnt) * b.npnt);
    }
  }
  lop.nBnd = w->nchn;
  glbOeBoxAdd(g->box, lop.box);
  return glbChnEnd(w);
}

// Extends the chain until it closes or can go no farther. 1 closed; 0
// open or given up (the chain is handled); negative a failure.
int glbChnGrow(ChnWrk* w, double tol2, double mrg2, bool snap) {
  bool revDone = false;
  bool closeTests = true;
  for (;;) {
    if (closeTests) {
      const double d = zqDist2(3, w->head, w->tail);
      if (d <= tol2) return 1;
      if (d <= mrg2 && !glbChnBetter(*w, d, tol2, mrg2)) return 1;
    }
    closeTests = true;
    bool atStart = true;
    std::int32_t c = glbChnSearch(*w, tol2, false, &atStart);
    bool gap = false;
    if (c < 0) {
      c = glbChnSearch(*w, mrg2, true, &atStart);
      gap = true;
    }
    if (c >= 0) {
      const int st = glbChnAdd(w, c, atStart, gap, tol2);
      if (st != 0) return st;
      continue;
    }
    if (!revDone) {
      revDone = true;
      if (snap) BdgSnpLinF("rev-numedg:%d", w->nchn);
      if (w->nchn == 1) {
        // Given up: the boundary stays taken and keeps its outer flag.
        const int st = glbChnEnd(w);
        return st != 0 ? st : 0;
      }
      if (w->lopBnd[w->nchn - 1].jntflg == 3) {
        // A last boundary joined across a gap is left out (still taken).
        void* p = BmReallocAry(w->lopBnd, w->nchn - 1, sizeof(NSglbfGSfBnd));
        if (p == nullptr) return glbChkFail(-1, "BmReallocArea del-lopBnd", BmStatus);
        w->lopBnd = static_cast<NSglbfGSfBnd*>(p);
        --w->nchn;
        const NSglbfGSfBnd& l = w->lopBnd[w->nchn - 1];
        std::memcpy(w->tail, l.dirflg == 4 ? l.spnt : l.epnt, sizeof w->tail);
        if (snap) BdgSnpLinF("numedg:%d", w->nchn);
      }
      glbChnReverse(w);
      closeTests = false;
      continue;
    }
    // Open chain.
    if (w->nchn > 10) {
      const NSglbfGSfBnd& f = w->lopBnd[0];
      const NSglbfGSfBnd& l = w->lopBnd[w->nchn - 1];
      const double* a = f.dirflg == 4 ? f.epnt : f.spnt;
      const double* b = l.dirflg == 4 ? l.spnt : l.epnt;
      std::printf("\n### WARNING: Not Create Loop. ###\n");
      std::printf("Pnt:( %10.5f, %10.5f, %10.5f )\n", a[0], a[1], a[2]);
      std::printf("Pnt:( %10.5f, %10.5f, %10.5f )\n", b[0], b[1], b[2]);
    }
    if (snap) {
      BdgSnpLinF("nolop-numBnd:%d", w->nchn);
      BdgSnpLin("$$%% PLY START");
      for (std::int32_t i = 0; i < w->nchn; ++i) glbCELSub00(w->lopBnd[i]);
      BdgSnpLin("$$%% PLY END");
    }
    const int st = glbChnReject(w);
    return st != 0 ? st : 0;
  }
}

// The body of NSglbChkEdgLp once the work lists are made.
int glbChkRun(ChnWrk* w, std::int32_t* numGrpSrf, NSglbfEdgGSfInf** edgInf, double minlop,
              const double* edgtolA, double tol2, double mrg2, bool snap) {
  std::int32_t used = 0;
  for (;;) {
    std::int32_t c = 0;
    while (c < w->num && w->chkflg[c] != 0) ++c;
    if (c == w->num) {
      if (used < w->num) return glbChkFail(3, "Edg Not Found", 0);
      break;
    }
    int st = glbChnNew(w, c);
    if (st != 0) return st;
    st = glbChnGrow(w, tol2, mrg2, snap);
    if (st < 0) return st;
    if (st == 1) {
      double area = 0.0;
      st = NSglbCalArea(w->nchn, w->lopBnd, edgtolA[0], &area);
      if (st != 0) {
        if (st == -1)
          std::printf("\n### %s ERROR(%d): Memory Alloc in %s\n", kChk, st, "NSglbCalArea");
        else if (st == -2)
          std::printf("\n### %s ERROR(%d): Memory Free in %s\n", kChk, st, "NSglbCalArea");
        else
          std::printf("\n### %s ERROR(%d): in %s return sts=%d\n", kChk, -3, "NSglbCalArea", st);
        return BdgFail(-3);
      }
      if (snap) BdgSnpLinF("Area:%.16f, numedg:%d", area, w->nchn);
      st = (area > minlop && w->nchn > 1) ? glbChnAccept(w) : glbChnReject(w);
      if (st != 0) return st;
    }
    used = 0;
    for (std::int32_t k = 0; k < w->num; ++k) used += w->chkflg[k] != 0 ? 1 : 0;
    if (used == w->num) break;
  }
  if (w->out == nullptr) {
    for (std::int32_t c = 0; c < w->num; ++c) {
      const NSglbfGSfBnd& k = w->wBnd[c];
      if (k.outflg == 3) continue;
      bool done = false;
      for (std::int32_t g = 0; g < *numGrpSrf && !done; ++g) {
        NSglbfEdgGSfInf& grp = (*edgInf)[g];
        for (std::int32_t l = 0; l < grp.nLop && !done; ++l) {
          NSglbfGSfLop& lop = grp.lops[l];
          for (std::int32_t b = 0; b < lop.nBnd && !done; ++b) {
            NSglbfGSfBnd& o = lop.bnds[b];
            if (o.outflg == 3 && o.bndId == k.bndId && o.prm[0] == k.prm[0] &&
                o.prm[1] == k.prm[1]) {
              o.outflg = 2;
              done = true;
            }
          }
        }
      }
    }
    std::printf("\n### %s WARNING: OUTLOP Nothing\n", kChk);
    return 3;
  }
  if (NSglbFreEdgInf(*numGrpSrf, *edgInf) != 0) return glbChkFail(-2, "NSglbFreEdgInf", -2);
  *numGrpSrf = 1;
  *edgInf = w->out;
  w->out = nullptr;
  return 0;
}

}  // namespace

int NSglbChkEdgLp(std::int32_t* numGrpSrf, NSglbfEdgGSfInf** edgInf, double minlop,
                  const double* edgtolA, double chkTol) {
  BDG_TRACE(74579, "NSglbChkEdgLp");
  const bool snap = bdg_trc.snapping();
  const double tol2 = edgtolA[0] * edgtolA[0];
  const double mrg2 = chkTol >= 1.0 ? (1.01 * chkTol) * (1.01 * chkTol) : 1.0;
  if (snap) {
    BdgSnpLinF("chkTol:%f, mrgdst:%f", chkTol, mrg2);
    BdgSnpLinF("minlop:%f", minlop);
  }
  std::int32_t all = 0, num = 0;
  for (std::int32_t g = 0; g < *numGrpSrf; ++g) {
    const NSglbfEdgGSfInf& grp = (*edgInf)[g];
    for (std::int32_t l = 0; l < grp.nLop; ++l)
      for (std::int32_t b = 0; b < grp.lops[l].nBnd; ++b) {
        ++all;
        if (grp.lops[l].bnds[b].outflg == 3) ++num;
      }
  }
  if (*numGrpSrf < 1 || num == 0) {
    std::printf("\n### %s WARNING: OUTEDG Nothing\n", kChk);
    return BdgFail(1);
  }
  ChnWrk w;
  w.wBnd = static_cast<NSglbfGSfBnd*>(BmAllocAry(bdg_trc.id(), num, sizeof(NSglbfGSfBnd)));
  if (w.wBnd == nullptr) return glbChkFail(-1, "BmAllocArea wBnd", BmStatus);
  for (std::int32_t g = 0; g < *numGrpSrf; ++g) {
    const NSglbfEdgGSfInf& grp = (*edgInf)[g];
    for (std::int32_t l = 0; l < grp.nLop; ++l)
      for (std::int32_t b = 0; b < grp.lops[l].nBnd; ++b) {
        const NSglbfGSfBnd& src = grp.lops[l].bnds[b];
        if (src.outflg != 3) continue;
        NSglbfGSfBnd& k = w.wBnd[w.num++];
        k = src;
        k.crv = nullptr;
        k.mrgLop = 0;
        k.mrgSrf = 0;
        k.jntflg = 0;
        k.dirflg = 0;
      }
  }
  if (snap) BdgSnpLinF("numBnd:%d -> num:%d", all, num);
  w.chkflg = static_cast<std::int32_t*>(BmCAllocAry(bdg_trc.id(), num, sizeof(std::int32_t)));
  if (w.chkflg == nullptr) {
    glbChkRelease(&w);
    return glbChkFail(-1, "BmAllocArea chkflg", BmStatus);
  }
  const int st = glbChkRun(&w, numGrpSrf, edgInf, minlop, edgtolA, tol2, mrg2, snap);
  glbChkRelease(&w);
  return st;
}
