// Non-edges of two merged loops: the runs of merged boundaries and pieces of
// each loop towards the other, given up again when both are short, and the
// surface relations of what stays merged.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "model/outer_edge_internal.h"

namespace {

// Ends of piece m of the boundary (in the boundary's own direction).
void glbCRNSub00(const NSglbfGSfBnd& bnd, std::int32_t m, const NSglbfBndDiv& bd, double* sp,
                 double* ep, double* sprm, double* eprm) {
  if (m == 0) {
    std::memcpy(sp, bnd.spnt, 3 * sizeof(double));
    *sprm = bnd.prm[0];
  } else {
    std::memcpy(sp, bd.divPly + 3 * (m - 1), 3 * sizeof(double));
    *sprm = bd.divprm[m - 1];
  }
  if (m == bd.divnum - 1) {
    std::memcpy(ep, bnd.epnt, 3 * sizeof(double));
    *eprm = bnd.prm[1];
  } else {
    std::memcpy(ep, bd.divPly + 3 * m, 3 * sizeof(double));
    *eprm = bd.divprm[m];
  }
}

// Length of the boundary's polyline between the two parameters, its ends
// replaced by the two points (the point list that a piece would get).
double glbCRNSub01Len(const NSglbfGSfBnd& bnd, const double* sp, const double* ep, double sprm,
                      double eprm) {
  std::int32_t S = static_cast<std::int32_t>(std::floor(sprm));
  const double E = std::floor(eprm);
  std::int32_t n = static_cast<std::int32_t>(E) - S + (eprm == E ? 1 : 2);
  if (S < 0) S = 0;
  if (n > bnd.npnt - S) n = bnd.npnt - S;
  if (n < 2) return std::sqrt(zqDist2(3, sp, ep));
  double len = 0.0;
  const double* prev = sp;
  for (std::int32_t i = 1; i < n; ++i) {
    const double* cur = i == n - 1 ? ep : bnd.pnts[S + i].cpntA;
    len += std::sqrt(zqDist2(3, prev, cur));
    prev = cur;
  }
  return len;
}

// Releases one boundary's division arrays (left null). 0; -2.
int glbCHNSub00(NSglbfBndDiv* bd) {
  static const char* const kTxt[5] = {"BmFreeArea divprm", "BmFreeArea divPly", "BmFreeArea outflg",
                                      "BmFreeArea lopno", "BmFreeArea srfId"};
  const int k = glbOeDivArrFree(bd);
  if (k == 0) return 0;
  std::printf("\n### ERROR(%d): %s\n", BmStatus, kTxt[k - 1]);
  return -2;
}

// Collection of the non-edge runs of one loop.
struct SegWrk {
  NSglbfEdgSeg* segs = nullptr;
  std::int32_t num = 0;
  bool open = false;
  std::int32_t partner = 0;
};

// Opens a new segment. 0; -1.
int glbSegOpen(SegWrk* w, std::int32_t bndId, std::int32_t b, double prm, const double* pnt,
               std::int32_t segNo, std::int32_t posflg, std::int32_t partner) {
  if (BdgCallerSnaps()) BdgSnpLinF("numseg:%d", w->num);
  void* p = w->segs == nullptr ? BmCAllocAry(74583, 1, sizeof(NSglbfEdgSeg))
                               : BmReallocAry(w->segs, w->num + 1, sizeof(NSglbfEdgSeg));
  if (p == nullptr)
    return glbOeFail(-1, "\n### %s ERROR(%d): %s\n", "NSglbCreNonEg", -1,
                     w->segs == nullptr ? "BmAllocArea EdgSeg" : "BmReallocArea EdgSeg");
  w->segs = static_cast<NSglbfEdgSeg*>(p);
  NSglbfEdgSeg& s = w->segs[w->num++];
  s = NSglbfEdgSeg{};
  s.bndId[0] = bndId;
  s.bndNo[0] = b;
  s.prm[0] = prm;
  std::memcpy(s.sPnt, pnt, sizeof s.sPnt);
  s.segNo[0] = segNo;
  s.posflg = posflg;
  w->open = true;
  w->partner = partner;
  return 0;
}

// Extends the open segment to an end.
void glbSegExtend(SegWrk* w, std::int32_t bndId, std::int32_t b, double prm, const double* pnt,
                  std::int32_t segNo, std::int32_t lopno, double len, bool loopEnd) {
  NSglbfEdgSeg& s = w->segs[w->num - 1];
  s.bndId[1] = bndId;
  s.bndNo[1] = b;
  s.prm[1] = prm;
  std::memcpy(s.ePnt, pnt, sizeof s.ePnt);
  s.segNo[1] = segNo;
  s.lopno = lopno;
  s.segdst += len;
  if (loopEnd) s.posflg = s.posflg == 1 ? 3 : 2;
}

// Snaps the segments: as collected (with length and end points) or, with
// marks, as they are about to be turned back.
void glbSnapSegs(const NSglbfEdgSeg* segs, std::int32_t n, bool marks) {
  for (std::int32_t i = 0; i < n; ++i) {
    const NSglbfEdgSeg& s = segs[i];
    BdgSnpLinF("segNo:%d/%d", i + 1, n);
    BdgSnpLinF("bndId:[%d] - [%d]", s.bndId[0], s.bndId[1]);
    BdgSnpLinF("prm:[%.16f] - [%.16f]", s.prm[0], s.prm[1]);
    BdgSnpLinF("bndNo:[%d] - [%d]", s.bndNo[0], s.bndNo[1]);
    BdgSnpLinF("segNo:[%d] - [%d]", s.segNo[0], s.segNo[1]);
    if (marks) {
      BdgSnpLinF("lopno:%d, posflg:%d, mrgflg:%d", s.lopno, s.posflg, s.mrgflg);
      continue;
    }
    BdgSnpLinF("lopno:%d, posflg:%d, segdst:%.16f", s.lopno, s.posflg, s.segdst);
    BdgSnpLinF("sPnt:%10.5f, %10.5f, %10.5f", s.sPnt[0], s.sPnt[1], s.sPnt[2]);
    BdgSnpLinF("ePnt:%10.5f, %10.5f, %10.5f", s.ePnt[0], s.ePnt[1], s.ePnt[2]);
  }
}

}  // namespace

