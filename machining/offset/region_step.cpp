// Region step: the uncut region of a projected area from the cut points of
// its work shapes, sorted per scan line in the area's region arrays. Inside
// intervals that run over several scan polylines are split at the polyline
// ends, odd counts are repaired, every cut point gets its role (range start,
// range end, or neither) and one range is made per start/end pair, while
// the range ends vote on which side of each base line the region lies.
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
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

double caseDistance() {
  return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
}
bool plyIoOn() { return NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1; }

// out = (b - a) / |b - a|; zero when a and b coincide.
void unitVec(const double* a, const double* b, double* out) {
  double v[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int k = 0; k < 3; ++k) out[k] = n > 0.0 ? v[k] / n : 0.0;
}

NSkvnfArePnt* NSkvnfArePnt::*rgnLink(int d) {
  return d == 0 ? &NSkvnfArePnt::nxXSP : &NSkvnfArePnt::nxYSP;
}

NSkvnfRgnEnt* rgnArray(NSkvnfArea* area, int d, std::int32_t* n) {
  *n = d == 0 ? area->numRgnX : area->numRgnY;
  return d == 0 ? area->rgnXSP : area->rgnYSP;
}

// Calls f(d, s, entry, link) for every scan line entry of the area's x and
// then y region arrays; stops at the first non-zero result and returns it.
template <typename F>
int forEachLine(NSkvnfArea* area, F f) {
  for (int d = 0; d < 2; ++d) {
    std::int32_t n = 0;
    NSkvnfRgnEnt* ent = rgnArray(area, d, &n);
    if (ent == nullptr) continue;
    for (std::int32_t s = 0; s < n; ++s) {
      const int rc = f(d, s, ent[s], rgnLink(d));
      if (rc != 0) return rc;
    }
  }
  return 0;
}

// The scan polyline lno of scan line sno of direction d, or null.
NSscnfScnPlyL* scanPoly(int d, std::int32_t sno, std::int32_t lno) {
  const NSscnfScnSet* set = NSkvnxScnSetA[d];
  if (set == nullptr || set->scnLinA == nullptr || sno < 0 || sno >= set->numScnLin) return nullptr;
  NSscnfScnLin* lin = &set->scnLinA[sno];
  if (lin->plyA == nullptr || lno < 0 || lno >= lin->numPly) return nullptr;
  return &lin->plyA[lno];
}

// The points of a polyline at hand: fetched from the polyline store when
// parked. *fetched tells whether this call fetched them. 0 or the store's
// status.
int holdPoints(NSscnfScnPlyL* ply, bool* fetched) {
  *fetched = false;
  if (ply->PNTP != nullptr) return 0;
  const int g = NSplbIofPlGtA(ply);
  if (g == 0) *fetched = ply->PNTP != nullptr;
  return g;
}

// Releases points fetched by holdPoints when PLY_IO is on. 0 or -1.
int dropPoints(NSscnfScnPlyL* ply, bool fetched) {
  if (!fetched || !plyIoOn() || ply->PNTP == nullptr) return 0;
  if (BmFreeArea(ply->PNTP) != 0) return -1;
  ply->PNTP = nullptr;
  return 0;
}

// Whether p is one of the segments of the shape's page.
bool inPage(const NSkvnfShpAr* page, const NSkvnfArePnt* p) {
  for (std::int32_t i = 0; i < page->numpnt; ++i) {
    if (BmRefFseg(page->pntPage, i) == p) return true;
  }
  return false;
}

// Unlinks the points of the work page from the area's region lists (and
// from their counts), so that no list keeps a point of a page that is freed.
void unlinkPagePoints(NSkvnfArea* area, const NSkvnfShpAr* page) {
  if (page->pntPage == nullptr || page->numpnt == 0) return;
  forEachLine(area, [page](int, std::int32_t, NSkvnfRgnEnt& e, NSkvnfArePnt* NSkvnfArePnt::*nxt) {
    NSkvnfArePnt** at = &e.pntSP;
    while (*at != nullptr) {
      if (inPage(page, *at)) {
        *at = (*at)->*nxt;
        if (e.numpnt > 0) --e.numpnt;
      } else {
        at = &((*at)->*nxt);
      }
    }
    return 0;
  });
}

