// Division of boundaries that run along another boundary for part of their
// length: the division points of each merge entry gathered per boundary,
// and the boundaries of the loops replaced by their pieces.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "kernel/base/wm.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "model/outer_edge_internal.h"

namespace {

const char* const kCre = "NSglbCreDivPl";

int glbCreFail(int st, const char* text) {
  return glbOeFail(st, "\n### %s ERROR(%d): %s\n", kCre, st, text);
}

// Comparison of two division parameters: ascending order.
int glbCDPSub00(double a, double b) {
  if (a > b) return 1;
  if (a < b) return -1;
  return 0;
}

// Index of prm among the n parameters, -1 when it is not there.
std::int32_t glbIndex(const double* prms, std::int32_t n, double prm) {
  for (std::int32_t i = 0; i < n; ++i)
    if (prms[i] == prm) return i;
  return -1;
}

// Marks piece m merged with the boundary's partner loop and surface.
void glbMark(NSglbfGSfBnd* bnd, std::int32_t* of, std::int32_t* lp, std::int32_t* sf,
             std::int32_t n, std::int32_t m) {
  if (m < 0 || m >= n) return;
  of[m] = 2;
  lp[m] = bnd->mrgLop;
  sf[m] = bnd->mrgSrf;
}

// Snaps the pieces of a division between the two titles.
void glbSnapDiv(const NSglbfGSfBnd& bnd, const NSglbfBndDiv& bd, const char* start,
                const char* end) {
  BdgSnpLin(start);
  for (std::int32_t m = 0; m < bd.divnum; ++m) {
    const double s = m == 0 ? bnd.prm[0] : bd.divprm[m - 1];
    const double e = m == bd.divnum - 1 ? bnd.prm[1] : bd.divprm[m];
    BdgSnpLinF("%d/%d", m + 1, bd.divnum);
    BdgSnpLinF("prm  : %f - %f", s, e);
    if (m < bd.divnum - 1)
      BdgSnpLinF("divPnt:( %10.5f,%10.5f,%10.5f )", bd.divPly[3 * m], bd.divPly[3 * m + 1],
                 bd.divPly[3 * m + 2]);
    BdgSnpLinF("outflg:%d, lopno:%d", bd.outflg != nullptr ? bd.outflg[m] : 3,
               bd.lopno != nullptr ? bd.lopno[m] : 0);
  }
  BdgSnpLin(end);
}

// One merge entry: its division points (a flag 1 says the point is there)
// and the kind of run it marks (1 from the start to the point, 2 between
// the points, 3 from the point to the end, 0 none).
struct glbEntry {
  std::int32_t sdivflg;
  const double* stPnt;
  double sdivprm;
  std::int32_t edivflg;
  const double* edPnt;
  double edivprm;
  std::int32_t kind;
};

// Working division parameters wp and their points wq (three each): c of
// room for cap used.
struct glbWork {
  double* wp = nullptr;
  double* wq = nullptr;
  std::int32_t c = 0;
  std::int32_t cap = 0;
};

// The piece arrays of a division of n pieces.
struct glbPieces {
  std::int32_t* of = nullptr;
  std::int32_t* lp = nullptr;
  std::int32_t* sf = nullptr;
  std::int32_t n = 0;
};

// Appends a division point while there is room.
void glbPut(glbWork* w, double prm, const double* pnt) {
  if (w->c >= w->cap) return;
  w->wp[w->c] = prm;
  std::memcpy(w->wq + 3 * w->c, pnt, 3 * sizeof(double));
  ++w->c;
}

// The entry's own division points, the lower parameter first.
void glbOwnPoints(glbWork* w, const glbEntry& e) {
  if (e.sdivflg == 1 && e.edivflg == 1) {
    if (e.edivprm <= e.sdivprm) {
      glbPut(w, e.edivprm, e.edPnt);
      glbPut(w, e.sdivprm, e.stPnt);
    } else {
      glbPut(w, e.sdivprm, e.stPnt);
      glbPut(w, e.edivprm, e.edPnt);
    }
  } else if (e.sdivflg == 1) {
    glbPut(w, e.sdivprm, e.stPnt);
  } else if (e.edivflg == 1) {
    glbPut(w, e.edivprm, e.edPnt);
  }
}

// Snaps the working parameters under a title.
void glbSnapWork(const glbWork& w, const char* title) {
  BdgSnpLin(title);
  for (std::int32_t i = 0; i < w.c; ++i) BdgSnpLinF("wdivprm: %f", w.wp[i]);
}

// New piece arrays of n entries in the set: outer flags 3, partner loops
// and surfaces 0. 0; -1 with *text naming the allocation that failed.
int glbNewPieces(BmAreaSet* set, std::int32_t n, glbPieces* pc, const char** text) {
  pc->n = n;
  pc->of = set->Take<std::int32_t>(n);
  pc->lp = pc->of == nullptr ? nullptr : set->TakeZero<std::int32_t>(n);
  pc->sf = pc->lp == nullptr ? nullptr : set->TakeZero<std::int32_t>(n);
  if (pc->sf == nullptr) {
    *text = pc->of == nullptr ? "BmAllocArea outflg"
                              : (pc->lp == nullptr ? "BmAllocArea lopno" : "BmAllocArea srfId");
    return -1;
  }
  for (std::int32_t m = 0; m < n; ++m) pc->of[m] = 3;
  return 0;
}

// Hands the piece arrays from the set to the division.
void glbGivePieces(BmAreaSet* set, const glbPieces& pc, NSglbfBndDiv* bd) {
  bd->outflg = set->Give(pc.of);
  bd->lopno = set->Give(pc.lp);
  bd->srfId = set->Give(pc.sf);
}

// Snaps the boundary, its division so far and the entry.
void glbSnapEntry(const NSglbfGSfBnd& bnd, const NSglbfBndDiv& bd, std::int32_t D,
                  std::int32_t divnum, const glbEntry& e) {
  BdgSnpLinF("bndId: edg = %d, div = %d", bnd.bndId, bd.bndId);
  BdgSnpLinF("numPnt:%d", bnd.npnt);
  if (D > 1) glbSnapDiv(bnd, bd, "-----BndDivInf Start-----", "-----BndDivInf End-----");
  BdgSnpLinF("divnum: %d", divnum);
  BdgSnpLinF("sdivflg: %d, sdivprm: %f", e.sdivflg, e.sdivprm);
  BdgSnpLinF("edivflg: %d, edivprm: %f", e.edivflg, e.edivprm);
  BdgSnpLinF("outflg: %d, lopno:\t%d", e.kind, bnd.mrgLop);
  BdgSnpLinF("tsprm: %f, teprm: %f", bnd.prm[0], bnd.prm[1]);
}

// Every point of the entry is a division point already: marks the pieces
// of the kept division in place.
void glbMarkInPlace(NSglbfGSfBnd* bnd, NSglbfBndDiv* bd, std::int32_t D, const glbEntry& e) {
  const bool kindHas = (e.sdivflg == 1 || e.edivflg == 1);
  const double dprm = e.sdivflg == 1 ? e.sdivprm : e.edivprm;
  std::int32_t* of = bd->outflg;
  std::int32_t* lp = bd->lopno;
  std::int32_t* sf = bd->srfId;
  const std::int32_t p = kindHas ? glbIndex(bd->divprm, D - 1, dprm) : -1;
  if (e.kind == 1 && p >= 0)
    for (std::int32_t m = 0; m <= p; ++m) glbMark(bnd, of, lp, sf, D, m);
  if (e.kind == 3 && p >= 0)
    for (std::int32_t m = p + 1; m < D; ++m) glbMark(bnd, of, lp, sf, D, m);
  if (e.kind == 2) {
    for (std::int32_t q = 0; q < D - 2; ++q) {
      if (bd->divprm[q] != e.sdivprm && bd->divprm[q] != e.edivprm) continue;
      const bool next = bd->divprm[q + 1] == e.sdivprm || bd->divprm[q + 1] == e.edivprm;
      glbMark(bnd, of, lp, sf, D, next ? q + 1 : q + 2);
      break;
    }
  }
}

// Ascending parameters, each keeping its own point (stable insertion).
void glbSortWork(glbWork* w) {
  double* wp = w->wp;
  double* wq = w->wq;
  for (std::int32_t i = 1; i < w->c; ++i) {
    const double prm = wp[i];
    double pnt[3];
    std::memcpy(pnt, wq + 3 * i, sizeof pnt);
    std::int32_t k = i;
    while (k > 0 && glbCDPSub00(wp[k - 1], prm) > 0) {
      wp[k] = wp[k - 1];
      std::memcpy(wq + 3 * k, wq + 3 * (k - 1), sizeof pnt);
      --k;
    }
    wp[k] = prm;
    std::memcpy(wq + 3 * k, pnt, sizeof pnt);
  }
}

// The flags of the new pieces of a boundary divided before into D pieces:
// for no kind the old merged pieces whose ends stay; else the old flags
// carried over, shifted past the new points, and the entry's run marked.
void glbNewFlags(NSglbfGSfBnd* bnd, const NSglbfBndDiv& bd, std::int32_t D, const glbWork& w,
                 const glbEntry& e, glbPieces* pc) {
  const std::int32_t n = pc->n;
  const double* wp = w.wp;
  std::int32_t *of = pc->of, *lp = pc->lp, *sf = pc->sf;
  // Piece q takes the values of old piece r (when there is one).
  auto take = [&](std::int32_t q, std::int32_t r) {
    if (q < 0 || q >= n || r < 0 || r >= D) return;
    of[q] = bd.outflg[r];
    lp[q] = bd.lopno[r];
    sf[q] = bd.srfId[r];
  };
  const bool kindHas = (e.sdivflg == 1 || e.edivflg == 1);
  const double dprm = e.sdivflg == 1 ? e.sdivprm : e.edivprm;
  const std::int32_t p = kindHas ? glbIndex(wp, w.c, dprm) : -1;
  if (e.kind == 0) {
    for (std::int32_t q = 0; q < n; ++q) {
      const double qs = q == 0 ? bnd->prm[0] : wp[q - 1];
      const double qe = q == n - 1 ? bnd->prm[1] : wp[q];
      for (std::int32_t r = 0; r < D; ++r) {
        if (bd.outflg[r] != 2) continue;
        const double rs = r == 0 ? bnd->prm[0] : bd.divprm[r - 1];
        const double re = r == D - 1 ? bnd->prm[1] : bd.divprm[r];
        bool hit = false;
        if (q == 0 && r == 0)
          hit = qe == re;
        else if (q == n - 1 && r == D - 1)
          hit = qs == rs;
        else if (q > 0 && q < n - 1 && r > 0 && r < D - 1)
          hit = qs == rs && qe == re;
        if (hit) {
          glbMark(bnd, of, lp, sf, n, q);
          break;
        }
      }
    }
  } else if (e.kind == 1) {
    for (std::int32_t q = 0; q < n; ++q) take(q, q);
    if (p >= 0) {
      for (std::int32_t q = 0; q <= p; ++q) glbMark(bnd, of, lp, sf, n, q);
      for (std::int32_t q = p + 1; q <= D; ++q) take(q, q - 1);
    }
  } else if (e.kind == 3) {
    for (std::int32_t q = 0; q < n; ++q) take(q, q);
    if (p >= 0)
      for (std::int32_t q = p + 1; q < n; ++q) glbMark(bnd, of, lp, sf, n, q);
  } else if (e.kind == 2) {
    std::int32_t cnt = -1;
    for (std::int32_t q = 0; q < n - 2 && cnt < 0; ++q) {
      if (wp[q] != e.sdivprm && wp[q] != e.edivprm) continue;
      cnt = (wp[q + 1] == e.sdivprm || wp[q + 1] == e.edivprm) ? q + 1 : q + 2;
    }
    if (cnt < 0) {
      for (std::int32_t q = 0; q < n; ++q) take(q, q);
    } else {
      for (std::int32_t q = 0; q < cnt; ++q) take(q, q);
      glbMark(bnd, of, lp, sf, n, cnt);
      std::int32_t s = 0;
      if (D == cnt)
        s = D - 1;
      else if (D + 1 == n)
        s = cnt;
      else if (D == cnt + 1)
        s = cnt - 1;
      else
        s = cnt - n + 1 + D;
      for (std::int32_t q = cnt + 1; q < n; ++q) {
        take(q, s);
        if (D != cnt) ++s;
      }
    }
  }
}

// The first division of a boundary: the entry's points, the entry's run
// marked. 0; -1, -2 (reported).
int glbFirstDivision(BmAreaSet* set, NSglbfGSfBnd* bnd, NSglbfBndDiv* bd, const glbWork& w,
                     const glbEntry& e, bool snap) {
  const std::int32_t c = w.c;
  const std::int32_t n = c + 1;
  glbPieces pc;
  const char* text = nullptr;
  if (glbNewPieces(set, n, &pc, &text) != 0) {
    set->Release();
    return glbCreFail(-1, text);
  }
  if (e.kind == 1) glbMark(bnd, pc.of, pc.lp, pc.sf, n, 0);
  if (e.kind == 2) glbMark(bnd, pc.of, pc.lp, pc.sf, n, 1);
  if (e.kind == 3) glbMark(bnd, pc.of, pc.lp, pc.sf, n, n - 1);
  if (glbOeDivArrFree(bd) != 0) {
    set->Release();
    return glbCreFail(-2, "BmFreeArea outflg");
  }
  bd->divnum = n;
  bd->divprm = c > 0 ? set->Give(w.wp) : nullptr;
  bd->divPly = c > 0 ? set->Give(w.wq) : nullptr;
  glbGivePieces(set, pc, bd);
  set->Release();  // the working arrays when the entry has no point
  if (snap) glbSnapDiv(*bnd, *bd, "-----CreDivInf Start-----", "-----CreDivInf End-----");
  return 0;
}

}  // namespace