int NSglbCreNonEg(NSglbfGSfLop* loop, NSglbfLopDiv* div, double tolLen, std::int32_t* numSeg,
                  NSglbfEdgSeg** segs) {
  BDG_TRACE(74583, "NSglbCreNonEg");
  const bool snap = bdg_trc.snapping();
  SegWrk w;
  const std::int32_t n = loop->nBnd;
  auto done = [&](int st) {
    *numSeg = w.num;
    *segs = w.segs;
    return st;
  };
  for (std::int32_t b = 0; b < n; ++b) {
    const NSglbfGSfBnd& bnd = loop->bnds[b];
    const NSglbfBndDiv& bd = div->bndDiv[b];
    const bool fwd = bnd.dirflg == 0;
    if (bnd.outflg == 2) {
      if (snap) BdgSnpLinF("bndId:[%d], outFlg:[%d], chkno:[%d]", bnd.bndId, 2, bnd.mrgLop);
      for (;;) {
        if (!w.open) {
          const std::int32_t pos = b == 0 ? 1 : (b == n - 1 ? 2 : 0);
          if (glbSegOpen(&w, bnd.bndId, b, fwd ? bnd.prm[0] : bnd.prm[1], fwd ? bnd.spnt : bnd.epnt,
                         0, pos, bnd.mrgLop) != 0)
            return done(-1);
        }
        if (w.partner == bnd.mrgLop) break;
        w.open = false;
      }
      double len = 0.0;
      if (bnd.nValid != 0) {
        len = glbCRNSub01Len(bnd, bnd.spnt, bnd.epnt, bnd.prm[0], bnd.prm[1]);
      } else {
        len = glbOePlyLen(bnd.npnt, bnd.pnts);
      }
      glbSegExtend(&w, bnd.bndId, b, fwd ? bnd.prm[1] : bnd.prm[0], fwd ? bnd.epnt : bnd.spnt, 0,
                   bnd.mrgLop, len, b == n - 1);
      continue;
    }
    if (bnd.outflg == 3 && bd.divnum > 1 && (bnd.dirflg == 0 || bnd.dirflg == 4)) {
      for (std::int32_t r = 0; r < bd.divnum; ++r) {
        const std::int32_t m = fwd ? r : bd.divnum - 1 - r;
        double sp[3], ep[3], sprm = 0.0, eprm = 0.0;
        glbCRNSub00(bnd, m, bd, sp, ep, &sprm, &eprm);
        const double* rs = fwd ? sp : ep;
        const double* re = fwd ? ep : sp;
        const double rsprm = fwd ? sprm : eprm;
        const double reprm = fwd ? eprm : sprm;
        if (bd.outflg[m] != 2) {
          w.open = false;
          continue;
        }
        if (snap) BdgSnpLinF("bndId:[%d], outFlg:[%d], chkno:[%d]", bnd.bndId, 2, bd.lopno[m]);
        for (;;) {
          if (!w.open) {
            std::int32_t pos = 0;
            if (b == 0 && r == 0)
              pos = 1;
            else if (b == n - 1 && r == bd.divnum - 1)
              pos = 2;
            if (glbSegOpen(&w, bnd.bndId, b, rsprm, rs, m + 1, pos, bd.lopno[m]) != 0)
              return done(-1);
          }
          if (w.partner == bd.lopno[m]) break;
          w.open = false;
        }
        glbSegExtend(&w, bnd.bndId, b, reprm, re, m + 1, bd.lopno[m],
                     glbCRNSub01Len(bnd, sp, ep, sprm, eprm), b == n - 1 && r == bd.divnum - 1);
      }
      continue;
    }
    w.open = false;
  }
  w.open = false;
  const double tol2 = tolLen * tolLen;
  for (std::int32_t k = w.num - 1; k >= 1; --k) {
    NSglbfEdgSeg& a = w.segs[k - 1];
    NSglbfEdgSeg& c = w.segs[k];
    if (zqDist2(3, a.ePnt, c.sPnt) > tol2 || a.lopno != c.lopno) continue;
    a.bndId[1] = c.bndId[1];
    a.prm[1] = c.prm[1];
    std::memcpy(a.ePnt, c.ePnt, sizeof a.ePnt);
    a.bndNo[1] = c.bndNo[1];
    a.segNo[1] = c.segNo[1];
    a.segdst += c.segdst;
    if (a.posflg == 1 && c.posflg == 2)
      a.posflg = 3;
    else if (c.posflg == 2 && a.posflg != 1)
      a.posflg = 2;
    c.posflg = -1;
  }
  std::int32_t i1 = -1, i2 = -1;
  for (std::int32_t k = 0; k < w.num; ++k) {
    if (w.segs[k].posflg == 1) i1 = k;
    if (w.segs[k].posflg == 2) i2 = k;
  }
  if (i1 >= 0 && i2 >= 0 && w.segs[i1].lopno == w.segs[i2].lopno) {
    NSglbfEdgSeg& a = w.segs[i1];
    NSglbfEdgSeg& c = w.segs[i2];
    a.bndId[0] = c.bndId[0];
    a.prm[0] = c.prm[0];
    std::memcpy(a.sPnt, c.sPnt, sizeof a.sPnt);
    a.bndNo[0] = c.bndNo[0];
    a.segNo[0] = c.segNo[0];
    a.segdst += c.segdst;
    a.posflg = 3;
    c.posflg = -1;
  }
  if (snap) glbSnapSegs(w.segs, w.num, false);
  return done(0);
}