// The span of scan lines of direction d that the region covers: first is
// the first line holding two cut points or more, last the last such line.
// Both -1 when none.
void regionSpan(const NSkvnfRgnEnt* ent, std::int32_t n, std::int32_t* span) {
  span[0] = span[1] = -1;
  for (std::int32_t s = 0; s < n; ++s) {
    if (ent[s].numpnt < 2) continue;
    if (span[0] < 0) span[0] = s;
    span[1] = s;
  }
}

// Drops lines with an odd number of cut points at either edge of the span;
// 0, or the index of an odd line inside the span plus one, negated.
int trimOddEdges(const NSkvnfRgnEnt* ent, std::int32_t* span) {
  if (span[0] < 0) return 0;
  for (std::int32_t s = span[0]; s <= span[1]; ++s) {
    if (ent[s].numpnt % 2 == 0) continue;
    if (s == span[0]) {
      ++span[0];
    } else if (s == span[1]) {
      --span[1];
    } else {
      return -(s + 1);
    }
  }
  if (span[0] > span[1]) span[0] = span[1] = -1;
  return 0;
}

void initEnd(NSkvnfCLPtInf* e) {
  std::memset(e, 0, sizeof(*e));
  e->clip = 1;
  e->useFlg = 1;
  e->par = e->clippar = 1.0e9;
  for (int k = 0; k < 3; ++k) e->pntS[k] = 1.0e9;
}

void initRange(NSkvnfScnRng* r) {
  std::memset(r, 0, sizeof(*r));
  for (int k = 0; k < 3; ++k) {
    r->boxA[k] = 1.0e9;
    r->boxA[k + 3] = -1.0e9;
  }
  initEnd(&r->rngStS);
  initEnd(&r->rngEdS);
  initEnd(&r->clpStS);
  initEnd(&r->clpEdS);
}

// One range end made from cut point p of direction d (type 1 start, 2 end).
void setEnd(NSkvnfCLPtInf* e, const NSkvnfArePnt* p, int d, int type) {
  e->no = 1;
  e->type = type;
  e->clip = 1;
  e->koshi = 0;
  e->trcFlg = 0;
  for (int k = 0; k < 3; ++k) e->pntS[k] = p->ofp[k];
  e->scnBlk = p->lno[d];
  e->par = p->par[d];
  e->clippar = -1.0e9;
  // The loop the end lies on, read by the 3D stage's loop judgement and
  // cleared by it; the clip CL number stays unset.
  e->lin = p->sid;
}

struct RangeCtx {
  bool snap;
  std::int32_t basLinNum;
  int* sideP;
};

// Makes the ranges of one scan line from its cut points. 0, or the status
// for no memory (-7/-8) or a failed start/end vote (-9/-10, -11/-12).
int makeLineRanges(const RangeCtx& c, int d, NSkvnfRgnEnt* ent, NSkvnfUnCutRng* scn) {
  const std::int32_t count = ent->numpnt;
  scn->numRng = 0;
  scn->rngSP = nullptr;
  const std::int32_t cap = count / 2;
  if (cap > 0) {
    scn->rngSP = static_cast<NSkvnfScnRng*>(BmAllocAry(BDG_ID_NSkvnCreRgnAr, cap, sizeof(NSkvnfScnRng)));
    if (scn->rngSP == nullptr) return d == 0 ? -7 : -8;
    for (std::int32_t i = 0; i < cap; ++i) initRange(&scn->rngSP[i]);
  }
  NSkvnfArePnt* NSkvnfArePnt::*nxt = rgnLink(d);
  NSkvnfArePnt* open = nullptr;
  for (NSkvnfArePnt* p = ent->pntSP; p != nullptr; p = p->*nxt) {
    if (c.snap)
      BdgSnpLinF("\tid=%d \tsid=%d pflg=%d aflg=%d \t%f,%f,%f", p->pid, p->sid, p->pF, p->aF,
                 p->ofp[0], p->ofp[1], p->ofp[2]);
    if (p->pF == 0) continue;
    if (p->aF == 1 && open == nullptr) {
      open = p;
      continue;
    }
    if (p->aF != 1 && p->aF != 2) continue;
    if (open != nullptr && zqDist2(3, open->ofp, p->ofp) >= 0.001 && scn->numRng < cap) {
      NSkvnfScnRng* r = &scn->rngSP[scn->numRng++];
      r->type = 3;
      r->numCut = 0;
      setEnd(&r->clpStS, open, d, 1);
      r->rngStS = r->clpStS;
      setEnd(&r->clpEdS, p, d, 2);
      r->rngEdS = r->clpEdS;
      const NSkvnfArePnt* ends[2] = {open, p};
      for (int e = 0; e < 2; ++e) {
        const std::int32_t sid = ends[e]->sid;
        if (sid < 0 || sid >= c.basLinNum) continue;
        const int rc = kvnMTLSub00(c.snap ? 1 : 0, ends[e], e + 1, &c.sideP[sid]);
        if (rc < 0) {
          const int st = d == 0 ? -9 - e : -11 - e;
          std::printf("\n### NSkvnCreRgnAr ERROR(%d): in kvnCRASub00 %d\n", st, rc);
          return st;
        }
      }
    }
    open = nullptr;
  }
  return 0;
}

}  // namespace

