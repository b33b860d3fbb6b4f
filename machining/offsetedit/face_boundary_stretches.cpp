// Face-boundary stretches of an area curve: does the curve, from its start,
// follow the boundary of one face of the model, and how far? The face and
// its boundary line at the curve's start come from the vertices of the
// machining target shape near that point (the offset points vote by the
// faces of the concave scan points next to them when several faces serve);
// the stretch then follows the face's boundary lines while they and the
// area polyline lie on each other.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "entity/nsapi.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/area_edit_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/scan_line_internal.h"
#include "model/nsglb.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr int kMaxVtx = 16;   // vertices near a start point looked at
constexpr int kMaxCand = 16;  // candidate faces looked at
// Bound of every walk along the area polyline (a ring that never meets its
// end point stops there).
constexpr int kWalkMax = 1 << 22;

double Tol() { return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->tol : 0.0; }

// Unit direction from a to b; false when shorter than 1e-7 (squared 1e-14).
bool Direction(const double* a, const double* b, double* u) {
  const double l2 = zqDist2(3, a, b);
  if (l2 < 1e-14) return false;
  const double l = std::sqrt(l2);
  for (int c = 0; c < 3; ++c) u[c] = (b[c] - a[c]) / l;
  return true;
}

// The next point of the area polyline, going on at first after the end.
const NSkvnfArePnt* NextOn(const NSkvnfArePnt* first, const NSkvnfArePnt* p) {
  return p->nxtSP != nullptr ? p->nxtSP : first;
}

// Distance of pnt to the segment a-b; false for a segment shorter than tol.
bool SegDist(const double* a, const double* b, const double* pnt, double tol, double* d) {
  double q[3], prm = 0.0;
  return NSkvnNptLinpt(a, b, pnt, tol, d, q, &prm) >= 0;
}

// The boundary points of line k of the model (0-based) and their count.
const NBptDat* LinePoints(const NMdlDat* m, int k, int* n) {
  const NBlnDat& l = NMdlBlnA(m)[k];
  *n = l.eno - l.sno + 1;
  return NMdlBptA(m) + (l.sno - 1);
}
bool LineValid(const NMdlDat* m, int k) {
  if (k < 0 || k >= m->blnnum || NMdlBlnA(m) == nullptr || NMdlBptA(m) == nullptr) return false;
  const NBlnDat& l = NMdlBlnA(m)[k];
  return l.sno >= 1 && l.eno >= l.sno && l.eno <= m->bptnum;
}

}  // namespace

int kvnE18Sub00(const NSkvnfArePnt* a, const NSkvnfArePnt* b, const double* p, double d) {
  const double segtol = std::fmax(0.1 * d, 1.01e-6);
  for (const NSkvnfArePnt* u = a; u != nullptr && u != b && u->nxtSP != nullptr; u = u->nxtSP) {
    double dist = 0.0;
    if (SegDist(u->pnt, u->nxtSP->pnt, p, segtol, &dist) && dist < d) return 1;
  }
  return 0;
}