int NSglbCreDivPl(NSglbfGSfBnd* bnd, std::int32_t divnum, std::int32_t sdivflg, const double* stPnt,
                  double sdivprm, std::int32_t edivflg, const double* edPnt, double edivprm,
                  std::int32_t kind, NSglbfBndDiv** bdiv) {
  BDG_TRACE(74568, "NSglbCreDivPl");
  const bool snap = bdg_trc.snapping();
  NSglbfBndDiv* bd = *bdiv;
  const std::int32_t D = bd->divnum < 1 ? 1 : bd->divnum;
  const glbEntry e{sdivflg, stPnt, sdivprm, edivflg, edPnt, edivprm, kind};
  if (snap) glbSnapEntry(*bnd, *bd, D, divnum, e);
  // Working parameters and points: the entry's own, then the old ones that
  // differ from them.
  BmAreaSet set(bdg_trc.id());
  glbWork w;
  w.cap = divnum - 1 > 0 ? divnum - 1 : 0;
  if (w.cap > 0) {
    w.wp = set.TakeZero<double>(w.cap);
    if (w.wp == nullptr) return glbCreFail(-1, "BmAllocArea divprm");
    w.wq = set.TakeZero<double>(3 * std::int64_t{w.cap});
    if (w.wq == nullptr) {
      set.Release();
      return glbCreFail(-1, "BmAllocArea divPly");
    }
  }
  glbOwnPoints(&w, e);
  const std::int32_t own = w.c;
  if (snap) glbSnapWork(w, "DivInf 1");
  if (D == 1) return glbFirstDivision(&set, bnd, bd, w, e, snap);

  // Already divided: the old points that are not among the entry's own.
  for (std::int32_t i = 0; i < D - 1; ++i) {
    bool same = false;
    for (std::int32_t k = 0; k < own && !same; ++k) same = w.wp[k] == bd->divprm[i];
    if (!same) glbPut(&w, bd->divprm[i], bd->divPly + 3 * i);
  }
  if (snap) {
    glbSnapWork(w, "DivInf 2");
    BdgSnpLinF("rdivnum:%d cnt:%d", divnum, w.c);
  }
  std::int32_t n = divnum;
  if (w.c + 1 != divnum) {
    if (w.c + 1 == D) {
      set.Release();
      glbMarkInPlace(bnd, bd, D, e);
      if (snap) glbSnapDiv(*bnd, *bd, "-----CreDivInf Start-----", "-----CreDivInf End-----");
      return 0;
    }
    n = w.c + 1;
  }
  glbSortWork(&w);
  if (snap) glbSnapWork(w, "DivInf 3");
  glbPieces pc;
  const char* text = nullptr;
  if (glbNewPieces(&set, n, &pc, &text) != 0) {
    set.Release();
    return glbCreFail(-1, text);
  }
  glbNewFlags(bnd, *bd, D, w, e, &pc);
  if (glbOeDivArrFree(bd) != 0) {
    set.Release();
    return glbCreFail(-2, "BmFreeArea divprm");
  }
  if (w.c < w.cap) {
    // Fewer distinct points than room: shrink the working arrays.
    double* a = set.Grow(w.wp, w.c);
    if (a == nullptr) {
      set.Release();
      return glbCreFail(-1, "BmReallocArea divprm");
    }
    w.wp = a;
    a = set.Grow(w.wq, 3 * std::int64_t{w.c});
    if (a == nullptr) {
      set.Release();
      return glbCreFail(-1, "BmReallocArea divPly");
    }
    w.wq = a;
  }
  bd->divnum = n;
  bd->divprm = set.Give(w.wp);
  bd->divPly = set.Give(w.wq);
  glbGivePieces(&set, pc, bd);
  if (snap) glbSnapDiv(*bnd, *bd, "-----CreDivInf Start-----", "-----CreDivInf End-----");
  return 0;
}