int NSkvnChkRgnSd(const double* pnt, const double* nxtPnt, NSscnfScnPlyL* ply, double par, int dir,
                  int* sideOut) {
  BDG_TRACE(BDG_ID_NSkvnChkRgnSd, "NSkvnChkRgnSd");
  static const char me[] = "NSkvnChkRgnSd";
  const bool snap = bdg_trc.snapping();
  if (pnt == nullptr || nxtPnt == nullptr || ply == nullptr || sideOut == nullptr ||
      (dir != 1 && dir != 2))
    return BdgFail(-1);
  double trs[3];
  unitVec(pnt, nxtPnt, trs);
  if (snap) BdgSnpLinF("%s trsVctA=%lf,%lf,%lf", me, trs[0], trs[1], trs[2]);
  const double tol = caseDistance();
  const double tol2 = tol * tol;
  const double ip = std::trunc(par);
  if (!(ip >= 0.0) || ip >= ply->NPNT) {
    if (snap) BdgSnpLinF("%s Return Status = %d", me, 1);
    return 1;
  }
  const auto i = static_cast<std::int32_t>(ip);
  bool fetched = false;
  const int g = holdPoints(ply, &fetched);
  if (g != 0 || ply->PNTP == nullptr) {
    std::printf("\n[%s ERROR] on NSplbIofPlGtA, status = %d\n", me, g);
    return BdgFail(-2);
  }
  const NSplbfPlyLPnt* found = nullptr;
  if (dir == 1) {
    for (std::int32_t j = i + 1; j < ply->NPNT && found == nullptr; ++j)
      if (zqDist2(3, ply->PNTP[j].cpntA, pnt) >= tol2) found = &ply->PNTP[j];
  } else {
    for (std::int32_t j = i; j >= 0 && found == nullptr; --j)
      if (zqDist2(3, ply->PNTP[j].cpntA, pnt) >= tol2) found = &ply->PNTP[j];
  }
  int res = 2;
  if (found != nullptr) {
    double rgn[3], nrm[3], out[3], zero[3] = {0.0, 0.0, 0.0};
    unitVec(pnt, found->cpntA, rgn);
    unitVec(found->tpntA, found->cpntA, nrm);
    const double cr[3] = {trs[1] * nrm[2] - trs[2] * nrm[1], trs[2] * nrm[0] - trs[0] * nrm[2],
                          trs[0] * nrm[1] - trs[1] * nrm[0]};
    unitVec(zero, cr, out);
    const double sclr = out[0] * rgn[0] + out[1] * rgn[1] + out[2] * rgn[2];
    if (snap) {
      BdgSnpLinF("%s rgnVctA=%lf,%lf,%lf", me, rgn[0], rgn[1], rgn[2]);
      BdgSnpLinF("%s outVctA=%lf,%lf,%lf", me, out[0], out[1], out[2]);
      BdgSnpLinF("%s tpntA=%lf,%lf,%lf", me, found->cpntA[0], found->cpntA[1], found->cpntA[2]);
      BdgSnpLinF("%s sclr=%lf", me, sclr);
    }
    *sideOut = sclr >= 0.0 ? 1 : 2;
    res = 0;
  }
  if (dropPoints(ply, fetched) != 0) return BdgFail(-3);
  if (snap) BdgSnpLinF("%s Return Status = %d", me, res);
  return res;
}