namespace {

// The shared body of kvnBndOnAra_13 and kvnBndOnAra_18.
int BndOnAra(const NSkvnfArePnt* first, const NSkvnfArePnt* a, const NSkvnfArePnt* b, int dir,
             double d, int n, const NBptDat* pts, double* maxdist) {
  *maxdist = 0.0;
  if (n < 2 || (dir != 1 && dir != -1)) return -1;
  if (a == nullptr) return -2;
  if (b == nullptr) return -3;
  const double segtol = std::fmax(0.1 * d, 1.01e-6);
  const double d2 = d * d;
  const auto bp = [&](int k) { return pts[dir > 0 ? k : n - 1 - k].xyz; };

  // Boundary to area: each boundary point near a segment from the current
  // area point on.
  const NSkvnfArePnt* cur = a;
  const NSkvnfArePnt* firstM = nullptr;
  const NSkvnfArePnt* lastM = nullptr;
  const double* lastExam = nullptr;
  for (int k = 0; k < n; ++k) {
    if (lastExam != nullptr && zqDist2(3, lastExam, bp(k)) < d2) continue;
    lastExam = bp(k);
    const NSkvnfArePnt* u = cur;
    double dist = 0.0;
    bool found = false;
    for (int g = 0; u != b && g < kWalkMax; ++g, u = NextOn(first, u)) {
      if (SegDist(u->pnt, NextOn(first, u)->pnt, bp(k), segtol, &dist) && dist < d) {
        found = true;
        break;
      }
    }
    if (!found) return 0;
    if (firstM == nullptr) firstM = u;
    lastM = cur = u;
    double best = dist;
    int g = 0;
    for (const NSkvnfArePnt* w = NextOn(first, u); w != b && g < kWalkMax;
         w = NextOn(first, w), ++g) {
      double dw = 0.0;
      if (!SegDist(w->pnt, NextOn(first, w)->pnt, bp(k), segtol, &dw)) continue;
      if (dw >= d) break;
      best = std::fmin(best, dw);
    }
    *maxdist = std::fmax(*maxdist, best);
  }
  if (firstM == nullptr) return 0;
  if (firstM == lastM) return 1;

  // Area to boundary: each area point after the first match up to the last
  // near a boundary segment from the current one on.
  int seg = 0;
  lastExam = nullptr;
  int guard = 0;
  for (const NSkvnfArePnt* u = NextOn(first, firstM); guard < kWalkMax;
       u = NextOn(first, u), ++guard) {
    if (lastExam == nullptr || zqDist2(3, lastExam, u->pnt) >= d2) {
      lastExam = u->pnt;
      double dist = 0.0;
      bool found = false;
      for (; seg < n - 1; ++seg) {
        if (SegDist(bp(seg), bp(seg + 1), u->pnt, segtol, &dist) && dist < d) {
          found = true;
          break;
        }
      }
      if (!found) return 0;
      double best = dist;
      for (int s = seg + 1; s < n - 1; ++s) {
        double ds = 0.0;
        if (!SegDist(bp(s), bp(s + 1), u->pnt, segtol, &ds)) continue;
        if (ds >= d) break;
        best = std::fmin(best, ds);
      }
      *maxdist = std::fmax(*maxdist, best);
    }
    if (u == lastM) break;
  }
  return 1;
}

}  // namespace

int kvnBndOnAra_13(const NSkvnfArePnt* first, const NSkvnfArePnt* a, const NSkvnfArePnt* b, int dir,
                   double d, int n, const NBptDat* pts, double* maxdist) {
  BDG_TRACE(BDG_ID_kvnBndOnAra_13, "kvnBndOnAra_13");
  return BndOnAra(first, a, b, dir, d, n, pts, maxdist);
}

int kvnBndOnAra_18(const NSkvnfArePnt* first, const NSkvnfArePnt* a, const NSkvnfArePnt* b, int dir,
                   double d, int n, const NBptDat* pts, double* maxdist) {
  BDG_TRACE(BDG_ID_kvnBndOnAra_18, "kvnBndOnAra_18");
  return BndOnAra(first, a, b, dir, d, n, pts, maxdist);
}

namespace {

// Adds one vote for face f to the table of ten entries: its entry grows,
// or the first entry with the lowest count is given to it.
int kvnE12Sub00(NSkvnfFacCnt* tbl, std::int32_t f) {
  int low = -1, lowCnt = 9999;
  for (int k = 0; k < 10; ++k) {
    if (tbl[k].cnt > 0 && tbl[k].fid == f) {
      ++tbl[k].cnt;
      return 0;
    }
    if (tbl[k].cnt < lowCnt) {
      lowCnt = tbl[k].cnt;
      low = k;
    }
  }
  tbl[low] = NSkvnfFacCnt{f, 1};
  return 0;
}

}  // namespace