namespace {

const char* const kSet = "NSglbSetDivPl";

int glbSetFail(int st, const char* text) {
  return glbOeFail(st, "\n### %s ERROR(%d): %s\n", kSet, st, text);
}

// Builds the piece in slot b from its parameters and end points: its own
// copy of the whole point list, valid-section count, middle point and box.
// 0; -1.
int glbBuild(NSglbfGSfBnd* b, const NSplbfPlyLPnt* src, bool snap) {
  b->pnts = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(74569, b->npnt, sizeof(NSplbfPlyLPnt)));
  if (b->pnts == nullptr) return glbSetFail(-1, "BmAllocArea pntsSP");
  std::memcpy(b->pnts, src, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(b->npnt));
  const double ps = b->prm[0], pe = b->prm[1];
  std::int32_t S = 0, n = b->npnt;
  if (ps == 0.0 && pe == b->npnt - 1) {
    b->nValid = 0;
  } else {
    S = static_cast<std::int32_t>(std::floor(ps));
    const double E = std::floor(pe);
    n = static_cast<std::int32_t>(E) - S + (pe == E ? 1 : 2);
    if (S < 0) S = 0;
    if (n > b->npnt - S) n = b->npnt - S;
    b->nValid = n;
  }
  if (n == 2 || n < 2) {
    zqVecMid(3, b->spnt, b->epnt, b->mpnt);
  } else {
    std::memcpy(b->mpnt, b->pnts[S + n / 2].cpntA, sizeof b->mpnt);
  }
  glbOeBoxIni(b->box);
  auto add = [b](const double* p) {
    for (int a = 0; a < 3; ++a) {
      if (p[a] < b->box[2 * a]) b->box[2 * a] = p[a];
      if (p[a] > b->box[2 * a + 1]) b->box[2 * a + 1] = p[a];
    }
  };
  add(b->spnt);
  for (std::int32_t i = S + 1; i <= S + n - 2; ++i) add(b->pnts[i].cpntA);
  add(b->epnt);
  if (snap) BdgSnpLinF("numPnt:%d stno[%f] - edno[%f]", n, ps, pe);
  return 0;
}