namespace {

// Makes a boundary an outer edge again: outer flag 2 becomes 3 and its
// division is released. 0; -2.
int glbRestore(NSglbfGSfBnd* bnd, NSglbfBndDiv* bd) {
  if (bnd->outflg == 2) bnd->outflg = 3;
  if (glbCHNSub00(bd) != 0) return -2;
  bd->divnum = 1;
  return 0;
}

// Pieces from..to (inclusive, either order) of a divided boundary become
// outer edges; a whole boundary (segNo 0) is restored.
int glbRestorePieces(NSglbfGSfBnd* bnd, NSglbfBndDiv* bd, std::int32_t from, std::int32_t to) {
  if (bd->divnum <= 1 || bd->outflg == nullptr) return glbRestore(bnd, bd);
  const std::int32_t lo = from < to ? from : to;
  const std::int32_t hi = from < to ? to : from;
  for (std::int32_t m = lo; m <= hi; ++m)
    if (m >= 0 && m < bd->divnum) bd->outflg[m] = 3;
  return 0;
}

// Restores the run of seg that starts on its first boundary and ends on its
// last, with the boundaries strictly between restored whole (wrapping round
// the loop's closing point when wrap).
int glbRestoreRun(NSglbfGSfLop* lop, NSglbfLopDiv* ld, const NSglbfEdgSeg& s, bool wrap) {
  const std::int32_t n = lop->nBnd;
  const std::int32_t f = s.bndNo[0], l = s.bndNo[1];
  NSglbfGSfBnd* fb = &lop->bnds[f];
  NSglbfBndDiv* fd = &ld->bndDiv[f];
  auto lastPiece = [](const NSglbfGSfBnd* b, const NSglbfBndDiv* d) {
    return b->dirflg == 4 ? 0 : d->divnum - 1;
  };
  auto firstPiece = [](const NSglbfGSfBnd* b, const NSglbfBndDiv* d) {
    return b->dirflg == 4 ? d->divnum - 1 : 0;
  };
  if (f == l && !wrap) {
    // A run within one boundary: only its own pieces.
    if (s.segNo[0] == 0 || s.segNo[1] == 0) return glbRestore(fb, fd);
    return glbRestorePieces(fb, fd, s.segNo[0] - 1, s.segNo[1] - 1);
  }
  int st = s.segNo[0] == 0 ? glbRestore(fb, fd)
                           : glbRestorePieces(fb, fd, s.segNo[0] - 1, lastPiece(fb, fd));
  if (st != 0) return st;
  if (wrap) {
    for (std::int32_t b = f + 1; b < n && st == 0; ++b)
      st = glbRestore(&lop->bnds[b], &ld->bndDiv[b]);
    for (std::int32_t b = 0; b < l && st == 0; ++b) st = glbRestore(&lop->bnds[b], &ld->bndDiv[b]);
  } else {
    for (std::int32_t b = f + 1; b < l && st == 0; ++b)
      st = glbRestore(&lop->bnds[b], &ld->bndDiv[b]);
  }
  if (st != 0) return st;
  NSglbfGSfBnd* lb = &lop->bnds[l];
  NSglbfBndDiv* lbd = &ld->bndDiv[l];
  return s.segNo[1] == 0 ? glbRestore(lb, lbd)
                         : glbRestorePieces(lb, lbd, firstPiece(lb, lbd), s.segNo[1] - 1);
}

}  // namespace