int NSkvnOfAEdt12(NSkvnfArea*, NSkvnfShpAr* shp, NSkvnfArePnt* apnt, NSkvnfArePnt* bpnt,
                  NSkvnfFacCnt* tbl) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt12, "NSkvnOfAEdt12");
  for (int k = 0; k < 10; ++k) tbl[k] = NSkvnfFacCnt{0, 0};
  if (apnt == nullptr || bpnt == nullptr) return 1;
  if (apnt == bpnt) return 0;
  int k = 0;
  for (NSkvnfArePnt* p = apnt; p != bpnt && k <= shp->numpnt; ++k) {
    int step = 0;
    if (p->pF != 0) {
      if (p->aF == 1 || p->aF == 3) step = 1;
      if (p->aF == 2 || p->aF == 4) step = -1;
    }
    const int dir = p->cF;
    NSscnfScnLin* lin = step != 0 && dir < 2 ? oae::ScanLine(dir, p->sno[dir]) : nullptr;
    if (lin != nullptr && p->lno[dir] >= 0 && p->lno[dir] < lin->numPly) {
      NSscnfScnPlyL* ply = &lin->plyA[p->lno[dir]];
      if (ply->PNTP == nullptr && ply->NPNT > 0) {
        const int st = NSplbIofPlGtA(ply);
        if (st != 0) {
          std::printf("\n### NSkvnOfAEdt12 ERROR(%d): NSplbIofPlGtA, status = %d\n", -1, st);
          return BdgFail(-1);
        }
      }
      for (int i = static_cast<int>(p->par[dir]), n = 0; n < 3 && i >= 0 && i < ply->NPNT;
           ++n, i += step) {
        if (ply->PNTP[i].ccvflg == 1) {
          kvnE12Sub00(tbl, ply->PNTP[i].figId);
          break;
        }
      }
      if (oae::PlyIoOn() && ply->PNTP != nullptr) {
        const int st = BmFreeArea(ply->PNTP);
        ply->PNTP = nullptr;
        if (st != 0) {
          std::printf("\n### NSkvnOfAEdt12 ERROR(%d): Memory Free, status = %d\n", -2, st);
          return BdgFail(-2);
        }
      }
    }
    p = p->nxvSP != nullptr ? p->nxvSP : shp->pntFstSP;
  }
  return 0;
}

namespace {

// The area point that ends the curve starting at s.
NSkvnfArePnt* CurveEnd(NSkvnfArePnt* s) {
  NSkvnfArePnt* e = s;
  while (e->nxtSP != nullptr && e->nxtSP->cid == s->cid) e = e->nxtSP;
  return e;
}

// The candidate of one boundary line of a model at vertex vid, when it
// runs off along the area line and lies on it (better than *best).
bool LineCandidate(const NMdlDat* m, int k, std::int32_t vid, const double* arvec,
                   const NSkvnfFacBnd* rec, const NSkvnfArePnt* first, double* best,
                   NSkvnfFacBnd* cand) {
  int n = 0;
  const NBptDat* pts = LinePoints(m, k, &n);
  if (n < 2) return false;
  const int endVid = k == m->blnnum - 1 ? NMdlBptA(m)[0].vtxid : pts[n - 1].vtxid;
  int dir = 0;
  if (pts[0].vtxid == vid) {
    dir = 1;
  } else if (endVid == vid) {
    dir = -1;
  } else {
    return false;
  }
  double blvec[3];
  const double* from = dir > 0 ? pts[0].xyz : pts[n - 1].xyz;
  const double* to = dir > 0 ? pts[1].xyz : pts[n - 2].xyz;
  if (!Direction(from, to, blvec)) return false;
  const double dot = blvec[0] * arvec[0] + blvec[1] * arvec[1] + blvec[2] * arvec[2];
  const double T = Tol();
  const double* far = dir > 0 ? pts[n - 1].xyz : pts[0].xyz;
  double maxdist = 0.0;
  if (!(dot > 0.99) || kvnE18Sub00(rec->spntSP, rec->epntSP, far, 2.0 * T) != 1 ||
      kvnBndOnAra_18(first, rec->spntSP, rec->epntSP, dir, 13.0 * T, n, pts, &maxdist) != 1 ||
      !(maxdist < *best)) {
    return false;
  }
  *best = maxdist;
  const int bs = NMdlBlnA(m)[k].sno - 1, be = NMdlBlnA(m)[k].eno - 1;
  cand->bno[0] = cand->bno[1] = k;
  cand->sbpt = dir > 0 ? bs : be;
  cand->ebpt = dir > 0 ? be : bs;
  cand->bdir = dir;
  cand->cnt = 0;
  return true;
}

}  // namespace