// Rebuilds one loop from its boundaries' divisions. 0; -1; -2.
int glbSetLoop(NSglbfGSfLop* lop, NSglbfLopDiv* ld, double tol2, bool snap) {
  std::int32_t total = 0;
  for (std::int32_t b = 0; b < lop->nBnd; ++b) total += ld->bndDiv[b].divnum;
  if (total == 0) return 0;
  auto* out = static_cast<NSglbfGSfBnd*>(BmCAllocAry(74569, total, sizeof(NSglbfGSfBnd)));
  if (out == nullptr) return glbSetFail(-1, "BmAllocArea Bnd");
  std::int32_t k = 0;
  auto abandon = [&](int st) {
    for (std::int32_t i = 0; i < total; ++i)
      if (out[i].pnts != nullptr) BmFreeArea(out[i].pnts);
    BmFreeArea(out);
    return st;
  };
  for (std::int32_t b = 0; b < lop->nBnd; ++b) {
    const NSglbfGSfBnd& src = lop->bnds[b];
    const NSglbfBndDiv& bd = ld->bndDiv[b];
    if (snap) BdgSnpLinF("bndId[%d], outflg[%d]", src.bndId, src.outflg);
    std::int32_t pending = 0;
    double savPrm = 0.0, savPnt[3] = {0.0, 0.0, 0.0};
    for (std::int32_t m = 0; m < bd.divnum; ++m) {
      NSglbfGSfBnd cp = src;
      cp.pnts = nullptr;
      cp.crv = nullptr;
      if (src.outflg == 2 || bd.divnum == 1) {
        cp.pnts = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(74569, src.npnt, sizeof(NSplbfPlyLPnt)));
        if (cp.pnts == nullptr) return abandon(glbSetFail(-1, "BmAllocArea pntsSP"));
        std::memcpy(cp.pnts, src.pnts, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(src.npnt));
        if (cp.cutflg == 1) {
          cp.nValid = src.npnt;
          cp.cutflg = 0;
        }
        out[k++] = cp;
        break;
      }
      if (cp.cutflg == 1) cp.cutflg = 0;
      cp.outflg = bd.outflg[m];
      const bool last = m == bd.divnum - 1;
      if (m > 0) {
        cp.prm[0] = bd.divprm[m - 1];
        std::memcpy(cp.spnt, bd.divPly + 3 * (m - 1), sizeof cp.spnt);
      }
      if (!last) {
        cp.prm[1] = bd.divprm[m];
        std::memcpy(cp.epnt, bd.divPly + 3 * m, sizeof cp.epnt);
      }
      if (zqDist2(3, cp.spnt, cp.epnt) > tol2) {
        if (pending > 0) {
          cp.prm[0] = savPrm;
          std::memcpy(cp.spnt, savPnt, sizeof savPnt);
          pending = 0;
        }
        out[k] = cp;
        if (glbBuild(&out[k], src.pnts, snap) != 0) return abandon(-1);
        ++k;
      } else if (last && pending == m) {
        // Every piece short: one record from the start to the end.
        cp.prm[0] = savPrm;
        std::memcpy(cp.spnt, savPnt, sizeof savPnt);
        pending = bd.divnum;
        out[k] = cp;
        if (glbBuild(&out[k], src.pnts, snap) != 0) return abandon(-1);
        ++k;
      } else if (last) {
        // A short last piece joins the last kept piece.
        NSglbfGSfBnd& pv = out[k - 1];
        pv.prm[1] = cp.prm[1];
        std::memcpy(pv.epnt, cp.epnt, sizeof pv.epnt);
        ++pending;
        if (BmFreeArea(pv.pnts) != 0) return abandon(glbSetFail(-2, "BmFreeArea pntsSP"));
        pv.pnts = nullptr;
        if (glbBuild(&pv, src.pnts, snap) != 0) return abandon(-1);
      } else {
        if (pending == 0) {
          savPrm = cp.prm[0];
          std::memcpy(savPnt, cp.spnt, sizeof savPnt);
        }
        ++pending;
      }
    }
  }
  if (snap) BdgSnpLinF("numEdg: %d -> %d", lop->nBnd, k);
  if (k != total) {
    void* p = BmReallocAry(out, k, sizeof(NSglbfGSfBnd));
    if (p == nullptr) return abandon(glbSetFail(-1, "BmReallocArea Bnd"));
    out = static_cast<NSglbfGSfBnd*>(p);
  }
  for (std::int32_t b = 0; b < lop->nBnd; ++b) {
    NSglbfGSfBnd& old = lop->bnds[b];
    if (old.crv != nullptr) {
      WmFreeCvC(old.crv);
      old.crv = nullptr;
    }
    if (old.pnts != nullptr && BmFreeArea(old.pnts) != 0)
      return glbSetFail(-2, "BmFreeArea pntsSP");
    old.pnts = nullptr;
  }
  if (lop->bnds != nullptr && BmFreeArea(lop->bnds) != 0) return glbSetFail(-2, "BmFreeArea Bnd");
  lop->nBnd = k;
  lop->bnds = out;
  return 0;
}

}  // namespace

int NSglbSetDivPl(std::int32_t numGrp, const double* edgtolA, NSglbfGSfDiv* div,
                  NSglbfEdgGSfInf** edgInf) {
  BDG_TRACE(74569, "NSglbSetDivPl");
  const bool snap = bdg_trc.snapping();
  const double tol2 = edgtolA[0] * edgtolA[0];
  for (std::int32_t g = 0; g < numGrp; ++g) {
    NSglbfEdgGSfInf& grp = (*edgInf)[g];
    for (std::int32_t l = 0; l < grp.nLop && l < div[g].numLop; ++l) {
      if (grp.lops[l].nBnd <= 0) continue;
      const int st = glbSetLoop(&grp.lops[l], &div[g].lopDiv[l], tol2, snap);
      if (st != 0) return st;
    }
  }
  return 0;
}