int kvnMTLSub00(int traced, const NSkvnfArePnt* pnt, int dir, int* vote) {
  BDG_TRACE(BDG_ID_kvnMTLSub00, "kvnMTLSub00");
  (void)traced;
  if (pnt == nullptr || vote == nullptr) return -1;
  // The next point with pF set along the chain (points made invalid by the
  // repair may still be linked).
  const NSkvnfArePnt* nxt = pnt->nxvSP;
  while (nxt != nullptr && nxt != pnt && nxt->pF == 0) nxt = nxt->nxvSP;
  if (nxt == nullptr || nxt == pnt) return 1;
  const int d = pnt->cF;
  if (d != 0 && d != 1) return -1;
  NSscnfScnPlyL* ply = scanPoly(d, pnt->sno[d], pnt->lno[d]);
  if (ply == nullptr) return -1;
  int side = 0;
  const int rc = NSkvnChkRgnSd(pnt->ofp, nxt->ofp, ply, pnt->par[d], dir, &side);
  if (rc < 0) return -1;
  if (rc > 0) return 2;
  *vote += side == 1 ? 1 : -1;
  return 0;
}

int kvnChkOut(NSkvnfArea* area, int* outsidOut) {
  BDG_TRACE(BDG_ID_kvnChkOut, "kvnChkOut");
  if (area == nullptr) return -1;
  if (outsidOut == nullptr) return -2;
  const std::int32_t nshp = area->numshp > 0 ? area->numshp : 0;
  auto* cnt = static_cast<std::int32_t*>(
      BmCAllocAry(bdg_trc.id(), (nshp + 1), sizeof(std::int32_t)));
  if (cnt == nullptr) return -3;
  int res = 0;
  for (std::int32_t s = 0; s < area->numRgnX && area->rgnXSP != nullptr; ++s) {
    const NSkvnfArePnt* p = area->rgnXSP[s].pntSP;
    if (area->rgnXSP[s].numpnt <= 0 || p == nullptr) continue;
    if (p->sid < 0 || p->sid > nshp) {
      res = -4;
      break;
    }
    ++cnt[p->sid];
  }
  if (res == 0) {
    int best = 1;
    std::int32_t bestN = 0;
    for (std::int32_t sid = 0; sid <= nshp; ++sid) {
      if (cnt[sid] > bestN) {
        bestN = cnt[sid];
        best = sid;
      }
    }
    *outsidOut = best;
    if (bdg_trc.snapping()) BdgSnpLinF("outsid = %d", best);
  }
  BmFreeArea(cnt);
  return res;
}

namespace {

// Splits the inside interval from start to end on scan line s of direction
// d at every polyline end between them: an end point of polyline k and a
// start point of polyline k + 1 from the work page, linked after start in
// order. 0 or the status of NSkvnAddRgnSc; *added counts the new points.
int splitInterval(int d, std::int32_t s, NSkvnfArePnt* start, const NSkvnfArePnt* end,
                  NSkvnfArePnt* NSkvnfArePnt::*nxt, NSkvnfShpAr* workPage, std::int32_t* added) {
  static const char me[] = "NSkvnAddRgnSc";
  NSkvnfArePnt* after = start;
  for (std::int32_t k = start->lno[d]; k < end->lno[d]; ++k) {
    for (int half = 0; half < 2; ++half) {
      const std::int32_t lno = k + half;
      NSscnfScnPlyL* ply = scanPoly(d, s, lno);
      bool fetched = false;
      const int g = ply == nullptr ? -1 : holdPoints(ply, &fetched);
      if (g != 0 || ply->PNTP == nullptr || ply->NPNT <= 0) {
        const int st = half == 0 ? -1 : -3;
        std::printf("\n### %s ERROR(%d): NSplbIofPlGtA\n", me, st);
        return st;
      }
      const std::int32_t at = half == 0 ? ply->NPNT - 1 : 0;
      double c[3];
      std::memcpy(c, ply->PNTP[at].cpntA, sizeof c);
      if (dropPoints(ply, fetched) != 0) {
        const int st = half == 0 ? -2 : -4;
        std::printf("\n### %s ERROR(%d): Memory Free\n", me, st);
        return st;
      }
      NSkvnfArePnt* q = NSkvnGetShpPt(workPage);
      if (q == nullptr) {
        std::printf("\n### %s ERROR(%d): Memory Alloc\n", me, -5);
        return -5;
      }
      q->cF = static_cast<std::uint8_t>(d);
      q->sid = 0;
      q->pF = 1;
      q->sno[d] = s;
      q->lno[d] = lno;
      q->par[d] = at;
      std::memcpy(q->ofp, c, sizeof c);
      q->*nxt = after->*nxt;
      after->*nxt = q;
      after = q;
      ++*added;
    }
  }
  return 0;
}

}  // namespace