int NSkvnOfAEdt18(NSkvnfArea* area, NSkvnfShpAr* shp, void*, NSkvnfFacBnd* rec) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt18, "NSkvnOfAEdt18");
  rec->menid = 0;
  rec->mdlSP = nullptr;
  rec->bno[0] = rec->bno[1] = 0;
  rec->sbpt = rec->ebpt = 0;
  rec->bdir = 0;
  rec->cnt = 0;
  const NSkvnfArePnt* spnt = rec->spntSP;
  if (spnt == nullptr || spnt->nxtSP == nullptr) return -2;
  double arvec[3];
  if (!Direction(spnt->pnt, spnt->nxtSP->pnt, arvec)) return 1;
  const double T = Tol();

  // Vertices of the target shape within 2 T of the start.
  std::int32_t vid[kMaxVtx];
  int nv = 0;
  const NScmnfTarShp* tar = NSkvnxPrmSet.tarShpSP;
  for (int g = 0; tar != nullptr && g < tar->numGrpSrf; ++g) {
    const NScmnfTarGrp& grp = tar->grpSP[g];
    for (int v = 0; v < grp.numVtxInf && nv < kMaxVtx; ++v) {
      if (zqDist2(3, grp.vtxSP[v].pnt, rec->sposA) < 4.0 * T * T) vid[nv++] = grp.vtxSP[v].vtxId;
    }
  }
  const double minlen = std::fmin(NSkvnxScnPth, 0.1);
  const NSkvnfArePnt* first =
      area != nullptr && area->arshpSP != nullptr ? area->arshpSP[0].pntFstSP : nullptr;

  NSkvnfFacBnd cand[kMaxCand];
  int nc = 0;
  // The entity store out of memory (-999) fails the search; other refusals
  // only pass the vertex or face over.
  const auto storeFailed = [&]() {
    for (int i = 0; i < nc; ++i) std::free(cand[i].mdlSP);
    return BdgFail(-1);
  };
  for (int v = 0; v < nv; ++v) {
    std::int32_t nedg = 0, nsrf = 0;
    std::int32_t* fan = nullptr;
    const int frc = NSapiInqVtxFb(vid[v], &nedg, &nsrf, &fan);
    if (frc == -999) return storeFailed();
    if (frc != 0 || fan == nullptr) continue;
    const int len = nedg == nsrf ? 2 * nedg : 2 * nedg - 1;
    for (int j = 1; j < len; j += 2) {
      const std::int32_t face = fan[j];
      NMdlDat* m = nullptr;
      const int mrc = face == 0 ? 1 : NSapiGetMsh1(face, &m);
      if (mrc == -999) {
        BmFreeArea(fan);
        return storeFailed();
      }
      if (mrc != 0 || m == nullptr) continue;
      double best = 1.0e9;
      NSkvnfFacBnd c{};
      bool got = false;
      for (int k = 0; k < m->blnnum; ++k) {
        if (!LineValid(m, k)) continue;
        int n = 0;
        const NBptDat* pts = LinePoints(m, k, &n);
        double len2 = 0.0;
        for (int i = 0; i + 1 < n; ++i) len2 += std::sqrt(zqDist2(3, pts[i].xyz, pts[i + 1].xyz));
        if (len2 < minlen) continue;
        got = LineCandidate(m, k, vid[v], arvec, rec, first, &best, &c) || got;
      }
      if (got && nc < kMaxCand) {
        c.menid = face;
        c.mdlSP = m;
        cand[nc++] = c;
      } else {
        std::free(m);
      }
    }
    BmFreeArea(fan);
  }
  if (nc == 0) return 1;
  int pick = 0;
  int st = 0;
  if (nc > 1) {
    NSkvnfFacCnt tbl[10];
    st = NSkvnOfAEdt12(area, shp, rec->apntSP, rec->bpntSP, tbl);
    if (st == 0) {
      for (int i = 0; i < nc; ++i) {
        for (const NSkvnfFacCnt& t : tbl)
          if (t.cnt > 0 && t.fid == cand[i].menid) cand[i].cnt = t.cnt;
        if (cand[i].cnt > cand[pick].cnt) pick = i;
      }
    }
  }
  // The models of the candidates not taken are given back.
  for (int i = 0; i < nc; ++i)
    if (st != 0 || i != pick) std::free(cand[i].mdlSP);
  if (st < 0) return -1;
  if (st == 1) return 1;
  rec->menid = cand[pick].menid;
  rec->mdlSP = cand[pick].mdlSP;
  rec->bno[0] = cand[pick].bno[0];
  rec->bno[1] = cand[pick].bno[1];
  rec->sbpt = cand[pick].sbpt;
  rec->ebpt = cand[pick].ebpt;
  rec->bdir = cand[pick].bdir;
  rec->cnt = cand[pick].cnt;
  return 0;
}

int kvnE13Sub00(NSkvnfShpAr* ref, NSkvnfFacBnd** recP) {
  if (ref->bndSP == nullptr || ref->numbnd >= oae::BndCap(ref)) return -1;
  *recP = &ref->bndSP[ref->numbnd++];
  **recP = NSkvnfFacBnd{};
  return 0;
}