int NSglbChgNonEg(NSglbfGSfLop** loop, NSglbfLopDiv** div, std::int32_t numSeg,
                  NSglbfEdgSeg* segs) {
  BDG_TRACE(74584, "NSglbChgNonEg");
  const bool snap = bdg_trc.snapping();
  NSglbfGSfLop* lop = *loop;
  NSglbfLopDiv* ld = *div;
  if (snap) glbSnapSegs(segs, numSeg, true);
  for (std::int32_t i = 0; i < numSeg; ++i) {
    const NSglbfEdgSeg& s = segs[i];
    if (s.posflg == -1 || s.mrgflg != 1) continue;
    int st = 0;
    if (s.posflg == 3 && (numSeg == 1 || s.bndNo[0] == 0)) {
      for (std::int32_t b = 0; b < lop->nBnd && st == 0; ++b)
        st = glbRestore(&lop->bnds[b], &ld->bndDiv[b]);
    } else {
      st = glbRestoreRun(lop, ld, s, s.posflg == 3);
    }
    if (st != 0)
      return glbOeFail(-2, "\n### %s ERROR(%d): %s\n", "NSglbChgNonEg", -2, "Free DivInf");
  }
  if (snap)
    for (std::int32_t b = 0; b < lop->nBnd; ++b)
      BdgSnpLinF("bndId:[%d], outFlg:[%d]", lop->bnds[b].bndId, lop->bnds[b].outflg);
  return 0;
}

namespace {

NSglbfSrfInf* glbSrfEntry(const NSglbfGrpSrfInf* list, std::int32_t id) {
  for (std::int32_t i = 0; i < list->numSrf; ++i)
    if (list->srfInfs[i] != nullptr && list->srfInfs[i]->srfId == id) return list->srfInfs[i];
  return nullptr;
}

}  // namespace