int NSkvnAddRgnSc(NSkvnfArea* area, NSkvnfShpAr* workPage) {
  BDG_TRACE(BDG_ID_NSkvnAddRgnSc, "NSkvnAddRgnSc");
  if (area == nullptr || workPage == nullptr) return BdgFail(-1);
  const int rc = forEachLine(area, [workPage](int d, std::int32_t s, NSkvnfRgnEnt& e,
                                              NSkvnfArePnt* NSkvnfArePnt::*nxt) {
    std::int32_t seen = 0;
    NSkvnfArePnt* start = nullptr;
    for (NSkvnfArePnt* p = e.pntSP; p != nullptr; p = p->*nxt) {
      if (p->pF == 0) continue;
      if (seen++ % 2 == 0) {
        start = p;
        continue;
      }
      // The added points come before p and count like valid ones.
      const int st = splitInterval(d, s, start, p, nxt, workPage, &seen);
      if (st != 0) return st;
    }
    e.numpnt = seen;
    return 0;
  });
  return rc == 0 ? 0 : BdgFail(rc);
}

namespace {

// Makes the valid cut points of shape sid on one scan line even: a point
// with pid 0 goes; else the later of two points neighbours in pid; else
// repeated tool centres, and when that leaves the count odd, all of them.
void repairOddShape(bool snap, NSkvnfRgnEnt& e, NSkvnfArePnt* NSkvnfArePnt::*nxt, std::int32_t sid) {
  bool done = false;
  for (NSkvnfArePnt* p = e.pntSP; p != nullptr; p = p->*nxt) {
    if (p->pF == 0 || p->sid != sid || p->pid != 0) continue;
    p->pF = 0;
    --e.numpnt;
    done = true;
  }
  if (done) return;
  const NSkvnfArePnt* prev = nullptr;
  for (NSkvnfArePnt* p = e.pntSP; p != nullptr; p = p->*nxt) {
    if (p->pF == 0 || p->sid != sid) continue;
    if (prev != nullptr && std::abs(p->pid - prev->pid) < 2) {
      if (snap) {
        BdgSnpLinF("  pid=%d sid=%d %f,%f,%f", p->pid, p->sid, p->ofp[0], p->ofp[1], p->ofp[2]);
        BdgSnpLin(" skip");
      }
      p->pF = 0;
      --e.numpnt;
      return;
    }
    prev = p;
  }
  int dropped = 0;
  prev = nullptr;
  for (NSkvnfArePnt* p = e.pntSP; p != nullptr; p = p->*nxt) {
    if (p->pF == 0 || p->sid != sid) continue;
    const NSkvnfArePnt* before = prev;
    prev = p;
    if (before != nullptr && zqDist2(3, p->ofp, before->ofp) < 1e-10) {
      if (snap)
        BdgSnpLinF("重複切断点を無効にした %d %f,%f,%f\n", p->pid, p->ofp[0], p->ofp[1], p->ofp[2]);
      p->pF = 0;
      --e.numpnt;
      ++dropped;
    }
  }
  if (dropped % 2 != 0) return;
  std::int32_t left = 0;
  for (NSkvnfArePnt* p = e.pntSP; p != nullptr; p = p->*nxt) {
    if (p->pF == 0) continue;
    if (p->sid == sid) {
      p->pF = 0;
    } else {
      ++left;
    }
  }
  e.numpnt = left;
}

// The roles of the valid cut points of one scan line: points of the base
// shape open and close the inside alternately; other points (islands, split
// points) nest within it. seen counts the points met per sid.
void assignRoles(NSkvnfRgnEnt& e, NSkvnfArePnt* NSkvnfArePnt::*nxt, int basSid, std::int32_t* seen) {
  int inside = 0;
  int depth = 0;
  for (NSkvnfArePnt* p = e.pntSP; p != nullptr; p = p->*nxt) {
    if (p->pF == 0) continue;
    if (p->sid == basSid) {
      p->aF = static_cast<std::uint8_t>(depth == 0 ? (inside == 0 ? 1 : 2) : (inside == 0 ? 3 : 4));
      inside ^= 1;
    } else if (depth == 0) {
      p->aF = static_cast<std::uint8_t>(inside == 1 ? 2 : 4);
      depth = 1;
    } else if (seen[p->sid] % 2 == 0) {
      p->aF = 4;
      ++depth;
    } else {
      --depth;
      p->aF = static_cast<std::uint8_t>(depth == 0 && inside == 1 ? 1 : 3);
    }
    ++seen[p->sid];
  }
}

}  // namespace