int NSkvnOfAEdt13(NSkvnfArea* area, NSkvnfShpAr* ref, NSkvnfShpAr* shp, int ci, int numarpos,
                  const int* posA) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt13, "NSkvnOfAEdt13");
  NSkvnfShpCrv* crv = &ref->crvSP[ci];
  NSkvnfArePnt* s = crv->pntSP;
  if (s == nullptr) return 1;
  NSkvnfArePnt* e = CurveEnd(s);
  const int nextCi = ci + 1 < ref->numcrv ? ci + 1 : 0;
  NSkvnfArePnt* a = nullptr;
  NSkvnfArePnt* b = nullptr;
  double dist = 0.0;
  NSkvnOfAEd111(area, shp, s->pnt, &a, &dist, ci, ref->numcrv, numarpos, posA);
  NSkvnOfAEd111(area, shp, e->pnt, &b, &dist, nextCi, ref->numcrv, numarpos, posA);

  NSkvnfFacBnd* rec = crv->fstBndSP;
  const bool fresh = rec == nullptr;
  if (fresh && kvnE13Sub00(ref, &rec) != 0) return BdgFail(-1);
  // Without face over the whole curve (the model, if any, given back).
  const auto noFace = [&]() {
    if (rec->mdlSP != nullptr) std::free(rec->mdlSP);
    rec->menid = 0;
    rec->mdlSP = nullptr;
    rec->spntSP = s;
    rec->epntSP = e;
    rec->apntSP = a;
    rec->bpntSP = b;
    for (int c = 0; c < 3; ++c) {
      rec->sposA[c] = s->pnt[c];
      rec->eposA[c] = e->pnt[c];
    }
  };
  noFace();
  crv->fstBndSP = crv->lstBndSP = rec;
  if (!fresh) return 1;
  const int st = NSkvnOfAEdt18(area, shp, nullptr, rec);
  if (st == -1) return BdgFail(-1);
  // A start without successor (-2) finds no face, as a curve off faces.
  if (st != 0 || rec->menid == 0) {
    noFace();
    return 1;
  }

  const NMdlDat* m = rec->mdlSP;
  const double T = Tol();
  const NSkvnfArePnt* first = ref->pntFstSP;
  int bno = rec->bno[0];
  const auto target = [&](int k) {
    const NBlnDat& l = NMdlBlnA(m)[k];
    return rec->bdir > 0 ? l.eno - 1 : l.sno - 1;
  };
  int q = target(bno);
  NSkvnfArePnt* u = s;
  NSkvnfArePnt* u0 = s;
  for (int guard = 0; guard <= m->blnnum; ++guard) {
    const double* qp = NMdlBptA(m)[q].xyz;
    const NSkvnfArePnt* w = nullptr;
    if (zqDist2(3, e->pnt, qp) < 4.0 * T * T + 1e-6) {
      w = e;
    } else {
      for (; u != e; u = const_cast<NSkvnfArePnt*>(NextOn(first, u))) {
        const NSkvnfArePnt* v = NextOn(first, u);
        double d = 0.0;
        if (!SegDist(u->pnt, v->pnt, qp, T, &d) || !(d < 10.0 * T)) continue;
        w = zqDist2(3, v->pnt, qp) < T * T ? v : u;
        break;
      }
    }
    double maxdist = 0.0;
    int n = 0;
    const NBptDat* pts = LinePoints(m, bno, &n);
    if (w == nullptr || kvnBndOnAra_13(first, u0, e, rec->bdir, 13.0 * T, n, pts, &maxdist) == 0) {
      noFace();
      return 1;
    }
    rec->bno[1] = bno;
    rec->ebpt = q;
    rec->epntSP = const_cast<NSkvnfArePnt*>(w);
    for (int c = 0; c < 3; ++c) rec->eposA[c] = qp[c];
    if (w == e) {
      NSkvnOfAEd111(area, shp, rec->eposA, &rec->bpntSP, &dist, nextCi, ref->numcrv, numarpos,
                    posA);
      return 0;
    }
    const int nb = rec->bdir > 0 ? (bno + 1 < m->blnnum ? bno + 1 : 0)
                                 : (bno > 0 ? bno - 1 : m->blnnum - 1);
    if (nb == rec->bno[0] || !LineValid(m, nb)) return 0;  // all the way about the face
    bno = nb;
    u0 = u = const_cast<NSkvnfArePnt*>(w);
    q = target(bno);
  }
  return 0;
}