int NSglbAddSfRlt(NSglbfGSfLop* loop, NSglbfLopDiv* div, NSglbfGrpSrfInf** sfInf) {
  BDG_TRACE(74591, "NSglbAddSfRlt");
  const bool snap = bdg_trc.snapping();
  if (sfInf == nullptr || *sfInf == nullptr || (*sfInf)->numSrf == 0) return 0;
  const NSglbfGrpSrfInf* list = *sfInf;
  auto relate = [&](std::int32_t a, std::int32_t b) {
    NSglbfSrfInf* ea = glbSrfEntry(list, a);
    NSglbfSrfInf* eb = glbSrfEntry(list, b);
    if (ea == nullptr || eb == nullptr) return 0;
    if (snap) BdgSnpLinF("srfId[%d] - [%d]", a, b);
    const int st = NSglbAddSfInf(ea, eb);
    if (st == 0) return 0;
    if (st == -1)
      std::printf("\n### %s ERROR(%d): Memory Alloc in %s\n", "NSglbAddSfRlt", -1, "NSglbAddSfInf");
    else
      std::printf("\n### %s ERROR(%d): in %s return sts=%d\n", "NSglbAddSfRlt", -3, "NSglbAddSfInf",
                  st);
    return BdgFail(-3);
  };
  for (std::int32_t b = 0; b < loop->nBnd; ++b) {
    const NSglbfGSfBnd& bnd = loop->bnds[b];
    const NSglbfBndDiv& bd = div->bndDiv[b];
    if (bnd.outflg == 2 && bnd.mrgSrf != bnd.srfId) {
      const int st = relate(bnd.srfId, bnd.mrgSrf);
      if (st != 0) return st;
    }
    if (bnd.outflg == 2 && bnd.mrgSrf == bnd.srfId) continue;
    if (bd.divnum == 1 || bd.outflg == nullptr) continue;
    for (std::int32_t m = 0; m < bd.divnum; ++m) {
      if (bd.outflg[m] != 2 || bd.srfId[m] == bnd.srfId) continue;
      const int st = relate(bnd.srfId, bd.srfId[m]);
      if (st != 0) return st;
    }
  }
  return 0;
}

int NSglbChkMrgPl(NSglbfGSfLop** loopA, NSglbfGSfLop** loopB, std::int32_t lopnoA,
                  std::int32_t lopnoB, double tolLen, double chkVal, NSglbfLopDiv** divA,
                  NSglbfLopDiv** divB, NSglbfGrpSrfInf** sfInf) {
  BDG_TRACE(74582, "NSglbChkMrgPl");
  const bool snap = bdg_trc.snapping();
  const char* const me = "NSglbChkMrgPl";
  auto callFail = [me](int own, const char* callee, int st, bool alloc, bool free) {
    return glbOeCallFail(own, me, callee, st, alloc, free, "\n### %s ERROR(%d): %s\n");
  };
  std::int32_t nA = 0, nB = 0;
  NSglbfEdgSeg* sA = nullptr;
  NSglbfEdgSeg* sB = nullptr;
  // The segment lists of both loops, released on every way out.
  BmAreaSet set(bdg_trc.id());
  auto release = [&set, me]() {
    if (set.Release() == 0) return 0;
    return glbOeFail(-2, "\n### %s ERROR(%d): %s\n", me, -2, "BmFreeArea EdgSeg");
  };
  int st = NSglbCreNonEg(*loopA, *divA, tolLen, &nA, &sA);
  set.Keep(sA);
  if (st == 0) {
    st = NSglbCreNonEg(*loopB, *divB, tolLen, &nB, &sB);
    set.Keep(sB);
  }
  if (st != 0) {
    release();
    return callFail(-3, "NSglbCreNonEg", st, true, true);
  }
  if (nA == 0 || nB == 0) return release();
  double lenA = 0.0, lenB = 0.0;
  for (std::int32_t i = 0; i < nA; ++i)
    if (sA[i].posflg != -1 && sA[i].lopno == lopnoB) lenA += sA[i].segdst;
  for (std::int32_t i = 0; i < nB; ++i)
    if (sB[i].posflg != -1 && sB[i].lopno == lopnoA) lenB += sB[i].segdst;
  if (lenA > 0.0 && lenA <= chkVal && lenB > 0.0 && lenB <= chkVal) {
    auto mark = [snap](NSglbfEdgSeg* s, std::int32_t n, std::int32_t partner) {
      for (std::int32_t i = 0; i < n; ++i) {
        if (s[i].posflg == -1 || s[i].lopno != partner) continue;
        s[i].mrgflg = 1;
        if (snap) {
          BdgSnpLinF("segNo:%d/%d", i + 1, n);
          BdgSnpLinF("mrgflg:%d", s[i].mrgflg);
        }
      }
    };
    mark(sA, nA, lopnoB);
    mark(sB, nB, lopnoA);
  }
  st = NSglbChgNonEg(loopA, divA, nA, sA);
  if (st == 0) st = NSglbChgNonEg(loopB, divB, nB, sB);
  if (st != 0) {
    release();
    return callFail(-4, "NSglbChgNonEg", st, false, true);
  }
  st = NSglbAddSfRlt(*loopA, *divA, sfInf);
  if (st == 0) st = NSglbAddSfRlt(*loopB, *divB, sfInf);
  if (st != 0) {
    release();
    return callFail(-5, "NSglbAddSfRlt", st, true, false);
  }
  return release();
}