int NSkvnChkRgnPt(NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_NSkvnChkRgnPt, "NSkvnChkRgnPt");
  static const char me[] = "NSkvnChkRgnPt";
  const bool snap = bdg_trc.snapping();
  if (area == nullptr) {
    std::printf("%s:(%d)(%d)\n", me, -1, 0);
    return BdgFail(-1);
  }
  int basSid = area->outsid;
  if (area->areatyp == 2) {
    const int rc = kvnChkOut(area, &basSid);
    if (rc < 0) {
      std::printf("%s:(%d)(%d)\n", me, -3, rc);
      return BdgFail(-3);
    }
  } else if (area->areatyp == 4) {
    basSid = 2;
  }
  const std::int32_t nshp = area->numshp > 0 ? area->numshp : 0;
  // Per sid: valid points on the line, then the counter of the role walk.
  const std::size_t words = 2 * (static_cast<std::size_t>(nshp) + 1);
  auto* cnt = static_cast<std::int32_t*>(
      BmAllocAry(bdg_trc.id(), words, sizeof(std::int32_t)));
  if (cnt == nullptr) {
    std::printf("%s:(%d)(%d)\n", me, -2, 0);
    return BdgFail(-2);
  }
  std::int32_t* seen = cnt + nshp + 1;
  int badSid = 0;
  const int res = forEachLine(area, [&](int d, std::int32_t s, NSkvnfRgnEnt& e,
                                        NSkvnfArePnt* NSkvnfArePnt::*nxt) {
    std::memset(cnt, 0, words * sizeof(std::int32_t));
    for (NSkvnfArePnt* p = e.pntSP; p != nullptr; p = p->*nxt) {
      if (p->pF == 0) continue;
      if (p->sid < 0 || p->sid > nshp) {
        badSid = p->sid;
        return d == 0 ? -4 : -5;
      }
      ++cnt[p->sid];
    }
    for (std::int32_t sid = 1; sid <= nshp; ++sid) {
      if (cnt[sid] % 2 == 0) continue;
      if (snap) {
        BdgSnpLin("切断点数が奇数になった");
        BdgSnpLinF("# # # SCAN(%d-%d) SHAP=%d Cut Point num=%d", d, s, sid, cnt[sid]);
      }
      repairOddShape(snap, e, nxt, sid);
    }
    assignRoles(e, nxt, basSid, seen);
    return 0;
  });
  BmFreeArea(cnt);
  if (res != 0) {
    std::printf("%s:(%d)(%d)\n", me, res, badSid);
    return BdgFail(res);
  }
  return 0;
}

int NSkvnCreRgnAr(NSkvnfArea* area, NSkvnfUnCutRegion** cutRngSPP, int basLinNum, int* sideP) {
  BDG_TRACE(BDG_ID_NSkvnCreRgnAr, "NSkvnCreRgnAr");
  static const char me[] = "NSkvnCreRgnAr";
  const bool snap = bdg_trc.snapping();
  if (area == nullptr || cutRngSPP == nullptr || (basLinNum > 0 && sideP == nullptr)) {
    std::printf("\n### %s ERROR(%d): Input Parameter\n", me, -1);
    return BdgFail(-1);
  }
  NSkvnfShpAr work{};
  if (NSkvnIniShpAr(&work, 0) != 0) {
    std::printf("\n### %s ERROR(%d): Memory Alloc\n", me, -1);
    return BdgFail(-1);
  }
  // Every way out unlinks the added points from the region lists before
  // their page goes.
  auto finish = [&](int st) {
    unlinkPagePoints(area, &work);
    NSkvnFreShpAr(&work);
    return st == 0 ? 0 : BdgFail(st);
  };
  int rc = NSkvnAddRgnSc(area, &work);
  if (rc < 0) {
    std::printf("\n### %s ERROR(%d): ret = %d\n", me, -5, rc);
    return finish(-5);
  }
  rc = NSkvnChkRgnPt(area);
  if (rc < 0) {
    std::printf("\n### %s ERROR(%d): ret = %d\n", me, -6, rc);
    return finish(-6);
  }
  std::int32_t span[2][2];
  std::int32_t nA[2];
  NSkvnfRgnEnt* entA[2];
  for (int d = 0; d < 2; ++d) {
    entA[d] = rgnArray(area, d, &nA[d]);
    if (entA[d] == nullptr) nA[d] = 0;
    regionSpan(entA[d], nA[d], span[d]);
  }
  if (snap) BdgSnpLinF("\tXAREA:%d,%d\tYAREA:%d,%d\n", span[0][0], span[0][1], span[1][0], span[1][1]);
  for (int d = 0; d < 2; ++d) {
    const int odd = trimOddEdges(entA[d], span[d]);
    if (odd != 0) {
      const std::int32_t s = -odd - 1;
      const int st = d == 0 ? -2 : -3;
      char txt[64];
      std::snprintf(txt, sizeof txt, "%s SCAN(%d) Cut Point num=%d", d == 0 ? "X" : "Y", s,
                    entA[d][s].numpnt);
      std::printf("\n### %s ERROR(%d): %s\n", me, st, txt);
      return finish(st);
    }
  }
  rc = NSkvnMakUcr00(1, span[0], span[1], cutRngSPP);
  if (rc != 0) {
    std::printf("\n### %s ERROR(%d): NSkvnMakUcr00 = %d\n", me, -4, rc);
    std::printf("\t\tXAREA %d - %d\tYAREA %d - %d\n", span[0][0], span[0][1], span[1][0], span[1][1]);
    return finish(-4);
  }
  NSkvnfUnCutRegion* ucr = *cutRngSPP;
  if (snap) {
    for (int d = 0; d < 2; ++d) {
      if (span[d][0] < 0) continue;
      for (std::int32_t s = span[d][0]; s <= span[d][1]; ++s)
        for (const NSkvnfArePnt* p = entA[d][s].pntSP; p != nullptr;
             p = d == 0 ? p->nxXSP : p->nxYSP)
          BdgSnpLinF(d == 0 ? "X id=%3d \tsid=%d pflg=%d aflg=%d \t%f,%f,%f"
                            : "Y id=%3d \tsid=%d pflg=%d aflg=%d \t%f,%f,%f",
                     p->pid, p->sid, p->pF, p->aF, p->ofp[0], p->ofp[1], p->ofp[2]);
    }
  }
  const RangeCtx ctx{snap, basLinNum, sideP};
  for (int d = 0; d < 2; ++d) {
    if (span[d][0] < 0) continue;
    NSkvnfUnCutRng* scn = d == 0 ? ucr->xScnSP : ucr->yScnSP;
    for (std::int32_t k = 0; k <= span[d][1] - span[d][0]; ++k) {
      rc = makeLineRanges(ctx, d, &entA[d][span[d][0] + k], &scn[k]);
      if (rc != 0) {
        if (rc == -7 || rc == -8) std::printf("\n### %s ERROR(%d): Memory Alloc\n", me, rc);
        return finish(rc);
      }
      if (snap) BdgSnpLinF(d == 0 ? "\tX=%d:: numrng=%d" : "\tY=%d:: numrng=%d", span[d][0] + k,
                           scn[k].numRng);
    }
  }
  if (snap) NSkvnDmpUcrFL(0, ucr, "UCR00");
  if (NSkvnxPrjPrt > 1) {
    char name[64];
    std::snprintf(name, sizeof name, "ucrR%dL%d", NSkvnxDbgRNo, NSkvnxDbgLNo);
    NSkvnDmpUcrFL(0, ucr, name);
  }
  return finish(0);
}
